/*
 * Stores what the user changed in a company's statement in two places: the nature of a month line
 * through the main query and procedure, and the two complementary texts through a second pair of
 * its own. Loading opens both queries for the beneficiary and lays the rows over month lines that
 * the statement already has, so the statement must be built from its items first. Saving hands the
 * lines to GravaPartes, which decides line by line between writing, deleting and doing nothing,
 * and writes the texts last.
 */
#include "IBColecaoComprovantePJ.h"

#include "Comprovante.h"
#include "Velt.h"
#include "VeltItem.h"
#include "db/ConjuntoFb.h"
#include "db/ProcedimentoFb.h"

namespace {

constexpr int TamanhoNatureza = 100;
constexpr int TamanhoInfoCompl = 1023;

// Month 3 gives "03" and month 12 gives "12". Writing and locating both use this form, so a line
// is found under the text it was stored with.
QString TextoMes(int Mes) {
    return QStringLiteral("%1").arg(Mes, 2, 10, QLatin1Char('0'));
}

} // namespace

TColecaoComprovantePJ::TColecaoComprovantePJ(TVelt& Velt) : TColecaoDeclaracao(Velt) {
    if (!DefineComandos(QStringLiteral("INCLUI_ATU_COMPROV_PJ"),
                        QStringLiteral("Select * from BUSCA_COMPROV_PJ(:NR_PJ)")))
        return;
    ProcedimentoCompl =
        std::make_unique<TProcedimentoFb>(TransacaoDeclaracao, QStringLiteral("INCLUI_ATU_COMPROV_PJ_COMPL"));
    ConsultaCompl = std::make_unique<TConjuntoFb>(
        TransacaoDeclaracao, QStringLiteral("Select * from BUSCA_COMPROV_PJ_COMPL(:NR_PJ)"));
    // The second is prepared only after the first succeeded, so a failure common to both is
    // reported once.
    if (PreparaProcedimento(*Procedimento))
        PreparaProcedimento(*ProcedimentoCompl);
}

TColecaoComprovantePJ::~TColecaoComprovantePJ() {
    Fecha();
}

bool TColecaoComprovantePJ::AbreComprovante(TComprovante& Comprovante) {
    const bool TemLinhas = AbreDoBeneficiario(*ConsultaPrincipal, QStringLiteral("NR_PJ"), Comprovante);
    if (!ConsultaPrincipal->EstaAberta() || !ConsultaCompl)
        return false;
    // Opened even when there are no lines, because a beneficiary may have texts alone; the result
    // is joined afterwards for that reason.
    const bool TemTextos = AbreDoBeneficiario(*ConsultaCompl, QStringLiteral("NR_PJ"), Comprovante);
    return TemLinhas || TemTextos;
}

bool TColecaoComprovantePJ::CarregaComprovante(TComprovante& Comprovante) {
    if (auto* PJ = dynamic_cast<TComprovantePJ*>(&Comprovante)) {
        // The result is not needed: LeComprovante looks at the state of both queries itself.
        AbreComprovante(*PJ);
        LeComprovante(*PJ, *ConsultaPrincipal);
    }
    return true;
}

void TColecaoComprovantePJ::LeRegistro(TObjetoColecao Objeto, TConsultaFb* DataSet) {
    if (auto* Comprovante = Objeto.Como<TComprovantePJ>(); Comprovante && DataSet)
        LeComprovante(*Comprovante, *DataSet);
}

// Stored rows are matched to month lines by code and month, and a line without a row keeps the
// nature it has. The texts are replaced in any case.
void TColecaoComprovantePJ::LeComprovante(TComprovantePJ& Comprovante, TConsultaFb& Linhas) {
    auto* Conjunto = dynamic_cast<TConjuntoFb*>(&Linhas);
    if (Conjunto && Conjunto->EstaAberta() && BuscaTodas(*Conjunto)) {
        for (Conjunto->Primeiro(); !Conjunto->Fim(); Conjunto->Proximo()) {
            const int I = Comprovante.BuscaRendimentoMensal(
                Conjunto->CampoPorNome(QStringLiteral("COD_RETENCAO")).GetTexto().trimmed(),
                int(Conjunto->CampoPorNome(QStringLiteral("MES")).GetInteiro()));
            if (I >= 0)
                Comprovante.GetRendimentoMensal(I)->SetNatRendimento(
                    Conjunto->CampoPorNome(QStringLiteral("NAT_RENDIMENTO")).GetTexto());
        }
    }
    // Without a row both texts become empty, so nothing stays from what the object held before.
    const bool TemTextos = ConsultaCompl && ConsultaCompl->EstaAberta() && !ConsultaCompl->EstaVazia();
    Comprovante.InfoCompl.SetTexto(
        TemTextos ? ConsultaCompl->CampoPorNome(QStringLiteral("INFO_COMPL")).GetTexto() : QString());
    Comprovante.InfoComplIn4.SetTexto(
        TemTextos ? ConsultaCompl->CampoPorNome(QStringLiteral("INFO_COMPL_IN4")).GetTexto() : QString());
}

bool TColecaoComprovantePJ::LocalizaLinha(TComprovante& Comprovante, int I) {
    auto* PJ = dynamic_cast<TComprovantePJ*>(&Comprovante);
    // A failed read (-1) counts here as not stored; SalvaComprovante uses SituacaoLinha directly
    // because it must tell the two apart.
    return PJ && SituacaoLinha(*PJ, I) == 1;
}

int TColecaoComprovantePJ::SituacaoLinha(TComprovantePJ& Comprovante, int I) {
    if (I < 0 || I >= Comprovante.QtdeRendimentosMensais())
        return 0;
    const TRendimentoMensalPJ& Linha = *Comprovante.GetRendimentoMensal(I);
    // Three columns but two values: Guardada puts the beneficiary's key in front. Code "0561" in
    // month 3 is sought as key, "0561", "03".
    return Guardada(Comprovante, QStringLiteral("NR_PJ;COD_RETENCAO;MES"),
                    {Linha.GetCodRetencao(), TextoMes(Linha.GetMes())});
}

bool TColecaoComprovantePJ::SalvaComprovante(TComprovante& Comprovante) {
    auto* PJ = dynamic_cast<TComprovantePJ*>(&Comprovante);
    if (!PJ || !PodeGravar(*PJ))
        return false;
    const QString Chave = ChaveBeneficiario(*PJ);
    // GravaPartes commits after each call, so the lines written before a failure stay stored
    // although this method returns false.
    const bool Linhas = GravaPartes(
        PJ->QtdeRendimentosMensais(),
        [&](int I) {
            const TRendimentoMensalPJ& Linha = *PJ->GetRendimentoMensal(I);
            return TParte{Linha.Alterado, Linha.EhNaturezaPadrao()};
        },
        [&](int I) { return SituacaoLinha(*PJ, I); },
        [&](TProcedimentoFb& p, int I) {
            const TRendimentoMensalPJ& Linha = *PJ->GetRendimentoMensal(I);
            p.ParametroPorNome(QStringLiteral("NR_PJ")).SetTexto(Chave);
            p.ParametroPorNome(QStringLiteral("COD_RETENCAO")).SetTexto(Linha.GetCodRetencao());
            p.ParametroPorNome(QStringLiteral("MES")).SetTexto(TextoMes(Linha.GetMes()));
            p.ParametroPorNome(QStringLiteral("NAT_RENDIMENTO"))
                .SetTexto(Linha.GetNatRendimento().left(TamanhoNatureza));
        });
    // A failed line leaves the texts unwritten.
    if (!Linhas)
        return false;
    // The texts go in on every save, changed or not; an emptied text is stored as null and so
    // replaces the old one.
    const bool Chamou = ChamaProcedimento(*ProcedimentoCompl, [&](TProcedimentoFb& p) {
        p.ParametroPorNome(QStringLiteral("NR_PJ")).SetTexto(Chave);
        DefineTextoOuNulo(p.ParametroPorNome(QStringLiteral("INFO_COMPL")), PJ->InfoCompl.GetTexto(),
                          TamanhoInfoCompl);
        DefineTextoOuNulo(p.ParametroPorNome(QStringLiteral("INFO_COMPL_IN4")), PJ->InfoComplIn4.GetTexto(),
                          TamanhoInfoCompl);
    });
    return Chamou && SalvaAlteracoesRetendo();
}

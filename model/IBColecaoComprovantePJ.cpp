/*
 * Loads and saves the editable part of a TComprovantePJ: the nature of the income per code and
 * month, and two complementary texts per beneficiary. Two queries bound to the beneficiary's
 * number feed LeComprovante, and two procedures write the data back, one called per changed
 * monthly row and the other once for both texts. A monthly row is kept in the database only while
 * its nature differs from the default. Every call is committed separately, so a save that fails
 * halfway keeps the part already written.
 */
#include "IBColecaoComprovantePJ.h"

#include "Comprovante.h"
#include "Velt.h"
#include "VeltItem.h"
#include "db/ConjuntoFb.h"
#include "db/ProcedimentoFb.h"

namespace {

// Longest texts sent to the procedures, in characters; anything beyond is cut off.
constexpr int TamanhoNatureza = 100;
constexpr int TamanhoInfoCompl = 1023;

// Two digits with a leading zero, so 3 gives "03" and 12 gives "12". The search and the write both
// use this form and have to agree on it, or a stored month would not be found.
QString TextoMes(int Mes) {
    return QStringLiteral("%1").arg(Mes, 2, 10, QLatin1Char('0'));
}

// Needs a beneficiary: the pointer is not tested here.
QString ChaveDe(const TComprovante& Comprovante) {
    return Comprovante.GetBeneficiario()->GetNiSemDV();
}

} // namespace

TColecaoComprovantePJ::TColecaoComprovantePJ(TVelt& Velt) : TColecaoDeclaracao(Velt) {
    if (SemBanco())
        return;
    ConsultaTotal.reset();
    Procedimento =
        std::make_unique<TProcedimentoFb>(TransacaoDeclaracao, QStringLiteral("INCLUI_ATU_COMPROV_PJ"));
    ProcedimentoCompl =
        std::make_unique<TProcedimentoFb>(TransacaoDeclaracao, QStringLiteral("INCLUI_ATU_COMPROV_PJ_COMPL"));
    ConsultaPrincipal->SetSql(QStringLiteral("Select * from BUSCA_COMPROV_PJ(:NR_PJ)"));
    ConsultaCompl = std::make_unique<TConjuntoFb>(
        TransacaoDeclaracao, QStringLiteral("Select * from BUSCA_COMPROV_PJ_COMPL(:NR_PJ)"));
    // After a failure of the first procedure the second is not tried, which spares the user a
    // second message. ChamaProcedimento prepares again before each call anyway.
    if (PreparaProcedimento(*Procedimento))
        PreparaProcedimento(*ProcedimentoCompl);
}

TColecaoComprovantePJ::~TColecaoComprovantePJ() {
    Fecha();
}

bool TColecaoComprovantePJ::AbreComprovante(TComprovante& Comprovante) {
    const QString Chave = ChaveDe(Comprovante);
    const auto Preenche = [&](TConsultaFb& c) {
        c.ParametroPorNome(QStringLiteral("NR_PJ")).SetTexto(Chave);
    };
    // ConsultaCompl is null when the collection was made without a database.
    if (!AbreCom(*ConsultaPrincipal, Preenche) || !ConsultaCompl)
        return false;
    // A failure here does not end the method: the monthly rows can still be used, and the closed
    // query then counts as having no texts.
    AbreCom(*ConsultaCompl, Preenche);
    return !ConsultaPrincipal->EstaVazia() || (ConsultaCompl->EstaAberta() && !ConsultaCompl->EstaVazia());
}

bool TColecaoComprovantePJ::CarregaComprovante(TComprovante& Comprovante) {
    if (auto* PJ = dynamic_cast<TComprovantePJ*>(&Comprovante)) {
        // The result is not needed, because LeComprovante checks each of the two queries for
        // itself.
        AbreComprovante(*PJ);
        LeComprovante(*PJ, *ConsultaPrincipal);
    }
    return true;
}

void TColecaoComprovantePJ::LeRegistro(TObjetoColecao Objeto, TConsultaFb* DataSet) {
    if (auto* Comprovante = Objeto.Como<TComprovantePJ>(); Comprovante && DataSet)
        LeComprovante(*Comprovante, *DataSet);
}

void TColecaoComprovantePJ::LeComprovante(TComprovantePJ& Comprovante, TConsultaFb& Linhas) {
    auto* Conjunto = dynamic_cast<TConjuntoFb*>(&Linhas);
    if (Conjunto && Conjunto->EstaAberta() && BuscaTodas(*Conjunto)) {
        for (Conjunto->Primeiro(); !Conjunto->Fim(); Conjunto->Proximo()) {
            const int I = Comprovante.BuscaRendimentoMensal(
                Conjunto->CampoPorNome(QStringLiteral("COD_RETENCAO")).GetTexto().trimmed(),
                int(Conjunto->CampoPorNome(QStringLiteral("MES")).GetInteiro()));
            // A stored row whose code and month are no longer in the statement is ignored.
            if (I >= 0)
                Comprovante.GetRendimentoMensal(I)->SetNatRendimento(
                    Conjunto->CampoPorNome(QStringLiteral("NAT_RENDIMENTO")).GetTexto());
        }
    }
    // Without a stored row both texts are emptied, so nothing from an earlier load lingers. The
    // natures, in contrast, keep their values when no row is found.
    const bool TemTextos = ConsultaCompl && ConsultaCompl->EstaAberta() && !ConsultaCompl->EstaVazia();
    Comprovante.InfoCompl.SetTexto(
        TemTextos ? ConsultaCompl->CampoPorNome(QStringLiteral("INFO_COMPL")).GetTexto() : QString());
    Comprovante.InfoComplIn4.SetTexto(
        TemTextos ? ConsultaCompl->CampoPorNome(QStringLiteral("INFO_COMPL_IN4")).GetTexto() : QString());
}

bool TColecaoComprovantePJ::LocalizaLinha(TComprovante& Comprovante, int I) {
    auto* PJ = dynamic_cast<TComprovantePJ*>(&Comprovante);
    return PJ && SituacaoLinha(*PJ, I) == 1;
}

// 1 when the monthly row is stored, 0 when it is not or the index is out of range, -1 when the
// rows could not be read.
int TColecaoComprovantePJ::SituacaoLinha(TComprovantePJ& Comprovante, int I) {
    auto* Linhas = dynamic_cast<TConjuntoFb*>(ConsultaPrincipal.get());
    if (!Linhas || I < 0 || I >= Comprovante.QtdeRendimentosMensais())
        return 0;
    const QString Chave = ChaveDe(Comprovante);
    if (!AbreParaChave(*Linhas, QStringLiteral("NR_PJ"), Chave))
        return -1;
    const TRendimentoMensalPJ& Linha = *Comprovante.GetRendimentoMensal(I);
    return Situacao(*Linhas, QStringLiteral("NR_PJ;COD_RETENCAO;MES"),
                    {Chave, Linha.GetCodRetencao(), TextoMes(Linha.GetMes())});
}

bool TColecaoComprovantePJ::SalvaComprovante(TComprovante& Comprovante) {
    auto* PJ = dynamic_cast<TComprovantePJ*>(&Comprovante);
    const TBeneficiarioVelt* Beneficiario = Comprovante.GetBeneficiario();
    // The beneficiary is tested before ChaveDe dereferences it, and the null Procedimento of a
    // collection without a database ends the save here.
    if (!PJ || !Procedimento || Velt.GetVeltDK().isEmpty() || !Beneficiario ||
        Beneficiario->GetNiFormatado().isEmpty())
        return false;
    const QString Chave = ChaveDe(*PJ);
    // What is stored now decides, not what was read when the statement was loaded.
    ConsultaPrincipal->Fecha();
    for (int I = 0; I < PJ->QtdeRendimentosMensais(); ++I) {
        const TRendimentoMensalPJ& Linha = *PJ->GetRendimentoMensal(I);
        if (!Linha.Alterado)
            continue;
        // Only the first changed row reads the database again; the rest search the set it opened,
        // as long as that stays open for this key.
        const int Guardada = SituacaoLinha(*PJ, I);
        if (Guardada < 0)
            return false;
        // A stored row back at the default nature is deleted (1), a row with another nature is
        // written (0), and a default one that was never stored is skipped (-1).
        const int Excluir = Exclusao(Guardada == 1, Linha.EhNaturezaPadrao());
        if (Excluir < 0)
            continue;
        const bool Chamou = ChamaProcedimento(*Procedimento, [&](TProcedimentoFb& p) {
            p.ParametroPorNome(QStringLiteral("EXCLUIR")).SetInteiro(Excluir);
            p.ParametroPorNome(QStringLiteral("NR_PJ")).SetTexto(Chave);
            p.ParametroPorNome(QStringLiteral("COD_RETENCAO")).SetTexto(Linha.GetCodRetencao());
            p.ParametroPorNome(QStringLiteral("MES")).SetTexto(TextoMes(Linha.GetMes()));
            p.ParametroPorNome(QStringLiteral("NAT_RENDIMENTO"))
                .SetTexto(Linha.GetNatRendimento().left(TamanhoNatureza));
        });
        if (!Chamou || !SalvaAlteracoesRetendo())
            return false;
    }
    // The texts are sent on every save, changed or not, and an emptied text replaces the stored
    // one with null.
    const bool Chamou = ChamaProcedimento(*ProcedimentoCompl, [&](TProcedimentoFb& p) {
        p.ParametroPorNome(QStringLiteral("NR_PJ")).SetTexto(Chave);
        DefineTextoOuNulo(p.ParametroPorNome(QStringLiteral("INFO_COMPL")), PJ->InfoCompl.GetTexto(),
                          TamanhoInfoCompl);
        DefineTextoOuNulo(p.ParametroPorNome(QStringLiteral("INFO_COMPL_IN4")), PJ->InfoComplIn4.GetTexto(),
                          TamanhoInfoCompl);
    });
    return Chamou && SalvaAlteracoesRetendo();
}

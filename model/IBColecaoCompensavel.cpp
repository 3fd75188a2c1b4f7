/*
 * Loads and stores the compensable amounts of a TComprovantePF, one row per withholding code of a
 * beneficiary. Reading binds the query to the beneficiary's number and matches its rows to the
 * partial incomes the statement already has. Saving walks the modified partial incomes, asks the
 * same query whether each is stored, and has the procedure write or delete it.
 */
#include "IBColecaoCompensavel.h"

#include "Comprovante.h"
#include "Velt.h"
#include "VeltItem.h"
#include "db/ConjuntoFb.h"
#include "db/ProcedimentoFb.h"

namespace {

QString ChaveDe(const TComprovante& Comprovante) {
    return Comprovante.GetBeneficiario()->GetNiSemDV();
}

} // namespace

TColecaoCompensavel::TColecaoCompensavel(TVelt& Velt) : TColecaoDeclaracao(Velt) {
    // Without the database Procedimento stays null, and SalvaCompensaveis tests for that before it
    // does anything.
    if (SemBanco())
        return;
    ConsultaTotal.reset();
    Procedimento =
        std::make_unique<TProcedimentoFb>(TransacaoDeclaracao, QStringLiteral("INCLUI_ATU_COMPENSAVEL"));
    ConsultaPrincipal->SetSql(QStringLiteral("Select * from BUSCA_COMPENSAVEL(:NR_PF)"));
    PreparaProcedimento(*Procedimento);
}

TColecaoCompensavel::~TColecaoCompensavel() {
    Fecha();
}

void TColecaoCompensavel::LeRegistro(TObjetoColecao Objeto, TConsultaFb* DataSet) {
    if (auto* Comprovante = Objeto.Como<TComprovantePF>(); Comprovante && DataSet)
        LeCompensaveis(*Comprovante, *DataSet);
}

void TColecaoCompensavel::LeCompensaveis(TComprovantePF& Comprovante, TConsultaFb& DataSet) {
    auto* Linhas = dynamic_cast<TConjuntoFb*>(&DataSet);
    // All rows are fetched before the first is used, so a read failure leaves the statement's
    // amounts untouched instead of half replaced.
    if (!Linhas || !Linhas->EstaAberta() || !BuscaTodas(*Linhas))
        return;
    for (Linhas->Primeiro(); !Linhas->Fim(); Linhas->Proximo()) {
        const int I = Comprovante.BuscaRendimentoParcial(
            Linhas->CampoPorNome(QStringLiteral("COD_RETENCAO")).GetTexto().trimmed());
        // A stored code that the statement has no partial income for is passed over.
        if (I < 0)
            continue;
        TRendimentoParcial& Parcial = *Comprovante.GetRendimentoParcial(I);
        Parcial.RendCompensavel.SetValor(
            Linhas->CampoPorNome(QStringLiteral("REND_COMPENSAVEL")).GetMonetario());
        Parcial.IrrfCompensavel.SetValor(
            Linhas->CampoPorNome(QStringLiteral("IRRF_COMPENSAVEL")).GetMonetario());
        Comprovante.AjustaRendimentoParcial(I);
    }
}

// True only when the query opened and holds at least one row.
bool TColecaoCompensavel::AbreCompensaveis(TComprovante& Comprovante) {
    const QString Chave = ChaveDe(Comprovante);
    return AbreCom(*ConsultaPrincipal,
                   [&](TConsultaFb& c) { c.ParametroPorNome(QStringLiteral("NR_PF")).SetTexto(Chave); }) &&
           !ConsultaPrincipal->EstaVazia();
}

bool TColecaoCompensavel::CarregaCompensaveis(TComprovantePF& Comprovante) {
    // The result can be ignored: LeCompensaveis checks for itself that the query is open, and an
    // empty set changes nothing.
    AbreCompensaveis(Comprovante);
    LeCompensaveis(Comprovante, *ConsultaPrincipal);
    return true;
}

bool TColecaoCompensavel::LocalizaCompensavel(TComprovantePF& Comprovante, int I) {
    return SituacaoCompensavel(Comprovante, I) == 1;
}

// 1 when the partial income is stored, 0 when it is not or the index is out of range, -1 when the
// rows could not be read.
int TColecaoCompensavel::SituacaoCompensavel(TComprovantePF& Comprovante, int I) {
    auto* Linhas = dynamic_cast<TConjuntoFb*>(ConsultaPrincipal.get());
    if (!Linhas || I < 0 || I >= Comprovante.QtdeRendimentosParciais())
        return 0;
    const QString Chave = ChaveDe(Comprovante);
    if (!AbreParaChave(*Linhas, QStringLiteral("NR_PF"), Chave))
        return -1;
    return Situacao(*Linhas, QStringLiteral("NR_PF;COD_RETENCAO"),
                    {Chave, Comprovante.GetRendimentoParcial(I)->GetCodRetencao()});
}

bool TColecaoCompensavel::SalvaCompensaveis(TComprovantePF& Comprovante) {
    const TBeneficiarioVelt* Beneficiario = Comprovante.GetBeneficiario();
    if (!Procedimento || Velt.GetVeltDK().isEmpty() || !Beneficiario ||
        Beneficiario->GetNiFormatado().isEmpty())
        return false;
    const QString Chave = ChaveDe(Comprovante);
    // What is stored now decides, not what was read when the statement was loaded.
    ConsultaPrincipal->Fecha();
    for (int I = 0; I < Comprovante.QtdeRendimentosParciais(); ++I) {
        const TRendimentoParcial& Parcial = *Comprovante.GetRendimentoParcial(I);
        if (!Parcial.GetModificado())
            continue;
        // The first modified row reopens the query closed above; the next ones find it open for
        // the same key and search it again without a new query.
        const int Guardado = SituacaoCompensavel(Comprovante, I);
        if (Guardado < 0)
            return false;
        // A stored row back at zero gives 1 (delete), a row with amounts gives 0 (write), and a
        // zeroed row that was never stored gives -1 and needs no call.
        const int Excluir = Exclusao(Guardado == 1, Parcial.EstaZerado());
        if (Excluir < 0)
            continue;
        const bool Chamou = ChamaProcedimento(*Procedimento, [&](TProcedimentoFb& p) {
            p.ParametroPorNome(QStringLiteral("EXCLUIR")).SetInteiro(Excluir);
            p.ParametroPorNome(QStringLiteral("NR_PF")).SetTexto(Chave);
            p.ParametroPorNome(QStringLiteral("COD_RETENCAO")).SetTexto(Parcial.GetCodRetencao());
            // The signed value is sent because GetValor would turn a negative amount into zero.
            p.ParametroPorNome(QStringLiteral("REND_COMPENSAVEL"))
                .SetMonetario(Parcial.RendCompensavel.GetValorComSinal());
            p.ParametroPorNome(QStringLiteral("IRRF_COMPENSAVEL"))
                .SetMonetario(Parcial.IrrfCompensavel.GetValorComSinal());
        });
        // Each row is committed by itself: if the third fails, the first two stay saved although
        // the method returns false.
        if (!Chamou || !SalvaAlteracoesRetendo())
            return false;
    }
    return true;
}

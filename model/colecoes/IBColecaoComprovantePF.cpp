/*
 * Moves ten amounts, a nature and two texts between a person's statement and the declaration's
 * database, with a search by beneficiary on one side and a writing procedure on the other. Loading
 * copies the row found over the statement, or clears the amounts and texts when there is none.
 * Reading, clearing and saving walk the same table of columns, so a column added there reaches all
 * three. ControlaDuplicatas and Contador carry the state of an import: DefineModoInterativo sets
 * them and has to run before the saves of a batch.
 */
#include "IBColecaoComprovantePF.h"

#include "Comprovante.h"
#include "Velt.h"
#include "VeltItem.h"
#include "db/ConjuntoFb.h"
#include "db/ProcedimentoFb.h"

#include <array>
#include <utility>

namespace {

// The widths of the stored texts.
constexpr int TamanhoNatureza = 100;
constexpr int TamanhoTextoOutros = 60;
constexpr int TamanhoInfoCompl = 1023;

// Lines 02 to 04 of box 3 and lines 01 to 07 of box 4 with their columns (there is no Q4L6: line 06
// is kept in Q4L7 and line 07 in Q4L8).
std::array<std::pair<QString, TMonetario*>, 10> Valores(TComprovantePF& Comprovante) {
    // The pairs point into the statement itself, so writing through them changes it, and the array
    // must not outlive the statement.
    TQuadroRendTributaveis& Q3 = Comprovante.QuadroTributaveis;
    const auto Q4 = Comprovante.QuadroIsentos.Valores();
    return {{{QStringLiteral("Q3L2"), &Q3.PrevOficial},
             {QStringLiteral("Q3L3"), &Q3.PrevPrivada},
             {QStringLiteral("Q3L4"), &Q3.PensaoAlim},
             {QStringLiteral("Q4L1"), Q4[0]},
             {QStringLiteral("Q4L2"), Q4[1]},
             {QStringLiteral("Q4L3"), Q4[2]},
             {QStringLiteral("Q4L4"), Q4[3]},
             {QStringLiteral("Q4L5"), Q4[4]},
             {QStringLiteral("Q4L7"), Q4[5]},
             {QStringLiteral("Q4L8"), Q4[6]}}};
}

} // namespace

// In an empty collection DefineComandos makes no procedure, and PodeGravar later refuses to save
// because of that.
TColecaoComprovantePF::TColecaoComprovantePF(TVelt& Velt) : TColecaoDeclaracao(Velt) {
    if (!DefineComandos(QStringLiteral("INCLUI_ATU_COMPROV_PF"),
                        QStringLiteral("Select * from BUSCA_COMPROV_PF(:NR_PF)")))
        return;
    // Run by DefineModoInterativo when an import starts, so that the beneficiaries of an earlier
    // import do not count as duplicates of the new one.
    ConsultaComando->SetSql(QStringLiteral("DELETE FROM IMPCOMPS"));
    PreparaProcedimento(*Procedimento);
}

TColecaoComprovantePF::~TColecaoComprovantePF() {
    Fecha();
}

void TColecaoComprovantePF::DefineModoInterativo(quint8 Valor) {
    TColecaoDeclaracao::DefineModoInterativo(Valor);
    if (!EmLote()) {
        ControlaDuplicatas = 0;
        return;
    }
    ControlaDuplicatas = 1;
    Contador = 0;
    // Committed at once, so undoing the saves that follow does not bring the old list back.
    if (!SemBanco() && ExecutaComando(ConsultaComando.get()))
        SalvaAlteracoes();
}

bool TColecaoComprovantePF::AbreComprovante(TComprovante& Comprovante) {
    return AbreDoBeneficiario(*ConsultaPrincipal, QStringLiteral("NR_PF"), Comprovante);
}

// False also for a statement of another type, which is then left untouched.
bool TColecaoComprovantePF::CarregaComprovante(TComprovante& Comprovante) {
    auto* PF = dynamic_cast<TComprovantePF*>(&Comprovante);
    if (!PF)
        return false;
    const bool Achou = AbreComprovante(*PF);
    if (Achou)
        LeComprovante(*PF, *ConsultaPrincipal);
    else
        LimpaComprovante(*PF);
    return Achou;
}

void TColecaoComprovantePF::LeRegistro(TObjetoColecao Objeto, TConsultaFb* DataSet) {
    if (auto* Comprovante = Objeto.Como<TComprovantePF>(); Comprovante && DataSet)
        LeComprovante(*Comprovante, *DataSet);
}

void TColecaoComprovantePF::LeComprovante(TComprovantePF& Comprovante, TConsultaFb& DataSet) {
    // LeRegistro can bring any query here, so one that is closed or has no row is treated as
    // nothing stored.
    if (!DataSet.EstaAberta() || DataSet.EstaVazia()) {
        LimpaComprovante(Comprovante);
        return;
    }
    // An empty nature is the one the items give, already in the statement.
    const QString Natureza = DataSet.CampoPorNome(QStringLiteral("Q2NT")).GetTexto();
    if (!Natureza.trimmed().isEmpty())
        Comprovante.Natureza.SetTexto(Natureza);
    for (const auto& [Coluna, Valor] : Valores(Comprovante)) {
        const qint64 Lido = DataSet.CampoPorNome(Coluna).GetMonetario();
        // Line 01 of box 4 keeps what was stored and records what exceeds the year's exemption.
        if (Valor == &Comprovante.QuadroIsentos.Mais65)
            Comprovante.QuadroIsentos.Mais65.CarregaValor(Lido);
        else
            Valor->SetValor(Lido);
    }
    Comprovante.QuadroIsentos.IsentoTextoOutros.SetTexto(
        DataSet.CampoPorNome(QStringLiteral("Q4L8DESCR")).GetTexto());
    Comprovante.InfoCompl.SetTexto(DataSet.CampoPorNome(QStringLiteral("INFO_COMPL")).GetTexto());
}

void TColecaoComprovantePF::LimpaComprovante(TComprovantePF& Comprovante) {
    for (const auto& Valor : Valores(Comprovante))
        Valor.second->SetValor(0);
    Comprovante.QuadroIsentos.IsentoTextoOutros.Limpa();
    Comprovante.InfoCompl.Limpa();
}

int TColecaoComprovantePF::SalvaComprovante(TComprovante& Comprovante) {
    auto* PF = dynamic_cast<TComprovantePF*>(&Comprovante);
    if (!PF || !PodeGravar(*PF))
        return 0;
    const bool Chamou = ChamaProcedimento(*Procedimento, [&](TProcedimentoFb& p) {
        p.ParametroPorNome(QStringLiteral("CONTROLA_DUPLICATAS")).SetInteiro(ControlaDuplicatas);
        // The nature that the items give is stored as an empty text, which LeComprovante skips
        // when it reads the row. The statement then keeps following its items instead of an old
        // copy of their nature.
        p.ParametroPorNome(QStringLiteral("Q2NT"))
            .SetTexto(PF->EhNaturezaPadrao() ? QString() : PF->Natureza.GetTexto().left(TamanhoNatureza));
        p.ParametroPorNome(QStringLiteral("NR_PF")).SetTexto(ChaveBeneficiario(*PF));
        for (const auto& [Coluna, Valor] : Valores(*PF))
            p.ParametroPorNome(Coluna).SetMonetario(Valor->GetValorComSinal());
        DefineTextoOuNulo(p.ParametroPorNome(QStringLiteral("Q4L8DESCR")),
                          PF->QuadroIsentos.IsentoTextoOutros.GetTexto(), TamanhoTextoOutros);
        DefineTextoOuNulo(p.ParametroPorNome(QStringLiteral("INFO_COMPL")), PF->InfoCompl.GetTexto(),
                          TamanhoInfoCompl);
    });
    if (!Chamou)
        return 0;
    const int Resultado = int(Procedimento->ParametroPorNome(QStringLiteral("RESULTADO")).GetInteiro());
    ++Contador;
    // Interactive saves commit one by one. In a batch Contador passes 50000 at save 50001, which
    // commits and starts the count again; the saves after that stay pending on the transaction
    // when this returns. A duplicate, which writes nothing, counts too.
    if (!EmLote() || Contador > SalvamentosPorLote) {
        Contador = 0;
        // What was not committed is not saved.
        if (!SalvaAlteracoesRetendo())
            return 0;
    }
    return Resultado;
}

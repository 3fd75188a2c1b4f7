/*
 * Searches and walks the beneficiaries of a declaration in one of two modes. The sequential mode
 * reads a single ordered list through the main query and leaves the moves to the base class. The
 * window mode keeps short results around a key, each read whole, and points ConsultaAtual at
 * another one when a move passes the edge. BeneficiarioAtual links the steps: each row read is
 * copied into it, and its number is the key from which the next window opens. A change of mode
 * must go through DefineModoSequencial, which replaces the queries and redirects ConsultaAtual.
 */
#include "IBColecaoBeneficiario.h"

#include "Velt.h"
#include "VeltItem.h"
#include "db/ConjuntoFb.h"
#include "db/ConsultaFb.h"

namespace {

const QString SqlPorIdentificador = QStringLiteral("Select * from BUSCA_BENEFICIARIOS");
const QString SqlPorNome = QStringLiteral("Select * from BUSCA_BENEFICIARIOS_NOME");
const QString SqlProxima =
    QStringLiteral("Select * from BUSCA_BENEFICIARIO_PROX(:IN_PF_PJ_IN, :NR_PF_PJ_IN)");
// The window procedure gives the nearest beneficiary first.
const QString SqlAnterior =
    QStringLiteral("Select * from BUSCA_BENEFICIARIO_ANT(:IN_PF_PJ_IN, :NR_PF_PJ_IN)\n"
                   "order by IN_PF_PJ, NR_PF_PJ");
const QString SqlNaChave =
    QStringLiteral("Select * from BUSCA_BENEFICIARIO(:IN_PF_PJ_IN, :NR_PF_PJ_IN, :QUANTIDADE)");

} // namespace

TColecaoBeneficiario::TColecaoBeneficiario(TVelt& Velt)
    : TColecaoDeclaracao(Velt), BeneficiarioAtual(std::make_unique<TBeneficiarioVelt>(&Velt)) {
    // The key holder only follows the rows read: their faults belong to whoever reads them.
    BeneficiarioAtual->SetErros(nullptr);
    if (SemBanco())
        return;
    // The count comes from the summaries, not from the beneficiary rows, so it can be 0 while
    // beneficiaries are stored. LocalizaBeneficiario allows for that.
    ConsultaTotal->SetSql(QStringLiteral("Select Sum(TOT_BENEF) As Total from RESUMOS"));
    CargaInicial = 0;
}

TColecaoBeneficiario::~TColecaoBeneficiario() {
    Fecha();
}

std::unique_ptr<TConjuntoFb> TColecaoBeneficiario::NovaJanela(const QString& Sql) const {
    return std::make_unique<TConjuntoFb>(TransacaoDeclaracao, Sql);
}

void TColecaoBeneficiario::DefineModoSequencial(quint8 Valor) {
    SalvaAlteracoesRetendo();
    ModoSequencial = Valor;
    if (SemBanco())
        return;
    if (Valor != 0) {
        ConsultaInicio.reset();
        ConsultaAnterior.reset();
        ConsultaProxima.reset();
        ConsultaFim.reset();
        // A plain query instead of a buffered set: the list is streamed in the chosen order rather
        // than held in memory. An Ordem other than 0 or 1 leaves it without a statement.
        auto Consulta = std::make_unique<TConsultaFb>(TransacaoDeclaracao);
        if (Ordem == 0)
            Consulta->SetSql(SqlPorIdentificador);
        else if (Ordem == 1)
            Consulta->SetSql(SqlPorNome);
        ConsultaPrincipal = std::move(Consulta);
    } else {
        // The start window is the next window opened from a key below all others, and the end
        // window is the previous one opened from above, so two statements serve four windows.
        for (auto* Janela : {&ConsultaInicio, &ConsultaProxima})
            if (!*Janela)
                *Janela = NovaJanela(SqlProxima);
        for (auto* Janela : {&ConsultaAnterior, &ConsultaFim})
            if (!*Janela)
                *Janela = NovaJanela(SqlAnterior);
        // VaiParaExtremo reuses an open window as it is; closing them makes the first move after
        // the change read the database again.
        for (auto* Janela : {&ConsultaInicio, &ConsultaProxima, &ConsultaAnterior, &ConsultaFim})
            (*Janela)->Fecha();
        ConsultaPrincipal = NovaJanela(SqlNaChave);
    }
    // ConsultaAtual may still point at a query freed above, so it has to be redirected before
    // anything else uses it.
    ConsultaAtual = ConsultaPrincipal.get();
}

void TColecaoBeneficiario::ReabreConsulta(TConsultaFb* Consulta, int Sentido) {
    TColecaoDeclaracao::ReabreConsulta(Consulta, Sentido);
    // A window is read whole: moving in it then never waits on the database.
    if (ModoSequencial == 0 && Consulta && Consulta->EstaAberta())
        if (auto* Conjunto = dynamic_cast<TConjuntoFb*>(Consulta))
            BuscaTodas(*Conjunto);
}

// ---- Reading ------------------------------------------------------------------------------------

TColecaoBeneficiario::TChave TColecaoBeneficiario::ChaveDe(const TContribuinte& Beneficiario) {
    return {Beneficiario.GetTipoNi() == NiCpf ? QStringLiteral("1") : QStringLiteral("2"),
            Beneficiario.GetNiSemDV()};
}

bool TColecaoBeneficiario::TemChaveAtual() const {
    return !BeneficiarioAtual->GetNi().isEmpty();
}

void TColecaoBeneficiario::LeRegistro(TObjetoColecao Objeto, TConsultaFb* DataSet) {
    TContribuinte* Beneficiario = Objeto.Como<TBeneficiarioVelt>();
    // Como matches the exact type and not a base class, so each accepted type needs its own
    // attempt.
    if (!Beneficiario)
        Beneficiario = Objeto.Como<TContribuinte>();
    if (Beneficiario && DataSet)
        LeBeneficiario(*Beneficiario, *DataSet);
}

void TColecaoBeneficiario::LeBeneficiario(TContribuinte& Beneficiario, TConsultaFb& DataSet) {
    // The emptiness test follows the summaries. LocalizaBeneficiario skips it by calling
    // LeLinhaBeneficiario directly.
    if (EstaVazia()) {
        Beneficiario.LimpaTudo();
        return;
    }
    LeLinhaBeneficiario(Beneficiario, DataSet);
}

void TColecaoBeneficiario::LeLinhaBeneficiario(TContribuinte& Beneficiario, TConsultaFb& DataSet) {
    const QString Tipo = DataSet.CampoPorNome(QStringLiteral("IN_PF_PJ")).GetTexto().trimmed();
    const QString Numero = DataSet.CampoPorNome(QStringLiteral("NR_PF_PJ")).GetTexto();
    // Without the 2 check digits a CPF keeps 9 of its 11 digits and a CNPJ 12 of its 14, which are
    // the two lengths cut here.
    Beneficiario.CarregaNiSemDV(Numero.left(Tipo == u"1" ? 9 : 12).trimmed());
    Beneficiario.Nome.CarregaNome(DataSet.CampoPorNome(QStringLiteral("NM_NM_EMPR")).GetTexto());
    // Without this copy Anda would find no key and jump to an end of the list instead of moving to
    // the neighbour.
    Beneficiario.CopiaPara(*BeneficiarioAtual);
}

void TColecaoBeneficiario::LimpaNome(TContribuinte& Beneficiario) {
    Beneficiario.Nome.Limpa();
}

// ---- Windows ------------------------------------------------------------------------------------

template <class P> bool TColecaoBeneficiario::AbreJanela(P& Janela, const TChave& Chave, bool NaUltimaLinha) {
    if (!Janela || SemBanco())
        return false;
    std::unique_ptr<TConjuntoFb> Nova;
    TConsultaFb* Alvo = Janela.get();
    // A window in use is not reopened in place: a second one is opened with the same statement, so
    // that an empty or failed result leaves the current rows and position intact.
    if (Alvo == ConsultaAtual && Alvo->EstaAberta()) {
        Nova = NovaJanela(Alvo->GetSql());
        Alvo = Nova.get();
    }
    Alvo->Fecha();
    Alvo->ParametroPorNome(QStringLiteral("IN_PF_PJ_IN")).SetTexto(Chave.Tipo);
    Alvo->ParametroPorNome(QStringLiteral("NR_PF_PJ_IN")).SetTexto(Chave.Numero);
    // Only the statement of the main query has this parameter. A batch asks for one row, the
    // interactive mode for a whole window.
    if (TParametroFb* Quantidade = Alvo->BuscaParametro(QStringLiteral("QUANTIDADE")))
        Quantidade->SetInteiro(!EmLote() ? TamanhoJanela : 1);
    ReabreConsulta(Alvo, 1);
    if (!Alvo->EstaAberta() || Alvo->EstaVazia())
        return false;
    if (Nova) {
        // This frees the window ConsultaAtual was pointing at, so the pointer is moved to the new
        // one straight away.
        Janela = std::move(Nova);
        ConsultaAtual = Alvo;
    }
    // The rows are in ascending order. Going back from key 5 with a window of 2, 3 and 4, the
    // neighbour is 4, the last row; going forward it is the first.
    if (NaUltimaLinha)
        Alvo->Ultimo();
    else
        Alvo->Primeiro();
    return true;
}

bool TColecaoBeneficiario::AtualEhVazia() const {
    return !ConsultaAtual || !ConsultaAtual->EstaAberta() || ConsultaAtual->EstaVazia();
}

void TColecaoBeneficiario::VaiParaExtremo(std::unique_ptr<TConjuntoFb>& Janela, const TChave& Chave,
                                          bool NaUltimaLinha) {
    if (!Janela)
        return;
    // An open window already holds its end of the list, so it is only repositioned, without a new
    // read.
    if (!Janela->EstaAberta()) {
        AbreJanela(Janela, Chave, NaUltimaLinha);
    } else if (!Janela->EstaVazia()) {
        if (NaUltimaLinha)
            Janela->Ultimo();
        else
            Janela->Primeiro();
    }
    // An opening that failed or gave no row leaves ConsultaAtual on the result in use.
    if (Janela->EstaAberta() && !Janela->EstaVazia())
        ConsultaAtual = Janela.get();
}

bool TColecaoBeneficiario::AbreNaChave(const TContribuinte& Beneficiario) {
    return AbreJanela(ConsultaPrincipal, ChaveDe(Beneficiario), false);
}

bool TColecaoBeneficiario::LocalizaBeneficiario(TContribuinte& Beneficiario) {
    if (ModoSequencial == 0 && AbreNaChave(Beneficiario)) {
        ConsultaAtual = ConsultaPrincipal.get();
        // The row came back: it is read even when the summary still counts no beneficiary (a
        // declaration whose summary was never computed), never cleared as if nothing were stored.
        LeLinhaBeneficiario(Beneficiario, *ConsultaPrincipal);
        // A beneficiary found while the summaries add up to 0 gets both flags set, yet the result
        // is still true.
        FlagInicio = FlagFim = EstaVazia() ? 1 : 0;
        return true;
    }
    // The number stays, but a name left from an earlier search must not appear beside a number
    // that was not found. The sequential mode ends here too, without searching.
    LimpaNome(Beneficiario);
    return false;
}

// ---- Navigation ---------------------------------------------------------------------------------

void TColecaoBeneficiario::Primeiro() {
    if (ModoSequencial != 0)
        TColecaoDeclaracao::Primeiro();
    else
        // Before every stored key.
        VaiParaExtremo(ConsultaInicio, {QStringLiteral("1"), QStringLiteral("000000000")}, false);
}

void TColecaoBeneficiario::Ultimo() {
    // The kind sorts before the number, so every person (1) precedes every company (2), and the
    // upper limit needs kind 2 with the highest 12-digit number.
    if (ModoSequencial != 0)
        TColecaoDeclaracao::Ultimo();
    else
        // After every stored key.
        VaiParaExtremo(ConsultaFim, {QStringLiteral("2"), QStringLiteral("999999999999")}, true);
}

void TColecaoBeneficiario::Anterior() {
    if (ModoSequencial != 0)
        TColecaoDeclaracao::Anterior();
    else
        Anda(false);
}

void TColecaoBeneficiario::Proximo() {
    if (ModoSequencial != 0)
        TColecaoDeclaracao::Proximo();
    else
        Anda(true);
}

void TColecaoBeneficiario::Anda(bool Avanca) {
    // Without a beneficiary read, the other end.
    if (!TemChaveAtual()) {
        if (Avanca)
            Primeiro();
        else
            Ultimo();
        return;
    }
    if (ConsultaAtual && ConsultaAtual->EstaAberta()) {
        if (Avanca)
            TColecaoDeclaracao::Proximo();
        else
            TColecaoDeclaracao::Anterior();
        // Past the edge of the window, unless nothing lies beyond it.
        const TConjuntoFb* Extremo = Avanca ? ConsultaFim.get() : ConsultaInicio.get();
        // In a window of A, B and C with C read, a move forward passes the end. BeneficiarioAtual
        // is still C, so the window opened below starts from C and lands on the row after it.
        const bool NaBorda =
            ConsultaAtual->EstaAberta() && (Avanca ? ConsultaAtual->Fim() : ConsultaAtual->Inicio());
        if (!NaBorda || ConsultaAtual == Extremo)
            return;
    }
    auto& Vizinha = Avanca ? ConsultaProxima : ConsultaAnterior;
    // When there is no neighbour, ConsultaAtual stays past its edge, and that position shows that
    // the walk is over.
    if (AbreJanela(Vizinha, ChaveDe(*BeneficiarioAtual), !Avanca))
        ConsultaAtual = Vizinha.get();
}

void TColecaoBeneficiario::ReposicionaJanela() {
    // Applies when the current result is closed or empty although a beneficiary was read before,
    // as after a change to window mode, which leaves every query closed.
    if (ModoSequencial == 0 && AtualEhVazia() && TemChaveAtual() &&
        AbreJanela(ConsultaPrincipal, ChaveDe(*BeneficiarioAtual), false))
        ConsultaAtual = ConsultaPrincipal.get();
}

bool TColecaoBeneficiario::CarregaAtual(TObjetoColecao Objeto) {
    // Has to come before the inherited read, which works on ConsultaAtual and would find no row in
    // a closed window.
    ReposicionaJanela();
    return TColecaoDeclaracao::CarregaAtual(Objeto);
}

#include "IBColecaoVeltItem.h"

#include "AnexoFC.h"
#include "Comprovante.h"
#include "Erros.h"
#include "FonteCodigos.h"
#include "IBColecaoResumo.h"
#include "NomesArquivos.h"
#include "NomesBeneficiarios.h"
#include "RecursosBanco.h"
#include "Util.h"
#include "UtilColecoes.h"
#include "Velt.h"
#include "VeltItemValidacao.h"
#include "db/BancoFb.h"
#include "db/ConjuntoFb.h"
#include "db/ConsultaFb.h"
#include "db/ErroBancoFb.h"
#include "db/ProcedimentoFb.h"
#include "db/ServicosFb.h"
#include "db/TransacaoFb.h"

#include <QScopeGuard>

#include <algorithm>
#include <cstring>

namespace {

constexpr int QtdeLinhasItem = 3;      // income, deductions, tax
constexpr int QtdeLinhasJudiciais = 6; // suspended income, deductions, tax; deposits; both compensations
constexpr int QtdeValoresItem = QtdeLinhasItem * QtdeMeses;
constexpr int QtdeValoresJudiciais = QtdeLinhasJudiciais * QtdeMeses;
// Where the monthly values stand: columns of an item row, parameters of the two procedures.
constexpr int PrimeiraColunaValor = 6;
constexpr int PrimeiroParametroValor = 8;
constexpr int PrimeiroParametroJudicial = 2;
constexpr int PrimeiraColunaJudicial = 2;

const QString SqlLocalizacao = QStringLiteral(
    "Select * from BUSCA_VELT_ITEM(:NumReg, :FONTE_DK, :TRIB_TRIBU_IN, :E_IN_PF_PJ_IN , :E_NR_PF_PJ_IN, "
    ":E_PROCESSO_IN, :E_VARA_IN, :E_MUNICIPIO_IN)");
const QString OrdemPelaChave = QStringLiteral("\norder by VELT_ITEM_DK");
const QString SqlExisteItemDaFonte =
    QStringLiteral("SELECT FIRST 1 1 AS EXISTE FROM VELT_ITENS WHERE E_FONTE_DK = :FONTE_DK");
const QString SqlExisteItem = QStringLiteral("SELECT FIRST 1 1 AS EXISTE FROM VELT_ITENS");

// The sequential mode reads the table itself, in the layout and the orders of BUSCA_VELT_ITENS,
// BUSCA_VELT_ITENS_CHAVE and BUSCA_VELT_ITENS_BENEF (the item columns of VELT_ITENS, values in
// columns 6 to 44, then the beneficiary's name): the engine hands each row of a selectable
// procedure on through its output parameters, which makes a long read twice as slow.
QString OrdenacaoSequencial(quint8 Ordem) {
    switch (Ordem) {
    case TColecaoVeltItem::OrdemCodigo:
        return QStringLiteral("I.TRIB_TRIBU, I.E_IN_PF_PJ, I.E_NR_PF_PJ, I.VELT_ITEM_DK");
    case TColecaoVeltItem::OrdemBeneficiario:
        return QStringLiteral("I.E_IN_PF_PJ, I.E_NR_PF_PJ, I.TRIB_TRIBU, I.VELT_ITEM_DK");
    default:
        return QStringLiteral("I.VELT_ITEM_DK");
    }
}

// In the order of the codes the plan walks the index of that order: the engine would otherwise sort
// every item of the source before handing out the first (most of a second on 100 000 items, which
// a listing waits for before its first page). Outra is the joined table's part, if any.
QString PlanoSequencial(quint8 Ordem, const QString& Outra = {}) {
    if (Ordem != TColecaoVeltItem::OrdemCodigo)
        return {};
    if (Outra.isEmpty())
        return QStringLiteral("PLAN (I ORDER VELT_ITENS_IDX1)\n");
    return QStringLiteral("PLAN JOIN (I ORDER VELT_ITENS_IDX1, ") + Outra + QStringLiteral(")\n");
}

QString OrdemSequencial(quint8 Ordem) {
    return QStringLiteral("ORDER BY ") +
           (Ordem == TColecaoVeltItem::OrdemCodigo ? QStringLiteral("I.E_FONTE_DK, ") : QString()) +
           OrdenacaoSequencial(Ordem);
}

// A whole read takes the names from one scan of the beneficiaries instead (TNomesBeneficiarios):
// joined, the engine looks every row's beneficiary up in its index, near a third of the fetch.
QString SqlSequencial(quint8 Ordem, bool ComNomes) {
    if (!ComNomes)
        return QStringLiteral("SELECT I.* FROM VELT_ITENS I\nWHERE I.E_FONTE_DK = :FONTE_DK\n") +
               PlanoSequencial(Ordem) + OrdemSequencial(Ordem);
    return QStringLiteral(
               "SELECT I.*, B.NM_NM_EMPR FROM VELT_ITENS I\n"
               "LEFT JOIN BENEFICIARIOS B ON B.IN_PF_PJ = I.E_IN_PF_PJ AND B.NR_PF_PJ = I.E_NR_PF_PJ\n"
               "WHERE I.E_FONTE_DK = :FONTE_DK\n") +
           PlanoSequencial(Ordem, QStringLiteral("B INDEX (PK_BENEFICIARIOS)")) + OrdemSequencial(Ordem);
}

// The beneficiaries of a whole read, each with its name; and one of them, after a save.
const QString SqlNomes = QStringLiteral("SELECT IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR FROM BENEFICIARIOS");
const QString SqlNome = SqlNomes + QStringLiteral(" WHERE IN_PF_PJ = :TIPO AND NR_PF_PJ = :NI");

// The judicial rows of the source in the order of the sequential query (the orders end with the
// item's key, so both walks meet every item in the same place). In the order of entry the judicial
// key is that order: the engine then walks the few judicial rows, not every item of the source.
QString SqlJudiciaisSequencia(quint8 Ordem) {
    return QStringLiteral("SELECT J.* FROM JUDICIAIS J\n"
                          "JOIN VELT_ITENS I ON I.VELT_ITEM_DK = J.E_VELT_ITEM_DK\n"
                          "WHERE I.E_FONTE_DK = :FONTE_DK\n") +
           (Ordem == TColecaoVeltItem::OrdemEntrada
                ? QStringLiteral("ORDER BY J.E_VELT_ITEM_DK")
                : PlanoSequencial(Ordem, QStringLiteral("J INDEX (PK_JUDICIAIS)")) + OrdemSequencial(Ordem));
}

// The columns of a browsing window, in the layout of the lookup procedure's rows (a saved item is
// written into its window's row column by column, from the save procedure's parameters).
QString ColunasJanela() {
    QString Colunas =
        QStringLiteral("I.VELT_ITEM_DK, I.E_FONTE_DK, I.TRIB_TRIBU, I.E_IN_PF_PJ, I.E_NR_PF_PJ");
    for (const char* Linha : {"REND", "DED", "IRRF"})
        for (int Mes = 1; Mes <= QtdeMeses; ++Mes)
            Colunas += QStringLiteral(", I.%1_%2").arg(QLatin1String(Linha)).arg(Mes, 2, 10, QChar(u'0'));
    return Colunas + QStringLiteral(", B.NM_NM_EMPR, I.E_PROCESSO, I.E_VARA, I.E_MUNICIPIO, I.TEM_SUBJUDICE");
}

// The browsing windows: 100 items of the source from a key on (or back from it). The plan is
// fixed: a declaration typed in keeps the statistics of the empty template, and with them the
// engine sorts every item past the key to hand out the first 100, so that each window costs as
// much as the items that follow it.
QString SqlJanela(bool Avanca, const QString& Limite) {
    const QString Sql =
        QStringLiteral("SELECT FIRST 100 ") + ColunasJanela() +
        QStringLiteral(
            " FROM VELT_ITENS I\n"
            "LEFT JOIN BENEFICIARIOS B ON B.IN_PF_PJ = I.E_IN_PF_PJ AND B.NR_PF_PJ = I.E_NR_PF_PJ\n"
            "WHERE I.E_FONTE_DK = :FONTE_DK") +
        Limite +
        (Avanca ? QStringLiteral("\nPLAN JOIN (I ORDER VELT_ITENS_IDX2, B INDEX (PK_BENEFICIARIOS))\n"
                                 "ORDER BY I.E_FONTE_DK, I.VELT_ITEM_DK")
                : QStringLiteral("\nPLAN JOIN (I ORDER VELT_ITENS_IDX5, B INDEX (PK_BENEFICIARIOS))\n"
                                 "ORDER BY I.E_FONTE_DK DESC, I.VELT_ITEM_DK DESC"));
    // A window taken backwards is still read in the order of the keys.
    return Avanca ? Sql : QStringLiteral("SELECT * FROM (") + Sql + QStringLiteral(")") + OrdemPelaChave;
}

// The index statistics refreshed after an import, with the percentage reached after each (none for
// the first).
struct TPassoEstatistica {
    const char* Indice;
    int Percentual;
};
constexpr TPassoEstatistica PassosEstatisticas[] = {
    {"PK_FONTES", -1},          {"PK_RESUMOS", 1},       {"PK_BENEFICIARIOS", 8}, {"BENEFICIARIOS_IDX1", 14},
    {"BENEFICIARIOS_IDX2", 23}, {"VELT_ITENS_IDX1", 34}, {"VELT_ITENS_IDX2", 46}, {"VELT_ITENS_IDX3", 58},
    {"VELT_ITENS_IDX4", 70},    {"PK_VELT_ITENS", 84},   {"PK_JUDICIAIS", 100},
};

std::array<TValoresMensais*, QtdeLinhasItem> LinhasItem(TVeltItem& Item) {
    return {&Item.Tributaveis.Rendimento, &Item.Tributaveis.Deducao, &Item.Tributaveis.Imposto};
}

std::array<TValoresMensais*, QtdeLinhasJudiciais> LinhasJudiciais(TVeltItem& Item) {
    return {&Item.SubJudice.Rendimento, &Item.SubJudice.Deducao,         &Item.SubJudice.Imposto,
            &Item.SubJudice.Deposito,   &Item.Compensacao.AnoCalendario, &Item.Compensacao.AnosAnteriores};
}

std::array<bool, QtdeLinhasItem> PermitidasItem(const TColecaoVeltItem::TRegrasValores& Regras) {
    return {true, Regras.Deducoes, true};
}

std::array<bool, QtdeLinhasJudiciais> PermitidasJudiciais(const TColecaoVeltItem::TRegrasValores& Regras) {
    return {Regras.JudiciaisPessoa, Regras.DeducoesJudiciais, Regras.JudiciaisPessoa,
            Regras.Judiciais,       Regras.JudiciaisPessoa,   Regras.JudiciaisPessoa};
}

bool Permitido(bool Linha, int Mes, const TColecaoVeltItem::TRegrasValores& Regras) {
    return Linha && (Mes != MesDecimoTerceiro || Regras.DecimoTerceiro);
}

// Each value of the rows from the columns that follow Primeira, or 0 where the rules forbid one.
// Silently, the values are only stored: the caller tells the item's sums once. Descartou, when
// given, is set when the row holds a value the rules forbid.
template <std::size_t N>
void LeLinhas(const TLinhaFb& Linha, int Primeira, const std::array<TValoresMensais*, N>& Linhas,
              const std::array<bool, N>& Permitidas, const TColecaoVeltItem::TRegrasValores& Regras,
              bool Silencioso, bool* Descartou = nullptr) {
    int Coluna = Primeira;
    for (std::size_t k = 0; k < N; ++k)
        for (int Mes = 1; Mes <= QtdeMeses; ++Mes, ++Coluna) {
            const bool Livre = Permitido(Permitidas[k], Mes, Regras);
            const qint64 Valor = Livre ? Linha.GetMonetario(Coluna) : 0;
            if (!Livre && Descartou && Linha.GetMonetario(Coluna) != 0)
                *Descartou = true;
            TMonetario& Destino = (*Linhas[k])[std::size_t(Mes - 1)];
            if (Silencioso)
                Destino.CarregaValor(Valor);
            else
                Destino.SetValor(Valor);
        }
}

// A value the rules forbid becomes 0 in the item.
template <std::size_t N>
void ZeraProibidos(const std::array<TValoresMensais*, N>& Linhas, const std::array<bool, N>& Permitidas,
                   const TColecaoVeltItem::TRegrasValores& Regras) {
    for (std::size_t k = 0; k < N; ++k)
        for (int Mes = 1; Mes <= QtdeMeses; ++Mes) {
            TMonetario& Valor = (*Linhas[k])[std::size_t(Mes - 1)];
            if (!Permitido(Permitidas[k], Mes, Regras) && Valor.ValorComSinalSimples() != 0)
                Valor.SetValor(0);
        }
}

// Each value of the rows into its parameter; a value the rules forbid goes as 0, in the item too.
template <std::size_t N>
void GravaLinhas(TParametroFb* const* Parametros, const std::array<TValoresMensais*, N>& Linhas,
                 const std::array<bool, N>& Permitidas, const TColecaoVeltItem::TRegrasValores& Regras) {
    for (std::size_t k = 0; k < N; ++k)
        for (int Mes = 1; Mes <= QtdeMeses; ++Mes) {
            TMonetario& Valor = (*Linhas[k])[std::size_t(Mes - 1)];
            if (!Permitido(Permitidas[k], Mes, Regras) && Valor.ValorComSinalSimples() != 0)
                Valor.SetValor(0);
            (*Parametros++)->SetMonetario(Valor.ValorComSinalSimples());
        }
}

QString TipoPfPj(const TNiContribuinte& Ni) {
    return Ni.GetTipoNi() == NiCpf ? QStringLiteral("1") : QStringLiteral("2");
}

bool TemLinhas(const TConsultaFb* Consulta) {
    return Consulta && Consulta->EstaAberta() && !Consulta->EstaVazia();
}

QVariant Inteiro(const QString& Texto) {
    bool Ok = false;
    const int Valor = Texto.toInt(&Ok);
    return Ok && Valor > 0 ? QVariant(Valor) : QVariant();
}

} // namespace

// The parameters of INCLUI_ATU_VELT_ITEM, looked up once for each preparation of the procedure.
struct TColecaoVeltItem::TParametrosItem {
    quint64 Geracao = 0;
    TParametroFb *ChaveSaida = nullptr, *Resultado = nullptr, *Chave = nullptr, *Fonte = nullptr,
                 *Codigo = nullptr, *TipoNi = nullptr, *Ni = nullptr, *Nome = nullptr, *Processo = nullptr,
                 *Vara = nullptr, *Municipio = nullptr, *Acao = nullptr, *Controla = nullptr,
                 *TipoAnterior = nullptr, *NiAnterior = nullptr;
    std::array<TParametroFb*, QtdeValoresItem> Valores{};

    void Busca(TProcedimentoFb& p) {
        using P = TParametrosItem;
        static constexpr std::pair<TParametroFb * P::*, const char*> PorNome[] = {
            {&P::ChaveSaida, "VELT_ITEM_DK_OUT"},
            {&P::Resultado, "RESULTADO"},
            {&P::Chave, "VELT_ITEM_DK"},
            {&P::Fonte, "E_FONTE_DK"},
            {&P::Codigo, "TRIB_TRIBU"},
            {&P::TipoNi, "E_IN_PF_PJ"},
            {&P::Ni, "E_NR_PF_PJ"},
            {&P::Nome, "NM_NM_EMPR"},
            {&P::Processo, "E_PROCESSO"},
            {&P::Vara, "E_VARA"},
            {&P::Municipio, "E_MUNICIPIO"},
            {&P::Acao, "ACAO"},
            {&P::Controla, "CONTROLA_DUPLICATAS"},
            {&P::TipoAnterior, "E_IN_PF_PJ_ANT"},
            {&P::NiAnterior, "E_NR_PF_PJ_ANT"},
        };
        for (const auto& [Membro, Texto] : PorNome)
            this->*Membro = &p.ParametroPorNome(QString::fromLatin1(Texto));
        for (int i = 0; i < QtdeValoresItem; ++i)
            Valores[std::size_t(i)] = &p.Parametro(PrimeiroParametroValor + i);
    }
};

struct TColecaoVeltItem::TParametrosJudicial {
    quint64 Geracao = 0;
    TParametroFb *Chave = nullptr, *Acao = nullptr, *Excluir = nullptr;
    std::array<TParametroFb*, QtdeValoresJudiciais> Valores{};

    void Busca(TProcedimentoFb& p) {
        Chave = &p.ParametroPorNome(QStringLiteral("E_VELT_ITEM_DK"));
        Acao = &p.ParametroPorNome(QStringLiteral("ACAO"));
        Excluir = &p.ParametroPorNome(QStringLiteral("EXCLUIR"));
        for (int i = 0; i < QtdeValoresJudiciais; ++i)
            Valores[std::size_t(i)] = &p.Parametro(PrimeiroParametroJudicial + i);
    }
};

namespace {

// The parameters of Procedimento held in Cache, looked up again whenever a new preparation (after
// the connection came back) made new parameter objects.
template <class T> T& ParametrosAtuais(std::unique_ptr<T>& Cache, TProcedimentoFb& Procedimento) {
    if (!Cache)
        Cache = std::make_unique<T>();
    const quint64 Geracao = Procedimento.GeracaoParametros();
    if (Cache->Geracao != Geracao) {
        Cache->Busca(Procedimento);
        Cache->Geracao = Geracao;
    }
    return *Cache;
}

} // namespace

// The columns of an item row read by name.
struct TColecaoVeltItem::TColunasItem {
    int Chave = 0, Fonte = 0, Codigo = 0, TipoNi = 0, Ni = 0, Nome = 0, Processo = 0, Vara = 0, Municipio = 0,
        TemSubjudice = 0;
};

// ---- Construction -------------------------------------------------------------------------------

TColecaoVeltItem::TColecaoVeltItem(TVelt& Velt, TVeltAnexo& Anexo) : TColecaoDeclaracao(Velt), Anexo(Anexo) {
    ModoInterativo = TModoInterativo::Interativo;
    if (SemBanco() || !BancoDeclaracaoDaColecao)
        return;
    ServicoConfiguracao = std::make_unique<TServicosFb>(*BancoDeclaracaoDaColecao);
    ControlaDuplicatas = 0;
    CargaInicial = 0;
    IndicadorAnexo = dynamic_cast<TAnexoFC*>(&Anexo) ? QStringLiteral("1") : QStringLiteral("0");
    // The buffer only holds stored values: what they lack is no error of the declaration.
    ItemGravado = std::make_unique<TVeltItem>(&Velt, &Anexo);
    ItemGravado->SetErros(nullptr);
    Contador = 0;

    Procedimento =
        std::make_unique<TProcedimentoFb>(TransacaoDeclaracao, QStringLiteral("INCLUI_ATU_VELT_ITEM"));
    ProcedimentoJudicial =
        std::make_unique<TProcedimentoFb>(TransacaoDeclaracao, QStringLiteral("INCLUI_ATU_JUDICIAL"));
    ConsultaTotal->SetSql(QStringLiteral("Select TOTAL FROM TOTAL_VELT_ITENS(:FONTE_DK)"));
    // Its text follows the source key (AtualizaFonte).
    ConsultaExistencia = std::make_unique<TConsultaFb>(TransacaoDeclaracao);
    ConsultaComando->SetSql(QStringLiteral(
        "EXECUTE PROCEDURE EXCLUI_VELT_ITEM(:FONTE_DK, :VELT_ITEM_DK, :E_IN_PF_PJ, :E_NR_PF_PJ)"));
    ConsultaJudiciais = std::make_unique<TConsultaFb>(
        TransacaoDeclaracao,
        QStringLiteral("SELECT * FROM JUDICIAIS\nWHERE E_VELT_ITEM_DK = :E_VELT_ITEM_DK"));
    ConsultaJudiciaisAdiante = std::make_unique<TConjuntoFb>(
        TransacaoDeclaracao, QStringLiteral("SELECT * FROM JUDICIAIS\n"
                                            "WHERE E_VELT_ITEM_DK BETWEEN :DESDE AND :ATE\n"
                                            "PLAN (JUDICIAIS INDEX (PK_JUDICIAIS))\n"
                                            "ORDER BY E_VELT_ITEM_DK"));
    ConsultaItensBeneficiario = std::make_unique<TConsultaFb>(
        TransacaoDeclaracao,
        QStringLiteral("SELECT * FROM VELT_ITENS_DO_BENEF(:E_IN_PF_PJ_IN, :E_NR_PF_PJ_IN)"));
    ConsultaLocalizacao = std::make_unique<TConsultaFb>(TransacaoDeclaracao, SqlLocalizacao);
    try {
        Procedimento->Prepara();
        ProcedimentoJudicial->Prepara();
        for (TConsultaFb* Consulta : {ConsultaTotal.get(), ConsultaComando.get(), ConsultaJudiciais.get(),
                                      static_cast<TConsultaFb*>(ConsultaJudiciaisAdiante.get()),
                                      ConsultaItensBeneficiario.get(), ConsultaLocalizacao.get()})
            Consulta->Prepara();
    } catch (const std::exception& e) {
        FalhaBanco(TextoAbrirConsulta, e);
        return;
    }
    FMontada = true;
    AtualizaFonte();
}

TColecaoVeltItem::~TColecaoVeltItem() {
    Fecha();
}

void TColecaoVeltItem::EncerraColecao() {
    if (Montada()) {
        // A batch's items are committed with their summary first.
        if (EmLote())
            EncerraLote();
        if (ModoSequencial != 0)
            SalvaAlteracoes();
        else
            SalvaAlteracoesRetendo();
    }
    TColecao::EncerraColecao();
}

// The source key can come after the collection (an annex stored later): it is taken anew whenever
// it changed.
void TColecaoVeltItem::AtualizaFonte() {
    const QString Fonte = Anexo.GetFonteDK();
    if (Fonte == FFonteDK && !FFonteDK.isNull())
        return;
    FFonteDK = Fonte.isNull() ? QStringLiteral("") : Fonte;
    FChaveFonte = ChaveFonte();
    Total = -1;
    LinhaLida = false;
    FJudiciaisDaJanela = {};
    if (TParametroFb* p = ConsultaTotal->BuscaParametro(QStringLiteral("FONTE_DK")))
        p->SetVariante(ChaveFonte());
    // The existence of what the count counts: the items of the source, or every item without a
    // source key. The first row the index gives answers.
    const QString& Existencia = Anexo.TemFonteDK() ? SqlExisteItemDaFonte : SqlExisteItem;
    if (ConsultaExistencia->GetSql() != Existencia)
        ConsultaExistencia->SetSql(Existencia);
    if (TParametroFb* p = ConsultaExistencia->BuscaParametro(QStringLiteral("FONTE_DK")))
        p->SetVariante(ChaveFonte());
}

QVariant TColecaoVeltItem::ChaveFonte() const {
    return Anexo.TemFonteDK() ? Inteiro(Anexo.GetFonteDK()) : QVariant();
}

// "2" for the codes of a court process when the declaration is a depositary of court deposits.
QString TColecaoVeltItem::AnexoDosCodigos() const {
    const auto* AnexoFC = dynamic_cast<const TAnexoFC*>(&Anexo);
    if (Velt.GetInAdvogado() == 1 && AnexoFC && AnexoFC->GetTipoAnexo() == AnexoJudicial)
        return QStringLiteral("2");
    return IndicadorAnexo;
}

// ---- Modes --------------------------------------------------------------------------------------

std::unique_ptr<TConjuntoFb> TColecaoVeltItem::NovaJanela(const QString& Sql) {
    return std::make_unique<TConjuntoFb>(TransacaoDeclaracao, Sql);
}

void TColecaoVeltItem::LiberaJanelas() {
    FJudiciaisDaJanela = {};
    ConsultaInicio.reset();
    ConsultaAnterior.reset();
    ConsultaProxima.reset();
    ConsultaFim.reset();
}

void TColecaoVeltItem::DefineModoSequencial(quint8 Valor) {
    if (!Montada()) {
        ModoSequencial = Valor;
        return;
    }
    ConfirmaPendentes();
    ConsultaAtual = nullptr;
    FColunas.clear();
    FJudiciaisDaJanela = {};
    // A whole read is asked for each time: a listing that follows a verification joins its names.
    const bool Inteira = Valor != 0 && LeituraInteira && VarreduraCompensa();
    LeituraInteira = false;
    if (Valor != 0) {
        LiberaJanelas();
        ConsultaPrincipal =
            std::make_unique<TConsultaFb>(TransacaoDeclaracao, SqlSequencial(Ordem, !Inteira));
        ConsultaPrincipal->ParametroPorNome(QStringLiteral("FONTE_DK")).SetVariante(ChaveFonte());
        ConsultaJudiciaisSequencia =
            std::make_unique<TConsultaFb>(TransacaoDeclaracao, SqlJudiciaisSequencia(Ordem));
        LinhasAcompanhadas = -1;
        PreparaNomes(Inteira);
    } else {
        PreparaNomes(false);
        ConsultaJudiciaisSequencia.reset();
        ConsultaPrincipal = NovaJanela(SqlLocalizacao + OrdemPelaChave);
        ConsultaInicio = NovaJanela(SqlJanela(true, {}));
        ConsultaAnterior = NovaJanela(
            SqlJanela(false, QStringLiteral(" AND I.VELT_ITEM_DK < COALESCE(:NumReg, 2147483647)")));
        ConsultaProxima = NovaJanela(
            SqlJanela(true, QStringLiteral(" AND I.VELT_ITEM_DK > COALESCE(:NumReg, -2147483648)")));
        ConsultaFim = NovaJanela(SqlJanela(false, {}));
    }
    ConsultaAtual = ConsultaPrincipal.get();
    ModoSequencial = Valor;
}

void TColecaoVeltItem::DefineModoInterativo(quint8 Valor) {
    const TModoInterativo Anterior = ModoInterativo;
    const TModoInterativo Novo = ModoInterativoDe(Valor);
    if (Montada() && Anterior == TModoInterativo::Lote && Novo == TModoInterativo::Interativo) {
        EncerraLote();
        ControlaDuplicatas = 0;
    }
    TColecao::DefineModoInterativo(Valor);
    if (Novo == TModoInterativo::Interativo)
        return;
    if (Anterior == TModoInterativo::Interativo) {
        LoteInterrompido = false;
        GravadosLote = 0;
        GuardaConfirmado();
    }
    if (Montada() && Anterior == TModoInterativo::Interativo) {
        // What an import that never ended left in the work table would count as repeated.
        ExecutaUmComando(QStringLiteral("DELETE FROM IMPITENS"));
        SalvaAlteracoesRetendo();
        Contador = 0;
    }
    SalvaResumo();
    if (CargaInicial == 0)
        ControlaDuplicatas = 1;
}

void TColecaoVeltItem::DefineCargaInicial(quint8 Valor) {
    if (Valor == 1 || EmLote())
        ControlaDuplicatas = Valor == 0 ? 1 : 0;
    if (Montada() && CargaInicial == 1 && Valor == 0 && EmLote())
        ConcluiCargaInicial();
    TColecao::DefineCargaInicial(Valor);
}

// From now on the import reports repetitions: what it stored so far counts as brought by it.
void TColecaoVeltItem::ConcluiCargaInicial() {
    ExecutaUmComando(QStringLiteral("EXECUTE PROCEDURE INSERE_IMPITENS"));
    ExecutaUmComando(QStringLiteral("alter index IMPITENS_IDX1 active"));
    SalvaAlteracoesRetendo();
}

// The end of an import, however it ends: its items are in the declaration already, its work table
// goes, and the summary of the source is stored.
void TColecaoVeltItem::EncerraLote() {
    // A stopped batch was rolled back already; its work table goes with the next import.
    if (LoteInterrompido)
        return;
    ExecutaUmComando(QStringLiteral("DELETE FROM IMPITENS"));
    if (CargaInicial == 1) {
        ExecutaUmComando(QStringLiteral("alter index IMPITENS_IDX1 active"));
        TColecao::DefineCargaInicial(0);
    }
    ConfirmaComResumo(true);
}

bool TColecaoVeltItem::ExecutaUmComando(const QString& Sql) {
    TConsultaFb Comando(TransacaoDeclaracao, Sql);
    Comando.SetVerificaParametros(false);
    return ExecutaComando(&Comando);
}

bool TColecaoVeltItem::SalvaResumo() {
    // Without a summaries collection (no database layer in force) the summary stays in memory.
    TColecaoResumo* Resumos = Velt.GetColecaoResumos();
    return Resumos && Resumos->SalvaResumo(*Anexo.GetResumo());
}

// The items and the summary they give go in one commit: a stop between two commits would leave a
// stored summary behind its items and still marked current.
bool TColecaoVeltItem::ConfirmaComResumo(bool MesmoNaoCorrente) {
    const bool ErroAntes = ErroDaColecao();
    bool Confirmado = (MesmoNaoCorrente || Anexo.GetResumo()->OK) && SalvaResumo();
    if (!Confirmado && (ErroAntes || !ErroDaColecao()))
        Confirmado = SalvaAlteracoesRetendo();
    if (Confirmado && EmLote())
        GuardaConfirmado();
    if (Confirmado && GanchoTeste)
        GanchoTeste(TPontoTeste::AposConfirmar);
    return Confirmado;
}

bool TColecaoVeltItem::GravaLinha() {
    if (GanchoTeste) {
        try {
            GanchoTeste(TPontoTeste::AntesDeGravar);
        } catch (const std::exception& e) {
            return FalhaBanco(TextoExecutarProcedure(Procedimento->GetNome()), e);
        }
    }
    return ExecutaProcedure(Procedimento.get());
}

// The first failure of a batch stops it: a full disk would fail every row after it, each with its
// dialog. What was not committed goes, and the summaries are read back as stored.
TColecaoVeltItem::TResultado TColecaoVeltItem::InterrompeLote() {
    LoteInterrompido = true;
    DesfazAlteracoesRetendo();
    GravadosLote = ConfirmadosLote;
    Contador = 0;
    ResumoConfirmado->CopiaPara(*Anexo.GetResumo());
    TotalConfirmado->CopiaPara(*Velt.GetResumoTotal());
    return Falha;
}

// What a stopped batch goes back to: its committed items and the summaries that sum them.
void TColecaoVeltItem::GuardaConfirmado() {
    ConfirmadosLote = GravadosLote;
    if (!ResumoConfirmado) {
        ResumoConfirmado = std::make_unique<TResumo>(&Anexo);
        TotalConfirmado = std::make_unique<TResumo>(&Velt);
    }
    Anexo.GetResumo()->CopiaPara(*ResumoConfirmado);
    Velt.GetResumoTotal()->CopiaPara(*TotalConfirmado);
}

void TColecaoVeltItem::ConfirmaPendentes() {
    if (EmLote())
        ConfirmaComResumo();
    else
        SalvaAlteracoesRetendo();
}

void TColecaoVeltItem::DefineGanchoTeste(TGanchoTeste Gancho) {
    GanchoTeste = std::move(Gancho);
}

// ---- Reading ------------------------------------------------------------------------------------

void TColecaoVeltItem::ReabreConsulta(TConsultaFb* Consulta, int) {
    if (!Montada() || !Consulta)
        return;
    AtualizaFonte();
    ConfirmaPendentes();
    Consulta->Fecha();
    if (TParametroFb* p = Consulta->BuscaParametro(QStringLiteral("FONTE_DK")))
        p->SetVariante(ChaveFonte());
    if (!AbreConsulta(Consulta) || ModoSequencial != 0)
        return;
    if (auto* Janela = dynamic_cast<TConjuntoFb*>(Consulta)) {
        try {
            Janela->BuscaTodos();
        } catch (const std::exception& e) {
            FalhaBanco(TextoAbrirConsulta, e);
            Janela->Fecha();
        }
    }
}

int TColecaoVeltItem::ContaItens() {
    if (!Montada())
        return -1;
    AtualizaFonte();
    return ObtemTotal();
}

const TColecaoVeltItem::TColunasItem& TColecaoVeltItem::ColunasDe(TConsultaFb* DataSet) {
    for (const auto& [Consulta, Colunas] : FColunas)
        if (Consulta == DataSet)
            return *Colunas;
    auto Colunas = std::make_unique<TColunasItem>();
    Colunas->Chave = DataSet->PosicaoCampo(QStringLiteral("VELT_ITEM_DK"));
    Colunas->Fonte = DataSet->PosicaoCampo(QStringLiteral("E_FONTE_DK"));
    Colunas->Codigo = DataSet->PosicaoCampo(QStringLiteral("TRIB_TRIBU"));
    Colunas->TipoNi = DataSet->PosicaoCampo(QStringLiteral("E_IN_PF_PJ"));
    Colunas->Ni = DataSet->PosicaoCampo(QStringLiteral("E_NR_PF_PJ"));
    Colunas->Nome = DataSet->PosicaoCampo(QStringLiteral("NM_NM_EMPR"));
    Colunas->Processo = DataSet->PosicaoCampo(QStringLiteral("E_PROCESSO"));
    Colunas->Vara = DataSet->PosicaoCampo(QStringLiteral("E_VARA"));
    Colunas->Municipio = DataSet->PosicaoCampo(QStringLiteral("E_MUNICIPIO"));
    Colunas->TemSubjudice = DataSet->PosicaoCampo(QStringLiteral("TEM_SUBJUDICE"));
    FColunas.emplace_back(DataSet, std::move(Colunas));
    return *FColunas.back().second;
}

// Each code is looked up once per year and annex kind: items repeat a few codes many times.
void TColecaoVeltItem::CompletaCodigo(TCodigoRetencao& Codigo) {
    IFonteCodigos* Fonte = FonteCodigosDe(Anexo);
    if (!Fonte)
        return;
    TCodigosDoAno* DoAno = nullptr;
    for (TCodigosDoAno& c : FCodigos)
        if (c.Ano == Codigo.ANO && c.Anexo == Codigo.ANEXO)
            DoAno = &c;
    if (!DoAno)
        DoAno = &FCodigos.emplace_back(TCodigosDoAno{Codigo.ANO, Codigo.ANEXO, {}});
    const auto Achado = DoAno->Codigos.constFind(Codigo.COD_RETENCAO);
    if (Achado != DoAno->Codigos.cend()) {
        if (Achado.value())
            Codigo = *Achado.value();
        return;
    }
    TCodigoRetencao Busca = Codigo;
    if (Fonte->BuscaCodigo(Busca)) {
        Codigo = Busca;
        DoAno->Codigos.insert(Busca.COD_RETENCAO, Busca);
    } else {
        DoAno->Codigos.insert(Codigo.COD_RETENCAO, std::nullopt);
    }
}

TColecaoVeltItem::TRegrasValores TColecaoVeltItem::RegrasDe(const TVeltItem& Item) {
    const TCodigoRetencao& Codigo = Item.CodigoRetencao;
    const QString Ano = Item.GetVelt() ? Item.GetVelt()->GetAnoRetencao() : Codigo.ANO;
    const bool Empresa = Item.Beneficiario.GetTipoNi() == NiCnpj;
    TRegrasValores Regras;
    Regras.DecimoTerceiro = AdmiteDecimoTerceiro(Codigo.COD_RETENCAO, Ano);
    Regras.Deducoes = Codigo.DEDUCAO && !Empresa;
    Regras.Judiciais = NumeroAno(Ano) >= 2000 && Codigo.SUBJUDICE;
    Regras.JudiciaisPessoa = Regras.Judiciais && !Empresa;
    Regras.DeducoesJudiciais = Regras.JudiciaisPessoa && Codigo.DEDUCAO;
    return Regras;
}

namespace {

// The same text in the same buffer: nothing to copy.
bool MesmoTexto(const QString& a, const QString& b) {
    return a.constData() == b.constData() && a.size() == b.size() && a.isNull() == b.isNull();
}

// The record holds what Outro holds, text by text in the same buffers.
bool MesmoRegistro(const TCodigoRetencao& Um, const TCodigoRetencao& Outro) {
    return MesmoTexto(Um.COD_RETENCAO, Outro.COD_RETENCAO) && MesmoTexto(Um.ANO, Outro.ANO) &&
           MesmoTexto(Um.PF_PJ_AMBOS, Outro.PF_PJ_AMBOS) && MesmoTexto(Um.RESUMO, Outro.RESUMO) &&
           MesmoTexto(Um.REGIME, Outro.REGIME) && MesmoTexto(Um.COMPROVANTE, Outro.COMPROVANTE) &&
           MesmoTexto(Um.ANEXO, Outro.ANEXO) && MesmoTexto(Um.NAT_DECLARANTE, Outro.NAT_DECLARANTE) &&
           Um.DEDUCAO == Outro.DEDUCAO && Um.IN4 == Outro.IN4 && Um.SUBJUDICE == Outro.SUBJUDICE &&
           Um.TipoJustica == Outro.TipoJustica;
}

// The same text, by its buffer when both share it (the year and kind of annex of every row).
bool MesmoOuIgual(const QString& a, const QString& b) {
    return MesmoTexto(a, b) || a == b;
}

// A code's bytes (a code has four) as one number to compare; 0 when they are more than eight.
quint64 NumeroDosBytes(QByteArrayView Bytes) {
    quint64 n = 0;
    if (!Bytes.isEmpty() && Bytes.size() <= qsizetype(sizeof n))
        std::memcpy(&n, Bytes.data(), std::size_t(Bytes.size()));
    return n;
}

// Loaded silently: the caller tells the sums once.
void ZeraJudiciaisEmSilencio(TVeltItem& Item) {
    for (TValoresMensais* Linha : LinhasJudiciais(Item))
        for (TMonetario& Valor : *Linha)
            Valor.CarregaValor(0);
}

} // namespace

// The code record of a row: the record of one of the codes read last when it is the same code
// (the same bytes as the row that brought it, else compared as text; copied only when the item
// holds another record). Null without a code table.
TColecaoVeltItem::TCodigoLido* TColecaoVeltItem::LeCodigo(TCodigoRetencao& Codigo, const TLinhaFb& Linha,
                                                          int Coluna, const QString& AnexoCodigo) {
    const QString Ano = Velt.GetAnoRetencao();
    // The records kept are those of one year and kind of annex.
    if (FCodigosLidos.empty() || !MesmoOuIgual(FCodigosLidos.front()->Busca.ANO, Ano) ||
        !MesmoOuIgual(FCodigosLidos.front()->Busca.ANEXO, AnexoCodigo))
        FCodigosLidos.clear();
    const TLinhaFb::TBytesTexto Bytes = Linha.BytesTexto(Coluna);
    const quint64 Numero = NumeroDosBytes(Bytes.Bytes);
    const bool Curto = Bytes.Bytes.size() <= qsizetype(sizeof Numero);
    for (auto i = FCodigosLidos.begin(); i != FCodigosLidos.end(); ++i) {
        TCodigoLido& Lido = **i;
        const bool Mesmo = Bytes.Conjunto >= 0 && Lido.Conjunto == Bytes.Conjunto
                               ? Lido.Bytes.size() == Bytes.Bytes.size() &&
                                     (Curto ? Lido.Numero == Numero : Lido.Bytes == Bytes.Bytes)
                               : Linha.TextoIgual(Coluna, Lido.Busca.COD_RETENCAO);
        if (!Mesmo)
            continue;
        if (!MesmoRegistro(Codigo, Lido.Completo))
            Codigo = Lido.Completo;
        // The most recent first: a source repeats a few codes, often in runs.
        std::rotate(FCodigosLidos.begin(), i, i + 1);
        return FCodigosLidos.front().get();
    }
    Codigo.Limpa();
    Codigo.COD_RETENCAO = Linha.GetTexto(Coluna).trimmed();
    Codigo.ANO = Ano;
    Codigo.ANEXO = AnexoCodigo;
    TCodigoRetencao Busca = Codigo;
    CompletaCodigo(Codigo);
    // Without a code table nothing was looked up: the next row must try again.
    if (!FonteCodigosDe(Anexo)) {
        FCodigosLidos.clear();
        return nullptr;
    }
    if (FCodigosLidos.size() == QtdeCodigosLidos)
        FCodigosLidos.pop_back();
    auto Lido = std::make_unique<TCodigoLido>();
    Lido->Busca = std::move(Busca);
    Lido->Completo = Codigo;
    Lido->Bytes = Bytes.Bytes.toByteArray();
    Lido->Numero = Numero;
    Lido->Conjunto = Bytes.Conjunto;
    FCodigosLidos.insert(FCodigosLidos.begin(), std::move(Lido));
    return FCodigosLidos.front().get();
}

// The rules of an item of that code record, once per year and kind of beneficiary.
TColecaoVeltItem::TRegrasValores TColecaoVeltItem::RegrasDoItemLido(const TVeltItem& Item,
                                                                    TCodigoLido* Lido) {
    if (!Lido)
        return RegrasDe(Item);
    const QString Ano = Item.GetVelt() ? Item.GetVelt()->GetAnoRetencao() : Item.CodigoRetencao.ANO;
    TCodigoLido::TRegrasDoAno& r = Lido->Regras[Item.Beneficiario.GetTipoNi() == NiCnpj ? 1 : 0];
    if (!r.Regras || r.Ano != Ano) {
        r.Regras = RegrasDe(Item);
        r.Ano = Ano;
    }
    return *r.Regras;
}

// Every source of the declaration shares its beneficiaries, so the scan reads all of them: it pays
// when this source holds most of them (the only source with items, or half the beneficiaries by
// the summaries), not for a fund's annex of a few items beside a large declaration.
bool TColecaoVeltItem::VarreduraCompensa() {
    try {
        TConsultaFb Outras(TransacaoDeclaracao,
                           QStringLiteral("SELECT FIRST 1 1 FROM VELT_ITENS\n"
                                          "WHERE E_FONTE_DK < :FONTE_DK OR E_FONTE_DK > :FONTE_DK"));
        Outras.ParametroPorNome(QStringLiteral("FONTE_DK")).SetVariante(ChaveFonte());
        Outras.Abre();
        if (Outras.EstaVazia())
            return true;
    } catch (const std::exception&) {
        return false; // the join reads as before
    }
    const TResumo* DaFonte = Anexo.GetResumo();
    const TResumo* Total = Velt.GetResumoTotal();
    return DaFonte && Total && DaFonte->OK && Total->OK &&
           2 * DaFonte->TotBenef.GetValorComSinal() >= Total->TotBenef.GetValorComSinal();
}

void TColecaoVeltItem::PreparaNomes(bool Inteira) {
    AberturaDosNomes = 0;
    NomesFalharam = false;
    if (!Inteira) {
        FNomes.reset();
        ConsultaNomes.reset();
        ConsultaNome.reset();
        return;
    }
    FNomes = std::make_unique<TNomesBeneficiarios>();
    ConsultaNomes = std::make_unique<TConsultaFb>(TransacaoDeclaracao, SqlNomes);
    ConsultaNome = std::make_unique<TConsultaFb>(TransacaoDeclaracao, SqlNome);
}

bool TColecaoVeltItem::NomeDaLeituraInteira(TConsultaFb* DataSet, const TLinhaFb& Linha, QString& Nome) {
    if (!FNomes || ModoSequencial == 0 || DataSet != ConsultaPrincipal.get())
        return false;
    // Each walk reads the names as they stand when it starts.
    if (AberturaDosNomes != DataSet->Abertura()) {
        AberturaDosNomes = DataSet->Abertura();
        NomesFalharam = false;
        try {
            if (GanchoTeste)
                GanchoTeste(TPontoTeste::AntesDosNomes);
            FNomes->Carrega(*ConsultaNomes);
        } catch (const std::exception& e) {
            // Said once; the rows then look their beneficiaries up one by one.
            FNomes->Limpa();
            NomesFalharam = true;
            FalhaBanco(TextoAbrirConsulta, e);
        }
    }
    const TColunasItem& Colunas = ColunasDe(DataSet);
    const TLinhaFb::TBytesTexto Tipo = Linha.BytesTexto(Colunas.TipoNi);
    const TLinhaFb::TBytesTexto Ni = Linha.BytesTexto(Colunas.Ni);
    Nome = QString();
    // A row without its beneficiary's key joins to none.
    if (Tipo.Conjunto < 0 || Ni.Conjunto < 0)
        return true;
    if (!NomesFalharam) {
        Nome = FNomes->Nome(Tipo.Bytes, Ni.Bytes);
        return true;
    }
    try {
        if (LeNomeGuardado(Linha.GetTexto(Colunas.TipoNi), Linha.GetTexto(Colunas.Ni)))
            Nome = ConsultaNome->Linha().GetTexto(3);
        ConsultaNome->Fecha();
    } catch (const std::exception&) {
        ConsultaNome->Fecha();
    }
    return true;
}

bool TColecaoVeltItem::LeNomeGuardado(const QString& TipoNi, const QString& Ni) {
    ConsultaNome->Fecha();
    ConsultaNome->ParametroPorNome(QStringLiteral("TIPO")).SetTexto(TipoNi);
    ConsultaNome->ParametroPorNome(QStringLiteral("NI")).SetTexto(Ni);
    ConsultaNome->Abre();
    return !ConsultaNome->EstaVazia();
}

void TColecaoVeltItem::AtualizaNomeGravado(const QString& TipoNi, const QString& Ni) {
    if (!FNomes || AberturaDosNomes == 0 || NomesFalharam)
        return;
    try {
        // The key as the beneficiary's row holds it, as the item rows hold it too.
        if (LeNomeGuardado(TipoNi, Ni)) {
            const TLinhaFb Linha = ConsultaNome->Linha();
            const TLinhaFb::TBytesTexto Nome = Linha.BytesTexto(3);
            FNomes->Define(Linha.BytesTexto(1).Bytes, Linha.BytesTexto(2).Bytes, Nome.Bytes, Nome.Conjunto);
        }
        ConsultaNome->Fecha();
    } catch (const std::exception& e) {
        ConsultaNome->Fecha();
        // The names held may be out of date: the rest of the walk looks them up one by one.
        NomesFalharam = true;
        FNomes->Limpa();
        FalhaBanco(TextoAbrirConsulta, e);
    }
}

void TColecaoVeltItem::LeItem(TVeltItem& Item, TConsultaFb* DataSet, const QString& AnexoCodigo) {
    const TColunasItem& Colunas = ColunasDe(DataSet);
    const TLinhaFb Linha = DataSet->Linha();
    const qint64 Chave = Linha.GetInteiro(Colunas.Chave);
    Item.SetItemDK(Linha.GetTexto(Colunas.Chave));

    TCodigoLido* Lido = LeCodigo(Item.CodigoRetencao, Linha, Colunas.Codigo, AnexoCodigo);

    Item.Processo.SetTexto(Linha.GetTexto(Colunas.Processo));
    Item.Vara.SetTexto(Linha.GetTexto(Colunas.Vara));
    Item.Municipio.SetTexto(Linha.GetTexto(Colunas.Municipio));

    // What the program stored is loaded as it stands; the rules judge it when asked.
    const bool Pessoa = Linha.TextoIgual(Colunas.TipoNi, u"1");
    const QString Base = Linha.GetTexto(Colunas.Ni).left(Pessoa ? 9 : 12).trimmed();
    if (Base.contains(u'-') || Base.contains(u'.') || Base.contains(u'/')) {
        Item.Beneficiario.CarregaNiSemDV(Base);
        FNiDaLinha.clear();
    } else {
        Item.Beneficiario.CarregaNiGravado(Base);
        FNiDaLinha = Base.isNull() ? QStringLiteral("") : Base;
    }
    QString Nome;
    if (!NomeDaLeituraInteira(DataSet, Linha, Nome))
        Nome = Linha.GetTexto(Colunas.Nome);
    Item.Beneficiario.Nome.CarregaNomeGravado(Nome);

    // The values are stored silently and each of the item's sums is told once: only the sums
    // follow the values (the controls of a page take the whole item when it is shown).
    const TRegrasValores Regras = RegrasDoItemLido(Item, Lido);
    LeLinhas(Linha, PrimeiraColunaValor, LinhasItem(Item), PermitidasItem(Regras), Regras, true, FDescarte);
    const bool TemLinhaJudicial = Linha.GetInteiro(Colunas.TemSubjudice) == 1;
    if (FDescarte && TemLinhaJudicial && !Regras.Judiciais)
        *FDescarte = true;
    const bool TemJudiciais = Regras.Judiciais && TemLinhaJudicial;
    bool Acompanha = false;
    TConsultaFb* Judicial = JudicialDaSequencia(DataSet, int(Chave), Acompanha);
    if (!Acompanha) {
        if (TemJudiciais && !EhJanela(DataSet)) {
            // An item looked up on its own reads its judicial row alone, its values telling as they
            // change.
            Item.AvisaTotais();
            CarregaJudiciais(Item);
            return;
        }
        ZeraJudiciaisEmSilencio(Item);
        if (TemJudiciais)
            CarregaJudiciaisDaJanela(Item, DataSet, int(Chave));
        Item.AvisaTotais();
        return;
    }
    ZeraJudiciaisEmSilencio(Item);
    if (Judicial) {
        try {
            if (TemJudiciais)
                LeLinhas(Judicial->Linha(), PrimeiraColunaJudicial, LinhasJudiciais(Item),
                         PermitidasJudiciais(Regras), Regras, true, FDescarte);
        } catch (const std::exception& e) {
            FalhaBanco(TextoAbrirConsulta, e);
        }
        AvancaJudicialDaSequencia();
    }
    Item.AvisaTotais();
}

TConsultaFb* TColecaoVeltItem::JudicialDaSequencia(TConsultaFb* DataSet, int Chave, bool& Acompanha) {
    Acompanha = false;
    if (ModoSequencial == 0 || DataSet != ConsultaPrincipal.get() || !ConsultaJudiciaisSequencia)
        return nullptr;
    TConsultaFb& Judiciais = *ConsultaJudiciaisSequencia;
    const int Linha = DataSet->QtdeRegistros();
    if (Linha == 1) {
        // The sequential query (re)started: so does the judicial walk.
        LinhasAcompanhadas = -1;
        Judiciais.Fecha();
        Judiciais.ParametroPorNome(QStringLiteral("FONTE_DK")).SetVariante(ChaveFonte());
        if (!AbreConsulta(&Judiciais))
            return nullptr;
        LinhasAcompanhadas = 0;
        JudicialPendente = !Judiciais.EstaVazia();
    }
    // The same row read again, or rows the walk did not see: the caller looks the row up itself.
    if (LinhasAcompanhadas < 0 || Linha != LinhasAcompanhadas + 1)
        return nullptr;
    LinhasAcompanhadas = Linha;
    Acompanha = true;
    try {
        if (JudicialPendente && Judiciais.Campo(1).GetInteiro() == Chave)
            return &Judiciais;
    } catch (const std::exception& e) {
        FalhaBanco(TextoAbrirConsulta, e);
        LinhasAcompanhadas = -1;
        Acompanha = false;
    }
    return nullptr;
}

void TColecaoVeltItem::AvancaJudicialDaSequencia() {
    try {
        ConsultaJudiciaisSequencia->Proximo();
        JudicialPendente = !ConsultaJudiciaisSequencia->Fim();
    } catch (const std::exception& e) {
        FalhaBanco(TextoAbrirConsulta, e);
        LinhasAcompanhadas = -1;
    }
}

void TColecaoVeltItem::LeRegistro(TObjetoColecao Objeto, TConsultaFb* DataSet) {
    TVeltItem* Item = Objeto.Como<TVeltItem>();
    if (!Item || !DataSet)
        return;
    if (EstaVazia()) {
        Item->Limpa();
        ItemAnterior.Limpa();
        Item->Beneficiario.LimpaTudo();
        return;
    }
    ChaveAtual = int(DataSet->Linha().GetInteiro(ColunasDe(DataSet).Chave));
    LeItem(*Item, DataSet, AnexoDosCodigos());
    Item->SetModificado(false);
    Item->Beneficiario.SetModificado(false);
    GuardaIdentidadeLida(*Item);
}

std::shared_ptr<const TColecaoVeltItem::TNiLido>
TColecaoVeltItem::TNiLido::Completo(QString Formatado, QString SemDV, quint8 Tipo) {
    auto Ni = std::make_shared<TNiLido>();
    Ni->FFormatado = std::move(Formatado);
    Ni->FSemDV = std::move(SemDV);
    Ni->FTipo = Tipo;
    return Ni;
}

std::shared_ptr<const TColecaoVeltItem::TNiLido>
TColecaoVeltItem::TNiLido::Gravado(QString Base, quint8 Ligacao, bool SomenteMatriz) {
    auto Ni = std::make_shared<TNiLido>();
    Ni->FGravado = true;
    Ni->FBase = std::move(Base);
    Ni->FLigacao = Ligacao;
    Ni->FSomenteMatriz = SomenteMatriz;
    Ni->FPendente = true;
    return Ni;
}

void TColecaoVeltItem::TNiLido::CompletaGravado() const {
    // The beneficiary's own steps on the same stored base, bound the same way.
    TNiContribuinte Ni(FLigacao, FSomenteMatriz);
    Ni.CarregaNiGravado(FBase);
    FFormatado = Ni.GetNiFormatado();
    FSemDV = Ni.GetNiSemDV();
    FTipo = Ni.GetTipoNi();
    FPendente = false;
}

// ItemAnterior becomes the identity of the item just read, field by field in place. Its
// beneficiary's identifier, loaded as stored, is shared by a run of rows of the same beneficiary
// and completed only when some identity is asked for it.
void TColecaoVeltItem::GuardaIdentidadeLida(const TVeltItem& Item) {
    if (FNiDaLinha.isNull()) {
        FNiLido.reset();
        ItemAnterior = IdentidadeDe(Item);
        return;
    }
    const TBeneficiarioVelt& Beneficiario = Item.Beneficiario;
    const quint8 Ligacao = Beneficiario.GetTipoLigado();
    if (!FNiLido || !FNiLido->MesmoGravado(FNiDaLinha, Ligacao, Beneficiario.SomenteMatriz))
        FNiLido = TNiLido::Gravado(FNiDaLinha, Ligacao, Beneficiario.SomenteMatriz);
    TIdentidade& Identidade = ItemAnterior;
    Identidade.ItemDK = Item.GetItemDK();
    Identidade.Codigo = Item.CodigoRetencao.COD_RETENCAO;
    Identidade.Ni = FNiLido;
    Identidade.Nome = Beneficiario.Nome.GetTexto();
    Identidade.Processo = Item.Processo.GetTexto();
    Identidade.Vara = Item.Vara.GetTexto();
    Identidade.Municipio = Item.Municipio.GetTexto();
}

void TColecaoVeltItem::LeItemBeneficiario(TVeltItem& Item, TConsultaFb* Consulta) {
    if (!Consulta)
        return;
    const QString Indicador = Consulta->Campo(ColunasDe(Consulta).Fonte).GetInteiro() <= 1
                                  ? QStringLiteral("0")
                                  : QStringLiteral("1");
    Item.IndicadorAnexo = Indicador;
    LeItem(Item, Consulta, Indicador);
}

void TColecaoVeltItem::LimpaJudiciais(TVeltItem& Item) {
    for (TValoresMensais* Linha : LinhasJudiciais(Item))
        for (TMonetario& Valor : *Linha)
            if (Valor.ValorComSinalSimples() != 0)
                Valor.SetValor(0);
}

void TColecaoVeltItem::CarregaJudiciais(TVeltItem& Item) {
    LimpaJudiciais(Item);
    if (!Montada())
        return;
    ConsultaJudiciais->Fecha();
    ConsultaJudiciais->ParametroPorNome(QStringLiteral("E_VELT_ITEM_DK"))
        .SetVariante(Inteiro(Item.GetItemDK()));
    if (!AbreConsulta(ConsultaJudiciais.get()))
        return;
    try {
        if (!ConsultaJudiciais->EstaVazia()) {
            const TRegrasValores Regras = RegrasDe(Item);
            LeLinhas(ConsultaJudiciais->Linha(), PrimeiraColunaJudicial, LinhasJudiciais(Item),
                     PermitidasJudiciais(Regras), Regras, false, FDescarte);
        }
    } catch (const std::exception& e) {
        FalhaBanco(TextoAbrirConsulta, e);
    }
    ConsultaJudiciais->Fecha();
}

bool TColecaoVeltItem::EhJanela(const TConsultaFb* Consulta) const {
    return Consulta && (Consulta == ConsultaInicio.get() || Consulta == ConsultaAnterior.get() ||
                        Consulta == ConsultaProxima.get() || Consulta == ConsultaFim.get() ||
                        (ModoSequencial == 0 && Consulta == ConsultaPrincipal.get()));
}

void TColecaoVeltItem::CarregaJudiciaisDaJanela(TVeltItem& Item, TConsultaFb* DaJanela, int Chave) {
    if (!Montada())
        return;
    auto& Janela = static_cast<TConjuntoFb&>(*DaJanela);
    TJudiciaisDaJanela& J = FJudiciaisDaJanela;
    TConjuntoFb& Adiante = *ConsultaJudiciaisAdiante;
    try {
        if ((!J.Falhou && !Adiante.EstaAberta()) || J.Janela != &Janela || J.Abertura != Janela.Abertura() ||
            Chave < J.Desde || Chave > J.Ate) {
            // The window is in the order of the keys: its first and last rows bound them all.
            J = {};
            Adiante.Fecha();
            const int Coluna = ColunasDe(DaJanela).Chave;
            J.Desde = std::min(int(Janela.LinhaNumero(1).GetInteiro(Coluna)), Chave);
            J.Ate = std::max(int(Janela.LinhaNumero(Janela.QtdeRegistros()).GetInteiro(Coluna)), Chave);
            J.Janela = &Janela;
            J.Abertura = Janela.Abertura();
            // A window whose rows could not be read is said once: its other items read none.
            J.Falhou = true;
            Adiante.ParametroPorNome(QStringLiteral("DESDE")).SetInteiro(J.Desde);
            Adiante.ParametroPorNome(QStringLiteral("ATE")).SetInteiro(J.Ate);
            if (!AbreConsulta(&Adiante))
                return;
            Adiante.BuscaTodos();
            J.Chaves.reserve(std::size_t(Adiante.QtdeRegistros()));
            for (int Numero = 1; Numero <= Adiante.QtdeRegistros(); ++Numero)
                J.Chaves.push_back(int(Adiante.LinhaNumero(Numero).GetInteiro(1)));
            J.Falhou = false;
        }
        if (J.Falhou)
            return;
        const auto Achou = std::lower_bound(J.Chaves.begin(), J.Chaves.end(), Chave);
        if (Achou == J.Chaves.end() || *Achou != Chave)
            return;
        const TRegrasValores Regras = RegrasDe(Item);
        LeLinhas(Adiante.LinhaNumero(int(Achou - J.Chaves.begin()) + 1), PrimeiraColunaJudicial,
                 LinhasJudiciais(Item), PermitidasJudiciais(Regras), Regras, true, FDescarte);
    } catch (const std::exception& e) {
        J.Chaves.clear();
        J.Falhou = true;
        Adiante.Fecha();
        FalhaBanco(TextoAbrirConsulta, e);
    }
}

// ---- Navigation ---------------------------------------------------------------------------------

bool TColecaoVeltItem::AbreJanelaSeFechada(TConjuntoFb* Janela) {
    if (Janela && !Janela->EstaAberta())
        ReabreConsulta(Janela, 1);
    return TemLinhas(Janela);
}

bool TColecaoVeltItem::AbreJanelaVizinha(TConjuntoFb* Janela) {
    if (!Janela)
        return false;
    Janela->ParametroPorNome(QStringLiteral("NumReg"))
        .SetVariante(ChaveAtual < 0 ? QVariant() : QVariant(ChaveAtual));
    ReabreConsulta(Janela, 1);
    return TemLinhas(Janela);
}

void TColecaoVeltItem::Primeiro() {
    if (!Montada())
        return;
    if (ModoSequencial != 0) {
        ConsultaAtual = ConsultaPrincipal.get();
        ReabreConsulta(ConsultaPrincipal.get(), 1);
        return;
    }
    if (AbreJanelaSeFechada(ConsultaInicio.get())) {
        ConsultaInicio->Primeiro();
        ConsultaAtual = ConsultaInicio.get();
    }
}

void TColecaoVeltItem::Anterior() {
    if (!Montada() || ModoSequencial != 0)
        return;
    if (ChaveAtual == -1)
        Ultimo();
    else
        MoveNaJanela(false);
}

// One row back or forth in the current window; past its edge, the neighbouring window at the
// current key (nothing before the first window nor after the last).
void TColecaoVeltItem::MoveNaJanela(bool Avanca) {
    TConjuntoFb* Extremo = Avanca ? ConsultaFim.get() : ConsultaInicio.get();
    TConjuntoFb* Vizinha = Avanca ? ConsultaProxima.get() : ConsultaAnterior.get();
    auto* Atual = dynamic_cast<TConjuntoFb*>(ConsultaAtual);
    if (Atual && Atual->EstaAberta()) {
        if (Avanca)
            Atual->Proximo();
        else
            Atual->Anterior();
        if (!(Avanca ? Atual->Fim() : Atual->Inicio()) || Atual == Extremo)
            return;
    }
    if (AbreJanelaVizinha(Vizinha)) {
        if (Avanca)
            Vizinha->Primeiro();
        else
            Vizinha->Ultimo();
        ConsultaAtual = Vizinha;
    } else if (!TemLinhas(ConsultaAtual)) {
        // The window that held the edge item was the one reopened: back at that item, at the edge.
        ReposicionaJanela();
        if (Avanca && TemLinhas(ConsultaAtual))
            ConsultaAtual->Proximo();
    }
}

void TColecaoVeltItem::Proximo() {
    if (!Montada())
        return;
    if (ModoSequencial != 0) {
        if (!ConsultaPrincipal->EstaAberta())
            return;
        // A long read shares one transaction with at most one batch of rows.
        if (Contador < TamanhoLote + 1) {
            ++Contador;
        } else {
            SalvaAlteracoesRetendo();
            Contador = 0;
        }
        try {
            ConsultaPrincipal->Proximo();
        } catch (const std::exception& e) {
            FalhaBanco(TextoAbrirConsulta, e);
            ConsultaPrincipal->Fecha();
        }
        return;
    }
    MoveNaJanela(true);
}

void TColecaoVeltItem::Ultimo() {
    if (!Montada())
        return;
    if (ModoSequencial != 0) {
        if (!ConsultaPrincipal->EstaAberta())
            return;
        try {
            ConsultaPrincipal->Ultimo();
        } catch (const std::exception& e) {
            FalhaBanco(TextoAbrirConsulta, e);
            ConsultaPrincipal->Fecha();
        }
        return;
    }
    if (AbreJanelaSeFechada(ConsultaFim.get())) {
        ConsultaFim->Ultimo();
        ConsultaAtual = ConsultaFim.get();
    }
}

void TColecaoVeltItem::ReposicionaJanela() {
    if (!Montada() || ModoSequencial != 0 || TemLinhas(ConsultaAtual))
        return;
    auto* Janela = static_cast<TConjuntoFb*>(ConsultaPrincipal.get());
    Janela->ParametroPorNome(QStringLiteral("NumReg"))
        .SetVariante(ChaveAtual < 0 ? QVariant() : QVariant(ChaveAtual));
    ReabreConsulta(Janela, 1);
    if (TemLinhas(Janela)) {
        Janela->Primeiro();
        ConsultaAtual = Janela;
    }
}

bool TColecaoVeltItem::Carrega(TObjetoColecao Objeto, TMovimento Movimento) {
    if (!Montada()) {
        FlagInicio = 1;
        FlagFim = 1;
        return false;
    }
    AtualizaFonte();
    const bool Sequencial = ModoSequencial != 0;
    if (Sequencial && Movimento == TMovimento::Anterior)
        return false;
    TConsultaFb* Consulta = nullptr;
    switch (Movimento) {
    case TMovimento::Primeiro:
        Primeiro();
        Consulta = Sequencial ? ConsultaPrincipal.get() : ConsultaInicio.get();
        break;
    case TMovimento::Ultimo:
        Ultimo();
        Consulta = Sequencial ? ConsultaPrincipal.get() : ConsultaFim.get();
        break;
    case TMovimento::Anterior:
        Anterior();
        Consulta = ConsultaAtual;
        break;
    case TMovimento::Proximo:
        Proximo();
        Consulta = ConsultaAtual;
        break;
    case TMovimento::Nenhum:
        ReposicionaJanela();
        Consulta = ConsultaAtual;
        break;
    }
    // A query that could not be read (its failure was shown) ends the walk, as an empty result does:
    // the source's items may well exist, but none of them can be had.
    if (Movimento != TMovimento::Nenhum && (!Consulta || !Consulta->EstaAberta())) {
        FlagInicio = 1;
        FlagFim = 1;
        return false;
    }
    // A move that found no further row leaves the item as it was read.
    const bool Leu = TemLinhas(Consulta) && !(Movimento == TMovimento::Proximo && Consulta->Fim()) &&
                     !(Movimento == TMovimento::Anterior && Consulta->Inicio());
    // A row read tells the source is not empty: the read asks for no count.
    if (Leu) {
        LinhaLida = true;
        LeRegistro(Objeto, Consulta);
    }
    // Without a move (the window put back in place) the flags stay as they were.
    if (Movimento != TMovimento::Nenhum)
        DefineFlags(Movimento, !TemLinhas(Consulta) || Consulta->Inicio(),
                    !TemLinhas(Consulta) || Consulta->Fim());
    return Leu;
}

bool TColecaoVeltItem::CarregaPrimeiro(TObjetoColecao Objeto) {
    return Carrega(Objeto, TMovimento::Primeiro);
}

bool TColecaoVeltItem::CarregaAnterior(TObjetoColecao Objeto) {
    return Carrega(Objeto, TMovimento::Anterior);
}

bool TColecaoVeltItem::CarregaProximo(TObjetoColecao Objeto) {
    return Carrega(Objeto, TMovimento::Proximo);
}

bool TColecaoVeltItem::CarregaUltimo(TObjetoColecao Objeto) {
    return Carrega(Objeto, TMovimento::Ultimo);
}

bool TColecaoVeltItem::CarregaAtual(TObjetoColecao Objeto) {
    return Carrega(Objeto, TMovimento::Nenhum);
}

void TColecaoVeltItem::AcrescentaLinha() {
    auto* Janela = dynamic_cast<TConjuntoFb*>(ConsultaAtual);
    if (!Janela || !Janela->EstaAberta())
        return;
    Janela->AcrescentaLinha();
    FlagInicio = 0;
    FlagFim = 0;
}

// ---- Locating -----------------------------------------------------------------------------------

TConsultaFb* TColecaoVeltItem::ConsultaDeLocalizacao() const {
    // On the beneficiaries page the main query is the lookup that also opens a window at the item.
    return ModoSequencial == 0 && !EmLote() && ConsultaInicio ? ConsultaPrincipal.get()
                                                              : ConsultaLocalizacao.get();
}

TColecaoVeltItem::TLocalizacao TColecaoVeltItem::Localiza(const TVeltItem& Item, bool PelaChave,
                                                          TConsultaFb* Consulta) {
    Consulta->Fecha();
    const auto Define = [Consulta](const char* Nome, const QVariant& Valor) {
        Consulta->ParametroPorNome(QString::fromLatin1(Nome)).SetVariante(Valor);
    };
    Define("NumReg", PelaChave ? Inteiro(Item.GetItemDK()) : QVariant());
    Define("FONTE_DK", ChaveFonte());
    Define("TRIB_TRIBU_IN", Item.CodigoRetencao.COD_RETENCAO);
    Define("E_IN_PF_PJ_IN", TipoPfPj(Item.Beneficiario));
    Define("E_NR_PF_PJ_IN", Item.Beneficiario.GetNiSemDV());
    Define("E_PROCESSO_IN", Item.Processo.GetTexto());
    Define("E_VARA_IN", Item.Vara.GetTexto());
    Define("E_MUNICIPIO_IN", Item.Municipio.GetTexto());
    if (!AbreConsulta(Consulta))
        return TLocalizacao::Erro;
    if (Consulta->EstaVazia())
        return TLocalizacao::NaoAchou;
    return Consulta->Campo(ColunasDe(Consulta).Chave).GetInteiro() > 0 ? TLocalizacao::Achou
                                                                       : TLocalizacao::NaoAchou;
}

TColecaoVeltItem::TLocalizacao TColecaoVeltItem::LocalizaComNome(TVeltItem& Item, TConsultaFb*& Consulta) {
    Consulta = ConsultaDeLocalizacao();
    const TLocalizacao Resultado = Localiza(Item, true, Consulta);
    if (Resultado != TLocalizacao::NaoAchou || EmLote() || Consulta->EstaVazia() ||
        !Item.Beneficiario.Nome.GetTexto().isEmpty())
        return Resultado;
    // A beneficiary stored under another code lends its name (and the process data) to a new item.
    const TColunasItem& Colunas = ColunasDe(Consulta);
    Item.Beneficiario.Nome.CarregaNome(Consulta->Campo(Colunas.Nome).GetTexto());
    const QString Processo = Consulta->Campo(Colunas.Processo).GetTexto();
    const QString Vara = Consulta->Campo(Colunas.Vara).GetTexto();
    const QString Municipio = Consulta->Campo(Colunas.Municipio).GetTexto();
    if (!Processo.isEmpty() || !Vara.isEmpty() || !Municipio.isEmpty()) {
        Item.Processo.SetTexto(Processo);
        Item.Vara.SetTexto(Vara);
        Item.Municipio.SetTexto(Municipio);
    }
    return Resultado;
}

bool TColecaoVeltItem::LocalizaItem(TVeltItem& Item) {
    if (!Montada())
        return false;
    AtualizaFonte();
    TConsultaFb* Consulta = nullptr;
    try {
        return LocalizaComNome(Item, Consulta) == TLocalizacao::Achou;
    } catch (const std::exception& e) {
        return FalhaBanco(TextoAbrirConsulta, e);
    }
}

bool TColecaoVeltItem::CarregaItem(TVeltItem& Item) {
    if (!Montada())
        return false;
    AtualizaFonte();
    TConsultaFb* Consulta = nullptr;
    try {
        if (LocalizaComNome(Item, Consulta) != TLocalizacao::Achou)
            return false;
    } catch (const std::exception& e) {
        return FalhaBanco(TextoAbrirConsulta, e);
    }
    LeRegistro(Item, Consulta);
    if (!EmLote() && Consulta == ConsultaPrincipal.get()) {
        FlagInicio = FlagFim = EstaVazia() ? 1 : 0;
        ConsultaAtual = ConsultaPrincipal.get();
    }
    return true;
}

TColecaoVeltItem::TIdentidade TColecaoVeltItem::IdentidadeDe(const TVeltItem& Item) {
    TIdentidade Identidade;
    Identidade.ItemDK = Item.GetItemDK();
    Identidade.Codigo = Item.CodigoRetencao.COD_RETENCAO;
    Identidade.Ni = TNiLido::Completo(Item.Beneficiario.GetNiFormatado(), Item.Beneficiario.GetNiSemDV(),
                                      Item.Beneficiario.GetTipoNi());
    Identidade.Nome = Item.Beneficiario.Nome.GetTexto();
    Identidade.Processo = Item.Processo.GetTexto();
    Identidade.Vara = Item.Vara.GetTexto();
    Identidade.Municipio = Item.Municipio.GetTexto();
    return Identidade;
}

bool TColecaoVeltItem::MesmoItem(const TVeltItem& Item, const TIdentidade& Outro) {
    return Item.GetItemDK() == Outro.ItemDK && Item.CodigoRetencao.COD_RETENCAO == Outro.Codigo &&
           Item.Beneficiario.GetNiFormatado() == Outro.NiFormatado();
}

// ---- Saving -------------------------------------------------------------------------------------

TColecaoVeltItem::TParametrosItem& TColecaoVeltItem::ParametrosItem() {
    return ParametrosAtuais(FParametrosItem, *Procedimento);
}

TColecaoVeltItem::TParametrosJudicial& TColecaoVeltItem::ParametrosJudicial() {
    return ParametrosAtuais(FParametrosJudicial, *ProcedimentoJudicial);
}

TColecaoVeltItem::TResultado TColecaoVeltItem::SalvaItem(TVeltItem& Item) {
    if (Velt.GetVeltDK().isEmpty() || !Anexo.TemFonteDK() || Item.CodigoRetencao.COD_RETENCAO.isEmpty() ||
        Item.Beneficiario.GetNiFormatado().isEmpty())
        return Inalterado;
    if (!Montada())
        return Falha;
    // The judicial rows read ahead may be the ones this save replaces.
    FJudiciaisDaJanela = {};
    const bool Lote = EmLote();
    if (Lote && LoteInterrompido)
        return Falha;
    if (!CabemNasColunas({{"Nome do beneficiário", Item.Beneficiario.Nome.GetTexto(), 85},
                          {"Processo", Item.Processo.GetTexto(), 17},
                          {"Vara", Item.Vara.GetTexto(), 3},
                          {"Município", Item.Municipio.GetTexto(), 20}}))
        return Falha;
    AtualizaFonte();
    TModoGravacao Modo = TModoGravacao::Inclusao;
    bool NovoNaTela = false;
    TParametrosItem* P = nullptr;
    try {
        P = &ParametrosItem();
        if (Lote) {
            LimpaGravado();
            P->Chave->SetNulo();
            P->TipoAnterior->SetNulo();
            P->NiAnterior->SetNulo();
        } else {
            TConsultaFb* Consulta = nullptr;
            const TLocalizacao Achado = LocalizaComNome(Item, Consulta);
            if (Achado == TLocalizacao::Erro)
                return Falha;
            if (Achado == TLocalizacao::Achou) {
                GuardaGravado(Consulta);
                const QString ChaveGravada = ItemGravado->GetItemDK();
                if (!MesmoItem(Item, ItemAnterior)) {
                    // The page's own item stays where it is: the other item is looked up apart.
                    const TLocalizacao Outro = Localiza(Item, false, ConsultaLocalizacao.get());
                    if (Outro == TLocalizacao::Erro)
                        return Falha;
                    if (Outro == TLocalizacao::Achou &&
                        ConsultaLocalizacao->Campo(ColunasDe(ConsultaLocalizacao.get()).Chave).GetTexto() !=
                            ChaveGravada)
                        throw EColecaoError(92, QStringList{ItemAnterior.NiFormatado(), ItemAnterior.Codigo,
                                                            Item.Beneficiario.GetNiFormatado(),
                                                            Item.CodigoRetencao.COD_RETENCAO}
                                                    .join(u';'));
                }
                P->Chave->SetVariante(Inteiro(ChaveGravada));
                if (ItemAnterior.NiFormatado() != Item.Beneficiario.GetNiFormatado() &&
                    !ItemAnterior.NiSemDV().isEmpty()) {
                    P->TipoAnterior->SetTexto(ItemAnterior.TipoNi() == NiCpf ? QStringLiteral("1")
                                                                             : QStringLiteral("2"));
                    P->NiAnterior->SetTexto(ItemAnterior.NiSemDV());
                } else {
                    P->TipoAnterior->SetNulo();
                    P->NiAnterior->SetNulo();
                }
                Modo = TModoGravacao::Alteracao;
            } else {
                // The screen's item lost its row (deleted elsewhere): it is stored as a new item,
                // never onto another one that has its code and beneficiary.
                if (!Inteiro(Item.GetItemDK()).isNull()) {
                    const TLocalizacao Outro = Localiza(Item, false, ConsultaLocalizacao.get());
                    if (Outro == TLocalizacao::Erro)
                        return Falha;
                    if (Outro == TLocalizacao::Achou) {
                        const bool Lido = ItemAnterior.ItemDK == Item.GetItemDK();
                        throw EColecaoError(
                            92,
                            QStringList{Lido ? ItemAnterior.NiFormatado()
                                             : Item.Beneficiario.GetNiFormatado(),
                                        Lido ? ItemAnterior.Codigo : Item.CodigoRetencao.COD_RETENCAO,
                                        Item.Beneficiario.GetNiFormatado(), Item.CodigoRetencao.COD_RETENCAO}
                                .join(u';'));
                    }
                }
                LimpaGravado();
                P->Chave->SetNulo();
                P->TipoAnterior->SetNulo();
                P->NiAnterior->SetNulo();
                NovoNaTela = true;
            }
        }

        P->Acao->SetInteiro(qint64(Item.Acao));
        P->Controla->SetInteiro(ControlaDuplicatas);
        if (FChaveFonte.isNull())
            P->Fonte->SetNulo();
        else
            P->Fonte->SetInteiro(FChaveFonte.toInt());
        P->Codigo->SetTexto(Item.CodigoRetencao.COD_RETENCAO);
        P->TipoNi->SetTexto(TipoPfPj(Item.Beneficiario));
        P->Ni->SetTexto(Item.Beneficiario.GetNiSemDV());
        P->Nome->SetTexto(Item.Beneficiario.Nome.GetTexto());
        P->Processo->SetTexto(Item.Processo.GetTexto());
        P->Vara->SetTexto(Item.Vara.GetTexto());
        P->Municipio->SetTexto(Item.Municipio.GetTexto());
        const TRegrasValores Regras = RegrasDe(Item);
        GravaLinhas(P->Valores.data(), LinhasItem(Item), PermitidasItem(Regras), Regras);
    } catch (const EBancoFb& e) {
        FalhaBanco(TextoExecutarProcedure(Procedimento->GetNome()), e);
        return Falha;
    }

    if (!Lote || !TransacaoDeclaracao->EmTransacao())
        IniciaTransacao();
    if (!GravaLinha())
        return Lote ? InterrompeLote() : Falha;
    if (Lote)
        ++GravadosLote;
    if (FNomes)
        AtualizaNomeGravado(P->TipoNi->GetTexto(), P->Ni->GetTexto());
    // A refused row leaves the buffers as they were.
    if (NovoNaTela)
        ItemAnterior = IdentidadeDe(Item);

    ++Contador;
    const auto Resultado = TResultado(P->Resultado->GetInteiro());
    const QString ChaveSalva =
        P->ChaveSaida->EhNulo() ? QString() : QString::number(P->ChaveSaida->GetInteiro());
    // The procedure replaced or summed into a stored row other than the one the item was found
    // at (in a batch none is looked up): what that row held is not known here, and the windows
    // may hold it as it was.
    const bool OutraLinha = (Resultado == Substituido || Resultado == Somado) &&
                            (ItemGravadoLimpo || ItemGravado->GetItemDK() != ChaveSalva);
    bool Releitura = false;
    if (ModoSequencial == 0) {
        FechaJanelasDeFora();
        if (OutraLinha) {
            DescartaJanelas();
            Releitura = !Lote;
        } else if (!Lote && TemLinhas(ConsultaAtual)) {
            Releitura = !AtualizaJanelaAposSalvar(Item, Modo, ChaveSalva);
        }
    }

    if (Resultado == Incluido && Total != -1)
        ++Total;
    if (!ChaveSalva.isEmpty()) {
        // A new row (also for an item whose row was gone) gives the item its key.
        if (Item.GetItemDK() != ChaveSalva)
            Item.SetItemDK(ChaveSalva);
        ChaveAtual = ChaveSalva.toInt();
    }
    ItemAnterior.Processo = Item.Processo.GetTexto();
    ItemAnterior.Vara = Item.Vara.GetTexto();
    ItemAnterior.Municipio = Item.Municipio.GetTexto();
    // A new name of the beneficiary ends the transaction, once the item's summary is in it too.
    const bool NomeMudou =
        !Lote && !ItemAnterior.Nome.isEmpty() && ItemAnterior.Nome != Item.Beneficiario.Nome.GetTexto();
    if (NomeMudou)
        ItemAnterior.Nome = Item.Beneficiario.Nome.GetTexto();

    if (NumeroAno(Velt.GetAnoRetencao()) >= 2000 && Resultado != Inalterado && Resultado != Repetido)
        SalvaJudiciaisDoItem(Item);

    TResumo& Resumo = *Anexo.GetResumo();
    bool Marcado = false;
    if (!Lote) {
        if (Resumo.OK && (Resultado == Incluido || Resultado == Substituido || OutraLinha)) {
            // Values the rules kept off the screen were counted or not, as the summary was made:
            // what the item took out of it is not known; nor is what another row held.
            if (GravadoForaDasRegras || OutraLinha) {
                MarcaResumosParaRecalculo();
                Marcado = true;
            } else {
                AtualizaResumos(*ItemGravado, Item, Resultado == Incluido);
            }
        }
        ItemAnterior = IdentidadeDe(Item);
        Item.SetModificado(false);
    } else if (Resultado == Incluido || Resultado == Somado) {
        if (Resumo.OK)
            AtualizaResumos(*ItemGravado, Item, Resultado == Incluido);
    } else if (Resultado == Substituido && Resumo.OK) {
        // The values it replaced are not known here: the summary must be recomputed, and so must
        // the declaration's total, which holds the same unknown.
        Resumo.OK = false;
        Velt.GetResumoTotal()->OK = false;
        if (!ConfirmaComResumo(true))
            return InterrompeLote();
    }

    if (!Lote || Contador > TamanhoLote) {
        Contador = 0;
        if (!ConfirmaComResumo(Marcado) && Lote)
            return InterrompeLote();
    }
    if (NomeMudou)
        SalvaAlteracoes();
    // Standing again on the row saved, as it is stored, once everything is committed.
    if (Releitura) {
        ReposicionaJanela();
        FlagInicio = 0;
        FlagFim = 0;
    }
    return Resultado;
}

// Browsing only: the main query is then one of the windows.
void TColecaoVeltItem::DescartaJanelas() {
    FJudiciaisDaJanela = {};
    for (TConsultaFb* Janela :
         {static_cast<TConsultaFb*>(ConsultaInicio.get()), static_cast<TConsultaFb*>(ConsultaAnterior.get()),
          static_cast<TConsultaFb*>(ConsultaProxima.get()), static_cast<TConsultaFb*>(ConsultaFim.get()),
          ConsultaPrincipal.get()})
        if (Janela)
            Janela->Fecha();
    ConsultaAtual = ConsultaPrincipal.get();
}

void TColecaoVeltItem::FechaJanelasDeFora() {
    for (TConjuntoFb* Janela : {ConsultaFim.get(), ConsultaInicio.get()})
        if (Janela && Janela != ConsultaAtual)
            Janela->Fecha();
}

// Shows the saved item in the window without reading it again; false when the windows were
// dropped instead, their current row being another item's.
bool TColecaoVeltItem::AtualizaJanelaAposSalvar(TVeltItem& Item, TModoGravacao Modo, const QString& Chave) {
    try {
        if (Modo == TModoGravacao::Alteracao &&
            ConsultaAtual->Campo(ColunasDe(ConsultaAtual).Chave).GetTexto().trimmed() != Chave) {
            // The item was found by its code and beneficiary while the collection stood elsewhere.
            DescartaJanelas();
            return false;
        }
        if (Modo == TModoGravacao::Inclusao) {
            if (ConsultaAtual == ConsultaFim.get()) {
                AcrescentaLinha();
            } else {
                Ultimo();
                FlagInicio = 0;
                FlagFim = 0;
            }
        }
        if (!TemLinhas(ConsultaAtual))
            return true;
        TConsultaFb& Janela = *ConsultaAtual;
        Janela.Campo(1).SetValor(*FParametrosItem->ChaveSaida);
        const int Ultimo = Procedimento->QtdeParametros() - 4;
        for (int p = 4, Coluna = 2; p <= Ultimo && Coluna <= Janela.QtdeCampos(); ++p, ++Coluna)
            Janela.Campo(Coluna).SetValor(Procedimento->Parametro(p));
        Janela.CampoPorNome(QStringLiteral("E_PROCESSO")).SetTexto(Item.Processo.GetTexto());
        Janela.CampoPorNome(QStringLiteral("E_VARA")).SetTexto(Item.Vara.GetTexto());
        Janela.CampoPorNome(QStringLiteral("E_MUNICIPIO")).SetTexto(Item.Municipio.GetTexto());
    } catch (const std::exception& e) {
        FalhaBanco(TextoAbrirConsulta, e);
    }
    return true;
}

namespace {

// Whether the court values of two items differ anywhere.
bool JudiciaisDiferem(TVeltItem& Um, TVeltItem& Outro) {
    const auto A = LinhasJudiciais(Um);
    const auto B = LinhasJudiciais(Outro);
    for (std::size_t l = 0; l < A.size(); ++l)
        for (std::size_t m = 0; m < A[l]->size(); ++m)
            if ((*A[l])[m].GetValorComSinal() != (*B[l])[m].GetValorComSinal())
                return true;
    return false;
}

bool JudiciaisVazios(const TVeltItem& Item) {
    return Item.SubJudice.RendimentoVazio() && Item.SubJudice.DeducaoVazia() &&
           Item.SubJudice.ImpostoVazio() && Item.SubJudice.DepositoVazio() &&
           Item.Compensacao.AnoCalendarioVazio() && Item.Compensacao.AnosAnterioresVazio();
}

} // namespace

bool TColecaoVeltItem::RegrasDoGravadoMudaram(const TVeltItem& Item) const {
    return !ItemGravadoLimpo && (GravadoForaDasRegras || RegrasDe(*ItemGravado) != RegrasDe(Item));
}

void TColecaoVeltItem::SalvaJudiciaisDoItem(TVeltItem& Item) {
    const bool Admite = Item.CodigoRetencao.SUBJUDICE;
    const bool Modificados = Item.Compensacao.GetModificado() || Item.SubJudice.GetModificado();
    // Whoever changed the code (or the kind of beneficiary), the court row is written again under
    // the rules the item is now saved by, as the item's own row is: what they forbid is neither
    // shown nor left stored.
    const bool RegrasMudaram = RegrasDoGravadoMudaram(Item);
    // A code without court values drops what the item had; also values that came to the same item
    // again (an import summing into it), which the summary would count and the database not keep.
    if ((!MesmoItem(Item, ItemAnterior) || RegrasMudaram || !JudiciaisVazios(Item)) && !Admite) {
        Item.Compensacao.Limpa();
        Item.SubJudice.Limpa();
        Item.Compensacao.SetModificado(true);
        Item.SubJudice.SetModificado(true);
        SalvaJudiciais(Item, true);
    } else if (Admite && (Modificados || RegrasMudaram ||
                          (!ItemGravadoLimpo && JudiciaisDiferem(*ItemGravado, Item)))) {
        // Also whenever the stored row holds other court values than the screen's (a new item saved
        // onto a stored one's code and beneficiary, a row an import summed into since the screen
        // read it): the summary takes off what was stored and adds the screen's item whole.
        const TRegrasValores Regras = RegrasDe(Item);
        ZeraProibidos(LinhasJudiciais(Item), PermitidasJudiciais(Regras), Regras);
        SalvaJudiciais(Item, JudiciaisVazios(Item));
    }
}

bool TColecaoVeltItem::SalvaJudiciais(TVeltItem& Item, bool Excluir) {
    if (Excluir && EmLote())
        return true;
    if (!Montada())
        return false;
    FJudiciaisDaJanela = {};
    try {
        TParametrosJudicial& P = ParametrosJudicial();
        P.Acao->SetInteiro(qint64(Item.Acao));
        P.Excluir->SetInteiro(Excluir ? 1 : 0);
        if (!EmLote() && ModoSequencial == 0 && TemLinhas(ConsultaAtual)) {
            TCampoFb Tem = ConsultaAtual->CampoPorNome(QStringLiteral("TEM_SUBJUDICE"));
            if (Excluir && Tem.GetInteiro() == 0)
                return true;
            Tem.SetInteiro(Excluir ? 0 : 1);
        }
        P.Chave->SetVariante(Inteiro(Item.GetItemDK()));
        const TRegrasValores Regras = RegrasDe(Item);
        GravaLinhas(P.Valores.data(), LinhasJudiciais(Item), PermitidasJudiciais(Regras), Regras);
    } catch (const EBancoFb& e) {
        return FalhaBanco(TextoExecutarProcedure(ProcedimentoJudicial->GetNome()), e);
    }
    return ExecutaProcedure(ProcedimentoJudicial.get());
}

void TColecaoVeltItem::AtualizaResumos(const TVeltItem& Antes, TVeltItem& Depois, bool Incluido) {
    // A new item counts its beneficiary once, also when the import asked to add to a stored one.
    const TAcaoImportacao Acao = Depois.Acao;
    if (Incluido && Acao == TAcaoImportacao::Soma)
        Depois.Acao = TAcaoImportacao::Substitui;
    // Antes is always the buffer of stored values; cleared, it holds none.
    const TResumo::TDiferencaItem Diferenca =
        TResumo::DiferencaPorItem(Antes, Depois, &Antes == ItemGravado.get() && ItemGravadoLimpo);
    Depois.Acao = Acao;
    Anexo.GetResumo()->Aplica(Diferenca);
    Velt.GetResumoTotal()->Aplica(Diferenca);
}

quint16 TColecaoVeltItem::RecodificaItens(TVelt& Velt, TVeltAnexo& Anexo, const QString& Codigo,
                                          const std::function<void()>& Solta) {
    // The keys first, then each item read, re-coded and stored on its own.
    QStringList Chaves;
    if (TColecaoVeltItem* Colecao = Anexo.GetColecaoItens()) {
        Colecao->DefineModoSequencial(1);
        TVeltItem Lido(&Velt, &Anexo);
        for (Colecao->CarregaPrimeiro(Lido); !Colecao->NoFim(); Colecao->CarregaProximo(Lido))
            Chaves << Lido.GetItemDK();
    } else {
        return FalhaRecodificacao;
    }
    if (Solta)
        Solta();
    Anexo.LiberaColecoes();
    TColecaoVeltItem* Colecao = Anexo.GetColecaoItens();
    Colecao->DefineModoSequencial(0);
    TVeltItem Atual(&Velt, &Anexo);
    Atual.IndicadorAnexo = QStringLiteral("2");
    for (const QString& Chave : Chaves) {
        Atual.Limpa();
        Atual.SetItemDK(Chave);
        if (!Colecao->CarregaItem(Atual))
            continue;
        Atual.SetCodigoRetencao(Atual.CodigoRetencao);
        Atual.CodigoRetencao.COD_RETENCAO = Codigo;
        Atual.CodigoRetencao.ANO = Velt.GetAnoRetencao();
        Atual.CodigoRetencao.ANEXO = QStringLiteral("2");
        Atual.EmProcesso() = 1;
        if (const quint16 Recusa = Atual.ValidaCodigoRetencao(Atual); Recusa != 0)
            return Recusa;
        if (Colecao->SalvaItem(Atual) == Falha)
            return FalhaRecodificacao;
    }
    return 0;
}

// ---- Deleting -----------------------------------------------------------------------------------

void TColecaoVeltItem::GuardaGravado(TConsultaFb* Consulta) {
    GravadoForaDasRegras = false;
    FDescarte = &GravadoForaDasRegras;
    const auto Fim = qScopeGuard([this] { FDescarte = nullptr; });
    LeItemBeneficiario(*ItemGravado, Consulta);
    ItemGravadoLimpo = false;
}

void TColecaoVeltItem::LimpaGravado() {
    GravadoForaDasRegras = false;
    if (ItemGravadoLimpo)
        return;
    ItemGravado->Limpa();
    ItemGravadoLimpo = true;
}

void TColecaoVeltItem::MarcaResumosParaRecalculo() {
    Anexo.GetResumo()->OK = false;
    Velt.GetResumoTotal()->OK = false;
}

bool TColecaoVeltItem::ExcluiItem(TVeltItem& Item) {
    if (!Montada() || Inteiro(Item.GetItemDK()).isNull())
        return false;
    AtualizaFonte();
    FJudiciaisDaJanela = {};
    // The summaries lose what the database holds for the item, read in the transaction of the
    // delete: amounts typed on the screen since the item was stored were never added to them.
    bool Gravado = false;
    try {
        const TLocalizacao Achado = Localiza(Item, true, ConsultaLocalizacao.get());
        if (Achado == TLocalizacao::Erro)
            return false;
        Gravado = Achado == TLocalizacao::Achou;
        if (Gravado)
            GuardaGravado(ConsultaLocalizacao.get());
        ConsultaLocalizacao->Fecha();
        ConsultaComando->ParametroPorNome(QStringLiteral("FONTE_DK")).SetVariante(ChaveFonte());
        ConsultaComando->ParametroPorNome(QStringLiteral("VELT_ITEM_DK"))
            .SetVariante(Inteiro(Item.GetItemDK()));
        ConsultaComando->ParametroPorNome(QStringLiteral("E_IN_PF_PJ")).SetTexto(TipoPfPj(Item.Beneficiario));
        ConsultaComando->ParametroPorNome(QStringLiteral("E_NR_PF_PJ"))
            .SetTexto(Item.Beneficiario.GetNiSemDV());
    } catch (const EBancoFb& e) {
        return FalhaBanco(TextoExecutarConsulta, e);
    }
    if (!ExecutaComando(ConsultaComando.get()))
        return false;
    // The window shows what is stored: the row goes only once the item is gone, and only when it
    // is the item's (the collection may stand on another).
    if (ModoSequencial == 0)
        if (auto* Janela = dynamic_cast<TConjuntoFb*>(ConsultaAtual); TemLinhas(Janela)) {
            bool DoItem = false;
            try {
                DoItem = Janela->Campo(ColunasDe(Janela).Chave).GetTexto().trimmed() == Item.GetItemDK();
            } catch (const std::exception&) {
            }
            if (DoItem) {
                Janela->ExcluiLinha();
            } else {
                DescartaJanelas();
                ChaveAtual = Item.GetItemDK().toInt();
            }
        }
    if (Total != -1)
        --Total;
    // It may have been the last one.
    LinhaLida = false;
    if (ModoSequencial == 0)
        FechaJanelasDeFora();
    if (Gravado && GravadoForaDasRegras) {
        MarcaResumosParaRecalculo();
    } else if (Gravado) {
        TVeltItem Nenhum(&Velt, &Anexo);
        Nenhum.SetErros(nullptr);
        AtualizaResumos(*ItemGravado, Nenhum, false);
    }
    LimpaGravado();
    ConfirmaComResumo(true);

    bool Leu = false;
    if (ModoSequencial == 0)
        Leu = TemLinhas(ConsultaAtual) ? CarregaAtual(Item) : CarregaAnterior(Item);
    if (!Leu)
        Item.Limpa();
    return true;
}

// ---- Income statements --------------------------------------------------------------------------

void TColecaoVeltItem::CarregaItensComprovante(TComprovante& Comprovante) {
    const TBeneficiarioVelt* Beneficiario = Comprovante.GetBeneficiario();
    if (!Montada() || !Beneficiario)
        return;
    TVelt* Dona = Beneficiario->Velt ? Beneficiario->Velt : &Velt;
    TVeltItem Trabalho(Dona, Dona);
    Trabalho.SetErros(nullptr);
    TConsultaFb& Consulta = *ConsultaItensBeneficiario;
    Consulta.Fecha();
    Consulta.ParametroPorNome(QStringLiteral("E_IN_PF_PJ_IN")).SetTexto(TipoPfPj(*Beneficiario));
    Consulta.ParametroPorNome(QStringLiteral("E_NR_PF_PJ_IN")).SetTexto(Beneficiario->GetNiSemDV());
    if (!AbreConsulta(&Consulta))
        return;
    try {
        for (; !Consulta.Fim(); Consulta.Proximo()) {
            LeItemBeneficiario(Trabalho, &Consulta);
            Comprovante.AdicionaItem(Trabalho);
        }
    } catch (const std::exception& e) {
        FalhaBanco(TextoAbrirConsulta, e);
    }
    Consulta.Fecha();
}

// ---- After an import ----------------------------------------------------------------------------

void TColecaoVeltItem::AtualizaEstatisticas(const TProgresso& Progresso) {
    if (!Montada())
        return;
    for (const TPassoEstatistica& Passo : PassosEstatisticas) {
        ExecutaUmComando(QStringLiteral("SET STATISTICS INDEX ") + QString::fromLatin1(Passo.Indice));
        SalvaAlteracoesRetendo();
        if (Passo.Percentual >= 0 && Progresso)
            Progresso(Passo.Percentual);
    }
    DefineModoEscritaSincrono();
}

void TColecaoVeltItem::DefineModoEscritaSincrono() {
    TBancoFb* Banco = BancoDeclaracaoDaColecao;
    if (!Banco || !Banco->EstaConectado())
        return;
    const QString Arquivo = Banco->GetArquivo();
    // The engine changes the write mode of a file that no connection of this process holds: the
    // connection lets go of it (committing the shared transaction; statements prepare again on
    // their next use) and attaches again. Attached afresh, the engine also plans the item
    // procedures with the statistics just computed.
    try {
        Banco->Desconecta();
        ServicoConfiguracao->DefineModoEscrita(Arquivo, true);
    } catch (const EBancoFb& e) {
        ExibeFalhaBanco(QStringLiteral("Não foi possível alterar o modo de escrita do banco. "),
                        e.Mensagem());
    }
    try {
        Banco->Conecta();
    } catch (const EBancoFb& e) {
        ErroBancoDeclaracao = true;
        ExibeFalhaBanco(TextoConexao(Arquivo), e.Mensagem());
    }
}

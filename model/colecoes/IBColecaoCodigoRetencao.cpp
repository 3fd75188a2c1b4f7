/*
 * Finds the CODRET row of a withholding code, from memory where it can and from the database
 * otherwise, and opens the pages' code lists on a query of the caller. BuscaCodigo tries the last
 * row found, then the table of the year, then the code in other years. Both database reads go
 * through LeLinhas, which copies the rows out and ends the transaction, so the maps go on
 * answering without a query and do not see later changes to the table. The static list methods
 * share none of this state and leave the caller's query open on its rows.
 */
#include "IBColecaoCodigoRetencao.h"

#include "AnexoFC.h"
#include "Velt.h"
#include "db/ConjuntoFb.h"
#include "db/ErroBancoFb.h"
#include "db/TransacaoFb.h"

namespace {

// Any other text reads as false, the empty string included, as do "1" and "true".
bool Verdade(const QString& Texto) {
    const QString t = Texto.trimmed();
    return t == u"T" || t == u"t" || t == u"Y" || t == u"y";
}

// LocalizaCodigo compares these columns with a trimmed code and annex without trimming them again,
// so the trimming here is what lets a padded column match.
QString Texto(TConsultaFb& Consulta, const char* Coluna) {
    return Consulta.CampoPorNome(QString::fromLatin1(Coluna)).GetTexto().trimmed();
}

// The current row; the columns that the table may lack read as empty.
TCodigoRetencao LeLinha(TConsultaFb& Consulta) {
    TCodigoRetencao Linha;
    Linha.ANO = Texto(Consulta, "ANO");
    Linha.COD_RETENCAO = Texto(Consulta, "COD_RETENCAO");
    Linha.PF_PJ_AMBOS = Texto(Consulta, "PF_PJ_AMBOS");
    Linha.RESUMO = Texto(Consulta, "RESUMO");
    Linha.REGIME = Texto(Consulta, "REGIME");
    Linha.COMPROVANTE = Texto(Consulta, "COMPROVANTE");
    Linha.ANEXO = Texto(Consulta, "ANEXO");
    Linha.DEDUCAO = Verdade(Texto(Consulta, "DEDUCAO"));
    Linha.IN4 = Verdade(Texto(Consulta, "IN4"));
    Linha.SUBJUDICE = Verdade(Texto(Consulta, "SUBJUDICE"));
    Linha.NAT_DECLARANTE = Texto(Consulta, "NAT_DECLARANTE");
    // Comes after the columns are filled, because TipoJustica is not read from a column of its own
    // here.
    Linha.DefineTipoJustica();
    return Linha;
}

// The year and annex compared are those of the row found, not those first asked for. If annex 1
// was answered by a row of annex 2, a new record asking for annex 1 misses the cache and is
// searched again, while the record that was filled now says 2 and matches.
bool MesmoCodigo(const TCodigoRetencao& a, const TCodigoRetencao& b) {
    return a.COD_RETENCAO.trimmed() == b.COD_RETENCAO.trimmed() && a.ANO.trimmed() == b.ANO.trimmed() &&
           a.ANEXO.trimmed() == b.ANEXO.trimmed();
}

// Every row of an open query, from the current one on.
std::vector<TCodigoRetencao> LeTodas(TConsultaFb& Consulta) {
    std::vector<TCodigoRetencao> Linhas;
    while (!Consulta.Fim()) {
        Linhas.push_back(LeLinha(Consulta));
        Consulta.Proximo();
    }
    return Linhas;
}

QString AnexoDaLista(quint8 TipoAnexo, const QString& Anexo) {
    return TipoAnexo == AnexoJudicial ? QStringLiteral("2") : Anexo;
}

// A LIKE pattern that finds the number anywhere in the column: nature 3 gives %3%, which accepts a
// row holding 3 as well as one holding 135.
QString NaturezaDoDeclarante(const TVelt& Velt) {
    return u'%' + QString::number(Velt.GetNatDeclarante()) + u'%';
}

// Filtros: further lines of the condition with their parameters (name, value).
void AbreCodigos(const TVelt& Velt, TConsultaFb& Consulta, quint8 TipoAnexo, const QString& Anexo,
                 const QStringList& Filtros = {}, const QList<std::pair<QString, QString>>& Parametros = {}) {
    Consulta.Fecha();
    QStringList Linhas{QStringLiteral("Select * from CODRET"), QStringLiteral("where ANO = :ANO"),
                       QStringLiteral("AND ANEXO = :ANEXO"),
                       QStringLiteral("AND NAT_DECLARANTE LIKE :NAT_DECLARANTE")};
    // The filters land between the where clause and the order, so each of them has to begin with
    // AND.
    Linhas << Filtros << QStringLiteral("order by cod_retencao");
    Consulta.SetSql(Linhas);
    Consulta.ParametroPorNome(QStringLiteral("ANO")).SetTexto(Velt.GetAnoRetencao());
    Consulta.ParametroPorNome(QStringLiteral("ANEXO")).SetTexto(AnexoDaLista(TipoAnexo, Anexo));
    Consulta.ParametroPorNome(QStringLiteral("NAT_DECLARANTE")).SetTexto(NaturezaDoDeclarante(Velt));
    for (const auto& [Nome, Valor] : Parametros)
        Consulta.ParametroPorNome(Nome).SetTexto(Valor);
    Consulta.Abre();
}

} // namespace

// On a failed connection it returns early with Dono and ConsultaCodigo still null and Preparada
// false, which makes BuscaCodigo answer false before it touches a query.
TColecaoCodigoRetencao::TColecaoCodigoRetencao(TVeltAnexo& Dono) {
    ConectaBancoPrincipal();
    if (ErroBancoDeclaracao)
        return;
    this->Dono = &Dono;
    // The year's list is read whole, for every kind of annex: the owner's kind is found in it, and
    // so is the row of another kind that an annex falls back on.
    ConsultaPrincipal->SetTransacao(TransacaoPrincipal.get());
    // The order matters beyond display: LocalizaCodigo takes the first row of the code as its
    // fallback, which is thus the one with the lowest ANEXO.
    ConsultaPrincipal->SetSql(QStringList{QStringLiteral("Select * from CODRET"),
                                          QStringLiteral("where ANO = :ANO"),
                                          QStringLiteral("order by cod_retencao, ANEXO")});
    // BuscaEmOutroAno keeps only the first row, so this order makes it the earliest year that has
    // the code, and the lowest ANEXO within it.
    ConsultaCodigo = std::make_unique<TConsultaFb>(
        TransacaoPrincipal.get(), QStringList{QStringLiteral("Select * from CODRET"),
                                              QStringLiteral("where COD_RETENCAO = :COD_RETENCAO"),
                                              QStringLiteral("order by ANO, ANEXO")}
                                      .join(u'\n'));
    // Nothing counts the code table.
    ConsultaTotal.reset();
    ConsultaComando.reset();
    Preparada = true;
}

// Closed here and not left to the base: by the time a base destructor runs, ConsultaCodigo is
// destroyed and virtual calls no longer reach the overrides of this class.
TColecaoCodigoRetencao::~TColecaoCodigoRetencao() {
    Fecha();
}

void TColecaoCodigoRetencao::EncerraColecao() {
    EncerraLeitura();
    TColecao::EncerraColecao();
}

// The queries are closed before their transaction ends, since a cursor does not outlive it.
// ConsultaCodigo is null when the constructor returned early.
void TColecaoCodigoRetencao::EncerraLeitura() {
    if (ConsultaPrincipal)
        ConsultaPrincipal->Fecha();
    if (ConsultaCodigo)
        ConsultaCodigo->Fecha();
    // Reading only: ending the transaction lets the engine forget its snapshot of the catalog.
    AplicaTransacao(TransacaoPrincipal.get(), TAcaoTransacao::Confirma, TextoSalvar, ErroDaColecao());
}

// When it returns false the record keeps what the caller put in it. A missing code and a failed
// read both end that way.
bool TColecaoCodigoRetencao::BuscaCodigo(TCodigoRetencao& Registro) {
    if (!Preparada)
        return false;
    if (Cache && MesmoCodigo(*Cache, Registro)) {
        Registro = *Cache;
        return true;
    }
    const TCodigoRetencao* Linha = LocalizaCodigo(Registro);
    if (!Linha)
        return false;
    Registro = *Linha;
    Cache = *Linha;
    return true;
}

// One pass serves two searches: an exact annex returns at once, while the first row of another
// annex is only remembered, as an exact one may still follow. With rows 1234/2 and 1234/3 in the
// year, asking for 1234/3 gives Origem 1, and asking for 1234/1 gives the row of annex 2 with
// Origem 2.
const TCodigoRetencao* TColecaoCodigoRetencao::LocalizaCodigo(const TCodigoRetencao& Registro) {
    Origem = 0;
    const QString Codigo = Registro.COD_RETENCAO.trimmed();
    const QString Anexo = Registro.ANEXO.trimmed();
    // Null means that the read failed, and the search stops there. A year without rows gives an
    // empty table instead, and the search goes on to other years.
    const std::vector<TCodigoRetencao>* Tabela = TabelaDoAno(Registro.ANO.trimmed());
    if (!Tabela)
        return nullptr;
    const TCodigoRetencao* OutroAnexo = nullptr;
    for (const TCodigoRetencao& Linha : *Tabela) {
        if (Linha.COD_RETENCAO != Codigo)
            continue;
        if (Linha.ANEXO == Anexo) {
            Origem = 1;
            return &Linha;
        }
        if (!OutroAnexo)
            OutroAnexo = &Linha;
    }
    if (OutroAnexo) {
        Origem = 2;
        return OutroAnexo;
    }
    // The query has no condition on the year, but the table just searched holds no row of this
    // code, so what it finds belongs to another year.
    const TCodigoRetencao* Linha = BuscaEmOutroAno(Codigo);
    if (Linha)
        Origem = 3;
    return Linha;
}

// Nothing is returned when opening or fetching fails, an empty vector when the query ran and found
// no row. The callers store only the second, so a failure is tried again at the next search.
std::optional<std::vector<TCodigoRetencao>>
TColecaoCodigoRetencao::LeLinhas(TConsultaFb& Consulta, const QString& Parametro, const QString& Valor) {
    Consulta.Fecha();
    Consulta.ParametroPorNome(Parametro).SetTexto(Valor);
    std::optional<std::vector<TCodigoRetencao>> Linhas;
    if (AbreConsulta(&Consulta)) {
        try {
            // Fetching can still fail after a successful opening; the assignment is then never
            // reached and Linhas stays without a value.
            Linhas = LeTodas(Consulta);
        } catch (const EBancoFb& e) {
            FalhaBanco(TextoAbrirConsulta, e);
        }
    }
    // Reached after success and failure alike; the rows are copies by now and do not need the open
    // query.
    EncerraLeitura();
    return Linhas;
}

// The pointer stays good while further years are read, because inserting into a std::map does not
// move its elements.
const std::vector<TCodigoRetencao>* TColecaoCodigoRetencao::TabelaDoAno(const QString& Ano) {
    auto Achada = TabelasAno.find(Ano);
    if (Achada == TabelasAno.end()) {
        auto Linhas = LeLinhas(*ConsultaPrincipal, QStringLiteral("ANO"), Ano);
        if (!Linhas)
            return nullptr;
        Achada = TabelasAno.emplace(Ano, std::move(*Linhas)).first;
    }
    return &Achada->second;
}

const TCodigoRetencao* TColecaoCodigoRetencao::BuscaEmOutroAno(const QString& Codigo) {
    auto Achado = CodigosOutroAno.find(Codigo);
    if (Achado == CodigosOutroAno.end()) {
        auto Linhas = LeLinhas(*ConsultaCodigo, QStringLiteral("COD_RETENCAO"), Codigo);
        if (!Linhas)
            return nullptr;
        // A code found in no year is stored as an empty optional, so asking for it again costs no
        // query.
        std::optional<TCodigoRetencao> Primeira;
        if (!Linhas->empty())
            Primeira = Linhas->front();
        Achado = CodigosOutroAno.emplace(Codigo, std::move(Primeira)).first;
    }
    return Achado->second ? &*Achado->second : nullptr;
}

// The row must already be current in DataSet. A BuscaCodigo for the same code, year and annex is
// then answered without a search; a null DataSet changes neither the record nor the cache.
void TColecaoCodigoRetencao::LeCodigo(TCodigoRetencao& Registro, TConsultaFb* DataSet) {
    if (!DataSet)
        return;
    Registro = LeLinha(*DataSet);
    Cache = Registro;
}

// The direction is ignored: the query is simply run again from its start.
void TColecaoCodigoRetencao::ReabreConsulta(TConsultaFb* DataSet, int) {
    DataSet->Fecha();
    AbreConsulta(DataSet);
}

void TColecaoCodigoRetencao::LeRegistro(TObjetoColecao Objeto, TConsultaFb* DataSet) {
    if (auto* Registro = Objeto.Como<TCodigoRetencao>())
        LeCodigo(*Registro, DataSet);
}

// ---- Code lists of the pages ---------------------------------------------------------------------

void TColecaoCodigoRetencao::AbreCodigosPorNatureza(const TVelt& Velt, TConsultaFb& Consulta,
                                                    quint8 TipoAnexo, const QString& Anexo) {
    AbreCodigos(Velt, Consulta, TipoAnexo, Anexo);
}

void TColecaoCodigoRetencao::AbreCodigosPorNaturezaEFaixa(const TVelt& Velt, TConsultaFb& Consulta,
                                                          const QString& MenorCod, const QString& MaiorCod,
                                                          quint8 TipoAnexo, const QString& Anexo) {
    // Each bound's name stands both in its filter line and in the parameter list, and the two must
    // stay the same.
    AbreCodigos(
        Velt, Consulta, TipoAnexo, Anexo,
        {QStringLiteral("AND COD_RETENCAO >= :MENOR_COD"), QStringLiteral("AND COD_RETENCAO <= :MAIOR_COD")},
        {{QStringLiteral("MENOR_COD"), MenorCod}, {QStringLiteral("MAIOR_COD"), MaiorCod}});
}

void TColecaoCodigoRetencao::AbreCodigosDoAno(const TVelt& Velt, TConsultaFb& Consulta, bool SoNatureza9) {
    Consulta.Fecha();
    QStringList Linhas{QStringLiteral("Select distinct cod_retencao, PF_PJ_AMBOS, RESUMO from CODRET"),
                       QStringLiteral("where ANO = :ANO")};
    if (SoNatureza9)
        Linhas << QStringLiteral("and NAT_DECLARANTE like :NAT");
    Linhas << QStringLiteral("order by cod_retencao, ANEXO");
    Consulta.SetSql(Linhas);
    Consulta.ParametroPorNome(QStringLiteral("ANO")).SetTexto(Velt.GetAnoRetencao());
    // The parameter exists only when the line with :NAT was added, so both steps depend on the
    // same flag. The pattern is fixed and does not follow the nature of the declaration.
    if (SoNatureza9)
        Consulta.ParametroPorNome(QStringLiteral("NAT")).SetTexto(QStringLiteral("%9%"));
    Consulta.Abre();
}

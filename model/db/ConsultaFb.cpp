/*
 * Runs SQL with named or positional parameters and reads the result one row at a time, forward.
 * Analisa rewrites the text for the engine and records which parameter feeds each mark; Prepara is
 * delayed until the statement is needed, mostly through Comando. Abre and Executa then write the
 * parameters to the input record, and BuscaLinha fetches rows, with FInicio, FFim and FQtdeLidos
 * following the position. TCampoFb and TLinhaFb read the current record, which a derived class can
 * replace through RegistroAtual, LeInicio, AoFechar and GravaNoRegistroAtual.
 */
#include "ConsultaFb.h"

#include "BancoFb.h"
#include "ComandoFb.h"
#include "ConversaoFb.h"
#include "LexicoSqlFb.h"
#include "MensagemFb.h"

#include <atomic>

using ConversaoFb::ErroUso;

namespace {

// A digit or '$' cannot start a name, so a colon followed by one is left in the text as it stands.
bool InicioDeNome(QChar c) {
    return c.isLetter() || c == u'_';
}
bool ParteDeNome(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

} // namespace

// --- TCampoFb ---------------------------------------------------------------------------------

TValorFb TCampoFb::GetValor() const {
    // The field holds the query and an index, not a value: after a move the same TCampoFb reads
    // the new current row.
    return FConsulta->LeValor(FIndice);
}

qint64 TCampoFb::GetMonetario() const {
    return FConsulta->LeMonetario(FIndice);
}

bool TCampoFb::EhNulo() const {
    return GetValor().EhNulo();
}

void TCampoFb::SetValor(const TValorFb& Valor) {
    // The query decides whether a write is allowed: TConsultaFb refuses it, and a set kept in
    // memory accepts it.
    FConsulta->GravaNoRegistroAtual(FIndice, Valor);
}

void TCampoFb::SetNulo() {
    SetValor(TValorFb());
}

// Defines setters that fill a temporary TValorFb through its method of the same name and hand it
// to SetValor, so typed writes and SetNulo share one path.
#define VELT_SETTER_CAMPO(Nome, Tipo)                                                                        \
    void TCampoFb::Nome(Tipo Valor) {                                                                        \
        TValorFb v;                                                                                          \
        v.Nome(Valor);                                                                                       \
        SetValor(v);                                                                                         \
    }
VELT_SETTER_CAMPO(SetTexto, const QString&)
VELT_SETTER_CAMPO(SetInteiro, qint64)
VELT_SETTER_CAMPO(SetMonetario, qint64)
VELT_SETTER_CAMPO(SetDuplo, double)
VELT_SETTER_CAMPO(SetData, const QDate&)
VELT_SETTER_CAMPO(SetDataHora, const QDateTime&)
VELT_SETTER_CAMPO(SetLogico, bool)
#undef VELT_SETTER_CAMPO

QString TCampoFb::GetNome() const {
    // FIndice counts from 0 and NomeCampo from 1.
    return FConsulta->NomeCampo(FIndice + 1);
}

// --- TConsultaFb ------------------------------------------------------------------------------

TConsultaFb::TConsultaFb(TTransacaoFb* Transacao, const QString& Sql)
    : FComando(std::make_unique<TComandoFb>()), FAtual(std::make_unique<TRegistroFb>()),
      FProxima(std::make_unique<TRegistroFb>()) {
    // The base method is called directly, as no cursor is open yet. SetSql needs FComando to
    // exist, because it goes through Desprepara.
    TVinculoTransacaoFb::SetTransacao(Transacao);
    SetSql(Sql);
}

TConsultaFb::~TConsultaFb() = default;

// Setting the same transaction again leaves an open cursor alone. Another transaction closes the
// cursor, but the prepared statement is kept while the connection stays the same.
void TConsultaFb::SetTransacao(TTransacaoFb* Transacao) {
    if (Transacao == GetTransacao())
        return;
    Fecha();
    TBancoFb* Anterior = GetBanco();
    TVinculoTransacaoFb::SetTransacao(Transacao);
    if (GetBanco() != Anterior)
        Desprepara();
}

TBancoFb* TConsultaFb::GetBanco() const {
    return GetTransacao() ? GetTransacao()->GetBanco() : nullptr;
}

// The new text is just analysed here; the engine sees it at the first call that needs the prepared
// statement.
void TConsultaFb::SetSql(const QString& Sql) {
    Fecha();
    Desprepara();
    FSql = Sql;
    Analisa();
}

void TConsultaFb::SetVerificaParametros(bool Verifica) {
    if (Verifica == FVerificaParametros)
        return;
    Fecha();
    Desprepara();
    FVerificaParametros = Verifica;
    Analisa();
}

// Turns FSql into FSqlMotor, where parameters are '?', and fills FMarcadores with one parameter
// index per mark. "a = :x or b = :X or c = ?" becomes "a = ? or b = ? or c = ?" with two
// parameters and the marks 0, 0, 1.
void TConsultaFb::Analisa() {
    // Values set before the text changed stay with their names.
    std::vector<std::unique_ptr<TParametroFb>> Anteriores = std::move(FParametros);
    QHash<QString, int> PorNomeAnterior = std::move(FPorNome);
    FParametros.clear();
    FPorNome.clear();
    // The guess is an index into the old list, so it starts again from the first parameter.
    FPalpite = 0;
    FMarcadores.clear();
    FSqlMotor.clear();
    FSqlMotor.reserve(FSql.size());

    const QStringView s(FSql);
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const qsizetype f = LexicoSqlFb::FimDoTrecho(s, i);
        // A stretch reported by FimDoTrecho is copied unchanged, and marks inside it do not become
        // parameters.
        if (f != i) {
            FSqlMotor += s.mid(i, f - i);
            i = f;
            continue;
        }
        const QChar c = s[i];
        // A '?' is a new parameter without a name, so its value does not survive a change of the
        // text.
        if (c == u'?') {
            FMarcadores.push_back(int(FParametros.size()));
            FParametros.push_back(std::make_unique<TParametroFb>());
            FSqlMotor += u'?';
            ++i;
        } else if (c == u':' && FVerificaParametros && i + 1 < n && InicioDeNome(s[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && ParteDeNome(s[j]))
                ++j;
            const QString Nome = s.mid(i + 1, j - i - 1).toString();
            // Names are matched in upper case, but the parameter keeps the spelling of its first
            // appearance.
            const QString Chave = Nome.toUpper();
            auto k = FPorNome.constFind(Chave);
            int Indice;
            if (k == FPorNome.cend()) {
                Indice = int(FParametros.size());
                auto p = std::make_unique<TParametroFb>(Nome);
                // The value is copied from the old parameter while Anteriores still owns it; the
                // old list is destroyed when this method returns.
                if (const auto a = PorNomeAnterior.constFind(Chave); a != PorNomeAnterior.cend())
                    p->SetValor(*Anteriores[a.value()]);
                FParametros.push_back(std::move(p));
                FPorNome.insert(Chave, Indice);
            } else {
                Indice = k.value();
            }
            FMarcadores.push_back(Indice);
            FSqlMotor += u'?';
            i = j;
        } else {
            FSqlMotor += c;
            ++i;
        }
    }
}

// Does nothing when the statement is still valid for the current connection. Otherwise it needs a
// transaction, which TransacaoIniciada supplies.
void TConsultaFb::Prepara() {
    if (EstaPreparada())
        return;
    if (FSql.trimmed().isEmpty())
        throw ErroUso(QStringLiteral("A consulta não tem comando SQL."));
    TTransacaoFb& t = TransacaoIniciada();
    FComando->Prepara(BancoConectado(), t, FSqlMotor);
    // GravaParametros pairs marks and input columns by position, so the counts must agree. On a
    // mismatch the statement is released, and the query does not pass for prepared.
    if (FComando->Entrada().Campos.size() != FMarcadores.size()) {
        const auto Descritos = FComando->Entrada().Campos.size();
        FComando->Libera();
        throw ErroUso(
            QStringLiteral("O comando tem %1 parâmetros para o banco de dados e %2 marcados no texto.")
                .arg(Descritos)
                .arg(FMarcadores.size()));
    }
}

void TConsultaFb::Desprepara() {
    Fecha();
    FComando->Libera();
}

// A statement prepared on another connection, or one whose connection is down, does not count, so
// the next use prepares it again.
bool TConsultaFb::EstaPreparada() const {
    const TBancoFb* b = GetBanco();
    return b && b->EstaConectado() && FComando->EstaPreparado() && FComando->Banco() == b;
}

// Methods that need columns or the statement come through here, so asking for a field's name can
// itself start a transaction and prepare.
TComandoFb& TConsultaFb::Comando() {
    Prepara();
    return *FComando;
}

TParametroFb& TConsultaFb::Parametro(int Posicao) {
    if (Posicao < 1 || Posicao > QtdeParametros())
        throw EUsoIndevidoFb(QStringLiteral("Parâmetro %1 inexistente (a consulta tem %2).")
                                 .arg(Posicao)
                                 .arg(QtdeParametros()));
    return *FParametros[Posicao - 1];
}

// For :a, :b and :c set in this order, each lookup succeeds on the guess. Another order or
// spelling falls back to IndicePorNome, and an unknown name gives a null pointer.
TParametroFb* TConsultaFb::BuscaParametro(const QString& Nome) {
    // Parameters are mostly set in the order they stand: the one after the last found is tried
    // first, spelled as in the text.
    if (FPalpite < FParametros.size() && !Nome.isEmpty() && FParametros[FPalpite]->GetNome() == Nome)
        return FParametros[FPalpite++].get();
    const int i = IndicePorNome(FPorNome, Nome);
    if (i < 0)
        return nullptr;
    // This may equal the number of parameters after the last one is found; the size test above
    // then skips the guess.
    FPalpite = std::size_t(i) + 1;
    return FParametros[std::size_t(i)].get();
}

TParametroFb& TConsultaFb::ParametroPorNome(const QString& Nome) {
    if (TParametroFb* p = BuscaParametro(Nome))
        return *p;
    throw EUsoIndevidoFb(QStringLiteral("Parâmetro %1 não encontrado.").arg(Nome));
}

// The parameters stay in place with null values; the text and the prepared statement are
// untouched.
void TConsultaFb::LimpaParametros() {
    for (auto& p : FParametros)
        p->SetNulo();
}

void TConsultaFb::GravaParametros() {
    const TLayoutFb& Entrada = FComando->Entrada();
    TRegistroFb& Registro = FComando->RegistroEntrada();
    // A name used twice is written twice: the marks 0, 0, 1 put the first parameter in columns 0
    // and 1 and the second in column 2.
    for (size_t k = 0; k < FMarcadores.size(); ++k)
        GravaCampo(Entrada.Campos[k], Registro, *FParametros[FMarcadores[k]]);
}

void TConsultaFb::Executa() {
    TTransacaoFb& t = TransacaoIniciada();
    TComandoFb& c = Comando();
    // A select needs a cursor, so it is opened and its first row is read.
    if (c.EhSelecao())
        return Abre();
    Fecha();
    GravaParametros();
    c.Executa(t, FAtual.get());
    // Set after the execution succeeds. It lets RegistroAtual give the output row in FAtual
    // although no cursor is open.
    FTemLinhaSaida = !c.Saida().Campos.empty();
}

qint64 TConsultaFb::LinhasAfetadas() {
    return qint64(FComando->LinhasAfetadas());
}

// A previous opening is closed first. The statement must be prepared before GravaParametros, which
// uses its input layout.
void TConsultaFb::Abre() {
    Fecha();
    TTransacaoFb& t = TransacaoIniciada();
    TComandoFb& c = Comando();
    if (!c.EhSelecao())
        throw ErroUso(QStringLiteral("O comando não retorna registros; use Executa."));
    GravaParametros();
    FCursor = c.AbreCursor(t);
    FAberta = true;
    static std::atomic<quint64> Aberturas{0};
    // The counter is shared by the queries of the process and is atomic, so openings in different
    // threads get different numbers.
    FAbertura = ++Aberturas;
    FInicio = true;
    FFim = true;
    FQtdeLidos = 0;
    // A failure in the first fetch closes the query again, so it does not stay open without a
    // valid position.
    try {
        LeInicio();
    } catch (...) {
        Fecha();
        throw;
    }
}

// The first row is fetched at opening, so FFim shows an empty result at once. In that case FAtual
// is laid out again and does not keep a row of an earlier opening.
void TConsultaFb::LeInicio() {
    if (BuscaLinha(*FAtual)) {
        FQtdeLidos = 1;
        FFim = false;
    } else {
        FAtual->Prepara(FComando->Saida());
    }
}

// The common fetch for this class and the set kept in memory. After the end the cursor is gone,
// and further calls return false without reaching the engine.
bool TConsultaFb::BuscaLinha(TRegistroFb& Destino) {
    if (!FCursor)
        return false;
    if (FComando->Busca(FCursor.get(), *GetTransacao(), Destino))
        return true;
    // Everything read: the engine's cursor is no longer needed.
    FCursor.reset();
    return false;
}

// Can be called repeatedly: AoFechar runs just when the query was open, after the state is reset.
// The statement stays prepared for another opening.
void TConsultaFb::Fecha() {
    FCursor.reset();
    const bool EstavaAberta = FAberta;
    FAberta = false;
    FTemLinhaSaida = false;
    FInicio = true;
    FFim = true;
    FQtdeLidos = 0;
    if (EstavaAberta)
        AoFechar();
}

void TConsultaFb::ExigeAberta() const {
    if (!FAberta)
        throw ErroUso(QStringLiteral("A consulta está fechada."));
}

void TConsultaFb::Primeiro() {
    ExigeAberta();
    // With one row read, that row is still current and going back to it costs nothing; from the
    // second on it has been replaced.
    if (FQtdeLidos > 1)
        throw ErroUso(QStringLiteral("Consulta unidirecional: não volta ao primeiro registro."));
    FInicio = true;
    FFim = FQtdeLidos == 0;
}

void TConsultaFb::Proximo() {
    ExigeAberta();
    if (FFim)
        return;
    FInicio = false;
    // The fetch goes to the second buffer and is swapped in on success, so at the end FAtual still
    // holds the last row.
    if (BuscaLinha(*FProxima)) {
        std::swap(FAtual, FProxima);
        ++FQtdeLidos;
    } else {
        FFim = true;
    }
}

void TConsultaFb::Anterior() {
    throw ErroUso(QStringLiteral("Consulta unidirecional: não volta ao registro anterior."));
}

void TConsultaFb::Ultimo() {
    ExigeAberta();
    while (!FFim)
        Proximo();
    // Proximo leaves FInicio false even on a result of one row; it is true here just for an empty
    // result.
    FInicio = FQtdeLidos == 0;
}

int TConsultaFb::QtdeCampos() {
    return int(Comando().Saida().Campos.size());
}

QString TConsultaFb::NomeCampo(int Posicao) {
    const auto& Campos = Comando().Saida().Campos;
    if (Posicao < 1 || Posicao > int(Campos.size()))
        throw EUsoIndevidoFb(
            QStringLiteral("Campo %1 inexistente (a consulta tem %2).").arg(Posicao).arg(Campos.size()));
    return Campos[Posicao - 1].Nome;
}

int TConsultaFb::PosicaoCampo(const QString& Nome) {
    return Comando().Saida().Indice(Nome) + 1;
}

TCampoFb TConsultaFb::Campo(int Posicao) {
    // Prepares first, because ValidaCampo takes a query that is not prepared as having no columns.
    Comando();
    ValidaCampo(Posicao - 1);
    return TCampoFb(this, Posicao - 1);
}

TCampoFb TConsultaFb::CampoPorNome(const QString& Nome) {
    const int i = Comando().Saida().Indice(Nome);
    if (i < 0)
        throw EUsoIndevidoFb(QStringLiteral("Campo %1 não encontrado.").arg(Nome));
    return TCampoFb(this, i);
}

// Indice counts from 0, but the message shows the position counted from 1 that callers use.
void TConsultaFb::ValidaCampo(int Indice) const {
    const int n = FComando->EstaPreparado() ? int(FComando->Saida().Campos.size()) : 0;
    if (Indice < 0 || Indice >= n)
        throw EUsoIndevidoFb(
            QStringLiteral("Campo %1 inexistente (a consulta tem %2).").arg(Indice + 1).arg(n));
}

// Gives null unless a query is open or Executa left an output row; RegistroDoCampo turns that null
// into an error.
const TRegistroFb* TConsultaFb::RegistroAtual() const {
    return (FAberta || FTemLinhaSaida) ? FAtual.get() : nullptr;
}

const TRegistroFb& TConsultaFb::RegistroDoCampo(int Indice) const {
    ValidaCampo(Indice);
    const TRegistroFb* r = RegistroAtual();
    if (!r)
        throw ErroUso(QStringLiteral("A consulta está fechada."));
    return *r;
}

TValorFb TConsultaFb::LeValor(int Indice) const {
    return LeCampo(FComando->Saida().Campos[Indice], RegistroDoCampo(Indice));
}

qint64 TConsultaFb::LeMonetario(int Indice) const {
    // The :: selects the free function; without it the name would find the member, which takes an
    // index.
    return ::LeMonetario(FComando->Saida().Campos[Indice], RegistroDoCampo(Indice));
}

// The result points to the statement's layout and the current record instead of copying them, so
// use it before the query moves or closes.
TLinhaFb TConsultaFb::Linha() {
    Comando();
    const TRegistroFb* r = RegistroAtual();
    if (!FComando->EstaPreparado() || !r)
        throw ErroUso(QStringLiteral("A consulta está fechada."));
    return TLinhaFb(FComando->Saida(), *r);
}

// Positions count from 1. The getters below come through here, so a position out of range throws
// before the record is touched.
const TDescricaoFb& TLinhaFb::Descricao(int Posicao) const {
    const int n = int(Layout->Campos.size());
    if (Posicao < 1 || Posicao > n)
        throw EUsoIndevidoFb(QStringLiteral("Campo %1 inexistente (a consulta tem %2).").arg(Posicao).arg(n));
    return Layout->Campos[std::size_t(Posicao - 1)];
}

QString TLinhaFb::GetTexto(int Posicao) const {
    return LeTexto(Descricao(Posicao), *Registro);
}

qint64 TLinhaFb::GetInteiro(int Posicao) const {
    return LeInteiro(Descricao(Posicao), *Registro);
}

qint64 TLinhaFb::GetMonetario(int Posicao) const {
    return ::LeMonetario(Descricao(Posicao), *Registro);
}

bool TLinhaFb::TextoIgual(int Posicao, QStringView Texto) const {
    return ::TextoIgual(Descricao(Posicao), *Registro, Texto);
}

TLinhaFb::TBytesTexto TLinhaFb::BytesTexto(int Posicao) const {
    TBytesTexto Texto;
    // BytesDoTexto fills Bytes and returns what goes in Conjunto, so the two belong together.
    Texto.Conjunto = BytesDoTexto(Descricao(Posicao), *Registro, Texto.Bytes);
    return Texto;
}

const TLayoutFb& TConsultaFb::LayoutSaida() const {
    return FComando->Saida();
}

// Rows read forward are replaced by the next fetch, so the base refuses changes; TConjuntoFb
// overrides this to write in its rows.
void TConsultaFb::GravaNoRegistroAtual(int, const TValorFb&) {
    throw ErroUso(QStringLiteral("Só um conjunto em memória aceita alterações locais."));
}

#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

// Dialog types, buttons and results of the one message dialog of the program.
enum TTipoDialogo : quint8 {
    mtWarning = 0,
    mtError = 1,
    mtInformation = 2,
    mtConfirmation = 3,
    mtCustom = 4
};

enum TBotaoDialogo : quint16 {
    mbYes = 1 << 0,
    mbNo = 1 << 1,
    mbOK = 1 << 2,
    mbCancel = 1 << 3,
    mbAbort = 1 << 4,
    mbRetry = 1 << 5,
    mbIgnore = 1 << 6,
    mbAll = 1 << 7,
    mbNoToAll = 1 << 8,
    mbYesToAll = 1 << 9,
    mbHelp = 1 << 10,
};
using TBotoesDialogo = quint16;

enum TResultadoModal : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

// Severity of an error object; the value is also the dialog type it is shown with.
enum TGravidade : quint8 { GravidadeAviso = 0, GravidadeErro = 1 };

// Field and section codes by which the pendency list brings the user to a faulty field.
namespace Objeto {
inline constexpr quint8 Nenhum = 0;
inline constexpr quint8 AnexoJudicialAusente = 5;
inline constexpr quint8 NiDeclarante = 6;
inline constexpr quint8 NomeDeclarante = 7; // also the calendar year and the event date
inline constexpr quint8 NaturezaDeclarante = 8;
inline constexpr quint8 CpfResponsavelCnpj = 9;
inline constexpr quint8 Retificadora = 10;
inline constexpr quint8 SituacaoEspecial = 11;
inline constexpr quint8 CpfResponsavel = 12;
inline constexpr quint8 NomeResponsavel = 13;
inline constexpr quint8 DddResponsavel = 14;
inline constexpr quint8 FoneResponsavel = 15;
inline constexpr quint8 RamalResponsavel = 16;
inline constexpr quint8 Fax = 17;
inline constexpr quint8 Email = 18;
inline constexpr quint8 NiFundo = 25;
inline constexpr quint8 NomeFundo = 26;
inline constexpr quint8 NiJudicial = 33;
inline constexpr quint8 NomeJudicial = 34;
inline constexpr quint8 DataEvento = 43;
inline constexpr quint8 ProcessoItem = 44;
inline constexpr quint8 JusticaItem = 45;
inline constexpr quint8 MunicipioItem = 46;
} // namespace Objeto

// Where an item lives decides the six codes of its fields and rows.
enum class TLocalItem { Declaracao, Fundo, Judicial };

struct TObjetosItem {
    quint8 Codigo;
    quint8 Ni;
    quint8 Nome;
    quint8 Tributaveis;
    quint8 Compensacao;
    quint8 SubJudice;
};

TObjetosItem ObjetosDoItem(TLocalItem Local);

// An error or warning: a message number with its parameters and what the pendency list needs to
// find the faulty field. The exception text is built once, when the object is made.
class TErro : public std::exception {
public:
    // Raised by strict setters: an error, OK (plus Help when there is a help context).
    TErro(quint16 Codigo, const QString& Parametros = {}, qint32 ContextoAjuda = 0);
    // Collected by checks, with the severity and buttons given.
    TErro(quint16 Codigo, const QString& Parametros, quint8 Gravidade, TBotoesDialogo Botoes,
          qint32 ContextoAjuda);
    // Collected by the verification walk, with the locating values.
    TErro(quint16 Codigo, const QString& Parametros, quint8 Gravidade, TBotoesDialogo Botoes,
          qint32 ContextoAjuda, const QString& AQuemPertence, const QString& QuemEh, quint8 Objeto);
    ~TErro() override;

    template <class E = TErro>
    static std::unique_ptr<E> CreateGravidade(quint16 Codigo, const QString& Parametros, quint8 Gravidade,
                                              TBotoesDialogo Botoes, qint32 ContextoAjuda) {
        return std::make_unique<E>(Codigo, Parametros, Gravidade, Botoes, ContextoAjuda);
    }
    template <class E = TErro>
    static std::unique_ptr<E>
    CreateObjeto(quint16 Codigo, const QString& Parametros, quint8 Gravidade, TBotoesDialogo Botoes,
                 qint32 ContextoAjuda, const QString& AQuemPertence, const QString& QuemEh, quint8 Objeto) {
        return std::make_unique<E>(Codigo, Parametros, Gravidade, Botoes, ContextoAjuda, AQuemPertence,
                                   QuemEh, Objeto);
    }

    // The raw table text: no substitution, no final period.
    static QString ObtemMensagem(int Codigo);
    // The finished sentence of a message with its ';'-separated parameters.
    static QString MontaMensagem(int Codigo, const QString& Parametros);
    // The one message dialog of the program; returns the modal result (0 when nothing was shown).
    static int ExibeMensagem(const QString& Texto, int Tipo, TBotoesDialogo Botoes, qint32 ContextoAjuda);

    QString ObtemTexto() const;
    int Exibe() const;
    const QString& Mensagem() const { return FMensagem; }
    const char* what() const noexcept override { return FMensagemUtf8.constData(); }

    quint16 Codigo = 0;
    QString Parametros;
    quint8 Gravidade = GravidadeErro;
    TBotoesDialogo Botoes = mbOK;
    qint32 ContextoAjuda = 0;
    QString AQuemPertence;
    QString QuemEh;
    quint8 Objeto = 0;

private:
    void FixaMensagem();
    QString FMensagem;
    QByteArray FMensagemUtf8;
};

// One class per origin, so that a handler can tell them apart.
#define VELT_CLASSE_ERRO(Nome)                                                                               \
    class Nome : public TErro {                                                                              \
    public:                                                                                                  \
        using TErro::TErro;                                                                                  \
    };
VELT_CLASSE_ERRO(EContribuinteInvalido)
VELT_CLASSE_ERRO(ETipoDataEventoInvalida)
VELT_CLASSE_ERRO(EFoneInvalido)
VELT_CLASSE_ERRO(EEmailInvalido)
VELT_CLASSE_ERRO(EMonetarioInvalido)
VELT_CLASSE_ERRO(EAnexoInvalido)
VELT_CLASSE_ERRO(EColecaoError)
VELT_CLASSE_ERRO(EVeltItemError)
VELT_CLASSE_ERRO(EVeltError)
#undef VELT_CLASSE_ERRO

// An ordered list of error objects that owns them.
class TErros {
public:
    TErros() = default;
    TErros(const TErros&) = delete;
    TErros& operator=(const TErros&) = delete;

    TErro* GetErro(quint16 Indice) const { return FLista.at(Indice).get(); }
    quint16 QtdeErros() const { return static_cast<quint16>(FLista.size()); }
    // Takes ownership; an entry already held, or a null one, is ignored.
    void Adiciona(std::unique_ptr<TErro> Erro);
    void Adiciona(TErro* Erro) { Adiciona(std::unique_ptr<TErro>(Erro)); }
    void Limpa() { FLista.clear(); }
    bool Contem(const TErro* Erro) const;

private:
    std::vector<std::unique_ptr<TErro>> FLista;
};

// Appends the text of every error (not warning) of the list to Texto, "; "-separated, without a
// final period, and sets TemErros when there was one.
void ConcatenaErros(const TErros& Erros, bool& TemErros, QString& Texto);

// What the model asks of the user interface. Without a user interface: no pendency window, no
// search window, and messages go to the standard error output unanswered.
using TFuncaoExibeMensagem =
    std::function<int(const QString& Texto, int Tipo, TBotoesDialogo Botoes, qint32 ContextoAjuda)>;
void DefineExibeMensagem(TFuncaoExibeMensagem Funcao);
TFuncaoExibeMensagem ObtemExibeMensagem();
void DefineGanchoPendenciasAbertas(std::function<bool()> Gancho);
void DefineGanchoMinimizaPesquisa(std::function<void()> Gancho);
bool PendenciasAbertas();
void MinimizaPesquisa();
// Shows a message even while the pendency window is open, where TErro::ExibeMensagem keeps
// messages back: for what that window, or a run started from it, must tell the user. Each caller
// says in a line why its message is one of these.
int ExibeMensagemSempre(const QString& Texto, int Tipo, TBotoesDialogo Botoes, qint32 ContextoAjuda);

/*
 * Builds the text of error objects, keeps them in owning lists and shows them to the user. The
 * constructors store the finished sentence for what(), while ObtemTexto builds it again from the
 * current fields. Exibe sends that text to ExibeMensagem, which calls the search hook, asks the
 * pendency hook whether to hold the message back, and only then calls the display function. That
 * function and the two hooks are state shared by the whole program, replaced through the Define
 * functions.
 */
#include "Erros.h"

#include "Mensagens.h"

#include <algorithm>
#include <cstdio>

namespace {

// The result is mrNone because nobody answers here. The converted bytes live until the end of the
// fprintf statement, so the pointer must not be kept.
int ExibeNoConsole(const QString& Texto, int, TBotoesDialogo, qint32) {
    std::fprintf(stderr, "%s\n", Texto.toLocal8Bit().constData());
    return mrNone;
}

// A static inside a function is made on the first call, so it is ready even for code that runs
// during static initialization.
TFuncaoExibeMensagem& Exibidor() {
    static TFuncaoExibeMensagem Funcao = ExibeNoConsole;
    return Funcao;
}

std::function<bool()>& GanchoPendencias() {
    static std::function<bool()> Gancho;
    return Gancho;
}

std::function<void()>& GanchoPesquisa() {
    static std::function<void()> Gancho;
    return Gancho;
}

// Only a positive help context adds the button: mbOK (4) with context 12 gives 4 + 1024 = 1028.
TBotoesDialogo ComAjuda(TBotoesDialogo Botoes, qint32 ContextoAjuda) {
    return ContextoAjuda > 0 ? TBotoesDialogo(Botoes | mbHelp) : Botoes;
}

} // namespace

// The values fill TObjetosItem by position, so their order must follow its fields. Each row
// continues the Objeto codes of its section: NomeFundo is 26, and the fund's items take 27 to 32.
TObjetosItem ObjetosDoItem(TLocalItem Local) {
    switch (Local) {
    case TLocalItem::Fundo:
        return {27, 28, 29, 30, 31, 32};
    case TLocalItem::Judicial:
        return {35, 36, 37, 38, 39, 40};
    case TLocalItem::Declaracao:
        break;
    }
    return {19, 20, 21, 22, 23, 24};
}

// Gravidade is not given here and keeps its default, GravidadeErro.
TErro::TErro(quint16 Codigo, const QString& Parametros, qint32 ContextoAjuda)
    : Codigo(Codigo), Parametros(Parametros), Botoes(ComAjuda(mbOK, ContextoAjuda)),
      ContextoAjuda(ContextoAjuda) {
    FixaMensagem();
}

TErro::TErro(quint16 Codigo, const QString& Parametros, quint8 Gravidade, TBotoesDialogo Botoes,
             qint32 ContextoAjuda)
    : Codigo(Codigo), Parametros(Parametros), Gravidade(Gravidade), Botoes(ComAjuda(Botoes, ContextoAjuda)),
      ContextoAjuda(ContextoAjuda) {
    FixaMensagem();
}

TErro::TErro(quint16 Codigo, const QString& Parametros, quint8 Gravidade, TBotoesDialogo Botoes,
             qint32 ContextoAjuda, const QString& AQuemPertence, const QString& QuemEh, quint8 Objeto)
    : Codigo(Codigo), Parametros(Parametros), Gravidade(Gravidade), Botoes(ComAjuda(Botoes, ContextoAjuda)),
      ContextoAjuda(ContextoAjuda), AQuemPertence(AQuemPertence), QuemEh(QuemEh), Objeto(Objeto) {
    FixaMensagem();
}

TErro::~TErro() = default;

// what() returns a bare pointer and may not throw, so its UTF-8 bytes are made beforehand and kept
// in the object. Changing Codigo or Parametros later leaves both stored texts as they were.
void TErro::FixaMensagem() {
    FMensagem = MontaMensagem(Codigo, Parametros);
    FMensagemUtf8 = FMensagem.toUtf8();
}

QString TErro::ObtemMensagem(int Codigo) {
    return TextoMensagem(Codigo);
}

// Each "%s" takes the next parameter, and what is left over goes to the end. "Campo %s de %s" with
// "CPF;Fundo;x" becomes "Campo CPF de Fundo", then ": x" and the period are added.
QString TErro::MontaMensagem(int Codigo, const QString& Parametros) {
    QString Texto = TextoMensagem(Codigo);
    const qsizetype Tamanho = Parametros.size();
    qsizetype Consumido = 0; // first character of Parametros not yet taken
    qsizetype Posicao = 0;
    bool Achou = false;
    for (;;) {
        const qsizetype Indice = Texto.indexOf(u"%s", Posicao);
        if (Indice < 0)
            break;
        Achou = true;
        QString Pedaco;
        // Once the parameters run out, Pedaco stays empty; two ';' in a row also give an empty
        // one, which still uses up its placeholder.
        if (Consumido < Tamanho) {
            const qsizetype Separador = Parametros.indexOf(u';', Consumido);
            if (Separador < 0) {
                Pedaco = Parametros.mid(Consumido);
                Consumido = Tamanho;
            } else {
                Pedaco = Parametros.mid(Consumido, Separador - Consumido);
                Consumido = Separador + 1;
            }
        }
        if (!Pedaco.isEmpty()) {
            // Plain replacement, resumed after the inserted text: a "%s" inside a parameter stays.
            Texto.replace(Indice, 2, Pedaco);
            Posicao = Indice + Pedaco.size();
        } else {
            // The placeholder goes with the character after it, so no double blank is left.
            Texto.remove(Indice, std::min<qsizetype>(3, Texto.size() - Indice));
            // The search resumes at the same index, because the rest of the text has moved back to
            // it.
            Posicao = Indice;
        }
    }
    // With no placeholder the parameters are appended whole, their ';' included.
    if (!Achou) {
        if (!Parametros.isEmpty())
            Texto += QStringLiteral(": ") + Parametros;
    } else if (Consumido < Tamanho) {
        Texto += QStringLiteral(": ") + Parametros.mid(Consumido);
    }
    // A question mark anywhere, even one from a parameter, keeps the period away. An empty text
    // comes out as a lone period.
    if (!Texto.contains(u'?') && !Texto.endsWith(u'.'))
        Texto += u'.';
    return Texto;
}

// The search hook runs even when the message is then held back. A caller that asks a question must
// expect mrNone, which is neither yes nor no.
int TErro::ExibeMensagem(const QString& Texto, int Tipo, TBotoesDialogo Botoes, qint32 ContextoAjuda) {
    MinimizaPesquisa();
    if (PendenciasAbertas())
        return mrNone;
    return Exibidor()(Texto, Tipo, Botoes, ContextoAjuda);
}

QString TErro::ObtemTexto() const {
    return MontaMensagem(Codigo, Parametros);
}

int TErro::Exibe() const {
    return ExibeMensagem(ObtemTexto(), Gravidade, Botoes, ContextoAjuda);
}

void TErros::Adiciona(std::unique_ptr<TErro> Erro) {
    if (!Erro)
        return;
    if (Contem(Erro.get())) {
        // Already ours: the caller's pointer must not free it a second time.
        (void)Erro.release();
        return;
    }
    FLista.push_back(std::move(Erro));
}

// Compares addresses, not contents: two errors with the same number and parameters are two
// entries.
bool TErros::Contem(const TErro* Erro) const {
    return std::any_of(FLista.begin(), FLista.end(), [Erro](const auto& e) { return e.get() == Erro; });
}

// TemErros is only ever set to true, so the same flag and text can gather several lists. "A." and
// "B." become "A; B": each final period goes before the next separator is added.
void ConcatenaErros(const TErros& Erros, bool& TemErros, QString& Texto) {
    for (quint16 i = 0; i < Erros.QtdeErros(); ++i) {
        const TErro* Erro = Erros.GetErro(i);
        if (Erro->Gravidade != GravidadeErro)
            continue;
        TemErros = true;
        if (!Texto.isEmpty())
            Texto += u"; ";
        Texto += Erro->ObtemTexto();
        if (Texto.endsWith(u'.'))
            Texto.chop(1);
    }
}

// An empty function puts the console back, so Exibidor never holds one that would throw when
// called.
void DefineExibeMensagem(TFuncaoExibeMensagem Funcao) {
    Exibidor() = Funcao ? std::move(Funcao) : ExibeNoConsole;
}
// The result is a copy, which a caller can keep and hand back to DefineExibeMensagem later.
TFuncaoExibeMensagem ObtemExibeMensagem() {
    return Exibidor();
}
// Goes past both hooks, so the search window is not minimized either.
int ExibeMensagemSempre(const QString& Texto, int Tipo, TBotoesDialogo Botoes, qint32 ContextoAjuda) {
    return Exibidor()(Texto, Tipo, Botoes, ContextoAjuda);
}
// An empty hook is accepted and removes the current one; PendenciasAbertas then answers false.
void DefineGanchoPendenciasAbertas(std::function<bool()> Gancho) {
    GanchoPendencias() = std::move(Gancho);
}
void DefineGanchoMinimizaPesquisa(std::function<void()> Gancho) {
    GanchoPesquisa() = std::move(Gancho);
}

bool PendenciasAbertas() {
    const auto& Gancho = GanchoPendencias();
    return Gancho && Gancho();
}

void MinimizaPesquisa() {
    if (const auto& Gancho = GanchoPesquisa())
        Gancho();
}

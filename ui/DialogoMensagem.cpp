/*
 * Builds and runs a modal message box from a text, a type and a mask of buttons, and returns the
 * result of the button that closed it. The type picks the icon and the caption, and a fixed table
 * gives the buttons their order, texts and results. The Help button calls a replaceable function
 * and leaves the dialog open. Closing without a button is turned into an answer taken from the
 * mask.
 */
#include "DialogoMensagem.h"

#include "LetrasDosBotoes.h"
#include "UtilInterface.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

std::function<void(qint32)>& AbreAjuda() {
    static std::function<void(qint32)> Funcao = [](qint32 Contexto) { AbrePaginaAjuda(Contexto); };
    return Funcao;
}

// The table's order also decides the default button, so moving a row can change what Enter
// answers.
struct TBotaoDef {
    TBotaoDialogo Botao;
    const char* Texto;
    int Resultado;
};

// In the order the buttons stand in the dialog.
constexpr std::array<TBotaoDef, 11> Botoes = {{
    {mbYes, "&Sim", mrYes},
    {mbNo, "&Não", mrNo},
    {mbOK, "OK", mrOk},
    {mbCancel, "Cancelar", mrCancel},
    {mbAbort, "&Abortar", mrAbort},
    {mbRetry, "&Repetir", mrRetry},
    {mbIgnore, "&Ignorar", mrIgnore},
    {mbAll, "&Todos", mrAll},
    {mbNoToAll, "N&ão para todos", mrNoToAll},
    {mbYesToAll, "Sim para &todos", mrYesToAll},
    {mbHelp, "Aj&uda", mrNone},
}};

QStyle::StandardPixmap IconeDoTipo(int Tipo) {
    switch (Tipo) {
    case mtWarning:
        return QStyle::SP_MessageBoxWarning;
    case mtError:
        return QStyle::SP_MessageBoxCritical;
    case mtConfirmation:
        return QStyle::SP_MessageBoxQuestion;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

} // namespace

QString TituloDialogo(int Tipo) {
    switch (Tipo) {
    case mtWarning:
        return QStringLiteral("Atenção");
    case mtError:
        return QStringLiteral("Erro");
    case mtInformation:
        return QStringLiteral("Informação");
    case mtConfirmation:
        return QStringLiteral("Confirmação");
    default:
        // Other types carry the main window's title, or a fixed one while there is no main window.
        if (const QWidget* Janela = ObtemJanelaPrincipal())
            return Janela->windowTitle();
        return QStringLiteral("Velt 2007");
    }
}

int ExibeDialogoMensagem(const QString& Texto, int Tipo, TBotoesDialogo Mascara, qint32 ContextoAjuda) {
    if (ContextoAjuda > 0)
        Mascara |= mbHelp;
    // Help alone could not answer the dialog, so OK joins it: an empty mask with context 5 shows
    // OK and Help.
    if ((Mascara & ~mbHelp) == 0)
        Mascara |= mbOK;

    QDialog Dialogo(QApplication::activeWindow());
    Dialogo.setObjectName(QStringLiteral("DialogoMensagem"));
    Dialogo.setWindowTitle(TituloDialogo(Tipo));
    auto* Icone = new QLabel;
    const int Lado = Dialogo.style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    Icone->setPixmap(Dialogo.style()->standardIcon(IconeDoTipo(Tipo)).pixmap(Lado, Lado));
    Icone->setAlignment(Qt::AlignTop);
    auto* Rotulo = new QLabel(Texto);
    Rotulo->setObjectName(QStringLiteral("LbMensagem"));
    // Plain text keeps characters such as < in the message from being read as markup.
    Rotulo->setTextFormat(Qt::PlainText);
    // An address or a file name the message gives can be copied from it.
    Rotulo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Rotulo->setWordWrap(true);
    // Wide enough for the longest word within reason: an address or a path stays on one line.
    int Palavra = 0;
    for (const QString& p : Texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        Palavra = std::max(Palavra, Rotulo->fontMetrics().horizontalAdvance(p) + 4);
    // The longest word sets the minimum width between 320 and 640 pixels: a word of 500 plus the
    // margin of 4 gives 504, while one of 900 stops at 640.
    Rotulo->setMinimumWidth(std::clamp(Palavra, 320, 640));

    auto* Caixa = new QDialogButtonBox;
    int Resultado = mrNone;
    bool PrimeiroBotao = true;
    for (const TBotaoDef& b : Botoes) {
        if (!(Mascara & b.Botao))
            continue;
        // With the action role the button box does not accept or reject by itself; the click
        // handlers below decide.
        auto* Botao =
            Caixa->addButton(QString::fromUtf8(b.Texto),
                             b.Botao == mbHelp ? QDialogButtonBox::HelpRole : QDialogButtonBox::ActionRole);
        if (b.Botao == mbHelp) {
            QObject::connect(Botao, &QPushButton::clicked, [ContextoAjuda] {
                // Read at the click, so a function set after the dialog opened is used; an empty
                // one makes the button do nothing.
                if (AbreAjuda())
                    AbreAjuda()(ContextoAjuda);
            });
            continue;
        }
        // The first button shown, Help aside, answers Enter: Yes and No together make Yes the
        // default.
        if (PrimeiroBotao) {
            Botao->setDefault(true);
            PrimeiroBotao = false;
        }
        const int r = b.Resultado;
        // The references to the dialog and the result hold because exec returns before either goes
        // out of scope.
        QObject::connect(Botao, &QPushButton::clicked, &Dialogo, [&Dialogo, &Resultado, r] {
            Resultado = r;
            Dialogo.accept();
        });
    }

    auto* Linha = new QHBoxLayout;
    Linha->addWidget(Icone);
    Linha->addWidget(Rotulo, 1);
    auto* Layout = new QVBoxLayout(&Dialogo);
    Layout->addLayout(Linha);
    Layout->addWidget(Caixa);
    InstalaLetrasDosBotoes(Dialogo, *Caixa);
    // Esc answers Cancel (or No) when the dialog has it, as the platform dialog does.
    Dialogo.exec();
    // Reached when the dialog was closed by Esc or its title bar. With neither Cancel, No nor OK
    // in the mask, as with Abort and Retry alone, the caller gets mrNone and must expect it.
    if (Resultado == mrNone) {
        if (Mascara & mbCancel)
            Resultado = mrCancel;
        else if (Mascara & mbNo)
            Resultado = mrNo;
        else if (Mascara & mbOK)
            Resultado = mrOk;
    }
    return Resultado;
}

void InstalaDialogoMensagem() {
    DefineExibeMensagem(ExibeDialogoMensagem);
}

// Replaces the default for later clicks in the whole program; an empty function is accepted.
void DefineAbreAjuda(std::function<void(qint32)> Funcao) {
    AbreAjuda() = std::move(Funcao);
}

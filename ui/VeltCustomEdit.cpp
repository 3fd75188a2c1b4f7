/*
 * Implements the fields that edit a bound data item: a single-line edit and a plain-text memo.
 * Text travels from the item through TextoExibicao into the widget, unformatted while the focus is
 * inside and formatted otherwise, and back through GravaValor when Confirma finds a modified text.
 * Confirma is reached on losing the focus, through ConfirmaSaida and, in the single-line edit,
 * after a money drop. The modified flag tells typed text from the program's own, so code that sets
 * text must leave that flag right. A refused text arrives as a thrown TErro, and the field then
 * takes the focus back.
 */
#include "VeltCustomEdit.h"

#include "DadoBasico.h"
#include "Erros.h"
#include "Monetario.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>

#include <limits>
#include <utility>

namespace {

// Shift and the left button start a money drag once the mouse has moved this far.
constexpr int DistanciaArrastoEdit = 20;

} // namespace

// ------------------------------------------------------------------------------------ TVeltCustomEdit

TVeltCustomEdit::TVeltCustomEdit(QWidget* Parent) : TEditExibicaoAdiada(Parent) {
    InstalaConfirmacaoPorClique();
    setAcceptDrops(true);
}

TVeltCustomEdit::~TVeltCustomEdit() = default;

QString TVeltCustomEdit::TextoExibicao(bool) const {
    return text();
}

// The base edit has no item to store into: TemDado is false here, so Confirma returns before it
// gets this far.
void TVeltCustomEdit::GravaValor(const QString&) {}

bool TVeltCustomEdit::CancelamentoAtivo() const {
    // Only while the focus leaves: a value dropped here is stored whatever has the focus.
    return Saindo && ObtemResultadoModal(DestinoFocoAtual()) == mrCancel;
}

// True also covers the cases with nothing to store: no item, an unmodified text or a leave towards
// a cancel button. The modified flag is left to the callers, which clear it after a true result; a
// refused text stays modified, so the next leave tries it again.
bool TVeltCustomEdit::Confirma() {
    if (!TemDado() || !isModified() || CancelamentoAtivo())
        return true;
    try {
        GravaValor(text());
    } catch (const TErro& Erro) {
        // Set before the focus returns, as focusInEvent would otherwise put the item's text over
        // the refused one.
        MantemTexto = true;
        setFocus(Qt::OtherFocusReason);
        Erro.Exibe();
        selectAll();
        return false;
    }
    if (AposModificar)
        AposModificar(this);
    return true;
}

// Clearing the flag after a store keeps the focus loss that may follow from storing the same text
// again. Aceito starts false and so stays false when Confirma ends in an exception.
bool TVeltCustomEdit::ConfirmaSaida(QWidget*) {
    bool Aceito = false;
    const TMarcaSaida Marca(Saindo);
    ExecutaProtegido([&] { Aceito = Confirma(); });
    if (Aceito)
        setModified(false);
    return Aceito;
}

void TVeltCustomEdit::focusInEvent(QFocusEvent* Evento) {
    // Back from a dialog, a menu or another window: the typed text stays as it was.
    if (!RetornoDeJanela(*Evento)) {
        if (!MantemTexto && TemDado()) {
            // The selected text is replaced by the first key typed. setText also clears the
            // modified flag, so a fresh entry has nothing to store.
            setText(TextoExibicao(false));
            selectAll();
        }
        MantemTexto = false;
    }
    QLineEdit::focusInEvent(Evento);
    if (!RetornoDeJanela(*Evento) && OnEnter)
        ExecutaProtegido([&] { OnEnter(this); });
}

// The order matters: store, show the formatted text, then raise OnExit, which does not run after a
// refusal. A leave towards a cancel button counts as accepted without a store, so the item's text
// replaces the typed one. The flag is cleared last, so a text changed by OnExit does not count as
// typed.
void TVeltCustomEdit::Sai() {
    bool Aceito = false;
    const TMarcaSaida Marca(Saindo);
    if (!ExecutaProtegido([&] { Aceito = Confirma(); }) || !Aceito)
        return;
    if (TemDado())
        setText(TextoExibicao(true));
    if (OnExit)
        ExecutaProtegido([&] { OnExit(this); });
    setModified(false);
}

void TVeltCustomEdit::focusOutEvent(QFocusEvent* Evento) {
    QLineEdit::focusOutEvent(Evento);
    // Focus lost to a dialog (the error message among them), a menu or another window stores nothing.
    if (!RetornoDeJanela(*Evento))
        Sai();
}

bool TVeltCustomEdit::CabeNaCaixa(const QString& Texto) const {
    if (!Limitado)
        return true;
    QStyleOptionFrame Opcao;
    initStyleOption(&Opcao);
    const QRect Caixa = style()->subElementRect(QStyle::SE_LineEditContents, &Opcao, this);
    const QMargins Margens = textMargins();
    // The line edit keeps two pixels of its own on each side of the text.
    const int Largura = Caixa.width() - Margens.left() - Margens.right() - 4;
    return fontMetrics().horizontalAdvance(Texto) <= Largura;
}

void TVeltCustomEdit::InsereFiltrado(const QString& Digitado) {
    const auto Cabe = [this](const QString& Texto) {
        return (FMaximoDigitado == 0 || Texto.size() <= FMaximoDigitado) && CabeNaCaixa(Texto);
    };
    // The :: reaches the shared filter function, which this method's own name hides. A true result
    // moves the focus to the next control.
    if (::InsereFiltrado(*this, TipoDeDado, Digitado, Cabe))
        AvancaControle(this);
}

void TVeltCustomEdit::keyPressEvent(QKeyEvent* Evento) {
    switch (Evento->key()) {
    case Qt::Key_Escape:
        setText(TextoExibicao(false));
        setModified(false);
        selectAll();
        // Escape ends here: passed on to a parent dialog, it would close it.
        Evento->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Evento->accept();
        if (OnPressEnter)
            ExecutaProtegido([&] { OnPressEnter(this); });
        else if (AutoAvanco)
            AvancaControle(this);
        return;
    default:
        break;
    }
    if (Evento->matches(QKeySequence::Paste)) {
        // QLineEdit's own paste would skip the paste rule of the data kind.
        Cola();
        Evento->accept();
        return;
    }
    const QString Digitado = Evento->text();
    // Codes below 32, such as Backspace (8) or Tab (9), are control characters and go on to
    // QLineEdit.
    const bool Imprimivel = !Digitado.isEmpty() && Digitado.at(0).unicode() >= 32;
    // Alt with a letter is a command of the window, never a character of the field.
    if (Imprimivel && (Evento->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
        Evento->ignore();
        return;
    }
    if (Imprimivel && !(Evento->modifiers() & Qt::ControlModifier) && !isReadOnly()) {
        InsereFiltrado(Digitado);
        Evento->accept();
        return;
    }
    QLineEdit::keyPressEvent(Evento);
}

void TVeltCustomEdit::inputMethodEvent(QInputMethodEvent* Evento) {
    // Dead keys and input methods commit their characters here, past the key filter.
    if (Evento->commitString().isEmpty() || TipoDeDado == TTipoDeDado::AlfaNumerico || isReadOnly()) {
        QLineEdit::inputMethodEvent(Evento);
        return;
    }
    const QString Digitado = Evento->commitString();
    // The event is split in two: QLineEdit gets a copy with the composing text and the range to
    // replace but nothing to commit, and the committed characters then pass the filter.
    QInputMethodEvent SemTexto(Evento->preeditString(), Evento->attributes());
    SemTexto.setCommitString({}, Evento->replacementStart(), Evento->replacementLength());
    QLineEdit::inputMethodEvent(&SemTexto);
    InsereFiltrado(Digitado);
    Evento->accept();
}

void TVeltCustomEdit::Cola(QClipboard::Mode Modo) {
    if (isReadOnly())
        return;
    QString Colado = QApplication::clipboard()->text(Modo);
    if (!ColagemPermitida(TipoDeDado, Colado))
        return;
    // The selection is about to be replaced, so it counts as room: a limit of 10 with 8
    // characters, 3 of them selected, leaves 10 - (8 - 3) = 5. A display form longer than the
    // limit would give a negative number, hence the floor of 0.
    if (FMaximoDigitado > 0)
        Colado.truncate(std::max<qsizetype>(FMaximoDigitado - (text().size() - selectedText().size()), 0));
    insert(Colado);
}

void TVeltCustomEdit::contextMenuEvent(QContextMenuEvent* Evento) {
    std::unique_ptr<QMenu> Menu(createStandardContextMenu());
    for (QAction* Acao : Menu->actions()) {
        // The standard menu is wired to QLineEdit's own paste, so this action is led to Cola
        // instead. Its old connections go first, or one click would paste twice.
        if (Acao->objectName() == QLatin1String("edit-paste")) {
            Acao->disconnect();
            connect(Acao, &QAction::triggered, this, [this] { Cola(); });
        }
    }
    Menu->exec(Evento->globalPos());
}

void TVeltCustomEdit::mousePressEvent(QMouseEvent* Evento) {
    // The press only arms the drag. It still reaches QLineEdit, so Shift with a plain click
    // extends the selection as usual.
    ArrastoPendente = Evento->button() == Qt::LeftButton && (Evento->modifiers() & Qt::ShiftModifier) &&
                      TipoDeDado == TTipoDeDado::Numerico;
    InicioArrasto = Evento->position().toPoint();
    if (Evento->button() == Qt::MiddleButton) {
        // The selection paste goes through the same rule as Ctrl+V.
        Cola(QClipboard::Selection);
        Evento->accept();
        return;
    }
    QLineEdit::mousePressEvent(Evento);
}

void TVeltCustomEdit::mouseMoveEvent(QMouseEvent* Evento) {
    if (ArrastoPendente && (Evento->buttons() & Qt::LeftButton) &&
        PassouDistancia(InicioArrasto, Evento->position().toPoint(), DistanciaArrastoEdit)) {
        // Cleared before the drag starts, so that later moves cannot start a second one.
        ArrastoPendente = false;
        IniciaArrastoMonetario(this, text());
        return;
    }
    QLineEdit::mouseMoveEvent(Evento);
}

void TVeltCustomEdit::mouseReleaseEvent(QMouseEvent* Evento) {
    ArrastoPendente = false;
    // The press has already pasted; QLineEdit would paste the selection again on the release, past
    // the paste rule.
    if (Evento->button() == Qt::MiddleButton) {
        Evento->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(Evento);
}

// A money drag is judged by the data kind alone; other drags must carry text that the paste rule
// allows.
bool TVeltCustomEdit::AceitaArrasto(const QMimeData* Dados) const {
    if (isReadOnly() || !Dados)
        return false;
    if (DragMonetario(Dados))
        return TipoDeDado == TTipoDeDado::Numerico;
    return Dados->hasText() && ColagemPermitida(TipoDeDado, Dados->text());
}

bool TVeltCustomEdit::AvaliaArrasto(QDragMoveEvent* Evento) {
    // A refusal also returns true: the event is answered, and QLineEdit must not get to accept it.
    if (!AceitaArrasto(Evento->mimeData())) {
        Evento->ignore();
        return true;
    }
    if (!DragMonetario(Evento->mimeData()))
        return false;
    Evento->acceptProposedAction();
    return true;
}

void TVeltCustomEdit::dragEnterEvent(QDragEnterEvent* Evento) {
    if (!AvaliaArrasto(Evento))
        QLineEdit::dragEnterEvent(Evento);
}

void TVeltCustomEdit::dragMoveEvent(QDragMoveEvent* Evento) {
    if (!AvaliaArrasto(Evento))
        QLineEdit::dragMoveEvent(Evento);
}

void TVeltCustomEdit::dropEvent(QDropEvent* Evento) {
    if (!AceitaArrasto(Evento->mimeData())) {
        Evento->ignore();
        return;
    }
    const TDragMonetario* Drag = DragMonetario(Evento->mimeData());
    if (!Drag) {
        QLineEdit::dropEvent(Evento);
        return;
    }
    Evento->acceptProposedAction();
    setText(Drag->GetValor()->GetTexto());
    // setText has just cleared the flag, and Confirma stores nothing without it.
    setModified(true);
    bool Aceito = false;
    ExecutaProtegido([&] { Aceito = Confirma(); });
    if (Aceito)
        setModified(false);
}

// ------------------------------------------------------------------------------------------ TVeltEdit

TVeltEdit::TVeltEdit(QWidget* Parent) : TVeltCustomEdit(Parent) {}

TVeltEdit::~TVeltEdit() {
    // Unbinds first, so that the item is not left with an observer that no longer exists.
    Associa(nullptr);
}

void TVeltEdit::Associa(TDadoBasico* Item) {
    Dado.Associa(Item, this);
    MostraTexto();
}

// With the focus inside, a change of the item replaces what was typed, and setText clears the
// modified flag with it.
void TVeltEdit::MostraTexto() {
    const bool Foco = hasFocus();
    const QString Texto = TextoExibicao(!Foco);
    // Paging sets the same texts again and again: an edit nobody is in keeps them as they are.
    if (!Foco && !isModified() && !hasSelectedText() && Texto == text())
        return;
    // Out of the edit, a text laid out only once it is painted: paging passes many between paints.
    if (Foco)
        setText(Texto);
    else
        ExibeTexto(Texto);
}

QString TVeltEdit::TextoExibicao(bool Formatado) const {
    if (!Dado.Item())
        return {};
    return Formatado ? Dado.Item()->GetTextoFormatado() : Dado.Item()->GetTexto();
}

void TVeltEdit::GravaValor(const QString& Texto) {
    if (Dado.Item())
        Dado.Item()->SetTexto(Texto);
}

void TVeltEdit::AoAlterar(IObservavel*) {
    if (ExibicaoSuspensa)
        MudouSuspenso = true;
    else
        MostraTexto();
}

void TVeltEdit::SuspendeExibicao(bool Valor) {
    ExibicaoSuspensa = Valor;
    // The mark is read and cleared in one step, so a release without a change, or a second
    // release, shows nothing.
    if (!Valor && std::exchange(MudouSuspenso, false))
        MostraTexto();
}

void TVeltEdit::AoLiberar(IObservavel* Item) {
    Dado.Libera(Item);
}

// ------------------------------------------------------------------------------------------ TVeltMemo

TVeltMemo::TVeltMemo(QWidget* Parent) : QPlainTextEdit(Parent) {
    InstalaConfirmacaoPorClique();
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

TVeltMemo::~TVeltMemo() {
    Associa(nullptr);
}

void TVeltMemo::Associa(TTexto* Item) {
    Texto.Associa(Item, this);
    MostraTexto();
}

void TVeltMemo::MostraTexto() {
    setPlainText(TextoExibicao(!hasFocus()));
    // The item's own text must not count as typed, or leaving the memo would store it again.
    document()->setModified(false);
}

QString TVeltMemo::TextoExibicao(bool Formatado) const {
    if (!Texto.Item())
        return {};
    return Formatado ? Texto.Item()->GetTextoFormatado() : Texto.Item()->GetTexto();
}

void TVeltMemo::GravaValor(const QString& Valor) {
    if (Texto.Item())
        Texto.Item()->SetTexto(Valor);
}

bool TVeltMemo::CancelamentoAtivo() const {
    return Saindo && ObtemResultadoModal(DestinoFocoAtual()) == mrCancel;
}

bool TVeltMemo::Confirma() {
    if (!TemDado() || !document()->isModified() || CancelamentoAtivo())
        return true;
    try {
        GravaValor(toPlainText());
    } catch (const TErro& Erro) {
        // No mark to keep the text is needed here: focusInEvent leaves a modified document alone,
        // and a refused one still is modified.
        setFocus(Qt::OtherFocusReason);
        Erro.Exibe();
        return false;
    }
    return true;
}

bool TVeltMemo::ConfirmaSaida(QWidget*) {
    // Goes before the store, so that the item gets the text without its blank lines.
    RemoveLinhasVazias();
    bool Aceito = false;
    const TMarcaSaida Marca(Saindo);
    ExecutaProtegido([&] { Aceito = Confirma(); });
    if (Aceito)
        document()->setModified(false);
    return Aceito;
}

void TVeltMemo::RemoveLinhasVazias() {
    QStringList Linhas = toPlainText().split(u'\n');
    bool Removeu = false;
    // Runs from the last line to the first, so a removal does not shift the lines still to be
    // checked. A line of spaces alone counts as blank.
    for (qsizetype I = Linhas.size() - 1; I >= 0; --I) {
        if (Linhas.at(I).trimmed().isEmpty()) {
            Linhas.removeAt(I);
            Removeu = true;
        }
    }
    if (!Removeu)
        return;
    // Replacing the text must not change the flag either way: a typed change would be missed by
    // Confirma, or an untouched text stored.
    const bool Modificado = document()->isModified();
    setPlainText(Linhas.join(u'\n'));
    document()->setModified(Modificado);
}

void TVeltMemo::focusInEvent(QFocusEvent* Evento) {
    if (!RetornoDeJanela(*Evento) && !document()->isModified() && TemDado()) {
        setPlainText(TextoExibicao(false));
        document()->setModified(false);
        selectAll();
    }
    QPlainTextEdit::focusInEvent(Evento);
}

void TVeltMemo::focusOutEvent(QFocusEvent* Evento) {
    QPlainTextEdit::focusOutEvent(Evento);
    if (RetornoDeJanela(*Evento))
        return;
    RemoveLinhasVazias();
    bool Aceito = false;
    const TMarcaSaida Marca(Saindo);
    if (!ExecutaProtegido([&] { Aceito = Confirma(); }) || !Aceito)
        return;
    // Shows the formatted text and clears the modified flag; after a leave towards a cancel button
    // this drops what was typed.
    MostraTexto();
}

qsizetype TVeltMemo::Espaco() const {
    if (FMaximoDigitado == 0)
        return std::numeric_limits<qsizetype>::max();
    // characterCount includes the closing paragraph mark, which nobody typed, so one is taken off.
    // With a limit of 100, a count of 41 and 10 selected, 30 are taken and 70 remain.
    const qsizetype Ocupado = document()->characterCount() - 1 - textCursor().selectedText().size();
    return std::max<qsizetype>(FMaximoDigitado - Ocupado, 0);
}

void TVeltMemo::keyPressEvent(QKeyEvent* Evento) {
    if (FMaximoDigitado > 0 && !isReadOnly() && !(Evento->modifiers() & Qt::ControlModifier)) {
        // Enter carries a control character as its text, so it is known by its key and counted as
        // one line break. Backspace and its like pass even when the memo is full.
        const bool Quebra = Evento->key() == Qt::Key_Return || Evento->key() == Qt::Key_Enter;
        const QString Digitado = Quebra ? QStringLiteral("\n") : Evento->text();
        const bool Texto = Quebra || (!Digitado.isEmpty() && Digitado.at(0).unicode() >= 32);
        if (Texto && Digitado.size() > Espaco()) {
            Evento->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(Evento);
}

void TVeltMemo::inputMethodEvent(QInputMethodEvent* Evento) {
    if (FMaximoDigitado == 0 || Evento->commitString().size() <= Espaco()) {
        QPlainTextEdit::inputMethodEvent(Evento);
        return;
    }
    // A commit that does not fit is cut rather than refused, with the composing text and the range
    // to replace kept.
    QInputMethodEvent Cortado(Evento->preeditString(), Evento->attributes());
    Cortado.setCommitString(Evento->commitString().left(Espaco()), Evento->replacementStart(),
                            Evento->replacementLength());
    QPlainTextEdit::inputMethodEvent(&Cortado);
    Evento->accept();
}

void TVeltMemo::insertFromMimeData(const QMimeData* Origem) {
    if (FMaximoDigitado == 0 || !Origem || !Origem->hasText()) {
        QPlainTextEdit::insertFromMimeData(Origem);
        return;
    }
    // Pasted or dropped text is taken as plain text, cut to the room left.
    QString Texto = Origem->text();
    // Unified before the cut, so that each break counts as one character: three lines of two
    // letters joined by CR LF shrink from 10 characters to 8.
    Texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Texto.replace(u'\r', u'\n');
    QMimeData Cortado;
    Cortado.setText(Texto.left(Espaco()));
    QPlainTextEdit::insertFromMimeData(&Cortado);
}

void TVeltMemo::AoAlterar(IObservavel*) {
    MostraTexto();
}

void TVeltMemo::AoLiberar(IObservavel* Item) {
    Texto.Libera(Item);
}

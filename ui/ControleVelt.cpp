/*
 * Gives the bound controls their shared behaviour around focus, errors, typing and drags. An
 * application-wide filter makes the focused field store its value before a mouse press elsewhere
 * moves the focus, and can cancel that press. Actions run through a guard that turns exceptions
 * into a message or passes them to a replaceable handler; drags go through the same guard. A
 * tracker turns focus changes into leave and enter signals for the containers around the focused
 * widget. The filter, the handler and the drag function are kept once for the process.
 */
#include "ControleVelt.h"

#include "Erros.h"
#include "Monetario.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDrag>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWindow>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

TTratadorExcecao& Tratador() {
    static TTratadorExcecao T;
    return T;
}

// Sees mouse presses before the widget under the mouse takes the focus.
class TFiltroClique : public QObject {
public:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (Evento->type() != QEvent::MouseButtonPress && Evento->type() != QEvent::MouseButtonDblClick)
            return false;
        // A press from the window system reaches the window first: the application gives the focus
        // to the widget under the mouse before any filter of that widget sees the press.
        auto* Alvo = qobject_cast<QWidget*>(Objeto);
        if (auto* Janela = qobject_cast<QWindow*>(Objeto)) {
            for (QWidget* Topo : QApplication::topLevelWidgets()) {
                if (Topo->windowHandle() == Janela) {
                    // The position is relative to the window, which is what childAt expects of a
                    // top-level widget.
                    const QPoint Ponto = static_cast<QMouseEvent*>(Evento)->position().toPoint();
                    Alvo = Topo->childAt(Ponto);
                    if (!Alvo)
                        Alvo = Topo;
                    break;
                }
            }
        }
        QWidget* Focado = QApplication::focusWidget();
        // Storing may open a dialog with its own event loop; presses arriving meanwhile must not
        // start a second store, so Emitindo lets them through. Presses in another window do not
        // store either.
        if (!Alvo || !Focado || Emitindo || Alvo->window() != Focado->window())
            return false;
        // The field itself, its own children (a grid's cell editor) and presses inside it stay.
        QWidget* Campo = Focado;
        IControleConfirmavel* Controle = nullptr;
        // The focus may sit in an inner editor, so the nearest confirmable ancestor stands for the
        // whole field.
        for (QWidget* W = Focado; W; W = W->parentWidget()) {
            if ((Controle = dynamic_cast<IControleConfirmavel*>(W))) {
                Campo = W;
                break;
            }
        }
        if (!Controle || Alvo == Campo || Campo->isAncestorOf(Alvo))
            return false;
        QWidget* Recebe = Alvo;
        // Finds who would really take the focus by a click. A widget that accepts only Tab is
        // passed over for its parent; if nothing up to the window accepts clicks, the field keeps
        // the focus and nothing is stored.
        while (Recebe && !(Recebe->focusPolicy() & Qt::ClickFocus))
            Recebe = Recebe->isWindow() ? nullptr : Recebe->parentWidget();
        if (!Recebe || Recebe == Campo || Campo->isAncestorOf(Recebe))
            return false;
        Emitindo = true;
        // Set before the call so that DestinoFocoAtual answers the receiver while the focus is
        // still on the field.
        Destino = Recebe;
        const bool Aceito = Controle->ConfirmaSaida(Recebe);
        Destino = nullptr;
        Emitindo = false;
        // True stops the event, so after a refusal the clicked control never sees the press.
        return !Aceito;
    }

    bool Emitindo = false;
    QPointer<QWidget> Destino;
};

TFiltroClique* FiltroClique = nullptr;

} // namespace

void DefineTratadorExcecao(TTratadorExcecao T) {
    Tratador() = std::move(T);
}

void TrataExcecao(const std::exception& Excecao) {
    if (Tratador()) {
        Tratador()(Excecao);
        return;
    }
    TErro::ExibeMensagem(QString::fromUtf8(Excecao.what()), mtError, mbOK, 0);
}

// Answers true only when Acao ran to its end. A TErro shows itself and does not reach the
// installed handler; anything not derived from std::exception is reported with a fixed text.
bool ExecutaProtegido(const std::function<void()>& Acao) {
    try {
        Acao();
        return true;
    } catch (const TErro& Erro) {
        Erro.Exibe();
    } catch (const std::exception& Excecao) {
        TrataExcecao(Excecao);
    } catch (...) {
        TrataExcecao(std::runtime_error("Erro desconhecido"));
    }
    return false;
}

void DefineResultadoModal(QAbstractButton* Botao, int Resultado) {
    Botao->setProperty(PropriedadeResultadoModal, Resultado);
}

int ObtemResultadoModal(const QWidget* Controle) {
    if (!qobject_cast<const QAbstractButton*>(Controle))
        return mrNone;
    // A button that was never given a result has no such property and yields 0.
    return Controle->property(PropriedadeResultadoModal).toInt();
}

void InstalaConfirmacaoPorClique() {
    if (FiltroClique)
        return;
    FiltroClique = new TFiltroClique;
    qApp->installEventFilter(FiltroClique);
}

QWidget* DestinoFocoAtual() {
    if (FiltroClique && FiltroClique->Destino)
        return FiltroClique->Destino;
    return QApplication::focusWidget();
}

bool RetornoDeJanela(const QFocusEvent& Evento) {
    return Evento.reason() == Qt::ActiveWindowFocusReason || Evento.reason() == Qt::PopupFocusReason ||
           Evento.reason() == Qt::MenuBarFocusReason;
}

const TDragMonetario* DragMonetario(const QMimeData* Dados) {
    return dynamic_cast<const TDragMonetario*>(Dados);
}

namespace {

void ArrastoDaPlataforma(QWidget* Origem, std::unique_ptr<TDragMonetario> Dados) {
    auto* Arrasto = new QDrag(Origem);
    // The drag object takes ownership of the data, hence the release.
    Arrasto->setMimeData(Dados.release());
    Arrasto->exec(Qt::CopyAction);
}

TExecutaArrasto& ExecutaArrasto() {
    static TExecutaArrasto Funcao = ArrastoDaPlataforma;
    return Funcao;
}

} // namespace

void DefineExecutaArrasto(TExecutaArrasto Funcao) {
    // An empty function brings back the platform's drag, so the stored one can be called without a
    // check.
    ExecutaArrasto() = Funcao ? std::move(Funcao) : TExecutaArrasto(ArrastoDaPlataforma);
}

void IniciaArrastoMonetario(QWidget* Origem, const QString& Texto) {
    ExecutaProtegido([&] { ExecutaArrasto()(Origem, std::make_unique<TDragMonetario>(Texto)); });
}

// Measured per axis, not along the diagonal: with a distance of 10, a move of (8, 8) does not
// count, while (10, 0) does.
bool PassouDistancia(const QPoint& Inicio, const QPoint& Agora, int Distancia) {
    const QPoint D = Agora - Inicio;
    return std::abs(D.x()) >= Distancia || std::abs(D.y()) >= Distancia;
}

bool InsereFiltrado(QLineEdit& Edit, TTipoDeDado Tipo, const QString& Digitado,
                    const std::function<bool(const QString&)>& Cabe) {
    QString Texto = Edit.text();
    // A selection is the range to be replaced; without one the range is empty and lies at the
    // cursor.
    int Inicio = Edit.hasSelectedText() ? Edit.selectionStart() : Edit.cursorPosition();
    int Tamanho = Edit.hasSelectedText() ? int(Edit.selectedText().size()) : 0;
    const TResultadoTexto R = FiltraTexto(Tipo, Texto, Inicio, Tamanho, Digitado);
    if (R.Inserido.isEmpty() || (Cabe && !Cabe(Texto)) ||
        (Edit.maxLength() > 0 && Texto.size() > Edit.maxLength()))
        return false;
    // Inserting, rather than setting the whole text, replaces the selection and keeps the edit's
    // undo history.
    Edit.insert(R.Inserido);
    // False also comes from the refusal above, so the caller cannot tell a refused text from one
    // inserted without advancing.
    return R.Avanca;
}

void AvancaControle(QWidget* Controle) {
    // A queued Tab: the move runs through the field's own leaving, as the user's Tab would.
    QCoreApplication::postEvent(Controle, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

TRastreadorFoco& TRastreadorFoco::Instancia() {
    // Made at the first call, which must come after the application object exists because the
    // constructor connects to it; never destroyed.
    static TRastreadorFoco* R = new TRastreadorFoco;
    return *R;
}

TRastreadorFoco::TRastreadorFoco() {
    connect(qApp, &QApplication::focusChanged, this, &TRastreadorFoco::AoMudarFoco);
}

bool TRastreadorFoco::EhEscopo(const QWidget* W) {
    if (W->property("EscopoFoco").toBool() || qobject_cast<const QGroupBox*>(W))
        return true;
    // Only the plain frame: labels, scroll areas and the other frame subclasses are controls.
    return W->metaObject() == &QFrame::staticMetaObject;
}

void TRastreadorFoco::AoMudarFoco(QWidget* Anterior, QWidget* Atual) {
    auto Escopos = [](QWidget* W) {
        std::vector<QWidget*> Lista; // innermost first
        // Starts at the parent, so a widget that is itself a scope does not count as its own.
        for (QWidget* P = W ? W->parentWidget() : nullptr; P; P = P->parentWidget())
            if (EhEscopo(P))
                Lista.push_back(P);
        return Lista;
    };
    const std::vector<QWidget*> De = Escopos(Anterior);
    const std::vector<QWidget*> Para = Escopos(Atual);
    auto Contem = [](const std::vector<QWidget*>& L, QWidget* W) {
        return std::find(L.begin(), L.end(), W) != L.end();
    };
    // Scopes common to both widgets stay silent. Moving from a field in group A to one in group B,
    // both inside frame P, emits the leaving of A and then the entering of B, nothing for P.
    // Leaving runs from the innermost outwards and entering from the outermost inwards. With no
    // new focus widget, every scope of the old one is left.
    for (QWidget* E : De)
        if (!Contem(Para, E))
            emit SaiEscopo(E, Atual);
    for (auto I = Para.rbegin(); I != Para.rend(); ++I)
        if (!Contem(De, *I))
            emit EntraEscopo(*I);
}

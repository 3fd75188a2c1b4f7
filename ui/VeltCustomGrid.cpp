/*
 * Implements a scrolling grid of text cells with fixed leading rows and columns, one current cell
 * and a single in-place editor laid over it. Two vectors hold the column widths and row heights;
 * with the scroll bars, which count whole cells, they give the positions for painting, mouse hits
 * and the editor. Cell text comes from ObtemTextoCelula for display and ObtemTextoEdicao for
 * editing, and goes back through DefineTextoEdicao when FechaEditor closes a modified editor.
 * MoveCursor closes the editor and checks the row being left before it moves, so a refusal keeps
 * the cursor in place. The editor hands its navigation keys back to the grid.
 */
#include "VeltCustomGrid.h"

#include "Monetario.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <vector>

namespace {

// The left button drags a money cell once the mouse has moved this far.
constexpr int DistanciaArrastoGrid = 12;

// True for a key that enters a character. Control characters below 32, such as Backspace (8), and
// combinations with Ctrl, Alt or Meta are commands and give false.
bool Imprimivel(const QKeyEvent& Evento) {
    const QString T = Evento.text();
    return !T.isEmpty() && T.at(0).unicode() >= 32 &&
           !(Evento.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

// ------------------------------------------------------------------------------ the cell editors

TVeltCustomInplaceEdit::TVeltCustomInplaceEdit(TVeltCustomGrid* G) : QLineEdit(G->viewport()), Grid(G) {
    setFrame(false);
    // Tab moves between cells, never into the editor from outside.
    setFocusPolicy(Qt::ClickFocus);
    hide();
}

// A true result means that the entry is complete and the next cell is due. The money editor acts
// on it; the key and input method handlers ignore it.
bool TVeltCustomInplaceEdit::InsereTexto(const QString& Digitado) {
    return InsereFiltrado(*this, TipoDeDado(), Digitado);
}

// No read-only test is needed here, because MostraEditor opens the editor only over a cell that
// may be changed.
void TVeltCustomInplaceEdit::Cola() {
    const QString Colado = QApplication::clipboard()->text();
    if (ColagemPermitida(TipoDeDado(), Colado))
        insert(Colado);
}

// Sorts the keys between the editor and the grid. Up, Down and Enter go to the grid at once, Left
// and Right only when the cursor stands at that end of the text with nothing selected. As the
// editor opens with its text selected, the first Right merely drops the selection and the second
// one leaves the cell.
void TVeltCustomInplaceEdit::keyPressEvent(QKeyEvent* Evento) {
    const bool SemSelecao = !hasSelectedText();
    switch (Evento->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Grid->TeclaDoEditor(Evento);
        return;
    case Qt::Key_Left:
        if (SemSelecao && cursorPosition() == 0) {
            Grid->TeclaDoEditor(Evento);
            return;
        }
        break;
    case Qt::Key_Right:
        if (SemSelecao && cursorPosition() == text().size()) {
            Grid->TeclaDoEditor(Evento);
            return;
        }
        break;
    case Qt::Key_Escape:
        Grid->CancelaEditor();
        return;
    default:
        break;
    }
    if (Evento->matches(QKeySequence::Paste)) {
        Cola();
        return;
    }
    if (Evento->matches(QKeySequence::Copy)) {
        QLineEdit::keyPressEvent(Evento);
        return;
    }
    if (Imprimivel(*Evento)) {
        // Goes through InsereTexto, so that the data kind filters the character and the money
        // editor can move on after the last one.
        InsereTexto(Evento->text());
        return;
    }
    QLineEdit::keyPressEvent(Evento);
}

void TVeltCustomInplaceEdit::inputMethodEvent(QInputMethodEvent* Evento) {
    if (Evento->commitString().isEmpty() || TipoDeDado() == TTipoDeDado::AlfaNumerico) {
        QLineEdit::inputMethodEvent(Evento);
        return;
    }
    const QString Digitado = Evento->commitString();
    // The copy carries only the composing text, so QLineEdit commits nothing by itself and the
    // committed characters pass the filter below.
    QInputMethodEvent SemTexto(Evento->preeditString(), Evento->attributes());
    QLineEdit::inputMethodEvent(&SemTexto);
    InsereTexto(Digitado);
}

void TVeltCustomInplaceEdit::focusOutEvent(QFocusEvent* Evento) {
    QLineEdit::focusOutEvent(Evento);
    // The grid decides whether this is a real leave: focus that goes from the editor to the grid
    // itself is not one.
    Grid->AoPerderFoco(Evento);
}

TVeltInplaceEditMonetario::TVeltInplaceEditMonetario(TVeltCustomGrid* G) : TVeltCustomInplaceEdit(G) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAcceptDrops(true);
}

bool TVeltInplaceEditMonetario::InsereTexto(const QString& Digitado) {
    if (!TVeltCustomInplaceEdit::InsereTexto(Digitado))
        return false;
    // The second decimal moves to the next cell once this key is handled.
    QPointer<TVeltCustomGrid> G = Grid;
    // Navega closes this editor, which must not happen while the editor is still handling the key.
    // By the time the timer fires the grid may be gone or the editor closed, hence both tests.
    QTimer::singleShot(0, Grid, [G] {
        if (G && G->EditorVisivel())
            G->Navega(1);
    });
    return true;
}

void TVeltInplaceEditMonetario::mousePressEvent(QMouseEvent* Evento) {
    // Here the drag starts on the press itself, with no distance to pass, so Shift with a click
    // does not extend the selection.
    if (Evento->button() == Qt::LeftButton && (Evento->modifiers() & Qt::ShiftModifier)) {
        IniciaArrastoMonetario(this, text());
        return;
    }
    TVeltCustomInplaceEdit::mousePressEvent(Evento);
}

void TVeltInplaceEditMonetario::dragEnterEvent(QDragEnterEvent* Evento) {
    if (DragMonetario(Evento->mimeData()) && !Grid->ReadOnly)
        Evento->acceptProposedAction();
    else
        Evento->ignore();
}

void TVeltInplaceEditMonetario::dragMoveEvent(QDragMoveEvent* Evento) {
    if (DragMonetario(Evento->mimeData()) && !Grid->ReadOnly)
        Evento->acceptProposedAction();
    else
        Evento->ignore();
}

void TVeltInplaceEditMonetario::dropEvent(QDropEvent* Evento) {
    const TDragMonetario* Drag = DragMonetario(Evento->mimeData());
    if (!Drag || Grid->ReadOnly) {
        Evento->ignore();
        return;
    }
    Evento->acceptProposedAction();
    // Stored when the editor closes.
    setText(Drag->GetValor()->GetTexto());
    // setText has cleared the flag, and FechaEditor would close the editor without storing the
    // dropped value.
    setModified(true);
}

// ------------------------------------------------------------------------------------------ the grid

TVeltCustomGrid::TVeltCustomGrid(QWidget* Parent) : QAbstractScrollArea(Parent) {
    InstalaConfirmacaoPorClique();
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // Moves are needed without a button held, for the resize cursor and for UltimoMouse, which
    // PreparaDica falls back on.
    viewport()->setMouseTracking(true);
    // The cells paint the whole viewport: nothing beneath it is painted first.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The bars count columns and rows instead of pixels, so one step scrolls by one whole cell.
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    // The grid starts with five columns and five rows. The vectors are filled directly, since
    // SetColCount and SetRowCount would already run the re-shape and the bars.
    Larguras.assign(5, FDefaultColWidth);
    Alturas.assign(5, FDefaultRowHeight);
}

TVeltCustomGrid::~TVeltCustomGrid() = default;

// Brings everything that depends on the dimensions back in line. The order counts: the re-shape
// may change sizes, the bars are computed from the sizes, and the editor's place depends on the
// bars.
void TVeltCustomGrid::DimensoesMudaram() {
    // Keeps the cursor inside the grid and off the fixed columns where others exist: with 5
    // columns, 1 of them fixed, a cursor at 0 moves to 1. With no column at all the bounds are -1
    // and 0, so the lower one never passes the upper one, which std::clamp requires.
    FCol = std::clamp(FCol, std::min(FFixedCols, ColCount() - 1), std::max(ColCount() - 1, 0));
    FRow = std::clamp(FRow, std::min(FFixedRows, RowCount() - 1), std::max(RowCount() - 1, 0));
    Reajusta();
    AtualizaBarras();
    PosicionaEditor();
    viewport()->update();
}

void TVeltCustomGrid::MudaQuantidade(std::vector<int>& Tamanhos, int Valor, int Padrao) {
    Valor = std::max(Valor, 0);
    if (Valor == int(Tamanhos.size()))
        return;
    // New columns or rows get the default size; those that stay keep their own.
    Tamanhos.resize(std::size_t(Valor), Padrao);
    DimensoesMudaram();
}

// While Reajustando is set, MudaTamanho only writes the sizes. Whoever calls this must therefore
// update the bars, the editor and the viewport afterwards, as DimensoesMudaram and resizeEvent do.
void TVeltCustomGrid::Reajusta() {
    const TMarcaSaida Marca(Reajustando);
    AjustaDimensoes();
}

void TVeltCustomGrid::MudaTamanho(std::vector<int>& Tamanhos, int Indice, int Valor) {
    // An index outside the grid makes at() throw instead of writing past the vector. A size of 0
    // leaves the column or row undrawn, though it still takes the pixel of its grid line.
    Tamanhos.at(std::size_t(Indice)) = std::max(Valor, 0);
    // Within a re-shape the bars and the editor follow once, when every size is set.
    if (Reajustando)
        return;
    AtualizaBarras();
    PosicionaEditor();
    viewport()->update();
}

void TVeltCustomGrid::SetColCount(int Valor) {
    MudaQuantidade(Larguras, Valor, FDefaultColWidth);
}
void TVeltCustomGrid::SetRowCount(int Valor) {
    MudaQuantidade(Alturas, Valor, FDefaultRowHeight);
}
void TVeltCustomGrid::SetColWidths(int ACol, int Valor) {
    MudaTamanho(Larguras, ACol, Valor);
}
void TVeltCustomGrid::SetRowHeights(int ARow, int Valor) {
    MudaTamanho(Alturas, ARow, Valor);
}

void TVeltCustomGrid::SetFixedCols(int Valor) {
    FFixedCols = std::max(Valor, 0);
    DimensoesMudaram();
}

void TVeltCustomGrid::SetFixedRows(int Valor) {
    FFixedRows = std::max(Valor, 0);
    DimensoesMudaram();
}

void TVeltCustomGrid::SetDefaultRowHeight(int Valor) {
    FDefaultRowHeight = Valor;
    // Overwrites the height of each existing row too, so individual heights have to be set after
    // this call.
    std::fill(Alturas.begin(), Alturas.end(), Valor);
    DimensoesMudaram();
}

void TVeltCustomGrid::SetDefaultColWidth(int Valor) {
    FDefaultColWidth = Valor;
    // Individual widths are lost here in the same way.
    std::fill(Larguras.begin(), Larguras.end(), Valor);
    DimensoesMudaram();
}

int TVeltCustomGrid::PrimeiraColunaVisivel() const {
    // The bar's value is the number of columns scrolled off after the fixed ones: with 2 fixed
    // columns and a value of 3, the first one shown after them is column 5.
    return FFixedCols + horizontalScrollBar()->value();
}
int TVeltCustomGrid::PrimeiraLinhaVisivel() const {
    return FFixedRows + verticalScrollBar()->value();
}

void TVeltCustomGrid::AtualizaBarras() {
    // How many scrolling rows (columns) fit after the fixed ones, counted from the end.
    auto Maximo = [](const std::vector<int>& Tamanhos, int Fixos, int Disponivel) {
        for (int I = 0; I < Fixos && I < int(Tamanhos.size()); ++I)
            Disponivel -= Tamanhos[std::size_t(I)] + 1;
        int Cabem = 0;
        // Counts backwards from the last cell, each taking its size plus one pixel of line. Take
        // 10 columns of 50 with 1 fixed in 200 pixels: the fixed one leaves 149, two more leave 98
        // and 47, and a third would give -4, so 2 fit.
        for (int I = int(Tamanhos.size()) - 1; I >= Fixos; --I) {
            Disponivel -= Tamanhos[std::size_t(I)] + 1;
            if (Disponivel < 0)
                break;
            ++Cabem;
        }
        // In that example the maximum is 10 - 1 - 2 = 7, which shows columns 8 and 9 after the
        // fixed one. At least one cell counts as fitting, so that scrolling stops at the last cell
        // even in a very narrow viewport.
        return std::max(0, int(Tamanhos.size()) - Fixos - std::max(Cabem, 1));
    };
    horizontalScrollBar()->setRange(0, Maximo(Larguras, FFixedCols, viewport()->width()));
    verticalScrollBar()->setRange(0, Maximo(Alturas, FFixedRows, viewport()->height()));
    horizontalScrollBar()->setPageStep(1);
    verticalScrollBar()->setPageStep(1);
}

// Gives the cell's place in viewport coordinates, without its grid lines. A cell outside the grid
// or scrolled off behind the fixed ones gives an empty rectangle; one past the right or bottom
// edge still gets its real place. With widths of 50, 1 fixed column and the bar at 2, column 3
// starts at 51 and column 2 is empty.
QRect TVeltCustomGrid::RetanguloCelula(int ACol, int ARow) const {
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount())
        return {};
    auto Inicio = [](const std::vector<int>& Tamanhos, int Fixos, int Primeira, int Indice, int& Pos) {
        Pos = 0;
        if (Indice < Fixos) {
            for (int I = 0; I < Indice; ++I)
                Pos += Tamanhos[std::size_t(I)] + 1;
            return true;
        }
        if (Indice < Primeira)
            return false;
        for (int I = 0; I < Fixos; ++I)
            Pos += Tamanhos[std::size_t(I)] + 1;
        for (int I = Primeira; I < Indice; ++I)
            Pos += Tamanhos[std::size_t(I)] + 1;
        return true;
    };
    int X = 0;
    int Y = 0;
    if (!Inicio(Larguras, FFixedCols, PrimeiraColunaVisivel(), ACol, X) ||
        !Inicio(Alturas, FFixedRows, PrimeiraLinhaVisivel(), ARow, Y))
        return {};
    return QRect(X, Y, ColWidths(ACol), RowHeights(ARow));
}

// The reverse of RetanguloCelula. The line to the right of a cell and the one below it belong to
// that cell, so there are no dead pixels between cells. An axis on which nothing is hit gives -1.
bool TVeltCustomGrid::CelulaEm(const QPoint& Ponto, int& ACol, int& ARow) const {
    auto Procura = [](const std::vector<int>& Tamanhos, int Fixos, int Primeira, int Coord) {
        int Pos = 0;
        for (int I = 0; I < int(Tamanhos.size()); ++I) {
            if (I >= Fixos && I < Primeira)
                continue;
            const int Fim = Pos + Tamanhos[std::size_t(I)] + 1;
            if (Coord >= Pos && Coord < Fim)
                return I;
            Pos = Fim;
        }
        return -1;
    };
    ACol = Procura(Larguras, FFixedCols, PrimeiraColunaVisivel(), Ponto.x());
    ARow = Procura(Alturas, FFixedRows, PrimeiraLinhaVisivel(), Ponto.y());
    return ACol >= 0 && ARow >= 0;
}

void TVeltCustomGrid::RepintaCelula(int ACol, int ARow) {
    const QRect R = RetanguloCelula(ACol, ARow);
    // One pixel more to the right and below takes in the cell's grid lines.
    if (!R.isEmpty())
        viewport()->update(R.adjusted(0, 0, 1, 1));
}

void TVeltCustomGrid::GaranteVisivel() {
    if (FCol >= FFixedCols) {
        QScrollBar* B = horizontalScrollBar();
        // A cell before the first one shown is reached in a single jump, which makes it the first
        // after the fixed ones.
        if (FCol < PrimeiraColunaVisivel())
            B->setValue(FCol - FFixedCols);
        // Going forwards takes one step at a time, because the cell's rectangle changes with the
        // bar. The column is measured in row 0 when that row is fixed, since the current row may
        // itself be scrolled off and would give an empty rectangle.
        while (B->value() < B->maximum() &&
               RetanguloCelula(FCol, FFixedRows > 0 ? 0 : FRow).right() >= viewport()->width())
            B->setValue(B->value() + 1);
    }
    if (FRow >= FFixedRows) {
        QScrollBar* B = verticalScrollBar();
        if (FRow < PrimeiraLinhaVisivel())
            B->setValue(FRow - FFixedRows);
        // The same for rows, measured in column 0 when that column is fixed.
        while (B->value() < B->maximum() &&
               RetanguloCelula(FFixedCols > 0 ? 0 : FCol, FRow).bottom() >= viewport()->height())
            B->setValue(B->value() + 1);
    }
}

// The distances come in cells, not pixels, so the viewport is repainted whole instead of being
// shifted.
void TVeltCustomGrid::scrollContentsBy(int, int) {
    PosicionaEditor();
    viewport()->update();
}

void TVeltCustomGrid::resizeEvent(QResizeEvent* Evento) {
    QAbstractScrollArea::resizeEvent(Evento);
    Reajusta();
    AtualizaBarras();
    PosicionaEditor();
    viewport()->update();
}

// ------------------------------------------------------------------------------ cursor and navigation

bool TVeltCustomGrid::CelulaEditavel(int ACol, int ARow) const {
    // This also decides where the cursor may stand: MoveCursor refuses a cell that fails here, and
    // Navega passes over it.
    return ACol >= FFixedCols && ARow >= FFixedRows && ACol < ColCount() && ARow < RowCount();
}

QString TVeltCustomGrid::ObtemTextoCelula(int, int) const {
    return {};
}

void TVeltCustomGrid::GravaTextoCelula(int, int, const QString&) {}

TAreaGrid TVeltCustomGrid::ObtemAreaEditavel() const {
    // The bounds are inclusive. With nothing beyond the fixed cells the start passes the end,
    // which Navega and Sai test for as an empty area.
    return {FFixedCols, FFixedRows, ColCount() - 1, RowCount() - 1};
}

bool TVeltCustomGrid::ValidaLinha(int) {
    return true;
}

// What can refuse comes first: storing the open editor, the test of the target, then the check of
// the row being left. FCol and FRow change only after all of them. A move to the current cell
// returns true at once and leaves the editor open.
bool TVeltCustomGrid::MoveCursor(int ACol, int ARow) {
    if (ACol == FCol && ARow == FRow)
        return true;
    if (!FechaEditor() || !CelulaEditavel(ACol, ARow))
        return false;
    if (!Reposicionando && ARow != FRow) {
        // Starts as true, so only an explicit refusal holds the cursor; a check that ends in an
        // exception does not.
        bool Aceita = true;
        ExecutaProtegido([&] { Aceita = ValidaLinha(FRow); });
        if (!Aceita)
            return false;
    }
    RepintaCelula(FCol, FRow);
    FCol = ACol;
    FRow = ARow;
    // Scrolls before the new cell is repainted, because its rectangle depends on the bars.
    GaranteVisivel();
    RepintaCelula(FCol, FRow);
    return true;
}

// The direct way to place the cursor: unlike MoveCursor it may also go to a fixed cell, and it
// does not check the row being left.
void TVeltCustomGrid::SelecionaCelula(int ACol, int ARow) {
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount())
        return;
    FechaEditor();
    FCol = ACol;
    FRow = ARow;
    GaranteVisivel();
    viewport()->update();
}

// Moves to the next editable cell of the area: 1 goes right, 2 left, 3 down and 4 up, the numbers
// keyPressEvent gives its keys. Another number, an empty area or a cursor outside the area moves
// nothing.
void TVeltCustomGrid::Navega(int Direcao) {
    const TAreaGrid A = ObtemAreaEditavel();
    if (A.Esquerda > A.Direita || A.Topo > A.Base || !A.Contem(FCol, FRow))
        return;
    if (Direcao < 1 || Direcao > 4)
        return;
    // One step along one axis; past its edge it wraps and steps the other axis, which wraps too.
    auto Passo = [](int& Eixo, int Min, int Max, int& Outro, int MinOutro, int MaxOutro, int Delta) {
        Eixo += Delta;
        if (Eixo >= Min && Eixo <= Max)
            return;
        Eixo = Delta > 0 ? Min : Max;
        Outro += Delta;
        if (Outro < MinOutro || Outro > MaxOutro)
            Outro = Delta > 0 ? MinOutro : MaxOutro;
    };
    int C = FCol;
    int R = FRow;
    const int Delta = Direcao == 1 || Direcao == 3 ? 1 : -1;
    const int Celulas = (A.Direita - A.Esquerda + 1) * (A.Base - A.Topo + 1);
    // At most one lap over the area, ending at the start when no other cell is editable. With
    // columns 1 to 3 and rows 1 to 2, direction 1 leads from column 3 of row 1 to column 1 of row
    // 2, and from column 3 of row 2 back to column 1 of row 1.
    for (int I = 0; I < Celulas; ++I) {
        if (Direcao <= 2)
            Passo(C, A.Esquerda, A.Direita, R, A.Topo, A.Base, Delta);
        else
            Passo(R, A.Topo, A.Base, C, A.Esquerda, A.Direita, Delta);
        if (C == FCol && R == FRow)
            return;
        if (CelulaEditavel(C, R)) {
            // Only the first editable cell is tried: if MoveCursor refuses, the cursor stays where
            // it was.
            MoveCursor(C, R);
            return;
        }
    }
}

// The result tells only whether the editor could be closed; the answer of ValidaLinha is not part
// of it.
bool TVeltCustomGrid::ValidaLinhaAtual() {
    if (!FechaEditor())
        return false;
    ExecutaProtegido([&] { ValidaLinha(FRow); });
    return true;
}

bool TVeltCustomGrid::PodeModificar() const {
    return !ReadOnly && Edicao && CelulaEditavel(FCol, FRow);
}

void TVeltCustomGrid::CopiaCelula() {
    QApplication::clipboard()->setText(PodeModificar() ? ObtemTextoEdicao(FCol, FRow)
                                                       : ObtemTextoCelula(FCol, FRow));
}

bool TVeltCustomGrid::EhUltimaCelula() const {
    const TAreaGrid A = ObtemAreaEditavel();
    return FCol == A.Direita && FRow == A.Base;
}

bool TVeltCustomGrid::EhPrimeiraCelula() const {
    const TAreaGrid A = ObtemAreaEditavel();
    return FCol == A.Esquerda && FRow == A.Topo;
}

// ---------------------------------------------------------------------------------------- the editor

TVeltCustomInplaceEdit* TVeltCustomGrid::CriaEditor() {
    // MostraEditor calls this once and keeps the editor for later cells, so Monetario has to be
    // set before the first edit.
    if (Monetario)
        return new TVeltInplaceEditMonetario(this);
    return new TVeltCustomInplaceEdit(this);
}

bool TVeltCustomGrid::EditorVisivel() const {
    // An editor that was opened counts as open even while the grid itself is not shown, which
    // isVisible would deny; FechaEditor then still stores its text.
    return FEditor && !FEditor->isHidden();
}

void TVeltCustomGrid::PosicionaEditor() {
    if (!EditorVisivel())
        return;
    const QRect R = RetanguloCelula(FCol, FRow);
    // When its cell is scrolled off, the editor is moved out of sight instead of hidden, so it
    // keeps its focus and its text and returns with the cell.
    if (R.isEmpty())
        FEditor->setGeometry(-1000, -1000, 10, 10);
    else
        FEditor->setGeometry(R);
}

// Without TextoInicial the editor opens on the cell's editing text, selected and unmodified, so
// closing it untouched stores nothing. A given text counts as typed and replaces the content of
// the cell.
void TVeltCustomGrid::MostraEditor(const QString* TextoInicial) {
    if (!PodeModificar())
        return;
    if (!FEditor) {
        FEditor = CriaEditor();
        FEditor->setFont(font());
    }
    // Scrolls first, so that PosicionaEditor finds the cell at its final place.
    GaranteVisivel();
    // Set at each opening, because the editor is reused and EditLimit may have changed since;
    // 32767 is the line edit's own default.
    FEditor->setMaxLength(EditLimit > 0 ? EditLimit : 32767);
    FEditor->setText(TextoInicial ? *TextoInicial : ObtemTextoEdicao(FCol, FRow));
    FEditor->setModified(TextoInicial != nullptr);
    FEditor->show();
    // Has to follow show(), because PosicionaEditor does nothing for a hidden editor.
    PosicionaEditor();
    FEditor->setFocus(Qt::OtherFocusReason);
    if (!TextoInicial)
        FEditor->selectAll();
}

// Ends an edit by storing it; CancelaEditor is the way out without a store. An unmodified text
// closes without a call to DefineTextoEdicao. False means that the editor is still open with the
// refused text, and callers that must not lose it have to stop there.
bool TVeltCustomGrid::FechaEditor() {
    if (!EditorVisivel())
        return true;
    if (FEditor->isModified()) {
        const QString Texto = FEditor->text();
        // Held in locals, so that the text goes to the edited cell even if code run by the store
        // moves the cursor.
        const int C = FCol;
        const int R = FRow;
        if (!ExecutaProtegido([&] { DefineTextoEdicao(C, R, Texto); })) {
            // The refused text stays in the open editor, for the user to mend.
            if (isVisible())
                FEditor->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    EscondeEditor();
    return true;
}

void TVeltCustomGrid::CancelaEditor() {
    if (!EditorVisivel())
        return;
    EscondeEditor();
}

void TVeltCustomGrid::EscondeEditor() {
    // The grid takes the focus first: hiding a focused editor would move the focus on by itself.
    if (FEditor->hasFocus()) {
        // Keeps focusInEvent from taking this as an entry and raising OnEnter. The editor's own
        // focus loss reaches AoPerderFoco, which finds the grid as the new focus and does not
        // treat it as a leave.
        FocoInterno = true;
        setFocus(Qt::OtherFocusReason);
        FocoInterno = false;
    }
    FEditor->setModified(false);
    FEditor->hide();
    viewport()->update();
}

void TVeltCustomGrid::TeclaDoEditor(QKeyEvent* Evento) {
    // The grid's key handler moves the cursor, and that closes this editor and stores its text on
    // the way.
    keyPressEvent(Evento);
}

// ------------------------------------------------------------------------------------------ keys

void TVeltCustomGrid::keyPressEvent(QKeyEvent* Evento) {
    const bool Ctrl = Evento->modifiers() & Qt::ControlModifier;
    if (Ctrl && Evento->key() == Qt::Key_V) {
        Evento->accept();
        if (PodeModificar()) {
            // Opens with the whole text selected, so the pasted text replaces it. PodeModificar is
            // the same test MostraEditor makes, so FEditor exists on the next line.
            MostraEditor();
            FEditor->Cola();
        }
        return;
    }
    if (Ctrl && Evento->key() == Qt::Key_C) {
        Evento->accept();
        CopiaCelula();
        return;
    }
    const bool Enter = Evento->key() == Qt::Key_Return || Evento->key() == Qt::Key_Enter;
    if (Enter && EhUltimaCelula() && OnPressEnter) {
        Evento->accept();
        // Goes before the event: where there is another cell to go to, the move closes the editor,
        // so the last value is stored by the time OnPressEnter runs.
        Navega(1);
        ExecutaProtegido([&] { OnPressEnter(this); });
        return;
    }
    int Direcao = 0;
    switch (Evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right:
        Direcao = 1;
        break;
    case Qt::Key_Left:
        Direcao = 2;
        break;
    case Qt::Key_Down:
        Direcao = 3;
        break;
    case Qt::Key_Up:
        Direcao = 4;
        break;
    case Qt::Key_F2:
        Evento->accept();
        MostraEditor();
        return;
    default:
        break;
    }
    if (Direcao != 0) {
        Evento->accept();
        Navega(Direcao);
        return;
    }
    if (Imprimivel(*Evento) && PodeModificar()) {
        // A typed character opens the editor in place of the cell's text.
        Evento->accept();
        // An empty text is not a null pointer: MostraEditor takes it as typed and does not load
        // the cell's own text.
        const QString Vazio;
        MostraEditor(&Vazio);
        FEditor->InsereTexto(Evento->text());
        FEditor->setModified(true);
        return;
    }
    QAbstractScrollArea::keyPressEvent(Evento);
}

bool TVeltCustomGrid::focusNextPrevChild(bool Proximo) {
    // Tab moves between cells; at the last cell (first, with Shift) the focus leaves the grid.
    if ((Proximo && !EhUltimaCelula()) || (!Proximo && !EhPrimeiraCelula())) {
        Navega(Proximo ? 1 : 2);
        return true;
    }
    // After a refusal the focus must stay on the open editor; returning true tells Qt that the Tab
    // was dealt with.
    if (!FechaEditor())
        return true;
    // Qt looks for the next control from the one that has the focus, which therefore has to be the
    // grid itself.
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    return QAbstractScrollArea::focusNextPrevChild(Proximo);
}

// ------------------------------------------------------------------------------------------ focus

void TVeltCustomGrid::focusInEvent(QFocusEvent* Evento) {
    QAbstractScrollArea::focusInEvent(Evento);
    viewport()->update();
    // Back from the cell editor or from another window the user never left the grid.
    if (!RetornoDeJanela(*Evento) && !FocoInterno && OnEnter)
        ExecutaProtegido([&] { OnEnter(this); });
    FocoInterno = false;
}

void TVeltCustomGrid::focusOutEvent(QFocusEvent* Evento) {
    QAbstractScrollArea::focusOutEvent(Evento);
    AoPerderFoco(Evento);
}

// Called for focus lost by the grid and by its editor alike. A dialog or window change is no
// leave, nor is focus that stays within the grid, and Saindo stops the focus changes made during
// Sai from starting it again.
void TVeltCustomGrid::AoPerderFoco(QFocusEvent* Evento) {
    viewport()->update();
    if (RetornoDeJanela(*Evento) || Saindo)
        return;
    // Qt names the new focus widget before it delivers the focus-out event, so this is already the
    // destination.
    QWidget* Novo = QApplication::focusWidget();
    if (Novo && (Novo == this || isAncestorOf(Novo)))
        return;
    Sai();
}

// Runs once the focus has really left: store the open editor, raise OnExit, check the row, then go
// back to the first cell. A refused text stops all of this, and the editor keeps it.
void TVeltCustomGrid::Sai() {
    Saindo = true;
    if (!FechaEditor()) {
        Saindo = false;
        return;
    }
    if (OnExit)
        ExecutaProtegido([&] { OnExit(this); });
    // The answer is not used, as the focus has already gone and there is no move left to hold
    // back.
    ExecutaProtegido([&] { ValidaLinha(FRow); });
    // Back to the first cell without another row check.
    const TAreaGrid A = ObtemAreaEditavel();
    Reposicionando = true;
    if (A.Esquerda <= A.Direita && A.Topo <= A.Base)
        MoveCursor(A.Esquerda, A.Topo);
    Reposicionando = false;
    Saindo = false;
}

bool TVeltCustomGrid::ConfirmaSaida(QWidget*) {
    // Only the open editor can refuse here; OnExit and the row check wait for Sai, when the focus
    // goes.
    return FechaEditor();
}

// ------------------------------------------------------------------------------------------ mouse

int TVeltCustomGrid::BordaColunaEm(const QPoint& Ponto) const {
    if (!RedimensionaColunas)
        return -1;
    int C = -1;
    int R = -1;
    // Only the fixed rows at the top offer an edge to drag.
    if (!CelulaEm(Ponto, C, R) || R >= FFixedRows)
        return -1;
    // Three pixels either side of the line count as the edge.
    for (int I = std::max(C - 1, 0); I <= C; ++I) {
        const QRect Celula = RetanguloCelula(I, R);
        if (!Celula.isEmpty() && std::abs(Ponto.x() - (Celula.right() + 1)) <= 3)
            return I;
    }
    return -1;
}

void TVeltCustomGrid::mousePressEvent(QMouseEvent* Evento) {
    const QPoint Ponto = Evento->position().toPoint();
    int C = -1;
    int R = -1;
    ArrastoPendente = false;
    // The edge is tested before the cell, so a press meant for resizing does not move the cursor.
    // The column is remembered until the release; -1 means that none is being resized.
    if (Evento->button() == Qt::LeftButton && (ColunaRedimensionada = BordaColunaEm(Ponto)) >= 0) {
        Evento->accept();
        return;
    }
    if (!CelulaEm(Ponto, C, R)) {
        QAbstractScrollArea::mousePressEvent(Evento);
        return;
    }
    // Taken before anything moves: only a click on the cell that was already current opens its
    // editor, while a click elsewhere moves the cursor.
    const bool JaAtual = C == FCol && R == FRow && hasFocus();
    if (Evento->button() == Qt::LeftButton) {
        // The press only arms the drag and still moves the cursor or opens the editor;
        // mouseMoveEvent starts the drag once the distance is passed.
        if (Monetario && !ReadOnly && C >= FFixedCols && R >= FFixedRows) {
            ArrastoPendente = true;
            InicioArrasto = Ponto;
        }
        if (JaAtual)
            MostraEditor();
        else
            MoveCursor(C, R);
    }
    Evento->accept();
}

void TVeltCustomGrid::mouseMoveEvent(QMouseEvent* Evento) {
    UltimoMouse = Evento->position().toPoint();
    if (ColunaRedimensionada >= 0 && (Evento->buttons() & Qt::LeftButton)) {
        // The width runs from the column's left edge to the mouse, with at least 4 pixels kept so
        // that the edge can be caught again.
        const QRect Celula = RetanguloCelula(ColunaRedimensionada, 0);
        if (!Celula.isEmpty())
            SetColWidths(ColunaRedimensionada, std::max(UltimoMouse.x() - Celula.left(), 4));
        return;
    }
    if (RedimensionaColunas)
        viewport()->setCursor(BordaColunaEm(UltimoMouse) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
    if (!ArrastoPendente || !(Evento->buttons() & Qt::LeftButton) ||
        !PassouDistancia(InicioArrasto, UltimoMouse, DistanciaArrastoGrid))
        return;
    ArrastoPendente = false;
    int C = -1;
    int R = -1;
    // The dragged cell is the one that was pressed; by now the mouse may already be over its
    // neighbour.
    if (!CelulaEm(InicioArrasto, C, R) || C < FFixedCols || R < FFixedRows)
        return;
    const QString Texto = ObtemTextoCelula(C, R);
    IniciaArrastoMonetario(this, Texto);
}

void TVeltCustomGrid::mouseReleaseEvent(QMouseEvent* Evento) {
    ArrastoPendente = false;
    ColunaRedimensionada = -1;
    Evento->accept();
}

void TVeltCustomGrid::mouseDoubleClickEvent(QMouseEvent* Evento) {
    int C = -1;
    int R = -1;
    // The press before it has already tried to move the cursor here. If that move was refused, the
    // cell differs from the current one and no editor opens.
    if (CelulaEm(Evento->position().toPoint(), C, R) && C == FCol && R == FRow)
        MostraEditor();
    Evento->accept();
}

bool TVeltCustomGrid::AceitaArrasto(int ACol, int ARow, const QMimeData* Dados) const {
    return Monetario && !ReadOnly && DragMonetario(Dados) && CelulaEditavel(ACol, ARow);
}

void TVeltCustomGrid::dragEnterEvent(QDragEnterEvent* Evento) {
    // The cell is not looked at yet: Qt sends drag moves only after an accepted enter, and
    // dragMoveEvent then answers cell by cell.
    if (Monetario && !ReadOnly && DragMonetario(Evento->mimeData()))
        Evento->acceptProposedAction();
    else
        Evento->ignore();
}

// QDragMoveEvent derives from QDropEvent, so the move and the drop share this test and cannot
// disagree about a cell.
bool TVeltCustomGrid::CelulaDoArrasto(const QDropEvent* Evento, int& ACol, int& ARow) const {
    ACol = ARow = -1;
    return CelulaEm(Evento->position().toPoint(), ACol, ARow) &&
           AceitaArrasto(ACol, ARow, Evento->mimeData());
}

void TVeltCustomGrid::dragMoveEvent(QDragMoveEvent* Evento) {
    int C, R;
    if (CelulaDoArrasto(Evento, C, R))
        Evento->acceptProposedAction();
    else
        Evento->ignore();
}

void TVeltCustomGrid::dropEvent(QDropEvent* Evento) {
    int C, R;
    if (!CelulaDoArrasto(Evento, C, R)) {
        Evento->ignore();
        return;
    }
    Evento->acceptProposedAction();
    const QString Texto = DragMonetario(Evento->mimeData())->GetValor()->GetTexto();
    // The open editor is stored first: it may lie over the very cell of the drop, and closing it
    // later could write its text over the dropped value. If it refuses, nothing is dropped.
    if (!FechaEditor())
        return;
    ExecutaProtegido([&] { DefineTextoEdicao(C, R, Texto); });
    RepintaCelula(C, R);
    // The cursor does not go to the cell of the drop, so no later move would check this row on its
    // behalf.
    ExecutaProtegido([&] { ValidaLinha(R); });
}

// ------------------------------------------------------------------------------------------ hints

void TVeltCustomGrid::PreparaDica(TInfoDica& Info) {
    int C = -1;
    int R = -1;
    const QPoint Local =
        Info.PosicaoMouse.isNull() ? UltimoMouse : viewport()->mapFromGlobal(Info.PosicaoMouse);
    // Outside the cells Info stays as the caller filled it, so the grid's own hint applies.
    if (!CelulaEm(Local, C, R))
        return;
    // One pixel more on each side, so that the grid lines around the cell belong to the hint's
    // area.
    const QRect Celula = RetanguloCelula(C, R).adjusted(-1, -1, 1, 1);
    Info.RetanguloCursor = QRect(viewport()->mapToGlobal(Celula.topLeft()), Celula.size());
    if (OnHint)
        OnHint(C, R, Info.Texto, Info.PodeMostrar);
}

bool TVeltCustomGrid::viewportEvent(QEvent* Evento) {
    if (Evento->type() == QEvent::ToolTip) {
        // Without the balloon component the grid still gives each cell its own plain hint.
        auto* Ajuda = static_cast<QHelpEvent*>(Evento);
        UltimoMouse = Ajuda->pos();
        TInfoDica Info;
        Info.Texto = toolTip();
        Info.Controle = this;
        Info.PosicaoMouse = Ajuda->globalPos();
        PreparaDica(Info);
        // Given the cell's rectangle, Qt takes the hint away once the mouse leaves that cell.
        if (Info.PodeMostrar && !Info.Texto.isEmpty())
            QToolTip::showText(Ajuda->globalPos(), Info.Texto, viewport(),
                               QRect(viewport()->mapFromGlobal(Info.RetanguloCursor.topLeft()),
                                     Info.RetanguloCursor.size()));
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(Evento);
}

// ------------------------------------------------------------------------------------------ drawing

void TVeltCustomGrid::paintEvent(QPaintEvent* Evento) {
    QPainter P(viewport());
    // Only the cells the update covers are drawn (a cell repainted alone draws that cell).
    const QRect Sujo = Evento->rect();
    // Each cell fills its own rectangle and the lines fill what lies between them: the base colour
    // goes only around that area, or everywhere when the cells leave gaps in it.
    const QRect Cobertas = AreaDasCelulas();
    for (const QRect& Fundo : QRegion(Sujo).subtracted(QRegion(Cobertas)))
        P.fillRect(Fundo, palette().color(QPalette::Base));
    // While the cell editor has the focus, the current cell still counts as focused.
    const bool ComFoco = hasFocus() || (FEditor && FEditor->hasFocus());
    const QColor CorLinha = palette().color(QPalette::Mid);
    std::vector<QRect> Linhas;
    P.setFont(font());
    Linhas.reserve(std::size_t(2 * RowCount() * ColCount()));
    for (int R = 0; R < RowCount(); ++R) {
        for (int C = 0; C < ColCount(); ++C) {
            // The rectangle is counted in cells, not pixels: a merged block is drawn once, from
            // its top left cell, and the other cells it covers are skipped.
            const QRect Mescla = MesclaCelula(C, R);
            if (Mescla.topLeft() != QPoint(C, R))
                continue;
            QRect Ret = RetanguloCelula(C, R);
            if (Ret.isEmpty() || Ret.left() > viewport()->width() || Ret.top() > viewport()->height())
                continue;
            if (Mescla.width() > 1 || Mescla.height() > 1) {
                // The last cell of the block gives the lower right corner. If it is scrolled off
                // or has no size, the rectangle of the first cell is used alone.
                const QRect Fim = RetanguloCelula(Mescla.right(), Mescla.bottom());
                if (!Fim.isEmpty())
                    Ret.setBottomRight(Fim.bottomRight());
            }
            // With the grid lines to its right and bottom.
            if (!Ret.adjusted(0, 0, 1, 1).intersects(Sujo))
                continue;
            TEstadosCelula Estado = ecNormal;
            if (C < FFixedCols || R < FFixedRows)
                Estado |= ecFixa;
            if (C == FCol && R == FRow) {
                Estado |= ecSelecionada;
                if (ComFoco)
                    Estado |= ecFocada;
            }
            // The cell styles change the font and the pen, so the painter is restored for the next
            // cell together with its clip.
            P.save();
            P.setClipRect(Ret);
            DesenhaCelula(P, C, R, Estado, Ret);
            P.restore();
            // Both lines run one pixel past the cell, so they meet in the corner at its lower
            // right.
            Linhas.emplace_back(Ret.right() + 1, Ret.top(), GridLineWidth(), Ret.height() + 1);
            Linhas.emplace_back(Ret.left(), Ret.bottom() + 1, Ret.width() + 1, GridLineWidth());
        }
    }
    // The lines lie between the cells, where no cell draws. Filled as thin rectangles: a line drawn
    // with a pen is filled span by span, one per pixel row of a vertical line.
    for (const QRect& L : Linhas)
        P.fillRect(L, CorLinha);
}

// Three columns of 50 give a width of 153. An empty result makes paintEvent fill the whole update
// first, which merely costs time; too large an area would leave pixels unpainted, as the viewport
// counts as opaque.
QRect TVeltCustomGrid::AreaDasCelulas() const {
    // The cells shown, their lines one pixel past each, tile a rectangle from the corner as long as
    // every one of them has a size and none spans others.
    auto Extensao = [](int Quantidade, int Fixos, int Primeira, const auto& Tamanho) {
        int Total = 0;
        for (int I = 0; I < Quantidade; ++I) {
            if (I >= Fixos && I < Primeira)
                continue;
            // A column or row without a size is not drawn but still takes a pixel, so the area
            // would have a gap.
            if (Tamanho(I) <= 0)
                return -1;
            Total += Tamanho(I) + 1;
        }
        return Total;
    };
    const int Largura =
        Extensao(ColCount(), FFixedCols, PrimeiraColunaVisivel(), [this](int C) { return ColWidths(C); });
    const int Altura =
        Extensao(RowCount(), FFixedRows, PrimeiraLinhaVisivel(), [this](int R) { return RowHeights(R); });
    if (Largura <= 0 || Altura <= 0)
        return {};
    for (int R = 0; R < RowCount(); ++R)
        for (int C = 0; C < ColCount(); ++C)
            if (MesclaCelula(C, R) != QRect(C, R, 1, 1))
                return {};
    return QRect(0, 0, Largura, Altura);
}

void TVeltCustomGrid::DesenhaCelula(QPainter& P, int ACol, int ARow, TEstadosCelula Estado, const QRect& R) {
    const QString Texto = ObtemTextoCelula(ACol, ARow);
    // The order decides: a focused cell looks selected wherever it lies, and a title wins over a
    // fixed column. The current cell of a grid without the focus is drawn like its neighbours,
    // since only ecFocada is tested.
    if (Estado & ecFocada)
        DesenhaCelulaSelecionada(P, R, Texto, AlinhaEsquerda);
    else if (ARow < FFixedRows)
        DesenhaCelulaTitulo(P, R, Texto, AlinhaCentro);
    else if (Estado & ecFixa)
        DesenhaCelulaFixa(P, R, Texto, AlinhaCentro);
    else
        DesenhaCelulaNormal(P, R, Texto, AlinhaEsquerda);
}

namespace {

enum class TBordaCelula : quint8 { Nenhuma, Elevada, Rebaixada };

// What a cell style takes: its background and text colours (a palette role, or a fixed colour when
// one is given), its font and its edge.
struct TFormaCelula {
    QPalette::ColorRole Fundo;
    QColor FundoFixo;
    QPalette::ColorRole Texto;
    QColor TextoFixo;
    bool Negrito;
    int Pontos; // 0 keeps the painter's size
    TBordaCelula Borda;
};

// clang-format off
const TFormaCelula FormasCelula[] = {
    // Selecionada
    {QPalette::Highlight, {},              QPalette::HighlightedText, {},        false, 0, TBordaCelula::Nenhuma},
    // Titulo
    {QPalette::Base,      QColor(0, 0, 255), QPalette::Text,          Qt::white, true,  9, TBordaCelula::Elevada},
    // Fixa
    {QPalette::Button,    {},              QPalette::WindowText,      {},        false, 0, TBordaCelula::Elevada},
    // Negrito
    {QPalette::Button,    {},              QPalette::WindowText,      {},        true,  0, TBordaCelula::Nenhuma},
    // Rebaixada
    {QPalette::Button,    {},              QPalette::WindowText,      {},        true,  0, TBordaCelula::Rebaixada},
    // Normal
    {QPalette::Base,      {},              QPalette::Text,            {},        false, 0, TBordaCelula::Nenhuma},
};
// clang-format on

} // namespace

void TVeltCustomGrid::DesenhaCelulaComEstilo(QPainter& P, const QRect& R, const QString& Texto,
                                             int Alinhamento, TEstiloCelula Estilo) {
    // The style serves as the index, so the rows of FormasCelula must stay in the order of
    // TEstiloCelula.
    const TFormaCelula& f = FormasCelula[int(Estilo)];
    const QPalette& Paleta = palette();
    P.fillRect(R, f.FundoFixo.isValid() ? f.FundoFixo : Paleta.color(f.Fundo));
    // The painter's own font stays in use unless the style asks for bold or a size; paintEvent
    // restores it after the cell.
    if (f.Negrito || f.Pontos > 0) {
        QFont Fonte = P.font();
        Fonte.setBold(f.Negrito);
        if (f.Pontos > 0)
            Fonte.setPointSize(f.Pontos);
        P.setFont(Fonte);
    }
    P.setPen(f.TextoFixo.isValid() ? f.TextoFixo : Paleta.color(f.Texto));
    EscreveTextoCelula(P, R, Texto, Alinhamento);
    // The edge comes last, or the background would cover it.
    if (f.Borda == TBordaCelula::Elevada)
        DesenhaBorda3D(P, R, Paleta.color(QPalette::Light), Paleta.color(QPalette::Dark));
    else if (f.Borda == TBordaCelula::Rebaixada)
        DesenhaBorda3D(P, R.adjusted(1, 2, -1, -2), Paleta.color(QPalette::Dark),
                       Paleta.color(QPalette::Light));
}

void TVeltCustomGrid::DesenhaCelulaSelecionada(QPainter& P, const QRect& R, const QString& Texto,
                                               int Alinhamento) {
    DesenhaCelulaComEstilo(P, R, Texto, Alinhamento, TEstiloCelula::Selecionada);
}

void TVeltCustomGrid::DesenhaCelulaTitulo(QPainter& P, const QRect& R, const QString& Texto,
                                          int Alinhamento) {
    DesenhaCelulaComEstilo(P, R, Texto, Alinhamento, TEstiloCelula::Titulo);
}

void TVeltCustomGrid::DesenhaCelulaFixa(QPainter& P, const QRect& R, const QString& Texto, int Alinhamento) {
    DesenhaCelulaComEstilo(P, R, Texto, Alinhamento, TEstiloCelula::Fixa);
}

void TVeltCustomGrid::DesenhaCelulaNegrito(QPainter& P, const QRect& R, const QString& Texto,
                                           int Alinhamento) {
    DesenhaCelulaComEstilo(P, R, Texto, Alinhamento, TEstiloCelula::Negrito);
}

void TVeltCustomGrid::DesenhaCelulaRebaixada(QPainter& P, const QRect& R, const QString& Texto,
                                             int Alinhamento) {
    DesenhaCelulaComEstilo(P, R, Texto, Alinhamento, TEstiloCelula::Rebaixada);
}

void TVeltCustomGrid::DesenhaCelulaNormal(QPainter& P, const QRect& R, const QString& Texto,
                                          int Alinhamento) {
    DesenhaCelulaComEstilo(P, R, Texto, Alinhamento, TEstiloCelula::Normal);
}

void TVeltCustomGrid::DesenhaBorda3D(QPainter& P, const QRect& R, const QColor& CorClara,
                                     const QColor& CorEscura) {
    // The four one-pixel edges as thin rectangles: the same pixels as lines drawn with a pen,
    // without setting one up for each cell.
    if (R.width() <= 0 || R.height() <= 0)
        return;
    P.fillRect(QRect(R.left(), R.top(), 1, R.height()), CorClara);
    P.fillRect(QRect(R.left(), R.top(), R.width(), 1), CorClara);
    // The dark edges start one pixel in, so the light ones keep the lower left and upper right
    // corners and the dark ones the lower right.
    P.fillRect(QRect(R.left() + 1, R.bottom(), R.width() - 1, 1), CorEscura);
    P.fillRect(QRect(R.right(), R.top() + 1, 1, R.height() - 1), CorEscura);
}

void TVeltCustomGrid::EscreveTextoCelula(QPainter& P, const QRect& R, const QString& Texto, int Alinhamento) {
    if (Texto.isEmpty())
        return;
    const QFontMetrics M = P.fontMetrics();
    // A text the cell cannot hold is shortened with an ellipsis, never cut in the middle of a letter
    // (nor, for a value, left without its first digits). Measuring waits until even the widest
    // letters could overflow: most cells are far wider than their text.
    const int Espaco = R.width() - 6;
    // With a widest letter of 20 pixels, 5 letters take at most 100, so a cell with room for 114
    // needs no measuring. The product is taken in qsizetype, so that a very long text does not
    // overflow an int.
    const bool PodeExceder = qsizetype(M.maxWidth()) * Texto.size() > Espaco;
    QString Encurtado;
    if (PodeExceder && M.horizontalAdvance(Texto) > Espaco)
        Encurtado = M.elidedText(Texto, Qt::ElideRight, std::max(Espaco, 0));
    const QString& Escrito = Encurtado.isEmpty() ? Texto : Encurtado;
    // Only text placed from the right or the middle needs its width.
    const int Largura = Alinhamento == AlinhaEsquerda ? 0 : M.horizontalAdvance(Escrito);
    const int Altura = M.height();
    int X = R.left() + 3;
    // right() is the last pixel inside the cell, hence the 1: in a cell from 0 with a width of
    // 100, a text of 40 starts at 57 and ends 3 pixels before the edge.
    if (Alinhamento == AlinhaDireita)
        X = R.right() + 1 - Largura - 3;
    else if (Alinhamento == AlinhaCentro)
        X = R.left() + (R.width()) / 2 - Largura / 2;
    // This is the top of the centred text, 3 for a font height of 14 in a cell of 20 at 0.
    // drawText wants the baseline, so the ascent is added there.
    const int Y = R.top() + R.height() / 2 - Altura / 2;
    // The painter is clipped to the cell already (see paintEvent).
    P.drawText(X, Y + M.ascent(), Escrito);
}

#pragma once

#include "ControleVelt.h"
#include "FiltroTeclas.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QPoint>
#include <QRect>

#include <functional>
#include <vector>

class QMimeData;
class TVeltCustomGrid;

// What a hint is about to show: its text, whether it shows, the area in which it stays up, how long it
// stays, and the control and point it is for (screen coordinates).
struct TInfoDica {
    QString Texto;
    bool PodeMostrar = true;
    QRect RetanguloCursor;
    int TempoOculta = 0;
    QWidget* Controle = nullptr;
    QPoint PosicaoMouse;
};

// The rectangle of cells that keyboard navigation covers.
struct TAreaGrid {
    int Esquerda = 0;
    int Topo = 0;
    int Direita = -1;
    int Base = -1;
    bool Contem(int C, int R) const { return C >= Esquerda && C <= Direita && R >= Topo && R <= Base; }
};

// How a cell is being drawn.
enum TEstadoCelula : quint8 { ecNormal = 0, ecFocada = 1 << 0, ecSelecionada = 1 << 1, ecFixa = 1 << 2 };
using TEstadosCelula = quint8;

// Cell text alignment of the drawing helpers.
enum TAlinhamentoCelula : int { AlinhaEsquerda = 0, AlinhaDireita = 1, AlinhaCentro = 2 };

using TEventoDicaCelula = std::function<void(int ACol, int ARow, QString& Valor, bool& PodeMostrar)>;

// The editor that opens over the current cell. Up, Down, Enter and Tab change the cell; Left and Right
// pass to the grid at the edge of the text; Esc gives the cell its text back.
class TVeltCustomInplaceEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TVeltCustomInplaceEdit(TVeltCustomGrid* Grid);

    TVeltCustomGrid* GetGrid() const { return Grid; }
    // Puts typed text in through the editor's key filter; true when the second decimal was typed.
    virtual bool InsereTexto(const QString& Digitado);
    // Pastes the clipboard under the paste rule of the editor.
    virtual void Cola();

protected:
    void keyPressEvent(QKeyEvent* Evento) override;
    void focusOutEvent(QFocusEvent* Evento) override;
    void inputMethodEvent(QInputMethodEvent* Evento) override;
    virtual TTipoDeDado TipoDeDado() const { return TTipoDeDado::AlfaNumerico; }

    TVeltCustomGrid* Grid;
};

// The money editor: the key filter of the money edit; after the second decimal it moves to the next
// cell; Shift and the left button drag its value at once; it takes dropped money values.
class TVeltInplaceEditMonetario : public TVeltCustomInplaceEdit {
    Q_OBJECT
public:
    explicit TVeltInplaceEditMonetario(TVeltCustomGrid* Grid);
    bool InsereTexto(const QString& Digitado) override;

protected:
    TTipoDeDado TipoDeDado() const override { return TTipoDeDado::Numerico; }
    void mousePressEvent(QMouseEvent* Evento) override;
    void dragEnterEvent(QDragEnterEvent* Evento) override;
    void dragMoveEvent(QDragMoveEvent* Evento) override;
    void dropEvent(QDropEvent* Evento) override;
};

// A string grid without storage: every text is asked from the subclass, every edited or dropped value
// is handed to it. Fixed rows and columns stay put while the rest scrolls; the cursor moves only
// through MoveCursor, which stores the open editor first and lets the row check veto the move.
class TVeltCustomGrid : public QAbstractScrollArea, public IControleConfirmavel {
    Q_OBJECT
public:
    explicit TVeltCustomGrid(QWidget* Parent = nullptr);
    ~TVeltCustomGrid() override;

    // --- dimensions
    int ColCount() const { return int(Larguras.size()); }
    int RowCount() const { return int(Alturas.size()); }
    void SetColCount(int Valor);
    void SetRowCount(int Valor);
    int FixedCols() const { return FFixedCols; }
    int FixedRows() const { return FFixedRows; }
    void SetFixedCols(int Valor);
    void SetFixedRows(int Valor);
    int ColWidths(int ACol) const { return Larguras.at(std::size_t(ACol)); }
    int RowHeights(int ARow) const { return Alturas.at(std::size_t(ARow)); }
    void SetColWidths(int ACol, int Valor);
    void SetRowHeights(int ARow, int Valor);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultRowHeight(int Valor);
    void SetDefaultColWidth(int Valor);
    int GridLineWidth() const { return 1; }

    // --- cursor
    int Col() const { return FCol; }
    int Row() const { return FRow; }
    // Moves the cursor as the user would: the editor is stored first, the row check may refuse.
    bool MoveCursor(int ACol, int ARow);
    // Makes that single cell the selection (no row check).
    void SelecionaCelula(int ACol, int ARow);
    // Directions: 1 next, 2 previous, 3 down, 4 up.
    void Navega(int Direcao);
    // Stores the open editor and checks the current row; false when the store was refused.
    bool ValidaLinhaAtual();
    void CopiaCelula();

    // --- editor
    bool PodeModificar() const;
    // Opens the editor on the current cell, with its editing text or the one given.
    void MostraEditor(const QString* TextoInicial = nullptr);
    // Stores the editor's changed text and closes it; false (editor left open) when refused.
    bool FechaEditor();
    void CancelaEditor();
    bool EditorVisivel() const;
    TVeltCustomInplaceEdit* Editor() const { return FEditor; }
    // The editor's keys that move the cursor.
    void TeclaDoEditor(QKeyEvent* Evento);

    // --- geometry and drawing
    QRect RetanguloCelula(int ACol, int ARow) const; // viewport coordinates; empty when hidden
    // What the cells shown and their lines cover, from the corner; empty when they leave gaps.
    QRect AreaDasCelulas() const;
    bool CelulaEm(const QPoint& Ponto, int& ACol, int& ARow) const;
    void RepintaCelula(int ACol, int ARow);
    void DesenhaCelulaSelecionada(QPainter& P, const QRect& R, const QString& Texto, int Alinhamento);
    void DesenhaCelulaTitulo(QPainter& P, const QRect& R, const QString& Texto, int Alinhamento);
    void DesenhaCelulaFixa(QPainter& P, const QRect& R, const QString& Texto, int Alinhamento);
    void DesenhaCelulaNegrito(QPainter& P, const QRect& R, const QString& Texto, int Alinhamento);
    void DesenhaCelulaRebaixada(QPainter& P, const QRect& R, const QString& Texto, int Alinhamento);
    void DesenhaCelulaNormal(QPainter& P, const QRect& R, const QString& Texto, int Alinhamento);
    // The styles of the six above, in their order: one painter draws them all from a table.
    enum class TEstiloCelula : quint8 { Selecionada, Titulo, Fixa, Negrito, Rebaixada, Normal };
    void DesenhaCelulaComEstilo(QPainter& P, const QRect& R, const QString& Texto, int Alinhamento,
                                TEstiloCelula Estilo);
    static void DesenhaBorda3D(QPainter& P, const QRect& R, const QColor& CorClara, const QColor& CorEscura);
    static void EscreveTextoCelula(QPainter& P, const QRect& R, const QString& Texto, int Alinhamento);

    // --- overridables
    virtual bool CelulaEditavel(int ACol, int ARow) const;
    virtual QString ObtemTextoCelula(int ACol, int ARow) const;
    virtual void GravaTextoCelula(int ACol, int ARow, const QString& Valor);
    virtual void AjustaDimensoes() {}
    virtual void DesenhaCelula(QPainter& P, int ACol, int ARow, TEstadosCelula Estado, const QRect& R);
    virtual TAreaGrid ObtemAreaEditavel() const;
    virtual bool ValidaLinha(int ARow);
    virtual void PreparaDica(TInfoDica& Info);
    // What the editor starts with and what Ctrl+C copies of an editable cell.
    virtual QString ObtemTextoEdicao(int ACol, int ARow) const { return ObtemTextoCelula(ACol, ARow); }
    // Where the editor's and the drops' texts go.
    virtual void DefineTextoEdicao(int ACol, int ARow, const QString& Valor) {
        GravaTextoCelula(ACol, ARow, Valor);
    }
    // The cells one cell covers, in cell coordinates (headers spanning several columns or rows); the
    // spanned cells are drawn once, by the top-left one.
    virtual QRect MesclaCelula(int ACol, int ARow) const { return QRect(ACol, ARow, 1, 1); }
    // Whether a money value may be dropped on that cell.
    virtual bool AceitaArrasto(int ACol, int ARow, const QMimeData* Dados) const;
    // The cell under a drag that takes the money it carries.
    bool CelulaDoArrasto(const QDropEvent* Evento, int& ACol, int& ARow) const;

    bool ConfirmaSaida(QWidget* Destino) override;

    qint16 EditLimit = 0;
    TEventoNotificacao OnPressEnter;
    // The focus came into the grid from outside, or left it (after its editor was stored).
    TEventoNotificacao OnEnter;
    TEventoNotificacao OnExit;
    bool ReadOnly = false;
    TEventoDicaCelula OnHint;
    // The cells take an editor at all (the import previews have it off).
    bool Edicao = true;
    // The user may drag a column's right edge in the title rows to widen or narrow it.
    bool RedimensionaColunas = false;

protected:
    virtual TVeltCustomInplaceEdit* CriaEditor();
    void paintEvent(QPaintEvent* Evento) override;
    void keyPressEvent(QKeyEvent* Evento) override;
    bool focusNextPrevChild(bool Proximo) override;
    void focusInEvent(QFocusEvent* Evento) override;
    void focusOutEvent(QFocusEvent* Evento) override;
    void mousePressEvent(QMouseEvent* Evento) override;
    void mouseMoveEvent(QMouseEvent* Evento) override;
    void mouseReleaseEvent(QMouseEvent* Evento) override;
    void mouseDoubleClickEvent(QMouseEvent* Evento) override;
    void dragEnterEvent(QDragEnterEvent* Evento) override;
    void dragMoveEvent(QDragMoveEvent* Evento) override;
    void dropEvent(QDropEvent* Evento) override;
    void resizeEvent(QResizeEvent* Evento) override;
    void scrollContentsBy(int Dx, int Dy) override;
    bool viewportEvent(QEvent* Evento) override;

    bool Monetario = false;
    bool Reposicionando = false;

private:
    friend class TVeltCustomInplaceEdit;
    void AoPerderFoco(QFocusEvent* Evento);
    void Sai();
    void AtualizaBarras();
    void GaranteVisivel();
    void PosicionaEditor();
    void EscondeEditor();
    bool EhUltimaCelula() const;
    bool EhPrimeiraCelula() const;
    void DimensoesMudaram();
    // AjustaDimensoes with the bars and the editor placed once, after it (the caller does it).
    void Reajusta();
    void MudaQuantidade(std::vector<int>& Tamanhos, int Valor, int Padrao);
    void MudaTamanho(std::vector<int>& Tamanhos, int Indice, int Valor);
    int PrimeiraColunaVisivel() const;
    int PrimeiraLinhaVisivel() const;

    std::vector<int> Larguras;
    std::vector<int> Alturas;
    int FFixedCols = 1;
    int FFixedRows = 1;
    int FDefaultRowHeight = 24;
    int FDefaultColWidth = 64;
    int FCol = 1;
    int FRow = 1;
    TVeltCustomInplaceEdit* FEditor = nullptr; // child of the viewport
    // The column whose right edge lies under that point of the title rows, or -1.
    int BordaColunaEm(const QPoint& Ponto) const;

    bool ArrastoPendente = false;
    QPoint InicioArrasto;
    int ColunaRedimensionada = -1;
    QPoint UltimoMouse;
    bool Saindo = false;
    bool FocoInterno = false; // the focus comes back from the cell editor
    bool Reajustando = false;
};

/*
 * Shows the lines of an income statement in two grids: monthly income for a TComprovantePJ, and
 * income split into an exclusively taxed and a compensable part for a TComprovantePF. Each grid
 * works on the object given to AssociaComprovante and keeps no copy of its lines: cell texts are
 * read from it when asked for, and GravaTextoCelula writes edits straight into it. AtualizaLinhas
 * fits the row count to the object and hides the grid when there are no lines, so it has to be
 * called again when lines are added or removed.
 */
#include "VeltGridComprovantes.h"

#include "Comprovante.h"
#include "RendimentoMensalPJ.h"
#include "TotaisVeltItem.h"

#include <QPainter>
#include <QScrollBar>

namespace {

// clang-format off
const char* const MesesAbreviados[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                       "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
// clang-format on

const QString Zero = QStringLiteral("0,00");

} // namespace

// ------------------------------------------------------------------------------------ TVeltGridComprPJ

TVeltGridComprPJ::TVeltGridComprPJ(QWidget* Parent) : TVeltCustomGrid(Parent) {
    // Row 0 holds the titles, so grid row R shows line R - 1. The row count is set before the
    // selection, which needs row 1 to exist.
    setFont(QFont(QStringLiteral("Arial"), 8));
    SetColCount(5);
    SetRowCount(2);
    SetFixedCols(0);
    SetFixedRows(1);
    resize(590, 269);
    SelecionaCelula(ColunaNatureza, 1);
}

// The editor is cancelled while Comprovante still points at the old object. Null is accepted and
// hides the grid. Nothing here deletes the object, and painting reads through the pointer, so it
// has to be replaced before the object dies.
void TVeltGridComprPJ::AssociaComprovante(TComprovantePJ* C) {
    CancelaEditor();
    Comprovante = C;
    AtualizaLinhas();
}

void TVeltGridComprPJ::AtualizaLinhas() {
    CancelaEditor();
    const int Linhas = Comprovante ? Comprovante->QtdeRendimentosMensais() : 0;
    SetRowCount(Linhas + 1);
    if (RowCount() < 2) {
        hide();
    } else {
        SetFixedRows(1);
        // Keeps the cursor on a line that still exists: coming from row 10 to three lines, it
        // lands on row 3.
        SelecionaCelula(ColunaNatureza, std::min(std::max(Row(), 1), RowCount() - 1));
        show();
    }
    AjustaDimensoes();
    viewport()->update();
}

bool TVeltGridComprPJ::CelulaEditavel(int ACol, int ARow) const {
    return ACol == ColunaNatureza && TVeltCustomGrid::CelulaEditavel(ACol, ARow);
}

TAreaGrid TVeltGridComprPJ::ObtemAreaEditavel() const {
    return {ColunaNatureza, 1, ColunaNatureza, RowCount() - 1};
}

QString TVeltGridComprPJ::ObtemTextoCelula(int ACol, int ARow) const {
    static const QString Titulos[] = {QStringLiteral("Mês"), QStringLiteral("Código"),
                                      QStringLiteral("Natureza do Rendimento"), QStringLiteral("Rendimento"),
                                      QStringLiteral("Imposto")};
    if (ARow == 0)
        return ACol >= 0 && ACol < 5 ? Titulos[ACol] : QString();
    if (!Comprovante || ARow - 1 >= Comprovante->QtdeRendimentosMensais())
        return {};
    const TRendimentoMensalPJ* Linha = Comprovante->GetRendimentoMensal(ARow - 1);
    switch (ACol) {
    case 0:
        // A month outside 1 to 12 shows as blank instead of indexing past the names.
        return Linha->GetMes() >= 1 && Linha->GetMes() <= 12
                   ? QString::fromLatin1(MesesAbreviados[Linha->GetMes() - 1])
                   : QString();
    case 1:
        return Linha->GetCodRetencao();
    case 2:
        return Linha->GetNatRendimento();
    case 3:
        return Linha->Rendimento.GetTextoFormatado();
    case 4:
        return Linha->Imposto.GetTextoFormatado();
    default:
        return {};
    }
}

// Other columns and rows without a line are ignored, so a write that comes after the lines shrank
// changes nothing.
void TVeltGridComprPJ::GravaTextoCelula(int ACol, int ARow, const QString& Valor) {
    if (ACol != ColunaNatureza || !Comprovante || ARow < 1 ||
        ARow - 1 >= Comprovante->QtdeRendimentosMensais())
        return;
    Comprovante->GetRendimentoMensal(ARow - 1)->SetNatRendimento(Valor);
    RepintaCelula(ACol, ARow);
}

void TVeltGridComprPJ::AjustaDimensoes() {
    if (ColCount() != 5)
        return;
    const int Larguras[] = {34, 44, 0, 100, 80};
    for (int C = 0; C < 5; ++C)
        if (C != ColunaNatureza)
            SetColWidths(C, Larguras[C]);
    // With a vertical scroll bar the nature gives up its room.
    int Altura = 0;
    for (int R = 0; R < RowCount(); ++R)
        Altura += RowHeights(R) + GridLineWidth();
    const bool Rola = Altura > viewport()->height();
    // The other columns take 258 pixels. At a width of 590 the nature gets 324; with the scroll
    // bar 590 - 283 would give 307, so the floor of 320 applies.
    SetColWidths(ColunaNatureza, std::max(320, width() - (Rola ? 283 : 266)));
}

// Month, code and amounts can't be edited, so they are painted like fixed cells although the grid
// has no fixed columns. Titles, selected cells and the nature are left to the base class.
void TVeltGridComprPJ::DesenhaCelula(QPainter& P, int ACol, int ARow, TEstadosCelula Estado, const QRect& R) {
    if (ARow == 0 || (Estado & ecSelecionada) || ACol == ColunaNatureza) {
        TVeltCustomGrid::DesenhaCelula(P, ACol, ARow, Estado, R);
        return;
    }
    const QString Texto = ObtemTextoCelula(ACol, ARow);
    DesenhaCelulaFixa(P, R, Texto, ACol >= 3 ? AlinhaDireita : AlinhaCentro);
}

// ------------------------------------------------------------------------------------ TVeltGridRendParcial

TVeltGridRendParcial::TVeltGridRendParcial(QWidget* Parent) : TVeltCustomGrid(Parent) {
    // Two title rows and three fixed columns leave columns 3 and 4 from row 2 on for editing.
    setFont(QFont(QStringLiteral("Arial"), 8));
    Monetario = true;
    EditLimit = 14;
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetDefaultRowHeight(19);
    SetColCount(5);
    SetRowCount(3);
    SetFixedCols(3);
    SetFixedRows(2);
    resize(590, 269);
    SelecionaCelula(3, 2);
}

void TVeltGridRendParcial::AssociaComprovante(TComprovantePF* C) {
    CancelaEditor();
    Comprovante = C;
    AtualizaLinhas();
}

void TVeltGridRendParcial::AtualizaLinhas() {
    CancelaEditor();
    const int Linhas = Comprovante ? Comprovante->QtdeRendimentosParciais() : 0;
    SetRowCount(Linhas + 2);
    if (RowCount() < 3) {
        hide();
    } else {
        SetFixedRows(2);
        SelecionaCelula(std::max(Col(), 3), std::min(std::max(Row(), 2), RowCount() - 1));
        show();
    }
    viewport()->update();
}

// Maps a cell to the amount inside the partial income itself, not to a copy, so a change through
// the pointer changes the object. Title rows, the code column and rows without a line give null.
TMonetario* TVeltGridRendParcial::Valor(int ACol, int ARow) const {
    if (!Comprovante || ARow < 2 || ARow - 2 >= Comprovante->QtdeRendimentosParciais())
        return nullptr;
    TRendimentoParcial* Parcial = Comprovante->GetRendimentoParcial(ARow - 2);
    switch (ACol) {
    case 1:
        return &Parcial->RendimentoRestante;
    case 2:
        return &Parcial->ImpostoRestante;
    case 3:
        return &Parcial->RendCompensavel;
    case 4:
        return &Parcial->IrrfCompensavel;
    default:
        return nullptr;
    }
}

// In row 0 columns 1 and 2 share one text and columns 3 and 4 another, because MesclaCelula joins
// each pair into one cell.
QString TVeltGridRendParcial::ObtemTextoCelula(int ACol, int ARow) const {
    if (ARow == 0) {
        switch (ACol) {
        case 0:
            return QStringLiteral("Código");
        case 1:
        case 2:
            return QStringLiteral("Parcela de Tributação Exclusiva");
        case 3:
        case 4:
            return QStringLiteral("Parcela Compensável");
        default:
            return {};
        }
    }
    if (ARow == 1) {
        static const QString Titulos[] = {QStringLiteral("Código"), QStringLiteral("Rendimento"),
                                          QStringLiteral("Imposto Retido"), QStringLiteral("Rendimento"),
                                          QStringLiteral("Imposto Retido")};
        return ACol >= 0 && ACol < 5 ? Titulos[ACol] : QString();
    }
    if (ACol == 0)
        return Comprovante && ARow - 2 < Comprovante->QtdeRendimentosParciais()
                   ? Comprovante->GetRendimentoParcial(ARow - 2)->GetCodRetencao()
                   : QString();
    const TMonetario* V = Valor(ACol, ARow);
    return V ? V->GetTextoFormatado() : Zero;
}

QString TVeltGridRendParcial::ObtemTextoEdicao(int ACol, int ARow) const {
    const TMonetario* V = Valor(ACol, ARow);
    return V ? V->GetTexto() : Zero;
}

void TVeltGridRendParcial::GravaTextoCelula(int ACol, int ARow, const QString& Texto) {
    TMonetario* V = (ACol == 3 || ACol == 4) ? Valor(ACol, ARow) : nullptr;
    if (!V)
        return;
    V->SetTexto(Texto);
    // The compensable part never exceeds what the item paid and withheld.
    Comprovante->AjustaRendimentoParcial(ARow - 2);
    // The adjustment can change other amounts of the line, so the whole row is repainted.
    for (int C = 0; C < ColCount(); ++C)
        RepintaCelula(C, ARow);
}

void TVeltGridRendParcial::AjustaDimensoes() {
    const int M = ColCount();
    if (M != 5)
        return;
    SetColWidths(0, 50);
    const int Livre = width() - 50 - M - 3;
    const int Parte = Livre / (M - 1);
    // Column 1 takes what the division leaves over: at 600 pixels Livre is 542 and Parte 135, so
    // it gets 137 and the other three 135.
    SetColWidths(1, Livre - Parte * (M - 2));
    for (int C = 2; C < M; ++C)
        SetColWidths(C, Parte);
}

// The rectangle holds the first column, the first row, and the columns and rows covered. Cells of
// a joined group give the same one: columns 3 and 4 of row 0 both give 3, 0, 2, 1.
QRect TVeltGridRendParcial::MesclaCelula(int ACol, int ARow) const {
    if (ACol == 0 && ARow <= 1)
        return QRect(0, 0, 1, 2);
    if (ARow == 0 && ACol >= 1)
        return QRect(ACol <= 2 ? 1 : 3, 0, 2, 1);
    return TVeltCustomGrid::MesclaCelula(ACol, ARow);
}

// The order of the tests matters: focus is checked before the columns, so that the focused amount
// is painted as selected, and titles come before both.
void TVeltGridRendParcial::DesenhaCelula(QPainter& P, int ACol, int ARow, TEstadosCelula Estado,
                                         const QRect& R) {
    const QString Texto = ObtemTextoCelula(ACol, ARow);
    if (ARow <= 1)
        DesenhaCelulaTitulo(P, R, Texto, AlinhaCentro);
    else if (Estado & ecFocada)
        DesenhaCelulaSelecionada(P, R, Texto, AlinhaDireita);
    else if (ACol == 0)
        DesenhaCelulaFixa(P, R, Texto, AlinhaCentro);
    else if (ACol >= 3)
        DesenhaCelulaNormal(P, R, Texto, AlinhaDireita);
    else
        DesenhaCelulaFixa(P, R, Texto, AlinhaDireita);
}

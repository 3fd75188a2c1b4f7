/*
 * Read-only grids that preview imported files as plain text. The base class keeps one vector of
 * texts, row by row, and takes the title row from the virtual Titulo; each derived grid supplies
 * its titles and alignments and sizes its columns in its own constructor. Texts enter through
 * GravaTextoCelula, or a whole row at a time through PreencheLinha, and DesenhaCelula reads them
 * back through ObtemTextoCelula. The table has a fixed size, while the number of rows shown can be
 * smaller.
 */
#include "VeltGridImportacao.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

// ------------------------------------------------------------------------------------ TVeltGridTextos

TVeltGridTextos::TVeltGridTextos(int Colunas, int Linhas, QWidget* Parent)
    : TVeltCustomGrid(Parent), FColunas(Colunas), FLinhasTabela(Linhas),
      Textos(std::size_t(Colunas) * std::size_t(Linhas)) {
    setFont(QFont(QStringLiteral("Arial"), 8));
    Edicao = false;
    ReadOnly = true;
    RedimensionaColunas = true;
    SetColCount(Colunas);
    SetFixedCols(0);
    SetFixedRows(1);
}

// Textos also has room for row 0, so that row numbers index it directly: with 13 columns, row 2
// and column 3 give item 29. That first stretch is never read, because the titles come from
// Titulo. A cell outside the table reads as empty.
QString TVeltGridTextos::ObtemTextoCelula(int ACol, int ARow) const {
    if (ARow == 0)
        return Titulo(ACol);
    if (ACol < 0 || ACol >= FColunas || ARow < 0 || ARow >= FLinhasTabela)
        return {};
    return Textos[std::size_t(ARow) * std::size_t(FColunas) + std::size_t(ACol)];
}

// Refuses row 0, whose stored text would never be shown, and ignores any cell outside the table.
void TVeltGridTextos::GravaTextoCelula(int ACol, int ARow, const QString& Valor) {
    if (ACol < 0 || ACol >= FColunas || ARow < 1 || ARow >= FLinhasTabela)
        return;
    Textos[std::size_t(ARow) * std::size_t(FColunas) + std::size_t(ACol)] = Valor;
    RepintaCelula(ACol, ARow);
}

void TVeltGridTextos::LimpaTabela() {
    // Item FColunas is the first cell of row 1.
    for (std::size_t I = std::size_t(FColunas); I < Textos.size(); ++I)
        Textos[I].clear();
    viewport()->update();
}

// Titulo is pure virtual in this class, so the base constructor must not call this; the derived
// constructors do. Columns only grow here, so a width set earlier is kept if the title fits in it.
void TVeltGridTextos::AjustaLargurasAosTitulos() {
    // The title row is drawn bold at 9 points, with 3 pixels on each side.
    QFont Fonte = font();
    Fonte.setBold(true);
    Fonte.setPointSize(9);
    const QFontMetrics Medida(Fonte);
    for (int C = 0; C < FColunas; ++C)
        SetColWidths(C, std::max(ColWidths(C), Medida.horizontalAdvance(Titulo(C)) + 8));
}

void TVeltGridTextos::AjustaLarguraValor(int ACol) {
    SetColWidths(ACol,
                 std::max(ColWidths(ACol),
                          QFontMetrics(font()).horizontalAdvance(QStringLiteral("999.999.999,99")) + 8));
}

void TVeltGridTextos::DesenhaCelula(QPainter& P, int ACol, int ARow, TEstadosCelula Estado, const QRect& R) {
    const QString Texto = ObtemTextoCelula(ACol, ARow);
    // The title row is tested first, so it keeps its title look even when the state says selected.
    if (ARow == 0)
        DesenhaCelulaTitulo(P, R, Texto, AlinhaCentro);
    else if (Estado & ecSelecionada)
        DesenhaCelulaSelecionada(P, R, Texto, Alinhamento(ACol));
    else
        DesenhaCelulaNormal(P, R, Texto, Alinhamento(ACol));
}

// ------------------------------------------------------------------------------------ TVeltGridImpCompr

TVeltGridImpCompr::TVeltGridImpCompr(QWidget* Parent) : TVeltGridTextos(QtdeCampos, 21, Parent) {
    SetRowCount(2);
    AjustaLargurasAosTitulos();
    for (int C = 0; C < QtdeCampos; ++C)
        if (Alinhamento(C) == AlinhaDireita)
            AjustaLarguraValor(C);
    SelecionaCelula(0, 1);
}

QString TVeltGridImpCompr::Titulo(int ACol) const {
    // clang-format off
    static const QString Titulos[QtdeCampos] = {
        QStringLiteral("Beneficiario"), QStringLiteral("Prev.Oficial"), QStringLiteral("Prev.Privada"),
        QStringLiteral("Pensão Alim."), QStringLiteral("Aposentad."), QStringLiteral("Diárias"),
        QStringLiteral("Invalidez"), QStringLiteral("Lucro de PJ"), QStringLiteral("Titular Micro"),
        QStringLiteral("Indeniz."), QStringLiteral("Desc. Outros Rend. Isentos"), QStringLiteral("Outros Isentos"),
        QStringLiteral("Informações Complementares"),
    };
    // clang-format on
    return ACol >= 0 && ACol < QtdeCampos ? Titulos[ACol] : QString();
}

// Columns 0, 10 and 12 hold words, the others amounts. The constructor also uses this answer to
// choose which columns AjustaLarguraValor widens, so a changed alignment changes a width too.
int TVeltGridImpCompr::Alinhamento(int ACol) const {
    return ACol == 0 || ACol == 10 || ACol == 12 ? AlinhaEsquerda : AlinhaDireita;
}

void TVeltGridImpCompr::PreencheLinha(int ARow, const QStringList& Campos) {
    if (ARow < 1 || ARow >= LinhasTabela())
        return;
    // Missing fields are written as empty texts, so nothing of the row's previous content remains;
    // fields beyond the thirteenth are dropped.
    for (int C = 0; C < QtdeCampos; ++C)
        GravaTextoCelula(C, ARow, C < Campos.size() ? Campos.at(C) : QString());
    // The rows shown only grow: filling row 5 of a two-row grid makes it six, title included, and
    // filling row 3 afterwards leaves it at six.
    if (ARow + 1 >= RowCount())
        SetRowCount(ARow + 1);
    // The writes above asked for their repaint before the grid had grown to this row, so the cells
    // are repainted now.
    for (int C = 0; C < QtdeCampos; ++C)
        RepintaCelula(C, ARow);
}

void TVeltGridImpCompr::Limpa() {
    LimpaTabela();
    SetRowCount(2);
}

// ------------------------------------------------------------------------------------ TVeltGridImpDecl

namespace {
constexpr int ColunasDeclaracao = 46;
constexpr int PrimeiraColunaMensal = 7;
} // namespace

TVeltGridImpDecl::TVeltGridImpDecl(QWidget* Parent) : TVeltGridTextos(ColunasDeclaracao, 21, Parent) {
    SetRowCount(21);
    // The sequence and the identifiers whole: 8 digits, a process number of 17 characters, a CNPJ of 14.
    const QFontMetrics Medida(font());
    const int Processo = Medida.horizontalAdvance(QString(17, u'0')) + 8;
    const int Cnpj = Medida.horizontalAdvance(QString(14, u'0')) + 8;
    const int Ordem = Medida.horizontalAdvance(QString(8, u'0')) + 8;
    const int Larguras[PrimeiraColunaMensal] = {std::max(50, Ordem), 25, std::max(86, Processo), 32, 37,
                                                std::max(86, Cnpj),  180};
    for (int C = 0; C < PrimeiraColunaMensal; ++C)
        SetColWidths(C, Larguras[C]);
    // Must follow the fixed widths: it only widens, whereas setting those widths afterwards would
    // cut the titles again.
    AjustaLargurasAosTitulos();
    for (int C = PrimeiraColunaMensal; C < ColunasDeclaracao; ++C)
        AjustaLarguraValor(C);
    SelecionaCelula(0, 1);
}

QString TVeltGridImpDecl::Titulo(int ACol) const {
    static const QString Fixos[PrimeiraColunaMensal] = {QStringLiteral("Ordem"),
                                                        QStringLiteral("Tipo"),
                                                        QStringLiteral("CPF/CNPJ"),
                                                        QStringLiteral("Cód."),
                                                        QStringLiteral("T.Ben."),
                                                        QStringLiteral("CPF/CNPJ"),
                                                        QStringLiteral("Nome/Nome Empresarial")};
    static const char* const Valores[] = {"Rend. ", "Dedução ", "Imposto "};
    static const char* const Meses[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul",
                                        "Ago", "Set", "Out", "Nov", "Dez", "13º"};
    if (ACol < 0 || ACol >= ColunasDeclaracao)
        return {};
    if (ACol < PrimeiraColunaMensal)
        return Fixos[ACol];
    // The monthly columns run in threes, one month after the other. Column 11 gives K = 4, so 4 %
    // 3 = 1 and 4 / 3 = 1 make "Dedução Fev"; the last column, 45, gives K = 38 and "Imposto 13º".
    const int K = ACol - PrimeiraColunaMensal;
    return QString::fromUtf8(Valores[K % 3]) + QString::fromUtf8(Meses[K / 3]);
}

int TVeltGridImpDecl::Alinhamento(int ACol) const {
    if (ACol == 0 || ACol == 1 || ACol == 3 || ACol == 4)
        return AlinhaCentro;
    return ACol < PrimeiraColunaMensal ? AlinhaEsquerda : AlinhaDireita;
}

void TVeltGridImpDecl::Limpa() {
    LimpaTabela();
}

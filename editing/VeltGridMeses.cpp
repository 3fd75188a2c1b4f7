/*
 * Shows and edits the monthly amounts of one TVeltItem, with a totals row, in three variants that
 * differ in the amounts behind their columns. The grid stores no amounts: ConverteCoordenadas
 * turns a grid cell into the item's own row and column, and the virtual ValorMes and TotalColuna
 * return pointers into the bound item. Typed text is read in GravaTextoCelula, checked against the
 * rule for the year and code, and stored through GravaValorCelula. Drawing, editability and
 * ValidaLinha receive grid coordinates, while the methods that fetch or store amounts receive
 * converted ones.
 */
#include "VeltGridMeses.h"

#include "Erros.h"
#include "Ni.h"
#include "Velt.h"
#include "VeltItem.h"
#include "VeltItemValidacao.h"

#include <QPainter>

namespace {

// clang-format off
const QString TitulosLinhas[] = {
    {}, QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"), QStringLiteral("Abril"),
    QStringLiteral("Maio"), QStringLiteral("Junho"), QStringLiteral("Julho"), QStringLiteral("Agosto"),
    QStringLiteral("Setembro"), QStringLiteral("Outubro"), QStringLiteral("Novembro"), QStringLiteral("Dezembro"),
    QStringLiteral("13º Salário"), QStringLiteral("Totais"),
};
// clang-format on

const QString Zero = QStringLiteral("0,00");
constexpr qint32 ContextoAjudaVigencia = 50600;

} // namespace

// Returns the number of the message that forbids an amount in this month, or 0 when it is allowed.
// Only 2002 and 2003 have rules, and January 2002 always passes. Mes counts as the item does, so
// 13 is the 13th salary.
quint16 RegraMesDigitado(const QString& Ano, const QString& Codigo, int Mes, bool PessoaFisica) {
    if (Ano == u"2002")
        return Mes > 1 ? MensagemExtincao2002(Codigo, Ano, Mes, PessoaFisica) : 0;
    if (Ano == u"2003")
        return MensagemInicioVigencia2003(Codigo, Ano, Mes);
    return 0;
}

// ------------------------------------------------------------------------------------ TVeltGridMeses

TVeltGridMeses::TVeltGridMeses(QWidget* Parent) : TVeltCustomGrid(Parent) {
    // Five titles for four columns: the last one stays unseen until a derived grid raises the
    // column count. They are indexed by the item's columns, so hiding the deductions does not move
    // them.
    Titulos = {QStringLiteral("Mês"), QStringLiteral("Rendimento Tributável"), QStringLiteral("Deduções"),
               QStringLiteral("Imposto Retido"), QStringLiteral("DepositoJudicial")};
    setFont(QFont(QStringLiteral("Arial"), 8));
    // No scroll bars are needed, since AjustaDimensoes divides the whole widget among the rows and
    // columns.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Eleven digits, the comma and two decimals, with room for a sign.
    EditLimit = 14;
    Monetario = true;
    SetColCount(4);
    SetRowCount(15);
    SetFixedCols(1);
    SetFixedRows(1);
    resize(590, 269);
    SelecionaCelula(1, 1);
}

void TVeltGridMeses::SetDecimoTerceiro(bool Valor) {
    if (Valor == FDecimoTerceiro)
        return;
    FDecimoTerceiro = Valor;
    FechaEditor();
    // The selection must leave row 14 before that row disappears. It goes to December in row 12,
    // because row 13 holds the totals and cannot be edited.
    if (!Valor && Row() == 14)
        SelecionaCelula(Col(), 12);
    SetRowCount(Valor ? 15 : 14);
    viewport()->update();
}

void TVeltGridMeses::SetDeducao(bool Valor) {
    if (Valor == FDeducao)
        return;
    FDeducao = Valor;
    FechaEditor();
    // The grid always loses its last column, even though the deductions are column 2;
    // ConverteCoordenadas makes the remaining columns show the right amounts. A selection in the
    // last column moves left first, so that it never points past the end.
    if (!Valor && Col() == ColCount() - 1)
        SelecionaCelula(Col() - 1, Row());
    SetColCount(ColCount() + (Valor ? 1 : -1));
    viewport()->update();
}

void TVeltGridMeses::SetVeltItem(TVeltItem* Item) {
    // Comes before the pointer changes: GravaTextoCelula writes to whatever VeltItem points to, so
    // a text stored after the swap would land in the new item.
    CancelaEditor();
    VeltItem = Item;
    // The titles and the month names are the same for every item: only the amounts are drawn again.
    const QRect Primeira = RetanguloCelula(FixedCols(), FixedRows());
    // With no rectangle for the first cell there is no corner to start from, so everything is
    // repainted.
    if (Primeira.isEmpty())
        viewport()->update();
    else
        viewport()->update(QRect(Primeira.topLeft(), viewport()->rect().bottomRight()));
}

void TVeltGridMeses::DefineTituloColuna(int Indice, const QString& Texto) {
    if (Indice >= 0 && Indice < int(Titulos.size()) && Titulos[std::size_t(Indice)] != Texto) {
        Titulos[std::size_t(Indice)] = Texto;
        viewport()->update();
    }
}

// Turns grid coordinates into the item's. The grid shows the totals in row 13 and the 13th salary
// in row 14, the item numbers them the other way round. With the deductions hidden, grid column 2
// stands for column 3. Convert exactly once: a second call would swap the rows back and shift the
// column again.
void TVeltGridMeses::ConverteCoordenadas(int& ACol, int& ARow) const {
    if (ARow == 13)
        ARow = 14;
    else if (ARow == 14)
        ARow = 13;
    if (!FDeducao && ACol > 1)
        ++ACol;
}

// With no amount behind the cell, ObtemValorCelula shows "0,00" and GravaValorCelula does nothing;
// the derived grids return the real amounts.
TMonetario* TVeltGridMeses::ValorMes(int, int) const {
    return nullptr;
}
TMonetario* TVeltGridMeses::TotalColuna(int) const {
    return nullptr;
}

QString TVeltGridMeses::ObtemValorCelula(int ACol, int ARow, bool Formatado) const {
    const TMonetario* Valor = ValorMes(ACol, ARow);
    if (!Valor)
        return Zero;
    return Formatado ? Valor->GetTextoFormatado() : Valor->GetTexto();
}

void TVeltGridMeses::GravaValorCelula(int ACol, int ARow, const TMonetario::TDigitado& Digitado) {
    if (TMonetario* Valor = ValorMes(ACol, ARow))
        Valor->GravaDigitado(Digitado);
}

QString TVeltGridMeses::ObtemTotalColuna(int ACol) const {
    const TMonetario* Total = TotalColuna(ACol);
    return Total ? Total->GetTextoFormatado() : Zero;
}

QString TVeltGridMeses::ObtemTituloColuna(int ACol) const {
    return ACol >= 0 && ACol < int(Titulos.size()) ? Titulos[std::size_t(ACol)] : QString();
}

QString TVeltGridMeses::ObtemTituloLinha(int ARow) const {
    return ARow >= 1 && ARow <= LinhaTotais ? TitulosLinhas[ARow] : QString();
}

bool TVeltGridMeses::CelulaEditavel(int ACol, int ARow) const {
    // Row 13 in grid coordinates, the totals; the 13th salary in row 14 stays editable.
    return ARow != 13 && TVeltCustomGrid::CelulaEditavel(ACol, ARow);
}

QString TVeltGridMeses::ObtemTextoCelula(int ACol, int ARow) const {
    ConverteCoordenadas(ACol, ARow);
    if (ARow == 0)
        return ObtemTituloColuna(ACol);
    if (ACol == 0)
        return ObtemTituloLinha(ARow);
    if (ARow == LinhaTotais)
        return ObtemTotalColuna(ACol);
    return ObtemValorCelula(ACol, ARow, true);
}

QString TVeltGridMeses::ObtemTextoEdicao(int ACol, int ARow) const {
    ConverteCoordenadas(ACol, ARow);
    return ObtemValorCelula(ACol, ARow, false);
}

void TVeltGridMeses::DefineTextoEdicao(int ACol, int ARow, const QString& Valor) {
    GravaTextoCelula(ACol, ARow, Valor);
    RepintaCelula(ACol, 13);
}

void TVeltGridMeses::GravaTextoCelula(int ACol, int ARow, const QString& Valor) {
    // From here ARow is the item's month, 1 to 13, which both RegraMesDigitado and
    // GravaValorCelula expect.
    ConverteCoordenadas(ACol, ARow);
    if (!VeltItem)
        return;
    // The amount, not the text, decides: ",5" and "00,50" count, "00" does not. It is read once, as
    // the month stores it, so that the rule sees the amount stored ("1.500,00" included).
    const TMonetario::TDigitado Digitado = TMonetario::LeDigitado(Valor);
    // Zero and unreadable texts skip the rule, so a forbidden month can always be cleared.
    const bool NaoZero = Digitado.Valido && Digitado.Valor > 0;
    const QString Ano = VeltItem->GetVelt() ? VeltItem->GetVelt()->GetAnoRetencao() : QString();
    const QString Codigo = VeltItem->CodigoRetencao.GetCodRetencao();
    const quint16 Mensagem =
        NaoZero ? RegraMesDigitado(Ano, Codigo, ARow, VeltItem->Beneficiario.GetTipoNi() == NiCpf) : 0;
    // A forbidden amount is reported and replaced by zero, not left at its former value. Only
    // messages 197 and 198 offer the help button with its context.
    if (Mensagem != 0) {
        const bool Extincao = Mensagem == 197 || Mensagem == 198;
        TErro(Mensagem, Codigo, GravidadeErro,
              Extincao ? TBotoesDialogo(mbOK | mbHelp) : TBotoesDialogo(mbOK),
              Extincao ? ContextoAjudaVigencia : 0)
            .Exibe();
        GravaValorCelula(ACol, ARow, TMonetario::LeDigitado(Zero));
    } else {
        GravaValorCelula(ACol, ARow, Digitado);
    }
    viewport()->update();
}

void TVeltGridMeses::AjustaDimensoes() {
    const int N = RowCount();
    const int M = ColCount();
    // Row 13 is set by number below and the free width is divided by M - 1, so smaller grids are
    // left alone.
    if (N < 14 || M < 2)
        return;
    const int G = GridLineWidth();
    const int H = height();
    const int W = width();
    // Each row gets the same height, and the pixels lost in the division go to the title and
    // totals rows. With 15 rows, a height of 269 and lines of 1 pixel, Padrao is 16 and Resto 11:
    // the title row gets 21 and the totals row 22, which fills the height exactly.
    const int Padrao = (H - N * G - 3) / N;
    const int Resto = H - (G + Padrao) * N - 3;
    for (int R = 0; R < N; ++R)
        SetRowHeights(R, Padrao);
    SetRowHeights(0, Padrao + Resto / 2);
    SetRowHeights(13, 2 * Padrao + Resto - RowHeights(0));
    const int Livre = W - ColWidths(0) - M - 3;
    const int Parte = Livre / (M - 1);
    // Column 1 takes what the division leaves: 482 free pixels over four columns give 120 each and
    // 122 for column 1.
    SetColWidths(1, Livre - Parte * (M - 2));
    for (int C = 2; C < M; ++C)
        SetColWidths(C, Parte);
}

void TVeltGridMeses::DesenhaCelula(QPainter& P, int ACol, int ARow, TEstadosCelula Estado, const QRect& R) {
    // ObtemTextoCelula converts the coordinates itself, so it gets the original ones. The
    // converted column serves only ColunaSomenteLeitura; the tests on rows below use grid rows.
    const QString Texto = ObtemTextoCelula(ACol, ARow);
    int C = ACol;
    int L = ARow;
    ConverteCoordenadas(C, L);
    if (Estado & ecFocada)
        DesenhaCelulaSelecionada(P, R, Texto, AlinhaDireita);
    else if (ARow == 0)
        DesenhaCelulaTitulo(P, R, Texto, AlinhaCentro);
    else if (ACol == 0 && ARow != 13)
        DesenhaCelulaFixa(P, R, Texto, AlinhaEsquerda);
    else if (ARow == 13 && ACol == 0)
        DesenhaCelulaNegrito(P, R, Texto, AlinhaCentro);
    else if (ARow == 13)
        DesenhaCelulaRebaixada(P, R, Texto, AlinhaDireita);
    else if (ColunaSomenteLeitura(C))
        DesenhaCelulaFixa(P, R, Texto, AlinhaDireita);
    else
        DesenhaCelulaNormal(P, R, Texto, AlinhaDireita);
}

TAreaGrid TVeltGridMeses::ObtemAreaEditavel() const {
    TAreaGrid A = TVeltCustomGrid::ObtemAreaEditavel();
    // Without the 13th salary the totals are the last row, so the area ends one row higher. With
    // it the totals lie inside the area, and CelulaEditavel keeps them out.
    if (!FDecimoTerceiro)
        A.Base -= 1;
    return A;
}

bool TVeltGridMeses::AceitaArrasto(int ACol, int ARow, const QMimeData* Dados) const {
    // A value may only land in an item the store knows already.
    if (!VeltItem || VeltItem->GetItemDK().isEmpty())
        return false;
    return TVeltCustomGrid::AceitaArrasto(ACol, ARow, Dados);
}

void TVeltGridMeses::Aviso(quint16 Codigo) {
    TErro(Codigo, {}, GravidadeAviso, mbOK, 0).Exibe();
}

// ------------------------------------------------------------------------------------ the three grids

TVeltGridRendimentos::TVeltGridRendimentos(QWidget* Parent) : TVeltGridMeses(Parent) {}

// Takes converted coordinates, so column 3 is the tax whether or not the deductions are shown. The
// pointer leads into the bound item, which keeps ownership; writing through it changes the item
// itself.
TMonetario* TVeltGridRendimentos::ValorMes(int ACol, int ARow) const {
    if (!VeltItem || !LinhaDeMes(ARow))
        return nullptr;
    TRendimentosTributaveis& T = VeltItem->Tributaveis;
    switch (ACol) {
    case 1:
        return T.GetRendimento(ARow);
    case 2:
        return T.GetDeducao(ARow);
    case 3:
        return T.GetImposto(ARow);
    default:
        return nullptr;
    }
}

TMonetario* TVeltGridRendimentos::TotalColuna(int ACol) const {
    if (!VeltItem)
        return nullptr;
    TRendimentosTributaveis& T = VeltItem->Tributaveis;
    switch (ACol) {
    case 1:
        return &T.TotalRendimentos;
    case 2:
        return &T.TotalDeducoes;
    case 3:
        return &T.TotalImposto;
    default:
        return nullptr;
    }
}

// Warns with message 101 when the month's compensation total reaches the income, provided income
// and tax are both nonzero: a total of 1.000,00 on an income of 1.000,00 warns, 999,99 does not.
// It returns true even then, so the warning does not reject the row.
bool TVeltGridRendimentos::ValidaLinha(int ARow) {
    int C = 0;
    ConverteCoordenadas(C, ARow);
    if (!VeltItem || !LinhaDeMes(ARow))
        return true;
    TRendimentosTributaveis& T = VeltItem->Tributaveis;
    const qint64 Total = VeltItem->GetTotalMes(ARow)->GetValor();
    if (Total > 0 && Total >= T.GetRendimento(ARow)->GetValor() &&
        T.GetRendimento(ARow)->GetTexto() != Zero && T.GetImposto(ARow)->GetTexto() != Zero)
        Aviso(101);
    return true;
}

TVeltGridSubJudice::TVeltGridSubJudice(QWidget* Parent) : TVeltGridMeses(Parent) {
    SetColCount(5);
    DefineTituloColuna(3, QStringLiteral("IRRF"));
    DefineTituloColuna(4, QStringLiteral("Depósito Judicial"));
}

TMonetario* TVeltGridSubJudice::ValorMes(int ACol, int ARow) const {
    if (!VeltItem || !LinhaDeMes(ARow))
        return nullptr;
    TSubJudice& S = VeltItem->SubJudice;
    switch (ACol) {
    case 1:
        return S.GetRendimento(ARow);
    case 2:
        return S.GetDeducao(ARow);
    case 3:
        return S.GetImposto(ARow);
    case 4:
        return S.GetDeposito(ARow);
    default:
        return nullptr;
    }
}

TMonetario* TVeltGridSubJudice::TotalColuna(int ACol) const {
    if (!VeltItem)
        return nullptr;
    TSubJudice& S = VeltItem->SubJudice;
    switch (ACol) {
    case 1:
        return &S.TotalRendimentos;
    case 2:
        return &S.TotalDeducoes;
    case 3:
        return &S.TotalImposto;
    case 4:
        return &S.TotalDepositos;
    default:
        return nullptr;
    }
}

// Gives at most one warning: the deposit is compared only if the tax does not exceed the income.
// Equal amounts pass, and the result is true in either case.
bool TVeltGridSubJudice::ValidaLinha(int ARow) {
    int C = 0;
    ConverteCoordenadas(C, ARow);
    if (!VeltItem || !LinhaDeMes(ARow))
        return true;
    TSubJudice& S = VeltItem->SubJudice;
    const qint64 Rendimento = S.GetRendimento(ARow)->GetValor();
    if (S.GetImposto(ARow)->GetValor() > Rendimento)
        Aviso(308);
    else if (S.GetDeposito(ARow)->GetValor() > Rendimento)
        Aviso(309);
    return true;
}

TVeltGridCompensacao::TVeltGridCompensacao(QWidget* Parent) : TVeltGridMeses(Parent) {
    SetColCount(5);
    DefineTituloColuna(1, QStringLiteral("Imposto Retido"));
    DefineTituloColuna(2, QStringLiteral("Ano Calendário"));
    DefineTituloColuna(3, QStringLiteral("Anos Anteriores"));
    DefineTituloColuna(4, QStringLiteral("Total"));
    // The base constructor selected column 1, which is read-only in this grid; column 2 is the
    // first one that can be edited.
    SelecionaCelula(2, 1);
}

bool TVeltGridCompensacao::CelulaEditavel(int ACol, int ARow) const {
    // These are grid columns, compared without conversion, so the numbers hold only while the
    // deductions column is not hidden.
    return ACol != 1 && ACol != 4 && TVeltGridMeses::CelulaEditavel(ACol, ARow);
}

TAreaGrid TVeltGridCompensacao::ObtemAreaEditavel() const {
    TAreaGrid A = TVeltGridMeses::ObtemAreaEditavel();
    A.Esquerda = 2;
    A.Direita = 3;
    return A;
}

// Gathers amounts from three places: the tax of the taxable incomes, the two compensation amounts
// and the item's total for the month. Only columns 2 and 3 belong to the compensation itself.
TMonetario* TVeltGridCompensacao::ValorMes(int ACol, int ARow) const {
    if (!VeltItem || !LinhaDeMes(ARow))
        return nullptr;
    switch (ACol) {
    case 1:
        return VeltItem->Tributaveis.GetImposto(ARow);
    case 2:
        return VeltItem->Compensacao.GetAnoCalendario(ARow);
    case 3:
        return VeltItem->Compensacao.GetAnosAnteriores(ARow);
    case 4:
        return VeltItem->GetTotalMes(ARow);
    default:
        return nullptr;
    }
}

TMonetario* TVeltGridCompensacao::TotalColuna(int ACol) const {
    if (!VeltItem)
        return nullptr;
    switch (ACol) {
    case 1:
        return &VeltItem->Tributaveis.TotalImposto;
    case 2:
        return &VeltItem->Compensacao.TotalAnoCalendario;
    case 3:
        return &VeltItem->Compensacao.TotalAnosAnteriores;
    case 4:
        return &VeltItem->TotalAnual;
    default:
        return nullptr;
    }
}

void TVeltGridCompensacao::GravaValorCelula(int ACol, int ARow, const TMonetario::TDigitado& Digitado) {
    // Without this test a text written to column 1 would change the tax of the taxable incomes,
    // since ValorMes returns that very amount.
    if (ACol != 2 && ACol != 3)
        return;
    TVeltGridMeses::GravaValorCelula(ACol, ARow, Digitado);
    // The month's total and the year's total follow at once.
    int C = 4;
    // ARow is already converted, but RepintaCelula wants a grid row, so the 13th salary goes back
    // to row 14.
    int Linha = ARow == LinhaDecimoTerceiro ? 14 : ARow;
    RepintaCelula(C, Linha);
    RepintaCelula(C, 13);
}

// Unlike the check in TVeltGridRendimentos, this one does not require a nonzero income or tax, so
// any positive total in a month without income warns. It too returns true after warning.
bool TVeltGridCompensacao::ValidaLinha(int ARow) {
    int C = 0;
    ConverteCoordenadas(C, ARow);
    if (!VeltItem || !LinhaDeMes(ARow))
        return true;
    const qint64 Total = VeltItem->GetTotalMes(ARow)->GetValor();
    if (Total > 0 && Total >= VeltItem->Tributaveis.GetRendimento(ARow)->GetValor())
        Aviso(115);
    return true;
}

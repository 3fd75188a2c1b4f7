/*
 * Runs the report of an import's errors and warnings, pairing two text files by position: a
 * message from one and the data line it concerns from the other. ImprimeErrosImportacao names the
 * pair, sets up the form and starts the run; the report's hooks then open both files and fetch one
 * pair per detail. The line's ninth character picks a MontaTipo method, which cuts the fields out
 * by fixed columns. A single set of labels serves all records, so each method must restore the
 * captions and visibility that another may have changed. Grade tells the bands whether the current
 * record has a value grid.
 */
#include "FRelatoErrosImp.h"

#include "ExecucaoRelatorio.h"
#include "FErrosImportCompr.h"
#include "InstanciaUnica.h"
#include "LogErros.h"
#include "Preview.h"
#include "RegistroTipoLinha.h"
#include "Util.h"

#include <QDir>

TFoRelatoErrosImp* FoRelatoErrosImp = nullptr;

namespace {

// Landscape A4 less 12.7 mm each side.
constexpr qreal Largura = 1026;
// The second column of captions and values.
constexpr qreal X2 = 380;
// The four column edges of the field area: captions from 0 to 230, their values to 380, the second
// captions to 580 and their values to the right margin at 1026.
constexpr qreal XValor1 = 230;
constexpr qreal XValor2 = 580;
// The value grid: the row titles' width, the top of the column titles and the rows' height.
constexpr qreal LarguraTitulos = 96;
constexpr qreal TopoGrade = 4;
constexpr qreal AlturaLinhaGrade = 15;
constexpr int Pontos = 8;
// Thirteen cells of 15 digits do not fit across the page in a readable size: the months print in
// two blocks, January to July and August to the thirteenth, the columns of both aligned.
constexpr int MesesPorBloco = 7;
// One row of month titles and three of values, 4 * 15 = 60, plus 12 of spacing: 72 per block.
// ChildBand2 is sized from this, 4 + 2 * 72 = 148, so another row needs the factor here changed as
// well.
constexpr qreal AlturaBloco = 4 * AlturaLinhaGrade + 12;

// Where the fields of a beneficiary or total line stand before the shift of its layout, as the
// declaration file's writers and readers place them.
constexpr int ColunaFonte = 10;
// The fields are contiguous, so the positions depend on each other: 10 + 14 = 24 for the code, + 4
// = 28 for the kind, + 1 = 29 for the identifier, + 14 = 43 for the name, + 60 = 103 for the
// values. A change of one width moves all that follow.
constexpr int TamanhoFonte = 14;
constexpr int ColunaCodigo = 24;
constexpr int ColunaTipoBeneficiario = 28;
constexpr int ColunaNiBeneficiario = 29;
constexpr int ColunaNomeBeneficiario = 43;
// The same column as the beneficiary's kind: a total line has its eight-digit count there, so the
// record type must be known before this column is read.
constexpr int ColunaQtdeLinhas = 28;
constexpr int ColunaValores = 103;
constexpr int TamanhoValor = 15;
// The court annex (type 7): named by its process, with its lawyer, or by its lawyer before.
constexpr int ColunaProcesso = 10;
constexpr int TamanhoProcesso = 17;
// In the process layout the kind at 65 comes right before the identifier, which takes 66 to 79,
// and the name starts at 80. These positions are absolute: MontaTipo7 adds no shift to them.
constexpr int ColunaNiAdvogado = 66;
constexpr int ColunaNomeAdvogado = 80;
constexpr int ColunaTipoAdvogadoAntigo = 34;
constexpr int ColunaTipoAdvogado = 65;
// A fund line may name its administrator after the fund's name.
constexpr int ColunaAdministrador = 151;

// Captions assigned again while printing, because one label shows different captions by record
// type. QRLCaptCodigo, for example, reads "Nome do Declarante: " for a type 1 line and must get
// CaptCodigo back for the next line with values.
const QString NiBeneficiario = QStringLiteral("NI do beneficiário (CPF ou CNPJ):   ");
const QString CaptDeclarante = QStringLiteral("Declarante (CPF ou CNPJ): ");
const QString CaptFundo = QStringLiteral("CNPJ do Fundo ou Clube: ");
const QString CaptAdvogado = QStringLiteral("CPF/CNPJ do Advogado/Esc. Advocacia: ");
const QString CaptCodigo = QStringLiteral("Código (somente números): ");
const QString CaptTipoBenef = QStringLiteral("Tipo de beneficiário (1 ou 2): ");

// The columns of the line, as far as it reaches: a short line shows what it has.
QString Trecho(QStringView Linha, int Coluna, int Tamanho) {
    // Columns count from 1 and the view from 0, hence the - 1. mid cuts at the end of the line:
    // columns 43 to 102 of a 50-character line give its last 8 characters, and a start beyond the
    // end gives an empty text.
    return Linha.mid(Coluna - 1, Tamanho).toString();
}

TRotulo& Rotulo(TBanda& Banda, const QRectF& Geometria, const QString& Texto = {}, bool Negrito = false) {
    return AdicionaRotulo(Banda, Geometria, Texto, Pontos, Negrito);
}

} // namespace

// Members initialise in the order the class declares them, whatever the order written here. The
// report must therefore be declared before its bands, QRBDetalhe before ChildBand1, ChildBand1
// before ChildBand2, and each band before the labels placed on it.
TFoRelatoErrosImp::TFoRelatoErrosImp(bool Leiaute2006, const QString& AnoArquivo, QWidget* Dono)
    : QWidget(Dono), Leiaute2006(Leiaute2006), AnoArquivo(AnoArquivo),
      QRBand1(QRRelatoErrosImp.Banda(TTipoBanda::CabecalhoPagina, 72)),
      QRBDetalhe(QRRelatoErrosImp.Banda(TTipoBanda::Detalhe, 26)), ChildBand1(QRBDetalhe.Filha(70)),
      ChildBand2(ChildBand1.Filha(TopoGrade + 2 * AlturaBloco)),
      QRBand2(QRRelatoErrosImp.Banda(TTipoBanda::Sumario, 63)),
      QRBand3(QRRelatoErrosImp.Banda(TTipoBanda::RodapePagina, 20)),
      QRLabel96(AdicionaRotulo(QRBand1, {0, 14, Largura, 24}, {}, 14, true, Qt::AlignHCenter)),
      QRNomeArq(AdicionaArquivoCabecalho(QRBand1, Largura)),
      QRMDescrErro(QRBDetalhe.Adiciona<TMemo>({150, 6, Largura - 150, 16})),
      QRMemo1(QRBand2.Adiciona<TMemo>({0, 20, Largura, 40})),
      QRLVersao(AdicionaRotulo(QRBand3, {Largura - 150, 2, 150, 14}, {}, Pontos, false, Qt::AlignRight)),
      QRLCaptRegNo(
          Rotulo(ChildBand1, {0, 2, XValor1, 14}, QStringLiteral("Registro nº.  (somente números):"))),
      QRLDescrRegNo(Rotulo(ChildBand1, {XValor1, 2, X2 - XValor1, 14})),
      QRLCaptTipoReg(Rotulo(ChildBand1, {X2, 2, XValor2 - X2, 14},
                            QStringLiteral("Tipo do Registro (1, 2 , 4 , 5 , 7 ou 8):"))),
      QRLDescrTipoReg(Rotulo(ChildBand1, {XValor2, 2, 40, 14})),
      QRLCaptDeclar(Rotulo(ChildBand1, {0, 18, XValor1, 14}, CaptDeclarante)),
      QRLDescrDeclar(Rotulo(ChildBand1, {XValor1, 18, X2 - XValor1, 14})),
      QRLCaptCodigo(Rotulo(ChildBand1, {X2, 18, XValor2 - X2, 14}, CaptCodigo)),
      QRLDescrCodigo(Rotulo(ChildBand1, {XValor2, 18, Largura - XValor2, 14})),
      QRLCaptTipoBenef(Rotulo(ChildBand1, {0, 34, XValor1, 14}, CaptTipoBenef)),
      QRLDescrTipoBenef(Rotulo(ChildBand1, {XValor1, 34, X2 - XValor1, 14})),
      QRLCaptNiBenef(Rotulo(ChildBand1, {0, 50, XValor1, 14}, NiBeneficiario)),
      QRLDescrNiBenef(Rotulo(ChildBand1, {XValor1, 50, X2 - XValor1, 14})),
      QRLCaptNomeBenef(
          Rotulo(ChildBand1, {X2, 50, XValor2 - X2, 14}, QStringLiteral("Nome do Beneficiário: "))),
      QRLDescrNomeBenef(Rotulo(ChildBand1, {XValor2, 50, Largura - XValor2, 14})) {
    setObjectName(QStringLiteral("FoRelatoErrosImp"));
    // The form holds the report and its state; the widget itself is kept off the screen.
    setAttribute(Qt::WA_DontShowOnScreen);
    hide();
    QRRelatoErrosImp.setObjectName(QStringLiteral("QRRelatoErrosImp"));
    QRRelatoErrosImp.Orientacao = QPageLayout::Landscape;
    QRRelatoErrosImp.MargensMm = {12.7, 7.62, 12.7, 12.7};
    QRRelatoErrosImp.PrimeiroCabecalho = true;
    QRRelatoErrosImp.UltimoRodape = true;

    QRBand1.Adiciona<TImagemRelatorio>({0, 8, 56, 56}).Figura = FiguraErrosImportacao();

    AdicionaRotulo(QRBDetalhe, {0, 6, 150, 16}, QStringLiteral("Descrição do erro/aviso: "), 9, true);
    QRMDescrErro.Fonte = FonteRelatorio(9);
    // A long message may need more than the 16 units given to the memo, which is why the page
    // check below asks for the band's effective height and not its design height.
    QRMDescrErro.AlturaAutomatica = true;

    for (TRotulo* Caption : {&QRLCaptRegNo, &QRLCaptTipoReg, &QRLCaptDeclar, &QRLCaptCodigo,
                             &QRLCaptTipoBenef, &QRLCaptNiBenef, &QRLCaptNomeBenef})
        Caption->Fonte.setBold(true);
    // (1026 - 96) / 7, about 132.9 per month. The second block uses the same width although it has
    // six months, which keeps its columns under those of the first.
    const qreal LarguraCelula = (Largura - LarguraTitulos) / MesesPorBloco;
    const char* const Meses[13] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul",
                                   "Ago", "Set", "Out", "Nov", "Dez", "13º"};
    const char* const Linhas[3] = {"Valor 1ª Coluna", "Valor 2ª Coluna", "Valor 3ª Coluna"};
    for (int b = 0; b < 2; ++b) {
        const qreal Topo = TopoGrade + b * AlturaBloco;
        for (int k = 0; k < 3; ++k)
            TitulosLinhas[b][k] =
                &AdicionaRotulo(ChildBand2, {2, Topo + (k + 1) * AlturaLinhaGrade, LarguraTitulos - 2, 14},
                                QString::fromUtf8(Linhas[k]), 7, true);
        // Seven months in the first frame and 13 - 7 = 6 in the second, so the lower frame ends
        // one column earlier. Each frame is 64 high and starts 2 above its titles; with blocks 72
        // apart, 8 remain between the frames.
        const int Meses_ = b == 0 ? MesesPorBloco : 13 - MesesPorBloco;
        ChildBand2
            .Adiciona<TForma>(
                {0, Topo - 2, LarguraTitulos + Meses_ * LarguraCelula, 4 * AlturaLinhaGrade + 4})
            .Tipo = TForma::Retangulo;
    }
    for (int m = 0; m < 13; ++m) {
        // The integer division gives the block and the remainder the column within it. October, m
        // = 9, falls in block 1, column 2: its top is 4 + 72 = 76 and it stands below March.
        const qreal Topo = TopoGrade + (m / MesesPorBloco) * AlturaBloco;
        const qreal X = LarguraTitulos + (m % MesesPorBloco) * LarguraCelula;
        TitulosColunas[m] = &AdicionaRotulo(ChildBand2, {X, Topo, LarguraCelula, 14},
                                            QString::fromUtf8(Meses[m]), 7, true, Qt::AlignHCenter);
        for (int k = 0; k < 3; ++k)
            Celulas[k][m] =
                &AdicionaRotulo(ChildBand2, {X, Topo + (k + 1) * AlturaLinhaGrade, LarguraCelula, 14}, {},
                                Pontos, false, Qt::AlignHCenter);
    }
    // Grade is read as the band is about to print, so it reflects the record that the data hook
    // has just laid out.
    ChildBand2.AntesImprimir = [this](TBanda&, bool& Imprime) { Imprime = Grade; };
    // A line's message, fields and grid stay on one page.
    QRBDetalhe.AntesImprimir = [this](TBanda& Banda, bool&) {
        // Adds up the message, the fields and, only when this record has one, the grid. With a
        // 26-high message that is 96 without the grid and 244 with it; counting the grid for every
        // record would break pages too early.
        const qreal Altura = Banda.AlturaEfetiva() + ChildBand1.Altura + (Grade ? ChildBand2.Altura : 0);
        if (QRRelatoErrosImp.PosicaoAtual() + Altura > QRRelatoErrosImp.LimiteCorpo())
            QRRelatoErrosImp.NovaPagina();
    };

    AdicionaRotulo(QRBand2, {0, 4, 200, 14}, QStringLiteral("Instruções:"), 9, true);
    QRMemo1.Fonte = FonteRelatorio(Pontos);
    QRMemo1.AlturaAutomatica = true;

    AdicionaRotulo(QRBand3, {0, 2, 40, 14}, QStringLiteral("Data:"), Pontos);
    QRBand3.Adiciona<TDataImpressao>({40, 2, 100, 14}).Fonte = FonteRelatorio(Pontos);
    TNumeroPagina& Pagina = QRBand3.Adiciona<TNumeroPagina>({Largura / 2 - 75, 2, 150, 14});
    Pagina.Prefixo = QStringLiteral("Página ");
    Pagina.Fonte = FonteRelatorio(Pontos);
    Pagina.Alinhamento = Qt::AlignHCenter;

    // Both hooks capture this, so the form must stay alive until the report has finished running.
    QRRelatoErrosImp.AntesImprimir = [this] { QRRelatoErrosImpBeforePrint(); };
    QRRelatoErrosImp.NecessitaDados = [this] { return QRRelatoErrosImpNeedData(); };
}

// The year given by the file wins over the declaration's layout: a file of 2005 is read in the old
// layout even when Leiaute2006 is true. The flag decides only when the year is blank. Captions and
// column shifts both depend on this answer, so they must keep using the same test.
bool TFoRelatoErrosImp::LeiauteProcesso() const {
    // A court line refused because its layout did not match the declaration's stands as the file wrote it.
    return AnoArquivo.trimmed().isEmpty() ? Leiaute2006 : NumeroAno(AnoArquivo) >= 2006;
}

// Closes both files before opening them, so each run of the report starts again at the first line
// and the two stay in step. The result depends on the messages file alone.
bool TFoRelatoErrosImp::AbrePar() {
    ArquivoMensagens.Fecha();
    ArquivoLinhas.Fecha();
    if (!ArquivoMensagens.AbreLeitura(NomeMensagens))
        return false;
    // Without its lines file the messages still show, each with an empty line.
    ArquivoLinhas.AbreLeitura(NomeLinhas);
    return true;
}

void TFoRelatoErrosImp::QRRelatoErrosImpBeforePrint() {
    Contador = 0;
    AbrePar();
    // Cleared before the call, so one request connects the preview once and a later run of the
    // same report does not repeat it.
    if (Conecta) {
        Conecta = 0;
        ConectaVisualizacao();
    }
}

// Supplies one detail per message and ends the report when the messages run out or their file is
// not open. Lines left over in the other file are not shown.
bool TFoRelatoErrosImp::QRRelatoErrosImpNeedData() {
    bool Erro = false;
    if (!ArquivoMensagens.Aberto() || ArquivoMensagens.FimDeArquivo(Erro)) {
        QRRelatoErrosImp.DefineProgresso(100);
        return false;
    }
    ++Contador;
    QString Mensagem;
    QString Linha;
    ArquivoMensagens.LeLinha(Mensagem);
    // One line is read here for each message read, which is what keeps the pairs matched. When
    // this file is shorter or not open, Linha stays empty and the message prints with blank
    // fields.
    bool ErroLinhas = false;
    if (ArquivoLinhas.Aberto() && !ArquivoLinhas.FimDeArquivo(ErroLinhas))
        ArquivoLinhas.LeLinha(Linha);
    QRMDescrErro.Texto = Mensagem;
    // The type is in column 9, index 8, so the line needs at least nine characters. A shorter one
    // gives a null character, which takes the default branch and is laid out as type 2, like any
    // unknown type.
    const QChar Tipo = Linha.size() > 8 ? Linha.at(8) : QChar();
    switch (Tipo.unicode()) {
    case u'1':
        MontaTipo1(Linha);
        break;
    case u'3':
    case u'6':
    case u'9':
        MontaTipo9(Linha);
        break;
    case u'4':
        MontaTipo4(Linha);
        break;
    case u'5':
        MontaTipo5(Linha);
        break;
    case u'7':
        MontaTipo7(Linha);
        break;
    case u'8':
        MontaTipo8(Linha);
        break;
    default:
        MontaTipo2(Linha);
        break;
    }
    // Without a known count there is no progress to show, and the test also avoids dividing by
    // zero. The product is taken in 64 bits because an int would overflow beyond some 21 million
    // lines. The third of 8 messages gives 37.
    if (Quantidade > 0)
        QRRelatoErrosImp.DefineProgresso(int(qint64(Contador) * 100 / Quantidade));
    return true;
}

// Switches what distinguishes a record with values: the beneficiary's identifier and name, the
// grid's labels and Grade. The beneficiary's kind is left alone, so callers set its visibility
// themselves, and whoever wants part of this hidden must do so after the call.
void TFoRelatoErrosImp::VisualizacaoValores(bool Mostra) {
    for (TRotulo* r : {&QRLCaptNiBenef, &QRLDescrNiBenef, &QRLCaptNomeBenef, &QRLDescrNomeBenef})
        r->Visivel = Mostra;
    for (auto& Bloco : TitulosLinhas)
        for (TRotulo* r : Bloco)
            r->Visivel = Mostra;
    for (TRotulo* r : TitulosColunas)
        r->Visivel = Mostra;
    for (auto& Linha : Celulas)
        for (TRotulo* r : Linha)
            r->Visivel = Mostra;
    Grade = Mostra;
}

namespace {

// The pair that every type shows: the line's number and its type.
void Identifica(TFoRelatoErrosImp& f, QStringView Linha) {
    f.QRLDescrRegNo.Texto = Trecho(Linha, 1, 8);
    f.QRLDescrTipoReg.Texto = Trecho(Linha, 9, 1);
    // MontaTotais puts another caption on this label, so it is restored for each record; that
    // method must therefore write its own after calling Identifica.
    f.QRLCaptNiBenef.Texto = NiBeneficiario;
}

// A record that names a source but carries no values (types 1, 4 and 7): two captioned fields and,
// when given, a third in place of the beneficiary's kind.
void MontaSemValores(TFoRelatoErrosImp& f, QStringView Linha, const QString& CaptDeclar, QString Declar,
                     const QString& CaptCodigo, QString Codigo, const QString& CaptTerceiro = {},
                     QString Terceiro = {}) {
    Identifica(f, Linha);
    f.VisualizacaoValores(false);
    f.QRLCaptDeclar.Texto = CaptDeclar;
    f.QRLDescrDeclar.Texto = std::move(Declar);
    f.QRLCaptCodigo.Texto = CaptCodigo;
    f.QRLDescrCodigo.Texto = std::move(Codigo);
    // An empty caption means there is no third field. The pair is hidden, not just emptied, and
    // MontaValores shows it again for the next record with values.
    const bool ComTerceiro = !CaptTerceiro.isEmpty();
    f.QRLCaptTipoBenef.Visivel = ComTerceiro;
    f.QRLDescrTipoBenef.Visivel = ComTerceiro;
    f.QRLCaptTipoBenef.Texto = CaptTerceiro;
    f.QRLDescrTipoBenef.Texto = std::move(Terceiro);
}

} // namespace

// The line stores three values for each month in turn, while the grid has months across and values
// down. The third value of February, m = 1 and k = 2, is field 5: from column 103 it starts at 103
// + 5 * 15 = 178. The 39 fields take 585 characters, shown as they stand in the line.
void TFoRelatoErrosImp::MontaGrade(QStringView Linha, int Coluna) {
    for (int m = 0; m < 13; ++m)
        for (int k = 0; k < 3; ++k)
            Celulas[k][m]->Texto = Trecho(Linha, Coluna + (3 * m + k) * TamanhoValor, TamanhoValor);
}

// Lays out a beneficiary line. QRLCaptDeclar is not set here: the caller must give it the caption
// for its type, or the previous record's remains. The shift D widens the source field and moves
// every later column by the same amount; a D of 3 would make the source 17 long and start the code
// at 27.
void TFoRelatoErrosImp::MontaValores(QStringView Linha, QChar Tipo) {
    const int D = DeslocamentoRegistro(Tipo, LeiauteProcesso());
    Identifica(*this, Linha);
    VisualizacaoValores(true);
    QRLCaptTipoBenef.Visivel = true;
    QRLDescrTipoBenef.Visivel = true;
    QRLCaptCodigo.Texto = CaptCodigo;
    QRLCaptTipoBenef.Texto = CaptTipoBenef;
    QRLDescrDeclar.Texto = Trecho(Linha, ColunaFonte, TamanhoFonte + D);
    QRLDescrCodigo.Texto = Trecho(Linha, ColunaCodigo + D, 4);
    QRLDescrTipoBenef.Texto = Trecho(Linha, ColunaTipoBeneficiario + D, 1);
    QRLDescrNiBenef.Texto = Trecho(Linha, ColunaNiBeneficiario + D, 14);
    QRLDescrNomeBenef.Texto = Trecho(Linha, ColunaNomeBeneficiario + D, 60);
    MontaGrade(Linha, ColunaValores + D);
}

// Lays out a total line, with the same source, code and value columns as a beneficiary line. The
// labels are hidden after VisualizacaoValores(true), which would otherwise show the name again.
void TFoRelatoErrosImp::MontaTotais(QStringView Linha, QChar Tipo, const QString& CaptDeclar) {
    const int D = DeslocamentoRegistro(Tipo, LeiauteProcesso());
    Identifica(*this, Linha);
    VisualizacaoValores(true);
    // A total names no beneficiary: its count of lines stands in that place.
    QRLCaptNomeBenef.Visivel = false;
    QRLDescrNomeBenef.Visivel = false;
    QRLCaptTipoBenef.Visivel = false;
    QRLDescrTipoBenef.Visivel = false;
    QRLCaptDeclar.Texto = CaptDeclar;
    QRLCaptCodigo.Texto = CaptCodigo;
    QRLCaptNiBenef.Texto = QStringLiteral("Total de Registros: ");
    QRLDescrDeclar.Texto = Trecho(Linha, ColunaFonte, TamanhoFonte + D);
    QRLDescrCodigo.Texto = Trecho(Linha, ColunaCodigo + D, 4);
    QRLDescrNiBenef.Texto = Trecho(Linha, ColunaQtdeLinhas + D, 8);
    MontaGrade(Linha, ColunaValores + D);
}

void TFoRelatoErrosImp::MontaTipo1(QStringView Linha) {
    MontaSemValores(*this, Linha, CaptDeclarante, Trecho(Linha, ColunaFonte, TamanhoFonte),
                    QStringLiteral("Nome do Declarante: "), Trecho(Linha, ColunaNomeBeneficiario, 60));
}

void TFoRelatoErrosImp::MontaTipo2(QStringView Linha) {
    QRLCaptDeclar.Texto = CaptDeclarante;
    MontaValores(Linha, u'2');
}

void TFoRelatoErrosImp::MontaTipo4(QStringView Linha) {
    MontaSemValores(*this, Linha, CaptFundo, Trecho(Linha, ColunaFonte, TamanhoFonte),
                    QStringLiteral("Nome do Fundo ou Clube: "), Trecho(Linha, ColunaNomeBeneficiario, 60),
                    QStringLiteral("CNPJ do Declarante(Administrador): "),
                    Trecho(Linha, ColunaAdministrador, TamanhoFonte));
}

void TFoRelatoErrosImp::MontaTipo5(QStringView Linha) {
    QRLCaptDeclar.Texto = CaptFundo;
    MontaValores(Linha, u'5');
}

// The two layouts put the lawyer in different places. With a process, the first field is the
// process number and the second joins identifier and name; before, the identifier itself is the
// first field and the name stands alone in the second.
void TFoRelatoErrosImp::MontaTipo7(QStringView Linha) {
    const QString Advogado = QStringLiteral("Advogado/Esc.Advocacia: ");
    // The kind of the lawyer's identifier ("1" CPF, "2" CNPJ), in both layouts.
    const QString Tipo = QStringLiteral("CNPJ/CPF do Declarante:");
    if (LeiauteProcesso())
        // The lawyer is named by identifier and name together: both are what the user must check.
        MontaSemValores(*this, Linha, QStringLiteral("Número do Processo: "),
                        Trecho(Linha, ColunaProcesso, TamanhoProcesso), Advogado,
                        Trecho(Linha, ColunaNiAdvogado, TamanhoFonte) + u' ' +
                            Trecho(Linha, ColunaNomeAdvogado, 60),
                        Tipo, Trecho(Linha, ColunaTipoAdvogado, 1));
    else
        MontaSemValores(*this, Linha, QStringLiteral("CNPJ do Advogado/Esc. Advocacia: "),
                        Trecho(Linha, ColunaFonte, TamanhoFonte), Advogado,
                        Trecho(Linha, ColunaNomeBeneficiario, 60), Tipo,
                        Trecho(Linha, ColunaTipoAdvogadoAntigo, 1));
}

// The caption follows the same layout test that MontaValores uses for the shift, so the text and
// the width of the field agree.
void TFoRelatoErrosImp::MontaTipo8(QStringView Linha) {
    QRLCaptDeclar.Texto = LeiauteProcesso() ? QStringLiteral("Número do Processo : ") : CaptAdvogado;
    MontaValores(Linha, u'8');
}

void TFoRelatoErrosImp::MontaTipo9(QStringView Linha) {
    // The type is read again because three types share this method: it selects the caption here
    // and the column shift in MontaTotais.
    const QChar Tipo = Linha.size() >= 9 ? Linha.at(8) : QChar(u'9');
    const QString Caption = Tipo == u'3'        ? CaptDeclarante
                            : Tipo == u'6'      ? CaptFundo
                            : LeiauteProcesso() ? QStringLiteral("Número do Processo: ")
                                                : CaptAdvogado;
    MontaTotais(Linha, Tipo, Caption);
}

void ImprimeErrosImportacao(int Quantidade, const QString& Nome, const QString& Origem, bool Leiaute2006,
                            const QString& AnoArquivo) {
    Q_UNUSED(Origem); // every caller's pair reads alike
    // The pointer is set while a report is active, so a second request meanwhile returns without
    // doing anything.
    if (FoRelatoErrosImp)
        return;
    // The pair's name stays inside the error folder.
    TLogErros Par;
    if (!Par.DefineNome(Nome.trimmed()))
        return;
    auto Form = std::make_unique<TFoRelatoErrosImp>(Leiaute2006, AnoArquivo);
    // Declared after Form and so destroyed before it, while the form still exists.
    const TInstanciaUnica<TFoRelatoErrosImp> Instancia(FoRelatoErrosImp, Form.get());
    TFoRelatoErrosImp& f = *Form;
    f.QRRelatoErrosImp.Titulo = QStringLiteral("Relatório de Erros/Avisos de Importação  - Velt 2007");
    f.QRLabel96.Texto = f.QRRelatoErrosImp.Titulo;
    f.QRMemo1.Texto = QStringLiteral(
        "Acima estão apresentadas as linhas do arquivo com os dados para importação que por algum motivo não "
        "puderam ser processadas ou possuem algum aviso. As demais linhas do arquivo já foram importadas, "
        "inclusive as que somente possuem aviso. Você pode corrigir os dados diretamente no arquivo de erro, "
        "e "
        "importá-lo novamente. Alternativamente você pode corrigir as linhas no arquivo original e "
        "reimportar "
        "toda a Velt.");
    f.QRLVersao.Texto = QStringLiteral("Versão 1.3");
    // The count and both names must be set before the run, since the hooks read them for the
    // progress and to open the files.
    f.Quantidade = Quantidade;
    f.NomeMensagens = Par.ObtemNomeArquivoMensagens();
    f.NomeLinhas = Par.ObtemNomeArquivoLinhas();
    // Only checks that the messages can be opened, so that no report starts without them. The file
    // is closed at once because AbrePar opens it anew at the start of the run.
    if (!AbreArquivoTexto(f.ArquivoMensagens, f.NomeMensagens))
        return;
    f.ArquivoMensagens.Fecha();
    // The file as it is on disk: the user is told to correct it and import it again.
    f.QRNomeArq.Texto = QDir::toNativeSeparators(f.NomeLinhas);
    AjustaPapelRelatorio(f.QRRelatoErrosImp);
    ExecutaRelatorio(f.QRRelatoErrosImp, true, f.Conecta);
    // The data hook does not close the files when it reaches the end, so the last run leaves them
    // to be closed here.
    f.ArquivoMensagens.Fecha();
    f.ArquivoLinhas.Fecha();
}

/*
 * Prints or previews the yearly income statements, one beneficiary at a time, in batches limited
 * by pages. ImprimeComprovantes builds the form, Inicia puts it on the first or the only
 * beneficiary, and the report then drives it by callbacks. QRImprComprovanteBeforePrint fixes
 * where the batch starts, ProximoComprovante finds the next statement that can be issued, and
 * PreencheComprovante fills in the layout for a person, a company or a company's retentions. These
 * share ComprovanteAtual, ModoIN4 and LinhaAtual. NovoConjunto tells a new batch from a repeated
 * pass, and ConjuntoPendente says that beneficiaries remain.
 */
#include "FImprComprovante.h"
#include "Brasao.h"
#include "Comprovante.h"
#include "Erros.h"
#include "ExecucaoRelatorio.h"
#include "IBColecaoBeneficiario.h"
#include "IBColecaoComprovante.h"
#include "InstanciaUnica.h"
#include "Naturezas.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "Preview.h"
#include "Util.h"
#include "UtilImpressora.h"
#include "Velt.h"
#include "VeltItem.h"

#include <QDir>
#include <QPainter>

#include <algorithm>

TFoImprComprovante* FoImprComprovante = nullptr;

namespace {

// A4 less 12 mm at the left and 9 mm at the right.
constexpr qreal Largura = 714;
// The height of one numbered line. A box of n lines makes a band of 18 + n * 15 + 4, so box 3 with
// five lines takes 97; the counts in the constructor must match the legends given to Linhas.
constexpr qreal LinhaQuadro = 15;
// Where the values of the person's boxes end.
constexpr qreal ColunaValores = 600;
// The values run from 600 to 710, right-aligned, which leaves 4 units to the frame at 714.
constexpr qreal LarguraValores = 110;

const QString TextoPF1 = QStringLiteral("COMPROVANTE DE RENDIMENTOS PAGOS E DE");
const QString TextoPF2 = QStringLiteral("RETENÇÃO DE IMPOSTO DE RENDA NA FONTE");
const QString TextoPJ =
    QStringLiteral("COMPROVANTE ANUAL DE RENDIMENTOS PAGOS OU CREDITADOS E DE RETENÇÃO DE "
                   "IMPOSTO DE RENDA NA FONTE - PESSOA JURÍDICA");
const QString TituloQ2IN4 = QStringLiteral("2. PESSOA JURÍDICA FORNECEDORA DE BENS OU DE SERVIÇOS");

TForma& Moldura(TBanda& Banda, const QRectF& Geometria) {
    TForma& f = Banda.Adiciona<TForma>(Geometria);
    f.Tipo = TForma::Retangulo;
    return f;
}

TForma& Regra(TBanda& Banda, const QRectF& Geometria, TForma::TTipo Tipo) {
    TForma& f = Banda.Adiciona<TForma>(Geometria);
    f.Tipo = Tipo;
    return f;
}

// The coat of arms, in the statement's colours.
QImage FiguraBrasao() {
    // The unnamed namespace hides the function of four arguments from a plain lookup here; it is
    // found through its QColor arguments, which belong to the global namespace.
    return FiguraBrasao(64, QColor(0, 90, 0), QColor(240, 220, 90), QColor(0, 60, 140));
}

// The agency's logo, as wide as the retention layout keeps room for.
QImage FiguraLogo() {
    QImage Figura(79, 67, QImage::Format_ARGB32);
    Figura.fill(Qt::transparent);
    QPainter d(&Figura);
    d.setRenderHint(QPainter::Antialiasing);
    d.setPen(Qt::NoPen);
    d.setBrush(QColor(0, 60, 140));
    d.drawRoundedRect(QRectF(2, 2, 75, 63), 8, 8);
    d.setPen(QPen(Qt::white, 5));
    d.drawLine(QPointF(16, 48), QPointF(40, 16));
    d.drawLine(QPointF(40, 16), QPointF(62, 48));
    return Figura;
}

// A row of captions over a row of values, in a frame: each column from its left edge.
struct TColuna {
    qreal X;
    QString Legenda;
};

} // namespace

// Bands made with NovaBanda are hung on others later, mainly by AjustaLayoutComprovante and anew
// for each statement. The labels are bound to bands, so the class has to declare the report first,
// then the bands, then what stands on them.
TFoImprComprovante::TFoImprComprovante(QWidget* Dono)
    : QWidget(Dono), PageHeader(QRImprComprovante.Banda(TTipoBanda::CabecalhoPagina, 84)),
      headerPJ(QRImprComprovante.NovaBanda(TTipoBanda::Filha, 40)),
      headerIN4(QRImprComprovante.NovaBanda(TTipoBanda::Filha, 40)),
      Quadro01(QRImprComprovante.Banda(TTipoBanda::Detalhe, 50)),
      PFQuadro02(QRImprComprovante.NovaBanda(TTipoBanda::Filha, 68)),
      PFQuadro03(QRImprComprovante.NovaBanda(TTipoBanda::Filha, 18 + 5 * LinhaQuadro + 4)),
      PFQuadro04(QRImprComprovante.NovaBanda(TTipoBanda::Filha, 18 + 9 * LinhaQuadro + 4)),
      PFQuadro05(QRImprComprovante.NovaBanda(TTipoBanda::Filha, 18 + 2 * LinhaQuadro + 4)),
      PJQuadro02(QRImprComprovante.NovaBanda(TTipoBanda::Filha, 50)),
      IN4Quadro02(QRImprComprovante.NovaBanda(TTipoBanda::Filha, 50)),
      PJQuadro03(QRImprComprovante.NovaBanda(TTipoBanda::CabecalhoGrupo, 40)),
      IN4Quadro03(QRImprComprovante.NovaBanda(TTipoBanda::CabecalhoGrupo, 40)),
      PJRendimentos(QRImprComprovante.AdicionaSubDetalhe(18)), PJRendimentosFooter(PJRendimentos.Rodape(3)),
      Quadro06(QRImprComprovante.NovaBanda(TTipoBanda::Filha, 90)),
      Quadro07(QRImprComprovante.NovaBanda(TTipoBanda::Filha, 86)),
      PageFooterBand1(QRImprComprovante.Banda(TTipoBanda::RodapePagina, 20)),
      imgBrasao(PageHeader.Adiciona<TImagemRelatorio>({4, 8, 64, 64})),
      lblMinisterio(
          AdicionaRotulo(PageHeader, {76, 20, 240, 16}, QStringLiteral("Ministério da Orvane"), 10, true)),
      lblSecretaria(AdicionaRotulo(PageHeader, {76, 38, 240, 16},
                                   QStringLiteral("Secretaria da Kovar do Brasil"), 9, true)),
      TituloComprovantePF1(
          AdicionaRotulo(PageHeader, {330, 10, 380, 16}, TextoPF1, 9, true, Qt::AlignHCenter)),
      TituloComprovantePF2(
          AdicionaRotulo(PageHeader, {330, 26, 380, 16}, TextoPF2, 9, true, Qt::AlignHCenter)),
      tituloComprovantePJ(PageHeader.Adiciona<TMemo>({330, 6, 380, 48})),
      TituloComprovanteIN4a(AdicionaRotulo(PageHeader, {330, 10, 380, 16}, {}, 9, true, Qt::AlignHCenter)),
      TituloComprovanteIN4b(AdicionaRotulo(PageHeader, {330, 26, 380, 16}, {}, 8, true, Qt::AlignHCenter)),
      ValorAnoCalendario(AdicionaRotulo(PageHeader, {530, 58, 80, 16}, {}, 10, true)),
      tituloQuadro1(AdicionaRotulo(Quadro01, {0, 4, Largura, 14}, {}, 8, true)),
      labelQ1a(AdicionaRotulo(Quadro01, {4, 19, 400, 12}, {}, 7)),
      labelQ1b(AdicionaRotulo(Quadro01, {524, 19, 180, 12}, {}, 7)),
      NomeDeclarante(AdicionaRotulo(Quadro01, {4, 31, 510, 16}, {}, 9)),
      NiDeclarante(AdicionaRotulo(Quadro01, {524, 31, 180, 16}, {}, 9)),
      PFNi(AdicionaRotulo(PFQuadro02, {4, 31, 150, 16}, {}, 9)),
      PFNome(AdicionaRotulo(PFQuadro02, {164, 31, 540, 16}, {}, 9)),
      PFNatureza(AdicionaRotulo(PFQuadro02, {4, 49, 700, 16}, {}, 8)),
      IsentoTextoOutros(AdicionaRotulo(PFQuadro04, {120, 19 + 8 * LinhaQuadro, 470, LinhaQuadro}, {}, 7)),
      PJNi(AdicionaRotulo(PJQuadro02, {4, 31, 150, 16}, {}, 9)),
      PJNome(AdicionaRotulo(PJQuadro02, {164, 31, 540, 16}, {}, 9)),
      labelQ2IN4(AdicionaRotulo(IN4Quadro02, {0, 4, Largura, 14}, TituloQ2IN4, 8, true)),
      IN4Ni(AdicionaRotulo(IN4Quadro02, {4, 31, 150, 16}, {}, 9)),
      IN4Nome(AdicionaRotulo(IN4Quadro02, {164, 31, 540, 16}, {}, 9)),
      MesRendimento(AdicionaRotulo(PJRendimentos, {4, 3, 36, 14}, {}, 8)),
      CodigoRendimento(AdicionaRotulo(PJRendimentos, {45, 3, 60, 14}, {}, 8)),
      ValorRendimento(AdicionaRotulo(PJRendimentos, {503, 3, 100, 14}, {}, 8, false, Qt::AlignRight)),
      ValorImposto(AdicionaRotulo(PJRendimentos, {610, 3, 100, 14}, {}, 8, false, Qt::AlignRight)),
      NaturezaRendimento(PJRendimentos.Adiciona<TMemo>({112, 3, 385, 14})),
      RegraFundoRendimento(Regra(PJRendimentos, {0, 17, Largura, 1}, TForma::LinhaHorizontal)),
      numeroQ6(AdicionaRotulo(Quadro06, {0, 2, 20, 12}, {}, 8, true)),
      MolduraQ6(Moldura(Quadro06, {0, 18, Largura, 68})),
      Q6L1(Quadro06.Adiciona<TMemo>({4, 22, Largura - 8, 60})),
      numeroQ7(AdicionaRotulo(Quadro07, {0, 4, 20, 14}, {}, 8, true)),
      NomeResponsavel(AdicionaRotulo(Quadro07, {4, 32, 420, 16}, {}, 9)),
      numeroIN(AdicionaRotulo(Quadro07, {0, 68, Largura, 14}, {}, 7)),
      NumeroPagina(
          AdicionaRotulo(PageFooterBand1, {Largura - 120, 2, 120, 14}, {}, 8, false, Qt::AlignRight)) {
    setObjectName(QStringLiteral("FoImprComprovante"));
    setAttribute(Qt::WA_DontShowOnScreen);
    hide();
    QRImprComprovante.setObjectName(QStringLiteral("QRImprComprovante"));
    QRImprComprovante.Titulo = QStringLiteral("Comprovantes de Rendimentos");
    QRImprComprovante.Orientacao = QPageLayout::Portrait;
    QRImprComprovante.MargensMm = {12, 10, 9, 10};
    QRImprComprovante.PrimeiroCabecalho = true;
    QRImprComprovante.UltimoRodape = true;
    QRImprComprovante.ImprimeSeVazio = false;

    // Page header: the picture, the agency, the layout's title and the year.
    Moldura(PageHeader, {0, 0, 320, 80});
    Moldura(PageHeader, {320, 0, Largura - 320, 80});
    imgBrasao.Figura = FiguraBrasao();
    tituloComprovantePJ.Texto = TextoPJ;
    tituloComprovantePJ.Fonte = FonteRelatorio(9, true);
    tituloComprovantePJ.Alinhamento = Qt::AlignHCenter;
    AdicionaRotulo(PageHeader, {420, 58, 108, 16}, QStringLiteral("Ano-Calendário"), 10, true);

    // Continuation headers: the column titles again, hung on the page header by the layout.
    const auto Colunas = [](TBanda& Banda, const QString& Titulo, std::initializer_list<TColuna> Lista) {
        AdicionaRotulo(Banda, {0, 4, Largura, 14}, Titulo, 8, true);
        Moldura(Banda, {0, 20, Largura, 20});
        for (auto c = Lista.begin(); c != Lista.end(); ++c) {
            // The first caption, at 4, puts its rule on the frame's left side; one at 45 puts it
            // at 41, the same x as the rule in the month lines.
            if (c->X > 0)
                Regra(Banda, {c->X - 4, 20, 1, 20}, TForma::LinhaVertical);
            // A caption wider than its column takes two lines in a smaller font; one line keeps clear
            // of the frame's top line.
            const qreal Fim = std::next(c) == Lista.end() ? Largura : std::next(c)->X - 4;
            // In the company's layout the caption at 45 has 108 - 45 - 2 = 61 units. If its text
            // is higher than 12 at that width it has wrapped, and the box starts 2 units higher
            // with its bottom still at 40.
            const bool DuasLinhas = AlturaTexto(c->Legenda, FonteRelatorio(7, true), Fim - c->X - 2) > 12;
            TMemo& Legenda = Banda.Adiciona<TMemo>(
                {c->X, DuasLinhas ? 21.0 : 23.0, Fim - c->X - 2, DuasLinhas ? 19.0 : 17.0});
            Legenda.Texto = c->Legenda;
            Legenda.Fonte = FonteRelatorio(DuasLinhas ? 6 : 7, true);
        }
    };
    // These x positions are repeated in PJRendimentosBeforePrint, which moves the values under
    // them; change both together.
    const std::initializer_list<TColuna> ColunasPJ = {
        {4, QStringLiteral("Mês")},
        {45, QStringLiteral("Código de Retenção")},
        {112, QStringLiteral("Descrição do Rendimento")},
        {503, QStringLiteral("Rendimento (R$)")},
        {610, QStringLiteral("Imposto Retido (R$)")},
    };
    const std::initializer_list<TColuna> ColunasIN4 = {
        {4, QStringLiteral("MÊS DO PAGAMENTO ")},
        {200, QStringLiteral("CÓDIGO DA RETENÇÃO")},
        {392, QStringLiteral("VALOR PAGO")},
        {579, QStringLiteral("VALOR RETIDO")},
    };
    Colunas(headerPJ, QStringLiteral("3. RENDIMENTO E IMPOSTO RETIDO NA FONTE (Continuação)"), ColunasPJ);
    Colunas(headerIN4, QStringLiteral("3. RELAÇÃO DE PAGAMENTOS E RETENÇÕES (Continuação)"), ColunasIN4);
    Colunas(PJQuadro03, QStringLiteral("3. RENDIMENTO E IMPOSTO RETIDO NA FONTE"), ColunasPJ);
    Colunas(IN4Quadro03, QStringLiteral("3. RELAÇÃO DE PAGAMENTOS E RETENÇÕES"), ColunasIN4);
    // The band's flag decides whether it prints. It hangs on the page header, so the question
    // comes up with each page, and the handler agrees only when month lines are left over.
    headerPJ.AntesImprimir = [this](TBanda&, bool& Imprime) { Imprime = headerPJBeforePrint(); };
    headerIN4.AntesImprimir = [this](TBanda&, bool& Imprime) { Imprime = headerIN4BeforePrint(); };

    // Box 1, always on a page of its own.
    Quadro01.ForcaNovaPagina = true;
    Moldura(Quadro01, {0, 18, Largura, 30});
    Regra(Quadro01, {519, 18, 1, 30}, TForma::LinhaVertical);
    Quadro01.DepoisImprimir = [this](TBanda&) { Quadro01AfterPrint(); };

    // Box 2 of each kind of beneficiary.
    const auto Quadro2 = [](TBanda& Banda, const QString& Titulo, const QString& Nome) {
        if (!Titulo.isEmpty())
            AdicionaRotulo(Banda, {0, 4, Largura, 14}, Titulo, 8, true);
        Moldura(Banda, {0, 18, Largura, 30});
        Regra(Banda, {159, 18, 1, 30}, TForma::LinhaVertical);
        AdicionaRotulo(Banda, {4, 19, 150, 12}, QStringLiteral("CNPJ"), 7);
        AdicionaRotulo(Banda, {164, 19, 400, 12}, Nome, 7);
    };
    Quadro2(PJQuadro02, QStringLiteral("2. PESSOA JURÍDICA BENEFICIÁRIA DOS RENDIMENTOS"),
            QStringLiteral("Nome Empresarial"));
    Quadro2(IN4Quadro02, {}, QStringLiteral("Nome Completo"));
    AdicionaRotulo(PFQuadro02, {0, 4, Largura, 14},
                   QStringLiteral("2. PESSOA FÍSICA BENEFICIÁRIA DOS RENDIMENTOS"), 8, true);
    Moldura(PFQuadro02, {0, 18, Largura, 48});
    Regra(PFQuadro02, {159, 18, 1, 30}, TForma::LinhaVertical);
    Regra(PFQuadro02, {0, 47, Largura, 1}, TForma::LinhaHorizontal);
    AdicionaRotulo(PFQuadro02, {4, 19, 150, 12}, QStringLiteral("CPF"), 7);
    AdicionaRotulo(PFQuadro02, {164, 19, 400, 12}, QStringLiteral("Nome Completo"), 7);
    AdicionaRotulo(PFQuadro02, {4, 48, 400, 10}, QStringLiteral("Natureza do Rendimento"), 6);
    PFNatureza.Geometria = {150, 49, 560, 16};

    // Boxes 3 to 5 of the person: numbered lines with their values at the right.
    const auto Linhas = [](TBanda& Banda, const QString& Titulo, const QStringList& Legendas,
                           TRotulo** Valores) {
        AdicionaRotulo(Banda, {0, 4, 560, 14}, Titulo, 8, true);
        AdicionaRotulo(Banda, {ColunaValores, 4, LarguraValores, 14}, QStringLiteral("VALORES EM REAIS"), 7,
                       true, Qt::AlignRight);
        Moldura(Banda, {0, 18, Largura, Legendas.size() * LinhaQuadro + 2});
        Regra(Banda, {ColunaValores - 6, 18, 1, Legendas.size() * LinhaQuadro + 2}, TForma::LinhaVertical);
        int Valor = 0;
        for (int i = 0; i < Legendas.size(); ++i) {
            const qreal y = 19 + i * LinhaQuadro;
            AdicionaRotulo(Banda, {4, y, ColunaValores - 12, LinhaQuadro}, Legendas[i], 7);
            // A legend that goes on in the next line has no value of its own.
            if (!Legendas[i].startsWith(u' ') && Valores)
                Valores[Valor++] = &AdicionaRotulo(Banda, {ColunaValores, y, LarguraValores, LinhaQuadro}, {},
                                                   8, false, Qt::AlignRight);
        }
    };
    Linhas(PFQuadro03, QStringLiteral("3. RENDIMENTOS TRIBUTÁVEIS, DEDUÇÕES E IMPOSTO RETIDO NA FONTE"),
           {QStringLiteral("01. Total dos Rendimentos (inclusive férias)"),
            QStringLiteral("02. Contribuição Previdenciária Oficial"),
            QStringLiteral("03. Contribuição à Previdência Privada e ao Fundo de Aposentadoria Programada "
                           "Individual - FAPI"),
            QStringLiteral("04. Pensão Alimentícia (informar o beneficiário no quadro 6)"),
            QStringLiteral("05. Imposto de Renda Retido")},
           PFQuadro03Valores);
    Linhas(
        PFQuadro04, QStringLiteral("4. RENDIMENTOS ISENTOS E NÃO TRIBUTÁVEIS"),
        {QStringLiteral("01. Parcela Isenta dos Proventos de Aposentadoria, Reserva, Reforma e Pensão (65 "
                        "anos ou mais)"),
         QStringLiteral("02. Diárias e Ajudas de Custo"),
         QStringLiteral("03. Pensão, Proventos de Aposentadoria ou Reforma por Moléstia Grave e "
                        "Aposentadoria ou "),
         QStringLiteral("      Reforma por Acidente em Serviço"),
         QStringLiteral(
             "04. Lucro e Dividendo Apurado a partir de 1996 pago por PJ (Lucro Real, Presumido ou "
             "Arbitrado)"),
         QStringLiteral("05. Valores Pagos ao Titular ou Sócio de Microempresa ou Empresa de Pequeno Porte, "
                        "exceto"),
         QStringLiteral("      Pro-labore, Aluguéis ou Serviços Prestados"),
         QStringLiteral("06. Indenizações por rescisão de contrato de trabalho, inclusive a título de PDV, e "
                        "acidente de trabalho"),
         QStringLiteral("07. Outros (especificar):")},
        PFQuadro04Valores);
    Linhas(PFQuadro05, QStringLiteral("5. RENDIMENTOS SUJEITOS À TRIBUTAÇÃO EXCLUSIVA (RENDIMENTO LÍQUIDO)"),
           {QStringLiteral("01. Décimo Terceiro Salário"), QStringLiteral("02. Outros")}, PFQuadro05Valores);
    for (TBanda* b : {&PFQuadro02, &PFQuadro03, &PFQuadro04, &PFQuadro05})
        b->AntesImprimir = [this](TBanda&, bool& Imprime) {
            // Both pointers are null before the first statement is made, and would compare equal;
            // the first test keeps the box from printing then.
            Imprime = ComprovanteAtual && ComprovanteAtual == ComprovantePF.get();
        };

    // The month lines of the company, in ruled cells.
    NaturezaRendimento.Fonte = FonteRelatorio(8);
    const qreal Regras[] = {0, 41, 107, 499, 606, Largura - 1};
    for (int i = 0; i < 6; ++i)
        RegrasRendimento[i] = &Regra(PJRendimentos, {Regras[i], 0, 1, 18}, TForma::LinhaVertical);
    PJRendimentos.NecessitaDados = [this] { return PJRendimentosNeedData(); };
    PJRendimentos.AntesImprimir = [this](TBanda&, bool&) { PJRendimentosBeforePrint(); };
    PJRendimentos.DepoisImprimir = [this](TBanda&) { PJRendimentosAfterPrint(); };
    Regra(PJRendimentosFooter, {0, 0, Largura, 1}, TForma::LinhaHorizontal);

    // Box 6, grown with its text; box 7 with the signature and the approving instruction.
    AdicionaRotulo(Quadro06, {20, 2, 400, 12}, QStringLiteral("INFORMAÇÕES COMPLEMENTARES"), 8, true);
    Q6L1.Fonte = FonteRelatorio(9);
    Quadro06.AntesImprimir = [this](TBanda&, bool&) { Quadro06BeforePrint(); };
    Quadro06.LigaFilha(&Quadro07);
    AdicionaRotulo(Quadro07, {20, 4, 400, 14}, QStringLiteral("RESPONSÁVEL PELAS INFORMAÇÕES"), 8, true);
    Moldura(Quadro07, {0, 18, Largura, 32});
    Regra(Quadro07, {429, 18, 1, 32}, TForma::LinhaVertical);
    Regra(Quadro07, {529, 18, 1, 32}, TForma::LinhaVertical);
    AdicionaRotulo(Quadro07, {4, 19, 100, 12}, QStringLiteral("Nome"), 7);
    AdicionaRotulo(Quadro07, {434, 19, 90, 12}, QStringLiteral("DATA"), 7);
    AdicionaRotulo(Quadro07, {534, 19, 170, 12}, QStringLiteral("Assinatura"), 7);
    TDataImpressao& Data = Quadro07.Adiciona<TDataImpressao>({434, 32, 90, 16});
    Data.Fonte = FonteRelatorio(9);
    Quadro07.DepoisImprimir = [this](TBanda&) { Quadro07AfterPrint(); };

    AdicionaRotulo(PageFooterBand1, {Largura - 180, 2, 60, 14}, QStringLiteral("Página"), 8, false,
                   Qt::AlignRight);
    PageFooterBand1.AntesImprimir = [this](TBanda&, bool& Imprime) {
        Imprime = PageFooterBand1BeforePrint();
    };

    QRImprComprovante.AntesImprimir = [this] { QRImprComprovanteBeforePrint(); };
    QRImprComprovante.NecessitaDados = [this] { return QRImprComprovanteNeedData(); };
}

TFoImprComprovante::~TFoImprComprovante() {
    // The statements refer to the work beneficiary.
    ComprovantePF.reset();
    ComprovantePJ.reset();
}

// Compared by pointer: true only when a company's statement is the current one, and false while
// there is none.
bool TFoImprComprovante::EhPJ() const {
    return ComprovanteAtual && ComprovanteAtual == ComprovantePJ.get();
}

void TFoImprComprovante::QRImprComprovanteBeforePrint() {
    // A new batch starts at the beneficiary now in Beneficiario, and its key and progress are
    // saved. A repeated pass, as when a previewed batch is printed, goes back to the saved ones,
    // so that it lays out the same statements.
    if (NovoConjunto) {
        NiRetomada = Beneficiario->GetNiFormatado();
        ProgressoRetomada = Progresso;
    } else {
        Beneficiario->CarregaNi(NiRetomada);
        Progresso = ProgressoRetomada;
    }
    // The collection has to follow the key, because CarregaProximo moves on from its position.
    Beneficiarios->LocalizaBeneficiario(*Beneficiario);
    // The beneficiary just located is itself still to be printed, so ProximoComprovante must not
    // move on before using it.
    PrimeiroPendente = 1;
    ModoIN4 = 0;
    // Visualizar holds for one pass only. It attaches the preview and hands it ProximoConjunto for
    // the following batch; later passes run without it unless ProximoConjunto sets it again.
    if (Visualizar) {
        Visualizar = 0;
        VisualizacaoConectada = 1;
        ConectaVisualizacao();
        DefineProximasPaginas([this] { ProximoConjunto(); });
    } else {
        VisualizacaoConectada = 0;
    }
    // Cleared for each pass: ProximoComprovante sets it again if the page limit cuts this one.
    ConjuntoPendente = 0;
}

// Called from the preview to go past the batch it shows. The beneficiary that met the page limit
// is still in Beneficiario, so with NovoConjunto set the new pass starts right there.
void TFoImprComprovante::ProximoConjunto() {
    Visualizar = 1;
    NovoConjunto = 1;
    QRImprComprovante.Prepara();
}

bool TFoImprComprovante::QRImprComprovanteNeedData() {
    const bool MaisDados = ProximoComprovante();
    if (ProgressoTotal > 0)
        QRImprComprovante.DefineProgresso(int(Progresso * 100 / ProgressoTotal));
    // When the pass ends NovoConjunto falls to 0, so another pass before the next batch repeats
    // this one and does not list its refused statements twice.
    if (MaisDados)
        PreencheComprovante();
    else
        NovoConjunto = 0;
    return MaisDados;
}

bool TFoImprComprovante::ProximoComprovante() {
    // A company with both kinds of lines gets two statements in a row, from the same loaded data.
    // PrimeiroPendente bars this at the start of a pass, when ComprovanteAtual may still be left
    // from the one before. No page limit is tested here, so the two stay in one batch.
    if (!PrimeiroPendente && EhPJ() && !ModoIN4 && ComprovantePJ->TemIn4()) {
        // The same company once more, now with its lines of retention codes.
        ModoIN4 = 1;
        LinhaAtual = 0;
        return true;
    }
    ModoIN4 = 0;
    for (;;) {
        if (Beneficiarios->NoFim())
            return false;
        if (PrimeiroPendente) {
            PrimeiroPendente = 0;
        } else {
            if (Unico)
                return false;
            Beneficiarios->CarregaProximo(*Beneficiario);
        }
        if (Beneficiarios->NoFim())
            continue;
        PreparaComprovante();
        // No statement object for this kind of key, or no income: the beneficiary is skipped
        // without being listed.
        if (!ComprovanteAtual || !ComprovanteAtual->TemRendimentos())
            continue;
        // A statement that has income but that PodeImprimir refuses goes to the list of those not
        // printed, and the search moves on.
        if (ComprovanteAtual->PodeImprimir())
            break;
        // Listed once per batch, however often the batch is laid out again.
        if (NovoConjunto) {
            GravaLinha(ArquivoNaoImpressos,
                       Beneficiario->GetNiFormatado() + u';' + Beneficiario->Nome.GetTexto());
            ++QtdeNaoImpressos;
        }
    }
    // The limit is tested only between beneficiaries, so a statement is not cut between two
    // batches and a batch can end above LimitePaginas. The beneficiary held back stays loaded as
    // the start of the next batch.
    if (QRImprComprovante.PaginasAteAgora() < LimitePaginas) {
        AlgumImpresso = 1;
        return true;
    }
    ConjuntoPendente = 1;
    // The preview is told that more can follow; until it calls ProximoConjunto, further passes
    // repeat this batch.
    if (VisualizacaoConectada) {
        NovoConjunto = 0;
        HabilitaProximasPaginas();
    }
    return false;
}

// One statement object of each kind is made when first needed and then reused, which is why Limpa
// has to come before the loading: otherwise the last beneficiary's values could stay.
void TFoImprComprovante::PreparaComprovante() {
    switch (Beneficiario->GetTipoNi()) {
    case NiCpf:
        if (!ComprovantePF)
            ComprovantePF = std::make_unique<TComprovantePF>(Beneficiario.get());
        ComprovanteAtual = ComprovantePF.get();
        break;
    case NiCnpj:
        if (!ComprovantePJ)
            ComprovantePJ = std::make_unique<TComprovantePJ>(Beneficiario.get());
        ComprovanteAtual = ComprovantePJ.get();
        LinhaAtual = 0;
        break;
    default:
        // Neither CPF nor CNPJ: with no current statement the caller passes over this beneficiary.
        ComprovanteAtual = nullptr;
        break;
    }
    if (ComprovanteAtual) {
        ComprovanteAtual->Limpa();
        Comprovantes->CarregaComprovante(*ComprovanteAtual);
        // Only lines of retention codes: only the retention statement is issued.
        if (EhPJ() && ComprovantePJ->TemIn4() && !ComprovantePJ->TemOutros())
            ModoIN4 = 1;
        ComprovanteAtual->SetModificado(false);
        if (ProgressoTotal > 0)
            Progresso += ComprovanteAtual->QtdeItens();
    }
}

// Runs before each statement, on the same bands as the last one, so each branch has to set again
// what another may have changed. ComprovanteAtual must not be null. Exactly one of PF, PJ and IN4
// is true.
void TFoImprComprovante::AjustaLayoutComprovante() {
    const bool PF = ComprovanteAtual == ComprovantePF.get();
    const bool IN4 = !PF && ModoIN4;
    const bool PJ = !PF && !IN4;
    for (TBanda* b : {&PFQuadro02, &PFQuadro03, &PFQuadro04, &PFQuadro05})
        b->Habilitada = PF;
    PJQuadro02.Habilitada = PJ;
    IN4Quadro02.Habilitada = IN4;
    IN4Quadro03.Habilitada = IN4;
    PJRendimentos.Habilitada = !PF;
    // A person's boxes hang in one chain, 1 to 7. A company's box 1 leads to box 2 only; its lines
    // are a sub-detail with a header of their own, whose footer leads on to the two closing boxes.
    // The person's layout hangs no continuation header on the page header.
    if (PF) {
        Quadro01.LigaFilha(&PFQuadro02);
        PFQuadro02.LigaFilha(&PFQuadro03);
        PFQuadro03.LigaFilha(&PFQuadro04);
        PFQuadro04.LigaFilha(&PFQuadro05);
        PFQuadro05.LigaFilha(&Quadro06);
        PageHeader.LigaFilha(nullptr);
    } else {
        Quadro01.LigaFilha(IN4 ? &IN4Quadro02 : &PJQuadro02);
        PJRendimentos.DefineCabecalho(IN4 ? &IN4Quadro03 : &PJQuadro03);
        PJRendimentosFooter.LigaFilha(&Quadro06);
        PageHeader.LigaFilha(IN4 ? &headerIN4 : &headerPJ);
    }
    // The company's layouts lack the person's boxes 4 and 5, so the two closing boxes move up to
    // those numbers.
    numeroQ6.Texto = PF ? QStringLiteral("6.") : QStringLiteral("4.");
    numeroQ7.Texto = PF ? QStringLiteral("7.") : QStringLiteral("5.");

    TituloComprovantePF1.Visivel = TituloComprovantePF2.Visivel = PF;
    tituloComprovantePJ.Visivel = PJ;
    TituloComprovanteIN4a.Visivel = TituloComprovanteIN4b.Visivel = IN4;
    TituloComprovanteIN4b.Texto.clear();
    labelQ2IN4.Texto = TituloQ2IN4;
    bool Logo = false;
    if (PF) {
        numeroIN.Texto =
            QStringLiteral("Aprovado pela IN/KVS nº 120/2000, com as alterações da IN/KVS nº 288/2003");
    } else if (PJ) {
        numeroIN.Texto = QStringLiteral("Aprovado pela IN/KVS nº 119/2000");
    } else {
        // With no Natureza set the code is -1, which falls to the last branch, as does any code
        // other than 0, 2 and 4. Codes 0 and 4 are the ones that show the logo.
        const int Natureza = Velt->GetNatureza() ? Velt->GetNatureza()->GetCodigo() : -1;
        if (Natureza == 0 || Natureza == 4) {
            TituloComprovanteIN4a.Texto = QStringLiteral("COMPROVANTE ANUAL DE RETENÇÃO DE CSLL,");
            TituloComprovanteIN4b.Texto =
                QStringLiteral("Cofins e PIS/Pasep (Lei nº 10.833, de 2003, art. 30)");
            numeroIN.Texto = QStringLiteral("Aprovado pela IN/KVS nº 459/2004");
            labelQ2IN4.Texto = QStringLiteral("2. PESSOA JURÍDICA FORNECEDORA DO SERVIÇO");
            Logo = true;
        } else if (Natureza == 2) {
            TituloComprovanteIN4a.Texto = QStringLiteral("COMPROVANTE ANUAL DE RETENÇÃO DE CSLL,");
            TituloComprovanteIN4b.Texto =
                QStringLiteral("Cofins e PIS/Pasep (Lei nº 10.833, de 2003, art. 33)");
            numeroIN.Texto = QStringLiteral("Aprovado pela IN/KVS nº 475/2004");
        } else {
            TituloComprovanteIN4a.Texto = QStringLiteral("COMPROVANTE ANUAL DE RETENÇÃO DE IRPJ, CSLL,");
            TituloComprovanteIN4b.Texto =
                QStringLiteral("Cofins e PIS/Pasep (Lei nº 9.430, de 1996, art. 64)");
            numeroIN.Texto = QStringLiteral("Aprovado pela IN/KVS nº 480/2004");
        }
    }
    // The picture, and the header texts beside it or at the left edge without one.
    static const QImage Brasao = FiguraBrasao();
    // Static, so the two pictures are drawn once and not for each statement.
    static const QImage LogoAgencia = FiguraLogo();
    const bool SemFigura = IN4 && !Logo;
    imgBrasao.Visivel = !SemFigura;
    imgBrasao.Figura = IN4 ? LogoAgencia : Brasao;
    // Only the size changes; the left edge stays at 4, so setting the size back restores the box
    // after a statement without a picture.
    imgBrasao.Geometria.setSize(SemFigura ? QSizeF(0, 0) : IN4 ? QSizeF(79, 67) : QSizeF(64, 64));
    // With the arms, 4 + 64 + 8 = 76, where the constructor put the texts; with the logo, 4 + 79 +
    // 8 = 91.
    const qreal x = SemFigura ? 4 : imgBrasao.Geometria.right() + 8;
    lblMinisterio.Geometria.moveLeft(x);
    lblSecretaria.Geometria.moveLeft(x);
}

// Copies the current statement into the labels. These keep their texts from one statement to the
// next, so what both kinds share, such as the captions of box 1 and Q6L1, is set on either path.
void TFoImprComprovante::PreencheComprovante() {
    AjustaLayoutComprovante();
    const TContribuinte* Declarante = Velt->GetDeclarante();
    NomeDeclarante.Texto = Declarante->Nome.GetTexto();
    NiDeclarante.Texto = Declarante->GetNiFormatado();
    NomeResponsavel.Texto = Velt->GetResponsavel()->Nome.GetTexto();
    ValorAnoCalendario.Texto = Velt->GetAnoRetencao();
    if (ComprovanteAtual == ComprovantePF.get()) {
        TComprovantePF& c = *ComprovantePF;
        tituloQuadro1.Texto = QStringLiteral("1. FONTE PAGADORA PESSOA JURÍDICA OU PESSOA FÍSICA");
        labelQ1a.Texto = QStringLiteral("Nome Empresarial/Nome");
        labelQ1b.Texto = QStringLiteral("CNPJ/CPF");
        PFNi.Texto = c.GetBeneficiario()->GetNiFormatado();
        PFNome.Texto = c.GetBeneficiario()->Nome.GetTexto();
        PFNatureza.Texto = c.Natureza.GetTexto();
        const TMonetario* Q3[] = {&c.QuadroTributaveis.TotRend, &c.QuadroTributaveis.PrevOficial,
                                  &c.QuadroTributaveis.PrevPrivada, &c.QuadroTributaveis.PensaoAlim,
                                  &c.QuadroTributaveis.ImpostoRetido};
        // Seven values for nine printed lines: Q4[3] belongs to legend 04, though that stands
        // fifth in the box.
        const TMonetario* Q4[] = {&c.QuadroIsentos.Mais65,       &c.QuadroIsentos.Diarias,
                                  &c.QuadroIsentos.Pensao,       &c.QuadroIsentos.Lucro,
                                  &c.QuadroIsentos.Microempresa, &c.QuadroIsentos.PDV,
                                  &c.QuadroIsentos.IsentoOutros};
        const TMonetario* Q5[] = {&c.QuadroExclusiva.DecimoTerceiro, &c.QuadroExclusiva.ExclusivaOutros};
        for (int i = 0; i < 5; ++i)
            PFQuadro03Valores[i]->Texto = Q3[i]->GetTextoFormatado();
        for (int i = 0; i < 7; ++i)
            PFQuadro04Valores[i]->Texto = Q4[i]->GetTextoFormatado();
        for (int i = 0; i < 2; ++i)
            PFQuadro05Valores[i]->Texto = Q5[i]->GetTextoFormatado();
        IsentoTextoOutros.Texto = c.QuadroIsentos.IsentoTextoOutros.GetTexto();
        QStringList Linhas;
        // An empty text is left out, as it would put a blank line at the top of box 6.
        if (!c.InfoCompl.GetTexto().isEmpty())
            Linhas << c.InfoCompl.GetTexto();
        c.MontaDetalheRendimentos(Linhas);
        Q6L1.Texto = Linhas.join(u'\n');
        return;
    }
    tituloQuadro1.Texto = QStringLiteral("1. FONTE PAGADORA");
    labelQ1a.Texto = QStringLiteral("Nome Empresarial");
    labelQ1b.Texto = QStringLiteral("CNPJ");
    Q6L1.Texto.clear();
    const TBeneficiarioVelt* b = ComprovantePJ->GetBeneficiario();
    // The retention statement has a supplementary text of its own, apart from the one of the
    // ordinary statement.
    if (ModoIN4) {
        labelQ1a.Texto = QStringLiteral("Nome");
        IN4Ni.Texto = b->GetNiFormatado();
        IN4Nome.Texto = b->Nome.GetTexto();
        Q6L1.Texto = ComprovantePJ->InfoComplIn4.GetTexto();
    } else {
        PJNi.Texto = b->GetNiFormatado();
        PJNome.Texto = b->Nome.GetTexto();
        Q6L1.Texto = ComprovantePJ->InfoCompl.GetTexto();
    }
}

bool TFoImprComprovante::PJRendimentosNeedData() {
    if (!EhPJ())
        return false;
    const bool In4 = ModoIN4 != 0;
    // Both kinds of month lines lie in one list. With an ordinary, a retention and an ordinary
    // line, the ordinary statement stops at 0 and 2, and the retention one, started again from 0,
    // at 1. LinhaAtual only moves past lines of the other kind here, so asking twice without
    // printing gives the same line.
    while (LinhaAtual < ComprovantePJ->QtdeRendimentosMensais() &&
           ComprovantePJ->GetRendimentoMensal(LinhaAtual)->GetIn4() != In4)
        ++LinhaAtual;
    return LinhaAtual < ComprovantePJ->QtdeRendimentosMensais();
}

void TFoImprComprovante::PJRendimentosBeforePrint() {
    const TRendimentoMensalPJ& Linha = *ComprovantePJ->GetRendimentoMensal(LinhaAtual);
    MesRendimento.Texto = NomeMesAbreviado(Linha.GetMes());
    CodigoRendimento.Texto = Linha.GetCodRetencao();
    ValorRendimento.Texto = Linha.Rendimento.GetTextoFormatado();
    ValorImposto.Texto = Linha.Imposto.GetTextoFormatado();
    qreal Altura;
    // One band serves both layouts and keeps its last positions, so each branch sets all four x
    // positions and not only those that differ from the constructor's.
    if (ModoIN4) {
        NaturezaRendimento.Texto = QStringLiteral(".");
        NaturezaRendimento.Visivel = false;
        MesRendimento.Geometria.moveLeft(70);
        CodigoRendimento.Geometria.moveLeft(250);
        ValorRendimento.Geometria.moveLeft(392);
        ValorImposto.Geometria.moveLeft(579);
        Altura = 18;
    } else {
        NaturezaRendimento.Visivel = true;
        NaturezaRendimento.Texto = Linha.GetNatRendimento();
        MesRendimento.Geometria.moveLeft(4);
        CodigoRendimento.Geometria.moveLeft(45);
        ValorRendimento.Geometria.moveLeft(503);
        ValorImposto.Geometria.moveLeft(610);
        const qreal Texto = AlturaTexto(NaturezaRendimento.Texto, NaturezaRendimento.Fonte,
                                        NaturezaRendimento.Geometria.width());
        // Three units above and three below the text: a description 26 high makes a line of 32, a
        // bottom rule at 31 and a band of 33.
        NaturezaRendimento.Geometria.setHeight(Texto);
        Altura = NaturezaRendimento.Geometria.top() + Texto + 3;
    }
    // The rules of the four or five columns.
    const qreal RegrasPJ[] = {0, 41, 107, 499, 606, Largura - 1};
    // Four columns need five rules; the sixth entry only fills the array and its rule is hidden.
    const qreal RegrasIN4[] = {0, 196, 388, 575, Largura - 1, Largura - 1};
    for (int i = 0; i < 6; ++i) {
        RegrasRendimento[i]->Geometria = {ModoIN4 ? RegrasIN4[i] : RegrasPJ[i], 0, 1, Altura};
        RegrasRendimento[i]->Visivel = !ModoIN4 || i < 5;
    }
    RegraFundoRendimento.Geometria.moveTop(Altura - 1);
    PJRendimentos.Altura = Altura + 1;
    // A line never splits: it starts the next page when it would pass the body of this one.
    if (QRImprComprovante.PosicaoAtual() + Altura > QRImprComprovante.LimiteCorpo())
        QRImprComprovante.NovaPagina();
}

// Counted only once the line is out: when PJRendimentosBeforePrint breaks the page, the page
// header still sees the index of the line that waits.
void TFoImprComprovante::PJRendimentosAfterPrint() {
    ++LinhaAtual;
}

// LinhaAtual is 0 when a statement is taken up, so its first page goes without these titles; they
// print when lines were passed and more are left. A page with only the closing boxes finds
// LinhaAtual at the count and goes without too.
bool TFoImprComprovante::headerPJBeforePrint() const {
    return EhPJ() && LinhaAtual > 0 && LinhaAtual < ComprovantePJ->QtdeRendimentosMensais() && !ModoIN4;
}

bool TFoImprComprovante::headerIN4BeforePrint() const {
    return EhPJ() && LinhaAtual > 0 && LinhaAtual < ComprovantePJ->QtdeRendimentosMensais() && ModoIN4;
}

void TFoImprComprovante::Quadro06BeforePrint() {
    // 60 high, or as high as its wrapped text when that is more.
    Q6L1.Geometria.setHeight(
        std::max<qreal>(AlturaTexto(Q6L1.Texto, Q6L1.Fonte, Q6L1.Geometria.width()), 60));
    // Text 100 high gives a frame of 108, from 18 to 126, and a band of 128; the smallest band is
    // 88.
    MolduraQ6.Geometria.setHeight(Q6L1.Geometria.height() + 8);
    Quadro06.Altura = MolduraQ6.Geometria.bottom() + 2;
}

void TFoImprComprovante::Quadro01AfterPrint() {
    // Numbering starts after box 1 has printed, because the new page it forces first closes the
    // previous statement's last page, whose footer still needs the old count.
    ContadorPagina = 1;
}

void TFoImprComprovante::Quadro07AfterPrint() {
    // Still 1 at the last box means that no footer has come since box 1: the statement fits on one
    // page and gets no number. One of three pages arrives here with 3, and its footers read 1, 2
    // and 3.
    if (ContadorPagina == 1)
        ContadorPagina = 0;
}

bool TFoImprComprovante::PageFooterBand1BeforePrint() {
    if (ContadorPagina <= 0)
        return false;
    NumeroPagina.Texto = QString::number(ContadorPagina++);
    return true;
}

QString NomeArquivoNaoImpressos() {
    return QDir(ObtemPastaErroImp()).filePath(NomeArquivoComprovantesNaoImpressos.toString());
}

// The parameters hide the members of the same names, hence this->. It returns false, and the
// caller ends the run, when a collection is missing or the list file could not be created.
bool TFoImprComprovante::Inicia(TVelt& Velt, const QString& Beneficiario, bool Visualizar) {
    this->Velt = &Velt;
    this->Beneficiario = std::make_unique<TBeneficiarioVelt>(&Velt);
    Beneficiarios = Velt.GetColecaoBeneficiarios();
    Comprovantes = Velt.GetColecaoComprovantes();
    if (!Beneficiarios || !Comprovantes)
        return false;
    // Browsing mode: each batch positions the collection by the key where it starts.
    Beneficiarios->DefineOrdem(0);
    Beneficiarios->DefineModoSequencial(0);
    PrimeiroPendente = 1;
    if (!CriaArquivoTexto(ArquivoNaoImpressos, NomeArquivoNaoImpressos()))
        return false;
    Progresso = 0;
    // A given key goes into Beneficiario, and QRImprComprovanteBeforePrint locates it. Without one
    // the first beneficiary has to be loaded already, because the first pass takes its start key
    // from Beneficiario.
    if (!Beneficiario.isEmpty()) {
        this->Beneficiario->CarregaNi(Beneficiario);
        Unico = 1;
    } else {
        Unico = 0;
        Beneficiarios->CarregaPrimeiro(*this->Beneficiario);
    }
    ConjuntoPendente = 0;
    NovoConjunto = 1;
    this->Visualizar = Visualizar ? 1 : 0;
    QtdeNaoImpressos = 0;
    ProgressoTotal = Velt.GetResumoTotal()->TotBenef.GetValorComSinal() / TMonetario::Escala;
    AjustaPapelRelatorio(QRImprComprovante);
    return true;
}

void ImprimeComprovantes(TVelt& Velt, const QString& Beneficiario, bool Visualizar) {
    if (FoImprComprovante)
        return;
    // Every batch and the list of statements not printed, named in one message.
    const TAvisoImpressaoPdf Aviso(!Visualizar);
    auto Form = std::make_unique<TFoImprComprovante>();
    const TInstanciaUnica<TFoImprComprovante> Instancia(FoImprComprovante, Form.get());
    TFoImprComprovante& f = *Form;
    if (!f.Inicia(Velt, Beneficiario, Visualizar))
        return;
    bool FalhaImpressora = false;
    bool FalhaGravacao = false;
    bool Cancelada = false;
    if (Visualizar) {
        ExibeVisualizacao(f.QRImprComprovante);
    } else {
        // One job a batch, under one gauge.
        const TProgressoImpressao Progresso(f.QRImprComprovante.Titulo);
        // A pass that ends on the page limit leaves ConjuntoPendente set and the next beneficiary
        // loaded; NovoConjunto makes the following job start there. ImprimeTrabalho also returns
        // true when it finds the run already cancelled, so Cancelada is asked apart.
        do {
            if (!ImprimeTrabalho(f.QRImprComprovante)) {
                FalhaImpressora = true;
                FalhaGravacao = f.QRImprComprovante.FalhaGravacao();
                break;
            }
            f.NovoConjunto = 1;
            Cancelada = TProgressoImpressao::Cancelada();
        } while (f.ConjuntoPendente && !Cancelada);
    }
    f.ArquivoNaoImpressos.Fecha();
    // Copied out before Form.reset, after which f refers to a form that is gone.
    const int QtdeNaoImpressos = f.QtdeNaoImpressos;
    const bool AlgumImpresso = f.AlgumImpresso;
    const QString NiDeclarante = Velt.GetDeclarante()->GetNiFormatado();
    Form.reset();
    if (FalhaImpressora) {
        ExibeFalhaImpressora(FalhaGravacao);
        return;
    }
    // The user stopped the run: what it did not reach is no finding to report.
    if (Cancelada)
        return;
    // Listed statements take precedence: the message that there is nothing to issue appears only
    // when none was printed and none was listed.
    if (QtdeNaoImpressos > 0)
        ImprimeNaoImpressos(NiDeclarante, Visualizar, QtdeNaoImpressos);
    else if (!AlgumImpresso)
        // The statements' end of run speaks even over the pendency window, as its failure does.
        ExibeMensagemSempre(QStringLiteral("Não há comprovantes de rendimentos a emitir.\r"
                                           "Este programa não emite comprovante de rendimentos financeiros."),
                            mtWarning, mbOK, 0);
}

/*
 * Lays out and previews a report with one detail block per refused line: the message, twelve
 * fields in columns and a thirteenth in a row of its own. ImprimeErrosComprovantes opens the error
 * pair, fills in the form and runs the report, which calls back into the form.
 * QRErrosImportComprBeforePrint rewinds the reading for each pass, and QRErrosImportComprNeedData
 * takes the next line and copies it into the memos. The files are closed and deleted only after
 * the run returns.
 */
#include "FErrosImportCompr.h"
#include "ExecucaoRelatorio.h"
#include "InstanciaUnica.h"
#include "Preview.h"

#include <QPainter>

// Tested by ImprimeErrosComprovantes: while it is set, a second call returns at once.
TFoErrosImportCompr* FoErrosImportCompr = nullptr;

namespace {

// Landscape A4 less 10 mm each side.
constexpr qreal Largura = 1047;

TMemo& Memo(TBanda& Banda, const QRectF& Geometria, int Pontos) {
    TMemo& m = Banda.Adiciona<TMemo>(Geometria);
    m.Fonte = FonteRelatorio(Pontos);
    m.AlturaAutomatica = true;
    return m;
}

// Fields 1 to 12 of the line: where each column starts and its title.
struct TColuna {
    // Columns leave a gap of 2 units, and the last one ends at 967 + 80 = 1047, the full Largura.
    // Widening a column means moving those after it.
    qreal X;
    qreal Largura;
    const char* Titulo;
};
// clang-format off
constexpr TColuna Colunas[12] = {
    {0, 90, "Beneficiário"},        {92, 80, "Previdência Oficial"}, {174, 80, "Previdência Privada"},
    {256, 80, "Pensão Alimentícia"}, {338, 80, "Aposentadoria"},     {420, 80, "Diárias"},
    {502, 80, "Invalidez"},          {584, 80, "Lucro de PJ"},       {666, 80, "Titular Microempr."},
    {748, 80, "Indenizações"},       {830, 135, "Descrição de Outros Rendimentos Isentos"},
    {967, 80, "Outros Rend. Isent."},
};
// clang-format on

} // namespace

QImage FiguraErrosImportacao() {
    return FiguraFolha(QRectF(6, 4, 36, 48), 12, 14, 40, 8, [](QPainter& d) {
        d.setPen(Qt::NoPen);
        d.setBrush(QColor(200, 0, 0));
        d.drawEllipse(QRectF(30, 30, 24, 24));
        d.setPen(QPen(Qt::white, 3));
        d.drawLine(QPointF(42, 35), QPointF(42, 45));
        d.drawPoint(QPointF(42, 50));
    });
}

TMemo& AdicionaArquivoCabecalho(TBanda& Cabecalho, qreal Largura) {
    AdicionaRotulo(Cabecalho, {70, 46, 60, 16}, QStringLiteral("Arquivo: "), 9, true);
    TMemo& Nome = Memo(Cabecalho, {130, 46, Largura - 130, 16}, 9);
    TForma& Regua = Cabecalho.Adiciona<TForma>({0, 68, Largura, 2});
    Regua.Tipo = TForma::LinhaHorizontal;
    // The resting height and rule position are copied, so each page grows from the same start
    // instead of adding to the growth of the page before.
    const qreal Altura = Cabecalho.Altura;
    const qreal TopoRegua = Regua.Geometria.top();
    Cabecalho.AntesImprimir = [&Nome, &Regua, Altura, TopoRegua](TBanda& Banda, bool&) {
        // A path that runs down to 78 in the box ending at 62 grows by 16: the rule goes from 68
        // to 84 and a header 72 high becomes 88.
        const qreal Cresce = Nome.Extensao() - Nome.Geometria.bottom();
        Regua.Geometria.moveTop(TopoRegua + Cresce);
        Banda.Altura = Altura + Cresce;
    };
    return Nome;
}

// The references bind in the order of their declaration in the class: report, then bands, then
// memos. A memo declared ahead of its band would be built on an unbound reference.
TFoErrosImportCompr::TFoErrosImportCompr(QWidget* Dono)
    : QWidget(Dono), QRBand1(QRErrosImportCompr.Banda(TTipoBanda::CabecalhoPagina, 72)),
      QRBDetalhe(QRErrosImportCompr.Banda(TTipoBanda::Detalhe, 29)), ChildBand1(QRBDetalhe.Filha(100)),
      ChildBand2(ChildBand1.Filha(38)), QRBand2(QRErrosImportCompr.Banda(TTipoBanda::Sumario, 54)),
      QRBand3(QRErrosImportCompr.Banda(TTipoBanda::RodapePagina, 16)),
      QRNomeArq(AdicionaArquivoCabecalho(QRBand1, Largura)),
      QRMDescrErro(Memo(QRBDetalhe, {110, 6, Largura - 110, 16}, 9)),
      vlrInfComplementares(Memo(ChildBand2, {165, 4, Largura - 165, 16}, 8)) {
    setObjectName(QStringLiteral("FoErrosImportCompr"));
    setAttribute(Qt::WA_DontShowOnScreen);
    hide();
    QRErrosImportCompr.setObjectName(QStringLiteral("QRErrosImportCompr"));
    QRErrosImportCompr.Titulo =
        QStringLiteral("Relatório de Erros de Importação do Comprovante de Rendimentos");
    QRErrosImportCompr.Orientacao = QPageLayout::Landscape;
    QRErrosImportCompr.MargensMm = {10, 10, 10, 10};
    QRErrosImportCompr.PrimeiroCabecalho = true;
    QRErrosImportCompr.UltimoRodape = true;

    QRBand1.Adiciona<TImagemRelatorio>({0, 8, 56, 56}).Figura = FiguraErrosImportacao();
    TRotulo& Titulo = AdicionaRotulo(QRBand1, {0, 14, Largura, 24}, QRErrosImportCompr.Titulo, 14, true);
    Titulo.Alinhamento = Qt::AlignHCenter;

    AdicionaRotulo(QRBDetalhe, {0, 6, 110, 16}, QStringLiteral("Descrição do erro: "), 9, true);
    TForma& Moldura = ChildBand1.Adiciona<TForma>({0, 4, Largura, 90});
    Moldura.Tipo = TForma::Retangulo;
    // Title and value cells stay at fixed heights, so the twelve columns keep inside the frame,
    // which ends at 94; the values end at 90.
    for (int i = 0; i < 12; ++i) {
        const TColuna& c = Colunas[i];
        TMemo& Titulo = Memo(ChildBand1, {c.X + 2, 8, c.Largura - 4, 30}, 7);
        Titulo.Texto = QString::fromUtf8(c.Titulo);
        Titulo.Fonte.setBold(true);
        Titulo.AlturaAutomatica = false;
        Campos[i] = &Memo(ChildBand1, {c.X + 2, 42, c.Largura - 4, 48}, 7);
        Campos[i]->AlturaAutomatica = false;
    }
    AdicionaRotulo(ChildBand2, {0, 4, 150, 16}, QStringLiteral("Informações Complementares:"), 8, true);

    AdicionaRotulo(QRBand2, {0, 2, 200, 14}, QStringLiteral("Instruções:"), 9, true);
    TMemo& Instrucoes = Memo(QRBand2, {0, 18, Largura, 36}, 8);
    Instrucoes.Texto = QStringLiteral(
        "Acima estão apresentadas as linhas do arquivo com os dados para importação do comprovante de "
        "rendimentos que por algum motivo não puderam\n"
        "ser processadas. As demais linhas do arquivo já foram importadas. Você pode corrigir os dados "
        "diretamente no arquivo de erro, e importá-lo\n"
        "novamente. Alternativamente você pode corrigir as linhas no arquivo original e reimportar todos "
        "comprovantes de rendimentos.");

    AdicionaRotulo(QRBand3, {0, 2, 40, 14}, QStringLiteral("Data:"), 8);
    QRBand3.Adiciona<TDataImpressao>({40, 2, 100, 14}).Fonte = FonteRelatorio(8);
    TNumeroPagina& Pagina = QRBand3.Adiciona<TNumeroPagina>({Largura - 150, 2, 150, 14});
    Pagina.Prefixo = QStringLiteral("Página ");
    Pagina.Fonte = FonteRelatorio(8);
    Pagina.Alinhamento = Qt::AlignRight;

    QRErrosImportCompr.AntesImprimir = [this] { QRErrosImportComprBeforePrint(); };
    QRErrosImportCompr.NecessitaDados = [this] { return QRErrosImportComprNeedData(); };
}

void TFoErrosImportCompr::QRErrosImportComprBeforePrint() {
    LogErros->ReiniciaLeitura();
    // ExecutaRelatorio sets Conecta just before the preview; clearing it here attaches the preview
    // on the first pass only.
    if (Conecta) {
        Conecta = 0;
        ConectaVisualizacao();
    }
    Contador = 0;
}

bool TFoErrosImportCompr::QRErrosImportComprNeedData() {
    if (!LogErros->LeProximo()) {
        QRErrosImportCompr.DefineProgresso(100);
        return false;
    }
    QRMDescrErro.Texto = LogErros->GetMensagem();
    ++Contador;
    Registro->SetLinha(LogErros->GetLinha());
    // Fields are numbered from 1, so Campos[0] takes field 1; field 13 goes to the band of its
    // own.
    for (int i = 0; i < 12; ++i)
        Campos[i]->Texto = Registro->ObtemCampo(i + 1);
    vlrInfComplementares.Texto = Registro->ObtemCampo(13);
    if (Quantidade > 0)
        QRErrosImportCompr.DefineProgresso(int(qint64(Contador) * 100 / Quantidade));
    return true;
}

void ImprimeErrosComprovantes(const QString& Nome, int Quantidade) {
    if (FoErrosImportCompr || Quantidade <= 0 || Nome.trimmed().isEmpty())
        return;
    auto Form = std::make_unique<TFoErrosImportCompr>();
    const TInstanciaUnica<TFoErrosImportCompr> Instancia(FoErrosImportCompr, Form.get());
    Form->Quantidade = Quantidade;
    Form->LogErros = std::make_unique<TLogErros>();
    if (!Form->LogErros->AbreLeitura(Nome))
        return;
    Form->QRNomeArq.Texto = Form->LogErros->ObtemNomeArquivoMensagens();
    Form->Registro = std::make_unique<TRegistroComprovante>();
    AjustaPapelRelatorio(Form->QRErrosImportCompr);
    ExecutaRelatorio(Form->QRErrosImportCompr, true, Form->Conecta);
    // Closed before deletion, since an open file may refuse to be deleted. A pair that could not
    // be opened never gets here, so it is not deleted.
    Form->LogErros->FechaArquivos();
    Form->LogErros->ExcluiArquivos();
}

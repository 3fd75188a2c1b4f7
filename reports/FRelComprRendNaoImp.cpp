/*
 * Builds and runs the printed list of beneficiaries left without a statement, taking one detail
 * line from each usable line of a text file. ImprimeNaoImpressos opens that file and starts the
 * report, which calls back QuickRep1BeforePrint to start a pass and QuickRep1NeedData for the
 * detail lines. The file's read position is the only cursor over the list, so the file has to be
 * open before the run, and a new pass has to rewind it.
 */
#include "FRelComprRendNaoImp.h"
#include "Erros.h"
#include "ExecucaoRelatorio.h"
#include "FImprComprovante.h"
#include "Preview.h"
#include "UtilImpressora.h"

#include <QPainter>

namespace {

// Common right edge of the layout: the name column (160 + 558) and the version label (618 + 100)
// both end at 718, so a change here means moving them too.
constexpr qreal Largura = 718;

// A statement with a cross over it.
QImage FiguraNaoImpressos() {
    return FiguraFolha(QRectF(10, 4, 40, 54), 18, 16, 46, 10, [](QPainter& d) {
        d.setPen(QPen(QColor(200, 0, 0), 5));
        d.drawLine(QPointF(30, 30), QPointF(58, 58));
        d.drawLine(QPointF(58, 30), QPointF(30, 58));
    });
}

} // namespace

// The bands and labels are reference members and must be bound in this list. QuickRep1 is declared
// ahead of them in the class, so it already exists when Banda is called on it.
TFrRelCompRendNaoImp::TFrRelCompRendNaoImp(QWidget* Dono)
    : QWidget(Dono), Cabecalho(QuickRep1.Banda(TTipoBanda::CabecalhoPagina, 120)),
      Detalhe(QuickRep1.Banda(TTipoBanda::Detalhe, 17)), Sumario(QuickRep1.Banda(TTipoBanda::Sumario, 110)),
      Rodape(QuickRep1.Banda(TTipoBanda::RodapePagina, 30)),
      QrlDeclarante(AdicionaRotulo(Cabecalho, {160, 72, 300, 16}, {}, 10, false)),
      QrdbNi(AdicionaRotulo(Detalhe, {0, 1, 150, 15}, {}, 9, false)),
      QrdbNome(AdicionaRotulo(Detalhe, {160, 1, 558, 15}, {}, 9, false)),
      QrlVersao(AdicionaRotulo(Rodape, {618, 10, 100, 16}, QStringLiteral("Versão 1.3"), 8, false)) {
    setObjectName(QStringLiteral("FoRelComprRendNaoImp"));
    setAttribute(Qt::WA_DontShowOnScreen);
    hide();
    QuickRep1.setObjectName(QStringLiteral("QuickRep1"));
    QuickRep1.Titulo = QStringLiteral("Comprovantes de Rendimentos Não Impressos");
    QuickRep1.Papel = QPageSize(QPageSize::A4);
    QuickRep1.Orientacao = QPageLayout::Portrait;
    QuickRep1.MargensMm = {10, 15, 10, 25};
    QuickRep1.PrimeiroCabecalho = true;
    QuickRep1.UltimoRodape = true;
    QuickRep1.ImprimeSeVazio = false;

    Cabecalho.Adiciona<TImagemRelatorio>({0, 10, 64, 64}).Figura = FiguraNaoImpressos();
    TRotulo& Titulo = AdicionaRotulo(Cabecalho, {0, 30, Largura, 26},
                                     QStringLiteral("Comprovantes de Rendimentos Não Impressos"), 14, true);
    Titulo.Alinhamento = Qt::AlignHCenter;
    AdicionaRotulo(Cabecalho, {80, 72, 80, 16}, QStringLiteral("Declarante: "), 10, true);
    // The headings start at 0 and 160, the same offsets as QrdbNi and QrdbNome, which keeps them
    // above their columns.
    AdicionaRotulo(Cabecalho, {0, 98, 150, 16}, QStringLiteral("CPF"), 9, true);
    AdicionaRotulo(Cabecalho, {160, 98, 300, 16}, QStringLiteral("Nome"), 9, true);
    Cabecalho.Adiciona<TForma>({0, 116, Largura, 2}).Tipo = TForma::LinhaHorizontal;

    Sumario.Adiciona<TForma>({0, 4, Largura, 2}).Tipo = TForma::LinhaHorizontal;
    AdicionaRotulo(Sumario, {0, 12, 200, 16}, QStringLiteral("Instruções:"), 9, true);
    TMemo& Instrucoes = Sumario.Adiciona<TMemo>({0, 30, Largura, 76});
    Instrucoes.Fonte = FonteRelatorio(8);
    Instrucoes.AlturaAutomatica = true;
    Instrucoes.Texto = QStringLiteral("Acima estão listados todos os beneficiários para os quais não foi "
                                      "possível emitir os comprovantes de "
                                      "rendimentos.\n"
                                      "Para que seja possível a impressão é necessário que a soma das "
                                      "deduções que são apresentadas na Velt\n"
                                      "não seja inferior à soma das deduções do Comprovante de Rendimentos.\n"
                                      "Para maiores esclarecimentos, consulte o Ajuda do Programa.");

    Rodape.Adiciona<TForma>({0, 0, Largura, 2}).Tipo = TForma::LinhaHorizontal;
    TNumeroPagina& Pagina = Rodape.Adiciona<TNumeroPagina>({0, 10, 150, 16});
    Pagina.Prefixo = QStringLiteral("Página ");
    Pagina.Fonte = QrlVersao.Fonte;
    AdicionaRotulo(Rodape, {300, 10, 40, 16}, QStringLiteral("Data:"), 8, false);
    Rodape.Adiciona<TDataImpressao>({340, 10, 100, 16}).Fonte = QrlVersao.Fonte;
    QrlVersao.Alinhamento = Qt::AlignRight;

    // Both callbacks hold a pointer to this form, so the form must live as long as the report
    // runs.
    QuickRep1.AntesImprimir = [this] { QuickRep1BeforePrint(); };
    QuickRep1.NecessitaDados = [this] { return QuickRep1NeedData(); };
}

void TFrRelCompRendNaoImp::QuickRep1BeforePrint() {
    Listados = 0;
    // The flag is cleared so that a later pass of the same report does not attach the preview
    // again.
    if (Conecta) {
        Conecta = 0;
        ConectaVisualizacao();
    }
    QrlDeclarante.Texto = NiDeclarante;
    // A pass laid out again (the preview printing) reads the list from its start.
    if (Arquivo.Aberto()) {
        // The name is copied before closing because the same file is opened again by it.
        const QString Nome = Arquivo.Nome();
        Arquivo.Fecha();
        Arquivo.AbreLeitura(Nome);
    }
}

// Returns true with the detail labels filled for one line, or false when the list ends. A file
// that is not open gives an empty list.
bool TFrRelCompRendNaoImp::QuickRep1NeedData() {
    bool Erro = false;
    while (Arquivo.Aberto() && !FimDeArquivo(Arquivo, Erro)) {
        QString Linha;
        if (!LeLinha(Arquivo, Linha))
            break;
        // Only the first ";" splits: a name may hold one.
        const qsizetype Separador = Linha.indexOf(u';');
        // A line without a separator is skipped and not counted in Listados. "123;ANA;B" splits at
        // index 3 into "123" and "ANA;B".
        if (Separador < 0)
            continue;
        QrdbNi.Texto = Linha.left(Separador);
        QrdbNome.Texto = Linha.mid(Separador + 1);
        ++Listados;
        // Guards the division when no total was given. The product is taken in 64 bits so a large
        // count cannot overflow: 3 listed of 8 gives 300 / 8 = 37.
        if (Quantidade > 0)
            QuickRep1.DefineProgresso(int(qint64(Listados) * 100 / Quantidade));
        return true;
    }
    QuickRep1.DefineProgresso(100);
    return false;
}

// Quantidade only scales the progress; the lines listed depend on the file alone. If the file
// cannot be opened, nothing is printed and no message is shown here.
void ImprimeNaoImpressos(const QString& NiDeclarante, bool Visualizar, int Quantidade) {
    TFrRelCompRendNaoImp Form;
    Form.NiDeclarante = NiDeclarante;
    if (!AbreArquivoTexto(Form.Arquivo, NomeArquivoNaoImpressos()))
        return;
    Form.Quantidade = Quantidade;
    if (!ExecutaRelatorio(Form.QuickRep1, Visualizar, Form.Conecta))
        ExibeFalhaImpressora(Form.QuickRep1.FalhaGravacao());
    Form.Arquivo.Fecha();
}

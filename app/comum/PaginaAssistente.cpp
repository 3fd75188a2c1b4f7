/*
 * Builds the parts of a wizard's pages as child widgets at fixed pixel positions.
 * CriaPaginaAssistente makes the panel and registers it with the wizard; the other functions put
 * texts and fields on a panel, which owns them as their Qt parent.
 */
#include "PaginaAssistente.h"

#include "Assistente.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

QWidget* CriaPaginaAssistente(TFormAssist& Assistente, int Pagina, TFiguraAssistente Figura) {
    auto* p = new QWidget(Assistente.AreaPaginas);
    p->setObjectName(QStringLiteral("Panel%1").arg(Pagina));
    // The size is taken from the page area once, here; PaginaCertificado later derives its text
    // width from it.
    p->setGeometry(Assistente.AreaPaginas->rect());
    if (Figura != TFiguraAssistente::Nenhuma) {
        auto* Imagem = new QLabel(p);
        Imagem->setObjectName(QStringLiteral("Image%1").arg(Pagina));
        Imagem->setGeometry(12, 12, LarguraFiguraAssistente, AlturaFiguraAssistente);
        Imagem->setPixmap(FiguraAssistente(Figura));
    }
    // The page starts hidden, so that creating several does not show them stacked over each other.
    p->hide();
    // Pagina is used directly as an index, so it must lie within Paineis.
    Assistente.Paineis[std::size_t(Pagina)] = p;
    return p;
}

QLabel* TextoAssistente(QWidget* Pagina, const QString& Texto, const QRect& Area) {
    auto* l = new QLabel(Texto, Pagina);
    l->setGeometry(Area);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

std::pair<QLineEdit*, QToolButton*> CampoArquivoAssistente(QWidget* Pagina, int Esquerda, int Topo,
                                                           int Direita) {
    auto* Nome = new QLineEdit(Pagina);
    Nome->setObjectName(QStringLiteral("EdArquivo"));
    // From 168 to 500 the field is 292 wide and ends at 460; the button starts at 468, leaving a
    // gap of 8.
    Nome->setGeometry(Esquerda, Topo, Direita - Esquerda - 40, 24);
    auto* Procura = new QToolButton(Pagina);
    Procura->setObjectName(QStringLiteral("BitBtn1"));
    Procura->setText(QStringLiteral("..."));
    Procura->setGeometry(Direita - 32, Topo - 1, 32, 26);
    return {Nome, Procura};
}

void PaginaCertificado(QWidget* Pagina, const QString& ComoVoltar) {
    // Leaves a right margin of 16: a page 600 wide gives texts of 600 - 168 - 16 = 416.
    const int Largura = Pagina->width() - XConteudoAssistente - 16;
    TextoAssistente(Pagina, QStringLiteral("IMPORTANTE"), {XConteudoAssistente, 16, Largura, 24})
        ->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt; color: red;"));
    TextoAssistente(
        Pagina,
        QStringLiteral("Com a opção \"Transmitir Utilizando Certificação Digital.\" a declaração será "
                       "assinada digitalmente com o seu certificado digital antes de ser "
                       "transmitida. ") +
            ComoVoltar,
        {XConteudoAssistente, 56, Largura, 72});
    TextoAssistente(Pagina,
                    QStringLiteral("Para saber como obter um certificado digital, consulte a página da "
                                   "Secretaria da Kovar do Brasil na internet."),
                    {XConteudoAssistente, 136, Largura, 60});
}

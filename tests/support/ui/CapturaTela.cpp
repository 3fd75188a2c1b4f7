/*
 * Paints widgets into in-memory images and writes them as PNG files, with both capture functions
 * ending in GravaImagem, which takes its folder from PastaImagens.
 */
#include "CapturaTela.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QWidget>

QString PastaImagens() {
    const QString Pasta = QStringLiteral(VELT_PASTA_IMAGENS);
    QDir().mkpath(Pasta);
    return Pasta;
}

QString CapturaTela(QWidget& Widget, const QString& Nome) {
    // An image of our own, not the screen's: the offscreen platform has no pixels to grab.
    QImage Imagem(Widget.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels, so whatever the widget leaves unpainted would be
    // noise.
    Imagem.fill(Qt::white);
    {
        QPainter Pintor(&Imagem);
        Widget.render(&Pintor);
    }
    return GravaImagem(Imagem, Nome);
}

QString GravaImagem(const QImage& Imagem, const QString& Nome) {
    const QString Caminho = PastaImagens() + u'/' + Nome + QStringLiteral(".png");
    return Imagem.save(Caminho, "PNG") ? Caminho : QString();
}

QString CapturaComJanelas(QWidget& Janela, const QList<QWidget*>& Sobre, const QString& Nome) {
    QImage Imagem = Janela.grab().toImage();
    {
        QPainter Pintor(&Imagem);
        // Later entries paint over earlier ones, so the list runs from bottom to top. A frame at
        // (150, 130) over a window at (100, 100) lands at (50, 30).
        for (QWidget* w : Sobre)
            if (w && w != &Janela && w->isVisible())
                Pintor.drawImage(w->frameGeometry().topLeft() - Janela.geometry().topLeft(),
                                 w->grab().toImage());
    }
    return GravaImagem(Imagem, Nome);
}

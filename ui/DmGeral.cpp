/*
 * Keeps pictures of one size by index and publishes the first living data module through a global
 * pointer.
 */
#include "DmGeral.h"

#include <QPainter>

TDmGeral* DmGeral = nullptr;

TListaImagens::TListaImagens(int Largura, int Altura) : FLargura(Largura), FAltura(Altura) {}

int TListaImagens::Adiciona(const QPixmap& Imagem) {
    // A null picture is stored as it is, so later indices keep their places.
    if (Imagem.isNull() || Imagem.size() == QSize(FLargura, FAltura))
        FImagens.push_back(Imagem);
    else
        FImagens.push_back(Imagem.scaled(FLargura, FAltura, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return Quantidade() - 1;
}

QPixmap TListaImagens::Imagem(int Indice) const {
    // Icone and Desenha rely on this null answer for a bad index.
    if (Indice < 0 || Indice >= Quantidade())
        return {};
    return FImagens[Indice];
}

QIcon TListaImagens::Icone(int Indice) const {
    const QPixmap p = Imagem(Indice);
    return p.isNull() ? QIcon() : QIcon(p);
}

void TListaImagens::Desenha(QPainter& Pintor, int X, int Y, int Indice) const {
    const QPixmap p = Imagem(Indice);
    if (!p.isNull())
        Pintor.drawPixmap(X, Y, p);
}

TDmGeral::TDmGeral(QObject* Dono) : QObject(Dono) {
    setObjectName(QStringLiteral("DmGeral"));
    if (!DmGeral)
        DmGeral = this;
}

TDmGeral::~TDmGeral() {
    // A second module never took the pointer, so its end leaves it alone.
    if (DmGeral == this)
        DmGeral = nullptr;
}

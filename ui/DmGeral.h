#pragma once

#include <QIcon>
#include <QObject>
#include <QPixmap>

#include <vector>

class QPainter;

// Images of one size, by index, drawn with their transparency.
class TListaImagens {
public:
    TListaImagens(int Largura, int Altura);

    int Largura() const { return FLargura; }
    int Altura() const { return FAltura; }
    int Quantidade() const { return int(FImagens.size()); }

    // Scaled to the list's size when it has another; the index of the new image.
    int Adiciona(const QPixmap& Imagem);
    void Limpa() { FImagens.clear(); }
    // Null (or an empty icon) for an index outside the list.
    QPixmap Imagem(int Indice) const;
    QIcon Icone(int Indice) const;
    void Desenha(QPainter& Pintor, int X, int Y, int Indice) const;

private:
    int FLargura;
    int FAltura;
    std::vector<QPixmap> FImagens;
};

// The data module created first by the program: the state pictures of menus, tool bars, pages and
// grids.
class TDmGeral : public QObject {
public:
    explicit TDmGeral(QObject* Dono = nullptr);
    ~TDmGeral() override;

    TListaImagens IlCor{24, 20};
};

// The program's one data module, set while it exists.
extern TDmGeral* DmGeral;

#pragma once

#include "VeltCustomGrid.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <functional>

// The side of the mouse on which a balloon opens: up means above the mouse, right to its right.
enum THintDirection : quint8 { hdUpRight, hdUpLeft, hdDownRight, hdDownLeft };

inline bool DirecaoAbaixo(THintDirection D) {
    return D == hdDownRight || D == hdDownLeft;
}

struct TPosicaoBalao {
    THintDirection Direcao;
    QPoint Posicao;
};

// Where a balloon for a text of that size opens near the mouse point P, inside the screen rectangle,
// preferring direction D: each direction hands over to another when the balloon would leave the
// screen; after every direction was tried once the last one stays.
TPosicaoBalao PosicionaBalao(const QPoint& P, const QSize& Texto, const QRect& Tela, THintDirection D);
// The window of a balloon whose text measures that much.
QSize TamanhoBalao(const QSize& Texto, THintDirection D);
// How long a hint stays up: 70 ms a character plus 200 ms, at least 1300 ms.
int TempoOcultaDica(const QString& Texto);
// The application's hint pause, in ms: how long the mouse rests before any hint shows. It lives in
// the application's style; a style set afterwards by someone else drops it.
void DefinePausaDicaAplicacao(int Pausa);

class TVorHint;
using TOnSelectHintDirection = std::function<void(QWidget* HintControl, THintDirection& HintDirection)>;

// The balloon window: a cartoon box with a tail towards the mouse and a chequered shadow through
// which the screen shows. It never takes the focus or the activation, and takes no snapshot of the
// screen: what is not painted is transparent (and masked out where the platform cannot blend).
class TNewHint : public QWidget {
    Q_OBJECT
public:
    explicit TNewHint(TVorHint* Componente);

    // Shows the text near the mouse point (screen coordinates) inside that screen rectangle.
    void Ativa(const QString& Texto, const QPoint& Mouse, const QRect& Tela, int TempoOculta);
    THintDirection Direcao() const { return FDirecao; }
    const QImage& Imagem() const { return Trabalho; }

protected:
    void paintEvent(QPaintEvent* Evento) override;

private:
    void Desenha();

    TVorHint* Componente;
    THintDirection FDirecao = hdUpRight;
    QImage Trabalho;
    QTimer Oculta;
    bool Ativando = false;
};

// Turns every hint of the application into a balloon (while HintActive is on), decides how long each
// stays up and lets the grids give each cell its own hint.
class TVorHint : public QObject {
    Q_OBJECT
public:
    explicit TVorHint(QObject* Parent = nullptr);
    ~TVorHint() override;

    THintDirection HintDirection = hdUpRight;
    QColor HintColor = QColor(255, 255, 0);
    QColor HintShadowColor = QColor(128, 0, 128);
    int HintRadius = 18;
    TOnSelectHintDirection OnSelectHintDirection;

    bool GetHintActive() const { return FHintActive; }
    void SetHintActive(bool Valor);
    const QFont& GetHintFont() const { return FHintFont; }
    void SetHintFont(const QFont& Fonte);
    int GetHintPauseTime() const { return FHintPauseTime; }
    void SetHintPauseTime(int Valor);

    // Called before every hint: its time-out, and the cell hint of a grid.
    void AoMostrarDica(TInfoDica& Info);
    // Shows a prepared hint: the balloon while active, else the platform's plain tooltip.
    void MostraDica(const TInfoDica& Info, const QRect& Tela);
    void OcultaDica();
    TNewHint* Balao() const { return FBalao; }

    // The balloon component of the program (the first one made that still lives).
    static TVorHint* LocalizaComponente();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    bool FHintActive = false;
    QFont FHintFont;
    int FHintPauseTime = 1000;
    QPointer<TNewHint> FBalao;
    QRect AreaDica;
};

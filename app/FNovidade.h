#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <array>

class QFrame;
class QLabel;
class TFormN;

// The tips window: six topics around a picture; the pointer highlights a topic and a press opens
// its text in a popup beside the pointer.
class TFoNovidade : public QDialog {
public:
    static constexpr qint32 ContextoAjuda = 17011;
    static constexpr int QtdeTopicos = 6;

    explicit TFoNovidade(QWidget* Dono = nullptr);
    ~TFoNovidade() override;

    // The topic numbers in the order they are laid out (there is no topic 4).
    static constexpr std::array<int, QtdeTopicos> Numeros{1, 2, 3, 5, 6, 7};
    // A topic's title and its popup's paragraphs; empty for a number without a topic.
    static QString Titulo(int Topico);
    static QStringList Texto(int Topico);

    // The popup's height for that many lines, at the screen's pixels per inch.
    int CalculaAltura(int Linhas) const;
    // The popup's top and left for a press at that screen position.
    int CalculaTopo(int Y) const;
    int CalculaEsquerda(int X) const;
    // The screen's width and pixels per inch the formulas use (injectable for tests).
    int LarguraTela() const;
    double PontosPorPolegada() const;
    int LarguraTelaTeste = 0;
    double PontosPorPolegadaTeste = 0;

    // The pointer over a topic (0: over the background or the picture).
    void Destaca(int Topico);
    // A press at a screen position; SobreTopico: on a topic's bar, square or label.
    void Pressiona(const QPoint& PosicaoTela, bool SobreTopico);
    void LiberaPopup();

    int TopicoAtual = 0;
    QLabel* Imagem;
    std::array<QFrame*, QtdeTopicos> Barras{};
    std::array<QFrame*, QtdeTopicos> Quadrados{};
    std::array<QLabel*, QtdeTopicos> Rotulos{};
    QPointer<TFormN> Popup;

protected:
    void showEvent(QShowEvent* Evento) override;
    void mouseMoveEvent(QMouseEvent* Evento) override;
    void mousePressEvent(QMouseEvent* Evento) override;
    void keyPressEvent(QKeyEvent* Evento) override;
    void changeEvent(QEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    // The topic of a bar, square or label; 0 for another widget.
    int TopicoDe(const QObject* Objeto) const;
    void PintaTopico(int Indice, bool Destacado);
};

// Shows the tips window modally.
void ExibeNovidade();

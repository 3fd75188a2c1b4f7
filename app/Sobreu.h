#pragma once

#include "AnimacaoSobre.h"

#include <QDialog>
#include <QWidget>

#include <memory>
#include <random>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

// The animation area: shows the animation's work picture; a click shows or hides the credits.
class TAreaAnimacao : public QWidget {
public:
    explicit TAreaAnimacao(QWidget* Parent = nullptr);
    const QImage* Imagem = nullptr;
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* Evento) override;
    void mousePressEvent(QMouseEvent* Evento) override;
};

// The about box: the program's name and version beside the animation of the two pictures, and
// the credits panel a click on the animation shows.
class TfmSobre : public QDialog {
public:
    static constexpr int IntervaloAnimacao = 30;
    static constexpr int IntervaloCreditos = 35;

    explicit TfmSobre(QWidget* Dono = nullptr, unsigned Semente = std::random_device{}());
    ~TfmSobre() override;

    void Timer1Timer();
    void TimerCreditosTimer();
    void AnimacaoClick();

    QLabel* LbPrograma;
    QLabel* LbNome;
    QLabel* LbVersao;
    QLabel* LbOrgao;
    QPushButton* OKButton;
    TAreaAnimacao* PbAnimacao;
    QFrame* PnCreditos;
    QLabel* LbCreditos;
    QTimer* Timer1;
    QTimer* TimerCreditos;
    QImage ImgBrasil;
    QImage ImgKVS;
    std::unique_ptr<TAnimacaoSobre> Animacao;

private:
    std::mt19937 FGerador;
};

// Shows the about box modally with the version text given.
void ExibeSobre(const QString& Versao);

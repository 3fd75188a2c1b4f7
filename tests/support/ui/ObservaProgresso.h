#pragma once

// Watches the gauge windows of long runs as they show: every position and range their gauge takes,
// and a function run once as each one shows (to press its Cancelar, take its picture).

#include "JanelaProgresso.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <utility>
#include <vector>

class TObservaProgresso : public QObject {
public:
    TObservaProgresso() { qApp->installEventFilter(this); }
    ~TObservaProgresso() override { qApp->removeEventFilter(this); }

    struct TPosicao {
        int Valor;
        int Maximo;
    };
    // Of every gauge window shown, in order.
    std::vector<TPosicao> Posicoes;
    int Janelas = 0;
    bool Modal = true;
    QString Titulo;
    // Runs at every position a shown window's gauge takes after it showed (the run is going).
    std::function<void(TFoProgresso&)> AoMover;

    // The gauge window on the screen now, or null.
    static TFoProgresso* Visivel() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* j = dynamic_cast<TFoProgresso*>(w); j && j->isVisible())
                return j;
        return nullptr;
    }

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (Evento->type() == QEvent::Show) {
            if (auto* j = dynamic_cast<TFoProgresso*>(Objeto)) {
                ++Janelas;
                Modal = Modal && j->windowModality() == Qt::ApplicationModal;
                Titulo = j->windowTitle();
                Posicoes.push_back({j->Gauge->value(), j->Gauge->maximum()});
                const QPointer<TFoProgresso> Janela(j);
                auto Guarda = [this, Janela] {
                    if (!Janela)
                        return;
                    Posicoes.push_back({Janela->Gauge->value(), Janela->Gauge->maximum()});
                    if (AoMover)
                        AoMover(*Janela);
                };
                connect(j->Gauge, &QProgressBar::valueChanged, this, Guarda);
            }
        }
        return QObject::eventFilter(Objeto, Evento);
    }
};

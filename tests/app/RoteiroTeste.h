#pragma once

// Drives the program from the outside while it runs its own loops: each step waits for its
// condition (a window shown, a state reached), then acts, and the next step waits after it. The
// windows that were shown modally are recorded by name.

#include "Esperas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class TRoteiro : public QObject {
public:
    TRoteiro() {
        FTimer.setInterval(5);
        connect(&FTimer, &QTimer::timeout, this, [this] { Verifica(); });
        FTimer.start();
        FDesdeUltimo.start();
    }

    // Acao runs (from the event loop, outside this check) once Condicao holds, and still holds as
    // the action's turn comes.
    TRoteiro& Quando(std::function<bool()> Condicao, std::function<void()> Acao, const char* Descricao) {
        FPassos.push_back({std::move(Condicao), std::move(Acao), Descricao});
        return *this;
    }

    // Demora runs once, with the step's description, when a step waits longer than a generous while
    // (a guard against a hang, not a measure of speed).
    TRoteiro& AoDemorar(std::function<void(const QString& Passo)> Demora) {
        FAoDemorar = std::move(Demora);
        return *this;
    }

    bool Concluido() const { return FProximo == FPassos.size(); }
    // The step that never came.
    QString Pendente() const {
        return Concluido() ? QString() : QString::fromUtf8(FPassos[FProximo].Descricao);
    }
    // Every modal window seen, by object name, in the order they came.
    const QStringList& Modais() const { return FModais; }
    int Vezes(const QString& Nome) const { return int(FModais.count(Nome)); }

    // The modal window of that name, shown and active; null otherwise.
    static QWidget* Modal(const QString& Nome) {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->objectName() != Nome || !w->isVisible())
            return nullptr;
        if (!w->isActiveWindow()) {
            w->activateWindow();
            return nullptr;
        }
        return w;
    }

private:
    struct TPasso {
        std::function<bool()> Condicao;
        std::function<void()> Acao;
        const char* Descricao;
    };

    void Verifica() {
        if (QWidget* w = QApplication::activeModalWidget(); w && w != FUltimoModal) {
            FUltimoModal = w;
            FModais << w->objectName();
        } else if (!w) {
            FUltimoModal = nullptr;
        }
        if (FAgindo || Concluido())
            return;
        if (!FPassos[FProximo].Condicao()) {
            if (FAoDemorar && FDesdeUltimo.elapsed() > PrazoEsperaMs) {
                auto Demora = std::move(FAoDemorar);
                FAoDemorar = {};
                Demora(Pendente());
            }
            return;
        }
        FAgindo = true;
        // Other events may run before the action's turn (a message that shows, a window that loses
        // the focus): the step acts on the state it waited for, or waits for it again.
        QTimer::singleShot(0, this, [this] {
            FAgindo = false;
            if (!FPassos[FProximo].Condicao())
                return;
            FDesdeUltimo.restart();
            auto Acao = FPassos[FProximo++].Acao; // an action may add steps
            Acao();
        });
    }

    QTimer FTimer;
    QElapsedTimer FDesdeUltimo;
    std::function<void(const QString&)> FAoDemorar;
    std::vector<TPasso> FPassos;
    std::size_t FProximo = 0;
    bool FAgindo = false;
    QWidget* FUltimoModal = nullptr;
    QStringList FModais;
};

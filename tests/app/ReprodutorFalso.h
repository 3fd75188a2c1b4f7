/*
 * Stands in for the movie player, keeping the last request in function-local statics that all
 * instances share, so values outlive each player and carry over between tests in one process.
 */
#pragma once

#include "TFmAvisoTesteU.h"

#include <QPalette>
#include <QStringList>
#include <QWidget>

#include <functional>

// A player that plays nothing: it records what it was asked and lets the test send the movie's
// commands.
class TReprodutorFalso : public IReprodutorApresentacao {
public:
    QWidget* CriaArea(QWidget* Dono) override {
        auto* w = new QWidget(Dono);
        // Without this a plain child widget would not paint the palette's Window colour.
        w->setAutoFillBackground(true);
        QPalette p = w->palette();
        p.setColor(QPalette::Window, QColor(20, 40, 90));
        w->setPalette(p);
        return w;
    }
    void Reproduz(const QString& Filme, bool Repete, std::function<void(const QString&)> AoComando) override {
        Filmes() << Filme;
        Repeticao() = Repete;
        // Replaces the previous movie's callback, while Filmes keeps growing.
        Comando() = std::move(AoComando);
    }
    static QStringList& Filmes() {
        static QStringList l;
        return l;
    }
    static bool& Repeticao() {
        // Starts true, so false shows that a movie was asked for without repetition.
        static bool r = true;
        return r;
    }
    static std::function<void(const QString&)>& Comando() {
        // Empty until Reproduz runs; calling it before then throws std::bad_function_call.
        static std::function<void(const QString&)> c;
        return c;
    }
};

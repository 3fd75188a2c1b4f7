#pragma once

// Watches a frame while Qt destroys it. From its destroyed() signal on, the frame's own destructor
// has run: a focus signal that still reaches one of its slots then runs on half an object. The
// watcher is connected before the frame exists, so it runs before the frame's slots; it records
// every such connection and cuts it before it is used.

#include "ControleVelt.h"

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <vector>

class TVigiaDestruicao {
public:
    TVigiaDestruicao() {
        TRastreadorFoco& Rastreador = TRastreadorFoco::Instancia();
        Conexoes.push_back(QObject::connect(&Rastreador, &TRastreadorFoco::SaiEscopo,
                                            [this](QWidget*, QWidget*) { Confere(); }));
        Conexoes.push_back(
            QObject::connect(&Rastreador, &TRastreadorFoco::EntraEscopo, [this](QWidget*) { Confere(); }));
        Conexoes.push_back(
            QObject::connect(qApp, &QApplication::focusChanged, [this](QWidget*, QWidget*) { Confere(); }));
    }
    ~TVigiaDestruicao() {
        for (const QMetaObject::Connection& c : Conexoes)
            QObject::disconnect(c);
    }
    TVigiaDestruicao(const TVigiaDestruicao&) = delete;
    TVigiaDestruicao& operator=(const TVigiaDestruicao&) = delete;

    // The frame to watch; call before the frame's owner goes. Once its last part is gone the pointer
    // reads null and nothing more is checked.
    void Vigia(QWidget* Frame) {
        Conexoes.push_back(QObject::connect(Frame, &QObject::destroyed, [this, Frame] { Alvo = Frame; }));
    }

    // Focus signals seen while the frame was being destroyed, and the ones still connected to it then.
    int Vistos = 0;
    QStringList Alcancados;

private:
    void Confere() {
        if (!Alvo)
            return;
        ++Vistos;
        TRastreadorFoco& Rastreador = TRastreadorFoco::Instancia();
        if (QObject::disconnect(&Rastreador, &TRastreadorFoco::SaiEscopo, Alvo, nullptr))
            Alcancados << QStringLiteral("SaiEscopo");
        if (QObject::disconnect(&Rastreador, &TRastreadorFoco::EntraEscopo, Alvo, nullptr))
            Alcancados << QStringLiteral("EntraEscopo");
        if (QObject::disconnect(qApp, &QApplication::focusChanged, Alvo, nullptr))
            Alcancados << QStringLiteral("focusChanged");
    }

    QPointer<QObject> Alvo;
    std::vector<QMetaObject::Connection> Conexoes;
};

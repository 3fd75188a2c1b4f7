#pragma once

#include "HospedeiroPaginas.h"

#include <QWidget>

class TFrPesquisarVelt;
class TVelt;

// The search window of the main window: stays on top and holds the search frame.
class TFoPesquisar : public QWidget {
    Q_OBJECT
public:
    explicit TFoPesquisar(QWidget* Dono = nullptr);

    TFrPesquisarVelt* FrPesquisarVelt;

    // Bottom of the owner, centred across it.
    void Posiciona();

protected:
    void closeEvent(QCloseEvent* Evento) override;
    // Esc that no field of the search used closes the window, as its close box does.
    void keyPressEvent(QKeyEvent* Evento) override;
};

// The one search window while it exists.
extern TFoPesquisar* FoPesquisar;

// Creates the window (owned by Dono, the main window) when there is none and starts its search on
// Velt; then shows it in its normal state. Installs the message display's hook that hides it.
void ExibePesquisa(TVelt* Velt, TAoLocalizar AoLocalizar, QWidget* Dono = nullptr);
void LiberaPesquisa();

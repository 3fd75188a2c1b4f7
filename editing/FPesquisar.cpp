/*
 * Keeps the search in one floating window, built on demand and discarded when closed.
 * ExibePesquisa creates it, starts its frame and places it over the owner. Closing it, by Esc or
 * the close box, queues LiberaPesquisa, which clears the shared FoPesquisar pointer and the hide
 * hook before tearing down, so that the next call builds a fresh window.
 */
#include "FPesquisar.h"

#include "Erros.h"
#include "FPesquisarVelt.h"
#include "UtilInterface.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

TFoPesquisar* FoPesquisar = nullptr;

TFoPesquisar::TFoPesquisar(QWidget* Dono) : QWidget(Dono, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FoPesquisar"));
    setWindowTitle(QStringLiteral("Pesquisar"));
    resize(595, 292);
    FrPesquisarVelt = new TFrPesquisarVelt(this);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(FrPesquisarVelt);
}

void TFoPesquisar::Posiciona() {
    const QWidget* Dono = parentWidget();
    if (!Dono)
        return;
    const QRect d = Dono->frameGeometry();
    // With an owner 1000 wide at x 100 and a window 595 wide, the left edge is 100 + 405 / 2 =
    // 302.
    move(d.left() + (d.width() - width()) / 2, d.top() + d.height() - height() - 12);
}

void TFoPesquisar::closeEvent(QCloseEvent* Evento) {
    Evento->accept();
    // Released once the close has returned to the event loop.
    QTimer::singleShot(0, qApp, [] { LiberaPesquisa(); });
}

void TFoPesquisar::keyPressEvent(QKeyEvent* Evento) {
    if (Evento->key() == Qt::Key_Escape && Evento->modifiers() == Qt::NoModifier) {
        Evento->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(Evento);
}

// While a window exists, Velt and AoLocalizar are ignored; searching another Velt takes a
// LiberaPesquisa first.
void ExibePesquisa(TVelt* Velt, TAoLocalizar AoLocalizar, QWidget* Dono) {
    if (!FoPesquisar) {
        FoPesquisar = new TFoPesquisar(Dono);
        FoPesquisar->FrPesquisarVelt->Inicializa(Velt, std::move(AoLocalizar));
        // The name is typed first; shown again, the window keeps the field the user left.
        FoPesquisar->FrPesquisarVelt->DbcbNome->setFocus();
        // The message display hides the search so that no message stands behind it.
        DefineGanchoMinimizaPesquisa([] {
            if (FoPesquisar)
                FoPesquisar->hide();
        });
    }
    FoPesquisar->Posiciona();
    MostraAtiva(*FoPesquisar);
}

void LiberaPesquisa() {
    if (!FoPesquisar)
        return;
    TFoPesquisar* Janela = FoPesquisar;
    FoPesquisar = nullptr;
    DefineGanchoMinimizaPesquisa({});
    // Finalized now, not at the deferred deletion, so the query and transaction end at once.
    Janela->FrPesquisarVelt->Finaliza();
    Janela->hide();
    Janela->deleteLater();
}

/*
 * Collects typed characters through an event filter and searches the list once typing pauses. The
 * filter passes text to Tecla, which restarts the timer; Verifica, run by that timer, waits for
 * the pause, looks the text up with Localiza and reports the row through AoLocalizar. FLinhas is
 * held by reference, so the rows must outlive this object.
 */
#include "DigitacaoLista.h"

#include "VeltLookupCombo.h"

#include <QDateTime>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

TDigitacaoLista::TDigitacaoLista(const TLinhasLookup& Linhas, QObject* Parent)
    : QObject(Parent), Timer(new QTimer(this)), Relogio([] { return QDateTime::currentMSecsSinceEpoch(); }),
      FLinhas(Linhas) {
    Timer->setInterval(IntervaloMs);
    connect(Timer, &QTimer::timeout, this, &TDigitacaoLista::Verifica);
}

void TDigitacaoLista::Observa(QWidget* Janela) {
    // Covers the children that exist now; widgets added later need another call.
    Janela->installEventFilter(this);
    for (QWidget* Filho : Janela->findChildren<QWidget*>())
        Filho->installEventFilter(this);
}

bool TDigitacaoLista::eventFilter(QObject* Objeto, QEvent* Evento) {
    // A window's key reaches the focused control and its parents: only the first of them counts.
    if (Evento->type() == QEvent::KeyPress && Objeto->isWidgetType() &&
        static_cast<QWidget*>(Objeto)->hasFocus()) {
        const auto* Tecla_ = static_cast<QKeyEvent*>(Evento);
        // Only characters search: Enter, Esc and Tab keep their meaning and add nothing.
        if (TeclaImprimivel(*Tecla_) && !Tecla_->text().isEmpty() && Tecla_->text().at(0).isPrint()) {
            Tecla(Tecla_->text());
            // Swallows the key for the grid; other controls still receive it.
            return Objeto == Grade;
        }
    }
    return false;
}

void TDigitacaoLista::Tecla(const QString& Texto) {
    TextoDigitado += Texto;
    UltimaTecla = Relogio();
    Timer->start();
}

void TDigitacaoLista::Verifica() {
    // While inactive, the text and the running timer are kept, so the search is merely delayed.
    if (Ativa && !Ativa())
        return;
    // At exactly 864 ms it still waits; at 865 it searches.
    if (Relogio() - UltimaTecla <= PausaMs)
        return;
    Timer->stop();
    if (!FLinhas.EstaVazia()) {
        const int Linha = Localiza(TextoDigitado);
        if (Linha >= 0 && AoLocalizar)
            AoLocalizar(Linha);
    }
    // Cleared even when nothing was found, so the next key begins a new search.
    TextoDigitado.clear();
}

int TDigitacaoLista::Localiza(const QString& Texto) const {
    const QStringList Campos{QStringLiteral("IN_PF_PJ"), QStringLiteral("NR_PF_PJ")};
    int Linha = FLinhas.Localiza(Campos, {QStringLiteral("1"), Texto}, true);
    if (Linha < 0)
        Linha = FLinhas.Localiza(Campos, {QStringLiteral("2"), Texto}, true);
    if (Linha < 0)
        Linha = FLinhas.Localiza(QStringLiteral("CPF_CNPJ"), Texto, true);
    return Linha;
}

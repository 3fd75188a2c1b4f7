#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QTimer;
class QWidget;
class TLinhasLookup;

// Type-ahead over a list of declarations: the keys typed anywhere in the window gather in
// TextoDigitado, and once no key has come for 0.864 s the list moves to the first person whose
// identifier begins with them, else the first such company, else the first row whose formatted
// identifier does. A 10 ms timer checks the pause; the clock is injectable so a test can move time.
class TDigitacaoLista : public QObject {
    Q_OBJECT
public:
    // The pause that ends a search: 0.00001 of a day.
    static constexpr qint64 PausaMs = 864;
    static constexpr int IntervaloMs = 10;

    explicit TDigitacaoLista(const TLinhasLookup& Linhas, QObject* Parent = nullptr);

    // Every key press of that widget and of all it holds comes here as well.
    void Observa(QWidget* Janela);

    // A typed character.
    void Tecla(const QString& Texto);
    // One tick of the timer.
    void Verifica();
    // The row the typed text finds (-1 when none).
    int Localiza(const QString& Texto) const;

    QString TextoDigitado;
    qint64 UltimaTecla = 0; // by Relogio, in milliseconds
    QTimer* Timer;

    // Milliseconds of some fixed origin; by default the time of day.
    std::function<qint64()> Relogio;
    // Whether the list takes searches now (its grid is enabled).
    std::function<bool()> Ativa;
    // Moves the list to the row found.
    std::function<void(int Linha)> AoLocalizar;
    // The list's grid: the characters typed in it are the search's alone (the grid's own search
    // by the first column would move the row at every key).
    QWidget* Grade = nullptr;

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    const TLinhasLookup& FLinhas;
};

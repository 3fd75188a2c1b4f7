#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// While the object lives, the window takes no input from the user (keys, mouse, wheel, its
// shortcuts and those of its actions), and its deactivation is not reported; windows over it,
// its own tool windows among them, keep theirs. In place of disabling the window, which would
// disable every window it owns too.
class TBloqueioEntrada : public QObject {
public:
    explicit TBloqueioEntrada(QWidget* Janela);
    ~TBloqueioEntrada() override;
    TBloqueioEntrada(const TBloqueioEntrada&) = delete;
    TBloqueioEntrada& operator=(const TBloqueioEntrada&) = delete;

    // Whether some blocking holds that window now.
    static bool Bloqueada(const QWidget* Janela);

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    QPointer<QWidget> FJanela;
};

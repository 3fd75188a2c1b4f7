#pragma once

#include "ControleVelt.h"

#include <QDate>
#include <QLineEdit>
#include <QPointer>

#include <functional>

#include <QCalendarWidget>
class QToolButton;

// The date field of the pages: "dd/MM/yyyy" typed or picked from a calendar, with an empty state
// (no date) that a plain date editor lacks.
//
// The user types digits and '/' (at most 10 characters); "5/3/2006", "05032006" and two-digit
// years ("05/03/49" is 2049, "05/03/50" 1950) are read when the field is left or Enter is
// pressed, and the text is shown again as "dd/MM/yyyy". A text that is no date, or a date outside
// the limits, shows a message and keeps the focus. An empty text is the empty state. Esc puts
// back the date the field had on entry.
//
// OnChange runs when the user changes the date (a text read, the text erased, a day picked in the
// calendar), never for SetData or Limpa. OnCloseUp runs when the calendar closes, chosen or not;
// OnTeclaSolta on every key release, with the text as it stands.
class TVeltDateEdit : public QLineEdit, public IControleConfirmavel {
    Q_OBJECT
public:
    explicit TVeltDateEdit(QWidget* Parent = nullptr);
    ~TVeltDateEdit() override;

    // Null while empty.
    QDate GetData() const { return FData; }
    bool EstaVazia() const { return FData.isNull(); }
    // From code (no handler); a null date empties. A date outside the limits empties too.
    void SetData(const QDate& Data);
    void Limpa() { SetData({}); }
    // The date as "dd/MM/yyyy", empty while empty.
    QString TextoData() const;

    // Null limits remove the bound.
    void SetLimites(const QDate& Minimo, const QDate& Maximo);
    void LimpaLimites() { SetLimites({}, {}); }
    QDate GetMinimo() const { return FMinimo; }
    QDate GetMaximo() const { return FMaximo; }

    // Reads a typed date: d/M/yyyy, d/M/yy, ddMMyyyy or ddMMyy; two-digit years from 1950 to 2049.
    // Null for anything else.
    static QDate LeTexto(const QString& Texto);

    // Reads the typed text; false (message shown, focus kept) when it is no date or lies outside
    // the limits.
    bool Confirma();
    bool ConfirmaSaida(QWidget* Destino) override;

    void AbreCalendario();
    void FechaCalendario(bool Escolhe);
    bool CalendarioAberto() const;
    QCalendarWidget* Calendario() const { return FCalendario; }

    TEventoNotificacao OnChange;
    TEventoNotificacao OnEnter;
    TEventoNotificacao OnExit;
    TEventoNotificacao OnPressEnter;
    TEventoNotificacao OnCloseUp;
    std::function<void(QObject* Sender, QKeyEvent* Evento)> OnTeclaSolta;

protected:
    void keyPressEvent(QKeyEvent* Evento) override;
    void keyReleaseEvent(QKeyEvent* Evento) override;
    void focusInEvent(QFocusEvent* Evento) override;
    void focusOutEvent(QFocusEvent* Evento) override;
    void resizeEvent(QResizeEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    bool DentroDosLimites(const QDate& Data) const;
    void Mostra();
    void MudaPeloUsuario(const QDate& Data);

    QDate FData;
    QDate FMinimo;
    QDate FMaximo;
    QDate FDataEntrada;
    QToolButton* FBotao;
    QPointer<QCalendarWidget> FCalendario;
    bool Saindo = false;
    bool FFechando = false;
};

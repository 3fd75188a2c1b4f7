/*
 * Edits one date as text or as a pick in a popup calendar, keeping apart the text on screen, the
 * accepted date in FData, and FDataEntrada, the date that Esc goes back to. Typed text reaches
 * FData when Confirma runs: on Enter, on focus loss or through ConfirmaSaida. Confirmed text and
 * calendar picks both end in MudaPeloUsuario, which rewrites the text and runs OnChange, while
 * SetData writes FData without it. Saindo and FFechando stop the focus and hide events caused by
 * these steps from starting the same work twice.
 */
#include "VeltDateEdit.h"

#include "Erros.h"
#include "VeltLookupCombo.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QToolButton>

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

int AnoDeDoisDigitos(int Ano) {
    return Ano >= 50 ? 1900 + Ano : 2000 + Ano;
}

} // namespace

TVeltDateEdit::TVeltDateEdit(QWidget* Parent) : QLineEdit(Parent), FBotao(new QToolButton(this)) {
    setMaxLength(10);
    FBotao->setArrowType(Qt::DownArrow);
    FBotao->setFocusPolicy(Qt::NoFocus);
    FBotao->setCursor(Qt::ArrowCursor);
    connect(FBotao, &QToolButton::clicked, this, [this] {
        if (CalendarioAberto())
            FechaCalendario(false);
        else
            AbreCalendario();
    });
}

TVeltDateEdit::~TVeltDateEdit() {
    // Let go first: the calendar's last events, sent after its own destructor, still pass this filter
    // and must find no calendar.
    QCalendarWidget* Calendario = FCalendario;
    FCalendario = nullptr;
    delete Calendario;
}

QDate TVeltDateEdit::LeTexto(const QString& Texto) {
    const QString t = Texto.trimmed();
    if (t.isEmpty())
        return {};
    int Dia = 0;
    int Mes = 0;
    int Ano = 0;
    static const QRegularExpression ComBarras(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"));
    static const QRegularExpression SoDigitos(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    // The form with bars is tried first; digits alone must number six or eight, since day and
    // month then need two each. "5/3/06" fits the first form, "050306" the second, and "5306"
    // neither.
    QRegularExpressionMatch m = ComBarras.match(t);
    if (!m.hasMatch())
        m = SoDigitos.match(t);
    if (!m.hasMatch())
        return {};
    Dia = m.captured(1).toInt();
    Mes = m.captured(2).toInt();
    Ano = m.captured(3).toInt();
    // Tests the characters typed, not the value: "06" becomes 2006, but "0006" stays the year 6.
    if (m.captured(3).size() == 2)
        Ano = AnoDeDoisDigitos(Ano);
    // The patterns check the shape alone, so "31/02/2006" gets this far and QDate turns it down.
    const QDate Data(Ano, Mes, Dia);
    return Data.isValid() ? Data : QDate();
}

QString TVeltDateEdit::TextoData() const {
    return FData.isNull() ? QString() : FData.toString(FormatoData);
}

bool TVeltDateEdit::DentroDosLimites(const QDate& Data) const {
    if (Data.isNull())
        return true;
    return (FMinimo.isNull() || Data >= FMinimo) && (FMaximo.isNull() || Data <= FMaximo);
}

void TVeltDateEdit::Mostra() {
    setText(TextoData());
    setModified(false);
}

void TVeltDateEdit::SetData(const QDate& Data) {
    FData = Data.isValid() && DentroDosLimites(Data) ? Data : QDate();
    // Moves the Esc date too, so Esc returns to the date set from code and not to the one held on
    // entry.
    FDataEntrada = FData;
    Mostra();
}

void TVeltDateEdit::SetLimites(const QDate& Minimo, const QDate& Maximo) {
    FMinimo = Minimo;
    FMaximo = Maximo;
    if (!DentroDosLimites(FData))
        SetData({});
}

void TVeltDateEdit::MudaPeloUsuario(const QDate& Data) {
    // Compared before FData is overwritten. The text is redrawn even for the same date, so
    // "5/3/2006" turns into "05/03/2006" without running OnChange.
    const bool Mudou = Data != FData;
    FData = Data;
    Mostra();
    if (Mudou && OnChange)
        ExecutaProtegido([&] { OnChange(this); });
}

bool TVeltDateEdit::Confirma() {
    const QString Texto = text().trimmed();
    // Bars with no digits, such as "//", count as an erased date and not as a mistake.
    if (Texto.isEmpty() || Texto == u"/  /" || Texto.count(u'/') == int(Texto.size())) {
        MudaPeloUsuario({});
        return true;
    }
    const QDate Data = LeTexto(Texto);
    QString Falha;
    if (Data.isNull())
        Falha = QStringLiteral("\"%1\" não é uma data válida. Informe a data como dd/mm/aaaa.").arg(Texto);
    else if (!DentroDosLimites(Data))
        Falha = QStringLiteral("A data deve estar entre %1 e %2.")
                    .arg(FMinimo.isNull() ? QString() : FMinimo.toString(FormatoData),
                         FMaximo.isNull() ? QString() : FMaximo.toString(FormatoData));
    if (!Falha.isEmpty()) {
        // FData keeps the last accepted date while the rejected text stays on screen. When
        // focusOutEvent calls this, the focus has already left and has to be taken back.
        setFocus(Qt::OtherFocusReason);
        TErro::ExibeMensagem(Falha, mtError, mbOK, 0);
        selectAll();
        return false;
    }
    MudaPeloUsuario(Data);
    return true;
}

bool TVeltDateEdit::ConfirmaSaida(QWidget*) {
    // With Saindo set, a focus loss during Confirma, such as one caused by its message, does not
    // confirm again from focusOutEvent.
    const TMarcaSaida Marca(Saindo);
    return Confirma();
}

void TVeltDateEdit::keyPressEvent(QKeyEvent* Evento) {
    if (TeclaAbreLista(*Evento)) {
        AbreCalendario();
        Evento->accept();
        return;
    }
    switch (Evento->key()) {
    case Qt::Key_Escape:
        // Compares the text, not FData, since typing does not touch FData until Confirma. With
        // nothing to undo, Esc goes on to QLineEdit.
        if (text() != (FDataEntrada.isNull() ? QString() : FDataEntrada.toString(FormatoData))) {
            FData = FDataEntrada;
            Mostra();
            selectAll();
            Evento->accept();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Evento->accept();
        if (Confirma())
            PressionaEnter(this, OnPressEnter);
        return;
    default:
        break;
    }
    if (TeclaImprimivel(*Evento)) {
        for (const QChar C : Evento->text())
            if (!C.isDigit() && C != u'/') {
                Evento->accept();
                return;
            }
    }
    QLineEdit::keyPressEvent(Evento);
}

void TVeltDateEdit::keyReleaseEvent(QKeyEvent* Evento) {
    QLineEdit::keyReleaseEvent(Evento);
    if (OnTeclaSolta)
        ExecutaProtegido([&] { OnTeclaSolta(this, Evento); });
}

void TVeltDateEdit::focusInEvent(QFocusEvent* Evento) {
    QLineEdit::focusInEvent(Evento);
    if (RetornoDeJanela(*Evento))
        return;
    FDataEntrada = FData;
    if (OnEnter)
        ExecutaProtegido([&] { OnEnter(this); });
}

void TVeltDateEdit::focusOutEvent(QFocusEvent* Evento) {
    QLineEdit::focusOutEvent(Evento);
    // The calendar taking the focus is not an exit, and a confirmation under way must not start a
    // second one.
    if (RetornoDeJanela(*Evento) || CalendarioAberto() || Saindo)
        return;
    const TMarcaSaida Marca(Saindo);
    if (!Confirma())
        return;
    if (OnExit)
        ExecutaProtegido([&] { OnExit(this); });
}

void TVeltDateEdit::resizeEvent(QResizeEvent* Evento) {
    QLineEdit::resizeEvent(Evento);
    // A height of 24 gives a 20 by 20 button, 2 pixels from the right edge, and a text margin of
    // 22 that keeps the text clear of it.
    const int Altura = height() - 4;
    FBotao->setGeometry(width() - Altura - 2, 2, Altura, Altura);
    setTextMargins(0, 0, Altura + 2, 0);
}

bool TVeltDateEdit::CalendarioAberto() const {
    return FCalendario && FCalendario->isVisible();
}

void TVeltDateEdit::AbreCalendario() {
    if (CalendarioAberto())
        return;
    if (!FCalendario) {
        FCalendario = new QCalendarWidget;
        FCalendario->setWindowFlags(Qt::Popup);
        FCalendario->setGridVisible(true);
        FCalendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        FCalendario->installEventFilter(this);
        connect(FCalendario, &QCalendarWidget::activated, this, [this] { FechaCalendario(true); });
        connect(FCalendario, &QCalendarWidget::clicked, this, [this] { FechaCalendario(true); });
    }
    // Set at each opening, as the limits may have changed, and before the selection, which the
    // calendar keeps within its range.
    FCalendario->setDateRange(FMinimo.isNull() ? QDate(1752, 9, 14) : FMinimo,
                              FMaximo.isNull() ? QDate(9999, 12, 31) : FMaximo);
    const QDate Inicial = !FData.isNull() ? FData : LeTexto(text());
    FCalendario->setSelectedDate(Inicial.isNull() ? QDate::currentDate() : Inicial);
    FCalendario->adjustSize();
    FCalendario->move(mapToGlobal(QPoint(0, height())));
    // Visible before it takes the focus: focusOutEvent relies on CalendarioAberto to tell this
    // from leaving the field.
    FCalendario->show();
    FCalendario->setFocus(Qt::PopupFocusReason);
}

void TVeltDateEdit::FechaCalendario(bool Escolhe) {
    if (!CalendarioAberto() || FFechando)
        return;
    // Set before hide(), whose Hide event passes through eventFilter and would run OnCloseUp a
    // second time.
    const TMarcaSaida Marca(FFechando);
    const QDate Escolhida = FCalendario->selectedDate();
    FCalendario->hide();
    setFocus(Qt::PopupFocusReason);
    if (Escolhe && DentroDosLimites(Escolhida))
        MudaPeloUsuario(Escolhida);
    if (OnCloseUp)
        ExecutaProtegido([&] { OnCloseUp(this); });
}

bool TVeltDateEdit::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Objeto == FCalendario) {
        if (Evento->type() == QEvent::KeyPress) {
            const int Tecla = static_cast<QKeyEvent*>(Evento)->key();
            if (Tecla == Qt::Key_Escape) {
                FechaCalendario(false);
                return true;
            }
        } else if (Evento->type() == QEvent::Hide && !FFechando) {
            // Reached when the popup closes without FechaCalendario, as on a click outside it.
            const TMarcaSaida Marca(FFechando);
            if (OnCloseUp)
                ExecutaProtegido([&] { OnCloseUp(this); });
        }
    }
    return QLineEdit::eventFilter(Objeto, Evento);
}

// The date field: the texts it reads, its empty state, its limits and which handlers run.

#include "VeltDateEdit.h"
#include "AplicacaoTeste.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "Esperas.h"
#include "GravadorMensagens.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(VeltDateEdit, ReadsTypedDatesWithTwoDigitYearsFrom1950) {
    struct TCaso {
        QString Texto;
        QDate Data;
    };
    // clang-format off
    const TCaso Casos[] = {
        {"05/03/2006", {2006, 3, 5}},
        {"5/3/2006",   {2006, 3, 5}},
        {"05032006",   {2006, 3, 5}},
        {"050306",     {2006, 3, 5}},
        {"1/1/06",     {2006, 1, 1}},
        {"31/12/49",   {2049, 12, 31}},
        {"01/01/50",   {1950, 1, 1}},
        {" 29/02/2004 ", {2004, 2, 29}},
        {"29/02/2006", {}},   // no such day
        {"00/01/2006", {}},
        {"05/13/2006", {}},
        {"5/3/206",    {}},
        {"abc",        {}},
        {"",           {}},
        {"  /  /    ", {}},
    };
    // clang-format on
    for (const TCaso& Caso : Casos)
        EXPECT_EQ(TVeltDateEdit::LeTexto(Caso.Texto), Caso.Data) << Caso.Texto.toStdString();
}

struct Formulario {
    Formulario() {
        auto* Layout = new QVBoxLayout(&Janela);
        Data = new TVeltDateEdit(&Janela);
        Outro = new QLineEdit(&Janela);
        Layout->addWidget(Data);
        Layout->addWidget(Outro);
        Data->OnChange = [this](QObject*) { ++Mudancas; };
        Data->OnExit = [this](QObject*) { ++Saidas; };
        Janela.show();
        Janela.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Janela, PrazoEsperaMs));
    }
    void Foca(QWidget* W) {
        W->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    void Digita(const QString& Texto) {
        Foca(Data);
        Data->selectAll();
        QTest::keyClick(Data, Qt::Key_Delete);
        QTest::keyClicks(Data, Texto);
        QTest::keyClick(Data, Qt::Key_Tab);
        QApplication::processEvents();
    }

    QApplication& Aplicacao = AplicacaoTeste();
    QWidget Janela;
    TVeltDateEdit* Data = nullptr;
    QLineEdit* Outro = nullptr;
    int Mudancas = 0;
    int Saidas = 0;
};

TEST(VeltDateEdit, TypedDateIsReadOnLeavingAndErasedTextIsTheEmptyState) {
    Formulario f;
    TGravadorMensagens Mensagens;
    EXPECT_TRUE(f.Data->EstaVazia());

    // Letters never go in.
    f.Digita("5x/3y/06");
    EXPECT_EQ(f.Data->GetData(), QDate(2006, 3, 5));
    EXPECT_EQ(f.Data->text(), "05/03/2006");
    EXPECT_EQ(f.Data->TextoData(), "05/03/2006");
    EXPECT_EQ(f.Mudancas, 1);
    EXPECT_EQ(f.Saidas, 1);

    // The same date again is no change.
    f.Digita("05032006");
    EXPECT_EQ(f.Mudancas, 1);

    f.Digita("");
    EXPECT_TRUE(f.Data->EstaVazia());
    EXPECT_EQ(f.Data->text(), "");
    EXPECT_EQ(f.Mudancas, 2);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);

    // From code nothing runs.
    f.Data->SetData(QDate(2006, 7, 1));
    f.Data->Limpa();
    f.Data->SetData(QDate(2006, 7, 1));
    EXPECT_EQ(f.Mudancas, 2);
    EXPECT_EQ(f.Data->text(), "01/07/2006");
}

TEST(VeltDateEdit, RefusesTextsThatAreNoDateAndDatesOutsideItsLimits) {
    Formulario f;
    TGravadorMensagens Mensagens;
    f.Data->SetLimites(QDate(2006, 1, 1), QDate(2006, 12, 31));
    f.Data->SetData(QDate(2006, 5, 1));

    for (const QString& Texto : {QStringLiteral("31/02/2006"), QStringLiteral("01/01/2007")}) {
        Mensagens.Limpa();
        f.Digita(Texto);
        ASSERT_EQ(Mensagens.Quantidade(), 1u) << Texto.toStdString();
        EXPECT_EQ(Mensagens.Ultima().Tipo, mtError);
        EXPECT_EQ(QApplication::focusWidget(), f.Data);
        // The typed text stays for the user to mend; the date is the one it had.
        EXPECT_EQ(f.Data->text(), Texto);
        EXPECT_EQ(f.Data->GetData(), QDate(2006, 5, 1));
    }
    EXPECT_TRUE(Mensagens.Ultima().Texto.contains("01/01/2006")) << Mensagens.Ultima().Texto.toStdString();
    EXPECT_EQ(f.Mudancas, 0);
    EXPECT_EQ(f.Saidas, 0);

    // Esc puts the date back.
    QTest::keyClick(f.Data, Qt::Key_Escape);
    EXPECT_EQ(f.Data->text(), "01/05/2006");

    // A date set from code outside the limits, or limits that exclude the date, empty the field.
    f.Data->SetData(QDate(2005, 12, 31));
    EXPECT_TRUE(f.Data->EstaVazia());
    f.Data->SetData(QDate(2006, 12, 31));
    f.Data->SetLimites(QDate(2007, 1, 1), QDate(2007, 12, 31));
    EXPECT_TRUE(f.Data->EstaVazia());
    f.Data->LimpaLimites();
    f.Data->SetData(QDate(1999, 1, 1));
    EXPECT_EQ(f.Data->GetData(), QDate(1999, 1, 1));
}

TEST(VeltDateEdit, CalendarChoiceIsAUserChange) {
    Formulario f;
    int Fechamentos = 0;
    f.Data->OnCloseUp = [&](QObject*) { ++Fechamentos; };
    f.Data->SetLimites(QDate(2006, 1, 1), QDate(2006, 12, 31));
    f.Foca(f.Data);
    QTest::keyClick(f.Data, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(f.Data->CalendarioAberto());
    CapturaTela(*f.Data->Calendario(), QStringLiteral("VeltDateEdit-calendario"));
    EXPECT_EQ(TextosQueNaoCabem(*f.Data->Calendario()), QString());
    // Closed without a choice the field stays empty.
    QTest::keyClick(f.Data->Calendario(), Qt::Key_Escape);
    EXPECT_FALSE(f.Data->CalendarioAberto());
    EXPECT_TRUE(f.Data->EstaVazia());
    EXPECT_EQ(Fechamentos, 1);

    f.Data->AbreCalendario();
    f.Data->Calendario()->setSelectedDate(QDate(2006, 8, 15));
    f.Data->FechaCalendario(true);
    EXPECT_EQ(f.Data->GetData(), QDate(2006, 8, 15));
    EXPECT_EQ(f.Mudancas, 1);
    EXPECT_EQ(Fechamentos, 2);
    // Opening and closing the calendar is no leave of the field.
    EXPECT_EQ(f.Saidas, 0);
    EXPECT_EQ(QApplication::focusWidget(), f.Data);
}

// The picker speaks the user's language (set at start) and shows no week numbers, which the
// forms never ask for.
TEST(VeltDateEdit, CalendarIsInPortugueseWithoutWeekNumbers) {
    Formulario f;
    f.Data->SetData(QDate(2006, 8, 15));
    f.Data->AbreCalendario();
    ASSERT_TRUE(f.Data->CalendarioAberto());
    QCalendarWidget& Calendario = *f.Data->Calendario();
    EXPECT_EQ(Calendario.verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
    auto* Mes = Calendario.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(Mes, nullptr);
    EXPECT_EQ(Mes->text().toLower(), QStringLiteral("agosto"));
    EXPECT_EQ(Calendario.locale().dayName(1, QLocale::ShortFormat).left(3).toLower(), QStringLiteral("seg"));
    CapturaTela(Calendario, QStringLiteral("VeltDateEdit-calendario-agosto"));
    EXPECT_EQ(TextosQueNaoCabem(Calendario), QString());
    f.Data->FechaCalendario(false);
}

// A field destroyed with its calendar open runs none of its handlers: the page that set them may be
// going too.
TEST(VeltDateEdit, DestroyedWithItsCalendarOpenCallsNoHandler) {
    Formulario f;
    int Chamadas = 0;
    f.Data->OnCloseUp = [&](QObject*) { ++Chamadas; };
    f.Foca(f.Data);
    f.Data->AbreCalendario();
    ASSERT_TRUE(f.Data->CalendarioAberto());
    f.Mudancas = f.Saidas = 0;
    delete f.Data;
    f.Data = nullptr;
    QApplication::processEvents();
    EXPECT_EQ(Chamadas + f.Mudancas + f.Saidas, 0);
}

} // namespace

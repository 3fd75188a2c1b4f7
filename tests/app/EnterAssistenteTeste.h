#pragma once

// A wizard walked by the keyboard alone: on each page the control it starts on, what the user does
// there, then Enter where the focus stands; and "..." with its file dialog answered.

#include "Assistente.h"
#include "CapturaTela.h"
#include "Erros.h"
#include "EsperaEventos.h"
#include "Esperas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

// A page of the walk: the page expected, the control it must start on (its first field, or Avançar
// where it has none, Concluir on the last page), and what the user does there before Enter.
struct TPassoEnter {
    int Pagina;
    QWidget* Foco;
    std::function<void()> Acao = {};
};

// Enter as the keyboard sends it: to the control that holds the focus.
inline void EnterNoFoco(TFormAssist& Form) {
    QWidget* Alvo = Form.focusWidget() ? Form.focusWidget() : &Form;
    QTest::keyClick(Alvo, Qt::Key_Return);
}

// Walks the pages: every Enter goes on to the next page of the walk (or stays, where the step's
// page comes again), never back and never cancelling; the wizard ends with that result. Each page
// is pictured once as <Prefixo>-<page>-foco.png.
inline void PercorreComEnter(TFormAssist& Form, const std::vector<TPassoEnter>& Passos, int Resultado,
                             const QString& Prefixo) {
    Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form, PrazoEsperaMs));
    for (std::size_t i = 0; i < Passos.size(); ++i) {
        const TPassoEnter& p = Passos[i];
        SCOPED_TRACE(testing::Message() << "passo " << i + 1 << ", página " << p.Pagina);
        ASSERT_EQ(Form.ResultadoModal(), int(mrNone));
        ASSERT_EQ(Form.PaginaAtual, p.Pagina);
        QWidget* Foco = Form.focusWidget();
        EXPECT_EQ(Foco, p.Foco) << (Foco ? Foco->objectName().toStdString() : "nada");
        EXPECT_NE(Foco, Form.BtnRetornar);
        EXPECT_NE(Foco, Form.CancelBtn);
        if (i == 0 || Passos[i - 1].Pagina != p.Pagina) {
            // The page as the user sees it: laid out and polished once the events of the change ran.
            QCoreApplication::processEvents();
            CapturaTela(Form, QStringLiteral("%1-%2-foco").arg(Prefixo).arg(p.Pagina));
        }
        if (p.Acao)
            p.Acao();
        EnterNoFoco(Form);
        ASSERT_FALSE(Form.Cancelado);
    }
    EXPECT_EQ(Form.ResultadoModal(), Resultado);
}

// Presses "..." and answers its file dialog with that file.
inline void EscolheArquivo(QAbstractButton& Botao, const QString& Arquivo) {
    QTimer::singleShot(0, [Arquivo] {
        ASSERT_TRUE(EsperaAte([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }));
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        d->selectFile(Arquivo);
        static_cast<QDialog*>(d)->accept();
    });
    Botao.click();
}

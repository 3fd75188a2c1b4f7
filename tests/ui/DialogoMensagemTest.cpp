#include "DialogoMensagem.h"
#include "AplicacaoTeste.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QApplication& Aplicacao() {
    return AplicacaoTeste();
}

// Presses the button with that text in the dialog that is about to open; records what it saw.
void PressionaQuandoAbrir(const QString& TextoBotao, QString* Titulo, QStringList* Textos) {
    QTimer::singleShot(0, [=] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QDialog*>(w);
            if (!d || !d->isVisible())
                continue;
            *Titulo = d->windowTitle();
            QPushButton* Alvo = nullptr;
            for (auto* b : d->findChildren<QPushButton*>()) {
                Textos->append(b->text());
                if (b->text() == TextoBotao)
                    Alvo = b;
            }
            if (Alvo)
                Alvo->click();
            else
                d->reject();
        }
    });
}

} // namespace

TEST(DialogoMensagem, TituloBotoesEResultado) {
    Aplicacao();
    struct Caso {
        int Tipo;
        TBotoesDialogo Botoes;
        qint32 Contexto;
        QString Pressiona;
        QString Titulo;
        int Resultado;
        bool TemAjuda;
    };
    const Caso Casos[] = {
        {mtConfirmation, mbYes | mbNo, 0, "&Não", "Confirmação", mrNo, false},
        {mtConfirmation, mbYes | mbNo | mbCancel, 0, "Cancelar", "Confirmação", mrCancel, false},
        {mtError, mbOK, 12, "OK", "Erro", mrOk, true},
        {mtWarning, mbOK, 0, "OK", "Atenção", mrOk, false},
        {mtInformation, mbYes | mbNo, 0, "&Sim", "Informação", mrYes, false},
    };
    for (const Caso& c : Casos) {
        QString Titulo;
        QStringList Textos;
        PressionaQuandoAbrir(c.Pressiona, &Titulo, &Textos);
        EXPECT_EQ(ExibeDialogoMensagem("Texto", c.Tipo, c.Botoes, c.Contexto), c.Resultado) << c.Titulo;
        EXPECT_EQ(Titulo, c.Titulo);
        EXPECT_EQ(Textos.contains("Aj&uda"), c.TemAjuda);
    }
}

#pragma once

// Drives the whole program, in a process of its own, as a user would: windows and controls found by
// their object names, keys and clicks sent to them, the program's message dialog answered by keys.
// Every message shown and whatever the driver read from the screen go to a file that the test reads
// once the process ended; a step that never comes leaves a picture of the screen and ends the
// process.

#include "CapturaTela.h"
#include "EsperaEventos.h"
#include "FPrincipal.h"
#include "RoteiroTeste.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

// Runs Acao once, as the window of that name shows (within its show, before anything else runs).
// Installed on the application.
class TVigiaExibicao : public QObject {
public:
    TVigiaExibicao(const QString& Nome, std::function<void(QWidget& Janela)> Acao)
        : FNome(Nome), FAcao(std::move(Acao)) {}

    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (FAcao && Evento->type() == QEvent::Show && Objeto->isWidgetType() &&
            Objeto->objectName() == FNome) {
            auto Acao = std::move(FAcao);
            FAcao = {};
            Acao(*static_cast<QWidget*>(Objeto));
        }
        return false;
    }

private:
    QString FNome;
    std::function<void(QWidget&)> FAcao;
};

class TMotorista : public QObject {
public:
    // Prefixo names the pictures: "<Prefixo>-<nn>-<step>.png", numbered on from Fotos (the pictures of
    // the starts before).
    TMotorista(const QString& ArquivoResultado, const QString& Prefixo, int Fotos = 0)
        : FResultado(ArquivoResultado), FPrefixo(Prefixo), FFotos(Fotos) {
        FResultado.open(QIODevice::WriteOnly | QIODevice::Append);
        FVigia.setInterval(5);
        connect(&FVigia, &QTimer::timeout, this, [this] { AnotaMensagem(); });
        FVigia.start();
        Roteiro.AoDemorar([this](const QString& Passo) { Falha(Passo); });
    }

    TRoteiro Roteiro;

    TMotorista& Quando(std::function<bool()> Condicao, std::function<void()> Acao, const char* Descricao) {
        Roteiro.Quando(std::move(Condicao), std::move(Acao), Descricao);
        return *this;
    }

    // A line of the result file; the test reads them as "chave" and "valor".
    void Anota(const QString& Chave, const QString& Valor = {}) {
        QString Linha = Chave + u'\t' + Valor;
        Linha.replace(u'\r', u'|').replace(u'\n', u'|');
        FResultado.write(Linha.toUtf8() + '\n');
        FResultado.flush();
    }

    // The main window with every window over it, as "<Prefixo>-<nn>-<Passo>.png".
    void Foto(const QString& Passo) {
        QCoreApplication::processEvents();
        const QString Nome =
            QStringLiteral("%1-%2-%3").arg(FPrefixo).arg(++FFotos, 2, 10, QChar(u'0')).arg(Passo);
        QList<QWidget*> Sobre;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != Velt2007 && w->isVisible() && w->isWindow())
                Sobre << w;
        // The modal windows over the others, the innermost last.
        std::stable_sort(Sobre.begin(), Sobre.end(), [](QWidget* a, QWidget* b) {
            const auto Nivel = [](QWidget* w) {
                int n = w->isModal() ? 1 : 0;
                for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
                    ++n;
                return n + (w == QApplication::activeModalWidget() ? 100 : 0);
            };
            return Nivel(a) < Nivel(b);
        });
        if (Velt2007 && Velt2007->isVisible())
            CapturaComJanelas(*Velt2007, Sobre, Nome);
        else
            for (QWidget* w : Sobre)
                CapturaTela(*w, Nome + u'-' + w->objectName());
        Anota(QStringLiteral("foto"), Nome);
    }

    // The step that never came: its picture, its name in the result file, and the end.
    void Falha(const QString& Passo) {
        Anota(QStringLiteral("falha"), Passo);
        Foto(QStringLiteral("falha"));
        FResultado.close();
        std::_Exit(3);
    }

    // The modal window of that name, shown and active; null otherwise.
    static QWidget* Modal(const char* Nome) { return TRoteiro::Modal(QLatin1String(Nome)); }
    static std::function<bool()> Aberto(const char* Nome) {
        return [Nome] { return Modal(Nome) != nullptr; };
    }
    // The message dialog whose text holds Trecho.
    static std::function<bool()> Mensagem(const QString& Trecho) {
        return [Trecho] { return TextoMensagem().contains(Trecho); };
    }
    static QString TextoMensagem() {
        QWidget* d = Modal("DialogoMensagem");
        if (!d)
            return {};
        auto* l = d->findChild<QLabel*>(QStringLiteral("LbMensagem"));
        return l ? l->text() : QString();
    }
    // The main window shown, free for a command, nothing over it.
    static bool Livre() {
        return Velt2007 && Velt2007->isVisible() && Velt2007->isEnabled() && !PrincipalOcupado &&
               !QApplication::activeModalWidget();
    }

    // The control of that name in the active modal window, else in any window.
    template <class T = QWidget> static T* Acha(const char* Nome) {
        const QString n = QLatin1String(Nome);
        if (QWidget* m = QApplication::activeModalWidget())
            if (T* w = m->findChild<T*>(n))
                return w;
        for (QWidget* Janela : QApplication::topLevelWidgets()) {
            if (Janela->objectName() == n)
                if (T* w = qobject_cast<T*>(Janela))
                    return w;
            if (T* w = Janela->findChild<T*>(n); w && w->window()->isVisible())
                return w;
        }
        return nullptr;
    }
    template <class T = QWidget> T* Exige(const char* Nome) {
        T* w = Acha<T>(Nome);
        if (!w)
            Falha(QStringLiteral("controle ") + QLatin1String(Nome));
        return w;
    }

    // The window of the control active, as under the user's hand.
    static void Ativa(QWidget* w) {
        QWidget* Janela = w->window();
        if (!Janela->isActiveWindow()) {
            Janela->activateWindow();
            EsperaAte([Janela] { return Janela->isActiveWindow(); });
        }
    }
    // A click where the user clicks: in the middle, or on the box of a radio button or check box.
    static void Clica(QWidget* w) {
        Ativa(w);
        const bool Caixa = qobject_cast<QAbstractButton*>(w) && w->inherits("QRadioButton");
        const QPoint Ponto =
            Caixa || w->inherits("QCheckBox") ? QPoint(6, w->height() / 2) : w->rect().center();
        QTest::mouseClick(w, Qt::LeftButton, {}, Ponto);
        QCoreApplication::processEvents();
    }
    void Clica(const char* Nome) { Clica(Exige(Nome)); }
    // The tab of that page, clicked.
    static void ClicaAba(QTabWidget* Paginas, QWidget* Pagina) {
        QTabBar* Barra = Paginas->tabBar();
        QTest::mouseClick(Barra, Qt::LeftButton, {}, Barra->tabRect(Paginas->indexOf(Pagina)).center());
        QCoreApplication::processEvents();
    }
    // Typed into the control that has the focus, one key at a time.
    static void Digita(const QString& Texto) {
        for (QChar c : Texto) {
            if (c.unicode() < 0x80)
                QTest::keyClicks(QApplication::focusWidget(), QString(c));
            else // a letter of no key of its own: its text alone
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
        QCoreApplication::processEvents();
    }
    // A key to the control that has the focus (or the active window).
    static void Tecla(Qt::Key Tecla, Qt::KeyboardModifiers Modificadores = {}) {
        QWidget* w = QApplication::focusWidget();
        if (!w)
            w = QApplication::activeWindow();
        QTest::keyClick(w, Tecla, Modificadores);
        QCoreApplication::processEvents();
    }
    // The object name of the control that has the focus.
    static QString Foco() {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }
    // A command of the main window by its shortcut.
    static void Atalho(Qt::Key Tecla, Qt::KeyboardModifiers Modificadores = Qt::ControlModifier) {
        Ativa(Velt2007);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Velt2007, Tecla,
                        Modificadores);
    }

    // Answers the message that holds Trecho with the key of its button (Alt and the underlined letter,
    // or Return for the first button), after its picture.
    TMotorista& Responde(const QString& Trecho, Qt::Key Tecla, const char* Descricao,
                         const char* Foto = nullptr) {
        return Quando(
            Mensagem(Trecho),
            [this, Tecla, Foto] {
                if (Foto)
                    this->Foto(QLatin1String(Foto));
                QTest::keyClick(Modal("DialogoMensagem"), Tecla,
                                Tecla == Qt::Key_Return ? Qt::NoModifier : Qt::AltModifier);
            },
            Descricao);
    }

    // From here on every message is answered with its first button, after its picture: for the
    // scripts whose point is what the program says.
    void RespondeMensagens() { FRespondeTodas = true; }

private:
    // Each message once, as it shows.
    void AnotaMensagem() {
        QWidget* d = Modal("DialogoMensagem");
        if (!d || d == FUltimaMensagem)
            return;
        FUltimaMensagem = d;
        Anota(QStringLiteral("mensagem"), TextoMensagem());
        if (FRespondeTodas) {
            Foto(QStringLiteral("mensagem"));
            QTimer::singleShot(0, d, [d] { QTest::keyClick(d, Qt::Key_Return); });
        }
    }

    QFile FResultado;
    QString FPrefixo;
    int FFotos;
    QTimer FVigia;
    QPointer<QWidget> FUltimaMensagem;
    bool FRespondeTodas = false;
};

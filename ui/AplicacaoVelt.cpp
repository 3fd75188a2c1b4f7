#include "AplicacaoVelt.h"

#include "ControleVelt.h"
#include "EnterNoBotao.h"

#include <QKeyEvent>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <cstdio>

TAplicacaoVelt::TAplicacaoVelt(int& argc, char** argv) : QApplication(argc, argv) {
    // Qt's own windows and menus (the print and file dialogs, a field's context menu) speak the
    // program's language; the translation is Qt's, installed with it (qt6-translations-l10n).
    auto* Traducao = new QTranslator(this);
    const QString Pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (Traducao->load(QStringLiteral("qtbase_pt_BR"), Pasta))
        installTranslator(Traducao);
    else
        std::fprintf(stderr, "Velt 2007: a tradução do Qt (qtbase_pt_BR) não foi encontrada em %s.\n",
                     qPrintable(Pasta));
}

bool TAplicacaoVelt::notify(QObject* Receptor, QEvent* Evento) {
    bool Resultado = false;
    // Qt must never see an exception: it cannot unwind through the event loop.
    if (Evento->type() != QEvent::KeyPress) {
        ExecutaProtegido([&] { Resultado = QApplication::notify(Receptor, Evento); });
        return Resultado;
    }
    const QPointer<QObject> Alvo(Receptor);
    ExecutaProtegido([&] {
        Resultado = QApplication::notify(Receptor, Evento);
        // A key that nobody took may still be a focused button's.
        if (Alvo)
            EnterNoBotao(Alvo, *static_cast<QKeyEvent*>(Evento));
    });
    return Resultado;
}

#pragma once

// What the pages of the import wizard share, each page built in the file of its name: the window's
// measures and the small makers of their controls.

#include "Assistente.h"
#include "BarraProgresso.h"

#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QRect>
#include <QString>

namespace PaginasImportacao {

inline constexpr int LarguraJanela = 760;
inline constexpr int AlturaJanela = 440;
inline constexpr int AlturaPaginas = AlturaJanela - TFormAssist::AlturaBotoes;
inline constexpr int Margem = 12;
inline constexpr int Direita = LarguraJanela - Margem;
// Where the texts of a page with a picture begin.
inline constexpr int XConteudo = 172;

// The wizard's section of Velt2007.ini.
inline const QString SecaoImportacao = QStringLiteral("Importacao");

inline QLabel* Rotulo(QWidget* Pai, const QString& Texto, const QRect& Area, bool Quebra = true) {
    auto* l = new QLabel(Texto, Pai);
    l->setGeometry(Area);
    l->setWordWrap(Quebra);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// The line over a page's list, and the list's area under it.
inline QLabel* TituloLista(QWidget* Pai, const QString& Texto) {
    return Rotulo(Pai, Texto, {Margem, 10, Direita - Margem, 22});
}
inline constexpr QRect AreaLista{Margem, 38, Direita - Margem, AlturaPaginas - 46};

inline QRadioButton* Opcao(QWidget* Pai, const char* Nome, const QString& Texto, const QRect& Area) {
    auto* b = new QRadioButton(Texto, Pai);
    b->setObjectName(QString::fromLatin1(Nome));
    b->setGeometry(Area);
    return b;
}

inline TBarraProgresso* Indicador(QWidget* Pai, const char* Nome, const QRect& Area) {
    auto* g = new TBarraProgresso(Pai);
    g->setObjectName(QString::fromLatin1(Nome));
    g->setGeometry(Area);
    g->setTextVisible(true);
    return g;
}

inline QFrame* Painel(QWidget* Pai, const char* Nome, const QRect& Area) {
    auto* f = new QFrame(Pai);
    f->setObjectName(QString::fromLatin1(Nome));
    f->setGeometry(Area);
    return f;
}

} // namespace PaginasImportacao

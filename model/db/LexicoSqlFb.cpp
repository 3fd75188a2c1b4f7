#include "LexicoSqlFb.h"

namespace LexicoSqlFb {

bool EhLetraDeNome(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

namespace {

// The closing character of a Q'...' text: the pair of a bracket, any other character itself.
QChar FechoDelimitado(QChar Abre) {
    switch (Abre.unicode()) {
    case u'(':
        return u')';
    case u'[':
        return u']';
    case u'{':
        return u'}';
    case u'<':
        return u'>';
    default:
        return Abre;
    }
}

} // namespace

bool EhComentario(QStringView Sql, qsizetype Inicio) {
    if (Inicio + 1 >= Sql.size())
        return false;
    const QChar a = Sql[Inicio], b = Sql[Inicio + 1];
    return (a == u'-' && b == u'-') || (a == u'/' && b == u'*');
}

qsizetype FimDoTrecho(QStringView Sql, qsizetype Inicio) {
    const qsizetype n = Sql.size();
    if (Inicio >= n)
        return Inicio;
    const QChar c = Sql[Inicio];
    // Q'<x>...<x>': the text ends only at its delimiter followed by a quote, so it may hold quotes
    // and terminators of its own.
    if ((c == u'q' || c == u'Q') && Inicio + 2 < n && Sql[Inicio + 1] == u'\'' &&
        (Inicio == 0 || !EhLetraDeNome(Sql[Inicio - 1])) && !Sql[Inicio + 2].isSpace()) {
        const QChar Fecho = FechoDelimitado(Sql[Inicio + 2]);
        for (qsizetype i = Inicio + 3; i + 1 < n; ++i) {
            if (Sql[i] == Fecho && Sql[i + 1] == u'\'')
                return i + 2;
        }
        return n;
    }
    if (c == u'\'' || c == u'"') {
        // A doubled quote stands for itself inside the text.
        qsizetype i = Inicio + 1;
        while (i < n) {
            if (Sql[i] == c) {
                if (i + 1 < n && Sql[i + 1] == c) {
                    i += 2;
                    continue;
                }
                return i + 1;
            }
            ++i;
        }
        return n;
    }
    if (!EhComentario(Sql, Inicio))
        return Inicio;
    if (c == u'-') {
        const qsizetype f = Sql.indexOf(u'\n', Inicio);
        return f < 0 ? n : f + 1;
    }
    const qsizetype f = Sql.indexOf(u"*/", Inicio + 2);
    return f < 0 ? n : f + 2;
}

} // namespace LexicoSqlFb

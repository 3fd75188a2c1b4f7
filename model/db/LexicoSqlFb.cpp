#include "LexicoSqlFb.h"

namespace LexicoSqlFb {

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

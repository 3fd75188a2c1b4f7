/*
 * Turns typed text into a path by trimming it, unifying the separators and replacing a known drive
 * letter with that drive's root.
 */
#include "CaminhosCopia.h"

#include "NomesArquivos.h"
#include "Unidades.h"

#include <QRegularExpression>

#include <optional>

const QString SecaoCopiaSeguranca = QStringLiteral("Copia de Seguranca");

QString CaminhoDigitado(const QString& Texto) {
    QString Caminho = Texto.trimmed();
    Caminho.replace(u'\\', u'/');
    static const QRegularExpression Letra(QStringLiteral("^([A-Za-z]):"));
    const QRegularExpressionMatch m = Letra.match(Caminho);
    if (m.hasMatch())
        if (const std::optional<TUnidade> u = Unidades().Unidade(m.captured(1).at(0).toUpper())) {
            // For "x:\Copias" this is "/Copias", whose slash is dropped before joining. An unknown
            // drive leaves the text as "x:/Copias".
            const QString Resto = Caminho.mid(2);
            // "X:" alone is the drive's root folder.
            Caminho = JuntaCaminho(u->Raiz, Resto.startsWith(u'/') ? Resto.mid(1) : Resto);
            if (!Caminho.endsWith(u'/') && (Resto.isEmpty() || Resto == u"/"))
                Caminho += u'/';
        }
    return Caminho;
}

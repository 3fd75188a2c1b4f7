/*
 * Turns a folder and a name into the path that exists on disk, whatever the case of its letters.
 * Localiza tries the exact spelling first and scans the folder through EntradasComNome only when
 * that fails. Deletion by name takes the whole scan instead, so that other spellings go too. Files
 * pass through a regular-file test on top of the directory filter. No path found is remembered, so
 * a result holds only until the folder changes.
 */
#include "NomesArquivos.h"

#include "ArquivoComum.h"
#include "NomesComuns.h"
#include "Velt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Whether the entry is of the kind asked for: a folder, or a regular file (links followed).
bool DoTipo(const QString& Caminho, QDir::Filters Tipo) {
    const bool Arquivos = Tipo.testFlag(QDir::Files), Pastas = Tipo.testFlag(QDir::Dirs);
    return (Arquivos && EhArquivoComum(Caminho)) || (Pastas && QFileInfo(Caminho).isDir());
}

// Full paths of the entries equal to Nome but for case. Localiza uses the first, ApagaArquivo all
// of them.
QStringList EntradasComNome(const QString& Pasta, const QString& Nome, QDir::Filters Tipo) {
    QStringList Achadas;
    if (Nome.isEmpty() || Nome.contains(u'/'))
        return Achadas;
    // QDir takes an empty path as the current folder, while JuntaCaminho makes it the root; both
    // must mean the same place.
    const QDir Dir(Pasta.isEmpty() ? QStringLiteral("/") : Pasta);
    // The order by name is case-sensitive, so capitals come first: of DECLAR.TXT and Declar.txt,
    // Localiza gets DECLAR.TXT when neither is the exact spelling.
    const QStringList Nomes = Dir.entryList(Tipo | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& n : Nomes) {
        const QString Caminho = JuntaCaminho(Pasta, n);
        // Nome is compared as plain text and not given to QDir as a filter, where "*" or "?" would
        // act as wildcards.
        if (n.compare(Nome, Qt::CaseInsensitive) == 0 && DoTipo(Caminho, Tipo))
            Achadas.append(Caminho);
    }
    return Achadas;
}

QString Localiza(const QString& Pasta, const QString& Nome, QDir::Filters Tipo) {
    const QString Exato = JuntaCaminho(Pasta, Nome);
    if (DoTipo(Exato, Tipo))
        return Exato;
    const QStringList Achadas = EntradasComNome(Pasta, Nome, Tipo);
    return Achadas.isEmpty() ? QString() : Achadas.first();
}

bool Apaga(const QStringList& Caminhos) {
    bool Tudo = true;
    // The removal stands before Tudo so that it still runs after an earlier failure. An empty list
    // gives true.
    for (const QString& c : Caminhos)
        Tudo = QFile::remove(c) && Tudo;
    return Tudo;
}

} // namespace

QString NomeBancoDeclaracao(const QString& Identificador, const QString& Ano) {
    return PrefixoBancoDeclaracao.toString() + Identificador + Ano + ExtensaoBanco.toString();
}

QString NomeBancoDeclaracao(const TVelt& Velt) {
    return NomeBancoDeclaracao(Velt.GetDeclarante()->GetNi(), Velt.GetAnoRetencao());
}

// Only the count of digits is tested, 15 or 18 in a row, not whether the check digits are right.
// VELT2007PD.FDB fails at the "P".
bool EhNomeDeDeclaracao(const QString& Nome) {
    // A CPF or a CNPJ with its check digits, then the four digits of the year.
    static const QRegularExpression Forma(
        QStringLiteral("^%1(\\d{11}|\\d{14})\\d{4}%2$")
            .arg(QRegularExpression::escape(PrefixoBancoDeclaracao.toString()),
                 QRegularExpression::escape(ExtensaoBanco.toString())),
        QRegularExpression::CaseInsensitiveOption);
    return Forma.match(Nome).hasMatch();
}

QString ArquivoReciboEntrega(const QString& ArquivoEntrega) {
    // The transmission program's stand-in writes the receipt by the same rule.
    return QFile::decodeName(
        QByteArray::fromStdString(ArquivoReciboComum(QFile::encodeName(ArquivoEntrega).toStdString())));
}

QString JuntaCaminho(const QString& Pasta, const QString& Nome) {
    if (Pasta.endsWith(u'/'))
        return Pasta + Nome;
    return Pasta + u'/' + Nome;
}

QString LocalizaArquivo(const QString& Pasta, const QString& Nome) {
    return Localiza(Pasta, Nome, QDir::Files);
}
QString LocalizaPasta(const QString& Pasta, const QString& Nome) {
    return Localiza(Pasta, Nome, QDir::Dirs);
}

QString LocalizaCaminho(const QString& Caminho) {
    if (QFileInfo::exists(Caminho))
        return Caminho;
    // Only the last component is searched; the folders before it must be spelled as on disk.
    // "/Declar.txt" gives an empty Pasta, hence the root, and a bare name is looked for in the
    // current folder.
    const qsizetype Barra = Caminho.lastIndexOf(u'/');
    const QString Pasta = Barra < 0 ? QStringLiteral(".") : Caminho.left(Barra);
    const QString Achado = Localiza(Pasta, Caminho.mid(Barra + 1), QDir::Files | QDir::Dirs);
    if (Achado.isEmpty())
        return Caminho;
    // For a bare name Localiza answers "./Name"; the prefix is dropped so that the result stays
    // bare like the argument.
    return Barra < 0 ? QFileInfo(Achado).fileName() : Achado;
}

QString CaminhoArquivo(const QString& Pasta, const QString& Nome) {
    const QString Achado = LocalizaArquivo(Pasta, Nome);
    return Achado.isEmpty() ? JuntaCaminho(Pasta, Nome) : Achado;
}

QString CaminhoPasta(const QString& Pasta, const QString& Nome) {
    const QString Achado = LocalizaPasta(Pasta, Nome);
    return Achado.isEmpty() ? JuntaCaminho(Pasta, Nome) : Achado;
}

bool ArquivoExiste(const QString& Pasta, const QString& Nome) {
    return !LocalizaArquivo(Pasta, Nome).isEmpty();
}

bool ArquivoExiste(const QString& Caminho) {
    // LocalizaCaminho may return a folder, or the path unchanged when nothing matched, so the kind
    // is tested on its result.
    return EhArquivoComum(LocalizaCaminho(Caminho));
}

bool EhArquivoComum(const QString& Caminho) {
    // The encoded bytes select the overload for C strings, so this does not call itself.
    return !Caminho.isEmpty() && EhArquivoComum(QFile::encodeName(Caminho).constData());
}

bool AbreArquivoComum(QFile& Arquivo, const QString& Caminho) {
    // Closed before anything can fail, so a false result never leaves the previous file open.
    if (Arquivo.isOpen())
        Arquivo.close();
    if (Caminho.isEmpty())
        return false;
    const int fd = AbreDescritorComum(QFile::encodeName(Caminho).constData());
    if (fd < 0)
        return false;
    Arquivo.setFileName(Caminho);
    // Once opened, Arquivo owns the descriptor and closes it; when the open fails, it has to be
    // closed here.
    if (!Arquivo.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        close(fd);
        return false;
    }
    return true;
}

QStringList ListaArquivos(const QString& Pasta, const QString& Mascara) {
    QStringList Achados;
    if (Mascara.isEmpty() || Mascara.contains(u'/'))
        return Achados;
    // As a wildcard "*.*" demands a point and would miss a name such as LEIAME.
    const QString Padrao = Mascara == u"*.*" ? QStringLiteral("*") : Mascara;
    const QRegularExpression Expressao(QRegularExpression::wildcardToRegularExpression(Padrao),
                                       QRegularExpression::CaseInsensitiveOption);
    const QDir Dir(Pasta.isEmpty() ? QStringLiteral("/") : Pasta);
    for (const QString& n : Dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString Caminho = JuntaCaminho(Pasta, n);
        if (Expressao.match(n).hasMatch() && EhArquivoComum(Caminho))
            Achados.append(Caminho);
    }
    return Achados;
}

bool ApagaArquivo(const QString& Pasta, const QString& Nome) {
    return Apaga(EntradasComNome(Pasta, Nome, QDir::Files));
}

bool ApagaArquivo(const QString& Caminho) {
    const qsizetype Barra = Caminho.lastIndexOf(u'/');
    return ApagaArquivo(Barra < 0 ? QStringLiteral(".") : Caminho.left(Barra), Caminho.mid(Barra + 1));
}

bool ApagaArquivos(const QString& Pasta, const QString& Mascara) {
    // An empty mask, or one with a separator, lists nothing: no file is deleted and the answer is
    // true.
    return Apaga(ListaArquivos(Pasta, Mascara));
}

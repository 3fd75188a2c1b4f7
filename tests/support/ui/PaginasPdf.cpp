/*
 * Runs the poppler command-line tools as child processes and turns what they print into text, word
 * boxes and page counts, or has them write page pictures. Each call goes through Executa, which
 * returns empty bytes when the tool fails. A failed query therefore reads as empty text, no words
 * or zero pages. ImagensEm ignores the printed output and goes by the files it finds in the
 * folder.
 */
#include "PaginasPdf.h"

#include "Esperas.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

QByteArray Executa(const QString& Programa, const QStringList& Argumentos) {
    QProcess Processo;
    Processo.start(Programa, Argumentos);
    // Output of a run that failed is dropped whole, so callers don't parse half a result.
    if (!EsperaFim(Processo) || Processo.exitStatus() != QProcess::NormalExit || Processo.exitCode() != 0)
        return {};
    return Processo.readAllStandardOutput();
}

} // namespace

namespace PaginasPdf {

// The closing "-" sends the text to standard output, where Executa reads it, instead of to a file.
QString Texto(const QString& Arquivo) {
    return QString::fromUtf8(
        Executa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                              QStringLiteral("UTF-8"), Arquivo, QStringLiteral("-")}));
}

QString TextoPagina(const QString& Arquivo, int Pagina) {
    return QString::fromUtf8(
        Executa(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                 QStringLiteral("-f"), QString::number(Pagina), QStringLiteral("-l"), QString::number(Pagina),
                 Arquivo, QStringLiteral("-")}));
}

QList<TPalavra> Palavras(const QString& Arquivo, int Pagina) {
    const QString Html =
        QString::fromUtf8(Executa(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                   QStringLiteral("-f"), QString::number(Pagina), QStringLiteral("-l"),
                                   QString::number(Pagina), Arquivo, QStringLiteral("-")}));
    // Captures 1 to 4 are xMin, yMin, xMax and yMax: 72, 90, 100.5 and 102 give a width of 28.5
    // and a height of 12.
    static const QRegularExpression Palavra(QStringLiteral(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re"));
    QList<TPalavra> Lista;
    for (auto m = Palavra.globalMatch(Html); m.hasNext();) {
        const auto p = m.next();
        Lista.push_back({p.captured(5), p.captured(3).toDouble() - p.captured(1).toDouble(),
                         p.captured(4).toDouble() - p.captured(2).toDouble()});
    }
    return Lista;
}

int Quantidade(const QString& Arquivo) {
    const QString Info = QString::fromUtf8(Executa(QStringLiteral("pdfinfo"), {Arquivo}));
    for (const QString& Linha : Info.split(u'\n')) {
        // "Pages:" has six characters, so "Pages:   12" leaves "   12", trimmed to 12.
        if (Linha.startsWith(QStringLiteral("Pages:")))
            return Linha.mid(6).trimmed().toInt();
    }
    return 0;
}

QStringList ImagensEm(const QString& Pasta, const QString& Arquivo, const QString& Nome, int Primeira,
                      int Ultima, int Resolucao) {
    QDir().mkpath(Pasta);
    const QString Raiz = Pasta + u'/' + Nome;
    // Only this name's pages: another test's pictures may share the name's beginning
    // ("recibo" and "recibo-tipo-8") and run at the same time.
    const QRegularExpression Paginas(u'^' + QRegularExpression::escape(Nome) +
                                     QStringLiteral("-\\d+\\.png$"));
    // The wildcard "recibo-*.png" also lets "recibo-tipo-8-1.png" in; the expression then drops
    // it, as only digits may follow "recibo-".
    const auto DoNome = [&] {
        QStringList Arquivos;
        for (const QString& f :
             QDir(Pasta).entryList({Nome + QStringLiteral("-*.png")}, QDir::Files, QDir::Name))
            if (Paginas.match(f).hasMatch())
                Arquivos << Pasta + u'/' + f;
        return Arquivos;
    };
    // Pictures left by an earlier run go first, or they would be listed as pages of this one.
    for (const QString& f : DoNome())
        QFile::remove(f);
    Executa(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(Resolucao), QStringLiteral("-f"),
             QString::number(Primeira), QStringLiteral("-l"), QString::number(Ultima), Arquivo, Raiz});
    // pdftoppm pads the page number to the width of the last page's number.
    return DoNome();
}

} // namespace PaginasPdf

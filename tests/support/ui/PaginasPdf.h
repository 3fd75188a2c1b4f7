#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a person sees of a PDF file, through the poppler tools.
namespace PaginasPdf {

// The text of the file laid out as on the pages (pdftotext -layout), pages separated by form feeds.
QString Texto(const QString& Arquivo);
// The text of one page (1-based).
QString TextoPagina(const QString& Arquivo, int Pagina);
// A word of a page and the box it takes (points).
struct TPalavra {
    QString Texto;
    double Largura;
    double Altura;
};
// The words of one page (1-based), in reading order.
QList<TPalavra> Palavras(const QString& Arquivo, int Pagina);
// The pages of the file; 0 when it cannot be read.
int Quantidade(const QString& Arquivo);
// Pages Primeira to Ultima as PNG files "<Nome>-<n>.png" in the folder, for a person to look at; the
// files written, in page order.
QStringList ImagensEm(const QString& Pasta, const QString& Arquivo, const QString& Nome, int Primeira,
                      int Ultima, int Resolucao);
#ifdef VELT_PASTA_IMAGENS
// The same in the picture folder of the build (the folder is known where the tests are compiled).
inline QStringList Imagens(const QString& Arquivo, const QString& Nome, int Primeira, int Ultima,
                           int Resolucao = 72) {
    return ImagensEm(QStringLiteral(VELT_PASTA_IMAGENS), Arquivo, Nome, Primeira, Ultima, Resolucao);
}
#endif

} // namespace PaginasPdf

#pragma once

// The built-in PDF printer alone, for tests and benchmarks that print reports to files.

#include "ArquivoIni.h"
#include "UtilImpressora.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <tuple>
#include <vector>

// Only the built-in PDF printer, writing into a folder of the temporary program folder; the
// system's list comes back at the end. The message naming the files a print wrote is off meanwhile:
// these tests read the pages, and the message has a test of its own (AvisoImpressaoPdfTest).
class TSoImpressoraPdf {
public:
    explicit TSoImpressoraPdf(const QString& Pasta) : FPasta(Pasta) {
        DefineAvisoImpressaoPdf(false);
        QDir().mkpath(Pasta);
        TArquivoIni::GravaValor(QStringLiteral("Impressao"), QStringLiteral("PastaPdf"), Pasta);
        DefineFonteImpressoras([] {
            TImpressora Pdf;
            Pdf.Nome = NomeImpressoraPdf.toString();
            Pdf.Padrao = true;
            Pdf.Pdf = true;
            Pdf.Papel = QPageSize(QPageSize::A4);
            return TListaImpressoras{Pdf};
        });
        DefineImpressoraAtual({});
    }
    ~TSoImpressoraPdf() {
        DefineFonteImpressoras({});
        DefineAvisoImpressaoPdf(true);
    }
    TSoImpressoraPdf(const TSoImpressoraPdf&) = delete;
    TSoImpressoraPdf& operator=(const TSoImpressoraPdf&) = delete;

    // The PDF files written, oldest first. Files closed within one tick of the clock share their
    // time: those go by the time their names carry, then by the number a name already taken gets
    // (a name sorted as text puts "X (2).pdf" before "X.pdf").
    QStringList Arquivos() const {
        struct TArquivo {
            QDateTime Momento;
            QString Carimbo;
            int Numero;
            QString Caminho;
        };
        std::vector<TArquivo> Lista;
        static const QRegularExpression Nome(
            QStringLiteral("(\\d{4}-\\d\\d-\\d\\d \\d\\d\\.\\d\\d\\.\\d\\d)(?: \\((\\d+)\\))?\\.pdf$"));
        for (const QFileInfo& f :
             QDir(FPasta).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files | QDir::Hidden)) {
            const QRegularExpressionMatch m = Nome.match(f.fileName());
            Lista.push_back({f.lastModified(), m.captured(1),
                             m.captured(2).isEmpty() ? 1 : m.captured(2).toInt(), f.filePath()});
        }
        std::sort(Lista.begin(), Lista.end(), [](const TArquivo& a, const TArquivo& b) {
            return std::tie(a.Momento, a.Carimbo, a.Numero, a.Caminho) <
                   std::tie(b.Momento, b.Carimbo, b.Numero, b.Caminho);
        });
        QStringList Caminhos;
        for (const TArquivo& a : Lista)
            Caminhos << a.Caminho;
        return Caminhos;
    }

private:
    QString FPasta;
};

#pragma once

// The built-in PDF printer alone, for tests and benchmarks that print reports to files.

#include "ArquivoIni.h"
#include "UtilImpressora.h"

#include <QDir>
#include <QString>
#include <QStringList>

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

    // The PDF files written, oldest first.
    QStringList Arquivos() const {
        QStringList Lista;
        for (const QString& f : QDir(FPasta).entryList({QStringLiteral("*.pdf")}, QDir::Files | QDir::Hidden,
                                                       QDir::Time | QDir::Reversed))
            Lista << QDir(FPasta).filePath(f);
        return Lista;
    }

private:
    QString FPasta;
};

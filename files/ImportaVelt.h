#pragma once

#include "LeituraBeneficiarios.h"
#include "ResultadosArquivos.h"

#include <QString>

#include <functional>

class IProgresso;
class TColecaoVelt;
class TVelt;

// What the import wizard hands to TArquivoVelt::Importa.
struct TParametrosImportacao {
    const bool* Cancelar = nullptr; // tested before every line
    bool ArquivoEntrega = false;    // the text was unpacked from a delivery file into the data folder
    QString AnoArquivo;             // the calendar year the file itself declared
    DecideAcaoVeltItem Decide;
    TVelt* Alvo = nullptr; // the declaration chosen: existing (with its key) or to be created
    QString Arquivo;
    std::function<void(const QString& Texto)> Rotulo;
    IProgresso* Gauge = nullptr; // by lines, then by percent while the indexes are brought up to date
    int Deslocamento = 0;        // 2 for files of the older layout with a two-digit year
    TColecaoVelt* Catalogo = nullptr;
    // Bytes free where the data folder lies; the volume's by default.
    std::function<qint64()> EspacoLivre;
};

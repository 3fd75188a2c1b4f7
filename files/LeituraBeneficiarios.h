#pragma once

#include "LeitorLinhas.h"
#include "VeltItem.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>

class TLogErros;
class TVelt;
class TVeltAnexo;
class TVeltItem;

// What an import of a declaration file did, for the wizard's last page.
struct TContadoresImportacao {
    int DeclaracoesImportadas = 0;
    int BeneficiariosIncluidos = 0;
    int BeneficiariosSubstituidos = 0;
    int BeneficiariosSomados = 0;
    int RegistrosDescartados = 0;
    int LinhasRejeitadas = 0;
    int AnexosFundoIncluidos = 0;
    int AnexosJudiciaisIncluidos = 0;
    int Avisos = 0;
};

// What to do with an imported item whose beneficiary and code are stored already: the callback sets
// the imported item's Acao (Substitui, Soma; anything else keeps the stored item) and may set the
// choice for all remaining records to the same value. The consolidated item is the sum of both.
using DecideAcaoVeltItem = std::function<void(TVeltItem& Armazenado, TVeltItem& Importado,
                                              TVeltItem& Consolidado, TAcaoImportacao& EscolhaTodos)>;

// A message of the error files ends in one period, whatever its text brought.
QString ComPonto(QString Texto);

// What an imported item does when it is stored already and nobody has chosen yet.
inline constexpr TAcaoImportacao AcaoPerguntar = TAcaoImportacao::Pergunta;

// The lines of a declaration file, numbered from 1. Each line is read as if padded with blanks to
// the record's columns; a reader that ran into the next record puts that line back.
class TLinhasImportacao {
public:
    bool Abre(const QString& Nome) { return Leitor.Abre(Nome); }
    void Fecha() { Leitor.Fecha(); }
    qint64 TamanhoArquivo() const { return Leitor.TamanhoArquivo(); }

    // The next line; false at the end of the file or on a read error.
    bool Avanca();
    void Devolve() { Devolvida = true; }

    // As read, without its trailing blanks.
    const QString& Linha() const { return FLinha; }
    QStringView Trecho(int Coluna, int Tamanho) const;
    QChar Caractere(int Coluna) const { return Trecho(Coluna, 1).at(0); }
    int Numero() const { return FNumero; }
    bool Longa() const { return FLonga; }
    bool Vazia() const { return FLinha.trimmed().isEmpty(); }
    bool Erro() const { return Leitor.Erro(); }

private:
    TLeitorLinhas Leitor;
    QString FLinha;
    QString Preenchida;
    int FNumero = 0;
    bool FLonga = false;
    bool Devolvida = false;
};

// Everything the beneficiary readers share across the records of one import.
struct TLeituraBeneficiarios {
    TLeituraBeneficiarios(TVelt& Velt, TLinhasImportacao& Linhas, TLogErros& Log,
                          TContadoresImportacao& Contadores)
        : Velt(Velt), Linhas(Linhas), Log(Log), Contadores(Contadores) {}

    TVelt& Velt;                 // the declaration being filled, already set up in the catalog
    TVeltAnexo* Fundo = nullptr; // the annex of the last fund record
    TLinhasImportacao& Linhas;
    TLogErros& Log;
    TContadoresImportacao& Contadores;
    DecideAcaoVeltItem Decide;
    QString ChaveAnterior;
    TAcaoImportacao EscolhaTodos = AcaoPerguntar;
    // The database refused a save or the error files could not be written: the import ends here.
    bool Falhou = false;
};

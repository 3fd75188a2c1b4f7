#pragma once

#include "LeiautesRegistros.h"
#include "LeitorLinhas.h"
#include "VeltItem.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

class TAnexoFC;
class TErros;
class TColecaoVeltItem;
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
    // The calendar year whose layout the file was read in, for the report of its error pair.
    QString AnoArquivo;
};

// What to do with an imported item whose beneficiary and code are stored already: the callback sets
// the imported item's Acao (Substitui, Soma; anything else keeps the stored item) and may set the
// choice for all remaining records to the same value. The consolidated item is the sum of both.
using DecideAcaoVeltItem = std::function<void(TVeltItem& Armazenado, TVeltItem& Importado,
                                              TVeltItem& Consolidado, TAcaoImportacao& EscolhaTodos)>;

// Every amount of Consolidado, month by month, becomes the sum of Atual's and Importado's: what an
// item stored already would hold if the imported one were added to it.
void ConsolidaValores(const TVeltItem& Atual, const TVeltItem& Importado, TVeltItem& Consolidado);

// A message of the error files ends in one period, whatever its text brought.
QString ComPonto(QString Texto);
// The joined texts of the errors (not the warnings) of the list; empty when it holds none.
QString TextoDosErros(const TErros& Lista);

// What an imported item does when it is stored already and nobody has chosen yet.
inline constexpr TAcaoImportacao AcaoPerguntar = TAcaoImportacao::Pergunta;

// The lines of a declaration file, numbered from 1. Each line is read as if padded with blanks to
// the record's columns; a reader that ran into the next record puts that line back.
class TLinhasImportacao {
public:
    bool Abre(const QString& Nome) {
        FNome = Nome;
        return Leitor.Abre(Nome);
    }
    const QString& Nome() const { return FNome; }
    void Fecha() { Leitor.Fecha(); }
    qint64 TamanhoArquivo() const { return Leitor.TamanhoArquivo(); }

    // The next line; false at the end of the file or on a read error.
    bool Avanca();
    void Devolve() { Devolvida = true; }

    // As read, without its trailing blanks.
    const QString& Linha() const { return FLinha; }
    QStringView Trecho(int Coluna, int Tamanho) const;
    QChar Caractere(int Coluna) const { return Trecho(Coluna, 1).at(0); }
    QStringView Trecho(const TCampoRegistro& Campo) const { return Trecho(Campo.Inicio, Campo.Tamanho); }
    QChar Caractere(const TCampoRegistro& Campo) const { return Caractere(Campo.Inicio); }
    int Numero() const { return FNumero; }
    bool Longa() const { return FLonga; }
    bool Vazia() const { return FLinha.trimmed().isEmpty(); }
    bool Erro() const { return Leitor.Erro(); }

private:
    TLeitorLinhas Leitor;
    QString FNome;
    QString FLinha;
    QString Preenchida;
    int FNumero = 0;
    bool FLonga = false;
    bool Devolvida = false;
};

// The records the import's batches saved and no commit is known to cover yet. The first failed save of
// a batch rolls back what the declaration's transaction had not committed; those records were then
// never stored, and are counted and logged as refused.
class TLoteImportacao {
public:
    // A record saved (Resultado: Incluido, Substituido or Somado) from those lines; the collection's
    // count of saves in its batch tells later whether a rollback took it.
    void Registra(TColecaoVeltItem& Colecao, int Resultado, const std::vector<int>& NumerosLinhas);
    // A commit of the declaration's transaction covered everything saved so far.
    void MarcaConfirmado();

    struct TDesfeito {
        int Resultado;
        std::vector<int> NumerosLinhas;
    };
    // After the batch of Colecao stopped: takes out the records the rollback took away.
    std::vector<TDesfeito> Desfeitos(const TColecaoVeltItem& Colecao);

private:
    struct TGravado {
        const TColecaoVeltItem* Colecao;
        int Ordem; // the collection's count of saves in its batch right after this one
        int Resultado;
        std::size_t Inicio, Quantidade; // in NumerosLinhas
    };
    std::vector<TGravado> Gravados;
    std::vector<int> NumerosLinhas;
};

// Everything the beneficiary readers share across the records of one import.
struct TLeituraBeneficiarios {
    TLeituraBeneficiarios(TVelt& Velt, TLinhasImportacao& Linhas, TLogErros& Log,
                          TContadoresImportacao& Contadores)
        : Velt(Velt), Linhas(Linhas), Log(Log), Contadores(Contadores) {}

    TVelt& Velt;                  // the declaration being filled, already set up in the catalog
    TVeltAnexo* Fundo = nullptr;  // the annex of the last fund record
    TAnexoFC* Judicial = nullptr; // the annex of the last court record
    // The calendar year the file itself declared: from "2005" on, an older court line names its court.
    QString AnoArquivo;
    TLinhasImportacao& Linhas;
    TLogErros& Log;
    TContadoresImportacao& Contadores;
    DecideAcaoVeltItem Decide;
    QString ChaveAnterior;
    TAcaoImportacao EscolhaTodos = AcaoPerguntar;
    TLoteImportacao Lote;
    // The database refused a save or the error files could not be written: the import ends here.
    bool Falhou = false;
};

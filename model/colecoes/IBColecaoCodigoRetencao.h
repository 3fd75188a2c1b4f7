#pragma once

#include "CodigoRetencao.h"
#include "FonteCodigos.h"
#include "IBColecao.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class TConsultaFb;
class TVelt;
class TVeltAnexo;

// The withholding codes of the catalog's CODRET, as a declaration or an annex looks them up for
// its items. The code table of a year is read once, in one query, and then searched here; the last
// code found is kept apart, so that items of one code cost no search at all.
class TColecaoCodigoRetencao : public TColecao, public IFonteCodigos {
public:
    explicit TColecaoCodigoRetencao(TVeltAnexo& Dono);
    ~TColecaoCodigoRetencao() override;

    // The record arrives with its code, year and ANEXO; true when a row was found, whose columns
    // then fill the record: the row of that year and annex kind, else of that year for another
    // kind, else of another year.
    bool BuscaCodigo(TCodigoRetencao& Registro) override;
    // Reads the current row of DataSet into Registro (TipoJustica included) and keeps it as the
    // last code found.
    void LeCodigo(TCodigoRetencao& Registro, TConsultaFb* DataSet);

    void ReabreConsulta(TConsultaFb* DataSet, int Sentido) override;
    void LeRegistro(TObjetoColecao Objeto, TConsultaFb* DataSet) override;

    // Which search found the last code: 1 the year's list for the annex kind, 2 the year for
    // another kind, 3 another year; 0 none.
    int GetOrigem() const { return Origem; }
    TVeltAnexo* GetDono() const { return Dono; }

    // The code lists of the pages, opened on the caller's query over the catalog. A failure of the
    // engine raises EBancoFb to the page.
    // The codes of the declaration's year for the kind of annex ("2" for a court annex, TipoAnexo
    // 1, else Anexo) offered to the declaration's nature.
    static void AbreCodigosPorNatureza(const TVelt& Velt, TConsultaFb& Consulta, quint8 TipoAnexo,
                                       const QString& Anexo);
    // The same between two codes, both included.
    static void AbreCodigosPorNaturezaEFaixa(const TVelt& Velt, TConsultaFb& Consulta,
                                             const QString& MenorCod, const QString& MaiorCod,
                                             quint8 TipoAnexo, const QString& Anexo);
    // Every code of the declaration's year once, optionally only those offered to persons.
    static void AbreCodigosDoAno(const TVelt& Velt, TConsultaFb& Consulta, bool SoNatureza9);

protected:
    void EncerraColecao() override;

private:
    // The row for the record and the search that found it (Origem).
    const TCodigoRetencao* LocalizaCodigo(const TCodigoRetencao& Registro);
    // Every row of the query for the value of its one parameter; nothing when it failed.
    std::optional<std::vector<TCodigoRetencao>> LeLinhas(TConsultaFb& Consulta, const QString& Parametro,
                                                         const QString& Valor);
    const std::vector<TCodigoRetencao>* TabelaDoAno(const QString& Ano);
    const TCodigoRetencao* BuscaEmOutroAno(const QString& Codigo);
    void EncerraLeitura();

    TVeltAnexo* Dono = nullptr;
    std::unique_ptr<TConsultaFb> ConsultaCodigo;
    std::optional<TCodigoRetencao> Cache;
    int Origem = 0;
    bool Preparada = false;
    // The code tables read, by year, in the order of code and annex kind.
    std::map<QString, std::vector<TCodigoRetencao>> TabelasAno;
    // The codes looked for in every year, found or not.
    std::map<QString, std::optional<TCodigoRetencao>> CodigosOutroAno;
};

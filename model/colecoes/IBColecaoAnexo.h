#pragma once

#include "IBColecao.h"

#include <QString>

#include <memory>

class TAnexoFC;
class TVelt;
class TVeltAnexo;

// The annex sources of a declaration's database (FONTES above key 1): funds and clubs (IN_TIPO 0)
// and court processes (IN_TIPO 1) with their lawyer.
class TColecaoAnexo : public TColecao {
public:
    explicit TColecaoAnexo(TVelt& Velt);
    // The kind is not used: every collection lists every annex until it is prepared otherwise.
    static std::unique_ptr<TColecaoAnexo> CreateTipo(TVelt& Velt, quint8 Tipo);
    ~TColecaoAnexo() override;

    void ReabreConsulta(TConsultaFb* DataSet, int Sentido) override;
    // The annex, with its lawyer when one is stored, and its summary.
    void LeRegistro(TObjetoColecao Objeto, TConsultaFb* DataSet) override;
    // The annex with its lawyer always, and no summary (the verification walk, the recomputation).
    void LeRegistroAlternativo(TObjetoColecao Objeto, TConsultaFb* DataSet) override;

    // The main query and the count over every annex, over the annexes of one kind, or the list of
    // the reports.
    void PreparaConsultaAnexos();
    void PreparaConsultaTipo(quint8 Tipo);
    void PreparaConsultaImpressao();

    // By its key, else by its declarant (an empty name is then filled from the row).
    bool LocalizaAnexo(TVeltAnexo& Anexo);
    bool CarregaAnexo(TAnexoFC& Anexo);
    // A new annex is counted and gets a zeroed, current summary.
    bool SalvaAnexo(TAnexoFC& Anexo);
    bool GravaAnexo(TAnexoFC& Anexo);
    // With its items, their court rows, its summary and the beneficiaries left without items.
    bool ExcluiAnexo(const TAnexoFC& Anexo);
    bool ExcluiAnexosTipo(quint8 Tipo);
    void IncrementaTotal();
    int ContaAnexosTipo(quint8 Tipo);
    int ObtemTipoAnexo(const QString& FonteDK);
    // A source of the other kind with the same CNPJ root.
    bool LocalizaRaizOutroTipo(const TAnexoFC& Anexo);
    // The lawyer's company is already a fund or club source.
    bool LocalizaAdvogadoEntreFundos(const TAnexoFC& Anexo);

    TVelt* GetVelt() const { return Velt; }
    TAnexoFC* GetAnexoAtual() const { return AnexoAtual.get(); }

private:
    void EsqueceContagem();
    void Le(TAnexoFC& Anexo, TConsultaFb& DataSet, bool Alternativo);
    bool LocalizaRaiz(const QString& Tipo, const QString& Raiz, int TipoAnexo);
    int ValorTemporario(const QString& Sql, const QString& Parametro, qint64 Valor, const QString& Coluna);

    TVelt* Velt = nullptr;
    std::unique_ptr<TAnexoFC> AnexoAtual;
};

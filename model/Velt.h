#pragma once

#include "Contribuinte.h"
#include "FabricaColecoes.h"
#include "Monetario.h"
#include "Naturezas.h"
#include "Responsavel.h"
#include "Resumo.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <array>
#include <memory>

class IVerificadorPendencias;
class TErros;
class TVeltAnexo;
class TVeltItem;
struct TResultadoVerificacao;

// What the declaration shares with its annexes: a source key, a declarant, items, codes and a summary.
class TVeltAnexo {
public:
    TVeltAnexo();
    TVeltAnexo(const TVeltAnexo&) = delete;
    TVeltAnexo& operator=(const TVeltAnexo&) = delete;
    virtual ~TVeltAnexo();

    // Created on first use (absent without a database layer).
    virtual TColecaoVeltItem* GetColecaoItens() = 0;
    virtual void SetErros(TErros* Valor) = 0;
    virtual void Limpa();
    // Lets the collections go; they are created again on demand.
    virtual void LiberaColecoes();
    virtual void CopiaPara(TVeltAnexo& Destino) const;

    TColecaoCodigoRetencao* GetColecaoCodigos();
    TResumo* GetResumo() const;
    void SetFonteDK(const QString& Texto) { FonteDK = Texto; }
    QString GetFonteDK() const { return FonteDK; }
    // Empty and "0" both stand for a source that is not stored yet.
    bool TemFonteDK() const { return !FonteDK.isEmpty() && FonteDK != u"0"; }
    TContribuinte* GetDeclarante() const { return Declarante.get(); }
    TErros* GetErros() const { return Erros; }

protected:
    std::unique_ptr<TContribuinte> Declarante; // made by the subclass
    TErros* Erros = nullptr;
    mutable std::unique_ptr<TResumo> Resumo;
    TColecaoPropria<TColecaoCodigoRetencao> ColecaoCodigos = SemColecao<TColecaoCodigoRetencao>();
    TColecaoPropria<TColecaoVeltItem> ColecaoItens = SemColecao<TColecaoVeltItem>();

private:
    QString FonteDK;
};

// One declaration: the declarant and calendar year, the legal nature and its flags, the responsible
// persons, original or rectifying, the special situation, the counts, and the collections through which
// its parts are read and written.
class TVelt : public TVeltAnexo {
public:
    static constexpr QStringView AnoCalendarioAtual = u"2006";

    TVelt();
    ~TVelt() override;

    TColecaoVeltItem* GetColecaoItens() override;
    // Hands the list to the declarant, the establishment and both responsible persons.
    void SetErros(TErros* Valor) override;
    void Limpa() override;
    void LiberaColecoes() override;
    // Into another declaration (the catalog keeps such a copy of the last one read).
    void CopiaPara(TVeltAnexo& Destino) const override;

    // Created on first use (absent without a database layer).
    TColecaoBeneficiario* GetColecaoBeneficiarios();
    // Of the kind TipoAnexoColecao holds when it is created.
    TColecaoAnexo* GetColecaoAnexos();
    TColecaoComprovante* GetColecaoComprovantes();
    TColecaoResumo* GetColecaoResumos();
    TResumo* GetResumoTotal() const;
    // The own summary from the summaries collection, and the declaration's total: of every source
    // for an administrator of funds or a depositary of court deposits, else the own one.
    void CarregaResumos();
    TRecursosDeclaracao* GetRecursosBanco() const { return RecursosBanco.get(); }
    void SetRecursosBanco(std::unique_ptr<TRecursosDeclaracao> Valor) { RecursosBanco = std::move(Valor); }

    void SetVeltDK(const QString& Texto) { VeltDK = Texto; }
    QString GetVeltDK() const { return VeltDK; }

    // Calendar year. The strict setter raises EVeltError and keeps the year it had; the lenient one
    // empties the year and records the error. A year is kept as its four digits.
    void SetAnoRetencao(const QString& Ano);
    void CarregaAnoRetencao(const QString& Ano);
    QString GetAnoRetencao() const { return AnoRetencao; }
    static quint16 ValidaAnoRetencao(const QString& Ano, bool PermiteVazio);
    void SetAnoArquivo(const QString& Ano);
    QString GetAnoArquivo() const { return AnoArquivo; }
    static QString GetAnoCalendarioAtual() { return AnoCalendarioAtual.toString(); }

    // Legal nature. The declaration always holds one of its own nature objects; null stands for the
    // empty nature.
    void SetNatureza(const TNatureza* Valor);
    void CarregaNatureza(const TNatureza* Valor);
    TNatureza* GetNatureza() const { return Natureza; }
    quint16 ValidaNatureza(const TNatureza* Valor, bool PermiteVazia) const;
    TNaturezas& GetNaturezas() { return Naturezas; }
    const TNaturezas& GetNaturezas() const { return Naturezas; }
    // The natures the declarant may choose, by the kind of its identifier, the year and the
    // establishment; to be run after every change of year or declarant.
    void MontaNaturezasPermitidas();
    // The nature code of the declaration file (0 to 9), and back.
    quint8 GetNatDeclarante() const;
    void SetNatDeclarante(int Codigo);
    quint16 ValidaNatDeclarante(int Codigo, const QString& Ano) const;

    // Administrator of funds or clubs (never before 1999), depositary of court deposits (never before
    // 2004).
    void SetInAdmFC(quint8 Valor);
    quint8 GetInAdmFC() const { return InAdmFC; }
    void SetInAdvogado(quint8 Valor);
    quint8 GetInAdvogado() const { return InAdvogado; }

    // "O" original, "R" rectifying.
    void SetInRetific(const QString& Texto);
    void CarregaInRetific(const QString& Texto);
    QString GetInRetific() const { return InRetific; }
    static quint16 ValidaInRetific(const QString& Texto);

    // Special situation: 1 extinction, closing of an estate or definitive departure.
    void SetInEncerra(quint8 Valor);
    void CarregaInEncerra(quint8 Valor);
    quint8 GetInEncerra() const { return InEncerra; }
    static quint16 ValidaInEncerra(quint8 Valor, const QString& Ano);

    // The date the declaration was written; null for none. Never refused. The page that shows it
    // follows the item, so that a writing shows at once.
    void SetDataGeracao(const QDateTime& Valor) { DataGeracao.SetValor(Valor); }
    void CarregaDataGeracao(const QDateTime& Valor) { DataGeracao.SetValor(Valor); }
    QDateTime GetDataGeracao() const { return DataGeracao.GetValor(); }
    TDataHora* GetItemDataGeracao() { return &DataGeracao; }

    // Event date of the special situation, "dd/mm/yyyy"; every empty form of a date stands for none.
    void SetDataEvento(const QString& Texto) { DataEvento = Texto; }
    QString GetDataEvento() const { return DataEvento; }
    quint16 ValidaDataEvento(const QString& Texto) const;
    // "dd/mm/yyyy" read and written as such; a null date for any other text.
    static QDate LeData(const QString& Texto);
    static QString FormataData(const QDate& Data);

    void SetNrDisquetes(int N);
    int GetNrDisquetes() const { return NrDisquetes; }
    void SetNrEstabes(int N);
    int GetNrEstabes() const { return NrEstabes; }

    TNiContribuinte* GetEstabelecimentoResponsavel() { return &Estabelecimento; }
    TRespCnpj* GetRespCnpj() { return &RespCnpj; }
    TResponsavel* GetResponsavel() { return &Responsavel; }

    // The layout of 2006 applies from that calendar year on.
    void AtualizaLeiaute2006();
    bool GetLeiaute2006() const { return Leiaute2006; }

    // The declarant part of the verification walk.
    void VerificaDeclarante(TErros& Lista) const;
    // The verification walk over the whole declaration (VerificaPendencias.h). Erros must be the
    // sink's own list; Contador counts the items verified in the sink's run.
    TResultadoVerificacao VerificaPendencias(TErros& Erros, IVerificadorPendencias& Verificador,
                                             int& Contador);

    TNumero NumeroDisquetes; // the counts as items of bound edits
    TNumero NumeroEstabes;
    QString Arquivo; // the declaration's database file
    quint8 TipoAnexoColecao = 0;
    qint16 TipoEvento = 0; // 0 or -1: none
    bool ArquivoAlterado = false;
    QString ArquivoAnterior;
    bool DeclaranteSCP = false; // confirmed on the beneficiaries page; not stored

private:
    void MudaAno(const QString& Ano);
    // What the lenient setters record: nothing for 0 or without a list.
    void Registra(quint16 Codigo, const QString& Parametros = {});
    TNatureza* NaturezaPropria(const TNatureza* Valor) const;
    TNatureza* NaturezaVazia() const;

    std::unique_ptr<TRecursosDeclaracao> RecursosBanco;
    QString VeltDK;
    QString AnoRetencao = QStringLiteral("2006");
    TNiContribuinte Estabelecimento;
    TNaturezas Naturezas;
    TNatureza* Natureza = nullptr;
    TResponsavel Responsavel;
    TDataHora DataGeracao;
    TRespCnpj RespCnpj;
    QString InRetific = QStringLiteral("O");
    quint8 InEncerra = 0;
    quint8 InAdmFC = 0;
    quint8 InAdvogado = 0;
    int NrDisquetes = 0;
    int NrEstabes = 0;
    mutable std::unique_ptr<TResumo> ResumoTotal;
    TColecaoPropria<TColecaoBeneficiario> ColecaoBeneficiarios = SemColecao<TColecaoBeneficiario>();
    TColecaoPropria<TColecaoAnexo> ColecaoAnexos = SemColecao<TColecaoAnexo>();
    TColecaoPropria<TColecaoComprovante> ColecaoComprovantes = SemColecao<TColecaoComprovante>();
    TColecaoPropria<TColecaoResumo> ColecaoResumos = SemColecao<TColecaoResumo>();
    QString DataEvento;
    QString AnoArquivo;
    bool Leiaute2006 = true;
};

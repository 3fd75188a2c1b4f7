#pragma once

#include "AlcasFb.h"
#include "TransacaoFb.h"
#include "ValorFb.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TBancoFb;
class TComandoFb;
class TConsultaFb;
struct TDescricaoFb;
struct TLayoutFb;
struct TRegistroFb;

// A parameter of a statement or procedure: its name and its value.
class TParametroFb : public TValorFb {
public:
    explicit TParametroFb(const QString& Nome = {}, bool Saida = false) : FNome(Nome), FSaida(Saida) {}
    const QString& GetNome() const { return FNome; }
    // An output parameter of a procedure (its value comes back from the call).
    bool EhSaida() const { return FSaida; }

private:
    QString FNome;
    bool FSaida = false;
};

// A column of the current row. It reads like a TValorFb; in a buffered set it can also be
// changed, in memory only (nothing is written back to the database).
class TCampoFb {
public:
    TValorFb GetValor() const;
    bool EhNulo() const;
    QString GetTexto() const { return GetValor().GetTexto(); }
    qint64 GetInteiro() const { return GetValor().GetInteiro(); }
    qint64 GetMonetario() const;
    qint64 GetDecimal(int Escala) const { return GetValor().GetDecimal(Escala); }
    double GetDuplo() const { return GetValor().GetDuplo(); }
    QDate GetData() const { return GetValor().GetData(); }
    QTime GetHora() const { return GetValor().GetHora(); }
    QDateTime GetDataHora() const { return GetValor().GetDataHora(); }
    bool GetLogico() const { return GetValor().GetLogico(); }
    QVariant GetVariante() const { return GetValor().GetVariante(); }

    void SetValor(const TValorFb& Valor);
    void SetNulo();
    void SetTexto(const QString& Valor);
    void SetInteiro(qint64 Valor);
    void SetMonetario(qint64 DezMilesimos);
    void SetDuplo(double Valor);
    void SetData(const QDate& Valor);
    void SetDataHora(const QDateTime& Valor);
    void SetLogico(bool Valor);

    QString GetNome() const;
    // Counted from 1.
    int GetPosicao() const { return FIndice + 1; }

private:
    friend class TConsultaFb;
    TCampoFb(TConsultaFb* Consulta, int Indice) : FConsulta(Consulta), FIndice(Indice) {}
    TConsultaFb* FConsulta;
    int FIndice;
};

// The current row of an open query, checked once when it is taken: its fields are then read by
// position, straight from the row. Valid until the query moves or closes.
class TLinhaFb {
public:
    QString GetTexto(int Posicao) const;
    qint64 GetInteiro(int Posicao) const;
    qint64 GetMonetario(int Posicao) const;
    // GetTexto(Posicao) == Texto, compared in the row without decoding it when it is plain ASCII.
    bool TextoIgual(int Posicao, QStringView Texto) const;
    // The bytes a text column holds in this row (a CHAR without its trailing blanks) and its
    // character set: the same bytes in the same set read as the same text. Conjunto is -1 for a
    // null and for a column that is not text.
    struct TBytesTexto {
        QByteArrayView Bytes;
        int Conjunto = -1;
    };
    TBytesTexto BytesTexto(int Posicao) const;

private:
    friend class TConsultaFb;
    TLinhaFb(const TLayoutFb& Layout, const TRegistroFb& Registro) : Layout(&Layout), Registro(&Registro) {}
    const TDescricaoFb& Descricao(int Posicao) const;
    const TLayoutFb* Layout;
    const TRegistroFb* Registro;
};

// A statement: prepared once, run many times, with named (":NOME", without regard to case, the
// same name as often as needed) or positional ("?") parameters. A query that returns rows opens
// a forward-only cursor; TConjuntoFb keeps the rows in memory instead.
//
// Positions of parameters and columns are counted from 1. Navigation follows the usual dataset
// rules: after Abre the first row is current, Inicio() is set and Fim() is set only for an empty
// result; moving past the last row sets Fim() and keeps the last row current.
class TConsultaFb : public TVinculoTransacaoFb {
public:
    explicit TConsultaFb(TTransacaoFb* Transacao = nullptr, const QString& Sql = {});
    ~TConsultaFb() override;

    // Closes the query; a transaction of another connection also drops the prepared statement.
    void SetTransacao(TTransacaoFb* Transacao) override;
    TBancoFb* GetBanco() const;

    // Closes and unprepares. Parameters of the same name keep their values.
    void SetSql(const QString& Sql);
    void SetSql(const QStringList& Linhas) { SetSql(Linhas.join(u'\n')); }
    const QString& GetSql() const { return FSql; }
    // On by default. Off, ":NOME" goes to the engine untouched (bodies of procedures and
    // triggers) and only "?" marks a parameter.
    void SetVerificaParametros(bool Verifica);
    bool GetVerificaParametros() const { return FVerificaParametros; }

    // Starts the transaction when it is idle. Runs by themselves when needed.
    void Prepara();
    void Desprepara();
    bool EstaPreparada() const;

    int QtdeParametros() const { return int(FParametros.size()); }
    TParametroFb& Parametro(int Posicao);
    // Raises EBancoFb for an unknown name; BuscaParametro gives null instead.
    TParametroFb& ParametroPorNome(const QString& Nome);
    TParametroFb* BuscaParametro(const QString& Nome);
    void LimpaParametros();

    // Runs the statement (a query is opened instead). A statement that returns one row
    // (EXECUTE PROCEDURE, RETURNING) makes it the current row, read through Campo.
    void Executa();
    // Rows inserted, changed or deleted by the last Executa.
    qint64 LinhasAfetadas();

    void Abre();
    void Fecha();
    bool EstaAberta() const { return FAberta; }
    // Each opening numbered, across all queries: what was read from one opening is told from what
    // a later one, of this query or of another made in its place, holds.
    quint64 Abertura() const { return FAbertura; }
    virtual bool EhBufferizada() const { return false; }

    // A forward-only cursor refuses Anterior, and Primeiro once it has moved; Ultimo reads to the
    // end.
    virtual void Primeiro();
    virtual void Proximo();
    virtual void Anterior();
    virtual void Ultimo();
    bool Inicio() const { return FInicio; }
    bool Fim() const { return FFim; }
    bool EstaVazia() const { return FInicio && FFim; }
    // Rows read so far.
    virtual int QtdeRegistros() const { return FQtdeLidos; }

    // The columns of the statement (prepared when needed).
    int QtdeCampos();
    QString NomeCampo(int Posicao);
    // 0 when there is no such column.
    int PosicaoCampo(const QString& Nome);
    TCampoFb Campo(int Posicao);
    TCampoFb CampoPorNome(const QString& Nome);
    // The current row; raises as Campo does when the query has none.
    TLinhaFb Linha();

protected:
    friend class TCampoFb;
    virtual const TRegistroFb* RegistroAtual() const;
    virtual void GravaNoRegistroAtual(int Indice, const TValorFb& Valor);
    // Fills the first row after the cursor opened.
    virtual void LeInicio();
    void AntesDeEncerrar() override { Fecha(); }
    // The next row from the cursor; false at its end, which also closes the cursor.
    bool BuscaLinha(TRegistroFb& Destino);
    bool CursorEsgotado() const { return FCursor == nullptr; }
    void ValidaCampo(int Indice) const;
    void ExigeAberta() const;
    // A row of this query's layout.
    TLinhaFb LinhaDe(const TRegistroFb& Registro) const { return TLinhaFb(LayoutSaida(), Registro); }
    // The current row, for a valid column of an open query.
    const TRegistroFb& RegistroDoCampo(int Indice) const;
    TValorFb LeValor(int Indice) const;
    qint64 LeMonetario(int Indice) const;
    virtual void AoFechar() {}
    const TLayoutFb& LayoutSaida() const;

    bool FInicio = true;
    bool FFim = true;
    int FQtdeLidos = 0;

private:
    void Analisa();
    void GravaParametros();
    TComandoFb& Comando();

    QString FSql;
    bool FVerificaParametros = true;
    QString FSqlMotor;
    std::vector<std::unique_ptr<TParametroFb>> FParametros;
    QHash<QString, int> FPorNome;
    std::size_t FPalpite = 0;     // the parameter after the one last found by name
    std::vector<int> FMarcadores; // parameter of each "?" sent to the engine
    std::unique_ptr<TComandoFb> FComando;
    TCursorFb FCursor;
    bool FAberta = false;
    quint64 FAbertura = 0;
    std::unique_ptr<TRegistroFb> FAtual;
    std::unique_ptr<TRegistroFb> FProxima;
    bool FTemLinhaSaida = false;
};

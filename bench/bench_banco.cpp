// Inserts rows of the declaration item's shape (keys, code, beneficiary, name and 39 money values)
// with one prepared statement in one transaction: through the database layer, and through the
// client API directly, the three ways fed the same slices in turn. Prints the rates and the ratios
// of the layer to the API, medians of the runs.
//
//   bench_banco [rows [runs]]      (default 100000 rows, 3 runs)

#include "ClienteApiBench.h"
#include "Mediana.h"
#include "db/BancoFb.h"
#include "db/ConsultaFb.h"
#include "db/ErroBancoFb.h"
#include "db/ScriptFb.h"
#include "db/ServicosFb.h"
#include "db/TransacaoFb.h"

#include <firebird/Interface.h>

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// Together with the six leading columns this makes the 45 fields of a row. The table, the INSERT,
// the name list and the loops of the three ways follow this constant, but the heading printed by
// main spells out 45 and 39 as text.
constexpr int QtdeValores = 39;

// Adds up the intervals between Inicia and Para.
class TCronometro {
public:
    void Inicia() { FRelogio.start(); }
    // Needs an Inicia just before it: the timer keeps running after Para, so a second Para without
    // a new start would count the first interval again.
    void Para() { FNanos += FRelogio.nsecsElapsed(); }
    double Segundos() const { return double(FNanos) / 1e9; }

private:
    QElapsedTimer FRelogio;
    qint64 FNanos = 0;
};

QString Esquema() {
    QStringList Colunas{"VELT_ITEM_DK INTEGER NOT NULL PRIMARY KEY",
                        "E_FONTE_DK INTEGER NOT NULL",
                        "TRIB_TRIBU CHAR(4)",
                        "E_IN_PF_PJ CHAR(1)",
                        "E_NR_PF_PJ CHAR(12)",
                        "NM_NM_EMPR VARCHAR(85)"};
    // Zero-padded to two digits, V01 to V39. Insercao and NomesValores build the same names, so
    // the three must change together.
    for (int v = 1; v <= QtdeValores; ++v)
        Colunas << QStringLiteral("V%1 NUMERIC(18,4)").arg(v, 2, 10, QChar('0'));
    return "CREATE TABLE VELT_ITENS (" + Colunas.join(", ") + ");";
}

// The order of Nomes fixes the positions used by both Grava methods. With ComNomes the markers are
// the column names (":V01"), which ParametroPorNome looks up; otherwise they are plain "?".
QString Insercao(bool ComNomes) {
    QStringList Nomes{"VELT_ITEM_DK", "E_FONTE_DK", "TRIB_TRIBU", "E_IN_PF_PJ", "E_NR_PF_PJ", "NM_NM_EMPR"};
    for (int v = 1; v <= QtdeValores; ++v)
        Nomes << QStringLiteral("V%1").arg(v, 2, 10, QChar('0'));
    QStringList Marcas;
    for (const QString& n : Nomes)
        Marcas << (ComNomes ? ":" + n : QStringLiteral("?"));
    return "INSERT INTO VELT_ITENS (" + Nomes.join(", ") + ") VALUES (" + Marcas.join(", ") + ")";
}

// The values of one row, the same for both ways.
struct TLinha {
    int Chave;
    QString Codigo, Tipo, Ni, Nome;
    qint64 Valores[QtdeValores];
};

// The row depends on i alone, so each way and each run gets identical data. As i is also the
// primary key, a number may go only once into the same database.
void MontaLinha(int i, TLinha& l) {
    l.Chave = i;
    l.Codigo = (i % 3) ? QStringLiteral("0561") : QStringLiteral("3208");
    l.Tipo = (i % 2) ? QStringLiteral("1") : QStringLiteral("2");
    l.Ni = QString::number(100000000 + i);
    l.Nome = QStringLiteral("BENEFICIÁRIO %1").arg(i);
    // The cast to qint64 comes before the product because i * 7919 would overflow an int from i =
    // 271182 on. For i = 1 and v = 2 the value is 7919 + 209458 = 217377.
    for (int v = 0; v < QtdeValores; ++v)
        l.Valores[v] = (qint64(i) * 7919 + v * 104729) % 999'999'999'999'900;
}

void CriaBanco(const QString& Arquivo) {
    TBancoFb b(Arquivo);
    b.CriaBanco(8192);
    {
        // The block destroys the transaction before its connection is closed below.
        TTransacaoFb t(&b);
        TScriptFb(&t, Esquema()).Executa();
    }
    b.Desconecta();
    // The disk's own speed is not what is measured.
    TServicosFb(b).DefineModoEscrita(Arquivo, false);
}

// Built once, on the first row written by name, so later rows pay for the parameter lookup but not
// for formatting names. Index v matches TLinha::Valores[v].
const QStringList& NomesValores() {
    static const QStringList Nomes = [] {
        QStringList n;
        for (int v = 1; v <= QtdeValores; ++v)
            n << QStringLiteral("V%1").arg(v, 2, 10, QChar('0'));
        return n;
    }();
    return Nomes;
}

// One of the ways, fed a slice of rows at a time and committed at the end.
class TForma {
public:
    virtual ~TForma() = default;
    // Takes the half-open range De to Ate - 1. Building the row is timed too, as the same work for
    // each way.
    void Insere(int De, int Ate) {
        TLinha l;
        Cronometro.Inicia();
        for (int i = De; i < Ate; ++i) {
            MontaLinha(i, l);
            Grava(l);
        }
        Cronometro.Para();
    }
    // Called once, after the last slice, so that the commit counts in the time of its way.
    void Conclui() {
        Cronometro.Inicia();
        Confirma();
        Cronometro.Para();
    }
    double Segundos() const { return Cronometro.Segundos(); }

protected:
    virtual void Grava(const TLinha& l) = 0;
    virtual void Confirma() = 0;

private:
    TCronometro Cronometro;
};

class TPelaCamada : public TForma {
public:
    // Connecting and preparing stay outside the stopwatch. In the initializers PorNome is the
    // parameter, not the member, which is declared last and is not yet set when q is built.
    TPelaCamada(const QString& Arquivo, bool PorNome)
        : b(Arquivo), t(&b), q(&t, Insercao(PorNome)), PorNome(PorNome) {
        b.Conecta();
        q.Prepara();
    }

protected:
    void Grava(const TLinha& l) override {
        if (PorNome) {
            q.ParametroPorNome(QStringLiteral("VELT_ITEM_DK")).SetInteiro(l.Chave);
            q.ParametroPorNome(QStringLiteral("E_FONTE_DK")).SetInteiro(1);
            q.ParametroPorNome(QStringLiteral("TRIB_TRIBU")).SetTexto(l.Codigo);
            q.ParametroPorNome(QStringLiteral("E_IN_PF_PJ")).SetTexto(l.Tipo);
            q.ParametroPorNome(QStringLiteral("E_NR_PF_PJ")).SetTexto(l.Ni);
            q.ParametroPorNome(QStringLiteral("NM_NM_EMPR")).SetTexto(l.Nome);
            for (int v = 0; v < QtdeValores; ++v)
                q.ParametroPorNome(NomesValores()[v]).SetMonetario(l.Valores[v]);
        } else {
            // Positions count from 1 here, so the values take 7 to 45; the client API message
            // below counts from 0.
            q.Parametro(1).SetInteiro(l.Chave);
            q.Parametro(2).SetInteiro(1);
            q.Parametro(3).SetTexto(l.Codigo);
            q.Parametro(4).SetTexto(l.Tipo);
            q.Parametro(5).SetTexto(l.Ni);
            q.Parametro(6).SetTexto(l.Nome);
            for (int v = 0; v < QtdeValores; ++v)
                q.Parametro(7 + v).SetMonetario(l.Valores[v]);
        }
        q.Executa();
    }
    void Confirma() override { t.Confirma(); }

private:
    // The declaration order matters: t points to b and q to t, so they are built in this order and
    // destroyed in reverse, the query first and the connection last.
    TBancoFb b;
    TTransacaoFb t;
    TConsultaFb q;
    bool PorNome;
};

// The client API by hand: the message laid out from the statement's own description.
class TDireta : public TForma {
public:
    explicit TDireta(const QString& Arquivo) : Conexao(Arquivo), Comando(Conexao, Insercao(false)) {}

protected:
    void Grava(const TLinha& l) override {
        // The command's own input message, refilled in place for each row. Every field is set
        // again, so nothing carries over from the previous row.
        ApiBench::TMensagem& m = Comando.Entrada;
        m.Inteiro(0, l.Chave);
        m.Inteiro(1, 1);
        m.Texto(2, l.Codigo);
        m.Texto(3, l.Tipo);
        m.Texto(4, l.Ni);
        m.Texto(5, l.Nome);
        for (int v = 0; v < QtdeValores; ++v)
            m.Inteiro(unsigned(6 + v), l.Valores[v]);
        Comando.Executa();
    }
    void Confirma() override { Conexao.Confirma(); }

private:
    // Must stay before Comando, which is constructed from it.
    ApiBench::TConexao Conexao;
    ApiBench::TComando Comando;
};

} // namespace

int main(int argc, char** argv) {
    const int Linhas = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int Rodadas = argc > 2 ? std::atoi(argv[2]) : 3;
    // atoi gives 0 for text that is not a number, so that ends here as well.
    if (Linhas <= 0 || Rodadas <= 0) {
        std::fprintf(stderr, "usage: %s [rows [runs]]\n", argv[0]);
        return 2;
    }
    // Declared outside the try block so that the folder is removed only after the connections
    // inside it are gone, even when an exception ends a run.
    QTemporaryDir Pasta;
    try {
        // Each run feeds the three ways the same slices in turn: all of them meet the same machine.
        std::vector<double> Posicao, Nome, TaxaDireta, TaxaPosicao, TaxaNome;
        for (int r = 0; r < Rodadas; ++r) {
            // Gives each way its own new database in each run, such as nome1.fdb for the second
            // run, so the repeated keys never meet in one table.
            const auto Arquivo = [&](const char* Nome) {
                const QString a = Pasta.filePath(QStringLiteral("%1%2.fdb").arg(QLatin1String(Nome)).arg(r));
                CriaBanco(a);
                return a;
            };
            TDireta Direta(Arquivo("api"));
            TPelaCamada Camada(Arquivo("posicao"), false);
            TPelaCamada Nomes(Arquivo("nome"), true);
            constexpr int Fatia = 5000;
            // Keys start at 1 and Ate is exclusive: 12000 rows give 1 to 5000, 5001 to 10000 and
            // 10001 to 12000.
            for (int i = 1; i <= Linhas; i += Fatia) {
                const int Ate = std::min(i + Fatia, Linhas + 1);
                Direta.Insere(i, Ate);
                Camada.Insere(i, Ate);
                Nomes.Insere(i, Ate);
            }
            Direta.Conclui();
            Camada.Conclui();
            Nomes.Conclui();
            // Time of the API over time of the layer, which equals the layer's rate over the
            // API's: 2 s against 2.5 s gives 0.800. It is taken within each run, so the median
            // ratio may differ from the quotient of the median rates.
            Posicao.push_back(Direta.Segundos() / Camada.Segundos());
            Nome.push_back(Direta.Segundos() / Nomes.Segundos());
            TaxaDireta.push_back(Linhas / Direta.Segundos());
            TaxaPosicao.push_back(Linhas / Camada.Segundos());
            TaxaNome.push_back(Linhas / Nomes.Segundos());
        }
        std::printf("%d rows per run (45 columns, 39 of them NUMERIC(18,4)), median of %d runs\n", Linhas,
                    Rodadas);
        std::printf("rows/s client API directly: %.0f\n", Mediana(TaxaDireta));
        std::printf("rows/s layer, parameters by position: %.0f\n", Mediana(TaxaPosicao));
        std::printf("rows/s layer, parameters by name: %.0f\n", Mediana(TaxaNome));
        std::printf("ratio layer/api by position: %.3f\n", Mediana(Posicao));
        std::printf("ratio layer/api by name: %.3f\n", Mediana(Nome));
    } catch (const EBancoFb& e) {
        // Results are printed only after the last run, so a database error during the runs leaves
        // just this message and exit code 1.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

// Inserts rows of the declaration item's shape (keys, code, beneficiary, name and 39 money values)
// with one prepared statement in one transaction: through the database layer, and through the
// client API directly. Prints both rates and their ratio.
//
//   bench_banco [rows]      (default 100000; each way runs three times, the best run counts)

#include "Cp1252.h"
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

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>

namespace {

constexpr int QtdeValores = 39;

// Rows per second by the wall clock and by the process's CPU time (all its threads): the second
// is what the layer can cost, and it suffers less from a busy machine.
struct TTaxa {
    double Relogio = 0;
    double Cpu = 0;
};

double SegundosCpu() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

class TCronometro {
public:
    TCronometro() : FCpu(SegundosCpu()) { FRelogio.start(); }
    TTaxa Taxa(int Linhas) const {
        return {Linhas / (FRelogio.nsecsElapsed() / 1e9), Linhas / (SegundosCpu() - FCpu)};
    }

private:
    QElapsedTimer FRelogio;
    double FCpu;
};

QString Esquema() {
    QStringList Colunas{"VELT_ITEM_DK INTEGER NOT NULL PRIMARY KEY",
                        "E_FONTE_DK INTEGER NOT NULL",
                        "TRIB_TRIBU CHAR(4)",
                        "E_IN_PF_PJ CHAR(1)",
                        "E_NR_PF_PJ CHAR(12)",
                        "NM_NM_EMPR VARCHAR(85)"};
    for (int v = 1; v <= QtdeValores; ++v)
        Colunas << QStringLiteral("V%1 NUMERIC(18,4)").arg(v, 2, 10, QChar('0'));
    return "CREATE TABLE VELT_ITENS (" + Colunas.join(", ") + ");";
}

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

void MontaLinha(int i, TLinha& l) {
    l.Chave = i;
    l.Codigo = (i % 3) ? QStringLiteral("0561") : QStringLiteral("3208");
    l.Tipo = (i % 2) ? QStringLiteral("1") : QStringLiteral("2");
    l.Ni = QString::number(100000000 + i);
    l.Nome = QStringLiteral("BENEFICIÁRIO %1").arg(i);
    for (int v = 0; v < QtdeValores; ++v)
        l.Valores[v] = (qint64(i) * 7919 + v * 104729) % 999'999'999'999'900;
}

void CriaBanco(const QString& Arquivo) {
    TBancoFb b(Arquivo);
    b.CriaBanco(8192);
    {
        TTransacaoFb t(&b);
        TScriptFb(&t, Esquema()).Executa();
    }
    b.Desconecta();
    // The disk's own speed is not what is measured.
    TServicosFb(b).DefineModoEscrita(Arquivo, false);
}

TTaxa PelaCamada(const QString& Arquivo, int Linhas, bool PorNome) {
    TBancoFb b(Arquivo);
    b.Conecta();
    TTransacaoFb t(&b);
    TConsultaFb q(&t, Insercao(PorNome));
    q.Prepara();
    const TCronometro Cronometro;
    TLinha l;
    static const QStringList Nomes = [] {
        QStringList n;
        for (int v = 1; v <= QtdeValores; ++v)
            n << QStringLiteral("V%1").arg(v, 2, 10, QChar('0'));
        return n;
    }();
    for (int i = 1; i <= Linhas; ++i) {
        MontaLinha(i, l);
        if (PorNome) {
            q.ParametroPorNome(QStringLiteral("VELT_ITEM_DK")).SetInteiro(l.Chave);
            q.ParametroPorNome(QStringLiteral("E_FONTE_DK")).SetInteiro(1);
            q.ParametroPorNome(QStringLiteral("TRIB_TRIBU")).SetTexto(l.Codigo);
            q.ParametroPorNome(QStringLiteral("E_IN_PF_PJ")).SetTexto(l.Tipo);
            q.ParametroPorNome(QStringLiteral("E_NR_PF_PJ")).SetTexto(l.Ni);
            q.ParametroPorNome(QStringLiteral("NM_NM_EMPR")).SetTexto(l.Nome);
            for (int v = 0; v < QtdeValores; ++v)
                q.ParametroPorNome(Nomes[v]).SetMonetario(l.Valores[v]);
        } else {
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
    t.Confirma();
    return Cronometro.Taxa(Linhas);
}

// The client API by hand: the message laid out from the statement's own description.
TTaxa Direto(const QString& Arquivo, int Linhas) {
    using namespace Firebird;
    IMaster* Mestre = fb_get_master_interface();
    ThrowStatusWrapper Status(Mestre->getStatus());
    IProvider* Provedor = Mestre->getDispatcher();
    IUtil* Util = Mestre->getUtilInterface();
    TTaxa Taxa;
    try {
        IXpbBuilder* Dpb = Util->getXpbBuilder(&Status, IXpbBuilder::DPB, nullptr, 0);
        Dpb->insertString(&Status, isc_dpb_user_name, "SYSDBA");
        Dpb->insertString(&Status, isc_dpb_lc_ctype, "WIN1252");
        IAttachment* Conexao =
            Provedor->attachDatabase(&Status, QFile::encodeName(Arquivo).constData(),
                                     Dpb->getBufferLength(&Status), Dpb->getBuffer(&Status));
        Dpb->dispose();
        ITransaction* Transacao = Conexao->startTransaction(&Status, 0, nullptr);
        const QByteArray Sql = Insercao(false).toLatin1();
        IStatement* Comando = Conexao->prepare(&Status, Transacao, 0, Sql.constData(), 3,
                                               IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* Meta = Comando->getInputMetadata(&Status);
        const unsigned n = Meta->getCount(&Status);
        std::vector<unsigned> Desloc(n), Nulo(n), Tamanho(n);
        for (unsigned i = 0; i < n; ++i) {
            Desloc[i] = Meta->getOffset(&Status, i);
            Nulo[i] = Meta->getNullOffset(&Status, i);
            Tamanho[i] = Meta->getLength(&Status, i);
        }
        std::vector<unsigned char> Buffer(Meta->getMessageLength(&Status));
        unsigned char* p = Buffer.data();
        for (unsigned i = 0; i < n; ++i)
            *reinterpret_cast<ISC_SHORT*>(p + Nulo[i]) = 0;
        auto Fixo = [&](unsigned i, const QString& Texto) {
            const QByteArray b = ParaCp1252(Texto);
            std::memcpy(p + Desloc[i], b.constData(), b.size());
            std::memset(p + Desloc[i] + b.size(), ' ', Tamanho[i] - b.size());
        };

        const TCronometro Cronometro;
        TLinha l;
        for (int i = 1; i <= Linhas; ++i) {
            MontaLinha(i, l);
            *reinterpret_cast<ISC_LONG*>(p + Desloc[0]) = l.Chave;
            *reinterpret_cast<ISC_LONG*>(p + Desloc[1]) = 1;
            Fixo(2, l.Codigo);
            Fixo(3, l.Tipo);
            Fixo(4, l.Ni);
            const QByteArray Nome = ParaCp1252(l.Nome);
            *reinterpret_cast<ISC_USHORT*>(p + Desloc[5]) = ISC_USHORT(Nome.size());
            std::memcpy(p + Desloc[5] + 2, Nome.constData(), Nome.size());
            for (int v = 0; v < QtdeValores; ++v)
                *reinterpret_cast<ISC_INT64*>(p + Desloc[6 + v]) = l.Valores[v];
            Comando->execute(&Status, Transacao, Meta, p, nullptr, nullptr);
        }
        Transacao->commit(&Status);
        Taxa = Cronometro.Taxa(Linhas);
        Meta->release();
        Comando->free(&Status);
        Conexao->detach(&Status);
    } catch (const FbException& e) {
        char Texto[1024];
        Util->formatStatus(Texto, sizeof Texto, e.getStatus());
        std::fprintf(stderr, "client API: %s\n", Texto);
        std::exit(1);
    }
    Status.dispose();
    return Taxa;
}

} // namespace

int main(int argc, char** argv) {
    const int Linhas = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (Linhas <= 0) {
        std::fprintf(stderr, "usage: %s [rows]\n", argv[0]);
        return 2;
    }
    QTemporaryDir Pasta;
    try {
        // Alternated, best of three: neither way gets the warmer engine, and a busy machine
        // slows single runs a lot.
        TTaxa Direta, Camada, Nomes;
        int Rodada = 0;
        auto Mede = [&](TTaxa& Melhor, const std::function<TTaxa(const QString&)>& Medida) {
            const QString Arquivo = Pasta.filePath(QStringLiteral("bench%1.fdb").arg(++Rodada));
            CriaBanco(Arquivo);
            const TTaxa t = Medida(Arquivo);
            Melhor.Relogio = std::max(Melhor.Relogio, t.Relogio);
            Melhor.Cpu = std::max(Melhor.Cpu, t.Cpu);
            QFile::remove(Arquivo);
        };
        for (int r = 0; r < 3; ++r) {
            Mede(Direta, [&](const QString& a) { return Direto(a, Linhas); });
            Mede(Camada, [&](const QString& a) { return PelaCamada(a, Linhas, false); });
            Mede(Nomes, [&](const QString& a) { return PelaCamada(a, Linhas, true); });
        }
        std::printf("%d rows per run (45 columns, 39 of them NUMERIC(18,4)), best of 3 runs\n", Linhas);
        std::printf("%-34s %12s %8s %14s %8s\n", "", "rows/s", "ratio", "rows/CPU-s", "ratio");
        auto Linha = [&](const char* Nome, const TTaxa& t) {
            std::printf("%-34s %12.0f %8.3f %14.0f %8.3f\n", Nome, t.Relogio, t.Relogio / Direta.Relogio,
                        t.Cpu, t.Cpu / Direta.Cpu);
        };
        Linha("client API directly", Direta);
        Linha("layer, parameters by position", Camada);
        Linha("layer, parameters by name", Nomes);
    } catch (const EBancoFb& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

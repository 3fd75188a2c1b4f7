// The repair of a declaration's database against the engine's services that it runs.
//
//   bench_reparo [items] [rounds] [worker]   (default 100 000 items, 5 rounds, the built program)
//
// Another worker program (a build of an earlier version, say) may be named, so that runs of two
// versions can take turns on the same machine.
//
// The declaration of the other benchmarks, with that many items, repaired through the dialog's
// Iniciar (its window offscreen, the built program as its worker): "repair ms". In the same run,
// the services that the repair is made of called directly on a copy of the same file, in this
// process: the mending validation, the full validation, the backup and the restore ("services ms").
// What a careful person would do by hand is the same with a plain copy of the file first, so that
// the database stays untouched until its replacement is ready ("copy ms"):
// "ratio repair/(copy + services): <(copy + services) time / repair time>" (goal: 0.9 or more, the
// worker, the translation, the log and the check of the restored file costing little). For
// reference, "ratio repair/services" leaves the copy out (it was the only anchor before; goal 0.85).
// The two sides take turns, one round after another (the first side alternating), and each figure
// is the median of the rounds with its spread (lowest–highest), so that one run on a quiet machine
// gives the ratio within a few hundredths. The repair's own time is also split where it goes: the
// worker's start up to its first line, the mending and the validation, the backup, the restore,
// the check of the restored file, and the dialog's replacement of the database.
// Fails unless the repaired declaration holds the same items and totals.

#include "DeclaracaoBench.h"
#include "FRepararBanco.h"
#include "GravadorMensagens.h"
#include "IBColecao.h"
#include "InstalaServicos.h"
#include "PastaTemporaria.h"
#include "ProcessoFilho.h"
#include "Rodadas.h"
#include "TelaBench.h"
#include "TrabalhadorReparo.h"
#include "db/ServicosFb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

struct TFigura {
    std::vector<double> Valores;
    double Mediana() const { return ::Mediana(Valores); }
    void Imprime(const char* Nome) const {
        std::printf("%s: %s\n", Nome, TextoMediana(Valores, "%.0f").c_str());
    }
};

// The number of items and the sums of every income, deduction and tax column.
QString Totais(const QString& Arquivo) {
    QStringList Somas;
    for (const char* Coluna : {"REND", "DED", "IRRF"})
        for (int m = 1; m <= 13; ++m)
            Somas << QStringLiteral("SUM(%1_%2)").arg(QLatin1String(Coluna)).arg(m, 2, 10, QChar(u'0'));
    QStringList Valores;
    Valores << BancosTeste::Valor(Arquivo, QStringLiteral("SELECT COUNT(*) FROM VELT_ITENS"));
    for (const QString& s : Somas)
        Valores << BancosTeste::Valor(Arquivo,
                                      QStringLiteral("SELECT ") + s + QStringLiteral(" FROM VELT_ITENS"));
    return Valores.join(u';');
}

} // namespace

int main(int argc, char** argv) {
    const int Quantidade = QuantidadeItens(argc, argv);
    if (Quantidade == 0)
        return 2;
    UsaTelaInvisivel();
    QApplication App(argc, argv);
    InstalaServicos();
    TPastaTemporaria Pasta;
    TGravadorMensagens Mensagens;
    InstalaBancosBench();
    TDeclaracaoBench d;
    {
        TColecaoVelt Catalogo;
        if (!Catalogo.IncluiDeclaracao(d.Velt)) {
            std::fprintf(stderr, "declaration not created\n");
            return 1;
        }
        ConstroiDeclaracao(d.Velt, Quantidade, false, false);
    }
    TColecao::LiberaBancos();
    const QString Banco = BancosTeste::ArquivoDados(
        NomeBancoDeclaracao(d.Velt.GetDeclarante()->GetNi(), d.Velt.GetAnoRetencao()));
    TServicosFb().DefineModoEscrita(Banco, true);
    const QString Antes = Totais(Banco);

    const int Rodadas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const QString Copia = BancosTeste::ArquivoDados(QStringLiteral("Copia.FDB"));
    TServicosFb Servicos;
    Servicos.SetSenha(TColecao::SenhaBanco());
    TFigura Copias, Servicos_, Ancoras, Reparos;
    // The repair's time by where it goes, in the order it comes.
    const char* const Partes[] = {"worker start", "mending and validation",     "backup",
                                  "restore",      "check of the restored file", "replacement"};
    std::map<int, TFigura> PorParte;
    std::map<int, TFigura> PorServico;

    // A plain copy of the file, then the services on the copy.
    const auto Ancora = [&] {
        QElapsedTimer t;
        t.start();
        if (!QFile::copy(Banco, Copia)) {
            std::fprintf(stderr, "copy failed\n");
            std::exit(1);
        }
        const double MsCopia = t.nsecsElapsed() / 1e6;
        t.start();
        Servicos.Valida(Copia, TServicosFb::Corrige | TServicosFb::IgnoraChecksum);
        Servicos.Valida(Copia,
                        TServicosFb::ValidaBanco | TServicosFb::ValidaCompleto | TServicosFb::IgnoraChecksum);
        const double MsValidacoes = t.nsecsElapsed() / 1e6;
        Servicos.Copia(Copia, ArquivoCopiaReparo(Copia));
        const double MsBackup = t.nsecsElapsed() / 1e6;
        Servicos.Restaura(ArquivoCopiaReparo(Copia), ArquivoRestauradoReparo(Copia), true, 500);
        const double MsServicos = t.nsecsElapsed() / 1e6;
        PorServico[0].Valores.push_back(MsValidacoes);
        PorServico[1].Valores.push_back(MsBackup - MsValidacoes);
        PorServico[2].Valores.push_back(MsServicos - MsBackup);
        for (const QString& f : {Copia, ArquivoCopiaReparo(Copia), ArquivoRestauradoReparo(Copia)})
            QFile::remove(f);
        Copias.Valores.push_back(MsCopia);
        Servicos_.Valores.push_back(MsServicos);
        Ancoras.Valores.push_back(MsCopia + MsServicos);
    };

    // The repair as the user starts it.
    DefineProgramaFilhos(argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral(VELT_PROGRAMA_VELT2007));
    int LinhasLog = 0;
    // How many times the log took lines: each costs the memo a layout and a scroll.
    TFigura Acrescimos;
    const auto Reparo = [&] {
        TColecaoVelt Catalogo;
        TFoRepararBanco Dialogo(Catalogo);
        if (!Dialogo.AbreLista()) {
            std::fprintf(stderr, "list not opened\n");
            std::exit(1);
        }
        Dialogo.show();
        Dialogo.Lista.SetLinhaAtual(0);
        QElapsedTimer t;
        int Vistas = 0;
        int Grupos = 0;
        // The moment each part starts, as the log shows it.
        std::vector<double> Marcas(std::size(Partes), -1);
        const QString Marcadores[] = {QStringLiteral("procurando registros corrompidos"),
                                      QStringLiteral("Iniciando Cópia"),
                                      QStringLiteral("Iniciando restauração"),
                                      QStringLiteral("verificando o banco de dados restaurado")};
        TFoRepararBanco::DefineGanchoTeste([&](TFoRepararBanco& d, TFoRepararBanco::TPontoTeste p) {
            const double Agora = t.nsecsElapsed() / 1e6;
            if (p == TFoRepararBanco::TPontoTeste::AntesDeSubstituir) {
                Marcas[5] = Agora;
                return;
            }
            if (p != TFoRepararBanco::TPontoTeste::LinhaRegistrada)
                return;
            ++Grupos;
            // Only the lines added since the last look.
            const QTextDocument* Documento = d.Memo1->document();
            for (; Vistas < Documento->blockCount(); ++Vistas) {
                const QString Linha = Documento->findBlockByNumber(Vistas).text();
                for (int i = 0; i < 4; ++i)
                    if (Marcas[i + 1] < 0 && Linha.startsWith(Marcadores[i]))
                        Marcas[i + 1] = Agora;
            }
        });
        t.start();
        Dialogo.Inicia();
        const double Ms = t.nsecsElapsed() / 1e6;
        TFoRepararBanco::DefineGanchoTeste({});
        if (Dialogo.Resultado() != TFoRepararBanco::TResultado::Concluido) {
            std::fprintf(stderr, "repair failed:\n%s\n", qPrintable(Dialogo.Memo1->toPlainText()));
            std::exit(1);
        }
        LinhasLog = Dialogo.Memo1->blockCount();
        Acrescimos.Valores.push_back(Grupos);
        Marcas[0] = 0;
        Marcas.push_back(Ms);
        for (std::size_t i = 0; i < std::size(Partes); ++i)
            if (Marcas[i] >= 0 && Marcas[i + 1] >= Marcas[i])
                PorParte[int(i)].Valores.push_back(Marcas[i + 1] - Marcas[i]);
        Reparos.Valores.push_back(Ms);
        TColecao::LiberaBancos();
    };
    for (int r = 0; r < Rodadas; ++r) {
        if (r % 2 == 0) {
            Ancora();
            Reparo();
        } else {
            Reparo();
            Ancora();
        }
    }
    std::printf("log lines: %d\nitems: %d\nrounds: %d (median, lowest–highest)\n", LinhasLog, Quantidade,
                Rodadas);
    Acrescimos.Imprime("log appends");
    Copias.Imprime("copy ms");
    Servicos_.Imprime("services ms");
    for (auto& [i, f] : PorServico)
        f.Imprime((QByteArray("  services, ") + Partes[i + 1] + " ms").constData());
    Ancoras.Imprime("copy + services ms");
    Reparos.Imprime("repair ms");
    for (auto& [i, f] : PorParte)
        f.Imprime((QByteArray("  repair, ") + Partes[i] + " ms").constData());
    std::printf("ratio repair/(copy + services): %.2f\n", Ancoras.Mediana() / Reparos.Mediana());
    std::printf("ratio repair/services: %.2f\n", Servicos_.Mediana() / Reparos.Mediana());
    TColecao::LiberaBancos();
    const QString Depois = Totais(Banco);
    if (Depois != Antes) {
        std::fprintf(stderr, "the repaired declaration differs:\n%s\n%s\n", qPrintable(Antes),
                     qPrintable(Depois));
        return 1;
    }
    return 0;
}

// The repair of a declaration's database against the engine's services that it runs.
//
//   bench_reparo [items]   (default 100 000)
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
// Fails unless the repaired declaration holds the same items and totals.

#include "DeclaracaoBench.h"
#include "FRepararBanco.h"
#include "GravadorMensagens.h"
#include "IBColecao.h"
#include "InstalaServicos.h"
#include "PastaTemporaria.h"
#include "TelaBench.h"
#include "TrabalhadorReparo.h"
#include "db/ServicosFb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>

#include <cstdio>

namespace {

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

    // A plain copy of the file, then the services on the copy.
    const QString Copia = BancosTeste::ArquivoDados(QStringLiteral("Copia.FDB"));
    QElapsedTimer t;
    t.start();
    if (!QFile::copy(Banco, Copia)) {
        std::fprintf(stderr, "copy failed\n");
        return 1;
    }
    const double MsCopia = t.nsecsElapsed() / 1e6;
    TServicosFb Servicos;
    Servicos.SetSenha(TColecao::SenhaBanco());
    t.start();
    Servicos.Valida(Copia, TServicosFb::Corrige | TServicosFb::IgnoraChecksum);
    Servicos.Valida(Copia,
                    TServicosFb::ValidaBanco | TServicosFb::ValidaCompleto | TServicosFb::IgnoraChecksum);
    Servicos.Copia(Copia, ArquivoCopiaReparo(Copia));
    Servicos.Restaura(ArquivoCopiaReparo(Copia), ArquivoRestauradoReparo(Copia), true, 500);
    const double MsServicos = t.nsecsElapsed() / 1e6;
    for (const QString& f : {Copia, ArquivoCopiaReparo(Copia), ArquivoRestauradoReparo(Copia)})
        QFile::remove(f);

    // The repair as the user starts it.
    TFoRepararBanco::DefineProgramaTrabalhador(QStringLiteral(VELT_PROGRAMA_VELT2007));
    double MsReparo = 0;
    {
        TColecaoVelt Catalogo;
        TFoRepararBanco Dialogo(Catalogo);
        if (!Dialogo.AbreLista()) {
            std::fprintf(stderr, "list not opened\n");
            return 1;
        }
        Dialogo.show();
        Dialogo.Lista.SetLinhaAtual(0);
        t.start();
        Dialogo.Inicia();
        MsReparo = t.nsecsElapsed() / 1e6;
        if (Dialogo.Resultado() != TFoRepararBanco::TResultado::Concluido) {
            std::fprintf(stderr, "repair failed:\n%s\n", qPrintable(Dialogo.Memo1->toPlainText()));
            return 1;
        }
        std::printf("log lines: %d\n", Dialogo.Memo1->blockCount());
    }
    TColecao::LiberaBancos();
    const QString Depois = Totais(Banco);
    std::printf("items: %d\ncopy ms: %.0f\nservices ms: %.0f\nrepair ms: %.0f\n", Quantidade, MsCopia,
                MsServicos, MsReparo);
    std::printf("ratio repair/(copy + services): %.2f\n", (MsCopia + MsServicos) / MsReparo);
    std::printf("ratio repair/services: %.2f\n", MsServicos / MsReparo);
    if (Depois != Antes) {
        std::fprintf(stderr, "the repaired declaration differs:\n%s\n%s\n", qPrintable(Antes),
                     qPrintable(Depois));
        return 1;
    }
    return 0;
}

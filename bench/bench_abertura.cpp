// Opening a declaration from the main window: "Abrir..." through the open dialog until the
// declarant page is painted, on the shared declaration of many items (its summary current) and, same
// run, on one of 10 items, after a warm-up open of each. Median of the runs each.
//
//   bench_abertura [items [runs]]   (default 100000 and 3)
//
// "open first page ms": the large declaration's median (goal under 500). "ratio open small/large":
// the small one's median / the large one's (goal 0.7 or more: the size of a declaration weighs little
// on opening it).

#include "AplicacaoTeste.h"
#include "DeclaracaoBench.h"
#include "FAbreDeclaracao.h"
#include "FCalculaResumo.h"
#include "FDeclaracao.h"
#include "FInformacoesVelt.h"
#include "FPrincipal.h"
#include "GravadorMensagens.h"
#include "IBColecao.h"
#include "IBColecaoVelt.h"
#include "Mediana.h"
#include "PastaTemporaria.h"
#include "TelaBench.h"
#include "VeltCustomEdit.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The declaration of that identifier, built with its items and its summary made current.
bool Constroi(TColecaoVelt& Catalogo, TVelt& Velt, const QString& Base, int Itens) {
    const QString Ni = Base + TCnpj::CalculaDVCnpj(Base);
    Velt.GetDeclarante()->SetNi(Ni);
    Velt.GetEstabelecimentoResponsavel()->SetNi(Ni);
    Velt.SetVeltDK({});
    if (!Catalogo.IncluiDeclaracao(Velt))
        return false;
    if (ConstroiDeclaracao(Velt, Itens, false, false) != Itens)
        return false;
    const bool Calculado = CalculaResumo(Velt) == 1 && Velt.GetResumoTotal()->OK;
    Velt.LiberaColecoes();
    return Calculado;
}

// Opens the catalog row of that identifier through the window's command; the milliseconds until the
// declarant page is painted, or a negative figure when it was not opened.
double Abre(TVelt2007& Janela, const QString& Ni) {
    QTimer Dialogo;
    Dialogo.setInterval(0);
    QObject::connect(&Dialogo, &QTimer::timeout, [&] {
        QWidget* Modal = QApplication::activeModalWidget();
        if (!Modal || Modal->objectName() != u"FoAbreDeclaracao" || !Modal->isVisible())
            return;
        auto* d = static_cast<TFoAbreDeclaracao*>(Modal);
        Dialogo.stop();
        const int Linha = d->Lista.Linhas().Localiza(QStringLiteral("NR_PF_PJ"), Ni.left(12), true);
        d->Lista.SetLinhaAtual(Linha);
        d->OKBtn->click();
    });
    Dialogo.start();
    QElapsedTimer t;
    t.start();
    Janela.Acao(QStringLiteral("MiAbrir"))->trigger();
    if (!Janela.DeclaracaoAberta || !Janela.GetVelt().GetDeclarante()->GetNi().startsWith(Ni.left(12)))
        return -1;
    Janela.FrDeclaracao->FrInformacoesVelt->DeNome->repaint();
    Janela.repaint();
    const double Ms = t.nsecsElapsed() / 1e6;
    Janela.FecharDeclaracao();
    QCoreApplication::processEvents();
    return Ms;
}

} // namespace

int main(int argc, char** argv) {
    const int Itens = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int Rodadas = argc > 2 ? std::atoi(argv[2]) : 3;
    if (Itens <= 0 || Rodadas <= 0) {
        std::fprintf(stderr, "usage: %s [items [runs]]\n", argv[0]);
        return 2;
    }
    UsaTelaInvisivel();
    AplicacaoTeste();
    TPastaTemporaria Pasta;
    TGravadorMensagens Mensagens;
    InstalaBancosBench();
    const QString BaseGrande = QStringLiteral("112223330001");
    const QString BasePequena = QStringLiteral("445556660001");
    {
        TColecaoVelt Catalogo;
        TDeclaracaoBench Grande, Pequena;
        if (!Constroi(Catalogo, Grande.Velt, BaseGrande, Itens) ||
            !Constroi(Catalogo, Pequena.Velt, BasePequena, 10)) {
            std::fprintf(stderr, "the declarations could not be built\n");
            return 1;
        }
    }
    TColecao::LiberaBancos();

    int Falhas = 0;
    std::vector<double> Grandes, Pequenas;
    {
        TVelt2007 Janela;
        Janela.show();
        QCoreApplication::processEvents();
        const QString NiGrande = BaseGrande + TCnpj::CalculaDVCnpj(BaseGrande);
        const QString NiPequena = BasePequena + TCnpj::CalculaDVCnpj(BasePequena);
        // The warm-up: the engine's caches and the pages' first layout.
        Falhas += Abre(Janela, NiGrande) < 0;
        Falhas += Abre(Janela, NiPequena) < 0;
        for (int r = 0; r < Rodadas; ++r) {
            const double g = Abre(Janela, NiGrande);
            const double p = Abre(Janela, NiPequena);
            Falhas += g < 0 || p < 0;
            Grandes.push_back(g);
            Pequenas.push_back(p);
            std::printf("run %d: large %.1f ms, small %.1f ms\n", r + 1, g, p);
        }
    }
    TColecao::LiberaBancos();
    for (const auto& m : Mensagens.Mensagens())
        std::fprintf(stderr, "message: %s\n", qPrintable(m.Texto));
    std::printf("%d items, %d runs\n", Itens, Rodadas);
    std::printf("open first page ms: %.0f\n", Mediana(Grandes));
    std::printf("open small ms: %.0f\n", Mediana(Pequenas));
    std::printf("ratio open small/large: %.2f\n", Mediana(Pequenas) / Mediana(Grandes));
    return Falhas ? 1 : 0;
}

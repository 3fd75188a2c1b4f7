// The editing pages over a large declaration. A company declaration of 2006 gets its items through
// SalvaItem in batch mode (the collections benchmark's shape); then:
//  - the anchor: every item read through the items collection's browsing windows alone;
//  - the beneficiaries page shown in a window: from Inicializa to the first stored item on screen,
//    then Próximo to the last item, the window's events let through every 100 steps;
//  - a step with its events and painting, over 1 000 steps;
//  the three in turns, three times over, and the medians of the pairs (a shared machine changes
//  speed from one second to the next);
//  - the recomputation of the summaries (its dialog shown, events let through per item) against the
//    sequential read of the same items through the items collection alone;
//  - entering the summary page until both of its lists are filled.
// Prints one figure a line, label first and number last: "paging ratio" (page rate / anchor rate,
// goal 0.5 or more), "first item ms" (goal under 300), "painted step ms" (goal under 20),
// "recompute ratio" (recompute rate / sequential read rate, goal 0.5 or more) and "summary page ms"
// (goal under 500).
//
//   bench_paginas [items]      (default 100000)

#include "BancosTeste.h"
#include "DeclaracaoBench.h"
#include "Erros.h"
#include "FBeneficiarios.h"
#include "FCalculaResumo.h"
#include "FResumo.h"
#include "FabricaColecoesBanco.h"
#include "FonteCodigos.h"
#include "GravadorMensagens.h"
#include "IBColecao.h"
#include "IBColecaoVeltItem.h"
#include "Mediana.h"
#include "PastaTemporaria.h"
#include "TelaBench.h"
#include "Velt.h"
#include "VeltItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <exception>
#include <vector>

namespace {

// Items per second of the browsing read from the first item to the last.
double Ancora(TVelt& Velt, int& Lidos) {
    TColecaoVeltItem* Colecao = Velt.GetColecaoItens();
    Colecao->DefineModoSequencial(0);
    TVeltItem Item(&Velt, &Velt);
    QElapsedTimer Relogio;
    Relogio.start();
    Lidos = 0;
    for (Colecao->CarregaPrimeiro(Item); !Colecao->NoFim(); Colecao->CarregaProximo(Item))
        ++Lidos;
    const double Resultado = Taxa(Lidos, Relogio.nsecsElapsed());
    Velt.LiberaColecoes();
    return Resultado;
}

struct TMedidasPagina {
    double PrimeiroMs = 0;
    double Taxa = 0;
    double PassoPintadoMs = 0;
    int Passos = 0;
};

TMedidasPagina Pagina(TVelt& Velt) {
    TMedidasPagina Medidas;
    QWidget Janela;
    auto* Layout = new QVBoxLayout(&Janela);
    auto* Frame = new TFrBeneficiarios(&Janela);
    Frame->setObjectName(QStringLiteral("FrBeneficiariosVelt"));
    Layout->addWidget(Frame);
    Janela.resize(800, 560);
    Janela.show();
    QApplication::processEvents();
    Frame->SetVelt(&Velt);

    QElapsedTimer Relogio;
    Relogio.start();
    Frame->Inicializa(false, {});
    Frame->BbFirstClick();
    Frame->repaint();
    Medidas.PrimeiroMs = Relogio.nsecsElapsed() / 1e6;

    Relogio.restart();
    int Passos = 0;
    while (Frame->BbNext->isEnabled()) {
        Frame->BbNextClick();
        if (++Passos % 100 == 0)
            QApplication::processEvents();
    }
    // The last move finds the end and leaves the last item on screen.
    Medidas.Taxa = Taxa(Passos, Relogio.nsecsElapsed());
    Medidas.Passos = Passos;

    constexpr int PassosPintados = 1000;
    Frame->BbFirstClick();
    Relogio.restart();
    int Pintados = 0;
    for (; Pintados < PassosPintados && Frame->BbNext->isEnabled(); ++Pintados) {
        Frame->BbNextClick();
        QApplication::processEvents();
        Frame->repaint();
    }
    Medidas.PassoPintadoMs = Pintados > 0 ? Relogio.nsecsElapsed() / 1e6 / Pintados : 0;
    Frame->Finaliza();
    return Medidas;
}

// Items per second of the recomputation, the declaration's summaries stored again.
double Recalcula(TVelt& Velt, int& Resultado) {
    QElapsedTimer Relogio;
    Relogio.start();
    Resultado = CalculaResumo(Velt);
    const qint64 Decorrido = Relogio.nsecsElapsed();
    return Taxa(int(Velt.GetResumoTotal()->TotBenef.GetValorComSinal() / TMonetario::Escala), Decorrido);
}

// Milliseconds from entering the summary page until both of its lists are filled.
double EntraResumo(TVelt& Velt, int& Codigos) {
    QWidget Janela;
    auto* Layout = new QVBoxLayout(&Janela);
    auto* Frame = new TFrResumo(&Janela);
    Layout->addWidget(Frame);
    Frame->SetVelt(&Velt);
    Frame->SetFundos(true);
    Janela.resize(700, 440);
    Janela.show();
    QApplication::processEvents();
    QElapsedTimer Relogio;
    Relogio.start();
    Frame->Inicializa();
    Frame->FrameEnter();
    QApplication::processEvents();
    const double Ms = double(Relogio.nsecsElapsed()) / 1e6;
    Codigos = Frame->wwDBGrid2->rowCount();
    Frame->Finaliza();
    return Ms;
}

} // namespace

int main(int argc, char** argv) {
    UsaTelaInvisivel();
    QApplication Aplicacao(argc, argv);
    const int Quantidade = QuantidadeItens(argc, argv);
    if (Quantidade == 0)
        return 2;
    TPastaTemporaria Pasta;
    TGravadorMensagens Mensagens;
    try {
        InstalaBancosBench();
        TDeclaracaoBench Declaracao;
        TVelt& Velt = Declaracao.Velt;
        const int Salvos = ConstroiDeclaracao(Velt, Quantidade);

        // The anchor and the page in turns, three pairs: the ratio of each pair, and the medians.
        int Lidos = 0;
        std::vector<double> Razoes, Ancoras, Paginas, Primeiros, Pintados;
        TMedidasPagina Medidas;
        for (int Par = 0; Par < 3; ++Par) {
            const double TaxaAncora = Ancora(Velt, Lidos);
            Medidas = Pagina(Velt);
            Velt.LiberaColecoes();
            if (Lidos != Quantidade || Medidas.Passos != Quantidade)
                break;
            Ancoras.push_back(TaxaAncora);
            Paginas.push_back(Medidas.Taxa);
            Razoes.push_back(TaxaAncora > 0 ? Medidas.Taxa / TaxaAncora : 0);
            Primeiros.push_back(Medidas.PrimeiroMs);
            Pintados.push_back(Medidas.PassoPintadoMs);
        }
        QElapsedTimer Relogio;
        Relogio.start();
        const int LidosSequencial = LeTodosItens(Velt, TColecaoVeltItem::OrdemEntrada);
        const double TaxaSequencial = Taxa(LidosSequencial, Relogio.nsecsElapsed());
        Velt.LiberaColecoes();
        int ResultadoRecalculo = 0;
        const double TaxaRecalculo = Recalcula(Velt, ResultadoRecalculo);
        const qint64 Recalculados = Velt.GetResumoTotal()->TotBenef.GetValorComSinal() / TMonetario::Escala;
        int Codigos = 0;
        const double ResumoMs = EntraResumo(Velt, Codigos);
        Velt.LiberaColecoes();
        DefineFabricaColecoes(nullptr);
        DefineObtemFonteCodigos({});

        std::printf("%d items, browsing read %.0f items/s, page %.0f items/s (medians of %zu pairs)\n",
                    Quantidade, Mediana(Ancoras), Mediana(Paginas), Razoes.size());
        std::printf("paging ratio %.3f\n", Mediana(Razoes));
        std::printf("first item ms %.1f\n", Mediana(Primeiros));
        std::printf("painted step ms %.2f\n", Mediana(Pintados));
        std::printf("sequential read %.0f items/s, recompute %.0f items/s\n", TaxaSequencial, TaxaRecalculo);
        std::printf("recompute ratio %.3f\n", TaxaSequencial > 0 ? TaxaRecalculo / TaxaSequencial : 0);
        std::printf("summary page ms %.1f\n", ResumoMs);
        if (ResultadoRecalculo != 1 || Recalculados != Quantidade || LidosSequencial != Quantidade ||
            Codigos == 0) {
            std::fprintf(stderr, "unexpected summary: result %d, %lld counted, %d read, %d codes; %s\n",
                         ResultadoRecalculo, static_cast<long long>(Recalculados), LidosSequencial, Codigos,
                         Mensagens.Quantidade() ? qPrintable(Mensagens.Ultima().Texto) : "no message");
            return 1;
        }
        if (Salvos != Quantidade || Lidos != Quantidade || Medidas.Passos != Quantidade ||
            Mensagens.Quantidade() != 0) {
            std::fprintf(stderr, "unexpected results: %d saved, %d read, %d shown, %zu messages\n", Salvos,
                         Lidos, Medidas.Passos, Mensagens.Quantidade());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    TColecao::LiberaBancos();
    return 0;
}

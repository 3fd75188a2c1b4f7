// The beneficiary search over a large declaration. A company declaration of 2006 gets its items
// through SalvaItem in batch mode (three persons in four); the search window's frame, shown on the
// offscreen platform unless another is given, then searches every person ("Somente PF"):
//   - search first rows ms: from "&Executar" until the first rows are painted (median of 5);
//   - search sort ratio: the same statement fetched through the database layer alone, every field
//     read, against a title click that sorts every result row by name (which fetches them all
//     first); the two interleaved, the median of 3 pairs. Goal 0.5 or more.
//
//   bench_pesquisa [items]      (default 100000)

#include "BancosTeste.h"
#include "DeclaracaoBench.h"
#include "FPesquisarVelt.h"
#include "FabricaColecoesBanco.h"
#include "FonteCodigos.h"
#include "GravadorMensagens.h"
#include "IBColecao.h"
#include "PastaTemporaria.h"
#include "TelaBench.h"
#include "Velt.h"
#include "db/ConsultaFb.h"
#include "db/TransacaoFb.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

namespace {

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Milliseconds from the search until its first rows are on screen.
double PrimeirasLinhas(TFrPesquisarVelt& Frame) {
    QElapsedTimer Relogio;
    Relogio.start();
    Frame.BtExecutarClick();
    Frame.DbgVeltItem->viewport()->repaint();
    return Relogio.nsecsElapsed() / 1e6;
}

// Seconds to fetch the statement through the database layer alone, decoding every field.
double LeConsulta(const TConsultaPesquisa& c, int& Linhas) {
    TTransacaoFb Transacao(
        TColecao::ObtemBancoDeclaracao(),
        {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
    TConsultaFb Consulta(&Transacao, c.Sql);
    for (const auto& [Nome, Valor] : c.Parametros)
        Consulta.ParametroPorNome(Nome).SetTexto(Valor);
    QElapsedTimer Relogio;
    Relogio.start();
    Consulta.Abre();
    Linhas = 0;
    qint64 Soma = 0;
    for (; !Consulta.Fim(); Consulta.Proximo(), ++Linhas) {
        Soma += Consulta.Campo(1).GetInteiro() + Consulta.Campo(2).GetInteiro();
        for (int Campo = 3; Campo <= 6; ++Campo)
            Soma += Consulta.Campo(Campo).GetTexto().size();
    }
    const double Segundos = Relogio.nsecsElapsed() / 1e9;
    Consulta.Fecha();
    return Soma >= 0 ? Segundos : 0;
}

// Seconds of a search followed by a click on the name title.
double OrdenaPorNome(TFrPesquisarVelt& Frame, int& Linhas) {
    Frame.BtExecutarClick();
    QElapsedTimer Relogio;
    Relogio.start();
    Frame.DbgVeltItem->horizontalHeader()->sectionClicked(TCdsPesquisa::NM_NM_EMPR);
    Frame.DbgVeltItem->viewport()->repaint();
    Linhas = Frame.CdsPesquisa->Quantidade();
    return Relogio.nsecsElapsed() / 1e9;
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
        if (!TColecao::ObtemBancoDeclaracao())
            throw std::runtime_error("the declaration is not open");

        TFrPesquisarVelt Frame;
        Frame.resize(595, 292);
        Frame.Inicializa(&Velt, {});
        Frame.show();
        QApplication::processEvents();
        Frame.CbCriteriosCPFCNPJ->setCurrentIndex(3);

        std::vector<double> Primeiras;
        for (int Vez = 0; Vez < 5; ++Vez)
            Primeiras.push_back(PrimeirasLinhas(Frame));
        const TConsultaPesquisa Consulta = Frame.ConsultaAtual();

        std::vector<double> Razoes;
        int LidasConsulta = 0, LidasTela = 0;
        double TempoConsulta = 0, TempoTela = 0;
        for (int Vez = 0; Vez < 3; ++Vez) {
            TempoConsulta = LeConsulta(Consulta, LidasConsulta);
            TempoTela = OrdenaPorNome(Frame, LidasTela);
            Razoes.push_back(TempoTela > 0 ? TempoConsulta / TempoTela : 0);
        }
        Frame.Finaliza();
        DefineFabricaColecoes(nullptr);
        DefineObtemFonteCodigos({});

        std::printf("%d items, %d rows of persons\n", Quantidade, LidasConsulta);
        std::printf("statement fetched alone: %.0f rows/s; sorted by the title: %.0f rows/s\n",
                    LidasConsulta / std::max(TempoConsulta, 1e-9), LidasTela / std::max(TempoTela, 1e-9));
        std::printf("search first rows ms: %.1f\n", Mediana(Primeiras));
        std::printf("search sort ratio: %.3f\n", Mediana(Razoes));
        if (Salvos != Quantidade || LidasTela != LidasConsulta || LidasConsulta == 0) {
            std::fprintf(stderr, "unexpected results: %d saved, %d fetched, %d sorted\n", Salvos,
                         LidasConsulta, LidasTela);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    TColecao::LiberaBancos();
    return 0;
}

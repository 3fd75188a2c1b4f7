// The verification walk against the plain sequential read of the same items. A company declaration
// of 2006 gets its items through SalvaItem in batch mode (20 codes, persons and companies, values in
// several months); then its items are read in entry order through the items collection, and the
// walk runs over the whole declaration with a sink that only counts rows. Each runs three times and
// the best run counts. Prints items per second of both and the ratio walk / read (the walk should
// cost at most twice the read: a ratio of 0.5 or more).
//
//   bench_verificacao [items]      (default 100000)

#include "BancosTeste.h"
#include "DeclaracaoBench.h"
#include "Erros.h"
#include "FabricaColecoesBanco.h"
#include "FonteCodigos.h"
#include "GravadorMensagens.h"
#include "IBColecao.h"
#include "IBColecaoVeltItem.h"
#include "NomesArquivos.h"
#include "PastaTemporaria.h"
#include "Velt.h"
#include "VeltItem.h"
#include "VerificaPendencias.h"
#include "VerificadorPendencias.h"
#include "db/ServicosFb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

namespace {

// A sink that keeps nothing: it counts rows, and errors as the list would.
class TContaLinhas : public IVerificadorPendencias {
public:
    explicit TContaLinhas(TErros& Erros) : Erros(Erros) {}
    void AdicionaLinha(const QString&) override { ++Linhas; }
    bool AdicionaErros() override {
        for (quint16 i = 0; i < Erros.QtdeErros(); ++i) {
            ++Linhas;
            NumErros += Erros.GetErro(i)->Gravidade == GravidadeErro ? 1 : 0;
        }
        return false;
    }
    void AdicionaCabecalhoFundo(const QString&, const QString&) override { ++Linhas; }
    void AdicionaCabecalhoProcesso(const QString&, const QString&, bool) override { ++Linhas; }
    void SetaVerificados(int) override {}
    void SetaConcluida(bool) override {}
    bool GetParada() const override { return false; }
    int GetNumErros() const override { return NumErros; }

    int Linhas = 0;
    int NumErros = 0;

private:
    TErros& Erros;
};

// Items per second of the plain read of the declaration's items, from a fresh collection.
double LeItens(TVelt& Velt, int& Lidos) {
    QElapsedTimer Relogio;
    Relogio.start();
    Lidos = LeTodosItens(Velt, TColecaoVeltItem::OrdemEntrada);
    return Taxa(Lidos, Relogio.nsecsElapsed());
}

// Items per second of the walk over the whole declaration.
double Verifica(TVelt& Velt, TResultadoVerificacao& Resultado, int& Linhas) {
    TErros Erros;
    TContaLinhas Sink(Erros);
    int Contador = 0;
    QElapsedTimer Relogio;
    Relogio.start();
    Resultado = Velt.VerificaPendencias(Erros, Sink, Contador);
    const double Itens = Taxa(Resultado.Itens, Relogio.nsecsElapsed());
    Velt.LiberaColecoes();
    Linhas = Sink.Linhas;
    return Itens;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication Aplicacao(argc, argv);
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

        double Leitura = 0, Verificacao = 0;
        int Lidos = 0, Linhas = 0;
        TResultadoVerificacao Resultado;
        for (int Vez = 0; Vez < 3; ++Vez) {
            Leitura = std::max(Leitura, LeItens(Velt, Lidos));
            Verificacao = std::max(Verificacao, Verifica(Velt, Resultado, Linhas));
        }
        DefineFabricaColecoes(nullptr);
        DefineObtemFonteCodigos({});

        std::printf("%d items, 20 codes, 3 persons in 4, two codes per beneficiary\n", Quantidade);
        std::printf("%-40s %12s %8s\n", "", "items/s", "ratio");
        std::printf("%-40s %12.0f %8s\n", "sequential read of the items", Leitura, "1.000");
        std::printf("%-40s %12.0f %8.3f\n", "verification walk", Verificacao, Verificacao / Leitura);
        std::printf("walk: %d rows, %d errors, %d warnings\n", Linhas, Resultado.Erros, Resultado.Avisos);
        if (Salvos != Quantidade || Lidos != Quantidade || Resultado.Itens != Quantidade ||
            !Resultado.Concluida()) {
            std::fprintf(stderr, "unexpected results: %d saved, %d read, %d verified\n", Salvos, Lidos,
                         Resultado.Itens);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    TColecao::LiberaBancos();
    return 0;
}

// The import of a declaration file: a declaration of many items is written to a text file by the record
// writers, then imported into a new declaration; in the same run the same items are saved through
// SalvaItem in batch mode as the initial load of another new declaration, with the end of the load and
// the index statistics, as the import does. Prints lines per second of both and
// "ratio importacao: <batch save time / import time>". Fails unless the imported declaration holds
// as many items, and the same totals, as the file written.
//
//   bench_importacao [items]      (default 100000)

#include "ArquivoImportacaoBench.h"
#include "ArquivoVelt.h"
#include "BancosTeste.h"
#include "CodigoRetencao.h"
#include "FabricaColecoesBanco.h"
#include "FonteCodigos.h"
#include "IBColecao.h"
#include "IBColecaoVelt.h"
#include "IBColecaoVeltItem.h"
#include "ImportaVelt.h"
#include "NomesArquivos.h"
#include "PastaTemporaria.h"
#include "TotaisGeracao.h"
#include "Velt.h"
#include "VeltItem.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

using namespace ArquivoImportacaoBench;

int main(int argc, char** argv) {
    const int Quantidade = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (Quantidade <= 0) {
        std::fprintf(stderr, "usage: %s [items]\n", argv[0]);
        return 2;
    }
    TPastaTemporaria Pasta;
    BancosTeste::CriaCatalogoDoEsquema();
    BancosTeste::CriaModeloDoEsquema();
    InstalaColecoesBanco();
    int Falhas = 0;
    {
        TColecaoVelt Catalogo;

        // The file, written by the record writers.
        const QString Arquivo = Pasta.Arquivo(QStringLiteral("declaracao.txt"));
        TDeclaracao Fonte(Cnpj(QStringLiteral("11222333")));
        TTotaisGeracao Totais;
        const int Linhas = GravaArquivo(Arquivo, Fonte.Velt, Quantidade, Totais, Falhas);
        if (Linhas < 0)
            return 1;

        // The import into a new declaration of the same declarant.
        TDeclaracao Alvo(Fonte.Velt.GetDeclarante()->GetNi());
        TParametrosImportacao Parametros;
        Parametros.Alvo = &Alvo.Velt;
        Parametros.Arquivo = Arquivo;
        Parametros.Catalogo = &Catalogo;
        TContadoresImportacao Contadores;
        QString NomeLog;
        int Resultado = -1;
        const double Importacao = Segundos([&] {
            TArquivoVelt Leitor;
            Resultado = Leitor.Importa(Parametros, Contadores, NomeLog);
        });
        Alvo.Velt.LiberaColecoes();
        const QString Banco =
            BancosTeste::ArquivoDados(NomeBancoDeclaracao(Alvo.Velt.GetDeclarante()->GetNi(), Ano));
        const QString Itens = BancosTeste::Valor(Banco, QStringLiteral("SELECT COUNT(*) FROM VELT_ITENS"));
        // The writer keeps its totals in ten-thousandths.
        const QString Somas = BancosTeste::Valor(
            Banco,
            QStringLiteral("SELECT CAST(SUM(REND_01) * 10000 AS BIGINT) || ' ' || CAST(SUM(IRRF_01) * 10000 "
                           "AS BIGINT) FROM VELT_ITENS"));
        const QString Esperadas = QString::number(Totais.Rendimento) + u' ' + QString::number(Totais.Imposto);

        // The anchor: the same items saved in batch mode as an initial load.
        TDeclaracao Carga(Cnpj(QStringLiteral("44555666")));
        Falhas += !Catalogo.IncluiDeclaracao(Carga.Velt);
        const double Gravacao = Segundos([&] {
            TColecaoVeltItem* Colecao = Carga.Velt.GetColecaoItens();
            Colecao->DefineCargaInicial(1);
            Colecao->DefineModoInterativo(0);
            TVeltItem Item(&Carga.Velt, &Carga.Velt);
            std::map<QString, TCodigoRetencao> Codigos;
            for (int i = 0; i < Quantidade; ++i) {
                PreencheItem(Item, i, Quantidade);
                // The code records as the import has them from its checks, looked up once each.
                TCodigoRetencao& Codigo = Codigos[Item.CodigoRetencao.COD_RETENCAO];
                if (Codigo.COD_RETENCAO.isEmpty()) {
                    Item.ValidaCodigoRetencao(Item);
                    Codigo = Item.CodigoRetencao;
                }
                Item.CodigoRetencao = Codigo;
                Falhas += Colecao->SalvaItem(Item) != TColecaoVeltItem::Incluido;
            }
            Colecao->DefineModoInterativo(1);
            Colecao->AtualizaEstatisticas({});
        });
        Carga.Velt.LiberaColecoes();

        std::printf("%d items, %d lines\n", Quantidade, Linhas);
        std::printf("%-45s %10.0f lines/s\n", "import of the declaration file", Linhas / Importacao);
        std::printf("%-45s %10.0f items/s\n", "SalvaItem, batch, initial load (anchor)",
                    Quantidade / Gravacao);
        std::printf("ratio importacao: %.3f\n", Gravacao / Importacao);
        if (Resultado != 0 || Falhas || Itens != QString::number(Quantidade) || Somas != Esperadas ||
            Contadores.BeneficiariosIncluidos != Quantidade) {
            std::fprintf(stderr,
                         "unexpected: result %d, %d failures, %s items, sums %s (written %s), %d added\n",
                         Resultado, Falhas, qPrintable(Itens), qPrintable(Somas), qPrintable(Esperadas),
                         Contadores.BeneficiariosIncluidos);
            Falhas = std::max(Falhas, 1);
        }
    }
    TColecao::LiberaBancos();
    DefineFabricaColecoes(nullptr);
    DefineObtemFonteCodigos(nullptr);
    return Falhas ? 1 : 0;
}

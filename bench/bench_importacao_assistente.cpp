// The import wizard around the declaration reader: the declaration of many items that
// bench_importacao writes is imported (a) through the wizard, driven from code with its window shown
// offscreen (Concluir on the file page: the declarant page, the preview and the import with its
// gauge), and (b) through TArquivoVelt::Importa alone, each into a fresh declaration of its own
// declarant, in turns. Prints the seconds of each and "ratio import wizard/reader: <reader time /
// wizard time>", the median of the runs (goal 0.9 or more). Fails unless every declaration holds the
// items and totals written.
//
//   bench_importacao_assistente [items [runs]]      (default 100000 and 3)

#include "AplicacaoTeste.h"
#include "ArquivoImportacaoBench.h"
#include "ArquivoVelt.h"
#include "BancosTeste.h"
#include "FAssistImportacao.h"
#include "GravadorMensagens.h"
#include "IBColecao.h"
#include "IBColecaoVelt.h"
#include "ImportaVelt.h"
#include "Mediana.h"
#include "NomesArquivos.h"
#include "PastaTemporaria.h"
#include "TelaBench.h"

#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace ArquivoImportacaoBench;

namespace {

// What the declaration's database holds: its items and the sums of January's income and tax, in
// ten-thousandths, as the writer kept them.
QString Conteudo(const QString& Ni) {
    const QString Banco = BancosTeste::ArquivoDados(NomeBancoDeclaracao(Ni, Ano));
    return BancosTeste::Valor(Banco, QStringLiteral("SELECT COUNT(*) || ' ' || CAST(SUM(REND_01) * 10000 AS "
                                                    "BIGINT) || ' ' || CAST(SUM(IRRF_01) * 10000 AS BIGINT) "
                                                    "FROM VELT_ITENS"));
}

} // namespace

int main(int argc, char** argv) {
    const int Quantidade = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int Rodadas = argc > 2 ? std::atoi(argv[2]) : 3;
    if (Quantidade <= 0 || Rodadas <= 0) {
        std::fprintf(stderr, "usage: %s [items [runs]]\n", argv[0]);
        return 2;
    }
    UsaTelaInvisivel();
    AplicacaoTeste();
    TPastaTemporaria Pasta;
    TGravadorMensagens Mensagens;
    BancosTeste::CriaCatalogoDoEsquema();
    BancosTeste::CriaModeloDoEsquema();
    int Falhas = 0;
    std::vector<double> Assistente, Leitor, Razoes;
    {
        TColecaoVelt Catalogo;
        int Linhas = 0;
        QString Esperado;
        for (int r = 0; r < Rodadas; ++r) {
            // Two declarants a run: the wizard's and the reader's, each a file of its own.
            const QString NiAssistente = Cnpj(QString::number(11222333 + 2 * r));
            const QString NiLeitor = Cnpj(QString::number(11222334 + 2 * r));
            QString Arquivos[2];
            for (int k = 0; k < 2; ++k) {
                TDeclaracao Fonte(k == 0 ? NiAssistente : NiLeitor);
                TTotaisGeracao Totais;
                Arquivos[k] = Pasta.Arquivo(QStringLiteral("declaracao-%1-%2.txt").arg(r).arg(k));
                Linhas = GravaArquivo(Arquivos[k], Fonte.Velt, Quantidade, Totais, Falhas);
                if (Linhas < 0)
                    return 1;
                Esperado = QString::number(Quantidade) + u' ' + QString::number(Totais.Rendimento) + u' ' +
                           QString::number(Totais.Imposto);
            }

            int Pagina = 0;
            int Adicionados = 0;
            const auto PeloAssistente = [&] {
                Assistente.push_back(Segundos([&] {
                    TFoAssistImportacao Form(Catalogo);
                    Falhas += !Form.AbreCatalogo();
                    Form.show();
                    Form.BtnAvancar->click();
                    Form.EdArquivo->setText(Arquivos[0]);
                    Form.BtnOK->click();
                    Pagina = Form.PaginaAtual;
                    Adicionados = Form.QtdeBenefAdicionados;
                }));
            };
            TDeclaracao Alvo(NiLeitor);
            Alvo.Velt.SetNatDeclarante(0);
            TParametrosImportacao Parametros;
            Parametros.Alvo = &Alvo.Velt;
            Parametros.Arquivo = Arquivos[1];
            Parametros.Catalogo = &Catalogo;
            TContadoresImportacao Contadores;
            QString NomeLog;
            int Resultado = -1;
            const auto PeloLeitor = [&] {
                Leitor.push_back(Segundos([&] {
                    TArquivoVelt Arquivo;
                    Resultado = Arquivo.Importa(Parametros, Contadores, NomeLog);
                }));
            };
            // Each goes first in every other run, so that a machine getting busier or quieter weighs
            // on both alike.
            if (r % 2 == 0) {
                PeloAssistente();
                PeloLeitor();
            } else {
                PeloLeitor();
                PeloAssistente();
            }
            Alvo.Velt.LiberaColecoes();
            Razoes.push_back(Leitor.back() / Assistente.back());
            std::printf("run %d: wizard %.2f s, reader %.2f s, ratio %.3f\n", r + 1, Assistente.back(),
                        Leitor.back(), Razoes.back());

            const QString NoAssistente = Conteudo(NiAssistente);
            const QString NoLeitor = Conteudo(NiLeitor);
            if (Pagina != TFoAssistImportacao::PaginaResumo || Adicionados != Quantidade || Resultado != 0 ||
                NoAssistente != Esperado || NoLeitor != Esperado) {
                std::fprintf(stderr,
                             "unexpected: wizard on page %d with %d added, reader result %d; held %s and %s, "
                             "written %s\n",
                             Pagina, Adicionados, Resultado, qPrintable(NoAssistente), qPrintable(NoLeitor),
                             qPrintable(Esperado));
                ++Falhas;
            }
        }
        std::printf("%d items, %d lines, %d runs\n", Quantidade, Linhas, Rodadas);
        std::printf("%-40s %8.2f s\n", "import through the wizard (median)", Mediana(Assistente));
        std::printf("%-40s %8.2f s\n", "TArquivoVelt::Importa alone (median)", Mediana(Leitor));
        std::printf("ratio import wizard/reader: %.3f\n", Mediana(Razoes));
        for (const auto& m : Mensagens.Mensagens())
            std::fprintf(stderr, "message: %s\n", qPrintable(m.Texto));
    }
    TColecao::LiberaBancos();
    return Falhas ? 1 : 0;
}

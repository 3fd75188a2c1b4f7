// The print wizard's list of declarations against the same query fetched through the database layer
// alone, over a catalog of many declarations.
//
//   bench_relatorios [declarations]   (default 5000)
//
// "ratio declaration list/query": the query opened and every row read through the database layer /
// from Avançar on the printout page (no declaration open) to the list page showing its first rows
// (offscreen), best of 5 each, same run.

#include "DeclaracaoBench.h"
#include "FAssistRelatorios.h"
#include "GravadorMensagens.h"
#include "IBColecaoVelt.h"
#include "PastaTemporaria.h"
#include "TelaBench.h"
#include "db/ConsultaFb.h"
#include "db/TransacaoFb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Catalog rows only: the list never opens a declaration's own database.
void PreencheCatalogo(int Quantidade) {
    TTransacaoFb Transacao(TColecao::ObtemBancoPrincipal());
    Transacao.Inicia();
    // One insert is reused for every row, with its parameters set again by name, and all rows
    // share one transaction, so there is a single commit at the end.
    TConsultaFb Insere(&Transacao,
                       QStringLiteral("insert into VELTS (VELT_DK, AN_RETENCA, IN_PF_PJ, NR_PF_PJ, "
                                      "NM_NM_EMPR, ARQUIVO) values (:DK, :ANO, :TIPO, :NR, :NOME, :ARQ)"));
    for (int i = 0; i < Quantidade; ++i) {
        // Every third row is type 1 with a nine-digit number, the others type 2 with twelve
        // digits: i = 3 gives 100000003, i = 4 gives 200000040001. Adding i keeps the numbers
        // distinct within each type.
        const bool Pessoa = i % 3 == 0;
        Insere.ParametroPorNome(QStringLiteral("DK")).SetInteiro(i + 1);
        // Years cycle from 2000 to 2006, so i = 7 is back at 2000.
        Insere.ParametroPorNome(QStringLiteral("ANO")).SetTexto(QString::number(2000 + i % 7));
        Insere.ParametroPorNome(QStringLiteral("TIPO"))
            .SetTexto(Pessoa ? QStringLiteral("1") : QStringLiteral("2"));
        Insere.ParametroPorNome(QStringLiteral("NR"))
            .SetTexto(Pessoa ? QString::number(100000000 + i)
                             : QString::number(20000000 + i) + QStringLiteral("0001"));
        Insere.ParametroPorNome(QStringLiteral("NOME")).SetTexto(QStringLiteral("DECLARANTE %1 LTDA").arg(i));
        Insere.ParametroPorNome(QStringLiteral("ARQ")).SetTexto(QStringLiteral("VELT%1.GDB").arg(i));
        Insere.Executa();
    }
    Transacao.Confirma();
}

double Segundos(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    const int Quantidade = argc > 1 ? std::atoi(argv[1]) : 5000;
    // atoi gives 0 for text that is not a number, so such an argument ends here together with zero
    // and negative counts.
    if (Quantidade <= 0) {
        std::fprintf(stderr, "usage: %s [declarations]\n", argv[0]);
        return 2;
    }
    // Must come before the QApplication, since Qt chooses its platform while that object is built.
    UsaTelaInvisivel();
    QApplication App(argc, argv);
    TPastaTemporaria Pasta;
    TGravadorMensagens Mensagens;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Pasta.Arquivo(QStringLiteral("config"))));
    InstalaBancosBench();
    PreencheCatalogo(Quantidade);

    const QString Sql =
        QStringLiteral("select VELT_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, AN_RETENCA from VELTS\n"
                       "order by IN_PF_PJ, NR_PF_PJ");
    // Start values far above any real time, so the first round always replaces them.
    double MelhorConsulta = 1e30, MelhorPagina = 1e30;
    int Linhas = 0;
    for (int k = 0; k < 5; ++k) {
        QElapsedTimer t;
        t.start();
        {
            TTransacaoFb Transacao(TColecao::ObtemBancoPrincipal());
            Transacao.Inicia();
            TConsultaFb Consulta(&Transacao, Sql);
            Consulta.Abre();
            int n = 0;
            for (; !Consulta.EstaVazia() && !Consulta.Fim(); Consulta.Proximo()) {
                // Fields are numbered from 1, so c from 0 to 4 reads the five selected columns.
                for (int c = 0; c < 5; ++c)
                    Consulta.Campo(c + 1).GetTexto();
                ++n;
            }
            Consulta.Fecha();
            Transacao.Confirma();
            Linhas = n;
        }
        // Read after the block closes, so the time also covers the commit and the destruction of
        // the query and its transaction.
        MelhorConsulta = std::min(MelhorConsulta, Segundos(t));

        // A new form and catalog each round, so no round starts with a list already loaded in the
        // form. Erros is declared before Velt and therefore outlives it.
        TErros Erros;
        TVelt Velt;
        Velt.SetErros(&Erros);
        TColecaoVelt Catalogo;
        TFoAssistRelatorios Form(Velt, Catalogo);
        if (!Form.AbreCatalogo()) {
            std::fprintf(stderr, "catalog not opened\n");
            return 1;
        }
        Form.HabilitaOpcoes(true);
        Form.ExecutaEstadoAtual();
        Form.show();
        QCoreApplication::processEvents();
        Form.BtnAvancar->click();
        // Handles the events left by the first click before the clock restarts, keeping the
        // arrival at the printout page out of the figure.
        QCoreApplication::processEvents();
        t.restart();
        Form.BtnAvancar->click();
        // repaint draws at once, where update would only queue the drawing and leave it outside
        // the measured time.
        Form.DBGrDeclaracao->repaint();
        const double s = Segundos(t);
        // Checked after the time is taken; a wrong page or an empty list would otherwise pass as a
        // very fast round.
        if (Form.PaginaAtual != 7 || Form.IBQryVelts.Linhas().EstaVazia()) {
            std::fprintf(stderr, "the list page was not reached\n");
            return 1;
        }
        MelhorPagina = std::min(MelhorPagina, s);
        Form.hide();
    }
    std::printf("%d declarations (%d rows read)\n", Quantidade, Linhas);
    std::printf("query s: %.4f, list page s: %.4f\n", MelhorConsulta, MelhorPagina);
    // Above 1 the list page is quicker than the plain query: 0.02 s against 0.04 s gives 0.50.
    std::printf("ratio declaration list/query: %.2f\n", MelhorConsulta / MelhorPagina);
    return 0;
}

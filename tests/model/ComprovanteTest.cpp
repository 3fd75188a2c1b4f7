#include "Comprovante.h"

#include "CodigosErros.h"
#include "Erros.h"
#include "RendimentosTributaveis.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace {

constexpr qint64 Reais(qint64 r, qint64 Centavos = 0) {
    return r * 10000 + Centavos * 100;
}

// The rows of one item, filled month by month, and the totals a statement takes from them.
struct TLinhasItem {
    TCodigoRetencao Codigo;
    TRendimentosTributaveis Tributaveis;
    TCompensacao Compensacao;
    TSubJudice SubJudice;

    TLinhasItem(const char* Cod, const char* Regime, const char* Resumo = "RESUMO") {
        Codigo.COD_RETENCAO = QString::fromUtf8(Cod);
        Codigo.REGIME = QString::fromUtf8(Regime);
        Codigo.RESUMO = QString::fromUtf8(Resumo);
    }
    // Income, deductions and tax of one month.
    TLinhasItem& Mes(int M, qint64 Rendimento, qint64 Deducao = 0, qint64 Imposto = 0) {
        Tributaveis.GetRendimento(M)->SetValor(Rendimento);
        Tributaveis.GetDeducao(M)->SetValor(Deducao);
        Tributaveis.GetImposto(M)->SetValor(Imposto);
        return *this;
    }
    TLinhasItem& Suspenso(int M, qint64 Rendimento, qint64 Deducao, qint64 Imposto, qint64 Deposito) {
        SubJudice.GetRendimento(M)->SetValor(Rendimento);
        SubJudice.GetDeducao(M)->SetValor(Deducao);
        SubJudice.GetImposto(M)->SetValor(Imposto);
        SubJudice.GetDeposito(M)->SetValor(Deposito);
        return *this;
    }
    TLinhasItem& Compensado(int M, qint64 AnoCalendario, qint64 AnosAnteriores) {
        Compensacao.GetAnoCalendario(M)->SetValor(AnoCalendario);
        Compensacao.GetAnosAnteriores(M)->SetValor(AnosAnteriores);
        return *this;
    }
    std::unique_ptr<TTotaisVeltItem> Totais() {
        auto T = std::make_unique<TTotaisVeltItem>();
        T->Calcula(Codigo, Tributaveis, Compensacao, SubJudice);
        return T;
    }
};

struct TValoresQuadros {
    qint64 TotRend, ImpostoRetido, DeducoesDeclaracao, DecimoTerceiro, ExclusivaOutros;
};

TValoresQuadros LeQuadros(TComprovantePF& C) {
    return {C.QuadroTributaveis.TotRend.GetValor(), C.QuadroTributaveis.ImpostoRetido.GetValor(),
            C.QuadroTributaveis.DeducoesDeclaracao.GetValor(), C.QuadroExclusiva.DecimoTerceiro.GetValor(),
            C.QuadroExclusiva.ExclusivaOutros.GetValor()};
}

} // namespace

// ------------------------------------------------------------------------------------------ item totals

TEST(TTotaisVeltItem, TotaisPorMesDoItem) {
    TLinhasItem Item("0561", "C");
    Item.Mes(1, Reais(1000), Reais(100), Reais(50))
        .Mes(12, Reais(2000, 50), Reais(10), Reais(80))
        .Mes(13, Reais(3000), Reais(200), Reais(300))
        .Compensado(2, Reais(5), Reais(7))
        .Compensado(13, Reais(11), Reais(13))
        .Suspenso(3, Reais(400), Reais(40), Reais(30), Reais(20))
        .Suspenso(13, Reais(500), Reais(60), Reais(35), Reais(25));
    const auto T = Item.Totais();

    EXPECT_EQ(T->GetCodRetencao(), u"0561");
    EXPECT_EQ(T->Rendimento.GetValor(), Reais(3000, 50)); // the 13th salary apart
    EXPECT_EQ(T->Deducoes.GetValor(), Reais(110));
    EXPECT_EQ(T->ImpostoRetido.GetValor(), Reais(130 + 5 + 7));
    EXPECT_EQ(T->CompensacaoAnosAnteriores.GetValor(), Reais(7 + 13));
    // Income less deductions less the month's tax and both compensations.
    EXPECT_EQ(T->DecimoTerceiro.GetValor(), Reais(3000 - 200 - 300 - 11 - 13));
    // The suspended thirteenth leaves its tax alone and takes out the deposit.
    EXPECT_EQ(T->DecimoTerceiroSubJudice.GetValor(), Reais(500 - 60 - 25));
    EXPECT_EQ(T->RendimentoSubJudice.GetValor(), Reais(400));
    EXPECT_EQ(T->DeducoesSubJudice.GetValor(), Reais(40));
    EXPECT_EQ(T->ImpostoSubJudice.GetValor(), Reais(30));
    EXPECT_EQ(T->DepositoJudicial.GetValor(), Reais(20));
}

TEST(TTotaisVeltItem, TiradosUmaVezNaoSeguemOItem) {
    TLinhasItem Item("0561", "C");
    Item.Mes(1, Reais(100)).Mes(13, Reais(10), 0, Reais(30));
    const auto T = Item.Totais();
    Item.Mes(1, Reais(999));
    Item.Codigo.RESUMO = "OUTRO";
    EXPECT_EQ(T->Rendimento.GetValor(), Reais(100));
    EXPECT_EQ(T->Codigo.RESUMO, u"RESUMO");
    // A thirteenth salary eaten by its tax is kept negative and reads 0.
    EXPECT_EQ(T->DecimoTerceiro.GetValorComSinal(), Reais(-20));
    EXPECT_EQ(T->DecimoTerceiro.GetValor(), 0);
}

// ------------------------------------------------------------------------------- person statement boxes

TEST(TComprovantePF, QuadrosPorRegime) {
    const struct {
        const char* Regime;
        TValoresQuadros Esperado;
        int Parciais;
    } Casos[] = {
        // income 1000, deductions 100, tax 50 + compensation 10; suspended 300/30/20, deposit 40;
        // 13th 200 - 20 - 15; suspended 13th 60 - 6 - 4
        {"C", {Reais(1300), Reais(60 + 40), Reais(130), Reais(165 + 50), 0}, 0},
        {"E", {0, 0, 0, Reais(165 + 50), Reais(1000 - 100 - 60 + 300 - 30 - 40)}, 0},
        // nothing compensable yet: the partial income is all exclusive, net of its tax
        {"P", {0, 0, 0, Reais(165 + 50), Reais(1000 - 60)}, 1},
        {"N", {0, 0, 0, Reais(165 + 50), 0}, 0},
        {"F", {0, 0, 0, 0, 0}, 0},
    };
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(Caso.Regime);
        TLinhasItem Item("1234", Caso.Regime);
        Item.Mes(1, Reais(1000), Reais(100), Reais(50))
            .Compensado(1, Reais(10), 0)
            .Suspenso(2, Reais(300), Reais(30), Reais(20), Reais(40))
            .Mes(13, Reais(200), Reais(20), Reais(15))
            .Suspenso(13, Reais(60), Reais(6), Reais(3), Reais(4));
        TComprovantePF C(nullptr, "2006");
        C.AdicionaTotais(Item.Totais());
        const TValoresQuadros V = LeQuadros(C);
        EXPECT_EQ(V.TotRend, Caso.Esperado.TotRend);
        EXPECT_EQ(V.ImpostoRetido, Caso.Esperado.ImpostoRetido);
        EXPECT_EQ(V.DeducoesDeclaracao, Caso.Esperado.DeducoesDeclaracao);
        EXPECT_EQ(V.DecimoTerceiro, Caso.Esperado.DecimoTerceiro);
        EXPECT_EQ(V.ExclusivaOutros, Caso.Esperado.ExclusivaOutros);
        EXPECT_EQ(C.QtdeRendimentosParciais(), Caso.Parciais);
        EXPECT_EQ(C.TemRendimentos(), Caso.Regime[0] != 'F');
    }
}

TEST(TComprovantePF, SomaOsItensDeVariosCodigos) {
    TLinhasItem A("0561", "C"), B("3208", "C"), Ex("0588", "E");
    A.Mes(1, Reais(1000), Reais(100), Reais(50));
    B.Mes(5, Reais(500), Reais(20), Reais(25));
    Ex.Mes(2, Reais(300), 0, Reais(30)).Mes(13, Reais(70));
    TComprovantePF C(nullptr, "2006");
    C.AdicionaTotais(A.Totais());
    C.AdicionaTotais(B.Totais());
    C.AdicionaTotais(Ex.Totais());
    EXPECT_EQ(C.QuadroTributaveis.TotRend.GetValor(), Reais(1500));
    EXPECT_EQ(C.QuadroTributaveis.ImpostoRetido.GetValor(), Reais(75));
    EXPECT_EQ(C.QuadroTributaveis.DeducoesDeclaracao.GetValor(), Reais(120));
    EXPECT_EQ(C.QuadroExclusiva.ExclusivaOutros.GetValor(), Reais(270));
    EXPECT_EQ(C.QuadroExclusiva.DecimoTerceiro.GetValor(), Reais(70));
    EXPECT_EQ(C.QtdeTotaisItens(), 3);
}

TEST(TComprovantePF, ParcelaCompensavelMoveValoresEntreQuadros) {
    TLinhasItem Item("1889", "P");
    Item.Mes(3, Reais(1000), 0, Reais(100));
    TComprovantePF C(nullptr, "2006");
    C.AdicionaTotais(Item.Totais());
    ASSERT_EQ(C.BuscaRendimentoParcial("1889"), 0);
    EXPECT_EQ(C.BuscaRendimentoParcial("0561"), -1);

    TRendimentoParcial& P = *C.GetRendimentoParcial(0);
    P.RendCompensavel.SetTexto("400,00");
    P.IrrfCompensavel.SetTexto("150,00");
    C.AjustaRendimentoParcial(0);
    EXPECT_EQ(P.IrrfCompensavel.GetValor(), Reais(100));
    EXPECT_EQ(P.RendimentoRestante.GetValor(), Reais(600));
    EXPECT_EQ(P.ImpostoRestante.GetValor(), 0);
    EXPECT_EQ(C.QuadroTributaveis.TotRend.GetValor(), Reais(400));
    EXPECT_EQ(C.QuadroTributaveis.ImpostoRetido.GetValor(), Reais(100));
    EXPECT_EQ(C.QuadroExclusiva.ExclusivaOutros.GetValor(), Reais(600));

    // Giving the share back returns it to box 5.
    P.RendCompensavel.SetValor(0);
    P.IrrfCompensavel.SetValor(0);
    EXPECT_TRUE(P.EstaZerado());
    EXPECT_EQ(C.QuadroTributaveis.TotRend.GetValor(), 0);
    EXPECT_EQ(C.QuadroExclusiva.ExclusivaOutros.GetValor(), Reais(900));
}

TEST(TRendimentoParcial, AjustaDentroDoItem) {
    const struct {
        qint64 Rendimento, Imposto; // of the item
        qint64 Rend, Irrf;          // typed
        qint64 RendFinal, IrrfFinal;
    } Casos[] = {
        {Reais(1000), Reais(100), Reais(400), Reais(150), Reais(400), Reais(100)},
        // the income is cut to the item's; with no income left, no tax may stay either
        {Reais(1000), Reais(100), Reais(1500), Reais(50), Reais(1000), Reais(100)},
        {Reais(1000), Reais(100), Reais(30), Reais(80), Reais(30), Reais(30)}, // no more tax than income
        // remaining income 50 below remaining tax 300: the compensable tax grows by 250
        {Reais(1000), Reais(500), Reais(950), Reais(200), Reais(950), Reais(450)},
        // the raise stops at the item's tax
        {Reais(100), Reais(500), Reais(100), Reais(0), Reais(100), Reais(500)},
        {Reais(1000), Reais(100), 0, 0, 0, 0},
    };
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(testing::Message()
                     << Caso.Rendimento << " " << Caso.Imposto << " " << Caso.Rend << " " << Caso.Irrf);
        TTotaisVeltItem T;
        T.Rendimento.SetValor(Caso.Rendimento);
        T.ImpostoRetido.SetValor(Caso.Imposto);
        TRendimentoParcial P(T);
        P.RendCompensavel.SetValor(Caso.Rend);
        P.IrrfCompensavel.SetValor(Caso.Irrf);
        P.Ajusta();
        EXPECT_EQ(P.RendCompensavel.GetValor(), Caso.RendFinal);
        EXPECT_EQ(P.IrrfCompensavel.GetValor(), Caso.IrrfFinal);
        EXPECT_EQ(P.RendimentoRestante.GetValor(), Caso.Rendimento - Caso.RendFinal);
        EXPECT_EQ(P.ImpostoRestante.GetValor(), Caso.Imposto - Caso.IrrfFinal);
    }
}

TEST(TComprovantePF, AjustaIgnoraIndiceInexistente) {
    TComprovantePF C(nullptr, "2006");
    C.AjustaRendimentoParcial(0);
    C.AjustaRendimentoParcial(-1);
    EXPECT_EQ(C.QtdeRendimentosParciais(), 0);
}

// ------------------------------------------------------------------------------------------- deductions

TEST(TComprovantePF, ValidaDeducoes) {
    const struct {
        qint64 NaVelt;                                 // deductions of the taxable item
        qint64 PrevOficial, PrevPrivada, PensaoAlim;   // lines 02 to 04
        qint64 DeducaoParcial, RendCompensavelParcial; // of a partial income
        quint16 Esperado;
    } Casos[] = {
        {0, 0, 0, 0, 0, 0, 0},
        {Reais(100), 0, 0, 0, 0, 0, 307}, // nothing stated on the statement
        {Reais(100), Reais(60), Reais(30), Reais(10), 0, 0, 0},
        {Reais(100), Reais(60), Reais(30), Reais(10, 1), 0, 0, 192},
        {Reais(100), Reais(50), 0, 0, 0, 0, 307}, // the dependants, presumably
        {0, Reais(1), 0, 0, 0, 0, 192},
        // the deductions of a partial income count once a share is compensable
        {Reais(100), Reais(150), 0, 0, Reais(50), Reais(1), 0},
        {Reais(100), Reais(150), 0, 0, Reais(50), 0, 192},
        {Reais(100), Reais(100), 0, 0, Reais(50), Reais(1), 307},
        // with nothing on the statement the partial incomes do not matter
        {0, 0, 0, 0, Reais(50), Reais(1), 0},
    };
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(testing::Message()
                     << Caso.NaVelt << " " << Caso.PrevOficial << " " << Caso.PrevPrivada << " "
                     << Caso.PensaoAlim << " " << Caso.DeducaoParcial << " " << Caso.RendCompensavelParcial);
        TLinhasItem Tributavel("0561", "C"), Parcial("1889", "P");
        Tributavel.Mes(1, Reais(5000), Caso.NaVelt, Reais(100));
        Parcial.Mes(1, Reais(5000), Caso.DeducaoParcial, Reais(100));
        TComprovantePF C(nullptr, "2006");
        C.AdicionaTotais(Tributavel.Totais());
        C.AdicionaTotais(Parcial.Totais());
        C.QuadroTributaveis.PrevOficial.SetValor(Caso.PrevOficial);
        C.QuadroTributaveis.PrevPrivada.SetValor(Caso.PrevPrivada);
        C.QuadroTributaveis.PensaoAlim.SetValor(Caso.PensaoAlim);
        C.GetRendimentoParcial(0)->RendCompensavel.SetValor(Caso.RendCompensavelParcial);
        EXPECT_EQ(C.ValidaDeducoes(), Caso.Esperado);
        EXPECT_EQ(C.PodeImprimir(), Caso.Esperado != 192);
    }
}

// ------------------------------------------------------------------------------------- 65-and-over line

TEST(TMonetarioMais65, TetoPorAno) {
    const struct {
        const char* Ano;
        const char* Texto;
        quint16 Esperado;
    } Casos[] = {
        {"2001", "11.700,00", 0},
        {"2001", "11.700,01", 193},
        {"1999", "11.700,01", 193},
        {"2002", "16.231,44", 0},
        {"2002", "11.700,01", 0},
        {"2005", "16.231,44", 0},
        {"2005", "16.231,45", 194},
        {"2006", "16.231,45", 0},
        {"2006", "16.249,44", 0},
        {"2006", "16.249,45", 195},
        {"2007", "16.342,56", 0},
        {"2007", "16.342,57", 196},
        {"2007", "100.000.000.000,00", 196}, // the year's exemption is checked first
        {"2006", "0,00", 0},
    };
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(testing::Message() << Caso.Ano << " " << Caso.Texto);
        TMonetarioMais65 Valor;
        Valor.SetAno(QString::fromUtf8(Caso.Ano));
        Valor.SetValor(Reais(1));
        const quint16 Codigo = CodigoRecusado<EMonetarioInvalido>([&] { Valor.SetTexto(Caso.Texto); });
        EXPECT_EQ(Codigo, Caso.Esperado);
        if (Codigo != 0) {
            EXPECT_EQ(Valor.GetValor(), Reais(1)); // a refused amount leaves the stored one
        }
    }
}

TEST(TMonetarioMais65, MensagemDoTeto) {
    TMonetarioMais65 Valor;
    Valor.SetAno("2005");
    try {
        Valor.SetTexto("20000");
        FAIL();
    } catch (const EMonetarioInvalido& Erro) {
        EXPECT_EQ(Erro.Mensagem(), u"O valor informado neste campo não pode exceder R$16.231,44.");
    }
}

TEST(TMonetarioMais65, CarregaGuardaERegistraOErro) {
    TErros Erros;
    TMonetarioMais65 Valor;
    Valor.SetAno("2006");
    Valor.SetErros(&Erros);
    Valor.CarregaValor(Reais(16249, 44));
    EXPECT_TRUE(Codigos(Erros).empty());
    Valor.CarregaValor(Reais(20000));
    EXPECT_EQ(Valor.GetValor(), Reais(20000));
    EXPECT_EQ(Codigos(Erros), std::vector<quint16>{195});
}

TEST(TComprovantePF, Mais65TemOAnoDoComprovante) {
    TComprovantePF C(nullptr, "2005");
    EXPECT_EQ(C.QuadroIsentos.Mais65.GetAno(), u"2005");
    EXPECT_EQ(CodigoRecusado<EMonetarioInvalido>([&] { C.QuadroIsentos.Mais65.SetTexto("16231,45"); }), 194);
}

// ---------------------------------------------------------------------------------------------- nature

TEST(TComprovantePF, NaturezaDoMaiorRendimento) {
    TLinhasItem A("0561", "C", "Trabalho assalariado"), B("3208", "C", "Aluguéis"), D("0588", "E", "Outro");
    A.Mes(1, Reais(500));
    B.Mes(1, Reais(500)); // a tie keeps the first
    D.Mes(1, Reais(800));
    TComprovantePF C(nullptr, "2006");
    EXPECT_TRUE(C.EhNaturezaPadrao()); // no item, no nature
    C.AdicionaTotais(A.Totais());
    C.AdicionaTotais(B.Totais());
    EXPECT_EQ(C.Natureza.GetTexto(), u"Trabalho assalariado");
    C.AdicionaTotais(D.Totais());
    EXPECT_EQ(C.Natureza.GetTexto(), u"Outro");
    EXPECT_EQ(C.GetMaiorRendimento()->GetCodRetencao(), u"0588");

    C.Natureza.SetTexto("  outro ");
    EXPECT_TRUE(C.EhNaturezaPadrao());
    C.Natureza.SetTexto("Aluguéis");
    EXPECT_FALSE(C.EhNaturezaPadrao());
}

// ------------------------------------------------------------------------------------ modified and clear

TEST(TComprovantePF, ModificadoSoPeloQueOUsuarioInforma) {
    TLinhasItem Item("1889", "P");
    Item.Mes(1, Reais(1000), 0, Reais(100));
    TComprovantePF C(nullptr, "2006");
    C.AdicionaTotais(Item.Totais());
    C.SetModificado(false);
    EXPECT_FALSE(C.GetModificado());

    TLinhasItem Outro("0561", "C"); // what the items bring is not the user's
    Outro.Mes(1, Reais(10));
    C.AdicionaTotais(Outro.Totais());
    EXPECT_FALSE(C.GetModificado());

    C.GetRendimentoParcial(0)->IrrfCompensavel.SetValor(Reais(5));
    EXPECT_TRUE(C.GetModificado());
    C.SetModificado(false);
    EXPECT_FALSE(C.GetModificado());
    EXPECT_FALSE(C.GetRendimentoParcial(0)->GetModificado());

    for (TDadoBasico* Campo :
         std::initializer_list<TDadoBasico*>{&C.QuadroTributaveis.PensaoAlim, &C.QuadroIsentos.Diarias,
                                             &C.QuadroIsentos.IsentoTextoOutros, &C.InfoCompl, &C.Natureza}) {
        Campo->SetTexto("12");
        EXPECT_TRUE(C.GetModificado());
        C.SetModificado(false);
    }
}

TEST(TComprovantePF, LimpaRecomecaDoZero) {
    TLinhasItem A("0561", "C"), P("1889", "P"), E("0588", "E");
    A.Mes(1, Reais(1000), Reais(10), Reais(50)).Mes(13, Reais(100));
    P.Mes(1, Reais(500), 0, Reais(20));
    E.Mes(1, Reais(300));
    TComprovantePF C(nullptr, "2006");
    C.AdicionaTotais(A.Totais());
    C.AdicionaTotais(P.Totais());
    C.AdicionaTotais(E.Totais());
    C.QuadroTributaveis.PrevOficial.SetValor(Reais(10));
    C.QuadroIsentos.Lucro.SetValor(Reais(5));
    C.InfoCompl.SetTexto("nota");
    C.Limpa();

    EXPECT_FALSE(C.TemRendimentos());
    EXPECT_EQ(C.QtdeRendimentosParciais(), 0);
    EXPECT_EQ(C.GetMaiorRendimento(), nullptr);
    EXPECT_EQ(C.Natureza.GetTexto(), u"");
    EXPECT_EQ(C.InfoCompl.GetTexto(), u"");
    EXPECT_EQ(C.QuadroTributaveis.PrevOficial.GetValor(), 0);
    EXPECT_EQ(C.QuadroIsentos.Lucro.GetValor(), 0);
    const TValoresQuadros V = LeQuadros(C);
    EXPECT_EQ(V.TotRend + V.ImpostoRetido + V.DeducoesDeclaracao + V.DecimoTerceiro + V.ExclusivaOutros, 0);

    // The boxes still sum what comes next.
    C.AdicionaTotais(A.Totais());
    C.AdicionaTotais(P.Totais());
    C.AdicionaTotais(E.Totais());
    C.GetRendimentoParcial(0)->RendCompensavel.SetValor(Reais(100));
    EXPECT_EQ(C.QuadroTributaveis.TotRend.GetValor(), Reais(1100));
    EXPECT_EQ(C.QuadroExclusiva.ExclusivaOutros.GetValor(), Reais(300 + 400 - 20));
    EXPECT_EQ(C.QuadroExclusiva.DecimoTerceiro.GetValor(), Reais(100));
}

// ------------------------------------------------------------------------------------- income detail

TEST(TComprovantePF, MontaDetalheRendimentos) {
    const QString Cabecalho = "Os rendimentos seguintes estão informados nas linhas 3.01 e/ou 5.02:";
    {
        SCOPED_TRACE("one line is no detail");
        TLinhasItem A("0561", "C", "Salário");
        A.Mes(1, Reais(1000));
        TComprovantePF C(nullptr, "2006");
        C.AdicionaTotais(A.Totais());
        QStringList Linhas{"informação do usuário"};
        C.MontaDetalheRendimentos(Linhas);
        EXPECT_EQ(Linhas, QStringList{"informação do usuário"});
    }
    {
        SCOPED_TRACE("suspended income makes two lines");
        TLinhasItem A("0561", "C", "Salário");
        A.Mes(1, Reais(1000)).Suspenso(2, Reais(2500, 5), 0, 0, Reais(1234, 56));
        TComprovantePF C(nullptr, "2006");
        C.AdicionaTotais(A.Totais());
        QStringList Linhas{"antes"};
        C.MontaDetalheRendimentos(Linhas);
        EXPECT_EQ(Linhas, (QStringList{"antes", Cabecalho, " - Salário: R$ 3.500,05",
                                       "      ** Parcela com exigibilidade suspensa: R$ 2.500,05   Deposito "
                                       "Judicial: R$ 1.234,56"}));
    }
    {
        SCOPED_TRACE("items without income are left out, the order is the items'");
        TLinhasItem A("0561", "P", "Parcial"), Zero("3208", "C", "Zero"), D("5928", "C", "Depósito"),
            B("0588", "E", "Exclusivo");
        A.Mes(1, Reais(10));
        D.Suspenso(1, 0, 0, 0, Reais(7));
        B.Mes(2, Reais(1234567, 89));
        TComprovantePF C(nullptr, "2006");
        for (TLinhasItem* Item : {&A, &Zero, &D, &B})
            C.AdicionaTotais(Item->Totais());
        QStringList Linhas;
        C.MontaDetalheRendimentos(Linhas);
        EXPECT_EQ(Linhas, (QStringList{Cabecalho, " - Parcial: R$ 10,00", " - Depósito: R$ 0,00",
                                       " - Exclusivo: R$ 1.234.567,89"}));
    }
}

// ------------------------------------------------------------------------------------ company statement

TEST(TComprovantePJ, LinhasDosMesesComRendimento) {
    TLinhasItem Servicos("1708", "C", "Serviços"), Retencao("5952", "C", "CSLL"), Financeiro("3426", "F"),
        Isento("9999", "N");
    Retencao.Codigo.IN4 = true;
    Servicos.Mes(1, Reais(100), 0, Reais(1, 50)).Mes(3, Reais(300), 0, Reais(4, 50)).Mes(13, Reais(999));
    Retencao.Mes(2, Reais(200), 0, Reais(9, 30));
    Financeiro.Mes(1, Reais(50));
    Isento.Mes(1, Reais(60));

    TComprovantePJ C(nullptr);
    EXPECT_FALSE(C.TemRendimentos());
    for (TLinhasItem* Item : {&Servicos, &Retencao, &Financeiro, &Isento})
        C.AdicionaRendimentos(Item->Codigo, Item->Tributaveis);

    ASSERT_EQ(C.QtdeRendimentosMensais(), 3);
    const struct {
        const char* Codigo;
        int Mes;
        qint64 Rendimento, Imposto;
        bool In4;
    } Linhas[] = {{"1708", 1, Reais(100), Reais(1, 50), false},
                  {"1708", 3, Reais(300), Reais(4, 50), false},
                  {"5952", 2, Reais(200), Reais(9, 30), true}};
    for (int i = 0; i < 3; ++i) {
        const TRendimentoMensalPJ& L = *C.GetRendimentoMensal(i);
        EXPECT_EQ(L.GetCodRetencao(), QString(Linhas[i].Codigo));
        EXPECT_EQ(L.GetMes(), Linhas[i].Mes);
        EXPECT_EQ(L.Rendimento.GetValor(), Linhas[i].Rendimento);
        EXPECT_EQ(L.Imposto.GetValor(), Linhas[i].Imposto);
        EXPECT_EQ(L.GetIn4(), Linhas[i].In4);
        EXPECT_EQ(C.BuscaRendimentoMensal(Linhas[i].Codigo, Linhas[i].Mes), i);
    }
    EXPECT_EQ(C.BuscaRendimentoMensal("1708", 2), -1);
    EXPECT_EQ(C.Codigos.size(), 2u);
    EXPECT_TRUE(C.TemIn4());
    EXPECT_TRUE(C.TemOutros());
    EXPECT_TRUE(C.TemRendimentos());

    // The lines keep their own copy of the code.
    Servicos.Codigo.RESUMO = "mudou";
    EXPECT_EQ(C.GetRendimentoMensal(0)->GetNatRendimento(), u"Serviços");

    C.Limpa();
    EXPECT_EQ(C.QtdeRendimentosMensais(), 0);
    EXPECT_FALSE(C.TemIn4() || C.TemOutros());
}

TEST(TComprovantePJ, SoDecimoTerceiroNaoTemLinha) {
    TLinhasItem Item("1708", "C");
    Item.Mes(13, Reais(500), 0, Reais(10));
    TComprovantePJ C(nullptr);
    C.AdicionaRendimentos(Item.Codigo, Item.Tributaveis);
    EXPECT_EQ(C.QtdeRendimentosMensais(), 0);
    EXPECT_FALSE(C.TemOutros());
    EXPECT_FALSE(C.TemRendimentos());
}

TEST(TRendimentoMensalPJ, SetNatRendimento) {
    TCodigoRetencao Codigo;
    Codigo.RESUMO = "Serviços prestados";
    const struct {
        const char* Antes; // nature already stored, or null
        const char* Texto;
        const char* Natureza;
        bool Alterado;
    } Casos[] = {
        {nullptr, "  Consultoria  ", "Consultoria", true},
        {nullptr, "SERVIÇOS PRESTADOS ", "Serviços prestados", false}, // the code's own: nothing to keep
        {"Consultoria", "serviços prestados", "Serviços prestados", true},
        {"Consultoria", "Assessoria", "Assessoria", true},
        {"Consultoria", "  ", "Serviços prestados", true}, // an emptied nature falls back to the code's
    };
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(Caso.Texto);
        TRendimentoMensalPJ Linha(Codigo, 1, Reais(10), 0);
        if (Caso.Antes) {
            Linha.SetNatRendimento(Caso.Antes);
            Linha.Alterado = false;
        }
        Linha.SetNatRendimento(QString::fromUtf8(Caso.Texto));
        EXPECT_EQ(Linha.GetNatRendimento(), QString::fromUtf8(Caso.Natureza));
        EXPECT_EQ(Linha.Alterado, Caso.Alterado);
    }
}

TEST(TComprovantePJ, ModificadoPelasLinhasEPelosTextos) {
    TLinhasItem Item("1708", "C", "Serviços");
    Item.Mes(1, Reais(100)).Mes(2, Reais(100));
    TComprovantePJ C(nullptr);
    C.AdicionaRendimentos(Item.Codigo, Item.Tributaveis);
    C.SetModificado(false);
    EXPECT_FALSE(C.GetModificado());
    C.GetRendimentoMensal(1)->SetNatRendimento("Outra");
    EXPECT_TRUE(C.GetModificado());
    C.SetModificado(false);
    EXPECT_FALSE(C.GetRendimentoMensal(1)->Alterado);
    C.InfoComplIn4.SetTexto("x");
    EXPECT_TRUE(C.GetModificado());
}

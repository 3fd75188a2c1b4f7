/*
 * Checks how income statements are built from a declaration's items, how the parts the user adds
 * are stored, and how they come back. A test opens its database with Abre, loads a statement
 * through Carrega, changes it, saves it, and reads the tables through Valor. Codes come from a
 * small table in memory, and items from a real collection made by the fixture's factory. Persons
 * keep one row plus their partial incomes; companies keep a text for each changed line and a row
 * of texts. A statement is written only when marked as modified and when the declaration has a
 * key.
 */
#include "IBColecaoComprovante.h"
#include "BancoDeclaracaoTeste.h"
#include "BancosTeste.h"
#include "Comprovante.h"
#include "FabricaColecoes.h"
#include "FonteCodigos.h"
#include "IBColecaoCompensavel.h"
#include "IBColecaoComprovantePF.h"
#include "IBColecaoComprovantePJ.h"
#include "IBColecaoVeltItem.h"
#include "Identificadores.h"
#include "VeltItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Amounts are counted in ten-thousandths: Reais(16249, 44) is 162490000 + 4400 = 162494400.
constexpr qint64 Reais(qint64 r, qint64 Centavos = 0) {
    return r * 10000 + Centavos * 100;
}

// Identifiers as the tables hold them, without check digits; SetUp completes them through Cpf and
// Cnpj, splitting the company's into root and branch.
const QString BasePessoa = QStringLiteral("111444777");
const QString BaseEmpresa = QStringLiteral("112223330001");
const QString ResumoSalario = QStringLiteral("Rendimentos do trabalho assalariado");
const QString ResumoServicos = QStringLiteral("Remuneração de serviços profissionais");

// The codes the items of the fixture use.
class TCodigosTeste : public IFonteCodigos {
public:
    // The regime decides where an income ends up: "P" makes 6891 a partial income, "F" keeps the
    // financial income of 3426 out of the statement, and "C" is used for the rest.
    TCodigosTeste() {
        Adiciona("0561", "C", ResumoSalario).DEDUCAO = true;
        Adiciona("3208", "C", "Aluguéis");
        Adiciona("6891", "P", "Benefício ou resgate de seguro de vida");
        Adiciona("3426", "F", "Aplicações financeiras");
        Adiciona("5936", "C", "Decisão da Justiça do Trabalho").SUBJUDICE = true;
        Adiciona("1708", "C", ResumoServicos);
        Adiciona("5952", "C", "Retenção de CSLL, Cofins e PIS/Pasep").IN4 = true;
    }
    // Searches by code alone and ignores year and annex, so one entry serves the declaration and
    // its annexes. When the code is unknown the record is left as it came.
    bool BuscaCodigo(TCodigoRetencao& Registro) override {
        for (const TCodigoRetencao& c : Tabela)
            if (c.COD_RETENCAO == Registro.COD_RETENCAO) {
                // Kept aside because the assignment replaces the whole record, while the caller
                // expects the year and annex it asked for.
                const QString Ano = Registro.ANO, Anexo = Registro.ANEXO;
                Registro = c;
                Registro.ANO = Ano;
                Registro.ANEXO = Anexo;
                return true;
            }
        return false;
    }

private:
    // The reference points into the vector and may be lost at the next addition, so the
    // constructor sets the extra flag in the same statement.
    TCodigoRetencao& Adiciona(const char* Codigo, const char* Regime, const QString& Resumo) {
        Tabela.emplace_back();
        Tabela.back().COD_RETENCAO = QString::fromUtf8(Codigo);
        Tabela.back().REGIME = QString::fromUtf8(Regime);
        Tabela.back().RESUMO = Resumo;
        return Tabela.back();
    }
    std::vector<TCodigoRetencao> Tabela;
};

// An item of source Fonte with the given columns.
QString Item(int Fonte, const char* Codigo, const char* Tipo, const QString& Numero, const QString& Colunas,
             const QString& Valores, const QString& Chave = {}) {
    // An empty Chave leaves VELT_ITEM_DK out altogether and the database gives the key. The
    // arguments go in through a single arg call, so a percent sign inside a value is not taken for
    // a placeholder. Item(1, "3208", "1", BasePessoa, "REND_03", "500.00") gives an insert with
    // the values 1, '3208', '1', '111444777', 500.00.
    return QStringLiteral("INSERT INTO VELT_ITENS (%1E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ, %2) "
                          "VALUES (%3%4, '%5', '%6', '%7', %8);\n")
        .arg(Chave.isEmpty() ? QString() : QStringLiteral("VELT_ITEM_DK, "), Colunas,
             Chave.isEmpty() ? QString() : Chave + QStringLiteral(", "), QString::number(Fonte),
             QString::fromUtf8(Codigo), QString::fromUtf8(Tipo), Numero, Valores);
}

// A person with salaries (the largest income), rents, a partial income, financial income, a
// suspended income, and an item in an annex; a company with two codes, one of them of IN4.
QString ItensDoTeste() {
    // The beneficiaries are inserted before the items that refer to them. The item of 5936 has the
    // fixed key 50, which its JUDICIAIS row repeats. The person ends up with six items, one of
    // them in source 2, and the company with two; the expected totals of the tests are worked out
    // from these rows.
    return QStringLiteral(
               "INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES ('1', '%1', 'Ana');\n"
               "INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES ('2', '%2', 'Beta');\n")
               .arg(BasePessoa, BaseEmpresa) +
           Item(1, "0561", "1", BasePessoa, "REND_01, REND_02, DED_01, IRRF_01, REND_13",
                "1000.00, 2000.00, 100.00, 50.00, 500.00") +
           Item(1, "3208", "1", BasePessoa, "REND_03", "500.00") +
           Item(1, "6891", "1", BasePessoa, "REND_04, IRRF_04", "1000.00, 100.00") +
           Item(1, "3426", "1", BasePessoa, "REND_05", "9000.00") +
           Item(1, "5936", "1", BasePessoa, "REND_06, TEM_SUBJUDICE", "100.00, 1", "50") +
           QStringLiteral("INSERT INTO JUDICIAIS (E_VELT_ITEM_DK, REND_SUSP_06, DEP_JUD_06) VALUES (50, "
                          "200.00, 20.00);\n") +
           Item(2, "3208", "1", BasePessoa, "REND_07", "300.00") +
           Item(1, "1708", "2", BaseEmpresa, "REND_01, IRRF_01, REND_03, REND_13",
                "3000.00, 45.00, 1000.00, 70.00") +
           Item(1, "5952", "2", BaseEmpresa, "REND_02", "800.00");
}

// The statements read their items through the declaration's items collection.
class TFabricaItens : public TFabricaColecoes {
public:
    // The deleter is handed over with the pointer, so whoever holds the collection can release it
    // without knowing how it was made.
    TColecaoPropria<TColecaoVeltItem> CriaColecaoItens(TVelt& Velt, TVeltAnexo& Anexo) override {
        return TColecaoPropria<TColecaoVeltItem>(new TColecaoVeltItem(Velt, Anexo),
                                                 [](TColecaoVeltItem* Colecao) { delete Colecao; });
    }
};

class TComprovantesTeste : public TColecaoTeste {
protected:
    // The code source and the factory are set before a collection exists, since the collections
    // obtain their codes and items through them. The declaration gets a key because without one
    // nothing is saved.
    void SetUp() override {
        TColecaoTeste::SetUp();
        DefineObtemFonteCodigos([this](TVeltAnexo&) { return &Codigos; });
        DefineFabricaColecoes(std::make_unique<TFabricaItens>());
        Declaracao.Velt.SetVeltDK(QStringLiteral("1"));
        Pessoa.SetNi(Cpf(BasePessoa));
        Empresa.SetNi(Cnpj(BaseEmpresa.left(8), BaseEmpresa.mid(8)));
    }
    void TearDown() override {
        // The collections go before the connections.
        Colecao.reset();
        Declaracao.Velt.LiberaColecoes();
        // The function set in SetUp holds a pointer to this fixture, so it has to be withdrawn
        // before the fixture is destroyed. The collections that might call it were released just
        // above.
        DefineFabricaColecoes(nullptr);
        DefineObtemFonteCodigos({});
        TColecaoTeste::TearDown();
    }

    // Cleared, rebuilt from the items, the stored parts loaded over it, and nothing modified, as the
    // statement page shows it.
    void Carrega(TComprovante& Comprovante) {
        Comprovante.Limpa();
        ASSERT_TRUE(Colecao->CarregaComprovante(Comprovante));
        // With the mark cleared, only what the test changes afterwards leads to a write.
        Comprovante.SetModificado(false);
    }

    // Has to come first in a test: until then there is no database and Colecao is null. Sql runs
    // after the common items and can therefore refer to them.
    void Abre(const QString& Sql = {}) {
        Declaracao.CriaBanco(ItensDoTeste() + Sql);
        Colecao = std::make_unique<TColecaoComprovante>(Declaracao.Velt);
    }

    QString Valor(const QString& Sql) {
        // Commits what the collection wrote, keeping its transaction going, so that the query made
        // through Declaracao can see it. Calling Valor between two saves therefore makes the first
        // one permanent.
        Colecao->GetColecaoPF().SalvaAlteracoesRetendo();
        return Declaracao.Valor(Sql);
    }

    TCodigosTeste Codigos;
    TDeclaracaoTeste Declaracao;
    // Both beneficiaries are built from the address of Declaracao.Velt, so they must be declared
    // after Declaracao. Colecao comes last and is destroyed first.
    TBeneficiarioVelt Pessoa{&Declaracao.Velt};
    TBeneficiarioVelt Empresa{&Declaracao.Velt};
    std::unique_ptr<TColecaoComprovante> Colecao;
};

} // namespace

TEST_F(TComprovantesTeste, PessoaGuardaSoOQueOUsuarioAcrescentaEOLeDeVolta) {
    Abre();
    TComprovantePF Comprovante(&Pessoa);
    Carrega(Comprovante);
    // Built from the items: the financial income gives nothing, the suspended part and the annex count.
    EXPECT_EQ(Comprovante.QtdeItens(), 6);
    // 4100 in all: 1000 and 2000 of salary, 500 of rent, 100 of the judicial item with its
    // suspended 200, and 300 from the annex. The thirteenth salary goes to the exclusive box, and
    // the partial 1000.00 of 6891 and the financial 9000.00 are left out.
    EXPECT_EQ(Comprovante.QuadroTributaveis.BaseRendimentos.GetValor(),
              Reais(1000 + 2000 + 500 + 100 + 200 + 300));
    EXPECT_EQ(Comprovante.QuadroTributaveis.DeducoesDeclaracao.GetValor(), Reais(100));
    EXPECT_EQ(Comprovante.QuadroExclusiva.DecimoTerceiro.GetValor(), Reais(500));
    // The salaries, 3000.00 in two months, outweigh the rents, 800.00 with the annex. The 9000.00
    // of financial income would be larger but does not decide the nature.
    EXPECT_EQ(Comprovante.Natureza.GetTexto(), ResumoSalario);
    EXPECT_EQ(Comprovante.QtdeRendimentosParciais(), 1);

    Comprovante.QuadroTributaveis.PrevOficial.SetValor(Reais(100));
    Comprovante.QuadroTributaveis.PensaoAlim.SetValor(12345678); // 1.234,5678: exact to the last digit
    Comprovante.QuadroIsentos.Mais65.SetValor(Reais(16249, 44));
    Comprovante.QuadroIsentos.PDV.SetValor(Reais(6));
    Comprovante.QuadroIsentos.IsentoOutros.SetValor(Reais(7));
    Comprovante.QuadroIsentos.IsentoTextoOutros.SetTexto("Bolsa de estudos");
    Comprovante.InfoCompl.SetTexto("Pensão paga a João");
    // The nature the items give is not stored.
    Comprovante.Natureza.SetTexto(ResumoSalario.toUpper() + "  ");
    // For a person, 1 means that a new row was stored and 2 that there was one already.
    EXPECT_EQ(Colecao->SalvaComprovante(Comprovante), 1);
    const QString Linha = "SELECT %1 FROM COMPROV_PF WHERE NR_PF = '" + BasePessoa + "'";
    // Differences of case and trailing blanks do not make a nature the user's own, so the column
    // stays empty.
    EXPECT_EQ(Valor(Linha.arg("COALESCE(Q2NT, '')")), "");
    EXPECT_EQ(Valor(Linha.arg("Q3L4")), "1234.5678");
    // Line 06 of box 4 goes to Q4L7 and line 07 to Q4L8.
    EXPECT_EQ(Valor(Linha.arg("Q4L7")), "6.0000");
    EXPECT_EQ(Valor(Linha.arg("Q4L8")), "7.0000");

    // A second object, so that the values compared below can only have come from the database.
    TComprovantePF Lido(&Pessoa);
    Carrega(Lido);
    EXPECT_EQ(Lido.QuadroTributaveis.PrevOficial.GetValor(), Reais(100));
    EXPECT_EQ(Lido.QuadroTributaveis.PrevPrivada.GetValor(), 0);
    EXPECT_EQ(Lido.QuadroTributaveis.PensaoAlim.GetValor(), 12345678);
    EXPECT_EQ(Lido.QuadroIsentos.Mais65.GetValor(), Reais(16249, 44));
    EXPECT_EQ(Lido.QuadroIsentos.PDV.GetValor(), Reais(6));
    EXPECT_EQ(Lido.QuadroIsentos.IsentoOutros.GetValor(), Reais(7));
    EXPECT_EQ(Lido.QuadroIsentos.IsentoTextoOutros.GetTexto(), "Bolsa de estudos");
    EXPECT_EQ(Lido.InfoCompl.GetTexto(), "Pensão paga a João");
    EXPECT_EQ(Lido.Natureza.GetTexto(), ResumoSalario);

    // A nature of the user's own is stored and comes back; stored again the row is replaced.
    Lido.Natureza.SetTexto("Salários e férias");
    // An emptied text is stored as NULL, not as an empty string; the query below turns it into
    // 'nulo' to make that visible.
    Lido.InfoCompl.SetTexto({});
    EXPECT_EQ(Colecao->SalvaComprovante(Lido), 2);
    EXPECT_EQ(Valor(Linha.arg("Q2NT")), "Salários e férias");
    EXPECT_EQ(Valor(Linha.arg("COALESCE(INFO_COMPL, 'nulo')")), "nulo");
    // This object still holds the earlier texts, so loading also has to replace them.
    Carrega(Comprovante);
    EXPECT_EQ(Comprovante.Natureza.GetTexto(), "Salários e férias");
    EXPECT_TRUE(Comprovante.InfoCompl.GetTexto().isEmpty());

    // An unchanged statement is not written.
    Comprovante.QuadroTributaveis.PrevOficial.SetValor(Reais(999));
    Comprovante.SetModificado(false);
    // The result is still 2: skipping an unchanged statement does not count as a failure, so the
    // return value alone does not prove a write.
    EXPECT_EQ(Colecao->SalvaComprovante(Comprovante), 2);
    EXPECT_EQ(Valor(Linha.arg("Q3L2")), "100.0000");
    // Nor one of a declaration not stored yet.
    Declaracao.Velt.SetVeltDK({});
    Comprovante.SetModificado(true);
    // Without the declaration's key the result is 0, the same as for a failed write, even though
    // the statement is modified.
    EXPECT_EQ(Colecao->SalvaComprovante(Comprovante), 0);
    EXPECT_EQ(Valor(Linha.arg("Q3L2")), "100.0000");

    // A beneficiary with nothing stored gets the user's parts cleared, and keeps the items' nature.
    BancosTeste::Executa(Declaracao.Arquivo(), "DELETE FROM COMPROV_PF");
    Carrega(Comprovante);
    EXPECT_EQ(Comprovante.QuadroTributaveis.PrevOficial.GetValor(), 0);
    EXPECT_EQ(Comprovante.QuadroIsentos.Mais65.GetValor(), 0);
    EXPECT_TRUE(Comprovante.QuadroIsentos.IsentoTextoOutros.GetTexto().isEmpty());
    EXPECT_EQ(Comprovante.Natureza.GetTexto(), ResumoSalario);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_FALSE(ErroBancoDeclaracao);
}

TEST_F(TComprovantesTeste, RendimentosCompensaveisGuardadosAjustadosEApagados) {
    // A stored row for a code the statement has no partial income of is ignored.
    Abre("INSERT INTO COMPENSAVEIS (NR_PF, COD_RETENCAO, REND_COMPENSAVEL, IRRF_COMPENSAVEL) VALUES ('" +
         BasePessoa + "', '0561', 5.00, 1.00);\n");
    TComprovantePF Comprovante(&Pessoa);
    Carrega(Comprovante);
    ASSERT_EQ(Comprovante.QtdeRendimentosParciais(), 1);
    TRendimentoParcial& Parcial = *Comprovante.GetRendimentoParcial(0);
    // The stored 5.00 and 1.00 belong to 0561, so the partial income of 6891 starts at zero.
    EXPECT_TRUE(Parcial.EstaZerado());
    // Taken before anything is offset, as the base for the total expected after reloading.
    const qint64 TotRend = Comprovante.QuadroTributaveis.TotRend.GetValor();

    Parcial.RendCompensavel.SetValor(Reais(400));
    // More than the 100.00 withheld on the item. Saving stores the 150.00 as it is; only loading
    // brings it down.
    Parcial.IrrfCompensavel.SetValor(Reais(150));
    EXPECT_EQ(Colecao->SalvaComprovante(Comprovante), 1);
    const QString Linha =
        "SELECT %1 FROM COMPENSAVEIS WHERE NR_PF = '" + BasePessoa + "' AND COD_RETENCAO = '6891'";
    EXPECT_EQ(Valor(Linha.arg("REND_COMPENSAVEL || '/' || IRRF_COMPENSAVEL")), "400.0000/150.0000");

    // Loading clamps the tax to the item's.
    TComprovantePF Lido(&Pessoa);
    Carrega(Lido);
    EXPECT_EQ(Lido.GetRendimentoParcial(0)->RendCompensavel.GetValor(), Reais(400));
    EXPECT_EQ(Lido.GetRendimentoParcial(0)->IrrfCompensavel.GetValor(), Reais(100));
    // The 400.00 moves into the taxable total, and 600.00 of the item's 1000.00 stays in the
    // exclusive box.
    EXPECT_EQ(Lido.QuadroTributaveis.TotRend.GetValor(), TotRend + Reais(400));
    EXPECT_EQ(Lido.QuadroExclusiva.ExclusivaOutros.GetValor(), Reais(600));

    // Set back to nothing, the stored row goes; never stored, nothing is written.
    Lido.GetRendimentoParcial(0)->RendCompensavel.SetValor(0);
    Lido.GetRendimentoParcial(0)->IrrfCompensavel.SetValor(0);
    EXPECT_EQ(Colecao->SalvaComprovante(Lido), 2);
    EXPECT_EQ(Valor(Linha.arg("COUNT(*)")), "0");
    // There is no row left to delete, and the result is 2 all the same.
    EXPECT_EQ(Colecao->SalvaComprovante(Lido), 2);
    EXPECT_EQ(Valor(Linha.arg("COUNT(*)")), "0");

    // Loaded with nothing stored, written, then set back without reloading: what is stored now
    // decides.
    Carrega(Lido);
    Lido.GetRendimentoParcial(0)->RendCompensavel.SetValor(Reais(10));
    EXPECT_EQ(Colecao->SalvaComprovante(Lido), 2);
    EXPECT_EQ(Valor(Linha.arg("COUNT(*)")), "1");
    // The object was loaded while 6891 had no row. A save that went by what was loaded would see
    // nothing to delete and leave the 10.00 behind.
    Lido.GetRendimentoParcial(0)->RendCompensavel.SetValor(0);
    EXPECT_EQ(Colecao->SalvaComprovante(Lido), 2);
    EXPECT_EQ(Valor(Linha.arg("COUNT(*)")), "0");
    // The row of 0561, ignored on loading, has also survived all the saves and deletions.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM COMPENSAVEIS WHERE COD_RETENCAO = '0561'"), "1");
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(TComprovantesTeste, EmpresaGuardaANaturezaDeCadaLinhaEOsTextos) {
    // A stored line without a month line in the statement is ignored.
    Abre("INSERT INTO COMPROV_PJ (NR_PJ, COD_RETENCAO, MES, NAT_RENDIMENTO) VALUES ('" + BaseEmpresa +
         "', '1708', '07', 'Sem linha');\n");
    TComprovantePJ Comprovante(&Empresa);
    Carrega(Comprovante);
    // The thirteenth salary gives no line.
    ASSERT_EQ(Comprovante.QtdeRendimentosMensais(), 3);
    // Code 5952 is marked IN4 and 1708 is not, so the statement has both kinds.
    EXPECT_TRUE(Comprovante.TemIn4());
    EXPECT_TRUE(Comprovante.TemOutros());
    // Gives the position of the line for a code and month; the checks below treat a negative one
    // as not found. The same positions serve for Lido, which is built from the same items.
    const int Marco = Comprovante.BuscaRendimentoMensal("1708", 3);
    const int Fevereiro = Comprovante.BuscaRendimentoMensal("5952", 2);
    ASSERT_GE(Marco, 0);
    ASSERT_GE(Fevereiro, 0);

    Comprovante.GetRendimentoMensal(Marco)->SetNatRendimento("  Consultoria técnica ");
    // A line changed but left with its code's summary is never written.
    Comprovante.GetRendimentoMensal(Fevereiro)->Alterado = true;
    Comprovante.InfoCompl.SetTexto("Serviços prestados em 2006");
    EXPECT_EQ(Colecao->SalvaComprovante(Comprovante), 2);
    // Month 07 is left out because Abre planted that row; what remains was written by the
    // statement.
    const QString Linhas = "SELECT %1 FROM COMPROV_PJ WHERE NR_PJ = '" + BaseEmpresa + "' AND MES <> '07'";
    EXPECT_EQ(Valor(Linhas.arg("COUNT(*)")), "1");
    // Code, two-digit month and text run together: 1708, 03 and the nature without its outer
    // blanks.
    EXPECT_EQ(Valor(Linhas.arg("COD_RETENCAO || MES || NAT_RENDIMENTO")), "170803Consultoria técnica");
    const QString Textos = "SELECT %1 FROM COMPROV_PJ_COMPL WHERE NR_PJ = '" + BaseEmpresa + "'";
    EXPECT_EQ(Valor(Textos.arg("INFO_COMPL || '/' || COALESCE(INFO_COMPL_IN4, 'nulo')")),
              "Serviços prestados em 2006/nulo");

    TComprovantePJ Lido(&Empresa);
    Carrega(Lido);
    EXPECT_EQ(Lido.GetRendimentoMensal(Marco)->GetNatRendimento(), "Consultoria técnica");
    EXPECT_FALSE(Lido.GetRendimentoMensal(Marco)->EhNaturezaPadrao());
    // The codes are in ascending order, so position 1 is 5952, after 1708. Its line was marked as
    // changed, yet it comes back with the code's own summary.
    EXPECT_EQ(Lido.GetRendimentoMensal(Fevereiro)->GetNatRendimento(), Comprovante.Codigos[1]->RESUMO);
    EXPECT_EQ(Lido.InfoCompl.GetTexto(), "Serviços prestados em 2006");
    EXPECT_TRUE(Lido.InfoComplIn4.GetTexto().isEmpty());

    // Back to the code's summary, the stored line is deleted; the texts emptied, their row too.
    Lido.GetRendimentoMensal(Marco)->SetNatRendimento(ResumoServicos.toUpper());
    // InfoComplIn4 is empty too, so the row has no text left to keep. The summary in capitals
    // above still counts as the code's own.
    Lido.InfoCompl.SetTexto({});
    EXPECT_EQ(Colecao->SalvaComprovante(Lido), 2);
    EXPECT_EQ(Valor(Linhas.arg("COUNT(*)")), "0");
    EXPECT_EQ(Valor(Textos.arg("COUNT(*)")), "0");

    // Loaded with nothing stored, written and set back without reloading; a long nature is cut to
    // its column.
    Carrega(Lido);
    Lido.GetRendimentoMensal(Marco)->SetNatRendimento(QString(150, u'x'));
    EXPECT_EQ(Colecao->SalvaComprovante(Lido), 2);
    // 150 characters were set and 100 stored: the text is shortened without a message and the save
    // succeeds.
    EXPECT_EQ(Valor(Linhas.arg("CHAR_LENGTH(NAT_RENDIMENTO)")), "100");
    Lido.GetRendimentoMensal(Marco)->SetNatRendimento(ResumoServicos);
    EXPECT_EQ(Colecao->SalvaComprovante(Lido), 2);
    EXPECT_EQ(Valor(Linhas.arg("COUNT(*)")), "0");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM COMPROV_PJ WHERE MES = '07'"), "1");
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(TComprovantesTeste, ImportacaoApontaOBeneficiarioRepetidoNoArquivo) {
    // What an earlier import left behind does not count.
    Abre("INSERT INTO IMPCOMPS (NR_PF) VALUES ('" + BasePessoa + "');\n");
    TColecaoComprovantePF& ColecaoPF = Colecao->GetColecaoPF();
    // Leaving interactive mode starts the control of duplicates and empties IMPCOMPS, the list of
    // beneficiaries already met. Without that, the row planted by Abre would make the first save
    // look like a repeat.
    ColecaoPF.DefineModoInterativo(0);
    EXPECT_EQ(ColecaoPF.GetControlaDuplicatas(), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM IMPCOMPS"), "0");

    TComprovantePF Comprovante(&Pessoa);
    Comprovante.Limpa();
    Colecao->CarregaComprovante(Comprovante);
    Comprovante.QuadroTributaveis.PrevOficial.SetValor(Reais(10));
    EXPECT_EQ(Colecao->SalvaComprovante(Comprovante), 1);
    Comprovante.QuadroTributaveis.PrevOficial.SetValor(Reais(20));
    // 3 reports a beneficiary already saved in this import. The first statement stands, so the
    // 20.00 is not written and the table keeps 10.0000.
    EXPECT_EQ(Colecao->SalvaComprovante(Comprovante), 3);
    EXPECT_EQ(Valor("SELECT Q3L2 FROM COMPROV_PF"), "10.0000");

    // On the page again, every save writes.
    ColecaoPF.DefineModoInterativo(1);
    // The same object is now written, with the 20.00 refused before; the result is 2 because the
    // row exists.
    EXPECT_EQ(Colecao->SalvaComprovante(Comprovante), 2);
    EXPECT_EQ(Valor("SELECT Q3L2 FROM COMPROV_PF"), "20.0000");
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(TComprovantesTeste, FalhaAoGravarNuncaEhSucesso) {
    // The triggers refuse both inserts and updates on the two statement tables. COMPROV_PJ_COMPL
    // has none, so a text row could be written if the saving went on.
    Abre("CREATE EXCEPTION RECUSA 'recusado';\n"
         "SET TERM ^ ;\n"
         "CREATE TRIGGER RECUSA_PF FOR COMPROV_PF BEFORE INSERT OR UPDATE AS BEGIN EXCEPTION RECUSA; END^\n"
         "CREATE TRIGGER RECUSA_PJ FOR COMPROV_PJ BEFORE INSERT OR UPDATE AS BEGIN EXCEPTION RECUSA; END^\n"
         "SET TERM ; ^\n");
    TComprovantePF Pf(&Pessoa);
    Carrega(Pf);
    Pf.QuadroTributaveis.PrevOficial.SetValor(Reais(10));
    EXPECT_EQ(Colecao->SalvaComprovante(Pf), 0);
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_TRUE(Mensagens.Ultima().Texto.startsWith(
        "Não foi possível executar a procedure INCLUI_ATU_COMPROV_PF. Mensagem retornada: "));
    EXPECT_TRUE(ErroBancoDeclaracao);

    // Lowered so that the company's part does not start from the person's failure, and so that the
    // flag checked after its save was raised by that save.
    ErroBancoDeclaracao = false;
    TComprovantePJ Pj(&Empresa);
    Carrega(Pj);
    Pj.GetRendimentoMensal(0)->SetNatRendimento("Outra");
    Pj.InfoCompl.SetTexto("Não chega a ser gravado");
    EXPECT_EQ(Colecao->SalvaComprovante(Pj), 0);
    EXPECT_TRUE(ErroBancoDeclaracao);
    // The texts come after the lines: a failed line stops the saving.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM COMPROV_PJ_COMPL"), "0");
}

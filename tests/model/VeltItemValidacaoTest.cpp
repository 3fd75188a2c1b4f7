/*
 * Exercises the rules that judge one item of a declaration: its withholding code, its beneficiary,
 * its monthly amounts and the checks run on import. The fixture holds one declaration and an
 * in-memory code table, and installs a hook through which an item asks for the table of its owner.
 * Nearly every case follows the same order: prepare the year, add the code rows, build the item,
 * fill its months, then run a rule and compare the numbers it returns or lists. The order matters,
 * because rows and items take their year from the declaration, and the value rules read flags that
 * the code lookup copies into the item. Table-driven cases share the fixture, so state that the
 * preparation does not reset is set again by the test that varies it.
 */
#include "VeltItemValidacao.h"
#include "AnexoFC.h"
#include "CodigosErros.h"
#include "Erros.h"
#include "FonteCodigos.h"
#include "Identificadores.h"
#include "Velt.h"
#include "VeltItem.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

// Amounts are raw integers, so a literal has to be scaled before it reaches SetValor.
constexpr qint64 Reais(qint64 r) {
    return r * TMonetario::Escala;
}
// A centavo is 100 raw units, which leaves two more decimal places below it. Adding a bare 1 to an
// amount is therefore one hundredth of a centavo, the smallest step past a limit.
constexpr qint64 Centavos(qint64 c) {
    return c * 100;
}

const QString CnpjDeclarante = Cnpj("11222333");
const QString CnpjDeclaranteFormatado = QStringLiteral("11.222.333/0001-81");
const QString CpfBeneficiario = Cpf("111444777");
const QString CpfFormatado = QStringLiteral("111.444.777-35");
const QString CnpjBeneficiario = Cnpj("60572005");
const QString CnpjFundo = Cnpj("60746948");
const QString Processo = QStringLiteral("00000000000012345");

QString Formatado(QString Ni) {
    return TNiContribuinte::FormataNi(Ni);
}

// A code table in memory that answers as the code collection does: the row of the year and annex,
// else the year's row of the code, else the code's row of any year.
class TTabelaCodigos : public IFonteCodigos {
public:
    // Tries three passes from narrow to wide and stops at the first that finds a row. With only a
    // 2005 row for 0561, a request for 2006 fails the first two passes and the third returns the
    // 2005 row. That lets the caller tell a code of another year (138) from one that exists
    // nowhere (137).
    bool BuscaCodigo(TCodigoRetencao& Registro) override {
        // The code has to match in every pass; only the extra condition changes. Among equal
        // candidates the row added first wins, so the order of insertion can decide a case.
        const auto Procura = [&](auto&& Aceita) -> const TCodigoRetencao* {
            for (const auto& Linha : Linhas)
                if (Linha.COD_RETENCAO == Registro.COD_RETENCAO && Aceita(Linha))
                    return &Linha;
            return nullptr;
        };
        const TCodigoRetencao* Achado = Procura(
            [&](const TCodigoRetencao& L) { return L.ANO == Registro.ANO && L.ANEXO == Registro.ANEXO; });
        if (!Achado)
            Achado = Procura([&](const TCodigoRetencao& L) { return L.ANO == Registro.ANO; });
        if (!Achado)
            Achado = Procura([](const TCodigoRetencao&) { return true; });
        if (!Achado)
            return false;
        // The request is overwritten with the row found, its year included, so the caller must
        // compare the year it wanted with the one that came back.
        Achado->CopiaPara(Registro);
        return true;
    }

    // A row that admits every beneficiary, deductions and court values, for every declarant nature.
    TCodigoRetencao& Adiciona(const QString& Codigo, const QString& Ano, const QString& Anexo) {
        // The reference returned lets a test adjust the row it has just added. It stays valid
        // while more rows are appended, but not after the table is cleared for the next case.
        TCodigoRetencao& Linha = Linhas.emplace_back();
        Linha.COD_RETENCAO = Codigo;
        Linha.ANO = Ano;
        Linha.ANEXO = Anexo;
        Linha.PF_PJ_AMBOS = QStringLiteral("A");
        Linha.DEDUCAO = true;
        Linha.SUBJUDICE = true;
        // One digit per declarant nature admitted. A row with "129" admits natures 1, 2 and 9 and
        // refuses nature 0.
        Linha.NAT_DECLARANTE = QStringLiteral("0123456789");
        Linha.DefineTipoJustica();
        return Linha;
    }

    // A deque keeps references to its elements valid when it grows at the end, which a vector
    // would not do for the rows handed out by Adiciona.
    std::deque<TCodigoRetencao> Linhas;
};

// What a list holds, one text per entry: "E" for an error or "A" for a warning, then the number.
std::vector<std::string> Achados(const TErros& Lista) {
    std::vector<std::string> Textos;
    for (quint16 i = 0; i < Lista.QtdeErros(); ++i) {
        const TErro& Erro = *Lista.GetErro(i);
        // Any severity other than GravidadeErro is written as a warning, so "A102" and "E102" are
        // different results to a test.
        Textos.push_back((Erro.Gravidade == GravidadeErro ? "E" : "A") + std::to_string(Erro.Codigo));
    }
    return Textos;
}

// The number and the parameters of each entry, "109|0561;Jan".
std::vector<std::string> ComParametros(const TErros& Lista) {
    std::vector<std::string> Textos;
    for (quint16 i = 0; i < Lista.QtdeErros(); ++i) {
        const TErro& Erro = *Lista.GetErro(i);
        // The parameters are kept as the rule joined them, so separators count in the comparison:
        // "109|0561;Jan" has two parameters, while a text joined by blanks is a single one.
        Textos.push_back(std::to_string(Erro.Codigo) + "|" + Erro.Parametros.toStdString());
    }
    return Textos;
}

using TPreenche = std::function<void(TVeltItem&)>;

// The months are copied: the cases outlive the braced lists they are written with.
TPreenche NosMeses(std::initializer_list<int> Meses, void (*Poe)(TVeltItem&, int Mes)) {
    // Poe is a plain function pointer, so the lambdas given to it can capture nothing. That is why
    // each helper below has its amounts fixed and only the months vary.
    return [Lista = std::vector<int>(Meses), Poe](TVeltItem& I) {
        for (int Mes : Lista)
            Poe(I, Mes);
    };
}

// Taxable income with its tax well below it.
TPreenche Tributo(std::initializer_list<int> Meses) {
    return NosMeses(Meses, [](TVeltItem& I, int Mes) {
        I.Tributaveis.GetRendimento(Mes)->SetValor(Reais(1000));
        I.Tributaveis.GetImposto(Mes)->SetValor(Reais(100));
    });
}
// The income is there so that the deduction is the only thing left to object to. Under a code
// without deductions, each month listed gives one finding 109.
TPreenche Deducoes(std::initializer_list<int> Meses) {
    return NosMeses(Meses, [](TVeltItem& I, int Mes) {
        I.Tributaveis.GetRendimento(Mes)->SetValor(Reais(1000));
        I.Tributaveis.GetDeducao(Mes)->SetValor(Reais(10));
    });
}
// Fills suspended income alone and leaves the taxable rows at zero, so only the rules on suspended
// values can speak.
TPreenche Suspenso(std::initializer_list<int> Meses) {
    return NosMeses(Meses,
                    [](TVeltItem& I, int Mes) { I.SubJudice.GetRendimento(Mes)->SetValor(Reais(1000)); });
}
// Sets no suspended income beside the deduction. It serves the import checks, which look at one
// group of rows at a time.
TPreenche DeducoesSuspensas(std::initializer_list<int> Meses) {
    return NosMeses(Meses, [](TVeltItem& I, int Mes) { I.SubJudice.GetDeducao(Mes)->SetValor(Reais(10)); });
}
// Deposits within the suspended income.
TPreenche Deposito(std::initializer_list<int> Meses) {
    return NosMeses(Meses, [](TVeltItem& I, int Mes) {
        I.SubJudice.GetRendimento(Mes)->SetValor(Reais(1000));
        I.SubJudice.GetDeposito(Mes)->SetValor(Reais(100));
    });
}
// With no suspended income beside it, the deposit exceeds that income, so the value rules add
// warning 309 for a person. The import check of deposits does not make that comparison.
TPreenche DepositoSozinho(std::initializer_list<int> Meses) {
    return NosMeses(Meses, [](TVeltItem& I, int Mes) { I.SubJudice.GetDeposito(Mes)->SetValor(Reais(100)); });
}
// Compensations within the taxable income.
TPreenche Compensado(std::initializer_list<int> Meses) {
    return NosMeses(Meses, [](TVeltItem& I, int Mes) {
        I.Tributaveis.GetRendimento(Mes)->SetValor(Reais(1000));
        I.Compensacao.GetAnosAnteriores(Mes)->SetValor(Reais(100));
    });
}
// Uses the current-year row where Compensado uses the earlier-years one, so both are covered. With
// no taxable income, the value rules also give warnings 101 and 115.
TPreenche CompensadoSozinho(std::initializer_list<int> Meses) {
    return NosMeses(Meses,
                    [](TVeltItem& I, int Mes) { I.Compensacao.GetAnoCalendario(Mes)->SetValor(Reais(100)); });
}

// One declaration, one code table and one result list, shared by the cases of a test. Prepara
// starts a case, Codigo and Item build on the year it set, and Valores runs the value rules. The
// nature of the declarant and InAdvogado are not reset between cases, so a test that varies them
// must set them each time.
struct TValidacao : ::testing::Test {
    // Declared before Velt, which receives its address, so that it is destroyed after it. It is
    // also kept apart from Lista, which receives what the rules under test find.
    TErros ErrosDeclaracao;
    TVelt Velt;
    TTabelaCodigos Tabela;
    std::vector<TVeltAnexo*> Donos; // the owners whose codes were asked for
    // Tests that call VerificaItem more than once for a case empty this list in between, so that
    // each comparison sees one run only.
    TErros Lista;

    TValidacao() {
        Velt.SetErros(&ErrosDeclaracao);
        Declarante(CnpjDeclarante, 0);
        // Differs on purpose from "1", the owner key expected in findings on the declaration's own
        // items. A rule that reported this key instead would fail the location test.
        Velt.SetVeltDK(QStringLiteral("7"));
        // The hook lives outside the fixture and captures this, so it must not outlast the object.
        // It also records each owner that asks, which lets a test prove that the code was sought
        // for the item's own owner.
        DefineObtemFonteCodigos([this](TVeltAnexo& Dono) -> IFonteCodigos* {
            Donos.push_back(&Dono);
            return &Tabela;
        });
    }
    // Removes the hook before the members go away; otherwise it would keep a pointer to a
    // destroyed fixture and the next lookup would use it.
    ~TValidacao() override { DefineObtemFonteCodigos(nullptr); }

    // The order matters: the list of permitted natures is built after the identifier is in place,
    // and the nature is then looked up in that fresh list. The tests use nature 5 with a person
    // and 0, 1 or 2 with a company.
    void Declarante(const QString& Ni, quint8 Natureza) {
        Velt.GetDeclarante()->SetNi(Ni);
        Velt.MontaNaturezasPermitidas();
        Velt.SetNatureza(Velt.GetNaturezas().BuscaPermitida(Natureza));
    }

    // A fresh case: an empty table, the year (an invalid one is refused and leaves the year empty), an
    // original declaration, no confirmation asked.
    void Prepara(const QString& Ano) {
        // Clearing the table ends the life of every row reference obtained earlier, so a test must
        // add its rows after this call, not before.
        Tabela.Linhas.clear();
        Lista.Limpa();
        if (TVelt::ValidaAnoRetencao(Ano, false) == 0)
            Velt.SetAnoRetencao(Ano);
        else
            Velt.CarregaAnoRetencao(Ano);
        // These two undo what the previous case may have left, since some cases rectify the
        // declaration or confirm the declarant as SCP. A test that needs other values sets them
        // after this call.
        Velt.SetInRetific(QStringLiteral("O"));
        Velt.DeclaranteSCP = false;
    }

    // Call it after Prepara, because the row takes the year the declaration holds at that moment.
    // With a refused year such as 1998, row and item still carry the same year, so the code is
    // found and the rule on the year itself can be tested.
    TCodigoRetencao& Codigo(const QString& Cod, const QString& Anexo = QStringLiteral("0")) {
        return Tabela.Adiciona(Cod, Velt.GetAnoRetencao(), Anexo);
    }

    // The annex points at the fixture's declaration and is owned by the caller. Items made in it
    // must not be used after it is gone. A fund is identified by a CNPJ, any other type by a
    // process number.
    std::unique_ptr<TAnexoFC> Anexo(quint8 Tipo, const QString& FonteDK) {
        auto A = TAnexoFC::CreateTipo(&Velt, Tipo);
        A->GetDeclarante()->SetNi(Tipo == AnexoFundo ? CnpjFundo : Processo);
        A->SetFonteDK(FonteDK);
        return A;
    }

    // An item as the pages leave it: a valid beneficiary with its name, a key, and the code typed for
    // the declaration's year and the item's annex.
    std::unique_ptr<TVeltItem> Item(const QString& Cod, const QString& Ni = CpfBeneficiario,
                                    TVeltAnexo* Dono = nullptr) {
        // A null owner stands for the declaration itself, so most tests need not name one.
        auto I = std::make_unique<TVeltItem>(&Velt, Dono ? Dono : &Velt);
        I->Beneficiario.SetNi(Ni);
        // Eleven digits mean a CPF, so the name is that of a person; any other length gets a
        // company name.
        I->Beneficiario.Nome.SetTexto(Ni.size() == 11 ? QStringLiteral("JOSE DA SILVA")
                                                      : QStringLiteral("EMPRESA XYZ"));
        // Findings on the item carry this key in QuemEh, which is how the location test knows
        // which item was meant.
        I->SetItemDK(QStringLiteral("42"));
        // Only the code, year and annex are set here. The flags for deductions, court values and
        // beneficiary type come from the table when a validation looks the code up.
        I->CodigoRetencao.COD_RETENCAO = Cod;
        I->CodigoRetencao.ANO = Velt.GetAnoRetencao();
        I->CodigoRetencao.ANEXO = I->NoAnexoJudicial ? QStringLiteral("2") : I->IndicadorAnexo;
        return I;
    }

    // The value rules alone, after the code was looked up as the verification does.
    std::vector<std::string> Valores(TVeltItem& I) {
        Lista.Limpa();
        // The item is both the one judged and the one that receives the record. The number
        // returned is ignored, because this call is only needed to bring in the flags DEDUCAO and
        // SUBJUDICE, which the value rules read next.
        I.ValidaCodigoRetencao(I);
        I.VerificaValores(Lista);
        return Achados(Lista);
    }
};

using V = std::vector<std::string>;

} // namespace

// ------------------------------------------------------------------------------------ the code rule

TEST_F(TValidacao, CodigoPeloAnoPeloAnexoEPelaNatureza) {
    struct Linha {
        const char* Codigo;
        const char* Ano;
        const char* Anexo;
        const char* Naturezas;
    };
    // Each case sets its own rows, with year and annex free to disagree with the declaration,
    // since that disagreement is what most of the cases are about.
    struct Caso {
        const char* Nome;
        const char* Ano;
        TLocalItem Onde;
        const char* Codigo;
        std::vector<Linha> Linhas;
        // The cases use 255 where no kind of court is given. The values 0 and 1 appear as the
        // federal and the labour court.
        quint8 Justica;
        quint8 InAdvogado;
        quint16 Esperado;
    };
    using L = TLocalItem;
    // The declarant has nature 0, so a row with "129" gives 132. A row whose annex does not fit
    // gives 46 on the declaration and 45 in a fund. In a court annex a declaration row gives 231
    // for 2004 and 230 for 2005, except that 5928 passes in 2005. From the court cases, 5928 in a
    // labour process and 5936 in a federal one are refused in 2006 (314 and 313), while 2005 lets
    // the former through.
    const Caso Casos[] = {
        {"desconhecido", "2006", L::Declaracao, "0561", {}, 255, 0, 137},
        {"so de outro ano", "2006", L::Declaracao, "0561", {{"0561", "2005", "0", "0"}}, 255, 0, 138},
        {"do ano e da declaracao", "2006", L::Declaracao, "0561", {{"0561", "2006", "0", "0"}}, 255, 0, 0},
        {"de fundo na declaracao", "2006", L::Declaracao, "6813", {{"6813", "2006", "1", "0"}}, 255, 0, 46},
        {"da declaracao no fundo", "2006", L::Fundo, "0561", {{"0561", "2006", "0", "0"}}, 255, 0, 45},
        {"de fundo no fundo", "2006", L::Fundo, "6813", {{"6813", "2006", "1", "0"}}, 255, 0, 0},
        {"natureza nao prevista", "2006", L::Declaracao, "0561", {{"0561", "2006", "0", "129"}}, 255, 0, 132},
        {"5928 sem depositario", "2006", L::Declaracao, "5928", {{"5928", "2006", "0", "9"}}, 255, 0, 132},
        {"5928 com depositario", "2006", L::Declaracao, "5928", {{"5928", "2006", "0", "9"}}, 255, 1, 287},
        {"5928 judicial fora da ficha 2005",
         "2005",
         L::Declaracao,
         "5928",
         {{"5928", "2005", "2", "0"}},
         255,
         0,
         287},
        {"5936 judicial fora da ficha 2005",
         "2005",
         L::Declaracao,
         "5936",
         {{"5936", "2005", "2", "0"}},
         255,
         0,
         283},
        {"judicial sem justica 2005", "2005", L::Declaracao, "0561", {{"0561", "2005", "2", "0"}}, 255, 0, 0},
        {"5928 judicial fora da ficha 2006",
         "2006",
         L::Declaracao,
         "5928",
         {{"5928", "2006", "2", "0"}},
         255,
         0,
         46},
        {"processo: codigo da declaracao 2004",
         "2004",
         L::Judicial,
         "0561",
         {{"0561", "2004", "0", "0"}},
         255,
         0,
         231},
        {"processo: codigo da declaracao 2005",
         "2005",
         L::Judicial,
         "0561",
         {{"0561", "2005", "0", "0"}},
         255,
         0,
         230},
        {"processo: 5928 de 2004 sem ficha",
         "2004",
         L::Judicial,
         "5928",
         {{"5928", "2004", "0", "0"}},
         255,
         0,
         231},
        {"processo: 5928 de 2005 sem ficha",
         "2005",
         L::Judicial,
         "5928",
         {{"5928", "2005", "0", "0"}},
         255,
         0,
         0},
        {"processo 2006 sem justica", "2006", L::Judicial, "5928", {{"5928", "2006", "2", "0"}}, 255, 0, 0},
        {"processo 2006 trabalho com 5928",
         "2006",
         L::Judicial,
         "5928",
         {{"5928", "2006", "2", "0"}},
         1,
         0,
         314},
        {"processo 2006 federal com 5936",
         "2006",
         L::Judicial,
         "5936",
         {{"5936", "2006", "2", "0"}},
         0,
         0,
         313},
        {"processo 2006 trabalho com 5936",
         "2006",
         L::Judicial,
         "5936",
         {{"5936", "2006", "2", "0"}},
         1,
         0,
         0},
        {"processo 2006 federal com 5928",
         "2006",
         L::Judicial,
         "5928",
         {{"5928", "2006", "2", "0"}},
         0,
         0,
         0},
        {"processo 2005 trabalho com 5928",
         "2005",
         L::Judicial,
         "5928",
         {{"5928", "2005", "2", "0"}},
         1,
         0,
         0},
    };
    // Made once for all cases: they hold the declaration, not its year, so each Prepara changes
    // the year under them without rebuilding them.
    const auto Fundo = Anexo(AnexoFundo, QStringLiteral("3"));
    const auto Judicial = Anexo(AnexoJudicial, QStringLiteral("5"));
    for (const auto& c : Casos) {
        Prepara(c.Ano);
        Velt.SetInAdvogado(c.InAdvogado);
        // Adiciona is used directly because Codigo would force the declaration's year on the row,
        // and the case "so de outro ano" needs a 2005 row under a 2006 declaration.
        for (const auto& l : c.Linhas)
            Tabela.Adiciona(l.Codigo, l.Ano, l.Anexo).NAT_DECLARANTE = l.Naturezas;
        TVeltAnexo* Dono = &Velt;
        if (c.Onde != L::Declaracao)
            Dono = c.Onde == L::Fundo ? Fundo.get() : Judicial.get();
        auto I = Item(c.Codigo, CpfBeneficiario, Dono);
        // The kind of court is written on the item, not on the annex, because the annex is shared
        // by all the court cases.
        I->TipoJusticaAnexo = c.Justica;
        // Emptied just before the call, so the comparison below also proves that one validation
        // asks for the table exactly once.
        Donos.clear();
        EXPECT_EQ(I->ValidaCodigoRetencao(*I), c.Esperado) << c.Nome;
        // The code is asked of the item's own owner, and the record is the table's.
        ASSERT_EQ(Donos, std::vector<TVeltAnexo*>{Dono}) << c.Nome;
        if (!c.Linhas.empty()) {
            // The year has to be that of the row even when the code is refused. In the case with
            // 138 the item asked for 2006 and ends up holding 2005.
            EXPECT_EQ(I->CodigoRetencao.ANO, QLatin1StringView(c.Linhas.front().Ano)) << c.Nome;
        }
    }
}

TEST_F(TValidacao, PessoaFisicaEm2006ProcuraCodigosDaPropriaDeclaracao) {
    // A person as declarant, since the lookup rule tested here depends on it together with the
    // year.
    Declarante(Cpf("222333444"), 5);
    for (const char* Ano : {"2006", "2005"}) {
        Prepara(Ano);
        // The annex row goes in first on purpose. If the 2006 lookup merely fell back to the year,
        // it would meet this row first and return 46. Getting 0 shows that annex "0" was really
        // asked for.
        Codigo(QStringLiteral("0561"), QStringLiteral("1"));
        Codigo(QStringLiteral("0561"), QStringLiteral("0"));
        auto I = Item(QStringLiteral("0561"));
        // Overrides the annex that Item filled in, so the request names the annex row. In 2005
        // that row is an exact match and is refused on the declaration with 46.
        I->CodigoRetencao.ANEXO = QStringLiteral("1");
        // In 2006 the row of the declaration is found; earlier the annex row asked for is.
        EXPECT_EQ(I->ValidaCodigoRetencao(*I), std::string(Ano) == "2006" ? 0 : 46) << Ano;
    }
}

TEST_F(TValidacao, SemOndeProcurarOCodigoEhDesconhecido) {
    Prepara(QStringLiteral("2006"));
    Codigo(QStringLiteral("0561"));
    auto I = Item(QStringLiteral("0561"));
    // Without an amount the item would also be reported as having no values (108), and the list
    // compared below could not be the single E137.
    I->Tributaveis.GetRendimento(1)->SetValor(Reais(1000));

    // Two ways of having no table are tried: no hook at all and a hook that returns null. Both
    // must read as an unknown code, and the beneficiary is then not judged, hence the 0.
    DefineObtemFonteCodigos(nullptr);
    EXPECT_EQ(I->ValidaCodigoRetencao(*I), 137);
    EXPECT_EQ(I->ValidaBeneficiarioCodigo(), 0);
    DefineObtemFonteCodigos([](TVeltAnexo&) -> IFonteCodigos* { return nullptr; });
    EXPECT_EQ(I->ValidaCodigoRetencao(*I), 137);
    I->VerificaItem(Lista);
    EXPECT_EQ(Achados(Lista), V{"E137"});

    // Nor without a declaration to give the year and the owner.
    TVeltItem Solto(nullptr, nullptr);
    Solto.CodigoRetencao.COD_RETENCAO = QStringLiteral("0561");
    // With no declaration and no owner, the validation still has to answer with a number instead
    // of following a null pointer.
    EXPECT_EQ(Solto.ValidaCodigoRetencao(Solto), 137);
    EXPECT_EQ(Solto.ValidaBeneficiarioCodigo(), 0);
}

// Items made in a court annex are judged as court items both by the page's key check and by the
// verification.
TEST_F(TValidacao, ItemDeProcessoJulgadoIgualNaPaginaENaVerificacao) {
    const auto Fundo = Anexo(AnexoFundo, QStringLiteral("3"));
    const auto Judicial = Anexo(AnexoJudicial, QStringLiteral("5"));
    // The constructor alone decides whether an item is a court item, from the type of the owner it
    // is given. The page and the verification both rely on that mark.
    EXPECT_EQ(TVeltItem(&Velt, &Velt).NoAnexoJudicial, 0);
    EXPECT_EQ(TVeltItem(&Velt, Fundo.get()).NoAnexoJudicial, 0);
    EXPECT_EQ(TVeltItem(&Velt, Judicial.get()).EmProcesso(), 1);

    struct Caso {
        const char* Codigo;
        const char* Anexo;
        quint16 Esperado;
    };
    // In 2006 a court item accepts 5928 from a row of annex "2", but 0561 from a row of the
    // declaration gives 230. Each result must come out the same from both paths.
    const Caso Casos[] = {{"5928", "2", 0}, {"0561", "0", 230}};
    for (const auto& c : Casos) {
        Prepara(QStringLiteral("2006"));
        Codigo(c.Codigo, c.Anexo);
        auto I = Item(c.Codigo, CpfBeneficiario, Judicial.get());
        // Gives the item a value, so the verification has nothing to add to the fault of the code.
        I->Tributaveis.GetRendimento(1)->SetValor(Reais(1000));
        EXPECT_EQ(I->ValidaChave(), c.Esperado) << c.Codigo;
        I->VerificaItem(Lista);
        if (c.Esperado == 0) {
            EXPECT_EQ(Lista.QtdeErros(), 0) << c.Codigo;
        } else {
            ASSERT_EQ(Codigos(Lista), std::vector<quint16>{c.Esperado});
            // 35 is the code field of an item in a court annex; on the declaration the same fault
            // would be placed at 19.
            EXPECT_EQ(Lista.GetErro(0)->Objeto, 35);
        }
    }
}

// Shows the order in the key check: the code must be known (137) before its beneficiary type is
// compared. With a CPF, a row for "J" gives 127 and a row for "F" lets the key pass.
TEST_F(TValidacao, ChaveCompletaPassaComCodigoConhecido) {
    Prepara(QStringLiteral("2006"));
    auto I = Item(QStringLiteral("0561"));
    EXPECT_EQ(I->ValidaChave(), 137);
    Codigo(QStringLiteral("0561")).PF_PJ_AMBOS = QStringLiteral("J");
    EXPECT_EQ(I->ValidaChave(), 127);
    // Changing the row in place is enough, because every validation looks the code up again and
    // does not rely on the record it copied before.
    Tabela.Linhas.front().PF_PJ_AMBOS = QStringLiteral("F");
    EXPECT_EQ(I->ValidaChave(), 0);
}

// ------------------------------------------------------------------------------- beneficiary and code

TEST_F(TValidacao, BeneficiarioPeloCodigo) {
    struct Caso {
        const char* Nome;
        const char* PfPj;
        const char* Codigo;
        const char* Anexo; // of the code row; null: the code is not in the table
        QString Beneficiario;
        bool NoFundo;
        quint8 Natureza;
        bool SCP;
        quint16 Esperado;
    };
    // A company declarant is matched by the root of its CNPJ, so branch 0002 counts as the
    // declarant too. With nature 0 that is warning 315, which the SCP confirmation silences; with
    // nature 1 it is error 1, which the confirmation does not lift. Codes 1708 and 3426 and codes
    // of an annex admit the declarant. The last case has a CPF starting with the same eight
    // digits, 11222333, and must not match.
    const Caso Casos[] = {
        {"F com empresa", "F", "0561", "0", CnpjBeneficiario, false, 0, false, 128},
        {"F com pessoa", "F", "0561", "0", CpfBeneficiario, false, 0, false, 0},
        {"J com pessoa", "J", "0561", "0", CpfBeneficiario, false, 0, false, 127},
        {"J com empresa", "J", "0561", "0", CnpjBeneficiario, false, 0, false, 0},
        {"codigo desconhecido", "F", "0561", nullptr, CnpjBeneficiario, false, 0, false, 0},
        {"o proprio declarante", "A", "0561", "0", CnpjDeclarante, false, 0, false, 315},
        {"outra filial do declarante", "A", "0561", "0", Cnpj("11222333", "0002"), false, 0, false, 315},
        {"declarante confirmado SCP", "A", "0561", "0", CnpjDeclarante, false, 0, true, 0},
        {"declarante de natureza publica", "A", "0561", "0", CnpjDeclarante, false, 1, false, 1},
        {"declarante publico confirmado SCP", "A", "0561", "0", CnpjDeclarante, false, 1, true, 1},
        {"declarante sob 1708", "A", "1708", "0", CnpjDeclarante, false, 1, false, 0},
        {"declarante sob 3426", "A", "3426", "0", CnpjDeclarante, false, 0, false, 0},
        {"declarante no fundo", "A", "6813", "1", CnpjDeclarante, true, 1, false, 0},
        {"declarante sob codigo de anexo", "A", "6813", "1", CnpjDeclarante, false, 1, false, 0},
        {"pessoa com os digitos da raiz", "A", "0561", "0", Cpf("112223330"), false, 1, false, 0},
    };
    const auto Fundo = Anexo(AnexoFundo, QStringLiteral("3"));
    for (const auto& c : Casos) {
        Prepara(QStringLiteral("2006"));
        // Set for each case, since Prepara leaves the nature of the previous one in place.
        Velt.SetNatureza(Velt.GetNaturezas().BuscaPermitida(c.Natureza));
        Velt.DeclaranteSCP = c.SCP;
        if (c.Anexo)
            Codigo(c.Codigo, c.Anexo).PF_PJ_AMBOS = c.PfPj;
        auto I = Item(c.Codigo, c.Beneficiario, c.NoFundo ? Fundo.get() : nullptr);
        EXPECT_EQ(I->ValidaBeneficiarioCodigo(), c.Esperado) << c.Nome;
    }

    // A person declarant is compared by the whole CPF.
    Declarante(Cpf("222333444"), 5);
    Prepara(QStringLiteral("2006"));
    Codigo(QStringLiteral("0561"));
    EXPECT_EQ(Item(QStringLiteral("0561"), Cpf("222333444"))->ValidaBeneficiarioCodigo(), 1);
    // The two CPFs share their first eight digits and differ in the ninth, so comparing only a
    // root, as for companies, would wrongly make them equal.
    EXPECT_EQ(Item(QStringLiteral("0561"), Cpf("222333445"))->ValidaBeneficiarioCodigo(), 0);

    // Neither identifier given yet: nobody is anybody's beneficiary.
    Prepara(QStringLiteral("2006"));
    // Emptying the identifier changes the permitted natures, so they are rebuilt and the nature is
    // chosen again, in the same order as in Declarante.
    Velt.GetDeclarante()->CarregaNi(QString());
    Velt.MontaNaturezasPermitidas();
    Velt.SetNatureza(Velt.GetNaturezas().BuscaPermitida(0));
    Codigo(QStringLiteral("0561"));
    // Built by hand because Item always gives a beneficiary. Both identifiers are now empty and
    // therefore equal, and that equality must not count as the declarant being its own
    // beneficiary.
    TVeltItem SemBeneficiario(&Velt, &Velt);
    SemBeneficiario.CodigoRetencao.COD_RETENCAO = QStringLiteral("0561");
    SemBeneficiario.CodigoRetencao.ANEXO = QStringLiteral("0");
    EXPECT_EQ(SemBeneficiario.ValidaBeneficiarioCodigo(), 0);
}

// ---------------------------------------------------------------------------------- the verification

TEST_F(TValidacao, VerificacaoLocalizaPeloDonoPeloItemEPeloCampo) {
    const auto Fundo = Anexo(AnexoFundo, QStringLiteral("3"));
    const auto Judicial = Anexo(AnexoJudicial, QStringLiteral("5"));
    struct Caso {
        TVeltAnexo* Dono;
        const char* FonteDK;
        quint8 Codigo, Ni, Tributaveis;
    };
    // The field numbers of each kind of owner are eight apart: the code is 19 on the declaration,
    // 27 in a fund and 35 in a process, and the identifier and the taxable rows shift in the same
    // way.
    const Caso Casos[] = {
        {&Velt, "1", 19, 20, 22}, {Fundo.get(), "3", 27, 28, 30}, {Judicial.get(), "5", 35, 36, 38}};
    for (const auto& c : Casos) {
        Prepara(QStringLiteral("2006"));
        auto I = Item(QStringLiteral("0561"), CpfBeneficiario, c.Dono);
        // CarregaNi stores the identifier although its last digit is wrong (36 where 35 is valid).
        // That makes finding 76 possible, and the later findings must quote the identifier as it
        // stands.
        I->Beneficiario.CarregaNi(QStringLiteral("11144477736"));
        I->Tributaveis.GetRendimento(1)->SetValor(Reais(1000));
        I->Tributaveis.GetDeducao(1)->SetValor(Reais(10)); // the unknown code admits no deduction
        I->VerificaItem(Lista);
        // The order is part of the rule: first the identifier, then the code, then the amounts.
        // The code has no row in the table, yet the amounts are still judged, and a code that is
        // not found admits no deduction.
        ASSERT_EQ(Achados(Lista), (V{"E76", "E137", "E109"})) << c.FonteDK;
        const quint8 Objetos[] = {c.Ni, c.Codigo, c.Tributaveis};
        for (quint16 i = 0; i < 3; ++i) {
            const TErro& Erro = *Lista.GetErro(i);
            EXPECT_EQ(Erro.Objeto, Objetos[i]) << c.FonteDK << " " << i;
            EXPECT_EQ(Erro.AQuemPertence, QLatin1StringView(c.FonteDK));
            EXPECT_EQ(Erro.QuemEh, u"42");
            EXPECT_EQ(Erro.Botoes, mbOK);
        }
        EXPECT_NE(dynamic_cast<const EVeltItemError*>(Lista.GetErro(1)), nullptr);
        // A semicolon separates two parameters of the message. The monthly finding below has one
        // parameter only, whose parts are joined by single blanks.
        EXPECT_EQ(Lista.GetErro(1)->Parametros, u"0561;111.444.777-36");
        EXPECT_EQ(Lista.GetErro(2)->Parametros, u"0561 111.444.777-36 Jan");
    }
}

TEST_F(TValidacao, DeclaranteBeneficiarioNaVerificacao) {
    Prepara(QStringLiteral("2006"));
    Codigo(QStringLiteral("0561"));
    auto I = Item(QStringLiteral("0561"), CnpjDeclarante);
    I->Tributaveis.GetRendimento(1)->SetValor(Reais(1000));
    I->VerificaItem(Lista);
    // The same match is a warning here and an error once the nature is 2. The warning quotes only
    // the identifier, while the error quotes the code as well.
    ASSERT_EQ(Achados(Lista), V{"A315"});
    EXPECT_EQ(Lista.GetErro(0)->Objeto, 19);
    EXPECT_EQ(Lista.GetErro(0)->Parametros, CnpjDeclaranteFormatado);

    Lista.Limpa();
    Velt.SetNatureza(Velt.GetNaturezas().BuscaPermitida(2));
    I->VerificaItem(Lista);
    ASSERT_EQ(Achados(Lista), V{"E1"});
    EXPECT_EQ(Lista.GetErro(0)->Parametros, QStringLiteral("0561;") + CnpjDeclaranteFormatado);

    // The code's fault is reported alone: the beneficiary is not judged under an unknown code.
    Lista.Limpa();
    Tabela.Linhas.clear();
    I->VerificaItem(Lista);
    EXPECT_EQ(Achados(Lista), V{"E137"});
}

TEST_F(TValidacao, LimitesMensais) {
    struct Caso {
        const char* Nome;
        bool Pessoa;
        bool Deducao;
        const char* Ano;
        TPreenche Preenche;
        V Esperado;
    };
    // These helpers all write to month 3, so a finding has to name "Mar", and each amount is
    // passed raw to allow steps smaller than a centavo.
    const auto Rend = [](qint64 v) {
        return [v](TVeltItem& I) { I.Tributaveis.GetRendimento(3)->SetValor(v); };
    };
    const auto RendDed = [](qint64 r, qint64 d) {
        return [r, d](TVeltItem& I) {
            I.Tributaveis.GetRendimento(3)->SetValor(r);
            I.Tributaveis.GetDeducao(3)->SetValor(d);
        };
    };
    const auto RendImp = [](qint64 r, qint64 i) {
        return [r, i](TVeltItem& I) {
            I.Tributaveis.GetRendimento(3)->SetValor(r);
            I.Tributaveis.GetImposto(3)->SetValor(i);
        };
    };
    const auto RendComp = [](qint64 r, qint64 c) {
        return [r, c](TVeltItem& I) {
            I.Tributaveis.GetRendimento(3)->SetValor(r);
            I.Compensacao.GetAnosAnteriores(3)->SetValor(c);
        };
    };
    const auto Susp = [](qint64 r, qint64 d, qint64 i, qint64 dep) {
        return [=](TVeltItem& I) {
            I.SubJudice.GetRendimento(3)->SetValor(r);
            I.SubJudice.GetDeducao(3)->SetValor(d);
            I.SubJudice.GetImposto(3)->SetValor(i);
            I.SubJudice.GetDeposito(3)->SetValor(dep);
        };
    };
    // Monthly limits: for a person 100,000 of income and 20,000 of deduction or tax; for a company
    // 1,000,000 of income and 100,000 of tax. The limit itself is accepted and one unit more is
    // reported.
    const qint64 Cem = Reais(100000), Vinte = Reais(20000), Milhao = Reais(1000000);
    // Not all comparisons treat equality alike. Tax or compensation equal to the income is
    // reported (101, with 115 for the compensation), while suspended tax or a deposit equal to the
    // suspended income passes. The tax limit of a person does not apply in 2001. A company may
    // have no deductions even under a code that allows them.
    const Caso Casos[] = {
        {"pessoa: rendimento no limite", true, true, "2006", Rend(Cem), {}},
        {"pessoa: rendimento acima", true, true, "2006", Rend(Cem + Centavos(1)), {"A102"}},
        {"pessoa: rendimento um decimo de milesimo acima", true, true, "2006", Rend(Cem + 1), {"A102"}},
        {"pessoa: deducao no limite", true, true, "2006", RendDed(Reais(50000), Vinte), {}},
        {"pessoa: deducao acima", true, true, "2006", RendDed(Reais(50000), Vinte + Centavos(1)), {"A103"}},
        {"pessoa: deducao sob codigo sem deducao",
         true,
         false,
         "2006",
         RendDed(Reais(50000), Vinte + Centavos(1)),
         {"E109"}},
        {"pessoa: imposto no limite", true, true, "2006", RendImp(Reais(90000), Vinte), {}},
        {"pessoa: imposto acima", true, true, "2006", RendImp(Reais(90000), Vinte + Centavos(1)), {"A104"}},
        {"pessoa: imposto acima em 2001", true, true, "2001", RendImp(Reais(90000), Vinte + Centavos(1)), {}},
        {"pessoa: imposto e compensacao acima",
         true,
         true,
         "2006",
         [](TVeltItem& I) {
             I.Tributaveis.GetRendimento(3)->SetValor(Reais(90000));
             I.Tributaveis.GetImposto(3)->SetValor(Reais(10000));
             // Tax and compensation are added before the comparison: 10,000.00 plus 10,000.01 is
             // 20,000.01, just over the limit of 20,000, although each alone is far below it.
             I.Compensacao.GetAnoCalendario(3)->SetValor(Reais(10000) + Centavos(1));
         },
         {"A104"}},
        {"imposto igual ao rendimento", true, true, "2006", RendImp(Reais(1000), Reais(1000)), {"A101"}},
        {"imposto abaixo do rendimento", true, true, "2006", RendImp(Reais(1000), Reais(999)), {}},
        {"compensacao sem rendimento", true, true, "2006", RendComp(0, Reais(100)), {"A101", "A115"}},
        {"compensacao igual ao rendimento",
         true,
         true,
         "2006",
         RendComp(Reais(100), Reais(100)),
         {"A101", "A115"}},
        {"compensacao abaixo do rendimento", true, true, "2006", RendComp(Reais(1000), Reais(100)), {}},
        {"pessoa: deducao suspensa sob codigo sem deducao",
         true,
         false,
         "2006",
         Susp(Reais(100), Reais(10), 0, 0),
         {"E109"}},
        {"pessoa: deducao suspensa permitida", true, true, "2006", Susp(Reais(100), Reais(10), 0, 0), {}},
        {"imposto suspenso acima do rendimento suspenso",
         true,
         true,
         "2006",
         Susp(Reais(100), 0, Reais(100) + Centavos(1), 0),
         {"A308"}},
        {"deposito acima do rendimento suspenso",
         true,
         true,
         "2006",
         Susp(Reais(100), 0, 0, Reais(100) + 1),
         {"A309"}},
        {"deposito igual ao rendimento suspenso",
         true,
         true,
         "2006",
         Susp(Reais(100), 0, Reais(100), Reais(100)),
         {}},
        {"empresa: rendimento no limite", false, true, "2006", Rend(Milhao), {}},
        {"empresa: rendimento acima", false, true, "2006", Rend(Milhao + Centavos(1)), {"A105"}},
        {"empresa: rendimento acima do limite de pessoa", false, true, "2006", Rend(Cem + Centavos(1)), {}},
        {"empresa: imposto no limite", false, true, "2006", RendImp(Milhao, Cem), {}},
        {"empresa: imposto acima", false, true, "2006", RendImp(Milhao, Cem + Centavos(1)), {"A106"}},
        {"empresa: imposto acima do limite de pessoa",
         false,
         true,
         "2006",
         RendImp(Milhao, Vinte + Centavos(1)),
         {}},
        {"empresa: deducao sob codigo com deducao",
         false,
         true,
         "2006",
         RendDed(Reais(1000), Centavos(1)),
         {"E109"}},
        {"empresa: deducao suspensa",
         false,
         true,
         "2006",
         Susp(Reais(100), Reais(10), 0, 0),
         {"E109", "E116"}},
        {"empresa: deposito acima do rendimento suspenso",
         false,
         true,
         "2006",
         Susp(0, 0, 0, Reais(100)),
         {"E116"}},
    };
    for (const auto& c : Casos) {
        Prepara(c.Ano);
        // The flag is set on the row in the table, not on the item, because Valores copies the row
        // over the item's record before judging.
        Codigo(QStringLiteral("0561")).DEDUCAO = c.Deducao;
        auto I = Item(QStringLiteral("0561"), c.Pessoa ? CpfBeneficiario : CnpjBeneficiario);
        c.Preenche(*I);
        EXPECT_EQ(Valores(*I), c.Esperado) << c.Nome;
    }

    // What locates a monthly finding: the taxable rows, the code, the identifier and the month; the
    // suspended deductions say so.
    Prepara(QStringLiteral("2006"));
    Codigo(QStringLiteral("0561")).DEDUCAO = false;
    auto I = Item(QStringLiteral("0561"));
    // The two fillers touch different groups of rows, so they can be combined on one item without
    // overwriting each other.
    Rend(Cem + 1)(*I);
    Susp(Reais(100), Reais(10), 0, 0)(*I);
    ASSERT_EQ(Valores(*I), (V{"A102", "E109"}));
    EXPECT_EQ(Lista.GetErro(0)->Objeto, 22);
    EXPECT_EQ(Lista.GetErro(0)->Parametros, QStringLiteral("0561 ") + CpfFormatado + QStringLiteral(" Mar"));
    EXPECT_EQ(Lista.GetErro(0)->Mensagem(),
              QStringLiteral("Rendimento tributável maior que 100.000 Reais: 0561 ") + CpfFormatado +
                  QStringLiteral(" Mar."));
    // Suspended deductions are placed at the taxable rows, 22, so only the words in the parameters
    // tell them from ordinary deductions.
    EXPECT_EQ(Lista.GetErro(1)->Objeto, 22);
    EXPECT_EQ(Lista.GetErro(1)->Parametros,
              QStringLiteral("0561 Exigibilidade Suspensa ") + CpfFormatado + QStringLiteral(" Mar"));
}

TEST_F(TValidacao, VigenciaDosCodigosFixos) {
    struct Caso {
        const char* Nome;
        const char* Codigo;
        const char* Ano;
        bool Pessoa;
        TPreenche Preenche;
        // What the full verification lists, one entry for each month and group of rows. A deposit
        // and its suspended income belong to the same group, so April of 2006 gives one 198, not
        // two.
        V Verificacao;
        // What the check before saving returns: a single number, or 0. It is looser than the
        // verification on one point: January of a later year passes for the extinct codes, as with
        // 6799 in 2003.
        quint16 AntesDeGravar;
    };
    // Codes 6799, 3249 and 3251 end after January 2002, and 8045 does so for persons only. Codes
    // 6891 and 6904 start in February 2003, and 6875, 6883, 9060 and 8863 in March 2003. Taxable
    // amounts before the start are reported within 2003, while suspended income in January 2003 is
    // not.
    const Caso Casos[] = {
        {"6799 em janeiro de 2002", "6799", "2002", true, Tributo({1}), {}, 0},
        {"6799 em fevereiro de 2002", "6799", "2002", true, Tributo({2}), {"E198"}, 198},
        {"6799 em dezembro de 2001", "6799", "2001", true, Tributo({12}), {}, 0},
        {"6799 em janeiro de 2003", "6799", "2003", true, Tributo({1}), {"E198"}, 0},
        {"3249 no 13o de 2002", "3249", "2002", true, Tributo({13}), {"E198", "E110"}, 198},
        {"3249 suspenso em 2004", "3249", "2004", true, Suspenso({3}), {"E198"}, 198},
        {"3251 depositado em 2006", "3251", "2006", true, Deposito({4}), {"E198"}, 198},
        {"3251 depositado em janeiro de 2006", "3251", "2006", true, Deposito({1}), {"E198"}, 0},
        {"3251 compensado em 2005", "3251", "2005", true, Compensado({5}), {"E198", "E198"}, 198},
        {"8045 pessoa em fevereiro de 2002", "8045", "2002", true, Tributo({2}), {"E197"}, 197},
        {"8045 empresa em fevereiro de 2002", "8045", "2002", false, Tributo({2}), {}, 0},
        {"6904 em janeiro de 2003", "6904", "2003", true, Tributo({1}), {"E199"}, 199},
        {"6904 em fevereiro de 2003", "6904", "2003", true, Tributo({2}), {}, 0},
        {"6891 em janeiro de 2004", "6891", "2004", true, Tributo({1}), {}, 0},
        {"6891 suspenso em janeiro de 2003", "6891", "2003", true, Suspenso({1}), {}, 0},
        {"6875 em fevereiro de 2003", "6875", "2003", true, Tributo({2}), {"E200"}, 200},
        {"6883 em janeiro de 2003", "6883", "2003", true, Tributo({1}), {"E200"}, 200},
        {"9060 em marco de 2003", "9060", "2003", true, Tributo({3}), {}, 0},
        {"8863 em fevereiro de 2002", "8863", "2002", true, Tributo({2}), {}, 0},
        // The first month found is the one returned.
        {"6799 em varios meses de 2003",
         "6799",
         "2003",
         true,
         Tributo({1, 5, 9}),
         {"E198", "E198", "E198"},
         198},
    };
    for (const auto& c : Casos) {
        Prepara(c.Ano);
        Codigo(c.Codigo);
        auto I = Item(c.Codigo, c.Pessoa ? CpfBeneficiario : CnpjBeneficiario);
        c.Preenche(*I);
        EXPECT_EQ(Valores(*I), c.Verificacao) << c.Nome;
        EXPECT_EQ(I->ValidaVigenciaCodigo(*I), c.AntesDeGravar) << c.Nome;
    }

    // Each row is located apart, with the month's short name in one-blank parameters.
    Prepara(QStringLiteral("2002"));
    Codigo(QStringLiteral("6799"));
    auto I = Item(QStringLiteral("6799"));
    // The three groups are filled for the same month with amounts that fit together: tax 100 plus
    // compensation 100 stays below the income of 1,000. That leaves only the findings on the
    // validity of the code.
    Tributo({2})(*I);
    Deposito({2})(*I);
    Compensado({2})(*I);
    ASSERT_EQ(Valores(*I), (V{"E198", "E198", "E198"}));
    EXPECT_EQ(Lista.GetErro(0)->Objeto, 22);
    EXPECT_EQ(
        Lista.GetErro(0)->Mensagem(),
        QStringLiteral("Só deverão ser informados no código 6799 os valores retidos até 16 de janeiro de "
                       "2002, pois o mesmo foi extinto, conforme ADE Tubim nº 9/2002: 6799 ") +
            CpfFormatado + QStringLiteral(" Fev."));
    // The suspended rows are field 24 and the compensation is 23, yet the suspended finding comes
    // first: the list follows the order in which the groups are judged, not the field numbers.
    EXPECT_EQ(Lista.GetErro(1)->Objeto, 24);
    EXPECT_EQ(Lista.GetErro(1)->Parametros,
              QStringLiteral("6799;6799 Exigibilidade Suspensa ") + CpfFormatado + QStringLiteral(" Fev"));
    EXPECT_EQ(Lista.GetErro(2)->Objeto, 23);
    EXPECT_EQ(Lista.GetErro(2)->Parametros,
              QStringLiteral("6799;6799 Compensação ") + CpfFormatado + QStringLiteral(" Fev"));
}

TEST_F(TValidacao, DecimoTerceiro) {
    struct Caso {
        const char* Codigo;
        const char* Ano;
        bool Pessoa;
        TPreenche Preenche;
        V Esperado;
    };
    // The thirteenth month is open to persons only, and under 0588 only from 2002 on. Each filled
    // group gives its own 110, so Compensado, which also fills the income, gives two.
    // CompensadoSozinho has no income in that month and therefore brings warnings 101 and 115
    // along.
    const Caso Casos[] = {
        {"0588", "2001", true, Tributo({13}), {"E110"}},
        {"0588", "2002", true, Tributo({13}), {}},
        {"0561", "2006", true, Tributo({13}), {}},
        {"0561", "2006", false, Tributo({13}), {"E110"}},
        {"5936", "2006", true, Deposito({13}), {}},
        {"5936", "2006", false, Tributo({13}), {"E110"}},
        {"1889", "2006", true, Suspenso({13}), {"E110"}},
        {"1889", "2006", true, Compensado({13}), {"E110", "E110"}},
        {"1889", "2006", true, CompensadoSozinho({13}), {"A101", "A115", "E110"}},
    };
    for (const auto& c : Casos) {
        Prepara(c.Ano);
        Codigo(c.Codigo);
        auto I = Item(c.Codigo, c.Pessoa ? CpfBeneficiario : CnpjBeneficiario);
        c.Preenche(*I);
        EXPECT_EQ(Valores(*I), c.Esperado) << c.Codigo << " " << c.Ano << " " << c.Pessoa;
    }

    Prepara(QStringLiteral("2006"));
    Codigo(QStringLiteral("1889"));
    auto I = Item(QStringLiteral("1889"));
    Tributo({13})(*I);
    Suspenso({13})(*I);
    CompensadoSozinho({13})(*I);
    // Called only to fill Lista; the parameters are compared afterwards, since they show which
    // group each 110 belongs to.
    Valores(*I);
    ASSERT_EQ(ComParametros(Lista),
              (V{"110|1889 111.444.777-35 13º", "110|1889 Exigibilidade Suspensa 111.444.777-35 13º",
                 "110|1889 Compensação 111.444.777-35 13º"}));
    // For the thirteenth month even the suspended group is placed at the taxable rows, 22, unlike
    // the finding on the validity of a code, which uses 24.
    EXPECT_EQ(Lista.GetErro(1)->Objeto, 22);
}

TEST_F(TValidacao, ValoresJudiciaisPeloAnoPeloCodigoEPeloBeneficiario) {
    struct Caso {
        const char* Nome;
        const char* Ano;
        bool Pessoa;
        bool SubJudice;
        TPreenche Preenche;
        V Esperado;
    };
    // These findings are given once for the item, not per month. The number depends on the cause:
    // a code without court values gives 112 or 114, a company 116 or 118, and a refused year 119
    // or 121. Deposits share the number of the suspended income here, whereas the import checks
    // have separate ones for them.
    const Caso Casos[] = {
        {"pessoa, codigo sem judiciais, suspenso", "2001", true, false, Suspenso({3}), {"E112"}},
        {"pessoa, codigo sem judiciais, deposito",
         "2006",
         true,
         false,
         DepositoSozinho({3}),
         {"A309", "E112"}},
        {"pessoa, codigo sem judiciais, compensacao", "2006", true, false, Compensado({3}), {"E114"}},
        {"pessoa, codigo com judiciais", "2006", true, true, Suspenso({3}), {}},
        {"empresa, suspenso", "2006", false, true, Suspenso({3}), {"E116"}},
        {"empresa, compensacao", "2006", false, true, Compensado({3}), {"E118"}},
        {"ano recusado, suspenso", "1998", true, true, Suspenso({3}), {"E119"}},
        {"ano recusado, deposito e compensacao",
         "1998",
         true,
         true,
         [](TVeltItem& I) {
             Deposito({3})(I);
             Compensado({3})(I);
         },
         {"E119", "E121"}},
    };
    for (const auto& c : Casos) {
        Prepara(c.Ano);
        Codigo(QStringLiteral("0561")).SUBJUDICE = c.SubJudice;
        auto I = Item(QStringLiteral("0561"), c.Pessoa ? CpfBeneficiario : CnpjBeneficiario);
        c.Preenche(*I);
        EXPECT_EQ(Valores(*I), c.Esperado) << c.Nome;
        for (quint16 i = 0; i < Lista.QtdeErros(); ++i)
            EXPECT_EQ(Lista.GetErro(i)->Objeto, 22) << c.Nome;
    }
    Prepara(QStringLiteral("2006"));
    Codigo(QStringLiteral("0561")).SUBJUDICE = false;
    auto I = Item(QStringLiteral("0561"));
    Compensado({3})(*I);
    Valores(*I);
    // No month in the parameters, because the objection is to having such values at all, not to
    // one month.
    EXPECT_EQ(ComParametros(Lista), V{"114|0561 111.444.777-35"});
}

TEST_F(TValidacao, ItemSemValores) {
    struct Caso {
        const char* Ano;
        const char* Retific;
        const char* Esperado;
    };
    // An item without values is an error, except in a rectifying declaration of an earlier year,
    // where it is only a warning. Both conditions are needed, as the two middle cases show.
    const Caso Casos[] = {
        {"2006", "O", "E108"},
        {"2006", "R", "E108"},
        {"1998", "O", "E108"}, // a year the declaration refused reads as an earlier one
        {"1998", "R", "A108"},
    };
    for (const auto& c : Casos) {
        Prepara(c.Ano);
        // Comes after Prepara, which puts the declaration back to an original one.
        Velt.SetInRetific(c.Retific);
        Codigo(QStringLiteral("0561"));
        auto I = Item(QStringLiteral("0561"));
        // Negative amounts read as zero.
        I->Tributaveis.GetRendimento(2)->SetValor(-Reais(5));
        EXPECT_EQ(Valores(*I), V{c.Esperado}) << c.Ano << c.Retific;
        EXPECT_EQ(Lista.GetErro(0)->Parametros, QStringLiteral("0561 ") + CpfFormatado);
    }
}

// Under 5706 a total tax for the year of up to 10 gives warning 254, zero included. One centavo
// more gives nothing, and neither does 2003.
TEST_F(TValidacao, Dispensa5706) {
    struct Caso {
        const char* Ano;
        qint64 Imposto;
        V Esperado;
    };
    const Caso Casos[] = {
        {"2004", Reais(10), {"A254"}},
        {"2004", 0, {"A254"}},
        {"2006", Reais(10) + Centavos(1), {}},
        {"2003", Reais(10), {}},
    };
    for (const auto& c : Casos) {
        Prepara(c.Ano);
        Codigo(QStringLiteral("5706"));
        auto I = Item(QStringLiteral("5706"));
        // The year's tax, spread over two months.
        I->Tributaveis.GetRendimento(1)->SetValor(Reais(1000));
        I->Tributaveis.GetImposto(1)->SetValor(c.Imposto / 2);
        // The second share is the total minus the first, so no unit is lost when the total is odd.
        // With 10.01 each month holds 5.005; a rule that compared single months would still warn,
        // and only the sum for the year gives the expected empty result.
        I->Tributaveis.GetImposto(12)->SetValor(c.Imposto - c.Imposto / 2);
        I->Tributaveis.GetRendimento(12)->SetValor(Reais(1000));
        EXPECT_EQ(Valores(*I), c.Esperado) << c.Ano << " " << c.Imposto;
        if (!c.Esperado.empty()) {
            EXPECT_EQ(Lista.GetErro(0)->Parametros, CpfFormatado);
        }
    }
}

// ------------------------------------------------------------------------------------ import checks

TEST_F(TValidacao, VerificacoesDaImportacao) {
    using TVerificacao = void (TVeltItem::*)(TErros&) const;
    // The four checks have the same signature, so each case can name the one it calls. Each looks
    // at its own group of rows, which is why a case that fills another group expects an empty
    // list.
    const TVerificacao Trib = &TVeltItem::RegistraErrosTributaveis;
    const TVerificacao Susp = &TVeltItem::RegistraErrosSubJudice;
    const TVerificacao Dep = &TVeltItem::RegistraErrosDeposito;
    const TVerificacao Comp = &TVeltItem::RegistraErrosCompensacao;
    // Findings that object to a company carry its formatted identifier as the parameter, not the
    // code.
    const std::string NiEmpresa = Formatado(CnpjBeneficiario).toStdString();
    struct Caso {
        const char* Nome;
        TVerificacao Verifica;
        const char* Codigo;
        const char* Ano;
        bool Pessoa;
        bool Deducao;
        bool SubJudice;
        TPreenche Preenche;
        V Esperado;
    };
    // Unlike the verification, these checks gather the months of a validity fault into one
    // finding: 6799 in 2002 with months 1, 2 and 3 gives "198|6799;(Fev, Mar)". Deductions still
    // give one finding per month, and 110 names no month. When a company has a code without court
    // values, the code is the one reported: 112, not 116.
    const Caso Casos[] = {
        {"deducoes sob codigo sem deducao",
         Trib,
         "0561",
         "2006",
         true,
         false,
         true,
         Deducoes({1, 3}),
         {"109|0561;Jan", "109|0561;Mar"}},
        {"deducoes permitidas", Trib, "0561", "2006", true, true, true, Deducoes({1, 3}), {}},
        {"deducoes de empresa", Trib, "0561", "2006", false, true, true, Deducoes({2}), {"109|0561;Fev"}},
        {"tributaveis so ate janeiro de 2002",
         Trib,
         "6799",
         "2002",
         true,
         true,
         true,
         Tributo({1, 2, 3}),
         {"198|6799;(Fev, Mar)"}},
        {"tributaveis extintos em 2003",
         Trib,
         "6799",
         "2003",
         true,
         true,
         true,
         Tributo({1, 2, 13}),
         {"198|6799;(Jan, Fev, 13º)", "110|6799"}},
        {"tributaveis antes de 12 de marco",
         Trib,
         "6875",
         "2003",
         true,
         true,
         true,
         Tributo({1, 2, 3}),
         {"200|6875;(Jan, Fev)"}},
        {"tributaveis antes de 18 de fevereiro",
         Trib,
         "6904",
         "2003",
         true,
         true,
         true,
         Tributo({1, 2}),
         {"199|6904;(Jan)"}},
        {"8045 pessoa", Trib, "8045", "2004", true, true, true, Tributo({6}), {"197|8045;(Jun)"}},
        {"13o de empresa", Trib, "0561", "2006", false, true, true, Tributo({13}), {"110|0561"}},
        {"suspensos ausentes", Susp, "6799", "1998", false, false, false, Tributo({2}), {}},
        {"suspensos em ano recusado", Susp, "0561", "1998", true, true, true, Suspenso({2}), {"119|"}},
        {"suspensos sob codigo sem judiciais",
         Susp,
         "0561",
         "2006",
         false,
         true,
         false,
         Suspenso({2}),
         {"112|0561"}},
        {"suspensos de empresa",
         Susp,
         "0561",
         "2006",
         false,
         true,
         true,
         Suspenso({2}),
         {"116|" + NiEmpresa}},
        {"deducoes suspensas sob codigo sem deducao",
         Susp,
         "0561",
         "2006",
         true,
         false,
         true,
         DeducoesSuspensas({1, 4}),
         {"109|0561;Jan", "109|0561;Abr"}},
        {"suspensos so ate janeiro de 2002",
         Susp,
         "3249",
         "2002",
         true,
         true,
         true,
         Suspenso({1, 2}),
         {"198|3249;(Fev)"}},
        {"suspensos antes de 2003 valem", Susp, "6904", "2003", true, true, true, Suspenso({1}), {}},
        {"13o suspenso em 2001", Susp, "0588", "2001", true, true, true, Suspenso({13}), {"110|0588"}},
        {"depositos ausentes", Dep, "0561", "1998", true, true, true, Suspenso({1}), {}},
        {"depositos em ano recusado", Dep, "0561", "1998", true, true, true, DepositoSozinho({1}), {"120|"}},
        {"depositos sob codigo sem judiciais",
         Dep,
         "0561",
         "2006",
         false,
         true,
         false,
         DepositoSozinho({1}),
         {"113|0561"}},
        {"depositos de empresa",
         Dep,
         "0561",
         "2006",
         false,
         true,
         true,
         DepositoSozinho({1}),
         {"117|" + NiEmpresa}},
        {"depositos 8045",
         Dep,
         "8045",
         "2002",
         true,
         true,
         true,
         DepositoSozinho({1, 2, 13}),
         {"197|8045;(Fev, 13º)", "110|8045"}},
        {"13o depositado 5936", Dep, "5936", "2006", true, true, true, DepositoSozinho({13}), {}},
        {"compensacoes ausentes", Comp, "0561", "1998", true, true, true, Tributo({1}), {}},
        {"compensacoes em ano recusado",
         Comp,
         "0561",
         "1998",
         true,
         true,
         true,
         CompensadoSozinho({1}),
         {"121|"}},
        {"compensacoes sob codigo sem judiciais",
         Comp,
         "0561",
         "2006",
         true,
         true,
         false,
         CompensadoSozinho({1}),
         {"114|0561"}},
        {"compensacoes de empresa",
         Comp,
         "0561",
         "2006",
         false,
         true,
         true,
         CompensadoSozinho({1}),
         {"118|" + NiEmpresa}},
        {"compensacoes 3251",
         Comp,
         "3251",
         "2005",
         true,
         true,
         true,
         CompensadoSozinho({1, 7}),
         {"198|3251;(Jan, Jul)"}},
        {"13o compensado 0588 de 2001",
         Comp,
         "0588",
         "2001",
         true,
         true,
         true,
         CompensadoSozinho({13}),
         {"110|0588"}},
    };
    for (const auto& c : Casos) {
        Prepara(c.Ano);
        TCodigoRetencao& Linha = Codigo(c.Codigo);
        // Both flags must be on the row before the lookup below, which copies them into the item;
        // changing the row later would not reach the record being judged.
        Linha.DEDUCAO = c.Deducao;
        Linha.SUBJUDICE = c.SubJudice;
        auto I = Item(c.Codigo, c.Pessoa ? CpfBeneficiario : CnpjBeneficiario);
        I->ValidaCodigoRetencao(*I); // the reader has the record from the table
        c.Preenche(*I);
        ((*I).*c.Verifica)(Lista);
        EXPECT_EQ(ComParametros(Lista), c.Esperado) << c.Nome;
        for (quint16 i = 0; i < Lista.QtdeErros(); ++i) {
            const TErro& Erro = *Lista.GetErro(i);
            EXPECT_EQ(Erro.Gravidade, GravidadeErro) << c.Nome;
            // Findings of the import are not tied to a field, an owner or an item: the number is 0
            // and both keys are empty. The location is filled in only by the verification.
            EXPECT_EQ(Erro.Objeto, 0) << c.Nome;
            EXPECT_TRUE(Erro.AQuemPertence.isEmpty() && Erro.QuemEh.isEmpty()) << c.Nome;
            EXPECT_NE(dynamic_cast<const EVeltItemError*>(&Erro), nullptr) << c.Nome;
        }
    }
}

// Calls the free functions with literal values, so no declaration, table or hook is needed. Each
// rule is tried on both sides of its boundary.
TEST(CodigosFixos, PeriodosEAdmissoes) {
    // The last month of each code's validity and the first after it.
    EXPECT_EQ(MensagemExtincao2002(QStringLiteral("6799"), QStringLiteral("2002"), 1, true), 0);
    EXPECT_EQ(MensagemExtincao2002(QStringLiteral("6799"), QStringLiteral("2002"), 2, true), 198);
    // Month 13 of 2001 still belongs to the time when the code was valid, so it must not be taken
    // for a month after January 2002.
    EXPECT_EQ(MensagemExtincao2002(QStringLiteral("6799"), QStringLiteral("2001"), 13, true), 0);
    // The last argument tells whether the beneficiary is a person: the same code, year and month
    // give 197 with true and 0 with false.
    EXPECT_EQ(MensagemExtincao2002(QStringLiteral("8045"), QStringLiteral("2007"), 1, true), 197);
    EXPECT_EQ(MensagemExtincao2002(QStringLiteral("8045"), QStringLiteral("2007"), 1, false), 0);
    EXPECT_EQ(MensagemInicioVigencia2003(QStringLiteral("6891"), QStringLiteral("2003"), 1), 199);
    EXPECT_EQ(MensagemInicioVigencia2003(QStringLiteral("6891"), QStringLiteral("2003"), 2), 0);
    EXPECT_EQ(MensagemInicioVigencia2003(QStringLiteral("8863"), QStringLiteral("2003"), 2), 200);
    EXPECT_EQ(MensagemInicioVigencia2003(QStringLiteral("8863"), QStringLiteral("2003"), 3), 0);
    // The start of validity is enforced for 2003 alone; January 2002 passes even though it is
    // earlier.
    EXPECT_EQ(MensagemInicioVigencia2003(QStringLiteral("8863"), QStringLiteral("2002"), 1), 0);
    // Month 13 compares as later than March, so the thirteenth of 2003 is within the validity.
    EXPECT_EQ(MensagemInicioVigencia2003(QStringLiteral("8863"), QStringLiteral("2003"), 13), 0);
    EXPECT_FALSE(AdmiteDecimoTerceiro(QStringLiteral("0588"), QStringLiteral("2001")));
    EXPECT_TRUE(AdmiteDecimoTerceiro(QStringLiteral("0588"), QStringLiteral("2002")));
    // The year matters only for 0588: 5936 admits the thirteenth already in 2001.
    EXPECT_TRUE(AdmiteDecimoTerceiro(QStringLiteral("5936"), QStringLiteral("2001")));
    EXPECT_FALSE(AdmiteDecimoTerceiro(QStringLiteral("5928"), QStringLiteral("2006")));
    EXPECT_TRUE(PermiteDeclaranteBeneficiario(QStringLiteral("3426")));
    EXPECT_FALSE(PermiteDeclaranteBeneficiario(QStringLiteral("0561")));
}

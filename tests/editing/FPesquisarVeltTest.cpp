// The beneficiary search: the statement of every criterion and mode, its rows on a real declaration,
// the go-to calls, the histories, the blocks of rows and the window.

#include "FPesquisarVelt.h"
#include "AplicacaoTeste.h"
#include "ArquivoIni.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "DeclaracoesVerifica.h"
#include "Esperas.h"
#include "FPesquisar.h"
#include "GravadorMensagens.h"
#include "IBColecaoVelt.h"
#include "Pastas.h"
#include "VeltLookupCombo.h"
#include "db/ConsultaFb.h"
#include "db/TransacaoFb.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <tuple>

namespace {

using TParametros = std::vector<std::pair<QString, QString>>;

// Fills the criteria by position. Cn picks the name criterion: 0 exact, 1 beginning, 2 first word
// and then the others, 3 all the words. Ci picks the identifier one: 0 complete, 1 part of a CPF,
// 2 part of a CNPJ, 3 persons, 4 companies. TipoNi and NumeroNi stay unset, so a complete
// identifier needs them filled by the caller.
TCriteriosPesquisa Criterios(bool Sel, int Cn, int Ci, const QString& Nome, const QString& Ni,
                             const QString& Codigo = {}) {
    TCriteriosPesquisa c;
    c.SelBeneficiario = Sel;
    c.CriterioNome = Cn;
    c.CriterioNi = Ci;
    c.Nome = Nome;
    c.Ni = Ni;
    c.Codigo = Codigo;
    return c;
}

// Builds statements without a database and compares their parameters, plan and order. A change in
// how a criterion is turned into conditions shows here first; the database's own view of them is
// tried by TodaVarianteEhAceitaPeloBanco.
TEST(MontaConsultaPesquisaTest, CondicoesParametrosEPlano) {
    struct TCaso {
        const char* Nome;
        TCriteriosPesquisa c;
        // Compared in order: code, identifier, name. A part of a CPF becomes a nine-digit range,
        // so "123" gives 123000000 to 123999999 and ten digits are cut to nine, making both ends
        // equal; a CNPJ uses twelve digits. Names lose accents and outer blanks and go to upper
        // case, and a typed % is escaped in a pattern, so "silva 50%" gives %SILVA%50\%%.
        TParametros Parametros;
        // The index that should lead the reading. Among these cases a code leads with
        // VELT_ITENS_IDX3, an identifier with VELT_ITENS_IDX4 even when a name is given too, and a
        // name with BENEFICIARIOS_IDX2. All the words without a code can use no index and read
        // NATURAL. Empty means the statement carries no plan, as for a range that covers every
        // CNPJ.
        const char* Plano;
        // True in the cases where the name index leads the join. Searches of beneficiaries alone
        // have it false even when they go by name.
        bool OrdemPorNi;
    };
    // A complete CPF is searched by its kind and its number without the two check digits, so
    // 11144477735 is looked up as 111444777.
    TCriteriosPesquisa Completo = Criterios(false, 1, 0, {}, QStringLiteral("11144477735"));
    Completo.TipoNi = QStringLiteral("1");
    Completo.NumeroNi = QStringLiteral("111444777");
    // Plans that join the items start this way, while those of beneficiaries alone start with
    // "PLAN (", which lets the loop tell them apart.
    const QString J = QStringLiteral("PLAN JOIN (");
    // clang-format off
    const TCaso Casos[] = {
        {"parte do CPF", Criterios(false, 1, 1, {}, QStringLiteral("123")),
         {{"TIPO_NI", "1"}, {"NI_DE", "123000000"}, {"NI_ATE", "123999999"}},
         "PLAN JOIN (I INDEX (VELT_ITENS_IDX4), B INDEX (PK_BENEFICIARIOS), F INDEX (PK_FONTES))", false},
        {"parte do CPF longa demais", Criterios(false, 1, 1, {}, QStringLiteral("1234567890")),
         {{"TIPO_NI", "1"}, {"NI_DE", "123456789"}, {"NI_ATE", "123456789"}},
         "PLAN JOIN (I INDEX (VELT_ITENS_IDX4), B INDEX (PK_BENEFICIARIOS), F INDEX (PK_FONTES))", false},
        {"parte do CNPJ vazia", Criterios(false, 1, 2, {}, {}),
         {{"TIPO_NI", "2"}, {"NI_DE", "000000000000"}, {"NI_ATE", "999999999999"}}, "", false},
        {"somente PF com código", Criterios(false, 1, 3, {}, {}, QStringLiteral("0561")),
         {{"CODIGO", "0561"}, {"TIPO_NI", "1"}},
         "PLAN JOIN (I INDEX (VELT_ITENS_IDX3), B INDEX (PK_BENEFICIARIOS), F INDEX (PK_FONTES))", false},
        {"completo", Completo, {{"TIPO_NI", "1"}, {"NUMERO_NI", "111444777"}},
         "PLAN JOIN (I INDEX (VELT_ITENS_IDX4), B INDEX (PK_BENEFICIARIOS), F INDEX (PK_FONTES))", false},
        {"código de 3 caracteres não conta", Criterios(false, 1, 0, {}, {}, QStringLiteral("056")), {}, "", false},
        {"nome exato", Criterios(false, 0, 0, QStringLiteral("  josé da silva "), {}),
         {{"NOME", "JOSE DA SILVA"}},
         "PLAN JOIN (B INDEX (BENEFICIARIOS_IDX2), I INDEX (VELT_ITENS_IDX4), F INDEX (PK_FONTES))", true},
        {"início do nome", Criterios(false, 1, 0, QStringLiteral("Maria"), {}),
         {{"NOME_DE", "MARIA"}, {"NOME_ATE", "MARIAzzzzzzzzzzz"}},
         "PLAN JOIN (B INDEX (BENEFICIARIOS_IDX2), I INDEX (VELT_ITENS_IDX4), F INDEX (PK_FONTES))", true},
        {"primeira palavra", Criterios(false, 2, 0, QStringLiteral("joão silva"), {}),
         {{"NOME_DE", "JOAO"}, {"NOME_ATE", "JOAOzzzzzzzzzzz"}, {"PADRAO", "JOAO%SILVA%"}},
         "PLAN JOIN (B INDEX (BENEFICIARIOS_IDX2), I INDEX (VELT_ITENS_IDX4), F INDEX (PK_FONTES))", true},
        {"todas as palavras", Criterios(false, 3, 0, QStringLiteral("silva 50%"), {}),
         {{"PADRAO", "%SILVA%50\\%%"}},
         "PLAN JOIN (B NATURAL, I INDEX (VELT_ITENS_IDX4), F INDEX (PK_FONTES))", false},
        {"todas as palavras com código", Criterios(false, 3, 0, QStringLiteral("silva"), {}, QStringLiteral("0561")),
         {{"CODIGO", "0561"}, {"PADRAO", "%SILVA%"}},
         "PLAN JOIN (I INDEX (VELT_ITENS_IDX3), B INDEX (PK_BENEFICIARIOS), F INDEX (PK_FONTES))", false},
        {"nome e CPF", Criterios(false, 1, 1, QStringLiteral("ana"), QStringLiteral("1")),
         {{"TIPO_NI", "1"}, {"NI_DE", "100000000"}, {"NI_ATE", "199999999"}, {"NOME_DE", "ANA"}, {"NOME_ATE", "ANAzzzzzzzzzzz"}},
         "PLAN JOIN (I INDEX (VELT_ITENS_IDX4), B INDEX (PK_BENEFICIARIOS), F INDEX (PK_FONTES))", false},
        {"só beneficiários pelo nome", Criterios(true, 1, 0, QStringLiteral("ana"), {}, QStringLiteral("0561")),
         {{"NOME_DE", "ANA"}, {"NOME_ATE", "ANAzzzzzzzzzzz"}}, "PLAN (B INDEX (BENEFICIARIOS_IDX2))", false},
        {"só beneficiários, todas as palavras", Criterios(true, 3, 0, QStringLiteral("ana"), {}),
         {{"PADRAO", "%ANA%"}}, "PLAN (B NATURAL)", false},
        {"só beneficiários, somente PJ", Criterios(true, 1, 4, {}, {}),
         {{"TIPO_NI", "2"}}, "PLAN (B INDEX (PK_BENEFICIARIOS))", false},
    };
    // clang-format on
    for (const TCaso& Caso : Casos) {
        SCOPED_TRACE(Caso.Nome);
        const TConsultaPesquisa r = MontaConsultaPesquisa(Caso.c);
        TParametros Esperados;
        for (const auto& [n, v] : Caso.Parametros)
            Esperados.emplace_back(n, v);
        EXPECT_EQ(r.Parametros, Esperados);
        EXPECT_EQ(r.Plano, QString::fromUtf8(Caso.Plano));
        EXPECT_EQ(r.OrdemPorNi, Caso.OrdemPorNi);
        // The plan is the last clause of the statement; an empty plan passes this trivially.
        EXPECT_TRUE(r.Sql.endsWith(r.Plano));
        // What the user typed never stands in the statement.
        for (const auto& [n, v] : r.Parametros) {
            // Each parameter answered must be named in the statement, because the values are later
            // bound by name.
            EXPECT_TRUE(r.Sql.contains(u':' + n)) << n.toStdString();
        }
        if (!Caso.c.Nome.trimmed().isEmpty()) {
            // Compared without regard to case, since the typed text is put in upper case on its
            // way to the parameters.
            EXPECT_FALSE(r.Sql.contains(Caso.c.Nome.trimmed(), Qt::CaseInsensitive));
        }
        // A search of beneficiaries alone must not touch the items at all, not even when a code
        // was typed.
        EXPECT_EQ(r.Sql.contains(QStringLiteral("VELT_ITENS")), !Caso.c.SelBeneficiario);
        // Either there is no plan, or it has the join form exactly when the items take part.
        EXPECT_TRUE(r.Plano.isEmpty() || r.Plano.startsWith(J) == !Caso.c.SelBeneficiario);
    }
    // Persons and companies alone, without a code, leave the items without a code out.
    EXPECT_TRUE(MontaConsultaPesquisa(Criterios(false, 1, 4, {}, {}))
                    .Sql.contains(QStringLiteral("I.TRIB_TRIBU > '0000'")));
    // Without the items in the statement there is no code column to filter on.
    EXPECT_FALSE(
        MontaConsultaPesquisa(Criterios(true, 1, 4, {}, {})).Sql.contains(QStringLiteral("TRIB_TRIBU >")));
}

// The marks add up: with neither the statement does not mention IN_TIPO, Fundos brings in type 0,
// and Justica adds type 1 beside it.
TEST(MontaConsultaPesquisaTest, AnexosPelasMarcasDaDeclaracao) {
    TCriteriosPesquisa c = Criterios(false, 1, 0, {}, {});
    EXPECT_FALSE(MontaConsultaPesquisa(c).Sql.contains(QStringLiteral("IN_TIPO")));
    c.Fundos = true;
    EXPECT_TRUE(MontaConsultaPesquisa(c).Sql.contains(QStringLiteral("F.IN_TIPO = 0")));
    EXPECT_FALSE(MontaConsultaPesquisa(c).Sql.contains(QStringLiteral("F.IN_TIPO = 1")));
    // Fundos is still on here, so this is the statement with both kinds of annex.
    c.Justica = true;
    EXPECT_TRUE(MontaConsultaPesquisa(c).Sql.contains(QStringLiteral("F.IN_TIPO = 1")));
}

// A company's declaration with persons and companies in its own items, a fund annex and a court
// annex.
QString Sementes() {
    // Source 1 is not inserted, as it comes with the declaration; 2 is the fund and 3 the court
    // case. Sources and beneficiaries go in before the items that refer to them. The person
    // 123456789 has two items in source 1, 123000111 has one there and one in source 3, and
    // 987654321 is found only under the fund. The doubled quote is SQL's way to write the
    // apostrophe.
    return QStringLiteral("INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO) VALUES (2, "
                          "'2', '%1', 'FUNDO', 0);\n"
                          "INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO) VALUES (3, "
                          "'3', '12345678901234567', "
                          "'PROCESSO', 1);\n"
                          "INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES ('1', "
                          "'123456789', 'JOSÉ DA SILVA');\n"
                          "INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES ('1', "
                          "'123000111', 'JOSE DAS NEVES');\n"
                          "INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES ('1', "
                          "'987654321', 'MARIA D''ÁVILA SOUZA');\n"
                          "INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES ('2', "
                          "'112223330001', 'ALFA SILVA LTDA');\n"
                          "INSERT INTO VELT_ITENS (E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ) VALUES "
                          "(1, '0561', '1', '123456789');\n"
                          "INSERT INTO VELT_ITENS (E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ) VALUES "
                          "(1, '3208', '1', '123456789');\n"
                          "INSERT INTO VELT_ITENS (E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ) VALUES "
                          "(1, '0561', '1', '123000111');\n"
                          "INSERT INTO VELT_ITENS (E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ) VALUES "
                          "(1, '1708', '2', '112223330001');\n"
                          "INSERT INTO VELT_ITENS (E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ) VALUES "
                          "(2, '6813', '1', '987654321');\n"
                          "INSERT INTO VELT_ITENS (E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ) VALUES "
                          "(3, '5928', '1', '123000111');\n")
        .arg(Cnpj(QStringLiteral("55666777")));
}

// One call of the go-to function, kept whole so that a test can compare its three arguments and
// the order of the calls in a single step.
struct TLocalizacao {
    QString AQuemPertence;
    QString QuemEh;
    quint8 Objeto;
    bool operator==(const TLocalizacao&) const = default;
};

// Opens a declaration in a test database, loads its catalogue and ties the frame to it, then lets
// tests search by filling the fields as a user would. The go-to calls land in Localizacoes and the
// messages in Mensagens.
class FPesquisarVeltTest : public TColecoesBancoTeste {
protected:
    // Must run before any search. The annex marks are set before the declaration is included and
    // before the frame sees it. A failed ASSERT here leaves Abre alone and not the test that
    // called it, so later failures may stem from this one.
    void Abre(const QString& Sql, bool Fundos = false, bool Justica = false) {
        d.Velt.SetInAdmFC(Fundos ? 1 : 0);
        d.Velt.SetInAdvogado(Justica ? 1 : 0);
        ASSERT_TRUE(d.Inclui(Sql));
        Catalogo = std::make_unique<TColecaoVelt>();
        ASSERT_TRUE(Catalogo->CarregaDeclaracao(d.Velt));
        // The frame keeps this function and calls it when asked to go to a row; here it just
        // records what it was given.
        Frame.Inicializa(&d.Velt, [this](const QString& a, const QString& q, quint8 o) {
            Localizacoes.push_back({a, q, o});
        });
    }
    void TearDown() override {
        // Undoes Abre from the end: the frame lets go of the declaration first, then the catalogue
        // goes, and the base class closes down last.
        Frame.Finaliza();
        Catalogo.reset();
        TColecoesBancoTeste::TearDown();
    }
    // Runs a search as typed and answers the rows as code, identifier and name.
    std::vector<std::tuple<QString, QString, QString>>
    Pesquisa(int Cn, const QString& Nome, int Ci, const QString& Ni, const QString& Codigo = {}) {
        // Setting the index from code does not emit activated, so changing the criterion here does
        // not bring up the notice that the typed CPF/CNPJ will be disregarded.
        Frame.CbCriteriosNome->setCurrentIndex(Cn);
        Frame.DbcbNome->setEditText(Nome);
        Frame.CbCriteriosCPFCNPJ->setCurrentIndex(Ci);
        Frame.DbcbCPFCNPJ->setEditText(Ni);
        Frame.DblcCodRet->SetTexto(Codigo);
        Frame.BtExecutarClick();
        // Running a search reads only a first block of rows, so the rest is fetched before they
        // are counted and compared.
        Frame.CdsPesquisa->BuscaTodos();
        std::vector<std::tuple<QString, QString, QString>> Linhas;
        for (int l = 0; l < Frame.CdsPesquisa->Quantidade(); ++l) {
            const TCdsPesquisa::TLinha& r = Frame.CdsPesquisa->Linha(l);
            Linhas.emplace_back(r.Codigo, r.NrPfPj, r.Nome);
        }
        // Sorted by code, identifier and name, so the expected rows can be written in that order
        // whatever order the statement gives them.
        std::sort(Linhas.begin(), Linhas.end());
        return Linhas;
    }

    // Declared before Frame because members are built in order of declaration and a widget needs
    // the application to exist first.
    QApplication& App = AplicacaoTeste();
    TDeclaracaoVerifica d;
    std::unique_ptr<TColecaoVelt> Catalogo;
    TFrPesquisarVelt Frame;
    std::vector<TLocalizacao> Localizacoes;
    TGravadorMensagens Mensagens;
};

// Runs 2 x 4 x 5 x 2 x 2 x 2 = 320 combinations against the database. The tables hold no seeds,
// since what counts is that each statement and its plan are accepted, not the rows.
TEST_F(FPesquisarVeltTest, TodaVarianteEhAceitaPeloBanco) {
    Abre({}, true, true);
    TTransacaoFb Transacao(TColecao::ObtemBancoDeclaracao());
    for (bool Sel : {false, true})
        for (int Cn = 0; Cn <= 3; ++Cn)
            for (int Ci = 0; Ci <= 4; ++Ci)
                for (const QString& Nome : {QString(), QStringLiteral("ana maria")})
                    for (const QString& Ni : {QString(), QStringLiteral("123")})
                        for (const QString& Codigo : {QString(), QStringLiteral("0561")}) {
                            TCriteriosPesquisa c = Criterios(Sel, Cn, Ci, Nome, Ni, Codigo);
                            // With both annexes on, each statement takes its longest form.
                            c.Fundos = c.Justica = true;
                            c.TipoNi = QStringLiteral("1");
                            // "123" is not a complete identifier, but any text will do to see
                            // whether the parameter can be bound.
                            c.NumeroNi = Ni;
                            const TConsultaPesquisa r = MontaConsultaPesquisa(c);
                            TConsultaFb Consulta(&Transacao, r.Sql);
                            try {
                                // Firebird checks the plan while preparing, so an index that is
                                // missing or cannot serve the conditions is refused here.
                                Consulta.Prepara();
                                for (const auto& [n, v] : r.Parametros)
                                    Consulta.ParametroPorNome(n).SetTexto(v);
                                Consulta.Abre();
                                Consulta.Fecha();
                            } catch (const std::exception& e) {
                                // Reported without stopping, so that one run names all the
                                // statements refused.
                                ADD_FAILURE() << r.Sql.toStdString() << "\n" << e.what();
                            }
                        }
}

// Funds are on and the court annex is off, so the fund's beneficiary is found while the court item
// must stay out.
TEST_F(FPesquisarVeltTest, PesquisasSemeadas) {
    Abre(Sementes(), true, false);
    using L = std::vector<std::tuple<QString, QString, QString>>;
    // Names come back as stored, accents included, although the search itself ignores accents and
    // case.
    const QString Jose = QStringLiteral("JOSÉ DA SILVA");
    const QString Neves = QStringLiteral("JOSE DAS NEVES");
    const QString Maria = QStringLiteral("MARIA D'ÁVILA SOUZA");
    const QString Alfa = QStringLiteral("ALFA SILVA LTDA");
    struct TCaso {
        const char* Nome;
        int Cn;
        QString Texto;
        int Ci;
        QString Ni;
        QString Codigo;
        L Esperadas;
    };
    // A person shows once per item: "123" finds three rows, as 123456789 has items under 0561 and
    // 3208. Some cases expect nothing for a reason: 12345678900 has wrong check digits, and 5928
    // exists only under the court source, which is off here.
    const TCaso Casos[] = {
        {"início do CPF",
         1,
         {},
         1,
         QStringLiteral("123"),
         {},
         {{"0561", "123000111", Neves}, {"0561", "123456789", Jose}, {"3208", "123456789", Jose}}},
        {"todas as pessoas",
         1,
         {},
         1,
         {},
         {},
         {{"0561", "123000111", Neves},
          {"0561", "123456789", Jose},
          {"3208", "123456789", Jose},
          {"6813", "987654321", Maria}}},
        {"raiz e filial do CNPJ",
         1,
         {},
         2,
         QStringLiteral("112223330001"),
         {},
         {{"1708", "112223330001", Alfa}}},
        {"CPF completo formatado",
         1,
         {},
         0,
         QStringLiteral("123.456.789-09"),
         QStringLiteral("3208"),
         {{"3208", "123456789", Jose}}},
        {"CPF inválido", 1, {}, 0, QStringLiteral("12345678900"), {}, {}},
        {"acentos e minúsculas",
         1,
         QStringLiteral("josé"),
         0,
         {},
         {},
         {{"0561", "123000111", Neves}, {"0561", "123456789", Jose}, {"3208", "123456789", Jose}}},
        {"nome exato",
         0,
         QStringLiteral("jose da silva"),
         0,
         {},
         {},
         {{"0561", "123456789", Jose}, {"3208", "123456789", Jose}}},
        {"primeira palavra e as outras",
         2,
         QStringLiteral("jose silva"),
         0,
         {},
         {},
         {{"0561", "123456789", Jose}, {"3208", "123456789", Jose}}},
        {"todas as palavras em ordem",
         3,
         QStringLiteral("silva"),
         0,
         {},
         QStringLiteral("1708"),
         {{"1708", "112223330001", Alfa}}},
        {"apóstrofo", 1, QStringLiteral("maria d'avila"), 0, {}, {}, {{"6813", "987654321", Maria}}},
        {"sem o anexo judicial", 1, {}, 3, {}, QStringLiteral("5928"), {}},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        EXPECT_EQ(Pesquisa(c.Cn, c.Texto, c.Ci, c.Ni, c.Codigo), c.Esperadas);
    }
    // The invalid CPF counts too: it gives an empty result and not a message.
    EXPECT_TRUE(Mensagens.Mensagens().empty());
}

// The seeds hold a MARIA, but her only item belongs to the fund. With the marks off it is left
// out, and with no row to go to the button is disabled.
TEST_F(FPesquisarVeltTest, DeclaracaoSemAnexosListaSoOsProprios) {
    Abre(Sementes());
    const auto Linhas = Pesquisa(1, QStringLiteral("maria"), 0, {});
    EXPECT_TRUE(Linhas.empty());
    EXPECT_FALSE(Frame.BtPosicionar->isEnabled());
}

TEST_F(FPesquisarVeltTest, NomeInvalidoNoCriterioExatoNaoPesquisa) {
    Abre(Sementes());
    // This first search puts rows in the grid, so finding none afterwards proves that the refused
    // search clears the old result.
    Pesquisa(1, QStringLiteral("jose"), 0, {});
    ASSERT_GT(Frame.CdsPesquisa->Quantidade(), 0);
    // The # makes the name invalid for the exact criterion: one message is shown and nothing is
    // searched.
    Pesquisa(0, QStringLiteral("JOSE # SILVA"), 0, {});
    EXPECT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Frame.CdsPesquisa->Quantidade(), 0);
}

TEST_F(FPesquisarVeltTest, PosicionarChamaOLocalizarDoItemEDoComprovante) {
    Abre(Sementes(), true, false);
    Pesquisa(1, {}, 1, QStringLiteral("987"));
    ASSERT_EQ(Frame.CdsPesquisa->Quantidade(), 1);
    // Taken as a copy, because the searches further down replace the rows of the grid.
    const TCdsPesquisa::TLinha Fundo = Frame.CdsPesquisa->Linha(0);
    Frame.DbcbNome->setFocus();
    Frame.BtPosicionarClick();
    const QString Cpf = QStringLiteral("987.654.321-00");
    ASSERT_EQ(Localizacoes.size(), 2u);
    // Going to a row takes two calls, the beneficiary by formatted identifier and then the item by
    // its key. Both carry the source the row belongs to, here the fund, 2.
    EXPECT_EQ(Localizacoes[0], (TLocalizacao{QStringLiteral("2"), Fundo.CpfCnpj, 0}));
    EXPECT_EQ(Localizacoes[1], (TLocalizacao{QStringLiteral("2"), QString::number(Fundo.ItemDK), 27}));
    EXPECT_EQ(Fundo.CpfCnpj, Cpf);

    Localizacoes.clear();
    // "1122" stands for the range 112200000000 to 112299999999, which holds the seeded
    // 112223330001.
    Pesquisa(1, {}, 2, QStringLiteral("1122"));
    ASSERT_EQ(Frame.CdsPesquisa->Quantidade(), 1);
    // Return in the grid does what the button does.
    QTest::keyClick(Frame.DbgVeltItem, Qt::Key_Return);
    ASSERT_EQ(Localizacoes.size(), 2u);
    EXPECT_EQ(Localizacoes[1].AQuemPertence, QStringLiteral("1"));
    // An item of the declaration's own source is announced with 19, where that of the fund had 27.
    EXPECT_EQ(Localizacoes[1].Objeto, 19);
    QString Selecionado;
    Frame.GetCpfCnpjSelecionado(Selecionado);
    // The row keeps twelve digits; the formatted identifier adds the two check digits, 81.
    EXPECT_EQ(Selecionado, QStringLiteral("11.222.333/0001-81"));

    // Select-only: beneficiaries alone, nothing to go to.
    Frame.Finaliza();
    // Changed between Finaliza and Inicializa, so the frame is set up anew in the select-only
    // manner.
    Frame.SelBeneficiario = true;
    Frame.Inicializa(&d.Velt, [this](const QString& a, const QString& q, quint8 o) {
        Localizacoes.push_back({a, q, o});
    });
    Localizacoes.clear();
    // One row per person now: JOSÉ DA SILVA has two items but shows once, and "0000" fills the
    // place of the code.
    EXPECT_EQ(Pesquisa(1, QStringLiteral("jose"), 0, {}),
              (std::vector<std::tuple<QString, QString, QString>>{{"0000", "123000111", "JOSE DAS NEVES"},
                                                                  {"0000", "123456789", "JOSÉ DA SILVA"}}));
    Frame.BtPosicionarClick();
    EXPECT_TRUE(Localizacoes.empty());
    EXPECT_TRUE(Frame.DbgVeltItem->isColumnHidden(TCdsPesquisa::TRIB_TRIBU));
    // The frame has not been shown yet, so isVisible would be false for any part of it;
    // isVisibleTo asks whether the panel would show along with the frame.
    EXPECT_FALSE(Frame.PnCodigo->isVisibleTo(&Frame));
    Frame.resize(595, 292);
    Frame.show();
    CapturaTela(Frame, QStringLiteral("FrPesquisarVelt-selecao"));
    EXPECT_EQ(TextosQueNaoCabem(Frame), QString());
}

TEST_F(FPesquisarVeltTest, OHistoricoGuardaOsDezUltimosNoArquivoDeConfiguracao) {
    Abre(Sementes());
    // Twelve searches against room for ten leave the names 12 down to 3. None of these names is in
    // the seeds, so a search is remembered even when it finds nothing.
    for (int i = 1; i <= 12; ++i)
        Pesquisa(1, QStringLiteral("NOME %1").arg(i), 1, QString::number(i));
    // Repeating NOME 5 moves it to the top instead of adding it twice: 5, 12, 11, 10, 9, 8, 7, 6,
    // 4, 3. The identifier is empty this time and is not remembered, so that list still starts
    // with 12.
    Pesquisa(1, QStringLiteral("NOME 5"), 1, {});
    // A second frame starts with empty lists of its own, so what it shows was read back from the
    // configuration file.
    TFrPesquisarVelt Novo;
    Novo.Inicializa(&d.Velt, {});
    ASSERT_EQ(Novo.DbcbNome->count(), 10);
    EXPECT_EQ(Novo.DbcbNome->itemText(0), QStringLiteral("NOME 5"));
    EXPECT_EQ(Novo.DbcbNome->itemText(1), QStringLiteral("NOME 12"));
    EXPECT_EQ(Novo.DbcbNome->itemText(9), QStringLiteral("NOME 3"));
    ASSERT_EQ(Novo.DbcbCPFCNPJ->count(), 10);
    EXPECT_EQ(Novo.DbcbCPFCNPJ->itemText(0), QStringLiteral("12"));
    const TArquivoIni Ini(ObtemArquivoConfiguracao());
    EXPECT_EQ(Ini.LeChaves(QStringLiteral("PesquisasNome")).size(), 10);
    EXPECT_EQ(Ini.LeChaves(QStringLiteral("PesquisasNI")).size(), 10);
    Novo.Finaliza();
}

TEST_F(FPesquisarVeltTest, SoOPrimeiroBlocoEhLidoEOTituloOrdenaTudo) {
    Abre(ItensEmLote(500));
    Frame.CbCriteriosCPFCNPJ->setCurrentIndex(3);
    Frame.BtExecutarClick();
    // The first block alone is read when the search runs; further rows come when the view asks for
    // them through fetchMore.
    EXPECT_EQ(Frame.CdsPesquisa->Quantidade(), TCdsPesquisa::TamanhoBloco);
    EXPECT_TRUE(Frame.CdsPesquisa->canFetchMore());
    Frame.CdsPesquisa->fetchMore();
    EXPECT_EQ(Frame.CdsPesquisa->Quantidade(), 2 * TCdsPesquisa::TamanhoBloco);
    // Ordering by a title needs all the rows, so the click must fetch those still unread first.
    // Sorting just the two blocks at hand would leave the rest out of order.
    Frame.DbgVeltItem->horizontalHeader()->sectionClicked(TCdsPesquisa::CPF_CNPJ);
    ASSERT_EQ(Frame.CdsPesquisa->Quantidade(), 500);
    // Strictly less, not merely in order: the 500 identifiers differ, so a row read twice would
    // fail here.
    for (int l = 1; l < 500; ++l)
        ASSERT_LT(Frame.CdsPesquisa->Linha(l - 1).NrPfPj, Frame.CdsPesquisa->Linha(l).NrPfPj);
}

TEST_F(FPesquisarVeltTest, CampoDoCpfCnpjSoAceitaDigitosEFormataAoSair) {
    Abre(Sementes());
    Frame.resize(595, 292);
    Frame.show();
    Frame.activateWindow();
    // Formatting hangs on focus entering and leaving the field, and Qt gives a widget focus only
    // in the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame, PrazoEsperaMs));
    QLineEdit* Ni = Frame.DbcbCPFCNPJ->lineEdit();
    Ni->setFocus();
    // The letter and the punctuation are dropped as they are typed, leaving eleven digits.
    QTest::keyClicks(Ni, QStringLiteral("123a.456-789/09"));
    EXPECT_EQ(Ni->text(), QStringLiteral("12345678909"));
    Frame.DbcbNome->setFocus();
    // Leaving the field formats the number, and coming back below returns it to bare digits for
    // editing.
    EXPECT_EQ(Ni->text(), QStringLiteral("123.456.789-09"));
    Ni->setFocus();
    EXPECT_EQ(Ni->text(), QStringLiteral("12345678909"));
    QTest::keyClick(Ni, Qt::Key_Return);
    // Return in the field runs the search; 123.456.789-09 has two items in the seeds.
    EXPECT_EQ(Frame.CdsPesquisa->Quantidade(), 2);

    // Emitted by hand because setting the index from code would not do it. Criterion 3 takes all
    // persons, so the number typed no longer counts and the user is told so.
    Frame.CbCriteriosCPFCNPJ->activated(3);
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto,
              QStringLiteral("A informação digitada em CPF/CNPJ será desconsiderada."));
    EXPECT_EQ(Mensagens.Ultima().Tipo, mtInformation);
    Frame.DbgVeltItem->setFocus();
    CapturaTela(Frame, QStringLiteral("FrPesquisarVelt-resultado"));
    EXPECT_EQ(TextosQueNaoCabem(Frame), QString());
    // Every criterion reads whole in the window's width.
    for (QComboBox* Criterios : {Frame.CbCriteriosNome, Frame.CbCriteriosCPFCNPJ}) {
        const int Atual = Criterios->currentIndex();
        for (int i = 0; i < Criterios->count(); ++i) {
            // Signals are held back so that going through the criteria to measure them does not
            // run what the frame does when one changes.
            const QSignalBlocker Bloqueio(Criterios);
            Criterios->setCurrentIndex(i);
            EXPECT_EQ(TextoNaoCabe(*Criterios), QString());
        }
        const QSignalBlocker Bloqueio(Criterios);
        // The index found before the measuring is put back, again without signals, so the rest of
        // the test goes on with the same criterion.
        Criterios->setCurrentIndex(Atual);
    }
    const int Nome = Frame.CbCriteriosNome->currentIndex();
    Frame.CbCriteriosNome->setCurrentIndex(3);
    CapturaTela(Frame, QStringLiteral("FrPesquisarVelt-criterio-longo"));
    EXPECT_EQ(TextosQueNaoCabem(Frame), QString());
    Frame.CbCriteriosNome->setCurrentIndex(Nome);
    // Ctrl+H clears the search fields, whichever criteria are chosen.
    QTest::keyClick(&Frame, Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(Frame.DbcbCPFCNPJ->currentText().isEmpty());
}

TEST_F(FPesquisarVeltTest, AJanelaEhUmaSoEEscondeComAsMensagens) {
    Abre(Sementes());
    QWidget Principal;
    Principal.setGeometry(100, 100, 800, 600);
    ExibePesquisa(&d.Velt, {}, &Principal);
    // Kept apart because the global pointer changes as the window goes; the second call must give
    // this same window and not a new one.
    TFoPesquisar* Janela = FoPesquisar;
    ASSERT_NE(Janela, nullptr);
    EXPECT_EQ(Janela->windowTitle(), QStringLiteral("Pesquisar"));
    EXPECT_EQ(Janela->size(), QSize(595, 292));
    ExibePesquisa(&d.Velt, {}, &Principal);
    EXPECT_EQ(FoPesquisar, Janela);
    // Showing any message hides the search window, and the next ExibePesquisa brings it back.
    TErro::ExibeMensagem(QStringLiteral("qualquer"), mtInformation, mbOK, 0);
    EXPECT_FALSE(Janela->isVisible());
    ExibePesquisa(&d.Velt, {}, &Principal);
    EXPECT_TRUE(Janela->isVisible());
    Janela->close();
    QCoreApplication::processEvents();
    // Closing the window only schedules its deletion, and processEvents does not carry out
    // deferred deletions here, so they are sent explicitly before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FoPesquisar, nullptr);
    // Called with the window already gone, which it has to accept.
    LiberaPesquisa();
}

// The search window opens active, on the name; Esc in a field of it closes the window as its
// close box does, while an open list of a criterion takes its own Esc first.
TEST_F(FPesquisarVeltTest, AbreNoNomeEEscAFecha) {
    Abre(Sementes());
    QWidget Principal;
    Principal.setGeometry(100, 100, 800, 600);
    ExibePesquisa(&d.Velt, {}, &Principal);
    ASSERT_NE(FoPesquisar, nullptr);
    // Hides the fixture's Frame on purpose: from here on the name means the one inside the search
    // window.
    TFrPesquisarVelt& Frame = *FoPesquisar->FrPesquisarVelt;
    // Shown to be typed in: the name first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(FoPesquisar, PrazoEsperaMs));
    // An editable combo may hold the focus itself or pass it to its line edit, so either will do.
    EXPECT_TRUE(Frame.DbcbNome->hasFocus() || Frame.DbcbNome->lineEdit()->hasFocus());
    Frame.CbCriteriosNome->showPopup();
    // Sent to the open list, which closes and uses the key up; events are then run so that a
    // window wrongly closing would have gone by the check below.
    QTest::keyClick(Frame.CbCriteriosNome->view(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_NE(FoPesquisar, nullptr);
    EXPECT_TRUE(FoPesquisar->isVisible());
    // With no list open the same key reaches the window and closes it, after which the deferred
    // deletion is sent as in the test above.
    QTest::keyClick(Frame.DbcbCPFCNPJ, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FoPesquisar, nullptr);
    LiberaPesquisa();
}

} // namespace

namespace {

// A value longer than its parameter would make the database raise an error, so each criterion has
// to deal with the length before binding.
TEST_F(FPesquisarVeltTest, TextosMaioresQueAColunaNaoQuebramAConsulta) {
    Abre(Sementes());
    // 5 + 100 + 6 = 111 characters, and no seeded name contains them, so the result must be empty
    // and not an error.
    const QString Longo = QStringLiteral("JOSE ") + QString(100, u'A') + QStringLiteral(" SILVA");
    for (int Cn = 1; Cn <= 3; ++Cn) {
        SCOPED_TRACE(Cn);
        EXPECT_TRUE(Pesquisa(Cn, Longo, 0, {}).empty());
    }
    // A beginning as long as the column still finds the names it begins.
    const QString Quase = QStringLiteral("JOSE DA SILVA") + QString(72, u' ');
    EXPECT_EQ(Pesquisa(1, QStringLiteral("JOSE DA SIL"), 0, {}).size(), 2u);
    EXPECT_EQ(Pesquisa(1, Quase, 0, {}).size(), 2u);
    // Forty digits cannot be a complete CPF or CNPJ, so nothing is found and, as checked below,
    // nothing is said.
    EXPECT_TRUE(Pesquisa(1, {}, 0, QString(40, u'1')).empty());
    EXPECT_TRUE(Mensagens.Mensagens().empty()) << Mensagens.Ultima().Texto.toStdString();
}

} // namespace

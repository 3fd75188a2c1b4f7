#include "IBColecaoVeltItem.h"

#include "AnexoFC.h"
#include "BancosTeste.h"
#include "Comprovante.h"
#include "Erros.h"
#include "FabricaColecoesBanco.h"
#include "FonteCodigos.h"
#include "Identificadores.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "SomasDosItens.h"
#include "TabelaCodigos.h"
#include "Velt.h"
#include "VeltItem.h"
#include "db/BancoFb.h"
#include "db/ConsultaFb.h"
#include "db/ErroBancoFb.h"
#include "db/ServicosFb.h"
#include "db/TransacaoFb.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace BancosTeste;

namespace {

constexpr qint64 Reais = TMonetario::Escala;
const QString NiDeclarante = Cnpj("11222333");

// The code table every database receives, in memory, answering as the code collection does: the row
// of the year and annex kind, else the year's row of the code.
class TFonteTabela : public IFonteCodigos {
public:
    TFonteTabela() {
        for (const TLinhaCodRet& l : LeTabelaCodigos()) {
            TCodigoRetencao& c = Linhas.emplace_back();
            c.ANO = l.Ano;
            c.COD_RETENCAO = l.CodRetencao;
            c.ANEXO = l.Anexo;
            c.PF_PJ_AMBOS = l.PfPjAmbos;
            c.REGIME = l.Regime;
            c.COMPROVANTE = l.Comprovante;
            c.DEDUCAO = l.Deducao == u"T";
            c.IN4 = l.In4 == u"T";
            c.SUBJUDICE = l.SubJudice == u"T";
            c.NAT_DECLARANTE = l.NatDeclarante;
            c.RESUMO = l.Resumo;
            c.DefineTipoJustica();
        }
    }
    bool BuscaCodigo(TCodigoRetencao& Registro) override {
        ++Buscas;
        const TCodigoRetencao* DoAno = nullptr;
        for (const TCodigoRetencao& c : Linhas) {
            if (c.ANO != Registro.ANO || c.COD_RETENCAO != Registro.COD_RETENCAO)
                continue;
            if (c.ANEXO == Registro.ANEXO) {
                Registro = c;
                return true;
            }
            DoAno = DoAno ? DoAno : &c;
        }
        if (DoAno)
            Registro = *DoAno;
        return DoAno != nullptr;
    }
    std::vector<TCodigoRetencao> Linhas;
    int Buscas = 0;
};

// A name of letters only (a person's name takes no digits), one per identifier.
QString NomeDe(const QString& Ni) {
    static const char* const Partes[] = {"ANA",   "BETO", "CAIO", "DORA", "EVA",
                                         "FABIO", "GIL",  "HUGO", "IVO",  "JUCA"};
    QStringList Nome;
    for (const QChar c : Ni.left(9))
        Nome << QString::fromLatin1(Partes[c.unicode() - u'0']);
    return Nome.join(u' ');
}

// A statement that only records what it is given.
class TComprovanteRegistro : public TComprovante {
public:
    using TComprovante::TComprovante;
    void AdicionaItem(TVeltItem& Item) override {
        Itens.push_back(Item.IndicadorAnexo + u':' + Item.CodigoRetencao.COD_RETENCAO + u':' +
                        Item.CodigoRetencao.RESUMO.left(3) + u':' +
                        QString::number(Item.Tributaveis.GetRendimento(1)->GetValor() / Reais));
    }
    QStringList Itens;
};

// The nine rows of an item in the order of the database: taxable income, deductions, tax, then the
// suspended income, deductions and tax, the deposits and both compensations.
std::vector<TValoresMensais*> Linhas(TVeltItem& Item) {
    return {&Item.Tributaveis.Rendimento, &Item.Tributaveis.Deducao,       &Item.Tributaveis.Imposto,
            &Item.SubJudice.Rendimento,   &Item.SubJudice.Deducao,         &Item.SubJudice.Imposto,
            &Item.SubJudice.Deposito,     &Item.Compensacao.AnoCalendario, &Item.Compensacao.AnosAnteriores};
}

// Which rows hold a value in January and in the 13th month, one letter per row ("." for none):
// R D I income, deductions, tax; r d i the suspended ones; P deposits; A B both compensations.
std::string Mascara(TVeltItem& Item, int Mes) {
    static const char Letras[] = "RDIrdiPAB";
    std::string Texto;
    int k = 0;
    for (TValoresMensais* Linha : Linhas(Item))
        Texto += (*Linha)[std::size_t(Mes - 1)].GetValorComSinal() != 0 ? Letras[k++] : (++k, '.');
    return Texto;
}

class TItens : public TColecaoTeste {
protected:
    void SetUp() override {
        TColecaoTeste::SetUp();
        CriaModeloDoEsquema();
        // The program's collections (the summaries are stored through them), with the code table in
        // memory in place of the catalog's.
        DefineFabricaColecoes(std::make_unique<TFabricaColecoesBanco>());
        DefineObtemFonteCodigos([this](TVeltAnexo&) -> IFonteCodigos* { return &Codigos; });
        NovaDeclaracao();
    }
    void TearDown() override {
        // A test stopped by a failed assertion leaves no hook to the next.
        TColecaoVeltItem::DefineGanchoTeste({});
        Colecao.reset();
        Anexo.reset();
        Declaracao.reset();
        DefineObtemFonteCodigos(nullptr);
        DefineFabricaColecoes(nullptr);
        TColecaoTeste::TearDown();
    }

    void NovaDeclaracao(const QString& Ano = QStringLiteral("2006")) {
        Colecao.reset();
        Declaracao = std::make_unique<TVelt>();
        Declaracao->GetDeclarante()->SetNi(NiDeclarante);
        Declaracao->SetAnoRetencao(Ano);
        Declaracao->SetVeltDK(QStringLiteral("1"));
        Declaracao->GetResumo()->Zera();
        Declaracao->GetResumoTotal()->Zera();
    }
    // The declaration's collection in the mode given (1 sequential, 0 browsing), made anew.
    TColecaoVeltItem& Abre(quint8 Sequencial = 0) {
        Colecao.reset();
        Colecao = std::make_unique<TColecaoVeltItem>(*Declaracao, *Declaracao);
        Colecao->DefineModoSequencial(Sequencial);
        return *Colecao;
    }
    QString Arquivo() const {
        return ArquivoDados(NomeBancoDeclaracao(NiDeclarante, Declaracao->GetAnoRetencao()));
    }
    QString Consulta(const QString& Sql) const { return Valor(Arquivo(), Sql); }

    std::unique_ptr<TVeltItem> NovoItem(const QString& Codigo, const QString& Ni, const QString& Nome = {},
                                        qint64 Janeiro = 0, TVeltAnexo* Dono = nullptr) {
        Dono = Dono ? Dono : Declaracao.get();
        auto Item = std::make_unique<TVeltItem>(Declaracao.get(), Dono);
        Item->CodigoRetencao.COD_RETENCAO = Codigo;
        Item->CodigoRetencao.ANO = Declaracao->GetAnoRetencao();
        Item->CodigoRetencao.ANEXO = Item->IndicadorAnexo;
        Codigos.BuscaCodigo(Item->CodigoRetencao);
        Item->Beneficiario.SetNi(Ni);
        Item->Beneficiario.Nome.SetTexto(Nome.isEmpty() ? NomeDe(Ni) : Nome);
        Item->Tributaveis.GetRendimento(1)->SetValor(Janeiro * Reais);
        return Item;
    }
    std::unique_ptr<TVeltItem> Vazio() {
        return std::make_unique<TVeltItem>(Declaracao.get(), Declaracao.get());
    }

    // Items 1 to Quantidade of code 0561 saved as an initial load, each with its number as January's
    // income; the collection is left browsing.
    void SalvaEmLote(TColecaoVeltItem& c, int Quantidade) {
        c.DefineModoInterativo(0);
        for (int i = 1; i <= Quantidade; ++i)
            ASSERT_EQ(c.SalvaItem(*NovoItem("0561", Cpf(QString::number(100000000 + i)), {}, i)),
                      TColecaoVeltItem::Incluido);
        c.DefineModoInterativo(1);
        c.DefineModoSequencial(0);
    }

    // Every item in the collection's order: code, beneficiary base and January income.
    QStringList Todos(TColecaoVeltItem& c) {
        auto Item = Vazio();
        QStringList Lidos;
        for (c.CarregaPrimeiro(*Item); !c.NoFim(); c.CarregaProximo(*Item))
            Lidos << Item->CodigoRetencao.COD_RETENCAO + u':' + Item->Beneficiario.GetNiSemDV() + u':' +
                         QString::number(Item->Tributaveis.GetRendimento(1)->GetValor() / Reais);
        return Lidos;
    }

    // Saving Item, moved from the beneficiary De to Para that has an item of its code already, is
    // refused with 92, which names both.
    void EsperaRecusa92(TColecaoVeltItem& c, TVeltItem& Item, const QString& De, const QString& Para,
                        const QString& Codigo) {
        try {
            c.SalvaItem(Item);
            ADD_FAILURE() << "no 92";
        } catch (const EColecaoError& e) {
            EXPECT_EQ(e.Codigo, 92);
            auto Formata = [](QString Ni) { return TNiContribuinte::FormataNi(Ni); };
            EXPECT_EQ(e.Parametros, QStringList({Formata(De), Codigo, Formata(Para), Codigo}).join(u';'));
        }
    }

    TFonteTabela Codigos;
    std::unique_ptr<TVelt> Declaracao;
    std::unique_ptr<TAnexoFC> Anexo;
    std::unique_ptr<TColecaoVeltItem> Colecao;
};

} // namespace

// ---- Values rules --------------------------------------------------------------------------------

struct TCasoRegras {
    const char* Nome;
    const char* Ano;
    const char* Codigo;
    bool Empresa;
    const char* Janeiro; // rows kept in January
    const char* Decimo;  // rows kept in the 13th month
};

void PrintTo(const TCasoRegras& Caso, std::ostream* Saida) {
    *Saida << Caso.Nome;
}

class TRegrasValores : public TItens, public ::testing::WithParamInterface<TCasoRegras> {};

// Every value of all nine rows is 1 before the save; what the rules forbid is 0 in the item afterwards,
// is stored as 0, and is read as 0 even when the database holds a value there.
TEST_P(TRegrasValores, ZeraNaGravacaoENaLeitura) {
    const TCasoRegras& Caso = GetParam();
    NovaDeclaracao(QString::fromLatin1(Caso.Ano));
    TColecaoVeltItem& c = Abre(1);
    auto Item =
        NovoItem(QString::fromLatin1(Caso.Codigo), Caso.Empresa ? Cnpj("44555666") : Cpf("123456789"));
    for (TValoresMensais* Linha : Linhas(*Item))
        for (TMonetario& Valor : *Linha)
            Valor.SetValor(1 * Reais);

    ASSERT_EQ(c.SalvaItem(*Item), TColecaoVeltItem::Incluido);
    EXPECT_EQ(Mascara(*Item, 1), Caso.Janeiro);
    EXPECT_EQ(Mascara(*Item, 13), Caso.Decimo);

    // Values the rules forbid, written behind the collection's back, are not read.
    Colecao.reset();
    Executa(Arquivo(), QStringLiteral("UPDATE VELT_ITENS SET REND_13 = 7, DED_01 = 7, DED_13 = 7;"
                                      "UPDATE JUDICIAIS SET REND_SUSP_13 = 7, DEP_JUD_13 = 7;"));
    TColecaoVeltItem& Relida = Abre(1);
    auto Lido = Vazio();
    ASSERT_TRUE(Relida.CarregaPrimeiro(*Lido));
    EXPECT_EQ(Mascara(*Lido, 1), Caso.Janeiro);
    EXPECT_EQ(Mascara(*Lido, 13), Caso.Decimo);
    EXPECT_TRUE(Mensagens.Mensagens().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TRegrasValores,
    ::testing::Values(TCasoRegras{"Servicos1708DeEmpresa", "2006", "1708", true, "R.I......", "........."},
                      TCasoRegras{"Trabalho0588Em2006", "2006", "0588", false, "RDIrdiPAB", "RDIrdiPAB"},
                      TCasoRegras{"Trabalho0588Em2001", "2001", "0588", false, "RDIrdiPAB", "........."},
                      TCasoRegras{"Justica5936DeEmpresa", "2006", "5936", true, "R.I...P..", "R.I...P.."},
                      TCasoRegras{"Juros5706SemDeducoes", "2006", "5706", false, "R.Ir.iPAB", "........."}),
    [](const auto& Info) { return std::string(Info.param.Nome); });

// ---- Sequential mode -----------------------------------------------------------------------------

TEST_F(TItens, ModoSequencialNasTresOrdensComCodigosCompletos) {
    TColecaoVeltItem& c = Abre(1);
    const QString A = Cpf("300000001"), B = Cpf("100000001"), C = Cnpj("20000000");
    for (const auto& [Codigo, Ni, Valor] : {std::tuple{"3208", A, 1}, std::tuple{"0561", B, 2},
                                            std::tuple{"1708", C, 3}, std::tuple{"0561", A, 4}})
        ASSERT_EQ(c.SalvaItem(*NovoItem(QString::fromLatin1(Codigo), Ni, {}, Valor)),
                  TColecaoVeltItem::Incluido);

    const QString a = A.left(9), b = B.left(9), cc = C.left(12);
    const QStringList Entrada{"3208:" + a + ":1", "0561:" + b + ":2", "1708:" + cc + ":3",
                              "0561:" + a + ":4"};
    const QStringList PorCodigo{"0561:" + b + ":2", "0561:" + a + ":4", "1708:" + cc + ":3",
                                "3208:" + a + ":1"};
    const QStringList PorBeneficiario{"0561:" + b + ":2", "0561:" + a + ":4", "3208:" + a + ":1",
                                      "1708:" + cc + ":3"};
    for (const auto& [Ordem, Esperado] : {std::pair{TColecaoVeltItem::OrdemEntrada, Entrada},
                                          std::pair{TColecaoVeltItem::OrdemCodigo, PorCodigo},
                                          std::pair{TColecaoVeltItem::OrdemBeneficiario, PorBeneficiario}}) {
        c.DefineOrdem(Ordem);
        c.DefineModoSequencial(1);
        EXPECT_EQ(Todos(c), Esperado) << int(Ordem);
    }

    // The codes come complete from the owner's table, each looked up once however often it is read.
    Codigos.Buscas = 0;
    auto Item = Vazio();
    ASSERT_TRUE(c.CarregaPrimeiro(*Item));
    EXPECT_EQ(Item->CodigoRetencao.RESUMO, QStringLiteral("Rendimentos do trabalho assalariado no País e "
                                                          "ausentes no exterior a serviço do País"));
    EXPECT_TRUE(Item->CodigoRetencao.DEDUCAO);
    EXPECT_EQ(Item->Beneficiario.GetNi(), B);
    EXPECT_FALSE(Item->GetModificado());
    Todos(c);
    EXPECT_EQ(Codigos.Buscas, 0);
    EXPECT_EQ(c.ContaItens(), 4);
}

// The judicial values of each item come along in every order, also for items next to ones without
// judicial rows, for a row that its item does not flag, and when a row is read again.
TEST_F(TItens, ModoSequencialTrazOsValoresJudiciaisDeCadaItem) {
    TColecaoVeltItem& c = Abre(0);
    // Court code 5936 with deposits of 10, 20, 0 (none), 40; code 0561 in between.
    const int Depositos[] = {10, 20, 0, 40};
    QStringList Nis;
    for (int i = 0; i < 4; ++i) {
        const QString Ni = Cpf(QString::number(400000001 + (i * 7) % 4));
        Nis << Ni;
        auto Item = NovoItem("5936", Ni, {}, i + 1);
        if (Depositos[i])
            Item->SubJudice.GetDeposito(5)->SetValor(Depositos[i] * Reais);
        ASSERT_EQ(c.SalvaItem(*Item), TColecaoVeltItem::Incluido);
        ASSERT_EQ(c.SalvaItem(*NovoItem("0561", Ni, {}, 100 + i)), TColecaoVeltItem::Incluido);
    }
    // A judicial row whose item is not flagged (and whose code takes none) is not read.
    Executa(Arquivo(), QStringLiteral("INSERT INTO JUDICIAIS (E_VELT_ITEM_DK, DEP_JUD_05) "
                                      "SELECT VELT_ITEM_DK, 99 FROM VELT_ITENS WHERE TRIB_TRIBU = '0561' "
                                      "AND REND_01 = 101"));

    const auto Lidos = [&](TColecaoVeltItem& Col, bool Relendo) {
        auto Item = Vazio();
        QStringList Texto;
        for (Col.CarregaPrimeiro(*Item); !Col.NoFim(); Col.CarregaProximo(*Item)) {
            if (Relendo) {
                auto Outro = Vazio();
                Col.CarregaAtual(*Outro);
                EXPECT_EQ(Outro->SubJudice.GetDeposito(5)->GetValor(),
                          Item->SubJudice.GetDeposito(5)->GetValor());
            }
            Texto << Item->CodigoRetencao.COD_RETENCAO + u':' +
                         QString::number(Item->Tributaveis.GetRendimento(1)->GetValor() / Reais) + u':' +
                         QString::number(Item->SubJudice.GetDeposito(5)->GetValor() / Reais);
        }
        std::sort(Texto.begin(), Texto.end());
        return Texto;
    };
    const QStringList Esperado{"0561:100:0", "0561:101:0", "0561:102:0", "0561:103:0",
                               "5936:1:10",  "5936:2:20",  "5936:3:0",   "5936:4:40"};
    for (const quint8 Ordem : {TColecaoVeltItem::OrdemEntrada, TColecaoVeltItem::OrdemCodigo,
                               TColecaoVeltItem::OrdemBeneficiario}) {
        c.DefineOrdem(Ordem);
        c.DefineModoSequencial(1);
        EXPECT_EQ(Lidos(c, false), Esperado) << int(Ordem);
        EXPECT_EQ(Lidos(c, true), Esperado) << int(Ordem);
    }
    // From the first item straight to the last (the largest identifier under 5936), then from the
    // start again.
    c.DefineOrdem(TColecaoVeltItem::OrdemCodigo);
    c.DefineModoSequencial(1);
    auto Ultimo = Vazio();
    ASSERT_TRUE(c.CarregaPrimeiro(*Ultimo));
    ASSERT_TRUE(c.CarregaUltimo(*Ultimo));
    EXPECT_EQ(Ultimo->Tributaveis.GetRendimento(1)->GetValor(), 2 * Reais);
    EXPECT_EQ(Ultimo->SubJudice.GetDeposito(5)->GetValor(), 20 * Reais);
    EXPECT_EQ(Lidos(c, false), Esperado);
    EXPECT_TRUE(Mensagens.Mensagens().empty());
}

// Rows of the same beneficiary one after the other and codes that come back after another: each
// item gets its own complete code record (also after the reader changed the record it holds), its
// identifier and its judicial sums, those of an item without judicial values being zero.
TEST_F(TItens, ItensSeguidosDoMesmoBeneficiarioECodigosQueVoltam) {
    TColecaoVeltItem& c = Abre(0);
    const QString X = Cpf("100000001"), Y = Cpf("100000002"), W = Cpf("100000004");
    struct Linha {
        const char* Codigo;
        QString Ni;
        int Deposito;
    };
    const Linha Linhas[] = {{"0561", X, 0},  {"3208", X, 0}, {"0561", Y, 0},
                            {"5936", Y, 40}, {"0561", W, 0}, {"3208", W, 0}};
    int Valor = 0;
    for (const Linha& l : Linhas) {
        auto Item = NovoItem(QString::fromLatin1(l.Codigo), l.Ni, {}, ++Valor);
        if (l.Deposito)
            Item->SubJudice.GetDeposito(3)->SetValor(l.Deposito * Reais);
        ASSERT_EQ(c.SalvaItem(*Item), TColecaoVeltItem::Incluido);
    }
    const auto Completo = [&](const char* Codigo) {
        TCodigoRetencao r;
        r.COD_RETENCAO = QString::fromLatin1(Codigo);
        r.ANO = Declaracao->GetAnoRetencao();
        r.ANEXO = QStringLiteral("0");
        Codigos.BuscaCodigo(r);
        return r;
    };

    c.DefineModoSequencial(1);
    auto Item = Vazio();
    int k = 0;
    for (c.CarregaPrimeiro(*Item); !c.NoFim(); c.CarregaProximo(*Item), ++k) {
        ASSERT_LT(k, 6);
        const Linha& l = Linhas[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(Item->CodigoRetencao.COD_RETENCAO, QString::fromLatin1(l.Codigo));
        EXPECT_EQ(Item->CodigoRetencao.RESUMO, Completo(l.Codigo).RESUMO);
        EXPECT_EQ(Item->CodigoRetencao.DEDUCAO, Completo(l.Codigo).DEDUCAO);
        QString Ni = l.Ni;
        EXPECT_EQ(Item->Beneficiario.GetNiFormatado(), TNiContribuinte::FormataNi(Ni));
        EXPECT_EQ(Item->SubJudice.GetDeposito(3)->GetValor(), l.Deposito * Reais);
        EXPECT_EQ(Item->SubJudice.TotalDepositos.GetValor(), l.Deposito * Reais);
        EXPECT_EQ(Item->Tributaveis.TotalRendimentos.GetValor(), (k + 1) * Reais);
        // What the reader does with the record it holds is not the next item's.
        Item->CodigoRetencao.RESUMO = QStringLiteral("alterado");
        Item->CodigoRetencao.DEDUCAO = !Item->CodigoRetencao.DEDUCAO;
    }
    EXPECT_EQ(k, 6);

    // The second item of X, read right after the first: its identity still names X when it moves to
    // a beneficiary that has its code already.
    c.DefineModoSequencial(0);
    auto Segundo = Vazio();
    ASSERT_TRUE(c.CarregaPrimeiro(*Segundo));
    ASSERT_TRUE(c.CarregaProximo(*Segundo));
    ASSERT_EQ(Segundo->CodigoRetencao.COD_RETENCAO, "3208");
    Segundo->Beneficiario.SetNi(W);
    EsperaRecusa92(c, *Segundo, X, W, QStringLiteral("3208"));
    EXPECT_TRUE(Mensagens.Mensagens().empty());
}

// ---- Browsing mode -------------------------------------------------------------------------------

TEST_F(TItens, ModoNavegacaoAtravessaAsJanelasNosDoisSentidos) {
    constexpr int Quantidade = 230; // more than two windows of the database
    TColecaoVeltItem& c = Abre(1);
    ASSERT_NO_FATAL_FAILURE(SalvaEmLote(c, Quantidade));

    auto Item = Vazio();
    std::vector<int> Frente, Tras;
    for (c.CarregaPrimeiro(*Item); !c.NoFim(); c.CarregaProximo(*Item))
        Frente.push_back(int(Item->Tributaveis.GetRendimento(1)->GetValor() / Reais));
    EXPECT_EQ(Frente.size(), std::size_t(Quantidade));
    for (int i = 0; i < int(Frente.size()); ++i)
        ASSERT_EQ(Frente[std::size_t(i)], i + 1);
    EXPECT_EQ(Item->Tributaveis.GetRendimento(1)->GetValor(), Quantidade * Reais);

    for (c.CarregaUltimo(*Item); !c.NoInicio(); c.CarregaAnterior(*Item))
        Tras.push_back(int(Item->Tributaveis.GetRendimento(1)->GetValor() / Reais));
    EXPECT_EQ(Tras.size(), std::size_t(Quantidade));
    EXPECT_EQ(Tras.front(), Quantidade);
    EXPECT_EQ(Tras.back(), 1);

    // From an item located in the middle, both neighbours.
    auto Meio = NovoItem("0561", Cpf("100000150"));
    ASSERT_TRUE(c.CarregaItem(*Meio));
    EXPECT_EQ(Meio->Tributaveis.GetRendimento(1)->GetValor(), 150 * Reais);
    c.CarregaProximo(*Meio);
    EXPECT_EQ(Meio->Tributaveis.GetRendimento(1)->GetValor(), 151 * Reais);
    c.CarregaAnterior(*Meio);
    c.CarregaAnterior(*Meio);
    EXPECT_EQ(Meio->Tributaveis.GetRendimento(1)->GetValor(), 149 * Reais);
    EXPECT_FALSE(c.NoInicio());
    EXPECT_FALSE(c.NoFim());
}

// Court items spread over several windows, read both ways: each shows its own judicial values and sums
// (none for an item without them, whatever its neighbours hold), also after one of them was saved
// with other values in the middle of its window.
TEST_F(TItens, NavegacaoTrazOsJudiciaisDeCadaItemEmTodasAsJanelas) {
    constexpr int Quantidade = 230;
    TColecaoVeltItem& c = Abre(1);
    c.DefineModoInterativo(0);
    // Every third item under the court code, its number as a deposit in May but every ninth.
    const auto Deposito = [](int i) { return i % 3 == 0 && i % 9 != 0 ? i : 0; };
    for (int i = 1; i <= Quantidade; ++i) {
        auto Item = NovoItem(i % 3 == 0 ? "5936" : "0561", Cpf(QString::number(100000000 + i)), {}, i);
        Item->SubJudice.GetDeposito(5)->SetValor(Deposito(i) * Reais);
        ASSERT_EQ(c.SalvaItem(*Item), TColecaoVeltItem::Incluido);
    }
    c.DefineModoInterativo(1);
    c.DefineModoSequencial(0);

    bool Mudou = false;
    const auto Confere = [&](TVeltItem& Item) {
        const int i = int(Item.Tributaveis.GetRendimento(1)->GetValor() / Reais);
        const qint64 Esperado = (Mudou && i == 150 ? 777 : Deposito(i)) * Reais;
        EXPECT_EQ(Item.SubJudice.GetDeposito(5)->GetValor(), Esperado) << i;
        // The sums follow the values read into the same item.
        EXPECT_EQ(Item.SubJudice.TotalDepositos.GetValor(), Esperado) << i;
        EXPECT_EQ(Item.Tributaveis.TotalRendimentos.GetValor(), i * Reais) << i;
        return i;
    };
    auto Item = Vazio();
    int Lidos = 0;
    for (c.CarregaPrimeiro(*Item); !c.NoFim(); c.CarregaProximo(*Item), ++Lidos)
        Confere(*Item);
    EXPECT_EQ(Lidos, Quantidade);

    // Item 150, reached by paging, takes another deposit; its neighbours and itself read again in
    // the same window keep to what is stored.
    for (c.CarregaPrimeiro(*Item); Confere(*Item) != 150;)
        c.CarregaProximo(*Item);
    Item->SubJudice.GetDeposito(5)->SetValor(777 * Reais);
    ASSERT_EQ(c.SalvaItem(*Item), TColecaoVeltItem::Substituido);
    Mudou = true;
    c.CarregaAnterior(*Item);
    EXPECT_EQ(Confere(*Item), 149);
    c.CarregaProximo(*Item);
    EXPECT_EQ(Confere(*Item), 150);
    c.CarregaProximo(*Item);
    EXPECT_EQ(Confere(*Item), 151);

    Lidos = 0;
    for (c.CarregaUltimo(*Item); !c.NoInicio(); c.CarregaAnterior(*Item), ++Lidos)
        Confere(*Item);
    EXPECT_EQ(Lidos, Quantidade);
    EXPECT_TRUE(Mensagens.Mensagens().empty());
}

// Judicial rows that cannot be read while browsing are said once per window and read as none: the
// items and the moves go on.
TEST_F(TItens, JudiciaisQueNaoSeLemNaNavegacaoAvisamESeguem) {
    TColecaoVeltItem& c = Abre(1);
    c.DefineModoInterativo(0);
    for (int i = 1; i <= 4; ++i) {
        auto Item = NovoItem("5936", Cpf(QString::number(100000000 + i)), {}, i);
        Item->SubJudice.GetDeposito(5)->SetValor(i * Reais);
        ASSERT_EQ(c.SalvaItem(*Item), TColecaoVeltItem::Incluido);
    }
    c.DefineModoInterativo(1);
    Colecao.reset();
    Executa(Arquivo(),
            QStringLiteral("CREATE EXCEPTION FALHA_LEITURA 'Falha de leitura';\n"
                           "SET TERM ^ ;\n"
                           "CREATE PROCEDURE FALHA RETURNS (X INTEGER) AS\n"
                           "BEGIN\n"
                           "  EXCEPTION FALHA_LEITURA;\n"
                           "  SUSPEND;\n"
                           "END^\n"
                           "SET TERM ; ^\n"
                           "ALTER TABLE JUDICIAIS ADD FALHA COMPUTED BY ((SELECT X FROM FALHA));\n"));
    TColecaoVeltItem& Navegando = Abre(0);
    auto Item = Vazio();
    QStringList Lidos;
    for (Navegando.CarregaPrimeiro(*Item); !Navegando.NoFim(); Navegando.CarregaProximo(*Item))
        Lidos << QString::number(Item->Tributaveis.GetRendimento(1)->GetValor() / Reais) + u':' +
                     QString::number(Item->SubJudice.GetDeposito(5)->GetValor() / Reais);
    EXPECT_EQ(Lidos, QStringList({"1:0", "2:0", "3:0", "4:0"}));
    ASSERT_EQ(Mensagens.Mensagens().size(), 1u);
    EXPECT_TRUE(Mensagens.Mensagens().front().Texto.startsWith(TColecao::TextoAbrirConsulta))
        << Mensagens.Mensagens().front().Texto.toStdString();
}

// The rows the engine has read for the declaration's connection so far.
qint64 RegistrosLidos() {
    TTransacaoFb Transacao(TColecao::ObtemBancoDeclaracao());
    TConsultaFb Consulta(&Transacao, QStringLiteral("SELECT R.MON$RECORD_IDX_READS + R.MON$RECORD_SEQ_READS "
                                                    "FROM MON$ATTACHMENTS A JOIN MON$RECORD_STATS R "
                                                    "ON R.MON$STAT_ID = A.MON$STAT_ID "
                                                    "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    Consulta.Abre();
    const qint64 Lidos = Consulta.Campo(1).GetInteiro();
    Consulta.Fecha();
    Transacao.Confirma();
    return Lidos;
}

// A declaration typed in keeps the index statistics of the empty template: each window must still
// read its own items (and their beneficiaries), not every item that follows or precedes it.
TEST_F(TItens, CadaJanelaLeSoOsSeusItensComEstatisticasDoModelo) {
    constexpr int Quantidade = 1500;
    TColecaoVeltItem& c = Abre(1);
    ASSERT_NO_FATAL_FAILURE(SalvaEmLote(c, Quantidade));

    auto Item = Vazio();
    for (const bool Avanca : {true, false}) {
        int Passos = 0;
        const qint64 Antes = RegistrosLidos();
        if (Avanca)
            for (c.CarregaPrimeiro(*Item); !c.NoFim(); c.CarregaProximo(*Item))
                ++Passos;
        else
            for (c.CarregaUltimo(*Item); !c.NoInicio(); c.CarregaAnterior(*Item))
                ++Passos;
        const qint64 Lidos = RegistrosLidos() - Antes;
        EXPECT_EQ(Passos, Quantidade) << Avanca;
        // Each item with its beneficiary, and the count of the source's items once.
        EXPECT_LE(Lidos, 4 * Quantidade) << Avanca;
    }
}

// Looking an item up opens the window at it: with the template's statistics too, it reads that
// window, not every item that follows it.
TEST_F(TItens, LocalizarUmItemLeSoASuaJanela) {
    constexpr int Quantidade = 1500;
    TColecaoVeltItem& c = Abre(1);
    ASSERT_NO_FATAL_FAILURE(SalvaEmLote(c, Quantidade));

    for (const int Posicao : {2, Quantidade / 2}) {
        auto Item = NovoItem("0561", Cpf(QString::number(100000000 + Posicao)), {}, 0);
        const qint64 Antes = RegistrosLidos();
        ASSERT_TRUE(c.CarregaItem(*Item)) << Posicao;
        const qint64 Lidos = RegistrosLidos() - Antes;
        EXPECT_EQ(Item->Tributaveis.GetRendimento(1)->GetValor(), Posicao * Reais);
        // The window of 100 with its beneficiaries and the probe; the first lookup also counts the
        // source's items once.
        EXPECT_LE(Lidos, (Posicao == 2 ? Quantidade : 0) + 300) << Posicao;
    }
}

TEST_F(TItens, ItemSalvoNaTelaApareceNaJanelaSemNovaLeitura) {
    TColecaoVeltItem& c = Abre(0);
    auto Primeiro = NovoItem("0561", Cpf("100000001"), {}, 10);
    ASSERT_EQ(c.SalvaItem(*Primeiro), TColecaoVeltItem::Incluido);
    auto Item = Vazio();
    ASSERT_TRUE(c.CarregaPrimeiro(*Item));

    auto Novo = NovoItem("3208", Cpf("100000002"), {}, 20);
    ASSERT_EQ(c.SalvaItem(*Novo), TColecaoVeltItem::Incluido);
    EXPECT_FALSE(Novo->GetItemDK().isEmpty());
    // The new item is the current row of the last window.
    ASSERT_TRUE(c.CarregaAtual(*Item));
    EXPECT_EQ(Item->GetItemDK(), Novo->GetItemDK());
    EXPECT_EQ(Item->Tributaveis.GetRendimento(1)->GetValor(), 20 * Reais);
    c.CarregaAnterior(*Item);
    EXPECT_EQ(Item->GetItemDK(), Primeiro->GetItemDK());
}

// ---- Changing the beneficiary --------------------------------------------------------------------

TEST_F(TItens, TrocaDeBeneficiarioParaUmQueJaTemOCodigoELevanta92) {
    TColecaoVeltItem& c = Abre(0);
    const QString X = Cpf("100000001"), Y = Cpf("100000002"), Z = Cpf("100000003");
    ASSERT_EQ(c.SalvaItem(*NovoItem("0561", X, {}, 1)), TColecaoVeltItem::Incluido);
    auto B = NovoItem("0561", Y, {}, 2);
    ASSERT_EQ(c.SalvaItem(*B), TColecaoVeltItem::Incluido);

    // To a free beneficiary: the item changes, and the beneficiary it left goes.
    ASSERT_TRUE(c.CarregaItem(*B));
    B->Beneficiario.SetNi(Z);
    EXPECT_EQ(c.SalvaItem(*B), TColecaoVeltItem::Substituido);
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM BENEFICIARIOS WHERE NR_PF_PJ = '" + Y.left(9) + "'"), "0");

    // To one that has an item of the same code: refused before anything is written.
    B->Beneficiario.SetNi(X);
    EsperaRecusa92(c, *B, Z, X, QStringLiteral("0561"));
    EXPECT_EQ(Consulta("SELECT E_NR_PF_PJ FROM VELT_ITENS WHERE VELT_ITEM_DK = " + B->GetItemDK()).trimmed(),
              Z.left(9));
}

// A company read in a run of its rows: the identity the second row shares with the first still
// gives the formatted CNPJ and its base when the item moves, and the company it left goes.
TEST_F(TItens, EmpresaLidaEmSequenciaMudaDeBeneficiario) {
    TColecaoVeltItem& c = Abre(0);
    const QString P = Cnpj("20000000"), Q = Cnpj("30000000"), R = Cnpj("40000000");
    ASSERT_EQ(c.SalvaItem(*NovoItem("1708", P, {}, 1)), TColecaoVeltItem::Incluido);
    ASSERT_EQ(c.SalvaItem(*NovoItem("3208", P, {}, 2)), TColecaoVeltItem::Incluido);
    ASSERT_EQ(c.SalvaItem(*NovoItem("3208", Q, {}, 3)), TColecaoVeltItem::Incluido);
    auto Item = Vazio();
    ASSERT_TRUE(c.CarregaPrimeiro(*Item));
    ASSERT_TRUE(c.CarregaProximo(*Item));
    ASSERT_EQ(Item->CodigoRetencao.COD_RETENCAO, "3208");
    Item->Beneficiario.SetNi(Q);
    EsperaRecusa92(c, *Item, P, Q, QStringLiteral("3208"));

    // Both items of P moved to R: P has no item left and goes.
    ASSERT_TRUE(c.CarregaPrimeiro(*Item));
    Item->Beneficiario.SetNi(R);
    ASSERT_EQ(c.SalvaItem(*Item), TColecaoVeltItem::Substituido);
    ASSERT_TRUE(c.CarregaProximo(*Item));
    QString FormatadoP = P;
    ASSERT_EQ(Item->Beneficiario.GetNiFormatado(), TNiContribuinte::FormataNi(FormatadoP));
    Item->Beneficiario.SetNi(R);
    ASSERT_EQ(c.SalvaItem(*Item), TColecaoVeltItem::Substituido);
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM BENEFICIARIOS WHERE NR_PF_PJ = '" + P.left(12) + "'"), "0");
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM VELT_ITENS WHERE E_NR_PF_PJ = '" + R.left(12) + "'"), "2");
}

TEST_F(TItens, LocalizarItemNovoTrazONomeDoBeneficiarioGuardado) {
    TColecaoVeltItem& c = Abre(0);
    const QString X = Cpf("100000001");
    ASSERT_EQ(c.SalvaItem(*NovoItem("0561", X, "MARIA DA SILVA")), TColecaoVeltItem::Incluido);
    auto Novo = NovoItem("3208", X);
    Novo->Beneficiario.Nome.Limpa();
    EXPECT_FALSE(c.LocalizaItem(*Novo));
    EXPECT_EQ(Novo->Beneficiario.Nome.GetTexto(), "MARIA DA SILVA");
}

// ---- Whole reads -------------------------------------------------------------------------------

// Every item of the source in the order given, read joined to the names or in a whole read: the
// key, the beneficiary and the name as loaded ("<null>" for none).
QStringList NomesLidos(TColecaoVeltItem& c, quint8 Ordem, bool Inteira, TVeltItem& Item) {
    c.DefineModoSequencial(0);
    c.DefineOrdem(Ordem);
    c.DefineLeituraInteira(Inteira);
    c.DefineModoSequencial(1);
    QStringList Lidos;
    for (c.CarregaPrimeiro(Item); !c.NoFim(); c.CarregaProximo(Item)) {
        const QString Nome = Item.Beneficiario.Nome.GetTexto();
        Lidos << Item.GetItemDK() + u':' + Item.Beneficiario.GetNiSemDV() + u':' +
                     (Nome.isNull() ? QStringLiteral("<null>") : Nome);
    }
    c.DefineModoSequencial(0);
    return Lidos;
}

TEST_F(TItens, LeituraInteiraLeOsNomesComoAJuncao) {
    TColecaoVeltItem& c = Abre(0);
    const QString Acentos = QStringLiteral("JOÃO ÇÉSAR DÁVILA");
    struct Linha {
        const char* Codigo;
        QString Ni;
        QString Nome;
    };
    const Linha Linhas[] = {
        {"0561", Cpf("100000001"), Acentos}, {"3208", Cnpj("20000000"), QStringLiteral("EMPRESA LTDA")},
        {"0561", Cpf("100000002"), {}},      {"0561", Cpf("100000003"), {}},
        {"0561", Cpf("100000004"), {}},      {"0561", Cpf("100000005"), {}},
        {"3208", Cpf("100000001"), Acentos}, {"1708", Cnpj("20000000"), QStringLiteral("EMPRESA LTDA")},
    };
    for (const Linha& l : Linhas)
        ASSERT_EQ(c.SalvaItem(*NovoItem(QString::fromLatin1(l.Codigo), l.Ni, l.Nome)),
                  TColecaoVeltItem::Incluido);
    // What the program never writes, read all the same: a beneficiary's row gone, an empty and a
    // null name, a number with punctuation, and a number that differs from an item's only by a
    // leading zero (the item keeps its own, which is gone).
    Executa(Arquivo(),
            QStringLiteral("DELETE FROM BENEFICIARIOS WHERE NR_PF_PJ = '100000002';"
                           "UPDATE BENEFICIARIOS SET NM_NM_EMPR = '' WHERE NR_PF_PJ = '100000003';"
                           "UPDATE BENEFICIARIOS SET NM_NM_EMPR = NULL WHERE NR_PF_PJ = '100000004';"
                           "UPDATE BENEFICIARIOS SET NR_PF_PJ = '100.000-05' WHERE NR_PF_PJ = '100000005';"
                           "UPDATE VELT_ITENS SET E_NR_PF_PJ = '100.000-05' WHERE E_NR_PF_PJ = '100000005';"
                           "INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) "
                           "VALUES ('1', '0100000002', 'OUTRO');"));
    auto Item = Vazio();
    for (const quint8 Ordem : {TColecaoVeltItem::OrdemEntrada, TColecaoVeltItem::OrdemCodigo,
                               TColecaoVeltItem::OrdemBeneficiario}) {
        SCOPED_TRACE(int(Ordem));
        const QStringList Juntos = NomesLidos(c, Ordem, false, *Item);
        ASSERT_EQ(Juntos.size(), 8);
        EXPECT_EQ(NomesLidos(c, Ordem, true, *Item), Juntos);
    }
    const QStringList Lidos = NomesLidos(c, TColecaoVeltItem::OrdemEntrada, true, *Item);
    const auto Nome = [&](int i) { return Lidos[i].section(u':', 2); };
    EXPECT_EQ(Nome(0), Acentos);
    EXPECT_EQ(Nome(1), "EMPRESA LTDA");
    EXPECT_EQ(Nome(2), "<null>");
    EXPECT_EQ(Nome(3), "");
    EXPECT_EQ(Nome(4), "<null>");
    EXPECT_EQ(Nome(5), NomeDe(Cpf("100000005")));
    EXPECT_EQ(Nome(6), Acentos);
    EXPECT_TRUE(Mensagens.Mensagens().empty());
}

TEST_F(TItens, LeituraInteiraVeONomeGravadoNoMeio) {
    const QString X = Cpf("100000001"), Y = Cpf("100000002"), Z = Cpf("100000003");
    // Saved in batch mode, which keeps the walk's transaction open: joined and whole, the same.
    QStringList Juntos;
    for (const bool Inteira : {false, true}) {
        SCOPED_TRACE(Inteira);
        Colecao.reset();
        if (Inteira)
            Executa(Arquivo(), QStringLiteral("DELETE FROM VELT_ITENS; DELETE FROM BENEFICIARIOS;"));
        TColecaoVeltItem& c = Abre(0);
        ASSERT_EQ(c.SalvaItem(*NovoItem("0561", X)), TColecaoVeltItem::Incluido);
        ASSERT_EQ(c.SalvaItem(*NovoItem("0561", Y)), TColecaoVeltItem::Incluido);
        ASSERT_EQ(c.SalvaItem(*NovoItem("3208", X)), TColecaoVeltItem::Incluido);
        ASSERT_EQ(c.SalvaItem(*NovoItem("3208", Y)), TColecaoVeltItem::Incluido);
        c.DefineModoSequencial(0);
        c.DefineLeituraInteira(Inteira);
        c.DefineModoSequencial(1);
        c.DefineModoInterativo(0);
        auto Item = Vazio();
        QStringList Nomes;
        for (c.CarregaPrimeiro(*Item); !c.NoFim(); c.CarregaProximo(*Item)) {
            Nomes << Item->Beneficiario.Nome.GetTexto();
            // The first item renamed; the second moved to a beneficiary the walk has not seen.
            if (Nomes.size() == 1) {
                Item->Beneficiario.Nome.SetTexto(QStringLiteral("NOVO NOME"));
                ASSERT_NE(c.SalvaItem(*Item), TColecaoVeltItem::Falha);
            } else if (Nomes.size() == 2) {
                Item->Beneficiario.SetNi(Z);
                Item->Beneficiario.Nome.SetTexto(QStringLiteral("TERCEIRO"));
                ASSERT_NE(c.SalvaItem(*Item), TColecaoVeltItem::Falha);
            }
        }
        c.DefineModoInterativo(1);
        if (!Inteira)
            Juntos = Nomes;
        EXPECT_EQ(Nomes, Juntos);
        EXPECT_EQ(Nomes, QStringList({NomeDe(X), NomeDe(Y), "NOVO NOME", NomeDe(Y), "TERCEIRO"}));
        EXPECT_TRUE(Mensagens.Mensagens().empty());
    }
}

TEST_F(TItens, LeituraInteiraDeUmAnexoPequenoJuntaOsNomes) {
    TColecaoVeltItem& c = Abre(0);
    SalvaEmLote(c, 3);
    Anexo = std::make_unique<TAnexoFC>(Declaracao.get(), AnexoFundo);
    Anexo->GetDeclarante()->SetNi(Cnpj("55666777"));
    Anexo->SetFonteDK("2");
    TColecaoVeltItem DoFundo(*Declaracao, *Anexo);
    DoFundo.DefineModoSequencial(0);
    ASSERT_EQ(DoFundo.SalvaItem(*NovoItem("6800", Cpf("100000009"), {}, 30, Anexo.get())),
              TColecaoVeltItem::Incluido);
    int Varreduras = 0;
    TColecaoVeltItem::DefineGanchoTeste([&Varreduras](TColecaoVeltItem::TPontoTeste Ponto) {
        Varreduras += Ponto == TColecaoVeltItem::TPontoTeste::AntesDosNomes;
    });
    auto Item = std::make_unique<TVeltItem>(Declaracao.get(), Anexo.get());
    // The annex's one item would scan every beneficiary of the declaration: it joins its name.
    const QStringList DoAnexo = NomesLidos(DoFundo, TColecaoVeltItem::OrdemEntrada, true, *Item);
    EXPECT_EQ(Varreduras, 0);
    ASSERT_EQ(DoAnexo.size(), 1);
    EXPECT_EQ(DoAnexo.front().section(u':', 2), NomeDe(Cpf("100000009")));
    // The declaration itself holds most of them.
    auto DaDeclaracao = Vazio();
    EXPECT_EQ(NomesLidos(c, TColecaoVeltItem::OrdemEntrada, true, *DaDeclaracao).size(), 3);
    EXPECT_EQ(Varreduras, 1);
    TColecaoVeltItem::DefineGanchoTeste({});
    EXPECT_TRUE(Mensagens.Mensagens().empty());
}

TEST_F(TItens, NomesQueNaoSeLeemDeUmaVezAvisamESeguem) {
    TColecaoVeltItem& c = Abre(0);
    SalvaEmLote(c, 3);
    int Varreduras = 0;
    TColecaoVeltItem::DefineGanchoTeste([&Varreduras](TColecaoVeltItem::TPontoTeste Ponto) {
        if (Ponto != TColecaoVeltItem::TPontoTeste::AntesDosNomes)
            return;
        ++Varreduras;
        throw EBancoFb(QStringLiteral("sem leitura"));
    });
    const auto Nomes = [&] {
        auto Item = Vazio();
        QStringList Lidos;
        for (c.CarregaPrimeiro(*Item); !c.NoFim(); c.CarregaProximo(*Item))
            Lidos << Item->Beneficiario.Nome.GetTexto();
        return Lidos;
    };
    const QStringList Esperados = {NomeDe(Cpf("100000001")), NomeDe(Cpf("100000002")),
                                   NomeDe(Cpf("100000003"))};
    c.DefineModoSequencial(0);
    c.DefineLeituraInteira(true);
    c.DefineModoSequencial(1);
    // Each row's beneficiary looked up on its own.
    EXPECT_EQ(Nomes(), Esperados);
    ASSERT_EQ(Mensagens.Mensagens().size(), 1u);
    EXPECT_TRUE(Mensagens.Mensagens().front().Texto.startsWith(TColecao::TextoAbrirConsulta))
        << Mensagens.Mensagens().front().Texto.toStdString();
    // A listing after it, in sequential mode still, joins its names again.
    c.DefineOrdem(TColecaoVeltItem::OrdemCodigo);
    c.DefineModoSequencial(1);
    EXPECT_EQ(Nomes(), Esperados);
    TColecaoVeltItem::DefineGanchoTeste({});
    EXPECT_EQ(Varreduras, 1);
    EXPECT_EQ(Mensagens.Mensagens().size(), 1u);
}

// ---- Judicial values -----------------------------------------------------------------------------

TEST_F(TItens, LinhaJudicialCriadaRelidaERemovida) {
    TColecaoVeltItem& c = Abre(0);
    auto Item = NovoItem("5936", Cpf("100000001"), {}, 100);
    Item->SubJudice.GetRendimento(3)->SetValor(40 * Reais);
    Item->Compensacao.GetAnoCalendario(4)->SetValor(5 * Reais);
    ASSERT_EQ(c.SalvaItem(*Item), TColecaoVeltItem::Incluido);
    const QString Chave = Item->GetItemDK();
    EXPECT_EQ(Consulta("SELECT REND_SUSP_03 FROM JUDICIAIS WHERE E_VELT_ITEM_DK = " + Chave), "40.0000");
    EXPECT_EQ(Consulta("SELECT TEM_SUBJUDICE FROM VELT_ITENS WHERE VELT_ITEM_DK = " + Chave), "1");

    auto Lido = NovoItem("5936", Cpf("100000001"));
    ASSERT_TRUE(c.CarregaItem(*Lido));
    EXPECT_EQ(Lido->SubJudice.GetRendimento(3)->GetValor(), 40 * Reais);
    EXPECT_EQ(Lido->Compensacao.GetAnoCalendario(4)->GetValor(), 5 * Reais);

    // All judicial rows empty: the row goes.
    Lido->SubJudice.Limpa();
    Lido->Compensacao.Limpa();
    ASSERT_EQ(c.SalvaItem(*Lido), TColecaoVeltItem::Substituido);
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM JUDICIAIS"), "0");
    EXPECT_EQ(Consulta("SELECT TEM_SUBJUDICE FROM VELT_ITENS WHERE VELT_ITEM_DK = " + Chave), "0");

    // Written again, then moved to a code without court values: values and row go.
    Lido->SubJudice.GetDeposito(2)->SetValor(9 * Reais);
    ASSERT_EQ(c.SalvaItem(*Lido), TColecaoVeltItem::Substituido);
    EXPECT_EQ(Consulta("SELECT DEP_JUD_02 FROM JUDICIAIS WHERE E_VELT_ITEM_DK = " + Chave), "9.0000");
    Lido->CodigoRetencao.COD_RETENCAO = "1708";
    Codigos.BuscaCodigo(Lido->CodigoRetencao);
    ASSERT_EQ(c.SalvaItem(*Lido), TColecaoVeltItem::Substituido);
    EXPECT_EQ(Lido->SubJudice.GetDeposito(2)->GetValor(), 0);
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM JUDICIAIS"), "0");
    EXPECT_TRUE(Mensagens.Mensagens().empty());
}

// ---- Summaries -----------------------------------------------------------------------------------

TEST_F(TItens, ResumosAcompanhamInclusaoAlteracaoEExclusao) {
    TColecaoVeltItem& c = Abre(0);
    TResumo& Fonte = *Declaracao->GetResumo();
    TResumo& Total = *Declaracao->GetResumoTotal();
    const auto Estado = [&](const TResumo& r) {
        return QStringLiteral("%1 benef, %2 rend, %3 irrf")
            .arg(r.TotBenef.GetValorComSinal() / Reais)
            .arg(r.TotRend.GetValorComSinal() / Reais)
            .arg(r.TotIrrf.GetValorComSinal() / Reais);
    };

    auto A = NovoItem("0561", Cpf("100000001"), {}, 1000);
    A->Tributaveis.GetImposto(1)->SetValor(100 * Reais);
    ASSERT_EQ(c.SalvaItem(*A), TColecaoVeltItem::Incluido);
    EXPECT_EQ(Estado(Fonte), "1 benef, 1000 rend, 100 irrf");

    A->Tributaveis.GetRendimento(1)->SetValor(1500 * Reais);
    ASSERT_EQ(c.SalvaItem(*A), TColecaoVeltItem::Substituido);
    EXPECT_EQ(Estado(Fonte), "1 benef, 1500 rend, 100 irrf");

    auto B = NovoItem("3208", Cpf("100000002"), {}, 200);
    ASSERT_EQ(c.SalvaItem(*B), TColecaoVeltItem::Incluido);
    EXPECT_EQ(Estado(Fonte), "2 benef, 1700 rend, 100 irrf");
    EXPECT_EQ(Estado(Total), Estado(Fonte));
    const QString Guardado =
        "SELECT CAST(TOT_BENEF AS INTEGER) || '/' || CAST(TOT_REND AS INTEGER) || '/' || OK "
        "FROM RESUMOS WHERE E_FONTE_DK = 1";
    EXPECT_EQ(Consulta(Guardado), "2/1700/1");

    // Deleting the last item of the window shows the one before it; deleting the only one clears it.
    auto Tela = Vazio();
    ASSERT_TRUE(c.CarregaUltimo(*Tela));
    EXPECT_EQ(Tela->GetItemDK(), B->GetItemDK());
    ASSERT_TRUE(c.ExcluiItem(*Tela));
    EXPECT_EQ(Estado(Fonte), "1 benef, 1500 rend, 100 irrf");
    EXPECT_EQ(Tela->GetItemDK(), A->GetItemDK());
    ASSERT_TRUE(c.ExcluiItem(*Tela));
    EXPECT_EQ(Estado(Fonte), "0 benef, 0 rend, 0 irrf");
    EXPECT_EQ(Estado(Total), Estado(Fonte));
    EXPECT_EQ(Consulta(Guardado), "0/0/1");
    EXPECT_TRUE(Tela->GetItemDK().isEmpty());
    EXPECT_TRUE(Tela->Beneficiario.GetNi().isEmpty());
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM VELT_ITENS"), "0");
    EXPECT_EQ(c.ContaItens(), 0);
    // The rows read before the deletes tell nothing any more.
    EXPECT_TRUE(c.EstaVazia());
    EXPECT_TRUE(c.NoInicio());
    EXPECT_TRUE(c.NoFim());
}

namespace {

// One way of taking an item out of a summary or changing what it adds, worked on the collection
// of one source and its item on the screen; Corrente: whether that source's summary stays current.
struct TCasoResumo {
    const char* Nome;
    int Fonte; // 0 the declaration itself, 1 the fund, 2 the court process
    std::function<void(TColecaoVeltItem& c, TVeltItem& Tela)> Faz;
    bool Corrente = true;
};

void PrintTo(const TCasoResumo& Caso, std::ostream* Saida) {
    *Saida << Caso.Nome;
}

// The declaration, a fund and a court process, each with one stored item (the court one with
// court values), each browsed by a collection of its own with its summary in memory.
class TTresFontes : public TItens {
protected:
    void SetUp() override {
        TItens::SetUp();
        Fundo = std::make_unique<TAnexoFC>(Declaracao.get(), AnexoFundo);
        Fundo->SetFonteDK(QStringLiteral("2"));
        Processo = std::make_unique<TAnexoFC>(Declaracao.get(), AnexoJudicial);
        Processo->SetFonteDK(QStringLiteral("3"));
        Fontes = {Declaracao.get(), Fundo.get(), Processo.get()};
        for (TVeltAnexo* Fonte : Fontes) {
            Fonte->GetResumo()->Zera();
            Colecoes.push_back(std::make_unique<TColecaoVeltItem>(*Declaracao, *Fonte));
            Colecoes.back()->DefineModoSequencial(0);
        }
        Salva(0, *Gravado(0, 300));
        Salva(1, *Gravado(1, 500));
        auto Judicial = Gravado(2, 400);
        Judicial->SubJudice.GetDeposito(2)->SetValor(40 * Reais);
        Judicial->SubJudice.GetRendimento(3)->SetValor(100 * Reais);
        Judicial->Compensacao.GetAnoCalendario(4)->SetValor(5 * Reais);
        Salva(2, *Judicial);
        ASSERT_EQ(Consulta("SELECT COUNT(*) FROM JUDICIAIS"), "1");
    }
    void TearDown() override {
        Colecoes.clear();
        Fundo.reset();
        Processo.reset();
        TItens::TearDown();
    }
    // The first item of a source, stored with January's income and a tenth of it as tax.
    std::unique_ptr<TVeltItem> Gravado(int Fonte, qint64 Janeiro) {
        static const char* const Codigo[] = {"0561", "6800", "5936"};
        auto Item = NovoItem(QLatin1String(Codigo[Fonte]), Cpf(QString::number(100000001 + Fonte)), {},
                             Janeiro, Fontes[std::size_t(Fonte)]);
        Item->Tributaveis.GetImposto(1)->SetValor(Janeiro / 10 * Reais);
        return Item;
    }
    void Salva(int Fonte, TVeltItem& Item) {
        ASSERT_EQ(Colecoes[std::size_t(Fonte)]->SalvaItem(Item), TColecaoVeltItem::Incluido);
    }

    // Every summary that says it is current, stored or in memory, and the declaration's total when
    // it says so, holds the sums of the items stored, to the centavo.
    void ConfereResumos(const char* Passo) {
        SCOPED_TRACE(Passo);
        const QString Banco = Arquivo();
        for (std::size_t i = 0; i < Fontes.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "fonte " << i + 1);
            const QStringList Somas = SomasDosItens::Corrente(Banco, int(i) + 1);
            const QStringList Gravado = SomasDosItens::DoResumoGravado(Banco, int(i) + 1);
            if (Gravado.last() == u"corrente") {
                EXPECT_EQ(Gravado, Somas);
            }
            if (Fontes[i]->GetResumo()->OK) {
                EXPECT_EQ(SomasDosItens::DoResumo(*Fontes[i]->GetResumo()), Somas);
            }
        }
        if (Declaracao->GetResumoTotal()->OK) {
            EXPECT_EQ(SomasDosItens::DoResumo(*Declaracao->GetResumoTotal()), SomasDosItens::Corrente(Banco));
        }
    }

    std::unique_ptr<TAnexoFC> Fundo, Processo;
    std::vector<TVeltAnexo*> Fontes;
    std::vector<std::unique_ptr<TColecaoVeltItem>> Colecoes;
};

class TResumosDasFontes : public TTresFontes, public ::testing::WithParamInterface<TCasoResumo> {};

TFonteTabela& Tabela() {
    static TFonteTabela Unica;
    return Unica;
}

// Amounts typed on the screen and not stored: January's income 2.000,00, its tax 100,00 and, where
// the code takes court values, a deposit in February.
void Digita(TVeltItem& Tela) {
    Tela.Tributaveis.GetRendimento(1)->SetValor(2000 * Reais);
    Tela.Tributaveis.GetImposto(1)->SetValor(100 * Reais);
    if (Tela.CodigoRetencao.SUBJUDICE)
        Tela.SubJudice.GetDeposito(2)->SetValor(77 * Reais);
    Tela.SetModificado(true);
}

// A new item of the source stored by leaving its name (no amounts yet), then amounts typed.
void NovoGravadoEDigitado(TColecaoVeltItem& c, TVeltItem& Tela, const QString& Codigo) {
    Tela.Limpa();
    Tela.CodigoRetencao.COD_RETENCAO = Codigo;
    Tela.CodigoRetencao.ANO = QStringLiteral("2006");
    Tela.CodigoRetencao.ANEXO = Tela.IndicadorAnexo;
    Tabela().BuscaCodigo(Tela.CodigoRetencao);
    Tela.Beneficiario.SetNi(Cpf("100000009"));
    Tela.Beneficiario.Nome.SetTexto(QStringLiteral("MARIA DA SILVA"));
    ASSERT_EQ(c.SalvaItem(Tela), TColecaoVeltItem::Incluido);
    Digita(Tela);
}

void Primeiro(TColecaoVeltItem& c, TVeltItem& Tela) {
    ASSERT_TRUE(c.CarregaPrimeiro(Tela));
}

// The screen's item as the database holds it, as the undo of the page reads it.
void Desfaz(TColecaoVeltItem& c, TVeltItem& Tela) {
    const QString Chave = Tela.GetItemDK();
    Tela.Limpa();
    Tela.SetItemDK(Chave);
    ASSERT_TRUE(c.CarregaItem(Tela));
}

// The first item brought again by an import with the action given.
void Importado(TColecaoVeltItem& c, TVeltItem& Tela, TAcaoImportacao Acao,
               TColecaoVeltItem::TResultado Esperado) {
    Primeiro(c, Tela);
    Tela.SetItemDK({});
    Tela.Acao = Acao;
    c.DefineModoInterativo(0);
    Tela.Tributaveis.GetRendimento(1)->SetValor(900 * Reais);
    EXPECT_EQ(c.SalvaItem(Tela), Esperado);
    c.DefineModoInterativo(1);
}

const auto ExcluiNovo = [](const char* Codigo) {
    return [Codigo](TColecaoVeltItem& c, TVeltItem& Tela) {
        NovoGravadoEDigitado(c, Tela, QLatin1String(Codigo));
        ASSERT_TRUE(c.ExcluiItem(Tela));
    };
};

const TCasoResumo CasosResumo[] = {
    {"NovoDigitadoExcluidoNaDeclaracao", 0, ExcluiNovo("0561")},
    {"NovoDigitadoExcluidoNoFundo", 1, ExcluiNovo("6800")},
    {"NovoDigitadoExcluidoNoProcesso", 2, ExcluiNovo("5936")},
    {"GravadoComJudiciaisAlteradoNaTelaEExcluido", 2,
     [](TColecaoVeltItem& c, TVeltItem& Tela) {
         Primeiro(c, Tela);
         Digita(Tela);
         Tela.Compensacao.GetAnoCalendario(4)->SetValor(0);
         ASSERT_TRUE(c.ExcluiItem(Tela));
     }},
    {"CodigoTrocadoComValoresDigitados", 0,
     [](TColecaoVeltItem& c, TVeltItem& Tela) {
         Primeiro(c, Tela);
         Digita(Tela);
         Tela.CodigoRetencao.COD_RETENCAO = QStringLiteral("0588");
         Tabela().BuscaCodigo(Tela.CodigoRetencao);
         EXPECT_EQ(c.SalvaItem(Tela), TColecaoVeltItem::Substituido);
     }},
    {"IdentificadorTrocadoComValoresDigitados", 1,
     [](TColecaoVeltItem& c, TVeltItem& Tela) {
         Primeiro(c, Tela);
         Digita(Tela);
         Tela.Beneficiario.SetNi(Cpf("100000008"));
         EXPECT_EQ(c.SalvaItem(Tela), TColecaoVeltItem::Substituido);
     }},
    {"CodigoDoProcessoTrocado", 2,
     [](TColecaoVeltItem& c, TVeltItem& Tela) {
         Primeiro(c, Tela);
         Tela.CodigoRetencao.COD_RETENCAO = QStringLiteral("5928");
         Tabela().BuscaCodigo(Tela.CodigoRetencao);
         EXPECT_EQ(c.SalvaItem(Tela), TColecaoVeltItem::Substituido);
     }},
    {"DesfeitoEExcluido", 0,
     [](TColecaoVeltItem& c, TVeltItem& Tela) {
         NovoGravadoEDigitado(c, Tela, QStringLiteral("0561"));
         Desfaz(c, Tela);
         ASSERT_TRUE(c.ExcluiItem(Tela));
     }},
    {"ImportacaoQueSoma", 1,
     [](TColecaoVeltItem& c, TVeltItem& Tela) {
         Importado(c, Tela, TAcaoImportacao::Soma, TColecaoVeltItem::Somado);
     }},
    // The values replaced are not known to the import: the summary waits for a recomputation.
    {"ImportacaoQueSubstitui", 2,
     [](TColecaoVeltItem& c, TVeltItem& Tela) {
         Importado(c, Tela, TAcaoImportacao::Substitui, TColecaoVeltItem::Substituido);
     },
     false},
};

} // namespace

// However an item leaves its source's summary or changes what it adds to it, each stored summary
// row and each summary in memory (what the summary page shows) holds the sums of the items left in
// the database, to the centavo; or is marked for recomputation, never current with other sums.
TEST_P(TResumosDasFontes, IguaisAsSomasDosItensQueFicam) {
    const TCasoResumo& Caso = GetParam();
    TVeltAnexo& Fonte = *Fontes[std::size_t(Caso.Fonte)];
    TVeltItem Tela(Declaracao.get(), &Fonte);
    Caso.Faz(*Colecoes[std::size_t(Caso.Fonte)], Tela);
    EXPECT_TRUE(Mensagens.Mensagens().empty())
        << (Mensagens.Mensagens().empty() ? "" : Mensagens.Mensagens().front().Texto.toStdString());
    const QString Banco = Arquivo();
    for (std::size_t i = 0; i < Fontes.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "fonte " << i + 1);
        const QStringList Somas = SomasDosItens::Corrente(Banco, int(i) + 1);
        if (int(i) == Caso.Fonte && !Caso.Corrente) {
            EXPECT_EQ(SomasDosItens::DoResumoGravado(Banco, int(i) + 1).last(), "não corrente");
            EXPECT_FALSE(Fontes[i]->GetResumo()->OK);
            continue;
        }
        EXPECT_EQ(SomasDosItens::DoResumoGravado(Banco, int(i) + 1), Somas);
        EXPECT_EQ(SomasDosItens::DoResumo(*Fontes[i]->GetResumo()), Somas);
    }
    const TResumo& Total = *Declaracao->GetResumoTotal();
    if (Caso.Corrente)
        EXPECT_EQ(SomasDosItens::DoResumo(Total), SomasDosItens::Corrente(Banco));
    else
        EXPECT_FALSE(Total.OK);
}

INSTANTIATE_TEST_SUITE_P(Caminhos, TResumosDasFontes, ::testing::ValuesIn(CasosResumo),
                         [](const auto& Info) { return std::string(Info.param.Nome); });

// ---- The court process's kind changed ----------------------------------------------------------

namespace {

// Legado: the re-coding made behind the program's back, as a database left by an earlier version
// holds it (the 13th month's court values kept under 5928). Exclui: the item deleted afterwards
// instead of typed again.
struct TCasoRecodificacao {
    const char* Nome;
    bool Legado;
    bool Exclui;
};

void PrintTo(const TCasoRecodificacao& Caso, std::ostream* Saida) {
    *Saida << Caso.Nome;
}

class TRecodificacaoDoProcesso : public TTresFontes,
                                 public ::testing::WithParamInterface<TCasoRecodificacao> {
protected:
    // Every item of the process re-coded and saved one by one, as the page does when the kind of
    // the process changes.
    void RecodificaComoAPagina(const QString& Codigo) {
        TColecaoVeltItem& c = *Colecoes[2];
        QStringList Chaves;
        c.DefineModoSequencial(1);
        {
            TVeltItem Lido(Declaracao.get(), Processo.get());
            for (c.CarregaPrimeiro(Lido); !c.NoFim(); c.CarregaProximo(Lido))
                Chaves << Lido.GetItemDK();
        }
        c.DefineModoSequencial(0);
        ASSERT_EQ(Chaves.size(), 1);
        TVeltItem Atual(Declaracao.get(), Processo.get());
        Atual.IndicadorAnexo = QStringLiteral("2");
        for (const QString& Chave : Chaves) {
            Atual.Limpa();
            Atual.SetItemDK(Chave);
            ASSERT_TRUE(c.CarregaItem(Atual));
            Atual.SetCodigoRetencao(Atual.CodigoRetencao);
            Atual.CodigoRetencao.COD_RETENCAO = Codigo;
            Atual.CodigoRetencao.ANO = Declaracao->GetAnoRetencao();
            Atual.CodigoRetencao.ANEXO = QStringLiteral("2");
            Atual.EmProcesso() = 1;
            ASSERT_EQ(Atual.ValidaCodigoRetencao(Atual), 0);
            ASSERT_EQ(c.SalvaItem(Atual), TColecaoVeltItem::Substituido);
        }
    }
    QString Judicial(const char* Coluna) const {
        return Consulta(QStringLiteral("SELECT %1 FROM JUDICIAIS J JOIN VELT_ITENS I ON "
                                       "I.VELT_ITEM_DK = J.E_VELT_ITEM_DK WHERE I.E_FONTE_DK = 3")
                            .arg(QLatin1String(Coluna)));
    }
};

} // namespace

// A labour-court item holds court values and income in the 13th month, which its code admits; the
// process becomes a federal one, whose code admits none. Every summary that says it is current,
// stored or in memory, holds the sums of the items stored after each step, to the centavo.
TEST_P(TRecodificacaoDoProcesso, ResumosIguaisAsSomasDosItensGravados) {
    const TCasoRecodificacao& Caso = GetParam();
    TColecaoVeltItem& c = *Colecoes[2];
    TVeltItem Tela(Declaracao.get(), Processo.get());
    ASSERT_TRUE(c.CarregaPrimeiro(Tela));
    Tela.Tributaveis.GetRendimento(13)->SetValor(500 * Reais);
    Tela.SubJudice.GetRendimento(13)->SetValor(18331 * Reais / 100);
    Tela.SubJudice.GetImposto(13)->SetValor(1240 * Reais / 100);
    Tela.SubJudice.GetDeposito(13)->SetValor(1886 * Reais / 100);
    Tela.Compensacao.GetAnoCalendario(13)->SetValor(725 * Reais / 100);
    ASSERT_EQ(c.SalvaItem(Tela), TColecaoVeltItem::Substituido);
    ASSERT_EQ(Judicial("REND_SUSP_13"), "183.3100");
    ConfereResumos("13o mes gravado");
    ASSERT_TRUE(Processo->GetResumo()->OK);

    if (Caso.Legado) {
        Colecoes[2].reset();
        Executa(Arquivo(), "UPDATE VELT_ITENS SET TRIB_TRIBU = '5928' WHERE E_FONTE_DK = 3;");
        Colecoes[2] = std::make_unique<TColecaoVeltItem>(*Declaracao, *Processo);
        Colecoes[2]->DefineModoSequencial(0);
    } else {
        ASSERT_NO_FATAL_FAILURE(RecodificaComoAPagina(QStringLiteral("5928")));
        // The court row follows the new code's rules, as the item's own row does.
        EXPECT_EQ(Consulta("SELECT REND_13 FROM VELT_ITENS WHERE E_FONTE_DK = 3"), "0.0000");
        for (const char* Coluna : {"REND_SUSP_13", "IRRF_SUSP_13", "DEP_JUD_13", "COMP_ANO_13"})
            EXPECT_EQ(Judicial(Coluna), "0.0000") << Coluna;
        EXPECT_EQ(Judicial("REND_SUSP_03"), "100.0000");
        ConfereResumos("recodificado");
    }
    TColecaoVeltItem& Recodificada = *Colecoes[2];

    ASSERT_TRUE(Recodificada.CarregaPrimeiro(Tela));
    ASSERT_EQ(Tela.CodigoRetencao.COD_RETENCAO, "5928");
    if (Caso.Exclui) {
        ASSERT_TRUE(Recodificada.ExcluiItem(Tela));
        ConfereResumos("excluido");
        if (!Caso.Legado) {
            EXPECT_EQ(SomasDosItens::DoResumo(*Processo->GetResumo()),
                      QStringList({"0", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00",
                                   "0,00", "corrente"}));
        }
    } else {
        Tela.SubJudice.GetRendimento(5)->SetValor(1000 * Reais);
        ASSERT_EQ(Recodificada.SalvaItem(Tela), TColecaoVeltItem::Substituido);
        EXPECT_EQ(Judicial("REND_SUSP_05"), "1000.0000");
        EXPECT_EQ(Judicial("REND_SUSP_13"), "0.0000");
        ConfereResumos("outro mes digitado");
    }
    // Re-coded by the program, the summary never needs a recomputation; a row that held values
    // its code forbids may leave it waiting for one.
    if (!Caso.Legado) {
        EXPECT_TRUE(Processo->GetResumo()->OK);
    }
    EXPECT_TRUE(Mensagens.Mensagens().empty())
        << (Mensagens.Mensagens().empty() ? "" : Mensagens.Mensagens().front().Texto.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Casos, TRecodificacaoDoProcesso,
                         ::testing::Values(TCasoRecodificacao{"PelaPaginaEOutroMesDigitado", false, false},
                                           TCasoRecodificacao{"PelaPaginaEExcluido", false, true},
                                           TCasoRecodificacao{"GravadoAssimEOutroMesDigitado", true, false},
                                           TCasoRecodificacao{"GravadoAssimEExcluido", true, true}),
                         [](const auto& Info) { return std::string(Info.param.Nome); });

// Emptiness follows the items of the collection's own source through inserts and deletes, and is
// told without counting them: the count fails here, and nothing asks for it.
TEST_F(TItens, VaziaSemContarOsItensDaFonte) {
    TColecaoVeltItem& c = Abre(0);
    SalvaEmLote(c, 3);
    Colecao.reset();
    Executa(Arquivo(), QStringLiteral("CREATE EXCEPTION FALHA_CONTAGEM 'Falha de contagem';\n"
                                      "SET TERM ^ ;\n"
                                      "ALTER PROCEDURE TOTAL_VELT_ITENS (FONTE_DK INTEGER) "
                                      "RETURNS (TOTAL INTEGER) AS\n"
                                      "BEGIN\n"
                                      "  EXCEPTION FALHA_CONTAGEM;\n"
                                      "  SUSPEND;\n"
                                      "END^\n"
                                      "SET TERM ; ^\n"));
    const auto Itens = [this](const char* Fonte) {
        return Consulta(QStringLiteral("SELECT COUNT(*) FROM VELT_ITENS WHERE E_FONTE_DK = %1")
                            .arg(QLatin1String(Fonte)));
    };
    EXPECT_FALSE(Abre(0).EstaVazia());

    Anexo = std::make_unique<TAnexoFC>(Declaracao.get(), AnexoFundo);
    Anexo->GetDeclarante()->SetNi(Cnpj("55666777"));
    Anexo->SetFonteDK("2");
    {
        TColecaoVeltItem DoFundo(*Declaracao, *Anexo);
        DoFundo.DefineModoSequencial(0);
        // The declaration's own items are none of the fund's.
        EXPECT_TRUE(DoFundo.EstaVazia());
        EXPECT_TRUE(DoFundo.NoInicio());
        EXPECT_TRUE(DoFundo.NoFim());
        ASSERT_EQ(DoFundo.SalvaItem(*NovoItem("6800", Cpf("100000009"), {}, 30, Anexo.get())),
                  TColecaoVeltItem::Incluido);
        EXPECT_FALSE(DoFundo.EstaVazia());
        DoFundo.SalvaAlteracoes();
    }
    EXPECT_EQ(Itens("2"), "1");
    {
        TColecaoVeltItem DoFundo(*Declaracao, *Anexo);
        DoFundo.DefineModoSequencial(0);
        EXPECT_FALSE(DoFundo.EstaVazia());
        auto Item = std::make_unique<TVeltItem>(Declaracao.get(), Anexo.get());
        ASSERT_TRUE(DoFundo.CarregaPrimeiro(*Item));
        ASSERT_TRUE(DoFundo.ExcluiItem(*Item));
        EXPECT_TRUE(DoFundo.EstaVazia());
        // A new item makes it not empty again, and its delete empty again.
        auto Outro = NovoItem("6800", Cpf("100000008"), {}, 40, Anexo.get());
        ASSERT_EQ(DoFundo.SalvaItem(*Outro), TColecaoVeltItem::Incluido);
        EXPECT_FALSE(DoFundo.EstaVazia());
        ASSERT_TRUE(DoFundo.ExcluiItem(*Outro));
        EXPECT_TRUE(DoFundo.EstaVazia());
        DoFundo.SalvaAlteracoes();
    }
    EXPECT_EQ(Itens("2"), "0");
    // An annex not stored yet counts every item of the declaration, as the count does.
    TAnexoFC Novo(Declaracao.get(), AnexoFundo);
    TColecaoVeltItem SemChave(*Declaracao, Novo);
    EXPECT_FALSE(SemChave.EstaVazia());
    EXPECT_TRUE(Mensagens.Mensagens().empty())
        << (Mensagens.Mensagens().empty() ? "" : Mensagens.Mensagens().front().Texto.toStdString());
}

// ---- Batch work ----------------------------------------------------------------------------------

TEST_F(TItens, LoteConfirmaRetendoDepoisDeCadaLoteCompleto) {
    TColecaoVeltItem& c = Abre(1);
    EXPECT_EQ(c.GetTamanhoLote(), TColecaoVeltItem::TamanhoLotePadrao);
    c.DefineTamanhoLote(3);
    c.DefineModoInterativo(0);
    QStringList Visiveis;
    for (int i = 1; i <= 8; ++i) {
        ASSERT_EQ(c.SalvaItem(*NovoItem("0561", Cpf(QString::number(100000000 + i)))),
                  TColecaoVeltItem::Incluido);
        Visiveis << Consulta("SELECT COUNT(*) FROM VELT_ITENS");
    }
    // The commit comes after the row that passes the batch size: the 4th and the 8th.
    EXPECT_EQ(Visiveis, QStringList({"0", "0", "0", "4", "4", "4", "4", "8"}));
}

TEST_F(TItens, CargaInicialDeDeclaracaoNovaEQuebraDaOrdem) {
    TColecaoVeltItem& c = Abre(1);
    c.DefineCargaInicial(1);
    c.DefineModoInterativo(0);
    EXPECT_EQ(c.GetControlaDuplicatas(), 0);
    const QString A = Cpf("100000001"), B = Cpf("100000002");
    EXPECT_EQ(c.SalvaItem(*NovoItem("0561", A, {}, 1)), TColecaoVeltItem::Incluido);
    EXPECT_EQ(c.SalvaItem(*NovoItem("0561", B, {}, 2)), TColecaoVeltItem::Incluido);
    // No repetition control in a first load: the later record wins.
    EXPECT_EQ(c.SalvaItem(*NovoItem("0561", A, {}, 3)), TColecaoVeltItem::Substituido);

    // The file leaves key order: from now on a record that came already is a repetition.
    c.DefineCargaInicial(0);
    EXPECT_EQ(c.GetControlaDuplicatas(), 1);
    EXPECT_EQ(c.SalvaItem(*NovoItem("0561", A, {}, 4)), TColecaoVeltItem::Repetido);
    EXPECT_EQ(c.SalvaItem(*NovoItem("3208", A, {}, 5)), TColecaoVeltItem::Incluido);
    EXPECT_EQ(c.SalvaItem(*NovoItem("3208", A, {}, 6)), TColecaoVeltItem::Repetido);

    Colecao.reset();
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM IMPITENS"), "0");
    EXPECT_EQ(Consulta("SELECT LIST(TRIB_TRIBU || '=' || CAST(REND_01 AS INTEGER), ',') FROM "
                       "(SELECT * FROM VELT_ITENS ORDER BY VELT_ITEM_DK)"),
              "0561=3,0561=2,3208=5");
    EXPECT_EQ(
        Consulta(
            "SELECT COALESCE(RDB$INDEX_INACTIVE, 0) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IMPITENS_IDX1'"),
        "0");
    EXPECT_TRUE(Mensagens.Mensagens().empty());
}

TEST_F(TItens, CargaInicialInterrompidaGuardaOsItens) {
    {
        TColecaoVeltItem& c = Abre(1);
        c.DefineCargaInicial(1);
        c.DefineModoInterativo(0);
        ASSERT_EQ(c.SalvaItem(*NovoItem("0561", Cpf("100000001"), {}, 1)), TColecaoVeltItem::Incluido);
        Colecao.reset(); // cancelled while loading
    }
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM VELT_ITENS"), "1");
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM IMPITENS"), "0");
    // An import into it afterwards finds the item as stored, not as repeated.
    TColecaoVeltItem& c = Abre(1);
    c.DefineModoInterativo(0);
    auto Item = NovoItem("0561", Cpf("100000001"), {}, 9);
    Item->Acao = TAcaoImportacao::Mantem;
    EXPECT_EQ(c.SalvaItem(*Item), TColecaoVeltItem::Inalterado);
}

TEST_F(TItens, ImportacaoEmDeclaracaoExistenteMantemSubstituiESoma) {
    TColecaoVeltItem& Tela = Abre(0);
    const QString A = Cpf("100000001"), B = Cpf("100000002"), C = Cpf("100000003");
    ASSERT_EQ(Tela.SalvaItem(*NovoItem("0561", A, {}, 100)), TColecaoVeltItem::Incluido);
    ASSERT_EQ(Tela.SalvaItem(*NovoItem("0561", B, {}, 200)), TColecaoVeltItem::Incluido);
    Colecao.reset();
    // Left by an import that never ended: it must not turn the next import's records into repetitions.
    Executa(Arquivo(),
            "INSERT INTO IMPITENS (E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ) VALUES (1, '0561', "
            "'1', '" +
                A.left(9) + "');");

    TColecaoVeltItem& c = Abre(1);
    c.DefineModoInterativo(0);
    EXPECT_EQ(c.GetControlaDuplicatas(), 1);
    TResumo& Resumo = *Declaracao->GetResumo();
    Resumo.TotBenef.SetValor(2 * Reais);
    Resumo.TotRend.SetValor(300 * Reais);
    const auto Com = [&](const QString& Ni, qint64 Valor, quint8 Acao) {
        auto Item = NovoItem("0561", Ni, {}, Valor);
        Item->Acao = TAcaoImportacao(Acao);
        return c.SalvaItem(*Item);
    };

    EXPECT_EQ(Com(B, 50, 3), TColecaoVeltItem::Somado);
    EXPECT_EQ(Com(C, 70, 3), TColecaoVeltItem::Incluido);
    // The sum adds what came; a new item counts its beneficiary once, whatever the action.
    EXPECT_EQ(Resumo.TotBenef.GetValorComSinal(), 3 * Reais);
    EXPECT_EQ(Resumo.TotRend.GetValorComSinal(), 420 * Reais);
    EXPECT_TRUE(Resumo.OK);

    EXPECT_EQ(Com(A, 999, 1), TColecaoVeltItem::Inalterado);
    EXPECT_EQ(Com(A, 111, 2), TColecaoVeltItem::Substituido);
    EXPECT_FALSE(Resumo.OK);
    // Stored at once as not current, so that it is recomputed whatever happens to the import.
    EXPECT_EQ(Consulta("SELECT OK FROM RESUMOS WHERE E_FONTE_DK = 1"), "0");
    EXPECT_EQ(Com(A, 222, 2), TColecaoVeltItem::Repetido);
    EXPECT_EQ(Com(C, 70, 3), TColecaoVeltItem::Repetido);

    Colecao.reset();
    EXPECT_EQ(Consulta("SELECT LIST(CAST(REND_01 AS INTEGER), ',') FROM (SELECT * FROM VELT_ITENS ORDER BY "
                       "VELT_ITEM_DK)"),
              "111,250,70");
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM IMPITENS"), "0");
}

// ---- Failures ------------------------------------------------------------------------------------

TEST_F(TItens, GravacaoRecusadaNaoContaComoIncluida) {
    for (quint8 Interativo : {1, 0}) {
        NovaDeclaracao();
        TColecaoVeltItem& c = Abre(1);
        c.DefineModoInterativo(Interativo);
        ASSERT_EQ(c.ContaItens(), 0);
        Mensagens.Limpa();
        auto Item = NovoItem("0561", Cpf("100000001"), {}, 10);
        Item->Beneficiario.Nome.CarregaNome(QString(100, u'A')); // wider than its column
        EXPECT_EQ(c.SalvaItem(*Item), TColecaoVeltItem::Falha) << int(Interativo);
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        // Refused before the engine sees it, with the field and its limit.
        EXPECT_EQ(
            Mensagens.Ultima().Texto,
            "O campo Nome do beneficiário tem 100 caracteres e não pode passar de 85. Nada foi gravado.");
        EXPECT_FALSE(ErroBancoDeclaracao);
        EXPECT_TRUE(Item->GetItemDK().isEmpty());
        EXPECT_EQ(Declaracao->GetResumo()->TotBenef.GetValorComSinal(), 0);
        EXPECT_EQ(c.GetContador(), 0);
        EXPECT_EQ(c.ContaItens(), 0);
        Colecao.reset();
        ErroBancoDeclaracao = false;
    }
}

TEST_F(TItens, SemChavesNadaEhGravado) {
    TColecaoVeltItem& c = Abre(1);
    Declaracao->SetVeltDK({});
    EXPECT_EQ(c.SalvaItem(*NovoItem("0561", Cpf("100000001"))), TColecaoVeltItem::Inalterado);
    Declaracao->SetVeltDK("1");
    auto SemBeneficiario = NovoItem("0561", Cpf("100000001"));
    SemBeneficiario->Beneficiario.Limpa();
    EXPECT_EQ(c.SalvaItem(*SemBeneficiario), TColecaoVeltItem::Inalterado);
    Colecao.reset();
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM VELT_ITENS"), "0");
}

// ---- After an import -----------------------------------------------------------------------------

TEST_F(TItens, EstatisticasEModoDeEscritaSincrono) {
    // A database that came asynchronous (restored, or from another installation).
    Abre(1);
    NovaDeclaracao();
    TColecao::LiberaBancos();
    TServicosFb().DefineModoEscrita(Arquivo(), false);

    TColecaoVeltItem& d = Abre(1);
    ASSERT_EQ(d.SalvaItem(*NovoItem("0561", Cpf("100000001"))), TColecaoVeltItem::Incluido);
    ASSERT_FALSE(TColecao::ObtemBancoDeclaracao()->EscritaForcada());
    std::vector<int> Progresso;
    d.AtualizaEstatisticas([&](int p) { Progresso.push_back(p); });
    EXPECT_EQ(Progresso, (std::vector<int>{1, 8, 14, 23, 34, 46, 58, 70, 84, 100}));
    EXPECT_TRUE(Mensagens.Mensagens().empty());
    ASSERT_TRUE(TColecao::ObtemBancoDeclaracao()->EstaConectado());
    EXPECT_TRUE(TColecao::ObtemBancoDeclaracao()->EscritaForcada());
    // The collection goes on working on the connection that came back.
    EXPECT_EQ(d.SalvaItem(*NovoItem("0561", Cpf("100000002"))), TColecaoVeltItem::Incluido);
    d.DefineModoSequencial(1);
    EXPECT_EQ(Todos(d).size(), 2);

    // Already synchronous: nothing to change.
    d.AtualizaEstatisticas({});
    EXPECT_TRUE(Mensagens.Mensagens().empty());
}

// ---- Income statements ---------------------------------------------------------------------------

TEST_F(TItens, ComprovanteRecebeOsItensDoBeneficiarioEmTodasAsFontes) {
    const QString X = Cpf("100000001");
    TColecaoVeltItem& c = Abre(1);
    ASSERT_EQ(c.SalvaItem(*NovoItem("0561", X, {}, 10)), TColecaoVeltItem::Incluido);
    ASSERT_EQ(c.SalvaItem(*NovoItem("0561", Cpf("100000002"), {}, 20)), TColecaoVeltItem::Incluido);

    Anexo = std::make_unique<TAnexoFC>(Declaracao.get(), AnexoFundo);
    Anexo->GetDeclarante()->SetNi(Cnpj("55666777"));
    Anexo->SetFonteDK("2");
    {
        TColecaoVeltItem DoFundo(*Declaracao, *Anexo);
        DoFundo.DefineModoSequencial(1);
        ASSERT_EQ(DoFundo.SalvaItem(*NovoItem("6800", X, {}, 30, Anexo.get())), TColecaoVeltItem::Incluido);
        EXPECT_EQ(DoFundo.ContaItens(), 1);
    }
    EXPECT_EQ(c.ContaItens(), 2);

    auto Beneficiario = NovoItem("0561", X);
    TComprovanteRegistro Comprovante(&Beneficiario->Beneficiario);
    c.CarregaItensComprovante(Comprovante);
    EXPECT_EQ(Comprovante.Itens, QStringList({"0:0561:Ren:10", "1:6800:Fun:30"}));
}

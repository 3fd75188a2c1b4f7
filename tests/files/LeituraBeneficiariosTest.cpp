/*
 * Tests the import of beneficiary records from the text line to the database row. TLinhaTeste
 * builds lines, and Importa writes them to a file, reads them back through the record readers and
 * returns the messages logged; the tests then check those messages, the counters and the stored
 * values by SQL. One table of cases covers records that are refused, another the choice to keep,
 * replace or sum an item already stored. The fixture keeps the database and the counters across
 * calls of Importa within a test, which lets a second import meet the items of the first.
 */
#include "LeituraBeneficiarios.h"

#include "AnexoFC.h"
#include "BancoDeclaracaoTeste.h"
#include "BancosTeste.h"
#include "Cp1252.h"
#include "Erros.h"
#include "FabricaColecoesBanco.h"
#include "FonteCodigos.h"
#include "IBColecaoVeltItem.h"
#include "Identificadores.h"
#include "LogErros.h"
#include "RegistroTipo2.h"
#include "RegistroTipoLinha.h"
#include "Velt.h"
#include "VeltItem.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// These must stay above the case tables: the lines in CasosRecusa are built during static
// initialization and copy these values, which are initialized in the order they are written here.
const QString NiDeclarante = Cnpj(QStringLiteral("12345678"));
const QString NiPessoa = Cpf(QStringLiteral("111444777"));
const QString NiEmpresa = Cnpj(QStringLiteral("11222333"));
const QString NiFundo = Cnpj(QStringLiteral("55666777"));

// A beneficiary line: the values are zeros but for the fields given, numbered from 0 in the order of
// the block (month by month, three fields each).
struct TLinhaTeste {
    QChar Tipo = u'2';
    QString Codigo = QStringLiteral("0561");
    QChar TipoBeneficiario = u'1';
    QString Ni = NiPessoa;
    QChar Parte = u'0';
    // Amounts are in cents: 100000 is an income of 1000.00 in January.
    std::map<int, QString> Campos = {{0, QStringLiteral("000000000100000")}};
    QString Dono = NiDeclarante;

    QString Texto(int Numero) const {
        TLinhaRegistro Linha;
        Linha.Numero(1, 8, Numero);
        Linha.Caractere(9, Tipo);
        Linha.Texto(10, 14, Dono);
        Linha.Texto(24, 4, Codigo);
        Linha.Caractere(28, TipoBeneficiario);
        // A CPF has 11 digits and gets three zeros in front to fill the 14 columns; a CNPJ fills
        // them by itself.
        Linha.Texto(29, 14, TipoBeneficiario == u'1' ? QStringLiteral("000") + Ni : Ni);
        Linha.Texto(43, 60, QStringLiteral("JOSE DA SILVA"));
        for (int k = 0; k < 39; ++k) {
            const auto Achou = Campos.find(k);
            // Field k belongs to month k / 3 and column k % 3, both from 0. Field 8 is thus the
            // third column of March and starts at 103 + 8 * 15 = 223. A value given in Campos
            // should have all 15 digits, as the block is positional.
            Linha.Texto(103 + k * 15, 15, Achou == Campos.end() ? QString(15, u'0') : Achou->second);
        }
        Linha.Caractere(688, Parte);
        return Linha.Texto();
    }
};

// A further line of the record above it: it keeps the code, owner and beneficiary of the default
// line and differs in the part indicator and the values, 5.00 in January unless others are given.
TLinhaTeste Sub(QChar Parte, std::map<int, QString> Campos = {{0, QStringLiteral("000000000000500")}}) {
    TLinhaTeste L;
    L.Parte = Parte;
    L.Campos = std::move(Campos);
    return L;
}

class LeituraBeneficiariosTest : public TColecaoTeste {
protected:
    void SetUp() override {
        TColecaoTeste::SetUp();
        InstalaColecoesBanco();
        Declaracao.CriaBanco();
        Declaracao.Velt.SetVeltDK(QStringLiteral("1"));
        Declaracao.Velt.GetResumo()->Zera();
        Declaracao.Velt.GetResumoTotal()->Zera();
    }
    void TearDown() override {
        // Fundo was built on Velt, so it goes before the collections of Velt are released. The
        // factory and the source of codes are global and are cleared so that the next test does
        // not inherit them.
        Fundo.reset();
        Declaracao.Velt.LiberaColecoes();
        DefineFabricaColecoes(nullptr);
        DefineObtemFonteCodigos({});
        TColecaoTeste::TearDown();
    }

    // Reads the lines as one import (batch mode from start to end) and returns the message file.
    QStringList Importa(const QStringList& Linhas, const DecideAcaoVeltItem& Decide = {}) {
        QByteArray Bytes;
        // The file is written in code page 1252 because the columns count bytes: an accented
        // letter must take one, not two as in UTF-8.
        for (const QString& L : Linhas)
            Bytes += ParaCp1252(L) + "\r\n";
        Pasta.Grava(QStringLiteral("declaracao.txt"), Bytes);
        TLinhasImportacao Entrada;
        EXPECT_TRUE(Entrada.Abre(Pasta.Arquivo(QStringLiteral("declaracao.txt"))));
        TLogErros Log;
        EXPECT_TRUE(Log.CriaArquivos(QStringLiteral("12345678")));
        // Contadores is the member of the fixture, so counts add up over several imports unless
        // the test clears it.
        TLeituraBeneficiarios Leitura(Declaracao.Velt, Entrada, Log, Contadores);
        Leitura.Fundo = Fundo.get();
        Leitura.Decide = Decide;
        Leitura.EscolhaTodos = EscolhaInicial;
        TColecaoVeltItem* Colecao = Declaracao.Velt.GetColecaoItens();
        Colecao->DefineModoInterativo(0);
        // Nothing closes a last record after the loop, so Le must take in the sub-lines of its
        // record through Entrada before it returns. Lines of types other than 2 and 5 are passed
        // over here.
        while (!Leitura.Falhou && Entrada.Avanca()) {
            const QChar Tipo = Entrada.Caractere(9);
            if (Tipo == u'2')
                TRegistroTipo2::Le(Leitura);
            else if (Tipo == u'5')
                TRegistroTipo5::Le(Leitura);
        }
        Colecao->DefineModoInterativo(1);
        EscolhaFinal = Leitura.EscolhaTodos;
        const QString Mensagens = Log.ObtemNomeArquivoMensagens();
        const QString LinhasErro = Log.ObtemNomeArquivoLinhas();
        // Closed before reading, so that the files hold everything logged. The names are fetched
        // while the log is still open.
        Log.FechaArquivos();
        QFile Arquivo(LinhasErro);
        EXPECT_TRUE(Arquivo.open(QIODevice::ReadOnly));
        // Each rejected line ends in a line feed, so counting them counts the lines. The text
        // itself is not compared, so decoding it as Latin-1 is enough.
        LinhasRejeitadasArquivo = QString::fromLatin1(Arquivo.readAll()).count(u'\n');
        return Le(Mensagens);
    }
    static QStringList Le(const QString& Nome) {
        QFile Arquivo(Nome);
        EXPECT_TRUE(Arquivo.open(QIODevice::ReadOnly));
        QStringList Lista = DeCp1252(Arquivo.readAll()).split(QStringLiteral("\r\n"));
        // The split leaves an empty string after the last line break; without this, an import with
        // no messages would not compare equal to an empty list.
        Lista.removeAll(QString());
        return Lista;
    }
    // Releases the collections before the query, so the answer comes from the database and not
    // from items held in memory.
    QString Valor(const QString& Sql) {
        Declaracao.Velt.LiberaColecoes();
        return Declaracao.Valor(Sql);
    }

    TDeclaracaoTeste Declaracao;
    std::unique_ptr<TAnexoFC> Fundo;
    TContadoresImportacao Contadores;
    TAcaoImportacao EscolhaInicial = AcaoPerguntar;
    TAcaoImportacao EscolhaFinal = AcaoPerguntar;
    int LinhasRejeitadasArquivo = 0;
};

QString M(int Codigo, const QString& Parametro = {}) {
    return TErro::MontaMensagem(Codigo, Parametro);
}

struct TCasoRecusa {
    const char* Nome;
    std::vector<TLinhaTeste> Linhas;
    // A function, so the messages are put together when the test runs and not during static
    // initialization, when the data behind MontaMensagem might not be ready.
    std::function<QStringList()> Esperado;
};

void PrintTo(const TCasoRecusa& Caso, std::ostream* Saida) {
    *Saida << Caso.Nome;
}

TLinhaTeste ComCampo(TLinhaTeste L, int Campo, const char* Texto) {
    L.Campos[Campo] = QString::fromLatin1(Texto);
    return L;
}

// Changes a copy, so a case can state in place only what differs from the default line, written as
// {}.
TLinhaTeste Com(TLinhaTeste L, const std::function<void(TLinhaTeste&)>& Muda) {
    Muda(L);
    return L;
}

// The numbers of the lines at fault follow this text. It goes to the lines of a refused record
// that have no error of their own.
const QString Rejeitado = QStringLiteral("Registro rejeitado por erro nos registros da(s) linha(s): ");

// clang-format off
const TCasoRecusa CasosRecusa[] = {
    {"SegundaCompensacaoDuplica", {TLinhaTeste{}, Sub(u'1'), Sub(u'1')}, [] {
        return QStringList{"Linha: 1 - " + Rejeitado + "3 deste arquivo.", "Linha: 2 - " + Rejeitado + "3 deste arquivo.",
                           "Linha: 3 - " + M(49)};
    }},
    {"CompensacaoSemValoresJudiciais", {Com({}, [](TLinhaTeste& L) { L.Codigo = "1708"; L.TipoBeneficiario = u'2'; L.Ni = NiEmpresa; }),
                                        Com(Sub(u'1'), [](TLinhaTeste& L) { L.Codigo = "1708"; L.TipoBeneficiario = u'2'; L.Ni = NiEmpresa; })}, [] {
        // Both lines get the same code and beneficiary, so the second still belongs to the first
        // and the refusal comes from the part it adds.
        return QStringList{"Linha: 1 - " + Rejeitado + "2 deste arquivo.",
                           "Linha: 2 - 00000002  " + M(114, "1708")};
    }},
    {"TerceiraColunaDaCompensacao", {TLinhaTeste{}, Sub(u'1', {{0, "000000000000500"}, {8, "000000000000100"}})}, [] {
        // Field 8 is month 8 / 3 = 2, March counting from 0, and column 8 % 3 = 2, the third. The
        // valid amount in field 0 does not save the record.
        return QStringList{"Linha: 1 - " + Rejeitado + "2 deste arquivo.",
                           "Linha: 2 -  Compensação(3ª Coluna) /Mar esta coluna deve ser preenchida com zeros."};
    }},
    {"LetrasNoValor", {ComCampo({}, 3, "0000000000ABC00")}, [] {
        // Field 3 is the first column of February. The record has one line, so no message points
        // to another.
        return QStringList{"Linha: 1 -  Rendimento(1ª Coluna) /Fev inválido ou excede o máximo permitido."};
    }},
    {"TipoDeBeneficiario", {Com({}, [](TLinhaTeste& L) { L.TipoBeneficiario = u'3'; })}, [] {
        return QStringList{"Linha: 1 - " + M(25)};
    }},
    {"IndicadorDeParte", {TLinhaTeste{}, Sub(u'7')}, [] {
        return QStringList{"Linha: 1 - " + Rejeitado + "2 deste arquivo.",
                           "Linha: 2 - Identificador de situação do rendimento / imposto (posição 688) inválido."};
    }},
    {"DeclaranteInvalido", {Com({}, [](TLinhaTeste& L) { L.Dono = "12345678000100"; })}, [] {
        // Has the root of NiDeclarante but ends in 00, where the CNPJ check digits would be 95.
        // The message quotes the number as read.
        return QStringList{"Linha: 1 - " + M(77, "12345678000100")};
    }},
    {"FundoAusente", {Com({}, [](TLinhaTeste& L) { L.Tipo = u'5'; L.Dono = NiFundo; })}, [] {
        // No fund was set in the fixture, so Leitura.Fundo is null; a fund with another CNPJ gives
        // message 19 instead, as FundoDeOutroCnpj checks.
        return QStringList{"Linha: 1 - " + M(20)};
    }},
};
// clang-format on

class RecusaRegistro : public LeituraBeneficiariosTest, public ::testing::WithParamInterface<TCasoRecusa> {};

// A refused record stores nothing, names the lines at fault on its other lines and counts every line.
TEST_P(RecusaRegistro, RejeitaTodasAsLinhas) {
    const TCasoRecusa& Caso = GetParam();
    QStringList Linhas;
    // The number written in columns 1 to 8 counts from 1, like the line numbers in the messages.
    for (const TLinhaTeste& L : Caso.Linhas)
        Linhas << L.Texto(Linhas.size() + 1);
    EXPECT_EQ(Importa(Linhas), Caso.Esperado());
    EXPECT_EQ(Contadores.LinhasRejeitadas, int(Linhas.size()));
    EXPECT_EQ(LinhasRejeitadasArquivo, int(Linhas.size()));
    // The lines of a case form a single record, so one record is discarded however many lines are
    // rejected.
    EXPECT_EQ(Contadores.RegistrosDescartados, 1);
    EXPECT_EQ(Contadores.BeneficiariosIncluidos, 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM VELT_ITENS"), "0");
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// Nome must have no blanks or accents.
INSTANTIATE_TEST_SUITE_P(Leitura, RecusaRegistro, ::testing::ValuesIn(CasosRecusa),
                         [](const auto& Info) { return std::string(Info.param.Nome); });

TEST_F(LeituraBeneficiariosTest, GravaRegistroComSubLinhas) {
    const QStringList Linhas{TLinhaTeste{}.Texto(1), Sub(u'2').Texto(2), Sub(u'3').Texto(3),
                             Com({}, [](TLinhaTeste& L) { L.Ni = Cpf("529982247"); }).Texto(4)};
    EXPECT_EQ(Importa(Linhas), QStringList());
    EXPECT_EQ(Contadores.BeneficiariosIncluidos, 2);
    EXPECT_EQ(Contadores.LinhasRejeitadas, 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM VELT_ITENS"), "2");
    // Two main lines of 1000.00 each; the sub-lines must not add to this income.
    EXPECT_EQ(Valor("SELECT CAST(SUM(REND_01) AS NUMERIC(18,2)) FROM VELT_ITENS"), "2000.00");
    // Each sub-line brings 5.00, and the two parts must land in separate columns: summed into one,
    // they would show 10.00.
    EXPECT_EQ(Valor("SELECT CAST(SUM(REND_SUSP_01) AS NUMERIC(18,2)) FROM JUDICIAIS"), "5.00");
    EXPECT_EQ(Valor("SELECT CAST(SUM(DEP_JUD_01) AS NUMERIC(18,2)) FROM JUDICIAIS"), "5.00");
}

TEST_F(LeituraBeneficiariosTest, FundoDeOutroCnpj) {
    Fundo = std::make_unique<TAnexoFC>(&Declaracao.Velt);
    // The fund exists here, but its CNPJ differs from the owner of the line, which is refused with
    // message 19 and not 20.
    Fundo->GetDeclarante()->CarregaNi(Cnpj("99888777"));
    const TLinhaTeste L = Com({}, [](TLinhaTeste& L) {
        L.Tipo = u'5';
        L.Dono = NiFundo;
    });
    EXPECT_EQ(Importa({L.Texto(1)}), QStringList{"Linha: 1 - " + M(19)});
}

// A beneficiary and code stored already: the callback keeps, replaces or sums, once or for all.
struct TCasoExistente {
    const char* Nome;
    TAcaoImportacao Resposta;
    bool ParaTodos;
    const char* Rendimento; // January income of each stored item afterwards
    // Perguntas counts the calls of the callback: one for each of the two items, or one in all
    // when the first answer holds for the rest.
    int Substituidos, Somados, Perguntas;
};

void PrintTo(const TCasoExistente& Caso, std::ostream* Saida) {
    *Saida << Caso.Nome;
}

class ItemExistente : public LeituraBeneficiariosTest,
                      public ::testing::WithParamInterface<TCasoExistente> {};

TEST_P(ItemExistente, DecideAcao) {
    const TCasoExistente& Caso = GetParam();
    const TLinhaTeste Ana{};
    const TLinhaTeste Beto = Com({}, [](TLinhaTeste& L) { L.Ni = Cpf("529982247"); });
    // Without stored items the callback is not needed. The test stops here if this import logs a
    // message, since the second one depends on its rows.
    ASSERT_EQ(Importa({Ana.Texto(1), Beto.Texto(2)}), QStringList());
    // The first import counted two items as included; left in place, they would break the check
    // for zero below.
    Contadores = {};
    Declaracao.Velt.LiberaColecoes();

    int Perguntas = 0;
    const auto Decide = [&](TVeltItem& Armazenado, TVeltItem& Importado, TVeltItem& Consolidado,
                            TAcaoImportacao& Todos) {
        ++Perguntas;
        EXPECT_EQ(Armazenado.Tributaveis.GetRendimento(1)->GetValor(), 1000 * TMonetario::Escala);
        // The callback sees the stored item still unchanged, and the sum ready beside it: 1000
        // stored plus 1000 imported.
        EXPECT_EQ(Consolidado.Tributaveis.GetRendimento(1)->GetValor(), 2000 * TMonetario::Escala);
        Importado.Acao = Caso.Resposta;
        if (Caso.ParaTodos)
            Todos = Caso.Resposta;
    };
    EXPECT_EQ(Importa({Ana.Texto(1), Beto.Texto(2)}, Decide), QStringList());
    EXPECT_EQ(Perguntas, Caso.Perguntas);
    // Stored and imported incomes are equal, so replacing leaves 1000 just as keeping does; only
    // this counter tells the two apart.
    EXPECT_EQ(Contadores.BeneficiariosSubstituidos, Caso.Substituidos);
    EXPECT_EQ(Contadores.BeneficiariosSomados, Caso.Somados);
    EXPECT_EQ(Contadores.BeneficiariosIncluidos, 0);
    // LIST joins the rows in the order the subquery gives them, so sorting by identifier fixes
    // which item comes first. The cast without decimals makes 1000.00 read as "1000".
    EXPECT_EQ(Valor("SELECT LIST(CAST(REND_01 AS NUMERIC(18,0)), ' ') FROM (SELECT REND_01 FROM VELT_ITENS "
                    "ORDER BY E_NR_PF_PJ)"),
              Caso.Rendimento);
}

// clang-format off
const TCasoExistente CasosExistente[] = {
    {"Mantem",            TAcaoImportacao::Mantem, false, "1000 1000", 0, 0, 2},
    {"Substitui",         TAcaoImportacao::Substitui, false, "1000 1000", 2, 0, 2},
    {"Soma",              TAcaoImportacao::Soma, false, "2000 2000", 0, 2, 2},
    {"SomaTodos",         TAcaoImportacao::Soma, true,  "2000 2000", 0, 2, 1},
    {"MantemTodos",       TAcaoImportacao::Mantem, true,  "1000 1000", 0, 0, 1},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Leitura, ItemExistente, ::testing::ValuesIn(CasosExistente),
                         [](const auto& Info) { return std::string(Info.param.Nome); });

} // namespace

/*
 * Runs the import of a text file of income statements against a small test database and checks
 * everything it leaves behind. Each test creates the database from the Beneficiarios() script,
 * most write comprovantes.txt, and then a TArqComprovante imports it line by line. The result
 * code, the counters and the pair of error files in DADOS/ErroImp (.dsc with the reasons, .txt
 * with the refused lines) are then compared, along with what the collection or plain SQL reads
 * back. The fixture installs global hooks that point into itself, so its set-up and tear-down
 * order matters.
 */
#include "ArqComprovante.h"

#include "BancoDeclaracaoTeste.h"
#include "BancosTeste.h"
#include "CodigoRetencao.h"
#include "Comprovante.h"
#include "Cp1252.h"
#include "FabricaColecoesBanco.h"
#include "FonteCodigos.h"
#include "GaugeTeste.h"
#include "IBColecaoBeneficiario.h"
#include "IBColecaoComprovante.h"
#include "IBColecaoComprovantePF.h"
#include "Identificadores.h"
#include "LinhasComprovanteTeste.h"
#include "LogErros.h"
#include "Pastas.h"
#include "QuadroRendIsentos.h"
#include "VeltItem.h"

#include <QDir>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// The beneficiaries of the fixture declaration, by the base of their CPF.
const QString BaseAna = QStringLiteral("111444777");
const QString BaseBeto = QStringLiteral("529982247");
const QString BaseCaio = QStringLiteral("123456789"); // financial income only
const QString BaseDora = QStringLiteral("987654321");
const QString BaseEva = QStringLiteral("222333444");
// Has no row in Beneficiarios(), so a line with this CPF is well formed but refused as not
// belonging to the declaration.
const QString BaseAusente = QStringLiteral("333444555");

// A salary code with a statement, and one of financial income, which gives none.
class TCodigosTeste : public IFonteCodigos {
public:
    // Fills the record only for the two known codes; for another code it returns false and leaves
    // the record as it came.
    bool BuscaCodigo(TCodigoRetencao& Registro) override {
        const std::map<QString, QString> Regimes{{"0561", "C"}, {"3426", "F"}};
        const auto Achou = Regimes.find(Registro.COD_RETENCAO);
        if (Achou == Regimes.end())
            return false;
        Registro.REGIME = Achou->second;
        Registro.RESUMO = QStringLiteral("Resumo ") + Registro.COD_RETENCAO;
        return true;
    }
};

// Script for one beneficiary and one item with the given code. Both rows use the same nine-digit
// base, without check digits, which is what ties the item to the person. The two-argument arg()
// replaces both markers in one pass.
QString Beneficiario(const QString& Base, const char* Codigo) {
    return QStringLiteral("INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES ('1', '%1', "
                          "'Nome %1');\n"
                          "INSERT INTO VELT_ITENS (E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ, REND_01, "
                          "IRRF_01) VALUES (1, '%2', '1', '%1', 1000.00, 10.00);\n")
        .arg(Base, QString::fromLatin1(Codigo));
}

// No summary rows: the declaration's count of beneficiaries reads 0, as in one whose summary was
// never computed, and the import must not depend on it.
QString Beneficiarios() {
    return Beneficiario(BaseAna, "0561") + Beneficiario(BaseBeto, "0561") + Beneficiario(BaseCaio, "3426") +
           Beneficiario(BaseDora, "0561") + Beneficiario(BaseEva, "0561");
}

// The error file keeps refused lines without their trailing blanks, so expected lines go through
// the same function as the import's own.
QString SemBrancosFinais(const QString& Texto) {
    return TRegistroComprovante::RetiraBrancosFinais(Texto);
}

// The lines of a text file of the program, each without its CR LF.
QList<QByteArray> Linhas(const QByteArray& Conteudo) {
    QList<QByteArray> Lista = Conteudo.split('\n');
    // Content that ends in LF splits into one empty piece too many: "a\r\nb\r\n" gives "a\r",
    // "b\r" and "". Only that last piece goes; blank lines in the middle stay and count.
    if (!Lista.isEmpty() && Lista.last().isEmpty())
        Lista.removeLast();
    for (QByteArray& L : Lista) {
        // Not fatal: a line that ends in LF alone, or a last line cut short, marks the test as
        // failed and the loop goes on.
        EXPECT_TRUE(L.endsWith('\r'));
        L.chop(1);
    }
    return Lista;
}

class ArqComprovanteTest : public TColecaoTeste {
protected:
    // The base class goes first. The lambda hands out the address of this fixture's Codigos, so
    // the hook must not outlive the fixture; TearDown clears it.
    void SetUp() override {
        TColecaoTeste::SetUp();
        InstalaColecoesBanco();
        DefineObtemFonteCodigos([this](TVeltAnexo&) { return &Codigos; });
        // Matches E_FONTE_DK = 1 in the items that Beneficiario() inserts.
        Declaracao.Velt.SetVeltDK(QStringLiteral("1"));
    }
    // Undoes SetUp: the collections are released while their factory is still installed, then both
    // hooks are emptied so that nothing later calls into a dead fixture, and the base class comes
    // last.
    void TearDown() override {
        Declaracao.Velt.LiberaColecoes();
        DefineFabricaColecoes(nullptr);
        DefineObtemFonteCodigos({});
        TColecaoTeste::TearDown();
    }

    QString Caminho() const { return Pasta.Arquivo("comprovantes.txt"); }
    void GravaArquivo(const QByteArray& Conteudo) const { Pasta.Grava("comprovantes.txt", Conteudo); }
    // Lines joined with CR LF, the last one with it too.
    static QByteArray ComQuebras(const QStringList& Lista) {
        // Windows-1252 has one byte per character, so a column in the string is the same column in
        // the file. An empty string gives a bare CR LF, a blank line.
        QByteArray Bytes;
        for (const QString& L : Lista)
            Bytes += ParaCp1252(L) + "\r\n";
        return Bytes;
    }

    // Cancelar is a reference so that its address can be passed on; the temporary made for the
    // default lives until the call ends. Positions pile up in Indicador over all runs of a test,
    // as nothing clears it.
    int Importa(TArqComprovante& Arquivo, const bool& Cancelar = false) {
        TGaugeFuncao Gauge([this](int Posicao, int Maximo) {
            EXPECT_LE(Posicao, Maximo);
            Indicador.push_back(Posicao);
        });
        return Arquivo.Importa(&Gauge, &Cancelar);
    }

    // The statement of the beneficiary as the statement page reads it.
    struct TLido {
        // Le() and the expected values fill this struct by position. Swapping two of the amounts
        // still compiles, so a change of order must be made in all of them. Amounts are in
        // hundredths.
        qint64 PrevOficial, PrevPrivada, PensaoAlim, Mais65, Diarias, Pensao, Lucro, Microempresa, PDV,
            IsentoOutros;
        QString TextoOutros, InfoCompl;
        bool operator==(const TLido&) const = default;
    };
    // Goes through the collection and not through SQL, so it also covers the way back from the
    // table. Limpa() comes before the load, and the load must succeed even for a beneficiary
    // without a row: Caio is read this way and comes out all zero.
    TLido Le(const QString& Base) {
        TBeneficiarioVelt Pessoa(&Declaracao.Velt);
        Pessoa.SetNi(Cpf(Base));
        TComprovantePF C(&Pessoa);
        C.Limpa();
        EXPECT_TRUE(Declaracao.Velt.GetColecaoComprovantes()->CarregaComprovante(C));
        const TQuadroRendTributaveis& T = C.QuadroTributaveis;
        const TQuadroRendIsentos& I = C.QuadroIsentos;
        return {T.PrevOficial.GetValor(),  T.PrevPrivada.GetValor(),       T.PensaoAlim.GetValor(),
                I.Mais65.GetValor(),       I.Diarias.GetValor(),           I.Pensao.GetValor(),
                I.Lucro.GetValor(),        I.Microempresa.GetValor(),      I.PDV.GetValor(),
                I.IsentoOutros.GetValor(), I.IsentoTextoOutros.GetTexto(), C.InfoCompl.GetTexto()};
    }

    QByteArray ErroImp(const QString& Nome) const { return Pasta.Le("DADOS/ErroImp/" + Nome); }

    // Declared before Declaracao, so it is destroyed after it.
    TCodigosTeste Codigos;
    TDeclaracaoTeste Declaracao;
    std::vector<qint64> Indicador;
};

// Takes whole units, as the file's amount fields hold them, and gives hundredths: the field
// "000000000012345" is 12345 units and is read back as 1234500.
constexpr qint64 Centavos(qint64 c) {
    return c * 100;
}

} // namespace

TEST_F(ArqComprovanteTest, ArquivoQueMisturaOsCasos) {
    Declaracao.CriaBanco(Beneficiarios());
    const QString Ana = LinhaComprovante(
        Cpf(BaseAna), {{2, "000000000012345"}, {12, "000000000000100"}, {11, "Bolsa"}, {13, "Texto da Ana"}});
    // 221 is the shortest length accepted: it ends just before the free text of field 13, which
    // starts at index 221 and may be absent.
    const QString Beto221 = LinhaComprovante(Cpf(BaseBeto), {{4, "000000000050000"}}).left(221);
    // The final "1" keeps the length at 220 whatever stands before it, since trailing blanks are
    // not counted: "   abc  " has 8 characters and is reported as 6.
    const QString Curta220 = LinhaComprovante(Cpf(BaseEva)).left(219) + "1";
    // The right check digits for this base are 35.
    const QString CpfInvalido = LinhaComprovante(BaseAna + "36");
    const QString Ausente = LinhaComprovante(Cpf(BaseAusente));
    const QString SoFinanceiros = LinhaComprovante(Cpf(BaseCaio));
    // Two bad fields in one line: both are named in a single message, and the line counts as one
    // refusal.
    const QString Letras = LinhaComprovante(Cpf(BaseDora), {{2, "0000000000001A0"}, {7, "ABC"}});
    const QString Teto = LinhaComprovante(Cpf(BaseDora), {{12, "999999999999999"}});
    const QString Acentos = LinhaComprovante(Cpf(BaseDora), {{6, "000000000000250"},
                                                             {11, "Indenização de férias"},
                                                             {13, "Pensão paga a João — “adiantamento” ‰"}});
    // Bytes no 1252 text holds: NUL, and the codes where 1252 differs from Latin-1.
    QByteArray Controles = ParaCp1252(LinhaComprovante(QString(11, u' ')));
    // The blank CPF gets the line refused, so its bytes must reach the error file unchanged. A NUL
    // in the first position must not cut the line short, and 0x80 to 0x9F must survive without
    // conversion.
    Controles[0] = '\0';
    for (int i = 0; i < 32; ++i)
        Controles[150 + i] = char(0x80 + i);
    const QByteArray Enorme(1024 * 1024, 'x');
    const QString UltimaEva = LinhaComprovante(Cpf(BaseEva), {{10, "000000000000001"}});

    QByteArray Conteudo = ComQuebras({Ana, "", Curta220, Beto221, "   abc  ", CpfInvalido, Ausente});
    Conteudo += ParaCp1252(SoFinanceiros) + "\r\n" + ParaCp1252(Letras) + "\r\n" + ParaCp1252(Teto) + "\r\n";
    Conteudo += ParaCp1252(Ana) + "\r\n";   // the same beneficiary, the same values
    Conteudo += ParaCp1252(Acentos) + "\n"; // LF alone
    Conteudo += Enorme + "\r\n";            // far too long, then the reading goes on
    Conteudo += "\r\n" + Controles + "\r\n";
    Conteudo += ParaCp1252(UltimaEva); // no line break at the end
    GravaArquivo(Conteudo);

    TArqComprovante Arquivo(Declaracao.Velt, Caminho());
    // 0 means that the file was read to its end, not that every line was accepted.
    EXPECT_EQ(Importa(Arquivo), 0);
    EXPECT_EQ(Arquivo.GetQtdeImportados(), 4);
    EXPECT_EQ(Arquivo.GetQtdeRejeitados(), 10);
    EXPECT_EQ(Arquivo.ObtemNomeLog(), "12345678");

    const QStringList Esperadas = {
        "Linha: 3 - Tamanho de Linha Inválido: 220",
        "Linha: 5 - Tamanho de Linha Inválido: 6",
        "Linha: 6 - Número de Inscrição no CPF inválido",
        "Linha: 7 - Beneficiário não consta da Velt.",
        "Linha: 8 - Beneficiário possui apenas rendimentos financeiros.  Este programa não emite "
        "comprovante de rendimentos financeiros.",
        "Linha: 9 - Previdência Oficial: Valor inválido; Invalidez: Valor inválido",
        "Linha: 10 - Outros: Valor excede o máximo permitido pelo programa: 99.999.999.999,99",
        "Linha: 11 - Beneficiário duplicado no arquivo.",
        "Linha: 13 - Tamanho de Linha Inválido: 1048576",
        "Linha: 15 - Número de Inscrição no CPF inválido",
    };
    // Entry i is the line that message i of Esperadas explains. Leading blanks stay, trailing ones
    // go, and the huge line is cut to TamanhoLinha although its message gives the full size.
    const QList<QByteArray> LinhasErro = {
        ParaCp1252(Curta220),
        "   abc",
        ParaCp1252(SemBrancosFinais(CpfInvalido)),
        ParaCp1252(SemBrancosFinais(Ausente)),
        ParaCp1252(SemBrancosFinais(SoFinanceiros)),
        ParaCp1252(SemBrancosFinais(Letras)),
        ParaCp1252(SemBrancosFinais(Teto)),
        ParaCp1252(SemBrancosFinais(Ana)),
        Enorme.left(TRegistroComprovante::TamanhoLinha),
        Controles.left(221),
    };
    const QList<QByteArray> Lidas = Linhas(ErroImp("12345678.dsc"));
    // Fatal, because the loop below indexes Lidas by the size of Esperadas.
    ASSERT_EQ(Lidas.size(), Esperadas.size());
    for (int i = 0; i < Esperadas.size(); ++i)
        EXPECT_EQ(DeCp1252(Lidas[i]), Esperadas[i]) << i;
    EXPECT_EQ(Linhas(ErroImp("12345678.txt")), LinhasErro);
    EXPECT_EQ(QDir(ObtemPastaErroImp()).entryList(QDir::Files),
              QStringList({"12345678.dsc", "12345678.txt"}));

    // The gauge runs by lines to the size of the file in lines, and ends full.
    const qint64 Maximo = Conteudo.size() / TArqComprovante::TamanhoLinhaArquivo;
    // Fatal, because front() and back() need at least one element. Maximo is an estimate from the
    // byte count and need not equal the 16 lines really read.
    ASSERT_FALSE(Indicador.empty());
    EXPECT_EQ(Indicador.front(), 0);
    EXPECT_EQ(Indicador.back(), Maximo);

    // Its texts are null strings, which Qt compares as equal to empty ones.
    const TLido Zero{};
    EXPECT_EQ(Le(BaseAna),
              (TLido{Centavos(12345), 0, 0, 0, 0, 0, 0, 0, 0, Centavos(100), "Bolsa", "Texto da Ana"}));
    EXPECT_EQ(Le(BaseBeto), (TLido{0, 0, Centavos(50000), 0, 0, 0, 0, 0, 0, 0, "", ""}));
    TLido Dora = Zero;
    Dora.Diarias = Centavos(250);
    Dora.TextoOutros = "Indenização de férias";
    Dora.InfoCompl = "Pensão paga a João — “adiantamento” ‰";
    EXPECT_EQ(Le(BaseDora), Dora);
    TLido Eva = Zero;
    Eva.PDV = Centavos(1);
    EXPECT_EQ(Le(BaseEva), Eva);
    EXPECT_EQ(Le(BaseCaio), Zero);
    // Ana, Beto, Dora and Eva; Caio's zeros above come from no row at all.
    EXPECT_EQ(Declaracao.Valor("SELECT COUNT(*) FROM COMPROV_PF"), "4");

    // Batch mode is over.
    EXPECT_EQ(Declaracao.Velt.GetColecaoComprovantes()->GetColecaoPF().GetControlaDuplicatas(), 0);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

// The duplicate check covers one run only, and a second run replaces the whole statement: Ana's
// 500 in field 3 and her text "Primeira" are gone, not merged with the new 900 in field 4.
TEST_F(ArqComprovanteTest, ReimportacaoSubstituiOsValores) {
    Declaracao.CriaBanco(Beneficiarios());
    GravaArquivo(ComQuebras({LinhaComprovante(Cpf(BaseAna), {{3, "000000000000500"}, {13, "Primeira"}}),
                             LinhaComprovante(Cpf(BaseBeto), {{5, "000000000000700"}})}));
    {
        TArqComprovante Arquivo(Declaracao.Velt, Caminho());
        ASSERT_EQ(Importa(Arquivo), 0);
        EXPECT_EQ(Arquivo.GetQtdeImportados(), 2);
        EXPECT_EQ(Arquivo.GetQtdeRejeitados(), 0);
    }
    // Both beneficiaries come again: a new run has no repeated beneficiary, and its values win.
    GravaArquivo(ComQuebras({LinhaComprovante(Cpf(BaseAna), {{4, "000000000000900"}}),
                             LinhaComprovante(Cpf(BaseBeto), {{5, "000000000000700"}})}));
    TArqComprovante Arquivo(Declaracao.Velt, Caminho());
    ASSERT_EQ(Importa(Arquivo), 0);
    EXPECT_EQ(Arquivo.GetQtdeImportados(), 2);
    EXPECT_EQ(Arquivo.GetQtdeRejeitados(), 0);
    EXPECT_EQ(Le(BaseAna), (TLido{0, 0, Centavos(900), 0, 0, 0, 0, 0, 0, 0, "", ""}));
    EXPECT_EQ(Le(BaseBeto), (TLido{0, 0, 0, Centavos(700), 0, 0, 0, 0, 0, 0, "", ""}));
    // The column holds the amount divided by 100 with four decimals: 900 units are stored as
    // 9.0000, while Le() gives 90000 hundredths.
    EXPECT_EQ(Declaracao.Valor("SELECT Q3L4 FROM COMPROV_PF WHERE NR_PF = '" + BaseAna + "'"), "9.0000");
    // A run without refusals leaves an empty pair, which replaces the report of the earlier run.
    EXPECT_EQ(ErroImp("12345678.dsc"), QByteArray());
    EXPECT_EQ(ErroImp("12345678.txt"), QByteArray());
}

TEST_F(ArqComprovanteTest, ArquivoQueNaoAbreNaoMudaNada) {
    Declaracao.CriaBanco(Beneficiarios());
    // Report of an earlier run. It must survive, which requires the input to be opened before the
    // error files are replaced.
    Pasta.Grava("DADOS/ErroImp/12345678.dsc", "Linha: 1 - anterior\r\n");
    TArqComprovante Arquivo(Declaracao.Velt, Pasta.Arquivo("nao existe.txt"));
    EXPECT_EQ(Importa(Arquivo), 161);
    EXPECT_EQ(Arquivo.ObtemMensagemResultado(161),
              "Não foi possivel abrir arquivo " + QDir::toNativeSeparators(Pasta.Arquivo("nao existe.txt")) +
                  ".");
    EXPECT_EQ(Arquivo.GetQtdeImportados(), 0);
    EXPECT_EQ(Arquivo.GetQtdeRejeitados(), 0);
    EXPECT_EQ(QDir(ObtemPastaErroImp()).entryList(QDir::Files), QStringList({"12345678.dsc"}));
    EXPECT_EQ(ErroImp("12345678.dsc"), "Linha: 1 - anterior\r\n");
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(ArqComprovanteTest, FalhaDoBancoEncerraNaLinhaEGuardaOAnterior) {
    // The trigger refuses any row for Dora. SET TERM makes ^ the terminator for a while, so that
    // the semicolons inside the trigger body do not end the statement.
    Declaracao.CriaBanco(Beneficiarios() +
                         "CREATE EXCEPTION RECUSA 'recusado';\n"
                         "SET TERM ^ ;\n"
                         "CREATE TRIGGER RECUSA_DORA FOR COMPROV_PF BEFORE INSERT OR UPDATE AS BEGIN "
                         "IF (NEW.NR_PF = '" +
                         BaseDora +
                         "') THEN EXCEPTION RECUSA; END^\n"
                         "SET TERM ; ^\n");
    const QString Dora = LinhaComprovante(Cpf(BaseDora), {{2, "000000000000300"}});
    GravaArquivo(ComQuebras({LinhaComprovante(Cpf(BaseAna), {{2, "000000000000100"}}),
                             LinhaComprovante(Cpf(BaseAusente)), Dora,
                             LinhaComprovante(Cpf(BaseBeto), {{2, "000000000000200"}})}));
    TArqComprovante Arquivo(Declaracao.Velt, Caminho());
    EXPECT_EQ(Importa(Arquivo), 182);
    EXPECT_EQ(Arquivo.ObtemMensagemResultado(182),
              "Erro na gravação do arquivo. Verifique o espaço em disco.");
    EXPECT_EQ(Arquivo.GetQtdeImportados(), 1);
    EXPECT_EQ(Arquivo.GetQtdeRejeitados(), 2);
    EXPECT_EQ(Arquivo.GetNumeroLinha(), 3);
    // The collection showed the engine's refusal.
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_TRUE(Mensagens.Ultima().Texto.contains("INCLUI_ATU_COMPROV_PF"));

    // Compared as raw 1252 bytes. A hex escape takes in every hex digit that follows it, so the
    // next letter must not be a to f. The message here lacks the final period that
    // ObtemMensagemResultado() gives.
    EXPECT_EQ(
        Linhas(ErroImp("12345678.dsc")),
        QList<QByteArray>({"Linha: 2 - Benefici\xE1rio n\xE3o consta da Velt.",
                           "Linha: 3 - Erro na grava\xE7\xE3o do arquivo. Verifique o espa\xE7o em disco"}));
    EXPECT_EQ(Linhas(ErroImp("12345678.txt")).last(), ParaCp1252(SemBrancosFinais(Dora)));
    // What came before is committed; the line after the failure was never read.
    EXPECT_EQ(Declaracao.Valor("SELECT Q3L2 FROM COMPROV_PF WHERE NR_PF = '" + BaseAna + "'"), "1.0000");
    EXPECT_EQ(Declaracao.Valor("SELECT COUNT(*) FROM COMPROV_PF"), "1");
    EXPECT_EQ(Declaracao.Velt.GetColecaoComprovantes()->GetColecaoPF().GetControlaDuplicatas(), 0);
}

TEST_F(ArqComprovanteTest, CancelarParaAntesDaLinhaSeguinte) {
    Declaracao.CriaBanco(Beneficiarios());
    GravaArquivo(ComQuebras({LinhaComprovante(Cpf(BaseAna), {{2, "000000000000100"}}),
                             LinhaComprovante(Cpf(BaseAusente)),
                             LinhaComprovante(Cpf(BaseBeto), {{2, "000000000000200"}})}));
    bool Cancelar = false;
    TArqComprovante Arquivo(Declaracao.Velt, Caminho());
    // The gauge is where the wizard's Cancel button is seen: pressed once line 2 is under way.
    TGaugeFuncao Gauge([&](int Posicao, int) {
        if (Posicao == 2)
            Cancelar = true;
    });
    const int Resultado = Arquivo.Importa(&Gauge, &Cancelar);
    EXPECT_EQ(Resultado, 0);
    EXPECT_EQ(Arquivo.GetNumeroLinha(), 2);
    EXPECT_EQ(Arquivo.GetQtdeImportados(), 1);
    EXPECT_EQ(Arquivo.GetQtdeRejeitados(), 1);
    EXPECT_EQ(Linhas(ErroImp("12345678.dsc")),
              QList<QByteArray>({"Linha: 2 - Benefici\xE1rio n\xE3o consta da Velt."}));
    EXPECT_EQ(Declaracao.Valor("SELECT COUNT(*) FROM COMPROV_PF"), "1");
    EXPECT_EQ(Declaracao.Velt.GetColecaoComprovantes()->GetColecaoPF().GetControlaDuplicatas(), 0);
}
TEST_F(ArqComprovanteTest, BytesDeControleNosTextosSaoGuardadosComoVieram) {
    Declaracao.CriaBanco(Beneficiarios());
    // The CPF takes 11 bytes and fields 2 to 10 take 15 each, so field 11 starts at 11 + 9 * 15 =
    // 146. "de" fills 146 and 147, and index 148 comes right after it. Field 13 starts at 221, so
    // "abc" ends at 223 and the four bytes from 224 on follow it.
    QByteArray Controles = ParaCp1252(LinhaComprovante(Cpf(BaseAna), {{11, "de"}, {13, "abc"}}));
    // NUL, codes that 1252 leaves unassigned, and a control character.
    const std::map<int, char> Bytes{
        {148, char(0x8F)}, {224, '\0'}, {225, char(0x81)}, {226, char(0x9D)}, {227, char(0x01)}};
    for (const auto& [Indice, Byte] : Bytes)
        Controles[Indice] = Byte;
    GravaArquivo(Controles + "\r\n" + ParaCp1252(LinhaComprovante(Cpf(BaseBeto))) + "\r\n");
    TArqComprovante Arquivo(Declaracao.Velt, Caminho());
    EXPECT_EQ(Importa(Arquivo), 0);
    EXPECT_EQ(Arquivo.GetQtdeImportados(), 2);
    EXPECT_EQ(Arquivo.GetQtdeRejeitados(), 0);
    const TLido Ana = Le(BaseAna);
    EXPECT_EQ(ParaCp1252(Ana.TextoOutros), QByteArray("de\x8F"));
    // QByteArrayLiteral takes the length from the literal; a QByteArray built from the plain
    // pointer would stop at the NUL.
    EXPECT_EQ(ParaCp1252(Ana.InfoCompl), QByteArrayLiteral("abc\0\x81\x9D\x01"));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(ArqComprovanteTest, SemOndeGravarOsErrosNadaMuda) {
    Declaracao.CriaBanco(Beneficiarios());
    // A file where the folder of the error files should be: neither can be created.
    Pasta.Grava("DADOS/ErroImp", "arquivo");
    GravaArquivo(ComQuebras(
        {LinhaComprovante(Cpf(BaseAna), {{2, "000000000000100"}}), LinhaComprovante(Cpf(BaseAusente))}));
    TArqComprovante Arquivo(Declaracao.Velt, Caminho());
    EXPECT_EQ(Importa(Arquivo), 182);
    // The error files are needed before the first line is read, so even Ana's valid line is not
    // imported.
    EXPECT_EQ(Arquivo.GetNumeroLinha(), 0);
    EXPECT_EQ(Arquivo.GetQtdeImportados(), 0);
    EXPECT_EQ(Declaracao.Valor("SELECT COUNT(*) FROM COMPROV_PF"), "0");
    EXPECT_EQ(Declaracao.Velt.GetColecaoComprovantes()->GetColecaoPF().GetControlaDuplicatas(), 0);
    EXPECT_EQ(Pasta.Le("DADOS/ErroImp"), "arquivo");
}

TEST_F(ArqComprovanteTest, AposentadoriaAcimaDaIsencaoDoAno) {
    Declaracao.CriaBanco(Beneficiarios());
    quint16 Mensagem = 0;
    // Mensagem is passed by reference and gives the number of the refusal text expected below.
    const qint64 Teto = TMonetarioMais65::TetoDoAno(Declaracao.Velt.GetAnoRetencao(), Mensagem);
    // Hundredths to a 15-digit field of whole units: 190000 becomes "000000000001900". The
    // division drops a remainder, so reading back exactly Teto needs a ceiling without cents.
    const auto Campo = [](qint64 Valor) { return QString::number(Valor / 100).rightJustified(15, u'0'); };
    GravaArquivo(ComQuebras({LinhaComprovante(Cpf(BaseAna), {{5, Campo(Teto)}}),
                             LinhaComprovante(Cpf(BaseBeto), {{5, Campo(Teto + 100)}})}));
    // The ceiling itself is accepted; 100 hundredths more, the smallest step the field can
    // express, is refused.
    TArqComprovante Arquivo(Declaracao.Velt, Caminho());
    EXPECT_EQ(Importa(Arquivo), 0);
    EXPECT_EQ(Arquivo.GetQtdeImportados(), 1);
    EXPECT_EQ(Le(BaseAna).Mais65, Teto);
    EXPECT_EQ(Linhas(ErroImp("12345678.dsc")),
              QList<QByteArray>({ParaCp1252("Linha: 2 - Aposentadoria: " + TErro::ObtemMensagem(Mensagem))}));
    EXPECT_EQ(Declaracao.Valor("SELECT COUNT(*) FROM COMPROV_PF"), "1");
}

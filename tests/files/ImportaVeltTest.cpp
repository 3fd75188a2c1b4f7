/*
 * Runs the import of declaration files against a test database and checks its three results: the
 * error pair on disk, the counters and the stored rows. Helpers build records column by column, or
 * the program's own writers produce them; ImportaVeltTest saves the lines, runs
 * TArquivoVelt::Importa and reads the log and the tables back. Single tests cover one rule each,
 * while parameter tables cover damaged files, court records and declarant records. The fixture
 * keeps its parameters, counters and log name between imports, so a test can import twice into one
 * declaration and compare.
 */
#include "ImportaVelt.h"

#include "ArquivoVelt.h"
#include "ColecoesBancoTeste.h"
#include "Cp1252.h"
#include "GaugeTeste.h"
#include "GravacaoTeste.h"
#include "IBColecaoVelt.h"
#include "IBColecaoVeltItem.h"
#include "LinhasDeclaracaoTeste.h"
#include "Naturezas.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "RegistroTipo1.h"
#include "RegistroTipo2.h"
#include "RegistroTipoLinha.h"
#include "TotaisGeracao.h"
#include "VeltItem.h"
#include "veltcmp07.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

const QString NiDeclarante = Cnpj(QStringLiteral("12345678"));
const QString NomeDeclarante = QStringLiteral("EMPRESA DE TESTE LTDA");

// The defaults match the fixture's target, so a test that wants no message calls it bare and one
// that wants a mismatch replaces a single argument.
QString Declarante(const QString& Ni = NiDeclarante, const QString& Nome = NomeDeclarante,
                   const QString& Ano = QStringLiteral("2006")) {
    return LinhaDeclarante(Ni, Nome, Ano);
}

// Cpf here is the full number of 11 digits and hides the helper function of that name; three zeros
// fill it up to the 14 columns. Parte goes to column 688: '0' is the main line and another digit a
// sub-line of the same beneficiary.
QString Beneficiario(int Numero, const QString& Cpf, QChar Parte = u'0') {
    TLinhaRegistro Linha;
    Linha.Numero(1, 8, Numero);
    Linha.Caractere(9, u'2');
    Linha.Texto(10, 14, NiDeclarante);
    Linha.Texto(24, 4, QStringLiteral("0561"));
    Linha.Caractere(28, u'1');
    Linha.Texto(29, 14, QStringLiteral("000") + Cpf);
    Linha.Texto(43, 60, QStringLiteral("JOSE DA SILVA"));
    // 39 amounts of 15 digits fill columns 103 to 687 (103 + 39 x 15 = 688). The last two digits
    // are cents, so the first amount, January's income, is 1000.00.
    for (int k = 0; k < 39; ++k)
        Linha.Texto(103 + k * 15, 15, k == 0 ? QStringLiteral("000000000100000") : QString(15, u'0'));
    Linha.Caractere(688, Parte);
    return Linha.Texto();
}

// Sets nothing but the line number and the type, enough for records that are judged by their type
// alone.
QString Linha(int Numero, QChar Tipo) {
    TLinhaRegistro L;
    L.Numero(1, 8, Numero);
    L.Caractere(9, Tipo);
    return L.Texto();
}

class ImportaVeltTest : public TColecoesBancoTeste {
protected:
    void SetUp() override {
        TColecoesBancoTeste::SetUp();
        Catalogo = std::make_unique<TColecaoVelt>();
        Declaracao.Velt.SetNatDeclarante(0);
    }
    // The declaration releases its collections before the catalog and the base's databases go.
    void TearDown() override {
        Declaracao.Velt.LiberaColecoes();
        Catalogo.reset();
        TColecoesBancoTeste::TearDown();
    }

    // Writes CP1252 with CR LF after every line, the form the reader expects. The QFile closes as
    // the function ends, so the import finds the bytes on disk.
    void Grava(const QString& Caminho, const QStringList& Linhas) {
        QByteArray Bytes;
        for (const QString& L : Linhas)
            Bytes += ParaCp1252(L) + "\r\n";
        QDir().mkpath(QFileInfo(Caminho).path());
        QFile Arquivo(Caminho);
        ASSERT_TRUE(Arquivo.open(QIODevice::WriteOnly));
        Arquivo.write(Bytes);
    }
    QString ArquivoEscolhido() const { return Pasta.Arquivo(QStringLiteral("escolhido.txt")); }

    // Writes the lines to the chosen file and hands over to the overload below. A test that
    // prepares the file itself sets Parametros.Arquivo and calls that overload directly.
    int Importa(const QStringList& Linhas, bool Cancelar = false) {
        Grava(ArquivoEscolhido(), Linhas);
        Parametros.Arquivo = ArquivoEscolhido();
        return Importa(Cancelar);
    }
    int Importa(bool Cancelar) {
        // Points at this call's own parameter, so the pointer holds during this import and is set
        // again by the next. A test that must change the flag while the import runs calls
        // TArquivoVelt itself.
        Parametros.Cancelar = &Cancelar;
        Parametros.Alvo = &Declaracao.Velt;
        Parametros.Catalogo = Catalogo.get();
        TArquivoVelt Arquivo;
        const int Resultado = Arquivo.Importa(Parametros, Contadores, NomeLog);
        // No dialog comes up unless a test expects one.
        if (!DialogosEsperados)
            for (const auto& m : Mensagens.Mensagens())
                ADD_FAILURE() << m.Texto.toStdString();
        return Resultado;
    }
    // Opening the file is part of the check: comparing with an empty list demands that the log
    // exists and holds no message. Empty pieces, such as the one after the last CR LF, are
    // dropped.
    QStringList Erros(const QString& Nome) const {
        QFile Arquivo(LocalizaArquivo(ObtemPastaErroImp(), Nome + QStringLiteral(".dsc")));
        EXPECT_TRUE(Arquivo.open(QIODevice::ReadOnly)) << Nome.toStdString();
        QStringList Lista = DeCp1252(Arquivo.readAll()).split(QStringLiteral("\r\n"));
        Lista.removeAll(QString());
        return Lista;
    }
    // The input lines of the pair, in step with the messages.
    QStringList LinhasDoPar(const QString& Nome) const {
        QFile Arquivo(LocalizaArquivo(ObtemPastaErroImp(), Nome + QStringLiteral(".txt")));
        EXPECT_TRUE(Arquivo.open(QIODevice::ReadOnly)) << Nome.toStdString();
        QStringList Lista = DeCp1252(Arquivo.readAll()).split(QStringLiteral("\r\n"));
        Lista.removeAll(QString());
        return Lista;
    }
    // From now on the declaration's database refuses to store an item of that beneficiary.
    void RecusaItensDe222333444() {
        // The stored number has no check digits, hence nine digits for a CPF. SET TERM lets the
        // trigger's body contain semicolons. The database must already exist, so callers import
        // once and release the collections before this.
        BancosTeste::Executa(Declaracao.Arquivo(),
                             "CREATE EXCEPTION RECUSA 'recusado';\n"
                             "SET TERM ^ ;\n"
                             "CREATE TRIGGER RECUSA_ITEM FOR VELT_ITENS BEFORE INSERT AS BEGIN "
                             "IF (NEW.E_NR_PF_PJ = '222333444') THEN EXCEPTION RECUSA; END^\n"
                             "SET TERM ; ^\n");
    }
    // Releases the declaration's collections, then asks the database file through a path of its
    // own, so the answer is what was stored and not what the objects hold. It returns a single
    // value; queries over several rows fold them with LIST.
    QString NaDeclaracao(const QString& Sql) {
        Declaracao.Velt.LiberaColecoes();
        return BancosTeste::Valor(Declaracao.Arquivo(), Sql);
    }

    // Without a year the target is of 2006, as the year warning expected further down shows.
    TDeclaracaoCatalogo Declaracao{NiDeclarante, NomeDeclarante};
    std::unique_ptr<TColecaoVelt> Catalogo;
    // Kept from one import to the next: a field that a test sets, such as ArquivoEntrega or
    // Decide, still holds in its second call.
    TParametrosImportacao Parametros;
    // Each import counts from zero: tests that import twice compare with the second run alone.
    TContadoresImportacao Contadores;
    QString NomeLog;
    // While false, a message box during Importa fails the test with the box's text.
    bool DialogosEsperados = false;
};

// Takes the expected text from the program's own message table, so the tests fix which message
// comes and with what parameter, not its wording.
QString M(int Codigo, const QString& Parametro = {}) {
    return TErro::MontaMensagem(Codigo, Parametro);
}

} // namespace

// A new declaration is created by its declarant record and filled; totals lines are passed over with a
// warning, unknown record types refused, blank lines ignored.
TEST_F(ImportaVeltTest, CriaDeclaracaoNova) {
    const QString Desconhecido = Linha(5, u'X');
    EXPECT_EQ(Importa({Declarante(), Beneficiario(2, Cpf("111444777")), Beneficiario(3, Cpf("529982247")),
                       Linha(4, u'3'), Desconhecido, QString(), QStringLiteral("   ")}),
              0);
    EXPECT_EQ(NomeLog, "12345678");
    // The two forms of a message: a refusal follows "Linha: n - " directly, a warning has a second
    // blank and "AVISO: " in between.
    EXPECT_EQ(Erros(NomeLog), (QStringList{"Linha: 4 -  AVISO: " + M(26), "Linha: 5 - " + M(27)}));
    EXPECT_EQ(Contadores.DeclaracoesImportadas, 1);
    EXPECT_EQ(Contadores.BeneficiariosIncluidos, 2);
    EXPECT_EQ(Contadores.Avisos, 1);
    EXPECT_EQ(Contadores.LinhasRejeitadas, 1);
    EXPECT_FALSE(Declaracao.Velt.GetVeltDK().isEmpty());
    EXPECT_EQ(NaDeclaracao("SELECT COUNT(*) FROM VELT_ITENS"), "2");
    // IMPITENS holds rows while an import works; nothing may be left in it afterwards.
    EXPECT_EQ(NaDeclaracao("SELECT COUNT(*) FROM IMPITENS"), "0");
    // The work pair took the log's name.
    EXPECT_TRUE(LocalizaArquivo(ObtemPastaErroImp(), QStringLiteral("Erros.txt")).isEmpty());
}

// Into an existing declaration, a beneficiary and code that came earlier in the same file are refused
// as a duplicate.
TEST_F(ImportaVeltTest, RepeticaoNoArquivo) {
    // This first import creates the declaration, so the next one meets an existing declaration
    // with one item.
    ASSERT_EQ(Importa({Declarante(), Beneficiario(2, Cpf("111444777"))}), 0);
    Declaracao.Velt.LiberaColecoes();
    EXPECT_EQ(Importa({Declarante(), Beneficiario(2, Cpf("529982247")), Beneficiario(3, Cpf("987654321")),
                       Beneficiario(4, Cpf("529982247"))}),
              0);
    EXPECT_EQ(Erros(NomeLog), QStringList{"Linha: 4 - " + M(49)});
    EXPECT_EQ(Contadores.BeneficiariosIncluidos, 2);
    EXPECT_EQ(Contadores.RegistrosDescartados, 1);
    EXPECT_EQ(Contadores.LinhasRejeitadas, 1);
    EXPECT_EQ(NaDeclaracao("SELECT COUNT(*) FROM VELT_ITENS"), "3");
}

TEST_F(ImportaVeltTest, OutroDeclarante) {
    EXPECT_EQ(Importa({Declarante(Cnpj("99888777")), Beneficiario(2, Cpf("111444777"))}), 0);
    const QStringList Lidas = Erros(NomeLog);
    ASSERT_FALSE(Lidas.isEmpty());
    EXPECT_EQ(Lidas.front(), "Linha: 1 - " + M(17));
    EXPECT_EQ(Contadores.DeclaracoesImportadas, 1); // set up by the beneficiary record instead
}

TEST_F(ImportaVeltTest, ArquivoAusente) {
    // The failure must come before anything is made: neither a declaration nor the work file of
    // errors may exist.
    Parametros.Arquivo = Pasta.Arquivo(QStringLiteral("nao-existe.txt"));
    EXPECT_EQ(Importa(false), ErroAberturaArquivo);
    EXPECT_TRUE(Declaracao.Velt.GetVeltDK().isEmpty());
    EXPECT_TRUE(LocalizaArquivo(ObtemPastaErroImp(), QStringLiteral("Erros.txt")).isEmpty());
}

// 7280 bytes are estimated at 10 lines, which need 3400 bytes.
TEST_F(ImportaVeltTest, EspacoInsuficiente) {
    // 7278 blanks and the CR LF make the 7280 bytes.
    Grava(ArquivoEscolhido(), {QString(7278, u' ')});
    Parametros.Arquivo = ArquivoEscolhido();
    Parametros.EspacoLivre = [] { return qint64(3399); };
    EXPECT_EQ(Importa(false), ErroEspacoDisco);
    Parametros.EspacoLivre = [] { return qint64(3400); };
    // The one line is blank and is ignored, so 0 here says that the space check let the import
    // through. One byte less was refused above.
    EXPECT_EQ(Importa(false), 0);
}

TEST_F(ImportaVeltTest, CancelaAntesDaPrimeiraLinha) {
    // No declarant record was read, so there is no number to name the log after and it gets the
    // fixed name.
    EXPECT_EQ(Importa({Declarante(), Beneficiario(2, Cpf("111444777"))}, true), 0);
    EXPECT_EQ(NomeLog, "ErroNoNi");
    EXPECT_EQ(Contadores.DeclaracoesImportadas, 0);
    EXPECT_TRUE(Declaracao.Velt.GetVeltDK().isEmpty());
}

// A line longer than any record is refused, and the lines after it are still read.
TEST_F(ImportaVeltTest, LinhaEnorme) {
    EXPECT_EQ(Importa({Declarante(), QString(70000, u'7'), Beneficiario(3, Cpf("111444777"))}), 0);
    EXPECT_EQ(Erros(NomeLog), QStringList{"Linha: 2 - " + M(226)});
    EXPECT_EQ(Contadores.BeneficiariosIncluidos, 1);
}

// The text unpacked into the data folder is deleted at the end; a file the user chose stays.
TEST_F(ImportaVeltTest, ApagaSoODeclarDesempacotado) {
    const QStringList Linhas{Declarante(), Beneficiario(2, Cpf("111444777"))};
    const QString Desempacotado = JuntaCaminho(ObtemPastaDados(), NomeArquivoDeclaracao.toString());
    Grava(Desempacotado, Linhas);
    // Stays true for the second import below, since Importa does not reset it. The chosen file
    // therefore survives because of where it lies, even with the flag on.
    Parametros.ArquivoEntrega = true;
    Parametros.Arquivo = Desempacotado;
    EXPECT_EQ(Importa(false), 0);
    EXPECT_FALSE(QFileInfo::exists(Desempacotado));
    Declaracao.Velt.LiberaColecoes();

    EXPECT_EQ(Importa(Linhas), 0);
    EXPECT_TRUE(QFileInfo::exists(ArquivoEscolhido()));
}

namespace {

// Every row of an item, month by month, with its code and beneficiary.
// The name is the one the file holds.
std::string Resumo(TVeltItem& Item, bool Escrito) {
    // The writer may change a name to fit the file. The written side is therefore compared by the
    // name NomeArquivo gives, and the side read back by the name it now holds.
    const QString Nome = Escrito ? NomeArquivo(Item.Beneficiario) : Item.Beneficiario.Nome.GetTexto();
    std::string Texto =
        (Item.CodigoRetencao.COD_RETENCAO + u' ' + Item.Beneficiario.GetNi() + u' ' + Nome).toStdString();
    // Rows keep a fixed order and each starts with " |", so two texts are equal just when every
    // month of every row agrees, zeros included. The sign is part of the value.
    for (const TValoresMensais* Linha :
         {&Item.Tributaveis.Rendimento, &Item.Tributaveis.Deducao, &Item.Tributaveis.Imposto,
          &Item.Compensacao.AnosAnteriores, &Item.Compensacao.AnoCalendario, &Item.SubJudice.Rendimento,
          &Item.SubJudice.Deducao, &Item.SubJudice.Imposto, &Item.SubJudice.Deposito}) {
        Texto += " |";
        for (const TMonetario& Valor : *Linha)
            Texto += ' ' + std::to_string(Valor.GetValorComSinal());
    }
    return Texto;
}

} // namespace

// What the writer writes, the reader reads back: the items with all their parts.
TEST_F(ImportaVeltTest, IdaEVoltaComOGravador) {
    constexpr qint64 Real = TMonetario::Escala;
    TErros ErrosFonte;
    TVelt Fonte;
    Fonte.SetErros(&ErrosFonte);
    Fonte.GetDeclarante()->SetNi(NiDeclarante);
    Fonte.GetDeclarante()->Nome.SetTexto(NomeDeclarante);
    Fonte.SetAnoRetencao(QStringLiteral("2006"));
    Fonte.SetNatDeclarante(0);
    Fonte.GetRespCnpj()->SetNi(Cpf("222333444"));

    // Held by pointer so that the references Ana, Beto and Loja stay valid while the vector grows.
    // The items are added by code and then by beneficiary, the order in which they are written and
    // later compared.
    std::vector<std::unique_ptr<TVeltItem>> Itens;
    const auto Novo = [&](const char* Codigo, const QString& Ni, const char* Nome) -> TVeltItem& {
        auto& i = Itens.emplace_back(std::make_unique<TVeltItem>(&Fonte, &Fonte));
        i->CodigoRetencao.COD_RETENCAO = QString::fromLatin1(Codigo);
        i->CodigoRetencao.ANO = QStringLiteral("2006");
        i->Beneficiario.SetNi(Ni);
        i->Beneficiario.Nome.SetTexto(QString::fromUtf8(Nome));
        return *i;
    };
    TVeltItem& Ana = Novo("0561", Cpf("111444777"), "ANA DA CONCEIÇÃO");
    // Each month differs and has cents, as in 3000.12 for March, so neither a shifted month nor
    // lost cents can pass unseen.
    for (int Mes = 1; Mes <= 13; ++Mes)
        Ana.Tributaveis.GetRendimento(Mes)->SetValor(Mes * 1000 * Real + 12 * (Real / 100));
    Ana.Tributaveis.GetImposto(3)->SetValor(75 * Real);
    Ana.Compensacao.GetAnosAnteriores(2)->SetValor(7 * Real);
    Ana.Compensacao.GetAnoCalendario(4)->SetValor(3 * Real);
    Ana.SubJudice.GetRendimento(5)->SetValor(500 * Real);
    Ana.SubJudice.GetImposto(5)->SetValor(20 * Real);
    Ana.SubJudice.GetDeposito(6)->SetValor(99 * Real);
    TVeltItem& Beto = Novo("0561", Cpf("529982247"), "BETO");
    // One cent in the twelfth month, the smallest amount of the file, with every other value zero.
    Beto.Tributaveis.GetRendimento(12)->SetValor(1 * (Real / 100));
    TVeltItem& Loja = Novo("1708", Cnpj("55666777"), "FORNECEDOR LTDA");
    Loja.Tributaveis.GetRendimento(1)->SetValor(900 * Real);
    Loja.Tributaveis.GetImposto(1)->SetValor(13 * Real + 50 * (Real / 100));

    // Saida carries the CRC and the line counter from record to record, while the key and the sums
    // go from item to item. The writers must therefore be called in file order on the same
    // objects.
    TSaidaTeste Saida;
    TRegistroTipo1 Tipo1;
    ASSERT_EQ(Tipo1.Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, Fonte, {}, nullptr), 0);
    QByteArray Chave = ChaveInicial();
    TTotaisGeracao Totais;
    TSomasGrupo Somas;
    for (auto& Item : Itens) {
        TRegistroTipo2 Tipo2;
        ASSERT_EQ(Tipo2.Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, *Item, Chave, Totais, Somas), 0);
    }
    Pasta.Grava(QStringLiteral("escolhido.txt"), Saida.Bytes());
    Parametros.Arquivo = ArquivoEscolhido();
    ASSERT_EQ(Importa(false), 0);
    EXPECT_EQ(Erros(NomeLog), QStringList());
    EXPECT_EQ(Contadores.BeneficiariosIncluidos, 3);
    EXPECT_EQ(Contadores.LinhasRejeitadas, 0);

    // The import's own collections are released before a second collection is opened on the same
    // declaration.
    Declaracao.Velt.LiberaColecoes();
    TColecaoVeltItem Colecao(Declaracao.Velt, Declaracao.Velt);
    // Reading by code gives the items in the order they were created above; with another order the
    // two lists would differ without any value being wrong.
    Colecao.DefineOrdem(TColecaoVeltItem::OrdemCodigo);
    Colecao.DefineModoSequencial(1);
    TVeltItem Lido(&Declaracao.Velt, &Declaracao.Velt);
    std::vector<std::string> Lidos;
    // Lido is reused for every item, so its text is taken before the next load overwrites it.
    for (Colecao.CarregaPrimeiro(Lido); !Colecao.NoFim(); Colecao.CarregaProximo(Lido))
        Lidos.push_back(Resumo(Lido, false));
    std::vector<std::string> Escritos;
    for (auto& Item : Itens)
        Escritos.push_back(Resumo(*Item, true));
    EXPECT_EQ(Lidos, Escritos);
}

namespace {

// 17 digits, the full width of the process field at columns 10 to 26 of the 2006 layout.
const QString ProcessoTeste = QStringLiteral("20060000000012345");
const QString NiFundoTeste = Cnpj(QStringLiteral("55666777"));
const QString Escritorio = Cnpj(QStringLiteral("77888999"));

// A court record: of the 2006 layout its process and lawyer, before it the annex's CNPJ.
QString Judicial(int Numero, bool Leiaute2006, const QString& Dono, QChar TipoAdvogado = u'1',
                 const QString& Advogado = QStringLiteral("000") + Cpf(QStringLiteral("987654321"))) {
    // The 2006 layout has the process at 10, the lawyer's type at 65, the number at 66 and the
    // name at 80. The older one has a CNPJ at 10 and the office's name at 43. The defaults make a
    // record that is accepted, so a case spoils one argument at a time.
    TLinhaRegistro L;
    L.Numero(1, 8, Numero);
    L.Caractere(9, u'7');
    if (Leiaute2006) {
        L.Texto(10, 17, Dono);
        L.Caractere(65, TipoAdvogado);
        L.Texto(66, 14, Advogado);
        L.Texto(80, 60, QStringLiteral("DOUTOR ADVOGADO"));
    } else {
        L.Texto(10, 14, Dono);
        L.Caractere(34, u'2');
        L.Texto(43, 60, QStringLiteral("ESCRITORIO DE ADVOCACIA"));
    }
    return L.Texto();
}

// A beneficiary of a court annex with 100.00 in January; before 2006 with its court in column 689.
QString BeneficiarioJudicial(int Numero, bool Leiaute2006, const QString& Dono, const QString& Cpf9,
                             const QString& Codigo = QStringLiteral("5928"), QChar Tribunal = u'1') {
    // The 17-digit process is three columns wider than the 14-digit CNPJ, so all that follows
    // moves by 3: the code goes from 24 to 27 and the part from 688 to 691.
    const int D = Leiaute2006 ? 3 : 0;
    TLinhaRegistro L;
    L.Numero(1, 8, Numero);
    L.Caractere(9, u'8');
    L.Texto(10, Leiaute2006 ? 17 : 14, Dono);
    L.Texto(24 + D, 4, Codigo);
    L.Caractere(28 + D, u'1');
    L.Texto(29 + D, 14, QStringLiteral("000") + Cpf(Cpf9));
    L.Texto(43 + D, 60, QStringLiteral("CAIO"));
    // The same 39 amounts as in a common beneficiary; only the first is not zero, and its last two
    // digits are cents.
    for (int k = 0; k < 39; ++k)
        L.Texto(103 + D + k * 15, 15, k == 0 ? QStringLiteral("000000000010000") : QString(15, u'0'));
    L.Caractere(688 + D, u'0');
    if (!Leiaute2006)
        L.Caractere(689, Tribunal);
    return L.Texto();
}

// A valid file and ways to damage it, each seeded so that a failure repeats.
QString RegistroFundo(int Numero) {
    // The fund record that opens a group; the BeneficiarioFundo lines after it carry the same CNPJ
    // and belong to it.
    TLinhaRegistro Linha;
    Linha.Numero(1, 8, Numero);
    Linha.Caractere(9, u'4');
    Linha.Texto(10, 14, NiFundoTeste);
    Linha.Texto(43, 60, u"FUNDO DE TESTE");
    return Linha.Texto();
}

QString BeneficiarioFundo(int Numero, const QString& Cpf9) {
    TLinhaRegistro Linha;
    // Starts from a whole common beneficiary and overwrites type, owner and code, so the name, the
    // part and the 1000.00 of January are the same as in Beneficiario.
    Linha.Texto(1, TamanhoRegistro, Beneficiario(Numero, Cpf(Cpf9)));
    Linha.Caractere(9, u'5');
    Linha.Texto(10, 14, NiFundoTeste);
    Linha.Texto(24, 4, u"6800");
    return Linha.Texto();
}

// Every kind of record: the declarant's beneficiaries with sub-lines, a fund and a court annex with
// theirs.
QList<QByteArray> ArquivoValido() {
    // Gives 17 lines: index 0 is the declarant, 1 to 10 five beneficiaries with a sub-line each,
    // 11 the fund, 12 and 13 its beneficiaries, 14 the court record, 15 and 16 its own. The damage
    // cases rely on these positions.
    QList<QByteArray> Linhas{ParaCp1252(Declarante())};
    const char* const Bases[] = {"111444777", "123456789", "222333444", "529982247", "987654321"};
    int Numero = 2;
    for (const char* Base : Bases) {
        Linhas << ParaCp1252(Beneficiario(Numero++, Cpf(Base)));
        Linhas << ParaCp1252(Beneficiario(Numero++, Cpf(Base), u'2'));
    }
    Linhas << ParaCp1252(RegistroFundo(Numero++));
    for (const char* Base : {"111444777", "529982247"})
        Linhas << ParaCp1252(BeneficiarioFundo(Numero++, QString::fromLatin1(Base)));
    Linhas << ParaCp1252(Judicial(Numero++, true, ProcessoTeste));
    for (const char* Base : {"123456789", "987654321"})
        Linhas << ParaCp1252(BeneficiarioJudicial(Numero++, true, ProcessoTeste, QString::fromLatin1(Base)));
    return Linhas;
}

struct TCasoDano {
    const char* Nome;
    // Works on the lines without their CR LF. Removing a line shifts those after it: removeAt(1)
    // and then removeAt(4) take the lines at 1 and 5 of the intact file, which leaves two
    // sub-lines without their main line.
    std::function<void(QList<QByteArray>&, std::mt19937&)> Danifica;
};

void PrintTo(const TCasoDano& Caso, std::ostream* Saida) {
    *Saida << Caso.Nome;
}

// Takes the remainder directly, since the C++ standard fixes the numbers of mt19937 but not those
// of its distributions: one seed gives the same damage with any library. Ate must be above zero.
int Sorteia(std::mt19937& Gerador, int Ate) {
    return int(Gerador() % unsigned(Ate));
}

// clang-format off
const TCasoDano CasosDano[] = {
    {"Intacto", [](QList<QByteArray>&, std::mt19937&) {}},
    {"LinhasCortadas", [](QList<QByteArray>& L, std::mt19937& G) {
        // Index 0 is spared, so the declarant stays whole. The new length is below the old one,
        // and the same line may be drawn more than once.
        for (int i = 0; i < 4; ++i) { QByteArray& x = L[1 + Sorteia(G, L.size() - 1)]; x.truncate(Sorteia(G, x.size())); } }},
    {"LinhasMaisLongas", [](QList<QByteArray>& L, std::mt19937& G) {
        // Adds 1 to 50 digits beyond the record's end, again sparing the declarant.
        for (int i = 0; i < 3; ++i) L[1 + Sorteia(G, L.size() - 1)].append(QByteArray(1 + Sorteia(G, 50), '9')); }},
    {"LetrasNosValores", [](QList<QByteArray>& L, std::mt19937& G) {
        // Bytes 102 to 686 are columns 103 to 687, the amounts: 39 x 15 = 585 places.
        for (int i = 0; i < 6; ++i) L[1 + Sorteia(G, L.size() - 1)][102 + Sorteia(G, 585)] = char('A' + Sorteia(G, 26)); }},
    {"TiposDesconhecidos", [](QList<QByteArray>& L, std::mt19937& G) {
        // Byte 8 is column 9, the type. The declarant may be hit too, and '7' is a real type, so a
        // line can also turn into a court record with the wrong contents.
        for (int i = 0; i < 3; ++i) L[Sorteia(G, L.size())][8] = "0ZX7*"[Sorteia(G, 5)]; }},
    {"PartesRepetidas", [](QList<QByteArray>& L, std::mt19937& G) {
        // The copy lands right beside its original, so the same part of the same beneficiary comes
        // twice in a row.
        for (int i = 0; i < 3; ++i) { const int k = 1 + Sorteia(G, L.size() - 1); L.insert(k, L[k]); } }},
    {"SubLinhasSemPrincipal", [](QList<QByteArray>& L, std::mt19937&) { L.removeAt(1); L.removeAt(4); }},
    {"BytesDeControle", [](QList<QByteArray>& L, std::mt19937& G) {
        // Odd turns write a zero byte and even ones a byte from 0x80 to 0x9F. Any line and any
        // column may be hit, the declarant's included.
        for (int i = 0; i < 8; ++i) { QByteArray& x = L[Sorteia(G, L.size())]; x[Sorteia(G, x.size())] = i % 2 ? '\0' : char(0x80 + Sorteia(G, 32)); } }},
    {"LinhaEnorme", [](QList<QByteArray>& L, std::mt19937& G) { L.insert(1 + Sorteia(G, L.size() - 1), QByteArray(200000, '2')); }},
    {"CortadoNoMeioDeUmRegistro", [](QList<QByteArray>& L, std::mt19937&) { L = L.mid(0, 4); L.last().truncate(300); }},
    {"Vazio", [](QList<QByteArray>& L, std::mt19937&) { L.clear(); }},
};
// clang-format on

class ArquivoDanificado : public ImportaVeltTest, public ::testing::WithParamInterface<TCasoDano> {
protected:
    void SetUp() override {
        ImportaVeltTest::SetUp();
        // The file needs both kinds of annex to be accepted, which the base's nature 0 would not
        // allow for the fund.
        Declaracao.Velt.SetNatDeclarante(3); // an administrator of funds and depositary of court deposits
    }
};

} // namespace

// Whatever the damage: every refused line has its message, the counters agree with the error pair
// and what is stored is exactly what was accepted.
TEST_P(ArquivoDanificado, NadaSePerdeNemSeInventa) {
    // Every case starts the generator again from the same seed, so its damage does not depend on
    // which other cases ran before it.
    std::mt19937 Gerador(20071);
    QList<QByteArray> Linhas = ArquivoValido();
    GetParam().Danifica(Linhas, Gerador);
    QByteArray Bytes = Linhas.join("\r\n");
    // The cut case must end in the middle of a record, without CR LF, and an empty list must give
    // a file of zero bytes; the other cases end their last line normally.
    if (!Linhas.isEmpty() && GetParam().Nome != std::string("CortadoNoMeioDeUmRegistro"))
        Bytes += "\r\n";
    Pasta.Grava(QStringLiteral("escolhido.txt"), Bytes);
    Parametros.Arquivo = ArquivoEscolhido();
    ASSERT_EQ(Importa(false), 0);

    const QStringList Lidas = Erros(NomeLog);
    // Each refusal and each warning adds one message and one count, so the log's length must equal
    // their sum however the lines are damaged.
    EXPECT_EQ(Lidas.size(), Contadores.LinhasRejeitadas + Contadores.Avisos);
    for (const QString& Mensagem : Lidas) {
        // Only the warning of the fund group missing from the whole file has no line number.
        EXPECT_TRUE(Mensagem.startsWith(u"Linha: ") || Mensagem == "AVISO: " + ComPonto(M(66)))
            << Mensagem.toStdString();
        // One full stop at the end, neither absent nor doubled, whether the text came from the
        // table with its stop or had it added.
        EXPECT_TRUE(Mensagem.endsWith(u'.') && !Mensagem.endsWith(u"..")) << Mensagem.toStdString();
    }
    QFile Pares(LocalizaArquivo(ObtemPastaErroImp(), NomeLog + QStringLiteral(".txt")));
    ASSERT_TRUE(Pares.open(QIODevice::ReadOnly));
    // Counted in the raw bytes, because LinhasDoPar drops empty lines and a damaged line may be
    // empty. One line ending per message keeps the two files of the pair in step.
    EXPECT_EQ(Pares.readAll().count("\r\n"), Lidas.size());
    if (GetParam().Nome == std::string("Intacto")) {
        EXPECT_EQ(Contadores.LinhasRejeitadas, 0);
        EXPECT_EQ(Contadores.AnexosFundoIncluidos, 1);
        EXPECT_EQ(Contadores.AnexosJudiciaisIncluidos, 1);
        // Five of the declarant, two of the fund and two of the court annex; sub-lines do not
        // count as beneficiaries.
        EXPECT_EQ(Contadores.BeneficiariosIncluidos, 9);
    }
    // When no record could set the declaration up, there are no stored rows to compare.
    if (Contadores.DeclaracoesImportadas == 0)
        return;
    // Equality works both ways: an accepted item that was not stored and a stored item that was
    // not counted both fail.
    EXPECT_EQ(NaDeclaracao("SELECT COUNT(*) FROM VELT_ITENS"),
              QString::number(Contadores.BeneficiariosIncluidos));
    EXPECT_EQ(NaDeclaracao("SELECT COUNT(*) FROM IMPITENS"), "0");
}

INSTANTIATE_TEST_SUITE_P(Leitura, ArquivoDanificado, ::testing::ValuesIn(CasosDano),
                         [](const auto& Info) { return std::string(Info.param.Nome); });

// The database refuses a save in the middle: the import ends at that line. The batch's first failure
// rolls back what it had not committed, so what stays is what earlier runs stored.
TEST_F(ImportaVeltTest, FalhaDoBancoNoMeio) {
    // Stores one item in a finished run, the one that must outlive the rollback, and creates the
    // database in which the trigger goes.
    ASSERT_EQ(Importa({Declarante(), Beneficiario(2, Cpf("111444777"))}), 0);
    Declaracao.Velt.LiberaColecoes();
    RecusaItensDe222333444();
    DialogosEsperados = true;
    EXPECT_EQ(Importa({Declarante(), Beneficiario(2, Cpf("123456789")), Beneficiario(3, Cpf("222333444")),
                       Beneficiario(4, Cpf("529982247"))}),
              ErroGravacaoArquivo);
    EXPECT_EQ(Mensagens.Quantidade(), 1u);
    // The record of line 2 went with the rollback: it counts as refused, not as added.
    EXPECT_EQ(Erros(NomeLog), (QStringList{"Linha: 2 - " + M(182), "Linha: 3 - " + M(182)}));
    EXPECT_EQ(Contadores.BeneficiariosIncluidos, 0);
    EXPECT_EQ(Contadores.RegistrosDescartados, 2);
    EXPECT_EQ(Contadores.LinhasRejeitadas, 2);
    // The inner query sorts the numbers before LIST joins them. A single number shows that
    // 123456789 was undone and 529982247 never came.
    EXPECT_EQ(NaDeclaracao(
                  "SELECT LIST(TRIM(E_NR_PF_PJ), ' ') FROM (SELECT E_NR_PF_PJ FROM VELT_ITENS ORDER BY 1)"),
              "111444777");
    EXPECT_EQ(NaDeclaracao("SELECT COUNT(*) FROM IMPITENS"), "0");
}

namespace {

// A declaration with an item of its own, a fund with an item and a court annex with an item, written
// by the record writers in the layout of its year.
struct TDeclaracaoComAnexos {
    // Builds the objects in memory without a catalog; Escreve then gives them directly to the
    // record writers.
    explicit TDeclaracaoComAnexos(const QString& Ano) {
        Fonte.SetErros(&ErrosFonte);
        Fonte.GetDeclarante()->SetNi(NiDeclarante);
        Fonte.GetDeclarante()->Nome.SetTexto(NomeDeclarante);
        Fonte.SetAnoRetencao(Ano);
        Fonte.SetInAdmFC(1);
        Fonte.SetInAdvogado(1);
        Fonte.SetNatDeclarante(3);
        Fundo.GetDeclarante()->SetNi(Cnpj("55666777"));
        Fundo.GetDeclarante()->Nome.SetTexto(QStringLiteral("FUNDO DE TESTE"));
        TDeclaranteAnexo& Processo = *Judicial.GetDeclaranteAnexo();
        // In the 2006 layout the annex is a process, so its kind of number is set before the
        // number itself, and the lawyer is a person apart. In the older layout the annex is the
        // lawyer's office, with CNPJ and name.
        if (Fonte.GetLeiaute2006()) {
            Processo.SetTipoNi(NiProcesso);
            Processo.SetNi(QStringLiteral("20060000000012345"));
            Judicial.Advogado.SetTipoNi(NiCpf);
            Judicial.Advogado.SetNi(Cpf("987654321"));
            Judicial.Advogado.Nome.SetTexto(QStringLiteral("DOUTOR ADVOGADO"));
        } else {
            Processo.SetNi(Cnpj("77888999"));
            Processo.Nome.SetTexto(QStringLiteral("ESCRITORIO DE ADVOCACIA"));
        }
        // Escreve takes the items by position: 0 belongs to the declaration, 1 to the fund and 2
        // to the court annex. Keep this order when adding one.
        Item(Fonte, "0561", Cpf("111444777"), "ANA", 1500);
        Item(Fundo, "6800", Cpf("529982247"), "BETO", 700);
        TVeltItem& Causa = Item(Judicial, "5928", Cpf("123456789"), "CAIO", 300);
        if (!Fonte.GetLeiaute2006()) {
            Causa.Processo.SetTexto(QStringLiteral("PROC-2005-1"));
            Causa.Vara.SetTexto(QStringLiteral("12A"));
            Causa.Municipio.SetTexto(QStringLiteral("BRASILIA"));
        }
    }

    // The year is given to the code before DefineTipoJustica is called on it. The reference
    // returned stays valid when later items are added, since the vector holds pointers.
    TVeltItem& Item(TVeltAnexo& Dono, const char* Codigo, const QString& Ni, const char* Nome, int Janeiro) {
        auto& i = Itens.emplace_back(std::make_unique<TVeltItem>(&Fonte, &Dono));
        i->CodigoRetencao.COD_RETENCAO = QString::fromLatin1(Codigo);
        i->CodigoRetencao.ANO = Fonte.GetAnoRetencao();
        i->CodigoRetencao.DefineTipoJustica();
        i->Beneficiario.SetNi(Ni);
        i->Beneficiario.Nome.SetTexto(QString::fromLatin1(Nome));
        i->Tributaveis.GetRendimento(1)->SetValor(Janeiro * TMonetario::Escala);
        return *i;
    }

    // Writes each owner's record right before its item, the grouping the reader depends on to know
    // whose a beneficiary is. The checks are soft because ASSERT needs a function that returns
    // nothing.
    QByteArray Escreve() {
        TSaidaTeste Saida;
        TRegistroTipo1 Tipo1;
        EXPECT_EQ(Tipo1.Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, Fonte, {}, nullptr), 0);
        TTotaisGeracao Totais;
        TSomasGrupo Somas;
        QByteArray Chave = ChaveInicial();
        EXPECT_EQ(
            TRegistroTipo2().Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, *Itens[0], Chave, Totais, Somas),
            0);
        TRegistroTipo4 Tipo4;
        EXPECT_EQ(Tipo4.Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, Fundo, nullptr), 0);
        Chave = ChaveInicial();
        EXPECT_EQ(
            TRegistroTipo5().Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, *Itens[1], Chave, Totais, Somas),
            0);
        TRegistroTipo7 Tipo7;
        EXPECT_EQ(Tipo7.Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, Judicial), 0);
        EXPECT_EQ(
            TRegistroTipo8().Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, *Itens[2], Chave, Totais, Somas),
            0);
        return Saida.Bytes();
    }

    TErros ErrosFonte;
    // Members are built in this order and destroyed in the reverse one: Fonte exists before the
    // annexes that point to it, and the items go before the objects they refer to.
    TVelt Fonte;
    TAnexoFC Fundo{&Fonte, AnexoFundo};
    TAnexoFC Judicial{&Fonte, AnexoJudicial};
    std::vector<std::unique_ptr<TVeltItem>> Itens;
};

// The parameter is the declaration's year, which alone selects the court layout.
class IdaEVoltaComAnexos : public ImportaVeltTest, public ::testing::WithParamInterface<const char*> {};

} // namespace

// Funds and court annexes, in the court layout of each year, come back as they were written: the
// annexes, the items of every source and the summaries that add them.
TEST_P(IdaEVoltaComAnexos, MesmosItensAnexosEResumos) {
    const QString Ano = QString::fromLatin1(GetParam());
    TDeclaracaoComAnexos Escrita(Ano);
    Pasta.Grava(QStringLiteral("escolhido.txt"), Escrita.Escreve());
    // The fixture's target is of 2006 by default; it is redefined here so that the year and the
    // flags agree with the file and no warning comes.
    Declaracao.Define(NiDeclarante, NomeDeclarante, Ano);
    Declaracao.Velt.SetInAdmFC(1);
    Declaracao.Velt.SetInAdvogado(1);
    Declaracao.Velt.SetNatDeclarante(3);
    Parametros.Arquivo = ArquivoEscolhido();
    ASSERT_EQ(Importa(false), 0);
    EXPECT_EQ(Erros(NomeLog), QStringList());
    EXPECT_EQ(Contadores.DeclaracoesImportadas, 1);
    EXPECT_EQ(Contadores.AnexosFundoIncluidos, 1);
    EXPECT_EQ(Contadores.AnexosJudiciaisIncluidos, 1);
    EXPECT_EQ(Contadores.BeneficiariosIncluidos, 3);

    const bool Leiaute2006 = Ano == u"2006";
    // COALESCE is needed because joining text with a null gives null in SQL and would empty the
    // whole row. Empty fields leave their blanks, hence the two after the process number, whose
    // annex has no name. Type 0 is the fund and 1 the court annex; numbers are stored without
    // check digits.
    EXPECT_EQ(
        NaDeclaracao("SELECT LIST(T, ' | ') FROM (SELECT TRIM(IN_TIPO || ' ' || TRIM(NR_PF_PJ) || ' ' || "
                     "COALESCE(TRIM(NM_NM_EMPR), '') || ' ' || COALESCE(IN_PF_PJ_ADVOGADO, '') || ' ' || "
                     "COALESCE(TRIM(NR_ADVOGADO), '') || ' ' || COALESCE(TRIM(NM_ADVOGADO), '')) AS T "
                     "FROM FONTES WHERE NR_PF_PJ NOT STARTING WITH '12345678' ORDER BY IN_TIPO)"),
        Leiaute2006 ? "0 556667770001 FUNDO DE TESTE | 1 20060000000012345  1 987654321 DOUTOR ADVOGADO"
                    : "0 556667770001 FUNDO DE TESTE | 1 778889990001 ESCRITORIO DE ADVOCACIA");
    // Every source has a single item, so its summary must repeat that item's January income and
    // count one beneficiary. A value added to the wrong source would show as two different
    // amounts.
    EXPECT_EQ(
        NaDeclaracao("SELECT LIST(T, ' | ') FROM (SELECT I.TRIB_TRIBU || ' ' || TRIM(I.E_NR_PF_PJ) || ' ' "
                     "|| CAST(CAST(I.REND_01 AS NUMERIC(18,2)) AS VARCHAR(20)) || ' ' || "
                     "CAST(CAST(R.TOT_REND AS NUMERIC(18,2)) AS VARCHAR(20)) || ' ' || "
                     "CAST(R.TOT_BENEF AS INTEGER) AS T FROM VELT_ITENS I JOIN RESUMOS R ON "
                     "R.E_FONTE_DK = I.E_FONTE_DK ORDER BY I.TRIB_TRIBU)"),
        "0561 111444777 1500.00 1500.00 1 | 5928 123456789 300.00 300.00 1 | 6800 529982247 700.00 700.00 1");
    // Process, division and municipality belong to the item in the older layout; in the 2006 one
    // the process identifies the annex itself.
    if (!Leiaute2006) {
        EXPECT_EQ(
            NaDeclaracao("SELECT TRIM(E_PROCESSO) || ' ' || TRIM(E_VARA) || ' ' || TRIM(E_MUNICIPIO) FROM "
                         "VELT_ITENS WHERE TRIB_TRIBU = '5928'"),
            "PROC-2005-1 12A BRASILIA");
    }
}

INSTANTIATE_TEST_SUITE_P(Leitura, IdaEVoltaComAnexos, ::testing::Values("2005", "2006"));

namespace {

// One court file, the target it is imported into and what must come out. The test runs the same
// steps for every row.
struct TCasoJudicial {
    const char* Nome;
    const char* Ano;
    // Changes the target after it gets its declarant and year and before the import.
    std::function<void(TVelt&)> Prepara;
    // Numbered from 2, since the test puts the declarant's record in front. The argument says
    // whether the case's year uses the 2006 layout.
    std::function<QStringList(bool Leiaute2006)> Linhas; // after the declarant record
    // A function, so that M is called when the test runs and not while the static table is being
    // built.
    std::function<QStringList()> Esperado;
    // Court annexes and beneficiaries that must be both counted and stored.
    int Judiciais, Incluidos;
};

void PrintTo(const TCasoJudicial& Caso, std::ostream* Saida) {
    *Saida << Caso.Nome;
}

// Gives the target the flag that lets it hold court annexes; without it the court record is
// refused, as SemDepositario shows.
void Depositario(TVelt& v) {
    v.SetInAdvogado(1);
}

// Said of the file, not of a line: no line number.
const QString Incompativel2006 = QStringLiteral(
    "Justiça Federal/Trabalho incompatível. Verificar leiaute para anos-calendário 2006 e 2007.");
// Expected twice in its case: once for the court record and once for the beneficiary under it.
const QString Incompativel2005 = QStringLiteral(
    "Justiça Federal/Trabalho incompatível. Verificar leiaute para anos-calendário 2004 e 2005.");

// clang-format off
const TCasoJudicial CasosJudiciais[] = {
    {"Aceitos", "2006", Depositario, [](bool l) { return QStringList{Judicial(2, l, ProcessoTeste), BeneficiarioJudicial(3, l, ProcessoTeste, "123456789"),
                                                                     BeneficiarioJudicial(4, l, ProcessoTeste, "111444777")}; },
        [] { return QStringList(); }, 1, 2},
    {"AceitosAntes2006", "2005", Depositario, [](bool l) { return QStringList{Judicial(2, l, Escritorio), BeneficiarioJudicial(3, l, Escritorio, "123456789"),
                                                                              BeneficiarioJudicial(4, l, Escritorio, "111444777")}; },
        [] { return QStringList(); }, 1, 2},
    {"NaturezaSemAdvogado", "2006", [](TVelt& v) { Depositario(v); v.SetNatDeclarante(8); }, [](bool l) { return QStringList{Judicial(2, l, ProcessoTeste)}; },
        [] { return QStringList{"Linha: 1 -  AVISO: " + M(11), "Linha: 2 - " + M(257)}; }, 0, 0},
    {"SemDepositario", "2006", [](TVelt&) {}, [](bool l) { return QStringList{Judicial(2, l, ProcessoTeste)}; },
        [] { return QStringList{"Linha: 2 - " + M(261)}; }, 0, 0},
    {"ProcessoAusente", "2006", Depositario, [](bool l) { return QStringList{Judicial(2, l, QString())}; },
        [] { return QStringList{"Linha: 2 - " + M(81, "Processo não informado")}; }, 0, 0},
    {"ProcessoZerado", "2006", Depositario, [](bool l) { return QStringList{Judicial(2, l, QString(17, u'0'))}; },
        [] { return QStringList{"Linha: 2 - " + M(78)}; }, 0, 0},
    {"TipoDeAdvogado", "2006", Depositario, [](bool l) { return QStringList{Judicial(2, l, ProcessoTeste, u'X')}; },
        [] { return QStringList{"Linha: 2 - " + M(262, "Tipo Fonte Advogado : X")}; }, 0, 0},
    {"AdvogadoSemTipo", "2006", Depositario, [](bool l) { return QStringList{Judicial(2, l, ProcessoTeste, u' ')}; },
        [] { return QStringList{"Linha: 2 - " + ComPonto(M(262, "Tipo Fonte Advogado :  "))}; }, 0, 0},
    {"CpfDoAdvogado", "2006", Depositario, [](bool l) { return QStringList{Judicial(2, l, ProcessoTeste, u'1', "00012345678901")}; },
        [] { return QStringList{"Linha: 2 - " + M(76, "12345678901")}; }, 0, 0},
    {"BeneficiarioSemProcesso", "2006", Depositario, [](bool l) { return QStringList{BeneficiarioJudicial(2, l, ProcessoTeste, "123456789")}; },
        [] { return QStringList{"Linha: 2 - " + M(22)}; }, 0, 0},
    {"BeneficiarioDeOutroProcesso", "2006", Depositario, [](bool l) { return QStringList{Judicial(2, l, ProcessoTeste), BeneficiarioJudicial(3, l, "99", "123456789")}; },
        [] { return QStringList{"Linha: 3 - " + M(288)}; }, 1, 0},
    {"OutroCodigoNoProcesso", "2006", Depositario, [](bool l) { return QStringList{Judicial(2, l, ProcessoTeste), BeneficiarioJudicial(3, l, ProcessoTeste, "123456789"),
                                                                                    BeneficiarioJudicial(4, l, ProcessoTeste, "111444777", "5936")}; },
        [] { return QStringList{"Linha: 4 - " + M(313)}; }, 1, 1},
    {"BeneficiarioDeOutroAdvogado", "2005", Depositario, [](bool l) { return QStringList{Judicial(2, l, Escritorio), BeneficiarioJudicial(3, l, Cnpj("66777888"), "123456789")}; },
        [] { return QStringList{"Linha: 3 - " + M(21)}; }, 1, 0},
    {"TribunalTrocado", "2005", Depositario, [](bool l) { return QStringList{Judicial(2, l, Escritorio), BeneficiarioJudicial(3, l, Escritorio, "123456789", "5928", u'2')}; },
        [] { return QStringList{"Linha: 3 - " + M(279, "5928")}; }, 1, 0},
    {"AdvogadoEhODeclarante", "2005", Depositario, [](bool l) { return QStringList{Judicial(2, l, Cnpj("12345678", "0002"))}; },
        [] { return QStringList{"Linha: 2 - " + M(266)}; }, 0, 0},
    {"CnpjDeFundo", "2005", [](TVelt& v) { Depositario(v); v.SetInAdmFC(1); }, [](bool l) {
            TLinhaRegistro Fundo; Fundo.Numero(1, 8, 2); Fundo.Caractere(9, u'4'); Fundo.Texto(10, 14, Escritorio); Fundo.Texto(43, 60, QStringLiteral("FUNDO"));
            return QStringList{Fundo.Texto(), Judicial(3, l, Escritorio)}; },
        [] { return QStringList{"Linha: 1 -  AVISO: " + M(11), "Linha: 3 - " + M(251)}; }, 0, 0},
    {"LeiauteDoArquivoAntigo", "2006", [](TVelt& v) { Depositario(v); v.SetAnoArquivo(QStringLiteral("2005")); }, [](bool) {
            // The file's year is set apart from the target's 2006, so the lines keep the older
            // layout and the argument is ignored.
            return QStringList{Judicial(2, false, Escritorio), BeneficiarioJudicial(3, false, Escritorio, "123456789")}; },
        [] { return QStringList{Incompativel2006, Incompativel2006}; }, 0, 0},
    {"LeiauteDoArquivoNovo", "2005", [](TVelt& v) { Depositario(v); v.SetAnoArquivo(QStringLiteral("2006")); }, [](bool) {
            // The reverse case: a target of 2005 receives records in the 2006 layout.
            return QStringList{Judicial(2, true, ProcessoTeste), BeneficiarioJudicial(3, true, ProcessoTeste, "123456789")}; },
        [] { return QStringList{Incompativel2005, Incompativel2005}; }, 0, 0},
};
// clang-format on

class RegistroJudicial : public ImportaVeltTest, public ::testing::WithParamInterface<TCasoJudicial> {};

} // namespace

// The court records of each layout: what is refused says why, what is accepted is stored.
TEST_P(RegistroJudicial, ConfereEGrava) {
    const TCasoJudicial& Caso = GetParam();
    const QString Ano = QString::fromLatin1(Caso.Ano);
    Declaracao.Define(NiDeclarante, NomeDeclarante, Ano);
    // Comes after Define, which sets up the declarant and the year on which the case's own changes
    // build.
    Caso.Prepara(Declaracao.Velt);
    const QStringList Linhas =
        QStringList{Declarante(NiDeclarante, NomeDeclarante, Ano)} + Caso.Linhas(Ano == u"2006");
    ASSERT_EQ(Importa(Linhas), 0);
    const QStringList Esperado = Caso.Esperado();
    EXPECT_EQ(Erros(NomeLog), Esperado);
    // Refusals and warnings together must explain every message, so one that is logged without
    // being counted fails here.
    EXPECT_EQ(Contadores.LinhasRejeitadas + Contadores.Avisos, Esperado.size());
    EXPECT_EQ(Contadores.AnexosJudiciaisIncluidos, Caso.Judiciais);
    EXPECT_EQ(Contadores.BeneficiariosIncluidos, Caso.Incluidos);
    // Type 1 leaves out the declarant and the funds. The tables must agree with the counters, so a
    // refused record that was stored all the same would show.
    EXPECT_EQ(NaDeclaracao("SELECT COUNT(*) FROM FONTES WHERE IN_TIPO = 1"), QString::number(Caso.Judiciais));
    EXPECT_EQ(NaDeclaracao("SELECT COUNT(*) FROM VELT_ITENS"), QString::number(Caso.Incluidos));
}

INSTANTIATE_TEST_SUITE_P(Leitura, RegistroJudicial, ::testing::ValuesIn(CasosJudiciais),
                         [](const auto& Info) { return std::string(Info.param.Nome); });

namespace {

// A single change to a valid declarant record and the message it must cause.
struct TCasoDeclarante {
    const char* Nome;
    // Overwrites a few columns of the valid record: 'X' in column 32, for instance, brings warning
    // 60, yet the declaration is still set up.
    std::function<void(TLinhaRegistro&)> Muda;
    std::function<QStringList()> Esperado;
    // 1 when the record still sets the declaration up despite the message, 0 when the refusal
    // stops it.
    int Importadas;
};

void PrintTo(const TCasoDeclarante& Caso, std::ostream* Saida) {
    *Saida << Caso.Nome;
}

// clang-format off
const TCasoDeclarante CasosDeclarante[] = {
    {"EventoSemSituacaoEspecial", [](TLinhaRegistro& L) { L.Caractere(33, u'1'); L.Texto(114, 9, u"31122006"); },
        [] { return QStringList{"Linha: 1 - " + ComPonto(M(267, "31122006 "))}; }, 1},
    {"DataDoEventoInvalida", [](TLinhaRegistro& L) { L.Texto(114, 8, u"31022006"); },
        [] { return QStringList{"Linha: 1 - " + M(233)}; }, 1},
    {"TipoDeDeclaracao", [](TLinhaRegistro& L) { L.Caractere(32, u'X'); },
        [] { return QStringList{"Linha: 1 -  AVISO: " + M(60)}; }, 1},
    {"OutroNome", [](TLinhaRegistro& L) { L.Texto(43, 60, u"OUTRA EMPRESA"); },
        [] { return QStringList{"Linha: 1 -  AVISO: " + M(9)}; }, 1},
    {"OutroAno", [](TLinhaRegistro& L) { L.Texto(28, 4, u"2005"); },
        [] { return QStringList{"Linha: 1 -  AVISO: " + M(10, "2006")}; }, 1},
    {"OutraNatureza", [](TLinhaRegistro& L) { L.Caractere(35, u'7'); },
        [] { return QStringList{"Linha: 1 -  AVISO: " + M(11)}; }, 1},
    {"NaturezaQueNaoEDigito", [](TLinhaRegistro& L) { L.Caractere(35, u'A'); },
        [] { return QStringList{"Linha: 1 -  AVISO: " + M(59)}; }, 1},
    {"CnpjInvalido", [](TLinhaRegistro& L) { L.Texto(10, 14, u"12345678000100"); },
        [] { return QStringList{"Linha: 1 - " + M(77, "12345678000100")}; }, 0},
    {"OutroEstabelecimento", [](TLinhaRegistro& L) { L.Texto(10, 14, Cnpj("12345678", "0002")); },
        [] { return QStringList{"Linha: 1 - " + M(17)}; }, 0},
};
// clang-format on

class RegistroDeclarante : public ImportaVeltTest, public ::testing::WithParamInterface<TCasoDeclarante> {};

} // namespace

// The declarant record alone: refusals stop it, warnings and dropped dates let it set the declaration up.
TEST_P(RegistroDeclarante, ConfereOsCampos) {
    const TCasoDeclarante& Caso = GetParam();
    TLinhaRegistro Linha;
    // Copies the whole valid record first, so that the message expected can come just from what
    // Muda overwrites.
    Linha.Texto(1, TamanhoRegistro, Declarante());
    Caso.Muda(Linha);
    ASSERT_EQ(Importa({Linha.Texto()}), 0);
    const QStringList Esperado = Caso.Esperado();
    EXPECT_EQ(Erros(NomeLog), Esperado);
    EXPECT_EQ(Contadores.LinhasRejeitadas + Contadores.Avisos, Esperado.size());
    EXPECT_EQ(Contadores.DeclaracoesImportadas, Caso.Importadas);
    // The declaration has a key exactly when it was imported; a refused record must leave the
    // target without one.
    EXPECT_EQ(Declaracao.Velt.GetVeltDK().isEmpty(), Caso.Importadas == 0);
}

INSTANTIATE_TEST_SUITE_P(Leitura, RegistroDeclarante, ::testing::ValuesIn(CasosDeclarante),
                         [](const auto& Info) { return std::string(Info.param.Nome); });

// A new declaration takes from its declarant record the special situation with its event date, the
// responsible persons and their contacts.
TEST_F(ImportaVeltTest, DeclaracaoNovaLevaOsResponsaveis) {
    TLinhaRegistro Linha;
    // Each field is written over the valid record at its own columns: the kind at 32, the CPF at
    // 103, the date at 114 as day, month and year, and the responsible person with the contacts
    // from 406 on.
    Linha.Texto(1, TamanhoRegistro, Declarante());
    Linha.Caractere(32, u'R');
    Linha.Texto(103, 11, Cpf("222333444"));
    Linha.Texto(114, 8, u"15062006");
    Linha.Texto(406, 11, Cpf("111444777"));
    Linha.Texto(417, 60, u"MARIA RESPONSAVEL");
    // Area code and extension are padded with zeros in the file and must lose them: "0061" becomes
    // "61" and "000012" becomes "12".
    Linha.Texto(477, 4, u"0061");
    Linha.Texto(481, 8, u"33334444");
    Linha.Texto(489, 6, u"000012");
    Linha.Texto(495, 8, u"33335555");
    Linha.Texto(503, 50, u"maria@empresa.com.br");
    ASSERT_EQ(Importa({Linha.Texto()}), 0);
    EXPECT_EQ(Erros(NomeLog), QStringList());

    Declaracao.Velt.LiberaColecoes();
    TErros ErrosLido;
    // A second object loaded from the catalog by year and declarant, so the checks see what was
    // stored rather than what the import left in the target.
    TVelt Lido;
    Lido.SetErros(&ErrosLido);
    Lido.CarregaAnoRetencao(QStringLiteral("2006"));
    Lido.GetDeclarante()->CarregaNi(NiDeclarante);
    ASSERT_TRUE(Catalogo->CarregaDeclaracao(Lido));
    EXPECT_EQ(Lido.GetInRetific(), "R");
    EXPECT_EQ(Lido.GetInEncerra(), 1);
    EXPECT_EQ(Lido.GetDataEvento(), "15/06/2006");
    EXPECT_EQ(Lido.GetRespCnpj()->GetNi(), Cpf("222333444"));
    TResponsavel& Responsavel = *Lido.GetResponsavel();
    EXPECT_EQ(Responsavel.GetNi(), Cpf("111444777"));
    EXPECT_EQ(Responsavel.Nome.GetTexto(), "MARIA RESPONSAVEL");
    EXPECT_EQ(Responsavel.Telefone.DDD.GetTexto(), "61");
    EXPECT_EQ(Responsavel.Telefone.Numero.GetTexto(), "33334444");
    EXPECT_EQ(Responsavel.Telefone.Ramal.GetTexto(), "12");
    EXPECT_EQ(Responsavel.Fax.Numero.GetTexto(), "33335555");
    EXPECT_EQ(Responsavel.Email.GetTexto(), "maria@empresa.com.br");
}

// A target still without declarant takes the file's, unless the nature chosen does not fit it.
TEST_F(ImportaVeltTest, NaturezaQueODeclaranteNaoPodeTer) {
    // Uses a target of its own, without a number, so the import is called directly: the fixture's
    // Importa would put Declaracao back as the target.
    TErros ErrosAlvo;
    TVelt Alvo;
    Alvo.SetErros(&ErrosAlvo);
    Alvo.GetDeclarante()->Nome.SetTexto(NomeDeclarante);
    Alvo.SetAnoRetencao(QStringLiteral("2006"));
    Alvo.SetNatDeclarante(0);
    // Nature 0 must be a known one, or the refusal below could come from an empty nature instead
    // of the mismatch.
    ASSERT_NE(Alvo.GetNatureza(), nullptr);
    TLinhaRegistro Linha;
    Linha.Texto(1, TamanhoRegistro, Declarante());
    // A CPF as declarant, padded to 14 columns, with '1' in column 34 for a person; nature 0
    // belongs to companies.
    Linha.Texto(10, 14, QStringLiteral("000") + Cpf("111444777"));
    Linha.Caractere(34, u'1');
    Grava(ArquivoEscolhido(), {Linha.Texto()});
    Parametros.Arquivo = ArquivoEscolhido();
    Parametros.Alvo = &Alvo;
    bool Cancelar = false;
    Parametros.Cancelar = &Cancelar;
    Parametros.Catalogo = Catalogo.get();
    TArquivoVelt Arquivo;
    EXPECT_EQ(Arquivo.Importa(Parametros, Contadores, NomeLog), 0);
    EXPECT_EQ(Erros(NomeLog), QStringList{"Linha: 1 - " + M(14)});
    EXPECT_EQ(Contadores.DeclaracoesImportadas, 0);
    EXPECT_TRUE(Alvo.GetVeltDK().isEmpty());
    // The number was not kept from the refused record, so the target can still receive another
    // declarant.
    EXPECT_TRUE(Alvo.GetDeclarante()->GetNi().isEmpty());
}

// A delivery file of 2001 unpacked into the data folder: its header says how the special situation is
// flagged, totals and unknown records pass without a word, and the unpacked text goes at the end while
// the delivery file stays.
TEST_F(ImportaVeltTest, ArquivoDeEntregaDesempacotado) {
    // The target must be of the file's year, or the year warning would spoil the check for an
    // empty log.
    Declaracao.Define(NiDeclarante, NomeDeclarante, QStringLiteral("2001"));
    TLinhaRegistro Cabecalho;
    Cabecalho.Texto(1, 8, u"VELT2001");
    TLinhaRegistro Tipo1;
    Tipo1.Texto(1, TamanhoRegistro, Declarante(NiDeclarante, NomeDeclarante, QStringLiteral("2001")));
    // With the 2001 header before it, '4' in column 33 marks the special situation, which
    // InEncerra confirms below.
    Tipo1.Caractere(33, u'4');
    // A folder apart from the data folder, so the Declar.txt found there later can only be the
    // unpacked one.
    const QString Origem = Pasta.Arquivo(QStringLiteral("origem"));
    Grava(Origem + QStringLiteral("/Declar.txt"),
          {Cabecalho.Texto(), Tipo1.Texto(), Beneficiario(2, Cpf("111444777")), Linha(3, u'3'),
           Linha(4, u'X')});
    Grava(Origem + QStringLiteral("/Recibo.ini"), {QStringLiteral("[Declaracao]")});
    // Both files are first handed over one by one; the compression call then packs them into the
    // delivery file.
    ASSERT_EQ(AdicionaArquivo(QFile::encodeName(Origem + QStringLiteral("/Declar.txt")).constData()), 1);
    ASSERT_EQ(AdicionaArquivo(QFile::encodeName(Origem + QStringLiteral("/Recibo.ini")).constData()), 1);
    QByteArray Entrega = QFile::encodeName(Pasta.Arquivo(QStringLiteral("entrega.dec")));
    // The call receives a writable buffer. Filling it with zeros up to the new size keeps the path
    // a terminated string.
    Entrega.resize(377, '\0');
    ASSERT_EQ(ComprimirVelt(Entrega.data(), nullptr, nullptr), 1);
    ASSERT_EQ(
        DescomprimirVelt(Entrega.constData(), QFile::encodeName(ObtemPastaDados()).constData(), nullptr), 1);

    Parametros.ArquivoEntrega = true;
    Parametros.Arquivo = LocalizaArquivo(ObtemPastaDados(), NomeArquivoDeclaracao.toString());
    ASSERT_FALSE(Parametros.Arquivo.isEmpty());
    EXPECT_EQ(Importa(false), 0);
    // The totals line and the type X line leave no message here, while the same types are logged
    // when a text is imported directly.
    EXPECT_EQ(Erros(NomeLog), QStringList());
    EXPECT_EQ(Contadores.BeneficiariosIncluidos, 1);
    EXPECT_EQ(Declaracao.Velt.GetInEncerra(), 1);
    // Not found any more: the unpacked text was deleted, though the packed file it came from is
    // still there.
    EXPECT_TRUE(LocalizaArquivo(ObtemPastaDados(), NomeArquivoDeclaracao.toString()).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Pasta.Arquivo(QStringLiteral("entrega.dec"))));
}

// A fund stored already takes the beneficiaries of its record again: the same item is asked about
// and summed, and the fund is not stored twice.
TEST_F(ImportaVeltTest, FundoJaArmazenado) {
    // The target's nature allows funds; the same lines are then imported twice, first to create
    // and then to meet the fund.
    Declaracao.Velt.SetNatDeclarante(3);
    const QString Fundo = RegistroFundo(2);
    const QStringList Linhas{Declarante(), Fundo, BeneficiarioFundo(3, QStringLiteral("111444777"))};
    ASSERT_EQ(Importa(Linhas), 0);
    EXPECT_EQ(Contadores.BeneficiariosIncluidos, 1);
    Declaracao.Velt.LiberaColecoes();

    int Perguntas = 0;
    // Called when an imported item meets a stored one. The answer is given by setting Acao on the
    // imported item, here to add the two.
    Parametros.Decide = [&](TVeltItem&, TVeltItem& Importado, TVeltItem&, TAcaoImportacao&) {
        ++Perguntas;
        Importado.Acao = TAcaoImportacao::Soma;
    };
    ASSERT_EQ(Importa(Linhas), 0);
    EXPECT_EQ(Perguntas, 1);
    EXPECT_EQ(Contadores.BeneficiariosSomados, 1);
    // A summed item counts as summed and not also as added.
    EXPECT_EQ(Contadores.BeneficiariosIncluidos, 0);
    EXPECT_EQ(NaDeclaracao("SELECT COUNT(*) FROM FONTES WHERE NR_PF_PJ STARTING WITH '55666777'"), "1");
    // The same 1000.00 twice makes 2000.00 in both the item and the summary of its source; a
    // summary that was not brought up to date would differ.
    EXPECT_EQ(
        NaDeclaracao("SELECT CAST(R.TOT_REND AS NUMERIC(18,2)) || ' ' || CAST(I.REND_01 AS NUMERIC(18,2)) "
                     "FROM VELT_ITENS I JOIN RESUMOS R ON R.E_FONTE_DK = I.E_FONTE_DK"),
        "2000.00 2000.00");
}

// Fund records belong to administrators of funds only.
TEST_F(ImportaVeltTest, FundoDeQuemNaoAdministra) {
    const QString Fundo = RegistroFundo(2);
    ASSERT_EQ(Importa({Declarante(), Fundo, BeneficiarioFundo(3, QStringLiteral("111444777"))}), 0);
    EXPECT_EQ(Erros(NomeLog), (QStringList{"Linha: 2 - " + M(189), "Linha: 3 - " + M(20)}));
    EXPECT_EQ(Contadores.AnexosFundoIncluidos, 0);
    EXPECT_EQ(Contadores.LinhasRejeitadas, 2);
}

// An administrator of funds whose file holds no fund is warned once, at the end, of the file rather
// than of a line; the declarant's line goes with the warning.
TEST_F(ImportaVeltTest, AdministradorSemFundo) {
    Declaracao.Velt.SetNatDeclarante(3);
    Declaracao.Velt.SetInAdmFC(1);
    ASSERT_EQ(Importa({Declarante(), Beneficiario(2, Cpf("111444777"))}), 0);
    // The record's nature differs from the target's 3, hence the first warning. The second has no
    // line number and gets its full stop from ComPonto.
    EXPECT_EQ(Erros(NomeLog), (QStringList{"Linha: 1 -  AVISO: " + M(11), "AVISO: " + ComPonto(M(66))}));
    EXPECT_EQ(Contadores.Avisos, 2);
    EXPECT_EQ(Contadores.BeneficiariosIncluidos, 1);
    // Two messages need two lines in the pair, so the declarant's line comes twice. The lines are
    // kept without their trailing blanks, which is why the expected ones are trimmed.
    EXPECT_EQ(LinhasDoPar(NomeLog), (QStringList{Declarante().trimmed(), Declarante().trimmed()}));
}

// The declarant's own CNPJ as beneficiary is allowed to partnerships: the user is warned on the line,
// even when the record is refused for something else.
TEST_F(ImportaVeltTest, DeclaranteComoBeneficiario) {
    // Turns a valid beneficiary into a company with the declarant's own root and another branch,
    // '2' in column 28 marking a CNPJ. Branches 0002 and 0003 keep the two lines from being
    // duplicates.
    const auto Proprio = [](int Numero, const QString& Filial, const char* Janeiro) {
        TLinhaRegistro L;
        L.Texto(1, TamanhoRegistro, Beneficiario(Numero, Cpf("111444777")));
        L.Texto(24, 4, u"3746");
        L.Caractere(28, u'2');
        L.Texto(29, 14, Cnpj("12345678", Filial));
        L.Texto(103, 15, QString::fromLatin1(Janeiro));
        return L.Texto();
    };
    ASSERT_EQ(
        Importa({Declarante(), Proprio(2, "0002", "000000000100000"), Proprio(3, "0003", "00000000010000X")}),
        0);
    EXPECT_EQ(Erros(NomeLog),
              (QStringList{"Linha: 2 -  AVISO: " + M(315), "Linha: 3 -  AVISO: " + M(315),
                           "Linha: 3 -  Rendimento(1ª Coluna) /Jan inválido ou excede o máximo permitido."}));
    EXPECT_EQ(Contadores.Avisos, 2);
    EXPECT_EQ(Contadores.LinhasRejeitadas, 1);
    EXPECT_EQ(Contadores.BeneficiariosIncluidos, 1);
    EXPECT_EQ(NaDeclaracao("SELECT COUNT(*) FROM VELT_ITENS"), "1");
}

// The declaration's transaction is shared by every batch: a failed save in a fund takes back what it
// saved since the fund was stored, and nothing from before.
TEST_F(ImportaVeltTest, FalhaDoBancoNoFundo) {
    Declaracao.Velt.SetNatDeclarante(3);
    const QString Fundo = RegistroFundo(3);
    const QStringList Linhas{Declarante(), Beneficiario(2, Cpf("111444777")), Fundo,
                             BeneficiarioFundo(4, QStringLiteral("123456789")),
                             BeneficiarioFundo(5, QStringLiteral("222333444"))};
    // The declaration exists first, so that the refusing trigger can be put in place.
    ASSERT_EQ(Importa({Declarante()}), 0);
    // The collections are released before the trigger is created through another path to the same
    // database.
    Declaracao.Velt.LiberaColecoes();
    RecusaItensDe222333444();
    DialogosEsperados = true;
    EXPECT_EQ(Importa(Linhas), ErroGravacaoArquivo);
    EXPECT_EQ(Erros(NomeLog),
              (QStringList{"Linha: 1 -  AVISO: " + M(11), "Linha: 4 - " + M(182), "Linha: 5 - " + M(182)}));
    EXPECT_EQ(Contadores.BeneficiariosIncluidos, 1);
    EXPECT_EQ(Contadores.RegistrosDescartados, 2);
    EXPECT_EQ(Contadores.LinhasRejeitadas, 2);
    EXPECT_EQ(NaDeclaracao("SELECT LIST(TRIM(E_NR_PF_PJ), ' ') FROM VELT_ITENS"), "111444777");
}

// Cancel in the middle: what was read stays stored and counted, the rest is not read.
TEST_F(ImportaVeltTest, CancelaNoMeio) {
    Grava(ArquivoEscolhido(), {Declarante(), Beneficiario(2, Cpf("111444777")),
                               Beneficiario(3, Cpf("529982247")), Beneficiario(4, Cpf("987654321"))});
    bool Cancelar = false;
    Parametros.Arquivo = ArquivoEscolhido();
    Parametros.Alvo = &Declaracao.Velt;
    Parametros.Catalogo = Catalogo.get();
    // Points at the local flag that the gauge changes during the import, which the fixture's
    // Importa, with its own copy, would not allow.
    Parametros.Cancelar = &Cancelar;
    TGaugeFuncao Gauge([&](int Posicao, int) { Cancelar = Cancelar || Posicao >= 2; });
    Parametros.Gauge = &Gauge;
    TArquivoVelt Arquivo;
    EXPECT_EQ(Arquivo.Importa(Parametros, Contadores, NomeLog), 0);
    EXPECT_EQ(NomeLog, "12345678");
    EXPECT_EQ(Contadores.BeneficiariosIncluidos, 1);
    EXPECT_EQ(NaDeclaracao("SELECT COUNT(*) FROM VELT_ITENS"), "1");
    EXPECT_EQ(NaDeclaracao("SELECT COUNT(*) FROM IMPITENS"), "0");
    // The summary was brought up to date with the part that was read, so a cancelled import leaves
    // the totals in step with the items.
    EXPECT_EQ(NaDeclaracao("SELECT CAST(TOT_BENEF AS INTEGER) FROM RESUMOS"), "1");
}

// A fund record before any declarant record sets a new declaration up as an administrator of funds.
TEST_F(ImportaVeltTest, FundoSemDeclaranteArmaADeclaracao) {
    Declaracao.Velt.SetNatDeclarante(3);
    // The record holds the fund's CNPJ and not the declarant's, so the declarant has to come from
    // the target.
    const QString Fundo = RegistroFundo(1);
    ASSERT_EQ(Importa({Fundo, BeneficiarioFundo(2, QStringLiteral("111444777"))}), 0);
    EXPECT_EQ(Erros(NomeLog), QStringList());
    EXPECT_EQ(Contadores.DeclaracoesImportadas, 1);
    EXPECT_EQ(Contadores.AnexosFundoIncluidos, 1);
    EXPECT_EQ(Contadores.BeneficiariosIncluidos, 1);
    ASSERT_NE(Declaracao.Velt.GetNatureza(), nullptr);
    // The nature chosen for the target survives, and it is the one that accepts funds.
    EXPECT_EQ(Declaracao.Velt.GetNatureza()->GetCodigo(), 3);
}

// A fund or court record that finds no declarant, neither in a record before it nor in the target, is
// refused as a file whose declarant record is missing; nothing is set up.
TEST_F(ImportaVeltTest, AnexoSemDeclaranteAlgum) {
    // Clears the number that the fixture gives its target. Both flags are on, so a refusal cannot
    // come from the target not taking annexes.
    Declaracao.Velt.GetDeclarante()->LimpaTudo();
    Declaracao.Velt.SetInAdmFC(1);
    Declaracao.Velt.SetInAdvogado(1);
    for (const QString& Registro : {RegistroFundo(1), Judicial(1, true, ProcessoTeste)}) {
        ASSERT_EQ(Importa({Registro}), 0);
        // value(0) gives an empty text if the log is empty, so the check fails instead of reading
        // past the list. The first nine columns, number and type, say which record failed.
        EXPECT_EQ(Erros(QStringLiteral("ErroNoNi")).value(0), "Linha: 1 - " + M(201)) << Registro.left(9);
        EXPECT_EQ(Contadores.LinhasRejeitadas, 1);
        EXPECT_EQ(Contadores.DeclaracoesImportadas, 0);
        EXPECT_EQ(Contadores.AnexosFundoIncluidos + Contadores.AnexosJudiciaisIncluidos, 0);
    }
}

// A person's declaration of a special situation comes back from the writer with its event and items.
TEST_F(ImportaVeltTest, IdaEVoltaDePessoa) {
    const QString NiPessoa = Cpf("333444555");
    const QString NomePessoa = QStringLiteral("JOAO DECLARANTE");
    TErros ErrosFonte;
    TVelt Fonte;
    Fonte.SetErros(&ErrosFonte);
    Fonte.GetDeclarante()->SetNi(NiPessoa);
    Fonte.GetDeclarante()->Nome.SetTexto(NomePessoa);
    Fonte.SetAnoRetencao(QStringLiteral("2006"));
    Fonte.SetNatDeclarante(9);
    // The event is part of the declarant's record, so it is set on the source before Tipo1 writes
    // it.
    Fonte.SetInEncerra(1);
    Fonte.SetDataEvento(QStringLiteral("20/09/2006"));
    Fonte.TipoEvento = 2;
    std::vector<std::unique_ptr<TVeltItem>> Itens;
    for (const char* Base : {"111444777", "529982247"}) {
        auto& i = Itens.emplace_back(std::make_unique<TVeltItem>(&Fonte, &Fonte));
        i->CodigoRetencao.COD_RETENCAO = QStringLiteral("0561");
        i->CodigoRetencao.ANO = QStringLiteral("2006");
        i->Beneficiario.SetNi(Cpf(QString::fromLatin1(Base)));
        i->Beneficiario.Nome.SetTexto(QStringLiteral("EMPREGADO"));
        i->Tributaveis.GetRendimento(2)->SetValor(800 * TMonetario::Escala);
    }
    TSaidaTeste Saida;
    TRegistroTipo1 Tipo1;
    ASSERT_EQ(Tipo1.Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, Fonte, {}, nullptr), 0);
    QByteArray Chave = ChaveInicial();
    TTotaisGeracao Totais;
    TSomasGrupo Somas;
    // The same key and sums go through both items, as they share the code 0561 and form one group.
    for (auto& Item : Itens)
        ASSERT_EQ(
            TRegistroTipo2().Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, *Item, Chave, Totais, Somas), 0);
    Pasta.Grava(QStringLiteral("escolhido.txt"), Saida.Bytes());

    Declaracao.Define(NiPessoa, NomePessoa);
    Declaracao.Velt.SetNatDeclarante(9);
    Parametros.Arquivo = ArquivoEscolhido();
    ASSERT_EQ(Importa(false), 0);
    EXPECT_EQ(Erros(NomeLog), QStringList());
    // A person's log is named by the first nine digits of the CPF, without the check digits; a
    // company's has the eight of its root.
    EXPECT_EQ(NomeLog, NiPessoa.left(9));
    EXPECT_EQ(Contadores.BeneficiariosIncluidos, 2);
    // Checked on the target itself, which the import filled from the record's event.
    EXPECT_EQ(Declaracao.Velt.GetInEncerra(), 1);
    EXPECT_EQ(Declaracao.Velt.GetDataEvento(), "20/09/2006");
    EXPECT_EQ(Declaracao.Velt.TipoEvento, 2);
    EXPECT_EQ(
        NaDeclaracao("SELECT LIST(T, ' | ') FROM (SELECT TRIM(E_NR_PF_PJ) || ' ' || "
                     "CAST(CAST(REND_02 AS NUMERIC(18,2)) AS VARCHAR(20)) AS T FROM VELT_ITENS ORDER BY 1)"),
        "111444777 800.00 | 529982247 800.00");
    // Both items belong to one source, so its summary adds them: 800.00 + 800.00 for two
    // beneficiaries.
    EXPECT_EQ(NaDeclaracao("SELECT CAST(CAST(TOT_REND AS NUMERIC(18,2)) AS VARCHAR(20)) || ' ' || "
                           "CAST(TOT_BENEF AS INTEGER) FROM RESUMOS"),
              "1600.00 2");
}

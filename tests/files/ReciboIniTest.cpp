/*
 * Checks the receipt INI that accompanies a generated file. A TArquivoVelt removes any earlier
 * receipt when it is built and hands its own to the record writers: type 1 adds numbered keys for
 * each establishment, type 4 adds the funds, and GravaReciboIni adds the declarant, the person
 * responsible, the counts and the amounts. The numbering lives in the record objects, so one
 * object has to serve a whole generation for the keys to go up. Results are read back from disk by
 * section and key, with a marker for absent keys.
 */
#include "AnexoFC.h"
#include "ArquivoIni.h"
#include "ArquivoVelt.h"
#include "Cp1252.h"
#include "GravacaoTeste.h"
#include "GravadorMensagens.h"
#include "Identificadores.h"
#include "NomesArquivos.h"
#include "PastaTemporaria.h"
#include "Pastas.h"
#include "RegistroTipo1.h"
#include "TotaisGeracao.h"
#include "Util.h"
#include "Velt.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// One cent in the internal units of TMonetario; amounts below are written as cents times this.
constexpr qint64 Centavo = TMonetario::Escala / 100;

// Pasta is declared before Mensagens, so the temporary folder is built first and removed last.
// Objects local to a test are gone before either.
class TReciboIni : public ::testing::Test {
protected:
    QString Caminho() const { return JuntaCaminho(ObtemPastaDados(), NomeArquivoRecibo.toString()); }
    // Opens the file anew for each read, so it sees what reached the disk and not what the writing
    // object holds. The default marker tells an absent key from an empty value.
    QString Le(const char* Secao, const char* Chave) const {
        return TArquivoIni(Caminho()).LeTexto(QString::fromLatin1(Secao), QString::fromLatin1(Chave),
                                              QStringLiteral("<ausente>"));
    }
    // Fills in the least a type 1 record needs here. Retific is "O" for an original or "R" for a
    // rectifying declaration, and Especial is 1 for a special situation.
    static void Declarante(TVelt& Velt, const QString& Ni, const char* Retific, quint8 Especial) {
        Velt.GetDeclarante()->CarregaNi(Ni);
        Velt.GetDeclarante()->Nome.CarregaNome(QStringLiteral("ALFA LTDA"));
        Velt.CarregaAnoRetencao(QStringLiteral("2006"));
        Velt.CarregaInRetific(QString::fromLatin1(Retific));
        Velt.CarregaInEncerra(Especial);
    }

    TPastaTemporaria Pasta;
    TGravadorMensagens Mensagens;
};

TEST_F(TReciboIni, OArquivoAnteriorEhApagadoEmQualquerGrafia) {
    // Two spellings of the same name: where the file system tells case apart these are two files,
    // and both have to go.
    Pasta.Grava(QStringLiteral("DADOS/RECIBO.INI"), "[Original]\r\nOR7=velho\r\n");
    Pasta.Grava(QStringLiteral("DADOS/Recibo.ini"), "[Original]\r\nOR8=velho\r\n");
    TArquivoVelt Arquivo;
    // Checked before anything is written, so the removal belongs to the construction of
    // TArquivoVelt.
    EXPECT_FALSE(ArquivoExiste(ObtemPastaDados(), NomeArquivoRecibo.toString()));
    // Writing one key makes the file exist again. Without it the two absent keys below would prove
    // nothing about the old contents.
    ASSERT_TRUE(Arquivo.GetRecibo()->GravaTexto(QStringLiteral("Declaracao"), QStringLiteral("X"),
                                                QStringLiteral("1")));
    EXPECT_EQ(Arquivo.GetRecibo()->Caminho(), Caminho());
    EXPECT_EQ(Le("Original", "OR7"), QStringLiteral("<ausente>"));
    EXPECT_EQ(Le("Original", "OR8"), QStringLiteral("<ausente>"));
    // -1 has all bits set, the usual starting value of a CRC-32 register.
    EXPECT_EQ(Arquivo.Crc, -1);
}

TEST_F(TReciboIni, EstabelecimentosDaMesmaGeracaoNumeramAsChaves) {
    TArquivoVelt Arquivo;
    TSaidaTeste Saida;
    // One record object for the three establishments, because it holds the counters that number
    // the keys. Each round gets a new TVelt.
    TRegistroTipo1 Registro;
    struct TEstabelecimento {
        QString Ni;
        const char* Retific;
        quint8 Especial;
    };
    const TEstabelecimento Estabelecimentos[] = {
        {Cnpj("11222333"), "O", 0}, {Cnpj("11222333", "0002"), "O", 1}, {Cnpj("11222333", "0003"), "R", 0}};
    for (const TEstabelecimento& e : Estabelecimentos) {
        TVelt Velt;
        Declarante(Velt, e.Ni, e.Retific, e.Especial);
        Velt.CarregaNatureza(Velt.GetNaturezas().GetTodas()[2].get());
        ASSERT_EQ(Registro.Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, Velt, {}, Arquivo.GetRecibo()), 0);
    }
    // Originals and rectifying declarations are counted apart: the third establishment is the
    // first rectifying one, so it gets RE1 and its ENCERRA1 goes to ExtRetificadora. Keys without
    // a number keep the last value written, hence TP_Arquivo is "R". The last six digits of a CNPJ
    // are the four of the establishment and the two check digits.
    const std::vector<std::tuple<const char*, const char*, QString>> Esperados{
        {"Original", "OR1", Cnpj("11222333").right(6)},
        {"Original", "OR2", Cnpj("11222333", "0002").right(6)},
        {"ExtOriginal", "ENCERRA1", "NAO"},
        {"ExtOriginal", "ENCERRA2", "SIM"},
        {"Retificadora", "RE1", Cnpj("11222333", "0003").right(6)},
        {"ExtRetificadora", "ENCERRA1", "NAO"},
        {"Retificadora", "RE2", "<ausente>"},
        {"Original", "OR3", "<ausente>"},
        {"Declaracao", "TP_Arquivo", "R"},
        {"Declarante", "OrgaoPublico", "1"},
    };
    for (const auto& [Secao, Chave, Valor] : Esperados)
        EXPECT_EQ(Le(Secao, Chave), Valor) << Secao << " " << Chave;
}

TEST_F(TReciboIni, NaturezaPrivadaNaoEhOrgaoPublico) {
    TArquivoVelt Arquivo;
    TSaidaTeste Saida;
    TVelt Velt;
    Declarante(Velt, Cnpj("11222333"), "O", 0);
    // The first nature in the list gives "0", where the third one, used in the test above, gives
    // "1".
    Velt.CarregaNatureza(Velt.GetNaturezas().GetTodas()[0].get());
    ASSERT_EQ(TRegistroTipo1().Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, Velt, {}, Arquivo.GetRecibo()),
              0);
    EXPECT_EQ(Le("Declarante", "OrgaoPublico"), "0");
    EXPECT_EQ(Le("Declaracao", "TP_Arquivo"), "O");
}

TEST_F(TReciboIni, FundosNumeradosComOIdentificadorFormatado) {
    TArquivoVelt Arquivo;
    TSaidaTeste Saida;
    TVelt Velt;
    Declarante(Velt, Cnpj("11222333"), "O", 0);
    // Shared by both funds for the same reason as with type 1: its counter gives CNPJ1 and then
    // CNPJ2.
    TRegistroTipo4 Registro;
    for (const QString& Raiz : {QStringLiteral("44555666"), QStringLiteral("77888999")}) {
        TAnexoFC Fundo(&Velt, AnexoFundo);
        Fundo.GetDeclarante()->CarregaNi(Cnpj(Raiz));
        ASSERT_EQ(Registro.Grava(Saida.Arquivo, Saida.Crc, Saida.Contador, Fundo, Arquivo.GetRecibo()), 0);
    }
    QString Um = Cnpj("44555666"), Dois = Cnpj("77888999");
    EXPECT_EQ(Le("Anexos", "CNPJ1"), TCnpj::FormataCnpj(Um));
    EXPECT_EQ(Le("Anexos", "CNPJ2"), TCnpj::FormataCnpj(Dois));
    // The list of fund roots is global and outlives the test, so it is emptied here to keep these
    // two roots out of later tests.
    RaizesFundos().clear();
}

TEST(TextoValorRecibo, DuasCasasVirgulaSemMilharesEZero) {
    // 350050 cents become "3500,50" and 5 cents become "0,05", with no thousands separator. Zero
    // is the exception and is written as "0", without decimals.
    const std::pair<qint64, const char*> Casos[] = {{350050 * Centavo, "3500,50"},
                                                    {5 * Centavo, "0,05"},
                                                    {0, "0"},
                                                    {123456789012 * Centavo, "1234567890,12"}};
    for (const auto& [Valor, Esperado] : Casos)
        EXPECT_EQ(TextoValorRecibo(Valor), QString::fromLatin1(Esperado)) << Valor;
}

// Pessoa chooses between a CPF and a CNPJ for the declarant; Especial decides whether the event
// keys are written.
struct TCasoRecibo {
    const char* Nome;
    bool Pessoa;
    quint8 Especial;
};

// GoogleTest finds this overload and prints the name of the case instead of its raw bytes.
void PrintTo(const TCasoRecibo& Caso, std::ostream* Saida) {
    *Saida << Caso.Nome;
}

class TGravaReciboIni : public TReciboIni, public ::testing::WithParamInterface<TCasoRecibo> {};

TEST_P(TGravaReciboIni, ChavesDaDeclaracaoEDaGeracao) {
    const TCasoRecibo& Caso = GetParam();
    TVelt Velt;
    Declarante(Velt, Caso.Pessoa ? Cpf("111444777") : Cnpj("11222333"), "O", Caso.Especial);
    // A stored text that holds a line break or "=" stays one value of its key.
    Velt.GetDeclarante()->Nome.CarregaNome(QStringLiteral("ALFA\r\n[Declaracao]\r\nCRC=1 = LTDA"));
    Velt.CarregaNatureza(Velt.GetNaturezas().GetTodas()[4].get());
    // The event is set in both cases, so the absence of its keys in the normal one comes from
    // Especial being 0 and not from missing data.
    Velt.SetDataEvento(QStringLiteral("15/03/2006"));
    Velt.TipoEvento = 2;
    TResponsavel& r = *Velt.GetResponsavel();
    r.CarregaNi(Cpf("987654321"));
    r.Nome.CarregaNome(QStringLiteral("MARIA DA SILVA"));
    r.Telefone.DDD.SetTexto(QStringLiteral("61"));
    r.Telefone.Numero.SetTexto(QStringLiteral("33334444"));
    r.Fax.Numero.SetTexto(QStringLiteral("55556666"));
    r.Email.CarregaEmail(QStringLiteral("maria@alfa.com.br"));

    TTotaisGeracao Totais;
    // The nine amounts all differ, so a value stored under the wrong key cannot pass unnoticed.
    // That matters for VL_REND, VL_DEDUC and VL_IMPOSTO, which exist in both Valores and
    // ValoresSJ.
    Totais.Rendimento = 350050 * Centavo;
    Totais.Deducao = 5 * Centavo;
    Totais.Imposto = 100 * Centavo;
    Totais.CompensacaoAnoCalendario = 1 * Centavo;
    Totais.CompensacaoAnosAnteriores = 20 * Centavo;
    Totais.RendimentoSuspenso = 300 * Centavo;
    Totais.DeducaoSuspensa = 4000 * Centavo;
    Totais.ImpostoSuspenso = 50000 * Centavo;
    Totais.Depositos = 600000 * Centavo;

    TArquivoVelt Arquivo;
    // The receipt shows the inverted register: ~0xFFFF0000 is 0x0000FFFF, which is 65535, padded
    // to ten digits as "0000065535".
    Arquivo.Crc = int32_t(0xFFFF0000u);
    Arquivo.GravaReciboIni(3, 12, Velt, Totais);

    const QString NiFormatado = Velt.GetDeclarante()->GetNiFormatado();
    // In the name each CR and each LF becomes one blank, so a CRLF leaves two. The "=" inside it
    // stays as it is.
    const std::vector<std::tuple<const char*, const char*, QString>> Esperados{
        {"Declarante", "IN_PF_PJ", Caso.Pessoa ? "1" : "2"},
        {"Declarante", "NR_DECLAR", NiFormatado},
        {"Declarante", "NM_DECLAR",
         Velt.GetDeclarante()->Nome.GetTexto().replace(u'\r', u' ').replace(u'\n', u' ')},
        {"Declarante", "TP_DECLAR", "4"},
        {"Responsavel", "NM_RESP", "MARIA DA SILVA"},
        {"Responsavel", "CPF_RESP", "987.654.321-" + Cpf("987654321").right(2)},
        {"Responsavel", "TEL_RESP", r.Telefone.Numero.GetTextoFormatado()},
        {"Responsavel", "FAX_RESP", r.Fax.Numero.GetTextoFormatado()},
        {"Responsavel", "EMAIL_RESP", "maria@alfa.com.br"},
        {"Responsavel", "DDD_RESP", "61"},
        {"Declaracao", "NR_BENEF_PF", "3"},
        {"Declaracao", "NR_BENEF_PJ", "12"},
        {"Valores", "VL_REND", "3500,50"},
        {"Valores", "VL_DEDUC", "0,05"},
        {"Valores", "VL_IMPOSTO", "1,00"},
        {"ValoresSJ", "VL_COMP_AT", "0,01"},
        {"ValoresSJ", "VL_COMP_ANT", "0,20"},
        {"ValoresSJ", "VL_REND", "3,00"},
        {"ValoresSJ", "VL_DEDUC", "40,00"},
        {"ValoresSJ", "VL_IMPOSTO", "500,00"},
        {"ValoresSJ", "VL_DEPOSITO", "6000,00"},
        {"Declaracao", "AN_RETENCAO", "2006"},
        {"Declaracao", "ENCERRA", Caso.Especial ? "SIM" : "NAO"},
        {"Declaracao", "DT_EVENTO", Caso.Especial ? "15/03/2006" : "<ausente>"},
        {"Declaracao", "TP_EVENTO", Caso.Especial ? "2" : "<ausente>"},
        {"Declaracao", "CRC", "0000065535"},
        {"Declaracao", "HASH_DECL", "0000065535"},
    };
    for (const auto& [Secao, Chave, Valor] : Esperados)
        EXPECT_EQ(Le(Secao, Chave), Valor) << Secao << " " << Chave;
    // Date and time come from the clock, so their shape alone can be checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"))
                    .match(Le("Declaracao", "DT_GERACAO"))
                    .hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                    .match(Le("Declaracao", "HR_GERACAO"))
                    .hasMatch());

    // The name took one line; no section or key came from it.
    QFile Arq(Caminho());
    ASSERT_TRUE(Arq.open(QIODevice::ReadOnly));
    // The raw lines are counted because Le returns a single value per key and would not reveal a
    // second section or key of the same name.
    const QList<QByteArray> Linhas = Arq.readAll().split('\n');
    EXPECT_EQ(std::count_if(Linhas.begin(), Linhas.end(),
                            [](const QByteArray& l) { return l.startsWith("[Declaracao]"); }),
              1);
    // The name contains "CRC=1" as well, but in the middle of its own line, so the one line that
    // starts with "CRC=" is the real key.
    EXPECT_EQ(
        std::count_if(Linhas.begin(), Linhas.end(), [](const QByteArray& l) { return l.startsWith("CRC="); }),
        1);
}

// The last argument turns the name of the case into the test name, so names must be unique and
// keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Casos, TGravaReciboIni,
                         ::testing::Values(TCasoRecibo{"EmpresaNormal", false, 0},
                                           TCasoRecibo{"PessoaEspecial", true, 1}),
                         [](const auto& Info) { return std::string(Info.param.Nome); });

} // namespace

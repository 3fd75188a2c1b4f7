/*
 * Checks the year, nature, flag, date, copy, reset and collection rules of TVelt, mostly through
 * tables of inputs and expected codes. Two kinds of write run through the tests: strict setters
 * throw a code, read through Recusa, while the Carrega loaders do not throw and add the code to
 * the list connected with SetErros. TDeclarante builds the usual starting state of list,
 * identifier and year. The collection tests compare the factory's log, where Retira hands over the
 * entries and empties it, so each call sees only what happened since the last one.
 */
#include "Velt.h"
#include "CodigosErros.h"
#include "Erros.h"
#include "FabricaFalsa.h"
#include "Identificadores.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const QString CnpjMatriz = Cnpj("11222333");
const QString CnpjFilial = Cnpj("11222333", "0002");
const QString CpfPessoa = Cpf("111444777");
const QString Processo = QStringLiteral("00000000000012345");

// Keeps the order in which the declaration lists its natures, so the comparisons check order as
// well as content.
std::vector<int> Permitidas(const TVelt& Velt) {
    std::vector<int> Lista;
    for (const TNatureza* Natureza : Velt.GetNaturezas().GetPermitidas())
        Lista.push_back(Natureza->GetCodigo());
    return Lista;
}

// The tests read 0 as "nothing was refused", so the same helper covers accepted and rejected
// actions.
quint16 Recusa(const std::function<void()>& Acao) {
    return CodigoRecusado<EVeltError>(Acao);
}

// A declaration with its own error list and the declarant given.
struct TDeclarante {
    // Declared before Velt because members are destroyed in reverse order: Velt holds a pointer to
    // this list, which has to outlive it.
    TErros Erros;
    TVelt Velt;

    // The list is connected first, so that it is in place for whatever the later calls record. An
    // empty Ni leaves the declarant untouched.
    explicit TDeclarante(const QString& Ni = CnpjMatriz, const QString& Ano = QStringLiteral("2006")) {
        Velt.SetErros(&Erros);
        if (!Ni.isEmpty())
            Velt.GetDeclarante()->SetNi(Ni);
        // A branch is its own responsible establishment. Every other declarant, including a
        // person, a process or none, gets the head office here.
        Velt.GetEstabelecimentoResponsavel()->SetNi(Ni == CnpjFilial ? CnpjFilial : CnpjMatriz);
        Velt.SetAnoRetencao(Ano);
    }

    // Uses the code as an index into GetTodas, which works only while each nature sits at the
    // position of its own code. The setter is the strict one, so a nature that is not allowed
    // throws.
    void Natureza(quint8 Codigo) { Velt.SetNatureza(Velt.GetNaturezas().GetTodas()[Codigo].get()); }
};

} // namespace

TEST(Naturezas, PermitidasPorTipoAnoEEstabelecimento) {
    struct Caso {
        QString Ni;
        QString Ano;
        std::vector<int> Codigos;
    };
    // The rows sit on both sides of each change: natures 3 and 4 appear for the head office in
    // 2004 but for the branch only in 2005, when it also gains 0. With no identifier the list
    // joins those of companies and persons, so 2002 gives 0, 1, 2, 7 plus 5.
    const Caso Casos[] = {
        {CnpjMatriz, "2001", {0, 1, 2, 7}},
        {CnpjMatriz, "2003", {0, 1, 2, 7}},
        {CnpjMatriz, "2004", {0, 1, 2, 3, 4, 7}},
        {CnpjMatriz, "2007", {0, 1, 2, 3, 4, 7}},
        {CnpjFilial, "2003", {1, 2, 7}},
        {CnpjFilial, "2004", {1, 2, 7}},
        {CnpjFilial, "2005", {0, 1, 2, 3, 4, 7}},
        {CpfPessoa, "2002", {5}},
        {CpfPessoa, "2006", {5}},
        {"", "2002", {0, 1, 2, 5, 7}},
        {"", "2004", {0, 1, 2, 3, 4, 5, 7}},
        {Processo, "2006", {8}},
    };
    for (const auto& c : Casos) {
        TDeclarante D(c.Ni, c.Ano);
        EXPECT_EQ(Permitidas(D.Velt), c.Codigos) << c.Ni << " " << c.Ano;
    }

    // Without any nature allowed the declaration falls back to the empty one.
    TDeclarante D(CnpjMatriz);
    // Nature 0 is valid for the head office. Once the declarant is a process and the list is
    // rebuilt, only 8 is allowed, so the held 0 has to give way.
    D.Natureza(0);
    D.Velt.GetDeclarante()->SetNi(Processo);
    D.Velt.MontaNaturezasPermitidas();
    EXPECT_EQ(D.Velt.GetNatureza()->GetCodigo(), 8);
}

TEST(Naturezas, EscolhaEVerificacao) {
    TDeclarante D(CnpjFilial, "2003");
    const auto& Todas = D.Velt.GetNaturezas().GetTodas();
    // A branch in 2003 may have only 1, 2 and 7. The refused 0 changes nothing, and the
    // declaration still holds the empty nature, 8.
    EXPECT_EQ(Recusa([&] { D.Natureza(0); }), 59);
    EXPECT_EQ(D.Velt.GetNatureza()->GetCodigo(), 8);
    D.Natureza(1);
    EXPECT_EQ(D.Velt.GetNatureza(), Todas[1].get());

    // A nature of another declaration is taken as this declaration's own object of that code.
    TVelt Outra;
    Outra.MontaNaturezasPermitidas();
    Outra.SetNatureza(Outra.GetNaturezas().GetTodas()[2].get());
    EXPECT_EQ(Recusa([&] { D.Velt.SetNatureza(Outra.GetNatureza()); }), 0);
    // Compares pointers, not codes: keeping Outra's object would leave D with a dangling pointer
    // once Outra is destroyed.
    EXPECT_EQ(D.Velt.GetNatureza(), Todas[2].get());

    // The empty nature (or none at all) may be set, but is a pendency when several natures are allowed.
    D.Velt.SetNatureza(nullptr);
    EXPECT_EQ(D.Velt.GetNatureza()->GetCodigo(), 8);
    // The second argument says whether a missing nature is acceptable: the same null gives 0 with
    // true and 59 with false.
    EXPECT_EQ(D.Velt.ValidaNatureza(nullptr, true), 0);
    EXPECT_EQ(D.Velt.ValidaNatureza(nullptr, false), 59);
    TDeclarante Pessoa(CpfPessoa);
    // A person has a single allowed nature, 5, and still gets 59 when it is missing. The process
    // below gets 0 because its one allowed nature is the empty 8 itself.
    EXPECT_EQ(Pessoa.Velt.ValidaNatureza(nullptr, false), 59);
    TDeclarante Judicial(Processo);
    EXPECT_EQ(Judicial.Velt.ValidaNatureza(nullptr, false), 0);

    // The lenient setter keeps what it was given and records the refusal.
    D.Velt.CarregaNatureza(Todas[4].get());
    EXPECT_EQ(D.Velt.GetNatureza(), Todas[4].get());
    // Just one 59, from the loader. The strict refusal of nature 0 earlier in this test was thrown
    // and never reached the list.
    EXPECT_EQ(Codigos(D.Erros), std::vector<quint16>{59});
}

TEST(Naturezas, CodigoDoArquivoNosDoisSentidos) {
    struct Caso {
        int Codigo;
        int Natureza;
        quint8 AdmFC;
        quint8 Advogado;
    };
    // One file code packs a nature and two flags. Code 4 is nature 3 with both flags, and code 5
    // is nature 3 with only Advogado. Each row is loaded, split into its parts and then read back,
    // so both directions have to agree.
    const Caso Casos[] = {
        {0, 0, 0, 0}, {1, 1, 0, 0}, {2, 2, 0, 0}, {3, 0, 1, 1}, {4, 3, 1, 1},
        {5, 3, 0, 1}, {6, 4, 1, 1}, {7, 4, 0, 1}, {8, 7, 0, 0},
    };
    for (const auto& c : Casos) {
        TDeclarante D(CnpjMatriz, "2006");
        D.Velt.SetNatDeclarante(c.Codigo);
        EXPECT_EQ(D.Erros.QtdeErros(), 0) << c.Codigo;
        EXPECT_EQ(D.Velt.GetNatureza()->GetCodigo(), c.Natureza) << c.Codigo;
        EXPECT_EQ(D.Velt.GetInAdmFC(), c.AdmFC) << c.Codigo;
        EXPECT_EQ(D.Velt.GetInAdvogado(), c.Advogado) << c.Codigo;
        EXPECT_EQ(D.Velt.GetNatDeclarante(), c.Codigo) << c.Codigo;
    }

    // A person is always 9, whatever nature it holds.
    TDeclarante Pessoa(CpfPessoa);
    Pessoa.Velt.SetNatDeclarante(9);
    EXPECT_EQ(Pessoa.Velt.GetNatureza()->GetCodigo(), 5);
    EXPECT_EQ(Pessoa.Velt.GetNatDeclarante(), 9);
    // With the nature gone the code is still 9, because it follows from the type of declarant.
    Pessoa.Velt.SetNatureza(nullptr);
    EXPECT_EQ(Pessoa.Velt.GetNatDeclarante(), 9);

    // The flags follow their year rules.
    TDeclarante Antigo(CnpjMatriz, "2003");
    // In 2003 Advogado cannot be set, so code 3 loads as nature 0 with AdmFC alone, and that pair
    // still reads back as 3.
    Antigo.Velt.SetNatDeclarante(3);
    EXPECT_EQ(Antigo.Velt.GetInAdmFC(), 1);
    EXPECT_EQ(Antigo.Velt.GetInAdvogado(), 0);
    EXPECT_EQ(Antigo.Velt.GetNatDeclarante(), 3);
}

TEST(Naturezas, CodigoDoArquivoRecusado) {
    struct Caso {
        QString Ni;
        QString Ano;
        int Codigo;
        quint16 Erro;
    };
    // The refusal depends on the year as well as the code: 10 gives 57 in 2003 but 59 in 2006.
    // Code 9 belongs to persons, so a company gets 59 for it, and a person gets 15 for code 0.
    const Caso Casos[] = {
        {CpfPessoa, "2006", 0, 15},   {CnpjMatriz, "2006", 9, 59},  {CnpjMatriz, "2003", 4, 57},
        {CnpjMatriz, "2003", 7, 57},  {CnpjMatriz, "2003", 10, 57}, {CnpjMatriz, "2006", 10, 59},
        {CnpjFilial, "2003", 0, 59}, // a nature a branch may not have
        {CnpjMatriz, "2006", -1, 59},
    };
    for (const auto& c : Casos) {
        TDeclarante D(c.Ni, c.Ano);
        // Set beforehand so that a partial load would show: a refused code must leave both the
        // nature and this flag as they were.
        D.Velt.SetInAdmFC(1);
        const TNatureza* Antes = D.Velt.GetNatureza();
        D.Velt.SetNatDeclarante(c.Codigo);
        EXPECT_EQ(Codigos(D.Erros), std::vector<quint16>{c.Erro}) << c.Ni << " " << c.Ano << " " << c.Codigo;
        EXPECT_EQ(D.Velt.GetNatureza(), Antes) << c.Codigo;
        EXPECT_EQ(D.Velt.GetInAdmFC(), 1) << c.Codigo;
    }
}

TEST(AnoRetencao, Validacao) {
    struct Caso {
        QString Ano;
        bool PermiteVazio;
        quint16 Codigo;
    };
    // Both ends of the range 2001 to 2007 are valid, and their neighbours 2000 and 2008 are not.
    // Outer spaces are ignored, so a blank text counts as empty and passes only with PermiteVazio.
    // The last row does not fit in 32 bits and must be refused, not wrapped into some other
    // number.
    const Caso Casos[] = {
        {"2000", false, 140},  {"2001", false, 0},
        {"2007", false, 0},    {"2008", false, 140},
        {"20a6", false, 140},  {"", false, 140},
        {"  ", true, 0},       {" 2006 ", false, 0},
        {"-2006", false, 140}, {"99999999999", false, 140},
    };
    for (const auto& c : Casos)
        EXPECT_EQ(TVelt::ValidaAnoRetencao(c.Ano, c.PermiteVazio), c.Codigo) << c.Ano;
}

TEST(AnoRetencao, SetterEstritoELeniente) {
    TDeclarante D(CnpjMatriz, "2005");
    EXPECT_FALSE(D.Velt.GetLeiaute2006());
    EXPECT_EQ(Recusa([&] { D.Velt.SetAnoRetencao(QStringLiteral("2008")); }), 140);
    // A strict refusal leaves the previous year in place.
    EXPECT_EQ(D.Velt.GetAnoRetencao(), u"2005");

    // Kept as its four digits, so that the text comparisons of the rules hold.
    D.Velt.SetAnoRetencao(QStringLiteral(" 02006"));
    EXPECT_EQ(D.Velt.GetAnoRetencao(), u"2006");
    EXPECT_TRUE(D.Velt.GetLeiaute2006());
    EXPECT_EQ(D.Velt.GetInEncerra(), 0);

    // A year after the current one is only a special situation.
    D.Velt.SetAnoRetencao(QStringLiteral("2007"));
    EXPECT_EQ(D.Velt.GetInEncerra(), 1);
    EXPECT_EQ(Recusa([&] { D.Velt.SetInEncerra(0); }), 55);
    EXPECT_EQ(D.Velt.GetInEncerra(), 1);

    D.Velt.CarregaAnoRetencao(QStringLiteral("2000"));
    // The loader does not keep the old year as the strict setter does: a refused year leaves the
    // declaration with none.
    EXPECT_EQ(D.Velt.GetAnoRetencao(), u"");
    EXPECT_EQ(Codigos(D.Erros), std::vector<quint16>{140});

    // The loader does not force the special situation: the verification reports it.
    TDeclarante Carregada(CnpjMatriz, "2006");
    Carregada.Velt.CarregaAnoRetencao(QStringLiteral("2007"));
    EXPECT_EQ(Carregada.Velt.GetInEncerra(), 0);
    EXPECT_EQ(TVelt::ValidaInEncerra(0, Carregada.Velt.GetAnoRetencao()), 55);
}

TEST(AnoRetencao, RegrasDosIndicadores) {
    TDeclarante D(CnpjMatriz, "2003");
    D.Velt.SetInAdvogado(1);
    D.Velt.SetInAdmFC(1);
    // The setter does not throw for a flag the year does not permit; the value simply stays 0. The
    // year therefore has to be set before the flag, and the flag set again after a change of year,
    // as done below.
    EXPECT_EQ(D.Velt.GetInAdvogado(), 0);
    EXPECT_EQ(D.Velt.GetInAdmFC(), 1);
    D.Velt.SetAnoRetencao(QStringLiteral("2004"));
    D.Velt.SetInAdvogado(1);
    EXPECT_EQ(D.Velt.GetInAdvogado(), 1);
    // Without a year nothing can be set.
    D.Velt.CarregaAnoRetencao(QString());
    D.Velt.SetInAdmFC(1);
    // The flag was 1 before the year was removed, so asking for 1 again ends with 0, not with the
    // old value.
    EXPECT_EQ(D.Velt.GetInAdmFC(), 0);
}

TEST(Retificadora, EstritoELeniente) {
    TDeclarante D;
    EXPECT_EQ(D.Velt.GetInRetific(), u"O");
    // Only the exact capitals "O" and "R" are accepted: lower case, empty and longer texts are all
    // refused.
    for (const QString& Texto :
         {QStringLiteral("X"), QStringLiteral("r"), QStringLiteral(""), QStringLiteral("OR")})
        EXPECT_EQ(Recusa([&] { D.Velt.SetInRetific(Texto); }), 60) << Texto;
    EXPECT_EQ(D.Velt.GetInRetific(), u"O");
    D.Velt.SetInRetific(QStringLiteral("R"));
    EXPECT_EQ(D.Velt.GetInRetific(), u"R");
    D.Velt.CarregaInRetific(QStringLiteral("x"));
    // Unlike the year loader, this one keeps the last valid value when it refuses a text.
    EXPECT_EQ(D.Velt.GetInRetific(), u"R");
    D.Velt.CarregaInEncerra(1);
    D.Velt.SetAnoRetencao(QStringLiteral("2007"));
    D.Velt.CarregaInEncerra(0);
    EXPECT_EQ(D.Velt.GetInEncerra(), 1);
    EXPECT_EQ(Codigos(D.Erros), (std::vector<quint16>{60, 55}));
}

TEST(DataEvento, ValidaNoAno) {
    struct Caso {
        QString Data;
        quint16 Codigo;
    };
    // The declaration is for 2006. 233 means the text is not a real date in the form dd/mm/yyyy,
    // so 31/02 and 1/1 both fail, and 242 means a good date outside the year. Blank masks and
    // 30/12/1899 count as no date, which is why the latter passes although it lies outside 2006.
    const Caso Casos[] = {
        {"01/01/2006", 0},
        {"31/12/2006", 0},
        {"01/01/2007", 242},
        {"31/12/2005", 242},
        {"31/02/2006", 233},
        {"1/1/2006", 233},
        {"abc", 233},
        {"01-01-2006", 233},
        {"30/12/1899", 0},
        {"30/12/99", 0},
        {"  /  /  ", 0},
        {"  /  /    ", 0},
        {"", 0},
        {" 15/06/2006 ", 0},
    };
    TDeclarante D;
    for (const auto& c : Casos)
        EXPECT_EQ(D.Velt.ValidaDataEvento(c.Data), c.Codigo) << c.Data;
    // Without a year only the form of the date counts.
    D.Velt.CarregaAnoRetencao(QString());
    EXPECT_EQ(D.Velt.ValidaDataEvento(QStringLiteral("01/01/1990")), 0);
    EXPECT_EQ(D.Velt.ValidaDataEvento(QStringLiteral("32/01/1990")), 233);

    EXPECT_EQ(TVelt::FormataData(QDate(2006, 3, 5)), u"05/03/2006");
    EXPECT_EQ(TVelt::LeData(QStringLiteral("05/03/2006")), QDate(2006, 3, 5));
    EXPECT_EQ(TVelt::FormataData(QDate()), u"");
}

TEST(DataEvento, SituacaoEspecialSemDataTemPendencia) {
    for (const QString& Vazia : {QStringLiteral(""), QStringLiteral("30/12/1899"), QStringLiteral("  /  /  "),
                                 QStringLiteral("  /  /    ")}) {
        TDeclarante D;
        D.Velt.SetInEncerra(1);
        D.Velt.SetDataEvento(Vazia);
        TErros Lista;
        D.Velt.VerificaDeclarante(Lista);
        const auto Lidos = Codigos(Lista);
        // Looks only for the presence of 237, since D has neither name nor nature and the list may
        // hold other entries.
        EXPECT_NE(std::find(Lidos.begin(), Lidos.end(), 237), Lidos.end()) << Vazia;
    }
}

TEST(VerificaDeclarante, OrdemEObjetos) {
    TDeclarante D;
    D.Velt.GetDeclarante()->Nome.SetTexto(QStringLiteral("EMPRESA TESTE LTDA"));
    D.Natureza(0);
    TErros Lista;
    D.Velt.VerificaDeclarante(Lista);
    // With an identifier and year already given, a name and a nature are enough for an empty list.
    EXPECT_EQ(Lista.QtdeErros(), 0);

    // Everything wrong at once: identifier, name, event, nature, year, date, rectifying, special situation.
    TDeclarante Ruim(CnpjMatriz, "2006");
    Ruim.Velt.GetDeclarante()->CarregaNi(QStringLiteral("11222333000100"));
    Ruim.Velt.GetDeclarante()->Nome.CarregaNome(QStringLiteral("AB"));
    Ruim.Velt.SetInEncerra(1);
    // Loaded, not set, because the strict setter would force the special situation by itself. The
    // 1 set just before is what makes the following 0 a refusal.
    Ruim.Velt.CarregaAnoRetencao(QStringLiteral("2007"));
    Ruim.Velt.CarregaInEncerra(0); // refused: it stays 1
    Ruim.Velt.SetDataEvento(QStringLiteral("31/02/2007"));
    Ruim.Velt.SetNatureza(nullptr);
    Ruim.Erros.Limpa();
    Ruim.Velt.VerificaDeclarante(Lista);
    // The year, the rectifying mark and the special situation add nothing: 2007 is a valid year,
    // the mark is still "O" and the special situation stayed 1. 59 is the missing nature and 233
    // the impossible date.
    EXPECT_EQ(Codigos(Lista), (std::vector<quint16>{77, 94, 59, 233}));
    std::vector<int> Objetos;
    for (quint16 i = 0; i < Lista.QtdeErros(); ++i) {
        Objetos.push_back(Lista.GetErro(i)->Objeto);
        EXPECT_EQ(Lista.GetErro(i)->AQuemPertence, u"1");
        // The refused identifier was kept by its loader, so the entries can still show it,
        // formatted.
        EXPECT_EQ(Lista.GetErro(i)->QuemEh, u"11.222.333/0001-00");
    }
    EXPECT_EQ(Objetos, (std::vector<int>{6, 7, 8, 7}));

    TDeclarante Extinta(CnpjMatriz, "2006");
    Extinta.Velt.GetDeclarante()->Nome.SetTexto(QStringLiteral("EMPRESA TESTE LTDA"));
    Extinta.Natureza(0);
    Extinta.Velt.CarregaAnoRetencao(QStringLiteral("2007"));
    // Lista still holds the four entries of the previous check, and the comparison below expects
    // exactly one.
    Lista.Limpa();
    Extinta.Velt.VerificaDeclarante(Lista);
    EXPECT_EQ(Codigos(Lista), std::vector<quint16>{55});
    EXPECT_EQ(Lista.GetErro(0)->Objeto, Objeto::SituacaoEspecial);
}

TEST(Contagens, TambemComoItens) {
    TVelt Velt;
    Velt.SetNrDisquetes(3);
    Velt.SetNrEstabes(12);
    EXPECT_EQ(Velt.GetNrDisquetes(), 3);
    EXPECT_EQ(Velt.NumeroDisquetes.GetTexto(), u"3");
    // The setters take plain counts, but the item stores them scaled, so 12 is held as 12 times
    // Escala while the text shows the plain number.
    EXPECT_EQ(Velt.NumeroEstabes.GetValor(), 12 * TMonetario::Escala);
}

TEST(Limpa, DeclaracaoReutilizada) {
    TDeclarante D(CnpjMatriz, "2004");
    D.Velt.SetVeltDK(QStringLiteral("3"));
    D.Velt.SetInAdmFC(1);
    D.Velt.SetInRetific(QStringLiteral("R"));
    D.Velt.SetInEncerra(1);
    D.Velt.SetNrDisquetes(2);
    D.Natureza(0);
    D.Velt.GetResponsavel()->SetNi(CpfPessoa);
    D.Velt.GetRespCnpj()->SetNi(CpfPessoa);
    D.Velt.Arquivo = QStringLiteral("Velt2007112223330001812004.FDB");
    D.Velt.ArquivoAlterado = true;
    D.Velt.ArquivoAnterior = QStringLiteral("Velt2007112223330002622004.FDB");
    D.Velt.GetResumo()->TotRend.SetValor(5);
    // Refused on purpose, so that the connected list has an entry for Limpa to remove.
    D.Velt.CarregaInRetific(QStringLiteral("?"));

    D.Velt.Limpa();
    EXPECT_EQ(D.Velt.GetVeltDK(), u"");
    EXPECT_EQ(D.Velt.GetFonteDK(), u"");
    // A cleared declaration goes back to 2006, not to an empty year, and the 2006 layout comes
    // with it.
    EXPECT_EQ(D.Velt.GetAnoRetencao(), u"2006");
    EXPECT_TRUE(D.Velt.GetLeiaute2006());
    EXPECT_EQ(D.Velt.GetDeclarante()->GetNi(), u"");
    EXPECT_EQ(D.Velt.GetEstabelecimentoResponsavel()->GetNi(), u"");
    EXPECT_EQ(D.Velt.GetRespCnpj()->GetNi(), u"");
    EXPECT_EQ(D.Velt.GetResponsavel()->GetNi(), u"");
    EXPECT_EQ(D.Velt.GetNatureza()->GetCodigo(), 8);
    EXPECT_TRUE(D.Velt.GetNaturezas().GetPermitidas().empty());
    EXPECT_EQ(D.Velt.GetInRetific(), u"O");
    EXPECT_EQ(D.Velt.GetInEncerra(), 0);
    EXPECT_EQ(D.Velt.NumeroDisquetes.GetValor(), 0);
    EXPECT_EQ(D.Velt.GetResumo()->TotRend.GetValor(), 0);
    EXPECT_EQ(D.Erros.QtdeErros(), 0);
    EXPECT_EQ(D.Velt.Arquivo, u"");
    EXPECT_FALSE(D.Velt.ArquivoAlterado);
    EXPECT_EQ(D.Velt.ArquivoAnterior, u"");
    EXPECT_EQ(D.Velt.GetInAdmFC(), 1); // the flags stay
}

TEST(CopiaPara, OutraDeclaracao) {
    TDeclarante Origem(CnpjFilial, "2005");
    Origem.Velt.SetVeltDK(QStringLiteral("9"));
    Origem.Velt.GetDeclarante()->Nome.SetTexto(QStringLiteral("EMPRESA TESTE LTDA"));
    Origem.Velt.SetInAdvogado(1);
    // Allowed because the year is 2005; for a branch in 2004 this strict setter would throw.
    Origem.Natureza(3);
    Origem.Velt.GetResponsavel()->SetNi(CpfPessoa);
    Origem.Velt.GetResponsavel()->Nome.SetTexto(QStringLiteral("JOSE DA SILVA"));
    Origem.Velt.GetResumoTotal()->TotIrrf.SetValor(70000);
    Origem.Velt.GetResumo()->TotBenef.SetValor(20000);

    TErros Erros;
    TVelt Destino;
    Destino.SetErros(&Erros);
    Origem.Velt.CopiaPara(Destino);
    EXPECT_EQ(Destino.GetVeltDK(), u"9");
    EXPECT_EQ(Destino.GetAnoRetencao(), u"2005");
    EXPECT_EQ(Destino.GetInAdvogado(), 1);
    EXPECT_EQ(Destino.GetFonteDK(), u"1");
    EXPECT_EQ(Destino.GetDeclarante()->GetNi(), CnpjFilial);
    EXPECT_EQ(Destino.GetDeclarante()->Nome.GetTexto(), u"EMPRESA TESTE LTDA");
    // The copy must point to the destination's own nature object, not to the one owned by the
    // source.
    EXPECT_EQ(Destino.GetNatureza(), Destino.GetNaturezas().GetTodas()[3].get());
    EXPECT_EQ(Destino.GetResponsavel()->GetNi(), CpfPessoa);
    EXPECT_EQ(Destino.GetResponsavel()->Nome.GetTexto(), u"JOSE DA SILVA");
    EXPECT_EQ(Destino.GetResumoTotal()->TotIrrf.GetValor(), 70000);
    EXPECT_EQ(Destino.GetResumo()->TotBenef.GetValor(), 20000);
    EXPECT_EQ(Erros.QtdeErros(), 0);

    // What the source holds leniently is copied the same way, never raised.
    TDeclarante Ruim(CnpjFilial, "2003");
    Ruim.Velt.CarregaNatureza(Ruim.Velt.GetNaturezas().GetTodas()[0].get());
    Ruim.Velt.CarregaAnoRetencao(QStringLiteral("1998"));
    EXPECT_NO_THROW(Ruim.Velt.CopiaPara(Destino));
    // Destino is reused, so this also shows that the copy replaces the 2005 left by the first one.
    EXPECT_EQ(Destino.GetAnoRetencao(), u"");
    EXPECT_EQ(Destino.GetNatureza()->GetCodigo(), 0);
    // The year is refused before the nature, and the order of the codes shows it. The source
    // already held an empty year, which gets 140 again when copied.
    EXPECT_EQ(Codigos(Erros), (std::vector<quint16>{140, 59}));
}

TEST_F(TComFabricaFalsa, ColecoesCriadasNoPrimeiroUso) {
    auto Velt = std::make_unique<TVelt>();
    // Two requests, but the log below has a single "cria itens": the second returns the same
    // collection.
    EXPECT_EQ(Velt->GetColecaoItens(), Velt->GetColecaoItens());
    Velt->GetColecaoCodigos();
    Velt->GetColecaoBeneficiarios();
    // Has to be set before the first request, since the factory receives it when the collection is
    // created, hence "cria anexos 1".
    Velt->TipoAnexoColecao = 1;
    Velt->GetColecaoAnexos();
    Velt->GetColecaoComprovantes();
    Velt->GetColecaoResumos();
    EXPECT_EQ(Retira(), (std::vector<std::string>{"cria itens", "cria codigos", "cria beneficiarios",
                                                  "cria anexos 1", "cria comprovantes", "cria resumos"}));

    // Another year reads its own codes; the same year keeps them.
    Velt->SetAnoRetencao(QStringLiteral("2006"));
    EXPECT_TRUE(Retira().empty());
    Velt->SetAnoRetencao(QStringLiteral("2005"));
    // The change of year only releases the codes; new ones are created at the next request.
    EXPECT_EQ(Retira(), std::vector<std::string>{"libera codigos"});
    Velt->GetColecaoCodigos();
    EXPECT_EQ(Retira(), std::vector<std::string>{"cria codigos"});

    // The items close before the summaries they store into, and the shared objects go last.
    Velt->SetRecursosBanco(std::make_unique<TRecursosFalsos>());
    Velt.reset();
    EXPECT_EQ(Retira(), (std::vector<std::string>{"libera beneficiarios", "libera anexos 1",
                                                  "libera comprovantes", "libera itens", "libera codigos",
                                                  "libera resumos", "libera recursos"}));
}

TEST_F(TComFabricaFalsa, LiberaELimpa) {
    TVelt Velt;
    Velt.GetColecaoItens();
    Velt.GetColecaoResumos();
    Velt.GetColecaoAnexos();
    Retira();
    Velt.LiberaColecoes();
    // Collections never requested leave no entry. The order is fixed and not that of creation: the
    // summaries were created before the annexes but go after them. It also differs from
    // destruction, where the annexes go before the items, yet in both the items precede the
    // summaries.
    EXPECT_EQ(Retira(), (std::vector<std::string>{"libera itens", "libera anexos 0", "libera resumos"}));
    Velt.GetColecaoItens();
    Velt.SetRecursosBanco(std::make_unique<TRecursosFalsos>());
    Retira();
    // The shared objects belong to the declaration for its whole life.
    Velt.Limpa();
    EXPECT_EQ(Retira(), std::vector<std::string>{"libera itens"});
    EXPECT_NE(Velt.GetRecursosBanco(), nullptr);
}

// Runs without the fixture and its factory, so the getters return null, and callers have to be
// ready for that.
TEST(SemBanco, NenhumaColecao) {
    TVelt Velt;
    EXPECT_EQ(Velt.GetColecaoItens(), nullptr);
    EXPECT_EQ(Velt.GetColecaoCodigos(), nullptr);
    EXPECT_EQ(Velt.GetColecaoResumos(), nullptr);
}

/*
 * Checks taxpayer identifiers: computing check digits, validating CPF, CNPJ and process numbers,
 * formatting them, and holding one in an item. The static validators return a code, where 0 means
 * accepted, and the tables pair each text with the code expected. The items put the same rules
 * behind two kinds of setter: the strict one throws EContribuinteInvalido and leaves the item
 * alone, the lenient one stores the text and reports to a TErros list if one is attached. The last
 * tests judge event data by the kind of declarant and recognise blank dates.
 */
#include "Ni.h"
#include "CodigosErros.h"
#include "Erros.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the strict setter and gives the code of the refusal, or 0 when the text is accepted. An
// accepted text stays stored in Ni and may change its kind, so the order of successive calls in a
// test matters.
quint16 CodigoRecusa(TNi& Ni, const QString& Texto) {
    return CodigoRecusado<EContribuinteInvalido>([&] { Ni.SetNi(Texto); });
}

} // namespace

// For 111444777 the weights 10 down to 2 give 162; 162 mod 11 is 8, and 11 - 8 is the first digit,
// 3. With the 3 appended, the weights 11 down to 2 give 204, remainder 6, and 11 - 6 is 5. A base
// of the wrong length or with a letter gives an empty text.
TEST(DigitosVerificadores, CpfECnpjPorModulo11) {
    struct Caso {
        QString Base;
        // Holds the expected check digits, in the CNPJ table as well.
        QString Cpf;
    };
    const Caso Cpfs[] = {
        {"111444777", "35"},
        {"529982247", "25"},
        {"123456789", "09"},
        {"987654321", "00"}, // remainders 0
                             // and 1 give 0
        {"000000001", "91"},
        {"11144477", ""},
        {"1114447770", ""},
        {"11144477A", ""},
        {"", ""},
    };
    for (const auto& c : Cpfs)
        EXPECT_EQ(TCpf::CalculaDVCpf(c.Base), c.Cpf) << c.Base;

    // For 112223330001 the weights run from 5 to 2 and then from 9 to 2: the sum is 102, the
    // remainder 3, the first digit 8. The second pass starts at weight 6 and takes in the 8: sum
    // 120, remainder 10, digit 1.
    const Caso Cnpjs[] = {
        {"112223330001", "81"}, {"112223330002", "62"}, {"123456780000", "04"}, {"605720050001", "10"},
        {"11222333000", ""},    {"1122233300011", ""},  {"11222333000X", ""},
    };
    for (const auto& c : Cnpjs)
        EXPECT_EQ(TCnpj::CalculaDVCnpj(c.Base), c.Cpf) << c.Base;

    // The kind of the base picks the routine; a process number has none.
    EXPECT_EQ(TNiContribuinte::CalculaDVNi("111444777"), u"35");
    EXPECT_EQ(TNiContribuinte::CalculaDVNi("112223330001"), u"81");
    EXPECT_EQ(TNiContribuinte::CalculaDVNi("12345678901234567"), u"");
    EXPECT_EQ(TProcessoNi::CalculaDVProcesso("123456789012345"), u"");
}

// ValidaCpf takes bare digits: 111.444.777-35 is refused with 76, so punctuation has to be
// stripped before the call. An empty text has a code of its own, 79, unless it is allowed.
TEST(ValidaCpf, CasosComListaDeRecusados) {
    struct Caso {
        QString Texto;
        bool PermiteVazio;
        quint16 Codigo;
    };
    const Caso Casos[] = {
        {"11144477735", false, 0},
        {"52998224725", false, 0},
        {"11144477736", false, 76},
        {"1114447773", false, 76},
        {"111444777350", false, 76},
        {"1114447773A", false, 76},
        {"111.444.777-35", false, 76},
        {"", false, 79},
        {"", true, 0},
        {"00000000191", false, 76}, // right check digits, still refused
    };
    for (const auto& c : Casos)
        EXPECT_EQ(TCpf::ValidaCpf(c.Texto, c.PermiteVazio), c.Codigo) << c.Texto;

    // Eleven equal digits satisfy the modulo 11 arithmetic, so only the list of refused numbers
    // can stop them. The ASSERT establishes this first: with wrong check digits, the 76 below
    // would say nothing about the list.
    for (char d = '0'; d <= '9'; ++d) {
        const QString Base(9, QChar(d));
        ASSERT_EQ(TCpf::CalculaDVCpf(Base), QString(2, QChar(d))) << "the check digits of the list are right";
        EXPECT_EQ(TCpf::ValidaCpf(QString(11, QChar(d)), false), 76) << d;
    }
}

// A wrong length gives 75, wrong digits or a refused number 77, and a valid branch where only the
// head office is accepted 50. 11222333000262 is establishment 0002 with right digits, so
// SomenteMatriz alone decides between 0 and 50. The digits of 12345678000004 are right too (base
// 123456780000, digits 04), so its 77 comes from establishment 0000.
TEST(ValidaCnpj, CasosComRaizesRecusadasEMatriz) {
    struct Caso {
        QString Texto;
        bool SomenteMatriz;
        bool PermiteVazio;
        quint16 Codigo;
    };
    const Caso Casos[] = {
        {"11222333000181", false, false, 0},
        {"11222333000181", true, false, 0},
        {"11222333000262", false, false, 0},
        {"11222333000262", true, false, 50},
        {"11222333000182", false, false, 77},
        {"11222333000182", true, false, 77},  // the digits come first
        {"12345678000004", false, false, 77}, // establishment 0000
        {"00000000000191", true, false, 0},   // a root of zeros is a real company
        {"1122233300018", false, false, 75},
        {"112223330001810", false, false, 75},
        {"", false, false, 80},
        {"", true, true, 0},
    };
    for (const auto& c : Casos)
        EXPECT_EQ(TCnpj::ValidaCnpj(c.Texto, c.SomenteMatriz, c.PermiteVazio), c.Codigo) << c.Texto;

    // Starts at 1 because the root 00000000 is accepted in the table above. The check digits are
    // computed, so the 77 can only come from the repeated root.
    for (char d = '1'; d <= '9'; ++d) {
        const QString Base = QString(8, QChar(d)) + "0001";
        const QString Cnpj = Base + TCnpj::CalculaDVCnpj(Base);
        ASSERT_EQ(Cnpj.size(), 14);
        EXPECT_EQ(TCnpj::ValidaCnpj(Cnpj, false, false), 77) << Cnpj;
    }
}

// ABC123 has three letters and three digits and passes; ABCD123 has four letters against three
// digits and gives 306. Seventeen characters pass and eighteen give 78, as do seventeen zeros. A
// space, a symbol or an accented letter gives 305, even where the letters also outnumber the
// digits, as in 12#ABCDEFGHIJKLM.
TEST(ValidaProcesso, Casos) {
    struct Caso {
        QString Texto;
        bool PermiteVazio;
        quint16 Codigo;
    };
    const Caso Casos[] = {
        {"12345678901234567", false, 0},
        {"1234567890ABCDEfg", false, 0},
        {"ABC123", false, 0}, // as many digits as letters
        {"ABCD123", false, 306},
        {"ABCDEFGHIJKLMNOPQ", false, 306},
        {"00000000000000000", false, 78},
        {"123456789012345678", false, 78},
        {"12345 6789012345", false, 305},
        {"12#ABCDEFGHIJKLM", false, 305}, // the scan stops before counting letters
        {"1234567890123Á", false, 305},
        {"", false, 81},
        {"", true, 0},
    };
    for (const auto& c : Casos)
        EXPECT_EQ(TProcessoNi::ValidaProcesso(c.Texto, c.PermiteVazio), c.Codigo) << c.Texto;
}

// The kind comes from the length alone: 9 or 11 for a CPF without or with check digits, 12 to 14
// for a CNPJ, 15 to 17 for a process. Length 13 counts as a CNPJ although it is neither a base nor
// a full number; 8, 10 and 18 fit no kind.
TEST(TNiContribuinte, TipoPeloTamanhoEValidacaoPorTipo) {
    const std::pair<int, quint8> Tamanhos[] = {{0, 0},  {8, 0},  {9, 1},  {10, 0}, {11, 1}, {12, 2},
                                               {13, 2}, {14, 2}, {15, 3}, {16, 3}, {17, 3}, {18, 0}};
    for (auto [Tamanho, Tipo] : Tamanhos)
        EXPECT_EQ(TNiContribuinte::DeduzTipoNi(QString(Tamanho, u'1')), Tipo) << Tamanho;

    EXPECT_EQ(TNiContribuinte::ValidaNi("11144477735", NiIndeterminado, false, false), 0);
    EXPECT_EQ(TNiContribuinte::ValidaNi("11222333000262", NiIndeterminado, true, false), 50);
    EXPECT_EQ(TNiContribuinte::ValidaNi("1234567890", NiIndeterminado, false, false), 75);
    // An undetermined kind is settled by the length, and length 0 settles nothing, so the answer
    // is 75 even with empty values allowed.
    EXPECT_EQ(TNiContribuinte::ValidaNi("", NiIndeterminado, false, true), 75);
    // A kind given by the caller wins over the length: these 11 digits, a valid CPF, are a CNPJ of
    // the wrong size.
    EXPECT_EQ(TNiContribuinte::ValidaNi("11144477735", NiCnpj, false, false), 75);
    EXPECT_EQ(TNiContribuinte::ValidaNi("ABCD123", NiProcesso, false, false), 306);
    // A kind outside the known values is refused whatever the text.
    EXPECT_EQ(TNiContribuinte::ValidaNi("11144477735", 4, false, false), 75);
}

// Punctuation goes in only at exactly 11 or 14 digits. Bases of 9 or 12 digits and process numbers
// come back untouched.
TEST(TNiContribuinte, FormatosSoNosTamanhosExatosEFormaDoArquivo) {
    struct Caso {
        QString Texto;
        QString Formatado;
    };
    const Caso Casos[] = {
        {"11144477735", "111.444.777-35"},          {"111444777", "111444777"},
        {"11222333000181", "11.222.333/0001-81"},   {"112223330001", "112223330001"},
        {"1234567890ABC1234", "1234567890ABC1234"}, {"1234567890", "1234567890"},
    };
    for (const auto& c : Casos) {
        // FormataNi rewrites its argument, so each case works on a copy of the constant text.
        QString Texto = c.Texto;
        EXPECT_EQ(TNiContribuinte::FormataNi(Texto), c.Formatado);
        EXPECT_EQ(Texto, c.Formatado) << "formatted in place";
    }
    QString Cnpj = "11222333000181";
    EXPECT_EQ(TCpf::FormataCpf(Cnpj), u"11222333000181");
    QString Formatado = "11.222.333/0001-81";
    EXPECT_EQ(TNi::RetiraFormatacao(Formatado), u"11222333000181");
    EXPECT_EQ(Formatado, u"11222333000181");

    // The file form is 14 characters wide. A base gets its check digits first and a CPF is then
    // padded on the left: 111444777 becomes 11144477735 and then 00011144477735.
    const Caso Arquivo[] = {
        {"11144477735", "00011144477735"},
        {"111444777", "00011144477735"},
        {"11222333000181", "11222333000181"},
        {"112223330001", "11222333000181"},
    };
    for (const auto& c : Arquivo)
        EXPECT_EQ(TNiContribuinte::FormataNiArquivo(c.Texto), c.Formatado) << c.Texto;
}

// The establishment is digits 9 to 12, taken once the punctuation is gone and only if the whole
// number is valid. 0002 has the digits 62, so the same number ending in 63 yields an empty text,
// as a CPF does.
TEST(TNi, ObtemFilialSoDeCnpjValido) {
    EXPECT_EQ(TNi::ObtemFilial("11.222.333/0002-62", false), u"0002");
    EXPECT_EQ(TNi::ObtemFilial("11222333000181", false), u"0001");
    EXPECT_EQ(TNi::ObtemFilial("11222333000263", false), u"");
    EXPECT_EQ(TNi::ObtemFilial("111.444.777-35", false), u"");
    EXPECT_EQ(TNi::ObtemFilial("", true), u"");
}

TEST(TNiContribuinte, SetterEstritoGuardaOuRecusaSemMudarNada) {
    TNiContribuinte Ni;
    Ni.SetNi("111.444.777-35");
    EXPECT_EQ(Ni.GetNi(), u"11144477735");
    EXPECT_EQ(Ni.GetTexto(), u"11144477735");
    EXPECT_EQ(Ni.GetTextoFormatado(), u"111.444.777-35");
    EXPECT_EQ(Ni.GetNiSemDV(), u"111444777");
    EXPECT_EQ(Ni.GetTipoNi(), NiCpf);
    EXPECT_TRUE(Ni.Modificado);

    // The first SetNi has set the mark, so it is cleared here; otherwise the check after the
    // refusal could not show that a refused text leaves it alone.
    Ni.SetModificado(false);
    try {
        Ni.SetTexto("11222333000182");
        FAIL() << "refused CNPJ accepted";
    } catch (const EContribuinteInvalido& Erro) {
        EXPECT_EQ(Erro.Codigo, 77);
        // The error carries the refused text formatted, although it was given as bare digits.
        EXPECT_EQ(Erro.Parametros, u"11.222.333/0001-82");
        EXPECT_EQ(Erro.ObtemTexto(), u"Número de Inscrição no CNPJ inválido: 11.222.333/0001-82.");
    }
    EXPECT_EQ(Ni.GetNi(), u"11144477735");
    EXPECT_EQ(Ni.GetNiFormatado(), u"111.444.777-35");
    EXPECT_FALSE(Ni.Modificado);

    // Empty without a kind is refused even where empty values are allowed.
    Ni.PermiteVazio = true;
    // The item answers 82 here, while ValidaNi answers 75 for an empty text of undetermined kind.
    EXPECT_EQ(CodigoRecusa(Ni, ""), 82);
    EXPECT_EQ(CodigoRecusa(Ni, "1234567890"), 75);

    // Clearing counts as a change in this class and sets Modificado, unlike Limpa on the telephone
    // number or the e-mail, which leaves the mark alone.
    Ni.Limpa();
    EXPECT_EQ(Ni.GetNi(), u"");
    EXPECT_EQ(Ni.GetNiFormatado(), u"");
    EXPECT_TRUE(Ni.Modificado);
}

// CarregaNi drops the punctuation, stores the rest and reports a refusal only to the list attached
// at that moment; an error from before SetErros is not recovered later. The list is passed by
// pointer, so it has to be alive during each load.
TEST(TNiContribuinte, SetterLenienteGuardaEColetaNaLista) {
    TErros Erros;
    TNiContribuinte Ni;
    Ni.CarregaNi("11144477736"); // no list yet: stored, nothing collected
    EXPECT_EQ(Ni.GetNi(), u"11144477736");

    Ni.SetErros(&Erros);
    Ni.SetModificado(false);
    Ni.CarregaNi("11.222.333/0001-82");
    EXPECT_EQ(Ni.GetNi(), u"11222333000182");
    EXPECT_EQ(Ni.GetNiFormatado(), u"11.222.333/0001-82");
    EXPECT_TRUE(Ni.Modificado);
    // An ASSERT, because the lines below read error 0, which exists only if the count holds.
    ASSERT_EQ(Erros.QtdeErros(), 1);
    EXPECT_NE(dynamic_cast<EContribuinteInvalido*>(Erros.GetErro(0)), nullptr);
    EXPECT_EQ(Erros.GetErro(0)->Codigo, 77);
    EXPECT_EQ(Erros.GetErro(0)->Parametros, u"11.222.333/0001-82");

    Ni.CarregaNi("11144477735");
    Ni.CarregaNi("1234"); // shown as far as its length allows
    EXPECT_EQ(Ni.GetNiFormatado(), u"1234");
    // The valid CPF loaded in between neither adds an error nor removes the earlier one: 77 is
    // from the CNPJ, 75 from 1234, whose length fits no kind.
    EXPECT_EQ(Codigos(Erros), (std::vector<quint16>{77, 75}));
}

TEST(TNiContribuinte, SemDigitosVerificadores) {
    TNiContribuinte Ni;
    // The dots need not stand where a CNPJ has them. Once they are gone 12 digits remain, which
    // makes this a CNPJ base, and 81 is appended.
    Ni.SetNiSemDV("112.223.330.001");
    EXPECT_EQ(Ni.GetNi(), u"11222333000181");
    EXPECT_EQ(Ni.GetNiSemDV(), u"112223330001");
    EXPECT_EQ(Ni.GetRaizCnpj(), u"11222333");
    EXPECT_EQ(Ni.GetNiArquivo(), u"11222333000181");

    // A base with a non-digit gets no check digits and is refused with the code of its kind.
    EXPECT_EQ(CodigoRecusa(Ni, "11144477A"), 76);
    try {
        Ni.SetNiSemDV("11144477A");
        FAIL();
    } catch (const EContribuinteInvalido& Erro) {
        EXPECT_EQ(Erro.Codigo, 76);
    }
    // Neither of the two refusals above has replaced the CNPJ held before them.
    EXPECT_EQ(Ni.GetNi(), u"11222333000181");

    TErros Erros;
    Ni.SetErros(&Erros);
    Ni.CarregaNiSemDV("111444777");
    EXPECT_EQ(Ni.GetNiFormatado(), u"111.444.777-35");
    EXPECT_EQ(Ni.GetNiArquivo(), u"00011144477735");
    EXPECT_EQ(Erros.QtdeErros(), 0);
}

// A binding changes how a length is read: 17 characters are a process number in a free item but
// give 75 here. A CPF is still let through and is judged with its own code, 76 when wrong.
TEST(TNiContribuinte, LigadoACnpj) {
    auto Cnpj = TNiContribuinte::CreateCnpj();
    EXPECT_EQ(CodigoRecusa(*Cnpj, "11222333000262"), 50); // head office only
    Cnpj->SetNi("11222333000181");
    EXPECT_EQ(Cnpj->GetTipoNi(), NiCnpj);
    // Bound to CNPJ, a process-number length is a wrong CNPJ, not a process.
    EXPECT_EQ(CodigoRecusa(*Cnpj, "12345678901234567"), 75);

    // A refused CPF leaves the binding as it was.
    EXPECT_EQ(CodigoRecusa(*Cnpj, "11144477736"), 76);
    EXPECT_EQ(CodigoRecusa(*Cnpj, "12345678901234567"), 75);

    // An accepted CPF ends the binding: the kind follows the length from then on.
    Cnpj->SetNi("11144477735");
    EXPECT_EQ(Cnpj->GetTipoNi(), NiCpf);
    // The same text was refused twice above; it passes now only because a CPF was stored in
    // between.
    Cnpj->SetNi("12345678901234567");
    EXPECT_EQ(Cnpj->GetTipoNi(), NiProcesso);

    auto Cpf = TNiContribuinte::CreateCpf();
    // Here 14 valid CNPJ digits are read as a wrong CPF, hence 76 and not a CNPJ code.
    EXPECT_EQ(CodigoRecusa(*Cpf, "11222333000181"), 76);
    EXPECT_FALSE(Cpf->SomenteMatriz);
}

// Only a stored text decides the kind: questions about other texts, or about the empty text of a
// new item, leave the binding as it was.
TEST(TNiContribuinte, LigacaoACnpjSoMudaComOTextoGuardado) {
    TNiContribuinte Ni(NiCnpj, true);
    // The binding is not the kind: with no text stored, the item bound to CNPJ still reports an
    // undetermined one.
    EXPECT_EQ(Ni.GetTipoNi(), NiIndeterminado);
    EXPECT_EQ(Ni.ObtemTipoTexto("111444777"), NiCpf);
    EXPECT_EQ(Ni.ValidaTexto("11144477735"), 0);
    QString Base = "111.444.777-35";
    Ni.ExtraiBase(Base);
    EXPECT_EQ(Base, u"111444777");
    // The 75 shows that the item is still bound after the CPF questions above; a free item would
    // take this text as a process number and store it.
    EXPECT_EQ(CodigoRecusa(Ni, "12345678901234567"), 75);

    // A lenient load stores even a refused text, and a short one ends the binding.
    TErros Erros;
    Ni.SetErros(&Erros);
    Ni.CarregaNi("1234");
    EXPECT_EQ(Erros.QtdeErros(), 1);
    // The text refused before the load passes now, so storing 1234 did release the item.
    EXPECT_EQ(CodigoRecusa(Ni, "12345678901234567"), 0);
    EXPECT_EQ(Ni.GetTipoNi(), NiProcesso);

    // Bound again over a short identifier already held, the binding does not hold.
    TNiContribuinte Advogado;
    Advogado.SetNi("11144477735");
    Advogado.SetTipoNi(NiCnpj);
    EXPECT_EQ(Advogado.GetTipoNi(), NiCpf);
    EXPECT_EQ(CodigoRecusa(Advogado, "12345678901234567"), 0);
}

TEST(TCpfTCnpj, ItensDeUmSoTipo) {
    TCpf Cpf;
    Cpf.SetNi("111.444.777-35");
    EXPECT_EQ(Cpf.GetNiSemDV(), u"111444777");
    EXPECT_EQ(CodigoRecusa(Cpf, "11222333000181"), 76);

    // TRespCnpj takes a CPF and refuses with one code of its own, 208, for a wrong number and for
    // an empty text alike.
    TRespCnpj Resp;
    EXPECT_EQ(CodigoRecusa(Resp, "11144477736"), 208);
    EXPECT_EQ(CodigoRecusa(Resp, ""), 208);
    Resp.PermiteVazio = true;
    EXPECT_EQ(CodigoRecusa(Resp, ""), 0);
    Resp.SetNiSemDV("111444777");
    EXPECT_EQ(Resp.GetNiFormatado(), u"111.444.777-35");

    TCnpj Cnpj;
    Cnpj.SetNi("11222333000262");
    EXPECT_EQ(Cnpj.GetNiSemDV(), u"112223330002");
    Cnpj.SomenteMatriz = true;
    // The same branch was accepted while SomenteMatriz was off.
    EXPECT_EQ(CodigoRecusa(Cnpj, "11222333000262"), 50);
    EXPECT_EQ(CodigoRecusa(Cnpj, "11144477735"), 75);
}

// The NI selects the rule. With a CNPJ a blank date gives 237 and an event type of 0 raises
// nothing. With a CPF, or with no NI at all, a blank date gives 238 and a type of 0 or -1 gives
// 239, in that order. Situacao 0 turns the check off for both.
TEST(RegistraErrosEvento, DataETipoDoEventoPorTipoDeDeclarante) {
    struct Caso {
        QString Ni;
        QString Data;
        int TipoEvento;
        int Situacao;
        std::vector<quint16> Codigos;
    };
    const Caso Casos[] = {
        {"11222333000181", "30/12/1899", 0, 1, {237}},
        {"11222333000181", "  /  /    ", 1, 1, {237}},
        {"11222333000181", "15/03/2006", 0, 1, {}},
        {"11222333000181", "30/12/1899", 0, 0, {}},
        {"11144477735", "30/12/1899", 0, 1, {238, 239}},
        {"11144477735", "  /  /  ", -1, 1, {238, 239}},
        {"11144477735", "", 2, 1, {238}},
        {"11144477735", "15/03/2006", 0, 1, {239}},
        {"11144477735", "15/03/2006", 1, 1, {}},
        {"11144477735", "30/12/1899", 0, 0, {}},
        {"", "30/12/1899", 0, 1, {238, 239}},
    };
    for (const auto& c : Casos) {
        TNiContribuinte Ni;
        // Loaded leniently and with no list attached: the empty NI of the last case does not
        // throw, and the errors counted below come from RegistraErrosEvento alone.
        Ni.CarregaNi(c.Ni);
        TErros Erros;
        Ni.RegistraErrosEvento(Erros, "1", "quem", 43, c.Data, c.TipoEvento, c.Situacao);
        EXPECT_EQ(Codigos(Erros), c.Codigos) << c.Ni << " " << c.Data;
        for (quint16 i = 0; i < Erros.QtdeErros(); ++i) {
            const TErro* Erro = Erros.GetErro(i);
            EXPECT_NE(dynamic_cast<const ETipoDataEventoInvalida*>(Erro), nullptr);
            EXPECT_EQ(Erro->Gravidade, GravidadeErro);
            EXPECT_EQ(Erro->Botoes, mbOK);
            EXPECT_EQ(Erro->Parametros, u"");
            EXPECT_EQ(Erro->AQuemPertence, u"1");
            EXPECT_EQ(Erro->QuemEh, u"quem");
            EXPECT_EQ(Erro->Objeto, 43);
        }
    }
}

// Blank means an empty text, a mask with nothing but separators, or 30/12/1899, also with dots or
// a two-digit year. The whole date has to match: 31/12/1899 and 30/12/2006 share parts of it and
// are not blank.
TEST(DataVazia, TodasAsFormasDeDataVazia) {
    for (const char* Texto :
         {"", "30/12/1899", "  /  /  ", "  /  /    ", "30/12/99", "30.12.1899", "  .  .    "})
        EXPECT_TRUE(DataVazia(Texto)) << Texto;
    for (const char* Texto : {"31/12/1899", "01/01/2006", "30/12/2006", "1899"})
        EXPECT_FALSE(DataVazia(Texto)) << Texto;
}

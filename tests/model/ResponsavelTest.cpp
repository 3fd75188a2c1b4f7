/*
 * Checks the person responsible for a declaration and the parts that make one up: telephone, fax
 * and e-mail. Strict setters throw and keep the earlier text, while lenient ones store what they
 * get and report to a list if one is attached. The RegistraErros family works differently: it
 * judges what is already stored and writes to the list passed in. The person's own check goes
 * through the parts in a fixed order, and the tests compare both the codes and the object numbers
 * in that order.
 */
#include "Responsavel.h"
#include "CodigosErros.h"
#include "Erros.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct CasoParte {
    QString Texto;
    bool PermiteVazio;
    quint16 Codigo;
    // Read only when Codigo is 0, so the refused cases leave this and the next field out.
    QString Armazenado = {};
    QString Formatado = {};
};

// Judges a telephone part through its strict setter; an accepted text is checked in both of its forms.
void ConfereParte(TParteFone& Parte, std::initializer_list<CasoParte> Casos) {
    for (const auto& c : Casos) {
        // One part serves all the cases, so it is emptied first, and PermiteVazio is set before
        // the setter that depends on it.
        Parte.Limpa();
        Parte.PermiteVazio = c.PermiteVazio;
        EXPECT_EQ(CodigoRecusado<EFoneInvalido>([&] { Parte.SetTexto(c.Texto); }), c.Codigo) << c.Texto;
        if (c.Codigo == 0) {
            EXPECT_EQ(Parte.GetTexto(), c.Armazenado) << c.Texto;
            EXPECT_EQ(Parte.GetTextoFormatado(), c.Formatado) << c.Texto;
        }
    }
}

} // namespace

TEST(TFone, DDD) {
    TFoneDDD DDD;
    // Leading zeros are dropped before the text is judged: 011 becomes 11 and passes, 00 becomes
    // empty and then depends on PermiteVazio. Spaces are not trimmed, so 0 11 leaves a space and
    // 11, which is refused.
    ConfereParte(DDD, {
                          {"11", false, 0, "11", "(11)"},
                          {"011", false, 0, "11", "(11)"},
                          {"", true, 0, "", ""},
                          {"00", true, 0, "", ""},
                          {"0 11", false, 100},
                          {" 11", false, 100},
                          {"11 ", false, 100},
                          {"1", false, 100},
                          {"111", false, 100},
                          {"1A", false, 100},
                          {"", false, 100},
                          {"00", false, 100},
                      });
}

TEST(TFone, NumeroERamal) {
    TFoneNumero Numero;
    // Four digits have to remain once the leading zeros go: 000123 leaves 123 and is refused,
    // 0001234 leaves 1234 and passes. The dash stands before the last four digits, so 12345 shows
    // as 1-2345 and 1234 has none.
    ConfereParte(Numero, {
                             {"1234", false, 0, "1234", "1234"},
                             {"12345678", false, 0, "12345678", "1234-5678"},
                             {"0012345", false, 0, "12345", "1-2345"},
                             {"", true, 0, "", ""},
                             {"123", false, 151},
                             {"000123", false, 151},
                             {"0001234", false, 0, "1234", "1234"},
                             {"1234A", false, 151},
                             {"12 34", false, 151},
                             {"", false, 151},
                         });
    TFoneRamal Ramal;
    // An extension is optional: the empty text passes even with PermiteVazio false. The refusals
    // here come from a letter and from a space.
    ConfereParte(Ramal, {
                            {"", false, 0, "", ""},
                            {"0012", false, 0, "12", "12"},
                            {"123456", false, 0, "123456", "123456"},
                            {"12A", false, 152},
                            {"1 2", false, 152},
                        });
}

TEST(TFone, SetterEstritoGuardaOuRecusaSemMudarNada) {
    TFoneNumero Numero;
    Numero.SetTexto("12345678");
    EXPECT_TRUE(Numero.Modificado);
    Numero.SetModificado(false);
    try {
        Numero.SetTexto("00123");
        FAIL();
    } catch (const EFoneInvalido& Erro) {
        EXPECT_EQ(Erro.Codigo, 151);
        // The error holds the text without its leading zeros, not the 00123 that was given.
        EXPECT_EQ(Erro.Parametros, u"123");
        EXPECT_EQ(Erro.ObtemTexto(), u"Telefone inválido. Informe com no mínimo 4 dígitos numéricos: 123.");
    }
    EXPECT_EQ(Numero.GetTexto(), u"12345678");
    EXPECT_FALSE(Numero.Modificado);

    Numero.Limpa(); // without notification
    EXPECT_EQ(Numero.GetTexto(), u"");
    EXPECT_FALSE(Numero.Modificado);
}

TEST(TFone, SetterLenienteEListaDoTelefone) {
    TErros Erros;
    TFone Fone;
    Fone.DDD.CarregaDDD("1"); // no list yet
    // One call on the telephone serves its three parts, as the three codes below show.
    Fone.SetErros(&Erros);
    EXPECT_EQ(Fone.GetErros(), &Erros);
    Fone.DDD.CarregaDDD("0 61");
    Fone.Numero.CarregaNumero("00123");
    Fone.Ramal.CarregaRamal("0012A");
    Fone.Ramal.CarregaRamal("12");
    EXPECT_EQ(Fone.DDD.GetTexto(), u" 61");
    EXPECT_EQ(Fone.Numero.GetTexto(), u"123");
    EXPECT_EQ(Fone.Ramal.GetTexto(), u"12");
    EXPECT_TRUE(Fone.Numero.Modificado);
    // The 1 loaded before the list was attached is not here. The valid extension 12 replaced the
    // text 12A but not the error already collected for it.
    ASSERT_EQ(Codigos(Erros), (std::vector<quint16>{100, 151, 152}));
    EXPECT_EQ(Erros.GetErro(1)->Parametros, u"123");
    EXPECT_EQ(Erros.GetErro(2)->Parametros, u"12A");
    EXPECT_NE(dynamic_cast<EFoneInvalido*>(Erros.GetErro(2)), nullptr);

    Fone.Limpa();
    EXPECT_EQ(Fone.DDD.GetTexto() + Fone.Numero.GetTexto() + Fone.Ramal.GetTexto(), u"");
}

TEST(TFone, RegistraErrosDoTextoGuardado) {
    TFone Fone;
    Fone.DDD.CarregaDDD("1");
    Fone.Numero.CarregaNumero("12A4");
    TErros Erros;
    // Judges the stored text and writes to the list passed in, so nothing has to be attached to
    // the telephone. The owner, the person and the object number given here end up in the error.
    Fone.RegistraErroDDD(Erros, "a", "q", Objeto::DddResponsavel);
    Fone.RegistraErroNumero(Erros, "a", "q", Objeto::FoneResponsavel);
    ASSERT_EQ(Codigos(Erros), (std::vector<quint16>{100, 151}));
    EXPECT_EQ(Erros.GetErro(0)->Parametros, u"1");
    EXPECT_EQ(Erros.GetErro(1)->Parametros, u"12A4");
    EXPECT_EQ(Erros.GetErro(1)->Objeto, Objeto::FoneResponsavel);
    EXPECT_EQ(Erros.GetErro(1)->AQuemPertence, u"a");
    EXPECT_EQ(Erros.GetErro(1)->QuemEh, u"q");
    EXPECT_EQ(Erros.GetErro(1)->Gravidade, GravidadeErro);
    EXPECT_NE(dynamic_cast<EFoneInvalido*>(Erros.GetErro(0)), nullptr);
}

// Only the shape is judged: exactly one @ with something before it, no spaces, no two dots
// together and no dot next to the @. An empty text passes here; RegistraErro is what remarks on
// it.
TEST(TEmail, Formas) {
    struct Caso {
        QString Texto;
        quint16 Codigo;
    };
    const Caso Casos[] = {
        {"", 0},
        {"joao@empresa.com.br", 0},
        {"joao@", 0}, // nothing is asked after the "@"
        {"j.o.a.o@empresa", 0},
        {"joao.empresa.com", 97},
        {"joao@em@presa.com", 97},
        {"@empresa.com", 97},
        {" joao@empresa.com", 97},
        {"joao @empresa.com", 97},
        {"joao@empresa.com ", 97},
        {"joao..silva@empresa.com", 97},
        {"joao@.empresa.com", 97},
        {"joao.@empresa.com", 97},
        {"joao@empresa..com", 97},
    };
    for (const auto& c : Casos)
        EXPECT_EQ(TEmail::ValidaEmail(c.Texto), c.Codigo) << c.Texto;
}

TEST(TEmail, SetterEstritoGuardaOEnderecoAnterior) {
    TEmail Email;
    Email.SetTexto("joao@empresa.com");
    EXPECT_TRUE(Email.Modificado);
    Email.SetModificado(false);
    try {
        Email.SetTexto("joao@@empresa.com");
        FAIL();
    } catch (const EEmailInvalido& Erro) {
        EXPECT_EQ(Erro.Codigo, 97);
        EXPECT_EQ(Erro.Parametros, u"joao@@empresa.com");
    }
    EXPECT_EQ(Email.GetTexto(), u"joao@empresa.com");
    EXPECT_FALSE(Email.Modificado);

    TErros Erros;
    // Stored but reported nowhere, which is why the list below ends up with a single 97.
    Email.CarregaEmail("sem arroba"); // no list yet
    Email.SetErros(&Erros);
    Email.CarregaEmail("x..y@z");
    EXPECT_EQ(Email.GetTexto(), u"x..y@z");
    EXPECT_TRUE(Email.Modificado);
    ASSERT_EQ(Codigos(Erros), (std::vector<quint16>{97}));
    EXPECT_EQ(Erros.GetErro(0)->Parametros, u"x..y@z");

    Email.SetModificado(false);
    Email.Limpa();
    EXPECT_EQ(Email.GetTexto(), u"");
    EXPECT_FALSE(Email.Modificado);
}

// A malformed address is an error, 97, while an empty one is only a warning, 98, and PermiteVazio
// makes no difference to that.
TEST(TEmail, RegistraErroOuAvisoDeVazio) {
    struct Caso {
        QString Texto;
        bool PermiteVazio;
        std::vector<quint16> Codigos;
        quint8 Gravidade;
    };
    const Caso Casos[] = {
        {"a@b.c", false, {}, 0},
        {"a@b@c", false, {97}, GravidadeErro},
        {"", false, {98}, GravidadeAviso},
        {"", true, {98}, GravidadeAviso},
    };
    for (const auto& c : Casos) {
        TEmail Email;
        // The lenient setter is needed to get a@b@c into the item at all, since the strict one
        // would throw.
        Email.CarregaEmail(c.Texto);
        Email.PermiteVazio = c.PermiteVazio;
        TErros Erros;
        Email.RegistraErro(Erros, "a", "q", Objeto::Email);
        ASSERT_EQ(Codigos(Erros), c.Codigos) << c.Texto;
        // A good address leaves the list empty, so there is no error 0 to look at.
        if (Erros.QtdeErros() == 0)
            continue;
        const TErro* Erro = Erros.GetErro(0);
        EXPECT_EQ(Erro->Gravidade, c.Gravidade);
        EXPECT_EQ(Erro->Parametros, c.Texto);
        EXPECT_EQ(Erro->Objeto, Objeto::Email);
        EXPECT_NE(dynamic_cast<const EEmailInvalido*>(Erro), nullptr);
    }
}

// The order is CPF, name, area code, number, fax and e-mail. An empty fax is passed over, but one
// that is filled in has to be valid. The wrong extension 12A of the last case brings no error, nor
// does the area code of the fax, which is not loaded in any case.
TEST(TResponsavel, OrdemFixaDaVerificacao) {
    struct Caso {
        const char* Nome;
        QString Cpf, NomePessoa, DDD, Numero, Fax, Email, Ramal;
        std::vector<quint16> Codigos;
        std::vector<quint8> Objetos;
    };
    const Caso Casos[] = {
        {"vazio", "", "", "", "", "", "", "", {79, 144, 100, 151, 98}, {12, 13, 14, 15, 18}},
        {"completo",
         "11144477735",
         "JOSE DA SILVA",
         "61",
         "32145678",
         "32145679",
         "jose@empresa.com",
         "",
         {},
         {}},
        {"sem fax nem e-mail", "11144477735", "JOSE DA SILVA", "61", "32145678", "", "", "", {98}, {18}},
        {"tudo errado",
         "11144477736",
         "JOSE 2",
         "6",
         "321",
         "12",
         "jose@@empresa",
         "12A",
         {76, 147, 100, 151, 151, 97},
         {12, 13, 14, 15, 17, 18}},
    };
    for (const auto& c : Casos) {
        TResponsavel Responsavel;
        Responsavel.PermiteVazio = true; // the check always asks for the CPF
        // No list is attached to Responsavel, so the loads report nothing and the codes come from
        // RegistraErros alone.
        Responsavel.CarregaNi(c.Cpf);
        Responsavel.Nome.CarregaNome(c.NomePessoa);
        Responsavel.Telefone.DDD.CarregaDDD(c.DDD);
        Responsavel.Telefone.Numero.CarregaNumero(c.Numero);
        Responsavel.Telefone.Ramal.CarregaRamal(c.Ramal);
        Responsavel.Fax.Numero.CarregaNumero(c.Fax);
        Responsavel.Email.CarregaEmail(c.Email);
        TErros Erros;
        Responsavel.RegistraErros(Erros);
        EXPECT_EQ(Codigos(Erros), c.Codigos) << c.Nome;
        std::vector<quint8> Objetos;
        for (quint16 i = 0; i < Erros.QtdeErros(); ++i) {
            Objetos.push_back(Erros.GetErro(i)->Objeto);
            // Each error names its owner by the formatted CPF, whether that is wrong or empty.
            EXPECT_EQ(Erros.GetErro(i)->AQuemPertence, Responsavel.GetNiFormatado()) << c.Nome;
            EXPECT_EQ(Erros.GetErro(i)->QuemEh, Responsavel.GetNiFormatado()) << c.Nome;
        }
        EXPECT_EQ(Objetos, c.Objetos) << c.Nome;
    }
}

TEST(TResponsavel, PessoaComTelefonesEEmail) {
    TErros Erros;
    TResponsavel Responsavel;
    EXPECT_EQ(CodigoRecusado<EContribuinteInvalido>([&] { Responsavel.SetNi("11222333000181"); }), 76);
    // Attached to the person, the list also serves the telephone, the fax and the e-mail. The
    // refusal just above came from a strict setter, so it was thrown and is not in the list.
    Responsavel.SetErros(&Erros);
    Responsavel.CarregaNi("111.444.777-35");
    Responsavel.Nome.CarregaNome("JOSE");
    Responsavel.Telefone.Ramal.CarregaRamal("X");
    Responsavel.Fax.Numero.CarregaNumero("12");
    Responsavel.Email.CarregaEmail("@");
    EXPECT_EQ(Codigos(Erros), (std::vector<quint16>{152, 151, 97}));
    // Only the CPF and the name count here: the extension, fax and e-mail loaded above are all
    // wrong and the answer is still 0.
    EXPECT_EQ(Responsavel.ValidaIdentificacao(), 0);
    Responsavel.Nome.CarregaNome("J");
    // A name of one letter gets the same code that the check above gives for an empty one.
    EXPECT_EQ(Responsavel.ValidaIdentificacao(), 144);

    // The number has not been filled in so far, so it is loaded now to give LimpaTudo something to
    // clear.
    Responsavel.Telefone.Numero.CarregaNumero("32145678");
    Responsavel.LimpaTudo();
    for (const QString& Texto :
         {Responsavel.GetNi(), Responsavel.Nome.GetTexto(), Responsavel.Telefone.Numero.GetTexto(),
          Responsavel.Telefone.Ramal.GetTexto(), Responsavel.Fax.Numero.GetTexto(),
          Responsavel.Email.GetTexto()})
        EXPECT_EQ(Texto, u"");
}

/*
 * Checks how a taxpayer's name and identifier are judged, normalised, stored and reported with
 * GoogleTest. The table tests go through ConfereNomes to the static ValidaNome, where 0 means
 * accepted and other values are refusal codes. The later tests compare two ways in: strict
 * setters, which throw and leave the object as it was, and lenient loaders, which store the value
 * and add the error to a TErros list if one is attached. The identifier's kind selects the rules
 * for the name, so most tests on the pair set the identifier first and the name second.
 */
#include "Contribuinte.h"
#include "CodigosErros.h"
#include "Erros.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// One table row: the raw name, the expected code and, for accepted names, the text expected after
// normalising. Refused rows leave the third member out.
struct CasoNome {
    QString Nome;
    quint16 Codigo;
    QString Normalizado = {}; // checked only when the name is valid
};

// The final false means that an empty name is not allowed, which is why an empty row can expect
// 144. Each failure prints the raw name, since all rows share the same two assertions.
void ConfereNomes(quint8 Tipo, std::initializer_list<CasoNome> Casos) {
    for (const auto& c : Casos) {
        // ValidaNome rewrites its argument with the normalised text, so it needs a copy that can
        // be changed; the row itself stays intact for the failure message.
        QString Nome = c.Nome;
        EXPECT_EQ(TNomeContribuinte::ValidaNome(Nome, Tipo, false), c.Codigo) << c.Nome;
        if (c.Codigo == 0) {
            EXPECT_EQ(Nome, c.Normalizado) << c.Nome;
        }
    }
}

// Builds a name of exactly that many words, with single blanks between them and none at the ends,
// so an accepted result equals its input.
QString Palavras(int Quantidade) {
    QStringList Lista;
    for (int i = 0; i < Quantidade; ++i)
        Lista << QStringLiteral("NOME");
    return Lista.join(u' ');
}

quint16 CodigoNomeRecusado(TNomeContribuinte& Nome, const QString& Texto) {
    return CodigoRecusado<EContribuinteInvalido>([&] { Nome.SetTexto(Texto); });
}

} // namespace

// For a person, a dot or comma turns into a blank, then runs of blanks shrink to one and the ends
// are trimmed: "JOSE .,SILVA" becomes "JOSE SILVA". "J." therefore ends up as the lone letter "J"
// and gets 144, the same code as an empty name.
TEST(ValidaNome, PessoaPalavrasEspacosEPontos) {
    // The limits are tested on both sides: 15 words pass and 16 give 143; a word of 20 letters
    // passes and one of 21 gives 145.
    ConfereNomes(NiCpf, {
                            {"JOSE  DA   SILVA", 0, "JOSE DA SILVA"},
                            {"  JOSE DA SILVA  ", 0, "JOSE DA SILVA"},
                            {"JOSE A. SILVA", 0, "JOSE A SILVA"},
                            {"JOSE A.SILVA", 0, "JOSE A SILVA"},
                            {"JOSE,SILVA", 0, "JOSE SILVA"},
                            {"JOSE .,SILVA", 0, "JOSE SILVA"},
                            {"JOSE.", 0, "JOSE"},
                            {"JO", 0, "JO"},
                            {"A B", 0, "A B"}, // only a lone word must have two letters
                            {"J", 144},
                            {"J.", 144},
                            {"", 144},
                            {Palavras(15), 0, Palavras(15)},
                            {Palavras(16), 143},
                            {"JOSE ABCDEFGHIJKLMNOPQRST", 0, "JOSE ABCDEFGHIJKLMNOPQRST"},
                            {"JOSE ABCDEFGHIJKLMNOPQRSTU", 145},
                            {"!!", 94},
                        });
}

// Three equal letters in a row give 146, even inside a word as in "ANNNA", unless the last word is
// a Roman numeral. "XIII" and "xxxiii" pass as such, while "IIII" does not. "Aaa" passes because
// "A" and "a" differ, leaving only two equal letters in a row.
TEST(ValidaNome, PessoaLetrasRepetidasENumeraisRomanos) {
    ConfereNomes(NiCpf, {
                            {"JOAO PAULO III", 0, "JOAO PAULO III"},
                            {"LUIS XIII", 0, "LUIS XIII"},
                            {"LUIS xxxiii", 0, "LUIS xxxiii"},
                            {"LUIS VIII", 0, "LUIS VIII"},
                            {"Aaa Bbb", 0, "Aaa Bbb"}, // case counts
                            {"PEDRO III SILVA", 146},  // a numeral only at the end
                            {"AAA SILVA", 146},
                            {"SILVA AAA", 146},
                            {"SILVA IIII", 146},
                            {"SILVA ANNNA", 146},
                        });
}

// A digit gives 147 and a refused character 149, and the leftmost offender decides: "JOSE 2 #"
// gives 147 but "JOSE # 2" gives 149. Accents are accepted letter by letter, so "É" passes where
// "È" does not.
TEST(ValidaNome, PessoaAlgarismosECaracteres) {
    ConfereNomes(NiCpf, {
                            {"JOSE 2 SILVA", 147},
                            {"JOSE 2 #", 147},
                            {"JOSE # 2", 149},
                            {"JOSE; SILVA", 149},
                            {"JOSE\"SILVA", 149},
                            {"JOSE\u00A0SILVA", 149}, // a non-breaking space is no blank
                            {"JOSE €", 149},
                            {"JOSE \u4E2D", 149}, // no 1252 code at all
                            {"JOSÈ", 149},
                            {"JOSÉ DA CONCEIÇÃO ÜBER", 0, "JOSÉ DA CONCEIÇÃO ÜBER"},
                            {"D'ÁVILA-SOUZA & FILHO", 0, "D'ÁVILA-SOUZA & FILHO"},
                            {"JOSE\\SILVA", 0, "JOSE\\SILVA"},
                        });
}

// Companies and the indeterminate kind share one table. Four characters are not enough by
// themselves: "1234" and "ÇÃÕÉ" give 94, while "AÇÃO" passes with its plain A and O. Unlike a
// person's name, digits, dots and commas are accepted and kept, but the backslash is refused.
TEST(ValidaNome, EmpresaEIndeterminado) {
    for (quint8 Tipo : {NiCnpj, NiIndeterminado})
        ConfereNomes(Tipo, {
                               {"ABCD", 0, "ABCD"},
                               {"ABC", 94},
                               {"A  B", 94}, // counted after squeezing
                               {"1234", 94},
                               {"ÇÃÕÉ", 94},
                               {"AÇÃO", 0, "AÇÃO"},
                               {" EMPRESA  X   LTDA ", 0, "EMPRESA X LTDA"},
                               {"EMPRESA S.A., 2000", 0, "EMPRESA S.A., 2000"},
                               {"EMP\\RESA", 149},
                               {"EMPRESA #1", 149},
                           });
    // For a process number the name is neither judged nor normalised: even "#" and the trailing
    // blank survive.
    QString Processo = "## ";
    EXPECT_EQ(TNomeContribuinte::ValidaNome(Processo, NiProcesso, false), 0);
    EXPECT_EQ(Processo, u"## ");
    QString Vazio;
    EXPECT_EQ(TNomeContribuinte::ValidaNome(Vazio, NiCpf, true), 0);
    EXPECT_EQ(TNomeContribuinte::ValidaNome(Vazio, NiCnpj, true), 0);
}

TEST(TNomeContribuinte, SetterEstritoAceitaVazioERecusaSemMudarNada) {
    TNomeContribuinte Nome(NiCpf);
    Nome.SetTexto("");
    EXPECT_TRUE(Nome.PermiteVazio);
    Nome.SetTexto(" JOSE  A. SILVA ");
    EXPECT_EQ(Nome.GetTexto(), u"JOSE A SILVA");
    EXPECT_EQ(Nome.GetTextoFormatado(), u"JOSE A SILVA");
    EXPECT_TRUE(Nome.Modificado);

    // Lowered here so that the last assertion can show that the two refused calls did not raise it
    // again.
    Nome.SetModificado(false);
    try {
        Nome.SetTexto("JOSE  2");
        // Reached only when SetTexto does not throw, so a missing exception fails the test instead
        // of skipping the checks in the handler.
        FAIL();
    } catch (const EContribuinteInvalido& Erro) {
        EXPECT_EQ(Erro.Codigo, 147);
        // The strict setter reports the text as it was given, with both blanks, not the normalised
        // form.
        EXPECT_EQ(Erro.Parametros, u"JOSE  2");
    }
    try {
        Nome.SetTexto(" JO#SE; SILVA\\ ");
        FAIL();
    } catch (const EContribuinteInvalido& Erro) {
        EXPECT_EQ(Erro.Codigo, 149);
        // For 149 the parameter is the list of refused characters, with a blank before the first
        // and after each one. The backslash is not listed because a person's name may contain it.
        EXPECT_EQ(Erro.Parametros, u" # ; ");
    }
    EXPECT_EQ(Nome.GetTexto(), u"JOSE A SILVA");
    EXPECT_FALSE(Nome.Modificado);
}

TEST(TNomeContribuinte, ListaDosCaracteresRecusadosPelaRegraEmVigor) {
    TNomeContribuinte Pessoa(NiCpf);
    EXPECT_EQ(Pessoa.ListaCaracteresInvalidos("A\\B#{"), u" # { ");
    // A company refuses the backslash too: the list is never just the blank.
    TNomeContribuinte Empresa(NiCnpj);
    EXPECT_EQ(Empresa.ListaCaracteresInvalidos("EMP\\RESA"), u" \\ ");
    EXPECT_EQ(CodigoNomeRecusado(Empresa, "EMP\\RESA"), 149);
    // The previous assertion has already established the refusal, so this block only looks at the
    // message. The list brings its own blanks, hence two before the backslash and one before the
    // final dot.
    try {
        Empresa.SetTexto("EMP\\RESA");
    } catch (const EContribuinteInvalido& Erro) {
        EXPECT_EQ(Erro.ObtemTexto(), u"Caracteres inválidos no Nome/NomeEmpresarial:  \\ .");
    }
}

TEST(TNomeContribuinte, SetterLenienteGuardaNormalizadoEColeta) {
    // Declared before the name that is given its address, so the list is destroyed after it.
    TErros Erros;
    TNomeContribuinte Nome(NiCpf);
    Nome.CarregaNome("J"); // no list: stored, nothing collected
    EXPECT_EQ(Nome.GetTexto(), u"J");

    Nome.SetErros(&Erros);
    Nome.SetModificado(false);
    Nome.CarregaNome("  AAA  SILVA ");
    EXPECT_EQ(Nome.GetTexto(), u"AAA SILVA");
    EXPECT_TRUE(Nome.Modificado);
    Nome.CarregaNome("JOSE DA SILVA");
    Nome.CarregaNome(""); // empty not allowed here
    // The accepted name between the two refused ones adds nothing, and the codes stand in the
    // order of the loads.
    ASSERT_EQ(Codigos(Erros), (std::vector<quint16>{146, 144}));
    // Here the parameter is the normalised text, whereas the strict setter reports the raw one.
    EXPECT_EQ(Erros.GetErro(0)->Parametros, u"AAA SILVA");
    EXPECT_NE(dynamic_cast<EContribuinteInvalido*>(Erros.GetErro(0)), nullptr);

    // The last load was already an empty name, yet Limpa still has to raise the flag.
    Nome.SetModificado(false);
    Nome.Limpa();
    EXPECT_TRUE(Nome.Modificado);
}

// The kind reaches the name by three routes: an accepted identifier, SetTipoNi and the
// constructor. "JOSE 2000" shows the effect, refused with 147 under a CPF and accepted under a
// CNPJ.
TEST(TContribuinte, OTipoDoNiRegeONome) {
    TContribuinte Contribuinte;
    Contribuinte.SetNi("111.444.777-35");
    EXPECT_EQ(Contribuinte.Nome.GetTipo(), NiCpf);
    EXPECT_EQ(CodigoNomeRecusado(Contribuinte.Nome, "JOSE 2000"), 147);

    Contribuinte.CarregaNi("11222333000181");
    EXPECT_EQ(Contribuinte.Nome.GetTipo(), NiCnpj);
    Contribuinte.Nome.SetTexto("JOSE 2000");

    Contribuinte.SetTipoNi(NiCpf);
    EXPECT_EQ(Contribuinte.Nome.GetTipo(), NiCpf);

    // A refused identifier leaves the name's kind alone.
    Contribuinte.SetTipoNi(NiIndeterminado);
    Contribuinte.SetNi("11222333000181");
    // Differs from the valid 11144477735 only in its last check digit. Had the kind been passed on
    // before the refusal, the name would now be CPF.
    EXPECT_THROW(Contribuinte.SetNi("11144477736"), EContribuinteInvalido);
    EXPECT_EQ(Contribuinte.Nome.GetTipo(), NiCnpj);

    TContribuinte Empresa(NiCnpj, true);
    EXPECT_EQ(Empresa.Nome.GetTipo(), NiCnpj);
    EXPECT_TRUE(Empresa.SomenteMatriz);
}

// Valida returns a single code, and a refused identifier hides whatever is wrong with the name.
TEST(TContribuinte, ValidaIdentificadorAntesDoNomeSemMudarONome) {
    TContribuinte Contribuinte;
    Contribuinte.CarregaNi("11222333000181");
    Contribuinte.Nome.CarregaNome("JOSE, SILVA 2");
    EXPECT_EQ(Contribuinte.Valida(), 0);

    // The same name judged as a person's, once the identifier is a CPF.
    Contribuinte.CarregaNi("11144477735");
    EXPECT_EQ(Contribuinte.Valida(), 147);
    // Judging as a person would turn the comma into a blank, so the unchanged text shows that
    // Valida does not write its normalised form back.
    EXPECT_EQ(Contribuinte.Nome.GetTexto(), u"JOSE, SILVA 2");

    // The name is still one that gives 147 for a person, but the wrong check digit is found first
    // and 76 is returned.
    Contribuinte.CarregaNi("11144477736");
    EXPECT_EQ(Contribuinte.Valida(), 76);
    EXPECT_EQ(Contribuinte.ValidaSomenteNi(), 76);

    Contribuinte.CarregaNi("11144477735");
    Contribuinte.Nome.CarregaNome("JOSE DA SILVA");
    EXPECT_EQ(Contribuinte.Valida(), 0);

    // The contributor's own flag rules the name check.
    Contribuinte.Nome.Limpa();
    EXPECT_EQ(Contribuinte.Valida(), 144);
    Contribuinte.PermiteVazio = true;
    EXPECT_EQ(Contribuinte.Valida(), 0);
}

// Attaching the list to the contributor is enough: the name reports into the same list, after the
// identifier's error.
TEST(TContribuinte, ListaDeErrosChegaAoNome) {
    TErros Erros;
    TContribuinte Contribuinte;
    Contribuinte.SetErros(&Erros);
    Contribuinte.CarregaNi("11144477736");
    Contribuinte.Nome.CarregaNome("JOSE  2");
    EXPECT_EQ(Codigos(Erros), (std::vector<quint16>{76, 147}));
    EXPECT_EQ(Contribuinte.Nome.GetTexto(), u"JOSE 2"); // normalised as far as the check went
}

// No list is attached during the loads, so both errors come from the two Registra calls, which
// judge the stored values and add the given owner, description and object.
TEST(TContribuinte, RegistraErrosComOsValoresDeLocalizacao) {
    TContribuinte Contribuinte;
    Contribuinte.CarregaNi("11222333000182");
    Contribuinte.Nome.CarregaNome("ABC");
    TErros Erros;
    Contribuinte.RegistraErroNi(Erros, "1", "quem", Objeto::NiDeclarante);
    Contribuinte.RegistraErroNome(Erros, "1", "quem", Objeto::NomeDeclarante);
    ASSERT_EQ(Codigos(Erros), (std::vector<quint16>{77, 94}));
    const TErro* Ni = Erros.GetErro(0);
    EXPECT_EQ(Ni->Parametros, u"11222333000182");
    EXPECT_EQ(Ni->Objeto, Objeto::NiDeclarante);
    const TErro* Nome = Erros.GetErro(1);
    // The name error carries the name followed by the masked identifier, while the identifier's
    // own error carries bare digits.
    EXPECT_EQ(Nome->Parametros, u"ABC 11.222.333/0001-82");
    EXPECT_EQ(Nome->Objeto, Objeto::NomeDeclarante);
    for (const TErro* Erro : {Ni, Nome}) {
        EXPECT_NE(dynamic_cast<const EContribuinteInvalido*>(Erro), nullptr);
        EXPECT_EQ(Erro->Gravidade, GravidadeErro);
        EXPECT_EQ(Erro->Botoes, mbOK);
        EXPECT_EQ(Erro->AQuemPertence, u"1");
        EXPECT_EQ(Erro->QuemEh, u"quem");
    }

    Contribuinte.CarregaNi("11222333000181");
    Contribuinte.Nome.CarregaNome("ABCD");
    TErros Nenhum;
    Contribuinte.RegistraErroNi(Nenhum, "1", "quem", Objeto::NiDeclarante);
    Contribuinte.RegistraErroNome(Nenhum, "1", "quem", Objeto::NomeDeclarante);
    EXPECT_EQ(Nenhum.QtdeErros(), 0);
}

TEST(TContribuinte, CopiaLimpaEModificado) {
    TContribuinte Origem;
    Origem.SetNi("11144477735");
    Origem.Nome.SetTexto("JOSE DA SILVA");

    TErros Erros;
    TContribuinte Destino;
    // Attached before the copy, so that the later count shows that copying reports no errors.
    Destino.SetErros(&Erros);
    Origem.CopiaPara(Destino);
    EXPECT_EQ(Destino.GetNi(), u"11144477735");
    EXPECT_EQ(Destino.Nome.GetTexto(), u"JOSE DA SILVA");
    EXPECT_EQ(Destino.Nome.GetTipo(), NiCpf);
    EXPECT_EQ(Erros.QtdeErros(), 0);

    Origem.LimpaTudo();
    EXPECT_EQ(Origem.GetNi(), u"");
    EXPECT_EQ(Origem.Nome.GetTexto(), u"");
    // Lowered so that the flag seen below can only come from copying the emptied source, which
    // must clear the target's old values too.
    Destino.SetModificado(false);
    Origem.CopiaPara(Destino);
    EXPECT_EQ(Destino.GetNiFormatado(), u"");
    EXPECT_EQ(Destino.Nome.GetTexto(), u"");
    EXPECT_TRUE(Destino.GetModificado());

    // The flag works in both directions: lowering it on the contributor lowers the name's, and
    // changing only the name raises the contributor's.
    Destino.SetModificado(false);
    EXPECT_FALSE(Destino.GetModificado());
    EXPECT_FALSE(Destino.Nome.Modificado);
    Destino.Nome.SetTexto("ABCD");
    EXPECT_TRUE(Destino.GetModificado());
}

// What the program stored is loaded without its rules: the same identifier, mask, kind and name as
// the lenient loaders give, and the same judgement once asked.
TEST(TContribuinte, GravadoIgualAoCarregadoEJulgadoQuandoPedido) {
    // Base is the identifier without its check digits: 9 digits for a CPF, 12 for a CNPJ.
    // 111444777 stands for 11144477735.
    struct Caso {
        QString Base;
        QString Nome;
    };
    const std::vector<Caso> Casos = {
        {"111444777", "ANA DA SILVA"},        // a valid CPF
        {"112223330001", "EMPRESA LTDA"},     // a valid CNPJ
        {"000000000", "ANA DA SILVA"},        // a CPF the rules refuse
        {"111444777", "ANA  DA SILVA."},      // a name not in normal form
        {"111444777", "ANA 2"},               // a name the rules refuse
        {"112223330001", " EMPRESA, LTDA. "}, // a company keeps its punctuation
        {"", ""},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Base.toStdString() + " " + c.Nome.toStdString());
        TErros Erros;
        TContribuinte Carregado, Gravado;
        Carregado.SetErros(&Erros);
        Gravado.SetErros(&Erros);
        // The identifier goes first in both objects because its kind decides how the name is
        // normalised: " EMPRESA, LTDA. " would lose its comma and dot as a person's name.
        Carregado.CarregaNiSemDV(c.Base);
        Carregado.Nome.CarregaNome(c.Nome);
        Gravado.CarregaNiGravado(c.Base);
        Gravado.Nome.CarregaNomeGravado(c.Nome);
        EXPECT_EQ(Gravado.GetNi(), Carregado.GetNi());
        EXPECT_EQ(Gravado.GetNiFormatado(), Carregado.GetNiFormatado());
        EXPECT_EQ(Gravado.GetNiSemDV(), Carregado.GetNiSemDV());
        EXPECT_EQ(Gravado.GetTipoNi(), Carregado.GetTipoNi());
        EXPECT_EQ(Gravado.Nome.GetTipo(), Carregado.Nome.GetTipo());
        EXPECT_EQ(Gravado.Nome.GetTexto(), Carregado.Nome.GetTexto());
        // Comes last, after the stored values have been compared, and requires the same code from
        // both objects, refusals included.
        EXPECT_EQ(Gravado.Valida(), Carregado.Valida());
    }
}

// A stored identifier completes itself the first time it is asked for: whatever is asked first or
// a binding to a kind set afterwards, every answer is that of the lenient loader.
TEST(TContribuinte, GravadoCompletoPeloQueForPerguntadoPrimeiro) {
    using TPergunta = std::function<QString(const TContribuinte&)>;
    // Every getter takes its turn as the first question; the kind is turned into text so that all
    // of them fit one signature.
    const std::vector<std::pair<const char*, TPergunta>> Primeiras = {
        {"ni", [](const TContribuinte& c) { return c.GetNi(); }},
        {"formatado", [](const TContribuinte& c) { return c.GetNiFormatado(); }},
        {"sem dv", [](const TContribuinte& c) { return c.GetNiSemDV(); }},
        {"raiz", [](const TContribuinte& c) { return c.GetRaizCnpj(); }},
        {"tipo", [](const TContribuinte& c) { return QString::number(c.GetTipoNi()); }},
        {"arquivo", [](const TContribuinte& c) { return c.GetNiArquivo(); }},
    };
    // "1234" has the length of neither a CPF nor a CNPJ base, so the two loaders must also agree
    // on a number that fits no kind.
    for (const QString& Base :
         {QStringLiteral("111444777"), QStringLiteral("112223330001"), QStringLiteral("1234")}) {
        TContribuinte Carregado;
        Carregado.CarregaNiSemDV(Base);
        for (const auto& [Nome, Pergunta] : Primeiras) {
            SCOPED_TRACE(Base.toStdString() + " " + Nome);
            // A new object for each question, since an earlier getter would already have completed
            // the identifier. The remaining getters are compared afterwards to show that the first
            // one left a consistent state.
            TContribuinte Gravado;
            Gravado.CarregaNiGravado(Base);
            EXPECT_EQ(Pergunta(Gravado), Pergunta(Carregado));
            EXPECT_EQ(Gravado.GetNi(), Carregado.GetNi());
            EXPECT_EQ(Gravado.GetNiFormatado(), Carregado.GetNiFormatado());
            EXPECT_EQ(Gravado.GetTipoNi(), Carregado.GetTipoNi());
        }
        // Bound to a kind after the load: the check digits are those of the kind it was read with.
        TContribuinte Gravado, Referencia;
        Gravado.CarregaNiGravado(Base);
        Referencia.CarregaNiSemDV(Base);
        // No getter is called between the load and this line, so the kind changes while the
        // identifier is still incomplete. With 112223330001 this binds a CNPJ base to CPF.
        Gravado.SetTipoNi(NiCpf);
        Referencia.SetTipoNi(NiCpf);
        SCOPED_TRACE(Base.toStdString() + " ligado a CPF");
        EXPECT_EQ(Gravado.GetNi(), Referencia.GetNi());
        EXPECT_EQ(Gravado.GetNiFormatado(), Referencia.GetNiFormatado());
        EXPECT_EQ(Gravado.GetTipoNi(), Referencia.GetTipoNi());
    }
}

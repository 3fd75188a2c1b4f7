/*
 * Exercises the attachments of a declaration: the fund or lawsuit they name, the lawyer, the
 * clean-up and the item and code collections. Two ways of entering an identifier run through the
 * tests: SetNi refuses a bad one by throwing and keeps the old value, while CarregaNi stores it
 * regardless and records the error. VerificaIdentificacao later repeats the checks into a list of
 * its own. The fixture ties a declaration to one error list, so a test can see both what was
 * thrown and what was recorded.
 */
#include "AnexoFC.h"
#include "CodigosErros.h"
#include "Erros.h"
#include "FabricaFalsa.h"
#include "Identificadores.h"

#include <gtest/gtest.h>

namespace {

const QString CnpjAdministrador = Cnpj("11222333");
const QString CnpjFundo = Cnpj("60572005");
const QString Processo = QStringLiteral("00000000000012345");

// Runs the action and gives back the code of the TErro it throws. The tables below use 0 for an
// action that is accepted.
quint16 Recusa(const std::function<void()>& Acao) {
    return CodigoRecusado<TErro>(Acao);
}

// Velt keeps a pointer to Erros, so Erros is declared first: members are destroyed in reverse
// order and the list outlives the declaration that points to it.
struct TAnexos : ::testing::Test {
    TErros Erros;
    TVelt Velt;

    TAnexos() {
        Velt.SetErros(&Erros);
        Velt.GetDeclarante()->SetNi(CnpjAdministrador);
    }
};

} // namespace

TEST_F(TAnexos, IdentificacaoDoFundo) {
    TAnexoFC Fundo(&Velt);
    EXPECT_EQ(Fundo.GetTipoAnexo(), AnexoFundo);
    EXPECT_EQ(Fundo.TipoJustica, 255);
    TDeclaranteAnexo& Declarante = *Fundo.GetDeclaranteAnexo();
    EXPECT_EQ(Recusa([&] { Declarante.SetNi(Cnpj("60572005", "0002")); }), 50); // head office only
    Declarante.SetNi(CnpjFundo);

    // The administrator's own CNPJ is refused and the fund keeps what it had.
    Declarante.Modificado = false;
    // Modificado is cleared just before, so the check after the refusal shows that a rejected
    // SetNi does not mark the attachment as changed.
    EXPECT_EQ(Recusa([&] { Declarante.SetNi(CnpjAdministrador); }), 44);
    EXPECT_EQ(Declarante.GetNi(), CnpjFundo);
    EXPECT_FALSE(Declarante.Modificado);
    EXPECT_EQ(Erros.QtdeErros(), 0);

    // Loaded anyway, it is recorded, and the verification finds it again.
    Declarante.CarregaNi(CnpjAdministrador);
    EXPECT_EQ(Declarante.GetNi(), CnpjAdministrador);
    EXPECT_EQ(Codigos(Erros), std::vector<quint16>{44});
    Declarante.Nome.SetTexto(QStringLiteral("FUNDO DE TESTE"));
    Fundo.SetFonteDK(QStringLiteral("4"));
    // A separate list, so the 44 found in it comes from the verification alone and not from the
    // one CarregaNi left in Erros.
    TErros Lista;
    Fundo.VerificaIdentificacao(Lista);
    ASSERT_EQ(Codigos(Lista), std::vector<quint16>{44});
    EXPECT_EQ(Lista.GetErro(0)->Objeto, Objeto::NiFundo);
    EXPECT_EQ(Lista.GetErro(0)->AQuemPertence, u"4");
    EXPECT_EQ(Lista.GetErro(0)->QuemEh, u"11.222.333/0001-81");
}

TEST_F(TAnexos, IdentificacaoDoProcesso) {
    struct Caso {
        QString Ni;
        quint16 Codigo;
    };
    const Caso Casos[] = {
        {Processo, 0},
        {QStringLiteral("1234567890ABCDEFG"), 0},
        {Cpf("111444777"), 0},
        {CnpjFundo, 0},
        {CnpjAdministrador, 255},
        {Cnpj("11222333", "0002"), 266},          // the declarant under another establishment
        {QStringLiteral("11222333123456789"), 0}, // same digits, but a process number
    };
    // Every case starts from a new attachment that already holds Processo. A refusal must leave
    // Processo there, and an accepted text must replace it.
    for (const auto& c : Casos) {
        const auto Judicial = TAnexoFC::CreateTipo(&Velt, AnexoJudicial);
        Judicial->GetDeclarante()->SetNi(Processo);
        EXPECT_EQ(Recusa([&] { Judicial->GetDeclarante()->SetNi(c.Ni); }), c.Codigo) << c.Ni;
        EXPECT_EQ(Judicial->GetDeclarante()->GetNi(), c.Codigo ? Processo : c.Ni) << c.Ni;
    }

    // A person declarant: another CPF of the same first eight digits is refused too.
    TVelt Pessoa;
    Pessoa.GetDeclarante()->SetNi(Cpf("111444777"));
    TAnexoFC DaPessoa(&Pessoa, AnexoJudicial);
    // Both numbers begin with 11144477 and differ only in the ninth digit, 7 against 0, so the
    // comparison does not need the whole CPF to match.
    EXPECT_EQ(Recusa([&] { DaPessoa.GetDeclarante()->SetNi(Cpf("111444770")); }), 266);
}

TEST_F(TAnexos, VerificaIdentificacaoDoProcesso) {
    TAnexoFC Judicial(&Velt, AnexoJudicial);
    Judicial.SetFonteDK(QStringLiteral("5"));
    // The check digits of 123456789 are 09, not 01. CarregaNi lets the text in, which leaves it
    // for VerificaIdentificacao to report, followed by the one-letter name.
    Judicial.GetDeclarante()->CarregaNi(QStringLiteral("12345678901"));
    Judicial.GetDeclarante()->Nome.CarregaNome(QStringLiteral("J"));
    TErros Lista;
    Judicial.VerificaIdentificacao(Lista);
    ASSERT_EQ(Codigos(Lista), (std::vector<quint16>{76, 144}));
    EXPECT_EQ(Lista.GetErro(0)->Objeto, Objeto::NiJudicial);
    EXPECT_EQ(Lista.GetErro(1)->Objeto, Objeto::NomeJudicial);
    EXPECT_EQ(Lista.GetErro(1)->QuemEh, u"5");
}

TEST_F(TAnexos, Advogado) {
    TAnexoFC Judicial(&Velt, AnexoJudicial);
    TAdvogadoAnexo& Advogado = Judicial.Advogado;
    const QString Escritorio = Cnpj("33444555");
    Advogado.SetNiAdvogado(Escritorio, &Velt);
    EXPECT_TRUE(Advogado.Preenchido);

    // Refused texts keep the lawyer; an empty one says the lawyer is missing.
    EXPECT_EQ(Recusa([&] { Advogado.SetNiAdvogado(CnpjAdministrador, &Velt); }), 255);
    EXPECT_EQ(Advogado.GetNi(), Escritorio);
    EXPECT_TRUE(Advogado.Preenchido);
    // The first check digit of 33.444.555/0001 is 8, so a text ending in 00 is refused with 77 and
    // the office stays.
    EXPECT_EQ(Recusa([&] { Advogado.SetNiAdvogado(QStringLiteral("33.444.555/0001-00"), &Velt); }), 77);
    EXPECT_EQ(Advogado.GetNi(), Escritorio);
    EXPECT_EQ(Recusa([&] { Advogado.SetNiAdvogado(QStringLiteral(""), &Velt); }), 304);
    // Punctuation and blanks alone count as empty. Both empty forms switch Preenchido off, yet the
    // old number can still be read afterwards.
    EXPECT_EQ(Recusa([&] { Advogado.SetNiAdvogado(QStringLiteral(" ..-/"), &Velt); }), 304);
    EXPECT_FALSE(Advogado.Preenchido);
    EXPECT_EQ(Advogado.GetNi(), Escritorio);

    // Any accepted number turns Preenchido on again, through SetNi here and through CarregaNi at
    // the end.
    Advogado.SetNi(Cpf("111444777"));
    EXPECT_TRUE(Advogado.Preenchido);
    Advogado.Nome.SetTexto(QStringLiteral("JOSE DA SILVA"));
    Advogado.LimpaAdvogado();
    EXPECT_EQ(Advogado.GetNi(), u"");
    EXPECT_EQ(Advogado.Nome.GetTexto(), u"");
    EXPECT_FALSE(Advogado.Preenchido);
    Advogado.CarregaNi(Escritorio);
    EXPECT_TRUE(Advogado.Preenchido);
}

TEST_F(TAnexos, LimpaAnexo) {
    TAnexoFC Judicial(&Velt, AnexoJudicial);
    Judicial.SetFonteDK(QStringLiteral("5"));
    Judicial.GetDeclarante()->SetNi(Processo);
    Judicial.Advogado.SetNi(Cpf("111444777"));
    // Loading the administrator's CNPJ puts one error in Erros, so the test can show that
    // LimpaAnexo withdraws it as well as emptying the fields.
    Judicial.GetDeclarante()->CarregaNi(CnpjAdministrador);
    ASSERT_EQ(Erros.QtdeErros(), 1);
    Judicial.LimpaAnexo();
    EXPECT_EQ(Judicial.GetFonteDK(), u"");
    EXPECT_EQ(Judicial.GetDeclarante()->GetNi(), u"");
    EXPECT_FALSE(Judicial.Advogado.Preenchido);
    EXPECT_EQ(Erros.QtdeErros(), 0);
    EXPECT_EQ(Judicial.GetTipoAnexo(), AnexoJudicial);
}

TEST_F(TComFabricaFalsa, ColecoesDoAnexo) {
    TVelt Velt;
    {
        TAnexoFC Fundo(&Velt);
        // Two calls give the same pointer, and the log holds a single "cria itens": the collection
        // is created on first request and then reused.
        EXPECT_EQ(Fundo.GetColecaoItens(), Fundo.GetColecaoItens());
        Fundo.GetColecaoCodigos();
        EXPECT_EQ(Retira(), (std::vector<std::string>{"cria itens", "cria codigos"}));
    }
    // Leaving the block destroys the attachment, which releases both collections, items before
    // codes.
    EXPECT_EQ(Retira(), (std::vector<std::string>{"libera itens", "libera codigos"}));
    // Without a declaration there is no collection to give, and the call answers null instead of
    // failing.
    TAnexoFC SemDeclaracao(nullptr);
    EXPECT_EQ(SemDeclaracao.GetColecaoItens(), nullptr);
}

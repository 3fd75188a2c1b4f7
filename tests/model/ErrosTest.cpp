/*
 * Checks the way from a message number to what the user sees: the text table, the filling of its
 * placeholders, the error objects, the list that owns them and the display call.
 * TErro::MontaMensagem joins a table text with parameters separated by semicolons, and the
 * constructors and ConcatenaErros build on its result. Display goes through hooks that outlive a
 * test, so the last display test clears the ones it sets.
 */
#include "Erros.h"
#include "GravadorMensagens.h"
#include "Mensagens.h"

#include <gtest/gtest.h>

TEST(Mensagens, TabelaTemTodasAsEntradasComSeusDetalhes) {
    EXPECT_EQ(TextoMensagem(0), u"Sem erro");
    EXPECT_EQ(TextoMensagem(186), u"Houve um erro de inicialização do banco de dados. Mensagem retornada: ");
    EXPECT_EQ(TextoMensagem(70),
              u"Fundos ou Clubes de Investimentos preenchidos.  Não serão gravados para a entrega na OKV");
    EXPECT_EQ(TextoMensagem(56),
              u"CNPJ diferente de matriz \"0001\". CNPJ do declarante não pode ser filial");
    EXPECT_FALSE(TextoMensagem(315).isEmpty());
    // 315 is the last filled entry; the number after it gives an empty text instead of failing.
    EXPECT_TRUE(TextoMensagem(316).isEmpty());
    // Numbers kept twice are separate entries with the same text.
    for (auto [a, b] : {std::pair{23, 107}, {52, 53}, {240, 291}, {283, 287}})
        EXPECT_EQ(TextoMensagem(a), TextoMensagem(b)) << a;
    // These totals matter to MontaMensagem, which adds a full stop to "Sem erro" but not to a text
    // that already ends in one or to a question.
    int ComPonto = 0, ComInterrogacao = 0;
    for (int i = 0; i < QtdeMensagens; ++i) {
        ComPonto += TextoMensagem(i).endsWith(u'.');
        ComInterrogacao += TextoMensagem(i).contains(u'?');
    }
    EXPECT_EQ(ComPonto, 9);
    EXPECT_EQ(ComInterrogacao, 14);
}

TEST(MontaMensagem, CasosDeSubstituicao) {
    struct Caso {
        int Codigo;
        QString Parametros;
        QString Esperado;
    };
    // The first piece fills the placeholder and what is left over goes after a colon:
    // "0561;ABC;DEF" puts 0561 in the text of 137 and appends ": ABC;DEF", with its semicolon
    // kept. Text 93 has no placeholder, so its whole parameter is appended.
    const Caso Casos[] = {
        {39, "JOSE;0561", "Confirma a exclusão do beneficiário JOSE para o código 0561?"},
        {93, "JOSE DA SILVA", "Nome incompleto ou inválido: JOSE DA SILVA."},
        {137, "0561;ABC;DEF",
         "O Código de Retenção 0561 não é válido ou não deve ser informado na Velt: ABC;DEF."},
        {41, "", "Deseja sair do programa?"},
        {0, "", "Sem erro."},
        // A parameter that holds a placeholder is inserted as it is and never filled again.
        {93, "", "Nome incompleto ou inválido."},
        {137, "%s", "O Código de Retenção %s não é válido ou não deve ser informado na Velt."},
        // A lone trailing separator closes the last piece without opening another.
        {137, "0561;", "O Código de Retenção 0561 não é válido ou não deve ser informado na Velt."},
        // Missing piece: the placeholder goes with the blank after it.
        {137, "", "O Código de Retenção não é válido ou não deve ser informado na Velt."},
    };
    for (const Caso& c : Casos)
        EXPECT_EQ(TErro::MontaMensagem(c.Codigo, c.Parametros), c.Esperado) << c.Codigo;
}

TEST(MontaMensagem, PontoFinalNaoRepetidoEPecaDoMeioVazia) {
    ASSERT_TRUE(TextoMensagem(89).endsWith(u'.'));
    EXPECT_EQ(TErro::MontaMensagem(89, ""), TextoMensagem(89));
    EXPECT_EQ(TErro::MontaMensagem(155, ""), TextoMensagem(155) + u'.');

    // Empty middle pieces: each placeholder vanishes with the one character after it (here a comma).
    EXPECT_EQ(
        TErro::MontaMensagem(92, "111;;222;0561"),
        "O beneficiário 111, no código  não pode ser alterado para o beneficiário 222 no código 0561, pois "
        "o mesmo já existe.");
    // The third piece is empty too, but a blank follows its placeholder, so that blank goes and
    // one remains. The second placeholder takes a comma with it and leaves two blanks.
    EXPECT_EQ(
        TErro::MontaMensagem(92, "A;;;D"),
        "O beneficiário A, no código  não pode ser alterado para o beneficiário no código D, pois o mesmo "
        "já existe.");
}

TEST(TErro, ConstrutoresBotoesEMensagem) {
    const TErro Simples(93, "JOSE");
    EXPECT_EQ(Simples.Gravidade, GravidadeErro);
    EXPECT_EQ(Simples.Botoes, mbOK);
    EXPECT_STREQ(Simples.what(), "Nome incompleto ou inválido: JOSE.");

    const TErro ComAjuda(93, "JOSE", 77);
    // A nonzero third argument widens the button set beyond mbOK; when such an error is displayed
    // below, it offers mbOK and mbHelp.
    EXPECT_EQ(ComAjuda.Botoes, 1028);

    auto Aviso = TErro::CreateObjeto<EVeltError>(155, "", GravidadeAviso, mbOK, 0, "1", "0", 19);
    EXPECT_EQ(Aviso->Gravidade, GravidadeAviso);
    EXPECT_EQ(Aviso->AQuemPertence, u"1");
    EXPECT_EQ(Aviso->Objeto, 19);
    EXPECT_EQ(Aviso->ObtemTexto(), Aviso->Mensagem());
}

TEST(TErros, PossuiCadaEntradaUmaVezEConcatenaSoErros) {
    TErros Lista;
    // The raw pointer is kept so that the same object can be offered twice; the list owns it from
    // the first Adiciona on.
    auto* Primeiro = new TErro(93, "JOSE");
    Lista.Adiciona(Primeiro);
    Lista.Adiciona(Primeiro); // held already: ignored, freed once
    Lista.Adiciona(TErro::CreateGravidade(155, "", GravidadeAviso, mbOK, 0));
    Lista.Adiciona(new TErro(89, ""));
    Lista.Adiciona(std::unique_ptr<TErro>());
    // Three entries remain: 93, the warning 155 and 89. The repeated pointer and the null one are
    // not counted.
    ASSERT_EQ(Lista.QtdeErros(), 3);

    bool TemErros = false;
    QString Texto = "Antes";
    ConcatenaErros(Lista, TemErros, Texto);
    EXPECT_TRUE(TemErros);
    // The warning 155 is left out. Each error is joined with "; " and loses its own full stop,
    // hence the chop on the text of 89.
    QString Esperado = QStringLiteral("Antes; Nome incompleto ou inválido: JOSE; ") + TextoMensagem(89);
    Esperado.chop(1);
    EXPECT_EQ(Texto, Esperado);

    Lista.Limpa();
    EXPECT_EQ(Lista.QtdeErros(), 0);
    // Reset by hand, so the check below shows that an empty list does not raise the flag.
    TemErros = false;
    Texto.clear();
    ConcatenaErros(Lista, TemErros, Texto);
    EXPECT_FALSE(TemErros);
}

TEST(ExibeMensagem, GanchosDaInterface) {
    TGravadorMensagens Gravador;
    int Minimizadas = 0;
    bool Abertas = false;
    DefineGanchoMinimizaPesquisa([&] { ++Minimizadas; });
    DefineGanchoPendenciasAbertas([&] { return Abertas; });

    Gravador.Responde(mrYes);
    EXPECT_EQ(TErro::ExibeMensagem("Pergunta?", mtConfirmation, mbYes | mbNo, 0), mrYes);
    EXPECT_EQ(Gravador.Quantidade(), 1u);

    Abertas = true; // the pendency window shows nothing: a question counts as declined
    EXPECT_EQ(TErro::ExibeMensagem("Pergunta?", mtConfirmation, mbYes | mbNo, 0), mrNone);
    EXPECT_EQ(Gravador.Quantidade(), 1u);
    // The minimize hook ran for the declined question as well, although the recorder saw no second
    // message.
    EXPECT_EQ(Minimizadas, 2);

    Abertas = false;
    TErro(93, "X", 55).Exibe();
    EXPECT_EQ(Gravador.Ultima().Botoes, mbOK | mbHelp);
    EXPECT_EQ(Gravador.Ultima().Tipo, mtError);

    // Both hooks capture locals of this test by reference, so they must be cleared before those go
    // out of scope.
    DefineGanchoMinimizaPesquisa({});
    DefineGanchoPendenciasAbertas({});
}

TEST(ObjetosDoItem, CodigosPorLocal) {
    EXPECT_EQ(ObjetosDoItem(TLocalItem::Declaracao).Codigo, 19);
    EXPECT_EQ(ObjetosDoItem(TLocalItem::Fundo).SubJudice, 32);
    EXPECT_EQ(ObjetosDoItem(TLocalItem::Judicial).Ni, 36);
}

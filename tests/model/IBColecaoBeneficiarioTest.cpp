#include "IBColecaoBeneficiario.h"
#include "BancoDeclaracaoTeste.h"
#include "BancosTeste.h"
#include "Identificadores.h"
#include "VeltItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct TLinhaBeneficiario {
    QString Tipo;
    QString Numero; // without check digits
    QString Nome;
};

QString Chave(const TContribuinte& Beneficiario) {
    return QString::number(Beneficiario.GetTipoNi()) + u':' + Beneficiario.GetNiSemDV();
}

QString Chave(const TLinhaBeneficiario& Linha) {
    return Linha.Tipo + u':' + Linha.Numero;
}

QString Insercoes(const std::vector<TLinhaBeneficiario>& Linhas) {
    QString Sql;
    for (const auto& l : Linhas)
        Sql += QStringLiteral(
                   "INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES ('%1', '%2', '%3');\n")
                   .arg(l.Tipo, l.Numero, l.Nome);
    return Sql;
}

QString Resumo(int Fonte, int Beneficiarios) {
    return QStringLiteral("INSERT INTO RESUMOS (E_FONTE_DK, TOT_BENEF) VALUES (%1, %2);\n")
        .arg(Fonte)
        .arg(Beneficiarios);
}

// Reads the whole collection the way callers do: first (or last), then while not at the end (or
// start), process and move.
template <class B>
std::vector<QString> LeTodos(TColecaoBeneficiario& Colecao, B& Beneficiario, bool Recuando) {
    std::vector<QString> Lidos;
    if (Recuando) {
        Colecao.CarregaUltimo(Beneficiario);
        while (!Colecao.NoInicio()) {
            Lidos.push_back(Chave(Beneficiario));
            Colecao.CarregaAnterior(Beneficiario);
        }
    } else {
        Colecao.CarregaPrimeiro(Beneficiario);
        while (!Colecao.NoFim()) {
            Lidos.push_back(Chave(Beneficiario));
            Colecao.CarregaProximo(Beneficiario);
        }
    }
    return Lidos;
}

using TColecaoBeneficiarioTeste = TColecaoTeste;

} // namespace

TEST_F(TColecaoBeneficiarioTeste, SequencialPorIdentificadorEPorNomeContandoPelosResumos) {
    const std::vector<TLinhaBeneficiario> Linhas = {
        {"1", "333444555", "Zélia Prado"}, {"2", "112223330002", "amaral s.a."},
        {"1", "111444777", "Bruno Alves"}, {"2", "112223330001", "Carvalho Ltda"},
        {"1", "222333444", "Ávila Souza"},
    };
    TDeclaracaoTeste Declaracao;
    // The count is the sum of the summaries of all sources.
    Declaracao.CriaBanco(Insercoes(Linhas) + Resumo(1, 3) + Resumo(2, 2));
    {
        TColecaoBeneficiario Colecao(Declaracao.Velt);
        EXPECT_EQ(Colecao.ObtemTotal(), 5);
        TContribuinte Beneficiario;
        Colecao.DefineModoSequencial(1);
        EXPECT_EQ(LeTodos(Colecao, Beneficiario, false),
                  (std::vector<QString>{"1:111444777", "1:222333444", "1:333444555", "2:112223330001",
                                        "2:112223330002"}));
        Colecao.CarregaPrimeiro(Beneficiario);
        EXPECT_EQ(Beneficiario.GetNi(), Cpf("111444777"));
        EXPECT_EQ(Beneficiario.Nome.GetTexto(), "Bruno Alves");
        EXPECT_EQ(Colecao.GetBeneficiarioAtual().GetNi(), Cpf("111444777"));

        // Names compare with their accents folded and without regard to case.
        Colecao.DefineOrdem(1);
        Colecao.DefineModoSequencial(1);
        EXPECT_EQ(LeTodos(Colecao, Beneficiario, false),
                  (std::vector<QString>{"2:112223330002", "1:222333444", "1:111444777", "2:112223330001",
                                        "1:333444555"}));
    }
    EXPECT_EQ(Mensagens.Quantidade(), 0u);

    // Without summaries nothing is counted, whatever is stored.
    BancosTeste::Executa(Declaracao.Arquivo(), "DELETE FROM RESUMOS");
    TColecaoBeneficiario SemResumos(Declaracao.Velt);
    SemResumos.DefineModoSequencial(1);
    TContribuinte Beneficiario;
    Beneficiario.SetNi(Cpf("111444777"));
    SemResumos.CarregaPrimeiro(Beneficiario);
    EXPECT_TRUE(Beneficiario.GetNi().isEmpty());
    EXPECT_TRUE(SemResumos.NoInicio());
    EXPECT_TRUE(SemResumos.NoFim());

    // A beneficiary located by its key is read all the same: the import of statements looks each one
    // up in a declaration whose summary may never have been computed.
    TColecaoBeneficiario Localizando(Declaracao.Velt);
    Localizando.DefineModoSequencial(0);
    TBeneficiarioVelt Procurado(&Declaracao.Velt);
    Procurado.SetNi(Cpf("222333444"));
    ASSERT_TRUE(Localizando.LocalizaBeneficiario(Procurado));
    EXPECT_EQ(Procurado.GetNi(), Cpf("222333444"));
    EXPECT_EQ(Procurado.Nome.GetTexto(), "Ávila Souza");
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_FALSE(ErroBancoDeclaracao);
}

namespace {

// Two and a half windows of beneficiaries: persons, then companies.
class TJanelasBeneficiarios : public TColecaoTeste {
protected:
    void SetUp() override {
        TColecaoTeste::SetUp();
        for (int i = 0; i < 2 * TColecaoBeneficiario::TamanhoJanela + 50; ++i)
            Linhas.push_back({"1", QString::number(100000000 + 7 * i), QStringLiteral("Pessoa %1").arg(i)});
        for (int i = 0; i < 5; ++i)
            Linhas.push_back(
                {"2", QString::number(20000000 + i) + "0001", QStringLiteral("Empresa %1").arg(i)});
        Declaracao.CriaBanco(Insercoes(Linhas) + Resumo(1, int(Linhas.size())));
        for (const auto& l : Linhas)
            Chaves.push_back(Chave(l));
    }

    // A beneficiary to locate by its identifier.
    static void Identifica(TBeneficiarioVelt& Beneficiario, const TLinhaBeneficiario& Linha) {
        Beneficiario.SetNi(Linha.Tipo == u"1" ? Cpf(Linha.Numero)
                                              : Cnpj(Linha.Numero.left(8), Linha.Numero.mid(8)));
    }

    std::vector<TLinhaBeneficiario> Linhas; // in key order
    std::vector<QString> Chaves;
    TDeclaracaoTeste Declaracao;
};

} // namespace

TEST_F(TJanelasBeneficiarios, PercorreTodasAsJanelasNosDoisSentidos) {
    TColecaoBeneficiario Colecao(Declaracao.Velt);
    Colecao.DefineModoSequencial(0);
    TBeneficiarioVelt Beneficiario(&Declaracao.Velt);
    EXPECT_EQ(LeTodos(Colecao, Beneficiario, false), Chaves);
    // The empty window after the last one leaves the last window current: only the end is reached.
    EXPECT_EQ(Chave(Beneficiario), Chaves.back());
    EXPECT_FALSE(Colecao.NoInicio());
    auto Recuando = Chaves;
    std::reverse(Recuando.begin(), Recuando.end());
    EXPECT_EQ(LeTodos(Colecao, Beneficiario, true), Recuando);
    EXPECT_EQ(Chave(Beneficiario), Chaves.front());
    EXPECT_FALSE(Colecao.NoFim());
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

TEST_F(TJanelasBeneficiarios, VaiEVoltaNasFronteirasELocalizaPeloIdentificador) {
    TColecaoBeneficiario Colecao(Declaracao.Velt);
    Colecao.DefineModoSequencial(0);
    TBeneficiarioVelt Beneficiario(&Declaracao.Velt);
    const int N = TColecaoBeneficiario::TamanhoJanela;

    // Before anything was read, going back goes to the last one.
    Colecao.CarregaAnterior(Beneficiario);
    EXPECT_EQ(Chave(Beneficiario), Chaves.back());

    Colecao.CarregaPrimeiro(Beneficiario);
    EXPECT_TRUE(Colecao.NoInicio());
    for (int i = 0; i < N; ++i)
        Colecao.CarregaProximo(Beneficiario);
    // The first of the second window, then back and forth across the boundary.
    const std::vector<std::pair<bool, int>> Passos = {
        {false, N - 1}, {true, N}, {false, N - 1}, {false, N - 2}, {true, N - 1}, {true, N}, {true, N + 1}};
    EXPECT_EQ(Chave(Beneficiario), Chaves[N]);
    for (const auto& [Avanca, Esperado] : Passos) {
        if (Avanca)
            Colecao.CarregaProximo(Beneficiario);
        else
            Colecao.CarregaAnterior(Beneficiario);
        EXPECT_EQ(Chave(Beneficiario), Chaves[std::size_t(Esperado)]) << Esperado;
        EXPECT_FALSE(Colecao.NoInicio());
        EXPECT_FALSE(Colecao.NoFim());
    }

    // A located beneficiary opens a window at its key; both neighbours lie across its edges.
    TBeneficiarioVelt Procurado(&Declaracao.Velt);
    Identifica(Procurado, Linhas[150]);
    ASSERT_TRUE(Colecao.LocalizaBeneficiario(Procurado));
    EXPECT_EQ(Procurado.Nome.GetTexto(), "Pessoa 150");
    EXPECT_FALSE(Colecao.NoInicio());
    EXPECT_FALSE(Colecao.NoFim());
    Colecao.CarregaAnterior(Beneficiario);
    EXPECT_EQ(Chave(Beneficiario), Chaves[149]);
    Colecao.CarregaProximo(Beneficiario);
    EXPECT_EQ(Chave(Beneficiario), Chaves[150]);

    // One that is not stored loses its name and moves nothing.
    ASSERT_TRUE(Colecao.LocalizaBeneficiario(Procurado));
    TBeneficiarioVelt Ausente(&Declaracao.Velt);
    Ausente.SetNi(Cpf("999888777"));
    Ausente.Nome.SetTexto("Fulano de Tal");
    EXPECT_FALSE(Colecao.LocalizaBeneficiario(Ausente));
    EXPECT_TRUE(Ausente.Nome.GetTexto().isEmpty());
    Colecao.CarregaAtual(Beneficiario);
    EXPECT_EQ(Chave(Beneficiario), Chaves[150]);
    Colecao.CarregaProximo(Beneficiario);
    EXPECT_EQ(Chave(Beneficiario), Chaves[151]);

    // A full rollback closes the windows: the current one is opened again at the last key read.
    Colecao.DesfazAlteracoes();
    Colecao.CarregaAtual(Beneficiario);
    EXPECT_EQ(Chave(Beneficiario), Chaves[151]);
    Colecao.CarregaProximo(Beneficiario);
    EXPECT_EQ(Chave(Beneficiario), Chaves[152]);

    // In batch mode a located window holds that beneficiary alone.
    Colecao.DefineModoInterativo(0);
    const std::size_t Empresa = Linhas.size() - 3;
    Identifica(Procurado, Linhas[Empresa]);
    ASSERT_TRUE(Colecao.LocalizaBeneficiario(Procurado));
    EXPECT_EQ(Procurado.Nome.GetTexto(), Linhas[Empresa].Nome);
    Colecao.CarregaProximo(Beneficiario);
    EXPECT_EQ(Chave(Beneficiario), Chaves[Empresa + 1]);
    Colecao.CarregaAnterior(Beneficiario);
    EXPECT_EQ(Chave(Beneficiario), Chaves[Empresa]);

    // The ends: the last one stays the last, the first one the first.
    Colecao.CarregaUltimo(Beneficiario);
    Colecao.CarregaProximo(Beneficiario);
    EXPECT_EQ(Chave(Beneficiario), Chaves.back());
    EXPECT_TRUE(Colecao.NoFim());
    Colecao.CarregaPrimeiro(Beneficiario);
    Colecao.CarregaAnterior(Beneficiario);
    EXPECT_EQ(Chave(Beneficiario), Chaves.front());
    EXPECT_TRUE(Colecao.NoInicio());
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_FALSE(ErroBancoDeclaracao);
}

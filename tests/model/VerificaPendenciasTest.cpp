// The verification walk over stored declarations: the rows it hands to the pendency list, in order.

#include "VerificaPendencias.h"
#include "AnexoFC.h"
#include "CodigoRetencao.h"
#include "ColecoesBancoTeste.h"
#include "Erros.h"
#include "FonteCodigos.h"
#include "IBColecao.h"
#include "Identificadores.h"
#include "ItensEmLote.h"
#include "Velt.h"
#include "VerificadorPendencias.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

// A pendency list that keeps its rows as the list would hold them, and the locating values of every
// entry it listed.
class TListaGravada : public IVerificadorPendencias {
public:
    // Values copied out of each TErro, so a test can still look at them after the walk has emptied
    // ErrosVerificacao for the next section.
    struct TEntrada {
        quint16 Codigo;
        QString AQuemPertence;
        QString QuemEh;
        quint8 Objeto;
    };

    void AdicionaLinha(const QString& Descricao) override { Linhas << Descricao; }
    // Goes through ErrosVerificacao from index 0 on each call and leaves its entries in place. The
    // walk has to empty the list between calls: in the fund test each fund's errors appear once,
    // under its own heading, which would fail if entries of an earlier call were still there.
    bool AdicionaErros() override {
        for (quint16 i = 0; i < ErrosVerificacao.QtdeErros(); ++i) {
            const TErro& Erro = *ErrosVerificacao.GetErro(i);
            // Warnings get a row and an entry but are not counted, so a declaration with warnings
            // alone ends with NumErros at 0.
            if (Erro.Gravidade == GravidadeErro)
                ++NumErros;
            Linhas << DescricaoEntrada(Erro);
            Entradas.push_back({Erro.Codigo, Erro.AQuemPertence, Erro.QuemEh, Erro.Objeto});
        }
        return false;
    }
    void AdicionaCabecalhoFundo(const QString& Ni, const QString& Nome) override {
        Linhas << DescricaoCabecalhoFundo(Ni, Nome);
    }
    // EhProcesso goes with the year's layout: for 2006 the walk passes true and the process number
    // as stored, for 2005 false and the formatted number of the lawyer.
    void AdicionaCabecalhoProcesso(const QString& Ni, const QString& Nome, bool EhProcesso) override {
        Linhas << DescricaoCabecalhoProcesso(Ni, Nome, EhProcesso);
    }
    void SetaVerificados(int N) override {
        // Recorded before the callback runs, so the count at which a test raises Parada is itself
        // part of Progresso.
        Progresso.push_back(N);
        if (AoVerificar)
            AoVerificar(N);
    }
    // Calls with false are not counted. The tests expect exactly one call with true, after an
    // interrupted or failed walk too, so it says that the walk has ended, not that it succeeded.
    void SetaConcluida(bool Valor) override { Concluidas += Valor ? 1 : 0; }
    bool GetParada() const override { return Parada; }
    int GetNumErros() const override { return NumErros; }

    // Shared with the walk: Verifica passes this member and the list itself in the same call. Were
    // the walk to fill some other TErros, AdicionaErros would find nothing to show.
    TErros ErrosVerificacao;
    QStringList Linhas;
    std::vector<TEntrada> Entradas;
    std::vector<int> Progresso;
    std::function<void(int)> AoVerificar;
    bool Parada = false;
    int NumErros = 0;
    int Concluidas = 0;
};

// Full numbers, check digits included: 11 characters for a CPF, 14 for a CNPJ. SemDV and
// PessoaOuEmpresa tell the two apart by that length.
const QString CpfResponsavel = Cpf(QStringLiteral("111444777")); // 111.444.777-35
const QString CpfOutro = Cpf(QStringLiteral("222333444"));
const QString CnpjFundo = Cnpj(QStringLiteral("44555666"));
const QString CnpjOutroFundo = Cnpj(QStringLiteral("77888999"));

QString Formata(const QString& Ni) {
    TNiContribuinte Formatado;
    Formatado.SetNi(Ni);
    return Formatado.GetNiFormatado();
}

// The identifier as the databases keep it: without check digits.
QString SemDV(const QString& Ni) {
    // Eleven characters are cut to nine; any other length is taken for a CNPJ, 14 cut to 12. The
    // number must therefore still have its check digits: a CPF already cut to nine would pass
    // through here whole and be typed as a company by PessoaOuEmpresa.
    return Ni.left(Ni.size() == 11 ? 9 : 12);
}

// The quotes are part of the result, because the value goes straight into the SQL text.
QString PessoaOuEmpresa(const QString& Ni) {
    return Ni.size() == 11 ? QStringLiteral("'1'") : QStringLiteral("'2'");
}

// The rows of the fixtures, as SQL.
QString Fonte(int Chave, quint8 Tipo, const QString& Numero, const QString& Nome,
              const QString& Advogado = {}) {
    // Each arg call fills the lowest markers still open, so the calls must follow the order %1 to
    // %7. The lawyer's values bring their own quotes since NULL has to stand without them. Numero
    // is written as given: callers cut a CNPJ with SemDV first but pass a process number whole.
    return QStringLiteral(
               "INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO, "
               "IN_PF_PJ_ADVOGADO, NR_ADVOGADO, NM_ADVOGADO) VALUES (%1, '2', '%2', '%3', %4, %5, %6, %7);\n")
        .arg(Chave)
        .arg(Numero, Nome)
        .arg(Tipo)
        .arg(Advogado.isEmpty() ? QStringLiteral("NULL") : PessoaOuEmpresa(Advogado),
             Advogado.isEmpty() ? QStringLiteral("NULL") : u'\'' + SemDV(Advogado) + u'\'',
             Advogado.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'JOAO ADVOGADO'"));
}

// One item of the source: income and tax of a month (January unless Mes says otherwise).
QString Item(int Fonte, const QString& Codigo, const QString& Ni, int Mes = 1) {
    // Two digits, padded with zero, to match the column names: month 2 gives REND_02 and IRRF_02.
    const QString Coluna = QStringLiteral("%1").arg(Mes, 2, 10, QChar(u'0'));
    // One person may have several items, so the beneficiary's row is updated when it is already
    // there; a plain insert would add it a second time. Marker %3 stands twice and both places are
    // filled by the same argument.
    return QStringLiteral(
               "UPDATE OR INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES (%1, '%2', "
               "'JOSE DA SILVA') MATCHING (IN_PF_PJ, NR_PF_PJ);\n"
               "INSERT INTO VELT_ITENS (E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ, REND_%3, IRRF_%3) "
               "VALUES (%4, '%5', %1, '%2', 1000, 100);\n")
        .arg(PessoaOuEmpresa(Ni), SemDV(Ni), Coluna)
        .arg(Fonte)
        .arg(Codigo);
}

// Counting and reading the items fail from source Primeira on, as a damaged database would: each
// row read evaluates a column that runs the failing count.
QString FalhaLeituraItens(int Primeira) {
    // The procedure's body holds semicolons of its own, hence the change of terminator around it.
    // With Primeira 1 the declaration's own items (source 1) already fail; with 2 they can be read
    // and those of the fund, source 2, fail.
    return QStringLiteral("CREATE EXCEPTION FALHA_LEITURA 'Falha de leitura';\n"
                          "SET TERM ^ ;\n"
                          "ALTER PROCEDURE TOTAL_VELT_ITENS (FONTE_DK INTEGER) RETURNS (TOTAL INTEGER) AS\n"
                          "BEGIN\n"
                          "  IF (FONTE_DK >= %1) THEN EXCEPTION FALHA_LEITURA;\n"
                          "  SELECT COUNT(*) FROM VELT_ITENS WHERE E_FONTE_DK = :FONTE_DK INTO :TOTAL;\n"
                          "  SUSPEND;\n"
                          "END^\n"
                          "SET TERM ; ^\n"
                          "ALTER TABLE VELT_ITENS ADD FALHA_LEITURA COMPUTED BY "
                          "((SELECT TOTAL FROM TOTAL_VELT_ITENS(E_FONTE_DK)));\n")
        .arg(Primeira);
}

// A company declaration of 2006 whose declarant and responsible persons pass every check.
struct TDeclaracao : TDeclaracaoCatalogo {
    explicit TDeclaracao(const QString& Ano = QStringLiteral("2006"))
        : TDeclaracaoCatalogo(Cnpj(QStringLiteral("11222333")), QStringLiteral("EMPRESA TESTE LTDA"), Ano) {
        // The first nature the catalogue offers for the year; the list must not be empty.
        Velt.SetNatureza(Velt.GetNaturezas().GetTodas()[0].get());
        TResponsavel& Responsavel = *Velt.GetResponsavel();
        Responsavel.SetNi(CpfResponsavel);
        Responsavel.Nome.SetTexto(QStringLiteral("JOSE DA SILVA"));
        Responsavel.Telefone.DDD.CarregaDDD(QStringLiteral("61"));
        Responsavel.Telefone.Numero.CarregaNumero(QStringLiteral("32145678"));
        Responsavel.Email.SetTexto(QStringLiteral("jose@empresa.com"));
        Velt.GetRespCnpj()->SetNi(CpfOutro);
    }

    // The declaration's database: the template with the rows of Sql (the cases of a table take
    // the same file in turn).
    void CriaBanco(const QString& Sql = {}) const {
        // QFile::copy does not replace an existing file, so the one left by the case before has to
        // go first. When there is none yet, remove merely returns false.
        QFile::remove(Arquivo());
        // An assertion that fails here leaves CriaBanco only, not the test that called it. It is
        // also why the method returns void.
        ASSERT_TRUE(QFile::copy(BancosTeste::ArquivoDados(NomeBancoModelo.toString()), Arquivo()));
        // The copy takes over the permissions of the template. If that one is read-only, the rows
        // of Sql could not be written without this.
        QFile::setPermissions(Arquivo(), QFile::permissions(Arquivo()) | QFileDevice::WriteOwner);
        if (!Sql.isEmpty())
            BancosTeste::Executa(Arquivo(), Sql);
    }

    // Contador is passed by reference and holds the number of items verified when the walk
    // returns. The overload below is for tests that have no use for it.
    TResultadoVerificacao Verifica(TListaGravada& Lista, int& Contador) {
        return Velt.VerificaPendencias(Lista.ErrosVerificacao, Lista, Contador);
    }
    TResultadoVerificacao Verifica(TListaGravada& Lista) {
        int Contador = 0;
        return Verifica(Lista, Contador);
    }
};

// The rows the list shows.
QString Com(QStringView Titulo) {
    return CodigoLinha::SecaoComPendencias.toString().append(Titulo);
}
QString Sem(QStringView Titulo) {
    return CodigoLinha::SecaoSemPendencias.toString().append(Titulo);
}
// Built with the same MontaMensagem the errors use, so the expected rows pin down code, severity,
// parameters and order, and a change of wording in the catalogue breaks no test.
QString Erro(quint16 Codigo, const QString& Parametros = {}) {
    return CodigoLinha::Erro.toString() + TErro::MontaMensagem(Codigo, Parametros);
}
QString Aviso(quint16 Codigo, const QString& Parametros = {}) {
    return CodigoLinha::Aviso.toString() + TErro::MontaMensagem(Codigo, Parametros);
}
// The row that closes each section in the expected lists. The heading of a fund or process has
// none after it, since its sections follow at once.
const QString Branco;

// What every walk over the company declaration begins with when its header is right.
QStringList CabecalhoCerto() {
    // Six rows, a title and a blank for each of the three sections. Tests that skip over the
    // header use the size of this list rather than the number.
    return {Sem(TituloSecao::Declarante),      Branco, Sem(TituloSecao::Responsavel), Branco,
            Sem(TituloSecao::ResponsavelCnpj), Branco};
}

class VerificaPendenciasTest : public TColecoesBancoTeste {};

TEST_F(VerificaPendenciasTest, DeclaracaoSemItensOriginalERetificadora) {
    struct Caso {
        const char* Retificacao;
        QString Linha;
        int Erros;
        int Avisos;
    };
    // The same code 154 changes severity with the kind of declaration: an error when it is an
    // original, a warning when it rectifies another, which may then end without errors.
    const Caso Casos[] = {{"O", Erro(154), 1, 0}, {"R", Aviso(154), 0, 1}};
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Retificacao);
        TDeclaracao D;
        D.Velt.SetInRetific(QString::fromLatin1(c.Retificacao));
        D.CriaBanco();
        TListaGravada Lista;
        int Contador = 0;
        const TResultadoVerificacao R = D.Verifica(Lista, Contador);

        const QStringList Esperadas =
            CabecalhoCerto() + QStringList{Com(TituloSecao::Beneficiarios), c.Linha, Branco};
        EXPECT_EQ(Lista.Linhas, Esperadas);
        ASSERT_EQ(Lista.Entradas.size(), 1u);
        EXPECT_EQ(Lista.Entradas[0].Objeto, 19);
        // AQuemPertence is the key of the source as text. The declaration itself is source 1;
        // funds and processes take the keys given to Fonte, 2 and 3 in the tests below.
        EXPECT_EQ(Lista.Entradas[0].AQuemPertence, u"1");
        EXPECT_EQ(Lista.Entradas[0].QuemEh, u"");
        EXPECT_EQ(R.Situacao, TSituacaoVerificacao::Concluida);
        EXPECT_EQ(R.Erros, c.Erros);
        EXPECT_EQ(R.Avisos, c.Avisos);
        EXPECT_EQ(R.NumErros, c.Erros);
        EXPECT_EQ(R.SemErros(), c.Erros == 0);
        EXPECT_EQ(Contador, 0);
        EXPECT_EQ(Lista.Concluidas, 1);
        EXPECT_EQ(D.Velt.TipoAnexoColecao, AnexoJudicial);
        // Comes at the end of each pass of the loop because the next CriaBanco removes and copies
        // the very same file, which the collections have been reading.
        TColecao::LiberaBancos();
    }
}

TEST_F(VerificaPendenciasTest, FundoComItensEFundoSemItens) {
    TDeclaracao D;
    D.Velt.SetInAdmFC(1);
    // Shares the eight-digit base of the fund and differs in the branch, 0002. Error 249 is
    // expected for it, so the rule does not need the two numbers to be equal in full.
    const QString BeneficiarioDoFundo = Cnpj(QStringLiteral("44555666"), QStringLiteral("0002"));
    D.CriaBanco(Fonte(2, AnexoFundo, SemDV(CnpjFundo), QStringLiteral("FUNDO ALFA")) +
                Fonte(3, AnexoFundo, SemDV(CnpjOutroFundo), QStringLiteral("FUNDO BETA")) +
                Item(1, QStringLiteral("0561"), CpfResponsavel) + Item(2, QStringLiteral("6800"), CpfOutro) +
                Item(2, QStringLiteral("6799"), CpfResponsavel, 2) +
                Item(2, QStringLiteral("6800"), BeneficiarioDoFundo));
    TListaGravada Lista;
    int Contador = 0;
    const TResultadoVerificacao R = D.Verifica(Lista, Contador);

    const QStringList Esperadas =
        CabecalhoCerto() + QStringList{
                               Sem(TituloSecao::Beneficiarios),
                               Branco,
                               DescricaoCabecalhoFundo(Formata(CnpjFundo), QStringLiteral("FUNDO ALFA")),
                               Sem(TituloSecao::IdentificacaoFundo),
                               Branco,
                               Com(TituloSecao::BeneficiariosFundo),
                               Erro(198, QStringLiteral("6799;6799 111.444.777-35 Fev")),
                               Erro(249, Formata(BeneficiarioDoFundo)),
                               Branco,
                               DescricaoCabecalhoFundo(Formata(CnpjOutroFundo), QStringLiteral("FUNDO BETA")),
                               Sem(TituloSecao::IdentificacaoFundo),
                               Branco,
                               Com(TituloSecao::BeneficiariosFundo),
                               Erro(153),
                               Branco,
                           };
    EXPECT_EQ(Lista.Linhas, Esperadas);
    // Entries run on across the sections: 0 and 1 are the 198 and 249 of source 2, and 2 is the
    // 153 of source 3, which has no items.
    ASSERT_EQ(Lista.Entradas.size(), 3u);
    EXPECT_EQ(Lista.Entradas[1].AQuemPertence, u"2");
    EXPECT_EQ(Lista.Entradas[1].Objeto, 28);
    EXPECT_FALSE(Lista.Entradas[1].QuemEh.isEmpty());
    EXPECT_EQ(Lista.Entradas[2].AQuemPertence, u"3");
    EXPECT_EQ(Lista.Entradas[2].Objeto, 27);
    EXPECT_EQ(R.Situacao, TSituacaoVerificacao::Concluida);
    // One item of the declaration and three of the first fund. Items with errors count like the
    // others.
    EXPECT_EQ(R.Itens, 4);
    EXPECT_EQ(Contador, 4);
    EXPECT_EQ(R.NumErros, 3);
}

TEST_F(VerificaPendenciasTest, ProcessosDeJusticasMisturadas) {
    TDeclaracao D;
    D.Velt.SetInAdvogado(1);
    const QString Processo = QStringLiteral("12345678901234567");
    const QString SoLetras = QStringLiteral("ABCDEFGHIJ12345");
    // Source 2 has a lawyer and two items whose codes do not go together, which yields one 314 for
    // the process and not one for each item. Source 3 has letters for a number, no lawyer and no
    // items, and gets 306, 304 and 289.
    D.CriaBanco(Fonte(2, AnexoJudicial, Processo, QStringLiteral("PROCESSO A"), CpfResponsavel) +
                Fonte(3, AnexoJudicial, SoLetras, QStringLiteral("PROCESSO B")) +
                Item(2, QStringLiteral("5936"), CpfOutro) + Item(2, QStringLiteral("5928"), CpfResponsavel));
    TListaGravada Lista;
    const TResultadoVerificacao R = D.Verifica(Lista);

    // A depositary of court deposits alone keeps its beneficiaries in the processes.
    const QStringList Esperadas =
        CabecalhoCerto() + QStringList{
                               DescricaoCabecalhoProcesso(Processo, QStringLiteral("PROCESSO A"), true),
                               Sem(TituloSecao::IdentificacaoProcesso),
                               Branco,
                               Com(TituloSecao::BeneficiariosProcesso),
                               Erro(314),
                               Branco,
                               DescricaoCabecalhoProcesso(SoLetras, QStringLiteral("PROCESSO B"), true),
                               Com(TituloSecao::IdentificacaoProcesso),
                               Erro(306, SoLetras),
                               Aviso(304),
                               Branco,
                               Com(TituloSecao::BeneficiariosProcesso),
                               Erro(289),
                               Branco,
                           };
    EXPECT_EQ(Lista.Linhas, Esperadas);
    // Warnings are entries too: index 2 is the 304, between the errors 306 and 289. That is why
    // there are four entries but R.Erros is 3.
    ASSERT_EQ(Lista.Entradas.size(), 4u);
    EXPECT_EQ(Lista.Entradas[0].Objeto, 36);
    EXPECT_EQ(Lista.Entradas[0].AQuemPertence, u"2");
    EXPECT_FALSE(Lista.Entradas[0].QuemEh.isEmpty());
    EXPECT_EQ(Lista.Entradas[2].Objeto, 28);
    EXPECT_EQ(Lista.Entradas[2].QuemEh, u"0");
    EXPECT_EQ(Lista.Entradas[3].Objeto, 35);
    EXPECT_EQ(R.Situacao, TSituacaoVerificacao::Concluida);
    EXPECT_EQ(R.Erros, 3);
    EXPECT_EQ(R.Avisos, 1);
}

TEST_F(VerificaPendenciasTest, ParadaNosItens) {
    // 250 items of the declaration and one fund with one item.
    const QString Itens = ItensEmLote(250, QStringLiteral("0561"));
    struct Caso {
        int PararEm;
        QStringList Final;
        std::vector<int> Progresso;
        TSituacaoVerificacao Situacao;
    };
    // Progress is told at every hundredth item and at the end of each section: 250 closes the
    // declaration's items and 251 the fund's single one. When stopped at 100, the section still
    // reports on closing, so 100 comes twice and the fund is not reached. PararEm 0 matches no
    // reported count.
    const Caso Casos[] = {
        {0,
         {Sem(TituloSecao::Beneficiarios), Branco,
          DescricaoCabecalhoFundo(Formata(CnpjFundo), QStringLiteral("FUNDO ALFA")),
          Sem(TituloSecao::IdentificacaoFundo), Branco, Sem(TituloSecao::BeneficiariosFundo), Branco},
         {100, 200, 250, 251},
         TSituacaoVerificacao::Concluida},
        // A section that was not read to its end is never without pendencies, and nothing follows.
        {100, {Com(TituloSecao::Beneficiarios), Branco}, {100, 100}, TSituacaoVerificacao::Interrompida},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.PararEm);
        TDeclaracao D;
        D.Velt.SetInAdmFC(1);
        D.CriaBanco(Fonte(2, AnexoFundo, SemDV(CnpjFundo), QStringLiteral("FUNDO ALFA")) + Itens +
                    Item(2, QStringLiteral("6800"), CpfOutro));
        TListaGravada Lista;
        // Once raised, Parada stays raised: without the first operand, a later report with another
        // count would lower it again.
        Lista.AoVerificar = [&](int N) { Lista.Parada = Lista.Parada || N == c.PararEm; };
        int Contador = 0;
        const TResultadoVerificacao R = D.Verifica(Lista, Contador);

        EXPECT_EQ(Lista.Linhas, CabecalhoCerto() + c.Final);
        EXPECT_EQ(Lista.Progresso, c.Progresso);
        EXPECT_EQ(Contador, c.Progresso.back());
        EXPECT_EQ(R.Situacao, c.Situacao);
        EXPECT_EQ(R.NumErros, 0);
        // An interrupted walk found no errors either, yet it must not pass for a clean one:
        // SemErros looks at more than NumErros.
        EXPECT_EQ(R.SemErros(), c.PararEm == 0);
        EXPECT_EQ(Lista.Concluidas, 1);
        TColecao::LiberaBancos();
    }
}

TEST_F(VerificaPendenciasTest, ItensComErroSobUmaLinhaDaSecao) {
    TDeclaracao D;
    D.CriaBanco(ItensEmLote(250, QStringLiteral("9999"))); // a code the year does not have
    TListaGravada Lista;
    const TResultadoVerificacao R = D.Verifica(Lista);

    const int Inicio = int(CabecalhoCerto().size());
    EXPECT_EQ(Lista.Linhas.mid(0, Inicio + 1),
              CabecalhoCerto() + QStringList{Com(TituloSecao::Beneficiarios)});
    EXPECT_EQ(Lista.Linhas.count(Com(TituloSecao::Beneficiarios)), 1);
    // 6 rows of header, the title, 250 errors and the closing blank: 258. The title comes once,
    // ahead of the first error, although the errors are handed over item by item.
    EXPECT_EQ(Lista.Linhas.size(), Inicio + 1 + 250 + 1);
    EXPECT_EQ(R.Erros, 250);
    // After every item with errors, and at every hundredth item.
    std::vector<int> Progresso;
    // At n = 100 the loop adds 100 twice, once for the hundredth and once for the item's error,
    // and likewise at 200. With the closing 250 that makes 253 reports.
    for (int n = 1; n <= 250; ++n) {
        if (n % 100 == 0)
            Progresso.push_back(n);
        Progresso.push_back(n);
    }
    Progresso.push_back(250);
    EXPECT_EQ(Lista.Progresso, Progresso);
}

TEST_F(VerificaPendenciasTest, AdvogadoNoLeiauteAnterior) {
    const QString Advogado = Cnpj(QStringLiteral("55666777"));
    struct Caso {
        const char* Nome;
        bool ComAnexo;
        QStringList Linhas;
    };
    const QString Ni = Formata(Cnpj(QStringLiteral("11222333")));
    // In the first case the flag for lawyers is set but no source exists, so the declarant's
    // section carries 240 and CabecalhoCerto cannot be used. In the second the source exists
    // without items: 232 appears under the lawyer, and the declaration's own beneficiaries section
    // is left out.
    const Caso Casos[] = {
        {"sem a ficha do processo",
         false,
         {Com(TituloSecao::Declarante), Erro(240, Ni), Branco, Sem(TituloSecao::Responsavel), Branco,
          Sem(TituloSecao::ResponsavelCnpj), Branco, Com(TituloSecao::Beneficiarios), Erro(154), Branco}},
        {"advogado sem beneficiários", true,
         CabecalhoCerto() + QStringList{DescricaoCabecalhoProcesso(Formata(Advogado),
                                                                   QStringLiteral("ADVOCACIA ALFA"), false),
                                        Sem(TituloSecao::IdentificacaoAdvogado), Branco,
                                        Com(TituloSecao::BeneficiariosAdvogado), Erro(232), Branco}},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TDeclaracao D(QStringLiteral("2005"));
        D.Velt.SetInAdvogado(1);
        // In this layout the source is the lawyer itself: its number goes into Numero, and the
        // separate lawyer columns stay NULL.
        D.CriaBanco(c.ComAnexo ? Fonte(2, AnexoJudicial, SemDV(Advogado), QStringLiteral("ADVOCACIA ALFA"))
                               : QString());
        TListaGravada Lista;
        D.Verifica(Lista);
        EXPECT_EQ(Lista.Linhas, c.Linhas);
        TColecao::LiberaBancos();
    }
}

TEST_F(VerificaPendenciasTest, FalhaDoBancoNuncaDizSemErros) {
    struct Caso {
        const char* Nome;
        int Primeira; // first source whose items cannot be counted nor read
        QStringList Final;
    };
    const Caso Casos[] = {
        // The items that cannot be read are not missing: no 154.
        {"itens da declaração", 1, {Com(TituloSecao::Beneficiarios), Branco}},
        // Nor are those of the fund: no 153.
        {"itens do fundo", 2, {Sem(TituloSecao::Beneficiarios), Branco}},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TDeclaracao D;
        D.Velt.SetInAdmFC(1);
        D.CriaBanco(Fonte(2, AnexoFundo, SemDV(CnpjFundo), QStringLiteral("FUNDO ALFA")) +
                    Item(1, QStringLiteral("0561"), CpfResponsavel) +
                    Item(2, QStringLiteral("6800"), CpfOutro) + FalhaLeituraItens(c.Primeira));
        TListaGravada Lista;
        const TResultadoVerificacao R = D.Verifica(Lista);

        // Compares the rows only as far as the declaration's beneficiaries; the checks that follow
        // look at the remaining ones.
        EXPECT_EQ(Lista.Linhas.mid(0, CabecalhoCerto().size() + c.Final.size()), CabecalhoCerto() + c.Final);
        for (const QString& Linha : Lista.Linhas) {
            // The first 20 characters are enough to recognise the message whatever comes after
            // them.
            EXPECT_FALSE(Linha.startsWith(Erro(154).left(20))) << Linha;
            EXPECT_FALSE(Linha.startsWith(Erro(153).left(20))) << Linha;
        }
        if (c.Primeira == 2) {
            // The fund's section is marked as having pendencies although no error row stands under
            // it, as happens to the declaration's section in the first case.
            EXPECT_TRUE(Lista.Linhas.contains(Com(TituloSecao::BeneficiariosFundo)));
        }
        EXPECT_EQ(R.Situacao, TSituacaoVerificacao::Falhou);
        EXPECT_EQ(R.NumErros, 0);
        EXPECT_FALSE(R.SemErros());
        EXPECT_GE(Mensagens.Quantidade(), 1u);
        EXPECT_EQ(Lista.Concluidas, 1);
        TColecao::LiberaBancos();
        // Without this, the message of the first case would satisfy the count of the second.
        Mensagens.Limpa();
    }
}

// Counts the code look-ups of the item rules and passes them on.
class TContaCodigos : public IFonteCodigos {
public:
    explicit TContaCodigos(TObtemFonteCodigos Origem) : Origem(std::move(Origem)) {}
    // Must run before BuscaCodigo, which follows Dono and finds it null until then. Only the
    // latest owner is kept, so look-ups are passed on for that one.
    IFonteCodigos* Para(TVeltAnexo& Dono) {
        this->Dono = &Dono;
        return this;
    }
    bool BuscaCodigo(TCodigoRetencao& Registro) override {
        // Counted before the look-up is passed on, so a code that is not found counts as well.
        ++Contagem[Registro.COD_RETENCAO];
        IFonteCodigos* Fonte = Origem(*Dono);
        return Fonte && Fonte->BuscaCodigo(Registro);
    }

    std::map<QString, int> Contagem;

private:
    TObtemFonteCodigos Origem;
    TVeltAnexo* Dono = nullptr;
};

TEST_F(VerificaPendenciasTest, UmaConsultaPorCodigo) {
    // Takes the source in force now, so it has to be built before the next line installs the
    // counter. In the other order Origem would lead back to the counter and the look-up would call
    // itself without end.
    TContaCodigos Contador(ObtemFonteCodigos());
    DefineObtemFonteCodigos([&](TVeltAnexo& Dono) { return Contador.Para(Dono); });
    TDeclaracao D;
    QString Sql;
    // Three people with two codes each make six items; the two with 9999 bring the total to eight,
    // spread over three codes. Asking once for each item would show as 3, 3 and 2 in the counts.
    for (const char* Base : {"123456789", "234567891", "345678912"})
        Sql += Item(1, QStringLiteral("0561"), Cpf(QString::fromLatin1(Base))) +
               Item(1, QStringLiteral("3208"), Cpf(QString::fromLatin1(Base)));
    Sql += Item(1, QStringLiteral("9999"), CpfOutro) + Item(1, QStringLiteral("9999"), CpfResponsavel);
    D.CriaBanco(Sql);
    TListaGravada Lista;
    const TResultadoVerificacao R = D.Verifica(Lista);

    EXPECT_EQ(R.Itens, 8);
    // An unknown code is asked for once as well, and reported for each of its items.
    EXPECT_EQ(Contador.Contagem, (std::map<QString, int>{{"0561", 1}, {"3208", 1}, {"9999", 1}}));
    // One error for each of the two items with 9999, although the code was looked up once: the
    // failed answer is remembered too.
    EXPECT_EQ(R.Erros, 2);
    // The rules' source is the one in force before the walk again.
    EXPECT_EQ(FonteCodigosDe(D.Velt), &Contador);
}

} // namespace

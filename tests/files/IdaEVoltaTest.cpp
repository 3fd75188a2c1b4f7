/*
 * Takes each row of a case table, builds the declaration it describes, writes it as text, imports
 * that text into a fresh declaration and writes it again, expecting identical bytes. CriaOriginal
 * stores the declaration in the catalog with the beneficiaries that Item adds; Escreve runs the
 * generation and returns the file's bytes; MesmosBytes joins both with the import. Alvo gives the
 * import target the same starting data the original had. Both writings use one test drive and one
 * catalog, so the earlier output folder and the original declaration are removed before they would
 * be met again.
 */
#include "AnexoFC.h"
#include "ArquivoVelt.h"
#include "ColecoesBancoTeste.h"
#include "ConteudoArquivo.h"
#include "Cp1252.h"
#include "IBColecaoAnexo.h"
#include "IBColecaoVelt.h"
#include "IBColecaoVeltItem.h"
#include "ImportaVelt.h"
#include "LeituraBeneficiarios.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "Unidades.h"
#include "Velt.h"
#include "VeltItem.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace {

// One real in the units SetValor takes; amounts below are whole reais multiplied by it.
constexpr qint64 Real = TMonetario::Escala;

// One fixed drive C: in a folder of the test.
class TUnidadeUnica : public TUnidades {
public:
    explicit TUnidadeUnica(const QString& Raiz) : Raiz(Raiz) { QDir().mkpath(Raiz); }
    QList<TUnidade> Lista() const override { return {TUnidade{u'C', Raiz, TTipoUnidade::Fixa, false}}; }
    // 2^40 bytes free, far more than these small files take, so a lack of space does not decide a
    // case.
    qint64 EspacoLivre(const QString&) const override { return qint64(1) << 40; }
    QString Raiz;
};

// A declaration as the user fills it in: who declares, how, and which parts it has.
struct TCasoIdaEVolta {
    // Also becomes the suffix of the test's name, so it must be unique in the table and hold just
    // letters, digits and underscores, as GoogleTest requires.
    const char* Nome;
    const char* Ano;
    bool Pessoa;
    bool Retificadora;
    bool Especial; // extinction of a company; for a person, an estate or leaving the country
    // The optional fields filled: the responsible's extension, fax and e-mail, the lawyer of a court
    // annex of the 2006 layout and the process, division and municipality of a court item of the older
    // one. Without it they stay empty.
    bool Opcionais;
    bool SubLinhas; // items with compensation, suspended taxation and judicial deposits
    bool Fundo;
    bool Judicial;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a failure
// instead of the struct's raw bytes.
void PrintTo(const TCasoIdaEVolta& Caso, std::ostream* Saida) {
    *Saida << Caso.Nome;
}

// clang-format off
const TCasoIdaEVolta CasosIdaEVolta[] = {
    // Name                              Year    Person Retif  Special Optional Sub    Fund   Court
    {"EmpresaSemOpcionais",              "2006", false, false, false,  false,   false, false, false},
    {"EmpresaComTudo2006",               "2006", false, true,  false,  true,    true,  true,  true},
    {"EmpresaComTudo2005",               "2005", false, false, false,  true,    true,  true,  true},
    {"JudicialSemOpcionais2005",         "2005", false, false, false,  false,   true,  false, true},
    {"JudicialSemOpcionais2006",         "2006", false, true,  false,  false,   false, false, true},
    {"FundoSemOpcionais",                "2006", false, true,  false,  false,   false, true,  false},
    {"EmpresaExtinta",                   "2006", false, false, true,   false,   true,  false, false},
    {"PessoaSemOpcionais",               "2006", true,  false, false,  false,   true,  false, false},
    {"PessoaComOpcionais",               "2005", true,  true,  false,  true,    false, false, false},
    {"EspolioDePessoa",                  "2006", true,  false, true,   true,    true,  false, false},
    {"SaidaDePessoaSemOpcionais",        "2005", true,  true,  true,   false,   false, false, false},
};
// clang-format on

const QString NiEmpresa = Cnpj(QStringLiteral("11222333"));
const QString NiPessoa = Cpf(QStringLiteral("111444777"));

class IdaEVolta : public TColecoesBancoTeste, public ::testing::WithParamInterface<TCasoIdaEVolta> {
protected:
    // The base comes first because the drive's folder lies inside Pasta. Raiz is copied before the
    // move: after DefineUnidades takes the provider, the local pointer is empty.
    void SetUp() override {
        TColecoesBancoTeste::SetUp();
        auto Provedor = std::make_unique<TUnidadeUnica>(Pasta.Arquivo(QStringLiteral("volumes/C")));
        RaizC = Provedor->Raiz;
        DefineUnidades(std::move(Provedor));
        Catalogo = std::make_unique<TColecaoVelt>();
    }
    // Undoes SetUp in reverse: the declarations let go of their collections and die before the
    // catalog, and the base's own clean-up comes last. A test that stopped early may leave either
    // pointer null, hence the check.
    void TearDown() override {
        for (TDeclaracaoCatalogo* d : {Original.get(), Importada.get()})
            if (d)
                d->Velt.LiberaColecoes();
        Original.reset();
        Importada.reset();
        Catalogo.reset();
        DefineUnidades(nullptr);
        TColecoesBancoTeste::TearDown();
    }

    const TCasoIdaEVolta& Caso() const { return GetParam(); }
    QString Ni() const { return Caso().Pessoa ? NiPessoa : NiEmpresa; }
    QString NomeDeclarante() const {
        return Caso().Pessoa ? QStringLiteral("JOAO DECLARANTE") : QStringLiteral("EMPRESA DE TESTE LTDA");
    }
    QString Ano() const { return QString::fromLatin1(Caso().Ano); }
    // Being a person decides first, then having a fund: 9 for a person, 3 for a company with a
    // fund, 0 for other companies.
    int Natureza() const { return Caso().Pessoa ? 9 : Caso().Fundo ? 3 : 0; }

    // What the wizard gives the import: the declarant, the year, the nature and the annex flags.
    std::unique_ptr<TDeclaracaoCatalogo> Alvo() const {
        // Serves both sides of the round trip. If the original and the import target started from
        // different flags or natures, a difference in the bytes could come from here and not from
        // the reader.
        auto d = std::make_unique<TDeclaracaoCatalogo>(Ni(), NomeDeclarante(), Ano());
        d->Velt.SetNatDeclarante(Natureza());
        d->Velt.SetInAdmFC(Caso().Fundo ? 1 : 0);
        d->Velt.SetInAdvogado(Caso().Judicial ? 1 : 0);
        return d;
    }

    // Saves an item of the code for the beneficiary; with SubLinhas every part of it has values.
    void Item(TVeltAnexo& Fonte, TVelt& Velt, const char* Codigo, const QString& NiBenef, const char* Nome,
              qint64 Reais) {
        TVeltItem i(&Velt, &Fonte);
        i.CodigoRetencao.COD_RETENCAO = QString::fromLatin1(Codigo);
        i.Beneficiario.SetNi(NiBenef);
        i.Beneficiario.Nome.SetTexto(QString::fromUtf8(Nome));
        // Adding Mes to the income makes the three months differ, so a value read back into the
        // wrong month shows. For 1000 reais, month 7 gets 1000 reais plus 7 units, a deduction of
        // 50 reais and a tax of 100 reais.
        for (int Mes : {1, 7, 13}) {
            i.Tributaveis.GetRendimento(Mes)->SetValor(Reais * Real + Mes);
            i.Tributaveis.GetDeducao(Mes)->SetValor(Reais * Real / 20);
            i.Tributaveis.GetImposto(Mes)->SetValor(Reais * Real / 10);
        }
        if (Caso().SubLinhas) {
            i.Compensacao.GetAnosAnteriores(2)->SetValor(7 * Real);
            i.Compensacao.GetAnoCalendario(3)->SetValor(3 * Real);
            i.SubJudice.GetRendimento(4)->SetValor(500 * Real);
            i.SubJudice.GetDeducao(4)->SetValor(25 * Real);
            i.SubJudice.GetImposto(4)->SetValor(20 * Real);
            i.SubJudice.GetDeposito(5)->SetValor(99 * Real);
        }
        // Comparing addresses tells an annex from the declaration itself, which is its own source
        // when Item is called with v twice. A fund's item of 2005 meets the condition as well as a
        // court item.
        if (&Fonte != &Velt && !Velt.GetLeiaute2006() && Caso().Opcionais) {
            i.Processo.SetTexto(QStringLiteral("PROC-2005-1"));
            i.Vara.SetTexto(QStringLiteral("12A"));
            i.Municipio.SetTexto(QStringLiteral("BRASILIA"));
        }
        i.Acao = TAcaoImportacao::Substitui;
        // A fatal failure here leaves Item alone and CriaOriginal goes on; the
        // ASSERT_NO_FATAL_FAILURE around CriaOriginal in the test is what stops the case.
        ASSERT_EQ(Fonte.GetColecaoItens()->SalvaItem(i), TColecaoVeltItem::Incluido);
        Fonte.GetColecaoItens()->SalvaAlteracoes();
    }

    // The declaration of the case, stored in the catalog with its items and annexes.
    void CriaOriginal() {
        Original = Alvo();
        TVelt& v = Original->Velt;
        if (!Caso().Pessoa)
            v.GetRespCnpj()->SetNi(Cpf("222333444"));
        TResponsavel& r = *v.GetResponsavel();
        r.SetNi(Cpf("333444555"));
        r.Nome.SetTexto(QStringLiteral("ANA DA SILVA"));
        r.Telefone.DDD.CarregaDDD(QStringLiteral("61"));
        r.Telefone.Numero.CarregaNumero(QStringLiteral("32145678"));
        if (Caso().Opcionais) {
            r.Telefone.Ramal.CarregaRamal(QStringLiteral("123"));
            r.Fax.Numero.CarregaNumero(QStringLiteral("32145679"));
            r.Email.CarregaEmail(QStringLiteral("ana@empresa.com.br"));
        }
        // The declaration enters the catalog before its kind and event are set, so the
        // SalvaDeclaracao below is needed to store them. Items and annexes follow once it is
        // stored.
        ASSERT_TRUE(Catalogo->IncluiDeclaracao(v));
        v.SetInRetific(Caso().Retificadora ? QStringLiteral("R") : QStringLiteral("O"));
        if (Caso().Especial) {
            v.SetInEncerra(1);
            v.SetDataEvento(QStringLiteral("20/09/") + Ano());
            if (Caso().Pessoa)
                v.TipoEvento = 2;
        }
        ASSERT_TRUE(Catalogo->SalvaDeclaracao(v));

        // A person gets two codes with one beneficiary each. A company gets two beneficiaries
        // under 0561 and a CNPJ under 1708, so both a repeated code and a change of code are
        // written. The accents and the apostrophe test the names' encoding.
        if (Caso().Pessoa) {
            Item(v, v, "0561", Cpf("222333444"), "MARIA DA CONCEIÇÃO", 1000);
            Item(v, v, "0588", Cpf("529982247"), "JOSE D'AVILA", 300);
        } else {
            Item(v, v, "0561", Cpf("222333444"), "MARIA DA CONCEIÇÃO", 1000);
            Item(v, v, "0561", Cpf("529982247"), "JOSE D'AVILA", 2000);
            Item(v, v, "1708", Cnpj("55666777"), "FORNECEDOR LTDA", 900);
        }
        if (Caso().Fundo) {
            // The annex type is chosen before GetColecaoAnexos is asked for the collection, and
            // the annex is saved before Item hangs a beneficiary on it. The local annex then
            // releases its collections before it goes out of scope.
            v.TipoAnexoColecao = AnexoFundo;
            TAnexoFC Fundo(&v, AnexoFundo);
            Fundo.GetDeclarante()->SetNi(Cnpj("44555666"));
            Fundo.GetDeclarante()->Nome.SetTexto(QStringLiteral("FUNDO DE INVESTIMENTO"));
            ASSERT_TRUE(v.GetColecaoAnexos()->SalvaAnexo(Fundo));
            Item(Fundo, v, "6800", Cpf("222333444"), "MARIA DA CONCEIÇÃO", 300);
            Fundo.LiberaColecoes();
        }
        if (Caso().Judicial) {
            v.TipoAnexoColecao = AnexoJudicial;
            TAnexoFC Anexo(&v, AnexoJudicial);
            // The 2006 layout identifies the annex by a process number of 17 digits, with an
            // optional lawyer; the older one identifies it by a CNPJ and a name.
            if (v.GetLeiaute2006()) {
                Anexo.GetDeclarante()->SetNi(QStringLiteral("20061234567890123"));
                if (Caso().Opcionais) {
                    Anexo.Advogado.SetNiAdvogado(Cpf("987654321"), &v);
                    Anexo.Advogado.Nome.SetTexto(QStringLiteral("ANA ADVOGADA"));
                }
            } else {
                Anexo.GetDeclarante()->SetNi(Cnpj("77888999"));
                Anexo.GetDeclarante()->Nome.SetTexto(QStringLiteral("ESCRITORIO DE ADVOCACIA"));
            }
            ASSERT_TRUE(v.GetColecaoAnexos()->SalvaAnexo(Anexo));
            Item(Anexo, v, "5928", Cpf("123456789"), "CAIO", 400);
            Anexo.LiberaColecoes();
        }
        v.LiberaColecoes();
    }

    // The declaration's Declar.txt as the generation writes it.
    QByteArray Escreve(TVelt& v) {
        // The second writing goes to the same folder of the same drive, so what the first one left
        // there is deleted to keep the two runs alike.
        QDir(RaizC + QStringLiteral("/Declaracoes Gravadas OKV")).removeRecursively();
        QString Caminho;
        bool Cancelado = false;
        TArquivoVelt Arquivo;
        const int Resultado = Arquivo.Gera(Caminho, &Cancelado, v, *Catalogo, nullptr, nullptr,
                                           {v.GetAnoRetencao() + v.GetDeclarante()->GetNiSemDV()}, u'C', {},
                                           {}, QStringLiteral("DF"), {}, false, 0);
        // A soft check, because ASSERT cannot be used in a function that returns a value; a failed
        // generation still releases the collections and returns whatever the data folder holds.
        EXPECT_EQ(Resultado, 0);
        v.LiberaColecoes();
        return ConteudoArquivo(JuntaCaminho(ObtemPastaDados(), NomeArquivoDeclaracao.toString()));
    }

    QString Erros(const QString& Nome) const {
        return DeCp1252(ConteudoArquivo(LocalizaArquivo(ObtemPastaErroImp(), Nome + QStringLiteral(".dsc"))));
    }

    QString RaizC;
    std::unique_ptr<TColecaoVelt> Catalogo;
    std::unique_ptr<TDeclaracaoCatalogo> Original;
    std::unique_ptr<TDeclaracaoCatalogo> Importada;
};

} // namespace

// A file the program writes, imported into a new declaration, writes the same bytes again: nothing
// the writer puts in a record is lost or changed on the way back.
TEST_P(IdaEVolta, MesmosBytes) {
    ASSERT_NO_FATAL_FAILURE(CriaOriginal());
    const QByteArray Escrito = Escreve(Original->Velt);
    ASSERT_FALSE(Escrito.isEmpty());
    ASSERT_EQ(Mensagens.Quantidade(), 0u);
    // The import must create the declaration anew. With the original still in the catalog, the
    // same declarant and year would already exist and its items would meet themselves.
    ASSERT_TRUE(Catalogo->ExcluiDeclaracao(Original->Velt));

    const QString Arquivo = Pasta.Arquivo(QStringLiteral("escolhido.txt"));
    Pasta.Grava(QStringLiteral("escolhido.txt"), Escrito);
    Importada = Alvo();
    bool Cancelar = false;
    TParametrosImportacao Parametros;
    Parametros.Cancelar = &Cancelar;
    Parametros.Alvo = &Importada->Velt;
    Parametros.Catalogo = Catalogo.get();
    Parametros.Arquivo = Arquivo;
    TContadoresImportacao Contadores;
    QString NomeLog;
    {
        TArquivoVelt Leitor;
        ASSERT_EQ(Leitor.Importa(Parametros, Contadores, NomeLog), 0);
    }
    // The totals of each code are left to the next writing, with a warning each; nothing else is said.
    const QString Totais = QStringLiteral(" -  AVISO: ") + ComPonto(TErro::MontaMensagem(26, {}));
    // Just the end of each message is compared, since the line number before it varies with the
    // case.
    for (const QString& Mensagem : Erros(NomeLog).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        EXPECT_TRUE(Mensagem.endsWith(Totais)) << Mensagem.toStdString();
    EXPECT_EQ(Contadores.DeclaracoesImportadas, 1);
    EXPECT_EQ(Contadores.LinhasRejeitadas, 0);
    Importada->Velt.LiberaColecoes();

    const QByteArray Reescrito = Escreve(Importada->Velt);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    // Comparing line by line first names the record that differs. The loop stops at the shorter
    // list, so a lost or extra line fails on the sizes without reading past the end.
    const QList<QByteArray> Antes = Escrito.split('\n');
    const QList<QByteArray> Depois = Reescrito.split('\n');
    EXPECT_EQ(Depois.size(), Antes.size());
    for (qsizetype k = 0; k < std::min(Antes.size(), Depois.size()); ++k)
        EXPECT_EQ(Depois[k].toStdString(), Antes[k].toStdString()) << "linha " << k + 1;
    // EXPECT_TRUE keeps a failure from printing two whole files, which EXPECT_EQ would do.
    EXPECT_TRUE(Reescrito == Escrito);
}

INSTANTIATE_TEST_SUITE_P(Declaracoes, IdaEVolta, ::testing::ValuesIn(CasosIdaEVolta),
                         [](const auto& Info) { return std::string(Info.param.Nome); });

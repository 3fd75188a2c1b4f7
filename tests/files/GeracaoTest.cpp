/*
 * Runs the whole generation of a delivery file on drives that are temporary folders. Declarations
 * and their items are saved in a catalog; Gera writes them to Declar.txt in the data folder, packs
 * that into a .dec file on the chosen drive and records the delivery in the catalog. The tests
 * then unpack the file and reload the declaration, to check what was stored and not only what the
 * objects hold. Failures are set up through free space, queued answers, cancel flags, bad input or
 * the packing library, and are told by result code. RaizesFundos() outlives a run.
 */
#include "ArquivoVelt.h"
#include "ConteudoArquivo.h"

#include "AnexoFC.h"
#include "ArquivoIni.h"
#include "ArquivoTexto.h"
#include "ColecoesBancoTeste.h"
#include "Dll.h"
#include "IBColecaoAnexo.h"
#include "IBColecaoVelt.h"
#include "IBColecaoVeltItem.h"
#include "Identificadores.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "Progresso.h"
#include "Unidades.h"
#include "UnidadesTeste.h"
#include "Util.h"
#include "Velt.h"
#include "VeltItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace {

constexpr qint64 Real = TMonetario::Escala;
const QString Raiz = QStringLiteral("11222333");
// These constants are initialised from top to bottom and some build on those above, so their order
// matters.
const QString NiEmpresa = Cnpj(Raiz);
const QString NiPessoa = Cpf("111444777");
const QString Pasta2006 =
    QStringLiteral("Declaracoes Gravadas OKV/Velt2007/") + NiEmpresa + QStringLiteral("/2006");
const QString NomeEmpresa = NiEmpresa + QStringLiteral("-VELT-2007-2006-ORIGI-NORMAL");

// Drives of temporary folders: C: fixed, A: a diskette, E: a CD, F: read-only.
QList<TUnidade> UnidadesEm(const QString& Base) {
    QList<TUnidade> Lista;
    for (const auto& [Letra, Tipo, Leitura] :
         {std::tuple{u'C', TTipoUnidade::Fixa, false}, std::tuple{u'A', TTipoUnidade::Disquete, false},
          std::tuple{u'E', TTipoUnidade::Cd, false}, std::tuple{u'F', TTipoUnidade::Fixa, true}})
        Lista.append({QChar(Letra), Base + u'/' + QChar(Letra), Tipo, Leitura});
    return Lista;
}

// Keeps the last maximum and position reported; -1 means that the run never called it.
class TGaugeTeste : public IProgresso {
public:
    void DefineFaixa(int, int Max) override { Maximo = Max; }
    void DefinePosicao(int Posicao) override { Ultima = Posicao; }
    int Maximo = -1;
    int Ultima = -1;
};

// The record type of each line of a Declar.txt (column 9).
std::string Tipos(const QByteArray& Texto) {
    std::string t;
    for (const QByteArray& Linha : Texto.split('\n'))
        if (Linha.size() > 9)
            t += Linha[8];
    return t;
}

} // namespace

class TGeracao : public TColecoesBancoTeste {
protected:
    void SetUp() override {
        TColecoesBancoTeste::SetUp();
        auto Provedor =
            std::make_unique<TUnidadesTeste>(UnidadesEm(Pasta.Arquivo(QStringLiteral("volumes"))), true);
        // The plain pointer is taken before the move, since DefineUnidades receives the ownership.
        // Tests use it to change free space and roots while the provider is in use.
        Unidades = Provedor.get();
        DefineUnidades(std::move(Provedor));
        Catalogo = std::make_unique<TColecaoVelt>();
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp. Unidades must not be used once DefineUnidades
        // has dropped the provider.
        Declaracoes.clear();
        Catalogo.reset();
        DefineUnidades(nullptr);
        TColecoesBancoTeste::TearDown();
    }

    // Saves a new declaration in the catalog and returns a reference to it. The reference stays
    // valid when more are added, because the vector moves its unique_ptrs and not the
    // declarations; DoisEstabelecimentosNumaEntrega relies on this.
    TVelt& Nova(const QString& Ni, const QString& Nome = QStringLiteral("EMPRESA DE TESTE LTDA")) {
        auto d = std::make_unique<TDeclaracaoCatalogo>(Ni, Nome);
        // A company's declaration does not load cleanly without the CPF responsible for its CNPJ.
        if (Ni.size() == 14)
            d->Velt.GetRespCnpj()->SetNi(Cpf("222333444"));
        // A responsible with a telephone, but without fax or e-mail.
        TResponsavel& r = *d->Velt.GetResponsavel();
        r.SetNi(Cpf("333444555"));
        r.Nome.SetTexto(QStringLiteral("ANA DA SILVA"));
        r.Telefone.DDD.CarregaDDD(QStringLiteral("61"));
        r.Telefone.Numero.CarregaNumero(QStringLiteral("32145678"));
        EXPECT_TRUE(Catalogo->IncluiDeclaracao(d->Velt));
        Declaracoes.push_back(std::move(d));
        return Declaracoes.back()->Velt;
    }

    // Saves an item of the code for the beneficiary, with income, deductions and tax in January.
    static void Item(TVeltAnexo& Fonte, TVelt& Velt, const QString& Codigo, const QString& Ni,
                     const QString& Nome, qint64 Reais, bool Deposito = false) {
        // The item is saved in the collection of Fonte, which is either the declaration itself or
        // one of its annexes; Velt is the declaration in both cases.
        TVeltItem i(&Velt, &Fonte);
        i.CodigoRetencao.COD_RETENCAO = Codigo;
        i.Beneficiario.SetNi(Ni);
        i.Beneficiario.Nome.SetTexto(Nome);
        i.Tributaveis.GetRendimento(1)->SetValor(Reais * Real);
        i.Tributaveis.GetImposto(1)->SetValor(Reais * Real / 10);
        i.CodigoRetencao.SUBJUDICE = Deposito; // as the code table holds it for the codes used here
        if (Deposito)
            i.SubJudice.GetDeposito(1)->SetValor(5 * Real);
        i.Acao = TAcaoImportacao::Substitui;
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(Fonte.GetColecaoItens()->SalvaItem(i), TColecaoVeltItem::Incluido);
        Fonte.GetColecaoItens()->SalvaAlteracoes();
    }

    // The company's declaration: two persons under 0561 (one with a deposit sub-line) and a company
    // under 1708.
    TVelt& Empresa() {
        // The codes are saved out of order to show that the run sorts them. Declar.txt gets seven
        // lines: the header, three of type 2 for 0561 (two persons and the deposit), its total,
        // one of type 2 for 1708 and its total. The limits in EspacoNoDestinoParaODeclar and
        // LimiteDeLinhas count on these seven.
        TVelt& v = Nova(NiEmpresa);
        Item(v, v, QStringLiteral("1708"), Cnpj("55666777"), QStringLiteral("FORNECEDOR LTDA"), 900);
        Item(v, v, QStringLiteral("0561"), Cpf("222333444"), QStringLiteral("MARIA DA SILVA"), 1000, true);
        Item(v, v, QStringLiteral("0561"), Cpf("111222333"), QStringLiteral("JOSE DA SILVA"), 2000);
        v.LiberaColecoes();
        return v;
    }

    // An administrator of funds with one fund (CNPJ root 44555666) holding one item, and with an
    // item of its own when asked.
    TVelt& ComFundo(bool ItemProprio) {
        TVelt& v = Nova(NiEmpresa);
        v.SetInAdmFC(1);
        EXPECT_TRUE(Catalogo->SalvaDeclaracao(v));
        if (ItemProprio)
            Item(v, v, QStringLiteral("0561"), Cpf("222333444"), QStringLiteral("MARIA DA SILVA"), 1000);
        // The kind of annex is chosen before GetColecaoAnexos is asked for the collection, and the
        // fund is saved before its item.
        v.TipoAnexoColecao = AnexoFundo;
        TAnexoFC Fundo(&v, AnexoFundo);
        Fundo.GetDeclarante()->SetNi(Cnpj("44555666"));
        Fundo.GetDeclarante()->Nome.SetTexto(QStringLiteral("FUNDO DE INVESTIMENTO"));
        EXPECT_TRUE(v.GetColecaoAnexos()->SalvaAnexo(Fundo));
        Item(Fundo, v, QStringLiteral("3426"), Cpf("111222333"), QStringLiteral("JOSE DA SILVA"), 300);
        Fundo.LiberaColecoes();
        v.LiberaColecoes();
        return v;
    }

    // Key of a declaration in the list given to Gera: the year, then the declarant's identifier
    // without its check digits.
    static QString Entrada(const TVelt& v) { return v.GetAnoRetencao() + v.GetDeclarante()->GetNiSemDV(); }

    // Runs one generation with a new TArquivoVelt and copies its header and CRC, on failure too,
    // before that object goes. An empty list stands for the declaration v alone, so a run with no
    // entries cannot be tested through here. Cancelado is not reset between two runs of the same
    // test.
    int Gera(TVelt& v, QStringList Lista = {}, QChar Unidade = u'C', bool Disquete = false,
             int Estimativa = 0, const QString& Estabelecimento = {}) {
        if (Lista.isEmpty())
            Lista << Entrada(v);
        TArquivoVelt Arquivo;
        const int r =
            Arquivo.Gera(Caminho, &Cancelado, v, *Catalogo, &GaugePacote, &GaugeLinhas, Lista, Unidade, {},
                         Estabelecimento, QStringLiteral("DF"), {}, Disquete, Estimativa);
        Cabecalho = Arquivo.Cabecalho;
        Crc = Arquivo.CrcFinal();
        return r;
    }

    QString Declar() const { return JuntaCaminho(ObtemPastaDados(), NomeArquivoDeclaracao.toString()); }
    QString Destino(const QString& Nome, const QString& Ext = QStringLiteral(".dec")) const {
        return Unidades->Raiz(u'C') + u'/' + Pasta2006 + u'/' + Nome + Ext;
    }
    // A delivery file of an earlier run of the company's declaration, holding "anterior".
    bool EntregaAnterior() const {
        QDir().mkpath(QFileInfo(Destino(NomeEmpresa)).path());
        QFile Anterior(Destino(NomeEmpresa));
        return Anterior.open(QIODevice::WriteOnly) && Anterior.write("anterior") == 8;
    }
    // The Declar.txt packed in the delivery file.
    QByteArray Desempacota(const QString& Arquivo) {
        const QString Saida = Pasta.Arquivo(QStringLiteral("saida"));
        // Removed first, so that a Declar.txt of an earlier unpacking cannot be taken for the new
        // one.
        QDir(Saida).removeRecursively();
        QDir().mkpath(Saida);
        EXPECT_EQ(DescomprimirVelt(Arquivo.toUtf8().constData(), Saida.toUtf8().constData(), nullptr), 1);
        return ConteudoArquivo(Saida + QStringLiteral("/Declar.txt"));
    }
    // The generation date of the declaration as the catalog holds it.
    QDateTime DataGeracao(const TVelt& v) {
        // Loads the declaration into a fresh object, found by year and identifier, so the answer
        // comes from the catalog and not from v. It also fills Volumes and Estabelecimentos, which
        // hold the values of the last declaration read and are valid only after this call. The
        // error list is declared before Lido so that it outlives it.
        TErros e;
        TVelt Lido;
        Lido.SetErros(&e);
        Lido.CarregaAnoRetencao(v.GetAnoRetencao());
        Lido.GetDeclarante()->CarregaNi(v.GetDeclarante()->GetNi());
        EXPECT_TRUE(Catalogo->CarregaDeclaracao(Lido));
        Volumes = Lido.GetNrDisquetes();
        Estabelecimentos = Lido.GetNrEstabes();
        return Lido.GetDataGeracao();
    }

    TUnidadesTeste* Unidades = nullptr;
    std::unique_ptr<TColecaoVelt> Catalogo;
    std::vector<std::unique_ptr<TDeclaracaoCatalogo>> Declaracoes;
    TGaugeTeste GaugePacote, GaugeLinhas;
    QString Caminho;
    QString Cabecalho;
    quint32 Crc = 0;
    bool Cancelado = false;
    int Volumes = -1;
    int Estabelecimentos = -1;
};

TEST_F(TGeracao, EmpresaComCodigosPessoasEmpresasESublinhas) {
    TVelt& v = Empresa();
    ASSERT_EQ(Gera(v), 0);
    EXPECT_EQ(Caminho, QDir::toNativeSeparators(Destino(NomeEmpresa)));
    const QByteArray Texto = ConteudoArquivo(Declar());
    // Codes in order, each followed by its total; the deposit has a sub-line of its own.
    EXPECT_EQ(Tipos(Texto), "1222323");
    // After a run that succeeds the work file stays in the data folder, so it can be compared with
    // the packed copy.
    EXPECT_EQ(Desempacota(Caminho), Texto);
    EXPECT_EQ(quint32(crc32(0, reinterpret_cast<const Bytef*>(Texto.constData()), uInt(Texto.size()))), Crc);
    EXPECT_EQ(Cabecalho.size(), 374);
    // The packed header carries the final CRC in columns 102-111.
    EXPECT_EQ(ConteudoArquivo(Caminho).mid(101, 10), PreencheZeros(qint64(Crc), 10).toLatin1());
    EXPECT_EQ(GaugePacote.Maximo, 100);
    EXPECT_EQ(GaugeLinhas.Ultima, GaugeLinhas.Maximo);

    // The catalog and the caller's declaration record the delivery.
    EXPECT_TRUE(DataGeracao(v).isValid());
    EXPECT_EQ(Volumes, 1);
    EXPECT_EQ(Estabelecimentos, 1);
    EXPECT_TRUE(v.GetDataGeracao().isValid());
    EXPECT_EQ(v.GetNrDisquetes(), 1);
    EXPECT_EQ(v.GetEstabelecimentoResponsavel()->GetNi(), NiEmpresa);
    TArquivoIni Recibo(JuntaCaminho(ObtemPastaDados(), NomeArquivoRecibo.toString()));
    // Maria has an item and a deposit sub-line but counts as one beneficiary.
    EXPECT_EQ(Recibo.LeTexto("Declaracao", "NR_BENEF_PF", {}), "2");
    EXPECT_EQ(Recibo.LeTexto("Declaracao", "NR_BENEF_PJ", {}), "1");
    EXPECT_EQ(Recibo.LeTexto("Declaracao", "CRC", {}), PreencheZeros(qint64(Crc), 10));
}

TEST_F(TGeracao, DeclaracaoSemItensEhUmaLinha) {
    TVelt& v = Nova(NiEmpresa);
    v.SetInAdmFC(1); // without a fund annex, no fund part
    ASSERT_TRUE(Catalogo->SalvaDeclaracao(v));
    ASSERT_EQ(Gera(v), 0);
    EXPECT_EQ(Tipos(Desempacota(Caminho)), "1");
}

TEST_F(TGeracao, PessoaDeclarante) {
    TVelt& v = Nova(NiPessoa, QStringLiteral("JOSE DA SILVA"));
    Item(v, v, QStringLiteral("0588"), Cpf("222333444"), QStringLiteral("MARIA DA SILVA"), 500);
    v.LiberaColecoes();
    ASSERT_EQ(Gera(v), 0);
    EXPECT_EQ(QFileInfo(Caminho).fileName(), NiPessoa + "-VELT-2007-2006-ORIGI-NORMAL.dec");
    EXPECT_EQ(Tipos(Desempacota(Caminho)), "123");
}

TEST_F(TGeracao, FundoDepoisDosItensProprios) {
    TVelt& v = ComFundo(true);
    RaizesFundos() = QStringLiteral("99888777"); // left by a run that stopped early
    ASSERT_EQ(Gera(v), 0);
    // 1 to 3 are the header, the declaration's own item and its total; 4 is the fund's line, 5 the
    // fund's item and 6 the total of that.
    EXPECT_EQ(Tipos(Desempacota(Caminho)), "123456");
    EXPECT_FALSE(Cabecalho.contains(QStringLiteral("99888777")));
    EXPECT_TRUE(Cabecalho.contains(QStringLiteral("44555666")));
}

TEST_F(TGeracao, DoisEstabelecimentosNumaEntrega) {
    TVelt& Matriz = Empresa();
    TVelt& Filial = Nova(Cnpj(Raiz, QStringLiteral("0002")));
    Item(Filial, Filial, QStringLiteral("0561"), Cpf("333444555"), QStringLiteral("ANA DA SILVA"), 700);
    Filial.LiberaColecoes();
    ASSERT_EQ(Gera(Matriz, {Entrada(Matriz), Entrada(Filial)}), 0);
    EXPECT_EQ(Tipos(Desempacota(Caminho)), "1222323"
                                           "123");
    // Both catalog entries must record the delivery with the count of 2, not only the one given to
    // Gera as v.
    for (TVelt* v : {&Matriz, &Filial}) {
        EXPECT_TRUE(DataGeracao(*v).isValid());
        EXPECT_EQ(Estabelecimentos, 2);
    }
}

// ---- Names and folders ------------------------------------------------------------------------------

struct TCasoNome {
    const char* Nome;
    bool Pessoa;
    bool Retificadora;
    bool Especial;
    const char* Sufixo;
};

void PrintTo(const TCasoNome& c, std::ostream* s) {
    *s << c.Nome;
}

class TNomeEntrega : public TGeracao, public ::testing::WithParamInterface<TCasoNome> {};

TEST_P(TNomeEntrega, SufixosDoNome) {
    // Calls CompactaDeclaracao on its own, so the test supplies what the writing step would leave:
    // Declar.txt, a CRC key in the receipt and the running CRC. A special declaration ends in
    // EXTINCAO for a company and in ESPOLIOSAIDA for a person.
    const TCasoNome& c = GetParam();
    const QByteArray Texto("1\r\n");
    QFile f(Declar());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Texto);
    f.close();
    TArquivoVelt a;
    a.GetRecibo()->GravaTexto(QStringLiteral("Declaracao"), QStringLiteral("CRC"), QStringLiteral("0"));
    // Crc holds the running register, the complement of the finished CRC that zlib returns.
    a.Crc =
        int32_t(~quint32(crc32(0, reinterpret_cast<const Bytef*>(Texto.constData()), uInt(Texto.size()))));
    const QString Id = c.Pessoa ? NiPessoa : NiEmpresa;
    TArquivoTexto Aberto;
    QString Nome;
    ASSERT_EQ(a.CompactaDeclaracao(Nome, Declar(), QStringLiteral("2006"), false, Id, u'C', {},
                                   c.Retificadora, c.Especial, c.Pessoa, {}, Aberto),
              0);
    const QString Esperado = Unidades->Raiz(u'C') + QStringLiteral("/Declaracoes Gravadas OKV/Velt2007/") +
                             Id + QStringLiteral("/2006/") + Id + QStringLiteral("-VELT-2007-2006") +
                             QString::fromLatin1(c.Sufixo) + QStringLiteral(".dec");
    EXPECT_EQ(Nome, QDir::toNativeSeparators(Esperado));
    EXPECT_TRUE(QFileInfo::exists(Esperado));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Casos, TNomeEntrega, ::testing::Values(
    TCasoNome{"OriginalNormal",        false, false, false, "-ORIGI-NORMAL"},
    TCasoNome{"RetificadoraNormal",    false, true,  false, "-RETIF-NORMAL"},
    TCasoNome{"ExtincaoDeEmpresa",     false, false, true,  "-ORIGI-EXTINCAO"},
    TCasoNome{"EspolioOuSaidaDePessoa", true,  true,  true,  "-RETIF-ESPOLIOSAIDA"}));
// clang-format on

TEST_F(TGeracao, DisqueteNaRaizSemPerguntar) {
    TVelt& v = Empresa();
    const QString NaRaiz = Unidades->Raiz(u'A') + u'/' + NomeEmpresa + QStringLiteral(".dec");
    // Creates an empty file of the same name. In the folder of a fixed drive this would bring up
    // the question whether to overwrite; at the root of a diskette it is replaced without one.
    QFile(NaRaiz).open(QIODevice::WriteOnly);
    ASSERT_EQ(Gera(v, {}, u'A', true), 0);
    EXPECT_EQ(Caminho, QDir::toNativeSeparators(NaRaiz));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_FALSE(Desempacota(NaRaiz).isEmpty());
}

TEST_F(TGeracao, DisqueteSoEmVolumeDeDisquete) {
    TVelt& v = Empresa();
    // The drive decides: asking for a diskette on a fixed drive still gives the usual folder.
    ASSERT_EQ(Gera(v, {}, u'C', true), 0);
    EXPECT_EQ(Caminho, QDir::toNativeSeparators(Destino(NomeEmpresa)));
}

// ---- Results by their causes -------------------------------------------------------------------------

// Nothing of a refused run is delivered, the work file is gone and the catalog keeps what it had.
#define CONFERE_NADA_ENTREGUE(v)                                                                             \
    do {                                                                                                     \
        EXPECT_FALSE(QFileInfo::exists(Declar()));                                                           \
        EXPECT_FALSE(DataGeracao(v).isValid());                                                              \
        EXPECT_FALSE((v).GetDataGeracao().isValid());                                                        \
    } while (false)

TEST_F(TGeracao, EspacoParaAEstimativa) {
    TVelt& v = Empresa();
    // Free space must be more than 102400 bytes plus 730 for each estimated line. Here it is
    // 832400: an estimate of 1000 lines needs exactly that and is refused, 999 lines need 831670
    // and pass.
    Unidades->Livres[ObtemPastaDados()] = 102400 + 730 * 1000;
    EXPECT_EQ(Gera(v, {}, u'C', false, 1000), 174);
    CONFERE_NADA_ENTREGUE(v);
    EXPECT_EQ(Gera(v, {}, u'C', false, 999), 0);
}

TEST_F(TGeracao, EspacoNoDestinoParaODeclar) {
    TVelt& v = Empresa();
    // The seven lines are counted at 732 bytes each: 4392, room for six, is refused, and 5124 is
    // enough though nothing is left over.
    Unidades->Livres[Unidades->Raiz(u'C')] = 732 * 6;
    EXPECT_EQ(Gera(v), 174);
    CONFERE_NADA_ENTREGUE(v);
    EXPECT_FALSE(QFileInfo::exists(Destino(NomeEmpresa)));
    Unidades->Livres[Unidades->Raiz(u'C')] = 732 * 7;
    EXPECT_EQ(Gera(v), 0);
}

TEST_F(TGeracao, LimiteDeLinhas) {
    TVelt& v = Empresa();
    // Seven lines: at the limit the run is whole, one line short of it the run fails.
    Unidades->Livres[ObtemPastaDados()] = 102400 + 730 * 6;
    EXPECT_EQ(Gera(v), 182);
    CONFERE_NADA_ENTREGUE(v);
    Unidades->Livres[ObtemPastaDados()] = 102400 + 730 * 7;
    EXPECT_EQ(Gera(v), 0);
}

TEST_F(TGeracao, ReciboExistente) {
    TVelt& v = Empresa();
    QDir().mkpath(QFileInfo(Destino(NomeEmpresa)).path());
    QFile(Destino(NomeEmpresa, QStringLiteral(".REC"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(Gera(v), 179);
    CONFERE_NADA_ENTREGUE(v);
    // Also when the user agrees to overwrite the file delivered before.
    ASSERT_TRUE(EntregaAnterior());
    // The answer is queued before the run that asks for it. The first run found no earlier file
    // and asked nothing, so one message in all is expected.
    Mensagens.Responde(mrYes);
    EXPECT_EQ(Gera(v), 179);
    EXPECT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(ConteudoArquivo(Destino(NomeEmpresa)), "anterior");
    CONFERE_NADA_ENTREGUE(v);
}

TEST_F(TGeracao, SobrescreverRecusadoOuAceito) {
    TVelt& v = Empresa();
    ASSERT_TRUE(EntregaAnterior());
    // A refusal gives 181, the same code as a cancelled run, and leaves the old file as it was.
    Mensagens.Responde(mrNo);
    EXPECT_EQ(Gera(v), 181);
    EXPECT_EQ(Mensagens.Ultima().Texto, "Esta declaração já foi gravada, deseja sobrescrevê-la?");
    EXPECT_EQ(ConteudoArquivo(Destino(NomeEmpresa)), "anterior");
    CONFERE_NADA_ENTREGUE(v);
    Mensagens.Responde(mrYes);
    EXPECT_EQ(Gera(v), 0);
    EXPECT_FALSE(Desempacota(Destino(NomeEmpresa)).isEmpty());
}

TEST_F(TGeracao, CanceladaAntesDeEscrever) {
    TVelt& v = Empresa();
    Cancelado = true;
    EXPECT_EQ(Gera(v), 181);
    CONFERE_NADA_ENTREGUE(v);
}

struct TCasoBiblioteca {
    const char* Nome;
    // A plain function pointer, so the lambdas given for it cannot capture anything; it prepares
    // the packing library to fail in the run that follows.
    void (*Arma)();
    int Resultado;
};

void PrintTo(const TCasoBiblioteca& c, std::ostream* s) {
    *s << c.Nome;
}

class TFalhaBiblioteca : public TGeracao, public ::testing::WithParamInterface<TCasoBiblioteca> {};

TEST_P(TFalhaBiblioteca, NadaFicaEntregue) {
    TVelt& v = Empresa();
    // Armed after the declaration is stored, just before the run it is meant for. These failures
    // come once Declar.txt is written, so the delivery file and the dates are what is checked.
    GetParam().Arma();
    EXPECT_EQ(Gera(v), GetParam().Resultado);
    EXPECT_FALSE(QFileInfo::exists(Destino(NomeEmpresa)));
    EXPECT_FALSE(DataGeracao(v).isValid());
    EXPECT_FALSE(v.GetDataGeracao().isValid());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Casos, TFalhaBiblioteca, ::testing::Values(
    TCasoBiblioteca{"PacoteFalha",          [] { TesteFalhaProximoPacote(); }, 180},
    TCasoBiblioteca{"CanceladaAoCompactar", [] { TesteCancelaEm(50); },         181},
    TCasoBiblioteca{"CrcDiferente",         [] { TesteCRCErrado(); },            3}));
// clang-format on

struct TCasoRecusado {
    const char* Nome;
    char16_t Unidade;
    const char* Estabelecimento;
    int Resultado;
};

void PrintTo(const TCasoRecusado& c, std::ostream* s) {
    *s << c.Nome;
}

class TRecusadaAntes : public TGeracao, public ::testing::WithParamInterface<TCasoRecusado> {};

TEST_P(TRecusadaAntes, NadaEscrito) {
    // An establishment is refused when it is longer than four characters or holds anything but
    // digits: 00010 is too long although its value is 10, and /../ has the right length but no
    // digit.
    const TCasoRecusado& c = GetParam();
    TVelt& v = Empresa();
    EXPECT_EQ(Gera(v, {}, QChar(c.Unidade), false, 0, QString::fromLatin1(c.Estabelecimento)), c.Resultado);
    CONFERE_NADA_ENTREGUE(v);
    // No folder may be created either: the refusal has to come before any drive is touched.
    for (const TUnidade& u : Unidades->Volumes)
        EXPECT_TRUE(QDir(u.Raiz).isEmpty()) << u.Raiz.toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Casos, TRecusadaAntes, ::testing::Values(
    TCasoRecusado{"Cd",                        u'E', "",        180},
    TCasoRecusado{"SomenteLeitura",            u'F', "",        180},
    TCasoRecusado{"UnidadeInexistente",        u'Q', "",        180},
    TCasoRecusado{"EstabelecimentoComLetra",   u'C', "00A1",    180},
    TCasoRecusado{"EstabelecimentoComCaminho", u'C', "/../",    180},
    TCasoRecusado{"EstabelecimentoLongo",      u'C', "00010",   180}));
// clang-format on

TEST_F(TGeracao, NenhumaDeclaracaoDaLista) {
    TVelt& v = Empresa();
    // The declaration exists for 2006 only, so nothing in the list is found and the run ends with
    // 72. In EntradaAusenteEhPulada the same entry stands beside one that exists and is passed
    // over.
    EXPECT_EQ(Gera(v, {QStringLiteral("2005") + v.GetDeclarante()->GetNiSemDV()}), 72);
    CONFERE_NADA_ENTREGUE(v);
}

TEST_F(TGeracao, EntradaAusenteEhPulada) {
    TVelt& v = Empresa();
    ASSERT_EQ(Gera(v, {QStringLiteral("2005") + v.GetDeclarante()->GetNiSemDV(), Entrada(v)}), 0);
    EXPECT_EQ(Tipos(Desempacota(Caminho)), "1222323");
    EXPECT_TRUE(DataGeracao(v).isValid());
}

TEST_F(TGeracao, ErroAoCarregarTemSeuProprioCodigo) {
    TVelt& v = Empresa();
    // The entry is still found, but loading it now reports an error, so the result is 208 and not
    // the 72 of a missing one.
    v.GetRespCnpj()->Limpa();
    ASSERT_TRUE(Catalogo->SalvaDeclaracao(v));
    EXPECT_EQ(Gera(v), 208);
    EXPECT_EQ(Mensagens.Ultima().Texto.left(20), TErro::ObtemMensagem(208).left(20));
    CONFERE_NADA_ENTREGUE(v);
    EXPECT_FALSE(QFileInfo::exists(Destino(NomeEmpresa)));
}

TEST_F(TGeracao, CaminhoLongoDemais) {
    TVelt& v = Empresa();
    const QString Longa = Pasta.Arquivo(QString(300, u'x'));
    // The result is not looked at, since many file systems refuse a name of 300 characters; the
    // run must be refused in either case.
    QDir().mkpath(Longa);
    Unidades->Volumes[0].Raiz = Longa;
    EXPECT_EQ(Gera(v), 180);
    CONFERE_NADA_ENTREGUE(v);
}

struct TCasoJudicial {
    const char* Nome;
    const char* Ano;
    const char* Identificador; // empty: a CNPJ
    int Resultado;
};

void PrintTo(const TCasoJudicial& c, std::ostream* s) {
    *s << c.Nome;
}

class TGeracaoJudicial : public TGeracao, public ::testing::WithParamInterface<TCasoJudicial> {};

TEST_P(TGeracaoJudicial, AnexoDepoisDosItensProprios) {
    const TCasoJudicial& c = GetParam();
    // Built by hand and not by Nova, which has no argument for the year.
    auto d = std::make_unique<TDeclaracaoCatalogo>(NiEmpresa, QStringLiteral("EMPRESA DE TESTE LTDA"),
                                                   QString::fromLatin1(c.Ano));
    d->Velt.GetRespCnpj()->SetNi(Cpf("222333444"));
    d->Velt.SetInAdvogado(1);
    ASSERT_TRUE(Catalogo->IncluiDeclaracao(d->Velt));
    // Taken before the move below; the declaration itself stays where it is when its unique_ptr
    // moves.
    TVelt& v = d->Velt;
    Declaracoes.push_back(std::move(d));
    v.TipoAnexoColecao = AnexoJudicial;
    TAnexoFC Anexo(&v, AnexoJudicial);
    const QString Id = *c.Identificador ? QString::fromLatin1(c.Identificador) : Cnpj("44555666");
    Anexo.GetDeclarante()->SetNi(Id);
    Anexo.GetDeclarante()->Nome.SetTexto(QStringLiteral("ACAO TRABALHISTA"));
    Anexo.Advogado.SetNiAdvogado(Cpf("333444555"), &v);
    Anexo.Advogado.Nome.SetTexto(QStringLiteral("ANA ADVOGADA"));
    ASSERT_TRUE(v.GetColecaoAnexos()->SalvaAnexo(Anexo));
    Item(Anexo, v, QStringLiteral("5928"), Cpf("111222333"), QStringLiteral("JOSE DA SILVA"), 300);
    Anexo.LiberaColecoes();
    v.LiberaColecoes();
    ASSERT_EQ(Gera(v), c.Resultado);
    if (c.Resultado != 0) {
        CONFERE_NADA_ENTREGUE(v);
        return;
    }
    const QByteArray Texto = Desempacota(Caminho);
    // 1 is the header, 7 the annex, 8 its item and 9 the total.
    EXPECT_EQ(Tipos(Texto), "1789");
    EXPECT_TRUE(Texto.contains(Id.toLatin1())) << Texto.left(800).toStdString();
    EXPECT_EQ(QFileInfo(Caminho).fileName(),
              NiEmpresa + "-VELT-2007-" + QString::fromLatin1(c.Ano) + "-ORIGI-NORMAL.dec");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Casos, TGeracaoJudicial, ::testing::Values(
    TCasoJudicial{"Leiaute2006PeloProcesso",   "2006", "20061234567890123", 0},
    TCasoJudicial{"LeiauteAntigoPeloCnpj",     "2005", "",                  0},
    // The older layout has no room for a process number: that line fails and nothing is delivered.
    TCasoJudicial{"ProcessoNoLeiauteAntigo",   "2005", "20051234567890123", 78}));
// clang-format on

// A gauge of lines that presses Cancel once the first item is written.
class TGaugeCancela : public TGaugeTeste {
public:
    explicit TGaugeCancela(bool& Cancelado) : Cancelado(Cancelado) {}
    // Once set, the flag stays set. Position 0 does not set it, so the run gets past its start
    // before it is cancelled.
    void DefinePosicao(int Posicao) override { Cancelado = Cancelado || Posicao >= 1; }
    bool& Cancelado;
};

TEST_F(TGeracao, CanceladaAoEscrever) {
    TVelt& v = Empresa();
    TGaugeCancela Gauge(Cancelado);
    TArquivoVelt Arquivo;
    // Called directly because the fixture's Gera passes its own gauges. Either gauge may be null:
    // here the one of packing, in CanceladaPeloBotaoAoCompactar the one of lines.
    EXPECT_EQ(Arquivo.Gera(Caminho, &Cancelado, v, *Catalogo, nullptr, &Gauge, {Entrada(v)}, u'C', {}, {}, {},
                           {}, false, 0),
              181);
    CONFERE_NADA_ENTREGUE(v);
}

// A gauge of packing whose Cancel button is pressed as soon as the packing reports progress.
class TGaugeCancelaPacote : public TGaugeTeste {
public:
    // Cancels inside the packing library and leaves Cancelado false, so the 181 comes from the
    // library's own stop.
    void DefinePosicao(int Posicao) override {
        if (Posicao > 0)
            CancelarCompressao();
    }
};

TEST_F(TGeracao, CanceladaPeloBotaoAoCompactar) {
    TVelt& v = Empresa();
    TGaugeCancelaPacote Gauge;
    TArquivoVelt Arquivo;
    EXPECT_EQ(Arquivo.Gera(Caminho, &Cancelado, v, *Catalogo, &Gauge, nullptr, {Entrada(v)}, u'C', {}, {}, {},
                           {}, false, 0),
              181);
    CONFERE_NADA_ENTREGUE(v);
    EXPECT_FALSE(QFileInfo::exists(Destino(NomeEmpresa)));
}

TEST_F(TGeracao, FundosDeUmaGeracaoFalhaNaoPassamAProxima) {
    TVelt& Fundos = ComFundo(false);
    // The limit stops the run after the fund's line.
    Unidades->Livres[ObtemPastaDados()] = 102400 + 730 * 2;
    ASSERT_EQ(Gera(Fundos), 182);
    // ASSERT, because without a root left behind the second half would prove nothing.
    ASSERT_TRUE(RaizesFundos().contains(QStringLiteral("44555666")));

    Unidades->Livres.clear();
    TVelt& SemFundo = Nova(NiPessoa, QStringLiteral("JOSE DA SILVA"));
    ASSERT_EQ(Gera(SemFundo), 0);
    EXPECT_FALSE(Cabecalho.contains(QStringLiteral("44555666")));
}

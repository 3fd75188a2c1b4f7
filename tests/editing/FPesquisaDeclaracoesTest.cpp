// The search for written delivery files: what each mode lists over drives of temporary folders, the
// heads refused, the receipt number, the message, the selection and the list saved in the data folder.

#include "FPesquisaDeclaracoes.h"
#include "AplicacaoTeste.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "EntradasEspeciais.h"
#include "GravadorMensagens.h"
#include "Identificadores.h"
#include "NumeroRecibo.h"
#include "PastaTemporaria.h"
#include "UnidadesTeste.h"
#include "Vigia.h"
#include "veltcmp07.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Builds the fixed-column head of a delivery file. With only the identifier given, as in
// {Pendente}, the other defaults make a head that the search lists, so a case changes just the
// field it is about.
struct TCabecalho {
    QString Identificador; // 11 or 14 digits
    QString Nome = QStringLiteral("EMPRESA DE TESTE LTDA");
    QString Ano = QStringLiteral("2007");
    QString Marca = QStringLiteral("VELT    2007");
    QString Codigo = QStringLiteral("1780");
    QChar Retificadora = u'0';
    QString Base = QStringLiteral("1234567890");
    QChar Coluna124 = u'0';

    QByteArray Monta() const {
        // Starts from 374 blanks, so columns no field covers stay blank; an 11-digit identifier
        // put at column 22 leaves columns 33 to 35 empty.
        QString h(374, u' ');
        const auto Poe = [&](int Coluna, const QString& Texto) {
            // Columns count from 1 and the replacement takes exactly as many characters as it
            // brings, so the head keeps its length and later fields do not shift. Inserting
            // instead would move every column after the first field.
            h.replace(Coluna - 1, Texto.size(), Texto);
        };
        Poe(1, Marca);
        Poe(13, Ano);
        Poe(17, Codigo);
        Poe(21, QString(Retificadora));
        Poe(22, Identificador);
        // The kind follows from the length: 11 digits give "1", any other length gives "2".
        Poe(36, Identificador.size() == 11 ? QStringLiteral("1") : QStringLiteral("2"));
        // Cut at 60 characters, the name ends at column 99 at the latest and cannot run into the
        // receipt base at 102.
        Poe(40, Nome.left(60));
        Poe(102, Base);
        Poe(124, QString(Coluna124));
        // One byte per character keeps byte offsets equal to columns; in UTF-8 an accented name
        // would push the receipt base and column 124 to the right.
        return h.toLatin1();
    }
};

// The year here belongs to the file name alone. Tests vary it to tell several files of one
// identifier apart, while the head inside keeps its own year.
QString NomeEntrega(const QString& Identificador, const QString& Ano = QStringLiteral("2007")) {
    return Identificador + QStringLiteral("-VELT-2007-") + Ano + QStringLiteral("-ORIGI-NORMAL.dec");
}

// Gives each test its own temporary folder with drives made of subfolders, and records the
// messages the search would show. The tests write files there, run Pesquisa and read the rows back
// from CdsGeradas.
class FPesquisaDeclaracoesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object has to exist before a test creates its frame, as Qt widgets
        // cannot be built without one.
        AplicacaoTeste();
        // The search saves its list in this folder, so it must exist before the first search; one
        // test removes it on purpose to make the saving fail.
        QDir().mkpath(Pasta.Arquivo(QStringLiteral("DADOS")));
        // Drive kinds matter as much as the folders: a floppy is read at its root, a fixed drive
        // in its delivery tree, and a CD in either, depending on mode and PesquisaCD. F points to
        // a folder that is not created below, so the searches also run with a drive whose root is
        // missing.
        DefineUnidades(std::make_unique<TUnidadesTeste>(QList<TUnidade>{
            {u'C', Pasta.Arquivo(QStringLiteral("c")), TTipoUnidade::Fixa, false},
            {u'D', Pasta.Arquivo(QStringLiteral("d")), TTipoUnidade::Disquete, false},
            {u'E', Pasta.Arquivo(QStringLiteral("e")), TTipoUnidade::Cd, true},
            {u'F', Pasta.Arquivo(QStringLiteral("sem-midia")), TTipoUnidade::Fixa, false},
        }));
        for (const char* Unidade : {"c", "d", "e"})
            QDir().mkpath(Pasta.Arquivo(QString::fromLatin1(Unidade)));
    }
    // The drives are set outside the fixture and hold paths inside Pasta, which is destroyed after
    // this call; they are withdrawn first so the next test does not start with them.
    void TearDown() override { DefineUnidades(nullptr); }

    // The delivery tree of a drive: <drive>/Declaracoes Gravadas OKV/Velt2007/<identifier>/<year>.
    static QString Arvore(const QString& Unidade, const QString& Identificador) {
        // Gives a path relative to the temporary folder when Unidade is a bare "c", "d" or "e",
        // ready for Grava. The last folder is 2007 whatever year the file name bears.
        return Unidade + QStringLiteral("/Declaracoes Gravadas OKV/Velt2007/") + Identificador +
               QStringLiteral("/2007");
    }
    // Writes the head followed by a few bytes that are not a complete package, so a file listed
    // from here was accepted on its head and not by unpacking it. Takes a relative path and
    // answers the full one.
    QString Grava(const QString& Relativo, const TCabecalho& c) {
        Pasta.Grava(Relativo, c.Monta() + QByteArray("PK\x03\x04 resto do pacote"));
        return Pasta.Arquivo(Relativo);
    }
    // Answers the names in row order. Tests that expect several files sort both sides first,
    // because the order in which drives and folders are walked is not part of what they check.
    QStringList Achados(TFrPesquisaDeclaracoes& Fr) {
        QStringList Nomes;
        for (int l = 0; l < Fr.CdsGeradas->rowCount(); ++l)
            Nomes.append(Fr.CdsGeradas->Linha(l).NomeArquivo);
        return Nomes;
    }

    TPastaTemporaria Pasta;
    // Answers queued with Responde are given to the questions in order, so a test that expects a
    // question must queue them before the search.
    TGravadorMensagens Mensagens;
};

// Two files with equally good heads differ only in having a receipt beside them: mode 0 takes the
// one without, mode 1 the one with, and mode 2 both.
TEST_F(FPesquisaDeclaracoesTest, CadaModoListaOsArquivosPeloReciboAoLado) {
    const QString Pendente = Cnpj(QStringLiteral("11222333"));
    const QString Transmitida = Cpf(QStringLiteral("123456789"));
    Grava(Arvore(QStringLiteral("c"), Pendente) + u'/' + NomeEntrega(Pendente), {Pendente});
    Grava(Arvore(QStringLiteral("c"), Transmitida) + u'/' + NomeEntrega(Transmitida), {Transmitida});
    // The receipt beside it, in another case; it is never listed itself.
    Grava(Arvore(QStringLiteral("c"), Transmitida) + u'/' +
              NomeEntrega(Transmitida).toUpper().replace(QStringLiteral(".DEC"), QStringLiteral(".rEc")),
          {Transmitida});

    struct TCaso {
        quint8 Modo;
        QStringList Esperados;
    };
    const TCaso Casos[] = {
        {0, {NomeEntrega(Pendente)}},
        {1, {NomeEntrega(Transmitida)}},
        {2, {NomeEntrega(Pendente), NomeEntrega(Transmitida)}},
    };
    // One frame serves the three modes, so each search also has to drop the rows of the one
    // before; otherwise the file of mode 0 would still show in mode 1.
    TFrPesquisaDeclaracoes Fr;
    for (const TCaso& c : Casos) {
        Fr.SetModo(c.Modo);
        // The leftover entry shows that a search empties the caller's list. Files found go to the
        // rows of CdsGeradas; the list is filled later, from the selection.
        QStringList Lista{QStringLiteral("sobra")};
        Fr.Pesquisa(Lista);
        EXPECT_TRUE(Lista.isEmpty());
        QStringList Nomes = Achados(Fr);
        Nomes.sort();
        QStringList Esperados = c.Esperados;
        Esperados.sort();
        EXPECT_EQ(Nomes, Esperados) << "modo " << int(c.Modo);
        // The expected text comes from the class itself, so this checks which text is chosen for
        // the mode and result, not its wording. Navy goes with files found, red with none.
        EXPECT_EQ(Fr.LbMens->text(), TFrPesquisaDeclaracoes::TextoResultado(c.Modo, true));
        EXPECT_TRUE(Fr.LbMens->styleSheet().contains(QStringLiteral("navy")));
    }
    EXPECT_TRUE(Mensagens.Mensagens().empty());
}

// Seven files carry the same acceptable head, so only their place decides. Two are listed: the one
// in the year folder of the fixed drive and the one at the root of the floppy.
TEST_F(FPesquisaDeclaracoesTest, SoAsPastasDoAnoSaoVarridasEODisqueteNaRaiz) {
    const QString Ni = Cnpj(QStringLiteral("11222333"));
    const QString Raso = QStringLiteral("c/Declaracoes Gravadas OKV/Velt2007/") + NomeEntrega(Ni);
    // One folder below the year folder is already too deep: the year folder is read, but not what
    // lies under it.
    const QString Fundo =
        Arvore(QStringLiteral("c"), Ni) + QStringLiteral("/extra/") + NomeEntrega(Ni, QStringLiteral("2006"));
    // The file sits in a 2007 folder at the right depth, so the hidden parent, whose name starts
    // with a dot, is all that keeps it out.
    const QString Oculto = QStringLiteral("c/Declaracoes Gravadas OKV/Velt2007/.oculta/2007/") +
                           NomeEntrega(Ni, QStringLiteral("2005"));
    const QString NaRaiz = QStringLiteral("c/") + NomeEntrega(Ni, QStringLiteral("2004"));
    const QString Certo = Arvore(QStringLiteral("c"), Ni) + u'/' + NomeEntrega(Ni);
    const QString Disquete = QStringLiteral("d/") + NomeEntrega(Ni, QStringLiteral("2003"));
    // This would be the right place on a fixed drive; on a floppy the tree is not walked.
    const QString DisqueteFundo =
        Arvore(QStringLiteral("d"), Ni) + u'/' + NomeEntrega(Ni, QStringLiteral("2002"));
    for (const QString& r : {Raso, Fundo, Oculto, NaRaiz, Certo, Disquete, DisqueteFundo})
        Grava(r, {Ni});

    TFrPesquisaDeclaracoes Fr;
    QStringList Lista;
    Fr.Pesquisa(Lista);
    QStringList Caminhos;
    for (int l = 0; l < Fr.CdsGeradas->rowCount(); ++l) {
        const TDeclaracaoGerada& g = Fr.CdsGeradas->Linha(l);
        // Made relative to the temporary folder so the rows can be compared with the constants
        // above, which Grava also took as relative paths.
        Caminhos.append(QDir(Pasta.Caminho()).relativeFilePath(g.Caminho + u'/' + g.NomeArquivo));
        // Callers join Caminho and NomeArquivo with a slash, as the line above does, so the folder
        // must come without one.
        EXPECT_FALSE(g.Caminho.endsWith(u'/'));
    }
    Caminhos.sort();
    EXPECT_EQ(Caminhos, (QStringList{Certo, Disquete}));
}

TEST_F(FPesquisaDeclaracoesTest, CabecalhosQueNaoSaoDeEntregaFicamDeFora) {
    const QString Ni = Cnpj(QStringLiteral("11222333"));
    struct TCaso {
        const char* Nome;
        TCabecalho Cabecalho;
        bool Listado;
    };
    // Each case copies this good head and alters one field, so the result can be put down to that
    // field alone.
    TCabecalho Base{Ni};
    TCabecalho OutroAno = Base;
    // The year inside the mark must be 2007. It is apart from the year at column 13, which may
    // differ: another test lists a head whose Ano is 2006.
    OutroAno.Marca = QStringLiteral("VELT    2006");
    TCabecalho OutroCodigo = Base;
    OutroCodigo.Codigo = QStringLiteral("1781");
    TCabecalho SemVolume = Base;
    // A blank in column 124 refuses the head, while '0' and '1' are both accepted.
    SemVolume.Coluna124 = u' ';
    TCabecalho Minusculas = Base;
    // The same mark in lower case is still listed, so the comparison ignores case.
    Minusculas.Marca = QStringLiteral("velt    2007");
    TCabecalho Volume1 = Base;
    Volume1.Coluna124 = u'1';
    const TCaso Casos[] = {
        {"valido", Base, true},
        {"outro-ano", OutroAno, false},
        {"outro-codigo", OutroCodigo, false},
        {"sem-volume", SemVolume, false},
        {"minusculas", Minusculas, true},
        {"volume-1", Volume1, true},
    };
    TFrPesquisaDeclaracoes Fr;
    // Mode 2 lists files with or without a receipt, which leaves the head as the only reason for a
    // file to be missing.
    Fr.SetModo(2);
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        const QString Arquivo = Grava(Arvore(QStringLiteral("c"), Ni) + u'/' + NomeEntrega(Ni), c.Cabecalho);
        QStringList Lista;
        Fr.Pesquisa(Lista);
        EXPECT_EQ(Fr.CdsGeradas->rowCount(), c.Listado ? 1 : 0);
        if (!c.Listado) {
            EXPECT_EQ(Fr.LbMens->text(), TFrPesquisaDeclaracoes::TextoResultado(2, false));
            EXPECT_TRUE(Fr.LbMens->styleSheet().contains(QStringLiteral("red")));
        }
        // The next case writes the same name; removing the file keeps the expected count at 0 or 1
        // for each case.
        QFile::remove(Arquivo);
    }
    // A file that is empty, or holds a zero byte at once, is passed over.
    Pasta.Grava(Arvore(QStringLiteral("c"), Ni) + u'/' + NomeEntrega(Ni), QByteArray());
    // At 400 bytes this is longer than the 374-byte head, so it is not its size that keeps it out.
    Pasta.Grava(Arvore(QStringLiteral("c"), Ni) + u'/' + NomeEntrega(Ni, QStringLiteral("2006")),
                QByteArray(400, '\0'));
    QStringList Lista;
    Fr.Pesquisa(Lista);
    EXPECT_EQ(Fr.CdsGeradas->rowCount(), 0);
}

// Follows each field of one head into its row, using values other than the defaults so that a
// column read from the wrong place shows.
TEST_F(FPesquisaDeclaracoesTest, ALinhaLeOCabecalho) {
    const QString Pessoa = Cpf(QStringLiteral("123456789"));
    TCabecalho c{Pessoa};
    c.Nome = QStringLiteral("JOSÉ DA SILVA");
    c.Ano = QStringLiteral("2006");
    c.Retificadora = u'1';
    c.Base = QStringLiteral("0102030405");
    const QString Arquivo = Pasta.Arquivo(Arvore(QStringLiteral("c"), Pessoa) + u'/' + NomeEntrega(Pessoa));
    // The É must be the single byte C9, since two bytes would shift the receipt base by one
    // column. Nothing follows the head here, so a file of just those 374 bytes is listed as well.
    Pasta.Grava(Arvore(QStringLiteral("c"), Pessoa) + u'/' + NomeEntrega(Pessoa),
                c.Monta().replace("JOS\xC3\x89", "JOS\xC9")); // 1252, as the writer puts it

    TFrPesquisaDeclaracoes Fr;
    Fr.SetModo(2);
    QStringList Lista;
    Fr.Pesquisa(Lista);
    ASSERT_EQ(Fr.CdsGeradas->rowCount(), 1);
    const TDeclaracaoGerada& g = Fr.CdsGeradas->Linha(0);
    // FormataNi is given a copy because Pessoa is constant and is still needed unformatted for
    // NrPfPj below.
    QString Formatado = Pessoa;
    EXPECT_EQ(g.CpfCnpj, TNiContribuinte::FormataNi(Formatado));
    EXPECT_EQ(g.NrPfPj, Pessoa);
    EXPECT_EQ(g.InPfPj, QStringLiteral("1"));
    EXPECT_EQ(g.Ano, QStringLiteral("2006"));
    // Comes from the '1' in column 21.
    EXPECT_EQ(g.Tipo, QStringLiteral("Retificadora"));
    EXPECT_EQ(g.Nome, QString::fromUtf8("JOSÉ DA SILVA"));
    // The file holds just the ten-digit base. The row keeps the base followed by the check digits
    // calculated from it.
    EXPECT_EQ(g.Hash, QStringLiteral("0102030405") + TNumeroRecibo::CalculaDVRecibo(u"0102030405"));
    EXPECT_EQ(g.DataGera, QFileInfo(Arquivo).lastModified());
    QString Recibo = g.Hash;
    TNumeroRecibo::FormataRecibo(Recibo);
    // The row stores bare digits and the model formats them for display. FormataRecibo changes its
    // argument in place, hence the copy.
    EXPECT_EQ(Fr.CdsGeradas->index(0, TCdsGeradas::HASH).data().toString(), Recibo);
    EXPECT_EQ(TNumeroRecibo::ValidaRecibo(g.Hash), 0);
}

// Checks the search against a file written by the packing routine itself instead of a head put
// together by Monta, so the two must agree on the layout.
TEST_F(FPesquisaDeclaracoesTest, UmPacoteGravadoDeVerdadeEhListado) {
    const QString Ni = Cnpj(QStringLiteral("11222333"));
    Pasta.Grava(QStringLiteral("trabalho/Declar.txt"), QByteArray(730, 'X') + "\r\n");
    Pasta.Grava(QStringLiteral("trabalho/Recibo.ini"), "[Declaracao]\r\nVOLUMES=1\r\n");
    // Files are added first and ComprimirVelt then packs them, so both calls must succeed before
    // it runs.
    ASSERT_EQ(AdicionaArquivo(Pasta.Arquivo(QStringLiteral("trabalho/Declar.txt")).toUtf8().constData()), 1);
    ASSERT_EQ(AdicionaArquivo(Pasta.Arquivo(QStringLiteral("trabalho/Recibo.ini")).toUtf8().constData()), 1);
    QDir().mkpath(Pasta.Arquivo(Arvore(QStringLiteral("c"), Ni)));
    QByteArray Caminho = Pasta.Arquivo(Arvore(QStringLiteral("c"), Ni) + u'/' + NomeEntrega(Ni)).toUtf8();
    // ComprimirVelt takes a writable buffer for the path, so a shorter path is filled up with zero
    // bytes to 377.
    Caminho.resize(377, '\0');
    TCabecalho c{Ni};
    c.Base = QStringLiteral("          "); // the packing fills the receipt base and column 124
    c.Coluna124 = u' ';
    // The head goes in with column 124 blank, which the search refuses; the file being listed
    // below shows that the packing filled it.
    ASSERT_EQ(ComprimirVelt(Caminho.data(), nullptr, c.Monta().constData()), 1);

    TFrPesquisaDeclaracoes Fr;
    QStringList Lista;
    Fr.Pesquisa(Lista);
    ASSERT_EQ(Fr.CdsGeradas->rowCount(), 1);
    EXPECT_EQ(TNumeroRecibo::ValidaRecibo(Fr.CdsGeradas->Linha(0).Hash), 0);
}

// PesquisaCD counts in mode 0 alone: there it narrows the search to the root of the CD. Without
// it, or in mode 2, the trees of the CD and of the fixed drive are read and the CD's root is not.
TEST_F(FPesquisaDeclaracoesTest, CdSoNaRaizQuandoPesquisaCdNoModoZero) {
    const QString Ni = Cnpj(QStringLiteral("11222333"));
    // The three names differ by year, 2006, 2005 and 2007, so a name alone tells which place it
    // was found in.
    const QString RaizCd = QStringLiteral("e/") + NomeEntrega(Ni, QStringLiteral("2006"));
    const QString ArvoreCd = Arvore(QStringLiteral("e"), Ni) + u'/' + NomeEntrega(Ni, QStringLiteral("2005"));
    const QString ArvoreFixa = Arvore(QStringLiteral("c"), Ni) + u'/' + NomeEntrega(Ni);
    for (const QString& r : {RaizCd, ArvoreCd, ArvoreFixa})
        Grava(r, {Ni});
    struct TCaso {
        quint8 Modo;
        bool PesquisaCD;
        QStringList Esperados;
    };
    const TCaso Casos[] = {
        {0, true, {QFileInfo(RaizCd).fileName()}},
        {0, false, {QFileInfo(ArvoreCd).fileName(), QFileInfo(ArvoreFixa).fileName()}},
        {2, true, {QFileInfo(ArvoreCd).fileName(), QFileInfo(ArvoreFixa).fileName()}},
    };
    for (const TCaso& c : Casos) {
        TFrPesquisaDeclaracoes Fr;
        Fr.SetModo(c.Modo);
        Fr.PesquisaCD = c.PesquisaCD;
        QStringList Lista;
        Fr.Pesquisa(Lista);
        QStringList Nomes = Achados(Fr);
        Nomes.sort();
        QStringList Esperados = c.Esperados;
        Esperados.sort();
        EXPECT_EQ(Nomes, Esperados) << int(c.Modo) << c.PesquisaCD;
    }
}

TEST_F(FPesquisaDeclaracoesTest, ArquivoQueNaoAbrePerguntaSeTentaDeNovo) {
    // A regular file that not even the superuser may read: a write-only setting of the kernel.
    const QString Protegido = QStringLiteral("/proc/sys/vm/drop_caches");
    // The test needs a regular file that refuses to open. Where the entry is missing, or can be
    // read after all, there is nothing to try and it is skipped.
    if (QFile Teste(Protegido); !QFileInfo(Protegido).isFile() || Teste.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no regular file here refuses to be read";
    const QString Ni = Cnpj(QStringLiteral("11222333"));
    const QString Arquivo = Pasta.Arquivo(Arvore(QStringLiteral("c"), Ni) + u'/' + NomeEntrega(Ni));
    QDir().mkpath(QFileInfo(Arquivo).path());
    // The link gives the unreadable file a delivery name in the right folder: the search follows
    // it to a regular file and then fails to open it.
    ASSERT_TRUE(QFile::link(Protegido, Arquivo));
    // The first failure is answered Yes, which tries again and fails again; the second is answered
    // No, which gives the file up. That makes exactly two questions, and no row.
    Mensagens.Responde(mrYes);
    Mensagens.Responde(mrNo);
    TFrPesquisaDeclaracoes Fr;
    QStringList Lista;
    Fr.Pesquisa(Lista);
    ASSERT_EQ(Mensagens.Quantidade(), 2u);
    EXPECT_EQ(Mensagens.Ultima().Texto, QStringLiteral("Não foi possível abrir o arquivo ") +
                                            QDir::toNativeSeparators(Arquivo) +
                                            QStringLiteral(". Tentar Novamente?"));
    EXPECT_EQ(Mensagens.Ultima().Botoes, mbYes | mbNo);
    EXPECT_EQ(Fr.CdsGeradas->rowCount(), 0);
}

TEST_F(FPesquisaDeclaracoesTest, SelecaoContaAsLinhasEGuardaAOrdem) {
    QStringList Nis;
    for (const char* Raiz : {"11222333", "22333444", "33444555", "44555666"}) {
        const QString Ni = Cnpj(QString::fromLatin1(Raiz));
        Nis.append(Ni);
        Grava(Arvore(QStringLiteral("c"), Ni) + u'/' + NomeEntrega(Ni), {Ni});
    }
    TFrPesquisaDeclaracoes Fr;
    QSignalSpy Mudancas(&Fr, &TFrPesquisaDeclaracoes::OnChangeSelection);
    QStringList Lista;
    Fr.Pesquisa(Lista);
    ASSERT_EQ(Fr.CdsGeradas->rowCount(), 4);
    EXPECT_EQ(Fr.QtdeSelecionadas, 0);
    QItemSelectionModel* Selecao = Fr.DbgGeradas->selectionModel();
    // Any column would do, since the Rows flag widens the selection to the whole row.
    const auto Linha = [&](int l) { return Fr.CdsGeradas->index(l, TCdsGeradas::CPF_CNPJ); };
    const auto Flags = QItemSelectionModel::Rows;
    // Row 3 is selected before rows 0 and 1 so that the order of selection differs from the order
    // of rows.
    Selecao->select(Linha(3), QItemSelectionModel::Select | Flags);
    // A Shift range of two rows counts two.
    Selecao->select(QItemSelection(Linha(0), Linha(1)), QItemSelectionModel::Select | Flags);
    EXPECT_EQ(Fr.QtdeSelecionadas, 3);
    Selecao->select(Linha(0), QItemSelectionModel::Deselect | Flags);
    EXPECT_EQ(Fr.QtdeSelecionadas, 2);
    // Three calls give three signals, although the range changed two rows at once: the signal goes
    // with the change, not with each row.
    EXPECT_EQ(Mudancas.count(), 3);
    EXPECT_EQ(Fr.CdsGeradas->index(3, TCdsGeradas::SELECTED).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(Fr.CdsGeradas->index(0, TCdsGeradas::SELECTED).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    const QStringList& Selecionadas = Fr.ObtemSelecionadas();
    // The same address: ObtemSelecionadas fills and answers the list handed to Pesquisa, so that
    // list must still exist when the selection is read.
    EXPECT_EQ(&Selecionadas, &Lista);
    ASSERT_EQ(Selecionadas.size(), 2);
    // With 3 selected first, then 0 and 1, and 0 taken back, the list reads 3, 1. It holds full
    // paths, so just the file name is compared.
    EXPECT_EQ(QFileInfo(Selecionadas[0]).fileName(), Fr.CdsGeradas->Linha(3).NomeArquivo);
    EXPECT_EQ(QFileInfo(Selecionadas[1]).fileName(), Fr.CdsGeradas->Linha(1).NomeArquivo);
    EXPECT_TRUE(QFileInfo::exists(Selecionadas[0]));

    Fr.MostraNumeroRecibo(false);
    EXPECT_TRUE(Fr.DbgGeradas->isColumnHidden(TCdsGeradas::HASH));
    Fr.MostraNumeroRecibo(true);
    // The size is set before the capture because whether the texts fit depends on the width; an
    // empty answer from TextosQueNaoCabem means they all do.
    Fr.resize(900, 300);
    CapturaTela(Fr, QStringLiteral("FrPesquisaDeclaracoes-selecao"));
    EXPECT_EQ(TextosQueNaoCabem(Fr), QString());

    Fr.LimpaSelecao();
    EXPECT_EQ(Fr.QtdeSelecionadas, 0);
    EXPECT_TRUE(Fr.ObtemSelecionadas().isEmpty());
}

TEST_F(FPesquisaDeclaracoesTest, AListaFicaGravadaNaPastaDeDados) {
    const QString Ni = Cnpj(QStringLiteral("11222333"));
    Grava(Arvore(QStringLiteral("c"), Ni) + u'/' + NomeEntrega(Ni), {Ni});
    TFrPesquisaDeclaracoes Fr;
    QStringList Lista;
    Fr.Pesquisa(Lista);
    // Nothing asks for the saving: Pesquisa itself leaves the file in the data folder.
    const QByteArray Xml = Pasta.Le(QStringLiteral("DADOS/Geradas.xml"));
    EXPECT_TRUE(Xml.contains("NOME_ARQUIVO=\"" + NomeEntrega(Ni).toUtf8() + '"')) << Xml.constData();
    // No closing quote is expected after the base, as the check digits follow it.
    EXPECT_TRUE(Xml.contains("HASH=\"1234567890"));
    EXPECT_TRUE(Xml.contains("attrname=\"CAMINHO\" fieldtype=\"string\" WIDTH=\"150\""));

    // Nothing found: the file is rewritten empty; a data folder that cannot take it stops nothing.
    QFile::remove(Pasta.Arquivo(Arvore(QStringLiteral("c"), Ni) + u'/' + NomeEntrega(Ni)));
    Fr.Pesquisa(Lista);
    // The blank after ROW keeps elements whose names merely begin that way from matching.
    EXPECT_FALSE(Pasta.Le(QStringLiteral("DADOS/Geradas.xml")).contains("<ROW "));
    QDir(Pasta.Arquivo(QStringLiteral("DADOS"))).removeRecursively();
    // Clears what came before, so the count below belongs to the search with the folder gone.
    Mensagens.Limpa();
    Fr.Pesquisa(Lista);
    EXPECT_EQ(Fr.LbMens->text(), TFrPesquisaDeclaracoes::TextoResultado(0, false));
    // ...but the user learns, once a search, that the file no longer follows the list.
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto,
              QStringLiteral("Não foi possível gravar o arquivo ") +
                  QDir::toNativeSeparators(Pasta.Arquivo(QStringLiteral("DADOS/Geradas.xml"))) + u'.');
    EXPECT_EQ(Mensagens.Ultima().Tipo, mtWarning);
    Fr.resize(900, 200);
    CapturaTela(Fr, QStringLiteral("FrPesquisaDeclaracoes-vazia"));
    EXPECT_EQ(TextosQueNaoCabem(Fr), QString());
}

// A head holding control characters is listed with them as blanks, and the list saved still
// mirrors it: XML cannot hold those characters.
TEST_F(FPesquisaDeclaracoesTest, CabecalhoComControlesEhListadoLimpoEGravado) {
    const QString Ni = Cnpj(QStringLiteral("11222333"));
    TCabecalho c{Ni};
    // The literal is cut after each escape because a hexadecimal escape takes all the hex digits
    // that follow: "\x01DE" would be one character, not a control followed by DE.
    c.Nome = QStringLiteral("EMPRESA\x01"
                            "DE\x1F"
                            "TESTE\x0B");
    // Still ten characters, so the base fills its columns; joined up, the escape would swallow the
    // digits after it.
    c.Base = QStringLiteral("1234\x02"
                            "67890");
    Grava(Arvore(QStringLiteral("c"), Ni) + u'/' + NomeEntrega(Ni), c);
    TFrPesquisaDeclaracoes Fr;
    QStringList Lista;
    Fr.Pesquisa(Lista);
    ASSERT_EQ(Fr.CdsGeradas->rowCount(), 1);
    // The controls between words become single blanks, and the one at the end goes away with the
    // padding of the name.
    EXPECT_EQ(Fr.CdsGeradas->Linha(0).Nome, QStringLiteral("EMPRESA DE TESTE"));
    EXPECT_TRUE(Fr.CdsGeradas->Linha(0).Hash.startsWith(u"1234 67890"));
    const QByteArray Xml = Pasta.Le(QStringLiteral("DADOS/Geradas.xml"));
    EXPECT_TRUE(Xml.contains("NOME=\"EMPRESA DE TESTE\"")) << Xml.constData();
    EXPECT_TRUE(Mensagens.Mensagens().empty());
}

// Entries of the delivery tree that are not regular files are passed over without waiting on them;
// a link to a delivery file is listed as the file.
TEST_F(FPesquisaDeclaracoesTest, EntradasQueNaoSaoArquivosFicamDeFora) {
    const QString Ni = Cnpj(QStringLiteral("11222333"));
    // Kept outside the delivery tree, so it can be found only through a link that leads to it.
    const QString Real = Grava(QStringLiteral("guardado.dec"), {Ni});
    for (const TEntradaEspecial& e : EntradasEspeciais()) {
        // Every kind of entry takes the same good name in the same folder, so what it is decides
        // alone whether it is listed.
        const QString Arquivo = Pasta.Arquivo(Arvore(QStringLiteral("c"), Ni) + u'/' + NomeEntrega(Ni));
        QDir().mkpath(QFileInfo(Arquivo).path());
        QFile::remove(Arquivo);
        if (!CriaEntradaEspecial(e.Tipo, Arquivo, Real)) {
            // A device is the one kind allowed to fail, since creating one usually needs
            // privileges; for any other kind a failure to create it fails the test.
            EXPECT_EQ(e.Tipo, TTipoEntrada::Dispositivo) << "could not create " << e.Descricao;
            continue;
        }
        // Must stay in scope while the search runs, as opening an entry such as a pipe without a
        // writer can block.
        TVigia Vigia(e.Descricao);
        TFrPesquisaDeclaracoes Fr;
        QStringList Lista;
        Fr.Pesquisa(Lista);
        EXPECT_EQ(Achados(Fr), e.Comum ? QStringList{NomeEntrega(Ni)} : QStringList{}) << e.Descricao;
        EXPECT_TRUE(Mensagens.Mensagens().empty()) << e.Descricao;
    }
}

} // namespace

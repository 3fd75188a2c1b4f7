// The pendency list: its rows, counters and limit, its buttons, and the verdict of each kind of run.

#include "VeltVerifica.h"
#include "AplicacaoTeste.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "DeclaracoesVerifica.h"
#include "Erros.h"
#include "Pastas.h"
#include "UtilImpressora.h"
#include "VerificadorPendencias.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <tuple>

#include <gtest/gtest.h>

namespace {

// Gives the rows in list order, so a test can compare the whole list or look for positions in it.
QStringList Descricoes(const TCdsVerifica& Cds) {
    QStringList l;
    for (int i = 0; i < Cds.Quantidade(); ++i)
        l << Cds.Linha(i).DESCRICAO;
    return l;
}

// The DESCRICAO of every row of a saved list.
QStringList DescricoesGravadas(const QString& Arquivo) {
    // A file that cannot be opened gives a marker text instead of an empty list, so a comparison
    // fails visibly and is not mistaken for a saved list without rows.
    QFile f(Arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<sem arquivo>")};
    QStringList l;
    QXmlStreamReader Xml(&f);
    // Stops at the end or at the first XML error, so a damaged file yields the rows read up to
    // there.
    while (!Xml.atEnd() && !Xml.hasError()) {
        if (Xml.readNext() == QXmlStreamReader::StartElement && Xml.name() == u"ROW")
            l << Xml.attributes().value(QStringLiteral("DESCRICAO")).toString();
    }
    return l;
}

// Builds the expected heading from the declaration's own data, so that the tests need not repeat
// its wording.
QString Cabecalho(const TDeclaracaoVerifica& d) {
    return DescricaoCabecalhoDeclaracao(d.Velt.GetDeclarante()->GetNiFormatado(),
                                        d.Velt.GetDeclarante()->Nome.GetTexto(), d.Velt.GetAnoRetencao());
}

// Gives each test a fresh frame on top of the test databases. The printing function and the
// printer source are global, so TearDown puts them back before the databases go; a test that sets
// another global hook has to reset it itself.
class VeltVerificaTest : public TColecoesBancoTeste {
protected:
    void TearDown() override {
        DefineImprimePendencias({});
        DefineFonteImpressoras({});
        TColecoesBancoTeste::TearDown();
    }
    // Must come before Frame, which is a widget and needs the application to exist.
    QApplication& App = AplicacaoTeste();
    TFrVeltVerifica Frame;
    // Filled by ExecutaVerificacao with the items of that run. It does not add up over runs: after
    // a stopped run and then a full one over 450 items it is 450.
    int Contador = 0;
};

} // namespace

// Sem, Com, Erro and Aviso build expected rows. A DESCRICAO begins with the code of its kind of
// row, followed by the text; the tooltip of a row leaves out those first two characters.
QString Sem(QStringView Titulo) {
    return CodigoLinha::SecaoSemPendencias.toString() + Titulo.toString();
}
QString Com(QStringView Titulo) {
    return CodigoLinha::SecaoComPendencias.toString() + Titulo.toString();
}
QString Erro(const QString& Texto) {
    return CodigoLinha::Erro.toString() + Texto;
}
QString Aviso(const QString& Texto) {
    return CodigoLinha::Aviso.toString() + Texto;
}

TEST_F(VeltVerificaTest, DeclaracaoSemErrosListaCabecalhoSecoesEGravaALista) {
    TDeclaracaoVerifica d;
    d.Velt.SetInRetific(QStringLiteral("R")); // without items: one warning, no error
    ASSERT_TRUE(d.Inclui());
    EXPECT_FALSE(Frame.SemErros()); // a fresh frame vouches for nothing
    // The run walks through the entries of Lista, so it is filled before the call.
    Frame.Lista = {d.Entrada()};
    Frame.ExecutaVerificacao(Contador);
    const QStringList Esperadas = {
        Cabecalho(d),
        Sem(TituloSecao::Declarante),
        QString(),
        Sem(TituloSecao::Responsavel),
        QString(),
        Sem(TituloSecao::ResponsavelCnpj),
        QString(),
        Com(TituloSecao::Beneficiarios),
        Aviso(TErro::MontaMensagem(154, {})),
        // the blank row that closed the list is gone
    };
    EXPECT_EQ(Descricoes(*Frame.CdsVerifica), Esperadas);
    // The saved file must have the same rows in the same order, blank ones included.
    EXPECT_EQ(DescricoesGravadas(TFrVeltVerifica::ArquivoVerifica()), Esperadas);
    // A warning alone does not spoil the verdict: SemErros is true with NumAvisos at 1, as long as
    // NumErros is 0.
    EXPECT_TRUE(Frame.SemErros());
    EXPECT_EQ(Frame.NumErros, 0);
    EXPECT_EQ(Frame.NumAvisos, 1);
    EXPECT_EQ(Frame.PanelNumAvisos->text(), QStringLiteral("0000001"));
    EXPECT_EQ(Frame.PanelNumErros->text(), QStringLiteral("0000000"));
    EXPECT_TRUE(Frame.Concluida);
    EXPECT_FALSE(Frame.BbStop->isEnabled());
    EXPECT_TRUE(Frame.BbImprimir->isEnabled());
    // Row 8 is the one warning, after the heading, three sections each followed by a blank row,
    // and the title of the beneficiaries: 1 + 6 + 1 = 8 rows before it. A heading has 255 in
    // GRAVIDADE and OBJETO, where the warning has a GRAVIDADE of 0.
    const TLinhaVerifica& Aviso = Frame.CdsVerifica->Linha(8);
    EXPECT_EQ(Aviso.GRAVIDADE, 0);
    EXPECT_EQ(Aviso.A_QUEM_PERTENCE, QStringLiteral("1"));
    EXPECT_EQ(Frame.CdsVerifica->Linha(0).GRAVIDADE, 255);
    EXPECT_EQ(Frame.CdsVerifica->Linha(0).OBJETO, 255);
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
}

// SemErros needs a run that went through to its end without an error, found its declarations and
// saved its list. Each case after the first breaks one of these conditions.
TEST_F(VeltVerificaTest, SemErrosSoDepoisDeUmaExecucaoCompleta) {
    struct TCaso {
        const char* Nome;
        const char* Retificacao; // "O" without items is an error
        // Runs before the declaration is put at the front of Lista, so an entry that it appends is
        // walked second, after a good one.
        std::function<void(TFrVeltVerifica&)> Prepara;
        bool SemErros;
        QString Sql = {}; // run on the declaration's database
    };
    const TCaso Casos[] = {
        {"completa", "R", [](TFrVeltVerifica&) {}, true},
        {"com erro", "O", [](TFrVeltVerifica&) {}, false},
        {"ausente do catálogo", "R",
         [](TFrVeltVerifica& f) { f.Lista << QStringLiteral("2006") + QStringLiteral("999888777000"); },
         false},
        {"lista não gravada", "R",
         [](TFrVeltVerifica&) {
             // A folder where the list's file should be: it cannot be written.
             QFile::remove(TFrVeltVerifica::ArquivoVerifica());
             // The file has to be removed first, as mkpath cannot create a folder where a file of
             // that name exists.
             QDir().mkpath(TFrVeltVerifica::ArquivoVerifica());
         },
         false},
        {"percurso que falhou", "R", [](TFrVeltVerifica&) {}, false, FalhaLeituraItens()},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TDeclaracaoVerifica d;
        d.Velt.SetInRetific(QString::fromLatin1(c.Retificacao));
        ASSERT_TRUE(d.Inclui(c.Sql));
        c.Prepara(Frame);
        Frame.Lista.prepend(d.Entrada());
        Mensagens.Limpa();
        // Two refusals wait for questions that the failing cases may ask, so that a retry is
        // declined.
        Mensagens.Responde(mrNo);
        Mensagens.Responde(mrNo);
        Frame.ExecutaVerificacao(Contador);
        EXPECT_EQ(Frame.SemErros(), c.SemErros);
        // Concluida says that the run is over, not that it went well, so it is true in the failing
        // cases too.
        EXPECT_TRUE(Frame.Concluida);
        // Only a failing database sets its flag.
        EXPECT_FALSE(ErroBancoPrincipal);
        EXPECT_EQ(ErroBancoDeclaracao, !c.Sql.isEmpty());
        // The flag is global and would make the next round fail, so it is cleared by hand.
        ErroBancoDeclaracao = false;
        Frame.Lista.clear();
        // The databases are released before the declaration's file is removed, and the catalogue
        // is created anew, so that each round starts without the declaration of the one before.
        TColecao::LiberaBancos();
        // Takes away the folder that one case leaves in place of the list's file; with it still
        // there, the next case could not save its list.
        QDir(TFrVeltVerifica::ArquivoVerifica()).removeRecursively();
        QFile::remove(d.Arquivo());
        BancosTeste::CriaCatalogoDoEsquema();
    }
}

TEST_F(VeltVerificaTest, ArquivoDaListaQueNaoSeGravaPerguntaDeNovo) {
    TDeclaracaoVerifica d;
    ASSERT_TRUE(d.Inclui());
    // The folder occupies the name of the list's file, so opening the file for writing fails at
    // the start of the run.
    QDir().mkpath(TFrVeltVerifica::ArquivoVerifica());
    Frame.Lista = {d.Entrada()};
    // Answers no to the single question. A yes would try the same file again, which still could
    // not be written.
    Mensagens.Responde(mrNo);
    Frame.ExecutaVerificacao(Contador);
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_TRUE(Mensagens.Ultima().Texto.contains(QStringLiteral("Tentar Novamente?")));
    EXPECT_EQ(Mensagens.Ultima().Botoes, TBotoesDialogo(mbYes | mbNo));
    // Nothing else happened: no row, the flags of the databases untouched.
    EXPECT_EQ(Frame.CdsVerifica->Quantidade(), 0);
    EXPECT_FALSE(Frame.SemErros());
    EXPECT_FALSE(ErroBancoPrincipal);
    EXPECT_FALSE(ErroBancoDeclaracao);
}

TEST_F(VeltVerificaTest, ParadaDuranteOPercursoNaoEhSemErros) {
    TDeclaracaoVerifica d;
    // The batch is large enough for the walk to process window events before its end, which is
    // when the timer can press Stop.
    ASSERT_TRUE(d.Inclui(ItensEmLote(450)));
    Frame.Lista = {d.Entrada()};
    // The stop comes as a window event while the walk lets them through.
    QTimer Parar;
    // An interval of zero fires as soon as events are processed, so the click comes at the first
    // chance the walk gives.
    Parar.setInterval(0);
    QObject::connect(&Parar, &QTimer::timeout, [&] {
        // Presses Stop only while a run is going on: before the start and after the end the timer
        // does nothing.
        if (!Frame.Concluida && Frame.BbStop->isEnabled())
            Frame.BbStop->click();
    });
    Parar.start();
    Frame.ExecutaVerificacao(Contador);
    Parar.stop();
    EXPECT_TRUE(Frame.Parada);
    EXPECT_LT(Frame.Verificados, 450);
    EXPECT_FALSE(Frame.SemErros());
    // The frame is never shown here, so isVisible would be false for both labels; isVisibleTo
    // tells what would be seen if it were.
    EXPECT_TRUE(Frame.LabelStop->isVisibleTo(&Frame));
    EXPECT_FALSE(Frame.LabelMens->isVisibleTo(&Frame));
    // A stopped run leaves a list that is incomplete but can still be printed.
    EXPECT_TRUE(Frame.BbImprimir->isEnabled());
    // The next run starts clean.
    Frame.ExecutaVerificacao(Contador);
    EXPECT_FALSE(Frame.Parada);
    EXPECT_EQ(Frame.Verificados, 450);
    EXPECT_EQ(Contador, 450);
    EXPECT_FALSE(Frame.LabelStop->isVisibleTo(&Frame));
}

TEST_F(VeltVerificaTest, NaturezasDiferentesEntreEstabelecimentos) {
    // The second argument is the nature of the declarant: 0, 1 and 0. Filial differs from the
    // first declaration, and Outra agrees with it again.
    TDeclaracaoVerifica Matriz(QStringLiteral("0001"), 0);
    TDeclaracaoVerifica Filial(QStringLiteral("0002"), 1);
    TDeclaracaoVerifica Outra(QStringLiteral("0003"), 0);
    for (TDeclaracaoVerifica* d : {&Matriz, &Filial, &Outra}) {
        d->Velt.SetInRetific(QStringLiteral("R"));
        ASSERT_TRUE(d->Inclui());
    }
    Frame.Lista = {Matriz.Entrada(), Filial.Entrada(), Outra.Entrada()};
    Frame.ExecutaVerificacao(Contador);
    const QStringList l = Descricoes(*Frame.CdsVerifica);
    const QString Msg160 = Erro(TErro::MontaMensagem(160, {}));
    // A single error is expected, although Outra in turn differs from the Filial just before it.
    ASSERT_EQ(l.count(Msg160), 1);
    const int i = l.indexOf(Msg160);
    // Under the heading of the second declaration, before its sections.
    EXPECT_GT(i, l.indexOf(Cabecalho(Filial)));
    EXPECT_LT(i, l.indexOf(Cabecalho(Outra)));
    const TLinhaVerifica& Linha = Frame.CdsVerifica->Linha(i);
    EXPECT_EQ(Linha.OBJETO, Objeto::NaturezaDeclarante);
    // The field holds only the first TamanhoChave characters of the formatted number, so the
    // expected value is cut in the same way.
    EXPECT_EQ(Linha.QUEM_EH, Filial.Velt.GetDeclarante()->GetNiFormatado().left(TCdsVerifica::TamanhoChave));
    EXPECT_EQ(Frame.NumErros, 1);
    EXPECT_FALSE(Frame.SemErros());
}

// The entries the walk hands over, listed by AdicionaErros: counted always, listed up to the limit.
TEST_F(VeltVerificaTest, AvisosLimiteEContadores) {
    struct TCaso {
        const char* Nome;
        // One more than the number of entries listed before the notice: with a limit of 4, "EAE"
        // is listed, the notice names 3 and the third call returns true.
        int Limite;
        bool Avisos;
        QString Entradas; // E error, A warning, in order
        QString Listadas; // E, A, and L for the limit rows
        int Retorno;      // the call that returned true (0: none)
        // Reaching the limit does not untick the box, nor do later errors. It comes off once a
        // warning arrives after the limit, as in "EAE" followed by "AEAE".
        bool AvisosMarcado;
    };
    // clang-format off
    const TCaso Casos[] = {
        {"sem limite", 100, true, "EAEA", "EAEA", 0, true},
        {"avisos escondidos", 100, false, "AAEAE", "EE", 0, false},
        {"limite de quatro", 4, true, "EAE", "EAEL", 3, true},
        {"depois do limite só erros", 4, true, "EAE" "AEAE", "EAEL" "EE", 3, false},
        {"limite de erros", 3, true, "EE" "EEE", "EEL" "EEE", 2, true},
    };
    // clang-format on
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TFrVeltVerifica f;
        f.Limite = qint16(c.Limite);
        f.CkbAvisos->setChecked(c.Avisos);
        // AdicionaErros takes its entries from this object, so the test supplies one without doing
        // a run.
        f.ErrosVerificacao = std::make_unique<TErros>();
        int Retorno = 0;
        for (int i = 0; i < c.Entradas.size(); ++i) {
            // Emptied each time so that a call handles a single entry, which lets Retorno name the
            // exact call that reached the limit.
            f.ErrosVerificacao->Limpa();
            const bool Erro = c.Entradas[i] == u'E';
            f.ErrosVerificacao->Adiciona(TErro::CreateObjeto(
                Erro ? 154 : 155, {}, Erro ? GravidadeErro : GravidadeAviso, mbOK, 0, QStringLiteral("7"),
                QStringLiteral("K%1").arg(i), quint8(i % 2 ? 30 : 13)));
            if (f.AdicionaErros() && Retorno == 0)
                Retorno = i + 1;
        }
        QString Listadas;
        // Turns the list into letters. Rows that match none of the three kinds add nothing, so the
        // several rows written at the limit count as one L.
        for (int i = 0; i < f.CdsVerifica->Quantidade(); ++i) {
            const QString& t = f.CdsVerifica->Linha(i).DESCRICAO;
            if (t.startsWith(CodigoLinha::Erro))
                Listadas += u'E';
            else if (t.startsWith(CodigoLinha::Aviso))
                Listadas += u'A';
            else if (t.startsWith(QStringLiteral("08ATINGIDOS %1 AVISOS OU ERROS!").arg(c.Limite - 1)))
                Listadas += u'L';
        }
        EXPECT_EQ(Listadas, c.Listadas);
        EXPECT_EQ(Retorno, c.Retorno);
        // The counters include hidden entries: "AAEAE" with warnings off lists two errors but
        // still counts three warnings.
        EXPECT_EQ(f.NumErros, int(c.Entradas.count(u'E')));
        EXPECT_EQ(f.NumAvisos, int(c.Entradas.count(u'A')));
        EXPECT_EQ(f.CkbAvisos->isChecked(), c.AvisosMarcado);
        // The panel pads to seven digits, so 2 is shown as 0000002.
        EXPECT_EQ(f.PanelNumErros->text(), QStringLiteral("%1").arg(f.NumErros, 7, 10, QChar(u'0')));
        // The responsible person's fields (even entries here) belong to "1", whatever the entry says.
        for (int i = 0; i < f.CdsVerifica->Quantidade(); ++i) {
            const TLinhaVerifica& l = f.CdsVerifica->Linha(i);
            // The rows of the limit notice carry no key and are not entries.
            if (l.QUEM_EH.isEmpty())
                continue;
            // The number in the key is the entry's index: K3 is odd, so it keeps the owner 7 and
            // the object 30, while K2, with object 13, is given to 1.
            EXPECT_EQ(l.A_QUEM_PERTENCE,
                      l.QUEM_EH.mid(1).toInt() % 2 ? QStringLiteral("7") : QStringLiteral("1"));
            EXPECT_EQ(l.OBJETO, l.QUEM_EH.mid(1).toInt() % 2 ? 30 : 13);
        }
    }
}

TEST_F(VeltVerificaTest, LimiteDoPadraoComNoveMilNovecentosENoventaENove) {
    TFrVeltVerifica f;
    f.ErrosVerificacao = std::make_unique<TErros>();
    // All entries go in one call, and Limite keeps its default. Even indexes are errors and odd
    // ones warnings; indexes 0 to 9998 are listed, and the warning at 9999 is the first to be left
    // out.
    for (int i = 0; i < 10005; ++i)
        f.ErrosVerificacao->Adiciona(TErro::CreateObjeto(
            i % 2 ? 155 : 154, {}, i % 2 ? GravidadeAviso : GravidadeErro, mbOK, 0, {}, {}, 30));
    EXPECT_TRUE(f.AdicionaErros());
    const QStringList l = Descricoes(*f.CdsVerifica);
    const QString Limite =
        QStringLiteral("08ATINGIDOS 9999 AVISOS OU ERROS! AGORA SOMENTE ERROS SERÃO MOSTRADOS.");
    ASSERT_EQ(l.count(Limite), 1);
    // The limit adds four rows, and its text is the third of them: two stand between the 9999
    // entries and this one.
    EXPECT_EQ(l.indexOf(Limite), 9999 + 2);
    EXPECT_FALSE(f.CkbAvisos->isEnabled());
    // After the limit rows only the errors: 10000, 10002, 10004.
    EXPECT_EQ(l.size(), 9999 + 4 + 3);
    EXPECT_EQ(f.NumErros + f.NumAvisos, 10005);
}

TEST_F(VeltVerificaTest, DescricoesLongasCortadasAoCampo) {
    TLinhaVerifica l;
    // The text has 2 + 200 = 202 characters and is cut to 160 when the row is added; the key of 20
    // is cut to 12.
    l.DESCRICAO = QStringLiteral("01") + QString(200, u'x');
    l.QUEM_EH = QString(20, u'9');
    Frame.CdsVerifica->Adiciona(l);
    EXPECT_EQ(Frame.CdsVerifica->Linha(0).DESCRICAO.size(), 160);
    EXPECT_EQ(Frame.CdsVerifica->Linha(0).QUEM_EH.size(), 12);
}

TEST_F(VeltVerificaTest, LocalizarSoEmErrosEAvisosDepoisDaExecucao) {
    TDeclaracaoVerifica d;
    ASSERT_TRUE(d.Inclui());
    QWidget Janela;
    // Janela is the parent and deletes the frame. The parent also matters to the test, as it is
    // the window that locating hides.
    auto* f = new TFrVeltVerifica(&Janela);
    Janela.show();
    std::vector<std::tuple<QString, QString, int>> Chamadas;
    f->AoLocalizar = [&](const QString& a, const QString& q, int o) { Chamadas.emplace_back(a, q, o); };
    f->Lista = {d.Entrada()};
    f->ExecutaVerificacao(Contador);
    const QStringList l = Descricoes(*f->CdsVerifica);
    const int Erro = int(
        std::find_if(l.begin(), l.end(), [](const QString& t) { return t.startsWith(CodigoLinha::Erro); }) -
        l.begin());
    // find_if gives the end when there is no error row; this stops the test before that position
    // is used as an index.
    ASSERT_LT(Erro, l.size());
    struct TCaso {
        int Linha;
        bool Pode;
    };
    for (const TCaso c : {TCaso{0, false}, TCaso{1, false}, TCaso{2, false}, TCaso{Erro, true}}) {
        SCOPED_TRACE(c.Linha);
        // Shown again in each round, because a successful locate has hidden it.
        Janela.show();
        f->DbgErrosEncontrados->setCurrentIndex(f->CdsVerifica->index(c.Linha, 0));
        EXPECT_EQ(f->BbLocalizar->isEnabled(), c.Pode);
        // Without focus policy the disabled button also drops out of the Tab order.
        EXPECT_EQ(f->BbLocalizar->focusPolicy() != Qt::NoFocus, c.Pode);
        EXPECT_EQ(f->DbgErrosEncontrados->toolTip(), l[c.Linha].mid(2));
        const std::size_t Antes = Chamadas.size();
        // Called directly and not through the button, so the method itself must do nothing on a
        // heading, section or blank row.
        f->BbLocalizarClick();
        EXPECT_EQ(Chamadas.size(), Antes + (c.Pode ? 1 : 0));
        // Locating hides the window, so that the faulty field can be seen.
        EXPECT_EQ(Janela.isVisible(), !c.Pode);
    }
    const TLinhaVerifica& Linha = f->CdsVerifica->Linha(Erro);
    EXPECT_EQ(Chamadas.back(), std::make_tuple(Linha.A_QUEM_PERTENCE, Linha.QUEM_EH, int(Linha.OBJETO)));

    // While a run goes on (Stop enabled) nothing is located.
    f->SetaConcluida(false);
    // Goes to another row first. The error row is already current, and setting the same index
    // again would signal no change, so the button would not be updated.
    f->DbgErrosEncontrados->setCurrentIndex(f->CdsVerifica->index(0, 0));
    f->DbgErrosEncontrados->setCurrentIndex(f->CdsVerifica->index(Erro, 0));
    EXPECT_FALSE(f->BbLocalizar->isEnabled());
    f->BbLocalizarClick();
    EXPECT_EQ(Chamadas.size(), 1u);
    // Nor without a parent, nor when locating is not offered.
    f->SetaConcluida(true);
    f->MostraLocalizar = false;
    f->BbLocalizarClick();
    EXPECT_EQ(Chamadas.size(), 1u);
}

TEST_F(VeltVerificaTest, TabDaGradeVaiParaLocalizarOuImprimir) {
    QWidget Janela;
    auto* f = new TFrVeltVerifica(&Janela);
    Janela.show();
    Janela.activateWindow();
    for (const bool PodeLocalizar : {false, true}) {
        // Set by hand because no run or row selection has done it here. The focus policy goes
        // along with the enabled state, as it does in the frame.
        f->BbLocalizar->setEnabled(PodeLocalizar);
        f->BbLocalizar->setFocusPolicy(PodeLocalizar ? Qt::StrongFocus : Qt::NoFocus);
        f->BbImprimir->setEnabled(true);
        f->DbgErrosEncontrados->setFocus();
        QKeyEvent Tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // Sent straight to the grid of rows, where Tab would by default move between cells in a Qt
        // item view; here it must leave for the first usable button.
        QApplication::sendEvent(f->DbgErrosEncontrados, &Tab);
        EXPECT_EQ(Janela.focusWidget(), PodeLocalizar ? f->BbLocalizar : f->BbImprimir);
    }
}

TEST_F(VeltVerificaTest, ImprimirPedeImpressoraEMostraSuasMensagensComAJanelaAberta) {
    // The hook answers that the window of pendencies is open. TearDown does not clear it, so the
    // end of this test does.
    DefineGanchoPendenciasAbertas([] { return true; });
    int Impressoes = 0;
    DefineImprimePendencias([&](bool Visualizar, const TLinhasVerifica& Linhas, int NumErros, int NumAvisos) {
        ++Impressoes;
        EXPECT_TRUE(Visualizar);
        // Compares addresses: the printing function must receive the frame's own rows and not a
        // copy.
        EXPECT_EQ(&Linhas, &Frame.CdsVerifica->Linhas());
        EXPECT_EQ(NumErros, Frame.NumErros);
        EXPECT_EQ(NumAvisos, Frame.NumAvisos);
    });
    struct TCaso {
        const char* Nome;
        bool TemImpressora;
        bool Padrao;
        // An unavailable default printer gives a warning but still prints, whereas no printer at
        // all, or none marked as default, gives message 184 and prints nothing.
        bool Indisponivel;
        int Mensagem; // the dialog type shown, -1 none
        int Impressoes;
    };
    // clang-format off
    const TCaso Casos[] = {
        {"sem impressora", false, false, false, mtInformation, 0},
        {"sem padrão", true, false, false, mtInformation, 0},
        {"indisponível", true, true, true, mtWarning, 1},
        {"pronta", true, true, false, -1, 1},
    };
    // clang-format on
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        // Replaces the system's printers by a list of at most one, built from the current case. It
        // refers to c, so each round installs its own.
        DefineFonteImpressoras([&] {
            TListaImpressoras l;
            if (c.TemImpressora) {
                TImpressora i;
                i.Nome = QStringLiteral("Fila");
                i.Padrao = c.Padrao;
                i.Indisponivel = c.Indisponivel;
                l.push_back(i);
            }
            return l;
        });
        Mensagens.Limpa();
        Impressoes = 0;
        Frame.BbImprimirClick();
        EXPECT_EQ(Impressoes, c.Impressoes);
        if (c.Mensagem < 0) {
            EXPECT_EQ(Mensagens.Quantidade(), 0u);
        } else {
            ASSERT_EQ(Mensagens.Quantidade(), 1u);
            EXPECT_EQ(Mensagens.Ultima().Tipo, c.Mensagem);
            EXPECT_EQ(Mensagens.Ultima().Texto,
                      c.Mensagem == mtWarning
                          ? QStringLiteral("Atenção! Erro ao checar comunicação com a impressora. "
                                           "Pode ocorrer erro na impressão.")
                          : TErro::MontaMensagem(184, {}));
        }
    }
    DefineGanchoPendenciasAbertas({});
}

TEST_F(VeltVerificaTest, DesenhoDasLinhasComoAPessoaVe) {
    QWidget Janela;
    auto* f = new TFrVeltVerifica(&Janela);
    Janela.resize(610, 222);
    auto* Layout = new QVBoxLayout(&Janela);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(f);
    // One row of each kind that is drawn differently, with a heading for a declaration, a fund and
    // a process, so that one capture shows them together. The texts come from the same helpers as
    // in a real list.
    const QString Linhas[] = {
        DescricaoCabecalhoDeclaracao(QStringLiteral("11.222.333/0001-81"),
                                     QStringLiteral("EMPRESA TESTE LTDA"), QStringLiteral("2006")),
        Sem(TituloSecao::Declarante),
        QString(),
        Com(TituloSecao::Beneficiarios),
        Erro(TErro::MontaMensagem(154, {})),
        Aviso(TErro::MontaMensagem(155, {})),
        DescricaoCabecalhoFundo(QStringLiteral("44.555.666/0001-10"), QStringLiteral("FUNDO ALFA")),
        DescricaoCabecalhoProcesso(QStringLiteral("123"), QString(), true),
    };
    for (const QString& l : Linhas) {
        TLinhaVerifica r;
        r.DESCRICAO = l;
        f->CdsVerifica->Adiciona(r);
    }
    Janela.show();
    // Row 4 is the error, which makes the capture show how a selected row looks.
    f->DbgErrosEncontrados->setCurrentIndex(f->CdsVerifica->index(4, 0));
    // The folder of the images is created first, so that the capture has a place to be saved.
    QDir().mkpath(QStringLiteral(VELT_PASTA_IMAGENS));
    EXPECT_FALSE(CapturaTela(Janela, QStringLiteral("pendencias-lista")).isEmpty());
    EXPECT_EQ(TextosQueNaoCabem(Janela), QString());
    EXPECT_EQ(f->DbgErrosEncontrados->verticalHeader()->sectionSize(0), 17);
}

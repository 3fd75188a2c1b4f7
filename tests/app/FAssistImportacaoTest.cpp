// The import wizard over the real catalog and reader: what its run function gives back, the file
// page, the declarant page read from the first records, the question about items stored already,
// delivery files unpacked on the way, and the income statements with their error report.

#include "FAssistImportacao.h"

#include "ArquivoIni.h"
#include "ArquivoVelt.h"
#include "Assistentes.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "Cp1252.h"
#include "DialogosTeste.h"
#include "DigitacaoLista.h"
#include "EnterAssistenteTeste.h"
#include "EsperaEventos.h"
#include "FErrosImportCompr.h"
#include "FInicial.h"
#include "IBColecaoVelt.h"
#include "Identificadores.h"
#include "ImpressoraPdfTeste.h"
#include "InstalaServicos.h"
#include "LinhasComprovanteTeste.h"
#include "NomesArquivos.h"
#include "PaginasPdf.h"
#include "Pastas.h"
#include "PosicaoAssistente.h"
#include "Preview.h"
#include "RegistroTipoLinha.h"
#include "UnidadesTeste.h"
#include "VeltCustomEdit.h"
#include "VeltGridImportacao.h"
#include "VeltPageControl.h"
#include "veltcmp07.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>

namespace {

// Drives the import wizard through its own buttons and fields with small files built by the tests,
// then compares what the pages show with what the databases hold. Linha, Item and Registro build
// text records and Grava writes them; the wizard is opened directly by Abre, or run modally by
// Roda, which plays the test's steps from inside the dialog. A declaration passes pages 2, 4, 5
// and 7, with 12 for a failed unpacking; income statements pass 2, 8, 9 and 11. TRespostas
// answers, from a timer, the questions that come up while the import still runs.
const QString CnpjEmpresa = Cnpj(QStringLiteral("11222333"));
// Another establishment of the same company: the eight digits of the root are those of CnpjEmpresa
// and the order number is 0002.
const QString CnpjFilial = Cnpj(QStringLiteral("11222333"), QStringLiteral("0002"));
const QString CpfDeclarante = Cpf(QStringLiteral("123456789"));
const QString NomeEmpresa = QStringLiteral("EMPRESA IMPORTADA LTDA");
const QString CpfAna = Cpf(QStringLiteral("111444777"));
const QString CpfBeto = Cpf(QStringLiteral("529982247"));
const QString CpfCaio = Cpf(QStringLiteral("987654321"));
const QString CpfDora = Cpf(QStringLiteral("222333444"));

// The beneficiaries' names, which may hold no digit.
QString NomeDe(const QString& Cpf) {
    // Built on the first call and not at start-up, so the CPF constants above are ready when their
    // values are copied as keys.
    static const std::map<QString, QString> Nomes{
        {CpfAna, "ANA"}, {CpfBeto, "BETO"}, {CpfCaio, "CAIO"}, {CpfDora, "DORA"}};
    const auto Achou = Nomes.find(Cpf);
    // A CPF that is not in the table still gets a usable name, one without digits, so a test may
    // store any beneficiary without adding it here.
    return Achou == Nomes.end() ? QStringLiteral("BENEFICIARIO") : Achou->second;
}

// The declarant's record: a company of nature 0 in 2006 unless told otherwise.
struct TDeclarante {
    QString Ni = CnpjEmpresa;
    QString Nome = NomeEmpresa;
    // Goes into the record only in the current layout. With Antigo the record carries a fixed
    // two-digit year and this value is ignored.
    QString Ano = QStringLiteral("2006");
    // The tests use '1' for a person and '2' for a company; '7' and 'X' stand for kinds that are
    // neither.
    QChar Tipo = u'2';
    QChar Natureza = u'0';
    // With '1' the declarant page starts with the court answer on yes, provided the year is 2004
    // or later; for 2003 the answers stay disabled.
    QChar Justica = u'0';
    bool Antigo = false; // the layout whose year has two digits
};

// Builds the type 1 record by column, width and value, columns counted from 1. The identifier
// field has 14 columns, so a CPF of 11 digits is preceded by three zeros, which is how the wizard
// meets a person's number in the item records as well.
QString Linha(const TDeclarante& d) {
    TLinhaRegistro L;
    L.Numero(1, 8, 1);
    L.Caractere(9, u'1');
    L.Texto(10, 14, d.Ni.size() == 11 ? QStringLiteral("000") + d.Ni : d.Ni);
    // The old layout has "VELT99" in columns 24 to 29 where the current one has "VELT" and a
    // four-digit year in 24 to 31. The next fields therefore start two columns earlier, at 30
    // instead of 32; the wizard reports the same 2 in DeslocamentoLeiaute.
    const int S = d.Antigo ? 2 : 0;
    L.Texto(24, d.Antigo ? 6 : 4, d.Antigo ? QStringLiteral("VELT99") : QStringLiteral("VELT"));
    if (!d.Antigo)
        L.Texto(28, 4, d.Ano);
    L.Caractere(32 - S, u'O');
    L.Caractere(33 - S, u'1');
    L.Caractere(34 - S, d.Tipo);
    L.Caractere(35 - S, d.Natureza);
    // From here on the columns are the same in both layouts: only the four fields at 32 to 35 move
    // by S.
    L.Texto(37, 4, QStringLiteral("2007"));
    L.Caractere(41, d.Justica);
    L.Texto(43, 60, d.Nome);
    return L.Texto();
}

// A beneficiary line of code 0561 with income and tax in the months given, in reais.
QString Item(int Numero, const QString& Declarante, const QString& Beneficiario, const QString& Nome,
             const std::map<int, qint64>& Meses, QChar Tipo = u'2') {
    // The beneficiary must be a CPF of 11 digits, because three zeros are put before it
    // unconditionally to fill the 14 columns; the declarant may be a CPF or a CNPJ.
    TLinhaRegistro L;
    L.Numero(1, 8, Numero);
    L.Caractere(9, Tipo);
    L.Texto(10, 14, Declarante.size() == 11 ? QStringLiteral("000") + Declarante : Declarante);
    L.Texto(24, 4, QStringLiteral("0561"));
    L.Caractere(28, u'1');
    L.Texto(29, 14, QStringLiteral("000") + Beneficiario);
    L.Texto(43, 60, Nome);
    // The 39 amounts of 15 columns are filled with zeros first, from column 103 to 687, so that a
    // month missing from Meses reads as zero and not as blanks. They end just before the character
    // at 688.
    for (int k = 0; k < 39; ++k)
        L.Numero(103 + k * 15, 15, 0);
    // A month takes three amounts, 45 columns: income is the first and tax the third, and the
    // second stays zero. Amounts are in cents and the tax is a tenth of the income. With {2, 300},
    // column 148 gets 30000 and column 178 gets 3000, that is 300,00 and 30,00.
    for (const auto& [Mes, Reais] : Meses) {
        L.Numero(103 + (Mes - 1) * 45, 15, Reais * 100);
        L.Numero(103 + (Mes - 1) * 45 + 30, 15, Reais * 10);
    }
    L.Caractere(688, u'0');
    return L.Texto();
}

// A record with little more than its type, for the cases where the wizard has to cope with what is
// absent. Each given text takes as many columns as it has characters, so the caller must give it
// at its full width, as with the 14 digits at column 151.
QString Registro(QChar Tipo, std::initializer_list<std::pair<int, QString>> Campos = {}) {
    TLinhaRegistro L;
    L.Numero(1, 8, 9);
    L.Caractere(9, Tipo);
    for (const auto& [Coluna, Texto] : Campos)
        L.Texto(Coluna, int(Texto.size()), Texto);
    return L.Texto();
}

// A CNPJ whose last eleven digits are a valid CPF as well: both readings of an item record hold.
QString CnpjQueTambemECpf() {
    // Tries roots upwards from the first one of eight digits, so every run finds the same number.
    // The last eleven of the 14 digits are what is left when the three leading ones are taken for
    // padding, and ValidaCpf gives 0 when they pass.
    for (int Raiz = 10000000;; ++Raiz) {
        const QString c = Cnpj(QString::number(Raiz));
        if (TCpf::ValidaCpf(c.mid(3), false) == 0)
            return c;
    }
}

// Runs Acao once the question about a stored item is open; each call takes the next answer, and the
// first question is pictured.
class TRespostas {
public:
    using TResposta = std::function<void(TFoAssistImportacao& f)>;
    // Holds a reference to the caller's pointer, so that variable must outlive this object. The
    // timer has no interval and fires whenever events are processed, also inside the import's own
    // wait for an answer; destroying the object ends the watch.
    explicit TRespostas(TFoAssistImportacao*& Form, std::deque<TResposta> Lista = {})
        : Form(Form), Lista(std::move(Lista)) {
        QObject::connect(&Timer, &QTimer::timeout, [this] { Verifica(); });
        Timer.start(0);
    }
    // Ticks a choice (null: none), "Aplicar a todos" when asked, and presses Avançar.
    static TResposta Escolhe(QRadioButton* TFoAssistImportacao::*Opcao, bool Todos = false) {
        // The result is an action to be run later on the open question. The order counts: the
        // choice and the box must be set before Avançar, which reads them. With no choice the
        // wizard shows its message and leaves the question open.
        return [=](TFoAssistImportacao& f) {
            if (Opcao)
                (f.*Opcao)->click();
            if (Todos)
                f.CBTodosReg->click();
            f.BtnAvancar->click();
        };
    }
    // Counts the answers given, not the items asked about: a question left open by Avançar without
    // a choice is met again on the next tick and counted twice.
    int Perguntas = 0;
    QStringList Textos;
    QStringList Valores; // of the first question: each row of each tab, the three columns

private:
    void Verifica() {
        // The pointer may still be null, and the question may be flagged open before its panel is
        // on screen. Ocupado keeps a tick that arrives while pictures are taken or an answer is
        // being given from answering the same question again.
        if (!Form || !Form->PerguntaAberta() || !Form->Panel13->isVisible() || Ocupado)
            return;
        Ocupado = true;
        if (Perguntas++ == 0) {
            for (int Aba = 0; Aba < Form->PcValores->count(); ++Aba) {
                Form->PcValores->setCurrentIndex(Aba);
                CapturaTela(*Form, QStringLiteral("FoAssistImportacao-pergunta-%1").arg(Aba + 1));
            }
            Form->PcValores->setCurrentIndex(0);
            // EdValores is indexed by column and then by row, the nine rows running through the
            // tabs in sequence. An entry of Valores thus reads as stored, imported and sum, for
            // example "1.000,00|700,00|1.700,00".
            for (std::size_t l = 0; l < 9; ++l)
                Valores << Form->EdValores[0][l]->text() + u'|' + Form->EdValores[1][l]->text() + u'|' +
                               Form->EdValores[2][l]->text();
        }
        Textos << Form->LbBenefJaConsta->text();
        // Once the list has run out, the stored item is kept, so a test that gives too few answers
        // ends with a wrong count instead of waiting forever. The answer is copied before it
        // leaves the list, as it is run afterwards.
        TResposta r = Lista.empty() ? Escolhe(&TFoAssistImportacao::RBManter) : Lista.front();
        if (!Lista.empty())
            Lista.pop_front();
        r(*Form);
        Ocupado = false;
    }

    TFoAssistImportacao*& Form;
    std::deque<TResposta> Lista;
    QTimer Timer;
    bool Ocupado = false;
};

// The user types over the field's text.
void Digita(QLineEdit* Campo, const QString& Texto) {
    // Real key presses, not setText, so that the field's handling of typed text takes part. An
    // empty text needs the Delete key: typing nothing would leave the old text selected and in
    // place.
    Campo->setFocus();
    Campo->selectAll();
    if (Texto.isEmpty())
        QTest::keyClick(Campo, Qt::Key_Delete);
    else
        QTest::keyClicks(Campo, Texto);
}

// Every visible text of a page fits its widget, and no two of its controls overlap.
void ConfereLayout(QWidget& Pagina, const QString& Nome) {
    // Visibility is taken relative to the page, so controls the page hides are left out while
    // nested ones are still checked for their text.
    const QList<QWidget*> Filhos = Pagina.findChildren<QWidget*>();
    for (QWidget* w : Filhos) {
        if (!w->isVisibleTo(&Pagina))
            continue;
        const QString Falta = TextoNaoCabe(*w);
        EXPECT_TRUE(Falta.isEmpty()) << Nome.toStdString() << ": " << Falta.toStdString();
    }
    // Overlap is checked only between direct children, since a control always lies over the panel
    // that contains it. Starting j after i compares each pair once.
    QList<QWidget*> Diretos = Pagina.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < Diretos.size(); ++i)
        for (int j = i + 1; j < Diretos.size(); ++j) {
            const QString Junto = Sobrepostos(*Diretos[i], *Diretos[j]);
            EXPECT_TRUE(Junto.isEmpty()) << Nome.toStdString() << ": " << Junto.toStdString();
        }
}

// Keeps the wizard a test opened for itself and the result of the run function, and offers two
// ways in. Abre suits checks on single pages; Roda suits whatever depends on the wizard being
// closed, such as its return value, the report request or the unpacked text being deleted.
class FAssistImportacaoTest : public TDialogoCatalogoTeste {
protected:
    void TearDown() override {
        // The wizard goes first, while the catalog collection it was built on is still there. The
        // simulated drives are put back here as well, so that derived fixtures need no teardown of
        // their own.
        Form.reset();
        DefineUnidades(nullptr);
        TDialogoCatalogoTeste::TearDown();
    }

    // Writes the lines in code page 1252 with a carriage return and line feed after each, and
    // gives back the full path. An empty list makes an empty file, which one test relies on.
    QString Grava(const QString& Nome, const QStringList& Linhas) {
        QByteArray Bytes;
        for (const QString& l : Linhas)
            Bytes += ParaCp1252(l) + "\r\n";
        Pasta.Grava(Nome, Bytes);
        return Pasta.Arquivo(Nome);
    }

    // A wizard of the test's own, shown, on its file page.
    TFoAssistImportacao& Abre() {
        // Takes the place of the wizard of an earlier call, so a reference obtained before is no
        // longer valid; the tests that loop fetch a new one on each turn. The press on Avançar
        // leaves the welcome page, hence page 2.
        Form = std::make_unique<TFoAssistImportacao>(ColecaoVelt());
        EXPECT_TRUE(Form->AbreCatalogo());
        Form->show();
        Form->BtnAvancar->click();
        EXPECT_EQ(Form->PaginaAtual, 2);
        return *Form;
    }
    // From the file page towards that file.
    void Escolhe(const QString& Arquivo, bool Declaracao = true) {
        (Declaracao ? Form->RbDeclaracao : Form->RbComprovante)->click();
        Form->EdArquivo->setText(Arquivo);
    }
    // A declaration stored in the catalog: a company of nature 0 with one item for each CPF, 1 000
    // reais of income in January.
    TVelt& Armazenada(const QString& Ni, const QStringList& Cpfs,
                      const QString& Ano = QStringLiteral("2006")) {
        // The header is saved before the items are added, since they need the declaration's own
        // database. The object stays with Bases; callers receive a reference and may still change
        // or delete the declaration through it.
        TVelt& v = Bases->Nova(Ni, QStringLiteral("EMPRESA DE TESTE LTDA"), Ano);
        v.SetNatDeclarante(0);
        Bases->Salva(v);
        // Its items go to its own database, whichever a wizard opened last.
        EXPECT_TRUE(Bases->Catalogo->CarregaDeclaracao(v));
        for (const QString& c : Cpfs)
            TDeclaracoesRelatorio::Item(v, v,
                                        {.Codigo = QStringLiteral("0561"),
                                         .Ni = c,
                                         .Nome = NomeDe(c),
                                         .Rendimento = 1000,
                                         .Imposto = 100});
        // The items' collections are let go once written, so that the wizard and the direct
        // queries of the tests work on what is in the database.
        v.LiberaColecoes();
        // The main window's catalog sees it, as after any dialog.
        ColecaoVelt().Atualiza();
        return v;
    }
    QString Declaracao(const QString& Ni, const QString& Ano = QStringLiteral("2006")) const {
        return BancosTeste::ArquivoDados(NomeBancoDeclaracao(Ni, Ano));
    }
    // The January income of a beneficiary's item in the declaration's database, in reais.
    QString Rendimento(const QString& Banco, const QString& CpfBenef) const {
        // Gives January and February joined by a slash, "1000/0" for an item stored by Armazenada.
        // Items are looked up by the first nine digits of the CPF, without the check digits. When
        // there is no such item the answer is "<vazio>".
        return BancosTeste::Valor(
            Banco, QStringLiteral("SELECT CAST(REND_01 AS INTEGER) || '/' || CAST(REND_02 AS INTEGER) FROM "
                                  "VELT_ITENS WHERE E_NR_PF_PJ = '%1'")
                       .arg(CpfBenef.left(9)));
    }
    QString Catalogo(const QString& Sql) const {
        return BancosTeste::Valor(BancosTeste::ArquivoDados(NomeBancoCatalogo.toString()), Sql);
    }
    // Looks through everything recorded since the last clearing, for an exact match of the whole
    // text; used where other messages may have come before or after.
    bool Houve(const QString& Texto) const {
        for (const auto& m : Mensagens.Mensagens())
            if (m.Texto == Texto)
                return true;
        return false;
    }
    // Runs Acao inside the wizard once it is shown; a wizard still open afterwards is cancelled.
    std::unique_ptr<QTimer> AoAbrir(std::function<void(TFoAssistImportacao&)> Acao) {
        // Reset on each call, so that afterwards it tells whether this wizard, and not an earlier
        // one, was shown.
        Visto = false;
        // The caller must keep the returned timer until the wizard has been shown: destroying it
        // ends the wait. That is also what keeps an action from running in a later dialog when no
        // wizard appears.
        auto Espera = std::make_unique<QTimer>();
        Espera->setInterval(0);
        QObject::connect(Espera.get(), &QTimer::timeout, [this, Acao, Timer = Espera.get()] {
            auto* d = dynamic_cast<TFoAssistImportacao*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            // Stopped before the action runs, because the action processes events itself and the
            // timer would otherwise start it a second time inside the first.
            Timer->stop();
            Visto = true;
            Acao(*d);
            // Without this an action that stops halfway, for instance at a failed assertion, would
            // leave the modal wizard open and the run function would never return.
            if (d->isVisible())
                d->CancelBtnClick();
        });
        Espera->start();
        return Espera;
    }
    // The same through its run function.
    bool Roda(std::function<void(TFoAssistImportacao&)> Acao) {
        // The wait is held in a local, so it lasts exactly as long as the run function. The result
        // is that function's own: true when a declaration was imported, false when nothing was or
        // no wizard could be shown.
        const auto Espera = AoAbrir(std::move(Acao));
        return ExecutaAssistImportacao(Importacao, ColecaoVelt());
    }

    std::unique_ptr<TFoAssistImportacao> Form;
    TImportacao Importacao;
    bool Visto = false;
};

} // namespace

// ------------------------------------------------------------------------------------ run function

TEST_F(FAssistImportacaoTest, ExecucaoDevolveOParDeErrosAQuantidadeEOLeiaute) {
    // Two good items surround a record of type 3 and one of unknown type X. The second item must
    // still be imported, which shows that a bad line does not end the reading.
    const QString Arquivo = Grava(
        QStringLiteral("entrada/declaracao.txt"),
        {Linha(TDeclarante{}), Item(2, CnpjEmpresa, CpfAna, QStringLiteral("ANA"), {{1, 1000}}),
         Registro(u'3'), Registro(u'X'), Item(5, CnpjEmpresa, CpfBeto, QStringLiteral("BETO"), {{2, 300}})});
    // Starts as true, and NomeArquivo starts with a leftover text, so that the false and the
    // "11222333" expected later can only come from the run function.
    bool Segunda = true;
    int Pagina = 0;
    Importacao.NomeArquivo = QStringLiteral("anterior");
    const bool Importou = Roda([&](TFoAssistImportacao& f) {
        // The run function is called again while its first wizard is open; it must return at once
        // without a second dialog, otherwise this call would block here.
        Segunda = ExecutaAssistImportacao(Importacao, ColecaoVelt());
        EXPECT_FALSE(f.RbComprovante->isEnabled()) << "catálogo vazio";
        f.BtnAvancar->click();
        f.EdArquivo->setText(Arquivo);
        // From the file page this button goes through the declarant and preview pages by itself
        // and stops at the summary, as nothing needs to be asked. There it turns into the button
        // that closes, and Cancelar is disabled because the data is already stored.
        f.BtnOK->click();
        Pagina = f.PaginaAtual;
        EXPECT_EQ(f.LbContadores[0]->text(), "1");
        EXPECT_EQ(f.LbContadores[1]->text(), "2");
        EXPECT_TRUE(f.CBMostraRelatorio->isVisible());
        EXPECT_FALSE(f.CancelBtn->isEnabled());
        EXPECT_EQ(f.BtnOK->text(), "&Fechar");
        f.BtnOK->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_TRUE(Visto);
    EXPECT_FALSE(Segunda) << "um assistente por vez";
    EXPECT_EQ(Pagina, 7);
    EXPECT_TRUE(Importou);
    EXPECT_EQ(FoAssistImportacao, nullptr);
    // The company's root alone, without order number and check digits, is what identifies the file
    // to the error report.
    EXPECT_EQ(Importacao.NomeArquivo, "11222333");
    EXPECT_TRUE(Importacao.MostraRelatorio);
    EXPECT_EQ(Importacao.Quantidade, 2) << "uma linha rejeitada e um aviso";
    EXPECT_EQ(Importacao.AnoArquivo, "2006");
    EXPECT_TRUE(Importacao.Leiaute2006);
    EXPECT_EQ(Catalogo(QStringLiteral("SELECT NM_NM_EMPR FROM VELTS")).trimmed(), NomeEmpresa);
    EXPECT_EQ(Rendimento(Declaracao(CnpjEmpresa), CpfAna), "1000/0");
    EXPECT_EQ(Rendimento(Declaracao(CnpjEmpresa), CpfBeto), "0/300");

    // The settings: the file taken and the folder read back, nothing picked through the dialog.
    const TArquivoIni Ini(ObtemArquivoConfiguracao());
    EXPECT_EQ(Ini.LeTexto(QStringLiteral("Importacao"), QStringLiteral("ArqImporta"), {}), Arquivo);
    EXPECT_EQ(Ini.LeTexto(QStringLiteral("Importacao"), QStringLiteral("Diretorio"), {}),
              ObtemPastaPrograma());
}

// Start-up fills the slot through which the start dialog and the main window reach the wizard; from
// the start dialog an import leads to the choice of the declaration to open.
TEST_F(FAssistImportacaoTest, DialogoInicialImportaPeloAssistenteEOfereceADeclaracao) {
    InstalaServicos();
    using TFuncao = bool (*)(TImportacao&, TColecaoVelt&);
    // target gives a pointer only when the slot holds a plain function pointer of exactly this
    // type; an empty slot, or one filled with a lambda, gives null and fails the assertion.
    const TFuncao* Vaga = Assistentes().ExecutaAssistImportacao.target<TFuncao>();
    ASSERT_NE(Vaga, nullptr);
    EXPECT_EQ(*Vaga, &ExecutaAssistImportacao);

    const QString Arquivo =
        Grava(QStringLiteral("inicial.txt"),
              {Linha(TDeclarante{}), Item(2, CnpjEmpresa, CpfAna, QStringLiteral("ANA"), {{1, 10}})});
    // The three dialogs follow one another inside the single call to ExecutaInicial, which does
    // not return in between. Their actions must therefore be set up beforehand, each waiting for
    // its own dialog.
    QuandoAbrir(QStringLiteral("FoInicial"), [](QDialog& d) {
        auto& f = static_cast<TFoInicial&>(d);
        f.RbImporta->click();
        f.OKBtn->click();
    });
    const auto Assistente = AoAbrir([&](TFoAssistImportacao& f) {
        f.BtnAvancar->click();
        f.EdArquivo->setText(Arquivo);
        f.BtnOK->click();
        f.BtnOK->click();
    });
    QString Titulo;
    QuandoAbrir(QStringLiteral("FoAbreDeclaracao"), [&](QDialog& d) {
        Titulo = d.windowTitle();
        d.reject();
    });
    // False because the list of declarations is refused at the end, although the import before it
    // succeeded; the count in the catalog shows that it did.
    EXPECT_FALSE(ExecutaInicial(*Velt, ColecaoVelt()));
    EXPECT_TRUE(Visto);
    EXPECT_EQ(Titulo, "Importação - Abrir Declaração");
    EXPECT_EQ(Catalogo(QStringLiteral("SELECT COUNT(*) FROM VELTS")), "1");
}

TEST_F(FAssistImportacaoTest, CancelarNadaImportaENaoPedeRelatorio) {
    // One declaration in the catalog is enough to enable the choice of income statements, which
    // have to be attached to a stored declaration.
    Armazenada(CnpjEmpresa, {});
    const bool Importou = Roda([&](TFoAssistImportacao& f) {
        EXPECT_TRUE(f.RbComprovante->isEnabled()) << "o catálogo tem declaração";
        f.BtnAvancar->click();
        f.CancelBtn->click();
    });
    EXPECT_TRUE(Visto);
    EXPECT_FALSE(Importou);
    EXPECT_FALSE(Importacao.MostraRelatorio);
    EXPECT_EQ(Importacao.Quantidade, 0);
}

TEST_F(FAssistImportacaoTest, CatalogoIlegivelNaoMostraOAssistente) {
    // The open databases are closed first, so that the file can be overwritten and the next access
    // has to read it again. The content then is 8192 equal letters, which no database can be.
    TColecao::LiberaBancos();
    QFile Arquivo(BancosTeste::ArquivoDados(NomeBancoCatalogo.toString()));
    ASSERT_TRUE(Arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Arquivo.write(QByteArray(8192, 'x'));
    Arquivo.close();
    EXPECT_FALSE(Roda([](TFoAssistImportacao&) {}));
    EXPECT_FALSE(Visto);
    EXPECT_GE(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(FoAssistImportacao, nullptr);
}

TEST_F(FAssistImportacaoTest, DialogoDeArquivoUsaAMascaraEAPastaGuardadas) {
    struct TCaso {
        int Mascara;
        int Filtro; // the entry the dialog opens with, from 0
    };
    // The stored mask counts from 1 and the dialog's list from 0, so 3 opens entry 2 and 4 opens
    // entry 3. Values outside 1 to 4, here 0, 9 and -2, fall back to the first entry.
    const TCaso Casos[] = {{0, 0}, {1, 0}, {3, 2}, {4, 3}, {9, 0}, {-2, 0}};
    const QString Entrada = Grava(QStringLiteral("entrada/dados.txt"), {Linha(TDeclarante{})});
    TArquivoIni Ini(ObtemArquivoConfiguracao());
    for (const TCaso& c : Casos) {
        // Written again for every case, since the wizard of the case before stored its own mask
        // and folder.
        Ini.GravaInteiro(QStringLiteral("Importacao"), QStringLiteral("Mascara"), c.Mascara);
        Ini.GravaTexto(QStringLiteral("Importacao"), QStringLiteral("Diretorio"),
                       Pasta.Arquivo(QStringLiteral("entrada")));
        TFoAssistImportacao& f = Abre();
        QStringList Filtros;
        QString Escolhido, PastaInicial;
        // Scheduled before the button is pressed, because the press returns only after the dialog
        // has closed. The shot waits until the file dialog is the active modal window, then reads
        // and answers it.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(
                EsperaAte([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }));
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            EXPECT_EQ(d->objectName(), "OpenDialog1");
            Filtros = d->nameFilters();
            Escolhido = d->selectedNameFilter();
            PastaInicial = d->directory().absolutePath();
            d->selectNameFilter(Filtros.at(1));
            d->selectFile(Entrada);
            // The cast is needed because QFileDialog makes accept protected, while it is public in
            // QDialog.
            static_cast<QDialog*>(d)->accept();
        });
        f.BitBtn1->click();
        ASSERT_EQ(Filtros.size(), 4) << c.Mascara;
        EXPECT_EQ(Escolhido, Filtros.at(c.Filtro)) << c.Mascara;
        EXPECT_EQ(PastaInicial, QFileInfo(Entrada).absolutePath());
        EXPECT_EQ(QFileInfo(f.EdArquivo->text()).absoluteFilePath(), QFileInfo(Entrada).absoluteFilePath());
        // Back on the name it filled, where Enter goes on with it.
        EXPECT_EQ(f.focusWidget(), f.EdArquivo);
        // The dialog was left on entry 1 of the list, stored as 2 whatever the mask was before.
        // The folder is written only when the settings are saved, and with a slash at the end.
        EXPECT_EQ(Ini.LeInteiro(QStringLiteral("Importacao"), QStringLiteral("Mascara"), 0), 2) << c.Mascara;
        f.GravaDadosIni();
        EXPECT_EQ(Ini.LeTexto(QStringLiteral("Importacao"), QStringLiteral("Diretorio"), {}),
                  QFileInfo(Entrada).absolutePath() + u'/');
    }
    EXPECT_EQ(
        Form->LbDescricao->text(),
        "Você poderá importar arquivos de declarações gravadas ou ,ainda, importar seus dados de um arquivo "
        "texto.");
    // The income statements' list, and a folder that is gone: the program folder.
    Ini.GravaTexto(QStringLiteral("Importacao"), QStringLiteral("Diretorio"),
                   Pasta.Arquivo(QStringLiteral("sumiu")));
    TFoAssistImportacao& f = Abre();
    f.RbComprovante->click();
    EXPECT_EQ(f.LbDescricao->text(), "\rVocê somente poderá importar dados de arquivo texto.");
    QStringList Filtros;
    QString PastaInicial;
    // Here the dialog is refused, so besides the filters and the fallback folder the test sees
    // that the name field stays empty.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(EsperaAte([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }));
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        Filtros = d->nameFilters();
        PastaInicial = d->directory().absolutePath();
        d->reject();
    });
    f.BitBtn1->click();
    EXPECT_EQ(Filtros, QStringList({"Todos arquivos (*)", "Arquivo texto (*.txt)"}));
    EXPECT_EQ(PastaInicial, QFileInfo(ObtemPastaPrograma()).absoluteFilePath());
    EXPECT_TRUE(f.EdArquivo->text().isEmpty());
}

TEST(FAssistImportacao, PosicaoSobreAJanelaPrincipal) {
    // A main window at (100, 50), 800 x 600 outside, 792 x 560 inside.
    const TGeometriaPrincipal p{100, 50, 800, 600, 792, 560};
    // Ppp is the screen's dots per inch. It scales only the vertical distance from 96: at 120 the
    // 60 become 75 and the top is 165, while the left edge stays at 116.
    struct TCaso {
        int Largura, Altura;
        double Ppp;
        int Esquerda, Topo;
    };
    const TCaso Casos[] = {
        // 100 + (792 - 760) div 2; 50 + 40 + (560 - 440) / 2
        {760, 440, 96, 116, 150},  {761, 441, 96, 115, 150}, // 59.5: to the even 60
        {760, 443, 96, 116, 148},                            // 58.5: to the even 58
        {760, 440, 120, 116, 165},                           // 60 x 1.25 = 75
        {901, 700, 96, 46, 20},                              // larger: -109 div 2 is -54, towards zero
    };
    for (const TCaso& c : Casos)
        EXPECT_EQ(PosicaoAssistImportacao(p, {c.Largura, c.Altura}, c.Ppp), QPoint(c.Esquerda, c.Topo))
            << c.Largura << "x" << c.Altura << " " << c.Ppp;
}

// ------------------------------------------------------------------------------------ page 2

TEST_F(FAssistImportacaoTest, NomeDoArquivoLiberaOsBotoes) {
    struct TCaso {
        const char* Nome;
        bool Aceito;
        bool Aviso;
    };
    // The order of the cases matters, since one wizard goes through them and the warning depends
    // on the name before. Only the end of the name counts, in either letter case: "copia.cmp.txt"
    // is accepted, and "OUTRA.Cmp" warns again because a ".txt" name came in between.
    const TCaso Casos[] = {
        {"", false, false},
        {"   ", false, false},
        {"/dados/*.txt", false, false},
        {"/dados/copia.cmp", false, true},
        // The same name again and another ".cmp" name: told once, as the name came to end so.
        {"/dados/copia.cmp", false, false},
        {"/dados/outra.CMP", false, false},
        {"/dados/outra.txt", true, false},
        {"/dados/OUTRA.Cmp", false, true},
        {"/dados/copia.cmp.txt", true, false},
        {"/dados/uma.dbk", true, false},
        {"/dados/declaracao.dec", true, false},
    };
    TFoAssistImportacao& f = Abre();
    for (const TCaso& c : Casos) {
        Mensagens.Limpa();
        f.EdArquivo->setText(QString::fromUtf8(c.Nome));
        EXPECT_EQ(f.BtnAvancar->isEnabled(), c.Aceito) << c.Nome;
        EXPECT_EQ(f.BtnOK->isEnabled(), c.Aceito) << c.Nome;
        ASSERT_EQ(Mensagens.Quantidade(), c.Aviso ? 1u : 0u) << c.Nome;
        if (c.Aviso) {
            EXPECT_EQ(Mensagens.Ultima().Texto, TErro::MontaMensagem(269, QString::fromUtf8(c.Nome)));
            EXPECT_EQ(Mensagens.Ultima().Tipo, mtError);
            EXPECT_EQ(f.focusWidget(), f.BitBtn1);
        }
    }
    ConfereLayout(*f.Paineis[2], QStringLiteral("página 2"));
    CapturaTela(f, QStringLiteral("FoAssistImportacao-2"));
}

TEST_F(FAssistImportacaoTest, ExtensaoDecideDescompactacaoEDeslocamento) {
    struct TCaso {
        const char* Extensao;
        bool Compactado;
        int Deslocamento;
        int Pagina; // where Avançar stops: a text that is no delivery file fails to unpack
    };
    // The extension alone decides, in either letter case, whether the file is unpacked and whether
    // the fields are read two columns earlier. The content is the same plain record each time, so
    // what is taken for a package fails at page 12 and the rest reaches the declarant page.
    const TCaso Casos[] = {
        {"txt", false, 0, 4}, {"RFO", true, 2, 12}, {"rfr", true, 2, 12}, {"d90", true, 2, 12},
        {"D91", true, 2, 12}, {"d00", true, 2, 12}, {"d01", true, 2, 12}, {"d10", true, 0, 12},
        {"D11", true, 0, 12}, {"dec", true, 0, 12}, {"d21", false, 0, 4}, {"dbk", false, 0, 4},
    };
    for (const TCaso& c : Casos) {
        const QString Arquivo =
            Grava(QStringLiteral("arquivo.") + QLatin1String(c.Extensao), {Linha(TDeclarante{})});
        TFoAssistImportacao& f = Abre();
        Escolhe(Arquivo);
        f.BtnAvancar->click();
        EXPECT_EQ(f.ArquivoCompactado, c.Compactado) << c.Extensao;
        EXPECT_EQ(f.DeslocamentoLeiaute, c.Deslocamento) << c.Extensao;
        EXPECT_EQ(f.PaginaAtual, c.Pagina) << c.Extensao;
        if (c.Pagina == 12) {
            EXPECT_EQ(f.LErro->text(), "A declaração não pôde ser importada, pois apresentou problemas na "
                                       "descompactação do arquivo gerado.");
        } else {
            EXPECT_EQ(f.NomeArquivo, Arquivo) << c.Extensao;
        }
    }
    // An empty file says so and keeps the page.
    const QString Vazio = Grava(QStringLiteral("vazio.txt"), {});
    TFoAssistImportacao& f = Abre();
    Escolhe(Vazio);
    Mensagens.Limpa();
    f.BtnAvancar->click();
    EXPECT_EQ(f.PaginaAtual, 2);
    EXPECT_TRUE(Houve(QStringLiteral("Não foi possível ler o arquivo ") + Vazio));
    // A file that cannot be opened asks to retry; giving up keeps the page.
    Mensagens.Limpa();
    Escolhe(Pasta.Arquivo(QStringLiteral("nao-existe.txt")));
    f.BtnAvancar->click();
    EXPECT_EQ(f.PaginaAtual, 2);
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_TRUE(Mensagens.Ultima().Texto.endsWith(u"Tentar Novamente?"));
}

// A binary file picked by mistake: one line of 300 KiB without a break. It is read in pieces, the
// page asks for what the file does not give, and the import rejects the line.
TEST_F(FAssistImportacaoTest, ArquivoBinarioSemQuebrasDeLinha) {
    // Byte values run from 0 to 250 over and over with 10 turned into 11, so there is no line feed
    // anywhere. Carriage returns do remain, but they do not end a line: exactly one record is
    // rejected at the end.
    QByteArray Bytes(300 * 1024, '\0');
    for (int i = 0; i < Bytes.size(); ++i)
        Bytes[i] = char(i % 251 == 10 ? 11 : i % 251);
    Pasta.Grava(QStringLiteral("imagem.txt"), Bytes);
    TFoAssistImportacao& f = Abre();
    Escolhe(Pasta.Arquivo(QStringLiteral("imagem.txt")));
    f.BtnOK->click();
    ASSERT_EQ(f.PaginaAtual, 4);
    EXPECT_TRUE(Houve(TErro::MontaMensagem(93, {}))) << "sem nome no arquivo";
    EXPECT_TRUE(f.VeltTrabalho->GetDeclarante()->GetNi().isEmpty());
    EXPECT_TRUE(f.PanelNatureza->isEnabled());
    // The name and the nature are the two things the page insists on. With both given, the same
    // button goes through to the summary, which counts no declaration and offers the error report.
    Digita(f.DENome, QStringLiteral("EMPRESA ESCOLHIDA LTDA"));
    f.CbTipoDeclar->setCurrentIndex(0);
    f.BtnOK->click();
    ASSERT_EQ(f.PaginaAtual, 7);
    EXPECT_EQ(f.QtdeDeclaracoes, 0);
    EXPECT_EQ(f.QtdeRegistrosRejeitados, 1);
    EXPECT_TRUE(f.CBMostraRelatorio->isVisible());
}

// ------------------------------------------------------------------------------------ declarant page

TEST_F(FAssistImportacaoTest, DeclarantePelasPrimeirasLinhas) {
    const QString Ambos = CnpjQueTambemECpf();
    // Stored declarations: the company of 2005, and another company's of 2006, one of whose other
    // establishments the file may declare.
    const QString CnpjOutra = Cnpj(QStringLiteral("55666777"));
    Armazenada(CnpjEmpresa, {}, QStringLiteral("2005"));
    Armazenada(CnpjOutra, {});
    const QString Armazenado = QStringLiteral("Já existe uma Velt para este Declarante neste ano. ");
    const QString SemTipo1 =
        Armazenado + QStringLiteral("Altere, se for o caso, o ano-calendário para a importação.");
    const QString ComTipo1 =
        Armazenado + QStringLiteral("As informações constantes no registro tipo 1 (dados do declarante) "
                                    "serão desconsideradas. Altere, se for o caso, o ano-calendário para a "
                                    "importação.");
    const QString Novo = QStringLiteral(
        "Altere, se for o caso, o Nome/Nome Empresarial e indique o ano-calendário para a importação.");
    struct TCaso {
        const char* Nome;
        QStringList Linhas;
        QString Ni;
        QString NomeMostrado;
        QString Ano;
        QString Instrucao;
        bool Natureza; // PanelNatureza enabled
        QString NaturezaTexto;
        bool Justica; // court answers enabled
        bool JusticaSim;
        bool Outro; // another establishment's declaration
        int Deslocamento;
    };
    const QString Juridica = QStringLiteral("Pessoa Jurídica de Direito Privado");
    // The variants each change what one case is about and keep the rest of the default company.
    // This one is a person, whose nature is shown as "Pessoa Física" even though the record
    // carries '9'.
    TDeclarante Pessoa{
        .Ni = CpfDeclarante, .Nome = QStringLiteral("JOAO DECLARANTE"), .Tipo = u'1', .Natureza = u'9'};
    TDeclarante Tribunal{.Justica = u'1'};
    TDeclarante Tribunal2003{.Ano = QStringLiteral("2003"), .Justica = u'1'};
    TDeclarante Antigo{.Antigo = true};
    TDeclarante AnoRuim{.Ano = QStringLiteral("20X6")};
    TDeclarante Guardada{.Ano = QStringLiteral("2005")};
    // Same root as CnpjOutra, stored for 2006, but order number 0002. The declaration counts as
    // new, yet the wizard has to notice that the company already has one for that year.
    TDeclarante Filial{.Ni = Cnpj(QStringLiteral("55666777"), QStringLiteral("0002"))};
    TDeclarante SemTipo{.Tipo = u'7'};
    // clang-format off
    const TCaso Casos[] = {
        {"empresa nova com tribunal", {Linha(Tribunal)}, CnpjEmpresa, NomeEmpresa, "2006", Novo, true, Juridica, true, true, false, 0},
        {"cabeçalho e pessoa", {QStringLiteral("VELT    2007"), Linha(Pessoa)}, CpfDeclarante, "JOAO DECLARANTE", "2006", Novo, false, "Pessoa Física", false, false, false, 0},
        {"tribunal antes de 2004", {Linha(Tribunal2003)}, CnpjEmpresa, NomeEmpresa, "2003", Novo, true, Juridica, false, false, false, 0},
        {"leiaute antigo", {Linha(Antigo)}, CnpjEmpresa, NomeEmpresa, "2006", Novo, true, Juridica, false, false, false, 2},
        {"ano inválido", {Linha(AnoRuim)}, CnpjEmpresa, NomeEmpresa, "2006", Novo, true, Juridica, false, false, false, 0},
        {"declaração guardada", {Linha(Guardada)}, CnpjEmpresa, "EMPRESA DE TESTE LTDA", "2005", ComTipo1, false, Juridica, false, false, false, 0},
        {"item da guardada", {Item(1, CnpjOutra, CpfAna, "ANA", {{1, 10}})}, CnpjOutra, "EMPRESA DE TESTE LTDA", "2006", SemTipo1, false, Juridica, false, false, false, 0},
        {"outro estabelecimento", {Linha(Filial)}, Filial.Ni, NomeEmpresa, "2006", Novo, true, Juridica, false, false, true, 0},
        {"item com as duas leituras", {Item(1, Ambos, CpfAna, "ANA", {{1, 10}})}, Ambos, "", "2006", Novo, true, "", false, false, false, 0},
        {"item de pessoa", {Item(1, CpfDeclarante, CpfAna, "ANA", {{1, 10}})}, CpfDeclarante, "", "2006", Novo, false, "", false, false, false, 0},
        // The catalog gives a declarant without a name the one of its declaration of another year.
        {"fundo primeiro", {Registro(u'4', {{10, Cnpj("44555666")}, {151, CnpjEmpresa}})}, CnpjEmpresa, "EMPRESA DE TESTE LTDA", "2006", Novo, true, "", false, false, false, 0},
        {"fundo de pessoa", {Registro(u'4', {{10, Cnpj("44555666")}, {154, CpfDeclarante}})}, CpfDeclarante, "", "2006", Novo, false, "", false, false, false, 0},
        {"beneficiário de fundo", {Registro(u'5'), Registro(u'2')}, "", "", "2006", Novo, true, "", false, false, false, 0},
        {"só totais", {Registro(u'3')}, "", "", "2006", Novo, true, "", false, false, false, 0},
        {"sem tipo de declarante", {Linha(SemTipo)}, CnpjEmpresa, NomeEmpresa, "2006", Novo, true, "", false, false, false, 0},
    };
    // clang-format on
    for (const TCaso& c : Casos) {
        // The same file name is written over for each case, and a new wizard reads it, so nothing
        // is carried from one case to the next.
        const QString Arquivo = Grava(QStringLiteral("declarante.txt"), c.Linhas);
        TFoAssistImportacao& f = Abre();
        Escolhe(Arquivo);
        Mensagens.Limpa();
        f.BtnAvancar->click();
        ASSERT_EQ(f.PaginaAtual, 4) << c.Nome;
        const TVelt& V = *f.VeltTrabalho;
        EXPECT_EQ(V.GetDeclarante()->GetNi(), c.Ni) << c.Nome;
        EXPECT_EQ(f.DENome->text().trimmed(), c.NomeMostrado) << c.Nome;
        EXPECT_EQ(f.CbAnoRet->currentText(), c.Ano) << c.Nome;
        EXPECT_EQ(f.LAlteracaoDados->text(), c.Instrucao) << c.Nome;
        // Name and nature can be changed only for a new declaration; for a stored one the page
        // shows the stored name even when the file brings another. In the stored case for 2005 the
        // file says EMPRESA IMPORTADA LTDA and the page EMPRESA DE TESTE LTDA.
        EXPECT_EQ(f.PanelNome->isEnabled(), c.Instrucao == Novo) << c.Nome;
        EXPECT_EQ(f.PanelNatureza->isEnabled(), c.Natureza) << c.Nome;
        EXPECT_EQ(f.CbTipoDeclar->currentText(), c.NaturezaTexto) << c.Nome;
        EXPECT_EQ(f.RBAdSim->isEnabled(), c.Justica) << c.Nome;
        EXPECT_EQ(f.RBAdSim->isChecked(), c.JusticaSim) << c.Nome;
        EXPECT_EQ(V.GetInAdvogado(), c.JusticaSim ? 1 : 0) << c.Nome;
        EXPECT_EQ(f.OutroEstabelecimento, c.Outro) << c.Nome;
        EXPECT_EQ(f.DeslocamentoLeiaute, c.Deslocamento) << c.Nome;
        EXPECT_EQ(f.Importa.Ano, c.Ano) << c.Nome;
        EXPECT_EQ(f.Importa.DeclaracaoExiste, c.Instrucao != Novo) << c.Nome;
        EXPECT_EQ(Mensagens.Quantidade(), 0u) << c.Nome;
        if (c.Outro) {
            // Leaving the page tells of the other establishment and goes on.
            f.BtnAvancar->click();
            EXPECT_EQ(f.PaginaAtual, 5);
            EXPECT_TRUE(Houve(TErro::MontaMensagem(284, QStringLiteral("2006"))));
            EXPECT_EQ(Mensagens.Ultima().Tipo, mtError);
        }
        if (c.Instrucao == ComTipo1) {
            CapturaTela(f, QStringLiteral("FoAssistImportacao-4-armazenada"));
            ConfereLayout(*f.Paineis[4], QStringLiteral("página 4, guardada"));
        }
    }
}

TEST_F(FAssistImportacaoTest, IdentificadorInvalidoDoDeclaranteMostraOErroEFicaNaPagina) {
    // A declarant record whose kind is neither person nor company names its declarant in columns
    // 10-23 alone: an invalid CNPJ there is refused.
    TDeclarante d{.Ni = QStringLiteral("11222333000100"), .Tipo = u'X'};
    TFoAssistImportacao& f = Abre();
    Escolhe(Grava(QStringLiteral("invalido.txt"), {Linha(d)}));
    // The right check digits for this root and order are 81, so 00 fails. The identifier stays
    // empty, and the button that would otherwise run to the summary stops here.
    f.BtnOK->click();
    EXPECT_EQ(f.PaginaAtual, 4);
    ASSERT_GE(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Tipo, mtError);
    EXPECT_TRUE(f.VeltTrabalho->GetDeclarante()->GetNi().isEmpty());
}

TEST_F(FAssistImportacaoTest, AnoENaturezaSeguemSuasRegras) {
    struct TCaso {
        const char* Nome;
        TDeclarante Declarante;
        QString Ano;      // chosen in the combo ("" keeps it)
        int Natureza;     // code chosen in the combo (-1 keeps it)
        QString Mensagem; // shown, as information
        bool Fundos;      // fund answers enabled
        bool Justica;     // court answers enabled
    };
    const TDeclarante Pessoa{
        .Ni = CpfDeclarante, .Nome = QStringLiteral("JOAO DECLARANTE"), .Tipo = u'1', .Natureza = u'9'};
    const TCaso Casos[] = {
        {"empresa em 2007", {}, "2007", -1, TErro::MontaMensagem(281, {}), true, true},
        {"pessoa em 2007", Pessoa, "2007", -1, TErro::MontaMensagem(282, {}), false, false},
        {"antes de 2004", {}, "2003", -1, {}, true, false},
        {"natureza 7", {}, "", 7, TErro::MontaMensagem(278, {}), false, false},
        {"natureza pública", {}, "", 1, {}, false, false},
        {"natureza 3", {}, "", 3, {}, true, true},
    };
    for (const TCaso& c : Casos) {
        TFoAssistImportacao& f = Abre();
        Escolhe(Grava(QStringLiteral("regras.txt"), {Linha(c.Declarante)}));
        f.BtnAvancar->click();
        ASSERT_EQ(f.PaginaAtual, 4) << c.Nome;
        // The court answer is put on yes first, so that the cases that disable it also show that
        // it goes back to no. For a person the button is disabled already and the click has no
        // effect.
        f.RBAdSim->click();
        Mensagens.Limpa();
        if (!c.Ano.isEmpty())
            f.CbAnoRet->setCurrentIndex(f.CbAnoRet->findText(c.Ano));
        // The combo's entries carry an index into the list of permitted natures, not the code, so
        // the entry is found by looking up each one's code. With -1 the loop does not run and the
        // nature read from the file stays.
        for (int i = 0; c.Natureza >= 0 && i < f.CbTipoDeclar->count(); ++i) {
            const TNatureza* n = f.VeltTrabalho->GetNaturezas()
                                     .GetPermitidas()[std::size_t(f.CbTipoDeclar->itemData(i).toInt())];
            if (n->GetCodigo() == c.Natureza)
                f.CbTipoDeclar->setCurrentIndex(i);
        }
        if (c.Mensagem.isEmpty()) {
            EXPECT_EQ(Mensagens.Quantidade(), 0u) << c.Nome;
        } else {
            ASSERT_EQ(Mensagens.Quantidade(), 1u) << c.Nome;
            EXPECT_EQ(Mensagens.Ultima().Texto, c.Mensagem) << c.Nome;
            EXPECT_EQ(Mensagens.Ultima().Tipo, mtInformation) << c.Nome;
            if (c.Natureza == 7) {
                EXPECT_EQ(Mensagens.Ultima().Botoes, mbOK | mbHelp);
                EXPECT_EQ(Mensagens.Ultima().ContextoAjuda, 12000);
            }
        }
        if (!c.Ano.isEmpty()) {
            EXPECT_EQ(f.VeltTrabalho->GetAnoRetencao(), c.Ano) << c.Nome;
        }
        EXPECT_EQ(f.RBNatSim->isEnabled(), c.Fundos) << c.Nome;
        EXPECT_EQ(f.RBAdSim->isEnabled(), c.Justica) << c.Nome;
        // What is shown is what goes into the declaration.
        EXPECT_EQ(f.VeltTrabalho->GetInAdvogado() == 1, f.RBAdSim->isChecked()) << c.Nome;
        EXPECT_EQ(f.VeltTrabalho->GetInAdmFC() == 1, f.RBNatSim->isChecked()) << c.Nome;
        if (!c.Justica) {
            EXPECT_TRUE(f.RbAdNao->isChecked()) << c.Nome;
        }
    }
}

TEST_F(FAssistImportacaoTest, SairDaPaginaDoDeclaranteConfereNomeENatureza) {
    TFoAssistImportacao& f = Abre();
    // A type 5 record alone gives neither name nor nature, so both have to come from the user.
    Escolhe(Grava(QStringLiteral("saida.txt"), {Registro(u'5')}));
    f.BtnAvancar->click();
    ASSERT_EQ(f.PaginaAtual, 4);
    struct TCaso {
        QString Nome;
        bool ComNatureza;
        QString Mensagem;
    };
    QString Invalido = QStringLiteral("EMPRESA #1");
    // The validator receives a copy, as it takes the text by a modifiable reference; the expected
    // message quotes the name as it was typed. Its code is asked for instead of written down, so
    // the test holds whichever rule refuses the "#" or the digit.
    QString Normalizado = Invalido;
    const quint16 Codigo = TNomeContribuinte::ValidaNome(Normalizado, NiIndeterminado, false);
    ASSERT_NE(Codigo, 0);
    const TCaso Casos[] = {
        {"  ", true, TErro::MontaMensagem(93, {})},
        {"EMPRESA ESCOLHIDA LTDA", false, TErro::MontaMensagem(59, {})},
        {Invalido, true, TErro::MontaMensagem(Codigo, Invalido)},
    };
    for (const TCaso& c : Casos) {
        Digita(f.DENome, c.Nome);
        if (c.ComNatureza)
            f.CbTipoDeclar->setCurrentIndex(0);
        else {
            // Clears the choice without telling the wizard, so that its handler does not run for
            // an index that selects nothing; the missing nature is then found only when the page
            // is left.
            const QSignalBlocker b(f.CbTipoDeclar);
            f.CbTipoDeclar->setCurrentIndex(-1);
        }
        Mensagens.Limpa();
        f.BtnAvancar->click();
        EXPECT_EQ(f.PaginaAtual, 4) << c.Nome.toStdString();
        ASSERT_EQ(Mensagens.Quantidade(), 1u) << c.Nome.toStdString();
        EXPECT_EQ(Mensagens.Ultima().Texto, c.Mensagem);
        EXPECT_EQ(Mensagens.Ultima().Tipo, mtInformation);
    }
    Digita(f.DENome, QStringLiteral("EMPRESA ESCOLHIDA LTDA"));
    f.CbTipoDeclar->setCurrentIndex(0);
    f.BtnAvancar->click();
    EXPECT_EQ(f.PaginaAtual, 5);
    EXPECT_EQ(f.VeltTrabalho->GetDeclarante()->Nome.GetTexto(), "EMPRESA ESCOLHIDA LTDA");
}

TEST_F(FAssistImportacaoTest, PreviaMostraOsPrimeirosRegistros) {
    // The header and the declarant's record take two of the first 20 lines, which leaves 18 of the
    // 30 items for the preview. Their numbers start at 2 and their incomes at 100 reais.
    QStringList Linhas{QStringLiteral("VELT    2007"), Linha(TDeclarante{})};
    for (int i = 0; i < 30; ++i)
        Linhas << Item(i + 2, CnpjEmpresa, Cpf(QString::number(100000000 + i)),
                       QStringLiteral("BENEFICIARIO"), {{1, 100 + i}});
    TFoAssistImportacao& f = Abre();
    Escolhe(Grava(QStringLiteral("previa.txt"), Linhas));
    f.BtnAvancar->click();
    f.BtnAvancar->click();
    ASSERT_EQ(f.PaginaAtual, 5);
    // The header counts as the first line: 18 items.
    EXPECT_EQ(f.LinhaPrevia, 18);
    EXPECT_EQ(f.grdImpDecl->ObtemTextoCelula(0, 1), "00000002");
    EXPECT_EQ(f.grdImpDecl->ObtemTextoCelula(5, 1).trimmed(), Cpf("100000000"));
    EXPECT_EQ(f.grdImpDecl->ObtemTextoCelula(7, 1), "100,00");
    // Row 18 is the item with i = 17: income 117,00, so a tax of 11,70. Row 0 holds the titles,
    // which is why items start at row 1, and row 19 must be empty.
    EXPECT_EQ(f.grdImpDecl->ObtemTextoCelula(9, 18), "11,70");
    EXPECT_TRUE(f.grdImpDecl->ObtemTextoCelula(0, 19).isEmpty());
    ConfereLayout(*f.Paineis[5], QStringLiteral("página 5"));
    CapturaTela(f, QStringLiteral("FoAssistImportacao-5"));
    // Back and on again: the preview is built afresh.
    f.BtnRetornar->click();
    f.BtnAvancar->click();
    EXPECT_EQ(f.LinhaPrevia, 18);
}

// The preview's amounts read as every grid shows them, with thousands points, and fit their cells.
TEST_F(FAssistImportacaoTest, PreviaMostraValoresComMilhares) {
    const QStringList Linhas{QStringLiteral("VELT    2007"), Linha(TDeclarante{}),
                             Item(2, CnpjEmpresa, Cpf(QStringLiteral("100000000")),
                                  QStringLiteral("BENEFICIARIO"), {{1, 1234567}, {2, 99999999999}})};
    TFoAssistImportacao& f = Abre();
    Escolhe(Grava(QStringLiteral("milhares.txt"), Linhas));
    f.BtnAvancar->click();
    f.BtnAvancar->click();
    ASSERT_EQ(f.PaginaAtual, 5);
    EXPECT_EQ(f.grdImpDecl->ObtemTextoCelula(7, 1), "1.234.567,00");
    // Columns 7, 8 and 9 are January's three amounts and 10 starts February. The tax is a tenth of
    // 1.234.567,00, hence 123.456,70. Column 13, March, was not given and shows as zero instead of
    // blank.
    EXPECT_EQ(f.grdImpDecl->ObtemTextoCelula(9, 1), "123.456,70");
    EXPECT_EQ(f.grdImpDecl->ObtemTextoCelula(10, 1), "99.999.999.999,00");
    EXPECT_EQ(f.grdImpDecl->ObtemTextoCelula(13, 1), "0,00");
    // Hundreds of millions show whole, points and cents included.
    const QFontMetrics Medida(f.grdImpDecl->font());
    // Columns 7 to 45 are the 39 amounts of a record. The 6 pixels leave room for the cell's
    // margins around the text.
    for (int C = 7; C < 46; ++C)
        EXPECT_LE(Medida.horizontalAdvance(QStringLiteral("999.999.999,99")) + 6, f.grdImpDecl->ColWidths(C))
            << C;
    CapturaTela(f, QStringLiteral("FoAssistImportacao-5-milhares"));
}

// Back on the file page and on with another file: the declarant page starts afresh, nothing the
// first file or the user's answers left stays behind.
TEST_F(FAssistImportacaoTest, OutroArquivoRecomecaAPaginaDoDeclarante) {
    TFoAssistImportacao& f = Abre();
    Escolhe(Grava(QStringLiteral("primeiro.txt"),
                  {Linha(TDeclarante{.Ano = QStringLiteral("2007"), .Justica = u'1'}),
                   Item(2, CnpjEmpresa, CpfAna, QStringLiteral("ANA"), {{1, 10}})}));
    f.BtnAvancar->click();
    ASSERT_EQ(f.PaginaAtual, 4);
    // Gives the wizard an answer that is in no file, on top of the year and court answer read from
    // the record; the second file must bring all three back to their defaults.
    f.RBNatSim->click();
    EXPECT_EQ(f.VeltTrabalho->GetInAdmFC(), 1);
    EXPECT_EQ(f.AnoLeiaute, "2007");
    f.BtnRetornar->click();
    ASSERT_EQ(f.PaginaAtual, 2);
    Escolhe(Grava(QStringLiteral("segundo.txt"),
                  {Item(1, CpfDeclarante, CpfAna, QStringLiteral("ANA"), {{1, 10}})}));
    f.BtnAvancar->click();
    ASSERT_EQ(f.PaginaAtual, 4);
    const TVelt& V = *f.VeltTrabalho;
    EXPECT_EQ(V.GetDeclarante()->GetNi(), CpfDeclarante);
    EXPECT_EQ(V.GetAnoRetencao(), "2006");
    EXPECT_EQ(V.GetInAdmFC(), 0);
    EXPECT_EQ(V.GetInAdvogado(), 0);
    EXPECT_TRUE(f.RBNatNao->isChecked());
    EXPECT_TRUE(f.RbAdNao->isChecked());
    EXPECT_TRUE(f.DENome->text().isEmpty());
    EXPECT_TRUE(f.NomeLido.isEmpty());
    EXPECT_EQ(f.NaturezaLida, -1);
    EXPECT_EQ(f.AnoLeiaute, "    ") << "o primeiro registro é um item";
    EXPECT_EQ(f.LinhaPrevia, 1);
}

// ------------------------------------------------------------------------------------ items stored already

TEST_F(FAssistImportacaoTest, ManterSubstituirOuSomarCadaItemGuardado) {
    using R = TRespostas;
    struct TCaso {
        const char* Nome;
        std::deque<R::TResposta> Respostas;
        int Perguntas;
        QString Ana, Beto, Caio; // January/February income stored afterwards
        int Incluidos, Substituidos, Somados;
        int Mensagens; // shown during the questions
    };
    // Avançar pressed with nothing chosen: the wizard gives a message and keeps asking, so one
    // more answer is used up for the same item.
    const auto Nenhuma = R::Escolhe(nullptr);
    // Stored items have 1000 in January; the file brings 500 in January and 200 in February.
    // Keeping gives 1000/0, replacing 500/200 and adding 1500/200. The fourth item, CpfDora, is
    // not stored: it is added without a question in every case, hence one item included each time.
    const TCaso Casos[] = {
        {"cada um",
         {R::Escolhe(&TFoAssistImportacao::RBManter), R::Escolhe(&TFoAssistImportacao::RBSubstitui),
          R::Escolhe(&TFoAssistImportacao::RBComplementa)},
         3,
         "1000/0",
         "500/200",
         "1500/200",
         1,
         1,
         1,
         0},
        {"somar todos",
         {R::Escolhe(&TFoAssistImportacao::RBComplementa, true)},
         1,
         "1500/200",
         "1500/200",
         "1500/200",
         1,
         0,
         3,
         0},
        {"substituir todos depois de avançar sem escolha",
         {Nenhuma, R::Escolhe(&TFoAssistImportacao::RBSubstitui, true)},
         2,
         "500/200",
         "500/200",
         "500/200",
         1,
         3,
         0,
         1},
    };
    int n = 0;
    for (const TCaso& c : Casos) {
        // A different company per case, so that the items changed by one case are not the stored
        // ones of the next.
        const QString Ni = Cnpj(QString::number(22333444 + n++));
        Armazenada(Ni, {CpfAna, CpfBeto, CpfCaio});
        TDeclarante d{.Ni = Ni};
        QStringList Linhas{Linha(d)};
        int Numero = 2;
        for (const QString& Cpf : {CpfAna, CpfBeto, CpfCaio, CpfDora})
            Linhas << Item(Numero++, Ni, Cpf, QStringLiteral("NOVO NOME"), {{1, 500}, {2, 200}});
        TFoAssistImportacao& f = Abre();
        // TRespostas refers to a pointer variable, so one is made here. It is declared before the
        // object that uses it and is therefore destroyed after it.
        TFoAssistImportacao* Ponteiro = &f;
        TRespostas Respostas(Ponteiro, c.Respostas);
        Escolhe(Grava(QStringLiteral("guardada.txt"), Linhas));
        Mensagens.Limpa();
        f.BtnOK->click();
        ASSERT_EQ(f.PaginaAtual, 7) << c.Nome;
        EXPECT_EQ(Respostas.Perguntas, c.Perguntas) << c.Nome;
        EXPECT_EQ(f.QtdeBenefAdicionados, c.Incluidos) << c.Nome;
        EXPECT_EQ(f.QtdeBenefSubstituidos, c.Substituidos) << c.Nome;
        EXPECT_EQ(f.QtdeBenefConsolidados, c.Somados) << c.Nome;
        int Informacoes = 0;
        for (const auto& m : Mensagens.Mensagens())
            Informacoes += m.Texto == u"Uma das opções de importação deve ser selecionada.";
        EXPECT_EQ(Informacoes, c.Mensagens) << c.Nome;
        // The wizard's collections are released before its result is read straight from the
        // database file.
        f.VeltTrabalho->LiberaColecoes();
        EXPECT_EQ(Rendimento(Declaracao(Ni), CpfAna), c.Ana) << c.Nome;
        EXPECT_EQ(Rendimento(Declaracao(Ni), CpfBeto), c.Beto) << c.Nome;
        EXPECT_EQ(Rendimento(Declaracao(Ni), CpfCaio), c.Caio) << c.Nome;
        EXPECT_EQ(Rendimento(Declaracao(Ni), CpfDora), "500/200") << c.Nome;
        // The first question: Ana, her totals of the year side by side and their sum.
        QString Formatado = CpfAna;
        ASSERT_FALSE(Respostas.Textos.isEmpty());
        EXPECT_EQ(Respostas.Textos.first(),
                  "O beneficiário CPF " + TCpf::FormataCpf(Formatado) +
                      " para código 0561 está sendo importado e já consta na base.");
        ASSERT_EQ(Respostas.Valores.size(), 9);
        // Each row gives stored, imported and total for the year: 1000 stored plus 500 + 200
        // imported. The tax follows as 100 and 50 + 20, which makes 170.
        EXPECT_EQ(Respostas.Valores[0], "1.000,00|700,00|1.700,00") << "rendimentos";
        EXPECT_EQ(Respostas.Valores[2], "100,00|70,00|170,00") << "imposto";
        EXPECT_EQ(Respostas.Valores[8], "0,00|0,00|0,00") << "depósito";
        EXPECT_FALSE(f.Panel13->isVisible());
        EXPECT_TRUE(f.Paineis[7]->isVisible());
    }
}

// Cancelar, Esc or the close box during the question: the import stops before the next record,
// the item asked about stays as stored, and the wizard closes once the reader has returned.
TEST_F(FAssistImportacaoTest, CancelarDuranteAPerguntaParaOsRegistrosSeguintes) {
    using R = TRespostas;
    struct TCaso {
        const char* Nome;
        R::TResposta Resposta;
    };
    const TCaso Casos[] = {
        {"Cancelar",
         [](TFoAssistImportacao& f) {
             // A choice is ticked before cancelling on purpose: without Avançar it must not be
             // applied, and the stored 1000/0 must survive.
             f.RBSubstitui->click();
             f.CancelBtn->click();
         }},
        {"Esc",
         [](TFoAssistImportacao& f) {
             f.RBComplementa->click();
             // Sent straight to the choice, so the result does not depend on which window holds
             // the keyboard. The key has to find its way from that control to the wizard.
             QKeyEvent Esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(f.RBComplementa, &Esc);
         }},
        {"fechar", [](TFoAssistImportacao& f) { f.close(); }},
    };
    int n = 0;
    for (const TCaso& c : Casos) {
        const QString Ni = Cnpj(QString::number(33444555 + n++));
        Armazenada(Ni, {CpfAna, CpfBeto});
        TDeclarante d{.Ni = Ni};
        const QString Arquivo = Grava(QStringLiteral("cancela.txt"),
                                      {Linha(d), Item(2, Ni, CpfAna, QStringLiteral("ANA"), {{1, 500}}),
                                       Item(3, Ni, CpfBeto, QStringLiteral("BETO"), {{1, 500}}),
                                       Item(4, Ni, CpfDora, QStringLiteral("DORA"), {{1, 500}})});
        int Perguntas = 0;
        bool Fechado = false;
        const bool Importou = Roda([&](TFoAssistImportacao& f) {
            TFoAssistImportacao* Ponteiro = &f;
            // Only one answer is supplied. Had the import gone on to the second stored item, the
            // default answer would be used and the count below would be 2.
            TRespostas Respostas(Ponteiro, {c.Resposta});
            f.BtnAvancar->click();
            f.EdArquivo->setText(Arquivo);
            f.BtnOK->click();
            Perguntas = Respostas.Perguntas;
            Fechado = !f.isVisible();
            EXPECT_TRUE(f.Cancelado) << c.Nome;
            EXPECT_EQ(f.ResultadoModal(), mrCancel) << c.Nome;
        });
        EXPECT_EQ(Perguntas, 1) << c.Nome;
        EXPECT_TRUE(Fechado) << c.Nome;
        EXPECT_FALSE(Importacao.MostraRelatorio) << c.Nome;
        // Cancelling at a question does not make the run function return false, since the
        // declaration was already in hand; only the report request is dropped. CpfDora comes after
        // the cancelled item and must not be stored.
        EXPECT_TRUE(Importou) << c.Nome << ": a declaração foi montada";
        EXPECT_EQ(Rendimento(Declaracao(Ni), CpfAna), "1000/0") << c.Nome;
        EXPECT_EQ(Rendimento(Declaracao(Ni), CpfBeto), "1000/0") << c.Nome;
        EXPECT_EQ(Rendimento(Declaracao(Ni), CpfDora), "<vazio>") << c.Nome;
    }
}

// ------------------------------------------------------------------------------------ delivery files

class FAssistImportacaoPacoteTest : public FAssistImportacaoTest {
protected:
    // Drive C becomes a fixed drive inside a temporary folder, so the delivery file is written
    // there and not on the real disk. The base fixture's teardown takes the simulated drives away
    // again.
    void SetUp() override {
        FAssistImportacaoTest::SetUp();
        QDir().mkpath(Unidade.Arquivo(QStringLiteral("c")));
        DefineUnidades(std::make_unique<TUnidadesTeste>(
            QList<TUnidade>{{u'C', Unidade.Arquivo(QStringLiteral("c")), TTipoUnidade::Fixa, false}}));
    }
    // The delivery file of a company with two items, written by the generation; the declaration is
    // then taken out of the catalog, so that the import makes it again.
    QString Entrega() {
        // Goes through the program's own generation instead of a prepared file, so that the import
        // is tested against what the program writes. Caminho receives the path of the package.
        TVelt& v = Armazenada(CnpjEmpresa, {CpfAna, CpfBeto});
        QString Caminho;
        bool Cancelado = false;
        {
            // The block ends the life of the generator before the declaration it read is removed.
            // Declarations to deliver are named by year and identifier without check digits, and 0
            // means success.
            TArquivoVelt Arquivo;
            EXPECT_EQ(Arquivo.Gera(Caminho, &Cancelado, v, ColecaoVelt(), nullptr, nullptr,
                                   {v.GetAnoRetencao() + v.GetDeclarante()->GetNiSemDV()}, u'C', {}, {},
                                   QStringLiteral("DF"), {}, false, 0),
                      0);
        }
        // The declaration must let go of its collections before its deletion, and the collection
        // is refreshed so that the wizard finds an empty catalog. The package itself stays, as the
        // last check confirms.
        v.LiberaColecoes();
        EXPECT_TRUE(ColecaoVelt().ExcluiDeclaracao(v));
        ColecaoVelt().Atualiza();
        EXPECT_TRUE(QFileInfo::exists(Caminho));
        return Caminho;
    }
    TPastaTemporaria Unidade;
};

TEST_F(FAssistImportacaoPacoteTest, EntregaDesempacotadaEImportadaDeNovo) {
    const QString Arquivo = Entrega();
    // A failed assertion inside the action only leaves the action, so the flag tells the test
    // outside whether the summary was really reached.
    bool Chegou = false;
    const bool Importou = Roda([&](TFoAssistImportacao& f) {
        f.BtnAvancar->click();
        f.EdArquivo->setText(Arquivo);
        f.BtnAvancar->click();
        // The unpacking goes on by itself to the declarant page.
        ASSERT_EQ(f.PaginaAtual, 4);
        EXPECT_EQ(f.Gauge3->value(), 100);
        // After unpacking, the wizard works on the text in the data folder and no longer on the
        // package the user named. That text must be gone at the end, while the package must
        // remain.
        EXPECT_EQ(f.NomeArquivo, CaminhoArquivo(ObtemPastaDados(), NomeArquivoDeclaracao.toString()));
        EXPECT_EQ(f.DENome->text(), "EMPRESA DE TESTE LTDA");
        f.BtnOK->click();
        Chegou = f.PaginaAtual == 7;
        f.BtnOK->click();
    });
    EXPECT_TRUE(Chegou);
    EXPECT_TRUE(Importou);
    EXPECT_EQ(Rendimento(Declaracao(CnpjEmpresa), CpfAna), "1000/0");
    EXPECT_EQ(Rendimento(Declaracao(CnpjEmpresa), CpfBeto), "1000/0");
    EXPECT_FALSE(ArquivoExiste(ObtemPastaDados(), NomeArquivoDeclaracao.toString()))
        << "o texto desempacotado é apagado";
    EXPECT_TRUE(QFileInfo::exists(Arquivo));
}

TEST_F(FAssistImportacaoPacoteTest, CancelarOuFalharNaDescompactacaoNadaImporta) {
    const QString Arquivo = Entrega();
    // Cancelar pressed while the library unpacks: the wizard closes, nothing was imported.
    bool Fechado = false;
    EXPECT_FALSE(Roda([&](TFoAssistImportacao& f) {
        // The first progress above zero happens while the library is at work, so the press comes
        // in the middle of the unpacking. The test of Cancelado keeps later progress from pressing
        // again.
        QObject::connect(f.Gauge3, &QProgressBar::valueChanged, &f, [&f](int v) {
            if (v > 0 && !f.Cancelado)
                f.CancelBtn->click();
        });
        f.BtnAvancar->click();
        f.EdArquivo->setText(Arquivo);
        f.BtnOK->click();
        EXPECT_EQ(f.ResultadoDescompactacao, 2);
        Fechado = !f.isVisible();
    }));
    EXPECT_TRUE(Fechado);
    EXPECT_EQ(Catalogo(QStringLiteral("SELECT COUNT(*) FROM VELTS")), "0");

    // The library cancelled of its own, and a damaged package: the error page says which.
    QByteArray Danificado;
    {
        QFile Original(Arquivo);
        ASSERT_TRUE(Original.open(QIODevice::ReadOnly));
        Danificado = Original.readAll();
    }
    // From byte 400 on, every seventh byte is changed; an exclusive or with a value other than
    // zero always gives a different byte. The beginning of the package is left as it was.
    for (int i = 400; i < Danificado.size(); i += 7)
        Danificado[i] = char(Danificado[i] ^ 0x5a);
    Pasta.Grava(QStringLiteral("danificada.dec"), Danificado);
    struct TCaso {
        QString Arquivo;
        bool Cancela;
        QString Erro;
    };
    const TCaso Casos[] = {
        {Arquivo, true, QStringLiteral("A importação da declaração foi cancelada.")},
        {Pasta.Arquivo(QStringLiteral("danificada.dec")), false,
         QStringLiteral("A declaração não pôde ser importada, pois apresentou problemas na descompactação do "
                        "arquivo gerado.")},
    };
    for (const TCaso& c : Casos) {
        TFoAssistImportacao& f = Abre();
        Escolhe(c.Arquivo);
        // Set just before the unpacking starts, and only for this case. Here the wizard itself was
        // not cancelled, so it must stay open and explain the reason on page 12 instead of closing
        // as above.
        if (c.Cancela)
            TesteCancelaEm(1);
        f.BtnOK->click();
        ASSERT_EQ(f.PaginaAtual, 12) << c.Erro.toStdString();
        EXPECT_EQ(f.LErro->text(), c.Erro);
        // The error page has only one way out: Avançar is disabled and the other button closes the
        // wizard.
        EXPECT_TRUE(f.BtnOK->isEnabled());
        EXPECT_FALSE(f.BtnAvancar->isEnabled());
        if (c.Cancela) {
            ConfereLayout(*f.Paineis[12], QStringLiteral("página 12"));
            CapturaTela(f, QStringLiteral("FoAssistImportacao-12"));
        }
        f.BtnOK->click();
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_EQ(Catalogo(QStringLiteral("SELECT COUNT(*) FROM VELTS")), "0");
}

// ------------------------------------------------------------------------------------ income statements

class FAssistImportacaoComprovantesTest : public FAssistImportacaoTest {
protected:
    // Five lines with four outcomes: CpfAna and CpfBeto are imported, CpfDora is rejected because
    // the declaration lacks that beneficiary, the short line for its length, and the blank line is
    // skipped without being counted. The test must have stored the first two beforehand.
    QString Arquivo() {
        return Grava(QStringLiteral("comprovantes.txt"),
                     {LinhaComprovante(CpfAna, {{2, QStringLiteral("000000000012345")}}), QString(),
                      LinhaComprovante(CpfDora), QStringLiteral("CURTA DEMAIS"),
                      LinhaComprovante(CpfBeto, {{11, QStringLiteral("BOLSA DE ESTUDOS")}})});
    }
    // Imports the statements through the run function; true when page 11 was reached.
    bool Importa(const QString& Entrada, bool Relatorio) {
        // The counts are checked inside the action, as the wizard is gone once the run function
        // returns.
        bool Chegou = false;
        Roda([&](TFoAssistImportacao& f) {
            f.BtnAvancar->click();
            f.RbComprovante->click();
            f.EdArquivo->setText(Entrada);
            f.BtnOK->click();
            Chegou = f.PaginaAtual == 11;
            EXPECT_EQ(f.lblComprImportados->text(), "2");
            EXPECT_EQ(f.lblComprRejeitados->text(), "2");
            EXPECT_TRUE(f.MostraRelErroCompr->isVisible());
            EXPECT_TRUE(f.LbErroComprovantes->text().isEmpty());
            // The box for the error report starts ticked, so it is clicked only to turn the report
            // off.
            if (!Relatorio)
                f.MostraRelErroCompr->click();
            f.BtnOK->click();
        });
        return Chegou;
    }
};

TEST_F(FAssistImportacaoComprovantesTest, ComprovantesComLinhasRejeitadasERelatorioEmPdf) {
    Armazenada(CnpjEmpresa, {CpfAna, CpfBeto});
    TSoImpressoraPdf Pdf(Pasta.Arquivo(QStringLiteral("pdf")));
    // The preview, once the wizard has gone: printed to the PDF printer and closed.
    bool Previa = false;
    // Stands in for the print dialog and accepts at once, so that printing from the preview does
    // not wait for a user. It is put back right after the import.
    DefineExecutaDialogoImpressaoPreview([](QPrintDialog&) { return true; });
    QTimer Vigia;
    Vigia.setInterval(10);
    // The preview opens within the call that runs the wizard, so only a timer started before can
    // reach it. It waits for the preview to be ready for printing and for the wizard's global
    // pointer to be null, which shows that the report comes after the wizard has closed.
    QObject::connect(&Vigia, &QTimer::timeout, [&] {
        if (!FoPreview || !FoPreview->Print->isEnabled() || FoAssistImportacao)
            return;
        Vigia.stop();
        Previa = true;
        FoPreview->PrintClick();
        FoPreview->ToolButton2->click();
    });
    Vigia.start();
    EXPECT_TRUE(Importa(Arquivo(), true));
    DefineExecutaDialogoImpressaoPreview({});
    EXPECT_TRUE(Previa);
    EXPECT_FALSE(Importacao.MostraRelatorio) << "é o relatório dos comprovantes, já mostrado";
    ASSERT_EQ(Pdf.Arquivos().size(), 1);
    const QString Texto = PaginasPdf::Texto(Pdf.Arquivos().first());
    // One reason per rejected line: the beneficiary missing from the declaration, and the line
    // that is too short.
    EXPECT_TRUE(Texto.contains(u"Beneficiário não consta da Velt.")) << Texto.toStdString();
    EXPECT_TRUE(Texto.contains(u"Tamanho de Linha Inválido")) << Texto.toStdString();
    PaginasPdf::Imagens(Pdf.Arquivos().first(), QStringLiteral("FoAssistImportacao-relatorio-comprovantes"),
                        1, 1);
    // The statement took the line's amounts.
    EXPECT_EQ(BancosTeste::Valor(Declaracao(CnpjEmpresa), QStringLiteral("SELECT COUNT(*) FROM COMPROV_PF")),
              "2");
}

TEST_F(FAssistImportacaoComprovantesTest, SemImpressoraOuSemPedidoNaoHaRelatorio) {
    Armazenada(CnpjEmpresa, {CpfAna, CpfBeto});
    // With an empty printer list the import itself still succeeds; only the report is replaced by
    // a message. The second import below brings in the same file again and must count two imported
    // and two rejected as before.
    DefineFonteImpressoras([] { return TListaImpressoras{}; });
    EXPECT_TRUE(Importa(Arquivo(), true));
    DefineFonteImpressoras({});
    EXPECT_TRUE(Houve(TErro::MontaMensagem(184, {})));
    // Unticked, nothing is printed and nothing asked.
    Mensagens.Limpa();
    TSoImpressoraPdf Pdf(Pasta.Arquivo(QStringLiteral("pdf")));
    EXPECT_TRUE(Importa(Arquivo(), false));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);
    EXPECT_TRUE(Pdf.Arquivos().isEmpty());
}

TEST_F(FAssistImportacaoComprovantesTest, PaginasDosComprovantes) {
    Armazenada(CnpjEmpresa, {CpfAna, CpfBeto});
    // A declaration of 2003, which the list on page 8 must leave out: that is why a single row is
    // expected from two stored declarations.
    Armazenada(CnpjFilial, {}, QStringLiteral("2003"));
    TFoAssistImportacao& f = Abre();
    const QString Entrada = Arquivo();
    Escolhe(Entrada, false);
    f.BtnAvancar->click();
    ASSERT_EQ(f.PaginaAtual, 8);
    EXPECT_EQ(f.IBQryVelts.Linhas().QtdeLinhas(), 1) << "só declarações de 2004 em diante";
    EXPECT_EQ(f.IBQryVelts.LinhaAtual(), 0);
    ConfereLayout(*f.Paineis[8], QStringLiteral("página 8"));
    CapturaTela(f, QStringLiteral("FoAssistImportacao-8"));
    // The type-ahead moves the list once the keys pause.
    qint64 Agora = 0;
    // The type-ahead reads the time from this function, so the pause after the keys is made by
    // moving Agora on by 1000 instead of really waiting.
    f.Digitacao->Relogio = [&] { return Agora; };
    f.Digitacao->Tecla(QStringLiteral("112"));
    Agora = 1000;
    f.Digitacao->Verifica();
    EXPECT_EQ(f.IBQryVelts.LinhaAtual(), 0);
    f.BtnAvancar->click();
    ASSERT_EQ(f.PaginaAtual, 9);
    EXPECT_EQ(f.VeltTrabalho->GetDeclarante()->GetNi(), CnpjEmpresa);
    EXPECT_EQ(f.grdImpCompr->ObtemTextoCelula(0, 1), CpfAna);
    // An amount in the text is in cents with leading zeros: 000000000012345 shows as 123,45. A
    // field's number is one more than its grid column, so field 2 is in column 1 and field 11 in
    // column 10.
    EXPECT_EQ(f.grdImpCompr->ObtemTextoCelula(1, 1), "123,45");
    // Rejected lines also appear in the preview: CpfDora and the short line take rows 2 and 3, so
    // CpfBeto is in row 4. Only the blank line takes no row.
    EXPECT_EQ(f.grdImpCompr->ObtemTextoCelula(0, 4), CpfBeto) << "linha em branco pulada";
    EXPECT_EQ(f.grdImpCompr->ObtemTextoCelula(10, 4).trimmed(), "BOLSA DE ESTUDOS");
    EXPECT_TRUE(f.grdImpCompr->ObtemTextoCelula(0, 5).isEmpty());
    ConfereLayout(*f.Paineis[9], QStringLiteral("página 9"));
    CapturaTela(f, QStringLiteral("FoAssistImportacao-9"));
    // A file gone before its import: page 11 tells why.
    QFile::remove(Entrada);
    f.BtnAvancar->click();
    ASSERT_EQ(f.PaginaAtual, 11);
    EXPECT_EQ(f.ResultadoComprovantes, 161);
    EXPECT_FALSE(f.LbErroComprovantes->text().isEmpty());
    EXPECT_FALSE(f.MostraRelErroCompr->isVisible());
    ConfereLayout(*f.Paineis[11], QStringLiteral("página 11"));
    CapturaTela(f, QStringLiteral("FoAssistImportacao-11"));
}

// Enter alone imports income statements: the list of declarations, the preview and the result
// (on its report box) go on by Enter, never back.
TEST_F(FAssistImportacaoComprovantesTest, EnterAvancaPelasPaginasDosComprovantes) {
    Armazenada(CnpjEmpresa, {CpfAna, CpfBeto});
    const QString Entrada = Arquivo();
    // Opened by hand instead of by Abre, which would already have left the welcome page where this
    // walk has to begin.
    Form = std::make_unique<TFoAssistImportacao>(ColecaoVelt());
    ASSERT_TRUE(Form->AbreCatalogo());
    TFoAssistImportacao& f = *Form;
    f.show();
    PercorreComEnter(f,
                     {{1, f.BtnAvancar},
                      {2, f.RbDeclaracao,
                       [&] {
                           f.RbComprovante->click();
                           f.EdArquivo->setText(Entrada);
                       }},
                      {8, f.DBGrDeclaracao},
                      {9, f.grdImpCompr},
                      {11, f.MostraRelErroCompr}},
                     mrOk, QStringLiteral("FoAssistImportacao-comprovantes"));
    EXPECT_EQ(f.lblComprImportados->text(), "2");
}

TEST_F(FAssistImportacaoComprovantesTest, DeclaracaoNaoEscolhidaFicaNaPagina) {
    // A declaration of 2003 enables the choice of income statements but does not appear in the
    // list, so page 8 opens with nothing to select.
    Armazenada(CnpjEmpresa, {}, QStringLiteral("2003"));
    TFoAssistImportacao& f = Abre();
    Escolhe(Arquivo(), false);
    f.BtnAvancar->click();
    ASSERT_EQ(f.PaginaAtual, 8);
    Mensagens.Limpa();
    f.BtnAvancar->click();
    EXPECT_EQ(f.PaginaAtual, 8);
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, TErro::MontaMensagem(158, {}));
}

// ------------------------------------------------------------------------------------ pictures

TEST_F(FAssistImportacaoTest, CadaPaginaCabeNaJanela) {
    const QString Arquivo = Grava(QStringLiteral("paginas.txt"),
                                  {Linha(TDeclarante{.Justica = u'1'}),
                                   Item(2, CnpjEmpresa, CpfAna, QStringLiteral("ANA"), {{1, 10}})});
    TFoAssistImportacao& f = Abre();
    // Abre leaves the wizard on the file page; going back is the way to see the welcome page.
    f.BtnRetornar->click();
    ASSERT_EQ(f.PaginaAtual, 1);
    ConfereLayout(*f.Paineis[1], QStringLiteral("página 1"));
    CapturaTela(f, QStringLiteral("FoAssistImportacao-1"));
    f.BtnAvancar->click();
    Escolhe(Arquivo);
    f.BtnAvancar->click();
    ASSERT_EQ(f.PaginaAtual, 4);
    ConfereLayout(*f.Paineis[4], QStringLiteral("página 4"));
    CapturaTela(f, QStringLiteral("FoAssistImportacao-4"));
    // The pages no import stops on, shown as they are entered.
    for (int p : {3, 6, 10}) {
        // Shown directly, since an import passes over these pages without stopping and no button
        // press would leave the wizard standing on them.
        f.ExibePagina(p);
        ConfereLayout(*f.Paineis[std::size_t(p)], QStringLiteral("página %1").arg(p));
        CapturaTela(f, QStringLiteral("FoAssistImportacao-%1").arg(p));
    }
    // Returns to the declarant page, where the file has already been read, so that two presses
    // lead through the preview to the real summary.
    f.ExibePagina(4);
    f.BtnAvancar->click();
    f.BtnAvancar->click();
    ASSERT_EQ(f.PaginaAtual, 7);
    ConfereLayout(*f.Paineis[7], QStringLiteral("página 7"));
    CapturaTela(f, QStringLiteral("FoAssistImportacao-7"));
    // The question, over the import page.
    f.ExibePagina(6);
    // The question is put together by hand in the place of the import page, without a running
    // import. Its text has a formatted CNPJ, longer than a CPF, to test the fit with a long line.
    f.Paineis[6]->hide();
    f.Panel13->show();
    f.LbBenefJaConsta->setText(
        QStringLiteral("O beneficiário CNPJ 11.222.333/0001-81 para código 1708 está sendo "
                       "importado e já consta na base."));
    // The controls of a tab that is not current are hidden and would be left out of the check, so
    // each tab is brought to the front first.
    for (int Aba = 0; Aba < f.PcValores->count(); ++Aba) {
        f.PcValores->setCurrentIndex(Aba);
        ConfereLayout(*f.PcValores->currentWidget(), QStringLiteral("pergunta, aba %1").arg(Aba + 1));
    }
    // The three tabs' titles whole, side by side; the strip's arrows never take the focus by Tab.
    EXPECT_LE(f.PcValores->tabBar()->sizeHint().width(), f.PcValores->width());
    for (QAbstractButton* Seta : f.PcValores->tabBar()->findChildren<QAbstractButton*>())
        EXPECT_EQ(Seta->focusPolicy(), Qt::NoFocus) << Seta->objectName().toStdString();
    ConfereLayout(*f.Panel13, QStringLiteral("pergunta"));
    ConfereLayout(*f.Panel16, QStringLiteral("barra da pergunta"));
    CapturaTela(f, QStringLiteral("FoAssistImportacao-pergunta"));
}

// Enter alone imports a declaration file: the welcome page's Enter leads to the file page on its
// first field, where Enter does nothing while no file is named; "..." leaves the focus on the name
// it filled; the declarant's name, the preview and the summary go on by Enter, never back.
TEST_F(FAssistImportacaoTest, EnterAvancaPorTodasAsPaginas) {
    const QString Arquivo =
        Grava(QStringLiteral("teclado.txt"), {QStringLiteral("VELT    2007"), Linha(TDeclarante{}),
                                              Item(2, CnpjEmpresa, CpfAna, NomeDe(CpfAna), {{1, 1000}})});
    // The walk starts on the welcome page, so the wizard is not opened through Abre. Page 2 comes
    // twice in the list: the first Enter is pressed with no file named and must stay there, the
    // second after the file dialog has filled in the name.
    Form = std::make_unique<TFoAssistImportacao>(ColecaoVelt());
    ASSERT_TRUE(Form->AbreCatalogo());
    TFoAssistImportacao& f = *Form;
    f.show();
    PercorreComEnter(f,
                     {{1, f.BtnAvancar},
                      {2, f.RbDeclaracao},
                      {2, f.RbDeclaracao,
                       [&] {
                           EscolheArquivo(*f.BitBtn1, Arquivo);
                           EXPECT_EQ(f.focusWidget(), f.EdArquivo);
                       }},
                      {4, f.DENome},
                      {5, f.grdImpDecl},
                      {7, f.BtnOK}},
                     mrOk, QStringLiteral("FoAssistImportacao"));
    EXPECT_EQ(f.QtdeDeclaracoes, 1);
    EXPECT_EQ(f.QtdeBenefAdicionados, 1);
}

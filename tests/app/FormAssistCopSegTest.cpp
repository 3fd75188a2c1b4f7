// The backup wizard over the real catalog and packing library, on the test's drives: the names and
// drives page 2 takes or refuses, the whole database and one declaration packed with the settings
// they leave, Cancel during the packing, a pack that fails, a declaration held or missing.

#include "ArquivoIni.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "CopiaSeguranca.h"
#include "CopiaSegurancaTeste.h"
#include "EnterAssistenteTeste.h"
#include "FAssistCopSeg.h"
#include "Ni.h"
#include "ProcessoSeguraBanco.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cstring>

#include <gtest/gtest.h>

namespace {

class FormAssistCopSegTest : public TCopiaSegurancaTeste {
protected:
    void TearDown() override {
        Form.reset();
        TCopiaSegurancaTeste::TearDown();
    }
    TFormAssistCopSeg& Cria() {
        Form = std::make_unique<TFormAssistCopSeg>();
        Form->show();
        return *Form;
    }
    void Avanca() { Form->BtnAvancar->click(); }
    void Conclui() { Form->BtnOK->click(); }
    // Pages 1 and 7 (and 8 for one declaration, its row chosen) on to page 2.
    void AtePagina2(int Linha = -1) {
        Avanca();
        ASSERT_EQ(Form->PaginaAtual, 7);
        if (Linha >= 0) {
            Form->RBCopDec->click();
            Avanca();
            ASSERT_EQ(Form->PaginaAtual, 8);
            Form->IBQryVelts.SetLinhaAtual(Linha);
        }
        Avanca();
        ASSERT_EQ(Form->PaginaAtual, 2);
    }
    void Captura(const char* Estado = "") {
        CapturaPagina(*Form, QStringLiteral("FormAssistCopSeg"), Estado);
    }
    QString Ajuste(const char* Chave) const {
        return TArquivoIni::BuscaValor(QStringLiteral("Copia de Seguranca"), QLatin1String(Chave),
                                       QStringLiteral("?"));
    }
    QString PastaPadrao() const { return Pasta.Arquivo(QStringLiteral("CopSeg")); }
    // The whole database as the catalog lists it.
    TSomasArquivos Banco() const { return Dados(); }

    std::unique_ptr<TFormAssistCopSeg> Form;
};

} // namespace

TEST_F(FormAssistCopSegTest, VerificaArquivoAceitaOuRecusaNomesEUnidades) {
    struct Caso {
        const char* Nome;
        QString Digitado;
        bool Aceito;
        const char* Mensagem; // the first message shown, "" for none
        QString Pacote;       // CaminhoCompleto once taken
        bool Disquete = false;
        int Resposta = mrYes; // to the overwrite question
    };
    const QString C = Volume("c");
    QDir().mkpath(C + QStringLiteral("/existe"));
    Pasta.Grava(QStringLiteral("volumes/c/existe/Antiga.cmp"), "x");
    Pasta.Grava(QStringLiteral("volumes/c/arquivo"), "x");
    const Caso Casos[] = {
        {"vazio", QStringLiteral("   "), false, "O nome completo do arquivo deverá ser especificado.", {}},
        {"sem extensão, pasta criada", C + QStringLiteral("/nova/pasta/copia"), true, "",
         C + QStringLiteral("/nova/pasta/copia.cmp")},
        {"extensão em outra caixa", C + QStringLiteral("/COPIA.CMP"), true, "",
         C + QStringLiteral("/COPIA.CMP")},
        {"letra da unidade", QStringLiteral("c:\\sub\\Copia.cmp"), true, "",
         C + QStringLiteral("/sub/Copia.cmp")},
        {"só a pasta", C + QStringLiteral("/sub/"), true, "", C + QStringLiteral("/sub/CopSeg.cmp")},
        {"pasta que não se cria",
         C + QStringLiteral("/arquivo/sub/c.cmp"),
         false,
         "Não é possível criar o diretório que você especificou. Verifique se o nome do mesmo é válido.",
         {}},
        {"disquete", QStringLiteral("A:\\copia.cmp"), true, "", Volume("a") + QStringLiteral("/copia.cmp"),
         true},
        {"sobrescrever aceito", C + QStringLiteral("/existe/Antiga.cmp"), true,
         "Esta cópia já foi gravada, deseja sobrescrevê-la?", C + QStringLiteral("/existe/Antiga.cmp")},
        {"sobrescrever recusado", C + QStringLiteral("/existe/Antiga.cmp"), false,
         "Esta cópia já foi gravada, deseja sobrescrevê-la?", C + QStringLiteral("/existe/Antiga.cmp"), false,
         mrNo},
    };
    Cria();
    AtePagina2();
    Captura();
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        Mensagens.Limpa();
        if (QString::fromUtf8(c.Mensagem).startsWith(u"Esta cópia"))
            Mensagens.Responde(c.Resposta);
        Form->EdArquivo->setText(c.Digitado);
        EXPECT_EQ(Form->VerificaArquivo(), c.Aceito);
        EXPECT_EQ(Form->BtnAvancar->isEnabled(), c.Aceito);
        if (*c.Mensagem) {
            ASSERT_GE(Mensagens.Quantidade(), 1u);
            EXPECT_EQ(Mensagens.Mensagens().front().Texto, QString::fromUtf8(c.Mensagem));
        } else {
            EXPECT_EQ(Mensagens.Quantidade(), 0u);
        }
        if (c.Resposta == mrNo) {
            EXPECT_EQ(Mensagens.Ultima().Texto, "Você optou por não sobrescrever a copia.");
        }
        if (!c.Pacote.isEmpty()) {
            EXPECT_EQ(Form->CaminhoCompleto, c.Pacote);
            EXPECT_TRUE(QFileInfo(QFileInfo(c.Pacote).absolutePath()).isDir());
        }
        if (c.Aceito) {
            EXPECT_EQ(Form->EmDisquete, c.Disquete);
        }
    }
    // A diskette drive with no diskette, and another folder of it.
    ASSERT_TRUE(QDir(Volume("a")).removeRecursively());
    for (const auto& [Digitado, Texto] :
         {std::pair{QStringLiteral("A:"), QStringLiteral("Verifique se há disquete no drive.")},
          std::pair{QStringLiteral("A:\\sub\\c.cmp"),
                    QStringLiteral("Mídia Não está pronta para gravação. Verifique drive ") +
                        QDir::toNativeSeparators(Volume("a") + QStringLiteral("/sub")).toUpper()}}) {
        Mensagens.Limpa();
        Form->EdArquivo->setText(Digitado);
        EXPECT_FALSE(Form->VerificaArquivo());
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        EXPECT_EQ(Mensagens.Ultima().Texto, Texto);
    }
}

// Concluir on page 7 packs the whole database under the remembered name at once; the package holds
// the catalog and every declaration's database as they are, and the settings and the registry
// remember the folder.
TEST_F(FormAssistCopSegTest, BancoInteiroConcluidoDeUmaVezComAjustesERegistro) {
    Cria();
    Captura();
    Avanca();
    Captura();
    Conclui();
    ASSERT_EQ(Form->PaginaAtual, 5);
    Captura();
    EXPECT_EQ(Form->findChild<QLabel*>(QStringLiteral("LbSucesso"))->text(),
              "Sua cópia de segurança foi efetuada com sucesso.");
    const QString Pacote = PastaPadrao() + QStringLiteral("/CopSeg.cmp");
    EXPECT_EQ(SomasPacote(Pacote), Banco());
    EXPECT_EQ(SomasPacote(Pacote).size(), 4);
    EXPECT_FALSE(QFileInfo::exists(Pacote + QStringLiteral(".tmp")));
    EXPECT_EQ(Ajuste("DirCsDefault"), QDir::toNativeSeparators(PastaPadrao()));
    EXPECT_EQ(Ajuste("DirCsUltimo"), QDir::toNativeSeparators(PastaPadrao()));
    EXPECT_EQ(Ajuste("ArqCsDefault"), "CopSeg.cmp");
    EXPECT_EQ(Ajuste("ArqCsUltimo"), "CopSeg.cmp");
    EXPECT_EQ(LeRegistroVelt(QStringLiteral("DirCsDefault"), {}), QDir::toNativeSeparators(PastaPadrao()));
    Conclui();
    EXPECT_EQ(Form->ResultadoModal(), mrOk);
}

// A diskette: the diskette page, the package written under its own name, only the last folder and
// file remembered.
TEST_F(FormAssistCopSegTest, DisqueteMostraAContagemEGuardaSoOUltimo) {
    Cria();
    AtePagina2();
    Form->EdArquivo->setText(QStringLiteral("A:\\disco"));
    Avanca();
    ASSERT_EQ(Form->PaginaAtual, 3);
    Captura();
    const int n = QtdeDisquetes(Form->TamanhoTotal);
    ASSERT_GT(n, 1);
    EXPECT_EQ(Form->LbDisquetes->text(),
              QStringLiteral("Você precisará aproximadamente de até %1 disquetes vazios "
                             "para efetuar a cópia de segurança. Insira o primeiro na "
                             "unidade selecionada")
                  .arg(n));
    Avanca();
    ASSERT_EQ(Form->PaginaAtual, 5);
    EXPECT_TRUE(
        Form->LbSucesso->text().startsWith("Sua cópia de segurança foi efetuada com sucesso. Etiquete"));
    EXPECT_EQ(SomasPacote(Volume("a") + QStringLiteral("/disco.cmp")), Banco());
    EXPECT_EQ(Ajuste("DirCsUltimo"), QDir::toNativeSeparators(Volume("a")));
    EXPECT_EQ(Ajuste("ArqCsUltimo"), "disco.cmp");
    EXPECT_EQ(Ajuste("DirCsDefault"), "?");
    EXPECT_EQ(LeRegistroVelt(QStringLiteral("DirCsDefault"), QStringLiteral("nenhum")), "nenhum");
}

// One declaration: the row chosen, its database alone in a ".dbk" of the store's name, no setting.
TEST_F(FormAssistCopSegTest, UmaDeclaracaoVaiSozinhaSemAjustes) {
    Cria();
    AtePagina2(1);
    Captura();
    const QString Linha = Form->NrPfPjEscolhido;
    const QString Ni = Linha + TNiContribuinte::CalculaDVNi(Linha);
    const QString Nome = NomeBancoDeclaracao(Ni, QStringLiteral("2006"));
    EXPECT_EQ(Form->EdArquivo->text(),
              QDir::toNativeSeparators(PastaPadrao() + u'/' + PrefixoBancoDeclaracao.toString() + Ni +
                                       QStringLiteral("2006.dbk")));
    // Found on disk in another case, it still goes in under the store's name.
    const QString NoDisco = LocalizaArquivo(ObtemPastaDados(), Nome);
    ASSERT_FALSE(NoDisco.isEmpty());
    ASSERT_TRUE(QFile::rename(NoDisco, JuntaCaminho(ObtemPastaDados(), Nome.toUpper())));
    Form->EdArquivo->setText(Volume("c") + QStringLiteral("/uma"));
    Avanca();
    ASSERT_EQ(Form->PaginaAtual, 5);
    EXPECT_TRUE(QDir(ObtemPastaTemp()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    const QString Pacote = Volume("c") + QStringLiteral("/uma.dbk");
    const TSomasArquivos Pacotado = SomasPacote(Pacote);
    ASSERT_EQ(Pacotado.size(), 1);
    EXPECT_EQ(Pacotado.firstKey(), Nome.toUpper());
    {
        QTemporaryDir Saida;
        ASSERT_EQ(Descomprimir(QFile::encodeName(Pacote).constData(),
                               QFile::encodeName(Saida.path()).constData(), nullptr),
                  1);
        EXPECT_EQ(QDir(Saida.path()).entryList(QDir::Files), QStringList{Nome});
    }
    EXPECT_EQ(Pacotado.first(), Banco().value(Nome.toUpper()));
    EXPECT_EQ(Ajuste("DirCsUltimo"), "?");
    EXPECT_EQ(LeRegistroVelt(QStringLiteral("DirCsDefault"), QStringLiteral("nenhum")), "nenhum");
}

// Cancel while packing says so and closes the wizard; a pack that fails ends on page 6; either way
// the earlier package stays as it was and no ".tmp" is left.
TEST_F(FormAssistCopSegTest, CanceladaOuFalhaDeixaOPacoteAnterior) {
    const QString Pacote = PastaPadrao() + QStringLiteral("/CopSeg.cmp");
    Pasta.Grava(QStringLiteral("CopSeg/CopSeg.cmp"), "ANTIGO");
    // Esc during the packing is Cancelar.
    for (const char* Modo : {"Cancelar", "Esc", "falha"}) {
        SCOPED_TRACE(Modo);
        const bool Cancela = std::strcmp(Modo, "falha") != 0;
        const bool Esc = std::strcmp(Modo, "Esc") == 0;
        Mensagens.Limpa();
        Cria();
        AtePagina2();
        QTimer Clique;
        Clique.setInterval(0);
        QObject::connect(&Clique, &QTimer::timeout, [&] {
            if (Form->PaginaAtual == 4 && Form->GaugeTotal->value() > 0) {
                Captura("compactando");
                if (Esc)
                    QTest::keyClick(Form.get(), Qt::Key_Escape);
                else
                    Form->CancelBtn->click();
                Clique.stop();
            }
        });
        if (Cancela) {
            Clique.start();
        } else {
            TesteFalhaProximoPacote();
        }
        Mensagens.Responde(mrYes);
        Avanca();
        if (Cancela) {
            EXPECT_EQ(Form->ResultadoModal(), mrCancel);
            EXPECT_FALSE(Form->isVisible());
            ASSERT_GE(Mensagens.Quantidade(), 2u);
            EXPECT_EQ(Mensagens.Ultima().Texto, "Cópia de segurança interrompida pelo usuário.");
        } else {
            ASSERT_EQ(Form->PaginaAtual, 6);
            Captura();
            EXPECT_EQ(Form->LbFalha->text(), "Houve um erro na geração de sua cópia de segurança. ");
            Conclui();
            EXPECT_EQ(Form->ResultadoModal(), mrCancel);
        }
        EXPECT_EQ(ConteudoArquivo(Pacote), "ANTIGO");
        EXPECT_FALSE(QFileInfo::exists(Pacote + QStringLiteral(".tmp")));
        EXPECT_EQ(Ajuste("DirCsDefault"), "?");
        Form.reset();
    }
}

// A declaration's database held by another program, or gone: page 6 names it, and no package
// is made.
TEST_F(FormAssistCopSegTest, DeclaracaoSeguraOuAusenteFalhaNomeandoOArquivo) {
    const QString Arquivo = BancosTeste::ArquivoDados(Declaracao(1));
    for (bool Segura : {true, false}) {
        SCOPED_TRACE(Segura ? "segura" : "ausente");
        std::unique_ptr<TProcessoSeguraBanco> Outro;
        if (Segura) {
            Outro = std::make_unique<TProcessoSeguraBanco>(Arquivo);
            ASSERT_TRUE(Outro->Pronto()) << Outro->Erros().toStdString();
        } else {
            ASSERT_TRUE(QFile::rename(Arquivo, Arquivo + QStringLiteral(".fora")));
        }
        Cria();
        Avanca();
        Conclui();
        ASSERT_EQ(Form->PaginaAtual, 6);
        EXPECT_TRUE(Form->LbFalha->text().contains(QDir::toNativeSeparators(Arquivo)))
            << Form->LbFalha->text();
        EXPECT_FALSE(QFileInfo::exists(PastaPadrao() + QStringLiteral("/CopSeg.cmp")));
        if (Segura)
            Captura("segura");
        Form.reset();
        if (Outro)
            EXPECT_EQ(Outro->Libera(), 0);
        else
            ASSERT_TRUE(QFile::rename(Arquivo + QStringLiteral(".fora"), Arquivo));
        TColecao::LiberaBancos();
    }
}

// The package's name cannot be taken (a folder holds it): page 6, and no ".tmp" is left.
TEST_F(FormAssistCopSegTest, PacoteQueNaoTomaONomeFalhaSemSobras) {
    Pasta.Grava(QStringLiteral("CopSeg/CopSeg.cmp/ocupado"), "x");
    Cria();
    Avanca();
    Mensagens.Responde(mrYes);
    Form->BtnOK->click();
    ASSERT_EQ(Form->PaginaAtual, 6);
    EXPECT_EQ(Form->LbFalha->text(), "Houve um erro na geração de sua cópia de segurança. ");
    EXPECT_TRUE(QFileInfo(PastaPadrao() + QStringLiteral("/CopSeg.cmp")).isDir());
    EXPECT_FALSE(QFileInfo::exists(PastaPadrao() + QStringLiteral("/CopSeg.cmp.tmp")));
    EXPECT_EQ(Ajuste("DirCsDefault"), "?");
}

// Enter alone makes the backup: each page starts on its field (the name already filled, the
// choice ticked, the list of declarations), or on Avançar where it has none, and Enter never goes
// back; after "..." the focus is on the name the dialog filled.
TEST_F(FormAssistCopSegTest, EnterAvancaPorTodasAsPaginas) {
    const QString Escolhido = Volume("c") + QStringLiteral("/pelo-teclado.cmp");
    {
        TFormAssistCopSeg& f = Cria();
        PercorreComEnter(f,
                         {{1, f.BtnAvancar},
                          {7, f.RBCopBanco},
                          {2, f.EdArquivo,
                           [&] {
                               EscolheArquivo(*f.BitBtn1, Escolhido);
                               EXPECT_EQ(f.focusWidget(), f.EdArquivo);
                           }},
                          {5, f.BtnOK}},
                         mrOk, QStringLiteral("FormAssistCopSeg"));
        EXPECT_TRUE(SemCatalogo(SomasPacote(Escolhido)) == SemCatalogo(Banco()));
    }
    Form.reset();
    // One declaration: its list, then the name proposed for it.
    TFormAssistCopSeg& f = Cria();
    QString Proposto;
    PercorreComEnter(f,
                     {{1, f.BtnAvancar},
                      {7, f.RBCopBanco, [&] { f.RBCopDec->click(); }},
                      {8, f.DBGrDeclaracao},
                      {2, f.EdArquivo, [&] { Proposto = QDir::fromNativeSeparators(f.EdArquivo->text()); }},
                      {5, f.BtnOK}},
                     mrOk, QStringLiteral("FormAssistCopSeg"));
    EXPECT_TRUE(Proposto.endsWith(u".dbk")) << Proposto.toStdString();
    EXPECT_EQ(SomasPacote(Proposto).size(), 1);
}

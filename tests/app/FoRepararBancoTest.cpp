// The repair dialog over the real catalog, with the built program as its worker: the log of a
// sound repair and its translations, every failure leaving the database byte for byte as it was,
// and kills of the worker and of the program at each step leaving a database with every item.

#include "CabeTexto.h"
#include "CapturaTela.h"
#include "ConteudoArquivo.h"
#include "DialogosTeste.h"
#include "EsperaEventos.h"
#include "FRepararBanco.h"
#include "GravadorMensagens.h"
#include "MemoriaFilhos.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "ProcessoFilho.h"
#include "ProcessoInterrompido.h"
#include "ProcessoSeguraBanco.h"
#include "TrabalhadorReparo.h"
#include "VariavelAmbiente.h"
#include "db/BancoFb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QtEndian>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Started as the repair worker with VELT_TESTE_REPARO_MATA ("<stage>" or "<stage>+" for its first
// output line), this test program is a worker that dies at that point as a crash or a kill would;
// with "fim" it crashes in its teardown after its last line, with "fim1" it ends with 1 there. With
// VELT_TESTE_REPARO_TRAVA ("<stage>") it stops at that point without a word, as one stuck in the
// engine ("<stage>+": at the stage's first output line, before it is sent). With
// VELT_TESTE_REPARO_ANOTA (a file) it writes there the lock folder it uses.
const bool ModoTrabalhador = [] {
    const QByteArray Ponto = qgetenv("VELT_TESTE_REPARO_MATA");
    const QByteArray Trava = qgetenv("VELT_TESTE_REPARO_TRAVA");
    QFile Linha(QStringLiteral("/proc/self/cmdline"));
    if ((Ponto.isEmpty() && Trava.isEmpty()) || !Linha.open(QIODevice::ReadOnly))
        return false;
    QList<QByteArray> Argumentos = Linha.readAll().split('\0');
    if (!Argumentos.isEmpty() && Argumentos.last().isEmpty())
        Argumentos.removeLast();
    if (Argumentos.size() < 2 || Argumentos[1] != ArgumentoTrabalhadorReparo)
        return false;
    const bool Durante = Ponto.endsWith('+');
    const auto Etapa = EtapaReparoDoNome(QString::fromLatin1(Durante ? Ponto.chopped(1) : Ponto));
    const bool ParadaDurante = Trava.endsWith('+');
    const auto Parada = EtapaReparoDoNome(QString::fromLatin1(ParadaDurante ? Trava.chopped(1) : Trava));
    const QByteArray Anota = qgetenv("VELT_TESTE_REPARO_ANOTA");
    DefineGanchoTrabalhadorReparo([=](TEtapaReparo e, bool d) {
        if (!Anota.isEmpty()) {
            QFile f(QFile::decodeName(Anota));
            if (f.open(QIODevice::WriteOnly))
                f.write(qgetenv("FIREBIRD_LOCK"));
        }
        if (Etapa && e == *Etapa && d == Durante)
            raise(SIGKILL);
        if (Parada && e == *Parada && d == ParadaDurante) {
            if (!Anota.isEmpty()) {
                QFile f(QFile::decodeName(Anota) + QStringLiteral(".parado"));
                f.open(QIODevice::WriteOnly);
            }
            for (;;)
                pause();
        }
    });
    const auto DepoisDoFim = [Ponto](int Codigo) {
        if (Codigo == 0 && Ponto == "fim")
            raise(SIGSEGV);
        if (Codigo == 0 && Ponto == "fim1")
            std::_Exit(1);
    };
    DefineGanchoFimTrabalhadorReparo(DepoisDoFim);
    std::vector<char*> argv;
    for (QByteArray& a : Argumentos)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int Codigo = ExecutaTrabalhadorReparoSePedido(int(argv.size() - 1), argv.data()).value_or(9);
    DepoisDoFim(Codigo);
    std::exit(Codigo);
}();

QString ProgramaDeTeste() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString Empresa() {
    return BancosTeste::ArquivoDados(NomeBancoDeclaracao(Cnpj("11222333"), QStringLiteral("2006")));
}

QString ContaItens(const QString& Arquivo) {
    return BancosTeste::Valor(Arquivo, QStringLiteral("SELECT COUNT(*) FROM VELT_ITENS"));
}

ino_t Inode(const QString& Arquivo) {
    struct stat st;
    return stat(QFile::encodeName(Arquivo).constData(), &st) == 0 ? st.st_ino : 0;
}

QStringList Log(const TFoRepararBanco& f) {
    return f.Memo1->toPlainText().split(u'\n');
}

class FoRepararBancoTest : public TDialogoCatalogoTeste {
protected:
    void SetUp() override {
        TDialogoCatalogoTeste::SetUp();
        DefineProgramaFilhos(QStringLiteral(VELT_PROGRAMA_VELT2007));
        Bases->Empresa();
        Itens = ContaItens(Empresa());
        ASSERT_GT(Itens.toInt(), 3);
    }
    void TearDown() override {
        TFoRepararBanco::DefineGanchoTeste({});
        DefineLimitesDoMotor({});
        DefineProgramaFilhos({});
        TDialogoCatalogoTeste::TearDown();
    }
    // A dialog over the catalog with the company's row selected.
    std::unique_ptr<TFoRepararBanco> Dialogo() {
        // As the main window leaves it: no declaration open.
        if (TBancoFb* b = TColecao::ObtemBancoDeclaracao())
            b->Desconecta();
        auto f = std::make_unique<TFoRepararBanco>(ColecaoVelt());
        EXPECT_TRUE(f->AbreLista());
        f->show();
        f->Lista.SetLinhaAtual(0);
        return f;
    }
    QString Itens;
};

} // namespace

TEST_F(FoRepararBancoTest, ReparoDeUmBancoSaoRegistraCadaEtapaESubstituiOArquivo) {
    const ino_t Antes = Inode(Empresa());
    auto f = Dialogo();
    CapturaTela(*f, QStringLiteral("FoRepararBanco-lista"));
    EXPECT_EQ(TextosQueNaoCabem(*f), QString());
    f->Inicia();
    EXPECT_EQ(f->Resultado(), TFoRepararBanco::TResultado::Concluido)
        << f->Memo1->toPlainText().toStdString();
    EXPECT_TRUE(f->OKBtn->isEnabled());
    CapturaTela(*f, QStringLiteral("FoRepararBanco-concluido"));
    EXPECT_EQ(Mensagens.Quantidade(), 0u);

    const QStringList l = Log(*f);
    const QString t = TFoRepararBanco::Tracos;
    ASSERT_GT(l.size(), 14);
    EXPECT_EQ(l.mid(0, 6), (QStringList{"ARQUIVO: " + QDir::toNativeSeparators(Empresa()).toUpper(), t,
                                        "Iniciando Validação", t, "procurando registros corrompidos ...",
                                        "validando estrutura de páginas ..."}));
    EXPECT_EQ(l.mid(6, 4), (QStringList{QString(), t, "Iniciando Cópia", t}));
    const qsizetype Restauracao = l.indexOf(QStringLiteral("Iniciando restauração"));
    ASSERT_GT(Restauracao, 10);
    EXPECT_EQ(l.mid(Restauracao - 2, 3), (QStringList{QString(), t, "Iniciando restauração"}));
    EXPECT_TRUE(l.mid(10, Restauracao - 12).filter(u"escrevendo dados para a tabela VELT_ITENS").size() == 1);
    EXPECT_TRUE(l.mid(Restauracao).filter(u"restaurando dados para a tabela VELT_ITENS").size() == 1);
    EXPECT_TRUE(l.filter(u"writing data").isEmpty());
    // Every line in the program's words: none of the engine's own English.
    const QRegularExpression Ingles(QStringLiteral(
        R"(\b(writing|restoring|activating|creating|adjusting|adding|updating|fixing|committing|closing|)"
        R"(finishing|readied|opened|started|starting|transportable|and|the|is|of|for|version|view|)"
        R"(function|argument|value|format|missing|flags|records|written|restored|security|mapping)\b)"));
    for (const QString& Linha : l)
        EXPECT_FALSE(Ingles.match(Linha).hasMatch()) << Linha.toStdString();
    EXPECT_EQ(l.last(), "concluído!");

    EXPECT_NE(Inode(Empresa()), Antes);
    EXPECT_EQ(ContaItens(Empresa()), Itens);
    EXPECT_FALSE(QFileInfo::exists(ArquivoCopiaReparo(Empresa())));
    EXPECT_FALSE(QFileInfo::exists(ArquivoRestauradoReparo(Empresa())));
    // The declaration opens again through the catalog.
    Velt->GetDeclarante()->SetNi(Cnpj("11222333"));
    Velt->SetAnoRetencao(QStringLiteral("2006"));
    EXPECT_TRUE(ColecaoVelt().CarregaDeclaracao(*Velt));
}

TEST_F(FoRepararBancoTest, InicioSoComOKBtnHabilitadoPorCliqueOuDuploClique) {
    auto f = Dialogo();
    f->OKBtn->setEnabled(false);
    f->Inicia();
    EXPECT_EQ(f->Resultado(), TFoRepararBanco::TResultado::Nenhum);
    EXPECT_TRUE(f->Memo1->toPlainText().isEmpty());
    f->OKBtn->setEnabled(true);
    // An earlier leftover of the same file goes before the repair starts.
    QFile Sobra(ArquivoCopiaReparo(Empresa()).chopped(4) + QStringLiteral(".gBk"));
    ASSERT_TRUE(Sobra.open(QIODevice::WriteOnly));
    Sobra.close();
    emit f->DBGrDeclaracao->doubleClicked(f->Lista.Modelo().index(0, 0));
    EXPECT_EQ(f->Resultado(), TFoRepararBanco::TResultado::Concluido);
    EXPECT_FALSE(QFileInfo::exists(Sobra.fileName()));
}

TEST_F(FoRepararBancoTest, FalhaDeixaOBancoComoEstava) {
    struct Caso {
        const char* Nome;
        std::function<void(TFoRepararBanco&)> Prepara;
        TFoRepararBanco::TResultado Resultado;
        bool CopiaMantida;
        bool Mensagem;
    };
    std::unique_ptr<TProcessoSeguraBanco> Outro;
    const auto Mata = [](const char* Ponto) {
        return [Ponto](TFoRepararBanco&) {
            DefineProgramaFilhos(ProgramaDeTeste());
            qputenv("VELT_TESTE_REPARO_MATA", Ponto);
        };
    };
    const auto ParaQuando = [](const char* Texto) {
        return [Texto](TFoRepararBanco&) {
            TFoRepararBanco::DefineGanchoTeste([Texto](TFoRepararBanco& d, TFoRepararBanco::TPontoTeste p) {
                if (p == TFoRepararBanco::TPontoTeste::LinhaRegistrada && !d.Parar &&
                    d.Memo1->toPlainText().contains(QString::fromUtf8(Texto)))
                    d.BitBtn2->click();
            });
        };
    };
    // The worker held at its stage's first line: the stop lands inside that stage however loaded the
    // machine, never after a stage that ran to its end meanwhile.
    const auto ParaDentro = [&](const char* Etapa, const char* Texto) {
        return [=](TFoRepararBanco& f) {
            DefineProgramaFilhos(ProgramaDeTeste());
            qputenv("VELT_TESTE_REPARO_TRAVA", Etapa);
            ParaQuando(Texto)(f);
        };
    };
    const Caso Casos[] = {
        {"held elsewhere",
         [&](TFoRepararBanco&) {
             Outro = std::make_unique<TProcessoSeguraBanco>(Empresa());
             ASSERT_TRUE(Outro->Pronto());
         },
         TFoRepararBanco::TResultado::Recusado, false, true},
        {"damaged header",
         [](TFoRepararBanco&) {
             QFile f(Empresa());
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write(QByteArray(1024, '\x5A'));
         },
         TFoRepararBanco::TResultado::Falhou, false, true},
        {"damaged data pages",
         [](TFoRepararBanco&) {
             QFile f(Empresa());
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.seek(f.size() / 2 / 8192 * 8192 + 100));
             f.write(QByteArray(20000, '\xA5'));
         },
         TFoRepararBanco::TResultado::Falhou, false, true},
        {"worker killed in the mending", Mata("correcao"), TFoRepararBanco::TResultado::Falhou, false, true},
        {"worker killed in the backup", Mata("copia+"), TFoRepararBanco::TResultado::Falhou, false, true},
        {"worker killed in the restore", Mata("restauracao+"), TFoRepararBanco::TResultado::Falhou, true,
         true},
        {"worker killed in the check", Mata("verificacao"), TFoRepararBanco::TResultado::Falhou, true, true},
        {"stopped in the backup", ParaDentro("copia+", "Iniciando Cópia"),
         TFoRepararBanco::TResultado::Parado, false, false},
        {"stopped in the restore", ParaDentro("restauracao+", "Iniciando restauração"),
         TFoRepararBanco::TResultado::Parado, true, false},
        {"rename refused",
         [](TFoRepararBanco&) {
             TFoRepararBanco::DefineGanchoTeste([](TFoRepararBanco& d, TFoRepararBanco::TPontoTeste p) {
                 if (p == TFoRepararBanco::TPontoTeste::AntesDeSubstituir)
                     QFile::remove(ArquivoRestauradoReparo(d.Banco()));
             });
         },
         TFoRepararBanco::TResultado::Falhou, true, true},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        const TVariavelAmbiente SemMorte("VELT_TESTE_REPARO_MATA", nullptr);
        const TVariavelAmbiente SemParada("VELT_TESTE_REPARO_TRAVA", nullptr);
        Mensagens.Limpa();
        const QByteArray Original = ConteudoArquivo(Empresa());
        auto f = Dialogo();
        c.Prepara(*f);
        const QByteArray Antes = ConteudoArquivo(Empresa());
        f->Inicia();
        EXPECT_EQ(f->Resultado(), c.Resultado) << f->Memo1->toPlainText().toStdString();
        EXPECT_TRUE(ConteudoArquivo(Empresa()) == Antes);
        EXPECT_EQ(QFileInfo::exists(ArquivoCopiaReparo(Empresa())), c.CopiaMantida);
        EXPECT_FALSE(QFileInfo::exists(ArquivoRestauradoReparo(Empresa())));
        const QStringList l = Log(*f);
        if (c.Resultado != TFoRepararBanco::TResultado::Recusado) {
            EXPECT_TRUE(l.contains(QStringLiteral("O banco de dados não foi alterado.")));
        }
        if (c.CopiaMantida) {
            EXPECT_EQ(l.last(), "A cópia de segurança do banco de dados foi mantida em " +
                                    QDir::toNativeSeparators(ArquivoCopiaReparo(Empresa())) + ".");
        }
        EXPECT_EQ(Mensagens.Quantidade(), c.Mensagem ? 1u : 0u);
        if (c.Mensagem && Mensagens.Quantidade() == 1) {
            EXPECT_EQ(Mensagens.Ultima().Tipo, mtError);
        }
        if (std::string(c.Nome) == "stopped in the restore")
            CapturaTela(*f, QStringLiteral("FoRepararBanco-parado"));
        if (Outro) {
            EXPECT_EQ(Outro->Libera(), 0);
        }
        Outro.reset();
        TFoRepararBanco::DefineGanchoTeste({});
        DefineProgramaFilhos(QStringLiteral(VELT_PROGRAMA_VELT2007));
        QFile::remove(ArquivoCopiaReparo(Empresa()));
        if (std::string(c.Nome).starts_with("damaged")) {
            EXPECT_TRUE(Mensagens.Ultima().Texto.contains(u"Mensagem retornada: "));
            QFile Banco(Empresa());
            ASSERT_TRUE(Banco.open(QIODevice::WriteOnly));
            Banco.write(Original);
        } else {
            EXPECT_EQ(ContaItens(Empresa()), Itens);
        }
    }
}

TEST_F(FoRepararBancoTest, SegundaChamadaEListaFechadaNaoAbrem) {
    bool Segunda = true;
    QuandoAbrir(QStringLiteral("FoRepararBanco"), [&](QDialog& d) {
        Segunda = ExibeRepararBanco(ColecaoVelt());
        d.reject();
    });
    EXPECT_FALSE(ExibeRepararBanco(ColecaoVelt()));
    EXPECT_FALSE(Segunda);
}

// The program killed at each step: the worker goes with it, and the database is the old one or the
// repaired one, with every item; the next repair cleans up what was left.
TEST(FoRepararBancoInterrompidoAuxiliar, Programa) {
    const QByteArray Ponto = qgetenv("VELT_TESTE_REPARO_PARA");
    if (Ponto.isEmpty())
        GTEST_SKIP();
    AplicacaoTeste();
    InstalaColecoesBanco();
    TColecaoVelt Catalogo;
    TFoRepararBanco f(Catalogo);
    DefineProgramaFilhos(QStringLiteral(VELT_PROGRAMA_VELT2007));
    const auto Para = [] {
        std::puts("parado");
        std::fflush(stdout);
        for (;;)
            pause();
    };
    TFoRepararBanco::DefineGanchoTeste([&](TFoRepararBanco& d, TFoRepararBanco::TPontoTeste p) {
        const QString Log = d.Memo1->toPlainText();
        if ((p == TFoRepararBanco::TPontoTeste::AntesDeSubstituir && Ponto == "substituir") ||
            (p == TFoRepararBanco::TPontoTeste::Substituido && Ponto == "substituido") ||
            (p == TFoRepararBanco::TPontoTeste::LinhaRegistrada && Log.contains(QString::fromUtf8(Ponto))))
            Para();
    });
    ASSERT_TRUE(f.AbreLista());
    f.Lista.SetLinhaAtual(0);
    f.Inicia();
    std::_Exit(2); // never stopped
}

TEST_F(FoRepararBancoTest, ProgramaMortoEmCadaEtapaDeixaOBancoComTodosOsItens) {
    for (const char* Ponto : {"procurando registros", "restaurando", "substituir", "substituido"}) {
        SCOPED_TRACE(Ponto);
        Colecao.reset();
        TColecao::LiberaBancos();
        ASSERT_TRUE(MataOutroProcessoAoParar("VELT_TESTE_REPARO_PARA", QString::fromLatin1(Ponto),
                                             "FoRepararBancoInterrompidoAuxiliar.Programa"));
        EXPECT_EQ(ContaItens(Empresa()), Itens);
    }
    auto f = Dialogo();
    f->Inicia();
    EXPECT_EQ(f->Resultado(), TFoRepararBanco::TResultado::Concluido);
    EXPECT_EQ(ContaItens(Empresa()), Itens);
    EXPECT_FALSE(QFileInfo::exists(ArquivoCopiaReparo(Empresa())));
    EXPECT_FALSE(QFileInfo::exists(ArquivoRestauradoReparo(Empresa())));
}

// A worker that printed its last line and then died in its teardown (or ended with an error code)
// leaves a restored file that passed its checks: the dialog judges that file itself, puts it in
// place when it is sound, and keeps the backup when it is not.
TEST_F(FoRepararBancoTest, FimDoTrabalhadorDepoisDaUltimaLinhaJulgadoPeloArquivo) {
    struct Caso {
        const char* Nome;
        const char* Ponto;
        bool Estraga; // the restored file damaged once the worker is gone
        TFoRepararBanco::TResultado Resultado;
    };
    const Caso Casos[] = {
        {"crash in the teardown", "fim", false, TFoRepararBanco::TResultado::Concluido},
        {"error code after the last line", "fim1", false, TFoRepararBanco::TResultado::Concluido},
        {"crash, and the file no longer sound", "fim", true, TFoRepararBanco::TResultado::Falhou},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        Mensagens.Limpa();
        const TVariavelAmbiente Morte("VELT_TESTE_REPARO_MATA", c.Ponto);
        const ino_t Antes = Inode(Empresa());
        auto f = Dialogo();
        DefineProgramaFilhos(ProgramaDeTeste());
        bool Julgado = false;
        TFoRepararBanco::DefineGanchoTeste([&](TFoRepararBanco& d, TFoRepararBanco::TPontoTeste p) {
            if (p != TFoRepararBanco::TPontoTeste::TrabalhadorEncerrado)
                return;
            Julgado = true;
            if (c.Estraga) {
                QFile r(ArquivoRestauradoReparo(d.Banco()));
                ASSERT_TRUE(r.open(QIODevice::ReadWrite));
                r.write(QByteArray(1024, '\x5A'));
            }
        });
        f->Inicia();
        TFoRepararBanco::DefineGanchoTeste({});
        DefineProgramaFilhos(QStringLiteral(VELT_PROGRAMA_VELT2007));
        EXPECT_TRUE(Julgado);
        EXPECT_EQ(f->Resultado(), c.Resultado) << f->Memo1->toPlainText().toStdString();
        EXPECT_FALSE(QFileInfo::exists(ArquivoRestauradoReparo(Empresa())));
        EXPECT_EQ(ContaItens(Empresa()), Itens);
        if (c.Resultado == TFoRepararBanco::TResultado::Concluido) {
            EXPECT_EQ(Mensagens.Quantidade(), 0u);
            EXPECT_NE(Inode(Empresa()), Antes);
            EXPECT_FALSE(QFileInfo::exists(ArquivoCopiaReparo(Empresa())));
            EXPECT_EQ(Log(*f).last(), "concluído!");
        } else {
            EXPECT_EQ(Mensagens.Quantidade(), 1u);
            // Not replaced (the check that it was free attached it, which touches its header).
            EXPECT_EQ(Inode(Empresa()), Antes);
            EXPECT_TRUE(QFileInfo::exists(ArquivoCopiaReparo(Empresa())));
            EXPECT_EQ(Log(*f).last(), "A cópia de segurança do banco de dados foi mantida em " +
                                          QDir::toNativeSeparators(ArquivoCopiaReparo(Empresa())) + ".");
            QFile::remove(ArquivoCopiaReparo(Empresa()));
        }
    }
}

// The worker keeps the engine's locks in a folder of its own: killed while the engine holds its
// locks on the file it restores, with the catalog attached here, it stalls nothing of this process
// nor the next repair, and its folder goes.
TEST_F(FoRepararBancoTest, TrabalhadorMortoComTravasDoMotorNaoParaOProximo) {
    const QString Anota = BancosTeste::ArquivoDados(QStringLiteral("travas.txt"));
    {
        const TVariavelAmbiente Morte("VELT_TESTE_REPARO_MATA", "restauracao+");
        const TVariavelAmbiente Anotacao("VELT_TESTE_REPARO_ANOTA", QFile::encodeName(Anota).constData());
        auto f = Dialogo();
        ASSERT_TRUE(TColecao::ObtemBancoPrincipal() && TColecao::ObtemBancoPrincipal()->EstaConectado());
        DefineProgramaFilhos(ProgramaDeTeste());
        f->Inicia();
        DefineProgramaFilhos(QStringLiteral(VELT_PROGRAMA_VELT2007));
        EXPECT_EQ(f->Resultado(), TFoRepararBanco::TResultado::Falhou);
    }
    const QString Travas = QString::fromUtf8(ConteudoArquivo(Anota));
    ASSERT_FALSE(Travas.isEmpty());
    EXPECT_NE(QDir(Travas), QDir(QFile::decodeName(qgetenv("FIREBIRD_LOCK"))));
    EXPECT_FALSE(QFileInfo::exists(Travas));
    QFile::remove(ArquivoCopiaReparo(Empresa()));

    // What a worker killed with its program left (its process gone) goes with the next worker;
    // the folder of a process alive stays.
    const pid_t Morto = fork();
    if (Morto == 0)
        _exit(0);
    ASSERT_GT(Morto, 0);
    ASSERT_EQ(waitpid(Morto, nullptr, 0), Morto);
    const QString Abandonada = QDir::temp().filePath(QStringLiteral("velt2007-reparo-%1-teste").arg(Morto));
    const QString Viva = QDir::temp().filePath(QStringLiteral("velt2007-reparo-%1-teste").arg(getpid()));
    ASSERT_TRUE(QDir().mkpath(Abandonada + QStringLiteral("/interna")) && QDir().mkpath(Viva));
    auto f = Dialogo();
    f->Inicia();
    EXPECT_EQ(f->Resultado(), TFoRepararBanco::TResultado::Concluido)
        << f->Memo1->toPlainText().toStdString();
    EXPECT_EQ(ContaItens(Empresa()), Itens);
    EXPECT_FALSE(QFileInfo::exists(Abandonada));
    EXPECT_TRUE(QFileInfo::exists(Viva));
    QDir(Viva).removeRecursively();
}

// A database with four bytes changed (the first pointer page of RDB$PAGES names itself as the next
// one) sends the engine's validation round without end, taking memory as it goes: the worker is
// stopped at its bound, no further than the kernel allows it, and the database is as it was.
TEST_F(FoRepararBancoTest, ValidacaoQueGiraSemFimParaNoLimiteDeMemoria) {
    constexpr qint64 Giga = qint64(1) << 30;
    constexpr qint64 Limite = qint64(640) << 20;
    auto f = Dialogo();
    {
        QFile Banco(Empresa());
        ASSERT_TRUE(Banco.open(QIODevice::ReadWrite));
        const QByteArray Cabecalho = Banco.read(32);
        const qint64 Pagina = quint8(Cabecalho.at(16)) | (qint64(quint8(Cabecalho.at(17))) << 8);
        ASSERT_TRUE(Banco.seek(3 * Pagina));
        ASSERT_EQ(quint8(Banco.read(1).at(0)), 4);
        ASSERT_TRUE(Banco.seek(3 * Pagina + 20));
        const quint32 Tres = qToLittleEndian<quint32>(3);
        ASSERT_EQ(Banco.write(reinterpret_cast<const char*>(&Tres), 4), 4);
    }
    DefineLimitesDoMotor([](qint64) {
        TLimitesFilho l;
        l.Memoria = Limite;
        l.DuracaoMs = 600000;
        return l;
    });
    const QByteArray Antes = ConteudoArquivo(Empresa());
    {
        const TMemoriaFilhos Memoria(Limite + Giga + (qint64(512) << 20));
        f->Inicia();
        DefineLimitesDoMotor({});
        EXPECT_EQ(Memoria.Mortos(), 0);
        EXPECT_LE(Memoria.Pico(), Limite + Giga);
    }
    EXPECT_FALSE(TMemoriaFilhos::HaDescendentes());
    EXPECT_EQ(f->Resultado(), TFoRepararBanco::TResultado::Falhou) << f->Memo1->toPlainText().toStdString();
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto,
              "O reparo do banco de dados " + QDir::toNativeSeparators(Empresa()) +
                  " passou do limite de 640 MB de memória e foi interrompido. O banco "
                  "de dados não foi alterado.");
    EXPECT_TRUE(ConteudoArquivo(Empresa()) == Antes);
    EXPECT_FALSE(QFileInfo::exists(ArquivoCopiaReparo(Empresa())));
    EXPECT_FALSE(QFileInfo::exists(ArquivoRestauradoReparo(Empresa())));
}

// A worker stuck without a word is not waited for in silence: the dialog asks, and goes on waiting
// or stops it as answered, leaving the database as it was.
TEST_F(FoRepararBancoTest, TrabalhadorSemSinalPerguntaEPodeSerParado) {
    const QString Anota = BancosTeste::ArquivoDados(QStringLiteral("travas.txt"));
    const TVariavelAmbiente Parada("VELT_TESTE_REPARO_TRAVA", "validacao");
    const TVariavelAmbiente Anotacao("VELT_TESTE_REPARO_ANOTA", QFile::encodeName(Anota).constData());
    std::vector<TGravadorMensagens::TMensagem> Perguntas;
    bool RespondeuNao = false;
    const TFuncaoExibeMensagem Anterior = ObtemExibeMensagem();
    // "Não" until the worker is stuck (and once more after), then "Sim".
    DefineExibeMensagem([&](const QString& Texto, int Tipo, TBotoesDialogo Botoes, qint32 Contexto) {
        Perguntas.push_back({Texto, Tipo, Botoes, Contexto});
        if (!QFileInfo::exists(Anota + QStringLiteral(".parado")) || !RespondeuNao) {
            RespondeuNao = QFileInfo::exists(Anota + QStringLiteral(".parado"));
            return int(mrNo);
        }
        return int(mrYes);
    });
    TFoRepararBanco::DefinePrazoSilencio(1500);
    auto f = Dialogo();
    const ino_t Antes = Inode(Empresa());
    DefineProgramaFilhos(ProgramaDeTeste());
    f->Inicia();
    DefineProgramaFilhos(QStringLiteral(VELT_PROGRAMA_VELT2007));
    TFoRepararBanco::DefinePrazoSilencio(TFoRepararBanco::PrazoSilencioPadraoMs);
    DefineExibeMensagem(Anterior);

    EXPECT_EQ(f->Resultado(), TFoRepararBanco::TResultado::Parado) << f->Memo1->toPlainText().toStdString();
    ASSERT_GE(Perguntas.size(), 2u);
    for (const auto& m : Perguntas) {
        EXPECT_EQ(m.Tipo, mtConfirmation);
        EXPECT_EQ(m.Botoes, mbYes | mbNo);
        EXPECT_TRUE(m.Texto.startsWith("O reparo do banco de dados " + QDir::toNativeSeparators(Empresa()) +
                                       " não dá sinal há "))
            << m.Texto.toStdString();
    }
    EXPECT_EQ(Inode(Empresa()), Antes);
    EXPECT_EQ(ContaItens(Empresa()), Itens);
    EXPECT_FALSE(QFileInfo::exists(ArquivoCopiaReparo(Empresa())));
    EXPECT_FALSE(QFileInfo::exists(ArquivoRestauradoReparo(Empresa())));
    const QString Travas = QString::fromUtf8(ConteudoArquivo(Anota));
    ASSERT_FALSE(Travas.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Travas));
    EXPECT_EQ(Log(*f).mid(Log(*f).size() - 2),
              (QStringList{"Reparo interrompido.", "O banco de dados não foi alterado."}));
}

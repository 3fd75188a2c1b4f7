// One user's year with the whole program, each start a process of its own driven from its widgets:
// the first start in a fresh installation, a company declaration created, its beneficiaries typed
// (one with a fault the check finds, then mended), the check, the delivery file written to a drive,
// a report printed to the PDF printer, the exit with its backup; then a second start that finds
// everything as typed while a second copy of the built program comes and goes. What the process
// left is read afterwards: the databases, the delivery file, the PDF and the backup package.

#include "AplicacaoTeste.h"
#include "AssistGeracao.h"
#include "BancosTeste.h"
#include "CapturaTela.h"
#include "ConteudoArquivo.h"
#include "DeclaracoesRelatorio.h"
#include "DialogoMensagem.h"
#include "EnderecoInstancia.h"
#include "Esperas.h"
#include "EstadoCaminho.h"
#include "FAssistRestCopSeg.h"
#include "FBeneficiarios.h"
#include "FDeclaracao.h"
#include "FInformacoesVelt.h"
#include "FResumo.h"
#include "FabricaColecoesBanco.h"
#include "IBColecaoVeltItem.h"
#include "Identificadores.h"
#include "ImpressoraPdfTeste.h"
#include "Mensagens.h"
#include "MotoristaTeste.h"
#include "NomesArquivos.h"
#include "OutroUsuario.h"
#include "PaginasPdf.h"
#include "PastaCurta.h"
#include "PastaTemporaria.h"
#include "PrevInst.h"
#include "ProcessoFilho.h"
#include "ProgramaVelt2007.h"
#include "SubstituicaoArquivos.h"
#include "UnidadesTeste.h"
#include "VeltGridMeses.h"
#include "VeltPageControl.h"
#include "veltcmp07.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString CnpjEmpresa = Cnpj(QStringLiteral("11222333"));
const QString NomeEmpresa = QStringLiteral("PADARIA BOM PAO LTDA");
const QString CpfMaria = Cpf(QStringLiteral("111222333"));
const QString CpfJose = Cpf(QStringLiteral("222333444"));
const QString CpfAna = Cpf(QStringLiteral("333444555"));
const QString CpfResponsavel = Cpf(QStringLiteral("444555666"));

// The folder of the run's drives, printouts and result file, named by the test to the process.
QString PastaTrabalho() {
    return qEnvironmentVariable("VELT_TESTE_TRABALHO");
}

// The beneficiaries page of the main window.
TFrBeneficiarios* Beneficiarios() {
    return Velt2007 ? Velt2007->FrDeclaracao->FrBeneficiariosVelt : nullptr;
}

// Types into the control with the focus, which must be Nome, then Tab.
void Campo(TMotorista& m, const char* Nome, const QString& Texto = {}) {
    if (TMotorista::Foco() != QLatin1String(Nome))
        m.Falha(QStringLiteral("foco em %1 e não em %2").arg(TMotorista::Foco(), QLatin1String(Nome)));
    if (!Texto.isEmpty())
        TMotorista::Digita(Texto);
    TMotorista::Tecla(Qt::Key_Tab);
}

// A month's income and tax typed into the grid from its first column: the second decimal moves on
// by itself.
void Mes(const QString& Rendimento, const QString& Imposto) {
    TMotorista::Digita(Rendimento);
    TMotorista::Tecla(Qt::Key_Right);
    TMotorista::Digita(Imposto);
}

// The item on the screen: code, identifier, name and the months of the grid with a value.
QString ItemNaTela() {
    TFrBeneficiarios* f = Beneficiarios();
    QString Texto = f->DblcCodRet->text() + u';' + f->DeCpfCnpjBenef->text() + u';' + f->DeNomeBenef->text();
    for (int Mes = 1; Mes <= 12; ++Mes)
        for (int Coluna : {1, 3}) {
            const QString Valor = f->DgrRendimentos->ObtemTextoCelula(Coluna, Mes);
            if (!Valor.isEmpty() && Valor != u"0,00")
                Texto += QStringLiteral(";%1.%2=%3").arg(Mes).arg(Coluna).arg(Valor);
        }
    return Texto;
}

// The generation wizard's check run to its end, its counters shown.
void EsperaVerificacao() {
    EsperaAte([] {
        auto* Verificados = TMotorista::Acha<QLabel>("PnVerificados");
        auto* Parar = TMotorista::Acha<QPushButton>("BbStop");
        return Verificados && Parar && Verificados->text() != u"0000000" && !Parar->isEnabled() &&
               TMotorista::Acha<QPushButton>("BtnAvancar")->isEnabled();
    });
}

// The first start: tips, the start dialog, a new declaration, its header, three beneficiaries (the
// last without values), the check, the mend, the delivery file, the printout and the exit.
void PrimeiraPartida(TMotorista& m) {
    m.Quando(
         TMotorista::Aberto("FoNovidade"),
         [&m] {
             m.Foto(QStringLiteral("dicas"));
             TMotorista::Tecla(Qt::Key_Escape);
         },
         "as dicas")
        .Quando(
            TMotorista::Aberto("FoInicial"),
            [&m] {
                m.Foto(QStringLiteral("inicial"));
                m.Clica("RbNova");
                m.Clica("OKBtn");
            },
            "o diálogo inicial")
        .Quando(
            TMotorista::Aberto("FoNovaDeclaracao"),
            [&m] {
                m.Exige("DeCpfCnpj")->setFocus(Qt::TabFocusReason);
                TMotorista::Digita(CnpjEmpresa);
                TMotorista::Tecla(Qt::Key_Return);
                TMotorista::Tecla(Qt::Key_Return);
                TMotorista::Digita(NomeEmpresa);
                m.Foto(QStringLiteral("nova-declaracao"));
                TMotorista::Tecla(Qt::Key_Return);
            },
            "o diálogo da nova declaração")
        .Quando([] { return TMotorista::Livre() && Velt2007->FrDeclaracao->isVisible(); },
                [&m] {
                    TFrInformacoesVelt* Fr = Velt2007->FrDeclaracao->FrInformacoesVelt;
                    TMotorista::Clica(Fr->DeNome);
                    Campo(m, "DeNome");
                    // The first nature of the list, by the arrow key.
                    if (TMotorista::Foco() == u"CbTipoDeclarante")
                        TMotorista::Tecla(Qt::Key_Down);
                    m.Anota(QStringLiteral("natureza"), Fr->CbTipoDeclarante->currentText());
                    Campo(m, "CbTipoDeclarante");
                    Campo(m, "RBNatNao");
                    Campo(m, "RbAdvNao");
                    Campo(m, "DeRespNoCnpj", CpfResponsavel);
                    Campo(m, "RbNaoRetificadora");
                    Campo(m, "RbNaoEncerramento");
                    Campo(m, "DblcResponsavel", CpfResponsavel);
                    Campo(m, "DeNomeResp", QStringLiteral("CARLOS PEREIRA"));
                    Campo(m, "DeDDD", QStringLiteral("61"));
                    Campo(m, "DeTelefone", QStringLiteral("32145678"));
                    Campo(m, "DeRamal");
                    Campo(m, "DeFax");
                    TMotorista::Digita(QStringLiteral("carlos@padaria.com.br"));
                    m.Foto(QStringLiteral("informacoes"));
                    TMotorista::ClicaAba(Velt2007->FrDeclaracao->PaginasDeclaracao,
                                         Velt2007->FrDeclaracao->TsBeneficiariosVelt);
                },
                "a declaração aberta na janela")
        .Quando([] { return TMotorista::Livre() && Beneficiarios()->isVisible(); },
                [&m] {
                    TFrBeneficiarios* f = Beneficiarios();
                    if (TMotorista::Foco() != u"DblcCodRet")
                        TMotorista::Clica(f->DblcCodRet);
                    Campo(m, "DblcCodRet", QStringLiteral("0561"));
                    Campo(m, "DeCpfCnpjBenef", CpfMaria);
                    Campo(m, "DeNomeBenef", QStringLiteral("MARIA DA SILVA"));
                    Mes(QStringLiteral("2000,00"), QStringLiteral("150,00"));
                    Mes(QStringLiteral("2100,00"), QStringLiteral("160,00"));
                    TMotorista::Clica(f->BbAdd);
                    Campo(m, "DeCpfCnpjBenef", CpfJose);
                    Campo(m, "DeNomeBenef", QStringLiteral("JOSE DE SOUZA"));
                    Mes(QStringLiteral("3000,00"), QStringLiteral("300,00"));
                    m.Foto(QStringLiteral("beneficiarios"));
                    TMotorista::Clica(f->BbAdd);
                    TMotorista::Tecla(Qt::Key_Backtab);
                    Campo(m, "DblcCodRet", QStringLiteral("0588"));
                    Campo(m, "DeCpfCnpjBenef", CpfAna);
                    Campo(m, "DeNomeBenef", QStringLiteral("ANA LIMA"));
                    // Without a value: the check finds it.
                    TMotorista::Atalho(Qt::Key_E);
                },
                "a página dos beneficiários")
        .Quando(
            [] {
                auto* Parar = TMotorista::Acha<QPushButton>("BbStop");
                return TMotorista::Acha("FoPendencias") && Parar && !Parar->isEnabled();
            },
            [&m] {
                m.Anota(QStringLiteral("erros"), TMotorista::Acha<QLabel>("PanelNumErros")->text());
                m.Foto(QStringLiteral("pendencias"));
                TMotorista::Acha("FoPendencias")->close();
            },
            "as pendências verificadas")
        .Quando([] { return TMotorista::Livre() && !TMotorista::Acha("FoPendencias"); },
                [&m] {
                    // The item without values is the last: mended there.
                    TFrBeneficiarios* f = Beneficiarios();
                    TMotorista::Clica(f->BbLast);
                    TMotorista::Clica(f->DgrRendimentos);
                    m.Anota(QStringLiteral("corrigido"), ItemNaTela());
                    Mes(QStringLiteral("1000,00"), QStringLiteral("15,00"));
                    TMotorista::Clica(f->BbFirst);
                    m.Foto(QStringLiteral("corrigido"));
                    TMotorista::Atalho(Qt::Key_G);
                },
                "a correção")
        .Quando(
            TMotorista::Aberto("FoAssistGeracao"),
            [&m] {
                m.Exige("DBLCUF")->setFocus(Qt::TabFocusReason);
                TMotorista::Digita(QStringLiteral("df"));
                m.Foto(QStringLiteral("gravacao-uf"));
                m.Clica("BtnAvancar");
                EsperaVerificacao();
                m.Foto(QStringLiteral("gravacao-verificacao"));
                m.Clica("BtnAvancar");
                auto* Disco = m.Exige<QComboBox>("DCBDisco");
                Disco->setFocus(Qt::TabFocusReason);
                TMotorista::Digita(QStringLiteral("c"));
                m.Anota(QStringLiteral("disco"), Disco->currentText());
                m.Foto(QStringLiteral("gravacao-unidade"));
                m.Clica("BtnAvancar");
            },
            "o assistente de gravação")
        .Quando([] { return TMotorista::Acha("RBNao") && TMotorista::Acha("RBNao")->isVisible(); },
                [&m] {
                    m.Foto(QStringLiteral("gravacao-transmitir"));
                    m.Clica("BtnAvancar");
                    m.Anota(QStringLiteral("sucesso"), m.Exige<QPlainTextEdit>("MeSucesso")->toPlainText());
                    m.Foto(QStringLiteral("gravacao-sucesso"));
                    m.Clica("BtnOK");
                },
                "a pergunta da transmissão")
        .Quando(
            TMotorista::Livre, [] { TMotorista::Atalho(Qt::Key_M); }, "a janela livre para imprimir")
        .Quando(
            TMotorista::Aberto("FoAssistRelatorios"),
            [&m] {
                m.Clica("BtnAvancar");
                m.Clica("RBDemaisRelatorios");
                m.Clica("BtnAvancar");
                m.Clica("RBListaBenef");
                m.Clica("BtnAvancar");
                m.Clica("RBImprimir");
                m.Foto(QStringLiteral("impressao"));
                m.Clica("BtnOK");
            },
            "o assistente de impressão")
        .Quando(
            [] {
                return TMotorista::Livre() && !QDir(PastaTrabalho() + QStringLiteral("/pdf"))
                                                   .entryList({QStringLiteral("*.pdf")})
                                                   .isEmpty();
            },
            [&m] {
                m.Foto(QStringLiteral("impresso"));
                Velt2007->close();
            },
            "o relatório impresso")
        .Responde(TextoMensagem(41), Qt::Key_S, "a pergunta da saída", "saida");
}

// The second start: the declaration opened from the start dialog, its beneficiaries read from the
// screen; a second copy comes meanwhile.
void SegundaPartida(TMotorista& m) {
    m.Quando(
         TMotorista::Aberto("FoInicial"),
         [&m] {
             m.Foto(QStringLiteral("inicial-de-novo"));
             m.Clica("CancelBtn");
         },
         "o diálogo inicial")
        .Quando(
            TMotorista::Livre,
            [&m] {
                m.Foto(QStringLiteral("janela"));
                TMotorista::Atalho(Qt::Key_A);
            },
            "a janela sem declaração")
        .Quando(
            TMotorista::Aberto("FoAbreDeclaracao"),
            [&m] {
                m.Foto(QStringLiteral("abrir"));
                m.Clica("OKBtn");
            },
            "o diálogo de abrir")
        .Quando([] { return TMotorista::Livre() && Velt2007->FrDeclaracao->isVisible(); },
                [&m] {
                    m.Anota(QStringLiteral("titulo"), Velt2007->windowTitle());
                    m.Anota(QStringLiteral("pronta"));
                },
                "a declaração aberta")
        .Quando([] { return QFileInfo::exists(PastaTrabalho() + QStringLiteral("/segunda-copia")); },
                [] {
                    TMotorista::ClicaAba(Velt2007->FrDeclaracao->PaginasDeclaracao,
                                         Velt2007->FrDeclaracao->TsBeneficiariosVelt);
                },
                "a segunda cópia")
        .Quando([] { return TMotorista::Livre() && Beneficiarios()->isVisible(); },
                [&m] {
                    TFrBeneficiarios* f = Beneficiarios();
                    TMotorista::Clica(f->BbFirst);
                    for (int i = 0; i < 3; ++i) {
                        m.Anota(QStringLiteral("item"), ItemNaTela());
                        if (i == 0)
                            m.Foto(QStringLiteral("reaberta"));
                        TMotorista::Clica(f->BbNext);
                    }
                    // April's income of the last item typed, and straight on to the summary: nothing
                    // but the change of page stores it.
                    TMotorista::Clica(f->DgrRendimentos);
                    f->DgrRendimentos->MoveCursor(1, 4);
                    TMotorista::Digita(QStringLiteral("700,00"));
                    TMotorista::ClicaAba(Velt2007->FrDeclaracao->PaginasDeclaracao,
                                         Velt2007->FrDeclaracao->TsResumo);
                    m.Anota(
                        QStringLiteral("abril"),
                        BancosTeste::Valor(BancosTeste::ArquivoDados(
                                               NomeBancoDeclaracao(CnpjEmpresa, QStringLiteral("2006"))),
                                           QStringLiteral("SELECT CAST(REND_04 AS INTEGER) FROM VELT_ITENS "
                                                          "WHERE TRIM(E_NR_PF_PJ) = '333444555'")));
                    m.Anota(QStringLiteral("resumo"), Velt2007->FrDeclaracao->FrResumo->DeTotRend->text());
                    m.Foto(QStringLiteral("resumo"));
                    Velt2007->close();
                },
                "os beneficiários")
        .Responde(TextoMensagem(41), Qt::Key_S, "a pergunta da saída");
}

// A start past the start dialog, on to the main window without a declaration; every message
// answered with its first button.
void AteAJanela(TMotorista& m) {
    m.RespondeMensagens();
    m.Quando(
        TMotorista::Aberto("FoInicial"), [&m] { m.Clica("CancelBtn"); }, "o diálogo inicial");
}

// The window read: whether a declaration is open, and which commands are there.
void AnotaJanela(TMotorista& m) {
    m.Anota(QStringLiteral("aberta"),
            Velt2007->FrDeclaracao->isVisible() ? QStringLiteral("sim") : QStringLiteral("não"));
    for (const char* Nome : {"MiNova", "MiAbrir", "MiRestaurarCopia"})
        m.Anota(QLatin1String(Nome), Velt2007->Acao(QLatin1String(Nome))->isEnabled()
                                         ? QStringLiteral("sim")
                                         : QStringLiteral("não"));
}

// Once the window is free: its picture, what it shows, and the exit.
void FotografaESai(TMotorista& m) {
    m.Quando(
        TMotorista::Livre,
        [&m] {
            m.Foto(QStringLiteral("janela"));
            AnotaJanela(m);
            Velt2007->close();
        },
        "a janela livre");
}

// The window as it comes, without the start dialog (a catalog that cannot be read), then the exit.
void Janela(TMotorista& m) {
    m.RespondeMensagens();
    FotografaESai(m);
}

// In and out, the messages answered.
void EntraESai(TMotorista& m) {
    AteAJanela(m);
    FotografaESai(m);
}

// The exit's backup fails as it packs.
void FalhaNaCopia(TMotorista& m) {
    AteAJanela(m);
    m.Quando(
        TMotorista::Livre,
        [] {
            TesteFalhaProximoPacote();
            Velt2007->close();
        },
        "a janela livre");
}

// The process dies while the exit's backup packs, once its gauge passes half; the test kills it
// when the file says so.
void MorteNaCopia(TMotorista& m) {
    AteAJanela(m);
    m.Quando(
        TMotorista::Livre,
        [&m] {
            auto* Vigia = new TVigiaExibicao(QStringLiteral("FormCopSegAuto"), [&m](QWidget& Janela) {
                auto* Gauge = Janela.findChild<QProgressBar*>(QStringLiteral("GaugeTotal"));
                QObject::connect(Gauge, &QProgressBar::valueChanged, [&m](int Valor) {
                    if (Valor < 50)
                        return;
                    m.Anota(QStringLiteral("meio"));
                    // Until the test ends the process.
                    char Resto[16];
                    while (std::fread(Resto, 1, sizeof Resto, stdin) > 0) {
                    }
                });
            });
            qApp->installEventFilter(Vigia);
            Velt2007->close();
        },
        "a janela livre");
}

// Messages answered as they come, and the declaration of the list opened from the start dialog.
TMotorista& AbreDaInicial(TMotorista& m) {
    m.RespondeMensagens();
    return m.Quando(
        TMotorista::Aberto("FoInicial"),
        [&m] {
            m.Clica("RbAbrir");
            m.Clica("OKBtn");
        },
        "o diálogo inicial");
}

// The declaration opened from the start dialog; what the window then shows.
void Abre(TMotorista& m) {
    AbreDaInicial(m)
        .Quando([] { return TMotorista::Livre() || TMotorista::Aberto("FoInicial")(); },
                [&m] {
                    // A declaration that does not open leaves the start dialog where it was.
                    if (QWidget* Inicial = TMotorista::Modal("FoInicial")) {
                        m.Foto(QStringLiteral("nao-abriu"));
                        m.Anota(QStringLiteral("inicial"));
                        TMotorista::Clica(Inicial->findChild<QPushButton*>(QStringLiteral("CancelBtn")));
                    }
                },
                "a janela ou o diálogo depois de abrir")
        .Quando(
            TMotorista::Livre,
            [&m] {
                m.Foto(QStringLiteral("aberta"));
                AnotaJanela(m);
                Velt2007->close();
            },
            "a janela depois de abrir");
}

// The process dies right after a new item was committed.
void MorteAoGravar(TMotorista& m) {
    AbreDaInicial(m)
        .Quando([] { return TMotorista::Livre() && Velt2007->FrDeclaracao->isVisible(); },
                [] {
                    TMotorista::ClicaAba(Velt2007->FrDeclaracao->PaginasDeclaracao,
                                         Velt2007->FrDeclaracao->TsBeneficiariosVelt);
                },
                "a declaração aberta")
        .Quando([] { return TMotorista::Livre() && Beneficiarios()->isVisible(); },
                [&m] {
                    TFrBeneficiarios* f = Beneficiarios();
                    TMotorista::Clica(f->BbAdd);
                    if (TMotorista::Foco() == u"DblcCodRet")
                        Campo(m, "DblcCodRet", QStringLiteral("0561"));
                    Campo(m, "DeCpfCnpjBenef", CpfJose);
                    Campo(m, "DeNomeBenef", QStringLiteral("JOSE DE SOUZA"));
                    Mes(QStringLiteral("3000,00"), QStringLiteral("300,00"));
                    TColecaoVeltItem::DefineGanchoTeste([&m](TColecaoVeltItem::TPontoTeste Ponto) {
                        if (Ponto != TColecaoVeltItem::TPontoTeste::AposConfirmar)
                            return;
                        m.Anota(QStringLiteral("confirmado"));
                        std::raise(SIGKILL);
                    });
                    TMotorista::Clica(f->BbAdd);
                },
                "a página dos beneficiários");
}

// The delivery drive goes away between the wizard's pages.
void UnidadeRemovida(TMotorista& m) {
    static bool Gravou = false;
    AbreDaInicial(m)
        .Quando([] { return TMotorista::Livre() && Velt2007->FrDeclaracao->isVisible(); },
                [] { TMotorista::Atalho(Qt::Key_G); }, "a declaração aberta")
        .Quando(
            TMotorista::Aberto("FoAssistGeracao"),
            [&m] {
                m.Exige("DBLCUF")->setFocus(Qt::TabFocusReason);
                TMotorista::Digita(QStringLiteral("df"));
                m.Clica("BtnAvancar");
                EsperaVerificacao();
                m.Clica("BtnAvancar");
                m.Exige("DCBDisco")->setFocus(Qt::TabFocusReason);
                TMotorista::Digita(QStringLiteral("c"));
                QDir(PastaTrabalho() + QStringLiteral("/volumes/c")).removeRecursively();
                m.Clica("BtnAvancar");
                Gravou = true;
            },
            "o assistente de gravação")
        // Not before the writing's page: the check runs the events while the step above waits.
        .Quando([] { return Gravou && TMotorista::Aberto("FoAssistGeracao")(); },
                [&m] {
                    m.Foto(QStringLiteral("unidade-removida"));
                    auto* Erro = TMotorista::Acha<QLabel>("LErro");
                    m.Anota(QStringLiteral("erro"), Erro && Erro->isVisible() ? Erro->text() : QString());
                    auto* Cancelar = TMotorista::Acha<QPushButton>("CancelBtn");
                    m.Clica(Cancelar && Cancelar->isEnabled() ? "CancelBtn" : "BtnOK");
                },
                "o assistente depois da gravação")
        .Quando(
            TMotorista::Livre, [] { Velt2007->close(); }, "a janela livre");
}

// The first user's copy waits in its window until the test lets it go.
void Espera(TMotorista& m) {
    AteAJanela(m);
    m.Quando(
         TMotorista::Livre, [&m] { m.Anota(QStringLiteral("pronta")); }, "a janela livre")
        .Quando([] { return QFileInfo::exists(PastaTrabalho() + QStringLiteral("/libera")); },
                [] { Velt2007->close(); }, "a vez de sair");
}

// The whole database restored from the exit's backup, through the wizard; the replacement stops
// once every file that goes is set aside, until the test lets it go on.
void RestauraComPausa(TMotorista& m) {
    // The checks' children are the built program: this one would run its tests in each.
    DefineProgramaFilhos(QStringLiteral(VELT_PROGRAMA_VELT2007));
    AteAJanela(m);
    const auto Pagina = [](int Numero) {
        return [Numero] {
            auto* f = dynamic_cast<TFormAssistRestCopSeg*>(TMotorista::Modal("FormAssistRestCopSeg"));
            return f && f->PaginaAtual == Numero ? f : nullptr;
        };
    };
    m.Quando(
         TMotorista::Livre, [] { Velt2007->Acao(QStringLiteral("MiRestaurarCopia"))->trigger(); },
         "a janela livre")
        .Quando(
            Pagina(1),
            [&m, Pagina] {
                TSubstituicaoArquivos::DefineGanchoTeste([&m](TSubstituicaoArquivos::TPontoTeste Ponto) {
                    if (Ponto != TSubstituicaoArquivos::TPontoTeste::AnterioresSeparados)
                        return;
                    m.Anota(QStringLiteral("separados"));
                    while (!QFileInfo::exists(PastaTrabalho() + QStringLiteral("/libera")))
                        usleep(10 * 1000);
                });
                TMotorista::Clica(Pagina(1)()->BtnAvancar);
            },
            "o assistente de restauração")
        .Quando(
            Pagina(8),
            [Pagina] {
                TMotorista::Clica(Pagina(8)()->RBCopBanco);
                TMotorista::Clica(Pagina(8)()->BtnAvancar);
            },
            "o tipo de cópia")
        .Quando(
            Pagina(2),
            [Pagina] {
                Pagina(2)()->EdArquivo->setText(QDir::toNativeSeparators(
                    qEnvironmentVariable("VELT2007_PASTA") + u'/' + NomePastaCopiaSeguranca.toString() +
                    u'/' + NomeCopiaAutomatica.toString()));
                TMotorista::Clica(Pagina(2)()->BtnAvancar);
            },
            "o pacote")
        .Quando(
            Pagina(6), [Pagina] { TMotorista::Clica(Pagina(6)()->BtnAvancar); }, "a contagem")
        .Quando(
            Pagina(4),
            [&m, Pagina] {
                m.Anota(QStringLiteral("restaurada"));
                TMotorista::Clica(Pagina(4)()->BtnOK);
            },
            "o fim da restauração")
        .Quando(
            TMotorista::Livre, [] { Velt2007->close(); }, "a janela depois da restauração");
}

// A start that must end before any window: what it says; a window that comes is noted and closed.
void Recusada(TMotorista& m) {
    m.RespondeMensagens();
    m.Quando(
        TMotorista::Livre,
        [&m] {
            m.Anota(QStringLiteral("janela"));
            Velt2007->close();
        },
        "a janela, que não devia vir");
}

const std::map<QString, void (*)(TMotorista&)> Roteiros = {
    {QStringLiteral("primeira"), &PrimeiraPartida},
    {QStringLiteral("segunda"), &SegundaPartida},
    {QStringLiteral("entra-e-sai"), &EntraESai},
    {QStringLiteral("falha-na-copia"), &FalhaNaCopia},
    {QStringLiteral("morte-na-copia"), &MorteNaCopia},
    {QStringLiteral("abre"), &Abre},
    {QStringLiteral("morte-ao-gravar"), &MorteAoGravar},
    {QStringLiteral("unidade-removida"), &UnidadeRemovida},
    {QStringLiteral("espera"), &Espera},
    // A second copy of the same kind, with its own notes.
    {QStringLiteral("espera-outra"), &Espera},
    {QStringLiteral("janela"), &Janela},
    {QStringLiteral("restaura-com-pausa"), &RestauraComPausa},
    {QStringLiteral("recusada"), &Recusada},
};

} // namespace

// The process the test starts: the program with its driver, never run on its own.
TEST(PontaAPontaMotorista, DISABLED_Programa) {
    const QString Trabalho = PastaTrabalho();
    ASSERT_FALSE(Trabalho.isEmpty());
    const auto Roteiro = Roteiros.find(qEnvironmentVariable("VELT_TESTE_ROTEIRO"));
    ASSERT_NE(Roteiro, Roteiros.end());
    // The program's own message dialog, answered by keys.
    InstalaDialogoMensagem();
    DefineUnidades(std::make_unique<TUnidadesTeste>(
        QList<TUnidade>{{u'C', Trabalho + QStringLiteral("/volumes/c"), TTipoUnidade::Fixa, false},
                        {u'D', qEnvironmentVariable("VELT2007_PASTA"), TTipoUnidade::Fixa, false}}));
    const TSoImpressoraPdf Pdf(Trabalho + QStringLiteral("/pdf"));
    TMotorista m(Trabalho + u'/' + Roteiro->first + QStringLiteral(".txt"),
                 qEnvironmentVariable("VELT_TESTE_FOTO"), qEnvironmentVariableIntValue("VELT_TESTE_FOTOS"));
    Roteiro->second(m);
    const int Resultado = ExecutaVelt2007(AplicacaoTeste());
    if (!m.Roteiro.Concluido())
        m.Anota(QStringLiteral("pendente"), m.Roteiro.Pendente());
    m.Anota(QStringLiteral("fim"), QString::number(Resultado));
    DefineUnidades(nullptr);
}

namespace {

class PontaAPontaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh installation: the catalog and the template, nothing else; the store's collections
        // in force, whatever a test before this one in the same process left.
        InstalaColecoesBanco();
        ErroBancoPrincipal = false;
        ErroBancoDeclaracao = false;
        BancosTeste::CriaCatalogoDoEsquema();
        BancosTeste::CriaModeloDoEsquema();
        QDir().mkpath(Trabalho.filePath(QStringLiteral("volumes/c")));
    }
    QProcessEnvironment Ambiente(const QString& Roteiro) const {
        QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
        a.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        a.insert(QStringLiteral("VELT_TESTE_TRABALHO"), Trabalho.path());
        a.insert(QStringLiteral("VELT_TESTE_ROTEIRO"), Roteiro);
        a.insert(QStringLiteral("VELT_TESTE_FOTOS"), QString::number(Fotos));
        // The pictures of a trial under its own name and its script's.
        const QString Teste = QLatin1String(::testing::UnitTest::GetInstance()->current_test_info()->name());
        a.insert(QStringLiteral("VELT_TESTE_FOTO"),
                 Teste == u"UmAnoDeUmUsuario" ? QStringLiteral("PontaAPonta")
                                              : QStringLiteral("Tentativa-") + Teste + u'-' + Roteiro);
        return a;
    }
    // Starts the program with its driver on that script, as this user or as another one.
    void Inicia(QProcess& p, const QString& Roteiro, const QProcessEnvironment& Mais = {},
                uid_t Usuario = geteuid()) {
        Atual = Roteiro;
        QFile::remove(Trabalho.filePath(Roteiro + QStringLiteral(".txt")));
        QProcessEnvironment a = Ambiente(Roteiro);
        for (const QString& Nome : Mais.keys())
            a.insert(Nome, Mais.value(Nome));
        p.setProcessEnvironment(a);
        p.setProcessChannelMode(QProcess::MergedChannels);
        const QString Programa = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        const QStringList Argumentos{QStringLiteral("--gtest_also_run_disabled_tests"),
                                     QStringLiteral("--gtest_filter=PontaAPontaMotorista.DISABLED_Programa")};
        if (Usuario == geteuid())
            p.start(Programa, Argumentos);
        else
            IniciaComoUsuario(p, Usuario, Programa, Argumentos);
        ASSERT_TRUE(EsperaInicio(p));
    }
    // Waits for the end of the process; its output goes to the failure's text.
    bool Termina(QProcess& p) {
        if (!EsperaFim(p)) {
            p.kill();
            EsperaFim(p);
            ADD_FAILURE() << "o programa não terminou";
        }
        Saida = QString::fromLocal8Bit(p.readAll());
        LeResultado();
        Fotos += int(Valores("foto").size());
        EXPECT_EQ(p.exitCode(), 0) << Saida.toStdString();
        EXPECT_EQ(Valor("fim"), QStringLiteral("0")) << Saida.toStdString();
        EXPECT_EQ(Valor("falha"), QString()) << Saida.toStdString() << Anotado().toStdString();
        EXPECT_EQ(Valor("pendente"), QString()) << Saida.toStdString();
        return p.exitCode() == 0 && Valor("fim") == u"0";
    }
    bool Roda(const QString& Roteiro) {
        QProcess p;
        Inicia(p, Roteiro);
        return Termina(p);
    }
    void LeResultado() { LeResultado(Atual); }
    void LeResultado(const QString& Roteiro) {
        Linhas.clear();
        QFile f(Trabalho.filePath(Roteiro + QStringLiteral(".txt")));
        if (!f.open(QIODevice::ReadOnly))
            return;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (const int Tab = l.indexOf('\t'); Tab >= 0)
                Linhas.push_back({QString::fromUtf8(l.left(Tab)), QString::fromUtf8(l.mid(Tab + 1))});
    }
    // Everything the driver wrote, for a failure's text.
    QString Anotado() const {
        QString Texto;
        for (const auto& [c, v] : Linhas)
            Texto += c + QStringLiteral(": ") + v + u'\n';
        return Texto;
    }
    // The first value of that key, empty when none.
    QString Valor(const char* Chave) const {
        for (const auto& [c, v] : Linhas)
            if (c == QLatin1String(Chave))
                return v;
        return {};
    }
    QStringList Valores(const char* Chave) const {
        QStringList l;
        for (const auto& [c, v] : Linhas)
            if (c == QLatin1String(Chave))
                l << v;
        return l;
    }
    QString NaDeclaracao(const QString& Sql) const {
        return BancosTeste::Valor(
            BancosTeste::ArquivoDados(NomeBancoDeclaracao(CnpjEmpresa, QStringLiteral("2006"))), Sql);
    }
    QString NoCatalogo(const QString& Sql) const {
        return BancosTeste::Valor(BancosTeste::ArquivoDados(NomeBancoCatalogo.toString()), Sql);
    }
    // The automatic backup's files, by name.
    QStringList ConteudoCopia() const {
        QTemporaryDir Destino;
        const QString Pacote =
            Pasta.Arquivo(NomePastaCopiaSeguranca.toString() + u'/' + NomeCopiaAutomatica.toString());
        if (Descomprimir(QFile::encodeName(Pacote).data(), QFile::encodeName(Destino.path()).data(),
                         nullptr) != 1)
            return {};
        return QDir(Destino.path()).entryList(QDir::Files, QDir::Name);
    }
    bool Escutando() const {
        return EsperaAte([] {
            QLocalSocket s;
            s.connectToServer(PastaInstanciaUnica(false) + u'/' + QLatin1String(NomeSocketInstancia));
            const bool Ok = s.waitForConnected(100);
            s.abort();
            return Ok;
        });
    }

    TPastaTemporaria Pasta;
    QTemporaryDir Trabalho;
    QString Saida;
    QString Atual;
    int Fotos = 0;
    std::vector<std::pair<QString, QString>> Linhas;
};

} // namespace

TEST_F(PontaAPontaTest, UmAnoDeUmUsuario) {
    ASSERT_TRUE(Roda(QStringLiteral("primeira")));
    // The check found the item without values, and only it.
    EXPECT_EQ(Valor("erros"), QStringLiteral("0000001"));
    EXPECT_EQ(Valor("corrigido"), QStringLiteral("0588;333.444.555-08;ANA LIMA"));
    EXPECT_EQ(Valor("natureza"), QStringLiteral("Pessoa Jurídica de Direito Privado"));
    EXPECT_EQ(Valores("mensagem"), QStringList{TextoMensagem(41)});
    EXPECT_TRUE(Valor("disco").startsWith(QStringLiteral("c:"))) << Valor("disco").toStdString();
    EXPECT_TRUE(Valor("sucesso").startsWith(QStringLiteral("Você gravou sua declaração com sucesso.")))
        << Valor("sucesso").toStdString();

    // The catalog and the declaration hold what was typed.
    EXPECT_EQ(NoCatalogo(QStringLiteral(
                  "SELECT TRIM(NR_PF_PJ) || ' ' || AN_RETENCA || ' ' || NM_NM_EMPR FROM VELTS")),
              QStringLiteral("112223330001 2006 ") + NomeEmpresa);
    EXPECT_EQ(
        NaDeclaracao(QStringLiteral(
            "SELECT LIST(TRIB_TRIBU || ':' || TRIM(E_NR_PF_PJ) || ':' || CAST(REND_01 AS INTEGER) || '/' || "
            "CAST(IRRF_01 AS INTEGER) || ':' || CAST(REND_02 AS INTEGER) || '/' || CAST(IRRF_02 AS INTEGER), "
            "' ') FROM (SELECT * FROM VELT_ITENS ORDER BY E_NR_PF_PJ)")),
        QStringLiteral(
            "0561:111222333:2000/150:2100/160 0561:222333444:3000/300:0/0 0588:333444555:1000/15:0/0"));

    // The delivery file: its text unpacked, its header's CRC that of the text.
    const QString PastaEntrega =
        Trabalho.filePath(QStringLiteral("volumes/c/Declaracoes Gravadas OKV/Velt2007/") + CnpjEmpresa +
                          QStringLiteral("/2006"));
    const QStringList Entregas = QDir(PastaEntrega).entryList({QStringLiteral("*.dec")}, QDir::Files);
    ASSERT_EQ(Entregas.size(), 1) << PastaEntrega.toStdString();
    const QString Entrega = PastaEntrega + u'/' + Entregas[0];
    QTemporaryDir Texto;
    ASSERT_EQ(
        DescomprimirVelt(QFile::encodeName(Entrega).data(), QFile::encodeName(Texto.path()).data(), nullptr),
        1);
    QFile Declar(Texto.filePath(NomeArquivoDeclaracao.toString()));
    ASSERT_TRUE(Declar.open(QIODevice::ReadOnly));
    const QByteArray Conteudo = Declar.readAll();
    EXPECT_TRUE(Conteudo.contains("MARIA DA SILVA"));
    EXPECT_TRUE(Conteudo.contains("ANA LIMA"));
    int32_t Tamanho = int32_t(Conteudo.size());
    int32_t Crc = -1;
    Crc = ~CalculaCRC32(Conteudo.constData(), &Tamanho, &Crc);
    QFile Cabecalho(Entrega);
    ASSERT_TRUE(Cabecalho.open(QIODevice::ReadOnly));
    EXPECT_EQ(Cabecalho.read(111).mid(101, 10), QByteArray::number(quint32(Crc)).rightJustified(10, '0'));

    // The printout.
    const QStringList Pdfs =
        QDir(Trabalho.filePath(QStringLiteral("pdf"))).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(Pdfs.size(), 1);
    const QString Pdf = Trabalho.filePath(QStringLiteral("pdf/") + Pdfs[0]);
    const QString TextoPdf = PaginasPdf::Texto(Pdf);
    EXPECT_TRUE(TextoPdf.contains(QStringLiteral("Relatório com Lista de Beneficiários")))
        << TextoPdf.toStdString();
    for (const char* Nome : {"MARIA DA SILVA", "JOSE DE SOUZA", "ANA LIMA"})
        EXPECT_TRUE(TextoPdf.contains(QLatin1String(Nome))) << Nome;
    EXPECT_EQ(PaginasPdf::Imagens(Pdf, QStringLiteral("PontaAPonta-relatorio"), 1, 1).size(), 1);

    // The backup of the exit, and nothing of the delivery's work left in the data folder.
    const QStringList Copia = ConteudoCopia();
    EXPECT_TRUE(Copia.contains(NomeBancoCatalogo.toString())) << Copia.join(u' ').toStdString();
    EXPECT_TRUE(Copia.contains(NomeBancoDeclaracao(CnpjEmpresa, QStringLiteral("2006")), Qt::CaseInsensitive))
        << Copia.join(u' ').toStdString();
    for (const QStringView Nome : {NomeArquivoDeclaracao, NomeArquivoRecibo})
        EXPECT_FALSE(QFileInfo::exists(Pasta.Arquivo(QStringLiteral("DADOS/") + Nome.toString())));

    // Again: the declaration as typed; a second copy of the built program ends at once and the
    // first stays.
    QProcess Segunda;
    Inicia(Segunda, QStringLiteral("segunda"));
    ASSERT_TRUE(Escutando());
    QProcess Outra;
    Outra.setProcessEnvironment(Ambiente({}));
    Outra.start(QStringLiteral(VELT_PROGRAMA_VELT2007), {});
    ASSERT_TRUE(EsperaFim(Outra));
    EXPECT_EQ(Outra.exitCode(), 0);
    EXPECT_EQ(Segunda.state(), QProcess::Running);
    QFile(Trabalho.filePath(QStringLiteral("segunda-copia"))).open(QIODevice::WriteOnly);
    ASSERT_TRUE(Termina(Segunda));
    EXPECT_EQ(
        Valores("item"),
        (QStringList{QStringLiteral("0561;111.222.333-96;MARIA DA SILVA;1.1=2.000,00;1.3=150,00;2.1=2.100,00;"
                                    "2.3=160,00"),
                     QStringLiteral("0561;222.333.444-05;JOSE DE SOUZA;1.1=3.000,00;1.3=300,00"),
                     QStringLiteral("0588;333.444.555-08;ANA LIMA;1.1=1.000,00;1.3=15,00")}));
    // The income typed just before the summary's tab was clicked: stored by the change of page, and
    // counted by the summary it shows.
    EXPECT_EQ(Valor("abril"), QStringLiteral("700"));
    EXPECT_EQ(Valor("resumo"), QStringLiteral("8.800,00"));
    EXPECT_EQ(Valores("mensagem"), QStringList{TextoMensagem(41)});
}

namespace {

// What an unlucky user meets: a company's declaration with one item, ready to be written, and the
// tips already seen.
class TentativasTest : public PontaAPontaTest {
protected:
    void SetUp() override {
        PontaAPontaTest::SetUp();
        {
            TDeclaracoesRelatorio Bases;
            TVelt& v = Bases.Nova(CnpjEmpresa, NomeEmpresa);
            v.SetNatureza(v.GetNaturezas().GetTodas()[0].get());
            Bases.Salva(v);
            TDeclaracoesRelatorio::Item(
                v, v, {QStringLiteral("0561"), CpfMaria, QStringLiteral("MARIA DA SILVA"), 2000, 0, 200});
            v.LiberaColecoes();
        }
        TColecao::LiberaBancos();
        Pasta.Grava(QStringLiteral("Velt2007.ini"), "[Geral]\r\nJahMostrou=1\r\n");
    }
    QString Banco() const {
        return BancosTeste::ArquivoDados(NomeBancoDeclaracao(CnpjEmpresa, QStringLiteral("2006")));
    }
    QByteArray Pacote() const {
        QFile f(Pasta.Arquivo(NomePastaCopiaSeguranca.toString() + u'/' + NomeCopiaAutomatica.toString()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The messages of the run other than the exit question; none in the engine's own words.
    QStringList Mensagens() const {
        QStringList l;
        for (const QString& t : Valores("mensagem")) {
            if (t == TextoMensagem(41))
                continue;
            for (const char* Cru :
                 {"SQL", "isc_", "I/O error", "Firebird", "database", "lock", "Error while"})
                EXPECT_FALSE(t.contains(QLatin1String(Cru), Qt::CaseInsensitive)) << t.toStdString();
            l << t;
        }
        return l;
    }
    int Itens() const { return NaDeclaracao(QStringLiteral("SELECT COUNT(*) FROM VELT_ITENS")).toInt(); }
    QString Dados() const { return Pasta.Arquivo(NomePastaDados.toString()); }

    // What stands where the data folder's lock goes before two copies start one after the other.
    struct TCasoTrava {
        const char* Nome;
        std::function<bool(const QString& Trava)> Planta;
        // flock refused so, through the preloaded shim, for both copies.
        int ErroTrava;
        // Who starts first; the second is this user.
        uid_t Primeira;
        // 0: the first runs; else the error it says it cannot run for.
        int ErroPrimeira;
    };
    // The first copy starts and, when it runs, stays while the second starts. A copy that runs beside
    // another, or that is refused and changes anything of the data folder, is a fault; a refused copy
    // says why in one message that names the folder.
    void DuasCopias(const TCasoTrava& c, const QProcessEnvironment& OutroUsuario = {}) {
        SCOPED_TRACE(c.Nome);
        const QString Trava = Dados() + u'/' + NomeTravaPastaDados.toString();
        QFile::remove(Trava);
        QDir(Trava).removeRecursively();
        // What a start's clean-up would take away: the work folders of another copy.
        Pasta.Grava(QStringLiteral("DADOS/TEMP/Restauracao1/Outro.txt"), "novo");
        Pasta.Grava(QStringLiteral("DADOS/TEMP/Pacote1/pedaco"), "pacote");
        ASSERT_TRUE(c.Planta(Trava));
        QProcessEnvironment Ambiente;
        if (c.ErroTrava != 0) {
            Ambiente.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELT_RECUSA_TRAVA));
            Ambiente.insert(QStringLiteral("VELT_TESTE_ERRO_TRAVA"), QString::number(c.ErroTrava));
        }
        QProcessEnvironment DaPrimeira = Ambiente;
        if (c.Primeira != geteuid())
            for (const QString& Nome : OutroUsuario.keys())
                DaPrimeira.insert(Nome, OutroUsuario.value(Nome));
        const auto Libera = [&](QProcess& p, const char* Roteiro) {
            QFile(Trabalho.filePath(QStringLiteral("libera"))).open(QIODevice::WriteOnly);
            Atual = QLatin1String(Roteiro);
            Termina(p);
            QFile::remove(Trabalho.filePath(QStringLiteral("libera")));
        };
        // A copy that should have been refused and runs is let go, the fault said.
        bool Trabalhou = false;
        const auto Recusada = [&](QProcess& p, const char* Roteiro, const QString& Texto, const char* Fim) {
            if (EsperaAnotacao(p, "pronta")) {
                Trabalhou = true;
                Libera(p, Roteiro);
                FAIL() << "a cópia trabalhou na pasta de dados";
            }
            ASSERT_TRUE(p.state() == QProcess::NotRunning || EsperaFim(p));
            LeResultado();
            EXPECT_EQ(Valores("mensagem"), QStringList{QString(Texto).replace(u'\r', u'|')})
                << Anotado().toStdString() << QString::fromLocal8Bit(p.readAll()).toStdString();
            EXPECT_EQ(Valor("fim"), QLatin1String(Fim));
        };

        const QMap<QString, QByteArray> Antes = RetratoPasta(Dados());
        QProcess Primeira;
        Inicia(Primeira, QStringLiteral("espera"), DaPrimeira, c.Primeira);
        QString Recusa;
        if (c.ErroPrimeira == 0) {
            const bool PrimeiraRoda = EsperaAnotacao(Primeira, "pronta");
            ASSERT_TRUE(PrimeiraRoda) << Anotado().toStdString();
            // It holds a plain file under the name now.
            struct stat Info {};
            EXPECT_EQ(lstat(QFile::encodeName(Trava).constData(), &Info), 0);
            EXPECT_TRUE(S_ISREG(Info.st_mode));
            Recusa = TextoPastaDadosEmUso(Dados());
        } else {
            Recusada(Primeira, "espera", TextoPastaDadosSemTrava(Dados(), c.ErroPrimeira), "1");
            if (Trabalhou)
                return;
            EXPECT_TRUE(RetratoPasta(Dados()) == Antes);
            // Another user refused, this user may work there; else both are refused alike.
            if (c.Primeira == geteuid())
                Recusa = TextoPastaDadosSemTrava(Dados(), c.ErroPrimeira);
        }

        const QMap<QString, QByteArray> DaSegunda = RetratoPasta(Dados());
        // Another runtime folder (another session), so that only the data folder can keep it out.
        QTemporaryDir Execucao(ModeloPastaCurta());
        ASSERT_EQ(chmod(QFile::encodeName(Execucao.path()).constData(), 0700), 0);
        Ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), Execucao.path());
        QProcess Segunda;
        Inicia(Segunda, QStringLiteral("espera-outra"), Ambiente);
        if (Recusa.isEmpty()) {
            EXPECT_TRUE(EsperaAnotacao(Segunda, "pronta")) << Anotado().toStdString();
            Libera(Segunda, "espera-outra");
        } else {
            Recusada(Segunda, "espera-outra", Recusa, c.ErroPrimeira == 0 ? "0" : "1");
            EXPECT_EQ(RetratoPasta(Dados()).keys(), DaSegunda.keys());
            EXPECT_TRUE(RetratoPasta(Dados()) == DaSegunda);
        }
        if (c.ErroPrimeira == 0)
            Libera(Primeira, "espera");
    }
    // Waits until the result file of the running script holds that key (or the process ended).
    bool EsperaAnotacao(QProcess& p, const char* Chave) {
        return EsperaAte([&] {
                   LeResultado();
                   return Valores(Chave).size() > 0 || p.state() == QProcess::NotRunning;
               }) &&
               Valores(Chave).size() > 0;
    }
};

} // namespace

TEST_F(TentativasTest, PacoteQueFalhaNaSaidaDeixaOAnteriorEAvisa) {
    ASSERT_TRUE(Roda(QStringLiteral("entra-e-sai")));
    const QByteArray Anterior = Pacote();
    ASSERT_FALSE(Anterior.isEmpty());
    ASSERT_TRUE(Roda(QStringLiteral("falha-na-copia")));
    EXPECT_EQ(Pacote(), Anterior);
    EXPECT_EQ(Mensagens().size(), 1) << Valores("mensagem").join(u'\n').toStdString();
}

TEST_F(TentativasTest, MorteDuranteACopiaDaSaidaDeixaOAnteriorEAProximaPartidaVem) {
    ASSERT_TRUE(Roda(QStringLiteral("entra-e-sai")));
    const QByteArray Anterior = Pacote();
    ASSERT_FALSE(Anterior.isEmpty());
    {
        QProcess p;
        Inicia(p, QStringLiteral("morte-na-copia"));
        EXPECT_TRUE(EsperaAnotacao(p, "meio")) << QString::fromLocal8Bit(p.readAll()).toStdString();
        p.kill();
        ASSERT_TRUE(EsperaFim(p));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    }
    EXPECT_EQ(Pacote(), Anterior);
    // The lock, the socket and the engine's files of the dead copy keep nothing from the next.
    ASSERT_TRUE(Roda(QStringLiteral("entra-e-sai")));
    EXPECT_EQ(Valor("MiNova"), QStringLiteral("sim"));
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(u'\n').toStdString();
    EXPECT_NE(Pacote(), Anterior);
    EXPECT_TRUE(ConteudoCopia().contains(NomeBancoCatalogo.toString()));
}

TEST_F(TentativasTest, MorteLogoDepoisDeGravarNaoPerdeOGravado) {
    {
        QProcess p;
        Inicia(p, QStringLiteral("morte-ao-gravar"));
        ASSERT_TRUE(EsperaFim(p));
        LeResultado();
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << QString::fromLocal8Bit(p.readAll()).toStdString();
        EXPECT_EQ(Valores("confirmado").size(), 1) << Valores("falha").join(u' ').toStdString();
    }
    ASSERT_TRUE(Roda(QStringLiteral("abre")));
    EXPECT_EQ(Valor("aberta"), QStringLiteral("sim"));
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(u'\n').toStdString();
    EXPECT_EQ(Itens(), 2);
    EXPECT_EQ(
        NaDeclaracao(QStringLiteral("SELECT COUNT(*) FROM BENEFICIARIOS WHERE NM_NM_EMPR = 'JOSE DE SOUZA'")),
        QStringLiteral("1"));
}

TEST_F(TentativasTest, BancoDaDeclaracaoSumidoOuEstragadoAvisaSemCair) {
    QTemporaryDir Guarda;
    const QString Copia = Guarda.filePath(QStringLiteral("banco.fdb"));
    ASSERT_TRUE(QFile::copy(Banco(), Copia));
    struct TCaso {
        const char* Nome;
        std::function<void()> Estraga;
    };
    const TCaso Casos[] = {
        {"sumido", [this] { QFile::remove(Banco()); }},
        {"lixo",
         [this] {
             QFile::remove(Banco());
             QFile f(Banco());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(16384, 'x'));
         }},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        QFile::remove(Banco());
        ASSERT_TRUE(QFile::copy(Copia, Banco()));
        QFile(Banco()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        c.Estraga();
        ASSERT_TRUE(Roda(QStringLiteral("abre")));
        EXPECT_EQ(Valor("aberta"), QStringLiteral("não"));
        // Said once as it opens (the exit's backup then says that it could not be made).
        const QStringList Ditas = Mensagens();
        ASSERT_FALSE(Ditas.isEmpty());
        EXPECT_TRUE(Ditas[0].startsWith(QStringLiteral("Não foi possível estabelecer a conexão")))
            << Ditas[0].toStdString();
        // The row stays in the catalog.
        EXPECT_EQ(NoCatalogo(QStringLiteral("SELECT COUNT(*) FROM VELTS")), QStringLiteral("1"));
    }
}

TEST_F(TentativasTest, UnidadeRemovidaEntreAsPaginasDoAssistente) {
    ASSERT_TRUE(Roda(QStringLiteral("unidade-removida")));
    // The wizard says that the drive is gone, and writes nothing.
    EXPECT_EQ(Mensagens(), QStringList{TFoAssistGeracao::TextoUnidadeAusente.arg(QStringLiteral("C"))});
    QStringList Entregas;
    for (QDirIterator i(Trabalho.path(), {QStringLiteral("*.dec")}, QDir::Files,
                        QDirIterator::Subdirectories);
         i.hasNext();)
        Entregas << i.next();
    EXPECT_TRUE(Entregas.isEmpty()) << Entregas.join(u' ').toStdString();
}

// Two copies on one program folder, each with a runtime folder of its own (a second user, a second
// session): the second, started while the first restores the whole database, finishes or undoes
// nothing of the first's, removes none of its work folders, says why and ends; the first then
// finishes, and no declaration is lost.
TEST_F(TentativasTest, SegundaCopiaDuranteARestauracaoDaPrimeiraNaoMexeEmNada) {
    // The package: the exit's backup.
    ASSERT_TRUE(Roda(QStringLiteral("entra-e-sai")));
    QProcess Primeira;
    Inicia(Primeira, QStringLiteral("restaura-com-pausa"));
    ASSERT_TRUE(EsperaAnotacao(Primeira, "separados")) << Anotado().toStdString();
    const QString Dados = Pasta.Arquivo(NomePastaDados.toString());
    const QString Temp = Dados + u'/' + NomePastaTemp.toString();
    const QMap<QString, QByteArray> Antes = ConteudosPasta(Temp);
    ASSERT_TRUE(Antes.contains(NomeDiarioSubstituicao.toString()));
    ASSERT_TRUE(Antes.contains(NomePastaAnterior.toString() + u'/' + NomeBancoCatalogo.toString()));

    QTemporaryDir OutraExecucao(ModeloPastaCurta());
    QFile::setPermissions(OutraExecucao.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment Outra;
    Outra.insert(QStringLiteral("XDG_RUNTIME_DIR"), OutraExecucao.path());
    {
        QProcess Segunda;
        Inicia(Segunda, QStringLiteral("recusada"), Outra);
        ASSERT_TRUE(EsperaFim(Segunda));
        LeResultado();
        EXPECT_EQ(Segunda.exitCode(), 0) << QString::fromLocal8Bit(Segunda.readAll()).toStdString();
        EXPECT_EQ(Valor("fim"), QStringLiteral("0"));
        EXPECT_EQ(Valor("janela"), QString()) << Anotado().toStdString();
        // The driver's notes keep a line break as "|".
        EXPECT_EQ(Valores("mensagem"), QStringList{TextoPastaDadosEmUso(Dados).replace(u'\r', u'|')});
    }
    EXPECT_EQ(ConteudosPasta(Temp).keys(), Antes.keys());
    EXPECT_TRUE(ConteudosPasta(Temp) == Antes);

    QFile(Trabalho.filePath(QStringLiteral("libera"))).open(QIODevice::WriteOnly);
    Atual = QStringLiteral("restaura-com-pausa");
    ASSERT_TRUE(Termina(Primeira));
    EXPECT_EQ(Valores("restaurada").size(), 1) << Anotado().toStdString();
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(u'\n').toStdString();
    // The declaration came back whole, with its row.
    EXPECT_EQ(NoCatalogo(QStringLiteral("SELECT COUNT(*) FROM VELTS")), QStringLiteral("1"));
    EXPECT_EQ(Itens(), 1);
}

// Where the data folder's lock cannot be had as it stands, no two copies work there at once: what
// stands under the lock's name that is no plain file gives way to one (the link's target untouched),
// and a copy that still finds no lock says why, naming the folder, and ends having changed nothing.
TEST_F(TentativasTest, SemATravaDaPastaDeDadosNaoHaDuasCopias) {
    const QString Fora = Trabalho.filePath(QStringLiteral("fora"));
    QFile Alvo(Fora);
    ASSERT_TRUE(Alvo.open(QIODevice::WriteOnly));
    Alvo.write("alheio");
    Alvo.close();
    const TEstadoCaminho AlvoAntes = EstadoCaminho(Fora);
    // The file of a folder used before, with the modes it is given.
    const auto Arquivo = [](const QString& t) {
        return QFile(t).open(QIODevice::WriteOnly) && chmod(QFile::encodeName(t).constData(), 0600) == 0;
    };
    const uid_t Eu = geteuid();
    const TCasoTrava Casos[] = {
        {"um link", [&](const QString& t) { return QFile::link(Fora, t); }, 0, Eu, 0},
        {"um FIFO", [](const QString& t) { return mkfifo(QFile::encodeName(t).constData(), 0666) == 0; }, 0,
         Eu, 0},
        {"uma pasta vazia", [](const QString& t) { return QDir().mkpath(t); }, 0, Eu, 0},
        {"uma pasta com um arquivo",
         [](const QString& t) {
             QFile f(t + QStringLiteral("/guardado"));
             return QDir().mkpath(t) && f.open(QIODevice::WriteOnly) && f.write("x") == 1;
         },
         0, Eu, ENOTEMPTY},
        {"um disco sem bloqueios (ENOLCK)", Arquivo, ENOLCK, Eu, ENOLCK},
        {"um disco sem bloqueios (EOPNOTSUPP)", Arquivo, EOPNOTSUPP, Eu, EOPNOTSUPP},
    };
    for (const TCasoTrava& c : Casos)
        DuasCopias(c);
    EXPECT_TRUE(EstadoCaminho(Fora) == AlvoAntes);
}

// A user who may read the data folder but not write it is refused, saying so; its owner then works
// there.
TEST_F(TentativasTest, QuemNaoPodeGravarNaPastaDeDadosNaoTrabalhaNela) {
    if (const QString Motivo = SemOutroUsuario(); !Motivo.isEmpty())
        GTEST_SKIP() << Motivo.toStdString();
    QTemporaryDir Raiz(ModeloPastaCurta());
    const QString Casa = Raiz.filePath(QStringLiteral("casa"));
    const QString Execucao = Raiz.filePath(QStringLiteral("execucao"));
    ASSERT_TRUE(QDir().mkpath(Casa) && QDir().mkpath(Execucao));
    ASSERT_EQ(chmod(QFile::encodeName(Raiz.path()).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(Execucao).constData(), 0700), 0);
    ASSERT_TRUE(DaAoUsuario(Casa, UsuarioTeste) && DaAoUsuario(Execucao, UsuarioTeste));
    // The program folder and its files readable by all, the data folder written by its owner only;
    // the driver's notes written by both.
    for (const QString& p : {Pasta.Caminho(), Dados(), Trabalho.path()})
        ASSERT_EQ(chmod(QFile::encodeName(p).constData(), p == Trabalho.path() ? 0777 : 0755), 0);
    QProcessEnvironment Outro;
    Outro.insert(QStringLiteral("HOME"), Casa);
    Outro.insert(QStringLiteral("XDG_CONFIG_HOME"), Casa + QStringLiteral("/config"));
    Outro.insert(QStringLiteral("XDG_CACHE_HOME"), Casa + QStringLiteral("/cache"));
    Outro.insert(QStringLiteral("XDG_RUNTIME_DIR"), Execucao);
    Outro.insert(QStringLiteral("FIREBIRD_LOCK"), Execucao + QStringLiteral("/firebird"));
    Outro.insert(QStringLiteral("TMPDIR"), Casa);
    DuasCopias(
        {"uma pasta que o outro usuário só lê", [](const QString&) { return true; }, 0, UsuarioTeste, EACCES},
        Outro);
}

// The program folder and its data folder made read-only by their owner: no lock of the data can be
// made there, and the program says that the folder cannot be written and ends.
TEST_F(TentativasTest, PastaDoProgramaSemPermissaoDeEscrita) {
    if (geteuid() == 0)
        GTEST_SKIP() << "como root a pasta sem permissão de escrita ainda é gravada";
    QFile::remove(Dados() + u'/' + NomeTravaPastaDados.toString());
    const auto SoLeitura = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    const auto Todas = SoLeitura | QFileDevice::WriteOwner;
    QFile::setPermissions(Pasta.Caminho(), SoLeitura);
    QFile::setPermissions(Dados(), SoLeitura);
    const QMap<QString, QByteArray> Antes = RetratoPasta(Dados());
    QProcess p;
    Inicia(p, QStringLiteral("janela"));
    const bool Terminou = EsperaFim(p);
    LeResultado();
    const bool Igual = RetratoPasta(Dados()) == Antes;
    QFile::setPermissions(Dados(), Todas);
    QFile::setPermissions(Pasta.Caminho(), Todas);
    ASSERT_TRUE(Terminou);
    EXPECT_EQ(Valores("mensagem"), QStringList{TextoPastaDadosSemTrava(Dados(), EACCES).replace(u'\r', u'|')})
        << Anotado().toStdString();
    EXPECT_EQ(Valor("fim"), QStringLiteral("1"));
    EXPECT_TRUE(Igual);
}

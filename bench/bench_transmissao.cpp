// The hand-over to the transmission program against the transmission library called in a plain
// loop, and the generation wizard against the verification and the writer called directly.
//
//   bench_transmissao [files [items [rounds]]]   (default 200 files, 100000 items, 7 rounds)
//
// "ratio hand-over/library": copies of one delivery file written by the writer, sent through
// TFrResultTrans::Envia with its window shown offscreen / the same number of copies sent by
// EnviarDeclaracaoEx in a plain loop (the library loaded, the buffers filled, nothing shown); goal
// 0.8 or more.
// "ratio generation wizard/writer": the verification frame's ExecutaVerificacao and
// TArquivoVelt::Gera called directly on the declaration of the benchmarks / the generation wizard
// driven from code over the same declaration, from its first page's Avançar to the question of the
// transmission (the verification and the writing with their pages shown); goal 0.9 or more.
// Each round runs both sides of a comparison, in turns of which goes first; every figure is the
// median of the rounds with their lowest and highest in brackets, the ratio that of the rounds'
// ratios. The processor's milliseconds per file tell the hand-over's own work from the disk's.
// Fails unless every receipt left beside a file (the loop's, the hand-over's and the wizard's own
// transmission) passes the receipt check.

#include "ArquivoIni.h"
#include "ArquivoVelt.h"
#include "AssistGeracao.h"
#include "DeclaracaoBench.h"
#include "Dll.h"
#include "FResultTrans.h"
#include "FonteCodigos.h"
#include "GravadorMensagens.h"
#include "IBColecaoVelt.h"
#include "NomesArquivos.h"
#include "PastaTemporaria.h"
#include "Pastas.h"
#include "ProgramaTransmissao.h"
#include "ReciboEntrega.h"
#include "Rodadas.h"
#include "TelaBench.h"
#include "UnidadeBench.h"
#include "VeltLookupCombo.h"
#include "VeltVerifica.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// Rounds of each comparison by default, in turns of which side goes first.
constexpr int RodadasPadrao = 7;

constexpr QFile::Permissions Modo = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// Our stand-ins of the transmission program in a folder of the run, and pon-tex.ini naming it.
QString InstalaTransmissao(const TPastaTemporaria& Pasta) {
    const QString Programa = Pasta.Arquivo(QStringLiteral("pontex"));
    const QString Configuracao = Pasta.Arquivo(QStringLiteral("config"));
    QDir().mkpath(Programa);
    QDir().mkpath(Configuracao);
    QFile::setPermissions(Programa, Modo);
    const std::pair<const char*, QStringView> Bibliotecas[] = {
        {VELT_BIBLIOTECA_ZEBRIN21, NomeBibliotecaTransmissao},
        {VELT_BIBLIOTECA_VELTNET07, NomeBibliotecaProgressoTransmissao},
        {VELT_BIBLIOTECA_KORVID32, NomeBibliotecaVerificadorRecibo}};
    for (const auto& [Origem, Nome] : Bibliotecas) {
        const QString Destino = JuntaCaminho(Programa, Nome.toString());
        if (!QFile::copy(QString::fromUtf8(Origem), Destino))
            throw std::runtime_error("the transmission program could not be installed");
        QFile::setPermissions(Destino, Modo);
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Configuracao));
    TArquivoIni Ini(JuntaCaminho(Configuracao, NomeConfiguracaoTransmissao.toString()));
    Ini.GravaTexto(QStringLiteral("Pon-Tex"), QStringLiteral("Versao"), QStringLiteral("200701"));
    Ini.GravaTexto(QStringLiteral("Pon-Tex"), QStringLiteral("Path"), Programa);
    return Programa;
}

double Segundos(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e9;
}

// The copies of the delivery file in a folder of their own.
QStringList Copias(const QString& Entrega, const QString& Pasta, int Quantidade) {
    QDir().mkpath(Pasta);
    QStringList Arquivos;
    const QString Nome = QFileInfo(Entrega).fileName();
    for (int i = 0; i < Quantidade; ++i) {
        const QString Copia = JuntaCaminho(Pasta, QString::number(10000 + i) + u'-' + Nome);
        if (!QFile::copy(Entrega, Copia))
            throw std::runtime_error("a copy of the delivery file could not be written");
        Arquivos << Copia;
    }
    return Arquivos;
}

void ApagaRecibos(const QStringList& Arquivos) {
    for (const QString& a : Arquivos)
        ApagaArquivo(ArquivoReciboEntrega(a));
}

// Seconds of the plain loop: the library loaded by its path, each file sent with its buffers.
double Laco(const QString& Programa, const QStringList& Arquivos, int& Recebidos) {
    using TEnviar = int32_t (*)(void*, char*, int32_t, char*, char*);
    QElapsedTimer Relogio;
    Relogio.start();
    std::unique_ptr<QLibrary> Biblioteca =
        CarregaBibliotecaSegura(Programa, NomeBibliotecaTransmissao.toString());
    const auto Enviar =
        Biblioteca ? reinterpret_cast<TEnviar>(Biblioteca->resolve("EnviarDeclaracaoEx")) : nullptr;
    if (!Enviar)
        throw std::runtime_error("the transmission library could not be loaded");
    std::array<char, 256> Arquivo{};
    std::array<char, 1024> Mensagem{};
    std::array<char, 128> Extra{};
    Recebidos = 0;
    for (const QString& a : Arquivos) {
        const QByteArray Bytes = QFile::encodeName(a);
        Arquivo.fill(0);
        std::memcpy(Arquivo.data(), Bytes.constData(), std::size_t(Bytes.size()));
        Mensagem.fill(0);
        Extra.fill(0);
        Recebidos += Enviar(nullptr, Arquivo.data(), 0, Mensagem.data(), Extra.data()) == 0 ? 1 : 0;
    }
    Biblioteca->unload();
    return Segundos(Relogio);
}

// Seconds of the hand-over of the same number of files through the frame.
double HandOver(TFrResultTrans& Frame, const QStringList& Arquivos, int& Recebidos) {
    Frame.ObtemLista().Define(Arquivos);
    QElapsedTimer Relogio;
    Relogio.start();
    Frame.Envia();
    const double Tempo = Segundos(Relogio);
    Recebidos = 0;
    for (int i = 0; i < Frame.ObtemLista().Quantidade(); ++i)
        Recebidos += Frame.ObtemLista().Situacao(i) == TSituacaoEnvio::Transmitida ? 1 : 0;
    return Tempo;
}

// How many of the files have a receipt that passes the check against the work file they pack.
int RecibosValidos(const QStringList& Arquivos, const TArquivoIni& Trabalho) {
    int Validos = 0;
    for (const QString& a : Arquivos) {
        TReciboEntrega Recibo;
        Validos += Recibo.LeArquivoRecibo(ArquivoReciboEntrega(a), Trabalho) == ReciboImprime ? 1 : 0;
    }
    return Validos;
}

// The receipt work file packed in a delivery file, unpacked into a folder of its own.
QString TrabalhoDe(const QString& Entrega, const QString& Pasta) {
    QDir().mkpath(Pasta);
    if (DescomprimirReciboVelt(QFile::encodeName(Entrega).constData(), QFile::encodeName(Pasta).constData(),
                               nullptr) != 1)
        throw std::runtime_error("the receipt work file could not be unpacked");
    return JuntaCaminho(Pasta, NomeArquivoRecibo.toString());
}

QString Entrada(const TVelt& Velt) {
    return Velt.GetAnoRetencao() + Velt.GetDeclarante()->GetNiSemDV();
}

// What an earlier run left where the next one writes.
void ApagaEntrega(const QString& Caminho) {
    if (Caminho.isEmpty())
        return;
    const QString Arquivo = QDir::fromNativeSeparators(Caminho);
    ApagaArquivo(ArquivoReciboEntrega(Arquivo));
    ApagaArquivo(Arquivo);
}

// Seconds of the verification and the writing called directly.
double Direto(TVelt& Velt, TColecaoVelt& Catalogo, QString& Caminho, int& Resultado) {
    ApagaEntrega(Caminho);
    QElapsedTimer Relogio;
    Relogio.start();
    TFrVeltVerifica Verificacao;
    Verificacao.Lista = {Entrada(Velt)};
    int Verificados = 0;
    Verificacao.ExecutaVerificacao(Verificados);
    Resultado = -1;
    if (Verificacao.SemErros()) {
        bool Cancelado = false;
        TArquivoVelt Arquivo;
        Resultado = Arquivo.Gera(Caminho, &Cancelado, Velt, Catalogo, nullptr, nullptr, {Entrada(Velt)}, u'C',
                                 QStringLiteral("x"), {}, QStringLiteral("DF"), {}, false, Verificados);
    }
    return Segundos(Relogio);
}

// Seconds of the wizard from page 1 to the question of the transmission; with Transmite the file
// is then sent from page 7 and the wizard closed.
double Assistente(TVelt& Velt, TColecaoVelt& Catalogo, QString& Caminho, int& Resultado, bool Transmite) {
    ApagaEntrega(Caminho);
    TFoAssistGeracao Form(Velt, Catalogo);
    Form.show();
    Form.DBLCUF->setText(QStringLiteral("DF"));
    Form.DBLCUFChange();
    QElapsedTimer Relogio;
    Relogio.start();
    Form.BtnAvancar->click();
    Form.BtnAvancar->click();
    Form.DefineDisco(u'C');
    Form.BtnAvancar->click();
    const double Tempo = Segundos(Relogio);
    Resultado = Form.PaginaAtual == 8 ? Form.ResultadoGravacao : -1;
    Caminho = Form.CaminhoGravado;
    if (Transmite && Resultado == 0) {
        Form.RBSim->click();
        Form.BtnAvancar->click();
        Resultado = Form.FrResultTrans->ObtemLista().Situacao(0) == TSituacaoEnvio::Transmitida ? 0 : -2;
        Form.BtnAvancar->click();
        Form.BtnOK->click();
    }
    return Tempo;
}

} // namespace

int main(int argc, char** argv) {
    UsaTelaInvisivel();
    QApplication Aplicacao(argc, argv);
    const int QtdeArquivos = argc > 1 ? std::atoi(argv[1]) : 200;
    const int QtdeItens = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int Rodadas = argc > 3 ? std::atoi(argv[3]) : RodadasPadrao;
    if (QtdeArquivos <= 0 || QtdeItens <= 0 || Rodadas <= 0) {
        std::fprintf(stderr, "usage: %s [files [items [rounds]]]\n", argv[0]);
        return 2;
    }
    TPastaTemporaria Pasta;
    TGravadorMensagens Mensagens;
    int Falha = 0;
    try {
        const QString Programa = InstalaTransmissao(Pasta);
        InstalaBancosBench();
        const QString Volume = Pasta.Arquivo(QStringLiteral("volume"));
        QDir().mkpath(Volume);
        DefineUnidades(std::make_unique<TUnidadeTemporaria>(Volume));
        {
            TColecaoVelt Catalogo;
            // A small declaration for the copies, the large one for the wizard.
            TDeclaracaoBench Pequena;
            const QString Base = QStringLiteral("445556660001");
            Pequena.Velt.GetDeclarante()->SetNi(Base + TCnpj::CalculaDVCnpj(Base));
            Pequena.Velt.GetEstabelecimentoResponsavel()->SetNi(Base + TCnpj::CalculaDVCnpj(Base));
            Pequena.Velt.SetVeltDK({});
            TDeclaracaoBench Grande;
            Grande.Velt.SetVeltDK({});
            if (!Catalogo.IncluiDeclaracao(Pequena.Velt) || !Catalogo.IncluiDeclaracao(Grande.Velt))
                throw std::runtime_error("the declarations could not be created");
            ConstroiDeclaracao(Pequena.Velt, 20, true, false);
            const int Salvos = ConstroiDeclaracao(Grande.Velt, QtdeItens, true, false);

            // The hand-over against the plain loop.
            QString Entrega;
            int Resultado = -1;
            Direto(Pequena.Velt, Catalogo, Entrega, Resultado);
            if (Resultado != 0)
                throw std::runtime_error("the small declaration could not be written");
            Entrega = QDir::fromNativeSeparators(Entrega);
            const TArquivoIni Trabalho(TrabalhoDe(Entrega, Pasta.Arquivo(QStringLiteral("trabalho"))));
            const QStringList PeloLaco = Copias(Entrega, Pasta.Arquivo(QStringLiteral("laco")), QtdeArquivos);
            const QStringList PeloQuadro =
                Copias(Entrega, Pasta.Arquivo(QStringLiteral("quadro")), QtdeArquivos);
            QWidget Janela;
            Janela.resize(624, 343);
            auto* Frame = new TFrResultTrans(&Janela);
            Frame->setGeometry(Janela.rect());
            Janela.show();
            // The library's own work is mostly the disk's (it unpacks and syncs for each file), which
            // the other work of a shared machine slows down by bursts: each round runs both, in
            // turns of which goes first, and the ratio is the median of the rounds'.
            TRodadas TempoLaco, TempoQuadro, RazoesEnvio, ProcessadorLaco, ProcessadorQuadro;
            int RecebidosLaco = 0, RecebidosQuadro = 0;
            for (int Vez = 0; Vez < Rodadas; ++Vez) {
                ApagaRecibos(PeloLaco);
                ApagaRecibos(PeloQuadro);
                double l = 0, q = 0;
                const auto MedeLaco = [&] {
                    const double p = SegundosProcessador();
                    l = Laco(Programa, PeloLaco, RecebidosLaco);
                    ProcessadorLaco.Acrescenta((SegundosProcessador() - p) * 1000 / QtdeArquivos);
                };
                const auto MedeQuadro = [&] {
                    const double p = SegundosProcessador();
                    q = HandOver(*Frame, PeloQuadro, RecebidosQuadro);
                    ProcessadorQuadro.Acrescenta((SegundosProcessador() - p) * 1000 / QtdeArquivos);
                };
                if (Vez % 2 == 0) {
                    MedeLaco();
                    MedeQuadro();
                } else {
                    MedeQuadro();
                    MedeLaco();
                }
                TempoLaco.Acrescenta(l);
                TempoQuadro.Acrescenta(q);
                RazoesEnvio.Acrescenta(l / q);
            }
            const int ValidosLaco = RecibosValidos(PeloLaco, Trabalho);
            const int ValidosQuadro = RecibosValidos(PeloQuadro, Trabalho);

            // The wizard against the verification and the writer.
            TRodadas TempoDireto, TempoAssistente, RazoesGeracao;
            QString Caminho;
            int ResultadoDireto = -1, ResultadoAssistente = -1;
            for (int Vez = 0; Vez < Rodadas; ++Vez) {
                // The last round runs the wizard last: its own transmission stays behind.
                const bool Ultima = Vez == Rodadas - 1;
                double d = 0, a = 0;
                if (Vez % 2 == 0 || Ultima) {
                    d = Direto(Grande.Velt, Catalogo, Caminho, ResultadoDireto);
                    a = Assistente(Grande.Velt, Catalogo, Caminho, ResultadoAssistente, Ultima);
                } else {
                    a = Assistente(Grande.Velt, Catalogo, Caminho, ResultadoAssistente, false);
                    d = Direto(Grande.Velt, Catalogo, Caminho, ResultadoDireto);
                }
                TempoDireto.Acrescenta(d);
                TempoAssistente.Acrescenta(a);
                RazoesGeracao.Acrescenta(d / a);
            }
            const QString Gravada = QDir::fromNativeSeparators(Caminho);
            const TArquivoIni TrabalhoGrande(TrabalhoDe(Gravada, Pasta.Arquivo(QStringLiteral("grande"))));
            const int ValidoAssistente = RecibosValidos({Gravada}, TrabalhoGrande);

            std::printf("%d copies of a delivery file of %lld bytes; a declaration of %d items; %d rounds\n",
                        QtdeArquivos, qint64(QFileInfo(Entrega).size()), QtdeItens, Rodadas);
            std::printf("%-40s %8s %-22s %s\n", "", "files/s", "seconds", "processor ms per file");
            std::printf("%-40s %8.0f %-22s %s\n", "EnviarDeclaracaoEx in a plain loop",
                        QtdeArquivos / TempoLaco.Mediana(), TempoLaco.Texto("%.3f").c_str(),
                        ProcessadorLaco.Texto().c_str());
            std::printf("%-40s %8.0f %-22s %s\n", "TFrResultTrans::Envia",
                        QtdeArquivos / TempoQuadro.Mediana(), TempoQuadro.Texto("%.3f").c_str(),
                        ProcessadorQuadro.Texto().c_str());
            std::printf("ratio hand-over/library: %s\n", RazoesEnvio.Texto("%.3f").c_str());
            std::printf("%-40s %8s %s\n", "", "items/s", "seconds");
            std::printf("%-40s %8.0f %s\n", "ExecutaVerificacao + Gera", QtdeItens / TempoDireto.Mediana(),
                        TempoDireto.Texto("%.3f").c_str());
            std::printf("%-40s %8.0f %s\n", "generation wizard, page 1 to transmission",
                        QtdeItens / TempoAssistente.Mediana(), TempoAssistente.Texto("%.3f").c_str());
            std::printf("ratio generation wizard/writer: %s\n", RazoesGeracao.Texto("%.3f").c_str());
            if (Salvos != QtdeItens || RecebidosLaco != QtdeArquivos || RecebidosQuadro != QtdeArquivos ||
                ValidosLaco != QtdeArquivos || ValidosQuadro != QtdeArquivos || ResultadoDireto != 0 ||
                ResultadoAssistente != 0 || ValidoAssistente != 1) {
                std::fprintf(
                    stderr,
                    "unexpected results: %d saved, %d and %d received, %d and %d receipts valid, writer "
                    "%d, wizard %d with %d receipt valid\n",
                    Salvos, RecebidosLaco, RecebidosQuadro, ValidosLaco, ValidosQuadro, ResultadoDireto,
                    ResultadoAssistente, ValidoAssistente);
                Falha = 1;
            }
        }
        DescarregaVerificadorRecibo();
        DefineUnidades(nullptr);
        DefineFabricaColecoes(nullptr);
        DefineObtemFonteCodigos({});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    TColecao::LiberaBancos();
    return Falha;
}

#include "TrabalhadorReparo.h"

#include "IBColecao.h"
#include "NomesArquivos.h"
#include "ProcessoFilho.h"
#include "SubstituicaoArquivos.h"
#include "db/BancoFb.h"
#include "db/ServicosFb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

TGanchoTrabalhadorReparo GanchoTeste;
TGanchoFimTrabalhadorReparo GanchoFim;

void Ponto(TEtapaReparo Etapa, bool Durante) {
    if (GanchoTeste)
        GanchoTeste(Etapa, Durante);
}

const std::array<QStringView, 5> NomesEtapas = {u"correcao", u"validacao", u"copia", u"restauracao",
                                                u"verificacao"};

// The worker's standard output. A backup or a restore says thousands of lines, each a moment
// after the last: written one by one, each would wake the dialog, and the engine's service, whose
// output waits in a small buffer for this process to take it, would wait for each write. Those lines
// go out together, a short while after the first of them at most; every other line goes at once,
// after those before it.
class TSaidaTrabalhador {
public:
    static constexpr auto Atraso = std::chrono::milliseconds(20);
    static constexpr qsizetype LimiteBytes = 16 * 1024;

    void Escreve(const QByteArray& Bytes, bool Imediata) {
        std::lock_guard Trava(FTrava);
        const bool Primeira = FPendente.isEmpty();
        if (Primeira)
            FDesde = std::chrono::steady_clock::now();
        FPendente += Bytes;
        if (Imediata || FPendente.size() >= LimiteBytes) {
            DescarregaTravado();
            return;
        }
        if (!FEscritor) {
            FEscritor = true;
            std::thread([this] { Escritor(); }).detach();
        }
        // The writer waits for the first line only; a wake at every line would cost a switch each.
        if (Primeira)
            FAviso.notify_one();
    }
    void Descarrega() {
        std::lock_guard Trava(FTrava);
        DescarregaTravado();
    }

private:
    void DescarregaTravado() {
        if (!FPendente.isEmpty())
            std::fwrite(FPendente.constData(), 1, std::size_t(FPendente.size()), stdout);
        FPendente.clear();
        std::fflush(stdout);
    }
    [[noreturn]] void Escritor() {
        std::unique_lock Trava(FTrava);
        for (;;) {
            FAviso.wait(Trava, [this] { return !FPendente.isEmpty(); });
            // Those that someone else wrote meanwhile are not written again.
            if (!FAviso.wait_until(Trava, FDesde + Atraso, [this] { return FPendente.isEmpty(); }))
                DescarregaTravado();
        }
    }

    std::mutex FTrava;
    std::condition_variable FAviso;
    QByteArray FPendente;
    std::chrono::steady_clock::time_point FDesde;
    bool FEscritor = false;
};

// Never destroyed: the worker ends through _Exit, its writer thread still waiting.
TSaidaTrabalhador& Saida() {
    static auto* s = new TSaidaTrabalhador;
    return *s;
}

// One line to the dialog. A line break of the text would end the line early.
void Envia(QStringView Marca, const QString& Texto = {}) {
    QString Linha = Marca.toString();
    if (!Texto.isNull()) {
        QString Limpo = Texto;
        Limpo.replace(u'\r', u' ').replace(u'\n', u' ');
        Linha += u'\t' + Limpo;
    }
    Saida().Escreve((Linha + u'\n').toUtf8(), Marca != SaidaReparo::Linha);
}

void Etapa(TEtapaReparo e) {
    Ponto(e, false);
    Envia(SaidaReparo::Etapa, NomeEtapaReparo(e));
}

// The service's lines go to the dialog as they come.
TServicosFb::TSaidaServicoFb Repassa(TEtapaReparo e) {
    return [e, Primeira = true](const QString& Linha) mutable {
        if (Primeira) {
            Primeira = false;
            Ponto(e, true);
        }
        Envia(SaidaReparo::Linha, Linha);
        return true;
    };
}

QString TrocaExtensao(const QString& Banco, QStringView Extensao) {
    const QFileInfo Info(Banco);
    const QString Base = Info.completeBaseName().isEmpty() ? Info.fileName() : Info.completeBaseName();
    return Info.absolutePath() + u'/' + Base + Extensao.toString();
}

class EFalhaReparo : public std::exception {
public:
    explicit EFalhaReparo(QString Texto) : Texto(std::move(Texto)) {}
    const char* what() const noexcept override { return "reparo"; }
    QString Texto;
};

// Starts the writeback of a file being written every 200 ms, without waiting for it to end, from a
// thread of its own: on a busy disk even the request may wait, and the service's reader must not
// (the service waits for it).
class TEscritaAntecipada {
public:
    explicit TEscritaAntecipada(const QString& Arquivo)
        : FArquivo(QFile::encodeName(Arquivo)), FPedidos([this] { Pede(); }) {}
    ~TEscritaAntecipada() {
        {
            const std::lock_guard Trava(FTrava);
            FFim = true;
        }
        FAviso.notify_one();
        FPedidos.join();
        if (FDescritor >= 0)
            ::close(FDescritor);
    }
    TEscritaAntecipada(const TEscritaAntecipada&) = delete;
    TEscritaAntecipada& operator=(const TEscritaAntecipada&) = delete;

private:
    void Pede() {
        std::unique_lock Trava(FTrava);
        while (!FAviso.wait_for(Trava, std::chrono::milliseconds(200), [this] { return FFim; })) {
            if (FDescritor < 0)
                FDescritor = ::open(FArquivo.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
            if (FDescritor >= 0)
                ::sync_file_range(FDescritor, 0, 0, SYNC_FILE_RANGE_WRITE);
        }
    }

    QByteArray FArquivo;
    int FDescritor = -1;
    std::mutex FTrava;
    std::condition_variable FAviso;
    bool FFim = false;
    std::thread FPedidos; // the last member: it starts once the others are ready
};

// The worker's end: its last line is out; the engine's teardown is left out (its threads may still
// be closing, and unloading it under them can crash a repair that succeeded).
[[noreturn]] void Termina(int Codigo) {
    Saida().Descarrega();
    if (GanchoFim)
        GanchoFim(Codigo);
    std::_Exit(Codigo);
}

} // namespace

QString NomeEtapaReparo(TEtapaReparo Etapa) {
    return NomesEtapas[std::size_t(Etapa)].toString();
}

std::optional<TEtapaReparo> EtapaReparoDoNome(QStringView Nome) {
    for (std::size_t i = 0; i < NomesEtapas.size(); ++i)
        if (NomesEtapas[i] == Nome)
            return TEtapaReparo(i);
    return std::nullopt;
}

QString ArquivoCopiaReparo(const QString& Banco) {
    return TrocaExtensao(Banco, u".GBK");
}

QString ArquivoRestauradoReparo(const QString& Banco) {
    return TrocaExtensao(Banco, u".FBK");
}

void DefineGanchoTrabalhadorReparo(TGanchoTrabalhadorReparo Gancho) {
    GanchoTeste = std::move(Gancho);
}

void DefineGanchoFimTrabalhadorReparo(TGanchoFimTrabalhadorReparo Gancho) {
    GanchoFim = std::move(Gancho);
}

QString VerificaRestauradoReparo(const QString& Restaurado, const std::function<void()>& Aguardando) {
    try {
        bool Compativel = false;
        {
            TBancoFb Banco(Restaurado);
            Banco.SetSenha(TColecao::SenhaBanco());
            Banco.Conecta();
            Compativel = TColecao::VersaoCompativel(Banco);
            Banco.Desconecta();
        }
        if (!Compativel)
            return QStringLiteral("O banco de dados restaurado não tem a versão que este programa utiliza.");
        // A plain validation of its pages and structures: the restore has just written every
        // record anew from the backup, and the engine checked them as it did.
        TServicosFb Servicos;
        Servicos.SetSenha(TColecao::SenhaBanco());
        Servicos.SetAguardando(Aguardando);
        const QString Relatorio = Servicos.Valida(Restaurado, TServicosFb::ValidaBanco);
        if (!Relatorio.trimmed().isEmpty())
            return QStringLiteral("A validação do banco de dados restaurado encontrou erros: ") +
                   Relatorio.simplified();
    } catch (const std::exception& e) {
        return QStringLiteral("Mensagem retornada: ") + TColecao::TextoDoErro(e);
    }
    return {};
}

namespace {

// The last descriptor of a file whose name is gone: closing it gives its blocks back, which takes
// a while for a large file, and nobody waits for it.
void FechaEmSegundoPlano(int Descritor) {
    if (Descritor >= 0)
        std::thread([Descritor] { ::close(Descritor); }).detach();
}

int AbreParaLeitura(const QString& Arquivo) {
    return ::open(QFile::encodeName(Arquivo).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
}

} // namespace

bool SubstituiBancoReparado(const QString& Banco, QString& Erro) {
    const QString Restaurado = ArquivoRestauradoReparo(Banco);
    if (TColecao::ArquivoAbertoNoPrograma(Banco) || TColecao::ArquivoEmUso(Banco)) {
        Erro = QStringLiteral("O arquivo %1 passou a ser utilizado por outro aplicativo.")
                   .arg(QDir::toNativeSeparators(Banco));
        return false;
    }
    // The old database stays open here over the rename, so that the rename does not wait for
    // its space to be given back.
    const int Antigo = AbreParaLeitura(Banco);
    if (std::rename(QFile::encodeName(Restaurado).constData(), QFile::encodeName(Banco).constData()) != 0) {
        const int e = errno;
        if (Antigo >= 0)
            ::close(Antigo);
        Erro = QStringLiteral("Não foi possível substituir o arquivo %1 pelo arquivo %2: %3.")
                   .arg(QDir::toNativeSeparators(Banco), QDir::toNativeSeparators(Restaurado),
                        QString::fromLocal8Bit(std::strerror(e)));
        return false;
    }
    FechaEmSegundoPlano(Antigo);
    SincronizaPasta(QFileInfo(Banco).absolutePath());
    return true;
}

void ApagaArquivosReparo(const QString& Banco) {
    for (const QString& Arquivo : {ArquivoCopiaReparo(Banco), ArquivoRestauradoReparo(Banco)}) {
        const int Descritor = AbreParaLeitura(Arquivo);
        QFile::remove(Arquivo);
        FechaEmSegundoPlano(Descritor);
    }
}

QString RecusaReparo(const QString& Banco) {
    const QString Nome = QDir::toNativeSeparators(Banco);
    if (!EhArquivoComum(Banco))
        return QStringLiteral("O arquivo %1 não foi encontrado.").arg(Nome);
    if (TColecao::ArquivoAbertoNoPrograma(Banco))
        return QStringLiteral("O arquivo %1 está aberto neste programa.").arg(Nome);
    if (TColecao::ArquivoEmUso(Banco))
        return QStringLiteral("O arquivo %1 está sendo utilizado por outro aplicativo. O reparo não foi "
                              "iniciado.")
            .arg(Nome);
    // What an interrupted repair of this file left goes first: it is no part of this one.
    const QString Pasta = QFileInfo(Banco).absolutePath();
    ApagaArquivo(Pasta, QFileInfo(ArquivoCopiaReparo(Banco)).fileName());
    ApagaArquivo(Pasta, QFileInfo(ArquivoRestauradoReparo(Banco)).fileName());
    return {};
}

TResultadoReparo ExecutaReparo(const QString& Banco, const TAcompanhamentoReparo& Acompanhamento) {
    TResultadoReparo r;
    const QString Nome = QDir::toNativeSeparators(Banco);
    bool Fim = false;
    QString Erro;
    TProcessoFilho Trabalhador;
    Trabalhador.Limites = LimitesDoMotor(QFileInfo(Banco).size());
    Trabalhador.Limites.SilencioMs = Acompanhamento.SilencioMs;
    // A stop lets it end its own way first.
    Trabalhador.Limites.CarenciaMs = 2000;
    Trabalhador.PastaTravas = QDir::tempPath();
    Trabalhador.PrefixoTravas = QStringLiteral("velt2007-reparo-");
    Trabalhador.AoLer = [&](const QList<QByteArray>& Brutas) {
        QStringList Linhas;
        for (const QByteArray& b : Brutas) {
            const QString Linha = QString::fromUtf8(b);
            const qsizetype Tab = Linha.indexOf(u'\t');
            const QStringView Marca = Tab < 0 ? QStringView(Linha) : QStringView(Linha).left(Tab);
            const QString Texto = Tab < 0 ? QString() : Linha.mid(Tab + 1);
            if (Marca == SaidaReparo::Fim)
                Fim = true;
            else if (Marca == SaidaReparo::Erro)
                Erro = Texto;
            else if (Marca == SaidaReparo::Etapa && EtapaReparoDoNome(Texto) == TEtapaReparo::Restauracao)
                r.CopiaPronta = true;
            Linhas << Linha;
        }
        if (Acompanhamento.AoLer)
            Acompanhamento.AoLer(Linhas);
        // Its own end comes at once after its last line.
        if (Fim)
            Trabalhador.AguardaSaida(10000);
    };
    Trabalhador.AoSilencio = Acompanhamento.AoSilencio;
    if (Trabalhador.Inicia(QString::fromLatin1(ArgumentoTrabalhadorReparo), {Banco}))
        AguardaFilhos({&Trabalhador}, Acompanhamento.Interromper);
    if (Acompanhamento.AoEncerrar)
        Acompanhamento.AoEncerrar();
    const TFimFilho Saida = Trabalhador.Fim();
    // A silence stops it only when the user says so.
    if (Saida == TFimFilho::Interrompido || Saida == TFimFilho::Silencio) {
        r.Fim = TFimReparo::Interrompido;
        r.Erro = QStringLiteral("Reparo interrompido.");
        return r;
    }
    if (Saida == TFimFilho::NaoIniciou || Saida == TFimFilho::Recusado) {
        r.Erro = QStringLiteral("Não foi possível iniciar o reparo do banco de dados.");
        return r;
    }
    if (!Fim) {
        if (Saida == TFimFilho::Memoria)
            r.Erro =
                QStringLiteral("O reparo do banco de dados %1 passou do limite de %2 MB de memória e foi "
                               "interrompido.")
                    .arg(Nome)
                    .arg(Trabalhador.Limites.Memoria >> 20);
        else if (Saida == TFimFilho::Duracao)
            r.Erro = QStringLiteral("O reparo do banco de dados %1 passou do limite de %2 minutos e foi "
                                    "interrompido.")
                         .arg(Nome)
                         .arg(Trabalhador.Limites.DuracaoMs / 60000);
        else if (!Erro.isEmpty())
            r.Erro = QStringLiteral("Não foi possível reparar o banco de dados %1. ").arg(Nome) + Erro;
        else
            r.Erro = QStringLiteral("O reparo do banco de dados %1 terminou de forma inesperada.").arg(Nome);
        return r;
    }
    // The worker verified the restored file before its last line; an end that went wrong after it
    // (the engine's teardown) says nothing of the file, which is judged again here, the worker gone.
    if (Saida != TFimFilho::Terminou || Trabalhador.Codigo() != 0) {
        if (const QString Defeito = VerificaRestauradoReparo(ArquivoRestauradoReparo(Banco));
            !Defeito.isEmpty()) {
            r.Erro = QStringLiteral("Não foi possível reparar o banco de dados %1. ").arg(Nome) + Defeito;
            return r;
        }
    }
    r.Fim = TFimReparo::Pronto;
    return r;
}

namespace {

// The work copy of the database, owner's to write and everyone's to read. It is not synced: it is
// mended, backed up and dropped, and only the restored file, synced before the rename, ever takes
// the database's place.
bool CopiaArquivoTrabalho(const QString& Origem, const QString& Destino) {
    const int De = AbreParaLeitura(Origem);
    if (De < 0)
        return false;
    const QByteArray NomeDestino = QFile::encodeName(Destino);
    const int Para =
        ::open(NomeDestino.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (Para < 0) {
        ::close(De);
        return false;
    }
    bool Copiado = ::fchmod(Para, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH) == 0;
    // The kernel copies within itself; a file system that cannot is copied through a buffer.
    bool PeloNucleo = true;
    std::vector<char> Buffer;
    while (Copiado) {
        ssize_t n = 0;
        if (PeloNucleo) {
            n = ::copy_file_range(De, nullptr, Para, nullptr, std::size_t(1) << 30, 0);
            if (n < 0 && errno != EINTR && ::lseek(Para, 0, SEEK_CUR) == 0) {
                PeloNucleo = false;
                continue;
            }
        } else {
            if (Buffer.empty())
                Buffer.resize(std::size_t(1) << 20);
            n = ::read(De, Buffer.data(), Buffer.size());
            for (ssize_t Escrito = 0; n > 0 && Escrito < n;) {
                const ssize_t e = ::write(Para, Buffer.data() + Escrito, std::size_t(n - Escrito));
                if (e < 0 && errno != EINTR) {
                    Copiado = false;
                    break;
                }
                Escrito += std::max<ssize_t>(e, 0);
            }
        }
        if (n == 0)
            break;
        if (n < 0 && errno != EINTR)
            Copiado = false;
    }
    ::close(De);
    if (::close(Para) != 0)
        Copiado = false;
    if (!Copiado)
        ::unlink(NomeDestino.constData());
    return Copiado;
}

} // namespace

int ExecutaTrabalhadorReparo(const QString& Banco) {
    const QString Copia = ArquivoCopiaReparo(Banco);
    const QString Restaurado = ArquivoRestauradoReparo(Banco);
    try {
        if (!QFileInfo(Banco).isAbsolute() || !QFileInfo(Banco).isFile())
            throw EFalhaReparo(
                QStringLiteral("O arquivo %1 não foi encontrado.").arg(QDir::toNativeSeparators(Banco)));
        TServicosFb Servicos;
        Servicos.SetSenha(TColecao::SenhaBanco());
        const auto Ativo = [] { Envia(SaidaReparo::Ativo); };
        Servicos.SetAguardando(Ativo);
        // The mending works on a copy, so that the database stays as it is until its replacement
        // is ready.
        QFile::remove(Restaurado);
        QFile::remove(Copia);
        // A fresh process's first attach starts the engine: that goes beside the copy.
        bool Copiado = false;
        std::thread Copiador([&] { Copiado = CopiaArquivoTrabalho(Banco, Restaurado); });
        try {
            Servicos.Prepara();
        } catch (...) {
            // The first service says it again, in its place.
        }
        Copiador.join();
        if (!Copiado)
            throw EFalhaReparo(
                QStringLiteral("Não foi possível copiar o arquivo %1 para %2.")
                    .arg(QDir::toNativeSeparators(Banco), QDir::toNativeSeparators(Restaurado)));
        Etapa(TEtapaReparo::Correcao);
        // Each service has ended when its call returns: the full validation follows at once.
        Servicos.Valida(Restaurado, TServicosFb::Corrige | TServicosFb::IgnoraChecksum);
        Etapa(TEtapaReparo::Validacao);
        Servicos.Valida(Restaurado,
                        TServicosFb::ValidaBanco | TServicosFb::ValidaCompleto | TServicosFb::IgnoraChecksum);
        Etapa(TEtapaReparo::Copia);
        Servicos.Copia(Restaurado, Copia, Repassa(TEtapaReparo::Copia));
        // The mended copy's space is given back by a thread of its own; the restore starts at once.
        const int Mendada = AbreParaLeitura(Restaurado);
        if (!QFile::remove(Restaurado)) {
            if (Mendada >= 0)
                ::close(Mendada);
            throw EFalhaReparo(QStringLiteral("Não foi possível apagar o arquivo %1.")
                                   .arg(QDir::toNativeSeparators(Restaurado)));
        }
        FechaEmSegundoPlano(Mendada);
        Etapa(TEtapaReparo::Restauracao);
        {
            // What the restore has written starts on its way to the disk as it goes, so that little
            // is left to wait for when the file must be durable.
            const TEscritaAntecipada Escrita(Restaurado);
            Servicos.Restaura(Copia, Restaurado, true, 500, Repassa(TEtapaReparo::Restauracao));
        }
        Etapa(TEtapaReparo::Verificacao);
        // The restored file goes to the disk while it is checked: the rename that puts it in place
        // of the database is then quick to make durable.
        std::thread Grava([Arquivo = QFile::encodeName(Restaurado)] {
            if (const int fd = ::open(Arquivo.constData(), O_RDONLY | O_CLOEXEC); fd >= 0) {
                ::fsync(fd);
                ::close(fd);
            }
        });
        const QString Defeito = VerificaRestauradoReparo(Restaurado, Ativo);
        Grava.join();
        if (!Defeito.isEmpty())
            throw EFalhaReparo(Defeito);
    } catch (const EFalhaReparo& e) {
        Envia(SaidaReparo::Erro, e.Texto);
        return 1;
    } catch (const std::exception& e) {
        Envia(SaidaReparo::Erro, QStringLiteral("Mensagem retornada: ") + TColecao::TextoDoErro(e));
        return 1;
    }
    Envia(SaidaReparo::Fim);
    return 0;
}

std::optional<int> ExecutaTrabalhadorReparoSePedido(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], ArgumentoTrabalhadorReparo) != 0)
        return std::nullopt;
    if (argc != 3)
        return 2;
    TomaTerminoNoFilho([] {
        Envia(SaidaReparo::Erro, QStringLiteral("Reparo interrompido."));
        Termina(4);
    });
    int Codigo = 0;
    {
        QCoreApplication Aplicacao(argc, argv);
        Codigo = ExecutaTrabalhadorReparo(QFile::decodeName(argv[2]));
    }
    Termina(Codigo);
}

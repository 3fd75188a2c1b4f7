#include "ProcessoFilho.h"

#include "PastasAbandonadas.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

QString ProgramaDosFilhos;
std::function<TLimitesFilho(qint64)> RegraLimites;

constexpr qint64 Mega = qint64(1) << 20;
constexpr qint64 Giga = qint64(1) << 30;
// How often the bounds are looked at and a stop asked for is seen.
constexpr int IntervaloVigiaMs = 50;
// A child that SIGKILL has not ended by then (a process stuck on a frozen disk ends only when the
// disk answers) is no longer waited for.
constexpr qint64 EsperaAposMatarMs = 10000;

QString Programa() {
    return ProgramaDosFilhos.isEmpty() ? QCoreApplication::applicationFilePath() : ProgramaDosFilhos;
}

// The lock folders of children whose program was killed (named with its process), which nobody
// removed: a folder whose process is gone is nobody's.
void ApagaTravasAbandonadas(const QString& Pasta, const QString& Prefixo) {
    ApagaPastasAbandonadas(Pasta, Prefixo, [](const QString&, const QString& Resto, const auto& Apaga) {
        bool Numero = false;
        const qint64 Processo = Resto.section(u'-', 0, 0).toLongLong(&Numero);
        if (Numero && Processo > 0 && ::kill(pid_t(Processo), 0) != 0 && errno == ESRCH)
            Apaga();
    });
}

// The most address space the process has had, from the kernel's own account; 0 when unknown.
qint64 PicoMemoria(qint64 Processo) {
    const QByteArray Nome = "/proc/" + QByteArray::number(Processo) + "/status";
    const int d = ::open(Nome.constData(), O_RDONLY | O_CLOEXEC);
    if (d < 0)
        return 0;
    char Texto[4096];
    const ssize_t n = ::read(d, Texto, sizeof Texto - 1);
    ::close(d);
    if (n <= 0)
        return 0;
    Texto[n] = '\0';
    const char* Pico = std::strstr(Texto, "VmPeak:");
    return Pico ? qint64(std::strtoll(Pico + 7, nullptr, 10)) * 1024 : 0;
}

// In the child before its exec, so async-signal-safe calls only: every descriptor above the three
// standard streams closes at the exec. Marked rather than closed, so that the descriptor through
// which QProcess learns of a failed exec still serves until then.
void FechaDescritoresNaExecucao() {
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    // A kernel without the call (before 5.11): each possible descriptor in turn.
    rlimit Limite{};
    const rlim_t Maximo = ::getrlimit(RLIMIT_NOFILE, &Limite) == 0 && Limite.rlim_cur != RLIM_INFINITY
                              ? Limite.rlim_cur
                              : rlim_t(1) << 20;
    for (rlim_t d = 3; d < Maximo; ++d)
        if (const int Marcas = ::fcntl(int(d), F_GETFD); Marcas >= 0 && !(Marcas & FD_CLOEXEC))
            ::fcntl(int(d), F_SETFD, Marcas | FD_CLOEXEC);
}

} // namespace

TLimitesFilho LimitesDoMotor(qint64 Bytes) {
    if (RegraLimites)
        return RegraLimites(Bytes);
    TLimitesFilho l;
    // A sound full validation, backup or restore reaches 0.4 to 0.6 GB of address space whatever
    // the file's size (the engine's threads and their stacks, its page cache): declarations of 38
    // and of 147 MB measured alike. A file that makes the validation loop grows by 0.5 GB a second.
    l.Memoria = Giga + 2 * std::max<qint64>(Bytes, 0);
    // The child signs of life about once a second while the engine works.
    l.SilencioMs = 60000;
    // A validation takes well under a second for 100 MB, a backup and restore a few seconds.
    l.DuracaoMs = 10 * 60000 + 2000 * (std::max<qint64>(Bytes, 0) / Mega);
    return l;
}

void DefineLimitesDoMotor(std::function<TLimitesFilho(qint64)> Regra) {
    RegraLimites = std::move(Regra);
}

void DefineProgramaFilhos(const QString& Programa) {
    ProgramaDosFilhos = Programa;
}

struct TProcessoFilho::TEstado {
    std::unique_ptr<QProcess> Processo = std::make_unique<QProcess>();
    QByteArray Pendente;
    QElapsedTimer Trabalho; // since its work was given
    QElapsedTimer Silencio; // since its last byte
    QElapsedTimer Parada;   // since it was asked to stop
    TFimFilho Fim = TFimFilho::Ativo;
    TFimFilho Pedido = TFimFilho::Ativo;
    qint64 PrazoSaida = -1;
    bool Morto = false; // SIGKILL sent
    int Codigo = 0;
    QString Travas;
};

namespace {

// A child that SIGKILL did not end is left to end whenever it can, its object going then; it is
// no longer waited for.
void Abandona(TProcessoFilho::TEstado& d) {
    QProcess* p = d.Processo.release();
    p->disconnect();
    QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    d.Processo = std::make_unique<QProcess>();
    d.Fim = d.Pedido;
}

} // namespace

TProcessoFilho::TProcessoFilho() : d(std::make_unique<TEstado>()) {}

TProcessoFilho::~TProcessoFilho() {
    if (Ativo()) {
        d->Pedido = TFimFilho::Interrompido;
        d->Processo->kill();
        if (!d->Processo->waitForFinished(int(EsperaAposMatarMs)))
            Abandona(*d);
    }
    if (!d->Travas.isEmpty())
        ApagaPastaSemSeguir(d->Travas);
}

TFimFilho TProcessoFilho::Fim() const {
    return d->Fim;
}

int TProcessoFilho::Codigo() const {
    return d->Codigo;
}

qint64 TProcessoFilho::Processo() const {
    return d->Processo ? d->Processo->processId() : 0;
}

QString TProcessoFilho::Travas() const {
    return d->Travas;
}

namespace {

// The complete lines of what came, the rest kept for the next; at the end the rest too.
QList<QByteArray> Linhas(QByteArray& Pendente, bool Final) {
    QList<QByteArray> l;
    qsizetype Inicio = 0;
    for (qsizetype Fim; (Fim = Pendente.indexOf('\n', Inicio)) >= 0; Inicio = Fim + 1)
        l << Pendente.mid(Inicio, Fim - Inicio);
    Pendente.remove(0, Inicio);
    if (Final && !Pendente.isEmpty()) {
        l << Pendente;
        Pendente.clear();
    }
    return l;
}

} // namespace

bool TProcessoFilho::Inicia(const QString& Argumento, const QStringList& Argumentos) {
    if (qEnvironmentVariableIsSet(VariavelProcessoFilho)) {
        d->Fim = TFimFilho::Recusado;
        return false;
    }
    QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
    Ambiente.insert(QString::fromLatin1(VariavelProcessoFilho), QStringLiteral("1"));
    if (!PastaTravas.isEmpty()) {
        ApagaTravasAbandonadas(PastaTravas, PrefixoTravas);
        QByteArray Modelo = QFile::encodeName(
            QDir(PastaTravas)
                .filePath(PrefixoTravas + QString::number(QCoreApplication::applicationPid()) +
                          QStringLiteral("-XXXXXX")));
        if (!::mkdtemp(Modelo.data())) {
            d->Fim = TFimFilho::NaoIniciou;
            return false;
        }
        d->Travas = QFile::decodeName(Modelo);
        Ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), d->Travas);
    }
    QProcess& p = *d->Processo;
    p.setProgram(Programa());
    p.setArguments(QStringList{Argumento} + Argumentos);
    p.setProcessEnvironment(Ambiente);
    p.setStandardErrorFile(QProcess::nullDevice());
    if (!ComEntrada)
        p.setStandardInputFile(QProcess::nullDevice());
    const pid_t Pai = getpid();
    const rlim_t Espaco = Limites.Memoria > 0 ? rlim_t(Limites.Memoria + Giga) : RLIM_INFINITY;
    // In the child, before its program runs: nothing there but system calls.
    p.setChildProcessModifier([Pai, Espaco] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The program may have ended before the request was made: the child then belongs to another.
        if (::getppid() != Pai)
            ::_exit(127);
        if (Espaco != RLIM_INFINITY) {
            const rlimit Limite{Espaco, Espaco};
            ::setrlimit(RLIMIT_AS, &Limite);
        }
        FechaDescritoresNaExecucao();
    });
    QObject::connect(&p, &QProcess::readyReadStandardOutput, &p, [this] {
        d->Pendente += d->Processo->readAllStandardOutput();
        d->Silencio.restart();
        const QList<QByteArray> l = Linhas(d->Pendente, false);
        if (!l.isEmpty() && AoLer)
            AoLer(l);
    });
    QObject::connect(&p, &QProcess::finished, &p, [this](int Codigo, QProcess::ExitStatus Estado) {
        d->Pendente += d->Processo->readAllStandardOutput();
        const QList<QByteArray> l = Linhas(d->Pendente, true);
        if (!l.isEmpty() && AoLer)
            AoLer(l);
        d->Codigo = Codigo;
        d->Fim = d->Pedido != TFimFilho::Ativo   ? d->Pedido
                 : Estado == QProcess::CrashExit ? TFimFilho::Caiu
                                                 : TFimFilho::Terminou;
        if (!d->Travas.isEmpty())
            ApagaPastaSemSeguir(d->Travas);
    });
    QObject::connect(&p, &QProcess::errorOccurred, &p, [this](QProcess::ProcessError Erro) {
        if (Erro != QProcess::FailedToStart || d->Fim != TFimFilho::Ativo)
            return;
        d->Fim = TFimFilho::NaoIniciou;
        if (!d->Travas.isEmpty())
            ApagaPastaSemSeguir(d->Travas);
    });
    d->Trabalho.start();
    d->Silencio.start();
    p.start();
    return true;
}

void TProcessoFilho::Escreve(const QByteArray& Bytes) {
    d->Trabalho.restart();
    d->Silencio.restart();
    if (Ativo())
        d->Processo->write(Bytes);
}

void TProcessoFilho::FechaEntrada() {
    if (Ativo())
        d->Processo->closeWriteChannel();
}

void TProcessoFilho::AguardaSaida(qint64 Ms) {
    d->PrazoSaida = d->Trabalho.elapsed() + Ms;
}

void TProcessoFilho::Para(TFimFilho Motivo) {
    if (!Ativo() || d->Pedido != TFimFilho::Ativo)
        return;
    // What it wrote before the stop reaches its reader as its work; it may end meanwhile.
    d->Processo->waitForReadyRead(0);
    if (!Ativo())
        return;
    d->Pedido = Motivo;
    d->Parada.start();
    if (const qint64 Processo = d->Processo->processId(); Processo > 0) {
        ::kill(pid_t(Processo), SIGTERM);
        ::kill(pid_t(Processo), SIGCONT);
    }
    if (Limites.CarenciaMs <= 0) {
        d->Processo->kill();
        d->Morto = true;
    }
}

bool TProcessoFilho::Parado() const {
    return d->Pedido != TFimFilho::Ativo;
}

void TomaTerminoNoFilho(std::function<void()> Termina) {
    sigset_t Termino;
    sigemptyset(&Termino);
    sigaddset(&Termino, SIGTERM);
    // Threads start with the mask of the thread that starts them: the engine's too.
    pthread_sigmask(SIG_BLOCK, &Termino, nullptr);
    std::thread([Termino, Termina = std::move(Termina)] {
        int Sinal = 0;
        while (sigwait(&Termino, &Sinal) != 0) {
        }
        if (Termina)
            Termina();
        std::_Exit(128 + SIGTERM);
    }).detach();
}

namespace {

// The bounds of a child at work, looked at on the watch's clock.
void Vigia(TProcessoFilho& f, TProcessoFilho::TEstado& d) {
    if (!f.Ativo())
        return;
    if (d.Pedido != TFimFilho::Ativo) {
        if (!d.Morto && d.Parada.elapsed() >= f.Limites.CarenciaMs) {
            d.Processo->kill();
            d.Morto = true;
        } else if (d.Morto && d.Parada.elapsed() >= f.Limites.CarenciaMs + EsperaAposMatarMs) {
            Abandona(d);
        }
        return;
    }
    const qint64 Processo = d.Processo->processId();
    if (f.Limites.Memoria > 0 && Processo > 0 && PicoMemoria(Processo) > f.Limites.Memoria) {
        f.Para(TFimFilho::Memoria);
    } else if ((d.PrazoSaida >= 0 && d.Trabalho.elapsed() > d.PrazoSaida) ||
               (f.Limites.DuracaoMs > 0 && d.Trabalho.elapsed() > f.Limites.DuracaoMs)) {
        f.Para(TFimFilho::Duracao);
    } else if (f.Limites.SilencioMs > 0 && d.Silencio.elapsed() >= f.Limites.SilencioMs) {
        const qint64 Ms = d.Silencio.elapsed();
        if (!f.AoSilencio || f.AoSilencio(Ms))
            f.Para(TFimFilho::Silencio);
        else
            d.Silencio.restart();
    }
}

} // namespace

void AguardaFilhos(const std::vector<TProcessoFilho*>& Filhos, const std::function<bool()>& Interromper) {
    const auto Algum = [&] {
        return std::any_of(Filhos.begin(), Filhos.end(), [](auto* f) { return f->Ativo(); });
    };
    if (Algum() && QCoreApplication::instance()) {
        QEventLoop Laco;
        const auto Verifica = [&] {
            if (!Algum())
                Laco.quit();
        };
        QTimer Relogio;
        // A question asked by a reader of silence runs its own loop: the watch does not run inside it.
        bool Vigiando = false;
        QObject::connect(&Relogio, &QTimer::timeout, &Laco, [&] {
            if (Vigiando)
                return;
            Vigiando = true;
            const struct TFim {
                bool& b;
                ~TFim() { b = false; }
            } Fim{Vigiando};
            if (Interromper && Interromper())
                for (TProcessoFilho* f : Filhos)
                    f->Para(TFimFilho::Interrompido);
            for (TProcessoFilho* f : Filhos)
                Vigia(*f, *f->d);
            Verifica();
        });
        for (TProcessoFilho* f : Filhos) {
            if (!f->Ativo())
                continue;
            QObject::connect(f->d->Processo.get(), &QProcess::finished, &Laco, Verifica);
            QObject::connect(f->d->Processo.get(), &QProcess::errorOccurred, &Laco, Verifica);
        }
        Relogio.start(IntervaloVigiaMs);
        Laco.exec();
    }
    // No event loop ran to the end: the program is ending, and its children with it.
    for (TProcessoFilho* f : Filhos)
        f->Para(TFimFilho::Interrompido);
    for (TProcessoFilho* f : Filhos) {
        if (!f->Ativo())
            continue;
        QProcess& p = *f->d->Processo;
        if (!f->d->Morto && !p.waitForFinished(int(std::max<qint64>(f->Limites.CarenciaMs, 1)))) {
            p.kill();
            f->d->Morto = true;
        }
        if (!p.waitForFinished(int(EsperaAposMatarMs)))
            Abandona(*f->d);
    }
}

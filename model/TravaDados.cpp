#include "TravaDados.h"

#include "NomesArquivos.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Never through a link, never waiting on a FIFO or a device planted under the name.
constexpr int AberturaBase = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

constexpr char MarcaConteudo[] = "Velt2007";

QByteArray CaminhoTrava(const QString& PastaDados) {
    return QFile::encodeName(PastaDados + u'/' + NomeTravaPastaDados.toString());
}

// A lock needs the file open for reading only: every user who may enter the folder can lock it.
// Those who may write the folder may write the file too (they could replace it all the same), so
// that whoever holds it can say where it is. The umask is not asked.
mode_t ModoDoArquivo(const QString& PastaDados) {
    struct stat Pasta {};
    mode_t Modo = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
    if (stat(QFile::encodeName(PastaDados).constData(), &Pasta) == 0)
        Modo |= Pasta.st_mode & (S_IWGRP | S_IWOTH);
    return Modo;
}

// The file opened for writing where this user may, else for reading; -1 with errno set.
int AbreArquivo(const QString& PastaDados, bool& Gravavel) {
    const QByteArray Caminho = CaminhoTrava(PastaDados);
    Gravavel = true;
    // A file removed between the two opens is made again.
    for (int Tentativa = 0; Tentativa < 3; ++Tentativa) {
        int d = ::open(Caminho.constData(), O_RDWR | O_CREAT | O_EXCL | AberturaBase, S_IRUSR | S_IWUSR);
        if (d >= 0) {
            fchmod(d, ModoDoArquivo(PastaDados));
            return d;
        }
        if (errno != EEXIST)
            return -1;
        d = ::open(Caminho.constData(), O_RDWR | AberturaBase);
        if (d < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            Gravavel = false;
            d = ::open(Caminho.constData(), O_RDONLY | AberturaBase);
        }
        if (d >= 0 || errno != ENOENT)
            return d;
    }
    return -1;
}

bool ArquivoComum(int d) {
    struct stat Info {};
    return fstat(d, &Info) == 0 && S_ISREG(Info.st_mode);
}

} // namespace

TTravaDados::TTravaDados(const QString& PastaDados, const QString& Endereco) {
    QDir().mkpath(PastaDados);
    bool Gravavel = false;
    FArquivo = AbreArquivo(PastaDados, Gravavel);
    if (FArquivo < 0) {
        FErro = errno;
        return;
    }
    if (!ArquivoComum(FArquivo)) {
        FErro = EINVAL;
        return;
    }
    // The uninstaller's question holds a shared lock for an instant: a start at that moment waits
    // for it rather than take it for another copy.
    for (int Tentativa = 0;; ++Tentativa) {
        if (flock(FArquivo, LOCK_EX | LOCK_NB) == 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            FErro = errno;
            return;
        }
        if (Tentativa == 4) {
            FEstado = TEstado::EmUso;
            return;
        }
        usleep(20 * 1000);
    }
    FEstado = TEstado::Obtida;
    if (!Gravavel)
        return;
    const QByteArray Linha = QByteArray(MarcaConteudo) + ' ' + QByteArray::number(qulonglong(getuid())) +
                             ' ' + QByteArray::number(qlonglong(getpid())) + ' ' +
                             QFile::encodeName(Endereco) + '\n';
    // The line only names the holder for messages; the lock itself is the kernel's, so a line
    // that could not be written costs nothing but the name.
    if (ftruncate(FArquivo, 0) == 0) {
        [[maybe_unused]] const ssize_t Escritos =
            pwrite(FArquivo, Linha.constData(), size_t(Linha.size()), 0);
    }
}

TTravaDados::~TTravaDados() {
    if (FArquivo < 0)
        return;
    // What this copy wrote goes before the lock does: a later reader finds nothing stale.
    if (FEstado == TEstado::Obtida) {
        [[maybe_unused]] const int Esvaziado = ftruncate(FArquivo, 0);
    }
    ::close(FArquivo);
}

TTravaDados::TDona TTravaDados::Dona() const {
    TDona Dona;
    if (FArquivo < 0)
        return Dona;
    char Bytes[4096];
    const ssize_t Lidos = pread(FArquivo, Bytes, sizeof Bytes, 0);
    if (Lidos <= 0)
        return Dona;
    const QByteArray Texto(Bytes, qsizetype(Lidos));
    const qsizetype Fim = Texto.indexOf('\n');
    if (Fim < 0)
        return Dona;
    const QList<QByteArray> Campos = Texto.left(Fim).split(' ');
    bool UsuarioOk = false, ProcessoOk = false;
    if (Campos.size() < 4 || Campos[0] != MarcaConteudo)
        return Dona;
    const qulonglong Usuario = Campos[1].toULongLong(&UsuarioOk);
    const qlonglong Processo = Campos[2].toLongLong(&ProcessoOk);
    if (!UsuarioOk || !ProcessoOk || Processo <= 0)
        return Dona;
    Dona.Usuario = uid_t(Usuario);
    Dona.Processo = pid_t(Processo);
    // The address is the rest of the line, blanks and all.
    const qsizetype Inicio = Campos[0].size() + Campos[1].size() + Campos[2].size() + 3;
    Dona.Endereco = QFile::decodeName(Texto.mid(Inicio, Fim - Inicio));
    return Dona;
}

bool PastaDadosEmUso(const QString& PastaDados) {
    const int d = ::open(CaminhoTrava(PastaDados).constData(), O_RDONLY | AberturaBase);
    if (d < 0)
        return false;
    bool EmUso = false;
    if (ArquivoComum(d)) {
        int Resultado = 0;
        do
            Resultado = flock(d, LOCK_SH | LOCK_NB);
        while (Resultado != 0 && errno == EINTR);
        EmUso = Resultado != 0 && errno == EWOULDBLOCK;
    }
    // Closing lets go of a shared lock taken.
    ::close(d);
    return EmUso;
}

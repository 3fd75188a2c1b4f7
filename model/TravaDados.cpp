#include "TravaDados.h"

#include "NomesArquivos.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Never through a link, never waiting on a FIFO or a device planted under the name.
constexpr int AberturaBase = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

constexpr char MarcaConteudo[] = "Velt2007";

QByteArray CaminhoTrava(const QString& PastaDados) {
    return QFile::encodeName(PastaDados + u'/' + NomeTravaPastaDados.toString());
}

// A lock needs the file open for reading only, so reading it is what the modes must keep from
// those who may not write the folder: each class of user that the folder lets write may read and
// write the file, no other. The umask is not asked.
mode_t ModoDoArquivo(const struct stat& Pasta) {
    mode_t Modo = S_IRUSR | S_IWUSR;
    if (Pasta.st_mode & S_IWGRP)
        Modo |= S_IRGRP | S_IWGRP;
    if (Pasta.st_mode & S_IWOTH)
        Modo |= S_IROTH | S_IWOTH;
    return Modo;
}

// Puts the modes (and the group, for those the folder's group lets write) of a file of this user
// right: one made before, or while the folder let other users write. Another user's file is left
// as it is.
void AjustaArquivo(int d, const QString& PastaDados) {
    struct stat Pasta {
    }, Arquivo{};
    if (stat(QFile::encodeName(PastaDados).constData(), &Pasta) != 0 || fstat(d, &Arquivo) != 0 ||
        Arquivo.st_uid != geteuid())
        return;
    if ((Pasta.st_mode & S_IWGRP) && Arquivo.st_gid != Pasta.st_gid) {
        // Only a member of the folder's group may give it the file; the others keep their own.
        [[maybe_unused]] const int Grupo = fchown(d, uid_t(-1), Pasta.st_gid);
    }
    const mode_t Modo = ModoDoArquivo(Pasta);
    if ((Arquivo.st_mode & 07777) != Modo)
        fchmod(d, Modo);
}

bool ArquivoComum(int d) {
    struct stat Info {};
    return fstat(d, &Info) == 0 && S_ISREG(Info.st_mode);
}

// What stands under the name when it is no plain file (a link, a FIFO, a socket, a device, a folder)
// is the program's own name in its own folder: taken away without following it, so that the file
// can be made. Only the remover that holds the folder's own lock looks and removes, and it never
// removes a plain file: two starts that both found a link cannot take away the file the other made
// and locked. Returns 0, EWOULDBLOCK when another holds the folder for long, or the system's error;
// ENOTEMPTY for a folder with something in it, which is somebody's and stays.
int TiraDoNome(const QString& PastaDados) {
    const int Pasta = ::open(QFile::encodeName(PastaDados).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Pasta < 0)
        return errno;
    int Erro = 0;
    for (int Tentativa = 0;; ++Tentativa) {
        if (flock(Pasta, LOCK_EX | LOCK_NB) == 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK || Tentativa == 50) {
            Erro = errno;
            break;
        }
        usleep(20 * 1000);
    }
    const QByteArray Nome = QFile::encodeName(NomeTravaPastaDados.toString());
    struct stat Info {};
    if (Erro == 0 && fstatat(Pasta, Nome.constData(), &Info, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISREG(Info.st_mode)) {
        const bool EPasta = S_ISDIR(Info.st_mode);
        if (unlinkat(Pasta, Nome.constData(), EPasta ? AT_REMOVEDIR : 0) != 0 && errno != ENOENT)
            Erro = EPasta && errno == EEXIST ? ENOTEMPTY : errno;
    }
    // Closing lets go of the folder's lock.
    ::close(Pasta);
    return Erro;
}

// The plain file under the name, opened for writing where this user may, else for reading; -1 with
// errno set (EINVAL for no plain file).
int AbreArquivo(const QByteArray& Caminho, bool& Gravavel) {
    Gravavel = true;
    int d = ::open(Caminho.constData(), O_RDWR | O_CREAT | O_EXCL | AberturaBase, S_IRUSR | S_IWUSR);
    if (d >= 0 || errno != EEXIST)
        return d;
    // A device planted under the name is not even opened.
    struct stat Info {};
    if (lstat(Caminho.constData(), &Info) == 0 && !S_ISREG(Info.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    d = ::open(Caminho.constData(), O_RDWR | AberturaBase);
    if (d < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        Gravavel = false;
        d = ::open(Caminho.constData(), O_RDONLY | AberturaBase);
    }
    if (d < 0 && (errno == ELOOP || errno == EISDIR || errno == ENXIO))
        errno = EINVAL;
    if (d >= 0 && !ArquivoComum(d)) {
        ::close(d);
        errno = EINVAL;
        return -1;
    }
    return d;
}

} // namespace

TTravaDados::TTravaDados(const QString& PastaDados, const QString& Endereco) {
    const QByteArray Pasta = QFile::encodeName(PastaDados);
    if (!QDir().mkpath(PastaDados) && ::mkdir(Pasta.constData(), 0777) != 0 && errno != EEXIST) {
        FErro = errno;
        return;
    }
    const QByteArray Caminho = CaminhoTrava(PastaDados);
    bool Gravavel = false;
    // A file removed between the opens is made again; what is no plain file is taken away once.
    bool Tirado = false;
    for (int Tentativa = 0; FArquivo < 0 && Tentativa < 3; ++Tentativa) {
        FArquivo = AbreArquivo(Caminho, Gravavel);
        if (FArquivo >= 0 || errno == ENOENT)
            continue;
        FErro = errno;
        if (FErro != EINVAL || Tirado)
            return;
        Tirado = true;
        FErro = TiraDoNome(PastaDados);
        if (FErro == EWOULDBLOCK) {
            FErro = 0;
            FEstado = TEstado::EmUso;
            return;
        }
        if (FErro != 0)
            return;
    }
    if (FArquivo < 0) {
        FErro = FErro ? FErro : ENOENT;
        return;
    }
    FErro = 0;
    AjustaArquivo(FArquivo, PastaDados);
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

namespace {

// Whether the kernel's table of locks holds one on that file: what a user who may not open the file
// can still ask. False when the table cannot be read.
bool TravadoNaTabela(const struct stat& Arquivo) {
    QFile Tabela(QStringLiteral("/proc/locks"));
    if (!Tabela.open(QIODevice::ReadOnly))
        return false;
    // Each line: "1: FLOCK  ADVISORY  WRITE 1234 fe:00:10952717 0 EOF", the device in hex.
    const QByteArray Alvo = QByteArray::number(qulonglong(major(Arquivo.st_dev)), 16).rightJustified(2, '0') +
                            ':' +
                            QByteArray::number(qulonglong(minor(Arquivo.st_dev)), 16).rightJustified(2, '0') +
                            ':' + QByteArray::number(qulonglong(Arquivo.st_ino));
    for (const QByteArray& Linha : Tabela.readAll().split('\n')) {
        const QList<QByteArray> Campos = Linha.simplified().split(' ');
        if (Campos.size() >= 6 && Campos[1] == "FLOCK" && Campos[5] == Alvo)
            return true;
    }
    return false;
}

} // namespace

bool PastaDadosEmUso(const QString& PastaDados) {
    const QByteArray Caminho = CaminhoTrava(PastaDados);
    const int d = ::open(Caminho.constData(), O_RDONLY | AberturaBase);
    if (d < 0) {
        // The file is only readable by those who may write the folder.
        struct stat Info {};
        return (errno == EACCES || errno == EPERM) && lstat(Caminho.constData(), &Info) == 0 &&
               S_ISREG(Info.st_mode) && TravadoNaTabela(Info);
    }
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

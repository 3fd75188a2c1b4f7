/*
 * Gives the home folder and the mounted volumes their drive letters, and finds the drive of a
 * letter or of a folder. Lista asks the system for its mounts at each call and both lookups go
 * through it, so a provider that overrides Lista changes them too. One static pointer holds the
 * provider in force; replacing it destroys the former one, so a reference got from Unidades must
 * not be kept across DefineUnidades.
 */
#include "Unidades.h"

#include "Pastas.h"

#include <QDir>
#include <QStorageInfo>

#include <algorithm>
#include <array>

namespace {

std::unique_ptr<TUnidades>& Provedor() {
    static std::unique_ptr<TUnidades> Atual = std::make_unique<TUnidades>();
    return Atual;
}

// Pseudo and network file systems: nothing the user would deliver a declaration onto.
constexpr std::array<const char*, 24> Ignorados = {
    "proc",   "sysfs",       "devtmpfs", "devpts",     "tmpfs",    "cgroup",  "cgroup2", "pstore",
    "bpf",    "tracefs",     "debugfs",  "securityfs", "configfs", "fusectl", "mqueue",  "hugetlbfs",
    "autofs", "binfmt_misc", "nfs",      "nfs4",       "cifs",     "smb3",    "sshfs",   "fuse.sshfs",
};

} // namespace

bool TUnidades::SistemaIgnorado(const QByteArray& Sistema) {
    // The prefix needs its dot: "fuse.x" is left out, but "fuseblk" is a volume like the others.
    return std::any_of(Ignorados.begin(), Ignorados.end(), [&](const char* s) { return Sistema == s; }) ||
           Sistema.startsWith("fuse.") || Sistema == "overlay" || Sistema == "squashfs";
}

TTipoUnidade TUnidades::TipoDoVolume(const QByteArray& Sistema, const QByteArray& Dispositivo) {
    if (Sistema == "iso9660" || Sistema == "udf")
        return TTipoUnidade::Cd;
    if (Dispositivo.startsWith("/dev/fd"))
        return TTipoUnidade::Disquete;
    return TTipoUnidade::Fixa;
}

QList<TUnidade> TUnidades::Lista() const {
    const QString Casa = RetiraBarraFinal(QDir::homePath());
    const QStorageInfo VolumeCasa(Casa);
    QList<TUnidade> Lista{{u'C', Casa, TTipoUnidade::Fixa, VolumeCasa.isReadOnly()}};
    QList<QStorageInfo> Volumes = QStorageInfo::mountedVolumes();
    // Letters go by position, so without the sort they would depend on the order in which the
    // system lists its mounts.
    std::sort(Volumes.begin(), Volumes.end(),
              [](const QStorageInfo& a, const QStorageInfo& b) { return a.rootPath() < b.rootPath(); });
    char16_t Letra = u'D';
    for (const QStorageInfo& v : Volumes) {
        // D to Z serve 23 volumes; later ones get no letter. A skipped volume uses none up, as the
        // letter moves on only when one is added.
        if (Letra > u'Z')
            break;
        // The home folder's own volume is C: already.
        if (!v.isValid() || !v.isReady() || SistemaIgnorado(v.fileSystemType()) ||
            v.rootPath() == VolumeCasa.rootPath())
            continue;
        Lista.append({QChar(Letra++), RetiraBarraFinal(v.rootPath()),
                      TipoDoVolume(v.fileSystemType(), v.device()), v.isReadOnly()});
    }
    return Lista;
}

qint64 TUnidades::EspacoLivre(const QString& Pasta) const {
    const QStorageInfo Volume(Pasta);
    return Volume.isValid() && Volume.isReady() ? std::max<qint64>(Volume.bytesAvailable(), 0) : 0;
}

std::optional<TUnidade> TUnidades::Unidade(QChar Letra) const {
    for (const TUnidade& u : Lista())
        if (u.Letra == Letra.toUpper())
            return u;
    return std::nullopt;
}

std::optional<TUnidade> TUnidades::UnidadeDaPasta(const QString& Pasta) const {
    const QString Caminho = QDir::cleanPath(QDir::fromNativeSeparators(Pasta));
    std::optional<TUnidade> Achada;
    for (const TUnidade& u : Lista()) {
        const QString Raiz = QDir::cleanPath(u.Raiz.isEmpty() ? QStringLiteral("/") : u.Raiz);
        // The separator keeps "/mnt/ab" from passing as a folder of "/mnt/a". The root "/" needs
        // its own test, since adding a separator would give "//".
        const bool Contem = Caminho == Raiz || Raiz == u"/" || Caminho.startsWith(Raiz + u'/');
        // The longest root wins: "/media/x/y" goes to "/media/x" even when "/" is a drive too.
        if (Contem && (!Achada || Raiz.size() > QDir::cleanPath(Achada->Raiz).size()))
            Achada = u;
    }
    return Achada;
}

TUnidades& Unidades() {
    return *Provedor();
}

void DefineUnidades(std::unique_ptr<TUnidades> Novo) {
    Provedor() = Novo ? std::move(Novo) : std::make_unique<TUnidades>();
}

/*
 * Creates directory entries that are not plain files and runs a check against each.
 * ParaCadaEntradaNaoComum walks the table, replaces what stands at the path with the next entry
 * and calls the check, then adds two cases the table lacks, the read-only FIFO and the folder. The
 * folder is still at the path afterwards.
 */
#include "EntradasEspeciais.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

const std::vector<TEntradaEspecial>& EntradasEspeciais() {
    static const std::vector<TEntradaEspecial> Lista = {
        {TTipoEntrada::Fifo, "a FIFO", false},
        {TTipoEntrada::Socket, "a socket", false},
        {TTipoEntrada::Dispositivo, "a device", false},
        {TTipoEntrada::LinkDispositivo, "a link to a device", false},
        {TTipoEntrada::LinkArquivo, "a link to a regular file", true},
    };
    return Lista;
}

bool CriaEntradaEspecial(TTipoEntrada Tipo, const QString& Caminho, const QString& Alvo) {
    const QByteArray Nome = QFile::encodeName(Caminho);
    switch (Tipo) {
    case TTipoEntrada::Fifo:
        return mkfifo(Nome.constData(), 0644) == 0;
    case TTipoEntrada::Socket: {
        // A socket's path must be short: bound in a short folder, then moved into place.
        QByteArray Curta = "/tmp/velt-socket-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so Curta is the real folder from here on.
        if (!mkdtemp(Curta.data()))
            return false;
        const QByteArray Ligado = Curta + "/s";
        sockaddr_un Endereco{};
        Endereco.sun_family = AF_UNIX;
        // The path has 25 bytes, well within sun_path, and the zeroed structure supplies the
        // terminator.
        std::memcpy(Endereco.sun_path, Ligado.constData(), std::size_t(Ligado.size()));
        const int s = socket(AF_UNIX, SOCK_STREAM, 0);
        bool Ok = s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&Endereco), sizeof Endereco) == 0;
        if (s >= 0)
            close(s);
        // The entry outlives its closed descriptor, so it can be moved. The move fails across file
        // systems; unlink then removes what stayed behind, and after a successful move it finds
        // nothing.
        Ok = Ok && rename(Ligado.constData(), Nome.constData()) == 0;
        unlink(Ligado.constData());
        rmdir(Curta.constData());
        return Ok;
    }
    case TTipoEntrada::Dispositivo:
        return mknod(Nome.constData(), S_IFCHR | 0644, makedev(1, 5)) == 0;
    case TTipoEntrada::LinkDispositivo:
        return symlink("/dev/zero", Nome.constData()) == 0;
    case TTipoEntrada::LinkArquivo:
        return symlink(QFile::encodeName(Alvo).constData(), Nome.constData()) == 0;
    }
    return false;
}

void ParaCadaEntradaNaoComum(const QString& Caminho,
                             const std::function<void(const char* Descricao)>& Verifica) {
    for (const TEntradaEspecial& e : EntradasEspeciais()) {
        // Leaves out the link to a regular file, which is why no Alvo is passed below.
        if (e.Comum)
            continue;
        QFile::remove(Caminho);
        if (!CriaEntradaEspecial(e.Tipo, Caminho)) {
            // Only a device may be refused, to a user without the right to create one.
            EXPECT_EQ(e.Tipo, TTipoEntrada::Dispositivo) << "could not create " << e.Descricao;
            continue;
        }
        Verifica(e.Descricao);
    }
    // An engine that falls back to a read-only open where it may not write would wait on this one.
    QFile::remove(Caminho);
    if (CriaEntradaEspecial(TTipoEntrada::Fifo, Caminho) && QFile::setPermissions(Caminho, QFile::ReadOwner))
        Verifica("a read-only FIFO");
    else
        ADD_FAILURE() << "could not create a read-only FIFO";
    QFile::remove(Caminho);
    if (QDir().mkpath(Caminho))
        Verifica("a folder");
    else
        ADD_FAILURE() << "could not create a folder";
}

#pragma once

// Opening a file that came from outside. A FIFO, socket or device under a name that looks like a
// declaration, a receipt or a package would block the open or never end, so only a regular file is
// taken, and a link only when it leads to one. The open itself never blocks: a FIFO is seen by fstat
// before anything waits on it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

// A descriptor open for reading on the regular file Nome of the folder open as Pasta (AT_FDCWD:
// the current one), or -1 (errno EINVAL for something else). Extra: more open flags (O_NOFOLLOW).
inline int AbreDescritorComumEm(int Pasta, const char* Nome, int Extra = 0) {
    if (!Nome)
        return -1;
    int fd;
    do
        fd = openat(Pasta, Nome, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | Extra);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    // Reads of a regular file never block anyway; the flag goes so the descriptor reads as usual.
    const int Flags = fcntl(fd, F_GETFL);
    if (Flags < 0 || fcntl(fd, F_SETFL, Flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A descriptor open for reading on a regular file, or -1 (errno EINVAL for something else).
inline int AbreDescritorComum(const char* Caminho) {
    return AbreDescritorComumEm(AT_FDCWD, Caminho);
}

// Whether the name (a link followed) is a regular file.
inline bool EhArquivoComum(const char* Caminho) {
    struct stat st;
    return Caminho && stat(Caminho, &st) == 0 && S_ISREG(st.st_mode);
}

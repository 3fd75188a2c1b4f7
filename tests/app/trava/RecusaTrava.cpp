// Preloaded by the tests into a copy of the program: the lock of a data folder is refused as a file
// system that keeps no locks refuses it, with the error number VELT_TESTE_ERRO_TRAVA names; every
// other flock is the system's own.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The data folder's lock file, not the single-instance mark beside the user's runtime files.
constexpr char FimDoNome[] = "/Velt2007.lock";

bool ArquivoDaTrava(int Descritor) {
    char Elo[64];
    std::snprintf(Elo, sizeof Elo, "/proc/self/fd/%d", Descritor);
    char Caminho[4096];
    const ssize_t Tamanho = readlink(Elo, Caminho, sizeof Caminho);
    const ssize_t Fim = ssize_t(sizeof FimDoNome) - 1;
    return Tamanho >= Fim && std::memcmp(Caminho + Tamanho - Fim, FimDoNome, size_t(Fim)) == 0;
}

} // namespace

extern "C" int flock(int Descritor, int Operacao) {
    using TFlock = int (*)(int, int);
    static const TFlock Original = reinterpret_cast<TFlock>(dlsym(RTLD_NEXT, "flock"));
    static const int Erro = [] {
        const char* Valor = std::getenv("VELT_TESTE_ERRO_TRAVA");
        return Valor ? std::atoi(Valor) : 0;
    }();
    if (Erro != 0 && ArquivoDaTrava(Descritor)) {
        errno = Erro;
        return -1;
    }
    return Original(Descritor, Operacao);
}

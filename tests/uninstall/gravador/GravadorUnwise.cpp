// Stands in for unwise in the uninstaller's tests: appends one line to "registro-unwise.txt" beside
// itself, with its working folder and its arguments separated by tabs, and ends with 0.

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    char Pasta[PATH_MAX] = {};
    char Programa[PATH_MAX] = {};
    if (!getcwd(Pasta, sizeof Pasta) || readlink("/proc/self/exe", Programa, sizeof Programa - 1) <= 0)
        return 2;
    std::string Registro(Programa);
    Registro = Registro.substr(0, Registro.rfind('/') + 1) + "registro-unwise.txt";
    std::string Linha(Pasta);
    for (int i = 1; i < argc; ++i)
        Linha += std::string("\t") + argv[i];
    Linha += '\n';
    // One write of the whole line: the test reads only complete lines.
    const int f = open(Registro.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (f < 0 || write(f, Linha.data(), Linha.size()) != ssize_t(Linha.size()))
        return 3;
    close(f);
    return 0;
}

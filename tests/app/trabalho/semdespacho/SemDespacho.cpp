// A program that links the program's libraries but does not take their private arguments: it
// checks a file as a restore checks its package's, and prints what it was told. Its children are
// copies of it, which do the same. Each process writes its number and its parent's to the file
// VELT_TESTE_REGISTRO, so that a test can count the generations; VELT_TESTE_NIVEL stops them at
// the third, so that a runner that let children start children fails the test instead of filling
// the machine.

#include "ValidacaoCopia.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication Aplicacao(argc, argv);
    {
        QFile Registro(QFile::decodeName(qgetenv("VELT_TESTE_REGISTRO")));
        if (Registro.open(QIODevice::Append))
            Registro.write(QByteArray::number(getpid()) + ' ' + QByteArray::number(getppid()) + '\n');
    }
    const int Nivel = qEnvironmentVariableIntValue("VELT_TESTE_NIVEL");
    if (Nivel >= 3)
        return 0;
    qputenv("VELT_TESTE_NIVEL", QByteArray::number(Nivel + 1));
    const QString Pasta = QFile::decodeName(qgetenv("VELT_TESTE_PASTA")) + u'/' + QString::number(getpid());
    QDir().mkpath(Pasta);
    const QString Arquivo = Pasta + QStringLiteral("/Velt.FDB");
    QFile(Arquivo).open(QIODevice::WriteOnly);
    const std::vector<TResultadoArquivoCopia> r =
        VerificaArquivosCopia({{Arquivo, TVerificacaoArquivoCopia::Validacao}}, Pasta);
    const char* const Nomes[] = {"Perfeito",  "Danificado",    "OutraVersao",
                                 "SemEspaco", "NaoVerificado", "Interrompido"};
    std::puts(r.size() == 1 && std::size_t(r[0].Estado) < std::size(Nomes) ? Nomes[std::size_t(r[0].Estado)]
                                                                           : "?");
    return 0;
}

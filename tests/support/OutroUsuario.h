#pragma once

// Programs run as other users of the machine, through setpriv (util-linux): what two users of one
// installation, or a hostile local user, do. Only root can; other runs skip those tests, saying why.

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <unistd.h>

// Two users without an account on the machine.
inline constexpr uid_t UsuarioTeste = 120001;
inline constexpr uid_t OutroUsuarioTeste = 120002;

// Empty when this test can run programs as another user; else why not.
inline QString SemOutroUsuario() {
    if (geteuid() != 0)
        return QStringLiteral("só como root um teste roda programas como outro usuário");
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        return QStringLiteral("setpriv (util-linux) não está instalado");
    return {};
}

// Starts Programa with Argumentos as Usuario (its group of the same number, no other group); the
// process's environment is the QProcess's own.
inline void IniciaComoUsuario(QProcess& Processo, uid_t Usuario, const QString& Programa,
                              const QStringList& Argumentos) {
    const QString Numero = QString::number(Usuario);
    Processo.start(QStandardPaths::findExecutable(QStringLiteral("setpriv")),
                   QStringList{QStringLiteral("--reuid=") + Numero, QStringLiteral("--regid=") + Numero,
                               QStringLiteral("--clear-groups"), QStringLiteral("--"), Programa} +
                       Argumentos);
}

// Caminho and everything below it (links as links) given to Usuario.
inline bool DaAoUsuario(const QString& Caminho, uid_t Usuario) {
    bool Ok = lchown(QFile::encodeName(Caminho).constData(), Usuario, Usuario) == 0;
    QDirIterator i(Caminho, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDirIterator::Subdirectories);
    while (i.hasNext())
        Ok = lchown(QFile::encodeName(i.next()).constData(), Usuario, Usuario) == 0 && Ok;
    return Ok;
}

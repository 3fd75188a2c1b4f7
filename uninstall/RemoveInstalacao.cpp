#include "RemoveInstalacao.h"

#include "Cp1252.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#ifndef VELT_FORMATO_LOG_INSTALACAO
#error "the format line of the installation log comes from the build"
#endif

namespace {

struct TEntrada {
    int Linha;
    bool Pasta;
    QByteArray Caminho; // the path as the file system names it, without "." and empty parts
    std::vector<QByteArray> Partes;
};

// The line's text for the report: control characters (a NUL among them) shown as "?".
QString TextoDaLinha(const QByteArray& Linha) {
    QString Texto = DeCp1252(Linha);
    for (QChar& c : Texto)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0))
            c = u'?';
    return Texto;
}

TLinhaRelato Problema(int Linha, const char* Motivo, const QByteArray& Texto) {
    return {
        Linha,
        QStringLiteral("linha %1: %2: %3").arg(Linha).arg(QString::fromUtf8(Motivo), TextoDaLinha(Texto))};
}

TLinhaRelato ProblemaErrno(int Linha, const char* Acao, const QByteArray& Texto, int Erro) {
    return {Linha, QStringLiteral("linha %1: %2 (%3): %4")
                       .arg(Linha)
                       .arg(QString::fromUtf8(Acao), QString::fromLocal8Bit(std::strerror(Erro)),
                            TextoDaLinha(Texto))};
}

// A file-system name from the log's 1252 text; plain ASCII, the usual case, needs no conversion.
QByteArray NomeDoSistema(const QByteArray& Texto) {
    const bool Ascii =
        std::all_of(Texto.begin(), Texto.end(), [](char c) { return (unsigned char)c < 0x80; });
    return Ascii ? Texto : QFile::encodeName(DeCp1252(Texto));
}

// Opens the folders of a path one component at a time from Base, never through a link, and keeps
// the last one open: the log lists the files of one folder together.
class TPastasAbertas {
public:
    explicit TPastasAbertas(int Base) : FBase(Base) {}
    ~TPastasAbertas() { Fecha(); }
    TPastasAbertas(const TPastasAbertas&) = delete;
    TPastasAbertas& operator=(const TPastasAbertas&) = delete;

    // The descriptor of the entry's folder, or -1 with errno set (ELOOP or ENOTDIR where a
    // component is a link or no folder, ENOENT where it is gone).
    int Pai(const TEntrada& e) {
        const qsizetype Fim = e.Caminho.lastIndexOf('/');
        if (Fim < 0)
            return FBase;
        const QByteArray Chave = e.Caminho.left(Fim);
        if (FAtual >= 0 && Chave == FChave)
            return FAtual;
        Fecha();
        int Pasta = FBase;
        for (std::size_t i = 0; i + 1 < e.Partes.size(); ++i) {
            const int Proxima =
                openat(Pasta, e.Partes[i].constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            const int Erro = errno;
            if (Pasta != FBase)
                close(Pasta);
            if (Proxima < 0) {
                errno = Erro;
                return -1;
            }
            Pasta = Proxima;
        }
        FAtual = Pasta;
        FChave = Chave;
        return FAtual;
    }

private:
    void Fecha() {
        if (FAtual >= 0 && FAtual != FBase)
            close(FAtual);
        FAtual = -1;
    }

    int FBase;
    int FAtual = -1;
    QByteArray FChave;
};

// Reads one entry line; false (with the problem recorded) when it must be skipped.
bool LeEntrada(int Numero, const QByteArray& Linha, TEntrada& e, TResultadoRemocao& r) {
    if (Linha.size() < 3 || Linha[1] != ' ' || (Linha[0] != 'F' && Linha[0] != 'D')) {
        r.Problemas.push_back(Problema(Numero, "linha não reconhecida, ignorada", Linha));
        return false;
    }
    const QByteArray Texto = Linha.mid(2);
    if (Texto.contains('\0')) {
        r.Problemas.push_back(Problema(Numero, "nome com caractere nulo, ignorado", Linha));
        return false;
    }
    if (Texto.startsWith('/')) {
        r.Problemas.push_back(Problema(Numero, "caminho absoluto, ignorado", Linha));
        return false;
    }
    e.Linha = Numero;
    e.Pasta = Linha[0] == 'D';
    for (const QByteArray& Parte : NomeDoSistema(Texto).split('/')) {
        if (Parte.isEmpty() || Parte == ".")
            continue;
        if (Parte == "..") {
            r.Problemas.push_back(Problema(Numero, "caminho com \"..\", ignorado", Linha));
            return false;
        }
        e.Partes.push_back(Parte);
    }
    if (e.Partes.empty()) {
        r.Problemas.push_back(Problema(Numero, "a pasta da instalação não é removida, ignorada", Linha));
        return false;
    }
    e.Caminho = e.Partes.front();
    for (std::size_t i = 1; i < e.Partes.size(); ++i)
        e.Caminho += '/' + e.Partes[i];
    return true;
}

// Removes one entry inside its folder; what it left behind, or found gone, goes to the result.
void RemoveEntrada(TPastasAbertas& Pastas, const TEntrada& e, const QByteArray& Linha, TResultadoRemocao& r) {
    const int Pai = Pastas.Pai(e);
    if (Pai < 0) {
        const int Erro = errno;
        if (Erro == ENOENT)
            r.Ausentes.push_back(Problema(e.Linha, "já não existia", Linha));
        else if (Erro == ELOOP || Erro == ENOTDIR)
            r.Problemas.push_back(
                Problema(e.Linha, "passa por um link ou por algo que não é pasta, ignorada", Linha));
        else
            r.Problemas.push_back(ProblemaErrno(e.Linha, "pasta inacessível", Linha, Erro));
        return;
    }
    const char* Nome = e.Partes.back().constData();
    if (!e.Pasta) {
        // unlinkat never follows a link: a listed link goes, what it points at stays.
        if (unlinkat(Pai, Nome, 0) == 0) {
            ++r.ArquivosRemovidos;
            return;
        }
        const int Erro = errno;
        if (Erro == ENOENT)
            r.Ausentes.push_back(Problema(e.Linha, "já não existia", Linha));
        else if (Erro == EISDIR)
            r.Problemas.push_back(Problema(e.Linha, "é uma pasta, mantida", Linha));
        else
            r.Problemas.push_back(ProblemaErrno(e.Linha, "não removido", Linha, Erro));
        return;
    }
    if (unlinkat(Pai, Nome, AT_REMOVEDIR) == 0) {
        ++r.PastasRemovidas;
        return;
    }
    const int Erro = errno;
    struct stat Info {};
    if (Erro == ENOENT) {
        r.Ausentes.push_back(Problema(e.Linha, "já não existia", Linha));
    } else if (Erro == ENOTEMPTY || Erro == EEXIST) {
        r.Problemas.push_back(Problema(e.Linha, "pasta não vazia, mantida", Linha));
    } else if (Erro == ENOTDIR && fstatat(Pai, Nome, &Info, AT_SYMLINK_NOFOLLOW) == 0 &&
               S_ISLNK(Info.st_mode)) {
        // Listed as a folder but now a link: the link goes, never what is behind it.
        if (unlinkat(Pai, Nome, 0) == 0)
            ++r.PastasRemovidas;
        else
            r.Problemas.push_back(ProblemaErrno(e.Linha, "link não removido", Linha, errno));
    } else if (Erro == ENOTDIR) {
        r.Problemas.push_back(Problema(e.Linha, "não é uma pasta, mantido", Linha));
    } else {
        r.Problemas.push_back(ProblemaErrno(e.Linha, "pasta não removida", Linha, Erro));
    }
}

} // namespace

TResultadoRemocao RemoveListados(int Base, const QByteArray& Log, const QByteArray& NomeLog) {
    TResultadoRemocao r;
    QList<QByteArray> Linhas = Log.split('\n');
    // LF alone is read as well as CR LF; the split leaves an empty piece after the last break.
    if (!Linhas.isEmpty() && Linhas.back().isEmpty())
        Linhas.pop_back();
    for (QByteArray& l : Linhas)
        if (l.endsWith('\r'))
            l.chop(1);
    if (Linhas.isEmpty() || Linhas.front() != VELT_FORMATO_LOG_INSTALACAO) {
        r.Problemas.push_back(
            {1, QStringLiteral("linha 1: não é um log de instalação deste programa: nada removido")});
        return r;
    }
    r.LogReconhecido = true;

    std::vector<TEntrada> Entradas;
    Entradas.reserve(Linhas.size());
    for (qsizetype i = 1; i < Linhas.size(); ++i) {
        if (Linhas[i].isEmpty())
            continue;
        TEntrada e;
        if (!LeEntrada(int(i + 1), Linhas[i], e, r))
            continue;
        // The log itself goes last, and only when everything else has gone.
        if (!e.Pasta && e.Partes.size() == 1 && e.Partes.front() == NomeLog)
            continue;
        Entradas.push_back(std::move(e));
    }

    TPastasAbertas Pastas(Base);
    for (bool Pasta : {false, true})
        for (auto e = Entradas.rbegin(); e != Entradas.rend(); ++e)
            if (e->Pasta == Pasta)
                RemoveEntrada(Pastas, *e, Linhas[e->Linha - 1], r);
    // In the order of the log, whichever pass met them.
    for (auto* Lista : {&r.Problemas, &r.Ausentes})
        std::stable_sort(Lista->begin(), Lista->end(),
                         [](const TLinhaRelato& a, const TLinhaRelato& b) { return a.Linha < b.Linha; });
    return r;
}

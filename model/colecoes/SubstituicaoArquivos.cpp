#include "SubstituicaoArquivos.h"

#include "Erros.h"
#include "IBColecao.h"
#include "IBColecaoVelt.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "Velt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

using TPontoTeste = TSubstituicaoArquivos::TPontoTeste;

const QString EstadoIniciada = QStringLiteral("INICIADA");
const QString EstadoConfirmada = QStringLiteral("CONFIRMADA");
const QString MarcaAnterior = QStringLiteral("ANTERIOR");
const QString MarcaNovo = QStringLiteral("NOVO");
const QString MarcaRegistro = QStringLiteral("REGISTRO");
const QString MarcaFim = QStringLiteral("FIM");
const QString SufixoProvisorio = QStringLiteral(".tmp");
// A journal names a few dozen files; anything far larger is not one.
constexpr qint64 TamanhoMaximoDiario = 1 << 20;

const QString NadaAlterado = QStringLiteral(" Nenhum arquivo foi alterado.");

TSubstituicaoArquivos::TGanchoTeste GanchoTeste;

void Ponto(TPontoTeste Ponto) {
    if (GanchoTeste)
        GanchoTeste(Ponto);
}

QByteArray Nativo(const QString& Caminho) {
    return QFile::encodeName(Caminho);
}

QString Exibido(const QString& Caminho) {
    return QDir::toNativeSeparators(Caminho);
}

QString TextoErro(int Erro) {
    return QString::fromLocal8Bit(std::strerror(Erro));
}

void Exibe(const QString& Texto) {
    TErro::ExibeMensagem(Texto, mtError, mbOK, 0);
}

enum class TTipoEntrada { Nenhuma, Arquivo, Ligacao, Outra };

// What the name itself is, never what a link points at.
TTipoEntrada Tipo(const QString& Caminho) {
    struct stat st;
    if (lstat(Nativo(Caminho).constData(), &st) != 0)
        return TTipoEntrada::Nenhuma;
    if (S_ISREG(st.st_mode))
        return TTipoEntrada::Arquivo;
    return S_ISLNK(st.st_mode) ? TTipoEntrada::Ligacao : TTipoEntrada::Outra;
}

bool Existe(const QString& Caminho) {
    return Tipo(Caminho) != TTipoEntrada::Nenhuma;
}

// What was written to a file, or the names a folder holds, reach the disk.
bool Sincroniza(const QString& Caminho) {
    const int fd = open(Nativo(Caminho).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool Sincronizado = fsync(fd) == 0;
    return close(fd) == 0 && Sincronizado;
}

// Everything written to the file system that holds Caminho, every file and every name, reaches the
// disk. For many files at once: a sync of each waits for the disk's cache to be flushed each time,
// even for a file that has nothing left to write.
bool SincronizaTudo(const QString& Caminho) {
    const int fd = open(Nativo(Caminho).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool Sincronizado = syncfs(fd) == 0;
    return close(fd) == 0 && Sincronizado;
}

// The files of a throwaway folder (the set-aside databases: plain files), then the folder.
void ApagaPastaDescarte(const QByteArray& Pasta) {
    if (DIR* d = opendir(Pasta.constData())) {
        while (const dirent* e = readdir(d)) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                unlinkat(dirfd(d), e->d_name, 0);
        }
        closedir(d);
    }
    rmdir(Pasta.constData());
}

// The set-aside files of a finished replacement are deleted by a thread of their own while the user
// goes on: a file system may take tens of milliseconds to free a large file, and meanwhile holds
// up every other change of its names. Their folder takes a throwaway name of TEMP first, in the sync
// that removes the journal, so nothing named Anterior is left for the next replacement; the thread
// waits a moment before it deletes, so that the caller's own file work after the replacement (its
// work folder) is not held up, unless someone waits for it. A folder that a stop leaves behind goes
// at the next recovery.
class TDescartes {
public:
    // Never destroyed: the thread may still be deleting while the program ends, and what it leaves
    // goes at the next start.
    static TDescartes& Instancia() {
        static TDescartes* const Unica = new TDescartes;
        return *Unica;
    }

    void Apaga(const QByteArray& Pasta) {
        {
            std::lock_guard Trava(FTrava);
            FFila.push_back(Pasta);
            FSinal.notify_all();
            if (FTrabalhador)
                return;
            try {
                std::thread([this] { Trabalha(); }).detach();
                FTrabalhador = true;
                return;
            } catch (const std::system_error&) {
                // No thread to be had (a limit of the system): nobody would ever take it.
                FFila.pop_back();
            }
        }
        ApagaPastaDescarte(Pasta);
    }

    void Aguarda() {
        std::unique_lock Trava(FTrava);
        ++FAguardando;
        FSinal.notify_all();
        FSinal.wait(Trava, [this] { return FFila.empty() && !FOcupado; });
        --FAguardando;
    }

private:
    TDescartes() = default;

    void Trabalha() {
        std::unique_lock Trava(FTrava);
        for (;;) {
            FSinal.wait(Trava, [this] { return !FFila.empty(); });
            FSinal.wait_for(Trava, Pausa, [this] { return FAguardando > 0; });
            const QByteArray Pasta = FFila.front();
            FFila.pop_front();
            FOcupado = true;
            Trava.unlock();
            ApagaPastaDescarte(Pasta);
            Trava.lock();
            FOcupado = false;
            FSinal.notify_all();
        }
    }

    std::mutex FTrava;
    std::condition_variable FSinal;
    std::deque<QByteArray> FFila;
    bool FOcupado = false;
    bool FTrabalhador = false;
    int FAguardando = 0;
    static constexpr std::chrono::milliseconds Pausa{300};
};

// The throwaway folders of TEMP that a stop left: nothing of them is needed.
void RemoveDescartesDeixados(const QString& Temp) {
    const QDir Dir(Temp);
    for (const QString& n :
         Dir.entryList({PrefixoPastaDescarte.toString() + u'*'},
                       QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::CaseSensitive)) {
        const QString Pasta = Dir.filePath(n);
        if (Tipo(Pasta) == TTipoEntrada::Outra)
            ApagaPastaDescarte(Nativo(Pasta));
    }
}

// A rename that never replaces a file: 0, or the error.
int Move(const QString& De, const QString& Para) {
    const QByteArray a = Nativo(De);
    const QByteArray b = Nativo(Para);
    if (renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: nothing but this program writes in the data folder.
    if (Existe(Para))
        return EEXIST;
    return std::rename(a.constData(), b.constData()) == 0 ? 0 : errno;
}

QString PastaDe(const QString& Caminho) {
    return QFileInfo(Caminho).absolutePath();
}

bool TemControle(const QString& Texto) {
    for (const QChar c : Texto) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

// A bare name of a file of a folder, and nothing that leads elsewhere.
bool EhNomeSimples(const QString& Nome) {
    return !Nome.isEmpty() && !Nome.contains(u'/') && !Nome.contains(u'\\') && Nome != u"." &&
           Nome != u".." && !TemControle(Nome);
}

// A path below the data folder written relative to it, without a way up.
bool EhCaminhoRelativo(const QString& Caminho) {
    if (Caminho.isEmpty() || Caminho.startsWith(u'/') || Caminho.contains(u'\\') || TemControle(Caminho))
        return false;
    for (const QString& Parte : Caminho.split(u'/')) {
        if (!EhNomeSimples(Parte))
            return false;
    }
    return true;
}

bool Dentro(const QString& Canonico, const QString& Pasta) {
    return Canonico == Pasta || Canonico.startsWith(Pasta + u'/');
}

// Whether Caminho, followed through every link of the folders that exist on its way, stays in Pasta
// (canonical). The last name is never followed: only that name moves.
bool FicaEm(const QString& Pasta, const QString& Caminho) {
    QString Acima = PastaDe(Caminho);
    while (!QFileInfo::exists(Acima)) {
        const QString Seguinte = PastaDe(Acima);
        if (Seguinte == Acima)
            return false;
        Acima = Seguinte;
    }
    const QString Canonico = QFileInfo(Acima).canonicalFilePath();
    return !Canonico.isEmpty() && Dentro(Canonico, Pasta);
}

// The files of one replacement and where they are.
struct TPlano {
    QString Dados;
    QString DadosCanonico;
    QString Temp;
    QString Anterior;
    QString Diario;
    // Names in the data folder, as they are on disk.
    QStringList Anteriores;
    struct TNovo {
        QString Nome;
        QString Origem; // relative to the data folder
    };
    std::vector<TNovo> Novos;
    // The one of Novos whose catalog row comes in with it; empty when none does.
    QString Registro;

    TPlano() {
        Dados = ObtemPastaDados();
        DadosCanonico = QFileInfo(Dados).canonicalFilePath();
        Temp = ObtemPastaTemp();
        Anterior = CaminhoPasta(Temp, NomePastaAnterior.toString());
        Diario = JuntaCaminho(Temp, NomeDiarioSubstituicao.toString());
    }

    QString NoDados(const QString& Nome) const { return JuntaCaminho(Dados, Nome); }
    QString NoAnterior(const QString& Nome) const { return JuntaCaminho(Anterior, Nome); }
    QString OrigemDe(const TNovo& Novo) const { return JuntaCaminho(Dados, Novo.Origem); }
    QString Provisorio() const { return Diario + SufixoProvisorio; }

    QByteArray Texto(const QString& Estado) const {
        QString t = Estado + u'\n';
        for (const QString& a : Anteriores)
            t += MarcaAnterior + u'\t' + a + u'\n';
        for (const TNovo& n : Novos)
            t += MarcaNovo + u'\t' + n.Nome + u'\t' + n.Origem + u'\n';
        if (!Registro.isEmpty())
            t += MarcaRegistro + u'\t' + Registro + u'\n';
        return (t + MarcaFim + u'\n').toUtf8();
    }

    // Every file this replacement touches, where it may be now.
    QStringList Envolvidos() const {
        QStringList Caminhos;
        for (const QString& a : Anteriores)
            Caminhos << NoDados(a) << NoAnterior(a);
        for (const TNovo& n : Novos)
            Caminhos << NoDados(n.Nome) << OrigemDe(n);
        return Caminhos;
    }

    // The work folders are real folders of the data folder: a link there would move the old set
    // somewhere else. The first that is not, empty when both are (or do not exist yet).
    QString PastaImpropria() const {
        for (const QString& Pasta : {Temp, Anterior}) {
            const TTipoEntrada t = Tipo(Pasta);
            if (t == TTipoEntrada::Nenhuma)
                continue;
            if (t != TTipoEntrada::Outra || !QFileInfo(Pasta).isDir() ||
                !Dentro(QFileInfo(Pasta).canonicalFilePath(), DadosCanonico))
                return Pasta;
        }
        return {};
    }
};

// The journal's own file, beside it, written and synced.
bool GravaArquivoDiario(const TPlano& Plano, const QString& Estado, QString& Erro) {
    const QByteArray Conteudo = Plano.Texto(Estado);
    const QByteArray Provisorio = Nativo(Plano.Provisorio());
    unlink(Provisorio.constData());
    const int fd = open(Provisorio.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        Erro = TextoErro(errno);
        return false;
    }
    const char* p = Conteudo.constData();
    qsizetype Resta = Conteudo.size();
    while (Resta > 0) {
        const ssize_t n = write(fd, p, std::size_t(Resta));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            Erro = TextoErro(n < 0 ? errno : ENOSPC);
            close(fd);
            unlink(Provisorio.constData());
            return false;
        }
        p += n;
        Resta -= n;
    }
    const bool Sincronizado = fsync(fd) == 0;
    const int ErroSincronia = errno;
    if (close(fd) != 0 || !Sincronizado) {
        Erro = TextoErro(Sincronizado ? errno : ErroSincronia);
        unlink(Provisorio.constData());
        return false;
    }
    return true;
}

// A step of the work: the message of its failure, empty when it was done.
using TEtapa = std::function<QString()>;

QString FalhaDiario(const TPlano& Plano, const QString& Erro) {
    return QStringLiteral("Não foi possível gravar o diário %1: %2.").arg(Exibido(Plano.Diario), Erro);
}

// The journal in the state given: a file of its own synced, then put in place by a rename and the
// folder synced, so that the journal on disk is always one whole version of it. The message of a
// failure, empty when it is on disk.
//
// Antes runs between the two, while the earlier version still holds. The sync of the journal's own
// file has then committed what the file system had pending (the names the unpack and the moves
// gave), so the syncs Antes makes of what the new version relies on find little or nothing left to
// write, instead of each waiting for a commit of its own.
QString GravaDiario(const TPlano& Plano, const QString& Estado, const TEtapa& Antes = {}) {
    QString Erro;
    if (GravaArquivoDiario(Plano, Estado, Erro)) {
        const QByteArray Provisorio = Nativo(Plano.Provisorio());
        if (Antes) {
            if (const QString Motivo = Antes(); !Motivo.isEmpty()) {
                unlink(Provisorio.constData());
                return Motivo;
            }
        }
        if (std::rename(Provisorio.constData(), Nativo(Plano.Diario).constData()) != 0) {
            Erro = TextoErro(errno);
            unlink(Provisorio.constData());
        } else if (!Sincroniza(Plano.Temp)) {
            Erro = TextoErro(errno);
        } else {
            return {};
        }
    }
    return FalhaDiario(Plano, Erro);
}

bool RemoveDiario(const TPlano& Plano) {
    if (unlink(Nativo(Plano.Diario).constData()) != 0 && errno != ENOENT)
        return false;
    unlink(Nativo(Plano.Provisorio()).constData());
    return Sincroniza(Plano.Temp);
}

QString TextoMovimento(const QString& De, const QString& Para, int Erro) {
    return QStringLiteral("Não foi possível mover o arquivo %1 para %2: %3.")
        .arg(Exibido(De), Exibido(Para), TextoErro(Erro));
}

// Puts the old set back: the new files return where they came from, then the set-aside ones come
// back. It can run again over its own interrupted run: each move is done only while its file is
// still on the wrong side.
bool Desfaz(const TPlano& Plano, QString& Erro) {
    const QSet<QString> Separados(Plano.Anteriores.begin(), Plano.Anteriores.end());
    QSet<QString> Pastas{Plano.Dados};
    for (auto n = Plano.Novos.rbegin(); n != Plano.Novos.rend(); ++n) {
        const QString Destino = Plano.NoDados(n->Nome);
        if (!Existe(Destino))
            continue;
        // The old file of that name never left: what is there is the old one.
        if (Separados.contains(n->Nome) && !Existe(Plano.NoAnterior(n->Nome)))
            continue;
        const QString Origem = Plano.OrigemDe(*n);
        QDir().mkpath(PastaDe(Origem));
        if (const int e = Move(Destino, Origem)) {
            Erro = TextoMovimento(Destino, Origem, e);
            return false;
        }
        Pastas.insert(PastaDe(Origem));
        Ponto(TPontoTeste::ArquivoDevolvido);
    }
    for (const QString& p : Pastas)
        Sincroniza(p);
    for (auto a = Plano.Anteriores.rbegin(); a != Plano.Anteriores.rend(); ++a) {
        const QString Separado = Plano.NoAnterior(*a);
        if (!Existe(Separado))
            continue;
        const QString Destino = Plano.NoDados(*a);
        if (const int e = Move(Separado, Destino)) {
            Erro = TextoMovimento(Separado, Destino, e);
            return false;
        }
        Ponto(TPontoTeste::ArquivoDevolvido);
    }
    if (!Sincroniza(Plano.Dados) || (Existe(Plano.Anterior) && !Sincroniza(Plano.Anterior))) {
        Erro = QStringLiteral("Não foi possível gravar a pasta %1: %2.")
                   .arg(Exibido(Plano.Dados), TextoErro(errno));
        return false;
    }
    rmdir(Nativo(Plano.Anterior).constData());
    if (!RemoveDiario(Plano)) {
        Erro = QStringLiteral("Não foi possível apagar o diário %1: %2.")
                   .arg(Exibido(Plano.Diario), TextoErro(errno));
        return false;
    }
    return true;
}

// The set-aside folder under a throwaway name of TEMP, for the thread to delete: empty when it
// takes none (there is no such folder, or the name cannot be had).
QString AnteriorParaDescarte(const TPlano& Plano) {
    // Nothing set aside: the empty folder goes at once.
    if (Plano.Anteriores.isEmpty() || Tipo(Plano.Anterior) != TTipoEntrada::Outra)
        return {};
    // Only a folder that holds the set-aside files and nothing else goes whole.
    QStringList Conteudo =
        QDir(Plano.Anterior).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList Separados = Plano.Anteriores;
    Conteudo.sort();
    Separados.sort();
    if (Conteudo != Separados)
        return {};
    QByteArray Modelo =
        Nativo(JuntaCaminho(Plano.Temp, PrefixoPastaDescarte.toString() + QStringLiteral("XXXXXX")));
    if (!mkdtemp(Modelo.data()))
        return {};
    // A folder renamed over an empty one takes its place whole.
    if (std::rename(Nativo(Plano.Anterior).constData(), Modelo.constData()) != 0) {
        rmdir(Modelo.constData());
        return {};
    }
    return QFile::decodeName(Modelo);
}

// The new set is in for good: the set-aside files go, then the journal. AoFundo: the files go by
// the thread, after the caller has gone on; else before this returns (a recovery at start).
bool Conclui(const TPlano& Plano, QString& Erro, bool AoFundo) {
    const QString Descarte = AnteriorParaDescarte(Plano);
    if (Descarte.isEmpty()) {
        for (const QString& a : Plano.Anteriores) {
            const QString Separado = Plano.NoAnterior(a);
            if (unlink(Nativo(Separado).constData()) != 0 && errno != ENOENT) {
                Erro = QStringLiteral("Não foi possível apagar o arquivo %1: %2.")
                           .arg(Exibido(Separado), TextoErro(errno));
                return false;
            }
        }
        // A folder goes only once empty; one that stays (it holds something else) is synced itself.
        if (Existe(Plano.Anterior) && rmdir(Nativo(Plano.Anterior).constData()) != 0)
            Sincroniza(Plano.Anterior);
    }
    // The set-aside files are out of Anterior before the journal goes, and the sync of TEMP that
    // removes it carries their folder's new name (or the deletions): none is left behind without it.
    Ponto(TPontoTeste::AnterioresApagados);
    if (!RemoveDiario(Plano)) {
        Erro = QStringLiteral("Não foi possível apagar o diário %1: %2.")
                   .arg(Exibido(Plano.Diario), TextoErro(errno));
        return false;
    }
    if (Descarte.isEmpty())
        return true;
    if (AoFundo)
        TDescartes::Instancia().Apaga(Nativo(Descarte));
    else
        ApagaPastaDescarte(Nativo(Descarte));
    return true;
}

// A committed replacement whose catalog row was refused goes back to the old set. The journal says
// so first, so that a stop on the way goes on back instead of entering the row from the file. The
// message of a failure, empty when the old set is back.
QString VoltaAoAnterior(const TPlano& Plano) {
    if (QString Falha = GravaDiario(Plano, EstadoIniciada); !Falha.isEmpty())
        return Falha;
    QString Erro;
    return Desfaz(Plano, Erro) ? QString() : Erro;
}

// The first of the files that this program has attached or another one holds, as a message; empty
// when none is.
QString ArquivoOcupado(const QStringList& Caminhos) {
    for (const QString& c : Caminhos) {
        if (Tipo(c) != TTipoEntrada::Arquivo)
            continue;
        if (TColecao::ArquivoAbertoNoPrograma(c))
            return QStringLiteral("O arquivo %1 está aberto neste programa.").arg(Exibido(c));
        if (TColecao::ArquivoEmUso(c))
            return QStringLiteral("O arquivo %1 está sendo utilizado por outro aplicativo.").arg(Exibido(c));
    }
    return {};
}

enum class TLeitura { Valido, Danificado, Fora };

// The journal as this program writes it, every name checked before any of it is acted on.
TLeitura LeDiario(TPlano& Plano, bool& Confirmado, QString& Fora) {
    if (Tipo(Plano.Diario) != TTipoEntrada::Arquivo || !Plano.PastaImpropria().isEmpty())
        return TLeitura::Danificado;
    QFile Arquivo(Plano.Diario);
    if (Arquivo.size() > TamanhoMaximoDiario || !Arquivo.open(QIODevice::ReadOnly))
        return TLeitura::Danificado;
    const QByteArray Bytes = Arquivo.readAll();
    if (Bytes.contains('\0') || !Bytes.endsWith('\n'))
        return TLeitura::Danificado;
    const QString Texto = QString::fromUtf8(Bytes);
    if (Texto.toUtf8() != Bytes)
        return TLeitura::Danificado;
    QStringList Linhas = Texto.split(u'\n');
    Linhas.removeLast();
    if (Linhas.size() < 2 || Linhas.last() != MarcaFim)
        return TLeitura::Danificado;
    if (Linhas.first() != EstadoIniciada && Linhas.first() != EstadoConfirmada)
        return TLeitura::Danificado;
    Confirmado = Linhas.first() == EstadoConfirmada;
    QSet<QString> Nomes;
    QSet<QString> Origens;
    for (qsizetype i = 1; i + 1 < Linhas.size(); ++i) {
        const QStringList Campos = Linhas[i].split(u'\t');
        if (Campos.size() == 2 && Campos[0] == MarcaAnterior && Plano.Novos.empty()) {
            if (!EhNomeSimples(Campos[1]) || Nomes.contains(Campos[1]))
                return TLeitura::Danificado;
            Nomes.insert(Campos[1]);
            Plano.Anteriores << Campos[1];
        } else if (Campos.size() == 3 && Campos[0] == MarcaNovo) {
            const QString& Nome = Campos[1];
            const QString& Origem = Campos[2];
            if (!EhNomeSimples(Nome) || Origens.contains(Origem) ||
                std::any_of(Plano.Novos.begin(), Plano.Novos.end(),
                            [&](const TPlano::TNovo& n) { return n.Nome == Nome; }))
                return TLeitura::Danificado;
            if (!EhCaminhoRelativo(Origem)) {
                Fora = Origem;
                return TLeitura::Fora;
            }
            Origens.insert(Origem);
            Plano.Novos.push_back({Nome, Origem});
        } else if (Campos.size() == 2 && Campos[0] == MarcaRegistro && Plano.Registro.isEmpty() &&
                   i + 2 == Linhas.size()) {
            Plano.Registro = Campos[1];
        } else {
            return TLeitura::Danificado;
        }
    }
    // The row is that of a file the replacement brings in.
    if (!Plano.Registro.isEmpty() &&
        std::none_of(Plano.Novos.begin(), Plano.Novos.end(),
                     [&](const TPlano::TNovo& n) { return n.Nome == Plano.Registro; }))
        return TLeitura::Danificado;
    for (const QString& c : Plano.Envolvidos()) {
        if (!FicaEm(Plano.DadosCanonico, c)) {
            Fora = c;
            return TLeitura::Fora;
        }
    }
    return TLeitura::Valido;
}

// The plan of a replacement from what the caller asked: the message of a refusal, empty when the
// plan holds. Nothing is touched.
QString MontaPlano(const QStringList& Retirados, const std::vector<TSubstituicaoArquivos::TNovo>& Pedidos,
                   const QString& Registrado, TPlano& Plano) {
    if (Plano.DadosCanonico.isEmpty())
        return QStringLiteral("A pasta de dados %1 não existe.").arg(Exibido(Plano.Dados));
    if (const QString Impropria = Plano.PastaImpropria(); !Impropria.isEmpty())
        return QStringLiteral("A pasta %1 não é uma pasta comum da pasta de dados.").arg(Exibido(Impropria));

    struct stat Pasta;
    if (stat(Nativo(Plano.Dados).constData(), &Pasta) != 0)
        return QStringLiteral("A pasta de dados %1 não existe.").arg(Exibido(Plano.Dados));
    const QStringList Presentes =
        QDir(Plano.Dados).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QSet<QString> Separados;
    const auto Separa = [&](const QString& Nome) -> QString {
        for (const QString& p : Presentes) {
            if (p.compare(Nome, Qt::CaseInsensitive) != 0 || Separados.contains(p))
                continue;
            if (Tipo(Plano.NoDados(p)) == TTipoEntrada::Outra)
                return QStringLiteral("%1 não é um arquivo comum.").arg(Exibido(Plano.NoDados(p)));
            Separados.insert(p);
            Plano.Anteriores << p;
        }
        return {};
    };
    const auto NomeInvalido = [](const QString& Nome) {
        return QStringLiteral("O nome de arquivo %1 é inválido.").arg(Nome);
    };
    for (const QString& r : Retirados) {
        if (!EhNomeSimples(r))
            return NomeInvalido(r);
        if (QString Motivo = Separa(r); !Motivo.isEmpty())
            return Motivo;
    }
    QSet<QString> Nomes;
    QSet<QString> Origens;
    const QString TempRelativo =
        QDir(Plano.DadosCanonico)
            .relativeFilePath(QFileInfo::exists(Plano.Temp) ? QFileInfo(Plano.Temp).canonicalFilePath()
                                                            : Plano.Temp);
    for (const TSubstituicaoArquivos::TNovo& n : Pedidos) {
        if (!EhNomeSimples(n.Nome))
            return NomeInvalido(n.Nome);
        if (Nomes.contains(n.Nome.toUpper()))
            return QStringLiteral("O arquivo %1 foi indicado mais de uma vez.").arg(n.Nome);
        Nomes.insert(n.Nome.toUpper());
        if (Tipo(n.Origem) != TTipoEntrada::Arquivo)
            return QStringLiteral("O arquivo %1 não foi encontrado ou não é um arquivo comum.")
                .arg(Exibido(n.Origem));
        // Named from the data folder, through the real path of its folder: a rename never leaves
        // the data folder's file system, and the journal stays valid if the program folder moves.
        const QFileInfo Info(n.Origem);
        const QString Real =
            JuntaCaminho(QFileInfo(Info.absolutePath()).canonicalFilePath(), Info.fileName());
        const QString Relativo = QDir(Plano.DadosCanonico).relativeFilePath(Real);
        struct stat st;
        if (!Dentro(Real, Plano.DadosCanonico) || !EhCaminhoRelativo(Relativo) ||
            stat(Nativo(Real).constData(), &st) != 0 || st.st_dev != Pasta.st_dev)
            return QStringLiteral("O arquivo %1 não está na pasta de dados %2.")
                .arg(Exibido(n.Origem), Exibido(Plano.Dados));
        // The replacement's own files are never part of it.
        if (Relativo.startsWith(TempRelativo + u'/', Qt::CaseInsensitive) &&
            (Relativo.mid(TempRelativo.size() + 1)
                 .startsWith(NomePastaAnterior.toString() + u'/', Qt::CaseInsensitive) ||
             Relativo.mid(TempRelativo.size() + 1)
                 .startsWith(NomeDiarioSubstituicao.toString(), Qt::CaseInsensitive)))
            return QStringLiteral("O arquivo %1 não pode ser trazido para a pasta de dados.")
                .arg(Exibido(n.Origem));
        if (Origens.contains(Relativo))
            return QStringLiteral("O arquivo %1 foi indicado mais de uma vez.").arg(Exibido(n.Origem));
        Origens.insert(Relativo);
        if (QString Motivo = Separa(n.Nome); !Motivo.isEmpty())
            return Motivo;
        Plano.Novos.push_back({n.Nome, Relativo});
    }
    // A file that goes cannot also be one that comes.
    for (const TPlano::TNovo& n : Plano.Novos) {
        if (Separados.contains(n.Origem))
            return QStringLiteral("O arquivo %1 não pode ser trazido para a pasta de dados.")
                .arg(Exibido(Plano.OrigemDe(n)));
        if (!Registrado.isEmpty() && n.Nome.compare(Registrado, Qt::CaseInsensitive) == 0)
            Plano.Registro = n.Nome;
    }
    if (!Registrado.isEmpty() && Plano.Registro.isEmpty())
        return QStringLiteral("O arquivo %1 não é trazido para a pasta de dados.").arg(Registrado);
    return {};
}

// Everything checked that can be before a file moves, then the journal written: the message of a
// refusal, empty when the moves may start.
QString Prepara(const TPlano& Plano) {
    for (const QString& a : Plano.Anteriores) {
        if (Existe(Plano.NoAnterior(a)))
            return QStringLiteral("A pasta %1 já contém um arquivo %2 de outra substituição.")
                .arg(Exibido(Plano.Anterior), a);
    }
    QStringList Atuais;
    for (const QString& a : Plano.Anteriores)
        Atuais << Plano.NoDados(a);
    for (const TPlano::TNovo& n : Plano.Novos)
        Atuais << Plano.OrigemDe(n);
    if (const QString Ocupado = ArquivoOcupado(Atuais); !Ocupado.isEmpty())
        return Ocupado;
    // The set-aside folder is on disk with the journal: both are in TEMP, synced as it takes its name.
    if (!QDir().mkpath(Plano.Anterior))
        return QStringLiteral("Não foi possível criar a pasta %1.").arg(Exibido(Plano.Anterior));
    // What the new files hold is on disk before they count as the data. They are all on the data
    // folder's file system (the plan holds no other), so one sync of it covers them, however many.
    // One file alone is synced by itself: a sync of the whole file system would also wait for
    // whatever other programs have written to it.
    const TEtapa SincronizaNovos = [&Plano]() -> QString {
        const bool Sincronizados = Plano.Novos.size() == 1 ? Sincroniza(Plano.OrigemDe(Plano.Novos.front()))
                                                           : SincronizaTudo(Plano.Dados);
        if (!Sincronizados)
            return QStringLiteral("Não foi possível gravar os arquivos da pasta %1: %2.")
                .arg(Exibido(Plano.Dados), TextoErro(errno));
        return {};
    };
    if (const QString Erro = GravaDiario(Plano, EstadoIniciada, SincronizaNovos); !Erro.isEmpty()) {
        rmdir(Nativo(Plano.Anterior).constData());
        return Erro;
    }
    return {};
}

// The moves: the message of a failure, empty when every file is where the new set has it. Pastas
// gets the folders they changed, to be synced before the journal says committed.
QString Aplica(const TPlano& Plano, QSet<QString>& Pastas) {
    Pastas = {Plano.Dados, Plano.Anterior};
    for (const QString& a : Plano.Anteriores) {
        if (const int e = Move(Plano.NoDados(a), Plano.NoAnterior(a)))
            return TextoMovimento(Plano.NoDados(a), Plano.NoAnterior(a), e);
        Ponto(TPontoTeste::ArquivoSeparado);
    }
    Ponto(TPontoTeste::AnterioresSeparados);
    for (const TPlano::TNovo& n : Plano.Novos) {
        const QString Origem = Plano.OrigemDe(n);
        if (const int e = Move(Origem, Plano.NoDados(n.Nome)))
            return TextoMovimento(Origem, Plano.NoDados(n.Nome), e);
        Pastas.insert(PastaDe(Origem));
        Ponto(TPontoTeste::ArquivoTrazido);
    }
    return {};
}

} // namespace

void TSubstituicaoArquivos::DefineGanchoTeste(TGanchoTeste Gancho) {
    GanchoTeste = std::move(Gancho);
}

void TSubstituicaoArquivos::Retira(const QString& Nome) {
    FRetirados << Nome;
}

void TSubstituicaoArquivos::Traz(const QString& Origem, const QString& Nome) {
    FNovos.push_back({Origem, Nome});
}

void TSubstituicaoArquivos::Registra(const QString& Nome, std::function<bool()> Registro) {
    FRegistrado = Nome;
    FRegistro = std::move(Registro);
}

bool TSubstituicaoArquivos::Executa() {
    FMensagem.clear();
    // The files of the replacement before are gone first: two never share the disk.
    TDescartes::Instancia().Aguarda();
    const auto Recusa = [this](const QString& Texto) {
        FMensagem = Texto + NadaAlterado;
        Exibe(FMensagem);
        return false;
    };
    TPlano Plano;
    if (Existe(Plano.Diario)) {
        // What the caller planned from was the state of an interrupted replacement: it is
        // recovered, and the caller plans again from what is there now.
        switch (RecuperaSubstituicaoInterrompida()) {
        case TResultadoRecuperacao::Recusado:
        case TResultadoRecuperacao::Falhou:
            // The recovery has said why.
            FMensagem =
                QStringLiteral("Uma substituição de arquivos anterior foi interrompida e não pôde ser "
                               "recuperada.") +
                NadaAlterado;
            return false;
        default:
            return Recusa(
                QStringLiteral("Uma substituição de arquivos anterior tinha sido interrompida e foi "
                               "recuperada; faça esta de novo."));
        }
    }
    if (const QString Motivo = MontaPlano(FRetirados, FNovos, FRegistrado, Plano); !Motivo.isEmpty())
        return Recusa(Motivo);
    if (Plano.Anteriores.isEmpty() && Plano.Novos.empty())
        return true;
    if (const QString Motivo = Prepara(Plano); !Motivo.isEmpty())
        return Recusa(Motivo);
    Ponto(TPontoTeste::DiarioGravado);

    // Until the journal says committed, any failure puts the old set back.
    QSet<QString> Pastas;
    QString Motivo = Aplica(Plano, Pastas);
    QString Erro;
    if (Motivo.isEmpty()) {
        Ponto(TPontoTeste::NovosTrazidos);
        // Every move is on disk before the journal says committed.
        Motivo = GravaDiario(Plano, EstadoConfirmada, [&Pastas]() -> QString {
            for (const QString& p : Pastas) {
                if (!Sincroniza(p))
                    return QStringLiteral("Não foi possível gravar a pasta %1: %2.")
                        .arg(Exibido(p), TextoErro(errno));
            }
            return {};
        });
    }
    if (!Motivo.isEmpty()) {
        if (Desfaz(Plano, Erro))
            FMensagem = Motivo + QStringLiteral(" Os arquivos anteriores foram mantidos.");
        else
            FMensagem =
                Motivo + u' ' + Erro +
                QStringLiteral(" Os arquivos anteriores serão restaurados quando o programa for iniciado "
                               "de novo.");
        Exibe(FMensagem);
        return false;
    }
    Ponto(TPontoTeste::Confirmado);
    if (!Plano.Registro.isEmpty() && !(FRegistro && FRegistro())) {
        const QString Falha = VoltaAoAnterior(Plano);
        FMensagem = QStringLiteral("A declaração não foi incluída no cadastro de declarações.");
        if (Falha.isEmpty()) {
            FMensagem += QStringLiteral(" Os arquivos anteriores foram mantidos.");
            return false;
        }
        FMensagem +=
            u' ' + Falha +
            QStringLiteral(" Os arquivos anteriores serão restaurados quando o programa for iniciado "
                           "de novo.");
        Exibe(FMensagem);
        return false;
    }
    // The new set is in; what is left over goes at the next start if it cannot go now.
    Conclui(Plano, Erro, true);
    return true;
}

void AguardaArquivosDescartados() {
    TDescartes::Instancia().Aguarda();
}

TResultadoRecuperacao RecuperaSubstituicaoInterrompida() {
    TDescartes::Instancia().Aguarda();
    TPlano Plano;
    // Only from TEMP itself: through a link it would be some other folder's.
    if (Plano.PastaImpropria().isEmpty())
        RemoveDescartesDeixados(Plano.Temp);
    if (!Existe(Plano.Diario)) {
        unlink(Nativo(Plano.Provisorio()).constData());
        return TResultadoRecuperacao::SemDiario;
    }
    bool Confirmado = false;
    QString Fora;
    switch (LeDiario(Plano, Confirmado, Fora)) {
    case TLeitura::Valido:
        break;
    case TLeitura::Danificado:
        Exibe(QStringLiteral("O diário de substituição de arquivos %1 está danificado ou não foi gravado por "
                             "este programa.")
                  .arg(Exibido(Plano.Diario)) +
              NadaAlterado);
        return TResultadoRecuperacao::Recusado;
    case TLeitura::Fora:
        Exibe(QStringLiteral("O diário de substituição de arquivos %1 indica o arquivo %2, fora da pasta de "
                             "dados %3.")
                  .arg(Exibido(Plano.Diario), Exibido(Fora), Exibido(Plano.Dados)) +
              NadaAlterado);
        return TResultadoRecuperacao::Recusado;
    }
    if (Confirmado) {
        for (const TPlano::TNovo& n : Plano.Novos) {
            if (!Existe(Plano.NoDados(n.Nome))) {
                Exibe(
                    QStringLiteral("O diário de substituição de arquivos %1 indica o arquivo %2, que não "
                                   "existe. Os arquivos anteriores estão em %3.")
                        .arg(Exibido(Plano.Diario), Exibido(Plano.NoDados(n.Nome)), Exibido(Plano.Anterior)) +
                    NadaAlterado);
                return TResultadoRecuperacao::Recusado;
            }
        }
    }
    if (const QString Ocupado = ArquivoOcupado(Plano.Envolvidos()); !Ocupado.isEmpty()) {
        Exibe(Ocupado + NadaAlterado);
        return TResultadoRecuperacao::Recusado;
    }
    QString Erro;
    if (Confirmado && !Plano.Registro.isEmpty() && !TColecaoVelt::RegistraArquivo(Plano.Registro)) {
        // The row cannot be entered: the old set comes back, as the replacement itself does then.
        if (const QString Falha = VoltaAoAnterior(Plano); !Falha.isEmpty()) {
            Exibe(Falha +
                  QStringLiteral(" A recuperação será tentada de novo quando o programa for iniciado."));
            return TResultadoRecuperacao::Falhou;
        }
        Exibe(
            QStringLiteral("A declaração do arquivo %1 não pôde ser incluída no cadastro de declarações. Os "
                           "arquivos anteriores foram restaurados.")
                .arg(Exibido(Plano.NoDados(Plano.Registro))));
        return TResultadoRecuperacao::AnterioresDevolvidos;
    }
    if (Confirmado ? Conclui(Plano, Erro, false) : Desfaz(Plano, Erro))
        return Confirmado ? TResultadoRecuperacao::NovosConcluidos
                          : TResultadoRecuperacao::AnterioresDevolvidos;
    Exibe(Erro + QStringLiteral(" A recuperação será tentada de novo quando o programa for iniciado."));
    return TResultadoRecuperacao::Falhou;
}

bool DiarioNomeiaPasta(const QString& Pasta) {
    TPlano Plano;
    if (!Existe(Plano.Diario))
        return false;
    bool Confirmado = false;
    QString Fora;
    if (LeDiario(Plano, Confirmado, Fora) != TLeitura::Valido)
        return true;
    const QString Relativa = QDir(Plano.DadosCanonico).relativeFilePath(QFileInfo(Pasta).canonicalFilePath());
    return std::any_of(Plano.Novos.begin(), Plano.Novos.end(),
                       [&](const TPlano::TNovo& n) { return n.Origem.startsWith(Relativa + u'/'); });
}

namespace {

const QString MarcaRenomeacao = QStringLiteral("RENOMEACAO");

QString DiarioRenomeacao() {
    return JuntaCaminho(ObtemPastaTemp(), NomeDiarioRenomeacao.toString());
}

struct TRenomeacao {
    QString Anterior;
    QString Novo;
};

bool LeDiarioRenomeacao(TRenomeacao& r) {
    QFile Arquivo(DiarioRenomeacao());
    if (Tipo(Arquivo.fileName()) != TTipoEntrada::Arquivo || Arquivo.size() > 4096 ||
        !Arquivo.open(QIODevice::ReadOnly))
        return false;
    const QStringList Linhas = QString::fromUtf8(Arquivo.readAll()).split(u'\n');
    if (Linhas.size() != 5 || Linhas[0] != MarcaRenomeacao || Linhas[3] != MarcaFim || !Linhas[4].isEmpty())
        return false;
    r = {Linhas[1], Linhas[2]};
    return EhNomeSimples(r.Anterior) && EhNomeSimples(r.Novo) && EhNomeDeDeclaracao(r.Anterior) &&
           EhNomeDeDeclaracao(r.Novo);
}

} // namespace

bool GravaDiarioRenomeacao(const QString& Anterior, const QString& Novo) {
    const QString Diario = DiarioRenomeacao();
    const QString Provisorio = Diario + SufixoProvisorio;
    if (!QDir().mkpath(ObtemPastaTemp()))
        return false;
    const QByteArray Conteudo =
        QStringList{MarcaRenomeacao, Anterior, Novo, MarcaFim, QString()}.join(u'\n').toUtf8();
    unlink(Nativo(Provisorio).constData());
    const int fd =
        open(Nativo(Provisorio).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool Gravado =
        write(fd, Conteudo.constData(), std::size_t(Conteudo.size())) == Conteudo.size() && fsync(fd) == 0;
    if (close(fd) != 0 || !Gravado ||
        std::rename(Nativo(Provisorio).constData(), Nativo(Diario).constData()) != 0) {
        unlink(Nativo(Provisorio).constData());
        return false;
    }
    return Sincroniza(ObtemPastaTemp());
}

void ApagaDiarioRenomeacao() {
    if (unlink(Nativo(DiarioRenomeacao()).constData()) == 0)
        Sincroniza(ObtemPastaTemp());
}

TResultadoRenomeacao RecuperaRenomeacaoInterrompida() {
    if (!Existe(DiarioRenomeacao()))
        return TResultadoRenomeacao::SemDiario;
    TRenomeacao r;
    if (!LeDiarioRenomeacao(r)) {
        Exibe(
            QStringLiteral("O diário de renomeação %1 está danificado ou não foi gravado por este programa.")
                .arg(Exibido(DiarioRenomeacao())) +
            NadaAlterado);
        return TResultadoRenomeacao::Recusada;
    }
    TErros Erros;
    TVelt Linha;
    Linha.SetErros(&Erros);
    const TColecaoVelt::TLinhaArquivo Busca = TColecaoVelt::LeLinhaDoArquivo(r.Novo, Linha);
    if (Busca == TColecaoVelt::TLinhaArquivo::Ilegivel)
        return TResultadoRenomeacao::Recusada;
    const QString Dados = ObtemPastaDados();
    const QString Anterior = LocalizaArquivo(Dados, r.Anterior);
    const QString Novo = LocalizaArquivo(Dados, r.Novo);
    // The catalog's side of the save went through: the data follow under the new name, and the
    // file's own header takes the row's declarant and year, which a stop before the declaration's
    // commit left out.
    if (Busca == TColecaoVelt::TLinhaArquivo::Achada && Anterior.isEmpty() != Novo.isEmpty()) {
        const QString Destino = Novo.isEmpty() ? JuntaCaminho(Dados, r.Novo) : Novo;
        if (const QString Ocupado = ArquivoOcupado({Novo.isEmpty() ? Anterior : Novo}); !Ocupado.isEmpty()) {
            Exibe(Ocupado + NadaAlterado);
            return TResultadoRenomeacao::Recusada;
        }
        if (Novo.isEmpty()) {
            if (const int e = Move(Anterior, Destino)) {
                Exibe(TextoMovimento(Anterior, Destino, e));
                return TResultadoRenomeacao::Recusada;
            }
            Sincroniza(Dados);
        }
        if (!TColecaoVelt::GravaIdentidadeNoArquivo(Destino, Linha)) {
            Exibe(QStringLiteral("Não foi possível gravar o declarante no banco de dados %1. A gravação será "
                                 "tentada de novo quando o programa for iniciado.")
                      .arg(Exibido(Destino)));
            return TResultadoRenomeacao::Recusada;
        }
        ApagaDiarioRenomeacao();
        return TResultadoRenomeacao::Concluida;
    }
    ApagaDiarioRenomeacao();
    return TResultadoRenomeacao::Esquecida;
}

bool SincronizaPasta(const QString& Pasta) {
    return Sincroniza(Pasta);
}

#include "ClienteFb.h"

#include "Cp1252.h"
#include "EnderecoInstancia.h"
#include "TextoErroFb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool FEncerrado = false;
QString FPastaBloqueios;
// Whether the folder is the one this program made for the user.
bool FPastaPropria = false;
// Why no folder of the user's own could be had for the locks (a system error number), else 0.
int FErroPastaBloqueios = 0;

// Where the engine keeps its lock tables unless FIREBIRD_LOCK names another folder.
const QString PastaBloqueiosDoMotor = QStringLiteral("/tmp/firebird");

void EncerraMotor() {
    FEncerrado = true;
    fb_shutdown(0, fb_shutrsn_exit_called);
}

// The settings of the engine's firebird.conf, keys in lower case. Read here rather than through
// the engine, whose own reading fixes its lock folder before this program has chosen one.
QHash<QString, QString> ConfiguracaoMotor(Firebird::IMaster* Mestre) {
    QHash<QString, QString> Valores;
    const char* Raiz = Mestre->getConfigManager()->getRootDirectory();
    QFile Arquivo(QDir(QFile::decodeName(Raiz ? Raiz : "")).filePath(QStringLiteral("firebird.conf")));
    if (!Arquivo.open(QIODevice::ReadOnly))
        return Valores;
    while (!Arquivo.atEnd()) {
        QString Linha = QString::fromUtf8(Arquivo.readLine());
        Linha.truncate(Linha.indexOf(u'#') < 0 ? Linha.size() : Linha.indexOf(u'#'));
        const qsizetype Igual = Linha.indexOf(u'=');
        if (Igual > 0)
            Valores.insert(Linha.left(Igual).trimmed().toLower(), Linha.mid(Igual + 1).trimmed());
    }
    return Valores;
}

// A size of the configuration ("1M", "64K", "1048576").
qint64 Tamanho(const QHash<QString, QString>& Configuracao, const QString& Chave, qint64 Padrao) {
    QString Texto = Configuracao.value(Chave).toUpper();
    qint64 Fator = 1;
    if (Texto.endsWith(u'K') || Texto.endsWith(u'M') || Texto.endsWith(u'G')) {
        Fator = Texto.endsWith(u'K') ? (1 << 10) : Texto.endsWith(u'M') ? (1 << 20) : (1 << 30);
        Texto.chop(1);
    }
    bool Ok = false;
    const qint64 n = Texto.trimmed().toLongLong(&Ok);
    return Ok && n > 0 && n < (qint64(1) << 40) / Fator ? n * Fator : Padrao;
}

// Whether the engine holds each database it opens for its process alone (its Super mode, the
// default). Then a process of another lock folder cannot open the file at all, and the folder may
// be the user's own; in the other modes processes share a database through the lock tables, and
// only one folder for all of them keeps it whole.
bool AberturaExclusiva(const QHash<QString, QString>& Configuracao) {
    const QString Modo = Configuracao.value(QStringLiteral("servermode")).toLower();
    return Modo.isEmpty() || Modo == u"super" || Modo == u"threadeddedicated";
}

// The bytes the engine maps in the lock folder while this program works: for each database
// attached at once (the catalog, a declaration, a file being checked) its lock table, its
// monitoring table and its event table, and the tables of the process (user mapping, trace).
qint64 EspacoNecessario(const QHash<QString, QString>& Configuracao) {
    constexpr qint64 Mega = 1 << 20;
    const qint64 PorBanco = Tamanho(Configuracao, QStringLiteral("lockmemsize"), Mega) + Mega +
                            Tamanho(Configuracao, QStringLiteral("eventmemsize"), 64 << 10);
    return 3 * PorBanco + Mega + (64 << 10);
}

// The folder this process gives the engine for its lock tables; Erro set (and, for the message, the
// folder the user's own was looked for in) when the user's own cannot be had.
QString EscolhePastaBloqueios(bool Exclusiva, int& Erro) {
    Erro = 0;
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return QFile::decodeName(qgetenv("FIREBIRD_LOCK"));
    if (!Exclusiva)
        return PastaBloqueiosDoMotor;
    // The user's own folder, the one the mark of the running copy uses: a process of another user
    // or of another program that dies holding a lock of the machine's folder cannot stall this one,
    // nor can another user change the tables. Never the machine's folder in its place.
    const TPastaExecucaoEscolhida Usuario = EscolhePastaExecucao();
    if (Usuario.Pasta.isEmpty()) {
        Erro = Usuario.Erro;
        return Usuario.Temporaria;
    }
    return Usuario.Pasta + QStringLiteral("/Velt2007-firebird");
}

// The engine maps its tables from files of the lock folder at a fixed size and writes into them
// as it goes: on a full disk the first write kills the process. So before the first attach the
// folder must really hold that many bytes; 0, or the system's error number.
int ReservaEspaco(const QString& Pasta, qint64 Bytes, bool Propria) {
    const QByteArray Nome = QFile::encodeName(Pasta);
    if (mkdir(Nome.constData(), Propria ? 0700 : 0770) == 0)
        chmod(Nome.constData(), Propria ? 0700 : 0770);
    else if (errno != EEXIST && !QFileInfo(Pasta).isDir())
        return errno ? errno : ENOTDIR;
    const QByteArray Teste = QFile::encodeName(
        QDir(Pasta).filePath(QStringLiteral("velt2007-espaco-%1").arg(QCoreApplication::applicationPid())));
    const int d = ::open(Teste.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (d < 0)
        return errno;
    const int Erro = posix_fallocate(d, 0, off_t(Bytes));
    ::close(d);
    ::unlink(Teste.constData());
    return Erro;
}

// Read once, before the engine reads its own configuration.
QHash<QString, QString> FConfiguracao;

// The lock folder chosen and given to the engine.
void PreparaAmbiente(Firebird::IMaster* Mestre) {
    FConfiguracao = ConfiguracaoMotor(Mestre);
    const bool Dada = qEnvironmentVariableIsSet("FIREBIRD_LOCK");
    FPastaBloqueios = EscolhePastaBloqueios(AberturaExclusiva(FConfiguracao), FErroPastaBloqueios);
    if (!Dada && !FErroPastaBloqueios) {
        qputenv("FIREBIRD_LOCK", QFile::encodeName(FPastaBloqueios));
        FPastaPropria = FPastaBloqueios != PastaBloqueiosDoMotor;
    }
}

// Before the first attach: the lock folder made and able to hold the engine's tables. Raises
// EBancoFb, in the program's words, when it cannot; until it can, every attach tries again.
void VerificaPastaBloqueios() {
    static std::mutex Trava;
    static bool Verificada = false;
    const std::lock_guard Guarda(Trava);
    if (Verificada)
        return;
    const qint64 Necessario = EspacoNecessario(FConfiguracao);
    // Without a folder of the user's own the engine is never started: it would take the machine's.
    if (FErroPastaBloqueios)
        throw EBancoFb(TextoPastaBloqueios(FPastaBloqueios, FErroPastaBloqueios, Necessario), 0,
                       {isc_lock_dir_access});
    if (const int Erro = ReservaEspaco(FPastaBloqueios, Necessario, FPastaPropria))
        throw EBancoFb(TextoPastaBloqueios(FPastaBloqueios, Erro, Necessario), 0, {isc_lock_dir_access});
    Verificada = true;
}

Firebird::IMaster* IniciaMestre() {
    Firebird::IMaster* m = Firebird::fb_get_master_interface();
    PreparaAmbiente(m);
    std::atexit(EncerraMotor);
    return m;
}

// The status vector taken apart.
TStatusLido LeStatus(const ISC_STATUS* Vetor) {
    TStatusLido Lido;
    for (const ISC_STATUS* p = Vetor; *p != isc_arg_end;) {
        const ISC_STATUS Tipo = *p++;
        switch (Tipo) {
        case isc_arg_gds:
            Lido.Itens.append(TStatusLido::TItem{qint64(*p), {}});
            break;
        case isc_arg_string:
        case isc_arg_interpreted:
            if (!Lido.Itens.isEmpty())
                Lido.Itens.last().Textos.append(QByteArray(reinterpret_cast<const char*>(*p)));
            break;
        case isc_arg_cstring:
            if (!Lido.Itens.isEmpty())
                Lido.Itens.last().Textos.append(QByteArray(reinterpret_cast<const char*>(p[1]), int(p[0])));
            break;
        case isc_arg_unix:
            Lido.ErroSistema = int(*p);
            break;
        default:
            break;
        }
        p += (Tipo == isc_arg_cstring) ? 2 : 1;
    }
    return Lido;
}

} // namespace

namespace ClienteFb {

Firebird::IMaster* Mestre() {
    static Firebird::IMaster* const m = IniciaMestre();
    return m;
}

Firebird::IProvider* Provedor() {
    Mestre();
    VerificaPastaBloqueios();
    static Firebird::IProvider* const p = Mestre()->getDispatcher();
    return p;
}

Firebird::IUtil* Util() {
    static Firebird::IUtil* const u = Mestre()->getUtilInterface();
    return u;
}

bool Encerrado() {
    return FEncerrado;
}

QString TextoStatus(Firebird::IStatus* Status) {
    char Texto[4096];
    const unsigned Tamanho = Util()->formatStatus(Texto, sizeof Texto, Status);
    // File names come in the file system's encoding (UTF-8); object names and values in ours.
    const QByteArray Bytes(Texto, qMin<qsizetype>(Tamanho, qstrnlen(Texto, sizeof Texto)));
    QString Saida = QString::fromUtf8(Bytes);
    if (Saida.contains(QChar::ReplacementCharacter))
        Saida = DeCp1252(Bytes);
    Saida.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList Linhas = Saida.split(u'\n', Qt::SkipEmptyParts);
    for (QString& Linha : Linhas) {
        if (Linha.startsWith(u'-'))
            Linha.remove(0, 1);
        Linha = Linha.trimmed();
    }
    Linhas.removeAll(QString());
    return Linhas.join(u'\n');
}

EBancoFb ErroDoStatus(Firebird::IStatus* Status, const QString& Arquivo) {
    const ISC_STATUS* Vetor = reinterpret_cast<const ISC_STATUS*>(Status->getErrors());
    const TStatusLido Lido = LeStatus(Vetor);
    QList<qint64> Codigos;
    for (const TStatusLido::TItem& i : Lido.Itens)
        Codigos.append(i.Codigo);
    char Estado[FB_SQLSTATE_SIZE] = {};
    fb_sqlstate(Estado, Vetor);
    const QString TextoMotor = TextoStatus(Status);
    const QString Texto = TextoParaUsuario(Lido, Arquivo, FPastaBloqueios);
    return Texto.isEmpty()
               ? EBancoFb(TextoMotor, int(isc_sqlcode(Vetor)), Codigos, QString::fromLatin1(Estado))
               : EBancoFb(Texto, int(isc_sqlcode(Vetor)), Codigos, QString::fromLatin1(Estado), TextoMotor);
}

QString PastaBloqueios() {
    return FPastaBloqueios;
}

qint64 EspacoBloqueios() {
    Mestre();
    return EspacoNecessario(FConfiguracao);
}

QByteArray NomeArquivo(const QString& Arquivo) {
    return QFile::encodeName(QDir::cleanPath(Arquivo));
}

} // namespace ClienteFb

TStatusFb::TStatusFb() : FStatus(ClienteFb::Mestre()->getStatus()) {}

TStatusFb::~TStatusFb() {
    FStatus.dispose();
}

void TStatusFb::Lanca(const QString& Arquivo) {
    throw ClienteFb::ErroDoStatus(&FStatus, Arquivo);
}

TBlocoParametrosFb& TBlocoParametrosFb::Texto(unsigned char Item, const QByteArray& Valor) {
    const QByteArray v = Valor.left(255);
    FDados.append(char(Item));
    FDados.append(char(v.size()));
    FDados.append(v);
    return *this;
}

TBlocoParametrosFb& TBlocoParametrosFb::TextoLongo(unsigned char Item, const QByteArray& Valor) {
    const QByteArray v = Valor.left(65535);
    FDados.append(char(Item));
    FDados.append(char(v.size() & 0xFF));
    FDados.append(char((v.size() >> 8) & 0xFF));
    FDados.append(v);
    return *this;
}

TBlocoParametrosFb& TBlocoParametrosFb::Numero(unsigned char Item, quint32 Valor) {
    FDados.append(char(Item));
    for (int i = 0; i < 4; ++i)
        FDados.append(char((Valor >> (8 * i)) & 0xFF));
    return *this;
}

TBlocoParametrosFb& TBlocoParametrosFb::NumeroComTamanho(unsigned char Item, quint32 Valor) {
    FDados.append(char(Item));
    FDados.append(char(4));
    for (int i = 0; i < 4; ++i)
        FDados.append(char((Valor >> (8 * i)) & 0xFF));
    return *this;
}

TBlocoParametrosFb& TBlocoParametrosFb::Byte(unsigned char Item, unsigned char Valor) {
    FDados.append(char(Item));
    FDados.append(char(Valor));
    return *this;
}

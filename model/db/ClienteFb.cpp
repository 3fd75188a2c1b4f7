#include "ClienteFb.h"

#include "Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <unistd.h>

namespace {

bool FEncerrado = false;

void EncerraMotor() {
    FEncerrado = true;
    fb_shutdown(0, fb_shutrsn_exit_called);
}

// The embedded engine keeps its lock files in /tmp/firebird. Where that folder belongs to someone
// else, each user gets a folder of his own, so that no caller has to set anything up.
void PreparaAmbiente() {
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QFileInfo Padrao(QStringLiteral("/tmp/firebird"));
    const bool Utilizavel = Padrao.exists() ? (Padrao.isDir() && Padrao.isWritable() && Padrao.isExecutable())
                                            : QFileInfo(QStringLiteral("/tmp")).isWritable();
    if (Utilizavel)
        return;
    const QString Pasta = QDir::temp().filePath(QStringLiteral("velt2007-firebird-%1").arg(getuid()));
    QDir().mkpath(Pasta);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(Pasta));
}

Firebird::IMaster* IniciaMestre() {
    PreparaAmbiente();
    Firebird::IMaster* m = Firebird::fb_get_master_interface();
    std::atexit(EncerraMotor);
    return m;
}

} // namespace

namespace ClienteFb {

Firebird::IMaster* Mestre() {
    static Firebird::IMaster* const m = IniciaMestre();
    return m;
}

Firebird::IProvider* Provedor() {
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

EBancoFb ErroDoStatus(Firebird::IStatus* Status) {
    const ISC_STATUS* Vetor = reinterpret_cast<const ISC_STATUS*>(Status->getErrors());
    QList<qint64> Codigos;
    for (const ISC_STATUS* p = Vetor; *p != isc_arg_end;) {
        const ISC_STATUS Tipo = *p++;
        if (Tipo == isc_arg_gds)
            Codigos.append(qint64(*p));
        p += (Tipo == isc_arg_cstring) ? 2 : 1;
    }
    char Estado[FB_SQLSTATE_SIZE] = {};
    fb_sqlstate(Estado, Vetor);
    return EBancoFb(TextoStatus(Status), int(isc_sqlcode(Vetor)), Codigos, QString::fromLatin1(Estado));
}

QByteArray NomeArquivo(const QString& Arquivo) {
    return QFile::encodeName(QDir::cleanPath(Arquivo));
}

} // namespace ClienteFb

TStatusFb::TStatusFb() : FStatus(ClienteFb::Mestre()->getStatus()) {}

TStatusFb::~TStatusFb() {
    FStatus.dispose();
}

void TStatusFb::Lanca() {
    throw ClienteFb::ErroDoStatus(&FStatus);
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

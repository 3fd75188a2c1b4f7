#include "PrevInst.h"

#include "EnderecoInstancia.h"
#include "UtilInterface.h"

#include <QApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QWidget>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString CaminhoNaPasta(const QString& Pasta, const char* Nome) {
    return Pasta + u'/' + QLatin1String(Nome);
}

// Asks the copy that holds the lock to come to the front. When it does not listen yet (it is still
// making its window) nothing is said: this copy ends all the same.
void PedeAtivacao(const QString& Pasta) {
    QLocalSocket Conexao;
    Conexao.connectToServer(CaminhoNaPasta(Pasta, NomeSocketInstancia));
    if (!Conexao.waitForConnected(1000))
        return;
    Conexao.write(PedidoAtivacao);
    Conexao.write("\n");
    Conexao.waitForBytesWritten(1000);
    Conexao.disconnectFromServer();
    if (Conexao.state() != QLocalSocket::UnconnectedState)
        Conexao.waitForDisconnected(1000);
}

void TrazParaFrente(QWidget* Janela) {
    if (!Janela)
        return;
    MostraAtiva(*Janela);
    // A dialog open over the window is what the user must see.
    if (QWidget* Modal = QApplication::activeModalWidget()) {
        Modal->raise();
        Modal->activateWindow();
    }
}

} // namespace

TMarcaInstancia::TMarcaInstancia() {
    FPasta = PastaInstanciaUnica(true);
    if (FPasta.isEmpty())
        return;
    const QByteArray Caminho = QFile::encodeName(CaminhoNaPasta(FPasta, NomeTravaInstancia));
    // A copy that ends removes its lock file; the lock taken must be on the file still under the name,
    // or two copies could each hold a lock of their own.
    for (int Tentativa = 0; Tentativa < 5; ++Tentativa) {
        const int Arquivo = open(Caminho.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (Arquivo < 0)
            return;
        struct stat Travado {};
        if (fstat(Arquivo, &Travado) != 0 || !S_ISREG(Travado.st_mode) || Travado.st_uid != getuid()) {
            close(Arquivo);
            return;
        }
        if (flock(Arquivo, LOCK_EX | LOCK_NB) != 0) {
            const int Erro = errno;
            close(Arquivo);
            if (Erro == EWOULDBLOCK) {
                FOutra = true;
                PedeAtivacao(FPasta);
            }
            return;
        }
        struct stat SobONome {};
        if (stat(Caminho.constData(), &SobONome) == 0 && SobONome.st_dev == Travado.st_dev &&
            SobONome.st_ino == Travado.st_ino) {
            FTrava = Arquivo;
            return;
        }
        close(Arquivo);
    }
}

TMarcaInstancia::~TMarcaInstancia() {
    if (FServidor)
        FServidor->close();
    if (FTrava >= 0) {
        // Removed while still locked, so that no later copy locks a file no longer under the name.
        unlink(QFile::encodeName(CaminhoNaPasta(FPasta, NomeTravaInstancia)).constData());
        close(FTrava);
    }
}

void TMarcaInstancia::Escuta(QWidget* Janela) {
    if (!Dona() || FServidor)
        return;
    const QString Caminho = CaminhoNaPasta(FPasta, NomeSocketInstancia);
    // Only the lock holder gets here: a socket file left there is a dead copy's.
    QLocalServer::removeServer(Caminho);
    FServidor = std::make_unique<QLocalServer>();
    FServidor->setSocketOptions(QLocalServer::UserAccessOption);
    if (!FServidor->listen(Caminho)) {
        FServidor.reset();
        return;
    }
    QPointer<QWidget> Alvo(Janela);
    QObject::connect(FServidor.get(), &QLocalServer::newConnection, FServidor.get(), [this, Alvo] {
        while (QLocalSocket* Conexao = FServidor->nextPendingConnection()) {
            QObject::connect(Conexao, &QLocalSocket::disconnected, Conexao, &QObject::deleteLater);
            QObject::connect(Conexao, &QLocalSocket::readyRead, Conexao, [Conexao, Alvo] {
                // A request is one short line; anything longer is no copy of ours.
                if (!Conexao->canReadLine()) {
                    if (Conexao->bytesAvailable() > 64)
                        Conexao->abort();
                    return;
                }
                const QByteArray Linha = Conexao->readLine(65).trimmed();
                if (Linha == PedidoAtivacao)
                    TrazParaFrente(Alvo);
                Conexao->disconnectFromServer();
            });
        }
    });
}

bool VerificaInstanciaAnterior(TMarcaInstancia& Marca) {
    return Marca.OutraEmExecucao();
}

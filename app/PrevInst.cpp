#include "PrevInst.h"

#include "EnderecoInstancia.h"
#include "ErroSistema.h"
#include "NomesArquivos.h"
#include "TravaDados.h"
#include "UtilInterface.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QWidget>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString CaminhoNaPasta(const QString& Pasta, const char* Nome) {
    return Pasta + u'/' + QLatin1String(Nome);
}

// Whether the process at the other end of the connection is this user's (and, when Processo is
// given, that process).
bool PontaDoUsuario(const QLocalSocket& Conexao, pid_t Processo) {
    struct ucred Ponta {};
    socklen_t Tamanho = sizeof Ponta;
    return getsockopt(int(Conexao.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &Ponta, &Tamanho) == 0 &&
           Ponta.uid == getuid() && (Processo == 0 || Ponta.pid == Processo);
}

// Asks the copy listening at Socket to come to the front. When it does not listen yet (it is still
// making its window), or is not this user's, nothing is said: this copy ends all the same.
void PedeAtivacao(const QString& Socket, pid_t Processo = 0) {
    QLocalSocket Conexao;
    Conexao.connectToServer(Socket);
    if (!Conexao.waitForConnected(1000))
        return;
    if (!PontaDoUsuario(Conexao, Processo)) {
        Conexao.abort();
        return;
    }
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
    const TPastaExecucaoEscolhida Escolhida = EscolhePastaExecucao();
    FPasta = Escolhida.Pasta;
    if (FPasta.isEmpty()) {
        FImpedimento = TextoSemPastaExecucao(Escolhida.Temporaria, Escolhida.Erro, Escolhida.TemporariaLonga);
        return;
    }
    const QByteArray Caminho = QFile::encodeName(CaminhoNaPasta(FPasta, NomeTravaInstancia));
    int Erro = EAGAIN;
    // A copy that ends removes its lock file; the lock taken must be on the file still under the name,
    // or two copies could each hold a lock of their own.
    for (int Tentativa = 0; Tentativa < 5; ++Tentativa) {
        const int Arquivo = open(Caminho.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (Arquivo < 0) {
            Erro = errno;
            break;
        }
        struct stat Travado {};
        if (fstat(Arquivo, &Travado) != 0 || !S_ISREG(Travado.st_mode) || Travado.st_uid != getuid()) {
            close(Arquivo);
            Erro = EINVAL;
            break;
        }
        if (flock(Arquivo, LOCK_EX | LOCK_NB) != 0) {
            Erro = errno;
            close(Arquivo);
            if (Erro == EWOULDBLOCK) {
                FOutra = true;
                PedeAtivacao(CaminhoNaPasta(FPasta, NomeSocketInstancia));
                return;
            }
            break;
        }
        struct stat SobONome {};
        if (stat(Caminho.constData(), &SobONome) == 0 && SobONome.st_dev == Travado.st_dev &&
            SobONome.st_ino == Travado.st_ino) {
            FTrava = Arquivo;
            return;
        }
        close(Arquivo);
    }
    // Never without the mark: a copy that cannot hold it could not be found by the next one.
    FImpedimento = TextoSemPastaExecucao(FPasta, Erro);
}

TMarcaInstancia::~TMarcaInstancia() {
    FDados.reset();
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

TMarcaInstancia::TPastaDados TMarcaInstancia::TomaPastaDados(const QString& PastaDados) {
    FDados = std::make_unique<TTravaDados>(PastaDados, CaminhoNaPasta(FPasta, NomeSocketInstancia));
    switch (FDados->Estado()) {
    case TTravaDados::TEstado::Obtida:
        return TPastaDados::Propria;
    case TTravaDados::TEstado::EmUso: {
        // The same user's copy of another runtime folder (another session, another TMPDIR) comes to
        // the front; another user's is only named.
        const TTravaDados::TDona Outra = FDados->Dona();
        FDados.reset();
        if (Outra.Usuario == getuid() && Outra.Endereco.startsWith(u'/'))
            PedeAtivacao(Outra.Endereco, Outra.Processo);
        return TPastaDados::EmUso;
    }
    case TTravaDados::TEstado::Indisponivel:
        break;
    }
    FErroDados = FDados->Erro();
    FDados.reset();
    return TPastaDados::SemTrava;
}

bool VerificaInstanciaAnterior(TMarcaInstancia& Marca) {
    return Marca.OutraEmExecucao();
}

QString TextoPastaDadosEmUso(const QString& PastaDados) {
    // The folder on a line of its own: a path is wrapped after any of its slashes.
    return QStringLiteral("Outra cópia do programa Velt 2007, deste ou de outro usuário, já está usando os "
                          "dados da pasta\r%1.\rOs mesmos dados só podem ser usados por uma cópia do "
                          "programa de cada vez: feche a outra cópia antes de abrir o programa de novo.")
        .arg(QDir::toNativeSeparators(PastaDados));
}

QString TextoPastaDadosSemTrava(const QString& PastaDados, int Erro) {
    QString Motivo;
    switch (Erro) {
    case ENOLCK:
    case EOPNOTSUPP:
    case ENOSYS:
        Motivo =
            QStringLiteral("O sistema de arquivos dessa pasta não guarda bloqueios de arquivos, e sem eles "
                           "nada impede que duas cópias do programa alterem os mesmos dados ao mesmo "
                           "tempo. Os dados devem ficar num disco local ou numa pasta compartilhada que "
                           "guarde bloqueios de arquivos.");
        break;
    case EACCES:
    case EPERM:
        Motivo = QStringLiteral("Você não tem permissão para gravar nessa pasta. Peça essa permissão a quem "
                                "administra o computador, ou use o programa numa pasta em que você possa "
                                "gravar.");
        break;
    case EROFS:
        Motivo = QStringLiteral("Essa pasta está num disco que só admite leitura: os dados devem ficar num "
                                "disco em que se possa gravar.");
        break;
    case ENOTEMPTY:
        Motivo = QStringLiteral("No lugar do arquivo %1, com que o programa reserva os dados para uma cópia "
                                "de cada vez, há nessa pasta uma pasta com esse nome que não está vazia. "
                                "Remova ou renomeie essa pasta.")
                     .arg(NomeTravaPastaDados);
        break;
    case EINVAL:
        Motivo = QStringLiteral("No lugar do arquivo %1, com que o programa reserva os dados para uma cópia "
                                "de cada vez, há nessa pasta algo que não é um arquivo comum e que o "
                                "programa não conseguiu remover.")
                     .arg(NomeTravaPastaDados);
        break;
    default:
        Motivo = QStringLiteral("O arquivo %1, com que o programa reserva os dados para uma cópia de cada "
                                "vez, não pôde ser usado: %2.")
                     .arg(NomeTravaPastaDados, DescricaoErroSistema(Erro));
        break;
    }
    // The folder on a line of its own, as where another copy holds it.
    return QStringLiteral("O programa Velt 2007 não pode usar os dados da pasta\r%1.\r%2")
        .arg(QDir::toNativeSeparators(PastaDados), Motivo);
}

QString TextoSemPastaExecucao(const QString& Pasta, int Erro, const QString& TemporariaLonga) {
    QString Texto = QStringLiteral("O programa Velt 2007 não pode ser iniciado: não há onde guardar, só para "
                                   "você, a marca da cópia em execução e os bloqueios do banco de dados. ");
    if (!TemporariaLonga.isEmpty())
        Texto += QStringLiteral("O caminho da pasta temporária %1 é longo demais para a marca, e a pasta %2 "
                                "também não pode ser usada: %3.")
                     .arg(QDir::toNativeSeparators(TemporariaLonga), QDir::toNativeSeparators(Pasta),
                          DescricaoErroSistema(Erro));
    else
        Texto += QStringLiteral("A pasta %1 não pode ser usada: %2.")
                     .arg(QDir::toNativeSeparators(Pasta), DescricaoErroSistema(Erro));
    return Texto;
}

#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

class TBancoFb;

// The engine's service manager, which works embedded: validation, backup, restore, write mode
// and sweep of a database file. Each call attaches to the service manager and detaches again.
// Failures raise EBancoFb with the engine's message.
class TServicosFb {
public:
    // Receives each output line of a service as it comes; returning false stops passing them on
    // and makes the call return false. The engine cannot stop a service it has started: the call
    // still waits for the service's end, so that nothing of it runs on once the call is over.
    using TSaidaServicoFb = std::function<bool(const QString& Linha)>;

    enum TOpcaoValidacao : unsigned {
        ValidaBanco = 1,    // pages and structures
        ValidaCompleto = 2, // records too
        Corrige = 4,        // mend what is broken
        IgnoraChecksum = 8,
    };

    TServicosFb() = default;
    // With the user and password of a connection.
    explicit TServicosFb(const TBancoFb& Banco);

    void SetUsuario(const QString& Usuario) { FUsuario = Usuario; }
    void SetSenha(const QString& Senha) { FSenha = Senha; }
    // Called about once a second while a service works without a word (a validation says nothing
    // until its end): whoever waits on this process can tell that it is alive.
    void SetAguardando(std::function<void()> Aguardando) { FAguardando = std::move(Aguardando); }
    // A service that says nothing for this long is given up (EBancoFb).
    void SetPrazoSilencio(std::chrono::milliseconds Prazo) { FPrazoSilencio = Prazo; }
    static constexpr std::chrono::milliseconds PrazoSilencioPadrao = std::chrono::minutes(15);

    // Attaches to the service manager and detaches again. A process's first attach loads and
    // starts the engine, which can so go beside other work before the first service.
    void Prepara();
    // The repair service's validation; returns its report (empty when it found nothing). No
    // connection may have the file attached, not even one of this process (EBancoFb otherwise);
    // the same holds for Restaura.
    QString Valida(const QString& Arquivo, unsigned Opcoes = ValidaBanco | ValidaCompleto,
                   const TSaidaServicoFb& Saida = {});
    // The engine's online validation, which reports every table and index it checked.
    QString RelatorioValidacao(const QString& Arquivo, const TSaidaServicoFb& Saida = {});
    // Backup (verbose); false when Saida stopped reading.
    bool Copia(const QString& Arquivo, const QString& ArquivoCopia, const TSaidaServicoFb& Saida = {});
    // Restore (verbose) into Arquivo, replacing it or creating it; false when Saida stopped
    // reading.
    bool Restaura(const QString& ArquivoCopia, const QString& Arquivo, bool Substitui = true,
                  int PaginasBuffer = 0, const TSaidaServicoFb& Saida = {});
    // Forced writes on (synchronous) or off. While a connection of this process has the file
    // attached the engine cannot change the mode safely: then a request for the mode the file
    // already has does nothing, and any other raises EBancoFb.
    void DefineModoEscrita(const QString& Arquivo, bool Sincrono);
    void Varre(const QString& Arquivo);

private:
    bool Executa(const QString& Arquivo, const QByteArray& Acao, const TSaidaServicoFb& Saida,
                 QString* Texto);

    QString FUsuario = QStringLiteral("SYSDBA");
    QString FSenha;
    std::function<void()> FAguardando;
    std::chrono::milliseconds FPrazoSilencio = PrazoSilencioPadrao;
};

// How a service's output is read: the engine answers each query for the next line and the
// service's state, and an empty line alone says nothing yet (the engine adds why: no data ready,
// its wait timed out, the answer cut short, the service still running). Only an empty line with
// none of these is the end of the output, and only once the service no longer runs is it done.
// A line with the timeout (or the truncated) flag behind it is only its beginning: the engine's wait
// ended before the line did, and the rest comes in the next answers.
namespace LeituraServicoFb {

enum class TResposta {
    Linha,      // a line came (its end, when pieces of it came before)
    Parte,      // a piece of a line: the engine's wait ended before the line did
    Aguardando, // nothing yet; the service goes on
    Terminado,  // the service has said everything and ended
};
// One raw answer of the engine to the query of isc_info_svc_line and isc_info_svc_running.
TResposta Interpreta(const QByteArray& Resposta, QByteArray& Linha);

struct TLeitura {
    std::function<QByteArray()> Consulta; // the engine's next answer
    std::function<qint64()> Agora;        // a clock in milliseconds
    std::function<void()> Aguardando;     // after each answer without a whole line
    std::chrono::milliseconds PrazoSilencio{TServicosFb::PrazoSilencioPadrao};
    QString Arquivo; // named by the message of a service given up
};
// Reads the output to the service's end, each line to Saida while it takes them (the rest is
// read unseen); false when Saida stopped. EBancoFb when no line came for PrazoSilencio.
bool Le(const TLeitura& Leitura, const TServicosFb::TSaidaServicoFb& Saida);

} // namespace LeituraServicoFb

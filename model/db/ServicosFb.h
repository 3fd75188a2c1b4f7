#pragma once

#include <QString>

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
    bool Executa(const QByteArray& Acao, const TSaidaServicoFb& Saida, QString* Texto);

    QString FUsuario = QStringLiteral("SYSDBA");
    QString FSenha;
};

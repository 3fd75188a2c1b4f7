#pragma once

#include <QString>

#include <vector>

namespace Firebird {
class IAttachment;
}
class EBancoFb;
class TComandoFb;
class TTransacaoFb;

// A connection to one database file of the embedded engine (no server: the file is opened by
// this process). It can be pointed at another file: disconnect, set the file, connect.
//
// Disconnecting (also on destruction) ends every active transaction of the connection with a
// commit, which closes their result sets, and releases the prepared statements; they prepare
// themselves again on their next use.
class TBancoFb {
public:
    TBancoFb() = default;
    explicit TBancoFb(const QString& Arquivo) : FArquivo(Arquivo) {}
    ~TBancoFb();
    TBancoFb(const TBancoFb&) = delete;
    TBancoFb& operator=(const TBancoFb&) = delete;

    // The file; can only be changed while disconnected.
    void SetArquivo(const QString& Arquivo);
    const QString& GetArquivo() const { return FArquivo; }
    // Connection parameters (user SYSDBA, no role, character set WIN1252 unless set otherwise).
    // The password goes only to the engine, never into a message.
    void SetUsuario(const QString& Usuario) { FUsuario = Usuario; }
    const QString& GetUsuario() const { return FUsuario; }
    void SetSenha(const QString& Senha) { FSenha = Senha; }
    const QString& GetSenha() const { return FSenha; }
    // Whether the connection parameters carry the password as it is to the engine under any
    // locale: at most 255 characters of ASCII without NUL. Another one is refused before the
    // engine sees it.
    static bool SenhaTransmissivel(const QString& Senha);
    // The refusal of such a password, in this program's words (the password itself never in it).
    static EBancoFb ErroSenhaIntransmissivel();
    void SetPapel(const QString& Papel) { FPapel = Papel; }
    const QString& GetPapel() const { return FPapel; }
    void SetConjuntoCaracteres(const QString& Nome) { FConjuntoCaracteres = Nome; }
    const QString& GetConjuntoCaracteres() const { return FConjuntoCaracteres; }

    // Raise EBancoFb with the engine's message.
    void Conecta();
    void Desconecta();
    // Ends every active transaction of the connection without saving it, so that nothing more is
    // written to a database found unusable (disconnecting would commit them).
    void DesfazTransacoes();
    bool EstaConectado() const { return FConexao != nullptr; }
    // Disconnects, takes the new file and connects.
    void Reaponta(const QString& Arquivo);
    // Creates the file (dialect 3, default character set WIN1252) and leaves it connected.
    void CriaBanco(int TamanhoPagina = 8192);

    // Forced writes (synchronous) of the connected database, as the engine reports them.
    bool EscritaForcada() const;
    // A connection of this process attached to that file, or null.
    static TBancoFb* ConexaoDoArquivo(const QString& Arquivo);

    // Whether another process has the file attached: the engine refuses this process the file's
    // lock while another engine instance holds it. A file this process has attached itself, a
    // missing file or one that is not a database is not "in use".
    // What a process's lock folder must hold for the engine's tables, before its first attach.
    static qint64 EspacoBloqueios();
    static bool ArquivoEmUso(const QString& Arquivo, const QString& Usuario = QStringLiteral("SYSDBA"),
                             const QString& Senha = {});

    // For the layer's own classes.
    Firebird::IAttachment* Conexao() const { return FConexao; }

private:
    friend class TTransacaoFb;
    friend class TComandoFb;
    QByteArray ParametrosConexao(bool Criacao, int TamanhoPagina) const;
    void Abre(bool Criacao, int TamanhoPagina);
    void Registra(TTransacaoFb* Transacao);
    void Esquece(TTransacaoFb* Transacao);
    void Registra(TComandoFb* Comando);
    void Esquece(TComandoFb* Comando);

    QString FArquivo;
    QString FUsuario = QStringLiteral("SYSDBA");
    QString FSenha;
    QString FPapel;
    QString FConjuntoCaracteres = QStringLiteral("WIN1252");
    Firebird::IAttachment* FConexao = nullptr;
    std::vector<TTransacaoFb*> FTransacoes;
    std::vector<TComandoFb*> FComandos;
};

#include "BancoFb.h"

#include "ClienteFb.h"
#include "ComandoFb.h"
#include "ConversaoFb.h"
#include "NomesArquivos.h"
#include "TransacaoFb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// "Database already opened with engine instance, incompatible with current"
constexpr qint64 CodigoAbertoPorOutraInstancia = 335545107;

// Every connected connection of the process; never destroyed, so that connections that outlive
// the statics can still leave it.
std::vector<TBancoFb*>& Conectados() {
    static auto* const c = new std::vector<TBancoFb*>;
    return *c;
}

QString Canonico(const QString& Arquivo) {
    const QString c = QFileInfo(Arquivo).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(QFileInfo(Arquivo).absoluteFilePath()) : c;
}
} // namespace

TBancoFb::~TBancoFb() {
    std::erase(Conectados(), this);
    if (EstaConectado() && !ClienteFb::Encerrado()) {
        try {
            Desconecta();
        } catch (const EBancoFb&) {
        }
    }
    for (TTransacaoFb* t : std::vector<TTransacaoFb*>(FTransacoes))
        t->BancoDestruido();
    for (TComandoFb* c : std::vector<TComandoFb*>(FComandos))
        c->Libera();
}

void TBancoFb::SetArquivo(const QString& Arquivo) {
    if (EstaConectado() && Arquivo != FArquivo)
        throw ConversaoFb::ErroUso(QStringLiteral("O banco de dados está conectado."));
    FArquivo = Arquivo;
}

bool TBancoFb::SenhaTransmissivel(const QString& Senha) {
    // The parameters hold a text of at most 255 bytes, which the engine reads up to a NUL and turns
    // from the character set of the locale it first saw into its own: only ASCII reads the same
    // under every locale.
    return Senha.size() <= 255 && std::all_of(Senha.begin(), Senha.end(),
                                              [](QChar c) { return c.unicode() > 0 && c.unicode() < 0x80; });
}

EBancoFb TBancoFb::ErroSenhaIntransmissivel() {
    return EBancoFb(QStringLiteral("A senha do banco de dados tem caracteres ou tamanho que a conexão "
                                   "com o banco de dados não admite."));
}

QByteArray TBancoFb::ParametrosConexao(bool Criacao, int TamanhoPagina) const {
    if (!SenhaTransmissivel(FSenha))
        throw ErroSenhaIntransmissivel();
    TBlocoParametrosFb b(isc_dpb_version1);
    b.Texto(isc_dpb_user_name, FUsuario.toUtf8());
    if (!FSenha.isEmpty())
        b.Texto(isc_dpb_password, FSenha.toUtf8());
    if (!FPapel.isEmpty())
        b.Texto(isc_dpb_sql_role_name, FPapel.toUtf8());
    b.Texto(isc_dpb_lc_ctype, FConjuntoCaracteres.toUtf8());
    if (Criacao) {
        b.NumeroComTamanho(isc_dpb_page_size, quint32(TamanhoPagina));
        b.NumeroComTamanho(isc_dpb_sql_dialect, 3);
        b.Texto(isc_dpb_set_db_charset, FConjuntoCaracteres.toUtf8());
    }
    return QByteArray(reinterpret_cast<const char*>(b.Dados()), b.Tamanho());
}

void TBancoFb::Conecta() {
    if (!EstaConectado())
        Abre(false, 0);
}

void TBancoFb::CriaBanco(int TamanhoPagina) {
    if (EstaConectado())
        throw ConversaoFb::ErroUso(QStringLiteral("O banco de dados está conectado."));
    Abre(true, TamanhoPagina);
}

void TBancoFb::Abre(bool Criacao, int TamanhoPagina) {
    if (FArquivo.isEmpty())
        throw ConversaoFb::ErroUso(QStringLiteral("O arquivo do banco de dados não foi informado."));
    // The engine would open a FIFO or a device under the name and could wait on it for ever; for
    // the caller it is a file that is no database, as the engine says of one.
    if (!Criacao && QFileInfo::exists(FArquivo) && !EhArquivoComum(FArquivo))
        throw EBancoFb(QStringLiteral("O arquivo %1 não é um banco de dados válido.")
                           .arg(QDir::toNativeSeparators(FArquivo)),
                       0, {isc_bad_db_format});
    const QByteArray Parametros = ParametrosConexao(Criacao, TamanhoPagina);
    const QByteArray Arquivo = ClienteFb::NomeArquivo(FArquivo);
    const auto Tamanho = unsigned(Parametros.size());
    const auto Dados = reinterpret_cast<const unsigned char*>(Parametros.constData());
    TStatusFb Status;
    Firebird::IProvider* p = ClienteFb::Provedor();
    Firebird::IAttachment* a = Criacao ? p->createDatabase(Status(), Arquivo.constData(), Tamanho, Dados)
                                       : p->attachDatabase(Status(), Arquivo.constData(), Tamanho, Dados);
    Status.Verifica(FArquivo);
    FConexao = a;
    Conectados().push_back(this);
}

void TBancoFb::DesfazTransacoes() {
    for (TTransacaoFb* t : std::vector<TTransacaoFb*>(FTransacoes)) {
        if (!t->EmTransacao())
            continue;
        try {
            t->Termina(false);
        } catch (const EBancoFb&) {
            // A transaction the engine has lost is as good as undone.
        }
    }
}

void TBancoFb::Desconecta() {
    if (!EstaConectado())
        return;
    std::optional<EBancoFb> Erro;
    for (TTransacaoFb* t : std::vector<TTransacaoFb*>(FTransacoes)) {
        if (!t->EmTransacao())
            continue;
        try {
            t->Termina(true);
        } catch (const EBancoFb& e) {
            if (!Erro)
                Erro = e;
            try {
                t->Termina(false);
            } catch (const EBancoFb&) {
            }
        }
    }
    for (TComandoFb* c : std::vector<TComandoFb*>(FComandos))
        c->Libera();
    TStatusFb Status;
    FConexao->detach(Status());
    if (Status.Falhou()) {
        if (!Erro)
            Erro = ClienteFb::ErroDoStatus(Status());
        FConexao->release();
    }
    FConexao = nullptr;
    std::erase(Conectados(), this);
    if (Erro)
        throw *Erro;
}

void TBancoFb::Reaponta(const QString& Arquivo) {
    Desconecta();
    SetArquivo(Arquivo);
    Conecta();
}

bool TBancoFb::EscritaForcada() const {
    if (!EstaConectado())
        throw ConversaoFb::ErroUso(QStringLiteral("O banco de dados não está conectado."));
    static const unsigned char Pedido[] = {isc_info_forced_writes, isc_info_end};
    unsigned char Resposta[32] = {};
    TStatusFb Status;
    FConexao->getInfo(Status(), sizeof Pedido, Pedido, sizeof Resposta, Resposta);
    Status.Verifica();
    if (Resposta[0] != isc_info_forced_writes)
        throw ConversaoFb::ErroUso(QStringLiteral("O banco de dados não informou o modo de escrita."));
    const int Tamanho = int(isc_portable_integer(Resposta + 1, 2));
    return isc_portable_integer(Resposta + 3, short(Tamanho)) != 0;
}

TBancoFb* TBancoFb::ConexaoDoArquivo(const QString& Arquivo) {
    const QString Alvo = Canonico(Arquivo);
    for (TBancoFb* b : Conectados()) {
        if (Canonico(b->GetArquivo()) == Alvo)
            return b;
    }
    return nullptr;
}

qint64 TBancoFb::EspacoBloqueios() {
    return ClienteFb::EspacoBloqueios();
}

bool TBancoFb::ArquivoEmUso(const QString& Arquivo, const QString& Usuario, const QString& Senha) {
    // Only a regular file can be a database; a FIFO under its name would block a plain open for
    // ever, so the file is opened without waiting and its kind seen first.
    if (!EhArquivoComum(Arquivo))
        return false;
    // The engine keeps an exclusive lock on every file it has attached: when that lock can be
    // taken, no engine has the file, and the attach below (far slower) has nothing to find. Taken
    // by someone, it may still be this process's own engine, which only the attach tells apart.
    {
        QFile Aberto;
        if (AbreArquivoComum(Aberto, Arquivo)) {
            if (::flock(Aberto.handle(), LOCK_EX | LOCK_NB) == 0)
                return false; // the lock goes with the descriptor
        } else if (!EhArquivoComum(Arquivo)) {
            return false; // no longer a regular file
        }
    }
    TBancoFb Teste(Arquivo);
    Teste.SetUsuario(Usuario);
    Teste.SetSenha(Senha);
    try {
        Teste.Conecta();
    } catch (const EBancoFb& e) {
        return e.Contem(CodigoAbertoPorOutraInstancia);
    }
    try {
        Teste.Desconecta();
    } catch (const EBancoFb&) {
    }
    return false;
}

void TBancoFb::Registra(TTransacaoFb* Transacao) {
    if (std::find(FTransacoes.begin(), FTransacoes.end(), Transacao) == FTransacoes.end())
        FTransacoes.push_back(Transacao);
}

void TBancoFb::Esquece(TTransacaoFb* Transacao) {
    std::erase(FTransacoes, Transacao);
}

void TBancoFb::Registra(TComandoFb* Comando) {
    if (std::find(FComandos.begin(), FComandos.end(), Comando) == FComandos.end())
        FComandos.push_back(Comando);
}

void TBancoFb::Esquece(TComandoFb* Comando) {
    std::erase(FComandos, Comando);
}

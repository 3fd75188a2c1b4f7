#include "BancoFb.h"

#include "ClienteFb.h"
#include "ComandoFb.h"
#include "ConversaoFb.h"
#include "TransacaoFb.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {
// "Database already opened with engine instance, incompatible with current"
constexpr qint64 CodigoAbertoPorOutraInstancia = 335545107;
} // namespace

TBancoFb::~TBancoFb() {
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

QByteArray TBancoFb::ParametrosConexao(bool Criacao, int TamanhoPagina) const {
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
    if (EstaConectado())
        return;
    if (FArquivo.isEmpty())
        throw ConversaoFb::ErroUso(QStringLiteral("O arquivo do banco de dados não foi informado."));
    const QByteArray Parametros = ParametrosConexao(false, 0);
    TStatusFb Status;
    Firebird::IAttachment* a = ClienteFb::Provedor()->attachDatabase(
        Status(), ClienteFb::NomeArquivo(FArquivo).constData(), unsigned(Parametros.size()),
        reinterpret_cast<const unsigned char*>(Parametros.constData()));
    Status.Verifica();
    FConexao = a;
}

void TBancoFb::CriaBanco(int TamanhoPagina) {
    if (EstaConectado())
        throw ConversaoFb::ErroUso(QStringLiteral("O banco de dados está conectado."));
    if (FArquivo.isEmpty())
        throw ConversaoFb::ErroUso(QStringLiteral("O arquivo do banco de dados não foi informado."));
    const QByteArray Parametros = ParametrosConexao(true, TamanhoPagina);
    TStatusFb Status;
    Firebird::IAttachment* a = ClienteFb::Provedor()->createDatabase(
        Status(), ClienteFb::NomeArquivo(FArquivo).constData(), unsigned(Parametros.size()),
        reinterpret_cast<const unsigned char*>(Parametros.constData()));
    Status.Verifica();
    FConexao = a;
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
    if (Erro)
        throw *Erro;
}

void TBancoFb::Reaponta(const QString& Arquivo) {
    Desconecta();
    SetArquivo(Arquivo);
    Conecta();
}

bool TBancoFb::ArquivoEmUso(const QString& Arquivo, const QString& Usuario, const QString& Senha) {
    if (!QFileInfo::exists(Arquivo))
        return false;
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

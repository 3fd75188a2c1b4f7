#include "ServicosFb.h"

#include "BancoFb.h"
#include "ClienteFb.h"
#include "ConversaoFb.h"
#include "Cp1252.h"

#include <QDir>
#include <QStringList>
#include <QThread>

namespace {

QByteArray Bloco(const TBlocoParametrosFb& b) {
    return QByteArray(reinterpret_cast<const char*>(b.Dados()), b.Tamanho());
}

QString TextoDaLinha(const QByteArray& Bytes) {
    QString t = QString::fromUtf8(Bytes);
    if (t.contains(QChar::ReplacementCharacter))
        t = DeCp1252(Bytes);
    return t;
}

// The service handle, detached whatever happens.
class TConexaoServico {
public:
    TConexaoServico(const QString& Usuario, const QString& Senha) {
        if (!TBancoFb::SenhaTransmissivel(Senha))
            throw TBancoFb::ErroSenhaIntransmissivel();
        TBlocoParametrosFb b(isc_spb_version);
        b.Marca(isc_spb_current_version);
        b.Texto(isc_spb_user_name, Usuario.toUtf8());
        if (!Senha.isEmpty())
            b.Texto(isc_spb_password, Senha.toUtf8());
        FServico =
            ClienteFb::Provedor()->attachServiceManager(FStatus(), "service_mgr", b.Tamanho(), b.Dados());
        FStatus.Verifica();
    }
    ~TConexaoServico() {
        if (!FServico || ClienteFb::Encerrado())
            return;
        FServico->detach(FStatus());
        if (FStatus.Falhou())
            FServico->release();
    }
    TConexaoServico(const TConexaoServico&) = delete;
    TConexaoServico& operator=(const TConexaoServico&) = delete;

    void Inicia(const QByteArray& Acao) {
        FServico->start(FStatus(), unsigned(Acao.size()),
                        reinterpret_cast<const unsigned char*>(Acao.constData()));
        FStatus.Verifica();
    }
    // The engine has no way to stop a service it has started, and one left running when its
    // handle goes goes on working on the files, into the end of the process and the engine's own:
    // a service whose reader stopped early is read to its end, unseen, and waited for.
    void Esgota() {
        try {
            QString Resto;
            while (ProximaLinha(Resto)) {
            }
            AguardaFim();
        } catch (const EBancoFb&) {
            // A service the engine can no longer say anything about is over for us too.
        }
    }
    // The service's thread may still be closing its own connection to the database after its
    // last line: the caller must not touch the file before it is really done.
    void AguardaFim() {
        static const unsigned char Pedido[] = {isc_info_svc_running};
        for (;;) {
            unsigned char Resposta[16];
            FServico->query(FStatus(), 0, nullptr, sizeof Pedido, Pedido, sizeof Resposta, Resposta);
            FStatus.Verifica();
            if (Resposta[0] != isc_info_svc_running || isc_portable_integer(Resposta + 1, 4) == 0)
                return;
            QThread::msleep(5);
        }
    }
    // The next output line; false once the service has finished and said everything.
    bool ProximaLinha(QString& Linha) {
        static const unsigned char Pedido[] = {isc_info_svc_line};
        unsigned char Resposta[16 * 1024];
        FServico->query(FStatus(), 0, nullptr, sizeof Pedido, Pedido, sizeof Resposta, Resposta);
        FStatus.Verifica();
        if (Resposta[0] != isc_info_svc_line)
            return false;
        const unsigned n = unsigned(isc_portable_integer(Resposta + 1, 2));
        if (n == 0)
            return false;
        Linha = TextoDaLinha(QByteArray(reinterpret_cast<const char*>(Resposta + 3),
                                        int(qMin(n, unsigned(sizeof Resposta - 3)))));
        return true;
    }

private:
    TStatusFb FStatus;
    Firebird::IService* FServico = nullptr;
};

// The repair and the restore need the file for themselves; saying so at once is clearer (and
// quicker) than the engine's refusal after its wait.
void ExigeDesconectado(const QString& Arquivo) {
    if (TBancoFb::ConexaoDoArquivo(Arquivo))
        throw ConversaoFb::ErroUso(
            QStringLiteral("O banco %1 está conectado e precisa ser desconectado antes.")
                .arg(QDir::toNativeSeparators(Arquivo)));
}

} // namespace

TServicosFb::TServicosFb(const TBancoFb& Banco) : FUsuario(Banco.GetUsuario()), FSenha(Banco.GetSenha()) {}

bool TServicosFb::Executa(const QByteArray& Acao, const TSaidaServicoFb& Saida, QString* Texto) {
    TConexaoServico Servico(FUsuario, FSenha);
    Servico.Inicia(Acao);
    QStringList Linhas;
    QString Linha;
    while (Servico.ProximaLinha(Linha)) {
        if (Texto)
            Linhas << Linha;
        if (Saida && !Saida(Linha)) {
            Servico.Esgota();
            return false;
        }
    }
    Servico.AguardaFim();
    if (Texto)
        *Texto = Linhas.join(u'\n');
    return true;
}

QString TServicosFb::Valida(const QString& Arquivo, unsigned Opcoes, const TSaidaServicoFb& Saida) {
    ExigeDesconectado(Arquivo);
    quint32 o = 0;
    if (Opcoes & ValidaBanco)
        o |= isc_spb_rpr_validate_db;
    if (Opcoes & ValidaCompleto)
        o |= isc_spb_rpr_validate_db | isc_spb_rpr_full;
    if (Opcoes & Corrige)
        o |= isc_spb_rpr_mend_db;
    if (Opcoes & IgnoraChecksum)
        o |= isc_spb_rpr_ignore_checksum;
    TBlocoParametrosFb b(isc_action_svc_repair);
    b.TextoLongo(isc_spb_dbname, ClienteFb::NomeArquivo(Arquivo));
    b.Numero(isc_spb_options, o);
    QString Relatorio;
    Executa(Bloco(b), Saida, &Relatorio);
    return Relatorio;
}

QString TServicosFb::RelatorioValidacao(const QString& Arquivo, const TSaidaServicoFb& Saida) {
    TBlocoParametrosFb b(isc_action_svc_validate);
    b.TextoLongo(isc_spb_dbname, ClienteFb::NomeArquivo(Arquivo));
    QString Relatorio;
    Executa(Bloco(b), Saida, &Relatorio);
    return Relatorio;
}

bool TServicosFb::Copia(const QString& Arquivo, const QString& ArquivoCopia, const TSaidaServicoFb& Saida) {
    TBlocoParametrosFb b(isc_action_svc_backup);
    b.TextoLongo(isc_spb_dbname, ClienteFb::NomeArquivo(Arquivo));
    b.TextoLongo(isc_spb_bkp_file, ClienteFb::NomeArquivo(ArquivoCopia));
    // Verbose also when nobody reads the lines: the end of the output is the end of the work.
    b.Marca(isc_spb_verbose);
    return Executa(Bloco(b), Saida, nullptr);
}

bool TServicosFb::Restaura(const QString& ArquivoCopia, const QString& Arquivo, bool Substitui,
                           int PaginasBuffer, const TSaidaServicoFb& Saida) {
    TBlocoParametrosFb b(isc_action_svc_restore);
    b.TextoLongo(isc_spb_bkp_file, ClienteFb::NomeArquivo(ArquivoCopia));
    b.TextoLongo(isc_spb_dbname, ClienteFb::NomeArquivo(Arquivo));
    b.Marca(isc_spb_verbose);
    if (PaginasBuffer > 0)
        b.Numero(isc_spb_res_buffers, quint32(PaginasBuffer));
    b.Numero(isc_spb_options, Substitui ? isc_spb_res_replace : isc_spb_res_create);
    return Executa(Bloco(b), Saida, nullptr);
}

void TServicosFb::DefineModoEscrita(const QString& Arquivo, bool Sincrono) {
    // The engine reopens the file to change the mode, and other connections of the process that
    // use it meanwhile may fail their writes: with one of them attached only a change that
    // changes nothing is accepted.
    if (const TBancoFb* Conectado = TBancoFb::ConexaoDoArquivo(Arquivo)) {
        if (Conectado->EscritaForcada() == Sincrono)
            return;
        ExigeDesconectado(Arquivo);
    }
    TBlocoParametrosFb b(isc_action_svc_properties);
    b.TextoLongo(isc_spb_dbname, ClienteFb::NomeArquivo(Arquivo));
    b.Byte(isc_spb_prp_write_mode, Sincrono ? isc_spb_prp_wm_sync : isc_spb_prp_wm_async);
    Executa(Bloco(b), {}, nullptr);
}

void TServicosFb::Varre(const QString& Arquivo) {
    TBlocoParametrosFb b(isc_action_svc_repair);
    b.TextoLongo(isc_spb_dbname, ClienteFb::NomeArquivo(Arquivo));
    b.Numero(isc_spb_options, isc_spb_rpr_sweep_db);
    Executa(Bloco(b), {}, nullptr);
}

#include "ServicosFb.h"

#include "BancoFb.h"
#include "ClienteFb.h"
#include "ConversaoFb.h"
#include "Cp1252.h"
#include "ErroBancoFb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>

#include <optional>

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
    // The next line and whether the service still runs. The engine waits up to a second for a
    // line, so that a service working without a word still gets looked at.
    QByteArray Consulta() {
        static const unsigned char Envio[] = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0};
        static const unsigned char Pedido[] = {isc_info_svc_line, isc_info_svc_running};
        QByteArray Resposta(16 * 1024, '\0');
        FServico->query(FStatus(), sizeof Envio, Envio, sizeof Pedido, Pedido, unsigned(Resposta.size()),
                        reinterpret_cast<unsigned char*>(Resposta.data()));
        FStatus.Verifica();
        return Resposta;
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

// The engine has no way to stop a service it has started, and one left running when its handle
// goes goes on working on the files, into the end of the process and the engine's own: a service
// whose reader stopped early is read to its end, unseen. Its thread may also still be closing its
// own connection to the database after its last line: the call returns only once it no longer
// runs, so that the caller may touch the file.
bool TServicosFb::Executa(const QString& Arquivo, const QByteArray& Acao, const TSaidaServicoFb& Saida,
                          QString* Texto) {
    TConexaoServico Servico(FUsuario, FSenha);
    Servico.Inicia(Acao);
    QStringList Linhas;
    QElapsedTimer Relogio;
    Relogio.start();
    qint64 InicioConsulta = 0;
    qint64 UltimoAviso = 0;
    LeituraServicoFb::TLeitura Leitura;
    Leitura.Consulta = [&] {
        InicioConsulta = Relogio.elapsed();
        return Servico.Consulta();
    };
    Leitura.Agora = [&] { return Relogio.elapsed(); };
    Leitura.Aguardando = [&] {
        const qint64 t = Relogio.elapsed();
        if (FAguardando && t - UltimoAviso >= 1000) {
            UltimoAviso = t;
            FAguardando();
        }
        // An answer at once without a line: the service is closing; a short pause between looks.
        if (t - InicioConsulta < 100)
            QThread::msleep(5);
    };
    Leitura.PrazoSilencio = FPrazoSilencio;
    Leitura.Arquivo = Arquivo;
    const bool Completa = LeituraServicoFb::Le(Leitura, [&](const QString& Linha) {
        if (Texto)
            Linhas << Linha;
        return !Saida || Saida(Linha);
    });
    if (Completa && Texto)
        *Texto = Linhas.join(u'\n');
    return Completa;
}

namespace LeituraServicoFb {

TResposta Interpreta(const QByteArray& Resposta, QByteArray& Linha) {
    const auto* p = reinterpret_cast<const unsigned char*>(Resposta.constData());
    const auto* const Fim = p + Resposta.size();
    bool TemLinha = false;
    bool Cortada = false;
    bool Espera = false;
    std::optional<bool> Executando;
    while (p < Fim) {
        const unsigned char Item = *p++;
        if (Item == isc_info_end)
            break;
        if (Item == isc_info_svc_line || Item == isc_info_svc_to_eof) {
            if (Fim - p < 2) {
                Espera = true;
                break;
            }
            const qsizetype n = qMin<qsizetype>(isc_portable_integer(p, 2), Fim - p - 2);
            p += 2;
            if (n > 0) {
                Linha = QByteArray(reinterpret_cast<const char*>(p), n);
                TemLinha = true;
            }
            p += n;
            // The engine's wait ended (or its buffer filled) before the line did: what came is the
            // beginning of a line whose rest comes in the next answers.
            if (TemLinha && p < Fim && (*p == isc_info_svc_timeout || *p == isc_info_truncated))
                Cortada = true;
        } else if (Item == isc_info_svc_running) {
            if (Fim - p < 4) {
                Espera = true;
                break;
            }
            Executando = isc_portable_integer(p, 4) != 0;
            p += 4;
        } else if (Item == isc_info_data_not_ready || Item == isc_info_svc_timeout ||
                   Item == isc_info_truncated) {
            Espera = true;
        } else {
            // An answer this reader cannot follow says nothing of the end.
            Espera = true;
            break;
        }
    }
    if (TemLinha)
        return Cortada ? TResposta::Parte : TResposta::Linha;
    return Espera || Executando.value_or(false) ? TResposta::Aguardando : TResposta::Terminado;
}

bool Le(const TLeitura& Leitura, const TServicosFb::TSaidaServicoFb& Saida) {
    bool Repassa = true;
    qint64 UltimoSinal = Leitura.Agora();
    // The pieces of a line that came without its end, in the engine's bytes: a character may be
    // cut between two answers too.
    QByteArray Comeco;
    const auto Entrega = [&](const QByteArray& Bytes) {
        if (Repassa && Saida && !Saida(TextoDaLinha(Bytes)))
            Repassa = false;
    };
    for (;;) {
        QByteArray Linha;
        switch (Interpreta(Leitura.Consulta(), Linha)) {
        case TResposta::Linha:
            UltimoSinal = Leitura.Agora();
            Entrega(Comeco + Linha);
            Comeco.clear();
            break;
        case TResposta::Parte:
            UltimoSinal = Leitura.Agora();
            Comeco += Linha;
            if (Leitura.Aguardando)
                Leitura.Aguardando();
            break;
        case TResposta::Terminado:
            // A last line that never got its end is still the service's word.
            if (!Comeco.isEmpty())
                Entrega(Comeco);
            return Repassa;
        case TResposta::Aguardando:
            if (Leitura.Agora() - UltimoSinal >= Leitura.PrazoSilencio.count())
                throw EBancoFb(
                    QStringLiteral("O serviço do banco de dados ficou %1 segundos sem responder ao "
                                   "trabalhar no arquivo %2 e foi abandonado.")
                        .arg((Leitura.PrazoSilencio.count() + 999) / 1000)
                        .arg(QDir::toNativeSeparators(Leitura.Arquivo)));
            if (Leitura.Aguardando)
                Leitura.Aguardando();
            break;
        }
    }
}

} // namespace LeituraServicoFb

void TServicosFb::Prepara() {
    const TConexaoServico Servico(FUsuario, FSenha);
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
    Executa(Arquivo, Bloco(b), Saida, &Relatorio);
    return Relatorio;
}

QString TServicosFb::RelatorioValidacao(const QString& Arquivo, const TSaidaServicoFb& Saida) {
    TBlocoParametrosFb b(isc_action_svc_validate);
    b.TextoLongo(isc_spb_dbname, ClienteFb::NomeArquivo(Arquivo));
    QString Relatorio;
    Executa(Arquivo, Bloco(b), Saida, &Relatorio);
    return Relatorio;
}

bool TServicosFb::Copia(const QString& Arquivo, const QString& ArquivoCopia, const TSaidaServicoFb& Saida) {
    TBlocoParametrosFb b(isc_action_svc_backup);
    b.TextoLongo(isc_spb_dbname, ClienteFb::NomeArquivo(Arquivo));
    b.TextoLongo(isc_spb_bkp_file, ClienteFb::NomeArquivo(ArquivoCopia));
    // Verbose also when nobody reads the lines: the end of the output is the end of the work.
    b.Marca(isc_spb_verbose);
    return Executa(Arquivo, Bloco(b), Saida, nullptr);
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
    return Executa(Arquivo, Bloco(b), Saida, nullptr);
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
    Executa(Arquivo, Bloco(b), {}, nullptr);
}

void TServicosFb::Varre(const QString& Arquivo) {
    TBlocoParametrosFb b(isc_action_svc_repair);
    b.TextoLongo(isc_spb_dbname, ClienteFb::NomeArquivo(Arquivo));
    b.Numero(isc_spb_options, isc_spb_rpr_sweep_db);
    Executa(Arquivo, Bloco(b), {}, nullptr);
}

#include "TrabalhadorReparo.h"

#include "IBColecao.h"
#include "db/BancoFb.h"
#include "db/ServicosFb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

TGanchoTrabalhadorReparo GanchoTeste;

void Ponto(TEtapaReparo Etapa, bool Durante) {
    if (GanchoTeste)
        GanchoTeste(Etapa, Durante);
}

const std::array<QStringView, 5> NomesEtapas = {u"correcao", u"validacao", u"copia", u"restauracao",
                                                u"verificacao"};

// One line to the dialog, on its way at once: the dialog shows each as it comes. A line break of
// the text would end the line early.
void Envia(QStringView Marca, const QString& Texto = {}) {
    QString Linha = Marca.toString();
    if (!Texto.isNull()) {
        QString Limpo = Texto;
        Limpo.replace(u'\r', u' ').replace(u'\n', u' ');
        Linha += u'\t' + Limpo;
    }
    const QByteArray Bytes = (Linha + u'\n').toUtf8();
    std::fwrite(Bytes.constData(), 1, std::size_t(Bytes.size()), stdout);
    std::fflush(stdout);
}

void Etapa(TEtapaReparo e) {
    Ponto(e, false);
    Envia(SaidaReparo::Etapa, NomeEtapaReparo(e));
}

// The service's lines go to the dialog as they come.
TServicosFb::TSaidaServicoFb Repassa(TEtapaReparo e) {
    return [e, Primeira = true](const QString& Linha) mutable {
        if (Primeira) {
            Primeira = false;
            Ponto(e, true);
        }
        Envia(SaidaReparo::Linha, Linha);
        return true;
    };
}

QString TrocaExtensao(const QString& Banco, QStringView Extensao) {
    const QFileInfo Info(Banco);
    const QString Base = Info.completeBaseName().isEmpty() ? Info.fileName() : Info.completeBaseName();
    return Info.absolutePath() + u'/' + Base + Extensao.toString();
}

class EFalhaReparo : public std::exception {
public:
    explicit EFalhaReparo(QString Texto) : Texto(std::move(Texto)) {}
    const char* what() const noexcept override { return "reparo"; }
    QString Texto;
};

// The restored file is what the database will be: it must open and be one of this program's, and
// the engine must find nothing wrong in it.
void Verifica(TServicosFb& Servicos, const QString& Restaurado) {
    {
        TBancoFb Banco(Restaurado);
        Banco.SetSenha(TColecao::SenhaBanco());
        Banco.Conecta();
        const bool Compativel = TColecao::VersaoCompativel(Banco);
        Banco.Desconecta();
        if (!Compativel)
            throw EFalhaReparo(
                QStringLiteral("O banco de dados restaurado não tem a versão que este programa utiliza."));
    }
    // A plain validation of its pages and structures: the restore has just written every record
    // anew from the backup, and the engine checked them as it did.
    const QString Relatorio = Servicos.Valida(Restaurado, TServicosFb::ValidaBanco);
    if (!Relatorio.trimmed().isEmpty())
        throw EFalhaReparo(QStringLiteral("A validação do banco de dados restaurado encontrou erros: ") +
                           Relatorio.simplified());
}

} // namespace

QString NomeEtapaReparo(TEtapaReparo Etapa) {
    return NomesEtapas[std::size_t(Etapa)].toString();
}

std::optional<TEtapaReparo> EtapaReparoDoNome(QStringView Nome) {
    for (std::size_t i = 0; i < NomesEtapas.size(); ++i)
        if (NomesEtapas[i] == Nome)
            return TEtapaReparo(i);
    return std::nullopt;
}

QString ArquivoCopiaReparo(const QString& Banco) {
    return TrocaExtensao(Banco, u".GBK");
}

QString ArquivoRestauradoReparo(const QString& Banco) {
    return TrocaExtensao(Banco, u".FBK");
}

void DefineGanchoTrabalhadorReparo(TGanchoTrabalhadorReparo Gancho) {
    GanchoTeste = std::move(Gancho);
}

int ExecutaTrabalhadorReparo(const QString& Banco) {
    const QString Copia = ArquivoCopiaReparo(Banco);
    const QString Restaurado = ArquivoRestauradoReparo(Banco);
    try {
        if (!QFileInfo(Banco).isAbsolute() || !QFileInfo(Banco).isFile())
            throw EFalhaReparo(
                QStringLiteral("O arquivo %1 não foi encontrado.").arg(QDir::toNativeSeparators(Banco)));
        TServicosFb Servicos;
        Servicos.SetSenha(TColecao::SenhaBanco());
        // The mending works on a copy, so that the database stays as it is until its replacement
        // is ready.
        QFile::remove(Restaurado);
        QFile::remove(Copia);
        if (!QFile::copy(Banco, Restaurado))
            throw EFalhaReparo(
                QStringLiteral("Não foi possível copiar o arquivo %1 para %2.")
                    .arg(QDir::toNativeSeparators(Banco), QDir::toNativeSeparators(Restaurado)));
        QFile(Restaurado)
            .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        Etapa(TEtapaReparo::Correcao);
        // Each service has ended when its call returns: the full validation follows at once.
        Servicos.Valida(Restaurado, TServicosFb::Corrige | TServicosFb::IgnoraChecksum);
        Etapa(TEtapaReparo::Validacao);
        Servicos.Valida(Restaurado,
                        TServicosFb::ValidaBanco | TServicosFb::ValidaCompleto | TServicosFb::IgnoraChecksum);
        Etapa(TEtapaReparo::Copia);
        Servicos.Copia(Restaurado, Copia, Repassa(TEtapaReparo::Copia));
        if (!QFile::remove(Restaurado))
            throw EFalhaReparo(QStringLiteral("Não foi possível apagar o arquivo %1.")
                                   .arg(QDir::toNativeSeparators(Restaurado)));
        Etapa(TEtapaReparo::Restauracao);
        Servicos.Restaura(Copia, Restaurado, true, 500, Repassa(TEtapaReparo::Restauracao));
        Etapa(TEtapaReparo::Verificacao);
        Verifica(Servicos, Restaurado);
    } catch (const EFalhaReparo& e) {
        Envia(SaidaReparo::Erro, e.Texto);
        return 1;
    } catch (const std::exception& e) {
        Envia(SaidaReparo::Erro, QStringLiteral("Mensagem retornada: ") + TColecao::TextoDoErro(e));
        return 1;
    }
    Envia(SaidaReparo::Fim);
    return 0;
}

std::optional<int> ExecutaTrabalhadorReparoSePedido(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], ArgumentoTrabalhadorReparo) != 0)
        return std::nullopt;
    if (argc != 3)
        return 2;
    // The worker ends with the program that started it: nobody would wait for its work.
    const pid_t Pai = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != Pai)
        return 3;
    QCoreApplication Aplicacao(argc, argv);
    return ExecutaTrabalhadorReparo(QFile::decodeName(argv[2]));
}

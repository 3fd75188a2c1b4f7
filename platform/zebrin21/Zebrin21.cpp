#include "zebrin21.h"
#include "ArquivoComum.h"
#include "Cp1252.h"
#include "EscritorRecibo.h"
#include "NomesComuns.h"
#include "RegraIni.h"
#include "veltcmp07.h"
#include "veltnet07.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <thread>

namespace {

constexpr int TamanhoArquivo = 256;
constexpr int TamanhoMensagem = 1024;
// Progress steps of a call: the unpacking goes up to this, the rest follows in fixed steps.
constexpr int FimDescompressao = 50;
constexpr int PassosDemora = 10;

// What the tests asked for the calls on one file.
struct TAjuste {
    std::optional<int32_t> Codigo;
    std::optional<QByteArray> Mensagem;
    bool SemRecibo = false;
    char TipoNC = 0;
};

struct TEstado {
    std::map<QByteArray, TAjuste> Ajustes; // by file name; the empty name holds for every other
    int32_t Demora = 0;
    int32_t Chamadas = 0;
    int32_t UltimoCertificado = -1;
};

TEstado& Estado() {
    static TEstado e;
    return e;
}

TAjuste& AjusteDe(const char* Arquivo) {
    return Estado().Ajustes[Arquivo ? QByteArray(Arquivo) : QByteArray()];
}

TAjuste AjusteDoArquivo(const QByteArray& Nome) {
    const auto& Ajustes = Estado().Ajustes;
    auto i = Ajustes.find(Nome);
    if (i == Ajustes.end())
        i = Ajustes.find(QByteArray());
    return i == Ajustes.end() ? TAjuste() : i->second;
}

bool EhAviso(int32_t Codigo) {
    return Codigo == 2 || Codigo == 1004 || Codigo == 4896 || Codigo == 6200;
}

// The progress of one call, reported to the callback the progress library holds. The program loads
// that library itself; only a copy it has loaded is used, and none at all is no error.
class TProgresso {
public:
    TProgresso() {
        FBiblioteca = dlopen(NomeProgresso, RTLD_NOW | RTLD_NOLOAD);
        if (FBiblioteca) {
            auto Obtem =
                reinterpret_cast<TGaugeTransmissao (*)()>(dlsym(FBiblioteca, "ObtemGaugeTransmissao"));
            FGauge = Obtem ? Obtem() : nullptr;
        }
    }
    ~TProgresso() {
        if (FBiblioteca)
            dlclose(FBiblioteca);
    }
    TProgresso(const TProgresso&) = delete;
    TProgresso& operator=(const TProgresso&) = delete;

    // Never goes back: the unpacking reports from 0 again for each of its steps.
    void Informa(int32_t Percentual) {
        if (Percentual < FUltimo)
            return;
        FUltimo = Percentual;
        if (FGauge)
            FGauge(Percentual);
    }
    // A fixed step, with its share of the delay the tests asked for.
    void Passo(int32_t Percentual) {
        if (const int32_t Demora = Estado().Demora; Demora > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(Demora / PassosDemora));
        Informa(Percentual);
    }

    static void DaDescompressao(int32_t Percentual) {
        if (Atual)
            Atual->Informa(Percentual * FimDescompressao / 100);
    }
    static inline TProgresso* Atual = nullptr;

private:
    static constexpr const char* NomeProgresso = "libveltnet07.so";
    void* FBiblioteca = nullptr;
    TGaugeTransmissao FGauge = nullptr;
    int32_t FUltimo = -1;
};

// The whole of a regular file of at most 1 MiB (as the program's settings reader takes one); empty
// for anything else.
void LeArquivoPequeno(const QByteArray& Caminho, QByteArray& Bytes) {
    constexpr qsizetype Maximo = 1 << 20;
    Bytes.clear();
    const int fd = AbreDescritorComum(Caminho.constData());
    if (fd < 0)
        return;
    QByteArray Lidos(Maximo + 1, Qt::Uninitialized);
    qsizetype Total = 0;
    ssize_t n = 1;
    while (Total < Lidos.size() &&
           (n = read(fd, Lidos.data() + Total, std::size_t(Lidos.size() - Total))) > 0)
        Total += n;
    close(fd);
    if (n >= 0 && Total <= Maximo)
        Bytes = Lidos.left(Total);
}

// A value of the receipt work file (code page 1252), empty when missing.
QString ValorIni(const QByteArray& Texto, std::string_view Secao, std::string_view Chave) {
    std::string_view Valor;
    if (!LeValorIni(std::string_view(Texto.constData(), std::size_t(Texto.size())), Secao, Chave, Valor))
        return {};
    return DeCp1252(Valor.data(), qsizetype(Valor.size()));
}

// The declarant and CRC of the receipt work file packed in the delivery file; false when the file
// is no delivery file or the work file lacks them.
bool LeEntrega(const QByteArray& Arquivo, TProgresso& Progresso, QString& Ni, QString& Crc) {
    QTemporaryDir Pasta;
    if (!Pasta.isValid())
        return false;
    TProgresso::Atual = &Progresso;
    const int32_t Resultado = DescomprimirReciboVelt(
        Arquivo.constData(), QFile::encodeName(Pasta.path()).constData(), &TProgresso::DaDescompressao);
    TProgresso::Atual = nullptr;
    if (Resultado != 1)
        return false;
    QByteArray Trabalho;
    LeArquivoPequeno(QFile::encodeName(Pasta.filePath(QString::fromLatin1(NomeReciboComum))), Trabalho);
    Ni = ValorIni(Trabalho, "Declarante", "NR_DECLAR");
    Ni.remove(u'-').remove(u'.').remove(u'/');
    Crc = ValorIni(Trabalho, "Declaracao", "CRC");
    bool Digitos = !Ni.isEmpty();
    for (QChar c : Ni)
        Digitos = Digitos && c >= u'0' && c <= u'9';
    return Digitos && (Ni.size() == 11 || Ni.size() == 14) && !Crc.isEmpty();
}

TNotificacaoRecibo Notificacao(char Tipo, const QDate& Recepcao) {
    TNotificacaoRecibo n;
    n.Tipo = QChar::fromLatin1(Tipo);
    n.Unidade = QStringLiteral("0812300");
    n.MesesAtraso = 2;
    n.ImpostoCentavos = 1000000;
    n.Calculo = QStringLiteral("2% AO MES SOBRE O IMPOSTO DECLARADO");
    n.MultaCentavos = 40000;
    n.Matricula = QStringLiteral("01234567");
    n.NomeEmissor = QStringLiteral("AUDITOR DE DEMONSTRACAO");
    n.Cidade = QStringLiteral("BRASILIA");
    n.Vencimento = Recepcao.addDays(30);
    n.BeneficiariosAnterior = 10;
    n.BeneficiariosAtual = 12;
    n.Grupos = 1;
    return n;
}

// One call's work on the path Arquivo (empty when the buffer held no end); Texto receives its message.
int32_t Envia(const QByteArray& Arquivo, const TAjuste& Ajuste, int32_t Certificado, QString& Texto) {
    TProgresso Progresso;
    Progresso.Informa(0);

    if (Ajuste.Codigo && *Ajuste.Codigo != 0 && !EhAviso(*Ajuste.Codigo)) {
        Texto = QStringLiteral("Declaração não recebida (código %1).").arg(*Ajuste.Codigo);
        return *Ajuste.Codigo;
    }
    if (Arquivo.isEmpty() || !EhArquivoComum(Arquivo.constData())) {
        Texto = QStringLiteral("O arquivo da declaração não foi encontrado.");
        return ZEBRIN21_SEM_ARQUIVO;
    }
    QString Ni, Crc;
    if (!LeEntrega(Arquivo, Progresso, Ni, Crc)) {
        Texto = QStringLiteral("O arquivo informado não é uma declaração do VELT 2007 ou está danificado.");
        return ZEBRIN21_NAO_EH_ENTREGA;
    }
    for (int p = FimDescompressao + PassosDemora / 2; p < 100; p += PassosDemora / 2)
        Progresso.Passo(p);

    TParametrosRecibo p;
    p.Ni = Ni;
    p.Crc = Crc;
    QDateTime Agora = QDateTime::currentDateTime();
    Agora.setTime(QTime(Agora.time().hour(), Agora.time().minute(), Agora.time().second()));
    p.Recepcao = Agora;
    if (Certificado == 1)
        p.NiCertificado = Ni;
    if (Ajuste.TipoNC)
        p.Notificacao = Notificacao(Ajuste.TipoNC, Agora.date());
    const QList<QByteArray> Linhas = LinhasReciboEntrega(p);
    if (!Ajuste.SemRecibo && !GravaLinhasRecibo(QFile::decodeName(QByteArray::fromStdString(
                                                    ArquivoReciboComum(Arquivo.toStdString()))),
                                                Linhas)) {
        Texto = QStringLiteral("Não foi possível gravar o recibo de entrega ao lado da declaração.");
        return ZEBRIN21_SEM_RECIBO;
    }
    Progresso.Passo(100);
    const int32_t Codigo = Ajuste.Codigo.value_or(ZEBRIN21_RECEBIDA);
    Texto = Codigo == ZEBRIN21_RECEBIDA
                ? QStringLiteral("Declaração recebida com sucesso. Número de controle: %1.")
                      .arg(QString::fromLatin1(Linhas[1].mid(59, 10)))
                : QStringLiteral("Declaração recebida com ressalva (código %1).").arg(Codigo);
    return Codigo;
}

} // namespace

int32_t EnviarDeclaracaoEx(void* Janela, char* Arquivo, int32_t Certificado, char* Mensagem, char* Extra) {
    Q_UNUSED(Janela);
    Q_UNUSED(Extra);
    TEstado& e = Estado();
    ++e.Chamadas;
    e.UltimoCertificado = Certificado;
    if (!Mensagem)
        return ZEBRIN21_PARAMETRO;
    if (!Arquivo) {
        const QByteArray Texto = ParaCp1252(QStringLiteral("Parâmetros inválidos."));
        std::memcpy(Mensagem, Texto.constData(), std::size_t(Texto.size()) + 1);
        return ZEBRIN21_PARAMETRO;
    }
    // Nothing past the buffer is read: a name that fills it without an end names no file.
    const QByteArray Caminho = std::memchr(Arquivo, 0, TamanhoArquivo) ? QByteArray(Arquivo) : QByteArray();
    const TAjuste Ajuste =
        AjusteDoArquivo(QFile::encodeName(QFileInfo(QFile::decodeName(Caminho)).fileName()));
    QString Texto;
    const int32_t Codigo = Envia(Caminho, Ajuste, Certificado, Texto);
    const QByteArray Saida =
        (Ajuste.Mensagem ? *Ajuste.Mensagem : ParaCp1252(Texto)).left(TamanhoMensagem - 1);
    std::memcpy(Mensagem, Saida.constData(), std::size_t(Saida.size()));
    Mensagem[Saida.size()] = 0;
    return Codigo;
}

void TesteForcaCodigo(const char* Arquivo, int32_t Codigo) {
    AjusteDe(Arquivo).Codigo = Codigo;
}

void TesteForcaMensagem(const char* Arquivo, const char* Mensagem) {
    AjusteDe(Arquivo).Mensagem = QByteArray(Mensagem ? Mensagem : "");
}

void TesteSemRecibo(const char* Arquivo) {
    AjusteDe(Arquivo).SemRecibo = true;
}

void TesteLinhaNC(const char* Arquivo, char Tipo) {
    AjusteDe(Arquivo).TipoNC = Tipo;
}

void TesteDemora(int32_t Milissegundos) {
    Estado().Demora = Milissegundos;
}

void TesteLimpa(void) {
    Estado() = TEstado();
}

int32_t TesteChamadas(void) {
    return Estado().Chamadas;
}

int32_t TesteUltimoCertificado(void) {
    return Estado().UltimoCertificado;
}

/*
 * Reads and writes text files line by line through one owned QIODevice, and builds the import
 * error lines on top of that. Reading pulls 64 KiB blocks into a buffer and cuts lines out of it
 * at a moving position, while writing goes straight to the device. Both opens end in Associa,
 * which closes what was held before. A read failure sets a flag that blocks further reading until
 * Fecha, and FimDeArquivo turns it into the end of the caller's loop. The free functions add the
 * retry question and keep line text and line number in step while errors are recorded.
 */
#include "ArquivoTexto.h"

#include "Cp1252.h"
#include "Erros.h"
#include "NomesArquivos.h"
#include "Util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr qint64 TamanhoBloco = 64 * 1024;
constexpr qint64 TamanhoCabecalho = 142;
// As the import files: no line of the program's text files comes near it.
constexpr qsizetype TamanhoMaximoLinha = 64 * 1024;

} // namespace

TArquivoTexto::TArquivoTexto() = default;
TArquivoTexto::~TArquivoTexto() {
    // The result is lost here, so a caller that must know whether its output reached the file
    // calls Fecha itself first.
    Fecha();
}

void TArquivoTexto::Associa(std::unique_ptr<QIODevice> Dispositivo, const QString& Nome) {
    // Also resets buffer, position and flags, so the new device starts without leftovers of the
    // previous one.
    Fecha();
    FDispositivo = std::move(Dispositivo);
    FNome = Nome;
}

bool TArquivoTexto::AbreLeitura(const QString& Nome) {
    Fecha();
    auto Arquivo = std::make_unique<QFile>();
    if (!AbreArquivoComum(*Arquivo, LocalizaCaminho(Nome)))
        return false;
    Associa(std::move(Arquivo), Nome);
    return true;
}

bool TArquivoTexto::AbreEscrita(const QString& Nome) {
    Fecha();
    // The result needs no test of its own: without the folder the open below fails.
    QDir().mkpath(QFileInfo(Nome).absolutePath());
    auto Arquivo = std::make_unique<QFile>(Nome);
    if (!Arquivo->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    Associa(std::move(Arquivo), Nome);
    return true;
}

bool TArquivoTexto::Fecha() {
    if (!FDispositivo)
        return true;
    // Starts from the error flag, so a write that failed earlier is reported even when the final
    // flush succeeds.
    bool Ok = !FErro;
    // Only a writable QFile is flushed; other devices are just closed. The flush stands left of &&
    // so that it runs even when Ok is already false.
    if (auto* Arquivo = qobject_cast<QFile*>(FDispositivo.get()); Arquivo && Arquivo->isWritable())
        Ok = Arquivo->flush() && Ok;
    FDispositivo->close();
    FDispositivo.reset();
    FBuffer.clear();
    FPosicao = 0;
    FFimDispositivo = false;
    FErro = false;
    FErroExibido = false;
    return Ok;
}

bool TArquivoTexto::GravaLinha(const QString& Linha) {
    return GravaLinhaConvertida(ParaCp1252(Linha));
}

bool TArquivoTexto::GravaLinhaConvertida(const QByteArray& Linha) {
    if (!FDispositivo || !FDispositivo->isWritable())
        return false;
    // A short write counts as a failure too; part of the line may then already be in the file.
    if (FDispositivo->write(Linha) != Linha.size() || FDispositivo->write("\r\n", 2) != 2) {
        FErro = true;
        return false;
    }
    ProcessaMensagensPendentes();
    return true;
}

// Reads the next block; false on an error.
bool TArquivoTexto::Enche() {
    if (FFimDispositivo)
        return true;
    // Drops the bytes already consumed, so the buffer holds unread text only. This moves the rest
    // to the front: an index taken before the call is no longer valid after it.
    if (FPosicao > 0) {
        FBuffer.remove(0, FPosicao);
        FPosicao = 0;
    }
    const qsizetype Antes = FBuffer.size();
    FBuffer.resize(Antes + TamanhoBloco);
    const qint64 Lidos = FDispositivo->read(FBuffer.data() + Antes, TamanhoBloco);
    if (Lidos < 0) {
        FBuffer.resize(Antes);
        FErro = true;
        return false;
    }
    // Cuts the buffer back to the bytes that really arrived; a read of zero bytes marks the end.
    FBuffer.resize(Antes + Lidos);
    if (Lidos == 0)
        FFimDispositivo = true;
    return true;
}

bool TArquivoTexto::LeLinha(QString& Linha) {
    Linha.clear();
    if (!FDispositivo || !FDispositivo->isReadable() || FErro)
        return false;
    qsizetype Quebra = FBuffer.indexOf('\n', FPosicao);
    while (Quebra < 0 && !FFimDispositivo) {
        // Unread bytes already searched. It is kept as a length because Enche moves the data, and
        // the search resumes after them. The limit below allows one byte more for a CR: 65536
        // characters and a CR may still be waiting for their LF.
        const qsizetype JaVisto = FBuffer.size() - FPosicao;
        // A line past the limit ends the reading as an input/output error does, so that a file of
        // one endless line is never held whole.
        if (JaVisto > TamanhoMaximoLinha + 1) {
            FErro = true;
            return false;
        }
        if (!Enche())
            return false;
        Quebra = FBuffer.indexOf('\n', FPosicao + JaVisto);
    }
    // Without a LF the rest of the buffer is the last line; with nothing left it is an empty one.
    const qsizetype Fim = Quebra < 0 ? FBuffer.size() : Quebra;
    qsizetype Tamanho = Fim - FPosicao;
    // The length test keeps the look back inside this line; an empty line has no byte of its own
    // before the LF.
    if (Tamanho > 0 && FBuffer[Fim - 1] == '\r')
        --Tamanho;
    // Needed besides the check in the loop: a line of 100000 bytes gets its LF with the second
    // block, when only 65536 bytes had been counted.
    if (Tamanho > TamanhoMaximoLinha) {
        FErro = true;
        return false;
    }
    Linha = DeCp1252(FBuffer.constData() + FPosicao, Tamanho);
    FPosicao = Quebra < 0 ? FBuffer.size() : Quebra + 1;
    ProcessaMensagensPendentes();
    return true;
}

bool TArquivoTexto::FimDeArquivo(bool& Erro) {
    if (!FDispositivo)
        return true;
    // A used-up buffer is not yet the end; only another read tells. After a final LF that read
    // brings nothing, so no extra empty line is reported.
    if (!FErro && FPosicao >= FBuffer.size())
        Enche();
    if (FErro) {
        // Erro is only ever set here, so the caller clears it before its loop.
        Erro = true;
        if (!FErroExibido) {
            // Set before the dialog opens, so a call made while it is up does not show a second
            // one.
            FErroExibido = true;
            TErro::ExibeMensagem(QStringLiteral("Erro de acesso ao arquivo."), mtError, mbOK, 0);
        }
        return true;
    }
    return FPosicao >= FBuffer.size();
}

bool TentaAbrirArquivo(const QString& Nome, const std::function<bool()>& Abre, int Tipo) {
    while (!Abre()) {
        const QString Pergunta = QStringLiteral("Não foi possível abrir o arquivo ") +
                                 QDir::toNativeSeparators(Nome) + QStringLiteral(". Tentar Novamente?");
        if (TErro::ExibeMensagem(Pergunta, Tipo, TBotoesDialogo(mbYes | mbNo), 0) != mrYes)
            return false;
    }
    ProcessaMensagensPendentes();
    return true;
}

bool CriaArquivoTexto(TArquivoTexto& Arquivo, const QString& Nome) {
    return TentaAbrirArquivo(Nome, [&] { return Arquivo.AbreEscrita(Nome); });
}

bool AbreArquivoTexto(TArquivoTexto& Arquivo, const QString& Nome) {
    return TentaAbrirArquivo(Nome, [&] { return Arquivo.AbreLeitura(Nome); });
}

bool GravaLinha(TArquivoTexto& Arquivo, const QString& Linha) {
    return Arquivo.GravaLinha(Linha);
}
bool LeLinha(TArquivoTexto& Arquivo, QString& Linha) {
    return Arquivo.LeLinha(Linha);
}
bool FimDeArquivo(TArquivoTexto& Arquivo, bool& Erro) {
    return Arquivo.FimDeArquivo(Erro);
}

QString LeCabecalhoArquivo(const QString& Nome) {
    QFile Arquivo;
    if (!AbreArquivoComum(Arquivo, LocalizaCaminho(Nome)))
        return {};
    QByteArray Bytes = Arquivo.read(TamanhoCabecalho);
    const qsizetype Zero = Bytes.indexOf('\0');
    if (Zero >= 0)
        Bytes.truncate(Zero);
    return DeCp1252(Bytes);
}

QString MontaErroLinha(int NumeroLinha, int Codigo, const QString& Parametros, bool Aviso) {
    return QStringLiteral("Linha: ") + QString::number(NumeroLinha) +
           (Aviso ? QStringLiteral(" -  AVISO: ") : QStringLiteral(" - ")) +
           TErro::MontaMensagem(Codigo, Parametros);
}

void RegistraErroLinha(int Codigo, const QString& Parametros, int NumeroLinha, const QString& Linha,
                       bool Registra, int& QtdeErros, TArquivoTexto& ArquivoErros,
                       TArquivoTexto& ArquivoLinhas, bool Aviso) {
    if (Registra) {
        // Each error puts one line in each file, which keeps the two parallel. Write failures do
        // not stop the import here; they show in the result of Fecha.
        ArquivoErros.GravaLinha(MontaErroLinha(NumeroLinha, Codigo, Parametros, Aviso));
        ArquivoLinhas.GravaLinha(Linha);
    }
    ++QtdeErros;
}

void RegistraErroLinhaEAvanca(int Codigo, const QString& Parametros, int& NumeroLinha, QString& Linha,
                              bool Registra, int& QtdeErros, int& ErrosRegistro, TArquivoTexto& ArquivoErros,
                              TArquivoTexto& ArquivoLinhas, TArquivoTexto& Entrada) {
    RegistraErroLinha(Codigo, Parametros, NumeroLinha, Linha, Registra, QtdeErros, ArquivoErros,
                      ArquivoLinhas);
    ++ErrosRegistro;
    // Must follow the recording, since it overwrites the offending line. At the end of the input
    // Linha becomes empty and the number still advances, so the caller's loop has to ask
    // FimDeArquivo.
    Entrada.LeLinha(Linha);
    ++NumeroLinha;
}

void AcumulaErroLinha(int Codigo, const QString& Parametros, int& NumeroLinha, QString& Linha, bool& Erro,
                      QString& Acumulada, QStringList& Mensagens, int Indice, TArquivoTexto& Entrada) {
    Erro = true;
    if (Acumulada.isEmpty())
        Acumulada = MontaErroLinha(NumeroLinha, Codigo, Parametros);
    else
        Acumulada += QStringLiteral("; ") + TErro::MontaMensagem(Codigo, Parametros);
    if (Indice >= 0) {
        // With two entries and Indice 4, three empty ones are added. A negative Indice leaves the
        // text in Acumulada only.
        while (Mensagens.size() <= Indice)
            Mensagens.append(QString());
        Mensagens[Indice] = Acumulada;
    }
    Entrada.LeLinha(Linha);
    ++NumeroLinha;
}

/*
 * Decides whether the receipt of a delivered declaration may be printed. Its lines are read and
 * cut into fixed columns, then pass a fixed order of checks: shape of the lines, chained CRCs,
 * declarant, and last the external library; the first check that fails sets the result. The loaded
 * library sits in one static holder shared by loading, checking and unloading. The declarant and
 * the CRC handed to the library come from the work file, which ObtemArquivoTrabalho gets into the
 * data folder.
 */
#include "ReciboEntrega.h"
#include "ArquivoIni.h"
#include "ArquivoTexto.h"
#include "Cp1252.h"
#include "Dll.h"
#include "Erros.h"
#include "Ni.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "ProgramaTransmissao.h"

#include <QBuffer>
#include <QFile>
#include <QLibrary>

#include <memory>

namespace {

// Compared with the start of the transmission program's version; for another year the program
// folder is tried instead.
constexpr int AnoTransmissao = 2007;
// A receipt is four short lines: anything much larger is no receipt, and is not read into memory.
constexpr qint64 TamanhoMaximoRecibo = 64 * 1024;

// Columns numbered from 1, both ends included.
QByteArray Colunas(const QByteArray& Linha, int Primeira, int Ultima) {
    // Columns 17 to 26 become mid(16, 10). A line that ends early gives fewer bytes or none,
    // without an error.
    return Linha.mid(Primeira - 1, Ultima - Primeira + 1);
}

// The cut comes before the decoding because the columns count bytes. Padding blanks stay; callers
// trim where they do not count.
QString Texto(const QByteArray& Linha, int Primeira, int Ultima) {
    return DeCp1252(Colunas(Linha, Primeira, Ultima));
}

// Counts and cents of the NC line: what is not a number reads 0.
qint64 Numero(const QByteArray& Linha, int Primeira, int Ultima) {
    bool Ok = false;
    // Blanks around the digits are accepted: " 12" gives 12, while blanks alone, "1A" and "-5"
    // give 0.
    const qint64 Valor = Colunas(Linha, Primeira, Ultima).trimmed().toLongLong(&Ok);
    return Ok && Valor >= 0 ? Valor : 0;
}

// The CRC of the running text as the receipt writes it.
QByteArray CrcCorrido(const QByteArray& Corrido) {
    // The register starts with all bits set and is inverted at the end. Going through quint32
    // keeps it unsigned, at most 4294967295, so ten digits hold it; 1234 is written 0000001234.
    const int32_t Registro = AtualizaCRC(Corrido.constData(), int32_t(Corrido.size()), -1);
    return QByteArray::number(quint64(~quint32(Registro))).rightJustified(10, '0');
}

// VA5 is an address inside Biblioteca, so the two are set and dropped together.
struct TBibliotecaCarregada {
    std::unique_ptr<QLibrary> Biblioteca;
    TFuncaoVerificaRecibo VA5 = nullptr;
};

TBibliotecaCarregada& Carregada() {
    static TBibliotecaCarregada b;
    return b;
}

// Loads the library of the folder; false when there is none to load.
bool CarregaDe(const QString& Pasta) {
    auto Biblioteca = CarregaBibliotecaSegura(Pasta, NomeBibliotecaVerificadorRecibo.toString());
    if (!Biblioteca)
        return false;
    TBibliotecaCarregada& b = Carregada();
    // Resolved before the move, which leaves the local pointer null. A library without this symbol
    // still counts as loaded, with VA5 null, and LeArquivoRecibo then answers
    // ReciboSemVerificador.
    b.VA5 = reinterpret_cast<TFuncaoVerificaRecibo>(Biblioteca->resolve("VA5"));
    b.Biblioteca = std::move(Biblioteca);
    return true;
}

// The folder the transmission program names for its libraries, when it is the 2007 one: the
// first four characters of its version are the year, whatever follows them.
QString PastaTransmissao() {
    const TConfiguracaoTransmissao Configuracao = LeConfiguracaoTransmissao();
    if (!Configuracao.Existe)
        return {};
    const QString Ano = Configuracao.Versao.left(4);
    if (Ano.size() != 4 || Ano != QString::number(AnoTransmissao))
        return {};
    return Configuracao.Pasta;
}

} // namespace

// A refused receipt and one of another declarant share message 5, so the message does not tell
// them apart. A value outside the enum gives 0.
int MensagemResultadoRecibo(int Resultado) {
    switch (Resultado) {
    case ReciboDanificado:
        return 4;
    case ReciboRecusado:
    case ReciboOutroDeclarante:
        return 5;
    case ReciboSemVerificador:
        return 6;
    default:
        return 0;
    }
}

// A library already held is returned with no new search. A failure is not remembered, so the next
// call tries both folders again. The pointers belong to the holder: callers must not free them.
TVerificadorRecibo CarregaVerificadorRecibo() {
    TBibliotecaCarregada& b = Carregada();
    if (!b.Biblioteca && !CarregaDe(PastaTransmissao()))
        CarregaDe(ObtemPastaPrograma());
    return {b.Biblioteca.get(), b.VA5};
}

// Destroying a QLibrary does not unload it, hence the explicit unload before the reset.
void DescarregaVerificadorRecibo() {
    TBibliotecaCarregada& b = Carregada();
    if (b.Biblioteca)
        b.Biblioteca->unload();
    b.Biblioteca.reset();
    b.VA5 = nullptr;
}

void TReciboEntrega::Limpa() {
    DadosRecibo = TDadosRecibo();
    ResultadoRecibo = ReciboImprime;
    TextoCertificado.clear();
}

// Each CRC covers the text of its own line and of the lines before it, without the CRC digits.
// With an NC line the last one covers 16 + 121 + 252 + 48 = 437 bytes; without it, 185.
bool TReciboEntrega::ConfereCRCRecibo(const QByteArray& Hc, const QByteArray& Rc, const QByteArray& Tc,
                                      const QByteArray* Nc) {
    QByteArray Corrido = Hc.left(16);
    bool Confere = CrcCorrido(Corrido) == Colunas(Hc, 17, 26);
    Corrido += Rc.left(121);
    // mid(121) takes the whole rest of the line, so RC must end right after its ten CRC digits, at
    // 131 bytes.
    Confere = Confere && CrcCorrido(Corrido) == Rc.mid(121);
    if (Nc) {
        Corrido += Nc->left(252);
        Confere = Confere && CrcCorrido(Corrido) == Colunas(*Nc, 253, 262);
    }
    Corrido += Tc.left(48);
    return Confere && CrcCorrido(Corrido) == Colunas(Tc, 49, 58);
}

void TReciboEntrega::LeNotificacao(const QByteArray& Nc) {
    TDadosRecibo& d = DadosRecibo;
    d.TipoNotificacao = Texto(Nc, 92, 92);
    // Only the known types carry a notice or a summons.
    const char Tipo = d.TipoNotificacao.size() == 1 ? char(d.TipoNotificacao[0].unicode()) : 0;
    // Types 1, 2, 3 and 8 carry a notice only, 4 a summons only, and 5, 6 and 7 both.
    d.HaNotificacao = Tipo >= '1' && Tipo <= '8' && Tipo != '4';
    d.HaIntimacao = Tipo >= '4' && Tipo <= '7';
    d.UnidadeEmissora = Texto(Nc, 3, 9).trimmed();
    d.MesesAtraso = Numero(Nc, 10, 11);
    d.ImpostoDeclarado = Numero(Nc, 12, 26);
    d.CalculoMulta = Texto(Nc, 27, 76).trimmed();
    d.Multa = Numero(Nc, 77, 91);
    d.MatriculaEmissor = Texto(Nc, 93, 100).trimmed();
    d.NomeEmissor = Texto(Nc, 101, 160).trimmed();
    d.CargoEmissor = Texto(Nc, 161, 161);
    d.TipoUnidade = Texto(Nc, 162, 162);
    d.CidadeUnidade = Texto(Nc, 163, 212).trimmed();
    d.Vencimento = Texto(Nc, 213, 220);
    d.BeneficiariosAnterior = Numero(Nc, 221, 229);
    d.BeneficiariosAtual = Numero(Nc, 230, 238);
    d.GruposIncorretos = Numero(Nc, 239, 244);
}

// Fields are filled before the checks that may reject the receipt, so look at the result before
// using them.
int TReciboEntrega::LeArquivoRecibo(const QString& Nome, const TArquivoIni& Trabalho) {
    DadosRecibo.HaNotificacao = false;
    DadosRecibo.HaIntimacao = false;
    QByteArray Linhas[4];
    int Lidas = 0;
    {
        // The size that counts is what the file gives when read: a FIFO or a device declares none.
        QFile Origem;
        QByteArray Conteudo;
        // One byte past the limit is asked for: 65537 bytes back mean the file is too large, and
        // no line is taken from it.
        if (AbreArquivoComum(Origem, LocalizaCaminho(Nome)))
            Conteudo = Origem.read(TamanhoMaximoRecibo + 1);
        TArquivoTexto Arquivo;
        if (!Conteudo.isEmpty() && Conteudo.size() <= TamanhoMaximoRecibo) {
            auto Bytes = std::make_unique<QBuffer>();
            Bytes->setData(Conteudo);
            Bytes->open(QIODevice::ReadOnly);
            Arquivo.Associa(std::move(Bytes), Nome);
            bool Erro = false;
            QString Linha;
            while (Lidas < 4 && !Arquivo.FimDeArquivo(Erro) && Arquivo.LeLinha(Linha))
                Linhas[Lidas++] = ParaCp1252(Linha);
            // Lines read before a failure do not count: zero makes the receipt damaged below.
            if (Erro)
                Lidas = 0;
        }
    }
    const QByteArray &Hc = Linhas[0], &Rc = Linhas[1];
    const bool TemNc = Linhas[2].startsWith("NC");
    // The NC line is optional, so TC is the fourth line with it and the third without.
    const QByteArray& Tc = TemNc ? Linhas[3] : Linhas[2];
    const bool Danificado = Lidas < 3 || !Hc.startsWith("HC") || !Rc.startsWith("RC") || !Tc.startsWith("TC");
    if (TemNc)
        LeNotificacao(Linhas[2]);

    const QByteArray Certificado = Colunas(Rc, 78, 91);
    TextoCertificado.clear();
    QString NiCertificado = DeCp1252(Certificado).trimmed();
    if (!NiCertificado.isEmpty()) {
        DadosRecibo.NiCertificado = NiCertificado;
        QString Ni = NiCertificado;
        TextoCertificado = QStringLiteral("Essa declaração foi assinada com certificado digital do NI ") +
                           TNiContribuinte::FormataNi(Ni);
    }
    if (Danificado)
        return ResultadoRecibo = ReciboDanificado;

    TDadosRecibo& d = DadosRecibo;
    d.NumeroControle = Texto(Rc, 60, 69);
    d.Ni = Texto(Rc, 3, 16).trimmed();
    const QString Crc =
        Trabalho.LeTexto(QStringLiteral("Declaracao"), QStringLiteral("CRC"), QStringLiteral("0"));
    int Partes[6];
    bool Numeros = true;
    // Only the year is four columns wide: day 17-18, month 19-20, year 21-24, then hour, minute
    // and second from 25 to 30.
    for (int i = 0; i < 6; ++i) {
        const int Inicio = i < 3 ? 17 + 2 * i : 25 + 2 * (i - 3);
        const int Tamanho = i == 2 ? 4 : 2;
        bool Ok = false;
        Partes[i] = Colunas(Rc, Inicio, Inicio + Tamanho - 1).toInt(&Ok);
        Numeros = Numeros && Ok;
    }
    if (Numeros) {
        d.Dia = Partes[0];
        d.Mes = Partes[1];
        d.Ano = Partes[2];
        d.Hora = Partes[3];
        d.Minuto = Partes[4];
        d.Segundo = Partes[5];
        d.DataEntrega = QStringLiteral("%1/%2/%3")
                            .arg(d.Dia, 2, 10, QChar(u'0'))
                            .arg(d.Mes, 2, 10, QChar(u'0'))
                            .arg(d.Ano, 4, 10, QChar(u'0'));
    }
    if (!ConfereCRCRecibo(Hc, Rc, Tc, TemNc ? &Linhas[2] : nullptr))
        return ResultadoRecibo = ReciboDanificado;
    QString Declarante =
        Trabalho.LeTexto(QStringLiteral("Declarante"), QStringLiteral("NR_DECLAR"), QStringLiteral("E"));
    // The receipt's NI is compared without punctuation: 12.345.678/0001-95 becomes 12345678000195.
    Declarante.remove(u'-').remove(u'.').remove(u'/');
    if (Declarante != d.Ni)
        return ResultadoRecibo = ReciboOutroDeclarante;
    const TVerificadorRecibo Verificador = CarregaVerificadorRecibo();
    if (!Verificador.Biblioteca || !Verificador.VA5)
        return ResultadoRecibo = ReciboSemVerificador;
    // The converted strings are temporaries that live until the call returns, which keeps the
    // pointers valid during it.
    const bool Autentico =
        Verificador.VA5(ParaCp1252(d.NumeroControle).constData(), ParaCp1252(d.Ni).constData(),
                        ParaCp1252(Crc).constData(), d.Dia, d.Mes, d.Ano, d.Hora, d.Minuto, d.Segundo) != 0;
    return ResultadoRecibo = Autentico ? ReciboImprime : ReciboRecusado;
}

bool ObtemArquivoTrabalho(const QString& Arquivo, bool AposGeracao, const QString& ArquivoGerado,
                          QString& NomeRecibo) {
    if (AposGeracao) {
        NomeRecibo = ArquivoReciboEntrega(ArquivoGerado);
        return true;
    }
    const QString Dados = ObtemPastaDados();
    // Removed first so that, if unpacking fails, a work file of an earlier delivery is not taken
    // for this one's.
    ApagaArquivo(Dados, NomeArquivoRecibo.toString());
    if (DescomprimirReciboVelt(QFile::encodeName(Arquivo).constData(),
                               QFile::encodeName(RetiraBarraFinal(Dados)).constData(), nullptr) != 1) {
        TErro(7).Exibe();
        return false;
    }
    NomeRecibo = ArquivoReciboEntrega(Arquivo);
    return true;
}

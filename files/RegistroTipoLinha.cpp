/*
 * Holds what the record writers share: placing text and numbers in a fixed-column line, writing it
 * with its CRC, filling the monthly blocks and forming the identifiers. Amounts are summed in the
 * units of TMonetario and turned into whole cents only for the file. A sum or amount too large for
 * its field raises EErroTotalizacao, which GravaItem catches. The column functions take 1-based
 * columns and do not check them, so the layout must keep each field inside the line.
 */
#include "RegistroTipoLinha.h"

#include "ArquivoTexto.h"
#include "Contribuinte.h"
#include "Cp1252.h"
#include "Dll.h"
#include "Monetario.h"
#include "TotaisGeracao.h"
#include "Util.h"

#include <algorithm>

namespace {

constexpr int TamanhoCampoValor = CamposValor::Tamanho;
// The blocks step from field to field by this width, so it must match the width TMonetario uses
// for the file.
static_assert(TamanhoCampoValor == TMonetario::TamanhoCampoArquivo);
constexpr qint64 CentavoEmDezMilesimos = TMonetario::Escala / 100;

void Escreve(QString& Destino, int Coluna, int Tamanho, QStringView Valor, qsizetype Inicio) {
    QChar* Campo = Destino.data() + (Coluna - 1);
    const qsizetype Copiados = std::min<qsizetype>(Valor.size(), Tamanho - Inicio);
    for (qsizetype i = 0; i < Copiados; ++i) {
        const QChar c = Valor[i];
        // Control characters become blanks, since a line break inside a name would split the
        // record in two.
        Campo[Inicio + i] = c.unicode() < 32 ? QChar(u' ') : c;
    }
}

// The group's sum with one more field, rounded as the file keeps it; raises when it outgrows a field.
qint64 SomaCampo(qint64 Soma, qint64 Parcela) {
    // The limit is that of a single field, because GravaBlocoSomas later writes this sum in a
    // field as wide as those of the lines.
    const qint64 Resultado = SomaArredondada(15, 2, Soma, Parcela);
    if (Resultado / CentavoEmDezMilesimos > MaximoCentavosCampo)
        throw EErroTotalizacao();
    return Resultado;
}

} // namespace

void TLinhaRegistro::Texto(int Coluna, int Tamanho, QStringView Valor) {
    // Clearing the field first keeps the end of a longer, earlier value from showing after a
    // shorter one.
    std::fill_n(FTexto.data() + (Coluna - 1), Tamanho, QChar(u' '));
    Escreve(FTexto, Coluna, Tamanho, Valor, 0);
}

void TLinhaRegistro::TextoZeros(int Coluna, int Tamanho, QStringView Valor) {
    const QStringView Aparado = Valor.trimmed();
    // With a width of 8, "12345" gets 3 zeros and gives "00012345".
    const qsizetype Inicio = std::max<qsizetype>(0, Tamanho - Aparado.size());
    std::fill_n(FTexto.data() + (Coluna - 1), Inicio, QChar(u'0'));
    // A longer text keeps its first characters, as a left-aligned field would.
    Escreve(FTexto, Coluna, Tamanho, Aparado, Inicio);
}

// Digits are set from the right: 123 in 5 columns gives 00123. A negative value is written as
// zeros, and one too long would lose its leading digits, so amounts are checked against
// MaximoCentavosCampo beforehand.
void TLinhaRegistro::Numero(int Coluna, int Tamanho, qint64 Valor) {
    QChar* Campo = FTexto.data() + (Coluna - 1);
    quint64 Resto = Valor < 0 ? 0 : quint64(Valor);
    for (int i = Tamanho - 1; i >= 0; --i, Resto /= 10)
        Campo[i] = QChar(u'0' + char16_t(Resto % 10));
}

void TLinhaRegistro::Copia(int Coluna, int Tamanho, const TLinhaRegistro& Origem) {
    const QStringView Trecho = Origem.Trecho(Coluna, Tamanho);
    std::copy(Trecho.begin(), Trecho.end(), FTexto.begin() + (Coluna - 1));
}

void TLinhaRegistro::Numera(int& Contador, QChar Tipo) {
    // Raised before use, so a counter that starts at 0 gives the first line number 1.
    ++Contador;
    Numero(LeiauteComum::Sequencia, Contador);
    Caractere(LeiauteComum::Tipo, Tipo);
}

bool GravaRegistro(TArquivoTexto& Arquivo, int32_t& Crc, const TLinhaRegistro& Linha) {
    const QByteArray Bytes = ParaCp1252(Linha.Texto());
    const bool Gravou = Arquivo.GravaLinhaConvertida(Bytes);
    // The CRC runs over the converted bytes, not the Unicode text, and includes the line ending,
    // which is not part of Bytes.
    Crc = AtualizaCRC(Bytes.constData(), int32_t(Bytes.size()), Crc);
    Crc = AtualizaCRC("\r\n", 2, Crc);
    return Gravou;
}

qint64 CentavosCampo(const TMonetario& Valor) {
    // Rounded half up, as the field's text is.
    const qint64 Centavos = (Valor.GetValor() + CentavoEmDezMilesimos / 2) / CentavoEmDezMilesimos;
    // Checked after rounding, which can itself carry a value over the limit.
    if (Centavos > MaximoCentavosCampo)
        throw EErroTotalizacao();
    return Centavos;
}

void GravaBlocoValores(TLinhaRegistro& Linha, const TCampoRegistro& Bloco, const TLinhasValores& Linhas,
                       TSomasGrupo& Somas, std::array<qint64, 3>& Anuais) {
    int Coluna = Bloco.Inicio;
    // The sums are built on copies, so an amount that raises midway leaves Somas and Anuais as
    // they were, though the line is already partly filled.
    TSomasGrupo Novas = Somas;
    std::array<qint64, 3> NovasAnuais = Anuais;
    for (int Mes = 1; Mes <= QtdeMeses; ++Mes) {
        // The three rows alternate within each month: month 2 of the second row stands (2 - 1) * 3
        // + 1 = 4 fields after the start of the block.
        for (std::size_t k = 0; k < Linhas.size(); ++k, Coluna += TamanhoCampoValor) {
            const qint64 Centavos = Linhas[k] ? CentavosCampo((*Linhas[k])[std::size_t(Mes - 1)]) : 0;
            Linha.Numero(Coluna, TamanhoCampoValor, Centavos);
            qint64& Soma = Novas.Coluna[k][std::size_t(Mes - 1)];
            Soma = SomaCampo(Soma, Centavos * CentavoEmDezMilesimos);
            NovasAnuais[k] = SomaArredondada(18, 2, NovasAnuais[k], Centavos * CentavoEmDezMilesimos);
        }
    }
    Somas = Novas;
    Anuais = NovasAnuais;
}

void GravaBlocoSomas(TLinhaRegistro& Linha, const TCampoRegistro& Bloco, const TSomasGrupo& Somas) {
    int Coluna = Bloco.Inicio;
    // The same order of months and columns as in GravaBlocoValores, so each sum stands in the
    // place of the fields it adds up.
    for (int Mes = 1; Mes <= QtdeMeses; ++Mes)
        for (std::size_t k = 0; k < Somas.Coluna.size(); ++k, Coluna += TamanhoCampoValor)
            Linha.Numero(Coluna, TamanhoCampoValor,
                         Somas.Coluna[k][std::size_t(Mes - 1)] / CentavoEmDezMilesimos);
}

QString NomeArquivo(const QString& Nome, bool Pessoa) {
    return NormalizaNome(Nome, Pessoa);
}

QString NomeArquivo(const TContribuinte& Contribuinte) {
    return NomeArquivo(Contribuinte.Nome.GetTexto(), Contribuinte.GetTipoNi() == NiCpf);
}

QString IdentificadorFundo(const TContribuinte& Fundo) {
    QString Ni = Fundo.GetNi();
    // A CNPJ of 12 characters lacks its two check digits and is completed to 14; any other length
    // is returned unchanged.
    if (Ni.size() == 12)
        Ni += TCnpj::CalculaDVCnpj(Ni);
    return Ni;
}

bool IdentificadorAnexoAntigo(const TContribuinte& Anexo, QString& Identificador) {
    Identificador = Anexo.GetNi().trimmed();
    // A CPF without check digits goes from 9 to 11 characters and then, with "000" in front, to
    // 14; a CNPJ goes from 12 to 14. A longer process number gives false, with Identificador
    // already changed.
    if (Identificador.size() == 9 || Identificador.size() == 12)
        Identificador += TNiContribuinte::CalculaDVNi(Identificador);
    if (Identificador.size() < 12)
        Identificador.prepend(QStringLiteral("000"));
    return Identificador.size() <= LeiauteTipo7::Identificador.Tamanho;
}

QString ProcessoAnexo(const TContribuinte& Anexo) {
    QString Ni = Anexo.GetNi().trimmed();
    const quint8 Tipo = Anexo.GetTipoNi();
    // The type is tested as well as the length, so that a process number of 9 or 12 characters
    // does not get check digits.
    if ((Tipo == NiCpf || Tipo == NiCnpj) && (Ni.size() == 9 || Ni.size() == 12))
        Ni += TNiContribuinte::CalculaDVNi(Ni);
    return Ni;
}

int DeslocamentoRegistro(QChar Tipo, bool PorProcesso) {
    return PorProcesso && (Tipo == u'8' || Tipo == u'9') ? LeiauteProcesso::Deslocamento : 0;
}

QByteArray ChaveInicial() {
    // Zeros sort below other digits, which lets the first record of a sequence pass the test for a
    // rising key.
    return QByteArray(TamanhoChave, '0');
}

QByteArray ChaveRegistro(const TLinhaRegistro& Linha) {
    QString Chave =
        Linha.Trecho(FaixaCampos(LeiauteTipo2::Identificador, LeiauteTipo2::Beneficiario)).toString();
    // The flag goes last, so that an item's sub-lines sort right after its main line and before
    // the next beneficiary.
    Chave.append(Linha.Trecho(LeiauteTipo2::IndicadorParte));
    return ParaCp1252(Chave);
}

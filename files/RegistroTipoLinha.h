#pragma once

#include "LeiautesRegistros.h"
#include "RendimentosTributaveis.h"
#include "ResultadosArquivos.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

class TArquivoTexto;
class TContribuinte;
class TMonetario;
struct TSomasGrupo;

// Every record of the declaration file is this long, without its CR LF.
inline constexpr int TamanhoRegistro = 730;
// Largest value a 15-digit field of cents holds.
inline constexpr qint64 MaximoCentavosCampo = 999999999999999;

// A fixed-column line, columns numbered from 1, filled with blanks when made. Every field is cut or
// padded to its columns and a character below 32 becomes a blank, so a stored text can never break
// the line or move the fields after it.
class TLinhaRegistro {
public:
    explicit TLinhaRegistro(int Tamanho = TamanhoRegistro) : FTexto(Tamanho, u' ') {}

    // Left-aligned, blank-padded.
    void Texto(int Coluna, int Tamanho, QStringView Valor);
    // Right-aligned, zero-filled.
    void TextoZeros(int Coluna, int Tamanho, QStringView Valor);
    void Caractere(int Coluna, QChar Valor) { Texto(Coluna, 1, QStringView(&Valor, 1)); }
    // Digits with leading zeros; a larger number keeps its last Tamanho digits.
    void Numero(int Coluna, int Tamanho, qint64 Valor);
    // Columns of another line of the same kind.
    void Copia(int Coluna, int Tamanho, const TLinhaRegistro& Origem);
    // The sequence number after raising the run's line counter, and the record type.
    void Numera(int& Contador, QChar Tipo);

    // The same by the field of a layout table.
    void Texto(const TCampoRegistro& Campo, QStringView Valor) { Texto(Campo.Inicio, Campo.Tamanho, Valor); }
    void TextoZeros(const TCampoRegistro& Campo, QStringView Valor) {
        TextoZeros(Campo.Inicio, Campo.Tamanho, Valor);
    }
    void Caractere(const TCampoRegistro& Campo, QChar Valor) { Caractere(Campo.Inicio, Valor); }
    void Numero(const TCampoRegistro& Campo, qint64 Valor) { Numero(Campo.Inicio, Campo.Tamanho, Valor); }
    void Copia(const TCampoRegistro& Campo, const TLinhaRegistro& Origem) {
        Copia(Campo.Inicio, Campo.Tamanho, Origem);
    }

    QStringView Trecho(int Coluna, int Tamanho) const { return QStringView(FTexto).mid(Coluna - 1, Tamanho); }
    QStringView Trecho(const TCampoRegistro& Campo) const { return Trecho(Campo.Inicio, Campo.Tamanho); }
    const QString& Texto() const { return FTexto; }

private:
    QString FTexto;
};

// Writes the line and feeds it, then its CR LF, to the running CRC. False when the write failed.
bool GravaRegistro(TArquivoTexto& Arquivo, int32_t& Crc, const TLinhaRegistro& Linha);

// The cents of a value as its 15-digit field holds them (a negative value is 0). Raises
// EErroTotalizacao for a value the field cannot hold.
qint64 CentavosCampo(const TMonetario& Valor);

// The 3 rows of a values block, month by month; a null row is written as zeros.
using TLinhasValores = std::array<const TValoresMensais*, 3>;

// Writes the 13 groups of three 15-digit money fields of the block. Adds each field as written to the
// column sums of the group and to the three annual sums (months 1-13); raises EErroTotalizacao, with
// nothing changed, when a sum does not fit its field.
void GravaBlocoValores(TLinhaRegistro& Linha, const TCampoRegistro& Bloco, const TLinhasValores& Linhas,
                       TSomasGrupo& Somas, std::array<qint64, 3>& Anuais);
// The same for the sums of a group (type 3, 6 and 9 lines).
void GravaBlocoSomas(TLinhaRegistro& Linha, const TCampoRegistro& Bloco, const TSomasGrupo& Somas);

// Names as the file writes them: normalised, with the person option for a person.
QString NomeArquivo(const TContribuinte& Contribuinte);
QString NomeArquivo(const QString& Nome, bool Pessoa);
// A fund's CNPJ with its check digits (never preceded by "000").
QString IdentificadorFundo(const TContribuinte& Fundo);
// The identifier of a court annex in the older layout: with its check digits, preceded by "000" when
// shorter than 12 characters; false when it does not fit 14 columns.
bool IdentificadorAnexoAntigo(const TContribuinte& Anexo, QString& Identificador);
// The text where the 2006 layout writes the process of a court annex: its process number, or the
// digits of its CPF or CNPJ with check digits.
QString ProcessoAnexo(const TContribuinte& Anexo);

// How many columns further right than in the declarant's own lines (types 2 and 3) the fields after
// the source's identifier stand in a line of that record type: 3 in a court annex's beneficiary and
// total lines (types 8 and 9) of the layout that names the annex by its 17-column process, else 0.
int DeslocamentoRegistro(QChar Tipo, bool LeiauteProcesso);

// The key that the lines of types 2 and 5 must follow in increasing order: from the declarant's
// identifier to the beneficiary's, and the part flag, compared as bytes of code page 1252.
inline constexpr int TamanhoChave = 34;
QByteArray ChaveInicial();
QByteArray ChaveRegistro(const TLinhaRegistro& Linha);

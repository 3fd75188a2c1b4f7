#pragma once

// Where every field of the declaration file's records and of the delivery file's header stands. The
// writers, the import's readers and the import wizard's preview all take the columns from here, so a
// field moves in one row. Columns count from 1.

#include <array>

enum class TTipoCampo : unsigned char {
    Texto,     // left-aligned, blank-padded
    Numero,    // digits with leading zeros
    Indicador, // one character
    Valores,   // 13 months of three 15-digit money fields
};

struct TCampoRegistro {
    const char* Nome;
    int Inicio;
    int Tamanho;
    TTipoCampo Tipo;

    constexpr int Fim() const { return Inicio + Tamanho - 1; }
    // The same field Colunas further right (left for a negative count).
    constexpr TCampoRegistro Desloca(int Colunas) const { return {Nome, Inicio + Colunas, Tamanho, Tipo}; }
    // Colunas columns of the field, from its column Desde (counted from 0).
    constexpr TCampoRegistro Parte(int Desde, int Colunas) const {
        return {Nome, Inicio + Desde, Colunas, Tipo};
    }
    constexpr TCampoRegistro Primeiros(int Colunas) const { return Parte(0, Colunas); }
    constexpr TCampoRegistro Ultimos(int Colunas) const { return Parte(Tamanho - Colunas, Colunas); }
};

// From the first column of De to the last of Ate: fields read or copied as one piece.
constexpr TCampoRegistro FaixaCampos(const TCampoRegistro& De, const TCampoRegistro& Ate) {
    return {De.Nome, De.Inicio, Ate.Fim() - De.Inicio + 1, TTipoCampo::Texto};
}

// A person's CPF is the last 11 columns of a 14-column identifier, after "000".
inline constexpr int TamanhoCpf = 11;
constexpr TCampoRegistro CpfDoIdentificador(const TCampoRegistro& Identificador) {
    return Identificador.Ultimos(TamanhoCpf);
}
constexpr TCampoRegistro PrefixoDoIdentificador(const TCampoRegistro& Identificador) {
    return Identificador.Primeiros(Identificador.Tamanho - TamanhoCpf);
}
// The root of a CNPJ, its first 8 digits.
inline constexpr int TamanhoRaizCnpj = 8;

// The money fields of a values block.
namespace CamposValor {
inline constexpr int Tamanho = 15;
inline constexpr int Qtde = 39;
inline constexpr int TamanhoBloco = Qtde * Tamanho;
// The column of the k-th field (from 0) of the block.
constexpr int Coluna(const TCampoRegistro& Bloco, int k) {
    return Bloco.Inicio + k * Tamanho;
}
} // namespace CamposValor

// The columns every record begins with.
namespace LeiauteComum {
inline constexpr TCampoRegistro Sequencia{"sequência", 1, 8, TTipoCampo::Numero};
inline constexpr TCampoRegistro Tipo{"tipo de registro", 9, 1, TTipoCampo::Indicador};
} // namespace LeiauteComum

// Type 1, the declarant.
namespace LeiauteTipo1 {
using enum TTipoCampo;
inline constexpr TCampoRegistro Identificador{"identificador do declarante", 10, 14, Texto};
inline constexpr TCampoRegistro Sistema{"VELT", 24, 4, Texto};
inline constexpr TCampoRegistro AnoCalendario{"ano-calendário", 28, 4, Texto};
inline constexpr TCampoRegistro Retificadora{"original ou retificadora", 32, 1, Indicador};
inline constexpr TCampoRegistro Situacao{"situação especial", 33, 1, Indicador};
inline constexpr TCampoRegistro TipoDeclarante{"pessoa física ou jurídica", 34, 1, Indicador};
inline constexpr TCampoRegistro Natureza{"natureza do declarante", 35, 1, Indicador};
inline constexpr TCampoRegistro ValoresJudiciais{"valores judiciais", 36, 1, Indicador};
inline constexpr TCampoRegistro AnoLeiaute{"ano do leiaute", 37, 4, Texto};
inline constexpr TCampoRegistro AnexoJudicial{"anexo judicial", 41, 1, Indicador};
inline constexpr TCampoRegistro Nome{"nome do declarante", 43, 60, Texto};
inline constexpr TCampoRegistro ResponsavelCnpj{"responsável perante o CNPJ", 103, 11, Texto};
inline constexpr TCampoRegistro DataEvento{"data do evento", 114, 8, Texto};
inline constexpr TCampoRegistro TipoEvento{"tipo do evento", 122, 1, Indicador};
inline constexpr TCampoRegistro ReciboRetificado{"recibo retificado", 165, 12, Texto};
inline constexpr TCampoRegistro CpfResponsavel{"CPF do responsável", 406, 11, Texto};
inline constexpr TCampoRegistro NomeResponsavel{"nome do responsável", 417, 60, Texto};
inline constexpr TCampoRegistro PrefixoDDD{"zeros antes do DDD", 477, 2, Texto};
inline constexpr TCampoRegistro DDD{"DDD", 479, 2, Texto};
inline constexpr TCampoRegistro Telefone{"telefone", 481, 8, Texto};
inline constexpr TCampoRegistro Ramal{"ramal", 489, 6, Texto};
inline constexpr TCampoRegistro Fax{"fax", 495, 8, Texto};
inline constexpr TCampoRegistro Email{"e-mail", 503, 50, Texto};
inline constexpr std::array Campos{Identificador,
                                   Sistema,
                                   AnoCalendario,
                                   Retificadora,
                                   Situacao,
                                   TipoDeclarante,
                                   Natureza,
                                   ValoresJudiciais,
                                   AnoLeiaute,
                                   AnexoJudicial,
                                   Nome,
                                   ResponsavelCnpj,
                                   DataEvento,
                                   TipoEvento,
                                   ReciboRetificado,
                                   CpfResponsavel,
                                   NomeResponsavel,
                                   PrefixoDDD,
                                   DDD,
                                   Telefone,
                                   Ramal,
                                   Fax,
                                   Email};
// The date as ddmmyyyy.
inline constexpr TCampoRegistro DiaEvento = DataEvento.Parte(0, 2);
inline constexpr TCampoRegistro MesEvento = DataEvento.Parte(2, 2);
inline constexpr TCampoRegistro AnoEvento = DataEvento.Parte(4, 4);
// Files of the oldest layouts wrote a two-digit year, and the flags after it stand that much further left.
inline constexpr int ColunasAnoCurto = 2;
inline constexpr TCampoRegistro AnoCurto = AnoCalendario.Primeiros(ColunasAnoCurto);
} // namespace LeiauteTipo1

// Types 2, 5 and 8, a beneficiary with its values; its sub-lines copy everything before the values.
namespace LeiauteTipo2 {
using enum TTipoCampo;
inline constexpr TCampoRegistro Identificador{"identificador do declarante", 10, 14, Texto};
inline constexpr TCampoRegistro Codigo{"código", 24, 4, Texto};
inline constexpr TCampoRegistro TipoBeneficiario{"pessoa física ou jurídica", 28, 1, Indicador};
inline constexpr TCampoRegistro Beneficiario{"identificador do beneficiário", 29, 14, Texto};
inline constexpr TCampoRegistro NomeBeneficiario{"nome do beneficiário", 43, 60, Texto};
inline constexpr TCampoRegistro BlocoValores{"valores", 103, CamposValor::TamanhoBloco, Valores};
inline constexpr TCampoRegistro IndicadorParte{"situação do rendimento / imposto", 688, 1, Indicador};
inline constexpr std::array Campos{Identificador,    Codigo,       TipoBeneficiario, Beneficiario,
                                   NomeBeneficiario, BlocoValores, IndicadorParte};
} // namespace LeiauteTipo2

// Types 3, 6 and 9, the total of a code.
namespace LeiauteTipo3 {
using enum TTipoCampo;
inline constexpr TCampoRegistro Identificador{"identificador do declarante", 10, 14, Texto};
inline constexpr TCampoRegistro Codigo{"código", 24, 4, Texto};
inline constexpr TCampoRegistro QtdeLinhas{"linhas do grupo", 28, 8, Numero};
inline constexpr TCampoRegistro Somas{"somas do grupo", 103, CamposValor::TamanhoBloco, Valores};
inline constexpr std::array Campos{Identificador, Codigo, QtdeLinhas, Somas};
} // namespace LeiauteTipo3

// Type 4, a fund or club annex.
namespace LeiauteTipo4 {
using enum TTipoCampo;
inline constexpr TCampoRegistro Identificador{"CNPJ do fundo", 10, 14, Texto};
inline constexpr TCampoRegistro Nome{"nome do fundo", 43, 60, Texto};
// The declarant that administers the fund, as files of earlier editions give it.
inline constexpr TCampoRegistro Administrador{"CNPJ do declarante administrador", 151, 14, Texto};
inline constexpr std::array Campos{Identificador, Nome, Administrador};
} // namespace LeiauteTipo4

// Type 7, a court annex, in the layout before 2006.
namespace LeiauteTipo7 {
using enum TTipoCampo;
inline constexpr TCampoRegistro Identificador{"identificador do anexo", 10, 14, Texto};
inline constexpr TCampoRegistro TipoIdentificador{"pessoa física ou jurídica", 34, 1, Indicador};
inline constexpr TCampoRegistro Nome{"nome do anexo", 43, 60, Texto};
inline constexpr std::array Campos{Identificador, TipoIdentificador, Nome};
} // namespace LeiauteTipo7

// Types 7, 8 and 9 of the 2006 layout name the court annex by its process in 17 columns, so the
// fields of types 8 and 9 after it stand this many columns further right than in types 2 and 3.
namespace LeiauteProcesso {
using enum TTipoCampo;
inline constexpr TCampoRegistro Processo{"processo", 10, 17, Texto};
inline constexpr int Deslocamento = Processo.Tamanho - LeiauteTipo2::Identificador.Tamanho;
// Type 7.
inline constexpr TCampoRegistro TipoAdvogado{"tipo do advogado", 65, 1, Indicador};
inline constexpr TCampoRegistro Advogado{"identificador do advogado", 66, 14, Texto};
inline constexpr TCampoRegistro NomeAdvogado{"nome do advogado", 80, 60, Texto};
inline constexpr std::array CamposTipo7{Processo, TipoAdvogado, Advogado, NomeAdvogado};
} // namespace LeiauteProcesso

// Type 8 of the layout before 2006: the item's own process after the part flag.
namespace LeiauteTipo8 {
using enum TTipoCampo;
inline constexpr TCampoRegistro Tribunal{"tribunal", 689, 1, Indicador};
inline constexpr TCampoRegistro Processo{"processo do item", 690, 17, Texto};
inline constexpr TCampoRegistro Vara{"vara", 707, 3, Texto};
inline constexpr TCampoRegistro Municipio{"município", 710, 20, Texto};
inline constexpr std::array Campos{Tribunal, Processo, Vara, Municipio};
} // namespace LeiauteTipo8

// The header of the delivery file (374 columns).
namespace LeiauteCabecalho {
using enum TTipoCampo;
inline constexpr TCampoRegistro Sistema{"VELT", 1, 4, Texto};
// Older delivery files gave their layout here; this edition leaves it blank.
inline constexpr TCampoRegistro LeiauteAntigo{"leiaute antigo", 5, 4, Texto};
inline constexpr TCampoRegistro Versao{"versão", 9, 4, Texto};
inline constexpr TCampoRegistro AnoCalendario{"ano-calendário", 13, 4, Texto};
inline constexpr TCampoRegistro Receita{"código da receita", 17, 4, Texto};
inline constexpr TCampoRegistro Retificadora{"original ou retificadora", 21, 1, Indicador};
inline constexpr TCampoRegistro Identificador{"identificador do declarante", 22, 14, Texto};
inline constexpr TCampoRegistro TipoDeclarante{"pessoa física ou jurídica", 36, 1, Indicador};
inline constexpr TCampoRegistro Programa{"programa", 37, 3, Texto};
inline constexpr TCampoRegistro Nome{"nome do declarante", 40, 60, Texto};
inline constexpr TCampoRegistro UF{"UF", 100, 2, Texto};
// Blank here; the packing library writes the base of the receipt number into it.
inline constexpr TCampoRegistro BaseRecibo{"base do recibo", 102, 10, Texto};
inline constexpr TCampoRegistro MarcaCpf{"marca do CPF", 112, 1, Indicador};
inline constexpr TCampoRegistro CpfResponsavel{"CPF do responsável", 113, 11, Texto};
inline constexpr TCampoRegistro DigitoRecibo{"dígito do recibo", 124, 1, Indicador};
inline constexpr TCampoRegistro Natureza{"natureza do declarante", 125, 1, Indicador};
inline constexpr TCampoRegistro ReciboRetificado{"recibo retificado", 126, 10, Texto};
inline constexpr TCampoRegistro MarcaSituacao{"marca da situação", 136, 1, Indicador};
inline constexpr TCampoRegistro Situacao{"situação especial", 137, 1, Indicador};
inline constexpr TCampoRegistro Total{"total", 138, 15, Numero};
inline constexpr TCampoRegistro DataEvento{"data do evento", 153, 8, Texto};
inline constexpr TCampoRegistro TipoEvento{"tipo do evento", 161, 1, Indicador};
inline constexpr TCampoRegistro RaizesFundos{"raízes dos fundos", 162, 120, Texto};
inline constexpr TCampoRegistro AnoLeiaute{"ano do leiaute", 345, 4, Texto};
inline constexpr TCampoRegistro QtdeBeneficiarios{"beneficiários", 349, 9, Numero};
inline constexpr std::array Campos{
    Sistema,      LeiauteAntigo,    Versao,         AnoCalendario,  Receita,
    Retificadora, Identificador,    TipoDeclarante, Programa,       Nome,
    UF,           BaseRecibo,       MarcaCpf,       CpfResponsavel, DigitoRecibo,
    Natureza,     ReciboRetificado, MarcaSituacao,  Situacao,       Total,
    DataEvento,   TipoEvento,       RaizesFundos,   AnoLeiaute,     QtdeBeneficiarios};
} // namespace LeiauteCabecalho

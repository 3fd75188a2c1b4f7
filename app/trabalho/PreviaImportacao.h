#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

class TLeitorLinhas;
struct TCampoRegistro;

// What the import wizard reads of a file before anything is imported: the first record that names
// the declarant and the lines of the two previews. Columns count from 1; a short line reads as if
// it were padded with blanks.

// The piece of a fixed-column line, blanks past its end.
QString TrechoLinha(const QString& Linha, const TCampoRegistro& Campo);
// Whether the line is a file header (it begins with "VELT").
bool EhCabecalho(const QString& Linha);

// The first record of a declaration file that names its declarant.
struct TRegistroDeclarante {
    QChar Tipo;    // '1', '2', '4' or '5'; null when the file holds none of them
    QString Linha; // that record
    bool ErroLeitura = false;
};
// Reads from the start of the open file: a first line that is a header is passed over, then every
// line until one of type 1, 2, 4 or 5.
TRegistroDeclarante LocalizaRegistroDeclarante(TLeitorLinhas& Leitor);

// What that record says of the declarant.
struct TDeclaranteArquivo {
    // The offset of the flags after the year: as given, or 2 for a declarant record of the layout
    // whose year has two digits ("VELT99").
    int Deslocamento = 0;
    // Of a declarant record (type 1): the year ("19" before the two digits of that layout) and the name.
    QString AnoRetencao;
    QString Nome;
    // A declarant record that says whether its declarant is a person or a company: only then does
    // it give the identifier and the nature.
    bool TipoConhecido = false;
    // The declarant's identifier: of a declarant record, its CPF or CNPJ as the kind says; of an
    // item record (type 2), the one reading of its declarant's columns that is a valid CNPJ or CPF
    // (none when both or neither are); of a fund record (type 4), its administrator's valid CNPJ,
    // else valid CPF. Empty when the record gives none.
    QString Ni;
    // The nature digit of a declarant record of a known kind; -1 without one.
    int Natureza = -1;
    // The declarant's 14 columns as they stand, valid or not, of a declarant or item record (the
    // identifier when no other was found); empty for the other records.
    QString Identificador;
    // The court-annex flag of a declarant record is "1"; its column is read whatever the record.
    bool AnexoJudicial = false;
};
TDeclaranteArquivo LeDeclaranteArquivo(const TRegistroDeclarante& Registro, int Deslocamento);

// The records of a declaration file that its preview shows.
struct TPreviaDeclaracao {
    // The layout year the first line gives, unless that line is itself shown (an item record first).
    QString AnoLeiaute;
    bool LeuAnoLeiaute = false;
    QStringList Linhas; // the records of type 2, 5 and 8, in file order
    bool ErroLeitura = false;
};
// Reads from the start of the open file until Maximo lines are counted: the first line always
// counts; of the others only those of type 2, 5 and 8, which are the preview's rows.
TPreviaDeclaracao LePreviaDeclaracao(TLeitorLinhas& Leitor, int Maximo);

// The cells of a record in the declaration preview: sequence, type, the declarant's or fund's
// identifier (the process number of a court record of 2007), code, beneficiary kind and identifier,
// name and the 39 amounts, each with thousands points as the grids show amounts. Court records of a file of
// layout year 2007 or later lie three columns further on; a blank layout year is an older one (the years
// compare as text, as the file has them).
QStringList CelulasPreviaDeclaracao(const QString& Linha, const QString& AnoLeiaute);
inline constexpr int QtdeCelulasPreviaDeclaracao = 46;

// The lines of an income-statement file that its preview shows: up to Maximo lines that are not
// blank, each as its 13 formatted fields (the amounts with thousands points).
std::vector<QStringList> LePreviaComprovantes(TLeitorLinhas& Leitor, int Maximo, bool& ErroLeitura);

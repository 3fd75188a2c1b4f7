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
QString TrechoLinha(const QString& Linha, int Coluna, int Tamanho);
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

#pragma once

#include <QString>

#include <functional>

// The text with every control character (below 32, and 127) as a blank: for texts read from outside
// files before they are shown or saved.
QString TextoSemControles(QString Texto);
// The text with every character that XML 1.0 cannot hold as a blank.
QString TextoValidoXml(QString Texto);

#include <vector>

// A field of a saved list: its name, type ("string", "i2", "boolean", "dateTime"...) and, for
// texts, its width.
struct TCampoPacote {
    QString Nome;
    QString Tipo;
    int Largura = 0;
};

// Writes a list of rows as an XML data packet (its fields, then one ROW element a row with an
// attribute a field). The file is replaced whole, never half written; false when it could not be.
// A character XML cannot hold is written as a blank, so no value can make the write fail.
bool GravaPacoteDados(const QString& Arquivo, const std::vector<TCampoPacote>& Campos, int QtdeLinhas,
                      const std::function<QString(int Linha, int Campo)>& Valor);

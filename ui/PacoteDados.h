#pragma once

#include <QString>

#include <functional>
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
bool GravaPacoteDados(const QString& Arquivo, const std::vector<TCampoPacote>& Campos, int QtdeLinhas,
                      const std::function<QString(int Linha, int Campo)>& Valor);

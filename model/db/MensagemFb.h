#pragma once

// Inside the database layer only: the layout of the engine's input and output messages and the
// conversions between a TValorFb and a slot of such a message.

#include "ValorFb.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

namespace Firebird {
class IMessageMetadata;
}

// One column or parameter of a message.
struct TDescricaoFb {
    int Indice = 0; // 0-based, in the message
    QString Nome;   // the column's alias or the parameter's field name
    QString NomeCampo;
    QString Relacao;
    unsigned Tipo = 0; // SQL_* code, without the null bit
    int SubTipo = 0;
    int Escala = 0;
    unsigned Tamanho = 0; // bytes
    unsigned ConjuntoCaracteres = 0;
    unsigned Deslocamento = 0;
    unsigned DeslocamentoNulo = 0;
    bool EhBlob() const;
    bool EhTextoFixo() const;
};

// The index of a name kept upper-cased in Nomes, -1 when absent. Names usually come spelled as the
// engine spells them, in capitals: then no upper-cased copy is made.
int IndicePorNome(const QHash<QString, int>& Nomes, const QString& Nome);

// The layout of a whole message.
struct TLayoutFb {
    std::vector<TDescricaoFb> Campos;
    unsigned Tamanho = 0;
    bool TemBlob = false;
    // Upper-cased names to their first index.
    QHash<QString, int> PorNome;
    int Indice(const QString& Nome) const;
};

TLayoutFb DescreveMensagem(Firebird::IMessageMetadata* Metadados);

// One row of a message: the bytes the engine reads or writes, and the contents of its blobs
// (indexed like the columns; empty when the message has no blob).
struct TRegistroFb {
    QByteArray Dados;
    std::vector<QByteArray> Blobs;
    void Prepara(const TLayoutFb& Layout); // all null
};

bool CampoNulo(const TDescricaoFb& Campo, const TRegistroFb& Registro);
TValorFb LeCampo(const TDescricaoFb& Campo, const TRegistroFb& Registro);
// The column in ten-thousandths, as LeCampo(...).GetMonetario() gives it; integer columns of scale
// -4 (NUMERIC(18,4) money) are read straight from the row.
qint64 LeMonetario(const TDescricaoFb& Campo, const TRegistroFb& Registro);
// As LeCampo(...).GetTexto() and GetInteiro() give them; texts and whole numbers straight from the row.
QString LeTexto(const TDescricaoFb& Campo, const TRegistroFb& Registro);
qint64 LeInteiro(const TDescricaoFb& Campo, const TRegistroFb& Registro);
// The bytes of a text column as LeTexto decodes them (a CHAR without its trailing blanks), and its
// character set; -1 and no bytes for a null and for a column that is not text.
int BytesDoTexto(const TDescricaoFb& Campo, const TRegistroFb& Registro, QByteArrayView& Bytes);
// The text LeTexto gives for these bytes of a text column of that character set (as
// BytesDoTexto gave them); a null text for Conjunto -1.
QString DecodificaBytes(QByteArrayView Bytes, int Conjunto);
// LeTexto(Campo, Registro) == Texto; a text column in plain ASCII is compared byte by byte.
bool TextoIgual(const TDescricaoFb& Campo, const TRegistroFb& Registro, QStringView Texto);
// Converts into the slot's type; raises EBancoFb when the value does not fit. A blob keeps its
// contents in the row; the statement writes the blob itself when it runs.
void GravaCampo(const TDescricaoFb& Campo, TRegistroFb& Registro, const TValorFb& Valor);

/*
 * Blanks out unfit characters in texts and saves a list of rows as XML. GravaPacoteDados streams
 * the fields and then the rows into a QSaveFile, which replaces the target only at the final
 * commit; it asks Valor for the cells row by row and passes each answer through TextoValidoXml.
 */
#include "PacoteDados.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

QString TextoSemControles(QString Texto) {
    for (QChar& c : Texto) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    }
    return Texto;
}

QString TextoValidoXml(QString Texto) {
    for (qsizetype i = 0; i < Texto.size(); ++i) {
        const char16_t c = Texto[i].unicode();
        // The two halves of a surrogate pair form one character above 0xFFFF and are kept; a half
        // alone falls outside the ranges below and becomes a blank.
        if (QChar::isHighSurrogate(c) && i + 1 < Texto.size() &&
            QChar::isLowSurrogate(Texto[i + 1].unicode())) {
            ++i;
            continue;
        }
        const bool Valido =
            c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD);
        if (!Valido)
            Texto[i] = u' ';
    }
    return Texto;
}

bool GravaPacoteDados(const QString& Arquivo, const std::vector<TCampoPacote>& Campos, int QtdeLinhas,
                      const std::function<QString(int Linha, int Campo)>& Valor) {
    QSaveFile Saida(Arquivo);
    if (!Saida.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter Xml(&Saida);
    Xml.setAutoFormatting(true);
    Xml.writeStartDocument();
    Xml.writeStartElement(QStringLiteral("DATAPACKET"));
    Xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    Xml.writeStartElement(QStringLiteral("METADATA"));
    Xml.writeStartElement(QStringLiteral("FIELDS"));
    for (const TCampoPacote& c : Campos) {
        Xml.writeEmptyElement(QStringLiteral("FIELD"));
        Xml.writeAttribute(QStringLiteral("attrname"), c.Nome);
        Xml.writeAttribute(QStringLiteral("fieldtype"), c.Tipo);
        // A width of 0 means the field has none.
        if (c.Largura)
            Xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(c.Largura));
    }
    Xml.writeEndElement();
    Xml.writeEndElement();
    Xml.writeStartElement(QStringLiteral("ROWDATA"));
    for (int l = 0; l < QtdeLinhas; ++l) {
        Xml.writeEmptyElement(QStringLiteral("ROW"));
        // The attributes go to the ROW just written; Nome is their name, so it must be a valid XML
        // name and differ from field to field.
        for (int c = 0; c < int(Campos.size()); ++c)
            Xml.writeAttribute(Campos[std::size_t(c)].Nome, TextoValidoXml(Valor(l, c)));
    }
    Xml.writeEndElement();
    Xml.writeEndElement();
    Xml.writeEndDocument();
    // After a writing error commit is not reached, and the QSaveFile drops what it wrote, leaving
    // an earlier file as it was.
    return !Xml.hasError() && Saida.commit();
}

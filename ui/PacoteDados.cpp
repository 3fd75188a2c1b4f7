#include "PacoteDados.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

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
        if (c.Largura)
            Xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(c.Largura));
    }
    Xml.writeEndElement();
    Xml.writeEndElement();
    Xml.writeStartElement(QStringLiteral("ROWDATA"));
    for (int l = 0; l < QtdeLinhas; ++l) {
        Xml.writeEmptyElement(QStringLiteral("ROW"));
        for (int c = 0; c < int(Campos.size()); ++c)
            Xml.writeAttribute(Campos[std::size_t(c)].Nome, Valor(l, c));
    }
    Xml.writeEndElement();
    Xml.writeEndElement();
    Xml.writeEndDocument();
    return !Xml.hasError() && Saida.commit();
}

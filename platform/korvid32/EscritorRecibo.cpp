/*
 * Builds the fixed-column records of a delivery receipt and writes them to a file. Each record
 * passes through one closing step that adds its text to a running text and appends the CRC of that
 * text. The CRC digits and line breaks stay out of the running text, so the order of the records
 * affects every later CRC.
 */
#include "EscritorRecibo.h"
#include "Cp1252.h"
#include "korvid32.h"

#include <QSaveFile>

#include <zlib.h>

namespace {

// Left-aligned text cut or padded with blanks to its columns.
QByteArray Texto(const QString& Valor, int Tamanho) {
    // Encoding comes before cutting, so the columns are counted in 1252 bytes.
    return ParaCp1252(Valor).left(Tamanho).leftJustified(Tamanho, ' ');
}

QByteArray Numero(qint64 Valor, int Tamanho) {
    return QByteArray::number(Valor).rightJustified(Tamanho, '0', true);
}

QByteArray Data(const QDate& Dia, const char* Formato) {
    // An invalid date still fills its eight columns, with zeros.
    return Dia.isValid() ? Dia.toString(QLatin1StringView(Formato)).toLatin1() : QByteArray(8, '0');
}

} // namespace

QByteArray CrcRecibo(const QByteArray& Texto) {
    const uLong Crc = crc32(0L, reinterpret_cast<const Bytef*>(Texto.constData()), uInt(Texto.size()));
    // Ten digits hold the largest 32-bit value, 4294967295; smaller ones get leading zeros.
    return QByteArray::number(quint64(Crc)).rightJustified(10, '0');
}

QList<QByteArray> LinhasReciboEntrega(const TParametrosRecibo& p) {
    const QDate Dia = p.Recepcao.date();
    const QTime Hora = p.Recepcao.time();
    QByteArray Controle = ParaCp1252(p.NumeroControle);
    // Without a given number, it is computed from the same identifier, CRC and moment that VA5
    // takes.
    if (p.NumeroControle.isEmpty()) {
        char Numero[11];
        NumeroControleRecibo(ParaCp1252(p.Ni).constData(), ParaCp1252(p.Crc).constData(), Dia.day(),
                             Dia.month(), Dia.year(), Hora.hour(), Hora.minute(), Hora.second(), Numero);
        Controle = Numero;
    }

    QList<QByteArray> Linhas;
    QByteArray Corrido;
    const auto Fecha = [&](QByteArray Linha) {
        Corrido += Linha;
        Linha += CrcRecibo(Corrido);
        Linhas << Linha;
    };
    Fecha("HC" + Texto(QStringLiteral("VELT2007"), 14));
    // With a valid moment this record has 121 columns before its CRC: 2+14+8+6+29+10+8+14+30.
    Fecha("RC" + Texto(p.Ni, 14) + Dia.toString(QStringLiteral("ddMMyyyy")).toLatin1() +
          Hora.toString(QStringLiteral("HHmmss")).toLatin1() + QByteArray(29, ' ') +
          Controle.left(10).leftJustified(10, ' ') + QByteArray(8, ' ') + Texto(p.NiCertificado, 14) +
          QByteArray(30, ' '));
    if (p.Notificacao) {
        const TNotificacaoRecibo& n = *p.Notificacao;
        // 252 columns before the CRC; a changed width shifts each field after it.
        Fecha("NC" + Texto(n.Unidade, 7) + Numero(n.MesesAtraso, 2) + Numero(n.ImpostoCentavos, 15) +
              Texto(n.Calculo, 50) + Numero(n.MultaCentavos, 15) + Texto(n.Tipo, 1) + Texto(n.Matricula, 8) +
              Texto(n.NomeEmissor, 60) + Texto(n.Auditor, 1) + Texto(n.Delegacia, 1) + Texto(n.Cidade, 50) +
              Data(n.Vencimento, "yyyyMMdd") + Numero(n.BeneficiariosAnterior, 9) +
              Numero(n.BeneficiariosAtual, 9) + Numero(n.Grupos, 6) + QByteArray(8, ' '));
    }
    Fecha("TC" + QByteArray(46, ' '));
    return Linhas;
}

bool GravaLinhasRecibo(const QString& Caminho, const QList<QByteArray>& Linhas) {
    QSaveFile Arquivo(Caminho);
    if (!Arquivo.open(QIODevice::WriteOnly))
        return false;
    for (const QByteArray& Linha : Linhas)
        Arquivo.write(Linha + "\r\n");
    // QSaveFile remembers a failed write, so commit returns false and the previous file stays in
    // place.
    return Arquivo.commit();
}

bool GravaReciboEntrega(const QString& Caminho, const TParametrosRecibo& Parametros) {
    return GravaLinhasRecibo(Caminho, LinhasReciboEntrega(Parametros));
}

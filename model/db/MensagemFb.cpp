/*
 * Moves column and parameter values between TValorFb and the fixed-layout buffers that the engine
 * exchanges. DescreveMensagem turns the engine's metadata into a layout of offsets,
 * TRegistroFb::Prepara sizes a record for it with every column null, and LeCampo and GravaCampo
 * then read and write one column. LeInteiro, LeMonetario, LeTexto and TextoIgual take common types
 * straight from the bytes and end in LeCampo for the others. A record has to be prepared with the
 * layout whose descriptions are used on it, because the offsets are applied as they stand. Blob
 * contents stay outside the buffer, in Blobs, under the column's index.
 */
#include "MensagemFb.h"

#include "ClienteFb.h"
#include "ConversaoFb.h"
#include "Cp1252.h"

#include <cstring>

using namespace ConversaoFb;

namespace {

constexpr unsigned CharsetOctets = 1;
constexpr unsigned CharsetUnicodeFss = 3;
constexpr unsigned CharsetUtf8 = 4;

bool EhUtf8(unsigned Charset) {
    return Charset == CharsetUtf8 || Charset == CharsetUnicodeFss;
}

QString DecodificaTexto(const char* Dados, qsizetype Tamanho, unsigned Charset) {
    if (EhUtf8(Charset))
        return QString::fromUtf8(Dados, Tamanho);
    // Plain ASCII, most of what is stored, is the same in every page: no table needed.
    bool Ascii = true;
    for (qsizetype i = 0; i < Tamanho && Ascii; ++i)
        Ascii = static_cast<unsigned char>(Dados[i]) < 0x80;
    if (Ascii)
        return QString::fromLatin1(Dados, Tamanho);
    // Every set other than the two UTF-8 ones, OCTETS included, is taken as code page 1252.
    return DeCp1252(Dados, Tamanho);
}

QByteArray CodificaTexto(const QString& Texto, unsigned Charset) {
    if (EhUtf8(Charset))
        return Texto.toUtf8();
    return ParaCp1252(Texto);
}

// Copies the bytes instead of casting the pointer, since a slot in a byte array may not be aligned
// for T. T must have the size of the slot's engine type.
template <class T> T Le(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T> void Grava(char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// A text that is too long only loses blanks at its end; anything more is the engine's truncation.
QByteArray AjustaTamanho(QByteArray Bytes, unsigned Limite) {
    if (unsigned(Bytes.size()) > Limite) {
        qsizetype Fim = Bytes.size();
        while (Fim > qsizetype(Limite) && Bytes[Fim - 1] == ' ')
            --Fim;
        if (Fim > qsizetype(Limite))
            throw ErroTruncamento();
        // Everything past Limite is blank here, so the cut cannot split a multi-byte UTF-8
        // character.
        Bytes.truncate(Limite);
    }
    return Bytes;
}

// The 1252 code of a character as ParaCp1252 gives it; Latin-1 letters, most of what is written,
// without the table.
char CodigoGravado(QChar c) {
    const char16_t u = c.unicode();
    // In these ranges code page 1252 and Unicode agree. Between them they differ: the euro sign is
    // U+20AC but byte 0x80, so it needs the table.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    const int Codigo = CodigoCp1252(c);
    return Codigo < 0 ? '?' : char(Codigo);
}

// A text in code page 1252 straight into its slot (Limite bytes), with the same bytes and the same
// refusal as encoding it and then fitting it by AjustaTamanho; the bytes written.
unsigned GravaTexto1252(char* Destino, unsigned Limite, const QString& Texto) {
    const QChar* c = Texto.constData();
    qsizetype n = Texto.size();
    // Each UTF-16 unit becomes exactly one byte, so the length in characters can be held against a
    // limit in bytes. The refusal comes before the first write and leaves the slot as it was.
    if (n > qsizetype(Limite)) {
        qsizetype Fim = n;
        while (Fim > qsizetype(Limite) && c[Fim - 1] == u' ')
            --Fim;
        if (Fim > qsizetype(Limite))
            throw ErroTruncamento();
        n = Limite;
    }
    for (qsizetype i = 0; i < n; ++i)
        Destino[i] = CodigoGravado(c[i]);
    return unsigned(n);
}

} // namespace

bool TDescricaoFb::EhBlob() const {
    return Tipo == SQL_BLOB;
}

bool TDescricaoFb::EhTextoFixo() const {
    return Tipo == SQL_TEXT;
}

// Tries the name as given first and builds an upper-case copy only on a miss. The keys must
// therefore be in upper case, as DescreveMensagem files them; -1 means no such name.
int IndicePorNome(const QHash<QString, int>& Nomes, const QString& Nome) {
    auto i = Nomes.constFind(Nome);
    if (i == Nomes.cend())
        i = Nomes.constFind(Nome.toUpper());
    return i == Nomes.cend() ? -1 : i.value();
}

int TLayoutFb::Indice(const QString& Nome) const {
    return IndicePorNome(PorNome, Nome);
}

TLayoutFb DescreveMensagem(Firebird::IMessageMetadata* Metadados) {
    TLayoutFb Layout;
    if (!Metadados)
        return Layout;
    TStatusFb Status;
    const unsigned n = Metadados->getCount(Status());
    Status.Verifica();
    Layout.Campos.resize(n);
    for (unsigned i = 0; i < n; ++i) {
        TDescricaoFb& c = Layout.Campos[i];
        c.Indice = int(i);
        c.Nome = QString::fromUtf8(Metadados->getAlias(Status(), i));
        c.NomeCampo = QString::fromUtf8(Metadados->getField(Status(), i));
        c.Relacao = QString::fromUtf8(Metadados->getRelation(Status(), i));
        // The low bit of the engine's type only tells whether the column may be null; cleared, the
        // type compares equal to the SQL_ constants.
        c.Tipo = Metadados->getType(Status(), i) & ~1u;
        c.SubTipo = Metadados->getSubType(Status(), i);
        c.Escala = Metadados->getScale(Status(), i);
        c.Tamanho = Metadados->getLength(Status(), i);
        c.ConjuntoCaracteres = Metadados->getCharSet(Status(), i);
        c.Deslocamento = Metadados->getOffset(Status(), i);
        c.DeslocamentoNulo = Metadados->getNullOffset(Status(), i);
        Status.Verifica();
        if (c.Nome.isEmpty())
            c.Nome = c.NomeCampo;
        Layout.TemBlob = Layout.TemBlob || c.EhBlob();
        const QString Chave = c.Nome.toUpper();
        // The first of several columns with the same name keeps it; the later ones can be reached
        // only by position.
        if (!Chave.isEmpty() && !Layout.PorNome.contains(Chave))
            Layout.PorNome.insert(Chave, int(i));
    }
    Layout.Tamanho = Metadados->getMessageLength(Status());
    Status.Verifica();
    return Layout;
}

void TRegistroFb::Prepara(const TLayoutFb& Layout) {
    Dados.fill('\0', Layout.Tamanho);
    char* p = Dados.data();
    // A column or parameter that nobody writes afterwards stays null instead of reading as zero or
    // as blanks.
    for (const TDescricaoFb& c : Layout.Campos)
        Grava<ISC_SHORT>(p + c.DeslocamentoNulo, -1);
    // One entry for each column, not for each blob, because blobs are looked up by column index. A
    // layout without blobs gets none.
    Blobs.assign(Layout.TemBlob ? Layout.Campos.size() : 0, QByteArray());
}

bool CampoNulo(const TDescricaoFb& Campo, const TRegistroFb& Registro) {
    return Le<ISC_SHORT>(Registro.Dados.constData() + Campo.DeslocamentoNulo) != 0;
}

qint64 LeMonetario(const TDescricaoFb& Campo, const TRegistroFb& Registro) {
    // A 64-bit integer of scale -4 already counts ten-thousandths: 12.50 is stored as 125000 and
    // returned as it is. A null reads as 0.
    if (Campo.Escala == -4 && Campo.Tipo == SQL_INT64) {
        if (CampoNulo(Campo, Registro))
            return 0;
        return Le<ISC_INT64>(Registro.Dados.constData() + Campo.Deslocamento);
    }
    return LeCampo(Campo, Registro).GetMonetario();
}

namespace {

bool EhInteiro(const TDescricaoFb& Campo) {
    return Campo.Tipo == SQL_LONG || Campo.Tipo == SQL_SHORT || Campo.Tipo == SQL_INT64;
}

// The bytes of a text column as LeTexto decodes them (a CHAR without its trailing blanks).
QByteArrayView BytesDoTexto(const TDescricaoFb& Campo, const TRegistroFb& Registro) {
    const char* p = Registro.Dados.constData() + Campo.Deslocamento;
    // A VARCHAR slot starts with its length in two bytes, and the text follows. Its trailing
    // blanks belong to the value and stay, unlike the padding of a CHAR.
    if (Campo.Tipo == SQL_VARYING)
        return QByteArrayView(p + 2, Le<quint16>(p));
    qsizetype n = Campo.Tamanho;
    while (n > 0 && p[n - 1] == ' ')
        --n;
    return QByteArrayView(p, n);
}

} // namespace

// Bytes points into the record and copies nothing, so it holds only while the record's data stays
// in place. The result is the character set that DecodificaBytes needs to turn the bytes into text
// later.
int BytesDoTexto(const TDescricaoFb& Campo, const TRegistroFb& Registro, QByteArrayView& Bytes) {
    const bool EhTexto = Campo.Tipo == SQL_TEXT || Campo.Tipo == SQL_VARYING;
    // OCTETS counts as not being text: a trailing 0x20 there is data, and trimming would lose it.
    if (!EhTexto || Campo.ConjuntoCaracteres == CharsetOctets || CampoNulo(Campo, Registro)) {
        Bytes = {};
        return -1;
    }
    Bytes = BytesDoTexto(Campo, Registro);
    return int(Campo.ConjuntoCaracteres);
}

QString LeTexto(const TDescricaoFb& Campo, const TRegistroFb& Registro) {
    const bool Texto = Campo.Tipo == SQL_TEXT || Campo.Tipo == SQL_VARYING;
    // A whole number reads as its digits, as the value would give it.
    if (Campo.Escala == 0 && EhInteiro(Campo))
        return CampoNulo(Campo, Registro) ? QString() : QString::number(LeInteiro(Campo, Registro));
    if (!Texto || Campo.ConjuntoCaracteres == CharsetOctets)
        return LeCampo(Campo, Registro).GetTexto();
    if (CampoNulo(Campo, Registro))
        return {};
    const QByteArrayView b = BytesDoTexto(Campo, Registro);
    return DecodificaTexto(b.data(), b.size(), Campo.ConjuntoCaracteres);
}

QString DecodificaBytes(QByteArrayView Bytes, int Conjunto) {
    if (Conjunto < 0)
        return {};
    return DecodificaTexto(Bytes.data(), Bytes.size(), unsigned(Conjunto));
}

bool TextoIgual(const TDescricaoFb& Campo, const TRegistroFb& Registro, QStringView Texto) {
    QByteArrayView b;
    // Different lengths settle nothing yet: "é" is one character but two bytes in UTF-8. The
    // decoded text decides then, as it does for nulls and for columns that are not text.
    if (BytesDoTexto(Campo, Registro, b) < 0 || b.size() != Texto.size())
        return LeTexto(Campo, Registro) == Texto;
    for (qsizetype i = 0; i < b.size(); ++i) {
        const auto c = static_cast<unsigned char>(b[i]);
        if (c >= 0x80)
            return LeTexto(Campo, Registro) == Texto;
        // All bytes up to here were ASCII, so byte i is character i in any of the sets and a
        // difference is final.
        if (Texto[i].unicode() != c)
            return false;
    }
    return true;
}

qint64 LeInteiro(const TDescricaoFb& Campo, const TRegistroFb& Registro) {
    // With a scale the stored number is not the value: 1250 with scale -2 is 12.50, so LeCampo has
    // to interpret it.
    if (Campo.Escala != 0 || (Campo.Tipo != SQL_LONG && Campo.Tipo != SQL_SHORT && Campo.Tipo != SQL_INT64))
        return LeCampo(Campo, Registro).GetInteiro();
    // A null gives 0; a caller that must tell it from a stored zero has to ask CampoNulo.
    if (CampoNulo(Campo, Registro))
        return 0;
    const char* p = Registro.Dados.constData() + Campo.Deslocamento;
    switch (Campo.Tipo) {
    case SQL_SHORT:
        return Le<ISC_SHORT>(p);
    case SQL_LONG:
        return Le<ISC_LONG>(p);
    }
    return Le<ISC_INT64>(p);
}

TValorFb LeCampo(const TDescricaoFb& Campo, const TRegistroFb& Registro) {
    TValorFb v;
    if (CampoNulo(Campo, Registro))
        return v;
    const char* p = Registro.Dados.constData() + Campo.Deslocamento;
    switch (Campo.Tipo) {
    case SQL_TEXT: {
        qsizetype n = Campo.Tamanho;
        if (Campo.ConjuntoCaracteres != CharsetOctets) {
            while (n > 0 && p[n - 1] == ' ')
                --n;
        }
        v.SetTexto(DecodificaTexto(p, n, Campo.ConjuntoCaracteres));
        break;
    }
    case SQL_VARYING:
        v.SetTexto(DecodificaTexto(p + 2, Le<quint16>(p), Campo.ConjuntoCaracteres));
        break;
    case SQL_SHORT:
        v.SetDecimal(Le<ISC_SHORT>(p), Campo.Escala);
        break;
    case SQL_LONG:
        v.SetDecimal(Le<ISC_LONG>(p), Campo.Escala);
        break;
    case SQL_INT64:
        v.SetDecimal(Le<ISC_INT64>(p), Campo.Escala);
        break;
    case SQL_FLOAT:
        v.SetDuplo(Le<float>(p));
        break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        v.SetDuplo(Le<double>(p));
        break;
    case SQL_TYPE_DATE:
        v.SetData(DataDosDias(Le<ISC_DATE>(p)));
        break;
    case SQL_TYPE_TIME:
        v.SetHora(HoraDasFracoes(Le<ISC_TIME>(p)));
        break;
    case SQL_TIMESTAMP: {
        const auto t = Le<ISC_TIMESTAMP>(p);
        // The engine's timestamp carries no zone. Built as UTC, it keeps its clock reading even at
        // an hour that local daylight saving would skip.
        v.SetDataHora(QDateTime(DataDosDias(t.timestamp_date), HoraDasFracoes(t.timestamp_time), Qt::UTC));
        break;
    }
    case SQL_BOOLEAN:
        v.SetLogico(*p != 0);
        break;
    case SQL_BLOB: {
        // The slot in the buffer holds only the blob's identifier; the content must have been
        // loaded into Blobs before this call.
        const QByteArray& b = Registro.Blobs.at(Campo.Indice);
        v.SetTexto(DecodificaTexto(b.constData(), b.size(), Campo.ConjuntoCaracteres));
        break;
    }
    default:
        throw ErroUso(
            QStringLiteral("Tipo de coluna não suportado: %1 (%2)").arg(Campo.Tipo).arg(Campo.Nome));
    }
    return v;
}

void GravaCampo(const TDescricaoFb& Campo, TRegistroFb& Registro, const TValorFb& Valor) {
    char* Base = Registro.Dados.data();
    // SQL_NULL is the type of a parameter that is only tested for null, as in "? IS NULL": it has
    // a flag but no data to write.
    if (Valor.EhNulo() || Campo.Tipo == SQL_NULL) {
        Grava<ISC_SHORT>(Base + Campo.DeslocamentoNulo, Valor.EhNulo() ? -1 : 0);
        if (Campo.EhBlob())
            Registro.Blobs[Campo.Indice].clear();
        return;
    }
    char* p = Base + Campo.Deslocamento;
    // A text, the common case, goes straight into the slot when its page has one byte a character.
    const QString* Texto = Valor.TextoGuardado();
    if (Texto && !EhUtf8(Campo.ConjuntoCaracteres)) {
        if (Campo.Tipo == SQL_TEXT) {
            const unsigned n = GravaTexto1252(p, Campo.Tamanho, *Texto);
            // The rest of the slot has to be overwritten, or the end of a longer value from an
            // earlier run would show: "ab" after "xyz" would read "abz".
            std::memset(p + n, Campo.ConjuntoCaracteres == CharsetOctets ? 0 : ' ', Campo.Tamanho - n);
            Grava<ISC_SHORT>(Base + Campo.DeslocamentoNulo, 0);
            return;
        }
        if (Campo.Tipo == SQL_VARYING) {
            // Tamanho leaves out the two length bytes. What an earlier, longer text left beyond
            // the new length needs no clearing, since readers stop at the length.
            Grava<quint16>(p, quint16(GravaTexto1252(p + 2, Campo.Tamanho, *Texto)));
            Grava<ISC_SHORT>(Base + Campo.DeslocamentoNulo, 0);
            return;
        }
    }
    switch (Campo.Tipo) {
    case SQL_TEXT: {
        // Reached by UTF-8 columns and by values not held as text. Tamanho counts bytes, so the
        // text is encoded first and measured afterwards.
        const QByteArray b =
            AjustaTamanho(CodificaTexto(Valor.GetTexto(), Campo.ConjuntoCaracteres), Campo.Tamanho);
        std::memcpy(p, b.constData(), b.size());
        std::memset(p + b.size(), Campo.ConjuntoCaracteres == CharsetOctets ? 0 : ' ',
                    Campo.Tamanho - b.size());
        break;
    }
    case SQL_VARYING: {
        const QByteArray b =
            AjustaTamanho(CodificaTexto(Valor.GetTexto(), Campo.ConjuntoCaracteres), Campo.Tamanho);
        Grava<quint16>(p, quint16(b.size()));
        std::memcpy(p + 2, b.constData(), b.size());
        break;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        // The common case, money into NUMERIC(18,4) or a key into INTEGER, needs no rescaling.
        const qint64 n = (Valor.Tipo() == TValorFb::TTipo::Numero && Valor.Escala() == Campo.Escala)
                             ? Valor.NumeroBruto()
                             : Valor.GetDecimal(Campo.Escala);
        if (Campo.Tipo == SQL_SHORT) {
            // The limits apply to the scaled number: with scale -2 a SMALLINT ends at 327.67.
            // Without the check, 400.00 (n = 40000) would wrap to -25536 in the cast.
            if (n < -32768 || n > 32767)
                throw ErroEstouro();
            Grava<ISC_SHORT>(p, ISC_SHORT(n));
        } else if (Campo.Tipo == SQL_LONG) {
            if (n < INT32_MIN || n > INT32_MAX)
                throw ErroEstouro();
            Grava<ISC_LONG>(p, ISC_LONG(n));
        } else {
            Grava<ISC_INT64>(p, n);
        }
        break;
    }
    case SQL_FLOAT:
        Grava<float>(p, float(Valor.GetDuplo()));
        break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        Grava<double>(p, Valor.GetDuplo());
        break;
    case SQL_TYPE_DATE:
        Grava<ISC_DATE>(p, DiasDaData(Valor.GetData()));
        break;
    case SQL_TYPE_TIME:
        Grava<ISC_TIME>(p, FracoesDaHora(Valor.GetHora()));
        break;
    case SQL_TIMESTAMP: {
        const QDateTime d = Valor.GetDataHora();
        ISC_TIMESTAMP t;
        // Date and time are taken as d shows them, with no conversion between zones, which matches
        // the way LeCampo reads them back.
        t.timestamp_date = DiasDaData(d.date());
        t.timestamp_time = FracoesDaHora(d.time());
        Grava<ISC_TIMESTAMP>(p, t);
        break;
    }
    case SQL_BOOLEAN:
        *p = Valor.GetLogico() ? 1 : 0;
        break;
    case SQL_BLOB:
        // Only the content is kept here; the buffer's slot for the blob's identifier is not
        // touched.
        Registro.Blobs[Campo.Indice] = CodificaTexto(Valor.GetTexto(), Campo.ConjuntoCaracteres);
        break;
    default:
        throw ErroUso(
            QStringLiteral("Tipo de parâmetro não suportado: %1 (%2)").arg(Campo.Tipo).arg(Campo.Nome));
    }
    // Comes last, so that a conversion that throws leaves the null flag as it was. Without it a
    // column fresh from Prepara would still read as null, whatever its slot holds.
    Grava<ISC_SHORT>(Base + Campo.DeslocamentoNulo, 0);
}

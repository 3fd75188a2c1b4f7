// The receipt-check stand-in and the receipt writer: the check accepts what the writer issues and
// nothing else, and every line carries the CRC of the text up to it.

#include "korvid32.h"
#include "EscritorRecibo.h"

#include <QByteArray>
#include <QDateTime>

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

namespace {

// One fixed set of receipt data. The reception moment, 5 March 2007 at 14:07:09, equals the
// defaults of TArgumentos, so the issued control and the checked arguments agree without being
// repeated.
TParametrosRecibo Parametros() {
    TParametrosRecibo p;
    p.Ni = QStringLiteral("11222333000181");
    p.Crc = QStringLiteral("0123456789");
    p.Recepcao = QDateTime(QDate(2007, 3, 5), QTime(14, 7, 9));
    return p;
}

QByteArray Controle(const TParametrosRecibo& p) {
    // The control is the ten bytes at offset 59 of the second line, the RC one, so it is taken
    // from what the writer issued and not computed here.
    return LinhasReciboEntrega(p)[1].mid(59, 10);
}

struct TArgumentos {
    QByteArray Controle, Ni, Crc;
    int Dia = 5, Mes = 3, Ano = 2007, Hora = 14, Minuto = 7, Segundo = 9;
    // The date goes in as separate numbers, day before month before year.
    uint8_t Confere() const {
        return VA5(Controle.constData(), Ni.constData(), Crc.constData(), Dia, Mes, Ano, Hora, Minuto,
                   Segundo);
    }
};

} // namespace

TEST(Korvid32Test, AceitaSoOQueOEscritorEmite) {
    // Only the three texts are given; the six date and time fields keep their defaults.
    TArgumentos Certos{Controle(Parametros()), "11222333000181", "0123456789"};
    ASSERT_EQ(Certos.Controle.size(), 10);
    EXPECT_EQ(Certos.Controle, Certos.Controle.toUpper());
    EXPECT_NE(Certos.Confere(), 0);
    // clang-format off
    const std::pair<const char*, std::function<void(TArgumentos&)>> Mudancas[] = {
        {"controle", [](TArgumentos& a) { a.Controle[0] = a.Controle[0] == 'A' ? 'B' : 'A'; }},
        {"controle em minusculas", [](TArgumentos& a) { a.Controle = a.Controle.toLower(); }},
        {"ni", [](TArgumentos& a) { a.Ni = "11222333000262"; }},
        {"crc", [](TArgumentos& a) { a.Crc = "0123456788"; }},
        {"dia", [](TArgumentos& a) { a.Dia = 6; }},
        {"mes", [](TArgumentos& a) { a.Mes = 4; }},
        {"ano", [](TArgumentos& a) { a.Ano = 2008; }},
        {"hora", [](TArgumentos& a) { a.Hora = 15; }},
        {"minuto", [](TArgumentos& a) { a.Minuto = 8; }},
        {"segundo", [](TArgumentos& a) { a.Segundo = 10; }},
    };
    // clang-format on
    for (const auto& [Nome, Muda] : Mudancas) {
        // Each change starts from a fresh copy, so exactly one argument differs when the check has
        // to give 0.
        TArgumentos a = Certos;
        Muda(a);
        EXPECT_EQ(a.Confere(), 0) << Nome;
    }
    // A null control is answered with 0, even with every other argument right.
    EXPECT_EQ(VA5(nullptr, "11222333000181", "0123456789", 5, 3, 2007, 14, 7, 9), 0);
}

TEST(Korvid32Test, CadaLinhaLevaOCrcDoTextoAteEla) {
    TParametrosRecibo p = Parametros();
    p.NiCertificado = QStringLiteral("11144477735");
    TNotificacaoRecibo n;
    n.Unidade = QStringLiteral("0812300");
    n.MesesAtraso = 3;
    n.MultaCentavos = 1234567;
    n.Tipo = u'6';
    n.NomeEmissor = QStringLiteral("JOSÉ DA SILVA");
    n.Vencimento = QDate(2007, 4, 30);
    n.BeneficiariosAtual = 120;
    p.Notificacao = n;
    const QList<QByteArray> Linhas = LinhasReciboEntrega(p);
    ASSERT_EQ(Linhas.size(), 4);
    // clang-format off
    const struct { const char* Tag; int Tamanho; int Coberto; } Forma[] = {
        {"HC", 26, 16}, {"RC", 131, 121}, {"NC", 262, 252}, {"TC", 58, 48}};
    // clang-format on
    QByteArray Corrido;
    // Corrido gathers the covered part of each line and leaves out the CRC digits. The CRC of line
    // RC therefore covers 16 + 121 = 137 bytes, and that of NC covers 137 + 252 = 389.
    for (int i = 0; i < 4; ++i) {
        const QByteArray& Linha = Linhas[i];
        EXPECT_TRUE(Linha.startsWith(Forma[i].Tag)) << i;
        ASSERT_EQ(Linha.size(), Forma[i].Tamanho) << Forma[i].Tag;
        Corrido += Linha.left(Forma[i].Coberto);
        const uLong Crc =
            crc32(0L, reinterpret_cast<const Bytef*>(Corrido.constData()), uInt(Corrido.size()));
        // The CRC fills the rest of the line. Ten digits hold any 32-bit value, as the largest is
        // 4294967295; shorter ones get zeros on the left.
        EXPECT_EQ(Linha.mid(Forma[i].Coberto), QByteArray::number(quint64(Crc)).rightJustified(10, '0'))
            << Forma[i].Tag;
    }
    const QByteArray& Rc = Linhas[1];
    EXPECT_EQ(Rc.mid(2, 14), "11222333000181");
    // Day, month, year, hour, minute and second, without separators; the due date of the NC line
    // is written year first instead.
    EXPECT_EQ(Rc.mid(16, 14), "05032007140709");
    // An 11-digit number is filled with blanks on the right to the 14 of the field.
    EXPECT_EQ(Rc.mid(77, 14), "11144477735   ");
    const QByteArray& Nc = Linhas[2];
    EXPECT_EQ(Nc.mid(2, 7), "0812300");
    EXPECT_EQ(Nc.mid(9, 2), "03");
    EXPECT_EQ(Nc.mid(76, 15), "000000001234567");
    EXPECT_EQ(Nc.at(91), '6');
    EXPECT_EQ(Nc.mid(100, 13), "JOS\xC9 DA SILVA"); // code page 1252
    EXPECT_EQ(Nc.mid(212, 8), "20070430");
    EXPECT_EQ(Nc.mid(229, 9), "000000120");

    // Without the notification the NC line is left out, and TC moves up to index 2.
    p.Notificacao.reset();
    const QList<QByteArray> SemNotificacao = LinhasReciboEntrega(p);
    ASSERT_EQ(SemNotificacao.size(), 3);
    EXPECT_TRUE(SemNotificacao[2].startsWith("TC"));
}

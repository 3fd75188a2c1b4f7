// The legal paragraphs of the penalty notice, picked by notice type and calendar year, and the
// summons text.

#include "TextosNotificacao.h"
#include "ArquivoIni.h"
#include "PastaTemporaria.h"
#include "UtilInterface.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Texts that only one variant of a paragraph holds.
const QString A1 = QStringLiteral("A  entrega  da  Velt (Velt)  fora do prazo fixado na legislação  enseja");
// Matches are exact substrings, so blanks and commas tell the variants apart: after "legislação"
// this one has a comma, A1 two blanks and A3 a single one. Tidying the spacing of a constant
// breaks its rows.
const QString A2 = QStringLiteral("legislação, enseja  a  aplicação");
const QString A2b = QStringLiteral("(dois por cento), sobre o  montante");
const QString A3 =
    QStringLiteral("A entrega da Velt (Velt) fora do prazo fixado na legislação enseja a aplicação");
const QString A4 = QStringLiteral("com informações incorretas ou omitidas, enseja");
const QString A5 = QStringLiteral("O   contribuinte  apresentou  uma  Velt");
// No comma after "art. 4º"; B2 has one, so neither text can match in the other's paragraph.
const QString B1 = QStringLiteral("art. 4º inciso II, § 3º e art. 6º");
const QString B2 = QStringLiteral("2005, art. 4º, inciso II, § 3º e art. 6º");
const QString B3 = QStringLiteral("1997,  e  art. 113 da Lei n° 11.196");
const QString B5 = QStringLiteral("Instrução Normativa KVS nº 670");
// Besides the missing comma, this has a degree sign in "n°" where C2 has the ordinal "nº"; the two
// look alike but do not compare equal.
const QString C1 = QStringLiteral("de 1997 e art. 113 da Lei n° 11.196");
const QString C2 = QStringLiteral("de 1997, e art. 113 da Lei nº 11.196");
const QString C5 = QStringLiteral("de  seu  domicílio tributário");
const QString D1 = QStringLiteral("(Art 6º da Lei  nº  8.218");
const QString D2 =
    QStringLiteral("será concedida redução de 50% para pagamento à  vista  e  40% para  os  pedidos  de  "
                   "parcelamento formalizados neste mesmo prazo (art. 6º");
// Plural, against the singular of D2. D5 starts with the same words but doubles the blanks around
// "de", so it does not match here.
const QString D4 =
    QStringLiteral("serão concedidas reduções de 50% para pagamento à  vista  e  40% para  os  "
                   "pedidos  de  parcelamento formalizados neste mesmo prazo (art. 6º");
const QString D5 = QStringLiteral("serão concedidas reduções  de  50%");
const QString Cobranca = QStringLiteral("a importância de  R$ 12.345,67,  correspondente");

struct TCaso {
    const char* Tipo;
    const char* Ano;
    // The outer size is also the exact number of paragraphs expected; an empty list means that the
    // type yields no text at all. Each inner list holds fragments that must all be in that one
    // paragraph.
    std::vector<std::vector<QString>> Paragrafos; // what each paragraph holds
    QString FimCobranca;
};

} // namespace

// Types 1 and 5, 2 and 6, and 3 and 7 share their wording, which changes with the year: type 1
// gives A1, B1, C1, D1 for 2005 but A3, B2, C2, D2 for 2003. Type 8 ignores the year, so its 2003
// row still ends in "de 2006".
TEST(TextosNotificacaoTest, ParagrafosPorTipoEAno) {
    // Spelled "cinqüenta", with the diaeresis, for 2004 and 2005; the 2003 row needs "cinquenta"
    // and so writes its ending out in full.
    const QString Cinquenta = QStringLiteral(
        ". A multa foi lançada com redução de cinqüenta por cento em virtude da entrega espontânea, "
        "exceto no caso da multa lançada ter sido a multa mínima.");
    // clang-format off
    const TCaso Casos[] = {
        {"1", "2005", {{A1}, {B1, Cobranca}, {C1}, {D1}},
         QStringLiteral("12.345,67,  correspondente à multa por atraso na entrega da Velt do ano-calendário  de 2005") + Cinquenta},
        {"5", "2004", {{A1}, {B1}, {C1}, {D1}}, QStringLiteral("ano-calendário  de 2004") + Cinquenta},
        {"1", "2003", {{A3}, {B2}, {C2}, {D2}},
         QStringLiteral("ano-calendário  de 2003. A multa foi lançada com redução de cinquenta por cento em virtude da "
                        "entrega espontânea, exceto no caso da multa lançada ter sido a multa mínima.")},
        {"2", "2006", {{A1}, {B2, B3}, {C1}, {D2}},
         QStringLiteral(",  correspondente  à  multa  por  atraso  na entrega da Velt do ano-calendário  de 2006. A multa "
                        "foi lançada com redução de vinte e cinco por cento em virtude da entrega dentro do prazo fixado "
                        "em intimação, exceto no caso da multa lançada ter sido a multa mínima.")},
        {"6", "2002", {{A3}, {B2}, {C2}, {D2}},
         QStringLiteral("exceto no caso  da multa lançada ter sido a multa mínima.")},
        {"3", "2004", {{A2, A2b}, {B2}, {C1}, {D4}},
         QStringLiteral(",  correspondente à multa por atraso na entrega da Velt do ano-calendário  de 2004.")},
        {"7", "2007", {{A2}, {B2}, {C1}, {D4}}, QStringLiteral("ano-calendário  de 2007.")},
        {"7", "2002", {{A3}, {B2}, {C2}, {D2}}, QStringLiteral("ano-calendário  de 2002.")},
        {"8", "2003", {{A4}, {A5}, {B5}, {C5}, {D5}},
         QStringLiteral("R$ 12.345,67, correspondente  à  multa por omitir  ou  prestar informações incorretas na Velt "
                        "do  ano-calendário  de 2006.")},
        {"8", "2006", {{A4}, {A5}, {B5}, {C5}, {D5}}, QStringLiteral("do  ano-calendário  de 2006.")},
        {"4", "2006", {}, {}},
        {"9", "2006", {}, {}},
        {"", "2006", {}, {}},
    };
    // clang-format on
    for (const TCaso& c : Casos) {
        const QStringList p = ParagrafosNotificacao(QString::fromLatin1(c.Tipo), QString::fromLatin1(c.Ano),
                                                    QStringLiteral("12.345,67"));
        // Fatal on purpose: the loop below indexes p by the expected paragraphs and would run past
        // the end of a shorter list.
        ASSERT_EQ(p.size(), qsizetype(c.Paragrafos.size())) << c.Tipo << " " << c.Ano;
        for (std::size_t i = 0; i < c.Paragrafos.size(); ++i)
            for (const QString& Trecho : c.Paragrafos[i])
                EXPECT_TRUE(p[i].contains(Trecho))
                    << c.Tipo << " " << c.Ano << " paragrafo " << i << ": " << Trecho;
        // Types without text have no charge paragraph to index.
        if (p.isEmpty())
            continue;
        // The charge is the second of four paragraphs, but the third of the five of type 8, where
        // A5 comes in before it.
        const QString& Cobrancas = c.Paragrafos.size() == 5 ? p[2] : p[1];
        EXPECT_TRUE(Cobrancas.endsWith(c.FimCobranca)) << c.Tipo << " " << c.Ano << ": " << Cobrancas;
    }
}

// Undoes the known differences of a variant and compares the rest for equality, which catches a
// stray change that the fragments of the table above would let through.
TEST(TextosNotificacaoTest, VariantesSoMudamOQueTrocam) {
    const QStringList ICd = ParagrafosNotificacao(u"1", QStringLiteral("2005"), QStringLiteral("1,00"));
    const QStringList Id = ParagrafosNotificacao(u"1", QStringLiteral("2003"), QStringLiteral("1,00"));
    const QStringList Trinta = ParagrafosNotificacao(u"3", QStringLiteral("2005"), QStringLiteral("1,00"));
    // The charge of Id years differs from the base only by its comma (its closing aside).
    QString B2 = Id[1].left(Id[1].indexOf(QStringLiteral("1,00")));
    // Both sides are cut just before the amount, since the endings differ in spelling too; what
    // remains differs by this comma.
    B2.replace(QStringLiteral("art. 4º, inciso II"), QStringLiteral("art. 4º inciso II"));
    EXPECT_EQ(B2, ICd[1].left(ICd[1].indexOf(QStringLiteral("1,00"))));
    QString A2 = Trinta[0];
    // The comma gives way to a second blank, not to nothing, because the base text has two blanks
    // there.
    A2.replace(QStringLiteral("legislação, enseja"), QStringLiteral("legislação  enseja"))
        .replace(QStringLiteral("(dois por cento), sobre o"), QStringLiteral("(dois por cento) sobre  o"));
    EXPECT_EQ(A2, ICd[0]);
    EXPECT_TRUE(ICd[1].startsWith(QStringLiteral("Fica o contribuinte acima identificado")));
    EXPECT_TRUE(ICd[1].contains(QStringLiteral("a importância de  R$ 1,00,")));
}

TEST(TextosNotificacaoTest, AnosDeICdComparadosComoTexto) {
    for (const char* Ano : {"2004", "2005", "2006", "2007"})
        EXPECT_TRUE(AnoICd(QString::fromLatin1(Ano))) << Ano;
    // "2005 " sorts between "2005" and "2006", so a plain range comparison of texts would accept
    // it; the year has to match whole, with no trimming.
    for (const char* Ano : {"2001", "2003", "2008", " 2005", "2005 ", "", "E"})
        EXPECT_FALSE(AnoICd(QString::fromLatin1(Ano))) << Ano;
}

TEST(TextosNotificacaoTest, TextoDaIntimacao) {
    const QStringList l = ParagrafosIntimacao();
    // Fatal because the checks below read fixed positions up to 12.
    ASSERT_EQ(l.size(), 13);
    // Blank lines that separate the blocks; the last one closes the text.
    for (int Vazia : {3, 9, 12})
        EXPECT_TRUE(l[Vazia].isEmpty()) << Vazia;
    EXPECT_TRUE(
        l[0].startsWith(QStringLiteral("A  Velt  apresentada referente ao ano-calendário de 2006  contém")));
    EXPECT_EQ(l[4], QStringLiteral("Base Legal: "));
    EXPECT_EQ(l[8],
              QStringLiteral("Art. 29, § 1º , da Instrução Normativa KVS nº 670, de 21 de agosto de 2006."));
    EXPECT_EQ(l[10], QStringLiteral("Para justificar, acesse o endereço:"));
    // Built from the address in force, so this check holds whichever site is set.
    EXPECT_EQ(l[11],
              EnderecoAgencia() + QStringLiteral(" - Serviços/Extratos - Processamento Declarações/Velt."));
}

// One agency address for the installation: the receipt prints the site the wizards' links open.
TEST(TextosNotificacaoTest, EnderecoDaAgenciaEOSiteDaInstalacao) {
    // One folder serves all the rows, so a setting written by one row is still there for the next.
    TPastaTemporaria Pasta;
    struct TCaso {
        const char* Site; // the setting, none when null
        // The address as printed: no scheme and no final slash, though a folder of the site stays.
        QString Impresso;
        // The link keeps the scheme of the setting, or takes http when it has none, and joins the
        // page with a single slash even if the setting ends in one.
        QUrl Pagina; // the site's "/x.htm"
    };
    // The null row must stay first: it writes nothing, and no step removes a setting once written.
    // An empty setting gives the same default as none.
    const TCaso Casos[] = {
        {nullptr, "www.okv.example", QUrl("http://www.okv.example/x.htm")},
        {"", "www.okv.example", QUrl("http://www.okv.example/x.htm")},
        {"www.agencia.example", "www.agencia.example", QUrl("http://www.agencia.example/x.htm")},
        {"https://www.agencia.example/velt/", "www.agencia.example/velt",
         QUrl("https://www.agencia.example/velt/x.htm")},
    };
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Site ? c.Site : "(sem ajuste)");
        if (c.Site)
            TArquivoIni::GravaValor(QStringLiteral("Internet"), QStringLiteral("Site"),
                                    QString::fromUtf8(c.Site));
        EXPECT_EQ(EnderecoAgencia(), c.Impresso);
        EXPECT_EQ(MontaEnderecoSite(QStringLiteral("/x.htm")), c.Pagina);
        EXPECT_TRUE(ParagrafosIntimacao().at(11).startsWith(c.Impresso + QStringLiteral(" - Serviços")));
    }
}

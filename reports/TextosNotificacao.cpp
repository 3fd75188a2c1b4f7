/*
 * Puts together the printed paragraphs of the penalty notice and of the summons. Wordings that
 * differ little are derived from base constants by exact replacement, and ParagrafosNotificacao
 * picks a set by the notice type and by whether AnoICd accepts the year. The charge paragraph is
 * joined from a base ending in "R$ ", the penalty and a closing. The summons is a fixed list
 * followed by the agency's address. Nothing is kept between calls: each one builds its own list
 * from the constants.
 */
#include "TextosNotificacao.h"

#include "UtilInterface.h"

#include <initializer_list>
#include <utility>

namespace {

// The texts as they are printed: the runs of blanks inside them belong to them.
// clang-format off
constexpr QStringView A1 = u"A  entrega  da  Velt (Velt)  fora do prazo fixado na legislação  enseja  a  aplicação  de  multa correspondente a 2% (dois por cento) sobre  o  montante do Imposto de Renda e Contribuições retidos na  fonte  informado na Velt,  por  mês-calendário  ou fração,  respeitados  o  percentual máximo de 20% e o valor mínimo de R$ 200,00,  no  caso  de  pessoa  física  ou  de  pessoa  jurídica optante pelo  Sistema  Integrado  de  Pagamento de Impostos  e  Contribuições  das Microempresas e das Empresas de  Pequeno Porte (Simples) e R$ 500,00,  para os demais casos.";
// For the years that AnoICd rejects: the penalty is counted on the income tax withheld, where A1
// also names the contributions.
constexpr QStringView A3 = u"A entrega da Velt (Velt) fora do prazo fixado na legislação enseja a aplicação de multa correspondente a 2% (dois por cento) sobre o montante do Imposto de Renda Retido na Fonte informado na Velt, por mês-calendário ou fração, respeitados o percentual máximo de 20% e o valor mínimo de R$ 200,00, no caso de pessoa física ou de pessoa jurídica optante pelo Sistema Integrado de Pagamento de Impostos e Contribuições das Microempresas e das Empresas de Pequeno Porte (Simples) e R$ 500,00, para os demais casos.";
// Opens the type 8 notice, whose fine goes by groups of ten wrong or missing items and not by
// months of delay.
constexpr QStringView A4 = u"A  entrega  da  Velt (Velt) com informações incorretas ou omitidas, enseja a aplicação  de  multa correspondente a R$ 20,00 (vinte reais) para cada grupo de 10 (dez) informações incorretas ou omitidas.";
// States the facts of a type 8 case, which makes that notice five paragraphs long where the others
// have four.
constexpr QStringView A5 = u"O   contribuinte  apresentou  uma  Velt,  porém, sem   as  informações  completas  de  todos  os  beneficiários.   Após  o  prazo  estipulado  na Intimação, apresentou Velt completando as informações omitidas.";
// Ends in "R$ " with its blank, so the penalty is appended without a currency sign. B2 and B3 are
// made from this text by exact search: a change to the parts they look for has to be made there
// too.
constexpr QStringView B1 = u"Fica o contribuinte acima identificado, com base no artigo 7º da Lei nº 10.426, de 24 de abril de 2002, com as alterações dadas pelo art. 19 da Lei nº 11.051, de 29 de dezembro de 2004, e nos artigos 9º, caput, 11 e 23, caput, III e § 2º, III, do Decreto  nº 70.235, de 6 de março de 1972, com as alterações  dadas pelos art. 1º da  Lei nº 8.748,  de 9 de dezembro de 1993,  art. 67  da  Lei nº 9.532, de 10  de dezembro de 1997,  art. 113 da Lei n° 11.196, de 21 de novembro  de  2005, art. 4º inciso II, § 3º e art. 6º, inciso II,  da  Portaria  da  KVS nº 259,  de  13  de março de 2006,  notificado  a  recolher, no  prazo  de trinta  dias,  contado da  ciência  desta notificação, a importância de  R$ ";
// The charge of type 8, which also cites art. 29 of the Instrução Normativa. It ends in "R$ " as
// B1 does.
constexpr QStringView B5 = u"Fica  o contribuinte acima identificado, com base no artigo 7º da Lei nº 10.426, de 24 de abril de 2002, com as alterações dadas pelo art. 19 da  Lei nº 11.051,  de  29 de dezembro de 2004, e nos artigos 9º, caput, 11 e 23, caput, III e § 2º, III, do Decreto nº 70.235, de 6 de março de 1972, com  as alterações dadas pelos  art. 1º da Lei nº 8.748,  de 9 de dezembro de 1993, art. 67 da Lei nº 9.532,  de 10  de dezembro de 1997,  art. 113 da Lei nº 11.196, de 21 de novembro de 2005, art.4º, inciso II, § 3º, art. 6º, inciso II,  da  Portaria  KVS  nº 259, de 13 de  março de 2006  e  art. 29  da Instrução Normativa KVS nº 670, de 21 de agosto de 2006, notificado a recolher, no prazo de trinta dias,  contado  da ciência desta notificação, a importância de R$ ";
// Before 11.196 stands a degree sign, not the ordinal º of the other numbers, and C2 searches for
// that very sign.
constexpr QStringView C1 = u"Caso  o  contribuinte  não  concorde  com  o  presente  lançamento,   poderá  impugná-lo  no  prazo  de  trinta  dias,  contado  da  ciência desta notificação, em petição dirigida  à  Delegacia da Kovar do Brasil de Julgamento, protocolizada na unidade  da Secretaria da Kovar do Brasil de sua jurisdição (arts. 14 a 16 do Decreto nº 70.235, de 1972, com as alterações dadas pelos art. 1º  da Lei  nº  8.748, de 1993, art. 67 da Lei  nº 9.532, de 1997 e art. 113 da Lei n° 11.196, de 21 de novembro de 2005).";
constexpr QStringView C5 = u"Caso o contribuinte não concorde com o presente lançamento, poderá impugná-lo no prazo de trinta dias, contado da ciência desta notificação, em petição dirigida à Delegacia da Kovar do Brasil de Julgamento, protocolizada na unidade da Secretaria da Kovar do Brasil de  seu  domicílio tributário  (arts. 14 a 16 do Decreto nº 70.235, de 1972, com as alterações dadas pelos art. 1º da Lei nº 8.748, de 1993, art. 67 da Lei nº 9.532, de 1997 e art. 113 da Lei nº 11.196, de 21 de novembro de 2005).";
// Base of D2 and, through it, of D4, which look for "(Art 6º" and "será concedida redução" in it.
constexpr QStringView D1 = u"Até  o  vencimento  desta  notificação,  será concedida redução de 50% para pagamento à  vista  e  40% para  os  pedidos  de  parcelamento formalizados neste mesmo prazo (Art 6º da Lei  nº  8.218, de 29 de agosto de 1991).";
constexpr QStringView D5 = u"Até  o  vencimento desta notificação,  serão concedidas reduções  de  50%  para pagamento  à  vista e  40%  para  pedidos  de  parcelamento formalizados neste mesmo prazo (art. 6º da Lei nº 8.218, de 29 de agosto de 1991).";
// The closings come in pairs with the year between them: Antes brings the comma that follows the
// penalty and ends in a blank, Depois begins with the full stop. The ICd and Id forms of one case
// say the same and differ at most in spelling or blanks.
constexpr QStringView FechoAtraso50ICdAntes = u",  correspondente à multa por atraso na entrega da Velt do ano-calendário  de ";
constexpr QStringView FechoAtraso50ICdDepois = u". A multa foi lançada com redução de cinqüenta por cento em virtude da entrega espontânea, exceto no caso da multa lançada ter sido a multa mínima.";
constexpr QStringView FechoAtraso50IdAntes = u",  correspondente à multa por atraso na entrega da Velt do ano-calendário  de ";
constexpr QStringView FechoAtraso50IdDepois = u". A multa foi lançada com redução de cinquenta por cento em virtude da entrega espontânea, exceto no caso da multa lançada ter sido a multa mínima.";
// The 25% closings serve types 2 and 6, delivered within the term set by a summons; the 50% ones
// above serve types 1 and 5.
constexpr QStringView FechoAtraso25ICdAntes = u",  correspondente  à  multa  por  atraso  na entrega da Velt do ano-calendário  de ";
constexpr QStringView FechoAtraso25ICdDepois = u". A multa foi lançada com redução de vinte e cinco por cento em virtude da entrega dentro do prazo fixado em intimação, exceto no caso da multa lançada ter sido a multa mínima.";
constexpr QStringView FechoAtraso25IdAntes = u",  correspondente à multa por atraso na entrega da Velt do ano-calendário  de ";
constexpr QStringView FechoAtraso25IdDepois = u". A multa foi lançada com redução de vinte e cinco por cento em virtude da entrega dentro do prazo fixado em intimação, exceto no caso  da multa lançada ter sido a multa mínima.";
// Types 3 and 7 have no reduction to explain, so only a full stop follows the year.
constexpr QStringView FechoAtrasoICdAntes = u",  correspondente à multa por atraso na entrega da Velt do ano-calendário  de ";
constexpr QStringView FechoAtrasoICdDepois = u".";
constexpr QStringView FechoAtrasoIdAntes = u",  correspondente à multa por atraso na entrega da Velt do ano-calendário  de ";
constexpr QStringView FechoAtrasoIdDepois = u".";
// The year is part of this text, so the Ano given to ParagrafosNotificacao does not show in a type
// 8 notice.
constexpr QStringView FechoIncorreta = u", correspondente  à  multa por omitir  ou  prestar informações incorretas na Velt do  ano-calendário  de 2006.";
// The empty entries become empty paragraphs. The last entry ends in a colon because
// ParagrafosIntimacao appends the address right after it, so a new entry at the end would part the
// two. The years 2005 and 2006 are fixed in the text.
constexpr QStringView LinhasIntimacao[] = {
    u"A  Velt  apresentada referente ao ano-calendário de 2006  contém  uma  diferença   significativa  na   quantidade de beneficiários informados em relação à Velt apresentada relativa ao ano-calendário de 2005.",
    u"Fica o contribuinte intimado a justificar as diferenças apontadas na presente Intimação, e, sendo o caso,  apresentar Velt Retificadora.",
    u"Caso sejam verificadas outras divergências entre  as  informações corretas e as constantes da Velt original apresentada para o período, deve ser apresentada  declaração  retificadora  no prazo abaixo estabelecido.",
    u"",
    u"Base Legal: ",
    u"Art. 23, caput, III e § 2º, III, do Decreto nº 70.235, de 6 de março de 1972, com a redação dada pelo art. 113 da Lei nº 11.196, de 21 de novembro de 2005.",
    u"Art. 7º, caput, da Lei nº 10.426, de 24 de abril de 2002, com redação dada pela Lei nº 11.051, de 29 de dezembro de 2004.",
    u"Art. 4º, inciso II, § 3º, art. 6º, inciso II, da Portaria  KVS nº 259, de 13 de março de 2006.",
    u"Art. 29, § 1º , da Instrução Normativa KVS nº 670, de 21 de agosto de 2006.",
    u"",
    u"Para justificar, acesse o endereço:",
};
// clang-format on

// A base text with exact replacements, each of the first occurrence.
QString Com(QStringView Base, std::initializer_list<std::pair<QStringView, QStringView>> Trocas) {
    QString Texto = Base.toString();
    for (const auto& [De, Para] : Trocas) {
        // A part that is not found is skipped without any sign, and the base wording gets printed.
        // The pairs run in order, each on the result of those before it.
        const qsizetype i = Texto.indexOf(De);
        if (i >= 0)
            Texto.replace(i, De.size(), Para.toString());
    }
    return Texto;
}

// Both searched parts hold double blanks of A1 and have to match them exactly.
QString A2() {
    return Com(A1, {{u"legislação  enseja", u"legislação, enseja"},
                    {u"(dois por cento) sobre  o", u"(dois por cento), sobre o"}});
}
// Only adds the comma after "art. 4º".
QString B2() {
    return Com(B1, {{u"art. 4º inciso II", u"art. 4º, inciso II"}});
}
// Starts from B2, so it has that comma too, and puts "e" before art. 113.
QString B3() {
    return Com(B2(), {{u"art. 113", u"e  art. 113"}});
}
// Adds a comma after 1997 and turns the degree sign before 11.196 into º.
QString C2() {
    return Com(C1, {{u"de 1997 e art. 113 da Lei n° 11.196", u"de 1997, e art. 113 da Lei nº 11.196"}});
}
QString D2() {
    return Com(D1, {{u"(Art 6º", u"(art. 6º"}});
}
// Starts from D2, so the corrected "(art. 6º" is kept while the reduction goes into the plural.
QString D4() {
    return Com(D2(), {{u"será concedida redução", u"serão concedidas reduções"}});
}

// With the year 2006 and the 50% pair this gives "... do ano-calendário  de 2006. A multa foi
// lançada ...".
QString Fecho(QStringView Antes, const QString& Ano, QStringView Depois) {
    return Antes.toString() + Ano + Depois.toString();
}

} // namespace

// The match is exact: "2006" passes, " 2006" and "2008" do not. A rejected year is no error; it
// selects the texts that begin with A3.
bool AnoICd(const QString& Ano) {
    return Ano == u"2004" || Ano == u"2005" || Ano == u"2006" || Ano == u"2007";
}

// The types go in pairs, 1 with 5, 2 with 6 and 3 with 7, and each pair gets the same notice; the
// second of each pair also carries a summons, which is built apart. Valor is inserted as it comes,
// so it must already be formatted: "500,00" prints as "R$ 500,00".
QStringList ParagrafosNotificacao(QStringView Tipo, const QString& Ano, const QString& Valor) {
    const bool ICd = AnoICd(Ano);
    // Type 8 has one wording whatever the year, so ICd plays no part in it.
    if (Tipo == u"8")
        return {A4.toString(), A5.toString(), B5.toString() + Valor + FechoIncorreta.toString(),
                C5.toString(), D5.toString()};
    if (Tipo == u"1" || Tipo == u"5") {
        if (ICd)
            return {A1.toString(),
                    B1.toString() + Valor + Fecho(FechoAtraso50ICdAntes, Ano, FechoAtraso50ICdDepois),
                    C1.toString(), D1.toString()};
        // For the years AnoICd rejects, the three pairs share A3, B2, C2 and D2; only the closing
        // after the penalty changes.
        return {A3.toString(), B2() + Valor + Fecho(FechoAtraso50IdAntes, Ano, FechoAtraso50IdDepois), C2(),
                D2()};
    }
    if (Tipo == u"2" || Tipo == u"6") {
        // Here, unlike in the other branch, each pair has its own mix: A1, B1, C1, D1 for type 1;
        // A1, B3, C1, D2 for type 2; A2, B2, C1, D4 for type 3.
        if (ICd)
            return {A1.toString(), B3() + Valor + Fecho(FechoAtraso25ICdAntes, Ano, FechoAtraso25ICdDepois),
                    C1.toString(), D2()};
        return {A3.toString(), B2() + Valor + Fecho(FechoAtraso25IdAntes, Ano, FechoAtraso25IdDepois), C2(),
                D2()};
    }
    if (Tipo == u"3" || Tipo == u"7") {
        if (ICd)
            return {A2(), B2() + Valor + Fecho(FechoAtrasoICdAntes, Ano, FechoAtrasoICdDepois), C1.toString(),
                    D4()};
        return {A3.toString(), B2() + Valor + Fecho(FechoAtrasoIdAntes, Ano, FechoAtrasoIdDepois), C2(),
                D2()};
    }
    // Type 4 ends here, since it carries a summons without a notice, and so does an unknown or
    // empty type.
    return {};
}

QString EnderecoAgencia() {
    QString Endereco = MontaEnderecoSite({}).toString(QUrl::RemoveScheme | QUrl::StripTrailingSlash);
    // Without its scheme a QUrl still prints the two slashes before the host: "//host/path"
    // becomes "host/path".
    while (Endereco.startsWith(u'/'))
        Endereco.remove(0, 1);
    return Endereco;
}

QStringList ParagrafosIntimacao() {
    // Ends up with 13 strings: the eleven fixed ones, the address line and an empty one.
    QStringList Linhas;
    for (QStringView Linha : LinhasIntimacao)
        Linhas << Linha.toString();
    // The address sits between the legal basis and the closing blank line.
    Linhas << EnderecoAgencia() + QStringLiteral(" - Serviços/Extratos - Processamento Declarações/Velt.")
           << QString();
    return Linhas;
}

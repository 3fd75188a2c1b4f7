// What the import wizard reads of a file before importing it: the record that names the declarant,
// the preview rows of a declaration file in both layouts and those of an income-statement file.

#include "PreviaImportacao.h"

#include "Cp1252.h"
#include "Identificadores.h"
#include "LeitorLinhas.h"
#include "PastaTemporaria.h"
#include "RegistroTipoLinha.h"

#include <gtest/gtest.h>

namespace {

// A record of that type: its sequence, and texts at their columns.
QString Registro(QChar Tipo, std::initializer_list<std::pair<int, QString>> Campos = {}) {
    TLinhaRegistro Linha;
    Linha.Numero(1, 8, 7);
    Linha.Caractere(9, Tipo);
    for (const auto& [Coluna, Texto] : Campos)
        Linha.Texto(Coluna, int(Texto.size()), Texto);
    return Linha.Texto();
}

class PreviaImportacaoTest : public ::testing::Test {
protected:
    TLeitorLinhas& Abre(const QStringList& Linhas) {
        Pasta.Grava(QStringLiteral("arquivo.txt"), ParaCp1252(Linhas.join(QStringLiteral("\r\n")) + "\r\n"));
        EXPECT_TRUE(Leitor.Abre(Pasta.Arquivo(QStringLiteral("arquivo.txt"))));
        return Leitor;
    }
    TPastaTemporaria Pasta;
    TLeitorLinhas Leitor;
};

} // namespace

TEST_F(PreviaImportacaoTest, RegistroDoDeclarantePassaPeloCabecalhoEPelosOutrosTipos) {
    struct TCaso {
        const char* Nome;
        QStringList Linhas;
        char Tipo; // 0: none
        int Linha; // of Linhas, the record found
    };
    // A header's column 9 ("VELT    2007") holds a "2": only a first line is taken for a header.
    const QString Cabecalho = QStringLiteral("VELT    2007") + QString(30, u' ');
    const TCaso Casos[] = {
        {"declarante", {Registro(u'1')}, '1', 0},
        {"cabeçalho e declarante", {Cabecalho, Registro(u'1')}, '1', 1},
        {"item primeiro", {Registro(u'3'), QString(), Registro(u'2'), Registro(u'1')}, '2', 2},
        {"fundo primeiro", {Registro(u'4'), Registro(u'5')}, '4', 0},
        {"só totais", {Registro(u'3'), Registro(u'9')}, 0, -1},
        {"cabeçalho sozinho", {Cabecalho}, 0, -1},
    };
    for (const TCaso& c : Casos) {
        const TRegistroDeclarante r = LocalizaRegistroDeclarante(Abre(c.Linhas));
        EXPECT_FALSE(r.ErroLeitura) << c.Nome;
        EXPECT_EQ(r.Tipo, c.Tipo ? QChar(u'0' + (c.Tipo - '0')) : QChar()) << c.Nome;
        EXPECT_EQ(r.Linha, c.Linha >= 0 ? c.Linhas.at(c.Linha).trimmed() : QString()) << c.Nome;
    }
}

// The columns are given here as the file has them, so that a field moved in the layout table shows.
TEST(PreviaImportacao, DeclaranteDoPrimeiroRegistro) {
    const QString Empresa = Cnpj(QStringLiteral("11222333"));
    const QString Pessoa = Cpf(QStringLiteral("123456789"));
    const QString Fundo = Cnpj(QStringLiteral("44555666"));
    // An item's 14 declarant columns: "000" and a valid CPF whose 14 digits are no valid CNPJ, and
    // one that reads valid both ways.
    const QString SoCpf = QStringLiteral("000") + Pessoa;
    ASSERT_NE(TCnpj::ValidaCnpj(SoCpf, false, false), 0);
    QString Ambos;
    for (int Raiz = 10000000; Ambos.isEmpty(); ++Raiz)
        if (const QString c = Cnpj(QString::number(Raiz)); TCpf::ValidaCpf(c.mid(3), false) == 0)
            Ambos = c;
    const QString Nome = QStringLiteral("EMPRESA DE TESTE LTDA").leftJustified(60, u' ');
    struct TCaso {
        const char* Nome;
        QString Linha;
        int Deslocamento; // given
        int DeslocamentoLido;
        QString Ano, NomeLido;
        bool TipoConhecido;
        QString Ni;
        int Natureza;
        QString Identificador;
        bool AnexoJudicial;
    };
    // clang-format off
    const TCaso Casos[] = {
        {"empresa", Registro(u'1', {{10, Empresa}, {24, "VELT2005"}, {34, "2"}, {35, "3"}, {41, "1"}, {43, Nome}}),
         0, 0, "2005", Nome, true, Empresa, 3, Empresa, true},
        {"pessoa: o CPF do identificador", Registro(u'1', {{10, "000" + Pessoa}, {24, "VELT2006"}, {34, "1"}, {35, "9"}}),
         0, 0, "2006", QString(60, u' '), true, Pessoa, 9, "000" + Pessoa, false},
        {"ano de dois dígitos: as marcas duas colunas antes", Registro(u'1', {{10, Empresa}, {24, "VELT99"}, {32, "2"}, {33, "4"}, {34, "1"}, {43, Nome}}),
         0, 2, "1999", Nome, true, Empresa, 4, Empresa, false},
        {"deslocamento dado pela extensão", Registro(u'1', {{10, Empresa}, {24, "VELT2001"}, {32, "2"}, {33, "0"}}),
         2, 2, "1920", QString(60, u' '), true, Empresa, 0, Empresa, false},
        {"tipo de declarante desconhecido", Registro(u'1', {{10, Empresa}, {24, "VELT2006"}, {34, "7"}, {35, "3"}}),
         0, 0, "2006", QString(60, u' '), false, "", -1, Empresa, false},
        {"natureza que não é dígito", Registro(u'1', {{10, Empresa}, {24, "VELT2006"}, {34, "2"}, {35, "X"}}),
         0, 0, "2006", QString(60, u' '), true, Empresa, -1, Empresa, false},
        {"item de empresa", Registro(u'2', {{10, Empresa}}), 0, 0, "", "", false, Empresa, -1, Empresa, false},
        {"item de pessoa", Registro(u'2', {{10, SoCpf}}), 0, 0, "", "", false, Pessoa, -1, SoCpf, false},
        {"item com as duas leituras", Registro(u'2', {{10, Ambos}}), 0, 0, "", "", false, "", -1, Ambos, false},
        {"item sem identificador válido", Registro(u'2', {{10, "11222333000100"}}), 0, 0, "", "", false, "", -1, "11222333000100", false},
        // An item record's column 41 is its beneficiary's; it is read all the same.
        {"item com 1 na coluna 41", Registro(u'2', {{10, Empresa}, {41, "1"}}), 0, 0, "", "", false, Empresa, -1, Empresa, true},
        {"fundo de empresa", Registro(u'4', {{10, Fundo}, {151, Empresa}}), 0, 0, "", "", false, Empresa, -1, "", false},
        {"fundo de pessoa", Registro(u'4', {{10, Fundo}, {154, Pessoa}}), 0, 0, "", "", false, Pessoa, -1, "", false},
        {"fundo sem administrador", Registro(u'4', {{10, Fundo}}), 0, 0, "", "", false, "", -1, "", false},
        {"beneficiário de fundo", Registro(u'5', {{10, Fundo}}), 0, 0, "", "", false, "", -1, "", false},
    };
    // clang-format on
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        const TDeclaranteArquivo d = LeDeclaranteArquivo({c.Linha.at(8), c.Linha, false}, c.Deslocamento);
        EXPECT_EQ(d.Deslocamento, c.DeslocamentoLido);
        EXPECT_EQ(d.AnoRetencao, c.Ano);
        EXPECT_EQ(d.Nome, c.NomeLido);
        EXPECT_EQ(d.TipoConhecido, c.TipoConhecido);
        EXPECT_EQ(d.Ni, c.Ni);
        EXPECT_EQ(d.Natureza, c.Natureza);
        EXPECT_EQ(d.Identificador, c.Identificador.isEmpty() ? QString() : c.Identificador.leftJustified(14));
        EXPECT_EQ(d.AnexoJudicial, c.AnexoJudicial);
    }

    // No record that names the declarant, and a short line: nothing is read, blanks past its end.
    const TDeclaranteArquivo Nenhum = LeDeclaranteArquivo({}, 2);
    EXPECT_EQ(Nenhum.Deslocamento, 2);
    EXPECT_TRUE(Nenhum.Ni.isEmpty());
    EXPECT_TRUE(Nenhum.Identificador.isEmpty());
    EXPECT_FALSE(Nenhum.AnexoJudicial);
    const TDeclaranteArquivo Curto = LeDeclaranteArquivo({u'1', QStringLiteral("000000011122"), false}, 0);
    EXPECT_EQ(Curto.Identificador, QStringLiteral("122") + QString(11, u' '));
    EXPECT_EQ(Curto.AnoRetencao, QString(4, u' '));
    EXPECT_FALSE(Curto.TipoConhecido);
}

TEST_F(PreviaImportacaoTest, PreviaContaAPrimeiraLinhaEOsItensAte19) {
    QStringList Itens;
    for (int i = 0; i < 25; ++i)
        Itens << Registro(i % 3 == 0 ? u'5' : u'2', {{1, QString::number(i).rightJustified(8, u'0')}});
    const QStringList Outros{Registro(u'3'), Registro(u'4'), QString()};

    // A declarant record first: it counts and gives the layout year; 18 items follow.
    TPreviaDeclaracao p =
        LePreviaDeclaracao(Abre(QStringList{Registro(u'1', {{37, "2007"}})} + Outros + Itens), 19);
    EXPECT_TRUE(p.LeuAnoLeiaute);
    EXPECT_EQ(p.AnoLeiaute, "2007");
    ASSERT_EQ(p.Linhas.size(), 18);
    EXPECT_EQ(p.Linhas.first().left(8), "00000000");
    EXPECT_EQ(p.Linhas.last().left(8), "00000017");

    // An item first is a row itself, and the layout year stays unknown: 19 rows.
    p = LePreviaDeclaracao(Abre(Itens.mid(0, 1) + Outros + Itens.mid(1)), 19);
    EXPECT_FALSE(p.LeuAnoLeiaute);
    EXPECT_EQ(p.Linhas.size(), 19);

    // A short file ends the preview where it ends.
    p = LePreviaDeclaracao(Abre({Registro(u'1'), Itens.at(0), Registro(u'8')}), 19);
    EXPECT_EQ(p.AnoLeiaute, "    ");
    EXPECT_EQ(p.Linhas.size(), 2);
    EXPECT_FALSE(p.ErroLeitura);
}

TEST_F(PreviaImportacaoTest, CelulasNosDoisLeiautes) {
    // One amount of cents in every field: field k holds k * 100 + 1 cents.
    auto Valores = [](int Coluna) {
        QString Texto;
        for (int k = 0; k < 39; ++k)
            Texto += QString::number(k * 100 + 1).rightJustified(15, u'0');
        return std::pair<int, QString>{Coluna, Texto};
    };
    struct TCaso {
        const char* Nome;
        QString Linha;
        QString AnoLeiaute;
        QStringList Fixas; // cells 0 to 6, trimmed
    };
    const QString Processo = QStringLiteral("00012345678901234");
    const TCaso Casos[] = {
        {"pessoa do declarante",
         Registro(u'2', {{10, "11222333000181"},
                         {24, "0561"},
                         {28, "1"},
                         {29, "00012345678909"},
                         {43, "ANA"},
                         Valores(103)}),
         "2006",
         {"00000007", "2", "11222333000181", "0561", "1", "12345678909", "ANA"}},
        {"empresa de um fundo",
         Registro(u'5', {{10, "44555666000181"},
                         {24, "1708"},
                         {28, "2"},
                         {29, "77888999000100"},
                         {43, "LOJA"},
                         Valores(103)}),
         "2007",
         {"00000007", "5", "44555666000181", "1708", "2", "77888999000100", "LOJA"}},
        {"processo de 2007",
         Registro(
             u'8',
             {{10, Processo}, {27, "5928"}, {31, "1"}, {32, "00012345678909"}, {46, "CAIO"}, Valores(106)}),
         "2007",
         {"00000007", "8", Processo, "5928", "1", "12345678909", "CAIO"}},
        // Without a layout year the court record is read as the older ones are.
        {"processo sem ano de leiaute",
         Registro(u'8', {{10, "77888999000100"},
                         {24, "5928"},
                         {28, "2"},
                         {29, "12345678000195"},
                         {43, "ESCRITORIO"},
                         Valores(103)}),
         "    ",
         {"00000007", "8", "77888999000100", "5928", "2", "12345678000195", "ESCRITORIO"}},
    };
    for (const TCaso& c : Casos) {
        const QStringList Celulas = CelulasPreviaDeclaracao(c.Linha, c.AnoLeiaute);
        ASSERT_EQ(Celulas.size(), QtdeCelulasPreviaDeclaracao) << c.Nome;
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(Celulas.at(i).trimmed(), c.Fixas.at(i)) << c.Nome << " célula " << i;
        EXPECT_EQ(Celulas.at(7), "0,01") << c.Nome;
        EXPECT_EQ(Celulas.at(8), "1,01") << c.Nome;
        EXPECT_EQ(Celulas.at(45), "38,01") << c.Nome;
    }
    // A field that is no amount is shown as it stands; one past the line's end is empty.
    QString Linha = Registro(u'2', {{103, "12A456789012345"}});
    EXPECT_EQ(CelulasPreviaDeclaracao(Linha, "2006").at(7), "12A456789012345");
    EXPECT_EQ(CelulasPreviaDeclaracao(Linha.left(110), "2006").at(8), QString());
}

TEST_F(PreviaImportacaoTest, PreviaDeComprovantesPulaLinhasEmBranco) {
    const QString Linha = QStringLiteral("12345678909") + QStringLiteral("000000000012345") +
                          QString(200, u' ') + QStringLiteral("X");
    QStringList Linhas{QStringLiteral("   "), Linha, QString()};
    for (int i = 0; i < 25; ++i)
        Linhas << Linha;
    bool Erro = true;
    std::vector<QStringList> p = LePreviaComprovantes(Abre(Linhas), 19, Erro);
    EXPECT_FALSE(Erro);
    ASSERT_EQ(p.size(), 19u);
    EXPECT_EQ(p.front().size(), 13);
    EXPECT_EQ(p.front().at(0), "12345678909");
    EXPECT_EQ(p.front().at(1), "123,45");

    p = LePreviaComprovantes(Abre({QString(), QStringLiteral("  ")}), 19, Erro);
    EXPECT_TRUE(p.empty());
}

// The amounts of both previews read as the grids show them, with thousands points; what is no
// amount stays as the file has it.
TEST_F(PreviaImportacaoTest, ValoresComSeparadorDeMilhares) {
    struct TCaso {
        QString Campo; // 15 columns of the file
        QString Mostrado;
        QString MostradoComprovante; // when it differs: a statement's amount above the ceiling is none
    };
    const TCaso Casos[] = {
        {"000000000000000", "0,00", {}},
        {"000000000099999", "999,99", {}},
        {"000000000100000", "1.000,00", {}},
        {"000000123456789", "1.234.567,89", {}},
        {"009999999999999", "99.999.999.999,99", {}},
        {"999999999999999", "9.999.999.999.999,99", "999999999999999"},
        {"12A456789012345", "12A456789012345", {}},
        {"               ", "               ", {}},
    };
    for (const TCaso& c : Casos) {
        // The first amount of a declaration record, and the first of an income statement.
        const QString Declaracao = Registro(u'2', {{103, c.Campo}});
        EXPECT_EQ(CelulasPreviaDeclaracao(Declaracao, "2006").at(7), c.Mostrado) << c.Campo;
        const QString Comprovante =
            QStringLiteral("12345678909") + c.Campo + QString(200, u' ') + QStringLiteral("X");
        bool Erro = true;
        const std::vector<QStringList> p = LePreviaComprovantes(Abre({Comprovante}), 19, Erro);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p.front().at(1), c.MostradoComprovante.isEmpty() ? c.Mostrado : c.MostradoComprovante)
            << c.Campo;
    }
}

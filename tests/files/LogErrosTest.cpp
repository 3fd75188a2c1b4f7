/*
 * Drives TLogErros through a whole life cycle on real files in a temporary data folder: create the
 * pair, register errors, finalise, read back, delete. Messages and the faulty input lines go to
 * two parallel files, and the nth line of one belongs to the nth line of the other. The pair has
 * fixed working names until Finaliza renames it to the name given at creation, which is also the
 * name that reading asks for. The tests compare the bytes on disk as well as the getters, because
 * the files hold Cp1252 with CRLF while the getters return Unicode without breaks.
 */
#include "LogErros.h"

#include "Cp1252.h"
#include "NomesArquivos.h"
#include "PastaTemporaria.h"
#include "Pastas.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened yields a marker, so a missing file and an empty one fail a
// comparison differently.
QByteArray Conteudo(const QString& Caminho) {
    QFile Arquivo(Caminho);
    return Arquivo.open(QIODevice::ReadOnly) ? Arquivo.readAll() : QByteArray("<ausente>");
}

QStringList ArquivosErroImp() {
    return QDir(ObtemPastaErroImp()).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST(LogErros, GravaFinalizaSobreOParAnteriorELeDeVolta) {
    TPastaTemporaria Pasta;
    // An earlier pair of the same name, written in another case.
    Pasta.Grava("DADOS/ErroImp/12345678.DSC", "antigo\r\n");
    Pasta.Grava("DADOS/ErroImp/12345678.Txt", "antigo\r\n");
    // A pair of another name, which has to survive both Finaliza and ExcluiArquivos.
    Pasta.Grava("DADOS/ErroImp/87654321.dsc", "outro\r\n");

    TLogErros Log;
    ASSERT_TRUE(Log.CriaArquivos("12345678"));
    EXPECT_EQ(Log.ObtemNomeArquivoMensagens(), JuntaCaminho(ObtemPastaErroImp(), "Erros.txt"));
    EXPECT_EQ(Log.ObtemNomeArquivoLinhas(), JuntaCaminho(ObtemPastaErroImp(), "LinhaErro.txt"));
    EXPECT_TRUE(Log.RegistraErro(3, "Beneficiário não consta da Velt.", "11144477735 linha três"));
    EXPECT_TRUE(Log.RegistraErro(7, "Tamanho de Linha Inválido: 3", "abc"));
    Log.Finaliza();

    EXPECT_EQ(ArquivosErroImp(), QStringList({"12345678.dsc", "12345678.txt", "87654321.dsc"}));
    const QString Mensagens = JuntaCaminho(ObtemPastaErroImp(), "12345678.dsc");
    const QString Linhas = JuntaCaminho(ObtemPastaErroImp(), "12345678.txt");
    EXPECT_EQ(Log.ObtemNomeArquivoMensagens(), Mensagens);
    EXPECT_EQ(Log.ObtemNomeArquivoLinhas(), Linhas);
    EXPECT_EQ(Conteudo(Mensagens), ParaCp1252("Linha: 3 - Beneficiário não consta da Velt.\r\n"
                                              "Linha: 7 - Tamanho de Linha Inválido: 3\r\n"));
    EXPECT_EQ(Conteudo(Linhas), QByteArray("11144477735 linha tr\xEAs\r\nabc\r\n"));

    TLogErros Leitura;
    ASSERT_TRUE(Leitura.AbreLeitura("12345678"));
    // The second round shows that ReiniciaLeitura takes both files back to the first pair, even
    // after the end was reached.
    for (int Volta = 0; Volta < 2; ++Volta) {
        SCOPED_TRACE(Volta);
        ASSERT_TRUE(Leitura.LeProximo());
        EXPECT_EQ(Leitura.GetMensagem(), "Linha: 3 - Beneficiário não consta da Velt.");
        EXPECT_EQ(Leitura.GetLinha(), "11144477735 linha três");
        ASSERT_TRUE(Leitura.LeProximo());
        EXPECT_EQ(Leitura.GetMensagem(), "Linha: 7 - Tamanho de Linha Inválido: 3");
        EXPECT_EQ(Leitura.GetLinha(), "abc");
        EXPECT_FALSE(Leitura.LeProximo());
        Leitura.ReiniciaLeitura();
    }

    Leitura.ExcluiArquivos();
    EXPECT_EQ(ArquivosErroImp(), QStringList({"87654321.dsc"}));
    EXPECT_FALSE(Leitura.AbreLeitura("12345678"));
}

TEST(LogErros, LeituraParaNoArquivoMaisCurto) {
    TPastaTemporaria Pasta;
    // Reading stops as soon as either file runs out: three messages against two lines give two
    // pairs.
    const struct {
        QByteArray Mensagens;
        QByteArray Linhas;
        int Pares;
    } Casos[] = {
        {"m1\r\nm2\r\nm3\r\n", "l1\r\nl2\r\n", 2},
        {"m1\r\n", "l1\r\nl2\r\nl3\r\n", 1},
        // Written elsewhere with LF alone, the last line without a break.
        {"m1\nm2", "l1\nl2", 2},
        {"", "l1\r\n", 0},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Mensagens.constData());
        Pasta.Grava("DADOS/ErroImp/ErroNoNi.dsc", c.Mensagens);
        Pasta.Grava("DADOS/ErroImp/ErroNoNi.txt", c.Linhas);
        TLogErros Log;
        ASSERT_TRUE(Log.AbreLeitura("ErroNoNi"));
        int Pares = 0;
        while (Log.LeProximo()) {
            ++Pares;
            EXPECT_EQ(Log.GetMensagem(), "m" + QString::number(Pares));
            EXPECT_EQ(Log.GetLinha(), "l" + QString::number(Pares));
        }
        EXPECT_EQ(Pares, c.Pares);
    }
}

TEST(LogErros, NomeQueNaoEhDeArquivoNaoCriaNada) {
    TPastaTemporaria Pasta;
    // Besides empty names, dots and separators, the two working names are refused in any case,
    // since "Erros" would collide with Erros.txt.
    for (const QString Nome : {"", ".", "..", "../fora", "a/b", "a\\b", "Erros", "LINHAERRO"}) {
        SCOPED_TRACE(Nome.toStdString());
        TLogErros Log;
        EXPECT_FALSE(Log.CriaArquivos(Nome));
        // After a refused creation the remaining calls still run, and they must leave no trace.
        EXPECT_FALSE(Log.RegistraErro(1, "x", "y"));
        Log.Finaliza();
        EXPECT_FALSE(Log.AbreLeitura(Nome));
        Log.ExcluiArquivos();
    }
    EXPECT_EQ(ArquivosErroImp(), QStringList());
    // Looks at the root, so not even an empty folder may have been created.
    EXPECT_EQ(QDir(Pasta.Caminho()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// The repair's file work without a window: the replacement of the database by the verified file,
// the removal of the work files, the judgement of a restored file.

#include "TrabalhadorReparo.h"
#include "BancoTest.h"
#include "ConteudoArquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

class TrabalhadorReparoTest : public TBancoTeste {};

TEST_F(TrabalhadorReparoTest, SubstituicaoSoComOBancoLivre) {
    const QString Arquivo = Banco.GetArquivo();
    const QString Restaurado = ArquivoRestauradoReparo(Arquivo);
    Pasta.Grava(QFileInfo(Restaurado).fileName(), "restaurado");
    QString Erro;
    // Attached here: refused, nothing moved.
    EXPECT_FALSE(SubstituiBancoReparado(Arquivo, Erro));
    EXPECT_EQ(Erro, "O arquivo " + QDir::toNativeSeparators(Arquivo) +
                        " passou a ser utilizado por outro aplicativo.");
    EXPECT_TRUE(QFileInfo::exists(Restaurado));
    Transacao.reset();
    Banco.Desconecta();

    Erro.clear();
    EXPECT_TRUE(SubstituiBancoReparado(Arquivo, Erro)) << Erro.toStdString();
    EXPECT_EQ(ConteudoArquivo(Arquivo), "restaurado");
    EXPECT_FALSE(QFileInfo::exists(Restaurado));
    // No restored file: the database stays.
    EXPECT_FALSE(SubstituiBancoReparado(Arquivo, Erro));
    EXPECT_TRUE(Erro.startsWith("Não foi possível substituir o arquivo " + QDir::toNativeSeparators(Arquivo)))
        << Erro.toStdString();
    EXPECT_EQ(ConteudoArquivo(Arquivo), "restaurado");

    Pasta.Grava(QFileInfo(ArquivoCopiaReparo(Arquivo)).fileName(), QByteArray(1 << 20, 'c'));
    Pasta.Grava(QFileInfo(Restaurado).fileName(), "r");
    ApagaArquivosReparo(Arquivo);
    EXPECT_FALSE(QFileInfo::exists(ArquivoCopiaReparo(Arquivo)));
    EXPECT_FALSE(QFileInfo::exists(Restaurado));
    EXPECT_TRUE(QFileInfo::exists(Arquivo));
}

TEST_F(TrabalhadorReparoTest, ArquivoRestauradoJulgado) {
    // A database, but not one of this program's.
    Transacao.reset();
    Banco.Desconecta();
    EXPECT_FALSE(VerificaRestauradoReparo(Banco.GetArquivo()).isEmpty());
    // Not a database at all, or missing.
    Pasta.Grava(QStringLiteral("lixo.FBK"), QByteArray(64 * 1024, '\x5A'));
    EXPECT_TRUE(VerificaRestauradoReparo(Pasta.Arquivo(QStringLiteral("lixo.FBK")))
                    .startsWith("Mensagem retornada: "));
    EXPECT_TRUE(VerificaRestauradoReparo(Pasta.Arquivo(QStringLiteral("falta.FBK")))
                    .startsWith("Mensagem retornada: "));
}

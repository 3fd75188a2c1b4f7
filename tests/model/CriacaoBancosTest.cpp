/*
 * Feeds database creation a bad script, one without the CODRET table and an empty one, and checks
 * that each raises EBancoFb and leaves no database file.
 */
#include "CriacaoBancos.h"
#include "PastaTemporaria.h"
#include "db/ErroBancoFb.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(CriacaoBancos, EsquemaQueFalhaNaoDeixaArquivoNenhum) {
    TPastaTemporaria Pasta;
    const QString Arquivo = Pasta.Arquivo("DADOS/Velt.FDB");
    try {
        CriaBancoDoEsquema(
            Arquivo, "CREATE TABLE VERSAO (ANO INTEGER, VERSAO INTEGER);\nCREATE TABLA X (N INTEGER);", {});
        FAIL() << "a bad script must raise";
    } catch (const EBancoFb& e) {
        EXPECT_TRUE(e.Mensagem().contains("TABLA")) << e.Mensagem();
    }
    // Hidden files are listed too, so a leftover under another name also fails the test. A folder
    // that was never created lists as empty as well.
    EXPECT_TRUE(QDir(Pasta.Arquivo("DADOS")).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // Without the withholding-code table (no CODRET here) nothing is left either.
    EXPECT_THROW(CriaBancoDoEsquema(Arquivo, "CREATE TABLE VERSAO (ANO INTEGER, VERSAO INTEGER);", {}),
                 EBancoFb);
    EXPECT_TRUE(QDir(Pasta.Arquivo("DADOS")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_THROW(CriaBancoDoEsquema(Arquivo, {}, {}), EBancoFb);
    EXPECT_FALSE(QFileInfo::exists(Arquivo));
}

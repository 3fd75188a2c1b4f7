#include "RegraIni.h"
#include "NomesComuns.h"
#include "PastaTemporaria.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <string>

// The value the transmission stand-in reads from the receipt work file must be the one the program's
// settings reader finds: sections and keys without case, the first of each, values without blanks.
TEST(RegraIniTest, ValorDaPrimeiraSecaoEDaPrimeiraChave) {
    struct Caso {
        const char* Texto;
        std::optional<std::string> Valor; // of Declarante / NR_DECLAR
    };
    const Caso Casos[] = {
        {"[Declarante]\r\nNR_DECLAR=111.444.777-35\r\n", "111.444.777-35"},
        {"[declarante]\nnr_declar =  11144477735 \n", "11144477735"},
        {"[Outra]\r\nNR_DECLAR=1\r\n[Declarante]\r\nNR_DECLAR=2\r\nNR_DECLAR=3\r\n", "2"},
        // A second section of the name is never read.
        {"[Declarante]\r\nX=1\r\n[Declarante]\r\nNR_DECLAR=2\r\n", std::nullopt},
        {"[Declarante]\r\n;NR_DECLAR=1\r\n", std::nullopt},
        {"NR_DECLAR=1\r\n[Declarante]\r\n", std::nullopt},
        {"[Declarante]\r\nNR_DECLAR=\r\n", ""},
        {"[Declarante]", std::nullopt},
        {"", std::nullopt},
    };
    for (const Caso& c : Casos) {
        std::string_view Valor;
        const bool Achou = LeValorIni(c.Texto, "Declarante", "NR_DECLAR", Valor);
        ASSERT_EQ(Achou, c.Valor.has_value()) << c.Texto;
        if (Achou) {
            EXPECT_EQ(std::string(Valor), *c.Valor) << c.Texto;
        }
    }
}

TEST(RegraIniTest, ReciboAoLadoDaEntregaEmQualquerCaixa) {
    TPastaTemporaria Pasta;
    const std::string Base = QFile::encodeName(Pasta.Caminho()).toStdString() + "/Velt2007.dec";
    // None yet: the name to write.
    EXPECT_EQ(ArquivoReciboComum(Base), Base.substr(0, Base.size() - 3) + "rec");
    QFile Outra(Pasta.Caminho() + "/VELT2007.REC");
    ASSERT_TRUE(Outra.open(QIODevice::WriteOnly));
    Outra.close();
    EXPECT_EQ(ArquivoReciboComum(Base), QFile::encodeName(Outra.fileName()).toStdString());
}

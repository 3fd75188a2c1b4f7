// Where the dialogs open over the main window, by the formulas at 96 and at other pixels per inch.

#include "PosicaoJanelas.h"

#include <gtest/gtest.h>

TEST(PosicaoJanelas, FormulasDeCentralizacao) {
    // A main window at (100, 50), 800 x 600 outside, 792 x 560 inside.
    const TGeometriaPrincipal p{100, 50, 800, 600, 792, 560};
    struct Caso {
        int LarguraDialogo, AlturaDialogo;
        double Ppp;
        int EsquerdaCliente, EsquerdaJanela, Inicial, Dialogo;
    };
    const Caso Casos[] = {
        // 100 + (792 - 400) div 2; 50 + 600 + 70 - 560; 50 + 600 + (560 - 300) / 2 - 560 + 20
        {400, 300, 96, 296, 300, 160, 240},
        {401, 301, 96, 295, 299, 160, 240},  // (560 - 301) / 2 = 129.5 rounds to 130
        {400, 300, 120, 296, 300, 178, 273}, // 70 x 1.25 = 87.5 -> 88; 130 x 1.25 = 162.5 -> 163
        {900, 700, 96, 46, 50, 160, 40},     // larger than the main window: left and up of it
    };
    for (const Caso& c : Casos) {
        EXPECT_EQ(EsquerdaSobreCliente(p, c.LarguraDialogo), c.EsquerdaCliente);
        EXPECT_EQ(EsquerdaSobreJanela(p, c.LarguraDialogo), c.EsquerdaJanela);
        EXPECT_EQ(TopoInicial(p, c.Ppp), c.Inicial) << c.Ppp;
        EXPECT_EQ(TopoDialogo(p, c.AlturaDialogo, c.Ppp, 20), c.Dialogo) << c.AlturaDialogo << " " << c.Ppp;
    }
    // The tips window stands 10 pixels higher than the other dialogs.
    EXPECT_EQ(TopoDialogo(p, 350, 96, 10), 50 + 600 + 105 - 560 + 10);
}

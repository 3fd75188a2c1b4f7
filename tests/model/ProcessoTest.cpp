/*
 * Checks judicial items that keep free text exactly as typed, with a modified mark apart from the
 * inherited one. One template takes each class through the same steps while an observer counts the
 * change notices, which must stay at 0.
 */
#include "Processo.h"

#include <gtest/gtest.h>

namespace {

struct TContaAvisos : IObservador {
    int Alteracoes = 0;
    void AoAlterar(IObservavel*) override { ++Alteracoes; }
    void AoLiberar(IObservavel*) override {}
};

template <class T> void VerificaTextoJudicial() {
    T Item;
    TContaAvisos o;
    Item.AdicionaObservador(&o);
    EXPECT_FALSE(Item.GetModificado());
    Item.SetTexto("  0001234-56.2006  ");
    EXPECT_EQ(Item.GetTexto(), u"  0001234-56.2006  "); // kept as typed
    EXPECT_TRUE(Item.GetModificado());
    EXPECT_FALSE(Item.Modificado); // the inherited flag is not touched
    EXPECT_EQ(o.Alteracoes, 0);    // nor are bound controls told

    T Copia;
    Item.CopiaPara(Copia);
    EXPECT_EQ(Copia.GetTexto(), Item.GetTexto());
    EXPECT_FALSE(Copia.GetModificado()); // the text only

    Item.SetModificado(false);
    Item.Limpa();
    EXPECT_TRUE(Item.GetTexto().isEmpty());
    EXPECT_FALSE(Item.GetModificado());
    EXPECT_EQ(o.Alteracoes, 0);
    // Being declared later, o is destroyed before Item, so it is detached here rather than left
    // registered after its end.
    Item.RemoveObservador(&o);
}

} // namespace

TEST(TProcesso, TextoLivreSemAvisoComMarcaPropria) {
    VerificaTextoJudicial<TProcesso>();
    VerificaTextoJudicial<TVara>();
    VerificaTextoJudicial<TMunicipio>();
}

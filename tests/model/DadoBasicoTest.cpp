/*
 * Drives a TTexto through SetTexto and its destruction with counting observers registered, to pin
 * down how changes and releases reach them. The observer's callback runs inside the notice itself,
 * so a test can alter the list while it is being walked. An observer declared after its TTexto
 * dies first, so it must be removed by hand before the test ends.
 */
#include "DadoBasico.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

struct TObservadorTeste : IObservador {
    int Alteracoes = 0;
    int Liberacoes = 0;
    std::function<void()> AoSerAvisado;
    void AoAlterar(IObservavel*) override {
        ++Alteracoes;
        if (AoSerAvisado)
            AoSerAvisado();
    }
    void AoLiberar(IObservavel* Item) override {
        ++Liberacoes;
        Item->RemoveObservador(this);
    }
};

} // namespace

TEST(TDadoBasico, NotificaMesmoSemMudancaEMarcaModificado) {
    TTexto Texto;
    TObservadorTeste o;
    Texto.AdicionaObservador(&o);
    EXPECT_FALSE(Texto.Modificado);
    Texto.SetTexto("  abc  ");
    Texto.SetTexto("abc");
    EXPECT_EQ(Texto.GetTexto(), u"abc");
    EXPECT_EQ(Texto.GetTextoFormatado(), u"abc");
    // Both texts trim to "abc", yet the second call notifies too.
    EXPECT_EQ(o.Alteracoes, 2);
    EXPECT_TRUE(Texto.Modificado);
    Texto.SetModificado(false);
    Texto.SetTexto("   ");
    EXPECT_TRUE(Texto.GetTexto().isEmpty());
    Texto.RemoveObservador(&o);
}

TEST(TDadoBasico, ObservadorDuploEAvisoDeLiberacao) {
    TObservadorTeste o;
    {
        TTexto Texto;
        Texto.AdicionaObservador(&o);
        Texto.AdicionaObservador(&o);
        Texto.SetTexto("x");
        // Two registrations give two notices for one change. RemoveObservador takes out one of
        // them, so "y" adds a single notice and the destructor reports a single release.
        EXPECT_EQ(o.Alteracoes, 2);
        Texto.RemoveObservador(&o);
        Texto.SetTexto("y");
        EXPECT_EQ(o.Alteracoes, 3);
    }
    EXPECT_EQ(o.Liberacoes, 1);
}

TEST(TObservadores, ObservadorSaiOuTiraOutroDuranteOAviso) {
    TTexto Texto;
    TObservadorTeste a, b, c;
    a.AoSerAvisado = [&] { Texto.RemoveObservador(&a); }; // leaves by itself
    b.AoSerAvisado = [&] { Texto.RemoveObservador(&c); }; // takes a later one out
    Texto.AdicionaObservador(&a);
    Texto.AdicionaObservador(&b);
    Texto.AdicionaObservador(&c);
    Texto.SetTexto("1");
    EXPECT_EQ(a.Alteracoes, 1);
    EXPECT_EQ(b.Alteracoes, 1);
    // b took c out before its turn, so c hears nothing although it was registered when the notice
    // began.
    EXPECT_EQ(c.Alteracoes, 0);
    Texto.SetTexto("2");
    EXPECT_EQ(a.Alteracoes, 1);
    EXPECT_EQ(b.Alteracoes, 2);
    EXPECT_EQ(Texto.QtdeObservadores(), 1u);
    Texto.RemoveObservador(&b);
}

TEST(TObservadores, LiberacaoAvisaCadaUmUmaVez) {
    TObservadorTeste a, b;
    auto Texto = std::make_unique<TTexto>();
    Texto->AdicionaObservador(&a);
    Texto->AdicionaObservador(&b);
    Texto.reset();
    EXPECT_EQ(a.Liberacoes, 1);
    EXPECT_EQ(b.Liberacoes, 1);
}

// The texts the declaration reports put in their page headers and footers.

#include "FontesRelato.h"

#include "Identificadores.h"
#include "Velt.h"

#include <gtest/gtest.h>

// Each row builds one declaration and checks what CabecalhoDeclarante makes of it. The kind of
// identifier chooses the titles: a CNPJ gives CNPJ and Nome Empresarial, a CPF gives CPF and Nome.
// The event needs Encerra at 1, and for a person a TipoEvento besides: a company with type 0 still
// gets Extinção, a person with type 0 gets nothing.
TEST(FontesRelatoTest, CabecalhoPeloDeclaranteESuaSituacao) {
    const QString Saida = TextoSaidaDefinitiva;
    // The departure text comes from the caller with its own separator and is added to the year as
    // it stands. It shows only for event type 2; the other rows pass Saida too and must not print
    // it.
    const QString Mensal = QStringLiteral("  -   Saída definitica do País");
    struct TCaso {
        const char* Nome;
        QString Ni;
        // O gives Tipo: Original and R gives Tipo: Retificadora.
        QString Retificacao;
        quint8 Encerra;
        qint16 TipoEvento;
        QString Data;
        QString TextoSaida;
        QString Titulos, Tipo, Ano, Evento;
    };
    const QString Ano = QStringLiteral("Ano-Calendário: 2006");
    // clang-format off
    const TCaso Casos[] = {
        {"empresa", Cnpj("11222333"), "O", 0, 0, {}, Saida, "CNPJ|Nome Empresarial", "Tipo: Original", Ano, {}},
        {"extinção", Cnpj("11222333"), "R", 1, 0, "31/03/2006", Saida, "CNPJ|Nome Empresarial", "Tipo: Retificadora",
         Ano + "  -   Extinção", "Data do Evento: 31/03/2006"},
        {"espólio sem data", Cpf("111222333"), "O", 1, 1, {}, Saida, "CPF|Nome", "Tipo: Original",
         Ano + "  -   Encerramento de Espólio", "Data do Evento: "},
        // The date 0 of the store is no date.
        {"espólio data zero", Cpf("111222333"), "O", 1, 1, "30/12/1899", Saida, "CPF|Nome", "Tipo: Original",
         Ano + "  -   Encerramento de Espólio", "Data do Evento: "},
        {"saída", Cpf("111222333"), "O", 1, 2, "10/05/2006", Saida, "CPF|Nome", "Tipo: Original",
         Ano + "  -   Saída Definitiva do País", "Data do Evento: 10/05/2006"},
        {"saída, mensal", Cpf("111222333"), "O", 1, 2, "10/05/2006", Mensal, "CPF|Nome", "Tipo: Original",
         Ano + Mensal, "Data do Evento: 10/05/2006"},
        // Without an event type a person's situation says nothing.
        {"pessoa sem tipo", Cpf("111222333"), "O", 1, 0, "10/05/2006", Saida, "CPF|Nome", "Tipo: Original", Ano, {}},
        {"pessoa sem situação", Cpf("111222333"), "O", 0, 2, "10/05/2006", Saida, "CPF|Nome", "Tipo: Original", Ano, {}},
    };
    // clang-format on
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        // A new declaration for each row, so that no date or situation of the row before reaches
        // the next.
        TVelt v;
        v.GetDeclarante()->SetNi(c.Ni);
        v.GetDeclarante()->Nome.SetTexto(QStringLiteral("FULANO DE TAL"));
        v.CarregaInRetific(c.Retificacao);
        v.CarregaInEncerra(c.Encerra);
        v.TipoEvento = c.TipoEvento;
        // An empty text and 30/12/1899 must end alike: the label Data do Evento stays, with
        // nothing after it.
        v.SetDataEvento(c.Data);
        const TCabecalhoDeclarante h = CabecalhoDeclarante(v, c.TextoSaida);
        EXPECT_EQ(h.TituloNi + u'|' + h.TituloNome, c.Titulos);
        EXPECT_EQ(h.Nome, u"FULANO DE TAL");
        EXPECT_EQ(h.Tipo, c.Tipo);
        EXPECT_EQ(h.Ano, c.Ano);
        EXPECT_EQ(h.Evento, c.Evento);
    }
}

// Three annexes, two of them of the same type, show what LinhaAnexo decides by. Both judicial ones
// are AnexoJudicial and differ in the declarant's identifier: a 15-digit process number gives the
// Processo line, a CNPJ gives the line of the law office.
TEST(FontesRelatoTest, LinhaDoAnexoPeloSeuTipo) {
    TVelt v;
    v.GetDeclarante()->SetNi(Cnpj("11222333"));
    TAnexoFC Fundo(&v, AnexoFundo);
    Fundo.GetDeclarante()->SetNi(Cnpj("44555666"));
    Fundo.GetDeclarante()->Nome.SetTexto(QStringLiteral("FUNDO ALFA"));
    TAnexoFC Processo(&v, AnexoJudicial);
    Processo.GetDeclarante()->SetNi(QStringLiteral("200634000123456"));
    Processo.GetDeclarante()->Nome.SetTexto(QStringLiteral("ACAO"));
    Processo.Advogado.SetNiAdvogado(Cpf("555444333"), &v);
    // For a process the name column holds the lawyer's number and name, so BEATRIZ is expected
    // there and ACAO nowhere in the line.
    Processo.Advogado.Nome.SetTexto(QStringLiteral("BEATRIZ"));
    TAnexoFC Escritorio(&v, AnexoJudicial);
    Escritorio.GetDeclarante()->SetNi(Cnpj("66777888"));
    Escritorio.GetDeclarante()->Nome.SetTexto(QStringLiteral("ADVOCACIA LTDA"));
    // The expected numbers are formatted by the annexes themselves, so the rows check where a
    // number goes and not how it is punctuated. The process number has no such step: it is
    // expected with its bare digits.
    const QString NiFundo = Fundo.GetDeclarante()->GetNiFormatado();
    const QString NiEscritorio = Escritorio.GetDeclarante()->GetNiFormatado();
    const QString NiAdvogado = Processo.Advogado.GetNiFormatado();
    struct TCaso {
        const TAnexoFC* Anexo;
        QString Titulo, Ni, Nome, Rodape;
    };
    // Each call receives this title, but only the fund's line may use it; the judicial annexes
    // must choose their own.
    const QString TituloFundo = QStringLiteral("Fundo ou Clube de Investimento:");
    // clang-format off
    const TCaso Casos[] = {
        {&Fundo, TituloFundo, NiFundo, "FUNDO ALFA", "Fundo ou Clube: " + NiFundo},
        {&Processo, "Processo :", "200634000123456", "  Advogado/Esc. de Advocacia: " + NiAdvogado + "  / BEATRIZ",
         "Processo : 200634000123456"},
        {&Escritorio, "Advogado/Escritório de Advocacia:", NiEscritorio, "ADVOCACIA LTDA",
         "Advogado/Esc. de Advocacia: " + NiEscritorio},
    };
    // clang-format on
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Titulo.toStdString());
        const TLinhaAnexo l = LinhaAnexo(*c.Anexo, TituloFundo);
        EXPECT_EQ(l.Titulo, c.Titulo);
        EXPECT_EQ(l.Ni, c.Ni);
        EXPECT_EQ(l.Nome, c.Nome);
        EXPECT_EQ(l.Rodape, c.Rodape);
    }
}

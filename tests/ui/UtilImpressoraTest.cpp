/*
 * Checks which printer and paper a report gets and what the user is told before printing.
 * TImpressorasFalsas puts a made-up printer list in place of the machine's, and
 * DefineImpressoraAtual chooses from it. ObtemPapelRelatorio and VerificaImpressora then work from
 * that choice, or from the default printer when the choice is empty or not in the list. The list
 * source, the choice and the pendency hook outlive a single call, so the tests put them back when
 * they finish with them.
 */
#include "UtilImpressora.h"
#include "AplicacaoTeste.h"
#include "GravadorMensagens.h"

#include <QPrinter>

#include <gtest/gtest.h>

namespace {

// Replaces the printer list while it lives.
class TImpressorasFalsas {
public:
    // The lambda keeps its own copy of the list, so the source does not depend on the argument.
    explicit TImpressorasFalsas(TListaImpressoras Lista) {
        DefineFonteImpressoras([Lista] { return Lista; });
    }
    // Clears the choice as well as the source; a name chosen from this list would otherwise carry
    // over to the next one.
    ~TImpressorasFalsas() {
        DefineFonteImpressoras(nullptr);
        DefineImpressoraAtual({});
    }
};

// Fields not named here, such as Pdf, keep their defaults.
TImpressora Impressora(const QString& Nome, bool Padrao, QPageSize Papel, bool Indisponivel = false) {
    TImpressora i;
    i.Nome = Nome;
    i.Padrao = Padrao;
    i.Papel = Papel;
    i.Indisponivel = Indisponivel;
    return i;
}

} // namespace

TEST(UtilImpressora, CodigoDoPapelDoRelatorio) {
    // Runs past both ends of the ranges kept. 14 and 24 stay as they are, while -1, 0, 15 and 27
    // become 1, the code for Letter.
    for (int Codigo = -1; Codigo <= 120; ++Codigo) {
        const bool Mantem = (Codigo >= 2 && Codigo <= 14) || (Codigo >= 24 && Codigo <= 26);
        EXPECT_EQ(CodigoPapelRelatorio(Codigo), Mantem ? Codigo : 1) << Codigo;
    }
}

TEST(UtilImpressora, TabelaDePapeisECodigos) {
    // Codigo 0 stands for a paper without a code.
    struct Caso {
        QPageSize::PageSizeId Papel;
        int Codigo;
    };
    const Caso Casos[] = {
        {QPageSize::Letter, 1},
        {QPageSize::Legal, 5},
        {QPageSize::A3, 8},
        {QPageSize::A4, 9},
        {QPageSize::A5, 11},
        {QPageSize::JisB5, 13},
        {QPageSize::FanFoldGermanLegal, 14},
        {QPageSize::Envelope10, 20},
        {QPageSize::AnsiC, 24},
        {QPageSize::AnsiE, 26},
        {QPageSize::EnvelopeDL, 27},
        {QPageSize::A6, 70},
        {QPageSize::A0, 0},
        {QPageSize::Custom, 0},
    };
    for (const Caso& c : Casos) {
        EXPECT_EQ(CodigoPapelWindows(QPageSize(c.Papel)), c.Codigo) << c.Codigo;
        // Code 0 has no way back: PapelDoCodigo(0) gives Letter, not A0 or Custom, so only real
        // codes are checked in both directions.
        if (c.Codigo > 0) {
            EXPECT_EQ(PapelDoCodigo(c.Codigo).id(), c.Papel) << c.Codigo;
        }
    }
    // Codes that share a paper give it back under the first code.
    EXPECT_EQ(CodigoPapelWindows(PapelDoCodigo(10)), 9);
    EXPECT_EQ(CodigoPapelWindows(PapelDoCodigo(2)), 1);
    EXPECT_EQ(PapelDoCodigo(0).id(), QPageSize::Letter);
    EXPECT_EQ(PapelDoCodigo(999).id(), QPageSize::Letter);
    // An invalid page size has no code either and gives 0, like A0.
    EXPECT_EQ(CodigoPapelWindows(QPageSize()), 0);
    // A custom size equal to a standard one is that one.
    EXPECT_EQ(CodigoPapelWindows(QPageSize(QSizeF(210, 297), QPageSize::Millimeter)), 9);
}

TEST(UtilImpressora, PapelDoRelatorioVemDaImpressoraAtual) {
    AplicacaoTeste();
    TImpressorasFalsas Falsas({Impressora("Laser", true, QPageSize(QPageSize::A4)),
                               Impressora("Envelopes", false, QPageSize(QPageSize::EnvelopeC5)),
                               Impressora("Ofício", false, QPageSize(QPageSize::Legal), true)});
    struct Caso {
        QString Atual;
        QString Esperada;
        int Codigo;
        QPageSize::PageSizeId Papel;
    };
    // An empty choice means the default, Laser, with A4 as code 9. The envelope paper is not one a
    // report keeps, so it becomes code 1, Letter. "Removida" is not in the list and falls back to
    // Laser. "Ofício" keeps its Legal paper, code 5, although it is unavailable.
    const Caso Casos[] = {
        {"", "Laser", 9, QPageSize::A4},
        {"Envelopes", "Envelopes", 1, QPageSize::Letter},
        {"Ofício", "Ofício", 5, QPageSize::Legal},
        {"Removida", "Laser", 9, QPageSize::A4},
    };
    for (const Caso& c : Casos) {
        DefineImpressoraAtual(c.Atual);
        const TPapelRelatorio Papel = ObtemPapelRelatorio();
        EXPECT_EQ(ObtemImpressoraAtual(), c.Esperada);
        EXPECT_EQ(Papel.Impressora, c.Esperada);
        EXPECT_EQ(Papel.CodigoPapel, c.Codigo) << c.Atual;
        EXPECT_EQ(Papel.Papel.id(), c.Papel) << c.Atual;
    }
    EXPECT_EQ(ObtemImpressoraPadrao(), u"Laser");
    DefineImpressoraAtual("Ofício");
    // The answer follows the current printer: "Ofício" was built as unavailable, and clearing the
    // choice returns to Laser, which is ready.
    EXPECT_TRUE(ImpressoraIndisponivel());
    DefineImpressoraAtual({});
    EXPECT_FALSE(ImpressoraIndisponivel());
}

TEST(UtilImpressora, SemImpressora) {
    TImpressorasFalsas Falsas({});
    EXPECT_EQ(ObtemImpressoraPadrao(), u"");
    // With no printer to ask about, this throws instead of answering, while ObtemPapelRelatorio
    // below still gives code 1 with an empty name.
    EXPECT_THROW(ImpressoraIndisponivel(), EErroImpressora);
    const TPapelRelatorio Papel = ObtemPapelRelatorio();
    EXPECT_TRUE(Papel.Impressora.isEmpty());
    EXPECT_EQ(Papel.CodigoPapel, 1);
    // Installed printers without a default: none is current.
    TImpressorasFalsas SemPadrao({Impressora("Laser", false, QPageSize(QPageSize::A4))});
    // A default is not picked by position: Laser is the only printer, but it is not marked as
    // default.
    EXPECT_EQ(ObtemImpressoraPadrao(), u"");
}

TEST(UtilImpressora, ImpressoraPdfEmbutidaContaComoInstalada) {
    AplicacaoTeste();
    // Reads the real list, since no false one is in place yet.
    const TListaImpressoras Lista = ObtemImpressoras();
    const auto Pdf =
        std::find_if(Lista.begin(), Lista.end(), [](const TImpressora& i) { return i.Nome == u"PDF"; });
    // Must stop the test when it fails, because Pdf is dereferenced below.
    ASSERT_NE(Pdf, Lista.end());
    EXPECT_FALSE(ObtemImpressoraPadrao().isEmpty());

    // The copy becomes the only printer and the default, so the rest of the test does not depend
    // on what is installed.
    TImpressora SoPdf = *Pdf;
    SoPdf.Padrao = true;
    SoPdf.Pdf = true;
    TImpressorasFalsas Falsas({SoPdf});
    QPrinter Relatorio;
    // Starts on a paper other than the one expected, so the A4 at the end shows that
    // AjustaPapelRelatorio changed it.
    Relatorio.setPageSize(QPageSize(QPageSize::Legal));
    AjustaPapelRelatorio(Relatorio);
    EXPECT_EQ(Relatorio.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(Relatorio.pageLayout().pageSize().id(), QPageSize::A4);
}

// The check before a print, for each state of the printers; its messages show even while the
// pendency window holds the others back.
TEST(UtilImpressora, VerificaImpressoraAntesDeImprimir) {
    const QString Aviso = QStringLiteral(
        "Atenção! Erro ao checar comunicação com a impressora. Pode ocorrer erro na impressão.");
    struct Caso {
        const char* Nome;
        TListaImpressoras Lista;
        QString Atual; // chosen in this session; empty for the default
        bool Imprime;
        QString Mensagem; // empty: none
        int Tipo;
    };
    const QPageSize A4(QPageSize::A4);
    // Printing is refused only when there is no current printer, that is, with an empty list or
    // one without a default; both give message 184. An unavailable printer, default or chosen,
    // brings a warning and still prints. The ready one shows nothing, so its Tipo of 0 is not
    // compared.
    const Caso Casos[] = {
        {"nenhuma impressora", {}, {}, false, TErro::MontaMensagem(184, {}), mtInformation},
        {"nenhuma padrão",
         {Impressora("Fila", false, A4)},
         {},
         false,
         TErro::MontaMensagem(184, {}),
         mtInformation},
        {"padrão pronta", {Impressora("Fila", true, A4)}, {}, true, {}, 0},
        {"padrão indisponível", {Impressora("Fila", true, A4, true)}, {}, true, Aviso, mtWarning},
        {"escolhida indisponível",
         {Impressora("Fila", true, A4), Impressora("Outra", false, A4, true)},
         QStringLiteral("Outra"),
         true,
         Aviso,
         mtWarning},
    };
    DefineGanchoPendenciasAbertas([] { return true; });
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        // Built before the choice is made, because the choice names a printer of this list; its
        // destructor clears both before the next case.
        TImpressorasFalsas Falsas(c.Lista);
        DefineImpressoraAtual(c.Atual);
        // A new recorder for each case makes the count start at zero.
        TGravadorMensagens Mensagens;
        EXPECT_EQ(VerificaImpressora(), c.Imprime);
        if (c.Mensagem.isEmpty()) {
            EXPECT_EQ(Mensagens.Quantidade(), 0u);
            continue;
        }
        ASSERT_EQ(Mensagens.Quantidade(), 1u);
        EXPECT_EQ(Mensagens.Ultima().Texto, c.Mensagem);
        EXPECT_EQ(Mensagens.Ultima().Tipo, c.Tipo);
    }

    // One recorder serves both calls below, so the count goes from 1 to 2.
    TGravadorMensagens Mensagens;
    ExibeFalhaImpressora();
    ASSERT_EQ(Mensagens.Quantidade(), 1u);
    EXPECT_EQ(Mensagens.Ultima().Texto, QStringLiteral("Não foi possível abrir a impressora."));
    EXPECT_EQ(Mensagens.Ultima().Tipo, mtError);
    // A job cut short after the printer opened says so, not that the printer would not open.
    ExibeFalhaImpressora(true);
    ASSERT_EQ(Mensagens.Quantidade(), 2u);
    EXPECT_EQ(Mensagens.Ultima().Texto, QStringLiteral("Não foi possível imprimir o relatório."));
    EXPECT_EQ(Mensagens.Ultima().Tipo, mtError);
    DefineGanchoPendenciasAbertas({});
}

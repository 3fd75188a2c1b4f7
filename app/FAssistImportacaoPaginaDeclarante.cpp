// The import wizard's declarant page: who the file declares, what the catalog holds of them, the
// answers the user may still change, and the preview of the first records.

#include "FAssistImportacao.h"
#include "FAssistImportacaoPaginas.h"
#include "PaginaAssistente.h"

#include "ArquivoTexto.h"
#include "Erros.h"
#include "FInformacoesVelt.h"
#include "IBColecaoVelt.h"
#include "LeitorLinhas.h"
#include "Ni.h"
#include "PreviaImportacao.h"
#include "TratamentoExcecao.h"
#include "Velt.h"
#include "VeltCustomEdit.h"
#include "VeltGridImportacao.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace PaginasImportacao;
using P = TPaginaImportacao;

namespace {

// The positions of the nature combo (in the order it was filled) that rule the two questions out.
bool PosicaoSemJustica(int Posicao) {
    // Positions count from 0, so 1 is the second entry. With nothing selected the position is -1,
    // which matches none of them and rules nothing out.
    return Posicao == 1 || Posicao == 2 || Posicao == 5;
}
bool PosicaoSemFundos(int Posicao, const QString& Ano) {
    // Years compare as the file and the catalog keep them: four digits.
    return Ano >= u"2004" ? PosicaoSemJustica(Posicao) : Posicao == 1 || Posicao == 2 || Posicao == 3;
}

// The natures of private law, which may administer funds and hold court deposits.
bool NaturezaPrivada(const TNatureza* Natureza) {
    // These are nature codes, not combo positions. No nature at all counts as not private.
    return Natureza &&
           (Natureza->GetCodigo() == 0 || Natureza->GetCodigo() == 3 || Natureza->GetCodigo() == 4);
}

void Informa(int Codigo, const QString& Parametros = {}) {
    TErro::ExibeMensagem(TErro::MontaMensagem(Codigo, Parametros), mtInformation, mbOK, 0);
}

QString TextoNaoArmazenada() {
    return QStringLiteral(
        "Altere, se for o caso, o Nome/Nome Empresarial e indique o ano-calendário para a importação.");
}

// Ticks a radio button from code: no handler runs.
void Marca(QRadioButton* Botao) {
    const QSignalBlocker Bloqueio(Botao);
    Botao->setChecked(true);
}

} // namespace

void TFoAssistImportacao::CriaPaginaDeclarante() {
    QWidget* p = CriaPaginaAssistente(*this, P::Declarante);
    constexpr int XCampo = 176;
    LAlteracaoDados = Rotulo(p, {}, {Margem, 8, Direita - Margem, 54});
    LAlteracaoDados->setObjectName(QStringLiteral("LAlteracaoDados"));
    LAlteracaoDados->setStyleSheet(QStringLiteral("font-weight: bold;"));

    PanelNome = Painel(p, "PanelNome", {Margem, 66, Direita - Margem, 30});
    Rotulo(PanelNome, QStringLiteral("Nome/Nome Empresarial:"), {0, 6, XCampo - Margem - 4, 20}, false);
    DENome = new TVeltEdit(PanelNome);
    DENome->setObjectName(QStringLiteral("DENome"));
    DENome->setGeometry(XCampo - Margem, 2, Direita - XCampo, 24);
    DENome->setMaxLength(60);
    DENome->OnExit = [this](QObject*) { DENomeExit(); };

    Rotulo(p, QStringLiteral("Ano-calendário:"), {Margem, 106, XCampo - Margem - 4, 20}, false);
    CbAnoRet = new QComboBox(p);
    CbAnoRet->setObjectName(QStringLiteral("CbAnoRet"));
    CbAnoRet->setGeometry(XCampo, 102, 90, 24);
    // Seven years, the newest first. SelecionaAno looks them up by their text, so a file's year
    // outside 2001 to 2007 cannot be selected.
    for (int Ano = 2007; Ano >= 2001; --Ano)
        CbAnoRet->addItem(QString::number(Ano));
    // Adding the first item to an empty combo selects it, so the selection is taken back here.
    // This is done before the signals are connected, and CbAnoRetChange does not run while the
    // page is built.
    CbAnoRet->setCurrentIndex(-1);

    PanelNatureza = Painel(p, "PanelNatureza", {Margem, 134, Direita - Margem, 30});
    Rotulo(PanelNatureza, QStringLiteral("Natureza do Declarante:"), {0, 6, XCampo - Margem - 4, 20}, false);
    CbTipoDeclar = new QComboBox(PanelNatureza);
    CbTipoDeclar->setObjectName(QStringLiteral("CbTipoDeclar"));
    CbTipoDeclar->setGeometry(XCampo - Margem, 2, Direita - XCampo, 24);

    PanelFundos = Painel(p, "PanelFundos", {Margem, 172, Direita - Margem, 48});
    Rotulo(PanelFundos, QStringLiteral("O declarante é administrador de fundos ou clubes de investimentos?"),
           {0, 0, Direita - Margem, 20}, false);
    // Radio buttons under one parent exclude each other in Qt. Each question has its own panel, so
    // an answer to one leaves the other alone.
    RBNatSim = Opcao(PanelFundos, "RBNatSim", QStringLiteral("Sim"), {24, 22, 70, 22});
    RBNatNao = Opcao(PanelFundos, "RBNatNao", QStringLiteral("Não"), {110, 22, 70, 22});
    RBNatNao->setChecked(true);

    PanelJustica = Painel(p, "PanelJustica", {Margem, 226, Direita - Margem, 68});
    Rotulo(PanelJustica,
           QStringLiteral(
               "O declarante é instituição financeira que na condição de depositária de crédito efetuou"),
           {0, 0, Direita - Margem, 20}, false);
    Rotulo(PanelJustica,
           QStringLiteral("pagamentos de rendimentos decorrentes de decisão da Justiça do Trabalho/Federal?"),
           {0, 20, Direita - Margem, 20}, false);
    RBAdSim = Opcao(PanelJustica, "RBAdSim", QStringLiteral("Sim"), {24, 42, 70, 22});
    RbAdNao = Opcao(PanelJustica, "RbAdNao", QStringLiteral("Não"), {110, 42, 70, 22});
    RbAdNao->setChecked(true);

    connect(CbAnoRet, &QComboBox::currentIndexChanged, this,
            [this] { ExecutaProtegido([this] { CbAnoRetChange(); }); });
    // An index of -1 means that the list was emptied or has no match, not that the user chose
    // something. CbAnoRetChange calls the handler itself where that case has to be dealt with.
    connect(CbTipoDeclar, &QComboBox::currentIndexChanged, this, [this](int Indice) {
        if (Indice >= 0)
            ExecutaProtegido([this] { CbTipoDeclarChange(); });
    });
    // clicked comes from the user's action and not from setChecked, so the answers ticked by
    // MarcaAdmFC and MarcaAdvogado do not pass through these handlers.
    connect(RBNatSim, &QRadioButton::clicked, this, [this] { RBNatClick(true); });
    connect(RBNatNao, &QRadioButton::clicked, this, [this] { RBNatClick(false); });
    connect(RBAdSim, &QRadioButton::clicked, this, [this] { RBAdClick(true); });
    connect(RbAdNao, &QRadioButton::clicked, this, [this] { RBAdClick(false); });
}

bool TFoAssistImportacao::Pessoa() const {
    // An identifier of undetermined type gives false here, the same as a CNPJ.
    return VeltTrabalho->GetDeclarante()->GetTipoNi() == NiCpf;
}

void TFoAssistImportacao::LocalizaDeclaracao() {
    // The result is dropped: callers ask DeclaracaoArmazenada() afterwards whether a declaration
    // was found.
    ColecaoVelt.CarregaDeclaracao(*VeltTrabalho);
}

bool TFoAssistImportacao::ExisteOutroEstabelecimento() {
    // Without an identifier there is no CNPJ root to compare: any other declaration of the year
    // would match.
    return !VeltTrabalho->GetDeclarante()->GetNi().isEmpty() &&
           ColecaoVelt.VerificaOutroEstabelecimento(*VeltTrabalho);
}

// Sets the button and the declaration's flag together, so that the page shows what the declaration
// holds. After a click the button has changed already, and RBNatClick writes the flag alone.
void TFoAssistImportacao::MarcaAdmFC(bool Sim) {
    Marca(Sim ? RBNatSim : RBNatNao);
    VeltTrabalho->SetInAdmFC(Sim ? 1 : 0);
}

void TFoAssistImportacao::MarcaAdvogado(bool Sim) {
    Marca(Sim ? RBAdSim : RbAdNao);
    VeltTrabalho->SetInAdvogado(Sim ? 1 : 0);
}

void TFoAssistImportacao::HabilitaFundos(bool Habilita) {
    RBNatSim->setEnabled(Habilita);
    RBNatNao->setEnabled(Habilita);
}

// Changes only whether the user may answer, not the answer. A stored declaration thus keeps its
// court answer on show with the buttons off, while a caller that rules the question out must also
// call MarcaAdvogado(false).
void TFoAssistImportacao::HabilitaJustica(bool Habilita) {
    RBAdSim->setEnabled(Habilita);
    RbAdNao->setEnabled(Habilita);
}

// The two directions are not symmetrical: closing the nature closes the fund question too, but
// opening it leaves that question as it was, and the caller must open it with HabilitaFundos.
void TFoAssistImportacao::HabilitaNatureza(bool Habilita) {
    PanelNatureza->setEnabled(Habilita);
    PintaFundoCampo(*CbTipoDeclar, Habilita);
    if (!Habilita)
        HabilitaFundos(false);
}

// Finds the entry by trial: it selects each position in turn and asks NaturezaSelecionada what
// that selection stands for, until it is the declaration's nature. The signals are blocked because
// CbTipoDeclarChange would otherwise run at every position tried and overwrite that very nature.
// With no match the combo is left without a selection.
void TFoAssistImportacao::SelecionaNatureza() {
    const QSignalBlocker Bloqueio(CbTipoDeclar);
    for (int i = 0; i < CbTipoDeclar->count(); ++i) {
        CbTipoDeclar->setCurrentIndex(i);
        if (NaturezaSelecionada(*CbTipoDeclar, *VeltTrabalho) == VeltTrabalho->GetNatureza())
            return;
    }
    CbTipoDeclar->setCurrentIndex(-1);
}

// findText gives -1 for a year that is not offered. The combo then stays blank, and
// PodeSairDeclarante holds the user until a year is chosen. The blocker keeps CbAnoRetChange from
// running.
void TFoAssistImportacao::SelecionaAno() {
    const QSignalBlocker Bloqueio(CbAnoRet);
    CbAnoRet->setCurrentIndex(CbAnoRet->findText(VeltTrabalho->GetAnoRetencao()));
}

// Closes every field but the year, which is the user's way to another declaration. The text
// mentions the declarant's data being disregarded only when the file had a type 1 record to supply
// them.
void TFoAssistImportacao::MostraDeclaracaoArmazenada() {
    LAlteracaoDados->setText(
        TemRegistroTipo1
            ? QStringLiteral(
                  "Já existe uma Velt para este Declarante neste ano. As informações constantes no "
                  "registro tipo 1 (dados do declarante) serão desconsideradas. Altere, se for o caso, "
                  "o ano-calendário para a importação.")
            : QStringLiteral("Já existe uma Velt para este Declarante neste ano. Altere, se for o caso, o "
                             "ano-calendário para a importação."));
    PintaFundoCampo(*DENome, false);
    // This closes the fund question as well.
    HabilitaNatureza(false);
    HabilitaJustica(false);
    PanelNome->setEnabled(false);
}

// Works in a fixed order: reset the page, read the declarant's record, look for a stored
// declaration, settle the fields, fill the preview, and last keep the outcome in Importa. Each
// early return sets ErroArquivo first, and PodeSairDeclarante then refuses to go on.
void TFoAssistImportacao::EntraDeclarante() {
    TVelt& V = *VeltTrabalho;
    TContribuinte& Declarante = *V.GetDeclarante();
    // The flag comes from an earlier pass. It is cleared because the file read now decides it
    // again further down.
    if (OutroEstabelecimento) {
        // Voltar then leads past the unpacking.
        DefineAnterior(TPaginaImportacao::Declarante, TPaginaImportacao::Arquivo);
        OutroEstabelecimento = false;
    }
    // Everything on this page comes from the file again, however often it is entered: the answers
    // of an earlier pass included.
    V.Limpa();
    Declarante.SetTipoNi(NiIndeterminado);
    MarcaAdmFC(false);
    MarcaAdvogado(false);
    HabilitaFundos(true);
    NomeLido.clear();
    // -1 stands for "the file gave no nature" and is what CbAnoRetChange tests before it puts the
    // file's nature back.
    NaturezaLida = -1;
    if (DENome->isEnabled())
        DENome->setFocus();
    // The name may be empty while the page is being filled. PodeSairDeclarante is where an empty
    // one is refused.
    Declarante.Nome.PermiteVazio = true;
    DENome->Associa(&Declarante.Nome);
    grdImpDecl->Limpa();
    ErroArquivo = false;

    TLeitorLinhas Leitor;
    if (!TentaAbrirArquivo(NomeArquivo, [&] { return Leitor.Abre(NomeArquivo); })) {
        ErroArquivo = true;
        return;
    }
    const TRegistroDeclarante Registro = LocalizaRegistroDeclarante(Leitor);
    if (Registro.ErroLeitura) {
        ErroArquivo = true;
        TErro::ExibeMensagem(QStringLiteral("Erro de acesso ao arquivo."), mtError, mbOK, 0);
        return;
    }
    const TDeclaranteArquivo Lido = LeDeclaranteArquivo(Registro, DeslocamentoLeiaute);

    TemRegistroTipo1 = false;
    switch (Registro.Tipo.unicode()) {
    case u'1': {
        TemRegistroTipo1 = true;
        // The error list is emptied first, so that the count taken after CarregaAnoRetencao speaks
        // of the year alone. If the year was refused, 2006 takes its place.
        if (V.GetErros())
            V.GetErros()->Limpa();
        // Kept only from a type 1 record. For the other record types the offset already held is
        // what LeDeclaranteArquivo was given.
        DeslocamentoLeiaute = Lido.Deslocamento;
        V.CarregaAnoRetencao(Lido.AnoRetencao);
        if (V.GetErros() && V.GetErros()->QtdeErros() > 0)
            V.SetAnoRetencao(QStringLiteral("2006"));
        V.SetAnoArquivo(V.GetAnoRetencao());
        NomeLido = Lido.Nome;
        Declarante.Nome.CarregaNome(NomeLido);
        // Year and name are kept, but there is no identifier to load or look up. The steps after
        // the switch still run.
        if (!Lido.TipoConhecido)
            break;
        Declarante.CarregaNi(Lido.Ni);
        // The lookup comes after both year and identifier are loaded, and before the nature is
        // set, since a stored declaration keeps its own.
        LocalizaDeclaracao();
        PreencheComboNatureza(*CbTipoDeclar, V);
        // A declarant with a CPF has no nature to choose, nor does one for whom the list came out
        // empty.
        const bool ComNatureza = CbTipoDeclar->count() > 0 && !Pessoa();
        PanelNatureza->setEnabled(ComNatureza);
        PintaFundoCampo(*CbTipoDeclar, ComNatureza);
        if (!ComNatureza)
            HabilitaFundos(false);
        if (Lido.Natureza >= 0) {
            // Remembered even when a stored declaration wins, for the user may move to a year that
            // has none. In the declaration itself a CPF gets code 9 instead of the file's code.
            NaturezaLida = Lido.Natureza;
            if (!DeclaracaoArmazenada())
                V.SetNatDeclarante(Pessoa() ? 9 : NaturezaLida);
        }
        SelecionaNatureza();
        break;
    }
    case u'2':
    case u'4':
        if (!Lido.Ni.isEmpty())
            Declarante.SetNi(Lido.Ni);
        LocalizaDeclaracao();
        break;
    default:
        break;
    }

    // A declarant or item record names its declarant, valid or not: a refusal is shown and the page
    // stays as far as it came.
    if (!Lido.Identificador.isEmpty() && Declarante.GetNi().isEmpty())
        Declarante.SetNi(Lido.Identificador);

    // Another establishment of the same CNPJ root is searched for only when this declarant has no
    // declaration of the year.
    const bool Armazenada = DeclaracaoArmazenada();
    if (!Armazenada)
        OutroEstabelecimento = ExisteOutroEstabelecimento();

    if (Armazenada) {
        MarcaAdvogado(V.GetInAdvogado() == 1);
    } else {
        // The file's court annex presets the answer, and only from 2004 on: with the annex, "2004"
        // opens the question with Sim ticked, while "2003" closes it with Não.
        const bool Justica = Lido.AnexoJudicial && V.GetAnoRetencao() > u"2003";
        HabilitaJustica(Justica);
        MarcaAdvogado(Justica);
    }

    // Still without a name from file or catalog, the lookup is tried once more, as the identifier
    // may have been set only after the switch.
    if (Declarante.Nome.GetTexto().isEmpty())
        LocalizaDeclaracao();
    SelecionaAno();
    // The year is taken back from the combo, so that the declaration follows what the page shows.
    // For a year that is not offered, this text is empty.
    V.CarregaAnoRetencao(CbAnoRet->currentText());
    PreencheComboNatureza(*CbTipoDeclar, V);
    if (Pessoa()) {
        SelecionaNatureza();
    } else {
        PanelNatureza->setEnabled(true);
        PintaFundoCampo(*CbTipoDeclar, true);
        if (Declarante.GetTipoNi() != NiIndeterminado)
            SelecionaNatureza();
    }

    // Settles what can be edited, over the settings made above. Without a stored declaration the
    // name is open, and the nature too unless the declarant has a CPF or the list is empty.
    if (DeclaracaoArmazenada()) {
        MostraDeclaracaoArmazenada();
    } else {
        LAlteracaoDados->setText(TextoNaoArmazenada());
        PanelNome->setEnabled(true);
        HabilitaNatureza(CbTipoDeclar->count() > 0 && !Pessoa());
        PintaFundoCampo(*DENome, true);
    }

    // The preview, from the start of the file again.
    LinhaPrevia = 0;
    // Four blanks, the width of a year, remain when the preview comes upon no layout year.
    AnoLeiaute = QStringLiteral("    ");
    Leitor.Fecha();
    TPreviaDeclaracao Previa;
    if (Leitor.Abre(NomeArquivo))
        Previa = LePreviaDeclaracao(Leitor, LinhasPrevia);
    else
        Previa.ErroLeitura = true;
    if (Previa.LeuAnoLeiaute)
        AnoLeiaute = Previa.AnoLeiaute;
    for (const QString& Linha : Previa.Linhas)
        PreencheLinhaPrevia(Linha);
    if (Previa.ErroLeitura) {
        ErroArquivo = true;
        BtnAvancar->setEnabled(false);
        BtnOK->setEnabled(false);
        TErro::ExibeMensagem(QStringLiteral("Não foi possível ler o arquivo ") + NomeArquivo, mtError, mbOK,
                             0);
        return;
    }

    // Keeps the state as the file left it, which CbAnoRetChange compares with and restores from.
    // It must come after the last change to the year, the nature and the two answers.
    Importa.Ano = V.GetAnoRetencao();
    Importa.InAdvogado = V.GetInAdvogado();
    Importa.InAdmFC = V.GetInAdmFC();
    Importa.CodNatureza = V.GetNatureza() ? V.GetNatureza()->GetCodigo() : -1;
    Importa.DeclaracaoExiste = DeclaracaoArmazenada();
}

// Moves the page to another year: it looks for a declaration stored for that year, then shows
// either that one, locked, or the file's data, open to change. Both questions are settled again,
// because the years differ in what they allow.
void TFoAssistImportacao::CbAnoRetChange() {
    TVelt& V = *VeltTrabalho;
    const QString Ano = CbAnoRet->currentText();
    // The key of the declaration found for the former year is emptied before the new year is
    // looked up.
    V.SetVeltDK({});
    V.SetAnoRetencao(Ano);
    LocalizaDeclaracao();
    PreencheComboNatureza(*CbTipoDeclar, V);
    SelecionaNatureza();
    if (CbTipoDeclar->currentIndex() < 0)
        MarcaAdmFC(false);

    if (Ano == u"2007")
        Informa(Pessoa() ? 282 : 281);

    const int Posicao = CbTipoDeclar->currentIndex();
    // For "2003" the court question is closed whatever the nature. For "2005" it is closed at
    // positions 1, 2 and 5, and elsewhere it is open unless the declarant has a CPF.
    if (Ano < u"2004" || PosicaoSemJustica(Posicao)) {
        HabilitaJustica(false);
        MarcaAdvogado(false);
    } else {
        HabilitaJustica(!Pessoa());
    }

    if (DeclaracaoArmazenada()) {
        SelecionaNatureza();
        if (V.GetInAdmFC())
            MarcaAdmFC(true);
        MostraDeclaracaoArmazenada();
    } else {
        HabilitaFundos(!PosicaoSemFundos(Posicao, Ano));
        LAlteracaoDados->setText(TextoNaoArmazenada());
        // The former year may have brought in a stored declaration's data, so the name and nature
        // come back from what was read. NomeLido also holds a name typed by the user, through
        // DENomeExit.
        V.GetDeclarante()->Nome.CarregaNome(NomeLido);
        if (NaturezaLida != -1) {
            // The nature's code carries the fund flag; the court answer stays the user's.
            const quint8 Advogado = V.GetInAdvogado();
            V.SetNatDeclarante(NaturezaLida);
            V.SetInAdvogado(Advogado);
        }
        PanelNome->setEnabled(true);
        PanelNatureza->setEnabled(true);
        PintaFundoCampo(*CbTipoDeclar, true);
        if (CbTipoDeclar->count() == 0 || Pessoa())
            HabilitaNatureza(false);
        SelecionaNatureza();
        // SelecionaNatureza blocks the combo's signals, and the connected handler ignores -1
        // anyway. With no entry selected, the handler has to be called by hand to settle the two
        // questions.
        if (CbTipoDeclar->currentIndex() < 0)
            CbTipoDeclarChange();
        PintaFundoCampo(*DENome, true);
    }

    // In Qt a child of a disabled panel reports itself disabled, so this is met also when only
    // PanelNatureza is off. The combo's own state is switched on while the panel keeps it closed,
    // and enabling the panel is enough later on.
    if (!CbTipoDeclar->isEnabled()) {
        CbTipoDeclar->setEnabled(true);
        HabilitaNatureza(false);
    }

    const int Codigo = V.GetNatureza() ? V.GetNatureza()->GetCodigo() : -1;
    // Gives back the answers found in the file when they still fit: the same nature, the same or a
    // later year, and no declaration stored at entry. If the file was of 2005 with the court
    // answer Sim, choosing 2006 ticks it again and choosing 2004 does not.
    if (Ano >= Importa.Ano && Codigo == Importa.CodNatureza && !Importa.DeclaracaoExiste) {
        if (Importa.InAdvogado) {
            HabilitaJustica(true);
            MarcaAdvogado(true);
        }
        if (Importa.InAdmFC) {
            HabilitaFundos(true);
            MarcaAdmFC(true);
        }
        if (!DeclaracaoArmazenada())
            OutroEstabelecimento = ExisteOutroEstabelecimento();
    }
}

// Carries the chosen nature into the declaration, then opens or closes the two questions by nature
// and year.
void TFoAssistImportacao::CbTipoDeclarChange() {
    TVelt& V = *VeltTrabalho;
    const TNatureza* Natureza = NaturezaSelecionada(*CbTipoDeclar, V);
    // Tested before SetNatureza, while the declaration still holds the former nature. The notice
    // thus appears on changing to nature 7, not when it is already set.
    if (Natureza && Natureza->GetCodigo() == 7 && (!V.GetNatureza() || V.GetNatureza()->GetCodigo() != 7))
        TErro::ExibeMensagem(TErro::MontaMensagem(278, {}), mtInformation, mbOK | mbHelp,
                             ContextoAjudaNatureza);
    V.SetNatureza(Natureza);
    MarcaAdmFC(V.GetInAdmFC() == 1);
    const QString Ano = V.GetAnoRetencao();
    // With nature code 3, the year 2003 opens the fund question alone and 2004 opens both. Any
    // other nature, or none, closes both and answers them Não.
    if (NaturezaPrivada(Natureza) && Ano >= u"2001") {
        PanelNatureza->setEnabled(true);
        PintaFundoCampo(*CbTipoDeclar, true);
        HabilitaFundos(true);
        HabilitaJustica(Ano >= u"2004");
        if (V.GetInAdmFC())
            MarcaAdmFC(true);
        if (V.GetInAdvogado())
            MarcaAdvogado(true);
    } else {
        MarcaAdmFC(false);
        MarcaAdvogado(false);
        HabilitaFundos(false);
        HabilitaJustica(false);
    }
}

void TFoAssistImportacao::RBNatClick(bool Sim) {
    VeltTrabalho->SetInAdmFC(Sim ? 1 : 0);
}

void TFoAssistImportacao::RBAdClick(bool Sim) {
    VeltTrabalho->SetInAdvogado(Sim ? 1 : 0);
}

void TFoAssistImportacao::DENomeExit() {
    // Keeps the edited name, so that a later change of year puts this one back instead of the
    // file's.
    NomeLido = DENome->text();
}

// The checks run in order and stop at the first that fails, each with its own message, so the user
// sees one at a time.
bool TFoAssistImportacao::PodeSairDeclarante() {
    // A file that could not be read has nothing to import.
    if (ErroArquivo)
        return false;
    const QString Nome = DENome->text().trimmed();
    if (Nome.isEmpty()) {
        Informa(93);
        return false;
    }
    // Also catches a combo without a selection, whose text is empty.
    if (CbAnoRet->currentText().trimmed().size() != 4) {
        Informa(88);
        return false;
    }
    // Asked for only while the panel is open: a stored declaration or a CPF closes it, and a blank
    // nature then does not hold the user back.
    if (PanelNatureza->isEnabled() && CbTipoDeclar->currentText().isEmpty()) {
        Informa(59);
        return false;
    }
    // ValidaNome is given a copy to work on, so the message can show the name as typed, without
    // its outer blanks. A code other than 0 is both the refusal and the number of the message.
    QString Normalizado = Nome;
    if (const quint16 Codigo =
            TNomeContribuinte::ValidaNome(Normalizado, VeltTrabalho->GetDeclarante()->GetTipoNi(), false)) {
        Informa(Codigo, Nome);
        return false;
    }
    return true;
}

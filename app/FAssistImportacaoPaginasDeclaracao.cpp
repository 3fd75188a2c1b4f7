// The import wizard's pages of a declaration after its declarant: the unpacking of a delivery file,
// the preview, the import with its question about an item stored already, and the summary.

#include "FAssistImportacao.h"
#include "FAssistImportacaoPaginas.h"
#include "PaginaAssistente.h"

#include "ArquivoTexto.h"
#include "ArquivoVelt.h"
#include "Dll.h"
#include "ImportaVelt.h"
#include "LeitorLinhas.h"
#include "LeituraBeneficiarios.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "PreviaImportacao.h"
#include "Progresso.h"
#include "RetiraBarraFinal.h"
#include "Velt.h"
#include "VeltCustomEdit.h"
#include "VeltGridImportacao.h"
#include "VeltPageControl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <vector>

using namespace PaginasImportacao;
using P = TPaginaImportacao;

// ------------------------------------------------------------------------------------ unpacking

void TFoAssistImportacao::CriaPaginaDescompactacao() {
    QWidget* p = CriaPaginaAssistente(*this, P::Descompactacao);
    Rotulo(p, QStringLiteral("Descomprimindo o arquivo ..."), {Margem, 120, 400, 22});
    Gauge3 = Indicador(p, "Gauge3", {Margem, 150, Direita - Margem, 20});
}

// Runs the whole unpacking before it returns, then points NomeArquivo at the unpacked declaration.
void TFoAssistImportacao::EntraDescompactacao() {
    // With events let through during the unpacking, a click on one of these buttons could start
    // another change of page in the middle of it.
    BtnRetornar->setEnabled(false);
    BtnAvancar->setEnabled(false);
    BtnOK->setEnabled(false);
    Gauge3->DefineFaixa(0, 100);
    // The unpacking lets the window's events through, so that Cancelar is seen.
    const TProgressoExterno Progresso(Gauge3);
    // The byte arrays made by encodeName live until the end of this statement, so their pointers
    // are good for this call only. Progresso has to outlive the call too, as the function passed
    // beside them reports on its gauge.
    ResultadoDescompactacao = DescomprimirVelt(
        QFile::encodeName(NomeArquivo).constData(),
        QFile::encodeName(RetiraBarraFinal(ObtemPastaDados())).constData(), &TProgressoExterno::Informa);
    // From here on NomeArquivo is the file in the data folder and no longer the one the user
    // picked. It changes whatever the unpacking answered, so success is told by
    // ResultadoDescompactacao and not by the name.
    NomeArquivo = CaminhoArquivo(ObtemPastaDados(), NomeArquivoDeclaracao.toString());
}

// ------------------------------------------------------------------------------------ preview

void TFoAssistImportacao::CriaPaginaPrevia() {
    QWidget* p = CriaPaginaAssistente(*this, P::Previa);
    TituloLista(p, QStringLiteral(
                       "Veja abaixo uma amostra de como os  registros serão importados para sua declaração"));
    grdImpDecl = new TVeltGridImpDecl(p);
    grdImpDecl->setObjectName(QStringLiteral("grdImpDecl"));
    grdImpDecl->setGeometry(AreaLista);
}

// Adds one line of the file to the sample. AnoLeiaute decides how the line is cut into cells, so
// it must be known before the first call. The counter moves before the cells are written: from 0,
// the first line lands in row 1.
void TFoAssistImportacao::PreencheLinhaPrevia(const QString& Linha) {
    const QStringList Celulas = CelulasPreviaDeclaracao(Linha, AnoLeiaute);
    ++LinhaPrevia;
    for (int c = 0; c < int(Celulas.size()); ++c)
        grdImpDecl->GravaTextoCelula(c, LinhaPrevia, Celulas.at(c));
    // One repaint for the whole line, after its last cell.
    grdImpDecl->viewport()->update();
}

// Copies the name and the year as the user left them into VeltTrabalho, the object EntraImportacao
// hands to the importer as its target. Run after the import, it would come too late to guide it.
void TFoAssistImportacao::EntraConfirmacao() {
    VeltTrabalho->GetDeclarante()->Nome.SetTexto(DENome->text());
    VeltTrabalho->SetAnoRetencao(CbAnoRet->currentText());
}

// ------------------------------------------------------------------------------------ import

void TFoAssistImportacao::CriaPaginaImportacao() {
    QWidget* p = CriaPaginaAssistente(*this, P::Importacao);
    Rotulo(p, QStringLiteral("Importando ..."), {Margem, 110, 400, 22});
    // Empty until the importer reports through the Rotulo callback of EntraImportacao.
    LbImportando = Rotulo(p, {}, {Margem, 176, Direita - Margem, 22});
    LbImportando->setObjectName(QStringLiteral("LbImportando"));
    Gauge1 = Indicador(p, "Gauge1", {Margem, 140, Direita - Margem, 20});
}

// The import runs to its end inside this method. On the way the importer may call
// DecideAcaoVeltItem, which waits for the user in an event loop of its own, so the window stays
// alive while this call is still on the stack.
void TFoAssistImportacao::EntraImportacao() {
    TVelt& V = *VeltTrabalho;
    TContribuinte& Declarante = *V.GetDeclarante();
    // A type already known is kept. Otherwise the nature decides: "Pessoa Física" gives NiCpf, and
    // any other description, or no nature, gives NiCnpj.
    if (Declarante.GetTipoNi() == NiIndeterminado)
        Declarante.SetTipoNi(V.GetNatureza() && V.GetNatureza()->GetDescricao() == u"Pessoa Física" ? NiCpf
                                                                                                    : NiCnpj);
    BtnAvancar->setEnabled(false);
    Gauge1->DefineFaixa(0, 100);
    LbImportando->clear();
    // In this method P is the parameter set and hides the file's alias of the same name for the
    // pages.
    TParametrosImportacao P;
    // The address and not the value, so that a cancellation during the run reaches the importer.
    P.Cancelar = &Cancelado;
    P.ArquivoEntrega = ArquivoCompactado;
    P.AnoArquivo = Importa.Ano;
    // The callbacks capture this and are called while Importa runs, so the wizard must stay alive
    // until it returns.
    P.Decide = [this](TVeltItem& Atual, TVeltItem& Importado, TVeltItem& Consolidado,
                      TAcaoImportacao& Todos) { DecideAcaoVeltItem(Atual, Importado, Consolidado, Todos); };
    P.Alvo = &V;
    P.Arquivo = NomeArquivo;
    P.Rotulo = [this](const QString& Texto) { LbImportando->setText(Texto); };
    P.Gauge = Gauge1;
    P.Deslocamento = DeslocamentoLeiaute;
    P.Catalogo = &ColecaoVelt;
    // Declared outside the block below, so the counts outlive Arquivo.
    TContadoresImportacao C;
    {
        TArquivoVelt Arquivo;
        ResultadoImportacao = Arquivo.Importa(P, C, NomeArquivoErros);
    }
    // The counts are copied whatever ResultadoImportacao says, so a run that stopped early shows
    // what it had counted.
    QtdeDeclaracoes = C.DeclaracoesImportadas;
    QtdeBenefAdicionados = C.BeneficiariosIncluidos;
    QtdeBenefSubstituidos = C.BeneficiariosSubstituidos;
    QtdeBenefConsolidados = C.BeneficiariosSomados;
    // Two kinds of rejection are kept apart: discarded records feed the summary's beneficiary
    // line, rejected lines its record line.
    QtdeBenefRejeitados = C.RegistrosDescartados;
    QtdeRegistrosRejeitados = C.LinhasRejeitadas;
    QtdeFundos = C.AnexosFundoIncluidos;
    QtdeJustica = C.AnexosJudiciaisIncluidos;
    QtdeAvisos = C.Avisos;
    AnoArquivo = C.AnoArquivo;
    ExibeContadores();
}

// ------------------------------------------------------------------------------------ the question

void TFoAssistImportacao::CriaPergunta() {
    // The question is a sibling of the import page and covers the same area, so DecideAcaoVeltItem
    // can hide the one and show the other without a change of page.
    Panel13 = Painel(AreaPaginas, "Panel13", {0, 0, LarguraJanela, AlturaPaginas});
    LbBenefJaConsta = Rotulo(Panel13, {}, {Margem, 8, Direita - Margem, 40});
    LbBenefJaConsta->setObjectName(QStringLiteral("LbBenefJaConsta"));
    LbBenefJaConsta->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Rotulo(Panel13, QStringLiteral("Você deseja:"), {Margem, 52, 200, 20}, false);
    RBManter = Opcao(Panel13, "RBManter", QStringLiteral("Manter o atual"), {Margem + 12, 74, 320, 22});
    RBSubstitui = Opcao(Panel13, "RBSubstitui", QStringLiteral("Substituir pelo importado"),
                        {Margem + 12, 96, 320, 22});
    RBComplementa = Opcao(Panel13, "RBComplementa", QStringLiteral("Substituir pela soma dos dois"),
                          {Margem + 12, 118, 320, 22});
    // The ids are the values of TAcaoImportacao, so the answer is read by casting checkedId()
    // back. QButtonGroup answers -1 when nothing is ticked, so no action may take that value.
    OpcoesImportacao = new QButtonGroup(Panel13);
    OpcoesImportacao->addButton(RBManter, int(TAcaoImportacao::Mantem));
    OpcoesImportacao->addButton(RBSubstitui, int(TAcaoImportacao::Substitui));
    OpcoesImportacao->addButton(RBComplementa, int(TAcaoImportacao::Soma));

    Panel16 = Painel(Panel13, "Panel16", {Margem, 146, Direita - Margem, 28});
    // The palette's window colour is painted only because the panel fills its own background.
    Panel16->setAutoFillBackground(true);
    QPalette Cor = Panel16->palette();
    Cor.setColor(QPalette::Window, QColor(183, 183, 185));
    Panel16->setPalette(Cor);
    CBTodosReg =
        new QCheckBox(QStringLiteral("Aplicar a todos os registros que estiverem nesta situação"), Panel16);
    CBTodosReg->setObjectName(QStringLiteral("CBTodosReg"));
    CBTodosReg->setGeometry(8, 3, Direita - Margem - 16, 22);

    PcValores = new TVeltPageControl(Panel13);
    PcValores->setObjectName(QStringLiteral("PcValores"));
    PcValores->setGeometry(Margem, 182, Direita - Margem, AlturaPaginas - 190);
    struct TAba {
        const char* Titulo;
        std::vector<const char*> Linhas;
    };
    // The order of tabs and rows here fixes the index of each value: 3 + 2 + 4 rows give 0 to 2, 3
    // to 4 and 5 to 8. AssociaValores lists its totals in the same order, so a row added or moved
    // here must be added or moved there, and the 9 changed with it.
    const TAba Abas[] = {
        {"Rendimentos Tributáveis", {"Rendimentos", "Deduções", "Imposto"}},
        {"Compensação de Imposto por Decisão Judicial", {"Ano Calendário", "Anos Anteriores"}},
        {"Tributação com Exigibilidade Suspensa", {"Rendimentos", "Deduções", "IRRF", "Depósito"}},
    };
    const char* const Colunas[] = {"Valores da base (Atual)", "Valores do arquivo (Importado)",
                                   "Valores consolidados (Soma)"};
    constexpr int XValores = 120;
    constexpr int LarguraValor = 190;
    // Runs on from tab to tab and is not set back, unlike r. "Depósito" is r 3 of its tab but
    // Linha 8.
    int Linha = 0;
    for (const TAba& a : Abas) {
        auto* Aba = new QWidget;
        // The columns start at x 120, 318 and 516. The last one ends at 706, inside the 736 of the
        // tab control.
        for (int c = 0; c < 3; ++c) {
            QLabel* t = Rotulo(Aba, QString::fromUtf8(Colunas[c]),
                               {XValores + c * (LarguraValor + 8), 4, LarguraValor, 34});
            t->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            t->setStyleSheet(QStringLiteral("color: navy;"));
        }
        for (std::size_t r = 0; r < a.Linhas.size(); ++r, ++Linha) {
            const int Y = 44 + int(r) * 28;
            Rotulo(Aba, QString::fromUtf8(a.Linhas[r]), {8, Y + 4, XValores - 12, 20}, false);
            for (int c = 0; c < 3; ++c) {
                auto* e = new TVeltEdit(Aba);
                // Column first, then the running row: the consolidated deposit is EdValor2_8.
                e->setObjectName(QStringLiteral("EdValor%1_%2").arg(c).arg(Linha));
                e->setGeometry(XValores + c * (LarguraValor + 8), Y, LarguraValor, 24);
                e->TipoDeDado = TTipoDeDado::Numerico;
                e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // The fields only show the totals to compare; the answer is given by the choices
                // above them.
                e->setReadOnly(true);
                e->setFocusPolicy(Qt::NoFocus);
                EdValores[std::size_t(c)][std::size_t(Linha)] = e;
            }
        }
        PcValores->addTab(Aba, QString::fromUtf8(a.Titulo));
    }
}

// LacoPergunta is set only while DecideAcaoVeltItem waits, so the pointer serves both as the state
// and as the way to end the wait.
bool TFoAssistImportacao::PerguntaAberta() const {
    return LacoPergunta != nullptr;
}

// Binds the nine fields of one column to the totals of an item. Column 0 is the stored item, 1 the
// imported one and 2 their sum. With a null item the array is nine null pointers, which is how the
// fields are let go of the totals.
void TFoAssistImportacao::AssociaValores(int Coluna, TVeltItem* Item) {
    using TTotais = std::array<TMonetario*, 9>;
    // The order is that of the rows in CriaPergunta. Index 4, for instance, is "Anos Anteriores",
    // the second row of the second tab.
    const TTotais Totais =
        Item ? TTotais{&Item->Tributaveis.TotalRendimentos,    &Item->Tributaveis.TotalDeducoes,
                       &Item->Tributaveis.TotalImposto,        &Item->Compensacao.TotalAnoCalendario,
                       &Item->Compensacao.TotalAnosAnteriores, &Item->SubJudice.TotalRendimentos,
                       &Item->SubJudice.TotalDeducoes,         &Item->SubJudice.TotalImposto,
                       &Item->SubJudice.TotalDepositos}
             : TTotais{};
    for (std::size_t i = 0; i < 9; ++i)
        EdValores[std::size_t(Coluna)][i]->Associa(Totais[i]);
}

void TFoAssistImportacao::DecideAcaoVeltItem(TVeltItem& Atual, TVeltItem& Importado, TVeltItem& Consolidado,
                                             TAcaoImportacao& EscolhaTodos) {
    // The sum is worked out before its column is bound, so the fields start from finished totals.
    ConsolidaValores(Atual, Importado, Consolidado);
    AssociaValores(0, &Atual);
    AssociaValores(1, &Importado);
    AssociaValores(2, &Consolidado);
    const TBeneficiarioVelt& Beneficiario = Importado.Beneficiario;
    LbBenefJaConsta->setText((Beneficiario.GetTipoNi() == NiCpf ? QStringLiteral("O beneficiário CPF ")
                                                                : QStringLiteral("O beneficiário CNPJ ")) +
                             Beneficiario.GetNiFormatado() + QStringLiteral(" para código ") +
                             Importado.CodigoRetencao.GetCodRetencao() +
                             QStringLiteral(" está sendo importado e já consta na base."));
    // EntraImportacao turned the button off; while the question is open it is the way to answer.
    BtnAvancar->setEnabled(true);
    // An exclusive group does not let its ticked button be unticked, so exclusivity is lifted
    // while the buttons are cleared. Without this the answer given for the previous item would
    // still stand for this one.
    OpcoesImportacao->setExclusive(false);
    for (QAbstractButton* b : OpcoesImportacao->buttons())
        b->setChecked(false);
    OpcoesImportacao->setExclusive(true);
    CBTodosReg->setChecked(false);
    PainelPagina(TPaginaImportacao::Importacao)->hide();
    Panel13->show();
    RBManter->setFocus();

    // The reader waits here, inside its run, until Avançar or Cancelar closes the question.
    QEventLoop Laco;
    // The pointer is to a local of this call, so it is set just before the wait and cleared right
    // after it, before Laco goes.
    LacoPergunta = &Laco;
    Laco.exec();
    LacoPergunta = nullptr;

    // The items belong to the caller, so the fields must not keep pointing into them after this
    // method returns.
    for (int Coluna = 0; Coluna < 3; ++Coluna)
        AssociaValores(Coluna, nullptr);
    BtnAvancar->setEnabled(false);
    // Cancelled, the item stays as it is stored, whatever was ticked.
    const int Escolha = OpcoesImportacao->checkedId();
    // On this way out neither Importado.Acao nor EscolhaTodos is touched. The same holds for
    // Avançar with nothing ticked.
    if (Cancelado || Escolha < 0)
        return;
    // The answer travels back in the imported item. EscolhaTodos is written only with the box
    // ticked, and the caller keeps it as the answer for the items that follow.
    Importado.Acao = TAcaoImportacao(Escolha);
    if (CBTodosReg->isChecked())
        EscolhaTodos = Importado.Acao;
}

// Called to close the question. quit() only marks the loop to end, and DecideAcaoVeltItem goes on
// once this handler has returned, so the panels are already swapped by then. Without a question
// open only the panels change.
void TFoAssistImportacao::FechaPergunta() {
    Panel13->hide();
    PainelPagina(TPaginaImportacao::Importacao)->show();
    if (LacoPergunta)
        LacoPergunta->quit();
}

// ------------------------------------------------------------------------------------ summary

void TFoAssistImportacao::CriaPaginaResumo() {
    QWidget* p = CriaPaginaAssistente(*this, P::Resumo, TFiguraAssistente::Chegada);
    // Each caption pairs by position with a value in ExibeContadores, so both lists change
    // together.
    const char* const Contadores[] = {"Declarações Importadas:",
                                      "Beneficiários Adicionados:",
                                      "Beneficiários Substituídos:",
                                      "Beneficiários Consolidados:",
                                      "Beneficiários Rejeitados:",
                                      "Registros Rejeitados:",
                                      "Avisos:",
                                      "Fundos ou Clubes:",
                                      "Justiça do Trabalho/Federal:"};
    // The lines are 22 apart, from y 14 to y 190 for the ninth, which ends above the text at 222.
    for (int i = 0; i < 9; ++i) {
        Rotulo(p, QString::fromUtf8(Contadores[i]), {XConteudo, 14 + i * 22, 220, 20}, false);
        LbContadores[std::size_t(i)] =
            Rotulo(p, QStringLiteral("0"), {XConteudo + 230, 14 + i * 22, 90, 20}, false);
        LbContadores[std::size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
    Rotulo(
        p,
        QStringLiteral("Examine a situação dos dados importados usando o Resumo da Declaração, a Verificação "
                       "de Pendências e o Relatório Gerencial."),
        {XConteudo, 222, Direita - XConteudo, 52});
    CBMostraRelatorio = new QCheckBox(QStringLiteral("Mostrar Relatório de Erros / Avisos"), p);
    CBMostraRelatorio->setObjectName(QStringLiteral("CBMostraRelatorio"));
    CBMostraRelatorio->setGeometry(XConteudo, 290, Direita - XConteudo, 24);
    CBMostraRelatorio->setChecked(true);
    CBMostraRelatorio->hide();
}

// Writes to the labels of the summary page, which must exist by then. EntraImportacao calls it as
// soon as the counts are in, and EntraResumo again on entry.
void TFoAssistImportacao::ExibeContadores() {
    const int Valores[] = {QtdeDeclaracoes,
                           QtdeBenefAdicionados,
                           QtdeBenefSubstituidos,
                           QtdeBenefConsolidados,
                           QtdeBenefRejeitados,
                           QtdeRegistrosRejeitados,
                           QtdeAvisos,
                           QtdeFundos,
                           QtdeJustica};
    // The bound is the size of the label array, so Valores must have at least as many entries.
    for (std::size_t i = 0; i < LbContadores.size(); ++i)
        LbContadores[i]->setText(QString::number(Valores[i]));
}

void TFoAssistImportacao::EntraResumo() {
    ExibeContadores();
    // The box is offered only when the report has something to show: the file must open and give a
    // first line. A missing name, a missing file or an empty one leaves it hidden. The && keeps
    // LeLinha from running on a reader that did not open.
    bool TemLinha = false;
    if (!NomeArquivoErros.isEmpty()) {
        TLeitorLinhas Leitor;
        QString Linha;
        qint64 Tamanho = 0;
        TemLinha = Leitor.Abre(JuntaCaminho(ObtemPastaErroImp(),
                                            NomeArquivoErros + ExtensaoLinhasImportacao.toString())) &&
                   Leitor.LeLinha(Linha, Tamanho);
    }
    CBMostraRelatorio->setVisible(TemLinha);
}

// The import wizard's question about an item stored already, and the import of income statements
// into a stored declaration.

#include "FAssistImportacao.h"

#include "ArqComprovante.h"
#include "ArquivoTexto.h"
#include "Erros.h"
#include "IBColecaoVelt.h"
#include "LeitorLinhas.h"
#include "LeituraBeneficiarios.h"
#include "PreviaImportacao.h"
#include "Velt.h"
#include "VeltCustomEdit.h"
#include "VeltGridImportacao.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>

// ------------------------------------------------------------------------------------ the question

bool TFoAssistImportacao::PerguntaAberta() const {
    // LacoPergunta is the flag itself: DecideAcaoVeltItem points it at its local event loop just
    // before running it and nulls it as soon as the loop returns.
    return LacoPergunta != nullptr;
}

// Binds the nine totals of one item to one column of the question's fields. A null Item gives a
// value-initialised array, nine null pointers, which is how the column is let go again.
void TFoAssistImportacao::AssociaValores(int Coluna, TVeltItem* Item) {
    using TTotais = std::array<TMonetario*, 9>;
    // The order here is the second index of EdValores: entry 3, for example, is
    // Compensacao.TotalAnoCalendario in each of the three columns. A change of order must be
    // matched by the fields on the panel.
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

// Puts the stored, the imported and the consolidated item side by side and does not return until
// the question is closed. The answer goes into Importado.Acao and, with the box ticked, into
// EscolhaTodos as well.
void TFoAssistImportacao::DecideAcaoVeltItem(TVeltItem& Atual, TVeltItem& Importado, TVeltItem& Consolidado,
                                             TAcaoImportacao& EscolhaTodos) {
    // Runs before column 2 is bound, so that the third column has its values to show.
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
    BtnAvancar->setEnabled(true);
    // An exclusive QButtonGroup does not let its ticked button be cleared, so exclusivity is
    // lifted for the loop. Otherwise the answer to the previous item would still be ticked and
    // checkedId() would return it.
    OpcoesImportacao->setExclusive(false);
    for (QAbstractButton* b : OpcoesImportacao->buttons())
        b->setChecked(false);
    OpcoesImportacao->setExclusive(true);
    CBTodosReg->setChecked(false);
    Paineis[6]->hide();
    Panel13->show();
    RBManter->setFocus();

    // The reader waits here, inside its run, until Avançar or Cancelar closes the question.
    QEventLoop Laco;
    // The loop lives on this stack frame. The pointer must be nulled right after exec(), or
    // FechaPergunta would call quit() on a loop that is gone.
    LacoPergunta = &Laco;
    Laco.exec();
    LacoPergunta = nullptr;

    // The items belong to the caller, so the fields drop their pointers to the totals before this
    // method returns.
    for (int Coluna = 0; Coluna < 3; ++Coluna)
        AssociaValores(Coluna, nullptr);
    BtnAvancar->setEnabled(false);
    // Cancelled, the item stays as it is stored, whatever was ticked.
    const int Escolha = OpcoesImportacao->checkedId();
    // checkedId() is -1 when nothing is ticked. On this path neither Importado.Acao nor
    // EscolhaTodos is written. The button ids must be the values of TAcaoImportacao, as the cast
    // below takes them directly.
    if (Cancelado || Escolha < 0)
        return;
    Importado.Acao = TAcaoImportacao(Escolha);
    if (CBTodosReg->isChecked())
        EscolhaTodos = Importado.Acao;
}

// Undoes the swap of panels and ends the loop. It reads no answer: quit() only makes exec()
// return, and DecideAcaoVeltItem then goes on to look at the buttons. With no question open, only
// the panels change.
void TFoAssistImportacao::FechaPergunta() {
    Panel13->hide();
    Paineis[6]->show();
    if (LacoPergunta)
        LacoPergunta->quit();
}

// ------------------------------------------------------------------------------------ income statements

bool TFoAssistImportacao::PodeSairDeclaracaoComprovantes() {
    const int Linha = IBQryVelts.LinhaAtual();
    if (Linha < 0 || IBQryVelts.Linhas().EstaVazia()) {
        TErro::ExibeMensagem(TErro::MontaMensagem(158, {}), mtInformation, mbOK, 0);
        return false;
    }
    TVelt& V = *VeltTrabalho;
    try {
        // The key is emptied before the declarant and the year are taken from the chosen row, so
        // that nothing of a declaration picked earlier is left in it. A TErro from any of these
        // setters is shown and keeps the user on the page.
        V.SetVeltDK({});
        V.GetDeclarante()->SetNiSemDV(IBQryVelts.Valor(Linha, QStringLiteral("NR_PF_PJ")).trimmed());
        V.SetAnoRetencao(IBQryVelts.Valor(Linha, QStringLiteral("AN_RETENCA")));
    } catch (const TErro& Erro) {
        Erro.Exibe();
        return false;
    }
    // A declaration whose database is gone has been reported: the user may choose another.
    return ColecaoVelt.CarregaDeclaracao(V);
}

void TFoAssistImportacao::EntraPreviaComprovantes() {
    // The grid and the error flag start afresh at each entry, so a bad file seen earlier does not
    // mark the one chosen now.
    grdImpCompr->Limpa();
    ErroArquivo = false;
    TLeitorLinhas Leitor;
    if (!TentaAbrirArquivo(NomeArquivo, [&] { return Leitor.Abre(NomeArquivo); })) {
        ErroArquivo = true;
        return;
    }
    bool Erro = false;
    const std::vector<QStringList> Linhas = LePreviaComprovantes(Leitor, LinhasPrevia, Erro);
    // List entry 0 goes to grid row 1, entry 1 to row 2 and so on.
    for (std::size_t i = 0; i < Linhas.size(); ++i)
        grdImpCompr->PreencheLinha(int(i) + 1, Linhas[i]);
    // The lines read before the failure stay in the grid, but both ways forward are closed.
    if (Erro) {
        ErroArquivo = true;
        BtnAvancar->setEnabled(false);
        BtnOK->setEnabled(false);
        TErro::ExibeMensagem(QStringLiteral("Não foi possível ler o arquivo ") + NomeArquivo, mtError, mbOK,
                             0);
    }
}

void TFoAssistImportacao::EntraImportacaoComprovantes() {
    Gauge2->DefineFaixa(0, 100);
    {
        // All that the page needs is copied out before the block ends, for Arquivo is destroyed
        // there. Cancelado is passed by address, so a cancellation made during the run can be seen
        // by Importa.
        TArqComprovante Arquivo(*VeltTrabalho, NomeArquivo);
        ResultadoComprovantes = Arquivo.Importa(Gauge2, &Cancelado);
        QtdeComprImportados = Arquivo.GetQtdeImportados();
        QtdeComprRejeitados = Arquivo.GetQtdeRejeitados();
        NomeArquivoErros = Arquivo.ObtemNomeLog();
        LbErroComprovantes->setText(Arquivo.ObtemMensagemResultado(ResultadoComprovantes));
    }
    lblComprImportados->setText(QString::number(QtdeComprImportados));
    lblComprRejeitados->setText(QString::number(QtdeComprRejeitados));
    MostraRelErroCompr->setVisible(QtdeComprRejeitados > 0);
}

// The import wizard's pages of income statements: the stored declaration they go into, their
// preview, their import and its result.

#include "FAssistImportacao.h"
#include "FAssistImportacaoPaginas.h"
#include "PaginaAssistente.h"

#include "ArqComprovante.h"
#include "ArquivoTexto.h"
#include "Erros.h"
#include "IBColecaoVelt.h"
#include "LeitorLinhas.h"
#include "PreviaImportacao.h"
#include "Velt.h"
#include "VeltGridImportacao.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace PaginasImportacao;
using P = TPaginaImportacao;

// ------------------------------------------------------------------------------------ the declaration

void TFoAssistImportacao::CriaPaginaDeclaracaoComprovantes() {
    // The page belongs to the wizard's own set under its enum value. Its controls are children of
    // p and go with it.
    QWidget* p = CriaPaginaAssistente(*this, P::DeclaracaoComprovantes);
    TituloLista(p,
                QStringLiteral("Selecione a declaração para onde os dados de comprovante serão importados."));
    DBGrDeclaracao = new QTableView(p);
    DBGrDeclaracao->setObjectName(QStringLiteral("DBGrDeclaracao"));
    DBGrDeclaracao->setGeometry(AreaLista);
    IBQryVelts.AssociaDeclaracoes(DBGrDeclaracao, 65);
    // A double click on a row goes through the same handler as the advance button.
    connect(DBGrDeclaracao, &QTableView::doubleClicked, this, [this] { BotaoAvancarOnClick(); });
}

void TFoAssistImportacao::EntraDeclaracaoComprovantes() {
    // A row already current is kept, so coming back to this page does not lose the user's choice.
    // Only without one is the first row taken. On an empty list the index stays negative and
    // PodeSairDeclaracaoComprovantes holds the page.
    if (IBQryVelts.LinhaAtual() < 0 && !IBQryVelts.Linhas().EstaVazia())
        IBQryVelts.SetLinhaAtual(0);
    DBGrDeclaracao->setFocus();
}

// The row is first identified into VeltTrabalho, and CarregaDeclaracao then works on that same
// object, so the two steps cannot change places. EntraImportacaoComprovantes imports into whatever
// was loaded here.
bool TFoAssistImportacao::PodeSairDeclaracaoComprovantes() {
    const int Linha = IBQryVelts.LinhaAtual();
    // Either condition ends with a message, so IdentificaDeclaracao is not given a negative row.
    if (Linha < 0 || IBQryVelts.Linhas().EstaVazia()) {
        TErro::ExibeMensagem(TErro::MontaMensagem(158, {}), mtInformation, mbOK, 0);
        return false;
    }
    TVelt& V = *VeltTrabalho;
    if (!IBQryVelts.IdentificaDeclaracao(Linha, V))
        return false;
    // A declaration whose database is gone has been reported: the user may choose another.
    return ColecaoVelt.CarregaDeclaracao(V);
}

// ------------------------------------------------------------------------------------ preview

void TFoAssistImportacao::CriaPaginaPreviaComprovantes() {
    QWidget* p = CriaPaginaAssistente(*this, P::PreviaComprovantes);
    TituloLista(p, QStringLiteral("Veja abaixo uma amostra de como os  registros serão importados:"));
    grdImpCompr = new TVeltGridImpCompr(p);
    grdImpCompr->setObjectName(QStringLiteral("grdImpCompr"));
    grdImpCompr->setGeometry(AreaLista);
}

void TFoAssistImportacao::EntraPreviaComprovantes() {
    // The rows of an earlier file and its error flag are cleared before anything can fail,
    // otherwise a shorter or unreadable file would show leftovers.
    grdImpCompr->Limpa();
    ErroArquivo = false;
    TLeitorLinhas Leitor;
    // A file that does not open leaves the grid empty and the flag set. The buttons are not
    // touched on this path.
    if (!TentaAbrirArquivo(NomeArquivo, [&] { return Leitor.Abre(NomeArquivo); })) {
        ErroArquivo = true;
        return;
    }
    bool Erro = false;
    const std::vector<QStringList> Linhas = LePreviaComprovantes(Leitor, LinhasPrevia, Erro);
    // Linhas counts from 0 and the grid is filled from row 1, so Linhas[0] goes to row 1.
    for (std::size_t i = 0; i < Linhas.size(); ++i)
        grdImpCompr->PreencheLinha(int(i) + 1, Linhas[i]);
    // Rows read before the failure stay in view, being written already, but the wizard cannot go
    // on from them.
    if (Erro) {
        ErroArquivo = true;
        BtnAvancar->setEnabled(false);
        BtnOK->setEnabled(false);
        TErro::ExibeMensagem(QStringLiteral("Não foi possível ler o arquivo ") + NomeArquivo, mtError, mbOK,
                             0);
    }
}

// ------------------------------------------------------------------------------------ import and result

void TFoAssistImportacao::CriaPaginaImportacaoComprovantes() {
    QWidget* p = CriaPaginaAssistente(*this, P::ImportacaoComprovantes);
    Rotulo(p, QStringLiteral("Importando ..."), {Margem, 110, 400, 22});
    Gauge2 = Indicador(p, "Gauge2", {Margem, 140, Direita - Margem, 20});
}

void TFoAssistImportacao::EntraImportacaoComprovantes() {
    Gauge2->DefineFaixa(0, 100);
    {
        // Arquivo lives only inside this block, so what the result page needs is copied out before
        // the brace. Importa comes first, since the counts, the log's name and the message are
        // those of its run. Cancelado goes in by address, so a change made during the run can be
        // seen.
        TArqComprovante Arquivo(*VeltTrabalho, NomeArquivo);
        ResultadoComprovantes = Arquivo.Importa(Gauge2, &Cancelado);
        QtdeComprImportados = Arquivo.GetQtdeImportados();
        QtdeComprRejeitados = Arquivo.GetQtdeRejeitados();
        NomeArquivoErros = Arquivo.ObtemNomeLog();
        LbErroComprovantes->setText(Arquivo.ObtemMensagemResultado(ResultadoComprovantes));
    }
    lblComprImportados->setText(QString::number(QtdeComprImportados));
    lblComprRejeitados->setText(QString::number(QtdeComprRejeitados));
    // The box keeps its tick while hidden, so the tick alone does not tell that there are rejected
    // records.
    MostraRelErroCompr->setVisible(QtdeComprRejeitados > 0);
}

void TFoAssistImportacao::CriaPaginaComprovantesImportados() {
    QWidget* p = CriaPaginaAssistente(*this, P::ComprovantesImportados, TFiguraAssistente::Chegada);
    Rotulo(p, QStringLiteral("Importação de Comprovantes de Rendimentos Concluída."),
           {XConteudo, 24, Direita - XConteudo, 22})
        ->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Rotulo(p, QStringLiteral("Comprovantes de Rendimentos importados:"), {XConteudo, 64, 300, 20}, false);
    // EntraImportacaoComprovantes writes to these labels, so this page must be built before the
    // import page is entered.
    lblComprImportados = Rotulo(p, QStringLiteral("0"), {XConteudo + 310, 64, 90, 20}, false);
    lblComprImportados->setObjectName(QStringLiteral("lblComprImportados"));
    Rotulo(p, QStringLiteral("Quantidade de Registros rejeitada:"), {XConteudo, 90, 300, 20}, false);
    lblComprRejeitados = Rotulo(p, QStringLiteral("0"), {XConteudo + 310, 90, 90, 20}, false);
    lblComprRejeitados->setObjectName(QStringLiteral("lblComprRejeitados"));
    // Rotulo aligns to the left; counts go to the right so that their digits line up.
    for (QLabel* l : {lblComprImportados, lblComprRejeitados})
        l->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LbErroComprovantes = Rotulo(p, {}, {XConteudo, 124, Direita - XConteudo, 60});
    LbErroComprovantes->setObjectName(QStringLiteral("LbErroComprovantes"));
    LbErroComprovantes->setStyleSheet(QStringLiteral("color: #b00000;"));
    MostraRelErroCompr = new QCheckBox(QStringLiteral("Mostrar Relatório de Erros"), p);
    MostraRelErroCompr->setObjectName(QStringLiteral("MostraRelErroCompr"));
    MostraRelErroCompr->setGeometry(XConteudo, 200, Direita - XConteudo, 24);
    MostraRelErroCompr->setChecked(true);
    MostraRelErroCompr->hide();
}

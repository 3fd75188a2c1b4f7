// The annex identification of the beneficiaries page: which fund (or which lawyer with court
// deposits) the items shown belong to, and its list, add, delete and undo.

#include "AnexoFC.h"
#include "Erros.h"
#include "FBeneficiarios.h"
#include "IBColecao.h"
#include "IBColecaoAnexo.h"
#include "IBColecaoVeltItem.h"
#include "Ni.h"
#include "VeltCustomEdit.h"
#include "VeltItem.h"
#include "VeltLookupCombo.h"
#include "db/BancoFb.h"
#include "db/ConjuntoFb.h"
#include "db/TransacaoFb.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr qint32 AjudaFundo = 50100;
constexpr qint32 AjudaJudicial = 50500;

QPushButton* BotaoAnexo(QWidget* Pai, const char* Nome, const QString& Texto, const QString& Dica) {
    auto* B = new QPushButton(Texto, Pai);
    B->setObjectName(QLatin1String(Nome));
    B->setToolTip(Dica);
    B->setFixedSize(28, 24);
    B->setFocusPolicy(Qt::ClickFocus); // no tab stop
    return B;
}

QString SemFormatacao(QString Texto) {
    return TNi::RetiraFormatacao(Texto);
}

} // namespace

quint8 TFrBeneficiarios::TipoAnexo() const {
    return objectName() == u"FrBeneficiariosAdv" ? AnexoJudicial : AnexoFundo;
}

void TFrBeneficiarios::MontaPainelAnexo() {
    auto* L = new QGridLayout(PnIdentificacaoFundo);
    L->setContentsMargins(0, 0, 0, 0);
    DblcFundos = new TVeltLookupCombo(PnIdentificacaoFundo);
    DblcFundos->setObjectName(QStringLiteral("DblcFundos"));
    DblcFundos->setFixedWidth(150);
    DblcFundos->TamanhoMaximo = 14;
    DblcFundos->CampoChave = QStringLiteral("FONTE_DK");
    DblcFundos->CampoExibicao = QStringLiteral("CPF_CNPJ");
    DblcFundos->FiltroTecla = [](QChar C) { return C.isDigit(); };
    DblcFundos->Linhas().DefineCalculado(
        QStringLiteral("CPF_CNPJ"), [](const TLinhasLookup& Linhas, int Linha) {
            const QString Base = Linhas.Valor(Linha, QStringLiteral("NR_PF_PJ"));
            QString Ni = Base + TNiContribuinte::CalculaDVNi(Base);
            return TNiContribuinte::FormataNi(Ni);
        });
    DblcFundos->DefineColunas(
        {{QStringLiteral("CPF_CNPJ"), QStringLiteral("CPF/CNPJ"), 18, false},
         {QStringLiteral("NM_NM_EMPR"), QStringLiteral("Nome/Nome Empresarial"), 60, false}});
    DblcFundos->OnExit = [this](QObject*) { DblcFundosExit(DestinoFocoAtual()); };
    DblcFundos->OnCloseUp = [this](QObject*, bool Escolhido) { DblcFundosCloseUp(Escolhido); };
    DblcFundos->OnDropDown = [this](QObject*) { PosicionaLista(); };
    DblcFundos->OnPressEnter = [this](QObject*) { DeNomeFundo->setFocus(); };
    lblCNPJCPF = new QLabel(QStringLiteral("CNPJ"), PnIdentificacaoFundo);
    lblCNPJCPF->setBuddy(DblcFundos);
    DeNomeFundo = new TVeltEdit(PnIdentificacaoFundo);
    DeNomeFundo->setObjectName(QStringLiteral("DeNomeFundo"));
    DeNomeFundo->setMaxLength(60);
    DeNomeFundo->OnPressEnter = [this](QObject*) {
        if (!DeNomeFundo->text().isEmpty() && DblcCodRet->isVisible())
            DblcCodRet->setFocus();
    };
    lblNomeEmpresa = new QLabel(QStringLiteral("Nome Empresarial do Fundo ou Clube de Investimento"),
                                PnIdentificacaoFundo);
    lblNomeEmpresa->setBuddy(DeNomeFundo);
    BbAddFundo = BotaoAnexo(PnIdentificacaoFundo, "BbAddFundo", QStringLiteral("+"),
                            QStringLiteral("Inclui novo Fundo ou Clube"));
    BbDeleteFundo = BotaoAnexo(PnIdentificacaoFundo, "BbDeleteFundo", QStringLiteral("-"),
                               QStringLiteral("Exclui o Fundo ou Clube"));
    BbDesfazerFundo =
        BotaoAnexo(PnIdentificacaoFundo, "BbDesfazerFundo", QStringLiteral("x"),
                   QStringLiteral("Desfaz as últimas alterações no Campo Nome do Fundo ou Clube"));
    DefineResultadoModal(BbDesfazerFundo, mrCancel);
    connect(BbAddFundo, &QPushButton::clicked, this, &TFrBeneficiarios::BbAddFundoClick);
    connect(BbDeleteFundo, &QPushButton::clicked, this, &TFrBeneficiarios::BbDeleteFundoClick);
    connect(BbDesfazerFundo, &QPushButton::clicked, this, &TFrBeneficiarios::BbDesfazerFundoClick);
    L->addWidget(lblCNPJCPF, 0, 0);
    L->addWidget(lblNomeEmpresa, 0, 1);
    L->addWidget(DblcFundos, 1, 0);
    L->addWidget(DeNomeFundo, 1, 1);
    L->addWidget(BbAddFundo, 1, 2);
    L->addWidget(BbDeleteFundo, 1, 3);
    L->addWidget(BbDesfazerFundo, 1, 4);
    L->setColumnStretch(1, 1);
}

void TFrBeneficiarios::ArrumaTelaAnexo() {
    const bool Judicial = TipoAnexo() == AnexoJudicial;
    const qint32 Ajuda = Judicial ? AjudaJudicial : AjudaFundo;
    for (QWidget* W : {static_cast<QWidget*>(DblcFundos), static_cast<QWidget*>(DeNomeFundo)})
        W->setProperty("ContextoAjuda", Ajuda);
    if (!Judicial)
        return;
    lblCNPJCPF->setText(QStringLiteral("CPF/CNPJ"));
    lblNomeEmpresa->setText(QStringLiteral("Advogado/Esc. Advocacia"));
    BbDeleteFundo->setToolTip(QStringLiteral("Exclui Advogado/Esc. de Advocacia"));
    BbAddFundo->setToolTip(QStringLiteral("Incluir Novo Advogado/Esc. de Advocacia"));
    BbDesfazerFundo->setToolTip(
        QStringLiteral("Desfaz as últimas alterações no campo nome do Advogado/Esc. de Advocacia"));
    const bool ComProcesso = Velt && Velt->GetAnoRetencao() >= u"2005";
    PnIdentificacaoProcesso->setVisible(ComProcesso);
    PnIdentificacaoProcesso->setEnabled(ComProcesso);
    for (QWidget* W : {static_cast<QWidget*>(DeProcesso), static_cast<QWidget*>(DeVara),
                       static_cast<QWidget*>(DeMunicipio)})
        W->setProperty("ContextoAjuda", AjudaJudicial);
}

void TFrBeneficiarios::AbreAnexos() {
    const quint8 Tipo = TipoAnexo();
    AnexoAtual = TAnexoFC::CreateTipo(Velt, Tipo);
    AnexoItens = TAnexoFC::CreateTipo(Velt, Tipo);
    AnexoAtual->SetErros(Velt->GetErros());
    AnexoItens->SetErros(Velt->GetErros());
    AnexoAtual->LimpaAnexo();
    AnexoAtual->CopiaPara(*AnexoItens);
    Velt->TipoAnexoColecao = Tipo;
    ColecaoAnexos = Velt->GetColecaoAnexos();
    if (ColecaoAnexos)
        ColecaoAnexos->PreparaConsultaTipo(Tipo);
    AbreListaAnexos();
    if (!IBQryFundos)
        return;
    if (!DblcFundos->Linhas().EstaVazia()) {
        DblcFundos->SetLinhaAtual(0);
        DblcFundos->SetTexto(DblcFundos->ValorAtual(QStringLiteral("CPF_CNPJ")));
        AnexoAtual->SetFonteDK(DblcFundos->ValorAtual(QStringLiteral("FONTE_DK")).trimmed());
        if (ColecaoAnexos)
            ColecaoAnexos->CarregaAnexo(*AnexoAtual);
    } else {
        DblcFundos->SetTexto({});
    }
    DeNomeFundo->Associa(&AnexoAtual->GetDeclarante()->Nome);
    TrocaAnexo();
    AtualizaBotoesAnexo();
}

void TFrBeneficiarios::AbreListaAnexos() {
    TBancoFb* Banco = TColecao::ObtemBancoDeclaracao();
    if (!Banco)
        return;
    try {
        if (!IBQryFundos) {
            IBTransFundos = std::make_unique<TTransacaoFb>(
                Banco, QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                   QStringLiteral("nowait")});
            IBQryFundos = std::make_unique<TConjuntoFb>(
                IBTransFundos.get(),
                QStringList{QStringLiteral("select * from FONTES"), QStringLiteral("where  FONTE_DK > 1"),
                            QStringLiteral("and IN_TIPO = :IN_TIPO"), QStringLiteral("order by NR_PF_PJ")}
                    .join(u'\n'));
        }
        IBQryFundos->Fecha();
        if (IBTransFundos->EmTransacao())
            IBTransFundos->Confirma();
        IBQryFundos->ParametroPorNome(QStringLiteral("IN_TIPO")).SetInteiro(TipoAnexo());
    } catch (const std::exception& e) {
        TColecao::FalhaBanco(TColecao::TextoAbrirConsulta, e, ErroBancoDeclaracao);
        IBQryFundos.reset();
        return;
    }
    if (!TColecao::AbreDataSet(IBQryFundos.get())) {
        IBQryFundos.reset();
        return;
    }
    DblcFundos->Carrega(*IBQryFundos);
    DblcFundos->SetEstilo(DblcFundos->Linhas().EstaVazia() || IncluindoAnexo
                              ? TVeltLookupCombo::TEstilo::Livre
                              : TVeltLookupCombo::TEstilo::Lista);
}

void TFrBeneficiarios::PosicionaLista() {
    const QString Digitado = SemFormatacao(DblcFundos->text());
    if (Digitado.isEmpty())
        return;
    DblcFundos->Localiza(QStringList{QStringLiteral("IN_PF_PJ"), QStringLiteral("NR_PF_PJ")},
                         QStringList{QStringLiteral("2"), Digitado.left(8)}, true) ||
        DblcFundos->Localiza(QStringLiteral("NR_PF_PJ"), Digitado.left(9), true);
}

void TFrBeneficiarios::TrocaAnexo() {
    if (!AnexoAtual || !AnexoItens)
        return;
    if (AnexoAtual->TemFonteDK() && AnexoAtual->GetFonteDK() == AnexoItens->GetFonteDK() && Item)
        return;
    LiberaItem();
    AnexoItens->LiberaColecoes();
    AnexoItens->LimpaAnexo();
    AnexoAtual->CopiaPara(*AnexoItens);
    Anexo = AnexoItens.get();
    AbreItens();
}

void TFrBeneficiarios::AtualizaBotoesAnexo() {
    if (!AnexoAtual)
        return;
    BbDeleteFundo->setEnabled(AnexoAtual->TemFonteDK());
    DblcFundos->SetEstilo(DblcFundos->Linhas().EstaVazia() || IncluindoAnexo
                              ? TVeltLookupCombo::TEstilo::Livre
                              : TVeltLookupCombo::TEstilo::Lista);
}

void TFrBeneficiarios::ExibeAnexo() {
    DblcFundos->SetTexto(AnexoAtual->GetDeclarante()->GetNiFormatado());
    PosicionaLista();
}

quint16 TFrBeneficiarios::ValidaTextoAnexo(QString Texto) const {
    TNi::RetiraFormatacao(Texto);
    const bool Fundo = TipoAnexo() == AnexoFundo;
    const quint8 Tipo = TNiContribuinte::DeduzTipoNi(Texto);
    if (Fundo && Tipo == NiCpf)
        return 77;
    return TNiContribuinte::ValidaNi(Texto, Tipo, Fundo, false);
}

void TFrBeneficiarios::DblcFundosExit(QWidget* Destino) {
    if (!AnexoAtual || Saindo || Destino == BbDesfazerFundo || Destino == BbDeleteFundo)
        return;
    const QString Texto = SemFormatacao(DblcFundos->text());
    if (Texto.isEmpty() && Destino != DblcCodRet && Destino != DeNomeFundo && Destino != DeCpfCnpjBenef &&
        Destino != DeNomeBenef && !EhGrade(Destino))
        return;
    TMarcaSaida Marca(Saindo);
    const bool Recusado = !ExecutaProtegido([&] {
        if (Texto == AnexoAtual->GetDeclarante()->GetNi() && AnexoAtual->TemFonteDK())
            return;
        const QString Nome = AnexoAtual->GetDeclarante()->Nome.GetTexto();
        AnexoAtual->LimpaAnexo();
        if (const quint16 r = ValidaTextoAnexo(Texto); r != 0)
            throw TErro(r);
        AnexoAtual->GetDeclarante()->SetNi(Texto);
        if (TNiContribuinte::DeduzTipoNi(Texto) != NiCpf && ColecaoAnexos &&
            ColecaoAnexos->LocalizaRaizOutroTipo(*AnexoAtual))
            throw TErro(TipoAnexo() == AnexoJudicial ? 251 : 252,
                        AnexoAtual->GetDeclarante()->GetNiFormatado());
        ExibeAnexo();
        if (!ColecaoAnexos || !ColecaoAnexos->CarregaAnexo(*AnexoAtual)) {
            // A new annex keeps the name typed for it.
            AnexoAtual->GetDeclarante()->Nome.SetTexto(Nome);
        }
        ExibeAnexo();
        TrocaAnexo();
        AtualizaBotoesAnexo();
    });
    if (Recusado) {
        AnexoAtual->LimpaAnexo();
        DblcFundos->setFocus();
    }
}

void TFrBeneficiarios::DblcFundosCloseUp(bool Escolhido) {
    if (!Escolhido || !AnexoAtual || !ColecaoAnexos)
        return;
    const QString Chave = DblcFundos->ValorAtual(QStringLiteral("FONTE_DK")).trimmed();
    if (Chave == AnexoAtual->GetFonteDK())
        return;
    if (AnexoAtual->GetDeclarante()->Valida() == 0 && AnexoAtual->GetDeclarante()->GetModificado())
        ColecaoAnexos->SalvaAnexo(*AnexoAtual);
    AnexoAtual->LimpaAnexo();
    AnexoAtual->SetFonteDK(Chave);
    ColecaoAnexos->CarregaAnexo(*AnexoAtual);
    IncluindoAnexo = false;
    TrocaAnexo();
    AtualizaBotoesAnexo();
}

void TFrBeneficiarios::PnIdentificacaoFundoExit() {
    if (!AnexoAtual || !ColecaoAnexos)
        return;
    TContribuinte& Declarante = *AnexoAtual->GetDeclarante();
    if (Declarante.Valida() != 0 || !Declarante.GetModificado())
        return;
    const bool Novo = !AnexoAtual->TemFonteDK();
    try {
        if (!ColecaoAnexos->SalvaAnexo(*AnexoAtual))
            return;
    } catch (const EColecaoError& Erro) {
        Erro.Exibe();
        return;
    }
    Declarante.SetModificado(false);
    if (Novo)
        AnexoAtual->CopiaPara(*ColecaoAnexos->GetAnexoAtual());
    IncluindoAnexo = false;
    AbreListaAnexos();
    ExibeAnexo();
    AtualizaBotoesAnexo();
    TrocaAnexo();
    AtualizaBotoes();
}

bool TFrBeneficiarios::PodeSairAnexo() {
    if (!AnexoAtual)
        return true;
    const QString Texto = SemFormatacao(DblcFundos->text());
    if (const quint16 r = ValidaTextoAnexo(Texto); r != 0) {
        if (!AnexoAtual->TemFonteDK() && Texto.isEmpty())
            return true;
        TErro::ExibeMensagem(TErro::MontaMensagem(r, {}), mtError, mbOK, 0);
        DblcFundos->setFocus();
        return false;
    }
    // A failure to store was shown; the page may still be left.
    ExecutaProtegido([&] {
        if ((AnexoAtual->TemFonteDK() || !Texto.isEmpty()) && Texto != AnexoAtual->GetDeclarante()->GetNi())
            AnexoAtual->GetDeclarante()->SetNi(Texto);
        PnIdentificacaoFundoExit();
    });
    return true;
}

void TFrBeneficiarios::BbAddFundoClick() {
    if (!AnexoAtual || !ColecaoAnexos)
        return;
    PrimeiraEntrada = false;
    if (TAnexoFC* Reserva = ColecaoAnexos->GetAnexoAtual())
        AnexoAtual->CopiaPara(*Reserva);
    AnexoAtual->LimpaAnexo();
    IncluindoAnexo = true;
    DblcFundos->SetEstilo(TVeltLookupCombo::TEstilo::Livre);
    DblcFundos->SetTexto({});
    TrocaAnexo();
    AtualizaBotoesAnexo();
    DblcFundos->setFocus();
}

void TFrBeneficiarios::BbDeleteFundoClick() {
    if (!AnexoAtual || !ColecaoAnexos)
        return;
    if (!AnexoAtual->TemFonteDK()) {
        BbDesfazerFundoClick();
        return;
    }
    const TContribuinte& Declarante = *AnexoAtual->GetDeclarante();
    const bool Judicial = TipoAnexo() == AnexoJudicial;
    const QString Parametro = Declarante.Nome.GetTexto() +
                              (Judicial ? QStringLiteral(" ( CNPJ\\CPF ") : QStringLiteral(" ( CNPJ ")) +
                              Declarante.GetNiFormatado() + QStringLiteral(" )");
    if (TErro::ExibeMensagem(TErro::MontaMensagem(Judicial ? 236 : 40, Parametro), mtConfirmation,
                             mbYes | mbNo, 0) == mrYes) {
        if (ColecaoAnexos->ExcluiAnexo(*AnexoAtual)) {
            AnexoAtual->LimpaAnexo();
            AbreListaAnexos();
            if (!DblcFundos->Linhas().EstaVazia()) {
                DblcFundos->SetLinhaAtual(0);
                AnexoAtual->SetFonteDK(DblcFundos->ValorAtual(QStringLiteral("FONTE_DK")).trimmed());
                ColecaoAnexos->CarregaAnexo(*AnexoAtual);
                ExibeAnexo();
            } else {
                DblcFundos->SetTexto({});
            }
            TrocaAnexo();
            AtualizaBotoesAnexo();
            AtualizaBotoes();
            Velt->CarregaResumos();
        }
    }
    DblcFundos->setFocus();
}

void TFrBeneficiarios::BbDesfazerFundoClick() {
    if (!AnexoAtual || !ColecaoAnexos)
        return;
    if (IncluindoAnexo) {
        if (TAnexoFC* Reserva = ColecaoAnexos->GetAnexoAtual())
            Reserva->CopiaPara(*AnexoAtual);
        IncluindoAnexo = false;
        if (AnexoAtual->TemFonteDK())
            ColecaoAnexos->CarregaAnexo(*AnexoAtual);
        ExibeAnexo();
        TrocaAnexo();
        AtualizaBotoesAnexo();
        Velt->CarregaResumos();
    } else {
        DblcFundos->setFocus();
        if (AnexoAtual->TemFonteDK()) {
            const QString Chave = AnexoAtual->GetFonteDK();
            AnexoAtual->LimpaAnexo();
            AnexoAtual->SetFonteDK(Chave);
            ColecaoAnexos->CarregaAnexo(*AnexoAtual);
            ExibeAnexo();
        } else if (DblcFundos->Linhas().EstaVazia()) {
            BbAddFundoClick();
        }
    }
    IncluindoAnexo = false;
    RefazTela();
}

void TFrBeneficiarios::LocalizaAnexo(const QString& Chave, quint8 Tipo) {
    if (!AnexoAtual || !ColecaoAnexos)
        return;
    TAnexoFC Temporario(Velt, Tipo);
    Temporario.SetFonteDK(Chave);
    if (!ColecaoAnexos->LocalizaAnexo(Temporario))
        return;
    AnexoAtual->LimpaAnexo();
    AnexoAtual->SetFonteDK(Chave);
    ColecaoAnexos->CarregaAnexo(*AnexoAtual);
    ExibeAnexo();
    TrocaAnexo();
    AtualizaBotoesAnexo();
}

void TFrBeneficiarios::FechaAnexos() {
    if (!AnexoAtual)
        return;
    if (ColecaoAnexos)
        if (TAnexoFC* Reserva = ColecaoAnexos->GetAnexoAtual())
            AnexoAtual->CopiaPara(*Reserva);
    DblcFundos->SetTexto({});
    DblcFundos->Esvazia();
    DeNomeFundo->Associa(nullptr);
    LiberaItem();
    IBQryFundos.reset();
    IBTransFundos.reset();
    AnexoItens.reset();
    AnexoAtual.reset();
    ColecaoAnexos = nullptr;
    Anexo = nullptr;
}

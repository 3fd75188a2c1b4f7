#pragma once

#include "Erros.h"
#include "HospedeiroPaginas.h"
#include "VeltCustomEdit.h"
#include "VeltDateEdit.h"
#include "VeltLookupCombo.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <functional>
#include <memory>
#include <vector>

class TColecaoVelt;
class TConjuntoFb;
class TTransacaoFb;
class TNatureza;
class TVelt;

// The nature combo of the declarant page: a drop-down list that runs AntesDeAbrir before it opens.
class TComboNatureza : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> AntesDeAbrir;
    void showPopup() override;
};

// Fills a nature combo with the descriptions of the natures the declaration allows (empty ones
// skipped); each item's data is its position among the allowed natures. The declaration's nature
// is not selected here: a list that lacks it loses its selection; a full list is enabled, an
// empty one disabled.
void PreencheComboNatureza(QComboBox& Combo, TVelt& Velt);
// The background of a field of the declarant's data: the window colour while it may be changed,
// the button face while it may not.
void PintaFundoCampo(QWidget& Campo, bool Editavel);
// The allowed nature behind the combo's current item; null without a selection.
const TNatureza* NaturezaSelecionada(const QComboBox& Combo, const TVelt& Velt);

// The declarant page: the header of the open declaration (declarant, nature, fund and court
// options, the responsible person picked from the catalog's list, the person responsible before
// the CNPJ, rectifying, special situation). Fields store as soon as they are left; the header goes
// to both databases when a group is left and when the page is left.
class TFrInformacoesVelt : public QFrame {
    Q_OBJECT
public:
    explicit TFrInformacoesVelt(QWidget* Parent = nullptr);
    ~TFrInformacoesVelt() override;

    void SetVelt(TVelt* Valor) { Velt = Valor; }
    void SetColecaoVelt(TColecaoVelt* Colecao) { ColecaoVelt = Colecao; }
    void Inicializa(IHospedeiroPaginas* Declaracao);
    void Finaliza();
    // Stores the header; false only without a declaration or a catalog collection.
    bool PodeSair();
    void AssociaDeclarante();
    void AssociaResponsavel();
    void ArrumaTela();
    // The go-to of a pendency or a search hit on this page: focuses the control of that object code
    // (declarant, nature, responsible persons, rectifying, special situation, event date) when it
    // can take the focus now. False for a code that is not this page's.
    bool LocalizaObjeto(quint8 Codigo);

    // The handlers, public for the host's key routing and the tests.
    void CbTipoDeclaranteChange();
    void RBAdmFCClick(QRadioButton* Sender);
    void RbAdvClick(QRadioButton* Sender);
    void RbSimRetificadoraClick();
    void RbNaoRetificadoraClick();
    void RbSimEncerramentoClick();
    void RbNaoEncerramentoClick();
    void DblcResponsavelExit();
    void DblcResponsavelCloseUp(bool Escolhido);

    bool GetCarregado() const { return Carregado; }
    TConjuntoFb* GetConsultaResponsaveis() const { return IBQryReponsaveis.get(); }

    QFrame* PnInformacoes;
    QGroupBox* GbIdentificacao;
    QLabel* LbCpfCgc;
    TVeltEdit* DeCpfCnpj;
    QLabel* LbNomeRazaoS;
    TVeltEdit* DeNome;
    QLabel* LbTipoDeclar;
    TComboNatureza* CbTipoDeclarante;
    QFrame* PnEhFundo;
    QLabel* LbEhFundo;
    QRadioButton* RBNatSim;
    QRadioButton* RBNatNao;
    QFrame* PnAdvogado;
    QLabel* Label2;
    QLabel* Label3;
    QRadioButton* RbAdvSim;
    QRadioButton* RbAdvNao;

    QGroupBox* GbResponsavel;
    QLabel* LbCpfResp;
    TVeltLookupCombo* DblcResponsavel;
    QLabel* LbNomeResp;
    TVeltEdit* DeNomeResp;
    QLabel* LbDDD;
    TVeltEdit* DeDDD;
    QLabel* LbTelefone;
    TVeltEdit* DeTelefone;
    QLabel* LbRamal;
    TVeltEdit* DeRamal;
    QLabel* LbFax;
    TVeltEdit* DeFax;
    QLabel* LbEmail;
    TVeltEdit* DeEmail;

    QGroupBox* GbRetificadora;
    QRadioButton* RbSimRetificadora;
    QRadioButton* RbNaoRetificadora;
    QGroupBox* GbResponsavelCnpj;
    QLabel* LbRespNoCnpj;
    TVeltEdit* DeRespNoCnpj;
    QGroupBox* GbSitEspecial;
    QFrame* Panel1;
    QLabel* LbDataEvento;
    TVeltDateEdit* EdDataEvento;
    QFrame* PnExtincao;
    QRadioButton* RbSimEncerramento;
    QRadioButton* RbNaoEncerramento;
    QFrame* PnTipoEvento;
    QLabel* LbTipoEvento;
    QComboBox* CbTipoEvento;

private:
    void CriaControles();
    void LigaEventos();
    void OrdemTabulacao();
    bool Empresa() const;
    QString Ano() const;
    static bool NaturezaPrivada(const TNatureza* N);
    // The message of the table with its parameters; the dialog's result.
    static int Mensagem(int Codigo, int Tipo, TBotoesDialogo Botoes, qint32 Contexto = 0,
                        const QString& Parametros = {});
    // One of the two annex options: the kind of annex it stands for and its messages.
    struct TOpcaoAnexo {
        quint8 Tipo;
        QRadioButton* Sim;
        std::function<void(quint8)> Define;
        int Existentes;    // "Sim" with annexes stored
        int Dica;          // "Sim" without
        int Exclusao;      // "Não" for a private nature: the annexes are deleted
        int Indisponiveis; // "Não" for any other: they stay undelivered
    };
    void MarcaOpcaoAnexo(const TOpcaoAnexo& Opcao, bool Sim);
    void SalvaCabecalho();
    void SalvaECarregaResumos();
    void AbreResponsaveis();
    void ReabreResponsaveis();
    void PreencheResponsavel(int Linha);
    void MostraNaturezaDaDeclaracao();
    void HabilitaRadiosNatureza(bool Habilita);
    void AtualizaVisibilidadeComprovante(const TNatureza* N);
    void EstadoEventos(bool Habilita, const QColor& Cor);
    void LimpaEventos();
    void GravaDataEvento();
    void CorrigeAnoDigitado();
    void SaiEscopo(QWidget* Escopo, QWidget* Destino);
    void EntraEscopo(QWidget* Escopo);
    void FrameEnter();
    void FrameExit();
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

    TVelt* Velt = nullptr;
    TColecaoVelt* ColecaoVelt = nullptr;
    IHospedeiroPaginas* Declaracao = nullptr;
    bool Carregado = false;
    bool MudandoNatureza = false;
    std::unique_ptr<TTransacaoFb> IBTransResponsaveis;
    std::unique_ptr<TConjuntoFb> IBQryReponsaveis;
    // Scopes left towards another window (a message): their return is no entry.
    std::vector<QWidget*> Suspensos;
};

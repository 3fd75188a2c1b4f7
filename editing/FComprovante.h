#pragma once

#include <QFrame>

#include <memory>

class QLabel;
class QPushButton;
class TBeneficiarioVelt;
class TColecaoBeneficiario;
class TColecaoComprovante;
class TComprovante;
class TComprovantePF;
class TComprovantePJ;
class TVelt;
class TVeltEdit;
class TVeltGridComprPJ;
class TVeltGridRendParcial;
class TVeltMemo;
class TVeltPageControl;

// The income statement page: walks through the declaration's beneficiaries one at a time, shows the
// statement built from each one's items and lets the user complete it; the statement is stored
// before every move.
class TFrComprovante : public QFrame {
    Q_OBJECT
public:
    explicit TFrComprovante(QWidget* Parent = nullptr);
    ~TFrComprovante() override;

    void SetVelt(TVelt* Valor) { Velt = Valor; }
    void Inicializa();
    void Finaliza();
    // Positions the page on the beneficiary; the statement is loaded by CarregaComprovante.
    void LocalizaBeneficiario(const QString& Ni);
    void CarregaComprovante();
    void SalvaComprovante();
    // The deduction check before a move or a change of tab; false refuses it.
    bool PodeMudar();
    // Stores what was typed; false when the deductions refuse leaving the beneficiary.
    bool PodeSair();
    QWidget* ObtemControleAtivo() const;
    void AtualizaBotoes();
    void FrameEnter();
    void FrameExit() { PodeSair(); }

    void BbFirstClick();
    void BbPriorClick();
    void BbNextClick();
    void BbLastClick();
    void BbCancelClick() { CarregaComprovante(); }

    TComprovante* GetComprovante() const { return Comprovante; }
    TBeneficiarioVelt* GetBeneficiario() const { return Beneficiario.get(); }

    QFrame* Panel2;
    QLabel* lblCPF;
    QLabel* lblCNPJ;
    QLabel* lblNomePF;
    QLabel* lblNomePJ;
    TVeltEdit* edtNiBenef;
    TVeltEdit* edtNomeBenef;
    QPushButton* BbFirst;
    QPushButton* BbPrior;
    QPushButton* BbNext;
    QPushButton* BbLast;
    QPushButton* BbCancel;
    TVeltPageControl* PageControl1;
    QWidget* RendTributaveis;
    QWidget* RendIsentos;
    QWidget* TribExclusiva;
    QWidget* InformacoesPF;
    QWidget* NaturezaPJ;
    QWidget* InfComplementares;
    QWidget* InfComplementaresIN4;
    QWidget* ComprovanteVazio;
    TVeltEdit* edtTotRend;
    TVeltEdit* edtPrevOficial;
    TVeltEdit* edtPrevPrivada;
    TVeltEdit* edtPensaoAlim;
    TVeltEdit* edtImpostoRetido;
    TVeltEdit* edt65anos;
    TVeltEdit* edtDiarias;
    TVeltEdit* edtPensao;
    TVeltEdit* edtLucro;
    TVeltEdit* edtMicroempresa;
    TVeltEdit* edtPDV;
    TVeltEdit* edtIsentoOutros;
    TVeltEdit* edtIsentoTextoOutros;
    TVeltEdit* edtDecimoTerceiro;
    TVeltEdit* edtExclusivaOutros;
    QLabel* lblGrdRendimentoParciais;
    TVeltGridRendParcial* grdRendimentosParciais;
    TVeltMemo* EdtInfComplPF;
    TVeltEdit* edtNatureza;
    TVeltGridComprPJ* grdNatRendPJ;
    TVeltMemo* edtInfComplPJ;
    QLabel* lblObsIN4;
    QLabel* lblInfComplementaresIN4;
    TVeltMemo* edtInfComplIN4;
    QLabel* lblCompVazio1;
    QLabel* lblCompVazio2;
    QLabel* StaticText2;
    QLabel* lblCompVazio3;
    QLabel* lblCompVazio4;
    QLabel* Label12;

private:
    void AssociaValores(TComprovantePF& PF);
    void AssociaValores(TComprovantePJ& PJ);
    void RefazTela();
    void TextosIn4();
    void AtualizaAjuda();
    // Stores the statement and moves with Carrega, when the deductions allow it.
    template <class F> void Navega(F&& Carrega);

    TVelt* Velt = nullptr; // not owned
    std::unique_ptr<TBeneficiarioVelt> Beneficiario;
    TColecaoBeneficiario* ColecaoBeneficiarios = nullptr; // the declaration's
    TColecaoComprovante* ColecaoComprovantes = nullptr;   // the declaration's
    std::unique_ptr<TComprovantePF> ComprovantePF;
    std::unique_ptr<TComprovantePJ> ComprovantePJ;
    TComprovante* Comprovante = nullptr; // one of the two, or none
    bool DeducoesVerificadas = false;
    bool DeducaoEditada = false;
};

#pragma once

#include "Observacao.h"
#include "VinculoDado.h"

#include <QFrame>
#include <QPoint>
#include <QTableWidget>

#include <array>

#include <memory>

class QGroupBox;
class QLabel;
class TConsultaFb;
class TDataHora;
class TTransacaoFb;
class TVelt;
class TVeltDateEdit;
class TVeltEdit;
class TVeltPageControl;

// The per-source grid of the summary page: a left press on a money cell drags its value once the
// mouse has moved far enough.
class TGradeDiscriminado : public QTableWidget {
    Q_OBJECT
public:
    explicit TGradeDiscriminado(QWidget* Parent = nullptr);
    // Columns from this one to the column before the name hold money.
    bool ColunaMonetaria(int Coluna) const;

protected:
    void mousePressEvent(QMouseEvent* Evento) override;
    void mouseMoveEvent(QMouseEvent* Evento) override;
    void mouseReleaseEvent(QMouseEvent* Evento) override;

private:
    bool ArrastoPendente = false;
    QPoint InicioArrasto;
    QString TextoArrasto;
};

// The summary page: the declaration's totals, the codes it uses and, for administrators of funds
// and depositaries of court deposits, the totals of each source.
class TFrResumo : public QFrame, private IObservador {
    Q_OBJECT
public:
    explicit TFrResumo(QWidget* Parent = nullptr);
    ~TFrResumo() override;

    void SetVelt(TVelt* Valor) { Velt = Valor; }
    // Binds the totals and points the lists at the declaration's database.
    void Inicializa();
    void Finaliza();
    void SetFundos(bool Valor) { FundosVisiveis = Valor; }
    void SetJustica(bool Valor) { JusticaVisivel = Valor; }
    bool GetFundos() const { return FundosVisiveis; }
    bool GetJustica() const { return JusticaVisivel; }
    // Entering the page: layout, date and both lists read afresh.
    void FrameEnter();
    // The statement of the per-source list as it was last opened.
    QString SqlDiscriminado() const;

    // Column positions of the per-source grid.
    enum TColuna {
        ColTipoFonte,
        ColCpfCnpj,
        ColTotBenef,
        ColTotRend,
        ColTotDed,
        ColTotIrrf,
        ColTotAnoAtu,
        ColTotAnoAnt,
        ColTotRendSubjud,
        ColTotDedSubjud,
        ColTotIrrfSubjud,
        ColTotDepSubjud,
        ColNome,
        QtdeColunas
    };

    TVeltPageControl* PgResumo;
    QWidget* TsGeral;
    QWidget* TsDiscriminado;
    QGroupBox* GbGravacao;
    QGroupBox* GbTotais;
    QGroupBox* GbSubJud;
    QGroupBox* GbCompensacao;
    QGroupBox* GbCodigos;
    TVeltDateEdit* DtpDataGera;
    TVeltEdit* DeQtdVolumes;
    TVeltEdit* DeTotBen;
    TVeltEdit* DeTotRend;
    TVeltEdit* DeTotDed;
    TVeltEdit* DeTotIrrf;
    TVeltEdit* DeTotRendSubJud;
    TVeltEdit* DeTotDedSubJud;
    TVeltEdit* DeTotIrrfSubJud;
    TVeltEdit* DeTotDepSubJud;
    TVeltEdit* DeTotAnoAtual;
    TVeltEdit* DeTotAnosAnteriores;
    QTableWidget* wwDBGrid2;
    TGradeDiscriminado* DbgDiscriminado;

protected:
    void resizeEvent(QResizeEvent* Evento) override;

private:
    // The writing date, followed while the page is bound.
    void AoAlterar(IObservavel* Item) override;
    void AoLiberar(IObservavel* Item) override;
    void MostraDataGera();
    void PosicionaQuadros();
    void AjustaColunasDiscriminado();
    void LeCodigos();
    void LeDiscriminado();
    // The ten total edits, in the order of the summary's values.
    std::array<TVeltEdit*, 10> Totais() const;

    TVelt* Velt = nullptr; // not owned
    TVinculo<TDataHora> DataGera;
    bool FundosVisiveis = false;
    bool JusticaVisivel = false;
    bool ComJudiciais = false;
    std::unique_ptr<TTransacaoFb> IBTransResumo;
    std::unique_ptr<TConsultaFb> IBQryCodDec;
    std::unique_ptr<TConsultaFb> IBQryDetResumo;
};

#pragma once

#include "ControleVelt.h"
#include "HospedeiroPaginas.h"

#include <QFrame>
#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class TAnexoFC;
class TColecaoAnexo;
class TEditExibicaoAdiada;
class QPushButton;
class QWidget;
class TColecaoVeltItem;
class TBancoFb;
class TConjuntoFb;
class TTransacaoFb;
class TVelt;
class TVeltAnexo;
class TVeltEdit;
class TVeltGridCompensacao;
class TVeltGridRendimentos;
class TVeltGridSubJudice;
class TVeltItem;
class TVeltLookupCombo;
class TVeltPageControl;

// The items of a declaration, one beneficiary under one code at a time: the declaration's own items
// or, in annex mode, those of one fund or court annex. An item is stored as soon as the user leaves
// it; nothing waits for a later save.
class TFrBeneficiarios : public QFrame {
    Q_OBJECT
public:
    explicit TFrBeneficiarios(QWidget* Parent = nullptr);
    ~TFrBeneficiarios() override;

    void SetVelt(TVelt* Valor) { Velt = Valor; }
    void SetSincronizarComprovante(bool Valor) { SincronizarComprovante = Valor; }

    void Inicializa(bool EhAnexo, TAoLocalizar AoLocalizar);
    void Finaliza();
    bool PodeSair();
    void LocalizaVeltItem(const QString& ItemDK);
    // Annex mode: shows the annex of that source key and kind.
    void LocalizaAnexo(const QString& Chave, quint8 Tipo);
    // A message number, 0 when stored or when there was nothing to store; FalhaBancoItem when the
    // database refused the row (its message was shown).
    static constexpr quint16 FalhaBancoItem = 0xFFFF;
    quint16 SalvaVeltItem();
    // A message number, 0 when the typed code was taken.
    quint16 AtualizaCodigo();
    void RefazTela();
    void RefazTelaDependeCodigo();
    void MostraAbasJudiciais(bool Mostra);
    void AtualizaBotoes();
    void AssociaVeltItem();
    void AssociaBeneficiario();
    void AssociaProcesso();
    void AssociaValores();

    void BbFirstClick();
    void BbPriorClick();
    void BbNextClick();
    void BbLastClick();
    void BbAddClick();
    void BbDeleteClick();
    void BbDesfazerClick();

    // Annex mode: the identification of one fund, or of one lawyer with court deposits.
    void AbreAnexos();
    void ArrumaTelaAnexo();
    void TrocaAnexo();
    void FechaAnexos();
    void AtualizaBotoesAnexo();
    void BbAddFundoClick();
    void BbDeleteFundoClick();
    void BbDesfazerFundoClick();
    // The court branch of a process (2006 layout): "5928" federal, "5936" labour, other texts none.
    void SelecionaJustica(const QString& Codigo);
    // Every stored item of the process gets the code, item by item; false when one was refused.
    bool AlteraCodigoItens(const QString& Codigo);
    void LimpaJustica();
    void BbDeleteAdvClick();
    void BbDesfazerAdvClick();
    bool ModoProcesso = false;
    quint8 JusticaAtual = 255;
    int IndiceJusticaAnterior = -1;
    // 0 investment funds and clubs, 1 court deposits (the instance named FrBeneficiariosAdv).
    quint8 TipoAnexo() const;

    TVeltItem* GetItem() const { return Item.get(); }
    TAnexoFC* GetAnexoAtual() const { return AnexoAtual.get(); }
    TColecaoVeltItem* GetColecaoItens() const { return ColecaoItens; }
    bool GetEhAnexo() const { return EhAnexo; }
    // The codes the combo lists (the query's rows), for the tests and the drop-down.
    TConjuntoFb* GetIBQryCodigos() const { return IBQryCodigos.get(); }
    bool Navegando = false;
    bool RepeteProcesso = false;

    // Controls of the item area.
    QWidget* PnChaveVeltItem;
    QWidget* Panel2;
    QWidget* Panel3;
    QLabel* LbCodRet;
    TVeltLookupCombo* DblcCodRet;
    TVeltEdit* DeCpfCnpjBenef;
    TVeltEdit* DeNomeBenef;
    QPushButton* BbFirst;
    QPushButton* BbPrior;
    QPushButton* BbNext;
    QPushButton* BbLast;
    QPushButton* BbAdd;
    QPushButton* BbDelete;
    QPushButton* BbDesfazer;
    QWidget* PnIdentificacaoFundo;
    QLabel* lblCNPJCPF;
    QLabel* lblNomeEmpresa;
    TVeltLookupCombo* DblcFundos;
    TVeltEdit* DeNomeFundo;
    QPushButton* BbAddFundo;
    QPushButton* BbDeleteFundo;
    QPushButton* BbDesfazerFundo;
    QWidget* pnlTipoProcesso;
    QComboBox* cmbTipoProcesso;
    QWidget* PnAdvogado;
    TVeltEdit* DeCpfCnpjAdvogado;
    TVeltEdit* DeNomeAdvogado;
    QPushButton* BbDeleteAdv;
    QPushButton* BbDesfazerAdv;
    QWidget* PnIdentificacaoProcesso;
    TVeltEdit* DeProcesso;
    TVeltEdit* DeVara;
    TVeltEdit* DeMunicipio;
    QLabel* Label6;
    TVeltPageControl* PCVeltItem;
    QWidget* TSRendimentosTrib;
    QWidget* TSCompensacao;
    QWidget* TSSubJudice;
    TVeltGridRendimentos* DgrRendimentos;
    TVeltGridCompensacao* DgcCompensacao;
    TVeltGridSubJudice* DgsSubJudice;

private:
    void MontaTela();
    // SalvaVeltItem, telling whether it showed its refusal itself.
    quint16 Salva(bool& Exibida);
    void AbreItens();
    void LiberaItem();
    void AbreCodigos();
    // The transaction of a list of the page: reads what others committed, never waits.
    static std::unique_ptr<TTransacaoFb> NovaTransacaoLista(TBancoFb* Banco);
    QString TextoCodigo() const;
    void MostraCodigo(const QString& Codigo);
    // The move of a navigation button: stores the item first; a refusal stops it.
    void Navega(const std::function<void()>& Carrega);
    // A modified item with code and identifier is stored before the user moves away from it.
    bool GuardaAntesDeMover();
    bool ItemNovo() const;
    bool DestinoCancela(QWidget* Destino) const;
    bool NaAreaDoItem(QWidget* Destino) const;
    bool EhGrade(QWidget* W) const;
    void SincronizaComprovante();
    void ExibeErroCodigo(quint16 Codigo);
    void ExibeErroIdentificador(quint16 Codigo);
    void FocaSelecionando(TEditExibicaoAdiada* Edit);
    void AoSairEscopo(QWidget* Escopo, QWidget* Destino);
    void AoEntrarEscopo(QWidget* Escopo);
    void AoEntrarControle(QWidget* Controle);
    void DblcCodRetExit(QWidget* Destino);
    void DblcCodRetCloseUp(bool Escolhido);
    void DblcCodRetChange();
    void Panel3Exit(QWidget* Destino);
    void Panel2Exit(QWidget* Destino);
    void ArmazenaAoSair(QWidget* Origem, QWidget* Destino);
    // The name or a process field left towards the item or annex fields: the item is stored.
    void CampoItemExit(QWidget* Origem, QWidget* Destino);
    void DgrRendimentosPressEnter();
    // Enter at the end of the key or process fields: the first grid that can take the focus.
    void PrimeiraGrade();
    void FrameEnter();
    // The code list again on entering the page; in the court page by the process's branch.
    void ReabreCodigos();
    void MontaPainelAnexo();
    void AbreListaAnexos();
    void PosicionaLista();
    void DblcFundosExit(QWidget* Destino);
    void DblcFundosCloseUp(bool Escolhido);
    // The annex identification left: a valid, changed one is stored.
    void PnIdentificacaoFundoExit();
    bool PodeSairAnexo();
    // Whether a company lawyer of a process has that CNPJ root; false when the lookup failed (its
    // message was shown).
    bool RaizDeAdvogado(const QString& Raiz, bool& Usado);
    // The combo's text as an identifier: CNPJ of a fund's head office; CPF or CNPJ of a lawyer.
    quint16 ValidaTextoAnexo(QString Texto) const;
    void ExibeAnexo();
    void cmbTipoProcessoChange(int Indice);
    void DeCpfCnpjAdvogadoExit(QWidget* Destino);
    // The lawyer's delete and undo: only for a lawyer typed.
    void BotoesAdvogado();
    void DeNomeAdvogadoExit(QWidget* Destino);
    // The first stored item of the process tells its court branch.
    void JusticaDoPrimeiroItem();
    // A process number as stored: padded on the left with zeros to its 17 characters.
    static QString NumeroProcesso(QString Texto);
    // The current annex's identifier as the combo's text reads once taken in: in the process layout
    // padded as the typed text is, whatever length it was stored with (a number or a CNPJ stored
    // shorter still names the same annex).
    QString IdentificadorDoAnexo() const;
    void FrameExit();

    TVelt* Velt = nullptr;       // not owned
    TVeltAnexo* Anexo = nullptr; // not owned (the declaration itself)
    TColecaoVeltItem* ColecaoItens = nullptr;
    std::unique_ptr<TVeltItem> Item;
    bool EhAnexo = false;
    bool SincronizarComprovante = false;
    TAoLocalizar AoLocalizar;
    std::unique_ptr<TTransacaoFb> IBTransCodigos;
    std::unique_ptr<TConjuntoFb> IBQryCodigos;
    // What a new item takes over of the process fields of the item before it.
    struct TProcessoRepetido {
        QString Anexo, Codigo, Processo, Vara, Municipio;
    } Repetido;
    bool Saindo = false;
    // Where the focus went when a field's exit last stored the item (that move stores nothing more).
    QWidget* ArmazenadoRumoA = nullptr;

    // Annex mode.
    std::unique_ptr<TAnexoFC> AnexoAtual;
    std::unique_ptr<TAnexoFC> AnexoItens; // the owner of the items shown, a copy of AnexoAtual
    TColecaoAnexo* ColecaoAnexos = nullptr;
    std::unique_ptr<TTransacaoFb> IBTransFundos;
    std::unique_ptr<TConjuntoFb> IBQryFundos;
    // The lawyers of the processes whose CNPJ root is a given one (company lawyers only).
    std::unique_ptr<TConjuntoFb> IBQryAdvogados;
    bool PrimeiraEntrada = false;
    bool IncluindoAnexo = false;
};

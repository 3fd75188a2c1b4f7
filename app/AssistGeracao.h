#pragma once

#include "Assistente.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class TArquivoIni;
class TArquivoVelt;
class TBarraProgresso;
class TColecaoVelt;
class TFrResultTrans;
class TFrVeltVerifica;
class TLinkSite;
class TVelt;
class TVeltLookupCombo;
struct TUnidade;

// The pages of the generation wizard, each shown by the state of its number.
enum class TPaginaGeracao {
    Boas = 1,
    Verificacao,
    Disco,
    Gravacao,
    Sucesso,
    Erro,
    Transmissao,
    OpcaoTransmissao,
    Recibo,
    Certificado,
};

// The wizard that writes the open declaration for delivery: the state of transmission, the receipt
// of the declaration a rectifying one corrects, the pendency verification (errors stop it), the
// drive, the writing with its gauges, and the transmission of the file just written.
class TFoAssistGeracao : public TFormAssist {
public:
    static constexpr qint32 ContextoAjuda = 11060;
    static constexpr int LarguraJanela = 640;
    static constexpr int AlturaJanela = 400;
    // The writer's result until it has run.
    static constexpr int GravacaoPendente = 180;

    static const QString TextoRetornoErro;
    static const QString TextoErrosVerificacao;
    static const QString TextoVerificacaoCancelada;
    static const QString TextoReciboInvalido;
    static const QString TextoCd;
    // A drive of the list whose folder is gone (%1: its letter).
    static const QString TextoUnidadeAusente;

    TFoAssistGeracao(TVelt& Velt, TColecaoVelt& ColecaoVelt, QWidget* Dono = nullptr);
    ~TFoAssistGeracao() override;

    void ExibePagina(int Pagina) override;
    bool ExecutaPagina(int Pagina) override;
    bool PodeAvancar(int Indice) override;
    // While the verification runs, Cancel only stops it.
    void CancelBtnClick() override;

    // Whether the drive of DCBDisco is a diskette.
    bool MudaDrive() const;
    void BuscaInformacaoIni();
    void GravaDadosIni();
    void DCBDiscoChange();
    // Puts the drive of that letter in the box, when there is one, and takes it as chosen.
    void DefineDisco(QChar Letra);
    // The drive the box shows.
    std::optional<TUnidade> DiscoEscolhido() const;
    void DBLCUFChange();
    void RBSimClick();
    void RBNaoClick();
    // The twelve digits typed for the receipt, without separators (empty when none).
    QString NumeroRecibo() const;
    // What the success page says.
    QString TextoSucesso() const;
    // The texts of the error page.
    void MostraErro(const QString& Texto, bool PrimeiraParte);

    TVelt& Velt;
    TColecaoVelt& ColecaoVelt;
    std::unique_ptr<TArquivoVelt> Escritor;
    int ResultadoGravacao = GravacaoPendente;
    QString CaminhoGravado;
    QChar Unidade = u'x';
    QString Diretorio;
    bool Disquete = false;
    int QtdeItensVerificados = 0;
    QStringList ListaVerificacao;
    std::unique_ptr<TArquivoIni> ArquivoIni;

    TVeltLookupCombo* DBLCUF;
    TFrVeltVerifica* FrVeltVerifica;
    QComboBox* DCBDisco;
    TBarraProgresso* Gauge1;
    TBarraProgresso* Gauge2;
    QPlainTextEdit* MeSucesso;
    QCheckBox* CBRecibo;
    QLabel* LbPrimeiraParteErro;
    QLabel* LErro;
    TFrResultTrans* FrResultTrans;
    TLinkSite* LbSite;
    QRadioButton* RBSim;
    QRadioButton* RBNao;
    QCheckBox* CheckCertDigi;
    QLineEdit* MENumRec;

private:
    // Each page's widgets, in the order of the pages.
    void MontaPaginaBoas();
    void MontaPaginaVerificacao();
    void MontaPaginaDisco();
    void MontaPaginaGravacao();
    void MontaPaginaSucesso();
    void MontaPaginaErro();
    void MontaPaginaTransmissao();
    void MontaPaginaOpcaoTransmissao();
    void MontaPaginaRecibo();
    void MontaPaginaCertificado();

    void EntraVerificacao();
    void EntraGravacao();
    void EntraTransmissao();
};

// The one wizard while it exists.
extern TFoAssistGeracao* FoAssistGeracao;

// Writes the declaration for delivery through the wizard; Caminho receives the file written. True
// when it was written and transmitted, its receipt is beside it and the user left "Imprimir
// Recibo" ticked: the caller then prints the receipt.
bool ExecutaAssistGeracao(QString& Caminho, TVelt& Velt, TColecaoVelt& ColecaoVelt);

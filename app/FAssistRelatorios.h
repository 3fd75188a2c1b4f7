#pragma once

#include "Assistente.h"
#include "ListaCatalogo.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QRadioButton;
class QTableView;
class TArquivoIni;
class TColecaoVelt;
class TDigitacaoLista;
class TFrPesquisaDeclaracoes;
class TFrPesquisarVelt;
class TVelt;

// What the print command runs for each answer of the wizard.
enum class TResultadoRelatorio : quint8 {
    Nenhum = 0,
    TotaisSinteticoVisualizar = 1,
    TotaisSinteticoImprimir = 2,
    TotaisAnaliticoVisualizar = 3,
    TotaisAnaliticoImprimir = 4,
    ListaBeneficiariosVisualizar = 5,
    ListaBeneficiariosImprimir = 6,
    GerencialVisualizar = 7,
    GerencialImprimir = 8,
    DeclaracaoVisualizar = 10,
    DeclaracaoImprimir = 11,
    Recibos = 12,
    ComprovantesVisualizar = 14,
    ComprovantesImprimir = 15,
    PendenciasVisualizar = 16,
    PendenciasImprimir = 17,
    ComprovanteBeneficiarioVisualizar = 18,
    ComprovanteBeneficiarioImprimir = 19,
    TotalMensalVisualizar = 20,
    TotalMensalImprimir = 21,
};

// The pages of the print wizard, each shown by the state of its number; 4, 13 and 14 are never met.
enum class TPaginaRelatorios {
    Boas = 1,
    TipoRelatorio,
    Detalhamento,
    Vazia4,
    Apresentacao,
    Impressao,
    Declaracao,
    Recibos,
    Comprovantes,
    Beneficiario,
    SemImpressao,
    AvisoRecibos,
    Vazia13,
    Vazia14,
};

// The print wizard: which printout, for which declaration, beneficiary or delivery files, and how it
// is shown. It prints nothing itself; the last choices are kept in Velt.ini of the data folder.
class TFoAssistRelatorios : public TFormAssist {
public:
    static constexpr qint32 ContextoAjuda = 12600;
    static constexpr int QtdePaginas = NumeroPagina(TPaginaRelatorios::Vazia14);

    TFoAssistRelatorios(TVelt& Velt, TColecaoVelt& ColecaoVelt, QWidget* Dono = nullptr);
    ~TFoAssistRelatorios() override;

    // Opens the list of declarations; false when the catalog cannot be read.
    bool AbreCatalogo();
    // The choices that the declaration, the catalog and the main window leave open.
    void HabilitaOpcoes(bool ComprovanteExibido);
    void BuscaInformacaoIni();
    void GravaDadosIni();
    TResultadoRelatorio Resultado() const;

    void ExibePagina(int Pagina) override;
    bool ExecutaPagina(int Pagina) override;
    bool PodeAvancar(int Indice) override;
    void BtnAvancarClick() override;
    // Avançar, but only while its button is enabled (the grids' double clicks come here too).
    void BotaoAvancarOnClick();
    void FrPesquisarVeltGridDblClick();

    // The page work.
    void EntraPagina5();
    void EntraPagina7();
    void EntraPagina8();
    void PesquisaRecibos();
    void EntraPagina10();

    // The example labels.
    void RBTotaisCodigoClick();
    void RBListaBenefClick();
    void RBTotalMensalCodigoClick();
    void RBGerencialClick();
    void RBSinteticoClick();
    void RBAnaliticoClick();
    void FrPesquisaDeclaracoes1ChangeSelection();

    bool DeclaracaoAberta() const { return FDeclaracaoAberta; }
    bool SemBeneficiario() const;
    // The text of the page that says why nothing is printed.
    void VaiParaSemImpressao(const QString& Texto);

    TVelt& Velt;
    TColecaoVelt& ColecaoVelt;
    QStringList ListaRecibos;
    QString NiBeneficiario;
    std::unique_ptr<TArquivoIni> ArquivoIni;
    // The pages visited, in order, for whoever wants to follow the path.
    QList<int> PaginasVisitadas;

    QRadioButton* RBDeclaracao;
    QRadioButton* RBRecibo;
    QRadioButton* RBComprovante;
    QRadioButton* RBVerificacao;
    QRadioButton* RBDemaisRelatorios;
    QRadioButton* RBTotaisCodigo;
    QRadioButton* RBListaBenef;
    QRadioButton* RBGerencial;
    QRadioButton* RBTotalMensalCodigo;
    QRadioButton* RBSintetico;
    QRadioButton* RBAnalitico;
    QRadioButton* RBVisualizar;
    QRadioButton* RBImprimir;
    QRadioButton* RBJahTransmitidas;
    QRadioButton* RBNaoTransmitidas;
    QRadioButton* RBTodosComprovantes;
    QRadioButton* RBUmBeneficiario;
    QRadioButton* RBOrdemAlfab;
    QRadioButton* RBOrdemCPF;

    // Page 2's description, examples and columns; page 3's description and examples.
    QLabel* LbDescricao2[2];
    QLabel* LbExemplo2[3];
    QLabel* LbColuna2[4];
    QLabel* LbDescricao3[2];
    QLabel* LbExemplo3[3];
    QLabel* LbErroComprovRecibo;

    QTableView* DBGrDeclaracao;
    TListaCatalogo IBQryVelts;
    TDigitacaoLista* Digitacao;
    TFrPesquisaDeclaracoes* FrPesquisaDeclaracoes1;
    TFrPesquisarVelt* FrPesquisarVelt;

private:
    // Each page's widgets, in the order of the pages.
    void MontaPaginaBoas();
    void MontaPaginaTipoRelatorio();
    void MontaPaginaDetalhamento();
    void MontaPaginaApresentacao();
    void MontaPaginaImpressao();
    void MontaPaginaDeclaracao();
    void MontaPaginaRecibos();
    void MontaPaginaComprovantes();
    void MontaPaginaBeneficiario();
    void MontaPaginaSemImpressao();
    void MontaPaginaAvisoRecibos();
    QWidget* CriaPagina(TPaginaRelatorios Pagina, const QString& Titulo, int Figura);
    void ExibeExemplos(const QStringList& Descricao, const QStringList& Exemplos, const QStringList& Colunas);

    bool FDeclaracaoAberta = false;
    QElapsedTimer FRelogio;
};

// The one wizard while it exists.
extern TFoAssistRelatorios* FoAssistRelatorios;

// Whether the main window shows its income-statement page; the main window installs it (without
// it the page counts as shown).
void DefineComprovanteExibido(std::function<bool()> Consulta);

// Asks for a printout and returns what the print command must run; Lista receives the delivery
// files chosen for their receipts, NiBeneficiario the beneficiary chosen for one statement.
quint8 ExecutaAssistRelatorios(QStringList& Lista, TVelt& Velt, TColecaoVelt& ColecaoVelt,
                               QString& NiBeneficiario);

// Runs what the wizard's code asks for (the print command's work once the wizard has returned);
// an unknown code runs nothing.
void ExecutaRelatorioEscolhido(quint8 Codigo, const QStringList& Lista, TVelt& Velt,
                               TColecaoVelt& ColecaoVelt, const QString& NiBeneficiario);

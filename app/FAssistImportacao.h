#pragma once

#include "Assistente.h"
#include "BarraProgresso.h"
#include "ListaCatalogo.h"
#include "VeltItem.h"

#include <QElapsedTimer>
#include <QString>

#include <array>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QEventLoop;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTableView;
class TArquivoIni;
class TColecaoVelt;
class TDigitacaoLista;
class TErros;
class TVelt;
class TVeltEdit;
class TVeltPageControl;
class TVeltGridImpCompr;
class TVeltGridImpDecl;
struct TImportacao;

// What the file declared on the declarant page before the user changed anything.
struct TImporta {
    QString Ano;
    quint8 InAdvogado = 0;
    quint8 InAdmFC = 0;
    int CodNatureza = -1;
    bool DeclaracaoExiste = false;
};

// The pages of the import wizard, each shown by the state of its number: the welcome and the file,
// then the declaration's way (from the unpacking, for a delivery file only, to the summary) or the
// income statements' (from their declaration to their result), with one error page. Each page is
// built and worked in the file of its name (FAssistImportacaoPagina...).
enum class TPaginaImportacao {
    Boas = 1,
    Arquivo,
    Descompactacao,
    Declarante,
    Previa,
    Importacao,
    Resumo,
    DeclaracaoComprovantes,
    PreviaComprovantes,
    ImportacaoComprovantes,
    ComprovantesImportados,
    Erro,
};

// The import wizard: a declaration from a text file of the published layout or from a delivery
// file (unpacked first), with its declarant checked and corrected on the way, or the income
// statements of a stored declaration from their fixed-column file. Its choices are kept in the
// section Importacao of Velt2007.ini.
class TFoAssistImportacao : public TFormAssist {
public:
    static constexpr qint32 ContextoAjuda = 11030;
    static constexpr qint32 ContextoAjudaNatureza = 12000;
    static constexpr int QtdePaginas = NumeroPagina(TPaginaImportacao::Erro);
    static constexpr int PaginaResumo = NumeroPagina(TPaginaImportacao::Resumo);
    // Lines shown by each preview.
    static constexpr int LinhasPrevia = 19;

    explicit TFoAssistImportacao(TColecaoVelt& ColecaoVelt, QWidget* Dono = nullptr);
    ~TFoAssistImportacao() override;

    // Opens the list of declarations of the income statements; false when the catalog cannot be read.
    bool AbreCatalogo();
    void BuscaInformacaoIni();
    void GravaDadosIni();

    void ExibePagina(int Pagina) override;
    bool ExecutaPagina(int Pagina) override;
    bool PodeAvancar(int Indice) override;
    void BtnAvancarClick() override;
    void CancelBtnClick() override;
    // Avançar answers the question about an item stored already while it is open.
    void BotaoAvancarOnClick();
    // Cancelar also stops an unpacking and closes the question.
    void BotaoCancelarOnClick();

    // The file page.
    void RbDeclaracaoClick();
    void RbComprovanteClick();
    void EdArquivoChange();
    void BitBtn1Click();
    bool ArquivoAceito() const;
    bool PodeSairArquivo();

    // The declaration's pages.
    void EntraDescompactacao();
    void EntraDeclarante();
    void PreencheLinhaPrevia(const QString& Linha);
    void CbAnoRetChange();
    void CbTipoDeclarChange();
    void RBNatClick(bool Sim);
    void RBAdClick(bool Sim);
    void DENomeExit();
    bool PodeSairDeclarante();
    void EntraConfirmacao();
    void EntraImportacao();
    void EntraResumo();

    // The reader's question about an item whose beneficiary and code are stored already.
    void DecideAcaoVeltItem(TVeltItem& Atual, TVeltItem& Importado, TVeltItem& Consolidado,
                            TAcaoImportacao& EscolhaTodos);
    bool PerguntaAberta() const;

    // The income statements' pages.
    void EntraDeclaracaoComprovantes();
    bool PodeSairDeclaracaoComprovantes();
    void EntraPreviaComprovantes();
    void EntraImportacaoComprovantes();

    bool ImportaDeclaracao() const;
    // The declaration was found in the catalog (it has its key).
    bool DeclaracaoArmazenada() const;

    TColecaoVelt& ColecaoVelt;
    std::unique_ptr<TErros> ErrosTrabalho;
    std::unique_ptr<TVelt> VeltTrabalho;
    std::unique_ptr<TArquivoIni> ArquivoIni;
    QString NomeArquivo;
    QString NomeArquivoErros;
    int DeslocamentoLeiaute = 0;
    bool ArquivoCompactado = false;
    quint8 ResultadoDescompactacao = 0;
    int ResultadoImportacao = 0;
    int QtdeDeclaracoes = 0;
    int QtdeBenefAdicionados = 0;
    int QtdeBenefSubstituidos = 0;
    int QtdeBenefRejeitados = 0;
    int QtdeRegistrosRejeitados = 0;
    int QtdeAvisos = 0;
    int QtdeFundos = 0;
    int QtdeBenefConsolidados = 0;
    int QtdeJustica = 0;
    // The calendar year whose layout the reader read the file in.
    QString AnoArquivo;
    int QtdeComprImportados = 0;
    int QtdeComprRejeitados = 0;
    int ResultadoComprovantes = 0;

    // The declarant page.
    QString NomeLido;
    int NaturezaLida = -1;
    bool TemRegistroTipo1 = false;
    bool OutroEstabelecimento = false;
    QString AnoLeiaute = QStringLiteral("    ");
    bool ErroArquivo = false;
    TImporta Importa;
    int LinhaPrevia = 0;
    // Where the file dialog opens: the folder of the settings, and that of the last file picked
    // through it (empty while none was).
    QString PastaInicial;
    QString PastaEscolhida;

    // The file page.
    QRadioButton* RbDeclaracao;
    QRadioButton* RbComprovante;
    QLabel* LbDescricao;
    QLineEdit* EdArquivo;
    QToolButton* BitBtn1;
    // The unpacking.
    TBarraProgresso* Gauge3;
    // The declarant.
    QLabel* LAlteracaoDados;
    QFrame* PanelNome;
    TVeltEdit* DENome;
    QComboBox* CbAnoRet;
    QFrame* PanelNatureza;
    QComboBox* CbTipoDeclar;
    QFrame* PanelFundos;
    QRadioButton* RBNatSim;
    QRadioButton* RBNatNao;
    QFrame* PanelJustica;
    QRadioButton* RBAdSim;
    QRadioButton* RbAdNao;
    // The preview.
    TVeltGridImpDecl* grdImpDecl;
    // The import.
    QLabel* LbImportando;
    TBarraProgresso* Gauge1;
    // The summary.
    std::array<QLabel*, 9> LbContadores;
    QCheckBox* CBMostraRelatorio;
    // The declaration of the income statements.
    QTableView* DBGrDeclaracao;
    TListaCatalogo IBQryVelts;
    TDigitacaoLista* Digitacao;
    // Their preview.
    TVeltGridImpCompr* grdImpCompr;
    // Their import.
    TBarraProgresso* Gauge2;
    // Their result.
    QLabel* lblComprImportados;
    QLabel* lblComprRejeitados;
    QLabel* LbErroComprovantes;
    QCheckBox* MostraRelErroCompr;
    // The error.
    QLabel* LErro;

    // The question.
    QFrame* Panel13;
    QLabel* LbBenefJaConsta;
    QRadioButton* RBManter;
    QRadioButton* RBSubstitui;
    QRadioButton* RBComplementa;
    QButtonGroup* OpcoesImportacao;
    QFrame* Panel16;
    QCheckBox* CBTodosReg;
    TVeltPageControl* PcValores;
    // The totals of the stored item, of the imported one and of their sum, by tab row.
    std::array<std::array<TVeltEdit*, 9>, 3> EdValores;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    QWidget* PainelPagina(TPaginaImportacao Pagina) const {
        return Paineis[std::size_t(NumeroPagina(Pagina))];
    }
    // Each page's controls, in page order, and the question over the import's page.
    void CriaPaginaBoas();
    void CriaPaginaArquivo();
    void CriaPaginaDescompactacao();
    void CriaPaginaDeclarante();
    void CriaPaginaPrevia();
    void CriaPaginaImportacao();
    void CriaPaginaResumo();
    void CriaPaginaDeclaracaoComprovantes();
    void CriaPaginaPreviaComprovantes();
    void CriaPaginaImportacaoComprovantes();
    void CriaPaginaComprovantesImportados();
    void CriaPaginaErro();
    void CriaPergunta();
    void ExibeContadores();
    void AtualizaBotoesArquivo();
    void LocalizaDeclaracao();
    bool ExisteOutroEstabelecimento();
    // The fund and court answers, ticked and put into the declaration together.
    void MarcaAdmFC(bool Sim);
    void MarcaAdvogado(bool Sim);
    void HabilitaFundos(bool Habilita);
    void HabilitaJustica(bool Habilita);
    void HabilitaNatureza(bool Habilita);
    void SelecionaNatureza();
    void SelecionaAno();
    void MostraDeclaracaoArmazenada();
    bool Pessoa() const;
    void AssociaValores(int Coluna, TVeltItem* Item);
    void FechaPergunta();

    bool FArquivoCmp = false;
    QEventLoop* LacoPergunta = nullptr;
    QElapsedTimer FRelogio;
};

// The one wizard while it exists.
extern TFoAssistImportacao* FoAssistImportacao;

// Imports a declaration or income statements: true when a declaration was imported. Importacao
// gives back the name of the error pair, whether the user asked for its report, the lines it
// holds, the layout year of the file and the 2006-layout flag of the declaration it went into. The
// report of refused income-statement lines is shown here, once the window has gone.
bool ExecutaAssistImportacao(TImportacao& Importacao, TColecaoVelt& ColecaoVelt);

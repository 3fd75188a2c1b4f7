#pragma once

#include "Assistente.h"
#include "BarraProgresso.h"
#include "CopiaSeguranca.h"

#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QToolButton;
class TErros;
class TVelt;

// The pages of the restore wizard, each shown by the state of its number.
enum class TPaginaRestCopSeg {
    Boas = 1,
    Arquivo,
    Descompactacao,
    Sucesso,
    Falha,
    Confirmacao,
    Substituicao,
    Tipo
};

// The restore wizard: a whole-database package (".cmp") in place of the catalog and every
// declaration's database, or a one-declaration package (".dbk") in place of that declaration's
// database and entered into the catalog. The package is unpacked into a work folder of its own and
// checked before anything of the data folder changes; the files then move in under the
// replacement journal.
class TFormAssistRestCopSeg : public TFormAssist {
public:
    static constexpr qint32 ContextoAjuda = 11091;
    static constexpr int LarguraJanela = 640;
    static constexpr int AlturaJanela = 300;

    explicit TFormAssistRestCopSeg(QWidget* Dono = nullptr);
    ~TFormAssistRestCopSeg() override;

    void ExibePagina(int Pagina) override;
    // The page's work; false, the only way a page fails, leads to the failure page.
    bool ExecutaPagina(int Pagina) override;
    bool PodeAvancar(int Indice) override;

    bool VerificaArquivo();
    void BitBtn1Click();
    void EdArquivoChange();
    bool RestauraBanco() const;
    // The text of the counts page.
    QString TextoConfirmacao() const;

    QString DirCsDefault;
    QString DirCsUltimo;
    QString ArqCsDefault;
    QString ArqCsUltimo;
    QString ArquivoCopia;
    QString PastaDados;
    // The work folder of this restore, in DADOS/TEMP.
    QString PastaTrabalho;
    // What Descomprimir answered: 1 unpacked, 2 cancelled, 0 failed.
    int ResultadoDescompressao = 0;
    int QtdeAtual = 0;
    int QtdeCopia = 0;

    QRadioButton* RBCopBanco;
    QRadioButton* RBCopDec;
    QLineEdit* EdArquivo;
    QToolButton* BitBtn1;
    TBarraProgresso* Gauge1;
    QProgressBar* Gauge2;
    QLabel* LbConfirmacao;
    QLabel* LbErro;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    // Each page's widgets, one function a page, built by the constructor in this order.
    void CriaPaginaBoas();
    void CriaPaginaTipo();
    void CriaPaginaArquivo();
    void CriaPaginaDescompactacao();
    void CriaPaginaConfirmacao();
    void CriaPaginaSubstituicao();
    void CriaPaginaSucesso();
    void CriaPaginaFalha();
    bool Descompacta();
    bool Substitui();

    TCopiaBanco Copia;
    // Why the package was refused.
    TRecusaCopia Recusa;
    std::unique_ptr<TErros> ErrosNovo;
    std::unique_ptr<TVelt> VeltNovo;
    QString OrigemDeclaracao;
};

// The wizard while ExibeAssistRestauracao runs it.
extern TFormAssistRestCopSeg* FormAssistRestCopSeg;

// Shows the wizard modally over Dono.
void ExibeAssistRestauracao(QWidget* Dono);

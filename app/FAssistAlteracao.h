#pragma once

#include "Assistente.h"
#include "ListaCatalogo.h"

#include <QString>

class QLabel;
class QLineEdit;
class QTableView;
class TColecaoVelt;
class TDigitacaoLista;
class TVelt;
class TVeltEdit;

// The pages of the declarant change wizard, each shown by the state of its number.
enum class TPaginaAlteracao { Aviso = 1, Lista, NovoCnpj, Resultado };

// The declarant change wizard: a company's declaration of a year after 2004 gets a new branch
// number (with its check digits) in its CNPJ, the 8-digit root kept. The wizard saves the catalog
// row under the new CNPJ; the main window then gives the database file its new name.
class TFoAssistAlteracao : public TFormAssist {
public:
    static constexpr qint32 ContextoAjuda = 50080;
    static constexpr int LarguraJanela = 600;
    static constexpr int AlturaJanela = 340;

    TFoAssistAlteracao(QWidget* Dono, TColecaoVelt& ColecaoVelt, TVelt& Velt);
    ~TFoAssistAlteracao() override;

    // A text of 14 characters as a CNPJ ("."s after the 2nd and 5th, "/" after the 8th, "-" after
    // the 12th); any other comes back as it is.
    static QString DevolveFormatadoNi(const QString& Texto);

    // Every page may be left; the CNPJ page enables Avançar itself.
    bool PodeAvancar(int Indice) override;
    void ExibePagina(int Pagina) override;
    bool ExecutaPagina(int Pagina) override;
    void AbreListaDeclaracoes();
    void CarregaDeclaracaoEscolhida();
    void DeCpfCnpj2Change();
    void DeCpfCnpj2Exit();

    QTableView* DBGrDeclaracao;
    TListaCatalogo IBQryVelts;
    TDigitacaoLista* Digitacao;
    TVeltEdit* DeAnoRet;
    TVeltEdit* DeNome;
    TVeltEdit* DeNomeNovo;
    QLineEdit* DeCpfCnpj1;
    QLineEdit* DeCpfCnpj2;
    QLineEdit* DeCpfCnpjOriginal;
    QLineEdit* DeCPFCNPJNovo;
    QLabel* Label_base;

    QString CnpjOriginal;
    QString CnpjNovo;
    int QtdeListadas = 0;

protected:
    void showEvent(QShowEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    // Each page's widgets, in the order of the pages.
    void MontaPaginaAviso();
    void MontaPaginaLista();
    void MontaPaginaNovoCnpj();
    void MontaPaginaResultado();
    void VerificaCnpjNovo();
    void SalvaAlteracao();

    TColecaoVelt& ColecaoVelt;
    TVelt& Velt;
};

// The one wizard while it exists.
extern TFoAssistAlteracao* FoAssistAlteracao;

// Shows the wizard modally over Dono and releases it; the declaration object tells the caller
// whether its database file must take a new name (ArquivoAlterado).
void ExibeAssistAlteracao(QWidget* Dono, TColecaoVelt& ColecaoVelt, TVelt& Velt);

#pragma once

#include "Assistente.h"
#include "BarraProgresso.h"
#include "ListaCatalogo.h"

#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class QToolButton;

// The pages of the backup wizard, each shown by the state of its number.
enum class TPaginaCopSeg { Boas = 1, Arquivo, Disquetes, Compactacao, Sucesso, Falha, Tipo, Declaracao };

// The backup wizard: the whole database (the catalog and every declaration's database, ".cmp") or
// one declaration's database (".dbk") packed into a package the user names, on a folder or on
// diskettes, with a gauge and Cancel.
class TFormAssistCopSeg : public TFormAssist {
public:
    static constexpr qint32 ContextoAjuda = 11090;
    static constexpr int LarguraJanela = 640;
    static constexpr int AlturaJanela = 300;

    explicit TFormAssistCopSeg(QWidget* Dono = nullptr);
    ~TFormAssistCopSeg() override;

    void ExibePagina(int Pagina) override;
    // The page's work; false, the only way a page fails, leads to the failure page.
    bool ExecutaPagina(int Pagina) override;
    bool PodeAvancar(int Indice) override;
    // During the packing: the user is told, the wizard closes and the library is asked to stop.
    void CancelBtnClick() override;
    void CancelaCopia();

    // Checks the name of page 2 and takes it; false keeps the page (the user was told why).
    bool VerificaArquivo();
    void BitBtn1Click();
    void RBCopBancoClick();
    void RBCopDecClick();
    void EdArquivoChange();
    bool CopiaDoBanco() const;
    // Whether the folder lies on a diskette drive (A: or B:).
    static bool EhDisquete(const QString& Pasta);

    // The settings of section "Copia de Seguranca" (folders without a final separator).
    QString DirCsDefault;
    QString DirCsUltimo;
    QString ArqCsDefault;
    QString ArqCsUltimo;
    QString CaminhoCompleto;
    // Of the files of the package, in blocks of 128 bytes.
    qint64 TamanhoTotal = 0;
    bool EmDisquete = false;
    // What the library's pack answered: 1 written, 2 cancelled, 0 failed.
    int ResultadoCompressao = 0;
    // The file that kept the package from being made (missing, unreadable or in use).
    QString ArquivoFalho;
    // The declaration chosen on page 8: its identifier without check digits and year.
    QString NrPfPjEscolhido;
    QString AnoEscolhido;
    QStringList Arquivos;
    // The list of page 2 holds every file the package needs.
    bool ListaCompleta = false;

    QRadioButton* RBCopBanco;
    QRadioButton* RBCopDec;
    QTableView* DBGrDeclaracao;
    QLineEdit* EdArquivo;
    QToolButton* BitBtn1;
    QLabel* LbDisquetes;
    QLabel* LbProgresso;
    TBarraProgresso* GaugeTotal;
    QLabel* LbSucesso;
    QLabel* LbFalha;
    // The name the save dialog offers, and its filter.
    QString NomeDialogo;
    QString FiltroDialogo;
    TListaCatalogo IBQryVelts;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    // Each page's widgets, one function a page, built by the constructor in this order.
    void CriaPaginaBoas();
    void CriaPaginaTipo();
    void CriaPaginaDeclaracao();
    void CriaPaginaArquivo();
    void CriaPaginaDisquetes();
    void CriaPaginaCompactacao();
    void CriaPaginaSucesso();
    void CriaPaginaFalha();
    // The files of the package and their size; VerificaUso also refuses a file another program
    // holds (the check made just before packing).
    bool PreparaArquivos(bool VerificaUso);
    bool Compacta();
    void GravaConfiguracao();
};

// The wizard while ExibeAssistCopSeg runs it.
extern TFormAssistCopSeg* FormAssistCopSeg;

// Shows the wizard modally over Dono.
void ExibeAssistCopSeg(QWidget* Dono);

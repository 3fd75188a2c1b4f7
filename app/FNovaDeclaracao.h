#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class TColecaoVelt;
class TVelt;
class TVeltEdit;

// The new-declaration dialog: identifier, calendar year and name, checked against the catalog's
// rules for companies before the declaration and its database are created.
class TFoNovaDeclaracao : public QDialog {
public:
    static constexpr qint32 ContextoAjuda = 11005;

    TFoNovaDeclaracao(TVelt& Velt, TColecaoVelt& ColecaoVelt, QWidget* Dono = nullptr);
    ~TFoNovaDeclaracao() override;

    void DeCpfCnpjExit();
    void DeNomeEnter();
    void CbAnoRetEnter();
    void CbAnoRetChange();
    void BbOkClick();

    QLabel* LbCpfCnpj;
    QLabel* LbAnoRet;
    QLabel* LbNome;
    TVeltEdit* DeCpfCnpj;
    QComboBox* CbAnoRet;
    TVeltEdit* DeNome;
    QPushButton* BbOk;
    QPushButton* BbCancel;
    QPushButton* HelpBtn;
    // The name field was reached by the user (not by Enter from an edit).
    bool NomeVisitado = false;

protected:
    void showEvent(QShowEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    bool SaidaParaCancelarOuAjuda(const QWidget* Destino) const;
    // Message 82 and the focus back to the identifier when it is empty; false then.
    bool ExigeIdentificador(const QWidget* Origem);
    bool RegrasEmpresa();

    TVelt& Velt;
    TColecaoVelt& ColecaoVelt;
    QWidget* FocoAnterior = nullptr;
};

// The one new-declaration dialog while it exists.
extern TFoNovaDeclaracao* FoNovaDeclaracao;

// True when a new declaration was created in the catalog and loaded into Velt.
bool ExecutaNovaDeclaracao(TVelt& Velt, TColecaoVelt& ColecaoVelt);

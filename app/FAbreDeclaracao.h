#pragma once

#include "ListaCatalogo.h"

#include <QDialog>

class QPushButton;
class QTableView;
class TColecaoVelt;
class TDigitacaoLista;
class TVelt;

// The open dialog: a declaration of the catalog, chosen from the list, is loaded.
class TFoAbreDeclaracao : public QDialog {
public:
    static constexpr qint32 ContextoAjuda = 11010;

    TFoAbreDeclaracao(TVelt& Velt, TColecaoVelt& ColecaoVelt, QWidget* Dono = nullptr);
    ~TFoAbreDeclaracao() override;

    bool AbreLista();
    void OKBtnClick();

    QTableView* DBGrDeclaracao;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;
    TListaCatalogo Lista;
    TDigitacaoLista* Digitacao;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    TVelt& Velt;
    TColecaoVelt& ColecaoVelt;
};

// The one open dialog while it exists.
extern TFoAbreDeclaracao* FoAbreDeclaracao;

// True when the chosen declaration was loaded into Velt. Titulo is the dialog's caption.
bool ExecutaAbreDeclaracao(TVelt& Velt, TColecaoVelt& ColecaoVelt, const QString& Titulo);

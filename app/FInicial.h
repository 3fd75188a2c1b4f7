#pragma once

#include "ListaCatalogo.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class TColecaoVelt;
class TDigitacaoLista;
class TVelt;

// The start dialog: open a declaration of the catalog, create a new one or import data.
class TFoInicial : public QDialog {
public:
    static constexpr qint32 ContextoAjuda = 11000;
    enum class TEscolha { Abrir, Nova, Importa };

    TFoInicial(TVelt& Velt, TColecaoVelt& ColecaoVelt, QWidget* Dono = nullptr);
    ~TFoInicial() override;

    // Opens the catalog list; false when it could not be opened.
    bool AbreLista();
    TEscolha Escolha() const;

    void RbAbrirClick();
    void RbOutraClick();
    void DBGrContribuDblClick();
    void OKBtnClick();

    QRadioButton* RbAbrir;
    QRadioButton* RbNova;
    QRadioButton* RbImporta;
    QLabel* ImgAbrir;
    QLabel* ImgNova;
    QLabel* ImgImporta;
    QTableView* DBGrContribu;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;
    TListaCatalogo Lista;
    TDigitacaoLista* Digitacao;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    void MostraGrade(bool Ativa);

    TVelt& Velt;
    TColecaoVelt& ColecaoVelt;
};

// The one start dialog while it exists.
extern TFoInicial* FoInicial;

// True when a declaration was loaded into Velt: opened, created, or imported and then opened.
bool ExecutaInicial(TVelt& Velt, TColecaoVelt& ColecaoVelt);

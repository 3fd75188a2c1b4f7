#pragma once

#include "ListaCatalogo.h"

#include <QDialog>

#include <memory>
#include <vector>

class QPushButton;
class QTableView;
class TColecaoVelt;
class TErros;
class TVelt;

// The delete dialog: the declarations ticked in the list go, each with its database file.
class TFoExcluiDeclaracao : public QDialog {
public:
    static constexpr qint32 ContextoAjuda = 11020;

    explicit TFoExcluiDeclaracao(TColecaoVelt& ColecaoVelt, QWidget* Dono = nullptr);
    ~TFoExcluiDeclaracao() override;

    bool AbreLista();
    void OKBtnClick();
    // The rows selected, in the order they were selected.
    const std::vector<int>& Selecionadas() const { return FSelecionadas; }
    // A click on a row's check box: it joins the selection or leaves it; with Shift the selection
    // extends from the last row clicked.
    void MarcaLinha(int Linha, bool Estende);

    QTableView* DBGrContribu;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;
    TListaCatalogo Lista;
    std::unique_ptr<TErros> ErrosTrabalho;
    std::unique_ptr<TVelt> VeltTrabalho;

protected:
    void showEvent(QShowEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void SelecaoMudou(const QItemSelection& Novas, const QItemSelection& Retiradas);

    TColecaoVelt& ColecaoVelt;
    std::vector<int> FSelecionadas;
    int FUltimaMarcada = -1;
};

// The one delete dialog while it exists.
extern TFoExcluiDeclaracao* FoExcluiDeclaracao;

// True when OK ended the dialog.
bool ExecutaExcluiDeclaracao(TColecaoVelt& ColecaoVelt);

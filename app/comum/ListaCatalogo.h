#pragma once

#include "VeltLookupCombo.h"

#include <QIdentityProxyModel>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTableView;
class QWidget;
class TDigitacaoLista;
class TConjuntoFb;
class TTransacaoFb;
class TVelt;

// The grid's face of a list of declarations: titles centred in blue and, for a check-box column
// named SELECTED, the row's selection in the grid shown as its check mark.
class TModeloCatalogo : public QIdentityProxyModel {
public:
    explicit TModeloCatalogo(QObject* Parent = nullptr) : QIdentityProxyModel(Parent) {}
    QTableView* Grade = nullptr; // whose selection the check marks show
    int ColunaSelecao = -1;

    QVariant data(const QModelIndex& Indice, int Papel) const override;
    QVariant headerData(int Secao, Qt::Orientation Orientacao, int Papel) const override;
};

// Which declarations of the catalog a list shows, always ordered by the kind of declarant and its
// number, and which columns it reads besides the declarant's kind, number and name and the year.
struct TFiltroCatalogo {
    enum class TDeclarantes { Todos, Empresas };
    TDeclarantes Declarantes = TDeclarantes::Todos;
    // The first calendar year listed; 0 lists every year.
    int AnoMinimo = 0;
    bool ComChave = true;    // VELT_DK
    bool ComArquivo = false; // ARQUIVO
};

// The first year whose declarations hold income statements.
inline constexpr int AnoInicialComprovantes = 2004;

// The list of declarations of a dialog: its own query and transaction on the catalog connection
// (read committed, no waiting), read whole into rows with the formatted identifier CPF_CNPJ, and
// shown in a grid with row selection and no editing.
class TListaCatalogo {
public:
    TListaCatalogo();
    ~TListaCatalogo();
    TListaCatalogo(const TListaCatalogo&) = delete;
    TListaCatalogo& operator=(const TListaCatalogo&) = delete;

    // The columns the grid shows; the others stay hidden.
    void DefineColunas(std::vector<TColunaLookup> Colunas);
    void Associa(QTableView* Grade);
    // The usual list of a dialog in Grade: CPF/CNPJ, the name LarguraNome characters wide and the
    // year, the last column taking the rest of the grid.
    void AssociaDeclaracoes(QTableView* Grade, int LarguraNome);
    // Opens the catalog's declarations that Filtro lists and reads their rows; false when they
    // could not be read (the database layer has told the user).
    bool Abre(const TFiltroCatalogo& Filtro);
    void Fecha();
    bool EstaAberta() const;

    TLinhasLookup& Linhas() { return *FLinhas; }
    const TLinhasLookup& Linhas() const { return *FLinhas; }
    TModeloCatalogo& Modelo() { return *FModelo; }

    // Type-ahead over the rows, for the keys typed anywhere in the window, while the grid is
    // enabled; it moves the grid's row. Owned by the window.
    TDigitacaoLista* CriaDigitacao(QWidget* Janela);

    // The grid's current row (-1 for none), and moving it.
    int LinhaAtual() const;
    void SetLinhaAtual(int Linha);
    QString Valor(int Linha, const QString& Campo) const { return FLinhas->Valor(Linha, Campo); }

    // Names Velt as the declaration of row Linha, by its declarant and year, with no key yet, for
    // the store to load; false, with the reason shown, when the row names none.
    bool IdentificaDeclaracao(int Linha, TVelt& Velt) const;

    // NR_PF_PJ with its check digits, formatted as a CPF or a CNPJ.
    static QString CpfCnpj(const QString& NrPfPj);

private:
    // The statement that Abre runs for Filtro.
    static QStringList SqlDoFiltro(const TFiltroCatalogo& Filtro);
    bool Abre(const QStringList& Sql);

    std::unique_ptr<TTransacaoFb> FTransacao;
    std::unique_ptr<TConjuntoFb> FConsulta;
    std::unique_ptr<TLinhasLookup> FLinhas;
    std::unique_ptr<TModeloCatalogo> FModelo;
    QTableView* FGrade = nullptr;
};

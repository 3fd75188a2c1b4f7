#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class QLabel;
class QTableView;
class QItemSelection;
struct TUnidade;

// One delivery file found on the drives.
struct TDeclaracaoGerada {
    QString CpfCnpj; // formatted
    QString Ano;
    QDateTime DataGera;
    QString Hash; // receipt base and its check digits
    QString Tipo;
    QString NomeArquivo;
    QString Caminho; // folder, without a final separator
    QString Nome;
    QString InPfPj;
    QString NrPfPj;
};

// The rows of the search, with the check-box column that mirrors the grid's selection.
class TCdsGeradas : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TCampo {
        SELECTED,
        CPF_CNPJ,
        ANO,
        DATA_GERA,
        HASH,
        TIPO,
        NOME_ARQUIVO,
        CAMINHO,
        NOME,
        IN_PF_PJ,
        NR_PF_PJ,
        QtdeCampos
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& Pai = {}) const override;
    int columnCount(const QModelIndex& Pai = {}) const override;
    QVariant data(const QModelIndex& Indice, int Papel = Qt::DisplayRole) const override;
    QVariant headerData(int Secao, Qt::Orientation Orientacao, int Papel = Qt::DisplayRole) const override;

    void Limpa();
    void Acrescenta(const TDeclaracaoGerada& Linha);
    const TDeclaracaoGerada& Linha(int i) const { return FLinhas[std::size_t(i)]; }
    bool Vazio() const { return FLinhas.empty(); }
    void Marca(int i, bool Marcada);

    // The rows as an XML file of their fields, replaced whole (never half written).
    bool Salva(const QString& Arquivo) const;

private:
    std::vector<TDeclaracaoGerada> FLinhas;
    std::vector<bool> FMarcadas;
};

// Scans the drives for delivery files, tells transmitted from pending ones by the receipt beside
// them and hands the host the paths the user selects.
class TFrPesquisaDeclaracoes : public QFrame {
    Q_OBJECT
public:
    explicit TFrPesquisaDeclaracoes(QWidget* Pai = nullptr);

    // 0 written and not transmitted, 1 transmitted, 2 all.
    quint8 Modo = 0;
    int QtdeSelecionadas = 0;
    // CD drives are searched too (the reports wizard sets it before each search).
    bool PesquisaCD = false;

    QLabel* LbMens;
    QTableView* DbgGeradas;
    TCdsGeradas* CdsGeradas;

    void SetModo(quint8 Valor) { Modo = Valor; }
    void Pesquisa(QStringList& Lista);
    QStringList& ObtemSelecionadas();
    void LimpaSelecao();
    void MostraNumeroRecibo(bool Visivel);

    void VarreUnidades();
    void VarrePasta(const QString& Pasta);

    // The message of the search's result for a mode, found or not.
    static QString TextoResultado(quint8 Modo, bool Encontrou);
    // The row of a delivery file's head, or false when the head is not one of a delivery file of
    // this program.
    static bool LeCabecalho(const QString& Cabecalho, TDeclaracaoGerada& Linha);

signals:
    void OnChangeSelection(QObject* Remetente);

private:
    void SelecaoMudou(const QItemSelection& Selecionadas, const QItemSelection& Desmarcadas);
    void VarreArvore(const TUnidade& Unidade);
    // Geradas.xml mirrors the list; a failure to write it is told once a search.
    void SalvaGeradas();

    QStringList* FLista = nullptr; // the host's, not owned
    bool FFalhaGeradasExibida = false;
    QStringList FListaPropria;
    QList<int> FOrdemSelecao;
};

#pragma once

#include "ControleVelt.h"
#include "HospedeiroPaginas.h"

#include <QAbstractTableModel>
#include <QFrame>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QTableView;
class QToolButton;
class TBancoFb;
class TConsultaFb;
class TTransacaoFb;
class TVelt;
class TVeltItem;
class TVeltLookupCombo;

// What the user asked for, as the statement builder takes it.
struct TCriteriosPesquisa {
    bool SelBeneficiario = false; // the beneficiaries alone, without items
    int CriterioNome = 1;         // 0 exact, 1 beginning, 2 first word, 3 all words anywhere
    int CriterioNi = 0;           // 0 whole, 1 beginning of a CPF, 2 of a CNPJ, 3 persons, 4 companies
    QString Nome;                 // as typed
    QString Ni;                   // digits as typed
    QString Codigo;               // taken only with its 4 characters
    bool Fundos = false;          // the declaration has fund annexes
    bool Justica = false;         // the declaration has court-deposit annexes
    // Under criterion 0: the kind and base the typed identifier reads as ("1"/"2"); an empty kind
    // when it is no valid identifier.
    QString TipoNi;
    QString NumeroNi;
};

// The statement of a search: its text (with the plan), the plan alone, every value taken from the
// user as a bound parameter, and whether the rows are then ordered by identifier and code.
struct TConsultaPesquisa {
    QString Sql;
    QString Plano;
    std::vector<std::pair<QString, QString>> Parametros;
    bool OrdemPorNi = false;
};

TConsultaPesquisa MontaConsultaPesquisa(const TCriteriosPesquisa& c);

// The result rows, fetched from the open statement a block at a time as the grid scrolls.
class TCdsPesquisa : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColuna { TRIB_TRIBU, CPF_CNPJ, NM_NM_EMPR, QtdeColunas };
    // The orders of the title clicks: by name and code, by kind, number and code, by code.
    enum class TOrdem { Nenhuma, Nome, Ni, Codigo };

    struct TLinha {
        QString Codigo;
        QString CpfCnpj; // with check digits, formatted
        QString Nome;
        qint64 FonteDK = 0;
        qint64 ItemDK = 0;
        QString InPfPj;
        QString NrPfPj;
    };

    static constexpr int TamanhoBloco = 20;

    using QAbstractTableModel::QAbstractTableModel;

    // Takes the open statement (not owned; it stays open until Fecha) and reads its first block.
    void Abre(TConsultaFb* Consulta);
    void Fecha();
    bool canFetchMore(const QModelIndex& Pai = {}) const override;
    void fetchMore(const QModelIndex& Pai = {}) override;
    void BuscaTodos();
    void Ordena(TOrdem Ordem);
    TOrdem Ordem() const { return FOrdem; }

    int rowCount(const QModelIndex& Pai = {}) const override;
    int columnCount(const QModelIndex& Pai = {}) const override;
    QVariant data(const QModelIndex& Indice, int Papel = Qt::DisplayRole) const override;
    QVariant headerData(int Secao, Qt::Orientation Orientacao, int Papel = Qt::DisplayRole) const override;

    const TLinha& Linha(int i) const { return FLinhas[std::size_t(i)]; }
    int Quantidade() const { return int(FLinhas.size()); }

private:
    void LeBloco(int Maximo);
    void Classifica();

    TConsultaFb* FConsulta = nullptr;
    bool FFim = true;
    TOrdem FOrdem = TOrdem::Nenhuma;
    std::vector<TLinha> FLinhas;
};

// The most recently used values of an entry combo, at most 10, in a section of Velt2007.ini.
class THistoricoPesquisa {
public:
    static constexpr int Maximo = 10;
    explicit THistoricoPesquisa(QString Secao) : FSecao(std::move(Secao)) {}
    QStringList Le() const;
    // The value goes first (once); the section is written whole.
    void Acrescenta(const QString& Valor);

private:
    QString FSecao;
};

// The beneficiary search of the open declaration.
class TFrPesquisarVelt : public QFrame {
    Q_OBJECT
public:
    explicit TFrPesquisarVelt(QWidget* Pai = nullptr);
    ~TFrPesquisarVelt() override;

    // Select-only: the beneficiaries alone, without the code panel and "&Posicionar".
    bool SelBeneficiario = false;
    TEventoNotificacao OnGridDblClick;

    QToolButton* BtLimpar;
    QToolButton* BtExecutar;
    QToolButton* BtPosicionar;
    QLabel* LbInstrucao;
    QComboBox* DbcbNome;
    QComboBox* CbCriteriosNome;
    QComboBox* DbcbCPFCNPJ;
    QComboBox* CbCriteriosCPFCNPJ;
    QFrame* PnCodigo;
    TVeltLookupCombo* DblcCodRet;
    QTableView* DbgVeltItem;
    TCdsPesquisa* CdsPesquisa;

    void Inicializa(TVelt* Velt, TAoLocalizar AoLocalizar);
    void Finaliza();
    void GetCpfCnpjSelecionado(QString& Texto) const;

    void BtLimparClick();
    void BtExecutarClick();
    void BtPosicionarClick();

    // The statement of the search the controls hold (the name is checked under criterion 0).
    TConsultaPesquisa ConsultaAtual();
    // The last statement opened, for the tests.
    const TConsultaPesquisa& UltimaConsulta() const { return FUltima; }

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void CriteriosNiMudou(int Indice);
    void TituloClicado(int Coluna);
    void CarregaHistoricos();
    void FechaResultado();

    TVelt* FVelt = nullptr; // not owned
    TAoLocalizar FAoLocalizar;
    std::unique_ptr<TVeltItem> FItemTrabalho;
    std::unique_ptr<TTransacaoFb> FTransacaoCodigos;
    std::unique_ptr<TConsultaFb> IBQryCodigos;
    std::unique_ptr<TTransacaoFb> FTransacao;
    std::unique_ptr<TConsultaFb> FConsulta;
    TConsultaPesquisa FUltima;
    THistoricoPesquisa FHistoricoNome{QStringLiteral("PesquisasNome")};
    THistoricoPesquisa FHistoricoNi{QStringLiteral("PesquisasNI")};
};

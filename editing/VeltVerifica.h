#pragma once

#include "Erros.h"
#include "ListaPendencias.h"
#include "VerificadorPendencias.h"

#include <QAbstractTableModel>
#include <QFrame>
#include <QPixmap>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class TFrVeltVerifica;

// The rows of a verification run, in memory; the grid shows DESCRICAO alone.
class TCdsVerifica : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TCampo { DESCRICAO, A_QUEM_PERTENCE, QUEM_EH, GRAVIDADE, OBJETO, QtdeCampos };
    static constexpr int TamanhoDescricao = 160;
    static constexpr int TamanhoChave = 12;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& Pai = {}) const override {
        return Pai.isValid() ? 0 : int(FLinhas.size());
    }
    int columnCount(const QModelIndex& Pai = {}) const override { return Pai.isValid() ? 0 : QtdeCampos; }
    QVariant data(const QModelIndex& Indice, int Papel = Qt::DisplayRole) const override;
    QVariant headerData(int Secao, Qt::Orientation Orientacao, int Papel = Qt::DisplayRole) const override;

    // Texts longer than their fields are cut to them.
    void Adiciona(TLinhaVerifica Linha);
    void Limpa();
    void ExcluiUltima();
    int Quantidade() const { return int(FLinhas.size()); }
    const TLinhaVerifica& Linha(int i) const { return FLinhas.at(std::size_t(i)); }
    const TLinhasVerifica& Linhas() const { return FLinhas; }
    static QString NomeCampo(int Campo);

    // The rows as an XML data packet, written whole or not at all; false when it could not be.
    bool Grava(const QString& Arquivo) const;

private:
    TLinhasVerifica FLinhas;
};

// Draws a row by its code: picture and text at the code's offsets, in the code's font.
class TDesenhoVerifica : public QStyledItemDelegate {
public:
    explicit TDesenhoVerifica(QObject* Dono = nullptr);
    void paint(QPainter* Pintor, const QStyleOptionViewItem& Opcao, const QModelIndex& Indice) const override;

    using TFigura = TFiguraPendencia;
    using enum TFiguraPendencia;
    // The pictures of the row kinds; also used by the printed list.
    static QPixmap Figura(TFigura Qual) { return FiguraPendencia(Qual); }
};

// The frame that verifies declarations and lists their pendencies.
class TFrVeltVerifica : public QFrame, public IVerificadorPendencias {
    Q_OBJECT
public:
    using TAoLocalizar = std::function<void(const QString& AQuemPertence, const QString& QuemEh, int Objeto)>;

    explicit TFrVeltVerifica(QWidget* Pai = nullptr);
    ~TFrVeltVerifica() override;

    QStringList Lista; // "yyyy" + identifier without check digits, one per declaration
    bool MostraLocalizar = true;
    bool MostraParar = true;
    qint16 Limite = 10000;
    bool Visualizar = true;
    bool Parada = false;
    bool Concluida = true;
    int NumErros = 0;
    int NumAvisos = 0;
    int Verificados = 0;
    bool MostraLinhas = true;
    std::unique_ptr<TErros> ErrosVerificacao;
    TAoLocalizar AoLocalizar;

    TCdsVerifica* CdsVerifica;
    QTableView* DbgErrosEncontrados;
    QLabel* PnVerificados;
    QLabel* PanelNumErros;
    QLabel* PanelNumAvisos;
    QCheckBox* CkbAvisos;
    QPushButton* BbStop;
    QPushButton* BbLocalizar;
    QPushButton* BbImprimir;
    QLabel* LabelMens;
    QLabel* LabelStop;

    void ExecutaVerificacao(int& Contador);
    // Only after a run that ended: every declaration found and walked to its end, the list saved,
    // not stopped and no error.
    bool SemErros() const;
    void SetaParada(bool Valor);
    void Finaliza() {}

    void AdicionaLinha(const QString& Descricao) override;
    bool AdicionaErros() override;
    void AdicionaCabecalhoFundo(const QString& Ni, const QString& Nome) override;
    void AdicionaCabecalhoProcesso(const QString& Ni, const QString& Nome, bool EhProcesso) override;
    void SetaVerificados(int N) override;
    void SetaConcluida(bool Valor) override;
    bool GetParada() const override { return Parada; }
    int GetNumErros() const override { return NumErros; }

    void AdicionaCabecalhoDeclaracao(const QString& Ni, const QString& Nome, const QString& Ano);
    void BbStopClick();
    void BbLocalizarClick();
    void BbImprimirClick();
    // The verification list file of the data folder.
    static QString ArquivoVerifica();
    // The height at which the frame, that wide, shows that many whole rows of its list.
    int AlturaParaLinhas(int Linhas, int Largura) const;

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void CdsVerificaAfterScroll();
    void AdicionaCodigo(const QString& Descricao);
    void MostraContadores();
    void Ampulheta(bool Ligada);
    bool GravaVerifica();

    bool FCompleta = false; // the last run ended with every declaration walked to its end
    bool FRolagem = true;   // moves in the list update the hint and the locate button
    bool FAmpulheta = false;
};

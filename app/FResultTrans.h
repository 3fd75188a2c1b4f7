#pragma once

#include "BarraProgresso.h"

#include <QAbstractListModel>
#include <QFrame>
#include <QPixmap>
#include <QStringList>
#include <QStyledItemDelegate>

#include <cstdint>
#include <vector>

class QLabel;
class QListView;
class QPlainTextEdit;
class TLinkSite;

// Whether the declarations go signed with the declarant's digital certificate: the wizards set it
// from their certificate box, the hand-over reads it for every file it sends.
extern bool TransmitirComCertificado;

// Where a delivery file of the hand-over stands.
enum class TSituacaoEnvio { Aguardando, Enviando, Transmitida, Erro, Aviso };

// The delivery files of a hand-over, in order, each with where it stands. Its text is the status
// code ("30" being sent, "20" transmitted, "10" refused, "40" transmitted with a warning; none
// while it waits) followed by the file's name.
class TItensResultado : public QAbstractListModel {
public:
    static constexpr int PapelSituacao = Qt::UserRole + 1;
    static constexpr int PapelArquivo = Qt::UserRole + 2;
    // What a new status changes: the text and the picture, never the row's size.
    static inline const QList<int> PapeisDaSituacao{Qt::DisplayRole, PapelSituacao};

    using QAbstractListModel::QAbstractListModel;

    // The files to send, all waiting.
    void Define(const QStringList& Arquivos);
    int Quantidade() const { return int(FItens.size()); }
    QString Arquivo(int i) const { return FItens.at(std::size_t(i)).Arquivo; }
    TSituacaoEnvio Situacao(int i) const { return FItens.at(std::size_t(i)).Situacao; }
    void DefineSituacao(int i, TSituacaoEnvio Situacao);
    QString Texto(int i) const { return Codigo(Situacao(i)) + Arquivo(i); }

    static QString Codigo(TSituacaoEnvio Situacao);
    // The status of a result of the transmission library: 0 transmitted, 2, 1004, 4896 and 6200
    // warnings, anything else refused.
    static TSituacaoEnvio SituacaoDoResultado(int32_t Resultado);

    int rowCount(const QModelIndex& Pai = {}) const override;
    QVariant data(const QModelIndex& Indice, int Papel = Qt::DisplayRole) const override;

private:
    struct TItem {
        QString Arquivo;
        TSituacaoEnvio Situacao = TSituacaoEnvio::Aguardando;
    };
    std::vector<TItem> FItens;
};

// Draws an item: the picture of its status at the left and the file's name 30 pixels in; a warning
// has no picture and its name at the left edge.
class TDesenhoResultado : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* Pintor, const QStyleOptionViewItem& Opcao, const QModelIndex& Indice) const override;
    QSize sizeHint(const QStyleOptionViewItem& Opcao, const QModelIndex& Indice) const override;
};

// The hand-over of delivery files to the transmission program: it finds the program through its
// pon-tex.ini, loads its library, sends each file of its list and shows what became of each, or
// says why nothing could be sent.
class TFrResultTrans : public QFrame {
public:
    static constexpr qint32 ContextoAjuda = 16000;

    static const QString TextoNaoInstalado;
    static const QString TextoDesatualizado;
    static const QString TextoNenhumaSelecionada;
    static const QString TextoCaminhoLongo;

    explicit TFrResultTrans(QWidget* Pai = nullptr);
    ~TFrResultTrans() override;

    // The files to send; the host fills it before Envia.
    TItensResultado& ObtemLista() { return *FItens; }
    // Sends every file of the list and shows the results.
    void Envia();
    // Clears the message shown and the messages kept (the host's close).
    void Limpa();
    // The sending itself: the program found, its library loaded, each file handed over.
    void EnviaDeclaracoes();
    // Shows the message of that item.
    void MostraMensagem(int Linha);

    // The picture of a status; none for a warning or a file that waits.
    static QPixmap Figura(TSituacaoEnvio Situacao);

    QFrame* PnTrans;
    QLabel* LbTitulo;
    QListView* LbxResultado;
    QLabel* LbDescomp;
    TBarraProgresso* GgDescomp;
    QPlainTextEdit* MeErro;
    QFrame* PnDownLoad;
    QLabel* LbPontex;
    TLinkSite* LbSite;
    // The message of each item, in the list's order.
    QStringList Mensagens;

protected:
    using TEnviarDeclaracaoEx = int32_t (*)(void* Janela, char* Arquivo, int32_t Certificado, char* Mensagem,
                                            char* Extra);
    // The one call of the library for a file.
    virtual int32_t ChamaBiblioteca(TEnviarDeclaracaoEx Enviar, char* Arquivo, char* Mensagem, char* Extra);

private:
    void MostraDownload(const QString& Texto);
    // The file being sent and those after it, after the sending stopped at an error of ours.
    void MarcaNaoEnviadas(const QString& Motivo);
    void AtualizaItem(int Linha, TSituacaoEnvio Nova, const QString& Mensagem);

    TItensResultado* FItens;
    int FEmEnvio = -1;
};

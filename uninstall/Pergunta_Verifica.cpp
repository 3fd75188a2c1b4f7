#include "Pergunta_Verifica.h"

#include "EnderecoInstancia.h"
#include "RetiraBarraFinal.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Long enough for a program that is busy but alive; a dead one refuses at once.
constexpr int EsperaConexaoMs = 1000;

TFuncaoPergunta& FuncaoPergunta() {
    static TFuncaoPergunta Funcao;
    return Funcao;
}

struct TBotaoPergunta {
    const char* Texto;
    TRespostaPergunta Resposta;
};

// The buttons in the order they stand, the first the default.
std::vector<TBotaoPergunta> BotoesDe(TBotoesPergunta Botoes) {
    switch (Botoes) {
    case TBotoesPergunta::SimNao:
        return {{"&Sim", TRespostaPergunta::Sim}, {"&Não", TRespostaPergunta::Nao}};
    case TBotoesPergunta::RepetirCancelar:
        return {{"&Repetir", TRespostaPergunta::Repetir}, {"Cancelar", TRespostaPergunta::Cancelar}};
    case TBotoesPergunta::Ok:
        break;
    }
    return {{"OK", TRespostaPergunta::Ok}};
}

} // namespace

void DefinePergunta(TFuncaoPergunta Funcao) {
    FuncaoPergunta() = std::move(Funcao);
}

TRespostaPergunta Pergunta(const QString& Texto, TTipoPergunta Tipo, TBotoesPergunta Botoes) {
    if (FuncaoPergunta())
        return FuncaoPergunta()(Texto, Tipo, Botoes);
    return ExibeDialogoPergunta(Texto, Tipo, Botoes);
}

std::unique_ptr<QDialog> CriaDialogoPergunta(const QString& Texto, TTipoPergunta Tipo, TBotoesPergunta Botoes,
                                             TRespostaPergunta& Resposta) {
    Resposta = TRespostaPergunta::Nenhuma;
    auto Dialogo = std::make_unique<QDialog>();
    const bool Erro = Tipo == TTipoPergunta::Erro;
    Dialogo->setWindowTitle(Erro ? QStringLiteral("Erro") : QStringLiteral("Confirmação"));

    auto* Icone = new QLabel;
    const int Lado = Dialogo->style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    Icone->setPixmap(Dialogo->style()
                         ->standardIcon(Erro ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxQuestion)
                         .pixmap(Lado, Lado));
    Icone->setAlignment(Qt::AlignTop);
    QString Mostrado = Texto;
    Mostrado.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    auto* Rotulo = new QLabel(Mostrado);
    Rotulo->setTextFormat(Qt::PlainText);
    Rotulo->setWordWrap(true);
    // As wide as the longest line within reason, so that a short question stays on one line.
    int Largura = 0;
    for (const QString& l : Mostrado.split(u'\n'))
        Largura = std::max(Largura, Rotulo->fontMetrics().horizontalAdvance(l) + 4);
    Rotulo->setMinimumWidth(std::clamp(Largura, 240, 520));

    auto* Caixa = new QDialogButtonBox;
    bool Primeiro = true;
    for (const TBotaoPergunta& b : BotoesDe(Botoes)) {
        auto* Botao = Caixa->addButton(QString::fromUtf8(b.Texto), QDialogButtonBox::ActionRole);
        if (Primeiro) {
            Botao->setDefault(true);
            Primeiro = false;
        }
        const TRespostaPergunta r = b.Resposta;
        QDialog* d = Dialogo.get();
        QObject::connect(Botao, &QPushButton::clicked, d, [d, &Resposta, r] {
            Resposta = r;
            d->accept();
        });
    }

    auto* Linha = new QHBoxLayout;
    Linha->addWidget(Icone);
    Linha->addWidget(Rotulo, 1);
    auto* Layout = new QVBoxLayout(Dialogo.get());
    Layout->addLayout(Linha);
    Layout->addWidget(Caixa);
    return Dialogo;
}

TRespostaPergunta ExibeDialogoPergunta(const QString& Texto, TTipoPergunta Tipo, TBotoesPergunta Botoes) {
    TRespostaPergunta Resposta = TRespostaPergunta::Nenhuma;
    const std::unique_ptr<QDialog> Dialogo = CriaDialogoPergunta(Texto, Tipo, Botoes, Resposta);
    // Esc and the close box leave the answer at Nenhuma.
    Dialogo->exec();
    return Resposta;
}

bool ProgramaEmExecucao() {
    // Never made here: without the folder nothing can be listening.
    const QString Pasta = PastaInstanciaUnica(false);
    if (Pasta.isEmpty())
        return false;
    QLocalSocket Socket;
    Socket.connectToServer(Pasta + u'/' + QLatin1StringView(NomeSocketInstancia));
    const bool Conectou = Socket.waitForConnected(EsperaConexaoMs);
    Socket.abort();
    return Conectou;
}

TResultadoDesinstalacao ExecutaDesinstalacao(const QString& PastaDesinstalador) {
    const QString Pasta = RetiraBarraFinal(QDir(PastaDesinstalador).absolutePath());
    const QString Programa = Pasta + u'/' + QLatin1StringView(NomeRemovedor);
    const QStringList Argumentos{QLatin1StringView(ArgumentoAutomatico),
                                 QLatin1StringView(NomeLogInstalacao)};

    if (Pergunta(QString::fromUtf8(TextoConfirmacao), TTipoPergunta::Confirmacao, TBotoesPergunta::SimNao) !=
        TRespostaPergunta::Sim)
        return TResultadoDesinstalacao::Recusada;
    while (ProgramaEmExecucao()) {
        if (Pergunta(QString::fromUtf8(TextoEmExecucao), TTipoPergunta::Confirmacao,
                     TBotoesPergunta::RepetirCancelar) != TRespostaPergunta::Repetir)
            return TResultadoDesinstalacao::Recusada;
    }
    // No shell: the folder's name may hold blanks, quotes or "$()". The log is named without a folder,
    // so the removal program must run in the installation folder.
    if (!QProcess::startDetached(Programa, Argumentos, Pasta.isEmpty() ? QStringLiteral("/") : Pasta)) {
        // Otherwise the user would take the program for removed.
        Pergunta(QString::fromUtf8(TextoFalhaInicio) + QDir::toNativeSeparators(Programa),
                 TTipoPergunta::Erro, TBotoesPergunta::Ok);
        return TResultadoDesinstalacao::NaoIniciada;
    }
    return TResultadoDesinstalacao::Iniciada;
}

int ExecutaProgramaDesinstalacao(const QString& PastaDesinstalador) {
    QCoreApplication::setApplicationName(QString::fromUtf8(TituloDesinstalador));
    // No window of its own: nothing waits in an event loop, only the dialogs run theirs.
    ExecutaDesinstalacao(PastaDesinstalador);
    return 0;
}

#include "Pergunta_Verifica.h"

#include "EnderecoInstancia.h"
#include "LetrasDosBotoes.h"
#include "NomesArquivos.h"
#include "RetiraBarraFinal.h"
#include "TravaDados.h"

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
    const auto [Titulo, Figura] = [Tipo] {
        switch (Tipo) {
        case TTipoPergunta::Erro:
            return std::pair{QStringLiteral("Erro"), QStyle::SP_MessageBoxCritical};
        case TTipoPergunta::Informacao:
            return std::pair{QStringLiteral("Informação"), QStyle::SP_MessageBoxInformation};
        case TTipoPergunta::Confirmacao:
            break;
        }
        return std::pair{QStringLiteral("Confirmação"), QStyle::SP_MessageBoxQuestion};
    }();
    Dialogo->setWindowTitle(Titulo);

    auto* Icone = new QLabel;
    const int Lado = Dialogo->style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    Icone->setPixmap(Dialogo->style()->standardIcon(Figura).pixmap(Lado, Lado));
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
    // "s" answers "&Sim", as the platform's question does.
    InstalaLetrasDosBotoes(*Dialogo, *Caixa);
    return Dialogo;
}

TRespostaPergunta ExibeDialogoPergunta(const QString& Texto, TTipoPergunta Tipo, TBotoesPergunta Botoes) {
    TRespostaPergunta Resposta = TRespostaPergunta::Nenhuma;
    const std::unique_ptr<QDialog> Dialogo = CriaDialogoPergunta(Texto, Tipo, Botoes, Resposta);
    // Esc and the close box leave the answer at Nenhuma.
    Dialogo->exec();
    return Resposta;
}

bool ProgramaEmExecucao(const QString& PastaInstalacao) {
    // The copies of other users, and those of this user in a runtime folder of their own, hold the
    // data folder they work on.
    QStringList Programas{PastaInstalacao};
    if (qEnvironmentVariableIsSet("VELT2007_PASTA"))
        Programas << qEnvironmentVariable("VELT2007_PASTA");
    for (const QString& Programa : Programas)
        if (!Programa.isEmpty() && PastaDadosEmUso(Programa + u'/' + NomePastaDados.toString()))
            return true;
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
    while (ProgramaEmExecucao(Pasta)) {
        if (Pergunta(QString::fromUtf8(TextoEmExecucao), TTipoPergunta::Confirmacao,
                     TBotoesPergunta::RepetirCancelar) != TRespostaPergunta::Repetir)
            return TResultadoDesinstalacao::Recusada;
    }
    // No shell: the folder's name may hold blanks, quotes or "$()". The log is named without a folder,
    // so the removal program must run in the installation folder.
    QProcess Removedor;
    Removedor.setProgram(Programa);
    Removedor.setArguments(Argumentos);
    Removedor.setWorkingDirectory(Pasta.isEmpty() ? QStringLiteral("/") : Pasta);
    Removedor.setStandardInputFile(QProcess::nullDevice());
    Removedor.setStandardOutputFile(QProcess::nullDevice());
    Removedor.start();
    if (!Removedor.waitForStarted(-1)) {
        // Otherwise the user would take the program for removed.
        Pergunta(QString::fromUtf8(TextoFalhaInicio) + QDir::toNativeSeparators(Programa),
                 TTipoPergunta::Erro, TBotoesPergunta::Ok);
        return TResultadoDesinstalacao::NaoIniciada;
    }
    // Waited for: its report on standard error is all the user would otherwise never see. It may
    // remove this program's own file meanwhile, which a running program outlives here.
    Removedor.waitForFinished(-1);
    const int Codigo = Removedor.exitStatus() == QProcess::NormalExit ? Removedor.exitCode() : -1;
    Pergunta(
        TextoResultadoDesinstalacao(Pasta, Codigo, QString::fromLocal8Bit(Removedor.readAllStandardError())),
        Codigo == 0 ? TTipoPergunta::Informacao : TTipoPergunta::Erro, TBotoesPergunta::Ok);
    return TResultadoDesinstalacao::Iniciada;
}

QString TextoResultadoDesinstalacao(const QString& Pasta, int Codigo, const QString& Relato) {
    const QString Nativa = QDir::toNativeSeparators(Pasta);
    if (Codigo == 0)
        return QString::fromUtf8(TextoRemovido).arg(Nativa);
    QString Texto = QString::fromUtf8(TextoNaoRemovido).arg(Nativa);
    QStringList Linhas;
    for (QString l : Relato.split(u'\n', Qt::SkipEmptyParts)) {
        // Each line of the report names its program, which means nothing to the user.
        const QString Prefixo = QLatin1StringView(NomeRemovedor) + QStringLiteral(": ");
        if (l.startsWith(Prefixo))
            l.remove(0, Prefixo.size());
        l = l.trimmed();
        if (!l.isEmpty())
            Linhas << l;
    }
    if (Codigo < 0)
        Texto += QStringLiteral("\nO desinstalador terminou com falha, antes de concluir a remoção.");
    if (Linhas.isEmpty()) {
        if (Codigo > 0)
            Texto += QStringLiteral("\nO desinstalador terminou com o código %1, sem relatório.").arg(Codigo);
        return Texto;
    }
    Texto += QStringLiteral("\n\nO que ficou, e por quê, no relatório do desinstalador:");
    // A long report keeps its last line, the count of what was removed and left.
    if (Linhas.size() > LinhasRelatoMostradas) {
        const qsizetype Omitidas = Linhas.size() - LinhasRelatoMostradas;
        Linhas.remove(LinhasRelatoMostradas - 1, Omitidas);
        Linhas.insert(LinhasRelatoMostradas - 1, QStringLiteral("... e mais %1 linha(s)").arg(Omitidas));
    }
    for (const QString& l : Linhas)
        Texto += u'\n' + l;
    return Texto;
}

int ExecutaProgramaDesinstalacao(const QString& PastaDesinstalador) {
    QCoreApplication::setApplicationName(QString::fromUtf8(TituloDesinstalador));
    // No window of its own: nothing waits in an event loop, only the dialogs run theirs.
    ExecutaDesinstalacao(PastaDesinstalador);
    return 0;
}

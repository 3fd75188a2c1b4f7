#include "FCopSegAuto.h"

#include "ArquivoIni.h"
#include "CaminhosCopia.h"
#include "CopiaSeguranca.h"
#include "Erros.h"
#include "InstanciaUnica.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "UtilInterface.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QWindow>

TFormCopSegAuto* FormCopSegAuto = nullptr;

namespace {

const QString TextoFalha = QStringLiteral("A cópia de segurança automática falhou.");

void Falha() {
    TErro::ExibeMensagem(TextoFalha, mtError, mbOK, 0);
}

} // namespace

TFormCopSegAuto::TFormCopSegAuto(QWidget* Dono) : QWidget(Dono) {
    setObjectName(QStringLiteral("FormCopSegAuto"));
    setWindowTitle(QStringLiteral("Cópia de Segurança Automática"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(435, 86);
    GaugeTotal = new TBarraProgresso(this);
    GaugeTotal->setObjectName(QStringLiteral("GaugeTotal"));
    GaugeTotal->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: blue; }"));
    GaugeTotal->setGeometry(12, 34, 411, 16);
    LbDiretorio = new QLabel(QStringLiteral("Gravando em ..."), this);
    LbDiretorio->setObjectName(QStringLiteral("LbDiretorio"));
    LbDiretorio->setGeometry(12, 10, 411, 18);
    BotaoCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BotaoCancelar->setObjectName(QStringLiteral("BotaoCancelar"));
    BotaoCancelar->setGeometry(174, 56, 87, 25);
    DefineContextoAjuda(BotaoCancelar, ContextoAjuda);
    connect(BotaoCancelar, &QPushButton::clicked, this, [this] { BotaoCancelarClick(); });
}

TFormCopSegAuto::~TFormCopSegAuto() = default;

void TFormCopSegAuto::BotaoCancelarClick() {
    CancelarCompressao();
}

void TFormCopSegAuto::closeEvent(QCloseEvent* Evento) {
    // The window goes when the backup is over; closing it meanwhile is Cancel.
    if (FGravando) {
        BotaoCancelarClick();
        Evento->ignore();
        return;
    }
    QWidget::closeEvent(Evento);
}

QString TFormCopSegAuto::PastaCopia() {
    const QString Padrao = JuntaCaminho(ObtemPastaPrograma(), NomePastaCopiaSeguranca.toString());
    const QString Pasta = RetiraBarraFinal(
        TArquivoIni::BuscaValor(SecaoCopiaSeguranca, QStringLiteral("DirCsDefault"), Padrao));
    return Pasta.isEmpty() ? Padrao : Pasta;
}

void TFormCopSegAuto::MostraPintada() {
    show();
    // The display maps the window in its own time, and a paint before that goes nowhere; the
    // catalog's pass that follows lets no event through. So the window is painted here, once it is
    // on the screen (a display that never shows it costs the ceiling, once).
    QTimer Teto;
    Teto.setSingleShot(true);
    Teto.start(EsperaExposicaoMs);
    while (!(windowHandle() && windowHandle()->isExposed()) && Teto.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    repaint();
    QCoreApplication::processEvents();
}

TFormCopSegAuto::TResultado TFormCopSegAuto::GravaCopiaAutomatica() {
    const QString Pasta = PastaCopia();
    QDir().mkpath(Pasta);
    MostraCaminho(*LbDiretorio, QStringLiteral("Gravando em "), QDir::toNativeSeparators(Pasta),
                  QStringLiteral("..."));
    MostraPintada();

    // Every file is checked before the first is handed to the library: a backup that would miss a
    // declaration is no backup.
    QStringList Arquivos;
    QString Falho;
    if (!ArquivosDoBanco(Arquivos, Falho)) {
        Falha();
        return TResultado::Falhou;
    }
    GaugeTotal->DefineFaixa(0, 100);
    int Resultado;
    {
        FGravando = true;
        const auto Fim = qScopeGuard([this] { FGravando = false; });
        const TProgressoExterno Progresso(GaugeTotal);
        // When the old package cannot be replaced, the new one stays whole under its temporary name.
        Resultado = GravaPacote(Arquivos, JuntaCaminho(Pasta, NomeCopiaAutomatica.toString()), false,
                                &TProgressoExterno::Informa, {}, TTemporarioRecusado::Guarda);
    }
    if (Resultado == 1) {
        GravaRegistroVelt(QStringLiteral("DirCsDefault"), QDir::toNativeSeparators(Pasta));
        return TResultado::Gravada;
    }
    if (Resultado == 2)
        return TResultado::Cancelada;
    Falha();
    return TResultado::Falhou;
}

TFormCopSegAuto::TResultado ExecutaCopiaAutomatica() {
    TFormCopSegAuto Janela(ObtemJanelaPrincipal());
    const TInstanciaUnica<TFormCopSegAuto> Instancia(FormCopSegAuto, &Janela);
    if (const QWidget* Principal = ObtemJanelaPrincipal()) {
        const QRect Area = Principal->frameGeometry();
        Janela.move(Area.left() + (Area.width() - Janela.width()) / 2,
                    Area.top() + (Area.height() - Janela.height()) / 2);
    } else if (const QScreen* Tela = QGuiApplication::primaryScreen()) {
        const QRect Area = Tela->availableGeometry();
        Janela.move(Area.left() + (Area.width() - Janela.width()) / 2,
                    Area.top() + (Area.height() - Janela.height()) / 2);
    }
    return Janela.GravaCopiaAutomatica();
}

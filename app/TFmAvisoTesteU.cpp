/*
 * Plays a movie in a modal window through a player object that a registered factory makes.
 * ExibeApresentacao takes a player from the factory, gives its ownership to a new window and opens
 * that window when both the player and the movie file are present. The first show event then
 * starts the movie, and its quit command, the button or a link ends the modal run. The factory has
 * to be registered before ExibeApresentacao is called, because an empty one leaves the window
 * unopened.
 */
#include "TFmAvisoTesteU.h"

#include "InstanciaUnica.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "UtilInterface.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

TfmAvisoTeste* fmAvisoTeste = nullptr;

namespace {

// A function-local static exists from the first call on, so a factory can be registered even while
// other globals are still being initialised.
TFabricaReprodutor& FabricaReprodutor() {
    static TFabricaReprodutor Fabrica;
    return Fabrica;
}

const QString NomeFilme = QStringLiteral("Velt2007.swf");

} // namespace

void DefineReprodutorApresentacao(TFabricaReprodutor Fabrica) {
    FabricaReprodutor() = std::move(Fabrica);
}

TPainelLink::TPainelLink(QWidget* Dono) : QLabel(Dono) {
    QFont Fonte = font();
    Fonte.setBold(true);
    Fonte.setUnderline(true);
    setFont(Fonte);
    QPalette Cores = palette();
    Cores.setColor(QPalette::WindowText, Qt::blue);
    setPalette(Cores);
    setCursor(Qt::PointingHandCursor);
}

void TPainelLink::mousePressEvent(QMouseEvent* Evento) {
    // An empty OnClick is skipped, since calling an empty std::function throws.
    if (Evento->button() == Qt::LeftButton && OnClick)
        OnClick();
    QLabel::mousePressEvent(Evento);
}

TfmAvisoTeste::TfmAvisoTeste(std::unique_ptr<IReprodutorApresentacao> Reprodutor, QWidget* Dono)
    : QDialog(Dono), FReprodutor(std::move(Reprodutor)) {
    setObjectName(QStringLiteral("fmAvisoTeste"));
    // A tool window on top of everything, without border icons; the movie's own size, whatever the
    // screen's pixels per inch.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Largura, Altura);

    // Created before the button and the links, so these later siblings are stacked above the
    // movie. Without a player a plain widget keeps the pointer valid for the calls below.
    shockwaveAbertura = FReprodutor ? FReprodutor->CriaArea(this) : new QWidget(this);
    shockwaveAbertura->setObjectName(QStringLiteral("shockwaveAbertura"));
    shockwaveAbertura->setGeometry(0, 0, Largura, Altura);

    btFechar = new QPushButton(QStringLiteral("&Fechar animação"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    btFechar->setDefault(true);
    // A width hint of 90 gives 114 and is raised to 130; a hint of 120 gives 144. The move below
    // needs this final size.
    btFechar->resize(std::max(btFechar->sizeHint().width() + 24, 130), btFechar->sizeHint().height() + 4);
    btFechar->move(Largura - btFechar->width() - 8, Altura - btFechar->height() - 8);
    connect(btFechar, &QPushButton::clicked, this, &TfmAvisoTeste::btFecharClick);

    panLinkNovidades = new TPainelLink(this);
    panLinkNovidades->setObjectName(QStringLiteral("panLinkNovidades"));
    panLinkNovidades->setText(QStringLiteral("Principais novidades da Velt 2007"));
    panLinkNovidades->OnClick = [this] { panLinkNovidadesClick(); };
    paErros = new TPainelLink(this);
    paErros->setObjectName(QStringLiteral("paErros"));
    paErros->setText(QStringLiteral("Erros mais freqüentes no preenchimento da declaração"));
    paErros->OnClick = [this] { paErrosClick(); };
    for (TPainelLink* p : {panLinkNovidades, paErros})
        p->adjustSize();
    // Uses the heights adjustSize has just set: at 16 pixels the links start at 385 and 405, 4
    // pixels apart.
    panLinkNovidades->move(8, Altura - 2 * panLinkNovidades->height() - 12);
    paErros->move(8, Altura - paErros->height() - 8);
    panLinkNovidades->hide();
    paErros->hide();

    if (const QScreen* Tela = QGuiApplication::primaryScreen())
        move(Tela->availableGeometry().center() - QPoint(Largura / 2, Altura / 2));
}

// Members are destroyed before the base class deletes the child widgets, so the player goes first.
TfmAvisoTeste::~TfmAvisoTeste() = default;

QString TfmAvisoTeste::ArquivoFilme() {
    return LocalizaArquivo(ObtemPastaPrograma(), NomeFilme);
}

void TfmAvisoTeste::showEvent(QShowEvent* Evento) {
    QDialog::showEvent(Evento);
    // A window can be shown more than once; the flag, set before playback begins, stops a second
    // start.
    if (FIniciado || !FReprodutor)
        return;
    FIniciado = true;
    // Played once: the movie itself says when it is done.
    FReprodutor->Reproduz(JuntaCaminho(ObtemPastaPrograma(), NomeFilme), false,
                          [this](const QString& Comando) { shockwaveAberturaFSCommand(Comando); });
}

void TfmAvisoTeste::shockwaveAberturaFSCommand(const QString& Comando) {
    if (Comando == u"quit")
        close();
}

void TfmAvisoTeste::btFecharClick() {
    done(1);
}

void TfmAvisoTeste::panLinkNovidadesClick() {
    close();
}

void TfmAvisoTeste::paErrosClick() {
    // close() leaves this object alive until exec returns, so the help call can still follow.
    close();
    AbrePaginaAjuda(ContextoAjudaErros);
}

void ExibeApresentacao(const QString& Versao) {
    // The modal loop keeps handling events, so a second call could arrive while the window is
    // open.
    if (fmAvisoTeste)
        return;
    try {
        std::unique_ptr<IReprodutorApresentacao> Reprodutor;
        if (FabricaReprodutor())
            Reprodutor = FabricaReprodutor()();
        // Closing ends the modal run, and the window goes with it.
        auto Janela = std::make_unique<TfmAvisoTeste>(std::move(Reprodutor));
        // Declared after Janela, so it is destroyed before the window it refers to.
        const TInstanciaUnica<TfmAvisoTeste> Instancia(fmAvisoTeste, Janela.get());
        Janela->setWindowTitle(QStringLiteral("Quadrivo 2007 da Velt - ") + Versao);
        if (Janela->TemReprodutor() && !TfmAvisoTeste::ArquivoFilme().isEmpty())
            Janela->exec();
    } catch (...) {
        // The presentation is an extra: whatever fails, the start goes on without it.
    }
}

#include "FCopSegAuto.h"

#include "ArquivoIni.h"
#include "Dll.h"
#include "Erros.h"
#include "IBColecao.h"
#include "IBColecaoVelt.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "UtilInterface.h"
#include "Velt.h"
#include "db/BancoFb.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <cstdio>
#include <memory>

TFormCopSegAuto* FormCopSegAuto = nullptr;

namespace {

const QString TextoFalha = QStringLiteral("A cópia de segurança automática falhou.");

void Falha() {
    TErro::ExibeMensagem(TextoFalha, mtError, mbOK, 0);
}

// The packing runs inside the library's call: its progress is the only moment the window's
// events, Cancel among them, get through.
void ProgressoCopia(int32_t Percentual) {
    static QElapsedTimer Ultima;
    if (FormCopSegAuto && FormCopSegAuto->GaugeTotal->value() != int(Percentual))
        FormCopSegAuto->GaugeTotal->setValue(int(Percentual));
    // The library reports often; the events go through some fifty times a second, which keeps
    // Cancel at hand without taking time from the packing.
    if (Ultima.isValid() && Ultima.elapsed() < 20)
        return;
    Ultima.start();
    QCoreApplication::processEvents();
}

QByteArray Caminho(const QString& Arquivo) {
    return QFile::encodeName(Arquivo);
}

} // namespace

TFormCopSegAuto::TFormCopSegAuto(QWidget* Dono) : QWidget(Dono) {
    setObjectName(QStringLiteral("FormCopSegAuto"));
    setWindowTitle(QStringLiteral("Cópia de Segurança Automática"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(435, 86);
    GaugeTotal = new QProgressBar(this);
    GaugeTotal->setObjectName(QStringLiteral("GaugeTotal"));
    GaugeTotal->setRange(0, 100);
    GaugeTotal->setValue(0);
    GaugeTotal->setTextVisible(false);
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
    const QString Pasta = RetiraBarraFinal(TArquivoIni::BuscaValor(QStringLiteral("Copia de Seguranca"),
                                                                   QStringLiteral("DirCsDefault"), Padrao));
    return Pasta.isEmpty() ? Padrao : Pasta;
}

bool TFormCopSegAuto::ListaArquivos(QStringList& Arquivos, QString* Falho, bool VerificaUso) {
    const QString Dados = ObtemPastaDados();
    const auto Disponivel = [VerificaUso](const QString& Arquivo) {
        return !Arquivo.isEmpty() && QFileInfo(Arquivo).isFile() &&
               !(VerificaUso &&
                 TBancoFb::ArquivoEmUso(Arquivo, QStringLiteral("SYSDBA"), TColecao::SenhaBanco()));
    };
    const auto Falta = [&](const QString& Arquivo, const QString& Nome) {
        if (Falho)
            *Falho = Arquivo.isEmpty() ? JuntaCaminho(Dados, Nome) : Arquivo;
    };
    const QString Catalogo = LocalizaArquivo(Dados, NomeBancoCatalogo.toString());
    if (!Disponivel(Catalogo)) {
        Falta(Catalogo, NomeBancoCatalogo.toString());
        return false;
    }
    Arquivos << Catalogo;
    bool Completa = true;
    {
        TErros ErrosTrabalho;
        TVelt VeltTrabalho;
        VeltTrabalho.SetErros(&ErrosTrabalho);
        TColecaoVelt Colecao;
        Colecao.DefineLeituraResumos(false);
        for (Colecao.CarregaPrimeiro(VeltTrabalho); Completa && !Colecao.NoFim();
             Colecao.CarregaProximo(VeltTrabalho)) {
            const QString Arquivo = LocalizaArquivo(Dados, VeltTrabalho.Arquivo);
            if (VeltTrabalho.Arquivo.isEmpty() || !Disponivel(Arquivo)) {
                Falta(Arquivo, VeltTrabalho.Arquivo);
                Completa = false;
            } else
                Arquivos << Arquivo;
        }
    }
    // The catalog goes into the package closed; a connection that still has work open on it stays.
    if (TBancoFb* Banco = TColecao::ObtemBancoPrincipal()) {
        try {
            Banco->Desconecta();
        } catch (const std::exception&) {
        }
    }
    return Completa;
}

TFormCopSegAuto::TResultado TFormCopSegAuto::GravaCopiaAutomatica() {
    show();
    const QString Pasta = PastaCopia();
    QDir().mkpath(Pasta);
    LbDiretorio->setText(QStringLiteral("Gravando em ") + QDir::toNativeSeparators(Pasta) +
                         QStringLiteral("..."));
    QCoreApplication::processEvents();

    // Every file is checked before the first is handed to the library, which keeps what it was
    // given for its next pack: a run stopped here leaves nothing waiting, and a backup that would
    // miss a declaration is no backup.
    QStringList Arquivos;
    if (!ListaArquivos(Arquivos)) {
        Falha();
        return TResultado::Falhou;
    }
    if (AdicionaArquivo(Caminho(Arquivos.first()).constData()) == 0) {
        TErro::ExibeMensagem(TextoFalha, mtCustom, mbOK, 0);
        return TResultado::Falhou;
    }
    qint64 Total = 0; // in 128-byte units
    for (qsizetype i = 1; i < Arquivos.size(); ++i) {
        Total += QFileInfo(Arquivos[i]).size() / 128;
        AdicionaArquivo(Caminho(Arquivos[i]).constData());
    }
    Q_UNUSED(Total);
    GaugeTotal->setRange(0, 100);
    GaugeTotal->setValue(0);

    const QString Pacote = JuntaCaminho(Pasta, NomeCopiaAutomatica.toString());
    const QString Temporario = Pacote + QStringLiteral(".tmp");
    int32_t Resultado;
    {
        FGravando = true;
        Resultado = Comprimir(Caminho(Temporario).constData(), &ProgressoCopia);
        FGravando = false;
    }
    if (Resultado == 1) {
        // One rename puts the new package over the old: there is never a moment without one. When
        // the old one cannot be replaced, the new one stays under its temporary name.
        if (std::rename(Caminho(Temporario).constData(), Caminho(Pacote).constData()) != 0) {
            Falha();
            return TResultado::Falhou;
        }
        GravaRegistroVelt(QStringLiteral("DirCsDefault"), QDir::toNativeSeparators(Pasta));
        return TResultado::Gravada;
    }
    QFile::remove(Temporario);
    if (Resultado == 2)
        return TResultado::Cancelada;
    Falha();
    return TResultado::Falhou;
}

TFormCopSegAuto::TResultado ExecutaCopiaAutomatica() {
    TFormCopSegAuto Janela(ObtemJanelaPrincipal());
    FormCopSegAuto = &Janela;
    struct TLimpa {
        ~TLimpa() { FormCopSegAuto = nullptr; }
    } Limpa;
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

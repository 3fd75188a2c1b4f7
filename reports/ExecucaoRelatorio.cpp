#include "ExecucaoRelatorio.h"

#include "JanelaProgresso.h"
#include "Preview.h"
#include "Relatorio.h"
#include "UtilImpressora.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// The gauge of the print without preview that runs now.
struct TEstadoProgresso {
    int Niveis = 0;
    std::unique_ptr<TFoProgresso> Janela;
    TRelatorio* Relatorio = nullptr; // the job being printed
    int PaginasAnteriores = 0;       // of the jobs of the run that ended
    int PaginasJob = 0;
    int Percentual = 0;
    int Planejadas = -1;
    int Parte = 0;
    int Partes = 0;
    bool Cancelada = false;
};
TEstadoProgresso Estado;

void AtualizaProgresso() {
    if (!Estado.Janela)
        return;
    const int Feitas = Estado.PaginasAnteriores + Estado.PaginasJob;
    // Each pass starts again from 0%: the pages planned hold until the pass tells more.
    int Planejadas = Estado.Planejadas > 0 ? std::max(Estado.Planejadas, Feitas) : 0;
    if (Estado.Partes > 0 && Estado.Parte > 0 && Feitas > 0)
        Planejadas =
            std::max<int>(Feitas, int((qint64(Feitas) * Estado.Partes + Estado.Parte - 1) / Estado.Parte));
    else if (Estado.Partes == 0 && Estado.Percentual > 0 && Feitas > 0)
        Planejadas =
            std::max<int>(Feitas, int((qint64(Feitas) * 100 + Estado.Percentual - 1) / Estado.Percentual));
    TFoProgresso& Janela = *Estado.Janela;
    // A new range repaints the bar from its start: the plan changes when it is first known, when it
    // moved by more than 2%, when the pages done reach it, and to its exact end once the report
    // is at its end; not at every page.
    const bool Fim = Estado.Partes > 0 ? Estado.Parte >= Estado.Partes : Estado.Percentual >= 100;
    if (Planejadas != Estado.Planejadas &&
        (Estado.Planejadas <= 0 || Fim || Feitas > Estado.Planejadas ||
         qint64(std::abs(Planejadas - Estado.Planejadas)) * 50 > Estado.Planejadas)) {
        Estado.Planejadas = Planejadas;
        // Until a page is planned the bar only says that it works.
        Janela.Gauge->DefineFaixa(0, Planejadas);
    }
    Planejadas = Estado.Planejadas;
    if (Planejadas > 0)
        Janela.DefineTexto(QStringLiteral("%1 de %2 páginas impressas").arg(Feitas).arg(Planejadas));
    else
        Janela.DefineTexto(Feitas == 1 ? QStringLiteral("1 página impressa")
                                       : QStringLiteral("%1 páginas impressas").arg(Feitas));
    Janela.Gauge->DefinePosicao(Feitas);
}

} // namespace

TProgressoImpressao::TProgressoImpressao(const QString& Titulo) {
    Inicia(Titulo);
}

TProgressoImpressao::TProgressoImpressao(TRelatorio& Relatorio) : FRelatorio(&Relatorio) {
    Inicia(Relatorio.Titulo);
    FAnterior = Estado.Relatorio;
    Estado.Relatorio = &Relatorio;
    Estado.PaginasJob = 0;
    QObject::connect(&Relatorio, &TRelatorio::Progresso, Estado.Janela.get(), [](int Percentual) {
        Estado.Percentual = Percentual;
        AtualizaProgresso();
    });
    QObject::connect(&Relatorio, &TRelatorio::PaginaConcluida, Estado.Janela.get(), [](int Paginas) {
        Estado.PaginasJob = Paginas;
        AtualizaProgresso();
    });
}

void TProgressoImpressao::Inicia(const QString& Titulo) {
    if (Estado.Niveis++ > 0)
        return;
    Estado = TEstadoProgresso{};
    Estado.Niveis = 1;
    Estado.Janela = std::make_unique<TFoProgresso>(Titulo, true);
    Estado.Janela->AoCancelar = [] {
        Estado.Cancelada = true;
        AnotaImpressaoCancelada();
        if (Estado.Relatorio)
            Estado.Relatorio->Cancela();
    };
    AtualizaProgresso();
    Estado.Janela->Mostra();
}

TProgressoImpressao::~TProgressoImpressao() {
    if (FRelatorio) {
        QObject::disconnect(FRelatorio, nullptr, Estado.Janela.get(), nullptr);
        Estado.PaginasAnteriores += Estado.PaginasJob;
        Estado.PaginasJob = 0;
        Estado.Relatorio = FAnterior;
    }
    if (--Estado.Niveis > 0)
        return;
    Estado.Relatorio = nullptr;
    // Hidden first: the window of the run gets the activation back before the gauge goes.
    Estado.Janela->hide();
    Estado.Janela.reset();
}

bool TProgressoImpressao::Cancelada() {
    return Estado.Cancelada;
}

void TProgressoImpressao::DefineParte(int Parte, int Partes) {
    Estado.Parte = Parte;
    Estado.Partes = std::max(Partes, 0);
    AtualizaProgresso();
}

void AjustaPapelRelatorio(TRelatorio& Relatorio) {
    Relatorio.Papel = ObtemPapelRelatorio().Papel;
}

bool ExecutaRelatorio(TRelatorio& Relatorio, bool Visualizar, quint8& Conecta) {
    if (Visualizar) {
        Conecta = 1;
        ExibeVisualizacao(Relatorio);
        Conecta = 0;
        return true;
    }
    TAvisoImpressaoPdf Aviso;
    const bool Impresso = ImprimeTrabalho(Relatorio);
    if (!Impresso)
        Aviso.Descarta();
    return Impresso;
}

bool ImprimeTrabalho(TRelatorio& Relatorio) {
    const TProgressoImpressao Progresso(Relatorio);
    // A run cancelled prints no job more.
    if (TProgressoImpressao::Cancelada())
        return true;
    QPrinter Impressora(QPrinter::HighResolution);
    PreparaImpressora(Impressora, Relatorio.Titulo);
    return Relatorio.Imprime(Impressora);
}

QImage FiguraFolha(const QRectF& Folha, qreal Esquerda, int Primeira, int Ultima, int Passo,
                   const std::function<void(QPainter&)>& Desenho) {
    QImage Figura(64, 64, QImage::Format_ARGB32);
    Figura.fill(Qt::transparent);
    QPainter d(&Figura);
    d.setRenderHint(QPainter::Antialiasing);
    d.setPen(QPen(QColor(0, 0, 128), 2));
    d.setBrush(Qt::white);
    d.drawRect(Folha);
    for (int y = Primeira; y <= Ultima; y += Passo)
        d.drawLine(QPointF(Esquerda, y), QPointF(42, y));
    Desenho(d);
    return Figura;
}

#include "ExecucaoRelatorio.h"

#include "Preview.h"
#include "Relatorio.h"
#include "UtilImpressora.h"
#include <QPainter>

#include <QPainter>
#include <QPrinter>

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

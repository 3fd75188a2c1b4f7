#include "ExecucaoRelatorio.h"

#include "ArquivoIni.h"
#include "Preview.h"
#include "Relatorio.h"
#include "UtilImpressora.h"
#include <QPainter>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>

QString ArquivoPdfRelatorio(const QString& Titulo, const QDateTime& Momento) {
    QString Pasta = TArquivoIni::BuscaValor(QStringLiteral("Impressao"), QStringLiteral("PastaPdf"), {});
    if (Pasta.isEmpty())
        Pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(Pasta);
    // A title is text, never a path: separators would lead the file elsewhere, leading dots hide it.
    QString Nome = Titulo;
    Nome.replace(u'/', u'-').replace(u'\\', u'-');
    while (Nome.startsWith(u'.'))
        Nome.remove(0, 1);
    if (Nome.isEmpty())
        Nome = QStringLiteral("Relatorio");
    const QString Base =
        QDir(Pasta).filePath(Nome + u' ' + Momento.toString(QStringLiteral("yyyy-MM-dd hh.mm.ss")));
    QString Arquivo = Base + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(Arquivo); ++n)
        Arquivo = Base + QStringLiteral(" (%1).pdf").arg(n);
    return Arquivo;
}

void PreparaImpressora(QPrinter& Impressora, const QString& Titulo) {
    AjustaPapelRelatorio(Impressora);
    Impressora.setDocName(Titulo);
    if (Impressora.outputFormat() == QPrinter::PdfFormat)
        Impressora.setOutputFileName(ArquivoPdfRelatorio(Titulo));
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
    return ImprimeTrabalho(Relatorio);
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

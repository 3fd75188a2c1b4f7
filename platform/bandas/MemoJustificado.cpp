#include "MemoJustificado.h"

void TMemoJustificado::Gera(TPaginaRelatorio& Pagina, const QPointF& Origem, const TContextoImpressao&) {
    const QFontMetricsF Metrica = MetricaReferencia(Fonte);
    const qreal Espaco = Metrica.lineSpacing();
    const qreal Fim = (AlturaAutomatica ? Extensao() : Geometria.bottom()) + Origem.y();
    const QString Original = Texto;
    const QString Impresso = ValorImpresso(Texto);
    qreal Y = Geometria.top() + Origem.y();
    const qreal X = Geometria.left() + Origem.x();
    for (const QString& Paragrafo : Impresso.split(u'\n')) {
        // Broken at the memo's width one paragraph at a time, to know where each one ends.
        Texto = Paragrafo;
        const QStringList Linhas = this->Linhas();
        for (qsizetype n = 0; n < Linhas.size(); ++n) {
            if (Y + Espaco > Fim + 0.01)
                break;
            const QStringList Palavras = Linhas[n].split(u' ');
            if (n + 1 == Linhas.size() || Palavras.size() < 2) {
                GeraTexto(Pagina, QRectF(X, Y, Geometria.width(), Espaco), Linhas[n], Qt::AlignLeft);
            } else {
                qreal Largura = 0;
                for (const QString& p : Palavras)
                    Largura += Metrica.horizontalAdvance(p);
                const qreal Intervalo = (Geometria.width() - Largura) / qreal(Palavras.size() - 1);
                qreal x = X;
                for (const QString& p : Palavras) {
                    const qreal w = Metrica.horizontalAdvance(p);
                    if (!p.isEmpty())
                        GeraTexto(Pagina, QRectF(x, Y, w + 1, Espaco), p, Qt::AlignLeft);
                    x += w + Intervalo;
                }
            }
            Y += Espaco;
        }
    }
    Texto = Original;
}

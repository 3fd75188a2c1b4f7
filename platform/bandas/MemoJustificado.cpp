#include "MemoJustificado.h"

#include <QImage>

namespace {

// Words are placed one by one, so they are measured as printers and the PDF writer draw them: at a
// printer's resolution, without the rounding of the screen's pixels that makes them narrower there.
class TMedidaImpressora {
public:
    explicit TMedidaImpressora(const QFont& Fonte) : FMetrica(Fonte, &Referencia()) {}
    qreal Largura(const QString& Texto) const { return FMetrica.horizontalAdvance(Texto) * Fator; }

private:
    static constexpr qreal Resolucao = 1200;
    static constexpr qreal Fator = UnidadesPorPolegada / Resolucao;
    static const QImage& Referencia() {
        static const QImage Imagem = [] {
            QImage i(1, 1, QImage::Format_RGB32);
            i.setDotsPerMeterX(qRound(Resolucao / 0.0254));
            i.setDotsPerMeterY(qRound(Resolucao / 0.0254));
            return i;
        }();
        return Imagem;
    }
    QFontMetricsF FMetrica;
};

} // namespace

void TMemoJustificado::Gera(TPaginaRelatorio& Pagina, const QPointF& Origem, const TContextoImpressao&) {
    const TMedidaImpressora Medida(Fonte);
    const qreal Espaco = MetricaReferencia(Fonte).lineSpacing();
    const qreal Fim = (AlturaAutomatica ? Extensao() : Geometria.bottom()) + Origem.y();
    const qreal Largura = Geometria.width();
    const qreal X = Geometria.left() + Origem.x();
    const qreal Branco = Medida.Largura(QStringLiteral(" "));
    qreal Y = Geometria.top() + Origem.y();
    // Puts one line, its words spread over the width unless it ends its paragraph.
    const auto Linha = [&](const QStringList& Palavras, qreal Ocupada, bool Ultima) {
        if (Y + Espaco > Fim + 0.01)
            return;
        const qreal Intervalo =
            Ultima || Palavras.size() < 2 ? Branco : (Largura - Ocupada) / qreal(Palavras.size() - 1);
        qreal x = X;
        for (const QString& p : Palavras) {
            const qreal w = Medida.Largura(p);
            if (!p.isEmpty())
                GeraTexto(Pagina, QRectF(x, Y, w + 1, Espaco), p, Qt::AlignLeft);
            x += w + Intervalo;
        }
        Y += Espaco;
    };
    for (const QString& Paragrafo : ValorImpresso(Texto).split(u'\n')) {
        QStringList Palavras;
        qreal Ocupada = 0; // the words alone, without the blanks between them
        for (const QString& Palavra : Paragrafo.split(u' ')) {
            const qreal w = Medida.Largura(Palavra);
            if (!Palavras.isEmpty() && Ocupada + w + Branco * Palavras.size() > Largura) {
                Linha(Palavras, Ocupada, false);
                Palavras.clear();
                Ocupada = 0;
            }
            Palavras << Palavra;
            Ocupada += w;
        }
        Linha(Palavras, Ocupada, true);
    }
}

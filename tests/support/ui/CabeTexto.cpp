#include "CabeTexto.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

#include <QPaintEngine>
#include <QPainter>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <algorithm>

#include <optional>
#include <vector>

namespace {

QString Nome(const QWidget& W) {
    return QStringLiteral("%1 \"%2\"").arg(W.metaObject()->className(), W.objectName());
}

QString SemAtalho(QString Texto) {
    Texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    Texto.remove(u'&');
    Texto.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return Texto;
}

QString Falta(const QWidget& W, const QString& Texto, QSize Precisa) {
    return QStringLiteral("%1: \"%2\" precisa de %3x%4 e tem %5x%6")
        .arg(Nome(W), Texto)
        .arg(Precisa.width())
        .arg(Precisa.height())
        .arg(W.width())
        .arg(W.height());
}

} // namespace

QString TextoNaoCabe(const QWidget& Widget) {
    if (const auto* Rotulo = qobject_cast<const QLabel*>(&Widget)) {
        if (Rotulo->text().isEmpty() || Rotulo->textFormat() == Qt::RichText)
            return {};
        const QString Texto = SemAtalho(Rotulo->text());
        const QRect Area = Rotulo->contentsRect();
        const QFontMetrics Medida(Rotulo->font());
        if (Rotulo->wordWrap()) {
            const int Altura = Medida.boundingRect(Area, Qt::TextWordWrap, Texto).height();
            if (Altura > Area.height())
                return Falta(Widget, Texto, {Area.width(), Altura});
            return {};
        }
        const QSize Precisa(Medida.horizontalAdvance(Texto), Medida.height());
        if (Precisa.width() > Area.width() || Precisa.height() > Area.height())
            return Falta(Widget, Texto, Precisa);
        return {};
    }
    if (const auto* Edit = qobject_cast<const QLineEdit*>(&Widget)) {
        const int Precisa = Edit->minimumSizeHint().height();
        if (Edit->height() < Precisa)
            return Falta(Widget, Edit->text(), {Edit->width(), Precisa});
        // The text whole inside the frame, clear of what the margins keep (a button over the edit).
        QStyleOptionFrame Opcao;
        Opcao.initFrom(Edit);
        Opcao.rect = Edit->rect();
        Opcao.lineWidth =
            Edit->hasFrame() ? Edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &Opcao, Edit) : 0;
        const QRect Area = Edit->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &Opcao, Edit)
                               .marginsRemoved(Edit->textMargins());
        const int Largura = QFontMetrics(Edit->font()).horizontalAdvance(Edit->displayText());
        // Two pixels of the edit's own margin on each side.
        if (Largura > Area.width() - 4)
            return Falta(Widget, Edit->text(), {Largura + Edit->width() - Area.width() + 4, Edit->height()});
        return {};
    }
    if (const auto* Botao = qobject_cast<const QAbstractButton*>(&Widget)) {
        if (Botao->text().isEmpty())
            return {};
        const QSize Precisa = Botao->minimumSizeHint().expandedTo(
            qobject_cast<const QCheckBox*>(Botao) || qobject_cast<const QRadioButton*>(Botao)
                ? Botao->sizeHint()
                : QSize(QFontMetrics(Botao->font()).horizontalAdvance(SemAtalho(Botao->text())), 0));
        if (Precisa.width() > Botao->width() || Precisa.height() > Botao->height())
            return Falta(Widget, SemAtalho(Botao->text()), Precisa);
        return {};
    }
    if (const auto* Combo = qobject_cast<const QComboBox*>(&Widget)) {
        if (Combo->isEditable() || Combo->currentText().isEmpty())
            return {};
        QStyleOptionComboBox Opcao;
        Opcao.initFrom(Combo);
        Opcao.currentText = Combo->currentText();
        Opcao.editable = false;
        Opcao.frame = Combo->hasFrame();
        const QRect Campo =
            Combo->style()->subControlRect(QStyle::CC_ComboBox, &Opcao, QStyle::SC_ComboBoxEditField, Combo);
        const int Precisa = QFontMetrics(Combo->font()).horizontalAdvance(Combo->currentText());
        if (Precisa > Campo.width())
            return Falta(Widget, Combo->currentText(),
                         {Precisa + Combo->width() - Campo.width(), Combo->height()});
        return {};
    }
    if (const auto* Grupo = qobject_cast<const QGroupBox*>(&Widget)) {
        const QString Titulo = SemAtalho(Grupo->title());
        const int Precisa = QFontMetrics(Grupo->font()).horizontalAdvance(Titulo) + 16;
        if (!Titulo.isEmpty() && Precisa > Grupo->width())
            return Falta(Widget, Titulo, {Precisa, Grupo->height()});
        return {};
    }
    return {};
}

QString Sobrepostos(const QWidget& Um, const QWidget& Outro) {
    if (!Um.isVisible() || !Outro.isVisible())
        return {};
    const QRect A(Um.mapToGlobal(QPoint(0, 0)), Um.size());
    const QRect B(Outro.mapToGlobal(QPoint(0, 0)), Outro.size());
    if (!A.intersects(B))
        return {};
    return QStringLiteral("%1 sobre %2").arg(Nome(Um), Nome(Outro));
}

QString ForaDoQuadro(const QGroupBox& Quadro) {
    QStyleOptionGroupBox Opcao;
    Opcao.initFrom(&Quadro);
    Opcao.text = Quadro.title();
    Opcao.lineWidth = 1;
    Opcao.textAlignment = Quadro.alignment();
    Opcao.subControls = QStyle::SC_GroupBoxFrame;
    if (!Quadro.title().isEmpty())
        Opcao.subControls |= QStyle::SC_GroupBoxLabel;
    const QRect Moldura =
        Quadro.style()->subControlRect(QStyle::CC_GroupBox, &Opcao, QStyle::SC_GroupBoxFrame, &Quadro);
    const QRect Titulo =
        Quadro.title().isEmpty()
            ? QRect()
            : Quadro.style()->subControlRect(QStyle::CC_GroupBox, &Opcao, QStyle::SC_GroupBoxLabel, &Quadro);
    // Inside the frame line and below the title.
    const int Topo = std::max(Moldura.top() + 1, Titulo.isNull() ? 0 : Titulo.bottom() + 1);
    const QRect Dentro(QPoint(Moldura.left() + 1, Topo), QPoint(Moldura.right() - 1, Moldura.bottom() - 1));
    QStringList Fora;
    for (const QWidget* Filho : Quadro.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (Filho->isVisibleTo(&Quadro) && !Filho->isWindow() && !Dentro.contains(Filho->geometry()))
            Fora.append(QStringLiteral("%1 fora de \"%2\"").arg(Nome(*Filho), Quadro.title()));
    return Fora.join(u'\n');
}

namespace {

// A text as a widget's painting drew it: its ink and the clip its painter kept, in the widget's
// coordinates.
struct TTextoPintado {
    QString Texto;
    QRectF Tinta;
    std::optional<QRectF> Recorte;
};

// Paints nothing: it only keeps the texts, so that what a widget draws can be read back.
class TMotorTextos : public QPaintEngine {
public:
    TMotorTextos() : QPaintEngine(QPaintEngine::AllFeatures) {}
    std::vector<TTextoPintado> Textos;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawTextItem(const QPointF& Ponto, const QTextItem& Item) override {
        const QString Texto = Item.text();
        if (Texto.trimmed().isEmpty())
            return;
        const QPainter* Pintor = painter();
        const QTransform Matriz = Pintor->combinedTransform();
        // Across, from the first glyph's ink to the last one's; up and down, the glyphs' own height.
        const QFontMetricsF Medida(Item.font());
        const QRectF Justo = Medida.tightBoundingRect(Texto);
        const QRectF Tinta(
            QPointF(Ponto.x() + Medida.leftBearing(Texto.front()), Ponto.y() + Justo.top()),
            QPointF(Ponto.x() + Medida.horizontalAdvance(Texto) - Medida.rightBearing(Texto.back()),
                    Ponto.y() + Justo.bottom()));
        TTextoPintado Pintado{Texto, Matriz.mapRect(Tinta), std::nullopt};
        if (Pintor->hasClipping())
            Pintado.Recorte = Matriz.mapRect(Pintor->clipBoundingRect());
        Textos.push_back(std::move(Pintado));
    }
};

class TDispositivoTextos : public QPaintDevice {
public:
    explicit TDispositivoTextos(QSize Tamanho) : Tamanho(Tamanho) {}
    mutable TMotorTextos Motor;
    QPaintEngine* paintEngine() const override { return &Motor; }

protected:
    int metric(PaintDeviceMetric Metrica) const override {
        switch (Metrica) {
        case PdmWidth:
            return Tamanho.width();
        case PdmHeight:
            return Tamanho.height();
        case PdmWidthMM:
            return Tamanho.width() * 254 / 960;
        case PdmHeightMM:
            return Tamanho.height() * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    QSize Tamanho;
};

// What the widget draws itself, its children left out.
std::vector<TTextoPintado> TextosDe(QWidget& W) {
    TDispositivoTextos Dispositivo(W.size().expandedTo(QSize(1, 1)));
    W.render(&Dispositivo, QPoint(), QRegion(W.rect()), QWidget::RenderFlags());
    return std::move(Dispositivo.Motor.Textos);
}

// The scroll area whose viewport W is, when it can scroll that way: what it cuts there is only
// waiting to be scrolled into sight.
bool RolaEm(const QWidget& W, Qt::Orientation Sentido) {
    const auto* Area = qobject_cast<const QAbstractScrollArea*>(W.parentWidget());
    if (Area == nullptr || Area->viewport() != &W)
        return false;
    const QScrollBar* Barra =
        Sentido == Qt::Horizontal ? Area->horizontalScrollBar() : Area->verticalScrollBar();
    return Barra->maximum() > Barra->minimum();
}

// Keeps of Area what Limite leaves, but not across a side on which it scrolls.
QRectF Recorta(QRectF Area, const QRectF& Limite, bool RolaLado, bool RolaAltura) {
    if (!RolaLado) {
        Area.setLeft(std::max(Area.left(), Limite.left()));
        Area.setRight(std::min(Area.right(), Limite.right()));
    }
    if (!RolaAltura) {
        Area.setTop(std::max(Area.top(), Limite.top()));
        Area.setBottom(std::min(Area.bottom(), Limite.bottom()));
    }
    return Area;
}

QRectF Recorta(const QRectF& Area, const QRectF& Limite, const QWidget& W) {
    return Recorta(Area, Limite, RolaEm(W, Qt::Horizontal), RolaEm(W, Qt::Vertical));
}

// What the window shows of W, in W's coordinates: its own area as its parents leave it. Unless
// Agora, what a scroll area cuts it cuts only until scrolled, there and in every parent beyond.
QRectF AreaVisivel(const QWidget& W, const QWidget& Janela, const QList<const QWidget*>& Rolam,
                   bool Agora = false) {
    QRectF Area(QPointF(-1e6, -1e6), QPointF(1e6, 1e6));
    bool RolaLado = false;
    bool RolaAltura = false;
    for (const QWidget* P = &W; P != nullptr; P = P->parentWidget()) {
        RolaLado = !Agora && (RolaLado || RolaEm(*P, Qt::Horizontal));
        RolaAltura = !Agora && (RolaAltura || RolaEm(*P, Qt::Vertical));
        Area = Recorta(Area, QRectF(P == &W ? QPoint(0, 0) : W.mapFrom(P, QPoint(0, 0)), P->size()), RolaLado,
                       RolaAltura);
        // What rolls on purpose holds its texts itself; its parents show a part of it at a time.
        if (!Agora && Rolam.contains(P))
            RolaLado = RolaAltura = true;
        if (P == &Janela)
            break;
    }
    return Area;
}

// Whether Area holds Tinta, what anti-aliasing and rounding blur aside: across, where glyph
// metrics and the drawn glyphs may differ by a pixel or so, a little more.
bool Contem(const QRectF& Area, const QRectF& Tinta) {
    constexpr qreal FolgaLado = 2;
    constexpr qreal FolgaAltura = 1;
    return Tinta.left() >= Area.left() - FolgaLado && Tinta.right() <= Area.right() + FolgaLado &&
           Tinta.top() >= Area.top() - FolgaAltura && Tinta.bottom() <= Area.bottom() + FolgaAltura;
}

// Widgets that paint their whole area, so that what lies below them is not seen.
bool Opaco(const QWidget& W) {
    return W.autoFillBackground() || qobject_cast<const QAbstractButton*>(&W) ||
           qobject_cast<const QLineEdit*>(&W) || qobject_cast<const QComboBox*>(&W) ||
           qobject_cast<const QAbstractSpinBox*>(&W) || qobject_cast<const QAbstractScrollArea*>(&W) ||
           qobject_cast<const QTabBar*>(&W) || qobject_cast<const QProgressBar*>(&W);
}

QString Trecho(const QString& Texto) {
    return Texto.size() > 60 ? Texto.left(57) + QStringLiteral("...") : Texto;
}

// The titles of a header its sections cannot hold.
QStringList TitulosCortados(const QHeaderView& Cabecalho) {
    QStringList Falhas;
    const QAbstractItemModel* Modelo = Cabecalho.model();
    if (Modelo == nullptr)
        return Falhas;
    const Qt::Orientation Sentido = Cabecalho.orientation();
    const int Margem = Cabecalho.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &Cabecalho);
    for (int i = 0; i < Cabecalho.count(); ++i) {
        if (Cabecalho.isSectionHidden(i))
            continue;
        const QString Titulo = Modelo->headerData(i, Sentido, Qt::DisplayRole).toString();
        if (Titulo.trimmed().isEmpty())
            continue;
        QFont Fonte = Cabecalho.font();
        if (const QVariant F = Modelo->headerData(i, Sentido, Qt::FontRole); F.canConvert<QFont>())
            Fonte = F.value<QFont>();
        const QFontMetrics Medida(Fonte);
        int Largura = 0;
        const QStringList Linhas = Titulo.split(u'\n');
        for (const QString& Linha : Linhas)
            Largura = std::max(Largura, Medida.horizontalAdvance(Linha));
        int Precisa = Largura + 2 * Margem;
        if (Cabecalho.isSortIndicatorShown() && Cabecalho.sortIndicatorSection() == i)
            Precisa +=
                Cabecalho.style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &Cabecalho) + Margem;
        const int Altura = int(Linhas.size()) * Medida.height();
        const int Tem = Cabecalho.sectionSize(i);
        const bool Cabe = Sentido == Qt::Horizontal ? Precisa <= Tem && Altura <= Cabecalho.height()
                                                    : Medida.height() <= Tem && Precisa <= Cabecalho.width();
        if (!Cabe)
            Falhas << QStringLiteral("%1: título \"%2\" precisa de %3 e tem %4")
                          .arg(Nome(Cabecalho), Trecho(Titulo))
                          .arg(Sentido == Qt::Horizontal ? Precisa : Medida.height())
                          .arg(Tem);
    }
    return Falhas;
}

struct TTextoNaJanela {
    const QWidget* Dono;
    QString Texto;
    QRectF Tinta; // window coordinates
};

// Whether Acima is painted after W and over it: a later sibling of W or of one of W's parents,
// or a widget inside W.
bool PintadoAcima(const QWidget& Acima, const QWidget& W) {
    if (Acima.isAncestorOf(&W))
        return false;
    if (W.isAncestorOf(&Acima))
        return true;
    // The two branches under the nearest common parent: the later child is painted on top.
    for (const QWidget* a = &Acima; a->parentWidget() != nullptr; a = a->parentWidget()) {
        const QWidget* Pai = a->parentWidget();
        if (!Pai->isAncestorOf(&W))
            continue;
        const QWidget* b = &W;
        while (b->parentWidget() != Pai)
            b = b->parentWidget();
        const QObjectList& Filhos = Pai->children();
        return Filhos.indexOf(a) > Filhos.indexOf(b);
    }
    return false;
}

// The layouts of a window never shown give their children their places here, as showing it would.
void AtivaLeiautes(QWidget& W) {
    W.ensurePolished();
    if (W.layout() != nullptr)
        W.layout()->activate();
    for (QWidget* Filho : W.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!Filho->isWindow())
            AtivaLeiautes(*Filho);
}

} // namespace

QString NomeDoArquivoNaoAparece(QLineEdit& Campo) {
    const QString Texto = Campo.displayText();
    const QString Arquivo = Texto.mid(std::max(Texto.lastIndexOf(u'/'), Texto.lastIndexOf(u'\\')) + 1);
    if (Arquivo.trimmed().isEmpty())
        return {};
    AtivaLeiautes(*Campo.window());
    const QRectF Visivel = AreaVisivel(Campo, *Campo.window(), {}, true);
    const QFontMetricsF Medida(Campo.font());
    for (const TTextoPintado& T : TextosDe(Campo)) {
        if (T.Texto != Texto)
            continue;
        // The name is the end of the text drawn: from the pen's place before its first letter to the
        // ink of the last one.
        const qreal Fim = T.Tinta.right() + Medida.rightBearing(Texto.back());
        const QRectF TintaNome(
            QPointF(Fim - Medida.horizontalAdvance(Arquivo) + Medida.leftBearing(Arquivo.front()),
                    T.Tinta.top()),
            T.Tinta.bottomRight());
        const QRectF Permitida = T.Recorte ? Recorta(Visivel, *T.Recorte, false, false) : Visivel;
        if (Contem(Permitida, TintaNome))
            return {};
        return QStringLiteral("%1: o nome \"%2\" não aparece (ocupa %3 a %4; o campo mostra %5 a %6)")
            .arg(Nome(Campo), Arquivo)
            .arg(qRound(TintaNome.left()))
            .arg(qRound(TintaNome.right()))
            .arg(qRound(Permitida.left()))
            .arg(qRound(Permitida.right()));
    }
    return QStringLiteral("%1: \"%2\" não desenhado").arg(Nome(Campo), Trecho(Texto));
}

QString TextosQueNaoCabem(QWidget& Janela, const QList<const QWidget*>& Rolam,
                          const QList<const QLineEdit*>& Caminhos) {
    AtivaLeiautes(Janela);
    QList<QWidget*> Widgets{&Janela};
    for (QWidget* W : Janela.findChildren<QWidget*>())
        if (W->isVisibleTo(&Janela) && W->window() == Janela.window())
            Widgets << W;

    QStringList Falhas;
    std::vector<TTextoNaJanela> Textos;
    for (QWidget* W : Widgets) {
        const QRectF Visivel = AreaVisivel(*W, Janela, Rolam);
        const QRectF VisivelAgora = AreaVisivel(*W, Janela, Rolam, true);
        // Item views elide their cells' texts on purpose; what is scrolled out of them is there.
        const bool Elide = qobject_cast<const QAbstractItemView*>(W->parentWidget()) != nullptr &&
                           static_cast<const QAbstractScrollArea*>(W->parentWidget())->viewport() == W;
        // A path field cuts a long path on purpose; its file's name is what must read whole.
        auto* Edit = qobject_cast<QLineEdit*>(W);
        const bool Caminho = Edit != nullptr && Caminhos.contains(Edit);
        if (Caminho)
            if (const QString Falta = NomeDoArquivoNaoAparece(*Edit); !Falta.isEmpty())
                Falhas << Falta;
        const std::vector<TTextoPintado> Pintados = TextosDe(*W);
        for (const TTextoPintado& T : Pintados) {
            // An edit draws its text again under the selection or the block cursor of an input mask,
            // clipped to that stretch: a highlight of a text drawn whole before, not a text cut.
            if (qobject_cast<const QLineEdit*>(W) && T.Recorte &&
                std::any_of(Pintados.begin(), Pintados.end(), [&T](const TTextoPintado& Outro) {
                    return &Outro != &T && Outro.Texto == T.Texto &&
                           (!Outro.Recorte || Outro.Recorte->contains(*T.Recorte)) &&
                           Outro.Recorte != T.Recorte;
                }))
                continue;
            QRectF Permitida = Visivel;
            if (T.Recorte)
                Permitida = Recorta(Permitida, *T.Recorte, *W);
            if (!Elide && !Caminho && !Contem(Permitida, T.Tinta))
                Falhas << QStringLiteral("%1: \"%2\" cortado (ocupa %3x%4 em %5,%6; cabe em %7,%8 a %9,%10)")
                              .arg(Nome(*W), Trecho(T.Texto))
                              .arg(qRound(T.Tinta.width()))
                              .arg(qRound(T.Tinta.height()))
                              .arg(qRound(T.Tinta.left()))
                              .arg(qRound(T.Tinta.top()))
                              .arg(qRound(Permitida.left()))
                              .arg(qRound(Permitida.top()))
                              .arg(qRound(Permitida.right()))
                              .arg(qRound(Permitida.bottom()));
            if (const auto* Abas = qobject_cast<const QTabBar*>(W); Abas && T.Texto.contains(QChar(0x2026))) {
                // A tab shortened on a row too narrow keeps its whole caption as its hint.
                const int Aba = Abas->tabAt(T.Tinta.center().toPoint());
                if (Aba < 0 || Abas->tabToolTip(Aba).isEmpty())
                    Falhas << QStringLiteral("%1: aba \"%2\" encurtada").arg(Nome(*W), T.Texto);
            }
            const QRectF NaJanela =
                T.Tinta.intersected(T.Recorte ? VisivelAgora.intersected(*T.Recorte) : VisivelAgora)
                    .translated(W->mapTo(&Janela, QPoint(0, 0)));
            if (!NaJanela.isEmpty())
                Textos.push_back({W, T.Texto, NaJanela});
        }
        if (const auto* Cabecalho = qobject_cast<const QHeaderView*>(W))
            Falhas << TitulosCortados(*Cabecalho);
        if (const auto* Quadro = qobject_cast<const QGroupBox*>(W))
            if (const QString Fora = ForaDoQuadro(*Quadro); !Fora.isEmpty())
                Falhas << Fora;
    }

    // A text under a control painted over it, or under another widget's text.
    for (const TTextoNaJanela& T : Textos) {
        const QRectF Tinta = T.Tinta.adjusted(1, 1, -1, -1);
        for (const QWidget* X : Widgets) {
            if (X == T.Dono || !Opaco(*X) || !PintadoAcima(*X, *T.Dono))
                continue;
            // The parts of a control are the control: an edit's own buttons, a combo's edit.
            if (X->parentWidget() == T.Dono && !qobject_cast<const QGroupBox*>(T.Dono))
                continue;
            const QRectF Area(X->mapTo(&Janela, QPoint(0, 0)), X->size());
            if (Area.intersects(Tinta))
                Falhas << QStringLiteral("%1: \"%2\" coberto por %3")
                              .arg(Nome(*T.Dono), Trecho(T.Texto), Nome(*X));
        }
        for (const TTextoNaJanela& Outro : Textos)
            if (&Outro > &T && Outro.Dono != T.Dono && Outro.Tinta.adjusted(1, 1, -1, -1).intersects(Tinta))
                Falhas << QStringLiteral("%1: \"%2\" sobre \"%3\" de %4")
                              .arg(Nome(*T.Dono), Trecho(T.Texto), Trecho(Outro.Texto), Nome(*Outro.Dono));
    }
    Falhas.removeDuplicates();
    return Falhas.join(u'\n');
}

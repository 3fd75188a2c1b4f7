#include "CabeTexto.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>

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

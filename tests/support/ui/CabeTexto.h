#pragma once

#include <QList>
#include <QString>

class QGroupBox;
class QLineEdit;
class QWidget;

// What a person would find cut or covered in a window, one line per fault; empty when every text of
// it reads whole. It walks every widget of the window that would be visible with it (labels,
// buttons, check boxes, tabs, group-box titles, edits, combos, grid titles and cells, anything that
// paints a text): each is painted alone, and a text that reaches past the widget, past the area the
// widget's own painting keeps for it, or past what its parents show of it is a fault, and so is a
// text that a control stacked above it covers, a grid title shorter than its text, an edit lower than
// its text needs and a control that crosses the frame or the title of its group box. Texts shortened
// on purpose pass: cells of item views (they elide) and what a scroll area shows once scrolled.
//
// Use it on the state a screenshot keeps, after laying the window out as the test shows it:
//     CapturaTela(Janela, QStringLiteral("Janela-estado"));
//     EXPECT_EQ(TextosQueNaoCabem(Janela), QString());
// A widget that rolls through a smaller parent on purpose (credits that scroll by moving a label)
// goes in Rolam: what its parent cuts of it is only waiting to roll into sight. A field that holds a
// file's path goes in Caminhos: a path longer than the field is cut by it, the rest reached by
// scrolling through it, and what must read whole there is the file's name (NomeDoArquivoNaoAparece).
QString TextosQueNaoCabem(QWidget& Janela, const QList<const QWidget*>& Rolam = {},
                          const QList<const QLineEdit*>& Caminhos = {});

// Where the widget's own text does not fit it (a label, button, check box or edit shorter or
// narrower than the text it shows), a line saying so; empty when it fits or the widget shows no
// text of its own.
QString TextoNaoCabe(const QWidget& Widget);

// Where a field that holds a file's path does not show the file's name whole, as the field is drawn
// now (scrolled as it stands, inside the window), a line saying so; empty when the name reads whole
// or the field holds no name.
QString NomeDoArquivoNaoAparece(QLineEdit& Campo);

// Where two visible widgets overlap, a line naming them; empty when they are apart.
QString Sobrepostos(const QWidget& Um, const QWidget& Outro);

// Where a visible control of the box crosses its frame or its title, a line naming it; empty when
// every control sits inside.
QString ForaDoQuadro(const QGroupBox& Quadro);

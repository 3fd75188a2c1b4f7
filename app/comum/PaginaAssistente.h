#pragma once

#include "Assistente.h"
#include "Imagens.h"

#include <QRect>
#include <QString>

#include <utility>

class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

// The pages of the transmission and generation wizards: a panel over the wizard's whole page area,
// registered as its page, with the page's picture at the left and the texts to its right.
inline constexpr int XConteudoAssistente = LarguraFiguraAssistente + 24;

QWidget* CriaPaginaAssistente(TFormAssist& Assistente, int Pagina,
                              TFiguraAssistente Figura = TFiguraAssistente::Nenhuma);
template <class TPagina>
requires std::is_enum_v<TPagina> QWidget*
CriaPaginaAssistente(TFormAssist& Assistente, TPagina Pagina,
                     TFiguraAssistente Figura = TFiguraAssistente::Nenhuma) {
    return CriaPaginaAssistente(Assistente, NumeroPagina(Pagina), Figura);
}
// A text of a page, wrapped within its area.
QLabel* TextoAssistente(QWidget* Pagina, const QString& Texto, const QRect& Area);
// The field of a file's name on a page, from Esquerda to Direita at the height of Topo, with its
// "..." button at the right end; named EdArquivo and BitBtn1.
std::pair<QLineEdit*, QToolButton*> CampoArquivoAssistente(QWidget* Pagina, int Esquerda, int Topo,
                                                           int Direita);
// The warning page of the digital certificate: "IMPORTANTE" and the texts under it.
void PaginaCertificado(QWidget* Pagina, const QString& ComoVoltar);

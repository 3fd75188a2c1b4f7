#pragma once

#include <QImage>
#include <QPixmap>

// The pictures of the dialogs and of the about box, drawn by the program itself.

// The start dialog's three choices (32 x 32): an open folder, a new sheet, a sheet with an arrow in.
QPixmap ImagemAbrir();
QPixmap ImagemNova();
QPixmap ImagemImporta();
// The tips window's picture: a lamp.
QPixmap ImagemDicas();

// The about box's two pictures (164 x 130, 24-bit): the country's colours, and the agency's logo,
// whose letters are navy (0, 0, 128).
inline constexpr int LarguraImagemSobre = 164;
inline constexpr int AlturaImagemSobre = 130;
QImage ImagemBrasil();
QImage ImagemLogo();

// The pictures of the wizards' pages (144 x 176, on a blue ground): a hand raised in greeting, a
// form, a chequered flag, a warning, a disc, an error, a diskette and a broken chain; none for
// Nenhuma (an empty picture).
enum class TFiguraAssistente {
    Nenhuma,
    Boas,
    Formulario,
    Chegada,
    Aviso,
    Disco,
    Erro,
    Disquete,
    ConexaoDesfeita
};
inline constexpr int LarguraFiguraAssistente = 144;
inline constexpr int AlturaFiguraAssistente = 176;
QPixmap FiguraAssistente(TFiguraAssistente Tipo);

// The pictures of the main window's commands (24 x 20, transparent), by action name: a new sheet,
// an open folder, a folder with a cross, a sheet with a cross, a sheet with an arrow in, a printer,
// a list with a tick, a diskette, a globe, a magnifier, a calculator, a diskette with a copy, a
// question mark, a door. Null for an action without one.
inline constexpr int LarguraFiguraAcao = 24;
inline constexpr int AlturaFiguraAcao = 20;
QPixmap FiguraAcao(const QString& NomeAcao);

#pragma once

// The marked letter of a button of a question ("&Sim", "&Não"), typed alone, presses it, as in the
// platform's message boxes: the question has no field that could take the letter. A letter two
// buttons share presses neither. Needs nothing but Qt, so that the uninstaller's questions answer the
// same way as the program's.

class QDialog;
class QDialogButtonBox;

// From any of the box's buttons and from the dialog itself; the filter lives as long as the box.
void InstalaLetrasDosBotoes(QDialog& Dialogo, QDialogButtonBox& Caixa);

/*
 * Filters the typed text against a copy of the edit's text and inserts what passed only if the
 * resulting text fits.
 */
#include "EntradaFiltrada.h"

#include <QLineEdit>

bool InsereFiltrado(QLineEdit& Edit, TTipoDeDado Tipo, const QString& Digitado,
                    const std::function<bool(const QString&)>& Cabe) {
    QString Texto = Edit.text();
    int Inicio = Edit.hasSelectedText() ? Edit.selectionStart() : Edit.cursorPosition();
    int Tamanho = Edit.hasSelectedText() ? int(Edit.selectedText().size()) : 0;
    const TResultadoTexto R = FiltraTexto(Tipo, Texto, Inicio, Tamanho, Digitado);
    // Texto is now the whole resulting text; one that is too long is refused here because insert
    // would cut it.
    if (R.Inserido.isEmpty() || (Cabe && !Cabe(Texto)) ||
        (Edit.maxLength() > 0 && Texto.size() > Edit.maxLength()))
        return false;
    Edit.insert(R.Inserido);
    return R.Avanca;
}

#include "ServicosInterface.h"

#include "ConfirmacaoSaida.h"
#include "DialogoMensagem.h"
#include "FabricaColecoesBanco.h"
#include "UtilInterface.h"

#include <QLocale>

void InstalaServicosInterface() {
    // Qt's own texts (month and day names of the date picker) in the user's language; money and
    // dates are formatted by our own code and never through the locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    InstalaDialogoMensagem();
    InstalaAjuda();
    InstalaColecoesBanco();
    InstalaConfirmacaoPorClique();
}

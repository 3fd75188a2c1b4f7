/*
 * Connects callers to the program's windows by filling hooks and the slots of the Assistentes()
 * table with functions. InstalaServicos sets the flag that ServicosInstalados reports, installs
 * the interface and pendency hooks and ends with InstalaAssistentes. That last step simply
 * overwrites the slots, so it can run again alone to put back the program's own wizards.
 */
#include "InstalaServicos.h"

#include "AssistGeracao.h"
#include "AssistTransmissao.h"
#include "Assistentes.h"
#include "CopiaSeguranca.h"
#include "FAssistAlteracao.h"
#include "FAssistCopSeg.h"
#include "FAssistImportacao.h"
#include "FAssistRelatorios.h"
#include "FAssistRestCopSeg.h"
#include "FPendencias.h"
#include "FRelPendencias.h"
#include "FRepararBanco.h"
#include "ServicosInterface.h"

namespace {
// One flag for the process; it is never cleared, even if the table is emptied later.
bool Instalados = false;
}

bool ServicosInstalados() {
    return Instalados;
}

void InstalaServicos() {
    Instalados = true;
    InstalaServicosInterface();
    InstalaGanchoPendencias();
    InstalaImprimePendencias();
    InstalaAssistentes();
}

void InstalaAssistentes() {
    Assistentes().ExecutaAssistImportacao = &ExecutaAssistImportacao;
    // Passes the arguments on by reference, so the wizard works on the caller's own objects, and
    // hands its result back as a plain int.
    Assistentes().ExecutaAssistRelatorios = [](QStringList& Arquivos, TVelt& Velt, TColecaoVelt& ColecaoVelt,
                                               QString& NiBeneficiario) {
        return int(ExecutaAssistRelatorios(Arquivos, Velt, ColecaoVelt, NiBeneficiario));
    };
    Assistentes().RecuperaSubstituicao = &RecuperaArquivosInterrompidos;
    Assistentes().ExibeRepararBanco = [](TColecaoVelt& ColecaoVelt) { ExibeRepararBanco(ColecaoVelt); };
    // The receipt work files of the generation are the data folder's, which the main window names.
    Assistentes().ExecutaAssistGeracao = [](QStringList&, QString& NomeArquivo, TVelt& Velt,
                                            TColecaoVelt& ColecaoVelt) {
        return ExecutaAssistGeracao(NomeArquivo, Velt, ColecaoVelt);
    };
    Assistentes().ExibeAssistTransmissao = &ExibeAssistTransmissao;
    Assistentes().ExibeAssistCopSeg = &ExibeAssistCopSeg;
    Assistentes().ExibeAssistRestauracao = &ExibeAssistRestauracao;
    Assistentes().ExibeAssistAlteracao = &ExibeAssistAlteracao;
}

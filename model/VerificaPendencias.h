#pragma once

// The verification walk: TVelt::VerificaPendencias over a whole declaration, TAnexoFC::VerificaAnexo
// for one annex (declared in Velt.h and AnexoFC.h). Both report through IVerificadorPendencias.

#include "VerificadorPendencias.h"

#include <QtGlobal>

// How a walk ended.
enum class TSituacaoVerificacao : quint8 {
    Concluida,    // everything was read and verified
    Interrompida, // the sink asked to stop before the end
    Falhou,       // part of the declaration could not be read (a database failure)
};

// What a walk tells its caller. Only a walk that read everything can vouch that the declaration
// has no errors.
struct TResultadoVerificacao {
    TSituacaoVerificacao Situacao = TSituacaoVerificacao::Concluida;
    int NumErros = 0; // the sink's error rows at the end: every declaration of its run so far
    int Erros = 0;    // errors this walk found
    int Avisos = 0;   // warnings this walk found
    int Itens = 0;    // items this walk verified, of the declaration and of its annexes

    bool Concluida() const { return Situacao == TSituacaoVerificacao::Concluida; }
    // Complete, and no error in the sink's whole run so far.
    bool SemErros() const { return Concluida() && NumErros == 0; }
    // Adds the counts of a part of the walk; a part that failed or stopped marks the whole.
    void Acumula(const TResultadoVerificacao& Parte);
};

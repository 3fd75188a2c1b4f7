#pragma once

#include "DadoBasico.h"

#include <QString>

// A free text of an item of a court-deposit annex. It keeps its own change mark and tells no
// observer: these texts are typed as they stand and stored as they were typed.
class TTextoJudicial : public TDadoBasico {
public:
    void SetTexto(const QString& Texto) override;
    QString GetTexto() const override { return FTexto; }
    void CopiaPara(TTextoJudicial& Destino) const { Destino.FTexto = FTexto; }
    void Limpa() { FTexto.clear(); }

    // These hide the inherited flag on purpose: only Alterado tells whether the text changed.
    void SetModificado(bool Valor) { Alterado = Valor; }
    bool GetModificado() const { return Alterado; }

private:
    QString FTexto;
    bool Alterado = false;
};

// The process number of the item (a text, not the identifier of the same meaning).
class TProcesso : public TTextoJudicial {};
// The court.
class TVara : public TTextoJudicial {};
// The municipality.
class TMunicipio : public TTextoJudicial {};

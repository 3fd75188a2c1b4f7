#pragma once

#include "ConsultaFb.h"

#include <QVariant>
#include <QVariantList>

#include <vector>

// A query whose rows are kept in memory: it moves both ways, counts its rows, locates rows by
// their values, and lets the program change, add and remove rows locally (to show what it saved
// without reading again); such changes never reach the database.
//
// Rows are read as navigation needs them; Ultimo, BuscaTodos and an unsuccessful Localiza read
// them all.
class TConjuntoFb : public TConsultaFb {
public:
    explicit TConjuntoFb(TTransacaoFb* Transacao = nullptr, const QString& Sql = {});
    ~TConjuntoFb() override;

    bool EhBufferizada() const override { return true; }
    void Primeiro() override;
    void Proximo() override;
    void Anterior() override;
    void Ultimo() override;
    void BuscaTodos();
    // Rows held (all of them after BuscaTodos).
    int QtdeRegistros() const override;
    // The current row, counted from 1; 0 when there is none.
    int NumeroRegistro() const;
    // The row Numero (from 1) of those held, read where it is: nothing moves.
    TLinhaFb LinhaNumero(int Numero) const;

    // Finds the first row whose columns (names separated by ';') hold the values: texts compared
    // with regard to case and without their trailing blanks, as a prefix with ChaveParcial;
    // numbers exactly; a null QVariant matches a null column. Found: that row becomes current
    // and true is returned; otherwise nothing moves.
    bool Localiza(const QString& Campos, const QVariantList& Valores, bool ChaveParcial = false);
    bool Localiza(const QString& Campo, const QVariant& Valor, bool ChaveParcial = false) {
        return Localiza(Campo, QVariantList{Valor}, ChaveParcial);
    }

    // Local changes: a new empty row after the last one, made current; removing the current
    // row (the next one, or the new last one, becomes current).
    void AcrescentaLinha();
    void ExcluiLinha();

protected:
    const TRegistroFb* RegistroAtual() const override;
    void GravaNoRegistroAtual(int Indice, const TValorFb& Valor) override;
    void LeInicio() override;
    void AoFechar() override;

private:
    bool LeMais();
    void GuardaLinhas();
    bool Confere(const TRegistroFb& Linha, const std::vector<int>& Indices, const QVariantList& Valores,
                 bool ChaveParcial) const;

    std::vector<TRegistroFb> FLinhas;
    // Rows of earlier openings, to fetch into again (at most a few windows' worth).
    static constexpr std::size_t QtdeReserva = 256;
    std::vector<TRegistroFb> FReserva;
    mutable std::unique_ptr<TRegistroFb> FVazio;
    int FPosicao = 0;
};

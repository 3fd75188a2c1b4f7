#pragma once

#include <QString>

#include <memory>
#include <vector>

// A legal nature of the declarant: code 0 to 8 (8: none chosen) and its description.
class TNatureza {
public:
    TNatureza() = default;
    TNatureza(quint8 Codigo, const QString& Descricao) : Codigo(Codigo), Descricao(Descricao) {}

    quint8 GetCodigo() const { return Codigo; }
    void SetCodigo(quint8 Valor) { Codigo = Valor; }
    QString GetDescricao() const { return Descricao; }
    void SetDescricao(const QString& Valor) { Descricao = Valor; }

private:
    quint8 Codigo = 0;
    QString Descricao;
};

// The nine natures, and those the current declaration allows (filled by the declaration).
class TNaturezas {
public:
    static constexpr int QtdeNaturezas = 9;

    TNaturezas();
    TNaturezas(const TNaturezas&) = delete;
    TNaturezas& operator=(const TNaturezas&) = delete;

    const std::vector<std::unique_ptr<TNatureza>>& GetTodas() const { return Todas; }
    const std::vector<TNatureza*>& GetPermitidas() const { return Permitidas; }
    // Appends without looking for a duplicate.
    void AdicionaPermitida(TNatureza* Natureza) { Permitidas.push_back(Natureza); }
    void LimpaPermitidas() { Permitidas.clear(); }
    // The first allowed nature with that code; null when none is allowed.
    TNatureza* BuscaPermitida(quint8 Codigo) const;

private:
    std::vector<std::unique_ptr<TNatureza>> Todas;
    std::vector<TNatureza*> Permitidas; // references into Todas
};

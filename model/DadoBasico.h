#pragma once

#include "Observacao.h"

#include <QDateTime>
#include <QString>

// Base of every editable value: it holds its observers, whether an empty value is allowed and
// whether the value changed since the owner last looked.
class TDadoBasico : public IObservavel {
public:
    TDadoBasico() = default;
    TDadoBasico(const TDadoBasico&) = delete;
    TDadoBasico& operator=(const TDadoBasico&) = delete;
    virtual ~TDadoBasico();

    // The display form (what a bound edit shows without the focus).
    virtual QString GetTextoFormatado() const { return GetTexto(); }
    // The strict setter: items validate and raise their error class, or store and notify.
    void SetTexto(const QString& Texto) override {
        NotificaAlteracao();
        (void)Texto;
    }
    // The editing form (what a bound edit shows with the focus).
    QString GetTexto() const override { return {}; }

    void AdicionaObservador(IObservador* Observador) override { FObservadores.Adiciona(Observador); }
    void RemoveObservador(IObservador* Observador) override { FObservadores.Remove(Observador); }
    void NotificaLiberacao() override { FObservadores.NotificaLiberacao(this); }
    void NotificaAlteracao() override;

    void SetModificado(bool Valor) { Modificado = Valor; }
    std::size_t QtdeObservadores() const { return FObservadores.Quantidade(); }

    bool PermiteVazio = false;
    bool Modificado = false;

private:
    TObservadores FObservadores;
};

// A free text, stored trimmed; never refused.
class TTexto : public TDadoBasico {
public:
    void SetTexto(const QString& Texto) override;
    QString GetTexto() const override { return FTexto; }
    void Limpa();

private:
    QString FTexto;
};

// A moment (the date a declaration was written) that the controls showing it follow; null for none,
// never refused. It has no text: its controls read the moment itself.
class TDataHora : public TDadoBasico {
public:
    void SetValor(const QDateTime& Valor) {
        FValor = Valor;
        NotificaAlteracao();
    }
    QDateTime GetValor() const { return FValor; }

private:
    QDateTime FValor;
};

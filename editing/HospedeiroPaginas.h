#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// The main window's go-to callback, handed to the page frames: the owner's source key
// (AQuemPertence), the object's key or identifier (QuemEh) and the object code (TErro::Objeto).
using TAoLocalizar = std::function<void(const QString& AQuemPertence, const QString& QuemEh, quint8 Objeto)>;

// What the page frames of the open declaration ask of the frame that hosts them (the declaration
// frame of the main window; a test window in the tests). The frames hold it as a plain pointer
// given to their Inicializa; it outlives them.
class IHospedeiroPaginas {
public:
    // Shows or hides the fund page and the court-deposit page; showing a page that is shown, or
    // hiding one that is hidden, does nothing but refresh the summary's flags.
    virtual void MostraFundos(bool Mostra) = 0;
    virtual void MostraJustica(bool Mostra) = 0;
    virtual bool GetFundosVisiveis() const = 0;
    virtual bool GetJusticaVisivel() const = 0;
    // Whether the income-statement page is shown (set by the main window from the year).
    virtual bool GetComprovanteVisivel() const = 0;
    // The tab of the income-statement page only: its frame stays as it was.
    virtual void MostraFichaComprovante(bool Visivel) = 0;
    // The main window's entry "Sincronizar o Comprovante de Rendimentos" and the separator below it.
    virtual void MostraMenuSincronizar(bool Visivel) = 0;
    // The main window's caption, from the declarant's name and establishment number.
    virtual void AtualizaTituloPrograma(const QString& Nome, const QString& Filial) = 0;

protected:
    ~IHospedeiroPaginas() = default;
};

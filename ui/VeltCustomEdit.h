#pragma once

#include "ControleVelt.h"
#include "EditExibicaoAdiada.h"
#include "FiltroTeclas.h"
#include "Observacao.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPoint>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

class TDadoBasico;
class TTexto;

// The single-line field of the pages: shows the editing form while it has the focus and the display
// form without it, filters keys by its data kind and stores the typed text when the user leaves it.
class TVeltCustomEdit : public TEditExibicaoAdiada, public IControleConfirmavel {
    Q_OBJECT
public:
    explicit TVeltCustomEdit(QWidget* Parent = nullptr);
    ~TVeltCustomEdit() override;

    // Text beyond the visible box is refused.
    bool Limitado = false;
    // The most characters that may be typed or pasted (0: no limit). Unlike the line edit's own
    // limit it never cuts the display form, which may be longer (a formatted CPF, a DDD in
    // brackets, a phone with its hyphen).
    void setMaxLength(int Maximo) { FMaximoDigitado = std::max(Maximo, 0); }
    int maxLength() const { return FMaximoDigitado; }
    TTipoDeDado TipoDeDado = TTipoDeDado::AlfaNumerico;
    // Enter moves to the next control when OnPressEnter is not assigned.
    bool AutoAvanco = false;
    TEventoNotificacao OnPressEnter;
    // After a changed text was stored into the bound item.
    TEventoNotificacao AposModificar;
    TEventoNotificacao OnEnter;
    TEventoNotificacao OnExit;

    virtual bool TemDado() const { return false; }
    virtual QString TextoExibicao(bool Formatado) const;
    // Stores the typed text into the bound item; may raise the item's error object.
    virtual void GravaValor(const QString& Texto);

    // Stores a changed text; false when the item refused it (its message was shown, the focus is
    // back here with the typed text kept and selected).
    bool Confirma();
    // Leaving towards a button whose result is the cancel result stores nothing.
    bool CancelamentoAtivo() const;
    bool ConfirmaSaida(QWidget* Destino) override;
    bool GetMantemTexto() const { return MantemTexto; }

    // Pastes the text of that clipboard under the paste rule of the data kind.
    void Cola(QClipboard::Mode Modo = QClipboard::Clipboard);

protected:
    void focusInEvent(QFocusEvent* Evento) override;
    void focusOutEvent(QFocusEvent* Evento) override;
    void keyPressEvent(QKeyEvent* Evento) override;
    void inputMethodEvent(QInputMethodEvent* Evento) override;
    void contextMenuEvent(QContextMenuEvent* Evento) override;
    void mousePressEvent(QMouseEvent* Evento) override;
    void mouseMoveEvent(QMouseEvent* Evento) override;
    void mouseReleaseEvent(QMouseEvent* Evento) override;
    void dragEnterEvent(QDragEnterEvent* Evento) override;
    void dragMoveEvent(QDragMoveEvent* Evento) override;
    void dropEvent(QDropEvent* Evento) override;

private:
    int FMaximoDigitado = 0;
    bool CabeNaCaixa(const QString& Texto) const;
    bool AceitaArrasto(const QMimeData* Dados) const;
    // Answers a drag over the edit; false when the platform's text drag handles it.
    bool AvaliaArrasto(QDragMoveEvent* Evento);
    void InsereFiltrado(const QString& Digitado);
    void Sai();

    bool MantemTexto = false;
    bool Saindo = false;
    bool ArrastoPendente = false;
    QPoint InicioArrasto;
};

// The edit bound to a data item as its observer.
class TVeltEdit : public TVeltCustomEdit, public IObservador {
    Q_OBJECT
public:
    explicit TVeltEdit(QWidget* Parent = nullptr);
    ~TVeltEdit() override;

    // Binds the item (nil unbinds) and shows its text.
    void Associa(TDadoBasico* Item);
    TDadoBasico* GetDado() const { return Dado.Item(); }

    bool TemDado() const override { return Dado.Item() != nullptr; }
    QString TextoExibicao(bool Formatado) const override;
    void GravaValor(const QString& Texto) override;

    void AoAlterar(IObservavel* Item) override;
    void AoLiberar(IObservavel* Item) override;
    // While held, the item's changes are not shown; its text is shown once on release if it changed
    // (loading an item sets its fields one by one).
    void SuspendeExibicao(bool Valor);

private:
    // The item's text, formatted unless the user is in the edit.
    void MostraTexto();

    TVinculo<TDadoBasico> Dado;
    bool ExibicaoSuspensa = false;
    // The item changed while its display was held.
    bool MudouSuspenso = false;
};

// Holds the display of some edits while it lives.
class TExibicaoSuspensa {
public:
    explicit TExibicaoSuspensa(std::initializer_list<TVeltEdit*> Lista) : Edits(Lista) {
        for (TVeltEdit* E : Edits)
            E->SuspendeExibicao(true);
    }
    ~TExibicaoSuspensa() {
        for (TVeltEdit* E : Edits)
            E->SuspendeExibicao(false);
    }
    TExibicaoSuspensa(const TExibicaoSuspensa&) = delete;
    TExibicaoSuspensa& operator=(const TExibicaoSuspensa&) = delete;

private:
    std::vector<TVeltEdit*> Edits;
};

// The free-text box bound to a text item.
class TVeltMemo : public QPlainTextEdit, public IObservador, public IControleConfirmavel {
    Q_OBJECT
public:
    explicit TVeltMemo(QWidget* Parent = nullptr);
    ~TVeltMemo() override;

    void Associa(TTexto* Item);
    TTexto* GetTexto() const { return Texto.Item(); }
    // The most characters the text may reach by typing, pasting or dropping (0: no limit); a line
    // break counts as one. The program's own text is shown whole.
    void setMaxLength(int Maximo) { FMaximoDigitado = std::max(Maximo, 0); }
    int maxLength() const { return FMaximoDigitado; }

    bool TemDado() const { return Texto.Item() != nullptr; }
    QString TextoExibicao(bool Formatado) const;
    void GravaValor(const QString& Valor);
    bool Confirma();
    bool CancelamentoAtivo() const;
    bool ConfirmaSaida(QWidget* Destino) override;

    void AoAlterar(IObservavel* Item) override;
    void AoLiberar(IObservavel* Item) override;

protected:
    void focusInEvent(QFocusEvent* Evento) override;
    void focusOutEvent(QFocusEvent* Evento) override;
    void keyPressEvent(QKeyEvent* Evento) override;
    void inputMethodEvent(QInputMethodEvent* Evento) override;
    void insertFromMimeData(const QMimeData* Origem) override;

private:
    void RemoveLinhasVazias();
    void MostraTexto();
    // How many characters may still come in, the selection they replace counted as free.
    qsizetype Espaco() const;

    TVinculo<TTexto> Texto;
    int FMaximoDigitado = 0;
    bool Saindo = false;
};

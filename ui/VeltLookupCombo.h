#pragma once

#include "ControleVelt.h"
#include "EditExibicaoAdiada.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

#include <QTableView>
class QKeyEvent;
class QToolButton;
class TConsultaFb;

// F4, Alt+Down and Alt+Up: the keys that open a drop-down list or calendar.
bool TeclaAbreLista(const QKeyEvent& Evento);
// A key that types a character (no Ctrl or Alt with it).
bool TeclaImprimivel(const QKeyEvent& Evento);
// Enter in a field: its handler, or else the next control.
void PressionaEnter(QWidget* Controle, const TEventoNotificacao& OnPressEnter);

// A column of a lookup list.
struct TColunaLookup {
    QString Campo;    // a column of the query or a calculated field (TLinhasLookup::DefineCalculado)
    QString Titulo;   // the header; a list whose titles are all empty shows no header
    int Largura = 10; // in characters
    // Shown as a check box: ticked for "1", "S", "T" and "X" (any case) and numbers other than 0.
    bool CaixaMarcacao = false;
};

// The rows of a lookup list: every column of a query read into memory as trimmed text (CHAR
// columns lose their trailing blanks), plus the calculated fields. Lookup lists are short
// (responsible persons, codes of a year, funds of a declaration), so they are read whole and
// located on the client.
class TLinhasLookup : public QAbstractTableModel {
    Q_OBJECT
public:
    using TCalculo = std::function<QString(const TLinhasLookup& Linhas, int Linha)>;

    explicit TLinhasLookup(QObject* Parent = nullptr);

    void DefineColunas(std::vector<TColunaLookup> Colunas);
    const std::vector<TColunaLookup>& Colunas() const { return FColunas; }
    // A field computed from the other fields of its row after each Carrega (a formatted CPF from
    // the stored digits, say).
    void DefineCalculado(const QString& Nome, TCalculo Calculo);

    // Reads every row of the open query from its first; a buffered query is left on its first row,
    // a forward-only one at its end. A closed query gives an empty list.
    void Carrega(TConsultaFb& Consulta);
    // The same from rows read elsewhere: the fields' names and each row's texts in their order.
    void Carrega(const QStringList& Campos, std::vector<QStringList> Linhas);
    void Limpa();
    int QtdeLinhas() const { return int(FLinhas.size()); }
    bool EstaVazia() const { return FLinhas.empty(); }
    bool TemCampo(const QString& Campo) const;
    // The text of that field in that row; empty for an unknown field or row.
    QString Valor(int Linha, const QString& Campo) const;
    // The first row whose fields hold the values (texts compared without regard to case, as
    // prefixes with Parcial); -1 when none does.
    int Localiza(const QStringList& Campos, const QStringList& Valores, bool Parcial = false) const;
    int Localiza(const QString& Campo, const QString& Valor, bool Parcial = false) const;
    // Takes a row out of the list only (the database is not touched).
    void RemoveLinha(int Linha);

    int rowCount(const QModelIndex& Pai = {}) const override;
    int columnCount(const QModelIndex& Pai = {}) const override;
    QVariant data(const QModelIndex& Indice, int Papel) const override;
    QVariant headerData(int Secao, Qt::Orientation Orientacao, int Papel) const override;
    Qt::ItemFlags flags(const QModelIndex& Indice) const override;

    static bool Marcado(const QString& Valor);

private:
    int IndiceCampo(const QString& Campo) const;
    void EsqueceValores();

    // An exact lookup of one field (the code of each item paged through) goes through a map of that
    // field's values, case folded, to the first row holding each; made by the field's first such
    // lookup after the rows change. By the field's position in a row.
    mutable QHash<int, QHash<QString, int>> FPrimeiraLinha;

    std::vector<TColunaLookup> FColunas;
    QStringList FNomes;          // the fields of each row, query columns first
    QHash<QString, int> FIndice; // upper-case name -> position in a row
    std::vector<std::pair<QString, TCalculo>> FCalculados;
    std::vector<QStringList> FLinhas;
};

// The lookup combo of the pages: a line edit over a drop-down table of rows fetched from a query.
//
// Use: DefineColunas, CampoChave (the field the combo stands for, NR_PF) and CampoExibicao (the
// field whose text the combo shows after a row is chosen, CPF); Carrega with the open query,
// again whenever the query is reopened. The drop-down button is hidden while the list is empty.
// Opening the list (button, Alt+Down or F4) first runs OnDropDown, where the page positions it
// (Localiza or SetLinhaAtual); Enter or a click in the list chooses the row under the cursor,
// Esc or a click outside closes it without a choice. Either way OnCloseUp follows, told whether a
// row was chosen; a chosen row's display text is then in the combo and LinhaAtual is that row.
//
// What is typed passes FiltroTecla (control keys never reach it) and TamanhoMaximo (the typed
// text, not what SetTexto puts in); Esc puts back the text the combo had when it was entered or
// last set; Enter runs OnPressEnter, or moves to the next control. OnChange runs for what the
// user types only: SetTexto and the other changes from code fire no handler. OnExit runs when the
// focus goes to another control of the window (not to a dialog, a menu or the combo's own list);
// DestinoFocoAtual() or QApplication::focusWidget() tell where it went.
class TVeltLookupCombo : public TEditExibicaoAdiada {
    Q_OBJECT
public:
    enum class TEstilo { Livre, Lista }; // Lista: only a row of the list can be chosen

    explicit TVeltLookupCombo(QWidget* Parent = nullptr);
    ~TVeltLookupCombo() override;

    TLinhasLookup& Linhas() { return *FLinhas; }
    const TLinhasLookup& Linhas() const { return *FLinhas; }
    void DefineColunas(std::vector<TColunaLookup> Colunas);
    void Carrega(TConsultaFb& Consulta);
    void Carrega(const QStringList& Campos, std::vector<QStringList> Linhas);
    // The list emptied (the query was closed).
    void Esvazia();

    QString CampoChave;
    QString CampoExibicao;
    int TamanhoMaximo = 0; // 0: no limit
    int LinhasLista = 8;   // rows the open list shows
    std::function<bool(QChar)> FiltroTecla;

    void SetEstilo(TEstilo Estilo);
    TEstilo GetEstilo() const { return FEstilo; }

    // From code: no handler runs; Esc comes back to this text.
    void SetTexto(const QString& Texto);
    // The text the combo had on entry or when last set from code or by a choice.
    QString TextoAnterior() const { return FTextoAnterior; }

    // The row the list stands on (-1 for none); moving it changes no text.
    int LinhaAtual() const { return FLinhaAtual; }
    void SetLinhaAtual(int Linha);
    bool Localiza(const QString& Campo, const QString& Valor, bool Parcial = false);
    bool Localiza(const QStringList& Campos, const QStringList& Valores, bool Parcial = false);
    QString ValorAtual(const QString& Campo) const { return FLinhas->Valor(FLinhaAtual, Campo); }
    QString ValorChave() const { return ValorAtual(CampoChave); }

    void AbreLista();
    // Escolhe: the row under the list's cursor is taken.
    void FechaLista(bool Escolhe);
    bool ListaAberta() const;
    bool BotaoVisivel() const;
    QTableView* Lista() const { return FLista; }

    TEventoNotificacao OnChange;
    TEventoNotificacao OnEnter;
    TEventoNotificacao OnExit;
    TEventoNotificacao OnPressEnter;
    TEventoNotificacao OnDropDown;
    std::function<void(QObject* Sender, bool Escolhido)> OnCloseUp;

protected:
    void keyPressEvent(QKeyEvent* Evento) override;
    void focusInEvent(QFocusEvent* Evento) override;
    void focusOutEvent(QFocusEvent* Evento) override;
    void resizeEvent(QResizeEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void AtualizaBotao();
    void InsereDigitado(const QString& Digitado);
    void AjustaLista();

    TLinhasLookup* FLinhas;
    QToolButton* FBotao;
    QPointer<QTableView> FLista;
    TEstilo FEstilo = TEstilo::Livre;
    QString FTextoAnterior;
    int FLinhaAtual = -1;
    bool FFechando = false;
};

/*
 * Gives a text field a dropdown table of rows held in memory, plus key helpers shared with the
 * date editor. TLinhasLookup holds the rows, adds calculated fields, finds rows by field value and
 * is the model of the popup table. TVeltLookupCombo keeps its text and FLinhaAtual side by side:
 * Localiza and SetLinhaAtual move the row and leave the text, while a pick from the list sets
 * both. AbreLista and FechaLista open and close the popup, and eventFilter turns its keys and
 * clicks into calls to FechaLista. Rows must be loaded before the button shows or the list opens.
 */
#include "VeltLookupCombo.h"

#include "db/ConsultaFb.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

bool TeclaAbreLista(const QKeyEvent& Evento) {
    const int Tecla = Evento.key();
    return Tecla == Qt::Key_F4 ||
           ((Tecla == Qt::Key_Down || Tecla == Qt::Key_Up) && Evento.modifiers() & Qt::AltModifier);
}

// Control and Alt combinations are left out even when they carry text, so the editors do not take
// shortcuts for typing.
bool TeclaImprimivel(const QKeyEvent& Evento) {
    const QString Digitado = Evento.text();
    return !Digitado.isEmpty() && Digitado[0].isPrint() &&
           !(Evento.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// The handler replaces the call to AvancaControle instead of adding to it.
void PressionaEnter(QWidget* Controle, const TEventoNotificacao& OnPressEnter) {
    if (OnPressEnter)
        ExecutaProtegido([&] { OnPressEnter(Controle); });
    else
        AvancaControle(Controle);
}

// ----------------------------------------------------------------------------- TLinhasLookup

TLinhasLookup::TLinhasLookup(QObject* Parent) : QAbstractTableModel(Parent) {}

void TLinhasLookup::DefineColunas(std::vector<TColunaLookup> Colunas) {
    // Columns name their fields and are resolved when data() runs, so they may be set before or
    // after the rows. The reset makes an attached view read the column count again.
    beginResetModel();
    FColunas = std::move(Colunas);
    endResetModel();
}

void TLinhasLookup::DefineCalculado(const QString& Nome, TCalculo Calculo) {
    // Takes effect at the next Carrega; rows already loaded get no value for it.
    FCalculados.emplace_back(Nome, std::move(Calculo));
}

// Reads S, T or X in either case, or a number other than zero, as ticked: "s" and "1" are, while
// "N", "0.00" and an empty text are not.
bool TLinhasLookup::Marcado(const QString& Valor) {
    const QString v = Valor.trimmed().toUpper();
    if (v == u"S" || v == u"T" || v == u"X")
        return true;
    bool Numero = false;
    const double n = v.toDouble(&Numero);
    return Numero && n != 0;
}

void TLinhasLookup::Carrega(TConsultaFb& Consulta) {
    QStringList Campos;
    std::vector<QStringList> Linhas;
    // A closed query still goes on to the other Carrega, which leaves the model with no rows and
    // just the calculated names.
    if (Consulta.EstaAberta()) {
        const int Qtde = Consulta.QtdeCampos();
        for (int i = 1; i <= Qtde; ++i)
            Campos << Consulta.NomeCampo(i);
        // A buffered query is rewound before and after the copy, so the read starts at its first
        // row and leaves it there. Another kind is read from where it stands and left at its end.
        if (Consulta.EhBufferizada())
            Consulta.Primeiro();
        if (!Consulta.EstaVazia()) {
            // The end is tested after Proximo, so the loop needs a row to start on, which the
            // EstaVazia test ensures.
            for (;;) {
                QStringList Linha;
                Linha.reserve(Qtde + int(FCalculados.size()));
                for (int i = 1; i <= Qtde; ++i) {
                    QString Texto = Consulta.Campo(i).GetTexto();
                    // Localiza cuts trailing blanks from the sought value alone, so the stored
                    // text must come without them: "AB  " kept as it is would not match "AB".
                    while (Texto.endsWith(u' '))
                        Texto.chop(1);
                    Linha << Texto;
                }
                Linhas.push_back(std::move(Linha));
                Consulta.Proximo();
                if (Consulta.Fim())
                    break;
            }
            if (Consulta.EhBufferizada())
                Consulta.Primeiro();
        }
    }
    Carrega(Campos, std::move(Linhas));
}

void TLinhasLookup::Carrega(const QStringList& Campos, std::vector<QStringList> Linhas) {
    beginResetModel();
    EsqueceValores();
    FNomes = Campos;
    for (const auto& Calculado : FCalculados)
        FNomes << Calculado.first;
    FIndice.clear();
    // Names are indexed before the calculations run, so that these can read their row through
    // Valor. With a repeated name the later position wins, and a calculated field hides a loaded
    // one of the same name.
    for (int i = 0; i < FNomes.size(); ++i)
        FIndice.insert(FNomes[i].toUpper(), i);
    FLinhas = std::move(Linhas);
    const int Qtde = int(Campos.size());
    for (int l = 0; l < int(FLinhas.size()); ++l) {
        QStringList& Linha = FLinhas[std::size_t(l)];
        // Brings the row to full width, padding a short one and cutting a long one. With 3 loaded
        // and 2 calculated fields, the results go to positions 3 and 4. The second calculation may
        // read the first, but rows further down are not extended yet.
        Linha.resize(FNomes.size());
        for (std::size_t c = 0; c < FCalculados.size(); ++c)
            Linha[Qtde + int(c)] = FCalculados[c].second(*this, l);
    }
    endResetModel();
}

void TLinhasLookup::Limpa() {
    beginResetModel();
    // Field names and columns stay, so TemCampo answers as before once the rows are gone.
    FLinhas.clear();
    EsqueceValores();
    endResetModel();
}

int TLinhasLookup::IndiceCampo(const QString& Campo) const {
    return FIndice.value(Campo.toUpper(), -1);
}

bool TLinhasLookup::TemCampo(const QString& Campo) const {
    return IndiceCampo(Campo) >= 0;
}

QString TLinhasLookup::Valor(int Linha, const QString& Campo) const {
    const int i = IndiceCampo(Campo);
    // An unknown field and a row out of range both give an empty text, the same as an empty value;
    // TemCampo tells the first case apart.
    if (i < 0 || Linha < 0 || Linha >= QtdeLinhas())
        return {};
    return FLinhas[std::size_t(Linha)][i];
}

// The first exact search on a field builds a map from case-folded text to row number, and later
// ones on that field read the map instead of the rows. Partial searches cannot use it and go to
// the row-by-row overload.
int TLinhasLookup::Localiza(const QString& Campo, const QString& Valor, bool Parcial) const {
    if (Parcial)
        return Localiza(QStringList{Campo}, QStringList{Valor}, Parcial);
    const int i = IndiceCampo(Campo);
    if (i < 0)
        return -1;
    auto Mapa = FPrimeiraLinha.find(i);
    if (Mapa == FPrimeiraLinha.end()) {
        Mapa = FPrimeiraLinha.insert(i, {});
        Mapa->reserve(QtdeLinhas());
        // From the last row up: the first of equal values is the one left.
        for (int l = QtdeLinhas() - 1; l >= 0; --l)
            Mapa->insert(FLinhas[std::size_t(l)][i].toCaseFolded(), l);
    }
    // Trailing blanks do not count.
    QStringView Procurado(Valor);
    while (Procurado.endsWith(u' '))
        Procurado.chop(1);
    return Mapa->value(Procurado.toString().toCaseFolded(), -1);
}

void TLinhasLookup::EsqueceValores() {
    // The maps hold row numbers, so a change to FLinhas has to call this, as Carrega, Limpa and
    // RemoveLinha do.
    FPrimeiraLinha.clear();
}

int TLinhasLookup::Localiza(const QStringList& Campos, const QStringList& Valores, bool Parcial) const {
    // Hands a single exact search to the map. The other overload sends back partial ones alone, so
    // the two cannot call each other in a circle.
    if (Campos.size() == 1 && Valores.size() == 1 && !Parcial)
        return Localiza(Campos[0], Valores[0]);
    std::vector<int> Indices;
    for (const QString& Campo : Campos) {
        const int i = IndiceCampo(Campo);
        if (i < 0)
            return -1;
        Indices.push_back(i);
    }
    // With no fields to compare, the first row would match, so an empty list counts as not found.
    if (Indices.empty() || Valores.size() != Campos.size())
        return -1;
    // Trailing blanks do not count.
    std::vector<QStringView> Procurados;
    for (const QString& Valor : Valores) {
        QStringView Procurado(Valor);
        while (Procurado.endsWith(u' '))
            Procurado.chop(1);
        Procurados.push_back(Procurado);
    }
    for (int l = 0; l < QtdeLinhas(); ++l) {
        const QStringList& Linha = FLinhas[std::size_t(l)];
        bool Confere = true;
        // The fields must agree together on one row, ignoring case. With Parcial, "par" fits
        // "Parafuso"; without it the whole text must match.
        for (std::size_t c = 0; c < Indices.size() && Confere; ++c) {
            const QStringView Procurado = Procurados[c];
            const QString& Texto = Linha[Indices[c]];
            Confere = Parcial ? Texto.startsWith(Procurado, Qt::CaseInsensitive)
                              : Texto.compare(Procurado, Qt::CaseInsensitive) == 0;
        }
        if (Confere)
            return l;
    }
    return -1;
}

void TLinhasLookup::RemoveLinha(int Linha) {
    if (Linha < 0 || Linha >= QtdeLinhas())
        return;
    beginRemoveRows({}, Linha, Linha);
    FLinhas.erase(FLinhas.begin() + Linha);
    // Rows below the removed one move up, so the numbers in the maps would point one row too far.
    EsqueceValores();
    endRemoveRows();
}

int TLinhasLookup::rowCount(const QModelIndex& Pai) const {
    return Pai.isValid() ? 0 : QtdeLinhas();
}

int TLinhasLookup::columnCount(const QModelIndex& Pai) const {
    return Pai.isValid() ? 0 : int(FColunas.size());
}

QVariant TLinhasLookup::data(const QModelIndex& Indice, int Papel) const {
    if (!Indice.isValid() || Indice.column() >= int(FColunas.size()))
        return {};
    const TColunaLookup& Coluna = FColunas[std::size_t(Indice.column())];
    const QString Texto = Valor(Indice.row(), Coluna.Campo);
    // A tick column answers with the check state alone, so the stored "S" or "1" is not written
    // beside the box.
    if (Coluna.CaixaMarcacao) {
        if (Papel == Qt::CheckStateRole)
            return Marcado(Texto) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (Papel == Qt::DisplayRole)
        return Texto;
    return {};
}

QVariant TLinhasLookup::headerData(int Secao, Qt::Orientation Orientacao, int Papel) const {
    if (Orientacao == Qt::Horizontal && Papel == Qt::DisplayRole && Secao >= 0 &&
        Secao < int(FColunas.size()))
        return FColunas[std::size_t(Secao)].Titulo;
    return {};
}

Qt::ItemFlags TLinhasLookup::flags(const QModelIndex& Indice) const {
    // Without the user-checkable flag, a click on a tick box selects the row and does not toggle
    // it.
    return Indice.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ----------------------------------------------------------------------------- TVeltLookupCombo

TVeltLookupCombo::TVeltLookupCombo(QWidget* Parent)
    : TEditExibicaoAdiada(Parent), FLinhas(new TLinhasLookup(this)), FBotao(new QToolButton(this)) {
    FBotao->setArrowType(Qt::DownArrow);
    FBotao->setFocusPolicy(Qt::NoFocus);
    FBotao->setCursor(Qt::ArrowCursor);
    FBotao->hide();
    connect(FBotao, &QToolButton::clicked, this, [this] {
        if (ListaAberta())
            FechaLista(false);
        else
            AbreLista();
    });
    // QLineEdit emits textEdited for typing and insert() but not for setText(), so restoring the
    // text with Esc runs no OnChange.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (OnChange)
            ExecutaProtegido([&] { OnChange(this); });
    });
}

TVeltLookupCombo::~TVeltLookupCombo() {
    // Let go first: the list's parts go after its own destructor, and their events, which still pass
    // this filter, must find no list (nor run a handler of a page that may be going too).
    QTableView* Lista = FLista;
    FLista = nullptr;
    delete Lista;
}

void TVeltLookupCombo::DefineColunas(std::vector<TColunaLookup> Colunas) {
    FLinhas->DefineColunas(std::move(Colunas));
}

void TVeltLookupCombo::Carrega(TConsultaFb& Consulta) {
    FLinhas->Carrega(Consulta);
    // Points at the first row, or at -1 when there is none; the text is left as it was.
    FLinhaAtual = FLinhas->EstaVazia() ? -1 : 0;
    AtualizaBotao();
}

void TVeltLookupCombo::Carrega(const QStringList& Campos, std::vector<QStringList> Linhas) {
    FLinhas->Carrega(Campos, std::move(Linhas));
    FLinhaAtual = FLinhas->EstaVazia() ? -1 : 0;
    AtualizaBotao();
}

void TVeltLookupCombo::Esvazia() {
    FLinhas->Limpa();
    FLinhaAtual = -1;
    AtualizaBotao();
}

void TVeltLookupCombo::SetEstilo(TEstilo Estilo) {
    FEstilo = Estilo;
    setReadOnly(Estilo == TEstilo::Lista);
}

void TVeltLookupCombo::SetTexto(const QString& Texto) {
    // Laid out when painted or used: paging sets the code of each item it passes.
    ExibeTexto(Texto);
    // Becomes the text that Esc restores, so Esc does not go back beyond a value set from code.
    FTextoAnterior = Texto;
}

void TVeltLookupCombo::SetLinhaAtual(int Linha) {
    FLinhaAtual = Linha >= 0 && Linha < FLinhas->QtdeLinhas() ? Linha : -1;
}

bool TVeltLookupCombo::Localiza(const QString& Campo, const QString& Valor, bool Parcial) {
    return Localiza(QStringList{Campo}, QStringList{Valor}, Parcial);
}

bool TVeltLookupCombo::Localiza(const QStringList& Campos, const QStringList& Valores, bool Parcial) {
    // A failed search leaves FLinhaAtual where it was.
    const int Linha = FLinhas->Localiza(Campos, Valores, Parcial);
    if (Linha < 0)
        return false;
    FLinhaAtual = Linha;
    return true;
}

bool TVeltLookupCombo::BotaoVisivel() const {
    // isVisible() would be false while the page is not shown; isHidden() tells whether the button
    // itself was hidden.
    return !FBotao->isHidden();
}

void TVeltLookupCombo::AtualizaBotao() {
    FBotao->setVisible(!FLinhas->EstaVazia());
    // Uses the width given by the last resizeEvent, which for this reason places the button before
    // calling here.
    const int Largura = FBotao->isHidden() ? 0 : FBotao->width();
    setTextMargins(0, 0, Largura, 0);
}

void TVeltLookupCombo::resizeEvent(QResizeEvent* Evento) {
    QLineEdit::resizeEvent(Evento);
    const int Altura = height() - 4;
    FBotao->setGeometry(width() - Altura - 2, 2, Altura, Altura);
    AtualizaBotao();
}

bool TVeltLookupCombo::ListaAberta() const {
    return FLista && FLista->isVisible();
}

void TVeltLookupCombo::AbreLista() {
    // Tested before OnDropDown, so the handler does not run for an empty list and cannot be what
    // first fills it.
    if (ListaAberta() || FLinhas->EstaVazia())
        return;
    if (OnDropDown && !ExecutaProtegido([&] { OnDropDown(this); }))
        return;
    if (!FLista) {
        FLista = new QTableView;
        FLista->setWindowFlags(Qt::Popup);
        FLista->setModel(FLinhas);
        FLista->setSelectionBehavior(QAbstractItemView::SelectRows);
        FLista->setSelectionMode(QAbstractItemView::SingleSelection);
        FLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
        FLista->verticalHeader()->hide();
        FLista->setShowGrid(false);
        // Keys go to the table and mouse events to its viewport, so eventFilter has to watch both.
        FLista->installEventFilter(this);
        FLista->viewport()->installEventFilter(this);
    }
    // Sized at each opening and after OnDropDown, which may have changed the rows or the current
    // one.
    AjustaLista();
    // Shown before it takes the focus, since focusOutEvent asks ListaAberta whether the field is
    // really being left.
    FLista->show();
    if (FLinhaAtual >= 0) {
        FLista->selectRow(FLinhaAtual);
        FLista->scrollTo(FLinhas->index(FLinhaAtual, 0), QAbstractItemView::PositionAtTop);
    }
    FLista->setFocus(Qt::PopupFocusReason);
}

void TVeltLookupCombo::AjustaLista() {
    const QFontMetrics Metricas(font());
    bool ComTitulo = false;
    int Largura = 0;
    for (int c = 0; c < int(FLinhas->Colunas().size()); ++c) {
        const TColunaLookup& Coluna = FLinhas->Colunas()[std::size_t(c)];
        // Largura counts characters: with zeros 7 pixels wide, 10 of them give 70 + 12 = 82
        // pixels.
        const int l = Metricas.horizontalAdvance(QString(Coluna.Largura, u'0')) + 12;
        FLista->setColumnWidth(c, l);
        Largura += l;
        ComTitulo = ComTitulo || !Coluna.Titulo.isEmpty();
    }
    FLista->horizontalHeader()->setVisible(ComTitulo);
    FLista->verticalHeader()->setDefaultSectionSize(Metricas.height() + 4);
    // Shows the rows there are, between 1 and LinhasLista. If LinhasLista is 8, 3 rows give 3 and
    // 20 rows give 8, and the scroll bar gets room in the second case alone.
    const int Linhas = std::max(1, std::min(LinhasLista, FLinhas->QtdeLinhas()));
    const int Altura = Linhas * FLista->verticalHeader()->defaultSectionSize() +
                       (ComTitulo ? FLista->horizontalHeader()->sizeHint().height() : 0) +
                       2 * FLista->frameWidth();
    const int Barra = FLinhas->QtdeLinhas() > Linhas ? FLista->verticalScrollBar()->sizeHint().width() : 0;
    FLista->resize(std::max(width(), Largura + Barra + 2 * FLista->frameWidth()), Altura);
    FLista->move(mapToGlobal(QPoint(0, height())));
}

void TVeltLookupCombo::FechaLista(bool Escolhe) {
    if (!ListaAberta() || FFechando)
        return;
    // Held while hide() runs, so that its Hide event does not report a second close from
    // eventFilter.
    const TMarcaSaida Marca(FFechando);
    bool Escolhido = false;
    if (Escolhe) {
        const QModelIndex Atual = FLista->currentIndex();
        // Row and text are set before OnCloseUp runs, so the handler finds the choice in place.
        // With no current row the list closes as not chosen.
        if (Atual.isValid()) {
            FLinhaAtual = Atual.row();
            SetTexto(FLinhas->Valor(FLinhaAtual, CampoExibicao));
            Escolhido = true;
        }
    }
    FLista->hide();
    setFocus(Qt::PopupFocusReason);
    if (OnCloseUp)
        ExecutaProtegido([&] { OnCloseUp(this, Escolhido); });
}

bool TVeltLookupCombo::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (FLista && (Objeto == FLista || Objeto == FLista->viewport())) {
        switch (Evento->type()) {
        case QEvent::KeyPress: {
            auto* Tecla = static_cast<QKeyEvent*>(Evento);
            if (Tecla->key() == Qt::Key_Return || Tecla->key() == Qt::Key_Enter) {
                FechaLista(true);
                return true;
            }
            // These keys close without a choice; the remaining ones go on to the table, where the
            // arrows move the selection.
            if (Tecla->key() == Qt::Key_Escape || Tecla->key() == Qt::Key_F4 ||
                (Tecla->key() == Qt::Key_Up && Tecla->modifiers() & Qt::AltModifier)) {
                FechaLista(false);
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            if (Objeto == FLista->viewport()) {
                const QModelIndex Indice =
                    FLista->indexAt(static_cast<QMouseEvent*>(Evento)->position().toPoint());
                // A release below the last row has no index and leaves the list open. Otherwise
                // the clicked row is made current first, because FechaLista reads the current
                // index.
                if (Indice.isValid()) {
                    FLista->setCurrentIndex(Indice);
                    FechaLista(true);
                    return true;
                }
            }
            break;
        case QEvent::Hide:
            // A click outside the list closes the popup without a choice.
            if (Objeto == FLista && !FFechando) {
                const TMarcaSaida Marca(FFechando);
                if (OnCloseUp)
                    ExecutaProtegido([&] { OnCloseUp(this, false); });
            }
            break;
        default:
            break;
        }
    }
    return QLineEdit::eventFilter(Objeto, Evento);
}

void TVeltLookupCombo::InsereDigitado(const QString& Digitado) {
    QString Aceito;
    for (const QChar C : Digitado)
        if (!FiltroTecla || FiltroTecla(C))
            Aceito += C;
    // insert() with an empty text would still delete the selection, so fully refused input stops
    // here.
    if (Aceito.isEmpty())
        return;
    if (TamanhoMaximo > 0) {
        // Selected text is about to be replaced and does not count: with a limit of 10, 9
        // characters and 3 of them selected, 10 - (9 - 3) = 4 may go in.
        const int Livre = TamanhoMaximo - (int(text().size()) - int(selectedText().size()));
        if (Livre <= 0)
            return;
        Aceito.truncate(Livre);
    }
    // insert() counts as the user's edit: textEdited runs OnChange.
    insert(Aceito);
}

void TVeltLookupCombo::keyPressEvent(QKeyEvent* Evento) {
    if (TeclaAbreLista(*Evento)) {
        AbreLista();
        Evento->accept();
        return;
    }
    switch (Evento->key()) {
    case Qt::Key_Escape:
        // With the text unchanged there is nothing to undo, and Esc goes on to QLineEdit.
        if (text() != FTextoAnterior) {
            setText(FTextoAnterior);
            setModified(false);
            selectAll();
            Evento->accept();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Evento->accept();
        PressionaEnter(this, OnPressEnter);
        return;
    default:
        break;
    }
    // The paste keys are handled here because QLineEdit's own paste would skip FiltroTecla and
    // TamanhoMaximo.
    if (Evento->matches(QKeySequence::Paste)) {
        if (FEstilo == TEstilo::Livre)
            InsereDigitado(QApplication::clipboard()->text().remove(u'\n').remove(u'\r'));
        Evento->accept();
        return;
    }
    if (TeclaImprimivel(*Evento)) {
        // The style is tested here because insert() works on a read-only field too. In the Lista
        // style the key is accepted and dropped.
        if (FEstilo == TEstilo::Livre)
            InsereDigitado(Evento->text());
        Evento->accept();
        return;
    }
    QLineEdit::keyPressEvent(Evento);
}

void TVeltLookupCombo::focusInEvent(QFocusEvent* Evento) {
    QLineEdit::focusInEvent(Evento);
    if (RetornoDeJanela(*Evento))
        return;
    // Kept before OnEnter runs, so Esc brings back the text as it stood on entry unless the
    // handler calls SetTexto.
    FTextoAnterior = text();
    if (OnEnter)
        ExecutaProtegido([&] { OnEnter(this); });
}

void TVeltLookupCombo::focusOutEvent(QFocusEvent* Evento) {
    QLineEdit::focusOutEvent(Evento);
    // Focus going to the open list is not an exit, so OnExit waits until the field itself is left.
    if (RetornoDeJanela(*Evento) || ListaAberta())
        return;
    if (OnExit)
        ExecutaProtegido([&] { OnExit(this); });
}

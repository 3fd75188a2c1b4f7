/*
 * Runs the pendency check over the declarations in Lista and shows the result as a list that can
 * be saved, printed and used to jump to an entry. ExecutaVerificacao loads each declaration and
 * hands it to VerificaPendencias, together with the frame itself; headings, entries and counts
 * come back through the frame's Adiciona and Seta methods and end as rows of the in-memory model.
 * The first two characters of a row's DESCRICAO are its code, from which the delegate picks the
 * look and the frame decides whether the row can be located. Parada, MostraLinhas and the counters
 * are shared by the run, the buttons and AdicionaErros, so their order of change matters.
 */
#include "VeltVerifica.h"

#include "ArquivoTexto.h"
#include "IBColecaoVelt.h"
#include "NomesArquivos.h"
#include "PacoteDados.h"
#include "Pastas.h"
#include "Util.h"
#include "UtilImpressora.h"
#include "Velt.h"
#include "VerificaPendencias.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <array>

namespace {

// The drawing of each row code.
struct TEstiloLinha {
    // Compared with the first two characters of the row's DESCRICAO.
    QStringView Codigo;
    int Figura; // -1: none
    // At 0 the paint code skips Negrito as well, so the grid's font is used untouched.
    int Pontos; // 0: the grid's font
    bool Negrito;
    // Text colour while the row is not selected; a selected row takes the palette's highlighted
    // text colour.
    QColor Cor;
    // Pixels from the row's left edge to the picture.
    int P;
    // Pixels from the picture's left edge to the text: an error row has its picture at 45 and its
    // text at 45 + 30 = 75.
    int T;
};

// The table is built once, on first use, and never changes, so references into it stay valid for
// the whole run of the program.
const std::array<TEstiloLinha, 7>& Estilos() {
    static const std::array<TEstiloLinha, 7> e = {{
        // clang-format off
        {CodigoLinha::CabecalhoDeclaracao, TDesenhoVerifica::FiguraDeclaracao, 9, true, Qt::blue, 0, 15},
        {CodigoLinha::CabecalhoFundo, TDesenhoVerifica::FiguraFundo, 9, true, Qt::darkCyan, 10, 20},
        {CodigoLinha::CabecalhoProcesso, TDesenhoVerifica::FiguraProcesso, 9, true, Qt::darkCyan, 10, 20},
        {CodigoLinha::Erro, TDesenhoVerifica::FiguraErro, 7, false, Qt::black, 45, 30},
        {CodigoLinha::Aviso, TDesenhoVerifica::FiguraAviso, 7, false, Qt::black, 45, 30},
        {CodigoLinha::SecaoSemPendencias, TDesenhoVerifica::FiguraOk, 9, true, Qt::black, 20, 26},
        {CodigoLinha::SecaoComPendencias, -1, 9, true, Qt::black, 20, 26},
        // clang-format on
    }};
    return e;
}

// Fallback for rows whose code is not in the table, blank rows included: no picture, the grid's
// own font, and text at the same 75 pixels as errors and warnings.
const TEstiloLinha Outro{u"", -1, 0, false, Qt::black, 45, 30};

// Descricao is the full row text; one shorter than two characters simply matches no code and gets
// Outro.
const TEstiloLinha& EstiloDe(QStringView Descricao) {
    const QStringView Codigo = Descricao.left(2);
    for (const TEstiloLinha& e : Estilos()) {
        if (e.Codigo == Codigo)
            return e;
    }
    return Outro;
}

// Pixels per row, used both to set up the view and by AlturaParaLinhas, whose result is right only
// while the two agree.
constexpr int AlturaLinha = 17;

} // namespace

// ---- the rows

QString TCdsVerifica::NomeCampo(int Campo) {
    // The order must follow TCampo, since the enum value is the index; an index outside the enum
    // gives a null string instead of reading past the array.
    static const char* const Nomes[] = {"DESCRICAO", "A_QUEM_PERTENCE", "QUEM_EH", "GRAVIDADE", "OBJETO"};
    return Campo >= 0 && Campo < QtdeCampos ? QString::fromLatin1(Nomes[Campo]) : QString();
}

QVariant TCdsVerifica::data(const QModelIndex& Indice, int Papel) const {
    if (!Indice.isValid() || Indice.row() >= Quantidade())
        return {};
    // The row check above matters here: Linha uses at(), which throws on a bad index.
    const TLinhaVerifica& l = Linha(Indice.row());
    // The hint is the text without its two-character code, whereas the display role keeps the code
    // because the delegate needs it to choose the style.
    if (Papel == Qt::ToolTipRole)
        return l.DESCRICAO.mid(2);
    if (Papel != Qt::DisplayRole)
        return {};
    switch (Indice.column()) {
    case DESCRICAO:
        return l.DESCRICAO;
    case A_QUEM_PERTENCE:
        return l.A_QUEM_PERTENCE;
    case QUEM_EH:
        return l.QUEM_EH;
    case GRAVIDADE:
        return l.GRAVIDADE;
    case OBJETO:
        return l.OBJETO;
    default:
        return {};
    }
}

QVariant TCdsVerifica::headerData(int Secao, Qt::Orientation Orientacao, int Papel) const {
    if (Orientacao == Qt::Horizontal && Papel == Qt::DisplayRole)
        return NomeCampo(Secao);
    return {};
}

void TCdsVerifica::Adiciona(TLinhaVerifica Linha) {
    // The cut counts the two code characters, so at most 158 characters of a description are
    // visible. Cutting here keeps each row within the field sizes that Grava declares.
    Linha.DESCRICAO.truncate(TamanhoDescricao);
    Linha.A_QUEM_PERTENCE.truncate(TamanhoChave);
    Linha.QUEM_EH.truncate(TamanhoChave);
    const int n = Quantidade();
    // The new row's index equals the old count. The vector may change only between the begin and
    // end calls, or the attached view would work with a wrong row count.
    beginInsertRows({}, n, n);
    FLinhas.push_back(std::move(Linha));
    endInsertRows();
}

void TCdsVerifica::Limpa() {
    beginResetModel();
    FLinhas.clear();
    endResetModel();
}

void TCdsVerifica::ExcluiUltima() {
    if (FLinhas.empty())
        return;
    // Taken after the empty check; on an empty list it would be -1, which is no valid row to
    // announce.
    const int n = Quantidade() - 1;
    beginRemoveRows({}, n, n);
    FLinhas.pop_back();
    endRemoveRows();
}

bool TCdsVerifica::Grava(const QString& Arquivo) const {
    // The position in this list is the Campo number passed to the callback below, so a field added
    // or moved here needs the same change in its switch.
    const std::vector<TCampoPacote> Campos = {
        {NomeCampo(DESCRICAO), QStringLiteral("string"), TamanhoDescricao},
        {NomeCampo(A_QUEM_PERTENCE), QStringLiteral("string"), TamanhoChave},
        {NomeCampo(QUEM_EH), QStringLiteral("string"), TamanhoChave},
        {NomeCampo(GRAVIDADE), QStringLiteral("i2")},
        {NomeCampo(OBJETO), QStringLiteral("i2")}};
    return GravaPacoteDados(Arquivo, Campos, Quantidade(), [this](int Linha, int Campo) {
        const TLinhaVerifica& l = FLinhas[std::size_t(Linha)];
        switch (Campo) {
        case 0:
            return l.DESCRICAO;
        case 1:
            return l.A_QUEM_PERTENCE;
        case 2:
            return l.QUEM_EH;
        case 3:
            return QString::number(l.GRAVIDADE);
        default:
            return QString::number(l.OBJETO);
        }
    });
}

// ---- the drawing

TDesenhoVerifica::TDesenhoVerifica(QObject* Dono) : QStyledItemDelegate(Dono) {}

void TDesenhoVerifica::paint(QPainter* Pintor, const QStyleOptionViewItem& Opcao,
                             const QModelIndex& Indice) const {
    // Column 0 is the only one shown, so the index's display text is the full DESCRICAO, code
    // included.
    const QString Descricao = Indice.data().toString();
    const TEstiloLinha& e = EstiloDe(Descricao);
    const bool Selecionada = Opcao.state & QStyle::State_Selected;
    const QRect r = Opcao.rect;
    // The painter is shared by all cells of the view; save and restore keep this row's font and
    // pen from leaking into the next.
    Pintor->save();
    Pintor->fillRect(r, Selecionada ? Opcao.palette.highlight() : Opcao.palette.base());
    if (e.Figura >= 0)
        Pintor->drawPixmap(r.left() + e.P, r.top() + 1, Figura(TFigura(e.Figura)));
    QFont Fonte = Opcao.font;
    if (e.Pontos) {
        Fonte.setPointSize(e.Pontos);
        Fonte.setBold(e.Negrito);
    }
    Pintor->setFont(Fonte);
    Pintor->setPen(Selecionada ? Opcao.palette.highlightedText().color() : e.Cor);
    // The text starts at P + T and the width shrinks by the same amount, so the rectangle still
    // ends at the row's right edge. The code itself is not drawn.
    Pintor->drawText(QRect(r.left() + e.P + e.T, r.top(), r.width() - e.P - e.T, r.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Descricao.mid(2));
    Pintor->restore();
}

// ---- the frame

TFrVeltVerifica::TFrVeltVerifica(QWidget* Pai) : QFrame(Pai) {
    setObjectName(QStringLiteral("FrVeltVerifica"));
    setProperty("ContextoAjuda", 11050);
    CdsVerifica = new TCdsVerifica(this);
    CdsVerifica->setObjectName(QStringLiteral("CdsVerifica"));

    DbgErrosEncontrados = new QTableView(this);
    DbgErrosEncontrados->setObjectName(QStringLiteral("DbgErrosEncontrados"));
    DbgErrosEncontrados->setModel(CdsVerifica);
    DbgErrosEncontrados->setItemDelegate(new TDesenhoVerifica(DbgErrosEncontrados));
    DbgErrosEncontrados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgErrosEncontrados->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgErrosEncontrados->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgErrosEncontrados->setShowGrid(false);
    DbgErrosEncontrados->horizontalHeader()->hide();
    DbgErrosEncontrados->verticalHeader()->hide();
    // A fixed row height keeps the grid fast over hundreds of thousands of rows.
    DbgErrosEncontrados->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The minimum goes down with the default, since a style's own minimum can be taller than
    // AlturaLinha and rows would then not have the height AlturaParaLinhas counts on.
    DbgErrosEncontrados->verticalHeader()->setMinimumSectionSize(AlturaLinha);
    DbgErrosEncontrados->verticalHeader()->setDefaultSectionSize(AlturaLinha);
    DbgErrosEncontrados->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DbgErrosEncontrados->setColumnWidth(TCdsVerifica::DESCRICAO, 1100);
    // One column, scrolled by whole columns: a bar across would never move (the row's hint reads
    // whole), and none takes room from the rows.
    DbgErrosEncontrados->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The hidden columns stay in the model for the saved file, while locating and printing read
    // the rows directly.
    for (int c = TCdsVerifica::A_QUEM_PERTENCE; c < TCdsVerifica::QtdeCampos; ++c)
        DbgErrosEncontrados->setColumnHidden(c, true);
    // Lets eventFilter see Tab before the table uses it to move between cells.
    DbgErrosEncontrados->installEventFilter(this);

    const auto Contador = [this](QLabel*& Painel, const char* Nome) {
        // Seven digits, the same form that MostraContadores writes later.
        Painel = new QLabel(QStringLiteral("0000000"), this);
        Painel->setObjectName(QString::fromLatin1(Nome));
        Painel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        Painel->setMinimumWidth(60);
        Painel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    Contador(PnVerificados, "PnVerificados");
    Contador(PanelNumErros, "PanelNumErros");
    Contador(PanelNumAvisos, "PanelNumAvisos");
    CkbAvisos = new QCheckBox(QStringLiteral("Avisos"), this);
    CkbAvisos->setObjectName(QStringLiteral("CkbAvisos"));
    CkbAvisos->setChecked(true);
    CkbAvisos->setToolTip(QStringLiteral("Mostra os avisos durante a verificação de pendências"));
    const auto Botao = [this](QPushButton*& b, const char* Nome, const QString& Texto, const QString& Dica) {
        b = new QPushButton(Texto, this);
        b->setObjectName(QString::fromLatin1(Nome));
        b->setToolTip(Dica);
    };
    Botao(BbStop, "BbStop", QStringLiteral("&Parar"), QStringLiteral("Cancela a verificação de pendências"));
    BbStop->setProperty("ResultadoModal", int(mrCancel));
    Botao(BbLocalizar, "BbLocalizar", QStringLiteral("&Localizar"),
          QStringLiteral("Localiza erros ou avisos na declaração"));
    Botao(BbImprimir, "BbImprimir", QStringLiteral("&Imprimir"),
          QStringLiteral("Visualiza a impressão da verificação de pendências "));
    // Stays off until a run ends or is stopped; CdsVerificaAfterScroll then ties it to the kind of
    // the current row.
    BbLocalizar->setEnabled(false);
    BbLocalizar->setFocusPolicy(Qt::NoFocus);
    LabelMens =
        new QLabel(QStringLiteral("Os ERROS impedem a gravação da declaração para entrega à OKV, enquanto os "
                                  "AVISOS são apenas alertas de pendências que não impedem a gravação da "
                                  "mesma."),
                   this);
    LabelMens->setObjectName(QStringLiteral("LabelMens"));
    LabelMens->setWordWrap(true);
    // Shares its place with LabelMens: a new run shows the message and hides this, and BbStopClick
    // does the reverse.
    LabelStop = new QLabel(QStringLiteral("Verificação de pendências interrompida pelo usuário! "), this);
    LabelStop->setObjectName(QStringLiteral("LabelStop"));
    LabelStop->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    LabelStop->hide();

    // Counters above; the message beside the buttons, so that the window keeps its width.
    auto* Contadores = new QHBoxLayout;
    const auto Rotulado = [&](const QString& Texto, QLabel* Painel) {
        Contadores->addWidget(new QLabel(Texto, this));
        Contadores->addWidget(Painel);
    };
    Rotulado(QStringLiteral("Verificados:"), PnVerificados);
    Rotulado(QStringLiteral("Erros:"), PanelNumErros);
    Rotulado(QStringLiteral("Avisos:"), PanelNumAvisos);
    Contadores->addWidget(CkbAvisos);
    Contadores->addStretch();
    auto* Rodape = new QHBoxLayout;
    auto* Textos = new QVBoxLayout;
    Textos->addWidget(LabelMens);
    Textos->addWidget(LabelStop);
    Rodape->addLayout(Textos, 1);
    Rodape->addWidget(BbStop);
    Rodape->addWidget(BbLocalizar);
    Rodape->addWidget(BbImprimir);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(4, 4, 4, 4);
    Layout->setSpacing(3);
    Layout->addWidget(DbgErrosEncontrados, 1);
    Layout->addLayout(Contadores);
    Layout->addLayout(Rodape);

    connect(BbStop, &QPushButton::clicked, this, &TFrVeltVerifica::BbStopClick);
    connect(BbLocalizar, &QPushButton::clicked, this, &TFrVeltVerifica::BbLocalizarClick);
    connect(BbImprimir, &QPushButton::clicked, this, &TFrVeltVerifica::BbImprimirClick);
    // A double click takes the same path as the button, which is why BbLocalizarClick repeats the
    // checks that a disabled button would make needless.
    connect(DbgErrosEncontrados, &QTableView::doubleClicked, this, &TFrVeltVerifica::BbLocalizarClick);
    // The selection model exists only once setModel has been called, and setting another model
    // would replace it, so this connection has to come after the model and be made again if the
    // model changes.
    connect(DbgErrosEncontrados->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { CdsVerificaAfterScroll(); });
}

// Gives the cursor back if the frame goes away while it still holds the override, which would
// otherwise stay on the whole application.
TFrVeltVerifica::~TFrVeltVerifica() {
    Ampulheta(false);
}

// Adds up margins, spacing, the parts other than the list, the list's frame and the rows: 10 rows
// take 10 * 17 = 170 pixels on top of the rest. Headers are hidden and the horizontal bar is off,
// so they add nothing.
int TFrVeltVerifica::AlturaParaLinhas(int Linhas, int Largura) const {
    // What the layout gives the counters and the footer at that width; the list takes the rest.
    const QLayout& Layout = *layout();
    const QMargins Margens = Layout.contentsMargins();
    const int Interna = Largura - Margens.left() - Margens.right();
    int Altura = Margens.top() + Margens.bottom();
    for (int i = 0; i < Layout.count(); ++i) {
        QLayoutItem* Item = Layout.itemAt(i);
        if (Item->widget() == DbgErrosEncontrados)
            continue;
        // One spacing per item other than the list gives exactly the gaps between all items. The
        // footer holds a word-wrapped label, so its height depends on the width and a plain size
        // hint could be wrong.
        Altura += Layout.spacing() +
                  (Item->hasHeightForWidth() ? Item->heightForWidth(Interna) : Item->sizeHint().height());
    }
    return Altura + 2 * DbgErrosEncontrados->frameWidth() + Linhas * AlturaLinha;
}

QString TFrVeltVerifica::ArquivoVerifica() {
    return JuntaCaminho(ObtemPastaDados(), NomeArquivoVerifica.toString());
}

// Qt stacks override cursors, so FAmpulheta lets this frame push at most one and pop only its own;
// repeated calls with the same value do nothing.
void TFrVeltVerifica::Ampulheta(bool Ligada) {
    if (Ligada == FAmpulheta)
        return;
    FAmpulheta = Ligada;
    if (Ligada)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool TFrVeltVerifica::GravaVerifica() {
    const QString Arquivo = ArquivoVerifica();
    return TentaAbrirArquivo(Arquivo, [&] { return CdsVerifica->Grava(Arquivo); });
}

void TFrVeltVerifica::MostraContadores() {
    PnVerificados->setText(PreencheZeros(Verificados, 7));
    PanelNumErros->setText(PreencheZeros(NumErros, 7));
    PanelNumAvisos->setText(PreencheZeros(NumAvisos, 7));
}

// NumErros counts entries whether or not they are listed, so the row limit cannot hide one. Parada
// is tested again because SetaParada can change it after the run; warnings do not matter.
bool TFrVeltVerifica::SemErros() const {
    return FCompleta && NumErros == 0 && !Parada;
}

void TFrVeltVerifica::ExecutaVerificacao(int& Contador) {
    // Cleared first, so that an early return or an exception leaves SemErros false.
    FCompleta = false;
    CdsVerifica->Limpa();
    // Saving the emptied list up front replaces the previous run's rows on disk and ends the run
    // before any checking if the file cannot be written. Contador and the counters are then left
    // as they were.
    if (!GravaVerifica())
        return;

    bool TemNatureza = false;
    quint8 CodigoNatureza = 0;
    Contador = 0;
    Parada = false;
    Concluida = false;
    LabelStop->hide();
    LabelMens->show();
    BbImprimir->setEnabled(false);
    BbLocalizar->setEnabled(false);
    BbLocalizar->setVisible(MostraLocalizar);
    BbLocalizar->setFocusPolicy(Qt::NoFocus);
    // Stop remains disabled until the first declaration has loaded, when SetaConcluida(false)
    // enables it.
    BbStop->setEnabled(false);
    BbStop->setVisible(MostraParar);
    // Lets the window paint its reset state before the work below holds the thread.
    QCoreApplication::processEvents();
    Ampulheta(true);
    ErrosVerificacao = std::make_unique<TErros>();
    NumErros = 0;
    NumAvisos = 0;
    Verificados = 0;
    MostraLinhas = true;
    MostraContadores();

    bool Completa = true;
    // Declared before Velt, which keeps a pointer to it, so that it is destroyed after Velt.
    TErros ErrosTrabalho;
    TVelt Velt;
    Velt.SetErros(&ErrosTrabalho);
    TColecaoVelt Colecao;
    // Common ending for the normal and the exception path. It drops the error list, after which
    // AdicionaErros returns false at once, sets the buttons to their finished state, and removes a
    // single trailing blank row, such as the one that follows the limit notice.
    const auto Fim = [&] {
        ErrosVerificacao.reset();
        SetaConcluida(true);
        Ampulheta(false);
        if (CdsVerifica->Quantidade() > 0 &&
            CdsVerifica->Linha(CdsVerifica->Quantidade() - 1).DESCRICAO.isEmpty())
            CdsVerifica->ExcluiUltima();
    };
    try {
        for (const QString& Entrada : Lista) {
            // A stop is seen here between declarations; within one, the verifier can ask for it
            // through GetParada.
            if (Parada)
                break;
            // The error list and Velt are reused for each declaration, so both are emptied to keep
            // one declaration's data out of the next.
            ErrosVerificacao->Limpa();
            Velt.Limpa();
            // Characters 0 to 3 of the entry are the year and the next 12 at most the identifier,
            // trimmed of padding.
            Velt.SetAnoRetencao(Entrada.left(4));
            Velt.GetDeclarante()->SetNiSemDV(Entrada.mid(4, 12).trimmed());
            if (!Colecao.CarregaDeclaracao(Velt)) {
                // A declaration that does not load adds no row and does not stop the others, but
                // it makes SemErros false for the whole run.
                Completa = false;
                continue;
            }
            SetaConcluida(false);
            AdicionaCabecalhoDeclaracao(Velt.GetDeclarante()->GetNiFormatado(),
                                        Velt.GetDeclarante()->Nome.GetTexto(), Velt.GetAnoRetencao());
            const quint8 Codigo = Velt.GetNatureza() ? Velt.GetNatureza()->GetCodigo() : 0;
            // The first declaration that loads sets the reference code, with 0 standing for no
            // nature. With codes 1, 1, 2 only the third gets message 160, added to the list that
            // VerificaPendencias receives next.
            if (!TemNatureza) {
                TemNatureza = true;
                CodigoNatureza = Codigo;
            } else if (Codigo != CodigoNatureza) {
                ErrosVerificacao->Adiciona(
                    TErro::CreateObjeto(160, {}, GravidadeErro, mbOK, 0, Velt.GetFonteDK(),
                                        Velt.GetDeclarante()->GetNiFormatado(), Objeto::NaturezaDeclarante));
            }
            const TResultadoVerificacao r = Velt.VerificaPendencias(*ErrosVerificacao, *this, Contador);
            // One incomplete declaration is enough to keep Completa false for the rest of the run.
            Completa = Completa && r.Concluida();
        }
    } catch (...) {
        Fim();
        throw;
    }
    Fim();
    // GravaVerifica stands first so that the list is saved even when the run was stopped or
    // incomplete. After an exception this is skipped, and the list saved at the start, with no
    // rows, is what remains.
    FCompleta = GravaVerifica() && Completa && !Parada;
}

void TFrVeltVerifica::AdicionaCodigo(const QString& Descricao) {
    // Only DESCRICAO is filled; rows made this way carry no target to locate.
    TLinhaVerifica l;
    l.DESCRICAO = Descricao;
    CdsVerifica->Adiciona(std::move(l));
    DbgErrosEncontrados->viewport()->update();
}

void TFrVeltVerifica::AdicionaLinha(const QString& Descricao) {
    AdicionaCodigo(Descricao);
}

void TFrVeltVerifica::AdicionaCabecalhoDeclaracao(const QString& Ni, const QString& Nome,
                                                  const QString& Ano) {
    AdicionaCodigo(DescricaoCabecalhoDeclaracao(Ni, Nome, Ano));
}

void TFrVeltVerifica::AdicionaCabecalhoFundo(const QString& Ni, const QString& Nome) {
    AdicionaCodigo(DescricaoCabecalhoFundo(Ni, Nome));
}

void TFrVeltVerifica::AdicionaCabecalhoProcesso(const QString& Ni, const QString& Nome, bool EhProcesso) {
    AdicionaCodigo(DescricaoCabecalhoProcesso(Ni, Nome, EhProcesso));
}

// Turns the entries of ErrosVerificacao into rows and counts them; without a run in progress there
// is no list and nothing is added. Returns true only from the call that writes the limit notice.
bool TFrVeltVerifica::AdicionaErros() {
    bool Resultado = false;
    if (!ErrosVerificacao)
        return false;
    for (quint16 i = 0; i < ErrosVerificacao->QtdeErros(); ++i) {
        const TErro& e = *ErrosVerificacao->GetErro(i);
        if (e.Gravidade == GravidadeErro) {
            ++NumErros;
            // Errors turn listing back on each time, so they are shown even past the limit.
            MostraLinhas = true;
        } else {
            // Counted before the checkbox is read, so warnings the user chose not to see still
            // appear in the total and count towards the limit.
            ++NumAvisos;
            if (!CkbAvisos->isChecked())
                continue;
            // With Limite at 10000, the 10000th entry and later ones fail this test if they are
            // warnings: the box is cleared and locked, and the warning is counted but not listed.
            if (NumErros + NumAvisos > Limite - 1) {
                CkbAvisos->setChecked(false);
                CkbAvisos->setEnabled(false);
                continue;
            }
        }
        if (MostraLinhas) {
            TLinhaVerifica l;
            // Objects 12 to 18 are filed under the fixed key "1" whatever the entry itself holds,
            // and this is the key AoLocalizar later receives.
            l.A_QUEM_PERTENCE = e.Objeto >= 12 && e.Objeto <= 18 ? QStringLiteral("1") : e.AQuemPertence;
            l.QUEM_EH = e.QuemEh;
            l.OBJETO = e.Objeto;
            l.GRAVIDADE = e.Gravidade;
            l.DESCRICAO = DescricaoEntrada(e);
            CdsVerifica->Adiciona(std::move(l));
            // Past the limit listing is switched off again after each row; the next error switches
            // it on for itself.
            if (NumErros + NumAvisos > Limite - 1)
                MostraLinhas = false;
        }
        // With Limite at 10000, a listed entry that brings the total to 9999 is followed by the
        // notice. Clearing MostraLinhas keeps further rows out until an error comes.
        if (NumErros + NumAvisos + 1 == Limite && MostraLinhas) {
            Ampulheta(true);
            AdicionaCodigo({});
            AdicionaCodigo({});
            // Given the declaration heading's code, so that it is drawn in that bold blue style
            // and cannot be located.
            AdicionaCodigo(
                CodigoLinha::CabecalhoDeclaracao.toString() +
                QStringLiteral("ATINGIDOS %1 AVISOS OU ERROS! AGORA SOMENTE ERROS SERÃO MOSTRADOS.")
                    .arg(Limite - 1));
            AdicionaCodigo({});
            MostraLinhas = false;
            Resultado = true;
        }
    }
    MostraContadores();
    DbgErrosEncontrados->viewport()->update();
    return Resultado;
}

void TFrVeltVerifica::SetaVerificados(int N) {
    Verificados = N;
    PnVerificados->setText(PreencheZeros(N, 7));
    // Paints at once; setText alone only schedules a repaint, which would wait for the event loop
    // while the run is busy.
    PnVerificados->repaint();
}

// Called with false when a declaration has loaded and with true at the end of the run. Print is
// kept the opposite of Stop, so the list cannot be printed while the run can still be stopped.
void TFrVeltVerifica::SetaConcluida(bool Valor) {
    Concluida = Valor;
    BbStop->setEnabled(!Valor);
    BbImprimir->setEnabled(!BbStop->isEnabled());
    BbLocalizar->setEnabled(Valor);
    BbLocalizar->setFocusPolicy(Valor ? Qt::StrongFocus : Qt::NoFocus);
    // Both values release the wait cursor, so it goes off as soon as the first declaration has
    // loaded and Stop can be clicked.
    Ampulheta(false);
    // Has to come after Stop is disabled, because the method called reads that button to decide
    // whether Locate may be enabled for the current row.
    if (Valor)
        CdsVerificaAfterScroll();
}

// Changes the flag and the buttons only; the labels are swapped by BbStopClick. Locate is enabled
// here whatever the current row is, and BbLocalizarClick checks the row itself.
void TFrVeltVerifica::SetaParada(bool Valor) {
    Parada = Valor;
    BbStop->setEnabled(!Valor);
    BbImprimir->setEnabled(!BbStop->isEnabled());
    BbLocalizar->setEnabled(Parada);
    BbLocalizar->setFocusPolicy(Parada ? Qt::StrongFocus : Qt::NoFocus);
    Ampulheta(false);
}

void TFrVeltVerifica::CdsVerificaAfterScroll() {
    if (!FRolagem)
        return;
    // With no current row this is -1, which gives an empty text: the hint is cleared and Locate is
    // disabled.
    const int Linha = DbgErrosEncontrados->currentIndex().row();
    const QString Descricao =
        Linha >= 0 && Linha < CdsVerifica->Quantidade() ? CdsVerifica->Linha(Linha).DESCRICAO : QString();
    DbgErrosEncontrados->setToolTip(Descricao.mid(2));
    if (!MostraLocalizar)
        return;
    const QStringView Codigo = QStringView(Descricao).left(2);
    const bool Entrada = Codigo == CodigoLinha::Erro || Codigo == CodigoLinha::Aviso;
    // Stop being enabled means a run is in progress, and nothing can be located until it ends or
    // is stopped.
    const bool Pode = Entrada && !BbStop->isEnabled();
    BbLocalizar->setEnabled(Pode);
    BbLocalizar->setFocusPolicy(Pode ? Qt::StrongFocus : Qt::NoFocus);
}

void TFrVeltVerifica::BbStopClick() {
    // Only raises the flag; the run ends when its loop or the verifier next reads it, so rows may
    // still arrive after the click.
    Parada = true;
    LabelStop->show();
    LabelMens->hide();
    BbStop->setEnabled(false);
    BbImprimir->setEnabled(true);
    if (MostraLocalizar) {
        BbLocalizar->setEnabled(true);
        BbLocalizar->setFocusPolicy(Qt::StrongFocus);
    }
    QCoreApplication::processEvents();
}

void TFrVeltVerifica::BbLocalizarClick() {
    // Also reached by double click, so the button's own state does not protect it: a running
    // check, a frame without a parent, or locating turned off all end it here.
    if (BbStop->isEnabled() || !parentWidget() || !MostraLocalizar || !BbLocalizar->isEnabled())
        return;
    const int Linha = DbgErrosEncontrados->currentIndex().row();
    if (Linha < 0 || Linha >= CdsVerifica->Quantidade())
        return;
    // Heading and section rows lead nowhere.
    const TLinhaVerifica l = CdsVerifica->Linha(Linha);
    const QStringView Codigo = QStringView(l.DESCRICAO).left(2);
    if (Codigo != CodigoLinha::Erro && Codigo != CodigoLinha::Aviso)
        return;
    BbLocalizar->setFocusPolicy(Qt::StrongFocus);
    // Hides the whole top-level window, not just the frame, before AoLocalizar runs; nothing in
    // this method shows it again.
    window()->hide();
    QCoreApplication::processEvents();
    // The row was copied into l, so its values hold even if the events just processed changed the
    // list. With no callback set, the window is still hidden.
    if (AoLocalizar)
        AoLocalizar(l.A_QUEM_PERTENCE, l.QUEM_EH, l.OBJETO);
}

void TFrVeltVerifica::BbImprimirClick() {
    // The list's own reaction to moves stays off while it is printed, also when printing fails.
    struct TSemRolagem {
        // A reference to the frame's FRolagem, so the destructor sets the member itself back to
        // true.
        bool& Rolagem;
        explicit TSemRolagem(bool& r) : Rolagem(r) { Rolagem = false; }
        ~TSemRolagem() { Rolagem = true; }
    } SemRolagem(FRolagem);
    if (!VerificaImpressora())
        return;
    // Nothing is printed when no print function is registered. The totals are passed beside the
    // rows because they can exceed the number of entries listed.
    if (const TImprimePendencias& Imprime = ObtemImprimePendencias())
        Imprime(Visualizar, CdsVerifica->Linhas(), NumErros, NumAvisos);
}

// Sends Tab from the list to Locate when it can take the focus, otherwise to Print. Shift+Tab
// arrives as another key, Key_Backtab, and keeps its usual effect.
bool TFrVeltVerifica::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Objeto == DbgErrosEncontrados && Evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_Tab) {
        if (BbLocalizar->isVisible() && BbLocalizar->isEnabled() && BbLocalizar->focusPolicy() != Qt::NoFocus)
            BbLocalizar->setFocus(Qt::TabFocusReason);
        else
            BbImprimir->setFocus(Qt::TabFocusReason);
        // Marks the key as handled, so that the table does not also move its current cell.
        return true;
    }
    return QFrame::eventFilter(Objeto, Evento);
}

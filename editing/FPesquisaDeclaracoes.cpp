#include "FPesquisaDeclaracoes.h"

#include "ArquivoTexto.h"
#include "Erros.h"
#include "Ni.h"
#include "NomesArquivos.h"
#include "NumeroRecibo.h"
#include "PacoteDados.h"
#include "Pastas.h"
#include "Unidades.h"
#include "Util.h"
#include "UtilInterface.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

struct TDefinicaoCampo {
    const char* Nome;
    const char* Tipo;
    int Tamanho;
    const char* Titulo;
    int Largura; // characters on the grid; 0 hidden
};

// clang-format off
constexpr TDefinicaoCampo Campos[TCdsGeradas::QtdeCampos] = {
    {"Selected",     "boolean",  1,   " ",                     2},
    {"CPF_CNPJ",     "string",   18,  "CPF/CNPJ",              18},
    {"ANO",          "string",   4,   "Ano",                   4},
    {"DATA_GERA",    "dateTime", 0,   "Data de Gravação",      18},
    {"HASH",         "string",   12,  "Número do Recibo",      14},
    {"TIPO",         "string",   12,  "Tipo",                  12},
    {"NOME_ARQUIVO", "string",   255, "Nome do arquivo",       52},
    {"CAMINHO",      "string",   150, "Caminho Completo",      50},
    {"NOME",         "string",   60,  "Nome/Nome Empresarial", 45},
    {"IN_PF_PJ",     "string",   1,   "",                      0},
    {"NR_PF_PJ",     "string",   14,  "",                      0},
};
// clang-format on

// (split so that no "??-" reads as a trigraph)
constexpr QStringView MascaraEntrega = u"???????????*-VELT-2007-????"
                                       u"-*-*.*";
constexpr QStringView PastaEntrega = u"Declaracoes Gravadas OKV";
constexpr QStringView PastaPrograma = u"Velt2007";

QString DataGera(const QDateTime& Data) {
    return Data.isValid() ? Data.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

QString Valor(const TDeclaracaoGerada& l, int Campo) {
    switch (Campo) {
    case TCdsGeradas::CPF_CNPJ:
        return l.CpfCnpj;
    case TCdsGeradas::ANO:
        return l.Ano;
    case TCdsGeradas::DATA_GERA:
        return DataGera(l.DataGera);
    case TCdsGeradas::HASH:
        return l.Hash;
    case TCdsGeradas::TIPO:
        return l.Tipo;
    case TCdsGeradas::NOME_ARQUIVO:
        return l.NomeArquivo;
    case TCdsGeradas::CAMINHO:
        return l.Caminho;
    case TCdsGeradas::NOME:
        return l.Nome;
    case TCdsGeradas::IN_PF_PJ:
        return l.InPfPj;
    case TCdsGeradas::NR_PF_PJ:
        return l.NrPfPj;
    default:
        return {};
    }
}

// Sub-folders of a folder, without the hidden ones ("." and "..").
QStringList SubPastas(const QString& Pasta) {
    QStringList Lista;
    for (const QString& n : QDir(Pasta.isEmpty() ? QStringLiteral("/") : Pasta)
                                .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        if (!n.startsWith(u'.'))
            Lista.append(JuntaCaminho(Pasta, n));
    return Lista;
}

} // namespace

// ---- the rows

int TCdsGeradas::rowCount(const QModelIndex& Pai) const {
    return Pai.isValid() ? 0 : int(FLinhas.size());
}

int TCdsGeradas::columnCount(const QModelIndex& Pai) const {
    return Pai.isValid() ? 0 : QtdeCampos;
}

QVariant TCdsGeradas::data(const QModelIndex& Indice, int Papel) const {
    if (!Indice.isValid() || Indice.row() >= rowCount())
        return {};
    const std::size_t Linha = std::size_t(Indice.row());
    if (Indice.column() == SELECTED)
        return Papel == Qt::CheckStateRole ? QVariant(FMarcadas[Linha] ? Qt::Checked : Qt::Unchecked)
                                           : QVariant();
    if (Papel != Qt::DisplayRole)
        return {};
    QString Texto = Valor(FLinhas[Linha], Indice.column());
    if (Indice.column() == HASH)
        TNumeroRecibo::FormataRecibo(Texto);
    return Texto;
}

QVariant TCdsGeradas::headerData(int Secao, Qt::Orientation Orientacao, int Papel) const {
    if (Orientacao != Qt::Horizontal || Secao < 0 || Secao >= QtdeCampos)
        return {};
    if (Papel == Qt::DisplayRole)
        return QString::fromUtf8(Campos[Secao].Titulo);
    if (Papel == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (Papel == Qt::ForegroundRole)
        return QColor(Qt::blue);
    return {};
}

void TCdsGeradas::Limpa() {
    beginResetModel();
    FLinhas.clear();
    FMarcadas.clear();
    endResetModel();
}

void TCdsGeradas::Acrescenta(const TDeclaracaoGerada& Linha) {
    const int n = rowCount();
    beginInsertRows({}, n, n);
    FLinhas.push_back(Linha);
    FMarcadas.push_back(false);
    endInsertRows();
}

void TCdsGeradas::Marca(int i, bool Marcada) {
    if (i < 0 || i >= rowCount() || FMarcadas[std::size_t(i)] == Marcada)
        return;
    FMarcadas[std::size_t(i)] = Marcada;
    emit dataChanged(index(i, SELECTED), index(i, SELECTED), {Qt::CheckStateRole});
}

bool TCdsGeradas::Salva(const QString& Arquivo) const {
    std::vector<TCampoPacote> Definicao;
    for (int c = CPF_CNPJ; c < QtdeCampos; ++c)
        Definicao.push_back(
            {QString::fromLatin1(Campos[c].Nome), QString::fromLatin1(Campos[c].Tipo), Campos[c].Tamanho});
    return GravaPacoteDados(Arquivo, Definicao, rowCount(), [this](int Linha, int Campo) {
        const TDeclaracaoGerada& l = FLinhas[std::size_t(Linha)];
        return Campo + CPF_CNPJ == DATA_GERA ? l.DataGera.toString(Qt::ISODate) : Valor(l, Campo + CPF_CNPJ);
    });
}

// ---- the frame

TFrPesquisaDeclaracoes::TFrPesquisaDeclaracoes(QWidget* Pai) : QFrame(Pai) {
    setObjectName(QStringLiteral("FrPesquisaDeclaracoes"));
    LbMens = new QLabel(this);
    LbMens->setObjectName(QStringLiteral("LbMens"));
    LbMens->setWordWrap(true);
    QFont Negrito = LbMens->font();
    Negrito.setBold(true);
    LbMens->setFont(Negrito);

    CdsGeradas = new TCdsGeradas(this);
    CdsGeradas->setObjectName(QStringLiteral("CdsGeradas"));
    DbgGeradas = new QTableView(this);
    DbgGeradas->setObjectName(QStringLiteral("DbgGeradas"));
    DbgGeradas->setModel(CdsGeradas);
    DbgGeradas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgGeradas->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgGeradas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DbgGeradas->verticalHeader()->setFixedWidth(12);
    DbgGeradas->setStyleSheet(QStringLiteral("QHeaderView::section:vertical { background: yellow; }"));
    DbgGeradas->setWordWrap(false);
    DbgGeradas->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DbgGeradas->verticalHeader()->setDefaultSectionSize(DbgGeradas->fontMetrics().height() + 6);
    // Widths in characters of the widest kind (digits), never narrower than the title.
    const QFontMetrics Metricas = DbgGeradas->fontMetrics();
    const int Caractere = Metricas.horizontalAdvance(u'0');
    for (int c = 0; c < TCdsGeradas::QtdeCampos; ++c) {
        if (Campos[c].Largura == 0)
            DbgGeradas->setColumnHidden(c, true);
        else
            DbgGeradas->setColumnWidth(
                c, std::max(Campos[c].Largura * Caractere + 8,
                            Metricas.horizontalAdvance(QString::fromUtf8(Campos[c].Titulo)) + 16));
    }
    connect(DbgGeradas->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFrPesquisaDeclaracoes::SelecaoMudou);

    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(LbMens);
    Layout->addWidget(DbgGeradas, 1);
}

void TFrPesquisaDeclaracoes::SelecaoMudou(const QItemSelection& Selecionadas,
                                          const QItemSelection& Desmarcadas) {
    for (const QItemSelectionRange& r : Desmarcadas)
        for (int l = r.top(); l <= r.bottom(); ++l)
            if (!DbgGeradas->selectionModel()->isRowSelected(l, {})) {
                FOrdemSelecao.removeAll(l);
                CdsGeradas->Marca(l, false);
            }
    for (const QItemSelectionRange& r : Selecionadas)
        for (int l = r.top(); l <= r.bottom(); ++l)
            if (!FOrdemSelecao.contains(l)) {
                FOrdemSelecao.append(l);
                CdsGeradas->Marca(l, true);
            }
    QtdeSelecionadas = CdsGeradas->Vazio() ? 0 : int(FOrdemSelecao.size());
    emit OnChangeSelection(parent() ? parent() : this);
}

void TFrPesquisaDeclaracoes::Pesquisa(QStringList& Lista) {
    TCursorEspera Cursor;
    QtdeSelecionadas = 0;
    LbMens->clear();
    FLista = &Lista;
    Lista.clear();
    ProcessaMensagensPendentes();
    LimpaSelecao();
    CdsGeradas->Limpa();
    FFalhaGeradasExibida = false;
    SalvaGeradas();
    VarreUnidades();
}

void TFrPesquisaDeclaracoes::SalvaGeradas() {
    // The file only mirrors the list: a data folder that cannot take it stops nothing, but the user
    // learns that the file no longer follows the list.
    const QString Arquivo = JuntaCaminho(ObtemPastaDados(), NomeArquivoGeradas.toString());
    if (CdsGeradas->Salva(Arquivo) || FFalhaGeradasExibida)
        return;
    FFalhaGeradasExibida = true;
    TErro::ExibeMensagem(QStringLiteral("Não foi possível gravar o arquivo ") +
                             QDir::toNativeSeparators(Arquivo) + QStringLiteral("."),
                         mtWarning, mbOK, 0);
}

void TFrPesquisaDeclaracoes::VarreUnidades() {
    for (const TUnidade& u : Unidades().Lista()) {
        if (!QFileInfo(u.Raiz.isEmpty() ? QStringLiteral("/") : u.Raiz).isDir())
            continue;
        if (Modo == 0 && PesquisaCD) {
            if (u.Tipo == TTipoUnidade::Cd)
                VarrePasta(u.Raiz);
            continue;
        }
        if (u.Tipo == TTipoUnidade::Disquete) {
            VarrePasta(u.Raiz);
            continue;
        }
        VarreArvore(u);
    }
    const bool Encontrou = !CdsGeradas->Vazio();
    LbMens->setText(TextoResultado(Modo, Encontrou));
    LbMens->setStyleSheet(Encontrou ? QStringLiteral("color: navy;") : QStringLiteral("color: red;"));
    SalvaGeradas();
    // The cursor on the first row, nothing selected.
    if (Encontrou)
        DbgGeradas->selectionModel()->setCurrentIndex(CdsGeradas->index(0, TCdsGeradas::CPF_CNPJ),
                                                      QItemSelectionModel::NoUpdate);
}

// The delivery tree of a volume: the identifier's folders, then the years inside them.
void TFrPesquisaDeclaracoes::VarreArvore(const TUnidade& Unidade) {
    const QString Entrega = LocalizaPasta(Unidade.Raiz, PastaEntrega.toString());
    const QString Programa = Entrega.isEmpty() ? QString() : LocalizaPasta(Entrega, PastaPrograma.toString());
    if (Programa.isEmpty())
        return;
    for (const QString& Identificador : SubPastas(Programa))
        for (const QString& Ano : SubPastas(Identificador))
            VarrePasta(Ano);
}

void TFrPesquisaDeclaracoes::VarrePasta(const QString& Pasta) {
    for (const QString& Caminho : ListaArquivos(Pasta, MascaraEntrega.toString())) {
        const QFileInfo Info(Caminho);
        const QString Nome = Info.fileName();
        const qsizetype Ponto = Nome.lastIndexOf(u'.');
        const QString Base = Ponto < 0 ? Nome : Nome.left(Ponto);
        const QString Extensao = Ponto < 0 ? QString() : Nome.mid(Ponto);
        if (Extensao.toUpper() == ExtensaoRecibo.toString().toUpper())
            continue;
        const bool Transmitida = ArquivoExiste(Pasta, Base.toUpper() + ExtensaoRecibo.toString().toUpper());
        const bool Aberto = TentaAbrirArquivo(
            Caminho,
            [&] {
                QFile Arquivo;
                return AbreArquivoComum(Arquivo, Caminho);
            },
            mtConfirmation);
        if (!Aberto)
            continue;
        TDeclaracaoGerada Linha;
        if (!LeCabecalho(LeCabecalhoArquivo(Caminho), Linha))
            continue;
        if ((Modo == 0 && Transmitida) || (Modo == 1 && !Transmitida))
            continue;
        Linha.DataGera = Info.lastModified();
        Linha.NomeArquivo = Nome;
        Linha.Caminho = RetiraBarraFinal(Pasta);
        CdsGeradas->Acrescenta(Linha);
    }
}

bool TFrPesquisaDeclaracoes::LeCabecalho(const QString& Cabecalho, TDeclaracaoGerada& Linha) {
    const auto Colunas = [&](int Inicio, int Fim) { return Cabecalho.mid(Inicio - 1, Fim - Inicio + 1); };
    // The head comes from a file anyone may have written: a control character would reach the grid
    // and the XML file, which cannot hold it, so each becomes a blank in what is taken from it.
    const auto Texto = [&](int Inicio, int Fim) { return TextoSemControles(Colunas(Inicio, Fim)); };
    if (Cabecalho.isEmpty() || (Colunas(124, 124) != u"0" && Colunas(124, 124) != u"1") ||
        Colunas(1, 12).toUpper() != u"VELT    2007" || Colunas(17, 20) != u"1780")
        return false;
    Linha.Ano = Texto(13, 16);
    Linha.Tipo = Colunas(21, 21) == u"0" ? QStringLiteral("Original") : QStringLiteral("Retificadora");
    const bool Pessoa = Colunas(36, 36) == u"1";
    Linha.InPfPj = Pessoa ? QStringLiteral("1") : QStringLiteral("2");
    Linha.NrPfPj = Pessoa ? Texto(22, 32) : Texto(22, 35);
    QString Ni = Linha.NrPfPj.trimmed();
    Linha.CpfCnpj = TNiContribuinte::FormataNi(Ni);
    Linha.Nome = Texto(40, 99).trimmed();
    const QString Base = Texto(102, 111);
    Linha.Hash = Base + TNumeroRecibo::CalculaDVRecibo(Base);
    return true;
}

QString TFrPesquisaDeclaracoes::TextoResultado(quint8 Modo, bool Encontrou) {
    // clang-format off
    static const char* const Textos[3][2] = {
        {"Não foram encontradas Declarações gravadas para entrega à OKV e ainda não transmitidas nas suas unidades.",
         "Foram encontradas nas suas unidades as seguintes Declarações já gravadas para entrega à OKV e ainda não transmitidas.  Selecione as Declarações que deseja transmitir."},
        {"Não foram encontradas Declarações já transmitidas nas suas unidades.",
         "Foram encontradas nas suas unidades as seguintes Declarações já transmitidas.  Selecione as Declarações para as quais deseja imprimir o recibo."},
        {"Não foram encontradas Declarações já gravadas para entrega à OKV nas suas unidades.",
         "Foram encontradas nas suas unidades as seguintes Declarações já gravadas para entrega à OKV."},
    };
    // clang-format on
    return QString::fromUtf8(Textos[Modo < 3 ? Modo : 2][Encontrou ? 1 : 0]);
}

QStringList& TFrPesquisaDeclaracoes::ObtemSelecionadas() {
    QStringList& Lista = FLista ? *FLista : FListaPropria;
    Lista.clear();
    for (int l : FOrdemSelecao) {
        const TDeclaracaoGerada& Linha = CdsGeradas->Linha(l);
        Lista.append(JuntaCaminho(Linha.Caminho, Linha.NomeArquivo));
    }
    return Lista;
}

void TFrPesquisaDeclaracoes::LimpaSelecao() {
    DbgGeradas->clearSelection();
    FOrdemSelecao.clear();
    QtdeSelecionadas = 0;
}

void TFrPesquisaDeclaracoes::MostraNumeroRecibo(bool Visivel) {
    DbgGeradas->setColumnHidden(TCdsGeradas::HASH, !Visivel);
}

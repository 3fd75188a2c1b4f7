/*
 * Lets the user pick a declaration database from the catalog list and repair it, with the progress
 * logged in the same modal dialog. ExibeRepararBanco opens the dialog, Inicia guards against a
 * second start, and Iniciar works out the file and hands it to ExecutaReparo. The worker's tagged
 * lines come back through callbacks to LinhaDoTrabalhador, which follows the current step in
 * FEtapa and logs through Registra and Descarrega. Parar is the stop request shared by the dialog
 * and those callbacks. The database is replaced only in Substitui, after the repair has ended as
 * Pronto; an earlier end goes through Falha.
 */
#include "FRepararBanco.h"

#include "BotoesDialogo.h"
#include "Erros.h"
#include "IBColecao.h"
#include "InstanciaUnica.h"
#include "LinhasReparo.h"
#include "Ni.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "PosicaoJanelas.h"
#include "SubstituicaoArquivos.h"
#include "TrabalhadorReparo.h"
#include "TratamentoExcecao.h"
#include "UtilInterface.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

// Tested by ExibeRepararBanco, which refuses a second dialog while this is set.
TFoRepararBanco* FoRepararBanco = nullptr;

namespace {

// In milliseconds. Iniciar copies it when a repair starts, so a change made during a repair counts
// only from the next one.
int PrazoSilencioMs = TFoRepararBanco::PrazoSilencioPadraoMs;
TFoRepararBanco::TGanchoTeste GanchoTeste;

// Calls the test hook at a known point of the repair; with no hook set it does nothing.
void Ponto(TFoRepararBanco& Dialogo, TFoRepararBanco::TPontoTeste Ponto) {
    if (GanchoTeste)
        GanchoTeste(Dialogo, Ponto);
}

// For the log and the messages only: FBanco keeps the path as it was built, and file operations
// use that one.
QString Exibido(const QString& Caminho) {
    return QDir::toNativeSeparators(Caminho);
}

} // namespace

TFoRepararBanco::TFoRepararBanco(TColecaoVelt& ColecaoVelt, QWidget* Dono)
    : QDialog(Dono), ColecaoVelt(ColecaoVelt) {
    setObjectName(QStringLiteral("FoRepararBanco"));
    setWindowTitle(QStringLiteral("Reparar Banco de Dados de Declaração"));
    // A title without a close button: BitBtn2 and Esc are the ways out, and both pass through
    // reject(), which asks a running repair to stop.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DefineContextoAjuda(this, ContextoAjuda);
    resize(780, 480);

    DBGrDeclaracao = new QTableView;
    DBGrDeclaracao->setObjectName(QStringLiteral("DBGrDeclaracao"));
    DBGrDeclaracao->setToolTip(QStringLiteral("Selecione o banco de dados que será efetuado o reparo"));
    DefineContextoAjuda(DBGrDeclaracao, ContextoAjuda);
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DefineContextoAjuda(Memo1, ContextoAjuda);
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(DBGrDeclaracao);
    Splitter1->addWidget(Memo1);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 1);

    OKBtn = new QPushButton(QStringLiteral("&Iniciar"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    OKBtn->setAutoDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Fechar"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setProperty("ResultadoModal", true);
    BitBtn2->setAutoDefault(false);
    auto* Botoes = new QHBoxLayout;
    Botoes->addStretch();
    Botoes->addWidget(OKBtn);
    Botoes->addWidget(BitBtn2);
    auto* Principal = new QVBoxLayout(this);
    Principal->addWidget(Splitter1);
    Principal->addLayout(Botoes);

    Lista.DefineColunas({{QStringLiteral("CPF_CNPJ"), QStringLiteral("CPF/CNPJ"), 17},
                         {QStringLiteral("AN_RETENCA"), QStringLiteral("Ano"), 6},
                         {QStringLiteral("NM_NM_EMPR"), QStringLiteral("Nome/Nome Empresarial"), 80}});
    Lista.Associa(DBGrDeclaracao);
    DBGrDeclaracao->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrDeclaracao->horizontalHeader()->setStretchLastSection(true);

    connect(OKBtn, &QPushButton::clicked, this, &TFoRepararBanco::Inicia);
    // A double click starts the repair too, and disabling OKBtn does not block it, which is why
    // Inicia tests the button itself.
    connect(DBGrDeclaracao, &QTableView::doubleClicked, this, &TFoRepararBanco::Inicia);
    connect(BitBtn2, &QPushButton::clicked, this, &TFoRepararBanco::BitBtn2Click);
}

// Lists only the catalog entries that pass ComArquivo. On false the dialog is not shown.
bool TFoRepararBanco::AbreLista() {
    return Lista.Abre(TFiltroCatalogo{.ComArquivo = true});
}

// The disabled button doubles as the "repair running" mark, so a double click during a repair
// returns here. Parar is cleared first, otherwise a stop left from an earlier run would end the
// new one at once.
void TFoRepararBanco::Inicia() {
    if (!OKBtn->isEnabled())
        return;
    Parar = false;
    OKBtn->setEnabled(false);
    ExecutaProtegido([this] { Iniciar(); });
    OKBtn->setEnabled(true);
}

void TFoRepararBanco::BitBtn2Click() {
    reject();
}

// Hides the dialog at once, but exec() cannot return before Iniciar does, since Iniciar runs
// inside its event loop. The dialog object therefore outlives the repair that uses it.
void TFoRepararBanco::reject() {
    // The repair running stops its worker.
    Parar = true;
    QDialog::reject();
}

// Queues the line and writes it at once, unless a batch from the worker is being read; then AoLer
// writes the whole batch at its end.
void TFoRepararBanco::Registra(const QString& Linha) {
    FPendentes << Linha;
    if (!FAcumulando)
        Descarrega();
}

// The lines that came together go into the log at once: a backup says thousands of them.
void TFoRepararBanco::Descarrega() {
    // Appending an empty text would still add a blank line. A queue holding one empty string is
    // not empty, and that is how the step headings get their blank line.
    if (FPendentes.isEmpty())
        return;
    Memo1->appendPlainText(FPendentes.join(u'\n'));
    FPendentes.clear();
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
    Ponto(*this, TPontoTeste::LinhaRegistrada);
}

// For a database refused before the work starts: there are no work files to remove, so Falha is
// not used.
bool TFoRepararBanco::Recusa(const QString& Texto) {
    FResultado = TResultado::Recusado;
    Registra(Texto);
    TErro::ExibeMensagem(Texto, mtError, mbOK, ContextoAjuda);
    return false;
}

// Whatever went wrong, the database is the one there was: only the work files may go.
void TFoRepararBanco::Falha(const QString& Texto, bool CopiaPronta, bool RestauradoVerificado) {
    // Parar tells a stop from a failure: a stopped repair is only logged, while a failure also
    // shows a message box.
    FResultado = Parar ? TResultado::Parado : TResultado::Falhou;
    const QString Copia = ArquivoCopiaReparo(FBanco);
    const QString Restaurado = ArquivoRestauradoReparo(FBanco);
    // A restored file that was not verified, or a backup that was not finished, must not stay
    // behind looking usable. After a failed Substitui both flags are true, so both files are kept
    // and the log names those that exist.
    if (!RestauradoVerificado)
        QFile::remove(Restaurado);
    if (!CopiaPronta)
        QFile::remove(Copia);
    Registra(Texto);
    Registra(QStringLiteral("O banco de dados não foi alterado."));
    if (RestauradoVerificado && QFileInfo::exists(Restaurado))
        Registra(QStringLiteral("O banco de dados reparado foi mantido em %1.").arg(Exibido(Restaurado)));
    if (CopiaPronta && QFileInfo::exists(Copia))
        Registra(
            QStringLiteral("A cópia de segurança do banco de dados foi mantida em %1.").arg(Exibido(Copia)));
    if (!Parar)
        TErro::ExibeMensagem(Texto + QStringLiteral(" O banco de dados não foi alterado."), mtError, mbOK,
                             ContextoAjuda);
}

QString TFoRepararBanco::TraduzLinha(const QString& Linha, const TTraducaoLinha* Tabela,
                                     std::size_t Quantidade) {
    return TraduzLinhaReparo(Linha, Tabela, Quantidade);
}

QString TFoRepararBanco::TraduzLinhaCopia(const QString& Linha) {
    return TraduzLinhaCopiaReparo(Linha);
}

QString TFoRepararBanco::TraduzLinhaRestauracao(const QString& Linha) {
    return TraduzLinhaRestauracaoReparo(Linha);
}

void TFoRepararBanco::DefinePrazoSilencio(int Ms) {
    PrazoSilencioMs = Ms;
}

// An empty function turns the hook off.
void TFoRepararBanco::DefineGanchoTeste(TGanchoTeste Gancho) {
    GanchoTeste = std::move(Gancho);
}

// Splits a worker line at its first tab into mark and text; later tabs stay in the text. With mark
// M, "M\ta\tb" gives M and "a\tb". Without a tab the whole line is the mark and the text is empty.
// Lines with other marks are dropped.
void TFoRepararBanco::LinhaDoTrabalhador(const QString& Linha) {
    const qsizetype Tab = Linha.indexOf(u'\t');
    const QStringView Marca = Tab < 0 ? QStringView(Linha) : QStringView(Linha).left(Tab);
    const QString Texto = Tab < 0 ? QString() : Linha.mid(Tab + 1);
    if (Marca == SaidaReparo::Linha) {
        if (FEtapa == NomeEtapaReparo(TEtapaReparo::Copia))
            Registra(TraduzLinhaCopia(Texto));
        else if (FEtapa == NomeEtapaReparo(TEtapaReparo::Restauracao))
            Registra(TraduzLinhaRestauracao(Texto));
        else
            Registra(Texto);
    } else if (Marca == SaidaReparo::Etapa) {
        // Kept for the lines that follow: it selects the backup or restore translation, and in
        // other steps the text is logged as received.
        FEtapa = Texto;
        // A step name that EtapaReparoDoNome does not recognise is logged under the verification
        // heading.
        switch (EtapaReparoDoNome(Texto).value_or(TEtapaReparo::Verificacao)) {
        case TEtapaReparo::Correcao:
            for (const QString& l : {Tracos, QStringLiteral("Iniciando Validação"), Tracos,
                                     QStringLiteral("procurando registros corrompidos ...")})
                Registra(l);
            break;
        case TEtapaReparo::Validacao:
            Registra(QStringLiteral("validando estrutura de páginas ..."));
            break;
        case TEtapaReparo::Copia:
            // The wait cursor covers only the steps before the backup. Iniciar resets it again at
            // its end, which is harmless on an empty optional.
            FCursorEspera.reset();
            for (const QString& l : {QString(), Tracos, QStringLiteral("Iniciando Cópia"), Tracos})
                Registra(l);
            break;
        case TEtapaReparo::Restauracao:
            for (const QString& l : {QString(), Tracos, QStringLiteral("Iniciando restauração"), Tracos})
                Registra(l);
            break;
        case TEtapaReparo::Verificacao:
            Registra(QString());
            Registra(QStringLiteral("verificando o banco de dados restaurado ..."));
            break;
        }
    }
}

// The one step that touches the database itself. On false, Erro holds the text that Falha shows,
// and the Substituido point is not reached.
bool TFoRepararBanco::Substitui(QString& Erro) {
    Ponto(*this, TPontoTeste::AntesDeSubstituir);
    if (!SubstituiBancoReparado(FBanco, Erro))
        return false;
    Ponto(*this, TPontoTeste::Substituido);
    return true;
}

// Runs one repair of the selected row to its end and leaves the outcome in FResultado, which stays
// Nenhum when no row is selected.
void TFoRepararBanco::Iniciar() {
    FResultado = TResultado::Nenhum;
    FEtapa.clear();
    const int Linha = Lista.LinhaAtual();
    if (Linha < 0)
        return;
    // The file name needs the number followed by what CalculaDVNi returns for it, and the year.
    // Both fields are trimmed so that padding does not get into the name.
    const QString Ni = Lista.Valor(Linha, QStringLiteral("NR_PF_PJ")).trimmed();
    const QString Nome = NomeBancoDeclaracao(Ni + TNiContribuinte::CalculaDVNi(Ni),
                                             Lista.Valor(Linha, QStringLiteral("AN_RETENCA")).trimmed());
    const QString Pasta = ObtemPastaDados();
    FBanco = CaminhoArquivo(Pasta, Nome);
    Registra(QStringLiteral("ARQUIVO: ") + Exibido(FBanco).toUpper());
    // An empty reason means the repair may go on.
    if (const QString Motivo = RecusaReparo(FBanco); !Motivo.isEmpty()) {
        Recusa(Motivo);
        return;
    }

    // The wait cursor during the validation; the normal one however this ends.
    FCursorEspera.emplace();
    // The cursor is a member so that LinhaDoTrabalhador can release it early; this guard covers
    // the returns that come before that step.
    struct TCursorNormal {
        std::optional<TCursorEspera>& Cursor;
        ~TCursorNormal() { Cursor.reset(); }
    } CursorNormal{FCursorEspera};

    TAcompanhamentoReparo Acompanhamento;
    Acompanhamento.AoLer = [this](const QStringList& Linhas) {
        // While set, Registra only queues: 500 lines read together become one append and one
        // scroll. It is cleared before Descarrega writes them.
        FAcumulando = true;
        for (const QString& l : Linhas)
            LinhaDoTrabalhador(l);
        FAcumulando = false;
        Descarrega();
    };
    // A worker that no longer says anything (stuck in the engine) is not waited for in silence.
    Acompanhamento.SilencioMs = PrazoSilencioMs;
    // Asks only if no stop is pending; answering No leaves Parar false and the wait goes on. The
    // seconds are whole: 90500 ms shows as 90.
    Acompanhamento.AoSilencio = [this](qint64 Ms) {
        if (!Parar && TErro::ExibeMensagem(
                          QStringLiteral("O reparo do banco de dados %1 não dá sinal há %2 segundos. Deseja "
                                         "interrompê-lo? O banco de dados não será alterado.")
                              .arg(Exibido(FBanco))
                              .arg(Ms / 1000),
                          mtConfirmation, mbYes | mbNo, ContextoAjuda) == mrYes)
            Parar = true;
        return Parar;
    };
    // Reads Parar at each call, so a reject() made while ExecutaReparo is running is seen.
    Acompanhamento.Interromper = [this] { return Parar; };
    Acompanhamento.AoEncerrar = [this] { Ponto(*this, TPontoTeste::TrabalhadorEncerrado); };
    const TResultadoReparo Reparo = ExecutaReparo(FBanco, Acompanhamento);
    // Stopped without a stop asked: the program is ending, and the repair stops with it.
    if (Reparo.Fim == TFimReparo::Interrompido)
        Parar = true;
    if (Reparo.Fim != TFimReparo::Pronto) {
        Falha(Reparo.Erro, Reparo.CopiaPronta);
        return;
    }
    QString Erro;
    if (!Substitui(Erro)) {
        Falha(Erro, true, true);
        return;
    }
    Registra(QStringLiteral("concluído!"));
    // The backup and the restored file are given up only after the replacement succeeded.
    ApagaArquivosReparo(FBanco);
    FResultado = TResultado::Concluido;
}

void TFoRepararBanco::showEvent(QShowEvent* Evento) {
    QDialog::showEvent(Evento);
    // A spontaneous show comes from the window system, such as a restore after minimising; the
    // dialog then keeps its place and focus.
    if (Evento->spontaneous())
        return;
    PosicionaDialogo(*this, TPosicaoDialogo::Dialogo);
    DBGrDeclaracao->setFocus();
}

// Returns false without showing anything when a dialog is already open or the list cannot be read.
// The declaration database is disconnected only after both checks, so a refused call leaves the
// connection alone.
bool ExibeRepararBanco(TColecaoVelt& ColecaoVelt) {
    if (FoRepararBanco)
        return false;
    TFoRepararBanco Dialogo(ColecaoVelt, ObtemJanelaPrincipal());
    const TInstanciaUnica<TFoRepararBanco> Instancia(FoRepararBanco, &Dialogo);
    Dialogo.Memo1->clear();
    if (!Dialogo.AbreLista())
        return false;
    // The file to repair must be free.
    TColecao::DesconectaBancoDeclaracao();
    return Dialogo.exec() == QDialog::Accepted;
}

#pragma once

#include "LinhasReparo.h"
#include "ListaCatalogo.h"
#include "UtilInterface.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>

class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableView;
class TColecaoVelt;

// The repair of a declaration's database: the engine's validation mends a copy of it, the backup
// and the restore rebuild that copy, and the rebuilt file takes the database's place once it has
// been verified. The services run in a child process of the program (TrabalhadorReparo.h); the log
// shows their lines in Portuguese.
class TFoRepararBanco : public QDialog {
public:
    static constexpr qint32 ContextoAjuda = 11095;
    // Each line of 44 hyphens of the log.
    static inline const QString Tracos = QString(44, u'-');

    explicit TFoRepararBanco(TColecaoVelt& ColecaoVelt, QWidget* Dono = nullptr);

    bool AbreLista();
    // A click on OKBtn or a double click on the list: a repair of the selected row, only while
    // OKBtn is enabled.
    void Inicia();
    // Repairs the selected row's database.
    void Iniciar();
    // "&Fechar": a repair running stops, leaving the database as it was, and the dialog closes.
    void BitBtn2Click();

    enum class TResultado { Nenhum, Concluido, Recusado, Falhou, Parado };
    TResultado Resultado() const { return FResultado; }
    // The repair's work files of the selected row's database.
    QString Banco() const { return FBanco; }

    static QString TraduzLinhaCopia(const QString& Linha);
    static QString TraduzLinhaRestauracao(const QString& Linha);
    static QString TraduzLinha(const QString& Linha, const TTraducaoLinha* Tabela, std::size_t Quantidade);

    // A worker that says nothing for this long (it signs of life about once a second while a
    // service works) is reported, and the user may stop it; a test may shorten it.
    static constexpr int PrazoSilencioPadraoMs = 120000;
    static void DefinePrazoSilencio(int Ms);

    // For the tests only, which act at these points (stop the dialog, kill the program, take the
    // restored file away); the program never sets it.
    enum class TPontoTeste {
        LinhaRegistrada,      // after each group of log lines
        TrabalhadorEncerrado, // the worker gone, its lines read; nothing judged yet
        AntesDeSubstituir,    // the worker has verified the restored file; the database not yet replaced
        Substituido,          // the database replaced, the work files not yet gone
    };
    using TGanchoTeste = std::function<void(TFoRepararBanco& Dialogo, TPontoTeste Ponto)>;
    static void DefineGanchoTeste(TGanchoTeste Gancho);

    QTableView* DBGrDeclaracao;
    QPlainTextEdit* Memo1;
    QSplitter* Splitter1;
    QPushButton* OKBtn;
    QPushButton* BitBtn2;
    TListaCatalogo Lista;
    bool Parar = false;

    // Escape too: a repair running stops.
    void reject() override;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    void Registra(const QString& Linha);
    void Descarrega();
    bool Recusa(const QString& Texto);
    // RestauradoVerificado: the restored file passed every check, and stays for the user.
    void Falha(const QString& Texto, bool CopiaPronta, bool RestauradoVerificado = false);
    // A worker's line in the log: its stages and its services' lines in the program's words.
    void LinhaDoTrabalhador(const QString& Linha);
    bool Substitui(QString& Erro);

    TColecaoVelt& ColecaoVelt;
    QString FBanco;
    QString FEtapa;
    TResultado FResultado = TResultado::Nenhum;
    std::optional<TCursorEspera> FCursorEspera;
    QStringList FPendentes;
    bool FAcumulando = false;
};

// The one repair dialog while it exists.
extern TFoRepararBanco* FoRepararBanco;

// Runs the dialog over the catalog; true when it was closed with OK (it closes only through
// "&Fechar", so it answers false). A second call while it is open, or a list that cannot be opened,
// answers false at once.
bool ExibeRepararBanco(TColecaoVelt& ColecaoVelt);

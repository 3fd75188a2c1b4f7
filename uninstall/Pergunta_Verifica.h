#pragma once

#include <QString>

#include <functional>
#include <memory>

class QDialog;

// The uninstaller's whole work: a confirmation, a wait while the program runs, and the start of the
// program that removes what the installation log lists. It links Qt only, so that it still runs when
// the database client or the program's own libraries are damaged.

enum class TBotoesPergunta { SimNao, RepetirCancelar, Ok };
// Nenhuma: the dialog was closed without a button (Esc, the close box).
enum class TRespostaPergunta { Nenhuma, Sim, Nao, Repetir, Cancelar, Ok };
enum class TTipoPergunta { Confirmacao, Erro, Informacao };

enum class TResultadoDesinstalacao : int {
    NaoIniciada = 0, // the user agreed but the removal program could not be started
    Iniciada = 1,
    Recusada = 2,
};

inline constexpr char TituloDesinstalador[] = "Desinstalar Velt 2007";
inline constexpr char TextoConfirmacao[] = "Você deseja realmente desinstalar o programa Velt 2007?";
inline constexpr char TextoEmExecucao[] = "O programa Velt 2007 está sendo executado neste momento.\r"
                                          "Para continuar a desinstalação feche-o e escolha Repetir.";
inline constexpr char TextoFalhaInicio[] = "Não foi possível iniciar o desinstalador: ";
// The outcome, once the removal program has ended: everything listed removed, or its report of what
// was left and why.
inline constexpr char TextoRemovido[] = "O programa Velt 2007 foi desinstalado da pasta %1.\n"
                                        "As declarações, as cópias de segurança e as configurações não são "
                                        "removidas: o que houver delas continua nessa pasta.";
inline constexpr char TextoNaoRemovido[] = "A desinstalação não removeu tudo o que a instalação do "
                                           "programa Velt 2007 pôs na pasta %1.";
// At most this many lines of the removal program's report are shown.
inline constexpr int LinhasRelatoMostradas = 15;
// The outcome's text: Relato is what the removal program wrote on its standard error, Codigo its exit
// code (-1 when it did not end by itself).
QString TextoResultadoDesinstalacao(const QString& Pasta, int Codigo, const QString& Relato);
// The removal program beside the uninstaller, and what it is given.
inline constexpr char NomeRemovedor[] = "unwise";
inline constexpr char ArgumentoAutomatico[] = "/A";
inline constexpr char NomeLogInstalacao[] = "INSTALL.LOG";

using TFuncaoPergunta =
    std::function<TRespostaPergunta(const QString& Texto, TTipoPergunta Tipo, TBotoesPergunta Botoes)>;

// Asks through the dialog below unless a test put another function in its place (empty puts the
// dialog back).
void DefinePergunta(TFuncaoPergunta Funcao);
TRespostaPergunta Pergunta(const QString& Texto, TTipoPergunta Tipo, TBotoesPergunta Botoes);

// The dialog itself, not shown; a carriage return in the text breaks the line. Exposed for pictures.
std::unique_ptr<QDialog> CriaDialogoPergunta(const QString& Texto, TTipoPergunta Tipo, TBotoesPergunta Botoes,
                                             TRespostaPergunta& Resposta);
TRespostaPergunta ExibeDialogoPergunta(const QString& Texto, TTipoPergunta Tipo, TBotoesPergunta Botoes);

// True when something listens at the program's single-instance socket: a connection within a short
// while succeeds (nothing is sent). A leftover socket file of a program that died counts as not
// running, and so does a socket that does not take the connection in time. True also when a copy of
// any user holds the data folder of the installation in PastaInstalacao (or of the program folder
// VELT2007_PASTA names).
bool ProgramaEmExecucao(const QString& PastaInstalacao);

// Asks, waits while the program runs (each Repetir tests again), runs
// "<PastaDesinstalador>/unwise /A INSTALL.LOG" in that folder, without a shell, and tells its outcome.
TResultadoDesinstalacao ExecutaDesinstalacao(const QString& PastaDesinstalador);

// The program block, once the application object exists: the title, the uninstallation, exit code 0.
int ExecutaProgramaDesinstalacao(const QString& PastaDesinstalador);

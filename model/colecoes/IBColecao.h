#pragma once

#include <QString>
#include <QtGlobal>

#include <exception>
#include <memory>
#include <type_traits>
#include <typeinfo>

class TBancoFb;
class TConjuntoFb;
class TConsultaFb;
class TProcedimentoFb;
class TTransacaoFb;

// The catalog database, or the open declaration's database, is unusable. Set by the collections
// when a connection, a version check, a transaction or a wrapped operation fails; while
// ErroBancoPrincipal is set the wrapped operations fail at once without touching a database.
// The main window and the restore wizard clear them.
extern bool ErroBancoPrincipal;
extern bool ErroBancoDeclaracao;

// The model object that a collection reads a row into. Any object converts to it; the collection
// that reads takes it back as the type it expects (null for another type: a fault of the caller).
class TObjetoColecao {
public:
    template <class T>
    requires(!std::is_same_v<std::remove_cv_t<T>, TObjetoColecao>) TObjetoColecao(T& Objeto)
        : FObjeto(&Objeto), FTipo(&typeid(T)) {}

    template <class T> T* Como() const { return *FTipo == typeid(T) ? static_cast<T*>(FObjeto) : nullptr; }

private:
    void* FObjeto;
    const std::type_info* FTipo;
};

// Base of every collection that loads model objects from the databases and saves them back.
// It holds the two connections of the program (the catalog and the open declaration's database),
// checks and upgrades the version of each database as it is connected, and wraps every database
// operation so that a failure becomes an error dialog, a flag and a false result instead of an
// exception. All collections share one navigation protocol with start and end flags: read a
// whole collection with CarregaPrimeiro and then, while NoFim is false, CarregaProximo.
//
// C++ runs this destructor after the subclass's, when the subclass's objects are gone: the final
// commit of a collection happens in Fecha, which the most derived destructor calls.
class TColecao {
public:
    // TransacaoDeclaracao: the transaction on the declaration database that the collection works
    // on (shared by the collections of one declaration, which frees it); may be null.
    explicit TColecao(TTransacaoFb* TransacaoDeclaracao = nullptr);
    virtual ~TColecao();
    TColecao(const TColecao&) = delete;
    TColecao& operator=(const TColecao&) = delete;

    // Commits what is pending (EncerraColecao) once; later calls do nothing.
    void Fecha();

    // The catalog connection, created and connected on first use (the catalog file is built when
    // it is missing); a failure shows the connection message and sets ErroBancoPrincipal.
    static TBancoFb* ObtemBancoPrincipal();
    // The declaration connection, null before the first AbreBancoDeclaracao.
    static TBancoFb* ObtemBancoDeclaracao();
    // Opens a dataset of a form or frame like AbreConsulta; a failure sets ErroBancoDeclaracao.
    static bool AbreDataSet(TConsultaFb* DataSet);
    // The error dialog of the database failures: Texto + "Mensagem retornada: " + Retorno (the
    // engine's message).
    static void ExibeFalhaBanco(const QString& Texto, const QString& Retorno);
    // The texts that come before the engine's message, the same in every collection.
    static inline const QString TextoAbrirConsulta = QStringLiteral("Não foi possível abrir a consulta. ");
    static inline const QString TextoExecutarConsulta =
        QStringLiteral("Não foi possível executar a consulta. ");
    static inline const QString TextoSalvar = QStringLiteral("Não foi possível salvar as alterações. ");
    static inline const QString TextoDesfazer = QStringLiteral("Não foi possível desfazer as alterações. ");
    static inline const QString TextoIniciar = QStringLiteral("Não foi possível iniciar a transação. ");
    static QString TextoExecutarProcedure(const QString& Nome);
    // The file as the user's system writes paths.
    static QString TextoConexao(const QString& Arquivo);
    // The engine's message of a database failure, the text of any other.
    static QString TextoDoErro(const std::exception& Erro);
    // Texto and the message of Erro in the error dialog, Flag set; false. Called from the handler
    // that caught Erro: a fault of the program itself (EUsoIndevidoFb) goes on to the caller.
    static bool FalhaBanco(const QString& Texto, const std::exception& Erro, bool& Flag);
    // Frees both connections and clears both flags, so that the next use opens them afresh. No
    // collection, transaction or query on them may still exist.
    static void LiberaBancos();
    // The database password: setting Senha of section Banco in Velt2007.ini, by default the one
    // the databases were delivered with. It goes to the engine only.
    static QString SenhaBanco();
    // Whether the database that Banco (the caller's own connection) is attached to says the year
    // and a version this program works with, as the check of the program's connections reads it;
    // it shows nothing, sets no flag and upgrades nothing, for a file that is not yet one of the
    // program's (a package being restored). Transacao: the caller's on Banco, else one of its own.
    static bool VersaoCompativel(TBancoFb& Banco, TTransacaoFb* Transacao = nullptr);
    // The same with what made a file no database of this program's: its version table says
    // another year or an older version (Incompativel), or it has none that can be read: missing,
    // empty, of other columns, or the file not connected (Ilegivel).
    enum class TVersaoBanco { Compativel, Incompativel, Ilegivel };
    static TVersaoBanco LeVersaoBanco(TBancoFb& Banco, TTransacaoFb* Transacao = nullptr);

    // Whether another program has the database file Arquivo attached ("in use by another
    // program"); a file this program has attached itself, a missing file or one that is no
    // database is not in use.
    static bool ArquivoEmUso(const QString& Arquivo);
    // Whether a connection of this program is attached to the file Arquivo.
    static bool ArquivoAbertoNoPrograma(const QString& Arquivo);
    // The declaration connection lets go of its file (a failure to close it cleanly is ignored: the
    // connection is dropped all the same), so that another process may attach it.
    static void DesconectaBancoDeclaracao();
    // Ends the declaration connection's transactions without saving them: nothing more is written
    // to a declaration database found unusable.
    static void DesfazTransacoesDeclaracao();

    virtual void ReabreConsulta(TConsultaFb* DataSet, int Sentido) = 0;
    // Commit, commit retaining, rollback and rollback retaining of TransacaoDeclaracao when it is
    // active; IniciaTransacao commits retaining an active one and starts an idle one. False when
    // the engine refused (message shown, flag set).
    virtual bool SalvaAlteracoes();
    virtual bool SalvaAlteracoesRetendo();
    virtual bool DesfazAlteracoes();
    virtual bool DesfazAlteracoesRetendo();
    virtual bool IniciaTransacao();
    // How the items are saved: one by one, each found and replaced or added and committed, or in a
    // batch, added without a search and committed in groups (an import).
    enum class TModoInterativo : quint8 { Lote = 0, Interativo = 1 };
    // 0 is the batch, anything else one by one.
    virtual void DefineModoInterativo(quint8 Valor);
    static TModoInterativo ModoInterativoDe(quint8 Valor) {
        return Valor == 0 ? TModoInterativo::Lote : TModoInterativo::Interativo;
    }
    virtual void DefineCargaInicial(quint8 Valor);
    // Moves in ConsultaAtual (Primeiro reopens it); a closed or missing query does not move.
    virtual void Primeiro();
    virtual void Anterior();
    virtual void Proximo();
    virtual void Ultimo();
    // Move, then read the row into Objeto with LeRegistro and set FlagInicio and FlagFim; an empty
    // result sets both flags and reads nothing. True when a row was read.
    virtual bool CarregaPrimeiro(TObjetoColecao Objeto);
    virtual bool CarregaAnterior(TObjetoColecao Objeto);
    virtual bool CarregaProximo(TObjetoColecao Objeto);
    virtual bool CarregaProximoAlternativo(TObjetoColecao Objeto);
    virtual bool CarregaUltimo(TObjetoColecao Objeto);
    virtual bool CarregaAtual(TObjetoColecao Objeto);
    virtual void LeRegistro(TObjetoColecao Objeto, TConsultaFb* DataSet) = 0;
    // A second way of reading a row; reads nothing unless a collection has one.
    virtual void LeRegistroAlternativo(TObjetoColecao Objeto, TConsultaFb* DataSet);
    // Points BancoDeclaracao at NomeArquivo of the data folder (a copy of the template when Forcar
    // is set or the file is missing) and checks the version of a file that existed. True when the
    // database is connected.
    virtual bool AbreBancoDeclaracao(const QString& NomeArquivo, bool Forcar);

    // Connects the catalog for this collection (TransacaoPrincipal) and checks its version.
    void ConectaBancoPrincipal();

    // Forgets the count, commits retaining and reopens ConsultaAtual on a fresh transaction.
    void Atualiza();
    // The number of rows from ConsultaTotal (column Total), counted once; -1 when it failed.
    int ObtemTotal();
    // Whether the collection has no row. Known without asking once a row was read or found, or the
    // count taken, since the count was last forgotten; otherwise asked of ConsultaExistencia when
    // the collection has one (what it finds is kept as a row found or a count of 0), else counted.
    bool EstaVazia();
    bool NoInicio() { return FlagInicio != 0 || EstaVazia(); }
    bool NoFim() { return FlagFim != 0 || EstaVazia(); }

    // Run, execute or open (an open dataset stays as it is). False at once while
    // ErroBancoPrincipal is set or the object is missing; a failure of the engine shows the error
    // dialog with the engine's message and sets the collection's flag.
    bool ExecutaProcedure(TProcedimentoFb* Procedimento);
    bool ExecutaComando(TConsultaFb* Consulta);
    bool AbreConsulta(TConsultaFb* DataSet);

protected:
    // The last work of the collection, run once by Fecha: commit retaining. A subclass that has
    // more to do overrides it and calls the inherited one last.
    virtual void EncerraColecao();

    // The flag that a failure of this collection sets: ErroBancoPrincipal for the catalog
    // collection, ErroBancoDeclaracao for every other.
    bool& ErroDaColecao() const;
    // FalhaBanco with the collection's flag.
    bool FalhaBanco(const QString& Texto, const std::exception& Erro) {
        return FalhaBanco(Texto, Erro, ErroDaColecao());
    }

    void VerificaVersaoBancoPrincipal();
    void VerificaVersaoBancoDeclaracao();
    void AtualizaVersaoBancoPrincipal();
    void AtualizaVersaoBancoDeclaracao();
    bool AtualizaCodRetBancoPrincipal();
    bool AtualizaCodRetBancoDeclaracao();

    // One transaction operation with its failure text and flag (also for the catalog side of a
    // subclass). Nothing, and true, without an active transaction (Inicia: without a connected
    // database).
    enum class TAcaoTransacao { Confirma, ConfirmaRetendo, Desfaz, DesfazRetendo, Inicia };
    static bool AplicaTransacao(TTransacaoFb* Transacao, TAcaoTransacao Acao, const QString& TextoFalha,
                                bool& Erro);

    int Total = -1;
    // A read or ConsultaExistencia found a row of the collection since the count was last forgotten
    // (a collection that sets it clears it wherever a row may have gone).
    bool LinhaLida = false;
    TBancoFb* BancoDeclaracaoDaColecao = nullptr;
    TBancoFb* BancoPrincipalDaColecao = nullptr;
    TTransacaoFb* TransacaoDeclaracao = nullptr;
    std::unique_ptr<TTransacaoFb> TransacaoPrincipal;
    std::unique_ptr<TConjuntoFb> ConsultaProxima;
    std::unique_ptr<TConjuntoFb> ConsultaAnterior;
    std::unique_ptr<TConjuntoFb> ConsultaInicio;
    std::unique_ptr<TConjuntoFb> ConsultaFim;
    std::unique_ptr<TConsultaFb> ConsultaTotal;
    // One row or none: whether the source and filter of ConsultaTotal hold a row, without counting
    // them. Null in a collection whose count is cheap or means more than that.
    std::unique_ptr<TConsultaFb> ConsultaExistencia;
    std::unique_ptr<TConsultaFb> ConsultaComando;
    TConsultaFb* ConsultaAtual = nullptr;
    std::unique_ptr<TProcedimentoFb> Procedimento;
    int ChaveAtual = -1;
    TModoInterativo ModoInterativo = TModoInterativo::Interativo;
    bool EmLote() const { return ModoInterativo == TModoInterativo::Lote; }
    quint8 FlagInicio = 0;
    quint8 FlagFim = 0;
    quint8 CargaInicial = 0;
    int Versao = -1;
    // A buffered set after construction; a collection that streams may put a forward-only
    // query in its place (and point ConsultaAtual at it).
    std::unique_ptr<TConsultaFb> ConsultaPrincipal;
    // Set by the catalog collection's constructor: its failures set ErroBancoPrincipal.
    bool ColecaoDoCatalogo = false;

    // The flags after a move that read a row: the navigation table shared by every collection.
    enum class TMovimento { Nenhum, Primeiro, Anterior, Proximo, Ultimo };
    void DefineFlags(TMovimento Movimento, bool InicioDaConsulta, bool FimDaConsulta);

private:
    // A copy of the template that failed its check goes, and so does the template.
    void DescartaCopia(const QString& Arquivo);
    bool Carrega(TObjetoColecao Objeto, TMovimento Movimento, bool Alternativo);
    void Move(TMovimento Movimento);
    bool VerificaVersao(TBancoFb* Banco, TTransacaoFb* Transacao, bool& Erro);
    void AtualizaVersao(TBancoFb* Banco, TTransacaoFb* Transacao);
    bool AtualizaCodRet(TBancoFb* Banco, TTransacaoFb* Transacao);

    bool FFechada = false;
};

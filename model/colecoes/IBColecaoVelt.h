#pragma once

#include "Erros.h"
#include "IBColecao.h"

#include <QString>

#include <functional>
#include <memory>

class TBancoFb;
class TProcedimentoFb;
class TVelt;

// The catalog of declarations: one VELTS row of the catalog per declaration, with its header and
// the name of the declaration's own database. It creates, finds, opens, saves, registers and
// deletes declarations. Its queries and its procedure work on its own catalog transaction; it also
// has a transaction of its own on the declaration database, where it writes the header. Both are
// committed together after each save.
class TColecaoVelt : public TColecao {
public:
    TColecaoVelt();
    ~TColecaoVelt() override;

    // Positions on the declaration: by its key when it has one, else by declarant and year (an
    // empty name is then filled from the row); false when it is not there. Without a row for the
    // year, the current row is another year's of the same declarant when there is one.
    bool LocalizaDeclaracao(TVelt& Velt);
    // The same without the key.
    bool ExisteDeclaracao(TVelt& Velt);
    // Another establishment of the same CNPJ root has a declaration of the year, this one not.
    bool ExisteOutroEstabelecimento(const TVelt& Velt);
    // ... and that other establishment's declaration has nature 0.
    bool ExisteOutroEstabelecimentoPrivado(const TVelt& Velt);
    // The check of the import: a company's declaration after 2004 only.
    bool VerificaOutroEstabelecimento(const TVelt& Velt);

    // A new declaration: catalog row, its database copied from the template, a zeroed summary.
    // Raises EColecaoError 90 (CNPJ) or 91 (CPF) when the catalog has it already. False when
    // something failed on the way (shown, flagged), and when a file of the declaration's name that
    // may hold data is already there (shown; the file is kept as it is).
    bool IncluiDeclaracao(TVelt& Velt);
    // Reads the declaration into Velt and points the declaration connection at its database.
    // False when it is not in the catalog, or when its database file is gone (then the user is
    // told and Velt is left as it was).
    bool CarregaDeclaracao(TVelt& Velt);
    // Writes the header into both databases. A changed identifier or year gives the database a
    // new name: the header goes into the old file and Velt says so (ArquivoAlterado,
    // ArquivoAnterior, Arquivo) until RenomeiaArquivoDeclaracao has moved it. False on failure,
    // and then neither database changed.
    bool SalvaDeclaracao(TVelt& Velt);
    // Enters an existing declaration database (Velt.Arquivo) into the catalog, replacing the row
    // of the same declaration. The declaration database is not touched.
    bool RegistraDeclaracao(TVelt& Velt);
    // Deletes the catalog row and then the database file that the row's declarant and year name.
    // Raises EColecaoError 171 when the file cannot be deleted (another program has it open); then
    // both are kept.
    bool ExcluiDeclaracao(TVelt& Velt);
    // After a save that renamed the database: the file of Velt.ArquivoAnterior takes the name
    // Velt.Arquivo. A file of that name already there is never replaced: the rename is refused with
    // a message. True when done, and the flag is cleared.
    bool RenomeiaArquivoDeclaracao(TVelt& Velt);

    // Reads the current catalog row into Velt, with its summaries, and keeps a copy of it.
    void LeRegistro(TObjetoColecao Objeto, TConsultaFb* DataSet) override;
    void ReabreConsulta(TConsultaFb* DataSet, int Sentido) override;
    bool AbreBancoDeclaracao(const QString& NomeArquivo, bool Forcar) override;
    // The same, for writing only the identity of the header (the identifier changed).
    bool AbreBancoDeclaracaoAlteracao(const QString& NomeArquivo, bool Forcar);

    // The catalog transaction first, then the declaration one; the catalog's failures set
    // ErroBancoPrincipal, the declaration's ErroBancoDeclaracao.
    bool SalvaAlteracoes() override;
    bool SalvaAlteracoesRetendo() override;
    bool DesfazAlteracoes() override;
    bool DesfazAlteracoesRetendo() override;
    bool IniciaTransacao() override;

    // The name of a declaration's database, by its declarant and year.
    static QString NomeArquivoDerivado(const TVelt& Velt);
    // The declaration's header from the current row of a VELTS query, of the catalog or of a
    // declaration's own database (with the responsible's columns), each column by its name, through
    // the lenient setters: a value the declaration refuses stays, with its error. The key and the file
    // are not touched.
    static void LeCabecalho(TVelt& Velt, TConsultaFb& DataSet);
    // The header of the database Arquivo, read on Banco (left connected to it) as LeCabecalho
    // reads it: false when the file is not a database of this program's version or has no header.
    static bool LeCabecalhoDoArquivo(TBancoFb& Banco, const QString& Arquivo, TVelt& Velt);
    // Enters the database Nome of the data folder into the catalog from its own header, as the
    // restore of one declaration does: false when the header names another file or the catalog
    // refuses the row.
    static bool RegistraArquivo(const QString& Nome);

    // What became of a database file offered to the catalog by IncorporaArquivo.
    enum class TIncorporacao {
        Incorporado,   // its row is in this catalog
        Incompativel,  // a database of another year or of an older version
        Ilegivel,      // held by another program, no database of this program's, without a header,
                       // or its row refused
        NomeDiferente, // its header is of a declaration whose database has another name
    };
    // Enters the database file Caminho into this catalog from its own header, as RegistraArquivo
    // does, the row naming the file as it is found; the file itself is not touched. Shows nothing
    // but what the catalog's own failures show.
    TIncorporacao IncorporaArquivo(const QString& Caminho);

    enum class TLinhaArquivo { Achada, Ausente, Ilegivel };
    // The catalog row whose declarant and year name the file Nome, read into Velt on a connection
    // of its own (the program's may not be attached yet).
    static TLinhaArquivo LeLinhaDoArquivo(const QString& Nome, TVelt& Velt);
    // Writes the declarant and year of Velt into the header of the database Arquivo, as a save
    // that changed them does; false when it could not.
    static bool GravaIdentidadeNoArquivo(const QString& Arquivo, TVelt& Velt);

    // For the tests only, which stop the work at these points; the program never sets it.
    enum class TPontoTeste {
        CatalogoConfirmado,   // a save's catalog transaction is committed, the declaration's not yet
        DeclaracaoConfirmada, // both are
        ArquivoRenomeado,     // a renamed declaration's file has its new name, the journal not yet gone
    };
    using TGanchoTeste = std::function<void(TPontoTeste)>;
    static void DefineGanchoTeste(TGanchoTeste Gancho);

    const TVelt* GetVeltTrabalho() const { return VeltTrabalho.get(); }

    // Whether reading a row also reads its summaries from the declaration's own database (by
    // default it does). A pass that needs only the catalog's columns, the backup's, turns it off:
    // it then attaches no declaration database at all.
    void DefineLeituraResumos(bool Valor) { LeituraResumos = Valor; }

private:
    // The header of the database Caminho read into Velt, with the key cleared and Arquivo the
    // file's name, ready for RegistraDeclaracao (Incorporado), or why it is not.
    static TIncorporacao LeParaIncorporar(const QString& Caminho, TVelt& Velt);
    bool Localiza(TVelt& Velt, bool PelaChave);
    bool LocalizaExata(const TVelt& Velt);
    bool GravaDeclaracao(TVelt& Velt);
    bool AbreComProcedimento(const QString& NomeArquivo, bool Forcar, const QString& NomeProcedimento);
    // Opens a declaration database that must exist; a missing file is reported, not replaced.
    bool AbreBancoExistente(const QString& NomeArquivo, bool Alteracao);
    static void PreencheCatalogo(TProcedimentoFb& p, TVelt& Velt, const QString& Arquivo,
                                 bool ResponsavelSempre);
    static void PreencheDeclaracao(TProcedimentoFb& p, TVelt& Velt);
    // Commit retaining when active, else start (on a connected database only).
    static bool IniciaNoLado(TTransacaoFb* Transacao, const QString& TextoSalvar, const QString& TextoIniciar,
                             bool& Erro);
    void LeCatalogo(TVelt& Velt, TConsultaFb& DataSet);
    // The database file of the catalog row with that key; false when there is no such row.
    bool ArquivoDaLinha(const QString& Chave, QString& Nome);
    // The catalog rows read before a write are not what is stored afterwards.
    void EsqueceCatalogo();

    std::unique_ptr<TTransacaoFb> TransacaoPropria;
    std::unique_ptr<TErros> ErrosTrabalho;
    std::unique_ptr<TVelt> VeltTrabalho;
    std::unique_ptr<TProcedimentoFb> ProcedimentoDeclaracao;
    bool LeituraResumos = true;
};

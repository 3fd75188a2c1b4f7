#pragma once

#include "CodigoRetencao.h"
#include "IBColecaoDeclaracao.h"
#include "VeltItem.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TComprovante;
class TConjuntoFb;
class TLinhaFb;
class TNomesBeneficiarios;
class TParametroFb;
class TResumo;
class TServicosFb;
class TVelt;
class TVeltAnexo;

// The items of one source (the declaration itself or one of its annexes) in the declaration's
// database. Two ways of reading: the sequential mode streams every item of the source in a chosen
// order (reports, the file writer, the verification walk); the browsing mode keeps a window of
// items around the current one (the beneficiaries page). Saving goes through INCLUI_ATU_VELT_ITEM,
// with the judicial values in JUDICIAIS and the summaries of the source and of the declaration
// kept current by the difference each saved or deleted item makes. An import works in batch mode:
// no locating before saving, a retaining commit every TamanhoLote saved rows.
class TColecaoVeltItem : public TColecaoDeclaracao {
public:
    // What SalvaItem did. Falha: the database refused the row (the message was shown); nothing was
    // stored, and no caller may count it as added or replaced.
    enum TResultado : int {
        Falha = -1,
        Inalterado = 0, // stored already and left as it was (or not saved for lack of keys)
        Incluido = 1,
        Substituido = 2,
        Somado = 3,
        Repetido = 4, // the same code and beneficiary came earlier in this import
    };

    // Rows saved (or read in sequential mode) between two retaining commits of a batch.
    static constexpr int TamanhoLotePadrao = 50000;

    // Order of the sequential mode.
    enum TOrdem : quint8 { OrdemEntrada = 0, OrdemCodigo = 1, OrdemBeneficiario = 2 };

    // Gets the percentage done of the index statistics.
    using TProgresso = std::function<void(int Percentual)>;

    TColecaoVeltItem(TVelt& Velt, TVeltAnexo& Anexo);
    ~TColecaoVeltItem() override;

    // 1 sequential, 0 browsing: builds the statements of the mode. Callers set it before reading.
    void DefineModoSequencial(quint8 Valor);
    quint8 GetModoSequencial() const { return ModoSequencial; }
    // The order of the next DefineModoSequencial.
    void DefineOrdem(quint8 Valor) { Ordem = Valor; }
    // For the next DefineModoSequencial only, which takes it: the reads will go through every item
    // of the source (a verification, a recomputation, a delivery file), so the beneficiaries' names
    // are read in one scan at the start of each walk and not joined to every row, when the source
    // holds most of the declaration's beneficiaries. The first item waits for that scan, which a
    // listing showing its first page does not want.
    void DefineLeituraInteira(bool Valor) { LeituraInteira = Valor; }
    // 0 is batch mode: the summary of the source is stored, the import work table emptied, and
    // repetitions within the import are reported unless this is the initial load of a new
    // declaration. Leaving batch mode ends the import's work (as freeing the collection does).
    void DefineModoInterativo(quint8 Valor) override;
    // 1 while the import fills a declaration it created itself; switching it off in batch mode
    // completes the load, so that repetitions are reported from then on.
    void DefineCargaInicial(quint8 Valor) override;
    quint8 GetControlaDuplicatas() const { return ControlaDuplicatas; }
    void DefineTamanhoLote(int Valor) { TamanhoLote = Valor > 0 ? Valor : TamanhoLotePadrao; }
    int GetTamanhoLote() const { return TamanhoLote; }
    int GetContador() const { return Contador; }
    // The items the current batch has saved; once a failure stopped it, the ones it kept (those
    // committed before the failure). A stopped batch refuses every later item with Falha and no
    // message, until batch mode is entered again.
    int GetItensGravados() const { return GravadosLote; }
    bool GetLoteInterrompido() const { return LoteInterrompido; }
    int GetChaveAtual() const { return ChaveAtual; }
    // The key of the item last read or saved (empty when none), and the values the database held
    // before the last save (an empty item after an insert).
    QString GetItemAnteriorDK() const { return ItemAnterior.ItemDK; }
    const TVeltItem* GetItemGravado() const { return ItemGravado.get(); }

    void ReabreConsulta(TConsultaFb* Consulta, int Sentido) override;
    int ContaItens();

    // Reads the current row of DataSet into a TVeltItem.
    void LeRegistro(TObjetoColecao Objeto, TConsultaFb* DataSet) override;
    // A row of any source (VELT_ITENS_DO_BENEF and the like) into a work item: the annex flag
    // comes from the row's source; the collection's current key and buffers stay as they are.
    void LeItemBeneficiario(TVeltItem& Item, TConsultaFb* Consulta);

    void Primeiro() override;
    void Anterior() override;
    void Proximo() override;
    void Ultimo() override;
    bool CarregaPrimeiro(TObjetoColecao Objeto) override;
    bool CarregaAnterior(TObjetoColecao Objeto) override;
    bool CarregaProximo(TObjetoColecao Objeto) override;
    bool CarregaUltimo(TObjetoColecao Objeto) override;
    bool CarregaAtual(TObjetoColecao Objeto) override;
    // Browsing: with the current window empty, opens the window that starts at the current key.
    void ReposicionaJanela();

    // Whether the item is stored (by its key when it has one, else by code, beneficiary and
    // process data). On screen, an item whose beneficiary is stored but has no name takes the
    // stored name (and the process data) even when the item itself is not stored.
    bool LocalizaItem(TVeltItem& Item);
    bool CarregaItem(TVeltItem& Item);
    // A TResultado. Raises EColecaoError 92 when a stored item is changed onto the code and
    // beneficiary of another stored item, or an item whose row is gone (deleted elsewhere) has
    // those of a stored item, before anything is written. Browsing, the collection stands on the
    // row saved afterwards, as stored.
    TResultado SalvaItem(TVeltItem& Item);
    bool ExcluiItem(TVeltItem& Item);
    // Adds every item of the statement's beneficiary, in all sources, to the statement.
    void CarregaItensComprovante(TComprovante& Comprovante);
    void CarregaJudiciais(TVeltItem& Item);
    void LimpaJudiciais(TVeltItem& Item);
    bool SalvaJudiciais(TVeltItem& Item, bool Excluir);
    void AcrescentaLinha();
    // After an import: the index statistics, then the database back to synchronous writes.
    void AtualizaEstatisticas(const TProgresso& Progresso);

    // The values rules in force for an item: which rows keep their values and whether the
    // thirteenth salary is kept.
    struct TRegrasValores {
        bool DecimoTerceiro = false;
        bool Deducoes = false;
        bool Judiciais = false;       // deposits
        bool JudiciaisPessoa = false; // suspended income and tax, compensations
        bool DeducoesJudiciais = false;
        bool operator==(const TRegrasValores&) const = default;
    };
    static TRegrasValores RegrasDe(const TVeltItem& Item);

    // A court process's kind changed: every item of Anexo read by its key, given the code Codigo and
    // saved on its own. Solta runs once the keys are read, before the source's collections are let
    // go (whoever holds an item of them lets it go there). 0 when every item went; else the message
    // number of the code's refusal, or FalhaRecodificacao when a save failed; a save's EColecaoError
    // reaches the caller. The first that fails stops the rest.
    static constexpr quint16 FalhaRecodificacao = 0xFFFF;
    static quint16 RecodificaItens(TVelt& Velt, TVeltAnexo& Anexo, const QString& Codigo,
                                   const std::function<void()>& Solta = {});

    // For the tests only, which stop or fail a save at these points; the program never sets it.
    enum class TPontoTeste { AntesDeGravar, AposConfirmar, AntesDosNomes };
    using TGanchoTeste = std::function<void(TPontoTeste)>;
    static void DefineGanchoTeste(TGanchoTeste Gancho);

private:
    // A beneficiary's identifier as an identity keeps it: taken whole from an item, or as the
    // program stored it (the base and the kind the beneficiary was bound to), its check digits and
    // mask then worked out the first time they are asked for, as the beneficiary itself does.
    class TNiLido {
    public:
        static std::shared_ptr<const TNiLido> Completo(QString Formatado, QString SemDV, quint8 Tipo);
        static std::shared_ptr<const TNiLido> Gravado(QString Base, quint8 Ligacao, bool SomenteMatriz);
        bool MesmoGravado(const QString& OutraBase, quint8 OutraLigacao, bool OutroSomenteMatriz) const {
            return FGravado && FLigacao == OutraLigacao && FSomenteMatriz == OutroSomenteMatriz &&
                   FBase == OutraBase;
        }
        const QString& NiFormatado() const {
            Completa();
            return FFormatado;
        }
        const QString& NiSemDV() const {
            Completa();
            return FSemDV;
        }
        quint8 TipoNi() const {
            Completa();
            return FTipo;
        }

    private:
        void Completa() const {
            if (FPendente)
                CompletaGravado();
        }
        void CompletaGravado() const;

        bool FGravado = false; // made from a stored base (else taken whole from an item)
        QString FBase;
        quint8 FLigacao = 0;
        bool FSomenteMatriz = false;
        // Kept once worked out.
        mutable bool FPendente = false;
        mutable QString FFormatado, FSemDV;
        mutable quint8 FTipo = 0;
    };
    // What is compared of the item last read or saved.
    struct TIdentidade {
        QString ItemDK, Codigo, Nome, Processo, Vara, Municipio;
        std::shared_ptr<const TNiLido> Ni;
        QString NiFormatado() const { return Ni ? Ni->NiFormatado() : QString(); }
        QString NiSemDV() const { return Ni ? Ni->NiSemDV() : QString(); }
        quint8 TipoNi() const { return Ni ? Ni->TipoNi() : 0; }
        void Limpa() { *this = TIdentidade(); }
    };
    struct TParametrosItem;
    struct TParametrosJudicial;
    struct TColunasItem;
    struct TCodigosDoAno {
        QString Ano, Anexo;
        QHash<QString, std::optional<TCodigoRetencao>> Codigos;
    };
    // A code record read lately, and the rules of its items for persons [0] and companies [1].
    struct TCodigoLido {
        TCodigoRetencao Busca, Completo;
        // The code as the row that brought it held it, when that was a text column (Numero: the
        // same bytes as one number, when they are eight or fewer).
        QByteArray Bytes;
        quint64 Numero = 0;
        int Conjunto = -1;
        struct TRegrasDoAno {
            std::optional<TRegrasValores> Regras;
            QString Ano;
        } Regras[2];
    };
    static constexpr std::size_t QtdeCodigosLidos = 64;
    enum class TLocalizacao { Erro, NaoAchou, Achou };

    void EncerraColecao() override;

    bool Montada() const { return FMontada; }
    void AtualizaFonte();
    QVariant ChaveFonte() const;
    TConsultaFb* ConsultaDeLocalizacao() const;
    std::unique_ptr<TConjuntoFb> NovaJanela(const QString& Sql);
    void LiberaJanelas();
    // One of the browsing windows (the main query too while browsing).
    bool EhJanela(const TConsultaFb* Consulta) const;
    // The judicial values of the item of key Chave read from the browsing window Janela, from the
    // rows read ahead for that window, stored silently over values already zeroed (the caller tells
    // the sums).
    void CarregaJudiciaisDaJanela(TVeltItem& Item, TConsultaFb* Janela, int Chave);

    bool Carrega(TObjetoColecao Objeto, TMovimento Movimento);
    // Opens Janela at the current key (previous or next window); true when it has rows.
    bool AbreJanelaVizinha(TConjuntoFb* Janela);
    bool AbreJanelaSeFechada(TConjuntoFb* Janela);
    void MoveNaJanela(bool Avanca);

    void LeItem(TVeltItem& Item, TConsultaFb* DataSet, const QString& IndicadorCodigo);
    // Whether a whole read of this source gains by the names' scan.
    bool VarreduraCompensa();
    // The names' scan and lookup of a whole read, or none.
    void PreparaNomes(bool Inteira);
    // The name of the row's beneficiary in a whole read (the scan made at each opening of the
    // sequential query); false when this read joins the names to its rows.
    bool NomeDaLeituraInteira(TConsultaFb* DataSet, const TLinhaFb& Linha, QString& Nome);
    // After a save in a whole read: the saved beneficiary's name as now stored.
    void AtualizaNomeGravado(const QString& TipoNi, const QString& Ni);
    // The one beneficiary's row through ConsultaNome, left open; false when it has none.
    bool LeNomeGuardado(const QString& TipoNi, const QString& Ni);
    // In a sequential read, the judicial row of the item just read comes from a cursor that walks
    // the source's judicial rows in the items' order. Acompanha tells whether that cursor followed
    // (otherwise the caller looks the row up by itself); the result is the cursor standing on the
    // item's row, or null when the item has none.
    TConsultaFb* JudicialDaSequencia(TConsultaFb* DataSet, int Chave, bool& Acompanha);
    void AvancaJudicialDaSequencia();
    const TColunasItem& ColunasDe(TConsultaFb* DataSet);
    void CompletaCodigo(TCodigoRetencao& Codigo);
    TCodigoLido* LeCodigo(TCodigoRetencao& Codigo, const TLinhaFb& Linha, int Coluna,
                          const QString& AnexoCodigo);
    TRegrasValores RegrasDoItemLido(const TVeltItem& Item, TCodigoLido* Lido);
    void GuardaIdentidadeLida(const TVeltItem& Item);
    QString AnexoDosCodigos() const;

    // Opens Consulta on the item (by its key when PelaChave and it has one).
    TLocalizacao Localiza(const TVeltItem& Item, bool PelaChave, TConsultaFb* Consulta);
    // LocalizaItem: the lookup of the mode, and on screen the stored name for a new item.
    TLocalizacao LocalizaComNome(TVeltItem& Item, TConsultaFb*& Consulta);
    static TIdentidade IdentidadeDe(const TVeltItem& Item);
    static bool MesmoItem(const TVeltItem& Item, const TIdentidade& Outro);

    TParametrosItem& ParametrosItem();
    TParametrosJudicial& ParametrosJudicial();
    // Whether a save sends a new row or replaces the one stored.
    enum class TModoGravacao { Inclusao, Alteracao };
    // Chave: of the row saved.
    bool AtualizaJanelaAposSalvar(TVeltItem& Item, TModoGravacao Modo, const QString& Chave);
    // Every browsing window closed, to be read again at the current key when next used: a save
    // changed a stored row that they may hold as it was.
    void DescartaJanelas();
    void SalvaJudiciaisDoItem(TVeltItem& Item);
    // Whether the stored row, read into ItemGravado, was stored under other rules than Item is
    // saved by, or holds values its own rules forbid.
    bool RegrasDoGravadoMudaram(const TVeltItem& Item) const;
    // The summary of the source and the declaration's total wait for a recomputation.
    void MarcaResumosParaRecalculo();
    void AtualizaResumos(const TVeltItem& Antes, TVeltItem& Depois, bool Incluido);
    // ItemGravado: the stored values of the item that Consulta stands on, or none.
    void GuardaGravado(TConsultaFb* Consulta);
    void LimpaGravado();
    // The source's summary into RESUMOS (through the declaration's summaries collection), committed
    // with what is pending; false when not stored.
    bool SalvaResumo();
    // Commits what is pending with the summary (only a current one unless MesmoNaoCorrente); false
    // when the commit failed.
    bool ConfirmaComResumo(bool MesmoNaoCorrente = false);
    // Before a query is reopened: a batch's pending items go with their summary.
    void ConfirmaPendentes();
    // Runs the save procedure of the item (the tests may make it fail first).
    bool GravaLinha();
    TResultado InterrompeLote();
    void GuardaConfirmado();
    void FechaJanelasDeFora();

    // One statement run once (work table, staging, statistics); the commit is the caller's.
    bool ExecutaUmComando(const QString& Sql);
    void ConcluiCargaInicial();
    void EncerraLote();
    void DefineModoEscritaSincrono();

    TVeltAnexo& Anexo;
    bool FMontada = false;
    int Contador = 0;
    int TamanhoLote = TamanhoLotePadrao;
    quint8 ModoSequencial = 0;
    QString IndicadorAnexo;
    quint8 Ordem = OrdemEntrada;
    bool LeituraInteira = false;
    quint8 ControlaDuplicatas = 0;
    TIdentidade ItemAnterior;
    std::unique_ptr<TVeltItem> ItemGravado;
    bool ItemGravadoLimpo = false;
    // The stored row read into ItemGravado held values its rules forbid (left by an earlier
    // version): the buffer does not hold all that the row did.
    bool GravadoForaDasRegras = false;
    // While a stored row is read into ItemGravado, where the read tells that it dropped a value.
    bool* FDescarte = nullptr;
    std::unique_ptr<TConsultaFb> ConsultaJudiciais;
    std::unique_ptr<TConsultaFb> ConsultaJudiciaisSequencia;
    // Rows of the sequential query that the judicial cursor has followed (-1: out of step).
    int LinhasAcompanhadas = -1;
    bool JudicialPendente = false;
    // Browsing: the judicial rows of the keys of the current window, read once for the items of
    // that window that have any. They belong to that opening of that window and are dropped on
    // every change.
    struct TJudiciaisDaJanela {
        const TConsultaFb* Janela = nullptr;
        quint64 Abertura = 0;
        int Desde = 0; // the keys read, both included
        int Ate = -1;
        std::vector<int> Chaves; // of the rows held, in order
        bool Falhou = false;     // the rows could not be read (and that was said)
    };
    std::unique_ptr<TConjuntoFb> ConsultaJudiciaisAdiante;
    TJudiciaisDaJanela FJudiciaisDaJanela;
    // The whole read's names: the opening of the sequential query they were read for, the scan
    // and the lookup of one beneficiary (a save in the middle of the walk, a scan that failed).
    std::unique_ptr<TNomesBeneficiarios> FNomes;
    quint64 AberturaDosNomes = 0;
    bool NomesFalharam = false;
    std::unique_ptr<TConsultaFb> ConsultaNomes;
    std::unique_ptr<TConsultaFb> ConsultaNome;
    std::unique_ptr<TConsultaFb> ConsultaItensBeneficiario;
    std::unique_ptr<TConsultaFb> ConsultaLocalizacao;
    std::unique_ptr<TProcedimentoFb> ProcedimentoJudicial;
    std::unique_ptr<TServicosFb> ServicoConfiguracao;
    std::unique_ptr<TParametrosItem> FParametrosItem;
    std::unique_ptr<TParametrosJudicial> FParametrosJudicial;
    std::vector<std::pair<TConsultaFb*, std::unique_ptr<TColunasItem>>> FColunas;
    std::vector<TCodigosDoAno> FCodigos;
    std::vector<std::unique_ptr<TCodigoLido>> FCodigosLidos; // the most recent first
    // The identifier of the row read last when it was loaded as stored (null otherwise), and what
    // the identities of a run of rows of that beneficiary share of it.
    QString FNiDaLinha;
    std::shared_ptr<const TNiLido> FNiLido;
    QString FFonteDK;
    QVariant FChaveFonte; // ChaveFonte() of FFonteDK

    bool LoteInterrompido = false;
    int GravadosLote = 0;
    int ConfirmadosLote = 0;
    std::unique_ptr<TResumo> ResumoConfirmado;
    std::unique_ptr<TResumo> TotalConfirmado;

    static inline TGanchoTeste GanchoTeste;
};

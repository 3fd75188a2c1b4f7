/*
 * Finds, reads, saves and deletes the annex sources of a declaration's database. One main query
 * serves both the walk and the searches, so the statement last prepared decides which rows a
 * search can reach. Whatever row is reached goes through one reader, which fills the object,
 * remembers its key and copies it to the collection's current annex. Saves and deletions run
 * stored procedures and then close the main query or prepare it again, and the count is kept in
 * step beside them. When the database is unusable the constructor leaves Velt null, and searches
 * and writes stop at that null pointer.
 */
#include "IBColecaoAnexo.h"

#include "AnexoFC.h"
#include "IBColecaoResumo.h"
#include "RecursosBanco.h"
#include "UtilColecoes.h"
#include "Velt.h"
#include "db/ConjuntoFb.h"
#include "db/ProcedimentoFb.h"

namespace {

const QString SelecaoFontes = QStringLiteral("Select * from FONTES");
const QString ContagemFontes = QStringLiteral("Select count(*) As Total from FONTES");
// The source with key 1 is not an annex. The lists and counts of annexes share this filter, so
// that they cover the same rows.
const QString SoAnexos = QStringLiteral("where FONTE_DK > 1");
// Begins with "and", so it can only follow SoAnexos in a statement.
const QString DoTipo = QStringLiteral("and IN_TIPO = :IN_TIPO");

QString Coluna(TConsultaFb& DataSet, const char* Nome) {
    return DataSet.CampoPorNome(QString::fromLatin1(Nome)).GetTexto();
}

// "1" for a person, "2" for a company or a process number.
QString PessoaOuNao(const TContribuinte& Contribuinte) {
    return Contribuinte.GetTipoNi() == NiCpf ? QStringLiteral("1") : QStringLiteral("2");
}

// Unlike PessoaOuNao this has a third result: a lawyer whose identifier is of neither kind is
// stored with an empty kind, which Le does not take for a 1 or a 2.
QString TipoDoAdvogado(const TAdvogadoAnexo& Advogado) {
    switch (Advogado.GetTipoNi()) {
    case NiCpf:
        return QStringLiteral("1");
    case NiCnpj:
        return QStringLiteral("2");
    default:
        return {};
    }
}

} // namespace

TColecaoAnexo::TColecaoAnexo(TVelt& Velt) : TColecao(TransacaoDeclaracaoDe(Velt)) {
    AbreBancoDeclaracao(NomeBancoDaDeclaracao(Velt), false);
    // Leaves Velt, AnexoAtual and the statements unset; the null Velt is what later keeps the
    // searches and writes away from the database.
    if (ErroBancoDeclaracao)
        return;
    this->Velt = &Velt;
    AnexoAtual = std::make_unique<TAnexoFC>(&Velt);
    // One procedure saves new and stored annexes alike; GravaAnexo passes a key only for an annex
    // that has one.
    Procedimento = std::make_unique<TProcedimentoFb>(TransacaoDeclaracao, QStringLiteral("INCLUI_ATU_FONTE"));
    PreparaConsultaAnexos();
    ConsultaComando->SetSql(QStringLiteral("EXECUTE PROCEDURE EXCLUI_FONTE(:FONTE_DK)"));
}

std::unique_ptr<TColecaoAnexo> TColecaoAnexo::CreateTipo(TVelt& Velt, quint8) {
    return std::make_unique<TColecaoAnexo>(Velt);
}

TColecaoAnexo::~TColecaoAnexo() {
    Fecha();
}

// ---- Queries -------------------------------------------------------------------------------------

void TColecaoAnexo::EsqueceContagem() {
    // Another statement counts other rows.
    Total = -1;
    // Le empties the object when both ends are flagged, so flags left by an empty result would
    // hide the rows of the next statement.
    FlagInicio = 0;
    FlagFim = 0;
}

void TColecaoAnexo::PreparaConsultaAnexos() {
    EsqueceContagem();
    ConsultaPrincipal->SetSql(
        QStringList{SelecaoFontes, SoAnexos, QStringLiteral("order by IN_TIPO, NR_PF_PJ")});
    ConsultaTotal->SetSql(QStringList{ContagemFontes, SoAnexos});
}

// A search made after this sees one kind only: an annex of the other kind is not found until
// PreparaConsultaAnexos runs again. The kind is bound on both queries, or the count would not
// match the list.
void TColecaoAnexo::PreparaConsultaTipo(quint8 Tipo) {
    EsqueceContagem();
    ConsultaPrincipal->SetSql(
        QStringList{SelecaoFontes, SoAnexos, DoTipo, QStringLiteral("order by IN_PF_PJ, NR_PF_PJ")});
    ConsultaPrincipal->ParametroPorNome(QStringLiteral("IN_TIPO")).SetInteiro(Tipo);
    ConsultaTotal->SetSql(QStringList{ContagemFontes, SoAnexos, DoTipo});
    ConsultaTotal->ParametroPorNome(QStringLiteral("IN_TIPO")).SetInteiro(Tipo);
}

void TColecaoAnexo::PreparaConsultaImpressao() {
    // Only the list changes here. ConsultaTotal, Total and the flags stay as they were, so the
    // test for an empty collection still rests on the statement prepared before.
    ConsultaPrincipal->SetSql(QStringLiteral("Select * from FONTES_IMPRESSAO"));
}

void TColecaoAnexo::ReabreConsulta(TConsultaFb* DataSet, int) {
    // AbreConsulta leaves an open dataset as it is, so without this close the old rows would stay.
    // The direction does not matter, since the list is not read in windows.
    DataSet->Fecha();
    AbreConsulta(DataSet);
}

// ---- Reading -------------------------------------------------------------------------------------

void TColecaoAnexo::Le(TAnexoFC& Anexo, TConsultaFb& DataSet, bool Alternativo) {
    // A count of 0 makes both tests true whatever the flags say, and the object is emptied rather
    // than filled from a query without a row. With rows counted, both flags must be set to get
    // here.
    if (NoInicio() && NoFim()) {
        Anexo.LimpaAnexo();
        return;
    }
    try {
        const QString Chave = Coluna(DataSet, "FONTE_DK").trimmed();
        ChaveAtual = Chave.toInt();
        Anexo.SetFonteDK(Chave);
        const auto Tipo = quint8(DataSet.CampoPorNome(QStringLiteral("IN_TIPO")).GetInteiro());
        TContribuinte& Declarante = *Anexo.GetDeclarante();
        // The kind comes first: the declarant's identifier rules and its check against the
        // declaration's own declarant depend on it.
        Anexo.Tipo() = Tipo;
        Declarante.SomenteMatriz = Tipo == AnexoFundo;
        // A fund is identified by a CNPJ, but a court process may be stored under a person, a
        // company or a process number, so its kind is left open before the number is loaded.
        Declarante.SetTipoNi(Tipo == AnexoFundo ? NiCnpj : NiIndeterminado);
        const QString Numero = Coluna(DataSet, "NR_PF_PJ").trimmed();
        const bool Pessoa = Coluna(DataSet, "IN_PF_PJ").trimmed() == u"1";
        // Numbers are stored without check digits. A CPF has 11 digits, 2 of them check digits, so
        // a person's number is cut to 9 characters; any other source may use up to 17, and shorter
        // text passes whole.
        Declarante.CarregaNiSemDV(Numero.left(Pessoa ? 9 : 17));
        Declarante.Nome.CarregaNome(Coluna(DataSet, "NM_NM_EMPR"));
        if (!Pessoa) {
            const QString Advogado = Coluna(DataSet, "NR_ADVOGADO").trimmed().left(17);
            // A lawyer that is not stored is none: a reused annex must not keep another's.
            if (Advogado.isEmpty() && !Alternativo) {
                Anexo.Advogado.LimpaAdvogado();
            } else {
                Anexo.Advogado.CarregaNiSemDV(Advogado);
                if (Alternativo) {
                    // The stored kind is applied after the number, so that it prevails. Text other
                    // than 1 or 2, such as the empty kind GravaAnexo can write, leaves the kind as
                    // it is after loading the number.
                    const QString TipoAdvogado = Coluna(DataSet, "IN_PF_PJ_ADVOGADO").trimmed();
                    if (TipoAdvogado == u"1" || TipoAdvogado == u"2")
                        Anexo.Advogado.SetTipoNi(quint8(TipoAdvogado.toInt()));
                }
                Anexo.Advogado.Nome.CarregaNome(Coluna(DataSet, "NM_ADVOGADO"));
            }
        } else {
            Anexo.Advogado.LimpaAdvogado();
        }
    } catch (const EBancoFb& e) {
        // The object may be half filled and ChaveAtual already changed at this point. Returning
        // here leaves AnexoAtual as it was and the summary unread.
        ExibeFalhaBanco(QStringLiteral("Não foi possível abrir a consulta. "), e.Mensagem());
        ErroDaColecao() = true;
        return;
    }
    if (AnexoAtual)
        Anexo.CopiaPara(*AnexoAtual);
    if (!Alternativo && Velt)
        if (TColecaoResumo* Resumos = Velt->GetColecaoResumos())
            Resumos->CarregaResumo(*Anexo.GetResumo());
}

void TColecaoAnexo::LeRegistro(TObjetoColecao Objeto, TConsultaFb* DataSet) {
    if (auto* Anexo = Objeto.Como<TAnexoFC>(); Anexo && DataSet)
        Le(*Anexo, *DataSet, false);
}

void TColecaoAnexo::LeRegistroAlternativo(TObjetoColecao Objeto, TConsultaFb* DataSet) {
    if (auto* Anexo = Objeto.Como<TAnexoFC>(); Anexo && DataSet)
        Le(*Anexo, *DataSet, true);
}

// ---- Locating ------------------------------------------------------------------------------------

bool TColecaoAnexo::LocalizaAnexo(TVeltAnexo& Anexo) {
    // A query that is already open is searched as it stands, without reading the table again. This
    // is why GravaAnexo closes it after a write.
    if (!Velt || !AbreConsulta(ConsultaPrincipal.get()))
        return false;
    // The cast is not checked: ConsultaPrincipal must remain the buffered set built by the base
    // class, and a forward-only query must not take its place in this collection.
    auto& Conjunto = static_cast<TConjuntoFb&>(*ConsultaPrincipal);
    // A key decides alone. An annex whose identifier was edited is still found by its key, and a
    // key that is not stored gives false without trying the declarant.
    if (Anexo.TemFonteDK())
        return LocalizaLinha(Conjunto, QStringLiteral("FONTE_DK"), {Anexo.GetFonteDK().toLongLong()}, false,
                             ErroDaColecao());
    TContribuinte& Declarante = *Anexo.GetDeclarante();
    if (!LocalizaLinha(Conjunto, QStringLiteral("IN_PF_PJ;NR_PF_PJ"),
                       {PessoaOuNao(Declarante), Declarante.GetNiSemDV()}, false, ErroDaColecao()))
        return false;
    // A name already present is kept: SalvaAnexo searches just before it writes, and filling the
    // name from the row would put the old name back over an edited one.
    if (Declarante.Nome.GetTexto().isEmpty())
        Declarante.Nome.CarregaNome(Coluna(Conjunto, "NM_NM_EMPR"));
    return true;
}

bool TColecaoAnexo::CarregaAnexo(TAnexoFC& Anexo) {
    if (!LocalizaAnexo(Anexo))
        return false;
    // Reached only when the row was found, so a failed search leaves the object's collections
    // alone. The search has placed the query on the row that LeRegistro then reads.
    Anexo.LiberaColecoes();
    LeRegistro(Anexo, ConsultaPrincipal.get());
    return true;
}

bool TColecaoAnexo::LocalizaRaiz(const QString& Tipo, const QString& Raiz, int TipoAnexo) {
    if (!Velt || !AbreConsulta(ConsultaPrincipal.get()))
        return false;
    // The root is just the first part of a CNPJ, while the column holds the longer number; the
    // searches by whole number above pass false where this one passes true.
    return LocalizaLinha(static_cast<TConjuntoFb&>(*ConsultaPrincipal),
                         QStringLiteral("IN_PF_PJ;NR_PF_PJ;IN_TIPO"), {Tipo, Raiz, TipoAnexo}, true,
                         ErroDaColecao());
}

bool TColecaoAnexo::LocalizaRaizOutroTipo(const TAnexoFC& Anexo) {
    const TContribuinte& Declarante = *Anexo.GetDeclarante();
    // A fund is looked up among the court processes, any other annex among the funds. The main
    // query must therefore list both kinds, as PreparaConsultaAnexos leaves it.
    return LocalizaRaiz(QString::number(Declarante.GetTipoNi()), Declarante.GetRaizCnpj(),
                        Anexo.GetTipoAnexo() == AnexoFundo ? AnexoJudicial : AnexoFundo);
}

bool TColecaoAnexo::LocalizaAdvogadoEntreFundos(const TAnexoFC& Anexo) {
    return LocalizaRaiz(QStringLiteral("2"), Anexo.Advogado.GetRaizCnpj(), AnexoFundo);
}

// ---- Writing -------------------------------------------------------------------------------------

void TColecaoAnexo::IncrementaTotal() {
    // Must run before the row is written: with 3 annexes stored Total becomes 4 without another
    // count. Run afterwards with the count forgotten, it would count 4 and give 5.
    Total = ObtemTotal() + 1;
    // A collection that was empty may have both flags set, and would go on looking empty after its
    // first annex.
    FlagInicio = 0;
    FlagFim = 0;
}

bool TColecaoAnexo::GravaAnexo(TAnexoFC& Anexo) {
    if (!Velt || !Velt->TemFonteDK())
        return false;
    const TContribuinte& Declarante = *Anexo.GetDeclarante();
    const bool Pessoa = Declarante.GetTipoNi() == NiCpf;
    // The lengths are checked before the transaction is touched. A person's annex is stored
    // without a lawyer, so a lawyer's name left in the object is not measured.
    if (!CabemNasColunas({{"Nome do anexo", Declarante.Nome.GetTexto(), 85},
                          {"Nome do advogado", Pessoa ? QString() : Anexo.Advogado.Nome.GetTexto(), 150}}))
        return false;
    // If the shared transaction is already active, this commits its pending changes before the
    // annex is written.
    IniciaTransacao();
    const bool Executou =
        ExecutaComParametros(*this, Procedimento.get(), ErroDaColecao(), [&](TProcedimentoFb& p) {
            if (Anexo.TemFonteDK())
                p.ParametroPorNome(QStringLiteral("FONTE_DK")).SetInteiro(Anexo.GetFonteDK().toLongLong());
            p.ParametroPorNome(QStringLiteral("IN_PF_PJ")).SetTexto(PessoaOuNao(Declarante));
            p.ParametroPorNome(QStringLiteral("NR_PF_PJ")).SetTexto(Declarante.GetNiSemDV());
            p.ParametroPorNome(QStringLiteral("NM_NM_EMPR")).SetTexto(Declarante.Nome.GetTexto());
            p.ParametroPorNome(QStringLiteral("IN_TIPO")).SetInteiro(Anexo.GetTipoAnexo());
            const TAdvogadoAnexo& Advogado = Anexo.Advogado;
            // A person's annex is written with three empty lawyer fields whatever the object
            // holds, matching Le, which clears the lawyer of such a row.
            p.ParametroPorNome(QStringLiteral("IN_PF_PJ_ADVOGADO"))
                .SetTexto(Pessoa ? QString() : TipoDoAdvogado(Advogado));
            p.ParametroPorNome(QStringLiteral("NR_ADVOGADO"))
                .SetTexto(Pessoa ? QString() : Advogado.GetNiSemDV());
            p.ParametroPorNome(QStringLiteral("NM_ADVOGADO"))
                .SetTexto(Pessoa ? QString() : Advogado.Nome.GetTexto());
        });
    if (!Executou)
        return false;
    const QString Chave = SaidaProcedimento(*Procedimento, QStringLiteral("FONTE_DK_OUT"));
    // A new annex learns its key here, before SalvaAnexo goes on to save its summary.
    Anexo.SetFonteDK(Chave);
    ChaveAtual = Chave.toInt();
    SalvaAlteracoes();
    // The rows read before are not what is stored now: the next search reads them again.
    ConsultaPrincipal->Fecha();
    return true;
}

bool TColecaoAnexo::SalvaAnexo(TAnexoFC& Anexo) {
    // A stored annex is overwritten and leaves here, its summary and the count untouched; the
    // steps below are for a new one.
    if (LocalizaAnexo(Anexo))
        return GravaAnexo(Anexo);
    IncrementaTotal();
    if (!GravaAnexo(Anexo)) {
        // Takes back the increment: -1 makes the next ObtemTotal count the rows again.
        Total = -1;
        return false;
    }
    TResumo& Resumo = *Anexo.GetResumo();
    Resumo.Zera();
    if (TColecaoResumo* Resumos = Velt->GetColecaoResumos())
        Resumos->SalvaResumo(Resumo);
    return true;
}

bool TColecaoAnexo::ExcluiAnexo(const TAnexoFC& Anexo) {
    // Deletes by key only; an annex that merely has the same declarant is not looked up.
    if (!Velt || !Anexo.TemFonteDK())
        return false;
    ConsultaComando->ParametroPorNome(QStringLiteral("FONTE_DK")).SetInteiro(Anexo.GetFonteDK().toLongLong());
    if (!ExecutaComando(ConsultaComando.get()))
        return false;
    // Back to every annex, counted again when next asked.
    PreparaConsultaAnexos();
    // Retaining keeps the transaction active for the other collections that share it.
    SalvaAlteracoesRetendo();
    return true;
}

bool TColecaoAnexo::ExcluiAnexosTipo(quint8 Tipo) {
    if (!Velt)
        return false;
    // A command of its own, because ConsultaComando keeps the statement that ExcluiAnexo relies
    // on.
    TConsultaFb Comando(TransacaoDeclaracao,
                        QStringLiteral("EXECUTE PROCEDURE EXCLUI_TIPO_FONTE(:TIPO_FONTE)"));
    Comando.ParametroPorNome(QStringLiteral("TIPO_FONTE")).SetInteiro(Tipo);
    if (!ExecutaComando(&Comando))
        return false;
    SalvaAlteracoesRetendo();
    // Unlike ExcluiAnexo, this keeps the prepared statement and its filter; just the count and the
    // rows are read afresh.
    Total = -1;
    ConsultaPrincipal->Fecha();
    return true;
}

int TColecaoAnexo::ValorTemporario(const QString& Sql, const QString& Parametro, qint64 Valor,
                                   const QString& NomeColuna) {
    if (!Velt)
        return 0;
    // A separate query leaves the statement and position of the main one alone. The result 0 also
    // covers no row and a failure, so from ObtemTipoAnexo it is not proof of a stored fund.
    TConsultaFb Consulta(TransacaoDeclaracao, Sql);
    Consulta.ParametroPorNome(Parametro).SetInteiro(Valor);
    if (!AbreConsulta(&Consulta))
        return 0;
    try {
        return Consulta.Fim() ? 0 : int(Consulta.CampoPorNome(NomeColuna).GetInteiro());
    } catch (const EBancoFb&) {
        return 0;
    }
}

int TColecaoAnexo::ContaAnexosTipo(quint8 Tipo) {
    // The line break keeps the pieces apart; joined without it, the table name would run into
    // "where".
    return ValorTemporario(QStringList{ContagemFontes, SoAnexos, DoTipo}.join(u'\n'),
                           QStringLiteral("IN_TIPO"), Tipo, QStringLiteral("Total"));
}

int TColecaoAnexo::ObtemTipoAnexo(const QString& FonteDK) {
    bool Numero = false;
    const qint64 Chave = FonteDK.trimmed().toLongLong(&Numero);
    // Empty or non-numeric text gives 0 without asking the database.
    if (!Numero)
        return 0;
    return ValorTemporario(QStringLiteral("Select IN_TIPO from FONTES\nwhere FONTE_DK = :FONTE_DK"),
                           QStringLiteral("FONTE_DK"), Chave, QStringLiteral("IN_TIPO"));
}

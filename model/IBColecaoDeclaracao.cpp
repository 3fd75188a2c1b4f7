/*
 * Shared base of the collections that work on the open declaration's database. Queries are filled
 * and opened through AbreCom or AbreParaChave and read through BuscaTodas or Situacao; procedures
 * go through ChamaProcedimento. Exceptions caught on the way become a message, the collection's
 * error flag and a false or -1, so callers test results instead of catching.
 */
#include "IBColecaoDeclaracao.h"

#include "NomesArquivos.h"
#include "RecursosBanco.h"
#include "Velt.h"
#include "db/ConjuntoFb.h"
#include "db/ErroBancoFb.h"
#include "db/ProcedimentoFb.h"

namespace {
const QString TextoAbrirConsulta = QStringLiteral("Não foi possível abrir a consulta. ");
} // namespace

TColecaoDeclaracao::TColecaoDeclaracao(TVelt& Velt) : TColecao(TransacaoDeclaracaoDe(Velt)), Velt(Velt) {
    AbreBancoDeclaracao(NomeBancoDeclaracao(Velt.GetDeclarante()->GetNi(), Velt.GetAnoRetencao()), false);
    // The global flag is copied right after the opening it describes; a database that becomes
    // usable later does not revive this collection.
    FSemBanco = ErroBancoDeclaracao;
    // Nothing to count in an empty collection.
    if (FSemBanco)
        ConsultaTotal.reset();
}

void TColecaoDeclaracao::ReabreConsulta(TConsultaFb* DataSet, int) {
    if (!DataSet || FSemBanco)
        return;
    SalvaAlteracoesRetendo();
    DataSet->Fecha();
    AbreConsulta(DataSet);
}

bool TColecaoDeclaracao::Falha(const QString& Texto, const std::exception& Erro) {
    // The engine's own exception carries its message ready as a QString; any other gives bytes in
    // the local encoding.
    const auto* e = dynamic_cast<const EBancoFb*>(&Erro);
    ExibeFalhaBanco(Texto, e ? e->Mensagem() : QString::fromLocal8Bit(Erro.what()));
    ErroDaColecao() = true;
    return false;
}

bool TColecaoDeclaracao::FalhaConsulta(const std::exception& Erro) {
    return Falha(TextoAbrirConsulta, Erro);
}

bool TColecaoDeclaracao::PreparaProcedimento(TProcedimentoFb& Procedimento) {
    // An empty function makes ChamaProcedimento stop after preparing.
    return ChamaProcedimento(Procedimento, {});
}

bool TColecaoDeclaracao::ChamaProcedimento(TProcedimentoFb& Procedimento,
                                           const std::function<void(TProcedimentoFb&)>& Preenche) {
    if (ErroBancoPrincipal || FSemBanco)
        return false;
    // Preparing reads the procedure's parameters from the database: it fails as the call would.
    try {
        Procedimento.Prepara();
        if (Preenche)
            Preenche(Procedimento);
    } catch (const std::exception& e) {
        return Falha(QStringLiteral("Não foi possível executar a procedure ") + Procedimento.GetNome() +
                         QStringLiteral(". "),
                     e);
    }
    return !Preenche || ExecutaProcedure(&Procedimento);
}

bool TColecaoDeclaracao::BuscaTodas(TConjuntoFb& Conjunto) {
    try {
        Conjunto.BuscaTodos();
        return true;
    } catch (const std::exception& e) {
        // Closing keeps callers from reading a partly fetched set, since they test whether it is
        // open.
        Conjunto.Fecha();
        return FalhaConsulta(e);
    }
}

bool TColecaoDeclaracao::AbreCom(TConsultaFb& Consulta, const std::function<void(TConsultaFb&)>& Preenche) {
    // The close comes before the test for a database, so a failed attempt never leaves the rows of
    // an earlier key open.
    Consulta.Fecha();
    if (FSemBanco)
        return false;
    try {
        Preenche(Consulta);
    } catch (const std::exception& e) {
        return FalhaConsulta(e);
    }
    return AbreConsulta(&Consulta);
}

bool TColecaoDeclaracao::AbreParaChave(TConsultaFb& Consulta, const QString& Nome, const QString& Chave) {
    // The key bound last tells whose rows are open, so a search for the same beneficiary costs no
    // new query.
    const TParametroFb* Parametro = Consulta.BuscaParametro(Nome);
    if (Consulta.EstaAberta() && Parametro && Parametro->GetTexto() == Chave)
        return true;
    return AbreCom(Consulta, [&](TConsultaFb& c) { c.ParametroPorNome(Nome).SetTexto(Chave); });
}

void TColecaoDeclaracao::DefineTextoOuNulo(TParametroFb& Parametro, const QString& Texto, int Tamanho) {
    if (Texto.isEmpty())
        Parametro.SetNulo();
    else
        Parametro.SetTexto(Texto.left(Tamanho));
}

int TColecaoDeclaracao::Situacao(TConjuntoFb& Linhas, const QString& Campos, const QVariantList& Valores) {
    try {
        return Linhas.Localiza(Campos, Valores) ? 1 : 0;
    } catch (const std::exception& e) {
        // Once closed, the set is opened afresh by the next AbreParaChave instead of being taken
        // as good.
        Linhas.Fecha();
        FalhaConsulta(e);
        return -1;
    }
}

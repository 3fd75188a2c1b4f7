#include "IBColecaoDeclaracao.h"

#include "NomesArquivos.h"
#include "RecursosBanco.h"
#include "Velt.h"
#include "db/ConjuntoFb.h"
#include "db/ErroBancoFb.h"
#include "db/ProcedimentoFb.h"

TColecaoDeclaracao::TColecaoDeclaracao(TVelt& Velt) : TColecao(TransacaoDeclaracaoDe(Velt)), Velt(Velt) {
    AbreBancoDeclaracao(NomeBancoDeclaracao(Velt.GetDeclarante()->GetNi(), Velt.GetAnoRetencao()), false);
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
    const auto* e = dynamic_cast<const EBancoFb*>(&Erro);
    ExibeFalhaBanco(Texto, e ? e->Mensagem() : QString::fromLocal8Bit(Erro.what()));
    ErroDaColecao() = true;
    return false;
}

bool TColecaoDeclaracao::PreparaProcedimento(TProcedimentoFb& Procedimento) {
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
        Conjunto.Fecha();
        return Falha(QStringLiteral("Não foi possível abrir a consulta. "), e);
    }
}

bool TColecaoDeclaracao::AbreCom(TConsultaFb& Consulta, const std::function<void(TConsultaFb&)>& Preenche) {
    Consulta.Fecha();
    if (FSemBanco)
        return false;
    try {
        Preenche(Consulta);
    } catch (const std::exception& e) {
        return Falha(QStringLiteral("Não foi possível abrir a consulta. "), e);
    }
    return AbreConsulta(&Consulta);
}

/*
 * Gives the collections of a declaration's database their common steps: opening a query for one
 * beneficiary, calling a procedure with filled parameters, and writing the changed parts of a
 * statement. Database exceptions from preparing, filling and reading are caught here and turned
 * into a reported failure and a false or -1 result, so callers test results instead of catching. A
 * derived constructor calls DefineComandos first; when that returns false the collection stays
 * empty and the later calls return without touching the database.
 */
#include "IBColecaoDeclaracao.h"

#include "Comprovante.h"
#include "NomesArquivos.h"
#include "RecursosBanco.h"
#include "Velt.h"
#include "VeltItem.h"
#include "db/ConjuntoFb.h"
#include "db/ErroBancoFb.h"
#include "db/ProcedimentoFb.h"

TColecaoDeclaracao::TColecaoDeclaracao(TVelt& Velt) : TColecao(TransacaoDeclaracaoDe(Velt)), Velt(Velt) {
    AbreBancoDeclaracao(NomeBancoDeclaracao(Velt), false);
    // Kept from this moment on: later changes of ErroBancoDeclaracao do not make an empty
    // collection usable or a usable one empty.
    FSemBanco = ErroBancoDeclaracao;
    // Nothing to count in an empty collection.
    if (FSemBanco)
        ConsultaTotal.reset();
}

bool TColecaoDeclaracao::DefineComandos(const QString& NomeProcedimento, const QString& SqlPrincipal) {
    if (FSemBanco)
        return false;
    ConsultaTotal.reset();
    Procedimento = std::make_unique<TProcedimentoFb>(TransacaoDeclaracao, NomeProcedimento);
    ConsultaPrincipal->SetSql(SqlPrincipal);
    return true;
}

// A statement without a beneficiary gives an empty key, so the searches still run, with an empty
// parameter; PodeGravar is what stops a save.
QString TColecaoDeclaracao::ChaveBeneficiario(const TComprovante& Comprovante) {
    return Comprovante.GetBeneficiario() ? Comprovante.GetBeneficiario()->GetNiSemDV() : QString();
}

bool TColecaoDeclaracao::AbreDoBeneficiario(TConsultaFb& Consulta, const QString& Nome,
                                            const TComprovante& Comprovante) {
    const QString Chave = ChaveBeneficiario(Comprovante);
    return AbreCom(Consulta, [&](TConsultaFb& c) { c.ParametroPorNome(Nome).SetTexto(Chave); }) &&
           !Consulta.EstaVazia();
}

bool TColecaoDeclaracao::GravaPartes(int Qtde, const std::function<TParte(int I)>& Parte,
                                     const std::function<int(int I)>& Situacao,
                                     const std::function<void(TProcedimentoFb&, int I)>& Preenche) {
    // What is stored now decides, not what was read when the statement was loaded.
    ConsultaPrincipal->Fecha();
    for (int I = 0; I < Qtde; ++I) {
        const TParte Estado = Parte(I);
        if (!Estado.Alterada)
            continue;
        // Parts that did not change were skipped above, so a statement without changes does not
        // read the stored rows at all.
        const int NoBanco = Situacao(I);
        if (NoBanco < 0)
            return false;
        const int Excluir = Exclusao(NoBanco == 1, Estado.Padrao);
        // Never stored and equal to what the items give: there is neither a row to delete nor a
        // value worth writing.
        if (Excluir < 0)
            continue;
        const bool Chamou = ChamaProcedimento(*Procedimento, [&](TProcedimentoFb& p) {
            // Set here for all parts, so Preenche supplies just the remaining parameters.
            p.ParametroPorNome(QStringLiteral("EXCLUIR")).SetInteiro(Excluir);
            Preenche(p, I);
        });
        if (!Chamou || !SalvaAlteracoesRetendo())
            return false;
    }
    return true;
}

// Procedimento is null in an empty collection, which makes this the one test a save needs before
// it uses the procedure.
bool TColecaoDeclaracao::PodeGravar(const TComprovante& Comprovante) const {
    const TBeneficiarioVelt* Beneficiario = Comprovante.GetBeneficiario();
    return Procedimento && !Velt.GetVeltDK().isEmpty() && Beneficiario &&
           !Beneficiario->GetNiFormatado().isEmpty();
}

void TColecaoDeclaracao::ReabreConsulta(TConsultaFb* DataSet, int) {
    if (!DataSet || FSemBanco)
        return;
    SalvaAlteracoesRetendo();
    DataSet->Fecha();
    AbreConsulta(DataSet);
}

bool TColecaoDeclaracao::FalhaConsulta(const std::exception& Erro) {
    return FalhaBanco(TextoAbrirConsulta, Erro);
}

bool TColecaoDeclaracao::PreparaProcedimento(TProcedimentoFb& Procedimento) {
    // The empty function makes ChamaProcedimento stop after preparing.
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
        return FalhaBanco(TextoExecutarProcedure(Procedimento.GetNome()), e);
    }
    // Outside the try because ExecutaProcedure gives its own result; the catch above covers
    // preparing and filling.
    return !Preenche || ExecutaProcedure(&Procedimento);
}

bool TColecaoDeclaracao::BuscaTodas(TConjuntoFb& Conjunto) {
    try {
        Conjunto.BuscaTodos();
        return true;
    } catch (const std::exception& e) {
        // Closed so that a set read in part is not taken later for the complete one.
        Conjunto.Fecha();
        return FalhaConsulta(e);
    }
}

bool TColecaoDeclaracao::AbreCom(TConsultaFb& Consulta, const std::function<void(TConsultaFb&)>& Preenche) {
    // Closed even when the collection is empty, so rows of an earlier beneficiary cannot be read
    // after a failed opening.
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

void TColecaoDeclaracao::DefineTextoOuNulo(TParametroFb& Parametro, const QString& Texto, int Tamanho) {
    if (Texto.isEmpty())
        Parametro.SetNulo();
    else
        Parametro.SetTexto(Texto.left(Tamanho));
}

int TColecaoDeclaracao::Guardada(const TComprovante& Comprovante, const QString& Campos,
                                 const QVariantList& Resto) {
    auto* Linhas = dynamic_cast<TConjuntoFb*>(ConsultaPrincipal.get());
    if (!Linhas)
        return -1;
    const QString Chave = ChaveBeneficiario(Comprovante);
    // For "NR_PJ;COD_RETENCAO;MES" this is "NR_PJ", which names both the query's parameter and the
    // first column searched.
    const QString Parametro = Campos.section(u';', 0, 0);
    const TParametroFb* Atual = Linhas->BuscaParametro(Parametro);
    // Open rows are used again only when their parameter holds this beneficiary's key; another
    // beneficiary makes the query open afresh.
    const bool Aberta = Linhas->EstaAberta() && Atual && Atual->GetTexto() == Chave;
    if (!Aberta && !AbreCom(*Linhas, [&](TConsultaFb& c) { c.ParametroPorNome(Parametro).SetTexto(Chave); }))
        return -1;
    try {
        // The values must follow the order of Campos: the key first, then Resto.
        return Linhas->Localiza(Campos, QVariantList{Chave} + Resto) ? 1 : 0;
    } catch (const std::exception& e) {
        // A closed query forces the next call to read again instead of trusting rows that have
        // just failed.
        Linhas->Fecha();
        FalhaConsulta(e);
        return -1;
    }
}

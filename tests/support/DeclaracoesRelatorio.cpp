/*
 * Builds complete declarations for the report tests and stores them through the catalog. Nova
 * fills the header and includes it; Empresa and Pessoa then set flags, save the header again and
 * add items through Item, which works alike on the declaration or on one of its annexes as the
 * source. Both release the collections before returning the declaration. The object keeps each
 * declaration, so the references it hands out end with it, and an unexpected result is reported as
 * a test failure.
 */
#include "DeclaracoesRelatorio.h"

#include "IBColecaoAnexo.h"
#include "IBColecaoVeltItem.h"
#include "Identificadores.h"
#include "VeltItem.h"

#include <gtest/gtest.h>

namespace {
// Factor from the whole reais of TItemRelatorio to the amounts given to SetValor: 1000 goes in as
// 1000 * Escala.
constexpr qint64 Real = TMonetario::Escala;
}

TDeclaracoesRelatorio::TDeclaracoesRelatorio() : Catalogo(std::make_unique<TColecaoVelt>()) {}

TDeclaracoesRelatorio::~TDeclaracoesRelatorio() {
    // Every declaration lets go of its collections while all of them and the catalog still exist;
    // the catalog is freed last.
    for (const auto& d : Declaracoes)
        d->Velt.LiberaColecoes();
    Declaracoes.clear();
    Catalogo.reset();
}

TVelt& TDeclaracoesRelatorio::Nova(const QString& Ni, const QString& Nome, const QString& Ano) {
    auto d = std::make_unique<TDeclaracaoCatalogo>(Ni, Nome, Ano);
    // Fourteen characters mean a CNPJ (8 + 4 + 2 digits); a CPF made by the helper has 11 and gets
    // no responsible person here.
    if (Ni.size() == 14)
        d->Velt.GetRespCnpj()->SetNi(Cpf("222333444"));
    TResponsavel& r = *d->Velt.GetResponsavel();
    r.SetNi(Cpf("333444555"));
    r.Nome.SetTexto(QStringLiteral("ANA DA SILVA"));
    r.Telefone.DDD.CarregaDDD(QStringLiteral("61"));
    r.Telefone.Numero.CarregaNumero(QStringLiteral("32145678"));
    EXPECT_TRUE(Catalogo->IncluiDeclaracao(d->Velt));
    // The vector holds pointers, so a reference returned earlier stays valid when it grows. A
    // declaration whose inclusion failed is kept too, so the caller still gets a live object.
    Declaracoes.push_back(std::move(d));
    return Declaracoes.back()->Velt;
}

void TDeclaracoesRelatorio::Salva(TVelt& Velt) {
    EXPECT_TRUE(Catalogo->SalvaDeclaracao(Velt));
}

void TDeclaracoesRelatorio::Item(TVelt& Velt, TVeltAnexo& Fonte, const TItemRelatorio& Dados) {
    TVeltItem i(&Velt, &Fonte);
    i.CodigoRetencao.COD_RETENCAO = Dados.Codigo;
    // As the code table holds them for the codes of these declarations.
    i.CodigoRetencao.SUBJUDICE = Dados.Codigo != u"1708";
    // So 0561 and 0588 have both flags, 1708 has neither, and 6800, 5928 and 5936 have only
    // SUBJUDICE.
    i.CodigoRetencao.DEDUCAO = Dados.Codigo == u"0561" || Dados.Codigo == u"0588";
    i.Beneficiario.SetNi(Dados.Ni);
    i.Beneficiario.Nome.SetTexto(Dados.Nome);
    // The same three amounts go into each month listed: 1000 over twelve months makes 12000, and a
    // thirteenth salary of 1000 comes on top in position 13.
    for (const int m : Dados.Meses) {
        i.Tributaveis.GetRendimento(m)->SetValor(Dados.Rendimento * Real);
        i.Tributaveis.GetDeducao(m)->SetValor(Dados.Deducao * Real);
        i.Tributaveis.GetImposto(m)->SetValor(Dados.Imposto * Real);
    }
    i.Tributaveis.GetRendimento(13)->SetValor(Dados.DecimoTerceiro * Real);
    i.SubJudice.GetDeposito(1)->SetValor(Dados.Deposito * Real);
    i.SubJudice.GetRendimento(2)->SetValor(Dados.RendimentoSuspenso * Real);
    i.Compensacao.GetAnoCalendario(3)->SetValor(Dados.CompensacaoAno * Real);
    i.Processo.SetTexto(Dados.Processo);
    i.Vara.SetTexto(Dados.Vara);
    i.Municipio.SetTexto(Dados.Municipio);
    i.Acao = TAcaoImportacao::Substitui;
    // A declaration that did not open has no items to save to: a failure, not a crash of the run.
    TColecaoVeltItem* Itens = Fonte.GetColecaoItens();
    // A failed ASSERT leaves only this function, so the caller goes on with its next item.
    ASSERT_NE(Itens, nullptr) << "the declaration of " << Dados.Nome.toStdString() << " did not open";
    // Only Incluido passes: an item the collection reports in another way fails here, even with
    // Substitui as its action, and SalvaAlteracoes is not reached.
    ASSERT_EQ(Itens->SalvaItem(i), TColecaoVeltItem::Incluido) << Dados.Nome.toStdString();
    Itens->SalvaAlteracoes();
}

// The caller owns the annex, which was built with a pointer to Velt; Empresa releases its
// collections before the declaration's.
std::unique_ptr<TAnexoFC> TDeclaracoesRelatorio::Fundo(TVelt& Velt, const QString& Ni, const QString& Nome) {
    auto Anexo = std::make_unique<TAnexoFC>(&Velt, AnexoFundo);
    Anexo->GetDeclarante()->SetNi(Ni);
    Anexo->GetDeclarante()->Nome.SetTexto(Nome);
    EXPECT_TRUE(Velt.GetColecaoAnexos()->SalvaAnexo(*Anexo));
    return Anexo;
}

std::unique_ptr<TAnexoFC> TDeclaracoesRelatorio::Processo(TVelt& Velt, const QString& Ni, const QString& Nome,
                                                          const QString& NiAdvogado,
                                                          const QString& NomeAdvogado) {
    auto Anexo = std::make_unique<TAnexoFC>(&Velt, AnexoJudicial);
    Anexo->GetDeclarante()->SetNi(Ni);
    Anexo->GetDeclarante()->Nome.SetTexto(Nome);
    // An empty NiAdvogado leaves the lawyer as constructed, which is how Empresa makes the law
    // office's annex.
    if (!NiAdvogado.isEmpty()) {
        Anexo->Advogado.SetNiAdvogado(NiAdvogado, &Velt);
        Anexo->Advogado.Nome.SetTexto(NomeAdvogado);
    }
    EXPECT_TRUE(Velt.GetColecaoAnexos()->SalvaAnexo(*Anexo));
    return Anexo;
}

TVelt& TDeclaracoesRelatorio::Empresa(const QString& Ano) {
    TVelt& v = Nova(Cnpj("11222333"), QStringLiteral("EMPRESA DE TESTE LTDA"), Ano);
    v.SetInAdmFC(1);
    v.SetInAdvogado(1);
    Salva(v);
    // Also the CPF that Nova gives a company as its responsible person.
    const QString Maria = Cpf("222333444");
    Item(v, v,
         {.Codigo = QStringLiteral("0561"),
          .Ni = Maria,
          .Nome = QStringLiteral("MARIA DA SILVA"),
          .Rendimento = 1000,
          .Deducao = 100,
          .Imposto = 100,
          .Meses = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
          .DecimoTerceiro = 1000});
    Item(v, v,
         {.Codigo = QStringLiteral("0561"),
          .Ni = Cpf("111222333"),
          .Nome = QStringLiteral("JOSE DA SILVA"),
          .Rendimento = 2000,
          .Imposto = 200,
          .RendimentoSuspenso = 500});
    Item(v, v,
         {.Codigo = QStringLiteral("0588"),
          .Ni = Cpf("333444555"),
          .Nome = QStringLiteral("ANA PEREIRA"),
          .Rendimento = 700,
          .Meses = {3},
          .DecimoTerceiro = 300});
    Item(v, v,
         {.Codigo = QStringLiteral("1708"),
          .Ni = Cnpj("55666777"),
          .Nome = QStringLiteral("FORNECEDOR LTDA"),
          .Rendimento = 900,
          .Imposto = 13});
    Item(v, v,
         {.Codigo = QStringLiteral("0561"),
          .Ni = Cpf("444555666"),
          .Nome = QStringLiteral("CARLOS DEPOSITO"),
          .Rendimento = 100,
          .Deposito = 50});

    v.TipoAnexoColecao = AnexoFundo;
    auto f = Fundo(v, Cnpj("44555666"), QStringLiteral("FUNDO DE INVESTIMENTO"));
    // The same CPF has a 0561 item of the company itself, so one beneficiary appears under two
    // sources.
    Item(v, *f,
         {.Codigo = QStringLiteral("6800"),
          .Ni = Cpf("111222333"),
          .Nome = QStringLiteral("JOSE DA SILVA"),
          .Rendimento = 300,
          .Imposto = 45});
    f->LiberaColecoes();
    auto p = Processo(v, QStringLiteral("200634000123456"), QStringLiteral("ACAO FEDERAL"), Cpf("555444333"),
                      QStringLiteral("BEATRIZ ADVOGADA"));
    Item(v, *p,
         {.Codigo = QStringLiteral("5928"),
          .Ni = Cpf("555666777"),
          .Nome = QStringLiteral("PEDRO SOUZA"),
          .Rendimento = 400,
          .Deposito = 40,
          .Processo = QStringLiteral("2006.34.00.1234"),
          .Vara = QStringLiteral("3"),
          .Municipio = QStringLiteral("BRASILIA")});
    p->LiberaColecoes();
    auto e = Processo(v, Cnpj("66777888"), QStringLiteral("ADVOCACIA LTDA"), {}, {});
    Item(v, *e,
         {.Codigo = QStringLiteral("5936"),
          .Ni = Cpf("666777888"),
          .Nome = QStringLiteral("LUIZ COSTA"),
          .Rendimento = 250,
          .Processo = QStringLiteral("0001234-56"),
          .Vara = QStringLiteral("12"),
          .Municipio = QStringLiteral("RECIFE")});
    e->LiberaColecoes();
    v.LiberaColecoes();
    return v;
}

// An empty Ni falls back to the fixed CPF. The year stays the default 2006 of Nova, whatever the
// year in DataEvento.
TVelt& TDeclaracoesRelatorio::Pessoa(qint16 TipoEvento, const QString& DataEvento, const QString& Ni) {
    TVelt& v = Nova(Ni.isEmpty() ? Cpf("777888999") : Ni, QStringLiteral("JOAO DA COSTA"));
    v.SetInEncerra(1);
    v.TipoEvento = TipoEvento;
    v.SetDataEvento(DataEvento);
    Salva(v);
    Item(v, v,
         {.Codigo = QStringLiteral("0588"),
          .Ni = Cpf("111222333"),
          .Nome = QStringLiteral("JOSE DA SILVA"),
          .Rendimento = 500,
          .Imposto = 50});
    v.LiberaColecoes();
    return v;
}

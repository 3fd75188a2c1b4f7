// The verification walk against the plain sequential read of the same items. A company declaration
// of 2006 gets its items through SalvaItem in batch mode (20 codes, persons and companies, values in
// several months); then its items are read in entry order through the items collection, and the
// walk runs over the whole declaration with a sink that only counts rows. Each runs three times and
// the best run counts. Prints items per second of both and the ratio walk / read (the walk should
// cost at most twice the read: a ratio of 0.5 or more).
//
//   bench_verificacao [items]      (default 100000)

#include "BancosTeste.h"
#include "Erros.h"
#include "FabricaColecoesBanco.h"
#include "FonteCodigos.h"
#include "GravadorMensagens.h"
#include "IBColecao.h"
#include "IBColecaoVeltItem.h"
#include "NomesArquivos.h"
#include "PastaTemporaria.h"
#include "Velt.h"
#include "VeltItem.h"
#include "VerificaPendencias.h"
#include "VerificadorPendencias.h"
#include "db/ServicosFb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

namespace {

const QString Ano = QStringLiteral("2006");

// Codes of the declaration itself in 2006 that a company of nature 0 may use: for persons, for
// both, for companies.
const char* const CodigosPessoa[] = {"0561", "0588", "3208", "3223", "3280", "3533", "3540"};
const char* const CodigosAmbos[] = {"0916", "0924", "3277", "3426", "5204", "5273", "5557", "5706", "9385"};
const char* const CodigosEmpresa[] = {"1708", "5944", "3746", "3770"};
// Codes whose deductions count.
const char* const CodigosComDeducao[] = {"0561", "0588", "3208", "3223", "3280", "3533", "3540"};

// A sink that keeps nothing: it counts rows, and errors as the list would.
class TContaLinhas : public IVerificadorPendencias {
public:
    explicit TContaLinhas(TErros& Erros) : Erros(Erros) {}
    void AdicionaLinha(const QString&) override { ++Linhas; }
    bool AdicionaErros() override {
        for (quint16 i = 0; i < Erros.QtdeErros(); ++i) {
            ++Linhas;
            NumErros += Erros.GetErro(i)->Gravidade == GravidadeErro ? 1 : 0;
        }
        return false;
    }
    void AdicionaCabecalhoFundo(const QString&, const QString&) override { ++Linhas; }
    void AdicionaCabecalhoProcesso(const QString&, const QString&, bool) override { ++Linhas; }
    void SetaVerificados(int) override {}
    void SetaConcluida(bool) override {}
    bool GetParada() const override { return false; }
    int GetNumErros() const override { return NumErros; }

    int Linhas = 0;
    int NumErros = 0;

private:
    TErros& Erros;
};

QString NomeDe(int n, bool Pessoa) {
    static const char* const Partes[] = {"ANA",   "BETO", "CAIO", "DORA", "EVA",
                                         "FABIO", "GIL",  "HUGO", "IVO",  "JUCA"};
    QStringList Nome;
    for (int k = 0; k < 3; ++k, n /= 10)
        Nome << QString::fromLatin1(Partes[n % 10]);
    return Nome.join(u' ') + (Pessoa ? QStringLiteral(" DA SILVA") : QStringLiteral(" COMERCIO LTDA"));
}

bool TemDeducao(const QString& Codigo) {
    return std::any_of(std::begin(CodigosComDeducao), std::end(CodigosComDeducao),
                       [&](const char* c) { return Codigo == QLatin1String(c); });
}

// Item i: two codes per beneficiary, three persons in four, income and tax in the months the
// beneficiary was paid (every month for persons), deductions where the code has them, a
// thirteenth salary under 0561.
void PreencheItem(TVeltItem& Item, int i) {
    static const std::vector<const char*> Pessoa = [] {
        std::vector<const char*> v(std::begin(CodigosPessoa), std::end(CodigosPessoa));
        v.insert(v.end(), std::begin(CodigosAmbos), std::end(CodigosAmbos));
        return v;
    }();
    static const std::vector<const char*> Empresa = [] {
        std::vector<const char*> v(std::begin(CodigosEmpresa), std::end(CodigosEmpresa));
        v.insert(v.end(), std::begin(CodigosAmbos), std::end(CodigosAmbos));
        return v;
    }();
    const int b = i / 2;
    const bool EhPessoa = b % 4 != 0;
    const auto& Codigos = EhPessoa ? Pessoa : Empresa;
    const QString Codigo = QString::fromLatin1(Codigos[std::size_t((b + (i % 2) * 5) % int(Codigos.size()))]);

    Item.Limpa();
    Item.CodigoRetencao.COD_RETENCAO = Codigo;
    if (EhPessoa) {
        const QString Base = QString::number(100000000 + b);
        Item.Beneficiario.SetNi(Base + TCpf::CalculaDVCpf(Base));
    } else {
        const QString Base = QString::number(10000000 + b) + QStringLiteral("0001");
        Item.Beneficiario.SetNi(Base + TCnpj::CalculaDVCnpj(Base));
    }
    Item.Beneficiario.Nome.SetTexto(NomeDe(b, EhPessoa));
    const qint64 Base = (1200 + (b * 7919) % 18000) * TMonetario::Escala + (b % 100) * 100;
    const int Meses = EhPessoa ? 12 : 1 + b % 12;
    for (int m = 1; m <= Meses; ++m) {
        const qint64 Rendimento = Base + m * 15 * TMonetario::Escala;
        Item.Tributaveis.GetRendimento(m)->SetValor(Rendimento);
        if (EhPessoa && TemDeducao(Codigo))
            Item.Tributaveis.GetDeducao(m)->SetValor(Rendimento / 10);
        Item.Tributaveis.GetImposto(m)->SetValor(Rendimento * 15 / 100);
    }
    if (EhPessoa && Codigo == u"0561") {
        Item.Tributaveis.GetRendimento(13)->SetValor(Base);
        Item.Tributaveis.GetImposto(13)->SetValor(Base * 15 / 100);
    }
    Item.Acao = TAcaoImportacao::Substitui;
}

// A declaration whose header passes every check.
void DefineDeclaracao(TVelt& Velt) {
    const QString Base = QStringLiteral("112223330001");
    const QString Cnpj = Base + TCnpj::CalculaDVCnpj(Base);
    Velt.GetDeclarante()->SetNi(Cnpj);
    Velt.GetDeclarante()->Nome.SetTexto(QStringLiteral("EMPRESA TESTE LTDA"));
    Velt.GetEstabelecimentoResponsavel()->SetNi(Cnpj);
    Velt.SetAnoRetencao(Ano);
    Velt.SetNatureza(Velt.GetNaturezas().GetTodas()[0].get());
    Velt.SetVeltDK(QStringLiteral("1"));
    TResponsavel& Responsavel = *Velt.GetResponsavel();
    Responsavel.SetNi(QStringLiteral("11144477735"));
    Responsavel.Nome.SetTexto(QStringLiteral("JOSE DA SILVA"));
    Responsavel.Telefone.DDD.CarregaDDD(QStringLiteral("61"));
    Responsavel.Telefone.Numero.CarregaNumero(QStringLiteral("32145678"));
    Responsavel.Email.SetTexto(QStringLiteral("jose@empresa.com"));
    Velt.GetRespCnpj()->SetNi(QStringLiteral("22233344405"));
    Velt.GetResumo()->Zera();
    Velt.GetResumoTotal()->Zera();
}

// The declaration's database from the template, written asynchronously (the disk is not measured),
// with its items saved as an import into a new declaration saves them. The number saved.
int ConstroiDeclaracao(TVelt& Velt, int Quantidade) {
    const QString Arquivo =
        BancosTeste::ArquivoDados(NomeBancoDeclaracao(Velt.GetDeclarante()->GetNi(), Velt.GetAnoRetencao()));
    QFile::remove(Arquivo);
    QFile::copy(BancosTeste::ArquivoDados(NomeBancoModelo.toString()), Arquivo);
    QFile::setPermissions(Arquivo, QFile::permissions(Arquivo) | QFileDevice::WriteOwner);
    TServicosFb().DefineModoEscrita(Arquivo, false);

    int Salvos = 0;
    TColecaoVeltItem* Colecao = Velt.GetColecaoItens();
    Colecao->DefineModoSequencial(1);
    Colecao->DefineCargaInicial(1);
    Colecao->DefineModoInterativo(0);
    TVeltItem Item(&Velt, &Velt);
    for (int i = 0; i < Quantidade; ++i) {
        PreencheItem(Item, i);
        Salvos += Colecao->SalvaItem(Item) == TColecaoVeltItem::Incluido ? 1 : 0;
    }
    Colecao->SalvaAlteracoesRetendo();
    Colecao->DefineModoInterativo(1);
    Velt.LiberaColecoes();
    return Salvos;
}

double Taxa(int Itens, qint64 Nanossegundos) {
    return Nanossegundos > 0 ? Itens / (Nanossegundos / 1e9) : 0;
}

// Items per second of the plain read of the declaration's items, from a fresh collection.
double LeItens(TVelt& Velt, int& Lidos) {
    QElapsedTimer Relogio;
    Relogio.start();
    Lidos = 0;
    TColecaoVeltItem* Colecao = Velt.GetColecaoItens();
    Colecao->DefineOrdem(TColecaoVeltItem::OrdemEntrada);
    Colecao->DefineModoSequencial(1);
    TVeltItem Item(&Velt, &Velt);
    for (Colecao->CarregaPrimeiro(Item); !Colecao->NoFim(); Colecao->CarregaProximo(Item))
        ++Lidos;
    Velt.LiberaColecoes();
    return Taxa(Lidos, Relogio.nsecsElapsed());
}

// Items per second of the walk over the whole declaration.
double Verifica(TVelt& Velt, TResultadoVerificacao& Resultado, int& Linhas) {
    TErros Erros;
    TContaLinhas Sink(Erros);
    int Contador = 0;
    QElapsedTimer Relogio;
    Relogio.start();
    Resultado = Velt.VerificaPendencias(Erros, Sink, Contador);
    const double Itens = Taxa(Resultado.Itens, Relogio.nsecsElapsed());
    Velt.LiberaColecoes();
    Linhas = Sink.Linhas;
    return Itens;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication Aplicacao(argc, argv);
    const int Quantidade = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (Quantidade <= 0) {
        std::fprintf(stderr, "usage: %s [items]\n", argv[0]);
        return 2;
    }
    TPastaTemporaria Pasta;
    TGravadorMensagens Mensagens;
    try {
        BancosTeste::CriaCatalogoDoEsquema();
        BancosTeste::CriaModeloDoEsquema();
        InstalaColecoesBanco();
        TErros ErrosDeclaracao;
        TVelt Velt;
        Velt.SetErros(&ErrosDeclaracao);
        DefineDeclaracao(Velt);
        const int Salvos = ConstroiDeclaracao(Velt, Quantidade);

        double Leitura = 0, Verificacao = 0;
        int Lidos = 0, Linhas = 0;
        TResultadoVerificacao Resultado;
        for (int Vez = 0; Vez < 3; ++Vez) {
            Leitura = std::max(Leitura, LeItens(Velt, Lidos));
            Verificacao = std::max(Verificacao, Verifica(Velt, Resultado, Linhas));
        }
        DefineFabricaColecoes(nullptr);
        DefineObtemFonteCodigos({});

        std::printf("%d items, 20 codes, 3 persons in 4, two codes per beneficiary\n", Quantidade);
        std::printf("%-40s %12s %8s\n", "", "items/s", "ratio");
        std::printf("%-40s %12.0f %8s\n", "sequential read of the items", Leitura, "1.000");
        std::printf("%-40s %12.0f %8.3f\n", "verification walk", Verificacao, Verificacao / Leitura);
        std::printf("walk: %d rows, %d errors, %d warnings\n", Linhas, Resultado.Erros, Resultado.Avisos);
        if (Salvos != Quantidade || Lidos != Quantidade || Resultado.Itens != Quantidade ||
            !Resultado.Concluida()) {
            std::fprintf(stderr, "unexpected results: %d saved, %d read, %d verified\n", Salvos, Lidos,
                         Resultado.Itens);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    TColecao::LiberaBancos();
    return 0;
}

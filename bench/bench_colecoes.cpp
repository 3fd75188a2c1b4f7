// The items collection on a declaration database made from the template, against the engine's
// client API doing the same work with nothing else: items saved through SalvaItem in batch mode
// (the initial load of a new declaration, and an import into a declaration that already holds
// items, with its repetition control) against the same rows sent to INCLUI_ATU_VELT_ITEM; the
// sequential read and the browsing windows against the sequential query fetched with every field
// decoded; and, for reference, the saves against a raw INSERT of the same rows and the reads
// against the query with the judicial rows walked beside it. Each pair runs in
// interleaved slices (a shared machine changes speed from one second to the next); each ratio is
// the median of the runs' pairs.
//
//   bench_colecoes [items [runs [reads]]]      (default 100000 items, 3 runs)
//
// With "reads" the import is left out: the initial load fills the declaration and only the reads
// are compared (an import into a large declaration takes minutes).

#include "BancosTeste.h"
#include "ClienteApiBench.h"
#include "CodigoRetencao.h"
#include "FabricaColecoesBanco.h"
#include "FonteCodigos.h"
#include "IBColecaoVeltItem.h"
#include "Mediana.h"
#include "NomesArquivos.h"
#include "PastaTemporaria.h"
#include "Velt.h"
#include "VeltItem.h"
#include "db/BancoFb.h"
#include "db/ConsultaFb.h"
#include "db/ErroBancoFb.h"
#include "db/ProcedimentoFb.h"
#include "db/ServicosFb.h"
#include "db/TransacaoFb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int QtdeValores = 39;
const QString Ano = QStringLiteral("2006");

// Codes of the declaration itself in 2006: for persons only, for both, for companies only.
const char* const CodigosPessoa[] = {"0561", "0588", "3208", "3223", "3280", "3533", "3540"};
const char* const CodigosAmbos[] = {"0916", "0924", "3277", "3426", "5204", "5273",
                                    "5557", "5706", "5936", "6904", "8045"};
const char* const CodigosEmpresa[] = {"1708", "5944"};

using TCodigos = QHash<QString, TCodigoRetencao>;

// One item as an import would bring it: a beneficiary under a code with its monthly values.
struct TLinha {
    QString Codigo, Ni, NiSemDV, Tipo, Nome;
    std::array<qint64, QtdeValores> Valores{}; // income, deductions, tax of months 1 to 13
    qint64 Deposito = 0;                       // a court deposit in March (code 5936)
};

QString NomeDe(int n) {
    static const char* const Partes[] = {"ANA",   "BETO", "CAIO", "DORA", "EVA",
                                         "FABIO", "GIL",  "HUGO", "IVO",  "JUCA"};
    QStringList Nome;
    for (int k = 0; k < 4; ++k, n /= 10)
        Nome << QString::fromLatin1(Partes[n % 10]);
    return Nome.join(u' ') + QStringLiteral(" DA SILVA");
}

// Two codes per beneficiary, three persons in four, values in the months each one was paid.
// Beneficiaries numbered from Primeiro.
std::vector<TLinha> MontaLinhas(int Quantidade, int Primeiro) {
    std::vector<const char*> Pessoa(std::begin(CodigosPessoa), std::end(CodigosPessoa));
    Pessoa.insert(Pessoa.end(), std::begin(CodigosAmbos), std::end(CodigosAmbos));
    std::vector<const char*> Empresa(std::begin(CodigosEmpresa), std::end(CodigosEmpresa));
    Empresa.insert(Empresa.end(), std::begin(CodigosAmbos), std::end(CodigosAmbos));

    std::vector<TLinha> Linhas{std::size_t(Quantidade)};
    for (int i = 0; i < Quantidade; ++i) {
        TLinha& l = Linhas[std::size_t(i)];
        const int b = (Primeiro + i) / 2;
        const bool EhPessoa = b % 4 != 0;
        const auto& Lista = EhPessoa ? Pessoa : Empresa;
        l.Codigo = QString::fromLatin1(Lista[std::size_t((b + (i % 2) * 5) % int(Lista.size()))]);
        if (EhPessoa) {
            l.NiSemDV = QString::number(100000000 + b);
            l.Ni = l.NiSemDV + TCpf::CalculaDVCpf(l.NiSemDV);
            l.Tipo = QStringLiteral("1");
        } else {
            l.NiSemDV = QString::number(10000000 + b) + QStringLiteral("0001");
            l.Ni = l.NiSemDV + TCnpj::CalculaDVCnpj(l.NiSemDV);
            l.Tipo = QStringLiteral("2");
        }
        l.Nome = NomeDe(b);
        // The person codes and 5936 admit deductions.
        const bool Deducoes =
            l.Codigo == u"5936" || std::any_of(std::begin(CodigosPessoa), std::end(CodigosPessoa),
                                               [&](const char* c) { return l.Codigo == QLatin1String(c); });
        const qint64 Base = (1200 + (b * 7919) % 18000) * TMonetario::Escala + (b % 100) * 100;
        const int Meses = EhPessoa ? 12 : 1 + b % 12;
        for (int m = 0; m < Meses; ++m) {
            const qint64 Rendimento = Base + m * 15 * TMonetario::Escala;
            l.Valores[std::size_t(m)] = Rendimento;
            if (Deducoes && EhPessoa)
                l.Valores[std::size_t(13 + m)] = Rendimento / 10;
            l.Valores[std::size_t(26 + m)] = Rendimento * 15 / 100;
        }
        if (l.Codigo == u"0561") {
            l.Valores[12] = Base;
            l.Valores[38] = Base * 15 / 100;
        }
        if (l.Codigo == u"5936")
            l.Deposito = Base / 2;
    }
    return Linhas;
}

void PreencheItem(TVeltItem& Item, const TLinha& l, const TCodigos& Codigos) {
    Item.Limpa();
    Item.CodigoRetencao = Codigos[l.Codigo];
    Item.Beneficiario.SetNi(l.Ni);
    Item.Beneficiario.Nome.SetTexto(l.Nome);
    int k = 0;
    for (TValoresMensais* Linha :
         {&Item.Tributaveis.Rendimento, &Item.Tributaveis.Deducao, &Item.Tributaveis.Imposto})
        for (TMonetario& Valor : *Linha)
            Valor.SetValor(l.Valores[std::size_t(k++)]);
    Item.SubJudice.GetDeposito(3)->SetValor(l.Deposito);
    Item.Acao = TAcaoImportacao::Substitui;
}

// A fresh declaration database, written asynchronously: the disk's own speed is not measured.
QString NovoBanco(const QString& Nome) {
    const QString Arquivo = BancosTeste::ArquivoDados(Nome);
    QFile::remove(Arquivo);
    QFile::copy(BancosTeste::ArquivoDados(NomeBancoModelo.toString()), Arquivo);
    QFile::setPermissions(Arquivo, QFile::permissions(Arquivo) | QFileDevice::WriteOwner);
    TServicosFb().DefineModoEscrita(Arquivo, false);
    return Arquivo;
}

// Adds up the intervals between Inicia and Para.
class TCronometro {
public:
    void Inicia() { FRelogio.start(); }
    void Para() { FNanos += FRelogio.nsecsElapsed(); }
    double Segundos() const { return double(FNanos) / 1e9; }

private:
    QElapsedTimer FRelogio;
    qint64 FNanos = 0;
};

// The 39 value columns of an item (and parameters of the save procedure), in their order.
QStringList ColunasValores() {
    QStringList Nomes;
    for (const char* Linha : {"REND", "DED", "IRRF"})
        for (int m = 1; m <= 13; ++m)
            Nomes << QStringLiteral("%1_%2").arg(QString::fromLatin1(Linha)).arg(m, 2, 10, QChar(u'0'));
    return Nomes;
}

constexpr std::size_t Fatia = 5000;

// The same rows through the client API alone, one slice at a time: INCLUI_ATU_VELT_ITEM with the
// parameters SalvaItem sends, or a raw INSERT into VELT_ITENS; a commit after each slice.
class TGravacaoApi {
public:
    TGravacaoApi(const QString& Arquivo, bool Procedimento, bool ControlaDuplicatas)
        : Conexao(Arquivo), Procedimento(Procedimento), Controla(ControlaDuplicatas) {
        if (Procedimento) {
            // What an import that never ended left behind would count as repeated.
            ApiBench::TComando(Conexao, QStringLiteral("DELETE FROM IMPITENS")).Executa();
            QStringList Marcas;
            for (int i = 0; i < 52; ++i)
                Marcas << QStringLiteral("?");
            Comando = std::make_unique<ApiBench::TComando>(
                Conexao, "EXECUTE PROCEDURE INCLUI_ATU_VELT_ITEM(" + Marcas.join(", ") + ")");
        } else {
            const QStringList Colunas =
                QStringList{"E_FONTE_DK", "TRIB_TRIBU", "E_IN_PF_PJ", "E_NR_PF_PJ"} + ColunasValores();
            QStringList Marcas;
            for (int i = 0; i < Colunas.size(); ++i)
                Marcas << QStringLiteral("?");
            Comando = std::make_unique<ApiBench::TComando>(Conexao, "INSERT INTO VELT_ITENS (" +
                                                                        Colunas.join(", ") + ") VALUES (" +
                                                                        Marcas.join(", ") + ")");
        }
    }
    void Grava(const TLinha* Inicio, const TLinha* Fim) {
        ApiBench::TMensagem& m = Comando->Entrada;
        Cronometro.Inicia();
        for (const TLinha* l = Inicio; l != Fim; ++l) {
            unsigned p = 0;
            if (Procedimento)
                m.Nulo(p++, true); // VELT_ITEM_DK
            m.Inteiro(p++, 1);
            m.Texto(p++, l->Codigo);
            m.Texto(p++, l->Tipo);
            m.Texto(p++, l->NiSemDV);
            for (int v = 0; v < QtdeValores; ++v)
                m.Inteiro(p++, l->Valores[std::size_t(v)]);
            if (Procedimento) {
                m.Texto(p++, l->Nome);
                m.Texto(p++, QString()); // process, court, town
                m.Texto(p++, QString());
                m.Texto(p++, QString());
                m.Inteiro(p++, 2);
                m.Inteiro(p++, Controla ? 1 : 0);
                m.Nulo(p++, true);
                m.Nulo(p++, true);
            }
            Comando->Executa();
        }
        Conexao.Confirma();
        Cronometro.Para();
    }
    double Segundos() const { return Cronometro.Segundos(); }

private:
    ApiBench::TConexao Conexao;
    std::unique_ptr<ApiBench::TComando> Comando;
    bool Procedimento;
    bool Controla;
    TCronometro Cronometro;
};

const QString SqlSequencial =
    QStringLiteral("SELECT I.*, B.NM_NM_EMPR FROM VELT_ITENS I LEFT JOIN BENEFICIARIOS B "
                   "ON B.IN_PF_PJ = I.E_IN_PF_PJ AND B.NR_PF_PJ = I.E_NR_PF_PJ "
                   "WHERE I.E_FONTE_DK = 1 ORDER BY I.VELT_ITEM_DK");
// The judicial values of the same items in the same order: a read of the items needs them too.
const QString SqlJudiciais =
    QStringLiteral("SELECT J.* FROM JUDICIAIS J JOIN VELT_ITENS I ON I.VELT_ITEM_DK = J.E_VELT_ITEM_DK "
                   "WHERE I.E_FONTE_DK = 1 ORDER BY J.E_VELT_ITEM_DK");

// The sequential query fetched through the client API, every field decoded, a slice at a time;
// with ComJudiciais the judicial rows are walked beside it too (each decoded with the item it
// belongs to), as the collection's read must.
class TLeituraApi {
public:
    explicit TLeituraApi(const QString& Arquivo, bool ComJudiciais = true)
        : Conexao(Arquivo), Comando(Conexao, SqlSequencial), Judiciais(Conexao, SqlJudiciais) {
        Comando.Abre();
        if (ComJudiciais) {
            Judiciais.Abre();
            TemJudicial = Judiciais.Proxima();
        }
    }
    int Le(std::size_t Linhas) {
        int Lidas = 0;
        Cronometro.Inicia();
        for (; std::size_t(Lidas) < Linhas && Comando.Proxima(); ++Lidas) {
            Soma += Comando.Saida.DecodificaTudo();
            // Both in the order of the item's key, its first column in each.
            if (TemJudicial && Judiciais.Saida.Inteiro(0) == Comando.Saida.Inteiro(0)) {
                Soma += Judiciais.Saida.DecodificaTudo();
                TemJudicial = Judiciais.Proxima();
            }
        }
        Cronometro.Para();
        Total += Lidas;
        return Lidas;
    }
    double Segundos() const { return Cronometro.Segundos(); }
    int Total = 0;
    qint64 Soma = 0;

private:
    ApiBench::TConexao Conexao;
    ApiBench::TComando Comando;
    ApiBench::TComando Judiciais;
    bool TemJudicial = false;
    TCronometro Cronometro;
};

// The seconds of each side of one run: ours and the API's.
struct TPar {
    double Nossa = 0;
    double Api = 0;
    double ApiJudiciais = 0; // reads: the query with the judicial rows walked beside it
    double Razao() const { return Nossa > 0 ? Api / Nossa : 0; }
    double RazaoJudiciais() const { return Nossa > 0 ? ApiJudiciais / Nossa : 0; }
};

struct TRodada {
    TPar Carga, Importacao, Leitura, Navegacao;
    double Bruta = 0; // the raw insert beside the initial load
    int Falhas = 0, Lidos = 0, Navegados = 0, LidosApi = 0;
};

struct TContexto {
    TVelt Velt;
    TCodigos Codigos;

    explicit TContexto(const QString& Declarante) {
        Velt.GetDeclarante()->SetNi(Declarante);
        Velt.SetAnoRetencao(Ano);
        Velt.SetVeltDK(QStringLiteral("1"));
        Velt.GetResumo()->Zera();
        Velt.GetResumoTotal()->Zera();
        // The records an import has from its checks, from the declaration's code collection.
        const auto Busca = [&](const char* Codigo) {
            TCodigoRetencao& r = Codigos[QString::fromLatin1(Codigo)];
            r.COD_RETENCAO = QString::fromLatin1(Codigo);
            r.ANO = Ano;
            r.ANEXO = QStringLiteral("0");
            FonteCodigosDe(Velt)->BuscaCodigo(r);
        };
        std::for_each(std::begin(CodigosPessoa), std::end(CodigosPessoa), Busca);
        std::for_each(std::begin(CodigosAmbos), std::end(CodigosAmbos), Busca);
        std::for_each(std::begin(CodigosEmpresa), std::end(CodigosEmpresa), Busca);
    }
};

// Saves every row through the collection in batch mode, slice by slice, each slice followed by the
// same rows through the API (and, when asked, through a raw insert).
int SalvaEmFatias(TContexto& Ctx, const std::vector<TLinha>& Linhas, bool CargaInicial, TGravacaoApi& Api,
                  TGravacaoApi* Bruta, TPar& Par) {
    int Falhas = 0;
    TColecaoVeltItem Colecao(Ctx.Velt, Ctx.Velt);
    Colecao.DefineModoSequencial(1);
    Colecao.DefineCargaInicial(CargaInicial ? 1 : 0);
    Colecao.DefineModoInterativo(0);
    TVeltItem Item(&Ctx.Velt, &Ctx.Velt);
    TCronometro Salvando;
    for (std::size_t i = 0; i < Linhas.size(); i += Fatia) {
        const std::size_t Fim = std::min(i + Fatia, Linhas.size());
        for (std::size_t k = i; k < Fim; ++k) {
            PreencheItem(Item, Linhas[k], Ctx.Codigos);
            Salvando.Inicia();
            Falhas += Colecao.SalvaItem(Item) != TColecaoVeltItem::Incluido;
            Salvando.Para();
        }
        if (Fim == Linhas.size()) {
            Salvando.Inicia();
            Colecao.SalvaAlteracoesRetendo();
            Salvando.Para();
        }
        Api.Grava(&Linhas[i], &Linhas[0] + Fim);
        if (Bruta)
            Bruta->Grava(&Linhas[i], &Linhas[0] + Fim);
    }
    Colecao.DefineModoInterativo(1);
    Par.Nossa = Salvando.Segundos();
    Par.Api = Api.Segundos();
    return Falhas;
}

// Reads every item through the collection (sequential mode or the browsing windows), slice by
// slice, each slice followed by as many rows of the query through the API, alone and with the
// judicial rows.
int LeEmFatias(TContexto& Ctx, const QString& Arquivo, bool Sequencial, TPar& Par, int& LidosApi) {
    // The engine's page cache is shared: whichever side read a page first would pay for both.
    TLeituraApi(Arquivo).Le(std::size_t(-1));
    TColecaoVeltItem Colecao(Ctx.Velt, Ctx.Velt);
    // The sequential read goes through every item, as a verification or a recomputation does.
    Colecao.DefineLeituraInteira(Sequencial);
    Colecao.DefineModoSequencial(Sequencial ? 1 : 0);
    TVeltItem Item(&Ctx.Velt, &Ctx.Velt);
    TLeituraApi Api(Arquivo, false);
    TLeituraApi ApiJudiciais(Arquivo, true);
    TCronometro Lendo;
    int Lidos = 0;
    std::size_t NaFatia = 0;
    Lendo.Inicia();
    for (Colecao.CarregaPrimeiro(Item); !Colecao.NoFim(); Colecao.CarregaProximo(Item)) {
        ++Lidos;
        if (++NaFatia == Fatia) {
            Lendo.Para();
            Api.Le(Fatia);
            ApiJudiciais.Le(Fatia);
            NaFatia = 0;
            Lendo.Inicia();
        }
    }
    Lendo.Para();
    Api.Le(std::size_t(-1));
    ApiJudiciais.Le(std::size_t(-1));
    Par.Nossa = Lendo.Segundos();
    Par.Api = Api.Segundos();
    Par.ApiJudiciais = ApiJudiciais.Segundos();
    LidosApi = std::min(Api.Total, ApiJudiciais.Total);
    return Lidos;
}

QString Copia(const QString& De, const QString& Para) {
    QFile::remove(Para);
    QFile::copy(De, Para);
    QFile::setPermissions(Para, QFile::permissions(Para) | QFileDevice::WriteOwner);
    TServicosFb().DefineModoEscrita(Para, false);
    return Para;
}

// One run: the initial load beside the API and the raw insert, the index statistics the import
// refreshes at its end, both reads, then an import of other beneficiaries into a copy of the
// loaded declaration beside the same through the API.
TRodada Roda(const std::vector<TLinha>& Linhas, const std::vector<TLinha>& Outras, const QString& Declarante,
             const QString& OutroDeclarante, bool SoLeituras) {
    TRodada r;
    const QString Arquivo = BancosTeste::ArquivoDados(NomeBancoDeclaracao(Declarante, Ano));
    {
        TContexto Ctx(Declarante);
        NovoBanco(NomeBancoDeclaracao(Declarante, Ano));
        TGravacaoApi Api(NovoBanco(QStringLiteral("api-carga.fdb")), true, false);
        TGravacaoApi Bruta(NovoBanco(QStringLiteral("bruto-carga.fdb")), false, false);
        r.Falhas += SalvaEmFatias(Ctx, Linhas, true, Api, &Bruta, r.Carga);
        r.Bruta = Bruta.Segundos();
        {
            TColecaoVeltItem Colecao(Ctx.Velt, Ctx.Velt);
            Colecao.AtualizaEstatisticas({});
        }
        r.Lidos = LeEmFatias(Ctx, Arquivo, true, r.Leitura, r.LidosApi);
        int LidosApi = 0;
        r.Navegados = LeEmFatias(Ctx, Arquivo, false, r.Navegacao, LidosApi);
        TColecao::LiberaBancos();
    }
    if (SoLeituras)
        return r;
    // Both sides import into copies of the same loaded declaration, with the same statistics.
    Copia(Arquivo, BancosTeste::ArquivoDados(NomeBancoDeclaracao(OutroDeclarante, Ano)));
    {
        TContexto Ctx(OutroDeclarante);
        TGravacaoApi ApiImportacao(
            Copia(Arquivo, BancosTeste::ArquivoDados(QStringLiteral("api-importacao.fdb"))), true, true);
        r.Falhas += SalvaEmFatias(Ctx, Outras, false, ApiImportacao, nullptr, r.Importacao);
        TColecao::LiberaBancos();
    }
    return r;
}

QString Cnpj(const QString& Base) {
    return Base + TCnpj::CalculaDVCnpj(Base);
}

} // namespace

int main(int argc, char** argv) {
    const int Quantidade = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int Rodadas = argc > 2 ? std::atoi(argv[2]) : 3;
    const bool SoLeituras = argc > 3 && qstrcmp(argv[3], "reads") == 0;
    if (Quantidade <= 0 || Rodadas <= 0 || (argc > 3 && !SoLeituras)) {
        std::fprintf(stderr, "usage: %s [items [runs [reads]]]\n", argv[0]);
        return 2;
    }
    TPastaTemporaria Pasta;
    try {
        BancosTeste::CriaCatalogoDoEsquema();
        BancosTeste::CriaModeloDoEsquema();
        // The program's collections: the codes come from the catalog's table.
        InstalaColecoesBanco();
        const std::vector<TLinha> Linhas = MontaLinhas(Quantidade, 0);
        const std::vector<TLinha> Outras =
            SoLeituras ? std::vector<TLinha>{} : MontaLinhas(Quantidade, Quantidade);

        std::vector<double> Carga, Importacao, Leitura, Navegacao, Bruta, LeituraJudiciais,
            NavegacaoJudiciais;
        std::vector<double> TaxaCarga, TaxaImportacao, TaxaLeitura, TaxaNavegacao, TaxaProcedimento,
            TaxaProcImportacao, TaxaConsulta, TaxaBruta;
        for (int k = 0; k < Rodadas; ++k) {
            const TRodada r = Roda(Linhas, Outras, Cnpj(QStringLiteral("112223330001")),
                                   Cnpj(QStringLiteral("114447770001")), SoLeituras);
            if (r.Falhas || r.Lidos != Quantidade || r.Navegados != Quantidade || r.LidosApi != Quantidade) {
                std::fprintf(stderr, "unexpected: %d items not inserted, %d, %d and %d read\n", r.Falhas,
                             r.Lidos, r.Navegados, r.LidosApi);
                return 1;
            }
            const double n = Quantidade;
            Carga.push_back(r.Carga.Razao());
            Importacao.push_back(r.Importacao.Razao());
            Leitura.push_back(r.Leitura.Razao());
            Navegacao.push_back(r.Navegacao.Razao());
            LeituraJudiciais.push_back(r.Leitura.RazaoJudiciais());
            NavegacaoJudiciais.push_back(r.Navegacao.RazaoJudiciais());
            Bruta.push_back(r.Bruta / r.Carga.Nossa);
            TaxaCarga.push_back(n / r.Carga.Nossa);
            TaxaImportacao.push_back(n / r.Importacao.Nossa);
            TaxaLeitura.push_back(n / r.Leitura.Nossa);
            TaxaNavegacao.push_back(n / r.Navegacao.Nossa);
            TaxaProcedimento.push_back(n / r.Carga.Api);
            TaxaProcImportacao.push_back(n / r.Importacao.Api);
            TaxaConsulta.push_back(n / r.Leitura.Api);
            TaxaBruta.push_back(n / r.Bruta);
        }
        DefineFabricaColecoes(nullptr);
        DefineObtemFonteCodigos(nullptr);

        std::printf("%d items (20 codes, 3 persons in 4, two codes per beneficiary), median of %d runs\n",
                    Quantidade, Rodadas);
        const auto Taxa = [](const char* Nome, const std::vector<double>& v) {
            std::printf("items/s %s: %.0f\n", Nome, Mediana(v));
        };
        Taxa("SalvaItem initial load", TaxaCarga);
        if (!SoLeituras)
            Taxa("SalvaItem import", TaxaImportacao);
        Taxa("procedure through the API, initial load", TaxaProcedimento);
        if (!SoLeituras)
            Taxa("procedure through the API, import", TaxaProcImportacao);
        Taxa("raw insert through the API", TaxaBruta);
        Taxa("sequential read", TaxaLeitura);
        Taxa("browsing windows", TaxaNavegacao);
        Taxa("query through the API", TaxaConsulta);
        std::printf("ratio save/procedure: %.3f\n", Mediana(Carga));
        if (!SoLeituras)
            std::printf("ratio import/procedure: %.3f\n", Mediana(Importacao));
        std::printf("ratio read/query: %.3f\n", Mediana(Leitura));
        std::printf("ratio browse/query: %.3f\n", Mediana(Navegacao));
        std::printf("ratio save/raw insert: %.3f\n", Mediana(Bruta));
        // For reference: the same reads against the query with the judicial rows walked beside it.
        std::printf("ratio read/query and judicial rows: %.3f\n", Mediana(LeituraJudiciais));
        std::printf("ratio browse/query and judicial rows: %.3f\n", Mediana(NavegacaoJudiciais));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

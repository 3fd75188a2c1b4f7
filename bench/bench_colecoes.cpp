// The items collection on a declaration database made from the template: items saved through
// SalvaItem in batch mode (the initial load of a new declaration, and an import into an existing
// one, with its repetition control), then read back in sequential mode and through the browsing
// windows. Prints items per second of each and the ratio of the batch save to a raw insert of the
// same rows (one prepared INSERT into VELT_ITENS in one transaction, through the database layer,
// run in slices alongside the saves), and what a call of a procedure with the save procedure's
// parameters costs when it does nothing. The sequential read is shown with its query alone.
//
//   bench_colecoes [items [runs]]      (default 100000 items, best of 3 runs)

#include "BancosTeste.h"
#include "CodigoRetencao.h"
#include "FabricaColecoesBanco.h"
#include "FonteCodigos.h"
#include "IBColecaoVeltItem.h"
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
std::vector<TLinha> MontaLinhas(int Quantidade) {
    std::vector<const char*> Pessoa(std::begin(CodigosPessoa), std::end(CodigosPessoa));
    Pessoa.insert(Pessoa.end(), std::begin(CodigosAmbos), std::end(CodigosAmbos));
    std::vector<const char*> Empresa(std::begin(CodigosEmpresa), std::end(CodigosEmpresa));
    Empresa.insert(Empresa.end(), std::begin(CodigosAmbos), std::end(CodigosAmbos));

    std::vector<TLinha> Linhas{std::size_t(Quantidade)};
    for (int i = 0; i < Quantidade; ++i) {
        TLinha& l = Linhas[std::size_t(i)];
        const int b = i / 2;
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

// Items per second by the wall clock and by the process's CPU time (the engine runs in this
// process): the second suffers less from a busy machine.
struct TTaxa {
    double Relogio = 0;
    double Cpu = 0;
    void Melhor(const TTaxa& Outra) {
        Relogio = std::max(Relogio, Outra.Relogio);
        Cpu = std::max(Cpu, Outra.Cpu);
    }
};

double SegundosCpu() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Adds up the intervals between Inicia and Para.
class TCronometro {
public:
    void Inicia() {
        FCpuInicio = SegundosCpu();
        FRelogio.start();
    }
    void Para() {
        FNanos += FRelogio.nsecsElapsed();
        FCpu += SegundosCpu() - FCpuInicio;
    }
    TTaxa Taxa(qint64 Itens) const {
        return {FNanos > 0 ? double(Itens) / (double(FNanos) / 1e9) : 0, FCpu > 0 ? double(Itens) / FCpu : 0};
    }
    double Segundos() const { return double(FNanos) / 1e9; }

private:
    QElapsedTimer FRelogio;
    double FCpuInicio = 0;
    qint64 FNanos = 0;
    double FCpu = 0;
};

// The 39 value columns of an item (and parameters of the save procedure), in their order.
QStringList ColunasValores() {
    QStringList Nomes;
    for (const char* Linha : {"REND", "DED", "IRRF"})
        for (int m = 1; m <= 13; ++m)
            Nomes << QStringLiteral("%1_%2").arg(QString::fromLatin1(Linha)).arg(m, 2, 10, QChar(u'0'));
    return Nomes;
}

// The same rows with one prepared statement in one transaction, inserted in slices that alternate
// with the collection's own saves: both then meet the same machine (a shared one changes speed from
// one second to the next).
class TInsercaoDireta {
public:
    explicit TInsercaoDireta(const QString& Nome) : Banco(NovoBanco(Nome)), Transacao(&Banco) {
        Banco.Conecta();
        const QStringList Colunas =
            QStringList{"VELT_ITEM_DK", "E_FONTE_DK", "TRIB_TRIBU", "E_IN_PF_PJ", "E_NR_PF_PJ"} +
            ColunasValores();
        QStringList Marcas;
        for (int i = 0; i < Colunas.size(); ++i)
            Marcas << QStringLiteral("?");
        Insercao = std::make_unique<TConsultaFb>(&Transacao, "INSERT INTO VELT_ITENS (" + Colunas.join(", ") +
                                                                 ") VALUES (" + Marcas.join(", ") + ")");
        Insercao->Prepara();
    }
    void Insere(const TLinha* Inicio, const TLinha* Fim) {
        Cronometro.Inicia();
        for (const TLinha* l = Inicio; l != Fim; ++l) {
            Insercao->Parametro(1).SetInteiro(++Chave);
            Insercao->Parametro(2).SetInteiro(1);
            Insercao->Parametro(3).SetTexto(l->Codigo);
            Insercao->Parametro(4).SetTexto(l->Tipo);
            Insercao->Parametro(5).SetTexto(l->NiSemDV);
            for (int v = 0; v < QtdeValores; ++v)
                Insercao->Parametro(6 + v).SetMonetario(l->Valores[std::size_t(v)]);
            Insercao->Executa();
        }
        Cronometro.Para();
    }
    TTaxa Conclui() {
        Cronometro.Inicia();
        Transacao.Confirma();
        Cronometro.Para();
        return Cronometro.Taxa(Chave);
    }

private:
    TBancoFb Banco;
    TTransacaoFb Transacao;
    std::unique_ptr<TConsultaFb> Insercao;
    TCronometro Cronometro;
    int Chave = 0;
};

// What calling a procedure with the 51 parameters of INCLUI_ATU_VELT_ITEM costs by itself: the same
// rows through a procedure of that signature that does nothing.
TTaxa ChamadaVazia(const std::vector<TLinha>& Linhas) {
    const QString Arquivo = NovoBanco(QStringLiteral("vazio.fdb"));
    TBancoFb Banco(Arquivo);
    Banco.Conecta();
    TTransacaoFb Transacao(&Banco);
    const QStringList Valores = ColunasValores();
    QString Declaracao = QStringLiteral("CREATE PROCEDURE BENCH_CHAMADA_VAZIA (VELT_ITEM_DK INTEGER, "
                                        "E_FONTE_DK INTEGER, TRIB_TRIBU CHAR(4), E_IN_PF_PJ CHAR(1), "
                                        "E_NR_PF_PJ CHAR(12)");
    for (const QString& v : Valores)
        Declaracao += QStringLiteral(", ") + v + QStringLiteral(" NUMERIC(18,4)");
    Declaracao += QStringLiteral(
        ", NM_NM_EMPR VARCHAR(85), E_PROCESSO VARCHAR(17), E_VARA VARCHAR(3), E_MUNICIPIO VARCHAR(20), "
        "ACAO INTEGER, CONTROLA_DUPLICATAS INTEGER, E_IN_PF_PJ_ANT CHAR(1), E_NR_PF_PJ_ANT CHAR(12)) "
        "RETURNS (VELT_ITEM_DK_OUT INTEGER, RESULTADO INTEGER) AS BEGIN RESULTADO = 1; END");
    {
        TConsultaFb Criacao(&Transacao, Declaracao);
        Criacao.SetVerificaParametros(false);
        Criacao.Executa();
        Transacao.Confirma();
    }
    TProcedimentoFb Chamada(&Transacao, QStringLiteral("BENCH_CHAMADA_VAZIA"));
    Chamada.Prepara();
    const auto Nome = [&](const QString& n) { return &Chamada.ParametroPorNome(n); };
    TParametroFb* Fonte = Nome(QStringLiteral("E_FONTE_DK"));
    TParametroFb* Codigo = Nome(QStringLiteral("TRIB_TRIBU"));
    TParametroFb* Tipo = Nome(QStringLiteral("E_IN_PF_PJ"));
    TParametroFb* Ni = Nome(QStringLiteral("E_NR_PF_PJ"));
    TParametroFb* NomeBenef = Nome(QStringLiteral("NM_NM_EMPR"));
    TParametroFb* Acao = Nome(QStringLiteral("ACAO"));
    std::vector<TParametroFb*> ParametrosValores;
    for (const QString& v : Valores)
        ParametrosValores.push_back(Nome(v));
    TCronometro Cronometro;
    Cronometro.Inicia();
    for (const TLinha& l : Linhas) {
        Fonte->SetInteiro(1);
        Codigo->SetTexto(l.Codigo);
        Tipo->SetTexto(l.Tipo);
        Ni->SetTexto(l.NiSemDV);
        NomeBenef->SetTexto(l.Nome);
        Acao->SetInteiro(2);
        for (int v = 0; v < QtdeValores; ++v)
            ParametrosValores[std::size_t(v)]->SetMonetario(l.Valores[std::size_t(v)]);
        Chamada.Executa();
    }
    Transacao.Confirma();
    Cronometro.Para();
    return Cronometro.Taxa(qint64(Linhas.size()));
}

struct TMedidas {
    TTaxa Bruta;      // the raw insert of the same rows, alongside
    TTaxa Razao;      // Gravacao / Bruta
    TTaxa Gravacao;   // SalvaItem calls and the commits
    TTaxa ComPreparo; // the same with filling the item from its row
    TTaxa Sequencial;
    TTaxa Navegacao;
    TTaxa SoMotor;           // the rows of the sequential query fetched and left unread
    double Estatisticas = 0; // seconds
    int Falhas = 0, Lidos = 0, Navegados = 0;

    void Melhor(const TMedidas& m) {
        Bruta.Melhor(m.Bruta);
        Razao.Melhor(m.Razao);
        Gravacao.Melhor(m.Gravacao);
        ComPreparo.Melhor(m.ComPreparo);
        Sequencial.Melhor(m.Sequencial);
        Navegacao.Melhor(m.Navegacao);
        SoMotor.Melhor(m.SoMotor);
        Estatisticas = Estatisticas == 0 ? m.Estatisticas : std::min(Estatisticas, m.Estatisticas);
        Falhas = std::max(Falhas, m.Falhas);
        Lidos = m.Lidos;
        Navegados = m.Navegados;
    }
};

// Saves every row in batch mode (initial load, or import with its repetition control), refreshes
// the index statistics as the import does at its end, then reads all items sequentially and through
// the browsing windows.
TMedidas MedeColecao(const std::vector<TLinha>& Linhas, bool CargaInicial, const QString& Declarante) {
    TMedidas Medidas;
    TVelt Velt;
    Velt.GetDeclarante()->SetNi(Declarante);
    Velt.SetAnoRetencao(Ano);
    Velt.SetVeltDK(QStringLiteral("1"));
    Velt.GetResumo()->Zera();
    Velt.GetResumoTotal()->Zera();
    NovoBanco(NomeBancoDeclaracao(Declarante, Ano));
    // The records an import has from its checks, from the declaration's code collection.
    TCodigos Codigos;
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
    TColecaoVeltItem Colecao(Velt, Velt);
    Colecao.DefineModoSequencial(1);
    Colecao.DefineCargaInicial(CargaInicial ? 1 : 0);
    Colecao.DefineModoInterativo(0);
    TVeltItem Item(&Velt, &Velt);
    TInsercaoDireta Bruta(CargaInicial ? QStringLiteral("bruto-carga.fdb")
                                       : QStringLiteral("bruto-importacao.fdb"));
    constexpr std::size_t Fatia = 5000;
    TCronometro Total, Salvando;
    Total.Inicia();
    for (std::size_t i = 0; i < Linhas.size(); ++i) {
        if (i % Fatia == 0) {
            Total.Para();
            Bruta.Insere(&Linhas[i], &Linhas[0] + std::min(i + Fatia, Linhas.size()));
            Total.Inicia();
        }
        const TLinha& l = Linhas[i];
        PreencheItem(Item, l, Codigos);
        Salvando.Inicia();
        const int Resultado = Colecao.SalvaItem(Item);
        Salvando.Para();
        Medidas.Falhas += Resultado != TColecaoVeltItem::Incluido;
    }
    Salvando.Inicia();
    Colecao.SalvaAlteracoesRetendo();
    Salvando.Para();
    Total.Para();
    Medidas.ComPreparo = Total.Taxa(qint64(Linhas.size()));
    Medidas.Gravacao = Salvando.Taxa(qint64(Linhas.size()));
    Medidas.Bruta = Bruta.Conclui();
    Medidas.Razao = {Medidas.Gravacao.Relogio / Medidas.Bruta.Relogio,
                     Medidas.Gravacao.Cpu / Medidas.Bruta.Cpu};
    Colecao.DefineModoInterativo(1);

    TCronometro Estatisticas;
    Estatisticas.Inicia();
    Colecao.AtualizaEstatisticas({});
    Estatisticas.Para();
    Medidas.Estatisticas = Estatisticas.Segundos();

    TCronometro Sequencial;
    Sequencial.Inicia();
    for (Colecao.CarregaPrimeiro(Item); !Colecao.NoFim(); Colecao.CarregaProximo(Item))
        ++Medidas.Lidos;
    Sequencial.Para();
    Medidas.Sequencial = Sequencial.Taxa(Medidas.Lidos);

    {
        // The query of the sequential mode (items in key order with their beneficiary's name).
        TBancoFb Banco(BancosTeste::ArquivoDados(NomeBancoDeclaracao(Declarante, Ano)));
        Banco.Conecta();
        TTransacaoFb Transacao(&Banco);
        TConsultaFb Consulta(
            &Transacao, QStringLiteral("SELECT I.*, B.NM_NM_EMPR FROM VELT_ITENS I LEFT JOIN BENEFICIARIOS B "
                                       "ON B.IN_PF_PJ = I.E_IN_PF_PJ AND B.NR_PF_PJ = I.E_NR_PF_PJ "
                                       "WHERE I.E_FONTE_DK = 1 ORDER BY I.VELT_ITEM_DK"));
        TCronometro Motor;
        Motor.Inicia();
        int Linhas = 0;
        for (Consulta.Abre(); !Consulta.Fim(); Consulta.Proximo())
            ++Linhas;
        Motor.Para();
        Medidas.SoMotor = Motor.Taxa(Linhas);
    }

    Colecao.DefineModoSequencial(0);
    TCronometro Navegacao;
    Navegacao.Inicia();
    for (Colecao.CarregaPrimeiro(Item); !Colecao.NoFim(); Colecao.CarregaProximo(Item))
        ++Medidas.Navegados;
    Navegacao.Para();
    Medidas.Navegacao = Navegacao.Taxa(Medidas.Navegados);
    return Medidas;
}

QString Cnpj(const QString& Base) {
    return Base + TCnpj::CalculaDVCnpj(Base);
}

} // namespace

int main(int argc, char** argv) {
    const int Quantidade = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int Rodadas = argc > 2 ? std::atoi(argv[2]) : 3;
    if (Quantidade <= 0 || Rodadas <= 0) {
        std::fprintf(stderr, "usage: %s [items [runs]]\n", argv[0]);
        return 2;
    }
    TPastaTemporaria Pasta;
    try {
        BancosTeste::CriaCatalogoDoEsquema();
        BancosTeste::CriaModeloDoEsquema();
        // The program's collections: the codes come from the catalog's table.
        InstalaColecoesBanco();
        const std::vector<TLinha> Linhas = MontaLinhas(Quantidade);

        // Alternated, best of the runs: a busy machine slows single runs a lot.
        TTaxa Vazia;
        TMedidas Carga, Importacao;
        for (int r = 0; r < Rodadas; ++r) {
            Vazia.Melhor(ChamadaVazia(Linhas));
            Carga.Melhor(MedeColecao(Linhas, true, Cnpj(QStringLiteral("112223330001"))));
            TColecao::LiberaBancos();
            Importacao.Melhor(MedeColecao(Linhas, false, Cnpj(QStringLiteral("114447770001"))));
            TColecao::LiberaBancos();
        }
        DefineFabricaColecoes(nullptr);
        DefineObtemFonteCodigos(nullptr);

        std::printf("%d items (20 codes, 3 persons in 4, two codes per beneficiary), best of %d runs\n",
                    Quantidade, Rodadas);
        std::printf("%-50s %10s %7s %12s %7s\n", "", "items/s", "ratio", "items/CPU-s", "ratio");
        const auto Linha = [&](const char* Nome, const TTaxa& t, const TTaxa* Razao) {
            if (Razao)
                std::printf("%-50s %10.0f %7.3f %12.0f %7.3f\n", Nome, t.Relogio, Razao->Relogio, t.Cpu,
                            Razao->Cpu);
            else
                std::printf("%-50s %10.0f %7s %12.0f\n", Nome, t.Relogio, "", t.Cpu);
        };
        // Each save against the raw insert that ran alongside it; the empty call against the
        // faster of those.
        const TTaxa Bruta = Carga.Bruta.Relogio >= Importacao.Bruta.Relogio ? Carga.Bruta : Importacao.Bruta;
        const TTaxa RazaoVazia{Vazia.Relogio / Bruta.Relogio, Vazia.Cpu / Bruta.Cpu};
        Linha("raw prepared INSERT into VELT_ITENS", Bruta, nullptr);
        Linha("same parameters, procedure that does nothing", Vazia, &RazaoVazia);
        Linha("SalvaItem, batch, initial load", Carga.Gravacao, &Carga.Razao);
        Linha("SalvaItem, batch, import into a declaration", Importacao.Gravacao, &Importacao.Razao);
        Linha("  initial load, filling each item from its row", Carga.ComPreparo, nullptr);
        Linha("sequential read", Carga.Sequencial, nullptr);
        Linha("  its query alone, rows fetched but not read", Carga.SoMotor, nullptr);
        Linha("browsing windows, first to last", Carga.Navegacao, nullptr);
        std::printf("%-50s %10.2f s\n", "index statistics and write mode after the import",
                    Carga.Estatisticas);
        if (Carga.Falhas || Importacao.Falhas || Carga.Lidos != Quantidade || Carga.Navegados != Quantidade) {
            std::fprintf(stderr, "unexpected: %d and %d items not inserted, %d and %d read\n", Carga.Falhas,
                         Importacao.Falhas, Carga.Lidos, Carga.Navegados);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

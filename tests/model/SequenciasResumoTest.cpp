// Random sequences of what the pages and the import do with the items of a declaration and of its
// annexes, each checked after every step against the database itself: every summary that says it is
// current (stored, in memory, and the declaration's total) holds the sums of the items stored, and
// every item the collections load is a stored row with its stored amounts.
//
// A step is one number: it names the operation and seeds the choices the operation makes, so that a
// step means the same in any sequence and a failing sequence can be cut down by replaying parts of it
// from a fresh declaration. A failure prints the seed, the shortest sequence found that still fails
// and the line that replays it:
//   VELT2007_SEQUENCIA=<n>,<n>,...  replays exactly those steps;
//   VELT2007_SEMENTES=N or A-B      runs the seeds 1 to N, or A to B (a few by default);
//   VELT2007_PASSOS=N               steps of each seed.

#include "AnexoFC.h"
#include "ColecoesBancoTeste.h"
#include "IBColecaoAnexo.h"
#include "IBColecaoResumo.h"
#include "IBColecaoVelt.h"
#include "IBColecaoVeltItem.h"
#include "Monetario.h"
#include "Resumo.h"
#include "VeltItem.h"
#include "VeltItemValidacao.h"
#include "db/BancoFb.h"
#include "db/ConsultaFb.h"
#include "db/TransacaoFb.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

using namespace BancosTeste;

namespace {

constexpr qint64 Centavo = TMonetario::Escala / 100;
constexpr int Declaracao = 0, Fundo = 1, Processo = 2;

const QString NiDeclarante = Cnpj(QStringLiteral("11222333"));
const QString NiFundo = Cnpj(QStringLiteral("44555666"));
const QString NumeroProcesso = QStringLiteral("20061234567890123");
const QString NiAdvogado = Cnpj(QStringLiteral("44555666"), QStringLiteral("0002"));

// The beneficiaries the steps choose from, persons first.
struct TBeneficiarioPasso {
    QString Ni;
    const char* Nome;
    bool Empresa;
};
const std::array<TBeneficiarioPasso, 7> Beneficiarios{{
    {Cpf(QStringLiteral("100000001")), "ANA DA SILVA", false},
    {Cpf(QStringLiteral("100000002")), "BETO SOUZA", false},
    {Cpf(QStringLiteral("100000003")), "CAIO ÁVILA", false},
    {Cpf(QStringLiteral("100000004")), "DORA CONCEIÇÃO", false},
    {Cpf(QStringLiteral("100000005")), "EVA GONÇALVES", false},
    {Cnpj(QStringLiteral("20000000")), "COMÉRCIO DE PEÇAS LTDA", true},
    {Cnpj(QStringLiteral("30000000")), "SERVIÇOS GERAIS SA", true},
}};

// The codes of each source and who may take them: 'F' persons, 'J' companies, 'A' both. The court
// process's code is the one of its kind.
struct TCodigoPasso {
    const char* Codigo;
    char Quem;
};
const std::vector<TCodigoPasso> CodigosDaDeclaracao{
    {"0561", 'F'}, {"0588", 'F'}, {"3208", 'F'}, {"5706", 'A'}, {"1708", 'J'}};
const std::vector<TCodigoPasso> CodigosDoFundo{{"6800", 'A'}, {"6813", 'A'}, {"3249", 'A'}};

bool Admite(const TCodigoPasso& c, const TBeneficiarioPasso& b) {
    return c.Quem == 'A' || (c.Quem == 'J') == b.Empresa;
}

// Amounts typed, in centavos: none, one centavo, and up to more than a hundred thousand reais.
constexpr std::array<qint64, 7> Valores{0, 1, 1886, 18331, 100000, 806121, 12345678};

// The nine rows of an item with the column prefixes of their table, in one order.
struct TLinhaItem {
    const char* Coluna;
    bool Judicial;
    bool Pessoa; // a court row that a company's item does not keep
    TValoresMensais& (*De)(TVeltItem&);
};
const std::array<TLinhaItem, 9> LinhasItem{{
    {"REND_", false, false, [](TVeltItem& i) -> TValoresMensais& { return i.Tributaveis.Rendimento; }},
    {"DED_", false, false, [](TVeltItem& i) -> TValoresMensais& { return i.Tributaveis.Deducao; }},
    {"IRRF_", false, false, [](TVeltItem& i) -> TValoresMensais& { return i.Tributaveis.Imposto; }},
    {"REND_SUSP_", true, true, [](TVeltItem& i) -> TValoresMensais& { return i.SubJudice.Rendimento; }},
    {"DED_SUSP_", true, true, [](TVeltItem& i) -> TValoresMensais& { return i.SubJudice.Deducao; }},
    {"IRRF_SUSP_", true, true, [](TVeltItem& i) -> TValoresMensais& { return i.SubJudice.Imposto; }},
    {"DEP_JUD_", true, false, [](TVeltItem& i) -> TValoresMensais& { return i.SubJudice.Deposito; }},
    {"COMP_ANO_", true, true, [](TVeltItem& i) -> TValoresMensais& { return i.Compensacao.AnoCalendario; }},
    {"COMP_ANT_", true, true, [](TVeltItem& i) -> TValoresMensais& { return i.Compensacao.AnosAnteriores; }},
}};

// The summary's money columns in table order, with the row of items each one sums.
struct TColunaResumo {
    const char* Nome;
    int Linha; // into LinhasItem
    TMonetario TResumo::*Valor;
};
const std::array<TColunaResumo, 9> ColunasValores{{
    {"TOT_REND", 0, &TResumo::TotRend},
    {"TOT_DED", 1, &TResumo::TotDed},
    {"TOT_IRRF", 2, &TResumo::TotIrrf},
    {"TOT_ANO_ATU", 7, &TResumo::TotAnoAtu},
    {"TOT_ANO_ANT", 8, &TResumo::TotAnoAnt},
    {"TOT_REND_SUBJUD", 3, &TResumo::TotRendSubjud},
    {"TOT_DED_SUBJUD", 4, &TResumo::TotDedSubjud},
    {"TOT_IRRF_SUBJUD", 5, &TResumo::TotIrrfSubjud},
    {"TOT_DEP_SUBJUD", 6, &TResumo::TotDepSubjud},
}};

// The count and the nine totals, in ten-thousandths.
using TSomas = std::array<qint64, 10>;

QString Texto(const TSomas& s) {
    QStringList Partes{QStringLiteral("%1 benef").arg(s[0] / TMonetario::Escala)};
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i] != 0)
            Partes << QString::fromLatin1(ColunasValores[i - 1].Nome) + u'=' +
                          TMonetario::FormataValor(s[i], 2, true);
    return Partes.join(u' ');
}

TSomas SomasDe(const TResumo& r) {
    TSomas s{r.TotBenef.GetValorComSinal()};
    for (std::size_t i = 0; i < ColunasValores.size(); ++i)
        s[i + 1] = (r.*ColunasValores[i].Valor).GetValorComSinal();
    return s;
}

QString Mes(int m) {
    return QStringLiteral("%1").arg(m, 2, 10, QChar(u'0'));
}

QString Valor(qint64 v) {
    return TMonetario::FormataValor(v, 2, true);
}

// The choices of one step, drawn from its own number.
class TEscolhas {
public:
    explicit TEscolhas(quint32 Numero) : Gerador(Numero) {}
    int Ate(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Gerador); }
    bool Sorte(int Em) { return Ate(Em) == 0; }

private:
    std::mt19937 Gerador;
};

enum class TTipoPasso {
    Inclui,
    Edita,
    Digita,
    Exclui,
    Desfaz,
    Navega,
    TrocaCodigo,
    TrocaIdentificador,
    NovoPeloNome,
    TipoDoProcesso,
    Importa,
    Reabre,
    RefazAnexo,
};
struct TPesoPasso {
    TTipoPasso Tipo;
    int Peso;
    const char* Nome;
};
constexpr std::array<TPesoPasso, 13> Pesos{{
    {TTipoPasso::Inclui, 14, "inclui"},
    {TTipoPasso::Edita, 14, "edita"},
    {TTipoPasso::Digita, 8, "digita"},
    {TTipoPasso::Exclui, 9, "exclui"},
    {TTipoPasso::Desfaz, 6, "desfaz"},
    {TTipoPasso::Navega, 16, "navega"},
    {TTipoPasso::TrocaCodigo, 7, "troca o código"},
    {TTipoPasso::TrocaIdentificador, 6, "troca o identificador"},
    {TTipoPasso::NovoPeloNome, 7, "novo gravado pelo nome e digitado"},
    {TTipoPasso::TipoDoProcesso, 4, "troca o tipo do processo"},
    {TTipoPasso::Importa, 6, "importa"},
    {TTipoPasso::Reabre, 3, "reabre a declaração"},
    {TTipoPasso::RefazAnexo, 2, "exclui e refaz o anexo"},
}};

const TPesoPasso& PesoDe(quint32 Numero) {
    int Soma = 0;
    for (const TPesoPasso& p : Pesos)
        Soma += p.Peso;
    int r = int(Numero % quint32(Soma));
    for (const TPesoPasso& p : Pesos) {
        if (r < p.Peso)
            return p;
        r -= p.Peso;
    }
    return Pesos.back();
}

// A failure: its kind (the shrinking keeps to the same kind) and what broke.
struct TFalha {
    QString Tipo;
    QString Texto;
};

// One declaration of a company that administers a fund and holds court deposits, with one fund and
// one court process, each source with its collection browsing and its item on the screen, as the
// pages hold them.
class TMundo {
public:
    TMundo(TGravadorMensagens& Mensagens, bool Narra) : Mensagens(Mensagens), Narra(Narra) {
        TColecao::LiberaBancos();
        RemoveDeclaracoes();
        CriaCatalogoDoEsquema();
        CriaModeloDoEsquema();
        Declarada = NovaDeclaracao();
        Velt().SetInAdmFC(1);
        Velt().SetInAdvogado(1);
        Catalogo = std::make_unique<TColecaoVelt>();
        if (!Catalogo->IncluiDeclaracao(Velt())) {
            Inicial = TFalha{QStringLiteral("preparo"), QStringLiteral("a declaração não foi incluída")};
            return;
        }
        Arquivo = Declarada->Arquivo();
        for (const int Fonte : {Fundo, Processo})
            CriaAnexo(Fonte);
        Banco = std::make_unique<TBancoFb>(Arquivo);
        Banco->Conecta();
        Reabre();
        if (!Inicial)
            Inicial = Falha;
        if (!Inicial)
            Inicial = Confere();
        Mensagens.Limpa();
    }
    ~TMundo() {
        Telas = {};
        Anexos = {};
        if (Declarada)
            Velt().LiberaColecoes();
        Catalogo.reset();
        Declarada.reset();
        Banco.reset();
        TColecao::LiberaBancos();
    }

    std::optional<TFalha> Inicial;

    // Runs the step, then the checks: the first failure, if any.
    std::optional<TFalha> Executa(quint32 Numero) {
        Falha.reset();
        TEscolhas e(Numero);
        const TPesoPasso& Peso = PesoDe(Numero);
        Relato = QString::fromUtf8(Peso.Nome);
        try {
            Faz(Peso.Tipo, e);
        } catch (const EColecaoError& Erro) {
            Anota(QStringLiteral("exceção"), QStringLiteral("%1 (%2)").arg(Erro.Codigo).arg(Erro.Parametros));
        } catch (const std::exception& Erro) {
            Anota(QStringLiteral("exceção"), QString::fromLocal8Bit(Erro.what()));
        }
        if (!Mensagens.Mensagens().empty())
            Anota(QStringLiteral("mensagem"), Mensagens.Mensagens().front().Texto);
        Mensagens.Limpa();
        if (!Falha)
            Falha = Confere();
        return Falha;
    }
    const QString& Descricao() const { return Relato; }

    // Every summary that says it is current against the sums of the stored items.
    std::optional<TFalha> Confere() {
        TTransacaoFb Transacao(Banco.get());
        std::map<int, TSomas> Itens;
        {
            QStringList Somas{QStringLiteral("CAST(COUNT(I.VELT_ITEM_DK) * 10000 AS BIGINT)")};
            for (const TColunaResumo& c : ColunasValores) {
                const TLinhaItem& l = LinhasItem[std::size_t(c.Linha)];
                QStringList Meses;
                for (int m = 1; m <= 13; ++m)
                    Meses << QStringLiteral("COALESCE(%1.%2%3, 0)")
                                 .arg(QLatin1String(l.Judicial ? "J" : "I"), QLatin1String(l.Coluna), Mes(m));
                Somas << QStringLiteral("CAST(COALESCE(SUM(%1), 0) * 10000 AS BIGINT)").arg(Meses.join(u'+'));
            }
            TConsultaFb c(&Transacao,
                          QStringLiteral("SELECT F.FONTE_DK, %1 FROM FONTES F\n"
                                         "LEFT JOIN VELT_ITENS I ON I.E_FONTE_DK = F.FONTE_DK\n"
                                         "LEFT JOIN JUDICIAIS J ON J.E_VELT_ITEM_DK = I.VELT_ITEM_DK\n"
                                         "GROUP BY F.FONTE_DK")
                              .arg(Somas.join(u',')));
            for (c.Abre(); !c.Fim(); c.Proximo()) {
                TSomas& s = Itens[int(c.Campo(1).GetInteiro())];
                for (int k = 0; k < 10; ++k)
                    s[std::size_t(k)] = c.Campo(k + 2).GetInteiro();
            }
        }
        TSomas Todas{};
        for (const auto& [Fonte, s] : Itens)
            for (std::size_t k = 0; k < s.size(); ++k)
                Todas[k] += s[k];
        const auto DaFonte = [&](int Fonte) { return Itens.count(Fonte) ? Itens[Fonte] : TSomas{}; };

        QStringList Colunas{QStringLiteral("CAST(TOT_BENEF * 10000 AS BIGINT)")};
        for (const TColunaResumo& c : ColunasValores)
            Colunas << QStringLiteral("CAST(%1 * 10000 AS BIGINT)").arg(QLatin1String(c.Nome));
        TConsultaFb c(&Transacao,
                      QStringLiteral("SELECT E_FONTE_DK, OK, %1 FROM RESUMOS").arg(Colunas.join(u',')));
        for (c.Abre(); !c.Fim(); c.Proximo()) {
            if (c.Campo(2).GetInteiro() == 0)
                continue;
            const int Fonte = int(c.Campo(1).GetInteiro());
            TSomas Gravado;
            for (int k = 0; k < 10; ++k)
                Gravado[std::size_t(k)] = c.Campo(k + 3).GetInteiro();
            if (Gravado != DaFonte(Fonte))
                return TFalha{
                    QStringLiteral("resumo gravado"),
                    QStringLiteral("o resumo gravado da fonte %1, corrente, tem %2; os itens somam %3")
                        .arg(Fonte)
                        .arg(Texto(Gravado), Texto(DaFonte(Fonte)))};
        }
        c.Fecha();
        for (int Fonte = 0; Fonte < 3; ++Fonte) {
            TVeltAnexo* f = DaFonteNoMundo(Fonte);
            if (!f || !f->TemFonteDK() || !f->GetResumo()->OK)
                continue;
            const TSomas Memoria = SomasDe(*f->GetResumo());
            const TSomas Somadas = DaFonte(f->GetFonteDK().toInt());
            if (Memoria != Somadas)
                return TFalha{
                    QStringLiteral("resumo em memória"),
                    QStringLiteral("o resumo em memória da fonte %1, corrente, tem %2; os itens somam %3")
                        .arg(f->GetFonteDK(), Texto(Memoria), Texto(Somadas))};
        }
        if (const TResumo& Total = *Velt().GetResumoTotal(); Total.OK && SomasDe(Total) != Todas)
            return TFalha{QStringLiteral("total"),
                          QStringLiteral("o total da declaração, corrente, tem %1; os itens somam %2")
                              .arg(Texto(SomasDe(Total)), Texto(Todas))};
        Transacao.Confirma();
        return std::nullopt;
    }

    // For the control: an item stored through the declaration's page, then a stored summary that is
    // current changed by 0,01 of income behind the program's back.
    void GravaItem() {
        TEscolhas e(7);
        Inclui(Declaracao, e);
    }
    void AlteraResumoGravado() {
        BancosTeste::Executa(Arquivo, QStringLiteral("UPDATE RESUMOS SET TOT_REND = TOT_REND + 0.01 "
                                                     "WHERE OK = 1 AND E_FONTE_DK = 1"));
    }

private:
    static std::unique_ptr<TDeclaracaoCatalogo> NovaDeclaracao() {
        return std::make_unique<TDeclaracaoCatalogo>(NiDeclarante, QStringLiteral("EMPRESA DE TESTE LTDA"));
    }
    TVelt& Velt() { return Declarada->Velt; }

    TVeltAnexo* DaFonteNoMundo(int Fonte) {
        return Fonte == Declaracao ? static_cast<TVeltAnexo*>(&Velt()) : Anexos[std::size_t(Fonte)].get();
    }
    TColecaoVeltItem* ColecaoDe(int Fonte) { return DaFonteNoMundo(Fonte)->GetColecaoItens(); }
    TVeltItem& Tela(int Fonte) { return *Telas[std::size_t(Fonte)]; }
    bool ItemNovo(int Fonte) { return Tela(Fonte).GetItemDK().isEmpty(); }

    void Anota(const QString& Tipo, const QString& Texto) {
        if (!Falha)
            Falha = TFalha{Tipo, Texto};
    }
    void Diz(const QString& Texto) {
        if (Narra)
            Relato += u' ' + Texto;
    }

    // ---- the sources and their screens

    void CriaAnexo(int Fonte) {
        auto Anexo = std::make_unique<TAnexoFC>(&Velt(), Fonte == Fundo ? AnexoFundo : AnexoJudicial);
        if (Fonte == Fundo) {
            Anexo->GetDeclarante()->SetNi(NiFundo);
            Anexo->GetDeclarante()->Nome.SetTexto(QStringLiteral("FUNDO DE INVESTIMENTO EM AÇÕES"));
        } else {
            Anexo->GetDeclarante()->SetNi(NumeroProcesso);
            Anexo->GetDeclarante()->Nome.SetTexto(QStringLiteral("AÇÃO TRABALHISTA"));
            Anexo->Advogado.SetNiAdvogado(NiAdvogado, &Velt());
            Anexo->Advogado.Nome.SetTexto(QStringLiteral("ESCRITÓRIO DE ADVOCACIA LTDA"));
            Anexo->Justica() = Trabalho ? 1 : 0;
        }
        if (!Velt().GetColecaoAnexos()->SalvaAnexo(*Anexo))
            Anota(QStringLiteral("anexo"), QStringLiteral("o anexo %1 não foi gravado").arg(Fonte));
        Anexos[std::size_t(Fonte)] = std::move(Anexo);
    }

    // The screen of the source as its page opens it: an empty new item of the source.
    void AbreTela(int Fonte) {
        TVeltAnexo* f = DaFonteNoMundo(Fonte);
        if (TColecaoVeltItem* c = f->GetColecaoItens())
            c->DefineModoSequencial(0);
        auto Tela = std::make_unique<TVeltItem>(&Velt(), f);
        static const char* const Indicadores[] = {"0", "1", "2"};
        Tela->IndicadorAnexo = QString::fromLatin1(Indicadores[Fonte]);
        Tela->SetErros(Velt().GetErros());
        Tela->Beneficiario.TipoAnexoBeneficiario = Fonte == Processo ? 1 : 0;
        Tela->EmProcesso() = Fonte == Processo ? 1 : 0;
        Tela->Limpa();
        if (Fonte == Processo)
            Tela->Justica() = Trabalho ? 1 : 0;
        Tela->SetModificado(false);
        Tela->Beneficiario.SetModificado(false);
        Telas[std::size_t(Fonte)] = std::move(Tela);
    }

    // The declaration opened as the program opens it: from the catalog with its summaries, the
    // annexes with theirs, and the summaries that are not current recomputed from the items as the
    // summary page does.
    void Reabre() {
        Telas = {};
        Anexos = {};
        Velt().LiberaColecoes();
        Catalogo.reset();
        Declarada = NovaDeclaracao();
        Catalogo = std::make_unique<TColecaoVelt>();
        if (!Catalogo->CarregaDeclaracao(Velt()))
            return Anota(QStringLiteral("abertura"), QStringLiteral("a declaração não foi carregada"));
        CarregaAnexos();
        bool Corrente = Velt().GetResumo()->OK && Velt().GetResumoTotal()->OK;
        for (const int Fonte : {Fundo, Processo})
            Corrente = Corrente && Anexos[std::size_t(Fonte)] && Anexos[std::size_t(Fonte)]->GetResumo()->OK;
        if (!Corrente) {
            Diz(QStringLiteral("(recalcula)"));
            Recalcula();
            Velt().CarregaResumos();
            CarregaAnexos();
        }
        for (int Fonte = 0; Fonte < 3; ++Fonte)
            AbreTela(Fonte);
    }

    void CarregaAnexos() {
        Anexos = {};
        TColecaoAnexo* Colecao = Velt().GetColecaoAnexos();
        Colecao->PreparaConsultaAnexos();
        std::vector<std::unique_ptr<TAnexoFC>> Lidos;
        auto Anexo = std::make_unique<TAnexoFC>(&Velt());
        for (Colecao->CarregaPrimeiro(*Anexo); !Colecao->NoFim(); Colecao->CarregaProximo(*Anexo)) {
            Lidos.push_back(std::move(Anexo));
            Anexo = std::make_unique<TAnexoFC>(&Velt());
        }
        for (auto& Lido : Lidos) {
            const int Fonte = Lido->GetTipoAnexo() == AnexoFundo ? Fundo : Processo;
            if (Fonte == Processo && Lido->Justica() != 255)
                Trabalho = Lido->Justica() == 1;
            Anexos[std::size_t(Fonte)] = std::move(Lido);
        }
        for (const int Fonte : {Fundo, Processo})
            if (!Anexos[std::size_t(Fonte)])
                return Anota(QStringLiteral("abertura"),
                             QStringLiteral("o anexo %1 não foi carregado").arg(Fonte));
    }

    // Every summary from the items as the collections read them, stored current, and the total.
    void Recalcula() {
        TResumo& Total = *Velt().GetResumoTotal();
        Total.Zera();
        for (int Fonte = 0; Fonte < 3; ++Fonte) {
            TVeltAnexo* f = DaFonteNoMundo(Fonte);
            if (!f)
                continue;
            TResumo& Resumo = *f->GetResumo();
            Resumo.Zera();
            TColecaoVeltItem* Itens = f->GetColecaoItens();
            Itens->DefineOrdem(TColecaoVeltItem::OrdemEntrada);
            Itens->DefineModoSequencial(1);
            TVeltItem Vazio(&Velt(), f);
            TVeltItem Item(&Velt(), f);
            for (Itens->CarregaPrimeiro(Item); !Itens->NoFim(); Itens->CarregaProximo(Item)) {
                Resumo.AtualizaPorItem(Vazio, Item);
                Total.AtualizaPorItem(Vazio, Item);
            }
            Resumo.OK = true;
            if (!Velt().GetColecaoResumos()->SalvaResumo(Resumo))
                Anota(QStringLiteral("recálculo"),
                      QStringLiteral("o resumo da fonte %1 não foi gravado").arg(Fonte));
            Itens->DefineModoSequencial(0);
        }
        Total.OK = true;
    }

    // ---- what the steps check as they go

    // An item just loaded onto a screen is a stored row of its source with its stored amounts.
    void ConfereCarregado(TVeltItem& Item, const QString& Como) {
        if (Falha || Item.GetItemDK().isEmpty())
            return;
        QStringList Colunas{QStringLiteral("I.E_FONTE_DK"), QStringLiteral("I.TRIB_TRIBU"),
                            QStringLiteral("I.E_NR_PF_PJ")};
        for (const TLinhaItem& l : LinhasItem)
            for (int m = 1; m <= 13; ++m)
                Colunas << QStringLiteral("CAST(COALESCE(%1.%2%3, 0) * 10000 AS BIGINT)")
                               .arg(QLatin1String(l.Judicial ? "J" : "I"), QLatin1String(l.Coluna), Mes(m));
        TTransacaoFb Transacao(Banco.get());
        TConsultaFb c(&Transacao,
                      QStringLiteral("SELECT %1 FROM VELT_ITENS I\n"
                                     "LEFT JOIN JUDICIAIS J ON J.E_VELT_ITEM_DK = I.VELT_ITEM_DK\n"
                                     "WHERE I.VELT_ITEM_DK = %2")
                          .arg(Colunas.join(u','))
                          .arg(Item.GetItemDK().toLongLong()));
        c.Abre();
        const QString Quem = QStringLiteral("o item %1 (%2 de %3) carregado por %4")
                                 .arg(Item.GetItemDK(), Item.CodigoRetencao.COD_RETENCAO,
                                      Item.Beneficiario.GetNiFormatado(), Como);
        if (c.Fim())
            return Anota(QStringLiteral("item carregado"), Quem + QStringLiteral(" não está gravado"));
        const QString Fonte = Item.GetAnexo() ? Item.GetAnexo()->GetFonteDK() : QString();
        const QString Gravados[] = {c.Campo(1).GetTexto().trimmed(), c.Campo(2).GetTexto().trimmed(),
                                    c.Campo(3).GetTexto().trimmed()};
        if (Gravados[0] != Fonte || Gravados[1] != Item.CodigoRetencao.COD_RETENCAO ||
            Gravados[2] != Item.Beneficiario.GetNiSemDV())
            return Anota(QStringLiteral("item carregado"),
                         Quem +
                             QStringLiteral(" está gravado na fonte %1 com o código %2 e o beneficiário %3")
                                 .arg(Gravados[0], Gravados[1], Gravados[2]));
        int Coluna = 4;
        for (const TLinhaItem& l : LinhasItem)
            for (int m = 1; m <= 13; ++m, ++Coluna) {
                const qint64 Gravado = c.Campo(Coluna).GetInteiro();
                const qint64 Lido = l.De(Item)[std::size_t(m - 1)].GetValorComSinal();
                if (Gravado != Lido)
                    return Anota(QStringLiteral("item carregado"),
                                 Quem +
                                     QStringLiteral(" tem %1%2 = %3; o gravado, %4")
                                         .arg(QLatin1String(l.Coluna), Mes(m), Valor(Lido), Valor(Gravado)));
            }
        c.Fecha();
        Transacao.Confirma();
    }

    // ---- the steps

    void Faz(TTipoPasso Tipo, TEscolhas& e) {
        const int Fonte = e.Sorte(2) ? Declaracao : e.Sorte(2) ? Fundo : Processo;
        switch (Tipo) {
        case TTipoPasso::Inclui:
            return Inclui(Fonte, e);
        case TTipoPasso::Edita:
            Digita(Fonte, e);
            Salva(Fonte);
            return;
        case TTipoPasso::Digita:
            return Digita(Fonte, e);
        case TTipoPasso::Exclui:
            return Exclui(Fonte, e);
        case TTipoPasso::Desfaz:
            return Desfaz(Fonte);
        case TTipoPasso::Navega:
            return Navega(Fonte, e);
        case TTipoPasso::TrocaCodigo:
            return TrocaCodigo(Fonte, e);
        case TTipoPasso::TrocaIdentificador:
            return TrocaIdentificador(Fonte, e);
        case TTipoPasso::NovoPeloNome:
            return NovoPeloNome(Fonte, e);
        case TTipoPasso::TipoDoProcesso:
            return TipoDoProcesso();
        case TTipoPasso::Importa:
            return Importa(Fonte, e);
        case TTipoPasso::Reabre:
            return Reabre();
        case TTipoPasso::RefazAnexo:
            return RefazAnexo(Fonte == Declaracao ? Fundo : Fonte);
        }
    }

    const TBeneficiarioPasso& EscolheBeneficiario(TEscolhas& e) {
        return Beneficiarios[std::size_t(e.Ate(int(Beneficiarios.size())))];
    }
    // A code of the source that the beneficiary may take.
    QString EscolheCodigo(int Fonte, const TBeneficiarioPasso& b, TEscolhas& e) {
        if (Fonte == Processo)
            return Trabalho ? QStringLiteral("5936") : QStringLiteral("5928");
        std::vector<const char*> Possiveis;
        for (const TCodigoPasso& c : Fonte == Declaracao ? CodigosDaDeclaracao : CodigosDoFundo)
            if (Admite(c, b))
                Possiveis.push_back(c.Codigo);
        return QString::fromLatin1(Possiveis[std::size_t(e.Ate(int(Possiveis.size())))]);
    }

    // The code as the page takes it from its list: the record of the table of the year and annex.
    bool DefineCodigo(TVeltItem& Item, const QString& Codigo) {
        Item.SetCodigoRetencao(Item.CodigoRetencao);
        Item.CodigoRetencao.COD_RETENCAO = Codigo;
        Item.CodigoRetencao.ANO = Velt().GetAnoRetencao();
        Item.CodigoRetencao.ANEXO = Item.IndicadorAnexo;
        if (const quint16 r = Item.ValidaCodigoRetencao(Item); r != 0) {
            Anota(QStringLiteral("código"),
                  QStringLiteral("o código %1 foi recusado com %2").arg(Codigo).arg(r));
            return false;
        }
        return true;
    }

    // The code and identifier of a new item typed, then what the page does on leaving them.
    bool DigitaChave(int Fonte, TEscolhas& e) {
        TVeltItem& t = Tela(Fonte);
        const TBeneficiarioPasso& b = EscolheBeneficiario(e);
        const QString Codigo = EscolheCodigo(Fonte, b, e);
        Diz(QStringLiteral("fonte %1: %2 de %3").arg(Fonte).arg(Codigo, b.Ni));
        if (!DefineCodigo(t, Codigo))
            return false;
        t.Beneficiario.SetNi(b.Ni);
        ChaveDigitada(Fonte, e);
        if (t.Beneficiario.Nome.GetTexto().isEmpty())
            t.Beneficiario.Nome.SetTexto(QString::fromUtf8(b.Nome));
        return true;
    }
    // The page brings the stored item of the code and beneficiary of a new item, if there is one
    // (else the stored name of the beneficiary).
    void ChaveDigitada(int Fonte, TEscolhas& e) {
        TVeltItem& t = Tela(Fonte);
        // Half the time as another caller would: saved without that lookup.
        const bool SemConsulta = e.Sorte(2);
        if (!ItemNovo(Fonte) || SemConsulta)
            return;
        if (ColecaoDe(Fonte)->CarregaItem(t)) {
            Diz(QStringLiteral("(item %1 já gravado)").arg(t.GetItemDK()));
            t.SetModificado(false);
            t.Beneficiario.SetModificado(false);
            ConfereCarregado(t, QStringLiteral("CarregaItem ao deixar a chave"));
        }
    }

    // One to three values typed into the grids the page shows for the item: the deductions where
    // the code takes them, the court tabs for a person under a code with court values, the 13th
    // month where the code keeps it.
    void Digita(int Fonte, TEscolhas& e) {
        TVeltItem& t = Tela(Fonte);
        if (t.CodigoRetencao.COD_RETENCAO.isEmpty())
            return Diz(QStringLiteral("(fonte %1 sem item)").arg(Fonte));
        const TCodigoRetencao& Codigo = t.CodigoRetencao;
        const bool Empresa = Codigo.PF_PJ_AMBOS == u"J" ||
                             (Codigo.PF_PJ_AMBOS == u"A" && t.Beneficiario.GetTipoNi() == NiCnpj);
        const bool Decimo = Codigo.COD_RETENCAO == u"0561" || Codigo.COD_RETENCAO == u"0588" ||
                            (Codigo.COD_RETENCAO == u"5936" && t.Beneficiario.GetTipoNi() != NiCnpj);
        std::vector<const TLinhaItem*> Grades;
        for (const TLinhaItem& l : LinhasItem) {
            const bool Deducao = QLatin1String(l.Coluna).startsWith(QLatin1String("DED_"));
            if ((!l.Judicial || (!Empresa && Codigo.SUBJUDICE)) && (!Deducao || (!Empresa && Codigo.DEDUCAO)))
                Grades.push_back(&l);
        }
        const int Quantos = 1 + e.Ate(3);
        for (int k = 0; k < Quantos; ++k) {
            const TLinhaItem& l = *Grades[std::size_t(e.Ate(int(Grades.size())))];
            const int m = 1 + e.Ate(Decimo ? 13 : 12);
            const qint64 v = Valores[std::size_t(e.Ate(int(Valores.size())))] * Centavo;
            l.De(t)[std::size_t(m - 1)].SetValor(v);
            Diz(QStringLiteral("fonte %1 item %2: %3%4=%5")
                    .arg(Fonte)
                    .arg(t.GetItemDK(), QLatin1String(l.Coluna), Mes(m), Valor(v)));
        }
    }

    // The page's save of its item: nothing for an item not changed or without its key; a refusal
    // 92 is shown and the screen stays as it is. False when not saved.
    bool Salva(int Fonte) {
        TVeltItem& t = Tela(Fonte);
        if (!t.GetModificado() && !t.Beneficiario.GetModificado())
            return true;
        if (t.CodigoRetencao.COD_RETENCAO.isEmpty() || t.Beneficiario.GetNi().isEmpty())
            return true;
        try {
            const auto r = ColecaoDe(Fonte)->SalvaItem(t);
            Diz(QStringLiteral("-> %1 (item %2)").arg(int(r)).arg(t.GetItemDK()));
            if (r == TColecaoVeltItem::Falha)
                Anota(QStringLiteral("gravação"), QStringLiteral("a gravação falhou"));
            return r != TColecaoVeltItem::Falha;
        } catch (const EColecaoError& Erro) {
            if (Erro.Codigo != 92)
                throw;
            Diz(QStringLiteral("-> 92"));
            return false;
        }
    }
    // Before a move: a new item without its key is dropped, anything else changed is saved.
    bool GuardaAntesDeMover(int Fonte) {
        TVeltItem& t = Tela(Fonte);
        if (ItemNovo(Fonte) && (t.CodigoRetencao.COD_RETENCAO.isEmpty() || t.Beneficiario.GetNi().isEmpty()))
            return true;
        return Salva(Fonte);
    }

    void Inclui(int Fonte, TEscolhas& e) {
        if (!GuardaAntesDeMover(Fonte))
            return;
        AbreTela(Fonte);
        if (!DigitaChave(Fonte, e))
            return;
        Digita(Fonte, e);
        Salva(Fonte);
    }

    void NovoPeloNome(int Fonte, TEscolhas& e) {
        if (!GuardaAntesDeMover(Fonte))
            return;
        AbreTela(Fonte);
        if (!DigitaChave(Fonte, e) || !Salva(Fonte))
            return;
        Digita(Fonte, e);
        Salva(Fonte);
    }

    void Exclui(int Fonte, TEscolhas& e) {
        if (e.Sorte(2))
            Digita(Fonte, e);
        TVeltItem& t = Tela(Fonte);
        TColecaoVeltItem* c = ColecaoDe(Fonte);
        if (!ItemNovo(Fonte)) {
            Diz(QStringLiteral("fonte %1 item %2").arg(Fonte).arg(t.GetItemDK()));
            if (!c->ExcluiItem(t))
                Anota(QStringLiteral("exclusão"), QStringLiteral("a exclusão falhou"));
            ConfereCarregado(t, QStringLiteral("ExcluiItem"));
        } else if (c->CarregaAtual(t)) {
            ConfereCarregado(t, QStringLiteral("CarregaAtual ao descartar o novo"));
        } else {
            t.Limpa();
        }
        t.SetModificado(false);
        t.Beneficiario.SetModificado(false);
    }

    void Desfaz(int Fonte) {
        TVeltItem& t = Tela(Fonte);
        const QString Chave = t.GetItemDK();
        Diz(QStringLiteral("fonte %1 item %2").arg(Fonte).arg(Chave));
        t.Limpa();
        if (!Chave.isEmpty()) {
            t.SetItemDK(Chave);
            if (ColecaoDe(Fonte)->CarregaItem(t))
                ConfereCarregado(t, QStringLiteral("Desfazer"));
            else
                t.Limpa();
        }
        t.SetModificado(false);
        t.Beneficiario.SetModificado(false);
    }

    void Navega(int Fonte, TEscolhas& e) {
        static const char* const Movimentos[] = {"primeiro", "anterior", "próximo", "último"};
        const int Movimento = e.Ate(4);
        Diz(QStringLiteral("fonte %1 %2").arg(Fonte).arg(QString::fromUtf8(Movimentos[Movimento])));
        if (!GuardaAntesDeMover(Fonte))
            return;
        TVeltItem& t = Tela(Fonte);
        TColecaoVeltItem* c = ColecaoDe(Fonte);
        bool Leu = false;
        switch (Movimento) {
        case 0:
            Leu = c->CarregaPrimeiro(t);
            break;
        case 1:
            // From a new item, back to the one that was current when it was begun.
            if (const QString Anterior = c->GetItemAnteriorDK(); ItemNovo(Fonte) && !Anterior.isEmpty()) {
                t.Limpa();
                t.SetItemDK(Anterior);
                Leu = c->CarregaItem(t);
                if (Leu)
                    break;
            }
            Leu = c->CarregaAnterior(t);
            break;
        case 2:
            Leu = c->CarregaProximo(t);
            break;
        default:
            Leu = c->CarregaUltimo(t);
        }
        if (Leu)
            ConfereCarregado(t, QString::fromUtf8(Movimentos[Movimento]));
        Diz(QStringLiteral("(item %1)").arg(t.GetItemDK()));
    }

    void TrocaCodigo(int Fonte, TEscolhas& e) {
        TVeltItem& t = Tela(Fonte);
        const auto b =
            std::find_if(Beneficiarios.begin(), Beneficiarios.end(),
                         [&](const TBeneficiarioPasso& p) { return p.Ni == t.Beneficiario.GetNi(); });
        if (Fonte == Processo || t.CodigoRetencao.COD_RETENCAO.isEmpty() || b == Beneficiarios.end())
            return Diz(QStringLiteral("(fonte %1 sem item)").arg(Fonte));
        const QString Codigo = EscolheCodigo(Fonte, *b, e);
        Diz(QStringLiteral("fonte %1 item %2: %3 -> %4")
                .arg(Fonte)
                .arg(t.GetItemDK(), t.CodigoRetencao.COD_RETENCAO, Codigo));
        if (!DefineCodigo(t, Codigo))
            return;
        ChaveDigitada(Fonte, e);
        if (e.Sorte(2))
            Digita(Fonte, e);
        Salva(Fonte);
    }

    void TrocaIdentificador(int Fonte, TEscolhas& e) {
        TVeltItem& t = Tela(Fonte);
        if (t.CodigoRetencao.COD_RETENCAO.isEmpty())
            return Diz(QStringLiteral("(fonte %1 sem item)").arg(Fonte));
        const std::vector<TCodigoPasso>& Lista = Fonte == Declaracao ? CodigosDaDeclaracao : CodigosDoFundo;
        const auto c = std::find_if(Lista.begin(), Lista.end(), [&](const TCodigoPasso& p) {
            return QLatin1String(p.Codigo) == t.CodigoRetencao.COD_RETENCAO;
        });
        std::vector<const TBeneficiarioPasso*> Possiveis;
        for (const TBeneficiarioPasso& b : Beneficiarios)
            if (Fonte == Processo || c == Lista.end() || Admite(*c, b))
                Possiveis.push_back(&b);
        const TBeneficiarioPasso& b = *Possiveis[std::size_t(e.Ate(int(Possiveis.size())))];
        Diz(QStringLiteral("fonte %1 item %2: %3 -> %4")
                .arg(Fonte)
                .arg(t.GetItemDK(), t.Beneficiario.GetNi(), b.Ni));
        t.Beneficiario.SetNi(b.Ni);
        t.Beneficiario.Nome.SetTexto(QString::fromUtf8(b.Nome));
        ChaveDigitada(Fonte, e);
        if (e.Sorte(2))
            Digita(Fonte, e);
        Salva(Fonte);
    }

    // The court process's kind changed as its page does: "Sim" to the question, every item read by
    // its key, re-coded and saved, then the annex saved with its new kind.
    void TipoDoProcesso() {
        TAnexoFC* Anexo = Anexos[Processo].get();
        const QString Codigo = Trabalho ? QStringLiteral("5928") : QStringLiteral("5936");
        Diz(QStringLiteral("para %1").arg(Codigo));
        const quint16 r =
            TColecaoVeltItem::RecodificaItens(Velt(), *Anexo, Codigo, [this] { Telas[Processo].reset(); });
        if (r == TColecaoVeltItem::FalhaRecodificacao)
            return Anota(QStringLiteral("gravação"), QStringLiteral("a troca de código falhou"));
        if (r != 0)
            return Anota(QStringLiteral("código"), QStringLiteral("%1 recusado com %2").arg(Codigo).arg(r));
        Anexo->LiberaColecoes();
        Trabalho = !Trabalho;
        Anexo->Justica() = Trabalho ? 1 : 0;
        if (!Velt().GetColecaoAnexos()->SalvaAnexo(*Anexo))
            Anota(QStringLiteral("anexo"), QStringLiteral("o processo não foi gravado"));
        AbreTela(Processo);
    }

    // Records of an import into the source, each summing into a stored item, replacing it or keeping it.
    void Importa(int Fonte, TEscolhas& e) {
        TVeltAnexo* f = DaFonteNoMundo(Fonte);
        TColecaoVeltItem* c = ColecaoDe(Fonte);
        Diz(QStringLiteral("fonte %1").arg(Fonte));
        if (!GuardaAntesDeMover(Fonte))
            return;
        c->DefineModoInterativo(0);
        const int Quantos = 1 + e.Ate(3);
        for (int k = 0; k < Quantos && !Falha; ++k) {
            TVeltItem Item(&Velt(), f);
            Item.IndicadorAnexo = Tela(Fonte).IndicadorAnexo;
            Item.EmProcesso() = Tela(Fonte).EmProcesso();
            Item.Beneficiario.TipoAnexoBeneficiario = Tela(Fonte).Beneficiario.TipoAnexoBeneficiario;
            const TBeneficiarioPasso& b = EscolheBeneficiario(e);
            const QString Codigo = EscolheCodigo(Fonte, b, e);
            if (!DefineCodigo(Item, Codigo))
                break;
            Item.Beneficiario.SetNi(b.Ni);
            Item.Beneficiario.Nome.SetTexto(QString::fromUtf8(b.Nome));
            static const TAcaoImportacao Acoes[] = {TAcaoImportacao::Soma, TAcaoImportacao::Substitui,
                                                    TAcaoImportacao::Mantem};
            static const char* const NomesAcoes[] = {"soma", "substitui", "mantém"};
            const int a = e.Ate(3);
            Item.Acao = Acoes[a];
            QStringList Digitados;
            for (int v = 1 + e.Ate(3); v > 0; --v) {
                const TLinhaItem& l = LinhasItem[std::size_t(e.Ate(9))];
                const int m = 1 + e.Ate(13);
                const qint64 Quanto = Valores[std::size_t(1 + e.Ate(int(Valores.size()) - 1))] * Centavo;
                l.De(Item)[std::size_t(m - 1)].SetValor(Quanto);
                Digitados << QLatin1String(l.Coluna) + Mes(m) + u'=' + Valor(Quanto);
            }
            const auto r = c->SalvaItem(Item);
            Diz(QStringLiteral("[%1 de %2, %3 %4 -> %5]")
                    .arg(Codigo, b.Ni, QString::fromUtf8(NomesAcoes[a]), Digitados.join(u' '))
                    .arg(int(r)));
            if (r == TColecaoVeltItem::Falha)
                Anota(QStringLiteral("importação"), QStringLiteral("a importação falhou"));
        }
        c->DefineModoInterativo(1);
        c->DefineModoSequencial(0);
        // The pages stay open: the windows must show what the import left.
    }

    // An annex deleted with its items, then made again with the same declarant, as its page does.
    void RefazAnexo(int Fonte) {
        Telas[std::size_t(Fonte)].reset();
        TAnexoFC& Anexo = *Anexos[std::size_t(Fonte)];
        Diz(QStringLiteral("fonte %1 (%2)").arg(Fonte).arg(Anexo.GetFonteDK()));
        if (!Velt().GetColecaoAnexos()->ExcluiAnexo(Anexo))
            return Anota(QStringLiteral("anexo"), QStringLiteral("o anexo não foi excluído"));
        Anexos[std::size_t(Fonte)].reset();
        Velt().CarregaResumos();
        CriaAnexo(Fonte);
        Velt().CarregaResumos();
        AbreTela(Fonte);
    }

    TGravadorMensagens& Mensagens;
    bool Narra;
    std::unique_ptr<TDeclaracaoCatalogo> Declarada;
    std::unique_ptr<TColecaoVelt> Catalogo;
    QString Arquivo;
    std::unique_ptr<TBancoFb> Banco;
    std::array<std::unique_ptr<TAnexoFC>, 3> Anexos;
    std::array<std::unique_ptr<TVeltItem>, 3> Telas;
    bool Trabalho = true; // the process is of the labour court (5936), else of the federal one (5928)
    std::optional<TFalha> Falha;
    QString Relato;
};

// What a run of the steps gave: the index of the failing step (-1 for none), its failure, and the
// account of each step when asked for.
struct TResultado {
    int Indice = -1;
    TFalha Falha;
    QStringList Relatos;
};

class TSequencias : public TColecoesBancoTeste {
protected:
    TResultado Roda(const std::vector<quint32>& Passos, bool Narra = false) {
        TResultado Resultado;
        TMundo Mundo(Mensagens, Narra);
        if (Mundo.Inicial) {
            Resultado.Indice = 0;
            Resultado.Falha = *Mundo.Inicial;
            return Resultado;
        }
        for (std::size_t i = 0; i < Passos.size(); ++i) {
            const auto Falha = Mundo.Executa(Passos[i]);
            if (Narra)
                Resultado.Relatos << QStringLiteral("%1: %2").arg(Passos[i]).arg(Mundo.Descricao());
            if (Falha) {
                Resultado.Indice = int(i);
                Resultado.Falha = *Falha;
                break;
            }
        }
        return Resultado;
    }

    // Delta debugging over the steps: the shortest sequence found that still fails in the same way,
    // each candidate replayed from a fresh declaration, within a bounded number of replays.
    std::vector<quint32> Reduz(std::vector<quint32> Passos, const QString& Tipo) {
        constexpr int MaximoReplays = 400;
        int Replays = 0;
        const auto Falha = [&](const std::vector<quint32>& p) {
            ++Replays;
            const TResultado r = Roda(p);
            return r.Indice >= 0 && r.Falha.Tipo == Tipo;
        };
        std::size_t n = 2;
        while (Passos.size() >= 2 && Replays < MaximoReplays) {
            const std::size_t Parte = (Passos.size() + n - 1) / n;
            bool Reduziu = false;
            for (std::size_t Inicio = 0; Inicio < Passos.size() && Replays < MaximoReplays; Inicio += Parte) {
                std::vector<quint32> Resto(Passos.begin(), Passos.begin() + std::ptrdiff_t(Inicio));
                Resto.insert(Resto.end(),
                             Passos.begin() + std::ptrdiff_t(std::min(Passos.size(), Inicio + Parte)),
                             Passos.end());
                if (!Resto.empty() && Falha(Resto)) {
                    Passos = std::move(Resto);
                    n = std::max<std::size_t>(n - 1, 2);
                    Reduziu = true;
                    break;
                }
            }
            if (!Reduziu) {
                if (n >= Passos.size())
                    break;
                n = std::min(n * 2, Passos.size());
            }
        }
        return Passos;
    }

    static QString Lista(const std::vector<quint32>& Passos) {
        QStringList Numeros;
        for (const quint32 p : Passos)
            Numeros << QString::number(p);
        return Numeros.join(u',');
    }

    // Runs the steps; a failure is reported with the seed and the shortest sequence that still fails.
    void Prova(const QString& Semente, const std::vector<quint32>& Passos) {
        const TResultado r = Roda(Passos);
        if (r.Indice < 0)
            return;
        const std::vector<quint32> Curta =
            Reduz(std::vector<quint32>(Passos.begin(), Passos.begin() + r.Indice + 1), r.Falha.Tipo);
        const TResultado Final = Roda(Curta, true);
        ADD_FAILURE()
            << "semente " << Semente.toStdString() << ", passo " << r.Indice + 1 << " de " << Passos.size()
            << ": " << r.Falha.Texto.toStdString() << "\nsequência reduzida a " << Curta.size()
            << " passos:\n  " << Final.Relatos.join(QStringLiteral("\n  ")).toStdString() << "\n=> "
            << (Final.Indice >= 0 ? Final.Falha.Texto : QStringLiteral("(não falhou)")).toStdString()
            << "\npara repetir: VELT2007_SEQUENCIA=" << Lista(Curta).toStdString() << ' '
            << ::testing::internal::GetArgvs().front()
            << " --gtest_filter=TSequencias.ResumosIguaisAsSomasDosItensEmCadaPasso";
    }
};

std::vector<quint32> PassosDaSemente(quint32 Semente, int Quantidade) {
    std::mt19937 Gerador(Semente);
    std::vector<quint32> Passos;
    for (int i = 0; i < Quantidade; ++i)
        Passos.push_back(quint32(Gerador()));
    return Passos;
}

} // namespace

TEST_F(TSequencias, ResumosIguaisAsSomasDosItensEmCadaPasso) {
    if (const QString Sequencia = qEnvironmentVariable("VELT2007_SEQUENCIA"); !Sequencia.isEmpty()) {
        std::vector<quint32> Passos;
        for (const QString& p : Sequencia.split(u',', Qt::SkipEmptyParts))
            Passos.push_back(p.trimmed().toUInt());
        return Prova(QStringLiteral("(dada)"), Passos);
    }
    quint32 De = 1, Ate = 3;
    if (const QString Sementes = qEnvironmentVariable("VELT2007_SEMENTES"); !Sementes.isEmpty()) {
        const QStringList Limites = Sementes.split(u'-');
        De = Limites.size() == 2 ? Limites.front().toUInt() : 1;
        Ate = Limites.back().toUInt();
    }
    const int Quantidade =
        qEnvironmentVariableIsSet("VELT2007_PASSOS") ? qEnvironmentVariableIntValue("VELT2007_PASSOS") : 200;
    for (quint32 Semente = De; Semente <= Ate; ++Semente)
        Prova(QString::number(Semente), PassosDaSemente(Semente, Quantidade));
}

// The checker is not blind: a stored summary one centavo off, changed behind the program's back, is
// caught.
TEST_F(TSequencias, ResumoAlteradoPorForaEhApontado) {
    TMundo Mundo(Mensagens, false);
    ASSERT_FALSE(Mundo.Inicial) << Mundo.Inicial->Texto.toStdString();
    Mundo.GravaItem();
    ASSERT_FALSE(Mundo.Confere());
    Mundo.AlteraResumoGravado();
    const auto Falha = Mundo.Confere();
    ASSERT_TRUE(Falha);
    EXPECT_EQ(Falha->Tipo, "resumo gravado") << Falha->Texto.toStdString();
}

// Sequences that once failed, shrunk, kept as they were found: each must now pass every check.
TEST_F(TSequencias, SequenciasQueJaFalharam) {
    const std::vector<std::vector<quint32>> Sequencias{
        // An import summing court values into a stored item of a code that admits none, right after
        // that item was saved on the screen.
        {860296767, 50261611},
        // A screen item without a stored key saved onto the code and beneficiary of a stored one,
        // then typed and saved again: the court row must be the screen's, as the summary took it.
        {3565630728, 933855980},
        {2360782358, 1236387167},
        {1900568149, 4113063813},
        {1891734334, 1623472063, 3064741550},
        // An import summing into a stored item while its page stays open, then that screen item
        // saved as it was read: its court values are the ones stored, as the summary takes them.
        {3985258809, 2159875290, 840007081},
        {4167016484, 1575290440, 183690958},
        {1334430918, 1913638209, 1489402450},
    };
    for (const std::vector<quint32>& Passos : Sequencias)
        Prova(QStringLiteral("(guardada)"), Passos);
}

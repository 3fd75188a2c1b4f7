#pragma once

// The declaration the benchmarks share: a company of 2006 whose items come through SalvaItem in batch
// mode (20 codes, persons and companies, values in several months).

#include "BancosTeste.h"
#include "Erros.h"
#include "FabricaColecoesBanco.h"
#include "IBColecaoVelt.h"
#include "IBColecaoVeltItem.h"
#include "NomesArquivos.h"
#include "Velt.h"
#include "VeltItem.h"
#include "db/ServicosFb.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

inline const QString Ano = QStringLiteral("2006");

// Codes of the declaration itself in 2006 that a company of nature 0 may use: for persons, for
// both, for companies.
inline const char* const CodigosPessoa[] = {"0561", "0588", "3208", "3223", "3280", "3533", "3540"};
inline const char* const CodigosAmbos[] = {"0916", "0924", "3277", "3426", "5204",
                                           "5273", "5557", "5706", "9385"};
inline const char* const CodigosEmpresa[] = {"1708", "5944", "3746", "3770"};
// Codes whose deductions count.
inline const char* const CodigosComDeducao[] = {"0561", "0588", "3208", "3223", "3280", "3533", "3540"};

inline QString NomeDe(int n, bool Pessoa) {
    static const char* const Partes[] = {"ANA",   "BETO", "CAIO", "DORA", "EVA",
                                         "FABIO", "GIL",  "HUGO", "IVO",  "JUCA"};
    QStringList Nome;
    for (int k = 0; k < 3; ++k, n /= 10)
        Nome << QString::fromLatin1(Partes[n % 10]);
    return Nome.join(u' ') + (Pessoa ? QStringLiteral(" DA SILVA") : QStringLiteral(" COMERCIO LTDA"));
}

inline bool TemDeducao(const QString& Codigo) {
    return std::any_of(std::begin(CodigosComDeducao), std::end(CodigosComDeducao),
                       [&](const char* c) { return Codigo == QLatin1String(c); });
}

// Item i: two codes per beneficiary, three persons in four, income and tax in the months the
// beneficiary was paid (every month for persons), deductions where the code has them, a
// thirteenth salary under 0561.
inline void PreencheItem(TVeltItem& Item, int i, bool SubLinhas = false) {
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
    // One person in ten also has a judicial deposit, which the file writes as a sub-line.
    if (SubLinhas && EhPessoa && b % 10 == 0 && (Codigo == u"0561" || Codigo == u"0588")) {
        Item.CodigoRetencao.SUBJUDICE = true;
        Item.SubJudice.GetDeposito(1)->SetValor(Base / 2);
    }
    Item.Acao = TAcaoImportacao::Substitui;
}

// A declaration whose header passes every check.
inline void DefineDeclaracao(TVelt& Velt) {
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

// The catalog and the template built from the schema, with the real collections in force.
inline void InstalaBancosBench() {
    BancosTeste::CriaCatalogoDoEsquema();
    BancosTeste::CriaModeloDoEsquema();
    InstalaColecoesBanco();
}

// The shared declaration with its own error list.
struct TDeclaracaoBench {
    TErros Erros;
    TVelt Velt;
    TDeclaracaoBench() {
        Velt.SetErros(&Erros);
        DefineDeclaracao(Velt);
    }
};

// The declaration's database from the template, written asynchronously (the disk is not measured),
// with its items saved as an import into a new declaration saves them. The number saved.
// Without CopiaModelo the declaration's database exists already (the catalog made it) and is open.
inline int ConstroiDeclaracao(TVelt& Velt, int Quantidade, bool SubLinhas = false, bool CopiaModelo = true) {
    const QString Arquivo =
        BancosTeste::ArquivoDados(NomeBancoDeclaracao(Velt.GetDeclarante()->GetNi(), Velt.GetAnoRetencao()));
    if (CopiaModelo) {
        QFile::remove(Arquivo);
        QFile::copy(BancosTeste::ArquivoDados(NomeBancoModelo.toString()), Arquivo);
        QFile::setPermissions(Arquivo, QFile::permissions(Arquivo) | QFileDevice::WriteOwner);
        TServicosFb().DefineModoEscrita(Arquivo, false);
    }

    int Salvos = 0;
    TColecaoVeltItem* Colecao = Velt.GetColecaoItens();
    Colecao->DefineModoSequencial(1);
    Colecao->DefineCargaInicial(1);
    Colecao->DefineModoInterativo(0);
    TVeltItem Item(&Velt, &Velt);
    for (int i = 0; i < Quantidade; ++i) {
        PreencheItem(Item, i, SubLinhas);
        Salvos += Colecao->SalvaItem(Item) == TColecaoVeltItem::Incluido ? 1 : 0;
    }
    Colecao->SalvaAlteracoesRetendo();
    Colecao->DefineModoInterativo(1);
    Velt.LiberaColecoes();
    return Salvos;
}

inline double Taxa(int Itens, qint64 Nanossegundos) {
    return Nanossegundos > 0 ? Itens / (Nanossegundos / 1e9) : 0;
}

// The number of items of the command line (default 100000); 0 after printing the usage.
inline int QuantidadeItens(int argc, char** argv) {
    const int Quantidade = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (Quantidade <= 0)
        std::fprintf(stderr, "usage: %s [items]\n", argv[0]);
    return std::max(Quantidade, 0);
}

// Reads every item of the declaration in the order given, from a fresh collection, as a whole read
// (the names from one scan) unless a listing's read (each row joined to its name) is asked for; the
// number read.
inline int LeTodosItens(TVelt& Velt, quint8 Ordem, bool Inteira = true) {
    int Lidos = 0;
    TColecaoVeltItem* Colecao = Velt.GetColecaoItens();
    Colecao->DefineOrdem(Ordem);
    Colecao->DefineLeituraInteira(Inteira);
    Colecao->DefineModoSequencial(1);
    TVeltItem Item(&Velt, &Velt);
    for (Colecao->CarregaPrimeiro(Item); !Colecao->NoFim(); Colecao->CarregaProximo(Item))
        ++Lidos;
    Velt.LiberaColecoes();
    return Lidos;
}

// A catalog of that many declarations, each of another CNPJ; with Itens, of mixed sizes as a
// user's catalog is: most empty, one in three with a few hundred items, one in ten with a few
// thousand.
inline void CriaCatalogoBench(int Quantidade, bool Itens) {
    TColecaoVelt Catalogo;
    for (int i = 0; i < Quantidade; ++i) {
        TErros Erros;
        TVelt Velt;
        Velt.SetErros(&Erros);
        DefineDeclaracao(Velt);
        const QString Base = QString::number(20000000 + i) + QStringLiteral("0001");
        const QString Cnpj = Base + TCnpj::CalculaDVCnpj(Base);
        Velt.GetDeclarante()->SetNi(Cnpj);
        Velt.GetEstabelecimentoResponsavel()->SetNi(Cnpj);
        Velt.SetVeltDK({});
        if (!Catalogo.IncluiDeclaracao(Velt)) {
            std::fprintf(stderr, "declaration %d not created\n", i);
            std::exit(1);
        }
        const int QtdeItens = !Itens ? 0 : i % 10 == 0 ? 3000 : i % 3 == 0 ? 300 : 0;
        if (QtdeItens)
            ConstroiDeclaracao(Velt, QtdeItens, false, false);
        Velt.LiberaColecoes();
    }
}

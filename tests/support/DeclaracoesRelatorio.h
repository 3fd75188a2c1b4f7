#pragma once

// Declarations for the tests of the declaration reports, stored through the real collections in the
// catalog of the temporary program folder: a company with several codes and beneficiaries, a fund
// annex, court annexes identified by a process number and by a law office, a person declarant in a
// special situation, items with court values only as deposits and with thirteenth salaries.

#include "AnexoFC.h"
#include "ColecoesBancoTeste.h"
#include "IBColecaoVelt.h"

#include <QString>

#include <memory>
#include <vector>

// One item: whole reais in the months given; the thirteenth salary apart.
struct TItemRelatorio {
    QString Codigo{};
    QString Ni{};
    QString Nome{};
    qint64 Rendimento = 0;
    qint64 Deducao = 0;
    qint64 Imposto = 0;
    std::vector<int> Meses{1};
    qint64 DecimoTerceiro = 0;     // income of the thirteenth salary
    qint64 Deposito = 0;           // judicial deposit of January
    qint64 RendimentoSuspenso = 0; // suspended income of February
    qint64 CompensacaoAno = 0;     // compensation of the calendar year, March
    QString Processo{};
    QString Vara{};
    QString Municipio{};
};

class TDeclaracoesRelatorio {
public:
    TDeclaracoesRelatorio();
    ~TDeclaracoesRelatorio();

    // A declaration in the catalog (a company's has its responsible CPF), not yet with items.
    TVelt& Nova(const QString& Ni, const QString& Nome, const QString& Ano = QStringLiteral("2006"));
    static void Item(TVelt& Velt, TVeltAnexo& Fonte, const TItemRelatorio& Dados);
    std::unique_ptr<TAnexoFC> Fundo(TVelt& Velt, const QString& Ni, const QString& Nome);
    std::unique_ptr<TAnexoFC> Processo(TVelt& Velt, const QString& Ni, const QString& Nome,
                                       const QString& NiAdvogado, const QString& NomeAdvogado);
    // Saves the header again (after flags changed).
    void Salva(TVelt& Velt);

    // The company: five items of its own (0561 with a thirteenth salary and deductions, 0561 with
    // suspended income, 0588 with a thirteenth salary, 1708 of a company, 0561 with a deposit
    // only), a fund with one item, a court annex by process number (its lawyer a person) and one by
    // a law office, each with one item.
    TVelt& Empresa(const QString& Ano = QStringLiteral("2006"));
    // A person declarant in a special situation of the event type and date, with one item; Ni, when
    // given, in place of the usual CPF.
    TVelt& Pessoa(qint16 TipoEvento, const QString& DataEvento, const QString& Ni = {});

    std::unique_ptr<TColecaoVelt> Catalogo;

private:
    std::vector<std::unique_ptr<TDeclaracaoCatalogo>> Declaracoes;
};

// A test of a declaration report: the real collections, and the declarations made once they are in
// force.
class TRelatorioDeclaracaoTeste : public TColecoesBancoTeste {
protected:
    void SetUp() override {
        TColecoesBancoTeste::SetUp();
        FBases = std::make_unique<TDeclaracoesRelatorio>();
    }
    void TearDown() override {
        FBases.reset();
        TColecoesBancoTeste::TearDown();
    }
    TDeclaracoesRelatorio& Bases() { return *FBases; }

private:
    std::unique_ptr<TDeclaracoesRelatorio> FBases;
};

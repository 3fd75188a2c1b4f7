#pragma once

// A declaration whose beneficiaries get income statements of every layout, stored in a real
// declaration database in the temporary program folder, and read by the real collections.

#include "AplicacaoTeste.h"
#include "BancoDeclaracaoTeste.h"
#include "BancosTeste.h"
#include "CodigoRetencao.h"
#include "FabricaColecoesBanco.h"
#include "FonteCodigos.h"
#include "Identificadores.h"
#include "Velt.h"

#include <QString>

#include <map>

namespace DeclaracaoComprovantes {

// Beneficiaries by the base of their identifiers (persons first in the collection's order).
inline const QString Ana = QStringLiteral("111444777");      // salaries: a person's statement
inline const QString Bia = QStringLiteral("222333444");      // deducts more than the declaration
inline const QString Caio = QStringLiteral("333444555");     // financial income only: none
inline const QString Beta = QStringLiteral("112223330001");  // ordinary and retention lines
inline const QString Gama = QStringLiteral("223334440001");  // retention lines only
inline const QString Delta = QStringLiteral("334445550001"); // ordinary lines only, many
inline const QString Ausente = QStringLiteral("999888777");  // not stored

inline QString NiFormatado(const QString& Base) {
    QString Ni = Base.size() == 9 ? Cpf(Base) : Cnpj(Base.left(8), Base.mid(8));
    return TNiContribuinte::FormataNi(Ni);
}

// The codes of the fixture: salaries with deductions, services, rents, financial income and a code
// of the retention statement; the other codes of the long company are services as well.
class TCodigos : public IFonteCodigos {
public:
    bool BuscaCodigo(TCodigoRetencao& Registro) override {
        static const std::map<QString, std::pair<QString, QString>> Tabela{
            {"0561", {"C", "Rendimentos do trabalho assalariado"}},
            {"1708", {"C", "Remuneração de serviços profissionais"}},
            {"3208", {"C", "Aluguéis e royalties pagos a pessoa física"}},
            {"3426", {"F", "Aplicações financeiras de renda fixa"}},
            {"5952", {"C", "Retenção de CSLL, Cofins e PIS/Pasep"}},
            {"0588", {"C", "Trabalho sem vínculo empregatício"}},
            {"8045", {"C", "Comissões e corretagens"}},
            {"3280", {"C", "Serviços de cooperativas"}},
            {"5706", {"C", "Juros sobre o capital próprio"}},
        };
        const auto Achou = Tabela.find(Registro.COD_RETENCAO);
        if (Achou == Tabela.end())
            return false;
        Registro.REGIME = Achou->second.first;
        Registro.RESUMO = Achou->second.second;
        Registro.DEDUCAO = Registro.COD_RETENCAO == QStringLiteral("0561");
        Registro.IN4 = Registro.COD_RETENCAO == QStringLiteral("5952");
        return true;
    }
};

inline QString Beneficiario(const QString& Base, const QString& Nome) {
    return QStringLiteral(
               "INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES ('%1', '%2', '%3');\n")
        .arg(Base.size() == 9 ? QStringLiteral("1") : QStringLiteral("2"))
        .arg(Base, Nome);
}

inline QString Item(const QString& Base, const char* Codigo, const QString& Colunas, const QString& Valores) {
    return QStringLiteral("INSERT INTO VELT_ITENS (E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ, %1) "
                          "VALUES (1, '%2', '%3', '%4', %5);\n")
        .arg(Colunas, QString::fromLatin1(Codigo))
        .arg(Base.size() == 9 ? QStringLiteral("1") : QStringLiteral("2"))
        .arg(Base, Valores);
}

// Every month of a code for a company: income 1000 + month, tax 10.
inline QString AnoInteiro(const QString& Base, const char* Codigo) {
    QStringList Colunas, Valores;
    for (int Mes = 1; Mes <= 12; ++Mes) {
        Colunas << QStringLiteral("REND_%1").arg(Mes, 2, 10, QChar(u'0'))
                << QStringLiteral("IRRF_%1").arg(Mes, 2, 10, QChar(u'0'));
        Valores << QStringLiteral("%1.00").arg(1000 + Mes) << QStringLiteral("10.00");
    }
    return Item(Base, Codigo, Colunas.join(u','), Valores.join(u','));
}

inline const QString NaturezaLonga = QStringLiteral(
    "Serviços de consultoria em gestão tributária e contábil prestados ao longo do ano inteiro");

// The rows of the fixture; Delta, with six codes every month, runs over more than one page.
inline QString Sql() {
    QString s = Beneficiario(Ana, QStringLiteral("ANA PESSOA")) +
                Beneficiario(Bia, QStringLiteral("BIA DEDUZ")) +
                Beneficiario(Caio, QStringLiteral("CAIO FINANCEIRO")) +
                Beneficiario(Beta, QStringLiteral("BETA SERVICOS LTDA")) +
                Beneficiario(Gama, QStringLiteral("GAMA FORNECEDORA SA")) +
                Beneficiario(Delta, QStringLiteral("DELTA CONSULTORIA LTDA"));
    s += Item(Ana, "0561", QStringLiteral("REND_01, REND_02, DED_01, IRRF_01, REND_13"),
              QStringLiteral("1000.00, 2000.00, 100.00, 50.00, 500.00"));
    s += Item(Ana, "3208", QStringLiteral("REND_03"), QStringLiteral("500.00"));
    s += Item(Bia, "0561", QStringLiteral("REND_01, DED_01"), QStringLiteral("1000.00, 50.00"));
    s += QStringLiteral("INSERT INTO COMPROV_PF (NR_PF, Q3L2) VALUES ('%1', 100.00);\n").arg(Bia);
    s += Item(Caio, "3426", QStringLiteral("REND_01"), QStringLiteral("9000.00"));
    s += Item(Beta, "1708", QStringLiteral("REND_01, IRRF_01, REND_03"),
              QStringLiteral("3000.00, 45.00, 1000.00"));
    s += Item(Beta, "5952", QStringLiteral("REND_02, IRRF_02"), QStringLiteral("800.00, 37.20"));
    s += QStringLiteral(
             "INSERT INTO COMPROV_PJ (NR_PJ, COD_RETENCAO, MES, NAT_RENDIMENTO) VALUES ('%1', '1708', "
             "'03', '%2');\n")
             .arg(Beta, NaturezaLonga);
    s += Item(Gama, "5952", QStringLiteral("REND_05, IRRF_05"), QStringLiteral("700.00, 32.55"));
    for (const char* Codigo : {"1708", "0588", "8045", "3280", "5706", "3208"})
        s += AnoInteiro(Delta, Codigo);
    // The collection counts its beneficiaries by the summary, as the items' saves keep it.
    s += QStringLiteral("INSERT INTO RESUMOS (E_FONTE_DK, TOT_BENEF) VALUES (1, 6);\n");
    return s;
}

} // namespace DeclaracaoComprovantes

// The fixture's declaration open on the real collections, with the fixture's codes.
class TDeclaracaoComprovantesTeste : public TColecaoTeste {
protected:
    void SetUp() override {
        TColecaoTeste::SetUp();
        AplicacaoTeste();
        InstalaColecoesBanco();
        DefineObtemFonteCodigos([this](TVeltAnexo&) { return &Codigos; });
        Declaracao.Velt.SetVeltDK(QStringLiteral("1"));
        Declaracao.Velt.GetDeclarante()->Nome.SetTexto(QStringLiteral("FONTE PAGADORA TESTE LTDA"));
        Declaracao.Velt.GetResponsavel()->Nome.SetTexto(QStringLiteral("RITA RESPONSAVEL"));
    }
    void TearDown() override {
        Declaracao.Velt.LiberaColecoes();
        DefineFabricaColecoes(nullptr);
        DefineObtemFonteCodigos({});
        TColecaoTeste::TearDown();
    }
    void Natureza(quint8 Codigo) {
        Declaracao.Velt.SetNatureza(Declaracao.Velt.GetNaturezas().BuscaPermitida(Codigo));
    }

    DeclaracaoComprovantes::TCodigos Codigos;
    TDeclaracaoTeste Declaracao;
};

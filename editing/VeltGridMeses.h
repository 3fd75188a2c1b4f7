#pragma once

#include "Monetario.h"
#include "VeltCustomGrid.h"

#include <QString>

#include <array>

class TMonetario;
class TVeltItem;

// The message (197 to 200) of a non-zero value typed in that month (1 to 12, 13 the thirteenth
// salary) of a declaration of that year under that code; 0 when the value may stand. Only 2002 and
// 2003 have such months.
quint16 RegraMesDigitado(const QString& Ano, const QString& Codigo, int Mes, bool PessoaFisica);

// The grid of the thirteen monthly values of an item: a header row, January to December, the totals
// row, and the thirteenth salary under them while DecimoTerceiro is on. Its operations take logical
// coordinates: row 13 is the thirteenth salary, row 14 the totals; while Deducao is off the
// deductions column (2) is skipped.
class TVeltGridMeses : public TVeltCustomGrid {
    Q_OBJECT
public:
    static constexpr int LinhaDecimoTerceiro = 13;
    static constexpr int LinhaTotais = 14;
    static constexpr int ColunaDeducao = 2;

    explicit TVeltGridMeses(QWidget* Parent = nullptr);

    bool GetDecimoTerceiro() const { return FDecimoTerceiro; }
    void SetDecimoTerceiro(bool Valor);
    bool GetDeducao() const { return FDeducao; }
    void SetDeducao(bool Valor);
    TVeltItem* GetVeltItem() const { return VeltItem; }
    void SetVeltItem(TVeltItem* Item);
    void DefineTituloColuna(int Indice, const QString& Texto);

    // Display to logical coordinates.
    void ConverteCoordenadas(int& ACol, int& ARow) const;

    virtual QString ObtemValorCelula(int ACol, int ARow, bool Formatado) const;
    // Stores the amount typed, read once by GravaTextoCelula.
    virtual void GravaValorCelula(int ACol, int ARow, const TMonetario::TDigitado& Digitado);
    virtual QString ObtemTotalColuna(int ACol) const;
    virtual QString ObtemTituloColuna(int ACol) const;
    virtual QString ObtemTituloLinha(int ARow) const;

    bool CelulaEditavel(int ACol, int ARow) const override;
    QString ObtemTextoCelula(int ACol, int ARow) const override;
    QString ObtemTextoEdicao(int ACol, int ARow) const override;
    void DefineTextoEdicao(int ACol, int ARow, const QString& Valor) override;
    void GravaTextoCelula(int ACol, int ARow, const QString& Valor) override;
    void AjustaDimensoes() override;
    void DesenhaCelula(QPainter& P, int ACol, int ARow, TEstadosCelula Estado, const QRect& R) override;
    TAreaGrid ObtemAreaEditavel() const override;
    bool AceitaArrasto(int ACol, int ARow, const QMimeData* Dados) const override;

protected:
    // The money item behind a logical cell of a month row, null when none.
    virtual TMonetario* ValorMes(int ACol, int ARow) const;
    virtual TMonetario* TotalColuna(int ACol) const;
    // Compensation draws its read-only columns as fixed cells.
    virtual bool ColunaSomenteLeitura(int) const { return false; }
    bool LinhaDeMes(int ARow) const { return ARow >= 1 && ARow <= LinhaDecimoTerceiro; }
    // Shows a row warning (OK, no help).
    static void Aviso(quint16 Codigo);

    TVeltItem* VeltItem = nullptr; // not owned

private:
    std::array<QString, 5> Titulos;
    bool FDecimoTerceiro = true;
    bool FDeducao = true;
};

// Taxable income, deductions and tax withheld.
class TVeltGridRendimentos : public TVeltGridMeses {
    Q_OBJECT
public:
    explicit TVeltGridRendimentos(QWidget* Parent = nullptr);
    bool ValidaLinha(int ARow) override;

protected:
    TMonetario* ValorMes(int ACol, int ARow) const override;
    TMonetario* TotalColuna(int ACol) const override;
};

// Income with suspended enforceability, its deductions and tax, and the judicial deposits.
class TVeltGridSubJudice : public TVeltGridMeses {
    Q_OBJECT
public:
    explicit TVeltGridSubJudice(QWidget* Parent = nullptr);
    bool ValidaLinha(int ARow) override;

protected:
    TMonetario* ValorMes(int ACol, int ARow) const override;
    TMonetario* TotalColuna(int ACol) const override;
};

// Tax compensated by court decision: the tax withheld and the month's total are shown, the two
// compensations edited.
class TVeltGridCompensacao : public TVeltGridMeses {
    Q_OBJECT
public:
    explicit TVeltGridCompensacao(QWidget* Parent = nullptr);
    bool ValidaLinha(int ARow) override;
    bool CelulaEditavel(int ACol, int ARow) const override;
    TAreaGrid ObtemAreaEditavel() const override;
    void GravaValorCelula(int ACol, int ARow, const TMonetario::TDigitado& Digitado) override;

protected:
    TMonetario* ValorMes(int ACol, int ARow) const override;
    TMonetario* TotalColuna(int ACol) const override;
    bool ColunaSomenteLeitura(int ACol) const override { return ACol == 1 || ACol == 4; }
};

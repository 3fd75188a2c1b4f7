#pragma once

#include "VeltCustomGrid.h"

#include <QString>
#include <QStringList>

#include <vector>

// The read-only previews of the import wizard: a table of texts of their own under a title row.
class TVeltGridTextos : public TVeltCustomGrid {
    Q_OBJECT
public:
    TVeltGridTextos(int Colunas, int LinhasTabela, QWidget* Parent);

    QString ObtemTextoCelula(int ACol, int ARow) const override;
    void GravaTextoCelula(int ACol, int ARow, const QString& Valor) override;
    void DesenhaCelula(QPainter& P, int ACol, int ARow, TEstadosCelula Estado, const QRect& R) override;

protected:
    virtual QString Titulo(int ACol) const = 0;
    virtual int Alinhamento(int ACol) const = 0;
    // Empties rows 1 to the last of the table.
    void LimpaTabela();
    // Widens every column whose title, in the title row's font, would be cut.
    void AjustaLargurasAosTitulos();
    // Widens the column to an amount of hundreds of millions with its thousands points, so that the
    // amounts of a real file show whole.
    void AjustaLarguraValor(int ACol);
    int LinhasTabela() const { return FLinhasTabela; }

private:
    int FColunas;
    int FLinhasTabela;
    std::vector<QString> Textos; // row by row, rows 0 to LinhasTabela - 1
};

// The preview of an income-statement file: one beneficiary a row, its thirteen formatted fields.
// The wizard hands each row's fields over already formatted, so that the grid needs nothing of the
// file's record layout.
class TVeltGridImpCompr : public TVeltGridTextos {
    Q_OBJECT
public:
    static constexpr int QtdeCampos = 13;
    explicit TVeltGridImpCompr(QWidget* Parent = nullptr);

    // Writes the fields 1 to 13 into columns 0 to 12 of that row (rows 1 to 20), growing the grid to
    // show it; other rows are ignored.
    void PreencheLinha(int ARow, const QStringList& CamposFormatados);
    // Empties the rows and shrinks the grid back to one empty row.
    void Limpa();

protected:
    QString Titulo(int ACol) const override;
    int Alinhamento(int ACol) const override;
};

// The preview of a declaration file: the identification columns and the 39 monthly values.
class TVeltGridImpDecl : public TVeltGridTextos {
    Q_OBJECT
public:
    explicit TVeltGridImpDecl(QWidget* Parent = nullptr);
    void Limpa();

protected:
    QString Titulo(int ACol) const override;
    int Alinhamento(int ACol) const override;
};

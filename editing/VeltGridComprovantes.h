#pragma once

#include "VeltCustomGrid.h"

class TComprovantePF;
class TComprovantePJ;
class TMonetario;

// The month lines of a company's income statement: month, code, nature, income and tax; only the
// nature is edited.
class TVeltGridComprPJ : public TVeltCustomGrid {
    Q_OBJECT
public:
    explicit TVeltGridComprPJ(QWidget* Parent = nullptr);

    // Binds the statement (nil unbinds) and shows its lines.
    void AssociaComprovante(TComprovantePJ* Comprovante);
    TComprovantePJ* GetComprovante() const { return Comprovante; }
    void AtualizaLinhas();

    bool CelulaEditavel(int ACol, int ARow) const override;
    QString ObtemTextoCelula(int ACol, int ARow) const override;
    void GravaTextoCelula(int ACol, int ARow, const QString& Valor) override;
    void AjustaDimensoes() override;
    void DesenhaCelula(QPainter& P, int ACol, int ARow, TEstadosCelula Estado, const QRect& R) override;
    TAreaGrid ObtemAreaEditavel() const override;

    static constexpr int ColunaNatureza = 2;

private:
    TComprovantePJ* Comprovante = nullptr; // not owned
};

// The partial incomes of a person's income statement: the exclusive-taxation part is shown, the
// compensable part edited.
class TVeltGridRendParcial : public TVeltCustomGrid {
    Q_OBJECT
public:
    explicit TVeltGridRendParcial(QWidget* Parent = nullptr);

    void AssociaComprovante(TComprovantePF* Comprovante);
    TComprovantePF* GetComprovante() const { return Comprovante; }
    void AtualizaLinhas();

    QString ObtemTextoCelula(int ACol, int ARow) const override;
    QString ObtemTextoEdicao(int ACol, int ARow) const override;
    void GravaTextoCelula(int ACol, int ARow, const QString& Valor) override;
    void AjustaDimensoes() override;
    void DesenhaCelula(QPainter& P, int ACol, int ARow, TEstadosCelula Estado, const QRect& R) override;
    QRect MesclaCelula(int ACol, int ARow) const override;

private:
    TMonetario* Valor(int ACol, int ARow) const;

    TComprovantePF* Comprovante = nullptr; // not owned
};

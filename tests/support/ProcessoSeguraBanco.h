#pragma once

#include <QProcess>
#include <QString>

// Another process that holds a database file attached while this object lives: the running test
// program started again in its helper mode (VELT_TESTE_SEGURA_BANCO, in the tests of the database
// layer), which attaches the file, says "pronto" and waits for its input to close.
class TProcessoSeguraBanco {
public:
    explicit TProcessoSeguraBanco(const QString& Arquivo);
    ~TProcessoSeguraBanco();
    TProcessoSeguraBanco(const TProcessoSeguraBanco&) = delete;
    TProcessoSeguraBanco& operator=(const TProcessoSeguraBanco&) = delete;

    // The file is attached by the other process.
    bool Pronto() const { return FPronto; }
    QString Erros() { return QString::fromLocal8Bit(FProcesso.readAllStandardError()); }
    // Lets the file go and waits for the other process to end; its exit code (-1 when it did not end).
    int Libera();

private:
    QProcess FProcesso;
    bool FPronto = false;
};

#pragma once

#include "LogErros.h"
#include "RegistroComprovante.h"

#include <QSet>
#include <QString>

#include <memory>

class IProgresso;
class TBeneficiarioVelt;
class TColecaoBeneficiario;
class TColecaoComprovante;
class TComprovantePF;
class TErros;
class TVelt;

// Fills the income statements of the declaration's person beneficiaries from an income-statement
// file: for each line it finds the beneficiary, loads the statement, sets the user's deductions,
// exempt income and texts from the line and saves it. Refused lines go to the error pair, with one
// message each; the counters tell the wizard how it went.
class TArqComprovante {
public:
    // What one line of the file takes on the gauge.
    static constexpr qint64 TamanhoLinhaArquivo = TRegistroComprovante::TamanhoLinha + 2;
    static constexpr QStringView NomeLogSemNi = u"ErroNoNi";

    // The declaration is the caller's and must outlive the import.
    TArqComprovante(TVelt& Velt, const QString& Arquivo);
    ~TArqComprovante();
    TArqComprovante(const TArqComprovante&) = delete;
    TArqComprovante& operator=(const TArqComprovante&) = delete;

    // Imports the file, the wizard's gauge running by lines to the size of the file in lines (Gauge
    // and Cancelar may be null). 0 when it was read to the end or until Cancelar was set; 161 when it cannot
    // be opened (nothing changes, no error files) or not read to its end; 182 when the error files
    // cannot be created (nothing changes), or when the database refused a statement or a refusal
    // could not be recorded (the import stops there; what was saved before stays). The error pair
    // is finalised whenever it was created.
    int Importa(IProgresso* Gauge, const bool* Cancelar);
    // The finished text of Importa's result (empty for 0).
    QString ObtemMensagemResultado(int Resultado) const;

    // The name of the error pair: the first 8 characters of the declarant's identifier when they are
    // digits, else one fixed name.
    QString ObtemNomeLog() const;
    int GetQtdeImportados() const { return QtdeImportados; }
    int GetQtdeRejeitados() const { return QtdeRejeitados; }
    int GetNumeroLinha() const { return NumeroLinha; }
    const TLogErros& GetLog() const { return Log; }

private:
    enum class TResultadoLinha { Importada, Recusada, FalhaBanco };
    // The checks and the save of the stored line; Mensagem says why it was refused.
    TResultadoLinha Verifica(QString& Mensagem);
    // The money fields into the statement; the refusals joined with their labels.
    QString DefineValores();
    void IniciaLote();
    void EncerraLote();
    // A database operation just failed: the collections set the flag, whatever they return.
    bool FalhouBanco() const;

    TVelt& Velt;
    QString Arquivo;
    std::unique_ptr<TErros> ErrosBeneficiario;
    std::unique_ptr<TBeneficiarioVelt> Beneficiario;
    std::unique_ptr<TComprovantePF> Comprovante;
    TColecaoBeneficiario* ColecaoBeneficiario = nullptr;
    TColecaoComprovante* ColecaoComprovante = nullptr;
    TLogErros Log;
    TRegistroComprovante Registro;
    QSet<QString> Importados; // identifiers taken from this file
    bool ErroBancoAntes = false;
    int NumeroLinha = 0;
    int QtdeImportados = 0;
    int QtdeRejeitados = 0;
};

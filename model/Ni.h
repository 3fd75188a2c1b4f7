#pragma once

#include "DadoBasico.h"

#include <QString>

#include <memory>

class TErros;

// Kinds of identifier; 1 and 2 are also the person-or-company code stored and written to files.
inline constexpr quint8 NiIndeterminado = 0; // deduced from the length
inline constexpr quint8 NiCpf = 1;
inline constexpr quint8 NiCnpj = 2;
inline constexpr quint8 NiProcesso = 3;

// An identifier: CPF, CNPJ or court process number. It keeps the raw text (digits with their check
// digits) and the punctuated text that is displayed.
class TNi : public TDadoBasico {
public:
    QString GetTextoFormatado() const override { return GetNiFormatado(); }
    void SetTexto(const QString& Texto) override { SetNi(Texto); }
    QString GetTexto() const override { return GetNi(); }

    // Strict: raises EContribuinteInvalido and keeps the stored value when the text is refused.
    virtual void SetNi(const QString& Texto);
    // Lenient: stores whatever comes and appends the error, if any, to the list set with SetErros.
    virtual void CarregaNi(const QString& Texto);
    virtual QString GetNiFormatado() const {
        Completa();
        return NiFormatado;
    }
    virtual QString GetNi() const {
        Completa();
        return Ni;
    }
    // The stored form of the databases: without check digits.
    virtual QString GetNiSemDV() const;
    virtual QString GetRaizCnpj() const { return GetNi().left(8); }
    // Removes the punctuation and cuts the text to its base.
    virtual void ExtraiBase(QString& Texto) const = 0;
    virtual quint16 ValidaTexto(const QString& Texto) const = 0;
    virtual void FormataTexto(QString& Texto) const = 0;
    // Empty when the check digits cannot be computed.
    virtual QString CalculaDV(const QString& Base) const = 0;
    virtual void SetErros(TErros* Erros) { this->Erros = Erros; }
    virtual void Limpa();
    virtual void SetNiSemDV(const QString& Texto);
    virtual void CarregaNiSemDV(const QString& Texto);
    // An identifier the program stored itself (without its check digits): it is not validated, and
    // its check digits and punctuation are worked out the first time it is asked for (a long read
    // loads many that nobody asks for); Valida and the verification judge it when asked, as for any
    // other.
    void CarregaNiGravado(const QString& SemDV);

    TErros* GetErros() const { return Erros; }

    // Deletes every "-", "." and "/"; returns the result as well.
    static QString RetiraFormatacao(QString& Texto);
    // The establishment number of a valid CNPJ (characters 9 to 12); empty for anything else.
    static QString ObtemFilial(const QString& Texto, bool PermiteVazio);

protected:
    // After a text was stored by any of the loaders.
    virtual void AposCarregar() {}
    // The stored text as it stands: without its check digits while a stored identifier waits to be
    // completed. Its length gives the same kind as the whole text.
    const QString& TextoGuardado() const { return Ni; }

private:
    void Completa() const {
        if (Pendente)
            CompletaGravado();
    }
    void CompletaGravado() const;

    mutable QString NiFormatado;
    mutable QString Ni;
    mutable bool Pendente = false;
    TErros* Erros = nullptr;
};

class TCpf : public TNi {
public:
    void ExtraiBase(QString& Texto) const override;
    quint16 ValidaTexto(const QString& Texto) const override { return ValidaCpf(Texto, PermiteVazio); }
    void FormataTexto(QString& Texto) const override { FormataCpf(Texto); }
    QString CalculaDV(const QString& Base) const override { return CalculaDVCpf(Base); }

    static quint16 ValidaCpf(const QString& Texto, bool PermiteVazio);
    // Two check digits of a 9-digit base; empty for any other text.
    static QString CalculaDVCpf(QStringView Base);
    // 000.000.000-00 for exactly 11 characters; any other length is left as it is.
    static QString FormataCpf(QString& Texto);
};

// The CPF of the person responsible before the CNPJ: every refusal has its own message.
class TRespCnpj : public TCpf {
public:
    quint16 ValidaTexto(const QString& Texto) const override;
};

class TCnpj : public TNi {
public:
    void ExtraiBase(QString& Texto) const override;
    quint16 ValidaTexto(const QString& Texto) const override {
        return ValidaCnpj(Texto, SomenteMatriz, PermiteVazio);
    }
    void FormataTexto(QString& Texto) const override { FormataCnpj(Texto); }
    QString CalculaDV(const QString& Base) const override { return CalculaDVCnpj(Base); }

    static quint16 ValidaCnpj(const QString& Texto, bool SomenteMatriz, bool PermiteVazio);
    // Two check digits of a 12-digit base; empty for any other text.
    static QString CalculaDVCnpj(QStringView Base);
    // 00.000.000/0000-00 for exactly 14 characters; any other length is left as it is.
    static QString FormataCnpj(QString& Texto);

    bool SomenteMatriz = false; // the establishment must be the head office, "0001"
};

// Court process numbers: up to 17 letters and digits, no check digits, shown as typed. Items hold
// them through TNiContribuinte; this class only gathers their routines.
class TProcessoNi : public TNi {
public:
    void ExtraiBase(QString&) const override {}
    quint16 ValidaTexto(const QString&) const override { return 0; }
    void FormataTexto(QString&) const override {}
    QString CalculaDV(const QString&) const override { return {}; }

    static quint16 ValidaProcesso(const QString& Texto, bool PermiteVazio);
    // The characters of a process number by kind: digits, plain letters and anything else. A number
    // holds no other characters (305) and no more letters than digits (306).
    struct TCaracteresProcesso {
        int Digitos = 0;
        int Letras = 0;
        int Outros = 0;
    };
    static TCaracteresProcesso ContaCaracteres(const QString& Texto);
    static QString CalculaDVProcesso(const QString&) { return {}; }
    static QString FormataProcesso(QString& Texto) { return Texto; }
};

// An identifier of either kind: bound to a kind, or deducing it from the length of the text.
class TNiContribuinte : public TNi {
public:
    TNiContribuinte() = default;
    explicit TNiContribuinte(quint8 Tipo, bool SomenteMatriz = false)
        : SomenteMatriz(SomenteMatriz), TipoNi(Tipo) {}
    static std::unique_ptr<TNiContribuinte> CreateCpf() { return std::make_unique<TNiContribuinte>(NiCpf); }
    static std::unique_ptr<TNiContribuinte> CreateCnpj() {
        return std::make_unique<TNiContribuinte>(NiCnpj, true);
    }

    void SetNi(const QString& Texto) override;
    void CarregaNi(const QString& Texto) override;
    void ExtraiBase(QString& Texto) const override;
    quint16 ValidaTexto(const QString& Texto) const override;
    void FormataTexto(QString& Texto) const override;
    QString CalculaDV(const QString& Base) const override;

    // The kind that applies to a text: the bound kind, or the one its length gives. A text shorter
    // than a CNPJ base is never taken for a CNPJ; an item bound to CNPJ that stores such a text stops
    // being bound and deduces the kind from then on.
    virtual quint8 ObtemTipoTexto(const QString& Texto) const;
    // The person-or-company code read all over the program.
    virtual quint8 GetTipoNi() const { return ObtemTipoTexto(TextoGuardado()); }
    virtual void SetTipoNi(quint8 Tipo);
    // The kind it is bound to (NiIndeterminado when it deduces the kind from the text).
    quint8 GetTipoLigado() const { return TipoNi; }

    // The identifier of the declaration files: 14 characters, a CPF preceded by "000"; a base
    // without check digits gets them first.
    QString GetNiArquivo() const { return FormataNiArquivo(GetNi()); }

    // Appends the special-situation errors of a declarant: the event date and, for a person, the
    // event type must be given.
    void RegistraErrosEvento(TErros& Erros, const QString& AQuemPertence, const QString& QuemEh,
                             quint8 Objeto, const QString& DataEvento, int TipoEvento,
                             int SituacaoEspecial) const;

    // 9 or 11 characters a CPF, 12 to 14 a CNPJ, 15 to 17 a process number, else undetermined.
    static quint8 DeduzTipoNi(const QString& Texto);
    static QString FormataNi(QString& Texto);
    static quint16 ValidaNi(const QString& Texto, quint8 Tipo, bool SomenteMatriz, bool PermiteVazio);
    static QString CalculaDVNi(const QString& Base);
    static QString FormataNiArquivo(const QString& Texto);

    bool SomenteMatriz = false;

protected:
    void AposCarregar() override { EncerraLigacaoSemCnpj(true); }

private:
    // Ends a binding to CNPJ that the stored text does not fit.
    void EncerraLigacaoSemCnpj(bool MesmoVazio);

    quint8 TipoNi = NiIndeterminado;
};

// Whether a date text of the forced format "dd/mm/yyyy" stands for no date: empty, a mask of
// blanks, or the date-time 0 (30/12/1899).
bool DataVazia(const QString& Texto);

#pragma once

#include "IBColecaoDeclaracao.h"

#include <QString>

#include <memory>

class TBeneficiarioVelt;
class TConjuntoFb;
class TContribuinte;

// The beneficiaries of one declaration, all its sources together, one at a time. In sequential mode
// they stream in identifier or name order; in browsing mode the collection keeps windows of
// beneficiaries around the current one, keyed by kind and identifier, so that the user can page both
// ways and locate one by its identifier. Callers choose the mode (DefineModoSequencial) before reading.
class TColecaoBeneficiario final : public TColecaoDeclaracao {
public:
    // The rows of a browsing window, as the database's window procedures return them.
    static constexpr int TamanhoJanela = 100;

    explicit TColecaoBeneficiario(TVelt& Velt);
    ~TColecaoBeneficiario() override;

    // 0 by identifier, 1 by name: the order of the next sequential mode.
    void DefineOrdem(quint8 Valor) { Ordem = Valor; }
    quint8 GetOrdem() const { return Ordem; }
    // 1 sequential, 0 browsing. Commits retaining and builds the queries of the mode.
    void DefineModoSequencial(quint8 Valor);
    quint8 GetModoSequencial() const { return ModoSequencial; }

    void ReabreConsulta(TConsultaFb* Consulta, int Sentido) override;
    // Into a TContribuinte or a TBeneficiarioVelt; with an empty collection the object is cleared.
    void LeRegistro(TObjetoColecao Objeto, TConsultaFb* DataSet) override;

    // Browsing mode: the window that starts at that beneficiary becomes current and the beneficiary
    // is read from it; when it is not stored, its name is cleared and the windows stay as they were.
    bool LocalizaBeneficiario(TContribuinte& Beneficiario);
    // Opens the located window at the beneficiary (one row only in batch mode); true when it is
    // stored.
    bool AbreNaChave(const TContribuinte& Beneficiario);
    static void LimpaNome(TContribuinte& Beneficiario);

    void Primeiro() override;
    void Anterior() override;
    void Proximo() override;
    void Ultimo() override;
    // Browsing mode: after ReposicionaJanela.
    bool CarregaAtual(TObjetoColecao Objeto) override;
    // An empty current window is replaced by the one that starts at the last beneficiary read.
    void ReposicionaJanela();

    // The last beneficiary read: the browsing windows open at its key.
    const TBeneficiarioVelt& GetBeneficiarioAtual() const { return *BeneficiarioAtual; }

private:
    // The stored key of a beneficiary: kind "1" or "2" and identifier without check digits.
    struct TChave {
        QString Tipo;
        QString Numero;
    };
    static TChave ChaveDe(const TContribuinte& Beneficiario);
    void LeBeneficiario(TContribuinte& Beneficiario, TConsultaFb& DataSet);
    void LeLinhaBeneficiario(TContribuinte& Beneficiario, TConsultaFb& DataSet);
    bool TemChaveAtual() const;
    std::unique_ptr<TConjuntoFb> NovaJanela(const QString& Sql) const;
    // Opens the window at the key, on its first or its last row; true when it has rows. The current
    // window is opened afresh beside itself, so that a window that fails or comes back empty leaves
    // the current one as it was; the caller makes a window with rows current.
    template <class P> bool AbreJanela(P& Janela, const TChave& Chave, bool NaUltimaLinha);
    bool AtualEhVazia() const;
    // Browsing: one row forward or back, into the next or previous window past the current one's edge.
    void Anda(bool Avanca);
    // Opens the window of Primeiro or Ultimo at its fixed key when it is closed, and makes it current.
    void VaiParaExtremo(std::unique_ptr<TConjuntoFb>& Janela, const TChave& Chave, bool NaUltimaLinha);

    std::unique_ptr<TBeneficiarioVelt> BeneficiarioAtual;
    quint8 Ordem = 0;
    quint8 ModoSequencial = 1;
};

#pragma once

#include <QString>
#include <QStringView>

class TErro;

// The rows of the pendency list. The first two characters of a row's description say what the
// row is; the list stores them with the row and draws and prints the row by them.
namespace CodigoLinha {
inline constexpr QStringView Aviso = u"00"; // one warning: the entry's severity in two digits
inline constexpr QStringView Erro = u"01";  // one error, likewise
inline constexpr QStringView CabecalhoDeclaracao = u"08";
inline constexpr QStringView CabecalhoFundo = u"09";
inline constexpr QStringView SecaoComPendencias = u"10"; // its error and warning rows follow
inline constexpr QStringView CabecalhoProcesso = u"11";
inline constexpr QStringView SecaoSemPendencias = u"20";
} // namespace CodigoLinha

// The sections of a declaration as the list names them.
namespace TituloSecao {
inline constexpr QStringView Declarante = u"Identificação do declarante";
inline constexpr QStringView Responsavel = u"Responsável pelo Preenchimento da Declaração";
inline constexpr QStringView ResponsavelCnpj = u"Responsável perante o CNPJ";
inline constexpr QStringView Beneficiarios = u"Beneficiários";
inline constexpr QStringView IdentificacaoFundo = u"Identificação do Fundo ou Clube de Investimento";
inline constexpr QStringView IdentificacaoProcesso = u"Identificação do Processo";
inline constexpr QStringView IdentificacaoAdvogado = u"Identificação do Advogado";
inline constexpr QStringView BeneficiariosFundo = u"Beneficiários do Fundo ou Clube de Investimento";
inline constexpr QStringView BeneficiariosProcesso = u"Beneficiários do Processo";
inline constexpr QStringView BeneficiariosAdvogado = u"Beneficiários do Advogado/Esc. Advocacia";
} // namespace TituloSecao

// Where the verification walk reports what it finds: the pendency list of the user interface
// implements it, so that the model knows no window. The walk hands its findings over in an error
// list that must be the sink's own (the one AdicionaErros lists).
class IVerificadorPendencias {
public:
    virtual ~IVerificadorPendencias() = default;

    // One row with that description: a section line ("10" or "20" and its title) or, empty, a
    // blank separator.
    virtual void AdicionaLinha(const QString& Descricao) = 0;
    // One row per entry of the sink's error list, in list order (the sink may leave warnings out
    // or cut the list at its row limit). The walk does not look at the result.
    virtual bool AdicionaErros() = 0;
    // The heading rows of a fund annex and of a court annex (EhProcesso: the annex is identified
    // by its process number, as from the 2006 layout on).
    virtual void AdicionaCabecalhoFundo(const QString& Ni, const QString& Nome) = 0;
    virtual void AdicionaCabecalhoProcesso(const QString& Ni, const QString& Nome, bool EhProcesso) = 0;
    // The number of items verified so far in the run.
    virtual void SetaVerificados(int N) = 0;
    // The walk calls it with true when it ends, however it ends.
    virtual void SetaConcluida(bool Valor) = 0;
    // Stop requested (the Stop button, or the window closing); read before every item and annex.
    virtual bool GetParada() const = 0;
    // Error rows listed so far in the run.
    virtual int GetNumErros() const = 0;
};

// What the sink writes into its rows, for every sink alike.
// The code of an entry's row: its severity in two digits ("01" error, "00" warning).
QString CodigoEntrada(const TErro& Entrada);
// The row of an entry: its code, then its message text.
QString DescricaoEntrada(const TErro& Entrada);
// "08": formatted identifier, name and "Ano-calendário: " with the year, five blanks apart.
QString DescricaoCabecalhoDeclaracao(const QString& Ni, const QString& Nome, const QString& Ano);
// "09": identifier, name and "Fundos ou Clubes de Investimentos", five blanks apart.
QString DescricaoCabecalhoFundo(const QString& Ni, const QString& Nome);
// "11": identifier and "Processo" for an annex identified by its process, else identifier, name and
// "Advogado"; five blanks apart.
QString DescricaoCabecalhoProcesso(const QString& Ni, const QString& Nome, bool EhProcesso);

/*
 * Cuts declaration records and income-statement lines into the pieces the import previews show.
 * LocalizaRegistroDeclarante finds the record that LeDeclaranteArquivo then interprets, while
 * LePreviaDeclaracao collects the rows and the layout year that CelulasPreviaDeclaracao needs to
 * place their columns. LePreviaComprovantes goes straight from lines to cells. The functions that
 * take a TLeitorLinhas consume its lines, and both declaration readers treat the first line they
 * get specially, so each needs the reader back at the start of the file.
 */
#include "PreviaImportacao.h"

#include "CamposTexto.h"
#include "LeiautesRegistros.h"
#include "LeitorLinhas.h"
#include "Monetario.h"
#include "Ni.h"
#include "RegistroComprovante.h"

#include <utility>

namespace {

// The result has exactly Tamanho characters: column 3, size 4 of "ABCD" gives "CD" and two blanks.
// Callers rely on this when they take at(0) of a field, even on an empty line.
QString TrechoLinha(const QString& Linha, int Coluna, int Tamanho) {
    return Linha.mid(Coluna - 1, Tamanho).leftJustified(Tamanho, u' ');
}

// An amount of the file as the grids show amounts, with thousands points ("1.234,56"). Only a cell
// read as an amount (digits, a comma and the two cents) changes; anything else the file holds is
// shown as it stands.
QString ValorPrevia(const QString& Celula) {
    const qsizetype Virgula = Celula.indexOf(u',');
    qint64 Valor = 0;
    // The comma is checked before the conversion: in "1234,56" it is at index 4, which is 7 - 3,
    // so the text goes on to ConverteTexto; "1234,5" is returned untouched.
    if (Virgula < 1 || Virgula != Celula.size() - 3 || !TMonetario::ConverteTexto(Celula, Valor))
        return Celula;
    return TMonetario::FormataValor(Valor, 2, true);
}

QChar TipoRegistro(const QString& Linha) {
    return TrechoLinha(Linha, LeiauteComum::Tipo).at(0);
}

// Where the fields of a preview row lie: every record of the older layouts, and the court record
// of 2007, which names its process in 17 columns.
struct TLeiautePrevia {
    // Used as it stands; Deslocamento moves only the fields that follow it.
    TCampoRegistro Identificador;
    int Deslocamento; // of the fields after it
};
constexpr TLeiautePrevia LeiauteAntigo{LeiauteTipo2::Identificador, 0};
// The process number takes 17 columns where the older identifier takes 14, hence the shift of 3
// for what follows.
constexpr TLeiautePrevia LeiauteJudicial2007{LeiauteProcesso::Processo, LeiauteProcesso::Deslocamento};

} // namespace

QString TrechoLinha(const QString& Linha, const TCampoRegistro& Campo) {
    return TrechoLinha(Linha, Campo.Inicio, Campo.Tamanho);
}

bool EhCabecalho(const QString& Linha) {
    return Linha.startsWith(u"VELT");
}

TRegistroDeclarante LocalizaRegistroDeclarante(TLeitorLinhas& Leitor) {
    TRegistroDeclarante Registro;
    QString Linha;
    qint64 Tamanho = 0;
    bool Primeira = true;
    while (Leitor.LeLinha(Linha, Tamanho)) {
        // Only the first line can be passed over as a header; a later one that begins with "VELT"
        // is judged by its type column like any other.
        const bool Cabecalho = Primeira && EhCabecalho(Linha);
        Primeira = false;
        if (Cabecalho)
            continue;
        const QChar Tipo = TipoRegistro(Linha);
        if (Tipo == u'1' || Tipo == u'2' || Tipo == u'4' || Tipo == u'5') {
            Registro.Tipo = Tipo;
            Registro.Linha = Linha;
            return Registro;
        }
    }
    // Reached only when no record was found: it tells a failed read from a file that simply ended.
    Registro.ErroLeitura = Leitor.Erro();
    return Registro;
}

TDeclaranteArquivo LeDeclaranteArquivo(const TRegistroDeclarante& Registro, int Deslocamento) {
    TDeclaranteArquivo Lido;
    Lido.Deslocamento = Deslocamento;
    const QString& Linha = Registro.Linha;
    // An identifier field read both ways: as a CNPJ, and as the CPF its last columns hold.
    struct TNiLido {
        QString Cnpj, Cpf;
        bool CnpjValido, CpfValido;
    };
    // Hands back both readings, valid or not; each record type below settles what to do when both
    // or neither pass.
    const auto LeNi = [&Linha](const TCampoRegistro& Campo) {
        const QString Cnpj = TrechoLinha(Linha, Campo);
        const QString Cpf = TrechoLinha(Linha, CpfDoIdentificador(Campo));
        return TNiLido{Cnpj, Cpf, TCnpj::ValidaCnpj(Cnpj, false, false) == 0,
                       TCpf::ValidaCpf(Cpf, false) == 0};
    };
    switch (Registro.Tipo.unicode()) {
    case u'1': {
        namespace L = LeiauteTipo1;
        if (TrechoLinha(Linha, FaixaCampos(L::Sistema, L::AnoCurto)) == u"VELT99")
            Lido.Deslocamento = L::ColunasAnoCurto;
        // Taken after the "VELT99" check, which may have replaced the caller's offset. The flags
        // are read S columns to the left of their usual place, two for the short year.
        const int S = Lido.Deslocamento;
        // A two-digit year is of the last century; the name stays where it was in every layout.
        Lido.AnoRetencao = S == L::ColunasAnoCurto ? QStringLiteral("19") + TrechoLinha(Linha, L::AnoCurto)
                                                   : TrechoLinha(Linha, L::AnoCalendario);
        Lido.Nome = TrechoLinha(Linha, L::Nome);
        Lido.Identificador = TrechoLinha(Linha, L::Identificador);
        const QString Tipo = TrechoLinha(Linha, L::TipoDeclarante.Desloca(-S));
        Lido.TipoConhecido = Tipo == u"1" || Tipo == u"2";
        if (!Lido.TipoConhecido)
            break;
        // No check digits are verified here, unlike in the item and fund records: the declared
        // kind alone picks the columns.
        Lido.Ni = TrechoLinha(Linha, Tipo == u"1" ? CpfDoIdentificador(L::Identificador) : L::Identificador);
        const QChar Natureza = TrechoLinha(Linha, L::Natureza.Desloca(-S)).at(0);
        if (Natureza.isDigit())
            Lido.Natureza = Natureza.digitValue();
        break;
    }
    case u'2': {
        namespace L = LeiauteTipo2;
        const TNiLido Ni = LeNi(L::Identificador);
        // Two valid readings are as ambiguous as none, so Ni stays empty and the caller has only
        // Identificador to go by.
        if (Ni.CnpjValido != Ni.CpfValido)
            Lido.Ni = Ni.CnpjValido ? Ni.Cnpj : Ni.Cpf;
        Lido.Identificador = Ni.Cnpj;
        break;
    }
    case u'4': {
        namespace L = LeiauteTipo4;
        const TNiLido Ni = LeNi(L::Administrador);
        // Here a CNPJ wins when both readings are valid.
        if (Ni.CnpjValido)
            Lido.Ni = Ni.Cnpj;
        else if (Ni.CpfValido)
            Lido.Ni = Ni.Cpf;
        break;
    }
    // A type 5 record, or the null type when none was found, gives no identifier.
    default:
        break;
    }
    Lido.AnexoJudicial = TrechoLinha(Linha, LeiauteTipo1::AnexoJudicial) == u"1";
    return Lido;
}

TPreviaDeclaracao LePreviaDeclaracao(TLeitorLinhas& Leitor, int Maximo) {
    TPreviaDeclaracao Previa;
    QString Linha;
    qint64 Tamanho = 0;
    int Contadas = 0;
    // The count is tested before reading, so no line beyond the limit is consumed. With Maximo 3,
    // a header, a type 1 and three type 2 records give two rows: the header counts, the type 1
    // does not.
    while (Contadas < Maximo && Leitor.LeLinha(Linha, Tamanho)) {
        const QChar Tipo = TipoRegistro(Linha);
        // A header is kept out of the rows even if its type column happens to hold one of these
        // digits.
        const bool Item = !EhCabecalho(Linha) && (Tipo == u'2' || Tipo == u'5' || Tipo == u'8');
        if (Item)
            Previa.Linhas.append(Linha);
        else if (Contadas == 0) {
            Previa.AnoLeiaute = TrechoLinha(Linha, LeiauteTipo1::AnoLeiaute);
            Previa.LeuAnoLeiaute = true;
        } else
            continue;
        ++Contadas;
    }
    Previa.ErroLeitura = Leitor.Erro();
    return Previa;
}

QStringList CelulasPreviaDeclaracao(const QString& Linha, const QString& AnoLeiaute) {
    const bool Judicial2007 = TipoRegistro(Linha) == u'8' && AnoLeiaute >= u"2007";
    namespace C = LeiauteTipo2;
    const TLeiautePrevia& L = Judicial2007 ? LeiauteJudicial2007 : LeiauteAntigo;
    const int D = L.Deslocamento;
    const TCampoRegistro TipoBeneficiario = C::TipoBeneficiario.Desloca(D);
    const TCampoRegistro Beneficiario = C::Beneficiario.Desloca(D);
    const bool Pessoa = TrechoLinha(Linha, TipoBeneficiario) == u"1";
    QStringList Celulas{TrechoLinha(Linha, LeiauteComum::Sequencia),
                        TrechoLinha(Linha, LeiauteComum::Tipo),
                        TrechoLinha(Linha, L.Identificador),
                        TrechoLinha(Linha, C::Codigo.Desloca(D)),
                        TrechoLinha(Linha, TipoBeneficiario),
                        TrechoLinha(Linha, Pessoa ? CpfDoIdentificador(Beneficiario) : Beneficiario),
                        TrechoLinha(Linha, C::NomeBeneficiario.Desloca(D))};
    // The amounts move with the other fields; seven cells come before them, so 7 + 39 makes the 46
    // of QtdeCelulasPreviaDeclaracao.
    const TCampoRegistro Bloco = C::BlocoValores.Desloca(D);
    for (int i = 0; i < CamposValor::Qtde; ++i)
        Celulas << ValorPrevia(
            ExtraiValorCentavos(Linha, CamposValor::Coluna(Bloco, i), CamposValor::Tamanho));
    return Celulas;
}

std::vector<QStringList> LePreviaComprovantes(TLeitorLinhas& Leitor, int Maximo, bool& ErroLeitura) {
    std::vector<QStringList> Linhas;
    TRegistroComprovante Registro;
    QString Linha;
    qint64 Tamanho = 0;
    // Counts rows kept, not lines read, so blank lines do not use up the limit.
    while (int(Linhas.size()) < Maximo && Leitor.LeLinha(Linha, Tamanho)) {
        if (Linha.trimmed().isEmpty())
            continue;
        Registro.SetLinha(Linha);
        QStringList Campos;
        // Fields are numbered from 1, and Campo(n) is dereferenced unchecked, so n must stay
        // within QtdeCampos.
        for (int n = 1; n <= TRegistroComprovante::QtdeCampos; ++n) {
            const QString Campo = Registro.ObtemCampoFormatado(n);
            Campos << (TRegistroComprovante::Campo(n)->Monetario ? ValorPrevia(Campo) : Campo);
        }
        Linhas.push_back(Campos);
    }
    ErroLeitura = Leitor.Erro();
    return Linhas;
}

#include "PreviaImportacao.h"

#include "CamposTexto.h"
#include "LeitorLinhas.h"
#include "Monetario.h"
#include "RegistroComprovante.h"

namespace {

constexpr int ColunaTipo = 9;
constexpr int QtdeValores = 39;
constexpr int TamanhoValor = 15;

// An amount of the file as the grids show amounts, with thousands points ("1.234,56"). Only a cell
// read as an amount (digits, a comma and the two cents) changes; anything else the file holds is
// shown as it stands.
QString ValorPrevia(const QString& Celula) {
    const qsizetype Virgula = Celula.indexOf(u',');
    qint64 Valor = 0;
    if (Virgula < 1 || Virgula != Celula.size() - 3 || !TMonetario::ConverteTexto(Celula, Valor))
        return Celula;
    return TMonetario::FormataValor(Valor, 2, true);
}

QChar TipoRegistro(const QString& Linha) {
    return TrechoLinha(Linha, ColunaTipo, 1).at(0);
}

// Where the fields of a preview row lie: every record of the older layouts, and the court record
// of 2007, which names its process in 17 columns.
struct TLeiautePrevia {
    int Identificador, TamanhoIdentificador;
    int Codigo;
    int TipoBeneficiario;
    int Beneficiario; // the company's identifier; a person's starts three columns later
    int Nome;
    int PrimeiroValor;
};
constexpr TLeiautePrevia LeiauteAntigo{10, 14, 24, 28, 29, 43, 103};
constexpr TLeiautePrevia LeiauteJudicial2007{10, 17, 27, 31, 32, 46, 106};

} // namespace

QString TrechoLinha(const QString& Linha, int Coluna, int Tamanho) {
    return Linha.mid(Coluna - 1, Tamanho).leftJustified(Tamanho, u' ');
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
    Registro.ErroLeitura = Leitor.Erro();
    return Registro;
}

TPreviaDeclaracao LePreviaDeclaracao(TLeitorLinhas& Leitor, int Maximo) {
    TPreviaDeclaracao Previa;
    QString Linha;
    qint64 Tamanho = 0;
    int Contadas = 0;
    while (Contadas < Maximo && Leitor.LeLinha(Linha, Tamanho)) {
        const QChar Tipo = TipoRegistro(Linha);
        const bool Item = !EhCabecalho(Linha) && (Tipo == u'2' || Tipo == u'5' || Tipo == u'8');
        if (Item)
            Previa.Linhas.append(Linha);
        else if (Contadas == 0) {
            Previa.AnoLeiaute = TrechoLinha(Linha, 37, 4);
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
    const TLeiautePrevia& L = Judicial2007 ? LeiauteJudicial2007 : LeiauteAntigo;
    const bool Pessoa = TrechoLinha(Linha, L.TipoBeneficiario, 1) == u"1";
    const int FimBeneficiario = L.Beneficiario + 13;
    const int InicioBeneficiario = Pessoa ? L.Beneficiario + 3 : L.Beneficiario;
    QStringList Celulas{TrechoLinha(Linha, 1, 8),
                        TrechoLinha(Linha, ColunaTipo, 1),
                        TrechoLinha(Linha, L.Identificador, L.TamanhoIdentificador),
                        TrechoLinha(Linha, L.Codigo, 4),
                        TrechoLinha(Linha, L.TipoBeneficiario, 1),
                        TrechoLinha(Linha, InicioBeneficiario, FimBeneficiario - InicioBeneficiario + 1),
                        TrechoLinha(Linha, L.Nome, 60)};
    for (int i = 0; i < QtdeValores; ++i)
        Celulas << ValorPrevia(ExtraiValorCentavos(Linha, L.PrimeiroValor + i * TamanhoValor, TamanhoValor));
    return Celulas;
}

std::vector<QStringList> LePreviaComprovantes(TLeitorLinhas& Leitor, int Maximo, bool& ErroLeitura) {
    std::vector<QStringList> Linhas;
    TRegistroComprovante Registro;
    QString Linha;
    qint64 Tamanho = 0;
    while (int(Linhas.size()) < Maximo && Leitor.LeLinha(Linha, Tamanho)) {
        if (Linha.trimmed().isEmpty())
            continue;
        Registro.SetLinha(Linha);
        QStringList Campos;
        for (int n = 1; n <= TRegistroComprovante::QtdeCampos; ++n) {
            const QString Campo = Registro.ObtemCampoFormatado(n);
            Campos << (TRegistroComprovante::Campo(n)->Monetario ? ValorPrevia(Campo) : Campo);
        }
        Linhas.push_back(Campos);
    }
    ErroLeitura = Leitor.Erro();
    return Linhas;
}

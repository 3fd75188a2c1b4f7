/*
 * Turns one item into a main line and up to three sub-lines, adding them to the group's sums and
 * to the run's totals. The three Grava methods differ in how they identify the source: each puts
 * it in Principal and calls GravaItem, which does the rest. GravaItem first builds all the lines
 * on copies of the sums, then numbers, writes and checks them one by one, and last hands the new
 * sums back. The caller carries the key, the sums and the totals from item to item.
 */
#include "RegistroTipo2.h"

#include "Cp1252.h"
#include "Erros.h"
#include "RegistroTipo1.h"
#include "RegistroTipoLinha.h"
#include "TotaisGeracao.h"
#include "Util.h"
#include "Velt.h"
#include "VeltItem.h"

#include <vector>

namespace {

// What each line of an item carries: its part flag and its three rows of values.
struct TLinhaItem {
    QChar Indicador;
    // A null row is written as zeros, so a part with fewer than three rows still fills the whole
    // block.
    TLinhasValores Valores;
};

// The taxable line is there even when all its values are zero, as the sub-lines take their
// beneficiary from it. The flags must stay in rising order, because the flag is the end of the key
// and the keys have to rise: an item with compensation and a deposit gives 0, 1, 3.
std::vector<TLinhaItem> LinhasDoItem(const TVeltItem& Item) {
    std::vector<TLinhaItem> Linhas{
        {u'0', {&Item.Tributaveis.Rendimento, &Item.Tributaveis.Deducao, &Item.Tributaveis.Imposto}}};
    if (!Item.Compensacao.EstaZerada())
        Linhas.push_back(
            {u'1', {&Item.Compensacao.AnosAnteriores, &Item.Compensacao.AnoCalendario, nullptr}});
    if (!Item.SubJudice.EstaZerado())
        Linhas.push_back(
            {u'2', {&Item.SubJudice.Rendimento, &Item.SubJudice.Deducao, &Item.SubJudice.Imposto}});
    if (!Item.SubJudice.EstaoZeradosDepositos())
        Linhas.push_back({u'3', {&Item.SubJudice.Deposito, nullptr, nullptr}});
    return Linhas;
}

// The annual sums of a line go to the run's totals of its part.
void SomaTotais(TTotaisGeracao& Totais, QChar Indicador, const std::array<qint64, 3>& Anuais) {
    // The totals allow 18 digits where the group's sums allow 15, since they gather every group of
    // the run.
    const auto Soma = [](qint64& Total, qint64 Parcela) { Total = SomaArredondada(18, 2, Total, Parcela); };
    switch (Indicador.unicode()) {
    case u'0':
        Soma(Totais.Rendimento, Anuais[0]);
        Soma(Totais.Deducao, Anuais[1]);
        Soma(Totais.Imposto, Anuais[2]);
        break;
    case u'1':
        Soma(Totais.CompensacaoAnosAnteriores, Anuais[0]);
        Soma(Totais.CompensacaoAnoCalendario, Anuais[1]);
        break;
    case u'2':
        Soma(Totais.RendimentoSuspenso, Anuais[0]);
        Soma(Totais.DeducaoSuspensa, Anuais[1]);
        Soma(Totais.ImpostoSuspenso, Anuais[2]);
        break;
    default:
        // Takes flag 3, the deposits, which fill only the first row; the other two sums are zero.
        Soma(Totais.Depositos, Anuais[0]);
        break;
    }
}

} // namespace

quint16 TRegistroTipo2::GravaItem(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, TVeltItem& Item,
                                  QByteArray* ChaveAnterior, TTotaisGeracao& Totais, TSomasGrupo& Somas,
                                  TLinhaRegistro& Principal, const TLeiaute& Leiaute) {
    namespace L = LeiauteTipo2;
    // The shift applies to the fields after the source's identifier. The caller has already placed
    // the identifier itself, in its own columns.
    const int D = Leiaute.Deslocamento;
    const TBeneficiarioVelt& Beneficiario = Item.Beneficiario;
    Principal.Texto(L::Codigo.Desloca(D), Item.CodigoRetencao.GetCodRetencao());
    Principal.Caractere(L::TipoBeneficiario.Desloca(D), Beneficiario.GetTipoNi() == NiCpf ? u'1' : u'2');
    Principal.Texto(L::Beneficiario.Desloca(D), Beneficiario.GetNiArquivo());
    Principal.Texto(L::NomeBeneficiario.Desloca(D), NomeArquivo(Beneficiario));

    // Every line is built and summed before the first is written: a sum that does not fit leaves the
    // file, the group and the run as they were.
    const std::vector<TLinhaItem> Partes = LinhasDoItem(Item);
    std::vector<TLinhaRegistro> Linhas(Partes.size(), TLinhaRegistro());
    TSomasGrupo NovasSomas = Somas;
    TTotaisGeracao NovosTotais = Totais;
    try {
        for (std::size_t i = 0; i < Partes.size(); ++i) {
            TLinhaRegistro& Linha = i == 0 ? Principal : Linhas[i];
            // The sub-line repeats the main line up to the beneficiary's name. What Principal
            // holds outside that range, such as its values, is not carried over.
            if (i > 0)
                Linha.Copia(FaixaCampos(LeiauteComum::Tipo, L::NomeBeneficiario.Desloca(D)), Principal);
            Linha.Caractere(L::IndicadorParte.Desloca(D), Partes[i].Indicador);
            std::array<qint64, 3> Anuais{};
            // The group's sums are by column, not by part: the first column adds taxable income,
            // compensation of earlier years, suspended income and deposits alike. Anuais starts at
            // zero for each line, so that SomaTotais can credit it to its own part.
            GravaBlocoValores(Linha, L::BlocoValores.Desloca(D), Partes[i].Valores, NovasSomas, Anuais);
            SomaTotais(NovosTotais, Partes[i].Indicador, Anuais);
        }
    } catch (const EErroTotalizacao&) {
        TErro::ExibeMensagem(EErroTotalizacao::Texto(), mtError, mbOK, 0);
        return ErroTotalizacao;
    }

    quint16 Resultado = RegistroGravado;
    for (std::size_t i = 0; i < Partes.size(); ++i) {
        TLinhaRegistro& Linha = i == 0 ? Principal : Linhas[i];
        // Numbering waits until here so that an item refused for its sums uses up no line numbers.
        Linha.Numera(Contador, Leiaute.Tipo);
        if (!GravaRegistro(Arquivo, Crc, Linha))
            Resultado = ErroGravacaoArquivo;
        if (!ChaveAnterior)
            continue;
        const QByteArray Chave = ChaveRegistro(Linha);
        // Equal keys fail too, so the same beneficiary cannot appear twice under one code and
        // source. The bytes are compared after conversion to the file's character set, the form in
        // which the lines are stored.
        if (Chave <= *ChaveAnterior) {
            if (Leiaute.MensagemChave && i == 0)
                TErro::ExibeMensagem(DeCp1252(*ChaveAnterior) + QStringLiteral("    -    ") + DeCp1252(Chave),
                                     mtError, mbOK, 0);
            return ErroSequenciaRegistros;
        }
        *ChaveAnterior = Chave;
    }
    Somas = NovasSomas;
    Totais = NovosTotais;
    return Resultado;
}

quint16 TRegistroTipo2::Grava(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, TVeltItem& Item,
                              QByteArray& ChaveAnterior, TTotaisGeracao& Totais, TSomasGrupo& Somas) {
    TLinhaRegistro Principal;
    Principal.Texto(LeiauteTipo2::Identificador, Item.GetVelt()->GetDeclarante()->GetNiArquivo());
    return GravaItem(Arquivo, Crc, Contador, Item, &ChaveAnterior, Totais, Somas, Principal,
                     {u'2', 0, false});
}

quint16 TRegistroTipo5::Grava(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, TVeltItem& Item,
                              QByteArray& ChaveAnterior, TTotaisGeracao& Totais, TSomasGrupo& Somas) {
    TLinhaRegistro Principal;
    // The identifier comes from IdentificadorFundo, which completes a CNPJ stored without check
    // digits, as the type 4 line of the fund does.
    Principal.Texto(LeiauteTipo2::Identificador, IdentificadorFundo(*Item.GetAnexo()->GetDeclarante()));
    return GravaItem(Arquivo, Crc, Contador, Item, &ChaveAnterior, Totais, Somas, Principal, {u'5', 0, true});
}

quint16 TRegistroTipo8::Grava(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, TVeltItem& Item,
                              QByteArray&, TTotaisGeracao& Totais, TSomasGrupo& Somas) {
    const TContribuinte& Anexo = *Item.GetAnexo()->GetDeclarante();
    TLinhaRegistro Principal;
    if (Item.GetVelt()->GetLeiaute2006()) {
        Principal.TextoZeros(LeiauteProcesso::Processo, ProcessoAnexo(Anexo));
        // The null key turns off the order check, which could not be used here anyway:
        // ChaveRegistro reads the columns of the unshifted layout.
        return GravaItem(Arquivo, Crc, Contador, Item, nullptr, Totais, Somas, Principal,
                         {u'8', DeslocamentoRegistro(u'8', true), false});
    }
    QString Identificador;
    if (!IdentificadorAnexoAntigo(Anexo, Identificador))
        return RecusaProcesso(Anexo.GetNi());
    Principal.Texto(LeiauteTipo2::Identificador, Identificador);
    const quint8 Justica = Item.CodigoRetencao.TipoJustica;
    // The court has a single column, so only 1 to 9 are written; 0 leaves it untouched.
    if (Justica > 0 && Justica <= 9)
        Principal.Caractere(LeiauteTipo8::Tribunal, QChar(u'0' + Justica));
    Principal.Texto(LeiauteTipo8::Processo, Item.Processo.GetTexto());
    Principal.Texto(LeiauteTipo8::Vara, Item.Vara.GetTexto());
    Principal.Texto(LeiauteTipo8::Municipio, Item.Municipio.GetTexto());
    return GravaItem(Arquivo, Crc, Contador, Item, nullptr, Totais, Somas, Principal, {u'8', 0, false});
}

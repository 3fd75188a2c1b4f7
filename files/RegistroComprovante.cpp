/*
 * Cuts one fixed-column line into fields by a single table of positions. SetLinha stores the line,
 * Campo turns a field number into a table entry, and ObtemTrecho does the cutting for ObtemCampo,
 * on which ObtemCampoFormatado builds its amounts. Until SetLinha is called the fields read as
 * empty.
 */
#include "RegistroComprovante.h"

// Each field begins where the one before it ends, 1 + 11 = 12 and 12 + 15 = 27, and the last ends
// at 222 + 200 - 1 = 421, which is TamanhoLinha. A changed width moves every later position.
const std::array<TRegistroComprovante::TCampo, TRegistroComprovante::QtdeCampos>&
TRegistroComprovante::Campos() {
    // clang-format off
    static const std::array<TCampo, QtdeCampos> Tabela{{
        {1,   11,  false, u"CPF"},
        {12,  15,  true,  u"Previdência Oficial"},
        {27,  15,  true,  u"Previdência Privada"},
        {42,  15,  true,  u"Pensão Alimentícia"},
        {57,  15,  true,  u"Aposentadoria"},
        {72,  15,  true,  u"Diarias"},
        {87,  15,  true,  u"Invalidez"},
        {102, 15,  true,  u"Lucro de PJ"},
        {117, 15,  true,  u"Titular de Microempresa"},
        {132, 15,  true,  u"Indenizações"},
        {147, 60,  false, u"Descrição de Outros"},
        {207, 15,  true,  u"Outros"},
        {222, 200, false, u"Informações Complementares"},
    }};
    // clang-format on
    return Tabela;
}

const TRegistroComprovante::TCampo* TRegistroComprovante::Campo(int N) {
    if (N < 1 || N > QtdeCampos)
        return nullptr;
    return &Campos()[std::size_t(N - 1)];
}

QString TRegistroComprovante::RetiraBrancosFinais(const QString& Texto) {
    qsizetype Fim = Texto.size();
    while (Fim > 0 && Texto[Fim - 1] == u' ')
        --Fim;
    return Texto.left(Fim);
}

void TRegistroComprovante::SetLinha(const QString& Texto) {
    Linha = RetiraBrancosFinais(Texto);
}

QString TRegistroComprovante::ObtemTrecho(int Posicao, int Tamanho) const {
    // Only the start has to lie in the line, since mid stops at its end: with 210 characters kept,
    // field 12 (from 207) gives 4.
    if (Posicao < 1 || Tamanho <= 0 || Posicao > Linha.size())
        return {};
    return Linha.mid(Posicao - 1, Tamanho);
}

QString TRegistroComprovante::ObtemCampo(int N) const {
    const TCampo* C = Campo(N);
    return C ? ObtemTrecho(C->Posicao, C->Tamanho) : QString();
}

QString TRegistroComprovante::ObtemCampoFormatado(int N) const {
    const QString Texto = ObtemCampo(N);
    const TCampo* C = Campo(N);
    if (!C || !C->Monetario || Valor.SetTextoArquivo(Texto) != 0)
        return Texto;
    return Valor.GetTexto();
}

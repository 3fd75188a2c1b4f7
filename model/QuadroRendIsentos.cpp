/*
 * Holds the exempt amounts and checks the first of them against a ceiling chosen by year. A strict
 * check throws the refusal, while CarregaValor stores the amount and reports the refusal to a
 * list; both take their code from ValidaValor. The box spreads marking and clearing over its seven
 * amounts and its text, and caches whether anything was modified.
 */
#include "QuadroRendIsentos.h"

#include "Erros.h"

namespace {

struct TTetoMais65 {
    const char16_t* AteAno; // the last year of the exemption, as text
    qint64 Teto;
    quint16 Mensagem;
};

// Later years keep the last exemption known.
constexpr TTetoMais65 TetosMais65[] = {
    {u"2001", 117000000, 193},
    {u"2005", 162314400, 194},
    {u"2006", 162494400, 195},
    {u"2007", 163425600, 196},
};

} // namespace

// ----------------------------------------------------------------------------------------- TMonetarioMais65

qint64 TMonetarioMais65::TetoDoAno(const QString& Ano, quint16& Mensagem) {
    for (const TTetoMais65& Faixa : TetosMais65) {
        // The rows must stay in ascending order, as the first one not before Ano wins: "2003"
        // passes "2001" and stops at "2005", giving 162314400 and message 194. An empty year takes
        // the first row.
        if (Ano <= QStringView(Faixa.AteAno)) {
            Mensagem = Faixa.Mensagem;
            return Faixa.Teto;
        }
    }
    // Reached by years after the table, so "2010" gets 163425600 and message 196.
    const TTetoMais65& Ultima = std::end(TetosMais65)[-1];
    Mensagem = Ultima.Mensagem;
    return Ultima.Teto;
}

quint16 TMonetarioMais65::ValidaValor(qint64 Valor, const QString& Ano) {
    quint16 Mensagem = 0;
    if (Valor > TetoDoAno(Ano, Mensagem))
        return Mensagem;
    // The year's message is dropped here, since the amount is within that exemption.
    return ExcedeLimite(Valor) ? 190 : 0;
}

void TMonetarioMais65::VerificaLimite(qint64 Valor) const {
    if (const quint16 Codigo = ValidaValor(Valor, Ano))
        throw EMonetarioInvalido(Codigo);
}

void TMonetarioMais65::CarregaValor(qint64 Valor) {
    SetValor(Valor);
    const quint16 Codigo = ValidaValor(Valor, Ano);
    // Without a list the refusal is lost, and the amount stays stored either way.
    if (Codigo != 0 && Erros)
        Erros->Adiciona(std::make_unique<EMonetarioInvalido>(Codigo));
}

// --------------------------------------------------------------------------------------- TQuadroRendIsentos

std::array<TMonetario*, 7> TQuadroRendIsentos::Valores() {
    return {&Mais65, &Diarias, &Pensao, &Lucro, &Microempresa, &PDV, &IsentoOutros};
}

bool TQuadroRendIsentos::GetModificado() {
    // Just a true answer is kept; while it is false the lines are read again at each call.
    if (!ModificadoCache) {
        ModificadoCache = IsentoTextoOutros.Modificado;
        for (const TMonetario* Item : Valores())
            ModificadoCache = ModificadoCache || Item->Modificado;
    }
    return ModificadoCache;
}

void TQuadroRendIsentos::SetModificado(bool Valor) {
    for (TMonetario* Item : Valores())
        Item->SetModificado(Valor);
    IsentoTextoOutros.SetModificado(Valor);
    ModificadoCache = Valor;
}

void TQuadroRendIsentos::Limpa() {
    for (TMonetario* Item : Valores())
        Item->Limpa();
    IsentoTextoOutros.Limpa();
}

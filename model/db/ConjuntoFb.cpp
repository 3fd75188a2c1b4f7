/*
 * Builds navigation both ways on the forward-only fetch inherited from TConsultaFb. LeMais appends
 * one row at a time to FLinhas, and the moves and searches call it when they run past the rows
 * held. FPosicao is an index from 0 into FLinhas, while FInicio and FFim mark the ends; with no
 * rows both are true and FPosicao is 0. Closing moves the rows to FReserva, from which LeMais
 * takes buffers again.
 */
#include "ConjuntoFb.h"

#include "ConversaoFb.h"
#include "MensagemFb.h"

using ConversaoFb::ErroUso;

namespace {

// Returns a view into the caller's text, which must outlive it. "AB  " gives "AB", and a text of
// blanks gives an empty view.
QStringView SemBrancosFinais(QStringView Texto) {
    qsizetype n = Texto.size();
    while (n > 0 && Texto[n - 1] == u' ')
        --n;
    return Texto.left(n);
}

// Both at the finer of the two scales, which only multiplies.
bool IguaisExatos(const TValorFb& a, const TValorFb& b) {
    // Scales are powers of ten, so the smaller is the finer: 7 at scale 0 against 70000 at scale
    // -4 are both taken to -4 and compare as 70000. When Reescala returns false the values count
    // as different.
    const int e = qMin(a.Escala(), b.Escala());
    qint64 x = 0, y = 0;
    return ConversaoFb::Reescala(a.NumeroBruto(), a.Escala(), e, x) &&
           ConversaoFb::Reescala(b.NumeroBruto(), b.Escala(), e, y) && x == y;
}

bool ConfereValor(const TValorFb& Valor, const QVariant& Chave, bool ChaveParcial) {
    if (Chave.isNull())
        return Valor.EhNulo();
    if (Valor.EhNulo())
        return false;
    try {
        switch (Chave.typeId()) {
        case QMetaType::QString:
        case QMetaType::QChar:
        case QMetaType::QByteArray: {
            const QString k = Chave.toString();
            // A number is compared as a number: "7" finds 7.0000.
            qint64 n = 0;
            int e = 0;
            // A partial key skips this branch, so a number is then matched by the start of its
            // text. A key that LeDecimal does not accept is compared as text too.
            if (!ChaveParcial && Valor.Tipo() == TValorFb::TTipo::Numero && ConversaoFb::LeDecimal(k, n, e)) {
                TValorFb Numero;
                Numero.SetDecimal(n, e);
                return IguaisExatos(Valor, Numero);
            }
            const QString Texto = Valor.GetTexto();
            // Both views point into the local strings Texto and k. The key loses its trailing
            // blanks as well, even when it is a prefix.
            const QStringView a = SemBrancosFinais(Texto), b = SemBrancosFinais(k);
            return ChaveParcial ? a.startsWith(b) : a == b;
        }
        case QMetaType::Double:
        case QMetaType::Float:
            return Valor.GetDuplo() == Chave.toDouble();
        case QMetaType::QDate:
            return Valor.GetData() == Chave.toDate();
        case QMetaType::QDateTime: {
            const QDateTime d = Chave.toDateTime();
            const QDateTime v = Valor.GetDataHora();
            // Date and time are compared apart, so the time zone or offset of the two QDateTime
            // values plays no part.
            return v.date() == d.date() && v.time() == d.time();
        }
        case QMetaType::Bool:
            return Valor.GetLogico() == Chave.toBool();
        default: {
            TValorFb k;
            k.SetVariante(Chave);
            // Keys of the remaining types, such as integers, pass through TValorFb; those that do
            // not become a number are compared as text.
            if (k.Tipo() != TValorFb::TTipo::Numero)
                return SemBrancosFinais(Valor.GetTexto()) == SemBrancosFinais(k.GetTexto());
            if (Valor.Tipo() == TValorFb::TTipo::Numero)
                return IguaisExatos(Valor, k);
            if (Valor.Tipo() == TValorFb::TTipo::Duplo)
                return Valor.GetDuplo() == double(k.NumeroBruto());
            return SemBrancosFinais(Valor.GetTexto()) == SemBrancosFinais(k.GetTexto());
        }
        }
    } catch (const EBancoFb&) {
        // A value that cannot be converted for the comparison is a mismatch, so the search goes on
        // to the next row. Errors from fetching arise outside this try and still reach the caller.
        return false;
    }
}

} // namespace

TConjuntoFb::TConjuntoFb(TTransacaoFb* Transacao, const QString& Sql) : TConsultaFb(Transacao, Sql) {}

TConjuntoFb::~TConjuntoFb() = default;

int TConjuntoFb::QtdeRegistros() const {
    return int(FLinhas.size());
}

int TConjuntoFb::NumeroRegistro() const {
    return FLinhas.empty() ? 0 : FPosicao + 1;
}

TLinhaFb TConjuntoFb::LinhaNumero(int Numero) const {
    ExigeAberta();
    if (Numero < 1 || Numero > int(FLinhas.size()))
        throw ErroUso(QStringLiteral("Não há esse registro."));
    // The result refers to the row inside FLinhas, so use it before rows are added or removed,
    // which can move the row in memory.
    return LinhaDe(FLinhas[std::size_t(Numero - 1)]);
}

// Abre has set FInicio and FFim before calling this; a first row clears FFim, and an empty result
// leaves both set.
void TConjuntoFb::LeInicio() {
    GuardaLinhas();
    FPosicao = 0;
    if (LeMais())
        FFim = false;
}

void TConjuntoFb::AoFechar() {
    // The next opening may have other columns, so the null row is built again from the new layout.
    FVazio.reset();
    GuardaLinhas();
    FPosicao = 0;
}

// A set opened again and again (a window that moves) fetches into the rows it had: no allocation
// and no clearing per row, the engine writes the whole row.
void TConjuntoFb::GuardaLinhas() {
    for (TRegistroFb& Linha : FLinhas) {
        // With an empty reserve and 300 rows, 256 are kept for reuse and the clear below destroys
        // the other 44.
        if (FReserva.size() >= QtdeReserva)
            break;
        FReserva.push_back(std::move(Linha));
    }
    FLinhas.clear();
}

bool TConjuntoFb::LeMais() {
    if (CursorEsgotado())
        return false;
    TRegistroFb Linha;
    if (!FReserva.empty()) {
        Linha = std::move(FReserva.back());
        FReserva.pop_back();
    }
    // The buffer goes back to the reserve when there is no row for it, ready for the next opening.
    if (!BuscaLinha(Linha)) {
        FReserva.push_back(std::move(Linha));
        return false;
    }
    FLinhas.push_back(std::move(Linha));
    FQtdeLidos = int(FLinhas.size());
    return true;
}

void TConjuntoFb::Primeiro() {
    ExigeAberta();
    FPosicao = 0;
    FInicio = true;
    FFim = FLinhas.empty();
}

void TConjuntoFb::Proximo() {
    ExigeAberta();
    if (FFim)
        return;
    FInicio = false;
    // At the end FPosicao stays on the last row: with 3 rows and FPosicao 2, a failed LeMais just
    // sets FFim, and NumeroRegistro still gives 3.
    if (FPosicao + 1 < int(FLinhas.size()) || LeMais())
        ++FPosicao;
    else
        FFim = true;
}

void TConjuntoFb::Anterior() {
    ExigeAberta();
    if (FInicio)
        return;
    FFim = false;
    // Mirrors Proximo: stepping back from the first row keeps it current and sets FInicio.
    if (FPosicao > 0)
        --FPosicao;
    else
        FInicio = true;
}

void TConjuntoFb::BuscaTodos() {
    ExigeAberta();
    while (LeMais()) {
    }
}

void TConjuntoFb::Ultimo() {
    BuscaTodos();
    FPosicao = FLinhas.empty() ? 0 : int(FLinhas.size()) - 1;
    // FFim is set although the last row is current, so a following Proximo does nothing.
    FFim = true;
    FInicio = FLinhas.empty();
}

// Stops at the first column that differs. Indices and Valores must have the same length, which
// Localiza checks.
bool TConjuntoFb::Confere(const TRegistroFb& Linha, const std::vector<int>& Indices,
                          const QVariantList& Valores, bool ChaveParcial) const {
    const TLayoutFb& Layout = LayoutSaida();
    for (size_t k = 0; k < Indices.size(); ++k) {
        if (!ConfereValor(LeCampo(Layout.Campos[Indices[k]], Linha), Valores[qsizetype(k)], ChaveParcial))
            return false;
    }
    return true;
}

bool TConjuntoFb::Localiza(const QString& Campos, const QVariantList& Valores, bool ChaveParcial) {
    ExigeAberta();
    const QStringList Nomes = Campos.split(u';', Qt::SkipEmptyParts);
    if (Nomes.size() != Valores.size())
        throw EUsoIndevidoFb(
            QStringLiteral("Localiza: %1 campos e %2 valores.").arg(Nomes.size()).arg(Valores.size()));
    // The names are resolved before the rows are searched, so an unknown column throws without
    // fetching or moving.
    std::vector<int> Indices;
    for (const QString& n : Nomes) {
        const int i = LayoutSaida().Indice(n.trimmed());
        if (i < 0)
            throw EUsoIndevidoFb(QStringLiteral("Campo %1 não encontrado.").arg(n.trimmed()));
        Indices.push_back(i);
    }
    for (size_t i = 0;; ++i) {
        // The search starts at the first row whatever the current one is. When it reaches the end
        // of the rows held, LeMais adds exactly one, which makes FLinhas[i] valid below.
        if (i == FLinhas.size() && !LeMais())
            return false;
        if (Confere(FLinhas[i], Indices, Valores, ChaveParcial)) {
            FPosicao = int(i);
            FInicio = false;
            FFim = false;
            return true;
        }
    }
}

void TConjuntoFb::AcrescentaLinha() {
    ExigeAberta();
    // The remaining rows are read first; otherwise later fetches would land behind the new row.
    BuscaTodos();
    TRegistroFb Linha;
    Linha.Prepara(LayoutSaida());
    FLinhas.push_back(std::move(Linha));
    FPosicao = int(FLinhas.size()) - 1;
    FInicio = false;
    FFim = false;
}

void TConjuntoFb::ExcluiLinha() {
    ExigeAberta();
    if (FLinhas.empty())
        throw ErroUso(QStringLiteral("Não há registro para excluir."));
    FLinhas.erase(FLinhas.begin() + FPosicao);
    // The row that followed takes its place; read it when it was not read yet.
    if (FPosicao >= int(FLinhas.size()) && !LeMais())
        FPosicao = qMax(0, int(FLinhas.size()) - 1);
    // Both flags are cleared while a row is left. Removing the last of 5 rows, with nothing more
    // to fetch, moves FPosicao from 4 to 3; removing a sole row leaves it at 0.
    FInicio = FLinhas.empty();
    FFim = FLinhas.empty();
}

const TRegistroFb* TConjuntoFb::RegistroAtual() const {
    if (!EstaAberta())
        return nullptr;
    // The null row is created on first use and kept until the query closes, so repeated reads
    // share it.
    if (FLinhas.empty()) {
        // An empty result reads as nulls, as the cursor does.
        if (!FVazio) {
            FVazio = std::make_unique<TRegistroFb>();
            FVazio->Prepara(LayoutSaida());
        }
        return FVazio.get();
    }
    return &FLinhas[FPosicao];
}

void TConjuntoFb::GravaNoRegistroAtual(int Indice, const TValorFb& Valor) {
    ValidaCampo(Indice);
    if (!EstaAberta() || FLinhas.empty())
        throw ErroUso(QStringLiteral("Não há registro atual para alterar."));
    // Indice counts from 0, and the change touches just the row held in FLinhas.
    GravaCampo(LayoutSaida().Campos[Indice], FLinhas[FPosicao], Valor);
}

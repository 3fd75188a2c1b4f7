/*
 * Checks and normalises the names of persons and companies, and keeps a taxpayer's name rules in
 * step with the kind of its identifier. ValidaNome picks the rule from the kind and rewrites the
 * text it is given; the strict setter throws on a refusal, while the lenient one stores the result
 * and lists the error. TContribuinte hands its kind to Nome whenever an identifier or kind is set,
 * so the identifier goes in before the name. Validating a stored taxpayer works on a copy of the
 * name.
 */
#include "Contribuinte.h"

#include "Cp1252.h"
#include "Erros.h"
#include "Util.h"

#include <array>
#include <utility>

namespace {

// Characters allowed in names, by their 1252 code. Digits belong to the person set: the person rule
// refuses them with a message of its own.
struct TConjuntoNome {
    std::array<bool, 256> Permitido{};

    explicit TConjuntoNome(bool ComBarraInvertida) {
        const std::pair<int, int> Faixas[] = {
            {32, 33},   {38, 58},   {60, 60},   {62, 90},   {95, 122},  {192, 195}, {199, 199},
            {201, 202}, {205, 205}, {211, 213}, {218, 218}, {220, 220}, {224, 227}, {231, 231},
            {233, 234}, {237, 237}, {243, 245}, {250, 250}, {252, 252},
        };
        for (auto [De, Ate] : Faixas)
            for (int c = De; c <= Ate; ++c)
                Permitido[c] = true;
        // Code 92 lies in the gap between the ranges ending at 90 and starting at 95, so this
        // assignment alone decides it: allowed for persons, refused for companies.
        Permitido[92] = ComBarraInvertida;
    }

    bool Contem(QChar c) const {
        const int Codigo = CodigoCp1252(c);
        return Codigo >= 0 && Permitido[Codigo];
    }
};

const TConjuntoNome& ConjuntoPessoa() {
    static const TConjuntoNome Conjunto(true);
    return Conjunto;
}

const TConjuntoNome& ConjuntoEmpresa() {
    static const TConjuntoNome Conjunto(false);
    return Conjunto;
}

const TConjuntoNome& ConjuntoDoTipo(quint8 Tipo) {
    return Tipo == NiCpf ? ConjuntoPessoa() : ConjuntoEmpresa();
}

// Trims as the name rules count blanks: every character up to the blank, control characters included,
// and no more (a non-breaking space is a refused character, not a blank).
QString Apara(const QString& Texto) {
    qsizetype Inicio = 0;
    qsizetype Fim = Texto.size();
    while (Inicio < Fim && Texto[Inicio].unicode() <= u' ')
        ++Inicio;
    while (Fim > Inicio && Texto[Fim - 1].unicode() <= u' ')
        --Fim;
    return Texto.mid(Inicio, Fim - Inicio);
}

bool EhLetraSimples(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool TemLetraSimples(const QString& Texto) {
    for (const QChar c : Texto)
        if (EhLetraSimples(c))
            return true;
    return false;
}

bool TemTresIguaisSeguidos(QStringView Palavra) {
    for (qsizetype i = 2; i < Palavra.size(); ++i)
        if (Palavra[i] == Palavra[i - 1] && Palavra[i] == Palavra[i - 2])
            return true;
    return false;
}

// Roman numerals with which a person's name may end.
const QString NumeraisRomanos = QStringLiteral("III VIII XIII XXIII XXXIII XXXII XXXI");
constexpr int MaximoPalavras = 15;

quint16 ValidaNomePessoa(QString& Nome) {
    Nome = Apara(Nome);
    // The index advances only past a settled character. In "J. SILVA" the "." becomes a blank, the
    // blank after it is then removed, and "J SILVA" results. Digits are tested before the set,
    // which would accept them.
    for (qsizetype i = 0; i < Nome.size();) {
        const QChar c = Nome[i];
        if (c >= u'0' && c <= u'9')
            return 147;
        if (!ConjuntoPessoa().Contem(c))
            return 149;
        if (c == u' ' && i > 0 && Nome[i - 1] == u' ') {
            Nome.remove(i, 1);
        } else if (c == u'.' || c == u',') {
            Nome[i] = u' '; // looked at again, so that a blank before it makes it go
        } else {
            ++i;
        }
    }
    // The words between blanks, in one pass (names are checked for every item read).
    std::array<QStringView, MaximoPalavras> Palavras;
    int Qtde = 0;
    // The word views point into Nome's own buffer, so Nome must not change until the checks below
    // are done.
    const QStringView Texto(Nome);
    for (qsizetype i = 0; i < Texto.size();) {
        while (i < Texto.size() && Texto[i] == u' ')
            ++i;
        const qsizetype Inicio = i;
        while (i < Texto.size() && Texto[i] != u' ')
            ++i;
        if (i == Inicio)
            continue;
        // Reached only when a further word was found: 15 words pass, the 16th gives 143.
        if (Qtde == MaximoPalavras)
            return 143;
        Palavras[std::size_t(Qtde++)] = Texto.mid(Inicio, i - Inicio);
    }
    if (Qtde == 0)
        return 144;
    for (int k = 0; k < Qtde; ++k) {
        const QStringView Palavra = Palavras[std::size_t(k)];
        if (Qtde == 1 && Palavra.size() == 1)
            return 144;
        if (Palavra.size() > 20)
            return 145;
        // "ANA SILVA III" passes because the repeated letters are in the last word and form a
        // listed numeral; "ANA III SILVA" gives 146.
        if (TemTresIguaisSeguidos(Palavra) &&
            !(k == Qtde - 1 && NumeraisRomanos.contains(Palavra.toString().toUpper())))
            return 146;
    }
    // Trimmed a second time because a "." or "," at either end has become a blank: "SILVA." is
    // "SILVA " here.
    Nome = Apara(Nome);
    return TemLetraSimples(Nome) ? 0 : 94;
}

// Digits, "." and "," are kept here, and words are neither counted nor measured. The length is
// taken after blank runs are squeezed, so "A  B" shrinks to 3 characters and gives 94.
quint16 ValidaNomeEmpresa(QString& Nome) {
    Nome = Apara(Nome);
    for (qsizetype i = 0; i < Nome.size();) {
        const QChar c = Nome[i];
        if (!ConjuntoEmpresa().Contem(c))
            return 149;
        if (c == u' ' && i > 0 && Nome[i - 1] == u' ')
            Nome.remove(i, 1);
        else
            ++i;
    }
    if (Nome.size() < 4)
        return 94;
    Nome = Apara(Nome);
    return TemLetraSimples(Nome) ? 0 : 94;
}

} // namespace

// ---- TNomeContribuinte

quint16 TNomeContribuinte::ValidaNome(QString& Nome, quint8 Tipo, bool PermiteVazio) {
    // Tested before trimming: a text of blanks alone is not empty, and gives 144 for a person or
    // 94 for a company even when empty names are allowed.
    if (PermiteVazio && Nome.isEmpty())
        return 0;
    switch (Tipo) {
    case NiCpf:
        return ValidaNomePessoa(Nome);
    case NiIndeterminado:
    case NiCnpj:
        return ValidaNomeEmpresa(Nome);
    }
    return 0;
}

void TNomeContribuinte::SetTexto(const QString& Texto) {
    PermiteVazio = true;
    QString Normalizado = Texto;
    const quint16 Codigo = ValidaNome(Normalizado, Tipo, true);
    // The rule stops at the first refused character, so the list is built from the whole original
    // text to show them all.
    if (Codigo == 149)
        throw EContribuinteInvalido(Codigo, ListaCaracteresInvalidos(Texto));
    if (Codigo != 0)
        throw EContribuinteInvalido(Codigo, Texto);
    Nome = Normalizado;
    NotificaAlteracao();
}

void TNomeContribuinte::CarregaNome(const QString& Texto) {
    QString Normalizado = Texto;
    const quint16 Codigo = ValidaNome(Normalizado, Tipo, PermiteVazio);
    // Stored before the code is looked at, so a refused name is kept too, normalised only as far
    // as the check went.
    Nome = Normalizado;
    NotificaAlteracao();
    if (Codigo != 0 && Erros)
        Erros->Adiciona(std::make_unique<EContribuinteInvalido>(Codigo, Nome));
}

void TNomeContribuinte::CarregaNomeGravado(const QString& Texto) {
    const qsizetype n = Texto.size();
    bool Normal = n == 0 || (Texto[0].unicode() > u' ' && Texto[n - 1].unicode() > u' ');
    for (qsizetype i = 1; Normal && i < n; ++i)
        Normal = !(Texto[i] == u' ' && Texto[i - 1] == u' ');
    // A person's "." and "," become blanks.
    if (Normal && Tipo == NiCpf)
        Normal = !Texto.contains(u'.') && !Texto.contains(u',');
    if (!Normal) {
        CarregaNome(Texto);
        return;
    }
    Nome = Texto;
    NotificaAlteracao();
}

void TNomeContribuinte::Limpa() {
    Nome.clear();
    NotificaAlteracao();
}

QString TNomeContribuinte::ListaCaracteresInvalidos(const QString& Texto) const {
    const TConjuntoNome& Conjunto = ConjuntoDoTipo(Tipo);
    QString Lista = QStringLiteral(" ");
    for (const QChar c : Apara(Texto))
        if (!Conjunto.Contem(c))
            Lista += c + QStringLiteral(" ");
    return Lista;
}

// ---- TContribuinte

void TContribuinte::SetNi(const QString& Texto) {
    // The kind is read after the base class has taken the identifier; without handing it on, the
    // next name would be checked by the rules of the former kind. The name already stored is not
    // checked again.
    TNiContribuinte::SetNi(Texto);
    Nome.SetTipo(GetTipoNi());
}

void TContribuinte::CarregaNi(const QString& Texto) {
    TNiContribuinte::CarregaNi(Texto);
    Nome.SetTipo(GetTipoNi());
}

void TContribuinte::SetErros(TErros* Erros) {
    TNiContribuinte::SetErros(Erros);
    Nome.SetErros(Erros);
}

void TContribuinte::SetTipoNi(quint8 Tipo) {
    TNiContribuinte::SetTipoNi(Tipo);
    Nome.SetTipo(Tipo);
}

quint16 TContribuinte::ValidaSomenteNi() const {
    return ValidaNi(GetNi(), GetTipoNi(), SomenteMatriz, PermiteVazio);
}

quint16 TContribuinte::ValidaCopiaNome() const {
    QString Copia = Nome.GetTexto();
    // The owner's PermiteVazio decides here, not the one of Nome, which SetTexto turns on.
    return TNomeContribuinte::ValidaNome(Copia, GetTipoNi(), PermiteVazio);
}

quint16 TContribuinte::Valida() const {
    // An identifier error hides a name error here; the two Registra methods check them separately,
    // so both can be listed.
    const quint16 Codigo = ValidaSomenteNi();
    return Codigo != 0 ? Codigo : ValidaCopiaNome();
}

void TContribuinte::CopiaPara(TContribuinte& Destino) const {
    // The identifier goes first, so that CarregaNi has given Destino its kind before the name is
    // checked. An empty name is cleared instead of loaded, which adds no error to the list of
    // Destino.
    if (!GetNiFormatado().isEmpty())
        Destino.CarregaNi(GetNiFormatado());
    else
        Destino.Limpa();
    if (!Nome.GetTexto().isEmpty())
        Destino.Nome.CarregaNome(Nome.GetTexto());
    else
        Destino.Nome.Limpa();
}

void TContribuinte::LimpaTudo() {
    Limpa();
    Nome.Limpa();
}

void TContribuinte::SetModificado(bool Valor) {
    // GetModificado joins both flags, so clearing only one could leave the taxpayer marked as
    // changed.
    TNiContribuinte::SetModificado(Valor);
    Nome.SetModificado(Valor);
}

void TContribuinte::RegistraErroNi(TErros& Erros, const QString& AQuemPertence, const QString& QuemEh,
                                   quint8 Objeto) const {
    if (const quint16 Codigo = ValidaSomenteNi())
        Erros.Adiciona(TErro::CreateObjeto<EContribuinteInvalido>(Codigo, GetNi(), GravidadeErro, mbOK, 0,
                                                                  AQuemPertence, QuemEh, Objeto));
}

void TContribuinte::RegistraErroNome(TErros& Erros, const QString& AQuemPertence, const QString& QuemEh,
                                     quint8 Objeto) const {
    if (const quint16 Codigo = ValidaCopiaNome())
        Erros.Adiciona(TErro::CreateObjeto<EContribuinteInvalido>(
            Codigo, Nome.GetTexto() + u' ' + GetNiFormatado(), GravidadeErro, mbOK, 0, AQuemPertence, QuemEh,
            Objeto));
}

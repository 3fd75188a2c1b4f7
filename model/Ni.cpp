/*
 * Validates, completes and punctuates CPF, CNPJ and court process numbers. A typed or loaded text
 * is stripped of punctuation, judged by the virtual ValidaTexto and kept twice, raw and formatted.
 * A base stored by the program skips this and waits behind the Pendente flag until a getter
 * completes it. TCpf and TCnpj hand over to static routines, from which TNiContribuinte picks by
 * kind, bound or deduced from the length. Refusals travel as numeric codes, 0 meaning accepted.
 */
#include "Ni.h"

#include "Erros.h"

#include <QStringList>

#include <array>
#include <initializer_list>
#include <utility>

namespace {

// Numbers whose check digits are right but that are no real inscription.
const QStringList CpfsRecusados = {"00000000000", "11111111111", "22222222222", "33333333333",
                                   "44444444444", "55555555555", "66666666666", "77777777777",
                                   "88888888888", "99999999999", "00000000191"};
const QStringList RaizesCnpjRecusadas = {"11111111", "22222222", "33333333", "44444444", "55555555",
                                         "66666666", "77777777", "88888888", "99999999"};

// ASCII digits only: QChar::isDigit also accepts digits of other scripts, for which subtracting
// '0' would not give a value from 0 to 9.
bool EhDigito(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Modulus 11 in two passes, the second over the base and the first check digit. Weights run from 2 at
// the last character up to PesoMaximo and start again at 2.
QString CalculaDVModulo11(QStringView Base, qsizetype Tamanho, int PesoMaximo) {
    constexpr qsizetype MaximoDigitos = 16;
    if (Base.size() != Tamanho || Tamanho + 2 > MaximoDigitos)
        return {};
    std::array<int, MaximoDigitos> Digitos{};
    for (qsizetype i = 0; i < Tamanho; ++i) {
        if (!EhDigito(Base[i]))
            return {};
        Digitos[std::size_t(i)] = Base[i].unicode() - u'0';
    }
    QString Calculados(2, u'0');
    qsizetype n = Tamanho;
    // For the base 000000001 the first pass sums 1 x 2 = 2, so the digit is 11 - 2 = 9. The second
    // sums 9 x 2 + 1 x 3 = 21, remainder 10, digit 1: the result is "91".
    for (int Passo = 0; Passo < 2; ++Passo) {
        int Soma = 0;
        int Peso = 2;
        for (qsizetype i = n - 1; i >= 0; --i) {
            Soma += Digitos[std::size_t(i)] * Peso;
            Peso = Peso == PesoMaximo ? 2 : Peso + 1;
        }
        const int Resto = Soma % 11;
        // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
        const int Digito = Resto < 2 ? 0 : 11 - Resto;
        Digitos[std::size_t(n++)] = Digito;
        Calculados[Passo] = QChar(u'0' + Digito);
    }
    return Calculados;
}

// Inserts each mark after the character count given, for a text of exactly Tamanho characters.
QString AplicaMascara(QString& Texto, qsizetype Tamanho,
                      std::initializer_list<std::pair<qsizetype, QChar>> Marcas) {
    if (Texto.size() != Tamanho)
        return Texto;
    QString Saida;
    Saida.reserve(Tamanho + qsizetype(Marcas.size()));
    qsizetype De = 0;
    // Positions count characters of the unmasked text and must ascend; a separate output string
    // keeps them valid as marks go in. 00000000191 with marks after 3, 6 and 9 becomes
    // 000.000.001-91.
    for (const auto& [Depois, Marca] : Marcas) {
        Saida.append(QStringView(Texto).mid(De, Depois - De));
        Saida.append(Marca);
        De = Depois;
    }
    Saida.append(QStringView(Texto).mid(De));
    Texto = Saida;
    return Texto;
}

} // namespace

// ---- TNi

void TNi::SetNi(const QString& Texto) {
    QString Limpo = Texto;
    RetiraFormatacao(Limpo);
    const quint16 Codigo = ValidaTexto(Limpo);
    if (Codigo != 0) {
        QString Formatado = Limpo;
        throw EContribuinteInvalido(Codigo, TNiContribuinte::FormataNi(Formatado));
    }
    // Ni is taken before FormataTexto punctuates Limpo in place. Pendente must drop too, or the
    // next getter would append check digits to a complete number.
    Ni = Limpo;
    FormataTexto(Limpo);
    NiFormatado = Limpo;
    Pendente = false;
    NotificaAlteracao();
}

void TNi::CarregaNi(const QString& Texto) {
    QString Limpo = Texto;
    RetiraFormatacao(Limpo);
    const quint16 Codigo = ValidaTexto(Limpo);
    Ni = Limpo;
    FormataTexto(Limpo);
    NiFormatado = Limpo;
    Pendente = false;
    NotificaAlteracao();
    if (Codigo != 0 && Erros)
        Erros->Adiciona(std::make_unique<EContribuinteInvalido>(Codigo, NiFormatado));
}

QString TNi::GetNiSemDV() const {
    QString Base = GetNi();
    ExtraiBase(Base);
    return Base;
}

// Does not go through AposCarregar, so a TNiContribuinte bound to CNPJ stays bound, whereas
// CarregaNi with an empty text ends the binding.
void TNi::Limpa() {
    Ni.clear();
    NiFormatado.clear();
    Pendente = false;
    NotificaAlteracao();
}

void TNi::SetNiSemDV(const QString& Texto) {
    QString Base = Texto;
    RetiraFormatacao(Base);
    // CalculaDV answers only to a bare base, so a text that already has its check digits gets
    // nothing appended and reaches SetNi as it is.
    SetNi(Base + CalculaDV(Base));
}

void TNi::CarregaNiSemDV(const QString& Texto) {
    QString Base = Texto;
    RetiraFormatacao(Base);
    CarregaNi(Base + CalculaDV(Base));
}

void TNi::CarregaNiGravado(const QString& SemDV) {
    Ni = SemDV;
    NiFormatado.clear();
    // Set before the hook and the notification, so that an observer calling GetNi gets the
    // completed number. The hook looks at the raw length and does not force the completion.
    Pendente = true;
    AposCarregar();
    NotificaAlteracao();
}

void TNi::CompletaGravado() const {
    // Dropped first, so that a getter reached from CalculaDV or FormataTexto would not enter here
    // again. 000000001 becomes 00000000191, shown as 000.000.001-91; without computable check
    // digits the text stays as stored.
    Pendente = false;
    Ni += CalculaDV(Ni);
    NiFormatado = Ni;
    FormataTexto(NiFormatado);
}

QString TNi::RetiraFormatacao(QString& Texto) {
    Texto.remove(u'-');
    Texto.remove(u'.');
    Texto.remove(u'/');
    return Texto;
}

QString TNi::ObtemFilial(const QString& Texto, bool PermiteVazio) {
    QString Limpo = Texto;
    RetiraFormatacao(Limpo);
    // The kind comes from the length and branches are accepted, so a valid CNPJ of establishment
    // 0002 yields "0002". A valid CPF passes the first test and is turned away by the second.
    if (TNiContribuinte::ValidaNi(Limpo, NiIndeterminado, false, PermiteVazio) == 0 &&
        TNiContribuinte::DeduzTipoNi(Limpo) == NiCnpj)
        return Limpo.mid(8, 4);
    return {};
}

// ---- TCpf

void TCpf::ExtraiBase(QString& Texto) const {
    RetiraFormatacao(Texto);
    Texto.truncate(9);
}

quint16 TCpf::ValidaCpf(const QString& Texto, bool PermiteVazio) {
    if (Texto.isEmpty())
        return PermiteVazio ? 0 : 79;
    // A letter in the base makes CalculaDVCpf return an empty text, which cannot equal the last
    // two characters, so no separate digit test is needed.
    if (Texto.size() != 11 || CalculaDVCpf(QStringView(Texto).left(9)) != QStringView(Texto).right(2) ||
        CpfsRecusados.contains(Texto))
        return 76;
    return 0;
}

QString TCpf::CalculaDVCpf(QStringView Base) {
    return CalculaDVModulo11(Base, 9, 11);
}

QString TCpf::FormataCpf(QString& Texto) {
    return AplicaMascara(Texto, 11, {{3, u'.'}, {6, u'.'}, {9, u'-'}});
}

quint16 TRespCnpj::ValidaTexto(const QString& Texto) const {
    // Codes 79 (empty) and 76 (wrong) both become 208; an empty text still passes where
    // PermiteVazio allows it.
    return TCpf::ValidaTexto(Texto) != 0 ? 208 : 0;
}

// ---- TCnpj

void TCnpj::ExtraiBase(QString& Texto) const {
    RetiraFormatacao(Texto);
    Texto.truncate(12);
}

quint16 TCnpj::ValidaCnpj(const QString& Texto, bool SomenteMatriz, bool PermiteVazio) {
    if (Texto.isEmpty())
        return PermiteVazio ? 0 : 80;
    if (Texto.size() != 14)
        return 75;
    const QStringView Estabelecimento = QStringView(Texto).mid(8, 4);
    // Only the eight-digit root is looked up in the list, so such a root is refused with whatever
    // establishment follows it.
    if (Estabelecimento == u"0000" ||
        CalculaDVCnpj(QStringView(Texto).left(12)) != QStringView(Texto).right(2) ||
        RaizesCnpjRecusadas.contains(QStringView(Texto).left(8)))
        return 77;
    if (SomenteMatriz && Estabelecimento != u"0001")
        return 50;
    return 0;
}

QString TCnpj::CalculaDVCnpj(QStringView Base) {
    // The weights wrap here: the last eight digits take 2 to 9 and the ninth from the right starts
    // again at 2. A CPF, with its ceiling of 11, is too short to wrap.
    return CalculaDVModulo11(Base, 12, 9);
}

QString TCnpj::FormataCnpj(QString& Texto) {
    return AplicaMascara(Texto, 14, {{2, u'.'}, {5, u'.'}, {8, u'/'}, {12, u'-'}});
}

// ---- TProcessoNi

TProcessoNi::TCaracteresProcesso TProcessoNi::ContaCaracteres(const QString& Texto) {
    TCaracteresProcesso Conta;
    for (const QChar c : Texto) {
        if (EhDigito(c))
            ++Conta.Digitos;
        else if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            ++Conta.Letras;
        else
            ++Conta.Outros;
    }
    return Conta;
}

quint16 TProcessoNi::ValidaProcesso(const QString& Texto, bool PermiteVazio) {
    if (Texto.isEmpty())
        return PermiteVazio ? 0 : 81;
    if (Texto == QString(17, u'0'))
        return 78;
    // The order of the tests decides the code: 18 characters with a space among them give 305, not
    // 78. As many letters as digits pass, as in 12AB, while 1ABC gives 306.
    const TCaracteresProcesso Conta = ContaCaracteres(Texto);
    if (Conta.Outros > 0)
        return 305;
    if (Conta.Digitos < Conta.Letras)
        return 306;
    if (Texto.size() >= 18)
        return 78;
    return 0;
}

// ---- kinds of identifier

namespace {

QString FormataPorTipo(quint8 Tipo, QString& Texto) {
    switch (Tipo) {
    case NiCpf:
        return TCpf::FormataCpf(Texto);
    case NiCnpj:
        return TCnpj::FormataCnpj(Texto);
    }
    return Texto;
}

QString CalculaDVPorTipo(quint8 Tipo, const QString& Base) {
    switch (Tipo) {
    case NiCpf:
        return TCpf::CalculaDVCpf(Base);
    case NiCnpj:
        return TCnpj::CalculaDVCnpj(Base);
    }
    return {};
}

} // namespace

// ---- TNiContribuinte

// The kind is settled where a text is stored: a refused text changes nothing, not even the binding.
void TNiContribuinte::SetNi(const QString& Texto) {
    // Observers are notified before the binding ends, yet they read the same kind as afterwards,
    // because ObtemTipoTexto deduces it for texts under 12 characters even while bound.
    TNi::SetNi(Texto);
    EncerraLigacaoSemCnpj(true);
}

void TNiContribuinte::CarregaNi(const QString& Texto) {
    TNi::CarregaNi(Texto);
    EncerraLigacaoSemCnpj(true);
}

void TNiContribuinte::SetTipoNi(quint8 Tipo) {
    // A stored identifier still to be completed takes its check digits by the kind it was read with.
    GetNi();
    TipoNi = Tipo;
    // Bound over a shorter identifier already held: the binding does not hold for it. An empty one
    // keeps the binding for the text still to come.
    EncerraLigacaoSemCnpj(false);
}

void TNiContribuinte::EncerraLigacaoSemCnpj(bool MesmoVazio) {
    // Twelve is the length of a CNPJ base, so a stored base still to be completed keeps its
    // binding. Bindings to other kinds are left alone.
    const qsizetype Tamanho = TextoGuardado().size();
    if (TipoNi == NiCnpj && Tamanho < 12 && (MesmoVazio || Tamanho > 0))
        TipoNi = NiIndeterminado;
}

quint8 TNiContribuinte::ObtemTipoTexto(const QString& Texto) const {
    if (TipoNi == NiCnpj && Texto.size() < 12)
        return DeduzTipoNi(Texto);
    return TipoNi != NiIndeterminado ? TipoNi : DeduzTipoNi(Texto);
}

void TNiContribuinte::ExtraiBase(QString& Texto) const {
    // Must come before the kind is chosen: 000.000.001-91 has 14 characters and would be taken for
    // a CNPJ.
    RetiraFormatacao(Texto);
    switch (ObtemTipoTexto(Texto)) {
    case NiCpf:
        Texto.truncate(9);
        break;
    case NiCnpj:
        Texto.truncate(12);
        break;
    case NiProcesso:
        Texto.truncate(17);
        break;
    }
}

quint16 TNiContribuinte::ValidaTexto(const QString& Texto) const {
    const quint8 Tipo = ObtemTipoTexto(Texto);
    if (Tipo != NiIndeterminado)
        return ValidaNi(Texto, Tipo, SomenteMatriz, PermiteVazio);
    // Without a kind an empty identifier is refused even where empty values are allowed.
    return Texto.isEmpty() ? 82 : 75;
}

void TNiContribuinte::FormataTexto(QString& Texto) const {
    FormataPorTipo(ObtemTipoTexto(Texto), Texto);
}

QString TNiContribuinte::CalculaDV(const QString& Base) const {
    return CalculaDVPorTipo(ObtemTipoTexto(Base), Base);
}

void TNiContribuinte::RegistraErrosEvento(TErros& Erros, const QString& AQuemPertence, const QString& QuemEh,
                                          quint8 Objeto, const QString& DataEvento, int TipoEvento,
                                          int SituacaoEspecial) const {
    if (SituacaoEspecial == 0)
        return;
    const auto Registra = [&](quint16 Codigo) {
        Erros.Adiciona(TErro::CreateObjeto<ETipoDataEventoInvalida>(Codigo, {}, GravidadeErro, mbOK, 0,
                                                                    AQuemPertence, QuemEh, Objeto));
    };
    const bool SemData = DataVazia(DataEvento);
    // The kind comes from the text, not from the binding. A CNPJ needs only the date; any other
    // identifier, an empty one included, goes on to the event type and can add two errors.
    if (DeduzTipoNi(GetNi()) == NiCnpj) {
        if (SemData)
            Registra(237);
        return;
    }
    if (SemData)
        Registra(238);
    if (TipoEvento == 0 || TipoEvento == -1)
        Registra(239);
}

quint8 TNiContribuinte::DeduzTipoNi(const QString& Texto) {
    const qsizetype n = Texto.size();
    // A base and its complete number give the same kind (9 and 11, 12 and 14), so completing a
    // stored identifier does not change it. Thirteen also gives CNPJ, which ValidaCnpj then
    // refuses with 75; ten gives no kind.
    if (n == 9 || n == 11)
        return NiCpf;
    if (n >= 12 && n <= 14)
        return NiCnpj;
    if (n >= 15 && n <= 17)
        return NiProcesso;
    return NiIndeterminado;
}

quint16 TNiContribuinte::ValidaNi(const QString& Texto, quint8 Tipo, bool SomenteMatriz, bool PermiteVazio) {
    switch (Tipo == NiIndeterminado ? DeduzTipoNi(Texto) : Tipo) {
    case NiCpf:
        return TCpf::ValidaCpf(Texto, PermiteVazio);
    case NiCnpj:
        return TCnpj::ValidaCnpj(Texto, SomenteMatriz, PermiteVazio);
    case NiProcesso:
        return TProcessoNi::ValidaProcesso(Texto, PermiteVazio);
    }
    return 75;
}

QString TNiContribuinte::FormataNi(QString& Texto) {
    return FormataPorTipo(DeduzTipoNi(Texto), Texto);
}

QString TNiContribuinte::CalculaDVNi(const QString& Base) {
    return CalculaDVPorTipo(DeduzTipoNi(Base), Base);
}

QString TNiContribuinte::FormataNiArquivo(const QString& Texto) {
    QString Completo = Texto;
    // 000000001 gains 91 and then the prefix, giving 00000000000191. A CNPJ base reaches 14
    // characters with its check digits alone.
    if (Completo.size() == 9 || Completo.size() == 12)
        Completo += CalculaDVNi(Completo);
    return DeduzTipoNi(Completo) == NiCpf ? QStringLiteral("000") + Completo : Completo;
}

// ---- dates

bool DataVazia(const QString& Texto) {
    QString Compacto = Texto;
    // A blank mask shrinks to "//" once its spaces are gone. Dots count as slashes, so 30.12.1899
    // matches too, as does the short-year form 30/12/99.
    Compacto.remove(u' ');
    Compacto.replace(u'.', u'/');
    return Compacto.isEmpty() || Compacto == u"//" || Compacto == u"30/12/1899" || Compacto == u"30/12/99";
}

/*
 * Holds one declaration in memory together with the part it shares with its annexes. The year and
 * the declarant decide which natures are permitted, and the nature and flags are judged against
 * them, so a load sets the year and declarant first and the nature after. Strict setters throw
 * before they change a value, while the lenient ones record a message number in the shared error
 * list, and a later check of the declarant reports again what is still wrong. Collections and
 * summaries are made when first asked for and dropped on a reset, so pointers to them do not
 * outlive it.
 */
#include "Velt.h"

#include "Erros.h"
#include "FonteResumos.h"
#include "Util.h"
#include "VeltItem.h"

#include <array>
#include <vector>

// ------------------------------------------------------------------------------------------- TVeltAnexo

TVeltAnexo::TVeltAnexo() : Resumo(std::make_unique<TResumo>(this)) {}

// Members go in reverse order: the item collection, the code collection, the summary, the declarant.
TVeltAnexo::~TVeltAnexo() = default;

TColecaoCodigoRetencao* TVeltAnexo::GetColecaoCodigos() {
    // The factory runs when no collection is held yet; MudaAno drops the collection so that the
    // next call here builds one for the new year.
    return NoPrimeiroUso(ColecaoCodigos, [&] { return FabricaColecoes().CriaColecaoCodigos(*this); });
}

TResumo* TVeltAnexo::GetResumo() const {
    // Limpa drops the summary, so it may have to be made again here, even from a const method such
    // as CopiaPara; hence the mutable field and the const_cast.
    if (!Resumo)
        Resumo = std::make_unique<TResumo>(const_cast<TVeltAnexo*>(this));
    return Resumo.get();
}

// The declarant must exist by now: this class does not create it, the subclass constructor does.
// The source key ends up empty, so TemFonteDK is false until a new key is set. The code collection
// is left to TVelt::LiberaColecoes.
void TVeltAnexo::Limpa() {
    ColecaoItens.reset();
    Resumo.reset();
    Declarante->LimpaTudo();
    FonteDK.clear();
}

void TVeltAnexo::LiberaColecoes() {
    ColecaoItens.reset();
}

// Collections are not copied. GetResumo on both sides creates a missing summary, so either object
// may come fresh from Limpa.
void TVeltAnexo::CopiaPara(TVeltAnexo& Destino) const {
    Destino.FonteDK = FonteDK;
    Declarante->CopiaPara(*Destino.Declarante);
    GetResumo()->CopiaPara(*Destino.GetResumo());
}

// ------------------------------------------------------------------------------------------------ TVelt

namespace {

constexpr quint8 NaturezaNenhuma = 8; // the empty nature
constexpr quint8 NaturezaPessoaFisica = 5;
constexpr int NatDeclarantePessoa = 9;

// Both ends are included. Comparing as text gives the order of the numbers because a year is kept
// as four digits; an empty year sorts before every bound and is in no range.
bool Entre(const QString& Ano, QStringView De, QStringView Ate) {
    return Ano >= De && Ano <= Ate;
}

} // namespace

TVelt::TVelt() {
    // The base methods and AtualizaLeiaute2006 work on members that must be set by the end of
    // construction: the declarant, and a nature pointer that is never null, since GetNatDeclarante
    // reads it without a test.
    Declarante = std::make_unique<TContribuinte>(NiIndeterminado);
    SetFonteDK(QStringLiteral("1"));
    Natureza = NaturezaVazia();
    AtualizaLeiaute2006();
}

void TVelt::Registra(quint16 Codigo, const QString& Parametros) {
    if (Codigo != 0 && Erros)
        Erros->Adiciona(std::make_unique<EVeltError>(Codigo, Parametros));
}

TVelt::~TVelt() {
    // The collections close on the shared database objects, and the item collections store their
    // summaries through the summaries collection: both go last, in that order.
    ColecaoBeneficiarios.reset();
    ColecaoAnexos.reset();
    ColecaoComprovantes.reset();
    ResumoTotal.reset();
    // The item and code collections are base class members. Left to the language they would be
    // destroyed after all members of this class, that is after ColecaoResumos and RecursosBanco,
    // which they still need while closing.
    ColecaoItens.reset();
    ColecaoCodigos.reset();
    ColecaoResumos.reset();
    RecursosBanco.reset();
}

TColecaoVeltItem* TVelt::GetColecaoItens() {
    return NoPrimeiroUso(ColecaoItens, [&] { return FabricaColecoes().CriaColecaoItens(*this, *this); });
}

TColecaoBeneficiario* TVelt::GetColecaoBeneficiarios() {
    return NoPrimeiroUso(ColecaoBeneficiarios,
                         [&] { return FabricaColecoes().CriaColecaoBeneficiarios(*this); });
}

TColecaoAnexo* TVelt::GetColecaoAnexos() {
    // TipoAnexoColecao is read when the collection is created. Changing it later has no effect on
    // the one already held; call LiberaColecoes first to get a collection of the other kind.
    return NoPrimeiroUso(ColecaoAnexos,
                         [&] { return FabricaColecoes().CriaColecaoAnexos(*this, TipoAnexoColecao); });
}

TColecaoComprovante* TVelt::GetColecaoComprovantes() {
    return NoPrimeiroUso(ColecaoComprovantes,
                         [&] { return FabricaColecoes().CriaColecaoComprovantes(*this); });
}

TColecaoResumo* TVelt::GetColecaoResumos() {
    return NoPrimeiroUso(ColecaoResumos, [&] { return FabricaColecoes().CriaColecaoResumos(*this); });
}

TResumo* TVelt::GetResumoTotal() const {
    if (!ResumoTotal)
        ResumoTotal = std::make_unique<TResumo>(const_cast<TVelt*>(this));
    return ResumoTotal.get();
}

void TVelt::CarregaResumos() {
    // Both summaries are zeroed before the source is asked for, so that without one they read as
    // zero and not as the previous values. The flags must be set before the call, because they
    // choose which total is loaded.
    GetResumoTotal()->Zera();
    GetResumo()->Zera();
    IFonteResumos* Resumos = FabricaColecoes().FonteResumos(*this);
    if (!Resumos)
        return;
    Resumos->CarregaResumo(*GetResumo());
    if (InAdmFC || InAdvogado)
        Resumos->CarregaResumoTotal(*GetResumoTotal());
    else
        Resumos->CarregaResumo(*GetResumoTotal());
}

// The list is not owned here and must outlive its use by the declaration and these parts. Limpa
// empties it but keeps the pointer.
void TVelt::SetErros(TErros* Valor) {
    Erros = Valor;
    Estabelecimento.SetErros(Valor);
    Responsavel.SetErros(Valor);
    RespCnpj.SetErros(Valor);
    Declarante->SetErros(Valor);
}

void TVelt::Limpa() {
    TVeltAnexo::Limpa();
    Estabelecimento.Limpa();
    RespCnpj.Limpa();
    Naturezas.LimpaPermitidas();
    Natureza = NaturezaVazia();
    Responsavel.LimpaTudo();
    DataGeracao.SetValor({});
    InRetific = QStringLiteral("O");
    // Assigned directly, because AnoRetencao still holds the old year at this point: with 2007,
    // SetInEncerra(0) would throw 55.
    InEncerra = 0;
    SetNrDisquetes(0);
    SetNrEstabes(0);
    if (Erros)
        Erros->Limpa();
    LiberaColecoes();
    ResumoTotal.reset();
    // MudaAno is not used here, so the list of permitted natures stays empty after a reset until
    // MontaNaturezasPermitidas runs for the next declarant.
    AnoRetencao = GetAnoCalendarioAtual();
    VeltDK.clear();
    // A reused object must not point at the database file of the declaration it held.
    Arquivo.clear();
    ArquivoAlterado = false;
    ArquivoAnterior.clear();
    AtualizaLeiaute2006();
}

// The item collections go before the summaries collection, through which they store their
// summaries. RecursosBanco and the two summary objects stay.
void TVelt::LiberaColecoes() {
    TVeltAnexo::LiberaColecoes();
    ColecaoBeneficiarios.reset();
    ColecaoCodigos.reset();
    ColecaoAnexos.reset();
    ColecaoComprovantes.reset();
    ColecaoResumos.reset();
}

void TVelt::CopiaPara(TVeltAnexo& DestinoAnexo) const {
    auto* Destino = dynamic_cast<TVelt*>(&DestinoAnexo);
    // A destination that is a plain annex takes the shared part alone; year, flags and nature
    // exist just in a declaration.
    if (!Destino) {
        TVeltAnexo::CopiaPara(DestinoAnexo);
        return;
    }
    Destino->VeltDK = VeltDK;
    // What this declaration holds leniently reaches the copy the same way: a copy never raises.
    if (ValidaAnoRetencao(AnoRetencao, false) == 0)
        Destino->SetAnoRetencao(AnoRetencao);
    else
        Destino->CarregaAnoRetencao(AnoRetencao);
    // The flags must follow the year, since their setters judge them by the destination's year: an
    // InAdvogado of 1 written while the destination still held 2003 would be stored as 0.
    Destino->SetInAdmFC(InAdmFC);
    Destino->SetInAdvogado(InAdvogado);
    GetResumoTotal()->CopiaPara(*Destino->GetResumoTotal());
    TVeltAnexo::CopiaPara(*Destino);
    // The declarant came after the year: its natures are those of the new declarant.
    Destino->MontaNaturezasPermitidas();
    // This is the same test SetNatureza makes, so the strict setter does not throw here. A nature
    // that is not permitted is still copied, and its error goes to the destination's list if it
    // has one.
    if (Destino->ValidaNatureza(Natureza, true) == 0)
        Destino->SetNatureza(Natureza);
    else
        Destino->CarregaNatureza(Natureza);
    Responsavel.CopiaPara(Destino->Responsavel);
}

// ---- year

quint16 TVelt::ValidaAnoRetencao(const QString& Ano, bool PermiteVazio) {
    const QString Texto = Ano.trimmed();
    if (Texto.isEmpty())
        return PermiteVazio ? 0 : 140;
    // The digit test comes first because toInt alone would accept a sign, as in "+2006". A number
    // too large for an int leaves Ok false and gives 140 as well.
    if (!SoDigitos(Texto))
        return 140;
    bool Ok = false;
    const int Numero = Texto.toInt(&Ok);
    return Ok && Numero >= 2001 && Numero <= 2007 ? 0 : 140;
}

void TVelt::MudaAno(const QString& Ano) {
    // The codes are read for the year: those of another year must be read again.
    if (Ano != AnoRetencao)
        ColecaoCodigos.reset();
    // The nature held is not compared with the rebuilt list, so it may no longer be permitted;
    // VerificaDeclarante then reports 59.
    AnoRetencao = Ano;
    MontaNaturezasPermitidas();
}

void TVelt::SetAnoRetencao(const QString& Ano) {
    if (const quint16 Codigo = ValidaAnoRetencao(Ano, false))
        throw EVeltError(Codigo, Ano);
    // Leading zeros pass the validation, so the text is rebuilt from the number: " 02006 " is kept
    // as "2006". The text comparisons in Entre and ValidaInEncerra depend on this form.
    MudaAno(QString::number(Ano.trimmed().toInt()));
    // A year after the current calendar year, here 2007, is accepted with a special situation
    // alone, so the flag is set at once; otherwise ValidaInEncerra would answer 55. The lenient
    // setter leaves the flag as it is.
    if (NumeroAno(AnoRetencao) > NumeroAno(AnoCalendarioAtual))
        SetInEncerra(1);
    AtualizaLeiaute2006();
}

void TVelt::CarregaAnoRetencao(const QString& Ano) {
    const quint16 Codigo = ValidaAnoRetencao(Ano, false);
    MudaAno(Codigo == 0 ? QString::number(Ano.trimmed().toInt()) : QString());
    AtualizaLeiaute2006();
    Registra(Codigo, Ano);
}

void TVelt::SetAnoArquivo(const QString& Ano) {
    AnoArquivo = Ano;
    AtualizaLeiaute2006();
}

void TVelt::AtualizaLeiaute2006() {
    Leiaute2006 = NumeroAno(AnoRetencao) > 2005;
}

// ---- nature

TNatureza* TVelt::NaturezaVazia() const {
    return Naturezas.GetTodas()[NaturezaNenhuma].get();
}

// The given object may belong to another declaration, as in CopiaPara, and keeping its pointer
// would tie this declaration to the other's lifetime. The code is used as an index into the own
// list, so null and codes out of range become the empty nature.
TNatureza* TVelt::NaturezaPropria(const TNatureza* Valor) const {
    if (!Valor || Valor->GetCodigo() >= TNaturezas::QtdeNaturezas)
        return NaturezaVazia();
    return Naturezas.GetTodas()[Valor->GetCodigo()].get();
}

quint16 TVelt::ValidaNatureza(const TNatureza* Valor, bool PermiteVazia) const {
    const TNatureza* Alvo = Valor ? Valor : NaturezaVazia();
    if (Alvo->GetDescricao().isEmpty()) {
        if (PermiteVazia)
            return 0;
        // With two or more natures to choose from, an empty one is an error. With fewer, the
        // lookup below decides: for a process number the empty nature is itself the single
        // permitted one and passes, while with just 7 permitted it gets 59.
        if (Naturezas.GetPermitidas().size() >= 2)
            return 59;
    }
    return Naturezas.BuscaPermitida(Alvo->GetCodigo()) ? 0 : 59;
}

void TVelt::SetNatureza(const TNatureza* Valor) {
    if (const quint16 Codigo = ValidaNatureza(Valor, true))
        throw EVeltError(Codigo, Valor ? Valor->GetDescricao() : QString());
    Natureza = NaturezaPropria(Valor);
}

// The nature is stored even when it is refused, unlike a refused year, which is emptied, or a
// refused InRetific, which leaves the old value.
void TVelt::CarregaNatureza(const TNatureza* Valor) {
    Natureza = NaturezaPropria(Valor);
    Registra(ValidaNatureza(Valor, true), Valor ? Valor->GetDescricao() : QString());
}

void TVelt::MontaNaturezasPermitidas() {
    Naturezas.LimpaPermitidas();
    const QString& Ano = AnoRetencao;
    const bool Ate2003 = Entre(Ano, u"2001", u"2003");
    const bool Desde2004 = NumeroAno(Ano) >= 2004;
    std::vector<quint8> Codigos;
    switch (Declarante->GetTipoNi()) {
    case NiCnpj:
        // Tested before the year ranges because it overrides them: in 2004 such an establishment
        // gets 1, 2 and 7, not the wider list of that year. The establishment must therefore be
        // filled in before this runs.
        if (Entre(Ano, u"2001", u"2004") && TNi::ObtemFilial(Estabelecimento.GetNi(), true) > u"0001")
            Codigos = {1, 2, 7};
        else if (Ate2003)
            Codigos = {0, 1, 2, 7};
        else if (Desde2004)
            Codigos = {0, 1, 2, 3, 4, 7};
        else
            Codigos = {7};
        break;
    case NiCpf:
        Codigos = {NaturezaPessoaFisica};
        break;
    case NiIndeterminado:
        if (Ate2003)
            Codigos = {0, 1, 2, 5, 7};
        else if (Desde2004)
            Codigos = {0, 1, 2, 3, 4, 5, 7};
        else
            Codigos = {5, 6, 7};
        break;
    default: // a process number declares nothing
        break;
    }
    for (const quint8 Codigo : Codigos)
        Naturezas.AdicionaPermitida(Naturezas.GetTodas()[Codigo].get());
    if (Codigos.empty()) {
        // SetNatureza lets the empty nature through although nothing is permitted yet. Adding it
        // to the list afterwards makes the stricter check in VerificaDeclarante pass too.
        SetNatureza(NaturezaVazia());
        Naturezas.AdicionaPermitida(NaturezaVazia());
    }
}

// Folds nature and InAdmFC into one file code, the reverse of the table in SetNatDeclarante.
// Nature 3 with InAdmFC 0 gives 5, and 5 read back gives nature 3 with InAdmFC 0 and InAdvogado 1.
quint8 TVelt::GetNatDeclarante() const {
    if (Declarante->GetTipoNi() == NiCpf)
        return NatDeclarantePessoa;
    const quint8 Codigo = Natureza->GetCodigo();
    switch (Codigo) {
    case 0:
        return InAdmFC ? 3 : 0;
    case 3:
        return InAdmFC ? 4 : 5;
    case 4:
        return InAdmFC ? 6 : 7;
    case 7:
        return 8;
    }
    return Codigo;
}

quint16 TVelt::ValidaNatDeclarante(int Codigo, const QString& Ano) const {
    const bool Pessoa = Declarante->GetTipoNi() == NiCpf;
    if (Pessoa && Codigo != NatDeclarantePessoa)
        return 15;
    if (!Pessoa && Codigo == NatDeclarantePessoa)
        return 59;
    // Code 5 is refused with 57 for 2003 and accepted for 2004. Negative codes are not caught
    // here; SetNatDeclarante refuses them by its range test.
    if (Entre(Ano, u"2001", u"2003") && ((Codigo >= 4 && Codigo <= 7) || Codigo >= 10))
        return 57;
    if (NumeroAno(Ano) >= 2004 && Codigo >= 10)
        return 59;
    return 0;
}

void TVelt::SetNatDeclarante(int Codigo) {
    if (const quint16 Numero = ValidaNatDeclarante(Codigo, AnoRetencao)) {
        Registra(Numero);
        return;
    }
    // The file codes that carry the flags; the others are the nature's own code (a person's is 9).
    struct TAlvo {
        int Codigo;
        int Natureza;
        quint8 AdmFC;
        quint8 Advogado;
    };
    static constexpr TAlvo Alvos[] = {{3, 0, 1, 1}, {4, 3, 1, 1}, {5, 3, 0, 1},
                                      {6, 4, 1, 1}, {7, 4, 0, 1}, {8, 7, 0, 0}};
    // Starts from the case without flags, where the file code is the nature's code, and the table
    // then replaces it where they differ: 6 becomes nature 4 with both flags, 8 becomes nature 7
    // with none.
    TAlvo Alvo{Codigo, Declarante->GetTipoNi() == NiCpf ? NaturezaPessoaFisica : Codigo, 0, 0};
    for (const TAlvo& Caso : Alvos)
        if (Caso.Codigo == Codigo)
            Alvo = Caso;
    // A nature the declarant may not have is refused and the declaration keeps the one it had.
    MontaNaturezasPermitidas();
    // The range is tested before the cast to quint8, which would wrap: -255 would turn into 1, a
    // real nature.
    TNatureza* Nova = Alvo.Natureza >= 0 && Alvo.Natureza < NaturezaNenhuma
                          ? Naturezas.BuscaPermitida(quint8(Alvo.Natureza))
                          : nullptr;
    if (!Nova) {
        Registra(59);
        return;
    }
    // The setters still apply the limits of the year, so code 3 in 2003 leaves InAdmFC at 1 but
    // InAdvogado at 0.
    SetInAdmFC(Alvo.AdmFC);
    SetInAdvogado(Alvo.Advogado);
    Natureza = Nova;
}

// ---- flags

void TVelt::SetInAdmFC(quint8 Valor) {
    InAdmFC = NumeroAno(AnoRetencao) < 1999 ? 0 : Valor;
}

void TVelt::SetInAdvogado(quint8 Valor) {
    InAdvogado = NumeroAno(AnoRetencao) < 2004 ? 0 : Valor;
}

quint16 TVelt::ValidaInRetific(const QString& Texto) {
    return Texto == u"O" || Texto == u"R" ? 0 : 60;
}

void TVelt::SetInRetific(const QString& Texto) {
    if (const quint16 Codigo = ValidaInRetific(Texto))
        throw EVeltError(Codigo, Texto);
    InRetific = Texto;
    AtualizaLeiaute2006();
}

void TVelt::CarregaInRetific(const QString& Texto) {
    // A refused text leaves the previous value in place, so InRetific is "O" or "R" at all times.
    if (const quint16 Codigo = ValidaInRetific(Texto))
        return Registra(Codigo, Texto);
    InRetific = Texto;
    AtualizaLeiaute2006();
}

quint16 TVelt::ValidaInEncerra(quint8 Valor, const QString& Ano) {
    return Valor == 0 && Ano == u"2007" ? 55 : 0;
}

void TVelt::SetInEncerra(quint8 Valor) {
    if (const quint16 Codigo = ValidaInEncerra(Valor, AnoRetencao))
        throw EVeltError(Codigo);
    InEncerra = Valor;
    AtualizaLeiaute2006();
}

void TVelt::CarregaInEncerra(quint8 Valor) {
    if (const quint16 Codigo = ValidaInEncerra(Valor, AnoRetencao))
        return Registra(Codigo);
    InEncerra = Valor;
    AtualizaLeiaute2006();
}

// ---- dates and counts

QDate TVelt::LeData(const QString& Texto) {
    const QString Data = Texto.trimmed();
    if (Data.size() != 10 || Data[2] != u'/' || Data[5] != u'/')
        return {};
    const QString Dia = Data.left(2), Mes = Data.mid(3, 2), Ano = Data.mid(6);
    // Checking each part for digits rejects signs and inner blanks that toInt would tolerate. A
    // day that does not exist, such as 31/02/2006, passes this far and yields an invalid QDate.
    if (!SoDigitos(Dia) || !SoDigitos(Mes) || !SoDigitos(Ano))
        return {};
    return QDate(Ano.toInt(), Mes.toInt(), Dia.toInt());
}

QString TVelt::FormataData(const QDate& Data) {
    if (!Data.isValid())
        return {};
    return PreencheZeros(Data.day(), 2) + u'/' + PreencheZeros(Data.month(), 2) + u'/' +
           PreencheZeros(Data.year(), 4);
}

quint16 TVelt::ValidaDataEvento(const QString& Texto) const {
    if (DataVazia(Texto))
        return 0;
    const QDate Data = LeData(Texto);
    if (!Data.isValid())
        return 233;
    bool Ok = false;
    const int Ano = AnoRetencao.toInt(&Ok);
    // Without a year there is no range to compare with, so a readable date is accepted. For 2006,
    // 31/12/2006 passes and 01/01/2007 gives 242.
    if (!Ok)
        return 0;
    return Data < QDate(Ano, 1, 1) || Data > QDate(Ano, 12, 31) ? 242 : 0;
}

void TVelt::SetNrDisquetes(int N) {
    NrDisquetes = N;
    // Keeps the bound item equal to the plain count, in the scaled units of TMonetario. N is
    // widened before the product so that it is computed in 64 bits.
    NumeroDisquetes.SetValor(qint64(N) * TMonetario::Escala);
}

void TVelt::SetNrEstabes(int N) {
    NrEstabes = N;
    NumeroEstabes.SetValor(qint64(N) * TMonetario::Escala);
}

// ---- verification

void TVelt::VerificaDeclarante(TErros& Lista) const {
    const QString Fonte = GetFonteDK();
    const QString Ni = Declarante->GetNiFormatado();
    Declarante->RegistraErroNi(Lista, Fonte, Ni, Objeto::NiDeclarante);
    Declarante->RegistraErroNome(Lista, Fonte, Ni, Objeto::NomeDeclarante);
    Declarante->RegistraErrosEvento(Lista, Fonte, Ni, Objeto::DataEvento, DataEvento, TipoEvento, InEncerra);
    // Hides the member of the same name on purpose of scope: errors go to the given list, with
    // source key, identifier and field, and not to Erros.
    const auto Registra = [&](quint16 Codigo, const QString& Parametro, quint8 Onde) {
        if (Codigo != 0)
            Lista.Adiciona(
                TErro::CreateObjeto<EVeltError>(Codigo, Parametro, GravidadeErro, mbOK, 0, Fonte, Ni, Onde));
    };
    // An empty nature is not allowed here, though both setters accept it, so a choice left open
    // shows up at verification.
    Registra(ValidaNatureza(Natureza, false), {}, Objeto::NaturezaDeclarante);
    Registra(ValidaAnoRetencao(AnoRetencao, false), AnoRetencao, Objeto::NomeDeclarante);
    Registra(ValidaDataEvento(DataEvento), DataEvento, Objeto::NomeDeclarante);
    Registra(ValidaInRetific(InRetific), {}, Objeto::Retificadora);
    Registra(ValidaInEncerra(InEncerra, AnoRetencao), {}, Objeto::SituacaoEspecial);
}

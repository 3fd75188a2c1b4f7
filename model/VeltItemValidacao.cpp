// The rules an item obeys by its withholding code, the declaration's year, the kind of beneficiary and
// where the item lies (the declaration itself, a fund annex or a court annex).
#include "VeltItemValidacao.h"

#include "AnexoFC.h"
#include "Erros.h"
#include "FonteCodigos.h"
#include "Util.h"
#include "Velt.h"
#include "VeltItem.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>

namespace {

// These three give 198 whoever the beneficiary is. The code below them stands apart because it
// counts only for a person and gives 197.
constexpr std::array<QStringView, 3> Extintos2002 = {u"6799", u"3249", u"3251"};
constexpr QStringView Extinto2002PessoaFisica = u"8045";
// Refused in January 2003 alone, with 199; the four codes of the next set are refused in January
// and February, with 200. No code stands in both sets, so a code has one start message at most.
constexpr std::array<QStringView, 2> Vigentes18Fev2003 = {u"6904", u"6891"};
constexpr std::array<QStringView, 4> Vigentes12Mar2003 = {u"6875", u"6883", u"9060", u"8863"};
constexpr std::array<QStringView, 2> DeclaranteBeneficiario = {u"1708", u"3426"};
constexpr QStringView CodigoDispensaAnual = u"5706";

// N is deduced, so the same search serves the sets of two, three and four codes.
template <std::size_t N> bool Contem(const std::array<QStringView, N>& Codigos, const QString& Codigo) {
    return std::find(Codigos.begin(), Codigos.end(), Codigo) != Codigos.end();
}

// The parts of a message parameter, one blank between them; an absent piece leaves no blank.
QString Junta(std::initializer_list<QString> Pedacos) {
    QStringList Lista;
    for (const QString& Pedaco : Pedacos)
        if (!Pedaco.isEmpty())
            Lista << Pedaco;
    return Lista.join(u' ');
}

const QString TextoExigibilidadeSuspensa = QStringLiteral("Exigibilidade Suspensa");
const QString TextoCompensacao = QStringLiteral("Compensação");

// What every rule of an item reads: the year, the code text, the formatted identifier and the kind.
struct TContextoItem {
    explicit TContextoItem(const TVeltItem& Item)
        : Velt(Item.GetVelt()), Ano(Velt ? Velt->GetAnoRetencao() : QString()),
          Codigo(Item.CodigoRetencao.GetCodRetencao()), Ni(Item.Beneficiario.GetNiFormatado()),
          PessoaFisica(Item.Beneficiario.GetTipoNi() == NiCpf) {}

    // A company beneficiary may never have a thirteenth salary.
    bool DecimoTerceiroPermitido() const { return PessoaFisica && AdmiteDecimoTerceiro(Codigo, Ano); }

    // Must stay declared before Ano: members are initialised in declaration order, and the
    // initialiser of Ano reads Velt. The pointer is borrowed from the item, and an item without a
    // declaration gets an empty year.
    const TVelt* Velt;
    QString Ano;
    QString Codigo;
    QString Ni;
    bool PessoaFisica;
};

// The sums of one month (1 to 13) that the rules weigh; negative amounts read 0.
qint64 Tributavel(const TVeltItem& Item, int Mes) {
    // One sum lets a single test against 0 tell whether the month has income, deduction or tax.
    const TRendimentosTributaveis& T = Item.Tributaveis;
    return T.GetRendimento(Mes)->GetValor() + T.GetDeducao(Mes)->GetValor() + T.GetImposto(Mes)->GetValor();
}
qint64 Suspenso(const TVeltItem& Item, int Mes) {
    // Deposits are left out: the import checks weigh them apart, under their own message numbers,
    // and the other rules add Depositado themselves.
    const TSubJudice& S = Item.SubJudice;
    return S.GetRendimento(Mes)->GetValor() + S.GetDeducao(Mes)->GetValor() + S.GetImposto(Mes)->GetValor();
}
qint64 Depositado(const TVeltItem& Item, int Mes) {
    return Item.SubJudice.GetDeposito(Mes)->GetValor();
}
qint64 Compensado(const TVeltItem& Item, int Mes) {
    return Item.Compensacao.GetAnoCalendario(Mes)->GetValor() +
           Item.Compensacao.GetAnosAnteriores(Mes)->GetValor();
}

TLocalItem LocalDo(const TVeltItem& Item) {
    // The court test comes first, so an item with a court annex number is Judicial whatever its
    // IndicadorAnexo says.
    if (Item.NoAnexoJudicial != 0)
        return TLocalItem::Judicial;
    return Item.IndicadorAnexo == u"0" ? TLocalItem::Declaracao : TLocalItem::Fundo;
}

// Looks the item's code up in the table of the declaration's year through its owner; false when it is
// not there, and also when there is nothing to look it up in.
bool BuscaCodigoDoItem(TVeltItem& Item) {
    TVelt* Velt = Item.GetVelt();
    TVeltAnexo* Dono = Item.GetAnexo();
    if (!Velt || !Dono)
        return false;
    // A reference to the item's own record: the ANEXO and ANO written below stay in the item even
    // when the search then fails.
    TCodigoRetencao& Registro = Item.CodigoRetencao;
    // A person files no annex: in 2006 its codes are those of the declaration itself.
    if (Velt->GetDeclarante()->GetTipoNi() == NiCpf && Velt->GetAnoRetencao() == u"2006")
        Registro.ANEXO = QStringLiteral("0");
    Registro.ANO = Velt->GetAnoRetencao();
    // An owner without a code source counts as a code not found.
    IFonteCodigos* Fonte = FonteCodigosDe(*Dono);
    return Fonte && Fonte->BuscaCodigo(Registro);
}

// The findings of the verification, located by the owner's source key and the item's key.
class TRegistroVerificacao {
public:
    // The parameter hides the member of the same name; the initialiser Lista(Lista) binds the
    // member to the caller's list. The two keys are taken once, so every finding of this object
    // carries the same location, with an empty owner key when the item has no annex.
    TRegistroVerificacao(const TVeltItem& Item, TErros& Lista)
        : Lista(Lista), AQuemPertence(Item.GetAnexo() ? Item.GetAnexo()->GetFonteDK() : QString()),
          QuemEh(Item.GetItemDK()) {}

    void Erro(quint16 Codigo, quint8 Objeto, const QString& Parametros) {
        Adiciona(Codigo, Objeto, Parametros, GravidadeErro);
    }
    void Aviso(quint16 Codigo, quint8 Objeto, const QString& Parametros) {
        Adiciona(Codigo, Objeto, Parametros, GravidadeAviso);
    }
    // Open to callers because rule 108 picks its severity at run time; Erro and Aviso fix theirs.
    void Adiciona(quint16 Codigo, quint8 Objeto, const QString& Parametros, quint8 Gravidade) {
        Lista.Adiciona(TErro::CreateObjeto<EVeltItemError>(Codigo, Parametros, Gravidade, mbOK, 0,
                                                           AQuemPertence, QuemEh, Objeto));
    }

private:
    // Not owned: the caller's list must outlive this object.
    TErros& Lista;
    QString AQuemPertence;
    QString QuemEh;
};

// ---- the checks of imported rows

void RegistraImportacao(TErros& Lista, quint16 Codigo, const QString& Parametros) {
    // Import findings carry no owner key, item key or object, unlike those of
    // TRegistroVerificacao, and are always errors.
    Lista.Adiciona(TErro::CreateGravidade<EVeltItemError>(Codigo, Parametros, GravidadeErro, mbOK, 0));
}

using TValorDoMes = std::function<qint64(int Mes)>;

// 109 for each month with deductions, when the code or the beneficiary admits none.
void RegistraDeducoesIndevidas(TErros& Lista, const TContextoItem& C, bool Indevidas,
                               const TValorDoMes& Deducao) {
    // The caller decides whether deductions are undue and passes the reader of the amounts, so
    // taxable and suspended deductions share this loop. A deduction in January under 1708 gives
    // "1708;Jan".
    if (!Indevidas)
        return;
    for (int Mes = 1; Mes <= QtdeMeses; ++Mes)
        if (Deducao(Mes) > 0)
            RegistraImportacao(Lista, 109, C.Codigo + u';' + NomeMesAbreviado(Mes));
}

// One error for all the months whose values the code's validity excludes, "(Jan, Fev)", then 110 for
// a thirteenth salary that may not be paid.
void RegistraMesesIndevidos(TErros& Lista, const TContextoItem& C, bool ComInicio2003,
                            const TValorDoMes& Valor) {
    QStringList Meses;
    // One number is enough for all the months: code, year and kind are fixed during the call, and
    // no code belongs to both the extinguished and the 2003 sets.
    quint16 Mensagem = 0;
    for (int Mes = 1; Mes <= QtdeMeses; ++Mes) {
        // A month without values breaks no validity rule and must not enter the list of months.
        if (Valor(Mes) <= 0)
            continue;
        // Extinction is asked first and the 2003 start only when it finds nothing. With 6799 in
        // 2002 and values from January to March, January gives 0 and the other two 198, so the
        // parameter ends as "6799;(Fev, Mar)".
        quint16 Numero = MensagemExtincao2002(C.Codigo, C.Ano, Mes, C.PessoaFisica);
        if (Numero == 0 && ComInicio2003)
            Numero = MensagemInicioVigencia2003(C.Codigo, C.Ano, Mes);
        if (Numero != 0) {
            Mensagem = Numero;
            Meses << NomeMesAbreviado(Mes);
        }
    }
    if (Mensagem != 0)
        RegistraImportacao(Lista, Mensagem,
                           C.Codigo + QStringLiteral(";(") + Meses.join(QStringLiteral(", ")) + u')');
    // Tested apart from the months above, so an item may get both a validity error and 110.
    if (Valor(MesDecimoTerceiro) > 0 && !C.DecimoTerceiroPermitido())
        RegistraImportacao(Lista, 110, C.Codigo);
}

// Court values need a year from 2001, a code that admits them and a person; true when the month
// checks are due.
struct TMensagensJudiciais {
    // Filled by position in the calls below: year, code, company. All three are quint16, so a
    // swapped pair would compile and report the wrong message.
    quint16 AnoSemJudicial;
    quint16 CodigoSemJudicial;
    quint16 PessoaJuridica;
};
bool AdmiteJudiciais(TErros& Lista, const TContextoItem& C, const TCodigoRetencao& Registro,
                     const TMensagensJudiciais& Mensagens) {
    // The order year, code, kind decides which message appears: the first condition that fails is
    // reported alone, with the year, the code or the identifier as its parameter.
    if (NumeroAno(C.Ano) < 2001) {
        RegistraImportacao(Lista, Mensagens.AnoSemJudicial, C.Ano);
        return false;
    }
    if (!Registro.SUBJUDICE) {
        RegistraImportacao(Lista, Mensagens.CodigoSemJudicial, C.Codigo);
        return false;
    }
    if (!C.PessoaFisica) {
        RegistraImportacao(Lista, Mensagens.PessoaJuridica, C.Ni);
        return false;
    }
    return true;
}

} // namespace

// ------------------------------------------------------------------------------------ fixed code sets

quint16 MensagemExtincao2002(const QString& Codigo, const QString& Ano, int Mes, bool PessoaFisica) {
    // January 2002 still passes; February 2002 does not, nor does any month of 2003 or later, the
    // thirteenth included.
    const bool Extinto = (Ano == u"2002" && Mes >= 2) || NumeroAno(Ano) > 2002;
    if (!Extinto)
        return 0;
    // A company under 8045 falls through to the set below, which lacks that code, and gets 0.
    if (PessoaFisica && Codigo == Extinto2002PessoaFisica)
        return 197;
    return Contem(Extintos2002, Codigo) ? 198 : 0;
}

quint16 MensagemInicioVigencia2003(const QString& Codigo, const QString& Ano, int Mes) {
    // Only whole months before the start are refused. 6904 gives 199 in January and 0 in February,
    // since it is in force from the 18th; 6875 gives 200 in both months and 0 in March.
    if (Ano != u"2003")
        return 0;
    if (Mes == 1 && Contem(Vigentes18Fev2003, Codigo))
        return 199;
    if (Mes >= 1 && Mes <= 2 && Contem(Vigentes12Mar2003, Codigo))
        return 200;
    return 0;
}

bool AdmiteDecimoTerceiro(const QString& Codigo, const QString& Ano) {
    // 0588 depends on the year: refused in 2001, admitted from 2002 on. The other two are admitted
    // in any year.
    return Codigo == u"0561" || Codigo == CodigoJusticaTrabalho ||
           (Codigo == u"0588" && NumeroAno(Ano) >= 2002);
}

bool PermiteDeclaranteBeneficiario(const QString& Codigo) {
    return Contem(DeclaranteBeneficiario, Codigo);
}

// ------------------------------------------------------------------------------------------ the rules

quint16 TVeltItem::ValidaCodigoRetencao(TVeltItem& Item) {
    // The rules run from the general to the particular and the first broken one gives the number;
    // 0 means the code is accepted. The search comes first because all the later tests read the
    // record it works on.
    if (!BuscaCodigoDoItem(Item))
        return 137;
    // Needs no null test: the search above returns false for an item without a declaration.
    const TVelt& Declaracao = *Item.GetVelt();
    const QString Ano = Declaracao.GetAnoRetencao();
    const TCodigoRetencao& Registro = Item.CodigoRetencao;
    // The search was started with the declaration's year in ANO, so a difference here can only
    // come from the search itself.
    if (Registro.ANO != Ano)
        return 138;
    const QString& Codigo = Registro.COD_RETENCAO;

    // Court items are settled wholly in this branch; the tests of annex and of the declarant's
    // nature further down do not reach them.
    if (Item.NoAnexoJudicial != 0) {
        // Either sign is enough to accept the code: ANEXO "2" or a TipoJustica other than 0.
        // Without both, the year picks the message, 231 up to 2004 and 230 from 2005 on.
        if (Registro.ANEXO != u"2" && Registro.TipoJustica == 0)
            return NumeroAno(Ano) < 2005 ? 231 : 230;
        // Only a process of the 2006 layout is bound to the code of its court.
        if (Item.TipoJusticaAnexo == 255 || !Declaracao.GetLeiaute2006())
            return 0;
        if (Item.TipoJusticaAnexo == 1 && Codigo != CodigoJusticaTrabalho)
            return 314;
        if (Item.TipoJusticaAnexo == 0 && Codigo != CodigoJusticaFederal)
            return 313;
        return 0;
    }

    // Outside a court annex, a court code of 2005 is judged by its TipoJustica alone: 1 gives 287,
    // 2 gives 283, and other values are accepted without looking at the declarant's nature.
    if (Registro.ANEXO == u"2" && Ano == u"2005") {
        if (Registro.TipoJustica == 1)
            return 287;
        return Registro.TipoJustica == 2 ? 283 : 0;
    }
    // The item's place and the code's must agree: an item of the declaration under a code of
    // another annex gives 46, one with IndicadorAnexo "1" under a code of another annex gives 45.
    if (Item.IndicadorAnexo == u"0" && Registro.ANEXO != u"0")
        return 46;
    if (Item.IndicadorAnexo == u"1" && Registro.ANEXO != u"1")
        return 45;
    if (Registro.NAT_DECLARANTE.contains(QString::number(Declaracao.GetNatDeclarante())))
        return 0;
    // Reached only when the code does not list the declarant's nature. The two court codes get 287
    // if the declaration has the lawyer indicator; all else gets 132.
    if (Codigo == CodigoJusticaFederal || Codigo == CodigoJusticaTrabalho)
        return Declaracao.GetInAdvogado() ? 287 : 132;
    return 132;
}

// Checks the beneficiary's kind against the code, then whether the declarant pays itself. 0 means
// nothing to report; 315 is special, as VerificaItem turns it into a warning.
quint16 TVeltItem::ValidaBeneficiarioCodigo() {
    // An unknown code is the code rule's to report.
    if (!BuscaCodigoDoItem(*this))
        return 0;
    // Only "F" and "J" restrict the kind; with any other value both a person and a company pass.
    const quint8 Tipo = Beneficiario.GetTipoNi();
    if (CodigoRetencao.PF_PJ_AMBOS == u"F" && Tipo == NiCnpj)
        return 128;
    if (CodigoRetencao.PF_PJ_AMBOS == u"J" && Tipo == NiCpf)
        return 127;

    const TContribuinte& Declarante = *Velt->GetDeclarante();
    const QString NiDeclarante = Declarante.GetNi();
    // With a declarant 12345678000195, the beneficiary 12345678000276 counts as the same, since
    // the first 8 digits agree. A declarant's number of up to 11 digits must match whole, and an
    // empty beneficiary matches no one.
    const QString NiBeneficiario = Beneficiario.GetNi();
    // A company is itself under any of its establishments.
    const bool Mesmo = !NiBeneficiario.isEmpty() &&
                       (NiDeclarante.size() > 11 ? NiDeclarante.left(8) == NiBeneficiario.left(8)
                                                 : NiDeclarante == NiBeneficiario);
    // Any one of these lets the item pass. The kinds must be compared too, because a person's
    // number could share its first 8 digits with a company's.
    if (!Mesmo || PermiteDeclaranteBeneficiario(CodigoRetencao.COD_RETENCAO) || IndicadorAnexo != u"0" ||
        Tipo != Declarante.GetTipoNi() || CodigoRetencao.ANEXO != u"0")
        return 0;
    const TNatureza* Natureza = Velt->GetNatureza();
    if (!Natureza || Natureza->GetCodigo() != 0)
        return 1;
    // A private company may be a partnership that pays its own partners, once the user says so.
    return Velt->DeclaranteSCP ? 0 : 315;
}

// Stops at the first month that breaks a validity date and returns its number, whereas
// VerificaValores goes through all the months and records each finding. It reads the item passed
// in, not this one.
quint16 TVeltItem::ValidaVigenciaCodigo(const TVeltItem& Item) const {
    const TContextoItem C(Item);
    for (int Mes = 1; Mes <= QtdeMeses; ++Mes) {
        if (Mes >= 2) {
            const quint16 Numero = MensagemExtincao2002(C.Codigo, C.Ano, Mes, C.PessoaFisica);
            if (Numero != 0 && (Tributavel(Item, Mes) > 0 ||
                                Suspenso(Item, Mes) + Depositado(Item, Mes) > 0 || Compensado(Item, Mes) > 0))
                return Numero;
        }
        // The start in 2003 is weighed against taxable values alone; extinction above also looks
        // at suspended values, deposits and compensations.
        const quint16 Numero = MensagemInicioVigencia2003(C.Codigo, C.Ano, Mes);
        if (Numero != 0 && Tributavel(Item, Mes) > 0)
            return Numero;
    }
    return 0;
}

void TVeltItem::VerificaItem(TErros& Lista) {
    // The object codes depend on where the item lies, so that each finding points at the matching
    // field.
    const TObjetosItem Objetos = ObjetosDoItem(LocalDo(*this));
    const QString AQuemPertence = Anexo ? Anexo->GetFonteDK() : QString();
    Beneficiario.RegistraErroNi(Lista, AQuemPertence, ItemDK, Objetos.Ni);
    Beneficiario.RegistraErroNome(Lista, AQuemPertence, ItemDK, Objetos.Nome);

    TRegistroVerificacao Registro(*this, Lista);
    const QString CodigoNi = CodigoRetencao.GetCodRetencao() + u';' + Beneficiario.GetNiFormatado();
    // The beneficiary is checked only once the code is accepted, so at most one of the two rules
    // reports.
    quint16 Numero = ValidaCodigoRetencao(*this);
    if (Numero == 0) {
        Numero = ValidaBeneficiarioCodigo();
        if (Numero == 315) {
            Registro.Aviso(Numero, Objetos.Codigo, Beneficiario.GetNiFormatado());
            // Cleared so that the warning just recorded is not recorded again below as an error.
            Numero = 0;
        }
    }
    if (Numero != 0)
        Registro.Erro(Numero, Objetos.Codigo, CodigoNi);
    // Runs even when the code was refused, so one pass shows all the findings. It stays after the
    // code rules because it reads deduction and SUBJUDICE from the record their search works on.
    VerificaValores(Lista);
}

void TVeltItem::VerificaValores(TErros& Lista) const {
    const TObjetosItem Objetos = ObjetosDoItem(LocalDo(*this));
    const quint8 R = Objetos.Tributaveis;
    const TContextoItem C(*this);
    TRegistroVerificacao Registro(*this, Lista);
    const bool Deducao = CodigoRetencao.GetDeducao();

    for (int Mes = 1; Mes <= QtdeMeses; ++Mes) {
        // The texts are built only when a rule fires: most items break none.
        const auto Parametros = [&] { return Junta({C.Codigo, C.Ni, NomeMesAbreviado(Mes)}); };
        const auto ParametrosSuspensos = [&] {
            return Junta({C.Codigo, TextoExigibilidadeSuspensa, C.Ni, NomeMesAbreviado(Mes)});
        };

        // Each group of values has its own finding and object, so one month can give up to three.
        // Suspended values and deposits share one.
        if (const quint16 Numero = MensagemExtincao2002(C.Codigo, C.Ano, Mes, C.PessoaFisica)) {
            if (Tributavel(*this, Mes) > 0)
                Registro.Erro(Numero, R, C.Codigo + u';' + Parametros());
            if (Suspenso(*this, Mes) + Depositado(*this, Mes) > 0)
                Registro.Erro(Numero, Objetos.SubJudice, C.Codigo + u';' + ParametrosSuspensos());
            if (Compensado(*this, Mes) > 0)
                Registro.Erro(Numero, Objetos.Compensacao,
                              C.Codigo + u';' +
                                  Junta({C.Codigo, TextoCompensacao, C.Ni, NomeMesAbreviado(Mes)}));
        }
        if (const quint16 Numero = MensagemInicioVigencia2003(C.Codigo, C.Ano, Mes);
            Numero != 0 && Tributavel(*this, Mes) > 0)
            Registro.Erro(Numero, R, C.Codigo + u';' + Parametros());

        const qint64 Rendimento = Tributaveis.GetRendimento(Mes)->GetValor();
        const qint64 Deducoes = Tributaveis.GetDeducao(Mes)->GetValor();
        const qint64 TotalImposto = GetTotalMes(Mes)->GetValor();
        const qint64 DeducoesSuspensas = SubJudice.GetDeducao(Mes)->GetValor();
        // Equality already warns: an income of 100,00 with a tax of 100,00 gives 101, and so does
        // a tax without income.
        if (TotalImposto > 0 && Rendimento <= TotalImposto)
            Registro.Aviso(101, R, Parametros());

        if (C.PessoaFisica) {
            if (Rendimento > LimiteRendimentoPessoaFisica)
                Registro.Aviso(102, R, Parametros());
            // The size limit matters only for a code that admits deductions, so a month never gets
            // both 109 and 103. When admitted, 20.000,00 passes and 20.000,01 warns.
            if (Deducoes > 0 && !Deducao)
                Registro.Erro(109, R, Parametros());
            else if (Deducoes > LimiteDeducaoPessoaFisica)
                Registro.Aviso(103, R, Parametros());
            if (NumeroAno(C.Ano) > 2001 && TotalImposto > LimiteImpostoPessoaFisica)
                Registro.Aviso(104, R, Parametros());
            if (DeducoesSuspensas > 0 && !Deducao)
                Registro.Erro(109, R, ParametrosSuspensos());
            const qint64 Compensacoes = Compensado(*this, Mes);
            // The first test keeps a month with neither income nor compensation, 0 against 0, from
            // warning.
            if (Compensacoes > 0 && Compensacoes >= Rendimento)
                Registro.Aviso(115, R, Parametros());
            const qint64 RendimentoSuspenso = SubJudice.GetRendimento(Mes)->GetValor();
            // Unlike rule 101, equality passes here: a suspended tax or a deposit warns only above
            // the suspended income.
            if (SubJudice.GetImposto(Mes)->GetValor() > RendimentoSuspenso)
                Registro.Aviso(308, R, Parametros());
            if (Depositado(*this, Mes) > RendimentoSuspenso)
                Registro.Aviso(309, R, Parametros());
        } else {
            if (Rendimento > LimiteRendimentoPessoaJuridica)
                Registro.Aviso(105, R, Parametros());
            // No code makes a company's deduction acceptable, so Deducao is not consulted in this
            // branch.
            if (Deducoes > 0)
                Registro.Erro(109, R, Parametros());
            if (Tributaveis.GetImposto(Mes)->GetValor() > LimiteImpostoPessoaJuridica)
                Registro.Aviso(106, R, Parametros());
            if (DeducoesSuspensas > 0)
                Registro.Erro(109, R, ParametrosSuspensos());
        }
    }

    // Kept for rule 108 below as well, which needs to know that the item has no value of any
    // group.
    const bool TemSuspensos = !SubJudice.EstaZerado() || !SubJudice.EstaoZeradosDepositos();
    const bool TemCompensacoes = !Compensacao.EstaZerada();
    const QString CodigoENi = Junta({C.Codigo, C.Ni});
    // The three branches exclude each other, so each group of values gets one error at most.
    // Before 2001 the year is refused for persons and companies alike; later a person depends on
    // the code's SUBJUDICE and a company is refused under any code.
    if (NumeroAno(C.Ano) < 2001) {
        if (TemSuspensos)
            Registro.Erro(119, R, C.Ano + u';' + C.Ni);
        if (TemCompensacoes)
            Registro.Erro(121, R, C.Ano + u';' + C.Ni);
    } else if (C.PessoaFisica) {
        if (TemSuspensos && !CodigoRetencao.SUBJUDICE)
            Registro.Erro(112, R, CodigoENi);
        if (TemCompensacoes && !CodigoRetencao.SUBJUDICE)
            Registro.Erro(114, R, CodigoENi);
    } else {
        if (TemSuspensos)
            Registro.Erro(116, R, CodigoENi);
        if (TemCompensacoes)
            Registro.Erro(118, R, CodigoENi);
    }

    if (!C.DecimoTerceiroPermitido()) {
        const QString Decimo = NomeMesAbreviado(MesDecimoTerceiro);
        if (Tributavel(*this, MesDecimoTerceiro) > 0)
            Registro.Erro(110, R, Junta({C.Codigo, C.Ni, Decimo}));
        if (Suspenso(*this, MesDecimoTerceiro) + Depositado(*this, MesDecimoTerceiro) > 0)
            Registro.Erro(110, R, Junta({C.Codigo, TextoExigibilidadeSuspensa, C.Ni, Decimo}));
        if (Compensado(*this, MesDecimoTerceiro) > 0)
            Registro.Erro(110, R, Junta({C.Codigo, TextoCompensacao, C.Ni, Decimo}));
    }

    if (Tributaveis.EstaZerado() && !TemSuspensos && !TemCompensacoes) {
        // Only a rectification of a year before 1999 may carry an item without values.
        const bool Retificadora = Velt && Velt->GetInRetific() == u"R";
        // A rectification of 1998 gives a warning; an original of 1998, or any declaration of 1999
        // on, gives an error.
        Registro.Adiciona(108, R, CodigoENi,
                          NumeroAno(C.Ano) < 1999 && Retificadora ? GravidadeAviso : GravidadeErro);
    }

    // Weighs the year's total, not a month's: 10,00 warns and 10,01 does not. A total of 0 warns
    // too.
    if (NumeroAno(C.Ano) >= 2004 && C.Codigo == CodigoDispensaAnual &&
        Tributaveis.TotalImposto.GetValor() <= LimiteDispensa5706)
        Registro.Aviso(254, R, C.Ni);
}

void TVeltItem::RegistraErrosTributaveis(TErros& Lista) const {
    const TContextoItem C(*this);
    // For a company every deduction is undue; for a person it depends on the code.
    RegistraDeducoesIndevidas(Lista, C, !C.PessoaFisica || !CodigoRetencao.GetDeducao(),
                              [this](int Mes) { return Tributaveis.GetDeducao(Mes)->GetValor(); });
    RegistraMesesIndevidos(Lista, C, true, [this](int Mes) { return Tributavel(*this, Mes); });
}

void TVeltItem::RegistraErrosSubJudice(TErros& Lista) const {
    // Must precede AdmiteJudiciais, which would otherwise report the year, code or company for an
    // item without suspended values.
    if (SubJudice.EstaZerado())
        return;
    const TContextoItem C(*this);
    if (!AdmiteJudiciais(Lista, C, CodigoRetencao, {119, 112, 116}))
        return;
    // Only the code is left to ask: AdmiteJudiciais has already turned companies away.
    RegistraDeducoesIndevidas(Lista, C, !CodigoRetencao.GetDeducao(),
                              [this](int Mes) { return SubJudice.GetDeducao(Mes)->GetValor(); });
    RegistraMesesIndevidos(Lista, C, false, [this](int Mes) { return Suspenso(*this, Mes); });
}

void TVeltItem::RegistraErrosDeposito(TErros& Lista) const {
    if (SubJudice.EstaoZeradosDepositos())
        return;
    const TContextoItem C(*this);
    // Deposits have no deductions, so only the months remain to check. The false leaves out the
    // 2003 start, as for the suspended values.
    if (AdmiteJudiciais(Lista, C, CodigoRetencao, {120, 113, 117}))
        RegistraMesesIndevidos(Lista, C, false, [this](int Mes) { return Depositado(*this, Mes); });
}

void TVeltItem::RegistraErrosCompensacao(TErros& Lista) const {
    if (Compensacao.EstaZerada())
        return;
    const TContextoItem C(*this);
    // Compensations pass through the same three conditions as court values, under their own
    // numbers.
    if (AdmiteJudiciais(Lista, C, CodigoRetencao, {121, 114, 118}))
        RegistraMesesIndevidos(Lista, C, false, [this](int Mes) { return Compensado(*this, Mes); });
}

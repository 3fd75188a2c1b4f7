/*
 * Turns the lines of a beneficiary record into one item, checks them and saves it in the
 * collection of its owner: the declaration, a fund or a court annex. LeItem gathers the lines with
 * LeLinhas, which puts each through the ordered table Conferencias; one line with a message sinks
 * the whole record, else GuardaEConta saves it. The reading state is shared through
 * TLeituraBeneficiarios: current line, owners, counters, log and last key. Saved records stay
 * listed in the batch until confirmed, so that a failed save can take back those the rollback
 * removed and report their lines as refused.
 */
#include "LeituraBeneficiarios.h"

#include "AnexoFC.h"
#include "CodigoRetencao.h"
#include "Erros.h"
#include "IBColecaoVeltItem.h"
#include "LogErros.h"
#include "Ni.h"
#include "RegistroTipo2.h"
#include "RegistroTipoLinha.h"
#include "Util.h"
#include "Velt.h"
#include "VeltItem.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

// While Devolvida is set, the next call yields the same line again, with its number unchanged. A
// new line is padded to TamanhoRegistro, so that fields past the end of a short line read as
// blanks; a longer one is not cut here.
bool TLinhasImportacao::Avanca() {
    if (Devolvida) {
        Devolvida = false;
        return true;
    }
    qint64 Tamanho = 0;
    if (!Leitor.LeLinha(FLinha, Tamanho))
        return false;
    ++FNumero;
    FLonga = Tamanho > Leitor.GetTamanhoMaximo();
    Preenchida = FLinha.leftJustified(TamanhoRegistro, u' ');
    return true;
}

QString ComPonto(QString Texto) {
    while (Texto.endsWith(u'.') || Texto.endsWith(u' '))
        Texto.chop(1);
    return Texto + u'.';
}

QString TextoDosErros(const TErros& Lista) {
    bool TemErros = false;
    QString Texto;
    ConcatenaErros(Lista, TemErros, Texto);
    return TemErros ? Texto : QString();
}

// Turns the layout's column, counted from 1, into an index from 0. The result is a view into the
// padded line, so it must be copied if it is needed after the next Avanca.
QStringView TLinhasImportacao::Trecho(int Coluna, int Tamanho) const {
    return QStringView(Preenchida).mid(Coluna - 1, Tamanho);
}

// Line numbers of all records share one vector; each entry holds where its own begin and how many
// there are, so it must be built before the insertion moves the end. Desfeitos later compares the
// save count taken here with the one the collection has kept.
void TLoteImportacao::Registra(TColecaoVeltItem& Colecao, int Resultado, const std::vector<int>& Numeros) {
    Gravados.push_back(
        {&Colecao, Colecao.GetItensGravados(), Resultado, NumerosLinhas.size(), Numeros.size()});
    NumerosLinhas.insert(NumerosLinhas.end(), Numeros.begin(), Numeros.end());
}

void TLoteImportacao::MarcaConfirmado() {
    Gravados.clear();
    NumerosLinhas.clear();
}

std::vector<TLoteImportacao::TDesfeito> TLoteImportacao::Desfeitos(const TColecaoVeltItem& Colecao) {
    // The collection's last commit covered its saves up to the count it kept, and all saved before them.
    const int Mantidos = Colecao.GetItensGravados();
    // Walks the whole list, since the last entry that matches sets the border, whatever collection
    // the entries before it belong to. With saves A1, B1, A2, A3 and a count of 2 left in A, the
    // border falls after A2 and only A3 is returned; with 1 left, B1, A2 and A3 are.
    std::size_t Limite = 0;
    for (std::size_t i = 0; i < Gravados.size(); ++i)
        if (Gravados[i].Colecao == &Colecao && Gravados[i].Ordem <= Mantidos)
            Limite = i + 1;
    std::vector<TDesfeito> Lista;
    for (std::size_t i = Limite; i < Gravados.size(); ++i) {
        const TGravado& G = Gravados[i];
        const auto Inicio = NumerosLinhas.begin() + std::ptrdiff_t(G.Inicio);
        Lista.push_back({G.Resultado, std::vector<int>(Inicio, Inicio + std::ptrdiff_t(G.Quantidade))});
    }
    MarcaConfirmado();
    return Lista;
}

namespace {

// One line of a record as it was read, and what is wrong with it.
struct TLinhaLida {
    QString Texto;
    int Numero = 0;
    QString Mensagem;
};

QString Mensagem(int Codigo, const QString& Parametro = {}) {
    return TErro::MontaMensagem(Codigo, Parametro);
}

// The three rows a part flag reads from the values block; a null row must hold zeros.
struct TParteValores {
    QChar Indicador;
    std::array<const char*, 3> Rotulos;
    bool Feminino[3];
};

// clang-format off
const TParteValores Partes[] = {
    {u'0', {" Rendimento(1ª Coluna) /", " Dedução(2ª Coluna) /", " Imposto(3ª Coluna) /"}, {false, true, false}},
    {u'1', {" Compensação(1ª Coluna) /", " Compensação(2ª Coluna) /", " Compensação(3ª Coluna) /"}, {true, true, true}},
    {u'2', {" Rendimento(1ª Coluna) /", " Dedução(2ª Coluna) /", " Imposto(3ª Coluna) /"}, {false, true, false}},
    {u'3', {" Depósito(1ª Coluna) /", " Depósito(2ª Coluna) /", " Depósito(3ª Coluna) /"}, {false, false, false}},
};
// clang-format on

const char* const Meses[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul",
                             "Ago", "Set", "Out", "Nov", "Dez", "13º"};

// Pointers to the item's own monthly rows, in the order in which the values block interleaves
// them. A null marks a column the part does not use: the third for flag 1, the second and third
// for flag 3. Any other flag gets the Tributaveis rows, so unknown flags must have been refused
// before.
std::array<TValoresMensais*, 3> LinhasDaParte(TVeltItem& Item, QChar Indicador) {
    switch (Indicador.unicode()) {
    case u'1':
        return {&Item.Compensacao.AnosAnteriores, &Item.Compensacao.AnoCalendario, nullptr};
    case u'2':
        return {&Item.SubJudice.Rendimento, &Item.SubJudice.Deducao, &Item.SubJudice.Imposto};
    case u'3':
        return {&Item.SubJudice.Deposito, nullptr, nullptr};
    default:
        return {&Item.Tributaveis.Rendimento, &Item.Tributaveis.Deducao, &Item.Tributaveis.Imposto};
    }
}

// The check of the rows the line has just read.
void RegistraErrosDaParte(TVeltItem& Item, QChar Indicador, TErros& Lista) {
    switch (Indicador.unicode()) {
    case u'3':
        Item.RegistraErrosDeposito(Lista);
        break;
    case u'2':
        Item.RegistraErrosSubJudice(Lista);
        break;
    case u'1':
        Item.RegistraErrosCompensacao(Lista);
        break;
    default:
        Item.RegistraErrosTributaveis(Lista);
        break;
    }
}

// The court annex a type-8 line must belong to: by its process in the 2006 layout, by the annex's
// identifier (also written after "000") before.
QString ConfereAnexoJudicial(const TLeituraBeneficiarios& Leitura, int Deslocamento) {
    const TAnexoFC* Anexo = Leitura.Judicial;
    if (!Anexo)
        return Mensagem(22);
    const TLinhasImportacao& L = Leitura.Linhas;
    if (Deslocamento != 0) {
        constexpr int Tamanho = LeiauteProcesso::Processo.Tamanho;
        const QString Processo = ProcessoAnexo(*Anexo->GetDeclarante()).rightJustified(Tamanho, u'0');
        // Both sides are padded with zeros on the left to 17 columns, so a process written with
        // fewer digits, or with blanks around it, still matches.
        if (L.Trecho(LeiauteProcesso::Processo).trimmed().toString().rightJustified(Tamanho, u'0') !=
            Processo)
            return Mensagem(288);
        const QString Codigo = L.Trecho(LeiauteTipo2::Codigo.Desloca(Deslocamento)).toString();
        // An annex that has no code yet accepts any; GuardaEConta gives it the code of the first
        // item included, and later lines must then carry the same.
        if (!Anexo->CodigoProcesso.isEmpty() && Anexo->CodigoProcesso != Codigo)
            return Mensagem(Anexo->CodigoProcesso == CodigoJusticaFederal ? 313 : 314);
        return {};
    }
    QString Identificador;
    IdentificadorAnexoAntigo(*Anexo->GetDeclarante(), Identificador);
    const QStringView Linha = L.Trecho(LeiauteTipo2::Identificador).trimmed();
    if (Linha != Identificador && Linha != QStringLiteral("000") + Identificador)
        return Mensagem(21);
    return {};
}

// From the layout of 2005 an older court line names the court of its code.
QString ConfereTribunal(const TLeituraBeneficiarios& Leitura, const QString& Codigo) {
    if (NumeroAno(Leitura.AnoArquivo) < 2005)
        return {};
    const QChar Tribunal = Leitura.Linhas.Caractere(LeiauteTipo8::Tribunal);
    switch (TCodigoRetencao::TipoJusticaDe(Codigo, Leitura.Velt.GetAnoRetencao())) {
    case 1:
        return Tribunal == u'1' ? QString() : Mensagem(279, Codigo);
    case 2:
        return Tribunal == u'2' ? QString() : Mensagem(280, Codigo);
    default:
        return {};
    }
}

// What the rollback of a stopped batch took away was never stored: its records are refused after all,
// each line with the failure's message, and no longer counted as saved.
void DesfazLote(TLeituraBeneficiarios& Leitura, const TColecaoVeltItem& Colecao) {
    const std::vector<TLoteImportacao::TDesfeito> Desfeitos = Leitura.Lote.Desfeitos(Colecao);
    if (Desfeitos.empty())
        return;
    std::vector<int> Numeros;
    for (const auto& D : Desfeitos)
        Numeros.insert(Numeros.end(), D.NumerosLinhas.begin(), D.NumerosLinhas.end());
    // Sorted so that one forward pass over the file can meet them all: k moves on only when the
    // line it waits for has come.
    std::sort(Numeros.begin(), Numeros.end());
    // The lines as read, from a second pass over the file.
    std::map<int, QString> Textos;
    TLinhasImportacao Releitura;
    if (Releitura.Abre(Leitura.Linhas.Nome()))
        for (std::size_t k = 0; k < Numeros.size() && Releitura.Avanca();)
            if (Releitura.Numero() == Numeros[k]) {
                Textos[Numeros[k]] = Releitura.Linha();
                ++k;
            }
    TContadoresImportacao& C = Leitura.Contadores;
    for (const auto& D : Desfeitos) {
        --(D.Resultado == TColecaoVeltItem::Incluido      ? C.BeneficiariosIncluidos
           : D.Resultado == TColecaoVeltItem::Substituido ? C.BeneficiariosSubstituidos
                                                          : C.BeneficiariosSomados);
        ++C.RegistrosDescartados;
        for (const int Numero : D.NumerosLinhas) {
            if (!Leitura.Log.RegistraErro(Numero, ComPonto(Mensagem(182)), Textos[Numero]))
                Leitura.Falhou = true;
            ++C.LinhasRejeitadas;
        }
    }
}

} // namespace

// Adds the rows of all four parts month by month, with their signs. The casts only let
// LinhasDaParte serve the two sources, which are read here. The same flag gives nulls in the same
// places for all three items, so testing the target is enough.
void ConsolidaValores(const TVeltItem& Atual, const TVeltItem& Importado, TVeltItem& Consolidado) {
    for (const QChar Parte : {u'0', u'1', u'2', u'3'}) {
        const auto De = LinhasDaParte(const_cast<TVeltItem&>(Atual), Parte);
        const auto Mais = LinhasDaParte(const_cast<TVeltItem&>(Importado), Parte);
        const auto Para = LinhasDaParte(Consolidado, Parte);
        for (std::size_t k = 0; k < 3; ++k) {
            if (!Para[k])
                continue;
            for (std::size_t m = 0; m < Para[k]->size(); ++m)
                (*Para[k])[m].SetValor((*De[k])[m].GetValorComSinal() + (*Mais[k])[m].GetValorComSinal());
        }
    }
}

namespace {

// Main line and its three sub-lines at most.
constexpr std::size_t QtdeMaximaLinhas = 4;

// The values of the current line into the item, by its part flag; PartesLidas holds the flags read so
// far in the record. Empty when they were taken, else what is wrong with the line.
QString LeValoresDaLinha(TLeituraBeneficiarios& Leitura, TVeltItem& Item, int Deslocamento,
                         QString& PartesLidas) {
    const TLinhasImportacao& L = Leitura.Linhas;
    const TCampoRegistro Indicacao = LeiauteTipo2::IndicadorParte.Desloca(Deslocamento);
    QChar Indicador = L.Caractere(Indicacao);
    // A blank flag counts as 0, so a blank one and a 0 in the same record are the same part given
    // twice.
    if (Indicador == u' ')
        Indicador = u'0';
    const TParteValores* Parte = nullptr;
    for (const TParteValores& P : Partes)
        Parte = P.Indicador == Indicador ? &P : Parte;
    if (!Parte)
        return QStringLiteral("Identificador de situação do rendimento / imposto (posição %1) inválido")
            .arg(Indicacao.Inicio);
    if (PartesLidas.contains(Indicador))
        return Mensagem(49);
    PartesLidas += Indicador;

    const TCodigoRetencao& Codigo = Item.CodigoRetencao;
    // Parts other than 0 need a code with SUBJUDICE set. The refusal names the year when it is
    // before 2001, and the code otherwise. Years are compared as text, which orders four-digit
    // years correctly.
    if (Indicador != u'0' && !Codigo.SUBJUDICE) {
        const QString Prefixo = L.Linha().left(LeiauteComum::Sequencia.Tamanho) + QStringLiteral("  ");
        if (Leitura.Velt.GetAnoRetencao() < u"2001")
            return Prefixo + Mensagem(256, Leitura.Velt.GetAnoRetencao());
        const int Numero = Indicador == u'1' ? 114 : Indicador == u'2' ? 112 : 113;
        return Prefixo + Mensagem(Numero, Codigo.COD_RETENCAO);
    }

    QString Erros;
    const TCampoRegistro Bloco = LeiauteTipo2::BlocoValores.Desloca(Deslocamento);
    const auto Linhas = LinhasDaParte(Item, Indicador);
    // The three columns of a month stand side by side, 15 digits each. Month 2, second column, is
    // field (2 - 1) * 3 + 1 = 4, at column 103 + 4 * 15 = 163, or 166 with a shift of 3. Errors
    // are gathered over all 39 fields instead of stopping at the first, so one message names them
    // together.
    for (int Mes = 1; Mes <= 13; ++Mes) {
        for (int k = 0; k < 3; ++k) {
            const QStringView Campo =
                L.Trecho(CamposValor::Coluna(Bloco, (Mes - 1) * 3 + k), CamposValor::Tamanho);
            // Only a field in error is named.
            const auto Rotulo = [&] {
                return QString::fromUtf8(Parte->Rotulos[k]) + QString::fromUtf8(Meses[Mes - 1]);
            };
            if (!Linhas[k]) {
                // An unused column may be all blanks or all zeros; a shorter run such as "00" is
                // refused.
                if (Campo.trimmed() != QString(CamposValor::Tamanho, u'0') && !Campo.trimmed().isEmpty())
                    Erros += Rotulo() + QStringLiteral(" esta coluna deve ser preenchida com zeros.");
                continue;
            }
            if ((*Linhas[k])[std::size_t(Mes - 1)].SetTextoArquivo(Campo) != 0)
                Erros += Rotulo() + (Parte->Feminino[k]
                                         ? QStringLiteral(" inválida ou excede o máximo permitido.")
                                         : QStringLiteral(" inválido ou excede o máximo permitido."));
        }
    }
    return Erros;
}

// A beneficiary record being read: the item its lines fill and what each line brought.
struct TRegistroLido {
    TRegistroLido(TLeituraBeneficiarios& Leitura, QChar Tipo, int Deslocamento, TVeltAnexo* Dono)
        : Leitura(Leitura), Tipo(Tipo), D(Deslocamento), Dono(Dono), Item(&Leitura.Velt, Dono) {
        // The item reports what its setters refuse into ErrosItem, which ConfereCampos reads.
        // ErrosItem is declared before Item so that it outlives the item holding its address.
        Item.SetErros(&ErrosItem);
        Item.IndicadorAnexo = Tipo == u'5'   ? QStringLiteral("1")
                              : Tipo == u'8' ? QStringLiteral("2")
                                             : QStringLiteral("0");
    }
    bool Primeira() const { return Linhas.size() == 1; }

    TLeituraBeneficiarios& Leitura;
    const QChar Tipo;
    const int D; // the shift of the court annex's layout
    TVeltAnexo* const Dono;
    TErros ErrosItem;
    TVeltItem Item;
    QString PartesLidas;
    QChar TipoBeneficiario; // of the line being checked
    std::vector<TLinhaLida> Linhas;
};

// The checks of a line, in order: the first that finds something wrong names it and the rest of
// the line is not looked at. Some take the line's fields into the item as they go.
using TConferencia = QString (*)(TRegistroLido&);

// Goes first in the table because Fundo or Judicial can be unset when their lines come. Later
// checks and GuardaEConta use the owner without testing it again.
QString ConfereDono(TRegistroLido& R) {
    if (R.Tipo == u'5') {
        const TContribuinte* Fundo = R.Dono ? R.Dono->GetDeclarante() : nullptr;
        if (!Fundo)
            return Mensagem(20);
        if (R.Leitura.Linhas.Trecho(LeiauteTipo2::Identificador).trimmed() != IdentificadorFundo(*Fundo))
            return Mensagem(19);
    }
    if (R.Tipo == u'8')
        return ConfereAnexoJudicial(R.Leitura, R.D);
    return {};
}

QString ConfereTipoBeneficiario(TRegistroLido& R) {
    R.TipoBeneficiario = R.Leitura.Linhas.Caractere(LeiauteTipo2::TipoBeneficiario.Desloca(R.D));
    return R.TipoBeneficiario != u'1' && R.TipoBeneficiario != u'2' ? Mensagem(25) : QString();
}

// The beneficiary is taken from the first line only, the name and the code from every line.
QString CarregaCampos(TRegistroLido& R) {
    namespace C = LeiauteTipo2;
    const TLinhasImportacao& L = R.Leitura.Linhas;
    TVeltItem& Item = R.Item;
    if (R.Primeira()) {
        const bool Pessoa = R.TipoBeneficiario == u'1';
        const TCampoRegistro Beneficiario = C::Beneficiario.Desloca(R.D);
        Item.Beneficiario.SetTipoNi(Pessoa ? NiCpf : NiCnpj);
        // A CPF fills only the last 11 of the 14 columns, 32 to 42 of a field at 29 to 42; a CNPJ
        // takes the whole field.
        Item.Beneficiario.CarregaNi(
            L.Trecho(Pessoa ? CpfDoIdentificador(Beneficiario) : Beneficiario).trimmed().toString());
    }
    Item.Beneficiario.Nome.CarregaNome(L.Trecho(C::NomeBeneficiario.Desloca(R.D)).trimmed().toString());
    Item.CodigoRetencao.COD_RETENCAO = L.Trecho(C::Codigo.Desloca(R.D)).toString();
    Item.CodigoRetencao.ANO = R.Leitura.Velt.GetAnoRetencao();
    Item.CodigoRetencao.ANEXO = Item.IndicadorAnexo;
    if (R.Tipo == u'8' && R.D == 0 && R.Primeira()) {
        Item.Processo.SetTexto(L.Trecho(LeiauteTipo8::Processo).trimmed().toString());
        Item.Vara.SetTexto(L.Trecho(LeiauteTipo8::Vara).trimmed().toString());
        Item.Municipio.SetTexto(L.Trecho(LeiauteTipo8::Municipio).trimmed().toString());
    }
    return {};
}

QString ConfereTribunalDaLinha(TRegistroLido& R) {
    return R.Tipo == u'8' && R.D == 0 ? ConfereTribunal(R.Leitura, R.Item.CodigoRetencao.COD_RETENCAO)
                                      : QString();
}

// What the item's setters refused.
QString ConfereCampos(TRegistroLido& R) {
    return TextoDosErros(R.ErrosItem);
}

QString ConfereFundoBeneficiario(TRegistroLido& R) {
    if (R.Tipo != u'5')
        return {};
    const QString Fundo = IdentificadorFundo(*R.Dono->GetDeclarante());
    const QString Ni = R.Item.Beneficiario.GetNi();
    // A fund may not be its own beneficiary, and for a CNPJ the first 8 digits decide, so another
    // number with the same root is refused too.
    if (Ni == Fundo ||
        (R.TipoBeneficiario == u'2' && Ni.left(TamanhoRaizCnpj) == Fundo.left(TamanhoRaizCnpj)))
        return Mensagem(249);
    return {};
}

QString ConfereCodigo(TRegistroLido& R) {
    if (const quint16 Numero = R.Item.ValidaCodigoRetencao(R.Item))
        return Mensagem(Numero, R.Item.CodigoRetencao.COD_RETENCAO);
    return {};
}

QString ConfereBeneficiarioCodigo(TRegistroLido& R) {
    const quint16 Numero = R.Item.ValidaBeneficiarioCodigo();
    if (Numero == 315) {
        // Allowed for some partnerships: the user is told, the record goes on.
        const TLinhaLida& Lida = R.Linhas.back();
        if (!R.Leitura.Log.RegistraErro(Lida.Numero, QStringLiteral(" AVISO: ") + ComPonto(Mensagem(315)),
                                        Lida.Texto))
            R.Leitura.Falhou = true;
        ++R.Leitura.Contadores.Avisos;
        return {};
    }
    return Numero != 0 ? Mensagem(Numero, R.Item.CodigoRetencao.COD_RETENCAO) : QString();
}

// The declarant a line of the declaration itself names.
QString ConfereDeclarante(TRegistroLido& R) {
    if (R.Tipo != u'2')
        return {};
    constexpr TCampoRegistro Identificador = LeiauteTipo2::Identificador;
    const TLinhasImportacao& L = R.Leitura.Linhas;
    // The declaration's own declarant decides which kind of number is expected. For a CPF only
    // columns 13 to 23 are validated, for a CNPJ all 14 from column 10.
    const bool Pessoa = R.Leitura.Velt.GetDeclarante()->GetTipoNi() == NiCpf;
    if (!Pessoa && TCnpj::ValidaCnpj(L.Trecho(Identificador).toString(), false, false) != 0)
        return Mensagem(77, L.Trecho(Identificador).toString());
    if (Pessoa && TCpf::ValidaCpf(L.Trecho(CpfDoIdentificador(Identificador)).toString(), false) != 0)
        return Mensagem(76, L.Trecho(CpfDoIdentificador(Identificador)).toString());
    return {};
}

QString LeValoresDoRegistro(TRegistroLido& R) {
    return LeValoresDaLinha(R.Leitura, R.Item, R.D, R.PartesLidas);
}

QString ConfereParte(TRegistroLido& R) {
    TErros Lista;
    RegistraErrosDaParte(R.Item, R.PartesLidas.back(), Lista);
    return TextoDosErros(Lista);
}

// The order carries dependencies: the owner is tested before it is used, the beneficiary's type
// before CarregaCampos picks CPF or CNPJ, the setters' errors are read after the fields were
// taken, and ConfereParte needs the flag that LeValoresDoRegistro has noted. A new check must go
// after those whose results it uses.
constexpr TConferencia Conferencias[] = {
    ConfereDono,       ConfereTipoBeneficiario,  CarregaCampos, ConfereTribunalDaLinha,
    ConfereCampos,     ConfereFundoBeneficiario, ConfereCodigo, ConfereBeneficiarioCodigo,
    ConfereDeclarante, LeValoresDoRegistro,      ConfereParte,
};

QString ConfereLinha(TRegistroLido& R) {
    // Errors of an earlier line must not be charged to this one.
    R.ErrosItem.Limpa();
    for (const TConferencia Confere : Conferencias)
        if (QString Msg = Confere(R); !Msg.isEmpty())
            return Msg;
    return {};
}

// The lines of the record from the current one, each checked as it is read. Lines belong to one record
// while they share the type, the owner, the code and the beneficiary.
void LeLinhas(TRegistroLido& R) {
    TLinhasImportacao& L = R.Leitura.Linhas;
    const TCampoRegistro Beneficiario = LeiauteTipo2::Beneficiario.Desloca(R.D);
    // The group runs from the record type in column 9 to the end of the beneficiary in column 42,
    // or 45 with a shift of 3. The sequence number in columns 1 to 8 stays out, as it may differ
    // between lines of one record.
    const TCampoRegistro Grupo = FaixaCampos(LeiauteComum::Tipo, Beneficiario);
    // Copied, since the view Trecho returns would not survive the Avanca below.
    const QString GrupoRegistro = L.Trecho(Grupo).toString();
    const bool SemBeneficiario = L.Trecho(Beneficiario).trimmed().isEmpty();
    R.Linhas.push_back({L.Linha(), L.Numero(), {}});
    for (;;) {
        // A line with an error does not stop the reading: the remaining lines of the record are
        // still checked, so each that fails gets its own message.
        R.Linhas.back().Mensagem = ConfereLinha(R);
        // Without a beneficiary, equal columns do not show that two lines belong together, so such
        // a line is a record alone. After four lines the next is left unread, even if its group
        // matches.
        if (SemBeneficiario || R.Linhas.size() == QtdeMaximaLinhas)
            return;
        bool Proxima = false;
        while (L.Avanca()) {
            if (!L.Longa() && L.Vazia())
                continue;
            // A line over the limit does not join the record, whatever its columns say; like the
            // first line of another group, it is given back for the next Avanca to return.
            Proxima = !L.Longa() && L.Trecho(Grupo) == GrupoRegistro;
            if (!Proxima)
                L.Devolve();
            break;
        }
        if (!Proxima)
            return;
        R.Linhas.push_back({L.Linha(), L.Numero(), {}});
    }
}

// Every line of the record goes to the error files: its own message, or the lines that sank it.
void RecusaRegistro(TLeituraBeneficiarios& Leitura, const std::vector<TLinhaLida>& Registro) {
    QStringList ComMensagem;
    for (const TLinhaLida& Lida : Registro)
        if (!Lida.Mensagem.isEmpty())
            ComMensagem << QString::number(Lida.Numero);
    for (const TLinhaLida& Lida : Registro) {
        const QString Texto =
            !Lida.Mensagem.isEmpty()
                ? ComPonto(Lida.Mensagem)
                : QStringLiteral("Registro rejeitado por erro nos registros da(s) linha(s): ") +
                      ComMensagem.join(QStringLiteral(", ")) + QStringLiteral(" deste arquivo.");
        if (!Leitura.Log.RegistraErro(Lida.Numero, Texto, Lida.Texto))
            Leitura.Falhou = true;
        ++Leitura.Contadores.LinhasRejeitadas;
    }
    ++Leitura.Contadores.RegistrosDescartados;
}

// Saves the item, asking what to do with one stored already, and counts what the save did.
void GuardaEConta(TRegistroLido& R) {
    TLeituraBeneficiarios& Leitura = R.Leitura;
    TVeltItem& Item = R.Item;
    TVeltAnexo* Dono = R.Dono;
    TContadoresImportacao& C = Leitura.Contadores;
    std::vector<int> NumerosLinhas;
    for (const TLinhaLida& Lida : R.Linhas)
        NumerosLinhas.push_back(Lida.Numero);

    TColecaoVeltItem* Colecao = Dono->GetColecaoItens();
    constexpr TCampoRegistro Ordem = FaixaCampos(LeiauteTipo2::TipoBeneficiario, LeiauteTipo2::Beneficiario);
    // The key is the code followed by the beneficiary's type and identifier, columns 28 to 42 of
    // the first line before any shift. While keys keep rising the collection is left as it is; a
    // key equal to or below the one before calls DefineCargaInicial(0). A null previous key means
    // there is nothing to compare with yet.
    const QString Chave = Item.CodigoRetencao.COD_RETENCAO +
                          R.Linhas.front().Texto.mid(Ordem.Desloca(R.D).Inicio - 1, Ordem.Tamanho);
    if (!Leitura.ChaveAnterior.isNull() && Chave <= Leitura.ChaveAnterior)
        Colecao->DefineCargaInicial(0);
    Leitura.ChaveAnterior = Chave;
    Item.Acao = Leitura.EscolhaTodos;
    int Resultado = TColecaoVeltItem::Falha;
    try {
        Resultado = Colecao->SalvaItem(Item);
        // The first save left the item Inalterado and the choice is still to ask. Decide gets the
        // stored item and a preview of the sum, and may change this item's action and the choice
        // for the records to come; the second save runs only for Substitui or Soma. Any other
        // answer keeps Inalterado, and nothing is counted.
        if (Resultado == TColecaoVeltItem::Inalterado && Leitura.EscolhaTodos == AcaoPerguntar &&
            Leitura.Decide) {
            TVeltItem Armazenado(&Leitura.Velt, Dono);
            TVeltItem Consolidado(&Leitura.Velt, Dono);
            Item.CopiaPara(Armazenado);
            if (Colecao->CarregaItem(Armazenado)) {
                Armazenado.CopiaPara(Consolidado);
                ConsolidaValores(Armazenado, Item, Consolidado);
                Leitura.Decide(Armazenado, Item, Consolidado, Leitura.EscolhaTodos);
                if (Item.Acao == TAcaoImportacao::Substitui || Item.Acao == TAcaoImportacao::Soma)
                    Resultado = Colecao->SalvaItem(Item);
            } else if (ErroBancoDeclaracao) {
                Resultado = TColecaoVeltItem::Falha;
            }
        }
    } catch (const TErro&) {
        Resultado = TColecaoVeltItem::Falha;
    }

    // Only results that stored something join the batch. The range test relies on Incluido,
    // Substituido and Somado being consecutive values.
    if (Resultado >= TColecaoVeltItem::Incluido && Resultado <= TColecaoVeltItem::Somado)
        Leitura.Lote.Registra(*Colecao, Resultado, NumerosLinhas);
    switch (Resultado) {
    case TColecaoVeltItem::Incluido:
        ++C.BeneficiariosIncluidos;
        // The first beneficiary of a process names the court of all the others.
        if (R.Tipo == u'8' && R.D != 0 && Leitura.Judicial->CodigoProcesso.isEmpty())
            Leitura.Judicial->CodigoProcesso = Item.CodigoRetencao.COD_RETENCAO;
        break;
    case TColecaoVeltItem::Substituido:
        ++C.BeneficiariosSubstituidos;
        break;
    case TColecaoVeltItem::Somado:
        ++C.BeneficiariosSomados;
        break;
    case TColecaoVeltItem::Repetido:
        R.Linhas.front().Mensagem = Mensagem(49);
        RecusaRegistro(Leitura, R.Linhas);
        break;
    case TColecaoVeltItem::Falha:
        // Earlier records come first. The failed one was not registered in the batch, so it is
        // refused separately below and is not taken off any of the saved counters.
        DesfazLote(Leitura, *Colecao);
        R.Linhas.front().Mensagem = Mensagem(182);
        RecusaRegistro(Leitura, R.Linhas);
        Leitura.Falhou = true;
        break;
    default:
        break;
    }
}

} // namespace

// Reads a line's values without the other checks or the saving. The caller keeps PartesLidas
// between the lines of a record and starts it empty for each new one.
QString TRegistroTipo2::LeValores(TLeituraBeneficiarios& Leitura, TVeltItem& Item, int Deslocamento,
                                  QString& PartesLidas) {
    return LeValoresDaLinha(Leitura, Item, Deslocamento, PartesLidas);
}

void TRegistroTipo2::LeItem(TLeituraBeneficiarios& Leitura, const TLeiaute& Leiaute, TVeltAnexo* Dono) {
    TRegistroLido Registro(Leitura, Leiaute.Tipo, Leiaute.Deslocamento, Dono);
    LeLinhas(Registro);
    const auto ComMensagem = [](const TLinhaLida& Lida) { return !Lida.Mensagem.isEmpty(); };
    if (std::any_of(Registro.Linhas.begin(), Registro.Linhas.end(), ComMensagem))
        return RecusaRegistro(Leitura, Registro.Linhas);
    GuardaEConta(Registro);
}

void TRegistroTipo2::Le(TLeituraBeneficiarios& Leitura) {
    LeItem(Leitura, {u'2', 0, false}, &Leitura.Velt);
}

void TRegistroTipo5::Le(TLeituraBeneficiarios& Leitura) {
    LeItem(Leitura, {u'5', 0, true}, Leitura.Fundo);
}

void TRegistroTipo8::Le(TLeituraBeneficiarios& Leitura) {
    // The shift comes from the declaration's layout flag, not from the line, and LeValores below
    // uses the same one, so both read the same columns. A null Judicial is refused by ConfereDono.
    LeItem(Leitura, {u'8', DeslocamentoRegistro(u'8', Leitura.Velt.GetLeiaute2006()), false},
           Leitura.Judicial);
}

QString TRegistroTipo8::LeValores(TLeituraBeneficiarios& Leitura, TVeltItem& Item, QString& Partes) {
    return TRegistroTipo2::LeValores(Leitura, Item, DeslocamentoRegistro(u'8', Leitura.Velt.GetLeiaute2006()),
                                     Partes);
}

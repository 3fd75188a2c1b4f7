/*
 * Reads a declaration text file line by line into the target declaration. Importa makes one
 * TImportacao, whose Executa checks the disk space, opens the error log and loops over the lines.
 * Despacha sends each line by its type column to a method here or to a TRegistro class, and these
 * share the state in Leitura. The declaration has to be armed, that is inserted or loaded through
 * the catalog, before data records are stored; the declarant record does it, or an earlier record
 * that needs it. Collections stay in batch mode until EncerraLotes, which runs before the
 * statistics are updated.
 */
#include "ImportaVelt.h"

#include "AnexoFC.h"
#include "ArquivoVelt.h"
#include "Erros.h"
#include "IBColecaoAnexo.h"
#include "IBColecaoVelt.h"
#include "IBColecaoVeltItem.h"
#include "LogErros.h"
#include "Naturezas.h"
#include "Ni.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "Progresso.h"
#include "RegistroTipo2.h"
#include "Util.h"
#include "Velt.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The file size divided by this gives the estimated line count, used for both the disk check and
// the gauge. The division drops the remainder, so a file under 728 bytes counts as 0 lines.
constexpr qint64 BytesPorLinhaEstimada = 728;
// Free bytes asked for per estimated line: a file of 728000 bytes counts as 1000 lines and needs
// 340000 bytes free.
constexpr qint64 EspacoPorLinha = 340;
// The log starts under this name, because it is created before any declarant is known;
// ArmaDeclaracao renames it.
constexpr QStringView NomeLogSemNi = u"ErroNoNi";

// One run of the import: the lines, the error pair and the declaration being filled.
class TImportacao {
public:
    // Alvo is dereferenced here, so Importa checks it for null first. Leitura receives references
    // to Velt, Linhas and Log, which is why those three are declared before it.
    TImportacao(const TParametrosImportacao& P, TContadoresImportacao& C)
        : P(P), C(C), Velt(*P.Alvo), Leitura(Velt, Linhas, Log, C) {
        Leitura.Decide = P.Decide;
        // One layout year for the whole file: the one it declared, else the target's.
        AnoLeiaute = !P.Alvo->GetAnoArquivo().isEmpty() ? P.Alvo->GetAnoArquivo()
                     : !P.AnoArquivo.isEmpty()          ? P.AnoArquivo
                                                        : P.Alvo->GetAnoRetencao();
        Leitura.AnoArquivo = AnoLeiaute;
        C.AnoArquivo = AnoLeiaute;
    }
    // Covers the early returns and exceptions. After a full run Lotes is already empty and this
    // does nothing. It runs before the members are destroyed, while the annexes that own some of
    // the collections still exist.
    ~TImportacao() { EncerraLotes(); }

    int Executa(QString& NomeLog);

private:
    // A warning counts in Avisos, any other message in LinhasRejeitadas. A message the log can't
    // take sets Leitura.Falhou, which ends the reading loop.
    void Erro(int Numero, const QString& Texto, bool Aviso = false) {
        const QString Mensagem = Aviso ? QStringLiteral(" AVISO: ") + ComPonto(Texto) : ComPonto(Texto);
        if (!Log.RegistraErro(Numero, Mensagem, Linhas.Linha()))
            Leitura.Falhou = true;
        ++(Aviso ? C.Avisos : C.LinhasRejeitadas);
    }
    // What concerns the file as a whole, not the line at hand, is written without a line number.
    void ErroDoArquivo(const QString& Texto, const QString& Linha, bool Aviso = false) {
        const QString Mensagem = Aviso ? QStringLiteral("AVISO: ") + ComPonto(Texto) : ComPonto(Texto);
        if (!Log.RegistraMensagem(Mensagem, Linha))
            Leitura.Falhou = true;
        ++(Aviso ? C.Avisos : C.LinhasRejeitadas);
    }
    // Logs the message under the current line number but does not leave the caller; a caller that
    // gives up on the record writes "return Rejeita(...)".
    void Rejeita(int Codigo, const QString& Parametro = {}) {
        Erro(Linhas.Numero(), TErro::MontaMensagem(Codigo, Parametro));
    }
    void Avisa(int Codigo, const QString& Parametro = {}) {
        Erro(Linhas.Numero(), TErro::MontaMensagem(Codigo, Parametro), true);
    }
    void Despacha();
    void LeDeclarante();
    void AvisaNatureza(bool Pessoa, const QString& Ano);
    void LeResponsaveis(bool Especial, const QString& Ano, const QString& DataEvento, QString& Acumulada);
    void LeFundo();
    void LeJudicial();
    bool ConfereLeiauteJudicial();
    // Saves a new annex (counted in Incluidos) or loads the stored one, and keeps it for its records.
    TAnexoFC* SalvaAnexo(std::unique_ptr<TAnexoFC> Anexo, int& Incluidos);
    bool ArmaDeclaracao(bool Nova);
    // A record before any declarant record sets the declaration up by the declarant it names (PelaLinha)
    // or by the target's. A person declarant is refused with RecusaPessoa when given; a new declaration
    // takes NaturezaNova when the declarant may have it.
    bool ArmaPelaLinha(bool PelaLinha, int RecusaPessoa = 0, int NaturezaNova = -1);
    void IniciaLote(TColecaoVeltItem* Colecao, bool CargaInicial);
    void EncerraLotes();

    const TParametrosImportacao& P;
    TContadoresImportacao& C;
    TVelt& Velt;
    TLinhasImportacao Linhas;
    TLogErros Log;
    TLeituraBeneficiarios Leitura;
    // Collections now in batch mode, not owned: they belong to the declaration or to an annex in
    // Anexos.
    std::vector<TColecaoVeltItem*> Lotes;
    // Owns the annexes until the run ends, since Leitura.Fundo and Leitura.Judicial only point at
    // them.
    std::vector<std::unique_ptr<TAnexoFC>> Anexos;
    QString NomeLog;
    QString LeiauteAntigo; // the older layout a delivery file's header gives
    QString AnoLeiaute;
    // Kept for the warning at the end of the run about a missing fund record.
    QString LinhaDeclarante;
    // Set once the catalog has inserted or loaded the declaration, and never reset: one run arms
    // one declaration.
    bool Armada = false;
    bool LeuFundo = false;
    // A failed catalog or annex operation; it ends the loop and makes Executa return
    // ErroGravacaoArquivo.
    bool FalhaBanco = false;
};

void TImportacao::IniciaLote(TColecaoVeltItem* Colecao, bool CargaInicial) {
    // A collection already in the list is left alone, so an annex met again doesn't have its load
    // mode set a second time.
    if (!Colecao || std::find(Lotes.begin(), Lotes.end(), Colecao) != Lotes.end())
        return;
    Colecao->DefineCargaInicial(CargaInicial ? 1 : 0);
    Colecao->DefineModoInterativo(0);
    Lotes.push_back(Colecao);
}

void TImportacao::EncerraLotes() {
    // Leaving batch mode completes the load and empties the work table, on every path.
    for (TColecaoVeltItem* Colecao : Lotes)
        Colecao->DefineModoInterativo(1);
    Lotes.clear();
}

bool TImportacao::ArmaDeclaracao(bool Nova) {
    // An exception is logged here, while a plain false is not. In both cases the callers set
    // FalhaBanco, unless Leitura.Falhou has already stopped the run.
    try {
        if (Nova ? !P.Catalogo->IncluiDeclaracao(Velt) : !P.Catalogo->CarregaDeclaracao(Velt))
            return false;
    } catch (const TErro&) {
        Rejeita(ErroGravacaoArquivo);
        return false;
    }
    Armada = true;
    ++C.DeclaracoesImportadas;
    IniciaLote(Velt.GetColecaoItens(), Nova);
    if (NomeLog.isEmpty()) {
        const QString Ni = Velt.GetDeclarante()->GetNi();
        // The log is named by the identifier without its check digits for a CPF (first 9 digits)
        // and by the root for a CNPJ (first 8). Anything but digits leaves the provisional name.
        const QString Raiz = Velt.GetDeclarante()->GetTipoNi() == NiCpf ? Ni.left(9) : Ni.left(8);
        if (!Raiz.isEmpty() && SoDigitos(Raiz)) {
            NomeLog = Raiz;
            Log.DefineNome(Raiz);
        }
    }
    return true;
}

// The declaration's lenient setters report to a list of this record while it is read.
class TErrosDoRegistro {
public:
    explicit TErrosDoRegistro(TVelt& Velt) : Velt(Velt), Anterior(Velt.GetErros()) { Velt.SetErros(&Lista); }
    // The earlier list goes back before Lista is destroyed, so that the declaration isn't left
    // with a pointer to it.
    ~TErrosDoRegistro() { Velt.SetErros(Anterior); }
    QString Texto() const { return TextoDosErros(Lista); }
    bool TemErros() const { return !Texto().isEmpty(); }

private:
    TVelt& Velt;
    TErros* Anterior;
    TErros Lista;
};

void TImportacao::LeDeclarante() {
    namespace L = LeiauteTipo1;
    // The number of columns by which some fields sit further left in this file. When it equals
    // ColunasAnoCurto, the year has only two digits.
    const int S = P.Deslocamento;
    // The type the target already has decides; the file's own type column counts only when the
    // target has none.
    const bool Pessoa = Velt.GetDeclarante()->GetTipoNi() != 0
                            ? Velt.GetDeclarante()->GetTipoNi() == NiCpf
                            : Linhas.Caractere(L::TipoDeclarante.Desloca(-S)) == u'1';
    const QString Ni =
        Linhas.Trecho(Pessoa ? CpfDoIdentificador(L::Identificador) : L::Identificador).toString();
    if (Pessoa ? TCpf::ValidaCpf(Ni, false) != 0 : TCnpj::ValidaCnpj(Ni, false, false) != 0)
        return Rejeita(Pessoa ? 76 : 77, Ni);

    // The event date belongs to a special situation only; a date that is no date is dropped.
    const QChar Situacao = Linhas.Caractere(L::Situacao.Desloca(-S));
    QString DataEvento;
    constexpr TCampoRegistro Evento = FaixaCampos(L::DataEvento, L::TipoEvento);
    // An ordinary declaration must leave the whole stretch from event date to event type blank.
    // This message and the one for a bad date are logged without leaving the method, so the rest
    // of the record is still read.
    if (Situacao == u'1' && !Linhas.Trecho(Evento).trimmed().isEmpty()) {
        Rejeita(267, Linhas.Trecho(Evento).toString());
    } else if (!Pessoa || Situacao == u'2') {
        // Builds day/month/year with slashes, so blank columns give exactly "  /  /    ", which
        // means no date and is not an error.
        const QString Data = Linhas.Trecho(L::DiaEvento).toString() + u'/' +
                             Linhas.Trecho(L::MesEvento).toString() + u'/' +
                             Linhas.Trecho(L::AnoEvento).toString();
        if (Data != u"  /  /    " && !TVelt::LeData(Data).isValid())
            Rejeita(233);
        else if (Data != u"  /  /    ")
            DataEvento = Data;
    }

    // From here on, what the declaration's setters refuse is collected in Erros and can be logged
    // as one message for the line.
    TErrosDoRegistro Erros(Velt);
    const QString Atual = Velt.GetDeclarante()->GetNi();
    if (!Atual.isEmpty()) {
        if (Pessoa && Ni != Atual)
            return Rejeita(16);
        // Only the first 12 digits of a CNPJ are compared, which leaves out the two check digits;
        // a CPF must match in full.
        if (!Pessoa && Ni.left(12) != Atual.left(12))
            return Rejeita(17);
    } else {
        const TNatureza* Natureza = Velt.GetNatureza();
        // A target without identifier takes the file's. The permitted natures depend on the
        // declarant, so they are rebuilt before the chosen nature is looked up, and the identifier
        // is cleared again if that nature isn't allowed.
        Velt.GetDeclarante()->CarregaNi(Ni);
        Velt.MontaNaturezasPermitidas();
        if (Natureza && !Velt.GetNaturezas().BuscaPermitida(Natureza->GetCodigo())) {
            Velt.GetDeclarante()->CarregaNi({});
            return Rejeita(14);
        }
    }
    // The declaration was armed by an earlier record, so a further declarant record is refused
    // even when it names the same declarant.
    if (Armada)
        return Rejeita(Pessoa ? 16 : 17);
    if (Erros.TemErros()) {
        Velt.GetDeclarante()->CarregaNi(Atual);
        return Erro(Linhas.Numero(), Erros.Texto());
    }

    // Which flag of the situation column marks a special declaration depends on the layout's age.
    const QStringView Antigo = QStringView(LeiauteAntigo);
    // With "2001" in the header, situation 4 is special; with "99" only 3 is. An empty
    // LeiauteAntigo, as in a file that is not a delivery file, falls to the last case, where only
    // 2 is.
    const bool Especial = Antigo.left(2) == u"97" || Antigo.left(2) == u"99" || Antigo.left(2) == u"00"
                              ? Situacao == u'3'
                          : Antigo == u"2001" ? Situacao == u'3' || Situacao == u'4' || Situacao == u'5'
                                              : Situacao == u'2';
    const QChar Retificadora = Linhas.Caractere(L::Retificadora.Desloca(-S));
    // Only a warning: a new declaration stores any letter other than R as O.
    if (Retificadora != u'R' && Retificadora != u'O')
        Avisa(60);
    const QString Nome = Linhas.Trecho(L::Nome).trimmed().toString().toUpper();
    if (Nome != Velt.GetDeclarante()->Nome.GetTexto().trimmed().toUpper())
        Avisa(9);
    // In the short layout "98" becomes "1998". The comparisons below work on text, which orders
    // four-digit years correctly.
    const QString Ano = S == L::ColunasAnoCurto ? QStringLiteral("19") + Linhas.Trecho(L::AnoCurto).toString()
                                                : Linhas.Trecho(L::AnoCalendario).toString();
    if (Ano >= u"2001" && Ano <= u"2007" && Ano != Velt.GetAnoRetencao())
        Avisa(10, Velt.GetAnoRetencao());
    AvisaNatureza(Pessoa, Ano);

    // Only a declaration with no key that the catalog doesn't hold either is new. A stored one
    // keeps its own type, special flag and responsible persons, whatever the file says.
    const bool Nova = Velt.GetVeltDK().isEmpty() && !P.Catalogo->ExisteDeclaracao(Velt);
    QString Acumulada;
    if (Nova) {
        Velt.CarregaInRetific(Retificadora == u'R' ? QStringLiteral("R") : QStringLiteral("O"));
        Velt.CarregaInEncerra(Especial ? 1 : 0);
        // Takes what the two setters above reported, so that LeResponsaveis adds its text after
        // it.
        Acumulada = Erros.Texto();
        LeResponsaveis(Especial, Ano, DataEvento, Acumulada);
    }
    // Any error text stops the record before arming. With the key cleared, the next attempt to arm
    // asks the catalog again whether the declaration exists.
    if (!Acumulada.isEmpty() || Erros.TemErros()) {
        if (Erros.TemErros())
            Velt.GetResponsavel()->LimpaTudo();
        Velt.SetVeltDK({});
        return Erro(Linhas.Numero(), Acumulada.isEmpty() ? Erros.Texto() : Acumulada);
    }
    if (!ArmaDeclaracao(Nova) && !Leitura.Falhou)
        FalhaBanco = true;
}

// The nature the file gives is only compared with the one chosen for the import.
void TImportacao::AvisaNatureza(bool Pessoa, const QString& Ano) {
    // Compared as text, so a blank year also sorts below 1997 and ends the check here.
    if (Ano <= u"1997")
        return;
    const QChar Codigo = Linhas.Caractere(LeiauteTipo1::Natureza.Desloca(-P.Deslocamento));
    if (!Codigo.isDigit())
        return Avisa(59);
    // For a person, 0 and 9 are accepted without comparing them to the chosen nature.
    if (Pessoa && (Codigo == u'0' || Codigo == u'9'))
        return;
    // Years up to 1997 have already left, so message 12 is for a company's 1998 file; a company's
    // 1999 file and every person get 11.
    if (Codigo.digitValue() != Velt.GetNatDeclarante())
        Avisa(!Pessoa && Ano < u"1999" ? 12 : 11);
}

// Lets the data items take an empty text while it lives, and gives them their own rule back after.
class TPermiteVazio {
public:
    // Each item may be listed only once: a second entry would record the already loosened rule,
    // and the destructor, going in order, would leave the item with it.
    explicit TPermiteVazio(std::initializer_list<TDadoBasico*> Itens) {
        for (TDadoBasico* Item : Itens) {
            Antes.emplace_back(Item, Item->PermiteVazio);
            Item->PermiteVazio = true;
        }
    }
    ~TPermiteVazio() {
        for (const auto& [Item, Permitia] : Antes)
            Item->PermiteVazio = Permitia;
    }
    TPermiteVazio(const TPermiteVazio&) = delete;
    TPermiteVazio& operator=(const TPermiteVazio&) = delete;

private:
    std::vector<std::pair<TDadoBasico*, bool>> Antes;
};

// The responsible persons and their contacts, which a new declaration takes from the file; every field
// may be empty (the writer writes an empty fax or extension as zeros, which read back as empty). What
// the setters refuse goes to Acumulada.
void TImportacao::LeResponsaveis(bool Especial, const QString& Ano, const QString& DataEvento,
                                 QString& Acumulada) {
    TResponsavel& Responsavel = *Velt.GetResponsavel();
    const TPermiteVazio Vazios{Velt.GetRespCnpj(),
                               &Responsavel,
                               &Responsavel.Nome,
                               &Responsavel.Telefone.DDD,
                               &Responsavel.Telefone.Numero,
                               &Responsavel.Telefone.Ramal,
                               &Responsavel.Fax.Numero,
                               &Responsavel.Email};
    namespace L = LeiauteTipo1;
    const auto Campo = [&](const TCampoRegistro& Campo) { return Linhas.Trecho(Campo).trimmed().toString(); };
    const auto Acumula = [&](const QString& Texto) {
        if (!Texto.isEmpty())
            Acumulada += (Acumulada.isEmpty() ? QString() : QStringLiteral(". ")) + Texto;
    };
    // This CNPJ reports to a list of its own so that its errors can carry a prefix naming the
    // field. The declaration's list is put back right after loading, because ErrosResp ends with
    // this method. Errors for a blank field are ignored.
    const QString RespCnpj = Campo(L::ResponsavelCnpj);
    TErros ErrosResp;
    TErros* ListaVelt = Velt.GetErros();
    Velt.GetRespCnpj()->SetErros(&ErrosResp);
    Velt.GetRespCnpj()->CarregaNi(RespCnpj);
    Velt.GetRespCnpj()->SetErros(ListaVelt);
    if (!RespCnpj.isEmpty() && !TextoDosErros(ErrosResp).isEmpty())
        Acumula(QStringLiteral("Erro no responsável perante o CNPJ: ") + TextoDosErros(ErrosResp));
    if (Especial) {
        Velt.SetDataEvento(DataEvento);
        const QChar Tipo = Linhas.Caractere(L::TipoEvento);
        Velt.TipoEvento = Tipo.isDigit() ? qint16(Tipo.digitValue()) : 0;
    }
    // Without a CPF there is no responsible person to load, so name, telephones and e-mail are
    // skipped as well.
    if (Linhas.Trecho(L::CpfResponsavel).trimmed().isEmpty())
        return;
    Responsavel.CarregaNi(Campo(L::CpfResponsavel));
    Responsavel.Nome.CarregaNome(Campo(L::NomeResponsavel));
    QString Ddd = Campo(L::DDD);
    // Reading the prefix and area code as one number drops leading zeros: "0021" becomes "21". If
    // the four columns are no number, the text of the DDD columns stays.
    if (NumeroAno(Ano) <= 2002) {
        // Older files wrote the area code in all four columns.
        bool Numero = false;
        const int Valor = Campo(FaixaCampos(L::PrefixoDDD, L::DDD)).toInt(&Numero);
        if (Numero)
            Ddd = QString::number(Valor);
    }
    Responsavel.Telefone.DDD.CarregaDDD(Ddd);
    Responsavel.Telefone.Numero.CarregaNumero(Campo(L::Telefone));
    Responsavel.Telefone.Ramal.CarregaRamal(Campo(L::Ramal));
    Responsavel.Fax.Numero.CarregaNumero(Campo(L::Fax));
    Responsavel.Email.CarregaEmail(Campo(L::Email));
}

void TImportacao::LeFundo() {
    // Set before the checks, so even a refused fund record prevents the end-of-run warning that
    // none was found.
    LeuFundo = true;
    const quint8 Natureza = Velt.GetNatDeclarante();
    if ((Natureza != 0 && Natureza != 3 && Natureza != 4) || !Velt.GetInAdmFC())
        return Rejeita(189);
    // A fund record may come before the declarant record. It then arms the target's own declarant,
    // refuses a person with 285 and proposes nature 3 for a new declaration.
    if (!Armada && !ArmaPelaLinha(false, 285, 3))
        return;
    TErros ErrosFundo;
    auto Fundo = std::make_unique<TAnexoFC>(&Velt, AnexoFundo);
    Fundo->SetErros(&ErrosFundo);
    Fundo->GetDeclarante()->CarregaNi(Linhas.Trecho(LeiauteTipo4::Identificador).toString());
    Fundo->GetDeclarante()->Nome.CarregaNome(Linhas.Trecho(LeiauteTipo4::Nome).trimmed().toString());
    // The annex is dropped here, before anything is stored, if a setter refused its identifier or
    // name.
    if (const QString Texto = TextoDosErros(ErrosFundo); !Texto.isEmpty())
        return Erro(Linhas.Numero(), Texto);
    if (TAnexoFC* Salvo = SalvaAnexo(std::move(Fundo), C.AnexosFundoIncluidos))
        Leitura.Fundo = Salvo;
}

TAnexoFC* TImportacao::SalvaAnexo(std::unique_ptr<TAnexoFC> Anexo, int& Incluidos) {
    TColecaoAnexo& Colecao = *Velt.GetColecaoAnexos();
    // An annex an earlier import stored takes its records again, as the declaration's own items do.
    const bool Novo = !Colecao.CarregaAnexo(*Anexo);
    if (Novo && !Colecao.SalvaAnexo(*Anexo)) {
        FalhaBanco = true;
        Rejeita(ErroGravacaoArquivo);
        return nullptr;
    }
    // The annex's save committed whatever the batches had pending.
    if (Novo) {
        Leitura.Lote.MarcaConfirmado();
        ++Incluidos;
    }
    // The collection is fetched before the move below leaves Anexo null.
    IniciaLote(Anexo->GetColecaoItens(), false);
    Anexos.push_back(std::move(Anexo));
    // The pointer stays valid when the vector grows, because only the unique_ptr moves, not the
    // annex.
    return Anexos.back().get();
}

// Court layouts changed in 2006: the file and the declaration must both be of one side of that year.
bool TImportacao::ConfereLeiauteJudicial() {
    const QString& AnoAlvo = P.Alvo->GetAnoRetencao();
    const bool Alvo2006 = NumeroAno(AnoAlvo) >= 2006;
    // Layout 2006 with target 2007 passes; layout 2005 with target 2007 does not.
    if ((NumeroAno(AnoLeiaute) >= 2006) == Alvo2006)
        return true;
    ErroDoArquivo(Alvo2006 ? QStringLiteral("Justiça Federal/Trabalho incompatível. Verificar leiaute "
                                            "para anos-calendário 2006 e 2007")
                           : QStringLiteral("Justiça Federal/Trabalho incompatível. Verificar leiaute "
                                            "para anos-calendário 2004 e 2005"),
                  Linhas.Linha());
    return false;
}

void TImportacao::LeJudicial() {
    const quint8 Natureza = Velt.GetNatDeclarante();
    if (Natureza != 0 && Natureza != 3 && Natureza != 4)
        return Rejeita(257);
    if (!Velt.GetInAdvogado())
        return NumeroAno(Velt.GetAnoRetencao()) < 2004 ? Rejeita(188, Velt.GetAnoRetencao()) : Rejeita(261);
    // Arms like the fund record, but refuses a person with 56 and proposes no nature.
    if (!Armada && !ArmaPelaLinha(false, 56))
        return;
    TErros ErrosAnexo;
    auto Anexo = std::make_unique<TAnexoFC>(&Velt, AnexoJudicial);
    Anexo->SetErros(&ErrosAnexo);
    TDeclaranteAnexo& Declarante = *Anexo->GetDeclaranteAnexo();
    QString Mensagem;
    // Keeps only the first problem found, so one line gives one message and the order of the
    // checks decides which.
    const auto Falta = [&](int Codigo, const QString& Parametro = {}) {
        if (Mensagem.isEmpty())
            Mensagem = TErro::MontaMensagem(Codigo, Parametro);
    };
    if (Velt.GetLeiaute2006()) {
        namespace L = LeiauteProcesso;
        const QString Processo = Linhas.Trecho(L::Processo).trimmed().toString();
        if (Processo.isEmpty())
            Falta(81, QStringLiteral("Processo não informado"));
        else if (Processo.count(u'0') == Processo.size())
            Falta(78);
        const QChar TipoAdvogado = Linhas.Caractere(L::TipoAdvogado);
        const bool ComAdvogado = !Linhas.Trecho(L::Advogado).trimmed().isEmpty();
        // The type column may be blank only when no lawyer identifier is given: 1 means CPF, 2
        // means CNPJ, and anything else is refused.
        if ((TipoAdvogado != u'1' && TipoAdvogado != u'2' && TipoAdvogado != u' ') ||
            (TipoAdvogado == u' ' && ComAdvogado))
            Falta(262, QStringLiteral("Tipo Fonte Advogado : ") + TipoAdvogado);
        Declarante.SetTipoNi(NiProcesso);
        // Shorter process numbers are filled with zeros on the left up to the column width, so the
        // same process gives the same identifier however the file aligned it.
        Declarante.CarregaNi(Processo.isEmpty() ? QString()
                                                : Processo.rightJustified(L::Processo.Tamanho, u'0'));
        if (ComAdvogado && (TipoAdvogado == u'1' || TipoAdvogado == u'2')) {
            const bool Cpf = TipoAdvogado == u'1';
            const QString Ni = Linhas.Trecho(Cpf ? CpfDoIdentificador(L::Advogado) : L::Advogado).toString();
            if (Cpf ? TCpf::ValidaCpf(Ni, false) != 0 : TCnpj::ValidaCnpj(Ni, false, false) != 0)
                Falta(Cpf ? 76 : 77, Ni);
            // Loaded even when the check above failed; the message already set keeps the annex
            // from being saved.
            Anexo->Advogado.SetTipoNi(Cpf ? NiCpf : NiCnpj);
            Anexo->Advogado.CarregaNi(Ni);
        }
        Anexo->Advogado.Nome.CarregaNome(Linhas.Trecho(L::NomeAdvogado).trimmed().toString());
    } else {
        namespace L = LeiauteTipo7;
        const bool Pessoa = Linhas.Caractere(L::TipoIdentificador) == u'1';
        Declarante.SetTipoNi(Pessoa ? NiCpf : NiCnpj);
        Declarante.CarregaNi(
            Linhas.Trecho(Pessoa ? CpfDoIdentificador(L::Identificador) : L::Identificador).toString());
        Declarante.Nome.CarregaNome(Linhas.Trecho(L::Nome).trimmed().toString());
        if (Velt.GetColecaoAnexos()->LocalizaRaizOutroTipo(*Anexo))
            Falta(251);
        else if (!Pessoa && Linhas.Trecho(L::Identificador.Primeiros(TamanhoRaizCnpj)) ==
                                QStringView(Velt.GetDeclarante()->GetNi()).left(TamanhoRaizCnpj))
            Falta(266);
    }
    // What the setters reported is used only when the checks above found nothing.
    if (Mensagem.isEmpty())
        Mensagem = TextoDosErros(ErrosAnexo);
    if (!Mensagem.isEmpty())
        return Erro(Linhas.Numero(), Mensagem);
    if (TAnexoFC* Salvo = SalvaAnexo(std::move(Anexo), C.AnexosJudiciaisIncluidos))
        Leitura.Judicial = Salvo;
}

bool TImportacao::ArmaPelaLinha(bool PelaLinha, int RecusaPessoa, int NaturezaNova) {
    TContribuinte& Declarante = *Velt.GetDeclarante();
    if (PelaLinha) {
        constexpr TCampoRegistro Identificador = LeiauteTipo2::Identificador;
        // If the target has no type yet, a prefix of 000 marks a CPF, whose 11 digits fill the
        // rest of the 14 columns.
        const bool Pessoa = Declarante.GetTipoNi() != 0
                                ? Declarante.GetTipoNi() == NiCpf
                                : Linhas.Trecho(PrefixoDoIdentificador(Identificador)) == u"000";
        const QString Ni =
            Linhas.Trecho(Pessoa ? CpfDoIdentificador(Identificador) : Identificador).toString();
        const QString Atual = Declarante.GetNi();
        // Check digits come first (76 or 77), then the match with the target's declarant (16 or
        // 17), which is skipped when the target has none.
        const int Numero = Pessoa ? (TCpf::ValidaCpf(Ni, false) != 0   ? 76
                                     : !Atual.isEmpty() && Ni != Atual ? 16
                                                                       : 0)
                                  : (TCnpj::ValidaCnpj(Ni, false, false) != 0            ? 77
                                     : !Atual.isEmpty() && Ni.left(12) != Atual.left(12) ? 17
                                                                                         : 0);
        if (Numero != 0) {
            Rejeita(Numero, Numero == 76 || Numero == 77 ? Ni : QString());
            return false;
        }
        if (Atual.isEmpty())
            Declarante.CarregaNi(Ni);
    }
    // Reached with no identifier when the line wasn't used and the target names no declarant.
    if (Declarante.GetNi().isEmpty()) {
        Rejeita(201);
        return false;
    }
    if (RecusaPessoa != 0 && Declarante.GetTipoNi() == NiCpf) {
        Rejeita(RecusaPessoa);
        return false;
    }
    const bool Nova = Velt.GetVeltDK().isEmpty() && !P.Catalogo->ExisteDeclaracao(Velt);
    // The list is rebuilt because the declarant may have been loaded just above. A nature that
    // isn't permitted is not applied, and the record goes on with the target's own.
    if (Nova && NaturezaNova >= 0) {
        Velt.MontaNaturezasPermitidas();
        if (const TNatureza* Natureza = Velt.GetNaturezas().BuscaPermitida(quint8(NaturezaNova)))
            Velt.CarregaNatureza(Natureza);
    }
    if (!ArmaDeclaracao(Nova)) {
        FalhaBanco = !Leitura.Falhou;
        return false;
    }
    return true;
}

void TImportacao::Despacha() {
    // An overlong line is refused before any column of it is read.
    if (Linhas.Longa())
        return Rejeita(226);
    // The header is recognised by its system name, before the type column is looked at.
    if (Linhas.Trecho(LeiauteCabecalho::Sistema) == u"VELT") {
        if (P.ArquivoEntrega)
            LeiauteAntigo = Linhas.Trecho(LeiauteCabecalho::LeiauteAntigo).trimmed().toString();
        return;
    }
    const QChar Tipo = Linhas.Caractere(LeiauteComum::Tipo);
    switch (Tipo.unicode()) {
    case u'1':
        LinhaDeclarante = Linhas.Linha();
        return LeDeclarante();
    case u'2':
        // Armada stays false after a refusal, so each later data record tries again and is counted
        // as discarded if it fails too.
        if (!Armada && !ArmaPelaLinha(true)) {
            ++C.RegistrosDescartados;
            return;
        }
        return TRegistroTipo2::Le(Leitura);
    case u'4':
        return LeFundo();
    case u'5':
        return TRegistroTipo5::Le(Leitura);
    case u'7':
        if (ConfereLeiauteJudicial())
            LeJudicial();
        return;
    case u'8':
        if (ConfereLeiauteJudicial())
            TRegistroTipo8::Le(Leitura);
        return;
    case u'3':
    case u'6':
    case u'9':
        // In a delivery file these types pass without a message; in other files each gives a
        // warning.
        if (!P.ArquivoEntrega)
            Avisa(26);
        return;
    default:
        // Blank lines are skipped everywhere, unknown types only in a delivery file.
        if (Linhas.Vazia() || P.ArquivoEntrega)
            return;
        return Rejeita(27);
    }
}

int TImportacao::Executa(QString& NomeLogSaida) {
    // The three checks up to the creation of the log return before any line is read, and the log
    // name stays empty.
    if (!Linhas.Abre(P.Arquivo))
        return ErroAberturaArquivo;
    const qint64 Estimadas = Linhas.TamanhoArquivo() / BytesPorLinhaEstimada;
    const qint64 Livre = P.EspacoLivre ? P.EspacoLivre() : QStorageInfo(ObtemPastaDados()).bytesAvailable();
    if (Livre < Estimadas * EspacoPorLinha)
        return ErroEspacoDisco;
    if (!Log.CriaArquivos(NomeLogSemNi.toString()))
        return ErroGravacaoArquivo;

    // The gauge runs by lines of the estimate; an int holds any file the disk check lets through.
    const int Faixa = int(std::min<qint64>(Estimadas, std::numeric_limits<int>::max()));
    if (P.Gauge)
        P.Gauge->DefineFaixa(0, Faixa);
    qint64 Posicao = 0;
    // True only for a cancel; the end of the file, a read error or a failure leaves the loop with
    // false, and Parou tells them apart.
    const bool Cancelou = [&] {
        while (!Leitura.Falhou && !FalhaBanco) {
            if (CancelamentoPedido(P.Cancelar))
                return true;
            if (!Linhas.Avanca())
                break;
            // A file with more lines than estimated holds the gauge at its end instead of running
            // past it.
            if (P.Gauge)
                P.Gauge->DefinePosicao(int(std::min<qint64>(++Posicao, Faixa)));
            ProcessaMensagensPendentes();
            Despacha();
        }
        return false;
    }();
    const bool Parou = Cancelou || Leitura.Falhou || FalhaBanco || Linhas.Erro();
    if (Linhas.Erro())
        TErro::ExibeMensagem(QStringLiteral("Erro de acesso ao arquivo."), mtError, mbOK, 0);
    // A declaration marked as fund administrator should bring a type 4 record. The warning is
    // skipped when the run stopped early, since that record might still have followed.
    if (Velt.GetInAdmFC() == 1 && !LeuFundo && !Parou)
        ErroDoArquivo(TErro::ObtemMensagem(66), LinhaDeclarante, true);
    if (!Parou && P.Gauge)
        P.Gauge->DefinePosicao(Faixa);
    // Batches are completed before the statistics below are computed, and the file is closed
    // before it may be deleted, as Windows refuses to remove an open one.
    EncerraLotes();
    Linhas.Fecha();
    Log.Finaliza();
    NomeLogSaida = Log.GetNome();
    // Only the text this program unpacked is its own to delete.
    if (P.ArquivoEntrega) {
        const QString Proprio = LocalizaArquivo(ObtemPastaDados(), NomeArquivoDeclaracao.toString());
        // Compares the files themselves, not the path texts, so another spelling of the same path
        // still matches.
        if (!Proprio.isEmpty() && QFileInfo(Proprio) == QFileInfo(P.Arquivo))
            QFile::remove(Proprio);
    }
    if (!Parou && Armada) {
        if (P.Rotulo)
            P.Rotulo(QStringLiteral("Atualizando índices ..."));
        if (TColecaoVeltItem* Colecao = Velt.GetColecaoItens()) {
            if (P.Gauge)
                P.Gauge->DefineFaixa(0, 100);
            Colecao->AtualizaEstatisticas([&](int Percentual) {
                if (P.Gauge)
                    P.Gauge->DefinePosicao(Percentual);
            });
        }
    }
    // A cancel or a read error also returns 0; the user has already seen the message for the
    // latter.
    return Leitura.Falhou || FalhaBanco ? ErroGravacaoArquivo : 0;
}

} // namespace

int TArquivoVelt::Importa(const TParametrosImportacao& Parametros, TContadoresImportacao& Contadores,
                          QString& NomeLog) {
    // Cleared first, so an early return doesn't leave figures or a log name from a previous run.
    Contadores = {};
    NomeLog.clear();
    // TImportacao uses both pointers without checking them again.
    if (!Parametros.Alvo || !Parametros.Catalogo)
        return ErroAberturaArquivo;
    TImportacao Importacao(Parametros, Contadores);
    return Importacao.Executa(NomeLog);
}

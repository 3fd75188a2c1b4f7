/*
 * Writes the declarations of a list into one text work file, packs it together with a receipt file
 * and then saves the delivery data in the catalog. Gera drives the run: it checks destination and
 * disk room, has TGeracao write the records, loads the entries again to look for errors, builds
 * the header and hands over to CompactaDeclaracao. The record writers share one line counter and
 * one running Crc, which ends up in the receipt and is compared with the packing library's own.
 * The order matters: the receipt needs the final counts, totals and CRC, and the catalog is saved
 * only after packing succeeded.
 */
#include "ArquivoVelt.h"

#include "AnexoFC.h"
#include "ArquivoIni.h"
#include "ArquivoTexto.h"
#include "Cp1252.h"
#include "Dll.h"
#include "Erros.h"
#include "IBColecaoAnexo.h"
#include "IBColecaoVelt.h"
#include "IBColecaoVeltItem.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "Progresso.h"
#include "RegistroCabecalho.h"
#include "RegistroTipo1.h"
#include "RegistroTipo2.h"
#include "RegistroTipo3.h"
#include "RegistroTipoLinha.h"
#include "ResultadosArquivos.h"
#include "TotaisGeracao.h"
#include "Unidades.h"
#include "Util.h"
#include "Velt.h"
#include "VeltItem.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The work file's disk room: this much is kept free, and every line takes a record and its CR LF.
constexpr qint64 ReservaDisco = 102400;
constexpr qint64 BytesPorLinha = 730;
// The packing library takes a path of at most this many bytes.
constexpr int TamanhoMaximoCaminho = 376;

// The declaration of an entry of the list: the year, then the identifier without check digits.
bool CarregaEntrada(TColecaoVelt& Catalogo, TVelt& Velt, const QString& Entrada) {
    // The same object may be loaded for entry after entry, so what the previous one left is
    // cleared first.
    Velt.Limpa();
    // The responsible's fax and e-mail are optional: their absence is no load error.
    TResponsavel& Responsavel = *Velt.GetResponsavel();
    Responsavel.Fax.DDD.PermiteVazio = true;
    Responsavel.Fax.Numero.PermiteVazio = true;
    Responsavel.Email.PermiteVazio = true;
    // For the entry "2006123456780001" the year is 2006 and the identifier 123456780001. A shorter
    // identifier may be padded with blanks, which trimmed() removes.
    Velt.CarregaAnoRetencao(Entrada.left(4));
    Velt.GetDeclarante()->CarregaNiSemDV(Entrada.mid(4, 14).trimmed());
    return Catalogo.CarregaDeclaracao(Velt);
}

} // namespace

// The state of one writing run: the open work file, the counters and one writer of each record type.
class TArquivoVelt::TGeracao {
public:
    TGeracao(TArquivoVelt& Dono, const bool* Cancelado, IProgresso* Gauge, int Limite)
        : Dono(Dono), Cancelado(Cancelado), Gauge(Gauge), Limite(Limite) {}

    // Three things end a run: a cancel, a recorded error and the line limit. Gera tells them apart
    // afterwards, so this only answers whether to go on.
    bool Continua() const { return !CancelamentoPedido(Cancelado) && Erro == 0 && !LimiteAtingido; }
    // Whether one more line may be written; at the limit the run stops with lines left unwritten.
    bool Cabe() {
        // Contador is the number of lines so far, so with a limit of 1229 the call made at 1229
        // lines is the first refused. The flag then stays set and Continua is false for the rest
        // of the run. Call this only when a line is really waiting, or a run that just fits would
        // count as cut short.
        if (Contador >= Limite)
            LimiteAtingido = true;
        return Continua();
    }
    // Keeps the first error only, so that a later failure does not hide the cause.
    void Anota(quint16 Codigo) {
        if (Codigo != RegistroGravado && Erro == 0)
            Erro = Codigo;
    }

    // Writes one declaration: its type 1 record, its own items with their totals, then the annexes
    // of the kinds it is flagged for. The collections are released last because all these steps
    // read from them.
    void GravaDeclaracao(TVelt& Velt, const QString& ReciboRetificado) {
        if (!Cabe())
            return;
        Anota(Tipo1.Grava(Arquivo, Dono.Crc, Contador, Velt, ReciboRetificado, Dono.Recibo.get()));
        if (!Continua())
            return;
        // One key is carried by reference through all the codes of the declaration's own items;
        // GravaAnexos starts another one for each kind of annex.
        QByteArray Chave = ChaveInicial();
        // The declaration is passed twice because it is also the source of the items here; for an
        // annex the second argument is the annex.
        GravaGrupos(Velt, Velt, Chave, Tipo2,
                    [&](const TVeltItem&, int Linhas, const QString& Codigo, const TSomasGrupo& Somas) {
                        return Tipo3.Grava(Arquivo, Dono.Crc, Contador, Velt, Linhas, Codigo, Somas);
                    });
        if (Velt.GetInAdmFC() == 1)
            GravaAnexos(Velt, AnexoFundo);
        if (Velt.GetInAdvogado() == 1)
            GravaAnexos(Velt, AnexoJudicial);
        Velt.LiberaColecoes();
    }

    // Gera reads these results after the last declaration; they add up over the whole list and are
    // not reset between entries.
    TArquivoTexto Arquivo;
    int Contador = 0;
    int QtdePF = 0;
    int QtdePJ = 0;
    TTotaisGeracao Totais;
    quint16 Erro = 0;
    bool LimiteAtingido = false;

private:
    // The items of a source in code order, a beneficiary line for each and a total after each code.
    template <class TBeneficiario, class FTotal>
    void GravaGrupos(TVelt& Velt, TVeltAnexo& Fonte, QByteArray& Chave, TBeneficiario& Beneficiario,
                     FTotal&& GravaTotal) {
        // Without a collection the run fails instead of writing a declaration that lacks its
        // items.
        TColecaoVeltItem* Colecao = Fonte.GetColecaoItens();
        if (!Colecao) {
            Anota(ErroCompactacao);
            return;
        }
        // A group ends where the code changes, so the items must arrive sorted by code. In another
        // order one code would be split over several groups, each with its own total line.
        Colecao->DefineOrdem(TColecaoVeltItem::OrdemCodigo);
        Colecao->DefineLeituraInteira(true);
        Colecao->DefineModoSequencial(1);
        TVeltItem Item(&Velt, &Fonte);
        TErros Carga; // what the loaders object to is the verification's business
        Item.SetErros(&Carga);
        TSomasGrupo Somas;
        Colecao->CarregaPrimeiro(Item);
        // Each turn handles one code: the inner loop consumes its items and leaves the first item
        // of the next code loaded for the following turn.
        while (!Colecao->NoFim() && Continua()) {
            const QString Codigo = Item.CodigoRetencao.COD_RETENCAO;
            Somas.Zera();
            // The line counter before the group; the difference afterwards is the number of lines
            // the total reports. If it goes from 1 to 3, the total gets 2.
            const int Inicio = Contador;
            // Cabe comes last so that the limit is marked as reached only when an item of this
            // code is still waiting to be written.
            while (!Colecao->NoFim() && Item.CodigoRetencao.COD_RETENCAO == Codigo && Cabe()) {
                Anota(Beneficiario.Grava(Arquivo, Dono.Crc, Contador, Item, Chave, Totais, Somas));
                ++(Item.Beneficiario.GetTipoNi() == NiCpf ? QtdePF : QtdePJ);
                // Itens runs on over all declarations and annexes of the run, as the gauge covers
                // the whole list; without a gauge it is not counted.
                if (Gauge)
                    Gauge->DefinePosicao(++Itens);
                // Emptied before each load, so the objections of a long collection do not pile up.
                Carga.Limpa();
                Colecao->CarregaProximo(Item);
            }
            // Item has already moved past the group, so the code and sums come from the copies
            // kept for it. A run stopped inside the group gets no total line.
            if (Cabe())
                Anota(GravaTotal(Item, Contador - Inicio, Codigo, Somas));
        }
    }

    // The annexes of a kind, each with its items; all are read before any is written, since freeing
    // an annex's items ends the transaction the list is read in.
    void GravaAnexos(TVelt& Velt, quint8 Tipo) {
        TColecaoAnexo* Colecao = Velt.GetColecaoAnexos();
        if (!Colecao) {
            Anota(ErroCompactacao);
            return;
        }
        // With no fund annex the query is not even prepared. The judicial kind has no such
        // shortcut and simply finds an empty list.
        if (Tipo == AnexoFundo && Colecao->ContaAnexosTipo(AnexoFundo) == 0)
            return;
        std::vector<std::unique_ptr<TAnexoFC>> Anexos;
        Colecao->PreparaConsultaTipo(Tipo);
        auto Anexo = std::make_unique<TAnexoFC>(&Velt, Tipo);
        Colecao->CarregaPrimeiro(*Anexo);
        while (!Colecao->NoFim()) {
            // An annex enters the list only after the end test, so the object used for the load
            // that met the end is dropped.
            Anexos.push_back(std::move(Anexo));
            Anexo = std::make_unique<TAnexoFC>(&Velt, Tipo);
            if (Tipo == AnexoJudicial)
                Colecao->CarregaProximoAlternativo(*Anexo);
            else
                Colecao->CarregaProximo(*Anexo);
        }
        // Shared by all annexes of this kind, not restarted for each one.
        QByteArray Chave = ChaveInicial();
        for (const std::unique_ptr<TAnexoFC>& a : Anexos) {
            if (!Cabe())
                break;
            if (Tipo == AnexoFundo) {
                // An annex's own record comes before its items: type 4 is followed by types 5 and
                // 6, and in the other branch type 7 by types 8 and 9.
                Anota(Tipo4.Grava(Arquivo, Dono.Crc, Contador, *a, Dono.Recibo.get()));
                if (Continua())
                    GravaGrupos(Velt, *a, Chave, Tipo5,
                                [&](const TVeltItem& Item, int Linhas, const QString& Codigo,
                                    const TSomasGrupo& Somas) {
                                    return Tipo6.Grava(Arquivo, Dono.Crc, Contador, Item, Linhas, Codigo,
                                                       Somas);
                                });
            } else {
                Anota(Tipo7.Grava(Arquivo, Dono.Crc, Contador, *a));
                if (Continua())
                    GravaGrupos(Velt, *a, Chave, Tipo8,
                                [&](const TVeltItem& Item, int Linhas, const QString& Codigo,
                                    const TSomasGrupo& Somas) {
                                    return Tipo9.Grava(Arquivo, Dono.Crc, Contador, Item, Linhas, Codigo,
                                                       Somas);
                                });
            }
            a->LimpaAnexo();
            a->LiberaColecoes();
        }
    }

    TArquivoVelt& Dono;
    const bool* Cancelado;
    IProgresso* Gauge;
    // The number of lines the disk has room for, worked out by Gera.
    int Limite;
    int Itens = 0;
    TRegistroTipo1 Tipo1;
    TRegistroTipo2 Tipo2;
    TRegistroTipo3 Tipo3;
    TRegistroTipo4 Tipo4;
    TRegistroTipo5 Tipo5;
    TRegistroTipo6 Tipo6;
    TRegistroTipo7 Tipo7;
    TRegistroTipo8 Tipo8;
    TRegistroTipo9 Tipo9;
};

TArquivoVelt::TArquivoVelt()
    : ErrosTrabalho(std::make_unique<TErros>()), VeltTrabalho(std::make_unique<TVelt>()) {
    // The loaders report into ErrosTrabalho, which Gera clears before each entry.
    VeltTrabalho->SetErros(ErrosTrabalho.get());
    const QString Pasta = ObtemPastaDados();
    // The old receipt is deleted before the new one is opened, so no key of an earlier run
    // survives in it.
    ApagaArquivo(Pasta, NomeArquivoRecibo.toString());
    Recibo = std::make_unique<TArquivoIni>(CaminhoArquivo(Pasta, NomeArquivoRecibo.toString()));
}

TArquivoVelt::~TArquivoVelt() = default;

// Fills the receipt that is packed with the declaration. It must run after the last record, when
// counts, totals and CRC are final, and before CompactaDeclaracao adds the receipt to the package.
void TArquivoVelt::GravaReciboIni(int QtdePF, int QtdePJ, TVelt& Velt, const TTotaisGeracao& Totais) {
    const auto Grava = [this](const char* Secao, const char* Chave, const QString& Valor) {
        Recibo->GravaTexto(QString::fromLatin1(Secao), QString::fromLatin1(Chave), Valor);
    };
    const TContribuinte& Declarante = *Velt.GetDeclarante();
    const TNatureza* Natureza = Velt.GetNatureza();
    Grava("Declarante", "IN_PF_PJ",
          Declarante.GetTipoNi() == NiCpf ? QStringLiteral("1") : QStringLiteral("2"));
    Grava("Declarante", "NR_DECLAR", Declarante.GetNiFormatado());
    Grava("Declarante", "NM_DECLAR", Declarante.Nome.GetTexto());
    // A declaration without a nature gets an empty value, but the key is still written.
    Grava("Declarante", "TP_DECLAR", Natureza ? QString::number(Natureza->GetCodigo()) : QString());

    TResponsavel& Responsavel = *Velt.GetResponsavel();
    Grava("Responsavel", "NM_RESP", Responsavel.Nome.GetTexto());
    Grava("Responsavel", "CPF_RESP", Responsavel.GetNiFormatado());
    Grava("Responsavel", "TEL_RESP", Responsavel.Telefone.Numero.GetTextoFormatado());
    Grava("Responsavel", "FAX_RESP", Responsavel.Fax.Numero.GetTextoFormatado());
    Grava("Responsavel", "EMAIL_RESP", Responsavel.Email.GetTexto());
    Grava("Responsavel", "DDD_RESP", Responsavel.Telefone.DDD.GetTexto());

    const QDateTime Agora = QDateTime::currentDateTime();
    Grava("Declaracao", "DT_GERACAO", Agora.date().toString(QStringLiteral("dd/MM/yyyy")));
    Grava("Declaracao", "HR_GERACAO", Agora.time().toString(QStringLiteral("hh:mm:ss")));
    Grava("Declaracao", "NR_BENEF_PF", QString::number(QtdePF));
    Grava("Declaracao", "NR_BENEF_PJ", QString::number(QtdePJ));

    Grava("Valores", "VL_REND", TextoValorRecibo(Totais.Rendimento));
    Grava("Valores", "VL_DEDUC", TextoValorRecibo(Totais.Deducao));
    Grava("Valores", "VL_IMPOSTO", TextoValorRecibo(Totais.Imposto));
    Grava("ValoresSJ", "VL_COMP_AT", TextoValorRecibo(Totais.CompensacaoAnoCalendario));
    Grava("ValoresSJ", "VL_COMP_ANT", TextoValorRecibo(Totais.CompensacaoAnosAnteriores));
    Grava("ValoresSJ", "VL_REND", TextoValorRecibo(Totais.RendimentoSuspenso));
    Grava("ValoresSJ", "VL_DEDUC", TextoValorRecibo(Totais.DeducaoSuspensa));
    Grava("ValoresSJ", "VL_IMPOSTO", TextoValorRecibo(Totais.ImpostoSuspenso));
    Grava("ValoresSJ", "VL_DEPOSITO", TextoValorRecibo(Totais.Depositos));

    const bool Especial = Velt.GetInEncerra() == 1;
    Grava("Declaracao", "AN_RETENCAO", Velt.GetAnoRetencao());
    Grava("Declaracao", "ENCERRA", Especial ? QStringLiteral("SIM") : QStringLiteral("NAO"));
    // The event's date and type are written only for a special declaration; otherwise the two keys
    // are absent.
    if (Especial) {
        Grava("Declaracao", "DT_EVENTO", Velt.GetDataEvento());
        Grava("Declaracao", "TP_EVENTO", QString::number(Velt.TipoEvento));
    }
    // Ten digits hold the largest 32-bit value, 4294967295; a smaller one such as 12345 becomes
    // 0000012345. The same text goes under both keys.
    const QString Crc = PreencheZeros(qint64(CrcFinal()), 10);
    Grava("Declaracao", "CRC", Crc);
    Grava("Declaracao", "HASH_DECL", Crc);
}

// Returns GeracaoConcluida when the file was delivered, otherwise the code of what stopped the
// run. NomeArquivo is set only once CompactaDeclaracao has built the path, so an earlier return
// leaves it as the caller passed it.
int TArquivoVelt::Gera(QString& NomeArquivo, const bool* Cancelado, TVelt& Velt, TColecaoVelt& Catalogo,
                       IProgresso* GaugeCompactacao, IProgresso* GaugeLinhas, const QStringList& Lista,
                       QChar Unidade, const QString& Diretorio, QString Estabelecimento, const QString& UF,
                       const QString& ReciboRetificado, bool Disquete, int EstimativaLinhas) {
    // A run that ended early must not leave its funds in the next header.
    RaizesFundos().clear();
    // The CRC accumulates over all lines of a run, so it has to start afresh with each one.
    Crc = -1;
    Cabecalho.clear();
    // Kept in the object because CompactaDeclaracao reads it from there.
    this->GaugeCompactacao = GaugeCompactacao;
    // The delivery path is built from these: nothing else may reach it.
    if (!Estabelecimento.isEmpty() && (Estabelecimento.size() != 4 || !SoDigitos(Estabelecimento)))
        return ErroCompactacao;
    // An unknown or read-only unit is refused before the work file is created.
    const std::optional<TUnidade> Destino = Unidades().Unidade(Unidade);
    if (!Destino || !Destino->Gravavel())
        return ErroCompactacao;

    const QString PastaDados = ObtemPastaDados();
    // With 1000000 bytes free, 897600 remain after the reserve and 1229 lines fit. With less than
    // the reserve free the limit is zero or negative, and the test below refuses even an estimate
    // of 0.
    const qint64 Limite = (Unidades().EspacoLivre(PastaDados) - ReservaDisco) / BytesPorLinha;
    if (EstimativaLinhas >= Limite)
        return ErroEspacoDisco;

    const QString CaminhoDeclaracao = CaminhoArquivo(PastaDados, NomeArquivoDeclaracao.toString());
    // The line counter is an int, so a very large disk must not overflow the limit.
    TGeracao Geracao(*this, Cancelado, GaugeLinhas, int(std::min<qint64>(Limite, INT_MAX)));
    if (!CriaArquivoTexto(Geracao.Arquivo, CaminhoDeclaracao))
        return ErroGravacaoArquivo;
    // Whatever stops the run, nothing is delivered from a work file left behind.
    const auto Descarta = [&](int Resultado) {
        Geracao.Arquivo.Fecha();
        ApagaArquivo(CaminhoDeclaracao);
        return Resultado;
    };
    if (GaugeLinhas) {
        GaugeLinhas->DefineFaixa(0, EstimativaLinhas);
        GaugeLinhas->DefinePosicao(0);
    }

    const TContribuinte& Declarante = *Velt.GetDeclarante();
    const bool Pessoa = Declarante.GetTipoNi() == NiCpf;
    // A company without a given establishment takes the branch part of its own identifier; a
    // person has none.
    if (!Pessoa && Estabelecimento.isEmpty())
        Estabelecimento = TNi::ObtemFilial(Declarante.GetNiFormatado(), true);
    const int Largura = Pessoa ? 9 : 8;

    int Encontradas = 0;
    TVelt& Trabalho = *VeltTrabalho;
    for (const QString& Entrada : Lista) {
        ProcessaMensagensPendentes();
        if (!Geracao.Continua())
            break;
        ErrosTrabalho->Limpa();
        // An entry that cannot be loaded is passed over here and does not count as found; the
        // second pass over the list looks at the errors its loading records.
        if (!CarregaEntrada(Catalogo, Trabalho, Entrada))
            continue;
        ++Encontradas;
        Geracao.GravaDeclaracao(Trabalho, ReciboRetificado);
    }
    // Stopping at the limit leaves the file incomplete, so it counts as a write error, unless a
    // writer's own error came first.
    if (Geracao.LimiteAtingido && Geracao.Erro == 0)
        Geracao.Erro = ErroGravacaoArquivo;
    if (Geracao.Erro != 0)
        return Descarta(Geracao.Erro);
    if (CancelamentoPedido(Cancelado))
        return Descarta(GeracaoCancelada);
    // Tested after the cancel, because a run cancelled before its first entry has found none
    // either and would be reported as a missing declaration.
    if (Encontradas == 0)
        return Descarta(ErroVeltInexistente);
    if (GaugeLinhas)
        GaugeLinhas->DefinePosicao(EstimativaLinhas);

    // A declaration that no longer loads cleanly is not delivered.
    for (const QString& Entrada : Lista) {
        // Fresh objects for each entry, so an error found here belongs to this entry alone. The
        // first one is shown and its code returned.
        TErros Erros;
        TVelt Carregada;
        Carregada.SetErros(&Erros);
        CarregaEntrada(Catalogo, Carregada, Entrada);
        if (Erros.QtdeErros() > 0) {
            Erros.GetErro(0)->Exibe();
            return Descarta(Erros.GetErro(0)->Codigo);
        }
    }

    // A company gives 8 digits plus 4 of the establishment, 12345678 and 0001, and two check
    // digits complete the 14. A person gives 9 digits and, with no establishment, ends up with 11.
    const QString Raiz = Declarante.GetNiSemDV().left(Largura);
    const QString Base = Raiz + Estabelecimento;
    const QString Identificador = Base + TNiContribuinte::CalculaDVNi(Base);
    const QDateTime Agora = QDateTime::currentDateTime();
    // What the catalog will hold once the file is delivered.
    const auto Marca = [&](TVelt& v) {
        v.GetEstabelecimentoResponsavel()->CarregaNiSemDV(Base);
        v.SetDataGeracao(Agora);
        v.SetNrEstabes(int(Lista.size()));
    };

    TErros ErrosEstabelecimento;
    TVelt Estabelecimento0;
    Estabelecimento0.SetErros(&ErrosEstabelecimento);
    TVelt* Entregue = &Velt;
    // Receipt and header describe the establishment's stored declaration when it loads, otherwise
    // the caller's. The year is that of the list's last entry, which Trabalho still holds.
    if (CarregaEntrada(Catalogo, Estabelecimento0, Trabalho.GetAnoRetencao() + Base)) {
        Marca(Estabelecimento0);
        Entregue = &Estabelecimento0;
    }
    GravaReciboIni(Geracao.QtdePF, Geracao.QtdePJ, *Entregue, Geracao.Totais);
    TRegistroCabecalho Registro(&Catalogo, Estabelecimento, UF, *Entregue);
    Registro.DefineTotais(Geracao.Totais, Geracao.QtdePF + Geracao.QtdePJ);
    // Monta fills Cabecalho, which is handed to the packing library; a result other than 0 ends
    // the run before anything is packed.
    if (const quint16 r = Registro.Monta(*Entregue, Cabecalho, ReciboRetificado.left(10)); r != 0)
        return Descarta(r);

    // Closed here so that a failure in writing the last data is noticed, and so that the size read
    // next is the complete one.
    if (!Geracao.Arquivo.Fecha())
        return Descarta(ErroGravacaoArquivo);
    // The room asked for at the destination is the size of the work file before packing.
    if (Unidades().EspacoLivre(Destino->Raiz) < QFileInfo(CaminhoDeclaracao).size())
        return Descarta(ErroEspacoDisco);

    const int Resultado =
        CompactaDeclaracao(NomeArquivo, CaminhoDeclaracao, Trabalho.GetAnoRetencao(), Disquete, Identificador,
                           Unidade, Diretorio, Entregue->GetInRetific() == u"R",
                           Entregue->GetInEncerra() == 1, Pessoa, Cabecalho, Geracao.Arquivo);
    if (Resultado != GeracaoConcluida)
        return Descarta(Resultado);

    // Read from the receipt after packing; 0 when the key is not there.
    const int Volumes = Recibo->LeInteiro(QStringLiteral("Declaracao"), QStringLiteral("VOLUMES"), 0);
    // Reached only after a successful delivery, so a failed or cancelled run leaves the catalog's
    // delivery data as it was. Each entry is loaded again, marked and saved.
    for (const QString& Entrada : Lista) {
        TErros Erros;
        TVelt Carregada;
        Carregada.SetErros(&Erros);
        if (!CarregaEntrada(Catalogo, Carregada, Entrada))
            continue;
        Marca(Carregada);
        Carregada.SetNrDisquetes(Volumes);
        Catalogo.SalvaDeclaracao(Carregada);
    }
    // The caller's object gets the same marks in memory, to agree with what was saved; it is not
    // saved here itself.
    Marca(Velt);
    Velt.SetNrDisquetes(Volumes);
    return Resultado;
}

// Builds the name and folder of the delivered file, asks before overwriting, packs receipt and
// declaration, and checks the CRC. It closes the work file on every path but does not delete it;
// on failure Gera does.
int TArquivoVelt::CompactaDeclaracao(QString& NomeArquivo, const QString& CaminhoDeclaracao,
                                     const QString& Ano, bool Disquete, const QString& Identificador,
                                     QChar Unidade, const QString& /*Diretorio*/, bool Retificadora,
                                     bool Especial, bool Pessoa, const QString& Cabecalho,
                                     TArquivoTexto& Arquivo) {
    const std::optional<TUnidade> Destino = Unidades().Unidade(Unidade);
    // Identifier and year become parts of the file name and folders, so only digits are accepted.
    if (Identificador.isEmpty() || !SoDigitos(Identificador) || Ano.size() != 4 || !SoDigitos(Ano) ||
        !Destino || !Destino->Gravavel()) {
        Arquivo.Fecha();
        return ErroCompactacao;
    }
    // Only a real diskette takes the file at its root; any other volume gets the folder tree.
    Disquete = Disquete && Destino->Tipo == TTipoUnidade::Disquete;
    // For example 12345678000195-VELT-2007-2006-ORIGI-NORMAL. The last part depends on the person
    // or company kind only when the declaration is special.
    const QString Nome = Identificador + QStringLiteral("-VELT-2007-") + Ano +
                         (Retificadora ? QStringLiteral("-RETIF") : QStringLiteral("-ORIGI")) +
                         (!Especial ? QStringLiteral("-NORMAL")
                          : Pessoa  ? QStringLiteral("-ESPOLIOSAIDA")
                                    : QStringLiteral("-EXTINCAO"));
    const QString NomeDec = Nome + ExtensaoDeclaracao.toString();
    QString Pasta = Destino->Raiz;
    if (!Disquete)
        for (const QString& Parte :
             {QStringLiteral("Declaracoes Gravadas OKV"), QStringLiteral("Velt2007"), Identificador, Ano})
            Pasta = CaminhoPasta(Pasta, Parte);
    QString Caminho = CaminhoArquivo(Pasta, NomeDec);
    // Set before the checks below, so the caller knows the path even when one of them refuses it.
    NomeArquivo = QDir::toNativeSeparators(Caminho);

    // A negative value means go on; any result from 0 up ends the method before packing.
    int Resultado = -1;
    if (!Disquete && ArquivoExiste(Pasta, NomeDec) &&
        TErro::ExibeMensagem(QStringLiteral("Esta declaração já foi gravada, deseja sobrescrevê-la?"),
                             mtConfirmation, mbYes | mbNo, 0) != mrYes)
        Resultado = GeracaoCancelada;
    // Tested after the question and overrides its answer: even a Yes to overwriting does not
    // replace a declaration whose receipt is already in the folder.
    if (ArquivoExiste(Pasta, Nome + ExtensaoRecibo.toString()))
        Resultado = ErroReciboExistente;
    Arquivo.Fecha();
    if (Resultado >= 0) {
        ProcessaMensagensPendentes();
        return Resultado;
    }

    // The limit counts bytes, not characters: an accented letter takes two in UTF-8. The length is
    // tested first, so a path that is too long creates no folder and adds no file to the package.
    QByteArray Bytes = Caminho.toUtf8();
    if (Bytes.size() > TamanhoMaximoCaminho || !QDir().mkpath(Pasta) ||
        !AdicionaArquivo(
            CaminhoArquivo(ObtemPastaDados(), NomeArquivoRecibo.toString()).toUtf8().constData()) ||
        !AdicionaArquivo(CaminhoDeclaracao.toUtf8().constData()))
        return ErroCompactacao;

    if (GaugeCompactacao) {
        GaugeCompactacao->DefineFaixa(0, 100);
        GaugeCompactacao->DefinePosicao(0);
    }
    // One byte longer than the longest accepted path and filled with zeros, so the copied text
    // stays terminated.
    char Buffer[TamanhoMaximoCaminho + 1] = {};
    std::memcpy(Buffer, Bytes.constData(), std::size_t(Bytes.size()));
    // CP1252 uses one byte per character, so the cut cannot split one.
    const QByteArray TextoCabecalho = ParaCp1252(Cabecalho).left(TamanhoMaximoCaminho);
    uint8_t Pacote;
    {
        // A Cancel pressed while packing must reach the library.
        const TProgressoExterno Progresso(GaugeCompactacao);
        Pacote = ComprimirVelt(Buffer, &TProgressoExterno::Informa,
                               TextoCabecalho.isEmpty() ? nullptr : TextoCabecalho.constData());
    }
    // The path is read back from the buffer, so if the library changed it, the changed one is
    // reported and, on a CRC error, deleted.
    Caminho = QString::fromUtf8(Buffer);
    NomeArquivo = QDir::toNativeSeparators(Caminho);
    // The library answers 1 for done and 2 for cancelled; any other value counts as a failure.
    Resultado = Pacote == 1 ? GeracaoConcluida : Pacote == 2 ? GeracaoCancelada : ErroCompactacao;

    // Compares the CRC the library reports with the one accumulated while writing. The cast makes
    // both unsigned, so a negative value with the same bits still matches.
    if (Resultado == GeracaoConcluida && quint32(ObtemCRCDeclaracao()) != CrcFinal()) {
        // A file with a wrong CRC must never be transmitted.
        Resultado = ErroCrc;
        // If the bad file cannot be removed, a separate code is returned and the user is warned,
        // because the file is still at the destination.
        if (!ApagaArquivo(Caminho)) {
            Resultado = ErroCrcNaoApagado;
            TErro::ExibeMensagem(
                QStringLiteral("Não foi possível apagar o arquivo gerado, mas o mesmo não deve ser "
                               "transmitido pois possui erro de CRC"),
                mtError, mbOK, 0);
        }
    }
    ProcessaMensagensPendentes();
    return Resultado;
}

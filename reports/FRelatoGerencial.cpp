/*
 * Prints one fixed-layout block for each declaration of a catalog that can be loaded.
 * ImprimeRelatorioGerencial gives the form the catalog, a fresh error list and one working
 * declaration; the before-print handler then copies all keys into Chaves, and each request for
 * data opens the next key, fills the labels and returns true until the keys run out. Atual counts
 * the keys tried and Registros the blocks delivered, so the two part when a declaration does not
 * load. The single Velt is reused, so it must be emptied before each key is set.
 */
#include "FRelatoGerencial.h"

#include "Erros.h"
#include "ExecucaoRelatorio.h"
#include "FontesRelato.h"
#include "IBColecaoAnexo.h"
#include "IBColecaoBeneficiario.h"
#include "IBColecaoVelt.h"
#include "Preview.h"
#include "Util.h"
#include "Velt.h"
#include "db/BancoFb.h"

#include <QFileInfo>

TFoRelatoGerencial* FoRelatoGerencial = nullptr;

namespace {

// The left column runs from 0 to 360 with its values at 200, the right one from 360 to 698 with
// its values at 566.
constexpr qreal Largura = 698;
constexpr qreal XValor = 200;
constexpr qreal XDireita = 360;
// Past the widest caption of the right column, "CPF do responsável perante CNPJ:".
constexpr qreal XValorDireita = 566;

// A title and its value, in one of the two columns of the block.
TRotulo& Par(TBanda& Banda, qreal Y, bool Direita, const QString& Titulo) {
    const qreal x = Direita ? XDireita : 0;
    const qreal v = Direita ? XValorDireita : XValor;
    // The caption starts 8 in from its column and stops 2 short of the value: on the left 8 + 190
    // = 198 against 200, on the right 368 + 196 = 564 against 566.
    const TRotulo& Legenda = Rotulo(Banda, {x + 8, Y, v - x - 10, 14}, Titulo, 8, true);
    TRotulo& Valor = Rotulo(Banda, {v, Y, (Direita ? Largura : XDireita) - v - 4, 14}, {}, 8);
    ValorAposTitulo(Legenda, Valor);
    return Valor;
}

// Money lines up on its last digit, as an accountant reads a column of sums.
TRotulo& ParMoeda(TBanda& Banda, qreal Y, bool Direita, const QString& Titulo) {
    TRotulo& Valor = Par(Banda, Y, Direita, Titulo);
    Valor.Alinhamento = Qt::AlignRight;
    return Valor;
}

} // namespace

QString TextoMoeda(qint64 Valor) {
    // The amount goes through unscaled, so it must already be in TMonetario's own unit; plain
    // cents would come out a hundred times too small.
    return QStringLiteral("R$ ") + TMonetario::FormataValor(Valor, 2, true);
}

QString TextoDataHora(const QDateTime& Momento) {
    if (!Momento.isValid())
        return {};
    const QDate d = Momento.date();
    const QTime t = Momento.time();
    // Each part is padded by hand, which keeps the text independent of the locale: 5 March 2007,
    // 9:04:07 gives "05/03/2007 09:04:07".
    return QStringLiteral("%1/%2/%3 %4:%5:%6")
        .arg(d.day(), 2, 10, QChar(u'0'))
        .arg(d.month(), 2, 10, QChar(u'0'))
        .arg(d.year(), 4, 10, QChar(u'0'))
        .arg(t.hour(), 2, 10, QChar(u'0'))
        .arg(t.minute(), 2, 10, QChar(u'0'))
        .arg(t.second(), 2, 10, QChar(u'0'));
}

// The bands and labels are references, bound in the order the class declares them: the report,
// then its bands, then the labels placed on them. A label declared ahead of its band would be
// built on a reference not yet bound.
TFoRelatoGerencial::TFoRelatoGerencial(QWidget* Dono)
    : QWidget(Dono), QRBCabecPagina(QRRelatoGerencial.Banda(TTipoBanda::CabecalhoPagina, 98)),
      QRBand1(QRRelatoGerencial.Banda(TTipoBanda::Detalhe, 220)),
      QRBand4(QRRelatoGerencial.Banda(TTipoBanda::RodapePagina, 27)),
      QRLVersao(Rotulo(QRBand4, {Largura - 150, 8, 150, 14}, {}, 8, false, Qt::AlignRight)),
      QRLDeclarante(Par(QRBand1, 8, false, QStringLiteral("Declarante:"))),
      QRLTituloNome(Rotulo(QRBand1, {XDireita + 8, 8, XValorDireita - XDireita - 10, 14}, {}, 8, true)),
      QRLNome(Rotulo(QRBand1, {XDireita + 8, 24, Largura - XDireita - 12, 14}, {}, 8)),
      QRLAno(Par(QRBand1, 46, false, QStringLiteral("Ano-Calendário:"))),
      QRLDataGravacao(Par(QRBand1, 46, true, QStringLiteral("Data de Gravação:"))),
      QRLTituloEncerra(Rotulo(QRBand1, {8, 68, XValor - 10, 14}, {}, 8, true)),
      QRLEncerra(Rotulo(QRBand1, {XValor, 68, 60, 14}, {}, 8)),
      QRLVolumes(Par(QRBand1, 68, true, QStringLiteral("Nº de volumes:"))),
      QRLTipo(Par(QRBand1, 90, false, QStringLiteral("Tipo:"))),
      QRLRespCnpj(Par(QRBand1, 90, true, QStringLiteral("CPF do responsável perante CNPJ:"))),
      QRLResponsavel(Rotulo(QRBand1, {XValor, 112, Largura - XValor - 4, 14}, {}, 8)),
      QRLQtdeBenef(Par(QRBand1, 134, false, QStringLiteral("Qtde. Beneficiários:"))),
      QRLQtdeFundos(Par(QRBand1, 134, true, QStringLiteral("Qtde. Fundos/Clubes:"))),
      QRLQtdeProcessos(Par(QRBand1, 156, true, QStringLiteral("Qtde. Processos:"))),
      QRLRendimentos(ParMoeda(QRBand1, 156, false, QStringLiteral("Rendimentos Tributáveis:"))),
      QRLDeducoes(ParMoeda(QRBand1, 178, false, QStringLiteral("Deduções:"))),
      QRLImposto(ParMoeda(QRBand1, 178, true, QStringLiteral("Imposto Retido na Fonte:"))) {
    IniciaFormRelatorio(*this, QStringLiteral("FoRelatoGerencial"), QRRelatoGerencial,
                        QStringLiteral("QRRelatoGerencial"), QPageLayout::Portrait, 12.7);
    QRRelatoGerencial.Titulo = QStringLiteral("Relatório Gerencial");
    QRRelatoGerencial.ImprimeSeVazio = false;
    Rotulo(QRBand1, {8, 112, XValor - 10, 14}, QStringLiteral("Responsável pelo Preenchimento:"), 8, true);
    // The frame spans 2 to 206, around the last row, which ends at 178 + 14 = 192; the band's
    // remaining 14 up to 220 separate one block from the next.
    QRBand1.Adiciona<TForma>({0, 2, Largura, 204});

    QRBCabecPagina.Adiciona<TImagemRelatorio>({0, 10, 64, 64}).Figura = FiguraListagem();
    Rotulo(QRBCabecPagina, {0, 30, Largura, 26}, QStringLiteral("Relatório Gerencial"), 14, true,
           Qt::AlignHCenter);
    QRBCabecPagina.Adiciona<TForma>({0, 88, Largura, 2}).Tipo = TForma::LinhaHorizontal;
    QRBand4.Adiciona<TForma>({0, 0, Largura, 2}).Tipo = TForma::LinhaHorizontal;
    TDataImpressao& Data = QRBand4.Adiciona<TDataImpressao>({0, 8, 150, 14});
    Data.Prefixo = QStringLiteral("Data: ");
    Data.Fonte = QRLVersao.Fonte;
    TNumeroPagina& Pagina = QRBand4.Adiciona<TNumeroPagina>({Largura / 2 - 75, 8, 150, 14});
    Pagina.Prefixo = QStringLiteral("Página ");
    Pagina.Fonte = QRLVersao.Fonte;
    Pagina.Alinhamento = Qt::AlignHCenter;

    QRRelatoGerencial.AntesImprimir = [this] { QRRelatoGerencialBeforePrint(); };
    QRRelatoGerencial.NecessitaDados = [this] { return QRRelatoGerencialNeedData(); };
}

// Velt is null when the form was never handed its data. Velt is declared after Erros and so
// destroyed before it, which keeps the error list it points to alive until the declaration is
// gone.
TFoRelatoGerencial::~TFoRelatoGerencial() {
    if (Velt)
        Velt->LiberaColecoes();
}

// Resets all counters, so the report can be run again on the same form.
void TFoRelatoGerencial::QRRelatoGerencialBeforePrint() {
    QRLVersao.Texto = VersaoPrograma.toString();
    // The keys first: opening a declaration moves the catalog's own query.
    Chaves.clear();
    Atual = 0;
    Registros = 0;
    if (ColecaoVelt) {
        TVelt Lida;
        ColecaoVelt->CarregaPrimeiro(Lida);
        // The end is tested before a key is taken, so an empty catalog leaves Chaves empty and the
        // first request for data ends the report.
        while (!ColecaoVelt->NoFim()) {
            Chaves.push_back(Lida.GetVeltDK());
            ColecaoVelt->CarregaProximo(Lida);
        }
        Lida.LiberaColecoes();
    }
    ConectaSePedido(Conecta);
}

bool TFoRelatoGerencial::QRRelatoGerencialNeedData() {
    while (Atual < Chaves.size()) {
        // Each declaration with collections of its own on its own database.
        Velt->LiberaColecoes();
        Velt->Limpa();
        // Atual moves on before the load is tried, so a key that fails is not tried again.
        Velt->SetVeltDK(Chaves[Atual++]);
        // A declaration that does not load gets no block and is not counted in Registros; the loop
        // goes on to the next key.
        if (!ColecaoVelt->CarregaDeclaracao(*Velt))
            continue;
        PreencheBlocoDeclaracao(*Velt);
        ++Registros;
        // The third block of 8 keys shows 3 * 100 / 8 = 37. Skipped keys keep this below 100,
        // hence the explicit 100 once the keys are used up.
        QRRelatoGerencial.DefineProgresso(int(qint64(Registros) * 100 / qint64(Chaves.size())));
        return true;
    }
    QRRelatoGerencial.DefineProgresso(100);
    return false;
}

// The same labels serve every block, so each text that varies is assigned on every call; one set
// only under a condition would carry over from the previous declaration.
void TFoRelatoGerencial::PreencheBlocoDeclaracao(TVelt& v) {
    const TContribuinte& Declarante = *v.GetDeclarante();
    const bool Pessoa = EhPessoa(Declarante);
    QRLDeclarante.Texto = Declarante.GetNiFormatado();
    QRLTituloNome.Texto = Pessoa ? QStringLiteral("Nome:") : QStringLiteral("Nome Empresarial:");
    QRLNome.Texto = Declarante.Nome.GetTexto();
    QRLAno.Texto = v.GetAnoRetencao();
    QRLDataGravacao.Texto = TextoDataHora(v.GetDataGeracao());
    QRLTituloEncerra.Texto =
        Pessoa ? QStringLiteral("Espólio/Saída Definitiva do País:") : QStringLiteral("Extinção:");
    QRLEncerra.Texto = v.GetInEncerra() == 1 ? QStringLiteral("SIM") : QStringLiteral("NÃO");
    QRLVolumes.Texto = QString::number(v.GetNrDisquetes());
    QRLTipo.Texto = v.GetInRetific() == u"R" ? QStringLiteral("Retificadora") : QStringLiteral("Original");
    QRLRespCnpj.Texto = v.GetRespCnpj()->GetNiFormatado();
    const TResponsavel& r = *v.GetResponsavel();
    // The trim drops the joining space when the identifier or the name is empty.
    QRLResponsavel.Texto = (r.GetNiFormatado() + u' ' + r.Nome.GetTexto()).trimmed();
    TColecaoBeneficiario* Beneficiarios = v.GetColecaoBeneficiarios();
    // A declaration without the collection counts as 0, here and for the annexes below.
    QRLQtdeBenef.Texto = QString::number(Beneficiarios ? Beneficiarios->ObtemTotal() : 0);
    TColecaoAnexo* Anexos = v.GetColecaoAnexos();
    // Funds and court processes share one annex collection and are told apart by annex type.
    QRLQtdeFundos.Texto = QString::number(Anexos ? Anexos->ContaAnexosTipo(AnexoFundo) : 0);
    QRLQtdeProcessos.Texto = QString::number(Anexos ? Anexos->ContaAnexosTipo(AnexoJudicial) : 0);
    const TResumo& Total = *v.GetResumoTotal();
    QRLRendimentos.Texto = TextoMoeda(Total.TotRend.GetValor());
    QRLDeducoes.Texto = TextoMoeda(Total.TotDed.GetValor());
    QRLImposto.Texto = TextoMoeda(Total.TotIrrf.GetValor());
}

void ImprimeRelatorioGerencial(TColecaoVelt& ColecaoVelt, bool Visualizar) {
    // The report opens every declaration's database in turn; the one open before comes back.
    const TBancoFb* Banco = TColecao::ObtemBancoDeclaracao();
    // Only the file name is kept, since that is what is handed back to AbreBancoDeclaracao; it
    // stays empty when no database was connected, and then nothing is reopened.
    const QString Aberto =
        Banco && Banco->EstaConectado() ? QFileInfo(Banco->GetArquivo()).fileName() : QString();
    // Stays false when the callback does not run, as with a refused second request; no database
    // was switched then, so none is reopened.
    bool Executado = false;
    ExecutaFormRelatorio(FoRelatoGerencial, Visualizar, [&](TFoRelatoGerencial& f) {
        Executado = true;
        f.ColecaoVelt = &ColecaoVelt;
        f.Erros = std::make_unique<TErros>();
        f.Velt = std::make_unique<TVelt>();
        // Velt gets a plain pointer to the list, which the form goes on owning.
        f.Velt->SetErros(f.Erros.get());
        return &f.QRRelatoGerencial;
    });
    if (Executado && !Aberto.isEmpty())
        ColecaoVelt.AbreBancoDeclaracao(Aberto, false);
}

#include "FCalculaResumo.h"

#include "AnexoFC.h"
#include "Erros.h"
#include "IBColecaoAnexo.h"
#include "IBColecaoResumo.h"
#include "IBColecaoVeltItem.h"
#include "InstanciaUnica.h"
#include "RecursosBanco.h"
#include "Velt.h"
#include "VeltItem.h"
#include "db/TransacaoFb.h"

#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <memory>
#include <vector>

TFoCalculaResumo* FoCalculaResumo = nullptr;

namespace {

// The declaration's own transaction lent to the work copy, and taken back before the copy is freed.
class TRecursosEmprestados : public TRecursosBanco {
public:
    explicit TRecursosEmprestados(TTransacaoFb* Emprestada) { Transacao.reset(Emprestada); }
    ~TRecursosEmprestados() override { (void)Transacao.release(); }
};

} // namespace

TFoCalculaResumo::TFoCalculaResumo(QWidget* Dono) : QDialog(Dono) {
    setObjectName(QStringLiteral("FoCalculaResumo"));
    setWindowTitle(QStringLiteral("Resumo da Declaração"));
    setFixedSize(384, 93);
    Gauge = new QProgressBar(this);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setGeometry(27, 12, 329, 24);
    Gauge->setRange(0, 100);
    Gauge->setValue(0);
    Gauge->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: blue; }"));
    // A style sheet draws the percentage where the alignment says, top left by default.
    Gauge->setAlignment(Qt::AlignCenter);
    BbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BbCancelar->setObjectName(QStringLiteral("BbCancelar"));
    BbCancelar->setGeometry(154, 52, 75, 25);
    BbCancelar->setAutoDefault(false);
    connect(BbCancelar, &QPushButton::clicked, this, [this] { BbCancelarClick(); });
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

TFoCalculaResumo::~TFoCalculaResumo() = default;

void TFoCalculaResumo::reject() {
    if (Calculando)
        Cancelado = true;
    else
        QDialog::reject();
}

void TFoCalculaResumo::Timer1Timer() {
    Timer1->stop();
    Calcula();
}

void TFoCalculaResumo::IniciaGauge(qint64 Valor) {
    Posicao = 0;
    Maximo = Valor;
    MostraPercentual();
}

void TFoCalculaResumo::AvancaGauge() {
    ++Posicao;
    if (Posicao > Maximo)
        Maximo = Posicao;
    MostraPercentual();
}

void TFoCalculaResumo::PreencheGauge() {
    Posicao = Maximo;
    MostraPercentual();
}

void TFoCalculaResumo::MostraPercentual() {
    // Drawing the bar for every item would cost more than the item itself.
    const int Novo = Maximo > 0 ? int(Posicao * 100 / Maximo) : 0;
    if (Novo == Percentual)
        return;
    Percentual = Novo;
    ++Repinturas;
    Gauge->setValue(Novo);
}

void TFoCalculaResumo::Calcula() {
    Calculando = true;
    Bomba.Reinicia();
    const auto Fim = qScopeGuard([this] { Calculando = false; });
    TErros ErrosTrabalho;
    TVelt Trabalho;
    Trabalho.SetErros(&ErrosTrabalho);
    Velt->CopiaPara(Trabalho);
    Trabalho.SetRecursosBanco(std::make_unique<TRecursosEmprestados>(TransacaoDeclaracaoDe(*Velt)));
    // The annexes and their collections go before the copy gives the transaction back.
    std::vector<std::unique_ptr<TAnexoFC>> Anexos;
    const auto Libera = qScopeGuard([&] {
        Anexos.clear();
        Trabalho.LiberaColecoes();
    });

    const bool ComAnexos = Velt->GetInAdmFC() || Velt->GetInAdvogado();
    TResumo Total(&Trabalho);
    Total.Zera();
    TResumo& Proprio = *Trabalho.GetResumo();
    Proprio.Zera();
    IniciaGauge(0);

    // Every item of the source counts once in its summary and in the total.
    const auto SomaItens = [&](TVeltAnexo& Fonte, TResumo& Resumo) {
        TColecaoVeltItem* Itens = Fonte.GetColecaoItens();
        if (!Itens)
            return;
        Itens->DefineOrdem(TColecaoVeltItem::OrdemEntrada);
        Itens->DefineLeituraInteira(true);
        Itens->DefineModoSequencial(1);
        TErros Carga;
        TVeltItem Vazio(&Trabalho, &Fonte);
        TVeltItem Item(&Trabalho, &Fonte);
        Item.SetErros(&Carga);
        if (&Fonte == &Trabalho)
            IniciaGauge(ComAnexos ? Velt->GetResumoTotal()->TotBenef.GetValorComSinal() / TMonetario::Escala *
                                        102 / 100
                                  : qint64(Itens->ContaItens()) * 102 / 100);
        Itens->CarregaPrimeiro(Item);
        while (!Itens->NoFim() && !Cancelado) {
            Bomba.Bombeia();
            if (Cancelado)
                break;
            Resumo.AtualizaPorItem(Vazio, Item);
            Total.AtualizaPorItem(Vazio, Item);
            AvancaGauge();
            Carga.Limpa();
            Itens->CarregaProximo(Item);
        }
    };

    TColecaoResumo* Resumos = Trabalho.GetColecaoResumos();
    SomaItens(Trabalho, Proprio);
    bool ProprioGravado = false;
    // A summary the database refused (the collection has told why) leaves the run unfinished.
    Falhou = false;
    if (!Cancelado && Resumos) {
        Proprio.OK = true;
        ProprioGravado = Resumos->SalvaResumo(Proprio);
        Falhou = !ProprioGravado;
    }

    if (ComAnexos && !Cancelado && !Falhou) {
        if (TColecaoAnexo* Colecao = Trabalho.GetColecaoAnexos()) {
            // All read before any of their items: ending an annex's reading ends the transaction
            // the list is read in.
            Colecao->PreparaConsultaAnexos();
            auto Anexo = std::make_unique<TAnexoFC>(&Trabalho);
            Colecao->CarregaPrimeiro(*Anexo);
            while (!Colecao->NoFim()) {
                Anexos.push_back(std::move(Anexo));
                AumentaMaximo(1);
                Anexo = std::make_unique<TAnexoFC>(&Trabalho);
                Colecao->CarregaProximoAlternativo(*Anexo);
            }
        }
        for (const std::unique_ptr<TAnexoFC>& Anexo : Anexos) {
            if (Cancelado || Falhou)
                break;
            TResumo& Resumo = *Anexo->GetResumo();
            Resumo.Zera();
            SomaItens(*Anexo, Resumo);
            if (!Cancelado && Resumos) {
                Resumo.OK = true;
                Total.OK = true;
                Falhou = !Resumos->SalvaResumo(Resumo);
            }
            Anexo->LimpaAnexo();
        }
    }
    PreencheGauge();

    if (Cancelado || Falhou) {
        // The annexes not reached keep old sums: the total must not pass for current.
        if (ProprioGravado && Resumos) {
            Proprio.OK = false;
            Resumos->SalvaResumo(Proprio);
        }
        done(2);
        return;
    }
    Total.OK = true;
    Total.CopiaPara(*Trabalho.GetResumoTotal());
    done(1);
}

int CalculaResumo(TVelt& Velt, QWidget* Principal) {
    if (FoCalculaResumo)
        return 0;
    TFoCalculaResumo Dialogo(Principal);
    const TInstanciaUnica<TFoCalculaResumo> Instancia(FoCalculaResumo, &Dialogo);
    Dialogo.Cancelado = false;
    Dialogo.Velt = &Velt;
    Dialogo.Timer1->start();
    const int Resultado = Dialogo.exec();
    // What was stored is what the pages show from now on; after a refusal the rows cannot be read
    // back, and what is shown is not current.
    Velt.CarregaResumos();
    if (Dialogo.GetFalhou())
        Velt.GetResumoTotal()->OK = false;
    return Resultado;
}

/*
 * Hosts editing pages for a test: it owns the declaration, its collection and the error list, and
 * drives the pages through callbacks that may each be left empty. Pages are added before Abre,
 * which loads the declaration and binds the pages before initialising them; Fecha finalizes them
 * and leaves them bound to an empty declaration. FAberta tells Fecha and the destructor whether
 * there is anything to finalize. What the pages ask of the host is recorded for the test to check.
 */
#include "HospedeiroTeste.h"

#include "Erros.h"
#include "IBColecao.h"
#include "IBColecaoVelt.h"
#include "Velt.h"
#include "db/BancoFb.h"

#include <QApplication>
#include <QTabWidget>
#include <QVBoxLayout>

THospedeiroTeste::THospedeiroTeste()
    : FVelt(std::make_unique<TVelt>()), FErros(std::make_unique<TErros>()),
      FColecaoVelt(std::make_unique<TColecaoVelt>()), FPaginas(new QTabWidget(this)) {
    FVelt->SetErros(FErros.get());
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(FPaginas);
    resize(800, 560);
}

THospedeiroTeste::~THospedeiroTeste() {
    if (FAberta)
        for (TPagina& Pagina : FLista)
            if (Pagina.Finaliza)
                Pagina.Finaliza();
    // The frames may observe the declaration's items: they go before it.
    delete FPaginas;
    FPaginas = nullptr;
    // FErros is still alive here, since the declaration was given a plain pointer to it.
    FVelt.reset();
    FColecaoVelt.reset();
}

void THospedeiroTeste::AdicionaPagina(TPagina Pagina) {
    FPaginas->addTab(Pagina.Frame, Pagina.Titulo);
    FLista.push_back(std::move(Pagina));
}

bool THospedeiroTeste::Inclui() {
    if (!FColecaoVelt->IncluiDeclaracao(*FVelt))
        return false;
    if (TBancoFb* Banco = TColecao::ObtemBancoDeclaracao())
        Banco->Desconecta();
    return true;
}

bool THospedeiroTeste::Abre() {
    if (ErroBancoDeclaracao || ErroBancoPrincipal)
        return false;
    if (!FColecaoVelt->CarregaDeclaracao(*FVelt))
        return false;
    // Set before the pages are bound, so their callbacks already find the three flags right for
    // this declaration's year.
    ComprovanteVisivel = FVelt->GetAnoRetencao() >= TVelt::GetAnoCalendarioAtual();
    FichaComprovanteVisivel = ComprovanteVisivel;
    MenuSincronizarVisivel = ComprovanteVisivel;
    for (TPagina& Pagina : FLista)
        if (Pagina.Associa)
            Pagina.Associa(*FVelt, *FColecaoVelt);
    FVelt->GetColecaoItens();
    setEnabled(true);
    FAberta = true;
    for (TPagina& Pagina : FLista)
        if (Pagina.Inicializa)
            Pagina.Inicializa();
    show();
    activateWindow();
    QApplication::processEvents();
    return true;
}

bool THospedeiroTeste::Fecha() {
    if (!FAberta)
        return true;
    // Every page is asked before the first is finalized, so a refusal leaves all of them
    // initialised and the declaration open.
    for (TPagina& Pagina : FLista)
        if (Pagina.PodeSair && !Pagina.PodeSair())
            return false;
    for (TPagina& Pagina : FLista)
        if (Pagina.Finaliza)
            Pagina.Finaliza();
    FAberta = false;
    FundosVisiveis = JusticaVisivel = ComprovanteVisivel = false;
    auto Nova = std::make_unique<TVelt>();
    Nova->SetErros(FErros.get());
    // The pages move to the new declaration first, because the assignment below destroys the one
    // they were bound to.
    for (TPagina& Pagina : FLista)
        if (Pagina.Associa)
            Pagina.Associa(*Nova, *FColecaoVelt);
    FVelt = std::move(Nova);
    FErros->Limpa();
    if (TBancoFb* Banco = TColecao::ObtemBancoDeclaracao())
        Banco->Desconecta();
    return true;
}

TAoLocalizar THospedeiroTeste::AoLocalizar() {
    // Captures the host itself, so the returned function must not be called after the host is
    // gone.
    return [this](const QString& AQuemPertence, const QString& QuemEh, quint8 Objeto) {
        Localizacoes.push_back({AQuemPertence, QuemEh, Objeto});
    };
}

// Each call is recorded, repeated values included, and the flag is already updated when
// AoMostrarFundos runs.
void THospedeiroTeste::MostraFundos(bool Mostra) {
    ChamadasFundos.push_back(Mostra);
    FundosVisiveis = Mostra;
    if (AoMostrarFundos)
        AoMostrarFundos(Mostra);
}

void THospedeiroTeste::MostraJustica(bool Mostra) {
    ChamadasJustica.push_back(Mostra);
    JusticaVisivel = Mostra;
    if (AoMostrarJustica)
        AoMostrarJustica(Mostra);
}

void THospedeiroTeste::AtualizaTituloPrograma(const QString& Nome, const QString& NumeroFilial) {
    Titulo = Nome;
    Filial = NumeroFilial;
}

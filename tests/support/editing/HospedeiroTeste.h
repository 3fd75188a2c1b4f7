#pragma once

#include "HospedeiroPaginas.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QTabWidget;
class TColecaoVelt;
class TErros;
class TVelt;

// The window of the page tests: it stands in for the main window and its declaration frame. It
// owns the declaration and the catalog collection, hosts the page frames in tabs, opens and closes
// the declaration in the main window's order, records what the frames ask of their host and
// every call of the go-to callback.
//
// Use: put the declaration's declarant and year (and anything else) into Velt(), Inclui() to
// enter it in the catalog with its database, AdicionaPagina for each frame, Abre(); then work
// the frames; Fecha() asks every page before it unbinds them.
class THospedeiroTeste : public QWidget, public IHospedeiroPaginas {
public:
    // How the host drives one frame, in the order the main window does.
    struct TPagina {
        QWidget* Frame = nullptr; // the window takes it into a tab of its own
        QString Titulo;
        std::function<void(TVelt& Velt, TColecaoVelt& Colecao)> Associa; // SetVelt, SetColecaoVelt
        std::function<void()> Inicializa;
        std::function<bool()> PodeSair;
        std::function<void()> Finaliza;
    };

    struct TLocalizacao {
        QString AQuemPertence;
        QString QuemEh;
        quint8 Objeto = 0;
        bool operator==(const TLocalizacao&) const = default;
    };

    THospedeiroTeste();
    ~THospedeiroTeste() override;

    TVelt& Velt() { return *FVelt; }
    TColecaoVelt& ColecaoVelt() { return *FColecaoVelt; }
    QTabWidget* Paginas() const { return FPaginas; }

    void AdicionaPagina(TPagina Pagina);

    // Enters Velt() in the catalog with a new database (the connection is then let go, as after
    // the new-declaration dialog). False when the catalog refused.
    bool Inclui();
    // Reads the declaration of Velt()'s declarant and year from the catalog and binds the pages:
    // each page's Associa, the item collection created, the income-statement page shown from the
    // current year on, each Inicializa, the window shown and active. False when it could not be
    // read or a database flag is set.
    bool Abre();
    // Every page's PodeSair in order; when all admit, every Finaliza, a new empty declaration in
    // place of the one closed, and the declaration connection let go. False when a page refused
    // (the declaration stays open).
    bool Fecha();
    bool EstaAberta() const { return FAberta; }

    // The callback the pages get: it records each call.
    TAoLocalizar AoLocalizar();
    std::vector<TLocalizacao> Localizacoes;

    // IHospedeiroPaginas, recorded. AoMostrarFundos and AoMostrarJustica, when set, run after the
    // flag changed (a test puts an annex frame's Inicializa or Finaliza there).
    void MostraFundos(bool Mostra) override;
    void MostraJustica(bool Mostra) override;
    bool GetFundosVisiveis() const override { return FundosVisiveis; }
    bool GetJusticaVisivel() const override { return JusticaVisivel; }
    bool GetComprovanteVisivel() const override { return ComprovanteVisivel; }
    void MostraFichaComprovante(bool Visivel) override { FichaComprovanteVisivel = Visivel; }
    void MostraMenuSincronizar(bool Visivel) override { MenuSincronizarVisivel = Visivel; }
    void AtualizaTituloPrograma(const QString& Nome, const QString& Filial) override;

    std::function<void(bool Mostra)> AoMostrarFundos;
    std::function<void(bool Mostra)> AoMostrarJustica;
    // Every MostraFundos / MostraJustica call, in order.
    std::vector<bool> ChamadasFundos;
    std::vector<bool> ChamadasJustica;
    bool FundosVisiveis = false;
    bool JusticaVisivel = false;
    bool ComprovanteVisivel = false;
    bool FichaComprovanteVisivel = false;
    bool MenuSincronizarVisivel = false;
    QString Titulo; // the caption last asked for
    QString Filial; // with that establishment number

private:
    std::unique_ptr<TVelt> FVelt;
    std::unique_ptr<TErros> FErros;
    std::unique_ptr<TColecaoVelt> FColecaoVelt;
    QTabWidget* FPaginas;
    std::vector<TPagina> FLista;
    bool FAberta = false;
};

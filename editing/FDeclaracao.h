#pragma once

#include "HospedeiroPaginas.h"

#include <QFrame>

#include <functional>

class TColecaoVelt;
class TFrBeneficiarios;
class TFrComprovante;
class TFrInformacoesVelt;
class TFrResumo;
class TVelt;
class TVeltPageControl;

// What the declaration pages ask of the main window.
class IPrincipalPaginas {
public:
    // The entry "Sincronizar o Comprovante de Rendimentos" and the separator below it.
    virtual void MostraMenuSincronizar(bool Visivel) = 0;
    // The caption, from the declarant's name and establishment number.
    virtual void AtualizaTituloPrograma(const QString& Nome, const QString& Filial) = 0;
    // Whether a command of the main window is running: the pages start no long work of their own
    // meanwhile.
    virtual bool EstaOcupado() const = 0;
    // Sets or clears that same flag around the pages' own long work.
    virtual void DefineOcupado(bool Ocupado) = 0;

protected:
    ~IPrincipalPaginas() = default;
};

// The editing area of the main window: one page per part of the open declaration, each hosting its
// frame. Invisible and disabled while no declaration is open.
class TFrDeclaracao : public QFrame, public IHospedeiroPaginas {
    Q_OBJECT
public:
    explicit TFrDeclaracao(QWidget* Parent = nullptr);
    ~TFrDeclaracao() override;

    void SetPrincipal(IPrincipalPaginas* Valor) { Principal = Valor; }
    void SetVelt(TVelt* Valor);
    void SetColecaoVelt(TColecaoVelt* Valor);
    void Inicializa(TAoLocalizar Callback);
    void Finaliza();
    void MostraComprovante(bool Mostra);
    void SetSincronizarComprovante(bool Valor);
    // Whether the declaration may be closed, or another window opened over it.
    bool PodeFechar();
    // Whether the active page may be left, whichever way the user leaves it: the focused field
    // commits, then the page stores the item or statement it holds. False keeps the user on the
    // page, with the refusal's message.
    bool PodeSairPagina();
    // The window's focused field commits its value (a bound edit or memo), or its grid validates
    // the current row; false when it refused (its error was shown and it keeps the focus). Also
    // while another window is active.
    bool ConfirmaControleAtivo();
    QWidget* ObtemControleAtivo() const;
    // Activates a shown page as the program's go-to does (the caller asked the pages it leaves):
    // no veto, but the page is entered and OnChange runs as after the user's change. False for a
    // hidden page.
    bool AtivaPagina(QWidget* Pagina);
    // After the user changed the page.
    std::function<void(QObject* Sender)> OnChange;

    // IHospedeiroPaginas
    void MostraFundos(bool Mostra) override;
    void MostraJustica(bool Mostra) override;
    bool GetFundosVisiveis() const override { return FundosVisiveis; }
    bool GetJusticaVisivel() const override { return JusticaVisivel; }
    bool GetComprovanteVisivel() const override { return ComprovanteVisivel; }
    void MostraFichaComprovante(bool Visivel) override;
    void MostraMenuSincronizar(bool Visivel) override;
    void AtualizaTituloPrograma(const QString& Nome, const QString& Filial) override;

    TVeltPageControl* PaginasDeclaracao;
    QWidget* TsInformacoes;
    QWidget* TsBeneficiariosVelt;
    QWidget* TsFundos;
    QWidget* TsAdvogado;
    QWidget* TsResumo;
    QWidget* TsComprovante;
    QFrame* PnEspaco;
    TFrInformacoesVelt* FrInformacoesVelt;
    TFrBeneficiarios* FrBeneficiariosVelt;
    TFrBeneficiarios* FrBeneficiariosAnexo;
    TFrBeneficiarios* FrBeneficiariosAdv;
    TFrResumo* FrResumo;
    TFrComprovante* FrComprovante;

private:
    // What the frame of the page holds is stored; false when it refused. Pages that store nothing
    // of their own, and hidden ones, admit.
    bool PodeDeixar(QWidget* Pagina);
    bool PaginasDeclaracaoChanging(int Nova);
    void PaginasDeclaracaoChange(int Atual);
    // What a page's frame does when the user arrives on it.
    void EntraPagina(QWidget* Pagina);
    // Recomputes a summary not marked current; false when the recomputation did not run to its end.
    bool AtualizaResumo();
    // Shows or hides an optional page: Inicia binds its frame once, Termina unbinds it.
    void MostraOpcional(QWidget* Pagina, bool Mostra, bool& Visivel, const std::function<void()>& Inicia,
                        const std::function<void()>& Termina);
    void AlinhaEspaco();

    TVelt* Velt = nullptr;               // the main window's
    TColecaoVelt* ColecaoVelt = nullptr; // the main window's
    IPrincipalPaginas* Principal = nullptr;
    TAoLocalizar AoLocalizar;
    bool FundosVisiveis = false;
    bool JusticaVisivel = false;
    bool ComprovanteVisivel = false;
    bool SincronizarComprovante = false;
    int PaginaAnterior = 0;
    bool Recalculando = false;
};

#pragma once

#include "ArquivoTexto.h"
#include "Relatorio.h"

#include <QString>
#include <QWidget>

#include <memory>

class TBeneficiarioVelt;
class TColecaoBeneficiario;
class TColecaoComprovante;
class TComprovante;
class TComprovantePF;
class TComprovantePJ;
class TVelt;

// The annual income statements of a declaration, one per beneficiary with income, in the layout
// of the beneficiary's kind: a person's boxes, a company's month lines, and for a company with
// lines of retention codes a second statement in the retention layout. Statements that cannot be
// issued are listed in ImprComp.err. A pass is a batch that stops before a statement would begin
// at page LimitePaginas; the next batch resumes with that beneficiary.
class TFoImprComprovante : public QWidget {
public:
    explicit TFoImprComprovante(QWidget* Dono = nullptr);
    ~TFoImprComprovante() override;

    // Run state.
    TVelt* Velt = nullptr; // not owned
    std::unique_ptr<TBeneficiarioVelt> Beneficiario;
    TColecaoBeneficiario* Beneficiarios = nullptr; // not owned
    TColecaoComprovante* Comprovantes = nullptr;   // not owned
    std::unique_ptr<TComprovantePF> ComprovantePF;
    std::unique_ptr<TComprovantePJ> ComprovantePJ;
    TComprovante* ComprovanteAtual = nullptr;
    quint8 PrimeiroPendente = 0;
    quint8 Unico = 0;
    quint8 ModoIN4 = 0;
    int LinhaAtual = 0;
    quint8 ConjuntoPendente = 0;
    quint8 NovoConjunto = 0;
    quint8 VisualizacaoConectada = 0;
    quint8 Visualizar = 0;
    quint8 AlgumImpresso = 0;
    int QtdeNaoImpressos = 0;
    TArquivoTexto ArquivoNaoImpressos;
    int ContadorPagina = 0;
    qint64 Progresso = 0;
    qint64 ProgressoTotal = 0;
    QString NiRetomada;
    qint64 ProgressoRetomada = 0;
    // A statement begins in the current batch only while the report holds fewer pages.
    static inline int LimitePaginas = 500;

    TRelatorio QRImprComprovante;

    TBanda& PageHeader;
    TBanda& headerPJ;
    TBanda& headerIN4;
    TBanda& Quadro01;
    TBanda& PFQuadro02;
    TBanda& PFQuadro03;
    TBanda& PFQuadro04;
    TBanda& PFQuadro05;
    TBanda& PJQuadro02;
    TBanda& IN4Quadro02;
    TBanda& PJQuadro03;
    TBanda& IN4Quadro03;
    TSubDetalhe& PJRendimentos;
    TBanda& PJRendimentosFooter;
    TBanda& Quadro06;
    TBanda& Quadro07;
    TBanda& PageFooterBand1;

    TImagemRelatorio& imgBrasao;
    TRotulo& lblMinisterio;
    TRotulo& lblSecretaria;
    TRotulo& TituloComprovantePF1;
    TRotulo& TituloComprovantePF2;
    TMemo& tituloComprovantePJ;
    TRotulo& TituloComprovanteIN4a;
    TRotulo& TituloComprovanteIN4b;
    TRotulo& ValorAnoCalendario;
    TRotulo& tituloQuadro1;
    TRotulo& labelQ1a;
    TRotulo& labelQ1b;
    TRotulo& NomeDeclarante;
    TRotulo& NiDeclarante;
    TRotulo& PFNi;
    TRotulo& PFNome;
    TRotulo& PFNatureza;
    TRotulo* PFQuadro03Valores[5];
    TRotulo* PFQuadro04Valores[7];
    TRotulo& IsentoTextoOutros;
    TRotulo* PFQuadro05Valores[2];
    TRotulo& PJNi;
    TRotulo& PJNome;
    TRotulo& labelQ2IN4;
    TRotulo& IN4Ni;
    TRotulo& IN4Nome;
    TRotulo& MesRendimento;
    TRotulo& CodigoRendimento;
    TRotulo& ValorRendimento;
    TRotulo& ValorImposto;
    TMemo& NaturezaRendimento;
    TForma* RegrasRendimento[6];
    TForma& RegraFundoRendimento;
    TRotulo& numeroQ6;
    TForma& MolduraQ6;
    TMemo& Q6L1;
    TRotulo& numeroQ7;
    TRotulo& NomeResponsavel;
    TRotulo& numeroIN;
    TRotulo& NumeroPagina;

    // The run's state for the declaration and one beneficiary (its identifier) or all (empty);
    // ImprComp.err created. False when the collections or the file are not to be had.
    bool Inicia(TVelt& Velt, const QString& Beneficiario, bool Visualizar);

    // The events of the report.
    void QRImprComprovanteBeforePrint();
    bool QRImprComprovanteNeedData();
    bool PJRendimentosNeedData();
    void PJRendimentosBeforePrint();
    void PJRendimentosAfterPrint();
    void Quadro06BeforePrint();
    bool headerPJBeforePrint() const;
    bool headerIN4BeforePrint() const;
    void Quadro01AfterPrint();
    void Quadro07AfterPrint();
    bool PageFooterBand1BeforePrint();

    bool ProximoComprovante();
    void PreparaComprovante();
    void AjustaLayoutComprovante();
    void PreencheComprovante();
    // Registered with the preview: the next batch, from the beneficiary where this one stopped.
    void ProximoConjunto();

private:
    bool EhPJ() const;
};

extern TFoImprComprovante* FoImprComprovante;

// Prints or previews the statements of every beneficiary (Beneficiario empty) or of one (its
// identifier, formatted or plain). Afterwards the list of statements that could not be issued, or
// a warning when nothing was issued at all.
void ImprimeComprovantes(TVelt& Velt, const QString& Beneficiario, bool Visualizar);
// ImprComp.err in the import error folder of the data folder.
QString NomeArquivoNaoImpressos();
// The report of the statements not issued, from ImprComp.err; Quantidade is the lines written.
void ImprimeNaoImpressos(const QString& NiDeclarante, bool Visualizar, int Quantidade);

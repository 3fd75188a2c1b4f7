#pragma once

#include "Assistente.h"

#include <QStringList>

class QCheckBox;
class TFrPesquisaDeclaracoes;
class TFrResultTrans;
class TLinkSite;

// The pages of the transmission wizard, each shown by the state of its number.
enum class TPaginaTransmissao { Boas = 1, Lista, Envio, Certificado };

// The transmission wizard: the user picks delivery files written and not yet transmitted, found on
// the drives, and hands them to the transmission program, with the digital certificate or
// without.
class TFoAssistTransmissao : public TFormAssist {
public:
    static constexpr qint32 ContextoAjuda = 16000;
    static constexpr int LarguraJanela = 640;
    static constexpr int AlturaJanela = 400;

    explicit TFoAssistTransmissao(QWidget* Dono = nullptr);
    ~TFoAssistTransmissao() override;

    void ExibePagina(int Pagina) override;
    bool ExecutaPagina(int Pagina) override;
    void FrPesquisaDeclaracoesChangeSelection();
    // What closing the wizard leaves: no list, no selection, no message.
    void Finaliza();

    QCheckBox* CheckCertDigi;
    TLinkSite* LbSite;
    TFrPesquisaDeclaracoes* FrPesquisaDeclaracoes;
    TFrResultTrans* FrResultTrans;
    // The files the search found and the user selected.
    QStringList ListaArquivos;

private:
    // Each page's widgets, in the order of the pages.
    void MontaPaginaBoas();
    void MontaPaginaLista();
    void MontaPaginaEnvio();
    void MontaPaginaCertificado();
};

// The one wizard while it exists.
extern TFoAssistTransmissao* FoAssistTransmissao;

// Shows the wizard modally over Dono (the main window) and releases it.
void ExibeAssistTransmissao(QWidget* Dono);

#pragma once

#include "ContagemPaginas.h"
#include "MemoJustificado.h"
#include "ReciboEntrega.h"
#include "Relatorio.h"

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>

class TArquivoIni;

// The final delivery date of a calendar year and the occurrence date of its late-delivery penalty;
// false for a year the table does not hold.
bool PrazosEntrega(const QString& Ano, QString& PrazoFinal, QString& DataOcorrencia);

// The money value of a decimal text ("1234,56" or "1234.56"), in ten-thousandths; 0 when it is no amount.
qint64 TextoParaMoeda(const QString& Texto);
// That value with thousands points and two decimals ("1.234,56").
QString FormataMoedaTexto(const QString& Texto);

// The payment form's function: 17 zero-terminated 1252 texts, 1 when printed.
using TFuncaoDarfPreto = int32_t (*)(const char*, const char*, const char*, const char*, const char*,
                                     const char*, const char*, const char*, const char*, const char*,
                                     const char*, const char*, const char*, const char*, const char*,
                                     const char*, const char*);
// Replaces the payment form (tests); null puts the library's back.
void DefineDarfPreto(TFuncaoDarfPreto Funcao);

// The delivery receipt, with the penalty notice and the summons that the agency's receipt carries.
class TFoRelatoRecibo : public QWidget {
public:
    explicit TFoRelatoRecibo(QWidget* Dono = nullptr);
    ~TFoRelatoRecibo() override;

    TRelatorio QRRelatoRecibo;

    TBanda& QRBand1;
    TBanda& QRBExtrato;
    TBanda& QRBTitFundo;
    TBanda& QRBandEstabes;
    TBanda& QRBand4;
    TBanda& CBObservacao;
    TBanda& CBAssinatura;
    TBanda& CBAutoInfracao;
    TBanda& CBIntimacao;
    TBanda& QRBand2;

    // Page header and identification.
    TRotulo *QRLExercicio, *QRLAno, *QRLTipo, *QRLSitEsp, *QRLData;
    TRotulo *QRLTitCnpjDeclar, *QRLNiDeclar, *QRLTitNomeDeclar, *QRLNomeDeclar;
    TForma* QRShape9;
    // Extract: values of items 01 to 11, and what shows only with court values.
    TRotulo* Itens[11];
    std::vector<TElementoRelatorio*> SubJudice;
    TRotulo* QRLTitFundo;
    TRotulo* QRLEstab[5];
    // Responsible person.
    TRotulo *QRLNomeResp, *QRLCpfResp, *QRLDddResp, *QRLTelResp, *QRLFaxResp, *QRLEmailResp;
    TMemo* QRMemo1;
    // Signature block.
    TForma* QRSLinhaAssinatura;
    TRotulo *QRLabel9, *QRLNiAcesso, *QRLNumRec, *QRLAssinatura, *QRLDadosAssinatura, *QRLNumAssinatura;
    TMemo* QRLCertificado;
    TRotulo* QRLNumeroControle;
    // Penalty notice.
    TRotulo *QRLNIContribuinte, *QRLNIContr, *QRLExerc, *QRLAnoCal, *QRLUA, *QRLEmissao, *QRLRecibo,
        *QRLNotifica;
    TRotulo *QRLDadosDecl, *QRDtEvento, *QRLDtEvento, *QRPzoFinal, *QRLPzoFinal, *QREntrDecl, *QRLEntrDecl;
    TRotulo *QRAtrasoEntr, *QRLAtrasoEntr, *QRVl_ImpRet, *QRLVl_ImpRet, *QRMulta, *QRLMulta;
    TRotulo *QRMultaAtrasoEntr, *QRLMulAtrasoEntr, *QRVlsReais, *QRLVlsReais, *QRLabel25;
    TMemoJustificado *QRMFatos, *QRMPgto;
    TRotulo *QRLNomeAuditor, *QRLCargoDelegado;
    // Summons.
    TRotulo *QRLNMContrIntima, *QRLCPFCNPJIntima, *QRLExercIntima, *QRLAnoCalIntima, *QRLUAIntima;
    TRotulo *QRLEmissaoIntima, *QRLReciboIntima, *QRLIntima, *QRLQtde2005, *QRLQtde2006;
    TMemoJustificado *QRMemo2, *QRMemo3;
    TRotulo *QRLNomeAuditorIntima, *QRLMatricIntima;
    // Footer.
    TTotalPaginas* QRLabel12;
    TRotulo* QRLNumControleFooter;

    // The state of one delivery file.
    std::unique_ptr<TArquivoIni> Recibo;
    QStringList Original, ExtOriginal, Retificadora, ExtRetificadora, Anexos;
    TReciboEntrega Entrega;
    QString Ano;
    QString NumPaginas;
    QString DataOcorrencia;
    QString NomeDarf, NiDarf, VencimentoDarf, ValorDarf;

    // Back to the design state, for the next delivery file.
    void IniciaArquivo();
    // Reads the five lists of the work file.
    void LeListas();
    void PreencheRecibo();
    // The reception data of an authentic receipt: signature block and observation.
    void PreencheAssinatura();
    void PreencheNotificacao();
    void PreencheIntimacao();
    void PreenchePagamento();
    // The counting pass: the number of pages the print will have.
    int ContaPaginas();
    // Prints the payment form of the notice; false (message shown) when it failed.
    bool ImprimeDarf();

    void QRRelatoReciboBeforePrint();
    bool QRRelatoReciboNeedData();
    void QRBand1AfterPrint();
    void QRBand2BeforePrint();
    void QRBand2AfterPrint();
    void CBAssinaturaAfterPrint();

private:
    QString Le(const QString& Secao, const QString& Chave, const QString& Padrao = {}) const;
    void PreencheEstabelecimentos(const QStringList& Lista, int& Posicao, int Tamanho);
    void MostraSubJudice(bool Mostra);
    void MostraNotificacao(bool Mostra);
    void ColapsaDetalhe(bool Colapsa);
    QString DataHoraRecepcao() const;

    std::vector<TElementoRelatorio*> ElementosNotificacao;
    int PosOriginal = 0, PosRetificadora = 0, PosAnexos = 0;
    bool RegistroUnico = false;
    bool MostraPrazoFinal = true, MostraTituloPrazo = true;
    int PaginaObservacao = 0;
    int PaginaAssinatura = 0;
};

extern TFoRelatoRecibo* FoRelatoRecibo;

// Prints the delivery receipt of each delivery file on the current printer, each after a counting
// pass, with its notice, summons and payment form. Right after a generation (AposGeracao) the work
// file of the data folder serves ArquivoGerado; else each file's own is unpacked.
void ImprimeRecibos(const QStringList& Arquivos, bool AposGeracao, const QString& ArquivoGerado);

#pragma once

#include "Relatorio.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class TColecaoVelt;
class TErros;
class TVelt;

// The management report: one block per declaration of the catalog with its identification,
// situation, persons responsible, generation date, counts and totals.
class TFoRelatoGerencial : public QWidget {
public:
    explicit TFoRelatoGerencial(QWidget* Dono = nullptr);
    ~TFoRelatoGerencial() override;

    TRelatorio QRRelatoGerencial;
    TBanda& QRBCabecPagina;
    TBanda& QRBand1;
    TBanda& QRBand4;
    TRotulo &QRLVersao, &QRLDeclarante, &QRLTituloNome, &QRLNome, &QRLAno, &QRLDataGravacao,
        &QRLTituloEncerra, &QRLEncerra, &QRLVolumes, &QRLTipo, &QRLRespCnpj, &QRLResponsavel, &QRLQtdeBenef,
        &QRLQtdeFundos, &QRLQtdeProcessos, &QRLRendimentos, &QRLDeducoes, &QRLImposto;

    TColecaoVelt* ColecaoVelt = nullptr; // not owned
    std::unique_ptr<TErros> Erros;
    std::unique_ptr<TVelt> Velt;
    // The keys of the catalog's declarations, read before any of them is opened.
    std::vector<QString> Chaves;
    std::size_t Atual = 0;
    int Registros = 0;
    quint8 Conecta = 0;

    void QRRelatoGerencialBeforePrint();
    bool QRRelatoGerencialNeedData();
    void PreencheBlocoDeclaracao(TVelt& Velt);
};

extern TFoRelatoGerencial* FoRelatoGerencial;

// Prints or previews the management report over the catalog; a second request meanwhile does
// nothing. The declaration database open before is open again afterwards.
void ImprimeRelatorioGerencial(TColecaoVelt& ColecaoVelt, bool Visualizar);

// "R$ 1.234,56", whatever the system's locale.
QString TextoMoeda(qint64 Valor);
// "dd/mm/yyyy hh:nn:ss", empty for no date.
QString TextoDataHora(const QDateTime& Momento);

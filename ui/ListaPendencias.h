#pragma once

#include <QPixmap>
#include <QString>

#include <functional>
#include <vector>

// One row of the pendency list.
struct TLinhaVerifica {
    QString DESCRICAO; // row code and text
    QString A_QUEM_PERTENCE;
    QString QUEM_EH;
    qint16 GRAVIDADE = 255; // 1 error, 0 warning, 255 any other row
    qint16 OBJETO = 255;
};
using TLinhasVerifica = std::vector<TLinhaVerifica>;

// The pictures of the row kinds, the same on the list shown and on the printed one.
enum TFiguraPendencia {
    FiguraDeclaracao,
    FiguraFundo,
    FiguraProcesso,
    FiguraErro,
    FiguraAviso,
    FiguraOk,
    QtdeFiguras
};
QPixmap FiguraPendencia(TFiguraPendencia Qual);

// How the pendency window's Print reaches the printed list, installed by the reports: the rows as
// listed and the run's counts of errors and warnings.
using TImprimePendencias =
    std::function<void(bool Visualizar, const TLinhasVerifica& Linhas, int NumErros, int NumAvisos)>;
void DefineImprimePendencias(TImprimePendencias Funcao);
// Empty while none is installed.
const TImprimePendencias& ObtemImprimePendencias();

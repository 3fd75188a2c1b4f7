/*
 * Starts drags that carry a money value and recognises such data by its dynamic type; every start
 * goes through one replaceable function, which is the platform's drag until another is set.
 */
#include "ArrastoMonetario.h"

#include "Monetario.h"
#include "TratamentoExcecao.h"

#include <QDrag>
#include <QPoint>
#include <QWidget>

#include <cstdlib>

const TDragMonetario* DragMonetario(const QMimeData* Dados) {
    return dynamic_cast<const TDragMonetario*>(Dados);
}

namespace {

void ArrastoDaPlataforma(QWidget* Origem, std::unique_ptr<TDragMonetario> Dados) {
    auto* Arrasto = new QDrag(Origem);
    // QDrag takes ownership of the mime data, hence the release.
    Arrasto->setMimeData(Dados.release());
    Arrasto->exec(Qt::CopyAction);
}

TExecutaArrasto& ExecutaArrasto() {
    static TExecutaArrasto Funcao = ArrastoDaPlataforma;
    return Funcao;
}

} // namespace

void DefineExecutaArrasto(TExecutaArrasto Funcao) {
    ExecutaArrasto() = Funcao ? std::move(Funcao) : TExecutaArrasto(ArrastoDaPlataforma);
}

void IniciaArrastoMonetario(QWidget* Origem, const QString& Texto) {
    ExecutaProtegido([&] { ExecutaArrasto()(Origem, std::make_unique<TDragMonetario>(Texto)); });
}

bool PassouDistancia(const QPoint& Inicio, const QPoint& Agora, int Distancia) {
    const QPoint D = Agora - Inicio;
    // One axis is enough: with a distance of 10, a move of (-10, 3) counts and (7, 7) does not.
    return std::abs(D.x()) >= Distancia || std::abs(D.y()) >= Distancia;
}

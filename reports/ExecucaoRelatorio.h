#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

class QPrinter;
class TRelatorio;

// The report takes the paper of the current printer.
void AjustaPapelRelatorio(TRelatorio& Relatorio);

// How every report runs: previewed (Conecta is set for the report's start to attach the preview)
// or printed straight on the current printer. False when the printer could not be opened or the
// job was not written whole.
bool ExecutaRelatorio(TRelatorio& Relatorio, bool Visualizar, quint8& Conecta);

// One pass of the report printed as a job of its own on the current printer (a new file on the
// PDF printer): reports printed in batches call it once a batch. A pass without pages starts no job.
// False when the printer could not be opened or the job was not written whole.
bool ImprimeTrabalho(TRelatorio& Relatorio);

// The 64 x 64 picture of a report's header: a white sheet framed in navy with its lines of text
// (from x Esquerda to x 42, every Passo from y Primeira to Ultima), then what Desenho adds on it.
QImage FiguraFolha(const QRectF& Folha, qreal Esquerda, int Primeira, int Ultima, int Passo,
                   const std::function<void(QPainter&)>& Desenho);

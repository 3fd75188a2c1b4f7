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

// The gauge of a print without preview. While the outermost of these lives, one window shows the
// report's title, the pages printed of the pages planned and "Cancelar"; every job printed meanwhile
// through ImprimeTrabalho moves it, so that a run in batches shows one gauge. The pages planned are
// what the pages done make of the report's progress over its records (not known before the report
// tells one). Cancelar stops the job being printed (its PDF file removed) and the run.
class TProgressoImpressao {
public:
    // A run of jobs, under that title.
    explicit TProgressoImpressao(const QString& Titulo);
    // One job: the gauge follows the report's pass while this lives.
    explicit TProgressoImpressao(TRelatorio& Relatorio);
    ~TProgressoImpressao();
    TProgressoImpressao(const TProgressoImpressao&) = delete;
    TProgressoImpressao& operator=(const TProgressoImpressao&) = delete;

    // Cancelar was pressed in the run that goes on (or in the last one, once it ended).
    static bool Cancelada();
    // A run of jobs of their own (one per file) tells which it prints, from 1: the pages planned
    // come from the jobs done, not from the progress of each job's report.
    static void DefineParte(int Parte, int Partes);

private:
    void Inicia(const QString& Titulo);
    TRelatorio* FRelatorio = nullptr;
    TRelatorio* FAnterior = nullptr;
};

// The 64 x 64 picture of a report's header: a white sheet framed in navy with its lines of text
// (from x Esquerda to x 42, every Passo from y Primeira to Ultima), then what Desenho adds on it.
QImage FiguraFolha(const QRectF& Folha, qreal Esquerda, int Primeira, int Ultima, int Passo,
                   const std::function<void(QPainter&)>& Desenho);

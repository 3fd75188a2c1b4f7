#pragma once

#include <QPointer>
#include <QScrollArea>

class TArmazemPaginas;

// Shows one page of a page store at a zoom; pages appear as the store receives them.
class TVisualizadorPaginas : public QScrollArea {
    Q_OBJECT
public:
    enum TZoom : quint8 { PaginaInteira, TamanhoNormal, LarguraPagina };

    explicit TVisualizadorPaginas(QWidget* Pai = nullptr);

    // Null detaches the store.
    void DefineArmazem(TArmazemPaginas* Armazem);
    TArmazemPaginas* Armazem() const { return FArmazem; }
    int Paginas() const;
    // 1-based; clamped to the pages there are.
    int PaginaAtual() const { return FPagina; }
    void DefinePaginaAtual(int Numero);
    TZoom Zoom() const { return FZoom; }
    void DefineZoom(TZoom Zoom);
    // Percent of the design size of the page shown.
    int Percentual() const;

signals:
    void PaginaDisponivel(int Quantidade);

protected:
    void resizeEvent(QResizeEvent* Evento) override;

private:
    void Ajusta();

    QPointer<TArmazemPaginas> FArmazem;
    int FPagina = 1;
    TZoom FZoom = TamanhoNormal;
    QWidget* FFolha;
    friend class TFolhaPagina;
};

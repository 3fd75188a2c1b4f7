#pragma once

#include <QImage>
#include <QPointF>

#include <functional>
#include <vector>

// The about box's animation, one tick at a time, over pictures held in memory: the logo fades in
// out of white, the country's picture flies in as 2 x 2 blocks from the logo's letters, waves, and
// dissolves into white, and the cycle starts again. The random source is injectable, so a cycle
// replays the same with a fixed seed and without a timer.
class TAnimacaoSobre {
public:
    static constexpr int Largura = 162;
    static constexpr int Altura = 128;
    static constexpr int PausaParticulas = 100;

    enum class TEstagio { Esmaecer, Pausa, Particulas, Onda, Dissolver };

    // Aleatorio(n): a whole number from 0 to n - 1.
    TAnimacaoSobre(const QImage& Brasil, const QImage& Logo, std::function<int(int)> Aleatorio);

    // One tick; true when the work picture changed and is to be shown.
    bool Passo();
    // Back to the first stage.
    void Reinicia();

    const QImage& Trabalho() const { return FTrabalho; }
    const QImage& Fundo() const { return FFundo; }
    const QImage& Alvo() const { return FAlvo; }
    TEstagio Estagio() const { return FEstagio; }
    int Contador() const { return FContador; }
    double Fase() const { return FFase; }
    double Amplitude() const { return FAmplitude; }
    int Ciclos() const { return FCiclos; }
    std::size_t QtdeParticulas() const { return FParticulas.size(); }

    // One channel's step toward its target while fading: down by (target >> 5) xor 7 while well
    // above it, else onto it.
    static int PassoEsmaecer(int Atual, int Alvo);
    // One channel's step while dissolving: white from 240 on, else up by (target >> 5) xor 7.
    static int PassoDissolver(int Atual, int Alvo);
    // The vertical shift of a column in the wave, relative to the left edge's.
    static int DeslocamentoOnda(int Coluna, double Fase, double Amplitude);

    // The stages, also for the tests. EsmaeceFundo answers whether the background changed.
    bool EsmaeceFundo();
    bool MoveParticulas();
    void DesenhaOnda();
    void Dissolve();

private:
    struct TParticula {
        QPointF Posicao;
        QPointF Casa;
        QPointF Passo;
        bool Chegou = false; // both coordinates home
        // The block's pixels that are drawn (near-white ones are not): offset and colour.
        int QtdePontos = 0;
        QPoint Pontos[4];
        uchar Cores[4][3];
    };
    void IniciaParticulas();
    void CopiaFundo();
    void DesenhaParticulas();

    QImage FBrasil;
    QImage FLogo;
    // The places, on the area, of the logo's blocks that hold its navy: where the blocks start.
    std::vector<QPoint> FOrigens;
    QImage FLogoNaArea;
    std::function<int(int)> FAleatorio;
    QImage FTrabalho;
    QImage FFundo;
    QImage FAlvo;
    QImage FQuadroOnda;
    std::vector<TParticula> FParticulas;
    // The background has reached its target: the fade has nothing more to do until it changes.
    bool FFundoNoAlvo = false;
    TEstagio FEstagio = TEstagio::Esmaecer;
    int FContador = 0;
    int FPausa = 0;
    double FFase = 2.4;
    double FAmplitude = 1.0;
    bool FAmplitudeDescendo = false;
    int FCiclos = 0;
};

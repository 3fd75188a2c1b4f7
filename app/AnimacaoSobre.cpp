/*
 * Plays an endless animation into FTrabalho, one call of Passo per tick, as a state machine over
 * FEstagio. EsmaeceFundo moves FFundo channel by channel toward FAlvo; CopiaFundo puts the result
 * into FTrabalho, and DesenhaParticulas lays the flying blocks over it. The wave works from
 * FQuadroOnda, a frozen copy of the last flight frame, and Dissolve whitens FTrabalho itself until
 * Reinicia starts the next cycle. Whoever changes FAlvo must also clear FFundoNoAlvo, or
 * EsmaeceFundo goes on answering that nothing is left to do.
 */
#include "AnimacaoSobre.h"

#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <cstring>

namespace {

constexpr QRgb Marinho = qRgb(0, 0, 128);
const QColor VerdeClaro(192, 255, 192);
const QColor AmareloClaro(255, 255, 192);

// The picture drawn centred on the animation area.
QImage NaArea(const QImage& Imagem) {
    QImage Area(TAnimacaoSobre::Largura, TAnimacaoSobre::Altura, QImage::Format_RGB888);
    Area.fill(Qt::white);
    QPainter p(&Area);
    p.drawImage((TAnimacaoSobre::Largura - Imagem.width()) / 2,
                (TAnimacaoSobre::Altura - Imagem.height()) / 2, Imagem);
    return Area;
}

// Pixels this light are left out of the blocks, so the background shows through there.
bool QuaseBranco(QRgb Cor) {
    return qRed(Cor) >= 240 && qGreen(Cor) >= 240 && qBlue(Cor) >= 240;
}

} // namespace

TAnimacaoSobre::TAnimacaoSobre(const QImage& Brasil, const QImage& Logo, std::function<int(int)> Aleatorio)
    : FBrasil(Brasil.convertToFormat(QImage::Format_RGB32)),
      FLogo(Logo.convertToFormat(QImage::Format_RGB32)), FAleatorio(std::move(Aleatorio)) {
    // Reinicia already draws random numbers for the blocks, so FAleatorio must be set before it.
    Reinicia();
}

int TAnimacaoSobre::PassoEsmaecer(int Atual, int Alvo) {
    // The gap is above 15 here and the step at most 7, so a step cannot pass the target. From 255
    // to 192 the step is 6 xor 7 = 1: 48 calls reach 207 and the 49th lands on 192. A channel
    // below its target jumps onto it at once.
    if (Alvo + 15 < Atual)
        return Atual - ((Alvo >> 5) ^ 7);
    return Alvo;
}

int TAnimacaoSobre::PassoDissolver(int Atual, int Alvo) {
    // With the black target that Passo sets, the step is 7: 0 climbs to 238 in 34 calls, then to
    // 245, then to 255.
    if (Atual >= 240)
        return 255;
    return std::min(255, Atual + ((Alvo >> 5) ^ 7));
}

int TAnimacaoSobre::DeslocamentoOnda(int Coluna, double Fase, double Amplitude) {
    // Taking off the shift of column 0 keeps the left edge still. At 0.04 radian a column one wave
    // spans about 157 columns; phase 0 and amplitude 7 shift column 39 by 7.
    return int(std::lround(std::sin(Fase + Coluna * 0.04) * Amplitude)) -
           int(std::lround(std::sin(Fase) * Amplitude));
}

// FContador and FCiclos run on across a restart; FOrigens and FLogoNaArea are kept, as they depend
// on the logo alone.
void TAnimacaoSobre::Reinicia() {
    if (FLogoNaArea.isNull())
        FLogoNaArea = NaArea(FLogo);
    FAlvo = FLogoNaArea.copy();
    FFundo = QImage(Largura, Altura, QImage::Format_RGB888);
    FFundo.fill(Qt::white);
    FTrabalho = FFundo.copy();
    FFundoNoAlvo = false;
    FFase = 2.4;
    FAmplitude = 1.0;
    FAmplitudeDescendo = false;
    FPausa = 0;
    IniciaParticulas();
    FEstagio = TEstagio::Esmaecer;
}

void TAnimacaoSobre::IniciaParticulas() {
    if (FOrigens.empty()) {
        // Where the blocks come from: the 2 x 2 blocks of the logo that hold some of its navy.
        const int DxLogo = (Largura - FLogo.width()) / 2;
        const int DyLogo = (Altura - FLogo.height()) / 2;
        for (int y = 0; y + 1 < FLogo.height(); y += 2)
            for (int x = 0; x + 1 < FLogo.width(); x += 2) {
                bool Marinha = false;
                for (int k = 0; k < 4 && !Marinha; ++k)
                    Marinha = (FLogo.pixel(x + k % 2, y + k / 2) & 0xFFFFFF) == (Marinho & 0xFFFFFF);
                if (Marinha)
                    FOrigens.emplace_back(x + DxLogo, y + DyLogo);
            }
        // Without a single navy block the draw below would have no place to choose from, so the
        // centre serves.
        if (FOrigens.empty())
            FOrigens.emplace_back(Largura / 2, Altura / 2);
    }
    const std::vector<QPoint>& Origens = FOrigens;
    FParticulas.clear();
    const int Dx = (Largura - FBrasil.width()) / 2;
    const int Dy = (Altura - FBrasil.height()) / 2;
    FParticulas.reserve(std::size_t(FBrasil.width() / 2 * (FBrasil.height() / 2)));
    for (int y = 0; y + 1 < FBrasil.height(); y += 2)
        for (int x = 0; x + 1 < FBrasil.width(); x += 2) {
            TParticula P;
            // Kept pixels are packed to the front of Pontos and Cores, so drawing reads just the
            // first QtdePontos. A block with none still becomes a particle.
            for (int k = 0; k < 4; ++k) {
                const QRgb Cor = FBrasil.pixel(x + k % 2, y + k / 2);
                if (QuaseBranco(Cor))
                    continue;
                P.Pontos[P.QtdePontos] = QPoint(k % 2, k / 2);
                P.Cores[P.QtdePontos][0] = uchar(qRed(Cor));
                P.Cores[P.QtdePontos][1] = uchar(qGreen(Cor));
                P.Cores[P.QtdePontos][2] = uchar(qBlue(Cor));
                ++P.QtdePontos;
            }
            P.Casa = QPointF(x + Dx, y + Dy);
            const QPoint Origem = Origens[std::size_t(FAleatorio(int(Origens.size())))];
            P.Posicao = Origem;
            // Roughly the ticks the flight takes: 50 to 249 from the middle row, 130 to 329 from
            // row 24, which lies 40 rows away.
            const double d = FAleatorio(200) + 2 * std::abs(Origem.y() - Altura / 2) + 50;
            P.Passo = (P.Posicao - P.Casa) / d;
            FParticulas.push_back(P);
        }
}

bool TAnimacaoSobre::EsmaeceFundo() {
    if (FFundoNoAlvo)
        return false;
    bool Mudou = false;
    for (int y = 0; y < Altura; ++y) {
        // Scan lines are padded to a multiple of 4 bytes, 486 to 488, so the walk goes line by
        // line.
        uchar* Linha = FFundo.scanLine(y);
        const uchar* Alvo = FAlvo.constScanLine(y);
        for (int i = 0; i < Largura * 3; ++i) {
            const uchar Novo = uchar(PassoEsmaecer(Linha[i], Alvo[i]));
            Mudou |= Novo != Linha[i];
            Linha[i] = Novo;
        }
    }
    // A pass that changes nothing sets the flag, so one more pass follows the last change.
    FFundoNoAlvo = !Mudou;
    return Mudou;
}

void TAnimacaoSobre::CopiaFundo() {
    // Into the work picture's own pixels: the animation area paints from that very picture.
    for (int y = 0; y < Altura; ++y)
        std::memcpy(FTrabalho.scanLine(y), FFundo.constScanLine(y), std::size_t(Largura) * 3);
}

void TAnimacaoSobre::DesenhaParticulas() {
    CopiaFundo();
    uchar* Pixels = FTrabalho.bits();
    const qsizetype Linha = FTrabalho.bytesPerLine();
    for (const TParticula& P : FParticulas) {
        const int x0 = int(std::lrint(P.Posicao.x()));
        const int y0 = int(std::lrint(P.Posicao.y()));
        for (int k = 0; k < P.QtdePontos; ++k) {
            const int x = x0 + P.Pontos[k].x();
            const int y = y0 + P.Pontos[k].y();
            // As unsigned, a negative coordinate becomes a huge number, so one comparison covers
            // both edges and keeps the copy inside the picture.
            if (unsigned(x) >= unsigned(Largura) || unsigned(y) >= unsigned(Altura))
                continue;
            std::memcpy(Pixels + y * Linha + x * 3, P.Cores[k], 3);
        }
    }
}

bool TAnimacaoSobre::MoveParticulas() {
    bool Moveu = false;
    for (TParticula& P : FParticulas) {
        if (P.Chegou)
            continue;
        // Each coordinate stops at home: a step that would pass it lands on it.
        const auto Move = [](double Pos, double Casa, double Passo, bool& Moveu_) {
            const double Falta = Pos - Casa;
            // Home is a whole pixel, so a remainder of 0.1 or less vanishes in the rounding when
            // drawn.
            if (std::abs(Falta) <= 0.1)
                return Pos;
            Moveu_ = true;
            return std::abs(Falta) <= std::abs(Passo) ? Casa : Pos - Passo;
        };
        bool MoveuEsta = false;
        P.Posicao = QPointF(Move(P.Posicao.x(), P.Casa.x(), P.Passo.x(), MoveuEsta),
                            Move(P.Posicao.y(), P.Casa.y(), P.Passo.y(), MoveuEsta));
        P.Chegou = !MoveuEsta;
        Moveu |= MoveuEsta;
    }
    return Moveu;
}

void TAnimacaoSobre::DesenhaOnda() {
    // Neighbouring columns mostly share their shift: the picture is copied in runs of columns.
    struct TTrecho {
        int Inicio, Largura, Desloca;
    };
    TTrecho Trechos[Largura];
    int QtdeTrechos = 0;
    for (int x = 0; x < Largura; ++x) {
        const int Desloca = DeslocamentoOnda(x, FFase, FAmplitude);
        if (QtdeTrechos && Trechos[QtdeTrechos - 1].Desloca == Desloca)
            ++Trechos[QtdeTrechos - 1].Largura;
        else
            Trechos[QtdeTrechos++] = {x, 1, Desloca};
    }
    for (int y = 0; y < Altura; ++y) {
        uchar* Para = FTrabalho.scanLine(y);
        for (int t = 0; t < QtdeTrechos; ++t) {
            const TTrecho& T = Trechos[t];
            // A shift of 3 takes row 10 from row 7 and leaves rows 0 to 2 white. Reading the
            // frozen frame keeps the shifts of successive ticks from adding up.
            const int Origem = y - T.Desloca;
            uchar* Destino = Para + T.Inicio * 3;
            if (Origem < 0 || Origem >= Altura)
                std::memset(Destino, 0xFF, std::size_t(T.Largura) * 3);
            else
                std::memcpy(Destino, FQuadroOnda.constScanLine(Origem) + T.Inicio * 3,
                            std::size_t(T.Largura) * 3);
        }
    }
}

void TAnimacaoSobre::Dissolve() {
    for (int y = 0; y < Altura; ++y) {
        uchar* Linha = FTrabalho.scanLine(y);
        const uchar* Alvo = FAlvo.constScanLine(y);
        for (int i = 0; i < Largura * 3; ++i)
            Linha[i] = uchar(PassoDissolver(Linha[i], Alvo[i]));
    }
}

bool TAnimacaoSobre::Passo() {
    ++FContador;
    switch (FEstagio) {
    case TEstagio::Esmaecer: {
        if (FContador % 4 != 0)
            return false;
        EsmaeceFundo();
        CopiaFundo();
        // The corner pixel decides for the whole fade, so the logo's picture must bring its red
        // down to 192 or less.
        if (qRed(FTrabalho.pixel(0, 0)) <= 192) {
            {
                QPainter p(&FTrabalho);
                p.setPen(Qt::NoPen);
                p.setBrush(VerdeClaro);
                p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(163, 0), QPoint(0, 129)}));
                p.setBrush(AmareloClaro);
                p.drawPolygon(QPolygon({QPoint(1, 129), QPoint(58, 129), QPoint(163, 40), QPoint(163, 1)}));
            }
            FFundo = FTrabalho.copy();
            FAlvo.fill(VerdeClaro);
            FFundoNoAlvo = false;
            FPausa = PausaParticulas;
            FEstagio = TEstagio::Pausa;
        }
        return true;
    }
    case TEstagio::Pausa:
        if (--FPausa <= 0)
            FEstagio = TEstagio::Particulas;
        return false;
    case TEstagio::Particulas: {
        // Drawing comes before moving: the first frame shows the blocks at their origins, and when
        // nothing moves any more FTrabalho already holds them at home, ready to be frozen.
        DesenhaParticulas();
        const bool Moveu = MoveParticulas();
        EsmaeceFundo();
        if (!Moveu) {
            FQuadroOnda = FTrabalho.copy();
            FEstagio = TEstagio::Onda;
        }
        return true;
    }
    case TEstagio::Onda:
        DesenhaOnda();
        FFase += 0.07;
        // The amplitude climbs from 1 to just over 7 in some 200 ticks, then falls below 0 in some
        // 235.
        if (!FAmplitudeDescendo) {
            FAmplitude += 0.03;
            FAmplitudeDescendo = FAmplitude > 7;
        } else {
            FAmplitude -= 0.03;
            if (FAmplitude < 0) {
                FAlvo.fill(Qt::black);
                FFundoNoAlvo = false;
                FEstagio = TEstagio::Dissolver;
            }
        }
        return true;
    case TEstagio::Dissolver:
        if (FContador % 5 != 0)
            return false;
        Dissolve();
        // One pixel decides here too; whatever is not yet white is cleared by Reinicia.
        if ((FTrabalho.pixel(20, 40) & 0xFFFFFF) == 0xFFFFFF) {
            ++FCiclos;
            Reinicia();
        }
        return true;
    }
    return false;
}

#include "AnimacaoSobre.h"

#include <QPainter>
#include <QPolygon>

#include <cmath>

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

bool QuaseBranco(QRgb Cor) {
    return qRed(Cor) >= 240 && qGreen(Cor) >= 240 && qBlue(Cor) >= 240;
}

} // namespace

TAnimacaoSobre::TAnimacaoSobre(const QImage& Brasil, const QImage& Logo, std::function<int(int)> Aleatorio)
    : FBrasil(Brasil.convertToFormat(QImage::Format_RGB32)),
      FLogo(Logo.convertToFormat(QImage::Format_RGB32)), FAleatorio(std::move(Aleatorio)) {
    Reinicia();
}

int TAnimacaoSobre::PassoEsmaecer(int Atual, int Alvo) {
    if (Alvo + 15 < Atual)
        return Atual - ((Alvo >> 5) ^ 7);
    return Alvo;
}

int TAnimacaoSobre::PassoDissolver(int Atual, int Alvo) {
    if (Atual >= 240)
        return 255;
    return std::min(255, Atual + ((Alvo >> 5) ^ 7));
}

int TAnimacaoSobre::DeslocamentoOnda(int Coluna, double Fase, double Amplitude) {
    return int(std::lround(std::sin(Fase + Coluna * 0.04) * Amplitude)) -
           int(std::lround(std::sin(Fase) * Amplitude));
}

void TAnimacaoSobre::Reinicia() {
    FAlvo = NaArea(FLogo);
    FFundo = QImage(Largura, Altura, QImage::Format_RGB888);
    FFundo.fill(Qt::white);
    FTrabalho = FFundo;
    FFase = 2.4;
    FAmplitude = 1.0;
    FAmplitudeDescendo = false;
    FPausa = 0;
    IniciaParticulas();
    FEstagio = TEstagio::Esmaecer;
}

void TAnimacaoSobre::IniciaParticulas() {
    // Where the blocks come from: the 2 x 2 blocks of the logo that hold some of its navy.
    const int DxLogo = (Largura - FLogo.width()) / 2;
    const int DyLogo = (Altura - FLogo.height()) / 2;
    std::vector<QPoint> Origens;
    for (int y = 0; y + 1 < FLogo.height(); y += 2)
        for (int x = 0; x + 1 < FLogo.width(); x += 2) {
            bool Marinha = false;
            for (int k = 0; k < 4 && !Marinha; ++k)
                Marinha = (FLogo.pixel(x + k % 2, y + k / 2) & 0xFFFFFF) == (Marinho & 0xFFFFFF);
            if (Marinha)
                Origens.emplace_back(x + DxLogo, y + DyLogo);
        }
    if (Origens.empty())
        Origens.emplace_back(Largura / 2, Altura / 2);
    FParticulas.clear();
    const int Dx = (Largura - FBrasil.width()) / 2;
    const int Dy = (Altura - FBrasil.height()) / 2;
    FParticulas.reserve(std::size_t(FBrasil.width() / 2 * (FBrasil.height() / 2)));
    for (int y = 0; y + 1 < FBrasil.height(); y += 2)
        for (int x = 0; x + 1 < FBrasil.width(); x += 2) {
            TParticula P;
            for (int k = 0; k < 4; ++k)
                P.Cores[k] = FBrasil.pixel(x + k % 2, y + k / 2);
            P.Casa = QPointF(x + Dx, y + Dy);
            const QPoint Origem = Origens[std::size_t(FAleatorio(int(Origens.size())))];
            P.Posicao = Origem;
            const double d = FAleatorio(200) + 2 * std::abs(Origem.y() - Altura / 2) + 50;
            P.Passo = (P.Posicao - P.Casa) / d;
            FParticulas.push_back(P);
        }
}

void TAnimacaoSobre::EsmaeceFundo() {
    for (int y = 0; y < Altura; ++y) {
        uchar* Linha = FFundo.scanLine(y);
        const uchar* Alvo = FAlvo.constScanLine(y);
        for (int i = 0; i < Largura * 3; ++i)
            Linha[i] = uchar(PassoEsmaecer(Linha[i], Alvo[i]));
    }
}

void TAnimacaoSobre::DesenhaParticulas() {
    FTrabalho = FFundo.copy();
    for (const TParticula& P : FParticulas) {
        const int x0 = int(std::lround(P.Posicao.x()));
        const int y0 = int(std::lround(P.Posicao.y()));
        for (int k = 0; k < 4; ++k) {
            const int x = x0 + k % 2;
            const int y = y0 + k / 2;
            if (x < 0 || y < 0 || x >= Largura || y >= Altura || QuaseBranco(P.Cores[k]))
                continue;
            uchar* Pixel = FTrabalho.scanLine(y) + x * 3;
            Pixel[0] = uchar(qRed(P.Cores[k]));
            Pixel[1] = uchar(qGreen(P.Cores[k]));
            Pixel[2] = uchar(qBlue(P.Cores[k]));
        }
    }
}

bool TAnimacaoSobre::MoveParticulas() {
    bool Moveu = false;
    for (TParticula& P : FParticulas) {
        // Each coordinate stops at home: a step that would pass it lands on it.
        const auto Move = [&](double& Pos, double Casa, double Passo) {
            const double Falta = Pos - Casa;
            if (std::abs(Falta) <= 0.1)
                return;
            Pos = std::abs(Falta) <= std::abs(Passo) ? Casa : Pos - Passo;
            Moveu = true;
        };
        double x = P.Posicao.x();
        double y = P.Posicao.y();
        Move(x, P.Casa.x(), P.Passo.x());
        Move(y, P.Casa.y(), P.Passo.y());
        P.Posicao = QPointF(x, y);
    }
    return Moveu;
}

void TAnimacaoSobre::DesenhaOnda() {
    FTrabalho.fill(Qt::white);
    for (int x = 0; x < Largura; ++x) {
        const int Desloca = DeslocamentoOnda(x, FFase, FAmplitude);
        for (int y = 0; y < Altura; ++y) {
            const int Origem = y - Desloca;
            if (Origem < 0 || Origem >= Altura)
                continue;
            const uchar* De = FQuadroOnda.constScanLine(Origem) + x * 3;
            uchar* Para = FTrabalho.scanLine(y) + x * 3;
            Para[0] = De[0];
            Para[1] = De[1];
            Para[2] = De[2];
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
        FTrabalho = FFundo.copy();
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
        if (!FAmplitudeDescendo) {
            FAmplitude += 0.03;
            FAmplitudeDescendo = FAmplitude > 7;
        } else {
            FAmplitude -= 0.03;
            if (FAmplitude < 0) {
                FAlvo.fill(Qt::black);
                FEstagio = TEstagio::Dissolver;
            }
        }
        return true;
    case TEstagio::Dissolver:
        if (FContador % 5 != 0)
            return false;
        Dissolve();
        if ((FTrabalho.pixel(20, 40) & 0xFFFFFF) == 0xFFFFFF) {
            ++FCiclos;
            Reinicia();
        }
        return true;
    }
    return false;
}

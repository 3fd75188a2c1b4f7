// The declaration file writer against what it cannot avoid doing. A company declaration of 2006 gets
// its items through SalvaItem in batch mode (20 codes, persons and companies, values in several
// months, a judicial deposit for some persons); then Gera writes and packs it onto a drive of a
// temporary folder, and the limit is measured on the same items: their sequential read in code
// order through the items collection, plus deflate and CRC-32 of the Declar.txt bytes just written.
// Each runs three times and the best run counts. Prints items per second of both and the ratio
// limit / Gera time (goal: 0.6 or more). Fails when the delivery file does not unpack to the
// Declar.txt written or the header's CRC is not its CRC-32.
//
//   bench_gravacao [items]      (default 100000)

#include "ArquivoVelt.h"
#include "BancosTeste.h"
#include "DeclaracaoBench.h"
#include "Dll.h"
#include "Erros.h"
#include "FabricaColecoesBanco.h"
#include "FonteCodigos.h"
#include "GravadorMensagens.h"
#include "IBColecao.h"
#include "IBColecaoVelt.h"
#include "IBColecaoVeltItem.h"
#include "NomesArquivos.h"
#include "PastaTemporaria.h"
#include "Pastas.h"
#include "UnidadeBench.h"
#include "Velt.h"
#include "VeltItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

namespace {

QByteArray LeArquivo(const QString& Caminho) {
    QFile f(Caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

quint32 Crc32(const QByteArray& Bytes) {
    return quint32(crc32(0, reinterpret_cast<const Bytef*>(Bytes.constData()), uInt(Bytes.size())));
}

// Seconds of one Gera of the whole declaration; the delivery file's path in Caminho.
double Gera(TVelt& Velt, TColecaoVelt& Catalogo, QString& Caminho, int& Resultado) {
    if (!Caminho.isEmpty())
        QFile::remove(QDir::fromNativeSeparators(Caminho));
    QElapsedTimer Relogio;
    Relogio.start();
    bool Cancelado = false;
    TArquivoVelt Arquivo;
    Resultado = Arquivo.Gera(Caminho, &Cancelado, Velt, Catalogo, nullptr, nullptr,
                             {Velt.GetAnoRetencao() + Velt.GetDeclarante()->GetNiSemDV()}, u'C', {}, {},
                             QStringLiteral("DF"), {}, false, 0);
    return Relogio.nsecsElapsed() / 1e9;
}

// Seconds of the limit: the items read in code order, then the work file deflated and its CRC-32.
double Limite(TVelt& Velt, const QByteArray& Texto, int& Lidos, quint32& Crc) {
    QElapsedTimer Relogio;
    Relogio.start();
    Lidos = LeTodosItens(Velt, TColecaoVeltItem::OrdemCodigo);
    uLongf Tamanho = compressBound(uLong(Texto.size()));
    std::unique_ptr<Bytef[]> Saida(new Bytef[Tamanho]);
    compress2(Saida.get(), &Tamanho, reinterpret_cast<const Bytef*>(Texto.constData()), uLong(Texto.size()),
              VELTCMP07_NIVEL_COMPRESSAO);
    Crc = Crc32(Texto);
    return Relogio.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication Aplicacao(argc, argv);
    const int Quantidade = QuantidadeItens(argc, argv);
    if (Quantidade == 0)
        return 2;
    TPastaTemporaria Pasta;
    TGravadorMensagens Mensagens;
    int Falha = 0;
    try {
        BancosTeste::CriaCatalogoDoEsquema();
        BancosTeste::CriaModeloDoEsquema();
        InstalaColecoesBanco();
        const QString Volume = Pasta.Arquivo(QStringLiteral("volume"));
        QDir().mkpath(Volume);
        DefineUnidades(std::make_unique<TUnidadeTemporaria>(Volume));
        {
            TErros ErrosDeclaracao;
            TVelt Velt;
            Velt.SetErros(&ErrosDeclaracao);
            DefineDeclaracao(Velt);
            TColecaoVelt Catalogo;
            if (!Catalogo.IncluiDeclaracao(Velt))
                throw std::runtime_error("the declaration could not be created");
            const int Salvos = ConstroiDeclaracao(Velt, Quantidade, true, false);

            double TempoGera = 1e300, TempoLimite = 1e300;
            QString Caminho;
            int Resultado = -1, Lidos = 0;
            quint32 Crc = 0;
            QByteArray Texto;
            for (int Vez = 0; Vez < 3; ++Vez) {
                TempoGera = std::min(TempoGera, Gera(Velt, Catalogo, Caminho, Resultado));
                if (Resultado != 0)
                    break;
                Texto = LeArquivo(JuntaCaminho(ObtemPastaDados(), NomeArquivoDeclaracao.toString()));
                TempoLimite = std::min(TempoLimite, Limite(Velt, Texto, Lidos, Crc));
            }

            // The delivery file must hold what was written, behind a header with its CRC.
            const QString Saida = Pasta.Arquivo(QStringLiteral("saida"));
            QDir().mkpath(Saida);
            const QString Entregue = QDir::fromNativeSeparators(Caminho);
            const bool Desempacotou =
                Resultado == 0 &&
                DescomprimirVelt(Entregue.toUtf8().constData(), Saida.toUtf8().constData(), nullptr) == 1;
            const QByteArray Desempacotado = LeArquivo(Saida + QStringLiteral("/Declar.txt"));
            const QByteArray CrcCabecalho = LeArquivo(Entregue).mid(101, 10);
            const QByteArray CrcEsperado = QByteArray::number(Crc).rightJustified(10, '0');

            std::printf("%d items, 20 codes, 3 persons in 4, two codes per beneficiary, some deposits\n",
                        Quantidade);
            std::printf("Declar.txt: %lld bytes, delivery file: %lld bytes\n", qint64(Texto.size()),
                        qint64(QFileInfo(Entregue).size()));
            std::printf("%-46s %12s %8s\n", "", "items/s", "seconds");
            std::printf("%-46s %12.0f %8.3f\n", "read + deflate + CRC-32 (the limit)",
                        Quantidade / TempoLimite, TempoLimite);
            std::printf("%-46s %12.0f %8.3f\n", "Gera", Quantidade / TempoGera, TempoGera);
            std::printf("ratio gravacao: %.3f\n", TempoLimite / TempoGera);
            if (Salvos != Quantidade || Lidos != Quantidade || Resultado != 0 || !Desempacotou ||
                Desempacotado != Texto || CrcCabecalho != CrcEsperado) {
                std::fprintf(stderr,
                             "unexpected results: %d saved, %d read, result %d, unpacked %d, same text %d, "
                             "header CRC %s, CRC-32 %s\n",
                             Salvos, Lidos, Resultado, int(Desempacotou), int(Desempacotado == Texto),
                             CrcCabecalho.constData(), CrcEsperado.constData());
                Falha = 1;
            }
        }
        DefineUnidades(nullptr);
        DefineFabricaColecoes(nullptr);
        DefineObtemFonteCodigos({});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    TColecao::LiberaBancos();
    return Falha;
}

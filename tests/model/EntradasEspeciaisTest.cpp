#include "EntradasEspeciais.h"
#include "ArquivoIni.h"
#include "ArquivoTexto.h"
#include "GravadorMensagens.h"
#include "NomesArquivos.h"
#include "PastaTemporaria.h"
#include "Vigia.h"

#include <QBuffer>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A FIFO, a socket or a device under a name the program looks for is neither listed, found nor
// read (nothing may wait on it or read it without end); a link to a regular file reads as the file.
TEST(EntradasEspeciais, ListagensEleiturasSoTomamArquivosComuns) {
    const QByteArray Texto = "[Declaracao]\r\nVOLUMES=3\r\nVELT    2007 head of a file\r\n";
    for (const TEntradaEspecial& e : EntradasEspeciais()) {
        TPastaTemporaria Pasta;
        TGravadorMensagens Mensagens;
        Pasta.Grava("alvo/original.txt", Texto);
        const QString Nome = Pasta.Arquivo("Entrada.dec");
        if (!CriaEntradaEspecial(e.Tipo, Nome, Pasta.Arquivo("alvo/original.txt"))) {
            // Only a device may be refused, to a user without the right to create one.
            EXPECT_EQ(e.Tipo, TTipoEntrada::Dispositivo) << "could not create " << e.Descricao;
            continue;
        }
        TVigia Vigia(e.Descricao);
        const QStringList Esperado = e.Comum ? QStringList{Nome} : QStringList{};
        EXPECT_EQ(ListaArquivos(Pasta.Caminho(), QStringLiteral("*.DEC")), Esperado) << e.Descricao;
        EXPECT_EQ(ListaArquivos(Pasta.Caminho(), QStringLiteral("*.*")), Esperado) << e.Descricao;
        EXPECT_EQ(!LocalizaArquivo(Pasta.Caminho(), QStringLiteral("ENTRADA.DEC")).isEmpty(), e.Comum)
            << e.Descricao;
        EXPECT_EQ(ArquivoExiste(Pasta.Caminho(), QStringLiteral("Entrada.dec")), e.Comum) << e.Descricao;
        EXPECT_EQ(ArquivoExiste(Pasta.Arquivo("entrada.DEC")), e.Comum) << e.Descricao;

        TArquivoTexto Arquivo;
        ASSERT_EQ(Arquivo.AbreLeitura(Nome), e.Comum) << e.Descricao;
        if (e.Comum) {
            QString Linha;
            EXPECT_TRUE(Arquivo.LeLinha(Linha));
            EXPECT_EQ(Linha, QStringLiteral("[Declaracao]"));
        }
        Arquivo.Fecha();
        EXPECT_EQ(LeCabecalhoArquivo(Nome).startsWith(u"[Declaracao]"), e.Comum) << e.Descricao;

        TArquivoIni Ini(Nome);
        EXPECT_EQ(Ini.LeTexto(QStringLiteral("Declaracao"), QStringLiteral("VOLUMES"), QStringLiteral("0")),
                  e.Comum ? QStringLiteral("3") : QStringLiteral("0"))
            << e.Descricao;
        // Writing never replaces what is not a file of ours.
        EXPECT_EQ(Ini.GravaTexto(QStringLiteral("Declaracao"), QStringLiteral("CRC"), QStringLiteral("1")),
                  e.Comum)
            << e.Descricao;
        EXPECT_EQ(QFileInfo(Nome).isSymLink(),
                  e.Tipo == TTipoEntrada::LinkArquivo || e.Tipo == TTipoEntrada::LinkDispositivo)
            << e.Descricao;
        EXPECT_TRUE(Mensagens.Mensagens().empty()) << e.Descricao;
    }
}

// A device that gives the same byte without end (or up to a bound, so a reader without a limit
// fails the test instead of filling the memory).
class TSemFim : public QIODevice {
public:
    explicit TSemFim(qint64 Limite) : FResta(Limite) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* Dados, qint64 Maximo) override {
        const qint64 n = std::min(Maximo, FResta);
        std::memset(Dados, 'x', std::size_t(n));
        FResta -= n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 FResta;
};

TEST(EntradasEspeciais, LinhaAcimaDe64KiBTerminaALeituraComoUmErro) {
    TGravadorMensagens Mensagens;
    struct Caso {
        qint64 Tamanho;
        bool Lida;
    };
    for (const Caso c : {Caso{64 * 1024, true}, Caso{64 * 1024 + 1, false}, Caso{64 << 20, false}}) {
        TVigia Vigia("a line of " + std::to_string(c.Tamanho) + " bytes");
        TArquivoTexto Arquivo;
        auto Dispositivo = std::make_unique<QBuffer>();
        if (c.Tamanho < (1 << 20)) {
            Dispositivo->setData(QByteArray(c.Tamanho, 'x') + "\r\nnext\r\n");
            Dispositivo->open(QIODevice::ReadOnly);
            Arquivo.Associa(std::move(Dispositivo), QStringLiteral("memoria"));
        } else {
            Arquivo.Associa(std::make_unique<TSemFim>(c.Tamanho), QStringLiteral("memoria"));
        }
        QString Linha;
        EXPECT_EQ(Arquivo.LeLinha(Linha), c.Lida) << c.Tamanho;
        EXPECT_LE(Linha.size(), 64 * 1024) << c.Tamanho;
        bool Erro = false;
        EXPECT_EQ(Arquivo.FimDeArquivo(Erro), !c.Lida) << c.Tamanho;
        EXPECT_EQ(Erro, !c.Lida) << c.Tamanho;
        if (c.Lida) {
            EXPECT_TRUE(Arquivo.LeLinha(Linha));
            EXPECT_EQ(Linha, QStringLiteral("next"));
        }
    }
    // The error is told once, by the end-of-file test, as for any failed read.
    EXPECT_EQ(Mensagens.Mensagens().size(), 2u);
}

TEST(EntradasEspeciais, IniAcimaDe1MiBNaoEhLidoNemSobrescrito) {
    TPastaTemporaria Pasta;
    const QByteArray Grande = "[Geral]\r\nChave=1\r\n;" + QByteArray(1 << 20, 'x') + "\r\n";
    Pasta.Grava("grande.ini", Grande);
    TArquivoIni Ini(Pasta.Arquivo("grande.ini"));
    EXPECT_EQ(Ini.LeTexto(QStringLiteral("Geral"), QStringLiteral("Chave"), QStringLiteral("padrao")),
              QStringLiteral("padrao"));
    EXPECT_FALSE(Ini.GravaTexto(QStringLiteral("Geral"), QStringLiteral("Outra"), QStringLiteral("2")));
    EXPECT_FALSE(Ini.ApagaChave(QStringLiteral("Geral"), QStringLiteral("Chave")));
    EXPECT_EQ(Pasta.Le("grande.ini"), Grande);

    // Just under the limit it is a settings file as any other.
    const QByteArray Limite = "[Geral]\r\nChave=1\r\n";
    Pasta.Grava("limite.ini", Limite + QByteArray((1 << 20) - Limite.size(), ' '));
    EXPECT_EQ(TArquivoIni(Pasta.Arquivo("limite.ini"))
                  .LeTexto(QStringLiteral("Geral"), QStringLiteral("Chave"), QStringLiteral("padrao")),
              QStringLiteral("1"));
}

} // namespace

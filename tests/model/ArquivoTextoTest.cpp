/*
 * Covers line-based text files: creating, opening, reading and writing them, and logging import
 * errors line by line. Lines are written in code page 1252 with CR LF, and are read back with CR
 * LF or LF alone. The free functions put a dialog around the file class, asking whether to try
 * again when a file cannot be opened and reporting a read error once. A message recorder supplies
 * the answers, and two helpers stand in for a failing disk and for a user who clears the obstacle
 * before answering.
 */
#include "ArquivoTexto.h"
#include "Cp1252.h"
#include "GravadorMensagens.h"
#include "PastaTemporaria.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A device that gives some bytes and then fails, as a disk does when it goes away mid-read.
class TDispositivoQueFalha : public QIODevice {
public:
    // The device opens itself because Associa receives it ready for reading. FAntes is filled
    // first, being what the reads will hand out.
    explicit TDispositivoQueFalha(QByteArray Antes) : FAntes(std::move(Antes)) { open(QIODevice::ReadOnly); }

protected:
    // Hands out the stored bytes, at most Maximo at a time, and then answers -1, which QIODevice
    // takes as an error. A plain end of file would not exercise the failure path.
    qint64 readData(char* Dados, qint64 Maximo) override {
        if (FAntes.isEmpty())
            return -1;
        const qint64 n = std::min<qint64>(Maximo, FAntes.size());
        std::memcpy(Dados, FAntes.constData(), n);
        FAntes.remove(0, n);
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray FAntes;
};

// Reads the way callers do, asking for the end before each line. The break matters when LeLinha
// fails without the end being reached, as the loop would otherwise not finish.
QStringList LeTodas(TArquivoTexto& Arquivo) {
    QStringList Linhas;
    bool Erro = false;
    while (!FimDeArquivo(Arquivo, Erro)) {
        QString l;
        if (!LeLinha(Arquivo, l))
            break;
        Linhas.append(l);
    }
    return Linhas;
}

// Runs an action the first time the message dialog is asked, then answers as the recorder does.
class TAcaoNaPergunta {
public:
    // The recorder parameter is not used, but it forces the recorder to exist first, so the
    // handler saved here is the recorder's own. Declared after it, this object is also destroyed
    // first and puts that handler back.
    TAcaoNaPergunta(TGravadorMensagens&, std::function<void()> Acao) : FGravador(ObtemExibeMensagem()) {
        DefineExibeMensagem([this, Acao](const QString& t, int Tipo, TBotoesDialogo b, qint32 c) {
            if (Acao && !FFeito) {
                // The flag is set before the action runs, so later questions go straight to the
                // recorder.
                FFeito = true;
                Acao();
            }
            return FGravador(t, Tipo, b, c);
        });
    }
    ~TAcaoNaPergunta() { DefineExibeMensagem(FGravador); }

private:
    TFuncaoExibeMensagem FGravador;
    bool FFeito = false;
};

} // namespace

TEST(ArquivoTexto, GravaCrLfEm1252ELeCrLfOuLfSozinho) {
    TPastaTemporaria Pasta;
    const QString Nome = Pasta.Arquivo("DADOS/ErroImp/Erros.txt"); // folders created first
    {
        TArquivoTexto Arquivo;
        ASSERT_TRUE(CriaArquivoTexto(Arquivo, Nome));
        EXPECT_TRUE(GravaLinha(Arquivo, "São € “x”"));
        EXPECT_TRUE(GravaLinha(Arquivo, ""));
        EXPECT_TRUE(GravaLinha(Arquivo, "fim"));
        // Closing has a result of its own, since text still in the buffer may fail to reach the
        // disk only at this point.
        EXPECT_TRUE(Arquivo.Fecha());
    }
    EXPECT_EQ(Pasta.Le("DADOS/ErroImp/Erros.txt"), QByteArray("S\xE3o \x80 \x93x\x94\r\n\r\nfim\r\n"));

    struct Caso {
        QByteArray Conteudo;
        QStringList Linhas;
    };
    // A lone CR does not end a line and stays in the text. A file ending in a line break gives no
    // extra empty line, while an empty line in the middle counts.
    const Caso Casos[] = {
        {"S\xE3o \x80\r\n\r\nfim\r\n", {"São €", "", "fim"}},
        {"a\nb\n\nc", {"a", "b", "", "c"}},
        {"a\r\nb\nc\r\n", {"a", "b", "c"}},
        {"meio\rdo texto\r\n", {"meio\rdo texto"}},
        {"", {}},
        // Lines across reads (of 64 KiB), as long as a line may be.
        {QByteArray(60000, 'x') + "\r\n" + QByteArray(65536, 'y'),
         {QString(60000, u'x'), QString(65536, u'y')}},
    };
    for (const Caso& c : Casos) {
        Pasta.Grava("entrada.txt", c.Conteudo);
        TArquivoTexto Arquivo;
        ASSERT_TRUE(AbreArquivoTexto(Arquivo, Pasta.Arquivo("entrada.txt")));
        EXPECT_EQ(LeTodas(Arquivo), c.Linhas) << c.Conteudo.left(20).toStdString();
    }
}

TEST(ArquivoTexto, AbreEmQualquerCaixaDoNome) {
    TPastaTemporaria Pasta;
    Pasta.Grava("DADOS/ErroImp/ERROS.TXT", "linha\r\n");
    TArquivoTexto Arquivo;
    // The method of the class opens the file directly, and it must match ERROS.TXT on disk
    // although the name is asked for in another case.
    ASSERT_TRUE(Arquivo.AbreLeitura(Pasta.Arquivo("DADOS/ErroImp/Erros.txt")));
    EXPECT_EQ(LeTodas(Arquivo), QStringList{"linha"});
}

TEST(ArquivoTexto, PerguntaTentarNovamenteSimEDepoisAbre) {
    TPastaTemporaria Pasta;
    const QString Nome = Pasta.Arquivo("Declar.txt");
    ASSERT_TRUE(QDir().mkpath(Nome)); // a folder stands where the file must go
    TGravadorMensagens Gravador;
    Gravador.Responde(mrYes);
    // The folder is removed while the question is on screen, before the Yes is returned. The
    // second attempt then succeeds, which is why exactly one question is expected.
    TAcaoNaPergunta Acao(Gravador, [&] { QDir().rmdir(Nome); });

    TArquivoTexto Arquivo;
    ASSERT_TRUE(CriaArquivoTexto(Arquivo, Nome));
    ASSERT_EQ(Gravador.Quantidade(), 1u);
    EXPECT_EQ(Gravador.Ultima().Texto, "Não foi possível abrir o arquivo " + Nome + ". Tentar Novamente?");
    EXPECT_EQ(Gravador.Ultima().Tipo, mtError);
    EXPECT_EQ(Gravador.Ultima().Botoes, TBotoesDialogo(mbYes | mbNo));
    EXPECT_TRUE(GravaLinha(Arquivo, "ok"));
}

TEST(ArquivoTexto, PerguntaRespondidaNaoDesiste) {
    TPastaTemporaria Pasta;
    const QString Nome = Pasta.Arquivo("Declar.txt");
    ASSERT_TRUE(QDir().mkpath(Nome));
    TGravadorMensagens Gravador;
    Gravador.Responde(mrYes);
    // Yes repeats the attempt, the folder is still there, and the second question gets No: two
    // dialogs, then the call gives up.
    Gravador.Responde(mrNo);
    TArquivoTexto Arquivo;
    EXPECT_FALSE(CriaArquivoTexto(Arquivo, Nome));
    EXPECT_EQ(Gravador.Quantidade(), 2u);
    EXPECT_FALSE(Arquivo.Aberto());
    // Writing to a file that did not open is answered with false, so a caller that ignored the
    // failure does not crash here.
    EXPECT_FALSE(GravaLinha(Arquivo, "nada"));

    // Reading a missing file asks the same; a dialog that shows nothing counts as No.
    Gravador.Responde(mrNone);
    EXPECT_FALSE(AbreArquivoTexto(Arquivo, Pasta.Arquivo("falta.txt")));
    EXPECT_EQ(Gravador.Ultima().Texto,
              "Não foi possível abrir o arquivo " + Pasta.Arquivo("falta.txt") + ". Tentar Novamente?");
}

TEST(ArquivoTexto, AbreParaLerDepoisDeTentarDeNovo) {
    TPastaTemporaria Pasta;
    TGravadorMensagens Gravador;
    Gravador.Responde(mrYes);
    // Here the missing file is created during the question, so the same retry is shown for
    // reading.
    TAcaoNaPergunta Acao(Gravador, [&] { Pasta.Grava("chega.txt", "ok\r\n"); });
    TArquivoTexto Arquivo;
    ASSERT_TRUE(AbreArquivoTexto(Arquivo, Pasta.Arquivo("chega.txt")));
    EXPECT_EQ(Gravador.Quantidade(), 1u);
    EXPECT_EQ(LeTodas(Arquivo), QStringList{"ok"});
}

TEST(ArquivoTexto, ErroDeLeituraTerminaOLacoComUmaMensagem) {
    TGravadorMensagens Gravador;
    TArquivoTexto Arquivo;
    // The first read brings all eight bytes and the next one fails. "um" is complete and is
    // delivered; "dois" has no line end before the error and must not pass for a whole line.
    Arquivo.Associa(std::make_unique<TDispositivoQueFalha>("um\r\ndois"), "entrada.txt");
    QStringList Linhas;
    bool Erro = false;
    int Voltas = 0;
    // The count of ten turns an endless loop into a failed test, should the error not be taken as
    // the end of the file.
    while (!FimDeArquivo(Arquivo, Erro) && Voltas++ < 10) {
        QString l;
        if (LeLinha(Arquivo, l))
            Linhas.append(l);
    }
    EXPECT_TRUE(Erro);
    EXPECT_EQ(Linhas, QStringList{"um"});
    ASSERT_EQ(Gravador.Quantidade(), 1u);
    EXPECT_EQ(Gravador.Ultima().Texto, u"Erro de acesso ao arquivo.");
    EXPECT_EQ(Gravador.Ultima().Tipo, mtError);
    EXPECT_EQ(Gravador.Ultima().Botoes, TBotoesDialogo(mbOK));
    // Asked again, it still says the end is reached, without a second dialog.
    EXPECT_TRUE(FimDeArquivo(Arquivo, Erro));
    EXPECT_EQ(Gravador.Quantidade(), 1u);
}

TEST(ArquivoTexto, LeCabecalhoArquivo) {
    TPastaTemporaria Pasta;
    QByteArray Longo(200, 'A');
    // Index 141 is the 142nd character. With the Z there, the expected text of 141 letters A and a
    // Z fixes the header length at 142.
    Longo[141] = 'Z';
    Pasta.Grava("longo.dec", Longo);
    Pasta.Grava("curto.dec", "VELT2007 \xE7");
    // The length is given because a plain C string would end at the zero byte. The header is cut
    // there too, leaving "VELT".
    Pasta.Grava("zero.dec", QByteArray("VELT\0resto", 10));
    EXPECT_EQ(LeCabecalhoArquivo(Pasta.Arquivo("longo.dec")), QString(141, u'A') + "Z");
    EXPECT_EQ(LeCabecalhoArquivo(Pasta.Arquivo("curto.dec")), u"VELT2007 ç");
    EXPECT_EQ(LeCabecalhoArquivo(Pasta.Arquivo("zero.dec")), u"VELT");
    EXPECT_EQ(LeCabecalhoArquivo(Pasta.Arquivo("falta.dec")), u"");
}

TEST(ArquivoTexto, LinhasDoRegistroDeErrosDaImportacao) {
    TPastaTemporaria Pasta;
    TArquivoTexto Erros, Linhas, Entrada;
    ASSERT_TRUE(Erros.AbreEscrita(Pasta.Arquivo("Erros.txt")));
    ASSERT_TRUE(Linhas.AbreEscrita(Pasta.Arquivo("LinhaErro.txt")));
    Pasta.Grava("entrada.txt", "L1\r\nL2\r\nL3\r\nL4\r\n");
    ASSERT_TRUE(Entrada.AbreLeitura(Pasta.Arquivo("entrada.txt")));

    QString Linha;
    ASSERT_TRUE(Entrada.LeLinha(Linha));
    int NumeroLinha = 1, QtdeErros = 0, ErrosRegistro = 0;
    // With parameters, without them (no double period, no placeholder left), and as a warning.
    RegistraErroLinha(93, "JOSE", NumeroLinha, Linha, true, QtdeErros, Erros, Linhas);
    RegistraErroLinha(188, "", NumeroLinha, Linha, true, QtdeErros, Erros, Linhas);
    RegistraErroLinha(26, "", NumeroLinha, Linha, true, QtdeErros, Erros, Linhas, true);
    // With false the error is counted but goes to neither file: QtdeErros reaches 4 here, while
    // only three lines have been written so far.
    RegistraErroLinha(27, "", NumeroLinha, Linha, false, QtdeErros, Erros, Linhas);
    EXPECT_EQ(QtdeErros, 4);
    // Besides logging, this form raises the record's own count and reads the next line from
    // Entrada, so NumeroLinha becomes 2 and Linha becomes L2.
    RegistraErroLinhaEAvanca(27, "", NumeroLinha, Linha, true, QtdeErros, ErrosRegistro, Erros, Linhas,
                             Entrada);
    EXPECT_EQ(QtdeErros, 5);
    EXPECT_EQ(ErrosRegistro, 1);
    EXPECT_EQ(NumeroLinha, 2);
    EXPECT_EQ(Linha, u"L2");

    QString Acumulada;
    QStringList Mensagens;
    bool Erro = false;
    // The 2 is the position in Mensagens, and the list is padded with empty texts to reach it.
    // Each call reads on, taking the line number from 2 to 4, but only the first message carries a
    // "Linha:" prefix; the second is joined to it with a semicolon.
    AcumulaErroLinha(27, "", NumeroLinha, Linha, Erro, Acumulada, Mensagens, 2, Entrada);
    AcumulaErroLinha(93, "MARIA", NumeroLinha, Linha, Erro, Acumulada, Mensagens, 2, Entrada);
    EXPECT_TRUE(Erro);
    EXPECT_EQ(NumeroLinha, 4);
    EXPECT_EQ(Linha, u"L4");
    EXPECT_EQ(Mensagens, (QStringList{"", "",
                                      "Linha: 2 - Identificador de tipo de registro inválido.; "
                                      "Nome incompleto ou inválido: MARIA."}));
    // Both logs are closed before their contents are read from disk, so that nothing is left in a
    // buffer.
    Erros.Fecha();
    Linhas.Fecha();

    EXPECT_EQ(DeCp1252(Pasta.Le("Erros.txt")),
              QString("Linha: 1 - Nome incompleto ou inválido: JOSE.\r\n"
                      "Linha: 1 - " +
                      TErro::MontaMensagem(188, "") +
                      "\r\n"
                      "Linha: 1 -  AVISO: Registro com identificação de tipo de registro igual a 3, 6 ou 9 "
                      "(totalização de código) será descartado na importação.\r\n"
                      "Linha: 1 - Identificador de tipo de registro inválido.\r\n"));
    EXPECT_FALSE(DeCp1252(Pasta.Le("Erros.txt")).contains("%s"));
    EXPECT_FALSE(DeCp1252(Pasta.Le("Erros.txt")).contains(".."));
    // Five errors were counted and four lines copied. All are L1, because the fifth was logged
    // before the move to L2.
    EXPECT_EQ(Pasta.Le("LinhaErro.txt"), QByteArray("L1\r\nL1\r\nL1\r\nL1\r\n"));
}

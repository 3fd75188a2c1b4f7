// The transmission program's stand-in as the program finds, loads and calls it: what pon-tex.ini
// says, which libraries are refused, every result of a sending with its message, the receipt it
// leaves (which the receipt check accepts) and the progress it reports.

#include "zebrin21.h"
#include "Cp1252.h"
#include "Esperas.h"
#include "ProgramaTransmissao.h"
#include "ReciboEntrega.h"
#include "TransmissaoTeste.h"
#include "veltnet07.h"

#include "EntradasEspeciais.h"
#include "Vigia.h"

#include <QFileInfo>
#include <QLibrary>
#include <QProcess>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Kept at file level because the gauge callback is a plain function pointer that takes just the
// percentage, with no argument to carry an object. Tests share it, so it has to be emptied before
// each run that is counted.
std::vector<int32_t> Progressos;
void RegistraProgresso(int32_t Percentual) {
    Progressos.push_back(Percentual);
}

// The libraries as the hand-over loads them, with their exports.
struct TTransmissao {
    // Either pointer stays null when its library is refused, and the tests read that null as "not
    // installed".
    std::unique_ptr<QLibrary> Biblioteca, Progresso;
    // Null when the library did not load or does not export the name; check it before calling
    // Envia.
    TFuncaoEnviarDeclaracao Enviar = nullptr;

    // Nothing is asserted here, so that the refusal cases can build the object and look at which
    // pointers stayed null.
    explicit TTransmissao(const QString& Pasta) {
        Biblioteca = CarregaBibliotecaSegura(Pasta, NomeBibliotecaTransmissao.toString());
        if (Biblioteca)
            Enviar = reinterpret_cast<TFuncaoEnviarDeclaracao>(Biblioteca->resolve("EnviarDeclaracaoEx"));
        Progresso = CarregaBibliotecaSegura(Pasta, NomeBibliotecaProgressoTransmissao.toString());
    }
    // The destructor of QLibrary does not unload, so it is done by hand. Otherwise a library of
    // one case would stay mapped while the next case puts another file at the same path. Pointers
    // taken from Enviar or Funcao are dead afterwards.
    ~TTransmissao() {
        if (Progresso)
            Progresso->unload();
        if (Biblioteca)
            Biblioteca->unload();
    }
    // The caller must give the exact signature of the export, since the cast checks nothing.
    // Biblioteca must be loaded, and a name that is not exported comes back as null.
    template <typename F> F Funcao(const char* Nome) const {
        return reinterpret_cast<F>(Biblioteca->resolve(Nome));
    }
    // Needs Progresso to be loaded: it must not be called once a test has released that library.
    void SetaGauge(TGaugeTransmissao Gauge) const {
        reinterpret_cast<void (*)(TGaugeTransmissao)>(Progresso->resolve("SetaGaugeTransmissao"))(Gauge);
    }

    struct TEnvio {
        int32_t Codigo = -1;
        QByteArray Mensagem;
    };
    // Encodes the path and fills it up with zeros to the 256 bytes of the name buffer. The encoded
    // path must stay under 256 bytes: a longer one would be cut and lose its closing zero.
    TEnvio Envia(const QString& Arquivo, int32_t Certificado = 0) const {
        QByteArray Nome = QFile::encodeName(Arquivo);
        Nome.resize(256, '\0');
        return Envia(Nome, Certificado);
    }
    // Takes the 256 bytes as they are, so that a test can also pass a name without a closing zero.
    TEnvio Envia(QByteArray Nome, int32_t Certificado) const {
        // Filled with 'x' so that a zero found after the call was written by the library; a buffer
        // of zeros would hide a missing end.
        QByteArray Mensagem(1024, 'x');
        QByteArray Extra(128, '\0');
        TEnvio e;
        e.Codigo = Enviar(nullptr, Nome.data(), Certificado, Mensagem.data(), Extra.data());
        EXPECT_NE(Mensagem.indexOf('\0'), -1);
        // Built from the bare pointer, the copy stops at the first zero and leaves out the 'x'
        // bytes behind it.
        e.Mensagem = QByteArray(Mensagem.constData());
        // The extra buffer went in as zeros and must come back so: a sending writes nothing there.
        EXPECT_EQ(Extra, QByteArray(128, '\0'));
        return e;
    }
};

class Zebrin21Test : public ::testing::Test {
protected:
    // The files have to be installed before the libraries are loaded from their folder. A failed
    // ASSERT here keeps the test body from running with null pointers.
    void SetUp() override {
        Ambiente.Instala();
        Transmissao = std::make_unique<TTransmissao>(Ambiente.Programa());
        ASSERT_TRUE(Transmissao->Enviar);
        ASSERT_TRUE(Transmissao->Progresso);
        Progressos.clear();
    }
    // The receipt check keeps its library outside this fixture, so it is released here, while the
    // folder in Ambiente still exists and before another test sets up its own.
    void TearDown() override { DescarregaVerificadorRecibo(); }

    // The check of the receipt the sending left beside the delivery file.
    int ConfereRecibo(const QString& Nome, TReciboEntrega& Recibo) const {
        // For EMPRESA.dec the receipt looked for is entregas/EMPRESA.rec, and it is read against
        // the work file of the same name. A missing receipt is noted as a failure, but the check
        // still runs and returns its code.
        const QString Arquivo =
            ArquivoReciboEntrega(Ambiente.Pasta.Arquivo(QStringLiteral("entregas/") + Nome));
        EXPECT_TRUE(QFileInfo::exists(Arquivo)) << Arquivo.toStdString();
        return Recibo.LeArquivoRecibo(Arquivo, TArquivoIni(Ambiente.Trabalho(Nome)));
    }

    // Declared before Transmissao, so it is destroyed after it: the libraries are unloaded before
    // their environment goes away.
    TAmbienteTransmissao Ambiente;
    std::unique_ptr<TTransmissao> Transmissao;
};

} // namespace

TEST(ConfiguracaoTransmissaoTest, CadaCasoDoPonTex) {
    TAmbienteTransmissao Ambiente;
    // Before any pon-tex.ini is written, a missing file gives Existe false and version 0, which is
    // below the minimum without a special case.
    EXPECT_FALSE(LeConfiguracaoTransmissao().Existe);
    EXPECT_EQ(VersaoTransmissao(LeConfiguracaoTransmissao()), 0);
    // clang-format off
    const struct { const char* Conteudo; int Versao; bool Atual; const char* Pasta; } Casos[] = {
        {"[Pon-Tex]\r\nVersao=200700\r\nPath=/opt/pontex\r\n", 200700, false, "/opt/pontex"},
        {"[Pon-Tex]\r\nVersao=200701\r\nPath=/opt/pontex\r\n", 200701, true, "/opt/pontex"},
        {"[pon-tex]\r\nversao = 200799 \r\npath= /opt/pontex \r\n", 200799, true, "/opt/pontex"},
        {"[Pon-Tex]\r\nPath=/opt/pontex\r\n", 0, false, "/opt/pontex"},
        {"[Pon-Tex]\r\nVersao=2007.01\r\n", 0, false, ""},
        {"[Pon-Tex]\r\nVersao=2007\r\nPath=pontex\r\n", 2007, false, "pontex"},
        {"[Outra]\r\nVersao=200701\r\nPath=/opt/pontex\r\n", 0, false, ""},
    };
    // clang-format on
    for (const auto& c : Casos) {
        // Found in any case of its name.
        Ambiente.RemovePonTex();
        // Any other spelling of the name has to be gone by now: where case matters, two files
        // could stand side by side and an earlier case could be read.
        Ambiente.Pasta.Grava(QStringLiteral("config/PON-TEX.INI"), c.Conteudo);
        const TConfiguracaoTransmissao Configuracao = LeConfiguracaoTransmissao();
        EXPECT_TRUE(Configuracao.Existe) << c.Conteudo;
        // A version that is not a whole number counts as 0: "2007.01" gives neither 2007 nor
        // 200701. Blanks around the value are dropped, so " 200799 " gives 200799.
        EXPECT_EQ(VersaoTransmissao(Configuracao), c.Versao) << c.Conteudo;
        // The limit lies between two of the cases: 200700 is too old and 200701 is already enough.
        EXPECT_EQ(VersaoTransmissao(Configuracao) >= VersaoMinimaTransmissao, c.Atual) << c.Conteudo;
        // The folder is returned as written, even a relative one such as "pontex"; refusing it is
        // left to the loading of the library.
        EXPECT_EQ(Configuracao.Pasta, QString::fromLatin1(c.Pasta)) << c.Conteudo;
    }
}

// A library is loaded only from an absolute folder that only its owner may write, by the path it
// really has; anything else counts as not installed.
TEST(ConfiguracaoTransmissaoTest, BibliotecaSoDeUmaPastaSegura) {
    // One environment serves the whole table, so whatever a case changes has to be undone before
    // the next one.
    TAmbienteTransmissao Ambiente;
    const QString Programa = Ambiente.Programa();
    const QString Biblioteca = JuntaCaminho(Programa, NomeBibliotecaTransmissao.toString());
    // Adds the given bits to those already set, so a case differs from the installed state by that
    // one permission.
    const auto Acrescenta = [](const QString& Caminho, QFile::Permissions p) {
        QFile::setPermissions(Caminho, QFile::permissions(Caminho) | p);
    };
    const QString Aberta = Ambiente.Pasta.Arquivo(QStringLiteral("aberta"));
    // clang-format off
    const struct {
        const char* Nome;
        // Runs after a fresh installation and spoils it in the way the case is named for.
        std::function<void()> Prepara;
        std::function<QString()> Pasta;
        // Kept apart from Exporta because a library may load and still lack the function, as in
        // the last case.
        bool Carrega;
        bool Exporta;
    } Casos[] = {
        {"instalada", [] {}, [&] { return Programa; }, true, true},
        {"nome em maiusculas", [&] {
             // The lower-case file goes first, so that the upper-case one is the only library left
             // to find.
             QFile::remove(Biblioteca);
             Ambiente.CopiaBiblioteca(QStringLiteral(VELT_BIBLIOTECA_ZEBRIN21), QStringLiteral("LIBZEBRIN21.SO")); },
         [&] { return Programa; }, true, true},
        {"pasta relativa", [] {}, [&] { return QDir::current().relativeFilePath(Programa); }, false, false},
        {"pasta com barra no fim", [] {}, [&] { return Programa + u'/'; }, true, true},
        {"sem a biblioteca", [&] { QFile::remove(Biblioteca); }, [&] { return Programa; }, false, false},
        {"arquivo gravavel pelo grupo", [&] { Acrescenta(Biblioteca, QFile::WriteGroup); },
         [&] { return Programa; }, false, false},
        {"arquivo gravavel por todos", [&] { Acrescenta(Biblioteca, QFile::WriteOther); },
         [&] { return Programa; }, false, false},
        {"pasta gravavel pelo grupo", [&] { Acrescenta(Programa, QFile::WriteGroup); },
         [&] { return Programa; }, false, false},
        {"pasta gravavel por todos", [&] { Acrescenta(Programa, QFile::WriteOther); },
         [&] { return Programa; }, false, false},
        {"link para uma pasta aberta", [&] {
             // The link sits in a folder with proper permissions, but its target lies in one that
             // others may write. The refusal therefore depends on following the link to the real
             // path.
             QFile::remove(Biblioteca);
             QDir().mkpath(Aberta);
             QFile::copy(QStringLiteral(VELT_BIBLIOTECA_ZEBRIN21), JuntaCaminho(Aberta, QStringLiteral("z.so")));
             QFile::setPermissions(Aberta, TAmbienteTransmissao::Modo | QFile::WriteOther);
             QFile::link(JuntaCaminho(Aberta, QStringLiteral("z.so")), Biblioteca); },
         [&] { return Programa; }, false, false},
        {"nao eh biblioteca", [&] {
             QFile::remove(Biblioteca);
             Ambiente.Pasta.Grava(QStringLiteral("pontex/libzebrin21.so"), "nada");
             // With the usual permissions on the file, it is the content that gets it refused, not
             // its mode.
             QFile::setPermissions(Biblioteca, TAmbienteTransmissao::Modo); },
         [&] { return Programa; }, false, false},
        {"sem a exportacao", [&] {
             // A real library under the expected name: it loads, but EnviarDeclaracaoEx is not
             // found in it and Enviar stays null.
             Ambiente.CopiaBiblioteca(QStringLiteral(VELT_BIBLIOTECA_VELTNET07), NomeBibliotecaTransmissao.toString()); },
         [&] { return Programa; }, true, false},
    };
    // clang-format on
    for (const auto& c : Casos) {
        Ambiente.Instala();
        // Left over from the upper-case case, this file would be found in the case that expects no
        // library at all.
        QFile::remove(JuntaCaminho(Programa, QStringLiteral("LIBZEBRIN21.SO")));
        c.Prepara();
        {
            // The inner block ends the life of t, and so unloads the libraries, before their files
            // are removed below.
            TTransmissao t(c.Pasta());
            EXPECT_EQ(t.Biblioteca != nullptr, c.Carrega) << c.Nome;
            EXPECT_EQ(t.Enviar != nullptr, c.Exporta) << c.Nome;
            if (t.Biblioteca) {
                EXPECT_FALSE(QDir::isRelativePath(t.Biblioteca->fileName())) << c.Nome;
            }
        }
        // Takes back the write bits that the folder cases added; left on, they would make later
        // cases fail to load for the wrong reason.
        QFile::setPermissions(Programa, TAmbienteTransmissao::Modo);
        // Removing the file also drops a widened mode, a link or a foreign library, so that the
        // next installation starts clear.
        QFile::remove(Biblioteca);
    }
    // The current folder is never changed on the way.
    EXPECT_NE(QDir::currentPath(), QFileInfo(Programa).canonicalFilePath());
}

// The program's own code linked into the library stays inside it: a copy of the settings reader or
// of the receipt writer exported from it could stand in for the program's own.
TEST_F(Zebrin21Test, ExportaSoSuaInterface) {
    for (const char* Nome : {"EnviarDeclaracaoEx", "TesteForcaCodigo", "TesteLimpa"})
        EXPECT_TRUE(Transmissao->Biblioteca->resolve(Nome)) << Nome;
    // These are mangled C++ names, which carry the parameter types. If one of those signatures
    // changes, its name must be changed here too, or the check looks for something that no longer
    // exists.
    for (const char* Nome : {"_ZN11TArquivoIniC1E7QString", "_Z10ParaCp1252RK7QString",
                             "_Z19LinhasReciboEntregaRK17TParametrosRecibo"})
        EXPECT_FALSE(Transmissao->Biblioteca->resolve(Nome)) << Nome;
}

// The version that the set-up installs is one both users of pon-tex.ini take: the receipt check
// finds its library in the same folder.
TEST_F(Zebrin21Test, VerificadorDoReciboVemDaMesmaPasta) {
    // Released first so that the load below is made anew, from the folder of this test.
    DescarregaVerificadorRecibo();
    const TVerificadorRecibo v = CarregaVerificadorRecibo();
    ASSERT_TRUE(v.Biblioteca);
    // Compared with the canonical folder because the library is loaded by its real path, which
    // differs from Programa() if a link lies on the way.
    EXPECT_EQ(QFileInfo(v.Biblioteca->fileName()).path(), QFileInfo(Ambiente.Programa()).canonicalFilePath());
    EXPECT_TRUE(v.VA5);
}

TEST_F(Zebrin21Test, ReciboAceitoPelaVerificacao) {
    const QString Entrega = Ambiente.Entrega(QStringLiteral("EMPRESA.dec"));
    const auto e = Transmissao->Envia(Entrega);
    EXPECT_EQ(e.Codigo, ZEBRIN21_RECEBIDA);
    // The texts are Windows-1252 bytes: \xe7 is "ç", \xe3 is "ã" and \xfa is "ú".
    EXPECT_TRUE(e.Mensagem.startsWith("Declara\xe7\xe3o recebida com sucesso. N\xfamero de controle: "))
        << e.Mensagem.constData();
    TReciboEntrega Recibo;
    ASSERT_EQ(ConfereRecibo(QStringLiteral("EMPRESA.dec"), Recibo), ReciboImprime);
    EXPECT_EQ(Recibo.DadosRecibo.Ni, QStringLiteral("11222333000181"));
    // The control number is made up during the sending, so it is read from the receipt and turned
    // into the code page of the message before the two are compared.
    EXPECT_TRUE(e.Mensagem.contains(ParaCp1252(Recibo.DadosRecibo.NumeroControle))) << e.Mensagem.constData();
    // Certificate 0 was passed, so the receipt names no signer.
    EXPECT_TRUE(Recibo.TextoCertificado.isEmpty());
    EXPECT_FALSE(Recibo.DadosRecibo.HaNotificacao);

    // Signed with the declarant's certificate; a person's declaration as well.
    const QString Pessoa = Ambiente.Entrega(QStringLiteral("PESSOA.dec"), QStringLiteral("111.444.777-35"));
    EXPECT_EQ(Transmissao->Envia(Pessoa, 1).Codigo, ZEBRIN21_RECEBIDA);
    ASSERT_EQ(ConfereRecibo(QStringLiteral("PESSOA.dec"), Recibo), ReciboImprime);
    EXPECT_EQ(Recibo.DadosRecibo.NiCertificado, QStringLiteral("11144477735"));
    EXPECT_EQ(Recibo.TextoCertificado,
              QStringLiteral("Essa declaração foi assinada com certificado digital do NI 111.444.777-35"));
    // Shows that the certificate argument reached the library unchanged.
    EXPECT_EQ(Transmissao->Funcao<int32_t (*)()>("TesteUltimoCertificado")(), 1);

    // A receipt already there in another case is written over, not doubled.
    Ambiente.Pasta.Grava(QStringLiteral("entregas/EMPRESA.REC"), "velho");
    // The first sending left this file. With it gone, EMPRESA.REC is the one receipt present, and
    // the absence of a new .rec afterwards shows that the old file was reused.
    QFile::remove(Ambiente.Pasta.Arquivo(QStringLiteral("entregas/EMPRESA.rec")));
    EXPECT_EQ(Transmissao->Envia(Entrega).Codigo, ZEBRIN21_RECEBIDA);
    EXPECT_FALSE(QFileInfo::exists(Ambiente.Pasta.Arquivo(QStringLiteral("entregas/EMPRESA.rec"))));
    EXPECT_EQ(ConfereRecibo(QStringLiteral("EMPRESA.dec"), Recibo), ReciboImprime);
}

TEST_F(Zebrin21Test, ReciboComNotificacaoOuSemRecibo) {
    const QString Multa = Ambiente.Entrega(QStringLiteral("MULTA.dec"));
    const QString Nenhum = Ambiente.Entrega(QStringLiteral("NENHUM.dec"));
    // Both settings are tied to a bare file name, so they can be made together and each acts on
    // its own sending.
    Transmissao->Funcao<void (*)(const char*, char)>("TesteLinhaNC")("MULTA.dec", '6');
    Transmissao->Funcao<void (*)(const char*)>("TesteSemRecibo")("NENHUM.dec");
    EXPECT_EQ(Transmissao->Envia(Multa).Codigo, ZEBRIN21_RECEBIDA);
    TReciboEntrega Recibo;
    ASSERT_EQ(ConfereRecibo(QStringLiteral("MULTA.dec"), Recibo), ReciboImprime);
    EXPECT_TRUE(Recibo.DadosRecibo.HaNotificacao);
    EXPECT_TRUE(Recibo.DadosRecibo.HaIntimacao);
    EXPECT_EQ(Recibo.DadosRecibo.Multa, 40000);

    // The code for a received file does not promise a receipt: this sending succeeds and leaves
    // none.
    EXPECT_EQ(Transmissao->Envia(Nenhum).Codigo, ZEBRIN21_RECEBIDA);
    EXPECT_FALSE(QFileInfo::exists(ArquivoReciboEntrega(Nenhum)));
    EXPECT_EQ(Transmissao->Funcao<int32_t (*)()>("TesteChamadas")(), 2);
}

// Each class of result: received, received with each warning, refused; forced codes and the
// library's own refusals, each with its message and a receipt only when the file was received.
TEST_F(Zebrin21Test, CadaClasseDeResultado) {
    const QString Boa = Ambiente.Entrega(QStringLiteral("BOA.dec"));
    // clang-format off
    const struct { int32_t Forcado; int32_t Codigo; bool Recibo; const char* Mensagem; } Casos[] = {
        {0, 0, true, "Declara\xe7\xe3o recebida com sucesso."},
        {1004, 1004, true, "Declara\xe7\xe3o recebida com ressalva (c\xf3""digo 1004)."},
        {4896, 4896, true, "Declara\xe7\xe3o recebida com ressalva (c\xf3""digo 4896)."},
        {6200, 6200, true, "Declara\xe7\xe3o recebida com ressalva (c\xf3""digo 6200)."},
        {2, 2, true, "Declara\xe7\xe3o recebida com ressalva (c\xf3""digo 2)."},
        {1, 1, false, "Declara\xe7\xe3o n\xe3o recebida (c\xf3""digo 1)."},
        {9999, 9999, false, "Declara\xe7\xe3o n\xe3o recebida (c\xf3""digo 9999)."},
    };
    // clang-format on
    const auto Forca = Transmissao->Funcao<void (*)(const char*, int32_t)>("TesteForcaCodigo");
    for (const auto& c : Casos) {
        // Without this, the receipt of an accepted case such as code 2 would still be there when
        // code 1 is refused.
        QFile::remove(ArquivoReciboEntrega(Boa));
        // With a null name the code is not tied to one file; 0 gives the ordinary result back.
        Forca(nullptr, c.Forcado);
        const auto e = Transmissao->Envia(Boa);
        EXPECT_EQ(e.Codigo, c.Codigo) << c.Forcado;
        // Just the start is compared, as the control number may follow. In the table the literal
        // is split after \xf3 because a hex escape takes in every hex digit behind it, and the "d"
        // of "digo" is one.
        EXPECT_TRUE(e.Mensagem.startsWith(c.Mensagem)) << e.Mensagem.constData();
        EXPECT_EQ(QFileInfo::exists(ArquivoReciboEntrega(Boa)), c.Recibo) << c.Forcado;
    }
    // The last forced code, 9999, has to be cleared so that the results below are the library's
    // own.
    Transmissao->Funcao<void (*)()>("TesteLimpa")();

    // The library's own refusals.
    Ambiente.Pasta.Grava(QStringLiteral("entregas/LIXO.dec"), QByteArray(500, 'x'));
    // The empty third argument is what sets this file apart from a good delivery.
    const QString SemCrc =
        Ambiente.Entrega(QStringLiteral("SEMCRC.dec"), QStringLiteral("11.222.333/0001-81"), {});
    const QString SemNi = Ambiente.Entrega(QStringLiteral("SEMNI.dec"), QStringLiteral("EMPRESA"));
    const QString Trancado = Ambiente.Entrega(QStringLiteral("TRANCADO.dec"));
    // A folder in that place stops the write even when the tests run as root, whom file
    // permissions would not hold back.
    QDir().mkpath(ArquivoReciboEntrega(Trancado)); // a folder where the receipt should go
    // clang-format off
    const struct { QString Arquivo; int32_t Codigo; const char* Mensagem; } Recusas[] = {
        {Ambiente.Pasta.Arquivo(QStringLiteral("entregas/FALTA.dec")), ZEBRIN21_SEM_ARQUIVO,
         "O arquivo da declara\xe7\xe3o n\xe3o foi encontrado."},
        {Ambiente.Pasta.Arquivo(QStringLiteral("entregas")), ZEBRIN21_SEM_ARQUIVO,
         "O arquivo da declara\xe7\xe3o n\xe3o foi encontrado."},
        {{}, ZEBRIN21_SEM_ARQUIVO, "O arquivo da declara\xe7\xe3o n\xe3o foi encontrado."},
        {Ambiente.Pasta.Arquivo(QStringLiteral("entregas/LIXO.dec")), ZEBRIN21_NAO_EH_ENTREGA,
         "O arquivo informado n\xe3o \xe9 uma declara\xe7\xe3o do VELT 2007 ou est\xe1 danificado."},
        {SemCrc, ZEBRIN21_NAO_EH_ENTREGA, "O arquivo informado"},
        {SemNi, ZEBRIN21_NAO_EH_ENTREGA, "O arquivo informado"},
        {Trancado, ZEBRIN21_SEM_RECIBO,
         "N\xe3o foi poss\xedvel gravar o recibo de entrega ao lado da declara\xe7\xe3o."},
    };
    // clang-format on
    for (const auto& r : Recusas) {
        // The empty path becomes 256 zero bytes: an empty name, which is another case than the
        // null pointer tested further on.
        const auto e = Transmissao->Envia(r.Arquivo);
        EXPECT_EQ(e.Codigo, r.Codigo) << r.Arquivo.toStdString();
        EXPECT_TRUE(e.Mensagem.startsWith(r.Mensagem)) << e.Mensagem.constData();
    }
    EXPECT_FALSE(QFileInfo::exists(ArquivoReciboEntrega(SemCrc)));
    EXPECT_FALSE(QFileInfo::exists(ArquivoReciboEntrega(SemNi)));
}

TEST_F(Zebrin21Test, MensagemEBuffersNosSeusLimites) {
    const QString Boa = Ambiente.Entrega(QStringLiteral("BOA.dec"));
    // The library must copy the text during the call: the 5000-byte message below is a temporary
    // that is gone before the sending.
    const auto Mensagem = Transmissao->Funcao<void (*)(const char*, const char*)>("TesteForcaMensagem");
    // Line feeds reach the caller as they are: turning them into blanks is the program's work.
    Mensagem("BOA.dec", "Primeira linha\nSegunda linha");
    EXPECT_EQ(Transmissao->Envia(Boa).Mensagem, QByteArray("Primeira linha\nSegunda linha"));
    // A longer message is cut to the buffer, with its end inside it.
    Mensagem("BOA.dec", QByteArray(5000, 'm').constData());
    // The buffer holds 1024 bytes, so 5000 are cut to 1023 and the last place is left for the
    // closing zero.
    EXPECT_EQ(Transmissao->Envia(Boa).Mensagem, QByteArray(1023, 'm'));

    // A name that fills its buffer without an end names no file, and nothing past it is read.
    QByteArray Cheio = QFile::encodeName(Boa);
    // For a path of 60 bytes, 196 slashes are added, which fills the 256 bytes with no zero among
    // them.
    Cheio = Cheio + QByteArray(256 - Cheio.size(), '/');
    EXPECT_EQ(Transmissao->Envia(Cheio, 0).Codigo, ZEBRIN21_SEM_ARQUIVO);

    // Missing buffers.
    QByteArray Nome = QFile::encodeName(Boa);
    Nome.resize(256, '\0');
    QByteArray Texto(1024, 'x');
    // With no message buffer, the returned code is all the caller gets.
    EXPECT_EQ(Transmissao->Enviar(nullptr, Nome.data(), 0, nullptr, nullptr), ZEBRIN21_PARAMETRO);
    // Here the name is missing but the message buffer is there, so the reason is written as text
    // too.
    EXPECT_EQ(Transmissao->Enviar(nullptr, nullptr, 0, Texto.data(), nullptr), ZEBRIN21_PARAMETRO);
    EXPECT_EQ(QByteArray(Texto.constData()), QByteArray("Par\xe2metros inv\xe1lidos."));
}

TEST_F(Zebrin21Test, ProgressoVistoDeZeroACem) {
    const QString Boa = Ambiente.Entrega(QStringLiteral("BOA.dec"));
    // The callback is set in the progress library, while the sending that reports to it is made by
    // the other one.
    Transmissao->SetaGauge(&RegistraProgresso);
    // A delay spread over the steps keeps them all.
    Transmissao->Funcao<void (*)(int32_t)>("TesteDemora")(20);
    ASSERT_EQ(Transmissao->Envia(Boa).Codigo, ZEBRIN21_RECEBIDA);
    ASSERT_GE(Progressos.size(), 4u);
    EXPECT_EQ(Progressos.front(), 0);
    EXPECT_EQ(Progressos.back(), 100);
    // Equal neighbours pass: the progress may stand still but never go back.
    EXPECT_TRUE(std::is_sorted(Progressos.begin(), Progressos.end()));

    // A refused file reports its start and no end.
    Progressos.clear();
    EXPECT_EQ(Transmissao->Envia(Ambiente.Pasta.Arquivo(QStringLiteral("FALTA.dec"))).Codigo,
              ZEBRIN21_SEM_ARQUIVO);
    // Exactly one report: the 0 comes before the file is looked for, and a refusal never shows
    // 100.
    EXPECT_EQ(Progressos, std::vector<int32_t>({0}));

    // No callback, or no progress library loaded at all: the file is sent all the same.
    Progressos.clear();
    Transmissao->SetaGauge(nullptr);
    EXPECT_EQ(Transmissao->Envia(Boa).Codigo, ZEBRIN21_RECEBIDA);
    // Set again so that the silence of the next sending comes from the missing library and not
    // from a null callback.
    Transmissao->SetaGauge(&RegistraProgresso);
    // Unloaded before the reset, since dropping the QLibrary object alone would leave the library
    // mapped. The null pointer then keeps the destructor from unloading it again.
    Transmissao->Progresso->unload();
    Transmissao->Progresso.reset();
    EXPECT_EQ(Transmissao->Envia(Boa).Codigo, ZEBRIN21_RECEBIDA);
    EXPECT_TRUE(Progressos.empty());
}

// A delivery file's name that is a FIFO or a device is refused at once, never waited on.
TEST_F(Zebrin21Test, EntregaQueNaoEhArquivoComum) {
    const QString Boa = Ambiente.Entrega(QStringLiteral("BOA.dec"));
    for (const TEntradaEspecial& e : EntradasEspeciais()) {
        const QString Nome = Ambiente.Pasta.Arquivo(QStringLiteral("entregas/especial.dec"));
        // The same name serves each entry, so the one made for the previous entry has to go first.
        QFile::remove(Nome);
        // Making a device usually needs privileges, so that kind may be skipped; failing to make
        // any other kind fails the test.
        if (!CriaEntradaEspecial(e.Tipo, Nome, Boa)) {
            EXPECT_EQ(e.Tipo, TTipoEntrada::Dispositivo) << "could not create " << e.Descricao;
            continue;
        }
        // Has to stand before the sending, because opening a FIFO that has no writer would
        // otherwise block the test.
        TVigia Vigia(e.Descricao);
        // Entries marked Comum lead to a regular file and must still be received.
        EXPECT_EQ(Transmissao->Envia(Nome).Codigo, e.Comum ? ZEBRIN21_RECEBIDA : ZEBRIN21_SEM_ARQUIVO)
            << e.Descricao;
    }
}

// The set-up step of the README installs what the program looks for.
TEST(InstalaPontexTest, InstalaOQueOProgramaProcura) {
    TAmbienteTransmissao Ambiente;
    const QString Pasta = Ambiente.Pasta.Arquivo(QStringLiteral("instalado"));
    QProcess Cmake;
    QProcessEnvironment Variaveis = QProcessEnvironment::systemEnvironment();
    // Points the script at the test's own configuration folder; without it the pon-tex.ini of
    // whoever runs the tests would be written. The rest of the environment is kept.
    Variaveis.insert(QStringLiteral("XDG_CONFIG_HOME"), Ambiente.Configuracao());
    Cmake.setProcessEnvironment(Variaveis);
    // The -D values come before -P because CMake passes a script just the definitions that precede
    // it.
    Cmake.start(QStringLiteral(VELT_CMAKE),
                {QStringLiteral("-DBIBLIOTECAS=" VELT_PASTA_BUILD), QStringLiteral("-DPASTA=") + Pasta,
                 QStringLiteral("-P"), QStringLiteral(VELT_INSTALA_PONTEX)});
    ASSERT_TRUE(EsperaFim(Cmake));
    ASSERT_EQ(Cmake.exitCode(), 0) << Cmake.readAllStandardError().toStdString();

    const TConfiguracaoTransmissao Configuracao = LeConfiguracaoTransmissao();
    EXPECT_TRUE(Configuracao.Existe);
    EXPECT_GE(VersaoTransmissao(Configuracao), VersaoMinimaTransmissao);
    EXPECT_EQ(Configuracao.Pasta, Pasta);
    TTransmissao t(Configuracao.Pasta);
    ASSERT_TRUE(t.Enviar);
    EXPECT_TRUE(t.Progresso);
    EXPECT_EQ(t.Envia(Ambiente.Entrega(QStringLiteral("EMPRESA.dec"))).Codigo, ZEBRIN21_RECEBIDA);
    // Makes the check below load its library anew, from the folder just written to pon-tex.ini.
    DescarregaVerificadorRecibo();
    TReciboEntrega Recibo;
    EXPECT_EQ(Recibo.LeArquivoRecibo(
                  ArquivoReciboEntrega(Ambiente.Pasta.Arquivo(QStringLiteral("entregas/EMPRESA.dec"))),
                  TArquivoIni(Ambiente.Trabalho(QStringLiteral("EMPRESA.dec")))),
              ReciboImprime);
    EXPECT_EQ(QFileInfo(CarregaVerificadorRecibo().Biblioteca->fileName()).path(),
              QFileInfo(Pasta).canonicalFilePath());
    DescarregaVerificadorRecibo();

    // A relative folder is refused before anything is written.
    Cmake.start(QStringLiteral(VELT_CMAKE),
                {QStringLiteral("-DBIBLIOTECAS=" VELT_PASTA_BUILD), QStringLiteral("-DPASTA=pontex"),
                 QStringLiteral("-P"), QStringLiteral(VELT_INSTALA_PONTEX)});
    // The same process object is started again and keeps its environment, so this run too would
    // write to the test's configuration.
    ASSERT_TRUE(EsperaFim(Cmake));
    EXPECT_NE(Cmake.exitCode(), 0);
    // The setting still names the first folder, so the refused run did not touch it.
    EXPECT_EQ(LeConfiguracaoTransmissao().Pasta, Pasta);
}

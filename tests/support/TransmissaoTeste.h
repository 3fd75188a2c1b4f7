#pragma once

// The transmission program installed for one test: our stand-in libraries copied into a folder of
// the test's own (with the modes the test chooses), pon-tex.ini in a configuration folder of its own
// naming that folder, and delivery files to send, each with the receipt work file it packs. The test
// program defines where the built libraries are (VELT_BIBLIOTECA_ZEBRIN21, _VELTNET07, _KORVID32).

#include "ArquivoIni.h"
#include "NomesArquivos.h"
#include "PastaTemporaria.h"
#include "veltcmp07.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

class TAmbienteTransmissao {
public:
    // The version every test installs unless it says otherwise: one the hand-over takes and whose
    // folder the receipt check also looks in.
    static constexpr const char* VersaoAtual = "200701";

    TAmbienteTransmissao() {
        QDir().mkpath(Configuracao());
        FHaviaXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        FXdg = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Configuracao()));
    }
    ~TAmbienteTransmissao() {
        if (FHaviaXdg)
            qputenv("XDG_CONFIG_HOME", FXdg);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    TAmbienteTransmissao(const TAmbienteTransmissao&) = delete;
    TAmbienteTransmissao& operator=(const TAmbienteTransmissao&) = delete;

    QString Configuracao() const { return Pasta.Arquivo(QStringLiteral("config")); }
    // The folder pon-tex.ini names.
    QString Programa() const { return Pasta.Arquivo(QStringLiteral("pontex")); }

    // The three libraries in Programa() (folder and files rwxr-xr-x) and pon-tex.ini naming it.
    void Instala(const QString& Versao = QString::fromLatin1(VersaoAtual)) const {
        CopiaBiblioteca(QStringLiteral(VELT_BIBLIOTECA_ZEBRIN21), NomeBibliotecaTransmissao.toString());
        CopiaBiblioteca(QStringLiteral(VELT_BIBLIOTECA_VELTNET07),
                        NomeBibliotecaProgressoTransmissao.toString());
        CopiaBiblioteca(QStringLiteral(VELT_BIBLIOTECA_KORVID32), NomeBibliotecaVerificadorRecibo.toString());
        PonTex(Versao, Programa());
    }
    // One file copied into Programa() under Nome.
    void CopiaBiblioteca(const QString& Origem, const QString& Nome) const {
        QDir().mkpath(Programa());
        QFile::setPermissions(Programa(), Modo);
        const QString Destino = JuntaCaminho(Programa(), Nome);
        QFile::remove(Destino);
        EXPECT_TRUE(QFile::copy(Origem, Destino)) << Origem.toStdString();
        QFile::setPermissions(Destino, Modo);
    }
    void PonTex(const QString& Versao, const QString& Caminho) const {
        TArquivoIni Ini(JuntaCaminho(Configuracao(), NomeConfiguracaoTransmissao.toString()));
        EXPECT_TRUE(Ini.GravaTexto(QStringLiteral("Pon-Tex"), QStringLiteral("Versao"), Versao));
        EXPECT_TRUE(Ini.GravaTexto(QStringLiteral("Pon-Tex"), QStringLiteral("Path"), Caminho));
    }
    void RemovePonTex() const { ApagaArquivo(Configuracao(), NomeConfiguracaoTransmissao.toString()); }

    // A delivery file "entregas/<Nome>" of the declarant, and the receipt work file it packs
    // ("trabalho/<Nome>.ini"), which the receipt check compares the receipt with.
    QString Entrega(const QString& Nome, const QString& NrDeclar = QStringLiteral("11.222.333/0001-81"),
                    const QString& Crc = QStringLiteral("0123456789")) const {
        const QString Trabalho = Pasta.Arquivo(QStringLiteral("trabalho/") + Nome);
        QDir().mkpath(Trabalho);
        const QString Declar = JuntaCaminho(Trabalho, NomeArquivoDeclaracao.toString());
        const QString Recibo = JuntaCaminho(Trabalho, NomeArquivoRecibo.toString());
        Pasta.Grava(QStringLiteral("trabalho/") + Nome + QStringLiteral("/Declar.txt"), "VELT linha\r\n");
        TArquivoIni Ini(Recibo);
        EXPECT_TRUE(Ini.GravaTexto(QStringLiteral("Declarante"), QStringLiteral("NR_DECLAR"), NrDeclar));
        if (!Crc.isEmpty()) {
            EXPECT_TRUE(Ini.GravaTexto(QStringLiteral("Declaracao"), QStringLiteral("CRC"), Crc));
        }
        EXPECT_EQ(AdicionaArquivo(QFile::encodeName(Declar).constData()), 1);
        EXPECT_EQ(AdicionaArquivo(QFile::encodeName(Recibo).constData()), 1);
        QDir().mkpath(Pasta.Arquivo(QStringLiteral("entregas")));
        QByteArray Caminho = QFile::encodeName(Pasta.Arquivo(QStringLiteral("entregas/") + Nome));
        Caminho.resize(377, '\0');
        EXPECT_EQ(ComprimirVelt(Caminho.data(), nullptr, nullptr), 1);
        return QFile::decodeName(Caminho.constData());
    }
    // The receipt work file packed in that delivery file.
    QString Trabalho(const QString& Nome) const {
        return Pasta.Arquivo(QStringLiteral("trabalho/") + Nome + QStringLiteral("/Recibo.ini"));
    }

    static constexpr QFile::Permissions Modo = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                               QFile::ExeOther;

    TPastaTemporaria Pasta;

private:
    bool FHaviaXdg = false;
    QByteArray FXdg;
};

// The stand-in's test hooks, reached through the copy that Instala put in place: the library in
// memory is the one the program loads from there, so what a test asks holds for the program's
// calls while this object keeps it loaded (with a handle of its own: the program's unload of its
// library must not take it away). Made after Instala.
class TGanchosTransmissao {
public:
    explicit TGanchosTransmissao(const TAmbienteTransmissao& Ambiente)
        : FBiblioteca(dlopen(
              QFile::encodeName(JuntaCaminho(Ambiente.Programa(), NomeBibliotecaTransmissao.toString()))
                  .constData(),
              RTLD_NOW)) {
        EXPECT_TRUE(FBiblioteca) << dlerror();
        Funcao<void (*)()>("TesteLimpa")();
    }
    ~TGanchosTransmissao() {
        if (!FBiblioteca)
            return;
        if (auto Limpa = reinterpret_cast<void (*)()>(dlsym(FBiblioteca, "TesteLimpa")))
            Limpa();
        dlclose(FBiblioteca);
    }
    TGanchosTransmissao(const TGanchosTransmissao&) = delete;
    TGanchosTransmissao& operator=(const TGanchosTransmissao&) = delete;

    // For the file of that name (the last part of its path), or with an empty name for every other.
    void ForcaCodigo(const QString& Nome, int32_t Codigo) {
        Funcao<void (*)(const char*, int32_t)>("TesteForcaCodigo")(Nome8(Nome), Codigo);
    }
    void ForcaMensagem(const QString& Nome, const QByteArray& Mensagem) {
        Funcao<void (*)(const char*, const char*)>("TesteForcaMensagem")(Nome8(Nome), Mensagem.constData());
    }
    void SemRecibo(const QString& Nome) { Funcao<void (*)(const char*)>("TesteSemRecibo")(Nome8(Nome)); }
    void Demora(int32_t Milissegundos) { Funcao<void (*)(int32_t)>("TesteDemora")(Milissegundos); }
    // Forgets every hook and the count of calls.
    void Limpa() { Funcao<void (*)()>("TesteLimpa")(); }
    int32_t Chamadas() { return Funcao<int32_t (*)()>("TesteChamadas")(); }
    int32_t UltimoCertificado() { return Funcao<int32_t (*)()>("TesteUltimoCertificado")(); }

private:
    // A missing hook is a broken build of the stand-in: the test stops there.
    template <typename F> F Funcao(const char* Nome) {
        auto f = FBiblioteca ? reinterpret_cast<F>(dlsym(FBiblioteca, Nome)) : nullptr;
        if (!f)
            throw std::runtime_error(std::string("no hook ") + Nome);
        return f;
    }
    const char* Nome8(const QString& Nome) {
        FNome = QFile::encodeName(Nome);
        return Nome.isEmpty() ? nullptr : FNome.constData();
    }

    void* FBiblioteca;
    QByteArray FNome;
};

#pragma once

// What the tests of the backup and the restore share, with a window or without: the real catalog with
// three declarations, no connection open (as the main window leaves it), a settings folder of the
// test's own, the test's drives (A: a diskette, C: and D: fixed, D: holding the program folder, E: a
// CD), checksums of the data folder's databases, and packages made of them.

#include "CatalogoTeste.h"
#include "ConteudoArquivo.h"
#include "CopiaSeguranca.h"
#include "DeclaracoesRelatorio.h"
#include "Dll.h"
#include "IBColecao.h"
#include "Identificadores.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "ProcessoFilho.h"
#include "SubstituicaoArquivos.h"
#include "UnidadesTeste.h"
#include "ValidacaoCopia.h"
#include "VariavelAmbiente.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

inline const QString CpfsCopia[] = {Cpf(QStringLiteral("123456789")), Cpf(QStringLiteral("111444777")),
                                    Cpf(QStringLiteral("222333444"))};

// File name (upper case) to the checksum of its contents.
using TSomasArquivos = QMap<QString, QByteArray>;

inline TSomasArquivos SomasArquivos(const QString& Pasta, const QString& Mascara = QStringLiteral("*")) {
    TSomasArquivos Somas;
    for (const QString& c : ListaArquivos(Pasta, Mascara)) {
        QFile f(c);
        if (f.open(QIODevice::ReadOnly))
            Somas.insert(QFileInfo(c).fileName().toUpper(),
                         QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
    }
    return Somas;
}

// What a package holds, unpacked into a folder of the test.
inline TSomasArquivos SomasPacote(const QString& Pacote) {
    QTemporaryDir Saida;
    if (Descomprimir(QFile::encodeName(Pacote).constData(), QFile::encodeName(Saida.path()).constData(),
                     nullptr) != 1)
        return {};
    return SomasArquivos(Saida.path());
}

// The same without the catalog's contents (only its name): attaching a database, to count or check
// it, rewrites its header.
inline TSomasArquivos SemCatalogo(TSomasArquivos Somas) {
    const QString Nome = NomeBancoCatalogo.toString().toUpper();
    if (Somas.contains(Nome))
        Somas[Nome] = QByteArray();
    return Somas;
}

// Over the catalog's fixture TBase: the catalog of a window's test, or the one without a window.
template <class TBase> class TBancosCopiaTeste : public TBase {
protected:
    void SetUp() override {
        TBase::SetUp();
        // The restore's validation children: the built program, which takes their argument.
        DefineProgramaFilhos(QStringLiteral(VELT_PROGRAMA_VELT2007));
        Configuracao = std::make_unique<TVariavelAmbiente>(
            "XDG_CONFIG_HOME", QFile::encodeName(this->Pasta.Arquivo(QStringLiteral("config"))));
        for (int i = 0; i < 3; ++i)
            this->Bases->Nova(CpfsCopia[i], QStringLiteral("PESSOA ") + QChar(u'A' + i));
        this->Bases.reset();
        TColecao::LiberaBancos();
        const QList<TUnidade> Lista{{u'A', Volume("a"), TTipoUnidade::Disquete, false},
                                    {u'C', Volume("c"), TTipoUnidade::Fixa, false},
                                    {u'D', this->Pasta.Caminho(), TTipoUnidade::Fixa, false},
                                    {u'E', Volume("e"), TTipoUnidade::Cd, false}};
        for (const TUnidade& u : Lista)
            QDir().mkpath(u.Raiz);
        DefineUnidades(std::make_unique<TUnidadesTeste>(Lista));
    }
    void TearDown() override {
        DefineUnidades(nullptr);
        DefineProgramaFilhos({});
        DefineLimitesDoMotor({});
        LimpaListaArquivos();
        Configuracao.reset();
        TBase::TearDown();
    }
    QString Volume(const char* Nome) const {
        return this->Pasta.Arquivo(QStringLiteral("volumes/") + QLatin1String(Nome));
    }
    static QString Declaracao(int i) { return NomeBancoDeclaracao(CpfsCopia[i], QStringLiteral("2006")); }
    // The databases of the data folder (the template aside).
    TSomasArquivos Dados() const {
        TSomasArquivos s = SomasArquivos(ObtemPastaDados(), QStringLiteral("*.FDB"));
        s.remove(NomeBancoModelo.toString().toUpper());
        return s;
    }
    // A package of these files, each under the name given (its own when none).
    QString Pacote(const QString& Nome, const QStringList& Arquivos, const QStringList& Nomes = {}) {
        const QString Montagem = this->Pasta.Arquivo(QStringLiteral("montagem/") + Nome);
        QDir(Montagem).removeRecursively();
        QDir().mkpath(Montagem);
        LimpaListaArquivos();
        for (qsizetype i = 0; i < Arquivos.size(); ++i) {
            const QString Copia =
                JuntaCaminho(Montagem, i < Nomes.size() ? Nomes[i] : QFileInfo(Arquivos[i]).fileName());
            EXPECT_TRUE(QFile::copy(Arquivos[i], Copia)) << Copia.toStdString();
            EXPECT_EQ(AdicionaArquivo(QFile::encodeName(Copia).constData()), 1);
        }
        const QString Destino = this->Pasta.Arquivo(QStringLiteral("pacotes/") + Nome);
        QDir().mkpath(QFileInfo(Destino).absolutePath());
        EXPECT_EQ(Comprimir(QFile::encodeName(Destino).constData(), nullptr), 1);
        return Destino;
    }
    // The data folder's databases packed as the backup packs them.
    QString PacoteDoBanco(const QString& Nome = QStringLiteral("banco.cmp")) {
        QStringList Arquivos;
        QString Falho;
        EXPECT_TRUE(ArquivosDoBanco(Arquivos, Falho));
        const QString Destino = this->Pasta.Arquivo(QStringLiteral("pacotes/") + Nome);
        QDir().mkpath(QFileInfo(Destino).absolutePath());
        EXPECT_EQ(GravaPacote(Arquivos, Destino, false, nullptr), 1);
        TColecao::LiberaBancos();
        return Destino;
    }
    void NovaDeclaracao(const QString& Ni) {
        TDeclaracoesRelatorio Outras;
        Outras.Nova(Ni, QStringLiteral("OUTRA PESSOA"));
    }
    // Nothing of a restore is left in TEMP, once the replaced files are deleted (they go after the
    // restore, by a thread of their own).
    void TempLimpa() {
        AguardaArquivosDescartados();
        const QDir Temp(ObtemPastaTemp());
        EXPECT_TRUE(Temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
            << Temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();
    }

private:
    std::unique_ptr<TVariavelAmbiente> Configuracao;
};

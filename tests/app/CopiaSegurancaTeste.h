#pragma once

// What the tests of the backup and restore wizards share: the real catalog with three
// declarations, no connection open (as the main window leaves it), a settings folder of the test's
// own, the test's drives (A: a diskette, C: and D: fixed, D: holding the program folder, E: a CD),
// and checksums of the data folder's databases.

#include "Assistente.h"
#include "CabeTexto.h"
#include "CapturaTela.h"
#include "ConteudoArquivo.h"
#include "DialogosTeste.h"
#include "Dll.h"
#include "IBColecao.h"
#include "Identificadores.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "UnidadesTeste.h"
#include "ValidacaoCopia.h"
#include "VariavelAmbiente.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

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

// The wizard's page as the user sees it, kept once per page and state as
// <Prefixo>-<page>[-<state>].png, and its fit check.
inline void CapturaPagina(TFormAssist& Form, const QString& Prefixo, const char* Estado) {
    QCoreApplication::processEvents();
    static QSet<QString> Capturadas;
    const QString Nome = QStringLiteral("%1-%2%3%4")
                             .arg(Prefixo)
                             .arg(Form.PaginaAtual)
                             .arg(*Estado ? QStringLiteral("-") : QString(), QString::fromUtf8(Estado));
    if (!Capturadas.contains(Nome)) {
        Capturadas.insert(Nome);
        CapturaTela(Form, Nome);
    }
    EXPECT_EQ(TextosQueNaoCabem(Form), QString()) << Nome.toStdString();
}

class TCopiaSegurancaTeste : public TDialogoCatalogoTeste {
protected:
    void SetUp() override {
        TDialogoCatalogoTeste::SetUp();
        // The restore's validation children: the built program, which takes their argument.
        DefineProgramaValidacaoCopia(QStringLiteral(VELT_PROGRAMA_VELT2007));
        Configuracao = std::make_unique<TVariavelAmbiente>(
            "XDG_CONFIG_HOME", QFile::encodeName(Pasta.Arquivo(QStringLiteral("config"))));
        for (int i = 0; i < 3; ++i)
            Bases->Nova(CpfsCopia[i], QStringLiteral("PESSOA ") + QChar(u'A' + i));
        Bases.reset();
        TColecao::LiberaBancos();
        const QList<TUnidade> Lista{{u'A', Volume("a"), TTipoUnidade::Disquete, false},
                                    {u'C', Volume("c"), TTipoUnidade::Fixa, false},
                                    {u'D', Pasta.Caminho(), TTipoUnidade::Fixa, false},
                                    {u'E', Volume("e"), TTipoUnidade::Cd, false}};
        for (const TUnidade& u : Lista)
            QDir().mkpath(u.Raiz);
        DefineUnidades(std::make_unique<TUnidadesTeste>(Lista));
    }
    void TearDown() override {
        DefineUnidades(nullptr);
        DefineProgramaValidacaoCopia({});
        LimpaListaArquivos();
        Configuracao.reset();
        TDialogoCatalogoTeste::TearDown();
    }
    QString Volume(const char* Nome) const {
        return Pasta.Arquivo(QStringLiteral("volumes/") + QLatin1String(Nome));
    }
    static QString Declaracao(int i) { return NomeBancoDeclaracao(CpfsCopia[i], QStringLiteral("2006")); }
    // The databases of the data folder (the template aside).
    TSomasArquivos Dados() const {
        TSomasArquivos s = SomasArquivos(ObtemPastaDados(), QStringLiteral("*.FDB"));
        s.remove(NomeBancoModelo.toString().toUpper());
        return s;
    }

private:
    std::unique_ptr<TVariavelAmbiente> Configuracao;
};

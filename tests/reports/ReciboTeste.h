#pragma once

// A delivery as the receipt sees it: a temporary program folder with its data folder, the receipt
// work file of a declaration, the delivery file that packs it, the agency's receipt beside it, the
// receipt-check library where the program looks for it, and the transmission program's settings in
// a configuration folder of the test's own.

#include "ArquivoIni.h"
#include "EscritorRecibo.h"
#include "NomesArquivos.h"
#include "PastaTemporaria.h"
#include "Pastas.h"
#include "ReciboEntrega.h"
#include "veltcmp07.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>

struct TChaveRecibo {
    QString Secao, Chave, Valor;
};

// The work file of a company's original declaration of 2006, CRC "0123456789".
inline std::vector<TChaveRecibo> TrabalhoEmpresa() {
    // clang-format off
    return {
        {"Declarante", "IN_PF_PJ", "2"},
        {"Declarante", "NR_DECLAR", "11.222.333/0001-81"},
        {"Declarante", "NM_DECLAR", "EMPRESA TESTE LTDA"},
        {"Declaracao", "TP_Arquivo", "O"},
        {"Declaracao", "AN_RETENCAO", "2006"},
        {"Declaracao", "ENCERRA", "NAO"},
        {"Declaracao", "CRC", "0123456789"},
        {"Declaracao", "HASH_DECL", "0123456789"},
        {"Declaracao", "NR_BENEF_PF", "12"},
        {"Declaracao", "NR_BENEF_PJ", "3"},
        {"Valores", "VL_REND", "1234567,89"},
        {"Valores", "VL_DEDUC", "100,5"},
        {"Valores", "VL_IMPOSTO", "0"},
        {"Responsavel", "NM_RESP", "MARIA RESPONSAVEL"},
        {"Responsavel", "CPF_RESP", "111.444.777-35"},
        {"Responsavel", "DDD_RESP", "61"},
        {"Responsavel", "TEL_RESP", "3333-4444"},
        {"Responsavel", "EMAIL_RESP", "maria@exemplo.com.br"},
        {"Original", "OR1", "000181"},
    };
    // clang-format on
}

class TAmbienteRecibo {
public:
    TAmbienteRecibo() {
        QDir().mkpath(Pasta.Arquivo(QStringLiteral("DADOS")));
        QDir().mkpath(Configuracao());
        FHaviaXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        FXdg = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Configuracao()));
        DescarregaVerificadorRecibo();
    }
    ~TAmbienteRecibo() {
        DescarregaVerificadorRecibo();
        if (FHaviaXdg)
            qputenv("XDG_CONFIG_HOME", FXdg);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    TAmbienteRecibo(const TAmbienteRecibo&) = delete;
    TAmbienteRecibo& operator=(const TAmbienteRecibo&) = delete;

    QString Configuracao() const { return Pasta.Arquivo(QStringLiteral("config")); }
    QString Trabalho() const { return JuntaCaminho(ObtemPastaDados(), NomeArquivoRecibo.toString()); }

    // Writes the work file of the data folder afresh.
    void GravaTrabalho(const std::vector<TChaveRecibo>& Chaves) const {
        QFile::remove(Trabalho());
        TArquivoIni Ini(Trabalho());
        for (const TChaveRecibo& c : Chaves)
            EXPECT_TRUE(Ini.GravaTexto(c.Secao, c.Chave, c.Valor));
    }

    // Packs the work file of the data folder into a delivery file of the folder "entregas"; the
    // work file is gone afterwards, as after the main window's clean-up.
    QString Entrega(const QString& Nome) const {
        const QString Declar = JuntaCaminho(ObtemPastaDados(), NomeArquivoDeclaracao.toString());
        Pasta.Grava(QStringLiteral("DADOS/Declar.txt"), "VELT linha\r\n");
        EXPECT_EQ(AdicionaArquivo(QFile::encodeName(Declar).constData()), 1);
        EXPECT_EQ(AdicionaArquivo(QFile::encodeName(Trabalho()).constData()), 1);
        QDir().mkpath(Pasta.Arquivo(QStringLiteral("entregas")));
        QByteArray Caminho = QFile::encodeName(Pasta.Arquivo(QStringLiteral("entregas/") + Nome));
        Caminho.resize(377, '\0');
        EXPECT_EQ(ComprimirVelt(Caminho.data(), nullptr, nullptr), 1);
        QFile::remove(Declar);
        QFile::remove(Trabalho());
        return QFile::decodeName(Caminho.constData());
    }

    // The receipt of that reception beside the delivery file.
    static TParametrosRecibo Recepcao() {
        TParametrosRecibo p;
        p.Ni = QStringLiteral("11222333000181");
        p.Crc = QStringLiteral("0123456789");
        p.Recepcao = QDateTime(QDate(2007, 2, 20), QTime(9, 5, 7));
        return p;
    }
    static QString Recibo(const QString& Entrega) { return Entrega.chopped(3) + QStringLiteral("rec"); }

    // The receipt-check library copied into a folder (or another file under its name).
    void InstalaVerificador(const QString& Pasta, const QString& Nome = QStringLiteral("libkorvid32.so"),
                            const QString& Origem = QStringLiteral(VELT_BIBLIOTECA_KORVID32)) const {
        QDir().mkpath(Pasta);
        QFile::remove(JuntaCaminho(Pasta, Nome));
        EXPECT_TRUE(QFile::copy(Origem, JuntaCaminho(Pasta, Nome)));
    }
    void PonTex(const QString& Versao, const QString& Caminho) const {
        TArquivoIni Ini(JuntaCaminho(Configuracao(), QStringLiteral("pon-tex.ini")));
        Ini.GravaTexto(QStringLiteral("Pon-Tex"), QStringLiteral("Versao"), Versao);
        Ini.GravaTexto(QStringLiteral("Pon-Tex"), QStringLiteral("Path"), Caminho);
    }

    TPastaTemporaria Pasta;

private:
    bool FHaviaXdg = false;
    QByteArray FXdg;
};

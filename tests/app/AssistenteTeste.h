#pragma once

// What the tests of the transmission and generation wizards share: drives of the test's own folders,
// and the real catalog with the transmission program installed.

#include "ArquivoVelt.h"
#include "CabeTexto.h"
#include "DialogosTeste.h"
#include "Identificadores.h"
#include "ReciboEntrega.h"
#include "TransmissaoTeste.h"
#include "Unidades.h"
#include "UnidadesTeste.h"

#include <QDir>
#include <QStringList>
#include <QWidget>

#include <map>
#include <memory>

// The catalog with its declarations, the transmission program installed (pon-tex.ini, libraries)
// and the drives: C: and D: fixed (D: holds the program folder, so the data folder lies on it), A:
// a diskette, E: a CD and F: a read-only volume.
class TAssistenteEntregaTeste : public TDialogoCatalogoTeste {
protected:
    void SetUp() override {
        TDialogoCatalogoTeste::SetUp();
        Ambiente.Instala();
        const auto Volume = [this](const char* Nome) {
            return Ambiente.Pasta.Arquivo(QStringLiteral("volumes/") + QLatin1String(Nome));
        };
        auto Provedor = std::make_unique<TUnidadesTeste>(
            QList<TUnidade>{{u'A', Volume("a"), TTipoUnidade::Disquete, false},
                            {u'C', Volume("c"), TTipoUnidade::Fixa, false},
                            {u'D', Ambiente.Pasta.Caminho(), TTipoUnidade::Fixa, false},
                            {u'E', Volume("e"), TTipoUnidade::Cd, false},
                            {u'F', Volume("f"), TTipoUnidade::Fixa, true}},
            true);
        Volumes = Provedor.get();
        DefineUnidades(std::move(Provedor));
    }
    void TearDown() override {
        DefineUnidades(nullptr);
        DescarregaVerificadorRecibo();
        TDialogoCatalogoTeste::TearDown();
    }

    QString Raiz(char16_t Letra) const { return Unidades().Unidade(Letra)->Raiz; }

    // A company's declaration of 2006 with one item of a person: nothing in it keeps it from being
    // written.
    TVelt& Empresa(const QString& Raiz8 = QStringLiteral("11222333"),
                   const QString& Ano = QStringLiteral("2006")) {
        TVelt& v = Bases->Nova(Cnpj(Raiz8), QStringLiteral("EMPRESA DE TESTE LTDA"), Ano);
        v.SetNatureza(v.GetNaturezas().GetTodas()[0].get());
        Bases->Salva(v);
        TDeclaracoesRelatorio::Item(v, v,
                                    {QStringLiteral("0561"), Cpf(QStringLiteral("111222333")),
                                     QStringLiteral("JOSE DA SILVA"), 2000, 0, 200});
        v.LiberaColecoes();
        return v;
    }
    // The delivery file of the declaration written by the writer onto that drive, as a path of ours.
    QString GravaEntrega(TVelt& Velt, QChar Letra = u'C') {
        TArquivoVelt Arquivo;
        QString Caminho;
        bool Cancelado = false;
        const int Resultado = Arquivo.Gera(Caminho, &Cancelado, Velt, *Bases->Catalogo, nullptr, nullptr,
                                           {Velt.GetAnoRetencao() + Velt.GetDeclarante()->GetNiSemDV()},
                                           Letra, {}, {}, QStringLiteral("DF"), {}, false, 0);
        EXPECT_EQ(Resultado, 0);
        return QDir::fromNativeSeparators(Caminho);
    }

    TAmbienteTransmissao Ambiente;
    TUnidadesTeste* Volumes = nullptr;
};

// The backup and restore wizards against the packing library called directly on the same files.
// The catalog holds the declaration of the collections benchmark (default 100 000 items) and 50
// small ones.
//
// "ratio backup/pack": AdicionaArquivo of the same files, Comprimir into a temporary name and its
// rename over the package / the backup wizard driven from code (whole database, Concluir), median
// of 3 runs each, taking turns at going first.
// "ratio restore/unpack": Descomprimir of that package into a fresh folder of TEMP and the rename
// of each file into the data folder / the restore wizard driven from code (whole database, with
// its counts page), which also checks the package's version and journals the moves; the same.
// Fails unless the restored declaration holds every item and each declaration's database is the
// one packed.
//
//   bench_copia_seguranca [items]   (default 100000)

#include "CopiaSeguranca.h"
#include "DeclaracaoBench.h"
#include "Dll.h"
#include "FAssistCopSeg.h"
#include "FAssistRestCopSeg.h"
#include "FonteCodigos.h"
#include "GravadorMensagens.h"
#include "IBColecaoVelt.h"
#include "Mediana.h"
#include "PastaTemporaria.h"
#include "Pastas.h"
#include "TelaBench.h"
#include "ValidacaoCopia.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

namespace {

double Segundos(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e9;
}

void Falha(const char* Texto, const TGravadorMensagens& Mensagens) {
    std::fprintf(stderr, "%s\n", Texto);
    for (const auto& m : Mensagens.Mensagens())
        std::fprintf(stderr, "  %s\n", qPrintable(m.Texto));
    std::exit(1);
}

// The checksums of the declarations' databases of a folder (the catalog's header changes whenever
// it is attached; the template is not packed).
QMap<QString, QByteArray> Somas(const QString& Pasta) {
    QMap<QString, QByteArray> s;
    for (const QString& c : ListaArquivos(Pasta, QStringLiteral("*.FDB"))) {
        const QString Nome = QFileInfo(c).fileName();
        if (!EhNomeDeDeclaracao(Nome))
            continue;
        QFile f(c);
        if (f.open(QIODevice::ReadOnly))
            s.insert(Nome.toUpper(), QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
    }
    return s;
}

} // namespace

int main(int argc, char** argv) {
    // The restore's validation children are this program again.
    if (const std::optional<int> Validacao = ExecutaValidacaoCopiaSePedido(argc, argv))
        return *Validacao;
    const int Itens = QuantidadeItens(argc, argv);
    if (Itens <= 0)
        return 2;
    UsaTelaInvisivel();
    QApplication App(argc, argv);
    TPastaTemporaria Pasta;
    TGravadorMensagens Mensagens;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Pasta.Arquivo(QStringLiteral("config"))));
    InstalaBancosBench();
    CriaCatalogoBench(50, false);
    {
        TDeclaracaoBench Grande;
        Grande.Velt.SetVeltDK({});
        TColecaoVelt Catalogo;
        if (!Catalogo.IncluiDeclaracao(Grande.Velt))
            Falha("the large declaration was not created", Mensagens);
        if (ConstroiDeclaracao(Grande.Velt, Itens, false, false) != Itens)
            Falha("the items were not all saved", Mensagens);
    }
    TColecao::LiberaBancos();

    QStringList Arquivos;
    QString Falho;
    if (!ArquivosDoBanco(Arquivos, Falho) || Arquivos.size() != 52)
        Falha("the files to pack are not all there", Mensagens);
    TColecao::LiberaBancos();
    qint64 Bytes = 0;
    for (const QString& a : Arquivos)
        Bytes += QFileInfo(a).size();
    const QMap<QString, QByteArray> Originais = Somas(ObtemPastaDados());

    const QString PacoteAssistente = Pasta.Arquivo(QStringLiteral("CopSeg/CopSeg.cmp"));
    const QString PacoteDireto = Pasta.Arquivo(QStringLiteral("direto/direto.cmp"));
    QDir().mkpath(QFileInfo(PacoteDireto).absolutePath());

    const auto CopiaDireta = [&] {
        QElapsedTimer t;
        t.start();
        for (const QString& a : Arquivos)
            AdicionaArquivo(QFile::encodeName(a).constData());
        const QString Tmp = PacoteDireto + QStringLiteral(".tmp");
        if (Comprimir(QFile::encodeName(Tmp).constData(), nullptr) != 1 ||
            std::rename(QFile::encodeName(Tmp).constData(), QFile::encodeName(PacoteDireto).constData()) != 0)
            Falha("direct pack failed", Mensagens);
        return Segundos(t);
    };
    const auto CopiaAssistente = [&] {
        QElapsedTimer t;
        t.start();
        TFormAssistCopSeg Form;
        Form.show();
        // The overwrite question of the runs after the first.
        Mensagens.Responde(mrYes);
        Form.BtnAvancar->click();
        Form.BtnOK->click();
        if (Form.PaginaAtual != 5)
            Falha("the backup wizard did not write the package", Mensagens);
        const double s = Segundos(t);
        Form.BtnOK->click();
        return s;
    };
    std::vector<double> Razoes;
    for (int k = 0; k < 3; ++k) {
        double Direto, Assistente;
        if (k % 2) {
            Assistente = CopiaAssistente();
            Direto = CopiaDireta();
        } else {
            Direto = CopiaDireta();
            Assistente = CopiaAssistente();
        }
        TColecao::LiberaBancos();
        std::printf("backup run %d: wizard %.3f s, pack %.3f s\n", k + 1, Assistente, Direto);
        Razoes.push_back(Direto / Assistente);
    }
    std::printf("%d items, %zu files, %lld MB\n", Itens, static_cast<size_t>(Arquivos.size()),
                static_cast<long long>(Bytes >> 20));
    std::printf("ratio backup/pack: %.2f\n", Mediana(Razoes));

    const auto RestauracaoDireta = [&] {
        QElapsedTimer t;
        t.start();
        const QString Trabalho = JuntaCaminho(ObtemPastaTemp(), QStringLiteral("direto"));
        QDir(Trabalho).removeRecursively();
        QDir().mkpath(Trabalho);
        if (Descomprimir(QFile::encodeName(PacoteDireto).constData(), QFile::encodeName(Trabalho).constData(),
                         nullptr) != 1)
            Falha("direct unpack failed", Mensagens);
        for (const QString& c : ListaArquivos(Trabalho, QStringLiteral("*")))
            if (std::rename(QFile::encodeName(c).constData(),
                            QFile::encodeName(JuntaCaminho(ObtemPastaDados(), QFileInfo(c).fileName()))
                                .constData()) != 0)
                Falha("a rename failed", Mensagens);
        QDir(Trabalho).removeRecursively();
        return Segundos(t);
    };
    const auto RestauracaoAssistente = [&] {
        QElapsedTimer t;
        t.start();
        TFormAssistRestCopSeg Form;
        Form.show();
        Form.BtnAvancar->click();
        Form.BtnAvancar->click();
        Form.EdArquivo->setText(QDir::toNativeSeparators(PacoteAssistente));
        Form.BtnAvancar->click();
        if (Form.PaginaAtual != 6)
            Falha("the restore wizard did not reach its counts page", Mensagens);
        Form.BtnAvancar->click();
        if (Form.PaginaAtual != 4)
            Falha("the restore wizard did not restore", Mensagens);
        const double s = Segundos(t);
        Form.BtnOK->click();
        return s;
    };
    Razoes.clear();
    for (int k = 0; k < 3; ++k) {
        double Direto, Assistente;
        if (k % 2) {
            Assistente = RestauracaoAssistente();
            Direto = RestauracaoDireta();
        } else {
            Direto = RestauracaoDireta();
            Assistente = RestauracaoAssistente();
        }
        TColecao::LiberaBancos();
        std::printf("restore run %d: wizard %.3f s, unpack %.3f s\n", k + 1, Assistente, Direto);
        Razoes.push_back(Direto / Assistente);
    }
    std::printf("ratio restore/unpack: %.2f\n", Mediana(Razoes));

    // What the last restore left is what was packed.
    if (Somas(ObtemPastaDados()) != Originais)
        Falha("the restored databases differ from those packed", Mensagens);
    {
        // Found by its declarant and year.
        TDeclaracaoBench Grande;
        Grande.Velt.SetVeltDK({});
        TColecaoVelt Catalogo;
        if (Catalogo.ObtemTotal() != 51 || !Catalogo.CarregaDeclaracao(Grande.Velt))
            Falha("the restored catalog does not hold the declarations", Mensagens);
        const int Lidos = LeTodosItens(Grande.Velt, TColecaoVeltItem::OrdemEntrada);
        if (Lidos != Itens)
            Falha("the restored declaration does not hold every item", Mensagens);
    }
    TColecao::LiberaBancos();
    DefineFabricaColecoes(nullptr);
    DefineObtemFonteCodigos(nullptr);
    return 0;
}

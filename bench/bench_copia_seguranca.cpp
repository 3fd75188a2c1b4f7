// The backup and restore wizards against the packing library and the engine's services called
// directly on the same files. The catalog holds the declaration of the collections benchmark
// (default 100 000 items) and 50 small ones. Each side runs in turn with its anchor (anchor,
// wizard, anchor, wizard...), and each figure is the median of the runs with its spread.
//
// "ratio backup/pack": AdicionaArquivo of the same files, Comprimir into a temporary name and its
// rename over the package / the backup wizard driven from code (whole database, Concluir).
// The restores, of the whole database (the package of the backup wizard) and of the large
// declaration alone (a ".dbk" of it), each timed against two anchors on the same package:
// "ratio restore/unpack": Descomprimir into a fresh folder of TEMP and the rename of each file into
// the data folder / the restore wizard driven from code (with its counts page for the whole
// database), which also checks the package and journals the moves;
// "ratio restore/(unpack + validation)": Descomprimir and the engine's full validation
// (TServicosFb::Valida) once on each database unpacked, one after the other / the same wizard run:
// the careful floor of a restore that trusts no file it has not validated. Beside them, the medians
// of the wizard's phases, from the points its file work passes, tell where a restore's time goes.
// Fails unless the restored declaration holds every item and each declaration's database is the
// one packed.
//
//   bench_copia_seguranca [items [runs]]   (default 100000 and 5)

#include "CopiaSeguranca.h"
#include "DeclaracaoBench.h"
#include "Dll.h"
#include "FAssistCopSeg.h"
#include "FAssistRestCopSeg.h"
#include "FonteCodigos.h"
#include "GravadorMensagens.h"
#include "IBColecaoVelt.h"
#include "PastaTemporaria.h"
#include "Pastas.h"
#include "Rodadas.h"
#include "SubstituicaoArquivos.h"
#include "TelaBench.h"
#include "ValidacaoCopia.h"
#include "db/ServicosFb.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>

#include <array>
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

// The median of the figures and their spread, as printed.
QByteArray Figura(const std::vector<double>& v, const char* Formato = "%.3f") {
    return QByteArray::fromStdString(TextoMediana(v, Formato));
}

} // namespace

int main(int argc, char** argv) {
    // The restore's validation children are this program again.
    if (const std::optional<int> Validacao = ExecutaValidacaoCopiaSePedido(argc, argv))
        return *Validacao;
    const int Itens = QuantidadeItens(argc, argv);
    if (Itens <= 0)
        return 2;
    const int Voltas = argc > 2 ? std::max(std::atoi(argv[2]), 1) : 5;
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
    std::vector<double> Razoes, TemposDireto, TemposAssistente;
    for (int k = 0; k < Voltas; ++k) {
        const double Direto = CopiaDireta();
        const double Assistente = CopiaAssistente();
        TColecao::LiberaBancos();
        std::printf("backup run %d: wizard %.3f s, pack %.3f s\n", k + 1, Assistente, Direto);
        TemposDireto.push_back(Direto);
        TemposAssistente.push_back(Assistente);
        Razoes.push_back(Direto / Assistente);
    }
    std::printf("%d items, %zu files, %lld MB\n", Itens, static_cast<size_t>(Arquivos.size()),
                static_cast<long long>(Bytes >> 20));
    std::printf("backup: wizard %s s, pack %s s\n", Figura(TemposAssistente).constData(),
                Figura(TemposDireto).constData());
    std::printf("ratio backup/pack: %s\n", Figura(Razoes, "%.2f").constData());

    // The anchors of a restore, on the package the wizard restores: its unpacking, the full
    // validation of each database unpacked, and the renames into the data folder.
    struct TAncora {
        double Descompactacao = 0;
        double Validacao = 0;
        double Renomeacao = 0;
    };
    TServicosFb Servicos;
    Servicos.SetSenha(TColecao::SenhaBanco());
    const auto RestauracaoDireta = [&](const QString& Pacote) {
        TAncora a;
        QElapsedTimer t;
        t.start();
        const QString Trabalho = JuntaCaminho(ObtemPastaTemp(), QStringLiteral("direto"));
        QDir(Trabalho).removeRecursively();
        QDir().mkpath(Trabalho);
        if (Descomprimir(QFile::encodeName(Pacote).constData(), QFile::encodeName(Trabalho).constData(),
                         nullptr) != 1)
            Falha("direct unpack failed", Mensagens);
        a.Descompactacao = Segundos(t);
        const QStringList Unpacked = ListaArquivos(Trabalho, QStringLiteral("*"));
        t.restart();
        for (const QString& c : Unpacked)
            if (!Servicos.Valida(c, TServicosFb::ValidaBanco | TServicosFb::ValidaCompleto)
                     .trimmed()
                     .isEmpty())
                Falha("the validation found faults in a packed database", Mensagens);
        a.Validacao = Segundos(t);
        t.restart();
        for (const QString& c : Unpacked)
            if (std::rename(QFile::encodeName(c).constData(),
                            QFile::encodeName(JuntaCaminho(ObtemPastaDados(), QFileInfo(c).fileName()))
                                .constData()) != 0)
                Falha("a rename failed", Mensagens);
        QDir(Trabalho).removeRecursively();
        a.Renomeacao = Segundos(t);
        return a;
    };
    // Where a wizard's restore spends its time, from the points its file work passes: the unpack
    // (with the folder and the checks' children), the checks (validation and header), the
    // journal's preparation (the catalog reopened, the plan, the syncs of the new files), the
    // moves and their commit, the catalog's row, and the rest (the journal's end, the work folder,
    // the window).
    enum TFase { FaseDescompactacao, FaseVerificacao, FasePreparo, FaseMovimento, FaseRegistro, FaseResto };
    constexpr int QtdeFases = FaseResto + 1;
    using TFases = std::array<double, QtdeFases>;
    const auto RestauracaoAssistente = [&](const QString& Pacote, bool Banco, TFases& Fases) {
        QElapsedTimer t;
        t.start();
        Fases.fill(0);
        double Marca = 0;
        const auto Fecha = [&](TFase f) {
            const double Agora = Segundos(t);
            Fases[f] += Agora - Marca;
            Marca = Agora;
        };
        DefineGanchoTesteCopia([&](TPontoCopia p) {
            if (p == TPontoCopia::Descompactado)
                Fecha(FaseDescompactacao);
            else if (p == TPontoCopia::Verificado)
                Fecha(FaseVerificacao);
            else if (p == TPontoCopia::Registrada)
                Fecha(FaseRegistro);
        });
        TSubstituicaoArquivos::DefineGanchoTeste([&](TSubstituicaoArquivos::TPontoTeste p) {
            if (p == TSubstituicaoArquivos::TPontoTeste::DiarioGravado)
                Fecha(FasePreparo);
            else if (p == TSubstituicaoArquivos::TPontoTeste::Confirmado)
                Fecha(FaseMovimento);
        });
        TFormAssistRestCopSeg Form;
        Form.show();
        Form.BtnAvancar->click();
        if (!Banco)
            Form.RBCopDec->click();
        Form.BtnAvancar->click();
        Form.EdArquivo->setText(QDir::toNativeSeparators(Pacote));
        Form.BtnAvancar->click();
        if (Banco) {
            if (Form.PaginaAtual != 6)
                Falha("the restore wizard did not reach its counts page", Mensagens);
            Form.BtnAvancar->click();
        }
        if (Form.PaginaAtual != 4) {
            std::fprintf(stderr, "%s\n", qPrintable(Form.LbErro->text()));
            Falha("the restore wizard did not restore", Mensagens);
        }
        const double s = Segundos(t);
        Fecha(FaseResto);
        DefineGanchoTesteCopia(nullptr);
        TSubstituicaoArquivos::DefineGanchoTeste(nullptr);
        Form.BtnOK->click();
        // The replaced files go once the wizard is done, while the user reads its last page: the
        // next anchor does not share the disk with their deletion.
        AguardaArquivosDescartados();
        return s;
    };
    const auto Restauracoes = [&](const char* Nome, const QString& Pacote, bool Banco) {
        std::vector<double> Assistente, Descompactacao, Cuidadosa, PorDescompactacao, PorCuidadosa;
        std::array<std::vector<double>, QtdeFases> Fases;
        for (int k = 0; k < Voltas; ++k) {
            const TAncora a = RestauracaoDireta(Pacote);
            TColecao::LiberaBancos();
            TFases f;
            const double w = RestauracaoAssistente(Pacote, Banco, f);
            TColecao::LiberaBancos();
            std::printf(
                "%s restore run %d: wizard %.3f s, unpack %.3f s, validation %.3f s, renames %.3f s\n", Nome,
                k + 1, w, a.Descompactacao, a.Validacao, a.Renomeacao);
            for (int i = 0; i < QtdeFases; ++i)
                Fases[std::size_t(i)].push_back(f[std::size_t(i)]);
            Assistente.push_back(w);
            Descompactacao.push_back(a.Descompactacao + a.Renomeacao);
            Cuidadosa.push_back(a.Descompactacao + a.Validacao);
            PorDescompactacao.push_back((a.Descompactacao + a.Renomeacao) / w);
            PorCuidadosa.push_back((a.Descompactacao + a.Validacao) / w);
        }
        std::printf("%s restore: wizard %s s, unpack + renames %s s, unpack + validation %s s\n", Nome,
                    Figura(Assistente).constData(), Figura(Descompactacao).constData(),
                    Figura(Cuidadosa).constData());
        std::printf("%s restore's phases: unpack %s s, checks %s s, journal's preparation %s s, moves %s s, "
                    "catalog row %s s, the rest %s s\n",
                    Nome, Figura(Fases[FaseDescompactacao]).constData(),
                    Figura(Fases[FaseVerificacao]).constData(), Figura(Fases[FasePreparo]).constData(),
                    Figura(Fases[FaseMovimento]).constData(), Figura(Fases[FaseRegistro]).constData(),
                    Figura(Fases[FaseResto]).constData());
        std::printf("%s ratio restore/unpack: %s\n", Nome, Figura(PorDescompactacao, "%.2f").constData());
        std::printf("%s ratio restore/(unpack + validation): %s\n", Nome,
                    Figura(PorCuidadosa, "%.2f").constData());
    };

    // One declaration first: the whole database's restore afterwards brings back every file as
    // packed.
    const QString Dbk = Pasta.Arquivo(QStringLiteral("CopSeg/grande.dbk"));
    {
        TDeclaracaoBench Grande;
        const QString Arquivo =
            LocalizaArquivo(ObtemPastaDados(), NomeBancoDeclaracao(Grande.Velt.GetDeclarante()->GetNi(),
                                                                   Grande.Velt.GetAnoRetencao()));
        if (Arquivo.isEmpty() || GravaPacote({Arquivo}, Dbk, false, nullptr) != 1)
            Falha("the large declaration was not packed", Mensagens);
        TColecao::LiberaBancos();
        std::printf("large declaration: %lld MB\n", static_cast<long long>(QFileInfo(Arquivo).size() >> 20));
    }
    Restauracoes("one declaration", Dbk, false);
    Restauracoes("whole database", PacoteAssistente, true);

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

#include "ValidacaoCopia.h"

#include "Erros.h"
#include "IBColecao.h"
#include "IBColecaoVelt.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "ProcessoFilho.h"
#include "Velt.h"
#include "db/BancoFb.h"
#include "db/ErroBancoFb.h"
#include "db/ServicosFb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <unistd.h>

namespace {

QString ProgramaFilho;
TGanchoValidacaoCopia GanchoTeste;

// The tags of a child's lines.
constexpr QStringView MarcaPerfeito = u"OK";
constexpr QStringView MarcaDanificado = u"DANIFICADO";
constexpr QStringView MarcaOutraVersao = u"VERSAO";
constexpr QStringView MarcaSemEspaco = u"ESPACO";
constexpr QStringView MarcaNaoVerificado = u"ERRO";
constexpr QStringView MarcaFim = u"FIM";

// What a child says of a file fits one line: the engine's report of a badly damaged file may be long.
constexpr qsizetype LimiteDetalhe = 2000;

struct TModo {
    TVerificacaoArquivoCopia Verificacao;
    char Letra;
};
constexpr TModo Modos[] = {{TVerificacaoArquivoCopia::Catalogo, 'C'},
                           {TVerificacaoArquivoCopia::Declaracao, 'D'},
                           {TVerificacaoArquivoCopia::Validacao, 'V'}};

char LetraDe(TVerificacaoArquivoCopia v) {
    for (const TModo& m : Modos)
        if (m.Verificacao == v)
            return m.Letra;
    return 'V';
}

std::optional<TVerificacaoArquivoCopia> ModoDaLetra(const char* Texto) {
    for (const TModo& m : Modos)
        if (Texto[0] == m.Letra && Texto[1] == '\0')
            return m.Verificacao;
    return std::nullopt;
}

void Envia(QStringView Marca, int Posicao = -1, const QString& Nome = {}, const QString& Detalhe = {}) {
    // The name comes from the file's own header: neither it nor the detail may break the line.
    const auto Limpo = [](QString Texto) {
        return Texto.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'\t', u' ');
    };
    QString Linha = Marca.toString();
    if (Posicao >= 0)
        Linha += u'\t' + QString::number(Posicao) + u'\t' + Limpo(Nome) + u'\t' +
                 Limpo(Detalhe.left(LimiteDetalhe));
    const QByteArray Bytes = (Linha + u'\n').toUtf8();
    std::fwrite(Bytes.constData(), 1, std::size_t(Bytes.size()), stdout);
    std::fflush(stdout);
}

// One file's checks in the child: the full validation first, so that nothing reads a damaged
// file's records before the engine has walked its pages, then the one attach for the version
// (and the header).
TResultadoArquivoCopia VerificaNoFilho(TServicosFb& Servicos, TVerificacaoArquivoCopia Modo,
                                       const QString& Arquivo, const QString& Pasta) {
    TResultadoArquivoCopia r;
    QString Alvo = Arquivo;
    std::unique_ptr<QTemporaryDir> Copia;
    if (Modo == TVerificacaoArquivoCopia::Declaracao) {
        // The engine rewrites the header of what it attaches: the copy takes that, and the file
        // comes in as it was packed.
        Copia = std::make_unique<QTemporaryDir>(JuntaCaminho(Pasta, QStringLiteral("VerificacaoXXXXXX")));
        Alvo = Copia->isValid() ? Copia->filePath(QFileInfo(Arquivo).fileName()) : QString();
        if (Alvo.isEmpty() || !QFile::copy(Arquivo, Alvo)) {
            const qint64 Livre = QStorageInfo(Pasta).bytesAvailable();
            r.Estado = Livre >= 0 && Livre < QFileInfo(Arquivo).size() ? TEstadoArquivoCopia::SemEspaco
                                                                       : TEstadoArquivoCopia::NaoVerificado;
            r.Detalhe = QString::number(QFileInfo(Arquivo).size());
            return r;
        }
    }
    try {
        const QString Relatorio =
            Servicos.Valida(Alvo, TServicosFb::ValidaBanco | TServicosFb::ValidaCompleto);
        if (!Relatorio.trimmed().isEmpty()) {
            r.Estado = TEstadoArquivoCopia::Danificado;
            r.Detalhe = Relatorio.simplified();
            return r;
        }
    } catch (const EBancoFb& e) {
        r.Estado = TEstadoArquivoCopia::Danificado;
        r.Detalhe = TColecao::TextoDoErro(e);
        return r;
    }
    r.Estado = TEstadoArquivoCopia::Perfeito;
    if (Modo == TVerificacaoArquivoCopia::Catalogo) {
        try {
            TBancoFb Banco(Alvo);
            Banco.SetSenha(TColecao::SenhaBanco());
            Banco.Conecta();
            if (!TColecao::VersaoCompativel(Banco))
                r.Estado = TEstadoArquivoCopia::OutraVersao;
            Banco.Desconecta();
        } catch (const EBancoFb& e) {
            r.Estado = TEstadoArquivoCopia::Danificado;
            r.Detalhe = TColecao::TextoDoErro(e);
        }
    } else if (Modo == TVerificacaoArquivoCopia::Declaracao) {
        TBancoFb Banco;
        TErros Erros;
        TVelt Velt;
        Velt.SetErros(&Erros);
        if (TColecaoVelt::LeCabecalhoDoArquivo(Banco, Alvo, Velt))
            r.Nome = TColecaoVelt::NomeArquivoDerivado(Velt);
        else
            r.Estado = TEstadoArquivoCopia::OutraVersao;
    }
    return r;
}

QStringView MarcaDe(TEstadoArquivoCopia e) {
    switch (e) {
    case TEstadoArquivoCopia::Perfeito:
        return MarcaPerfeito;
    case TEstadoArquivoCopia::Danificado:
        return MarcaDanificado;
    case TEstadoArquivoCopia::OutraVersao:
        return MarcaOutraVersao;
    case TEstadoArquivoCopia::SemEspaco:
        return MarcaSemEspaco;
    case TEstadoArquivoCopia::NaoVerificado:
        break;
    }
    return MarcaNaoVerificado;
}

std::optional<TEstadoArquivoCopia> EstadoDaMarca(QStringView Marca) {
    for (TEstadoArquivoCopia e :
         {TEstadoArquivoCopia::Perfeito, TEstadoArquivoCopia::Danificado, TEstadoArquivoCopia::OutraVersao,
          TEstadoArquivoCopia::SemEspaco, TEstadoArquivoCopia::NaoVerificado})
        if (MarcaDe(e) == Marca)
            return e;
    return std::nullopt;
}

// The files of each child: the largest first, each to the child with the fewest bytes so far, so
// that a large declaration does not wait behind many small ones.
std::vector<std::vector<int>> Partes(const std::vector<TArquivoVerificado>& Arquivos) {
    const int n = int(Arquivos.size());
    const int Filhos = std::clamp(QThread::idealThreadCount(), 1, std::max(n, 1));
    std::vector<qint64> Tamanhos(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        Tamanhos[std::size_t(i)] = QFileInfo(Arquivos[std::size_t(i)].Arquivo).size();
    std::vector<int> Ordem(static_cast<std::size_t>(n));
    std::iota(Ordem.begin(), Ordem.end(), 0);
    std::stable_sort(Ordem.begin(), Ordem.end(),
                     [&](int a, int b) { return Tamanhos[std::size_t(a)] > Tamanhos[std::size_t(b)]; });
    std::vector<std::vector<int>> p(static_cast<std::size_t>(Filhos));
    std::vector<qint64> Carga(static_cast<std::size_t>(Filhos), 0);
    for (int i : Ordem) {
        const auto Menor = std::size_t(std::min_element(Carga.begin(), Carga.end()) - Carga.begin());
        p[Menor].push_back(i);
        Carga[Menor] += Tamanhos[std::size_t(i)] + 1;
    }
    std::erase_if(p, [](const std::vector<int>& v) { return v.empty(); });
    return p;
}

std::unique_ptr<QProcess> IniciaFilho(const QString& Pasta) {
    auto p = std::make_unique<QProcess>();
    p->setProgram(ProgramaFilho.isEmpty() ? QCoreApplication::applicationFilePath() : ProgramaFilho);
    p->setArguments({QString::fromLatin1(ArgumentoValidacaoCopia), Pasta});
    // Each child keeps the engine's lock tables in a folder of its own in the work folder: it
    // attaches only files that no other process has attached meanwhile, and a child that dies
    // inside the engine (with the program killed) leaves no lock held in the tables that the
    // program and the next restore use.
    static int Filhos = 0;
    const QString Travas = JuntaCaminho(Pasta, QStringLiteral(".travas%1").arg(++Filhos));
    if (QDir().mkpath(Travas)) {
        QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
        Ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), Travas);
        p->setProcessEnvironment(Ambiente);
    }
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start();
    return p;
}

std::vector<std::unique_ptr<QProcess>> Preparados;
QString PastaPreparada;

} // namespace

void DefineProgramaValidacaoCopia(const QString& Programa) {
    ProgramaFilho = Programa;
}

void DefineGanchoValidacaoCopia(TGanchoValidacaoCopia Gancho) {
    GanchoTeste = std::move(Gancho);
}

void PreparaVerificacaoCopia(const QString& Pasta, int Quantidade) {
    DescartaVerificacaoCopia(PastaPreparada);
    PastaPreparada = Pasta;
    const int n = Quantidade > 0 ? Quantidade : std::max(QThread::idealThreadCount(), 1);
    for (int i = 0; i < n; ++i)
        Preparados.push_back(IniciaFilho(Pasta));
}

void DescartaVerificacaoCopia(const QString& Pasta) {
    if (Pasta != PastaPreparada)
        return;
    // Ended by their input's end, never killed: a child killed inside the engine could leave its
    // lock tables held.
    for (std::unique_ptr<QProcess>& p : Preparados)
        p->closeWriteChannel();
    for (std::unique_ptr<QProcess>& p : Preparados)
        p->waitForFinished(-1);
    Preparados.clear();
    PastaPreparada.clear();
}

std::vector<TResultadoArquivoCopia> VerificaArquivosCopia(const std::vector<TArquivoVerificado>& Arquivos,
                                                          const QString& Pasta) {
    std::vector<TResultadoArquivoCopia> Resultados(Arquivos.size());
    // The children started for this folder while the package unpacked; those left over go.
    std::vector<std::unique_ptr<QProcess>> Prontos;
    if (PastaPreparada == Pasta) {
        Prontos = std::move(Preparados);
        Preparados.clear();
        PastaPreparada.clear();
    } else {
        DescartaVerificacaoCopia(PastaPreparada);
    }
    struct TFilho {
        std::vector<int> Arquivos;
        std::unique_ptr<QProcess> Processo;
    };
    std::vector<TFilho> Filhos;
    for (std::vector<int>& Parte : Partes(Arquivos)) {
        std::unique_ptr<QProcess> Processo;
        if (!Prontos.empty()) {
            Processo = std::move(Prontos.back());
            Prontos.pop_back();
        } else {
            Processo = IniciaFilho(Pasta);
        }
        QByteArray Lista;
        for (int i : Parte) {
            const TArquivoVerificado& a = Arquivos[std::size_t(i)];
            // One line a file: a name with a line break would read as two.
            const QByteArray Nome = QFile::encodeName(a.Arquivo);
            Lista +=
                Nome.contains('\n') ? QByteArray("X\t") : LetraDe(a.Verificacao) + QByteArray("\t") + Nome;
            Lista += '\n';
        }
        Processo->write(Lista);
        Filhos.push_back({std::move(Parte), std::move(Processo)});
    }
    // Every child has its list before the first is waited for: QProcess writes only while it is
    // waited for, and a child without its list would start after the one before it ended.
    for (TFilho& f : Filhos) {
        if (f.Processo->waitForStarted(-1))
            f.Processo->waitForBytesWritten(-1);
        f.Processo->closeWriteChannel();
    }
    for (std::unique_ptr<QProcess>& p : Prontos)
        p->closeWriteChannel();
    for (TFilho& f : Filhos) {
        QProcess& p = *f.Processo;
        // No bound: a large declaration's validation takes what it takes, and a child ends with
        // the program (it dies with its parent).
        if (p.state() != QProcess::NotRunning)
            p.waitForFinished(-1);
        bool Fim = false;
        for (const QByteArray& Bruta : p.readAllStandardOutput().split('\n')) {
            const QStringList Campos = QString::fromUtf8(Bruta).split(u'\t');
            if (Campos.size() == 1 && Campos[0] == MarcaFim) {
                Fim = true;
                continue;
            }
            bool Numero = false;
            const int Posicao = Campos.size() == 4 ? Campos[1].toInt(&Numero) : -1;
            const auto Estado = EstadoDaMarca(Campos[0]);
            if (!Numero || !Estado || Posicao < 0 || std::size_t(Posicao) >= f.Arquivos.size())
                continue;
            TResultadoArquivoCopia& r = Resultados[std::size_t(f.Arquivos[std::size_t(Posicao)])];
            r.Estado = *Estado;
            r.Nome = Campos[2];
            r.Detalhe = Campos[3];
        }
        const bool Terminou = Fim && p.error() == QProcess::UnknownError &&
                              p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (Terminou)
            continue;
        // A child that did not end well vouches for none of its files.
        const QString Motivo = p.error() == QProcess::FailedToStart
                                   ? QStringLiteral("o verificador não pôde ser iniciado")
                                   : QStringLiteral("a verificação terminou de forma inesperada");
        for (int i : f.Arquivos) {
            TResultadoArquivoCopia& r = Resultados[std::size_t(i)];
            if (r.Estado == TEstadoArquivoCopia::Perfeito || r.Estado == TEstadoArquivoCopia::NaoVerificado) {
                r.Estado = TEstadoArquivoCopia::NaoVerificado;
                r.Detalhe = Motivo;
            }
        }
    }
    for (std::unique_ptr<QProcess>& p : Prontos)
        p->waitForFinished(-1);
    return Resultados;
}

std::optional<int> ExecutaValidacaoCopiaSePedido(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], ArgumentoValidacaoCopia) != 0)
        return std::nullopt;
    if (argc != 3)
        return 2;
    if (!TerminaComOPai())
        return 3;
    {
        QCoreApplication Aplicacao(argc, argv);
        const QString Pasta = QFile::decodeName(argv[2]);
        TServicosFb Servicos;
        Servicos.SetSenha(TColecao::SenhaBanco());
        // The engine comes up while the package is still unpacking: a service on a name that is
        // no database loads and starts it, and fails.
        try {
            Servicos.Valida(JuntaCaminho(Pasta, QStringLiteral(".nenhum")), TServicosFb::ValidaBanco);
        } catch (const std::exception&) {
        }
        // The files, one a line, come once the package is unpacked.
        char* Linha = nullptr;
        std::size_t Tamanho = 0;
        for (int Posicao = 0; getline(&Linha, &Tamanho, stdin) > 0; ++Posicao) {
            QByteArray Texto(Linha);
            if (Texto.endsWith('\n'))
                Texto.chop(1);
            const auto Modo =
                Texto.size() > 2 && Texto[1] == '\t' ? ModoDaLetra(Texto.left(1).constData()) : std::nullopt;
            if (!Modo) {
                Envia(MarcaNaoVerificado, Posicao);
                continue;
            }
            const QString Arquivo = QFile::decodeName(Texto.mid(2));
            if (GanchoTeste)
                GanchoTeste(Arquivo);
            TResultadoArquivoCopia r;
            try {
                r = VerificaNoFilho(Servicos, *Modo, Arquivo, Pasta);
            } catch (const std::exception& e) {
                r.Estado = TEstadoArquivoCopia::Danificado;
                r.Detalhe = TColecao::TextoDoErro(e);
            }
            Envia(MarcaDe(r.Estado), Posicao, r.Nome, r.Detalhe);
        }
        std::free(Linha);
        Envia(MarcaFim);
    }
    // Every attachment and service is closed and the last line out: the engine's own teardown,
    // whose threads may still be ending, has nothing left to do for anybody.
    std::fflush(stdout);
    std::_Exit(0);
}

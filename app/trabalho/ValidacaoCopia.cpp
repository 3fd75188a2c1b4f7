#include "ValidacaoCopia.h"

#include "Dll.h"
#include "Erros.h"
#include "IBColecao.h"
#include "IBColecaoVelt.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "ProcessoFilho.h"
#include "Unidades.h"
#include "Velt.h"
#include "db/BancoFb.h"
#include "db/ErroBancoFb.h"
#include "db/ServicosFb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <numeric>

namespace {

TGanchoValidacaoCopia GanchoTeste;

// The tags of a child's lines: one a state of a file, then the signs of life and the end.
struct TMarca {
    TEstadoArquivoCopia Estado;
    QStringView Marca;
};
constexpr TMarca Marcas[] = {{TEstadoArquivoCopia::Perfeito, u"OK"},
                             {TEstadoArquivoCopia::Danificado, u"DANIFICADO"},
                             {TEstadoArquivoCopia::OutraVersao, u"VERSAO"},
                             {TEstadoArquivoCopia::SemEspaco, u"ESPACO"},
                             {TEstadoArquivoCopia::NaoVerificado, u"ERRO"}};
constexpr QStringView MarcaAtivo = u"ATIVO"; // a file starts, or the engine works on
constexpr QStringView MarcaFim = u"FIM";

QStringView MarcaDe(TEstadoArquivoCopia e) {
    for (const TMarca& m : Marcas)
        if (m.Estado == e)
            return m.Marca;
    return Marcas[std::size(Marcas) - 1].Marca;
}

std::optional<TEstadoArquivoCopia> EstadoDaMarca(QStringView Marca) {
    for (const TMarca& m : Marcas)
        if (m.Marca == Marca)
            return m.Estado;
    return std::nullopt;
}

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

// An engine's error on a file: damage when it is about what the file holds; otherwise the check
// could not be made, and the reason is the program's words (never the engine's own English).
TResultadoArquivoCopia ResultadoDoErro(const std::exception& Erro) {
    TResultadoArquivoCopia r;
    const auto* e = dynamic_cast<const EBancoFb*>(&Erro);
    if (e && e->EhDanoNoArquivo()) {
        r.Estado = TEstadoArquivoCopia::Danificado;
        r.Detalhe = TColecao::TextoDoErro(Erro);
    } else if ((e && e->EhFaltaMemoria()) || dynamic_cast<const std::bad_alloc*>(&Erro)) {
        r.Detalhe = QStringLiteral("A verificação ficou sem memória.");
    } else if (e && !e->TextoMotor().isEmpty()) {
        r.Detalhe = e->Mensagem();
    } else {
        r.Detalhe = QStringLiteral("O gerenciador de banco de dados falhou ao verificar o arquivo.");
    }
    return r;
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
            const bool Cheio = Livre >= 0 && Livre < QFileInfo(Arquivo).size();
            r.Estado = Cheio ? TEstadoArquivoCopia::SemEspaco : TEstadoArquivoCopia::NaoVerificado;
            r.Detalhe = Cheio ? QString::number(QFileInfo(Arquivo).size())
                              : QStringLiteral("Não foi possível copiar o arquivo para a sua verificação.");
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
        return ResultadoDoErro(e);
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
            r = ResultadoDoErro(e);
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

// The folder's file system must hold what the children write there: each its lock tables and the
// copy of the largest declaration it checks. 0 when it does, else the bytes they need.
qint64 EspacoQueFalta(const std::vector<TArquivoVerificado>& Arquivos, const std::vector<std::vector<int>>& p,
                      const QString& Pasta) {
    qint64 Necessario = 0;
    for (const std::vector<int>& Parte : p) {
        qint64 Copia = 0;
        for (int i : Parte)
            if (Arquivos[std::size_t(i)].Verificacao == TVerificacaoArquivoCopia::Declaracao)
                Copia = std::max(Copia, QFileInfo(Arquivos[std::size_t(i)].Arquivo).size());
        Necessario += EspacoTravasVerificacao() + Copia;
    }
    return Unidades().EspacoLivre(Pasta) < Necessario ? Necessario : 0;
}

qint64 Bytes(const std::vector<TArquivoVerificado>& Arquivos, const std::vector<int>& Parte) {
    qint64 Total = 0;
    for (int i : Parte)
        Total += QFileInfo(Arquivos[std::size_t(i)].Arquivo).size();
    return Total;
}

// A child for the files of Pasta, bounded for that many bytes of them: its lock tables in a folder
// of its own in the work folder, since it attaches only files that no other process has attached
// meanwhile, and a child killed inside the engine then holds no lock that anybody else waits for.
std::unique_ptr<TProcessoFilho> IniciaFilho(const QString& Pasta, qint64 Bytes) {
    auto f = std::make_unique<TProcessoFilho>();
    f->Limites = LimitesDoMotor(Bytes);
    f->PastaTravas = Pasta;
    f->PrefixoTravas = QStringLiteral(".travas");
    f->ComEntrada = true;
    f->Inicia(QString::fromLatin1(ArgumentoValidacaoCopia), {Pasta});
    return f;
}

// Why a child vouches for none of its files, in the program's words.
QString CausaDoFim(const TProcessoFilho& f) {
    switch (f.Fim()) {
    case TFimFilho::NaoIniciou:
        return QStringLiteral("O verificador não pôde ser iniciado.");
    case TFimFilho::Recusado:
        return QStringLiteral("O verificador não foi iniciado: este processo já é um processo auxiliar do "
                              "programa.");
    case TFimFilho::Memoria:
        return QStringLiteral("A verificação passou do limite de %1 MB de memória.")
            .arg(f.Limites.Memoria >> 20);
    case TFimFilho::Silencio:
        return QStringLiteral("A verificação ficou %1 segundos sem dar sinal.")
            .arg(f.Limites.SilencioMs / 1000);
    case TFimFilho::Duracao:
        return f.Limites.DuracaoMs >= 120000
                   ? QStringLiteral("A verificação passou do limite de %1 minutos.")
                         .arg(f.Limites.DuracaoMs / 60000)
                   : QStringLiteral("A verificação passou do limite de %1 segundos.")
                         .arg(f.Limites.DuracaoMs / 1000);
    case TFimFilho::Ativo:
    case TFimFilho::Terminou:
    case TFimFilho::Caiu:
    case TFimFilho::Interrompido:
        break;
    }
    return QStringLiteral("A verificação terminou de forma inesperada.");
}

std::vector<std::unique_ptr<TProcessoFilho>> Preparados;
QString PastaPreparada;

} // namespace

// Each child's engine reserves this much in its lock folder before its first attach, as the
// program's own does.
qint64 EspacoTravasVerificacao() {
    return TBancoFb::EspacoBloqueios();
}

void DefineGanchoValidacaoCopia(TGanchoValidacaoCopia Gancho) {
    GanchoTeste = std::move(Gancho);
}

void PreparaVerificacaoCopia(const QString& Pasta, const QString& Pacote, int Quantidade) {
    DescartaVerificacaoCopia(PastaPreparada);
    PastaPreparada = Pasta;
    // The files are not known yet: the bounds are those of the whole package, until each child
    // is given its share.
    uint64_t Total = 0;
    if (TamanhoDescomprimido(QFile::encodeName(Pacote).constData(), &Total) != 1)
        Total = 0;
    const int n = Quantidade > 0 ? Quantidade : std::max(QThread::idealThreadCount(), 1);
    for (int i = 0; i < n; ++i)
        Preparados.push_back(IniciaFilho(Pasta, qint64(Total)));
}

void DescartaVerificacaoCopia(const QString& Pasta) {
    if (Pasta != PastaPreparada)
        return;
    // Killed: each holds only lock tables of its own, which go with the work folder.
    Preparados.clear();
    PastaPreparada.clear();
}

std::vector<TResultadoArquivoCopia> VerificaArquivosCopia(const std::vector<TArquivoVerificado>& Arquivos,
                                                          const QString& Pasta,
                                                          const std::function<bool()>& Interromper) {
    std::vector<TResultadoArquivoCopia> Resultados(Arquivos.size());
    // The children started for this folder while the package unpacked; those left over go.
    std::vector<std::unique_ptr<TProcessoFilho>> Prontos;
    if (PastaPreparada == Pasta) {
        Prontos = std::move(Preparados);
        Preparados.clear();
        PastaPreparada.clear();
    } else {
        DescartaVerificacaoCopia(PastaPreparada);
    }
    const std::vector<std::vector<int>> p = Partes(Arquivos);
    if (const qint64 Falta = EspacoQueFalta(Arquivos, p, Pasta)) {
        for (TResultadoArquivoCopia& r : Resultados) {
            r.Estado = TEstadoArquivoCopia::SemEspaco;
            r.Detalhe = QString::number(Falta);
        }
        return Resultados;
    }
    struct TFilho {
        std::vector<int> Arquivos;
        std::unique_ptr<TProcessoFilho> Processo;
        bool Fim = false; // its last line came
    };
    std::vector<TFilho> Filhos;
    Filhos.reserve(p.size());
    for (const std::vector<int>& Parte : p) {
        const qint64 Tamanho = Bytes(Arquivos, Parte);
        std::unique_ptr<TProcessoFilho> Processo;
        if (!Prontos.empty()) {
            Processo = std::move(Prontos.back());
            Prontos.pop_back();
            // Its share known, its bounds are those of its files (the kernel's stays the package's).
            Processo->Limites = LimitesDoMotor(Tamanho);
        } else {
            Processo = IniciaFilho(Pasta, Tamanho);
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
        Processo->Escreve(Lista);
        Processo->FechaEntrada();
        Filhos.push_back({Parte, std::move(Processo)});
    }
    // Those not needed end at once.
    Prontos.clear();
    std::vector<TProcessoFilho*> Processos;
    for (TFilho& f : Filhos) {
        f.Processo->AoLer = [&Resultados, &f](const QList<QByteArray>& Linhas) {
            // A stopped child's last words tell of the stop (an engine that failed under it),
            // not of its files: its files take the reason it was stopped for.
            if (f.Processo->Parado())
                return;
            for (const QByteArray& Bruta : Linhas) {
                const QStringList Campos = QString::fromUtf8(Bruta).split(u'\t');
                if (Campos.size() == 1 && Campos[0] == MarcaFim) {
                    f.Fim = true;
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
                // A file that could not be checked always says why.
                if (r.Estado == TEstadoArquivoCopia::NaoVerificado && r.Detalhe.isEmpty())
                    r.Detalhe = QStringLiteral("A verificação terminou de forma inesperada.");
            }
        };
        Processos.push_back(f.Processo.get());
    }
    AguardaFilhos(Processos, Interromper);
    for (TFilho& f : Filhos) {
        const TProcessoFilho& c = *f.Processo;
        if (f.Fim && c.Fim() == TFimFilho::Terminou && c.Codigo() == 0)
            continue;
        // A child that did not end well vouches for none of its files; what it found wrong stands.
        const bool Interrompido = c.Fim() == TFimFilho::Interrompido;
        const QString Causa = CausaDoFim(c);
        for (int i : f.Arquivos) {
            TResultadoArquivoCopia& r = Resultados[std::size_t(i)];
            if (r.Estado == TEstadoArquivoCopia::Perfeito ||
                (r.Estado == TEstadoArquivoCopia::NaoVerificado && r.Detalhe.isEmpty())) {
                r.Estado =
                    Interrompido ? TEstadoArquivoCopia::Interrompido : TEstadoArquivoCopia::NaoVerificado;
                r.Detalhe = Interrompido ? QString() : Causa;
            }
        }
    }
    return Resultados;
}

std::optional<int> ExecutaValidacaoCopiaSePedido(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], ArgumentoValidacaoCopia) != 0)
        return std::nullopt;
    if (argc != 3)
        return 2;
    // A stop ends it at once: the parent gives its files the reason it stopped it for.
    TomaTerminoNoFilho();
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
        // Whoever waits can tell a validation at work from a child that no longer runs.
        Servicos.SetAguardando([] { Envia(MarcaAtivo); });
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
                Envia(MarcaDe(TEstadoArquivoCopia::NaoVerificado), Posicao, {},
                      QStringLiteral("O nome do arquivo não pôde ser passado ao verificador."));
                continue;
            }
            Envia(MarcaAtivo);
            const QString Arquivo = QFile::decodeName(Texto.mid(2));
            TResultadoArquivoCopia r;
            try {
                if (GanchoTeste)
                    GanchoTeste(Arquivo);
                r = VerificaNoFilho(Servicos, *Modo, Arquivo, Pasta);
            } catch (const std::exception& e) {
                r = ResultadoDoErro(e);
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

#include "CopiaSeguranca.h"

#include "Erros.h"
#include "IBColecao.h"
#include "IBColecaoVelt.h"
#include "Ni.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "SubstituicaoArquivos.h"
#include "Unidades.h"
#include "ValidacaoCopia.h"
#include "Velt.h"
#include "db/BancoFb.h"
#include "db/ConsultaFb.h"
#include "db/ErroBancoFb.h"
#include "db/TransacaoFb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

TGanchoCopia GanchoTeste;

void Ponto(TPontoCopia Ponto) {
    if (GanchoTeste)
        GanchoTeste(Ponto);
}

QByteArray Nativo(const QString& Caminho) {
    return QFile::encodeName(Caminho);
}

// The file can go into a package: a plain file this process can read, not held by another one.
bool Disponivel(const QString& Arquivo, bool VerificaUso) {
    QFile f;
    if (Arquivo.isEmpty() || !AbreArquivoComum(f, Arquivo))
        return false;
    f.close();
    return !VerificaUso || !TColecao::ArquivoEmUso(Arquivo);
}

// The progress of the pack, seen by the test hook once the pack writes.
TProgressoCompressao ProgressoChamador = nullptr;
bool PackComecou = false;
void ProgressoPacote(int32_t Percentual) {
    if (!PackComecou && Percentual > 0) {
        PackComecou = true;
        Ponto(TPontoCopia::Comprimindo);
    }
    if (ProgressoChamador)
        ProgressoChamador(Percentual);
}

const QString PrefixoPastaRestauracao = QStringLiteral("Restauracao");
const QString PrefixoPastaPacote = QStringLiteral("Pacote");

// The folders of TEMP whose names begin with one of the prefixes, left by runs that a kill stopped,
// but those that the journal of an interrupted replacement still names.
void RemovePastasAbandonadas(const QStringList& Prefixos) {
    const QDir Dir(ObtemPastaTemp());
    for (const QString& n : Dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString Pasta = Dir.filePath(n);
        if (std::any_of(Prefixos.begin(), Prefixos.end(),
                        [&](const QString& p) { return n.startsWith(p, Qt::CaseInsensitive); }) &&
            !QFileInfo(Pasta).isSymLink() && !DiarioNomeiaPasta(Pasta))
            QDir(Pasta).removeRecursively();
    }
}

// A new, empty folder of TEMP whose name begins with Prefixo; the folders of that prefix that a run
// stopped by a kill left are removed first.
QString CriaPastaTrabalho(const QString& Prefixo) {
    const QString Temp = ObtemPastaTemp();
    if (!QDir().mkpath(Temp))
        return {};
    RemovePastasAbandonadas({Prefixo});
    QByteArray Modelo = Nativo(JuntaCaminho(Temp, Prefixo + QStringLiteral("XXXXXX")));
    if (!::mkdtemp(Modelo.data()))
        return {};
    return QFile::decodeName(Modelo);
}

} // namespace

void DefineGanchoTesteCopia(TGanchoCopia Gancho) {
    GanchoTeste = std::move(Gancho);
}

qint64 BlocosDe128(qint64 Bytes) {
    return Bytes / 128;
}

int QtdeDisquetes(qint64 Blocos) {
    // A fifth of the data per MiB: 5 MiB fill one diskette.
    return int(Blocos * 128 / 5242880) + 1;
}

bool ArquivosDoBanco(QStringList& Arquivos, QString& Falho, bool VerificaUso) {
    Arquivos.clear();
    const QString Dados = ObtemPastaDados();
    // The file a name of the catalog stands for, when it can go into the package.
    const auto Achado = [&](const QString& Nome) {
        const QString Arquivo = Nome.isEmpty() ? QString() : LocalizaArquivo(Dados, Nome);
        if (Disponivel(Arquivo, VerificaUso))
            return Arquivo;
        Falho = Arquivo.isEmpty() ? JuntaCaminho(Dados, Nome) : Arquivo;
        return QString();
    };
    const QString Catalogo = Achado(NomeBancoCatalogo.toString());
    if (Catalogo.isEmpty())
        return false;
    Arquivos << Catalogo;
    bool Completa = true;
    {
        TErros ErrosTrabalho;
        TVelt VeltTrabalho;
        VeltTrabalho.SetErros(&ErrosTrabalho);
        TColecaoVelt Colecao;
        Colecao.DefineLeituraResumos(false);
        for (Colecao.CarregaPrimeiro(VeltTrabalho); Completa && !Colecao.NoFim();
             Colecao.CarregaProximo(VeltTrabalho)) {
            const QString Arquivo = Achado(VeltTrabalho.Arquivo);
            Completa = !Arquivo.isEmpty();
            if (Completa)
                Arquivos << Arquivo;
        }
    }
    // The catalog goes into the package closed; a connection that still has work open on it stays.
    if (TBancoFb* Banco = TColecao::ObtemBancoPrincipal()) {
        try {
            Banco->Desconecta();
        } catch (const std::exception&) {
        }
    }
    if (!Completa)
        Arquivos.clear();
    return Completa;
}

bool ArquivoDaDeclaracao(const QString& NrPfPj, const QString& Ano, QString& Arquivo, QString& Falho,
                         bool VerificaUso) {
    const QString Base = NrPfPj.trimmed();
    const QString Nome = NomeBancoDeclaracao(Base + TNiContribuinte::CalculaDVNi(Base), Ano.trimmed());
    Arquivo = LocalizaArquivo(ObtemPastaDados(), Nome);
    if (Disponivel(Arquivo, VerificaUso))
        return true;
    Falho = Arquivo.isEmpty() ? JuntaCaminho(ObtemPastaDados(), Nome) : Arquivo;
    Arquivo.clear();
    return false;
}

bool ArquivosDisponiveis(const QStringList& Arquivos, QString& Falho) {
    for (const QString& a : Arquivos)
        if (!Disponivel(a, true)) {
            Falho = a;
            return false;
        }
    return true;
}

int GravaPacote(const QStringList& Arquivos, const QString& Pacote, bool Direto,
                TProgressoCompressao Progresso, const QStringList& Nomes, TTemporarioRecusado SeRecusado) {
    // A list that a run stopped earlier left waiting never goes into this package.
    LimpaListaArquivos();
    // The library names each entry after its file: a file of another spelling goes in through a
    // second name of it (a hard link) in a folder of TEMP.
    QString PastaNomes;
    const struct TLimpaNomes {
        QString& Pasta;
        ~TLimpaNomes() { RemovePastaRestauracao(Pasta); }
    } LimpaNomes{PastaNomes};
    for (qsizetype i = 0; i < Arquivos.size(); ++i) {
        QString Arquivo = Arquivos[i];
        const QString Nome = i < Nomes.size() ? Nomes[i] : QString();
        if (!Nome.isEmpty() && QFileInfo(Arquivo).fileName() != Nome) {
            if (PastaNomes.isEmpty())
                PastaNomes = CriaPastaTrabalho(PrefixoPastaPacote);
            const QString Ligacao = JuntaCaminho(PastaNomes, Nome);
            if (PastaNomes.isEmpty() ||
                ::link(Nativo(Arquivo).constData(), Nativo(Ligacao).constData()) != 0) {
                LimpaListaArquivos();
                return 0;
            }
            Arquivo = Ligacao;
        }
        if (AdicionaArquivo(Nativo(Arquivo).constData()) == 0) {
            LimpaListaArquivos();
            return 0;
        }
    }
    Ponto(TPontoCopia::ListaEntregue);
    const QString Destino = Direto ? Pacote : Pacote + QStringLiteral(".tmp");
    // A ".tmp" left by a run that was killed goes now.
    if (!Direto && QFileInfo(Destino).isFile())
        QFile::remove(Destino);
    int Resultado = 0;
    ProgressoChamador = Progresso;
    PackComecou = false;
    try {
        Resultado = Comprimir(Nativo(Destino).constData(), &ProgressoPacote);
    } catch (...) {
        Resultado = 0;
    }
    ProgressoChamador = nullptr;
    LimpaListaArquivos();
    if (Resultado != 1) {
        if (!Direto && QFileInfo(Destino).isFile())
            QFile::remove(Destino);
        return Resultado == 2 ? 2 : 0;
    }
    Ponto(TPontoCopia::Comprimido);
    if (!Direto) {
        // One rename over the earlier package: there is never a moment without a whole one.
        if (std::rename(Nativo(Destino).constData(), Nativo(Pacote).constData()) != 0) {
            if (SeRecusado == TTemporarioRecusado::Apaga)
                QFile::remove(Destino);
            return 0;
        }
        Ponto(TPontoCopia::Renomeado);
        SincronizaPasta(QFileInfo(Pacote).absolutePath());
    }
    return 1;
}

// ---- Restore

void RecuperaArquivosInterrompidos() {
    RecuperaSubstituicaoInterrompida();
    RecuperaRenomeacaoInterrompida();
    RemovePastasAbandonadas({PrefixoPastaRestauracao, PrefixoPastaPacote});
}

QString CriaPastaRestauracao() {
    return CriaPastaTrabalho(PrefixoPastaRestauracao);
}

void RemovePastaRestauracao(const QString& Pasta) {
    DescartaVerificacaoCopia(Pasta);
    if (!Pasta.isEmpty() && QFileInfo(Pasta).isDir() && !QFileInfo(Pasta).isSymLink())
        QDir(Pasta).removeRecursively();
}

int DescompactaCopia(const QString& Pacote, const QString& Pasta, TProgressoCompressao Progresso) {
    int Resultado = 0;
    try {
        Resultado = Descomprimir(Nativo(Pacote).constData(), Nativo(Pasta).constData(), Progresso);
    } catch (...) {
        Resultado = 0;
    }
    if (Resultado == 1)
        Ponto(TPontoCopia::Descompactado);
    return Resultado;
}

QStringList ArquivosComuns(const QString& Pasta, const QString& Mascara) {
    QStringList Comuns;
    for (const QString& c : ListaArquivos(Pasta, Mascara))
        if (!QFileInfo(c).isSymLink())
            Comuns << c;
    return Comuns;
}

namespace {

// The plain files of the folder named Nome in any case.
QStringList ComNome(const QString& Pasta, const QString& Nome) {
    QStringList Achados;
    for (const QString& c : ArquivosComuns(Pasta, QStringLiteral("*")))
        if (QFileInfo(c).fileName().compare(Nome, Qt::CaseInsensitive) == 0)
            Achados << c;
    return Achados;
}

// The database a catalog row names by its declarant and year, as the store names it.
QString NomeDaLinha(TConsultaFb& Consulta) {
    const auto Texto = [&](const char* Campo) {
        const TCampoFb c = Consulta.CampoPorNome(QString::fromLatin1(Campo));
        return c.EhNulo() ? QString() : c.GetTexto().trimmed();
    };
    const QString Tipo = Texto("IN_PF_PJ");
    const QString Base = Texto("NR_PF_PJ").left(Tipo == u"1" ? 9 : 12);
    if ((Tipo != u"1" && Tipo != u"2") || Base.isEmpty())
        return {};
    return NomeBancoDeclaracao(Base + TNiContribuinte::CalculaDVNi(Base), Texto("AN_RETENCA"));
}

bool Conecta(TBancoFb& Banco, const QString& Arquivo) {
    try {
        if (Banco.EstaConectado())
            Banco.Desconecta();
        Banco.SetArquivo(Arquivo);
        Banco.SetSenha(TColecao::SenhaBanco());
        Banco.Conecta();
        return TColecao::VersaoCompativel(Banco);
    } catch (const EBancoFb&) {
        return false;
    }
}

// False, and why in r when asked.
bool Recusa(TRecusaCopia* r, TMotivoRecusa Motivo, const QString& Banco = {}, const QString& Detalhe = {}) {
    if (r) {
        *r = {};
        r->Motivo = Motivo;
        r->Banco = Banco;
        r->Detalhe = Detalhe;
    }
    return false;
}

// The first file that the children found fault with, as the refusal says it; Nenhum when every
// one passed, Cancelado when the checks were stopped. A declaration's header must name its own
// file: one of another declarant or year would enter a row whose database is some other file.
TRecusaCopia RecusaDosResultados(const std::vector<TArquivoVerificado>& Arquivos,
                                 const std::vector<TResultadoArquivoCopia>& Resultados) {
    TRecusaCopia r;
    if (std::any_of(Resultados.begin(), Resultados.end(),
                    [](const auto& a) { return a.Estado == TEstadoArquivoCopia::Interrompido; })) {
        r.Motivo = TMotivoRecusa::Cancelado;
        return r;
    }
    for (std::size_t i = 0; i < Arquivos.size(); ++i) {
        const TResultadoArquivoCopia& a = Resultados[i];
        r.Banco = QFileInfo(Arquivos[i].Arquivo).fileName();
        r.Detalhe = a.Detalhe;
        switch (a.Estado) {
        case TEstadoArquivoCopia::Perfeito:
            if (Arquivos[i].Verificacao != TVerificacaoArquivoCopia::Declaracao ||
                a.Nome.compare(r.Banco, Qt::CaseInsensitive) == 0)
                continue;
            r.Motivo = TMotivoRecusa::OutroDeclarante;
            return r;
        case TEstadoArquivoCopia::Danificado:
            r.Motivo = TMotivoRecusa::Danificado;
            return r;
        case TEstadoArquivoCopia::OutraVersao:
            r.Motivo = TMotivoRecusa::OutraVersao;
            return r;
        case TEstadoArquivoCopia::SemEspaco:
            // The work folder is the restore's own and goes with it: the user frees the space of TEMP.
            r.Motivo = TMotivoRecusa::SemEspaco;
            r.Pasta = ObtemPastaTemp();
            r.Necessario = a.Detalhe.toLongLong();
            r.Livre = Unidades().EspacoLivre(QFileInfo(Arquivos[i].Arquivo).absolutePath());
            r.Detalhe.clear();
            return r;
        case TEstadoArquivoCopia::NaoVerificado:
            r.Motivo = TMotivoRecusa::NaoVerificado;
            r.Causa = a.Detalhe;
            r.Detalhe.clear();
            return r;
        case TEstadoArquivoCopia::Interrompido:
            break;
        }
    }
    return {};
}

QString Mb(qint64 Bytes) {
    return QString::number((std::max<qint64>(Bytes, 0) + (1 << 20) - 1) >> 20) + QStringLiteral(" MB");
}

// Leaves the connection closed however the check ends: nothing reads the package's files through
// it afterwards, and none of them may be attached while it moves.
struct TDesconectaAoSair {
    TBancoFb& Banco;
    ~TDesconectaAoSair() {
        try {
            Banco.Desconecta();
        } catch (const EBancoFb&) {
        }
    }
};

} // namespace

QString TextoRecusaCopia(const TRecusaCopia& r, const QString& Pacote, bool Banco) {
    const QString Arquivo = QDir::toNativeSeparators(Pacote);
    const QString Nome = r.Banco;
    switch (r.Motivo) {
    case TMotivoRecusa::Nenhum:
        break;
    case TMotivoRecusa::PacoteAusente:
        return QStringLiteral("O arquivo %1 não foi encontrado.").arg(Arquivo);
    case TMotivoRecusa::NaoEPacote:
        return Banco ? QStringLiteral(
                           "O arquivo %1 não é uma cópia de segurança da base de dados deste programa.")
                           .arg(Arquivo)
                     : QStringLiteral(
                           "O arquivo %1 não é uma cópia de segurança de uma declaração deste programa.")
                           .arg(Arquivo);
    case TMotivoRecusa::PacoteDanificado:
        return Banco
                   ? QStringLiteral("O arquivo %1, cópia de segurança da base de dados deste programa, está "
                                    "danificado ou incompleto.")
                         .arg(Arquivo)
                   : QStringLiteral("O arquivo %1, cópia de segurança de uma declaração deste programa, está "
                                    "danificado ou incompleto.")
                         .arg(Arquivo);
    case TMotivoRecusa::SemEspaco:
        return QStringLiteral("Não há espaço suficiente em %1: a restauração precisa de %2 e há %3 livres.")
            .arg(QDir::toNativeSeparators(r.Pasta), Mb(r.Necessario), Mb(r.Livre));
    case TMotivoRecusa::FaltaBanco:
        return QStringLiteral("A cópia de segurança não contém o banco de dados %1, de uma declaração do seu "
                              "catálogo.")
            .arg(Nome);
    case TMotivoRecusa::Danificado:
        return QStringLiteral("O banco de dados %1 da cópia de segurança está danificado.").arg(Nome);
    case TMotivoRecusa::NaoVerificado:
        // Nothing is known of the file: it is not called damaged.
        return QStringLiteral(
                   "O banco de dados %1 da cópia de segurança não pôde ser verificado; nenhum defeito "
                   "foi encontrado nele. %2")
            .arg(Nome, r.Causa)
            .trimmed();
    case TMotivoRecusa::Cancelado:
        return QStringLiteral("A verificação da cópia de segurança foi cancelada.");
    case TMotivoRecusa::OutraVersao:
        return QStringLiteral("O banco de dados %1 da cópia de segurança não é desta versão do programa.")
            .arg(Nome);
    case TMotivoRecusa::OutroDeclarante:
        return QStringLiteral("O banco de dados %1 da cópia de segurança é de outro declarante ou de outro "
                              "ano.")
            .arg(Nome);
    }
    return {};
}

namespace {

// Whether the package's files, as far as its headers can be read from its start, are the databases
// a package of that kind holds: the catalog first and then declarations for the whole database, one
// declaration alone for a declaration. Its data is not looked at, so that a package whose data is
// damaged or cut short is still told from a file that is no package of this program.
bool EhPacoteDestePrograma(const QString& Pacote, bool Banco) {
    // Judged name by name, so that the walk ends at the first that does not fit (a foreign or hostile
    // file of countless headers is not read to its end).
    struct TJuizo {
        bool Banco = false;
        int Vistos = 0;
        bool Serve = true;
        QSet<QString> Nomes;
    } Juizo;
    Juizo.Banco = Banco;
    NomesNoPacote(
        Nativo(Pacote).constData(),
        [](const char* Texto, void* Contexto) -> int32_t {
            auto& j = *static_cast<TJuizo*>(Contexto);
            const QString Nome = QString::fromUtf8(Texto);
            const bool Esperado = j.Banco && j.Vistos == 0
                                      ? Nome.compare(NomeBancoCatalogo, Qt::CaseInsensitive) == 0
                                      : EhNomeDeDeclaracao(Nome);
            j.Serve = Esperado && (j.Banco || j.Vistos == 0) && !j.Nomes.contains(Nome.toUpper());
            j.Nomes.insert(Nome.toUpper());
            ++j.Vistos;
            return j.Serve ? 1 : 0;
        },
        &Juizo);
    return Juizo.Vistos > 0 && Juizo.Serve;
}

} // namespace

TRecusaCopia RecusaDescompactacao(const QString& Pacote, const QString& Pasta, bool Banco) {
    TRecusaCopia r;
    uint64_t Bytes = 0;
    const auto DanificadoOuNaoEPacote = [&] {
        return EhPacoteDestePrograma(Pacote, Banco) ? TMotivoRecusa::PacoteDanificado
                                                    : TMotivoRecusa::NaoEPacote;
    };
    if (!QFileInfo(Pacote).isFile()) {
        r.Motivo = TMotivoRecusa::PacoteAusente;
    } else if (TamanhoDescomprimido(Nativo(Pacote).constData(), &Bytes) != 1) {
        r.Motivo = DanificadoOuNaoEPacote();
    } else {
        // The library refuses a package that the folder cannot hold before it writes anything.
        const QString Onde = Pasta.isEmpty() ? ObtemPastaTemp() : Pasta;
        const QStorageInfo Disco(QFileInfo::exists(Onde) ? Onde : ObtemPastaDados());
        const qint64 Livre = Disco.bytesAvailable();
        r.Motivo = Livre >= 0 && quint64(Livre) < Bytes ? TMotivoRecusa::SemEspaco : DanificadoOuNaoEPacote();
        r.Pasta = ObtemPastaTemp();
        r.Necessario = qint64(Bytes);
        r.Livre = std::max<qint64>(Livre, 0);
    }
    return r;
}

bool VerificaCopiaBanco(const QString& Pasta, TBancoFb& Banco, TCopiaBanco& Copia, TRecusaCopia* Recusado,
                        const std::function<bool()>& Interromper) {
    Copia = {};
    const TDesconectaAoSair Desconecta{Banco};
    const QStringList Catalogos = ComNome(Pasta, NomeBancoCatalogo.toString());
    if (Catalogos.size() != 1)
        return Recusa(Recusado, TMotivoRecusa::NaoEPacote);
    // Every database of the package passes the engine's full validation before anything reads it
    // here: the catalog in place (its header is rewritten by any attach anyway), each declaration on
    // a copy with its version and header, so that what comes in is the file as it was packed.
    std::vector<TArquivoVerificado> Verificados{{Catalogos.first(), TVerificacaoArquivoCopia::Catalogo}};
    for (const QString& c : ArquivosComuns(Pasta, QStringLiteral("*")))
        if (EhNomeDeDeclaracao(QFileInfo(c).fileName()))
            Verificados.push_back({c, TVerificacaoArquivoCopia::Declaracao});
    const TRecusaCopia Achada =
        RecusaDosResultados(Verificados, VerificaArquivosCopia(Verificados, Pasta, Interromper));
    if (Achada.Motivo != TMotivoRecusa::Nenhum) {
        if (Recusado)
            *Recusado = Achada;
        return false;
    }
    if (!Conecta(Banco, Catalogos.first()))
        return Recusa(Recusado, TMotivoRecusa::OutraVersao, QFileInfo(Catalogos.first()).fileName());
    QSet<QString> Vistos;
    try {
        TTransacaoFb Transacao(&Banco, ParametrosLeituraConfirmada);
        TConsultaFb Consulta(&Transacao, QStringLiteral("SELECT IN_PF_PJ, NR_PF_PJ, AN_RETENCA FROM VELTS"));
        for (Consulta.Abre(); !Consulta.Fim(); Consulta.Proximo()) {
            // The row's database is the one its declarant and year name, whatever ARQUIVO says.
            const QString Nome = NomeDaLinha(Consulta);
            const QStringList Achados = ComNome(Pasta, Nome);
            if (!EhNomeDeDeclaracao(Nome) || Achados.size() > 1 || Vistos.contains(Nome.toUpper()))
                return Recusa(Recusado, TMotivoRecusa::NaoEPacote);
            if (Achados.isEmpty())
                return Recusa(Recusado, TMotivoRecusa::FaltaBanco, Nome);
            Vistos.insert(Nome.toUpper());
            Copia.Origens << Achados.first();
            Copia.Nomes << Nome;
            ++Copia.QtdeDeclaracoes;
        }
        Consulta.Fecha();
        Transacao.Confirma();
    } catch (const std::exception& e) {
        // The rows of a catalog of this version that the validation found sound.
        return Recusa(Recusado, TMotivoRecusa::NaoEPacote, {}, TColecao::TextoDoErro(e));
    }
    Copia.Origens.prepend(Catalogos.first());
    Copia.Nomes.prepend(NomeBancoCatalogo.toString());
    Ponto(TPontoCopia::Verificado);
    return true;
}

bool SubstituiBanco(const TCopiaBanco& Copia) {
    const QString Dados = ObtemPastaDados();
    TSubstituicaoArquivos Substituicao;
    // Every database of the data folder goes but the template, also those the package lacks.
    for (const QString& c : ArquivosComuns(Dados, QStringLiteral("VELT*.FDB"))) {
        const QString Nome = QFileInfo(c).fileName();
        if (Nome.compare(NomeBancoModelo, Qt::CaseInsensitive) != 0)
            Substituicao.Retira(Nome);
    }
    for (qsizetype i = 0; i < Copia.Origens.size(); ++i)
        Substituicao.Traz(Copia.Origens[i], Copia.Nomes[i]);
    return Substituicao.Executa();
}

bool VerificaCopiaDeclaracao(const QString& Pasta, TBancoFb& Banco, TVelt& Velt, QString& Origem,
                             TRecusaCopia* Recusado, const std::function<bool()>& Interromper) {
    const TDesconectaAoSair Desconecta{Banco};
    const QStringList Bancos = ArquivosComuns(Pasta, QStringLiteral("*.FDB"));
    // Anything but the one database of a declaration: the catalog, the template, two of them.
    if (Bancos.size() != 1)
        return Recusa(Recusado, TMotivoRecusa::NaoEPacote);
    const QString Nome = QFileInfo(Bancos.first()).fileName();
    if (!EhNomeDeDeclaracao(Nome))
        return Recusa(Recusado, TMotivoRecusa::NaoEPacote);
    // The unpacked file is a copy already: it is validated in place, and its header read here
    // afterwards, by the one attach of this process.
    const std::vector<TArquivoVerificado> Verificados{{Bancos.first(), TVerificacaoArquivoCopia::Validacao}};
    const TRecusaCopia Achada =
        RecusaDosResultados(Verificados, VerificaArquivosCopia(Verificados, Pasta, Interromper));
    if (Achada.Motivo != TMotivoRecusa::Nenhum) {
        if (Recusado)
            *Recusado = Achada;
        return false;
    }
    if (!TColecaoVelt::LeCabecalhoDoArquivo(Banco, Bancos.first(), Velt))
        return Recusa(Recusado, TMotivoRecusa::OutraVersao, Nome);
    // A header of another declaration would enter a row whose database is some other file.
    if (TColecaoVelt::NomeArquivoDerivado(Velt).compare(Nome, Qt::CaseInsensitive) != 0)
        return Recusa(Recusado, TMotivoRecusa::OutroDeclarante, Nome);
    Velt.SetVeltDK(QString());
    Velt.Arquivo = TColecaoVelt::NomeArquivoDerivado(Velt);
    Origem = Bancos.first();
    Ponto(TPontoCopia::Verificado);
    return true;
}

bool RestauraDeclaracao(const QString& Origem, TVelt& Velt, TColecaoVelt& Catalogo) {
    const QString Nome = Velt.Arquivo;
    // The row comes in under the journal with the file: a stop before it is in puts the old file
    // back or enters the row at the next start, and never leaves a database that no row lists.
    TSubstituicaoArquivos Entrada;
    Entrada.Retira(Nome);
    Entrada.Traz(Origem, Nome);
    Entrada.Registra(Nome, [&] {
        bool Registrada = false;
        try {
            Registrada = Catalogo.RegistraDeclaracao(Velt);
        } catch (const TErro&) {
            Registrada = false;
        }
        if (Registrada)
            Ponto(TPontoCopia::Registrada);
        return Registrada;
    });
    return Entrada.Executa();
}

bool VerificaCopiaBanco(const QString& Pasta, TCopiaBanco& Copia, TRecusaCopia* Recusa,
                        const std::function<bool()>& Interromper) {
    TBancoFb Banco;
    return VerificaCopiaBanco(Pasta, Banco, Copia, Recusa, Interromper);
}

bool VerificaCopiaDeclaracao(const QString& Pasta, TVelt& Velt, QString& Origem, TRecusaCopia* Recusa,
                             const std::function<bool()>& Interromper) {
    TBancoFb Banco;
    return VerificaCopiaDeclaracao(Pasta, Banco, Velt, Origem, Recusa, Interromper);
}

bool RestauraCopiaBanco(const TCopiaBanco& Copia) {
    try {
        TColecao::LiberaBancos();
        return SubstituiBanco(Copia);
    } catch (const EBancoFb&) {
        return false;
    }
}

bool RestauraCopiaDeclaracao(const QString& Origem, TVelt& Velt) {
    try {
        TColecao::LiberaBancos();
        TColecaoVelt Catalogo;
        return RestauraDeclaracao(Origem, Velt, Catalogo);
    } catch (const EBancoFb&) {
        return false;
    }
}

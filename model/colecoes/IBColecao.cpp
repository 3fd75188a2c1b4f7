#include "IBColecao.h"

#include "ArquivoIni.h"
#include "CriacaoBancos.h"
#include "Erros.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "db/BancoFb.h"
#include "db/ConjuntoFb.h"
#include "db/ConsultaFb.h"
#include "db/ErroBancoFb.h"
#include "db/ProcedimentoFb.h"
#include "db/ScriptFb.h"
#include "db/TransacaoFb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <new>

bool ErroBancoPrincipal = false;
bool ErroBancoDeclaracao = false;

namespace {

std::unique_ptr<TBancoFb> BancoPrincipal;
std::unique_ptr<TBancoFb> BancoDeclaracao;
// The declaration file last opened or tried.
QString UltimoArquivoDeclaracao;

constexpr int AnoDoPrograma = 2007;
constexpr int VersaoMinima = 100;

const QString TextoRetorno = QStringLiteral("Mensagem retornada: ");
const QString TextoVersaoIncompativel =
    QStringLiteral("A versão do banco de dados é incompatível com esta versão do programa.");
const QString TextoFaltaMemoria = QStringLiteral(
    "Recurso de Memória insuficiente para esta operação. Esta execução do sistema está instável. "
    "Deve-se obrigatóriamente reiniciar o programa. ");

const QString TextoEmUso = QStringLiteral("O arquivo está sendo utilizado por outro aplicativo.");
const QString TextoArquivoInvalido = QStringLiteral("O arquivo não é um banco de dados válido.");
const QString TextoSenhaRecusada = QStringLiteral("A senha do banco de dados informada no arquivo ") +
                                   NomeArquivoConfiguracao.toString() +
                                   QStringLiteral(" não pode ser utilizada. Será utilizada a senha padrão.");

// "file ... is not a valid database"
constexpr qint64 CodigoFormatoInvalido = 335544323;

// What the user is told of a connection to Arquivo that failed: the file held by another program,
// or no database at all, in these words; any other failure as the database layer tells it (in the
// program's words for the errors a user can meet).
QString RetornoConexao(const EBancoFb& Erro, const QString& Arquivo) {
    if (Erro.Contem(CodigoFormatoInvalido))
        return TextoArquivoInvalido;
    if (TColecao::ArquivoEmUso(Arquivo))
        return TextoEmUso;
    return Erro.Mensagem();
}

bool EhFaltaMemoria(const std::exception& Erro) {
    if (dynamic_cast<const std::bad_alloc*>(&Erro))
        return true;
    const auto* e = dynamic_cast<const EBancoFb*>(&Erro);
    return e && e->EhFaltaMemoria();
}

void PreparaConexao(TBancoFb& Banco, const QString& Arquivo) {
    Banco.SetArquivo(Arquivo);
    Banco.SetSenha(TColecao::SenhaBanco());
}

QString ArquivoCatalogo() {
    return CaminhoArquivo(ObtemPastaDados(), NomeBancoCatalogo.toString());
}

// BancoPrincipal created when missing and connected when disconnected; a failure shows its
// message only the first time the catalog fails.
void ConectaCatalogo() {
    if (BancoPrincipal && BancoPrincipal->EstaConectado())
        return;
    const QString Arquivo = ArquivoCatalogo();
    try {
        if (!BancoPrincipal)
            BancoPrincipal = std::make_unique<TBancoFb>();
        else
            BancoPrincipal->Desconecta();
        // Something else under the name (a FIFO, a folder) is no catalog to build over: the
        // attach says what it is.
        if (!ArquivoExiste(Arquivo) && !QFileInfo::exists(Arquivo))
            CriaBancoPrincipal(Arquivo, TColecao::SenhaBanco());
        PreparaConexao(*BancoPrincipal, Arquivo);
        BancoPrincipal->Conecta();
    } catch (const EBancoFb& e) {
        if (!ErroBancoPrincipal)
            TColecao::ExibeFalhaBanco(TColecao::TextoConexao(Arquivo), RetornoConexao(e, Arquivo));
        ErroBancoPrincipal = true;
    }
}

// The transaction given when it works on Banco, else one of its own for the time of one task
// (committed when it ends).
class TTransacaoDaTarefa {
public:
    TTransacaoDaTarefa(TBancoFb* Banco, TTransacaoFb* Dada) : FTransacao(Dada) {
        if (!FTransacao || FTransacao->GetBanco() != Banco) {
            FPropria = std::make_unique<TTransacaoFb>(Banco);
            FTransacao = FPropria.get();
        }
    }
    TTransacaoFb* get() const { return FTransacao; }

private:
    std::unique_ptr<TTransacaoFb> FPropria;
    TTransacaoFb* FTransacao;
};

// The template copied over NomeArquivo of Pasta (every spelling of that name goes first); the
// template is built when it is missing. Raises EBancoFb; returns the copy's path.
QString CopiaModelo(const QString& Pasta, const QString& NomeArquivo) {
    QDir().mkpath(Pasta);
    const QString Modelo = CaminhoArquivo(Pasta, NomeBancoModelo.toString());
    if (!ArquivoExiste(Modelo))
        CriaBancoModelo(Modelo, TColecao::SenhaBanco());
    const QString Existente = LocalizaArquivo(Pasta, NomeArquivo);
    // Writing over a database that another program has open would ruin it for that program.
    if (!Existente.isEmpty() && TColecao::ArquivoEmUso(Existente))
        throw EBancoFb(TextoEmUso);
    if (!ApagaArquivo(Pasta, NomeArquivo))
        throw EBancoFb(QStringLiteral("Não foi possível substituir o arquivo existente."));
    const QString Copia = JuntaCaminho(Pasta, NomeArquivo);
    QFile Origem(Modelo);
    if (!Origem.copy(Copia))
        throw EBancoFb(QStringLiteral("Não foi possível copiar o modelo %1: %2")
                           .arg(QDir::toNativeSeparators(Modelo), Origem.errorString()));
    QFile::setPermissions(Copia,
                          QFile::permissions(Copia) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return Copia;
}

bool EhNomeDeArquivo(const QString& Nome) {
    return !Nome.isEmpty() && !Nome.contains(u'/') && !Nome.contains(u'\\') && Nome != u"." && Nome != u"..";
}

// Whether the current row of the version table says a year and a version this program works with.
bool VersaoDaLinha(TConsultaFb& Consulta, int& Versao) {
    const int Ano = int(Consulta.CampoPorNome(QStringLiteral("ANO")).GetInteiro());
    if (Ano != AnoDoPrograma)
        return false;
    Versao = -1;
    const int Lida = int(Consulta.CampoPorNome(QStringLiteral("VERSAO")).GetInteiro());
    if (Lida < VersaoMinima)
        return false;
    Versao = Lida;
    return true;
}

// The same, the query opened first.
bool LeVersao(TConsultaFb& Consulta, int& Versao) {
    Consulta.Abre();
    return VersaoDaLinha(Consulta, Versao);
}

} // namespace

TColecao::TColecao(TTransacaoFb* TransacaoDeclaracao) : TransacaoDeclaracao(TransacaoDeclaracao) {
    ConsultaPrincipal = std::make_unique<TConjuntoFb>(TransacaoDeclaracao);
    ConsultaTotal = std::make_unique<TConjuntoFb>(TransacaoDeclaracao);
    ConsultaComando = std::make_unique<TConsultaFb>(TransacaoDeclaracao);
    ConsultaAtual = ConsultaPrincipal.get();
}

TColecao::~TColecao() {
    Fecha();
}

void TColecao::Fecha() {
    if (FFechada)
        return;
    FFechada = true;
    EncerraColecao();
}

void TColecao::EncerraColecao() {
    SalvaAlteracoesRetendo();
}

TBancoFb* TColecao::ObtemBancoPrincipal() {
    if (!BancoPrincipal)
        ConectaCatalogo();
    return BancoPrincipal.get();
}

TBancoFb* TColecao::ObtemBancoDeclaracao() {
    return BancoDeclaracao.get();
}

void TColecao::LiberaBancos() {
    BancoPrincipal.reset();
    BancoDeclaracao.reset();
    UltimoArquivoDeclaracao.clear();
    ErroBancoPrincipal = false;
    ErroBancoDeclaracao = false;
}

QString TColecao::SenhaBanco() {
    const QString Padrao = QStringLiteral("qodwinfal");
    const QString Senha = TArquivoIni::BuscaValor(QStringLiteral("Banco"), QStringLiteral("Senha"), Padrao);
    // Told once while the setting stays unusable, not at every connection.
    static bool Avisado = false;
    if (TBancoFb::SenhaTransmissivel(Senha)) {
        Avisado = false;
        return Senha;
    }
    if (!Avisado) {
        Avisado = true;
        TErro::ExibeMensagem(TextoSenhaRecusada, mtWarning, mbOK, 0);
    }
    return Padrao;
}

bool TColecao::VersaoCompativel(TBancoFb& Banco, TTransacaoFb* Transacao) {
    return LeVersaoBanco(Banco, Transacao) == TVersaoBanco::Compativel;
}

TColecao::TVersaoBanco TColecao::LeVersaoBanco(TBancoFb& Banco, TTransacaoFb* Transacao) {
    if (!Banco.EstaConectado())
        return TVersaoBanco::Ilegivel;
    try {
        const TTransacaoDaTarefa Tarefa(&Banco, Transacao);
        TConsultaFb Consulta(Tarefa.get(), QStringLiteral("SELECT * FROM VERSAO"));
        Consulta.Abre();
        if (Consulta.EstaVazia())
            return TVersaoBanco::Ilegivel;
        int Versao = -1;
        return VersaoDaLinha(Consulta, Versao) ? TVersaoBanco::Compativel : TVersaoBanco::Incompativel;
    } catch (const EBancoFb&) {
        return TVersaoBanco::Ilegivel;
    } catch (const EUsoIndevidoFb&) {
        // A version table without those columns: a database of some other program.
        return TVersaoBanco::Ilegivel;
    }
}

bool TColecao::ArquivoEmUso(const QString& Arquivo) {
    return TBancoFb::ArquivoEmUso(Arquivo, QStringLiteral("SYSDBA"), SenhaBanco());
}

bool TColecao::ArquivoAbertoNoPrograma(const QString& Arquivo) {
    return TBancoFb::ConexaoDoArquivo(Arquivo) != nullptr;
}

void TColecao::DesconectaBancoDeclaracao() {
    if (!BancoDeclaracao)
        return;
    try {
        BancoDeclaracao->Desconecta();
        BancoDeclaracao->SetArquivo({});
    } catch (const std::exception&) {
    }
}

void TColecao::DesfazTransacoesDeclaracao() {
    if (BancoDeclaracao)
        BancoDeclaracao->DesfazTransacoes();
}

bool& TColecao::ErroDaColecao() const {
    return ColecaoDoCatalogo ? ErroBancoPrincipal : ErroBancoDeclaracao;
}

void TColecao::ExibeFalhaBanco(const QString& Texto, const QString& Retorno) {
    TErro::ExibeMensagem(Texto + TextoRetorno + Retorno, mtError, mbOK, 0);
}

QString TColecao::TextoExecutarProcedure(const QString& Nome) {
    return QStringLiteral("Não foi possível executar a procedure ") + Nome + QStringLiteral(". ");
}

QString TColecao::TextoConexao(const QString& Arquivo) {
    return QStringLiteral("Não foi possível estabelecer a conexão com o banco de dados ") +
           QDir::toNativeSeparators(Arquivo) + QStringLiteral(". ");
}

QString TColecao::TextoDoErro(const std::exception& Erro) {
    if (const auto* e = dynamic_cast<const EBancoFb*>(&Erro))
        return e->Mensagem();
    return QString::fromLocal8Bit(Erro.what());
}

bool TColecao::FalhaBanco(const QString& Texto, const std::exception& Erro, bool& Flag) {
    if (dynamic_cast<const EUsoIndevidoFb*>(&Erro))
        throw;
    ExibeFalhaBanco(Texto, TextoDoErro(Erro));
    Flag = true;
    return false;
}

namespace {

// Opening a query, or reading its rows, is where the engine runs out of memory.
bool FalhaAbertura(const std::exception& Erro, bool& Flag) {
    return TColecao::FalhaBanco(EhFaltaMemoria(Erro) ? TextoFaltaMemoria : TColecao::TextoAbrirConsulta, Erro,
                                Flag);
}

} // namespace

// ---- Connections --------------------------------------------------------------------------------

void TColecao::ConectaBancoPrincipal() {
    TransacaoPrincipal = std::make_unique<TTransacaoFb>();
    ConectaCatalogo();
    BancoPrincipalDaColecao = BancoPrincipal.get();
    TransacaoPrincipal->SetBanco(BancoPrincipal.get());
    if (BancoPrincipal->EstaConectado())
        VerificaVersaoBancoPrincipal();
}

bool TColecao::AbreBancoDeclaracao(const QString& NomeArquivo, bool Forcar) {
    const QString Pasta = ObtemPastaDados();
    // The name comes from a catalog, which a restore may bring from elsewhere: it names a file of
    // the data folder and nothing outside it.
    if (!EhNomeDeArquivo(NomeArquivo)) {
        ErroBancoDeclaracao = true;
        ExibeFalhaBanco(TextoConexao(JuntaCaminho(Pasta, NomeArquivo)),
                        QStringLiteral("O nome do arquivo é inválido."));
        return false;
    }
    const QString Alvo = CaminhoArquivo(Pasta, NomeArquivo);
    bool Existia = false;
    bool Copiado = false;
    QString Arquivo = Alvo;
    const bool MesmoArquivo = BancoDeclaracao && BancoDeclaracao->EstaConectado() &&
                              BancoDeclaracao->GetArquivo().toUpper() == Alvo.toUpper();
    if (!MesmoArquivo) {
        // What failed for the declaration opened before is no failure of this one (nor of a new
        // copy of the template); a new attempt at the same file keeps its failure, shown once.
        if (Forcar || Alvo.compare(UltimoArquivoDeclaracao, Qt::CaseInsensitive) != 0)
            ErroBancoDeclaracao = false;
        UltimoArquivoDeclaracao = Alvo;
        try {
            if (!BancoDeclaracao)
                BancoDeclaracao = std::make_unique<TBancoFb>();
            else
                BancoDeclaracao->Desconecta();
            Existia = ArquivoExiste(Alvo);
            if (Forcar || !Existia) {
                Arquivo = CopiaModelo(Pasta, NomeArquivo);
                Existia = false;
                Copiado = true;
            }
            PreparaConexao(*BancoDeclaracao, Arquivo);
            BancoDeclaracao->Conecta();
        } catch (const EBancoFb& e) {
            // Once per failure: the collections that open the same file after it stay silent.
            if (!ErroBancoDeclaracao)
                ExibeFalhaBanco(TextoConexao(Arquivo), RetornoConexao(e, Arquivo));
            ErroBancoDeclaracao = true;
        }
    }
    BancoDeclaracaoDaColecao = BancoDeclaracao.get();
    if (TransacaoDeclaracao && !TransacaoDeclaracao->EmTransacao())
        TransacaoDeclaracao->SetBanco(BancoDeclaracao.get());
    const bool Conectado = BancoDeclaracao->EstaConectado();
    // A copy of the template is checked as an existing file is: a damaged or foreign template
    // would give a declaration that no later opening accepts.
    if ((Existia || Copiado) && Conectado)
        VerificaVersaoBancoDeclaracao();
    if (Copiado && Conectado && ErroBancoDeclaracao) {
        DescartaCopia(Arquivo);
        return false;
    }
    return Conectado;
}

void TColecao::DescartaCopia(const QString& Arquivo) {
    try {
        BancoDeclaracao->Desconecta();
    } catch (const EBancoFb&) {
    }
    BancoDeclaracao->SetArquivo({});
    QFile::remove(Arquivo);
    // The next creation builds the template again from the schema.
    ApagaArquivo(ObtemPastaDados(), NomeBancoModelo.toString());
}

// ---- Version check and upgrade ------------------------------------------------------------------

bool TColecao::VerificaVersao(TBancoFb* Banco, TTransacaoFb* Dada, bool& Erro) {
    Versao = -1;
    const TTransacaoDaTarefa Transacao(Banco, Dada);
    bool Compativel = false;
    try {
        TConsultaFb ConsultaVersao(Transacao.get(), QStringLiteral("SELECT * FROM VERSAO"));
        Compativel = LeVersao(ConsultaVersao, Versao);
    } catch (const EBancoFb& e) {
        // A damaged or unreadable file is no database of another version: the user is told what it
        // is, and no one takes it for an old file to be thrown away.
        if (!e.TextoMotor().isEmpty()) {
            if (!Erro)
                ExibeFalhaBanco(TextoAbrirConsulta, e.Mensagem());
            Erro = true;
            return false;
        }
        Compativel = false;
    } catch (const EUsoIndevidoFb&) {
        // A version table without those columns: a database of some other program.
        Compativel = false;
    }
    if (!Compativel) {
        if (!Erro)
            TErro::ExibeMensagem(TextoVersaoIncompativel, mtError, mbOK, 0);
        Erro = true;
    }
    return Compativel;
}

void TColecao::VerificaVersaoBancoPrincipal() {
    if (VerificaVersao(BancoPrincipal.get(), TransacaoPrincipal.get(), ErroBancoPrincipal))
        AtualizaVersaoBancoPrincipal();
}

void TColecao::VerificaVersaoBancoDeclaracao() {
    if (VerificaVersao(BancoDeclaracao.get(), TransacaoDeclaracao, ErroBancoDeclaracao))
        AtualizaVersaoBancoDeclaracao();
}

void TColecao::AtualizaVersao(TBancoFb* Banco, TTransacaoFb* Dada) {
    // 110 and 130 need nothing.
    if (Versao != VersaoMinima)
        return;
    const TTransacaoDaTarefa Transacao(Banco, Dada);
    // An upgrade that fails leaves the database as it is, still usable at its version.
    if (!AtualizaCodRet(Banco, Transacao.get()))
        return;
    try {
        TScriptFb Script(Transacao.get(),
                         QStringList{QStringLiteral("UPDATE VERSAO"), QStringLiteral("SET VERSAO = 110,"),
                                     QStringLiteral("ANO = 2007;")}
                             .join(u'\n'));
        Script.Executa();
        if (Transacao.get()->EmTransacao())
            Transacao.get()->ConfirmaRetendo();
    } catch (const EBancoFb&) {
    }
}

bool TColecao::AtualizaCodRet(TBancoFb* Banco, TTransacaoFb* Dada) {
    const TTransacaoDaTarefa Transacao(Banco, Dada);
    try {
        TScriptFb Script(Transacao.get(),
                         QStringList{QStringLiteral("UPDATE CODRET"),
                                     QStringLiteral("SET NAT_DECLARANTE = '0;1;2;3;4;5;6;7;8;9'"),
                                     QStringLiteral("WHERE (ANEXO = '0')"),
                                     QStringLiteral("AND (COD_RETENCAO = '5936')"), QStringLiteral(";")}
                             .join(u'\n'));
        Script.Executa();
        return true;
    } catch (const EBancoFb&) {
        return false;
    }
}

void TColecao::AtualizaVersaoBancoPrincipal() {
    AtualizaVersao(BancoPrincipal.get(), TransacaoPrincipal.get());
}

void TColecao::AtualizaVersaoBancoDeclaracao() {
    AtualizaVersao(BancoDeclaracao.get(), TransacaoDeclaracao);
}

bool TColecao::AtualizaCodRetBancoPrincipal() {
    return AtualizaCodRet(BancoPrincipal.get(), TransacaoPrincipal.get());
}

bool TColecao::AtualizaCodRetBancoDeclaracao() {
    return AtualizaCodRet(BancoDeclaracao.get(), TransacaoDeclaracao);
}

// ---- Transactions -------------------------------------------------------------------------------

bool TColecao::AplicaTransacao(TTransacaoFb* Transacao, TAcaoTransacao Acao, const QString& TextoFalha,
                               bool& Erro) {
    if (!Transacao)
        return true;
    if (Acao == TAcaoTransacao::Inicia) {
        if (Transacao->EmTransacao() || !Transacao->GetBanco() || !Transacao->GetBanco()->EstaConectado())
            return true;
    } else if (!Transacao->EmTransacao()) {
        return true;
    }
    try {
        switch (Acao) {
        case TAcaoTransacao::Confirma:
            Transacao->Confirma();
            break;
        case TAcaoTransacao::ConfirmaRetendo:
            Transacao->ConfirmaRetendo();
            break;
        case TAcaoTransacao::Desfaz:
            Transacao->Desfaz();
            break;
        case TAcaoTransacao::DesfazRetendo:
            Transacao->DesfazRetendo();
            break;
        case TAcaoTransacao::Inicia:
            Transacao->Inicia();
            break;
        }
        return true;
    } catch (const EBancoFb& e) {
        return FalhaBanco(TextoFalha, e, Erro);
    }
}

bool TColecao::SalvaAlteracoes() {
    return AplicaTransacao(TransacaoDeclaracao, TAcaoTransacao::Confirma, TextoSalvar, ErroBancoDeclaracao);
}

bool TColecao::SalvaAlteracoesRetendo() {
    return AplicaTransacao(TransacaoDeclaracao, TAcaoTransacao::ConfirmaRetendo, TextoSalvar,
                           ErroBancoDeclaracao);
}

bool TColecao::DesfazAlteracoes() {
    return AplicaTransacao(TransacaoDeclaracao, TAcaoTransacao::Desfaz, TextoDesfazer, ErroBancoDeclaracao);
}

bool TColecao::DesfazAlteracoesRetendo() {
    return AplicaTransacao(TransacaoDeclaracao, TAcaoTransacao::DesfazRetendo, TextoDesfazer,
                           ErroBancoDeclaracao);
}

bool TColecao::IniciaTransacao() {
    if (TransacaoDeclaracao && TransacaoDeclaracao->EmTransacao())
        return SalvaAlteracoesRetendo();
    return AplicaTransacao(TransacaoDeclaracao, TAcaoTransacao::Inicia, TextoIniciar, ErroBancoDeclaracao);
}

void TColecao::DefineModoInterativo(quint8 Valor) {
    ModoInterativo = ModoInterativoDe(Valor);
}

void TColecao::DefineCargaInicial(quint8 Valor) {
    CargaInicial = Valor;
}

// ---- Wrapped operations -------------------------------------------------------------------------

namespace {
// Opens DataSet unless it is open already; the failure goes to Falha.
template <class F> bool Abre(TConsultaFb* DataSet, F&& Falha) {
    if (ErroBancoPrincipal || !DataSet)
        return false;
    if (DataSet->EstaAberta())
        return true;
    try {
        DataSet->Abre();
        return true;
    } catch (const std::exception& e) {
        return Falha(e);
    }
}
} // namespace

bool TColecao::ExecutaProcedure(TProcedimentoFb* Procedimento) {
    if (ErroBancoPrincipal || !Procedimento)
        return false;
    try {
        Procedimento->Executa();
        return true;
    } catch (const std::exception& e) {
        return FalhaBanco(TextoExecutarProcedure(Procedimento->GetNome()), e);
    }
}

bool TColecao::ExecutaComando(TConsultaFb* Consulta) {
    if (ErroBancoPrincipal || !Consulta)
        return false;
    try {
        Consulta->Executa();
        return true;
    } catch (const std::exception& e) {
        return FalhaBanco(TextoExecutarConsulta, e);
    }
}

bool TColecao::AbreConsulta(TConsultaFb* DataSet) {
    return Abre(DataSet, [this](const std::exception& e) { return FalhaAbertura(e, ErroDaColecao()); });
}

bool TColecao::AbreDataSet(TConsultaFb* DataSet) {
    return Abre(DataSet, [](const std::exception& e) { return FalhaAbertura(e, ErroBancoDeclaracao); });
}

// ---- Counting and refreshing --------------------------------------------------------------------

int TColecao::ObtemTotal() {
    if (Total != -1 || !ConsultaTotal)
        return Total;
    ConsultaTotal->Fecha();
    if (AbreConsulta(ConsultaTotal.get())) {
        try {
            Total = int(ConsultaTotal->CampoPorNome(QStringLiteral("Total")).GetInteiro());
        } catch (const EBancoFb& e) {
            Total = -1;
            FalhaAbertura(e, ErroDaColecao());
        }
        ConsultaTotal->Fecha();
    }
    return Total;
}

bool TColecao::EstaVazia() {
    if (LinhaLida)
        return false;
    if (Total != -1 || !ConsultaExistencia)
        return ObtemTotal() < 1;
    ConsultaExistencia->Fecha();
    // A failure counts as empty, as a failed count does.
    if (!AbreConsulta(ConsultaExistencia.get()))
        return true;
    const bool Existe = !ConsultaExistencia->EstaVazia();
    ConsultaExistencia->Fecha();
    if (Existe)
        LinhaLida = true;
    else
        Total = 0;
    return !Existe;
}

void TColecao::Atualiza() {
    Total = -1;
    LinhaLida = false;
    SalvaAlteracoesRetendo();
    if (!ConsultaAtual)
        return;
    ConsultaAtual->Fecha();
    TTransacaoFb* Transacao = ConsultaAtual->GetTransacao();
    // A fresh transaction sees what other transactions committed meanwhile.
    if (!AplicaTransacao(Transacao, TAcaoTransacao::Confirma, TextoSalvar, ErroDaColecao()) ||
        !AplicaTransacao(Transacao, TAcaoTransacao::Inicia, TextoIniciar, ErroDaColecao()))
        return;
    AbreConsulta(ConsultaAtual);
}

// ---- Navigation ---------------------------------------------------------------------------------

void TColecao::Move(TMovimento Movimento) {
    if (!ConsultaAtual || !ConsultaAtual->EstaAberta())
        return;
    try {
        switch (Movimento) {
        case TMovimento::Nenhum:
        case TMovimento::Primeiro:
            break;
        case TMovimento::Anterior:
            // A forward-only query has nothing before its current row.
            if (ConsultaAtual->EhBufferizada())
                ConsultaAtual->Anterior();
            break;
        case TMovimento::Proximo:
            ConsultaAtual->Proximo();
            break;
        case TMovimento::Ultimo:
            ConsultaAtual->Ultimo();
            break;
        }
    } catch (const std::exception& e) {
        // Rows are fetched as the query moves: a failure here is one of reading the query.
        FalhaAbertura(e, ErroDaColecao());
        ConsultaAtual->Fecha();
    }
}

void TColecao::Primeiro() {
    if (ConsultaAtual)
        ReabreConsulta(ConsultaAtual, 1);
}

void TColecao::Anterior() {
    Move(TMovimento::Anterior);
}

void TColecao::Proximo() {
    Move(TMovimento::Proximo);
}

void TColecao::Ultimo() {
    Move(TMovimento::Ultimo);
}

bool TColecao::Carrega(TObjetoColecao Objeto, TMovimento Movimento, bool Alternativo) {
    switch (Movimento) {
    case TMovimento::Nenhum:
        break;
    case TMovimento::Primeiro:
        Primeiro();
        break;
    case TMovimento::Anterior:
        Anterior();
        break;
    case TMovimento::Proximo:
        Proximo();
        break;
    case TMovimento::Ultimo:
        Ultimo();
        break;
    }
    // A closed or missing query counts as an empty result.
    if (!ConsultaAtual || ConsultaAtual->EstaVazia()) {
        FlagInicio = 1;
        FlagFim = 1;
        return false;
    }
    if (Alternativo)
        LeRegistroAlternativo(Objeto, ConsultaAtual);
    else
        LeRegistro(Objeto, ConsultaAtual);
    DefineFlags(Movimento, ConsultaAtual->Inicio(), ConsultaAtual->Fim());
    return true;
}

void TColecao::DefineFlags(TMovimento Movimento, bool InicioDaConsulta, bool FimDaConsulta) {
    const quint8 Vazia = EstaVazia() ? 1 : 0;
    switch (Movimento) {
    case TMovimento::Primeiro:
        FlagInicio = 1;
        FlagFim = Vazia;
        break;
    case TMovimento::Anterior:
        FlagInicio = InicioDaConsulta ? 1 : 0;
        FlagFim = Vazia;
        break;
    case TMovimento::Proximo:
        FlagInicio = Vazia;
        FlagFim = FimDaConsulta ? 1 : 0;
        break;
    case TMovimento::Ultimo:
        FlagInicio = Vazia;
        FlagFim = 1;
        break;
    case TMovimento::Nenhum:
        FlagInicio = Vazia;
        FlagFim = Vazia;
        break;
    }
}

bool TColecao::CarregaPrimeiro(TObjetoColecao Objeto) {
    return Carrega(Objeto, TMovimento::Primeiro, false);
}

bool TColecao::CarregaAnterior(TObjetoColecao Objeto) {
    return Carrega(Objeto, TMovimento::Anterior, false);
}

bool TColecao::CarregaProximo(TObjetoColecao Objeto) {
    return Carrega(Objeto, TMovimento::Proximo, false);
}

bool TColecao::CarregaProximoAlternativo(TObjetoColecao Objeto) {
    return Carrega(Objeto, TMovimento::Proximo, true);
}

bool TColecao::CarregaUltimo(TObjetoColecao Objeto) {
    return Carrega(Objeto, TMovimento::Ultimo, false);
}

bool TColecao::CarregaAtual(TObjetoColecao Objeto) {
    return Carrega(Objeto, TMovimento::Nenhum, false);
}

void TColecao::LeRegistroAlternativo(TObjetoColecao, TConsultaFb*) {}

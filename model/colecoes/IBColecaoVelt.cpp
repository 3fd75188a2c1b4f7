/*
 * Keeps a catalog row for each declaration in step with the declaration's own database file. The
 * file name is derived from declarant and year, and the name stored in the row is not relied on. A
 * save puts the header into both databases and commits the catalog first; when the name changes, a
 * journal bridges the time until RenomeiaArquivoDeclaracao moves the file. Incorporation goes the
 * other way, from a file's header to a row. Methods share the position of ConsultaPrincipal, so a
 * search must come right before the read that depends on it.
 */
#include "IBColecaoVelt.h"

#include "IBColecaoResumo.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "SubstituicaoArquivos.h"
#include "Util.h"
#include "UtilColecoes.h"
#include "Velt.h"
#include "db/BancoFb.h"
#include "db/ConjuntoFb.h"
#include "db/ErroBancoFb.h"
#include "db/ProcedimentoFb.h"
#include "db/TransacaoFb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString TextoSalvarVelt = QStringLiteral("Não foi possível salvar as alterações no banco Velt. ");
const QString TextoDesfazerVelt = QStringLiteral("Não foi possível desfazer as alterações no banco Velt. ");
const QString TextoIniciarVelt = QStringLiteral("Não foi possível iniciar a transação no banco Velt. ");

// A date of the catalog that stands for none: the date-time 0.
const QDateTime DataZero(QDate(1899, 12, 30), QTime(0, 0));

// The catalog's rows with their responsible persons, as the header reads them.
const QStringList SqlCatalogo{QStringLiteral("Select D.*, R.* from VELTS D"),
                              QStringLiteral("LEFT JOIN RESPONSAVEIS R"),
                              QStringLiteral("ON D.RESP_PF = R.NR_PF")};

// Shared by all collections of this type; Ponto calls it after a commit or a rename, and an empty
// hook makes those points do nothing.
TColecaoVelt::TGanchoTeste GanchoTeste;

// Work on a database of its own connection: what the engine or a foreign file raises is a failure
// of that work, given as Falha.
template <class T, class F> T SemExcecao(T Falha, F&& Trabalho) {
    // Only the three types below become Falha; any other exception passes through. Connections and
    // transactions declared inside Trabalho are destroyed before the caller receives the result.
    try {
        return Trabalho();
    } catch (const EBancoFb&) {
        return Falha;
    } catch (const EUsoIndevidoFb&) {
        return Falha;
    } catch (const TErro&) {
        return Falha;
    }
}

void Ponto(TColecaoVelt::TPontoTeste Ponto) {
    if (GanchoTeste)
        GanchoTeste(Ponto);
}

bool EhPessoa(const TVelt& Velt) {
    return Velt.GetDeclarante()->GetTipoNi() == NiCpf;
}

// LeCabecalho tests the same two codes when it reads IN_PF_PJ, so they have to change together.
QString TipoDeclarante(const TVelt& Velt) {
    return EhPessoa(Velt) ? QStringLiteral("1") : QStringLiteral("2");
}

// A name of a file of the data folder, and nothing that leads elsewhere.
bool EhNomeSimples(const QString& Nome) {
    return !Nome.isEmpty() && !Nome.contains(u'/') && !Nome.contains(u'\\') && Nome != u"." && Nome != u"..";
}

QString CaminhoDados(const QString& Nome) {
    return CaminhoArquivo(ObtemPastaDados(), Nome);
}

bool MesmoCaminho(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The declaration connection when it is attached to that file.
TBancoFb* ConexaoNoArquivo(const QString& Caminho) {
    TBancoFb* Banco = TColecao::ObtemBancoDeclaracao();
    // The comparison ignores case, and a connection that merely names the file without being
    // connected does not count.
    return Banco && Banco->EstaConectado() && MesmoCaminho(Banco->GetArquivo(), Caminho) ? Banco : nullptr;
}

// Lets go of the file before it is moved or deleted.
void SoltaArquivo(const QString& Caminho) {
    if (TBancoFb* Banco = ConexaoNoArquivo(Caminho)) {
        try {
            Banco->Desconecta();
        } catch (const EBancoFb&) {
        }
        // Cleared even when disconnecting failed, so ConexaoNoArquivo no longer matches this path
        // afterwards.
        Banco->SetArquivo({});
    }
}

void ExibeArquivoRecusado(const QString& Texto) {
    TErro::ExibeMensagem(Texto, mtError, mbOK, 0);
}

void ExibeNomeInvalido(const QString& Nome) {
    ExibeArquivoRecusado(
        QStringLiteral("O nome de arquivo %1 não corresponde a uma declaração. Nenhum arquivo foi alterado.")
            .arg(Nome));
}

void ExibeDestinoExistente(const QString& Nome) {
    ExibeArquivoRecusado(
        QStringLiteral(
            "Não foi possível renomear o banco de dados da declaração: o arquivo %1 já existe. Nenhum "
            "arquivo foi alterado.")
            .arg(QDir::toNativeSeparators(CaminhoDados(Nome))));
}

void ExibeArquivoAusente(const QString& Nome) {
    TColecao::ExibeFalhaBanco(TColecao::TextoConexao(CaminhoDados(Nome)),
                              QStringLiteral("O arquivo não foi encontrado."));
}

void Texto(TProcedimentoFb& p, const char* Nome, const QString& Valor) {
    p.ParametroPorNome(QString::fromLatin1(Nome)).SetTexto(Valor);
}

void Inteiro(TProcedimentoFb& p, const char* Nome, qint64 Valor) {
    p.ParametroPorNome(QString::fromLatin1(Nome)).SetInteiro(Valor);
}

// What both databases keep of the declarant.
void PreencheIdentidade(TProcedimentoFb& p, const TVelt& Velt) {
    const TContribuinte& Declarante = *Velt.GetDeclarante();
    Texto(p, "AN_RETENCA", Velt.GetAnoRetencao());
    Texto(p, "IN_PF_PJ", TipoDeclarante(Velt));
    Texto(p, "NR_PF_PJ", Declarante.GetNiSemDV());
    Texto(p, "NM_NM_EMPR", Declarante.Nome.GetTexto());
}

// The header as both databases keep it (the catalog adds its key and the file name, the
// declaration database its IN_TIPO). The responsible person goes in when valid: with
// ResponsavelSempre even without an identifier.
void PreencheCabecalho(TProcedimentoFb& p, TVelt& Velt, bool ResponsavelSempre) {
    PreencheIdentidade(p, Velt);
    const bool Pessoa = EhPessoa(Velt);
    const QDateTime Geracao = Velt.GetDataGeracao();
    // Without a valid generation date the parameter is not given a value, unlike DATA_EVENTO
    // below, which falls back to DataZero.
    if (Geracao.isValid())
        p.ParametroPorNome(QStringLiteral("DATA_GERA")).SetDataHora(Geracao);
    const QDate Evento = DataVazia(Velt.GetDataEvento()) ? QDate() : TVelt::LeData(Velt.GetDataEvento());
    p.ParametroPorNome(QStringLiteral("DATA_EVENTO"))
        .SetDataHora(Evento.isValid() ? QDateTime(Evento, QTime(0, 0)) : DataZero);
    Inteiro(p, "TIPO_EVENTO", Velt.TipoEvento);
    Texto(p, "IN_RETIFIC", Velt.GetInRetific());
    Inteiro(p, "IN_ENCERRA", Velt.GetInEncerra());
    Inteiro(p, "NR_DISQUETES", Velt.GetNrDisquetes());
    Inteiro(p, "NR_ESTABES", Velt.GetNrEstabes());
    Inteiro(p, "IN_ADM_FC", Velt.GetInAdmFC());
    Inteiro(p, "IN_ADVOGADO", Velt.GetInAdvogado());
    if (const TNatureza* Natureza = Velt.GetNatureza(); Natureza && !Natureza->GetDescricao().isEmpty())
        Inteiro(p, "IN_NATUREZADECLAR", Natureza->GetCodigo());
    // A CNPJ has eight root digits, four of the branch and two check digits: from 11222333000181
    // this takes 0001. LeCabecalho joins it again to the first eight digits of the declarant.
    // Persons have no branch and store an empty text.
    Texto(p, "NR_EST_RESP", Pessoa ? QString() : Velt.GetEstabelecimentoResponsavel()->GetNi().mid(8, 4));
    Texto(p, "RESP_NO_CNPJ", Pessoa ? QString() : Velt.GetRespCnpj()->GetNiSemDV());
    const TResponsavel& Responsavel = *Velt.GetResponsavel();
    // 0 means that the identification is valid. RegistraDeclaracao passes ResponsavelSempre as
    // true, GravaDeclaracao as false, so an ordinary save leaves out a responsible person without
    // an identifier.
    if (Responsavel.ValidaIdentificacao() == 0 && (ResponsavelSempre || !Responsavel.GetNi().isEmpty())) {
        Texto(p, "RESP_PF", Responsavel.GetNiSemDV());
        Texto(p, "NM_RESP", Responsavel.Nome.GetTexto());
        Texto(p, "ED_DDD", Responsavel.Telefone.DDD.GetTexto());
        Texto(p, "ED_TELEFONE", Responsavel.Telefone.Numero.GetTexto());
        Texto(p, "ED_RAMAL", Responsavel.Telefone.Ramal.GetTexto());
        Texto(p, "ED_FAX", Responsavel.Fax.Numero.GetTexto());
        Texto(p, "ED_EMAIL", Responsavel.Email.GetTexto());
    }
}

// The header's texts against the widths of their columns in both databases.
bool CabecalhoCabe(TVelt& Velt) {
    // Asked before anything is written, so a text too long for its column stops the save while
    // both databases are still unchanged.
    const TResponsavel& Responsavel = *Velt.GetResponsavel();
    return CabemNasColunas({{"Nome do declarante", Velt.GetDeclarante()->Nome.GetTexto(), 85},
                            {"Nome do responsável", Responsavel.Nome.GetTexto(), 85},
                            {"E-mail do responsável", Responsavel.Email.GetTexto(), 80}});
}

// Whether a file of the data folder may hold a declaration's data: anything but an empty file or a
// database without a header, which is what a creation that failed leaves.
bool PodeTerDados(const QString& Caminho) {
    // A file that does not exist has size 0 as well and therefore counts as holding nothing.
    if (QFileInfo(Caminho).size() == 0)
        return false;
    // The fallback is true: a file that cannot be opened or queried is assumed to hold data, which
    // makes IncluiDeclaracao keep it.
    return SemExcecao(true, [&] {
        TBancoFb Banco(Caminho);
        Banco.SetSenha(TColecao::SenhaBanco());
        Banco.Conecta();
        TTransacaoFb Transacao(&Banco, ParametrosLeituraConfirmada);
        // The table is looked up in the system catalog first because selecting from a table that
        // does not exist raises an error, and an error would count as data.
        TConsultaFb Tabela(&Transacao, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE "
                                                      "RDB$RELATION_NAME = 'VELTS'"));
        Tabela.Abre();
        if (Tabela.Campo(1).GetInteiro() == 0)
            return false;
        Tabela.Fecha();
        TConsultaFb Cabecalho(&Transacao, QStringLiteral("SELECT COUNT(*) FROM VELTS"));
        Cabecalho.Abre();
        return Cabecalho.Campo(1).GetInteiro() > 0;
    });
}

} // namespace

TColecaoVelt::TColecaoVelt() {
    ColecaoDoCatalogo = true;
    ConectaBancoPrincipal();
    // After a failed connection VeltTrabalho stays null, which is why the reading and deleting
    // methods test it before use.
    if (ErroBancoPrincipal)
        return;
    ErrosTrabalho = std::make_unique<TErros>();
    VeltTrabalho = std::make_unique<TVelt>();
    VeltTrabalho->SetErros(ErrosTrabalho.get());
    // The declaration side gets a transaction of its own, apart from the catalog's, so that each
    // database can be started, committed and undone in its own step.
    TransacaoPropria = std::make_unique<TTransacaoFb>();
    TransacaoDeclaracao = TransacaoPropria.get();
    TTransacaoFb* Catalogo = TransacaoPrincipal.get();
    Procedimento = std::make_unique<TProcedimentoFb>(Catalogo, QStringLiteral("INCLUI_ATU_VELT"));
    // All three commands work on the catalog's VELTS table; the declaration database is written
    // through ProcedimentoDeclaracao, which is made when a file is opened.
    for (TConsultaFb* Consulta : {ConsultaPrincipal.get(), ConsultaTotal.get(), ConsultaComando.get()})
        Consulta->SetTransacao(Catalogo);
    ConsultaPrincipal->SetSql(SqlCatalogo);
    ConsultaTotal->SetSql(QStringLiteral("Select count(*) As Total from VELTs"));
    ConsultaComando->SetSql(
        QStringList{QStringLiteral("DELETE from VELTS"), QStringLiteral("WHERE VELT_DK = :VELT_DK")});
}

TColecaoVelt::~TColecaoVelt() {
    Fecha();
}

QString TColecaoVelt::NomeArquivoDerivado(const TVelt& Velt) {
    return NomeBancoDeclaracao(Velt);
}

// Needed after the rows changed: the closed query has to read again, and -1 marks the count as
// unknown.
void TColecaoVelt::EsqueceCatalogo() {
    if (ConsultaPrincipal)
        ConsultaPrincipal->Fecha();
    Total = -1;
}

// ---- Transactions --------------------------------------------------------------------------------

void TColecaoVelt::DefineGanchoTeste(TGanchoTeste Gancho) {
    GanchoTeste = std::move(Gancho);
}

// Two databases cannot commit as one here, so the order matters: a failed catalog commit returns
// before the declaration is touched, and a false from the second step means that the catalog is
// already committed.
bool TColecaoVelt::SalvaAlteracoes() {
    // Without the catalog's commit the declaration's work is left for the caller to undo.
    if (!AplicaTransacao(TransacaoPrincipal.get(), TAcaoTransacao::Confirma, TextoSalvarVelt,
                         ErroBancoPrincipal))
        return false;
    Ponto(TPontoTeste::CatalogoConfirmado);
    if (!AplicaTransacao(TransacaoDeclaracao, TAcaoTransacao::Confirma, TextoSalvar, ErroBancoDeclaracao))
        return false;
    Ponto(TPontoTeste::DeclaracaoConfirmada);
    return true;
}

bool TColecaoVelt::SalvaAlteracoesRetendo() {
    // Same order as SalvaAlteracoes: && keeps the declaration from being committed when the
    // catalog failed.
    return AplicaTransacao(TransacaoPrincipal.get(), TAcaoTransacao::ConfirmaRetendo, TextoSalvarVelt,
                           ErroBancoPrincipal) &&
           AplicaTransacao(TransacaoDeclaracao, TAcaoTransacao::ConfirmaRetendo, TextoSalvar,
                           ErroBancoDeclaracao);
}

bool TColecaoVelt::DesfazAlteracoes() {
    // Both results are stored before they are joined, so a failure on the catalog does not keep
    // the declaration's work from being undone.
    const bool Catalogo = AplicaTransacao(TransacaoPrincipal.get(), TAcaoTransacao::Desfaz, TextoDesfazerVelt,
                                          ErroBancoPrincipal);
    const bool Declaracao =
        AplicaTransacao(TransacaoDeclaracao, TAcaoTransacao::Desfaz, TextoDesfazer, ErroBancoDeclaracao);
    return Catalogo && Declaracao;
}

bool TColecaoVelt::DesfazAlteracoesRetendo() {
    const bool Catalogo = AplicaTransacao(TransacaoPrincipal.get(), TAcaoTransacao::DesfazRetendo,
                                          TextoDesfazerVelt, ErroBancoPrincipal);
    const bool Declaracao = AplicaTransacao(TransacaoDeclaracao, TAcaoTransacao::DesfazRetendo, TextoDesfazer,
                                            ErroBancoDeclaracao);
    return Catalogo && Declaracao;
}

bool TColecaoVelt::IniciaNoLado(TTransacaoFb* Transacao, const QString& TextoSalvar,
                                const QString& TextoIniciar, bool& Erro) {
    // Starting on a side that already has a transaction commits what is pending there and keeps
    // the transaction going. Work that may still have to be undone must therefore not be pending
    // when this is called.
    const bool Ativa = Transacao && Transacao->EmTransacao();
    return AplicaTransacao(Transacao, Ativa ? TAcaoTransacao::ConfirmaRetendo : TAcaoTransacao::Inicia,
                           Ativa ? TextoSalvar : TextoIniciar, Erro);
}

bool TColecaoVelt::IniciaTransacao() {
    const bool Catalogo =
        IniciaNoLado(TransacaoPrincipal.get(), TextoSalvarVelt, TextoIniciarVelt, ErroBancoPrincipal);
    // Run even when the catalog failed, so each side reports its own error.
    const bool Declaracao = IniciaNoLado(TransacaoDeclaracao, TextoSalvar, TextoIniciar, ErroBancoDeclaracao);
    return Catalogo && Declaracao;
}

// ---- Opening the declaration database ------------------------------------------------------------

bool TColecaoVelt::AbreComProcedimento(const QString& NomeArquivo, bool Forcar,
                                       const QString& NomeProcedimento) {
    const bool Aberto = TColecao::AbreBancoDeclaracao(NomeArquivo, Forcar);
    // Made anew at each opening because the procedure depends on how the file will be written. It
    // exists even when opening failed, so callers must go by the result and not by the pointer.
    ProcedimentoDeclaracao = std::make_unique<TProcedimentoFb>(TransacaoDeclaracao, NomeProcedimento);
    return Aberto;
}

bool TColecaoVelt::AbreBancoDeclaracao(const QString& NomeArquivo, bool Forcar) {
    return AbreComProcedimento(NomeArquivo, Forcar, QStringLiteral("INCLUI_ATU_VELT"));
}

// ATU_VELT receives only the identity; the choice made here has to agree with PreencheDeclaracao,
// which fills the parameters by ArquivoAlterado.
bool TColecaoVelt::AbreBancoDeclaracaoAlteracao(const QString& NomeArquivo, bool Forcar) {
    return AbreComProcedimento(NomeArquivo, Forcar, QStringLiteral("ATU_VELT"));
}

bool TColecaoVelt::AbreBancoExistente(const QString& NomeArquivo, bool Alteracao) {
    // A declaration whose file has gone is not given an empty one in its place.
    if (!ConexaoNoArquivo(CaminhoDados(NomeArquivo)) &&
        (!EhNomeSimples(NomeArquivo) || !ArquivoExiste(ObtemPastaDados(), NomeArquivo))) {
        ExibeArquivoAusente(NomeArquivo);
        return false;
    }
    return Alteracao ? AbreBancoDeclaracaoAlteracao(NomeArquivo, false)
                     : AbreBancoDeclaracao(NomeArquivo, false);
}

// ---- Locating ------------------------------------------------------------------------------------

bool TColecaoVelt::Localiza(TVelt& Velt, bool PelaChave) {
    // With a key, the key alone decides. Without one, declarant and year decide the result, and a
    // row of the same declarant in another year serves just to supply an empty name: with only
    // 2010 stored, a search for 2011 fills the name and returns false.
    if (!ConsultaPrincipal || !AbreConsulta(ConsultaPrincipal.get()))
        return false;
    auto& Catalogo = static_cast<TConjuntoFb&>(*ConsultaPrincipal);
    if (PelaChave && !Velt.GetVeltDK().trimmed().isEmpty())
        return LocalizaLinha(Catalogo, QStringLiteral("VELT_DK"), {Velt.GetVeltDK().trimmed().toLongLong()},
                             false, ErroBancoPrincipal);
    TContribuinte& Declarante = *Velt.GetDeclarante();
    const bool Achou = LocalizaExata(Velt);
    if (!Achou && !LocalizaLinha(Catalogo, QStringLiteral("IN_PF_PJ;NR_PF_PJ"),
                                 {TipoDeclarante(Velt), Declarante.GetNiSemDV()}, false, ErroBancoPrincipal))
        return false;
    // The query stands on the exact row or, failing that, on the one of another year; the name is
    // taken from either, and a name already typed is kept.
    if (Declarante.Nome.GetTexto().isEmpty())
        Declarante.Nome.CarregaNome(Catalogo.CampoPorNome(QStringLiteral("NM_NM_EMPR")).GetTexto());
    return Achou;
}

// Does not open the query: callers have to do that first.
bool TColecaoVelt::LocalizaExata(const TVelt& Velt) {
    return LocalizaLinha(static_cast<TConjuntoFb&>(*ConsultaPrincipal),
                         QStringLiteral("IN_PF_PJ;NR_PF_PJ;AN_RETENCA"),
                         {TipoDeclarante(Velt), Velt.GetDeclarante()->GetNiSemDV(), Velt.GetAnoRetencao()},
                         false, ErroBancoPrincipal);
}

bool TColecaoVelt::LocalizaDeclaracao(TVelt& Velt) {
    return Localiza(Velt, true);
}

bool TColecaoVelt::ExisteDeclaracao(TVelt& Velt) {
    // Ignores the key in the object, so it also finds a row that belongs to a different key with
    // the same declarant and year.
    return Localiza(Velt, false);
}

bool TColecaoVelt::ExisteOutroEstabelecimento(const TVelt& Velt) {
    // A declaration that is itself in the catalog gives false without looking for its siblings.
    if (!ConsultaPrincipal || !AbreConsulta(ConsultaPrincipal.get()) || LocalizaExata(Velt))
        return false;
    // Searches by the root of the CNPJ instead of the whole number, so a row of another branch in
    // the same year matches.
    return LocalizaLinha(static_cast<TConjuntoFb&>(*ConsultaPrincipal),
                         QStringLiteral("IN_PF_PJ;NR_PF_PJ;AN_RETENCA"),
                         {TipoDeclarante(Velt), Velt.GetDeclarante()->GetRaizCnpj(), Velt.GetAnoRetencao()},
                         true, ErroBancoPrincipal);
}

bool TColecaoVelt::ExisteOutroEstabelecimentoPrivado(const TVelt& Velt) {
    if (!ExisteOutroEstabelecimento(Velt))
        return false;
    try {
        // Reads the row on which ExisteOutroEstabelecimento left the query. A null nature is not
        // the same as code 0: only a stored 0 gives true.
        const TCampoFb Natureza = ConsultaPrincipal->CampoPorNome(QStringLiteral("IN_NATUREZADECLAR"));
        return !Natureza.EhNulo() && Natureza.GetInteiro() == 0;
    } catch (const EBancoFb&) {
        return false;
    }
}

bool TColecaoVelt::VerificaOutroEstabelecimento(const TVelt& Velt) {
    // Persons have no branches, and the check starts with 2005: 2004 still gives false.
    if (EhPessoa(Velt) || NumeroAno(Velt.GetAnoRetencao()) <= 2004)
        return false;
    return ExisteOutroEstabelecimentoPrivado(Velt);
}

// ---- Reading -------------------------------------------------------------------------------------

void TColecaoVelt::LeCabecalho(TVelt& Velt, TConsultaFb& DataSet) {
    // Serves the catalog's rows and the VELTS table of a declaration file alike, so it leaves the
    // key and the file name to its callers. Errors in a column are not caught here; the callers
    // handle them.
    const auto Campo = [&](const char* Nome) { return DataSet.CampoPorNome(QString::fromLatin1(Nome)); };
    const auto Txt = [&](const char* Nome) { return Campo(Nome).GetTexto().trimmed(); };
    const auto Int = [&](const char* Nome) { return Campo(Nome).EhNulo() ? 0 : Campo(Nome).GetInteiro(); };

    Velt.SetFonteDK(QStringLiteral("1"));
    Velt.CarregaAnoRetencao(Txt("AN_RETENCA"));
    const QString Retific = Txt("IN_RETIFIC");
    Velt.CarregaInRetific(Retific.isEmpty() ? QStringLiteral("O") : Retific);
    Velt.CarregaInEncerra(quint8(Int("IN_ENCERRA")));
    Velt.SetNrDisquetes(int(Int("NR_DISQUETES")));
    Velt.SetNrEstabes(int(Int("NR_ESTABES")));

    TContribuinte& Declarante = *Velt.GetDeclarante();
    TNiContribuinte& Estabelecimento = *Velt.GetEstabelecimentoResponsavel();
    const QString Tipo = Txt("IN_PF_PJ");
    const QString Numero = Txt("NR_PF_PJ");
    if (Tipo == u"1") {
        // Without check digits a CPF has nine digits and a CNPJ, in the other branch, twelve;
        // anything beyond that is cut off.
        Declarante.CarregaNiSemDV(Numero.left(9));
        Declarante.Nome.CarregaNome(Txt("NM_NM_EMPR"));
        Estabelecimento.CarregaNiSemDV(Numero.left(9));
        Velt.GetRespCnpj()->Limpa();
    } else if (Tipo == u"2") {
        Declarante.CarregaNiSemDV(Numero.left(12));
        Declarante.Nome.CarregaNome(Txt("NM_NM_EMPR"));
        // For the declarant 112223330001, branch 0002 gives the establishment 112223330002, while
        // an empty branch or 0000 means the declarant itself.
        const QString Filial = Txt("NR_EST_RESP");
        Estabelecimento.CarregaNiSemDV(Filial.isEmpty() || Filial == u"0000" ? Numero.left(12)
                                                                             : Numero.left(8) + Filial);
        Velt.GetRespCnpj()->CarregaNiSemDV(Txt("RESP_NO_CNPJ"));
    }
    // The natures allowed follow the declarant and the establishment just read.
    Velt.MontaNaturezasPermitidas();
    // Null becomes -1 and so no nature. The helper Int would turn it into 0, which is a valid
    // code.
    const qint64 Codigo = Campo("IN_NATUREZADECLAR").EhNulo() ? -1 : Int("IN_NATUREZADECLAR");
    Velt.CarregaNatureza(Codigo >= 0 && Codigo < TNaturezas::QtdeNaturezas
                             ? Velt.GetNaturezas().BuscaPermitida(quint8(Codigo))
                             : nullptr);
    Velt.SetInAdmFC(Int("IN_ADM_FC") != 0 ? 1 : 0);
    Velt.SetInAdvogado(Int("IN_ADVOGADO") != 0 ? 1 : 0);
    Velt.SetDataEvento(Campo("DATA_EVENTO").EhNulo()
                           ? QString()
                           : TVelt::FormataData(Campo("DATA_EVENTO").GetDataHora().date()));
    Velt.TipoEvento = qint16(Int("TIPO_EVENTO"));

    TResponsavel& Responsavel = *Velt.GetResponsavel();
    const QString Cpf = Txt("RESP_PF");
    if (Cpf.isEmpty()) {
        // Cleared as a whole, so that no name or telephone of a person read earlier stays in the
        // object.
        Responsavel.LimpaTudo();
    } else {
        Responsavel.CarregaNiSemDV(Cpf);
        Responsavel.Nome.CarregaNome(Txt("NM_RESP"));
        Responsavel.Telefone.DDD.CarregaDDD(Txt("ED_DDD"));
        Responsavel.Telefone.Numero.CarregaNumero(Txt("ED_TELEFONE"));
        Responsavel.Telefone.Ramal.CarregaRamal(Txt("ED_RAMAL"));
        Responsavel.Fax.Numero.CarregaNumero(Txt("ED_FAX"));
        // The declaration has one area code, the telephone's.
        Responsavel.Fax.DDD.CarregaDDD(Txt("ED_DDD"));
        Responsavel.Email.CarregaEmail(Txt("ED_EMAIL"));
    }
    // A null becomes an invalid date-time, for which PreencheCabecalho in turn sets no parameter.
    Velt.CarregaDataGeracao(Campo("DATA_GERA").EhNulo() ? QDateTime() : Campo("DATA_GERA").GetDataHora());
}

namespace {

// The header of the database Arquivo read into Velt on Banco, and what kept it from being read.
TColecaoVelt::TIncorporacao LeCabecalhoDeBanco(TBancoFb& Banco, const QString& Arquivo, TVelt& Velt) {
    using R = TColecaoVelt::TIncorporacao;
    // Velt is filled field by field, so its contents count only when the result is Incorporado.
    return SemExcecao(R::Ilegivel, [&] {
        // The connection belongs to the caller and may still be attached to the file of an earlier
        // call.
        if (Banco.EstaConectado())
            Banco.Desconecta();
        Banco.SetArquivo(Arquivo);
        Banco.SetSenha(TColecao::SenhaBanco());
        Banco.Conecta();
        // The version and the header in one transaction.
        TTransacaoFb Transacao(&Banco, ParametrosLeituraConfirmada);
        // The version is checked before the header, because a database of another version may not
        // have the columns that LeCabecalho asks for.
        switch (TColecao::LeVersaoBanco(Banco, &Transacao)) {
        case TColecao::TVersaoBanco::Compativel:
            break;
        case TColecao::TVersaoBanco::Incompativel:
            return R::Incompativel;
        case TColecao::TVersaoBanco::Ilegivel:
            return R::Ilegivel;
        }
        TConsultaFb Consulta(&Transacao, QStringLiteral("SELECT * FROM VELTS"));
        Consulta.Abre();
        // A database without a header row belongs to no declaration and is reported like one that
        // cannot be read.
        if (Consulta.Fim())
            return R::Ilegivel;
        TColecaoVelt::LeCabecalho(Velt, Consulta);
        Consulta.Fecha();
        Transacao.Confirma();
        return R::Incorporado;
    });
}

} // namespace

bool TColecaoVelt::LeCabecalhoDoArquivo(TBancoFb& Banco, const QString& Arquivo, TVelt& Velt) {
    return LeCabecalhoDeBanco(Banco, Arquivo, Velt) == TIncorporacao::Incorporado;
}

TColecaoVelt::TIncorporacao TColecaoVelt::LeParaIncorporar(const QString& Caminho, TVelt& Velt) {
    {
        // The inner block ends this connection before the name is compared and the caller goes on
        // to register the file.
        TBancoFb Banco;
        if (const TIncorporacao Lido = LeCabecalhoDeBanco(Banco, Caminho, Velt);
            Lido != TIncorporacao::Incorporado)
            return Lido;
    }
    // A header of another declaration would give a row whose file is some other one.
    const QString Nome = QFileInfo(Caminho).fileName();
    if (!MesmoCaminho(NomeArquivoDerivado(Velt), Nome))
        return TIncorporacao::NomeDiferente;
    // A key from the file means nothing in this catalog. Without it RegistraDeclaracao searches by
    // declarant and year and replaces the row found there, if any.
    Velt.SetVeltDK({});
    Velt.Arquivo = Nome;
    return TIncorporacao::Incorporado;
}

bool TColecaoVelt::RegistraArquivo(const QString& Nome) {
    TErros Erros;
    TVelt Velt;
    Velt.SetErros(&Erros);
    if (LeParaIncorporar(CaminhoDados(Nome), Velt) != TIncorporacao::Incorporado)
        return false;
    // The restore's row names the file as the catalog spells it.
    Velt.Arquivo = NomeArquivoDerivado(Velt);
    // Works on a catalog collection of its own, whereas IncorporaArquivo registers through the
    // collection it is called on.
    TColecaoVelt Catalogo;
    if (ErroBancoPrincipal)
        return false;
    return SemExcecao(false, [&] { return Catalogo.RegistraDeclaracao(Velt); });
}

TColecaoVelt::TIncorporacao TColecaoVelt::IncorporaArquivo(const QString& Caminho) {
    // Refused before any connection is tried: a file in use is reported in the same way as an
    // unreadable one.
    if (ArquivoEmUso(Caminho))
        return TIncorporacao::Ilegivel;
    TErros Erros;
    TVelt Velt;
    Velt.SetErros(&Erros);
    if (const TIncorporacao Lido = LeParaIncorporar(Caminho, Velt); Lido != TIncorporacao::Incorporado)
        return Lido;
    // Both a refusal and an exception while registering end as Ilegivel, since the result has no
    // separate value for a failed catalog write.
    return SemExcecao(false, [&] { return RegistraDeclaracao(Velt); }) ? TIncorporacao::Incorporado
                                                                       : TIncorporacao::Ilegivel;
}

TColecaoVelt::TLinhaArquivo TColecaoVelt::LeLinhaDoArquivo(const QString& Nome, TVelt& Velt) {
    const QString Catalogo = LocalizaArquivo(ObtemPastaDados(), NomeBancoCatalogo.toString());
    if (Catalogo.isEmpty())
        return TLinhaArquivo::Ilegivel;
    // Reads the catalog through a separate connection, without moving this class's queries.
    // Ausente is returned only after all rows were compared; a failure on the way gives Ilegivel,
    // so the caller can tell "no row" from "unknown".
    return SemExcecao(TLinhaArquivo::Ilegivel, [&] {
        TBancoFb Banco(Catalogo);
        Banco.SetSenha(SenhaBanco());
        Banco.Conecta();
        TTransacaoFb Transacao(&Banco, ParametrosLeituraConfirmada);
        TConsultaFb Consulta(&Transacao, SqlCatalogo.join(u'\n'));
        for (Consulta.Abre(); !Consulta.Fim(); Consulta.Proximo()) {
            // Each row goes into a fresh object, and Velt is written only for the row that
            // matches. The match is on the derived name, not on the row's ARQUIVO column.
            TErros Erros;
            TVelt Lida;
            Lida.SetErros(&Erros);
            LeCabecalho(Lida, Consulta);
            if (MesmoCaminho(NomeArquivoDerivado(Lida), Nome)) {
                LeCabecalho(Velt, Consulta);
                return TLinhaArquivo::Achada;
            }
        }
        return TLinhaArquivo::Ausente;
    });
}

bool TColecaoVelt::GravaIdentidadeNoArquivo(const QString& Arquivo, TVelt& Velt) {
    // Uses its own connection and transaction, with a commit at the end, so a failure before that
    // leaves the file's header as it was and returns false.
    return SemExcecao(false, [&] {
        TBancoFb Banco(Arquivo);
        Banco.SetSenha(SenhaBanco());
        Banco.Conecta();
        TTransacaoFb Transacao(&Banco);
        TProcedimentoFb Procedimento(&Transacao, QStringLiteral("ATU_VELT"));
        PreencheIdentidade(Procedimento, Velt);
        Procedimento.Executa();
        Transacao.Confirma();
        return true;
    });
}

void TColecaoVelt::LeCatalogo(TVelt& Velt, TConsultaFb& DataSet) {
    const TCampoFb Chave = DataSet.CampoPorNome(QStringLiteral("VELT_DK"));
    // A null key is recorded as 0.
    ChaveAtual = Chave.EhNulo() ? 0 : int(Chave.GetInteiro());
    Velt.SetVeltDK(Chave.GetTexto().trimmed());
    LeCabecalho(Velt, DataSet);
    // The row's file is the one its declarant and year name: the stored name may come from a
    // restore or another machine and point at any other file (it is corrected on the next save).
    Velt.Arquivo = NomeArquivoDerivado(Velt);
}

bool TColecaoVelt::ArquivoDaLinha(const QString& Chave, QString& Nome) {
    // Moves the shared query to the row of this key. False may mean that there is no such row or
    // that the database failed; ErroBancoPrincipal tells them apart, and GravaDeclaracao tests it
    // for that reason.
    if (Chave.trimmed().isEmpty() || !ConsultaPrincipal || !AbreConsulta(ConsultaPrincipal.get()) ||
        !LocalizaLinha(static_cast<TConjuntoFb&>(*ConsultaPrincipal), QStringLiteral("VELT_DK"),
                       {Chave.trimmed().toLongLong()}, false, ErroBancoPrincipal))
        return false;
    try {
        // Read into a temporary object, so asking for the file name does not alter the declaration
        // that the caller holds.
        TVelt Lida;
        LeCatalogo(Lida, *ConsultaPrincipal);
        Nome = Lida.Arquivo;
        return true;
    } catch (const EBancoFb& e) {
        ExibeFalhaBanco(TextoAbrirConsulta, e.Mensagem());
        ErroBancoPrincipal = true;
        return false;
    }
}

void TColecaoVelt::LeRegistro(TObjetoColecao Objeto, TConsultaFb* DataSet) {
    auto* Velt = Objeto.Como<TVelt>();
    if (!Velt || !DataSet)
        return;
    // Taken before the row overwrites declarant and year, because the comparison below needs the
    // name of the declaration held until now.
    const QString Antes = NomeArquivoDerivado(*Velt);
    try {
        LeCatalogo(*Velt, *DataSet);
    } catch (const EBancoFb& e) {
        FalhaBanco(TextoAbrirConsulta, e, ErroBancoPrincipal);
        return;
    }
    const QString Nome = NomeArquivoDerivado(*Velt);
    // The collections of another declaration read another file.
    if (!MesmoCaminho(Antes, Nome))
        Velt->LiberaColecoes();
    // Summaries are read from the declaration's file, so they are loaded only when it exists;
    // otherwise both are zeroed instead of keeping those of the declaration shown before.
    if (LeituraResumos && ArquivoExiste(ObtemPastaDados(), Nome)) {
        Velt->CarregaResumos();
    } else {
        Velt->GetResumo()->Zera();
        Velt->GetResumoTotal()->Zera();
    }
    if (VeltTrabalho) {
        VeltTrabalho->Limpa();
        // VeltTrabalho holds a copy of the record last read and is emptied first, so nothing of
        // the previous one mixes in.
        Velt->CopiaPara(*VeltTrabalho);
    }
}

void TColecaoVelt::ReabreConsulta(TConsultaFb* DataSet, int) {
    DataSet->Fecha();
    AbreConsulta(DataSet);
}

bool TColecaoVelt::CarregaDeclaracao(TVelt& Velt) {
    if (!LocalizaDeclaracao(Velt))
        return false;
    // The row is first read into a temporary object to learn its file. Only when the name is valid
    // and the file is attached or present does the caller's object receive the row, so a refusal
    // does not leave it showing a declaration that cannot be opened.
    QString Nome;
    try {
        TVelt Lida;
        LeCatalogo(Lida, *ConsultaPrincipal);
        Nome = NomeArquivoDerivado(Lida);
    } catch (const EBancoFb& e) {
        return FalhaBanco(TextoAbrirConsulta, e, ErroBancoPrincipal);
    }
    if (!EhNomeDeDeclaracao(Nome)) {
        ExibeNomeInvalido(Nome);
        return false;
    }
    if (!ConexaoNoArquivo(CaminhoDados(Nome)) && !ArquivoExiste(ObtemPastaDados(), Nome)) {
        ExibeArquivoAusente(Nome);
        return false;
    }
    // Released without condition: LeRegistro does it only when the file name changes, and the
    // database is about to be opened again.
    Velt.LiberaColecoes();
    LeRegistro(Velt, ConsultaPrincipal.get());
    return AbreBancoDeclaracao(Nome, false);
}

// ---- Writing -------------------------------------------------------------------------------------

void TColecaoVelt::PreencheCatalogo(TProcedimentoFb& p, TVelt& Velt, const QString& Arquivo,
                                    bool ResponsavelSempre) {
    PreencheCabecalho(p, Velt, ResponsavelSempre);
    const QString Chave = Velt.GetVeltDK().trimmed();
    // An object without a key leaves the parameter unset; the key the row received comes back in
    // VELT_DK_OUT.
    if (!Chave.isEmpty())
        Inteiro(p, "VELT_DK", Chave.toLongLong());
    Texto(p, "ARQUIVO", Arquivo);
}

void TColecaoVelt::PreencheDeclaracao(TProcedimentoFb& p, TVelt& Velt) {
    // While a rename is pending the open procedure is ATU_VELT, which takes the identity alone;
    // otherwise it is INCLUI_ATU_VELT, with the full header and IN_TIPO.
    if (Velt.ArquivoAlterado) {
        PreencheIdentidade(p, Velt);
        return;
    }
    PreencheCabecalho(p, Velt, false);
    Inteiro(p, "IN_TIPO", 0);
}

bool TColecaoVelt::GravaDeclaracao(TVelt& Velt) {
    // The save runs in a fixed order: find the current file, refuse a taken name, write the
    // journal, put the row in the catalog without committing, write the header into the file,
    // commit both. On success with ArquivoAlterado set, the file still has its old name until
    // RenomeiaArquivoDeclaracao runs.
    if (Velt.GetAnoRetencao().trimmed().isEmpty() || !TransacaoDeclaracao || !CabecalhoCabe(Velt))
        return false;
    const QString Derivado = NomeArquivoDerivado(Velt);
    if (!EhNomeDeDeclaracao(Derivado)) {
        ExibeNomeInvalido(Derivado);
        return false;
    }
    // The file that holds the declaration now: the one its stored row names by declarant and year
    // (until a pending rename is done, the one named before), never what the object or the row's
    // file column say.
    QString Atual = Derivado;
    if (Velt.ArquivoAlterado && EhNomeDeDeclaracao(Velt.ArquivoAnterior))
        Atual = Velt.ArquivoAnterior;
    else if (QString DaLinha; ArquivoDaLinha(Velt.GetVeltDK(), DaLinha) && EhNomeDeDeclaracao(DaLinha))
        Atual = DaLinha;
    // ArquivoDaLinha also returns false when the database failed. Going on then would treat the
    // derived name as the current file.
    if (ErroBancoPrincipal)
        return false;
    // A new name already taken by a file is never written into or over.
    if (!MesmoCaminho(Atual, Derivado) && ArquivoExiste(ObtemPastaDados(), Derivado)) {
        ExibeDestinoExistente(Derivado);
        EsqueceCatalogo();
        return false;
    }
    // The row is committed under the new name before the file follows: until it has, the journal
    // says which file must take which name.
    const bool Renomeia = !MesmoCaminho(Atual, Derivado);
    if (Renomeia && !GravaDiarioRenomeacao(Atual, Derivado)) {
        ExibeArquivoRecusado(QStringLiteral("Não foi possível gravar o diário de renomeação na pasta %1. "
                                            "A declaração não foi salva.")
                                 .arg(QDir::toNativeSeparators(ObtemPastaTemp())));
        EsqueceCatalogo();
        return false;
    }
    if (!ExecutaComParametros(*this, Procedimento.get(), ErroBancoPrincipal,
                              [&](TProcedimentoFb& p) { PreencheCatalogo(p, Velt, Derivado, false); })) {
        // The catalog did not accept the row, so a journal left behind would announce a rename
        // that is not going to happen.
        if (Renomeia)
            ApagaDiarioRenomeacao();
        return false;
    }

    // The identifier or the year changed: the header goes into the file as it is named now, and
    // the declaration says which name it must take.
    const QString Arquivo = Velt.Arquivo, Anterior = Velt.ArquivoAnterior, Chave = Velt.GetVeltDK();
    const bool Alterado = Velt.ArquivoAlterado;
    Velt.Arquivo = Derivado;
    Velt.ArquivoAlterado = !MesmoCaminho(Atual, Derivado);
    Velt.ArquivoAnterior = Velt.ArquivoAlterado ? Atual : QString();
    // Used for every failure after the catalog procedure ran: it undoes both transactions, removes
    // the journal, restores the object and drops the catalog rows read. It returns false so that
    // the caller can return it directly.
    const auto Desfaz = [&] {
        DesfazAlteracoes();
        if (Renomeia)
            ApagaDiarioRenomeacao();
        Velt.Arquivo = Arquivo;
        Velt.ArquivoAnterior = Anterior;
        Velt.ArquivoAlterado = Alterado;
        Velt.SetVeltDK(Chave);
        EsqueceCatalogo();
        return false;
    };
    // The file is opened under the name it has now, the old one while a rename is pending, and the
    // flag selects the procedure that goes with it.
    const bool Aberto = Velt.ArquivoAlterado ? AbreBancoExistente(Velt.ArquivoAnterior, true)
                                             : AbreBancoExistente(Derivado, false);
    if (!Aberto || ErroBancoDeclaracao)
        return Desfaz();
    // Only the declaration's side starts here: the catalog's row is committed with the header.
    if (!IniciaNoLado(TransacaoDeclaracao, TextoSalvar, TextoIniciar, ErroBancoDeclaracao))
        return Desfaz();
    // A new declaration gets its key here, before the commit, which is why Desfaz also puts the
    // old key back.
    Velt.SetVeltDK(SaidaProcedimento(*Procedimento, QStringLiteral("VELT_DK_OUT")));
    Velt.SetFonteDK(QStringLiteral("1"));
    if (!ExecutaComParametros(*this, ProcedimentoDeclaracao.get(), ErroBancoPrincipal,
                              [&](TProcedimentoFb& p) { PreencheDeclaracao(p, Velt); }))
        return Desfaz();
    if (!SalvaAlteracoes())
        return Desfaz();
    EsqueceCatalogo();
    return true;
}

bool TColecaoVelt::IncluiDeclaracao(TVelt& Velt) {
    // A new declaration has no key yet: a key left in the object from another one would find that
    // one, or overwrite its row.
    Velt.SetVeltDK({});
    // With the key cleared this searches by declarant and year, so it finds just a declaration of
    // the same pair. The codes separate a person (91) from a company (90), and the text carries
    // the number and the year.
    if (LocalizaDeclaracao(Velt))
        throw EColecaoError(EhPessoa(Velt) ? 91 : 90,
                            Velt.GetDeclarante()->GetNiFormatado() + u';' + Velt.GetAnoRetencao());
    // The search returns false on a database failure too, which must not pass for "not in the
    // catalog yet".
    if (ErroBancoPrincipal)
        return false;
    const QString Nome = NomeArquivoDerivado(Velt);
    // Its own file, never the one that the object named before, and none of that one's collections.
    Velt.LiberaColecoes();
    Velt.Arquivo = Nome;
    Velt.ArquivoAlterado = false;
    Velt.ArquivoAnterior.clear();
    // A leftover of that name is replaced by the template even while it is attached, but a file
    // that may be a declaration without its row (one another machine or program left) is kept.
    SoltaArquivo(CaminhoDados(Nome));
    for (const QString& Existente : ListaArquivos(ObtemPastaDados(), Nome)) {
        if (!ArquivoEmUso(Existente) && PodeTerDados(Existente)) {
            ExibeArquivoRecusado(
                QStringLiteral("O arquivo %1 já existe e pode conter os dados de uma declaração. Ele foi "
                               "mantido e a declaração não foi incluída; para incluí-la, retire o arquivo "
                               "da pasta de dados.")
                    .arg(QDir::toNativeSeparators(Existente)));
            return false;
        }
    }
    // Forcar is true only here: a new declaration starts from the template, while an existing one
    // is opened as it is.
    if (!AbreBancoDeclaracao(Nome, true) || ErroBancoDeclaracao)
        return false;
    if (!GravaDeclaracao(Velt))
        return false;
    Velt.GetResumoTotal()->Zera();
    Velt.GetResumo()->Zera();
    // Gives the new declaration a stored summary of zeros. The declaration is already committed by
    // now, so the result of this step does not change the outcome.
    if (TColecaoResumo* Resumos = Velt.GetColecaoResumos())
        Resumos->SalvaResumo(*Velt.GetResumo());
    return true;
}

bool TColecaoVelt::SalvaDeclaracao(TVelt& Velt) {
    return GravaDeclaracao(Velt);
}

bool TColecaoVelt::RegistraDeclaracao(TVelt& Velt) {
    if (Velt.GetAnoRetencao().trimmed().isEmpty() || !CabecalhoCabe(Velt))
        return false;
    // The same declaration already in the catalog has its row replaced.
    QString Chave = Velt.GetVeltDK().trimmed();
    // Finds the row by key if the object has one, otherwise by declarant and year, and takes the
    // key from the row itself. For a declaration that is not in the catalog, Chave keeps what the
    // object had, normally nothing.
    if (LocalizaDeclaracao(Velt))
        Chave = ConsultaPrincipal->CampoPorNome(QStringLiteral("VELT_DK")).GetTexto().trimmed();
    IniciaTransacao();
    const bool Executou =
        ExecutaComParametros(*this, Procedimento.get(), ErroBancoPrincipal, [&](TProcedimentoFb& p) {
            // The responsible person goes in even without an identifier, and the file name is the
            // one set by the caller, not derived again here.
            PreencheCatalogo(p, Velt, Velt.Arquivo, true);
            // Set to null explicitly, so the procedure does not work with the key that
            // PreencheCatalogo may have filled in.
            if (Chave.isEmpty())
                p.ParametroPorNome(QStringLiteral("VELT_DK")).SetNulo();
            else
                Inteiro(p, "VELT_DK", Chave.toLongLong());
        });
    if (!Executou) {
        DesfazAlteracoes();
        return false;
    }
    // The key given by the procedure is read before the commit and stays in the object for later
    // saves.
    Velt.SetVeltDK(SaidaProcedimento(*Procedimento, QStringLiteral("VELT_DK_OUT")));
    const bool Salvo = SalvaAlteracoes();
    EsqueceCatalogo();
    return Salvo;
}

bool TColecaoVelt::ExcluiDeclaracao(TVelt& Velt) {
    const QString Chave = Velt.GetVeltDK().trimmed();
    if (Chave.isEmpty() || !ConsultaComando)
        return false;
    // Only the file of the row being deleted goes, whatever name the object or the row carry.
    QString Nome;
    // Derives the name from the row found by key, so an object whose declarant or year was edited
    // without saving cannot lead to another declaration's file.
    if (!ArquivoDaLinha(Chave, Nome))
        return false;
    if (!EhNomeDeDeclaracao(Nome)) {
        ExibeNomeInvalido(Nome);
        return false;
    }
    const QString Caminho = LocalizaArquivo(ObtemPastaDados(), Nome);
    const QString Exibido = QDir::toNativeSeparators(Caminho.isEmpty() ? CaminhoDados(Nome) : Caminho);
    // A database that another program has open is kept, and so is its catalog row.
    if (!Caminho.isEmpty() && ArquivoEmUso(Caminho))
        throw EColecaoError(171, Exibido);
    ConsultaComando->ParametroPorNome(QStringLiteral("VELT_DK")).SetInteiro(Chave.toLongLong());
    // The row is deleted inside the transaction but not committed: the file operations below
    // decide whether the deletion stands.
    if (!ExecutaComando(ConsultaComando.get()))
        return false;
    // The file is already gone, so removing the row is all that is left to do.
    if (Caminho.isEmpty()) {
        if (!SalvaAlteracoes()) {
            DesfazAlteracoes();
            return false;
        }
    } else {
        // The file is moved aside until the row is surely gone, and only then deleted: a failure on
        // either side puts both back.
        SoltaArquivo(Caminho);
        const QString Parado = Caminho + QStringLiteral(".excluindo");
        // A file of that name may remain from an earlier attempt, and QFile::rename refuses to
        // overwrite an existing one.
        QFile::remove(Parado);
        if (!QFile::rename(Caminho, Parado)) {
            // The file could not be moved, so the row comes back before the exception reports the
            // file as unavailable.
            DesfazAlteracoesRetendo();
            throw EColecaoError(171, Exibido);
        }
        if (!SalvaAlteracoes()) {
            DesfazAlteracoes();
            // The file returns to its name so that the row restored above finds it again.
            QFile::rename(Parado, Caminho);
            return false;
        }
        QFile::remove(Parado);
    }
    EsqueceCatalogo();
    // The working copy may be of the declaration just deleted.
    if (VeltTrabalho)
        VeltTrabalho->Limpa();
    return true;
}

bool TColecaoVelt::RenomeiaArquivoDeclaracao(TVelt& Velt) {
    // Meant to follow a successful save that left ArquivoAlterado set; without a pending change it
    // returns false and does nothing. All refusals come before the connection is released, so a
    // refused rename leaves the file attached.
    if (!Velt.ArquivoAlterado || !EhNomeSimples(Velt.Arquivo) || !EhNomeSimples(Velt.ArquivoAnterior))
        return false;
    const QString Pasta = ObtemPastaDados();
    const QString Anterior = LocalizaArquivo(Pasta, Velt.ArquivoAnterior);
    if (Anterior.isEmpty())
        return false;
    if (!EhNomeDeDeclaracao(Velt.Arquivo) || !EhNomeDeDeclaracao(Velt.ArquivoAnterior)) {
        ExibeNomeInvalido(EhNomeDeDeclaracao(Velt.Arquivo) ? Velt.ArquivoAnterior : Velt.Arquivo);
        return false;
    }
    // Another file of the new name may be another declaration's: it is never removed or replaced.
    if (ArquivoExiste(Pasta, Velt.Arquivo)) {
        ExibeDestinoExistente(Velt.Arquivo);
        return false;
    }
    // Linux would rename a file another program has open under its feet.
    if (ArquivoEmUso(Anterior)) {
        ExibeArquivoRecusado(
            QStringLiteral("O arquivo %1 está sendo utilizado por outro aplicativo. Nenhum arquivo "
                           "foi alterado.")
                .arg(QDir::toNativeSeparators(Anterior)));
        return false;
    }
    // The declaration connection would otherwise keep the file open under its old name during the
    // rename.
    SoltaArquivo(Anterior);
    if (!QFile::rename(Anterior, JuntaCaminho(Pasta, Velt.Arquivo)))
        return false;
    // The folder is flushed before the journal is erased: in the opposite order an interruption
    // could lose the rename together with the note that it was still to be done.
    SincronizaPasta(Pasta);
    Ponto(TPontoTeste::ArquivoRenomeado);
    ApagaDiarioRenomeacao();
    // Cleared only after the rename succeeded; until then the next save must still find the
    // declaration under ArquivoAnterior.
    Velt.ArquivoAlterado = false;
    Velt.ArquivoAnterior.clear();
    return true;
}

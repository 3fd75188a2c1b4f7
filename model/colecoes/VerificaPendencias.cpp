// The verification walk: everything a declaration holds, in a fixed order, checked by the rules of
// the model and reported to the pendency list as its rows.
#include "VerificaPendencias.h"

#include "AnexoFC.h"
#include "CodigoRetencao.h"
#include "Erros.h"
#include "FonteCodigos.h"
#include "IBColecao.h"
#include "IBColecaoAnexo.h"
#include "IBColecaoVeltItem.h"
#include "Ni.h"
#include "Util.h"
#include "Velt.h"
#include "VeltItem.h"

#include <QScopeGuard>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

void TResultadoVerificacao::Acumula(const TResultadoVerificacao& Parte) {
    Erros += Parte.Erros;
    Avisos += Parte.Avisos;
    Itens += Parte.Itens;
    // Failing outweighs stopping, which outweighs completing.
    Situacao = std::max(Situacao, Parte.Situacao);
}

namespace {

// ---- code look-ups

// The code records looked up during a walk, by year, annex kind and code: the item rules ask for
// the code of every item, the code table is asked once for each code.
class TCodigosGuardados : public IFonteCodigos {
public:
    explicit TCodigosGuardados(TObtemFonteCodigos Origem) : Origem(std::move(Origem)) {}

    // The rules take the source of an owner and ask it at once: one object serves every owner.
    IFonteCodigos* Para(TVeltAnexo& Dono) {
        this->Dono = &Dono;
        return this;
    }

    // A code that is not there leaves the record as it came, as the code table does.
    bool BuscaCodigo(TCodigoRetencao& Registro) override {
        TChave Chave{Registro.ANO, Registro.ANEXO, Registro.COD_RETENCAO};
        if (const auto Guardado = Guardados.find(Chave); Guardado != Guardados.end()) {
            if (Guardado->second)
                Registro = *Guardado->second;
            return Guardado->second.has_value();
        }
        IFonteCodigos* Fonte = Dono ? Origem(*Dono) : nullptr;
        if (!Fonte)
            return false;
        const bool Achou = Fonte->BuscaCodigo(Registro);
        Guardados.emplace(std::move(Chave), Achou ? std::optional(Registro) : std::nullopt);
        return Achou;
    }

private:
    using TChave = std::tuple<QString, QString, QString>;

    TObtemFonteCodigos Origem;
    TVeltAnexo* Dono = nullptr;
    std::map<TChave, std::optional<TCodigoRetencao>> Guardados;
};

// Puts the kept look-ups in force for one walk and the former source back afterwards; an annex
// verified inside a walk keeps the walk's.
class TCodigosDaVerificacao {
public:
    TCodigosDaVerificacao() {
        if (Ativos)
            return;
        Anterior = ObtemFonteCodigos();
        if (!Anterior)
            return;
        Guardados = std::make_unique<TCodigosGuardados>(Anterior);
        DefineObtemFonteCodigos(
            [Codigos = Guardados.get()](TVeltAnexo& Dono) { return Codigos->Para(Dono); });
        Ativos = true;
    }
    ~TCodigosDaVerificacao() {
        if (!Guardados)
            return;
        DefineObtemFonteCodigos(Anterior);
        Ativos = false;
    }
    TCodigosDaVerificacao(const TCodigosDaVerificacao&) = delete;
    TCodigosDaVerificacao& operator=(const TCodigosDaVerificacao&) = delete;

private:
    static inline bool Ativos = false;
    TObtemFonteCodigos Anterior;
    std::unique_ptr<TCodigosGuardados> Guardados;
};

// ---- entries

void RegistraEntrada(TErros& Lista, quint16 Codigo, quint8 Gravidade, quint8 Onde,
                     const QString& AQuemPertence, const QString& QuemEh, const QString& Parametros = {}) {
    Lista.Adiciona(
        TErro::CreateObjeto<EVeltError>(Codigo, Parametros, Gravidade, mbOK, 0, AQuemPertence, QuemEh, Onde));
}

bool Contem(const TErros& Lista, quint16 Codigo) {
    for (quint16 i = 0; i < Lista.QtdeErros(); ++i)
        if (Lista.GetErro(i)->Codigo == Codigo)
            return true;
    return false;
}

const TObjetosItem ObjetosDeclaracao = ObjetosDoItem(TLocalItem::Declaracao);
const TObjetosItem ObjetosFundo = ObjetosDoItem(TLocalItem::Fundo);
const TObjetosItem ObjetosJudicial = ObjetosDoItem(TLocalItem::Judicial);

// The identification of a court process in the 2006 layout: its lawyer given, its number made of
// letters and digits only, and no more letters than digits. What the identifier's own rules have
// reported already is not repeated.
void RegistraErrosProcesso(const TAnexoFC& Anexo, TErros& Erros) {
    const QString Fonte = Anexo.GetFonteDK();
    const QString Zero = QStringLiteral("0");
    const quint8 Onde = ObjetosFundo.Ni;
    if (Anexo.Advogado.GetNi().trimmed().isEmpty())
        RegistraEntrada(Erros, 304, GravidadeAviso, Onde, Fonte, Zero);
    const auto Conta = TProcessoNi::ContaCaracteres(Anexo.GetDeclarante()->GetNi());
    if (Conta.Outros > 0 && !Contem(Erros, 305))
        RegistraEntrada(Erros, 305, GravidadeErro, Onde, Fonte, Zero);
    if (Conta.Digitos < Conta.Letras && !Contem(Erros, 306))
        RegistraEntrada(Erros, 306, GravidadeErro, Onde, Fonte, Zero);
}

// ---- the walk

// What the parts of the walk share: the sink and its list, the run's item count, and how the part
// ended so far.
class TPasseio {
public:
    TPasseio(TErros& Erros, IVerificadorPendencias& Verificador, int& Contador)
        : Erros(Erros), Verificador(Verificador), Contador(Contador) {}

    // The checks of a source on each of its items, after the item's own.
    using TVerificacaoItem = std::function<void(const TVeltItem&)>;
    // The entries of a source without items; false when the section then gets no line at all.
    using TSemItens = std::function<bool()>;

    void Marca(TSituacaoVerificacao Situacao) { Resultado.Situacao = std::max(Resultado.Situacao, Situacao); }

    // A stop request ends the walk as interrupted.
    bool Para() {
        const bool Parada = Verificador.GetParada();
        if (Parada)
            Marca(TSituacaoVerificacao::Interrompida);
        return Parada;
    }

    // The collections set these flags when the database fails them; whatever they read since is
    // not the whole declaration.
    bool Falhou() {
        if (ErroBancoDeclaracao || ErroBancoPrincipal)
            Marca(TSituacaoVerificacao::Falhou);
        return Resultado.Situacao == TSituacaoVerificacao::Falhou;
    }

    // Hands the entries of the list to the sink, counting them.
    void Lista() {
        for (quint16 i = 0; i < Erros.QtdeErros(); ++i)
            ++(Erros.GetErro(i)->Gravidade == GravidadeErro ? Resultado.Erros : Resultado.Avisos);
        Verificador.AdicionaErros();
    }

    void Linha(QStringView Codigo, QStringView Titulo) {
        Verificador.AdicionaLinha(Codigo.toString().append(Titulo));
    }

    // A section whose entries are all in the list: "10" and the entries, or "20"; then a blank row.
    void Secao(QStringView Titulo) {
        if (Erros.QtdeErros() > 0) {
            Linha(CodigoLinha::SecaoComPendencias, Titulo);
            Lista();
        } else {
            Linha(CodigoLinha::SecaoSemPendencias, Titulo);
        }
        Verificador.AdicionaLinha({});
    }

    // Reads the collection from its first row into Objeto and treats each row, until the end or a
    // stop request (looked at before every row).
    template <class T, class F> void Percorre(TColecao& Colecao, T& Objeto, F&& Trata) {
        if (Para())
            return;
        Colecao.CarregaPrimeiro(Objeto);
        while (!Colecao.NoFim() && !Para()) {
            Trata();
            Colecao.CarregaProximo(Objeto);
        }
    }

    // The annexes of one kind, each loaded into an object of its own before any is verified:
    // freeing an annex's items ends the transaction that the list is read in. Court annexes are
    // read on with the reading that always takes the lawyer.
    std::vector<std::unique_ptr<TAnexoFC>> LeAnexos(TVelt& Velt, TColecaoAnexo& Colecao, quint8 Tipo) {
        std::vector<std::unique_ptr<TAnexoFC>> Lidos;
        if (Para())
            return Lidos;
        Colecao.PreparaConsultaTipo(Tipo);
        auto Anexo = std::make_unique<TAnexoFC>(&Velt, Tipo);
        Colecao.CarregaPrimeiro(*Anexo);
        while (!Colecao.NoFim()) {
            Lidos.push_back(std::move(Anexo));
            Anexo = std::make_unique<TAnexoFC>(&Velt, Tipo);
            if (Tipo == AnexoJudicial)
                Colecao.CarregaProximoAlternativo(*Anexo);
            else
                Colecao.CarregaProximo(*Anexo);
        }
        return Lidos;
    }

    // Each annex of the kind under its heading, until the end or a stop request.
    template <class F> void VerificaAnexos(TVelt& Velt, TColecaoAnexo& Colecao, quint8 Tipo, F&& Cabecalho) {
        for (const std::unique_ptr<TAnexoFC>& Anexo : LeAnexos(Velt, Colecao, Tipo)) {
            if (Para())
                return;
            Erros.Limpa();
            Cabecalho(*Anexo);
            Resultado.Acumula(Anexo->VerificaAnexo(Erros, Verificador, Contador));
            Anexo->LimpaAnexo();
        }
    }

    // The items section of a source: every item in entry order, verified by its own rules and by
    // the source's, listed under Titulo ("10" before the first entry). A section that was not read
    // to its end never reads "20".
    void SecaoItens(TVelt* Velt, TVeltAnexo& Fonte, QStringView Titulo, const TVerificacaoItem& Verifica,
                    const TSemItens& SemItens) {
        bool Escrita = false;
        const auto Escreve = [&] {
            if (!Escrita)
                Linha(CodigoLinha::SecaoComPendencias, Titulo);
            Escrita = true;
            Lista();
        };
        int Lidos = 0;
        if (TColecaoVeltItem* Colecao = Velt ? Fonte.GetColecaoItens() : nullptr) {
            Colecao->DefineOrdem(TColecaoVeltItem::OrdemEntrada);
            Colecao->DefineLeituraInteira(true);
            Colecao->DefineModoSequencial(1);
            TVeltItem Item(Velt, &Fonte);
            // What the loaders object to, the rules report: it must not pile up in the
            // declaration's own list over a long run.
            TErros Carga;
            Item.SetErros(&Carga);
            Percorre(*Colecao, Item, [&] {
                ++Lidos;
                if (++Contador % 100 == 0) {
                    Verificador.SetaVerificados(Contador);
                    ProcessaMensagensPendentes();
                }
                Erros.Limpa();
                Item.VerificaItem(Erros);
                if (Verifica)
                    Verifica(Item);
                if (Erros.QtdeErros() > 0) {
                    Escreve();
                    Verificador.SetaVerificados(Contador);
                }
                Carga.Limpa();
            });
        } else {
            Marca(TSituacaoVerificacao::Falhou);
        }
        Resultado.Itens += Lidos;
        Verificador.SetaVerificados(Contador);
        bool TemLinha = true;
        // Items that could not be read are not items that are missing.
        if (Lidos == 0 && !Falhou() && Resultado.Concluida()) {
            Erros.Limpa();
            TemLinha = SemItens();
            if (Erros.QtdeErros() > 0)
                Escreve();
        }
        // A section without a line has no rows at all: not even its blank one.
        if (!TemLinha)
            return;
        if (!Escrita)
            Linha(Resultado.Concluida() ? CodigoLinha::SecaoSemPendencias : CodigoLinha::SecaoComPendencias,
                  Titulo);
        Verificador.AdicionaLinha({});
    }

    // The walk's result, with the sink's error count at its end.
    TResultadoVerificacao Fim() {
        Falhou();
        Resultado.NumErros = Verificador.GetNumErros();
        return Resultado;
    }

    TErros& Erros;
    IVerificadorPendencias& Verificador;
    int& Contador;
    TResultadoVerificacao Resultado;
};

} // namespace

TResultadoVerificacao TVelt::VerificaPendencias(TErros& Erros, IVerificadorPendencias& Verificador,
                                                int& Contador) {
    TPasseio Passeio(Erros, Verificador, Contador);
    const TCodigosDaVerificacao Codigos;
    // However the walk ends, it leaves none of the collections it used and tells the sink so.
    const auto Encerra = qScopeGuard([&] {
        ColecaoItens.reset();
        ColecaoAnexos.reset();
        TipoAnexoColecao = AnexoJudicial;
        Verificador.SetaConcluida(true);
    });
    const QString Fonte = GetFonteDK();
    const QString Ni = Declarante->GetNiFormatado();

    TipoAnexoColecao = AnexoFundo;
    ColecaoAnexos.reset();
    TColecaoAnexo* Anexos = GetColecaoAnexos();

    VerificaDeclarante(Erros);
    bool SemAnexos = true;
    if (Anexos) {
        const int Fundos = Anexos->ContaAnexosTipo(AnexoFundo);
        const int Processos = Anexos->ContaAnexosTipo(AnexoJudicial);
        SemAnexos = Fundos + Processos == 0;
        // A count that failed says nothing of the annexes.
        if (!Passeio.Falhou()) {
            if (Fundos == 0 && InAdmFC == 1 && NumeroAno(AnoRetencao) >= 2001)
                RegistraEntrada(Erros, 69, GravidadeAviso, Objeto::NaturezaDeclarante, Fonte, Ni, Ni);
            if (Processos == 0 && InAdvogado == 1 && NumeroAno(AnoRetencao) >= 2004)
                RegistraEntrada(Erros, Leiaute2006 ? 291 : 240, GravidadeErro, Objeto::AnexoJudicialAusente,
                                Fonte, Ni, Ni);
        }
    } else {
        Passeio.Marca(TSituacaoVerificacao::Falhou);
    }
    Passeio.Secao(TituloSecao::Declarante);

    Erros.Limpa();
    Responsavel.RegistraErros(Erros);
    Passeio.Secao(TituloSecao::Responsavel);

    if (Declarante->GetTipoNi() == NiCnpj) {
        Erros.Limpa();
        const QString Cpf = RespCnpj.GetNiFormatado();
        if (const quint16 Codigo = TCpf::ValidaCpf(RespCnpj.GetNi(), false))
            RegistraEntrada(Erros, Codigo, GravidadeErro, Objeto::CpfResponsavelCnpj, Fonte, Cpf, Cpf);
        Passeio.Secao(TituloSecao::ResponsavelCnpj);
    }

    Passeio.SecaoItens(this, *this, TituloSecao::Beneficiarios, {}, [&] {
        const auto Sem = [&](quint16 Codigo, quint8 Gravidade) {
            RegistraEntrada(Erros, Codigo, Gravidade, ObjetosDeclaracao.Codigo, Fonte, {});
        };
        if (NumeroAno(AnoRetencao) < 2001)
            Sem(155, GravidadeErro);
        else if (InRetific == u"R")
            Sem(SemAnexos || InAdmFC != 1 ? 154 : 156, GravidadeAviso);
        else if (SemAnexos || (InAdmFC != 1 && InAdvogado != 1))
            Sem(154, GravidadeErro);
        else if (InAdmFC == 1)
            Sem(156, GravidadeAviso);
        else
            return false; // court deposits only: their annexes hold the beneficiaries
        return true;
    });
    ColecaoItens.reset();

    if (NumeroAno(AnoRetencao) >= 2001 && InAdmFC == 1 && Anexos)
        Passeio.VerificaAnexos(*this, *Anexos, AnexoFundo, [&](const TAnexoFC& Anexo) {
            const TContribuinte& Fundo = *Anexo.GetDeclarante();
            Verificador.AdicionaCabecalhoFundo(Fundo.GetNiFormatado(), Fundo.Nome.GetTexto());
        });

    ColecaoAnexos.reset();
    TipoAnexoColecao = AnexoJudicial;
    if (NumeroAno(AnoRetencao) >= 2004 && InAdvogado == 1) {
        if (TColecaoAnexo* Processos = GetColecaoAnexos())
            Passeio.VerificaAnexos(*this, *Processos, AnexoJudicial, [&](TAnexoFC& Anexo) {
                Anexo.CodigoProcesso.clear();
                const TContribuinte& Processo = *Anexo.GetDeclarante();
                Verificador.AdicionaCabecalhoProcesso(Processo.GetNiFormatado(), Processo.Nome.GetTexto(),
                                                      Leiaute2006);
            });
        else
            Passeio.Marca(TSituacaoVerificacao::Falhou);
    }
    return Passeio.Fim();
}

TResultadoVerificacao TAnexoFC::VerificaAnexo(TErros& Erros, IVerificadorPendencias& Verificador,
                                              int& Contador) {
    TPasseio Passeio(Erros, Verificador, Contador);
    const TCodigosDaVerificacao Codigos;
    const bool Judicial = GetTipoAnexo() == AnexoJudicial;
    const bool Leiaute2006 = Velt && Velt->GetLeiaute2006();
    const QString Fonte = GetFonteDK();

    Erros.Limpa();
    VerificaIdentificacao(Erros);
    if (Judicial && Leiaute2006)
        RegistraErrosProcesso(*this, Erros);
    Passeio.Secao(!Judicial     ? TituloSecao::IdentificacaoFundo
                  : Leiaute2006 ? TituloSecao::IdentificacaoProcesso
                                : TituloSecao::IdentificacaoAdvogado);

    bool PrimeiroItem = true;
    const auto Verifica = [&](const TVeltItem& Item) {
        if (!Judicial) {
            const TBeneficiarioVelt& Beneficiario = Item.Beneficiario;
            if (Beneficiario.GetTipoNi() == NiCnpj &&
                Beneficiario.GetRaizCnpj() == GetDeclarante()->GetRaizCnpj())
                RegistraEntrada(Erros, 249, GravidadeErro, ObjetosFundo.Ni, Fonte, Item.GetItemDK(),
                                Beneficiario.GetNiFormatado());
        } else if (Leiaute2006) {
            // Every item of a process is of the process's court: the code of its first item.
            const QString Codigo = Item.CodigoRetencao.GetCodRetencao();
            if (PrimeiroItem)
                CodigoProcesso = Codigo;
            else if (Codigo != CodigoProcesso)
                RegistraEntrada(Erros, CodigoProcesso == CodigoJusticaFederal ? 313 : 314, GravidadeErro,
                                ObjetosJudicial.Ni, Fonte, Item.GetItemDK());
        }
        PrimeiroItem = false;
    };
    const auto SemItens = [&] {
        RegistraEntrada(Erros,
                        !Judicial     ? 153
                        : Leiaute2006 ? 289
                                      : 232,
                        GravidadeErro, Judicial ? ObjetosJudicial.Codigo : ObjetosFundo.Codigo, Fonte, {});
        return true;
    };
    Passeio.SecaoItens(Velt, *this,
                       !Judicial     ? TituloSecao::BeneficiariosFundo
                       : Leiaute2006 ? TituloSecao::BeneficiariosProcesso
                                     : TituloSecao::BeneficiariosAdvogado,
                       Verifica, SemItens);
    ColecaoItens.reset();
    return Passeio.Fim();
}

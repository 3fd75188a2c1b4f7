#include "ArqComprovante.h"

#include "Comprovante.h"
#include "Erros.h"
#include "IBColecao.h"
#include "IBColecaoBeneficiario.h"
#include "IBColecaoComprovante.h"
#include "IBColecaoComprovantePF.h"
#include "LeitorLinhas.h"
#include "Progresso.h"
#include "ResultadosArquivos.h"
#include "Util.h"
#include "Velt.h"
#include "VeltItem.h"

#include <QDir>

#include <algorithm>
#include <limits>

namespace {

// Where each money field of the line goes, in the order the fields are set.
struct TDestino {
    int Campo;
    TMonetario& (*Valor)(TComprovantePF&);
};

// clang-format off
const TDestino Destinos[] = {
    {2,  [](TComprovantePF& C) -> TMonetario& { return C.QuadroTributaveis.PrevOficial; }},
    {3,  [](TComprovantePF& C) -> TMonetario& { return C.QuadroTributaveis.PrevPrivada; }},
    {4,  [](TComprovantePF& C) -> TMonetario& { return C.QuadroTributaveis.PensaoAlim; }},
    {5,  [](TComprovantePF& C) -> TMonetario& { return C.QuadroIsentos.Mais65; }},
    {6,  [](TComprovantePF& C) -> TMonetario& { return C.QuadroIsentos.Diarias; }},
    {7,  [](TComprovantePF& C) -> TMonetario& { return C.QuadroIsentos.Pensao; }},
    {8,  [](TComprovantePF& C) -> TMonetario& { return C.QuadroIsentos.Lucro; }},
    {9,  [](TComprovantePF& C) -> TMonetario& { return C.QuadroIsentos.Microempresa; }},
    {10, [](TComprovantePF& C) -> TMonetario& { return C.QuadroIsentos.PDV; }},
    {12, [](TComprovantePF& C) -> TMonetario& { return C.QuadroIsentos.IsentoOutros; }},
};
// clang-format on

void Junta(QString& Mensagem, const QString& Texto) {
    if (!Mensagem.isEmpty())
        Mensagem += QStringLiteral("; ");
    Mensagem += Texto;
}

// The file field is held to the ceiling only; line 01 of box 4 has the lower exemption of its year,
// which the statement page enforces as well.
quint16 LimiteDoValor(const TMonetario& Valor, quint16 Codigo) {
    if (Codigo != 0)
        return Codigo;
    try {
        Valor.VerificaLimite(Valor.GetValorComSinal());
    } catch (const TErro& Erro) {
        return Erro.Codigo;
    }
    return 0;
}

constexpr int CampoNi = 1;
constexpr int CampoTextoOutros = 11;
constexpr int CampoInfoCompl = 13;

const QString TextoNaoConsta = QStringLiteral("Beneficiário não consta da Velt.");
const QString TextoSoFinanceiros = QStringLiteral("Beneficiário possui apenas rendimentos financeiros.  "
                                                  "Este programa não emite comprovante de rendimentos "
                                                  "financeiros.");
const QString TextoDuplicado = QStringLiteral("Beneficiário duplicado no arquivo.");
const QString TextoTamanhoInvalido = QStringLiteral("Tamanho de Linha Inválido: ");

constexpr int ResultadoDuplicado = 3;

} // namespace

TArqComprovante::TArqComprovante(TVelt& Velt, const QString& Arquivo) : Velt(Velt), Arquivo(Arquivo) {}

TArqComprovante::~TArqComprovante() {
    // The statement refers to the beneficiary.
    Comprovante.reset();
    Beneficiario.reset();
}

QString TArqComprovante::ObtemNomeLog() const {
    const QString Raiz = Velt.GetDeclarante()->GetNi().left(8);
    const bool SoDigitos = Raiz.size() == 8 && std::all_of(Raiz.begin(), Raiz.end(),
                                                           [](QChar c) { return c >= u'0' && c <= u'9'; });
    return SoDigitos ? Raiz : NomeLogSemNi.toString();
}

QString TArqComprovante::ObtemMensagemResultado(int Resultado) const {
    if (Resultado == ErroAberturaArquivo)
        return TErro::MontaMensagem(ErroAberturaArquivo, QDir::toNativeSeparators(Arquivo));
    return Resultado == 0 ? QString() : TErro::MontaMensagem(Resultado, {});
}

bool TArqComprovante::FalhouBanco() const {
    return !ErroBancoAntes && ErroBancoDeclaracao;
}

void TArqComprovante::IniciaLote() {
    if (!Beneficiario) {
        ErrosBeneficiario = std::make_unique<TErros>();
        Beneficiario = std::make_unique<TBeneficiarioVelt>(&Velt);
        // The beneficiary's refusals are the line's, not the declaration's.
        Beneficiario->SetErros(ErrosBeneficiario.get());
        Comprovante = std::make_unique<TComprovantePF>(Beneficiario.get());
    }
    ColecaoBeneficiario = Velt.GetColecaoBeneficiarios();
    ColecaoComprovante = Velt.GetColecaoComprovantes();
    ErroBancoAntes = ErroBancoDeclaracao;
    if (ColecaoBeneficiario) {
        ColecaoBeneficiario->DefineModoSequencial(0);
        ColecaoBeneficiario->DefineModoInterativo(0);
    }
    if (ColecaoComprovante)
        ColecaoComprovante->GetColecaoPF().DefineModoInterativo(0);
}

void TArqComprovante::EncerraLote() {
    if (ColecaoComprovante) {
        TColecaoComprovantePF& ColecaoPF = ColecaoComprovante->GetColecaoPF();
        // The saves of the batch since its last commit.
        ColecaoPF.SalvaAlteracoesRetendo();
        ColecaoPF.DefineModoInterativo(1);
    }
    if (ColecaoBeneficiario)
        ColecaoBeneficiario->DefineModoInterativo(1);
}

QString TArqComprovante::DefineValores() {
    QString Mensagem;
    for (const TDestino& Destino : Destinos) {
        TMonetario& Valor = Destino.Valor(*Comprovante);
        const quint16 Codigo =
            LimiteDoValor(Valor, Valor.SetTextoArquivo(Registro.ObtemCampo(Destino.Campo)));
        if (Codigo == 0)
            continue;
        Junta(Mensagem, QString::fromUtf16(TRegistroComprovante::Campo(Destino.Campo)->Rotulo) +
                            QStringLiteral(": ") + TErro::ObtemMensagem(Codigo));
    }
    Comprovante->QuadroIsentos.IsentoTextoOutros.SetTexto(
        TRegistroComprovante::RetiraBrancosFinais(Registro.ObtemCampo(CampoTextoOutros)));
    Comprovante->InfoCompl.SetTexto(
        TRegistroComprovante::RetiraBrancosFinais(Registro.ObtemCampo(CampoInfoCompl)));
    return Mensagem;
}

TArqComprovante::TResultadoLinha TArqComprovante::Verifica(QString& Mensagem) {
    ErrosBeneficiario->Limpa();
    Beneficiario->LimpaTudo();
    Beneficiario->CarregaNi(Registro.ObtemCampo(CampoNi));
    // The file's own text is beside the message in the report: the message goes without it.
    for (quint16 i = 0; i < ErrosBeneficiario->QtdeErros(); ++i)
        Junta(Mensagem, TErro::ObtemMensagem(ErrosBeneficiario->GetErro(i)->Codigo));
    if (!Mensagem.isEmpty())
        return TResultadoLinha::Recusada;

    const QString Chave = Beneficiario->GetNi();
    if (!ColecaoBeneficiario->LocalizaBeneficiario(*Beneficiario)) {
        if (FalhouBanco())
            return TResultadoLinha::FalhaBanco;
        Mensagem = TextoNaoConsta;
        return TResultadoLinha::Recusada;
    }
    // The collection clears what it reads when the declaration's summary counts no beneficiary,
    // which a summary not yet computed does; the statement is the line's beneficiary's all the same.
    if (Beneficiario->GetNi() != Chave)
        Beneficiario->CarregaNi(Chave);
    Comprovante->Limpa();
    ColecaoComprovante->CarregaComprovante(*Comprovante);
    if (FalhouBanco())
        return TResultadoLinha::FalhaBanco;
    // What was stored reads as unchanged: only what the line changes is written.
    Comprovante->SetModificado(false);
    if (!Comprovante->TemRendimentos()) {
        Mensagem = TextoSoFinanceiros;
        return TResultadoLinha::Recusada;
    }

    Mensagem = DefineValores();
    if (!Mensagem.isEmpty())
        return TResultadoLinha::Recusada;
    // A statement equal to the stored one is not written, so the database cannot tell a repeated
    // beneficiary; the identifiers of this run can.
    if (Importados.contains(Chave)) {
        Mensagem = TextoDuplicado;
        return TResultadoLinha::Recusada;
    }
    const int Resultado = ColecaoComprovante->SalvaComprovante(*Comprovante);
    if (Resultado == 0 || FalhouBanco())
        return TResultadoLinha::FalhaBanco;
    if (Resultado == ResultadoDuplicado) {
        Mensagem = TextoDuplicado;
        return TResultadoLinha::Recusada;
    }
    Importados.insert(Chave);
    return TResultadoLinha::Importada;
}

int TArqComprovante::Importa(IProgresso* Gauge, const bool* Cancelar) {
    QtdeImportados = 0;
    QtdeRejeitados = 0;
    NumeroLinha = 0;
    Importados.clear();

    TLeitorLinhas Leitor;
    if (!Leitor.Abre(Arquivo))
        return ErroAberturaArquivo;
    const int Maximo =
        int(std::min<qint64>(Leitor.TamanhoArquivo() / TamanhoLinhaArquivo, std::numeric_limits<int>::max()));
    const auto Mostra = [&](qint64 Posicao) {
        if (Gauge)
            Gauge->DefinePosicao(int(std::min<qint64>(Posicao, Maximo)));
    };
    if (Gauge)
        Gauge->DefineFaixa(0, Maximo);
    Mostra(0);

    IniciaLote();
    // Without the collections or the error files nothing could be told: stop before any change.
    if (!ColecaoBeneficiario || !ColecaoComprovante || !Log.CriaArquivos(ObtemNomeLog())) {
        EncerraLote();
        return ErroGravacaoArquivo;
    }

    int Resultado = 0;
    const auto Rejeita = [&](const QString& Mensagem, const QString& Texto) {
        ++QtdeRejeitados;
        // A refusal that cannot be recorded would be lost: the disk is full or gone.
        if (!Log.RegistraErro(NumeroLinha, Mensagem, Texto))
            Resultado = ErroGravacaoArquivo;
    };
    QString Linha;
    qint64 Tamanho = 0;
    while (Resultado == 0 && !CancelamentoPedido(Cancelar) && Leitor.LeLinha(Linha, Tamanho)) {
        ++NumeroLinha;
        Mostra(NumeroLinha);
        ProcessaMensagensPendentes();
        if (Tamanho > Leitor.GetTamanhoMaximo()) {
            // Only the start of a line this long is kept, for the report.
            Rejeita(TextoTamanhoInvalido + QString::number(Tamanho),
                    Linha.left(TRegistroComprovante::TamanhoLinha));
            continue;
        }
        Registro.SetLinha(Linha);
        if (Registro.EstaVazio())
            continue;
        if (!Registro.EhValido()) {
            Rejeita(TextoTamanhoInvalido + QString::number(Tamanho), Registro.GetLinha());
            continue;
        }
        QString Mensagem;
        switch (Verifica(Mensagem)) {
        case TResultadoLinha::Importada:
            ++QtdeImportados;
            break;
        case TResultadoLinha::Recusada:
            Rejeita(Mensagem, Registro.GetLinha());
            break;
        case TResultadoLinha::FalhaBanco:
            Rejeita(TErro::ObtemMensagem(ErroGravacaoArquivo), Registro.GetLinha());
            Resultado = ErroGravacaoArquivo;
            break;
        }
    }
    // The file could not be read to its end.
    if (Resultado == 0 && Leitor.Erro())
        Resultado = ErroAberturaArquivo;
    EncerraLote();
    Leitor.Fecha();
    Mostra(Maximo);
    Log.Finaliza();
    return Resultado;
}

#include "ImportaVelt.h"

#include "AnexoFC.h"
#include "ArquivoVelt.h"
#include "Erros.h"
#include "IBColecaoAnexo.h"
#include "IBColecaoVelt.h"
#include "IBColecaoVeltItem.h"
#include "LogErros.h"
#include "Ni.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "RegistroTipo2.h"
#include "Velt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <memory>

namespace {

constexpr qint64 BytesPorLinhaEstimada = 728;
constexpr qint64 EspacoPorLinha = 340;
constexpr QStringView NomeLogSemNi = u"ErroNoNi";

bool SoDigitos(const QString& Texto) {
    return !Texto.isEmpty() && std::all_of(Texto.begin(), Texto.end(), [](QChar c) { return c.isDigit(); });
}

// One run of the import: the lines, the error pair and the declaration being filled.
class TImportacao {
public:
    TImportacao(const TParametrosImportacao& P, TContadoresImportacao& C)
        : P(P), C(C), Velt(*P.Alvo), Leitura(Velt, Linhas, Log, C) {
        Leitura.Decide = P.Decide;
    }
    ~TImportacao() { EncerraLotes(); }

    int Executa(QString& NomeLog);

private:
    void Erro(int Numero, const QString& Texto, bool Aviso = false) {
        const QString Mensagem = Aviso ? QStringLiteral(" AVISO: ") + ComPonto(Texto) : ComPonto(Texto);
        if (!Log.RegistraErro(Numero, Mensagem, Linhas.Linha()))
            Leitura.Falhou = true;
        ++(Aviso ? C.Avisos : C.LinhasRejeitadas);
    }
    void Rejeita(int Codigo, const QString& Parametro = {}) {
        Erro(Linhas.Numero(), TErro::MontaMensagem(Codigo, Parametro));
    }
    void Avisa(int Codigo, const QString& Parametro = {}) {
        Erro(Linhas.Numero(), TErro::MontaMensagem(Codigo, Parametro), true);
    }
    void Despacha();
    void LeDeclarante();
    void LeFundo();
    bool ArmaDeclaracao(bool Nova);
    // A record before any declarant record sets the declaration up by the declarant it names.
    bool ArmaPelaLinha(bool PelaLinha);
    void IniciaLote(TColecaoVeltItem* Colecao, bool CargaInicial);
    void EncerraLotes();

    const TParametrosImportacao& P;
    TContadoresImportacao& C;
    TVelt& Velt;
    TLinhasImportacao Linhas;
    TLogErros Log;
    TLeituraBeneficiarios Leitura;
    std::vector<TColecaoVeltItem*> Lotes;
    std::vector<std::unique_ptr<TAnexoFC>> Fundos;
    QString NomeLog;
    QString LinhaDeclarante;
    int NumeroLinhaDeclarante = 0;
    bool Armada = false;
    bool LeuFundo = false;
    bool FalhaBanco = false;
};

void TImportacao::IniciaLote(TColecaoVeltItem* Colecao, bool CargaInicial) {
    if (!Colecao || std::find(Lotes.begin(), Lotes.end(), Colecao) != Lotes.end())
        return;
    Colecao->DefineCargaInicial(CargaInicial ? 1 : 0);
    Colecao->DefineModoInterativo(0);
    Lotes.push_back(Colecao);
}

void TImportacao::EncerraLotes() {
    // Leaving batch mode completes the load and empties the work table, on every path.
    for (TColecaoVeltItem* Colecao : Lotes)
        Colecao->DefineModoInterativo(1);
    Lotes.clear();
}

bool TImportacao::ArmaDeclaracao(bool Nova) {
    try {
        if (Nova ? !P.Catalogo->IncluiDeclaracao(Velt) : !P.Catalogo->CarregaDeclaracao(Velt))
            return false;
    } catch (const TErro&) {
        Rejeita(ErroGravacaoArquivo);
        return false;
    }
    Armada = true;
    ++C.DeclaracoesImportadas;
    IniciaLote(Velt.GetColecaoItens(), Nova);
    if (NomeLog.isEmpty()) {
        const QString Ni = Velt.GetDeclarante()->GetNi();
        const QString Raiz = Velt.GetDeclarante()->GetTipoNi() == NiCpf ? Ni.left(9) : Ni.left(8);
        if (SoDigitos(Raiz)) {
            NomeLog = Raiz;
            Log.DefineNome(Raiz);
        }
    }
    return true;
}

void TImportacao::LeDeclarante() {
    const int S = P.Deslocamento;
    const bool Pessoa = Velt.GetDeclarante()->GetTipoNi() != 0 ? Velt.GetDeclarante()->GetTipoNi() == NiCpf
                                                               : Linhas.Caractere(34 - S) == u'1';
    const QString Ni = Pessoa ? Linhas.Trecho(13, 11).toString() : Linhas.Trecho(10, 14).toString();
    if (Pessoa ? TCpf::ValidaCpf(Ni, false) != 0 : TCnpj::ValidaCnpj(Ni, false, false) != 0)
        return Rejeita(Pessoa ? 76 : 77, Ni);
    const QString Atual = Velt.GetDeclarante()->GetNi();
    if (!Atual.isEmpty()) {
        if (Pessoa && Ni != Atual)
            return Rejeita(16);
        if (!Pessoa && Ni.left(12) != Atual.left(12))
            return Rejeita(17);
    }
    if (Armada)
        return Rejeita(Pessoa ? 16 : 17);

    const QChar Retificadora = Linhas.Caractere(32 - S);
    if (Retificadora != u'R' && Retificadora != u'O')
        Avisa(60);
    const QString Nome = Linhas.Trecho(43, 60).trimmed().toString().toUpper();
    if (Nome != Velt.GetDeclarante()->Nome.GetTexto().trimmed().toUpper())
        Avisa(9);
    const QString Ano =
        S == 2 ? QStringLiteral("19") + Linhas.Trecho(28, 2).toString() : Linhas.Trecho(28, 4).toString();
    if (Ano >= u"2001" && Ano <= u"2007" && Ano != Velt.GetAnoRetencao())
        Avisa(10, Velt.GetAnoRetencao());

    if (Atual.isEmpty())
        Velt.GetDeclarante()->CarregaNi(Ni);
    const bool Nova = Velt.GetVeltDK().isEmpty() && !P.Catalogo->ExisteDeclaracao(Velt);
    if (Nova)
        Velt.CarregaInRetific(Retificadora == u'R' ? QStringLiteral("R") : QStringLiteral("O"));
    if (!ArmaDeclaracao(Nova) && !Leitura.Falhou)
        FalhaBanco = true;
}

void TImportacao::LeFundo() {
    LeuFundo = true;
    const quint8 Natureza = Velt.GetNatDeclarante();
    if ((Natureza != 0 && Natureza != 3 && Natureza != 4) || !Velt.GetInAdmFC())
        return Rejeita(189);
    if (!Armada && !ArmaPelaLinha(false))
        return;
    TErros ErrosFundo;
    auto Fundo = std::make_unique<TAnexoFC>(&Velt, AnexoFundo);
    Fundo->SetErros(&ErrosFundo);
    Fundo->GetDeclarante()->CarregaNi(Linhas.Trecho(10, 14).toString());
    Fundo->GetDeclarante()->Nome.CarregaNome(Linhas.Trecho(43, 60).trimmed().toString());
    bool TemErros = false;
    QString Texto;
    ConcatenaErros(ErrosFundo, TemErros, Texto);
    if (TemErros)
        return Erro(Linhas.Numero(), Texto);
    if (!Velt.GetColecaoAnexos()->SalvaAnexo(*Fundo)) {
        FalhaBanco = true;
        return Rejeita(ErroGravacaoArquivo);
    }
    ++C.AnexosFundoIncluidos;
    IniciaLote(Fundo->GetColecaoItens(), false);
    Leitura.Fundo = Fundo.get();
    Fundos.push_back(std::move(Fundo));
}

bool TImportacao::ArmaPelaLinha(bool PelaLinha) {
    TContribuinte& Declarante = *Velt.GetDeclarante();
    if (PelaLinha && Declarante.GetNi().isEmpty()) {
        const bool Pessoa = Linhas.Trecho(10, 3) == u"000";
        const QString Ni = Pessoa ? Linhas.Trecho(13, 11).toString() : Linhas.Trecho(10, 14).toString();
        if (Pessoa ? TCpf::ValidaCpf(Ni, false) != 0 : TCnpj::ValidaCnpj(Ni, false, false) != 0) {
            Rejeita(Pessoa ? 76 : 77, Ni);
            return false;
        }
        Declarante.CarregaNi(Ni);
    }
    if (Declarante.GetNi().isEmpty()) {
        Erro(Linhas.Numero(), QStringLiteral("Registro sem o registro do declarante que o precede"));
        return false;
    }
    const bool Nova = Velt.GetVeltDK().isEmpty() && !P.Catalogo->ExisteDeclaracao(Velt);
    if (!ArmaDeclaracao(Nova)) {
        FalhaBanco = !Leitura.Falhou;
        return false;
    }
    return true;
}

void TImportacao::Despacha() {
    if (Linhas.Longa())
        return Rejeita(226);
    if (Linhas.Trecho(1, 4) == u"VELT")
        return;
    const QChar Tipo = Linhas.Caractere(9);
    switch (Tipo.unicode()) {
    case u'1':
        LinhaDeclarante = Linhas.Linha();
        NumeroLinhaDeclarante = Linhas.Numero();
        return LeDeclarante();
    case u'2':
        if (!Armada && !ArmaPelaLinha(true)) {
            ++C.RegistrosDescartados;
            return;
        }
        return TRegistroTipo2::Le(Leitura);
    case u'4':
        return LeFundo();
    case u'5':
        return TRegistroTipo5::Le(Leitura);
    case u'3':
    case u'6':
    case u'9':
        if (!P.ArquivoEntrega)
            Avisa(26);
        return;
    default:
        if (Linhas.Vazia() || P.ArquivoEntrega)
            return;
        return Rejeita(27);
    }
}

int TImportacao::Executa(QString& NomeLogSaida) {
    if (!Linhas.Abre(P.Arquivo))
        return ErroAberturaArquivo;
    const qint64 Estimadas = Linhas.TamanhoArquivo() / BytesPorLinhaEstimada;
    const qint64 Livre = P.EspacoLivre ? P.EspacoLivre() : QStorageInfo(ObtemPastaDados()).bytesAvailable();
    if (Livre < Estimadas * EspacoPorLinha)
        return ErroEspacoDisco;
    if (!Log.CriaArquivos(NomeLogSemNi.toString()))
        return ErroGravacaoArquivo;

    qint64 Posicao = 0;
    const bool Cancelou = [&] {
        while (!Leitura.Falhou && !FalhaBanco) {
            if (P.Cancelar && *P.Cancelar)
                return true;
            if (!Linhas.Avanca())
                break;
            if (P.Indicador)
                P.Indicador(std::min(++Posicao, Estimadas), Estimadas);
            QCoreApplication::processEvents();
            Despacha();
        }
        return false;
    }();
    const bool Parou = Cancelou || Leitura.Falhou || FalhaBanco || Linhas.Erro();
    if (Linhas.Erro())
        TErro::ExibeMensagem(QStringLiteral("Erro de acesso ao arquivo."), mtError, mbOK, 0);
    if (Velt.GetInAdmFC() == 1 && !LeuFundo && !Parou) {
        if (!Log.RegistraErro(NumeroLinhaDeclarante,
                              QStringLiteral(" AVISO: ") + ComPonto(TErro::ObtemMensagem(66)),
                              LinhaDeclarante))
            Leitura.Falhou = true;
        ++C.Avisos;
    }
    if (!Parou && P.Indicador)
        P.Indicador(Estimadas, Estimadas);
    EncerraLotes();
    Linhas.Fecha();
    Log.Finaliza();
    NomeLogSaida = Log.GetNome();
    // Only the text this program unpacked is its own to delete.
    if (P.ArquivoEntrega) {
        const QString Proprio = LocalizaArquivo(ObtemPastaDados(), NomeArquivoDeclaracao.toString());
        if (!Proprio.isEmpty() && QFileInfo(Proprio) == QFileInfo(P.Arquivo))
            QFile::remove(Proprio);
    }
    if (!Parou && Armada) {
        if (P.Rotulo)
            P.Rotulo(QStringLiteral("Atualizando índices ..."));
        if (TColecaoVeltItem* Colecao = Velt.GetColecaoItens())
            Colecao->AtualizaEstatisticas([&](int Percentual) {
                if (P.Indicador)
                    P.Indicador(Percentual, 100);
            });
    }
    return Leitura.Falhou || FalhaBanco ? ErroGravacaoArquivo : 0;
}

} // namespace

int TArquivoVelt::Importa(const TParametrosImportacao& Parametros, TContadoresImportacao& Contadores,
                          QString& NomeLog) {
    Contadores = {};
    NomeLog.clear();
    if (!Parametros.Alvo || !Parametros.Catalogo)
        return ErroAberturaArquivo;
    TImportacao Importacao(Parametros, Contadores);
    return Importacao.Executa(NomeLog);
}

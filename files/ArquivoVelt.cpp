#include "ArquivoVelt.h"

#include "ArquivoIni.h"
#include "Erros.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "TotaisGeracao.h"
#include "Util.h"
#include "Velt.h"

#include <QDateTime>

TArquivoVelt::TArquivoVelt()
    : ErrosTrabalho(std::make_unique<TErros>()), VeltTrabalho(std::make_unique<TVelt>()) {
    VeltTrabalho->SetErros(ErrosTrabalho.get());
    const QString Pasta = ObtemPastaDados();
    ApagaArquivo(Pasta, NomeArquivoRecibo.toString());
    Recibo = std::make_unique<TArquivoIni>(CaminhoArquivo(Pasta, NomeArquivoRecibo.toString()));
}

TArquivoVelt::~TArquivoVelt() = default;

void TArquivoVelt::GravaReciboIni(int QtdePF, int QtdePJ, TVelt& Velt, const TTotaisGeracao& Totais) {
    const auto Grava = [this](const char* Secao, const char* Chave, const QString& Valor) {
        Recibo->GravaTexto(QString::fromLatin1(Secao), QString::fromLatin1(Chave), Valor);
    };
    const TContribuinte& Declarante = *Velt.GetDeclarante();
    const TNatureza* Natureza = Velt.GetNatureza();
    Grava("Declarante", "IN_PF_PJ",
          Declarante.GetTipoNi() == NiCpf ? QStringLiteral("1") : QStringLiteral("2"));
    Grava("Declarante", "NR_DECLAR", Declarante.GetNiFormatado());
    Grava("Declarante", "NM_DECLAR", Declarante.Nome.GetTexto());
    Grava("Declarante", "TP_DECLAR", Natureza ? QString::number(Natureza->GetCodigo()) : QString());

    TResponsavel& Responsavel = *Velt.GetResponsavel();
    Grava("Responsavel", "NM_RESP", Responsavel.Nome.GetTexto());
    Grava("Responsavel", "CPF_RESP", Responsavel.GetNiFormatado());
    Grava("Responsavel", "TEL_RESP", Responsavel.Telefone.Numero.GetTextoFormatado());
    Grava("Responsavel", "FAX_RESP", Responsavel.Fax.Numero.GetTextoFormatado());
    Grava("Responsavel", "EMAIL_RESP", Responsavel.Email.GetTexto());
    Grava("Responsavel", "DDD_RESP", Responsavel.Telefone.DDD.GetTexto());

    const QDateTime Agora = QDateTime::currentDateTime();
    Grava("Declaracao", "DT_GERACAO", Agora.date().toString(QStringLiteral("dd/MM/yyyy")));
    Grava("Declaracao", "HR_GERACAO", Agora.time().toString(QStringLiteral("hh:mm:ss")));
    Grava("Declaracao", "NR_BENEF_PF", QString::number(QtdePF));
    Grava("Declaracao", "NR_BENEF_PJ", QString::number(QtdePJ));

    Grava("Valores", "VL_REND", TextoValorRecibo(Totais.Rendimento));
    Grava("Valores", "VL_DEDUC", TextoValorRecibo(Totais.Deducao));
    Grava("Valores", "VL_IMPOSTO", TextoValorRecibo(Totais.Imposto));
    Grava("ValoresSJ", "VL_COMP_AT", TextoValorRecibo(Totais.CompensacaoAnoCalendario));
    Grava("ValoresSJ", "VL_COMP_ANT", TextoValorRecibo(Totais.CompensacaoAnosAnteriores));
    Grava("ValoresSJ", "VL_REND", TextoValorRecibo(Totais.RendimentoSuspenso));
    Grava("ValoresSJ", "VL_DEDUC", TextoValorRecibo(Totais.DeducaoSuspensa));
    Grava("ValoresSJ", "VL_IMPOSTO", TextoValorRecibo(Totais.ImpostoSuspenso));
    Grava("ValoresSJ", "VL_DEPOSITO", TextoValorRecibo(Totais.Depositos));

    const bool Especial = Velt.GetInEncerra() == 1;
    Grava("Declaracao", "AN_RETENCAO", Velt.GetAnoRetencao());
    Grava("Declaracao", "ENCERRA", Especial ? QStringLiteral("SIM") : QStringLiteral("NAO"));
    if (Especial) {
        Grava("Declaracao", "DT_EVENTO", Velt.GetDataEvento());
        Grava("Declaracao", "TP_EVENTO", QString::number(Velt.TipoEvento));
    }
    const QString Crc = PreencheZeros(qint64(CrcFinal()), 10);
    Grava("Declaracao", "CRC", Crc);
    Grava("Declaracao", "HASH_DECL", Crc);
}

#include "RegistroTipo1.h"

#include "AnexoFC.h"
#include "ArquivoIni.h"
#include "Erros.h"
#include "IBColecaoResumo.h"
#include "RegistroTipoLinha.h"
#include "Util.h"
#include "Velt.h"

namespace {

// From the stored summary of every source when there is a store, read now: a summary in memory may
// lag behind what an import has just saved.
bool TemValoresJudiciais(TVelt& Velt) {
    TColecaoResumo* Resumos = Velt.GetColecaoResumos();
    if (!Resumos)
        return Velt.GetResumoTotal()->TemValoresJudiciais();
    TResumo Total(&Velt);
    Total.Zera();
    Resumos->CarregaResumoTotal(Total);
    return Total.TemValoresJudiciais();
}

QChar Digito(int Valor) {
    return Valor >= 0 && Valor <= 9 ? QChar(u'0' + char16_t(Valor)) : QChar(u' ');
}

// The last Tamanho characters of the zeros followed by the text: a phone part without its leading zeros.
QString UltimosComZeros(const QString& Texto, int Tamanho) {
    return (QString(Tamanho, u'0') + Texto.trimmed()).right(Tamanho);
}

QString DataArquivo(const QString& DataEvento) {
    QString Data = DataEvento;
    Data.remove(u'/');
    return Data;
}

// The key of an establishment in the receipt work file: its establishment number and the check
// digits of its first 12 characters.
QString ChaveEstabelecimento(const QString& Identificador) {
    return TNi::ObtemFilial(Identificador, false) + TNiContribuinte::CalculaDVNi(Identificador.left(12));
}

} // namespace

quint16 RecusaProcesso(const QString& Identificador) {
    TErro(ErroProcessoInvalido, Identificador).Exibe();
    return ErroProcessoInvalido;
}

quint16 TRegistroTipo1::GravaLinhaUnica(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador,
                                        TLinhaRegistro& Linha, QChar Tipo) {
    Linha.Numera(Contador, Tipo);
    return GravaRegistro(Arquivo, Crc, Linha) ? RegistroGravado : ErroGravacaoArquivo;
}

quint16 TRegistroTipo1::Grava(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, TVelt& Velt,
                              const QString& ReciboRetificado, TArquivoIni* Recibo) {
    TContribuinte& Declarante = *Velt.GetDeclarante();
    const bool Pessoa = Declarante.GetTipoNi() == NiCpf;
    const bool Retificadora = Velt.GetInRetific() == u"R";
    Especial = Velt.GetInEncerra() == 1;
    const QString Identificador = Declarante.GetNiArquivo();

    TLinhaRegistro Linha;
    Linha.Texto(10, 14, Identificador);
    Linha.Texto(24, 4, u"VELT");
    Linha.Texto(28, 4, Velt.GetAnoRetencao());
    Linha.Caractere(32, Retificadora ? u'R' : u'O');
    Linha.Caractere(33, Especial ? u'2' : u'1');
    Linha.Caractere(34, Pessoa ? u'1' : u'2');
    Linha.Caractere(35, Pessoa ? QChar(u'9') : Digito(Velt.GetNatDeclarante()));
    Linha.Caractere(36, TemValoresJudiciais(Velt) ? u'1' : u'0');
    Linha.Texto(37, 4, u"2007");
    Linha.Caractere(41, Velt.GetInAdvogado() == 1 ? u'1' : u'0');
    Linha.Texto(43, 60, NomeArquivo(Declarante));
    Linha.Texto(103, 11, Velt.GetRespCnpj()->GetNi());
    if (Especial) {
        Linha.Texto(114, 8, DataArquivo(Velt.GetDataEvento()));
        if (Pessoa && Velt.TipoEvento > 0)
            Linha.Caractere(122, Digito(Velt.TipoEvento));
    }
    Linha.Texto(165, 12, ReciboRetificado);
    TResponsavel& Responsavel = *Velt.GetResponsavel();
    Linha.Texto(406, 11, Responsavel.GetNi());
    Linha.Texto(417, 60, NomeArquivo(Responsavel.Nome.GetTexto(), true));
    Linha.Texto(477, 2, u"00");
    Linha.Texto(479, 2, UltimosComZeros(Responsavel.Telefone.DDD.GetTexto(), 2));
    Linha.Texto(481, 8, UltimosComZeros(Responsavel.Telefone.Numero.GetTexto(), 8));
    Linha.Texto(489, 6, UltimosComZeros(Responsavel.Telefone.Ramal.GetTexto(), 6));
    Linha.Texto(495, 8, UltimosComZeros(Responsavel.Fax.Numero.GetTexto(), 8));
    Linha.Texto(503, 50, NomeArquivo(Responsavel.Email.GetTexto(), false));

    const quint16 Resultado = GravaLinhaUnica(Arquivo, Crc, Contador, Linha, u'1');

    const int N = Retificadora ? ++QtdeRetificadoras : ++QtdeOriginais;
    if (Recibo) {
        const TNatureza* Natureza = Velt.GetNatureza();
        const bool OrgaoPublico = Natureza && (Natureza->GetCodigo() == 1 || Natureza->GetCodigo() == 2);
        Recibo->GravaTexto(QStringLiteral("Declarante"), QStringLiteral("OrgaoPublico"),
                           OrgaoPublico ? QStringLiteral("1") : QStringLiteral("0"));
        const QString Numero = QString::number(N);
        Recibo->GravaTexto(Retificadora ? QStringLiteral("Retificadora") : QStringLiteral("Original"),
                           (Retificadora ? QStringLiteral("RE") : QStringLiteral("OR")) + Numero,
                           ChaveEstabelecimento(Identificador));
        Recibo->GravaTexto(Retificadora ? QStringLiteral("ExtRetificadora") : QStringLiteral("ExtOriginal"),
                           QStringLiteral("ENCERRA") + Numero,
                           Especial ? QStringLiteral("SIM") : QStringLiteral("NAO"));
        Recibo->GravaTexto(QStringLiteral("Declaracao"), QStringLiteral("TP_Arquivo"),
                           Retificadora ? QStringLiteral("R") : QStringLiteral("O"));
    }
    return Resultado;
}

quint16 TRegistroTipo4::Grava(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, TAnexoFC& Fundo,
                              TArquivoIni* Recibo) {
    TContribuinte& Declarante = *Fundo.GetDeclarante();
    const QString Identificador = IdentificadorFundo(Declarante);
    TLinhaRegistro Linha;
    Linha.Texto(10, 14, Identificador);
    Linha.Texto(43, 60, NomeArquivo(Declarante.Nome.GetTexto(), false));
    const quint16 Resultado = GravaLinhaUnica(Arquivo, Crc, Contador, Linha, u'4');

    ++QtdeFundos;
    QString& Raizes = RaizesFundos();
    if (Raizes.size() < 120)
        Raizes += Identificador.left(8);
    if (Recibo)
        Recibo->GravaTexto(QStringLiteral("Anexos"), QStringLiteral("CNPJ") + QString::number(QtdeFundos),
                           Declarante.GetNiFormatado());
    return Resultado;
}

quint16 TRegistroTipo7::Grava(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, TAnexoFC& Anexo) {
    TContribuinte& Declarante = *Anexo.GetDeclarante();
    TLinhaRegistro Linha;
    if (Anexo.GetVelt()->GetLeiaute2006()) {
        Linha.TextoZeros(10, 17, ProcessoAnexo(Declarante));
        const quint8 TipoAdvogado = Anexo.Advogado.GetTipoNi();
        if (TipoAdvogado == NiCpf || TipoAdvogado == NiCnpj) {
            Linha.Caractere(65, TipoAdvogado == NiCpf ? u'1' : u'2');
            Linha.Texto(66, 14, Anexo.Advogado.GetNiArquivo());
        }
        Linha.Texto(80, 60, NomeArquivo(Anexo.Advogado.Nome.GetTexto(), true));
    } else {
        QString Identificador;
        if (!IdentificadorAnexoAntigo(Declarante, Identificador))
            return RecusaProcesso(Declarante.GetNi());
        Linha.Texto(10, 14, Identificador);
        Linha.Caractere(34, Declarante.GetTipoNi() == NiCpf ? u'1' : u'2');
        Linha.Texto(43, 60, NomeArquivo(Declarante));
    }
    return GravaLinhaUnica(Arquivo, Crc, Contador, Linha, u'7');
}

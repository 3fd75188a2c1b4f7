/*
 * Writes the declarant, fund annex and court annex lines. Each Grava fills a TLinhaRegistro at the
 * columns named by the layout constants, so the order of the field calls is free, and hands it to
 * GravaLinhaUnica, which numbers and writes it. The CRC and the line counter pass by reference
 * from one writer to the next, so the calls must follow the order of the lines in the file. The
 * objects also keep counts between calls, which number the keys of the receipt work file.
 */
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

// A value outside 0 to 9 has no single digit and leaves its column blank.
QChar Digito(int Valor) {
    return Valor >= 0 && Valor <= 9 ? QChar(u'0' + char16_t(Valor)) : QChar(u' ');
}

// The last Tamanho characters of the zeros followed by the text: a phone part without its leading zeros.
QString UltimosComZeros(const QString& Texto, int Tamanho) {
    // With a width of 2, "011" becomes "00011" and then "11", while "5" becomes "005" and then
    // "05". An empty text gives all zeros, not blanks.
    return (QString(Tamanho, u'0') + Texto.trimmed()).right(Tamanho);
}

// Only the slashes go, the order of the parts stays: "31/12/2007" gives "31122007".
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

// The court annex writers of types 7, 8 and 9 return through here before their line is numbered,
// so a refused annex takes no sequence number and leaves the CRC alone.
quint16 RecusaProcesso(const QString& Identificador) {
    TErro(ErroProcessoInvalido, Identificador).Exibe();
    return ErroProcessoInvalido;
}

quint16 TRegistroTipo1::GravaLinhaUnica(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador,
                                        TLinhaRegistro& Linha, QChar Tipo) {
    // The number is part of the bytes that enter the CRC, so it has to be in place before
    // GravaRegistro runs.
    Linha.Numera(Contador, Tipo);
    return GravaRegistro(Arquivo, Crc, Linha) ? RegistroGravado : ErroGravacaoArquivo;
}

quint16 TRegistroTipo1::Grava(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, TVelt& Velt,
                              const QString& ReciboRetificado, TArquivoIni* Recibo) {
    TContribuinte& Declarante = *Velt.GetDeclarante();
    const bool Pessoa = Declarante.GetTipoNi() == NiCpf;
    const bool Retificadora = Velt.GetInRetific() == u"R";
    // Kept in the object, not in a local, because it stays readable after the call; each call sets
    // it again.
    Especial = Velt.GetInEncerra() == 1;
    const QString Identificador = Declarante.GetNiArquivo();

    namespace L = LeiauteTipo1;
    TLinhaRegistro Linha;
    Linha.Texto(L::Identificador, Identificador);
    Linha.Texto(L::Sistema, u"VELT");
    Linha.Texto(L::AnoCalendario, Velt.GetAnoRetencao());
    Linha.Caractere(L::Retificadora, Retificadora ? u'R' : u'O');
    Linha.Caractere(L::Situacao, Especial ? u'2' : u'1');
    Linha.Caractere(L::TipoDeclarante, Pessoa ? u'1' : u'2');
    // A person gets the fixed code 9. Other declarants get their own nature code, or a blank when
    // it is not a single digit.
    Linha.Caractere(L::Natureza, Pessoa ? QChar(u'9') : Digito(Velt.GetNatDeclarante()));
    Linha.Caractere(L::ValoresJudiciais, TemValoresJudiciais(Velt) ? u'1' : u'0');
    Linha.Texto(L::AnoLeiaute, u"2007");
    Linha.Caractere(L::AnexoJudicial, Velt.GetInAdvogado() == 1 ? u'1' : u'0');
    Linha.Texto(L::Nome, NomeArquivo(Declarante));
    Linha.Texto(L::ResponsavelCnpj, Velt.GetRespCnpj()->GetNi());
    // The event date belongs to a special situation only. The event type needs more: the declarant
    // must be a person and TipoEvento above zero, as zero stands for no type to write.
    if (Especial) {
        Linha.Texto(L::DataEvento, DataArquivo(Velt.GetDataEvento()));
        if (Pessoa && Velt.TipoEvento > 0)
            Linha.Caractere(L::TipoEvento, Digito(Velt.TipoEvento));
    }
    Linha.Texto(L::ReciboRetificado, ReciboRetificado);
    TResponsavel& Responsavel = *Velt.GetResponsavel();
    Linha.Texto(L::CpfResponsavel, Responsavel.GetNi());
    Linha.Texto(L::NomeResponsavel, NomeArquivo(Responsavel.Nome.GetTexto(), true));
    Linha.Texto(L::PrefixoDDD, u"00");
    // The phone parts are padded with zeros to the width of their own layout field, so a changed
    // width in the layout needs no change here.
    Linha.Texto(L::DDD, UltimosComZeros(Responsavel.Telefone.DDD.GetTexto(), L::DDD.Tamanho));
    Linha.Texto(L::Telefone, UltimosComZeros(Responsavel.Telefone.Numero.GetTexto(), L::Telefone.Tamanho));
    Linha.Texto(L::Ramal, UltimosComZeros(Responsavel.Telefone.Ramal.GetTexto(), L::Ramal.Tamanho));
    Linha.Texto(L::Fax, UltimosComZeros(Responsavel.Fax.Numero.GetTexto(), L::Fax.Tamanho));
    Linha.Texto(L::Email, NomeArquivo(Responsavel.Email.GetTexto(), false));

    const quint16 Resultado = GravaLinhaUnica(Arquivo, Crc, Contador, Linha, u'1');

    // Originals and rectifying declarations are numbered apart, each from 1. A run of original,
    // rectifying, original gives the keys OR1, RE1 and OR2, and the matching ENCERRA1, ENCERRA1
    // and ENCERRA2 in their two Ext sections.
    const int N = Retificadora ? ++QtdeRetificadoras : ++QtdeOriginais;
    if (Recibo) {
        const TNatureza* Natureza = Velt.GetNatureza();
        // Nature codes 1 and 2 count as a public body; a declaration without a nature gets "0".
        const bool OrgaoPublico = Natureza && (Natureza->GetCodigo() == 1 || Natureza->GetCodigo() == 2);
        Recibo->GravaTexto(QStringLiteral("Declarante"), QStringLiteral("OrgaoPublico"),
                           OrgaoPublico ? QStringLiteral("1") : QStringLiteral("0"));
        const QString Numero = QString::number(N);
        Recibo->GravaTexto(Retificadora ? QStringLiteral("Retificadora") : QStringLiteral("Original"),
                           (Retificadora ? QStringLiteral("RE") : QStringLiteral("OR")) + Numero,
                           ChaveEstabelecimento(Identificador));
        // The number is the same N as in the key above, which is what ties the special situation
        // flag to its establishment.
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
    Linha.Texto(LeiauteTipo4::Identificador, Identificador);
    Linha.Texto(LeiauteTipo4::Nome, NomeArquivo(Declarante.Nome.GetTexto(), false));
    const quint16 Resultado = GravaLinhaUnica(Arquivo, Crc, Contador, Linha, u'4');

    ++QtdeFundos;
    // A reference to a string shared beyond this object: the roots pile up over the calls, in the
    // order in which the funds are written.
    QString& Raizes = RaizesFundos();
    // Once the string fills the header field no more roots are added, but the fund is still
    // written, counted and given its CNPJ key.
    if (Raizes.size() < LeiauteCabecalho::RaizesFundos.Tamanho)
        Raizes += Identificador.left(TamanhoRaizCnpj);
    if (Recibo)
        Recibo->GravaTexto(QStringLiteral("Anexos"), QStringLiteral("CNPJ") + QString::number(QtdeFundos),
                           Declarante.GetNiFormatado());
    return Resultado;
}

quint16 TRegistroTipo7::Grava(TArquivoTexto& Arquivo, int32_t& Crc, int& Contador, TAnexoFC& Anexo) {
    TContribuinte& Declarante = *Anexo.GetDeclarante();
    TLinhaRegistro Linha;
    // The two layouts identify the annex differently: the 2006 one by a process number filled with
    // zeros, together with the lawyer, the older one by an identifier with its type and name.
    if (Anexo.GetVelt()->GetLeiaute2006()) {
        namespace L = LeiauteProcesso;
        Linha.TextoZeros(L::Processo, ProcessoAnexo(Declarante));
        const quint8 TipoAdvogado = Anexo.Advogado.GetTipoNi();
        // With any other identifier type both the lawyer's type and number are left out, while the
        // name below is still written.
        if (TipoAdvogado == NiCpf || TipoAdvogado == NiCnpj) {
            Linha.Caractere(L::TipoAdvogado, TipoAdvogado == NiCpf ? u'1' : u'2');
            Linha.Texto(L::Advogado, Anexo.Advogado.GetNiArquivo());
        }
        Linha.Texto(L::NomeAdvogado, NomeArquivo(Anexo.Advogado.Nome.GetTexto(), true));
    } else {
        QString Identificador;
        if (!IdentificadorAnexoAntigo(Declarante, Identificador))
            return RecusaProcesso(Declarante.GetNi());
        Linha.Texto(LeiauteTipo7::Identificador, Identificador);
        // Only a CPF is marked 1; a process number that fits the columns gets 2, like a CNPJ.
        Linha.Caractere(LeiauteTipo7::TipoIdentificador, Declarante.GetTipoNi() == NiCpf ? u'1' : u'2');
        Linha.Texto(LeiauteTipo7::Nome, NomeArquivo(Declarante));
    }
    return GravaLinhaUnica(Arquivo, Crc, Contador, Linha, u'7');
}

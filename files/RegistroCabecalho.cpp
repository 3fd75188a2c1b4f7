#include "RegistroCabecalho.h"

#include "Erros.h"
#include "IBColecaoVelt.h"
#include "RegistroTipoLinha.h"
#include "TotaisGeracao.h"
#include "Util.h"
#include "Velt.h"

#include <limits>

TRegistroCabecalho::TRegistroCabecalho(TColecaoVelt* Catalogo, const QString& Estabelecimento,
                                       const QString& UF, const TVelt& Velt)
    : UF(UF) {
    const TContribuinte& Declarante = *Velt.GetDeclarante();
    const bool Pessoa = Declarante.GetTipoNi() == NiCpf;
    Nome = NomeArquivo(Declarante);
    if (Pessoa) {
        Tipo = u'1';
        Natureza = u'9';
        const QString Cpf = Declarante.GetNiArquivo().mid(3);
        Identificador = Cpf + QStringLiteral("   ");
        CpfResponsavel = Cpf;
        Retificadora = Velt.GetInRetific() == u"R" ? u'1' : u'0';
        Especial = Velt.GetInEncerra() == 1 ? u'2' : u'1';
        return;
    }
    Natureza = QString::number(Velt.GetNatDeclarante()).at(0);
    const QString Filial = Estabelecimento.trimmed();
    if (Filial.isEmpty()) {
        Identificador = Declarante.GetNiArquivo();
    } else {
        const QString Base = Declarante.GetNi().left(8) + CompletaZeros(Filial, 4);
        Identificador = Base + TCnpj::CalculaDVCnpj(Base);
    }
    if (!Catalogo)
        return;
    TVelt Estabelecida;
    Estabelecida.GetDeclarante()->CarregaNi(Identificador);
    Estabelecida.CarregaAnoRetencao(Velt.GetAnoRetencao());
    if (!Catalogo->ExisteDeclaracao(Estabelecida) || !Catalogo->CarregaAtual(Estabelecida))
        return;
    Retificadora = Estabelecida.GetInRetific() == u"R" ? u'1' : u'0';
    CpfResponsavel = Estabelecida.GetRespCnpj()->GetNi();
    Especial = Estabelecida.GetInEncerra() == 1 ? u'2' : u'1';
}

void TRegistroCabecalho::DefineTotais(const TTotaisGeracao& Totais, int Quantidade) {
    try {
        Total = Totais.TotalCabecalho();
    } catch (const EErroTotalizacao&) {
        // Monta refuses it.
        Total = std::numeric_limits<qint64>::max();
    }
    QtdeBeneficiarios = Quantidade;
}

quint16 TRegistroCabecalho::Monta(const TVelt& Velt, QString& Cabecalho, const QString& ReciboRetificado) {
    QString& Raizes = RaizesFundos();
    const qint64 Centavos = Total / (TMonetario::Escala / 100);
    if (Centavos > MaximoCentavosCampo) {
        Raizes.clear();
        Cabecalho.clear();
        TErro::ExibeMensagem(EErroTotalizacao::Texto(), mtError, mbOK, 0);
        return ErroTotalizacao;
    }
    TLinhaRegistro Linha(Tamanho);
    Linha.Texto(1, 12, u"VELT    2007");
    Linha.Texto(13, 4, Velt.GetAnoRetencao());
    Linha.Texto(17, 4, u"1780");
    Linha.Caractere(21, Retificadora);
    Linha.Texto(22, 14, Identificador);
    Linha.Caractere(36, Tipo);
    Linha.Texto(37, 3, u"130");
    Linha.Texto(40, 60, Nome);
    Linha.Texto(100, 2, UF);
    Linha.Caractere(112, u'1');
    Linha.Texto(113, 11, CpfResponsavel);
    Linha.Caractere(125, Natureza);
    Linha.Texto(126, 10, ReciboRetificado.left(10));
    Linha.Caractere(136, u'1');
    Linha.Caractere(137, Especial);
    Linha.Numero(138, 15, Centavos);
    if (Velt.GetInEncerra() == 1) {
        QString Data = Velt.GetDataEvento();
        Linha.Texto(153, 8, Data.remove(u'/'));
        if (Tipo == u'1' && Velt.TipoEvento > 0 && Velt.TipoEvento <= 9)
            Linha.Caractere(161, QChar(u'0' + Velt.TipoEvento));
    }
    Linha.Texto(162, 120, Raizes);
    Linha.Texto(345, 4, u"2007");
    Linha.Numero(349, 9, QtdeBeneficiarios);
    Raizes.clear();
    Cabecalho = Linha.Texto();
    return RegistroGravado;
}

/*
 * Builds the fixed-width header line of a delivery file. The constructor settles who is declaring
 * and the flags, DefineTotais stores the amount and the count, and Monta places everything at the
 * layout's columns. Monta also takes the text held by RaizesFundos and empties it whether it
 * succeeds or refuses, so one header's roots do not reach the next.
 */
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
    // A person's flags come from Velt itself and the catalog is not consulted; a company keeps the
    // default Tipo '2' and goes on below.
    if (Pessoa) {
        Tipo = u'1';
        Natureza = u'9';
        const QString Cpf = Declarante.GetNiArquivo().mid(3);
        // The three characters skipped in front return as blanks behind, so the identifier keeps
        // its length with the CPF at the left.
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
        // Another establishment shares the declarant's eight-character root but has its own check
        // digits, so they are calculated anew from root and number.
        const QString Base = Declarante.GetNi().left(8) + CompletaZeros(Filial, 4);
        Identificador = Base + TCnpj::CalculaDVCnpj(Base);
    }
    // Without a catalog, or when the declaration is not found or not loaded, the defaults stand:
    // not rectifying, no special situation, responsible CPF empty.
    if (!Catalogo)
        return;
    TVelt Estabelecida;
    // The search object gets just the identifier and the year; the three fields below are read
    // after CarregaAtual has filled it.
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
    // Total is in TMonetario units; the integer division brings it to cents and drops any fraction
    // of a cent.
    const qint64 Centavos = Total / (TMonetario::Escala / 100);
    if (Centavos > MaximoCentavosCampo) {
        Raizes.clear();
        Cabecalho.clear();
        TErro::ExibeMensagem(EErroTotalizacao::Texto(), mtError, mbOK, 0);
        return ErroTotalizacao;
    }
    namespace L = LeiauteCabecalho;
    TLinhaRegistro Linha(Tamanho);
    Linha.Texto(L::Sistema, u"VELT");
    Linha.Texto(L::Versao, u"2007");
    Linha.Texto(L::AnoCalendario, Velt.GetAnoRetencao());
    Linha.Texto(L::Receita, u"1780");
    Linha.Caractere(L::Retificadora, Retificadora);
    Linha.Texto(L::Identificador, Identificador);
    Linha.Caractere(L::TipoDeclarante, Tipo);
    Linha.Texto(L::Programa, u"130");
    Linha.Texto(L::Nome, Nome);
    Linha.Texto(L::UF, UF);
    Linha.Caractere(L::MarcaCpf, u'1');
    Linha.Texto(L::CpfResponsavel, CpfResponsavel);
    Linha.Caractere(L::Natureza, Natureza);
    Linha.Texto(L::ReciboRetificado, ReciboRetificado.left(L::ReciboRetificado.Tamanho));
    Linha.Caractere(L::MarcaSituacao, u'1');
    Linha.Caractere(L::Situacao, Especial);
    Linha.Numero(L::Total, Centavos);
    if (Velt.GetInEncerra() == 1) {
        QString Data = Velt.GetDataEvento();
        // The column takes the digits alone: 15/03/2007 becomes 15032007. The local copy is needed
        // because remove changes the string in place.
        Linha.Texto(L::DataEvento, Data.remove(u'/'));
        // The type has one column, so just 1 to 9 can be written, and just for a person; otherwise
        // the column is left alone.
        if (Tipo == u'1' && Velt.TipoEvento > 0 && Velt.TipoEvento <= 9)
            Linha.Caractere(L::TipoEvento, QChar(u'0' + Velt.TipoEvento));
    }
    Linha.Texto(L::RaizesFundos, Raizes);
    Linha.Texto(L::AnoLeiaute, u"2007");
    Linha.Numero(L::QtdeBeneficiarios, QtdeBeneficiarios);
    // Raizes is a reference to the shared text, so it can be emptied only after its field has been
    // written.
    Raizes.clear();
    Cabecalho = Linha.Texto();
    return RegistroGravado;
}

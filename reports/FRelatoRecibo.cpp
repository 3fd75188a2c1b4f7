/*
 * Prints delivery receipts and, where the reception data call for them, a penalty notice, a
 * summons and a payment form. ImprimeRecibos uses one form for the whole list: for each file it
 * resets the state, fills the labels from the receipt file and Entrega, lays the report out once
 * to count its pages and again to print it. PreencheRecibo comes before the other fillers because
 * it sets Ano, and DataOcorrencia must be set before PreenchePagamento. While a pass runs, the
 * band handlers decide what follows from the page where the signature block landed.
 */
#include "FRelatoRecibo.h"
#include "ArquivoIni.h"
#include "Brasao.h"
#include "Cp1252.h"
#include "Dll.h"
#include "Erros.h"
#include "ExecucaoRelatorio.h"
#include "InstanciaUnica.h"
#include "Monetario.h"
#include "NomesArquivos.h"
#include "NumeroRecibo.h"
#include "Pastas.h"
#include "TextosNotificacao.h"
#include "Util.h"
#include "UtilImpressora.h"

#include <QDate>
#include <QPainter>
#include <QPrinter>

#include <array>
#include <cmath>
#include <cstdlib>

TFoRelatoRecibo* FoRelatoRecibo = nullptr;

namespace {

constexpr qreal Largura = 718; // inside the margins of A4 portrait

// Holds the function that prints the payment form. It returns a reference so that DefineDarfPreto
// can assign through it; the static is set to DarfPreto on first use.
TFuncaoDarfPreto& FuncaoDarf() {
    static TFuncaoDarfPreto f = &DarfPreto;
    return f;
}

// clang-format off
struct TPrazo {
    QStringView Ano;
    QStringView PrazoFinal;
    QStringView DataOcorrencia;
};
// 2007 has no occurrence date of its own yet: the day after its final date stands in, as the
// other years have it.
constexpr TPrazo Prazos[] = {
    {u"2001", u"28/02/2002", u"01/03/2002"},
    {u"2002", u"28/02/2003", u"01/03/2003"},
    {u"2003", u"27/02/2004", u"01/03/2004"},
    {u"2004", u"28/02/2005", u"01/03/2005"},
    {u"2005", u"24/02/2006", u"01/03/2006"},
    {u"2006", u"16/02/2007", u"21/02/2007"},
    {u"2007", u"28/02/2008", u"01/03/2008"},
};
// clang-format on

QFont Fonte(int Pontos, bool Negrito = false) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(Pontos);
    f.setBold(Negrito);
    return f;
}

// The height follows the font's line spacing, so a label of any size holds one line. The band owns
// the element; the returned pointer is just for filling it later.
TRotulo* Rotulo(TBanda& Banda, qreal X, qreal Y, qreal L, const QString& Texto = {}, int Pontos = 8,
                bool Negrito = false, int Alinhamento = Qt::AlignLeft) {
    TRotulo& r = Banda.Adiciona<TRotulo>({X, Y, L, MetricaReferencia(Fonte(Pontos, Negrito)).lineSpacing()});
    r.Texto = Texto;
    r.Fonte = Fonte(Pontos, Negrito);
    r.Alinhamento = Alinhamento;
    return &r;
}

TForma* Regua(TBanda& Banda, qreal Y) {
    TForma& f = Banda.Adiciona<TForma>({0, Y, Largura, 2});
    f.Tipo = TForma::LinhaHorizontal;
    return &f;
}

// The caller picks the memo class, plain or justified, and gets back its own type.
template <class M> M* Memo(TBanda& Banda, const QRectF& Area, int Pontos) {
    M& m = Banda.Adiciona<M>(Area);
    m.Fonte = Fonte(Pontos);
    return &m;
}

// The arms at the head of the notice and the summons, in black and grey.
QImage Brasao() {
    return FiguraBrasao(96, Qt::black, QColor(230, 230, 230), Qt::black);
}

// The head of the notice and of the summons: the arms, the agency, the title, then who is
// identified (Nome, Ni) at Y and the row of the lavratura's headings and values at YColunas.
void Cabecalho(TBanda& Banda, const QString& Titulo, const QString& TituloIdentificacao, qreal Y,
               TRotulo*& Nome, TRotulo*& Ni, qreal YColunas, const QString& UltimaColuna,
               TRotulo** const (&Valores)[6]) {
    Banda.Adiciona<TImagemRelatorio>({0, 0, 48, 48}).Figura = Brasao();
    Rotulo(Banda, 60, 2, 400, QStringLiteral("Ministério da Orvane"), 9, true);
    Rotulo(Banda, 60, 17, 400, QStringLiteral("Secretaria da Kovar do Brasil"), 9, true);
    Rotulo(Banda, 60, 32, 500, Titulo, 11, true);
    Rotulo(Banda, 0, Y, 400, TituloIdentificacao, 7, true);
    Nome = Rotulo(Banda, 0, Y + 13, 500);
    Rotulo(Banda, 520, Y, 198, QStringLiteral("INSCRIÇÃO NO CPF/CNPJ"), 7, true);
    Ni = Rotulo(Banda, 520, Y + 13, 198);
    // clang-format off
    const struct { const char16_t* Titulo; qreal X; qreal L; } Colunas[6] = {
        {u"EXERC.", 0, 55}, {u"ANO-CAL.", 58, 60}, {u"LOCAL/MUNICÍPIO", 122, 130},
        {u"DATA/HORA/ENTREGA", 256, 150}, {u"Nº DO RECIBO", 410, 140}, {nullptr, 554, 164}};
    // clang-format on
    for (int i = 0; i < 6; ++i) {
        // The column with a null title takes UltimaColuna, the heading that differs between notice
        // and summons. Each entry of Valores is the address of a form field, which receives the
        // value label 12 below its heading. Taking the array by reference to exactly six entries
        // makes a list of another length a compile error.
        Rotulo(Banda, Colunas[i].X, YColunas, Colunas[i].L,
               Colunas[i].Titulo ? QString::fromUtf16(Colunas[i].Titulo) : UltimaColuna, 7, true);
        *Valores[i] = Rotulo(Banda, Colunas[i].X, YColunas + 12, Colunas[i].L);
    }
}

// Text of the NC line's cents as reais.
QString Reais(qint64 Centavos) {
    // TMonetario counts in hundredths of a cent, hence the factor: 12345 cents become 1234500 and
    // print as "123,45".
    return TMonetario::FormataValor(Centavos * 100, 2, true);
}

// Turns "20070330" into "30/03/2007". Text of any other length is returned trimmed, so a blank
// field gives an empty date.
QString DataDeAnoMesDia(const QString& Texto) {
    if (Texto.size() != 8)
        return Texto.trimmed();
    return Texto.mid(6, 2) + u'/' + Texto.mid(4, 2) + u'/' + Texto.left(4);
}

QString Dois(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

// The notice and summons numbers: "1", the declaration's ten digits in an order of each number's
// own, the last digit of the declarant's identifier, and the number's check digits.
QString NumeroLavratura(const QString& Hash, const QString& Ni, const std::array<int, 10>& Ordem,
                        bool Intimacao) {
    // Cutting to the last ten characters and padding with zeros on the left guarantees ten of
    // them, so the indexes 0 to 9 in Ordem are all valid. With "1234567890" the notice's order
    // gives "0192837465" and the summons' order "5647382910".
    const QString Digitos = Hash.right(10).rightJustified(10, u'0');
    QString Base = QStringLiteral("1");
    for (int i : Ordem)
        Base += Digitos[i];
    QString Identificador = Ni;
    Identificador.remove(u'-').remove(u'.').remove(u'/');
    // An empty identifier contributes "0", as back() must not be called on an empty string.
    Base += Identificador.isEmpty() ? QChar(u'0') : Identificador.back();
    // The check digits are worked out over the twelve characters gathered so far: the leading "1",
    // ten digits and the identifier's last one.
    return Base + (Intimacao ? TNumeroIntimacao::CalculaDVIntimacao(Base)
                             : TNumeroNotificacao::CalculaDVNotificacao(Base));
}
// Each order holds every index from 0 to 9 once, so no digit is lost or repeated. The summons'
// order is the notice's read backwards, which gives the two documents of one declaration different
// numbers.
constexpr std::array<int, 10> OrdemNotificacao = {9, 0, 8, 1, 7, 2, 6, 3, 5, 4};
constexpr std::array<int, 10> OrdemIntimacao = {4, 5, 3, 6, 2, 7, 1, 8, 0, 9};

QByteArray Campo(const QString& Texto) {
    return ParaCp1252(Texto);
}

} // namespace

// The year is matched as text against the table. For a year outside it both outputs are cleared as
// well, so the dates of a previous receipt cannot remain in the caller's variables.
bool PrazosEntrega(const QString& Ano, QString& PrazoFinal, QString& DataOcorrencia) {
    for (const TPrazo& p : Prazos) {
        if (p.Ano == Ano) {
            PrazoFinal = p.PrazoFinal.toString();
            DataOcorrencia = p.DataOcorrencia.toString();
            return true;
        }
    }
    PrazoFinal.clear();
    DataOcorrencia.clear();
    return false;
}

qint64 TextoParaMoeda(const QString& Texto) {
    // The program's decimal separator is always the comma.
    QString t = Texto.trimmed();
    const qsizetype Ponto = t.indexOf(u'.');
    // A point counts as the decimal sign only when there is no comma: "1234.56" becomes "1234,56",
    // while "1.234,56" is left as it is.
    if (Ponto >= 0 && !t.contains(u','))
        t[Ponto] = u',';
    qint64 Valor = 0;
    // Text that does not convert counts as zero, so an unreadable amount neither stops the receipt
    // nor adds to a sum.
    return TMonetario::ConverteTexto(t, Valor) ? Valor : 0;
}

QString FormataMoedaTexto(const QString& Texto) {
    return TMonetario::FormataValor(TextoParaMoeda(Texto), 2, true);
}

void DefineDarfPreto(TFuncaoDarfPreto Funcao) {
    // A null pointer brings the built-in function back, so the holder is never left empty for
    // ImprimeDarf.
    FuncaoDarf() = Funcao ? Funcao : &DarfPreto;
}

// The bands after the detail form a chain, each the child of the one before: responsible person,
// observation, signature, notice, summons. A band in the middle is therefore folded to height 0
// when it has nothing to show, as switching it off would take its descendants with it.
TFoRelatoRecibo::TFoRelatoRecibo(QWidget* Dono)
    : QWidget(Dono), QRBand1(QRRelatoRecibo.Banda(TTipoBanda::CabecalhoPagina, 164)),
      QRBExtrato(QRRelatoRecibo.Banda(TTipoBanda::Titulo, 268)),
      QRBTitFundo(QRRelatoRecibo.Banda(TTipoBanda::CabecalhoColunas, 31)),
      QRBandEstabes(QRRelatoRecibo.Banda(TTipoBanda::Detalhe, 19)),
      QRBand4(QRRelatoRecibo.Banda(TTipoBanda::Sumario, 92)), CBObservacao(QRBand4.Filha(126)),
      CBAssinatura(CBObservacao.Filha(195)), CBAutoInfracao(CBAssinatura.Filha(652)),
      CBIntimacao(CBAutoInfracao.Filha(696)), QRBand2(QRRelatoRecibo.Banda(TTipoBanda::RodapePagina, 77)) {
    setObjectName(QStringLiteral("FoRelatoRecibo"));
    // The widget just carries the report; this attribute and the hide below keep it off the
    // screen.
    setAttribute(Qt::WA_DontShowOnScreen);
    hide();
    QRRelatoRecibo.setObjectName(QStringLiteral("QRRelatoRecibo"));
    QRRelatoRecibo.Titulo = QStringLiteral("Recibo de Entrega Velt 2007");
    QRRelatoRecibo.Papel = QPageSize(QPageSize::A4);
    QRRelatoRecibo.MargensMm = {10, 10, 10, 10};
    QRRelatoRecibo.PrimeiroCabecalho = true;
    QRRelatoRecibo.UltimoRodape = true;
    QRRelatoRecibo.ImprimeSeVazio = true;

    // Page header.
    TBanda& h = QRBand1;
    Rotulo(h, 0, 0, 400, QStringLiteral("MINISTÉRIO DA ORVANE"), 9, true);
    Rotulo(h, 0, 16, 400, QStringLiteral("SECRETARIA DA KOVAR DO BRASIL"), 9, true);
    Rotulo(h, 0, 32, 400, QStringLiteral("VELT - Velt 2007"), 9, true);
    Rotulo(h, 0, 54, 400, QStringLiteral("RECIBO DE ENTREGA"), 12, true);
    QRLExercicio = Rotulo(h, 418, 0, 300, {}, 8, true, Qt::AlignRight);
    QRLAno = Rotulo(h, 418, 15, 300, {}, 8, true, Qt::AlignRight);
    QRLTipo = Rotulo(h, 418, 30, 300, {}, 8, true, Qt::AlignRight);
    QRLSitEsp = Rotulo(h, 418, 45, 300, {}, 8, true, Qt::AlignRight);
    QRLData = Rotulo(h, 418, 60, 300, {}, 8, true, Qt::AlignRight);
    Rotulo(h, 0, 92, 400, QStringLiteral("Identificação do Declarante"), 9, true);
    QRLTitCnpjDeclar = Rotulo(h, 0, 112, 120);
    QRLNiDeclar = Rotulo(h, 120, 112, 300);
    QRLTitNomeDeclar = Rotulo(h, 0, 130, 120);
    QRLNomeDeclar = Rotulo(h, 120, 130, Largura - 120);
    QRShape9 = Regua(h, 156);

    // Extract.
    TBanda& e = QRBExtrato;
    Rotulo(e, 0, 0, 400, QStringLiteral("Extrato da Declaração"), 9, true);
    Rotulo(e, 0, 17, 400, QStringLiteral("Valores"), 8, true);
    // clang-format off
    const struct { const char16_t* Titulo; qreal Y; } Linhas[11] = {
        {u"01. Beneficiários PF  ", 35}, {u"02. Beneficiários PJ  ", 55}, {u"03. Rendimentos Tributáveis  ", 75},
        {u"04. Deduções  ", 95}, {u"05. Imposto Retido  ", 115},
        {u"06. Compensação Ano-Calendário por Decisão Judicial", 146},
        {u"07. Compensação Anos Anteriores por Decisão Judicial", 160},
        {u"08. Rendimentos Tributáveis  ", 193}, {u"09. Deduções  ", 208}, {u"10. IRRF", 223},
        {u"11. Depósito Judicial", 238}};
    // clang-format on
    for (int i = 0; i < 11; ++i) {
        // Caption and value share the row's top. MostraSubJudice later reads the tops of Itens[4]
        // and Itens[10] to size the band.
        TRotulo* t = Rotulo(e, 20, Linhas[i].Y, 450, QString::fromUtf16(Linhas[i].Titulo));
        Itens[i] = Rotulo(e, 478, Linhas[i].Y, 240, {}, 8, false, Qt::AlignRight);
        // Rows 06 to 11 are collected with their captions, so that the judicial part can be hidden
        // as a whole; the first five rows are left out and print on every receipt.
        if (i >= 5)
            SubJudice.insert(SubJudice.end(), {t, Itens[i]});
    }
    // Each heading a little below its rule, so that the rule does not touch its letters.
    SubJudice.push_back(Regua(e, 128));
    SubJudice.push_back(Rotulo(e, 0, 132, 400, QStringLiteral("Compensação Judicial"), 8, true));
    SubJudice.push_back(Regua(e, 175));
    SubJudice.push_back(
        Rotulo(e, 0, 179, 400, QStringLiteral("Tributação com Exigibilidade Suspensa"), 8, true));

    QRLTitFundo = Rotulo(QRBTitFundo, 0, 10, 500,
                         QStringLiteral("Fundos ou Clubes de Investimentos informados"), 8, true);
    // Five columns 140 apart and 136 wide: the last one ends at 20 + 560 + 136 = 716, inside the
    // 718 of the page.
    for (int i = 0; i < 5; ++i)
        QRLEstab[i] = Rotulo(QRBandEstabes, 20 + 140 * i, 2, 136);

    // Responsible person.
    TBanda& r = QRBand4;
    Regua(r, 0);
    Rotulo(r, 0, 6, 600, QStringLiteral("Dados da pessoa responsável pelo preenchimento da declaração"), 9,
           true);
    // clang-format off
    const struct { const char16_t* Titulo; qreal X, Y, L, LValor; TRotulo** Valor; } Responsavel[] = {
        {u"Nome:", 0, 26, 40, 660, &QRLNomeResp},      {u"CPF:", 0, 44, 40, 140, &QRLCpfResp},
        {u"DDD:", 190, 44, 35, 60, &QRLDddResp},       {u"Telefone:", 300, 44, 60, 120, &QRLTelResp},
        {u"Fax:", 500, 44, 30, 188, &QRLFaxResp},      {u"Correio Eletrônico:", 0, 62, 110, 600, &QRLEmailResp}};
    // clang-format on
    for (const auto& c : Responsavel) {
        // Each value starts where its caption's width ends, at X + L, and the table's last column
        // says which form field receives the label.
        Rotulo(r, c.X, c.Y, c.L, QString::fromUtf16(c.Titulo));
        *c.Valor = Rotulo(r, c.X + c.L, c.Y, c.LValor);
    }

    QRMemo1 = Memo<TMemo>(CBObservacao, {0, 6, Largura, 116}, 8);

    // Signature block: the access code's label decides on the rule above it, so it comes first.
    TBanda& a = CBAssinatura;
    QRLabel9 = Rotulo(a, 0, 10, 280, QStringLiteral("CÓDIGO DE ACESSO"), 9, true);
    QRSLinhaAssinatura = Regua(a, 0);
    QRLNiAcesso = Rotulo(a, 0, 30, 280);
    QRLNumRec = Rotulo(a, 0, 48, 280);
    QRLAssinatura =
        Rotulo(a, 300, 10, 418,
               QStringLiteral("Declaração recebida via internet pelo agente receptor TAVRIN"), 8, true);
    QRLDadosAssinatura = Rotulo(a, 300, 30, 418);
    QRLNumAssinatura = Rotulo(a, 300, 48, 418);
    QRLCertificado = Memo<TMemo>(a, {0, 80, Largura, 40}, 8);
    QRLNumeroControle = Rotulo(a, 0, 130, 400);

    // Penalty notice.
    TBanda& n = CBAutoInfracao;
    Cabecalho(n, QStringLiteral("NOTIFICAÇÃO DE LANÇAMENTO- Velt 2007"),
              QStringLiteral("IDENTIFICAÇÃO DO CONTRIBUINTE"), 58, QRLNIContribuinte, QRLNIContr, 92,
              QStringLiteral("Nº NOTIFICAÇÃO"),
              {&QRLExerc, &QRLAnoCal, &QRLUA, &QRLEmissao, &QRLRecibo, &QRLNotifica});
    QRLDadosDecl = Rotulo(n, 0, 126, Largura, {}, 7, true);
    TRotulo** Titulos[7] = {&QRDtEvento,  &QRPzoFinal, &QREntrDecl,       &QRAtrasoEntr,
                            &QRVl_ImpRet, &QRMulta,    &QRMultaAtrasoEntr};
    TRotulo** Dados[7] = {&QRLDtEvento,  &QRLPzoFinal, &QRLEntrDecl,     &QRLAtrasoEntr,
                          &QRLVl_ImpRet, &QRLMulta,    &QRLMulAtrasoEntr};
    // Seven rows 14 apart, from 142 to 226, which leaves the heading at 246 clear. Titulos and
    // Dados run in parallel, so row i pairs a caption with its value.
    for (int i = 0; i < 7; ++i) {
        *Titulos[i] = Rotulo(n, 0, 142 + 14 * i, 420);
        *Dados[i] = Rotulo(n, 428, 142 + 14 * i, 290, {}, 8, false, Qt::AlignRight);
    }
    // The other six captions depend on the kind of notice and are set by PreencheNotificacao.
    QRDtEvento->Texto = QStringLiteral("DATA DO EVENTO");
    Rotulo(n, 0, 246, 400, QStringLiteral("CRÉDITO TRIBUTÁRIO APURADO"), 7, true);
    Rotulo(n, 518, 246, 200, QStringLiteral("VALOR EM REAIS"), 7, true, Qt::AlignRight);
    QRVlsReais = Rotulo(n, 0, 260, 420);
    QRLVlsReais = Rotulo(n, 428, 260, 290, {}, 8, true, Qt::AlignRight);
    QRLabel25 = Rotulo(n, 0, 278, 400, {}, 8, true);
    QRMFatos = Memo<TMemoJustificado>(n, {0, 296, Largura, 178}, 7);
    QRMPgto = Memo<TMemoJustificado>(n, {0, 476, Largura, 144}, 7);
    QRLNomeAuditor = Rotulo(n, 0, 622, Largura, {}, 8, true);
    QRLCargoDelegado = Rotulo(n, 0, 636, Largura);
    // Taken once the notice is complete: an element added to this band after the loop would not be
    // in the list, and MostraNotificacao would not hide it. The list borrows the pointers, the
    // band owns the elements.
    for (const auto& Elemento : n.Elementos())
        ElementosNotificacao.push_back(Elemento.get());

    // Summons.
    TBanda& s = CBIntimacao;
    Rotulo(s, 0, 94, 400, QStringLiteral("2 - LAVRATURA"), 7, true);
    Cabecalho(
        s, QStringLiteral("INTIMAÇÃO - Velt 2007"), QStringLiteral("1 - IDENTIFICAÇÃO DO CONTRIBUINTE"), 58,
        QRLNMContrIntima, QRLCPFCNPJIntima, 108, QStringLiteral("Nº INTIMAÇÃO"),
        {&QRLExercIntima, &QRLAnoCalIntima, &QRLUAIntima, &QRLEmissaoIntima, &QRLReciboIntima, &QRLIntima});
    Rotulo(s, 0, 142, 400, QStringLiteral("3 - Dados da Velt"), 7, true);
    Rotulo(s, 0, 158, 400, QStringLiteral("Quant. de beneficiários informados no ano-calendário 2005"));
    QRLQtde2005 = Rotulo(s, 420, 158, 120, {}, 8, false, Qt::AlignRight);
    Rotulo(s, 0, 174, 400, QStringLiteral("Quant. de beneficiários informados no ano-calendário 2006"));
    QRLQtde2006 = Rotulo(s, 420, 174, 120, {}, 8, false, Qt::AlignRight);
    Rotulo(s, 0, 198, 600, QStringLiteral("4 - DESCRIÇÃO DOS FATOS E ENQUADRAMENTO LEGAL"), 7, true);
    QRMemo2 = Memo<TMemoJustificado>(s, {0, 212, Largura, 244}, 8);
    // The summons' paragraphs do not depend on the receipt, so they are set once here;
    // PreencheIntimacao fills in just the values.
    QRMemo2->Texto = ParagrafosIntimacao().join(u'\n');
    Rotulo(s, 0, 462, 400, QStringLiteral("5 - INTIMAÇÃO"), 7, true);
    QRMemo3 = Memo<TMemoJustificado>(s, {0, 476, Largura, 40}, 8);
    QRMemo3->Texto =
        QStringLiteral("Fica o sujeito passivo acima identificado INTIMADO a sanar ou justificar a(s) "
                       "irregularidade(s) apontada(s) no item 4, no prazo de 10 dias contados da "
                       "ciência desta Intimação.");
    Rotulo(s, 0, 530, 400, QStringLiteral("6 - AUDITOR-FISCAL DA KOVAR DO BRASIL"), 7, true);
    Rotulo(s, 0, 548, 60, QStringLiteral("Nome:"));
    QRLNomeAuditorIntima = Rotulo(s, 60, 548, 600);
    Rotulo(s, 0, 566, 60, QStringLiteral("Matrícula:"));
    QRLMatricIntima = Rotulo(s, 60, 566, 300);

    // Footer.
    TBanda& f = QRBand2;
    Regua(f, 0);
    Rotulo(f, 0, 10, 45, QStringLiteral("Página:"));
    TNumeroPagina& Pagina = f.Adiciona<TNumeroPagina>({45, 10, 25, 14});
    Pagina.Fonte = Fonte(8);
    Pagina.Alinhamento = Qt::AlignRight;
    // The total shown here comes from NumPaginas, handed over by the footer's before-print
    // handler.
    QRLabel12 = &f.Adiciona<TTotalPaginas>({74, 10, 60, 14});
    QRLabel12->Fonte = Fonte(8);
    QRLabel12->Prefixo = QStringLiteral("de ");
    QRLNumControleFooter = Rotulo(f, 418, 10, 300, {}, 8, false, Qt::AlignRight);

    QRRelatoRecibo.AntesImprimir = [this] { QRRelatoReciboBeforePrint(); };
    QRRelatoRecibo.NecessitaDados = [this] { return QRRelatoReciboNeedData(); };
    QRBand1.DepoisImprimir = [this](TBanda&) { QRBand1AfterPrint(); };
    QRBand2.AntesImprimir = [this](TBanda&, bool&) { QRBand2BeforePrint(); };
    QRBand2.DepoisImprimir = [this](TBanda&) { QRBand2AfterPrint(); };
    CBAssinatura.DepoisImprimir = [this](TBanda&) { CBAssinaturaAfterPrint(); };
    // Decided where the bands land, after any page break.
    QRMemo1->AoImprimir = [this](QString&) { PaginaObservacao = QRRelatoRecibo.PaginasAteAgora(); };
    // The rule above the signature block prints only when the block lands on another page than the
    // observation; on the same page it stays hidden.
    QRLabel9->AoImprimir = [this](QString&) {
        QRSLinhaAssinatura->Visivel = QRRelatoRecibo.PaginasAteAgora() != PaginaObservacao;
    };
    // Gives the new form the same starting state that each later receipt gets.
    IniciaArquivo();
}

TFoRelatoRecibo::~TFoRelatoRecibo() = default;

// Without an open receipt file each read yields its default, so the fillers need no test of their
// own.
QString TFoRelatoRecibo::Le(const QString& Secao, const QString& Chave, const QString& Padrao) const {
    return Recibo ? Recibo->LeTexto(Secao, Chave, Padrao) : Padrao;
}

// Undoes what one receipt leaves on the form before the next is read. Whatever a filler changes
// only under some condition has to be put back here, or it shows on the following receipt.
void TFoRelatoRecibo::IniciaArquivo() {
    Entrega.Limpa();
    Original.clear();
    ExtOriginal.clear();
    Retificadora.clear();
    ExtRetificadora.clear();
    Anexos.clear();
    // Brings back the detail and its heading, which QRRelatoReciboNeedData folds away for a
    // receipt without a list.
    ColapsaDetalhe(false);
    QRLCertificado->Texto.clear();
    QRMemo1->Texto = QStringLiteral("Atenção:");
    // PreencheAssinatura folds this band for the earliest years; 126 is the height it was created
    // with.
    CBObservacao.Altura = 126;
    QRMemo1->Visivel = true;
    // The signature data stays hidden until PreencheAssinatura has something to show in it.
    for (TRotulo* r : {QRLAssinatura, QRLDadosAssinatura, QRLNumAssinatura, QRLNumeroControle})
        r->Visivel = false;
    MostraPrazoFinal = MostraTituloPrazo = true;
    DataOcorrencia.clear();
    NumPaginas.clear();
}

void TFoRelatoRecibo::LeListas() {
    // Listas and Secoes run in parallel: index i ties a list to the section it is read from, so an
    // entry added to one needs its partner in the other and a new loop limit.
    QStringList* Listas[] = {&Original, &ExtOriginal, &Retificadora, &ExtRetificadora, &Anexos};
    const char16_t* Secoes[] = {u"Original", u"ExtOriginal", u"Retificadora", u"ExtRetificadora", u"Anexos"};
    for (int i = 0; i < 5; ++i) {
        // Cleared before the receipt is tested, so that without a receipt the lists are empty
        // rather than those of the one before.
        Listas[i]->clear();
        if (!Recibo)
            continue;
        const QString Secao = QString::fromUtf16(Secoes[i]);
        // The keys serve only to reach the values, which are kept in the order LeChaves gives
        // them.
        for (const QString& Chave : Recibo->LeChaves(Secao))
            *Listas[i] << Recibo->LeTexto(Secao, Chave, {});
    }
}

void TFoRelatoRecibo::MostraSubJudice(bool Mostra) {
    for (TElementoRelatorio* e : SubJudice)
        e->Visivel = Mostra;
    // The band ends 30 below the top of the last visible row: 238 + 30 = 268 with the judicial
    // part, 115 + 30 = 145 without it. The second height closes the gap the hidden rows would
    // leave.
    QRBExtrato.Altura = (Mostra ? Itens[10] : Itens[4])->Geometria.top() + 30;
}

// Fills the labels that depend on the receipt file alone. It runs before the other fillers, which
// read the Ano it stores.
void TFoRelatoRecibo::PreencheRecibo() {
    const QString Declarante = QStringLiteral("Declarante");
    const QString Declaracao = QStringLiteral("Declaracao");
    // "1" marks a person; when the entry is absent the declarant is treated as a company.
    const QString Pessoa = Le(Declarante, QStringLiteral("IN_PF_PJ"), QStringLiteral("2"));
    const bool PF = Pessoa == u"1";
    QRLTitCnpjDeclar->Texto = PF ? QStringLiteral("CPF:") : QStringLiteral("CNPJ:");
    QRLTitNomeDeclar->Texto = PF ? QStringLiteral("Nome:") : QStringLiteral("Nome Empresarial:");
    const QString TituloAcesso = PF ? QStringLiteral("CPF: ") : QStringLiteral("CNPJ: ");
    const QString Ni = Le(Declarante, QStringLiteral("NR_DECLAR"), QStringLiteral("E"));
    QRLNiDeclar->Texto = Ni;
    QRLNomeDeclar->Texto = Le(Declarante, QStringLiteral("NM_DECLAR"), QStringLiteral("E"));
    Ano = Le(Declaracao, QStringLiteral("AN_RETENCAO"), QStringLiteral("E"));
    QRLAno->Texto = QStringLiteral("Ano-Calendário: ") + Ano;

    const int NumeroDoAno = NumeroAno(Ano);
    QRLExercicio->Texto.clear();
    // Anything but "NAO" marks a closing declaration. Its exercise is the calendar year itself,
    // while an ordinary one gets the next year: 2006 prints "Exercício: 2006" when closing and
    // "Exercício: 2007" otherwise. A year that NumeroAno does not turn into a positive number
    // leaves the exercise empty.
    if (Le(Declaracao, QStringLiteral("Encerra"), QStringLiteral("NAO")) != u"NAO") {
        // For a declarant other than a company TP_EVENTO tells the two events apart, and "1", also
        // the default, means the closing of an estate.
        if (Pessoa != u"2")
            QRLSitEsp->Texto = Le(Declaracao, QStringLiteral("TP_EVENTO"), QStringLiteral("1")) == u"1"
                                   ? QStringLiteral("Encerramento de Espólio")
                                   : QStringLiteral("Saída Definitiva do País");
        else
            QRLSitEsp->Texto = QStringLiteral("Extinção");
        // This label belongs to the penalty notice; it is filled here, where the event date is
        // read, and cleared in the other branch.
        QRLDtEvento->Texto = Le(Declaracao, QStringLiteral("DT_EVENTO"));
        QRLData->Texto = QStringLiteral("Data do Evento: ") + QRLDtEvento->Texto;
        if (NumeroDoAno > 0)
            QRLExercicio->Texto = QStringLiteral("Exercício: ") + Ano;
    } else {
        QRLSitEsp->Texto.clear();
        QRLData->Texto.clear();
        QRLDtEvento->Texto.clear();
        if (NumeroDoAno > 0)
            QRLExercicio->Texto = QStringLiteral("Exercício: ") + QString::number(NumeroDoAno + 1);
    }
    // Without a default the entry reads as empty, so whatever is not "R" prints as an original
    // declaration.
    QRLTipo->Texto = Le(Declaracao, QStringLiteral("TP_Arquivo")) == u"R"
                         ? QStringLiteral("Tipo: Retificadora")
                         : QStringLiteral("Tipo: Original");

    Itens[0]->Texto = Le(Declaracao, QStringLiteral("NR_BENEF_PF"), QStringLiteral("0"));
    Itens[1]->Texto = Le(Declaracao, QStringLiteral("NR_BENEF_PJ"), QStringLiteral("0"));
    const char16_t* Valores[] = {u"VL_REND", u"VL_DEDUC", u"VL_IMPOSTO"};
    // The amounts pass through a number and back, so "1234.5" and "1.234,50" both print as
    // "1.234,50".
    for (int i = 0; i < 3; ++i)
        Itens[2 + i]->Texto = FormataMoedaTexto(
            Le(QStringLiteral("Valores"), QString::fromUtf16(Valores[i]), QStringLiteral("0,00")));
    // The order is that of rows 06 to 11, since value i goes to Itens[5 + i].
    const char16_t* ValoresSJ[] = {u"VL_COMP_AT", u"VL_COMP_ANT", u"VL_REND",
                                   u"VL_DEDUC",   u"VL_IMPOSTO",  u"VL_DEPOSITO"};
    qint64 Soma = 0;
    for (int i = 0; i < 6; ++i) {
        const qint64 Valor = TextoParaMoeda(
            Le(QStringLiteral("ValoresSJ"), QString::fromUtf16(ValoresSJ[i]), QStringLiteral("0")));
        Soma += Valor;
        Itens[5 + i]->Texto = TMonetario::FormataValor(Valor, 2, true);
    }
    // The judicial part appears when the six amounts add up to something other than zero.
    MostraSubJudice(Soma != 0);

    const QString Responsavel = QStringLiteral("Responsavel");
    QRLNomeResp->Texto = Le(Responsavel, QStringLiteral("NM_RESP"));
    QRLCpfResp->Texto = Le(Responsavel, QStringLiteral("CPF_RESP"));
    QRLEmailResp->Texto = Le(Responsavel, QStringLiteral("EMAIL_RESP"));
    QRLDddResp->Texto = Le(Responsavel, QStringLiteral("DDD_RESP"));
    QRLTelResp->Texto = Le(Responsavel, QStringLiteral("TEL_RESP"));
    QRLFaxResp->Texto = Le(Responsavel, QStringLiteral("FAX_RESP"));

    const QString Crc = Le(Declaracao, QStringLiteral("CRC"), QStringLiteral("0"));
    // The first ten characters are cut in pairs and joined with points: "1234567890" prints as
    // "12.34.56.78.90". Past the end of a shorter text mid gives an empty pair.
    QStringList Pares;
    for (int i = 0; i < 10; i += 2)
        Pares << Crc.mid(i, 2);
    QRLNumControleFooter->Texto = Pares.join(u'.');
    QRLNumeroControle->Texto = QRLNumControleFooter->Texto;
    // The number is the CRC followed by the check digits worked out from it; FormataRecibo then
    // changes the string in place, so the digits must be appended first.
    QString NumeroRecibo = Crc + TNumeroRecibo::CalculaDVRecibo(Crc);
    TNumeroRecibo::FormataRecibo(NumeroRecibo);
    QRLNumRec->Texto = QStringLiteral("Nº do Recibo: ") + NumeroRecibo;
    QRLNiAcesso->Texto = TituloAcesso + Ni;
}

QString TFoRelatoRecibo::DataHoraRecepcao() const {
    const TDadosRecibo& d = Entrega.DadosRecibo;
    return QStringLiteral("%1/%2/%3 - %4:%5:%6")
        .arg(Dois(d.Dia), Dois(d.Mes), QString::number(d.Ano), Dois(d.Hora), Dois(d.Minuto), Dois(d.Segundo));
}

// Fills in what is known only after delivery. ImprimeRecibos calls it when the receipt is found
// fit to print, after PreencheRecibo, as the observation's wording depends on Ano.
void TFoRelatoRecibo::PreencheAssinatura() {
    const TDadosRecibo& d = Entrega.DadosRecibo;
    for (TRotulo* r : {QRLAssinatura, QRLDadosAssinatura, QRLNumAssinatura, QRLNumeroControle})
        r->Visivel = true;
    QRLDadosAssinatura->Texto = QStringLiteral("em %1/%2/%3 às %4:%5:%6")
                                    .arg(Dois(d.Dia), Dois(d.Mes), QString::number(d.Ano), Dois(d.Hora),
                                         Dois(d.Minuto), Dois(d.Segundo));
    QRLNumAssinatura->Texto = d.NumeroControle;
    QRLCertificado->Texto = Entrega.TextoCertificado;
    // The notice and the summons carry the moment of reception as their date of issue.
    QRLEmissao->Texto = DataHoraRecepcao();
    QRLEmissaoIntima->Texto = QRLEmissao->Texto;

    QRMemo1->Texto.clear();
    // Without an observation the band folds away rather than switching off: the signature block
    // hangs on it.
    if (Ano < u"1999") {
        // Ano is compared as text, which for years of four digits gives the order of the numbers.
        // IniciaArquivo restores height and visibility for the next receipt.
        CBObservacao.Altura = 0;
        QRMemo1->Visivel = false;
        return;
    }
    // An impossible reception date leaves the consultation date at the calendar's zero day.
    const QDate Recepcao(d.Ano, d.Mes, d.Dia);
    // The result can be consulted seven days after reception, counted over month ends: 26/02/2007
    // gives 05/03/2007.
    const QDate Consulta = Recepcao.isValid() ? Recepcao.addDays(7) : QDate(1899, 12, 30);
    QStringList Linhas;
    Linhas << QStringLiteral("Esta declaração será processada posteriormente, estando sujeita à rejeição.")
           << QStringLiteral("A partir de ") + Consulta.toString(QStringLiteral("dd/MM/yyyy")) +
                  QStringLiteral(
                      ", consulte o resultado do processamento, acessando a página da Secretaria da "
                      "Kovar do Brasil")
           << u'(' + EnderecoAgencia() +
                  QStringLiteral(
                      ") e informando os dados contidos no Código de Acesso deste Recibo de Entrega.")
           << QString();
    // From 2002 on the observation also says that a later correction will ask for the receipt
    // number.
    if (Ano > u"2001")
        Linhas << QStringLiteral(
            "Para retificar esta declaração, caso não seja utilizada a certificação digital, "
            "será exigido o nº do recibo informado abaixo.");
    QRMemo1->Texto = Linhas.join(u'\n');
}

// Fills the penalty notice and the data of its payment form. Type "8" is the penalty for an
// incorrect declaration; the other types are treated as late delivery. The captions are first set
// for late delivery and then overwritten where the type differs, so the order of the blocks
// matters.
void TFoRelatoRecibo::PreencheNotificacao() {
    const TDadosRecibo& d = Entrega.DadosRecibo;
    const QString Tipo = d.TipoNotificacao;
    const bool Incorreta = Tipo == u"8";
    const QString Ni = Le(QStringLiteral("Declarante"), QStringLiteral("NR_DECLAR"), QStringLiteral("E"));
    const QString Hash = Le(QStringLiteral("Declaracao"), QStringLiteral("HASH_DECL"), QStringLiteral("0"));
    QRLNIContribuinte->Texto =
        Le(QStringLiteral("Declarante"), QStringLiteral("NM_DECLAR"), QStringLiteral("E"));
    QRLNIContr->Texto = Ni;
    const int NumeroDoAno = NumeroAno(Ano);
    const bool Encerra =
        Le(QStringLiteral("Declaracao"), QStringLiteral("Encerra"), QStringLiteral("NAO")) != u"NAO";
    // The same rule as on the receipt: a closing declaration keeps its own year, an ordinary one
    // takes the next.
    QRLExerc->Texto = NumeroDoAno > 0 ? (Encerra ? Ano : QString::number(NumeroDoAno + 1)) : QString();
    QRLAnoCal->Texto = Ano;
    QRLUA->Texto = d.UnidadeEmissora;
    // Built from HASH_DECL and its check digits, without the formatting that the number in the
    // signature block gets.
    QRLRecibo->Texto = Hash + TNumeroRecibo::CalculaDVRecibo(Hash);
    QRLNotifica->Texto = NumeroLavratura(Hash, Ni, OrdemNotificacao, false);

    QString PrazoFinal;
    // NoPrazo says that the year is in the table of deadlines, not that the delivery was in time.
    // The call also stores DataOcorrencia, which the payment text and the payment form use.
    const bool NoPrazo = PrazosEntrega(Ano, PrazoFinal, DataOcorrencia);
    QRLPzoFinal->Texto = PrazoFinal;
    QRLEntrDecl->Texto = d.DataEntrega;
    QRLMulta->Texto = d.CalculoMulta;
    // The penalty is held in cents. This text is reused for the total row and in the paragraphs
    // below, so it has to be set before them.
    QRLVlsReais->Texto = Reais(d.Multa);
    QRLMulAtrasoEntr->Texto = QStringLiteral("R$ ") + QRLVlsReais->Texto;

    // From here the wording is that of late delivery, which stands for a type that matches none of
    // the cases further down.
    QRPzoFinal->Texto = QStringLiteral("PRAZO FINAL DA ENTREGA");
    QREntrDecl->Texto = QStringLiteral("DATA DA ENTREGA DA DECLARAÇÃO");
    QRAtrasoEntr->Texto = QStringLiteral("QUANTIDADE DE MESES/FRAÇÃO DE ATRASO");
    QRVl_ImpRet->Texto = QStringLiteral("IMPOSTO E CONTRIBUIÇÕES DECLARADOS - (ICd)");
    QRMulta->Texto = QStringLiteral("MULTA (ICd x NM x 2% )");
    QRMultaAtrasoEntr->Texto = QStringLiteral("MULTA POR ATRASO NA ENTREGA DA DECLARAÇÃO A PAGAR");
    QRVlsReais->Texto = QStringLiteral("MULTA POR ATRASO NA ENTREGA DA DECLARAÇÃO");
    QRLDadosDecl->Texto =
        QStringLiteral("DEMONSTRATIVO DE APURAÇÃO DA MULTA POR ATRASO NA ENTREGA (ressalvados os "
                       "valores mín. e máx. fixados em lei)");
    QRMFatos->Texto.clear();
    // Decides by calendar year whether the base of the penalty is written ICd or Id.
    const bool ICd = AnoICd(Ano);
    // clang-format off
    const struct { QStringView Tipos; QStringView Reducao; } Multas[] = {
        {u"15", u" x 50%"}, {u"26", u" x 75%"}, {u"37", u""}};
    // clang-format on
    for (const auto& m : Multas) {
        // Tipos lists the type digits that share one reduction, hence the test for a single
        // character. Type "2" falls under "26"; with ICd the caption reads "MULTA (ICd x NM x 2% x
        // 75%)". In the pattern "2%%2" the first percent sign is literal and "%2" is the second
        // argument.
        if (Tipo.size() == 1 && m.Tipos.contains(Tipo[0])) {
            QRMulta->Texto = QStringLiteral("MULTA (%1 x NM x 2%%2)").arg(ICd ? u"ICd" : u"Id", m.Reducao);
            if (!ICd)
                QRVl_ImpRet->Texto = QStringLiteral("IMPOSTO DECLARADO - (ID)");
        }
    }
    if (Incorreta) {
        // An incorrect declaration reuses the rows of late delivery with other meanings: the
        // months become omitted entries and the tax becomes groups of incorrect ones. The deadline
        // row has no counterpart, so its caption is emptied and its value hidden further down.
        QRPzoFinal->Texto.clear();
        QREntrDecl->Texto = QStringLiteral("DATA DA ENTREGA DA DECLARAÇÃO RETIFICADORA");
        QRAtrasoEntr->Texto = QStringLiteral("QTDE. DE INFORMAÇÕES OMITIDAS NA VELT ORIGINAL");
        QRVl_ImpRet->Texto = QStringLiteral("QTDE. DE GRUPOS DE 10 INFORMAÇÕES INCORRETAS (QG)");
        QRMulta->Texto = QStringLiteral("MULTA (QG * R$ 20,00)");
        QRMultaAtrasoEntr->Texto = QStringLiteral("MULTA POR APRESENTAR DECLARAÇÃO INCORRETA");
        QRVlsReais->Texto = QRMultaAtrasoEntr->Texto;
        QRLDadosDecl->Texto =
            QStringLiteral("DEMONSTRATIVO DE APURAÇÃO DA MULTA POR APRESENTAR DECLARAÇÃO INCORRETA");
        // The distance between the two counts, whichever is larger: 120 before and 150 now gives
        // 30, and so does the reverse.
        QRLAtrasoEntr->Texto = QString::number(std::llabs(d.BeneficiariosAnterior - d.BeneficiariosAtual));
        QRLVl_ImpRet->Texto = QString::number(d.GruposIncorretos);
        QRLabel25->Texto = QStringLiteral("Código da Receita: 0381");
        // The penalty counts from the delivery itself here. This must come after PrazosEntrega,
        // which writes the table's date into the same member.
        DataOcorrencia = d.DataEntrega;
    } else {
        // The same two rows for late delivery: the months late and the declared tax, converted
        // from cents.
        QRLAtrasoEntr->Texto = QString::number(d.MesesAtraso);
        QRLVl_ImpRet->Texto = QStringLiteral("R$ ") + Reais(d.ImpostoDeclarado);
        QRLabel25->Texto = QStringLiteral("Código da Receita: 2170");
    }
    // Caption and value have flags of their own: late delivery shows both for a year in the table
    // and neither otherwise, while an incorrect declaration shows an emptied caption without a
    // value. They are only stored here; MostraNotificacao applies them during printing.
    MostraPrazoFinal = !Incorreta && NoPrazo;
    MostraTituloPrazo = NoPrazo || Incorreta;
    QRMFatos->Texto = ParagrafosNotificacao(Tipo, Ano, QRLVlsReais->Texto).join(u'\n');
    QRLNomeAuditor->Texto = d.NomeEmissor + QStringLiteral(" - MATRIC. ") + d.MatriculaEmissor;
    // Post "1" is worded as auditor and any other as analyst; unit types "1" and "2" as a delegacy
    // and any other as an inspectorate.
    QRLCargoDelegado->Texto =
        (d.CargoEmissor == u"1" ? QStringLiteral("AUDITOR-FISCAL DA KOVAR DO BRASIL - ")
                                : QStringLiteral("ANALISTA-TRIBUTÁRIO DA KOVAR DO BRASIL - ")) +
        (d.TipoUnidade == u"1" || d.TipoUnidade == u"2"
             ? QStringLiteral("DELEGACIA DA KOVAR DO BRASIL EM ")
             : QStringLiteral("INSPETORIA DA KOVAR DO BRASIL EM ")) +
        d.CidadeUnidade;

    // Half the penalty, exactly: cents halved and rounded half away from zero.
    const qint64 Metade = (d.Multa + 1) / 2;
    // The payment data is kept in members because ImprimeDarf runs later, once the receipt has
    // printed. It is called only for a receipt with a notice, so these values are then from that
    // same receipt.
    NomeDarf = QRLNIContribuinte->Texto;
    NiDarf = Ni;
    // The due date comes as year, month and day without separators and is turned round for the
    // form.
    VencimentoDarf = DataDeAnoMesDia(d.Vencimento);
    // The payment form asks for half of the amount the notice states: a penalty of 16575 cents
    // gives (16575 + 1) / 2 = 8288, printed as "82,88".
    ValorDarf = Reais(Metade);
}

// Fills the summons from the same receipt entries as the notice, in labels of its own, because one
// receipt can carry both documents.
void TFoRelatoRecibo::PreencheIntimacao() {
    const TDadosRecibo& d = Entrega.DadosRecibo;
    const QString Ni = Le(QStringLiteral("Declarante"), QStringLiteral("NR_DECLAR"), QStringLiteral("E"));
    const QString Hash = Le(QStringLiteral("Declaracao"), QStringLiteral("HASH_DECL"), QStringLiteral("0"));
    QRLNMContrIntima->Texto =
        Le(QStringLiteral("Declarante"), QStringLiteral("NM_DECLAR"), QStringLiteral("E"));
    QRLCPFCNPJIntima->Texto = Ni;
    // The summons' exercise follows the notice's rule: only a numeric year has a next one.
    const int NumeroDoAno = NumeroAno(Ano);
    QRLExercIntima->Texto = NumeroDoAno > 0 ? QString::number(NumeroDoAno + 1) : QString();
    QRLAnoCalIntima->Texto = Ano;
    QRLUAIntima->Texto = d.UnidadeEmissora;
    QRLReciboIntima->Texto = Hash + TNumeroRecibo::CalculaDVRecibo(Hash);
    QRLIntima->Texto = NumeroLavratura(Hash, Ni, OrdemIntimacao, true);
    // The captions beside these labels are fixed in the constructor, the earlier year first, so
    // the earlier count must go to the first label.
    QRLQtde2005->Texto = QString::number(d.BeneficiariosAnterior);
    QRLQtde2006->Texto = QString::number(d.BeneficiariosAtual);
    QRLNomeAuditorIntima->Texto = d.NomeEmissor;
    QRLMatricIntima->Texto = d.MatriculaEmissor;
}

// Writes the instructions for filling in the payment form by hand. It runs for receipts without a
// notice too, where the text stays hidden with the rest of the notice.
void TFoRelatoRecibo::PreenchePagamento() {
    const bool Incorreta = Entrega.DadosRecibo.TipoNotificacao == u"8";
    // The same choice of revenue code is made for the notice's heading and in ImprimeDarf; the
    // three must agree, or the instructions would contradict the form.
    const QString Codigo = Incorreta ? QStringLiteral("0381") : QStringLiteral("2170");
    QStringList Linhas;
    Linhas << QStringLiteral("Para pagamento, preencha o Darf em duas vias, da seguinte forma:")
           << QStringLiteral("CAMPO 1: Nome e telefone do contribuinte;");
    // Field 2 takes the delivery date for an incorrect declaration and DataOcorrencia otherwise,
    // so that member must already belong to this receipt; for a year outside the table it is
    // empty.
    if (Incorreta)
        Linhas
            << QStringLiteral(
                   "CAMPO 2: Data da ocorrência ou encerramento do período base no formato: DD/MM/AAAA = ") +
                   Entrega.DadosRecibo.DataEntrega + u';'
            << QStringLiteral(
                   "CAMPO 3: Número de inscrição no Cadastro de Pessoas Físicas (CPF) ou no Cadastro "
                   "Nacional das Pessoas Jurídica (CNPJ);");
    else
        Linhas
            << QStringLiteral(
                   "CAMPO 2: Data da ocorrência ou encerramento do período base no formato DD/MM/AAAA = ") +
                   DataOcorrencia + u';'
            << QStringLiteral(
                   "CAMPO 3: Número de inscrição no Cadastro de Pessoas Físicas (CPF) ou no Cadastro "
                   "Nacional das Pessoas Jurídicas (CNPJ);");
    Linhas << QStringLiteral("CAMPO 4: Código da receita que está sendo paga (") + Codigo +
                  QStringLiteral("). Os códigos de tributos administrados pela OKV podem ser obtidos na ") +
                  AgendaTributaria.toString() + QStringLiteral(", no endereço ") + EnderecoAgencia() + u';'
           << QStringLiteral(
                  "CAMPO 5: Preencher conforme orientações da OKV para receitas que exigem o preenchimento "
                  "deste campo;")
           << QStringLiteral("CAMPO 6: Data de vencimento da receita no formato DD/MM/AAAA. Informe a data "
                             "correspondente ao trigésimo dia após a ciência da notificação de lançamento;")
           << QStringLiteral("CAMPO 7: Valor da receita principal que está sendo paga;")
           << QStringLiteral("CAMPO 8: Valor da multa, quando devida;")
           << QStringLiteral(
                  "CAMPO 9: Valor dos juros de mora, ou encargos do DL - 1052/69 (PFN), quando devidos;")
           << QStringLiteral("CAMPO 10: Soma dos campos 07 a 09;")
           << QStringLiteral("CAMPO 11: Autenticação do Agente Arrecadador.");
    QRMPgto->Texto = Linhas.join(u'\n');
}

// Folds the detail and its heading instead of switching them off, so that a record can still be
// delivered for a receipt without a list. The labels are hidden along with the height.
void TFoRelatoRecibo::ColapsaDetalhe(bool Colapsa) {
    QRBandEstabes.Altura = Colapsa ? 0 : 19;
    QRBTitFundo.Altura = Colapsa ? 0 : 31;
    QRLTitFundo->Visivel = !Colapsa;
    for (TRotulo* r : QRLEstab)
        r->Visivel = !Colapsa;
}

void TFoRelatoRecibo::MostraNotificacao(bool Mostra) {
    // The summons hangs on the notice: a notice that does not show still lets it print.
    CBAutoInfracao.Altura = Mostra ? 652 : 0;
    for (TElementoRelatorio* e : ElementosNotificacao)
        e->Visivel = Mostra;
    // The loop has just given every element the same state, so the two deadline labels must be
    // corrected after it. Both stay hidden whenever the notice itself is.
    QRLPzoFinal->Visivel = Mostra && MostraPrazoFinal;
    QRPzoFinal->Visivel = Mostra && MostraTituloPrazo;
}

// Sets the starting state of a pass. The report is laid out twice for each receipt, to count and
// to print, and both passes must start alike, or the page total would not match the printed pages.
void TFoRelatoRecibo::QRRelatoReciboBeforePrint() {
    PosOriginal = PosRetificadora = PosAnexos = 0;
    RegistroUnico = false;
    // Switched off by CBAssinaturaAfterPrint when a notice or summons follows, so the next pass
    // has to switch it on again.
    QRBand1.Habilitada = true;
    QRBand2.Habilitada = true;
    QRLNumControleFooter->Visivel = true;
    QRBTitFundo.Habilitada = true;
    QRShape9->Visivel = false;
    // The notice and the summons start out absent and are brought in after the signature block has
    // printed.
    MostraNotificacao(false);
    CBIntimacao.Habilitada = false;
    CBIntimacao.ForcaNovaPagina = false;
    // 0 stands for a block that has not printed yet in this pass.
    PaginaObservacao = 0;
    PaginaAssinatura = 0;
}

// Fills one detail line with up to five entries, each cut to Tamanho characters. Posicao is
// advanced in the caller's variable, so the next call goes on from there: 12 entries make lines of
// 5, 5 and 2. The labels are cleared first, or the last line would repeat entries of the line
// above.
void TFoRelatoRecibo::PreencheEstabelecimentos(const QStringList& Lista, int& Posicao, int Tamanho) {
    for (TRotulo* r : QRLEstab)
        r->Texto.clear();
    for (int n = 0; n < 5 && Posicao < Lista.size(); ++n, ++Posicao)
        QRLEstab[n]->Texto = Lista[Posicao].left(Tamanho);
}

// Delivers the detail lines in the order originals, corrections, annexes. A receipt that has
// nothing to list gets a single folded record instead.
bool TFoRelatoRecibo::QRRelatoReciboNeedData() {
    const qsizetype O = Original.size(), R = Retificadora.size(), A = Anexos.size();
    const bool Pessoa =
        Le(QStringLiteral("Declarante"), QStringLiteral("IN_PF_PJ"), QStringLiteral("2")) == u"1";
    QRRelatoRecibo.DefineProgresso(45);
    // The lists are for declarants other than a person, when there are annexes or the number of
    // establishments is not exactly one.
    if ((O + R != 1 || A > 0) && !Pessoa) {
        // A single establishment is not listed even when annexes are. With 7 originals and 3
        // annexes the lines hold 5, 2 and 3 entries, since each list starts a line of its own.
        if (O + R > 1 && PosOriginal < O) {
            PreencheEstabelecimentos(Original, PosOriginal, 4);
            return true;
        }
        if (O + R > 1 && PosRetificadora < R) {
            PreencheEstabelecimentos(Retificadora, PosRetificadora, 4);
            return true;
        }
        // Annex identifiers keep 18 characters where establishments keep 4.
        if (PosAnexos < A) {
            PreencheEstabelecimentos(Anexos, PosAnexos, 18);
            return true;
        }
        return false;
    }
    // The second request ends the report, so exactly one record goes out on this path.
    if (RegistroUnico)
        return false;
    RegistroUnico = true;
    ColapsaDetalhe(true);
    return true;
}

void TFoRelatoRecibo::QRBand1AfterPrint() {
    // Each printed header flips the rule for the next one. The pass starts with it hidden, so the
    // first page has no rule and the second has one.
    QRShape9->Visivel = !QRShape9->Visivel;
}

// Until the signature block has printed, PaginaAssinatura is 0 and the control number shows. After
// that it shows up to the block's page: with the signature on page 2 of 4, pages 1 and 2 carry it
// and the pages of the notice and summons do not.
void TFoRelatoRecibo::QRBand2BeforePrint() {
    // During the first counting pass NumPaginas is empty and converts to 0; the printing pass
    // finds the real total.
    QRLabel12->Total = NumPaginas.toInt();
    // The control number stays on the footer of the signature's page only.
    QRLNumControleFooter->Visivel =
        PaginaAssinatura == 0 || QRRelatoRecibo.PaginasAteAgora() <= PaginaAssinatura;
}

void TFoRelatoRecibo::QRBand2AfterPrint() {
    // The heading of the funds is wanted on the first page alone, so the first footer turns it off
    // for the rest of the pass.
    QRBTitFundo.Habilitada = false;
}

// Decides what follows the signature block. It must happen here, before the chain of child bands
// reaches the notice and the summons, and late enough for the receipt's own pages to keep their
// header.
void TFoRelatoRecibo::CBAssinaturaAfterPrint() {
    PaginaAssinatura = QRRelatoRecibo.PaginasAteAgora();
    const TDadosRecibo& d = Entrega.DadosRecibo;
    if (d.HaNotificacao) {
        // The notice brings its own heading, so the receipt's page header stops from here on; the
        // same holds for the summons.
        QRBand1.Habilitada = false;
        MostraNotificacao(true);
    }
    if (d.HaIntimacao) {
        QRBand1.Habilitada = false;
        CBIntimacao.Habilitada = true;
        // Starts the summons on a fresh page, apart from the receipt or the notice before it.
        CBIntimacao.ForcaNovaPagina = true;
    }
}

// Runs a complete layout onto a target that counts pages. It belongs after all the fillers,
// because folded bands, list lengths and the notice change the count.
int TFoRelatoRecibo::ContaPaginas() {
    TDestinoContagem Contagem;
    QRRelatoRecibo.Prepara(Contagem);
    NumPaginas = QString::number(Contagem.Paginas());
    return Contagem.Paginas();
}

bool TFoRelatoRecibo::ImprimeDarf() {
    const bool Incorreta = Entrega.DadosRecibo.TipoNotificacao == u"8";
    const QString Observacao =
        QStringLiteral("Os valores constantes nos campos 07, 08, 09 e 10  estão expressos em Real.") +
        (Incorreta ? QStringLiteral(" ") : QString());
    // The array owns the bytes behind the seventeen pointers for the whole call; the order is that
    // of the function's parameters. ValorDarf appears twice, as principal and as total, because
    // fine and interest are given as "0,00".
    const std::array<QByteArray, 17> c = {Campo(NomeDarf),
                                          " ",
                                          Campo(DataOcorrencia),
                                          Campo(NiDarf),
                                          Incorreta ? "0381" : "2170",
                                          " ",
                                          Campo(VencimentoDarf),
                                          Campo(ValorDarf),
                                          "0,00",
                                          "0,00",
                                          Campo(ValorDarf),
                                          "Velt 2007",
                                          Campo(Observacao),
                                          Campo(VencimentoDarf),
                                          " ",
                                          " ",
                                          "1"};
    const int32_t Resultado =
        FuncaoDarf()(c[0].constData(), c[1].constData(), c[2].constData(), c[3].constData(), c[4].constData(),
                     c[5].constData(), c[6].constData(), c[7].constData(), c[8].constData(), c[9].constData(),
                     c[10].constData(), c[11].constData(), c[12].constData(), c[13].constData(),
                     c[14].constData(), c[15].constData(), c[16].constData());
    // Only 1 counts as printed; any other result is reported to the user.
    if (Resultado == 1)
        return true;
    // A payment form that did not print must be told even over the pendency window.
    ExibeMensagemSempre(QStringLiteral("Erro ao tentar imprimir o DARF."), mtCustom, mbOK, 0);
    return false;
}

void ImprimeRecibos(const QStringList& Arquivos, bool AposGeracao, const QString& ArquivoGerado) {
    // A call that arrives while receipts are being printed is ignored. The pointer is set for as
    // long as Instancia lives.
    if (FoRelatoRecibo)
        return;
    // Every receipt of the list, named in one message.
    const TAvisoImpressaoPdf Aviso;
    std::unique_ptr<TFoRelatoRecibo> Janela = std::make_unique<TFoRelatoRecibo>();
    // Declared after Janela and so destroyed before it, which keeps the global pointer from
    // outliving the form.
    const TInstanciaUnica<TFoRelatoRecibo> Instancia(FoRelatoRecibo, Janela.get());
    TFoRelatoRecibo& f = *Janela;
    // One gauge over the receipts of the list; Cancelar stops before the next one.
    const TProgressoImpressao Progresso(f.QRRelatoRecibo.Titulo);
    int Parte = 0;
    for (const QString& Arquivo : Arquivos) {
        // Cancelling ends the whole list, not just the receipt at hand; the test is repeated after
        // the counting pass.
        if (TProgressoImpressao::Cancelada())
            break;
        TProgressoImpressao::DefineParte(++Parte, int(Arquivos.size()));
        // Needed on every turn, since the form still holds the previous receipt's labels, flags
        // and folded bands.
        f.IniciaArquivo();
        QString NomeRecibo;
        // Without its working file the loop ends here and the remaining receipts are not tried,
        // unlike a receipt that is refused further down.
        if (!ObtemArquivoTrabalho(Arquivo, AposGeracao, ArquivoGerado, NomeRecibo))
            break;
        // The path is the same for every receipt of the list, so the object is dropped at the end
        // of a turn and created anew on the next.
        f.Recibo =
            std::make_unique<TArquivoIni>(CaminhoArquivo(ObtemPastaDados(), NomeArquivoRecibo.toString()));
        f.LeListas();
        f.PreencheRecibo();
        AjustaPapelRelatorio(f.QRRelatoRecibo);
        // The reception data is read only when its file exists. Otherwise ResultadoRecibo keeps
        // what IniciaArquivo left in it, and the test below covers both cases.
        if (ArquivoExiste(NomeRecibo) && f.Entrega.LeArquivoRecibo(NomeRecibo, *f.Recibo) == ReciboImprime)
            f.PreencheAssinatura();
        if (f.Entrega.ResultadoRecibo != ReciboImprime) {
            TErro(quint16(MensagemResultadoRecibo(f.Entrega.ResultadoRecibo))).Exibe();
            f.Recibo.reset();
            // A receipt that cannot be printed is reported and skipped, and the list goes on.
            continue;
        }
        const TDadosRecibo& d = f.Entrega.DadosRecibo;
        if (d.HaNotificacao)
            f.PreencheNotificacao();
        else {
            // Without a notice nothing else sets DataOcorrencia, which PreenchePagamento reads
            // next. The deadline itself is not needed here.
            QString PrazoFinal;
            PrazosEntrega(f.Ano, PrazoFinal, f.DataOcorrencia);
        }
        if (d.HaIntimacao)
            f.PreencheIntimacao();
        f.PreenchePagamento();
        // Comes after the last filler and before printing, so that the footers can say "de" with
        // the right total.
        f.ContaPaginas();
        if (TProgressoImpressao::Cancelada())
            break;
        // A new printer for each receipt makes every one a print job of its own.
        QPrinter Impressora(QPrinter::HighResolution);
        PreparaImpressora(Impressora, f.QRRelatoRecibo.Titulo);
        bool Impresso;
        {
            // The inner scope closes the job's gauge before a failure message or the payment form
            // can come up; Impresso is declared outside it to survive.
            const TProgressoImpressao Trabalho(f.QRRelatoRecibo);
            Impresso = f.QRRelatoRecibo.Imprime(Impressora);
        }
        // The payment form follows only a receipt that printed, carries a notice and was not
        // cancelled. Cancelling is asked for separately, so that no payment form comes out for a
        // receipt the user stopped.
        if (!Impresso)
            ExibeFalhaImpressora(f.QRRelatoRecibo.FalhaGravacao());
        else if (d.HaNotificacao && !f.QRRelatoRecibo.Cancelado())
            f.ImprimeDarf();
        f.Recibo.reset();
    }
}

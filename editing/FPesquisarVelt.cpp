/*
 * Searches beneficiaries by name, identifier and retention code, and takes the host to the row
 * chosen. The frame turns its fields into criteria, MontaConsultaPesquisa turns those into SQL
 * text, named parameters and a plan, and the frame binds and opens the query. TCdsPesquisa then
 * reads rows from that open query in blocks as the grid asks for them, or all at once when a sort
 * needs them. The model only borrows the query, so the result must be closed before the query, and
 * the query before its transaction. Texts searched are kept in the configuration file and offered
 * again in the combos.
 */
#include "FPesquisarVelt.h"

#include "ArquivoIni.h"
#include "Contribuinte.h"
#include "Erros.h"
#include "IBColecao.h"
#include "IBColecaoCodigoRetencao.h"
#include "Ni.h"
#include "Pastas.h"
#include "Util.h"
#include "UtilInterface.h"
#include "Velt.h"
#include "VeltItem.h"
#include "VeltLookupCombo.h"
#include "db/ConsultaFb.h"
#include "db/TransacaoFb.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Appended to a prefix, this gives the upper end of a range that an index can serve: SILVA becomes
// SILVA to SILVAzzzzzzzzzzz, which takes in SILVA SOUZA.
const QString FimFaixaNome = QStringLiteral("zzzzzzzzzzz");
constexpr int TamanhoNome = 85;

// A typed word inside a LIKE pattern matches itself only.
QString EscapaPadrao(QString Palavra) {
    // The backslash goes first: done later, it would double the ones just added before % and _.
    // The text A_B% ends as A\_B\%, and the statement must name the backslash in its escape
    // clause.
    Palavra.replace(u'\\', QStringLiteral("\\\\"));
    Palavra.replace(u'%', QStringLiteral("\\%"));
    Palavra.replace(u'_', QStringLiteral("\\_"));
    return Palavra;
}

QStringList Palavras(const QString& Nome) {
    QStringList Lista;
    SeparaPalavras(Nome, Lista, false);
    // Empty pieces are dropped so that the first entry is a real word, which criterion 2 uses as
    // the start of its range.
    Lista.removeAll(QString());
    return Lista;
}

} // namespace

// ---- the statement

TConsultaPesquisa MontaConsultaPesquisa(const TCriteriosPesquisa& c) {
    TConsultaPesquisa r;
    const bool Sel = c.SelBeneficiario;
    // The code counts only when it has exactly four characters; a partly typed one is ignored
    // rather than matched by prefix. A search of beneficiaries alone has no item table to compare
    // it with.
    const QString K = !Sel && c.Codigo.size() == 4 ? c.Codigo : QString();
    const QString Nome = c.Nome.trimmed();
    QString NomeCv = Nome;
    // The name is compared with the column B.NM_NM_EMPR_CV, so accents are removed here too, while
    // the column returned for display is another one.
    RetiraAcentos(NomeCv);
    const bool ComNome = !Nome.isEmpty();
    // Criteria 1 to 4 restrict the search even with no number typed, since they fix the kind of
    // person. Criterion 0 needs a number.
    const bool ComNi = !c.Ni.isEmpty() || (c.CriterioNi >= 1 && c.CriterioNi <= 4);
    // Records the value and returns its placeholder, so that a value never enters the SQL text.
    // Binding is by name, hence each name may be used once per statement.
    const auto Parametro = [&r](const char* Nome, const QString& Valor) {
        r.Parametros.emplace_back(QString::fromLatin1(Nome), Valor);
        return u':' + QString::fromLatin1(Nome);
    };
    // A name parameter is described by the engine as wide as the column it meets: a longer text (a
    // range's end, a pattern) would fail with a truncation instead of matching what it can.
    const auto ParametroNome = [&Parametro](const char* Nome, const QString& Valor) {
        return QStringLiteral("cast(") + Parametro(Nome, Valor) + QStringLiteral(" as varchar(255))");
    };

    QStringList Sql;
    QStringList Condicoes;
    if (Sel) {
        // Constants stand in for the item columns because LeBloco reads by position: both forms of
        // the statement must return the same six columns in the same order.
        Sql << QStringLiteral("select 0 as E_FONTE_DK, 0 as VELT_ITEM_DK, '0000' as TRIB_TRIBU, B.IN_PF_PJ, "
                              "B.NR_PF_PJ, B.NM_NM_EMPR")
            << QStringLiteral("from BENEFICIARIOS B");
    } else {
        Sql << QStringLiteral("select I.E_FONTE_DK, I.VELT_ITEM_DK, I.TRIB_TRIBU, B.IN_PF_PJ, B.NR_PF_PJ, "
                              "B.NM_NM_EMPR")
            << QStringLiteral("from BENEFICIARIOS B")
            << QStringLiteral("join VELT_ITENS I on I.E_IN_PF_PJ = B.IN_PF_PJ and I.E_NR_PF_PJ = B.NR_PF_PJ")
            << QStringLiteral("join FONTES F on F.FONTE_DK = I.E_FONTE_DK");
        // The declaration's own source is a row of FONTES too: annexes are the others.
        QString Fontes = QStringLiteral("(I.E_FONTE_DK = 1");
        if (c.Fundos)
            Fontes += QStringLiteral(" or (I.E_FONTE_DK > 1 and F.IN_TIPO = 0)");
        if (c.Justica)
            Fontes += QStringLiteral(" or (I.E_FONTE_DK > 1 and F.IN_TIPO = 1)");
        Condicoes << Fontes + u')';
    }
    if (!K.isEmpty())
        Condicoes << QStringLiteral("I.TRIB_TRIBU = ") + Parametro("CODIGO", K);

    const QString Tipo = Sel ? QStringLiteral("B.IN_PF_PJ") : QStringLiteral("I.E_IN_PF_PJ");
    const QString Numero = Sel ? QStringLiteral("B.NR_PF_PJ") : QStringLiteral("I.E_NR_PF_PJ");
    if (ComNi) {
        switch (c.CriterioNi) {
        case 1:
        case 2: {
            // These are the lengths without check digits: 9 for a CPF and 12 for a CNPJ.
            const int Tamanho = c.CriterioNi == 1 ? 9 : 12;
            Condicoes << Tipo + QStringLiteral(" = ") +
                             Parametro("TIPO_NI",
                                       c.CriterioNi == 1 ? QStringLiteral("1") : QStringLiteral("2"));
            // The partial number is padded to both ends of its range: 123 as a CPF gives 123000000
            // to 123999999. With nothing typed the range runs from all zeros to all nines. The
            // last argument cuts a longer text, so the 11 digits of a full CPF are reduced to the
            // first 9.
            const QString De = Parametro("NI_DE", c.Ni.leftJustified(Tamanho, u'0', true));
            const QString Ate = Parametro("NI_ATE", c.Ni.leftJustified(Tamanho, u'9', true));
            Condicoes << Numero + QStringLiteral(" between ") + De + QStringLiteral(" and ") + Ate;
            break;
        }
        case 3:
        case 4:
            Condicoes << Tipo + QStringLiteral(" = ") +
                             Parametro("TIPO_NI",
                                       c.CriterioNi == 3 ? QStringLiteral("1") : QStringLiteral("2"));
            // The code column gets a condition here only when no code was given, since a given
            // code already restricts it.
            if (!Sel && K.isEmpty())
                Condicoes << QStringLiteral("I.TRIB_TRIBU > '0000'");
            break;
        default:
            // No valid identifier reads as kind "0", which no row has.
            Condicoes << Tipo + QStringLiteral(" = ") +
                             Parametro("TIPO_NI", c.TipoNi.isEmpty() ? QStringLiteral("0") : c.TipoNi);
            Condicoes << Numero + QStringLiteral(" = ") + Parametro("NUMERO_NI", c.NumeroNi);
            break;
        }
    }
    if (ComNome) {
        const QStringList Lista = Palavras(NomeCv);
        const QString Coluna = QStringLiteral("B.NM_NM_EMPR_CV");
        switch (c.CriterioNome) {
        case 0:
            Condicoes << Coluna + QStringLiteral(" = ") + ParametroNome("NOME", NomeCv);
            break;
        case 2: {
            // Only the first word forms the range, which lets the name index narrow the rows
            // before the pattern is tested. For the words JOAO SILVA the range is JOAO to
            // JOAOzzzzzzzzzzz and the pattern JOAO%SILVA%. A single word needs no pattern.
            const QString Primeira = Lista.value(0);
            const QString De = ParametroNome("NOME_DE", Primeira);
            const QString Ate = ParametroNome("NOME_ATE", Primeira + FimFaixaNome);
            Condicoes << Coluna + QStringLiteral(" between ") + De + QStringLiteral(" and ") + Ate;
            if (Lista.size() >= 2) {
                QString Padrao;
                for (const QString& p : Lista)
                    Padrao += EscapaPadrao(p) + u'%';
                Condicoes << Coluna + QStringLiteral(" like ") + ParametroNome("PADRAO", Padrao) +
                                 QStringLiteral(" escape '\\'");
            }
            break;
        }
        case 3: {
            // The leading % lets the first word stand anywhere, as in %JOAO%SILVA%, so no name
            // range can be used. The words still have to appear in the order typed.
            QString Padrao = QStringLiteral("%");
            for (const QString& p : Lista)
                Padrao += EscapaPadrao(p) + u'%';
            Condicoes << Coluna + QStringLiteral(" like ") + ParametroNome("PADRAO", Padrao) +
                             QStringLiteral(" escape '\\'");
            break;
        }
        // Criterion 1, and any unexpected index, searches for names that begin with the whole text
        // typed, inner spaces included.
        default: {
            const QString De = ParametroNome("NOME_DE", NomeCv);
            const QString Ate = ParametroNome("NOME_ATE", NomeCv + FimFaixaNome);
            Condicoes << Coluna + QStringLiteral(" between ") + De + QStringLiteral(" and ") + Ate;
            break;
        }
        }
    }
    // The first condition opens the where clause and the others join it with "and"; with no
    // condition at all the statement has no where clause.
    for (int i = 0; i < Condicoes.size(); ++i)
        Sql << (i == 0 ? QStringLiteral("where ") : QStringLiteral("and ")) + Condicoes[i];

    // The most selective index leads.
    const QString Itens3 = QStringLiteral("I INDEX (VELT_ITENS_IDX3)");
    // The plans name indexes and the aliases I, B and F literally. Firebird rejects a statement
    // whose plan names a missing index or omits a table, so a change to the schema, the joins or
    // the aliases must be repeated here.
    const QString Itens4 = QStringLiteral("I INDEX (VELT_ITENS_IDX4)");
    const QString ChaveBenef = QStringLiteral("B INDEX (PK_BENEFICIARIOS)");
    const QString NomeBenef = QStringLiteral("B INDEX (BENEFICIARIOS_IDX2)");
    const QString ChaveFontes = QStringLiteral("F INDEX (PK_FONTES)");
    const auto Junta = [](const QStringList& Partes) {
        return QStringLiteral("PLAN JOIN (") + Partes.join(QStringLiteral(", ")) + u')';
    };
    const auto Simples = [](const QString& Parte) { return QStringLiteral("PLAN (") + Parte + u')'; };
    // A typed number leads even when there is also a name. Next comes the name, which has an index
    // to use unless criterion 3 searches inside it; then the code leads if there is one, or the
    // beneficiaries are read in natural order.
    if (ComNome) {
        if (!c.Ni.isEmpty())
            r.Plano = Sel ? Simples(ChaveBenef) : Junta({Itens4, ChaveBenef, ChaveFontes});
        else if (Sel)
            r.Plano = c.CriterioNome == 3 ? Simples(QStringLiteral("B NATURAL")) : Simples(NomeBenef);
        else if (!K.isEmpty() && c.CriterioNome == 3)
            r.Plano = Junta({Itens3, ChaveBenef, ChaveFontes});
        else if (c.CriterioNome == 3)
            r.Plano = Junta({QStringLiteral("B NATURAL"), Itens4, ChaveFontes});
        else {
            r.Plano = Junta({NomeBenef, Itens4, ChaveFontes});
            // Rows come out led by the name index and the statement has no "order by", so the
            // caller is asked to sort them by identifier.
            r.OrdemPorNi = true;
        }
    } else if (c.Ni.isEmpty() && c.CriterioNi <= 2) {
        // With no name, no number and no code the plan is left empty, and the engine chooses its
        // own.
        if (!K.isEmpty())
            r.Plano = Junta({Itens3, ChaveBenef, ChaveFontes});
    } else if (Sel) {
        r.Plano = Simples(ChaveBenef);
    } else {
        r.Plano = Junta({K.isEmpty() ? Itens4 : Itens3, ChaveBenef, ChaveFontes});
    }
    // The plan must be the last line: Firebird expects it after the where clause.
    if (!r.Plano.isEmpty())
        Sql << r.Plano;
    r.Sql = Sql.join(u'\n');
    return r;
}

// ---- the result rows

void TCdsPesquisa::Abre(TConsultaFb* Consulta) {
    // The query is borrowed and must stay open until Fecha. A null or closed one marks the end at
    // once, so the grid is simply empty. The first block is read here, so the caller can test
    // Quantidade right after the call.
    beginResetModel();
    FLinhas.clear();
    FConsulta = Consulta;
    FFim = !Consulta || !Consulta->EstaAberta();
    endResetModel();
    fetchMore();
}

// Dropping the pointer and marking the end keep the view from fetching through a query that is
// about to be closed or destroyed.
void TCdsPesquisa::Fecha() {
    beginResetModel();
    FLinhas.clear();
    FConsulta = nullptr;
    FFim = true;
    endResetModel();
}

// The view asks this as it nears the last row. It answers yes until a read has met the end of the
// query or failed.
bool TCdsPesquisa::canFetchMore(const QModelIndex& Pai) const {
    return !Pai.isValid() && !FFim;
}

void TCdsPesquisa::fetchMore(const QModelIndex& Pai) {
    if (Pai.isValid() || FFim)
        return;
    TCursorEspera Cursor;
    if (FOrdem == TOrdem::Nenhuma) {
        const int Antes = Quantidade();
        std::vector<TLinha> Novas;
        // LeBloco appends to FLinhas, but Qt must hear of new rows before they appear, and their
        // number is known only after the read. An empty list is therefore swapped in for the read
        // and swapped back. With 100 rows shown and 40 read, rows 100 to 139 are announced and
        // then appended.
        std::swap(Novas, FLinhas);
        LeBloco(TamanhoBloco);
        std::swap(Novas, FLinhas);
        if (Novas.empty())
            return;
        beginInsertRows({}, Antes, Antes + int(Novas.size()) - 1);
        FLinhas.insert(FLinhas.end(), std::make_move_iterator(Novas.begin()),
                       std::make_move_iterator(Novas.end()));
        endInsertRows();
        return;
    }
    // An order in force places the new rows among the ones already shown.
    beginResetModel();
    LeBloco(TamanhoBloco);
    Classifica();
    endResetModel();
}

// Reads whatever is left and puts it in the current order. Once the end was reached it does
// nothing, so repeated calls cost nothing.
void TCdsPesquisa::BuscaTodos() {
    if (FFim)
        return;
    TCursorEspera Cursor;
    beginResetModel();
    LeBloco(-1);
    Classifica();
    endResetModel();
}

// Appends up to Maximo rows, or all that are left when it is negative. It sends no model
// notification: each caller has to wrap the call in a reset or an insertion of rows.
void TCdsPesquisa::LeBloco(int Maximo) {
    if (!FConsulta)
        return;
    try {
        // Columns by position, counted from 1.
        for (int n = 0; (Maximo < 0 || n < Maximo) && !FConsulta->Fim(); ++n) {
            TLinha l;
            l.FonteDK = FConsulta->Campo(1).GetInteiro();
            l.ItemDK = FConsulta->Campo(2).GetInteiro();
            l.Codigo = FConsulta->Campo(3).GetTexto().trimmed();
            l.InPfPj = FConsulta->Campo(4).GetTexto().trimmed();
            l.NrPfPj = FConsulta->Campo(5).GetTexto().trimmed();
            l.Nome = FConsulta->Campo(6).GetTexto();
            // The query returns the number without check digits, so they are calculated and
            // appended before formatting: 9 digits become the 11 of a CPF, 12 become the 14 of a
            // CNPJ.
            QString Completo = l.NrPfPj + TNiContribuinte::CalculaDVNi(l.NrPfPj);
            l.CpfCnpj = TNiContribuinte::FormataNi(Completo);
            FLinhas.push_back(std::move(l));
            FConsulta->Proximo();
        }
        // Set after the loop, so a result that ends exactly on a block boundary is known to be
        // finished without another read.
        FFim = FConsulta->Fim();
    } catch (const std::exception& e) {
        // Marking the end stops the view from asking again and repeating the message. Rows read
        // before the failure stay in the list.
        FFim = true;
        TColecao::ExibeFalhaBanco(TColecao::TextoAbrirConsulta, QString::fromUtf8(e.what()));
    }
}

// Nenhuma only changes how later rows are added; rows already shown keep their places. Any other
// order first reads the rest of the query, because sorting a partial result would show a first row
// that later blocks could displace.
void TCdsPesquisa::Ordena(TOrdem Ordem) {
    FOrdem = Ordem;
    if (Ordem == TOrdem::Nenhuma)
        return;
    beginResetModel();
    if (!FFim) {
        TCursorEspera Cursor;
        LeBloco(-1);
    }
    Classifica();
    endResetModel();
}

// The sorts are stable, so rows that compare equal keep their earlier relative order. Like
// LeBloco, this must run inside a model reset.
void TCdsPesquisa::Classifica() {
    const auto Compara = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive); };
    switch (FOrdem) {
    case TOrdem::Nome:
        std::stable_sort(FLinhas.begin(), FLinhas.end(), [&](const TLinha& a, const TLinha& b) {
            const int n = Compara(a.Nome, b.Nome);
            // Names that differ only in case are equal here and fall to the code.
            return n != 0 ? n < 0 : Compara(a.Codigo, b.Codigo) < 0;
        });
        break;
    case TOrdem::Ni:
        std::stable_sort(FLinhas.begin(), FLinhas.end(), [](const TLinha& a, const TLinha& b) {
            // The kind of person comes first, which keeps numbers of different lengths apart.
            // Within a kind the comparison is of text, which matches numeric order while the
            // lengths are equal.
            return std::tie(a.InPfPj, a.NrPfPj, a.Codigo) < std::tie(b.InPfPj, b.NrPfPj, b.Codigo);
        });
        break;
    case TOrdem::Codigo:
        std::stable_sort(FLinhas.begin(), FLinhas.end(),
                         [&](const TLinha& a, const TLinha& b) { return Compara(a.Codigo, b.Codigo) < 0; });
        break;
    case TOrdem::Nenhuma:
        break;
    }
}

int TCdsPesquisa::rowCount(const QModelIndex& Pai) const {
    return Pai.isValid() ? 0 : Quantidade();
}

int TCdsPesquisa::columnCount(const QModelIndex& Pai) const {
    return Pai.isValid() ? 0 : QtdeColunas;
}

QVariant TCdsPesquisa::data(const QModelIndex& Indice, int Papel) const {
    // The other roles get an empty value, which leaves alignment, font and colours to the view.
    if (!Indice.isValid() || Indice.row() >= Quantidade() || Papel != Qt::DisplayRole)
        return {};
    const TLinha& l = Linha(Indice.row());
    switch (Indice.column()) {
    case TRIB_TRIBU:
        return l.Codigo;
    case CPF_CNPJ:
        return l.CpfCnpj;
    case NM_NM_EMPR:
        return l.Nome;
    default:
        return {};
    }
}

QVariant TCdsPesquisa::headerData(int Secao, Qt::Orientation Orientacao, int Papel) const {
    if (Orientacao != Qt::Horizontal)
        return {};
    // The foreground role is answered for the horizontal header only, giving its captions their
    // blue.
    if (Papel == Qt::ForegroundRole)
        return QColor(Qt::blue);
    if (Papel != Qt::DisplayRole)
        return {};
    switch (Secao) {
    case TRIB_TRIBU:
        return QStringLiteral("Cód.");
    case CPF_CNPJ:
        return QStringLiteral("CPF/CNPJ");
    case NM_NM_EMPR:
        return QStringLiteral("Nome/Nome Empresarial");
    default:
        return {};
    }
}

// ---- the histories

QStringList THistoricoPesquisa::Le() const {
    // The file may have been edited by hand, so empty and repeated values are skipped and the list
    // stops at Maximo.
    const TArquivoIni Ini(ObtemArquivoConfiguracao());
    QStringList Valores;
    for (const QString& Chave : Ini.LeChaves(FSecao)) {
        const QString v = Ini.LeTexto(FSecao, Chave, {});
        if (!v.isEmpty() && !Valores.contains(v) && Valores.size() < Maximo)
            Valores.append(v);
    }
    return Valores;
}

void THistoricoPesquisa::Acrescenta(const QString& Valor) {
    const QString v = Valor.trimmed();
    if (v.isEmpty())
        return;
    QStringList Valores = Le();
    // Removing before prepending moves a repeated value to the front: with A, B, C stored, adding
    // C gives C, A, B. Only a new value can push out the oldest.
    Valores.removeAll(v);
    Valores.prepend(v);
    while (Valores.size() > Maximo)
        Valores.removeLast();
    TArquivoIni Ini(ObtemArquivoConfiguracao());
    // The section is erased first because the list is rewritten as Item1, Item2 and so on; keys
    // left over under other names would be read back as values.
    Ini.ApagaSecao(FSecao);
    for (int i = 0; i < Valores.size(); ++i)
        Ini.GravaTexto(FSecao, QStringLiteral("Item") + QString::number(i + 1), Valores[i]);
}

// ---- the frame

TFrPesquisarVelt::TFrPesquisarVelt(QWidget* Pai) : QFrame(Pai) {
    setObjectName(QStringLiteral("FrPesquisarVelt"));
    setProperty("ContextoAjuda", 11070);

    const auto Botao = [this](QToolButton*& b, const char* Nome, const QString& Texto, const QString& Dica) {
        b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(Nome));
        b->setText(Texto);
        b->setToolTip(Dica);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoRaise(true);
    };
    Botao(BtLimpar, "BtLimpar", QStringLiteral("&Limpar"),
          QStringLiteral("Limpa os argumentos de pesquisa   (CTRL+H)"));
    Botao(BtExecutar, "BtExecutar", QStringLiteral("&Executar"),
          QStringLiteral("Executa a pesquisa de acordo com os argumentos informados  (CTRL+J)"));
    Botao(BtPosicionar, "BtPosicionar", QStringLiteral("&Posicionar"),
          QStringLiteral("Posiciona no beneficiário/código selecionado   (CTRL+K)"));
    BtPosicionar->setEnabled(false);
    LbInstrucao =
        new QLabel(QStringLiteral("Defina os critérios para a pesquisa e clique  no botão executar. "), this);
    LbInstrucao->setWordWrap(true);
    // An ignored width keeps this long sentence from setting a minimum width for the window; it
    // wraps instead.
    LbInstrucao->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    const auto Combo = [this](QComboBox*& c, const char* Nome, bool Editavel) {
        c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(Nome));
        c->setEditable(Editavel);
        if (Editavel) {
            c->setInsertPolicy(QComboBox::NoInsert);
            // The line edit exists only once the combo is editable, so its filter is installed
            // inside this test. Both objects need one because keys and focus events may reach
            // either.
            c->lineEdit()->installEventFilter(this);
        }
        c->installEventFilter(this);
    };
    Combo(DbcbNome, "DbcbNome", true);
    Combo(CbCriteriosNome, "CbCriteriosNome", false);
    // The position of each entry is the criterion number that MontaConsultaPesquisa switches on,
    // so entries can't be reordered or inserted without changing it.
    CbCriteriosNome->addItems(
        {QStringLiteral("Exatamente igual ao Nome/Nome Empresarial"),
         QStringLiteral("Igual a parte inicial do Nome/Nome Empresarial"),
         QStringLiteral("Primeira palavra igual  ao início do Nome/Nome Empresarial"),
         QStringLiteral("Todas as palavras em qualquer parte do Nome/Nome Empresarial")});
    DbcbNome->lineEdit()->setMaxLength(TamanhoNome);
    Combo(DbcbCPFCNPJ, "DbcbCPFCNPJ", true);
    // A formatted CNPJ has 14 digits and 4 separators, 18 characters in all.
    DbcbCPFCNPJ->lineEdit()->setMaxLength(18);
    Combo(CbCriteriosCPFCNPJ, "CbCriteriosCPFCNPJ", false);
    // Here too the position is the criterion: 0 complete, 1 and 2 initial part, 3 and 4 kind of
    // person only. CriteriosNiMudou relies on 3 and 4 as well.
    CbCriteriosCPFCNPJ->addItems({QStringLiteral("Completo"), QStringLiteral("Parte incial do CPF"),
                                  QStringLiteral("Parte inicial do CNPJ"), QStringLiteral("Somente PF"),
                                  QStringLiteral("Somente PJ")});
    // The window is 595 pixels wide: long histories must not widen it, and every criterion is read
    // whole.
    for (QComboBox* c : {DbcbNome, DbcbCPFCNPJ}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(6);
    }
    for (QComboBox* c : {CbCriteriosNome, CbCriteriosCPFCNPJ})
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The activated signal comes from the user's choice only, so Inicializa can set the index
    // without raising the message.
    connect(CbCriteriosCPFCNPJ, &QComboBox::activated, this, &TFrPesquisarVelt::CriteriosNiMudou);

    PnCodigo = new QFrame(this);
    PnCodigo->setObjectName(QStringLiteral("PnCodigo"));
    DblcCodRet = new TVeltLookupCombo(PnCodigo);
    DblcCodRet->setObjectName(QStringLiteral("DblcCodRet"));
    DblcCodRet->setToolTip(QStringLiteral("Código de Retenção.  Para descrição completa consulte a Ajuda"));
    DblcCodRet->TamanhoMaximo = 4;
    DblcCodRet->setMaximumWidth(DblcCodRet->fontMetrics().horizontalAdvance(u'0') * 8 + 30);
    DblcCodRet->CampoChave = QStringLiteral("COD_RETENCAO");
    DblcCodRet->CampoExibicao = QStringLiteral("COD_RETENCAO");
    DblcCodRet->FiltroTecla = [](QChar c) { return c.isDigit(); };
    DblcCodRet->DefineColunas({{QStringLiteral("COD_RETENCAO"), QStringLiteral("Cód."), 5},
                               {QStringLiteral("PF"), QStringLiteral("PF"), 3, true},
                               {QStringLiteral("PJ"), QStringLiteral("PJ"), 3, true},
                               {QStringLiteral("RESUMO"), QStringLiteral("Descrição"), 50}});
    // The letter is captured as a pointer, which holds because string literals live as long as the
    // program. A code marked F shows 1 under PF and 0 under PJ; one marked A shows 1 under both.
    const auto Natureza = [](const char* Letra) {
        return [Letra](const TLinhasLookup& l, int Linha) {
            const QString v = l.Valor(Linha, QStringLiteral("PF_PJ_AMBOS"));
            return v == QLatin1String(Letra) || v == u"A" ? QStringLiteral("1") : QStringLiteral("0");
        };
    };
    DblcCodRet->Linhas().DefineCalculado(QStringLiteral("PF"), Natureza("F"));
    DblcCodRet->Linhas().DefineCalculado(QStringLiteral("PJ"), Natureza("J"));
    DblcCodRet->OnPressEnter = [this](QObject*) { BtExecutarClick(); };
    auto* LayoutCodigo = new QHBoxLayout(PnCodigo);
    LayoutCodigo->setContentsMargins(0, 0, 0, 0);
    LayoutCodigo->addWidget(new QLabel(QStringLiteral("Código"), PnCodigo));
    LayoutCodigo->addWidget(DblcCodRet, 1);
    LayoutCodigo->addStretch(1);

    CdsPesquisa = new TCdsPesquisa(this);
    DbgVeltItem = new QTableView(this);
    DbgVeltItem->setObjectName(QStringLiteral("DbgVeltItem"));
    DbgVeltItem->setModel(CdsPesquisa);
    DbgVeltItem->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgVeltItem->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgVeltItem->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgVeltItem->setWordWrap(false);
    DbgVeltItem->verticalHeader()->hide();
    DbgVeltItem->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DbgVeltItem->verticalHeader()->setDefaultSectionSize(DbgVeltItem->fontMetrics().height() + 6);
    DbgVeltItem->horizontalHeader()->setSectionsClickable(true);
    DbgVeltItem->horizontalHeader()->setStretchLastSection(true);
    const int Caractere = DbgVeltItem->fontMetrics().horizontalAdvance(u'0');
    DbgVeltItem->setColumnWidth(TCdsPesquisa::TRIB_TRIBU, 6 * Caractere + 8);
    DbgVeltItem->setColumnWidth(TCdsPesquisa::CPF_CNPJ, 18 * Caractere + 8);
    DbgVeltItem->installEventFilter(this);
    connect(DbgVeltItem->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TFrPesquisarVelt::TituloClicado);
    connect(DbgVeltItem, &QTableView::doubleClicked, this, [this] {
        // The host is positioned before OnGridDblClick is told, so a handler finds that already
        // done. In beneficiary selection the first call does nothing and only the handler acts.
        BtPosicionarClick();
        if (OnGridDblClick)
            OnGridDblClick(this);
    });

    connect(BtLimpar, &QToolButton::clicked, this, &TFrPesquisarVelt::BtLimparClick);
    connect(BtExecutar, &QToolButton::clicked, this, &TFrPesquisarVelt::BtExecutarClick);
    connect(BtPosicionar, &QToolButton::clicked, this, &TFrPesquisarVelt::BtPosicionarClick);
    const auto Atalho = [this](int Tecla, void (TFrPesquisarVelt::*Acao)()) {
        auto* s = new QShortcut(QKeySequence(Qt::CTRL | Tecla), this);
        // The shortcuts act only while the focus is inside this frame, leaving the same keys free
        // for the rest of the program.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, [this, Acao] {
            DbcbNome->hidePopup();
            DbcbCPFCNPJ->hidePopup();
            (this->*Acao)();
        });
    };
    Atalho(Qt::Key_H, &TFrPesquisarVelt::BtLimparClick);
    Atalho(Qt::Key_J, &TFrPesquisarVelt::BtExecutarClick);
    Atalho(Qt::Key_K, &TFrPesquisarVelt::BtPosicionarClick);

    auto* Barra = new QHBoxLayout;
    Barra->addWidget(BtLimpar);
    Barra->addWidget(BtExecutar);
    Barra->addWidget(BtPosicionar);
    Barra->addWidget(LbInstrucao, 1);
    auto* Grade = new QGridLayout;
    // Captions above their fields leave the longest criterion the width it needs.
    Grade->addWidget(new QLabel(QStringLiteral("Nome/Nome Empresarial"), this), 0, 0, 1, 2);
    Grade->addWidget(DbcbNome, 1, 0);
    Grade->addWidget(CbCriteriosNome, 1, 1);
    Grade->addWidget(new QLabel(QStringLiteral("CPF/CNPJ"), this), 2, 0, 1, 2);
    Grade->addWidget(DbcbCPFCNPJ, 3, 0);
    Grade->addWidget(CbCriteriosCPFCNPJ, 3, 1);
    Grade->addWidget(PnCodigo, 4, 0, 1, 2);
    Grade->setVerticalSpacing(2);
    Grade->setColumnStretch(0, 1);
    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(Barra);
    Layout->addLayout(Grade);
    Layout->addWidget(DbgVeltItem, 1);
}

TFrPesquisarVelt::~TFrPesquisarVelt() {
    // Runs while the child widgets still exist, which Finaliza needs: it closes the model and
    // disables a button. Qt deletes them only after this body.
    Finaliza();
}

void TFrPesquisarVelt::Inicializa(TVelt* Velt, TAoLocalizar AoLocalizar) {
    // Ends any earlier search first, so the frame can be started again on another Velt.
    // SelBeneficiario has to be set before the call, since it decides here which fields are
    // visible and whether the codes are loaded.
    Finaliza();
    CbCriteriosNome->setCurrentIndex(1);
    CbCriteriosCPFCNPJ->setCurrentIndex(0);
    CarregaHistoricos();
    FVelt = Velt;
    FAoLocalizar = std::move(AoLocalizar);
    FItemTrabalho = std::make_unique<TVeltItem>(Velt, nullptr);
    BtPosicionar->setVisible(!SelBeneficiario);
    PnCodigo->setVisible(!SelBeneficiario);
    DbgVeltItem->setColumnHidden(TCdsPesquisa::TRIB_TRIBU, SelBeneficiario);

    FTransacaoCodigos =
        std::make_unique<TTransacaoFb>(TColecao::ObtemBancoPrincipal(), ParametrosLeituraConfirmada);
    IBQryCodigos = std::make_unique<TConsultaFb>(FTransacaoCodigos.get());
    if (!SelBeneficiario && Velt && TColecao::ObtemBancoPrincipal()) {
        try {
            const bool Pessoa = Velt->GetDeclarante() && Velt->GetDeclarante()->GetTipoNi() == NiCpf;
            TColecaoCodigoRetencao::AbreCodigosDoAno(*Velt, *IBQryCodigos, Pessoa);
            DblcCodRet->Carrega(*IBQryCodigos);
            // The code list is needed only once, so its query and transaction end as soon as the
            // combo is loaded.
            IBQryCodigos->Fecha();
            FTransacaoCodigos->Confirma();
        } catch (const std::exception& e) {
            // A failure here costs only the code list: the combo is emptied, the message shown,
            // and the search by name or number is still prepared below.
            DblcCodRet->Esvazia();
            TColecao::ExibeFalhaBanco(TColecao::TextoAbrirConsulta, QString::fromUtf8(e.what()));
        }
    }
    FTransacao =
        std::make_unique<TTransacaoFb>(TColecao::ObtemBancoDeclaracao(), ParametrosLeituraConfirmada);
    FConsulta = std::make_unique<TConsultaFb>(FTransacao.get());
}

// The order matters: the model lets go of the query, the query goes before the transaction it was
// created on, and the host's references are dropped last. Every step accepts being repeated, so
// Inicializa, the destructor and LiberaPesquisa can each call it.
void TFrPesquisarVelt::Finaliza() {
    FechaResultado();
    FConsulta.reset();
    FTransacao.reset();
    IBQryCodigos.reset();
    FTransacaoCodigos.reset();
    FItemTrabalho.reset();
    FVelt = nullptr;
    FAoLocalizar = nullptr;
}

void TFrPesquisarVelt::CarregaHistoricos() {
    for (const auto& [Combo, Historico] :
         {std::pair{DbcbNome, &FHistoricoNome}, std::pair{DbcbCPFCNPJ, &FHistoricoNi}}) {
        // Refilling a combo replaces its text, since clear empties it and the first item added
        // becomes current. What the user typed is saved and put back.
        const QString Texto = Combo->currentText();
        Combo->clear();
        Combo->addItems(Historico->Le());
        Combo->setEditText(Texto);
    }
}

void TFrPesquisarVelt::FechaResultado() {
    // The model is closed before the query, so the grid can't ask for more rows from a closed one.
    CdsPesquisa->Fecha();
    if (FConsulta)
        FConsulta->Fecha();
    BtPosicionar->setEnabled(false);
}

// Gathers the fields into criteria. It may raise an error for an invalid name, so it must run
// where errors are handled, as BtExecutarClick does.
TConsultaPesquisa TFrPesquisarVelt::ConsultaAtual() {
    TCriteriosPesquisa c;
    c.SelBeneficiario = SelBeneficiario;
    c.CriterioNome = CbCriteriosNome->currentIndex();
    c.CriterioNi = CbCriteriosCPFCNPJ->currentIndex();
    c.Nome = DbcbNome->currentText();
    QString Ni = DbcbCPFCNPJ->currentText();
    TNi::RetiraFormatacao(Ni);
    c.Ni = Ni;
    c.Codigo = DblcCodRet->text().trimmed();
    c.Fundos = FVelt && FVelt->GetInAdmFC() == 1;
    c.Justica = FVelt && FVelt->GetInAdvogado() == 1;
    // Only an exact search demands a valid name; the other criteria accept fragments that wouldn't
    // pass as one.
    if (c.CriterioNome == 0 && !c.Nome.trimmed().isEmpty()) {
        TNomeContribuinte NomeValido;
        NomeValido.SetTexto(c.Nome.trimmed()); // an invalid name raises its error
    }
    if (c.CriterioNi == 0 && !Ni.isEmpty() && FItemTrabalho) {
        try {
            // The work item serves to validate the number and split it into kind and base. If it
            // is refused, both stay empty and the statement compares with kind "0".
            FItemTrabalho->Beneficiario.SetNi(Ni);
            c.TipoNi = QString::number(FItemTrabalho->Beneficiario.GetTipoNi());
            c.NumeroNi = FItemTrabalho->Beneficiario.GetNiSemDV();
        } catch (const TErro&) {
            // Not an identifier: the search finds nothing.
        }
    }
    return MontaConsultaPesquisa(c);
}

// Clears the three texts only; the criteria and the rows already found stay as they are.
void TFrPesquisarVelt::BtLimparClick() {
    DblcCodRet->SetTexto({});
    DbcbCPFCNPJ->setEditText({});
    DbcbNome->setEditText({});
}

void TFrPesquisarVelt::BtExecutarClick() {
    ExecutaProtegido([this] {
        FechaResultado();
        // The order left by a click on a heading is dropped, or Abre would sort the new result by
        // it.
        CdsPesquisa->Ordena(TCdsPesquisa::TOrdem::Nenhuma);
        DbgVeltItem->horizontalHeader()->setSortIndicatorShown(false);
        // Built before the histories are written, so a name that raises an error isn't remembered.
        const TConsultaPesquisa c = ConsultaAtual();
        FHistoricoNome.Acrescenta(DbcbNome->currentText());
        FHistoricoNi.Acrescenta(DbcbCPFCNPJ->currentText());
        CarregaHistoricos();
        if (!FConsulta)
            return;
        TCursorEspera Cursor;
        ProcessaMensagensPendentes();
        FUltima = c;
        FConsulta->SetSql(c.Sql);
        for (const auto& [Nome, Valor] : c.Parametros)
            FConsulta->ParametroPorNome(Nome).SetTexto(Valor);
        if (!TColecao::AbreDataSet(FConsulta.get()))
            return;
        if (c.OrdemPorNi)
            CdsPesquisa->Ordena(TCdsPesquisa::TOrdem::Ni);
        CdsPesquisa->Abre(FConsulta.get());
        DbgVeltItem->setColumnHidden(TCdsPesquisa::TRIB_TRIBU, SelBeneficiario);
        BtPosicionar->setEnabled(CdsPesquisa->Quantidade() > 0);
        if (CdsPesquisa->Quantidade() > 0)
            DbgVeltItem->setCurrentIndex(CdsPesquisa->index(0, TCdsPesquisa::CPF_CNPJ));
        // The grid goes on fetching blocks from this query, so the transaction is committed in the
        // retaining form, which in Firebird keeps open cursors alive.
        FTransacao->ConfirmaRetendo();
    });
}

void TFrPesquisarVelt::BtPosicionarClick() {
    if (!BtPosicionar->isEnabled() || SelBeneficiario)
        return;
    TCursorEspera Cursor;
    // With no current row the first one is used.
    const int Linha = DbgVeltItem->currentIndex().isValid() ? DbgVeltItem->currentIndex().row() : 0;
    if (CdsPesquisa->Quantidade() == 0 || !FAoLocalizar)
        return;
    QWidget* Janela = window();
    // Remembered because the host may move the focus while it positions itself; it is given back
    // below if the widget can still take it.
    QWidget* Foco = Janela ? Janela->focusWidget() : nullptr;
    // A copy, not a reference: the row stays valid if the host's callback leads to the result
    // being closed or read again.
    const TCdsPesquisa::TLinha l = CdsPesquisa->Linha(Linha);
    const QString Fonte = QString::number(l.FonteDK);
    ExecutaProtegido([&] {
        // Two steps, in this order: first the beneficiary by its identifier within the source,
        // then the item by its key. The last argument of the second is 19 for source 1 or below
        // and 27 for the others.
        FAoLocalizar(Fonte, l.CpfCnpj, 0);
        FAoLocalizar(Fonte, QString::number(l.ItemDK), l.FonteDK <= 1 ? 19 : 27);
    });
    if (Foco && Foco->isVisible() && Foco->isEnabled())
        Foco->setFocus();
}

void TFrPesquisarVelt::GetCpfCnpjSelecionado(QString& Texto) const {
    const QModelIndex Atual = DbgVeltItem->currentIndex();
    Texto = Atual.isValid() && Atual.row() < CdsPesquisa->Quantidade()
                ? CdsPesquisa->Linha(Atual.row()).CpfCnpj
                : QString();
}

void TFrPesquisarVelt::CriteriosNiMudou(int Indice) {
    QString Ni = DbcbCPFCNPJ->currentText();
    TNi::RetiraFormatacao(Ni);
    // Criteria 3 and 4 search by kind of person alone, so the user is told that a number left in
    // the field won't count.
    if ((Indice == 3 || Indice == 4) && !Ni.isEmpty())
        TErro::ExibeMensagem(QStringLiteral("A informação digitada em CPF/CNPJ será desconsiderada."),
                             mtInformation, mbOK, 0);
}

void TFrPesquisarVelt::TituloClicado(int Coluna) {
    // Any column other than name and identifier sorts by code. The order is always ascending: a
    // second click on a heading doesn't reverse it.
    const TCdsPesquisa::TOrdem Ordem = Coluna == TCdsPesquisa::NM_NM_EMPR ? TCdsPesquisa::TOrdem::Nome
                                       : Coluna == TCdsPesquisa::CPF_CNPJ ? TCdsPesquisa::TOrdem::Ni
                                                                          : TCdsPesquisa::TOrdem::Codigo;
    CdsPesquisa->Ordena(Ordem);
    DbgVeltItem->horizontalHeader()->setSortIndicatorShown(true);
    DbgVeltItem->horizontalHeader()->setSortIndicator(Coluna, Qt::AscendingOrder);
}

// Serves the grid, the four combos and the line edits of the two editable ones. Returning true
// swallows the event; the rest goes on to its own widget.
bool TFrPesquisarVelt::eventFilter(QObject* Objeto, QEvent* Evento) {
    QLineEdit* EdicaoNi = DbcbCPFCNPJ->lineEdit();
    // The combo hands its focus events to its line edit directly, past any filter of the edit.
    const bool DoNi = Objeto == DbcbCPFCNPJ || Objeto == EdicaoNi;
    if (Evento->type() == QEvent::KeyPress) {
        auto* Tecla = static_cast<QKeyEvent*>(Evento);
        const bool Enter = Tecla->key() == Qt::Key_Return || Tecla->key() == Qt::Key_Enter;
        if (Objeto == DbgVeltItem && Enter) {
            BtPosicionarClick();
            return true;
        }
        const bool Entrada = Objeto == DbcbNome || Objeto == DbcbNome->lineEdit() || Objeto == DbcbCPFCNPJ ||
                             Objeto == EdicaoNi || Objeto == CbCriteriosNome || Objeto == CbCriteriosCPFCNPJ;
        // Enter runs the search from any criterion field and is consumed, so that the combo
        // doesn't handle it as well.
        if (Entrada && Enter) {
            BtExecutarClick();
            return true;
        }
        // Combinations with Ctrl pass, so copy and paste still work; pasted text therefore isn't
        // checked here. A typed dot or letter is dropped.
        if (DoNi && !Tecla->text().isEmpty() && !(Tecla->modifiers() & Qt::ControlModifier)) {
            const QChar c = Tecla->text().at(0);
            // Only the digits among what can be typed; Esc, Backspace, Tab and the other control
            // keys keep their meaning.
            const bool Passa = c.isDigit() || !c.isPrint();
            if (!Passa)
                return true;
        }
    } else if (DoNi && Evento->type() == QEvent::FocusIn) {
        // While being edited the number is shown without separators, so the user corrects digits
        // alone.
        QString Texto = EdicaoNi->text();
        TNi::RetiraFormatacao(Texto);
        EdicaoNi->setText(Texto);
    } else if (DoNi && Evento->type() == QEvent::FocusOut) {
        QString Texto = EdicaoNi->text();
        // Only 11 or 14 characters, the lengths of a whole CPF or CNPJ, are formatted again; a
        // partial number stays as typed.
        if (Texto.size() == 11 || Texto.size() == 14)
            EdicaoNi->setText(TNiContribuinte::FormataNi(Texto));
    }
    return QFrame::eventFilter(Objeto, Evento);
}

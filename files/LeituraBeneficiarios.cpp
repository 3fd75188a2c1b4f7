#include "LeituraBeneficiarios.h"

#include "AnexoFC.h"
#include "CodigoRetencao.h"
#include "Erros.h"
#include "IBColecaoVeltItem.h"
#include "LogErros.h"
#include "Ni.h"
#include "RegistroTipo2.h"
#include "RegistroTipoLinha.h"
#include "Util.h"
#include "Velt.h"
#include "VeltItem.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

bool TLinhasImportacao::Avanca() {
    if (Devolvida) {
        Devolvida = false;
        return true;
    }
    qint64 Tamanho = 0;
    if (!Leitor.LeLinha(FLinha, Tamanho))
        return false;
    ++FNumero;
    FLonga = Tamanho > Leitor.GetTamanhoMaximo();
    Preenchida = FLinha.leftJustified(TamanhoRegistro, u' ');
    return true;
}

QString ComPonto(QString Texto) {
    while (Texto.endsWith(u'.') || Texto.endsWith(u' '))
        Texto.chop(1);
    return Texto + u'.';
}

QString TextoDosErros(const TErros& Lista) {
    bool TemErros = false;
    QString Texto;
    ConcatenaErros(Lista, TemErros, Texto);
    return TemErros ? Texto : QString();
}

QStringView TLinhasImportacao::Trecho(int Coluna, int Tamanho) const {
    return QStringView(Preenchida).mid(Coluna - 1, Tamanho);
}

void TLoteImportacao::Registra(TColecaoVeltItem& Colecao, int Resultado, const std::vector<int>& Numeros) {
    Gravados.push_back(
        {&Colecao, Colecao.GetItensGravados(), Resultado, NumerosLinhas.size(), Numeros.size()});
    NumerosLinhas.insert(NumerosLinhas.end(), Numeros.begin(), Numeros.end());
}

void TLoteImportacao::MarcaConfirmado() {
    Gravados.clear();
    NumerosLinhas.clear();
}

std::vector<TLoteImportacao::TDesfeito> TLoteImportacao::Desfeitos(const TColecaoVeltItem& Colecao) {
    // The collection's last commit covered its saves up to the count it kept, and all saved before them.
    const int Mantidos = Colecao.GetItensGravados();
    std::size_t Limite = 0;
    for (std::size_t i = 0; i < Gravados.size(); ++i)
        if (Gravados[i].Colecao == &Colecao && Gravados[i].Ordem <= Mantidos)
            Limite = i + 1;
    std::vector<TDesfeito> Lista;
    for (std::size_t i = Limite; i < Gravados.size(); ++i) {
        const TGravado& G = Gravados[i];
        const auto Inicio = NumerosLinhas.begin() + std::ptrdiff_t(G.Inicio);
        Lista.push_back({G.Resultado, std::vector<int>(Inicio, Inicio + std::ptrdiff_t(G.Quantidade))});
    }
    MarcaConfirmado();
    return Lista;
}

namespace {

// One line of a record as it was read, and what is wrong with it.
struct TLinhaLida {
    QString Texto;
    int Numero = 0;
    QString Mensagem;
};

QString Mensagem(int Codigo, const QString& Parametro = {}) {
    return TErro::MontaMensagem(Codigo, Parametro);
}

// The three rows a part flag reads from the values block; a null row must hold zeros.
struct TParteValores {
    QChar Indicador;
    std::array<const char*, 3> Rotulos;
    bool Feminino[3];
};

// clang-format off
const TParteValores Partes[] = {
    {u'0', {" Rendimento(1ª Coluna) /", " Dedução(2ª Coluna) /", " Imposto(3ª Coluna) /"}, {false, true, false}},
    {u'1', {" Compensação(1ª Coluna) /", " Compensação(2ª Coluna) /", " Compensação(3ª Coluna) /"}, {true, true, true}},
    {u'2', {" Rendimento(1ª Coluna) /", " Dedução(2ª Coluna) /", " Imposto(3ª Coluna) /"}, {false, true, false}},
    {u'3', {" Depósito(1ª Coluna) /", " Depósito(2ª Coluna) /", " Depósito(3ª Coluna) /"}, {false, false, false}},
};
// clang-format on

const char* const Meses[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul",
                             "Ago", "Set", "Out", "Nov", "Dez", "13º"};

std::array<TValoresMensais*, 3> LinhasDaParte(TVeltItem& Item, QChar Indicador) {
    switch (Indicador.unicode()) {
    case u'1':
        return {&Item.Compensacao.AnosAnteriores, &Item.Compensacao.AnoCalendario, nullptr};
    case u'2':
        return {&Item.SubJudice.Rendimento, &Item.SubJudice.Deducao, &Item.SubJudice.Imposto};
    case u'3':
        return {&Item.SubJudice.Deposito, nullptr, nullptr};
    default:
        return {&Item.Tributaveis.Rendimento, &Item.Tributaveis.Deducao, &Item.Tributaveis.Imposto};
    }
}

// The check of the rows the line has just read.
void RegistraErrosDaParte(TVeltItem& Item, QChar Indicador, TErros& Lista) {
    switch (Indicador.unicode()) {
    case u'3':
        Item.RegistraErrosDeposito(Lista);
        break;
    case u'2':
        Item.RegistraErrosSubJudice(Lista);
        break;
    case u'1':
        Item.RegistraErrosCompensacao(Lista);
        break;
    default:
        Item.RegistraErrosTributaveis(Lista);
        break;
    }
}

// The court annex a type-8 line must belong to: by its process in the 2006 layout, by the annex's
// identifier (also written after "000") before.
QString ConfereAnexoJudicial(const TLeituraBeneficiarios& Leitura, int Deslocamento) {
    const TAnexoFC* Anexo = Leitura.Judicial;
    if (!Anexo)
        return Mensagem(22);
    const TLinhasImportacao& L = Leitura.Linhas;
    if (Deslocamento != 0) {
        const QString Processo = ProcessoAnexo(*Anexo->GetDeclarante()).rightJustified(17, u'0');
        if (L.Trecho(10, 17).trimmed().toString().rightJustified(17, u'0') != Processo)
            return Mensagem(288);
        const QString Codigo = L.Trecho(24 + Deslocamento, 4).toString();
        if (!Anexo->CodigoProcesso.isEmpty() && Anexo->CodigoProcesso != Codigo)
            return Mensagem(Anexo->CodigoProcesso == CodigoJusticaFederal ? 313 : 314);
        return {};
    }
    QString Identificador;
    IdentificadorAnexoAntigo(*Anexo->GetDeclarante(), Identificador);
    const QStringView Linha = L.Trecho(10, 14).trimmed();
    if (Linha != Identificador && Linha != QStringLiteral("000") + Identificador)
        return Mensagem(21);
    return {};
}

// From the layout of 2005 an older court line names, in column 689, the court of its code.
QString ConfereTribunal(const TLeituraBeneficiarios& Leitura, const QString& Codigo) {
    if (NumeroAno(Leitura.AnoArquivo) < 2005)
        return {};
    const QChar Tribunal = Leitura.Linhas.Caractere(689);
    switch (TCodigoRetencao::TipoJusticaDe(Codigo, Leitura.Velt.GetAnoRetencao())) {
    case 1:
        return Tribunal == u'1' ? QString() : Mensagem(279, Codigo);
    case 2:
        return Tribunal == u'2' ? QString() : Mensagem(280, Codigo);
    default:
        return {};
    }
}

// What the rollback of a stopped batch took away was never stored: its records are refused after all,
// each line with the failure's message, and no longer counted as saved.
void DesfazLote(TLeituraBeneficiarios& Leitura, const TColecaoVeltItem& Colecao) {
    const std::vector<TLoteImportacao::TDesfeito> Desfeitos = Leitura.Lote.Desfeitos(Colecao);
    if (Desfeitos.empty())
        return;
    std::vector<int> Numeros;
    for (const auto& D : Desfeitos)
        Numeros.insert(Numeros.end(), D.NumerosLinhas.begin(), D.NumerosLinhas.end());
    std::sort(Numeros.begin(), Numeros.end());
    // The lines as read, from a second pass over the file.
    std::map<int, QString> Textos;
    TLinhasImportacao Releitura;
    if (Releitura.Abre(Leitura.Linhas.Nome()))
        for (std::size_t k = 0; k < Numeros.size() && Releitura.Avanca();)
            if (Releitura.Numero() == Numeros[k]) {
                Textos[Numeros[k]] = Releitura.Linha();
                ++k;
            }
    TContadoresImportacao& C = Leitura.Contadores;
    for (const auto& D : Desfeitos) {
        --(D.Resultado == TColecaoVeltItem::Incluido      ? C.BeneficiariosIncluidos
           : D.Resultado == TColecaoVeltItem::Substituido ? C.BeneficiariosSubstituidos
                                                          : C.BeneficiariosSomados);
        ++C.RegistrosDescartados;
        for (const int Numero : D.NumerosLinhas) {
            if (!Leitura.Log.RegistraErro(Numero, ComPonto(Mensagem(182)), Textos[Numero]))
                Leitura.Falhou = true;
            ++C.LinhasRejeitadas;
        }
    }
}

} // namespace

void ConsolidaValores(const TVeltItem& Atual, const TVeltItem& Importado, TVeltItem& Consolidado) {
    for (const QChar Parte : {u'0', u'1', u'2', u'3'}) {
        const auto De = LinhasDaParte(const_cast<TVeltItem&>(Atual), Parte);
        const auto Mais = LinhasDaParte(const_cast<TVeltItem&>(Importado), Parte);
        const auto Para = LinhasDaParte(Consolidado, Parte);
        for (std::size_t k = 0; k < 3; ++k) {
            if (!Para[k])
                continue;
            for (std::size_t m = 0; m < Para[k]->size(); ++m)
                (*Para[k])[m].SetValor((*De[k])[m].GetValorComSinal() + (*Mais[k])[m].GetValorComSinal());
        }
    }
}

QString TRegistroTipo2::LeValores(TLeituraBeneficiarios& Leitura, TVeltItem& Item, int Deslocamento,
                                  QString& PartesLidas) {
    const TLinhasImportacao& L = Leitura.Linhas;
    const int D = Deslocamento;
    QChar Indicador = L.Caractere(688 + D);
    if (Indicador == u' ')
        Indicador = u'0';
    const TParteValores* Parte = nullptr;
    for (const TParteValores& P : Partes)
        Parte = P.Indicador == Indicador ? &P : Parte;
    if (!Parte)
        return QStringLiteral("Identificador de situação do rendimento / imposto (posição %1) inválido")
            .arg(688 + D);
    if (PartesLidas.contains(Indicador))
        return Mensagem(49);
    PartesLidas += Indicador;

    const TCodigoRetencao& Codigo = Item.CodigoRetencao;
    if (Indicador != u'0' && !Codigo.SUBJUDICE) {
        const QString Prefixo = L.Linha().left(8) + QStringLiteral("  ");
        if (Leitura.Velt.GetAnoRetencao() < u"2001")
            return Prefixo + Mensagem(256, Leitura.Velt.GetAnoRetencao());
        const int Numero = Indicador == u'1' ? 114 : Indicador == u'2' ? 112 : 113;
        return Prefixo + Mensagem(Numero, Codigo.COD_RETENCAO);
    }

    QString Erros;
    const auto Linhas = LinhasDaParte(Item, Indicador);
    for (int Mes = 1; Mes <= 13; ++Mes) {
        for (int k = 0; k < 3; ++k) {
            const QStringView Campo = L.Trecho(103 + D + ((Mes - 1) * 3 + k) * 15, 15);
            // Only a field in error is named.
            const auto Rotulo = [&] {
                return QString::fromUtf8(Parte->Rotulos[k]) + QString::fromUtf8(Meses[Mes - 1]);
            };
            if (!Linhas[k]) {
                if (Campo.trimmed() != QString(15, u'0') && !Campo.trimmed().isEmpty())
                    Erros += Rotulo() + QStringLiteral(" esta coluna deve ser preenchida com zeros.");
                continue;
            }
            if ((*Linhas[k])[std::size_t(Mes - 1)].SetTextoArquivo(Campo) != 0)
                Erros += Rotulo() + (Parte->Feminino[k]
                                         ? QStringLiteral(" inválida ou excede o máximo permitido.")
                                         : QStringLiteral(" inválido ou excede o máximo permitido."));
        }
    }
    return Erros;
}

void TRegistroTipo2::LeItem(TLeituraBeneficiarios& Leitura, const TLeiaute& Leiaute, TVeltAnexo* Dono) {
    TLinhasImportacao& L = Leitura.Linhas;
    const int D = Leiaute.Deslocamento;
    // Lines belong to one record while they share the type, the owner, the code and the beneficiary.
    const auto Grupo = [&] { return L.Trecho(9, 34 + D).toString(); };
    const QString GrupoRegistro = Grupo();
    const bool SemBeneficiario = L.Trecho(29 + D, 14).trimmed().isEmpty();

    std::vector<TLinhaLida> Registro{{L.Linha(), L.Numero(), {}}};
    TErros ErrosItem;
    TVeltItem Item(&Leitura.Velt, Dono);
    Item.SetErros(&ErrosItem);
    Item.IndicadorAnexo = Leiaute.Tipo == u'5'   ? QStringLiteral("1")
                          : Leiaute.Tipo == u'8' ? QStringLiteral("2")
                                                 : QStringLiteral("0");
    QString PartesLidas;

    for (std::size_t i = 0;; ++i) {
        TLinhaLida& Lida = Registro[i];
        QString& Msg = Lida.Mensagem;
        ErrosItem.Limpa();
        if (Leiaute.Tipo == u'5') {
            const TContribuinte* Fundo = Dono ? Dono->GetDeclarante() : nullptr;
            if (!Fundo)
                Msg = Mensagem(20);
            else if (L.Trecho(10, 14).trimmed() != IdentificadorFundo(*Fundo))
                Msg = Mensagem(19);
        }
        if (Leiaute.Tipo == u'8')
            Msg = ConfereAnexoJudicial(Leitura, D);
        const QChar Tipo = L.Caractere(28 + D);
        if (Msg.isEmpty() && Tipo != u'1' && Tipo != u'2')
            Msg = Mensagem(25);
        if (Msg.isEmpty()) {
            if (i == 0) {
                Item.Beneficiario.SetTipoNi(Tipo == u'1' ? NiCpf : NiCnpj);
                Item.Beneficiario.CarregaNi(
                    (Tipo == u'1' ? L.Trecho(32 + D, 11) : L.Trecho(29 + D, 14)).trimmed().toString());
            }
            Item.Beneficiario.Nome.CarregaNome(L.Trecho(43 + D, 60).trimmed().toString());
            Item.CodigoRetencao.COD_RETENCAO = L.Trecho(24 + D, 4).toString();
            Item.CodigoRetencao.ANO = Leitura.Velt.GetAnoRetencao();
            Item.CodigoRetencao.ANEXO = Item.IndicadorAnexo;
            if (Leiaute.Tipo == u'8' && D == 0) {
                if (i == 0) {
                    Item.Processo.SetTexto(L.Trecho(690, 17).trimmed().toString());
                    Item.Vara.SetTexto(L.Trecho(707, 3).trimmed().toString());
                    Item.Municipio.SetTexto(L.Trecho(710, 20).trimmed().toString());
                }
                Msg = ConfereTribunal(Leitura, Item.CodigoRetencao.COD_RETENCAO);
            }
            if (Msg.isEmpty())
                Msg = TextoDosErros(ErrosItem);
        }
        if (Msg.isEmpty() && Leiaute.Tipo == u'5') {
            const QString Fundo = IdentificadorFundo(*Dono->GetDeclarante());
            const QString Ni = Item.Beneficiario.GetNi();
            if (Ni == Fundo || (Tipo == u'2' && Ni.left(8) == Fundo.left(8)))
                Msg = Mensagem(249);
        }
        if (Msg.isEmpty()) {
            if (const quint16 Numero = Item.ValidaCodigoRetencao(Item))
                Msg = Mensagem(Numero, Item.CodigoRetencao.COD_RETENCAO);
        }
        if (Msg.isEmpty()) {
            const quint16 Numero = Item.ValidaBeneficiarioCodigo();
            if (Numero == 315) {
                // Allowed for some partnerships: the user is told, the record goes on.
                if (!Leitura.Log.RegistraErro(
                        Lida.Numero, QStringLiteral(" AVISO: ") + ComPonto(Mensagem(315)), Lida.Texto))
                    Leitura.Falhou = true;
                ++Leitura.Contadores.Avisos;
            } else if (Numero != 0) {
                Msg = Mensagem(Numero, Item.CodigoRetencao.COD_RETENCAO);
            }
        }
        if (Msg.isEmpty() && Leiaute.Tipo == u'2') {
            const QChar TipoDeclarante = Leitura.Velt.GetDeclarante()->GetTipoNi() == NiCpf ? u'1' : u'2';
            if (TipoDeclarante == u'2' && TCnpj::ValidaCnpj(L.Trecho(10, 14).toString(), false, false) != 0)
                Msg = Mensagem(77, L.Trecho(10, 14).toString());
            else if (TipoDeclarante == u'1' && TCpf::ValidaCpf(L.Trecho(13, 11).toString(), false) != 0)
                Msg = Mensagem(76, L.Trecho(13, 11).toString());
        }
        if (Msg.isEmpty())
            Msg = LeValores(Leitura, Item, D, PartesLidas);
        if (Msg.isEmpty()) {
            TErros Lista;
            RegistraErrosDaParte(Item, PartesLidas.back(), Lista);
            Msg = TextoDosErros(Lista);
        }

        if (SemBeneficiario || Registro.size() == 4)
            break;
        bool Proxima = false;
        while (L.Avanca()) {
            if (!L.Longa() && L.Vazia())
                continue;
            Proxima = !L.Longa() && Grupo() == GrupoRegistro;
            if (!Proxima)
                L.Devolve();
            break;
        }
        if (!Proxima)
            break;
        Registro.push_back({L.Linha(), L.Numero(), {}});
    }

    TContadoresImportacao& C = Leitura.Contadores;
    std::vector<int> NumerosLinhas;
    for (const TLinhaLida& Lida : Registro)
        NumerosLinhas.push_back(Lida.Numero);
    const auto Recusa = [&] {
        QStringList ComMensagem;
        for (const TLinhaLida& Lida : Registro)
            if (!Lida.Mensagem.isEmpty())
                ComMensagem << QString::number(Lida.Numero);
        for (const TLinhaLida& Lida : Registro) {
            const QString Texto =
                !Lida.Mensagem.isEmpty()
                    ? ComPonto(Lida.Mensagem)
                    : QStringLiteral("Registro rejeitado por erro nos registros da(s) linha(s): ") +
                          ComMensagem.join(QStringLiteral(", ")) + QStringLiteral(" deste arquivo.");
            if (!Leitura.Log.RegistraErro(Lida.Numero, Texto, Lida.Texto))
                Leitura.Falhou = true;
            ++C.LinhasRejeitadas;
        }
        ++C.RegistrosDescartados;
    };
    for (const TLinhaLida& Lida : Registro)
        if (!Lida.Mensagem.isEmpty())
            return Recusa();

    TColecaoVeltItem* Colecao = Dono->GetColecaoItens();
    const QString Chave = Item.CodigoRetencao.COD_RETENCAO + Registro.front().Texto.mid(27 + D, 15);
    if (!Leitura.ChaveAnterior.isNull() && Chave <= Leitura.ChaveAnterior)
        Colecao->DefineCargaInicial(0);
    Leitura.ChaveAnterior = Chave;
    Item.Acao = Leitura.EscolhaTodos;
    const auto Conta = [&](int Resultado) {
        if (Resultado >= TColecaoVeltItem::Incluido && Resultado <= TColecaoVeltItem::Somado)
            Leitura.Lote.Registra(*Colecao, Resultado, NumerosLinhas);
        switch (Resultado) {
        case TColecaoVeltItem::Incluido:
            ++C.BeneficiariosIncluidos;
            // The first beneficiary of a process names the court of all the others.
            if (Leiaute.Tipo == u'8' && D != 0 && Leitura.Judicial->CodigoProcesso.isEmpty())
                Leitura.Judicial->CodigoProcesso = Item.CodigoRetencao.COD_RETENCAO;
            break;
        case TColecaoVeltItem::Substituido:
            ++C.BeneficiariosSubstituidos;
            break;
        case TColecaoVeltItem::Somado:
            ++C.BeneficiariosSomados;
            break;
        case TColecaoVeltItem::Repetido:
            Registro.front().Mensagem = Mensagem(49);
            Recusa();
            break;
        case TColecaoVeltItem::Falha:
            DesfazLote(Leitura, *Colecao);
            Registro.front().Mensagem = Mensagem(182);
            Recusa();
            Leitura.Falhou = true;
            break;
        default:
            break;
        }
    };
    int Resultado = TColecaoVeltItem::Falha;
    try {
        Resultado = Colecao->SalvaItem(Item);
        if (Resultado == TColecaoVeltItem::Inalterado && Leitura.EscolhaTodos == AcaoPerguntar &&
            Leitura.Decide) {
            TVeltItem Armazenado(&Leitura.Velt, Dono);
            TVeltItem Consolidado(&Leitura.Velt, Dono);
            Item.CopiaPara(Armazenado);
            if (Colecao->CarregaItem(Armazenado)) {
                Armazenado.CopiaPara(Consolidado);
                ConsolidaValores(Armazenado, Item, Consolidado);
                Leitura.Decide(Armazenado, Item, Consolidado, Leitura.EscolhaTodos);
                if (Item.Acao == TAcaoImportacao::Substitui || Item.Acao == TAcaoImportacao::Soma)
                    Resultado = Colecao->SalvaItem(Item);
            } else if (ErroBancoDeclaracao) {
                Resultado = TColecaoVeltItem::Falha;
            }
        }
    } catch (const TErro&) {
        Resultado = TColecaoVeltItem::Falha;
    }
    Conta(Resultado);
}

void TRegistroTipo2::Le(TLeituraBeneficiarios& Leitura) {
    LeItem(Leitura, {u'2', 0, false}, &Leitura.Velt);
}

void TRegistroTipo5::Le(TLeituraBeneficiarios& Leitura) {
    LeItem(Leitura, {u'5', 0, true}, Leitura.Fundo);
}

void TRegistroTipo8::Le(TLeituraBeneficiarios& Leitura) {
    LeItem(Leitura, {u'8', DeslocamentoRegistro(u'8', Leitura.Velt.GetLeiaute2006()), false},
           Leitura.Judicial);
}

QString TRegistroTipo8::LeValores(TLeituraBeneficiarios& Leitura, TVeltItem& Item, QString& Partes) {
    return TRegistroTipo2::LeValores(Leitura, Item, DeslocamentoRegistro(u'8', Leitura.Velt.GetLeiaute2006()),
                                     Partes);
}

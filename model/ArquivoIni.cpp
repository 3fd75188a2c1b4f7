#include "ArquivoIni.h"

#include "Cp1252.h"
#include "NomesArquivos.h"
#include "Pastas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The lines of the file and where its sections and keys stand.
class TConteudoIni {
public:
    explicit TConteudoIni(const QString& Caminho) {
        QFile Arquivo(Caminho);
        if (!Arquivo.open(QIODevice::ReadOnly))
            return;
        FLinhas = DeCp1252(Arquivo.readAll()).split(u'\n');
        for (QString& l : FLinhas) {
            if (l.endsWith(u'\r'))
                l.chop(1);
        }
        // A final line break leaves no line of its own.
        if (!FLinhas.isEmpty() && FLinhas.last().isEmpty())
            FLinhas.removeLast();
    }

    // The range [Cabecalho, Fim) of the first section of that name.
    struct TSecao {
        qsizetype Cabecalho;
        qsizetype Fim;
    };

    std::optional<TSecao> Secao(const QString& Nome) const {
        for (qsizetype i = 0; i < FLinhas.size(); ++i) {
            const auto n = NomeSecao(FLinhas[i]);
            if (n && n->compare(Nome.trimmed(), Qt::CaseInsensitive) == 0) {
                qsizetype Fim = i + 1;
                while (Fim < FLinhas.size() && !NomeSecao(FLinhas[Fim]))
                    ++Fim;
                return TSecao{i, Fim};
            }
        }
        return std::nullopt;
    }

    // The line of the first key of that name in the section, or -1.
    qsizetype LinhaChave(const TSecao& s, const QString& Chave) const {
        for (qsizetype i = s.Cabecalho + 1; i < s.Fim; ++i) {
            const auto c = ChaveValor(FLinhas[i]);
            if (c && c->first.compare(Chave.trimmed(), Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    std::optional<QString> Valor(const QString& NomeSecao, const QString& Chave) const {
        const auto s = Secao(NomeSecao);
        if (!s)
            return std::nullopt;
        const qsizetype i = LinhaChave(*s, Chave);
        if (i < 0)
            return std::nullopt;
        return ChaveValor(FLinhas[i])->second;
    }

    QStringList Chaves(const QString& NomeSecao) const {
        QStringList Lista;
        if (const auto s = Secao(NomeSecao)) {
            for (qsizetype i = s->Cabecalho + 1; i < s->Fim; ++i) {
                if (const auto c = ChaveValor(FLinhas[i]))
                    Lista.append(c->first);
            }
        }
        return Lista;
    }

    void Define(const QString& NomeSecao, const QString& Chave, const QString& Valor) {
        QString Limpo = Valor;
        Limpo.replace(u'\r', u' ').replace(u'\n', u' ');
        auto s = Secao(NomeSecao);
        if (!s) {
            FLinhas.append(u'[' + NomeSecao.trimmed() + u']');
            s = TSecao{FLinhas.size() - 1, FLinhas.size()};
        }
        const qsizetype i = LinhaChave(*s, Chave);
        if (i >= 0) {
            // The key keeps the spelling it had in the file.
            FLinhas[i] = ChaveValor(FLinhas[i])->first + u'=' + Limpo;
            return;
        }
        // After the last non-blank line of the section, so a blank line before the next stays there.
        qsizetype Depois = s->Fim;
        while (Depois > s->Cabecalho + 1 && FLinhas[Depois - 1].trimmed().isEmpty())
            --Depois;
        FLinhas.insert(Depois, Chave.trimmed() + u'=' + Limpo);
    }

    bool RemoveChave(const QString& NomeSecao, const QString& Chave) {
        const auto s = Secao(NomeSecao);
        const qsizetype i = s ? LinhaChave(*s, Chave) : -1;
        if (i < 0)
            return false;
        FLinhas.removeAt(i);
        return true;
    }

    bool RemoveSecao(const QString& NomeSecao) {
        const auto s = Secao(NomeSecao);
        if (!s)
            return false;
        FLinhas.remove(s->Cabecalho, s->Fim - s->Cabecalho);
        return true;
    }

    bool Grava(const QString& Caminho) const {
        QByteArray Bytes;
        for (const QString& l : FLinhas)
            Bytes += ParaCp1252(l) + "\r\n";
        QDir().mkpath(QFileInfo(Caminho).absolutePath());
        QSaveFile Arquivo(Caminho);
        if (!Arquivo.open(QIODevice::WriteOnly))
            return false;
        Arquivo.write(Bytes);
        return Arquivo.commit();
    }

private:
    static std::optional<QString> NomeSecao(const QString& Linha) {
        const QString l = Linha.trimmed();
        if (!l.startsWith(u'['))
            return std::nullopt;
        const qsizetype Fecha = l.indexOf(u']');
        if (Fecha < 0)
            return std::nullopt;
        return l.mid(1, Fecha - 1).trimmed();
    }

    static std::optional<std::pair<QString, QString>> ChaveValor(const QString& Linha) {
        if (Linha.trimmed().startsWith(u';'))
            return std::nullopt;
        const qsizetype Igual = Linha.indexOf(u'=');
        if (Igual < 0)
            return std::nullopt;
        const QString Chave = Linha.left(Igual).trimmed();
        if (Chave.isEmpty())
            return std::nullopt;
        return std::pair{Chave, Linha.mid(Igual + 1).trimmed()};
    }

    QStringList FLinhas;
};

// A section or key name that would add lines, sections or keys of its own, or that could not be
// found again (an empty key, a key read as a comment).
bool NomeGravavel(const QString& Nome, bool EhChave) {
    static const QString Proibidos = QStringLiteral("\r\n[]=");
    if (std::any_of(Nome.begin(), Nome.end(), [](QChar c) { return Proibidos.contains(c); }))
        return false;
    return !EhChave || (!Nome.trimmed().isEmpty() && !Nome.trimmed().startsWith(u';'));
}

} // namespace

TArquivoIni::TArquivoIni(QString Caminho) : FCaminho(std::move(Caminho)) {}

QString TArquivoIni::LeTexto(const QString& Secao, const QString& Chave, const QString& Padrao) const {
    return TConteudoIni(LocalizaCaminho(FCaminho)).Valor(Secao, Chave).value_or(Padrao);
}

int TArquivoIni::LeInteiro(const QString& Secao, const QString& Chave, int Padrao) const {
    bool Ok = false;
    const int Valor = LeTexto(Secao, Chave, QString()).toInt(&Ok);
    return Ok ? Valor : Padrao;
}

bool TArquivoIni::ExisteSecao(const QString& Secao) const {
    return TConteudoIni(LocalizaCaminho(FCaminho)).Secao(Secao).has_value();
}

QStringList TArquivoIni::LeChaves(const QString& Secao) const {
    return TConteudoIni(LocalizaCaminho(FCaminho)).Chaves(Secao);
}

bool TArquivoIni::GravaTexto(const QString& Secao, const QString& Chave, const QString& Valor) {
    if (!NomeGravavel(Secao, false) || !NomeGravavel(Chave, true))
        return false;
    const QString Caminho = LocalizaCaminho(FCaminho);
    TConteudoIni Conteudo(Caminho);
    Conteudo.Define(Secao, Chave, Valor);
    return Conteudo.Grava(Caminho);
}

bool TArquivoIni::GravaInteiro(const QString& Secao, const QString& Chave, int Valor) {
    return GravaTexto(Secao, Chave, QString::number(Valor));
}

bool TArquivoIni::ApagaChave(const QString& Secao, const QString& Chave) {
    const QString Caminho = LocalizaCaminho(FCaminho);
    TConteudoIni Conteudo(Caminho);
    return !Conteudo.RemoveChave(Secao, Chave) || Conteudo.Grava(Caminho);
}

bool TArquivoIni::ApagaSecao(const QString& Secao) {
    const QString Caminho = LocalizaCaminho(FCaminho);
    TConteudoIni Conteudo(Caminho);
    return !Conteudo.RemoveSecao(Secao) || Conteudo.Grava(Caminho);
}

void TArquivoIni::BuscaValor(const QString& Secao, const QString& Chave, QString& Valor,
                             const QString& Padrao) {
    Valor = BuscaValor(Secao, Chave, Padrao);
}

QString TArquivoIni::BuscaValor(const QString& Secao, const QString& Chave, const QString& Padrao) {
    return TArquivoIni(ObtemArquivoConfiguracao()).LeTexto(Secao, Chave, Padrao);
}

bool TArquivoIni::GravaValor(const QString& Secao, const QString& Chave, const QString& Valor) {
    return TArquivoIni(ObtemArquivoConfiguracao()).GravaTexto(Secao, Chave, Valor);
}

namespace {
constexpr QStringView SecaoRegistroVelt = u"VELT2007";
}

QString ObtemArquivoRegistroVelt() {
    QString Base = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    if (Base.isEmpty())
        Base = QDir::homePath() + QStringLiteral("/.config");
    return RetiraBarraFinal(Base) + QStringLiteral("/Programas OKV/VELT2007.ini");
}

QString LeRegistroVelt(const QString& Chave, const QString& Padrao) {
    return TArquivoIni(ObtemArquivoRegistroVelt()).LeTexto(SecaoRegistroVelt.toString(), Chave, Padrao);
}

bool GravaRegistroVelt(const QString& Chave, const QString& Valor) {
    return TArquivoIni(ObtemArquivoRegistroVelt()).GravaTexto(SecaoRegistroVelt.toString(), Chave, Valor);
}

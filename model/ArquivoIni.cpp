/*
 * Reads and changes INI files in code page 1252 by holding them as lines and touching just the
 * lines concerned, so comments, blank lines and other keys outlive a change. A read or change
 * through TArquivoIni locates the path and loads the file into a TConteudoIni of its own; nothing
 * is kept between calls. A change then edits the lines in memory and hands them to Grava, which
 * writes the whole file anew. BuscaValor and GravaValor do this on the configuration file,
 * LeRegistroVelt and GravaRegistroVelt on a file in the user's configuration folder.
 */
#include "ArquivoIni.h"

#include "Cp1252.h"
#include "NomesArquivos.h"
#include "Pastas.h"
#include "RegraIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// No settings or work file of the program comes near this; a larger one is not one of them, and is
// neither read into memory nor written over.
constexpr qint64 TamanhoMaximoIni = 1 << 20;

// The text without the blanks of the INI rule around it.
QString AparaIni(const QString& Texto) {
    // Fim stands one past the last character kept, so Fim - Inicio is the length, 0 for a text of
    // blanks.
    std::size_t Inicio = 0, Fim = std::size_t(Texto.size());
    RegraIni::Apara([&](std::size_t i) { return uint32_t(Texto[qsizetype(i)].unicode()); }, Inicio, Fim);
    return Texto.mid(qsizetype(Inicio), qsizetype(Fim - Inicio));
}

TLinhaIni LeLinha(const QString& Linha) {
    return LeLinhaIni(std::size_t(Linha.size()),
                      [&](std::size_t i) { return uint32_t(Linha[qsizetype(i)].unicode()); });
}

QString Parte(const QString& Linha, std::size_t Inicio, std::size_t Fim) {
    return Linha.mid(qsizetype(Inicio), qsizetype(Fim - Inicio));
}

// The lines of the file and where its sections and keys stand.
class TConteudoIni {
public:
    // A missing file gives no lines and is not refused, so the first write can create it. One that
    // exists but cannot be opened is refused, or a later write would replace it with almost
    // nothing.
    explicit TConteudoIni(const QString& Caminho) {
        QFile Arquivo;
        if (!AbreArquivoComum(Arquivo, Caminho)) {
            // A FIFO or device under the name is not replaced by a file of ours either.
            FRecusado = QFileInfo::exists(Caminho);
            return;
        }
        // One byte more than the limit is asked for: a file of exactly 1048576 bytes passes, and a
        // longer one is noticed without being read whole.
        const QByteArray Bytes = Arquivo.read(TamanhoMaximoIni + 1);
        if (Bytes.size() > TamanhoMaximoIni) {
            FRecusado = true;
            return;
        }
        // Lines ending in LF alone are accepted as well as CR LF; Grava writes them all back with
        // CR LF. An empty file splits into one empty line, which is removed below.
        FLinhas = DeCp1252(Bytes).split(u'\n');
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

    // The name is compared trimmed and without regard to case. A second section of the same name
    // is not looked at, so its keys are not found.
    std::optional<TSecao> Secao(const QString& Nome) const {
        for (qsizetype i = 0; i < FLinhas.size(); ++i) {
            const auto n = NomeSecao(FLinhas[i]);
            if (n && n->compare(AparaIni(Nome), Qt::CaseInsensitive) == 0) {
                // The next header or the end of the file closes the section: in the lines "[A]",
                // "x=1", "[B]", section A is {0, 2}.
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
        // Starts after the header. Comments and blank lines give no key and are passed over.
        for (qsizetype i = s.Cabecalho + 1; i < s.Fim; ++i) {
            const auto c = ChaveValor(FLinhas[i]);
            if (c && c->first.compare(AparaIni(Chave), Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    // Nothing means that the section or the key is missing. A key with an empty value gives an
    // empty text, which LeTexto returns in place of the default.
    std::optional<QString> Valor(const QString& NomeSecao, const QString& Chave) const {
        const auto s = Secao(NomeSecao);
        if (!s)
            return std::nullopt;
        const qsizetype i = LinhaChave(*s, Chave);
        if (i < 0)
            return std::nullopt;
        return ChaveValor(FLinhas[i])->second;
    }

    // Names come in file order with the file's spelling, and a repeated key appears as often as it
    // stands there.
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
        // A line break inside the value would start a line of its own, to be read later as another
        // key or section. A CR LF pair becomes two blanks.
        Limpo.replace(u'\r', u' ').replace(u'\n', u' ');
        auto s = Secao(NomeSecao);
        if (!s) {
            FLinhas.append(u'[' + AparaIni(NomeSecao) + u']');
            // The new section is its header alone: after 3 lines the header gets index 3 and the
            // range is {3, 4}. The search below then finds no key and the insertion goes to the
            // end.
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
        // For "[A]", "x=1", "", "[B]" the end 3 moves back to 2, and the new key lands between
        // "x=1" and the blank line. The lower bound keeps it below the header.
        while (Depois > s->Cabecalho + 1 && AparaIni(FLinhas[Depois - 1]).isEmpty())
            --Depois;
        FLinhas.insert(Depois, AparaIni(Chave) + u'=' + Limpo);
    }

    // Takes out the first key of that name; a repeated one further down would then be the one
    // found. False tells the caller that nothing changed and no write is needed.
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
        // Comments and blank lines up to the next header go with the section.
        FLinhas.remove(s->Cabecalho, s->Fim - s->Cabecalho);
        return true;
    }

    // A file too large to be the program's: never written over with what little was read of it.
    bool Recusado() const { return FRecusado; }

    bool Grava(const QString& Caminho) const {
        if (FRecusado)
            return false;
        QByteArray Bytes;
        for (const QString& l : FLinhas)
            Bytes += ParaCp1252(l) + "\r\n";
        // The folder may not exist before the first write. If it cannot be made, the open below
        // fails and reports it.
        QDir().mkpath(QFileInfo(Caminho).absolutePath());
        QSaveFile Arquivo(Caminho);
        if (!Arquivo.open(QIODevice::WriteOnly))
            return false;
        Arquivo.write(Bytes);
        // QSaveFile writes to a temporary file and puts it in place here. After a failed write
        // commit returns false and the former file stays as it was, so the result of write needs
        // no test of its own.
        return Arquivo.commit();
    }

private:
    static std::optional<QString> NomeSecao(const QString& Linha) {
        const TLinhaIni l = LeLinha(Linha);
        if (l.Tipo != TLinhaIni::Secao)
            return std::nullopt;
        return Parte(Linha, l.InicioNome, l.FimNome);
    }

    static std::optional<std::pair<QString, QString>> ChaveValor(const QString& Linha) {
        const TLinhaIni l = LeLinha(Linha);
        if (l.Tipo != TLinhaIni::Chave)
            return std::nullopt;
        // Both parts are cut from the line as it stands, so Define can write the key back with its
        // spelling.
        return std::pair{Parte(Linha, l.InicioNome, l.FimNome), Parte(Linha, l.InicioValor, l.FimValor)};
    }

    QStringList FLinhas;
    bool FRecusado = false;
};

// A section or key name that would add lines, sections or keys of its own, or that could not be
// found again (an empty key, a key read as a comment).
bool NomeGravavel(const QString& Nome, bool EhChave) {
    static const QString Proibidos = QStringLiteral("\r\n[]=");
    if (std::any_of(Nome.begin(), Nome.end(), [](QChar c) { return Proibidos.contains(c); }))
        return false;
    return !EhChave || (!AparaIni(Nome).isEmpty() && !AparaIni(Nome).startsWith(u';'));
}

} // namespace

TArquivoIni::TArquivoIni(QString Caminho) : FCaminho(std::move(Caminho)) {}

QString TArquivoIni::LeTexto(const QString& Secao, const QString& Chave, const QString& Padrao) const {
    return TConteudoIni(LocalizaCaminho(FCaminho)).Valor(Secao, Chave).value_or(Padrao);
}

int TArquivoIni::LeInteiro(const QString& Secao, const QString& Chave, int Padrao) const {
    bool Ok = false;
    // The empty default does not convert, so a missing key and a text that is no number both end
    // in Padrao.
    const int Valor = LeTexto(Secao, Chave, QString()).toInt(&Ok);
    return Ok ? Valor : Padrao;
}

bool TArquivoIni::LeBooleano(const QString& Secao, const QString& Chave, bool Padrao) const {
    bool Ok = false;
    const int Valor = LeTexto(Secao, Chave, QString()).toInt(&Ok);
    // Any number but 0 is true: "2" gives true, "0" false, and a word such as "sim" gives Padrao.
    return Ok ? Valor != 0 : Padrao;
}

bool TArquivoIni::ExisteSecao(const QString& Secao) const {
    return TConteudoIni(LocalizaCaminho(FCaminho)).Secao(Secao).has_value();
}

QStringList TArquivoIni::LeChaves(const QString& Secao) const {
    return TConteudoIni(LocalizaCaminho(FCaminho)).Chaves(Secao);
}

bool TArquivoIni::GravaTexto(const QString& Secao, const QString& Chave, const QString& Valor) {
    // Checked before the file is opened, so a refused name leaves it untouched.
    if (!NomeGravavel(Secao, false) || !NomeGravavel(Chave, true))
        return false;
    // Located once, so that the file read is also the file written.
    const QString Caminho = LocalizaCaminho(FCaminho);
    TConteudoIni Conteudo(Caminho);
    // On a refused file this changes only the empty list in memory; Grava then returns false
    // without writing.
    Conteudo.Define(Secao, Chave, Valor);
    return Conteudo.Grava(Caminho);
}

bool TArquivoIni::GravaInteiro(const QString& Secao, const QString& Chave, int Valor) {
    return GravaTexto(Secao, Chave, QString::number(Valor));
}

bool TArquivoIni::GravaBooleano(const QString& Secao, const QString& Chave, bool Valor) {
    return GravaTexto(Secao, Chave, Valor ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TArquivoIni::ApagaChave(const QString& Secao, const QString& Chave) {
    const QString Caminho = LocalizaCaminho(FCaminho);
    TConteudoIni Conteudo(Caminho);
    // A key that is not there counts as deleted, and the file is not rewritten. False means a
    // refused file or a failed write.
    return !Conteudo.Recusado() && (!Conteudo.RemoveChave(Secao, Chave) || Conteudo.Grava(Caminho));
}

bool TArquivoIni::ApagaSecao(const QString& Secao) {
    const QString Caminho = LocalizaCaminho(FCaminho);
    TConteudoIni Conteudo(Caminho);
    // The same rule as in ApagaChave: a missing section is a success without a write.
    return !Conteudo.Recusado() && (!Conteudo.RemoveSecao(Secao) || Conteudo.Grava(Caminho));
}

void TArquivoIni::BuscaValor(const QString& Secao, const QString& Chave, QString& Valor,
                             const QString& Padrao) {
    // Valor is assigned in each case; when the key is missing it receives Padrao, not what it held
    // before.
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
    // An unset variable and an empty one both come back empty and lead to ".config" in the home
    // folder, as the XDG rule asks.
    QString Base = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    if (Base.isEmpty())
        Base = QDir::homePath() + QStringLiteral("/.config");
    return RetiraBarraFinal(Base) + QStringLiteral("/Programas OKV/VELT2007.ini");
}

QString LeRegistroVelt(const QString& Chave, const QString& Padrao) {
    return TArquivoIni(ObtemArquivoRegistroVelt()).LeTexto(SecaoRegistroVelt.toString(), Chave, Padrao);
}

bool GravaRegistroVelt(const QString& Chave, const QString& Valor) {
    // The first write also creates the folder, through Grava.
    return TArquivoIni(ObtemArquivoRegistroVelt()).GravaTexto(SecaoRegistroVelt.toString(), Chave, Valor);
}

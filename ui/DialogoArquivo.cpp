#include "DialogoArquivo.h"

#include "NomesArquivos.h"
#include "Pastas.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTreeView>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The column of the dialog's list that shows each file's type.
constexpr int ColunaTipo = 2;

// Each file of a filter's patterns is of the kind the filter names ("Arquivo texto (*.txt)"); other
// files keep the desktop's type.
class TTiposDosFiltros : public QFileIconProvider {
public:
    explicit TTiposDosFiltros(const QStringList& Filtros) {
        static const QRegularExpression Filtro(QStringLiteral("^(.*\\S)\\s*\\(([^)]*)\\)$"));
        for (const QString& f : Filtros) {
            const QRegularExpressionMatch m = Filtro.match(f.trimmed());
            if (!m.hasMatch())
                continue;
            for (const QString& Padrao : m.captured(2).split(u' ', Qt::SkipEmptyParts))
                if (Padrao != u"*" && Padrao != u"*.*")
                    FTipos.emplace_back(QRegularExpression::fromWildcard(Padrao, Qt::CaseInsensitive),
                                        m.captured(1));
        }
    }

    QString type(const QFileInfo& Info) const override {
        if (Info.isFile())
            for (const auto& [Padrao, Tipo] : FTipos)
                if (Padrao.match(Info.fileName()).hasMatch())
                    return Tipo;
        // Qt's translation has no text of its own for these.
        if (Info.isDir())
            return Info.isRoot() ? QStringLiteral("Unidade") : QStringLiteral("Pasta");
        return QFileIconProvider::type(Info);
    }

    const std::vector<std::pair<QRegularExpression, QString>>& Tipos() const { return FTipos; }

private:
    std::vector<std::pair<QRegularExpression, QString>> FTipos;
};

} // namespace

TTiposArquivo::TTiposArquivo(const QStringList& Filtros)
    : FTipos(std::make_unique<TTiposDosFiltros>(Filtros)) {}

TTiposArquivo::~TTiposArquivo() = default;

TDialogoArquivo::TDialogoArquivo(QWidget* Dono, const QStringList& Filtros)
    : TTiposArquivo(Filtros), QFileDialog(Dono) {
    setOption(QFileDialog::DontUseNativeDialog);
    setIconProvider(FTipos.get());
    setNameFilters(Filtros);
    // The list's "Type" column as wide as the longest of the program's types, which are longer than
    // the desktop's.
    auto* Lista = findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!Lista)
        return;
    int Largura = 0;
    for (const auto& [Padrao, Tipo] : static_cast<const TTiposDosFiltros&>(*FTipos).Tipos())
        Largura = std::max(Largura, Lista->fontMetrics().horizontalAdvance(Tipo) + 16);
    const int Atual = Lista->header()->sectionSize(ColunaTipo);
    if (Largura > Atual)
        Lista->header()->resizeSection(ColunaTipo, Largura);
}

QString PastaInicialDialogo(const QStringList& Candidatas) {
    const QString CopiaSeguranca =
        QDir::cleanPath(JuntaCaminho(ObtemPastaPrograma(), NomePastaCopiaSeguranca.toString()));
    for (const QString& c : Candidatas) {
        if (c.isEmpty() || QDir::isRelativePath(c))
            continue;
        const QString Pasta = QDir::cleanPath(c);
        if (Pasta == CopiaSeguranca && !PastaExiste(Pasta))
            QDir().mkpath(Pasta);
        if (PastaExiste(Pasta))
            return Pasta;
    }
    return ObtemPastaPrograma();
}

QString PastaDoNomeDigitado(const QString& Nome, const QString& Base) {
    return Nome.isEmpty() ? QString() : QFileInfo(QDir(Base).filePath(Nome)).absolutePath();
}

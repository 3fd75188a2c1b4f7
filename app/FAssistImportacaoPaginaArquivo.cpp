// The import wizard's file page: what is imported, and from which file.

#include "FAssistImportacao.h"
#include "FAssistImportacaoPaginas.h"
#include "PaginaAssistente.h"

#include "ArquivoIni.h"
#include "ArquivoTexto.h"
#include "DialogoArquivo.h"
#include "Erros.h"
#include "LeitorLinhas.h"
#include "Pastas.h"
#include "TratamentoExcecao.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <tuple>

using namespace PaginasImportacao;
using P = TPaginaImportacao;

namespace {

// The file dialog's lists. Its patterns are separated by blanks, as the platform's dialog reads
// them, and "all files" is every name, with or without an extension.
const QStringList FiltrosDeclaracao{
    QStringLiteral("Arquivo texto (*.txt)"),
    QStringLiteral("Velt Original (*.dec *.d10 *.d00 *.d90 *.rfo)"),
    QStringLiteral("Velt Retificadora (*.d21 *.d11 *.d01 *.d91 *.rfr *.dec)"),
    QStringLiteral("Todos arquivos (*)"),
};
const QStringList FiltrosComprovante{QStringLiteral("Todos arquivos (*)"),
                                     QStringLiteral("Arquivo texto (*.txt)")};

} // namespace

void TFoAssistImportacao::CriaPaginaArquivo() {
    QWidget* p = CriaPaginaAssistente(*this, P::Arquivo);
    Rotulo(p, QStringLiteral("O que deseja importar?"), {Margem, 12, 400, 22})
        ->setStyleSheet(QStringLiteral("font-weight: bold;"));
    RbDeclaracao = Opcao(p, "RbDeclaracao", QStringLiteral("Declaração"), {Margem + 12, 44, 300, 22});
    RbComprovante =
        Opcao(p, "RbComprovante", QStringLiteral("Comprovante de Rendimentos"), {Margem + 12, 70, 300, 22});
    auto* Tipos = new QButtonGroup(p);
    Tipos->addButton(RbDeclaracao);
    Tipos->addButton(RbComprovante);
    RbDeclaracao->setChecked(true);
    LbDescricao = Rotulo(p, {}, {Margem, 106, Direita - Margem, 48});
    LbDescricao->setObjectName(QStringLiteral("LbDescricao"));
    Rotulo(p, QStringLiteral("Arquivo:"), {Margem, 172, 120, 20});
    std::tie(EdArquivo, BitBtn1) = CampoArquivoAssistente(p, Margem, 194, Direita);

    connect(RbDeclaracao, &QRadioButton::clicked, this, [this] { RbDeclaracaoClick(); });
    connect(RbComprovante, &QRadioButton::clicked, this, [this] { RbComprovanteClick(); });
    connect(EdArquivo, &QLineEdit::textChanged, this, [this] { EdArquivoChange(); });
    connect(BitBtn1, &QToolButton::clicked, this, [this] { ExecutaProtegido([this] { BitBtn1Click(); }); });
}

void TFoAssistImportacao::RbDeclaracaoClick() {
    LbDescricao->setText(QStringLiteral("Você poderá importar arquivos de declarações gravadas ou ,ainda, "
                                        "importar seus dados de um arquivo texto."));
}

void TFoAssistImportacao::RbComprovanteClick() {
    LbDescricao->setText(QStringLiteral("\rVocê somente poderá importar dados de arquivo texto."));
}

bool TFoAssistImportacao::ArquivoAceito() const {
    const QString Nome = EdArquivo->text();
    return !Nome.contains(u'*') && !Nome.trimmed().isEmpty() &&
           QFileInfo(Nome.trimmed()).suffix().toLower() != u"cmp";
}

void TFoAssistImportacao::EdArquivoChange() {
    AtualizaBotoesArquivo();
}

void TFoAssistImportacao::AtualizaBotoesArquivo() {
    if (!NaPagina(P::Arquivo))
        return;
    const QString Nome = EdArquivo->text();
    const bool Aceito = ArquivoAceito();
    BtnAvancar->setEnabled(Aceito);
    BtnOK->setEnabled(Aceito);
    const bool Cmp = QFileInfo(Nome.trimmed()).suffix().toLower() == u"cmp";
    // Told once as the name comes to end so, not at every key that keeps it so.
    if (Cmp && !FArquivoCmp) {
        FArquivoCmp = true;
        BitBtn1->setFocus();
        TErro::ExibeMensagem(TErro::MontaMensagem(269, Nome), mtError, mbOK, 0);
    }
    FArquivoCmp = Cmp;
}

void TFoAssistImportacao::BitBtn1Click() {
    const QStringList& Filtros = ImportaDeclaracao() ? FiltrosDeclaracao : FiltrosComprovante;
    TDialogoArquivo Dialogo(this, Filtros);
    Dialogo.setObjectName(QStringLiteral("OpenDialog1"));
    Dialogo.setFileMode(QFileDialog::ExistingFile);
    Dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    // The stored index counts from 1; 0, and an index the list does not have, is its first entry.
    const int Mascara = ArquivoIni->LeInteiro(SecaoImportacao, QStringLiteral("Mascara"), 0);
    Dialogo.selectNameFilter(Filtros.at(Mascara >= 1 && Mascara <= Filtros.size() ? Mascara - 1 : 0));
    // The dialog opens where the last file was picked, else in the folder of the settings.
    QString Pasta = PastaEscolhida.isEmpty() ? PastaInicial : PastaEscolhida;
    if (!QFileInfo(Pasta).isDir())
        Pasta = ObtemPastaPrograma();
    Dialogo.setDirectory(Pasta);
    const bool Escolhido = Dialogo.exec() == QDialog::Accepted && !Dialogo.selectedFiles().isEmpty();
    // Back on the name, so that Enter goes on with it.
    EdArquivo->setFocus();
    if (!Escolhido)
        return;
    const QString Arquivo = QDir::toNativeSeparators(Dialogo.selectedFiles().constFirst());
    PastaEscolhida = QDir::toNativeSeparators(QFileInfo(Arquivo).absolutePath());
    ArquivoIni->GravaInteiro(SecaoImportacao, QStringLiteral("Mascara"),
                             int(Filtros.indexOf(Dialogo.selectedNameFilter())) + 1);
    EdArquivo->setText(Arquivo);
}

bool TFoAssistImportacao::PodeSairArquivo() {
    const QString Nome = EdArquivo->text().trimmed();
    if (Nome.isEmpty())
        return false;
    TLeitorLinhas Leitor;
    if (!TentaAbrirArquivo(Nome, [&] { return Leitor.Abre(Nome); }))
        return false;
    QString Linha;
    qint64 Tamanho = 0;
    if (Leitor.LeLinha(Linha, Tamanho))
        return true;
    // An empty file, or one that fails at its first line, has nothing to import.
    TErro::ExibeMensagem(QStringLiteral("Não foi possível ler o arquivo ") + Nome, mtError, mbOK, 0);
    return false;
}

/*
 * Writes and reads back two text files that must stay in step, line for line. CriaArquivos opens
 * both under work names, each registered error appends one line to both, and Finaliza closes them
 * and renames them after Nome. AbreLeitura and LeProximo then walk a named pair. Gravando tells
 * which names are in force, and closing alone does not change it: without Finaliza the files keep
 * their work names.
 */
#include "LogErros.h"

#include "NomesArquivos.h"
#include "Pastas.h"

#include <QFile>

TLogErros::TLogErros() = default;

TLogErros::~TLogErros() {
    FechaArquivos();
}

bool TLogErros::NomeValido(const QString& Texto) {
    // The name is joined to the folder's path, so separators of either kind and the dot names are
    // refused.
    if (Texto.isEmpty() || Texto == u"." || Texto == u".." || Texto.contains(u'/') || Texto.contains(u'\\') ||
        Texto.contains(QChar(0)))
        return false;
    // The pair of "Erros" would be the messages work file itself.
    for (QStringView Trabalho : {NomeTrabalhoMensagens, NomeTrabalhoLinhas})
        if ((Texto + ExtensaoLinhas.toString()).compare(Trabalho, Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

QString TLogErros::MontaMensagem(int NumeroLinha, const QString& Texto) {
    return QStringLiteral("Linha: ") + QString::number(NumeroLinha) + QStringLiteral(" - ") + Texto;
}

QString TLogErros::Caminho(QStringView Extensao) const {
    return CaminhoArquivo(ObtemPastaErroImp(), Nome + Extensao.toString());
}

bool TLogErros::CriaArquivos(const QString& NovoNome) {
    FechaArquivos();
    if (!NomeValido(NovoNome))
        return false;
    Nome = NovoNome;
    const QString Pasta = ObtemPastaErroImp();
    // Work files another copy left in another case would survive beside ours.
    ApagaArquivo(Pasta, NomeTrabalhoMensagens.toString());
    ApagaArquivo(Pasta, NomeTrabalhoLinhas.toString());
    // When the first file fails to open the second is not tried; the cleanup deletes both names,
    // which covers either failure.
    if (!ArquivoMensagens.AbreEscrita(JuntaCaminho(Pasta, NomeTrabalhoMensagens.toString())) ||
        !ArquivoLinhas.AbreEscrita(JuntaCaminho(Pasta, NomeTrabalhoLinhas.toString()))) {
        FechaArquivos();
        ApagaArquivo(Pasta, NomeTrabalhoMensagens.toString());
        ApagaArquivo(Pasta, NomeTrabalhoLinhas.toString());
        return false;
    }
    // Set once both files are open, because Finaliza takes it as proof that there is a pair to
    // rename.
    Gravando = true;
    return true;
}

bool TLogErros::DefineNome(const QString& NovoNome) {
    if (!NomeValido(NovoNome))
        return false;
    Nome = NovoNome;
    return true;
}

bool TLogErros::RegistraErro(int NumeroLinha, const QString& Texto, const QString& LinhaErro) {
    return RegistraMensagem(MontaMensagem(NumeroLinha, Texto), LinhaErro);
}

bool TLogErros::RegistraMensagem(const QString& Texto, const QString& LinhaErro) {
    const bool Mensagens = ArquivoMensagens.GravaLinha(Texto);
    const bool Linhas = ArquivoLinhas.GravaLinha(LinhaErro);
    return Mensagens && Linhas;
}

void TLogErros::FechaArquivos() {
    ArquivoMensagens.Fecha();
    ArquivoLinhas.Fecha();
}

void TLogErros::Finaliza() {
    // The handles are closed before the renames, since Windows does not rename a file that is held
    // open.
    FechaArquivos();
    // A second call stops here. Going on, it would delete the pair just finished and find no work
    // files to put in its place.
    if (!Gravando)
        return;
    Gravando = false;
    const QString Pasta = ObtemPastaErroImp();
    // QFile::rename does not overwrite an existing file, so the earlier pair has to go first.
    ApagaArquivo(Pasta, Nome + ExtensaoMensagens.toString());
    ApagaArquivo(Pasta, Nome + ExtensaoLinhas.toString());
    QFile::rename(JuntaCaminho(Pasta, NomeTrabalhoMensagens.toString()),
                  JuntaCaminho(Pasta, Nome + ExtensaoMensagens.toString()));
    QFile::rename(JuntaCaminho(Pasta, NomeTrabalhoLinhas.toString()),
                  JuntaCaminho(Pasta, Nome + ExtensaoLinhas.toString()));
}

bool TLogErros::AbreLeitura(const QString& NovoNome) {
    FechaArquivos();
    Gravando = false;
    Mensagem.clear();
    Linha.clear();
    if (!NomeValido(NovoNome))
        return false;
    Nome = NovoNome;
    if (!ArquivoMensagens.AbreLeitura(Caminho(ExtensaoMensagens)) ||
        !ArquivoLinhas.AbreLeitura(Caminho(ExtensaoLinhas))) {
        FechaArquivos();
        return false;
    }
    return true;
}

bool TLogErros::LeProximo() {
    bool Erro = false;
    // The shorter file ends the reading, so a message is not returned without its line.
    if (!ArquivoMensagens.Aberto() || !ArquivoLinhas.Aberto() || ArquivoMensagens.FimDeArquivo(Erro) ||
        ArquivoLinhas.FimDeArquivo(Erro))
        return false;
    return ArquivoMensagens.LeLinha(Mensagem) && ArquivoLinhas.LeLinha(Linha);
}

void TLogErros::ReiniciaLeitura() {
    // Reopening puts both files back at their first line. The copy keeps the argument apart from
    // Nome, which AbreLeitura assigns.
    if (ArquivoMensagens.Aberto() && ArquivoLinhas.Aberto())
        AbreLeitura(QString(Nome));
}

void TLogErros::ExcluiArquivos() {
    FechaArquivos();
    // Nome is empty until a name has been kept, and this test then stops the deletion.
    if (!NomeValido(Nome))
        return;
    const QString Pasta = ObtemPastaErroImp();
    ApagaArquivo(Pasta, Nome + ExtensaoMensagens.toString());
    ApagaArquivo(Pasta, Nome + ExtensaoLinhas.toString());
}

QString TLogErros::ObtemNomeArquivoMensagens() const {
    if (Gravando)
        return JuntaCaminho(ObtemPastaErroImp(), NomeTrabalhoMensagens.toString());
    return Caminho(ExtensaoMensagens);
}

QString TLogErros::ObtemNomeArquivoLinhas() const {
    if (Gravando)
        return JuntaCaminho(ObtemPastaErroImp(), NomeTrabalhoLinhas.toString());
    return Caminho(ExtensaoLinhas);
}

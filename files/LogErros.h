#pragma once

#include "ArquivoTexto.h"
#include "NomesArquivos.h"

#include <QString>
#include <QStringView>

// The pair of error files of an import, in the ErroImp folder of the data folder: line k of the
// messages file says what is wrong with line k of the lines file, which holds the input line. While
// an import runs the pair has fixed work names; at its end it takes the name of the pair, with the
// extensions below, over any earlier pair of that name. The import error report reads it back.
class TLogErros {
public:
    static constexpr QStringView NomeTrabalhoMensagens = NomeTrabalhoErrosImportacao;
    static constexpr QStringView NomeTrabalhoLinhas = NomeTrabalhoLinhasImportacao;
    static constexpr QStringView ExtensaoMensagens = ExtensaoErrosImportacao;
    static constexpr QStringView ExtensaoLinhas = ExtensaoLinhasImportacao;

    TLogErros();
    ~TLogErros();
    TLogErros(const TLogErros&) = delete;
    TLogErros& operator=(const TLogErros&) = delete;

    // Keeps the name and creates both work files (and the folder). False, with nothing created, when
    // the name is no plain file name or a file cannot be created.
    bool CriaArquivos(const QString& Nome);
    // The name the pair takes at its end, when it is learnt while the files are written; false, with
    // the name kept, when it is no plain file name.
    bool DefineNome(const QString& NovoNome);
    // "Linha: <n> - <message>" to the messages file and the line to the lines file; false when either
    // could not be written.
    bool RegistraErro(int NumeroLinha, const QString& Mensagem, const QString& Linha);
    // The message as it stands, for what concerns the file more than one of its lines; the line still
    // goes to the lines file, so that the pair stays in step.
    bool RegistraMensagem(const QString& Mensagem, const QString& Linha);
    void FechaArquivos();
    // Closes both, deletes an earlier pair of the kept name and gives the work files that name. A
    // failure leaves what it could not change; nobody waits for this to succeed.
    void Finaliza();

    // Keeps the name and opens the pair of that name (in any case) for reading; false when either
    // file cannot be opened.
    bool AbreLeitura(const QString& Nome);
    // The next message and line, while neither file has ended.
    bool LeProximo();
    void ReiniciaLeitura();
    // Deletes the pair of the kept name.
    void ExcluiArquivos();
    // The full names of the pair: the work files while they are written, else the named pair.
    QString ObtemNomeArquivoMensagens() const;
    QString ObtemNomeArquivoLinhas() const;

    const QString& GetNome() const { return Nome; }
    const QString& GetMensagem() const { return Mensagem; }
    const QString& GetLinha() const { return Linha; }

    // A name that stays inside the folder and cannot be mistaken for a work file.
    static bool NomeValido(const QString& Nome);
    static QString MontaMensagem(int NumeroLinha, const QString& Texto);

private:
    QString Caminho(QStringView Extensao) const;

    QString Nome;
    bool Gravando = false;
    TArquivoTexto ArquivoMensagens;
    TArquivoTexto ArquivoLinhas;
    QString Mensagem;
    QString Linha;
};

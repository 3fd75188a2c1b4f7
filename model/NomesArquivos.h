#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QStringView>

// The one spelling of every folder and file the program writes. Names are case-sensitive here,
// while older copies and other programs may have written them in another case: every test for
// existence, open of such a file and deletion goes through the finder below.

class TVelt;

inline constexpr QStringView NomePastaDados = u"DADOS";
inline constexpr QStringView NomePastaTemp = u"TEMP";
inline constexpr QStringView NomePastaErroImp = u"ErroImp";
inline constexpr QStringView NomePastaCopiaSeguranca = u"CopSeg";
// In DADOS: the file whose lock the copy of the program working on the folder holds, whoever runs
// it. Only ever this spelling: every copy must lock the very same file.
inline constexpr QStringView NomeTravaPastaDados = u"Velt2007.lock";
// In TEMP: the journal of a replacement of database files and the files it set aside.
inline constexpr QStringView NomeDiarioSubstituicao = u"Substituicao.jnl";
inline constexpr QStringView NomePastaAnterior = u"Anterior";
// In TEMP: the set-aside files of a finished replacement, under a throwaway name, while they go.
inline constexpr QStringView PrefixoPastaDescarte = u"Descarte";
// In TEMP: the journal of a declaration database renamed after its declarant changed.
inline constexpr QStringView NomeDiarioRenomeacao = u"Renomeacao.jnl";

inline constexpr QStringView NomeBancoCatalogo = u"Velt.FDB";
inline constexpr QStringView NomeBancoModelo = u"VELT2007PD.FDB";
inline constexpr QStringView PrefixoBancoDeclaracao = u"Velt2007";
inline constexpr QStringView ExtensaoBanco = u".FDB";

inline constexpr QStringView NomeArquivoDeclaracao = u"Declar.txt";
inline constexpr QStringView NomeArquivoRecibo = u"Recibo.ini";
inline constexpr QStringView NomeArquivoConfiguracao = u"Velt2007.ini";
inline constexpr QStringView NomeArquivoOpcoesRelatorio = u"Velt.ini";
inline constexpr QStringView NomeArquivoConfiguracaoFirebird = u"Firebird.conf";
// The delivery files the last search found.
inline constexpr QStringView NomeArquivoGeradas = u"Geradas.xml";
// The pendency list of the last verification.
inline constexpr QStringView NomeArquivoVerifica = u"Verifica.xml";
// The work pair of an import's refusals (messages and lines), renamed when the import ends to the
// pair of the declarant: <name>.dsc and <name>.txt.
inline constexpr QStringView NomeTrabalhoErrosImportacao = u"Erros.txt";
inline constexpr QStringView NomeTrabalhoLinhasImportacao = u"LinhaErro.txt";
inline constexpr QStringView ExtensaoErrosImportacao = u".dsc";
inline constexpr QStringView ExtensaoLinhasImportacao = u".txt";
// The statements the last print could not print, in the import error folder.
inline constexpr QStringView NomeArquivoComprovantesNaoImpressos = u"ImprComp.err";
// What the transmission program leaves: the receipt-check library and its settings file.
inline constexpr QStringView NomeBibliotecaVerificadorRecibo = u"libkorvid32.so";
inline constexpr QStringView NomeConfiguracaoTransmissao = u"pon-tex.ini";
// The transmission program's library, which takes delivery files, and its progress library.
inline constexpr QStringView NomeBibliotecaTransmissao = u"libzebrin21.so";
inline constexpr QStringView NomeBibliotecaProgressoTransmissao = u"libveltnet07.so";

inline constexpr QStringView ExtensaoDeclaracao = u".dec";
inline constexpr QStringView ExtensaoRecibo = u".rec";
inline constexpr QStringView ExtensaoCopiaSeguranca = u".cmp";
inline constexpr QStringView ExtensaoCopiaBanco = u".dbk";
// The package of the automatic backup made when the program ends.
inline constexpr QStringView NomeCopiaAutomatica = u"copsegauto.cmp";

// "Velt2007" + identifier + year + ".FDB": the database of one declaration.
QString NomeBancoDeclaracao(const QString& Identificador, const QString& Ano);
// The same for the declaration: its declarant's identifier with the check digits, its year.
QString NomeBancoDeclaracao(const TVelt& Velt);
// Whether Nome (a bare file name, in any case) has the form of a declaration's own database:
// never the catalog, the template or a name that the identifier and year of no declaration give.
bool EhNomeDeDeclaracao(const QString& Nome);

// The receipt file of a delivery file: its name with "rec" in place of its last three characters,
// found in any case. The transmission program writes it there; the receipt check reads it.
QString ArquivoReciboEntrega(const QString& ArquivoEntrega);

// Pasta/Nome without a doubled separator (an empty Pasta is the root).
QString JuntaCaminho(const QString& Pasta, const QString& Nome);

// The path of the file (or folder) of Pasta named Nome in any case: the exact spelling when it
// exists, else the first match in name order; empty when there is none.
QString LocalizaArquivo(const QString& Pasta, const QString& Nome);
QString LocalizaPasta(const QString& Pasta, const QString& Nome);
// Caminho with its last component as it exists on disk in any case; Caminho itself when none does.
QString LocalizaCaminho(const QString& Caminho);
// Pasta/Nome as it exists in any case, else in the spelling given (for a file about to be written).
QString CaminhoArquivo(const QString& Pasta, const QString& Nome);
QString CaminhoPasta(const QString& Pasta, const QString& Nome);

bool ArquivoExiste(const QString& Pasta, const QString& Nome);
bool ArquivoExiste(const QString& Caminho);

// Whether the path (a link followed) is a regular file.
bool EhArquivoComum(const QString& Caminho);
// Opens Caminho (as given, without looking for another case) for reading when it is a regular file,
// without ever waiting on it; false for anything else.
bool AbreArquivoComum(QFile& Arquivo, const QString& Caminho);

// Listings and the finder see regular files only (a link only when it leads to one): a FIFO, socket
// or device never passes for a file of the program, whatever its name.

// The files of Pasta whose names match a mask of "*" and "?" in any case ("*.*" is every file),
// as full paths in name order. A mask holding a separator matches nothing.
QStringList ListaArquivos(const QString& Pasta, const QString& Mascara);
// Deletes every file of Pasta named Nome in any case; true when none of them is left.
bool ApagaArquivo(const QString& Pasta, const QString& Nome);
bool ApagaArquivo(const QString& Caminho);
// Deletes the files matching the mask; true when none of them is left.
bool ApagaArquivos(const QString& Pasta, const QString& Mascara);

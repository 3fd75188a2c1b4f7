#pragma once

// Databases for the tests of the collections, built at test time from SQL in the data folder of
// the program folder in force (VELT2007_PASTA, see TPastaTemporaria). None is kept in the tree.

#include "GravadorMensagens.h"
#include "PastaTemporaria.h"

#include <QString>

#include <gtest/gtest.h>

// The VERSAO row of a fixture database; without a table when TemTabela is false.
struct TVersaoTeste {
    int Ano = 2007;
    int Versao = 130;
    bool TemTabela = true;
};

namespace BancosTeste {

inline constexpr TVersaoTeste VersaoAtual{2007, 130, true};
inline constexpr TVersaoTeste Versao110{2007, 110, true};
inline constexpr TVersaoTeste Versao100{2007, 100, true};
inline constexpr TVersaoTeste Versao99{2007, 99, true};
inline constexpr TVersaoTeste OutroAno{2006, 130, true};
inline constexpr TVersaoTeste SemVersao{2007, 130, false};

// The path of a file of the data folder (the folder is created).
QString ArquivoDados(const QString& Nome);

// A small database of either kind: VERSAO as given, a CODRET with the rows that the upgrade
// touches and leaves alone (5936 of the declaration "0;1;2", 5936 of the fund annex "0;1;2",
// 0561 of the declaration "0;1"), and LINHAS (N, TEXTO) with the values 1 to QtdeLinhas.
void CriaBanco(const QString& Arquivo, const TVersaoTeste& Versao, int QtdeLinhas = 0);
void CriaCatalogo(const TVersaoTeste& Versao, int QtdeLinhas = 0);
void CriaModelo(const TVersaoTeste& Versao, int QtdeLinhas = 0);

// The real catalog and template, as the program builds them from its schema (built once per test
// program, then copied).
// Removes every declaration database of the data folder: a test that starts again in the same folder starts
// without the declarations of its previous round, since a new declaration never replaces a file
// that may hold data.
void RemoveDeclaracoes();
void CriaCatalogoDoEsquema();
void CriaModeloDoEsquema();

// Runs SQL on the file on a connection of its own and commits.
void Executa(const QString& Arquivo, const QString& Sql);
// The first column of the first row as text ("<vazio>" without a row), on a connection of its own.
QString Valor(const QString& Arquivo, const QString& Sql);

} // namespace BancosTeste

// A test of the collections: a temporary program folder, a recorder of messages, and both
// connections and both flags of the collections reset before and after.
class TColecaoTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TPastaTemporaria Pasta;
    TGravadorMensagens Mensagens;
};

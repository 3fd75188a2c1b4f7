#pragma once

#include <QString>

#include <memory>

class QLibrary;

// The agency's transmission program, as its settings file pon-tex.ini (in the configuration folder,
// $XDG_CONFIG_HOME) describes it, and the loading of its libraries. The hand-over of delivery files
// and the check of their receipts both read that file here and load through the one loader below;
// each decides by its own rule which versions it takes.

// What pon-tex.ini says, section "Pon-Tex".
struct TConfiguracaoTransmissao {
    bool Existe = false;                  // the file is there (found in any case of its name)
    QString Versao = QStringLiteral("0"); // "Versao" as written, "0" when missing
    QString Pasta;                        // "Path": the program's folder, as written
};

TConfiguracaoTransmissao LeConfiguracaoTransmissao();

// "Versao" as a whole number: 0 when it is missing or not a number.
int VersaoTransmissao(const TConfiguracaoTransmissao& Configuracao);
// The oldest version to which the program hands delivery files.
inline constexpr int VersaoMinimaTransmissao = 200701;

// Whether only its owner may write the file or folder (a link followed); false when it is missing.
// A library that someone else could replace is as good as missing.
bool SoDonoGrava(const QString& Caminho);

// Loads the library of Pasta named Nome in any case, by its absolute path, so that no search order
// and no current folder decide which file is loaded. Null when Pasta is not absolute, there is no
// such file, the folder, the file or the folder it really lies in may be written by others than
// their owner, or it does not load.
std::unique_ptr<QLibrary> CarregaBibliotecaSegura(const QString& Pasta, const QString& Nome);

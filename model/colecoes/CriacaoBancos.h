#pragma once

#include <QString>

// The catalog and the declaration template are built by the program itself from its schema
// scripts when they are missing: the file (dialect 3, character set WIN1252), the script, the
// code table and the states, then forced writes on. The file is built under a work name and
// renamed into place only when complete, so a failure never leaves a half-built database behind.
// Failures raise EBancoFb with the engine's message.

void CriaBancoPrincipal(const QString& Arquivo, const QString& Senha);
void CriaBancoModelo(const QString& Arquivo, const QString& Senha);

// The steps common to both, from any script.
void CriaBancoDoEsquema(const QString& Arquivo, const QString& Script, const QString& Senha);

#pragma once

#include <QStringView>

// Texts shown in captions and reports.
inline constexpr QStringView NomePrograma = u"Velt 2007";
inline constexpr QStringView VersaoPrograma = u"Versão 1.3";

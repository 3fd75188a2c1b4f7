#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The legal texts of the penalty notice and of the summons, and the rule that picks them.

// The agency's web address as the receipt prints it: the installation's site, the one the wizards'
// links open (ObtemEnderecoSite), without its scheme.
QString EnderecoAgencia();
// The name of the agency's calendar of tax dates, as the notice points to it.
inline constexpr QStringView AgendaTributaria = u"Agenda Tributária";

// The calendar years whose penalty counts taxes and contributions declared (compared as text).
bool AnoICd(const QString& Ano);

// The paragraphs of the notice for its type and the calendar year, the penalty (in reais, as the
// notice shows it) and the year inserted into the charge; none for a type without a notice.
QStringList ParagrafosNotificacao(QStringView Tipo, const QString& Ano, const QString& Valor);

// The facts and legal basis of the summons, one paragraph a line.
QStringList ParagrafosIntimacao();

#pragma once

#include <QString>

class TTransacaoFb;

// The schema scripts of the two kinds of database, embedded in the model library. The program
// creates the database file itself (dialect 3, default character set WIN1252) and then runs the
// script on it with the layer's script runner: bodies of procedures and triggers stand between
// "SET TERM ^ ;" and "SET TERM ; ^", and "COMMIT" statements separate the tables, the code that
// uses them and the first rows.

// The whole script of the catalog "Velt.FDB" (the shared part, then its own).
QString ScriptBancoPrincipal();
// The whole script of the declaration template "VELT2007PD.FDB".
QString ScriptBancoDeclaracao();

// Runs Script on the freshly created database of Transacao, stores the reference rows (codes and
// states) and commits. Raises EBancoFb when a statement fails.
void MontaEsquema(TTransacaoFb& Transacao, const QString& Script);

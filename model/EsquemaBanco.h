#pragma once

#include <QString>
#include <QStringList>

// The schema scripts of the two kinds of database, embedded in the model library. The program
// creates the database file itself (dialect 3, default character set WIN1252) and then runs the
// script on it. Bodies of procedures and triggers are written between "SET TERM ^ ;" and
// "SET TERM ; ^"; "COMMIT" statements separate the creation of tables, of the code that uses
// them and of the first rows, and must be carried out as commits of the running transaction.

// The catalog "Velt.FDB".
QString ScriptBancoPrincipal();
// The declaration template "VELT2007PD.FDB".
QString ScriptBancoDeclaracao();

// The statements of a script, in order and without their terminator. SET TERM lines are consumed
// (they change the terminator), comments are dropped, quoted texts are kept as they stand.
QStringList SeparaComandosScript(const QString& Script);

// "COMMIT" or "COMMIT WORK", in any case.
bool EhComandoCommit(const QString& Comando);

#pragma once

// Installs every hook through which the libraries reach one another and the user: those of the widget
// foundation (InstalaServicosInterface: the message dialog, help, the declaration's collections and their
// code source, click confirmation, the locale of Qt's own texts), the pendency window and its printing,
// and the wizards. The program calls it once its application object exists, and so does every test
// application of the program's windows (those of a lower library install the same up to their own), so
// that nothing falls back silently to a stand-in (a declaration without collections, messages on the
// console). Calling it again changes nothing.
void InstalaServicos();

// Whether InstalaServicos ran in this process: the program installs the services itself only when
// its caller (a test application) has not.
bool ServicosInstalados();

// Fills every slot of Assistentes() with its wizard, window or recovery. InstalaServicos does it,
// and the program block does it again at every start (a test may have emptied the table).
void InstalaAssistentes();

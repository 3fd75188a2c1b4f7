#pragma once

// Installs the hooks that the widget foundation and the store give the libraries above them (the
// message dialog, help, the declaration's collections and their code source, click confirmation)
// and the Portuguese (Brazil) locale of Qt's own texts. The program's start-up calls it before
// installing the hooks of the upper libraries, and so does every test application of a window
// library. Calling it again changes nothing.
void InstalaServicosInterface();

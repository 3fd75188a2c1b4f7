#pragma once

class QObject;
class QKeyEvent;

// Enter on a push or tool button that holds the focus presses it, in every window of the program
// that is not a dialog, as the platform's own buttons do. Only once the key has been everyone
// else's: a window or frame that watches the keys of its controls (the calculator's Enter is its
// "=") sees it first and may keep it; a dialog keeps its own rule (its default button, the
// wizards' Enter). The application object calls it after each key press has been delivered.
void EnterNoBotao(QObject* Receptor, const QKeyEvent& Tecla);

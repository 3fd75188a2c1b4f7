#pragma once

// Enter on a push or tool button that holds the focus presses it, in every window of the program
// that is not a dialog, as the platform's own buttons do. A dialog keeps its own rule: its default
// button, and the wizards' Enter, which is the wizard's.
void InstalaEnterNoBotao();

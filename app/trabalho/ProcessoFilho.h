#pragma once

// The program started again as a child of itself (the repair's worker, a restore's validation)
// ends with the program that started it: nobody would wait for its work, and a child left behind
// would go on holding the files. False when that program is gone already.
bool TerminaComOPai();

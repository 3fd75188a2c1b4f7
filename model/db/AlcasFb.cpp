#include "AlcasFb.h"

#include "ClienteFb.h"

namespace {

// Ends the interface with Fim; when the engine refuses, releases it. After the engine has shut
// down at the end of the process its interfaces are left alone.
template <class T, class F> void Encerra(T* Interface, F&& Fim) noexcept {
    if (!Interface || ClienteFb::Encerrado())
        return;
    TStatusFb Status;
    Fim(*Interface, Status());
    if (Status.Falhou())
        Interface->release();
}

} // namespace

void TFechaCursorFb::operator()(Firebird::IResultSet* Cursor) const noexcept {
    Encerra(Cursor, [](Firebird::IResultSet& c, Firebird::CheckStatusWrapper* s) { c.close(s); });
}

void TCancelaBlobFb::operator()(Firebird::IBlob* Blob) const noexcept {
    Encerra(Blob, [](Firebird::IBlob& b, Firebird::CheckStatusWrapper* s) { b.cancel(s); });
}

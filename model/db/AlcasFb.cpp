#include "AlcasFb.h"

#include "ClienteFb.h"

// After the engine has shut down at the end of the process its interfaces are left alone.

void TFechaCursorFb::operator()(Firebird::IResultSet* Cursor) const noexcept {
    if (!Cursor || ClienteFb::Encerrado())
        return;
    TStatusFb Status;
    Cursor->close(Status());
    if (Status.Falhou())
        Cursor->release();
}

void TCancelaBlobFb::operator()(Firebird::IBlob* Blob) const noexcept {
    if (!Blob || ClienteFb::Encerrado())
        return;
    TStatusFb Status;
    Blob->cancel(Status());
    if (Status.Falhou())
        Blob->release();
}

#pragma once

// Inside the database layer only: owning handles of the client's blobs and cursors, so that every
// path out of a function (an exception included) gives them back to the engine.

#include <memory>

namespace Firebird {
class IBlob;
class IResultSet;
} // namespace Firebird

// Closes the cursor; when the engine refuses, releases its interface.
struct TFechaCursorFb {
    void operator()(Firebird::IResultSet* Cursor) const noexcept;
};
using TCursorFb = std::unique_ptr<Firebird::IResultSet, TFechaCursorFb>;

// Cancels the blob (a blob being written is discarded); when the engine refuses, releases its
// interface. A blob closed by its owner is let go of first.
struct TCancelaBlobFb {
    void operator()(Firebird::IBlob* Blob) const noexcept;
};
using TBlobFb = std::unique_ptr<Firebird::IBlob, TCancelaBlobFb>;

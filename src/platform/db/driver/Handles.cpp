#include "Handles.h"

#include "Status.h"

namespace dbxfb {
namespace {
// Ends an interface with its closing call; when that call fails (the server went away, say),
// the reference was not released by it and is released here.
template <typename T, typename Close> void finish(const ClientLibrary& library, T* object, Close close)
{
    if (!object)
        return;
    Status status(library.master(), library.util());
    close(object, status.get());
    if (status.failed())
        object->release();
}
} // namespace

Attachment::~Attachment()
{
    finish(*library_, attachment_, [](auto* a, auto* s) { a->detach(s); });
}

Transaction::~Transaction()
{
    // Read-only: committing and rolling back end it alike; commit is the cheaper for the server.
    finish(library_, transaction_, [](auto* t, auto* s) { t->commit(s); });
}

Statement::~Statement()
{
    finish(library_, statement_, [](auto* st, auto* s) { st->free(s); });
}

Cursor::~Cursor()
{
    finish(library_, cursor_, [](auto* c, auto* s) { c->close(s); });
}

Blob::~Blob()
{
    finish(library_, blob_, [](auto* b, auto* s) { b->close(s); });
}

} // namespace dbxfb

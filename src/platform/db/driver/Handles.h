/*
 * Wraps each raw client interface pointer in a non-copyable owner whose destructor, defined in
 * Handles.cpp, ends the interface with its closing call and releases the reference only if that
 * call fails. Attachment keeps the ClientLibrary alive through a shared pointer. Transaction,
 * Statement, Cursor and Blob hold only a reference to it, so the library must outlive every one of
 * them. MetadataPtr covers interfaces that need just a release.
 */
#pragma once

#include "ClientLibrary.h"

#include <firebird/Interface.h>

#include <memory>

namespace dbxfb {

// Owners of the client's interfaces. A successful detach/commit/free/close releases the
// interface itself; only when it fails is the reference still ours to release.
class Attachment {
public:
    // Takes over the attachment's reference; a null pointer is allowed, since the destructor then
    // does nothing.
    Attachment(std::shared_ptr<ClientLibrary> library, Firebird::IAttachment* attachment)
        : library_(std::move(library)), attachment_(attachment)
    {
    }
    ~Attachment();
    // A copy would run the closing call twice on one interface.
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    Firebird::IAttachment* get() const { return attachment_; }
    // Handed out shared so that other holders can keep the client library loaded as long as they
    // need it.
    const std::shared_ptr<ClientLibrary>& library() const { return library_; }

private:
    std::shared_ptr<ClientLibrary> library_;
    Firebird::IAttachment* attachment_;
};

class Transaction {
public:
    Transaction(const ClientLibrary& library, Firebird::ITransaction* transaction)
        : library_(library), transaction_(transaction)
    {
    }
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    Firebird::ITransaction* get() const { return transaction_; }

private:
    // A plain reference: the library must outlive this transaction's destructor, which calls
    // through it.
    const ClientLibrary& library_;
    Firebird::ITransaction* transaction_;
};

class Statement {
public:
    Statement(const ClientLibrary& library, Firebird::IStatement* statement)
        : library_(library), statement_(statement)
    {
    }
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Firebird::IStatement* get() const { return statement_; }

private:
    const ClientLibrary& library_;
    Firebird::IStatement* statement_;
};

class Cursor {
public:
    // The cursor is closed in the destructor, so it must go before the statement and transaction
    // it reads from.
    Cursor(const ClientLibrary& library, Firebird::IResultSet* cursor) : library_(library), cursor_(cursor) {}
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    Firebird::IResultSet* get() const { return cursor_; }

private:
    const ClientLibrary& library_;
    Firebird::IResultSet* cursor_;
};

class Blob {
public:
    Blob(const ClientLibrary& library, Firebird::IBlob* blob) : library_(library), blob_(blob) {}
    ~Blob();
    Blob(const Blob&) = delete;
    Blob& operator=(const Blob&) = delete;
    Firebird::IBlob* get() const { return blob_; }

private:
    const ClientLibrary& library_;
    Firebird::IBlob* blob_;
};

// Reference-counted interfaces (metadata, builders) released when their owner goes.
struct ReleaseInterface {
    template <typename T> void operator()(T* object) const
    {
        if (object)
            object->release();
    }
};
using MetadataPtr = std::unique_ptr<Firebird::IMessageMetadata, ReleaseInterface>;

} // namespace dbxfb

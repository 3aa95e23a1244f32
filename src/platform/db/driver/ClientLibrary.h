#pragma once

#include <firebird/Interface.h>

#include <QString>
#include <memory>

namespace dbxfb {

// The Firebird client library, opened by the name the settings give. A Windows file name
// ("fbclient.dll", any case) stands for the platform's own client.
class ClientLibrary {
public:
    // Raises platform::EDatabaseError when the library or its entry point is missing.
    static std::shared_ptr<ClientLibrary> open(const QString& name);
    ~ClientLibrary();
    ClientLibrary(const ClientLibrary&) = delete;
    ClientLibrary& operator=(const ClientLibrary&) = delete;

    Firebird::IMaster* master() const { return master_; }
    Firebird::IUtil* util() const { return util_; }

    // The file that a client library name stands for on this platform.
    static QString fileNameFor(const QString& name);

private:
    ClientLibrary(void* handle, Firebird::IMaster* master);
    void* handle_;
    Firebird::IMaster* master_;
    Firebird::IUtil* util_;
};

} // namespace dbxfb

#pragma once

#include "platform/db/DriverApi.h"

#include <QString>
#include <memory>

namespace platform::db {

// The file that a driver library name of the settings stands for: a Windows name "dbxfb.dll"
// (any case) is our "libdbxfb.so"; a name without a folder lies in the executable's folder.
QString driverLibraryFile(const QString& libraryName);

// The driver library, loaded while this object lives.
class DriverLibrary {
public:
    // Raises EDatabaseError when the library or its entry function is missing.
    DriverLibrary(const QString& libraryName, const QString& entryFunction);
    ~DriverLibrary();
    DriverLibrary(const DriverLibrary&) = delete;
    DriverLibrary& operator=(const DriverLibrary&) = delete;

    Driver& driver() const { return *driver_; }

private:
    void* handle_ = nullptr;
    Driver* driver_ = nullptr;
};

} // namespace platform::db

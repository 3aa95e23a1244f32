/*
 * Maps a library name from the settings to a shared-library file, loads it with dlopen and takes
 * the driver from its entry function. The handle stays open until the object is destroyed, so the
 * driver may be used only while this object lives.
 */
#include "platform/db/DriverLibrary.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ExecutableFolder.h"

#include <QFileInfo>
#include <dlfcn.h>

namespace platform::db {

QString driverLibraryFile(const QString& libraryName)
{
    const qsizetype slash = libraryName.lastIndexOf(QLatin1Char('/'));
    QString folder = slash >= 0 ? libraryName.left(slash + 1) : platform::executableFolder();
    QString file = libraryName.mid(slash + 1);
    if (file.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        file = QStringLiteral("lib") + file.left(file.size() - 4).toLower() + QStringLiteral(".so");
    return folder + file;
}

DriverLibrary::DriverLibrary(const QString& libraryName, const QString& entryFunction)
{
    const QString file = driverLibraryFile(libraryName);
    handle_ = dlopen(file.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw EDatabaseError(
            QStringLiteral("Unable to load %1: %2").arg(libraryName, QString::fromLocal8Bit(dlerror())));
    auto entry = reinterpret_cast<GetDriverFunction>(dlsym(handle_, entryFunction.toLatin1().constData()));
    if (!entry) {
        // A throwing constructor runs no destructor, so the handle has to be closed here.
        dlclose(handle_);
        throw EDatabaseError(QStringLiteral("Unable to find %1 in %2").arg(entryFunction, libraryName));
    }
    driver_ = entry();
}

DriverLibrary::~DriverLibrary()
{
    dlclose(handle_);
}

} // namespace platform::db

#include "ClientLibrary.h"

#include "platform/rtl/Exceptions.h"

#include <dlfcn.h>

namespace dbxfb {

QString ClientLibrary::fileNameFor(const QString& name)
{
    if (name.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        return QStringLiteral("libfbclient.so.2");
    return name;
}

std::shared_ptr<ClientLibrary> ClientLibrary::open(const QString& name)
{
    const QString file = fileNameFor(name);
    // The client starts threads and registers exit handlers of its own; unloading it while the
    // process goes on is not safe, so it stays mapped once loaded.
    void* handle = dlopen(file.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle)
        throw platform::EDatabaseError(QStringLiteral("Unable to load the database client library %1: %2")
                                           .arg(name, QString::fromLocal8Bit(dlerror())));
    using GetMaster = Firebird::IMaster* (*)();
    auto getMaster = reinterpret_cast<GetMaster>(dlsym(handle, "fb_get_master_interface"));
    if (!getMaster) {
        dlclose(handle);
        throw platform::EDatabaseError(
            QStringLiteral("The database client library %1 has no entry point fb_get_master_interface")
                .arg(name));
    }
    return std::shared_ptr<ClientLibrary>(new ClientLibrary(handle, getMaster()));
}

ClientLibrary::ClientLibrary(void* handle, Firebird::IMaster* master)
    : handle_(handle), master_(master), util_(master->getUtilInterface())
{
}

ClientLibrary::~ClientLibrary()
{
    dlclose(handle_);
}

} // namespace dbxfb

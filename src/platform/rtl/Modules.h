#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// Flags of a unit inside a module's package information.
enum UnitFlags : int { UnitMain = 1, UnitPackage = 2, UnitWeak = 4 };
// Flags of a module.
enum ModuleFlags : int { ModuleDesignOnly = 2, ModuleRunOnly = 4 };

struct PackageUnit {
    QString name;
    int flags = 0;
};

// What a loaded module lists about itself: our own modules carry their flags and their units
// (written by the build); every module names the libraries it requires.
struct PackageInfo {
    int flags = 0;
    QList<PackageUnit> units;
    QStringList requiredLibraries;
};

struct LoadedModule {
    QString fileName;             // full path
    const void* handle = nullptr; // opaque: identifies the module for packageInfo
};

// The modules loaded in the process: the executable first, then every shared library in the
// order the dynamic loader lists them.
QList<LoadedModule> loadedModules();

// The description our own modules carry; the empty text for any other module. Raises
// platform::Exception when the module cannot be read.
QString packageDescription(const LoadedModule& module);

// Reads the package information of a module; raises platform::Exception when the module cannot
// be read.
PackageInfo packageInfo(const LoadedModule& module);

// Where a listing of modules learns what it lists. The process's own catalog answers with the
// functions above; a listing can be handed another one (a stand-in with modules that fail).
class ModuleCatalog {
public:
    virtual ~ModuleCatalog() = default;
    virtual QList<LoadedModule> modules() const = 0;
    virtual QString description(const LoadedModule& module) const = 0;
    virtual PackageInfo packageInfo(const LoadedModule& module) const = 0;
};

const ModuleCatalog& processModuleCatalog();

} // namespace platform

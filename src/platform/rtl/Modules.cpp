/*
 * Lists the modules loaded in the process through the dynamic loader, and reads from a module's
 * program headers in memory the note the build wrote and the libraries its dynamic section
 * requires. A module is known by the address of its program headers, so each later question walks
 * the loader's list again with withModule to find it, and throws when it is no longer there.
 * readNote turns note records with the expected name into a description, flags and units, and
 * readNeeded resolves the names of required libraries through the string table.
 * processModuleCatalog serves these functions to listings as one ModuleCatalog object.
 */
#include "platform/rtl/Modules.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ExecutableFolder.h"

#include <cstring>
#include <link.h>
#include <utility>

namespace platform {
namespace {

constexpr char kNoteName[] = "Tavro";

// Walks the program headers of the module whose load address is the handle.
template <typename Visit> bool withModule(const void* handle, Visit visit)
{
    // The callback is a lambda without captures, turned into a plain function pointer, so the
    // handle, the visitor and the outcome reach it only through this struct passed as the void
    // pointer.
    struct Context {
        const void* handle;
        Visit* visit;
        bool found;
    } context{handle, &visit, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto* ctx = static_cast<Context*>(data);
            if (reinterpret_cast<const void*>(info->dlpi_phdr) != ctx->handle)
                return 0;
            (*ctx->visit)(*info);
            ctx->found = true;
            // A nonzero return stops the loader's walk at the first module that matches.
            return 1;
        },
        &context);
    return context.found;
}

// What our build wrote into the module's note: its description, flags and units.
struct PackageNote {
    QString description;
    int flags = 0;
    QList<PackageUnit> units;
};

PackageNote readNote(const dl_phdr_info& info)
{
    PackageNote result;
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info.dlpi_phdr[i];
        if (header.p_type != PT_NOTE)
            continue;
        const char* at = reinterpret_cast<const char*>(info.dlpi_addr + header.p_vaddr);
        const char* end = at + header.p_memsz;
        // Each record is three 32-bit words (name size, description size, type), then the name and
        // the description, each padded to four bytes: a name size of 6 takes (6+3)&~3 = 8 bytes.
        while (at + 12 <= end) {
            std::uint32_t sizes[3];
            std::memcpy(sizes, at, sizeof sizes);
            const char* name = at + 12;
            const char* desc = name + ((sizes[0] + 3) & ~3u);
            const char* next = desc + ((sizes[1] + 3) & ~3u);
            // A record that runs past the segment ends the scan of that segment.
            if (next > end)
                break;
            // sizeof kNoteName counts the closing zero, so only a name size that includes that
            // zero matches.
            if (sizes[0] == sizeof kNoteName && std::memcmp(name, kNoteName, sizeof kNoteName) == 0) {
                // The text stops at the first zero inside the description, or at its declared
                // size.
                const QString text = QString::fromUtf8(desc, qstrnlen(desc, sizes[1]));
                for (const QString& entry : text.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
                    // Entries look like "D=text", "F=number" or "U=name:flags"; mid(2) drops the
                    // key and the '='.
                    const QString value = entry.mid(2);
                    if (entry.startsWith(QLatin1String("D=")))
                        result.description = value;
                    else if (entry.startsWith(QLatin1String("F=")))
                        result.flags = value.toInt();
                    else if (entry.startsWith(QLatin1String("U="))) {
                        // The last colon splits the entry, so a name that holds a colon stays
                        // whole: "U=Core:3" gives the unit "Core" with flags 3.
                        const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
                        result.units.append({value.left(colon), value.mid(colon + 1).toInt()});
                    }
                }
            }
            at = next;
        }
    }
    return result;
}

void readNeeded(const dl_phdr_info& info, PackageInfo& result)
{
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info.dlpi_phdr[i];
        if (header.p_type != PT_DYNAMIC)
            continue;
        const auto* dynamic = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + header.p_vaddr);
        ElfW(Addr) strtab = 0;
        // The string table is found in a first pass and the needed names read in a second, since
        // DT_NEEDED entries can come before DT_STRTAB.
        for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL; ++d)
            if (d->d_tag == DT_STRTAB)
                strtab = d->d_un.d_ptr;
        if (strtab == 0)
            throw Exception(QStringLiteral("The module %1 has no string table")
                                .arg(QString::fromLocal8Bit(info.dlpi_name)));
        // The loader relocates the table's address in place; a module it left alone still holds
        // the address relative to its load base.
        if (strtab < info.dlpi_addr)
            strtab += info.dlpi_addr;
        for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL; ++d)
            if (d->d_tag == DT_NEEDED)
                result.requiredLibraries.append(
                    QString::fromLocal8Bit(reinterpret_cast<const char*>(strtab + d->d_un.d_val)));
    }
}

} // namespace

QList<LoadedModule> loadedModules()
{
    QList<LoadedModule> modules;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto& list = *static_cast<QList<LoadedModule>*>(data);
            QString name = QString::fromLocal8Bit(info->dlpi_name);
            // The loader lists the executable first with an empty name, so that entry takes the
            // executable's path.
            if (list.isEmpty() && name.isEmpty())
                name = executableFilePath();
            // Entries without a file (the kernel's virtual library) are no modules of ours to list.
            if (!name.isEmpty())
                list.append({name, info->dlpi_phdr});
            return 0;
        },
        &modules);
    return modules;
}

QString packageDescription(const LoadedModule& module)
{
    QString description;
    const bool found = withModule(
        module.handle, [&](const dl_phdr_info& info) { description = readNote(info).description; });
    if (!found)
        throw Exception(QStringLiteral("The module %1 is no longer loaded").arg(module.fileName));
    return description;
}

PackageInfo packageInfo(const LoadedModule& module)
{
    PackageInfo result;
    const bool found = withModule(module.handle, [&](const dl_phdr_info& info) {
        PackageNote note = readNote(info);
        result.flags = note.flags;
        result.units = std::move(note.units);
        readNeeded(info, result);
    });
    if (!found)
        throw Exception(QStringLiteral("The module %1 is no longer loaded").arg(module.fileName));
    return result;
}

namespace {
class ProcessModuleCatalog final : public ModuleCatalog {
public:
    QList<LoadedModule> modules() const override { return loadedModules(); }
    QString description(const LoadedModule& module) const override { return packageDescription(module); }
    PackageInfo packageInfo(const LoadedModule& module) const override
    {
        return platform::packageInfo(module);
    }
};
} // namespace

const ModuleCatalog& processModuleCatalog()
{
    // A function-local static: built on the first call, once, and shared by every caller.
    static const ProcessModuleCatalog catalog;
    return catalog;
}

} // namespace platform

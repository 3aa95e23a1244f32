#include "platform/rtl/ExtendedAttributes.h"

#include <QByteArray>
#include <QList>

#include <cerrno>
#include <optional>
#include <sys/xattr.h>

namespace platform {
namespace {

// A file system that keeps no attributes has none.
int namesOf(int fd, QList<QByteArray>& names)
{
    names.clear();
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? 0 : errno;
        QByteArray list(size, '\0');
        const ssize_t got = ::flistxattr(fd, list.data(), std::size_t(list.size()));
        // Grown between the two calls: asked again.
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return errno;
        for (const QByteArray& name : list.left(got).split('\0')) {
            if (!name.isEmpty())
                names.append(name);
        }
        return 0;
    }
}

// An attribute the file does not have (or no longer has) is no value, not an error.
int valueOf(int fd, const QByteArray& name, std::optional<QByteArray>& value)
{
    value.reset();
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.constData(), nullptr, 0);
        if (size < 0)
            return errno == ENODATA ? 0 : errno;
        QByteArray bytes(size, '\0');
        const ssize_t got = ::fgetxattr(fd, name.constData(), bytes.data(), std::size_t(bytes.size()));
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return errno == ENODATA ? 0 : errno;
        value = bytes.left(got);
        return 0;
    }
}

} // namespace

int copyExtendedAttributes(int from, int to)
{
    QList<QByteArray> wanted;
    QList<QByteArray> present;
    if (const int error = namesOf(from, wanted); error != 0)
        return error;
    if (const int error = namesOf(to, present); error != 0)
        return error;
    for (const QByteArray& name : wanted) {
        std::optional<QByteArray> value;
        std::optional<QByteArray> current;
        if (const int error = valueOf(from, name, value); error != 0)
            return error;
        if (const int error = valueOf(to, name, current); error != 0)
            return error;
        // Set only where it differs: a label the system gave the new file alike needs no right to set.
        if (value && value != current &&
            ::fsetxattr(to, name.constData(), value->constData(), std::size_t(value->size()), 0) != 0)
            return errno;
    }
    for (const QByteArray& name : present) {
        if (!wanted.contains(name) && ::fremovexattr(to, name.constData()) != 0 && errno != ENODATA)
            return errno;
    }
    return 0;
}

} // namespace platform

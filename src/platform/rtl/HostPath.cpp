#include "platform/rtl/HostPath.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString toHostPath(const QString& suitePath)
{
#ifdef Q_OS_WIN
    return suitePath;
#else
    QString path = suitePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
#endif
}

namespace {

bool exists(const QString& path)
{
    return QFileInfo::exists(path.isEmpty() ? QStringLiteral(".") : path);
}

// The entry of folder whose name equals name regardless of case; sorted so that the choice among
// several spellings is always the same one.
QString entryIgnoringCase(const QString& folder, const QString& name)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

} // namespace

QString resolveFileName(const QString& hostPath)
{
    if (hostPath.isEmpty() || exists(hostPath))
        return hostPath;

    // Work on the last name of the path; a trailing separator (a folder) is put back at the end.
    qsizetype end = hostPath.size();
    while (end > 0 && hostPath.at(end - 1) == QLatin1Char('/'))
        --end;
    if (end == 0)
        return hostPath;
    const QString trailing = hostPath.mid(end);
    const QString body = hostPath.left(end);
    const qsizetype slash = body.lastIndexOf(QLatin1Char('/'));
    const QString name = body.mid(slash + 1);
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return hostPath;

    const QString parent = slash < 0 ? QString() : resolveFileName(body.left(slash + 1));
    const QString prefix = slash < 0 ? QString() : parent;
    if (exists(parent) && QFileInfo(parent.isEmpty() ? QStringLiteral(".") : parent).isDir()) {
        const QString match = entryIgnoringCase(parent, name);
        if (!match.isEmpty())
            return prefix + match + trailing;
    }
    return prefix + name + trailing;
}

} // namespace platform

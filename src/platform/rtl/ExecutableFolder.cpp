/*
 * Resolves the executable's folder from the /proc/self/exe link, unless a test-set override, held
 * in one function-local static, replaces it.
 */
#include "platform/rtl/ExecutableFolder.h"

#include <QDir>
#include <QFileInfo>

namespace platform {
namespace {
QString& overrideSlot()
{
    static QString folder;
    return folder;
}

QString withTrailingSeparator(QString folder)
{
    // Adds the separator only when absent, so "/opt/app" and "/opt/app/" both give "/opt/app/".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
} // namespace

QString executableFilePath()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString executableFolder()
{
    if (!overrideSlot().isEmpty())
        return overrideSlot();
    return withTrailingSeparator(QFileInfo(executableFilePath()).absolutePath());
}

void setExecutableFolderOverride(const QString& folder)
{
    overrideSlot() = folder.isEmpty() ? QString() : withTrailingSeparator(folder);
}

} // namespace platform

/*
 * Answers file and folder questions through hostFileName, then Qt or std::filesystem on the
 * resulting host path; failures come back as false, -1 or an invalid date rather than exceptions.
 */
#include "platform/rtl/FileSystem.h"

#include "platform/rtl/HostPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace platform {
namespace {

std::filesystem::path nativePath(const QString& hostPath)
{
    return std::filesystem::path(QFile::encodeName(hostPath).toStdString());
}

} // namespace

bool fileExists(const QString& path)
{
    return QFileInfo(hostFileName(path)).isFile();
}

bool directoryExists(const QString& path)
{
    return QFileInfo(hostFileName(path)).isDir();
}

bool deleteFile(const QString& path)
{
    const QString host = hostFileName(path);
    // A folder of that name is refused by the isFile check.
    return QFileInfo(host).isFile() && QFile::remove(host);
}

qint64 fileSize(const QString& path)
{
    const QFileInfo info(hostFileName(path));
    return info.isFile() ? info.size() : -1;
}

QDateTime fileModified(const QString& path)
{
    const QFileInfo info(hostFileName(path));
    return info.isFile() ? info.lastModified() : QDateTime();
}

bool forceDirectories(const QString& path)
{
    const QString host = hostFileName(path);
    // An empty host name fails at once rather than reaching mkpath.
    if (host.isEmpty())
        return false;
    return QFileInfo(host).isDir() || QDir().mkpath(host);
}

bool createDirectory(const QString& path)
{
    const QString host = hostFileName(path);
    if (host.isEmpty())
        return false;
    // An existing folder counts as success, since create_directory returns false when it creates
    // nothing.
    if (QFileInfo(host).isDir())
        return true;
    std::error_code error;
    // The error_code form reports failure without throwing; a missing folder above makes it fail.
    return std::filesystem::create_directory(nativePath(host), error) && !error;
}

bool copyFileNoOverwrite(const QString& source, const QString& target)
{
    const QString from = hostFileName(source);
    const QString to = hostFileName(target);
    // A missing source, or any existing target including a folder, returns false before any copy
    // is tried.
    if (!QFileInfo(from).isFile() || QFileInfo::exists(to))
        return false;
    // copy_options::none opens the target exclusively, so a file that appears meanwhile is kept.
    std::error_code error;
    return std::filesystem::copy_file(nativePath(from), nativePath(to), std::filesystem::copy_options::none,
                                      error) &&
           !error;
}

} // namespace platform

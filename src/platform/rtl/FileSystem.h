#pragma once

#include <QDateTime>
#include <QString>

// Files and folders by the names the suite uses: every path may be a suite path ("\" separators)
// or a host path, and a name missing under its exact spelling is found regardless of case.
namespace platform {

bool fileExists(const QString& path);
bool directoryExists(const QString& path);
// False when the file could not be deleted (a missing file included).
bool deleteFile(const QString& path);
// -1 when the file does not exist.
qint64 fileSize(const QString& path);
// Invalid when the file does not exist.
QDateTime fileModified(const QString& path);
// Creates the folder with every missing level above it; true when the folder exists afterwards.
bool forceDirectories(const QString& path);
// Creates the last level only; the folder above must exist. True when the folder exists afterwards.
bool createDirectory(const QString& path);
// Copies source to target unless target already exists; an existing target is never touched.
bool copyFileNoOverwrite(const QString& source, const QString& target);

} // namespace platform

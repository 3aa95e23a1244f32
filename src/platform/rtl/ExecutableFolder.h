#pragma once

#include <QString>

namespace platform {

// The folder of the running executable, ending with "/". Tests may point it elsewhere, so the
// "file beside the executable" rules can be exercised on temporary folders.
QString executableFolder();
// The running executable's full path.
QString executableFilePath();
// An empty text restores the real folder.
void setExecutableFolderOverride(const QString& folder);

} // namespace platform

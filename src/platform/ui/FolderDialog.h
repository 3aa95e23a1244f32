#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace platform::ui {

// Lets the user pick a folder, starting from the top of the file system (the machine's drives
// and their folders). Returns the chosen folder's path, without a trailing separator unless it
// is the root itself, or nothing when the user cancels.
std::optional<QString> selectFolder(QWidget* owner, const QString& caption);

// Tests install an observer that answers in place of the dialog; an empty one shows the dialog
// again. Returns the previous observer.
using FolderDialogObserver = std::function<std::optional<QString>(const QString& caption)>;
FolderDialogObserver setFolderDialogObserver(FolderDialogObserver observer);

} // namespace platform::ui

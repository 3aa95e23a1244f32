/*
 * Asks for a folder either from a test observer held in one function-local static or from the
 * toolkit's directory dialog, which starts at the file system's root.
 */
#include "platform/ui/FolderDialog.h"

#include <QDir>
#include <QFileDialog>
#include <utility>

namespace platform::ui {
namespace {
FolderDialogObserver& observerSlot()
{
    static FolderDialogObserver observer;
    return observer;
}
} // namespace

std::optional<QString> selectFolder(QWidget* owner, const QString& caption)
{
    if (observerSlot())
        return observerSlot()(caption);

    const QString chosen =
        QFileDialog::getExistingDirectory(owner, caption, QDir::rootPath(), QFileDialog::ShowDirsOnly);
    // An empty answer from the dialog means the user cancelled.
    if (chosen.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(chosen);
}

FolderDialogObserver setFolderDialogObserver(FolderDialogObserver observer)
{
    return std::exchange(observerSlot(), std::move(observer));
}

} // namespace platform::ui

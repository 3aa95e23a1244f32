#pragma once

#include <QString>

namespace platform::ui {

// Makes the texts Qt supplies itself (standard buttons, the folder chooser, the print and
// page-setup dialogs) Brazilian Portuguese, from the translations installed with Qt. Call once
// the application exists. When the translation file is not installed the texts stay English and
// the program goes on; returns whether the translation is in use.
bool loadQtTranslations();

// The same from the given folder.
bool loadQtTranslationsFrom(const QString& folder);

} // namespace platform::ui

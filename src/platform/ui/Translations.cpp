#include "platform/ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace platform::ui {

bool loadQtTranslations()
{
    return loadQtTranslationsFrom(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool loadQtTranslationsFrom(const QString& folder)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return false;
    const QString name = QStringLiteral("qtbase_pt_BR");
    // A second start-up in the same process would only stack a second copy.
    if (application->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly))
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, folder))
        return false;
    // The application owns the translator, so it stays installed for the program's whole life.
    translator->setObjectName(name);
    translator->setParent(application);
    QCoreApplication::installTranslator(translator.release());
    return true;
}

} // namespace platform::ui

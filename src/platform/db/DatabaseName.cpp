/*
 * Tells a server database name from a local file path by looking at the text before the first
 * colon.
 */
#include "platform/db/DatabaseName.h"

namespace platform::db {

bool namesServer(const QString& database)
{
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    const QStringView host = QStringView(database).left(colon);
    if (colon == 1 && host.at(0).isLetter())
        return false; // a drive letter
    // A host that starts with a slash is a local path, so "/data/x:y" stays in-process.
    return !host.startsWith(QLatin1Char('/')) && !host.contains(QLatin1Char('\\')) &&
           host.count(QLatin1Char('/')) <= 1;
}

} // namespace platform::db

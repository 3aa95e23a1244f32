#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Windows-1252, the suite's code page: its database text and the export files use it.
QString decodeCp1252(const char* data, qsizetype size);
inline QString decodeCp1252(const QByteArray& bytes)
{
    return decodeCp1252(bytes.constData(), bytes.size());
}
// A character the code page lacks is written as "?".
QByteArray encodeCp1252(const QString& text);
// Appends the encoding of text to out (no allocation when out has room).
void appendCp1252(QByteArray& out, const QString& text);

} // namespace platform

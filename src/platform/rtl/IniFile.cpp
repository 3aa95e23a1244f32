#include "platform/rtl/IniFile.h"

#include "platform/rtl/Cp1252.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/HostPath.h"

#include <QFile>
#include <QFileInfo>

#include <optional>
#include <vector>

namespace platform {
namespace {

// One line of the file as it lies on disk, its end ("\r\n", "\n" or nothing on the last line)
// kept apart so untouched lines are written back exactly.
struct RawLine {
    QByteArray text;
    QByteArray end;
};

enum class LineKind { Blank, Comment, Section, Key, Other };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    QString name;  // section or key name, trimmed
    QString value; // key value, trimmed and unquoted
};

std::vector<RawLine> splitLines(const QByteArray& bytes)
{
    std::vector<RawLine> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', start);
        if (lf < 0) {
            lines.push_back({bytes.mid(start), QByteArray()});
            break;
        }
        const bool crlf = lf > start && bytes.at(lf - 1) == '\r';
        const qsizetype textEnd = crlf ? lf - 1 : lf;
        lines.push_back({bytes.mid(start, textEnd - start), crlf ? QByteArray("\r\n") : QByteArray("\n")});
        start = lf + 1;
    }
    return lines;
}

QString unquoted(const QString& value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

ParsedLine parseLine(const QByteArray& raw)
{
    const QString text = decodeCp1252(raw).trimmed();
    ParsedLine line;
    if (text.isEmpty()) {
        line.kind = LineKind::Blank;
    } else if (text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('#'))) {
        line.kind = LineKind::Comment;
    } else if (text.startsWith(QLatin1Char('['))) {
        line.kind = LineKind::Section;
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        line.name = text.mid(1, close < 0 ? -1 : close - 1).trimmed();
    } else if (const qsizetype equals = text.indexOf(QLatin1Char('=')); equals > 0) {
        line.kind = LineKind::Key;
        line.name = text.left(equals).trimmed();
        line.value = unquoted(text.mid(equals + 1).trimmed());
        if (line.name.isEmpty())
            line.kind = LineKind::Other;
    }
    return line;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a section and a key lie among the lines; absent parts stay empty.
struct Location {
    std::optional<size_t> section;
    std::optional<size_t> key;
    size_t lastFilledLine = 0; // the section's last line that is not blank (the header at least)
};

Location locate(const std::vector<RawLine>& lines, const QString& section, const QString& key)
{
    Location where;
    for (size_t i = 0; i < lines.size(); ++i) {
        const ParsedLine line = parseLine(lines[i].text);
        if (!where.section) {
            if (line.kind == LineKind::Section && sameName(line.name, section)) {
                where.section = i;
                where.lastFilledLine = i;
            }
            continue;
        }
        if (line.kind == LineKind::Section)
            break;
        if (line.kind != LineKind::Blank)
            where.lastFilledLine = i;
        if (line.kind == LineKind::Key && sameName(line.name, key)) {
            where.key = i;
            break;
        }
    }
    return where;
}

std::optional<QByteArray> readBytes(const QString& hostPath)
{
    QFile file(hostPath);
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QByteArray lineEndOf(const std::vector<RawLine>& lines)
{
    for (const RawLine& line : lines) {
        if (!line.end.isEmpty())
            return line.end;
    }
    return QByteArrayLiteral("\r\n");
}

// A line break inside a value would split the line and turn the rest into another key.
QByteArray encodedValue(QString value)
{
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return encodeCp1252(value);
}

} // namespace

IniFile::IniFile(const QString& path) : path_(path) {}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const std::optional<QByteArray> bytes = readBytes(hostFileName(path_));
    if (!bytes)
        return defaultValue;
    const std::vector<RawLine> lines = splitLines(*bytes);
    const Location where = locate(lines, section, key);
    if (!where.key)
        return defaultValue;
    return parseLine(lines[*where.key].text).value;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QString hostPath = hostFileName(path_);
    const std::optional<QByteArray> bytes = readBytes(hostPath);
    const QString failure = QStringLiteral("Unable to write to ") + path_;
    if (!bytes)
        throw EIniFileException(failure);

    std::vector<RawLine> lines = splitLines(*bytes);
    const QByteArray end = lineEndOf(lines);
    const Location where = locate(lines, section, key);
    if (where.key) {
        RawLine& line = lines[*where.key];
        line.text = line.text.left(line.text.indexOf('=') + 1) + encodedValue(value);
    } else {
        const RawLine keyLine{encodeCp1252(key) + '=' + encodedValue(value), end};
        if (where.section) {
            RawLine& last = lines[where.lastFilledLine];
            if (last.end.isEmpty())
                last.end = end;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(where.lastFilledLine + 1), keyLine);
        } else {
            if (!lines.empty() && lines.back().end.isEmpty())
                lines.back().end = end;
            lines.push_back({'[' + encodeCp1252(section) + ']', end});
            lines.push_back(keyLine);
        }
    }

    QByteArray out;
    for (const RawLine& line : lines)
        out += line.text + line.end;
    QFile file(hostPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size() ||
        !file.flush())
        throw EIniFileException(failure);
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw EIniFileException(failure);
}

} // namespace platform

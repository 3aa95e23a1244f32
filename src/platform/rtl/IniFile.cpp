#include "platform/rtl/IniFile.h"

#include "platform/rtl/Cp1252.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/LockedFile.h"
#include "platform/rtl/OwnedFd.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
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

// A file saved "as UTF-8" by a Windows editor starts with a byte-order mark. It must not hide the
// first section, and its accents are UTF-8, so such a file is read and written as UTF-8, mark kept.
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

struct IniText {
    bool utf8 = false;
    std::vector<RawLine> lines;

    QString decode(const QByteArray& raw) const { return utf8 ? QString::fromUtf8(raw) : decodeCp1252(raw); }
    QByteArray encode(const QString& text) const { return utf8 ? text.toUtf8() : encodeCp1252(text); }
};

IniText splitLines(const QByteArray& bytes)
{
    IniText text;
    text.utf8 = bytes.startsWith(kUtf8Mark);
    std::vector<RawLine>& lines = text.lines;
    qsizetype start = text.utf8 ? qsizetype(sizeof kUtf8Mark - 1) : 0;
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
    return text;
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

ParsedLine parseLine(const IniText& file, const QByteArray& raw)
{
    const QString text = file.decode(raw).trimmed();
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

Location locate(const IniText& file, const QString& section, const QString& key)
{
    const std::vector<RawLine>& lines = file.lines;
    Location where;
    for (size_t i = 0; i < lines.size(); ++i) {
        const ParsedLine line = parseLine(file, lines[i].text);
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

struct ReadResult {
    std::optional<QByteArray> bytes; // empty when the file exists and cannot be read
    int error = 0;                   // why it cannot be read
};

// A missing file reads as empty. The file is opened at once, never looked up first: a writer that
// replaces it by a rename never leaves its name missing, but between a look-up and an open it may
// have been replaced, and a look-up may fail while the names change.
ReadResult readBytes(const QByteArray& hostPath)
{
    const OwnedFd fd(::open(hostPath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return errno == ENOENT ? ReadResult{QByteArray(), 0} : ReadResult{std::nullopt, errno};
    struct stat file {};
    if (::fstat(fd.get(), &file) != 0)
        return {std::nullopt, errno};
    if (!S_ISREG(file.st_mode))
        return {std::nullopt, S_ISDIR(file.st_mode) ? EISDIR : EINVAL};
    QByteArray bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got > 0)
            bytes.append(buffer, got);
        else if (got == 0)
            return {bytes, 0};
        else if (errno != EINTR)
            return {std::nullopt, errno};
    }
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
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
QByteArray encodedValue(const IniText& file, QString value)
{
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return file.encode(value);
}

// Replaces the key's value where it stands, or adds the key at the end of its section, or the
// section at the end of the text.
void setKey(IniText& text, const QString& section, const QString& key, const QString& value)
{
    std::vector<RawLine>& lines = text.lines;
    const QByteArray end = lineEndOf(lines);
    const Location where = locate(text, section, key);
    if (where.key) {
        RawLine& line = lines[*where.key];
        line.text = line.text.left(line.text.indexOf('=') + 1) + encodedValue(text, value);
        return;
    }
    const RawLine keyLine{text.encode(key) + '=' + encodedValue(text, value), end};
    if (where.section) {
        RawLine& last = lines[where.lastFilledLine];
        if (last.end.isEmpty())
            last.end = end;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(where.lastFilledLine + 1), keyLine);
    } else {
        if (!lines.empty() && lines.back().end.isEmpty())
            lines.back().end = end;
        lines.push_back({'[' + text.encode(section) + ']', end});
        lines.push_back(keyLine);
    }
}

} // namespace

IniFile::IniFile(const QString& path) : path_(path) {}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const std::optional<QByteArray> bytes = readBytes(QFile::encodeName(hostFileName(path_))).bytes;
    if (!bytes)
        return defaultValue;
    const IniText file = splitLines(*bytes);
    const Location where = locate(file, section, key);
    if (!where.key)
        return defaultValue;
    return parseLine(file, file.lines[*where.key].text).value;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    writeStrings(section, {{key, value}});
}

void IniFile::writeStrings(const QString& section, const QList<std::pair<QString, QString>>& values)
{
    // Read, changed and written under the file's lock: another writer's change between this read
    // and this write would otherwise be lost.
    LockedFile file(QFile::encodeName(hostFileName(path_)));
    // Named as the system sees it (the target of a link at its name), with the system's reason,
    // so that whoever keeps the folder knows which file to fix and how.
    const QString failure =
        QStringLiteral("Unable to write to ") + QFile::decodeName(file.path()) + QStringLiteral(": ");
    if (file.error() != 0)
        throw EIniFileException(failure + systemReason(file.error()));
    const ReadResult read = readBytes(file.path());
    if (!read.bytes)
        throw EIniFileException(failure + systemReason(read.error));

    IniText text = splitLines(*read.bytes);
    for (const auto& [key, value] : values)
        setKey(text, section, key, value);

    QByteArray out = text.utf8 ? QByteArray(kUtf8Mark) : QByteArray();
    for (const RawLine& line : text.lines)
        out += line.text + line.end;
    // Rewritten in place, a kill or a full disk in the middle would lose every remembered entry;
    // replaced whole, the file keeps either its old content or the new.
    if (const int error = file.replaceContent(out); error != 0)
        throw EIniFileException(failure + systemReason(error));
}

} // namespace platform

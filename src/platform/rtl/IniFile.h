#pragma once

#include <QList>
#include <QString>
#include <utility>

namespace platform {

// A settings file in the INI format as the suite's programs read it:
// - section and key names match regardless of case; blanks around names and values are dropped,
//   and a value wrapped in a pair of matching quotes loses them;
// - a missing file, section or key gives the caller's default; a key present with an empty value
//   gives the empty text;
// - the value is the text after the first "="; lines starting with ";" or "#" are comments;
// - the first of repeated sections or keys counts.
// The file is read at each call and written at once, so several objects on one file agree.
// It is Windows-1252 on disk, or UTF-8 when it starts with a UTF-8 byte-order mark. The path may be a suite
// path or a host path (see HostPath.h).
class IniFile {
public:
    // Never fails: a file that is missing or cannot be read reads as empty.
    explicit IniFile(const QString& path);

    const QString& fileName() const { return path_; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;

    // Replaces the key's value where it stands, or adds the key at the end of its section, or the
    // section at the end of the file; every other line stays byte for byte. New lines end like
    // the file's lines (CR LF in a new file). The file is read, changed and replaced whole under
    // its lock (see LockedFile), so that writers at the same time keep each other's entries and a
    // kill or a full disk leaves either the old content or the new one. Raises EIniFileException
    // ("Unable to write to <host path>: <the system's reason>", the path being a link's target
    // where a link lies at the name) when the file cannot be written, a file this account may not
    // write included; the old file then stays as it was.
    void writeString(const QString& section, const QString& key, const QString& value);
    // Several keys of one section in one write, each as writeString would write it.
    void writeStrings(const QString& section, const QList<std::pair<QString, QString>>& values);

private:
    QString path_;
};

} // namespace platform

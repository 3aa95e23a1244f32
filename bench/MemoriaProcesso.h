#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Kilobytes of a line of /proc/self/status ("VmHWM", "VmRSS"); -1 where it cannot be read.
inline qint64 memoriaKb(const char* chave)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith(chave))
            return linha.mid(int(qstrlen(chave)) + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

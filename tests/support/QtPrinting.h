#pragma once

#include <QString>
#include <ostream>

// Failures show texts as readable strings instead of raw bytes.
inline void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

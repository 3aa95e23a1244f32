/*
 * Keeps the program's arguments in one function-local list that DefinirParametrosPrograma replaces
 * and ParamStr reads by index, giving empty text out of range.
 */
#include "app/ParametrosPrograma.h"

namespace {
QStringList& argumentosPrograma()
{
    static QStringList argumentos;
    return argumentos;
}
} // namespace

QString ParamStr(int indice)
{
    const QStringList& argumentos = argumentosPrograma();
    if (indice < 0 || indice >= argumentos.size())
        return QString();
    return argumentos.at(indice);
}

void DefinirParametrosPrograma(const QStringList& argumentos)
{
    argumentosPrograma() = argumentos;
}

#pragma once

#include <QString>
#include <QStringList>

// The command-line arguments as the program received them: argument 0 is the program itself, and
// an argument that was not given is the empty text. The start-up records them; tests set them
// directly.
QString ParamStr(int indice);
void DefinirParametrosPrograma(const QStringList& argumentos);

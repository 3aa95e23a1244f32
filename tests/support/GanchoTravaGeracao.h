#pragma once

#include <QByteArray>

namespace geracao {

// Defined in geracao/TravaGeracao.cpp, null in the program: called with the lock file's host path
// once an attempt holds the lock, before it checks that the name is still its file, so that a test
// can change the name there as a rival run or an unsettled file system could.
extern void (*ganchoDepoisDeTravar)(const QByteArray& trava);

} // namespace geracao

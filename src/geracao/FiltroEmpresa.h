#pragma once

#include <QString>

namespace geracao {

// The entity filter the journal-entry and monthly-balance queries carry: "   AND (A.UG = " + the
// entity box's text + ") " when the text holds a digit, otherwise empty (a consolidated run).
QString FILTRO_EMPRESA(const QString& textoEmpresa);

// Why the entity box's text cannot go into a file name, or the empty text: a path separator or a
// character no file name may hold.
QString problemaNomeEmpresa(const QString& textoEmpresa);

// Why the entity box's text cannot start a run, or the empty text. A text with digits must be a
// whole number the database can read (within the signed 64-bit range, a number beyond it told
// apart as too large), blanks around it and a sign before it allowed, since it goes into the
// queries as it stands; a text without digits is a consolidated run. The file-name problems count
// too.
QString problemaEmpresa(const QString& textoEmpresa);

} // namespace geracao

#pragma once

#include <QByteArray>

namespace testing_support {

// The LD_PRELOAD value that puts `biblioteca` (a stand-in a test slips under a program) into a
// program of this build: after the AddressSanitizer runtime when the build has one, which refuses
// to start unless it comes first among the libraries.
QByteArray bibliotecasPreCarregadas(const QByteArray& biblioteca);

} // namespace testing_support

// Writes keys of a settings file from a process of its own, so that the tests can write as
// another account (under setpriv) or be killed in the middle of a write.
//   tavro_ini_writer <file> <section> <key> <value> [times] [file size limit in bytes]
// Each of `times` writes sets the key to the value followed by the write's number. With a file
// size limit the system kills the writer when a write passes it, as a kill in the middle would.
// Exit 0 when every write succeeded; 1 with the error's message on standard error otherwise.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFile.h"

#include <QString>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

void dieAbove(rlim_t bytes)
{
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--probe"))
        return 0;
    if (argc < 5 || argc > 7) {
        std::fputs("usage: tavro_ini_writer <file> <section> <key> <value> [times] [limit]\n", stderr);
        return 2;
    }
    const int times = argc > 5 ? std::atoi(argv[5]) : 1;
    if (argc > 6)
        dieAbove(rlim_t(std::strtoull(argv[6], nullptr, 10)));
    platform::IniFile ini(QString::fromLocal8Bit(argv[1]));
    const QString value = QString::fromLocal8Bit(argv[4]);
    for (int time = 0; time < times; ++time) {
        try {
            ini.writeString(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                            times > 1 ? value + QString::number(time) : value);
        } catch (const platform::Exception& error) {
            std::fputs(error.message().toLocal8Bit().constData(), stderr);
            return 1;
        }
    }
    return 0;
}

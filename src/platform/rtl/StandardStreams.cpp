#include "platform/rtl/StandardStreams.h"

#include <cerrno>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace platform {

void openClosedStandardStreams() noexcept
{
    for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(standard, F_GETFD) != -1 || errno != EBADF)
            continue;
        // Without close-on-exec: the processes the program starts inherit its standard streams.
        const int opened = ::open("/dev/null", O_RDWR | O_NOCTTY);
        // The lower ones are open by now, so this is the lowest free number; checked all the same.
        if (opened >= 0 && opened != standard) {
            ::dup2(opened, standard);
            ::close(opened);
        }
    }
}

} // namespace platform

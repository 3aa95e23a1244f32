// A byte in the end notifier that no signal put there (a write to a descriptor that took the
// number of a closed standard stream, say) ends nothing: the program ends on a request only. Its
// own executable: the end signals' handlers belong to the whole process.
#include "platform/rtl/EndSignal.h"
#include "platform/rtl/EndSignalWatcher.h"
#include "platform/ui/Application.h"
#include "platform/ui/EndSignals.h"
#include "support/SinaisPadrao.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QObject>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

namespace {

// The other end of the pipe whose read end is `readEnd`, found among this process's descriptors.
int writeEndOf(int readEnd)
{
    const QString own = QStringLiteral("/proc/self/fd/");
    const QString pipe = QFileInfo(own + QString::number(readEnd)).symLinkTarget();
    for (const QString& name : QDir(own).entryList(QDir::System | QDir::Files)) {
        const int descriptor = name.toInt();
        if (descriptor != readEnd && QFileInfo(own + name).symLinkTarget() == pipe)
            return descriptor;
    }
    return -1;
}

bool readable(int descriptor)
{
    pollfd waiting = {descriptor, POLLIN, 0};
    return ::poll(&waiting, 1, 0) > 0;
}

TEST(EndSignalNotifier, AByteThatNoSignalSentEndsNothing)
{
    testing_support::sinaisDeFimPadrao();
    platform::installEndSignalHandlers();
    QObject watching;
    platform::watchEndSignals(&watching);
    const int notifier = platform::endSignalNotifier();
    ASSERT_GE(notifier, 0);
    const int writeEnd = writeEndOf(notifier);
    ASSERT_GE(writeEnd, 0);

    ASSERT_EQ(::write(writeEnd, "QStandardPaths: ...\n", 20), 20);
    QElapsedTimer waited;
    waited.start();
    while (readable(notifier) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(readable(notifier)) << "the event loop never took the byte";
    EXPECT_FALSE(platform::endRequested());
    EXPECT_FALSE(platform::Application::instance()->terminated());
}

} // namespace

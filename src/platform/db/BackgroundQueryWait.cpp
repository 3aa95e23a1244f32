#include "platform/db/BackgroundQueryWait.h"

#include "platform/rtl/EndSignal.h"
#include "platform/rtl/Exceptions.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <exception>
#include <thread>

namespace platform::db {

namespace {
// How often the waiting thread looks at the end request when no event wakes it earlier.
constexpr int kEndCheckMilliseconds = 50;

bool hasEventLoop()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && application->thread() == QThread::currentThread() &&
           QAbstractEventDispatcher::instance() != nullptr;
}
} // namespace

void BackgroundQueryWait::wait(const std::function<void()>& work, const std::function<void()>& cancel)
{
    if (!hasEventLoop()) {
        work();
        return;
    }
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        done.store(true, std::memory_order_release);
        dispatcher->wakeUp();
    });

    // The timer wakes the loop for the end check; the worker wakes it when it is done. Processing
    // events one batch at a time (instead of a nested event loop) also keeps waiting when
    // something asks every event loop to quit: the worker must end before the caller goes on.
    QTimer endCheck;
    endCheck.start(kEndCheckMilliseconds);
    bool cancelled = false;
    while (!done.load(std::memory_order_acquire)) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
        if (!cancelled && endRequested()) {
            cancel();
            cancelled = true;
        }
    }
    worker.join();

    if (cancelled || endRequested())
        throw EAbort();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace platform::db

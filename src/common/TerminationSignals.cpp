/*
 * A signal only writes one byte to a pipe, and a QSocketNotifier then runs onSignal from the event
 * loop.
 */
#include "common/TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void writeSignalByte(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

} // namespace

bool OnTerminationSignal(QObject* context, std::function<void()> onSignal)
{
    // The pipe is made only on the first call, and later calls add another notifier on it.
    if (g_signalPipe[0] < 0 && ::pipe(g_signalPipe) != 0)
        return false;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context,
                     [onSignal = std::move(onSignal)] {
                         char c;
                         // Draining the byte stops the notifier from firing again for the same
                         // signal.
                         [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &c, 1);
                         onSignal();
                     });
    std::signal(SIGINT, writeSignalByte);
    std::signal(SIGTERM, writeSignalByte);
    return true;
}

/*
 * Turns SIGINT and SIGTERM into calls on the event loop through a self-pipe that the handler
 * writes the signal number into.
 */
#include "CtlSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

void writeSignalNumber(int signalNumber)
{
    // SIGINT and SIGTERM fit in one byte.
    const char c = char(signalNumber);
    // write() may be called from a signal handler; the result is ignored because there is no way
    // to report a failure there.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &c, 1);
}

} // namespace

bool OnCtlSignal(QObject* context, std::function<void(int)> onSignal)
{
    // The pipe is made once; a later call reuses it and adds another notifier.
    if (g_pipe[0] < 0) {
        if (::pipe(g_pipe) != 0)
            return false;
        for (int fd : g_pipe)
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    }
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [onSignal = std::move(onSignal)] {
        char c = 0;
        if (::read(g_pipe[0], &c, 1) == 1)
            onSignal(int(uchar(c)));
    });
    struct sigaction sa {};
    sa.sa_handler = writeSignalNumber;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    return true;
}

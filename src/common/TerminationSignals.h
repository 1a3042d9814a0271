#pragma once
// Ctrl-C and SIGTERM for the command-line programs: the signal handler only
// writes a byte into a pipe; the event loop reads it and calls onSignal on
// the GUI thread, where it is safe to stop timers, close ports and quit.

#include <QObject>
#include <functional>

// Installs the handlers once per process; returns false when the pipe could
// not be made (the default signal behaviour then stays).
bool OnTerminationSignal(QObject* context, std::function<void()> onSignal);

#pragma once
// SIGINT and SIGTERM for qd5ctl, with the signal's number: the handler only
// writes the number into a pipe; the event loop reads it and calls onSignal
// on the GUI thread, where timers can be stopped and the box told that we
// leave.  (qd5ctl's exit code tells the two apart: 128 + the number.)

#include <QObject>
#include <functional>

// Installs the handlers; false when the pipe could not be made (the default
// signal behaviour then stays).
bool OnCtlSignal(QObject* context, std::function<void(int signalNumber)> onSignal);

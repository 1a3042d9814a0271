#pragma once
// Shared by the link tests that need Qt's event loop: one QCoreApplication
// for the whole executable, and a bounded wait that spins the event loop
// (never a fixed sleep).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

namespace linktest {

inline QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "qd5-tests-link";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        static QCoreApplication* instance = new QCoreApplication(argc, argv);
        (void)instance;
    }
    return *QCoreApplication::instance();
}

// Spins the event loop until `done` holds or `capMs` passes; returns done().
inline bool waitUntil(const std::function<bool()>& done, int capMs = 5000)
{
    app();
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > capMs)
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::yieldCurrentThread();
    }
    return true;
}

// Delivers whatever events are already posted.
inline void drainEvents()
{
    app();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
}

} // namespace linktest

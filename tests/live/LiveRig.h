#pragma once
// qd5ctl's client, the real link session and transports, and the emulated
// box serving TCP on a free loopback port and a pseudo-terminal, all in this
// process and on one event loop.  The link runs at a faster pace than the
// box's (every count the link keeps is in ticks, so the conversation is the
// same, only sooner); the real programs at the real pace are tests/e2e.

#include "CtlClient.h"
#include "CtlOptions.h"

#include "device/EmulatedBox.h"
#include "device/SimPty.h"
#include "device/SimTcpServer.h"
#include "link/LinkTiming.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

namespace live {

// Ten times the box's pace: search steps of 100 ms, hold ticks of 2 ms.
// Under AddressSanitizer every step of the program is several times slower,
// so there the link runs at five times the box's pace: on a loaded machine a
// faster one takes a box that answers late for a silent one.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kPace = 5;
#else
inline constexpr int kPace = 10;
#endif

inline QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "qd5-tests-live";
    static char* argv[] = {name, nullptr};
    static QCoreApplication a(argc, argv);
    return a;
}

// The emulated box on TCP 127.0.0.1 (a free port) and on a pty linked into
// a temporary folder.
class Box {
public:
    explicit Box(const EmulatedBox::Faults& faults = {})
        : m_tcp(m_box), m_pty(m_box)
    {
        app();
        m_box.faults() = faults;
        // The pty notices a newly opened port as much sooner as the link runs.
        m_pty.setPeerCheckInterval(SimPty::kPeerCheckMs / kPace);
        m_ok = m_tcp.listen(QHostAddress(QHostAddress::LocalHost), 0) && m_pty.open()
            && m_pty.createLink(m_dir.filePath(QStringLiteral("box")));
    }
    bool ok() const { return m_ok; }
    QString tcp() const { return QStringLiteral("127.0.0.1:%1").arg(m_tcp.port()); }
    QString pty() const { return m_pty.linkPath(); }
    EmulatedBox& box() { return m_box; }
    SimTcpServer& tcpServer() { return m_tcp; }

private:
    QTemporaryDir m_dir;
    EmulatedBox m_box;
    SimTcpServer m_tcp;
    SimPty m_pty;
    bool m_ok = false;
};

struct CtlRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// One qd5ctl run in process: the arguments as on its command line, the link
// at kPace times the box's pace.
inline CtlRun ctl(const QStringList& args, int capMs = 60000)
{
    app();
    CtlRun r;
    const CtlParseResult parsed = ParseCtlArguments(args);
    if (!parsed.options) {
        r.exitCode = ExitBadInput;
        r.err = parsed.error;
        return r;
    }
    CtlOptions options = *parsed.options;
    options.timing = LinkTiming {}.faster(kPace);

    QBuffer out, err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    CtlClient client(options);
    client.setOutput(&out, &err);
    QEventLoop loop;
    QObject::connect(&client, &CtlClient::finished, &loop, [&](int code) { loop.exit(code); });
    // A bound on the whole run, far above any run's length: a hang fails
    // the test instead of stopping the suite.
    QTimer::singleShot(capMs, &loop, [&loop] { loop.exit(-1); });
    QTimer::singleShot(0, &client, [&client] { client.start(); });
    r.exitCode = loop.exec();
    client.setOutput(nullptr, nullptr);  // flushes
    r.out = QString::fromUtf8(out.data());
    r.err = QString::fromUtf8(err.data());
    if (r.exitCode == -1)
        r.err += QStringLiteral("\n(did not finish)");
    return r;
}

} // namespace live

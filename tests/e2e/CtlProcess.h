#pragma once
// The real programs for the end-to-end tests: one qd5-sim serving TCP on a
// free loopback port and a pseudo-terminal, and qd5ctl runs against it.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <csignal>
#include <sys/types.h>

namespace e2e {

inline QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "qd5-tests-e2e";
    static char* argv[] = {name, nullptr};
    static QCoreApplication a(argc, argv);
    return a;
}

const QString kBin = QStringLiteral(QD5_BINARY_DIR);

// "127.0.0.1:PORT" with a port nothing listens on (free a moment ago).
inline QString unusedTcpTarget()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return QStringLiteral("127.0.0.1:%1").arg(s.serverPort());
}

// One qd5-sim process serving TCP on a free loopback port and a pty linked
// into a temporary folder.
class Sim {
public:
    explicit Sim(const QStringList& faults = {})
    {
        app();
        m_link = m_dir.filePath("box");
        m_proc.setProgram(kBin + "/qd5-sim");
        m_proc.setArguments(QStringList {"--port", "0", "--link", m_link} + faults);
        m_proc.start();
        m_ok = m_proc.waitForStarted(10000);
        QByteArray out;
        while (m_ok && !out.contains("running")) {
            if (!m_proc.waitForReadyRead(10000)) {
                m_ok = false;
                break;
            }
            out += m_proc.readAllStandardOutput();
        }
        const auto match = QRegularExpression("TCP on ([0-9.]+):(\\d+)").match(QString::fromUtf8(out));
        m_ok = m_ok && match.hasMatch();
        if (m_ok)
            m_tcp = match.captured(1) + ':' + match.captured(2);
    }
    ~Sim()
    {
        m_proc.terminate();
        if (!m_proc.waitForFinished(5000))
            m_proc.kill();
    }
    bool ok() const { return m_ok; }
    // The box goes away at once (its connections are closed by the system).
    void kill()
    {
        m_proc.kill();
        m_proc.waitForFinished(5000);
    }
    QString tcp() const { return m_tcp; }
    QString pty() const { return m_link; }

private:
    QTemporaryDir m_dir;
    QString m_link;
    QString m_tcp;
    QProcess m_proc;
    bool m_ok = false;
};

struct CtlRun {
    int exitCode = -1;
    QString out;
    QString err;
};

inline CtlRun ctl(const QStringList& args, int deadlineMs = 120000)
{
    app();
    QProcess p;
    p.start(kBin + "/qd5ctl", args);
    CtlRun r;
    if (!p.waitForStarted(10000) || !p.waitForFinished(deadlineMs)) {
        p.kill();
        p.waitForFinished(5000);
        r.err = "did not finish";
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A qd5ctl run watched while it runs: its output is read as it comes, so a
// test can act at a point of the run (send a signal, stop the box).
class RunningCtl {
public:
    explicit RunningCtl(const QStringList& args)
    {
        app();
        m_proc.start(kBin + "/qd5ctl", args);
        m_proc.waitForStarted(10000);
    }
    ~RunningCtl()
    {
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.kill();
            m_proc.waitForFinished(5000);
        }
    }
    // Reads output until `text` has appeared on stdout or stderr (false when
    // the program ended or `capMs` passed first).
    bool waitFor(const QString& text, int capMs = 60000)
    {
        QElapsedTimer t;
        t.start();
        while (!(m_out + m_err).contains(text)) {
            if (m_proc.state() == QProcess::NotRunning || t.elapsed() > capMs)
                return false;
            m_proc.waitForReadyRead(200);
            take();
        }
        return true;
    }
    // Whether `text` has appeared so far (does not wait).
    bool saw(const QString& text)
    {
        take();
        return (m_out + m_err).contains(text);
    }
    void signal(int signalNumber) { ::kill(pid_t(m_proc.processId()), signalNumber); }
    // Waits for the end; returns what it printed and its exit code.
    CtlRun finish(int capMs = 60000)
    {
        CtlRun r;
        if (!m_proc.waitForFinished(capMs)) {
            r.err = "did not finish";
            return r;
        }
        take();
        r.exitCode = m_proc.exitStatus() == QProcess::NormalExit ? m_proc.exitCode() : -1;
        r.out = m_out;
        r.err = m_err;
        return r;
    }

private:
    void take()
    {
        m_out += QString::fromUtf8(m_proc.readAllStandardOutput());
        m_err += QString::fromUtf8(m_proc.readAllStandardError());
    }
    QProcess m_proc;
    QString m_out;
    QString m_err;
};

} // namespace e2e

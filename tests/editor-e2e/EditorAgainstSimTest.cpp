// The real qd5-editor against the real qd5-sim over TCP on a free loopback
// port: it finds the box, reads it with the whole step plan, goes online,
// and on closing tells the box once that the PC leaves.

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "qd5-tests-editor-e2e";
    static char* argv[] = {name, nullptr};
    static QCoreApplication a(argc, argv);
    return a;
}

const QString kBin = QStringLiteral(QD5_BINARY_DIR);

class LoggingSim {
public:
    LoggingSim()
    {
        app();
        m_proc.setProgram(kBin + "/qd5-sim");
        m_proc.setArguments({"--port", "0", "--no-pty", "--log"});
        m_proc.start();
        QByteArray out;
        m_ok = m_proc.waitForStarted(10000);
        while (m_ok && !out.contains("running")) {
            if (!m_proc.waitForReadyRead(10000)) {
                m_ok = false;
                break;
            }
            out += m_proc.readAllStandardOutput();
        }
        m_log = QString::fromUtf8(out);
        const auto match = QRegularExpression("TCP on ([0-9.]+):(\\d+)").match(m_log);
        m_ok = m_ok && match.hasMatch();
        if (m_ok)
            m_target = match.captured(1) + ':' + match.captured(2);
    }
    ~LoggingSim()
    {
        m_proc.terminate();
        if (!m_proc.waitForFinished(5000))
            m_proc.kill();
    }
    bool ok() const { return m_ok; }
    QString target() const { return m_target; }
    // Ends the box and returns everything it logged.
    QString stopAndLog()
    {
        m_proc.terminate();
        if (!m_proc.waitForFinished(5000))
            m_proc.kill();
        m_log += QString::fromUtf8(m_proc.readAllStandardOutput());
        return m_log;
    }

private:
    QProcess m_proc;
    QString m_log;
    QString m_target;
    bool m_ok = false;
};

TEST(EditorAgainstSim, FindsReadsGoesOnlineAndSaysGoodbyeOnce)
{
    LoggingSim sim;
    ASSERT_TRUE(sim.ok());
    QTemporaryDir dir;
    QProcess editor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    editor.setProcessEnvironment(env);
    const QString shot = dir.filePath("online.png");
    editor.start(kBin + "/qd5-editor", {"--tcp", sim.target(), "--no-hid", "--mode-dir", dir.filePath("Mode"),
                                        "--screenshot", shot, "--screenshot-timeout-ms", "60000"});
    ASSERT_TRUE(editor.waitForStarted(10000));
    ASSERT_TRUE(editor.waitForFinished(90000));
    EXPECT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(shot));

    const QString log = sim.stopAndLog();
    // The full read: every module of the step plan was asked for.
    const int reads = int(log.count(QRegularExpression("tcp <- read")));
    EXPECT_GE(reads, 60) << log.toStdString();
    // Closing while online: exactly one disconnect, F5 C0 06 B7 1E 30 AA 00 A4.
    EXPECT_EQ(log.count("F5 C0 06 B7 1E 30 AA 00 A4"), 1) << log.right(2000).toStdString();
}

} // namespace

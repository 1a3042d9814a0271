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
    // The box on a free TCP port; with ptyLink also on a pseudo-terminal
    // linked at that path.
    explicit LoggingSim(const QString& ptyLink = QString())
    {
        app();
        m_proc.setProgram(kBin + "/qd5-sim");
        QStringList args {"--port", "0", "--log"};
        args << (ptyLink.isEmpty() ? QStringList {"--no-pty"} : QStringList {"--link", ptyLink});
        m_proc.setArguments(args);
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

// Runs the editor until it is online, saves its window and closes it;
// returns the box's log.
QString RunEditorOnce(LoggingSim& sim, const QStringList& link, const QTemporaryDir& dir)
{
    QProcess editor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    editor.setProcessEnvironment(env);
    const QString shot = dir.filePath("online.png");
    editor.start(kBin + "/qd5-editor", link + QStringList {"--no-hid", "--mode-dir", dir.filePath("Mode"),
                                                           "--screenshot", shot, "--screenshot-timeout-ms", "60000"});
    EXPECT_TRUE(editor.waitForStarted(10000));
    EXPECT_TRUE(editor.waitForFinished(90000));
    EXPECT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(shot));
    return sim.stopAndLog();
}

TEST(EditorAgainstSim, FindsReadsGoesOnlineAndSaysGoodbyeOnce)
{
    LoggingSim sim;
    ASSERT_TRUE(sim.ok());
    QTemporaryDir dir;
    const QString log = RunEditorOnce(sim, {"--tcp", sim.target()}, dir);
    // The full read: every module of the step plan was asked for.
    const int reads = int(log.count(QRegularExpression("tcp <- read")));
    EXPECT_GE(reads, 60) << log.toStdString();
    // Closing while online: exactly one disconnect, F5 C0 06 B7 1E 30 AA 00 A4.
    EXPECT_EQ(log.count("F5 C0 06 B7 1E 30 AA 00 A4"), 1) << log.right(2000).toStdString();
}

TEST(EditorAgainstSim, OverThePseudoTerminalTheGoodbyeLeavesBeforeTheEnd)
{
    QTemporaryDir dir;
    const QString pty = dir.filePath("box");
    LoggingSim sim(pty);
    ASSERT_TRUE(sim.ok());
    // The search finds the box on the first serial port; TCP points nowhere.
    const QString log = RunEditorOnce(sim, {"--serial", pty, "--tcp", "127.0.0.1:1"}, dir);
    EXPECT_GE(int(log.count(QRegularExpression("pty <- read"))), 60) << log.toStdString();
    EXPECT_EQ(log.count("F5 C0 06 B7 1E 30 AA 00 A4"), 1) << log.right(2000).toStdString();
}

} // namespace

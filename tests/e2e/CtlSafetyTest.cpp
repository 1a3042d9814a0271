// qd5ctl's promises about what it did, as a program: commands are not
// written as parameters, an interrupted run says so in its exit code, file
// names are checked before they are used, and a box that goes away or
// misbehaves ends the run instead of hanging it.  (That set succeeds only
// for values the box holds, and a serial port that cannot be opened, run in
// process: tests/live.)

#include "CtlProcess.h"

#include "link/Packet.h"
#include "storage/ModeFile.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using e2e::ctl;
using e2e::CtlRun;
using e2e::RunningCtl;
using e2e::Sim;

TEST(CtlSafety, SetRefusesTheBoxsCommandsAndPointsToTheirSubcommands)
{
    struct Case {
        const char* address;
        const char* says;
    };
    const Case cases[] = {
        {"30:1", "save N NAME"},       {"30:33", "save --hint"}, {"30:2", "recall N"},
        {"30:34", "recall --hint"},    {"30:15", "upload"},      {"30:0", "modes"},
        {"30:5", "panel password"},    {"30:9", "30:3, 30:4"},   {"30:8", "does not report"},
        {"26:3", "EQ reset command"},  {"27:0", "no parameters"}, {"0:95", "slots 0..94"},
    };
    for (const Case& c : cases) {
        const CtlRun r = ctl({"--tcp", e2e::unusedTcpTarget(), "set", c.address, "1"}, 20000);
        EXPECT_EQ(r.exitCode, 4) << c.address;
        EXPECT_TRUE(r.err.contains(c.says)) << c.address << ": " << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
}

TEST(CtlSafety, InterruptedRunsExitNonZeroAndSayWhatWasWritten)
{
    struct Case {
        const char* name;
        bool silentBox;
        QStringList command;
        QString waitFor;  // the point of the run where the signal comes
        int signal;
        int exitCode;
        QString says;
    };
    QTemporaryDir dir;
    const QString file = dir.filePath("all.Nddt");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(EncodeModeFile(ModeFileKind::WholeDevice, ParameterStore()));
    }
    const Case cases[] = {
        {"read during the search", true, {"read"}, "] > ", SIGINT, 130,
         "interrupted (SIGINT); nothing was written to the box"},
        {"read, terminated", true, {"read"}, "] > ", SIGTERM, 143,
         "interrupted (SIGTERM); nothing was written to the box"},
        {"upload under way", false, {"upload", file}, "1E0F", SIGINT, 130,
         "been sent to the box: it may hold part of the file"},
    };
    Sim silent({"--silent"});
    Sim answering;
    ASSERT_TRUE(silent.ok() && answering.ok());
    for (const Case& c : cases) {
        Sim& sim = c.silentBox ? silent : answering;
        RunningCtl run(QStringList {"--serial", sim.pty(), "-v"} + c.command);
        ASSERT_TRUE(run.waitFor(c.waitFor)) << c.name;
        run.signal(c.signal);
        const CtlRun r = run.finish();
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err.right(400).toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << c.name << ": " << r.err.right(400).toStdString();
    }
}

TEST(CtlSafety, FileNamesAreCheckedBeforeTheyAreUsed)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.Nddt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.Nddt"));
    const QString plainFile = dir.filePath("plain");
    {
        QFile f(plainFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case {
        QStringList args;
        const char* says;
    };
    // No box is running: each of these ends before any search (a search
    // would end in "box not found", exit 2).
    const Case cases[] = {
        {{"upload", fifo}, "is a FIFO"},
        {{"upload", dir.filePath("folder.Nddt")}, "is a folder"},
        {{"upload", dir.filePath("missing.Nddt")}, "No such file"},
        {{"read", "--out", fifo}, "it is a FIFO"},
        {{"read", "--out", dir.filePath("missing/x.Nddt")}, "No such file"},
        {{"read", "--out", plainFile + "/x.Nddt"}, "is not a folder"},
    };
    for (const Case& c : cases) {
        const CtlRun r = ctl(QStringList {"--tcp", e2e::unusedTcpTarget()} + c.args, 20000);
        EXPECT_EQ(r.exitCode, 4) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
    }
}

TEST(CtlSafety, FileNameThatIsNotUtf8Opens)
{
    e2e::app();
    QTemporaryDir dir;
    // The name's bytes go to qd5ctl through the shell, as a user would type them.
    const QByteArray name = QByteArray("mode-\xff\xfe.Nddt");
    const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
    FILE* f = std::fopen(path.constData(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a mode file\r\n", f);
    std::fclose(f);
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start("/bin/sh", {"-c", "exec \"$0\" --tcp \"$1\" upload \"$(printf 'mode-\\377\\376.Nddt')\"",
                        e2e::kBin + "/qd5ctl", e2e::unusedTcpTarget()});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 4) << err.toStdString();
    // Opened and read (its content is refused), not "cannot read".
    EXPECT_TRUE(err.contains("damaged")) << err.toStdString();
}

TEST(CtlSafety, BoxClosingTheConnectionEndsTheRunAtOnce)
{
    Sim sim;
    ASSERT_TRUE(sim.ok());
    RunningCtl run({"--tcp", sim.tcp(), "-v", "read"});
    ASSERT_TRUE(run.waitFor("1E10 bulk read module 3"));
    sim.kill();
    const CtlRun r = run.finish(10000);
    EXPECT_EQ(r.exitCode, 3) << r.err.right(400).toStdString();
    EXPECT_TRUE(r.err.contains("transfer failed (TCP: the box closed the connection: transfer ended, off line)"))
        << r.err.right(400).toStdString();
}

// A box that sends echo requests without pause and reads nothing: qd5ctl
// drops the connection once its answers pile up, and ends.
TEST(CtlSafety, FloodingBoxThatDoesNotReadIsDropped)
{
    e2e::app();
    QTcpServer box;
    ASSERT_TRUE(box.listen(QHostAddress::LocalHost, 0));
    RunningCtl run({"--tcp", QStringLiteral("127.0.0.1:%1").arg(box.serverPort()), "-v", "read"});
    QTcpSocket* peer = nullptr;
    QByteArray burst;
    const QByteArray echo = Packet::BuildPacket(Packet::WRModeWrite, Packet::CmdProbe, QByteArray(200, 'x'));
    for (int i = 0; i < 64; ++i)
        burst += echo;
    QElapsedTimer t;
    t.start();
    bool dropped = false;
    while (!dropped && t.elapsed() < 30000) {
        if (!peer && box.waitForNewConnection(100)) {
            peer = box.nextPendingConnection();
            peer->setReadBufferSize(1);
        }
        if (peer && peer->bytesToWrite() < 1024 * 1024)
            peer->write(burst);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        dropped = run.saw("wait to be sent");
    }
    EXPECT_TRUE(dropped);
    if (peer)
        peer->abort();
    const CtlRun r = run.finish(20000);
    EXPECT_EQ(r.exitCode, 2) << r.err.right(400).toStdString();  // never got an answer to its probe
    EXPECT_TRUE(r.err.contains("box not found (TCP: ")) << r.err.right(400).toStdString();
}

} // namespace

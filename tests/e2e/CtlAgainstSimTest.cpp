// qd5ctl against qd5-sim: real processes, TCP loopback on a free port and a
// pseudo-terminal, with and without injected faults.

#include "CtlProcess.h"

#include "storage/ModeFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using e2e::ctl;
using e2e::CtlRun;
using e2e::Sim;

int countSent(const QString& verboseErr, const QString& what)
{
    int n = 0;
    for (const QString& line : verboseErr.split('\n'))
        if (line.contains("] > ") && line.contains(what))
            ++n;
    return n;
}

TEST(CtlE2E, ReadOverTcpAndSerial)
{
    Sim sim;
    ASSERT_TRUE(sim.ok());
    for (const QStringList& link : {QStringList {"--tcp", sim.tcp()}, QStringList {"--serial", sim.pty()}}) {
        const CtlRun r = ctl(link + QStringList {"read", "--verbose"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains("current mode: 1-KTV")) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains("  * 1-Flat")) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains("full read over")) << r.err.toStdString();
        // The box was told that the PC leaves.
        EXPECT_EQ(countSent(r.err, "1E30"), 1);
    }
}

TEST(CtlE2E, CorruptAnswersMakeStepsRepeatAndTheReadStillCompletes)
{
    Sim sim({"--corrupt-every", "9"});
    ASSERT_TRUE(sim.ok());
    const CtlRun r = ctl({"--serial", sim.pty(), "--verbose", "modes"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("3-Club")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("3-Warm")) << r.out.toStdString();
    // More requests than the 68 of an undisturbed read (plus probe and disconnect).
    int sent = 0;
    for (const QString& line : r.err.split('\n'))
        if (line.contains("] > "))
            ++sent;
    EXPECT_GT(sent, 68 + 2);
}

TEST(CtlE2E, SilentBoxIsNotFound)
{
    Sim sim({"--silent"});
    ASSERT_TRUE(sim.ok());
    const CtlRun r = ctl({"--tcp", sim.tcp(), "read"});
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("box not found"));
}

TEST(CtlE2E, BoxThatStopsAnsweringHeartbeatsEndsWatch)
{
    Sim sim({"--no-heartbeat"});
    ASSERT_TRUE(sim.ok());
    const CtlRun r = ctl({"--serial", sim.pty(), "watch"});
    EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("link lost"));
    // Online, then offline about five seconds after the first unanswered heartbeat.
    const auto times = QRegularExpression("\\[\\s*([0-9.]+)\\] link (online|offline)").globalMatch(r.out);
    double online = -1, offline = -1;
    auto it = times;
    while (it.hasNext()) {
        const auto m = it.next();
        (m.captured(2) == "online" ? online : offline) = m.captured(1).toDouble();
    }
    ASSERT_GE(online, 0) << r.out.toStdString();
    ASSERT_GE(offline, 0) << r.out.toStdString();
    EXPECT_GT(offline - online, 5.0);
    EXPECT_LT(offline - online, 7.5);
}

TEST(CtlE2E, SetThenGetAndModeSaveAndRecall)
{
    Sim sim;
    ASSERT_TRUE(sim.ok());
    const QStringList link {"--serial", sim.pty()};
    CtlRun r = ctl(link + QStringList {"set", "3:17", "99", "4:17", "98", "0:3", "5"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = ctl(link + QStringList {"get", "3:17", "4:17", "0:3"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "3:17 99\n4:17 98\n0:3 5\n");

    r = ctl(link + QStringList {"save", "7", "Test"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // A recall prints the current mode as the box reports it after the reload.
    r = ctl(link + QStringList {"recall", "2"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("current mode: 2-Party")) << r.out.toStdString();
    r = ctl(link + QStringList {"recall", "7"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains("current mode: 7-Test")) << r.out.toStdString();
    r = ctl(link + QStringList {"get", "3:17"});
    EXPECT_EQ(r.out, "3:17 99\n");  // mode 7 holds the settings saved above
}

TEST(CtlE2E, ReadToFileThenUpload)
{
    Sim sim;
    ASSERT_TRUE(sim.ok());
    QTemporaryDir dir;
    const QString file = dir.filePath("image.Nddt");
    const QStringList link {"--serial", sim.pty()};
    CtlRun r = ctl(link + QStringList {"read", "--out", file});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_TRUE(QFile::exists(file));
    // The saved image loads; changed on the PC and uploaded, the box holds the change.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ParameterStore image;
    ASSERT_EQ(LoadModeBytes(ModeFileKind::WholeDevice, f.readAll(), image), ModeLoadStatus::Accepted);
    ASSERT_NE(image.get(3, 17), 42);
    image.set(3, 17, 42);
    const QString edited = dir.filePath("edited.Nddt");
    QFile out(edited);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(EncodeModeFile(ModeFileKind::WholeDevice, image));
    out.close();
    r = ctl(link + QStringList {"upload", edited});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = ctl(link + QStringList {"get", "3:17"});
    EXPECT_EQ(r.out, "3:17 42\n");
}

TEST(CtlE2E, BadArgumentsAndBadFilesExitWith4)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.Nddt");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a mode file\r\n");
    }
    for (const QStringList& args : {QStringList {"frobnicate"}, QStringList {"get", "31:0"},
                                    QStringList {"set", "3:17"}, QStringList {"recall", "17"},
                                    QStringList {"--tcp", "host:99999", "read"}, QStringList {},
                                    QStringList {"upload", dir.filePath("missing.Nddt")},
                                    QStringList {"upload", bad}}) {
        const CtlRun r = ctl(args, 20000);
        EXPECT_EQ(r.exitCode, 4) << args.join(' ').toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
    const CtlRun help = ctl({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("Exit codes"));
}

} // namespace

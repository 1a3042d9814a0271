// qd5ctl's client in process against the emulated box over real loopback
// TCP and a real pseudo-terminal, the link at ten times the box's pace:
// reads, faults of the box, set with its read-back, modes, files.  What is
// asserted is what the box received and what the client said, counted in
// packets and ticks, never in seconds.

#include "LiveRig.h"

#include "storage/ModeFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using live::Box;
using live::ctl;
using live::CtlRun;

int countSent(const QString& verboseErr, const QString& what = QString())
{
    int n = 0;
    for (const QString& line : verboseErr.split('\n'))
        if (line.contains("] > ") && line.contains(what))
            ++n;
    return n;
}

TEST(CtlLive, ReadOverTcpAndSerial)
{
    Box box;
    ASSERT_TRUE(box.ok());
    for (const QStringList& link : {QStringList {"--tcp", box.tcp()}, QStringList {"--serial", box.pty()}}) {
        const CtlRun r = ctl(link + QStringList {"read", "--verbose"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains("current mode: 1-KTV")) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains("  * 1-Flat")) << r.out.toStdString();
        // The probe, 68 requests of the full read, the disconnect.
        EXPECT_EQ(countSent(r.err), 1 + 68 + 1) << r.err.toStdString();
        EXPECT_EQ(countSent(r.err, "1E30"), 1);
    }
    EXPECT_TRUE(box.box().disconnectReceived());
}

TEST(CtlLive, CorruptAnswersMakeStepsRepeatAndTheReadStillCompletes)
{
    EmulatedBox::Faults f;
    f.corruptEvery = 9;
    Box box(f);
    ASSERT_TRUE(box.ok());
    const CtlRun r = ctl({"--serial", box.pty(), "--verbose", "modes"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("3-Club")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("3-Warm")) << r.out.toStdString();
    // More requests than the 68 of an undisturbed read (plus probe and disconnect).
    EXPECT_GT(countSent(r.err), 68 + 2);
    EXPECT_GT(box.box().badPacketsReceived() + box.box().packetsReceived(), 68 + 2);
}

TEST(CtlLive, SilentBoxIsNotFound)
{
    EmulatedBox::Faults f;
    f.silent = true;
    Box box(f);
    ASSERT_TRUE(box.ok());
    const CtlRun r = ctl({"--tcp", box.tcp(), "read"});
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("box not found")) << r.err.toStdString();
    // The search's probes reached the box; nothing else was sent.
    EXPECT_GE(box.box().packetsReceived(), 1);
    EXPECT_EQ(box.box().heartbeatsReceived(), 0);
}

// The heartbeat goes once a beat (50 hold ticks) while the box answers;
// unanswered, every second beat; the fifth silent beat after the last
// answered one ends the link.  So the box hears the answered heartbeat and
// two more, and watch ends with "link lost" (no disconnect goes to a box
// that is taken for gone).
TEST(CtlLive, BoxThatStopsAnsweringHeartbeatsEndsWatchAfterFiveSilentBeats)
{
    EmulatedBox::Faults f;
    f.ignoreHeartbeats = true;
    Box box(f);
    ASSERT_TRUE(box.ok());
    const CtlRun r = ctl({"--serial", box.pty(), "watch"});
    EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("link lost")) << r.err.toStdString();
    const qsizetype online = r.out.indexOf("link online");
    const qsizetype offline = r.out.indexOf("link offline");
    ASSERT_GE(online, 0) << r.out.toStdString();
    EXPECT_GT(offline, online) << r.out.toStdString();
    EXPECT_EQ(box.box().heartbeatsReceived(), 3);
}

TEST(CtlLive, SetThenGetAndModeSaveAndRecall)
{
    Box box;
    ASSERT_TRUE(box.ok());
    for (const QString& which : {QStringLiteral("tcp"), QStringLiteral("serial")}) {
        box.box().factoryReset();
        const QStringList link = which == "tcp" ? QStringList {"--tcp", box.tcp()} : QStringList {"--serial", box.pty()};
        CtlRun r = ctl(link + QStringList {"set", "3:17", "99", "4:17", "98", "0:3", "5"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, "3:17 99\n4:17 98\n0:3 5\n") << which.toStdString();
        r = ctl(link + QStringList {"get", "3:17", "4:17", "0:3"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, "3:17 99\n4:17 98\n0:3 5\n");

        r = ctl(link + QStringList {"save", "7", "Test"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(box.box().modeName(6), "Test");
        // A recall prints the current mode as the box reports it after the reload.
        r = ctl(link + QStringList {"recall", "2"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains("current mode: 2-Party")) << r.out.toStdString();
        r = ctl(link + QStringList {"get", "3:17"});
        EXPECT_NE(r.out, "3:17 99\n");  // mode 2 holds its own settings
        r = ctl(link + QStringList {"recall", "7"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.out.contains("current mode: 7-Test")) << r.out.toStdString();
        r = ctl(link + QStringList {"get", "3:17"});
        EXPECT_EQ(r.out, "3:17 99\n");  // mode 7 holds the settings saved above
    }
}

TEST(CtlLive, SetSucceedsOnlyForValuesTheBoxHolds)
{
    struct Case {
        const char* name;
        EmulatedBox::Faults faults;
        QStringList writes;
        int exitCode;
        QString out, err;
    };
    EmulatedBox::Faults dropAcks;
    dropAcks.dropAckEvery = 2;
    EmulatedBox::Faults ignoreWrites;
    ignoreWrites.ignoreWrites = true;
    const Case cases[] = {
        // The write's acknowledgement is lost; a heartbeat reply lets the
        // run go on, and the read-back finds the value in the box.
        {"lost acknowledgement", dropAcks, {"3:17", "99"}, 0, "3:17 99\n", ""},
        // Acknowledged but not stored.
        {"writes not stored", ignoreWrites, {"3:17", "99", "30:3", "1"}, 3, "", "not confirmed by the box: 3:17 holds"},
    };
    for (const Case& c : cases) {
        Box box(c.faults);
        ASSERT_TRUE(box.ok());
        const CtlRun r = ctl(QStringList {"--serial", box.pty(), "set"} + c.writes);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << r.err.toStdString();
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_TRUE(r.err.contains(c.err)) << c.name << r.err.toStdString();
    }
}

TEST(CtlLive, ReadToFileThenUpload)
{
    Box box;
    ASSERT_TRUE(box.ok());
    QTemporaryDir dir;
    const QString file = dir.filePath("image.Nddt");
    const QStringList link {"--tcp", box.tcp()};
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
    EXPECT_EQ(box.box().image().get(3, 17), 42);
    r = ctl(link + QStringList {"get", "3:17"});
    EXPECT_EQ(r.out, "3:17 42\n");
}

TEST(CtlLive, SerialPortThatCannotBeOpenedSaysWhy)
{
    // A name of its own: the serial port's lock file is named after it, and
    // another run of this test at the same time would hold the same lock.
    const QString missing = QStringLiteral("/nonexistent/qd5-tty-%1").arg(QCoreApplication::applicationPid());
    const CtlRun r = ctl({"--serial", missing, "read"});
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("box not found")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("No such file or directory")) << r.err.toStdString();
}

} // namespace

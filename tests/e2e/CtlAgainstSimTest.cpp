// qd5ctl against qd5-sim: the real programs at the box's pace, TCP loopback
// on a free port and a pseudo-terminal.  The link's behaviour with a
// misbehaving box, set, modes and files run in process at a faster pace
// (tests/live); these check that the programs do the same.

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

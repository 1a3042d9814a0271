// The editor's windows against the real qd5-sim process, over its
// pseudo-terminal (TCP where serial ports are not built in): the search
// finds the box, a full read brings it on line, a mode saved from the save
// panel lands in the box, and recalling it reads the box again and the
// panels show the saved setting.  The link runs on its own timers, faster
// than the box's pace; the test waits for states, each wait bounded.

#include "editor/EditorContext.h"
#include "ui/link/AutoCloseMessage.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/link/LinkWindows.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/Navigation.h"
#include "ui/panels/SavePanel.h"
#include "ui/panels/StatusDialog.h"
#include "ui/widgets/TypeBox.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kSim = QStringLiteral(QD5_BINARY_DIR "/qd5-sim");

struct Sim {
    QProcess proc;
    QTemporaryDir dir;
    QString pty;
    QString port;

    bool start()
    {
        pty = dir.filePath(QStringLiteral("box-tty"));
        proc.start(kSim, {"--port", "0", "--link", pty});
        if (!proc.waitForStarted(10000))
            return false;
        QByteArray out;
        while (!out.contains("running")) {
            if (!proc.waitForReadyRead(10000))
                return false;
            out += proc.readAllStandardOutput();
        }
        const auto m = QRegularExpression(QStringLiteral("TCP on [0-9.]+:(\\d+)")).match(QString::fromUtf8(out));
        port = m.hasMatch() ? m.captured(1) : QString();
        return !port.isEmpty();
    }
    ~Sim()
    {
        proc.terminate();
        if (!proc.waitForFinished(5000))
            proc.kill();
    }
};

TEST(ModesAgainstSim, SavedModeRecalledFromTheBoxShowsInThePanels)
{
    if (!QFileInfo::exists(kSim))
        GTEST_SKIP() << "qd5-sim is not built";
    Sim sim;
    ASSERT_TRUE(sim.start());

    ScriptedDialogs dialogs;
    QTemporaryDir modes;
    // The link at five times the box's pace (search steps of 200 ms, still
    // longer than the emulator's 100 ms look for a newly opened pty).
    EditorContext ctx(dialogs, modes.path(), LinkTiming {}.faster(5));
    ChannelPanels panels(ctx);
    MainWindow window(ctx, panels);
    SavePanel save(panels, &window);
    StatusDialog status(&window);
    ManualMessageClock clock;
    LinkWindows windows(panels, &save, &status, &clock);
    panels.startUp();
    window.navigation().selectChannel(0);

    TransportOptions t;
    t.tcpHost = QStringLiteral("127.0.0.1");
    t.tcpPort = sim.port;
    t.extraSerialPorts = {sim.pty};
    t.usbHid = false;
    ctx.addStandardTransports(t);
    LinkSession& s = ctx.session();
    const auto online = [&s] { return s.phase() == LinkPhase::Online; };
    // Every write sent and acknowledged.
    const auto settled = [&s] { return s.writer().queue().isEmpty() && s.flags().AckReceived; };

    s.LinkBtnClick(LinkButton::Link);
    ASSERT_TRUE(QTest::qWaitFor(online, 60000)) << LinkPhaseName(s.phase());

    // The setting to keep: a gain typed into the music page.
    auto* gain = panels.table().get<QLineEdit>("MusGainEdit1");
    ASSERT_NE(gain, nullptr);
    const auto type = [gain](const QString& text) {
        QTest::mouseClick(gain, Qt::LeftButton);
        gain->selectAll();
        QTest::keyClick(gain, Qt::Key_Backspace);
        QTest::keyClicks(gain, text);
        QTest::keyClick(gain, Qt::Key_Return);
    };
    type(QStringLiteral("-4"));
    const int kept = ctx.store().get(0, 12);
    const QString keptText = gain->text();
    ASSERT_TRUE(QTest::qWaitFor(settled, 5000));

    // Saved into the box's seventh slot under a name.
    auto* list = panels.table().get<TypeBox>("SysModeBox");
    list->setCurrentIndex(6);
    emit list->activated(6);
    panels.table().get<QLineEdit>("PresetModeEdit")->setText(QStringLiteral("E2E"));
    dialogs.queueAnswer(DialogButton::Yes);
    QTest::mouseClick(panels.table().widget("SysSaveModeBtn"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.lastText() == QStringLiteral("保存成功!"); }, 20000))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(list->itemText(6), QStringLiteral("7-E2E"));

    // Changed, then recalled.
    type(QStringLiteral("6"));
    ASSERT_TRUE(QTest::qWaitFor(settled, 5000));
    ASSERT_NE(ctx.store().get(0, 12), kept);
    dialogs.queueAnswer(DialogButton::Yes);
    QTest::mouseClick(panels.table().widget("SysLoadModeBtn"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&s] { return s.phase() == LinkPhase::Reading; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor(online, 60000)) << LinkPhaseName(s.phase());
    EXPECT_EQ(ctx.store().get(0, 12), kept);
    EXPECT_EQ(gain->text(), keptText);
    EXPECT_EQ(list->currentIndex(), 6);
    EXPECT_EQ(list->itemText(6), QStringLiteral("7-E2E"));
}

} // namespace

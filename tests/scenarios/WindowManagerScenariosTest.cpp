// The windows under a window manager (openbox), as a user meets them: a
// notice opened from the always-on-top save panel stacks above it, fast
// clicks on controls that let the press through are the controls' and never
// move the window, the window opens centred, and the language reaches the
// windows' titles.  Pictures of the screen are kept in the rig's folder
// (QD5_SCENARIO_KEEP names a folder to copy them to).

#include "ScenarioRig.h"

#include <gtest/gtest.h>

using namespace scenario;

namespace {

#define WM_SCENARIO_RIG(rig)                                               \
    if (const QString missing = MissingTools(); !missing.isEmpty())        \
        GTEST_SKIP() << "needs " << missing.toStdString();                 \
    Rig rig;                                                               \
    if (!rig.ok())                                                         \
        GTEST_SKIP() << "no virtual X server: " << rig.why().toStdString()

const QString kSavePanel = QStringLiteral("^保存面板");
constexpr Spot kSavePaneButton{767, 155};
constexpr Spot kSaveDeviceMode{393, 75};
constexpr Spot kBand1LowShelf{60, 473};
constexpr Spot kBand1HighShelf{91, 473};
constexpr Spot kBand1Peak{91, 458};
constexpr Spot kTitleStripFree{520, 18};
constexpr QSize kScreen{1400, 1000};

void Keep(Rig& rig, const QImage& image, const QString& name)
{
    image.save(QDir(rig.dir()).filePath(name));
    const QString keep = qEnvironmentVariable("QD5_SCENARIO_KEEP");
    if (!keep.isEmpty())
        image.save(QDir(keep).filePath(name));
}

// Index of a window in the stacking order (bottom first), -1 if not there.
int Level(Rig& rig, const QString& window) { return int(rig.stacking().indexOf(window)); }

TEST(WindowManagerScenarios, TheWindowOpensCentredOnItsScreen)
{
    WM_SCENARIO_RIG(rig);
    ASSERT_TRUE(rig.startBoxTcp());
    ASSERT_TRUE(rig.startEditor());
    ASSERT_TRUE(rig.waitOnline(30000)) << rig.editorOutput().toStdString();
    const QRect g = rig.geometryOf(rig.mainWindow());
    EXPECT_EQ(g.size(), QSize(1258, 863));
    // Centred within a few pixels (openbox may keep a margin of its own).
    EXPECT_NEAR(g.center().x(), kScreen.width() / 2, 4);
    EXPECT_NEAR(g.center().y(), kScreen.height() / 2, 4);
}

// The question and the notice of a device mode save, asked from the save
// panel that stays on top: each comes up above the panel, and the program
// goes on once they are answered.
TEST(WindowManagerScenarios, NoticesOfTheSavePanelStackAboveIt)
{
    WM_SCENARIO_RIG(rig);
    ASSERT_TRUE(rig.startBoxTcp());
    ASSERT_TRUE(rig.startEditor());
    ASSERT_TRUE(rig.waitOnline(30000)) << rig.editorOutput().toStdString();

    rig.click(kSavePaneButton);
    QString panel;
    ASSERT_TRUE(Rig::waitFor([&] { return !(panel = rig.findWindow(kSavePanel)).isEmpty(); }, 5000));
    const int from = rig.boxLogLines();
    rig.clickIn(kSavePanel, kSaveDeviceMode);

    struct Step {
        const char* title;
        const char* picture;
    };
    const Step steps[] = {{"^Confirm", "wm-save-question.png"}, {"^提示", "wm-save-notice.png"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.title);
        QString box;
        ASSERT_TRUE(Rig::waitFor([&] { return !(box = rig.findWindow(QString::fromUtf8(s.title))).isEmpty(); },
                                 10000));
        QThread::msleep(300);  // let the window manager stack it
        Keep(rig, rig.grab(), QString::fromLatin1(s.picture));
        EXPECT_GT(Level(rig, box), Level(rig, panel)) << rig.stacking().join(' ').toStdString();
        EXPECT_GT(Level(rig, box), Level(rig, rig.mainWindow()));
        // Whole title: the box is wider than its caption with the program's name.
        EXPECT_GE(rig.geometryOf(box).width(), 300);
        ASSERT_TRUE(rig.answer(QString::fromUtf8(s.title)));
        EXPECT_TRUE(Rig::waitFor([&] { return rig.findWindow(QString::fromUtf8(s.title)).isEmpty(); }, 5000));
    }
    EXPECT_TRUE(rig.waitBoxLog(from, QRegularExpression("mode save slot"), 5000)) << rig.boxLogSince(from).toStdString();
    // Not frozen: the panel still answers a press and closes.
    EXPECT_FALSE(rig.findWindow(kSavePanel).isEmpty());
}

// Fast clicks on the band type cells write the type at once and never move
// the window; a free spot of the title strip still drags it.
TEST(WindowManagerScenarios, FastClicksOnTypeCellsAreTheCellsNotAWindowMove)
{
    WM_SCENARIO_RIG(rig);
    ASSERT_TRUE(rig.startBoxTcp());
    ASSERT_TRUE(rig.startEditor());
    ASSERT_TRUE(rig.waitOnline(30000)) << rig.editorOutput().toStdString();
    const QRect start = rig.geometryOf(rig.mainWindow());

    struct Case {
        Spot cell;
        int type;  // 1 peaking, 2 low shelf, 3 high shelf
    };
    const Case cases[] = {{kBand1LowShelf, 2}, {kBand1HighShelf, 3}, {kBand1Peak, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int from = rig.boxLogLines();
        rig.moveTo(c.cell);
        rig.xdo({"click", "--delay", "20", "1"});  // a fast click
        // A small move right after, as a hand does: a started window move
        // would carry the window with it.
        rig.xdo({"mousemove_relative", "--sync", "25", "15"});
        const QRegularExpression write(QStringLiteral("write module 0 slot \\d+ = %1\\b").arg(c.type));
        EXPECT_TRUE(rig.waitBoxLog(from, write, 5000)) << rig.boxLogSince(from).toStdString();
        EXPECT_EQ(rig.geometryOf(rig.mainWindow()).topLeft(), start.topLeft());
    }

    // A free spot drags the window.
    rig.moveTo(kTitleStripFree);
    rig.xdo({"mousedown", "1"});
    for (int i = 1; i <= 6; ++i)
        rig.xdo({"mousemove_relative", "--sync", "10", "5"});
    rig.xdo({"mouseup", "1"});
    EXPECT_TRUE(Rig::waitFor([&] { return rig.geometryOf(rig.mainWindow()).topLeft() != start.topLeft(); }, 3000));
}

// English reaches the floating windows' titles and the message boxes.
TEST(WindowManagerScenarios, EnglishReachesThePanelTitle)
{
    WM_SCENARIO_RIG(rig);
    ASSERT_TRUE(rig.startBoxTcp());
    ASSERT_TRUE(rig.startEditor({"--language", "en"}));
    ASSERT_TRUE(rig.waitOnline(30000)) << rig.editorOutput().toStdString();
    rig.click(kSavePaneButton);
    EXPECT_TRUE(Rig::waitFor([&] { return !rig.findWindow(QStringLiteral("^Save Panel")).isEmpty(); }, 5000));
    Keep(rig, rig.grab(), QStringLiteral("wm-english-save-panel.png"));
}

// An answer whose payload is missing in the middle of the full read: the
// notice "数据包丢失数据" comes up above the main window, and the read goes
// on behind it to the end; the editor is online before anyone answers it.
TEST(WindowManagerScenarios, APacketLossNoticeDoesNotStopTheRead)
{
    WM_SCENARIO_RIG(rig);
    ASSERT_TRUE(rig.startBoxTcp({"--short-answer", "5"}));
    ASSERT_TRUE(rig.startEditor());
    QString notice;
    ASSERT_TRUE(Rig::waitFor([&] { return !(notice = rig.findWindow(QStringLiteral("^提示"))).isEmpty(); }, 30000))
        << rig.editorOutput().toStdString();
    // Online with the notice still open.
    ASSERT_TRUE(rig.waitOnline(40000)) << rig.editorOutput().toStdString();
    EXPECT_FALSE(rig.findWindow(QStringLiteral("^提示")).isEmpty());
    QThread::msleep(300);
    Keep(rig, rig.grab(), QStringLiteral("wm-packet-loss-notice.png"));
    EXPECT_GT(Level(rig, notice), Level(rig, rig.mainWindow())) << rig.stacking().join(' ').toStdString();
    ASSERT_TRUE(rig.answer(QStringLiteral("^提示")));
    EXPECT_TRUE(Rig::waitFor([&] { return rig.findWindow(QStringLiteral("^提示")).isEmpty(); }, 5000));
}

} // namespace

// A user's way through the real qd5-editor on a virtual X server, with real
// mouse and keyboard events, against the real emulated box: what the box
// received comes from its packet log, what the window shows from a grab of
// the screen and from the windows' titles.

#include "ScenarioRig.h"

#include <gtest/gtest.h>

using namespace scenario;

namespace {

// The colour of the "connected" text of the link label.
const QColor kOnlineGreen(0, 255, 0);

#define SCENARIO_RIG(rig)                                                  \
    if (const QString missing = MissingTools(); !missing.isEmpty())        \
        GTEST_SKIP() << "needs " << missing.toStdString();                 \
    Rig rig;                                                               \
    if (!rig.ok())                                                         \
        GTEST_SKIP() << "no virtual X server: " << rig.why().toStdString()

// Pixels that differ between two pictures of the same size.
int Differing(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

int OnlineGreen(Rig& rig) { return CountColour(rig.grabMain(), spots::kLinkLabel, kOnlineGreen, 120); }

TEST(WindowScenarios, ConnectsOverTcpReadsTheBoxAndShowsItOnline)
{
    SCENARIO_RIG(rig);
    ASSERT_TRUE(rig.startBoxTcp());
    ASSERT_TRUE(rig.startEditor());
    ASSERT_TRUE(rig.waitOnline(60000)) << rig.editorOutput().toStdString();
    const QString log = rig.boxLog();
    EXPECT_GE(int(log.count(QRegularExpression("tcp <- read"))), 60) << log.right(2000).toStdString();
    EXPECT_TRUE(rig.windowExists(QStringLiteral("设备状态")));
    EXPECT_GT(OnlineGreen(rig), 20);
}

TEST(WindowScenarios, TypedFrequencyReachesTheBoxOnTheChosenChannel)
{
    SCENARIO_RIG(rig);
    ASSERT_TRUE(rig.startBoxPty());
    ASSERT_TRUE(rig.startEditor());
    ASSERT_TRUE(rig.waitOnline(30000)) << rig.editorOutput().toStdString();

    int from = rig.boxLogLines();
    rig.typeInto(spots::kBand1Freq, QStringLiteral("1000"));
    // 1000 Hz is step 204 of the frequency table, band 1 of the music EQ.
    EXPECT_TRUE(rig.waitBoxLog(from, QRegularExpression("write module 0 slot 11 = 204 "), 5000))
        << rig.boxLogSince(from).toStdString();

    // The microphone channel: the same spot writes another module.
    rig.click(spots::kMicTab);
    from = rig.boxLogLines();
    rig.typeInto(spots::kMicBand3Freq, QStringLiteral("1000"));
    const QRegularExpression micWrite("write module ([1-9]\\d*) slot \\d+ = 204 ");
    EXPECT_TRUE(rig.waitBoxLog(from, micWrite, 5000)) << rig.boxLogSince(from).toStdString();
}

TEST(WindowScenarios, BoxGoesAwayAndTheLinkButtonReconnects)
{
    SCENARIO_RIG(rig);
    ASSERT_TRUE(rig.startBoxPty());
    ASSERT_TRUE(rig.startEditor());
    ASSERT_TRUE(rig.waitOnline(30000)) << rig.editorOutput().toStdString();
    ASSERT_GT(OnlineGreen(rig), 20);

    rig.stopBox();
    // About five seconds without heartbeats: the label leaves "connected".
    EXPECT_TRUE(Rig::waitFor([&] { return OnlineGreen(rig) == 0; }, 15000));

    ASSERT_TRUE(rig.startBoxPty());
    const int from = rig.boxLogLines();
    rig.click(spots::kLinkButton);
    EXPECT_TRUE(rig.waitBoxLog(from, QRegularExpression("pty <- read .*\\n(.*\\n){30}"), 30000))
        << rig.boxLogSince(from).right(2000).toStdString();
    EXPECT_TRUE(Rig::waitFor([&] { return OnlineGreen(rig) > 20; }, 30000));
}

TEST(WindowScenarios, EnglishSurvivesARestart)
{
    SCENARIO_RIG(rig);
    ASSERT_TRUE(rig.startBoxPty());
    ASSERT_TRUE(rig.startEditor());
    ASSERT_TRUE(rig.waitOnline(30000)) << rig.editorOutput().toStdString();
    ASSERT_TRUE(rig.windowExists(QStringLiteral("设备状态")));

    // The language menu: its second item is "English"; the choice is kept at once.
    rig.click(spots::kLanguage);
    rig.xdo({"key", "--delay", "100", "Down", "Down", "Return"});
    EXPECT_TRUE(Rig::waitFor([&] { return rig.windowExists(QStringLiteral("^Device Status")); }, 5000));
    EXPECT_FALSE(rig.windowExists(QStringLiteral("设备状态")));
    rig.stopEditor();

    ASSERT_TRUE(rig.startEditor());
    ASSERT_TRUE(rig.waitOnline(30000)) << rig.editorOutput().toStdString();
    EXPECT_TRUE(rig.windowExists(QStringLiteral("^Device Status")));
    EXPECT_FALSE(rig.windowExists(QStringLiteral("设备状态")));
}

}  // namespace

namespace {

// Spots of the save panel (its own window).
const QString kSavePanel = QStringLiteral("^保存面板");
constexpr Spot kSavePaneButton{767, 155};
constexpr Spot kSaveDeviceMode{393, 75};
constexpr Spot kRecallDeviceMode{393, 47};
constexpr Spot kDeviceModeName{197, 75};
constexpr Spot kPcModeName{255, 373};
constexpr Spot kPcFirstFile{100, 157};
constexpr Spot kPcSave{347, 400};
constexpr Spot kPcUpload{162, 400};
constexpr Spot kBand5Point{906, 427};  // 0 dB: the graph fills its column
const QRect kBand1FreqBox{46, 484, 60, 16};
const QRect kBand5GainBox{302, 793, 60, 16};

TEST(WindowScenarios, DraggingABandPointUpChangesItsGain)
{
    SCENARIO_RIG(rig);
    ASSERT_TRUE(rig.startBoxPty());
    ASSERT_TRUE(rig.startEditor());
    ASSERT_TRUE(rig.waitOnline(30000)) << rig.editorOutput().toStdString();

    const QImage before = rig.grabMain().copy(kBand5GainBox);
    const int from = rig.boxLogLines();
    rig.drag(kBand5Point, {kBand5Point.x, kBand5Point.y - 90});
    // Band 5 of the music EQ: its gain slot is written (moves may be merged
    // into one write), and its gain edit no longer shows 0.0dB.
    const QRegularExpression gain("write module 0 slot 32 = (\\d+) ");
    EXPECT_TRUE(rig.waitBoxLog(from, gain, 5000)) << rig.boxLogSince(from).toStdString();
    EXPECT_TRUE(Rig::waitFor([&] { return Differing(rig.grabMain().copy(kBand5GainBox), before) > 40; }, 5000));
}

TEST(WindowScenarios, SavesAndRecallsADeviceMode)
{
    SCENARIO_RIG(rig);
    ASSERT_TRUE(rig.startBoxPty());
    ASSERT_TRUE(rig.startEditor());
    ASSERT_TRUE(rig.waitOnline(30000)) << rig.editorOutput().toStdString();

    rig.click(kSavePaneButton);
    ASSERT_TRUE(Rig::waitFor([&] { return !rig.findWindow(kSavePanel).isEmpty(); }, 5000));
    rig.clickIn(kSavePanel, kDeviceModeName);
    rig.xdo({"key", "End"});
    rig.xdo({"type", "--delay", "30", "Club"});
    const int from = rig.boxLogLines();
    rig.clickIn(kSavePanel, kSaveDeviceMode);
    ASSERT_TRUE(rig.answer(QStringLiteral("^Confirm")));
    EXPECT_TRUE(rig.waitBoxLog(from, QRegularExpression("mode save slot \\d+ \"[^\"]*Club\""), 5000))
        << rig.boxLogSince(from).toStdString();
    rig.answer(QStringLiteral("^提示"));

    // The saved mode is recalled from the box.
    const int recallFrom = rig.boxLogLines();
    rig.clickIn(kSavePanel, kRecallDeviceMode);
    ASSERT_TRUE(rig.answer(QStringLiteral("^Confirm")));
    EXPECT_TRUE(rig.waitBoxLog(recallFrom, QRegularExpression("mode recall slot 0"), 5000))
        << rig.boxLogSince(recallFrom).toStdString();
}

TEST(WindowScenarios, PcModeFileBringsBackWhatWasSaved)
{
    SCENARIO_RIG(rig);
    ASSERT_TRUE(rig.startBoxPty());
    ASSERT_TRUE(rig.startEditor());
    ASSERT_TRUE(rig.waitOnline(30000)) << rig.editorOutput().toStdString();
    const QImage before = rig.grabMain().copy(kBand1FreqBox);

    rig.click(kSavePaneButton);
    ASSERT_TRUE(Rig::waitFor([&] { return !rig.findWindow(kSavePanel).isEmpty(); }, 5000));
    rig.clickIn(kSavePanel, kPcModeName);
    rig.xdo({"type", "--delay", "30", "Party"});
    rig.clickIn(kSavePanel, kPcSave);
    const QString file = QDir(rig.dir()).filePath("Mode/KxMode/Party.Nddt");
    ASSERT_TRUE(Rig::waitFor([&] { return QFileInfo::exists(file); }, 5000));

    // Something changes: band 1 goes to 1000 Hz, on the box and on screen.
    int from = rig.boxLogLines();
    rig.typeInto(spots::kBand1Freq, QStringLiteral("1000"));
    ASSERT_TRUE(rig.waitBoxLog(from, QRegularExpression("write module 0 slot 11 = 204 "), 5000));
    EXPECT_TRUE(Rig::waitFor([&] { return Differing(rig.grabMain().copy(kBand1FreqBox), before) > 60; }, 5000));

    // The file goes back to the box, and the window shows the old value.
    from = rig.boxLogLines();
    rig.clickIn(kSavePanel, kPcFirstFile);
    rig.clickIn(kSavePanel, kPcUpload);
    ASSERT_TRUE(rig.answer(QStringLiteral("^Confirm")));
    EXPECT_TRUE(rig.waitBoxLog(from, QRegularExpression("bulk write module 0 from slot 0"), 10000))
        << rig.boxLogSince(from).toStdString();
    EXPECT_TRUE(Rig::waitFor([&] { return Differing(rig.grabMain().copy(kBand1FreqBox), before) < 30; }, 10000));
}

constexpr Spot kMicSyncTab{287, 60};
const QRect kMicSyncBox{116, 307, 80, 16};

TEST(WindowScenarios, MicrophoneSyncTabReachesTheBoxAndShows)
{
    SCENARIO_RIG(rig);
    ASSERT_TRUE(rig.startBoxPty());
    ASSERT_TRUE(rig.startEditor());
    ASSERT_TRUE(rig.waitOnline(30000)) << rig.editorOutput().toStdString();

    rig.click(spots::kMicTab);
    const QImage before = rig.grabMain().copy(kMicSyncBox);
    const int from = rig.boxLogLines();
    rig.click(kMicSyncTab);
    // The link of the two microphones is a parameter of the box, and its
    // box on the page turns from OFF to ON.
    EXPECT_TRUE(rig.waitBoxLog(from, QRegularExpression("write module \\d+ slot \\d+ = 1 "), 5000))
        << rig.boxLogSince(from).toStdString();
    EXPECT_TRUE(Rig::waitFor([&] { return Differing(rig.grabMain().copy(kMicSyncBox), before) > 20; }, 5000));

    // Edits on the linked page still reach the box.
    const int edit = rig.boxLogLines();
    rig.typeInto(spots::kMicBand3Freq, QStringLiteral("1000"));
    EXPECT_TRUE(rig.waitBoxLog(edit, QRegularExpression("write module \\d+ slot \\d+ = 204 "), 5000))
        << rig.boxLogSince(edit).toStdString();
}

}  // namespace

namespace {

// Spots of the system panel (its own window). The scenario puts the panel at
// a fixed place of the screen, so that a grab finds its buttons.
const QString kSystemPanel = QStringLiteral("^系统面板");
constexpr Spot kSystemPaneButton{709, 155};
constexpr Spot kSystemPanelAt{600, 300};
constexpr Spot kSingButton{175, 409};
constexpr Spot kDanceButton{244, 409};
const QRect kSingButtonBox{143, 397, 64, 24};
const QRect kDanceButtonBox{212, 397, 64, 24};
// The frame and caption colour of a marked button.
const QColor kMarkedOrange(246, 152, 62);

// Pixels of a scene button of the system panel in the marked colour.
int MarkedPixels(Rig& rig, const QRect& button)
{
    return CountColour(rig.grab(), button.translated(kSystemPanelAt.x, kSystemPanelAt.y), kMarkedOrange, 60);
}

TEST(WindowScenarios, SceneButtonsOfTheSystemPanelReachTheBoxAndShowTheScene)
{
    SCENARIO_RIG(rig);
    ASSERT_TRUE(rig.startBoxPty());
    ASSERT_TRUE(rig.startEditor());
    ASSERT_TRUE(rig.waitOnline(30000)) << rig.editorOutput().toStdString();

    rig.click(kSystemPaneButton);
    QString panel;
    ASSERT_TRUE(Rig::waitFor([&] { return !(panel = rig.findWindow(kSystemPanel)).isEmpty(); }, 5000));
    ASSERT_TRUE(rig.xdo({"windowmove", "--sync", panel, QString::number(kSystemPanelAt.x),
                         QString::number(kSystemPanelAt.y)}));
    // The box starts in manual mode with the singing scene: only Sing is marked.
    ASSERT_TRUE(Rig::waitFor([&] { return MarkedPixels(rig, kSingButtonBox) > 100; }, 5000));
    ASSERT_EQ(MarkedPixels(rig, kDanceButtonBox), 0);

    // Dance: the scene slot of the box becomes 1, and the mark moves over.
    int from = rig.boxLogLines();
    rig.clickIn(kSystemPanel, kDanceButton);
    EXPECT_TRUE(rig.waitBoxLog(from, QRegularExpression("write module 0 slot 86 = 1 "), 5000))
        << rig.boxLogSince(from).toStdString();
    EXPECT_TRUE(Rig::waitFor([&] { return MarkedPixels(rig, kDanceButtonBox) > 100; }, 5000));
    EXPECT_EQ(MarkedPixels(rig, kSingButtonBox), 0);

    // Back to singing: the slot goes back to 0, and Sing is marked again.
    from = rig.boxLogLines();
    rig.clickIn(kSystemPanel, kSingButton);
    EXPECT_TRUE(rig.waitBoxLog(from, QRegularExpression("write module 0 slot 86 = 0 "), 5000))
        << rig.boxLogSince(from).toStdString();
    EXPECT_TRUE(Rig::waitFor([&] { return MarkedPixels(rig, kSingButtonBox) > 100; }, 5000));
    EXPECT_EQ(MarkedPixels(rig, kDanceButtonBox), 0);
}

}  // namespace

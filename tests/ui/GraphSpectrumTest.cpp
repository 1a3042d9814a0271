// The spectrum on the AUX page: the two buttons, the missing device
// message, the pacing by Timer1 ticks, silence, a tone, the P freeze.

#include "EditorHarness.h"

#include "graph/GraphGeometry.h"
#include "graph/SpectrumAnalyzer.h"
#include "ui/graph/GraphArea.h"
#include "ui/graph/GraphImage.h"
#include "ui/widgets/FlatButton.h"

#include <QLayout>

#include <cmath>

namespace {

// Builds one block of 1024 unsigned 8-bit samples centred on 128: a sine at hz for a 48000 Hz
// rate. With amplitude 100 the samples stay within 28..228 after rounding.
QByteArray Tone(double hz, double amplitude = 100)
{
    QByteArray b(1024, char(128));
    for (int i = 0; i < 1024; ++i)
        b[i] = char(std::uint8_t(std::lround(128 + amplitude * std::sin(2 * M_PI * hz * i / 48000.0))));
    return b;
}

// This fixture stays offline. It shows the graph area and selects channel 11.
class GraphSpectrumTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        area = h.panels.table().get<GraphArea>("AdvPanel1");
        ASSERT_NE(area, nullptr);
        area->startUp(false, false);
        h.window.show();
        area->graphPanel()->setGeometry(48, 35, 938, 287);
        area->graphPanel()->layout()->activate();
        graph = area->graph();
        h.selectChannel(11);
        // The assert checks that the selection landed on panel module 21.
        ASSERT_EQ(h.ctx.selection().PanelModule, 21);
    }

    // Calls the area's tick directly, so the pacing is counted in ticks rather than time.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            area->tick();
    }

    // The top of the tallest bar: its x and y.
    QPoint tallestBar() const
    {
        // Each column is scanned top-down and the scan stops at the first pixel in the spectrum
        // colour; the smallest y wins. With no bar anywhere, x stays -1, which the tests read as
        // no bars.
        const QImage& img = graph->renderer().image();
        QPoint best(-1, img.height());
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if (QColor(img.pixel(x, y)) == kSpectrumColor) {
                    if (y < best.y())
                        best = QPoint(x, y);
                    break;
                }
        return best;
    }

    EditorHarness h;
    GraphArea* area = nullptr;
    GraphImage* graph = nullptr;
};

TEST_F(GraphSpectrumTest, NoDeviceShowsTheMessageAndNoBars)
{
    EXPECT_TRUE(h.w("PinPuGroupBox")->isVisibleTo(&h.window));
    // With the device marked missing, the button shows the message in the current language and
    // leaves the spectrum off.
    graph->spectrum().deviceAvailable = false;
    h.ctx.setLanguageFlag(LanguageChinese);
    h.w<FlatButton>("PinPPBtn")->click();
    EXPECT_EQ(h.dialogs.lastText(), QStringLiteral("没检测到音频设备"));
    EXPECT_FALSE(graph->spectrum().on);
    h.ctx.setLanguageFlag(LanguageEnglish);
    h.w<FlatButton>("PinPPBtn")->click();
    EXPECT_EQ(h.dialogs.lastText(), QStringLiteral("Audio device is not detected"));
    // Even 22 ticks after a tone, nothing is drawn while the spectrum is off.
    graph->recordBlock(Tone(1000));
    ticks(22);
    EXPECT_EQ(tallestBar().x(), -1);
}

TEST_F(GraphSpectrumTest, SilenceKeepsTheBarsAtTheBottom)
{
    h.w<FlatButton>("PinPPBtn")->click();
    ASSERT_TRUE(graph->spectrum().on);
    graph->recordBlock(QByteArray(1024, char(128)));
    ticks(11);
    const QPoint top = tallestBar();
    // Silence leaves the tallest bar within 3 pixels of the bottom edge.
    EXPECT_GE(top.y(), graph->geometry().H - 3);
}

TEST_F(GraphSpectrumTest, ToneBarStandsAtItsFrequencyAndPFreezes)
{
    h.w<FlatButton>("PinPPBtn")->click();
    graph->recordBlock(Tone(1000));
    ticks(4);
    EXPECT_EQ(tallestBar().x(), -1);  // analysis at tick 5, drawing after tick 10
    // 4 + 7 = 11 ticks, past the analysis at tick 5 and the drawing after tick 10.
    ticks(7);
    const QPoint top = tallestBar();
    const GraphGeometry& g = graph->geometry();
    EXPECT_NEAR(g.XToFrequency(top.x()), 1000, 60);
    EXPECT_LT(top.y(), g.H / 3);

    // Frozen: a new block is not taken.
    graph->toggleSpectrumPaused();
    graph->recordBlock(Tone(5000));
    ticks(11);
    EXPECT_NEAR(g.XToFrequency(tallestBar().x()), 1000, 60);
    // Switching on again unfreezes.
    h.w<FlatButton>("PinPPBtn")->click();  // off: the bars go
    EXPECT_EQ(tallestBar().x(), -1);
    h.w<FlatButton>("PinPPBtn")->click();  // on
    // Switching the spectrum off and on again clears the pause.
    EXPECT_FALSE(graph->spectrumPaused());
    graph->recordBlock(Tone(5000));
    ticks(11);
    EXPECT_NEAR(g.XToFrequency(tallestBar().x() + 3), 5000, 400);
}

TEST_F(GraphSpectrumTest, OtherPagesStopThePacing)
{
    h.w<FlatButton>("PinPPBtn")->click();
    graph->recordBlock(Tone(1000));
    // Leaving the AUX page for channel 0 stops the ticks from analysing or drawing.
    h.selectChannel(0);
    ticks(22);
    EXPECT_EQ(tallestBar().x(), -1);
}

TEST_F(GraphSpectrumTest, LowFloorButtonToggles)
{
    // Each click of the button flips the low-floor flag.
    h.w<FlatButton>("PinDCFBtn")->click();
    EXPECT_TRUE(graph->spectrum().lowFloor);
    h.w<FlatButton>("PinDCFBtn")->click();
    EXPECT_FALSE(graph->spectrum().lowFloor);
}

} // namespace

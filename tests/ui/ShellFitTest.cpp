// The main window on every screen: its minimum size never exceeds the
// usable screen, its areas stay inside the window from the smallest screen
// up, the graph takes the room of a larger window, and the graph's axis
// labels thin out instead of running into each other.

#include "graph/EqGraphRenderer.h"
#include "ui/shell/FrameGeometry.h"

#include <gtest/gtest.h>

namespace {

// Usable areas of common screens at the scale factors 1, 1.25, 1.5 and 2,
// in the window's (logical) pixels, from 720 x 450 up (a 1600 x 1000
// screen at scale 2 is 800 x 500; smaller areas get the smallest layout).
std::vector<QSize> UsableAreas()
{
    std::vector<QSize> out;
    const QSize screens[] = {{1024, 600}, {1280, 720}, {1366, 768}, {1440, 900}, {1600, 1000}, {1920, 1080}};
    for (QSize s : screens)
        for (double scale : {1.0, 1.25, 1.5, 2.0}) {
            const QSize logical(int(s.width() / scale), int(s.height() / scale));
            if (logical.width() >= 720 && logical.height() >= 450)
                out.push_back(logical);
        }
    return out;
}

bool Inside(const QRect& outer, const QRect& r) { return r.isEmpty() || outer.contains(r); }

TEST(ShellFit, MinimumSizeNeverExceedsTheScreen)
{
    for (QSize area : UsableAreas())
        for (bool compact : {false, true}) {
            const QSize min = MinimumShellSize(area, compact);
            EXPECT_LE(min.width(), area.width()) << area.width() << "x" << area.height();
            EXPECT_LE(min.height(), area.height()) << area.width() << "x" << area.height();
            const QSize first = InitialShellSize(area, compact);
            EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(QRect(QPoint(0, 0), first)));
            EXPECT_GE(first.width(), min.width());
            EXPECT_EQ(first.height(), min.height());
        }
    // Where the design size fits, it is the minimum.
    EXPECT_EQ(MinimumShellSize({1920, 1040}, false), kDesignSize);
    EXPECT_EQ(MinimumShellSize({1366, 740}, true), QSize(1258, 740));
    EXPECT_EQ(InitialShellSize({1366, 740}, true), QSize(1366, 740));
    EXPECT_EQ(InitialShellSize({1920, 1040}, false), kDesignSize);
}

TEST(ShellFit, AreasStayInsideTheWindowOnEveryScreen)
{
    for (QSize area : UsableAreas()) {
        const bool compact = IsCompactScreen(area.height());
        const QSize size = InitialShellSize(area, compact);
        const ShellLayout l = ComputeShellLayout(size, compact);
        const QRect window(QPoint(0, 0), size);
        SCOPED_TRACE(std::to_string(area.width()) + "x" + std::to_string(area.height()));
        for (const QRect& r : {l.title, l.upperBand, l.pictureBox, l.volumeBox, l.mainArea, l.graphColumn})
            EXPECT_TRUE(Inside(window, r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        // Band parts inside the band; the graph inside its column.
        const QRect band(QPoint(0, 0), l.upperBand.size());
        EXPECT_TRUE(Inside(band, l.functionTabs));
        EXPECT_TRUE(Inside(band, l.channelBar));
        EXPECT_TRUE(Inside(band, l.linkBox));
        EXPECT_TRUE(Inside(QRect(QPoint(0, 0), l.graphColumn.size()), l.graph));
        EXPECT_GE(l.graph.width(), 200);
        EXPECT_GE(l.graph.height(), 120);
        // Nothing overlaps the page area or the graph.
        EXPECT_FALSE(l.mainArea.intersects(l.graphColumn));
        EXPECT_FALSE(l.volumeBox.intersects(l.mainArea));
        EXPECT_FALSE(l.pictureBox.intersects(l.mainArea));
        EXPECT_FALSE(l.upperBand.intersects(l.mainArea));
    }
}

TEST(ShellFit, DesignSizeKeepsTheDesignLayout)
{
    for (bool compact : {false, true}) {
        const ShellLayout l = ComputeShellLayout(DesignSizeFor(compact), compact);
        EXPECT_TRUE(l.pictureShown);
        EXPECT_EQ(l.mainArea.width(), 690);
        // The graph reaches down to the bypass group: no empty area under it.
        EXPECT_EQ(l.graph.height(), l.mainArea.height() - 96);
    }
}

TEST(ShellFit, PageAreaThatScrollsKeepsItsWidthAndTheGraphFillsTheColumn)
{
    // A 1366 x 768 laptop: the pages scroll up and down, so the page area
    // gets its scroll bar's room and never scrolls sideways; the graph uses
    // the column's height instead of leaving an empty area under it.
    const ShellLayout l = ComputeShellLayout({1366, 768}, true);
    EXPECT_EQ(l.mainArea.width(), 690 + 14);
    EXPECT_EQ(l.graph.height(), l.mainArea.height() - 96);
    EXPECT_GE(l.graph.width(), 300);
    const ShellLayout design = ComputeShellLayout(DesignSizeFor(false), false);
    EXPECT_EQ(design.mainArea.width(), 690);
}

TEST(ShellFit, GraphTakesTheRoomOfALargerWindow)
{
    const ShellLayout design = ComputeShellLayout(kDesignSize, false);
    const ShellLayout large = ComputeShellLayout(kDesignSize + QSize(400, 200), false);
    EXPECT_EQ(large.graph.width(), design.graph.width() + 400);
    EXPECT_EQ(large.graph.height(), design.graph.height() + 200);
    EXPECT_EQ(large.mainArea.width(), design.mainArea.width());
    // A narrow window narrows the page area (it scrolls), not the graph below
    // its least width, and leaves the band picture out.
    const ShellLayout narrow = ComputeShellLayout({800, 500}, true);
    EXPECT_LT(narrow.mainArea.width(), 690);
    EXPECT_FALSE(narrow.pictureShown);
    const ShellLayout narrowNormal = ComputeShellLayout({1024, 800}, false);
    EXPECT_FALSE(narrowNormal.pictureShown);
    EXPECT_GE(narrowNormal.channelBar.width(), 600);
}

TEST(AxisLabels, AllAtTheDesignSizeThinnedWhenNarrow)
{
    const ShellLayout design = ComputeShellLayout(kDesignSize, false);
    const int plotWidth = design.graph.width() - 48 - 14;
    for (bool shown : AxisFrequencyLabelsShown(plotWidth))
        EXPECT_TRUE(shown);
    for (bool shown : AxisLevelLabelsShown(440 - 35 - 18))
        EXPECT_TRUE(shown);

    for (int w : {160, 200, 300, 400}) {
        const auto shown = AxisFrequencyLabelsShown(w);
        const GraphGeometry g {w, 2};
        double last = -1e9;
        int count = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (!shown[i])
                continue;
            const double x = g.FrequencyToX(kAxisLabelFrequencies[i]);
            EXPECT_GE(x - last, 38) << "width " << w << " label " << i;
            last = x;
            ++count;
        }
        EXPECT_TRUE(shown[2] && shown[5]) << "100 Hz and 1 kHz stay, width " << w;
        EXPECT_LT(count, 10) << w;
    }
    const auto low = AxisLevelLabelsShown(60);
    EXPECT_TRUE(low[4]);  // 0 dB stays
    EXPECT_FALSE(low[3] && low[4]);
}

TEST(GraphImageScale, SharpImageAtScaleTwoPlainAtOne)
{
    EqGraphRenderer plain;
    plain.resize(400, 200);
    EqGraphRenderer again;
    again.resize(400, 200, 1.0);
    EXPECT_EQ(plain.image(), again.image());
    EqGraphRenderer scaled;
    scaled.resize(400, 200, 2.0);
    EXPECT_EQ(scaled.image().size(), QSize(800, 400));
    EXPECT_DOUBLE_EQ(scaled.image().devicePixelRatio(), 2.0);
    EXPECT_EQ(scaled.geometry().W, 400);
    // The 1 kHz line is where the plain one is, in the finer pixels.
    const int x = RoundEven(plain.geometry().FrequencyToX(1000));
    EXPECT_EQ(plain.image().pixelColor(x, 100), kGraphBrightGrid);
    EXPECT_EQ(scaled.image().pixelColor(2 * x, 200), kGraphBrightGrid);
}

} // namespace

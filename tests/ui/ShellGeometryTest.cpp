// The frame rules of the borderless main window as pure functions.

#include "ui/shell/FrameGeometry.h"

#include <gtest/gtest.h>

namespace {

// The window size every hit-test case uses; with a 10-pixel band, the right band starts at x 1248
// and the bottom band at y 853.
const QSize kSize(1258, 863);

TEST(HitTestFrame, BandsInOrderAndTopCornersDrag)
{
    struct Case {
        QPoint p;
        FrameHit hit;
    };
    // Points sit on both sides of each band edge: x 9 and 10 split the left band from the inside,
    // x 1247 and 1248 split the inside from the right band, and y 852 and 853 split the sides from
    // the bottom. Only the top corners give Caption instead of a corner resize, so the window can
    // be dragged from them.
    const Case cases[] = {
        {{0, 0}, FrameHit::Caption},          // top-left 10 x 10 corner drags
        {{9, 9}, FrameHit::Caption},
        {{1250, 5}, FrameHit::Caption},       // top-right corner drags too
        {{10, 0}, FrameHit::Top},
        {{1247, 9}, FrameHit::Top},
        {{0, 10}, FrameHit::Left},
        {{9, 852}, FrameHit::Left},
        {{1257, 10}, FrameHit::Right},
        {{1248, 852}, FrameHit::Right},
        {{1248, 853}, FrameHit::BottomRight},
        {{1257, 862}, FrameHit::BottomRight},
        {{0, 862}, FrameHit::BottomLeft},
        {{9, 853}, FrameHit::BottomLeft},
        {{10, 862}, FrameHit::Bottom},
        {{600, 853}, FrameHit::Bottom},
        {{600, 400}, FrameHit::Caption},
        {{10, 10}, FrameHit::Caption},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTestFrame(kSize, c.p, false), c.hit) << c.p.x() << "," << c.p.y();
}

TEST(HitTestFrame, MaximisedWindowHasNoResizeBand)
{
    // Corners, edge midpoints and side points that would resize a normal window all give Caption
    // once it is maximised.
    for (QPoint p : {QPoint(0, 0), QPoint(1257, 862), QPoint(0, 862), QPoint(600, 0), QPoint(0, 400),
                     QPoint(1257, 400), QPoint(600, 862)})
        EXPECT_EQ(HitTestFrame(kSize, p, true), FrameHit::Caption);
}

TEST(MaximisedHeight, TaskBarReducesByAtMostForty)
{
    // A 48-pixel task bar lowers the height only to 1040, a 30-pixel one lowers it to 1050, and a
    // full screen keeps 1080.
    EXPECT_EQ(MaximisedHeight(1080, 1080 - 48), 1080 - 40);
    EXPECT_EQ(MaximisedHeight(1080, 1080 - 30), 1080 - 30);
    EXPECT_EQ(MaximisedHeight(1080, 1080), 1080);
}

TEST(ShellLayout, CompactBelow780MovesPictureAndVolumes)
{
    EXPECT_TRUE(IsCompactScreen(768));
    EXPECT_TRUE(IsCompactScreen(779));
    EXPECT_FALSE(IsCompactScreen(780));
    EXPECT_FALSE(IsCompactScreen(1080));

    const ShellLayout compact = ComputeShellLayout(DesignSizeFor(true), true);
    EXPECT_EQ(compact.pictureBox.top(), 412);
    EXPECT_EQ(compact.volumeBox.top(), 222);
    EXPECT_LT(DesignSizeFor(true).height(), kDesignSize.height());

    const ShellLayout normal = ComputeShellLayout(kDesignSize, false);
    EXPECT_LT(normal.pictureBox.bottom(), normal.mainArea.top());
    EXPECT_LT(normal.volumeBox.bottom(), normal.mainArea.top());
    // The page area is about 680 x 650 beside the graph column.
    EXPECT_GE(normal.mainArea.width(), 680);
    EXPECT_GE(normal.mainArea.height(), 640);
    EXPECT_LT(normal.mainArea.right(), normal.graphColumn.left());
}

} // namespace

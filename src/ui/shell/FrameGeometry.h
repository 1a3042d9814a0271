#pragma once
// The geometry rules of the borderless main window, as pure functions so
// that they can be tested without a window system:
//  - which part of the frame a point is over (caption or a resize band);
//  - the height of the maximised window (the task bar rule);
//  - where the areas of the window go (normal and compact layout).

#include <QPoint>
#include <QRect>
#include <QSize>

// Result of the frame hit test.  Caption: the spot drags the window (every
// spot that is not a control and not a resize band, the two top corners
// included).
enum class FrameHit { Caption, BottomRight, BottomLeft, Top, Left, Right, Bottom };

inline constexpr int kResizeBand = 10;

// Hit test in window coordinates of a window of size `size`.  The bands are
// tested in this order, the first match wins: bottom-right corner,
// bottom-left corner, top edge, left edge, right edge, bottom edge.  A
// maximised window has no resize band.
FrameHit HitTestFrame(QSize size, QPoint pos, bool maximised);

// Qt::Edges of a resize band (none for Caption).
Qt::Edges EdgesOf(FrameHit hit);

// The maximised window covers the whole screen height reduced by the task
// bar's height (screen height - available height), by at most 40 pixels.
int MaximisedHeight(int screenHeight, int availableHeight);
inline constexpr int kMaxTaskBarReduction = 40;

// The design client size and the screen height below which the compact
// layout is used.
inline constexpr QSize kDesignSize {1258, 863};
inline constexpr int kCompactScreenHeight = 780;

// Where the areas of the main window go for a window of `size`.
// Normal layout: the title strip on top, under it the upper band with (left
// to right) the picture box, the function tabs over the channel bar, the
// link box and the master volume box; under the band the page area and, to
// its right, the graph column.
// Compact layout (screens lower than 780 pixels): the picture box and the
// master volume box leave the upper band for a strip at the right of the
// graph column, at window tops 412 (picture) and 222 (volumes); the graph
// becomes narrower, and the upper band and the window become lower.
struct ShellLayout {
    bool compact = false;
    QRect title;
    QRect upperBand;     // AdvGroupBox14
    QRect pictureBox;    // AdvGroupBox13 (window coordinates)
    QRect functionTabs;  // TopPageControl, in the band
    QRect channelBar;    // AdvGroupBox3, in the band
    QRect linkBox;       // AdvGroupBox1, in the band
    QRect volumeBox;     // AdvGroupBox16 (window coordinates)
    QRect mainArea;      // MainGroupBox
    QRect graphColumn;   // AdvPanel1
    QRect graph;         // AdvPanel2, in graph column coordinates
    bool pictureShown = true;  // false: no room for the band picture
};

bool IsCompactScreen(int screenHeight);
ShellLayout ComputeShellLayout(QSize size, bool compact);
// The design size of the window for the layout (the compact one is lower).
QSize DesignSizeFor(bool compact);

// The smallest window the layout is made for, and the window's minimum and
// first size on a screen whose usable area is `available`: the design size
// where it fits, else the screen wins; on a screen lower than the design the
// first size also takes the screen's width (up to 1600) for the graph.
inline constexpr QSize kSmallestShell {640, 420};
QSize MinimumShellSize(QSize available, bool compact);
QSize InitialShellSize(QSize available, bool compact);

// Where a window whose frame has `frame` size goes on a screen whose usable
// area is `available`: centred, and kept inside that area (its top left
// corner first when it is larger).
QPoint CentredTopLeft(QRect available, QSize frame);

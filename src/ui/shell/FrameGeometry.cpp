#include "ui/shell/FrameGeometry.h"

#include <algorithm>

namespace {

// Left/top inclusive, right/bottom exclusive.
bool Inside(QPoint p, int left, int top, int right, int bottom)
{
    return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom;
}

constexpr int kTitleHeight = 36;
constexpr int kBandHeight = 176;
constexpr int kCompactBandHeight = 118;
constexpr int kMargin = 4;
constexpr int kPictureWidth = 150;
constexpr int kVolumeWidth = 204;
constexpr int kLinkWidth = 170;
constexpr int kMainWidth = 690;
constexpr int kCompactPictureTop = 412;
constexpr int kCompactVolumeTop = 222;
constexpr int kMainLeastWidth = 260;
constexpr int kGraphLeastWidth = 300;
constexpr int kGraphLeastHeight = 120;
constexpr int kChannelBarLeastWidth = 600;
// The page area's height at the design size (the same in both layouts).
constexpr int kDesignMainHeight = 863 - kTitleHeight - kBandHeight - 2 * kMargin;
constexpr QSize kSmallestLayout {400, 300};
constexpr int kWidestFirstSize = 1600;
// Room for the page area's vertical scroll bar, so that a page that scrolls
// up and down keeps its whole width and does not scroll sideways as well.
constexpr int kScrollBarRoom = 14;

} // namespace

FrameHit HitTestFrame(QSize size, QPoint p, bool maximised)
{
    if (maximised)
        return FrameHit::Caption;
    const int w = size.width();
    const int h = size.height();
    const int b = kResizeBand;
    if (Inside(p, w - b, h - b, w, h))
        return FrameHit::BottomRight;
    if (Inside(p, 0, h - b, b, h))
        return FrameHit::BottomLeft;
    if (Inside(p, b, 0, w - b, b))
        return FrameHit::Top;
    if (Inside(p, 0, b, b, h - b))
        return FrameHit::Left;
    if (Inside(p, w - b, b, w, h - b))
        return FrameHit::Right;
    if (Inside(p, b, h - b, w - b, h))
        return FrameHit::Bottom;
    return FrameHit::Caption;
}

Qt::Edges EdgesOf(FrameHit hit)
{
    switch (hit) {
    case FrameHit::BottomRight: return Qt::BottomEdge | Qt::RightEdge;
    case FrameHit::BottomLeft: return Qt::BottomEdge | Qt::LeftEdge;
    case FrameHit::Top: return Qt::TopEdge;
    case FrameHit::Left: return Qt::LeftEdge;
    case FrameHit::Right: return Qt::RightEdge;
    case FrameHit::Bottom: return Qt::BottomEdge;
    case FrameHit::Caption: break;
    }
    return {};
}

int MaximisedHeight(int screenHeight, int availableHeight)
{
    const int taskBar = std::max(0, screenHeight - availableHeight);
    return screenHeight - std::min(taskBar, kMaxTaskBarReduction);
}

bool IsCompactScreen(int screenHeight) { return screenHeight > 0 && screenHeight < kCompactScreenHeight; }

QSize DesignSizeFor(bool compact)
{
    return compact ? QSize(kDesignSize.width(), kDesignSize.height() - (kBandHeight - kCompactBandHeight))
                   : kDesignSize;
}

ShellLayout ComputeShellLayout(QSize size, bool compact)
{
    ShellLayout l;
    l.compact = compact;
    const int w = std::max(size.width(), kSmallestLayout.width());
    const int h = std::max(size.height(), kSmallestLayout.height());
    const int bandHeight = compact ? kCompactBandHeight : kBandHeight;
    l.title = QRect(0, 0, w, kTitleHeight);
    l.upperBand = QRect(kMargin, kTitleHeight, w - 2 * kMargin, bandHeight);

    // The page area keeps its design width while the graph column has its
    // least width beside it; below that it narrows and its contents scroll.
    const int mainTop = l.upperBand.bottom() + 1 + kMargin;
    const int mainHeight = h - mainTop - kMargin;
    const int graphColumnLeast = kGraphLeastWidth + (compact ? kVolumeWidth + 6 : 0);
    // A page area lower than the pages scrolls up and down: its scroll bar
    // gets room of its own where the graph column keeps its least width.
    const int widest = kMainWidth + (mainHeight < kDesignMainHeight ? kScrollBarRoom : 0);
    const int mainWidth = std::clamp(w - 3 * kMargin - graphColumnLeast, kMainLeastWidth, widest);
    l.mainArea = QRect(kMargin, mainTop, mainWidth, mainHeight);
    const int graphLeft = l.mainArea.right() + 1 + kMargin;
    l.graphColumn = QRect(graphLeft, mainTop, w - graphLeft - kMargin, mainHeight);

    // Band contents in band coordinates.  The picture comes first where the
    // channel bar keeps its room beside it.
    int x = 6;
    const int inner = bandHeight - 10;
    const int rightEnd = l.upperBand.width() - 6 - (compact ? 0 : kVolumeWidth + 6);
    const int linkLeft = rightEnd - kLinkWidth;
    if (!compact) {
        l.pictureShown = linkLeft - 6 - (x + kPictureWidth + 6) >= kChannelBarLeastWidth;
        if (l.pictureShown) {
            l.pictureBox = QRect(l.upperBand.left() + x, l.upperBand.top() + 5, kPictureWidth, inner);
            x += kPictureWidth + 6;
        }
    }
    l.linkBox = QRect(linkLeft, 5, kLinkWidth, inner);
    const int middleWidth = linkLeft - 6 - x;
    l.functionTabs = QRect(x, 4, middleWidth, 40);
    l.channelBar = QRect(x, 48, middleWidth, bandHeight - 52);

    // The graph takes its column down to the bypass group under it, at any
    // size, so that no empty area is left below the group; it takes the
    // whole width of its column.
    const int graphHeight = std::max(kGraphLeastHeight, mainHeight - 96);
    if (!compact) {
        l.volumeBox = QRect(l.upperBand.left() + rightEnd + 6, l.upperBand.top() + 5, kVolumeWidth, inner);
        l.graph = QRect(0, 0, l.graphColumn.width(), graphHeight);
    } else {
        // Picture and volumes in a strip at the right of the graph column;
        // the picture only where the window is high enough for it.
        const int stripLeft = l.graphColumn.right() + 1 - kVolumeWidth;
        l.volumeBox = QRect(stripLeft, kCompactVolumeTop, kVolumeWidth, kCompactPictureTop - kCompactVolumeTop - 6);
        l.pictureBox = QRect(stripLeft, kCompactPictureTop, kVolumeWidth, 140);
        l.pictureShown = l.pictureBox.bottom() < h - kMargin;
        if (!l.pictureShown)
            l.pictureBox = QRect();
        l.graph = QRect(0, 0, l.graphColumn.width() - kVolumeWidth - 6, graphHeight);
    }
    return l;
}

QSize MinimumShellSize(QSize available, bool compact)
{
    if (!available.isValid() || available.isEmpty())
        return DesignSizeFor(compact);
    return DesignSizeFor(compact).boundedTo(available);
}

QSize InitialShellSize(QSize available, bool compact)
{
    QSize size = MinimumShellSize(available, compact);
    // On a screen lower than the design the graph shares its column with the
    // volume strip: the window takes the screen's width to give it room.
    if (available.isValid() && available.height() < DesignSizeFor(compact).height())
        size.setWidth(std::clamp(available.width(), size.width(), kWidestFirstSize));
    return size;
}

QPoint CentredTopLeft(QRect available, QSize frame)
{
    if (!available.isValid())
        return QPoint(0, 0);
    const int x = available.left() + (available.width() - frame.width()) / 2;
    const int y = available.top() + (available.height() - frame.height()) / 2;
    return QPoint(std::max(available.left(), x), std::max(available.top(), y));
}

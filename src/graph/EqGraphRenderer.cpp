/*
 * Draws an EQ response graph into a QImage. resize sizes the image for the device pixel ratio and
 * paints the grid, then keeps a copy of it in m_grid. Before each redraw, eraseToGrid restores
 * that copy. computeSumPoints adds up the table entries' curves into screen points, and
 * drawSumCurve strokes a cardinal spline through those points. resize has to run first, and
 * computeSumPoints must run with full set at least once after each resize so the x positions are
 * filled in. The two free functions decide which axis labels fit without overlapping.
 */
#include "graph/EqGraphRenderer.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>
#include <cstring>

void EqGraphRenderer::resize(int width, int height, double devicePixelRatio)
{
    m_geometry.W = std::max(width, 2);
    m_geometry.H = std::max(height, 2);
    // The ratio is clamped to 1..8. Above 1 the pixel size is rounded up, e.g. W 301 at 1.5 gives
    // ceil(451.5) = 452, and the image keeps the ratio so painting still uses logical coordinates.
    const double dpr = std::clamp(devicePixelRatio, 1.0, 8.0);
    if (dpr == 1.0) {
        m_image = QImage(m_geometry.W, m_geometry.H, QImage::Format_RGB32);
    } else {
        m_image = QImage(int(std::ceil(m_geometry.W * dpr)), int(std::ceil(m_geometry.H * dpr)), QImage::Format_RGB32);
        m_image.setDevicePixelRatio(dpr);
    }
    // The grid snapshot is retaken on every resize, so later erases match the new size.
    paintGrid();
}

// Labels are placed greedily: one is skipped when its x lies within labelWidth + gap of a label
// already placed. The height is fixed at 2 because only x is needed.
std::array<bool, kAxisLabelFrequencies.size()> AxisFrequencyLabelsShown(int W, int labelWidth, int gap)
{
    const GraphGeometry g {W, 2};
    std::array<bool, kAxisLabelFrequencies.size()> shown {};
    std::vector<double> placed;
    auto tryShow = [&](size_t i) {
        const double x = g.FrequencyToX(kAxisLabelFrequencies[i]);
        for (double other : placed)
            if (std::abs(other - x) < labelWidth + gap)
                return;
        placed.push_back(x);
        shown[i] = true;
    };
    // The order in which labels claim space; on a clash the earlier one wins.
    const size_t order[] = {2, 5, 8, 0, 9, 1, 3, 4, 6, 7};
    for (size_t i : order)
        tryShow(i);
    return shown;
}

std::array<bool, kAxisLevelLabels> AxisLevelLabelsShown(int H, int labelHeight, int gap)
{
    std::array<bool, kAxisLevelLabels> shown {};
    // pitch is the pixel distance between 6 dB lines. With pitch 10 and labelHeight + gap 14, a
    // step of 1 fails and a step of 2 fits, so every second label counting from the fifth is
    // shown.
    const double pitch = 6.0 / kGraphSpanDb * (H - 1);
    const int step = pitch >= labelHeight + gap ? 1 : (2 * pitch >= labelHeight + gap ? 2 : 4);
    // The 0 dB label (the fifth) always shows.
    for (int i = 0; i < kAxisLevelLabels; ++i)
        shown[size_t(i)] = (i - 4) % step == 0;
    return shown;
}

void EqGraphRenderer::paintGrid()
{
    const GraphGeometry& g = m_geometry;
    m_image.fill(kGraphBackground);
    QPainter p(&m_image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPen dim(kGraphDimGrid, 1);
    const QPen bright(kGraphBrightGrid, 1);
    // Horizontal lines every 6 dB, the 0 dB line bright.
    for (int db = -24; db <= 12; db += 6) {
        const int y = RoundEven(g.GainToY(db));
        p.setPen(db == 0 ? bright : dim);
        p.drawLine(0, y, g.W, y);
    }
    auto vertical = [&](double f) {
        const int x = RoundEven(g.FrequencyToX(f));
        p.drawLine(x, 0, x, g.H);
    };
    p.setPen(bright);
    p.drawLine(0, 0, 0, g.H);
    for (int f : kBrightFrequencies)
        vertical(f);
    p.setPen(dim);
    for (int f : kDimFrequencies)
        vertical(f);
    // Borders: right, top (+15 dB + 1) and bottom (-27 dB), 2 pixels.
    p.setPen(QPen(kGraphBrightGrid, 2));
    p.drawLine(g.W - 1, 0, g.W - 1, g.H);
    // The top border is one pixel below the +15 dB position.
    const int top = RoundEven(g.GainToY(15)) + 1;
    const int bottom = RoundEven(g.GainToY(-27));
    p.drawLine(0, top, g.W, top);
    p.drawLine(0, bottom, g.W, bottom);
    p.end();
    m_grid = m_image.copy();
}

void EqGraphRenderer::eraseToGrid()
{
    // When size or format differ, the whole grid is copied; otherwise its bytes are copied into
    // the existing buffer.
    if (m_image.size() != m_grid.size() || m_image.format() != m_grid.format()) {
        m_image = m_grid.copy();
        return;
    }
    std::memcpy(m_image.bits(), m_grid.constBits(), size_t(m_grid.sizeInBytes()));
}

void EqGraphRenderer::computeSumPoints(const GraphEntryTable& entries, int lastEntry, bool full, bool skipFlat)
{
    // x depends only on the geometry's pitch, so it is recomputed only when full is set.
    if (full) {
        const float pitch = m_geometry.pitch();
        for (int j = 0; j < kCurvePoints; ++j)
            m_points[size_t(j)].setX(RoundEven(double(float(j) * pitch)));
    }
    // lastEntry is clamped to the table's end. A negative value sums nothing, which gives a flat 0
    // dB line. skipFlat leaves out entries whose code is 0.
    const int last = std::min(lastEntry, kGraphEntryCount - 1);
    for (int j = 0; j < kCurvePoints; ++j) {
        float sum = 0.0f;
        for (int i = 0; i <= last; ++i) {
            const GraphEntry& e = entries[size_t(i)];
            if (skipFlat && e.code == 0)
                continue;
            sum += e.curve[size_t(j)];
        }
        m_points[size_t(j)].setY(RoundEven(m_geometry.GainToY(sum)));
    }
}

// Each segment from p1 to p2 uses the control points p1 + k(p2 − p0) and p2 − k(p3 − p1), where k
// = tension / 3. The end points stand in for their missing neighbours, tension 0 gives straight
// segments, and a single point only moves to it.
QPainterPath CardinalSplinePath(const QPoint* pts, int count, double tension)
{
    QPainterPath path;
    if (count <= 0)
        return path;
    path.moveTo(pts[0]);
    const double k = tension / 3.0;
    for (int i = 0; i + 1 < count; ++i) {
        const QPointF p0 = pts[i > 0 ? i - 1 : 0];
        const QPointF p1 = pts[i];
        const QPointF p2 = pts[i + 1];
        const QPointF p3 = pts[i + 2 < count ? i + 2 : count - 1];
        path.cubicTo(p1 + k * (p2 - p0), p2 - k * (p3 - p1), p2);
    }
    return path;
}

void EqGraphRenderer::drawSumCurve(const QColor& color)
{
    QPainter p(&m_image);
    // Only the curve is antialiased; the grid is painted without antialiasing.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(color, kCurvePenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(CardinalSplinePath(m_points.data(), kCurvePoints, kCurveTension));
}

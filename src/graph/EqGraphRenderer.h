#pragma once
// Paints the EQ graph on an image: the grid (kept as a saved copy that is put
// back to erase the curves), the sum curve of the shown entries as an
// antialiased cardinal spline, and - drawn by the spectrum - bars behind it.
// Knows nothing of windows; the widget around it shows the image.

#include "graph/GraphEntries.h"
#include "graph/GraphGeometry.h"

#include <QColor>
#include <QImage>
#include <QPoint>

#include <array>

inline const QColor kGraphBackground(23, 23, 23);
inline const QColor kGraphBrightGrid(110, 110, 110);
inline const QColor kGraphDimGrid(60, 60, 60);
inline constexpr double kCurvePenWidth = 1.8;
inline constexpr double kCurveTension = 0.4;

// The frequencies of the vertical grid lines.
inline constexpr std::array<int, 3> kBrightFrequencies = {100, 1000, 10000};
inline constexpr std::array<int, 25> kDimFrequencies = {20,   30,   40,   50,   60,   70,   80,   90,   200,
                                                        300,  400,  500,  600,  700,  800,  900,  2000, 3000,
                                                        4000, 5000, 6000, 7000, 8000, 9000, 20000};

using SumCurvePoints = std::array<QPoint, kCurvePoints>;

// The frequency axis labels (20 Hz ... 20 kHz) and the level labels
// (-24 dB ... +12 dB, every 6 dB).
inline constexpr std::array<int, 10> kAxisLabelFrequencies = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
inline constexpr int kAxisLevelLabels = 7;

// Which axis labels show on a plot of W x H pixels, so that none runs into
// its neighbour when the plot is small: a frequency label (labelWidth wide,
// centred on its line) shows when it keeps `gap` pixels to every label shown
// before it, the decades (100 Hz, 1 kHz, 10 kHz) first, then the ends, then
// the rest from the left; a level label (labelHeight high) every second one
// when their pitch is below labelHeight + gap.  At the design size all show.
std::array<bool, kAxisLabelFrequencies.size()> AxisFrequencyLabelsShown(int W, int labelWidth = 36, int gap = 2);
std::array<bool, kAxisLevelLabels> AxisLevelLabelsShown(int H, int labelHeight = 13, int gap = 1);

class EqGraphRenderer {
public:
    // A new image of W x H with the grid painted and saved.  With a device
    // pixel ratio above 1 the image has that many more pixels and is painted
    // in the same W x H coordinates (sharp on scaled screens); at 1 the
    // picture is pixel for pixel the plain one.
    void resize(int width, int height, double devicePixelRatio = 1.0);
    const GraphGeometry& geometry() const { return m_geometry; }
    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }
    const QImage& savedGrid() const { return m_grid; }

    // Puts the saved grid back (erases curves and bars).
    void eraseToGrid();

    // x of every point (on a full redraw only, from the single-precision
    // pitch) and y = GainToY of the point's sum over entries 0..lastEntry;
    // skipFlat: entries whose code is 0 are left out (the AUX module).
    void computeSumPoints(const GraphEntryTable& entries, int lastEntry, bool full, bool skipFlat);
    const SumCurvePoints& sumPoints() const { return m_points; }

    // The sum curve through sumPoints(), antialiased, pen 1.8 of `color`.
    void drawSumCurve(const QColor& color);

private:
    void paintGrid();

    GraphGeometry m_geometry;
    QImage m_image;
    QImage m_grid;
    SumCurvePoints m_points {};
};

// A cardinal spline through `points` (tension t, as the common 2-D kits
// define it: the tangent at P[i] is t * (P[i+1] - P[i-1]), a Bezier control
// point a third of it away) as a path of cubic Bezier segments.
class QPainterPath;
QPainterPath CardinalSplinePath(const QPoint* points, int count, double tension);

#pragma once
// The coordinates of the EQ graph picture: a logarithmic frequency axis from
// 10 Hz at x = 0 to 24 000 Hz at x = W, and a linear level axis from +15 dB
// at y = 0 to -27 dB at y = H - 1.  One pair of mappings serves the curve,
// the markers, the point dragging and the spectrum.
//
// Rounding to whole pixels is to the nearest integer with ties to even.

#include <cmath>

inline constexpr double kGraphDecades = 3.380211241711606;  // log10(2400)
inline constexpr double kGraphTopDb = 15.0;
inline constexpr double kGraphBottomDb = -27.0;
inline constexpr double kGraphSpanDb = kGraphTopDb - kGraphBottomDb;  // 42
inline constexpr double kMarkerHighestDb = 12.0;
inline constexpr double kMarkerLowestDb = -24.0;

inline int RoundEven(double x) { return int(std::nearbyint(x)); }

struct GraphGeometry {
    int W = 0;
    int H = 0;

    double FrequencyToX(double f) const { return std::log10(f / 10.0) / kGraphDecades * W; }
    double XToFrequency(double x) const { return std::pow(10.0, x / W * kGraphDecades + 1.0); }
    double GainToY(double g) const { return (kGraphTopDb - g) / kGraphSpanDb * (H - 1); }
    double YToGain(double y) const { return kGraphTopDb - y / (H - 1) * kGraphSpanDb; }
    // Pixels per curve point, in single precision as the sum curve uses it.
    float pitch() const { return float(W) / 462.0f; }
};

// The steps and limits of dragging a point marker (s0: the band marker's
// height): a move smaller than both steps is ignored, and a marker's top
// stays between the +12 dB and the -24 dB position.
struct DragSteps {
    int horizontal = 1;
    int vertical = 1;
    int topLimit = 0;
    int bottomLimit = 0;
};

inline DragSteps ComputeDragSteps(const GraphGeometry& g, int s0 = 16)
{
    DragSteps d;
    d.horizontal = RoundEven(g.W / 361.0 / 1.5);
    d.vertical = RoundEven(g.H / (kGraphSpanDb * 10.0));
    d.topLimit = RoundEven(g.GainToY(kMarkerHighestDb) - s0 / 2);
    d.bottomLimit = RoundEven(g.GainToY(kMarkerLowestDb) - s0 / 2);
    return d;
}

#pragma once
// Magnitude responses of EQ bands and crossover filters as the EQ graph draws
// them: 463 dB values, one per point of the graph's logarithmic frequency axis
// (point k stands for 10 * 2400^(k/462) Hz: point 0 is 10 Hz, point 462 is
// 24 000 Hz).
//
// No sampling rate enters.  Every filter is designed as a digital biquad at the
// prototype corner w0 = pi/2 (in single precision), evaluated at 462 prototype
// frequencies w = pi * N(i) / 462, and the shape is shifted along the axis so
// that prototype index 231 (the corner) lands on the filter's own frequency.
// Shelf and crossover shapes are also stretched (the index map N squeezes the
// whole prototype band into the middle of the shape), which makes their slopes
// look steeper.  This construction is what the graph shows; it is not meant to
// be an analogue or sample-rate-exact response.

#include "graph/FilterTypes.h"

#include <array>

inline constexpr int CurvePointMax = 462;
inline constexpr int kCurvePoints = CurvePointMax + 1;

// One dB value per graph point.
using ResponseCurve = std::array<float, kCurvePoints>;

// Frequency of graph point k: 10 * 2400^(k/462) Hz.
double CurveFrequencyOfIndex(int k);

// (log10(f) - 1) / log10(2400) * 462, rounded to the nearest integer (ties to
// even): the graph point a shape centred on f is placed at.  Callers apply
// the 10 Hz floor first.
int CurveIndexOfFrequency(double f);

// The five top entries of the Q table are compressed for drawing:
// 102 -> 98, 108 -> 100, 114 -> 101, 121 -> 102, 128 -> 103; other values pass.
float DrawnQ(float q);

// Fills all 463 points of curve for one band or crossover:
// - code 1, 2, 3: peaking, low shelf, high shelf with Q (the slope for
//   shelves) and gainDb;
// - code 0 and every other code below 100: flat (a peaking band of 0 dB);
// - 100..199 / 200..255: the high-pass / low-pass crossover of type code % 20
//   (type 0 is flat); a type above 12 leaves the curve untouched.
// frequencyHz of 10 or below is taken as 10.  Q and gain are ignored by the
// crossovers.
void ComputeFilterCurve(ResponseCurve& curve, CurveCode code, int frequencyHz, float q, float gainDb);

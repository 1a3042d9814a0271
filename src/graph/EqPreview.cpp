/*
 * Builds the two responses of an EQ import plan on the graph's points, one from the values the
 * file asks for and one from the values the box will store, and finds where they differ most.
 * EqRowCurve turns one applied row into a curve through ComputeFilterCurve, or through
 * SecondOrderCrossoverCurve for a crossover given by its Q. ComputeEqPreview sums both curves over
 * all applied rows and measures differences only within kAudioFirstPoint..kAudioLastPoint.
 */
#include "graph/EqPreview.h"

#include "graph/FilterTypes.h"
#include "model/FrequencyTable.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCentre = CurvePointMax / 2;     // the prototype corner
constexpr int kLastValue = CurvePointMax - 1;  // 461
constexpr int kCrossoverStart = 126;           // 462 * 140 / 512, rounded
constexpr double kPi = 3.14159265358979323846;

int WholeHz(double hz) { return int(std::nearbyint(hz)); }

// The stretched index map of crossover shapes.
double CrossoverIndex(int i)
{
    if (i <= kCentre)
        return i <= kCrossoverStart ? 1.0 : double(kCentre) * (i - kCrossoverStart) / (kCentre - kCrossoverStart);
    return i <= CurvePointMax - kCrossoverStart ? kCentre + double(kCentre) * (i - kCentre) / (kCentre - kCrossoverStart)
                                                : double(kLastValue);
}

} // namespace

double EqPreviewFrequencyOfPoint(int k) { return CurveFrequencyOfIndex(k); }

void SecondOrderCrossoverCurve(ResponseCurve& curve, bool highPass, int frequencyHz, float q)
{
    // The section is built once at this fixed angle, then moved to the asked frequency by shifting
    // indices.
    const float w0 = 1.5707964f;
    const float s = std::sin(w0), c = std::cos(w0);
    const float alpha = s / (2.0f * q);
    const float b0 = highPass ? (1 + c) / 2 : (1 - c) / 2;
    const float b1 = highPass ? -(1 + c) : 1 - c;
    const float b2 = b0;
    const float a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
    const double bs = double(b0) + b1 + b2, as = double(a0) + a1 + a2;
    const double B0 = bs * bs, B1 = double(b1) * (double(b0) + b2) + 4.0 * b0 * b2, B02 = double(b0) * b2;
    const double A0 = as * as, A1 = double(a1) * (double(a0) + a2) + 4.0 * a0 * a2, A02 = double(a0) * a2;

    std::array<float, kLastValue + 1> values {};
    for (int i = 0; i <= kLastValue; ++i) {
        // phi is the squared chord of the stretched angle, so num / den is the squared magnitude
        // ratio and 10 log10 of it gives dB.
        const double h = 2.0 * std::sin(kPi / CurvePointMax * CrossoverIndex(i) / 2.0);
        const double phi = h * h;
        const double num = phi * (phi * B02 - B1) + B0;
        const double den = phi * (phi * A02 - A1) + A0;
        // A low-pass point whose numerator or denominator is not positive repeats the previous
        // value so that log10 is never taken of it. Point 0 and high-pass points are not guarded.
        if (!highPass && i > 0 && (!(num > 0.0) || !(den > 0.0))) {
            values[size_t(i)] = values[size_t(i) - 1];  // the low-pass guard of the graph
            continue;
        }
        values[size_t(i)] = float(10.0 * std::log10(num / den));
    }
    // Shifting by centre - kCentre puts the prototype corner on the asked frequency. With centre
    // 300, curve[300] = values[231], and points below 69 repeat values[0].
    const int centre = CurveIndexOfFrequency(std::max(frequencyHz, 10));
    for (int p = 0; p <= CurvePointMax; ++p)
        curve[size_t(p)] = values[size_t(std::clamp(p - centre + kCentre, 0, kLastValue))];
}

void EqRowCurve(const EqPlanRow& row, bool asked, ResponseCurve& curve)
{
    // A row that is not applied contributes 0 dB at every point.
    if (row.status != EqRowStatus::Applied) {
        curve.fill(0.0f);
        return;
    }
    const EqAskedFilter& f = row.line.filter;
    if (f.kind == EqFilterKind::Band) {
        if (asked) {
            ComputeFilterCurve(curve, CurveCode(f.bandType), WholeHz(f.frequencyHz),
                               float(f.hasQ ? f.q : QValue(kDefaultQIndex)), float(f.gainDb));
        } else {
            ComputeFilterCurve(curve, CurveCode(row.boxType), WholeHz(FrequencyHz(row.boxFrequency)),
                               float(QValue(row.boxQ)), float(row.boxGain / 5.0 - 24.0));
        }
        return;
    }
    const bool high = f.kind == EqFilterKind::HighPass;
    if (asked && f.crossoverByQ) {
        // Without an asked Q, the Butterworth value 1/sqrt(2) is used.
        SecondOrderCrossoverCurve(curve, high, WholeHz(f.frequencyHz), float(f.hasQ ? f.q : 1.0 / std::sqrt(2.0)));
        return;
    }
    const int type = asked ? f.crossoverType : row.boxType;
    const double hz = asked ? f.frequencyHz : double(FrequencyHz(row.boxFrequency));
    ComputeFilterCurve(curve, high ? HighPassCode(type) : LowPassCode(type), WholeHz(hz), 0.0f, 0.0f);
}

EqPreview ComputeEqPreview(const EqPlan& plan)
{
    EqPreview p;
    p.rowDifferenceDb.assign(plan.rows.size(), 0.0f);
    ResponseCurve a, b;
    for (size_t r = 0; r < plan.rows.size(); ++r) {
        const EqPlanRow& row = plan.rows[r];
        if (row.status != EqRowStatus::Applied)
            continue;
        EqRowCurve(row, true, a);
        EqRowCurve(row, false, b);
        float worst = 0;
        for (int k = 0; k <= CurvePointMax; ++k) {
            p.requested[size_t(k)] += a[size_t(k)];
            p.box[size_t(k)] += b[size_t(k)];
            if (k >= kAudioFirstPoint && k <= kAudioLastPoint)
                worst = std::max(worst, std::fabs(a[size_t(k)] - b[size_t(k)]));
        }
        p.rowDifferenceDb[r] = worst;
    }
    for (int k = kAudioFirstPoint; k <= kAudioLastPoint; ++k) {
        const float d = std::fabs(p.requested[size_t(k)] - p.box[size_t(k)]);
        // Strict > keeps the first point of equal maxima and leaves the point at -1 when both sums
        // match throughout.
        if (d > p.largestDifferenceDb) {
            p.largestDifferenceDb = d;
            p.largestDifferencePoint = k;
        }
    }
    return p;
}

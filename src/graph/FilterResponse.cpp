#include "graph/FilterResponse.h"

#include <algorithm>
#include <cmath>

// How one shape is computed.  A biquad b0..b2 / a0..a2 has the squared
// magnitude
//   |B(w)|^2 = phi * (phi * b0*b2 - B1) + B0,  phi = (2 sin(w/2))^2,
//   B0 = (b0 + b1 + b2)^2,  B1 = b1 * (b0 + b2) + 4 * b0*b2,
// and the same for A; its dB value at prototype index i is
// 10 log10(|B|^2 / |A|^2) at w = pi * N(i) / 462.  A crossover sums the dB
// values of its sections, which is one logarithm of the product of their
// power ratios.
//
// Only the prototype indices a placement actually reads are evaluated, and
// runs of equal N (the held ends of stretched shapes) are evaluated once.

namespace {

constexpr int kCentre = CurvePointMax / 2;      // 231: the prototype corner
constexpr int kLastValue = CurvePointMax - 1;   // 461: value(462) is never used
constexpr int kValues = kLastValue + 1;

// Start of the stretched part of a shape: 462 * 120 / 512 and 462 * 140 / 512,
// rounded to the nearest integer.
constexpr int kShelfStart = 108;
constexpr int kCrossoverStart = 126;

constexpr double kPi = 3.14159265358979323846;
const double kLog10Of2400 = std::log10(2400.0);

constexpr float kW0 = 1.5707964f;  // pi / 2 in single precision

struct Trig {
    float s, c;
};

const Trig& Corner()
{
    static const Trig t{std::sin(kW0), std::cos(kW0)};
    return t;
}

enum class IndexMap { Peaking, Shelf, Crossover };

double IndexMapValue(IndexMap map, int i)
{
    switch (map) {
    case IndexMap::Peaking:
        return i;
    case IndexMap::Shelf:
        if (i <= kCentre)
            return i < kShelfStart ? 1.0 : double(kCentre) * (i - kShelfStart) / (kCentre - kShelfStart);
        return i <= CurvePointMax - kShelfStart
                   ? kCentre + double(kCentre) * (i - kCentre) / (kCentre - kShelfStart)
                   : double(kLastValue);
    case IndexMap::Crossover:
        if (i <= kCentre)
            return i <= kCrossoverStart ? 1.0
                                        : double(kCentre) * (i - kCrossoverStart) / (kCentre - kCrossoverStart);
        return i <= CurvePointMax - kCrossoverStart
                   ? kCentre + double(kCentre) * (i - kCentre) / (kCentre - kCrossoverStart)
                   : double(kLastValue);
    }
    return i;
}

// phi = (2 sin(w/2))^2 at every prototype index of one index map.  The index
// maps of shelves and crossovers hold N constant at both ends: indices
// 0..heldLow share one N, and so do heldHigh..461.
struct PhiTable {
    std::array<double, kValues> phi;
    int heldLow;
    int heldHigh;
};

PhiTable MakePhiTable(IndexMap map)
{
    PhiTable t{};
    for (int i = 0; i < kValues; ++i) {
        const double h = 2.0 * std::sin(kPi / CurvePointMax * IndexMapValue(map, i) / 2.0);
        t.phi[i] = h * h;
    }
    t.heldLow = 0;
    while (t.heldLow + 1 < kValues && IndexMapValue(map, t.heldLow + 1) == IndexMapValue(map, 0))
        ++t.heldLow;
    t.heldHigh = kLastValue;
    while (t.heldHigh > 0 && IndexMapValue(map, t.heldHigh - 1) == IndexMapValue(map, kLastValue))
        --t.heldHigh;
    return t;
}

const PhiTable& PhiTableOf(IndexMap map)
{
    static const PhiTable peaking = MakePhiTable(IndexMap::Peaking);
    static const PhiTable shelf = MakePhiTable(IndexMap::Shelf);
    static const PhiTable crossover = MakePhiTable(IndexMap::Crossover);
    switch (map) {
    case IndexMap::Shelf: return shelf;
    case IndexMap::Crossover: return crossover;
    default: return peaking;
    }
}

// Biquad coefficients, held in single precision.
struct Biquad {
    float b0, b1, b2, a0, a1, a2;
};

// The polynomial form of one biquad's |B|^2 and |A|^2 (see the top comment).
struct PowerPoly {
    double B0, B1, B02, A0, A1, A02;
    int count;  // the section's dB curve is added this many times
};

PowerPoly PolyOf(const Biquad& q, int count)
{
    const double b0 = q.b0, b1 = q.b1, b2 = q.b2, a0 = q.a0, a1 = q.a1, a2 = q.a2;
    const double bs = b0 + b1 + b2, as = a0 + a1 + a2;
    return {bs * bs, b1 * (b0 + b2) + 4.0 * b0 * b2, b0 * b2,
            as * as, a1 * (a0 + a2) + 4.0 * a0 * a2, a0 * a2, count};
}

// ---- coefficient design ----------------------------------------------------

Biquad PeakingBiquad(float q, float gainDb)
{
    const Trig& t = Corner();
    const float A = float(std::pow(10.0, gainDb / 40.0));
    const float qq = float((q + 0.01) / 0.35714285714285715);
    const float alpha = t.s / (2.0f * qq);
    return {1.0f + alpha * A, -2.0f * t.c, 1.0f - alpha * A, 1.0f + alpha / A, -2.0f * t.c, 1.0f - alpha / A};
}

Biquad ShelfBiquad(bool high, float slope, float gainDb)
{
    const Trig& t = Corner();
    const float s = t.s, c = t.c;
    const float S = std::min(slope, 4.0f) + 0.001f;
    const float A = float(std::pow(10.0, gainDb / 40.0));
    const float alpha = (s / 2.0f) * std::sqrt(std::fabs((A + 1.0f / A) * (1.0f / S - 1.0f) + 2.0f));
    const float r = 2.0f * std::sqrt(A) * alpha;
    if (!high) {
        return {A * ((A + 1) - (A - 1) * c + r), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - r),
                (A + 1) + (A - 1) * c + r, -2 * ((A - 1) + (A + 1) * c), (A + 1) + (A - 1) * c - r};
    }
    return {A * ((A + 1) + (A - 1) * c + r), -2 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - r),
            (A + 1) - (A - 1) * c + r, 2 * ((A - 1) - (A + 1) * c), (A + 1) - (A - 1) * c - r};
}

// Damping of the second-order crossover pairs.
float PairAlpha(SectionKind kind)
{
    const float s = Corner().s;
    auto orderPair = [s](int order, int k) {
        const float theta = float(kPi / order * (k + 0.5));
        return float(s / ((1.0 / (2.0 * std::sin(theta))) * 2.0));
    };
    switch (kind) {
    case SectionKind::Bessel: return float(s / (2.0 / std::sqrt(3.0)));
    case SectionKind::Butterworth: return float(s / (2.0 / std::sqrt(2.0)));
    case SectionKind::Order4Pair0: return orderPair(4, 0);
    case SectionKind::Order4Pair1: return orderPair(4, 1);
    case SectionKind::Order3Pair0: return orderPair(3, 0);
    default: return 0.0f;
    }
}

Biquad CrossoverBiquad(SectionKind kind, bool highPass)
{
    const Trig& t = Corner();
    const float s = t.s, c = t.c;
    switch (kind) {
    case SectionKind::Flat:
        return {1, 0, 0, 1, 0, 0};
    case SectionKind::FirstOrder:
        if (highPass)
            return {1 + c, -(1 + c), 0, 1 + s + c, s - c - 1, 0};
        return {s, s, 0, 1 + s + c, s - c - 1, 0};
    default: {
        const float alpha = PairAlpha(kind);
        if (highPass)
            return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
        return {(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    }
    }
}

// ---- evaluation and placement ------------------------------------------------

// Power ratios |B|^2 / |A|^2 of one section at prototype indices a..b.
void SectionRatios(const PowerPoly& p, const double* phi, int a, int b, double* ratio)
{
    for (int i = a; i <= b; ++i) {
        const double f = phi[i];
        ratio[i] = (f * (f * p.B02 - p.B1) + p.B0) / (f * (f * p.A02 - p.A1) + p.A0);
    }
}

// dB values at prototype indices lo..hi of the sum of the given sections.
// With guard set (low-pass sections), a section whose numerator or denominator
// is 0 at an index (its power ratio is 0 or not finite) takes its value at the
// previous index instead.
void EvaluateShape(const PowerPoly* sections, int count, const PhiTable& table, bool guard, int lo, int hi,
                   float* values)
{
    // Only a..b needs computing: below a and above b, N (and so the value) is
    // that of a, respectively b.
    const int a = std::clamp(table.heldLow, lo, hi);
    const int b = std::clamp(table.heldHigh, a, hi);

    double ratio[kValues];
    double product[kValues];
    std::fill(product + a, product + b + 1, 1.0);
    for (int k = 0; k < count; ++k) {
        const PowerPoly& p = sections[k];
        SectionRatios(p, table.phi.data(), a, b, ratio);
        if (guard) {
            for (int i = a + 1; i <= b; ++i) {
                if (!(ratio[i] > 0.0) || std::isinf(ratio[i]))
                    ratio[i] = ratio[i - 1];
            }
        }
        for (int m = 0; m < p.count; ++m) {
            for (int i = a; i <= b; ++i)
                product[i] *= ratio[i];
        }
    }

    constexpr double kDbPerLn = 4.3429448190325182765;  // 10 / ln(10)
    for (int i = a; i <= b; ++i)
        values[i] = float(kDbPerLn * std::log(product[i]));
    std::fill(values + lo, values + a, values[a]);
    std::fill(values + b + 1, values + hi + 1, values[b]);
}

// Evaluates the shape over the prototype indices that a placement at graph
// point `centre` reads and writes it into curve: point p takes prototype
// value min(max(p - centre + 231, 0), 461).
void PlaceShape(ResponseCurve& curve, const PowerPoly* sections, int count, IndexMap map, bool guard, int centre)
{
    const int lo = std::clamp(kCentre - centre, 0, kLastValue);
    const int hi = std::clamp(kCentre + CurvePointMax - centre, 0, kLastValue);
    std::array<float, kValues> values;
    EvaluateShape(sections, count, PhiTableOf(map), guard, lo, hi, values.data());
    for (int p = 0; p <= CurvePointMax; ++p)
        curve[p] = values[std::clamp(p - centre + kCentre, lo, hi)];
}

} // namespace

double CurveFrequencyOfIndex(int k) { return 10.0 * std::pow(2400.0, double(k) / CurvePointMax); }

int CurveIndexOfFrequency(double f)
{
    return int(std::nearbyint((std::log10(f) - 1.0) / kLog10Of2400 * CurvePointMax));
}

float DrawnQ(float q)
{
    if (q == 102.0f)
        return 98.0f;
    if (q == 108.0f)
        return 100.0f;
    if (q == 114.0f)
        return 101.0f;
    if (q == 121.0f)
        return 102.0f;
    if (q == 128.0f)
        return 103.0f;
    return q;
}

void ComputeFilterCurve(ResponseCurve& curve, CurveCode code, int frequencyHz, float q, float gainDb)
{
    q = DrawnQ(q);
    const int centre = CurveIndexOfFrequency(std::max(frequencyHz, 10));

    if (IsBandCode(code)) {
        if (code < kBandPeaking || code > kBandHighShelf || (code == kBandPeaking && gainDb == 0.0f)) {
            curve.fill(0.0f);  // a peaking band of 0 dB: b and a are equal
            return;
        }
        const bool peaking = code == kBandPeaking;
        const Biquad bq = peaking ? PeakingBiquad(q, gainDb) : ShelfBiquad(code == kBandHighShelf, q, gainDb);
        const PowerPoly poly = PolyOf(bq, 1);
        PlaceShape(curve, &poly, 1, peaking ? IndexMap::Peaking : IndexMap::Shelf, false, centre);
        return;
    }

    const int type = CrossoverTypeOfCode(code);
    if (type >= kCrossoverTypeCount)
        return;
    const CrossoverTypeInfo& info = kCrossoverTypes[type];
    if (info.sections[0].kind == SectionKind::Flat) {
        curve.fill(0.0f);
        return;
    }
    const bool highPass = IsHighPassCode(code);
    PowerPoly polys[2];
    for (int k = 0; k < info.sectionCount; ++k)
        polys[k] = PolyOf(CrossoverBiquad(info.sections[k].kind, highPass), info.sections[k].count);
    PlaceShape(curve, polys, info.sectionCount, IndexMap::Crossover, !highPass, centre);
}

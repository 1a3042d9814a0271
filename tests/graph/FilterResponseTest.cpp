/*
 * Checks the response-curve code against fixed expectations: the band-type and crossover item
 * tables, how a curve code splits into band, high-pass and low-pass ranges, the logarithmic map of
 * 10 Hz–24 kHz onto points 0..CurvePointMax, and the dB values ComputeFilterCurve writes. Most
 * tests go through Curve, which pre-fills the array so that unwritten points stand out. The last
 * two tests rebuild every curve with the plain namespace and require agreement point by point.
 * That rebuild forms single-precision biquad coefficients at a fixed design angle, evaluates a
 * 463-index squared-magnitude prototype, then shifts that prototype so its middle lands on the
 * frequency's point.
 */
#include "graph/FilterResponse.h"
#include "graph/FilterTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The example values are given to two decimals.
constexpr double kTol = 0.01;

// Pre-fills every point with -1000 so that a point ComputeFilterCurve leaves untouched stays far
// below any real value; the finite-value test rejects anything at or below -999 for that reason.
ResponseCurve Curve(int code, int frequencyHz, float q = 1.0f, float gainDb = 0.0f)
{
    ResponseCurve c;
    c.fill(-1000.0f);
    ComputeFilterCurve(c, CurveCode(code), frequencyHz, q, gainDb);
    return c;
}

// Exact comparison with 0.0f: a flat curve must be written as zeros, not merely values close to
// zero.
bool AllZero(const ResponseCurve& c)
{
    for (float v : c) {
        if (v != 0.0f)
            return false;
    }
    return true;
}

} // namespace

// ---- type tables ---------------------------------------------------------------

TEST(FilterTypes, BandTypeItems)
{
    // Most mode boxes get the short bypass item; the three names for which UsesLongBypassItem
    // holds get the spelled-out one, and the other three items are the same either way.
    EXPECT_EQ(BandTypeComboItems("MusModeBox1"), (QStringList{"BYPSS", "PEQ", "LSEQ", "HSEQ"}));
    EXPECT_EQ(BandTypeComboItems("DEQModeBox3"), (QStringList{"BYPSS", "PEQ", "LSEQ", "HSEQ"}));
    EXPECT_EQ(BandTypeComboItems("MicModeBox12"), (QStringList{"BYPSS", "PEQ", "LSEQ", "HSEQ"}));
    for (const char* name : {"MusModeBox12", "MicModeBox13", "MicModeBox17"}) {
        EXPECT_TRUE(UsesLongBypassItem(name)) << name;
        EXPECT_EQ(BandTypeComboItems(name), (QStringList{"Bypass", "PEQ", "LSEQ", "HSEQ"})) << name;
    }
    EXPECT_FALSE(UsesLongBypassItem("MusModeBox1"));
}

TEST(FilterTypes, SelectorLabelsAndValues)
{
    // Labels exist for values 0 to 3 only; values outside that range on either side yield an empty
    // string.
    EXPECT_EQ(BandTypeSelectorLabel(0), "BP");
    EXPECT_EQ(BandTypeSelectorLabel(1), "P");
    EXPECT_EQ(BandTypeSelectorLabel(2), "LS");
    EXPECT_EQ(BandTypeSelectorLabel(3), "HS");
    EXPECT_TRUE(BandTypeSelectorLabel(4).empty());
    EXPECT_TRUE(BandTypeSelectorLabel(-1).empty());
    // Each entry's value equals its position, so a band value can index kBandTypes directly.
    for (int v = 0; v < kBandTypeCount; ++v)
        EXPECT_EQ(kBandTypes[v].value, v);
}

TEST(FilterTypes, CrossoverItems)
{
    // Thirteen entries, index n naming crossover type n as used in codes 100 + n and 200 + n.
    const QStringList expected = {"Bypass",           "6dB 1st ",         "12dB Bessel",      "12dB Butterworth",
                                  "12dB Link-Riley",  "18dB Bessel",      "18dB Butterworth", "24dB Bessel",
                                  "24dB Butterworth", "24dB Link-Riley",  "36dB Bessel",      "36dB Butterworth",
                                  "36dB Link-Riley"};
    EXPECT_EQ(CrossoverComboItems(), expected);
    EXPECT_EQ(CrossoverComboItems()[1].size(), 8);  // the trailing blank
    EXPECT_EQ(kCrossoverTypeBoxes.size(), 13u);
}

TEST(CurveCode, Dispatch)
{
    // Band codes start at 0, high-pass codes at 100 and low-pass codes at 200; the type is the
    // code's remainder modulo 20, as FlatCurves.CrossoverBypass relies on with 120, so 112 gives
    // 12 and 207 gives 7.
    EXPECT_TRUE(IsBandCode(0));
    EXPECT_TRUE(IsBandCode(99));
    EXPECT_TRUE(IsHighPassCode(100));
    EXPECT_TRUE(IsHighPassCode(112));
    EXPECT_FALSE(IsHighPassCode(200));
    EXPECT_TRUE(IsLowPassCode(200));
    EXPECT_TRUE(IsLowPassCode(255));
    EXPECT_EQ(CrossoverTypeOfCode(112), 12);
    EXPECT_EQ(CrossoverTypeOfCode(207), 7);
    EXPECT_EQ(HighPassCode(3), 103);
    EXPECT_EQ(LowPassCode(12), 212);
}

// ---- the frequency axis -----------------------------------------------------------

TEST(CurveIndexOfFrequency, Points)
{
    // Points follow round((log10 f − 1) / log10 2400 × 462), as plain::Place computes it: 1000 Hz
    // gives 2 / 3.380 × 462 ≈ 273.4, so 273; 100 Hz gives ≈ 136.7, so 137; 24 kHz gives exactly
    // 462.
    EXPECT_EQ(CurveIndexOfFrequency(10), 0);
    EXPECT_EQ(CurveIndexOfFrequency(24000), 462);
    EXPECT_EQ(CurveIndexOfFrequency(1000), 273);
    EXPECT_EQ(CurveIndexOfFrequency(100), 137);
    EXPECT_EQ(CurveIndexOfFrequency(20600), 453);
    // Round trip: each point's frequency must map back to the same point, so rounding never lands
    // on a neighbour.
    for (int k = 0; k <= CurvePointMax; ++k)
        ASSERT_EQ(CurveIndexOfFrequency(CurveFrequencyOfIndex(k)), k);
    EXPECT_DOUBLE_EQ(CurveFrequencyOfIndex(0), 10.0);
    EXPECT_NEAR(CurveFrequencyOfIndex(462), 24000.0, 1e-9);
}

// ---- the example values -----------------------------------------------------------

struct PointValue {
    // Index into the curve, 0..CurvePointMax.
    int point;
    double dB;
};

// One parameterised case: a curve code with frequency, Q and gain, plus the points to check; what
// labels the failure messages.
struct CurveExample {
    const char* what;
    int code, frequencyHz;
    float q, gainDb;
    std::vector<PointValue> points;
};

class FilterCurveExample : public ::testing::TestWithParam<CurveExample> {};

TEST_P(FilterCurveExample, Values)
{
    const CurveExample& e = GetParam();
    const ResponseCurve c = Curve(e.code, e.frequencyHz, e.q, e.gainDb);
    for (const PointValue& p : e.points)
        EXPECT_NEAR(c[p.point], p.dB, kTol) << e.what << " at point " << p.point;
}

// The peak at 1 kHz sits on point 273 and falls equally 20, 50 and 100 points either side. Shelves
// at 100 Hz (point 137) pass through half their gain, 3 dB, at the centre. The crossover rows
// check the −3.01 and −6.02 dB corner values and one point 50 below (high-pass) or above
// (low-pass) the corner.
INSTANTIATE_TEST_SUITE_P(
    Table, FilterCurveExample,
    ::testing::Values(
        CurveExample{"PEQ 1 kHz Q 1 +12 dB", 1, 1000, 1.0f, 12.0f,
                     {{273, 12.00}, {253, 7.31}, {293, 7.31}, {223, 2.73}, {323, 2.73}, {173, 0.70}}},
        CurveExample{"low shelf 100 Hz slope 1 +6 dB", 2, 100, 1.0f, 6.0f,
                     {{0, 6.00}, {20, 6.00}, {37, 6.00}, {137, 3.00}, {187, 0.38}, {237, 0.00}, {300, 0.00},
                      {462, 0.00}}},
        CurveExample{"high shelf 100 Hz slope 1 +6 dB", 3, 100, 1.0f, 6.0f,
                     {{0, 0.00}, {37, 0.00}, {87, 0.38}, {137, 3.00}, {237, 6.00}, {462, 6.00}}},
        CurveExample{"12 dB Butterworth high-pass 100 Hz", 103, 100, 0, 0, {{137, -3.01}, {87, -14.56}}},
        CurveExample{"24 dB Link-Riley high-pass 100 Hz", 109, 100, 0, 0, {{137, -6.02}, {87, -29.13}}},
        CurveExample{"36 dB Link-Riley high-pass 100 Hz", 112, 100, 0, 0, {{137, -6.02}}},
        CurveExample{"12 dB Butterworth low-pass 100 Hz", 203, 100, 0, 0, {{137, -3.01}, {187, -14.56}}},
        CurveExample{"24 dB Link-Riley low-pass 100 Hz", 209, 100, 0, 0, {{137, -6.02}, {187, -29.13}}}));

TEST(PeakingCurve, SymmetricAboutItsCentre)
{
    const ResponseCurve c = Curve(1, 1000, 1.0f, 12.0f);
    // Offsets run only to CurvePointMax − 273 = 189, as far as the upper side reaches; the second
    // loop requires the centre value to be the maximum of the whole curve.
    for (int k = 1; k <= CurvePointMax - 273; ++k)
        ASSERT_NEAR(c[273 - k], c[273 + k], 0.05) << k;
    for (int p = 0; p <= CurvePointMax; ++p)
        ASSERT_LE(c[p], c[273]) << p;
}

TEST(PeakingCurve, CutMirrorsBoost)
{
    // Negating the gain turns A into 1/A, which swaps the numerator and denominator coefficients
    // of the peaking section (see plain::Peaking), so every dB value flips sign up to rounding.
    const ResponseCurve boost = Curve(1, 2500, 3.2f, 9.0f);
    const ResponseCurve cut = Curve(1, 2500, 3.2f, -9.0f);
    for (int p = 0; p <= CurvePointMax; ++p)
        ASSERT_NEAR(boost[p], -cut[p], 1e-3) << p;
}

TEST(ShelfCurve, HighShelfMirrorsLowShelf)
{
    const ResponseCurve low = Curve(2, 1000, 2.0f, -8.0f);
    const ResponseCurve high = Curve(3, 1000, 2.0f, -8.0f);
    // Both centred at point 273; the high shelf rises where the low shelf falls.
    for (int k = 0; k <= CurvePointMax - 273; ++k)
        ASSERT_NEAR(high[273 + k], low[273 - k], kTol) << k;
}

// ---- placement -------------------------------------------------------------------

TEST(Placement, TenHertzAndBelowSitAtPointZero)
{
    // With the centre on point 0 only the upper half of the shape is drawn, falling away from the
    // peak.
    const ResponseCurve at10 = Curve(1, 10, 1.0f, 12.0f);
    EXPECT_NEAR(at10[0], 12.0, kTol);
    for (int p = 1; p <= CurvePointMax; ++p)
        ASSERT_LT(at10[p], at10[0]) << p;
    // Points 231 and above hold the shape's last value.
    for (int p = 231; p <= CurvePointMax; ++p)
        ASSERT_EQ(at10[p], at10[231]) << p;
    // Frequencies below 10 Hz, zero and negative ones are taken as 10 Hz before placement
    // (std::max in plain::Place), so they give an identical curve.
    EXPECT_EQ(Curve(1, 5, 1.0f, 12.0f), at10);
    EXPECT_EQ(Curve(1, 0, 1.0f, 12.0f), at10);
    EXPECT_EQ(Curve(1, -40, 1.0f, 12.0f), at10);
}

TEST(Placement, TwentyFourKilohertzSitsAtTheLastPoint)
{
    // The mirror case: the centre is the last point and only the lower half of the shape is drawn.
    const ResponseCurve c = Curve(1, 24000, 1.0f, 12.0f);
    EXPECT_NEAR(c[462], 12.0, kTol);
    for (int p = 0; p < CurvePointMax; ++p)
        ASSERT_LT(c[p], c[462]) << p;
    // Points 231 and below hold the shape's first value.
    for (int p = 0; p <= 231; ++p)
        ASSERT_EQ(c[p], c[0]) << p;
}

TEST(Placement, ShiftingTheFrequencyShiftsTheShape)
{
    const ResponseCurve a = Curve(1, 1000, 2.0f, 6.0f);  // point 273
    const ResponseCurve b = Curve(1, 100, 2.0f, 6.0f);   // point 137
    // Point p of the 100 Hz curve and point p + 136 of the 1 kHz curve read the
    // same prototype index p + 94 (while it is within 0..461).
    for (int p = 0; p + 136 <= CurvePointMax; ++p)
        ASSERT_EQ(a[p + 136], b[p]) << p;
}

// ---- flat curves, Q and slope limits --------------------------------------------------

TEST(FlatCurves, BypassBandIsFlatWhateverItsGain)
{
    // Code 0 is bypass, and band codes other than 1–3 are drawn flat whatever their Q and gain; a
    // 0 dB peak has A = 1, identical numerator and denominator, and so is flat as well.
    EXPECT_TRUE(AllZero(Curve(0, 1000, 1.0f, 12.0f)));
    EXPECT_TRUE(AllZero(Curve(0, 50, 40.0f, -24.0f)));
    EXPECT_TRUE(AllZero(Curve(7, 1000, 1.0f, 12.0f)));   // other band codes: flat
    EXPECT_TRUE(AllZero(Curve(99, 1000, 1.0f, 12.0f)));
    EXPECT_TRUE(AllZero(Curve(1, 1000, 1.0f, 0.0f)));    // a 0 dB peak
}

TEST(FlatCurves, CrossoverBypass)
{
    // Type 0 in either crossover range is bypass and writes zeros.
    EXPECT_TRUE(AllZero(Curve(100, 1000)));
    EXPECT_TRUE(AllZero(Curve(200, 1000)));
    EXPECT_TRUE(AllZero(Curve(120, 300)));  // 120 % 20 = 0
}

TEST(FlatCurves, UnknownCrossoverTypeLeavesTheCurve)
{
    // Types 13–19 have no definition; the curve keeps whatever it held, here 1.5 at every point,
    // instead of being zeroed.
    for (int code : {113, 119, 213, 219, 255}) {
        ResponseCurve c;
        c.fill(1.5f);
        ComputeFilterCurve(c, CurveCode(code), 1000, 1.0f, 3.0f);
        for (float v : c)
            ASSERT_EQ(v, 1.5f) << code;
    }
}

TEST(DrawnQ, TopOfTheQTable)
{
    // Only the five exact Q values 102, 108, 114, 121 and 128 are drawn with a smaller Q; 127.5,
    // lying between two of them, and 96 and 1 pass through unchanged.
    EXPECT_EQ(DrawnQ(102.0f), 98.0f);
    EXPECT_EQ(DrawnQ(108.0f), 100.0f);
    EXPECT_EQ(DrawnQ(114.0f), 101.0f);
    EXPECT_EQ(DrawnQ(121.0f), 102.0f);
    EXPECT_EQ(DrawnQ(128.0f), 103.0f);
    EXPECT_EQ(DrawnQ(96.0f), 96.0f);
    EXPECT_EQ(DrawnQ(127.5f), 127.5f);
    EXPECT_EQ(DrawnQ(1.0f), 1.0f);
}

TEST(DrawnQ, PeakWithQ128IsDrawnWithQ103)
{
    // The mapped pairs draw identical curves, while 127, not in the table, still differs from 128.
    EXPECT_EQ(Curve(1, 1000, 128.0f, 10.0f), Curve(1, 1000, 103.0f, 10.0f));
    EXPECT_EQ(Curve(1, 1000, 102.0f, 10.0f), Curve(1, 1000, 98.0f, 10.0f));
    EXPECT_NE(Curve(1, 1000, 128.0f, 10.0f), Curve(1, 1000, 127.0f, 10.0f));
}

TEST(ShelfCurve, SlopeAboveFourActsAsFour)
{
    // Shelf slope is capped at 4 (plain::Shelf takes min(q, 4)); 3 is below the cap and so still
    // changes the curve.
    EXPECT_EQ(Curve(2, 500, 7.5f, 6.0f), Curve(2, 500, 4.0f, 6.0f));
    EXPECT_EQ(Curve(3, 500, 40.0f, -6.0f), Curve(3, 500, 4.0f, -6.0f));
    EXPECT_NE(Curve(2, 500, 3.0f, 6.0f), Curve(2, 500, 4.0f, 6.0f));
}

// ---- crossovers ------------------------------------------------------------------

// dB at the crossover frequency of every type: the sum of its sections there.
TEST(Crossover, ValueAtTheCrossoverFrequency)
{
    // A second-order section's gain at its corner equals its Q, adding 20·log10 Q dB, and a
    // first-order section adds −3.01 dB. Bessel Q 1/√3 gives −4.77, Butterworth 1/√2 gives −3.01;
    // type 8's Qs 1.307 and 0.541 add 2.32 − 5.33 = −3.01, type 11 adds 2.32 − 2 × 5.33 = −8.34,
    // and type 10 is 3 × −4.77 = −14.31.
    const double expected[kCrossoverTypeCount] = {0.00,  -3.01, -4.77, -3.01, -6.02,  -7.78, -6.02,
                                                  -9.54, -3.01, -6.02, -14.31, -8.34, -6.02};
    for (int type = 0; type < kCrossoverTypeCount; ++type) {
        EXPECT_NEAR(Curve(100 + type, 1000)[273], expected[type], kTol) << "high-pass " << type;
        EXPECT_NEAR(Curve(200 + type, 1000)[273], expected[type], kTol) << "low-pass " << type;
    }
}

TEST(Crossover, SumsOfSections)
{
    // Types made of other types' sections add their curves point by point.
    struct Sum { int type; int a, countA; int b, countB; };
    // Each row reads type = countA × type a + countB × type b; type 0, zero everywhere, fills an
    // unused second term.
    const Sum sums[] = {
        {4, 1, 2, 0, 0},  // first-order x 2
        {5, 2, 1, 1, 1},  // Bessel + first-order
        {6, 3, 1, 1, 1},  // Butterworth + first-order
        {7, 2, 2, 0, 0},  // Bessel x 2
        {9, 3, 2, 0, 0},  // Butterworth x 2
        {10, 2, 3, 0, 0}, // Bessel x 3
    };
    for (int base : {100, 200}) {
        for (const Sum& s : sums) {
            const ResponseCurve whole = Curve(base + s.type, 700);
            const ResponseCurve a = Curve(base + s.a, 700);
            const ResponseCurve b = Curve(base + s.b, 700);
            for (int p = 0; p <= CurvePointMax; ++p)
                ASSERT_NEAR(whole[p], s.countA * a[p] + s.countB * b[p], 2e-3)
                    << "code " << base + s.type << " point " << p;
        }
    }
}

TEST(Crossover, SlopeDirectionOfEveryType)
{
    // Type 0 is skipped as flat. High-passes must never fall and low-passes never rise between
    // neighbouring points, within 1e-3 dB; 60 points outside the corner must lie more than 3 dB
    // below it; the pass-band end must be 0 dB and a high-pass must be below −40 dB at point 0.
    for (int type = 1; type < kCrossoverTypeCount; ++type) {
        const ResponseCurve hp = Curve(100 + type, 1000);
        const ResponseCurve lp = Curve(200 + type, 1000);
        // (The held top end steps back by 1e-4 dB after w = pi.)
        for (int p = 0; p < CurvePointMax; ++p) {
            ASSERT_GE(hp[p + 1], hp[p] - 1e-3) << "high-pass " << type << " point " << p;
            ASSERT_LE(lp[p + 1], lp[p] + 1e-3) << "low-pass " << type << " point " << p;
        }
        EXPECT_LT(hp[273 - 60], hp[273] - 3.0) << type;
        EXPECT_LT(lp[273 + 60], lp[273] - 3.0) << type;
        EXPECT_NEAR(hp[CurvePointMax], 0.0, 0.01) << type;
        EXPECT_NEAR(lp[0], 0.0, 0.01) << type;
        EXPECT_LT(hp[0], -40.0) << type;
    }
}

TEST(Crossover, LowPassStaysFiniteAtTheTopOfTheBand)
{
    // The stretched low-pass reaches the prototype's zero at w = pi; the
    // previous value is held there instead of taking the log of 0.
    for (int type = 1; type < kCrossoverTypeCount; ++type) {
        for (int f : {10, 20, 100, 1000, 5000, 20000, 24000}) {
            const ResponseCurve lp = Curve(200 + type, f);
            const ResponseCurve hp = Curve(100 + type, f);
            for (int p = 0; p <= CurvePointMax; ++p) {
                ASSERT_TRUE(std::isfinite(lp[p])) << type << " " << f << " " << p;
                ASSERT_TRUE(std::isfinite(hp[p])) << type << " " << f << " " << p;
            }
        }
    }
    // Centred at 1 kHz (point 273), point 378 reads prototype index 336 where
    // w = pi: it holds the value of point 377.
    const ResponseCurve lp = Curve(201, 1000);
    // Index 336 is where the crossover map reaches 231 + 231 × (336 − 231) / (231 − 126) = 462,
    // i.e. w = π.
    EXPECT_EQ(lp[378], lp[377]);
    // Point 379 reads index 337, past 462 − 126 = 336, which the map pins to 461 just below π,
    // where the response is small but non-zero.
    EXPECT_LT(lp[379], lp[378]);
}

TEST(Crossover, QAndGainAreIgnored)
{
    // Crossover codes give the same curve whatever Q and gain are passed.
    EXPECT_EQ(Curve(108, 400, 1.0f, 0.0f), Curve(108, 400, 17.0f, 6.0f));
    EXPECT_EQ(Curve(211, 400, 1.0f, 0.0f), Curve(211, 400, 0.4f, -12.0f));
}

TEST(Curves, EveryCodeFillsEveryPointWithAFiniteValue)
{
    // Every code 0–255 except undefined crossover types, whose remainder modulo 20 exceeds 12 and
    // which would leave the −1000 fill in place; Q 1.41 and gain −7.5 make codes 1–3 non-flat.
    for (int code = 0; code < 256; ++code) {
        if (code >= 100 && code % 20 > 12)
            continue;
        for (int f : {10, 1000, 20600}) {
            const ResponseCurve c = Curve(code, f, 1.41f, -7.5f);
            for (int p = 0; p <= CurvePointMax; ++p)
                ASSERT_TRUE(std::isfinite(c[p]) && c[p] > -999.0f) << code << " " << f << " " << p;
        }
    }
}

// ---- against the construction written out plainly ----------------------------------

namespace plain {

// Every prototype index evaluated with both logarithms, then the placement
// walk, as the construction describes it; coefficients in single precision.

struct Biquad {
    // b is the numerator and a the denominator; kept in float so the coefficients carry
    // single-precision rounding.
    float b0, b1, b2, a0, a1, a2;
};

// Selects how a prototype index becomes an angle: identity for peaks, a stretch about index 231
// for shelves and crossovers.
enum Map { PeakMap, ShelfMap, CrossMap };

// PeakMap passes i through. The other maps stretch about 231 by 231 / (231 − t), 1.88 for shelves
// (t = 108) and 2.2 for crossovers (t = 126). Below t the index is pinned to 1, not 0, keeping w
// above zero where a high-pass numerator sums to zero; crossovers also pin i = t, where the
// formula gives 0. Above 462 − t it is pinned to 461. Example: crossover index 300 gives 231 + 231
// × 69 / 105 = 382.8.
double IndexMap(Map map, int i)
{
    const double t = map == ShelfMap ? 108 : 126;
    if (map == PeakMap)
        return i;
    if (i <= 231) {
        if (map == ShelfMap ? i < t : i <= t)
            return 1;
        return 231.0 * (i - t) / (231 - t);
    }
    return i <= 462 - t ? 231 + 231.0 * (i - 231) / (231 - t) : 461;
}

// Evaluates the biquad's squared magnitude in dB at all 463 indices, w running 0..π through
// IndexMap; nb and na are the squared magnitudes of numerator and denominator written in phi = 4
// sin²(w/2). With guard set, an index where either is zero copies the previous value instead of
// taking log10(0).
std::vector<double> Prototype(const Biquad& q, Map map, bool guard)
{
    const double b0 = q.b0, b1 = q.b1, b2 = q.b2, a0 = q.a0, a1 = q.a1, a2 = q.a2;
    const double B0 = (b0 + b1 + b2) * (b0 + b1 + b2), B1 = b1 * (b0 + b2) + 4 * b0 * b2;
    const double A0 = (a0 + a1 + a2) * (a0 + a1 + a2), A1 = a1 * (a0 + a2) + 4 * a0 * a2;
    std::vector<double> v(463);
    for (int i = 0; i <= 462; ++i) {
        const double w = M_PI / 462 * IndexMap(map, i);
        const double phi = std::pow(2 * std::sin(w / 2), 2);
        const double nb = phi * (phi * b0 * b2 - B1) + B0;
        const double na = phi * (phi * a0 * a2 - A1) + A0;
        if (guard && (nb == 0 || na == 0))
            v[i] = v[i - 1];
        else
            v[i] = 10 * std::log10(nb) - 10 * std::log10(na);
    }
    return v;
}

std::vector<double> Place(const std::vector<double>& v, int frequencyHz)
{
    // Maps 10 Hz to point 0 and 24 kHz to point 462 on a log scale.
    const int centre = int(std::nearbyint((std::log10(std::max(frequencyHz, 10)) - 1) / std::log10(2400.0) * 462));
    std::vector<double> out(463);
    // Prototype index 231 sits on the centre point; leftward offsets read 231 − k down to index 0
    // and then hold it, rightward ones read 231 + k up to 461 and hold it; points past either end
    // of the curve are skipped.
    for (int k = 0; centre - k >= 0; ++k)
        if (centre - k <= 462)
            out[centre - k] = v[std::max(231 - k, 0)];
    for (int k = 0; centre + k <= 462; ++k)
        out[centre + k] = v[231 + k < 462 ? 231 + k : 461];
    return out;
}

// Sine and cosine of the design angle, π/2 in float, which is where index 231 sits (π / 462 ×
// 231); the cosine is therefore almost zero.
const float s = std::sin(1.5707964f), c = std::cos(1.5707964f);

// With c near zero, b1 and a1 almost vanish and the magnitude depends on w only through cos 2w, so
// the drawn peak is symmetric about its centre. Q is shifted by 0.01 and scaled by 2.8 before
// forming alpha; negating g swaps the b and a triples.
Biquad Peaking(float q, float g)
{
    const float A = std::pow(10.0f, g / 40), alpha = s / (2 * float((q + 0.01) * 2.8));
    return {1 + alpha * A, -2 * c, 1 - alpha * A, 1 + alpha / A, -2 * c, 1 - alpha / A};
}

Biquad Shelf(bool high, float q, float g)
{
    // Slope S is capped at 4; fabs keeps the square root defined for combinations of A and S where
    // the expression would go negative.
    const float S = std::min(q, 4.0f) + 0.001f, A = std::pow(10.0f, g / 40);
    const float alpha = s / 2 * std::sqrt(std::fabs((A + 1 / A) * (1 / S - 1) + 2)), r = 2 * std::sqrt(A) * alpha;
    if (!high)
        return {A * ((A + 1) - (A - 1) * c + r), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - r),
                (A + 1) + (A - 1) * c + r, -2 * ((A - 1) + (A + 1) * c), (A + 1) + (A - 1) * c - r};
    return {A * ((A + 1) + (A - 1) * c + r), -2 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - r),
            (A + 1) - (A - 1) * c + r, 2 * ((A - 1) - (A + 1) * c), (A + 1) - (A - 1) * c - r};
}

// First-order section with b2 and a2 zero; the high-pass numerator sums to zero, so its response
// at w = 0 is −∞ dB.
Biquad FirstOrder(bool high)
{
    if (high)
        return {1 + c, -(1 + c), 0, 1 + s + c, s - c - 1, 0};
    return {s, s, 0, 1 + s + c, s - c - 1, 0};
}

// Second-order section of quality q; the low-pass numerator vanishes at z = −1, i.e. w = π, which
// is why low-pass prototypes are evaluated with the guard on.
Biquad Pair(bool high, float q)
{
    const float alpha = s / (2 * q);
    if (high)
        return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    return {(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha};
}

std::vector<double> Crossover(int type, bool high, int frequencyHz)
{
    // order(n, k) is 1 / (2 sin(π (k + ½) / n)): order(4, 0) ≈ 1.307, order(4, 1) ≈ 0.541,
    // order(3, 0) = 1.
    const float bessel = float(1 / std::sqrt(3.0)), butterworth = float(1 / std::sqrt(2.0));
    auto order = [](int n, int k) { return float(1 / (2 * std::sin(M_PI / n * (k + 0.5)))); };
    // Each section is placed separately and its dB values multiplied by its count, so a count of 2
    // adds the section twice.
    std::vector<std::pair<Biquad, int>> parts;  // section, times counted
    switch (type) {
    case 1: parts = {{FirstOrder(high), 1}}; break;
    case 2: parts = {{Pair(high, bessel), 1}}; break;
    case 3: parts = {{Pair(high, butterworth), 1}}; break;
    case 4: parts = {{FirstOrder(high), 1}, {FirstOrder(high), 1}}; break;
    case 5: parts = {{Pair(high, bessel), 1}, {FirstOrder(high), 1}}; break;
    case 6: parts = {{Pair(high, butterworth), 1}, {FirstOrder(high), 1}}; break;
    case 7: parts = {{Pair(high, bessel), 1}, {Pair(high, bessel), 1}}; break;
    case 8: parts = {{Pair(high, order(4, 0)), 1}, {Pair(high, order(4, 1)), 1}}; break;
    case 9: parts = {{Pair(high, butterworth), 1}, {Pair(high, butterworth), 1}}; break;
    case 10: parts = {{Pair(high, bessel), 1}, {Pair(high, bessel), 2}}; break;
    case 11: parts = {{Pair(high, order(4, 0)), 1}, {Pair(high, order(4, 1)), 2}}; break;
    case 12: parts = {{Pair(high, order(3, 0)), 2}, {FirstOrder(high), 2}}; break;
    // Type 0 and types above 12 give a flat zero curve.
    default: return std::vector<double>(463, 0.0);
    }
    std::vector<double> sum(463, 0.0);
    for (const auto& [section, times] : parts) {
        // Only low-pass sections use the guard, since their numerator reaches zero at w = π.
        const std::vector<double> placed = Place(Prototype(section, CrossMap, !high), frequencyHz);
        for (int p = 0; p <= 462; ++p)
            sum[p] += times * placed[p];
    }
    return sum;
}

} // namespace plain

// Covers nine frequencies from the bottom to the top of the axis, five Qs and four gains; every
// point of all three band shapes must agree within 1e-4 dB.
TEST(AgainstPlainConstruction, Bands)
{
    for (int f : {10, 23, 100, 456, 1000, 3150, 12500, 20600, 24000}) {
        for (float q : {0.4f, 1.0f, 2.5f, 9.0f, 96.0f}) {
            for (float g : {-24.0f, -3.2f, 0.4f, 12.0f}) {
                const std::vector<double> peq = plain::Place(plain::Prototype(plain::Peaking(q, g), plain::PeakMap, false), f);
                const std::vector<double> ls = plain::Place(plain::Prototype(plain::Shelf(false, q, g), plain::ShelfMap, false), f);
                const std::vector<double> hs = plain::Place(plain::Prototype(plain::Shelf(true, q, g), plain::ShelfMap, false), f);
                const ResponseCurve a = Curve(1, f, q, g), b = Curve(2, f, q, g), c = Curve(3, f, q, g);
                for (int p = 0; p <= CurvePointMax; ++p) {
                    ASSERT_NEAR(a[p], peq[p], 1e-4) << "PEQ " << f << " " << q << " " << g << " point " << p;
                    ASSERT_NEAR(b[p], ls[p], 1e-4) << "LS " << f << " " << q << " " << g << " point " << p;
                    ASSERT_NEAR(c[p], hs[p], 1e-4) << "HS " << f << " " << q << " " << g << " point " << p;
                }
            }
        }
    }
}

TEST(AgainstPlainConstruction, Crossovers)
{
    // The tolerance grows by 1e-6 of the reference value because deep stop-band values are large
    // in magnitude and carry proportionally larger rounding.
    for (int f : {10, 23, 100, 456, 1000, 3150, 12500, 20600, 24000}) {
        for (int type = 0; type < kCrossoverTypeCount; ++type) {
            for (bool high : {true, false}) {
                const std::vector<double> ref = plain::Crossover(type, high, f);
                const ResponseCurve got = Curve((high ? 100 : 200) + type, f);
                for (int p = 0; p <= CurvePointMax; ++p)
                    ASSERT_NEAR(got[p], ref[p], 1e-4 + 1e-6 * std::fabs(ref[p]))
                        << (high ? "high-pass " : "low-pass ") << type << " at " << f << " Hz, point " << p;
            }
        }
    }
}

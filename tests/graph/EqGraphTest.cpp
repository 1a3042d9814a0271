// The EQ graph's geometry, entries, painting and spectrum on plain images.

#include "graph/EqGraphRenderer.h"
#include "graph/GraphEntries.h"
#include "graph/GraphGeometry.h"
#include "graph/SpectrumAnalyzer.h"
#include "model/FrequencyTable.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The graph size used throughout, which the drag-step test calls the design size.
constexpr int W = 938;
constexpr int H = 287;

// Writes one band's five consecutive slots (type, frequency index, gain index, Q, shelf Q)
// starting at firstSlot + 5 × band; band 3 from slot 10 uses slots 25 to 29.
void SetBand(ViewImage& v, int module, int firstSlot, int band, int type, int freq, int gain, int q, int shelfQ)
{
    const int s = firstSlot + 5 * band;
    v.set(module, s, type);
    v.set(module, s + 1, freq);
    v.set(module, s + 2, gain);
    v.set(module, s + 3, q);
    v.set(module, s + 4, shelfQ);
}

// Module 0 with all 15 bands at type 1 and gain index 120 (0 dB) on distinct frequencies, plus the
// crossover slots 4 to 7.
ViewImage FlatMusic()
{
    ViewImage v;
    for (int i = 0; i < 15; ++i)
        SetBand(v, 0, 10, i, 1, 100 + 10 * i, 120, 16, 16);
    v.set(0, 4, 3);    // high-pass 12 dB Butterworth
    v.set(0, 5, 50);
    v.set(0, 6, 3);
    v.set(0, 7, 340);
    return v;
}

} // namespace

TEST(EqGraphGeometry, OneKilohertzAndZeroDecibel)
{
    const GraphGeometry g {W, H};
    // The frequency axis is logarithmic from 10 Hz at x 0 to 24 kHz at x W: log(1000/10) /
    // log(24000/10) is about 0.5917.
    EXPECT_NEAR(g.FrequencyToX(1000) / W, 0.5917, 0.0001);
    // 0 dB sits 15/42 of the way down, so the axis spans 42 dB, from +15 at the top to -27 at the
    // bottom.
    EXPECT_NEAR(g.GainToY(0), 15.0 / 42.0 * (H - 1), 1e-9);
    EXPECT_NEAR(g.XToFrequency(g.FrequencyToX(1234)), 1234, 1e-6);
    EXPECT_NEAR(g.YToGain(g.GainToY(-7.5)), -7.5, 1e-9);
    EXPECT_DOUBLE_EQ(g.FrequencyToX(10), 0);
    EXPECT_NEAR(g.FrequencyToX(24000), W, 1e-9);
}

TEST(EqGraphGeometry, DragStepsOfTheDesignSize)
{
    // The limits fall 3/42 and 39/42 of the way down, at +12 and -24 dB, matching the import's
    // gain range, each less 8 pixels.
    const DragSteps d = ComputeDragSteps({W, H});
    EXPECT_EQ(d.horizontal, 2);
    EXPECT_EQ(d.vertical, 1);
    EXPECT_EQ(d.topLimit, RoundEven(3.0 / 42 * 286 - 8));
    EXPECT_EQ(d.bottomLimit, RoundEven(39.0 / 42 * 286 - 8));
}

TEST(GraphEntries, MusicReturnsBandsAndCrossovers)
{
    ViewImage v = FlatMusic();
    GraphEntryTable t {};
    // The return value holds the last band index in its units and the crossover count in its
    // hundreds: 14 + 200 means 15 bands and 2 crossovers.
    EXPECT_EQ(LoadGraphEntries(t, v, kGraphAllEntries, 0), 14 + 200);
    // Crossover entries follow the bands, coded 100 + type for the high-pass and 200 + type for
    // the low-pass.
    EXPECT_EQ(t[15].code, 103);
    EXPECT_FLOAT_EQ(t[15].frequency, kFrequencyTable[50]);
    EXPECT_EQ(t[16].code, 203);
    EXPECT_EQ(LoadGraphEntries(t, v, kGraphAllEntries, 2), 2);     // dynamic EQ: 3 bands, no crossovers
    EXPECT_EQ(LoadGraphEntries(t, v, kGraphAllEntries, 21), 5);
    EXPECT_EQ(LoadGraphEntries(t, v, kGraphAllEntries, 22), 4);
    EXPECT_EQ(LoadGraphEntries(t, v, kGraphAllEntries, 3), 19 + 200);
    EXPECT_EQ(LoadGraphEntries(t, v, kGraphAllEntries, 30), 0);
}

TEST(GraphEntries, FlatCrossoversAtTheEndsOfTheTable)
{
    ViewImage v = FlatMusic();
    // High-pass index 0 and low-pass index 360 make both crossovers flat: their codes drop to 100
    // and 200.
    v.set(0, 5, 0);
    v.set(0, 7, 360);
    GraphEntryTable t {};
    LoadGraphEntries(t, v, kGraphAllEntries, 0);
    EXPECT_EQ(t[15].code, 100);
    EXPECT_FLOAT_EQ(t[15].frequency, 19.7f);
    EXPECT_EQ(t[16].code, 200);
    EXPECT_FLOAT_EQ(t[16].frequency, 20200.0f);
    // An index past 360 still gives a flat low-pass, now at 20600 Hz.
    v.set(0, 7, 361);
    LoadGraphEntries(t, v, kGraphAllEntries, 0);
    EXPECT_EQ(t[16].code, 200);
    EXPECT_FLOAT_EQ(t[16].frequency, 20600.0f);
    // Flat crossover entries give 0 dB at every curve point.
    ComputeEntryCurve(t[15]);
    ComputeEntryCurve(t[16]);
    for (float db : t[15].curve)
        EXPECT_FLOAT_EQ(db, 0.0f);
    for (float db : t[16].curve)
        EXPECT_FLOAT_EQ(db, 0.0f);
}

TEST(GraphEntries, ShelfUsesItsSlopeInTheEntryAndTheCurve)
{
    ViewImage v = FlatMusic();
    // A shelf's entry takes its q from the shelf-Q slot (16, slope 1.00), not from the Q slot
    // (40).
    SetBand(v, 0, 10, 0, 2, 84 /* 99 Hz */, 150 /* +6 dB */, 40 /* Q 4.00 */, 16 /* slope 1.00 */);
    GraphEntryTable t {};
    LoadGraphEntries(t, v, kGraphAllEntries, 0);
    EXPECT_FLOAT_EQ(t[0].q, 1.0f);
    EXPECT_FLOAT_EQ(t[0].gain, 6.0f);
    ComputeEntryCurve(t[0]);
    ResponseCurve expected {};
    ComputeFilterCurve(expected, 2, 99, 1.0f, 6.0f);
    EXPECT_EQ(t[0].curve, expected);
}

// Module 21 has six bands, but one call shows only three of them; the last argument picks which
// three.
TEST(GraphEntries, AuxShowsOneGroupOfThree)
{
    ViewImage v;
    for (int i = 0; i < 6; ++i)
        SetBand(v, 21, 1, i, 1, 200, 150, 16, 16);
    GraphEntryTable t {};
    LoadGraphEntries(t, v, kGraphAllEntries, 21, false);
    EXPECT_EQ(t[0].code, 1);
    EXPECT_EQ(t[3].code, 0);
    // With true, entries 0 to 2 are emptied and entries 3 to 5 carry the second group.
    LoadGraphEntries(t, v, kGraphAllEntries, 21, true);
    EXPECT_EQ(t[0].code, 0);
    EXPECT_EQ(t[5].code, 1);
}

TEST(EqGraphRenderer, OneBandRedrawKeepsTheOthersInTheSum)
{
    ViewImage v = FlatMusic();
    SetBand(v, 0, 10, 0, 1, 204, 180, 16, 16);  // 1 kHz +12 dB
    SetBand(v, 0, 10, 1, 1, 100, 60, 16, 16);   // 135 Hz -12 dB
    GraphEntryTable t {};
    const int r = LoadGraphEntries(t, v, kGraphAllEntries, 0);
    // The loop bound decodes r as band count plus crossovers: 14 + 2 means entries 0 to 16.
    for (int i = 0; i <= r % 100 + r / 100; ++i)
        ComputeEntryCurve(t[size_t(i)]);
    // Band 1 changes; only it is loaded and computed again.
    SetBand(v, 0, 10, 1, 1, 100, 120, 16, 16);
    SetBand(v, 0, 10, 0, 0, 204, 120, 16, 16);  // not reloaded: stays in the sum as it was
    // A first argument of 1 reloads entry 1 alone instead of kGraphAllEntries.
    LoadGraphEntries(t, v, 1, 0);
    ComputeEntryCurve(t[1]);
    EqGraphRenderer r2;
    r2.resize(W, H);
    r2.computeSumPoints(t, 16, true, false);
    // The sum at 1 kHz is still the +12 dB peak of band 0 (crossovers far away).
    EXPECT_NEAR(r2.sumPoints()[273].y(), RoundEven(r2.geometry().GainToY(12.0)), 1);
    // Sum points are spaced W/462 apart in x, computed in float and then rounded.
    EXPECT_EQ(r2.sumPoints()[273].x(), RoundEven(273 * double(float(W) / 462.0f)));
}

TEST(EqGraphRenderer, GridAndCurvePixels)
{
    EqGraphRenderer r;
    r.resize(W, H);
    const GraphGeometry& g = r.geometry();
    // Pixel rows of the 0 dB and +6 dB grid lines.
    const int zero = RoundEven(g.GainToY(0));
    const int six = RoundEven(g.GainToY(6));
    EXPECT_EQ(QColor(r.image().pixel(300, zero)), QColor(110, 110, 110));  // 0 dB line bright
    EXPECT_EQ(QColor(r.image().pixel(300, six)), QColor(60, 60, 60));      // +6 dB dim
    EXPECT_EQ(QColor(r.image().pixel(300, zero + 10)), QColor(23, 23, 23));  // background
    // The vertical 1 kHz line uses the same bright colour as the 0 dB line.
    EXPECT_EQ(QColor(r.image().pixel(RoundEven(g.FrequencyToX(1000)), zero + 10)), QColor(110, 110, 110));

    GraphEntryTable t {};
    t[0].code = 1;
    t[0].frequency = 1000;
    t[0].gain = 12;
    t[0].q = 1;
    ComputeEntryCurve(t[0]);
    r.computeSumPoints(t, 0, true, false);
    // A single +12 dB band at 1 kHz, so the curve's peak pixel sits at that frequency and gain.
    r.drawSumCurve(QColor(246, 152, 62));
    const int x = RoundEven(g.FrequencyToX(1000));
    const QColor peak(r.image().pixel(x, RoundEven(g.GainToY(12))));
    EXPECT_GT(peak.red(), 200);
    EXPECT_GT(peak.green(), 110);
    EXPECT_LT(peak.blue(), 100);
    // Far from the band the curve lies on the 0 dB line.
    EXPECT_GT(QColor(r.image().pixel(60, zero)).red(), 200);
    // Erasing puts the grid back.
    r.eraseToGrid();
    // eraseToGrid restores the saved grid image pixel for pixel.
    EXPECT_EQ(r.image(), r.savedGrid());
}

TEST(EqGraphRenderer, CardinalSplinePassesThroughItsPoints)
{
    const QPoint pts[4] = {{0, 0}, {10, 20}, {20, 0}, {30, 20}};
    const QPainterPath path = CardinalSplinePath(pts, 4, 0.4);
    // Four points give one move element plus three cubic segments of three elements each.
    ASSERT_EQ(path.elementCount(), 1 + 3 * 3);
    // Element 3 ends the first segment and element 9 ends the last, so the curve passes through
    // its points.
    EXPECT_EQ(QPointF(path.elementAt(3)), QPointF(10, 20));
    EXPECT_EQ(QPointF(path.elementAt(9)), QPointF(30, 20));
    // First control point: P0 + 0.4/3 * (P1 - P0) (the end repeats itself).
    EXPECT_NEAR(path.elementAt(1).x, 0.4 / 3 * 10, 1e-9);
}

TEST(Spectrum, LevelToY)
{
    // Zero level sits on the baseline, H - 2; the true flag selects the lower floor, yet 0.01
    // still stays at the baseline.
    EXPECT_DOUBLE_EQ(LevelToY(false, 0, H), H - 2);
    EXPECT_DOUBLE_EQ(LevelToY(true, 0.01, H), H - 2);
    const double top = LevelToY(false, 512, H);
    // 512 is treated as 120 out of 128 on a 52 dB scale, so the top bar stays just inside the
    // image.
    EXPECT_NEAR(top, (H - 2) - (20 * std::log10(120.0 / 128) + 52) / 52 * (H - 1), 1e-9);
    EXPECT_GT(top, 0);
    EXPECT_LT(LevelToY(true, 0.2, H), H - 2);   // visible with the low floor
    // 0.2 shows only above the lower floor.
    EXPECT_DOUBLE_EQ(LevelToY(false, 0.2, H), H - 2);
}

TEST(Spectrum, WaitsForAFullBlockAndBinsStayInside)
{
    SpectrumAnalyzer a;
    EXPECT_FALSE(a.analyse());
    std::vector<std::uint8_t> shortBlock(500, 200);
    a.setBlock(shortBlock.data(), int(shortBlock.size()));
    // A 500-byte block is too short to analyse; the next test shows that 1024 bytes is enough.
    EXPECT_FALSE(a.analyse());
    // BinOf clamps to 0–2047 and rounds to the nearest bin: 1000 × 2048 / 48000 = 42.67 gives 43.
    EXPECT_EQ(SpectrumAnalyzer::BinOf(1e9), 2047);
    EXPECT_EQ(SpectrumAnalyzer::BinOf(0), 0);
    EXPECT_EQ(SpectrumAnalyzer::BinOf(1000), 43);
    EXPECT_FLOAT_EQ(a.magnitude(100000), 0.0f);
}

TEST(Spectrum, SilenceStaysAtTheBottomAndAToneStandsOut)
{
    SpectrumAnalyzer a;
    // Byte 128 is the midpoint, so a block of it is silence.
    std::vector<std::uint8_t> block(1024, 128);
    a.setBlock(block.data(), 1024);
    ASSERT_TRUE(a.analyse());
    for (int k = 0; k < 2048; ++k)
        ASSERT_EQ(a.magnitude(k), 0.0f);
    EqGraphRenderer r;
    r.resize(W, H);
    a.drawBars(r.image(), r.geometry(), false);
    // Silent bars must leave every row above the bottom three free of the spectrum colour.
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H - 3; ++y)
            ASSERT_NE(QColor(r.image().pixel(x, y)), kSpectrumColor) << x << "," << y;

    for (int i = 0; i < 1024; ++i)
        block[size_t(i)] = std::uint8_t(std::lround(128 + 127 * std::sin(2 * M_PI * 1000.0 * i / 48000.0)));
    a.setBlock(block.data(), 1024);
    ASSERT_TRUE(a.analyse());
    int best = 0;
    // Only the lower half is searched, because the upper bins mirror it.
    for (int k = 1; k < 1024; ++k)
        if (a.magnitude(k) > a.magnitude(best))
            best = k;
    // Bins are 48000 / 2048, about 23.4 Hz apart, so a tolerance of 24 allows one bin either way.
    EXPECT_NEAR(best * 48000.0 / 2048, 1000, 24);
    EXPECT_GT(a.magnitude(best), 120);  // full scale: clamped to the top
}

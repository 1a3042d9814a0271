#include "graph/EqExchange.h"
#include "graph/EqPreview.h"
#include "model/ModuleLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

EqPlan Plan(const QString& text, int module = 8)
{
    return PlanEqImport(ParseEqFilterText(text), *EqChannelInfoOf(module), {});
}

} // namespace

TEST(EqPreview, AudioPointsSpanTwentyHertzToTwentyKilohertz)
{
    EXPECT_LT(EqPreviewFrequencyOfPoint(kAudioFirstPoint - 1), 20.0);
    EXPECT_GE(EqPreviewFrequencyOfPoint(kAudioFirstPoint), 20.0);
    EXPECT_LE(EqPreviewFrequencyOfPoint(kAudioLastPoint), 20000.0);
    EXPECT_GT(EqPreviewFrequencyOfPoint(kAudioLastPoint + 1), 20000.0);
}

// An exported channel, imported again, asks exactly for what the box has:
// the two responses are the same curve.
TEST(EqPreview, ReimportedExportHasNoDifference)
{
    ParameterStore store;
    const int m = 0;
    for (int b = 0; b < 15; ++b) {
        store.set(m, EqSlotOf(m, b, EqFieldType), 1 + b % 3);
        store.set(m, EqSlotOf(m, b, EqFieldFreq), 10 + b * 23);
        store.set(m, EqSlotOf(m, b, EqFieldGain), 60 + b * 7);
        store.set(m, EqSlotOf(m, b, EqFieldQ), b * 6);
        store.set(m, EqSlotOf(m, b, EqFieldShelfQ), b);
    }
    store.set(m, 4, 12);
    store.set(m, 5, 40);
    store.set(m, 6, 8);
    store.set(m, 7, 330);
    const EqChannelInfo ch = *EqChannelInfoOf(m);
    const EqPlan plan = PlanEqImport(ParseEqFilterText(ExportEq(store, ch, EqExportFormat::Text)), ch, {});
    ASSERT_FALSE(plan.failed());
    const EqPreview p = ComputeEqPreview(plan);
    EXPECT_EQ(p.largestDifferenceDb, 0.0f);
    EXPECT_EQ(p.largestDifferencePoint, -1);
    EXPECT_EQ(p.requested, p.box);
    float peak = 0;
    for (float v : p.box)
        peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 1.0f);  // the curves are not flat
}

// Hand-checked case: a peaking band asked at +3.1 dB goes to the box's +3.2
// dB step (3.1 is exactly half way: 135.5 -> 136, the even neighbour), same
// frequency and Q.  At the band's own point the response is its gain, so the
// largest difference is 0.1 dB, at 1000 Hz.
TEST(EqPreview, GainRoundingMatchesAHandComputation)
{
    const EqPlan plan = Plan("Filter 1: ON PK Fc 1000 Hz Gain 3.1 dB Q 1.00");
    ASSERT_EQ(plan.rows[0].boxGain, 136);
    const EqPreview p = ComputeEqPreview(plan);
    EXPECT_NEAR(p.largestDifferenceDb, 0.1f, 0.002f);
    EXPECT_EQ(p.largestDifferencePoint, CurveIndexOfFrequency(1000.0));
    EXPECT_NEAR(p.requested[size_t(p.largestDifferencePoint)], 3.1f, 0.01f);
    EXPECT_NEAR(p.box[size_t(p.largestDifferencePoint)], 3.2f, 0.01f);
    ASSERT_EQ(p.rowDifferenceDb.size(), 1u);
    EXPECT_NEAR(p.rowDifferenceDb[0], 0.1f, 0.002f);
}

// The second-order section drawn for HPQ/LPQ is the graph's own pair: at
// Q 1/sqrt(2) it is the 12 dB Butterworth crossover, point for point.
TEST(EqPreview, SecondOrderSectionIsTheGraphsPair)
{
    for (const bool high : {true, false}) {
        for (const int hz : {20, 80, 1000, 15000}) {
            ResponseCurve mine {}, graph {};
            SecondOrderCrossoverCurve(mine, high, hz, float(1.0 / std::sqrt(2.0)));
            ComputeFilterCurve(graph, high ? HighPassCode(3) : LowPassCode(3), hz, 0.0f, 0.0f);
            for (int k = 0; k <= CurvePointMax; ++k)
                ASSERT_NEAR(mine[size_t(k)], graph[size_t(k)], 1e-3) << high << ' ' << hz << ' ' << k;
        }
    }
}

// HPQ with a Q between the box's families goes to the nearest one, and the
// preview shows what that costs.
TEST(EqPreview, CrossoverByQShowsItsDifference)
{
    const EqPlan plan = Plan("Filter 1: ON HPQ Fc 101 Hz Q 0.65");
    ASSERT_FALSE(plan.failed());
    EXPECT_EQ(plan.rows[0].boxType, 3);  // 12 dB Butterworth (0.71) is nearer than Bessel (0.58)
    const EqPreview p = ComputeEqPreview(plan);
    EXPECT_GT(p.largestDifferenceDb, 0.05f);
    EXPECT_LT(p.largestDifferenceDb, 1.0f);  // about 20 log10(0.71 / 0.65) near the corner
}

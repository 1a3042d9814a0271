// The EQ graph's full redraw: recompute the curves of all 22 entries of a
// channel (20 bands of mixed types, a 36 dB high-pass and a 36 dB low-pass)
// and sum them point by point; and one band's curve on its own.

#include "graph/FilterResponse.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

namespace {

struct Entry {
    CurveCode code;
    int frequencyHz;
    float q;
    float gainDb;
};

std::array<Entry, 22> ChannelEntries()
{
    std::array<Entry, 22> entries{};
    // Peaking, low shelf and high shelf bands spread over the audio band,
    // every one with a gain (a 0 dB or bypassed band would be a flat curve).
    const CurveCode types[5] = {kBandPeaking, kBandPeaking, kBandLowShelf, kBandPeaking, kBandHighShelf};
    const float qs[5] = {0.71f, 1.41f, 1.0f, 4.0f, 2.5f};
    for (int i = 0; i < 20; ++i) {
        const double f = 25.0 * std::pow(2.0, i * 0.48);  // 25 Hz .. about 13 kHz
        entries[i] = {types[i % 5], int(std::lround(f)), qs[i % 5], float((i % 7) - 3) * 2.0f + 1.0f};
    }
    entries[20] = {HighPassCode(12), 40, 0.0f, 0.0f};     // 36 dB Link-Riley high-pass
    entries[21] = {LowPassCode(11), 16000, 0.0f, 0.0f};   // 36 dB Butterworth low-pass
    return entries;
}

void BM_AllCurves(benchmark::State& state)
{
    const std::array<Entry, 22> entries = ChannelEntries();
    std::array<ResponseCurve, 22> curves{};
    ResponseCurve sum{};
    for (auto _ : state) {
        for (int i = 0; i < 22; ++i)
            ComputeFilterCurve(curves[i], entries[i].code, entries[i].frequencyHz, entries[i].q, entries[i].gainDb);
        for (int p = 0; p <= CurvePointMax; ++p) {
            float s = 0.0f;
            for (int i = 0; i < 22; ++i)
                s += curves[i][p];
            sum[p] = s;
        }
        benchmark::DoNotOptimize(sum.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AllCurves);

void BM_OneCurve(benchmark::State& state)
{
    ResponseCurve curve{};
    for (auto _ : state) {
        ComputeFilterCurve(curve, kBandPeaking, 1000, 1.41f, 6.0f);
        benchmark::DoNotOptimize(curve.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OneCurve);

} // namespace

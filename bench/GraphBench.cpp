// The EQ graph's painting at its design size (938 x 287):
//  BM_GraphFullRedraw  recompute the 22 entries of a channel, put the grid
//                      back, draw the sum curve and the 22 markers;
//  BM_SpectrumFrame    one analysis of a recorded block, the bars and the
//                      curve again.

#include "graph/EqGraphRenderer.h"
#include "graph/MarkerPicture.h"
#include "graph/SpectrumAnalyzer.h"

#include <QPainter>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The graph's design size in pixels; both benchmarks resize the renderer to it before painting.
constexpr int W = 938;
constexpr int H = 287;

// One channel: 20 bands cycle through five type codes and five Q values, at frequencies of 25 Hz
// times 2^(0.48 i), so band 19 sits near 13.9 kHz. Their gains are (i % 7 - 3) * 2 + 1, odd values
// from -5 to +7 dB. Entries 20 and 21 are given whole.
GraphEntryTable Channel()
{
    GraphEntryTable t {};
    const int types[5] = {1, 1, 2, 1, 3};
    const float qs[5] = {0.71f, 1.4f, 1.0f, 4.0f, 1.6f};
    for (int i = 0; i < 20; ++i) {
        t[size_t(i)].code = types[i % 5];
        t[size_t(i)].frequency = float(25.0 * std::pow(2.0, i * 0.48));
        t[size_t(i)].q = qs[i % 5];
        t[size_t(i)].gain = float((i % 7) - 3) * 2.0f + 1.0f;
    }
    t[20] = {112, 40, 0, 1, {}};
    t[21] = {211, 16000, 0, 1, {}};
    return t;
}

void BM_GraphFullRedraw(benchmark::State& state)
{
    EqGraphRenderer r;
    r.resize(W, H);
    GraphEntryTable t = Channel();
    // The marker pictures are built once, outside the timed loop, so only their drawing is
    // measured.
    std::array<QImage, 22> markers;
    for (int s = 0; s < 22; ++s)
        markers[size_t(s)] = MarkerPicture(s);
    const GraphGeometry& g = r.geometry();
    for (auto _ : state) {
        r.eraseToGrid();
        for (GraphEntry& e : t)
            ComputeEntryCurve(e);
        r.computeSumPoints(t, 21, true, false);
        r.drawSumCurve(QColor(246, 152, 62));
        QPainter p(&r.image());
        for (int s = 0; s < 22; ++s) {
            const GraphEntry& e = t[size_t(s)];
            const int size = markers[size_t(s)].width();
            // Each marker is centred on its entry's point by taking half its width off both
            // coordinates, so the width serves as the height too.
            p.drawImage(RoundEven(g.FrequencyToX(e.frequency) - size / 2), RoundEven(g.GainToY(e.gain) - size / 2),
                        markers[size_t(s)]);
        }
        // The painter is ended before the image's bits are read, so all of its drawing is
        // finished.
        p.end();
        benchmark::DoNotOptimize(r.image().constBits());
    }
}
BENCHMARK(BM_GraphFullRedraw)->Unit(benchmark::kMicrosecond);

void BM_SpectrumFrame(benchmark::State& state)
{
    EqGraphRenderer r;
    r.resize(W, H);
    GraphEntryTable t = Channel();
    // The curves and their sum are computed once here, so each frame times only the analysis, the
    // grid, the bars and the redrawing of the kept sum.
    for (GraphEntry& e : t)
        ComputeEntryCurve(e);
    r.computeSumPoints(t, 21, true, false);
    SpectrumAnalyzer a;
    std::vector<std::uint8_t> block(1024);
    std::uint32_t seed = 1;
    for (int i = 0; i < 1024; ++i) {
        // A linear congruential step; seed >> 27 adds 0..31, so samples stay between 128 - 90 = 38
        // and 128 + 90 + 31 = 249, inside a byte.
        seed = seed * 1664525u + 1013904223u;
        const double music = 60 * std::sin(i * 0.05) + 30 * std::sin(i * 0.31) + double(seed >> 27);
        block[size_t(i)] = std::uint8_t(std::lround(128 + music));
    }
    a.setBlock(block.data(), 1024);
    for (auto _ : state) {
        a.analyse();
        r.eraseToGrid();
        a.drawBars(r.image(), r.geometry(), false);
        r.drawSumCurve(QColor(246, 152, 62));
        benchmark::DoNotOptimize(r.image().constBits());
    }
}
BENCHMARK(BM_SpectrumFrame)->Unit(benchmark::kMicrosecond);

} // namespace

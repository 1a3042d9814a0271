// The differences between two whole device images: equal images, a handful
// of differences (a mode file against the box) and every slot different.

#include "model/ModuleLayout.h"
#include "model/ParameterDiff.h"

#include <benchmark/benchmark.h>

namespace {

void Fill(ParameterStore& s)
{
    for (int m = 0; m < kModuleCount; ++m)
        for (int slot = 0; slot < kSlotsPerModule; ++slot)
            s.set(m, slot, (m * 31 + slot * 7) % 181);
}

void BM_ParameterDiff(benchmark::State& state)
{
    ParameterStore a, b;
    Fill(a);
    Fill(b);
    const int changes = int(state.range(0));
    int made = 0;
    for (int m = 0; m < kModuleCount && made < changes; ++m)
        for (int slot = 0; slot < SlotCountOf(m) && made < changes; ++slot, ++made)
            b.set(m, slot, b.get(m, slot) + 1);
    for (auto _ : state) {
        QList<int> d = ParameterDiff(a, b);
        benchmark::DoNotOptimize(d.data());
    }
    state.counters["differences"] = double(made);
}
BENCHMARK(BM_ParameterDiff)->Arg(0)->Arg(10)->Arg(100)->Arg(2500)->Unit(benchmark::kMicrosecond);

} // namespace

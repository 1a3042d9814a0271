// The spectrum's transform: 2048 points, 1024 real samples followed by zeros.
// Our FFT against FFTW (single precision, FFTW_ESTIMATE plan) on the same input.

#include "graph/Complex.h"
#include "graph/Fft.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kLength = 2048;
constexpr int kSamples = 1024;

// Something like a block of 8-bit sound-card input: two tones and noise,
// centred on 0, imaginary parts 0.
std::vector<TComplex> SpectrumInput()
{
    std::vector<TComplex> in(kLength, TComplex{0.0f, 0.0f});
    std::mt19937 gen(2048);
    std::uniform_real_distribution<float> noise(-8.0f, 8.0f);
    for (int j = 0; j < kSamples; ++j) {
        const double t = double(j) / 48000.0;
        const double v = 60.0 * std::sin(2 * M_PI * 440.0 * t) + 30.0 * std::sin(2 * M_PI * 3150.0 * t);
        in[j] = {std::round(float(v) + noise(gen)), 0.0f};
    }
    return in;
}

void BM_Fft2048(benchmark::State& state)
{
    const std::vector<TComplex> in = SpectrumInput();
    std::vector<TComplex> out(kLength);
    FFT(in.data(), out.data(), kLength);  // builds the cached plan
    state.SetLabel(FftPlan(kLength).usesAvx2() ? "avx2" : "baseline");
    for (auto _ : state) {
        FFT(in.data(), out.data(), kLength);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Fft2048);

// The same through a plan kept to the baseline instruction set (no AVX2), for
// comparison on this machine.
void BM_Fft2048Portable(benchmark::State& state)
{
    const std::vector<TComplex> in = SpectrumInput();
    std::vector<TComplex> out(kLength);
    FftPlan plan(kLength, FftInstructionSet::Portable);
    for (auto _ : state) {
        plan.transform(in.data(), out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Fft2048Portable);

void BM_FftwEstimate2048(benchmark::State& state)
{
    const std::vector<TComplex> input = SpectrumInput();
    auto* in = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * kLength));
    auto* out = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * kLength));
    const fftwf_plan plan = fftwf_plan_dft_1d(kLength, in, out, FFTW_FORWARD, FFTW_ESTIMATE);
    static_assert(sizeof(fftwf_complex) == sizeof(TComplex));
    std::memcpy(in, input.data(), sizeof(fftwf_complex) * kLength);
    for (auto _ : state) {
        fftwf_execute(plan);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    fftwf_destroy_plan(plan);
    fftwf_free(in);
    fftwf_free(out);
}
BENCHMARK(BM_FftwEstimate2048);

} // namespace

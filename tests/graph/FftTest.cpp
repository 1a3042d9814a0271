/*
 * Checks the complex type and the FFT against a direct DFT computed in double precision.
 * FftFactors gives the radices a length is split into. FFT transforms one array, while FftPlan
 * holds one length's setup for repeated transforms. Every length in the parameter list is compared
 * bin by bin within a tolerance that grows with log2 n. Fixed inputs (a constant, an impulse, a
 * cosine), the mirrored spectrum of real data, lengths 0 and 1, and the FftError raised for a
 * prime factor of 1031 are checked as well.
 */
#include "graph/Complex.h"
#include "graph/Fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using Spectrum = std::vector<std::complex<double>>;

// Direct O(n²) reference: the roots are computed once, and the index j·k mod n advances by k with
// a wrap instead of a multiply; for n = 8 and k = 3, m runs 0, 3, 6, 1, 4, 7, 2, 5.
Spectrum DirectDft(const std::vector<TComplex>& x)
{
    const std::size_t n = x.size();
    // exp(-2 pi i m / n) for m = 0 .. n-1; term (j, k) uses m = j*k mod n.
    Spectrum root(n);
    for (std::size_t m = 0; m < n; ++m) {
        const double a = -2.0 * M_PI * double(m) / double(n);
        root[m] = {std::cos(a), std::sin(a)};
    }
    Spectrum out(n);
    for (std::size_t k = 0; k < n; ++k) {
        std::complex<double> sum = 0;
        std::size_t m = 0;
        for (std::size_t j = 0; j < n; ++j) {
            sum += std::complex<double>(x[j].Re, x[j].Im) * root[m];
            m += k;
            if (m >= n)
                m -= n;
        }
        out[k] = sum;
    }
    return out;
}

// A seeded generator, so each length gets the same input on every run; both parts are uniform in
// [-1, 1).
std::vector<TComplex> RandomSignal(int n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<TComplex> x(n);
    for (TComplex& c : x)
        c = {dist(gen), dist(gen)};
    return x;
}

// Largest difference from the exact DFT, relative to the size of the data
// (sqrt(n) * rms of the input is the size of a typical output bin).
double WorstError(const std::vector<TComplex>& in, const std::vector<TComplex>& out)
{
    const Spectrum ref = DirectDft(in);
    double energy = 0;
    for (const TComplex& c : in)
        energy += double(c.Re) * c.Re + double(c.Im) * c.Im;
    // The tiny term keeps an all-zero input from dividing by zero.
    const double scale = std::sqrt(energy) + 1e-30;  // = sqrt(n) * rms
    double worst = 0;
    for (std::size_t k = 0; k < in.size(); ++k)
        worst = std::max(worst, std::abs(std::complex<double>(out[k].Re, out[k].Im) - ref[k]) / scale);
    return worst;
}

} // namespace

TEST(Complex, Operations)
{
    const TComplex a = ComplexMake(1.5f, -2.0f);
    const TComplex b = ComplexMake(-0.5f, 4.0f);
    EXPECT_EQ(ComplexAdd(a, b), ComplexMake(1.0f, 2.0f));
    EXPECT_EQ(ComplexSubtract(a, b), ComplexMake(2.0f, -6.0f));
    // (1.5 - 2i)(-0.5 + 4i) = -0.75 + 6i + 1i + 8 = 7.25 + 7i
    EXPECT_EQ(ComplexMultiply(a, b), ComplexMake(7.25f, 7.0f));
    EXPECT_EQ(ComplexScale(a, 2.0f), ComplexMake(3.0f, -4.0f));
    EXPECT_FLOAT_EQ(ComplexMagnitude(ComplexMake(3.0f, -4.0f)), 5.0f);
    EXPECT_EQ(a + b, ComplexAdd(a, b));
    EXPECT_EQ(a - b, ComplexSubtract(a, b));
    EXPECT_EQ(a * b, ComplexMultiply(a, b));
    EXPECT_EQ(2.0f * a, ComplexScale(a, 2.0f));
    // TComplex is exactly two floats.
    EXPECT_EQ(sizeof(TComplex), 8u);
}

TEST(FftFactors, Factorisation)
{
    // 2048 = 4 · 8 · 8 · 8.
    EXPECT_EQ(FftFactors(2048), (std::vector<int>{4, 8, 8, 8}));
    EXPECT_EQ(FftFactors(1000), (std::vector<int>{10, 10, 10}));
    EXPECT_EQ(FftFactors(16), (std::vector<int>{4, 4}));
    EXPECT_EQ(FftFactors(128), (std::vector<int>{4, 4, 8}));   // 8 8 2 -> 8 4 4
    EXPECT_EQ(FftFactors(20), (std::vector<int>{2, 10}));      // no 8: the 2 stays
    EXPECT_EQ(FftFactors(30), (std::vector<int>{3, 10}));
    EXPECT_EQ(FftFactors(1), (std::vector<int>{1}));
    EXPECT_EQ(FftFactors(7), (std::vector<int>{7}));
    // FftFactors itself accepts any prime, including 1031 below; only the transform and the plan
    // reject it.
    EXPECT_EQ(FftFactors(1021), (std::vector<int>{1021}));
    EXPECT_EQ(FftFactors(49 * 3), (std::vector<int>{7, 7, 3}));
    EXPECT_EQ(FftFactors(2 * 1031), (std::vector<int>{1031, 2}));
    EXPECT_EQ(FftFactors(11 * 13 * 40), (std::vector<int>{13, 11, 4, 10}));
    EXPECT_TRUE(FftFactors(0).empty());
}

class FftAgainstDft : public ::testing::TestWithParam<int> {};

TEST_P(FftAgainstDft, RandomInput)
{
    const int n = GetParam();
    const std::vector<TComplex> in = RandomSignal(n, 1234u + unsigned(n));
    // The output is prefilled so a bin left unwritten shows up as a large error.
    std::vector<TComplex> out(n, TComplex{-7.0f, 7.0f});
    FFT(in.data(), out.data(), n);
    const double error = WorstError(in, out);
    // For n = 2048 the bound is about 2e-6 · 11 + 1e-6, or 2.3e-5.
    EXPECT_LT(error, 2e-6 * std::log2(double(n) + 1.0) + 1e-6) << "n = " << n;
}

TEST_P(FftAgainstDft, SameArray)
{
    const int n = GetParam();
    const std::vector<TComplex> in = RandomSignal(n, 99u + unsigned(n));
    std::vector<TComplex> separate(n);
    FFT(in.data(), separate.data(), n);
    std::vector<TComplex> inPlace = in;
    // In place must give the same bits as a separate output, not merely close values.
    FFT(inPlace.data(), inPlace.data(), n);
    for (int k = 0; k < n; ++k)
        ASSERT_EQ(inPlace[k], separate[k]) << "n = " << n << ", bin " << k;
}

TEST_P(FftAgainstDft, RepeatedCallsGiveTheSameResult)
{
    const int n = GetParam();
    const std::vector<TComplex> in = RandomSignal(n, 5u);
    std::vector<TComplex> first(n), second(n), other(6);
    FFT(in.data(), first.data(), n);
    const std::vector<TComplex> small = RandomSignal(6, 6u);
    // A transform of another length between the two calls must not change the second result.
    FFT(small.data(), other.data(), 6);  // another length in between
    FFT(in.data(), second.data(), n);
    EXPECT_EQ(first, second);
}

// Lengths mix powers of two, products of small primes, prime powers, and primes up to 1021 alone
// and doubled.
INSTANTIATE_TEST_SUITE_P(Lengths, FftAgainstDft,
                         ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 20, 25, 30, 32, 40, 49, 60,
                                           64, 80, 100, 121, 128, 143, 160, 256, 343, 360, 512, 1000, 1021,
                                           1024, 2000, 2048, 2 * 1021, 4096, 7 * 8 * 8, 3 * 4 * 8, 5 * 16 * 8));

TEST(Fft, ConstantInput2048)
{
    const int n = 2048;
    // A constant puts everything in bin 0, n times the value, and leaves the other bins near zero.
    std::vector<TComplex> in(n, TComplex{0.75f, -0.25f}), out(n);
    FFT(in.data(), out.data(), n);
    EXPECT_NEAR(out[0].Re, 2048 * 0.75, 1e-3);
    EXPECT_NEAR(out[0].Im, 2048 * -0.25, 1e-3);
    for (int k = 1; k < n; ++k)
        ASSERT_LT(ComplexMagnitude(out[k]), 1e-3) << k;
}

TEST(Fft, ImpulseGivesOnesEverywhere)
{
    const int n = 2048;
    std::vector<TComplex> in(n, TComplex{0, 0}), out(n);
    // A unit impulse at sample 0 transforms to 1 in every bin.
    in[0] = {1, 0};
    FFT(in.data(), out.data(), n);
    for (int k = 0; k < n; ++k) {
        ASSERT_NEAR(out[k].Re, 1.0f, 1e-6) << k;
        ASSERT_NEAR(out[k].Im, 0.0f, 1e-6) << k;
    }
}

TEST(Fft, TenCycleCosine)
{
    const int n = 2048;
    const float amplitude = 0.5f;
    std::vector<TComplex> in(n), out(n);
    for (int j = 0; j < n; ++j)
        in[j] = {float(amplitude * std::cos(2.0 * M_PI * 10.0 * j / n)), 0.0f};
    FFT(in.data(), out.data(), n);
    // A real cosine of 10 cycles splits between bins 10 and n - 10 = 2038, each holding n/2 ×
    // amplitude = 512.
    EXPECT_NEAR(ComplexMagnitude(out[10]), 1024 * amplitude, 1e-3);
    EXPECT_NEAR(ComplexMagnitude(out[2038]), 1024 * amplitude, 1e-3);
    for (int k = 0; k < n; ++k) {
        if (k != 10 && k != 2038) {
            ASSERT_LT(ComplexMagnitude(out[k]), 1e-3) << k;
        }
    }
}

TEST(Fft, RealInputHasAMirroredSpectrum)
{
    // 1024 samples and 1024 zeros, as the spectrum analyser feeds it.
    const int n = 2048;
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<TComplex> in(n, TComplex{0, 0}), out(n);
    // Real input makes bin k the conjugate of bin n - k.
    for (int j = 0; j < 1024; ++j)
        in[j] = {float(byte(gen) - 128), 0.0f};
    FFT(in.data(), out.data(), n);
    EXPECT_LT(WorstError(in, out), 1e-5);
    for (int k = 1; k < n; ++k) {
        ASSERT_NEAR(out[k].Re, out[n - k].Re, 1e-2) << k;
        ASSERT_NEAR(out[k].Im, -out[n - k].Im, 1e-2) << k;
    }
}

TEST(Fft, LengthOneCopies)
{
    const TComplex in[1] = {{3.5f, -1.25f}};
    TComplex out[1] = {{0, 0}};
    // Length 1 is the identity.
    FFT(in, out, 1);
    EXPECT_EQ(out[0], in[0]);
}

TEST(Fft, LengthZeroDoesNothing)
{
    TComplex in[1] = {{1, 2}};
    TComplex out[1] = {{9, 9}};
    // Length 0 must touch neither array.
    FFT(in, out, 0);
    EXPECT_EQ(out[0], (TComplex{9, 9}));
    EXPECT_EQ(in[0], (TComplex{1, 2}));
}

TEST(Fft, PrimeFactorAboveTheLimitRaisesAndWritesNothing)
{
    const int n = 2 * 1031;
    std::vector<TComplex> in = RandomSignal(n, 3u);
    std::vector<TComplex> out(n, TComplex{42.0f, -42.0f});
    try {
        // 2 · 1031 has a prime factor of 1031, which raises an error before any output bin is
        // written.
        FFT(in.data(), out.data(), n);
        FAIL() << "no error raised";
    } catch (const FftError& e) {
        EXPECT_STREQ(e.what(),
                     "Prime factor for FFT length too large. Change value for cMaxPrimeFactor in FFTs unit");
    }
    for (const TComplex& c : out)
        ASSERT_EQ(c, (TComplex{42.0f, -42.0f}));

    // In place too: the input stays as it was.
    const std::vector<TComplex> saved = in;
    // The in-place call must leave its input as it was.
    EXPECT_THROW(FFT(in.data(), in.data(), n), FftError);
    EXPECT_EQ(in, saved);

    // The plan rejects 1031 at construction but accepts 1021.
    EXPECT_THROW(FftPlan{1031}, FftError);
    EXPECT_NO_THROW(FftPlan{1021});
}

TEST(FftPlan, ReusableAndSameAsFft)
{
    // A plan reports its length and the same factors as FftFactors.
    FftPlan plan(2048);
    EXPECT_EQ(plan.size(), 2048);
    EXPECT_EQ(plan.factors(), (std::vector<int>{4, 8, 8, 8}));
    const std::vector<TComplex> in = RandomSignal(2048, 11u);
    std::vector<TComplex> a(2048), b(2048);
    plan.transform(in.data(), a.data());
    FFT(in.data(), b.data(), 2048);
    EXPECT_EQ(a, b);
    // Reusing the plan on the same input gives identical bits.
    plan.transform(in.data(), b.data());
    EXPECT_EQ(a, b);
}

TEST(FftPlan, EveryInstructionSetGivesTheSameBits)
{
    for (int n : {2, 4, 8, 12, 16, 20, 30, 32, 40, 64, 80, 128, 160, 256, 320, 512, 640, 1000, 1024, 2048, 4096,
                  2 * 7 * 64, 7 * 11 * 16}) {
        // Best and Portable must agree bit for bit; Portable never uses AVX2.
        FftPlan best(n, FftInstructionSet::Best);
        FftPlan portable(n, FftInstructionSet::Portable);
        EXPECT_FALSE(portable.usesAvx2());
        const std::vector<TComplex> in = RandomSignal(n, 77u + unsigned(n));
        std::vector<TComplex> a(n), b(n);
        best.transform(in.data(), a.data());
        portable.transform(in.data(), b.data());
        ASSERT_EQ(a, b) << "n = " << n;
        EXPECT_LT(WorstError(in, b), 2e-6 * std::log2(double(n) + 1.0) + 1e-6) << "n = " << n;
    }
}

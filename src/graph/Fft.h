#pragma once
// Mixed-radix fast Fourier transform of any length whose largest prime factor
// is at most cMaxPrimeFactor.  Forward transform, no normalisation:
//   output[k] = sum_j input[j] * exp(-2*pi*i*j*k/n).
//
// The length is split into the radices 10, 8, 5, 4, 3, 2 (largest first),
// then into whatever primes remain; the input is put into digit-reversed
// order and one in-place pass per factor applies its twiddles and a radix
// kernel (special kernels for 2, 3, 4, 5, 8 and 10, a general one for odd
// primes).  Everything that depends only on the length (factors, the
// digit-reversal order, the twiddles, scratch space) lives in an FftPlan that
// is built once per length; FFT() keeps the plans of the last few lengths it
// saw, so repeated transforms of one length allocate nothing.

#include "graph/Complex.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

inline constexpr int cMaxPrimeFactor = 1021;
inline constexpr int cMaxFactorCount = 20;

inline constexpr const char* kFftPrimeFactorMessage =
    "Prime factor for FFT length too large. Change value for cMaxPrimeFactor in FFTs unit";

// Raised for a length that has a prime factor above cMaxPrimeFactor.
class FftError : public std::domain_error {
public:
    using std::domain_error::domain_error;
};

// The factors of n in the order the passes use them (2048 -> 4, 8, 8, 8;
// 1000 -> 10, 10, 10; 16 -> 4, 4; 1 -> 1).  Empty for n < 1.
std::vector<int> FftFactors(int n);

// Best: use AVX2 where the CPU has it.  Portable: the baseline instruction set
// only.  Both give bit-identical results.
enum class FftInstructionSet { Best, Portable };

struct FftPassJob;

class FftPlan {
public:
    // Throws FftError when n has a prime factor above cMaxPrimeFactor.
    explicit FftPlan(int n, FftInstructionSet set = FftInstructionSet::Best);

    int size() const { return m_n; }
    const std::vector<int>& factors() const { return m_factors; }
    bool usesAvx2() const { return m_avx2; }

    // input and output hold at least size() values; they may be the same
    // array.  Uses the plan's scratch space, so one plan serves one thread.
    void transform(const TComplex* input, TComplex* output);

private:
    struct Pass {
        int radix;
        int sofar;   // distance between the elements of one butterfly
        int remain;  // number of butterfly groups
        std::vector<float> twRe, twIm;      // [(q - 1) * sofar + d], q = 1 .. radix-1
        std::vector<float> trigRe, trigIm;  // general odd kernel only: exp(-2*pi*i*k/radix)
        void (*run)(const FftPassJob&) = nullptr;  // null: the general odd kernel
    };

    void generalPass(const Pass& pass, bool first, const TComplex* input);

    int m_n = 0;
    bool m_avx2 = false;
    std::vector<int> m_factors;
    std::vector<std::uint32_t> m_order;  // output i takes input m_order[i]
    std::vector<Pass> m_passes;
    std::vector<float> m_re, m_im;       // the data while the passes run
    std::vector<float> m_zRe, m_zIm;     // one butterfly of the general kernel
    std::vector<double> m_vRe, m_vIm, m_wRe, m_wIm;
};

// The transform with a cached plan for n.  n <= 0 does nothing.  A length
// with a prime factor above cMaxPrimeFactor throws FftError before anything
// is written, so the output keeps its contents.
void FFT(const TComplex* input, TComplex* output, int n);

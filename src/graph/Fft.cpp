#include "graph/Fft.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>

// How the passes run.  While they run, the data is held as two float arrays
// (real parts, imaginary parts).  In a pass the elements of one butterfly lie
// `sofar` apart, and the butterflies of neighbouring data offsets d are
// neighbours in memory, so a pass computes 4 (or, on CPUs with AVX2, 8)
// butterflies at once, one per vector lane, whenever sofar is a multiple of
// the lane count (s = 4 on AVX2: two groups of four, one per vector half).
// The first pass (elements 1 apart, no twiddles) reads the input in
// digit-reversed order straight from the input array, several butterflies at
// a time, and transposes their results into place; the last pass writes the
// interleaved output.  The permutation, the twiddles and the choice of pass
// functions are made once, when the plan is built.
//
// The kernels are written once, as templates over the value type (float or a
// vector of floats).  Each lane does the same single-precision operations in
// the same order whatever the vector width (no fused multiply-add), so every
// variant gives bit-identical results.

#if defined(__GNUC__) || defined(__clang__)
#define QD5_FFT_VECTORS 1
#define QD5_INLINE inline __attribute__((always_inline))
// 32-byte vectors are only returned from always-inlined functions.
#pragma GCC diagnostic ignored "-Wpsabi"
#else
#define QD5_INLINE inline
#endif

#if defined(QD5_FFT_VECTORS) && (defined(__x86_64__) || defined(__i386__))
#define QD5_FFT_AVX2 1
#define QD5_TARGET_AVX2 __attribute__((target("avx2")))
#endif

#if defined(__clang__)
#define QD5_UNROLL _Pragma("unroll")
#elif defined(__GNUC__)
#define QD5_UNROLL _Pragma("GCC unroll 16")
#else
#define QD5_UNROLL
#endif

struct FftPassJob {
    float* re;
    float* im;
    int sofar;
    int groups;
    const float* twRe;
    const float* twIm;
    const TComplex* input;         // first pass
    const std::uint32_t* order;    // first pass
    int inputStride;               // first pass: n / radix, the input distance of its elements
    int lastFactor;                // first pass: the last factor (its digit has input distance 1)
    TComplex* output;              // last pass
};

namespace {

#ifdef QD5_FFT_VECTORS
typedef float Vec2 __attribute__((vector_size(8)));
typedef float Vec4 __attribute__((vector_size(16)));
typedef float Vec8 __attribute__((vector_size(32)));
#endif

constexpr double kTwoPi = 6.283185307179586476925286766559;

// Kernel constants.
constexpr float c3_1 = -1.5f;          // cos(2pi/3) - 1
constexpr float c3_2 = 0.8660254f;     // sin(2pi/3)
constexpr float c5_1 = -1.25f;         // (cos(2pi/5) + cos(4pi/5)) / 2 - 1
constexpr float c5_2 = 0.5590170f;     // (cos(2pi/5) - cos(4pi/5)) / 2
constexpr float c5_3 = -0.9510565f;    // -sin(2pi/5)
constexpr float c5_4 = -1.5388417f;    // -(sin(2pi/5) + sin(4pi/5))
constexpr float c5_5 = 0.3632713f;     // sin(2pi/5) - sin(4pi/5)
constexpr float c8 = 0.70710677f;      // 1 / sqrt(2)

template <class V>
struct Cx {
    V re, im;
};

template <class V>
QD5_INLINE Cx<V> operator+(const Cx<V>& a, const Cx<V>& b) { return {a.re + b.re, a.im + b.im}; }
template <class V>
QD5_INLINE Cx<V> operator-(const Cx<V>& a, const Cx<V>& b) { return {a.re - b.re, a.im - b.im}; }
template <class V>
QD5_INLINE Cx<V> operator*(float x, const Cx<V>& a) { return {x * a.re, x * a.im}; }

template <class V>
QD5_INLINE V Load(const float* p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class V>
QD5_INLINE void Store(float* p, const V& v) { std::memcpy(p, &v, sizeof v); }

// ---- radix kernels: the length-R forward DFT of z, in place ----------------

template <class V>
QD5_INLINE void Kernel2(Cx<V>* z)
{
    const Cx<V> t = z[0] - z[1];
    z[0] = z[0] + z[1];
    z[1] = t;
}

template <class V>
QD5_INLINE void Kernel3(Cx<V>* z)
{
    const Cx<V> t1 = z[1] + z[2];
    const Cx<V> m2 = {c3_2 * (z[1].im - z[2].im), c3_2 * (z[2].re - z[1].re)};
    z[0] = z[0] + t1;
    const Cx<V> s1 = z[0] + c3_1 * t1;
    z[1] = s1 + m2;
    z[2] = s1 - m2;
}

template <class V>
QD5_INLINE void Kernel4(Cx<V>& z0, Cx<V>& z1, Cx<V>& z2, Cx<V>& z3)
{
    const Cx<V> t1 = z0 + z2;
    const Cx<V> t2 = z1 + z3;
    const Cx<V> m2 = z0 - z2;
    const Cx<V> m3 = {z1.im - z3.im, z3.re - z1.re};
    z0 = t1 + t2;
    z2 = t1 - t2;
    z1 = m2 + m3;
    z3 = m2 - m3;
}

template <class V>
QD5_INLINE void Kernel5(Cx<V>& z0, Cx<V>& z1, Cx<V>& z2, Cx<V>& z3, Cx<V>& z4)
{
    const Cx<V> t1 = z1 + z4;
    const Cx<V> t2 = z2 + z3;
    const Cx<V> t3 = z1 - z4;
    const Cx<V> t4 = z3 - z2;
    const Cx<V> t5 = t1 + t2;
    z0 = z0 + t5;
    const Cx<V> m1 = c5_1 * t5;
    const Cx<V> m2 = c5_2 * (t1 - t2);
    const Cx<V> m3 = {-c5_3 * (t3.im + t4.im), c5_3 * (t3.re + t4.re)};
    const Cx<V> m4 = {-c5_4 * t4.im, c5_4 * t4.re};
    const Cx<V> m5 = {-c5_5 * t3.im, c5_5 * t3.re};
    const Cx<V> s3 = m3 - m4;
    const Cx<V> s5 = m3 + m5;
    const Cx<V> s1 = z0 + m1;
    const Cx<V> s2 = s1 + m2;
    const Cx<V> s4 = s1 - m2;
    z1 = s2 + s3;
    z2 = s4 + s5;
    z3 = s4 - s5;
    z4 = s2 - s3;
}

template <class V>
QD5_INLINE void Kernel8(Cx<V>* z)
{
    Cx<V> a0 = z[0], a1 = z[2], a2 = z[4], a3 = z[6];
    Cx<V> b0 = z[1], b1 = z[3], b2 = z[5], b3 = z[7];
    Kernel4(a0, a1, a2, a3);
    Kernel4(b0, b1, b2, b3);
    b1 = {c8 * (b1.re + b1.im), c8 * (b1.im - b1.re)};
    b2 = {b2.im, -b2.re};
    b3 = {c8 * (b3.im - b3.re), -c8 * (b3.re + b3.im)};
    z[0] = a0 + b0;
    z[4] = a0 - b0;
    z[1] = a1 + b1;
    z[5] = a1 - b1;
    z[2] = a2 + b2;
    z[6] = a2 - b2;
    z[3] = a3 + b3;
    z[7] = a3 - b3;
}

template <class V>
QD5_INLINE void Kernel10(Cx<V>* z)
{
    Cx<V> a0 = z[0], a1 = z[2], a2 = z[4], a3 = z[6], a4 = z[8];
    Cx<V> b0 = z[5], b1 = z[7], b2 = z[9], b3 = z[1], b4 = z[3];
    Kernel5(a0, a1, a2, a3, a4);
    Kernel5(b0, b1, b2, b3, b4);
    z[0] = a0 + b0;
    z[5] = a0 - b0;
    z[6] = a1 + b1;
    z[1] = a1 - b1;
    z[2] = a2 + b2;
    z[7] = a2 - b2;
    z[8] = a3 + b3;
    z[3] = a3 - b3;
    z[4] = a4 + b4;
    z[9] = a4 - b4;
}

template <int R, class V>
QD5_INLINE void Kernel(Cx<V>* z)
{
    if constexpr (R == 2)
        Kernel2(z);
    else if constexpr (R == 3)
        Kernel3(z);
    else if constexpr (R == 4)
        Kernel4(z[0], z[1], z[2], z[3]);
    else if constexpr (R == 5)
        Kernel5(z[0], z[1], z[2], z[3], z[4]);
    else if constexpr (R == 8)
        Kernel8(z);
    else
        Kernel10(z);
}

// ---- lane shuffles --------------------------------------------------------------

#ifdef QD5_FFT_VECTORS
// Rows q = 0..3 of lanes l = 0..3 -> rows l of lanes q, stored at p + l*stride.
QD5_INLINE void StoreTransposed(float* p, int stride, Vec4 z0, Vec4 z1, Vec4 z2, Vec4 z3)
{
    const Vec4 t0 = __builtin_shufflevector(z0, z1, 0, 4, 1, 5);
    const Vec4 t1 = __builtin_shufflevector(z2, z3, 0, 4, 1, 5);
    const Vec4 t2 = __builtin_shufflevector(z0, z1, 2, 6, 3, 7);
    const Vec4 t3 = __builtin_shufflevector(z2, z3, 2, 6, 3, 7);
    Store<Vec4>(p, __builtin_shufflevector(t0, t1, 0, 1, 4, 5));
    Store<Vec4>(p + stride, __builtin_shufflevector(t0, t1, 2, 3, 6, 7));
    Store<Vec4>(p + 2 * stride, __builtin_shufflevector(t2, t3, 0, 1, 4, 5));
    Store<Vec4>(p + 3 * stride, __builtin_shufflevector(t2, t3, 2, 3, 6, 7));
}

// The same for eight lanes: each 128-bit half is transposed on its own.
QD5_INLINE void StoreTransposed(float* p, int stride, const Vec8& z0, const Vec8& z1, const Vec8& z2,
                                const Vec8& z3)
{
    const Vec8 t0 = __builtin_shufflevector(z0, z1, 0, 8, 1, 9, 4, 12, 5, 13);
    const Vec8 t1 = __builtin_shufflevector(z2, z3, 0, 8, 1, 9, 4, 12, 5, 13);
    const Vec8 t2 = __builtin_shufflevector(z0, z1, 2, 10, 3, 11, 6, 14, 7, 15);
    const Vec8 t3 = __builtin_shufflevector(z2, z3, 2, 10, 3, 11, 6, 14, 7, 15);
    const Vec8 r0 = __builtin_shufflevector(t0, t1, 0, 1, 8, 9, 4, 5, 12, 13);
    const Vec8 r1 = __builtin_shufflevector(t0, t1, 2, 3, 10, 11, 6, 7, 14, 15);
    const Vec8 r2 = __builtin_shufflevector(t2, t3, 0, 1, 8, 9, 4, 5, 12, 13);
    const Vec8 r3 = __builtin_shufflevector(t2, t3, 2, 3, 10, 11, 6, 7, 14, 15);
    Store<Vec4>(p, __builtin_shufflevector(r0, r0, 0, 1, 2, 3));
    Store<Vec4>(p + stride, __builtin_shufflevector(r1, r1, 0, 1, 2, 3));
    Store<Vec4>(p + 2 * stride, __builtin_shufflevector(r2, r2, 0, 1, 2, 3));
    Store<Vec4>(p + 3 * stride, __builtin_shufflevector(r3, r3, 0, 1, 2, 3));
    Store<Vec4>(p + 4 * stride, __builtin_shufflevector(r0, r0, 4, 5, 6, 7));
    Store<Vec4>(p + 5 * stride, __builtin_shufflevector(r1, r1, 4, 5, 6, 7));
    Store<Vec4>(p + 6 * stride, __builtin_shufflevector(r2, r2, 4, 5, 6, 7));
    Store<Vec4>(p + 7 * stride, __builtin_shufflevector(r3, r3, 4, 5, 6, 7));
}

// Lanes of real and imaginary parts -> interleaved complex values at p.
QD5_INLINE void StoreInterleaved(float* p, Vec4 re, Vec4 im)
{
    Store<Vec4>(p, __builtin_shufflevector(re, im, 0, 4, 1, 5));
    Store<Vec4>(p + 4, __builtin_shufflevector(re, im, 2, 6, 3, 7));
}

QD5_INLINE void StoreInterleaved(float* p, const Vec8& re, const Vec8& im)
{
    Store<Vec8>(p, __builtin_shufflevector(re, im, 0, 8, 1, 9, 2, 10, 3, 11));
    Store<Vec8>(p + 8, __builtin_shufflevector(re, im, 4, 12, 5, 13, 6, 14, 7, 15));
}

// Consecutive complex values at p -> lanes of real and imaginary parts.
QD5_INLINE Cx<Vec4> LoadDeinterleaved4(const TComplex* p)
{
    const Vec4 a = Load<Vec4>(&p[0].Re);
    const Vec4 b = Load<Vec4>(&p[2].Re);
    return {__builtin_shufflevector(a, b, 0, 2, 4, 6), __builtin_shufflevector(a, b, 1, 3, 5, 7)};
}

QD5_INLINE Cx<Vec8> LoadDeinterleaved8(const TComplex* p)
{
    const Vec8 a = Load<Vec8>(&p[0].Re);
    const Vec8 b = Load<Vec8>(&p[4].Re);
    return {__builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14),
            __builtin_shufflevector(a, b, 1, 3, 5, 7, 9, 11, 13, 15)};
}

template <class V>
QD5_INLINE Cx<V> LoadDeinterleaved(const TComplex* p)
{
    if constexpr (sizeof(V) == sizeof(Vec8))
        return LoadDeinterleaved8(p);
    else
        return LoadDeinterleaved4(p);
}

// Two complex values as (re_a, im_a, re_b, im_b).
QD5_INLINE Vec4 LoadTwo(const TComplex* a, const TComplex* b)
{
    const Vec2 x = Load<Vec2>(&a->Re);
    const Vec2 y = Load<Vec2>(&b->Re);
    return __builtin_shufflevector(x, y, 0, 1, 2, 3);
}

QD5_INLINE Vec8 Concat(Vec4 a, Vec4 b) { return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7); }
QD5_INLINE Vec4 LowHalf(const Vec8& v) { return __builtin_shufflevector(v, v, 0, 1, 2, 3); }
QD5_INLINE Vec4 HighHalf(const Vec8& v) { return __builtin_shufflevector(v, v, 4, 5, 6, 7); }
#endif

// ---- passes ---------------------------------------------------------------------

// The first pass: butterfly h takes input order[h*R + q] = order[h*R] + q*n/R,
// q = 0 .. R-1, and writes its results to h*R + q.
template <int R>
QD5_INLINE void ScalarFirstButterfly(const FftPassJob& j, int h)
{
    const TComplex* in = j.input + j.order[h * R];
    Cx<float> z[R];
    QD5_UNROLL
    for (int q = 0; q < R; ++q) {
        const TComplex c = in[q * j.inputStride];
        z[q] = {c.Re, c.Im};
    }
    Kernel<R>(z);
    QD5_UNROLL
    for (int q = 0; q < R; ++q) {
        j.re[h * R + q] = z[q].re;
        j.im[h * R + q] = z[q].im;
    }
}

// Stores the results of the butterflies in the lanes of z; lane l's results
// go to p + l*stride + q.
template <int R, class V>
QD5_INLINE void StoreLanes(float* pr, float* pi, int stride, const Cx<V>* z)
{
#ifdef QD5_FFT_VECTORS
    if constexpr (R % 4 == 0) {
        QD5_UNROLL
        for (int q = 0; q < R; q += 4) {
            StoreTransposed(pr + q, stride, z[q].re, z[q + 1].re, z[q + 2].re, z[q + 3].re);
            StoreTransposed(pi + q, stride, z[q].im, z[q + 1].im, z[q + 2].im, z[q + 3].im);
        }
    } else {
        constexpr int lanes = int(sizeof(V) / sizeof(float));
        QD5_UNROLL
        for (int q = 0; q < R; ++q) {
            QD5_UNROLL
            for (int l = 0; l < lanes; ++l) {
                pr[l * stride + q] = z[q].re[l];
                pi[l * stride + q] = z[q].im[l];
            }
        }
    }
#endif
}

// Butterflies side by side in the lanes of V.  The input digit of the last
// factor has distance 1, so the butterflies that differ only in it read
// neighbouring input values: lane l takes butterfly h + l*topStride, and
// each of its elements comes from a plain load of consecutive values.  Needs
// at least two factors and a last factor that is a multiple of the lanes.
template <int R, class V>
QD5_INLINE void FirstPassContiguousOf(const FftPassJob& j)
{
#ifdef QD5_FFT_VECTORS
    constexpr int lanes = int(sizeof(V) / sizeof(float));
    const int topStride = j.groups / j.lastFactor;
    for (int low = 0; low < topStride; ++low) {
        for (int top = 0; top < j.lastFactor; top += lanes) {
            const int h = low + top * topStride;
            const TComplex* in = j.input + j.order[h * R];
            Cx<V> z[R];
            QD5_UNROLL
            for (int q = 0; q < R; ++q)
                z[q] = LoadDeinterleaved<V>(in + q * j.inputStride);
            Kernel<R>(z);
            StoreLanes<R, V>(j.re + h * R, j.im + h * R, topStride * R, z);
        }
    }
#else
    for (int h = 0; h < j.groups; ++h)
        ScalarFirstButterfly<R>(j, h);
#endif
}

// Any length: four neighbouring butterflies at once, gathered pairwise.
template <int R>
QD5_INLINE void FirstPassOf(const FftPassJob& j)
{
    int h = 0;
#ifdef QD5_FFT_VECTORS
    for (; h + 4 <= j.groups; h += 4) {
        const TComplex* in0 = j.input + j.order[h * R];
        const TComplex* in1 = j.input + j.order[(h + 1) * R];
        const TComplex* in2 = j.input + j.order[(h + 2) * R];
        const TComplex* in3 = j.input + j.order[(h + 3) * R];
        Cx<Vec4> z[R];
        QD5_UNROLL
        for (int q = 0; q < R; ++q) {
            const int k = q * j.inputStride;
            const Vec4 p01 = LoadTwo(in0 + k, in1 + k);
            const Vec4 p23 = LoadTwo(in2 + k, in3 + k);
            z[q] = {__builtin_shufflevector(p01, p23, 0, 2, 4, 6), __builtin_shufflevector(p01, p23, 1, 3, 5, 7)};
        }
        Kernel<R>(z);
        StoreLanes<R, Vec4>(j.re + h * R, j.im + h * R, R, z);
    }
#endif
    for (; h < j.groups; ++h)
        ScalarFirstButterfly<R>(j, h);
}

// A pass with twiddles: butterfly (h, d) takes the elements h*s*R + d + q*s,
// q = 0 .. R-1, multiplies element q by tw[(q-1)*s + d] and applies the kernel.
// V is float (one d at a time) or a vector (as many neighbouring d as it has
// lanes; s is a multiple of that).  The last pass writes its results straight
// into the interleaved output.
template <int R, class V, bool ToOutput>
QD5_INLINE void TwiddlePassOf(const FftPassJob& j)
{
    constexpr int lanes = int(sizeof(V) / sizeof(float));
    const int s = j.sofar;
    const int span = s * R;
    for (int h = 0; h < j.groups; ++h) {
        float* br = j.re + h * span;
        float* bi = j.im + h * span;
        for (int d = 0; d < s; d += lanes) {
            Cx<V> z[R];
            z[0] = {Load<V>(br + d), Load<V>(bi + d)};
            QD5_UNROLL
            for (int q = 1; q < R; ++q) {
                const V xr = Load<V>(br + q * s + d);
                const V xi = Load<V>(bi + q * s + d);
                const V wr = Load<V>(j.twRe + (q - 1) * s + d);
                const V wi = Load<V>(j.twIm + (q - 1) * s + d);
                z[q] = {xr * wr - xi * wi, xi * wr + xr * wi};
            }
            Kernel<R>(z);
            QD5_UNROLL
            for (int q = 0; q < R; ++q) {
                if constexpr (!ToOutput) {
                    Store<V>(br + q * s + d, z[q].re);
                    Store<V>(bi + q * s + d, z[q].im);
                } else if constexpr (lanes == 1) {
                    j.output[h * span + q * s + d] = {z[q].re, z[q].im};
                } else {
#ifdef QD5_FFT_VECTORS
                    StoreInterleaved(reinterpret_cast<float*>(j.output + h * span + q * s + d), z[q].re, z[q].im);
#endif
                }
            }
        }
    }
}

#ifdef QD5_FFT_VECTORS
// The same for s = 4 with eight lanes: the low half of a vector holds the four
// butterflies of group h, the high half those of group h + 1 (even group count).
template <int R, bool ToOutput>
QD5_INLINE void TwiddlePassPairedOf(const FftPassJob& j)
{
    constexpr int s = 4;
    constexpr int span = s * R;
    for (int h = 0; h < j.groups; h += 2) {
        float* br = j.re + h * span;
        float* bi = j.im + h * span;
        Cx<Vec8> z[R];
        z[0] = {Concat(Load<Vec4>(br), Load<Vec4>(br + span)), Concat(Load<Vec4>(bi), Load<Vec4>(bi + span))};
        QD5_UNROLL
        for (int q = 1; q < R; ++q) {
            const Vec8 xr = Concat(Load<Vec4>(br + q * s), Load<Vec4>(br + span + q * s));
            const Vec8 xi = Concat(Load<Vec4>(bi + q * s), Load<Vec4>(bi + span + q * s));
            const Vec4 w4r = Load<Vec4>(j.twRe + (q - 1) * s);
            const Vec4 w4i = Load<Vec4>(j.twIm + (q - 1) * s);
            const Vec8 wr = Concat(w4r, w4r);
            const Vec8 wi = Concat(w4i, w4i);
            z[q] = {xr * wr - xi * wi, xi * wr + xr * wi};
        }
        Kernel<R>(z);
        QD5_UNROLL
        for (int q = 0; q < R; ++q) {
            if constexpr (!ToOutput) {
                Store<Vec4>(br + q * s, LowHalf(z[q].re));
                Store<Vec4>(br + span + q * s, HighHalf(z[q].re));
                Store<Vec4>(bi + q * s, LowHalf(z[q].im));
                Store<Vec4>(bi + span + q * s, HighHalf(z[q].im));
            } else {
                StoreInterleaved(reinterpret_cast<float*>(j.output + h * span + q * s), LowHalf(z[q].re),
                                 LowHalf(z[q].im));
                StoreInterleaved(reinterpret_cast<float*>(j.output + (h + 1) * span + q * s), HighHalf(z[q].re),
                                 HighHalf(z[q].im));
            }
        }
    }
}
#endif

void Interleave(const float* re, const float* im, TComplex* out, int n)
{
    int i = 0;
#ifdef QD5_FFT_VECTORS
    for (; i + 4 <= n; i += 4)
        StoreInterleaved(reinterpret_cast<float*>(out + i), Load<Vec4>(re + i), Load<Vec4>(im + i));
#endif
    for (; i < n; ++i)
        out[i] = {re[i], im[i]};
}

// ---- the pass functions, per instruction set ------------------------------------

using PassFn = void (*)(const FftPassJob&);

// What a pass looks like, for choosing its function.
struct PassShape {
    int radix;
    int sofar;
    int groups;
    int lastFactor;
    bool first;
    bool last;
    bool avx2;
};

template <int R>
void FirstPass(const FftPassJob& j) { FirstPassOf<R>(j); }

template <int R, class V, bool ToOutput>
void TwiddlePass(const FftPassJob& j) { TwiddlePassOf<R, V, ToOutput>(j); }

#ifdef QD5_FFT_VECTORS
template <int R, class V>
void FirstPassContiguous(const FftPassJob& j) { FirstPassContiguousOf<R, V>(j); }
#endif

#ifdef QD5_FFT_AVX2
template <int R>
QD5_TARGET_AVX2 void FirstPassAvx2(const FftPassJob& j) { FirstPassOf<R>(j); }

template <int R, class V>
QD5_TARGET_AVX2 void FirstPassContiguousAvx2(const FftPassJob& j) { FirstPassContiguousOf<R, V>(j); }

template <int R, class V, bool ToOutput>
QD5_TARGET_AVX2 void TwiddlePassAvx2(const FftPassJob& j) { TwiddlePassOf<R, V, ToOutput>(j); }

template <int R, bool ToOutput>
QD5_TARGET_AVX2 void TwiddlePassPairedAvx2(const FftPassJob& j) { TwiddlePassPairedOf<R, ToOutput>(j); }

bool CpuHasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

template <int R>
PassFn SelectFirstPass(const PassShape& p)
{
    // The contiguous loads need a second factor behind this one.
    const bool contiguous = !p.last;
#ifdef QD5_FFT_AVX2
    if (p.avx2) {
        if (contiguous && p.lastFactor % 8 == 0)
            return &FirstPassContiguousAvx2<R, Vec8>;
        if (contiguous && p.lastFactor % 4 == 0)
            return &FirstPassContiguousAvx2<R, Vec4>;
        return &FirstPassAvx2<R>;
    }
#endif
#ifdef QD5_FFT_VECTORS
    if (contiguous && p.lastFactor % 4 == 0)
        return &FirstPassContiguous<R, Vec4>;
#endif
    (void)contiguous;
    return &FirstPass<R>;
}

template <int R, bool ToOutput>
PassFn SelectTwiddlePass(const PassShape& p)
{
#ifdef QD5_FFT_AVX2
    if (p.avx2) {
        if (p.sofar % 8 == 0)
            return &TwiddlePassAvx2<R, Vec8, ToOutput>;
        if (p.sofar == 4 && p.groups % 2 == 0)
            return &TwiddlePassPairedAvx2<R, ToOutput>;
        if (p.sofar % 4 == 0)
            return &TwiddlePassAvx2<R, Vec4, ToOutput>;
    }
#endif
#ifdef QD5_FFT_VECTORS
    if (p.sofar % 4 == 0)
        return &TwiddlePass<R, Vec4, ToOutput>;
#endif
    return &TwiddlePass<R, float, ToOutput>;
}

template <int R>
PassFn SelectPass(const PassShape& p)
{
    if (p.first)
        return SelectFirstPass<R>(p);
    return p.last ? SelectTwiddlePass<R, true>(p) : SelectTwiddlePass<R, false>(p);
}

// The pass function for the special kernels; null for the general odd kernel.
PassFn SelectPass(const PassShape& p)
{
    switch (p.radix) {
    case 2: return SelectPass<2>(p);
    case 3: return SelectPass<3>(p);
    case 4: return SelectPass<4>(p);
    case 5: return SelectPass<5>(p);
    case 8: return SelectPass<8>(p);
    case 10: return SelectPass<10>(p);
    default: return nullptr;
    }
}

} // namespace

// ---- factors and plan -------------------------------------------------------

std::vector<int> FftFactors(int n)
{
    std::vector<int> f;
    if (n < 1)
        return f;
    if (n == 1) {
        f.push_back(1);
        return f;
    }
    static constexpr int kRadices[] = {10, 8, 5, 4, 3, 2};
    int rest = n;
    std::size_t j = 0;
    while (rest > 1 && j < std::size(kRadices)) {
        if (rest % kRadices[j] == 0) {
            f.push_back(kRadices[j]);
            rest /= kRadices[j];
        } else {
            ++j;
        }
    }
    // 8 x 2 becomes 4 x 4.
    if (f.size() >= 2 && f.back() == 2) {
        for (int i = int(f.size()) - 2; i >= 0; --i) {
            if (f[i] == 8) {
                f[i] = 4;
                f.back() = 4;
                break;
            }
        }
    }
    // What is left has no factor 2, 3 or 5: trial division, then the last prime.
    if (rest > 1) {
        const int limit = int(std::sqrt(double(rest)));
        for (int k = 2; k <= limit; ++k) {
            while (rest % k == 0) {
                f.push_back(k);
                rest /= k;
            }
        }
        if (rest > 1)
            f.push_back(rest);
    }
    // An int has at most 19 factors (3^19), within cMaxFactorCount.
    std::reverse(f.begin(), f.end());
    return f;
}

FftPlan::FftPlan(int n, FftInstructionSet set)
    : m_n(n), m_factors(FftFactors(n))
{
    if (n < 1)
        return;
    if (*std::max_element(m_factors.begin(), m_factors.end()) > cMaxPrimeFactor)
        throw FftError(kFftPrimeFactorMessage);
#ifdef QD5_FFT_AVX2
    m_avx2 = set == FftInstructionSet::Best && CpuHasAvx2();
#endif
    (void)set;

    // 1-based tables: f[1..m], sofar[1..m], remain[0..m].
    const int m = int(m_factors.size());
    std::vector<int> f(m + 2, 1), sofar(m + 2, 1), remain(m + 2, 1), counter(m + 2, 0);
    for (int i = 1; i <= m; ++i)
        f[i] = m_factors[i - 1];
    remain[0] = n;
    remain[1] = n / f[1];
    for (int i = 2; i <= m; ++i) {
        sofar[i] = sofar[i - 1] * f[i - 1];
        remain[i] = remain[i - 1] / f[i];
    }

    // Digit-reversed order: a mixed-radix counter over the factors.
    m_order.resize(n);
    std::uint32_t k = 0;
    for (int i = 0; i < n - 1; ++i) {
        m_order[i] = k;
        int j = 1;
        k += remain[1];
        ++counter[1];
        while (counter[j] >= f[j]) {
            counter[j] = 0;
            k += remain[j + 1] - remain[j - 1];
            ++j;
            ++counter[j];
        }
    }
    m_order[n - 1] = std::uint32_t(n - 1);

    int generalMax = 0;
    for (int i = 1; i <= m; ++i) {
        Pass p;
        p.radix = f[i];
        p.sofar = sofar[i];
        p.remain = remain[i];
        const int s = p.sofar, r = p.radix;
        if (s > 1) {
            // Twiddle of element q of the butterflies at offset d: exp(-2 pi i q d / (s r)).
            p.twRe.resize(std::size_t(r - 1) * s);
            p.twIm.resize(std::size_t(r - 1) * s);
            const long long span = (long long)s * r;
            for (int q = 1; q < r; ++q) {
                for (int d = 0; d < s; ++d) {
                    const double a = kTwoPi * double((long long)q * d % span) / double(span);
                    p.twRe[std::size_t(q - 1) * s + d] = float(std::cos(a));
                    p.twIm[std::size_t(q - 1) * s + d] = float(-std::sin(a));
                }
            }
        }
        p.run = SelectPass(PassShape{r, s, p.remain, f[m], i == 1, i == m, m_avx2});
        if (r > 1 && !p.run) {
            p.trigRe.resize(r);
            p.trigIm.resize(r);
            for (int t = 0; t < r; ++t) {
                const double a = kTwoPi * t / r;
                p.trigRe[t] = float(std::cos(a));
                p.trigIm[t] = float(-std::sin(a));
            }
            generalMax = std::max(generalMax, r);
        }
        m_passes.push_back(std::move(p));
    }

    m_re.resize(n);
    m_im.resize(n);
    if (generalMax > 0) {
        m_zRe.resize(generalMax);
        m_zIm.resize(generalMax);
        m_vRe.resize(generalMax);
        m_vIm.resize(generalMax);
        m_wRe.resize(generalMax);
        m_wIm.resize(generalMax);
    }
}

// The kernel for an odd prime radix r: the outputs j and r-j share the sums
// over the symmetric and antisymmetric parts v and w of the inputs.
void FftPlan::generalPass(const Pass& p, bool first, const TComplex* input)
{
    const int r = p.radix, s = p.sofar, h = (r + 1) / 2;
    float* zr = m_zRe.data();
    float* zi = m_zIm.data();
    double* vr = m_vRe.data();
    double* vi = m_vIm.data();
    double* wr = m_wRe.data();
    double* wi = m_wIm.data();
    const float* tr = p.trigRe.data();
    const float* ti = p.trigIm.data();
    for (int grp = 0; grp < p.remain; ++grp) {
        for (int d = 0; d < s; ++d) {
            const int base = grp * s * r + d;
            for (int q = 0; q < r; ++q) {
                if (first) {
                    const TComplex c = input[m_order[base + q]];
                    zr[q] = c.Re;
                    zi[q] = c.Im;
                } else {
                    zr[q] = m_re[base + q * s];
                    zi[q] = m_im[base + q * s];
                }
            }
            if (s > 1 && d > 0) {
                for (int q = 1; q < r; ++q) {
                    const float xr = zr[q], xi = zi[q];
                    const float cr = p.twRe[std::size_t(q - 1) * s + d];
                    const float ci = p.twIm[std::size_t(q - 1) * s + d];
                    zr[q] = xr * cr - xi * ci;
                    zi[q] = xi * cr + xr * ci;
                }
            }
            double sumV = 0, sumW = 0;
            for (int j = 1; j < h; ++j) {
                vr[j] = double(zr[j]) + zr[r - j];
                vi[j] = double(zi[j]) - zi[r - j];
                wr[j] = double(zr[j]) - zr[r - j];
                wi[j] = double(zi[j]) + zi[r - j];
                sumV += vr[j];
                sumW += wi[j];
            }
            for (int j = 1; j < h; ++j) {
                double ar = zr[0], ai = zi[0], br = zr[0], bi = zi[0];
                int k = j;  // i * j mod r
                for (int i = 1; i < h; ++i) {
                    const double rr = tr[k] * vr[i];
                    const double ii = ti[k] * vi[i];
                    const double ri = tr[k] * wi[i];
                    const double ir = ti[k] * wr[i];
                    br += rr + ii;
                    bi += ri - ir;
                    ar += rr - ii;
                    ai += ri + ir;
                    k += j;
                    if (k >= r)
                        k -= r;
                }
                m_re[base + j * s] = float(ar);
                m_im[base + j * s] = float(ai);
                m_re[base + (r - j) * s] = float(br);
                m_im[base + (r - j) * s] = float(bi);
            }
            m_re[base] = float(zr[0] + sumV);
            m_im[base] = float(zi[0] + sumW);
        }
    }
}

void FftPlan::transform(const TComplex* input, TComplex* output)
{
    if (m_n < 1)
        return;
    if (m_n == 1) {
        output[0] = input[0];
        return;
    }
    const std::size_t last = m_passes.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        const Pass& p = m_passes[i];
        if (p.run) {
            const FftPassJob job{m_re.data(),    m_im.data(), p.sofar, p.remain,  p.twRe.data(), p.twIm.data(),
                                 input,          m_order.data(), m_n / p.radix, m_factors.back(), output};
            p.run(job);
        } else {
            generalPass(p, i == 0, input);
            if (i == last)
                Interleave(m_re.data(), m_im.data(), output, m_n);
        }
    }
    if (last == 0 && m_passes[0].run)
        Interleave(m_re.data(), m_im.data(), output, m_n);  // one pass: it wrote the scratch
}

// ---- cached plans -------------------------------------------------------------

namespace {

FftPlan& CachedPlan(int n)
{
    // Most recently used first; a handful of lengths is plenty (the spectrum
    // uses one).
    constexpr std::size_t kKeep = 4;
    thread_local std::vector<std::unique_ptr<FftPlan>> plans;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        if (plans[i]->size() == n) {
            if (i != 0)
                std::rotate(plans.begin(), plans.begin() + i, plans.begin() + i + 1);
            return *plans.front();
        }
    }
    auto plan = std::make_unique<FftPlan>(n);  // throws before the cache changes
    if (plans.size() == kKeep)
        plans.pop_back();
    plans.insert(plans.begin(), std::move(plan));
    return *plans.front();
}

} // namespace

void FFT(const TComplex* input, TComplex* output, int n)
{
    if (n <= 0)
        return;
    CachedPlan(n).transform(input, output);
}

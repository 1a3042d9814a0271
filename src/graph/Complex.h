/*
 * Complex arithmetic on the plain TComplex value type: named constexpr functions for add,
 * subtract, multiply and scale, a magnitude, and operators that forward to them.
 */
#pragma once
// TComplex: a complex number as two single-precision fields, Re then Im
// (8 bytes, no padding), the element type of the FFT's arrays.

#include <cmath>

struct TComplex {
    float Re;
    float Im;
};

// Compilation fails if the struct gains padding or a field, so an array of TComplex stays
// interleaved Re, Im floats.
static_assert(sizeof(TComplex) == 8, "TComplex is two packed floats");

constexpr TComplex ComplexMake(float re, float im) { return {re, im}; }

constexpr TComplex ComplexAdd(TComplex a, TComplex b) { return {a.Re + b.Re, a.Im + b.Im}; }

constexpr TComplex ComplexSubtract(TComplex a, TComplex b) { return {a.Re - b.Re, a.Im - b.Im}; }

constexpr TComplex ComplexMultiply(TComplex a, TComplex b)
{
    // (a+bi)(c+di) = (ac−bd) + (bc+ad)i; for example, (1+2i)(3+4i) gives −5+10i.
    return {a.Re * b.Re - a.Im * b.Im, a.Im * b.Re + a.Re * b.Im};
}

constexpr TComplex ComplexScale(TComplex a, float x) { return {x * a.Re, x * a.Im}; }

// Not constexpr because std::sqrt is not; 3+4i gives 5.
inline float ComplexMagnitude(TComplex a) { return std::sqrt(a.Re * a.Re + a.Im * a.Im); }

constexpr TComplex operator+(TComplex a, TComplex b) { return ComplexAdd(a, b); }
constexpr TComplex operator-(TComplex a, TComplex b) { return ComplexSubtract(a, b); }
constexpr TComplex operator*(TComplex a, TComplex b) { return ComplexMultiply(a, b); }
// Only scalar-times-complex is defined; a float on the right has no overload.
constexpr TComplex operator*(float x, TComplex a) { return ComplexScale(a, x); }
// Exact float comparison with no tolerance.
constexpr bool operator==(TComplex a, TComplex b) { return a.Re == b.Re && a.Im == b.Im; }

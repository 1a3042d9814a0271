#pragma once
// The EQ band types and the crossover types as the whole editor uses them: the
// stored type values, the combo-box items, the band type selector labels, and
// the filter sections each crossover type is made of.  Also the CurveCode that
// selects what one response curve shows.

#include <QStringList>

#include <array>
#include <cstdint>
#include <string_view>

// ---- EQ band types --------------------------------------------------------

enum BandType : int {
    kBandBypass = 0,
    kBandPeaking = 1,
    kBandLowShelf = 2,
    kBandHighShelf = 3,
};

inline constexpr int kBandTypeCount = 4;

struct BandTypeInfo {
    int value;                   // stored value of a band's type parameter
    std::string_view item;       // combo item of most band type boxes
    std::string_view longItem;   // combo item of MusModeBox12, MicModeBox13, MicModeBox17
    std::string_view selector;   // type selector label on the channel panels
};

// clang-format off
inline constexpr std::array<BandTypeInfo, kBandTypeCount> kBandTypes = {{
    {kBandBypass,    "BYPSS", "Bypass", "BP"},
    {kBandPeaking,   "PEQ",   "PEQ",    "P"},
    {kBandLowShelf,  "LSEQ",  "LSEQ",   "LS"},
    {kBandHighShelf, "HSEQ",  "HSEQ",   "HS"},
}};
// clang-format on

// The three band type boxes whose first item reads "Bypass" instead of "BYPSS".
inline constexpr std::array<std::string_view, 3> kLongBypassBandBoxes = {
    "MusModeBox12", "MicModeBox13", "MicModeBox17"};

bool UsesLongBypassItem(std::string_view comboName);

// The four items of the band type combo box with that object name.
QStringList BandTypeComboItems(std::string_view comboName);

// Type selector label for a band type value ("BP", "P", "LS", "HS"); empty for
// a value outside 0..3.
std::string_view BandTypeSelectorLabel(int bandType);

// ---- crossover types ------------------------------------------------------

inline constexpr int kCrossoverTypeCount = 13;

// One filter section of a crossover; each is a prototype biquad (or the
// one-pole first-order section) differing only in its damping.
enum class SectionKind : std::uint8_t {
    Flat,
    FirstOrder,
    Bessel,           // pair with Q = 1/sqrt(3)
    Butterworth,      // pair with Q = 1/sqrt(2)
    Order4Pair0,      // pole pair 0 of a 4th-order Butterworth, Q ~ 1.3066
    Order4Pair1,      // pole pair 1 of a 4th-order Butterworth, Q ~ 0.5412
    Order3Pair0,      // pole pair 0 of a 3rd-order Butterworth, Q = 1
};

struct CrossoverSection {
    SectionKind kind;
    int count;  // how many times its dB curve is added (0: unused entry)
};

struct CrossoverTypeInfo {
    std::string_view item;  // combo item (note the trailing blank of "6dB 1st ")
    int sectionCount;
    std::array<CrossoverSection, 2> sections;
};

// A crossover's curve is the sum in dB of its sections, each counted `count`
// times ("Bessel pair + 2 x Bessel pair" is Bessel x 3, "2 x (order-3 pair 0 +
// first-order)" is order-3 pair 0 x 2 + first-order x 2).
// clang-format off
inline constexpr std::array<CrossoverTypeInfo, kCrossoverTypeCount> kCrossoverTypes = {{
    /*  0 */ {"Bypass",           1, {{{SectionKind::Flat, 1},        {SectionKind::Flat, 0}}}},
    /*  1 */ {"6dB 1st ",         1, {{{SectionKind::FirstOrder, 1},  {SectionKind::Flat, 0}}}},
    /*  2 */ {"12dB Bessel",      1, {{{SectionKind::Bessel, 1},      {SectionKind::Flat, 0}}}},
    /*  3 */ {"12dB Butterworth", 1, {{{SectionKind::Butterworth, 1}, {SectionKind::Flat, 0}}}},
    /*  4 */ {"12dB Link-Riley",  1, {{{SectionKind::FirstOrder, 2},  {SectionKind::Flat, 0}}}},
    /*  5 */ {"18dB Bessel",      2, {{{SectionKind::Bessel, 1},      {SectionKind::FirstOrder, 1}}}},
    /*  6 */ {"18dB Butterworth", 2, {{{SectionKind::Butterworth, 1}, {SectionKind::FirstOrder, 1}}}},
    /*  7 */ {"24dB Bessel",      1, {{{SectionKind::Bessel, 2},      {SectionKind::Flat, 0}}}},
    /*  8 */ {"24dB Butterworth", 2, {{{SectionKind::Order4Pair0, 1}, {SectionKind::Order4Pair1, 1}}}},
    /*  9 */ {"24dB Link-Riley",  1, {{{SectionKind::Butterworth, 2}, {SectionKind::Flat, 0}}}},
    /* 10 */ {"36dB Bessel",      1, {{{SectionKind::Bessel, 3},      {SectionKind::Flat, 0}}}},
    /* 11 */ {"36dB Butterworth", 2, {{{SectionKind::Order4Pair0, 1}, {SectionKind::Order4Pair1, 2}}}},
    /* 12 */ {"36dB Link-Riley",  2, {{{SectionKind::Order3Pair0, 2}, {SectionKind::FirstOrder, 2}}}},
}};
// clang-format on

// The 13 crossover type boxes; all carry the same items.
inline constexpr std::array<std::string_view, 13> kCrossoverTypeBoxes = {
    "MusHPTypeBox",  "MusLPTypeBox",  "MicHPTypeBox", "MicLPTypeBox", "EchoHPTypeBox",
    "EchoLPTypeBox", "RvbHPTypeBox",  "RvbLPTypeBox", "MainHPTypeBox", "MainLPTypeBox",
    "RECHPTypeBox",  "RECLPTypeBox",  "MusHP2TypeBox"};

QStringList CrossoverComboItems();

// ---- curve codes ----------------------------------------------------------

// One byte: 0..3 an EQ band of that type (other values below 100 are flat),
// 100..199 a high-pass crossover, 200..255 a low-pass crossover; the crossover
// type is the code modulo 20.
using CurveCode = std::uint8_t;

inline constexpr CurveCode kHighPassCodeBase = 100;
inline constexpr CurveCode kLowPassCodeBase = 200;

constexpr bool IsBandCode(CurveCode code) { return code < kHighPassCodeBase; }
constexpr bool IsHighPassCode(CurveCode code) { return code >= kHighPassCodeBase && code < kLowPassCodeBase; }
constexpr bool IsLowPassCode(CurveCode code) { return code >= kLowPassCodeBase; }
constexpr int CrossoverTypeOfCode(CurveCode code) { return code % 20; }
constexpr CurveCode HighPassCode(int crossoverType) { return CurveCode(kHighPassCodeBase + crossoverType); }
constexpr CurveCode LowPassCode(int crossoverType) { return CurveCode(kLowPassCodeBase + crossoverType); }

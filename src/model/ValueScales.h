#pragma once
// Value kinds: how a stored index is limited and shown.
//
// Every parameter is stored as a small non-negative index.  The control that
// shows it carries a ValueKind (0..29) in its binding; the kind gives the range
// the index is clamped to and the rule that turns it into text (a linear
// formula with a decimal pattern, or a lookup in one of the fixed tables),
// with the unit appended without a space.  ParseDisplayValue is the way back
// from a typed number to an index for the EQ edits.

#include <QString>

#include <array>

inline constexpr int kValueKindCount = 30;  // kinds 0..29

// The kinds the edit path treats by name (the table below has them all).
enum ValueKind : int {
    KindNone = 0,              // nothing shown
    KindItem = 1,              // a combo box item
    KindEqFrequency = 2,       // band frequency, 20 Hz .. 20 kHz
    KindEqGain = 3,            // band gain, -24 .. +12 dB
    KindEqQ = 4,               // band Q (shelves 0..24)
    KindDynamicGain = 5,       // -10 .. +10 dB in half steps
    KindCrossover = 6,         // crossover frequency
    KindSubCrossover = 7,      // crossover frequency of a sub output
    KindFrequencyOrOff = 13,   // a filter that can be off
    KindShelfQ = 19,           // Q of a shelf
    KindAuxHighestGain = 27,   // AUX band: highest allowed gain
    KindAuxLowestGain = 28,    // AUX band: lowest allowed gain
};

// How the text of a kind is made.
enum class ValueRule : int {
    None,            // kind 0: nothing is shown
    ComboItem,       // the combo box selects item x; the text is the item number
    Linear,          // x * multiply / divide + offset, with `decimals` decimals
    FrequencyTable,  // frequency-table text of x
    FrequencyOrOff,  // "Off" for 0, otherwise frequency-table text of x - 1
    QTable,          // Q-table text of x
    RatioTable,      // ratio-table text of x
    ReleaseTable,    // release-table text of x
    AttackTable,     // attack-table text of x
};

struct ValueKindInfo {
    int min;
    int max;
    ValueRule rule;
    double multiply;
    double divide;
    double offset;
    int decimals;      // 0: pattern "#0", 1: pattern "#0.0" (Linear only)
    const char* unit;  // appended without a space
};

// clang-format off
inline constexpr std::array<ValueKindInfo, kValueKindCount> kValueKinds = {{
    /*  0 */ {0,   0,   ValueRule::None,           1,    1,   0,   0, ""},
    /*  1 */ {0,   3,   ValueRule::ComboItem,      1,    1,   0,   0, ""},
    /*  2 */ {0,   360, ValueRule::FrequencyTable, 1,    1,   0,   0, "Hz"},
    /*  3 */ {0,   180, ValueRule::Linear,         1,    5,   -24, 1, "dB"},
    /*  4 */ {0,   100, ValueRule::QTable,         1,    1,   0,   0, ""},   // 0..24 for shelves
    /*  5 */ {0,   40,  ValueRule::Linear,         1,    2,   -10, 1, "dB"},
    /*  6 */ {0,   360, ValueRule::FrequencyTable, 1,    1,   0,   0, "Hz"},
    /*  7 */ {0,   142, ValueRule::FrequencyTable, 1,    1,   0,   0, "Hz"},
    /*  8 */ {0,   400, ValueRule::Linear,         1,    1,   0,   0, "%"},
    /*  9 */ {0,   400, ValueRule::Linear,         1,    1,   0,   0, ""},
    /* 10 */ {0,   100, ValueRule::Linear,         1,    1,   -50, 0, "%"},
    /* 11 */ {0,   250, ValueRule::Linear,         2,    1,   0,   0, "ms"},
    /* 12 */ {0,   80,  ValueRule::Linear,         62.5, 1,   0,   0, "ms"},
    /* 13 */ {0,   205, ValueRule::FrequencyOrOff, 1,    1,   0,   0, "Hz"},
    /* 14 */ {0,   34,  ValueRule::Linear,         1,    1,   -16, 0, "dBu"},
    /* 15 */ {0,   40,  ValueRule::RatioTable,     1,    1,   0,   0, ""},
    /* 16 */ {0,   7,   ValueRule::ReleaseTable,   1,    1,   0,   0, ""},
    /* 17 */ {0,   19,  ValueRule::AttackTable,    1,    1,   0,   0, "ms"},
    /* 18 */ {0,   500, ValueRule::Linear,         1,    10,  0,   1, "ms"},
    /* 19 */ {0,   23,  ValueRule::QTable,         1,    1,   0,   0, ""},
    /* 20 */ {0,   60,  ValueRule::Linear,         1,    1,   -60, 0, "dBu"},
    /* 21 */ {0,   14,  ValueRule::Linear,         1,    1,   -7,  0, ""},
    /* 22 */ {0,   40,  ValueRule::Linear,         1,    2,   -10, 1, "dB"},
    /* 23 */ {0,   4,   ValueRule::Linear,         1,    1,   0,   0, ""},
    /* 24 */ {0,   60,  ValueRule::Linear,         1,    1,   -90, 0, "dBu"},
    /* 25 */ {0,   34,  ValueRule::Linear,         1,    1,   -34, 0, "dB"},
    /* 26 */ {0,   250, ValueRule::Linear,         1,    1,   0,   0, "ms"},
    /* 27 */ {120, 180, ValueRule::Linear,         1,    5,   -24, 1, "dB"},
    /* 28 */ {60,  120, ValueRule::Linear,         1,    5,   -24, 1, "dB"},
    /* 29 */ {0,   200, ValueRule::Linear,         2,    1,   0,   0, "%"},
}};

// Compression ratio (kind 15), index 0..40.
inline constexpr std::array<const char*, 41> kRatioTable = {
    "1.0", "1.2", "1.4", "1.6", "1.8", "2.0", "2.4", "2.8", "3.2", "3.6",
    "4.0", "4.4", "4.8", "5.2", "5.6", "6.0", "6.4", "6.8", "7.2", "7.6",
    "8.0", "8.4", "9.0", "9.6", "10.2", "10.8", "11.4", "12", "13", "14",
    "15", "16", "17", "18", "19", "20", "22", "24", "26", "30",
    "100",
};

// Release time as a multiple of the attack time (kind 16), index 0..7.
inline constexpr std::array<const char*, 8> kReleaseTable = {
    "Atk x 2", "Atk x 4", "Atk x 6", "Atk x 8", "Atk x 12", "Atk x 16", "Atk x 24", "Atk x 32",
};

// Attack time in milliseconds (kind 17), index 0..19.
inline constexpr std::array<const char*, 20> kAttackTable = {
    "0.5", "0.7", "1.0", "1.4", "2.0", "2.8", "4.0", "5.7", "8.0", "11",
    "16", "23", "32", "45", "64", "90", "100", "120", "150", "400",
};

struct BilingualName {
    const char* chinese;  // UTF-8
    const char* english;
};

// Music input sources 0..5 (module 0 slot 88), as listed in SysInputBox.
inline constexpr std::array<BilingualName, 6> kInputSourceNames = {{
    {"自动", "AUTO"},
    {"VOD", "VOD"},
    {"BGM", "BGM"},
    {"光纤", "OPTI"},
    {"蓝牙", "BLUE"},
    {"USB", "USB"},
}};
// clang-format on

// Name of a music input source in the language given (1 Chinese, 0 English);
// an empty string for a source outside 0..5.
QString InputSourceName(int source, int languageFlag);

// True for kinds 0..29.
constexpr bool IsValueKind(int kind) { return kind >= 0 && kind < kValueKindCount; }

struct KindRange {
    int min;
    int max;
};

// Range of a kind.  Kind 4 (Q) allows 0..24 when the band's type is a shelf
// (bandType 2 or more), else 0..100.  Kind 0 and unknown kinds have no range
// and report {0, 0}.
KindRange RangeOfKind(int kind, int bandType = 0);

// Clamps x to the range of its kind (see RangeOfKind).  The fraction of x is
// kept.  Kind 0 and unknown kinds return x unchanged.  A value that is not a
// number becomes the lower limit, so that callers can always convert the
// result to an integer safely.
double ClampToKind(int kind, double x, int bandType = 0);

// The text shown for value x of a kind, units appended without a space:
// x is clamped as ClampToKind does, then turned into text.  For the table
// kinds (2, 4, 6, 7, 13, 15, 16, 17, 19) the table index is x with its
// fraction dropped.  Kind 1 gives the combo box item number as text (the
// caller selects that item); kind 0 and unknown kinds give an empty string.
// The "#0.0" and "#0" patterns round halves away from zero (only kind 12 ever
// produces a half: 62.5 ms -> "63ms").
QString FormatValue(int kind, double x, int bandType = 0);

// The index for a number typed into an edit of a kind:
//  kind 2: nearest frequency-table entry (the lower one on a tie), 360 when
//          the search reaches the top of the table;
//  kind 4: first Q-table entry not below v (101 above 128.00, which the
//          caller's clamp brings back to the band's limit);
//  kinds 3, 27, 28: (v + 24) * 5, kind 5: (v + 10) * 2, rounded to the nearest
//          whole number with halves going to the even neighbour.  The typed
//          number is decimal, so a result within 1e-9 of a half counts as the
//          half (0.1 dB is 120.5 -> 120, not 121 from binary noise).
// Every other kind returns v unchanged.  The result is not clamped.
double ParseDisplayValue(int kind, double v);

/*
 * Tests the value scales. FormatValue turns a stored index of each value kind into display text,
 * ClampToKind limits a value to its kind's range (with a tighter Q cap for some band types), and
 * ParseDisplayValue turns a typed display number back into an index. The frequency and Q tables,
 * the ratio, release and attack tables, the input source names and the per-panel band defaults are
 * checked for size, order, text format and agreement with these kinds.
 */
#include "model/BandDefaults.h"
#include "model/FrequencyTable.h"
#include "model/ModuleLayout.h"
#include "model/ValueScales.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One row of the format table. bandType defaults to 0 and only changes the Q kind's result: types
// 2 and 3 cap at 1.60, while types 0 and 1 cap at 128.00.
struct FormatCase {
    int kind;
    double x;
    const char* text;  // UTF-8
    int bandType = 0;
};

} // namespace

TEST(FormatValue, OneOrMoreExamplesPerKindWithClamps)
{
    // Values past either end print as the nearest end, and kind 0 or an unknown kind prints
    // nothing. Gain kind 3 moves 0.2 dB per step around index 120, so 119 shows as -0.2 dB and 180
    // as 12.0 dB. NaN prints as the lowest gain.
    const FormatCase cases[] = {
        {0, 55, ""},
        {1, 2, "2"}, {1, 7, "3"}, {1, -1, "0"},
        {2, 0, "19.7Hz"}, {2, 204, "1000Hz"}, {2, 203, "981.0Hz"}, {2, 360, "20200Hz"},
        {2, 361, "20200Hz"},  // the hidden second high-pass bar's 361 shows as 360
        {2, 500, "20200Hz"}, {2, 204.9, "1000Hz"},
        {3, 120, "0.0dB"}, {3, 0, "-24.0dB"}, {3, 180, "12.0dB"}, {3, 119, "-0.2dB"}, {3, 121, "0.2dB"},
        {3, 200, "12.0dB"}, {3, -5, "-24.0dB"},
        {4, 16, "1.00"}, {4, 100, "128.00"}, {4, 101, "128.00"}, {4, 57, "10.70"},
        {4, 50, "1.60", 2}, {4, 50, "1.60", 3}, {4, 50, "7.10", 1}, {4, 50, "7.10", 0},
        {5, 0, "-10.0dB"}, {5, 21, "0.5dB"}, {5, 40, "10.0dB"}, {5, 99, "10.0dB"},
        {6, 80, "91.9Hz"}, {6, 84, "99.0Hz"}, {6, 361, "20200Hz"},
        {7, 142, "303.0Hz"}, {7, 360, "303.0Hz"},
        {8, 0, "0%"}, {8, 100, "100%"}, {8, 401, "400%"},
        {9, 80, "80"}, {9, -3, "0"},
        {10, 0, "-50%"}, {10, 50, "0%"}, {10, 100, "50%"}, {10, 150, "50%"},
        {11, 0, "0ms"}, {11, 250, "500ms"}, {11, 251, "500ms"},
        {12, 1, "63ms"}, {12, 3, "188ms"}, {12, 2, "125ms"}, {12, 80, "5000ms"}, {12, 81, "5000ms"},
        {13, 0, "Off"}, {13, 1, "19.7Hz"}, {13, 205, "1000Hz"}, {13, 300, "1000Hz"},
        {14, 0, "-16dBu"}, {14, 16, "0dBu"}, {14, 34, "18dBu"},
        {15, 0, "1.0"}, {15, 27, "12"}, {15, 40, "100"}, {15, 41, "100"},
        {16, 0, "Atk x 2"}, {16, 7, "Atk x 32"}, {16, 9, "Atk x 32"},
        {17, 0, "0.5ms"}, {17, 9, "11ms"}, {17, 19, "400ms"}, {17, 25, "400ms"},
        {18, 0, "0.0ms"}, {18, 5, "0.5ms"}, {18, 500, "50.0ms"}, {18, 600, "50.0ms"},
        {19, 23, "1.50"}, {19, 50, "1.50"},
        {20, 0, "-60dBu"}, {20, 60, "0dBu"},
        {21, 0, "-7"}, {21, 7, "0"}, {21, 14, "7"},
        {22, 0, "-10.0dB"}, {22, 20, "0.0dB"}, {22, 40, "10.0dB"},
        {23, 3, "3"}, {23, 9, "4"},
        {24, 0, "-90dBu"}, {24, 60, "-30dBu"},
        {25, 0, "-34dB"}, {25, 34, "0dB"},
        {26, 125, "125ms"}, {26, 300, "250ms"},
        {27, 150, "6.0dB"}, {27, 100, "0.0dB"}, {27, 200, "12.0dB"},
        {28, 60, "-12.0dB"}, {28, 130, "0.0dB"}, {28, 0, "-12.0dB"},
        {29, 50, "100%"}, {29, 300, "400%"},
        {30, 5, ""}, {-1, 5, ""},
        {3, std::nan(""), "-24.0dB"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatValue(c.kind, c.x, c.bandType), QString::fromUtf8(c.text))
            << "kind " << c.kind << " x " << c.x << " band type " << c.bandType;
}

TEST(FormatValue, EveryKindHasAnExample)
{
    // Kind 0 is skipped because it formats to empty text, as the table above shows.
    for (int kind = 1; kind < kValueKindCount; ++kind) {
        const KindRange r = RangeOfKind(kind);
        EXPECT_FALSE(FormatValue(kind, r.min).isEmpty()) << kind;
        EXPECT_FALSE(FormatValue(kind, r.max).isEmpty()) << kind;
    }
}

TEST(ClampToKind, RangesAndShelfLimit)
{
    struct Case { int kind; double x; int bandType; double expected; };
    // Kind 0 and unknown kinds such as 99 pass values through unchanged. Kind 3 keeps fractions
    // inside its range (12.6) but brings 180.4 down to 180. NaN clamps to the bottom of the range,
    // 0 for gain and 120 for kind 27, and infinity clamps to the top.
    const Case cases[] = {
        {0, -77, 0, -77}, {0, 1234, 0, 1234},
        {1, 9, 0, 3}, {2, 361, 0, 360}, {2, -1, 0, 0},
        {3, 180.4, 0, 180}, {3, 12.6, 0, 12.6},
        {4, 101, 0, 100}, {4, 101, 1, 100}, {4, 30, 2, 24}, {4, 30, 3, 24}, {4, 20, 3, 20},
        {7, 200, 0, 142}, {13, 206, 0, 205},
        {27, 100, 0, 120}, {27, 190, 0, 180}, {28, 50, 0, 60}, {28, 130, 0, 120},
        {29, 201, 0, 200}, {99, 5, 0, 5},
        {3, std::nan(""), 0, 0}, {27, std::nan(""), 0, 120}, {3, INFINITY, 0, 180},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampToKind(c.kind, c.x, c.bandType), c.expected) << c.kind << " " << c.x;
}

TEST(ParseDisplayValue, TypedNumbersToIndices)
{
    struct Case { int kind; double v; double expected; };
    // Gain rounding works on steps from 120. For example, 0.5 dB is 2.5 steps and rounds to the
    // even 122, and 1.5 dB is 7.5 steps and rounds to 128. Out-of-range gains are not clamped
    // here, so -30 dB gives -30. A Q of 200 gives 101, one past the table, and frequencies stop at
    // 360.
    const Case cases[] = {
        // frequency: nearest entry, the lower one on a tie, top of table -> 360
        {2, 1005, 204}, {2, 1010, 204}, {2, 1011, 205}, {2, 1000, 204},
        {2, 19850, 360}, {2, 25000, 360}, {2, 20200, 360}, {2, 19800, 359}, {2, 19799, 359},
        {2, 5, 0}, {2, 19.7, 0}, {2, 20.1, 1}, {2, 23.4, 9}, {2, -100, 0},
        {2, std::nan(""), 360},
        // Q: first entry not below the number
        {4, 1.1, 18}, {4, 1.12, 18}, {4, 1.0, 16}, {4, 0.42, 1}, {4, 0.1, 0},
        {4, 128, 100}, {4, 200, 101},
        // gains: halves to the even neighbour
        {3, 0.5, 122}, {3, 1.5, 128}, {3, 0.2, 121}, {3, -30, -30}, {3, 0, 120},
        {3, 0.1, 120}, {3, 0.3, 122}, {3, -3.4, 103}, {3, -3.3, 104}, {3, 12, 180},
        {27, 6, 150}, {27, 0.7, 124}, {28, -12, 60}, {28, -0.1, 120},
        {5, 0.25, 20}, {5, 0.75, 22}, {5, -10, 0}, {5, 10, 40},
        // other kinds pass through
        {6, 1005, 1005}, {11, 3.7, 3.7}, {0, -2, -2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDisplayValue(c.kind, c.v), c.expected) << c.kind << " " << c.v;
}

TEST(ParseDisplayValue, ShownFrequencyAndQTextReadBackToTheirIndex)
{
    // Formatted text must parse back to its own index: every frequency entry, every Q entry, and
    // every gain index 0..180 after chopped(2) cuts off the trailing "dB".
    for (int i = 0; i <= kHighestFrequencyIndex; ++i)
        EXPECT_EQ(ParseDisplayValue(2, FrequencyText(i).toDouble()), i) << i;
    for (int i = 0; i <= kHighestQIndex; ++i)
        EXPECT_EQ(ParseDisplayValue(4, QText(i).toDouble()), i) << i;
    for (int i = 0; i <= 180; ++i)
        EXPECT_EQ(ParseDisplayValue(3, FormatValue(3, i).chopped(2).toDouble()), i) << i;
}

TEST(FrequencyTable, ShapeAndText)
{
    // The table has 362 entries. Entry 361, 20600 Hz, lies above 360, where parsing and clamping
    // stop.
    ASSERT_EQ(kFrequencyTable.size(), 362u);
    EXPECT_FLOAT_EQ(kFrequencyTable[0], 19.7f);
    EXPECT_FLOAT_EQ(kFrequencyTable[204], 1000.0f);
    EXPECT_FLOAT_EQ(kFrequencyTable[360], 20200.0f);
    EXPECT_FLOAT_EQ(kFrequencyTable[361], 20600.0f);
    // Because every ratio between neighbours is at least 1.0106, the table strictly increases.
    for (int i = 1; i < kFrequencyCount; ++i) {
        const double ratio = double(kFrequencyTable[i]) / double(kFrequencyTable[i - 1]);
        // Neighbours lie 1.0106 (94 -> 95 Hz) .. 1.0270 (111 -> 114 Hz) apart.
        EXPECT_GE(ratio, 1.0106) << i;
        EXPECT_LE(ratio, 1.02703) << i;
    }
    for (int i = 0; i < kFrequencyCount; ++i) {
        const QString text = FrequencyText(i);
        // Entries below 1000 Hz show exactly one decimal, as in 91.9, and entries from 1000 Hz up
        // show none, as in 1240.
        const bool below1k = kFrequencyTable[i] < 1000.0f;
        EXPECT_EQ(text.contains(QLatin1Char('.')), below1k) << i << " " << text.toStdString();
        if (below1k) {
            EXPECT_EQ(text.size() - text.indexOf(QLatin1Char('.')), 2) << i;
        }
    }
    const std::pair<int, const char*> spots[] = {
        {2, "20.5"}, {80, "91.9"}, {96, "125.0"}, {142, "303.0"}, {203, "981.0"},
        {204, "1000"}, {215, "1240"}, {333, "12000"}, {361, "20600"},
    };
    for (const auto& [index, text] : spots)
        EXPECT_EQ(FrequencyText(index), QLatin1String(text)) << index;
}

TEST(QTable, ShapeAndText)
{
    ASSERT_EQ(kQTable.size(), 101u);
    // Q entries strictly increase, so parsing's search for the first entry not below the number
    // finds a single index.
    for (int i = 1; i < kQCount; ++i)
        EXPECT_GT(kQTable[i], kQTable[i - 1]) << i;
    EXPECT_EQ(QText(0), QLatin1String("0.40"));
    EXPECT_EQ(QText(kDefaultQIndex), QLatin1String("1.00"));
    // The highest shelf Q index shows 1.60. This is index 24, the cap ClampToKind applies for band
    // types 2 and 3.
    EXPECT_EQ(QText(kHighestShelfQIndex), QLatin1String("1.60"));
    EXPECT_EQ(QText(56), QLatin1String("10.10"));
    EXPECT_EQ(QText(100), QLatin1String("128.00"));
}

TEST(LookupTables, LengthsAndEnds)
{
    // The ratio, release and attack tables hold the text for stored values of kinds 15, 16 and 17.
    // Each kind's maximum is its table's last index.
    EXPECT_EQ(kRatioTable.size(), 41u);
    EXPECT_STREQ(kRatioTable[22], "9.0");
    EXPECT_EQ(kReleaseTable.size(), 8u);
    EXPECT_STREQ(kReleaseTable[4], "Atk x 12");
    EXPECT_EQ(kAttackTable.size(), 20u);
    EXPECT_STREQ(kAttackTable[16], "100");
    // Each lookup kind's range matches its table.
    EXPECT_EQ(RangeOfKind(15).max + 1, int(kRatioTable.size()));
    EXPECT_EQ(RangeOfKind(16).max + 1, int(kReleaseTable.size()));
    EXPECT_EQ(RangeOfKind(17).max + 1, int(kAttackTable.size()));
}

TEST(InputSourceNames, BothLanguages)
{
    const char* chinese[] = {"自动", "VOD", "BGM", "光纤", "蓝牙", "USB"};
    const char* english[] = {"AUTO", "VOD", "BGM", "OPTI", "BLUE", "USB"};
    // Indices 0..5 are the six input sources. Any other index gives empty text in either language.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(InputSourceName(i, 1), QString::fromUtf8(chinese[i])) << i;
        EXPECT_EQ(InputSourceName(i, 0), QString::fromUtf8(english[i])) << i;
    }
    EXPECT_TRUE(InputSourceName(6, 1).isEmpty());
    EXPECT_TRUE(InputSourceName(-1, 0).isEmpty());
}

TEST(BandDefaults, EveryEqModuleHasADefaultPerBand)
{
    // Every band of every EQ module must have a default frequency index inside the table. Asking
    // for the band one past the module's band count returns -1.
    for (int m = 0; m <= 24; ++m) {
        const int kind = PanelKindOf(m);
        for (int band = 0; band < EqBandCountOf(m); ++band) {
            const int f = DefaultBandFrequency(kind, band);
            EXPECT_GE(f, 0) << m << " " << band;
            EXPECT_LE(f, kHighestFrequencyIndex) << m << " " << band;
        }
        EXPECT_EQ(DefaultBandFrequency(kind, EqBandCountOf(m)), -1) << m;
    }
    // These are the labelled band counts for panel kinds 0..8. Kinds 7 and 8 and any kind past 8
    // have none.
    const int labelled[] = {15, 20, 7, 10, 5, 3, 6, 0, 0};
    for (int kind = 0; kind < 9; ++kind)
        EXPECT_EQ(LabelledBandCount(kind), labelled[kind]) << kind;
    EXPECT_EQ(LabelledBandCount(9), 0);
    EXPECT_EQ(DefaultBandFrequency(0, 14), 333);
    EXPECT_EQ(FrequencyText(DefaultBandFrequency(0, 14)), QLatin1String("12000"));
    EXPECT_EQ(FrequencyText(DefaultBandFrequency(3, 9)), QLatin1String("3700"));
    EXPECT_EQ(FrequencyText(DefaultBandFrequency(5, 1)), QLatin1String("236.0"));
    EXPECT_EQ(DefaultBandFrequency(1, 19), 360);
    EXPECT_EQ(DefaultBandFrequency(8, 2), 280);
}

TEST(ParseDisplayValue, TypedThenClampedToTheBand)
{
    // Q above the table: 101, brought back to the band's limit.
    EXPECT_EQ(ClampToKind(4, ParseDisplayValue(4, 200), 1), 100);
    EXPECT_EQ(ClampToKind(4, ParseDisplayValue(4, 200), 2), 24);
    EXPECT_EQ(FormatValue(4, ParseDisplayValue(4, 200), 3), QLatin1String("1.60"));
    // Gain below the range: -30 dB gives -30, shown as the lowest gain.
    EXPECT_EQ(ClampToKind(3, ParseDisplayValue(3, -30)), 0);
    EXPECT_EQ(FormatValue(3, ParseDisplayValue(3, -30)), QLatin1String("-24.0dB"));
    // 0.5 dB rounds to index 122, which shows as 0.4 dB because each step is 0.2 dB.
    EXPECT_EQ(FormatValue(3, ParseDisplayValue(3, 0.5)), QLatin1String("0.4dB"));
    // 19850 Hz is nearest to the 20200 Hz entry, index 360.
    EXPECT_EQ(FormatValue(2, ParseDisplayValue(2, 19850)), QLatin1String("20200Hz"));
}

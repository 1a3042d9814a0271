/*
 * Pins down the line layer of mode files. ScrambleLine turns each character into two upper-case
 * hex digits under a key that repeats every eight characters, and UnscrambleLine reverses it.
 * UnscrambleLine yields no value when a pair is not hexadecimal. SplitBySpace cuts a decoded line
 * at every single space, and ParseInt32 reads one signed decimal token.
 */
#include "storage/LineScramble.h"

#include <gtest/gtest.h>

TEST(LineScramble, KnownLinesScrambleToFixedHex)
{
    // Header lines of a hint-EQ file, worked out by hand from the key.
    EXPECT_EQ(ScrambleLine(QStringLiteral("J3EQ 149")), QStringLiteral("76941BC02BE55CCB"));
    EXPECT_EQ(ScrambleLine(QStringLiteral("Tarvo 84")), QStringLiteral("68C62CE764F450C6"));
    // The key repeats after eight characters: "00000000" + "0".
    EXPECT_EQ(ScrambleLine(QStringLiteral("000000000")), QStringLiteral("0C976EA13BE458C20C"));
    // An empty input gives an empty output, not a failure.
    EXPECT_EQ(ScrambleLine(QString()), QString());
}

TEST(LineScramble, UnscrambleInvertsScrambleForAsciiLines)
{
    for (const QString& line : {QStringLiteral("J3 152"), QStringLiteral("-2147483648 -1"),
                               QStringLiteral("CCCCK: -251"), QStringLiteral("a  b ~")}) {
        const QString stored = ScrambleLine(line);
        // Each input character becomes two stored characters, so an eight-character header line is
        // stored as sixteen.
        ASSERT_EQ(stored.size(), line.size() * 2);
        EXPECT_EQ(UnscrambleLine(stored), line);
    }
}

TEST(LineScramble, UnscrambleAcceptsLowerCaseAndIgnoresAnOddLastCharacter)
{
    // Hex pairs are read regardless of letter case. A last character without a partner is dropped,
    // so seventeen characters decode like their first sixteen.
    EXPECT_EQ(UnscrambleLine(QStringLiteral("76941bc02be55ccb")), QStringLiteral("J3EQ 149"));
    EXPECT_EQ(UnscrambleLine(QStringLiteral("76941BC02BE55CCBZ")), QStringLiteral("J3EQ 149"));
}

TEST(LineScramble, PairThatIsNotHexadecimalMakesTheLineUnreadable)
{
    // Each input fails on one bad pair. The pair may hold a space, a sign, an "0x" prefix or a
    // letter beyond F, any of which a lenient number parser might accept. In the last input, the
    // bad pair holds a non-ASCII character.
    for (const char* stored : {"7G", "76 4", "+1", "-1", "0x", "76941BC02BE55C\xC3\xA4" "B"})
        EXPECT_FALSE(UnscrambleLine(QString::fromUtf8(stored)).has_value()) << stored;
}

TEST(LineScramble, SplitBySpaceKeepsEmptyTokens)
{
    struct Case {
        const char* line;
        QStringList tokens;
    };
    // Tokens are cut at every single space, so two spaces leave an empty token between them and a
    // trailing space leaves an empty last token. An empty line gives one empty token, not none.
    const Case cases[] = {
        {"a b", {"a", "b"}},
        {"a  b", {"a", "", "b"}},
        {"abc", {"abc"}},
        {"", {""}},
        {"Intoal: 83", {"Intoal:", "83"}},
        {"a ", {"a", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitBySpace(QString::fromLatin1(c.line)), c.tokens) << c.line;
}

TEST(LineScramble, ParseInt32TakesOnlyPlainSignedDecimals)
{
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // Accepted input is an optional single sign, then decimal digits, leading zeros allowed,
    // inside the 32-bit range. Empty text, a bare or doubled sign, values past INT32_MAX or
    // INT32_MIN, surrounding spaces and hex or other prefixes give no value.
    const Case cases[] = {
        {"0", 0},
        {"-3", -3},
        {"+5", 5},
        {"007", 7},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"1x", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"0x10", std::nullopt},
        {"$10", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseInt32(QString::fromLatin1(c.text)), c.value) << c.text;
}

#pragma once
// Line scrambling of the mode files and the small text helpers the file
// reader needs.
//
// A stored line is the plain line with every character's low byte XORed
// with a fixed 8-byte key (byte p mod 8 for the character at position p)
// and written as two upper-case hexadecimal digits.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// The key, in order of use.
inline constexpr std::array<uint8_t, 8> kLineKey = {0x3C, 0xA7, 0x5E, 0x91, 0x0B, 0xD4, 0x68, 0xF2};

// Plain line -> stored line (twice as long, only "0".."9", "A".."F").
QString ScrambleLine(const QString& plain);

// Stored line -> plain line.  Pairs are read from the start of the line; an
// odd last character is ignored.  A pair that is not two hexadecimal digits
// (either letter case) makes the line unreadable: no result.
std::optional<QString> UnscrambleLine(QStringView stored);

// Splits at every single space: two adjacent spaces give an empty token, the
// text after the last space is the last token.
QStringList SplitBySpace(const QString& line);

// A signed decimal integer that fits in 32 bits: an optional "-" or "+" and
// at least one digit, nothing else (no blanks, no hexadecimal).
std::optional<int32_t> ParseInt32(QStringView text);

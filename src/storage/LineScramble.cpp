/*
 * Converts mode-file lines between plain text and the keyed hexadecimal form, and parses signed
 * integer fields. ScrambleLine keeps only each character's low byte, so a round trip through
 * UnscrambleLine gives back only characters below U+0100 unchanged.
 */
#include "storage/LineScramble.h"

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

QString ScrambleLine(const QString& plain)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(plain.size() * 2);
    for (qsizetype p = 0; p < plain.size(); ++p) {
        // The key repeats every 8 characters; for example, position 9 uses key byte 1.
        const uint8_t b = uint8_t(plain.at(p).unicode() & 0xFF) ^ kLineKey[p % 8];
        out += QLatin1Char(kDigits[b >> 4]);
        out += QLatin1Char(kDigits[b & 0x0F]);
    }
    return out;
}

std::optional<QString> UnscrambleLine(QStringView stored)
{
    const qsizetype pairs = stored.size() / 2;
    QString out;
    out.reserve(pairs);
    for (qsizetype j = 0; j < pairs; ++j) {
        const int hi = hexDigit(stored.at(2 * j));
        const int lo = hexDigit(stored.at(2 * j + 1));
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // Each pair gives back one character below U+0100.
        out += QChar(char16_t((hi << 4 | lo) ^ kLineKey[j % 8]));
    }
    return out;
}

QStringList SplitBySpace(const QString& line)
{
    return line.split(QLatin1Char(' '), Qt::KeepEmptyParts);
}

std::optional<int32_t> ParseInt32(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    // An empty text or a bare sign is rejected.
    if (i == text.size())
        return std::nullopt;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < u'0' || u > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + (u - u'0');
        // The limit INT32_MAX + 1 lets -2147483648 through and stops a long run of digits before
        // int64 could overflow.
        if (magnitude > int64_t(INT32_MAX) + 1)
            return std::nullopt;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return int32_t(value);
}

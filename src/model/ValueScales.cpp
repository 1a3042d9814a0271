#include "model/ValueScales.h"

#include "model/FrequencyTable.h"

#include <algorithm>
#include <cmath>

namespace {

// Decimal pattern "#0" (decimals 0) or "#0.0" (decimals 1): at least one digit
// before the point, halves rounded away from zero, never "-0" or "-0.0".
QString formatFixed(double y, int decimals)
{
    const double scale = decimals > 0 ? 10.0 : 1.0;
    // The small allowance keeps an exact half that binary arithmetic put a
    // hair below .5 (e.g. 187.49999999999997) rounding upward as intended.
    const double magnitude = std::floor(std::fabs(y) * scale + 0.5 + 1e-9);
    const qint64 units = static_cast<qint64>(magnitude);
    QString text = (y < 0 && units != 0) ? QStringLiteral("-") : QString();
    if (decimals > 0)
        text += QString::number(units / 10) + QLatin1Char('.') + QString::number(units % 10);
    else
        text += QString::number(units);
    return text;
}

// Nearest whole number, halves to the even neighbour; a value within 1e-9 of
// a half counts as the half because it comes from a typed decimal number.
double roundHalfEvenDecimal(double y)
{
    if (!std::isfinite(y))
        return y;
    const double lower = std::floor(y);
    if (std::fabs(y - lower - 0.5) < 1e-9)
        return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    return std::round(y);
}

int tableIndex(double clamped) { return static_cast<int>(clamped); }  // fraction dropped

} // namespace

QString InputSourceName(int source, int languageFlag)
{
    if (source < 0 || source >= int(kInputSourceNames.size()))
        return {};
    const BilingualName& name = kInputSourceNames[source];
    return QString::fromUtf8(languageFlag == 0 ? name.english : name.chinese);
}

KindRange RangeOfKind(int kind, int bandType)
{
    if (!IsValueKind(kind) || kind == 0)
        return {0, 0};
    if (kind == 4 && bandType >= 2)
        return {0, kHighestShelfQIndex};
    return {kValueKinds[kind].min, kValueKinds[kind].max};
}

double ClampToKind(int kind, double x, int bandType)
{
    if (!IsValueKind(kind) || kind == 0)
        return x;
    const KindRange range = RangeOfKind(kind, bandType);
    if (std::isnan(x))
        return range.min;
    return std::clamp(x, double(range.min), double(range.max));
}

QString FormatValue(int kind, double x, int bandType)
{
    if (!IsValueKind(kind) || kind == 0)
        return {};
    const ValueKindInfo& info = kValueKinds[kind];
    const double v = ClampToKind(kind, x, bandType);
    const QString unit = QString::fromLatin1(info.unit);

    switch (info.rule) {
    case ValueRule::None:
        return {};
    case ValueRule::ComboItem:
        return QString::number(tableIndex(v));
    case ValueRule::Linear:
        return formatFixed(v * info.multiply / info.divide + info.offset, info.decimals) + unit;
    case ValueRule::FrequencyTable:
        return FrequencyText(tableIndex(v)) + unit;
    case ValueRule::FrequencyOrOff: {
        const int index = tableIndex(v);
        return index == 0 ? QStringLiteral("Off") : FrequencyText(index - 1) + unit;
    }
    case ValueRule::QTable:
        return QText(tableIndex(v)) + unit;
    case ValueRule::RatioTable:
        return QString::fromLatin1(kRatioTable[tableIndex(v)]) + unit;
    case ValueRule::ReleaseTable:
        return QString::fromLatin1(kReleaseTable[tableIndex(v)]) + unit;
    case ValueRule::AttackTable:
        return QString::fromLatin1(kAttackTable[tableIndex(v)]) + unit;
    }
    return {};
}

double ParseDisplayValue(int kind, double v)
{
    switch (kind) {
    case 2: {
        // First entry at or above v; then the nearer of it and the one below,
        // the lower one winning a tie.  Reaching the top gives 360.
        int i = 0;
        while (i < kFrequencyCount && !(v <= double(kFrequencyTable[i])))
            ++i;
        if (i >= kHighestFrequencyIndex)
            return kHighestFrequencyIndex;
        if (i > 0) {
            const double upper = double(kFrequencyTable[i]);
            const double lower = double(kFrequencyTable[i - 1]);
            if (upper - v >= v - lower)
                return i - 1;
        }
        return i;
    }
    case 4: {
        for (int i = 0; i < kQCount; ++i) {
            if (v <= kQTable[i])
                return i;
        }
        return kQCount;  // 101: above the table
    }
    case 3:
    case 27:
    case 28:
        return roundHalfEvenDecimal((v + 24.0) * 5.0);
    case 5:
        return roundHalfEvenDecimal((v + 10.0) * 2.0);
    default:
        return v;
    }
}

/*
 * Turns the header's fixed band and crossover tables into Qt combo-box item lists and selector
 * labels. The band type items switch to their long form only for the three boxes listed in
 * kLongBypassBandBoxes; a selector value outside the table gets an empty label.
 */
#include "graph/FilterTypes.h"

#include <algorithm>

namespace {

// Latin-1 conversion with an explicit length, so the string_view need not end in a null character.
QString ToQString(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

} // namespace

bool UsesLongBypassItem(std::string_view comboName)
{
    return std::find(kLongBypassBandBoxes.begin(), kLongBypassBandBoxes.end(), comboName) !=
           kLongBypassBandBoxes.end();
}

QStringList BandTypeComboItems(std::string_view comboName)
{
    const bool longItems = UsesLongBypassItem(comboName);
    QStringList items;
    for (const BandTypeInfo& t : kBandTypes)
        items << ToQString(longItems ? t.longItem : t.item);
    return items;
}

std::string_view BandTypeSelectorLabel(int bandType)
{
    if (bandType < 0 || bandType >= kBandTypeCount)
        return {};
    return kBandTypes[bandType].selector;
}

QStringList CrossoverComboItems()
{
    QStringList items;
    for (const CrossoverTypeInfo& t : kCrossoverTypes)
        items << ToQString(t.item);
    return items;
}

/*
 * Reads one channel's EQ from the ParameterStore and writes it out as filter text or CSV. Each
 * band gives one ExportLine, followed by a high-pass and a low-pass line when the channel has
 * crossovers. Every value is first clamped to its table range and then formatted with the box's
 * own display helpers, so the output reads the way the box shows it. TextLine and CsvLine only lay
 * out these ready-made strings.
 */
#include "graph/EqExchange.h"

#include "graph/FilterTypes.h"
#include "model/FrequencyTable.h"
#include "model/ModuleLayout.h"

#include <algorithm>

namespace {

// All fields are already formatted text; an empty gain or q leaves that part out of a text line
// and leaves an empty column in CSV.
struct ExportLine {
    bool on;
    QString type;       // "PK", "HP 24dB Link-Riley", ...
    QString frequency;  // as the box shows it
    QString gain;       // empty: none
    QString q;          // empty: none
};

QString TextLine(int number, const ExportLine& l)
{
    QString s = QStringLiteral("Filter %1: %2 %3 Fc %4 Hz").arg(number).arg(QLatin1String(l.on ? "ON" : "OFF"), l.type, l.frequency);
    if (!l.gain.isEmpty())
        s += QStringLiteral(" Gain %1 dB").arg(l.gain);
    if (!l.q.isEmpty())
        s += QStringLiteral(" Q %1").arg(l.q);
    return s;
}

QString CsvLine(const ExportLine& l)
{
    // An OFF row puts "OFF " in front of its type, e.g. "OFF PK,1000,3.0,1.41"; crossover rows end
    // in ",," because they have no gain or Q.
    return QStringLiteral("%1%2,%3,%4,%5").arg(QLatin1String(l.on ? "" : "OFF "), l.type, l.frequency, l.gain, l.q);
}

} // namespace

QString ExportEq(const ParameterStore& store, const EqChannelInfo& channel, EqExportFormat format,
                 const QString& channelName)
{
    const int m = channel.module;
    std::vector<ExportLine> lines;
    for (int b = 0; b < channel.bandCount; ++b) {
        const int type = store.get(m, EqSlotOf(m, b, EqFieldType));
        const bool shelf = type == kBandLowShelf || type == kBandHighShelf;
        const int gain = std::clamp(store.get(m, EqSlotOf(m, b, EqFieldGain)), 0, 180);
        // Shelves read the shelf Q field rather than the peaking Q, and are clamped to the shelf
        // table's highest index.
        const int q = store.get(m, EqSlotOf(m, b, shelf ? EqFieldShelfQ : EqFieldQ));
        ExportLine l;
        // Only types from peaking to high shelf count as ON; any other stored type is still
        // exported, as an OFF "PK" carrying its stored values.
        l.on = type >= kBandPeaking && type <= kBandHighShelf;
        l.type = type == kBandLowShelf ? QStringLiteral("LSC") : type == kBandHighShelf ? QStringLiteral("HSC")
                                                                                        : QStringLiteral("PK");
        l.frequency = EqFrequencyText(std::clamp(store.get(m, EqSlotOf(m, b, EqFieldFreq)), 0, kHighestFrequencyIndex));
        l.gain = EqGainText(gain);
        l.q = EqQText(std::clamp(q, 0, shelf ? kHighestShelfQIndex : kHighestQIndex));
        lines.push_back(l);
    }
    if (channel.crossovers) {
        for (int pass = 0; pass < 2; ++pass) {
            const int slot = pass == 0 ? channel.highPassTypeSlot : channel.lowPassTypeSlot;
            const int type = store.get(m, slot);
            ExportLine l;
            // Type 0 or a value past the table gives "OFF HP"/"OFF LP" with no slope name, but the
            // frequency is still written.
            l.on = type >= 1 && type < kCrossoverTypeCount;
            l.type = pass == 0 ? QStringLiteral("HP") : QStringLiteral("LP");
            if (l.on)
                l.type += ' ' + EqCrossoverSlopeText(type);
            // The frequency sits in the slot after the type and is clamped to this channel's own
            // crossover maximum.
            l.frequency = EqFrequencyText(std::clamp(store.get(m, slot + 1), 0, channel.crossoverMaxFrequencyIndex));
            lines.push_back(l);
        }
    }

    QString out;
    if (format == EqExportFormat::Csv) {
        out = QStringLiteral("type,frequency_hz,gain_db,q\n");
        for (const ExportLine& l : lines)
            out += CsvLine(l) + '\n';
        return out;
    }
    out = QStringLiteral("# QD5 EQ%1: the box's values; Q of LSC/HSC is the shelf's Q field\n")
              .arg(channelName.isEmpty() ? QString() : QStringLiteral(" of ") + channelName);
    // Numbering is 1-based and runs on from the bands into the crossovers, so with 10 bands the
    // high-pass is "Filter 11".
    for (int i = 0; i < int(lines.size()); ++i)
        out += TextLine(i + 1, lines[size_t(i)]) + '\n';
    return out;
}

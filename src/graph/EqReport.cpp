/*
 * Turns an EQ import plan into text: the note for a row, short descriptions of what the file asks
 * for, what the box will hold and how the two differ, and a full English table. FormatEqPlanTable
 * calls EqAskedText, EqBoxText, EqDifferenceText and EqNoteText for each row, then appends the
 * status totals, the plan note and the largest curve difference from the EqPreview. Numbers from
 * the file go through Num, and differences go through Signed, so the two kinds of value read
 * differently. Box values are decoded the way EqPreview decodes them, with gain as boxGain / 5 -
 * 24.
 */
#include "graph/EqReport.h"

#include "common/BilingualTexts.h"
#include "graph/FilterTypes.h"
#include "model/FrequencyTable.h"

#include <cmath>

namespace {

// Up to three decimals, trailing zeros dropped, a dot always.
QString Num(double v)
{
    // Zeros are stripped only after a dot, so integers such as "100" keep their digits. A value
    // such as -0.0004 prints as "-0.000", is stripped to "-0" and becomes "0" below.
    QString s = QString::number(v, 'f', 3);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString Signed(double v, int decimals)
{
    // A small change keeps a visible digit: +0.04%, not +0.0%.
    if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals))
        decimals += 2;
    const QString s = QString::number(v, 'f', decimals);
    return v > 0 ? QLatin1Char('+') + s : s;
}

QString BandTypeName(int type)
{
    switch (type) {
    // Band type codes 1 to 3. Any other code, including 0, prints as None.
    case 1: return QStringLiteral("PK");
    case 2: return QStringLiteral("LSC");
    case 3: return QStringLiteral("HSC");
    default: return QStringLiteral("None");
    }
}

QString CrossoverName(const EqAskedFilter& f)
{
    return f.kind == EqFilterKind::HighPass ? QStringLiteral("HP") : QStringLiteral("LP");
}

bool IsFilterRow(const EqPlanRow& row) { return row.line.kind == EqLineKind::Filter && row.line.error.isEmpty(); }

QString RangeText(const EqPlanRow& row, const EqPlan& plan)
{
    const EqAskedFilter& f = row.line.filter;
    if (row.note == EqNote::FrequencyOutOfRange) {
        // Bands are checked against the highest frequency in the table, crossovers against this
        // channel's crossover limit. Both ranges start at frequency index 0.
        const int top = f.kind == EqFilterKind::Band ? kHighestFrequencyIndex : plan.channel.crossoverMaxFrequencyIndex;
        return QStringLiteral("%1 .. %2 Hz").arg(FrequencyText(0), FrequencyText(top));
    }
    // Any other note that reaches this point is about Q. Crossovers, shelves (band types 2 and up)
    // and peaks each have their own Q range.
    if (f.kind != EqFilterKind::Band)
        return QStringLiteral("0.50 .. 0.71");
    return f.bandType >= 2 ? QStringLiteral("0.40 .. 1.60") : QStringLiteral("0.40 .. 128.00");
}

} // namespace

QString EqNoteText(const EqPlanRow& row, const EqPlan& plan, int lang)
{
    using namespace Texts;
    switch (row.note) {
    case EqNote::None: return {};
    case EqNote::Off: return EqNoteOff.pick(lang);
    case EqNote::Empty: return EqNoteEmpty.pick(lang);
    case EqNote::OffPastBands: return EqNoteOffPastBands.pick(lang);
    case EqNote::Preamp: return EqNotePreamp.pick(lang);
    case EqNote::OtherChannel: return EqNoteOtherChannel.pick(lang).arg(row.line.label);
    case EqNote::ChannelLine: return EqNoteChannelLine.pick(lang).arg(row.line.channels.join(QLatin1Char(' ')));
    case EqNote::NotAFilter: return EqNoteNotAFilter.pick(lang);
    case EqNote::Unreadable: return EqNoteUnreadable.pick(lang).arg(row.line.error);
    case EqNote::UnsupportedType:
        // Strips the "unsupported:" prefix from the error so that only the type name goes into the
        // message.
        return EqNoteUnsupported.pick(lang).arg(row.line.error.mid(int(qstrlen("unsupported:"))));
    case EqNote::PastBands: return EqNotePastBands.pick(lang).arg(plan.channel.bandCount);
    case EqNote::NoCrossover: return EqNoteNoCrossover.pick(lang);
    case EqNote::SecondCrossover: return EqNoteSecondCrossover.pick(lang);
    case EqNote::FrequencyMissing: return EqNoteFrequencyMissing.pick(lang);
    case EqNote::FrequencyOutOfRange: return EqNoteFrequencyOutOfRange.pick(lang).arg(RangeText(row, plan));
    case EqNote::GainMissing: return EqNoteGainMissing.pick(lang);
    case EqNote::GainOutOfRange: return EqNoteGainOutOfRange.pick(lang);
    case EqNote::QMissing: return EqNoteQMissing.pick(lang);
    case EqNote::QOutOfRange: return EqNoteQOutOfRange.pick(lang).arg(RangeText(row, plan));
    case EqNote::ShelfQAssumed: return EqNoteShelfQAssumed.pick(lang);
    case EqNote::NoFilterForChannel: return EqNoteNoFilterForChannel.pick(lang);
    }
    // Reached only by a note value that none of the cases above names.
    return {};
}

QString EqPlanNoteText(const EqPlan& plan, int lang)
{
    return plan.planNote == EqNote::NoFilterForChannel ? Texts::EqNoteNoFilterForChannel.pick(lang) : QString();
}

QString EqAskedText(const EqPlanRow& row)
{
    if (!IsFilterRow(row))
        return {};
    const EqAskedFilter& f = row.line.filter;
    // Rows that are switched off keep their values and are prefixed with "OFF ".
    QString s = f.on ? QString() : QStringLiteral("OFF ");
    if (f.kind == EqFilterKind::Band) {
        s += BandTypeName(f.bandType);
        // A band of type 0 has no parameters, so only its name is printed.
        if (f.bandType == 0)
            return s;
    } else {
        s += CrossoverName(f);
        // A crossover given by Q has no slope of its own, so its Q is printed instead of a slope.
        if (!f.crossoverByQ)
            s += ' ' + EqCrossoverSlopeText(f.crossoverType);
    }
    if (f.hasFrequency)
        s += QStringLiteral(" Fc %1 Hz").arg(Num(f.frequencyHz));
    if (f.hasGain)
        s += QStringLiteral(" Gain %1 dB").arg(Num(f.gainDb));
    // When Q was derived from a bandwidth, both are shown, for example "BW 1 oct (Q 1.414)".
    if (f.qFromBandwidth)
        s += QStringLiteral(" BW %1 oct (Q %2)").arg(Num(f.bandwidthOct), Num(f.q));
    else if (f.hasQ)
        s += QStringLiteral(" Q %1").arg(Num(f.q));
    return s;
}

QString EqBoxText(const EqPlanRow& row)
{
    if (row.status != EqRowStatus::Applied)
        return {};
    const EqAskedFilter& f = row.line.filter;
    if (f.kind == EqFilterKind::Band)
        return QStringLiteral("%1 Fc %2 Hz Gain %3 dB Q %4")
            .arg(BandTypeName(row.boxType), EqFrequencyText(row.boxFrequency), EqGainText(row.boxGain),
                 EqQText(row.boxQ));
    // Crossovers always print their slope and frequency and never a gain or Q, since the box
    // stores a slope type for them.
    return QStringLiteral("%1 %2 Fc %3 Hz")
        .arg(CrossoverName(f), EqCrossoverSlopeText(row.boxType), EqFrequencyText(row.boxFrequency));
}

QString EqDifferenceText(const EqPlanRow& row)
{
    if (row.status != EqRowStatus::Applied)
        return {};
    const EqAskedFilter& f = row.line.filter;
    QStringList parts;
    const double hz = FrequencyHz(row.boxFrequency);
    if (std::fabs(hz - f.frequencyHz) > 1e-6)
        parts << QStringLiteral("Fc %1%").arg(Signed((hz - f.frequencyHz) / f.frequencyHz * 100.0, 1));
    if (f.kind == EqFilterKind::Band) {
        const double gain = row.boxGain / 5.0 - 24.0;
        if (std::fabs(gain - f.gainDb) > 1e-6)
            parts << QStringLiteral("Gain %1 dB").arg(Signed(gain - f.gainDb, 2));
        const double q = QValue(row.boxQ);
        // Q is compared only when the file gave one. A band without Q is stored with the default
        // Q.
        if (f.hasQ && std::fabs(q - f.q) > 1e-6)
            parts << QStringLiteral("Q %1%").arg(Signed((q - f.q) / f.q * 100.0, 1));
    } else if (f.crossoverByQ) {
        // The box cannot keep a crossover's Q, so the line names the slope it was mapped to.
        parts << QStringLiteral("Q %1 as %2").arg(Num(f.hasQ ? f.q : 0.707), EqCrossoverSlopeText(row.boxType));
    }
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "));
}

QString FormatEqPlanTable(const EqPlan& plan, const EqPreview& preview, const QString& channelName)
{
    QString out;
    const EqChannelInfo& ch = plan.channel;
    out += QStringLiteral("channel %1: %2 bands%3\n")
               .arg(channelName)
               .arg(ch.bandCount)
               .arg(ch.crossovers ? QStringLiteral(", high-pass, low-pass") : QString());
    auto pad = [](const QString& s, int w) { return s.leftJustified(w); };
    // The headers are one character wider than the row fields below. Each row field adds its own
    // space, so a field that fills its width still leaves a gap before the next column starts.
    out += pad(QStringLiteral("line"), 6) + pad(QStringLiteral("filter"), 11) + pad(QStringLiteral("status"), 13)
        + pad(QStringLiteral("asked"), 44) + pad(QStringLiteral("box"), 42) + QStringLiteral("difference\n");
    for (size_t r = 0; r < plan.rows.size(); ++r) {
        const EqPlanRow& row = plan.rows[r];
        QString status;
        switch (row.status) {
        case EqRowStatus::Applied: status = QStringLiteral("applied"); break;
        case EqRowStatus::NotApplied: status = QStringLiteral("not applied"); break;
        case EqRowStatus::Skipped: status = QStringLiteral("skipped"); break;
        case EqRowStatus::Failed: status = QStringLiteral("FAILED"); break;
        }
        // Readable filter lines show the parsed request. Every other line shows its raw text.
        const QString asked = row.line.kind == EqLineKind::Filter && row.line.error.isEmpty() ? EqAskedText(row)
                                                                                              : row.line.text;
        QString diff = EqDifferenceText(row);
        // The bounds check keeps a preview built from a different plan from indexing past its row
        // list.
        if (row.status == EqRowStatus::Applied && r < preview.rowDifferenceDb.size())
            diff += QStringLiteral("; curve %1 dB").arg(QString::number(preview.rowDifferenceDb[r], 'f', 2));
        const QString note = EqNoteText(row, plan, 0);
        if (!note.isEmpty())
            diff += (diff.isEmpty() ? QString() : QStringLiteral("; ")) + note;
        QString where = row.line.label;
        // Bands are numbered from 1. Crossovers have no band, so applied or switched-off crossover
        // rows are named by direction, and all other rows keep their label.
        if (row.band >= 0)
            where = QStringLiteral("band %1").arg(row.band + 1);
        else if (row.status == EqRowStatus::Applied || (row.line.kind == EqLineKind::Filter && row.note == EqNote::Off
                                                          && row.line.filter.kind != EqFilterKind::Band))
            where = row.line.filter.kind == EqFilterKind::HighPass ? QStringLiteral("high-pass") : QStringLiteral("low-pass");
        // leftJustified pads without cutting, so a long field pushes the rest of the line to the
        // right rather than being truncated.
        out += pad(QString::number(row.line.lineNumber), 6) + pad(where, 11) + pad(status, 13) + pad(asked, 43) + ' '
            + pad(EqBoxText(row), 41) + ' ' + diff + '\n';
    }
    out += QStringLiteral("applied %1, not applied %2, failed %3, skipped %4\n")
               .arg(plan.count(EqRowStatus::Applied))
               .arg(plan.count(EqRowStatus::NotApplied))
               .arg(plan.count(EqRowStatus::Failed))
               .arg(plan.count(EqRowStatus::Skipped));
    if (plan.planNote != EqNote::None)
        out += EqPlanNoteText(plan, 0) + '\n';
    // A point of -1 means the two responses never differed, so a fixed 0.00 line is printed.
    // Otherwise the point's frequency is rounded to whole hertz.
    if (preview.largestDifferencePoint >= 0)
        out += QStringLiteral("largest difference between the asked and the box's response (20 Hz - 20 kHz): %1 dB at %2 Hz\n")
                   .arg(QString::number(preview.largestDifferenceDb, 'f', 2))
                   .arg(Num(std::round(EqPreviewFrequencyOfPoint(preview.largestDifferencePoint))));
    else
        out += QStringLiteral("largest difference between the asked and the box's response (20 Hz - 20 kHz): 0.00 dB\n");
    return out;
}

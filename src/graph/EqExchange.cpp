/*
 * Reads EQ text (Filter lines, Preamp and Channel lines, and CSV rows) into EqLine records, then
 * plans how those lines map onto one channel module's bands and crossovers, then turns the plan
 * into address/value writes. ParseEqFilterBytes decodes bytes for ParseEqFilterText, which splits
 * lines and hands each filter body to ParseFilterBody. PlanEqImport walks the lines in order,
 * where a Channel line decides whether the filters after it apply, and rounds frequency, gain and
 * Q onto the box's steps. EqImportWrites emits only values that differ from the store, and none
 * for a failed plan unless partial is set.
 */
#include "graph/EqExchange.h"

#include "graph/FilterTypes.h"
#include "model/FrequencyTable.h"
#include "model/ModuleLayout.h"
#include "model/ValueScales.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

// ---- channels -------------------------------------------------------------------

std::optional<EqChannelInfo> EqChannelInfoOf(int module)
{
    // Modules without EQ bands give nullopt.
    const int bands = EqBandCountOf(module);
    if (bands <= 0)
        return std::nullopt;
    // The crossover slots are the same in every module of a group.
    int templ = module;
    // Modules 4, 6 and 9–19 borrow the crossover slots of 3, 5 and 8; info.module still holds the
    // real module.
    if (module == 4)
        templ = 3;
    else if (module == 6)
        templ = 5;
    else if (module >= 9 && module <= 19)
        templ = 8;
    const CrossoverSlots x = CrossoverSlotsOf(templ);
    EqChannelInfo info;
    info.module = module;
    info.bandCount = bands;
    // A channel has crossovers when its template has a high-pass band index of zero or more.
    info.crossovers = x.highPassBand >= 0;
    info.highPassTypeSlot = x.highPassTypeSlot;
    info.lowPassTypeSlot = x.lowPassTypeSlot;
    // Modules 18 and 19 cap crossover frequency at index 142; every other module allows the
    // table's highest index.
    info.crossoverMaxFrequencyIndex = (module == 18 || module == 19) ? 142 : kHighestFrequencyIndex;
    return info;
}

// Modules pair up under the same names; any other module has no aliases.
QStringList EqChannelAliases(int module)
{
    switch (module) {
    case 8: case 9: return {"L"};
    case 10: case 11: return {"R"};
    case 12: case 13: return {"SL", "RL"};
    case 14: case 15: return {"SR", "RR"};
    case 16: case 17: return {"C", "Center"};
    case 18: case 19: return {"SUB", "LFE"};
    default: return {};
    }
}

// ---- values as shown ------------------------------------------------------------

QString EqGainText(int gainStep) { return QString::number(gainStep / 5.0 - 24.0, 'f', 1); }
QString EqFrequencyText(int index) { return FrequencyText(index); }
QString EqQText(int index) { return QText(index); }

// An out-of-range type gives an empty string. The text is built from the item's data and size, so
// it does not rely on a terminator, and padding spaces are trimmed.
QString EqCrossoverSlopeText(int crossoverType)
{
    if (crossoverType < 0 || crossoverType >= kCrossoverTypeCount)
        return {};
    return QString::fromLatin1(kCrossoverTypes[size_t(crossoverType)].item.data(),
                               qsizetype(kCrossoverTypes[size_t(crossoverType)].item.size()))
        .trimmed();
}

// ---- parsing ----------------------------------------------------------------------

namespace {

// A decimal number with either decimal mark; no thousands separators, no
// exponent.
std::optional<double> ParseNumber(const QString& token)
{
    // Accepts "1", "-2.5", "3,", ".5" and ",5"; rejects "1e3", "1.000,5" and an empty token.
    // "1,000" is read as 1.0.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    if (!re.match(token).hasMatch())
        return std::nullopt;
    QString t = token;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);  // QString::toDouble always reads a dot
    // Non-finite results are rejected as well as failed conversions.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Whole-token comparison, ignoring case.
bool Is(const QString& token, const char* word) { return token.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }

// "1000Hz" -> "1000" "Hz"; "-3.0dB" -> "-3.0" "dB": a number glued to a unit.
QStringList Tokens(const QString& body)
{
    // Anchored at both ends, so "24dB/oct" splits as "24" and "dB/oct" rather than stopping at
    // "dB". "1kHz" gives "1" and "kHz".
    static const QRegularExpression glued(
        QStringLiteral("^([+-]?(?:\\d+(?:[.,]\\d*)?|[.,]\\d+))(hz|khz|db|db/oct|oct)$"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString& t : body.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = glued.match(t);
        if (m.hasMatch())
            out << m.captured(1) << m.captured(2);
        else
            out << t;
    }
    return out;
}

// None means no family word was given.
enum class Family { None, First, Bessel, Butterworth, LinkRiley };

// Crossover type of a slope in dB and a family; -1 when the box has none.
int CrossoverTypeOf(int slope, Family family)
{
    // A crossover with neither slope nor family gets type 3, the same as "12 dB" alone or
    // "Butterworth" alone.
    if (slope == 0 && family == Family::None)
        return 3;
    if (slope == 0) {
        switch (family) {
        case Family::First: return 1;
        case Family::Bessel: return 2;
        case Family::Butterworth: return 3;
        case Family::LinkRiley: return 9;
        default: return -1;
        }
    }
    // A slope alone picks one fixed type per slope; slopes outside 6, 12, 18, 24 and 36 give -1.
    if (family == Family::None) {
        switch (slope) {
        case 6: return 1;
        case 12: return 3;
        case 18: return 6;
        case 24: return 9;
        case 36: return 12;
        default: return -1;
        }
    }
    struct Entry { int slope; Family family; int type; };
    // Combinations not listed, such as 6 dB Bessel or 18 dB Link-Riley, fall through to -1.
    static constexpr Entry table[] = {
        {6, Family::First, 1},       {12, Family::Bessel, 2}, {12, Family::Butterworth, 3},
        {12, Family::LinkRiley, 4},  {18, Family::Bessel, 5}, {18, Family::Butterworth, 6},
        {24, Family::Bessel, 7},     {24, Family::Butterworth, 8}, {24, Family::LinkRiley, 9},
        {36, Family::Bessel, 10},    {36, Family::Butterworth, 11}, {36, Family::LinkRiley, 12},
    };
    for (const Entry& e : table)
        if (e.slope == slope && e.family == family)
            return e.type;
    return -1;
}

// Every prefix accepted by the code pattern in ParseFilterBody (LR, BW, BE, BS, BU) is matched
// here, so dereferencing the result for such a code is valid.
std::optional<Family> FamilyWord(const QString& t)
{
    if (Is(t, "1st") || Is(t, "first") || Is(t, "first-order"))
        return Family::First;
    if (Is(t, "Bessel") || Is(t, "BE") || Is(t, "BS"))
        return Family::Bessel;
    if (Is(t, "Butterworth") || Is(t, "BW") || Is(t, "BU"))
        return Family::Butterworth;
    if (Is(t, "Link-Riley") || Is(t, "Linkwitz-Riley") || Is(t, "LR") || Is(t, "L-R") || Is(t, "LinkwitzRiley"))
        return Family::LinkRiley;
    return std::nullopt;
}

// Reads the part of a filter line after "Filter N:" (or a CSV row turned
// into the same words).  Sets line.error on a syntax problem.
void ParseFilterBody(const QString& body, EqLine& line)
{
    // Fields are written only when their token appears; everything else keeps the defaults of
    // EqAskedFilter.
    EqAskedFilter& f = line.filter;
    const QStringList tok = Tokens(body);
    int i = 0;
    // Only the first error is kept, so a later message never hides the cause.
    auto fail = [&line](const QString& why) {
        if (line.error.isEmpty())
            line.error = why;
    };
    // ON or OFF is optional and must come first; without it, f.on keeps its default.
    if (i < tok.size() && (Is(tok[i], "ON") || Is(tok[i], "OFF"))) {
        f.on = Is(tok[i], "ON");
        ++i;
    }
    if (i >= tok.size()) {
        fail(QStringLiteral("no filter type"));
        return;
    }
    const QString type = tok[i++];
    bool crossover = false;
    // Peak words give band type 1, low-shelf words 2, high-shelf words 3 and None 0. HP and LP
    // words set the kind instead and leave bandType alone.
    if (Is(type, "PK") || Is(type, "PEQ") || Is(type, "Modal") || Is(type, "PEAK")) {
        f.bandType = 1;
    } else if (Is(type, "LS") || Is(type, "LSC") || Is(type, "LSQ")) {
        f.bandType = 2;
    } else if (Is(type, "HS") || Is(type, "HSC") || Is(type, "HSQ")) {
        f.bandType = 3;
    } else if (Is(type, "None")) {
        f.bandType = 0;
    } else if (Is(type, "HP") || Is(type, "HPF") || Is(type, "HP2") || Is(type, "HPQ") || Is(type, "HP1")) {
        f.kind = EqFilterKind::HighPass;
        crossover = true;
    } else if (Is(type, "LP") || Is(type, "LPF") || Is(type, "LP2") || Is(type, "LPQ") || Is(type, "LP1")) {
        f.kind = EqFilterKind::LowPass;
        crossover = true;
    } else {
        // Counted as a band position: the file meant a filter there.
        fail(QStringLiteral("unsupported:") + type);
        // The "unsupported:" prefix is what PlanEqImport turns into EqNote::UnsupportedType
        // instead of Unreadable.
        return;
    }
    // HPQ and LPQ choose the crossover by Q; HP1 and LP1 force a first-order crossover later.
    const bool byQ = Is(type, "HPQ") || Is(type, "LPQ");
    const bool first = Is(type, "HP1") || Is(type, "LP1");

    // A shelf with a fixed slope ("LS 6dB", "HS 12 dB") is another kind of filter.
    if (!crossover && f.bandType >= 2 && i + 1 < tok.size() && ParseNumber(tok[i]) && Is(tok[i + 1], "dB")) {
        // Both "LS 6dB" and "LS 6 dB" reach this check, because Tokens splits a glued unit off.
        // Either gives "unsupported:LS 6dB".
        fail(QStringLiteral("unsupported:") + type + ' ' + tok[i] + tok[i + 1]);
        return;
    }

    int slope = 0;
    Family family = Family::None;
    // One token such as "LR24" or "bw12" gives both the family and the slope.
    static const QRegularExpression code(QStringLiteral("^(LR|BW|BE|BS|BU)(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    // Consumes the next token only when it parses; otherwise it records a message naming the
    // keyword.
    auto number = [&](const char* what) -> std::optional<double> {
        if (i >= tok.size()) {
            fail(QStringLiteral("no number after %1").arg(QLatin1String(what)));
            return std::nullopt;
        }
        const std::optional<double> v = ParseNumber(tok[i]);
        if (!v) {
            fail(QStringLiteral("\"%1\" is not a number (%2)").arg(tok[i], QLatin1String(what)));
            return std::nullopt;
        }
        ++i;
        return v;
    };
    // Tokens are read in any order, later ones overwrite earlier ones, and the loop stops at the
    // first error.
    while (i < tok.size() && line.error.isEmpty()) {
        const QString t = tok[i++];
        // The unit is optional and defaults to Hz; "Fc 1.5 kHz" and "Fc 1.5kHz" both store 1500.
        if (Is(t, "Fc") || Is(t, "F") || Is(t, "Freq") || Is(t, "Frequency")) {
            std::optional<double> v = number("Fc");
            if (!v)
                return;
            if (i < tok.size() && Is(tok[i], "Hz"))
                ++i;
            else if (i < tok.size() && Is(tok[i], "kHz")) {
                *v *= 1000.0;
                ++i;
            }
            f.frequencyHz = *v;
            f.hasFrequency = true;
        } else if (Is(t, "Gain") || Is(t, "G")) {
            const std::optional<double> v = number("Gain");
            if (!v)
                return;
            if (i < tok.size() && Is(tok[i], "dB"))
                ++i;
            f.gainDb = *v;
            f.hasGain = true;
        } else if (Is(t, "Q")) {
            const std::optional<double> v = number("Q");
            if (!v)
                return;
            f.q = *v;
            f.hasQ = true;
            f.qFromBandwidth = false;
        } else if (Is(t, "BW") && !crossover) {
            if (i < tok.size() && Is(tok[i], "Oct"))
                ++i;
            const std::optional<double> v = number("BW");
            if (!v)
                return;
            if (i < tok.size() && Is(tok[i], "Oct"))
                ++i;
            // Zero and negative widths are rejected, which also keeps p − 1 below from being zero.
            if (!(*v > 0.0)) {
                fail(QStringLiteral("a bandwidth must be above 0 octaves"));
                return;
            }
            // Q of a bandwidth N in octaves: sqrt(2^N) / (2^N - 1).
            const double p = std::pow(2.0, *v);
            // For N = 1 octave, p = 2 and Q = √2 / 1 ≈ 1.414.
            f.q = std::sqrt(p) / (p - 1.0);
            f.hasQ = true;
            f.qFromBandwidth = true;
            f.bandwidthOct = *v;
        } else if (crossover && (Is(t, "Slope") || ParseNumber(t))) {
            std::optional<double> v;
            if (Is(t, "Slope")) {
                v = number("Slope");
                if (!v)
                    return;
            } else {
                v = ParseNumber(t);
            }
            if (i < tok.size() && (Is(tok[i], "dB") || Is(tok[i], "dB/oct")))
                ++i;
            if (i < tok.size() && Is(tok[i], "/oct"))
                ++i;
            // Only whole numbers from 1 to 96 pass here; CrossoverTypeOf later accepts only the
            // slopes in its tables.
            if (*v != std::floor(*v) || *v <= 0 || *v > 96) {
                fail(QStringLiteral("\"%1\" is no slope in dB").arg(t));
                return;
            }
            slope = int(*v);
        } else if (crossover && FamilyWord(t)) {
            family = *FamilyWord(t);
        } else if (crossover && code.match(t).hasMatch()) {
            // The digits are not range-checked here; a slope such as 48 is rejected by
            // CrossoverTypeOf.
            const QRegularExpressionMatch m = code.match(t);
            family = *FamilyWord(m.captured(1));
            slope = m.captured(2).toInt();
        } else {
            // Any other token fails the whole line, for example a "Hz" with no number before it.
            fail(QStringLiteral("\"%1\" is not understood").arg(t));
            return;
        }
    }
    if (!line.error.isEmpty())
        return;

    if (crossover) {
        // HP1 and LP1 override any slope or family written after them.
        if (first) {
            slope = 6;
            family = Family::First;
        }
        // Selection by Q applies to HPQ and LPQ, or to a plain HP or LP that gave only a Q. Only
        // no slope or 12 dB is allowed, and MapCrossover later picks the actual type from the Q.
        if (byQ || (slope == 0 && family == Family::None && f.hasQ)) {
            if (slope != 0 && slope != 12) {
                fail(QStringLiteral("unsupported:") + type + QStringLiteral(" %1dB").arg(slope));
                return;
            }
            f.crossoverByQ = true;
            f.crossoverType = 3;
        } else {
            // "HP 24 LR" gives type 9. "HP 18 LR" gives -1 and the error "unsupported:HP 18dB
            // Link-Riley".
            const int t = CrossoverTypeOf(slope, family);
            if (t < 0) {
                // Indexed in Family's declaration order, so None adds nothing to the message.
                static const char* names[] = {"", "1st", "Bessel", "Butterworth", "Link-Riley"};
                fail(QStringLiteral("unsupported:") + type + ' '
                     + (slope ? QStringLiteral("%1dB ").arg(slope) : QString()) + QLatin1String(names[int(family)]));
                return;
            }
            f.crossoverType = t;
        }
        // A gain is tolerated on a crossover only when it is 0.
        if (f.hasGain && f.gainDb != 0.0) {
            fail(QStringLiteral("a crossover has no gain"));
            return;
        }
    }
}

// A CSV row: TYPE,frequency[,gain[,q]]; nullopt when the line is no CSV row.
std::optional<QString> CsvAsWords(const QString& text, EqLine& line, bool* header)
{
    *header = false;
    // A semicolon wins over a comma, so "PK;1000;-3,5" can use decimal commas. A tab is used only
    // when neither is present.
    QChar sep;
    if (text.contains(QLatin1Char(';')))
        sep = QLatin1Char(';');
    else if (text.contains(QLatin1Char(',')))
        sep = QLatin1Char(',');
    else if (text.count(QLatin1Char('\t')) >= 1)
        sep = QLatin1Char('\t');
    else
        return std::nullopt;
    QStringList fields = text.split(sep);
    for (QString& s : fields)
        s = s.trimmed();
    // A header row starting with "type" is flagged and is not read as a filter.
    if (fields.size() >= 2 && fields[0].compare(QLatin1String("type"), Qt::CaseInsensitive) == 0) {
        *header = true;
        return std::nullopt;
    }
    // Without a number in the second field, the line is not a CSV row.
    if (fields.size() < 2 || !ParseNumber(fields[1]))
        return std::nullopt;
    // An empty string rather than nullopt is returned, so the caller still marks the line as a
    // filter carrying this error. For example, "PK,1000,-3,5,1,41" splits into six fields.
    if (fields.size() > 4) {
        line.error = sep == QLatin1Char(',')
            ? QStringLiteral("more than four fields: with decimal commas, separate the fields with \";\"")
            : QStringLiteral("more than four fields");
        return QString();
    }
    // "PK;1000;-3,5;1,41" becomes "PK Fc 1000 Gain -3,5 Q 1,41"; empty gain or Q fields are left
    // out.
    QString words = fields[0] + QStringLiteral(" Fc ") + fields[1];
    if (fields.size() > 2 && !fields[2].isEmpty())
        words += QStringLiteral(" Gain ") + fields[2];
    if (fields.size() > 3 && !fields[3].isEmpty())
        words += QStringLiteral(" Q ") + fields[3];
    return words;
}

} // namespace

EqFileText ParseEqFilterText(const QString& input)
{
    // The filter number is optional and the body is everything after the colon.
    static const QRegularExpression filterRe(QStringLiteral("^filter\\s*(\\d*)\\s*:(.*)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression keyRe(QStringLiteral("^(preamp|channel)\\s*:(.*)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString text = input;
    // A leading BOM is removed, and CRLF and lone CR both become LF, before the text is split into
    // lines.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    EqFileText file;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        QString s = lines[n];
        // A '#' starts a comment anywhere in a line.
        const qsizetype hash = s.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            s.truncate(hash);
        s = s.trimmed();
        if (s.isEmpty())
            continue;
        EqLine line;
        // Line numbers are 1-based and count blank and comment-only lines too, because n indexes
        // every line.
        line.lineNumber = n + 1;
        line.text = s;
        if (const QRegularExpressionMatch m = filterRe.match(s); m.hasMatch()) {
            line.kind = EqLineKind::Filter;
            line.label = m.captured(1).isEmpty() ? QStringLiteral("Filter") : QStringLiteral("Filter ") + m.captured(1);
            ParseFilterBody(m.captured(2), line);
        } else if (const QRegularExpressionMatch k = keyRe.match(s); k.hasMatch()) {
            if (k.captured(1).compare(QLatin1String("preamp"), Qt::CaseInsensitive) == 0) {
                line.kind = EqLineKind::Preamp;
                line.label = QStringLiteral("Preamp");
            } else {
                line.kind = EqLineKind::Channel;
                line.label = QStringLiteral("Channel");
                // Channel names may be separated by whitespace, commas or semicolons.
                line.channels = k.captured(2).split(QRegularExpression(QStringLiteral("[\\s,;]+")), Qt::SkipEmptyParts);
            }
        } else {
            bool header = false;
            const std::optional<QString> words = CsvAsWords(s, line, &header);
            // Lines that are neither filter, key nor CSV row are still recorded, with the label
            // "Line N" and no filter data.
            line.label = QStringLiteral("Line %1").arg(n + 1);
            if (words) {
                line.kind = EqLineKind::Filter;
                // A too-many-fields error from CsvAsWords skips parsing, so that message is the
                // one kept.
                if (line.error.isEmpty())
                    ParseFilterBody(*words, line);
            }
        }
        file.lines.push_back(std::move(line));
    }
    return file;
}

EqFileText ParseEqFilterBytes(const QByteArray& bytes)
{
    QByteArray b = bytes;
    // After the UTF-8 BOM is removed, Latin-1 is used instead when UTF-8 decoding produced
    // replacement characters that the bytes did not literally contain as EF BF BD.
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    QString text = QString::fromUtf8(b);
    if (text.contains(QChar::ReplacementCharacter) && !b.contains("\xEF\xBF\xBD"))
        text = QString::fromLatin1(b);
    return ParseEqFilterText(text);
}

// ---- planning ---------------------------------------------------------------------

namespace {

// Nearest entry of an ascending table within 0..last, the lower one on a
// tie; nullopt when v lies more than half a step outside the range.
template <typename Table>
std::optional<int> NearestStep(const Table& table, int last, double v)
{
    // The accepted range runs from half a step below table[0] to half a step above table[last].
    // That upper step is the next gap when the table continues, else the previous one. With {100,
    // 200, 300} and last 2, the range is 50..350, and 150 ties between 100 and 200, giving index
    // 0. The table needs at least two entries.
    const double lo = double(table[0]) - (double(table[1]) - double(table[0])) / 2.0;
    const double step = last + 1 < int(table.size()) ? double(table[size_t(last) + 1]) - double(table[size_t(last)])
                                                     : double(table[size_t(last)]) - double(table[size_t(last) - 1]);
    const double hi = double(table[size_t(last)]) + step / 2.0;
    if (!(v >= lo - 1e-9 && v <= hi + 1e-9))
        return std::nullopt;
    int best = 0;
    // A later entry wins only when it is strictly nearer by more than 1e-12, so ties keep the
    // lower index.
    for (int i = 1; i <= last; ++i)
        if (std::fabs(double(table[size_t(i)]) - v) < std::fabs(double(table[size_t(best)]) - v) - 1e-12)
            best = i;
    return best;
}

// The 12 dB crossover whose pair Q is nearest (in ratio) to q.
std::optional<int> CrossoverTypeOfQ(double q)
{
    // Distance is |ln(q / pair Q)|, a ratio. For example, q = 0.55 is about 0.049 from 1/√3 but
    // 0.095 from 0.5, so it gives type 2.
    if (!(q >= 0.45 && q <= 0.78))
        return std::nullopt;
    struct Entry { double q; int type; };
    static const Entry entries[] = {{0.5, 4}, {1.0 / std::sqrt(3.0), 2}, {1.0 / std::sqrt(2.0), 3}};
    int best = 3;
    double dist = 1e9;
    for (const Entry& e : entries) {
        const double d = std::fabs(std::log(q / e.q));
        if (d < dist) {
            dist = d;
            best = e.type;
        }
    }
    return best;
}

// An empty list matches nothing; "all" matches any channel; otherwise any case-insensitive name
// match is enough.
bool Matches(const QStringList& given, const QStringList& names)
{
    for (const QString& g : given) {
        if (g.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
            return true;
        for (const QString& n : names)
            if (g.compare(n, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

// Maps a band filter to the box: fills the row or returns the failure.
EqNote MapBand(const EqAskedFilter& f, EqPlanRow& row)
{
    // The checks run in order and the first failure is returned with the row untouched.
    // PlanEqImport then sees that the status is not Applied.
    if (!f.hasFrequency)
        return EqNote::FrequencyMissing;
    const std::optional<int> freq = NearestStep(kFrequencyTable, kHighestFrequencyIndex, f.frequencyHz);
    if (!freq)
        return EqNote::FrequencyOutOfRange;
    if (!f.hasGain)
        return EqNote::GainMissing;
    const double gain = ParseDisplayValue(3, f.gainDb);
    // Steps 0..180 are what EqGainText would show as -24.0 to +12.0 dB.
    if (!(gain >= 0 && gain <= 180))
        return EqNote::GainOutOfRange;
    const bool shelf = f.bandType >= 2;
    int q = kDefaultQIndex;
    EqNote note = EqNote::None;
    // A peaking band needs a Q. A shelf without one gets kDefaultQIndex and a note, and shelves
    // round onto a shorter part of the Q table.
    if (!f.hasQ) {
        if (!shelf)
            return EqNote::QMissing;
        note = EqNote::ShelfQAssumed;
    } else {
        const std::optional<int> qi = NearestStep(kQTable, shelf ? kHighestShelfQIndex : kHighestQIndex, f.q);
        if (!qi)
            return EqNote::QOutOfRange;
        q = *qi;
    }
    row.boxType = f.bandType;
    row.boxFrequency = *freq;
    row.boxGain = int(gain);
    row.boxQ = q;
    // This is the only place a band row becomes Applied.
    row.status = EqRowStatus::Applied;
    return note;
}

EqNote MapCrossover(const EqAskedFilter& f, const EqChannelInfo& channel, EqPlanRow& row)
{
    if (!f.hasFrequency)
        return EqNote::FrequencyMissing;
    // The upper frequency limit is the channel's crossover maximum rather than the table's end.
    const std::optional<int> freq = NearestStep(kFrequencyTable, channel.crossoverMaxFrequencyIndex, f.frequencyHz);
    if (!freq)
        return EqNote::FrequencyOutOfRange;
    int type = f.crossoverType;
    if (f.crossoverByQ) {
        // Without a Q, 1/√2 is assumed, which picks type 3.
        const std::optional<int> t = CrossoverTypeOfQ(f.hasQ ? f.q : 1.0 / std::sqrt(2.0));
        if (!t)
            return EqNote::QOutOfRange;
        type = *t;
    }
    row.boxType = type;
    row.boxFrequency = *freq;
    row.status = EqRowStatus::Applied;
    return EqNote::None;
}

} // namespace

// A plan note alone, such as no filter for the channel, makes the plan fail.
bool EqPlan::failed() const
{
    return planNote != EqNote::None || count(EqRowStatus::Failed) > 0;
}

int EqPlan::count(EqRowStatus status) const
{
    return int(std::count_if(rows.begin(), rows.end(), [status](const EqPlanRow& r) { return r.status == status; }));
}

EqPlan PlanEqImport(const EqFileText& file, const EqChannelInfo& channel, const QStringList& channelNames)
{
    EqPlan plan;
    plan.channel = channel;
    // One target per band, sized from bandCount with a negative count treated as 0. Filter lines
    // before any Channel line apply.
    plan.bands.resize(size_t(std::max(channel.bandCount, 0)));
    bool applies = true;
    int bandRows = 0;
    int filterRows = 0;
    bool seenHigh = false, seenLow = false;

    for (const EqLine& line : file.lines) {
        EqPlanRow row;
        row.line = line;
        switch (line.kind) {
        case EqLineKind::Text:
            row.status = line.error.isEmpty() ? EqRowStatus::Skipped : EqRowStatus::Failed;
            row.note = line.error.isEmpty() ? EqNote::NotAFilter : EqNote::Unreadable;
            break;
        case EqLineKind::Preamp:
            row.status = EqRowStatus::NotApplied;
            row.note = EqNote::Preamp;
            break;
        case EqLineKind::Channel:
            row.status = EqRowStatus::Skipped;
            row.note = EqNote::ChannelLine;
            // Decides for every later line, up to the next Channel line.
            applies = Matches(line.channels, channelNames);
            break;
        case EqLineKind::Filter: {
            const EqAskedFilter& f = line.filter;
            if (!applies) {
                row.status = EqRowStatus::NotApplied;
                row.note = EqNote::OtherChannel;
                break;
            }
            // Only filter lines that apply are counted; none at all gives NoFilterForChannel.
            ++filterRows;
            if (f.kind == EqFilterKind::Band) {
                // Every applying band line takes the next band, even when it fails or is off, so
                // the bands keep the file's positions.
                const int band = bandRows++;
                const bool wantsBand = line.error.isEmpty() && f.on && f.bandType != 0;
                if (band >= channel.bandCount) {
                    // Past the last band, a line that wanted a filter or could not be read fails;
                    // an off or None line is only not applied.
                    row.status = wantsBand || !line.error.isEmpty() ? EqRowStatus::Failed : EqRowStatus::NotApplied;
                    row.note = !line.error.isEmpty() ? (line.error.startsWith(QLatin1String("unsupported:"))
                                                            ? EqNote::UnsupportedType
                                                            : EqNote::Unreadable)
                        : wantsBand ? EqNote::PastBands
                                    : EqNote::OffPastBands;
                    break;
                }
                row.band = band;
                // The band is bypassed unless mapping succeeds below, so lines that fail, are off
                // or are None bypass their band.
                plan.bands[size_t(band)].action = EqTargetAction::Bypass;
                if (!line.error.isEmpty()) {
                    row.status = EqRowStatus::Failed;
                    row.note = line.error.startsWith(QLatin1String("unsupported:")) ? EqNote::UnsupportedType
                                                                                   : EqNote::Unreadable;
                } else if (!wantsBand) {
                    row.status = EqRowStatus::NotApplied;
                    row.note = f.on ? EqNote::Empty : EqNote::Off;
                } else {
                    row.note = MapBand(f, row);
                    if (row.status != EqRowStatus::Applied) {
                        row.status = EqRowStatus::Failed;
                    } else {
                        plan.bands[size_t(band)] = {EqTargetAction::Set, row.boxType, row.boxFrequency, row.boxGain,
                                                    row.boxQ};
                    }
                }
                break;
            }
            // A crossover.
            const bool high = f.kind == EqFilterKind::HighPass;
            // A crossover line with a parse error fails without claiming its direction.
            if (!line.error.isEmpty()) {
                row.status = EqRowStatus::Failed;
                row.note = line.error.startsWith(QLatin1String("unsupported:")) ? EqNote::UnsupportedType
                                                                               : EqNote::Unreadable;
                break;
            }
            if (!channel.crossovers) {
                row.status = f.on ? EqRowStatus::Failed : EqRowStatus::NotApplied;
                row.note = EqNote::NoCrossover;
                break;
            }
            bool& seen = high ? seenHigh : seenLow;
            // Only the first readable crossover of each direction counts; seen is set before the
            // off check, so even an off HP makes a later HP fail.
            if (seen) {
                row.status = EqRowStatus::Failed;
                row.note = EqNote::SecondCrossover;
                break;
            }
            seen = true;
            EqCrossoverTarget& target = high ? plan.highPass : plan.lowPass;
            if (!f.on) {
                row.status = EqRowStatus::NotApplied;
                row.note = EqNote::Off;
                target.action = EqTargetAction::Bypass;
                break;
            }
            row.note = MapCrossover(f, channel, row);
            if (row.status != EqRowStatus::Applied)
                row.status = EqRowStatus::Failed;
            else
                target = {EqTargetAction::Set, row.boxType, row.boxFrequency};
            break;
        }
        }
        plan.rows.push_back(std::move(row));
    }
    // Bands after the last band line are bypassed, but only when the file had a band line;
    // otherwise they keep their initial action.
    if (bandRows > 0)
        for (int b = bandRows; b < channel.bandCount; ++b)
            plan.bands[size_t(b)].action = EqTargetAction::Bypass;
    if (filterRows == 0)
        plan.planNote = EqNote::NoFilterForChannel;
    return plan;
}

std::vector<std::pair<int, int>> EqImportWrites(const EqPlan& plan, const ParameterStore& store, bool partial)
{
    std::vector<std::pair<int, int>> writes;
    // A failed plan writes nothing unless partial is set; with partial, every target that was set
    // or bypassed is still written.
    if (plan.failed() && !partial)
        return writes;
    const int m = plan.channel.module;
    // Values already in the store are skipped, so re-importing the same file gives no writes.
    auto write = [&](int slot, int value) {
        if (store.get(m, slot) != value)
            writes.emplace_back(AddressOf(m, slot), value);
    };
    for (int b = 0; b < int(plan.bands.size()); ++b) {
        const EqBandTarget& t = plan.bands[size_t(b)];
        if (t.action == EqTargetAction::Keep)
            continue;
        // Bypass writes only type 0. Set also writes frequency, gain, and Q into the peaking or
        // the shelf Q slot depending on the type.
        write(EqSlotOf(m, b, EqFieldType), t.action == EqTargetAction::Bypass ? 0 : t.type);
        if (t.action == EqTargetAction::Set) {
            write(EqSlotOf(m, b, EqFieldFreq), t.frequency);
            write(EqSlotOf(m, b, EqFieldGain), t.gain);
            write(EqSlotOf(m, b, t.type == kBandPeaking ? EqFieldQ : EqFieldShelfQ), t.q);
        }
    }
    // A negative type slot means the channel has no such crossover; the frequency sits in the slot
    // after the type.
    auto crossover = [&](const EqCrossoverTarget& t, int typeSlot) {
        if (t.action == EqTargetAction::Keep || typeSlot < 0)
            return;
        write(typeSlot, t.action == EqTargetAction::Bypass ? 0 : t.type);
        if (t.action == EqTargetAction::Set)
            write(typeSlot + 1, t.frequency);
    };
    crossover(plan.highPass, plan.channel.highPassTypeSlot);
    crossover(plan.lowPass, plan.channel.lowPassTypeSlot);
    return writes;
}

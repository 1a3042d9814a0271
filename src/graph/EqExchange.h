#pragma once
// A channel's EQ as plain filter text, the way room-measurement programs and
// PC equalisers write it, in both directions.
//
// Import is three steps a window or qd5ctl can show one by one:
//   ParseEqFilterText -> PlanEqImport -> EqImportWrites
// The plan lists every line of the file that says something (filters, preamp,
// channel sections, text it skipped) with what was asked, the box's nearest
// step and the status; the writes are the (address, value) pairs that change
// against a given ParameterStore.
//
// Text lines:
//   Filter N: ON|OFF TYPE [slope] Fc F Hz [Gain G dB] [Q Q | BW Oct B]
//   Preamp: -6.0 dB          (listed, not applied: the box has no preamp here)
//   Channel: L R | all | MainL   (the filters after it are for those channels)
//   # comment                (also after a line)
// CSV rows: TYPE,frequency_hz,gain_db,q ("type,frequency_hz,gain_db,q" header
// skipped); with ";" as separator, numbers may use a decimal comma.
// Numbers take either decimal mark ("22,5" and "22.5"), never a thousands
// separator: "22.123 Hz" is 22.123 Hz.  Tabs or spaces, CRLF, a UTF-8 BOM.
//
// Types: PK, PEQ, Modal (peaking); LS, LSC / HS, HSC (shelves, Q = the box's
// shelf value, 1.00 when none is given); None (an empty band); HP, LP (the
// channel's crossovers), HP1/LP1 (6 dB first order), HPQ/LPQ with Q (a 12 dB
// crossover: Q 0.50 Link-Riley, 0.58 Bessel, 0.71 Butterworth, the nearest).
// A crossover's slope follows its type: "24dB Link-Riley", "18dB Bessel",
// "12dB Butterworth", "6dB 1st" (the box's own names), or LR24, BW18, BE12,
// "Slope 24 dB".  Plain HP/LP is 12 dB Butterworth; a slope without a family
// is first order at 6 dB, Butterworth at 12 and 18 dB, Link-Riley at 24 and
// 36 dB.
//
// How a file lands on a channel:
// - Band filters (peaking, shelf, None) take the channel's bands in the order
//   they appear, ON or OFF.  An OFF filter or None sets its band to bypass and
//   is listed as not applied; bands after the last band filter are set to
//   bypass, so the channel does what the file says and nothing else.  A file
//   without band filters leaves the bands alone.
// - HP and LP lines set the crossovers; OFF sets that crossover to bypass.
//   A file without them leaves the crossovers alone.
// - Each value goes to the nearest step the box has (frequency table entry,
//   0.2 dB gain step, Q table entry; the lower one on a tie).  A value more
//   than half a step outside the box's range fails.
// - Fails (and nothing is written unless the caller asks for a partial
//   import): an ON filter past the channel's bands, a type the channel cannot
//   do, a value outside the range, a line starting "Filter" that cannot be
//   read.  Not applied without failing: OFF filters, None, Preamp, filters of
//   another channel's section.  Lines that are not filters (a program's
//   header text) are listed as skipped.

#include "model/ParameterStore.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// ---- what a channel offers ----------------------------------------------------

struct EqChannelInfo {
    int module = -1;          // the module in ParameterStore (not the template)
    int bandCount = 0;
    bool crossovers = false;  // a high-pass and a low-pass pair
    int highPassTypeSlot = -1;  // frequency slot = type slot + 1
    int lowPassTypeSlot = -1;
    int crossoverMaxFrequencyIndex = 360;  // 142 on the Sub outputs
};

// Empty for a module without EQ bands.
std::optional<EqChannelInfo> EqChannelInfoOf(int module);

// The names a "Channel:" line may give for a module besides its own key:
// the usual short channel names of PC equalisers (L, R, C, SUB, LFE, SL, SR,
// RL, RR) for the outputs; "all" is always accepted.
QStringList EqChannelAliases(int module);

// ---- parsing ------------------------------------------------------------------

enum class EqFilterKind { Band, HighPass, LowPass };

// One filter as the file asks for it.
struct EqAskedFilter {
    bool on = true;
    EqFilterKind kind = EqFilterKind::Band;
    int bandType = 1;        // bands: 0 (None), 1 peaking, 2 low shelf, 3 high shelf
    int crossoverType = 3;   // crossovers: 0..12 (kCrossoverTypes)
    bool crossoverByQ = false;  // HPQ/LPQ or HP/LP with a Q: the family follows the Q
    double frequencyHz = 0;
    bool hasFrequency = false;
    double gainDb = 0;
    bool hasGain = false;
    double q = 0;
    bool hasQ = false;
    bool qFromBandwidth = false;  // given as BW Oct
    double bandwidthOct = 0;
};

enum class EqLineKind { Filter, Preamp, Channel, Text };

struct EqLine {
    int lineNumber = 0;   // 1-based
    QString text;         // as written, trimmed
    EqLineKind kind = EqLineKind::Text;
    QString label;        // "Filter 3", "Preamp", "Channel", ...
    QStringList channels; // Channel: the names given
    EqAskedFilter filter;
    QString error;        // a Filter line that cannot be read: why (English)
};

struct EqFileText {
    std::vector<EqLine> lines;  // every non-empty, non-comment line
};

EqFileText ParseEqFilterText(const QString& text);
// The bytes of a file: UTF-8 with or without BOM (other bytes are taken as
// Latin-1).
EqFileText ParseEqFilterBytes(const QByteArray& bytes);

// ---- the plan -----------------------------------------------------------------

enum class EqRowStatus {
    Applied,     // goes to the box as the "box" columns show
    NotApplied,  // OFF, None, Preamp, another channel's filter: listed, no failure
    Skipped,     // a line that is no filter (header text of a program)
    Failed,      // makes the import fail
};

// Why a row is not applied or failed, or what was assumed.
enum class EqNote {
    None,
    Off,                 // an OFF filter: its band or crossover is set to bypass
    Empty,               // a None filter: its band is set to bypass
    OffPastBands,        // an OFF or None filter with no band left: nothing to do
    Preamp,              // not applied
    OtherChannel,        // a filter of another channel's section
    ChannelLine,         // a Channel: line (information)
    NotAFilter,          // skipped text
    Unreadable,          // a Filter line that cannot be read (error text)
    UnsupportedType,     // a filter type the box does not have (error text)
    PastBands,           // an ON filter past the channel's band count
    NoCrossover,         // HP/LP on a channel without crossovers
    SecondCrossover,     // a second HP (or LP) line
    FrequencyMissing,
    FrequencyOutOfRange,
    GainMissing,
    GainOutOfRange,
    QMissing,
    QOutOfRange,
    ShelfQAssumed,       // applied; a shelf without Q takes 1.00
    NoFilterForChannel,  // (plan note) the file has no filter for this channel
};

struct EqPlanRow {
    EqLine line;
    EqRowStatus status = EqRowStatus::Skipped;
    EqNote note = EqNote::None;
    int band = -1;  // the band a band filter goes to (0-based), -1 otherwise
    // The box's values (Applied rows): type, frequency index, gain step, Q index.
    int boxType = 0;        // band type 0..3 or crossover type 0..12
    int boxFrequency = 0;   // 0..360
    int boxGain = 120;      // 0..180 (bands)
    int boxQ = 16;          // Q table index (bands)
};

// What the import does to one band or crossover.
enum class EqTargetAction { Keep, Bypass, Set };
struct EqBandTarget {
    EqTargetAction action = EqTargetAction::Keep;
    int type = 0, frequency = 0, gain = 120, q = 16;  // Set
};
struct EqCrossoverTarget {
    EqTargetAction action = EqTargetAction::Keep;
    int type = 0, frequency = 0;  // Set
};

struct EqPlan {
    EqChannelInfo channel;
    std::vector<EqPlanRow> rows;
    std::vector<EqBandTarget> bands;  // one per band of the channel
    EqCrossoverTarget highPass, lowPass;
    EqNote planNote = EqNote::None;   // NoFilterForChannel

    bool failed() const;   // any Failed row or a plan note
    int count(EqRowStatus status) const;
};

// channelNames: the names under which the target channel is found in
// "Channel:" lines (its key and EqChannelAliases, matched without regard to
// case).  Filters before the first Channel: line are for every channel.
EqPlan PlanEqImport(const EqFileText& file, const EqChannelInfo& channel, const QStringList& channelNames);

// The (address, value) pairs that change `store` (addresses of the channel's
// own module).  Empty when the plan failed, unless partial is set: then what
// could be mapped is written and failed bands are set to bypass.
std::vector<std::pair<int, int>> EqImportWrites(const EqPlan& plan, const ParameterStore& store,
                                                bool partial = false);

// ---- values as the box shows them (dot decimals whatever the locale) -------------

QString EqGainText(int gainStep);       // "3.0", "-24.0"
QString EqFrequencyText(int index);     // "19.7", "1000"
QString EqQText(int index);             // "1.41"
// "24dB Link-Riley", "6dB 1st", "Bypass".
QString EqCrossoverSlopeText(int crossoverType);

// ---- export -----------------------------------------------------------------------

enum class EqExportFormat { Text, Csv };

// The channel's bands (a bypassed band as an OFF filter with its values) and,
// where it has them, its crossovers as HP/LP lines with the box's slope name
// ("Filter 11: ON HP 24dB Link-Riley Fc 80.3 Hz"; a bypassed crossover is
// "OFF HP").  Text starts with a "#" line naming channelName; CSV with the
// header "type,frequency_hz,gain_db,q".  Lines end in "\n".
QString ExportEq(const ParameterStore& store, const EqChannelInfo& channel, EqExportFormat format,
                 const QString& channelName = {});

/*
 * Tests the exchange of EQ settings as filter text. ParseEqFilterText reads a file into lines, and
 * PlanEqImport maps those lines onto one channel's bands and crossovers as an EqPlan, giving each
 * row a status and a note. EqImportWrites turns a plan into address/value writes measured against
 * a ParameterStore. ExportEq writes a store back out as Text or CSV, and the EqReport helpers
 * format a plan for the user. The round-trip test relies on all of these agreeing: exporting a
 * store and importing the result must produce no writes.
 */
#include "graph/EqExchange.h"
#include "graph/EqReport.h"
#include "model/ModuleLayout.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Module indices passed to EqChannelInfoOf; the trailing notes give the band counts and crossover
// support that the cases below depend on.
constexpr int kMusic = 0;   // 15 bands, crossovers
constexpr int kMainL = 8;   // 10 bands, crossovers
constexpr int kHintMusic = 22;  // 5 bands, no crossovers

// Parses, then plans for one module; the result of EqChannelInfoOf is dereferenced unchecked, so
// the module must be one it knows, and names are what "Channel:" sections are matched against.
EqPlan Plan(const QString& text, int module = kMainL, QStringList names = {QStringLiteral("MainL"), QStringLiteral("L")})
{
    return PlanEqImport(ParseEqFilterText(text), *EqChannelInfoOf(module), names);
}

// Returns the first row whose parsed line is a filter, passing over preamp, channel and unreadable
// rows; null when there is none, which the table loop asserts against.
const EqPlanRow* FirstFilterRow(const EqPlan& p)
{
    for (const EqPlanRow& r : p.rows)
        if (r.line.kind == EqLineKind::Filter)
            return &r;
    return nullptr;
}

// One row of the importer table: the input text, the module it is planned for, whether the whole
// plan should fail, and what the first filter row should end up as.
struct ImportCase {
    const char* name;
    QString text;
    int module;
    bool fails;
    EqRowStatus firstStatus;
    EqNote firstNote;
    int boxType, boxFrequency, boxGain, boxQ;  // of the first filter row when applied
};

} // namespace

// One table of importer cases: each file is planned for a channel, and the
// first filter row and the plan's outcome are checked.
TEST(EqImport, Cases)
{
    // A leading U+FEFF, prepended in the CRLF case so the first filter line must still be
    // recognised after it.
    const QString bom = QString(QChar(0xFEFF));
    // clang-format off
    const std::vector<ImportCase> cases = {
        {"dot decimals", "Filter 1: ON PK Fc 1000 Hz Gain 3.0 dB Q 1.41", kMainL, false,
         EqRowStatus::Applied, EqNote::None, 1, 204, 135, 22},
        {"comma decimals", "Filter 1: ON PK Fc 22,5 Hz Gain -3,4 dB Q 0,71", kMainL, false,
         EqRowStatus::Applied, EqNote::None, 1, 7, 103, 10},
        {"22.123 Hz is not 22123", "Filter 1: ON PK Fc 22.123 Hz Gain 1 dB Q 1", kMainL, false,
         EqRowStatus::Applied, EqNote::None, 1, 6, 125, 16},
        {"BW instead of Q (1 octave = Q 1.41)", "Filter 1: ON PK Fc 1000 Hz Gain 2 dB BW Oct 1.0", kMainL, false,
         EqRowStatus::Applied, EqNote::None, 1, 204, 130, 22},
        {"tabs and glued units", "Filter\t1:\tON\tPK\tFc\t1kHz\tGain\t+3dB\tQ\t2", kMainL, false,
         EqRowStatus::Applied, EqNote::None, 1, 204, 135, 28},
        {"shelf with Q", "Filter 1: ON LSC Fc 100 Hz Gain 6 dB Q 0.71", kMainL, false,
         EqRowStatus::Applied, EqNote::None, 2, 84, 150, 10},
        {"shelf without Q takes 1.00", "Filter 1: ON HS Fc 8000 Hz Gain -2 dB", kMainL, false,
         EqRowStatus::Applied, EqNote::ShelfQAssumed, 3, 312, 110, 16},
        {"unsupported type", "Filter 1: ON BP Fc 1000 Hz Q 2", kMainL, true,
         EqRowStatus::Failed, EqNote::UnsupportedType, 0, 0, 0, 0},
        {"fixed-slope shelf is unsupported", "Filter 1: ON LS 6dB Fc 100 Hz Gain 3 dB", kMainL, true,
         EqRowStatus::Failed, EqNote::UnsupportedType, 0, 0, 0, 0},
        {"OFF is listed, not a failure", "Filter 1: OFF PK Fc 1000 Hz Gain 3 dB Q 1\nFilter 2: ON PK Fc 50 Hz Gain -3 dB Q 4", kMainL, false,
         EqRowStatus::NotApplied, EqNote::Off, 0, 0, 0, 0},
        {"gain above +12 dB", "Filter 1: ON PK Fc 1000 Hz Gain 15 dB Q 1", kMainL, true,
         EqRowStatus::Failed, EqNote::GainOutOfRange, 0, 0, 0, 0},
        {"gain within half a step of -24 dB", "Filter 1: ON PK Fc 1000 Hz Gain -24.1 dB Q 1", kMainL, false,
         EqRowStatus::Applied, EqNote::None, 1, 204, 0, 16},
        {"frequency below the table", "Filter 1: ON PK Fc 10 Hz Gain 1 dB Q 1", kMainL, true,
         EqRowStatus::Failed, EqNote::FrequencyOutOfRange, 0, 0, 0, 0},
        {"Q above the shelf limit", "Filter 1: ON LSC Fc 100 Hz Gain 3 dB Q 2.5", kMainL, true,
         EqRowStatus::Failed, EqNote::QOutOfRange, 0, 0, 0, 0},
        {"peaking without Q", "Filter 1: ON PK Fc 100 Hz Gain 3 dB", kMainL, true,
         EqRowStatus::Failed, EqNote::QMissing, 0, 0, 0, 0},
        {"unreadable number", "Filter 1: ON PK Fc 1.000.5 Hz Gain 3 dB Q 1", kMainL, true,
         EqRowStatus::Failed, EqNote::Unreadable, 0, 0, 0, 0},
        {"preamp listed, not applied", "Preamp: -6.5 dB\nFilter 1: ON PK Fc 1000 Hz Gain -6 dB Q 1", kMainL, false,
         EqRowStatus::Applied, EqNote::None, 1, 204, 90, 16},
        {"CRLF and BOM", bom + "Filter 1: ON PK Fc 1000 Hz Gain 3 dB Q 1\r\nFilter 2: ON PK Fc 2000 Hz Gain 1 dB Q 1\r\n", kMainL, false,
         EqRowStatus::Applied, EqNote::None, 1, 204, 135, 16},
        {"HP with the box's slope name", "Filter 11: ON HP 24dB Link-Riley Fc 80 Hz", kMainL, false,
         EqRowStatus::Applied, EqNote::None, 9, 73, 120, 16},
        {"plain HP is 12 dB Butterworth", "Filter 1: ON HP Fc 80 Hz", kMainL, false,
         EqRowStatus::Applied, EqNote::None, 3, 73, 120, 16},
        {"HPQ Q 0.5 is 12 dB Link-Riley", "Filter 1: ON HPQ Fc 80 Hz Q 0.5", kMainL, false,
         EqRowStatus::Applied, EqNote::None, 4, 73, 120, 16},
        {"LP on the Sub stops at 303 Hz", "Filter 1: ON LP LR24 Fc 500 Hz", 18, true,
         EqRowStatus::Failed, EqNote::FrequencyOutOfRange, 0, 0, 0, 0},
        {"crossover on a channel without one", "Filter 1: ON HP Fc 80 Hz", kHintMusic, true,
         EqRowStatus::Failed, EqNote::NoCrossover, 0, 0, 0, 0},
        {"no such crossover family", "Filter 1: ON HP 18dB Link-Riley Fc 80 Hz", kMainL, true,
         EqRowStatus::Failed, EqNote::UnsupportedType, 0, 0, 0, 0},
        {"CSV with header", "type,frequency_hz,gain_db,q\nPK,1000,3.0,1.41", kMainL, false,
         EqRowStatus::Applied, EqNote::None, 1, 204, 135, 22},
        {"CSV with ; and decimal commas", "PK;22,5;-3,4;0,71", kMainL, false,
         EqRowStatus::Applied, EqNote::None, 1, 7, 103, 10},
        {"CSV comma decimals with , separator", "PK,22,5,-3,4,0,71", kMainL, true,
         EqRowStatus::Failed, EqNote::Unreadable, 0, 0, 0, 0},
        {"a file without filters", "Room EQ V5.20\nNotes:\n", kMainL, true,
         EqRowStatus::Skipped, EqNote::NotAFilter, 0, 0, 0, 0},
    };
    // clang-format on
    for (const ImportCase& c : cases) {
        // Labels any failure below with the case name, since all cases share one test.
        SCOPED_TRACE(c.name);
        const EqPlan p = Plan(c.text, c.module);
        EXPECT_EQ(p.failed(), c.fails);
        // A file with no filter line has no first filter row, so the Skipped case checks the first
        // row of any kind instead.
        const EqPlanRow* row = c.firstStatus == EqRowStatus::Skipped ? &p.rows.front() : FirstFilterRow(p);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->status, c.firstStatus);
        // On a mismatch, prints the note text the user would see for that row.
        EXPECT_EQ(row->note, c.firstNote) << EqNoteText(*row, p, 0).toStdString();
        // Box values exist only for applied rows; failed and not-applied cases carry zeros that
        // are never compared.
        if (c.firstStatus == EqRowStatus::Applied) {
            EXPECT_EQ(row->boxType, c.boxType);
            EXPECT_EQ(row->boxFrequency, c.boxFrequency);
            // Crossover rows have no gain or Q of their own, so those two fields are compared only
            // for Band filters; the crossover cases fill them with 120 and 16 unchecked.
            if (row->line.filter.kind == EqFilterKind::Band) {
                // The expected gains fit box = 120 + 5 × dB: 3.0 dB gives 135, -3.4 gives 103, and
                // -24.1 gives -0.5, which rounds to 0, so it lands on the bottom step instead of
                // failing.
                EXPECT_EQ(row->boxGain, c.boxGain);
                EXPECT_EQ(row->boxQ, c.boxQ);
            }
        }
        // A failed plan writes nothing.
        if (c.fails)
            EXPECT_TRUE(EqImportWrites(p, ParameterStore()).empty());
    }
}

// MainL has ten bands, so an eleventh ON filter fails the plan; rows past the count that are OFF
// or of type None get only the OffPastBands note.
TEST(EqImport, FilterPastTheBandCountFailsButOffOnesDoNot)
{
    // Ten peaking filters at 100, 200 … 1000 Hz exactly fill the channel's bands.
    QString text;
    for (int i = 1; i <= 10; ++i)
        text += QStringLiteral("Filter %1: ON PK Fc %2 Hz Gain -1 dB Q 2\n").arg(i).arg(100 * i);
    // Rows 10 and 11 are the eleventh and twelfth lines: one ON with type None and one OFF,
    // neither of which needs a band.
    const EqPlan ok = Plan(text + "Filter 11: ON None\nFilter 12: OFF PK Fc 100 Hz Gain 1 dB Q 1\n");
    EXPECT_FALSE(ok.failed());
    EXPECT_EQ(ok.rows[10].note, EqNote::OffPastBands);
    EXPECT_EQ(ok.rows[11].note, EqNote::OffPastBands);

    const EqPlan bad = Plan(text + "Filter 11: ON PK Fc 5000 Hz Gain 2 dB Q 1\n");
    EXPECT_TRUE(bad.failed());
    EXPECT_EQ(bad.rows[10].status, EqRowStatus::Failed);
    EXPECT_EQ(bad.rows[10].note, EqNote::PastBands);
    // The note text names the channel's own band count.
    EXPECT_EQ(EqNoteText(bad.rows[10], bad, 0), QStringLiteral("past the channel's 10 bands"));
    // Nothing is sent, unless a partial import is asked for: then the ten
    // bands that fit are written.
    ParameterStore store;
    EXPECT_TRUE(EqImportWrites(bad, store).empty());
    // The third argument asks for a partial import; with it, the ten fitting bands are written
    // even though the plan failed.
    EXPECT_FALSE(EqImportWrites(bad, store, true).empty());
}

// Rows here are numbered by line: 0 preamp, 1 "Channel: L", 2 L's filter, 3 "Channel: R", 4 and 5
// R's filters, 6 "Channel: all", 7 the shared filter.
TEST(EqImport, ChannelSectionsPickTheTargetsFilters)
{
    const QString text =
        "Preamp: -3 dB\n"
        "Channel: L\n"
        "Filter 1: ON PK Fc 100 Hz Gain -3 dB Q 2\n"
        "Channel: R\n"
        "Filter 1: ON PK Fc 200 Hz Gain -4 dB Q 2\n"
        "Filter 2: ON PK Fc 300 Hz Gain -5 dB Q 2\n"
        "Channel: all\n"
        "Filter 3: ON PK Fc 4000 Hz Gain 2 dB Q 1\n";
    // For L, one L filter and the shared filter apply, while R's first filter is noted as
    // belonging to another channel.
    const EqPlan left = Plan(text, kMainL, {"MainL", "L"});
    EXPECT_FALSE(left.failed());
    // Applied counts L's own filter plus the "all" filter.
    EXPECT_EQ(left.count(EqRowStatus::Applied), 2);
    EXPECT_EQ(left.rows[0].note, EqNote::Preamp);
    EXPECT_EQ(left.rows[4].note, EqNote::OtherChannel);
    // Bands are assigned in order of use, not by the "Filter 3" label in the file.
    EXPECT_EQ(left.rows[7].band, 1);  // the "all" filter is the second for L

    // Module 10, named MainR or R, takes both R filters before the shared one, so that filter
    // becomes band 2.
    const EqPlan right = Plan(text, 10, {"MainR", "R"});
    EXPECT_EQ(right.count(EqRowStatus::Applied), 3);
    EXPECT_EQ(right.rows[7].band, 2);

    // A channel that no section names gets only the "all" section.
    const EqPlan centre = Plan(text, 16, {"Center", "C"});
    // Center is named by no section, so only the "all" filter applies.
    EXPECT_EQ(centre.count(EqRowStatus::Applied), 1);
    // Named without regard to case.
    EXPECT_EQ(Plan("Channel: mainl\nFilter 1: ON PK Fc 100 Hz Gain 1 dB Q 1", kMainL, {"MainL"}).count(EqRowStatus::Applied), 1);
    // No filter for this channel at all fails.
    EXPECT_TRUE(Plan("Channel: R\nFilter 1: ON PK Fc 100 Hz Gain 1 dB Q 1", kMainL, {"MainL", "L"}).failed());
}

// Every band starts as peaking at index 100 (135 Hz), gain 120 (0 dB), Q 16 and shelf Q 16.
TEST(EqImport, WritesOnlyWhatChangesAndBypassesTheRest)
{
    ParameterStore store;
    const int m = kMainL;
    for (int b = 0; b < 10; ++b) {
        store.set(m, EqSlotOf(m, b, EqFieldType), 1);
        store.set(m, EqSlotOf(m, b, EqFieldFreq), 100);
        store.set(m, EqSlotOf(m, b, EqFieldGain), 120);
        store.set(m, EqSlotOf(m, b, EqFieldQ), 16);
        store.set(m, EqSlotOf(m, b, EqFieldShelfQ), 16);
    }
    store.set(m, 16, 3);  // high-pass 12 dB Butterworth at index 50
    store.set(m, 17, 50);
    // Filter 2 keeps band 1's frequency but changes its type, gain and shelf Q; Filter 3 is OFF,
    // so band 2 is bypassed like the bands no line mentions.
    const EqPlan p = Plan("Filter 1: ON PK Fc 135 Hz Gain 0 dB Q 1\n"   // what band 0 already is
                          "Filter 2: ON LSC Fc 135 Hz Gain 3 dB Q 0.5\n"
                          "Filter 3: OFF PK Fc 135 Hz Gain 0 dB Q 1\n");
    // Writes only addresses whose planned value differs from the store's.
    const auto writes = EqImportWrites(p, store);
    // operator[] below inserts 0 for an absent address, so the size check has to come before the
    // lookups.
    std::map<int, int> w(writes.begin(), writes.end());
    EXPECT_EQ(w.size(), size_t(3 + 8));  // band 1: type, gain, shelf Q; bands 2..9: bypass
    EXPECT_EQ(w[AddressOf(m, EqSlotOf(m, 1, EqFieldType))], 2);
    EXPECT_EQ(w[AddressOf(m, EqSlotOf(m, 1, EqFieldGain))], 135);
    EXPECT_EQ(w[AddressOf(m, EqSlotOf(m, 1, EqFieldShelfQ))], 4);
    // Bypass is written as type 0.
    for (int b = 2; b < 10; ++b)
        EXPECT_EQ(w[AddressOf(m, EqSlotOf(m, b, EqFieldType))], 0);
    EXPECT_EQ(w.count(AddressOf(m, 16)), 0u);  // no HP line: the crossover is kept
}

// The exported lines show the store's index values as frequencies, gains and Qs in the box's own
// steps.
TEST(EqExport, LinesAsTheBoxShowsThem)
{
    ParameterStore store;
    const int m = kMusic;
    store.set(m, EqSlotOf(m, 0, EqFieldType), 1);
    store.set(m, EqSlotOf(m, 0, EqFieldFreq), 204);
    store.set(m, EqSlotOf(m, 0, EqFieldGain), 135);
    store.set(m, EqSlotOf(m, 0, EqFieldQ), 22);
    store.set(m, EqSlotOf(m, 1, EqFieldType), 2);
    store.set(m, EqSlotOf(m, 1, EqFieldFreq), 7);
    store.set(m, EqSlotOf(m, 1, EqFieldGain), 103);
    store.set(m, EqSlotOf(m, 1, EqFieldShelfQ), 10);
    store.set(m, 4, 9);   // high-pass 24 dB Link-Riley
    store.set(m, 5, 73);  // 80.3 Hz
    const QString text = ExportEq(store, *EqChannelInfoOf(m), EqExportFormat::Text, "Music");
    const QStringList lines = text.split('\n');
    // Q index 22 prints as 1.40, although importing Q 1.41 also lands on 22.
    EXPECT_EQ(lines[1], "Filter 1: ON PK Fc 1000 Hz Gain 3.0 dB Q 1.40");
    EXPECT_EQ(lines[2], "Filter 2: ON LSC Fc 22.5 Hz Gain -3.4 dB Q 0.71");
    // Band 2 is never set, so it keeps the store's zeros: type 0 exports as OFF, and index 0 reads
    // as 19.7 Hz, -24.0 dB and Q 0.40.
    EXPECT_EQ(lines[3], "Filter 3: OFF PK Fc 19.7 Hz Gain -24.0 dB Q 0.40");
    EXPECT_EQ(lines[16], "Filter 16: ON HP 24dB Link-Riley Fc 80.3 Hz");
    EXPECT_EQ(lines[17], "Filter 17: OFF LP Fc 19.7 Hz");
    const QStringList csv = ExportEq(store, *EqChannelInfoOf(m), EqExportFormat::Csv).split('\n');
    EXPECT_EQ(csv[0], "type,frequency_hz,gain_db,q");
    EXPECT_EQ(csv[1], "PK,1000,3.0,1.40");
    EXPECT_EQ(csv[2], "LSC,22.5,-3.4,0.71");
    // A crossover row in the CSV leaves its gain and Q columns empty.
    EXPECT_EQ(csv[16], "HP 24dB Link-Riley,80.3,,");
}

// Export then import is the identity on the box's values: every band and
// crossover comes back to the same type, frequency, gain and Q, whatever
// the locale would write.
TEST(EqExport, ThenImportIsTheIdentity)
{
    // Both formats must survive a trip through text, whatever decimal separator the locale would
    // use.
    for (const EqExportFormat format : {EqExportFormat::Text, EqExportFormat::Csv}) {
        // Modules chosen to cover different band counts, with and without crossovers.
        for (const int m : {0, 3, 4, 8, 13, 18, 20, 2, 22}) {
            SCOPED_TRACE(m);
            const EqChannelInfo ch = *EqChannelInfoOf(m);
            ParameterStore source;
            for (int b = 0; b < ch.bandCount; ++b) {
                // Types cycle through 1 to 3, and the modulos spread the frequency, gain and Q
                // indices over 0–360, 0–180 and 0–100; the Q field that the type does not use is
                // set to 16, the value the target also starts with.
                const int type = 1 + (b * 7 + m) % 3;
                source.set(m, EqSlotOf(m, b, EqFieldType), type);
                source.set(m, EqSlotOf(m, b, EqFieldFreq), (b * 37 + m * 11) % 361);
                source.set(m, EqSlotOf(m, b, EqFieldGain), (b * 53 + m) % 181);
                source.set(m, EqSlotOf(m, b, EqFieldQ), type == 1 ? (b * 29 + m) % 101 : 16);
                source.set(m, EqSlotOf(m, b, EqFieldShelfQ), type == 1 ? 16 : (b * 5 + m) % 25);
            }
            // Crossover types run 1 to 12 in opposite directions for high-pass and low-pass, and
            // the low-pass frequency is capped at the channel's crossoverMaxFrequencyIndex so it
            // stays importable.
            if (ch.crossovers) {
                source.set(m, ch.highPassTypeSlot, 1 + m % 12);
                source.set(m, ch.highPassTypeSlot + 1, 40 + m);
                source.set(m, ch.lowPassTypeSlot, 12 - m % 12);
                source.set(m, ch.lowPassTypeSlot + 1, std::min(ch.crossoverMaxFrequencyIndex, 300 - m));
            }
            const QString text = ExportEq(source, ch, format, "x");
            const EqPlan plan = PlanEqImport(ParseEqFilterText(text), ch, {});
            ASSERT_FALSE(plan.failed()) << text.toStdString();
            // The plan asks for exactly what the source holds, so importing it back into the
            // source writes nothing.
            EXPECT_TRUE(EqImportWrites(plan, source).empty());

            ParameterStore target;  // every band and Q at 0
            for (int b = 0; b < ch.bandCount; ++b) {
                target.set(m, EqSlotOf(m, b, EqFieldQ), 16);
                target.set(m, EqSlotOf(m, b, EqFieldShelfQ), 16);
            }
            // Applying the writes to a mostly blank target must rebuild the source exactly.
            for (auto [address, value] : EqImportWrites(plan, target))
                target.setAt(address, value);
            // Only slots the field map marks as EQ fields are compared; the lookup uses module 3's
            // addresses for module 4 and module 8's for modules 9 to 19.
            for (int s = 0; s < SlotCountOf(m); ++s)
                if (EqFieldOf(AddressOf(m == 4 ? 3 : m >= 9 && m <= 19 ? 8 : m, s)) != kEqNoField)
                    EXPECT_EQ(target.get(m, s), source.get(m, s)) << "slot " << s;
        }
    }
}

TEST(EqReportTable, ShowsAskedBoxAndDifference)
{
    // The preamp follows the filter, so it is row 1: listed, not applied, but still given a note
    // text.
    const EqPlan p = Plan("Filter 1: ON PK Fc 22.123 Hz Gain 3.05 dB Q 1.41\nPreamp: -2 dB");
    const EqPlanRow& r = p.rows[0];
    EXPECT_EQ(EqAskedText(r), "PK Fc 22.123 Hz Gain 3.05 dB Q 1.41");
    // Box text shows the stored steps: 22.123 Hz becomes 22.1, and 3.05 dB is 135.25 steps, which
    // rounds to 135, or 3.0 dB.
    EXPECT_EQ(EqBoxText(r), "PK Fc 22.1 Hz Gain 3.0 dB Q 1.40");
    // Differences are box minus asked: frequency and Q as percentages (1.40 against 1.41 is about
    // -0.7%), gain in dB.
    EXPECT_EQ(EqDifferenceText(r), "Fc -0.1%, Gain -0.05 dB, Q -0.7%");
    const QString table = FormatEqPlanTable(p, ComputeEqPreview(p), "MainL");
    // The summary line counts rows by status: the filter is applied and the preamp is not.
    EXPECT_TRUE(table.contains("applied 1, not applied 1, failed 0, skipped 0")) << table.toStdString();
    EXPECT_TRUE(table.contains("largest difference")) << table.toStdString();
    EXPECT_FALSE(EqNoteText(p.rows[1], p, 1).isEmpty());
}

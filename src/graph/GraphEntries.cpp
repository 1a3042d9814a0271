/*
 * Reads one module's EQ bands and crossovers from the shown parameter image into the graph entry
 * table, turning stored values into curve codes, hertz, dB and Q. ComputeEntryCurve then turns one
 * entry's fields into its curve through ComputeFilterCurve. Entries that a call does not select
 * keep their previous fields and curves, so callers load before they recompute.
 */
#include "graph/GraphEntries.h"

#include "model/FrequencyTable.h"
#include "model/ModuleLayout.h"

#include <cmath>

namespace {

float TableQ(int index) { return float(QValue(index)); }

void LoadBand(GraphEntry& e, const ViewImage& view, int module, int band)
{
    e.code = view.get(module, EqSlotOf(module, band, EqFieldType));
    e.frequency = FrequencyHz(view.get(module, EqSlotOf(module, band, EqFieldFreq)));
    // Stored gain is in fifth-of-a-decibel steps offset by 24 dB: a stored 120 gives 120 / 5 - 24
    // = 0 dB, and 0 gives -24 dB.
    e.gain = float(view.get(module, EqSlotOf(module, band, EqFieldGain))) / 5.0f - 24.0f;
    // Bypass and peaking bands take their Q from the Q field, and shelves take theirs from the
    // shelf slope field.
    const int qField = (e.code == 0 || e.code == 1) ? EqFieldQ : EqFieldShelfQ;
    e.q = TableQ(view.get(module, EqSlotOf(module, band, qField)));
}

} // namespace

int LoadGraphEntries(GraphEntryTable& table, const ViewImage& view, int selector, int module, bool auxFirstGroupHidden)
{
    const int n = EqBandCountOf(module);
    if (n <= 0 || n > kGraphEntryCount)
        return 0;
    const CrossoverSlots x = CrossoverSlotsOf(module);
    // The crossovers take entries n and n + 1, so n + 1 must stay inside the table.
    const bool crossovers = x.highPassBand >= 0 && n + 1 < kGraphEntryCount;
    if (crossovers && selector >= n - 1) {
        GraphEntry& hp = table[size_t(n)];
        const int hpFreq = view.get(module, x.highPassTypeSlot + 1);
        hp.code = view.get(module, x.highPassTypeSlot) + 100;
        hp.gain = 0;
        hp.frequency = FrequencyHz(hpFreq);
        // A high-pass frequency index of 0 is drawn as the flat high-pass (type 0) at the first
        // table frequency.
        if (hpFreq == 0) {
            hp.code = 100;
            hp.frequency = kFrequencyTable[0];
        }
        GraphEntry& lp = table[size_t(n + 1)];
        const int lpFreq = view.get(module, x.lowPassTypeSlot + 1);
        lp.code = view.get(module, x.lowPassTypeSlot) + 200;
        lp.gain = 0;
        lp.frequency = FrequencyHz(lpFreq);
        // A low-pass frequency index of 360 or above is drawn flat, whatever its type.
        if (lpFreq >= 360)
            lp.code = 200;
    }
    for (int i = 0; i < n; ++i)
        if (selector == kGraphAllEntries || selector == i)
            LoadBand(table[size_t(i)], view, module, i);
    if (module == kAuxGraphModule) {
        const int first = auxFirstGroupHidden ? 0 : 3;
        for (int i = first; i < first + 3; ++i)
            table[size_t(i)].code = 0;
    }
    return n - 1 + 100 * (crossovers ? 2 : 0);
}

void ComputeEntryCurve(GraphEntry& e)
{
    // A code outside one byte selects nothing the curve maths knows: the
    // entry keeps its last curve, as a crossover type above 12 does.
    if (e.code < 0 || e.code > 255)
        return;
    const int hz = int(std::nearbyint(e.frequency));
    ComputeFilterCurve(e.curve, CurveCode(e.code), hz, e.q, e.gain);
}

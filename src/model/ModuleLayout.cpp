/*
 * Finds the crossover pairs of the template modules and turns a template address into the EQ band
 * and field it edits, encoded as band * 256 + field, or kEqNoField when the slot is not a band
 * field.
 */
#include "model/ModuleLayout.h"

CrossoverSlots CrossoverSlotsOf(int module)
{
    switch (module) {
    // Each entry holds the high-pass band, its type slot, the low-pass band and its type slot.
    // Module 0's bands 15 and 16 follow its 15 EQ bands.
    case 0: return {15, 4, 16, 6};
    case 3: return {20, 9, 21, 11};
    case 5: return {7, 9, 8, 11};
    case 7: return {7, 6, 8, 8};
    case 8: return {10, 16, 11, 18};
    case 20: return {3, 12, 4, 14};
    default: return {-1, -1, -1, -1};
    }
}

namespace {
int bandField(int band, int field) { return band * 256 + field; }
}

int EqFieldOf(int address)
{
    const int m = address / 256;
    const int s = address % 256;
    const int first = FirstEqSlotOf(m);

    switch (m) {
    case 0:
        if (s == 4 || s == 5) return bandField(15, 0);
        if (s == 6 || s == 7) return bandField(16, 0);
        if (s < first || s > 84) return kEqNoField;
        // Music bands fill slots 10..84, five slots each. For example, slot 27 gives 17 / 5 = band
        // 3 and 17 % 5 = field 2.
        return bandField((s - first) / 5, (s - first) % 5);
    case 2:
        for (int band = 0; band < 3; ++band) {
            // The three dynamic EQ bands start at slots 2, 12 and 22. Each uses five of its ten
            // slots.
            const int base = 2 + 10 * band;
            if (s >= base && s < base + 5)
                return bandField(band, s - base);
        }
        return kEqNoField;
    case 3:
    case 5:
    case 7:
    case 8:
    case 20: {
        const CrossoverSlots x = CrossoverSlotsOf(m);
        if (s == x.highPassTypeSlot || s == x.highPassTypeSlot + 1) return bandField(x.highPassBand, 0);
        if (s == x.lowPassTypeSlot || s == x.lowPassTypeSlot + 1) return bandField(x.lowPassBand, 0);
        if (s < first) return kEqNoField;
        return bandField((s - first) / 5, (s - first) % 5);
    }
    case 21:
        // The six AUX bands fill slots 1..30 at five slots per band.
        if (s >= 1 && s <= 30) return bandField((s - 1) / 5, (s - 1) % 5);
        return kEqNoField;
    case 22:
        if (s >= 1) return bandField((s - 1) / 5, (s - 1) % 5);
        return kEqNoField;
    default:
        return kEqNoField;
    }
}

#pragma once
// The module table: how many slots of each module are transferred, where its
// EQ bands lie, which slot of the command module resets its EQ, and which
// panel kind shows it.  Constant tables, readable line by line.

#include <array>

// The twelve modules panel controls are bound to, in loading/refresh order.
inline constexpr std::array<int, 12> kTemplateModules = {0, 2, 3, 5, 7, 8, 20, 21, 22, 25, 26, 30};

struct ModuleInfo {
    int slotCount;     // slots 0..slotCount-1 are transferred, loaded and refreshed
    int firstEqSlot;   // -1: no EQ bands
    int eqBands;       // number of EQ bands
    int eqResetNumber; // slot of module 26 that resets this module's EQ; -1: none
    int panelKind;     // PanelKindOf(module)
};

// clang-format off
inline constexpr std::array<ModuleInfo, 31> kModuleTable = {{
    /*  0 music input       */ {95, 10, 15,  0, 0},
    /*  1 music EQ set 2    */ {75,  0, 15,  1, 0},
    /*  2 dynamic EQ        */ {31,  2,  3,  2, 8},
    /*  3 mic A             */ {115, 15, 20, 3, 1},
    /*  4 mic B             */ {115, 15, 20, 4, 1},
    /*  5 echo A            */ {49, 14,  7,  5, 2},
    /*  6 echo B            */ {49, 14,  7,  6, 2},
    /*  7 reverb            */ {46, 11,  7,  7, 2},
    /*  8 main L, sing      */ {71, 21, 10,  8, 3},
    /*  9 main L, disco     */ {71, 21, 10,  8, 3},
    /* 10 main R, sing      */ {71, 21, 10,  9, 3},
    /* 11 main R, disco     */ {71, 21, 10,  9, 3},
    /* 12 surround L, sing  */ {71, 21, 10, 10, 3},
    /* 13 surround L, disco */ {71, 21, 10, 10, 3},
    /* 14 surround R, sing  */ {71, 21, 10, 11, 3},
    /* 15 surround R, disco */ {71, 21, 10, 11, 3},
    /* 16 center, sing      */ {71, 21, 10, 12, 3},
    /* 17 center, disco     */ {71, 21, 10, 12, 3},
    /* 18 sub, sing         */ {71, 21, 10, 13, 3},
    /* 19 sub, disco        */ {71, 21, 10, 13, 3},
    /* 20 recording output  */ {32, 17,  3, 14, 5},
    /* 21 AUX tone control  */ {43,  1,  6, 18, 6},
    /* 22 hint EQ music     */ {26,  1,  5, 15, 4},
    /* 23 hint EQ mic 1     */ {26,  1,  5, 16, 4},
    /* 24 hint EQ mic 2     */ {26,  1,  5, 17, 4},
    /* 25 system volumes    */ {11, -1,  0, -1, 3},
    /* 26 commands          */ {18, -1,  0, -1, 3},
    /* 27 not used          */ { 0, -1,  0, -1, 3},
    /* 28 not used          */ { 0, -1,  0, -1, 3},
    /* 29 not used          */ { 0, -1,  0, -1, 3},
    /* 30 system settings   */ {35, -1,  0, -1, 3},
}};
// clang-format on

constexpr bool IsModule(int module) { return module >= 0 && module < int(kModuleTable.size()); }

constexpr int SlotCountOf(int module) { return IsModule(module) ? kModuleTable[module].slotCount : 0; }
constexpr int FirstEqSlotOf(int module) { return IsModule(module) ? kModuleTable[module].firstEqSlot : -1; }
constexpr int EqBandCountOf(int module) { return IsModule(module) ? kModuleTable[module].eqBands : 0; }
constexpr int EqResetNumberOf(int module) { return IsModule(module) ? kModuleTable[module].eqResetNumber : -1; }

// PanelKind: 0 music, 1 microphone, 2 effects, 3 outputs (and everything
// else), 4 hint, 5 recording, 6 AUX, 8 dynamic EQ.
constexpr int PanelKindOf(int module) { return IsModule(module) ? kModuleTable[module].panelKind : 3; }

// Fields of an EQ band (five consecutive slots).
enum EqField : int {
    EqFieldType = 0,    // 0 bypass, 1 peaking, 2 low shelf, 3 high shelf
    EqFieldFreq = 1,    // frequency-table index 0..360
    EqFieldGain = 2,    // 0..180, dB = value / 5 - 24
    EqFieldQ = 3,       // Q-table index 0..100 (peaking)
    EqFieldShelfQ = 4,  // Q-table index 0..24 (shelves)
};
constexpr int kEqNoField = 255;

// Slot of a band field; module 2 strides 10 slots per band.
constexpr int EqSlotOf(int module, int band, int field)
{
    if (module == 2)
        return 2 + 10 * band + field;
    return FirstEqSlotOf(module) + 5 * band + field;
}

// band * 256 + field of a template address, or 255 when the slot is no band
// field.  The high-pass and low-pass pairs count as two extra bands after
// the EQ bands, with field 0 for both slots of a pair.
int EqFieldOf(int address);

// Band numbers and slots of the crossover filters of a template module.
struct CrossoverSlots {
    int highPassBand; // -1 when the module has no crossover pair
    int highPassTypeSlot;
    int lowPassBand;
    int lowPassTypeSlot; // frequency slot = type slot + 1
};
CrossoverSlots CrossoverSlotsOf(int module);

// Band defaults.
constexpr int kEqDefaultType = 1;
constexpr int kEqDefaultGain = 120;  // 0.0 dB
constexpr int kEqDefaultQ = 16;      // "1.00"

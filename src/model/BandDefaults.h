#pragma once
// Per-panel band tables, indexed by PanelKind (see PanelKindOf): the default
// frequency index of each EQ band (what an EQ reset writes) and the number
// of bands whose point labels the panel shows.

#include <array>

struct PanelBandTable {
    int labelledBands;                  // point labels shown on the panel
    int defaultCount;                   // entries used in defaultFrequency
    std::array<int, 20> defaultFrequency;  // frequency-table index of band 0, 1, ...
};

// clang-format off
inline constexpr std::array<PanelBandTable, 9> kPanelBandTables = {{
    /* 0 music      */ {15, 15, {2, 25, 49, 73, 96, 120, 144, 167, 187, 215, 238, 262, 287, 309, 333}},
    /* 1 microphone */ {20, 20, {2, 25, 49, 73, 96, 120, 144, 167, 187, 215, 238, 262, 287, 299, 313, 323, 333, 343, 353, 360}},
    /* 2 effects    */ { 7,  7, {2, 50, 100, 150, 200, 250, 300}},
    /* 3 outputs    */ {10, 10, {2, 32, 62, 92, 122, 152, 182, 212, 242, 272}},
    /* 4 hint       */ { 5,  5, {2, 70, 140, 210, 280}},
    /* 5 recording  */ { 3,  3, {20, 129, 280}},
    /* 6 AUX        */ { 6,  6, {20, 129, 280, 20, 129, 280}},
    /* 7 none       */ { 0,  0, {}},
    /* 8 dynamic EQ */ { 0,  3, {20, 129, 280}},
}};
// clang-format on

// Number of bands whose point labels a panel of this kind shows; 0 for a
// kind outside the table.
constexpr int LabelledBandCount(int panelKind)
{
    return panelKind >= 0 && panelKind < int(kPanelBandTables.size()) ? kPanelBandTables[panelKind].labelledBands : 0;
}

// Default frequency index of a band on a panel of this kind, or -1 when the
// table has no entry for it.
constexpr int DefaultBandFrequency(int panelKind, int band)
{
    if (panelKind < 0 || panelKind >= int(kPanelBandTables.size()))
        return -1;
    const PanelBandTable& t = kPanelBandTables[panelKind];
    return band >= 0 && band < t.defaultCount ? t.defaultFrequency[band] : -1;
}

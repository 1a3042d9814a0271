#pragma once
// The channel tabs of the main window (ChannelSelection::PanelTab), the
// panel kinds (PanelKindOf) and the panel a tab shows.

// The channel tabs, in the order of the channel bar.
enum PanelTab : int {
    TabMusic = 0,
    TabDynamicEq = 1,
    TabMicA = 2,
    TabMicB = 3,
    TabEffects = 4,
    TabMain = 5,
    TabSurround = 6,
    TabCenter = 7,
    TabSub = 8,
    TabHint = 9,
    TabRecording = 10,
    TabAuxSecond = 11,
    TabAuxFirst = 12,
};
inline constexpr int kLastPanelTab = TabAuxFirst;

// What kind of panel shows a module (the band tables and point labels are
// indexed by it); also the page of the function pages.
enum PanelKind : int {
    KindMusicPanel = 0,
    KindMicPanel = 1,
    KindEffectPanel = 2,
    KindOutputPanel = 3,
    KindHintPanel = 4,
    KindRecordingPanel = 5,
    KindAuxPanel = 6,
    KindDynamicEqPanel = 8,
};

// The panel on screen: its template module and its kind.
struct PanelChoice {
    int module = 0;
    int kind = 0;
    constexpr int address() const { return module * 256 + kind; }
    static constexpr PanelChoice fromAddress(int address) { return {address / 256, address % 256}; }
    friend constexpr bool operator==(const PanelChoice&, const PanelChoice&) = default;
};

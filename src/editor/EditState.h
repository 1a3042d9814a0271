#pragma once
// The edit and view state of the channel panels that is not a widget: the
// link states of the linkable panels, the EQ bypass per module and what the
// view remembers per panel.  No flag here tells a call where a change comes
// from: the origin travels with the change (see EditorContext::applyEdit).  Owned by the
// editor context; the widget-valued parts (the current edit, the highlighted
// edit) belong to the window that owns the widgets.

#include <array>
#include <cstdint>

// Link state of a linkable panel: left channel (mic A), linked, right channel (mic B).
enum LinkSide : int { LinkLeft = 0, LinkBoth = 1, LinkRight = 2 };

struct EditState {
    std::array<int, 31> BypassState {};  // per module: 1 while its EQ bypass is on
    int MusicLink = LinkLeft;    // module 0 slot 8
    int MicLink = LinkLeft;      // module 3 slot 13
    int MainLink = LinkLeft;     // module 0 slot 89
    int SurroundLink = LinkLeft; // module 0 slot 90
};

struct ViewState {
    int musicPage = 0;            // 0 music EQ page, 1 dynamic EQ page
    int centerSurroundChoice = 0; // 0 center, 1 left surround, 2 right surround
    int manualOperation = 1;      // 1 while module 0 slot 85 is not 0
    std::array<int, 9> SelectedBand {};  // per PanelKind, the band highlighted last
    bool WheelStepArmed = false;  // an EQ edit was clicked since the last channel change
    uint32_t curveColor = 0xF6983E;  // the active curve's colour (0xRRGGBB)
    int selectedEffect = 0;       // effect selector: 0 echo A, 1 echo B, 2 reverb
    int auxPage = 0;              // AuxPageCtrol page: 0 first, 1 second
};

#pragma once
// Layout pieces the channel pages share: rows of parameter bars from a
// table (with an optional phase button beside a level bar), untitled group
// frames, and the scrolled EQ band strip with its two scroll buttons and the
// column captions beside it.

#include "ui/binding/PageBuilder.h"

#include <QString>
#include <initializer_list>

class QBoxLayout;
class QGroupBox;
class QScrollArea;

// One parameter bar of a page table.  The pane is named after the bar with
// "Bar" replaced by "Pane" unless a name is given.
struct BarRow {
    int slot;
    const char* bar;
    const char* zh;
    const char* en;
    int max;
    int kind;
    int phaseSlot = -1;            // phase button beside the bar (-1: none)
    const char* phase = nullptr;   // its object name
    const char* pane = nullptr;    // explicit pane name
    const char* label = nullptr;   // object name of the caption label (nullptr: none)
};

// The builder's description of the bar of `r` in template module `module`.
BarSpec BarSpecOf(int module, const BarRow& r, BarRole role = BarRole::Value);

// "MicRmsLevelBar" -> "MicRmsLevelPane" (the last "Bar" of the name).
QString PaneNameOf(const QString& barName);

// Adds the bars of `rows` (module `module`) to `layout`, each with its pane.
void AddBarRows(PageBuilder& b, QWidget* parent, QBoxLayout* layout, int module,
                std::initializer_list<BarRow> rows);

// A group frame without a title, with a vertical layout inside.
QGroupBox* FrameGroup(QWidget* parent, QBoxLayout** inner);

// A page's top-level vertical layout.
QBoxLayout* PageColumn(QWidget* page);

// The scrolled band strip of the music, microphone and output pages.
struct StripSpec {
    BandFamily family;
    int bandCount;
    const char* scrollBox;     // MusScrollBox
    const char* leftButton;    // LeftAddBtn
    const char* leftCaption;   // "EQ 1-10"
    const char* rightButton;   // RightAddBtn
    const char* rightCaption;  // "EQ 11-15"
    int visibleColumns;        // columns the viewport shows
    bool columnCaptions;       // "类型", "频率", "增益", "Q值" beside the strip
};

inline constexpr int kBandColumnWidth = 62;
inline constexpr int kScrolledStripSpacing = 2;

// Scroll buttons above, then [captions | scroll area with the band strip].
// The left button starts pressed; both carry the scroll area as their Pair.
QWidget* ScrolledBandStrip(PageBuilder& b, QWidget* parent, const StripSpec& desc);

#pragma once
// Builds the controls of the channel pages from small specs: every control
// is named (objectName), registered in the binding table, bound to its
// (module, slot) in the right layer, given its range and items, its binding
// (BoundControl: address, value kind, role), and connected to its shared
// handler.  Pages only lay out
// what the builder returns; they never connect a handler themselves.
//
// Captions are bilingual: the Chinese text is the caption, the English text
// goes into the Hint (the language switch exchanges them).

#include <QString>
#include <QStringList>
#include <Qt>

class ChoiceLabel;
class ControlBindingTable;
class EqEdit;
class FlatButton;
class PanelHandlers;
class ParamBar;
class QGroupBox;
class QLabel;
class QWidget;
class StateButton;
class TypeBox;
class ValuePane;

// Which shared handler a track bar runs.
enum class BarRole {
    Value,         // MicHPFreBarChange: the value pane shows, stores and sends
    OutputLevel,   // MainLevelBarChange: output level with its mute button
    MasterVolume,  // SysMusNormalVolBarChange: master volume (ClampVolumeBars)
    StartVolume,   // SysMusMaxVolBarChange: a start-up volume
    MaxVolume,     // SysMusMaxVolBarChange: a maximum volume (limits the others)
};

struct BarSpec {
    int module = 0;
    int slot = 0;
    QString bar;       // object name of the track bar
    QString pane;      // object name of its value pane (empty: none)
    QString zh;        // caption (empty: no caption label)
    QString en;
    int min = 0;
    int max = 0;
    int kind = 0;      // ValueKind of the bar and its pane
    Qt::Orientation orientation = Qt::Horizontal;
    BarRole role = BarRole::Value;
    QString labelName; // object name of the caption label (optional)
};

// Which shared handler a combo box runs (on the user's choice only).
enum class BoxRole {
    Crossover,  // MainHPTypeBoxChange; a high-pass type, or a low-pass one with `lowPass`
    Link,       // MainLRLinkBoxChange: "ON" acts as SameBtn, "OFF" as LeftBtn
    Send,       // SysInputBoxChange: the item is sent as it is
    Lock,       // SysLockBoxChange (system panel)
};

struct BoxSpec {
    int module = 0;
    int slot = 0;
    QString box;        // object name of the combo box
    QString button;     // object name of its drop-down button (empty: none)
    QString zh;         // caption (empty: no caption label)
    QString en;
    QStringList items;
    bool lowPass = false;  // a crossover type box: the low-pass one (else high-pass)
    BoxRole role = BoxRole::Send;
    QString labelName;
};

// The families of EQ band controls (one per template module row of the
// binding table; the AUX module has a music and a microphone family).
enum class BandFamily { Music, DynamicEq, Mic, Echo, Reverb, Main, Rec, AuxMusic, AuxMic, Hint };

class PageBuilder {
public:
    PageBuilder(ControlBindingTable& table, PanelHandlers& handlers);

    ControlBindingTable& table() { return m_table; }
    PanelHandlers& handlers() { return m_handlers; }

    // Registers any widget under its name (sets objectName).
    QWidget* named(QWidget* w, const QString& name);

    // A caption label (Chinese caption, English in the Hint).
    QLabel* label(QWidget* parent, const QString& zh, const QString& en, const QString& name = QString());
    // A group box with a bilingual title.
    QGroupBox* group(QWidget* parent, const QString& zh, const QString& en, const QString& name = QString());
    // A plain painted button with a bilingual caption (not connected).
    FlatButton* button(QWidget* parent, const QString& name, const QString& zh, const QString& en);

    // A track bar with its value pane: a row [caption | bar | pane]
    // (vertical bars: caption over bar over pane).  bar()/pane() of the
    // returned row are found by name in the table.
    QWidget* bar(QWidget* parent, const BarSpec& desc);
    // A combo box with its caption and drop-down button: [caption | box | btn].
    QWidget* box(QWidget* parent, const BoxSpec& desc);
    // A crossover: type box row and frequency bar row, in one widget.
    // prefix "Mus" with hp = true gives MusHPTypeBox, MusHPTypeBoxBtn, and
    // the frequency bar/pane names given.
    QWidget* crossover(QWidget* parent, int module, int typeSlot, bool highPass, const QString& typeBox,
                       const QString& typeButton, const QString& freqBar, const QString& freqPane,
                       int freqMax = 360);
    // A phase button (state button 15 pixels wide) bound at (module, slot).
    StateButton* phaseButton(QWidget* parent, int module, int slot, const QString& name);
    // A state button bound at (module, slot) that only shows the state
    // (REC mute indicators: the "on" look when the stored value is not 0).
    StateButton* indicator(QWidget* parent, int module, int slot, const QString& name, const QString& zh,
                           const QString& en);
    // A two-button choice (SysMusInputLevelClick): choice indexes 0 and 1, Tag =
    // address (0: set later by BindControls).  Returns the first; the second
    // is found by name.
    FlatButton* twoButtons(QWidget* parent, int address, const QString& name0, const QString& zh0,
                           const QString& en0, const QString& name1, const QString& zh1, const QString& en1);

    // One column of EQ band controls: point label, the four type labels,
    // the hidden type box, frequency edit with spin buttons, gain bar and
    // edit, Q edit with spin buttons.  band = band index in the module.
    QWidget* bandColumn(QWidget* parent, BandFamily family, int band);
    // The columns of bands first..first+count-1 side by side.
    QWidget* bandStrip(QWidget* parent, BandFamily family, int first, int count);
    // A dynamic EQ section k = 1..3: trigger box and buttons, threshold,
    // attack, release and ratio bars, and the section's band.
    QWidget* dynamicEqSection(QWidget* parent, int section);
    // The AUX "current gain" edit of the second AUX page (value layer of
    // module 21's gain slots): AUXMUS2GainEdit1..3 / AUXMIC2GainEdit1..3.
    EqEdit* auxCurrentGainEdit(QWidget* parent, int band);
    // An EQ edit box bound at (module, slot) as primary with kind `kind`
    // (the AUX limit edits: 27 / 28).
    EqEdit* eqEdit(QWidget* parent, int module, int slot, const QString& name, int kind);

private:
    void connectEdit(EqEdit* e);

    ControlBindingTable& m_table;
    PanelHandlers& m_handlers;
};

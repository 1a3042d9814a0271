#pragma once
// The control binding table: for every template module and slot, the
// control that edits it (primary), the control that shows its value as text
// (value pane) and four choice entries (the band type labels or trigger
// buttons of a type slot, or the one auxiliary control of a band field:
// spin buttons or the EQ gain bar).  Plus the auxiliary lists the view
// refresh walks (tab buttons, selectors, link buttons, point labels, input
// buttons) and a registry of every named control.
//
// The pages fill the table while they are built; BindControls then writes
// each bound control's address into its Tag, visiting modules and slots in
// order, so a control bound at several places keeps the last one.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QLineEdit>
#include <QWidget>

#include <array>

class FlatButton;
class ChoiceLabel;
class QComboBox;
class QStackedWidget;
class ParamBar;
class StateButton;


struct BindingEntry {
    QWidget* primary = nullptr;
    QWidget* pane = nullptr;
    std::array<QWidget*, 4> choices {};
};

inline constexpr int kBindingModules = 31;
inline constexpr int kBindingSlots = 165;
inline constexpr int kPointLabelsPerKind = 22;

class ControlBindingTable {
public:
    ControlBindingTable();

    // The entry of (module, slot); outside the table a scratch entry that is
    // never read back (writes there are dropped).
    BindingEntry& entry(int module, int slot);
    const BindingEntry* find(int address) const;

    QWidget* primary(int address) const;
    QWidget* pane(int address) const;
    QWidget* choice(int address, int index) const;

    void setPrimary(int module, int slot, QWidget* w) { entry(module, slot).primary = w; }
    void setPane(int module, int slot, QWidget* w) { entry(module, slot).pane = w; }
    void setChoice(int module, int slot, int index, QWidget* w);

    // Every named control, by object name.
    void add(QWidget* w);
    QWidget* widget(const QString& name) const { return m_registry.value(name); }
    template <class T> T* get(const QString& name) const { return qobject_cast<T*>(widget(name)); }
    int registeredCount() const { return int(m_registry.size()); }
    const QHash<QString, QWidget*>& registry() const { return m_registry; }

    // The hidden placeholder edit "Example" (kind 0).
    QLineEdit* placeholder = nullptr;

    // Auxiliary lists (1.3).
    std::array<FlatButton*, 13> tabButtons {};        // by PanelTab
    std::array<FlatButton*, 3> effectSelector {};     // EchoA, EchoB, Rvb
    std::array<FlatButton*, 2> musicPageSelector {};
    std::array<FlatButton*, 3> cenSurSelector {};
    std::array<FlatButton*, 2> mainSelector {};
    std::array<FlatButton*, 2> micSelector {};
    std::array<FlatButton*, 4> hintSelector {};
    std::array<FlatButton*, 3> linkButtons {};        // LeftBtn, SameBtn, RightBtn
    std::array<ChoiceLabel*, 9 * kPointLabelsPerKind> pointLabels {};  // PanelKind * 22 + band
    std::array<ChoiceLabel*, 7> rvbPointLabels {};
    std::array<FlatButton*, 6> inputButtons {};       // main window
    std::array<FlatButton*, 6> panelInputButtons {};  // input panel

    // Single controls the handlers and the view refresh work with, filled
    // once by BindControls from the controls the pages registered.
    QComboBox* auxGainStep = nullptr;     // AUXGainBox: the AUX gain step
    FlatButton* autoMode = nullptr;       // AutoModeBtn
    FlatButton* manualMode = nullptr;     // ManulModeBtn
    FlatButton* singScene = nullptr;      // SingModeBtn
    FlatButton* discoScene = nullptr;     // DiscoModeBtn
    QWidget* hintModePage = nullptr;      // HintModePage
    QWidget* rightLevelGroup = nullptr;   // OutRLevelGroupBox
    QWidget* bypassLabel = nullptr;       // EQPassLabel
    QWidget* bypassGroup = nullptr;       // EQPassGrop
    QWidget* resetButton = nullptr;       // EQResetBtn
    StateButton* bypassButton = nullptr;  // MusEQAllpassBtn
    QWidget* pitchBar = nullptr;          // MusPitchBar
    QComboBox* pitchSwitch = nullptr;     // MusPitchSW
    QComboBox* inputBox = nullptr;        // SysInputBox
    QWidget* userManagerGroup = nullptr;  // SysUserMangerGrop
    FlatButton* muteButton = nullptr;     // OutMuteBtn
    FlatButton* rightMuteButton = nullptr;  // OutRMuteBtn
    ParamBar* levelBar = nullptr;        // MainLevelBar
    ParamBar* rightLevelBar = nullptr;   // MainRLevelBar
    ParamBar* musicGainBar = nullptr;    // MusGain1Bar
    QStackedWidget* pages = nullptr;     // FormPageItem: the channel pages
    QStackedWidget* auxPages = nullptr;  // AuxPageCtrol: the two AUX pages
    // The system volume bars by source (music, mic, effect) and role.
    struct VolumeBars {
        ParamBar* normal = nullptr;
        ParamBar* start = nullptr;
        ParamBar* max = nullptr;
    };
    std::array<VolumeBars, 3> volumes {};
    // The volume bars of the source `bar` belongs to (empty when none).
    VolumeBars volumesOf(const QWidget* bar) const;

    ChoiceLabel* pointLabel(int panelKind, int band) const;

private:
    std::array<BindingEntry, kBindingModules * kBindingSlots> m_entries {};
    BindingEntry m_scratch;
    QHash<QString, QWidget*> m_registry;
};

// BindControls: Tags of every bound control in (module, slot) order, the
// choice labels' Hints "0".."3", the fixed Tags of the system two-button
// choices.  Safe to run more than once.
void BindControls(ControlBindingTable& table);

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
//
// The controls the handlers, the view refresh and the windows work with are
// typed fields, grouped by concern.  Each is filled when the control is
// registered under its object name (add()), from one table of names in
// ControlBinding.cpp; forEachTypedControl() walks that table, so that a test
// can tell a field no page fills any more.  Handlers never look a control up
// by its name.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QLineEdit>
#include <QWidget>

#include <array>
#include <functional>

class FlatButton;
class ChoiceLabel;
class QAbstractButton;
class QAbstractScrollArea;
class QComboBox;
class QLabel;
class QMenu;
class QTreeWidget;
class TypeBox;
class ValuePane;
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

// The floating panels opened from the pane buttons of the main window.
enum PopupKind : int { PopupSystem, PopupSave, PopupInput, PopupCount };

// The band strip of a channel page: the scroll area and its two buttons.
struct BandStripControls {
    FlatButton* left = nullptr;
    FlatButton* right = nullptr;
    QAbstractScrollArea* area = nullptr;
};
inline constexpr int kBandStrips = 3;  // music page, microphone page, output page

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

    // Single controls the handlers and the view refresh work with.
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

    // The windows and what the main window shows around the channel pages.
    struct WindowControls {
        QWidget* main = nullptr;                 // TForm1
        QWidget* status = nullptr;               // TForm2
        std::array<QWidget*, PopupCount> popups {};          // TForm4, TForm5, TForm6 by PopupKind
        std::array<FlatButton*, PopupCount> paneButtons {};  // PaneSysBtn, PaneSaveBtn, PaneInputBtn
        QLabel* linkLabel = nullptr;             // LinkLabel: the main window's link state
        QStackedWidget* functionPages = nullptr; // TopPageControl: the function buttons of a channel
        QStackedWidget* effectPages = nullptr;   // EffPageControl
        QWidget* spectrumGroup = nullptr;        // PinPuGroupBox
        QWidget* copyGroup = nullptr;            // CopyGrop
        QWidget* graphPanel = nullptr;           // AdvPanel1
        QWidget* focusSink = nullptr;            // Examplexx
        QWidget* lockScreen = nullptr;           // FirstCheckGrop
        QWidget* lockPassword = nullptr;         // PanelPassWordEdit
        std::array<BandStripControls, kBandStrips> bandStrips {};  // LeftAddBtn/RightAddBtn/MusScrollBox, ...2/MicScrollBox, ...3/MainScrollBox
        // The frame's picture buttons and pictures (named for screen readers).
        QWidget* minimise = nullptr;             // RzBmpButton2
        QWidget* maximise = nullptr;             // RzBmpButton1
        QWidget* restore = nullptr;              // MaxFormBtn
        QWidget* close = nullptr;                // RzBmpButton3
        QWidget* linkedPicture = nullptr;        // Image_PCLink
        QWidget* unlinkedPicture = nullptr;      // Image_Unlink
        QWidget* logo = nullptr;                 // LogImage3
        std::array<QWidget*, 22> graphPoints {}; // EP1..EP20, HPF, LPF: the graph's point markers by slot
    } view;

    // The channel page controls the view refresh retags, hides or limits.
    struct ChannelControls {
        ValuePane* musicGainPane = nullptr;      // MusGain1Edit
        QLineEdit* firstFrequencyEdit = nullptr; // MusFreEdit1: the EQ edit current at start-up
        QWidget* rightDelayRow = nullptr;        // MainRdelayBarRow
        // Hidden on the sub output: MainMicLevelBarRow, MainEchoALevelBarRow,
        // MainRvbLevelBarRow, MainMicPhaseBtn, MainEchoAPhaseBtn, MainRvbPhaseBtn.
        std::array<QWidget*, 6> mixRows {};
        QWidget* levelCaption = nullptr;         // MainVolLabel
        QWidget* rightLevelCaption = nullptr;    // MainRVolLabel
        QWidget* delayCaption = nullptr;         // OutLDelayLabel
        QWidget* levelPane = nullptr;            // MainMusLevelPane
        std::array<ParamBar*, 2> crossoverBars {};  // MainMusHPFreBar, MainMusLPFreBar
        ValuePane* lowPassPane = nullptr;        // MainMusLPFrePane
        TypeBox* linkBox = nullptr;              // MainLRLinkBox
        ParamBar* rightDelayBar = nullptr;       // MainRdelayBar
        QWidget* rightDelayPane = nullptr;       // MainRdelayPane
        QWidget* rightLevelPane = nullptr;       // MainRLevelPane
        // Enabled with the manual operation: OutEffGroup, OutLimiteGroup,
        // OutLHPGroup, AdvGroupBox2.
        std::array<QWidget*, 4> manualGroups {};
        // The AUX gain edits of each AUX page: AUXMUSGainEdit1..3,
        // AUXMICGainEdit1..3 (page 0); AUXMUS2GainEdit1..3, AUXMIC2GainEdit1..3.
        std::array<std::array<QWidget*, 6>, 2> auxGainEdits {};
    } channel;

    // The hint channel and its service controls.
    struct HintControls {
        QWidget* tabButton = nullptr;     // FormHintTabBtn
        QWidget* tabLabel = nullptr;      // FormHintTabLabel
        QWidget* auxButton = nullptr;     // HintAuxBtn
        QWidget* auxLabel = nullptr;      // HintAuxLabel
        FlatButton* loadFile = nullptr;   // HintLoadPCBtn
        FlatButton* saveFile = nullptr;   // HintSavetoPCBtn
        QTreeWidget* fileList = nullptr;  // ValueListEditor2
        QLineEdit* fileName = nullptr;    // FileEdit2
        QMenu* fileMenu = nullptr;        // DeletePopupMenu2 (its MenuItem2 deletes)
    } hint;

    // The system page and the system panel.
    struct SystemPageControls {
        QLineEdit* commandEdit = nullptr;     // SysLogoEdit
        QWidget* commandLabel = nullptr;      // SysLogoLabel
        QLineEdit* managerPassword = nullptr; // SysPassEdit
        FlatButton* managerOk = nullptr;      // RzBmpButton118
        // SysPanelLabel1 (old), NewSysPassLabel1, NewSysPassLabel2.
        std::array<QLineEdit*, 3> passwordChange {};
        FlatButton* managerButton = nullptr;  // SysManagerBtn
        QWidget* hintLoadGroup = nullptr;     // SysHintLoadGrop
        std::array<FlatButton*, 2> separateLR {};  // SysLRBtn1, SysLRBtn2
        std::array<FlatButton*, 2> panelLock {};   // SysPanelBtn1, SysPanelBtn2
        std::array<FlatButton*, 2> volumeRun {};   // SysVolRunBtn1, SysVolRunBtn2
        QWidget* lockBox = nullptr;           // SysLockBox (system panel)
        FlatButton* loadFile = nullptr;       // RzBmpButton119: whole-device file
        FlatButton* saveFile = nullptr;       // RzBmpButton120
    } system;

    // The box's mode lists: SysModeBox/PresetModeEdit/SysLoadModeBtn/
    // SysSaveModeBtn, SysMode2Box/PresetMode2Edit/SysLoad2ModeBtn/
    // SysSave2ModeBtn, SysMode3Box/PresetMode3Edit/SysLoad3ModeBtn (no save).
    struct ModeListControls {
        QComboBox* list = nullptr;
        QLineEdit* name = nullptr;
        QWidget* recall = nullptr;
        QWidget* save = nullptr;
    };
    std::array<ModeListControls, 3> modeLists {};

    // The connection settings of the system page.
    struct ConnectionControls {
        QLineEdit* host = nullptr;          // IPstrEdit
        QLineEdit* port = nullptr;          // IPPortStrEdit
        QComboBox* serialPorts = nullptr;   // ComComboBox1
        QAbstractButton* refresh = nullptr; // ComRefreshBtn
    } connection;

    // The system volume bars by source (music, mic, effect) and role:
    // Sys{Mus,Mic,Eff}{Normal,Start,Max}VolBar.
    struct VolumeBars {
        ParamBar* normal = nullptr;
        ParamBar* start = nullptr;
        ParamBar* max = nullptr;
    };
    std::array<VolumeBars, 3> volumes {};
    // The volume bars of the source `bar` belongs to (empty when none).
    VolumeBars volumesOf(const QWidget* bar) const;

    ChoiceLabel* pointLabel(int panelKind, int band) const;

    // Every typed field filled by name, with the object name it holds.
    void forEachTypedControl(const std::function<void(const char* name, QWidget* control)>& visit) const;

private:
    std::array<BindingEntry, kBindingModules * kBindingSlots> m_entries {};
    BindingEntry m_scratch;
    QHash<QString, QWidget*> m_registry;
};

// BindControls: Tags and binding addresses of every bound control in
// (module, slot) order, the fixed Tags of the system two-button
// choices.  Safe to run more than once.
void BindControls(ControlBindingTable& table);

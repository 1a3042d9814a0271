/*
 * Keeps the per-slot binding table, fills the typed control fields by object name and writes
 * addresses into bound controls. Entries sit in a flat array indexed module * kBindingSlots +
 * slot, while addresses elsewhere use module * 256 + slot; find() converts one into the other.
 * add() registers a widget and, through the static name table kNamedFields, stores it in the
 * matching typed field. BindControls is meant to run after the pages have filled the entries and
 * attached bindings, because BoundControl::setAddress only rewrites controls that already carry a
 * binding.
 */
#include "ui/binding/ControlBinding.h"

#include "model/ModuleLayout.h"
#include "ui/binding/BoundControl.h"
#include "ui/binding/Props.h"
#include "ui/widgets/ChoiceLabel.h"
#include "ui/widgets/EqEdit.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/ParamBar.h"
#include "ui/widgets/SpinButtons.h"
#include "ui/widgets/TypeBox.h"
#include "ui/widgets/ValuePane.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTreeWidget>

ControlBindingTable::ControlBindingTable() = default;

// Negative or too-large module and slot are rejected before indexing. The scratch entry is cleared
// on each such call, so a write made through an earlier out-of-range reference never shows up in a
// later one.
BindingEntry& ControlBindingTable::entry(int module, int slot)
{
    if (module < 0 || module >= kBindingModules || slot < 0 || slot >= kBindingSlots) {
        m_scratch = {};
        return m_scratch;
    }
    // Example: module 3, slot 10 sits at 3 * 165 + 10 = 505.
    return m_entries[size_t(module * kBindingSlots + slot)];
}

const BindingEntry* ControlBindingTable::find(int address) const
{
    // Example: 6409 (25 * 256 + 9) gives module 25, slot 9.
    const int module = address / 256;
    const int slot = address % 256;
    // A slot of 165..255 falls between modules and gives nullptr rather than an entry of the next
    // module. Negative addresses are rejected here, after the split, so -1, the unbound address,
    // finds nothing.
    if (address < 0 || module >= kBindingModules || slot >= kBindingSlots)
        return nullptr;
    return &m_entries[size_t(module * kBindingSlots + slot)];
}

QWidget* ControlBindingTable::primary(int address) const
{
    const BindingEntry* e = find(address);
    return e ? e->primary : nullptr;
}

QWidget* ControlBindingTable::pane(int address) const
{
    const BindingEntry* e = find(address);
    return e ? e->pane : nullptr;
}

QWidget* ControlBindingTable::choice(int address, int index) const
{
    const BindingEntry* e = find(address);
    // Only indexes 0..3 exist; any other index or an unknown address gives nullptr.
    return e && index >= 0 && index < 4 ? e->choices[size_t(index)] : nullptr;
}

void ControlBindingTable::setChoice(int module, int slot, int index, QWidget* w)
{
    // An out-of-range index is dropped; an out-of-range module or slot lands in the scratch entry.
    if (index >= 0 && index < 4)
        entry(module, slot).choices[size_t(index)] = w;
}

namespace {

// One typed field of the table and the object name of the control it holds.
struct NamedField {
    // Matched exactly against the widget's objectName().
    const char* name;
    // Stores a widget into its field, which becomes null when the widget's type does not match.
    void (*take)(ControlBindingTable&, QWidget*);
    // Reads the field back as a plain QWidget pointer for forEachTypedControl.
    QWidget* (*read)(const ControlBindingTable&);
};

// qobject_cast gives null for a widget of another type, so registering a wrongly typed control
// clears the field instead of keeping an older one.
template <class T> void Take(T*& field, QWidget* w) { field = qobject_cast<T*>(w); }

// Expands to a NamedField whose two captureless lambdas convert to the function pointers take and
// read, so each entry names its member only once.
#define QD5_FIELD(objectName, member)                                                          \
    NamedField                                                                                  \
    {                                                                                           \
        objectName, [](ControlBindingTable& t, QWidget* w) { Take(t.member, w); },              \
            [](const ControlBindingTable& t) -> QWidget* { return t.member; }                   \
    }

// forEachTypedControl visits these entries in this order. A repeated name would leave only its
// last entry reachable through FieldNamed, since the hash keeps one value per key.
const NamedField kNamedFields[] = {
    QD5_FIELD("RzBmpButton2", view.minimise),
    QD5_FIELD("RzBmpButton1", view.maximise),
    QD5_FIELD("MaxFormBtn", view.restore),
    QD5_FIELD("RzBmpButton3", view.close),
    QD5_FIELD("Image_PCLink", view.linkedPicture),
    QD5_FIELD("Image_Unlink", view.unlinkedPicture),
    QD5_FIELD("LogImage3", view.logo),
    QD5_FIELD("EP1", view.graphPoints[0]),
    QD5_FIELD("EP2", view.graphPoints[1]),
    QD5_FIELD("EP3", view.graphPoints[2]),
    QD5_FIELD("EP4", view.graphPoints[3]),
    QD5_FIELD("EP5", view.graphPoints[4]),
    QD5_FIELD("EP6", view.graphPoints[5]),
    QD5_FIELD("EP7", view.graphPoints[6]),
    QD5_FIELD("EP8", view.graphPoints[7]),
    QD5_FIELD("EP9", view.graphPoints[8]),
    QD5_FIELD("EP10", view.graphPoints[9]),
    QD5_FIELD("EP11", view.graphPoints[10]),
    QD5_FIELD("EP12", view.graphPoints[11]),
    QD5_FIELD("EP13", view.graphPoints[12]),
    QD5_FIELD("EP14", view.graphPoints[13]),
    QD5_FIELD("EP15", view.graphPoints[14]),
    QD5_FIELD("EP16", view.graphPoints[15]),
    QD5_FIELD("EP17", view.graphPoints[16]),
    QD5_FIELD("EP18", view.graphPoints[17]),
    QD5_FIELD("EP19", view.graphPoints[18]),
    QD5_FIELD("EP20", view.graphPoints[19]),
    QD5_FIELD("HPF", view.graphPoints[20]),
    QD5_FIELD("LPF", view.graphPoints[21]),
    QD5_FIELD("AUXGainBox", auxGainStep),
    QD5_FIELD("AutoModeBtn", autoMode),
    QD5_FIELD("ManulModeBtn", manualMode),
    QD5_FIELD("SingModeBtn", singScene),
    QD5_FIELD("DiscoModeBtn", discoScene),
    QD5_FIELD("HintModePage", hintModePage),
    QD5_FIELD("OutRLevelGroupBox", rightLevelGroup),
    QD5_FIELD("EQPassLabel", bypassLabel),
    QD5_FIELD("EQPassGrop", bypassGroup),
    QD5_FIELD("EQResetBtn", resetButton),
    QD5_FIELD("MusEQAllpassBtn", bypassButton),
    QD5_FIELD("MusPitchBar", pitchBar),
    QD5_FIELD("MusPitchSW", pitchSwitch),
    QD5_FIELD("SysInputBox", inputBox),
    QD5_FIELD("SysUserMangerGrop", userManagerGroup),
    QD5_FIELD("OutMuteBtn", muteButton),
    QD5_FIELD("OutRMuteBtn", rightMuteButton),
    QD5_FIELD("MainLevelBar", levelBar),
    QD5_FIELD("MainRLevelBar", rightLevelBar),
    QD5_FIELD("MusGain1Bar", musicGainBar),
    QD5_FIELD("FormPageItem", pages),
    QD5_FIELD("AuxPageCtrol", auxPages),

    QD5_FIELD("TForm1", view.main),
    QD5_FIELD("TForm2", view.status),
    QD5_FIELD("TForm4", view.popups[PopupSystem]),
    QD5_FIELD("TForm5", view.popups[PopupSave]),
    QD5_FIELD("TForm6", view.popups[PopupInput]),
    QD5_FIELD("PaneSysBtn", view.paneButtons[PopupSystem]),
    QD5_FIELD("PaneSaveBtn", view.paneButtons[PopupSave]),
    QD5_FIELD("PaneInputBtn", view.paneButtons[PopupInput]),
    QD5_FIELD("LinkLabel", view.linkLabel),
    QD5_FIELD("TopPageControl", view.functionPages),
    QD5_FIELD("EffPageControl", view.effectPages),
    QD5_FIELD("PinPuGroupBox", view.spectrumGroup),
    QD5_FIELD("CopyGrop", view.copyGroup),
    QD5_FIELD("AdvPanel1", view.graphPanel),
    QD5_FIELD("Examplexx", view.focusSink),
    QD5_FIELD("FirstCheckGrop", view.lockScreen),
    QD5_FIELD("PanelPassWordEdit", view.lockPassword),
    QD5_FIELD("LeftAddBtn", view.bandStrips[0].left),
    QD5_FIELD("RightAddBtn", view.bandStrips[0].right),
    QD5_FIELD("MusScrollBox", view.bandStrips[0].area),
    QD5_FIELD("LeftAddBtn2", view.bandStrips[1].left),
    QD5_FIELD("RightAddBtn2", view.bandStrips[1].right),
    QD5_FIELD("MicScrollBox", view.bandStrips[1].area),
    QD5_FIELD("LeftAddBtn3", view.bandStrips[2].left),
    QD5_FIELD("RightAddBtn3", view.bandStrips[2].right),
    QD5_FIELD("MainScrollBox", view.bandStrips[2].area),

    QD5_FIELD("MusGain1Edit", channel.musicGainPane),
    QD5_FIELD("MusFreEdit1", channel.firstFrequencyEdit),
    QD5_FIELD("MainRdelayBarRow", channel.rightDelayRow),
    QD5_FIELD("MainMicLevelBarRow", channel.mixRows[0]),
    QD5_FIELD("MainEchoALevelBarRow", channel.mixRows[1]),
    QD5_FIELD("MainRvbLevelBarRow", channel.mixRows[2]),
    QD5_FIELD("MainMicPhaseBtn", channel.mixRows[3]),
    QD5_FIELD("MainEchoAPhaseBtn", channel.mixRows[4]),
    QD5_FIELD("MainRvbPhaseBtn", channel.mixRows[5]),
    QD5_FIELD("MainVolLabel", channel.levelCaption),
    QD5_FIELD("MainRVolLabel", channel.rightLevelCaption),
    QD5_FIELD("OutLDelayLabel", channel.delayCaption),
    QD5_FIELD("MainMusLevelPane", channel.levelPane),
    QD5_FIELD("MainMusHPFreBar", channel.crossoverBars[0]),
    QD5_FIELD("MainMusLPFreBar", channel.crossoverBars[1]),
    QD5_FIELD("MainMusLPFrePane", channel.lowPassPane),
    QD5_FIELD("MainLRLinkBox", channel.linkBox),
    QD5_FIELD("MainRdelayBar", channel.rightDelayBar),
    QD5_FIELD("MainRdelayPane", channel.rightDelayPane),
    QD5_FIELD("MainRLevelPane", channel.rightLevelPane),
    QD5_FIELD("OutEffGroup", channel.manualGroups[0]),
    QD5_FIELD("OutLimiteGroup", channel.manualGroups[1]),
    QD5_FIELD("OutLHPGroup", channel.manualGroups[2]),
    QD5_FIELD("AdvGroupBox2", channel.manualGroups[3]),
    QD5_FIELD("AUXMUSGainEdit1", channel.auxGainEdits[0][0]),
    QD5_FIELD("AUXMUSGainEdit2", channel.auxGainEdits[0][1]),
    QD5_FIELD("AUXMUSGainEdit3", channel.auxGainEdits[0][2]),
    QD5_FIELD("AUXMICGainEdit1", channel.auxGainEdits[0][3]),
    QD5_FIELD("AUXMICGainEdit2", channel.auxGainEdits[0][4]),
    QD5_FIELD("AUXMICGainEdit3", channel.auxGainEdits[0][5]),
    QD5_FIELD("AUXMUS2GainEdit1", channel.auxGainEdits[1][0]),
    QD5_FIELD("AUXMUS2GainEdit2", channel.auxGainEdits[1][1]),
    QD5_FIELD("AUXMUS2GainEdit3", channel.auxGainEdits[1][2]),
    QD5_FIELD("AUXMIC2GainEdit1", channel.auxGainEdits[1][3]),
    QD5_FIELD("AUXMIC2GainEdit2", channel.auxGainEdits[1][4]),
    QD5_FIELD("AUXMIC2GainEdit3", channel.auxGainEdits[1][5]),

    QD5_FIELD("FormHintTabBtn", hint.tabButton),
    QD5_FIELD("FormHintTabLabel", hint.tabLabel),
    QD5_FIELD("HintAuxBtn", hint.auxButton),
    QD5_FIELD("HintAuxLabel", hint.auxLabel),
    QD5_FIELD("HintLoadPCBtn", hint.loadFile),
    QD5_FIELD("HintSavetoPCBtn", hint.saveFile),
    QD5_FIELD("ValueListEditor2", hint.fileList),
    QD5_FIELD("FileEdit2", hint.fileName),
    QD5_FIELD("DeletePopupMenu2", hint.fileMenu),

    QD5_FIELD("SysLogoEdit", system.commandEdit),
    QD5_FIELD("SysLogoLabel", system.commandLabel),
    QD5_FIELD("SysPassEdit", system.managerPassword),
    QD5_FIELD("RzBmpButton118", system.managerOk),
    QD5_FIELD("SysPanelLabel1", system.passwordChange[0]),
    QD5_FIELD("NewSysPassLabel1", system.passwordChange[1]),
    QD5_FIELD("NewSysPassLabel2", system.passwordChange[2]),
    QD5_FIELD("SysManagerBtn", system.managerButton),
    QD5_FIELD("SysHintLoadGrop", system.hintLoadGroup),
    QD5_FIELD("SysLRBtn1", system.separateLR[0]),
    QD5_FIELD("SysLRBtn2", system.separateLR[1]),
    QD5_FIELD("SysPanelBtn1", system.panelLock[0]),
    QD5_FIELD("SysPanelBtn2", system.panelLock[1]),
    QD5_FIELD("SysVolRunBtn1", system.volumeRun[0]),
    QD5_FIELD("SysVolRunBtn2", system.volumeRun[1]),
    QD5_FIELD("SysLockBox", system.lockBox),
    QD5_FIELD("RzBmpButton119", system.loadFile),
    QD5_FIELD("RzBmpButton120", system.saveFile),

    QD5_FIELD("SysModeBox", modeLists[0].list),
    QD5_FIELD("PresetModeEdit", modeLists[0].name),
    QD5_FIELD("SysLoadModeBtn", modeLists[0].recall),
    QD5_FIELD("SysSaveModeBtn", modeLists[0].save),
    QD5_FIELD("SysMode2Box", modeLists[1].list),
    QD5_FIELD("PresetMode2Edit", modeLists[1].name),
    QD5_FIELD("SysLoad2ModeBtn", modeLists[1].recall),
    QD5_FIELD("SysSave2ModeBtn", modeLists[1].save),
    QD5_FIELD("SysMode3Box", modeLists[2].list),
    QD5_FIELD("PresetMode3Edit", modeLists[2].name),
    QD5_FIELD("SysLoad3ModeBtn", modeLists[2].recall),

    QD5_FIELD("IPstrEdit", connection.host),
    QD5_FIELD("IPPortStrEdit", connection.port),
    QD5_FIELD("ComComboBox1", connection.serialPorts),
    QD5_FIELD("ComRefreshBtn", connection.refresh),

    QD5_FIELD("SysMusNormalVolBar", volumes[0].normal),
    QD5_FIELD("SysMusStartVolBar", volumes[0].start),
    QD5_FIELD("SysMusMaxVolBar", volumes[0].max),
    QD5_FIELD("SysMicNormalVolBar", volumes[1].normal),
    QD5_FIELD("SysMicStartVolBar", volumes[1].start),
    QD5_FIELD("SysMicMaxVolBar", volumes[1].max),
    QD5_FIELD("SysEffNormalVolBar", volumes[2].normal),
    QD5_FIELD("SysEffStartVolBar", volumes[2].start),
    QD5_FIELD("SysEffMaxVolBar", volumes[2].max),
};

#undef QD5_FIELD

const NamedField* FieldNamed(const QString& name)
{
    // The name index is built once, on first use, from kNamedFields; a function-local static is
    // initialised only once, even with several threads.
    static const QHash<QString, const NamedField*> index = [] {
        QHash<QString, const NamedField*> h;
        for (const NamedField& f : kNamedFields)
            h.insert(QString::fromLatin1(f.name), &f);
        return h;
    }();
    // An unknown name gives nullptr, the hash's default value.
    return index.value(name);
}

} // namespace

void ControlBindingTable::add(QWidget* w)
{
    // Null and unnamed widgets are ignored.
    if (!w || w->objectName().isEmpty())
        return;
    // A second widget with the same name replaces the first in the registry and, for a named
    // field, in that field too.
    m_registry.insert(w->objectName(), w);
    if (const NamedField* f = FieldNamed(w->objectName()))
        f->take(*this, w);
}

void ControlBindingTable::forEachTypedControl(const std::function<void(const char*, QWidget*)>& visit) const
{
    // Every entry of kNamedFields is visited, whether or not its field was filled; an unfilled one
    // is passed with a null control.
    for (const NamedField& f : kNamedFields)
        visit(f.name, f.read(*this));
}

ControlBindingTable::VolumeBars ControlBindingTable::volumesOf(const QWidget* bar) const
{
    for (const VolumeBars& v : volumes)
        if (bar && (bar == v.normal || bar == v.start || bar == v.max))
            return v;
    return {};
}

ChoiceLabel* ControlBindingTable::pointLabel(int panelKind, int band) const
{
    // There are nine panel kinds, 0..8, with 22 bands each. Example: kind 2, band 5 reads element
    // 2 * 22 + 5 = 49; anything outside gives nullptr.
    if (panelKind < 0 || panelKind > 8 || band < 0 || band >= kPointLabelsPerKind)
        return nullptr;
    return pointLabels[size_t(panelKind * kPointLabelsPerKind + band)];
}

namespace {

bool TakesPrimaryTag(QWidget* w)
{
    // Only these control types receive the address of the slot they edit; other widgets stored as
    // primary are left as they are.
    return qobject_cast<QComboBox*>(w) || qobject_cast<ParamBar*>(w) || qobject_cast<FlatButton*>(w)
        || qobject_cast<QLineEdit*>(w);
}

bool TakesPaneTag(QWidget* w)
{
    // Pane controls are filtered the same way, with value panes and state buttons in place of bars
    // and flat buttons.
    return qobject_cast<QComboBox*>(w) || qobject_cast<ValuePane*>(w) || qobject_cast<StateButton*>(w)
        || qobject_cast<QLineEdit*>(w);
}

// The address goes into the Tag and into the control's binding.
void SetAddress(QWidget* w, int address)
{
    Props::SetTag(w, address);
    // BoundControl::setAddress changes only a control that already has a binding, so an unbound
    // control gets the Tag alone.
    BoundControl::setAddress(w, address);
}

} // namespace

void BindControls(ControlBindingTable& table)
{
    for (int m = 0; m < kBindingModules; ++m) {
        // Only the slots SlotCountOf reports for a module are visited, so entries past that count
        // are never tagged.
        for (int s = 0; s < SlotCountOf(m); ++s) {
            const BindingEntry& e = table.entry(m, s);
            // The address uses 256 per module, not the table stride. Example: module 2, slot 7
            // gives 519.
            const int address = m * 256 + s;
            // The hidden placeholder is skipped, so it is never given a slot's address.
            if (e.primary && e.primary != table.placeholder && TakesPrimaryTag(e.primary))
                SetAddress(e.primary, address);
            if (e.pane && TakesPaneTag(e.pane))
                SetAddress(e.pane, address);
            // The choices hold either a run of ChoiceLabel cells or one auxiliary bar or spin
            // buttons in the first place; the type of choices[0] tells which.
            QWidget* first = e.choices[0];
            if (qobject_cast<ChoiceLabel*>(first)) {
                for (int i = 0; i < 4; ++i) {
                    // Each of the four places is checked, so empty or non-label places in a type
                    // slot are skipped.
                    if (auto* label = qobject_cast<ChoiceLabel*>(e.choices[size_t(i)]))
                        SetAddress(label, address);
                }
            } else if (qobject_cast<ParamBar*>(first) || qobject_cast<SpinButtons*>(first)) {
                // Only the first place carries an auxiliary control; the other three are not
                // looked at.
                SetAddress(first, address);
            }
        }
    }
    // The fixed Tags of the system two-button choices.
    for (FlatButton* b : table.system.volumeRun)
        SetAddress(b, 25 * 256 + 9);
    for (FlatButton* b : table.system.separateLR)
        SetAddress(b, 30 * 256 + 3);
}

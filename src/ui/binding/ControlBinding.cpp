#include "ui/binding/ControlBinding.h"

#include "model/ModuleLayout.h"
#include "ui/binding/Props.h"
#include "ui/widgets/ChoiceLabel.h"
#include "ui/widgets/EqEdit.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/ParamBar.h"
#include "ui/widgets/SpinButtons.h"
#include "ui/widgets/TypeBox.h"
#include "ui/widgets/ValuePane.h"

#include <QComboBox>
#include <QStackedWidget>

ControlBindingTable::ControlBindingTable() = default;

BindingEntry& ControlBindingTable::entry(int module, int slot)
{
    if (module < 0 || module >= kBindingModules || slot < 0 || slot >= kBindingSlots) {
        m_scratch = {};
        return m_scratch;
    }
    return m_entries[size_t(module * kBindingSlots + slot)];
}

const BindingEntry* ControlBindingTable::find(int address) const
{
    const int module = address / 256;
    const int slot = address % 256;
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
    return e && index >= 0 && index < 4 ? e->choices[size_t(index)] : nullptr;
}

void ControlBindingTable::setChoice(int module, int slot, int index, QWidget* w)
{
    if (index >= 0 && index < 4)
        entry(module, slot).choices[size_t(index)] = w;
}

void ControlBindingTable::add(QWidget* w)
{
    if (w && !w->objectName().isEmpty())
        m_registry.insert(w->objectName(), w);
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
    if (panelKind < 0 || panelKind > 8 || band < 0 || band >= kPointLabelsPerKind)
        return nullptr;
    return pointLabels[size_t(panelKind * kPointLabelsPerKind + band)];
}

namespace {

bool TakesPrimaryTag(QWidget* w)
{
    return qobject_cast<QComboBox*>(w) || qobject_cast<ParamBar*>(w) || qobject_cast<FlatButton*>(w)
        || qobject_cast<QLineEdit*>(w);
}

bool TakesPaneTag(QWidget* w)
{
    return qobject_cast<QComboBox*>(w) || qobject_cast<ValuePane*>(w) || qobject_cast<StateButton*>(w)
        || qobject_cast<QLineEdit*>(w);
}

} // namespace

void BindControls(ControlBindingTable& table)
{
    for (int m = 0; m < kBindingModules; ++m) {
        for (int s = 0; s < SlotCountOf(m); ++s) {
            const BindingEntry& e = table.entry(m, s);
            const int address = m * 256 + s;
            if (e.primary && e.primary != table.placeholder && TakesPrimaryTag(e.primary))
                Props::SetTag(e.primary, address);
            if (e.pane && TakesPaneTag(e.pane))
                Props::SetTag(e.pane, address);
            QWidget* first = e.choices[0];
            if (qobject_cast<ChoiceLabel*>(first)) {
                for (int i = 0; i < 4; ++i) {
                    if (auto* label = qobject_cast<ChoiceLabel*>(e.choices[size_t(i)])) {
                        Props::SetTag(label, address);
                        Props::SetHint(label, QString::number(i));
                    }
                }
            } else if (qobject_cast<ParamBar*>(first) || qobject_cast<SpinButtons*>(first)) {
                Props::SetTag(first, address);
            }
        }
    }
    // The single controls by role.
    auto named = [&table](const char* name) { return table.widget(QString::fromLatin1(name)); };
    table.auxGainStep = qobject_cast<QComboBox*>(named("AUXGainBox"));
    table.autoMode = qobject_cast<FlatButton*>(named("AutoModeBtn"));
    table.manualMode = qobject_cast<FlatButton*>(named("ManulModeBtn"));
    table.singScene = qobject_cast<FlatButton*>(named("SingModeBtn"));
    table.discoScene = qobject_cast<FlatButton*>(named("DiscoModeBtn"));
    table.hintModePage = named("HintModePage");
    table.rightLevelGroup = named("OutRLevelGroupBox");
    table.bypassLabel = named("EQPassLabel");
    table.bypassGroup = named("EQPassGrop");
    table.resetButton = named("EQResetBtn");
    table.bypassButton = qobject_cast<StateButton*>(named("MusEQAllpassBtn"));
    table.pitchBar = named("MusPitchBar");
    table.pitchSwitch = qobject_cast<QComboBox*>(named("MusPitchSW"));
    table.inputBox = qobject_cast<QComboBox*>(named("SysInputBox"));
    table.userManagerGroup = named("SysUserMangerGrop");
    table.muteButton = qobject_cast<FlatButton*>(named("OutMuteBtn"));
    table.rightMuteButton = qobject_cast<FlatButton*>(named("OutRMuteBtn"));
    table.levelBar = qobject_cast<ParamBar*>(named("MainLevelBar"));
    table.rightLevelBar = qobject_cast<ParamBar*>(named("MainRLevelBar"));
    table.musicGainBar = qobject_cast<ParamBar*>(named("MusGain1Bar"));
    table.pages = qobject_cast<QStackedWidget*>(named("FormPageItem"));
    table.auxPages = qobject_cast<QStackedWidget*>(named("AuxPageCtrol"));
    static const char* kSources[3] = {"SysMus", "SysMic", "SysEff"};
    for (size_t i = 0; i < 3; ++i) {
        const QString source = QString::fromLatin1(kSources[i]);
        table.volumes[i].normal = table.get<ParamBar>(source + QStringLiteral("NormalVolBar"));
        table.volumes[i].start = table.get<ParamBar>(source + QStringLiteral("StartVolBar"));
        table.volumes[i].max = table.get<ParamBar>(source + QStringLiteral("MaxVolBar"));
    }

    // The fixed Tags of the system two-button choices.
    for (const char* name : {"SysVolRunBtn1", "SysVolRunBtn2"})
        Props::SetTag(table.widget(QString::fromLatin1(name)), 25 * 256 + 9);
    for (const char* name : {"SysLRBtn1", "SysLRBtn2"})
        Props::SetTag(table.widget(QString::fromLatin1(name)), 30 * 256 + 3);
}

// The view follows the images: LoadViewImage, RefreshControls, the EQ reset,
// the enabling of the output panel, the floating panels and the lock screen.

#include "editor/EditorContext.h"
#include "model/FixedAddresses.h"
#include "model/ModuleLayout.h"
#include "model/StartupContent.h"
#include "model/ValueScales.h"
#include "ui/binding/BoundControl.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/edit/MusicMode.h"
#include "ui/binding/Props.h"
#include "ui/view/ViewRefresh.h"
#include "ui/widgets/ChoiceLabel.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/ParamBar.h"
#include "ui/widgets/TypeBox.h"
#include "ui/widgets/ValuePane.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace {

constexpr int kInputSourceCount = 6;

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The address of a right channel control: its Tag and its binding.
void SetTagOf(QWidget* w, int tag)
{
    if (w) {
        Props::SetTag(w, tag);
        BoundControl::setAddress(w, tag);
    }
}

} // namespace

void ViewRefresh::LoadViewImage()
{
    EditorContext& ctx = m_panels.context();
    const ChannelSelection& sel = ctx.selection();
    const ParameterStore& store = ctx.store();
    ViewImage& view = ctx.view();
    ControlBindingTable& table = m_panels.table();

    for (int t : kTemplateModules)
        for (int s = 0; s < SlotCountOf(t); ++s)
            view.set(t, s, store.at(MapToActiveChannel(sel, AddressOf(t, s))));
    const int scene = sel.OutputScene == SceneDisco ? SceneDisco : SceneSing;
    for (int m : {10, 14})
        for (int s : {10, 11})
            view.set(m, s, store.get(m + scene, s));

    // A sub output limits both crossover frequencies to 0..142.
    const bool sub = InRange(sel.ActiveOutputModule, 18, 19);
    BoundControl::setKind(table.channel.levelPane, sub ? ValueKind(29) : ValueKind(8));
    for (ParamBar* bar : table.channel.crossoverBars) {
        if (!bar)
            continue;
        {
            // A narrower range moves the bar: that is not an edit.
            const QSignalBlocker quiet(bar);
            bar->setRange(0, sub ? 142 : 360);
        }
        const ValueKind kind = sub ? KindSubCrossover : KindCrossover;
        BoundControl::setKind(bar, kind);
        BoundControl::setKind(table.pane(Props::Tag(bar)), kind);
    }
    if (sub) {
        ParamBar* lp = table.channel.crossoverBars[1];
        if (ValuePane* pane = table.channel.lowPassPane; lp && pane)
            pane->setText(FormatValue(KindSubCrossover, lp->value()));
    }

    // The right-channel controls of the main and surround groups.
    int group = 0, linkSlot = 0;
    if (InRange(sel.ActiveOutputModule, 8, 11)) {
        group = 8;
        linkSlot = 89;
    } else if (InRange(sel.ActiveOutputModule, 12, 15)) {
        group = 12;
        linkSlot = 90;
    }
    if (group) {
        SetTagOf(table.channel.linkBox, linkSlot);
        SetTagOf(table.channel.rightDelayBar, (group + 2) * 256 + 10);
        SetTagOf(table.channel.rightDelayPane, (group + 2) * 256 + 10);
        SetTagOf(table.rightLevelBar, (group + 2) * 256 + 11);
        SetTagOf(table.channel.rightLevelPane, (group + 2) * 256 + 11);
    }

    // The AUX gain fields are edited on the page on screen.
    const auto& auxEdits = table.channel.auxGainEdits[ctx.viewState().auxPage == 0 ? 0 : 1];
    for (int i = 0; i < 6; ++i) {
        if (QWidget* edit = auxEdits[size_t(i)])
            table.setPrimary(21, 3 + 5 * i, edit);
    }
}

void ViewRefresh::RefreshControls(int module)
{
    EditorContext& ctx = m_panels.context();
    ChannelSelection& sel = ctx.selection();
    EditState& es = ctx.edit();
    ViewState& vs = ctx.viewState();
    ViewImage& view = ctx.view();
    ControlBindingTable& table = m_panels.table();
    EditPath& edit = m_panels.edit();

    // Everything below shows what the images hold: no control's handler
    // runs, nothing enters the editor as an edit and nothing is sent.
    LoadViewImage();
    sel.OutputScene = OutputSceneFromStore(ctx.store());

    for (int t : kTemplateModules) {
        if (t != module && module != kAllModules)
            continue;
        for (int s = 0; s < SlotCountOf(t); ++s) {
            QWidget* c = table.entry(t, s).primary;
            if (!c || c == table.placeholder)
                continue;
            const int value = view.get(t, s);
            if (auto* bar = qobject_cast<ParamBar*>(c)) {
                showBar(bar, value);
            } else if (auto* state = qobject_cast<StateButton*>(c)) {
                // A phase button is on for a stored 1; an indicator holds the inverse.
                const bool phase = BoundControl::of(state).role == ControlRole::PhaseButton;
                state->setState(phase == (value != 0) ? 1 : 0);
            } else if (auto* box = qobject_cast<TypeBox*>(c)) {
                box->setItemOrNone(value);
                QWidget* first = table.entry(t, s).choices[0];
                if (qobject_cast<ChoiceLabel*>(first) || qobject_cast<FlatButton*>(first))
                    edit.BandTypeChange(box, box->currentIndex(), EditOrigin::Refresh);
            } else if (auto* e = qobject_cast<QLineEdit*>(c)) {
                edit.showValue(e, value);
            }
        }
    }

    // The right-channel delay and level of the pair on screen.
    const int ao = sel.ActiveOutputModule;
    if (InRange(ao, 8, 15)) {
        const int m = ao <= 11 ? 10 : 14;
        if (ParamBar* bar = table.channel.rightDelayBar)
            showBar(bar, view.get(m, 10));
        if (ParamBar* bar = table.rightLevelBar)
            showBar(bar, view.get(m, 11));
        if (TypeBox* box = table.channel.linkBox)
            box->setItemOrNone(view.get(0, ao <= 11 ? 89 : 90));
    }

    // Link states and the operation mode from the image.
    auto linkFrom = [](int stored, int& state) {
        if (stored == 1)
            state = LinkBoth;
        else if (state == LinkBoth)
            state = LinkLeft;
    };
    linkFrom(view.at(Address::MusicLink), es.MusicLink);
    linkFrom(view.at(Address::MicLink), es.MicLink);
    linkFrom(view.at(Address::MainLink), es.MainLink);
    linkFrom(view.at(Address::SurroundLink), es.SurroundLink);
    vs.manualOperation = view.at(Address::OperationMode) != 0 ? 1 : 0;

    if (table.pitchBar)
        table.pitchBar->setEnabled(table.pitchSwitch && table.pitchSwitch->currentIndex() > 0);

    // The link button of the panel on screen.
    int linkState = -1;
    if (sel.PanelTab == TabMicA || sel.PanelTab == TabMicB)
        linkState = es.MicLink;
    else if (sel.PanelTab == TabMain)
        linkState = es.MainLink;
    else if (sel.PanelTab == TabSurround)
        linkState = es.SurroundLink;
    if (linkState >= 0 && linkState <= 2 && table.linkButtons[size_t(linkState)])
        markLinkButton(table.linkButtons[size_t(linkState)]);

    // EQ bypass of the panel on screen.
    if (StateButton* bypass = table.bypassButton) {
        const int pm = sel.PanelModule;
        const int address = pm * 256 + FirstEqSlotOf(pm) - 1;
        Props::SetTag(bypass, address);
        const bool alwaysOff = pm == ModuleDynamicEq || pm == ModuleAux;
        bypass->setState(!alwaysOff && view.at(address) != 0 ? 0 : 1);
        const int v = toggleState(bypass);
        if (pm >= 0 && pm < int(es.BypassState.size()))
            es.BypassState[size_t(pm)] = v;
        if (table.bypassLabel)
            table.bypassLabel->setVisible(v == 1);
    }

    // System indicators.
    // The operation mode's own handler: marks, enables the output panel and
    // sets the curve colour; shown, so nothing is sent.
    if (QWidget* mode = vs.manualOperation ? table.manualMode : table.autoMode)
        AutoModeBtnClick(m_panels, mode, EditOrigin::Refresh);
    else
        ApplyOperationMode(m_panels, vs.manualOperation, EditOrigin::Refresh);
    if (QWidget* g = table.system.hintLoadGroup)
        g->setVisible(view.at(Address::HintLoad) == 0);
    auto markPair = [this](const std::array<FlatButton*, 2>& pair, int stored) {
        if (FlatButton* b = pair[stored == 0 ? 0 : 1])
            markChoice(b);
    };
    markPair(table.system.separateLR, view.at(Address::SeparateLeftRight));
    markPair(table.system.panelLock, view.at(Address::PanelLock));
    markPair(table.system.volumeRun, view.at(Address::VolumeRun));

    refreshModeLists();
    refreshInputs();

    m_panels.redrawAll();
    checkLockScreen();
}

void ViewRefresh::showBar(ParamBar* bar, int value)
{
    // Shown, not edited: the position follows the image without running the
    // change handler, and the pane shows the value by its kind.  Nothing is
    // written back, so a value outside the bar's range stays in the images
    // as the box reported it.
    ControlBindingTable& table = m_panels.table();
    const int old = bar->value();
    {
        const QSignalBlocker quiet(bar);
        bar->setValue(value);
    }
    const int tag = Props::Tag(bar);
    if (bar == table.levelBar || bar == table.rightLevelBar)
        m_panels.handlers().showOutputLevel(bar, bar->value(), old, PanelHandlers::LevelSource::Shown);
    QWidget* pane = table.pane(tag);
    if (auto* p = qobject_cast<ValuePane*>(pane)) {
        // A volume pane shows its bar's position.
        const int kind = BoundControl::of(p).kind;
        if (tag / 256 == ModuleVolumes || kind <= KindDynamicGain)
            p->setText(QString::number(bar->value()));
        else
            m_panels.edit().showValue(p, value);
    }
}

void ViewRefresh::ResetEqBands(int module)
{
    // The bands' defaults are worked out on copies of the images; the box
    // resets the same bands on the reset command, so they are stored with
    // it, not written.  A reset of all modules (the start-up) only shows.
    EditorContext& ctx = m_panels.context();
    ParameterStore after = ctx.store();
    ViewImage scratch = ctx.view();
    const EqResetOutcome outcome = ResetEqBandValues(after, scratch, ctx.selection(), module);
    QList<ParameterEdit> bands;
    for (int m = 0; m < kModuleCount; ++m)
        for (int s = 0; s < SlotCountOf(m); ++s)
            if (after.get(m, s) != ctx.store().get(m, s))
                bands.append({AddressOf(m, s), after.get(m, s)});
    QList<ParameterEdit> commands;
    for (int address : outcome.commandAddresses)
        commands.append({address, 1});
    if (commands.isEmpty())
        ctx.applyEdit(bands, EditOrigin::Refresh);
    else
        ctx.applyEdit(commands, EditOrigin::User, bands);
    RefreshControls(outcome.refreshModule);
}

void ViewRefresh::SetModuleControlsEnabled(int enable, int which)
{
    EditorContext& ctx = m_panels.context();
    ControlBindingTable& table = m_panels.table();
    if (which == 255) {
        const bool on = enable != 0;
        for (int s = 0; s < SlotCountOf(8); ++s) {
            const BindingEntry& e = table.entry(8, s);
            for (QWidget* w : {e.primary, e.choices[0]})
                if (qobject_cast<ParamBar*>(w))
                    w->setEnabled(on);
        }
        for (QWidget* w : {static_cast<QWidget*>(table.levelBar), static_cast<QWidget*>(table.channel.rightDelayBar)})
            if (w)
                w->setEnabled(on);
        for (QWidget* w : table.channel.manualGroups)
            if (w)
                w->setEnabled(on);
        if (ctx.selection().PanelModule >= 8)
            if (QWidget* w = table.bypassGroup)
                w->setEnabled(on);
    }
    QWidget* bypass = table.bypassButton;
    QWidget* group = table.bypassGroup;
    if (QWidget* reset = table.resetButton) {
        const int module = bypass ? Props::Tag(bypass) / 256 : 0;
        const bool bypassOff = module >= 0 && module < int(ctx.edit().BypassState.size())
            && ctx.edit().BypassState[size_t(module)] == 0;
        // The group's own flag: isEnabled() is also false while an ancestor
        // is disabled (the lock screen), and would keep the button off after
        // the unlock.
        const bool groupEnabled = !group || !group->testAttribute(Qt::WA_ForceDisabled);
        reset->setEnabled(bypassOff && groupEnabled);
    }
}

/*
 * Carries a panel control's value from the widget into the editor. applyValue does the work: it
 * filters out widgets and kinds that show no value, steps and clamps the value by kind, shows it
 * on the edit, pane or combo, and moves the bar that mirrors it. It then applies the value at the
 * selected channel's device address. CommitEditText parses the current edit's text into that path
 * and falls back to SavedEditText when the text cannot be used. BandTypeChange and SetLinkState
 * store choices and then refresh the dependent controls, with CopyChannelSettings building the
 * copy a link change carries.
 */
#include "ui/edit/EditPath.h"

#include "editor/EditorContext.h"
#include "model/FixedAddresses.h"
#include "model/ModuleLayout.h"
#include "model/ValueScales.h"
#include "ui/binding/BoundControl.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/binding/Props.h"
#include "ui/widgets/EqEdit.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/ParamBar.h"
#include "ui/widgets/TypeBox.h"
#include "ui/widgets/ValuePane.h"

#include <QLocale>
#include <QSignalBlocker>
#include <cmath>

namespace {

// std::nearbyint follows the current rounding mode; under the default mode, halves go to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
double RoundHalfEven(double x) { return std::nearbyint(x); }

// The AUX band whose gain sits at `slot` of module 21, and the slots of its
// highest and lowest allowed gain.
bool AuxGainLimitSlots(int slot, int* highest, int* lowest)
{
    // The gain slots are five apart, and band i keeps its limits as a pair from slot 31 on; slot
    // 13 is i = 2, so highest is 35 and lowest is 36.
    static const int kGainSlots[6] = {3, 8, 13, 18, 23, 28};
    for (int i = 0; i < 6; ++i) {
        if (kGainSlots[i] == slot) {
            *highest = 31 + 2 * i;
            *lowest = 32 + 2 * i;
            return true;
        }
    }
    // Any other slot has no limits, and the caller then leaves the gain unbounded by them.
    return false;
}

// Both microphone tabs share one link parameter; -1 marks a tab without a link, which makes
// SetLinkState do nothing.
int LinkAddressOfTab(int tab)
{
    switch (tab) {
    case TabMusic: return Address::MusicLink;
    case TabMicA:
    case TabMicB: return Address::MicLink;
    case TabMain: return Address::MainLink;
    case TabSurround: return Address::SurroundLink;
    default: return -1;
    }
}

} // namespace

EditPath::EditPath(ChannelPanels& panels) : m_panels(panels) {}

// A null argument falls back to the placeholder, so the placeholder stands for "no edit" rather
// than null.
void EditPath::setCurrentEdit(QLineEdit* e) { m_currentEdit = e ? e : m_panels.table().placeholder; }

void EditPath::setCurrentEditToPlaceholder() { m_currentEdit = m_panels.table().placeholder; }

bool EditPath::currentIsPlaceholder() const
{
    // The QPointer turns null when the edit is destroyed, so null counts as the placeholder too.
    return !m_currentEdit || m_currentEdit == m_panels.table().placeholder;
}

// Only Q fields are redirected: the field offset (ef % 256) is taken off to reach the band's type
// slot, and band types 2 and 3 read their Q from the shelf slot, all others from the plain one;
// any other address comes back unchanged.
int EditPath::ResolveQSlot(int address) const
{
    const int ef = EqFieldOf(address);
    if (ef == kEqNoField)
        return address;
    const int field = ef % 256;
    if (field != EqFieldQ && field != EqFieldShelfQ)
        return address;
    const int typeAddress = address - field;
    const int type = m_panels.context().view().at(typeAddress);
    return typeAddress + ((type == 2 || type == 3) ? EqFieldShelfQ : EqFieldQ);
}

void EditPath::editBound(int shownAddress, int value, EditOrigin origin)
{
    // A single edit goes through the list form, so both overloads map addresses the same way.
    editBound(QList<ParameterEdit> {{shownAddress, value}}, origin);
}

void EditPath::editBound(const QList<ParameterEdit>& shown, EditOrigin origin)
{
    EditorContext& ctx = m_panels.context();
    QList<ParameterEdit> edits;
    edits.reserve(shown.size());
    // Each template address is mapped to the selected channel's device address, and the whole list
    // reaches the editor in one applyEdit.
    for (const ParameterEdit& e : shown)
        edits.append({MapToActiveChannel(ctx.selection(), e.address), e.value});
    ctx.applyEdit(edits, origin);
}

void EditPath::ApplyControlValue(QWidget* control, int step, EditOrigin origin, double x)
{
    // Only an origin that goes to the box takes x as entered (stepped, clamped, applied); other
    // origins only show it.
    const bool entered = SendsToBox(origin);
    applyValue(control, step, x, entered ? ValueEntry::Entered : ValueEntry::Shown, origin, BandMark::Highlight);
}

void EditPath::showValue(QWidget* control, int value)
{
    // BandMark::Leave keeps the band highlight where it is during a refresh.
    applyValue(control, kStepSet, value, ValueEntry::Shown, EditOrigin::Refresh, BandMark::Leave);
}

void EditPath::applyValue(QWidget* control, int step, double x, ValueEntry entry, EditOrigin origin, BandMark mark)
{
    // The placeholder is never shown or applied.
    if (!control || control == m_panels.table().placeholder)
        return;
    EditorContext& ctx = m_panels.context();
    ControlBindingTable& table = m_panels.table();
    const int kind = BoundControl::of(control).kind;
    const bool isEdit = qobject_cast<QLineEdit*>(control) != nullptr;
    const bool isPane = qobject_cast<ValuePane*>(control) != nullptr;
    auto* combo = qobject_cast<QComboBox*>(control);
    // Combos pass only for KindItem and panes only for kinds above KindDynamicGain; line edits
    // pass for any kind, and every other widget is ignored.
    if (combo) {
        if (kind != KindItem)
            return;  // only the type and trigger boxes show through here
    } else if (isPane) {
        if (kind <= KindDynamicGain)
            return;
    } else if (!isEdit) {
        return;
    }
    if (!IsValueKind(kind))
        return;

    // For a Q edit the address is the Q slot matching the band's current type, so both the limit
    // and the stored slot follow the type.
    const int a = ResolveQSlot(Props::Tag(control));
    const int panelModule = ctx.selection().PanelModule;
    const bool user = entry == ValueEntry::Entered;
    // A non-finite value becomes 0, so the clamps and the truncation below always see a finite
    // number.
    if (!std::isfinite(x))
        x = 0;

    // One step up or down before clamping.
    const bool steps = kind == KindEqFrequency || kind == KindEqGain || kind == KindEqQ || kind == KindDynamicGain
                       || kind == KindAuxHighestGain || kind == KindAuxLowestGain;
    // Stepping applies only to entered values; on the AUX panel the EQ gain steps by the step
    // box's index plus one (index 2 gives steps of 3, and a missing box or no selection gives 1).
    if (user && steps) {
        double stepSize = 1;
        if (kind == KindEqGain && panelModule == ModuleAux) {
            auto* gainStep = m_panels.table().auxGainStep;
            stepSize = (gainStep ? qMax(0, gainStep->currentIndex()) : 0) + 1;
        }
        // Any other step code, kStepSet included, leaves x as given.
        if (step == kStepUp)
            x += stepSize;
        else if (step == kStepDown)
            x -= stepSize;
    }

    QString text;
    int bandType = 0;
    switch (kind) {
    // Only the top is capped; a negative item passes through and shows as no selection below.
    case KindItem:
        if (x > 3)
            x = 3;
        break;
    case KindEqFrequency:
        // A shown frequency is only capped at 360 and is not clamped to the kind's range.
        x = user ? ClampToKind(kind, x) : qMin(x, 360.0);
        break;
    case KindEqGain:
        if (user) {
            // The entered gain is clamped, then rounded. On an AUX gain slot it is then held under
            // that band's highest limit and over its lowest, and the lower bound is applied last,
            // so it wins if the two limits cross.
            x = RoundHalfEven(ClampToKind(kind, x));
            int highest = 0, lowest = 0;
            if (panelModule == ModuleAux && ModuleOfAddress(a) == ModuleAux
                && AuxGainLimitSlots(SlotOfAddress(a), &highest, &lowest)) {
                const ViewImage& v = ctx.view();
                x = qMin(x, double(v.get(ModuleAux, highest)));
                x = qMax(x, double(v.get(ModuleAux, lowest)));
            }
        } else {
            // A shown gain is capped at 180, and on the dynamic EQ a negative one is shown as 0.
            if (x > 180)
                x = 180;
            if (x < 0 && panelModule == ModuleDynamicEq)
                x = 0;
        }
        break;
    case KindEqQ: {
        const int ef = EqFieldOf(a);
        // The band's type sits at field offset 0 of the band and picks both the Q limit and the Q
        // format.
        bandType = ctx.view().at(a - (ef == kEqNoField ? 0 : ef % 256));
        if (user) {
            // Entered Q is bounded to 0..24 for band types 2 and up, and to 0..100 otherwise.
            const double limit = bandType >= 2 ? 24 : 100;
            x = qBound(0.0, x, limit);
        } else {
            // A shown Q ignores x and reads the view at the resolved slot; values of 101 and above
            // show as 100.
            x = ctx.view().at(a);
            if (x >= 101)
                x = 100;
        }
        break;
    }
    case KindAuxHighestGain:
    case KindAuxLowestGain:
        // The AUX gain limits are always clamped, and shown ones are also rounded, so they enter
        // the store as whole numbers.
        x = ClampToKind(kind, x);
        if (!user)
            x = RoundHalfEven(x);
        break;
    default:
        // Shown values are left unclamped except for kinds from KindCrossover upward.
        if (user || kind >= KindCrossover)
            x = ClampToKind(kind, x);
        break;
    }

    // Show it.
    if (kind == KindItem) {
        // A plain combo shows an index outside its items as no selection (-1).
        if (auto* box = qobject_cast<TypeBox*>(control))
            box->setItemOrNone(int(x));
        else if (combo)
            combo->setCurrentIndex(int(x) >= 0 && int(x) < combo->count() ? int(x) : -1);
    } else if (kind != KindNone) {
        // The band type is passed only for Q, whose text depends on it.
        text = FormatValue(kind, x, kind == KindEqQ ? bandType : 0);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setText(text);
        else if (auto* pane = qobject_cast<ValuePane*>(control))
            pane->setText(text);
    }
    // Showing a frequency moves the current edit to the band's bound frequency edit, so later key
    // steps and commits go there.
    if (kind == KindEqFrequency) {
        // The frequency edit of the band becomes the current edit.
        if (auto* bound = qobject_cast<QLineEdit*>(table.primary(a)))
            setCurrentEdit(bound);
    }
    // Only EQ kinds on a line edit highlight their band, and only when the caller asked for it.
    if (kind >= KindEqFrequency && kind <= KindDynamicGain && isEdit && mark == BandMark::Highlight)
        m_panels.refresh().highlightBandOf(control, PanelKindOf(ModuleOfAddress(a)));

    // The editor gets x truncated toward zero while the bar gets it rounded: -2.7 is applied as -2
    // but shown on the bar as -3.
    const int value = int(std::trunc(x));

    // The bar that mirrors the value follows; its own change handler stays
    // out of it.
    auto* bar = qobject_cast<ParamBar*>(table.primary(a));
    // A bar bound as the first choice of the address is used when no bar is the primary control.
    if (!bar)
        bar = qobject_cast<ParamBar*>(table.choice(a, 0));
    if (bar) {
        // The blocker keeps the bar's valueChanged from reaching its handler, which would send the
        // same value through this path again.
        const QSignalBlocker quiet(bar);
        bar->setValue(int(std::lround(x)));
    }

    // An entered value enters the editor; a shown one is already in the
    // images, except the AUX gain limits, which are kept whole there.
    const int device = MapToActiveChannel(ctx.selection(), a);
    // A shown AUX limit is written back with Refresh only when the store differs from its whole
    // value; for example, a store holding 12 and a shown 12.4, which rounds to 12, causes no edit.
    if (user) {
        ctx.applyEdit(device, value, origin);
    } else if ((kind == KindAuxHighestGain || kind == KindAuxLowestGain) && ctx.store().at(device) != value) {
        ctx.applyEdit(device, value, EditOrigin::Refresh);
    }
}

void EditPath::CommitEditText(int step, EditOrigin origin)
{
    // With no real edit current there is nothing to commit.
    if (currentIsPlaceholder())
        return;
    QLineEdit* edit = m_currentEdit;
    QString kept;
    // Characters the EQ edit rejects are dropped before parsing, and the C locale makes the parse
    // independent of the system's decimal separator.
    for (QChar c : edit->text())
        if (EqEdit::IsAllowedCharacter(c))
            kept += c;
    // An empty result restores the last good text and applies nothing.
    if (kept.isEmpty()) {
        edit->setText(SavedEditText);
        return;
    }
    bool ok = false;
    const double number = QLocale::c().toDouble(kept, &ok);
    // An unparsable or non-finite number also restores the last good text.
    if (!ok || !std::isfinite(number)) {
        edit->setText(SavedEditText);
        return;
    }
    // An edit that is not bound to a parameter reports an error and keeps its last good text.
    if (!BoundControl::of(edit).isBound()) {
        m_panels.context().dialogs().inform(QStringLiteral("error"), kApplicationTitle, DialogIcon::Error);
        edit->setText(SavedEditText);
        return;
    }
    const int kind = BoundControl::of(edit).kind;
    // Typed text is always taken as entered; the origin says where it goes.
    applyValue(edit, step, ParseDisplayValue(kind, number), ValueEntry::Entered, origin, BandMark::Highlight);
    // The formatted text becomes the fallback for the next failed commit.
    SavedEditText = edit->text();
}

void EditPath::BandTypeChange(QWidget* box, int v, EditOrigin origin)
{
    EditorContext& ctx = m_panels.context();
    ControlBindingTable& table = m_panels.table();
    ViewRefresh& refresh = m_panels.refresh();
    const int tag = Props::Tag(box);
    QWidget* first = table.choice(tag, 0);
    // The trigger boxes are recognised by a flat button as their first choice; their chosen index
    // is capped at 2, and a band type's at 3.
    const bool trigger = qobject_cast<FlatButton*>(first) != nullptr;
    if (v >= 0) {
        QWidget* chosen = table.choice(tag, qMin(v, trigger ? 2 : 3));
        if (chosen)
            trigger ? refresh.markTrigger(chosen) : refresh.markBandType(chosen);
    } else {
        // A negative item clears the mark on the whole group.
        trigger ? refresh.markTrigger(box) : refresh.markBandType(box);  // marks none
    }
    // Other origins and an empty selection stop after the marking, so nothing is stored.
    if (!SendsToBox(origin) || v < 0)
        return;
    editBound(tag, v, origin);
    if (!trigger) {
        // The Q edit moves with the type: for a type stored at T, types 0 and 1 use T+3 and type 2
        // or 3 uses T+4, so v = 2 gives T+4. This matches the shelf choice in ResolveQSlot.
        const int q = tag + 3 + (v > 1 ? 1 : 0);
        if (auto* qEdit = qobject_cast<QLineEdit*>(table.primary(q))) {
            setCurrentEdit(qEdit);
            // The Q edit becomes current and is reshown from the view with Refresh, so its text
            // follows the new type's format and limits.
            ApplyControlValue(qEdit, kStepSet, EditOrigin::Refresh, ctx.view().at(q));
        }
    }
}

void EditPath::SetLinkState(int s)
{
    EditorContext& ctx = m_panels.context();
    ChannelSelection& sel = ctx.selection();
    EditState& es = ctx.edit();
    ViewRefresh& refresh = m_panels.refresh();
    const int tab = sel.PanelTab;
    const int linkAddress = LinkAddressOfTab(tab);
    // Tabs without a link and states outside 0..2 are ignored.
    if (linkAddress < 0 || s < 0 || s > 2)
        return;
    int* state = nullptr;
    int copyModule = 0;
    // Only the music, microphone, main and surround tabs get past the check above, so the default
    // branch is the surround tab.
    switch (tab) {
    case TabMusic: state = &es.MusicLink; copyModule = ModuleMusic; break;
    case TabMicA:
    case TabMicB: state = &es.MicLink; copyModule = ModuleMicA; break;
    case TabMain: state = &es.MainLink; copyModule = ModuleMainLeft; break;
    default: state = &es.SurroundLink; copyModule = ModuleSurroundLeft; break;
    }
    // Linking copies A onto B after the link is on, unlinking before it goes
    // off: the box does the same by itself, so the copy is not written.
    const bool copies = *state == LinkBoth || s == LinkBoth;
    *state = s;
    ControlBindingTable& table = m_panels.table();
    if (tab == TabMicA || tab == TabMicB) {
        // Both microphone tabs continue as tab A, and the selector marks B only for LinkRight.
        sel.PanelTab = TabMicA;
        if (FlatButton* mic = table.micSelector[s == LinkRight ? 1 : 0])
            refresh.markMicSelector(mic);
    } else if (tab == TabMain) {
        if (FlatButton* side = table.mainSelector[s == LinkRight ? 1 : 0])
            refresh.markMainSelector(side);
    }
    // The link parameter is 1 only for LinkBoth; left and right both store 0.
    const ParameterEdit link {linkAddress, s == LinkBoth ? 1 : 0};
    // When linking, the new link value is the pending edit, so the copy reads it as already
    // applied. When unlinking, the stored link value is passed, which leaves the store's values
    // unchanged in the copy.
    const ParameterEdit sourceOfCopy = s == LinkBoth ? link : ParameterEdit {linkAddress, ctx.store().at(linkAddress)};
    ctx.applyEdit({link}, EditOrigin::User,
                  copies ? CopyChannelSettings(copyModule, sourceOfCopy) : QList<ParameterEdit> {});
    // The tab may have changed above, so the panel is selected and refreshed again after the edit.
    sel.PanelAddress = refresh.SelectPanel(sel.PanelTab).address();
    refresh.RefreshControls(sel.PanelModule);
    m_panels.redrawAll();
}

QList<ParameterEdit> EditPath::CopyChannelSettings(int module, const ParameterEdit& pending) const
{
    const ParameterStore& store = m_panels.context().store();
    QList<ParameterEdit> out;
    // Source slots firstSlot..lastSlot land at the destination starting from slot 0; music slots
    // 10..84 become set-2 slots 0..74.
    auto copy = [&](int from, int to, int firstSlot, int lastSlot, bool skipDelayLevel) {
        for (int s = firstSlot; s <= lastSlot; ++s) {
            // With skipDelayLevel, slots 10 and 11 are neither read nor written, so the
            // destination keeps its own values there.
            if (skipDelayLevel && (s == 10 || s == 11))
                continue;
            const int source = AddressOf(from, s);
            // The pending edit's value replaces the store's value at its address, so the copy
            // matches the state after the edit.
            out.append({AddressOf(to, s - firstSlot), source == pending.address ? pending.value : store.at(source)});
        }
    };
    switch (module) {
    case ModuleMusic: copy(ModuleMusic, ModuleMusicSet2, 10, 84, false); break;
    case ModuleMicA: copy(ModuleMicA, ModuleMicB, 0, 115, false); break;
    case ModuleMainLeft:
        // Main modules 8 and 9 go to 10 and 11, and surround modules 12 and 13 go to 14 and 15,
        // each over slots 0..70.
        copy(8, 10, 0, 70, true);
        copy(9, 11, 0, 70, true);
        break;
    case ModuleSurroundLeft:
        copy(12, 14, 0, 70, true);
        copy(13, 15, 0, 70, true);
        break;
    // Any other module copies nothing.
    default: break;
    }
    return out;
}

void EditPath::ClampVolumeBars(ParamBar* normalBar, ParamBar* startBar, ParamBar* maxBar, int which,
                               ValuePane* pane)
{
    // Without a max bar the limit is 80.
    const int max = maxBar ? maxBar->value() : 80;
    ParamBar* shown = nullptr;
    // Case 0 clamps the normal bar and case 1 the start bar; any other value clamps both and shows
    // the max bar.
    switch (which) {
    case 0:
        if (normalBar && normalBar->value() > max)
            normalBar->setValue(max);
        shown = normalBar;
        break;
    case 1:
        if (startBar && startBar->value() > max)
            startBar->setValue(max);
        shown = startBar;
        break;
    default:
        if (startBar && startBar->value() > max)
            startBar->setValue(max);
        if (normalBar && normalBar->value() > max)
            normalBar->setValue(max);
        shown = maxBar;
        break;
    }
    // The pane shows the affected bar's value after the clamp.
    if (pane && shown)
        pane->setText(QString::number(shown->value()));
}

/*
 * Turns control values into parameter writes. ApplyControlValue steps, clamps and formats a value
 * by the control's hint kind, shows it, moves the mirroring ParamBar, then writes ViewImage and
 * ParameterStore and sends the value when the user made it. CommitEditText parses the current
 * edit's text into that path. BandTypeChange and SetLinkState send combo and link changes directly
 * and then re-show the controls they affect. The current edit is a QPointer that falls back to the
 * table's placeholder, which ApplyControlValue and CommitEditText skip.
 */
#include "ui/EditPath.h"

#include "editor/EditorContext.h"
#include "model/ModuleLayout.h"
#include "model/ValueScales.h"
#include "ui/ChannelPanels.h"
#include "ui/Props.h"
#include "ui/widgets/EqEdit.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/ParamBar.h"
#include "ui/widgets/TypeBox.h"
#include "ui/widgets/ValuePane.h"

#include <QLocale>
#include <cmath>

namespace {

// Module numbers compared with selection().PanelModule and ModuleOfAddress.
constexpr int kAuxModule = 21;
constexpr int kDynamicEqModule = 2;

// std::nearbyint uses the current rounding mode, which by default sends halves to the even
// neighbour: 2.5 gives 2, 3.5 gives 4.
double RoundHalfEven(double x) { return std::nearbyint(x); }

// The AUX band whose gain sits at `slot` of module 21, and the slots of its
// highest and lowest allowed gain.
bool AuxGainLimitSlots(int slot, int* highest, int* lowest)
{
    // Gain slots are five apart, one per band. Band i keeps its highest limit at slot 31+2i and
    // its lowest at 32+2i; slot 13 is i=2, giving 35 and 36. Any other slot returns false and gets
    // no limit.
    static const int kGainSlots[6] = {3, 8, 13, 18, 23, 28};
    for (int i = 0; i < 6; ++i) {
        if (kGainSlots[i] == slot) {
            *highest = 31 + 2 * i;
            *lowest = 32 + 2 * i;
            return true;
        }
    }
    return false;
}

// Addresses are module*256+slot, so tabs 2 and 3 share 3*256+13 = 781. Every other tab returns -1,
// which makes SetLinkState do nothing.
int LinkAddressOfTab(int tab)
{
    switch (tab) {
    case 0: return 0 * 256 + 8;
    case 2:
    case 3: return 3 * 256 + 13;
    case 5: return 0 * 256 + 89;
    case 6: return 0 * 256 + 90;
    default: return -1;
    }
}

} // namespace

EditPath::EditPath(ChannelPanels& panels) : m_panels(panels) {}

// A null argument becomes the placeholder, so m_currentEdit is null only after the edit widget is
// destroyed and the QPointer clears itself.
void EditPath::setCurrentEdit(QLineEdit* e) { m_currentEdit = e ? e : m_panels.table().placeholder; }

void EditPath::setCurrentEditToPlaceholder() { m_currentEdit = m_panels.table().placeholder; }

bool EditPath::currentIsPlaceholder() const
{
    // A null pointer counts as the placeholder too, which covers an edit that has been destroyed.
    return !m_currentEdit || m_currentEdit == m_panels.table().placeholder;
}

// Subtracting the field offset gives the band's type slot. Types 2 and 3 resolve to the shelf Q
// field and all others to the plain Q field, so either Q edit writes the slot the current type
// uses. Addresses outside the EQ, or fields other than Q, come back unchanged.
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

// The control's hint number gives its kind and its tag gives its address. Only line edits, combos
// with a non-empty hint and value panes of kind above 5 get past the checks.
void EditPath::ApplyControlValue(QWidget* control, int step, int origin, double x)
{
    if (!control || control == m_panels.table().placeholder)
        return;
    EditorContext& ctx = m_panels.context();
    ControlBindingTable& table = m_panels.table();
    const int kind = Props::HintNumber(control);
    const bool isEdit = qobject_cast<QLineEdit*>(control) != nullptr;
    const bool isPane = qobject_cast<ValuePane*>(control) != nullptr;
    auto* combo = qobject_cast<QComboBox*>(control);
    if (combo) {
        if (Props::Hint(combo).isEmpty())
            return;
    } else if (isPane) {
        if (kind <= 5)
            return;
    } else if (!isEdit) {
        return;
    }
    if (!IsValueKind(kind))
        return;

    const int a = ResolveQSlot(Props::Tag(control));
    const int panelModule = ctx.selection().PanelModule;
    const bool user = origin == kOriginUser;
    if (!std::isfinite(x))
        x = 0;

    // One step up or down before clamping.
    if (user && (kind == 2 || kind == 3 || kind == 4 || kind == 5 || kind == 27 || kind == 28)) {
        double stepSize = 1;
        if (kind == 3 && panelModule == kAuxModule) {
            auto* gainStep = m_panels.get<QComboBox>("AUXGainBox");
            stepSize = (gainStep ? qMax(0, gainStep->currentIndex()) : 0) + 1;
        }
        if (step == kStepUp)
            x += stepSize;
        else if (step == kStepDown)
            x -= stepSize;
    }

    QString text;
    int bandType = 0;
    switch (kind) {
    case 1:
        // Only an upper cap applies to the kind 1 item index.
        if (x > 3)
            x = 3;
        break;
    case 2:
        // User values clamp by kind; values shown again from the images are only capped at 360.
        x = user ? ClampToKind(2, x) : qMin(x, 360.0);
        break;
    case 3:
        if (user) {
            // The user value is clamped and rounded first, then bounded by the band's stored
            // limits. The lowest limit is applied last, so it wins if the two limits cross.
            x = RoundHalfEven(ClampToKind(3, x));
            int highest = 0, lowest = 0;
            if (panelModule == kAuxModule && ModuleOfAddress(a) == kAuxModule
                && AuxGainLimitSlots(SlotOfAddress(a), &highest, &lowest)) {
                const ViewImage& v = ctx.view();
                x = qMin(x, double(v.get(kAuxModule, highest)));
                x = qMax(x, double(v.get(kAuxModule, lowest)));
            }
        } else {
            // For shown values, the cap is 180 and negatives become 0 only on module 2.
            if (x > 180)
                x = 180;
            if (x < 0 && panelModule == kDynamicEqModule)
                x = 0;
        }
        break;
    case 4: {
        const int ef = EqFieldOf(a);
        // The band type comes from the type slot. Types 2 and above allow 0 to 24 and others 0 to
        // 100. A shown value ignores x and re-reads the view at a, with 101 and above shown as
        // 100.
        bandType = ctx.view().at(a - (ef == kEqNoField ? 0 : ef % 256));
        if (user) {
            const double limit = bandType >= 2 ? 24 : 100;
            x = qBound(0.0, x, limit);
        } else {
            x = ctx.view().at(a);
            if (x >= 101)
                x = 100;
        }
        break;
    }
    case 27:
    case 28:
        // Always clamped; rounded only when shown again from the images.
        x = ClampToKind(kind, x);
        if (!user)
            x = RoundHalfEven(x);
        break;
    default:
        // Shown values of kinds below 6 pass unclamped.
        if (user || kind >= 6)
            x = ClampToKind(kind, x);
        break;
    }

    // Show it.
    if (kind == 1) {
        if (auto* box = qobject_cast<TypeBox*>(control))
            box->setItemOrNone(int(x));
        else if (combo)
            combo->setCurrentIndex(int(x) >= 0 && int(x) < combo->count() ? int(x) : -1);
    } else if (kind != 0) {
        text = FormatValue(kind, x, kind == 4 ? bandType : 0);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setText(text);
        else if (auto* pane = qobject_cast<ValuePane*>(control))
            pane->setText(text);
    }
    if (kind == 2) {
        // The frequency edit of the band becomes the current edit.
        if (auto* bound = qobject_cast<QLineEdit*>(table.primary(a)))
            setCurrentEdit(bound);
    }
    if (kind >= 2 && kind <= 5 && isEdit)
        m_panels.refresh().SetButtonGroupState(control, PanelKindOf(ModuleOfAddress(a)));

    // value truncates toward zero while the bar rounds: x = -2.7 stores -2 but moves the bar to
    // -3.
    const int value = int(std::trunc(x));

    // The bar that mirrors the value follows without running its handler.
    auto* bar = qobject_cast<ParamBar*>(table.primary(a));
    if (!bar)
        bar = qobject_cast<ParamBar*>(table.choice(a, 0));
    if (bar) {
        // The flag is set only around setValue and cleared right after, so later user moves of the
        // bar are not mistaken for programmatic ones.
        ctx.edit().ProgrammaticChange = true;
        bar->setValue(int(std::lround(x)));
        ctx.edit().ProgrammaticChange = false;
    }

    // Both images (a value only shown again from them is already there).
    if ((kind <= 4 && user) || ((kind == 27 || kind == 28) && !user)) {
        // The view keeps the template address a, while the store gets the selected channel's
        // address from MapToActiveChannel.
        ctx.view().setAt(a, value);
        ctx.store().setAt(MapToActiveChannel(ctx.selection(), a), value);
    }
    if (user)
        ctx.SendDatatoMCU(a, value);
    // While a view update runs, the last-edit record is left untouched.
    if ((kind <= 7 || kind == 13 || kind == 19) && !ctx.edit().ViewUpdating) {
        ctx.edit().LastEditAddr = a;
        ctx.edit().LastEditValue = value;
    }
}

// Characters not allowed in an EQ edit are dropped. Empty or unparsable text restores
// SavedEditText, and an edit with an empty hint shows an error and restores it as well. After a
// successful apply, SavedEditText takes the formatted text.
void EditPath::CommitEditText(int step)
{
    if (currentIsPlaceholder())
        return;
    QLineEdit* edit = m_currentEdit;
    QString kept;
    for (QChar c : edit->text())
        if (EqEdit::IsAllowedCharacter(c))
            kept += c;
    if (kept.isEmpty()) {
        edit->setText(SavedEditText);
        return;
    }
    bool ok = false;
    // The C locale always reads '.' as the decimal point, whatever the system locale.
    const double number = QLocale::c().toDouble(kept, &ok);
    if (!ok || !std::isfinite(number)) {
        edit->setText(SavedEditText);
        return;
    }
    if (Props::Hint(edit).trimmed().isEmpty()) {
        m_panels.context().dialogs().inform(QStringLiteral("error"), kApplicationTitle, DialogIcon::Error);
        edit->setText(SavedEditText);
        return;
    }
    const int kind = Props::HintNumber(edit);
    ApplyControlValue(edit, step, kOriginUser, ParseDisplayValue(kind, number));
    SavedEditText = edit->text();
}

// The tag is the band's type slot. If its first choice is a FlatButton, this is a trigger box with
// choices 0 to 2 and group 23; otherwise it has choices 0 to 3 and group 21. On a type box, v = 5
// marks choice 3.
void EditPath::BandTypeChange(QWidget* box, int v)
{
    EditorContext& ctx = m_panels.context();
    ControlBindingTable& table = m_panels.table();
    const int tag = Props::Tag(box);
    QWidget* first = table.choice(tag, 0);
    const bool trigger = qobject_cast<FlatButton*>(first) != nullptr;
    if (v >= 0) {
        QWidget* chosen = table.choice(tag, qMin(v, trigger ? 2 : 3));
        if (chosen)
            m_panels.refresh().SetButtonGroupState(chosen, trigger ? 23 : 21);
    } else {
        m_panels.refresh().SetButtonGroupState(box, trigger ? 23 : 21);  // marks none
    }
    // A negative item or suppressed sending stops here, after the buttons are marked.
    if (ctx.SendSuppressed() || v < 0)
        return;
    ctx.SendDatatoMCU(tag, v);
    if (!trigger) {
        // The Q edit sits at tag+3 for types 0 and 1 and at tag+4 above that; tag 40 with v=2
        // gives 44. It becomes the current edit and is re-shown from the view without sending.
        const int q = tag + 3 + (v > 1 ? 1 : 0);
        if (auto* qEdit = qobject_cast<QLineEdit*>(table.primary(q))) {
            setCurrentEdit(qEdit);
            ApplyControlValue(qEdit, kStepSet, kOriginView, ctx.view().at(q));
        }
    }
    ctx.edit().LastEditAddr = tag;
    ctx.edit().LastEditValue = v;
}

void EditPath::SetLinkState(int s)
{
    EditorContext& ctx = m_panels.context();
    ChannelSelection& sel = ctx.selection();
    EditState& es = ctx.edit();
    const int tab = sel.PanelTab;
    const int linkAddress = LinkAddressOfTab(tab);
    // An unsupported tab, or s outside 0..2, leaves everything unchanged.
    if (linkAddress < 0 || s < 0 || s > 2)
        return;
    int* state = nullptr;
    int copyModule = 0;
    // Tab 0 uses module 0, tabs 2 and 3 module 3, and tab 5 module 8. Only tab 6 reaches the
    // default, which uses module 12.
    switch (tab) {
    case 0: state = &es.MusicLink; copyModule = 0; break;
    case 2:
    case 3: state = &es.MicLink; copyModule = 3; break;
    case 5: state = &es.MainLink; copyModule = 8; break;
    default: state = &es.SurroundLink; copyModule = 12; break;
    }
    // Leaving Both copies while the old state is still stored. Entering Both copies after the link
    // flag is sent.
    if (*state == LinkBoth && s != LinkBoth)
        CopyChannelSettings(copyModule);
    *state = s;
    ControlBindingTable& table = m_panels.table();
    if (tab == 2 || tab == 3) {
        // A MIC2 tab folds back to the MIC tab before the panel is selected again below.
        sel.PanelTab = 2;
        if (table.micSelector[s == LinkRight ? 1 : 0])
            m_panels.refresh().SetButtonGroupState(table.micSelector[s == LinkRight ? 1 : 0], 30);
    } else if (tab == 5) {
        if (table.mainSelector[s == LinkRight ? 1 : 0])
            m_panels.refresh().SetButtonGroupState(table.mainSelector[s == LinkRight ? 1 : 0], 28);
    }
    // The device gets 1 only for Both and 0 for left or right.
    ctx.SendDatatoMCU(linkAddress, s == LinkBoth ? 1 : 0);
    if (s == LinkBoth)
        CopyChannelSettings(copyModule);
    // The panel address is chosen again because PanelTab may have changed above; refresh and
    // redraw follow.
    sel.PanelAddress = m_panels.refresh().SelectPanel(sel.PanelTab);
    m_panels.refresh().RefreshControls(sel.PanelModule);
    m_panels.redrawAll();
}

void EditPath::CopyChannelSettings(int module)
{
    ParameterStore& store = m_panels.context().store();
    // The lambda copies slots firstSlot..lastSlot of module from into module to, starting at
    // toFirst. With skipDelayLevel set, slots 10 and 11 are not copied. For module 0, slots 10..84
    // of module 0 become slots 0..74 of module 1.
    auto copy = [&store](int from, int to, int firstSlot, int lastSlot, int toFirst, bool skipDelayLevel) {
        for (int s = firstSlot; s <= lastSlot; ++s) {
            if (skipDelayLevel && (s == 10 || s == 11))
                continue;
            store.set(to, toFirst + (s - firstSlot), store.get(from, s));
        }
    };
    switch (module) {
    case 0: copy(0, 1, 10, 84, 0, false); break;
    case 3: copy(3, 4, 0, 115, 0, false); break;
    case 8:
        // Modules 8 and 9 copy into 10 and 11, and 12 and 13 into 14 and 15, with slots 0 to 70
        // and slots 10 and 11 skipped.
        copy(8, 10, 0, 70, 0, true);
        copy(9, 11, 0, 70, 0, true);
        break;
    case 12:
        copy(12, 14, 0, 70, 0, true);
        copy(13, 15, 0, 70, 0, true);
        break;
    default: break;
    }
}

// The limit is maxBar's value, or 80 without it. which 0 clamps the normal bar, 1 the start bar,
// and any other value both. While sending is suppressed nothing is clamped, but the pane still
// shows the chosen bar's value.
void EditPath::ClampVolumeBars(ParamBar* normalBar, ParamBar* startBar, ParamBar* maxBar, int which,
                               ValuePane* pane)
{
    const bool suppressed = m_panels.context().SendSuppressed();
    const int max = maxBar ? maxBar->value() : 80;
    ParamBar* shown = nullptr;
    switch (which) {
    case 0:
        if (normalBar && normalBar->value() > max && !suppressed)
            normalBar->setValue(max);
        shown = normalBar;
        break;
    case 1:
        if (startBar && startBar->value() > max && !suppressed)
            startBar->setValue(max);
        shown = startBar;
        break;
    default:
        if (!suppressed) {
            if (startBar && startBar->value() > max)
                startBar->setValue(max);
            if (normalBar && normalBar->value() > max)
                normalBar->setValue(max);
        }
        shown = maxBar;
        break;
    }
    if (pane && shown)
        pane->setText(QString::number(shown->value()));
}

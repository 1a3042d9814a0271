// The marking of the button groups, one function per group family, and the
// band highlighting of the EQ edits.

#include "common/BilingualTexts.h"
#include "editor/EditorContext.h"
#include "model/BandDefaults.h"
#include "model/FixedAddresses.h"
#include "model/ModuleLayout.h"
#include "ui/binding/BoundControl.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/binding/Props.h"
#include "ui/view/ViewRefresh.h"
#include "ui/widgets/ChoiceLabel.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/Palette.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

// The chosen button gets a white caption and the others a dim one. If chosen is not in the group,
// every button ends up unmarked. Null slots are skipped.
template <size_t N>
void MarkOne(const std::array<FlatButton*, N>& group, const QWidget* chosen)
{
    for (FlatButton* b : group) {
        if (!b)
            continue;
        const bool on = b == chosen;
        b->setMarked(on);
        b->setCaptionColor(on ? QColor(Qt::white) : UiColors::TextDim);
    }
}

// The trigger slots of the three dynamic EQ sections (module 2).
constexpr int kTriggerSlots[3] = {1, 11, 21};

template <size_t N>
bool InGroup(const std::array<FlatButton*, N>& group, const QWidget* w)
{
    for (FlatButton* b : group)
        if (b && b == w)
            return true;
    return false;
}

} // namespace

// A control outside the tab buttons leaves the panel as it is, rebuilt from PanelAddress. Tab
// buttons are only marked; unlike MarkOne, their caption colours are not touched.
PanelChoice ViewRefresh::chooseTab(QWidget* control)
{
    ChannelSelection& sel = m_panels.context().selection();
    ControlBindingTable& table = m_panels.table();
    auto* button = qobject_cast<FlatButton*>(control);
    if (!button || !InGroup(table.tabButtons, button))
        return PanelChoice::fromAddress(sel.PanelAddress);
    const int tab = Props::Tag(button);
    sel.PanelTab = tab;
    for (FlatButton* b : table.tabButtons)
        if (b)
            b->setMarked(b == button);
    // Choosing the main tab always re-marks the first main selector button.
    if (tab == TabMain && table.mainSelector[0])
        markMainSelector(table.mainSelector[0]);
    // Both center and surround go through chooseCenterSurround, which sets PanelTab again from the
    // remembered choice. So pressing Surround with a remembered choice of 0 lands on TabCenter,
    // and a stored choice outside 0..2 counts as 0.
    if (tab == TabSurround || tab == TabCenter) {
        const int c = m_panels.context().viewState().centerSurroundChoice;
        const int choice = c >= 0 && c <= 2 ? c : 0;
        if (table.cenSurSelector[size_t(choice)])
            return chooseCenterSurround(table.cenSurSelector[size_t(choice)]);
    }
    return SelectPanel(sel.PanelTab);
}

// A null button reads as state 0.
int ViewRefresh::toggleState(StateButton* button) { return button ? button->toggle() : 0; }

int ViewRefresh::togglePhase(StateButton* button)
{
    if (!button)
        return 0;
    // The text is cleared before toggling.
    button->setText(QString());
    return button->toggle();
}

int ViewRefresh::markOperationMode(QWidget* control)
{
    auto* button = qobject_cast<FlatButton*>(control);
    if (!button)
        return 0;
    const ControlBindingTable& table = m_panels.table();
    // Any button other than the manual one, including the automatic one, counts as automatic and
    // returns 0.
    const bool manual = button == table.manualMode;
    for (FlatButton* b : {table.autoMode, table.manualMode})
        if (b)
            b->setMarked(b == button);
    // The scene buttons show OutputScene in manual mode, none in automatic.
    const bool disco = m_panels.context().selection().OutputScene == SceneDisco;
    // In automatic mode neither scene is marked. In manual mode, disco marks the disco scene and
    // any other scene marks the sing scene.
    if (table.singScene)
        table.singScene->setMarked(manual && !disco);
    if (table.discoScene)
        table.discoScene->setMarked(manual && disco);
    return manual ? 1 : 0;
}

int ViewRefresh::markChoice(QWidget* control)
{
    auto* button = qobject_cast<FlatButton*>(control);
    if (!button)
        return 0;
    // The returned index comes from the button's binding. Its paired button, if any, is unmarked.
    const int index = BoundControl::of(button).index;
    auto* other = qobject_cast<FlatButton*>(Props::Pair(button));
    button->setMarked(true);
    if (other)
        other->setMarked(false);
    return index;
}

int ViewRefresh::markLinkButton(QWidget* control)
{
    ControlBindingTable& table = m_panels.table();
    auto* button = qobject_cast<FlatButton*>(control);
    if (!button || !InGroup(table.linkButtons, button))
        return 0;
    MarkOne(table.linkButtons, button);
    // Returns 1 only for the second link button; the first, or any control outside the group,
    // gives 0.
    return button == table.linkButtons[1] ? 1 : 0;
}

int ViewRefresh::markBandType(QWidget* control)
{
    ControlBindingTable& table = m_panels.table();
    const int tag = Props::Tag(control);
    auto* label = qobject_cast<ChoiceLabel*>(control);
    int chosen = -1;
    // The four choices come from the choice layer of the control's own Tag. A control that is not
    // a ChoiceLabel matches none, so all four get the other face and the method returns −1.
    for (int i = 0; i < 4; ++i) {
        auto* l = qobject_cast<ChoiceLabel*>(table.choice(tag, i));
        if (!l)
            continue;
        const bool on = l == label;
        if (on)
            chosen = i;
        l->setFace(on ? UiColors::TypeChosen : UiColors::TypeOther);
    }
    return chosen;
}

int ViewRefresh::markTrigger(QWidget* control)
{
    // A trigger button's own Tag is its index (0..2); its section is the
    // trigger slot whose choice layer holds it.
    ControlBindingTable& table = m_panels.table();
    for (int slot : kTriggerSlots) {
        const int address = AddressOf(ModuleDynamicEq, slot);
        // The section's own trigger box marks none of its buttons.
        bool inSection = table.primary(address) == control;
        for (int i = 0; i < 3; ++i)
            inSection = inSection || table.choice(address, i) == control;
        if (!inSection)
            continue;
        for (int i = 0; i < 3; ++i)
            if (auto* b = qobject_cast<FlatButton*>(table.choice(address, i)))
                b->setMarked(b == control);
        return Props::Tag(control);
    }
    // A control found in no section changes nothing and yields 0.
    return 0;
}

int ViewRefresh::chooseEffect(QWidget* control)
{
    ChannelSelection& sel = m_panels.context().selection();
    ControlBindingTable& table = m_panels.table();
    auto* button = qobject_cast<FlatButton*>(control);
    if (!button || !InGroup(table.effectSelector, button))
        return 0;
    MarkOne(table.effectSelector, button);
    static const int kModules[3] = {ModuleEchoA, ModuleEchoB, ModuleReverb};
    // The Tag is clamped to 0..2, so any Tag past 2 selects reverb.
    sel.ActiveEffectModule = kModules[qBound(0, Props::Tag(button), 2)];
    // Both echo A and echo B return the address of slot 0 of ModuleEchoA.
    return sel.ActiveEffectModule == ModuleReverb ? AddressOf(ModuleReverb, 1) : AddressOf(ModuleEchoA, 0);
}

void ViewRefresh::chooseHint(QWidget* control)
{
    ChannelSelection& sel = m_panels.context().selection();
    ControlBindingTable& table = m_panels.table();
    auto* button = qobject_cast<FlatButton*>(control);
    if (!button || !InGroup(table.hintSelector, button))
        return;
    MarkOne(table.hintSelector, button);
    const int tag = qBound(0, Props::Tag(button), 3);
    // Tag 3 reuses ModuleHintMusic; what sets it apart is the mode page, which is shown only for
    // that tag.
    static const int kModules[4] = {ModuleHintMusic, ModuleHintMic1, ModuleHintMic2, ModuleHintMusic};
    sel.ActiveHintModule = kModules[tag];
    if (table.hintModePage)
        table.hintModePage->setVisible(tag == 3);
}

int ViewRefresh::markInput(QWidget* control)
{
    ControlBindingTable& table = m_panels.table();
    const int source = Props::Tag(control);
    // The main input buttons and the panel's input buttons are kept in step. A Tag outside 0..5
    // unmarks all of them.
    for (int i = 0; i < 6; ++i) {
        if (FlatButton* b = table.inputButtons[size_t(i)])
            b->setMarked(i == source);
        if (FlatButton* b = table.panelInputButtons[size_t(i)])
            b->setMarked(i == source);
    }
    return source;
}

int ViewRefresh::chooseMusicPage(QWidget* control)
{
    ViewState& vs = m_panels.context().viewState();
    ControlBindingTable& table = m_panels.table();
    auto* button = qobject_cast<FlatButton*>(control);
    if (!button || !InGroup(table.musicPageSelector, button))
        return 0;
    MarkOne(table.musicPageSelector, button);
    // Only Tag 1 selects the second page and returns its panel address; any other Tag gives page 0
    // and address 0.
    vs.musicPage = Props::Tag(button) == 1 ? 1 : 0;
    return vs.musicPage == 1 ? PanelChoice {ModuleDynamicEq, KindDynamicEqPanel}.address() : 0;
}

void ViewRefresh::markMainSelector(QWidget* control)
{
    ControlBindingTable& table = m_panels.table();
    auto* button = qobject_cast<FlatButton*>(control);
    if (!button || !InGroup(table.mainSelector, button))
        return;
    MarkOne(table.mainSelector, button);
    // Only the right button (Tag 1) shows the right level group and writes the level captions. Any
    // other selection hides the group and writes the link captions for the current tab.
    const bool right = Props::Tag(button) == 1;
    if (table.rightLevelGroup)
        table.rightLevelGroup->setVisible(right);
    if (right)
        writeLevelCaptions();
    else
        writeLinkCaptions(m_panels.context().selection().PanelTab);
}

PanelChoice ViewRefresh::chooseCenterSurround(QWidget* control)
{
    ChannelSelection& sel = m_panels.context().selection();
    ViewState& vs = m_panels.context().viewState();
    ControlBindingTable& table = m_panels.table();
    auto* button = qobject_cast<FlatButton*>(control);
    if (!button || !InGroup(table.cenSurSelector, button))
        return PanelChoice::fromAddress(sel.PanelAddress);
    MarkOne(table.cenSurSelector, button);
    // The choice is clamped to 0..2. Only choice 0 maps to TabCenter, and only choice 2 shows the
    // right level group.
    vs.centerSurroundChoice = qBound(0, Props::Tag(button), 2);
    sel.PanelTab = vs.centerSurroundChoice == 0 ? TabCenter : TabSurround;
    if (table.rightLevelGroup)
        table.rightLevelGroup->setVisible(vs.centerSurroundChoice == 2);
    return SelectPanel(sel.PanelTab);
}

void ViewRefresh::markMicSelector(QWidget* control)
{
    ControlBindingTable& table = m_panels.table();
    auto* button = qobject_cast<FlatButton*>(control);
    if (button && InGroup(table.micSelector, button))
        MarkOne(table.micSelector, button);
}

int ViewRefresh::highlightBandOf(QWidget* control, int kind)
{
    if (!control)
        return 0;
    EditorContext& ctx = m_panels.context();
    const int ef = EqFieldOf(Props::Tag(control));
    // The band is the field divided by 256. For example, a field of 770 gives band 3, and no field
    // gives band 0.
    const int band = ef == kEqNoField ? 0 : ef / 256;
    // For a kind with no SelectedBand slot, the band is returned with nothing stored, highlighted
    // or scrolled.
    if (kind < 0 || kind >= int(ctx.viewState().SelectedBand.size()))
        return band;
    ctx.viewState().SelectedBand[size_t(kind)] = band;
    QLineEdit* current = m_panels.edit().currentEdit();
    // If the same edit is current as last time, the labels and the scroll position are left alone.
    // SelectedBand has already been updated above.
    if (current == m_highlighted)
        return band;

    ControlBindingTable& table = m_panels.table();
    const int count = LabelledBandCount(kind);
    // Kind 2 uses the reverb point labels when ActiveEffectModule is 7; only the first 7 of those
    // exist, and the rest get no label.
    const bool reverb = kind == 2 && ctx.selection().ActiveEffectModule == 7;
    for (int i = 0; i < count; ++i) {
        ChoiceLabel* label = reverb ? (i < 7 ? table.rvbPointLabels[size_t(i)] : nullptr) : table.pointLabel(kind, i);
        if (label)
            label->setFace(i == band ? UiColors::PointHighlight : UiColors::PointNormal);
    }

    // Scroll the band strip of the page on screen so that the band is visible.
    QStackedWidget* pages = table.pages;
    const int page = pages ? pages->currentIndex() : -1;
    const BandStripControls* strip = nullptr;
    // Pages 0 and 1 split their strip at band 10 and page 3 at band 7. Other pages have no strip
    // and are not scrolled.
    int firstHalf = 10;
    switch (page) {
    case 0: strip = &table.view.bandStrips[0]; break;
    case 1: strip = &table.view.bandStrips[1]; break;
    case 3: strip = &table.view.bandStrips[2]; firstHalf = 7; break;
    default: break;
    }
    if (strip) {
        QAbstractScrollArea* area = strip->area;
        const int position = area ? area->horizontalScrollBar()->value() : 0;
        // Scrolling is done by clicking the strip's arrow buttons. Example: band 12 on page 0 with
        // the bar at 0 clicks the right arrow, and band 4 with the bar moved clicks the left
        // arrow.
        if (band >= firstHalf && position == 0) {
            if (FlatButton* b = strip->right)
                b->click();
        } else if (band < firstHalf && position != 0) {
            if (FlatButton* b = strip->left)
                b->click();
        }
    }
    // The edit is remembered only after the relabelling and scrolling are done, so the next call
    // for the same edit skips that work.
    m_highlighted = current;
    return band;
}

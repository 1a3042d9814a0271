// SetButtonGroupState: the marking of the button groups, and the band
// highlighting of the EQ edits (groups 0..8 = the PanelKind).

#include "common/BilingualTexts.h"
#include "editor/EditorContext.h"
#include "model/BandDefaults.h"
#include "model/ModuleLayout.h"
#include "ui/ChannelPanels.h"
#include "ui/Props.h"
#include "ui/ViewRefresh.h"
#include "ui/widgets/ChoiceLabel.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/Palette.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

// Marks the chosen button with a white caption and unmarks every other one with a dim caption;
// empty slots are skipped. A chosen widget not in the group leaves all of them unmarked.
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

// Empty slots never match, so a null or foreign widget is rejected before any state changes.
template <size_t N>
bool InGroup(const std::array<FlatButton*, N>& group, const QWidget* w)
{
    for (FlatButton* b : group)
        if (b && b == w)
            return true;
    return false;
}

} // namespace

// The meaning of the return value depends on the group: a panel address, a choice index, a flag or
// 0. A null control gives 0.
int ViewRefresh::SetButtonGroupState(QWidget* control, int group)
{
    if (!control)
        return 0;
    EditorContext& ctx = m_panels.context();
    ChannelSelection& sel = ctx.selection();
    ViewState& vs = ctx.viewState();
    ControlBindingTable& table = m_panels.table();
    auto* button = qobject_cast<FlatButton*>(control);
    const int tag = Props::Tag(control);

    // Groups 0..8 are EQ kinds and go to band highlighting instead of marking.
    if (group >= 0 && group <= 8)
        return highlightBand(control, group);

    switch (group) {
    case 10: {
        if (!button || !InGroup(table.tabButtons, button))
            return sel.PanelAddress;
        // PanelTab takes the button's tag before any marking or panel selection.
        sel.PanelTab = tag;
        for (FlatButton* b : table.tabButtons)
            if (b)
                b->setMarked(b == button);
        // Tab 5 also re-applies the first main selector button through group 28.
        if (tag == 5 && table.mainSelector[0])
            SetButtonGroupState(table.mainSelector[0], 28);
        if (tag == 6 || tag == 7) {
            // Tabs 6 and 7 go through group 29, which sets PanelTab to 7 or 6 from the remembered
            // choice (out-of-range choices count as 0) and selects the panel itself.
            const int choice = vs.centerSurroundChoice >= 0 && vs.centerSurroundChoice <= 2 ? vs.centerSurroundChoice : 0;
            if (table.cenSurSelector[size_t(choice)])
                return SetButtonGroupState(table.cenSurSelector[size_t(choice)], 29);
        }
        // Reached also for tabs 6/7 when the chosen centre/surround button is missing.
        return SelectPanel(sel.PanelTab);
    }
    case 11:
    case 14: {
        auto* state = qobject_cast<StateButton*>(control);
        if (!state)
            return 0;
        // Group 14 clears the caption before toggling; both groups return what toggle() gives.
        if (group == 14)
            state->setText(QString());
        return state->toggle();
    }
    case 16: {
        if (!button)
            return 0;
        // The return value is 1 for manual mode and 0 for automatic.
        const bool manual = button->objectName() == QLatin1String("ManulModeBtn");
        for (const char* name : {"AutoModeBtn", "ManulModeBtn"})
            if (auto* b = m_panels.get<FlatButton>(name))
                b->setMarked(b == button);
        // The scene buttons show OutputScene in manual mode, none in automatic.
        for (const char* name : {"SingModeBtn", "DiscoModeBtn"})
            if (auto* b = m_panels.get<FlatButton>(name))
                b->setMarked(manual && (sel.OutputScene == SceneDisco) == (b->objectName() == QLatin1String("DiscoModeBtn")));
        return manual ? 1 : 0;
    }
    case 18: {
        if (!button)
            return 0;
        const int index = Props::HintNumber(button);
        // The button is marked and its paired button unmarked; the return value is the hint
        // number, not a mark state.
        auto* other = qobject_cast<FlatButton*>(Props::Pair(button));
        button->setMarked(true);
        if (other)
            other->setMarked(false);
        return index;
    }
    case 19:
        if (!button || !InGroup(table.linkButtons, button))
            return 0;
        MarkOne(table.linkButtons, button);
        // Returns 1 for the second link button and 0 for the first.
        return button == table.linkButtons[1] ? 1 : 0;
    case 20: {
        auto* link = m_panels.get<FlatButton>("LinkBtn");
        if (!link)
            return 0;
        // Pressing LinkBtn itself shows the unlink caption in orange and returns 0; any other
        // control restores the black link caption and returns 1.
        const bool linkPressed = control == link;
        const int lang = ctx.languageFlag();
        link->setText((linkPressed ? Texts::LinkButtonUnlink : Texts::LinkButtonLink).pick(lang));
        link->setCaptionColor(linkPressed ? UiColors::LinkOrange : QColor(Qt::black));
        return linkPressed ? 0 : 1;
    }
    case 21: {
        auto* label = qobject_cast<ChoiceLabel*>(control);
        int chosen = -1;
        // Up to four choice labels registered under the control's tag; the return value is the
        // index of the one matching the control, or -1 if none does.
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
    case 23: {
        // A trigger button's own Tag is its index (0..2); its section is
        // the trigger slot whose choice layer holds it.
        for (int slot : kTriggerSlots) {
            // Example: slot 11 gives address 2*256+11 = 523.
            const int address = 2 * 256 + slot;
            // The section's own trigger box marks none of its buttons.
            bool inSection = table.primary(address) == control;
            for (int i = 0; i < 3; ++i)
                inSection = inSection || table.choice(address, i) == control;
            if (!inSection)
                continue;
            for (int i = 0; i < 3; ++i)
                if (auto* b = qobject_cast<FlatButton*>(table.choice(address, i)))
                    b->setMarked(b == control);
            return tag;
        }
        return 0;
    }
    // The tag is clamped to 0..2 to pick module 5, 6 or 7. The return value is 7*256+1 = 1793 for
    // module 7, and 5*256 = 1280 for both modules 5 and 6.
    case 24: {
        if (!button || !InGroup(table.effectSelector, button))
            return 0;
        MarkOne(table.effectSelector, button);
        static const int kModules[3] = {5, 6, 7};
        sel.ActiveEffectModule = kModules[qBound(0, tag, 2)];
        return sel.ActiveEffectModule == 7 ? 7 * 256 + 1 : 5 * 256;
    }
    case 25: {
        if (!button || !InGroup(table.hintSelector, button))
            return 22 * 256;
        MarkOne(table.hintSelector, button);
        // Tag 3 selects module 22 again and also shows HintModePage; every case returns 22*256 =
        // 5632.
        static const int kModules[4] = {22, 23, 24, 22};
        sel.ActiveHintModule = kModules[qBound(0, tag, 3)];
        if (QWidget* modes = m_panels.widget("HintModePage"))
            modes->setVisible(tag == 3);
        return 22 * 256;
    }
    case 26: {
        const int source = tag;
        for (int i = 0; i < 6; ++i) {
            // The tag is used unclamped. Both six-button input rows are marked alike, and a tag
            // outside 0..5 leaves every button unmarked.
            if (FlatButton* b = table.inputButtons[size_t(i)])
                b->setMarked(i == source);
            if (FlatButton* b = table.panelInputButtons[size_t(i)])
                b->setMarked(i == source);
        }
        return source;
    }
    case 27:
        if (!button || !InGroup(table.musicPageSelector, button))
            return 0;
        MarkOne(table.musicPageSelector, button);
        vs.musicPage = tag == 1 ? 1 : 0;
        // Page 1 returns 2*256+8 = 520; page 0 returns 0.
        return vs.musicPage == 1 ? 2 * 256 + 8 : 0;
    case 28:
        if (!button || !InGroup(table.mainSelector, button))
            return 0;
        MarkOne(table.mainSelector, button);
        // Tag 1 shows the right level box and writes level captions; any other tag hides it and
        // writes link captions for the current tab.
        if (QWidget* right = m_panels.widget("OutRLevelGroupBox"))
            right->setVisible(tag == 1);
        if (tag == 1)
            writeLevelCaptions();
        else
            writeLinkCaptions(sel.PanelTab);
        return 0;
    case 29: {
        if (!button || !InGroup(table.cenSurSelector, button))
            return sel.PanelAddress;
        MarkOne(table.cenSurSelector, button);
        vs.centerSurroundChoice = qBound(0, tag, 2);
        // Choice 0 selects tab 7, and choices 1 and 2 select tab 6; only choice 2 shows the right
        // level box.
        sel.PanelTab = vs.centerSurroundChoice == 0 ? 7 : 6;
        if (QWidget* right = m_panels.widget("OutRLevelGroupBox"))
            right->setVisible(vs.centerSurroundChoice == 2);
        return SelectPanel(sel.PanelTab);
    }
    case 30:
        if (button && InGroup(table.micSelector, button))
            MarkOne(table.micSelector, button);
        // Returns 0 whether or not the control belonged to the group.
        return 0;
    default:
        return 0;
    }
}

int ViewRefresh::highlightBand(QWidget* control, int kind)
{
    EditorContext& ctx = m_panels.context();
    // No highlighting happens while the view is being filled, and 0 is returned instead of a band.
    if (ctx.edit().ViewUpdating)
        return 0;
    const int ef = EqFieldOf(Props::Tag(control));
    // The band is the EQ field divided by 256, so field 3*256+x gives band 3; a control with no EQ
    // field counts as band 0.
    const int band = ef == kEqNoField ? 0 : ef / 256;
    // A kind with no SelectedBand entry gets its band computed but not stored.
    if (kind < 0 || kind >= int(ctx.viewState().SelectedBand.size()))
        return band;
    ctx.viewState().SelectedBand[size_t(kind)] = band;
    QLineEdit* current = m_panels.edit().currentEdit();
    // The band is stored, but faces and scrolling are redone only when the focused edit changed
    // since the last highlight.
    if (current == m_highlighted)
        return band;

    ControlBindingTable& table = m_panels.table();
    const int count = LabelledBandCount(kind);
    const bool reverb = kind == 2 && ctx.selection().ActiveEffectModule == 7;
    for (int i = 0; i < count; ++i) {
        // With reverb (kind 2 while module 7 is active), only the seven reverb labels exist, so
        // bands 7 and above have no label.
        ChoiceLabel* label = reverb ? (i < 7 ? table.rvbPointLabels[size_t(i)] : nullptr) : table.pointLabel(kind, i);
        if (label)
            label->setFace(i == band ? UiColors::PointHighlight : UiColors::PointNormal);
    }

    // Scroll the band strip of the page on screen so that the band is visible.
    auto* pages = m_panels.get<QStackedWidget>("FormPageItem");
    const int page = pages ? pages->currentIndex() : -1;
    const char* left = nullptr;
    const char* right = nullptr;
    const char* strip = nullptr;
    // Bands below firstHalf sit in the left part of the strip; the main page (3) splits at 7,
    // while the music (0) and mic (1) pages split at 10. Other pages do not scroll.
    int firstHalf = 10;
    switch (page) {
    case 0: left = "LeftAddBtn"; right = "RightAddBtn"; strip = "MusScrollBox"; break;
    case 1: left = "LeftAddBtn2"; right = "RightAddBtn2"; strip = "MicScrollBox"; break;
    case 3: left = "LeftAddBtn3"; right = "RightAddBtn3"; strip = "MainScrollBox"; firstHalf = 7; break;
    default: break;
    }
    if (strip) {
        auto* area = m_panels.get<QAbstractScrollArea>(strip);
        const int position = area ? area->horizontalScrollBar()->value() : 0;
        // The strip is scrolled by clicking its arrow button, and only when the band lies in the
        // half not shown; for example, band 12 with the strip at position 0 clicks the right
        // button.
        if (band >= firstHalf && position == 0) {
            if (auto* b = m_panels.get<FlatButton>(right))
                b->click();
        } else if (band < firstHalf && position != 0) {
            if (auto* b = m_panels.get<FlatButton>(left))
                b->click();
        }
    }
    // Recorded last, so an early return above does not count as having highlighted this edit.
    m_highlighted = current;
    return band;
}

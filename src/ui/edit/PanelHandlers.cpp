/*
 * Slots for the channel and system panel widgets. Each handler finds its widget through sender(),
 * reaches related controls through the binding table by the widget's Props tag, and hands values
 * to EditPath or marks through the view refresh. The EQ edit handlers share EditPath's current
 * edit, SavedEditText and typed flag. They set the current edit before they commit, because
 * CommitEditText works only on the current edit.
 */
#include "ui/edit/PanelHandlers.h"

#include "editor/EditorContext.h"
#include "model/FixedAddresses.h"
#include "model/ModuleLayout.h"
#include "ui/binding/BoundControl.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/binding/Props.h"
#include "ui/widgets/EqEdit.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/Palette.h"
#include "ui/widgets/ParamBar.h"
#include "ui/widgets/SpinButtons.h"
#include "ui/widgets/TypeBox.h"
#include "ui/widgets/ValuePane.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

PanelHandlers::PanelHandlers(ChannelPanels& panels, QObject* parent) : QObject(parent), m_panels(panels) {}

// ---- track bars -------------------------------------------------------------

void PanelHandlers::MicHPFreBarChange(int position)
{
    // sender() is null when a slot is called directly, and the handler then does nothing.
    QWidget* bar = qobject_cast<QWidget*>(sender());
    if (!bar)
        return;
    QWidget* pane = m_panels.table().pane(Props::Tag(bar));
    // The bar's value is entered through its pane; the current edit then goes back to the
    // placeholder, so a later commit cannot touch an EQ edit.
    m_panels.edit().ApplyControlValue(pane, kStepSet, EditOrigin::User, position);
    m_panels.edit().setCurrentEditToPlaceholder();
    if (bar == m_panels.table().musicGainBar) {
        auto* label = qobject_cast<QLabel*>(pane);
        // The music gain bar also reports the pane's formatted text.
        emit musicGainShown(position, label ? label->text() : QString());
    }
}

void PanelHandlers::MusEQGainBar1Change(int position)
{
    QWidget* bar = qobject_cast<QWidget*>(sender());
    if (!bar)
        return;
    auto* edit = qobject_cast<QLineEdit*>(m_panels.table().primary(Props::Tag(bar)));
    if (!edit)
        return;
    // The gain edit becomes current before the value is applied, so later key steps and commits go
    // to it.
    m_panels.edit().setCurrentEdit(edit);
    m_panels.edit().ApplyControlValue(edit, kStepSet, EditOrigin::User, position);
}

// An edit is focused and its text committed with the step; a bar moves by one (any step other than
// up moves it down), and applying that value is left to the bar's own change handler.
static void StepField(ChannelPanels& panels, QObject* spin, int step)
{
    QWidget* primary = panels.table().primary(Props::Tag(spin));
    if (auto* edit = qobject_cast<QLineEdit*>(primary)) {
        panels.edit().setCurrentEdit(edit);
        edit->setFocus();
        panels.edit().CommitEditText(step);
    } else if (auto* bar = qobject_cast<ParamBar*>(primary)) {
        bar->setValue(bar->value() + (step == kStepUp ? 1 : -1));
    }
}

void PanelHandlers::MusFreUpDownBtn1UpRightClick() { StepField(m_panels, sender(), kStepUp); }
void PanelHandlers::MusFreUpDownBtn1DownLeftClick() { StepField(m_panels, sender(), kStepDown); }

// ---- EQ edit boxes ------------------------------------------------------------

static void ClickEdit(ChannelPanels& panels, QWidget* edit)
{
    auto* bound = qobject_cast<QLineEdit*>(panels.table().primary(Props::Tag(edit)));
    if (!bound)
        return;
    EditorContext& ctx = panels.context();
    // The click arms wheel stepping and saves the current text as the fallback for a failed
    // commit.
    ctx.viewState().WheelStepArmed = true;
    panels.edit().setCurrentEdit(bound);
    bound->setFocus();
    panels.edit().SavedEditText = bound->text();
    // The click shows the value again as its text reads; nothing goes to the box.
    panels.edit().CommitEditText(kStepSet, EditOrigin::Refresh);
}

void PanelHandlers::MusFreEdit1Click()
{
    if (auto* w = qobject_cast<QWidget*>(sender()))
        ClickEdit(m_panels, w);
}

// Up or Down on a frequency edit moves to the band's gain edit at tag+1, and Left or Right on a
// gain edit moves to the frequency edit at tag-1. The commit then steps the edit that is now
// current: Up and Right step up, and every other key steps down.
void PanelHandlers::MusFreEdit1KeyDown(int key)
{
    EditPath& edit = m_panels.edit();
    auto* from = qobject_cast<QLineEdit*>(sender());
    if (!from || edit.currentIsPlaceholder())
        return;
    edit.typed = true;
    const int kind = BoundControl::of(from).kind;
    const int tag = Props::Tag(from);
    const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
    if (kind == KindEqFrequency && vertical) {
        if (QWidget* gain = m_panels.table().primary(tag + 1))
            ClickEdit(m_panels, gain);
    } else if (kind == KindEqGain && !vertical) {
        if (QWidget* freq = m_panels.table().primary(tag - 1))
            ClickEdit(m_panels, freq);
    }
    edit.CommitEditText(key == Qt::Key_Up || key == Qt::Key_Right ? kStepUp : kStepDown);
}

void PanelHandlers::MusFreEdit1KeyPress()
{
    if (auto* e = qobject_cast<QLineEdit*>(sender()))
        m_panels.edit().setCurrentEdit(e);
    m_panels.edit().typed = true;
}

void PanelHandlers::MusFreEdit1Exit()
{
    EditPath& edit = m_panels.edit();
    // Leaving with no real edit current does nothing.
    if (edit.currentIsPlaceholder())
        return;
    QLineEdit* current = edit.currentEdit();
    // An emptied edit gets its saved text back, an edit with a key typed into it is committed, and
    // either way the typed flag is cleared.
    if (current->text().isEmpty())
        current->setText(edit.SavedEditText);
    else if (edit.typed)
        edit.CommitEditText(kStepSet);
    edit.typed = false;
}

// Enter ends the edit the same way as leaving the box.
void PanelHandlers::MusFreEdit1Enter() { MusFreEdit1Exit(); }

// ---- band types, triggers, crossovers ----------------------------------------------

void PanelHandlers::MusModeBox1Change(int item)
{
    if (auto* box = qobject_cast<QWidget*>(sender()))
        m_panels.edit().BandTypeChange(box, item, EditOrigin::User);
}

void PanelHandlers::MusPEQtn1Click()
{
    QObject* label = sender();
    auto* box = qobject_cast<TypeBox*>(m_panels.table().primary(Props::Tag(label)));
    if (!box)
        return;
    // The label's bound index is the item it stands for in the band's type box.
    const int item = BoundControl::of(label).index;
    box->setItemOrNone(item);
    m_panels.edit().BandTypeChange(box, box->currentIndex(), EditOrigin::User);
}

void PanelHandlers::DEQTYpeOffBtn1Click()
{
    QObject* button = sender();
    auto* box = qobject_cast<TypeBox*>(Props::Pair(button));
    if (!box)
        return;
    // The button's tag is the item it selects.
    box->setItemOrNone(Props::Tag(button));
    m_panels.edit().BandTypeChange(box, box->currentIndex(), EditOrigin::User);
}

void PanelHandlers::MainHPTypeBoxChange(int item)
{
    QObject* box = sender();
    if (!box || item < 0)
        return;
    m_panels.edit().editBound(Props::Tag(box), item);
    const int bands = EqBandCountOf(m_panels.context().selection().PanelModule);
    const bool lowPass = BoundControl::of(box).role == ControlRole::LowPassType;
    // The high-pass curve is drawn as band index `bands` and the low-pass as `bands + 1`, just
    // past the EQ bands.
    m_panels.redrawBand(lowPass ? bands + 1 : bands);
}

// ---- state buttons ------------------------------------------------------------

void PanelHandlers::EchoEffPhaseBtnClick()
{
    auto* b = qobject_cast<StateButton*>(sender());
    if (!b)
        return;
    // The toggled state is stored at the button's bound address.
    const int state = m_panels.refresh().togglePhase(b);
    m_panels.edit().editBound(Props::Tag(b), state);
}

void PanelHandlers::MusEQAllpassBtnClick()
{
    auto* b = qobject_cast<StateButton*>(sender());
    if (!b)
        return;
    EditorContext& ctx = m_panels.context();
    const int state = m_panels.refresh().toggleState(b);
    // The module comes from the tag divided by 256; the bypass state is kept only when that index
    // is inside the array, while the edit is applied either way.
    const int module = Props::Tag(b) / 256;
    if (module >= 0 && module < int(ctx.edit().BypassState.size()))
        ctx.edit().BypassState[size_t(module)] = state;
    m_panels.edit().editBound(Props::Tag(b), state);
    if (QWidget* label = m_panels.table().bypassLabel)
        label->setVisible(state == 1);
    m_panels.refresh().SetModuleControlsEnabled(0, 0);
}

void PanelHandlers::EQResetBtnClick()
{
    EditorContext& ctx = m_panels.context();
    ChannelSelection& sel = ctx.selection();
    // The reset is followed by selecting and refreshing the panel again, then by redrawing the
    // band selected for its panel kind; kinds outside 0..8 redraw band 0.
    m_panels.refresh().ResetEqBands(sel.PanelModule);
    const PanelChoice panel = m_panels.refresh().SelectPanel(sel.PanelTab);
    sel.PanelAddress = panel.address();
    m_panels.refresh().RefreshControls(panel.module);
    const int kind = panel.kind;
    m_panels.redrawBand(kind >= 0 && kind < 9 ? ctx.viewState().SelectedBand[size_t(kind)] : 0);
}

// ---- links ------------------------------------------------------------------------

void PanelHandlers::SameBtnClick()
{
    auto* b = qobject_cast<FlatButton*>(sender());
    if (!b)
        return;
    m_panels.refresh().markLinkButton(b);
    // The button's tag is clamped to the three link states.
    m_panels.edit().SetLinkState(qBound(0, Props::Tag(b), 2));
}

void PanelHandlers::MainLRLinkBoxChange(int item)
{
    if (item < 0)
        return;
    ControlBindingTable& table = m_panels.table();
    // Item 1 marks the second link button and links both sides; every other item marks the first
    // and selects LinkLeft.
    FlatButton* b = table.linkButtons[item == 1 ? 1 : 0];
    if (b)
        m_panels.refresh().markLinkButton(b);
    m_panels.edit().SetLinkState(item == 1 ? LinkBoth : LinkLeft);
}

// ---- output level and mute --------------------------------------------------------

void PanelHandlers::showOutputLevel(QWidget* bar, int p, int old, LevelSource source)
{
    const ControlBindingTable& table = m_panels.table();
    // The mute button's tag remembers the last non-zero level, and the button is marked while the
    // level is 0. A move changes the mark only when it crosses zero, while a shown level always
    // sets it; for example, moving from 0 to 25 stores 25 and unmarks the button.
    FlatButton* mute = bar == table.rightLevelBar ? table.rightMuteButton : table.muteButton;
    if (!mute)
        return;
    const bool shown = source == LevelSource::Shown;
    if (p != 0) {
        Props::SetTag(mute, p);
        if (old == 0 || shown)
            mute->setMarked(false);
    } else {
        if (shown)
            Props::SetTag(mute, 0);
        if (old != 0 || shown)
            mute->setMarked(true);
    }
}

void PanelHandlers::MainLevelBarChange(int position)
{
    auto* bar = qobject_cast<ParamBar*>(sender());
    if (!bar)
        return;
    EditorContext& ctx = m_panels.context();
    // The old level is read from the view before the new position is applied, so the crossing of
    // zero can be seen.
    const int old = ctx.view().at(Props::Tag(bar));
    showOutputLevel(bar, position, old, LevelSource::Moved);
    if (auto* pane = qobject_cast<ValuePane*>(m_panels.table().pane(Props::Tag(bar))))
        m_panels.edit().ApplyControlValue(pane, kStepSet, EditOrigin::User, position);
    m_panels.edit().setCurrentEditToPlaceholder();
}

void PanelHandlers::OutMuteBtnClick()
{
    QObject* mute = sender();
    auto* bar = qobject_cast<ParamBar*>(Props::Pair(mute));
    if (!bar)
        return;
    // A muted bar gets its remembered level back; otherwise the level is saved in the tag and the
    // bar is set to 0.
    if (bar->value() == 0) {
        bar->setValue(Props::Tag(mute));
    } else {
        Props::SetTag(mute, bar->value());
        bar->setValue(0);
    }
}

// ---- band strip and drop-down buttons -----------------------------------------------

static void ScrollStrip(ChannelPanels& panels, QObject* pressed, bool toEnd)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(Props::Pair(pressed));
    if (area) {
        QScrollBar* bar = area->horizontalScrollBar();
        // The strip scrolls fully to one end.
        bar->setValue(toEnd ? bar->maximum() : 0);
    }
    // The strip's other arrow button.
    FlatButton* other = nullptr;
    // The strips are searched for the pressed arrow's partner.
    for (const BandStripControls& s : panels.table().view.bandStrips) {
        if (pressed == s.left)
            other = s.right;
        else if (pressed == s.right)
            other = s.left;
    }
    if (auto* b = qobject_cast<FlatButton*>(pressed)) {
        b->setMarked(true);
        b->setInactive(false);
        b->setCaptionColor(Qt::white);
    }
    // The partner arrow is unmarked and greyed, so only the arrow just used is marked.
    if (other) {
        other->setMarked(false);
        other->setInactive(true);
    }
}

void PanelHandlers::LeftAddBtnClick() { ScrollStrip(m_panels, sender(), false); }
void PanelHandlers::RightAddBtnClick() { ScrollStrip(m_panels, sender(), true); }

void PanelHandlers::MainHPTypeBoxBtnClick()
{
    // The drop-down opens only while its combo is enabled.
    if (auto* box = qobject_cast<QComboBox*>(Props::Pair(sender())))
        if (box->isEnabled())
            box->showPopup();
}

// ---- combo boxes and choices ---------------------------------------------------------

void PanelHandlers::SysInputBoxChange(int item)
{
    QObject* box = sender();
    if (!box || item < 0)
        return;
    m_panels.edit().editBound(Props::Tag(box), item);
    const ControlBindingTable& table = m_panels.table();
    // The pitch bar is usable only while the pitch switch has a non-zero item.
    if (table.pitchBar)
        table.pitchBar->setEnabled(table.pitchSwitch && table.pitchSwitch->currentIndex() > 0);
}

void PanelHandlers::SysMusInputLevelClick()
{
    auto* b = qobject_cast<FlatButton*>(sender());
    if (!b)
        return;
    const int index = m_panels.refresh().markChoice(b);
    QList<ParameterEdit> edits {{Props::Tag(b), index}};
    // Left and right outputs together: every pair is linked with it.
    if (Props::Tag(b) == Address::SeparateLeftRight && index == 1)
        for (int address : {Address::MusicLink, Address::MainLink, Address::SurroundLink})
            edits.append({address, 1});
    m_panels.edit().editBound(edits);
    const ControlBindingTable& table = m_panels.table();
    // Any choice on the user manager disables its group.
    if (Props::Tag(b) == Address::UserManager && table.userManagerGroup)
        table.userManagerGroup->setEnabled(false);
}

void PanelHandlers::SysLockBoxChange(int item)
{
    if (QObject* box = sender(); box && item >= 0)
        m_panels.edit().editBound(Props::Tag(box), item);
}

// ---- volumes ------------------------------------------------------------------------

void PanelHandlers::SysMusNormalVolBarChange(int position)
{
    auto* bar = qobject_cast<ParamBar*>(sender());
    if (!bar)
        return;
    // The position is applied only when the clamp left the bar where it was moved; with a max of
    // 60, moving the normal bar to 70 sets it to 60, and this call stores nothing.
    const ControlBindingTable::VolumeBars v = m_panels.table().volumesOf(bar);
    auto* pane = qobject_cast<ValuePane*>(m_panels.table().pane(Props::Tag(bar)));
    m_panels.edit().ClampVolumeBars(bar, v.start, v.max, 0, pane);
    if (bar->value() == position)
        m_panels.edit().editBound(Props::Tag(bar), position);
}

void PanelHandlers::SysMusMaxVolBarChange(int position)
{
    auto* bar = qobject_cast<ParamBar*>(sender());
    if (!bar)
        return;
    const ControlBindingTable::VolumeBars v = m_panels.table().volumesOf(bar);
    auto* pane = qobject_cast<ValuePane*>(m_panels.table().pane(Props::Tag(bar)));
    const ControlRole role = BoundControl::of(bar).role;
    // The bar's role picks which bars are clamped and which one the pane shows.
    const int which = role == ControlRole::VolumeNormal ? 0 : role == ControlRole::VolumeStart ? 1 : 2;
    m_panels.edit().ClampVolumeBars(v.normal, v.start, v.max, which, pane);
    if (bar->value() == position)
        m_panels.edit().editBound(Props::Tag(bar), position);
}

// ---- inputs -------------------------------------------------------------------------

void PanelHandlers::InputBtn1Click()
{
    auto* b = qobject_cast<FlatButton*>(sender());
    if (!b)
        return;
    ControlBindingTable& table = m_panels.table();
    // The tag is clamped to 0..5 to index the main input buttons.
    const int source = qBound(0, Props::Tag(b), 5);
    FlatButton* main = table.inputButtons[size_t(source)];
    const int v = m_panels.refresh().markInput(main ? main : b);
    QComboBox* box = table.inputBox;
    // An index the combo holds is shown there and stored at the combo's bound address; otherwise
    // it is stored at the input source address directly.
    if (box && v < box->count()) {
        box->setCurrentIndex(v);
        m_panels.edit().editBound(Props::Tag(box), v);
    } else {
        m_panels.edit().editBound(Address::InputSource, v);
    }
}

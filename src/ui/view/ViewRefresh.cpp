/*
 * Picks the panel for a function tab and writes the page, captions and visibility that go with it.
 * SelectPanel turns a tab into a module and panel kind and updates the selection and edit state on
 * the way: the active mic and output modules, the mic link and the AUX page. It then calls
 * writeLinkCaptions with the resolved tab and writeLevelCaptions, and stores PanelModule last. The
 * helpers in the anonymous namespace return at once on a null widget, so unset entries of the
 * binding table need no checks. Each caption is a bilingual pair: the language flag picks the text
 * shown, and the other text becomes the widget's hint.
 */
#include "ui/view/ViewRefresh.h"

#include "common/BilingualTexts.h"
#include "editor/EditorContext.h"
#include "model/BandDefaults.h"
#include "model/FixedAddresses.h"
#include "model/ModuleLayout.h"
#include "model/StartupContent.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/binding/Props.h"
#include "ui/widgets/ChoiceLabel.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/Palette.h"
#include "ui/widgets/ParamBar.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

// The (Chinese, English) caption pairs written by SelectPanel come from the
// catalogue of composed texts.
using CaptionPair = BilingualText;

// A button or label gets the caption. Any other widget keeps its text but still gets the hint.
void SetBilingual(QWidget* w, const CaptionPair& p, int language)
{
    if (!w)
        return;
    const QString caption = p.pick(language);
    const QString hint = p.other(language);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(caption);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(caption);
    Props::SetHint(w, hint);
}

void SetVisible(QWidget* w, bool on)
{
    if (w)
        w->setVisible(on);
}

void SetEnabled(QWidget* w, bool on)
{
    if (w)
        w->setEnabled(on);
}

// A widget that is not a stacked widget, or a page outside its count, leaves the current page on
// screen.
void ShowPage(QWidget* w, int page)
{
    if (auto* stack = qobject_cast<QStackedWidget*>(w))
        if (page >= 0 && page < stack->count())
            stack->setCurrentIndex(page);
}

} // namespace

ViewRefresh::ViewRefresh(ChannelPanels& panels) : m_panels(panels) {}

PanelChoice ViewRefresh::SelectPanel(int tab)
{
    EditorContext& ctx = m_panels.context();
    ChannelSelection& sel = ctx.selection();
    EditState& es = ctx.edit();
    ViewState& vs = ctx.viewState();
    const int scene = sel.OutputScene == SceneDisco ? SceneDisco : SceneSing;
    ControlBindingTable& table = m_panels.table();
    QWidget* top = table.view.functionPages;
    PanelChoice result;
    // A tab outside 0..kLastPanelTab is treated as TabMusic before the switch.
    if (tab < 0 || tab > kLastPanelTab)
        tab = TabMusic;
    switch (tab) {
    case 0:
        ShowPage(top, 0);
        // Tab 0 opens the dynamic EQ panel instead of the music panel while the music page
        // selector is on its second entry (musicPage 1).
        result = vs.musicPage == 1 ? PanelChoice {ModuleDynamicEq, KindDynamicEqPanel} : PanelChoice {ModuleMusic, KindMusicPanel};
        break;
    case 1:
        result = {ModuleDynamicEq, KindDynamicEqPanel};
        break;
    case 2:
        ShowPage(top, 5);
        // Tab 2 shows mic module 4 only when the mic link is on the right, otherwise module 3.
        sel.ActiveMicModule = es.MicLink == LinkRight ? 4 : 3;
        result = {ModuleMicA, KindMicPanel};
        break;
    case 3:
        // Tab 3 keeps module 3 while both mics are linked. Otherwise it moves to module 4 and also
        // sets the mic link to right, which is an edit-state change and not only a view change.
        if (es.MicLink == LinkBoth) {
            sel.ActiveMicModule = 3;
        } else {
            sel.ActiveMicModule = 4;
            es.MicLink = LinkRight;
        }
        result = {ModuleMicA, KindMicPanel};
        break;
    case 4:
        ShowPage(top, 1);
        // EchoB has no panel of its own: it opens the EchoA panel. The effect selector below still
        // marks ActiveEffectModule itself.
        result = {sel.ActiveEffectModule == ModuleEchoB ? ModuleEchoA : sel.ActiveEffectModule, KindEffectPanel};
        break;
    case 5:
        ShowPage(top, 2);
        // The scene adds its offset, and a right main link adds 2 to reach the right module of the
        // pair. Every result falls in 8..11, the range that LoadViewImage treats as the main
        // group.
        sel.ActiveOutputModule = 8 + scene + (es.MainLink == LinkRight ? 2 : 0);
        result = {ModuleMainLeft, KindOutputPanel};
        break;
    case 6:
    case 7:
        ShowPage(top, 4);
        // Tabs 6 and 7 share page 4. A centerSurroundChoice of 1 or 2 resolves to the surround tab
        // (12 + scene, plus 2 when linked right). Any other value resolves to the center tab (16 +
        // scene). PanelTab is rewritten to the resolved tab.
        if (vs.centerSurroundChoice == 1 || vs.centerSurroundChoice == 2) {
            tab = 6;
            sel.ActiveOutputModule = 12 + scene + (es.SurroundLink == LinkRight ? 2 : 0);
        } else {
            tab = 7;
            sel.ActiveOutputModule = 16 + scene;
        }
        sel.PanelTab = tab;
        result = {ModuleMainLeft, KindOutputPanel};
        break;
    case 8:
        ShowPage(top, 3);
        // A sub output is 18 + scene. This is the range in which LoadViewImage limits the
        // crossover bars to 0..142.
        sel.ActiveOutputModule = 18 + scene;
        result = {ModuleMainLeft, KindOutputPanel};
        break;
    case 9:
        ShowPage(top, kNoFunctionPage);
        result = {ModuleHintMusic, KindHintPanel};
        break;
    case 10:
        ShowPage(top, kNoFunctionPage);
        result = {ModuleRecording, KindRecordingPanel};
        break;
    case 11:
        ShowPage(top, 6);
        // Tabs 11 and 12 differ only in the AUX page shown and in the auxPage they record.
        // LoadViewImage uses auxPage to bind the AUX gain fields of that page.
        ShowPage(table.auxPages, 1);
        vs.auxPage = 1;
        result = {ModuleAux, KindAuxPanel};
        break;
    case 12:
        ShowPage(top, 6);
        ShowPage(table.auxPages, 0);
        vs.auxPage = 0;
        result = {ModuleAux, KindAuxPanel};
        break;
    }
    // This call receives the tab as resolved above, so tab 6 or 7 gets the captions of the output
    // actually on screen.
    writeLinkCaptions(tab);
    // The selectors of the function tabs mark the sub-channel on screen.
    auto mark = [](auto& group, int chosen) {
        for (size_t i = 0; i < group.size(); ++i) {
            if (!group[i])
                continue;
            group[i]->setMarked(int(i) == chosen);
            group[i]->setCaptionColor(int(i) == chosen ? QColor(Qt::white) : UiColors::TextDim);
        }
    };
    if (tab == 0 || tab == 1)
        mark(table.musicPageSelector, tab == 1 ? 1 : vs.musicPage);
    if (tab == 4)
        mark(table.effectSelector, sel.ActiveEffectModule - 5);
    if (tab == 2 || tab == 3) {
        // The microphone on screen is the chosen one of its selector.
        if (FlatButton* mic = table.micSelector[sel.ActiveMicModule == 4 ? 1 : 0])
            markMicSelector(mic);
    }

    // What the tab shows or hides.
    SetVisible(table.bypassGroup, tab != 11 && tab != 12);
    SetVisible(table.view.spectrumGroup, tab == 11);
    if (tab == 5 || tab == 6) {
        SetVisible(table.channel.rightDelayRow, true);
        // The right level row only beside the left channel: with the right
        // channel on screen the first row is already its level.
        const int ao = sel.ActiveOutputModule;
        // For the right-hand modules of the main and surround pairs (10, 11, 14, 15) the right
        // level group is hidden. For the left-hand modules its visibility is left as it was.
        if (ao == 10 || ao == 11 || ao == 14 || ao == 15)
            SetVisible(table.rightLevelGroup, false);
    } else if (tab == 7 || tab == 8) {
        SetVisible(table.channel.rightDelayRow, false);
        SetVisible(table.rightLevelGroup, false);
    }
    if (tab >= 5 && tab <= 8) {
        // Of the output tabs, only the sub tab (8) hides the mix rows.
        for (QWidget* w : table.channel.mixRows)
            SetVisible(w, tab != 8);
    }
    const bool manual = vs.manualOperation == 1;
    // On tabs after 4 the bypass group is usable only in manual operation. The other tabs always
    // enable it together with the copy group.
    if (tab > 4) {
        SetEnabled(table.bypassGroup, manual);
    } else {
        SetEnabled(table.bypassGroup, true);
        SetEnabled(table.view.copyGroup, true);
    }
    // This must come after the visibility changes above, because writeLevelCaptions checks whether
    // the right level group is hidden.
    writeLevelCaptions();
    sel.PanelModule = result.module;
    return result;
}

void ViewRefresh::writeLevelCaptions()
{
    // With the right level row beside the left one (linked outputs, right
    // side chosen), each row says its side instead of the same caption.
    const int tab = m_panels.context().selection().PanelTab;
    const ControlBindingTable& table = m_panels.table();
    QWidget* right = table.rightLevelGroup;
    // isHidden reads the group's own hidden flag, so a group that is hidden only through an
    // ancestor still gets the captions. The captions from writeLinkCaptions are overwritten only
    // on tabs 5 and 6 while the group is shown.
    if ((tab != 5 && tab != 6) || !right || right->isHidden())
        return;
    const int lang = m_panels.context().languageFlag();
    const bool main = tab == 5;
    SetBilingual(table.channel.levelCaption, main ? Texts::MainLeftLevel : Texts::SurroundLeftLevel, lang);
    SetBilingual(table.channel.rightLevelCaption, main ? Texts::MainRightLevel : Texts::SurroundRightLevel, lang);
}

void ViewRefresh::writeLinkCaptions(int tab)
{
    const int lang = m_panels.context().languageFlag();
    // separateLR is true when the stored SeparateLeftRight value is 0. It chooses between the sync
    // and linked captions, and decides whether the copy group is shown on tabs 5 and 6.
    const bool separateLR = m_panels.context().view().at(Address::SeparateLeftRight) == 0;
    const ControlBindingTable& table = m_panels.table();
    QWidget* left = table.linkButtons[0];   // LeftBtn
    QWidget* same = table.linkButtons[1];   // SameBtn
    QWidget* right = table.linkButtons[2];  // RightBtn
    QWidget* vol = table.channel.levelCaption;
    QWidget* rvol = table.channel.rightLevelCaption;
    QWidget* delay = table.channel.delayCaption;
    // empty clears a caption. blank puts a single space on the left and right buttons of tab 0.
    const CaptionPair empty {"", ""};
    const CaptionPair blank {" ", " "};
    // The copy group is shown only on the mic tabs, and on tabs 5 and 6 while separateLR holds.
    bool showGroup = false;
    switch (tab) {
    case 0:
        SetBilingual(same, empty, lang);
        SetBilingual(left, blank, lang);
        SetBilingual(right, blank, lang);
        SetBilingual(vol, empty, lang);
        SetBilingual(rvol, empty, lang);
        SetBilingual(delay, empty, lang);
        break;
    case 2:
    case 3:
        showGroup = true;
        SetBilingual(same, Texts::MicSync, lang);
        SetBilingual(left, Texts::Mic1, lang);
        SetBilingual(right, Texts::Mic2, lang);
        SetBilingual(vol, empty, lang);
        SetBilingual(rvol, empty, lang);
        SetBilingual(delay, empty, lang);
        break;
    case 5:
    case 6: {
        const bool main = tab == 5;
        showGroup = separateLR;
        if (separateLR)
            SetBilingual(same, main ? Texts::MainSync : Texts::SurroundSync, lang);
        else
            SetBilingual(same, main ? Texts::MainLinked : Texts::SurroundLinked, lang);
        SetBilingual(left, empty, lang);
        SetBilingual(right, empty, lang);
        const CaptionPair level = main ? Texts::OutLevel : Texts::SurroundLevel;
        SetBilingual(vol, level, lang);
        SetBilingual(rvol, level, lang);
        SetBilingual(delay, Texts::LeftDelay, lang);
        break;
    }
    case 7:
    case 8: {
        // On tabs 7 and 8 the same button is not rewritten, so it keeps whatever caption the
        // previous tab gave it.
        const bool center = tab == 7;
        SetBilingual(left, empty, lang);
        SetBilingual(right, empty, lang);
        const CaptionPair level = center ? Texts::CenterLevel : Texts::SubLevel;
        SetBilingual(vol, level, lang);
        SetBilingual(rvol, level, lang);
        SetBilingual(delay, center ? Texts::CenterDelay : Texts::SubDelay, lang);
        break;
    }
    // This covers tabs 1, 4 and 9 to 12: every link and level caption is cleared and the copy
    // group is hidden.
    default:
        SetBilingual(same, empty, lang);
        SetBilingual(left, empty, lang);
        SetBilingual(right, empty, lang);
        SetBilingual(vol, empty, lang);
        SetBilingual(rvol, empty, lang);
        SetBilingual(delay, empty, lang);
        break;
    }
    SetVisible(table.view.copyGroup, showGroup);
}

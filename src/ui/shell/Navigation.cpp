/*
 * Handles the shell's navigation clicks. Channel, effect, hint and centre/surround buttons let
 * ViewRefresh pick the panel for the pressed button. The handler then writes that panel's address
 * into the channel selection, shows the matching page, and refreshes and redraws the module's
 * controls. Several handlers first refuse to act while the lock screen is up. The link-routing
 * handlers instead click one of the bound link buttons, and the pane handlers open a popup and
 * mark its button.
 */
#include "ui/shell/Navigation.h"

#include "editor/EditorContext.h"
#include "model/FixedAddresses.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/language/LanguageSwitch.h"
#include "ui/binding/Props.h"
#include "ui/panels/InputPanel.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/ParamBar.h"
#include "ui/widgets/ValuePane.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// Shows page `index` of a page control, whichever kind it is.
void ShowPageOf(QWidget* control, int index)
{
    // Any other kind of widget, or null, is left as it is.
    if (auto* stack = qobject_cast<QStackedWidget*>(control))
        stack->setCurrentIndex(index);
    else if (auto* tabs = qobject_cast<QTabWidget*>(control))
        tabs->setCurrentIndex(index);
}

} // namespace

Navigation::Navigation(ChannelPanels& panels, QObject* parent) : QObject(parent), m_panels(panels) {}

EditorContext& Navigation::context() { return m_panels.context(); }

bool Navigation::locked() const
{
    // Either the refresh's own record or a visible lock widget counts as locked.
    if (m_panels.refresh().lockScreenVisible())
        return true;
    const QWidget* lock = m_panels.table().view.lockScreen;
    return lock && !lock->isHidden();
}

void Navigation::showPage(int page)
{
    ShowPageOf(m_panels.table().pages, page);
}

void Navigation::selectChannel(int tab)
{
    // Out-of-range tabs are ignored, so callers can pass fixed indices such as 11 without checking
    // the table size.
    if (tab < 0 || tab >= int(m_panels.table().tabButtons.size()))
        return;
    channelButtonPressed(m_panels.table().tabButtons[size_t(tab)]);
}

void Navigation::showSystemPage()
{
    if (locked())
        return;
    showPage(7);
    const ControlBindingTable& table = m_panels.table();
    if (QWidget* allpass = table.bypassButton)
        allpass->setVisible(true);
    // No channel is on screen: no channel mark, no function buttons, no EQ
    // bypass or spectrum controls of the channel left behind.  Choosing a
    // channel brings them back.
    for (FlatButton* b : table.tabButtons)
        if (b)
            b->setMarked(false);
    ShowPageOf(table.view.functionPages, kNoFunctionPage);
    for (QWidget* w : {table.bypassGroup, table.view.spectrumGroup})
        if (w)
            w->setVisible(false);
}

void Navigation::FormMusTabBtnClick()
{
    channelButtonPressed(qobject_cast<QWidget*>(sender()));
}

void Navigation::channelButtonPressed(QWidget* button)
{
    if (!button || locked())
        return;
    ViewRefresh& refresh = m_panels.refresh();
    EditorContext& ctx = context();
    // Open popups close before the new tab is chosen, even when the same channel is pressed again.
    refresh.ClosePanels();
    const PanelChoice panel = refresh.chooseTab(button);
    ChannelSelection& sel = ctx.selection();
    sel.PanelAddress = panel.address();
    const int module = panel.module;
    const int page = panel.kind;
    // A non-zero operation mode, or any module other than ModuleMainLeft, gets the active curve
    // colour. Only the main left module in mode 0 gets the auto colour.
    const bool manual = ctx.view().at(Address::OperationMode) != 0;
    ctx.viewState().curveColor = (manual || module != ModuleMainLeft) ? kCurveColorActive : kCurveColorAuto;
    showPage(page);
    refresh.RefreshControls(module);
    m_panels.redrawAll();
    // A channel change disarms the wheel step, so the wheel goes back to the widget under the
    // mouse until an EQ edit is clicked again.
    ctx.viewState().WheelStepArmed = false;
    if (QWidget* focus = m_panels.table().view.focusSink)
        focus->setFocus(Qt::OtherFocusReason);
    if (QWidget* allpass = m_panels.table().bypassButton)
        allpass->setVisible(page != 8);
}

void Navigation::MusicTFuntionBtn1Click()
{
    if (auto* b = qobject_cast<QWidget*>(sender()))
        m_panels.refresh().chooseMusicPage(b);
    selectChannel(0);
}

void Navigation::EchoAToolButtonClick()
{
    auto* b = qobject_cast<QWidget*>(sender());
    if (!b)
        return;
    ViewRefresh& refresh = m_panels.refresh();
    EditorContext& ctx = context();
    // The result packs module and page. E.g. 2563 gives effect page 2563 % 256 = 3 and module 10,
    // so PanelAddress becomes 10 * 256 + 2 = 2562.
    const int v = refresh.chooseEffect(b);
    ctx.viewState().selectedEffect = Props::Tag(b);
    ShowPageOf(m_panels.table().view.effectPages, v % 256);
    ctx.selection().PanelAddress = (v / 256) * 256 + 2;
    ctx.selection().PanelModule = v / 256;
    refresh.RefreshControls(v / 256);
    m_panels.redrawAll();
}

void Navigation::HintMusBtnClick()
{
    auto* b = qobject_cast<QWidget*>(sender());
    if (!b)
        return;
    ViewRefresh& refresh = m_panels.refresh();
    refresh.chooseHint(b);
    // The hint panel is fixed, whichever hint button was pressed; chooseHint deals with the button
    // itself.
    const PanelChoice hint {ModuleHintMusic, KindHintPanel};
    context().selection().PanelAddress = hint.address();
    context().selection().PanelModule = hint.module;
    refresh.RefreshControls(hint.module);
    m_panels.redrawAll();
}

void Navigation::CenSurTFuntionBtn1Click()
{
    auto* b = qobject_cast<QWidget*>(sender());
    if (!b)
        return;
    m_panels.refresh().chooseCenterSurround(b);
    const int tag = Props::Tag(b);
    // Only tags 1 and 2 set the surround link. Any other tag leaves it unchanged and just selects
    // channel 7.
    if (tag == 1 || tag == 2) {
        EditorContext& ctx = context();
        // Shown surround link: linked stays linked, otherwise the chosen side.
        ctx.edit().SurroundLink = ctx.view().at(Address::SurroundLink) != 0 ? LinkBoth : (tag == 1 ? LinkLeft : LinkRight);
    }
    selectChannel(7);
}

void Navigation::routeToLinkButtons(QObject* from, bool linked, bool mainOutputs)
{
    auto* b = qobject_cast<QWidget*>(from);
    if (!b)
        return;
    const auto& links = m_panels.table().linkButtons;
    FlatButton* target = nullptr;
    if (linked)
        target = links[1];
    else
        target = Props::Tag(b) == 0 ? links[0] : links[2];
    if (target)
        target->click();
    // Linked main outputs: the link marks the left side; the side the user
    // chose ends marked, with its level group on screen.
    if (linked && mainOutputs)
        m_panels.refresh().markMainSelector(b);
}

void Navigation::MainTFuntionBtn1Click()
{
    routeToLinkButtons(sender(), context().edit().MainLink == LinkBoth, true);
}

void Navigation::MicTFuntionBtn1Click()
{
    routeToLinkButtons(sender(), context().edit().MicLink == LinkBoth, false);
}

void Navigation::showPanel(PopupKind kind)
{
    // Popups close before the lock check, so a press while locked still closes any open popup but
    // opens none.
    m_panels.refresh().ClosePanels();
    if (locked())
        return;
    const ControlBindingTable& table = m_panels.table();
    if (QWidget* panel = table.view.popups[kind]) {
        panel->show();
        panel->raise();
        panel->activateWindow();
    }
    if (FlatButton* b = table.view.paneButtons[kind])
        b->setMarked(true);
}

void Navigation::PaneSysBtnClick() { showPanel(PopupSystem); }

void Navigation::PaneSaveBtnClick() { showPanel(PopupSave); }

void Navigation::PaneInputBtnClick()
{
    // Checked here as well as in showPanel because, when locked, the copying below must not run
    // either.
    if (locked())
        return;
    showPanel(PopupInput);
    // The panel is a second view of the main window's input gain.
    const ControlBindingTable& table = m_panels.table();
    auto* panel = qobject_cast<InputPanel*>(table.view.popups[PopupInput]);
    if (!panel)
        return;
    ParamBar* mainBar = table.musicGainBar;
    QLabel* mainPane = table.channel.musicGainPane;
    ParamBar* panelBar = panel->gainBar();
    QLabel* panelPane = panel->gainPane();
    if (mainBar && panelBar) {
        // The blocker keeps the popup bar from emitting its change signal while it takes the main
        // bar's value.
        const QSignalBlocker block(panelBar);
        panelBar->setValue(mainBar->value());
    }
    if (mainPane && panelPane)
        panelPane->setText(mainPane->text());
}

void Navigation::ChBtnClick()
{
    auto* item = sender();
    if (!item)
        return;
    // The thread-locale call of the language menu (thread locale Chinese,
    // PRC 2052, and console output code page 936, for either item) has no
    // counterpart here: Qt keeps every text as Unicode and draws it the same
    // under any locale.
    EditorContext& ctx = context();
    // The item's tag selects the language.
    TranslateInterface(m_panels, Props::Tag(item));
    ViewRefresh& refresh = m_panels.refresh();
    // After the texts change, the current tab's panel is chosen again and its module's controls
    // are refreshed.
    const PanelChoice panel = refresh.SelectPanel(ctx.selection().PanelTab);
    ctx.selection().PanelAddress = panel.address();
    refresh.RefreshControls(panel.module);
}

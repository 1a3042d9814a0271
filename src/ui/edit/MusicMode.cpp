/*
 * Handles the operation mode and the output scene. AutoModeBtnClick marks the clicked mode button
 * and passes the marked index to ApplyOperationMode, which stores the mode, sets the manual flag
 * and control enabling, picks the curve colour and redraws. SingModeBtnClick stores the scene and
 * switches to manual mode through the same path, then reselects and refreshes the panel on screen.
 */
#include "ui/edit/MusicMode.h"

#include "editor/EditorContext.h"
#include "model/FixedAddresses.h"
#include "model/ModuleLayout.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/shell/Navigation.h"
#include "ui/widgets/FlatButton.h"

#include <QWidget>

void AutoModeBtnClick(ChannelPanels& panels, QWidget* modeButton, EditOrigin origin)
{
    if (!modeButton)
        return;
    ApplyOperationMode(panels, panels.refresh().markOperationMode(modeButton), origin);
}

void ApplyOperationMode(ChannelPanels& panels, int v, EditOrigin origin)
{
    EditorContext& ctx = panels.context();
    ViewRefresh& refresh = panels.refresh();
    // A Refresh only writes the mode when the store differs, so reshowing the panel causes no
    // edit.
    if (SendsToBox(origin) || ctx.store().at(Address::OperationMode) != v)
        ctx.applyEdit(Address::OperationMode, v, origin);
    ctx.viewState().manualOperation = v;
    refresh.SetModuleControlsEnabled(v, 255);
    const bool outputOnScreen = ctx.selection().PanelModule == ModuleMainLeft;
    // The mode-change colour is used in manual mode or whenever the output panel is not on screen.
    ctx.viewState().curveColor = v == 1 || !outputOnScreen ? kCurveColorModeChange : kCurveColorAuto;
    panels.redrawAll();
}

void SingModeBtnClick(ChannelPanels& panels, QWidget* sceneButton)
{
    if (!sceneButton)
        return;
    EditorContext& ctx = panels.context();
    ViewRefresh& refresh = panels.refresh();
    // Any button other than the disco scene counts as Sing.
    const int v = sceneButton == panels.table().discoScene ? SceneDisco : SceneSing;
    ChannelSelection& sel = ctx.selection();
    sel.OutputScene = v;
    AutoModeBtnClick(panels, panels.table().manualMode);
    // The scene is applied after the switch to manual mode.
    ctx.applyEdit(Address::OutputScene, v, EditOrigin::User);
    const PanelChoice panel = refresh.SelectPanel(sel.PanelTab);
    sel.PanelAddress = panel.address();
    refresh.RefreshControls(panel.module);
    panels.redrawAll();
}

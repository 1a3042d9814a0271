/*
 * Handles the operation-mode and scene buttons: each sends its value to the box, updates the
 * editor state and redraws the curves. SingModeBtnClick stores the scene, forces the manual mode
 * through AutoModeBtnClick, sends the scene, then reselects and refreshes the panel.
 */
#include "ui/MusicMode.h"

#include "editor/EditorContext.h"
#include "model/ModuleLayout.h"
#include "ui/ChannelPanels.h"
#include "ui/Navigation.h"

#include <QWidget>

namespace {
constexpr int kMusicModeAddress = 85;
constexpr int kSceneAddress = 86;
constexpr int kOutputModule = 8;
} // namespace

void AutoModeBtnClick(ChannelPanels& panels, QWidget* modeButton)
{
    if (!modeButton)
        return;
    ApplyOperationMode(panels, panels.refresh().SetButtonGroupState(modeButton, 16));
}

void ApplyOperationMode(ChannelPanels& panels, int v)
{
    EditorContext& ctx = panels.context();
    ViewRefresh& refresh = panels.refresh();
    ctx.SendDatatoMCU(kMusicModeAddress, v);
    ctx.viewState().manualOperation = v;
    refresh.SetModuleControlsEnabled(v, 255);
    const bool outputOnScreen = ctx.selection().PanelModule == kOutputModule;
    // The curve takes kCurveColorAuto only when v is not 1 and the output module is on screen;
    // otherwise it takes kCurveColorModeChange.
    ctx.viewState().curveColor = v == 1 || !outputOnScreen ? kCurveColorModeChange : kCurveColorAuto;
    panels.redrawAll();
}

void SingModeBtnClick(ChannelPanels& panels, QWidget* sceneButton)
{
    if (!sceneButton)
        return;
    EditorContext& ctx = panels.context();
    ViewRefresh& refresh = panels.refresh();
    const int v = sceneButton->objectName() == QLatin1String("DiscoModeBtn") ? SceneDisco : SceneSing;
    ChannelSelection& sel = ctx.selection();
    sel.OutputScene = v;
    AutoModeBtnClick(panels, panels.widget("ManulModeBtn"));
    ctx.SendDatatoMCU(kSceneAddress, v);
    sel.PanelAddress = refresh.SelectPanel(sel.PanelTab);
    // PanelAddress / 256 is the module number of the reselected panel.
    refresh.RefreshControls(sel.PanelAddress / 256);
    panels.redrawAll();
}

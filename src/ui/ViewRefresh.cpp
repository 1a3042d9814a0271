/*
 * Every ViewRefresh method here returns at once. SelectPanel and SetButtonGroupState give 0 and
 * lockScreenVisible gives false, so callers store 0 as the panel address or mode.
 */
#include "ui/ViewRefresh.h"

#include "ui/ChannelPanels.h"

ViewRefresh::ViewRefresh(ChannelPanels& panels) : m_panels(panels) {}
int ViewRefresh::SelectPanel(int) { return 0; }
int ViewRefresh::SetButtonGroupState(QWidget*, int) { return 0; }
void ViewRefresh::LoadViewImage() {}
void ViewRefresh::RefreshControls(int) {}
void ViewRefresh::ResetEqBands(int) {}
void ViewRefresh::SetModuleControlsEnabled(int, int) {}
void ViewRefresh::ClosePanels() {}
void ViewRefresh::reselectAndRefresh() {}
void ViewRefresh::checkLockScreen() {}
bool ViewRefresh::lockScreenVisible() const { return false; }

// The standard pages of the main window, kept apart so that a window can be
// built with other pages (tests) without the page code.

#include "ui/shell/MainWindow.h"
#include "ui/pages/Pages.h"

std::vector<PageFactory> StandardPages()
{
    return {BuildMusicPage, BuildMicPage,  BuildEffectsPage, BuildOutputPage,   BuildHintPage,
            BuildRecPage,   BuildAuxPage,  BuildSystemPage,  BuildDynamicEqPage};
}

MainWindow::MainWindow(EditorContext& context, ChannelPanels& panels)
    : MainWindow(context, panels, StandardPages())
{
}

#pragma once
// Builders of the upper band of the main window, each filling its part of
// the binding table's lists and connecting its buttons to the navigation:
//   BuildFunctionTabs   TopPageControl with its seven pages of function buttons
//   BuildChannelBar     AdvGroupBox3: the 13 channel buttons and the 3 pane buttons
//   BuildMasterVolumes  AdvGroupBox16: the music, mic and effect master volumes

class ChannelPanels;
class Navigation;
class QGroupBox;
class QStackedWidget;
class QWidget;

QStackedWidget* BuildFunctionTabs(ChannelPanels& panels, Navigation& nav, QWidget* parent);
QGroupBox* BuildChannelBar(ChannelPanels& panels, Navigation& nav, QWidget* parent);
QGroupBox* BuildMasterVolumes(ChannelPanels& panels, QWidget* parent);

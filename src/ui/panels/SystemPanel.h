#pragma once
// The system panel TForm4 ("系统面板" / "System Panel"): software version,
// the panel lock with its password change, the maximum and start-up volumes
// of music, microphone and effect, and the music mode (automatic, or manual
// with the Sing or Dance scene).
//
// The lock box and the six volume bars are bound and connected through the
// page builder; the password boxes and the mode buttons are found by name
// and wired by the main window.

#include "ui/panels/FloatingPanel.h"

class ChannelPanels;

class SystemPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit SystemPanel(ChannelPanels& panels, QWidget* parent = nullptr);

private:
    QWidget* versionGroup();
    QWidget* lockGroup();
    QWidget* volumeGroup();
    QWidget* modeGroup();

    ChannelPanels& m_panels;
};

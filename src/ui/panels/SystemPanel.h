#pragma once
// The system panel TForm4 ("系统面板" / "System Panel"): software version,
// the panel lock with its password change, the maximum and start-up volumes
// of music, microphone and effect, and the music mode (automatic, or manual
// with the Sing or Dance scene).
//
// The lock box and the six volume bars are bound and connected through the
// page builder; the password change and the music-mode buttons are handled
// here (SystemPanelHandlers.cpp).

#include "ui/panels/FloatingPanel.h"

class ChannelPanels;
class FlatButton;
class QLineEdit;

class SystemPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit SystemPanel(ChannelPanels& panels, QWidget* parent = nullptr);

    QLineEdit* oldPassword() const { return m_old; }    // PassPanelLabel1
    QLineEdit* newPassword() const { return m_new; }    // NewPassLabel1
    FlatButton* confirmButton() const { return m_ok; }  // RzBmpButton23

public slots:
    // Password change of the panel lock, steps 1 to 3.
    void PassPanelLabel1KeyUp();
    void NewPassLabel1KeyUp();
    void RzBmpButton23Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* versionGroup();
    QWidget* lockGroup();
    QWidget* volumeGroup();
    QWidget* modeGroup();

    ChannelPanels& m_panels;
    QLineEdit* m_old = nullptr;
    QLineEdit* m_new = nullptr;
    FlatButton* m_ok = nullptr;
};

#pragma once
// The system controls of the main window that are not channel parameters:
//   SysLogoEditKeyPress     the hidden command line (service codes on Enter)
//   RzBmpButton118Click     the user/manager mode opened by the 6-digit
//                           system password (SysPassEdit)
//   SysPanelLabel1KeyPress  the change of the system password (SysPanelLabel1,
//                           NewSysPassLabel1, NewSysPassLabel2)
// The password boxes take digits, Backspace and Enter only.  A wrong whole
// entry (manager password, old system password, two new ones that differ)
// is said and leaves the boxes empty.

#include <QObject>

class ChannelPanels;
class Navigation;
class QLineEdit;

class SystemControls : public QObject {
    Q_OBJECT
public:
    SystemControls(ChannelPanels& panels, Navigation& navigation, QObject* parent = nullptr);

public slots:
    void SysLogoEditKeyPress();   // Enter in the command line
    void RzBmpButton118Click();
    // Runs the check of the system password change with the texts as they
    // are (before the key being pressed is added).
    void SysPanelLabel1KeyPress();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showHintChannel(bool allHintButtons);
    void clearSystemPasswordBoxes();
    // The check of SysPanelLabel1KeyPress; true when it cleared the boxes.
    bool checkPasswordChange();

    ChannelPanels& m_panels;
    Navigation& m_navigation;
    QLineEdit* m_command = nullptr;
    QLineEdit* m_managerEntry = nullptr;
    QLineEdit* m_old = nullptr;
    QLineEdit* m_new1 = nullptr;
    QLineEdit* m_new2 = nullptr;
};

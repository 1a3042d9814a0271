#pragma once
// What the windows show and do of the link beyond the link box: the status
// dialog follows the session, the timed message closes the notice the link
// asks for, the box's mode lists (save panel, hint page, AUX page) and the
// two PC file managers (".Nddt" on the save panel and page 7, ".EQdt" on
// the hint page).  Everything is found by name in the binding table; the
// program and the widget tests put it together the same way, after the
// main window and the floating panels exist.

#include <QObject>

#include <memory>

class AutoCloseMessage;
class ChannelPanels;
class DeviceModeControls;
class MessageClock;
class ModeFileManager;
class SavePanel;
class StatusDialog;

class LinkWindows : public QObject {
    Q_OBJECT
public:
    // `clock` drives the timed message (null: the real one).  Creates the
    // mode folders and lists the mode files of both kinds.
    LinkWindows(ChannelPanels& panels, SavePanel* save, StatusDialog* status, MessageClock* clock = nullptr,
                QObject* parent = nullptr);
    ~LinkWindows() override;

    AutoCloseMessage& autoClose() { return *m_autoClose; }
    DeviceModeControls& deviceModes() { return *m_deviceModes; }
    ModeFileManager& wholeDeviceFiles() { return *m_files[0]; }
    ModeFileManager& hintFiles() { return *m_files[1]; }

private:
    std::unique_ptr<AutoCloseMessage> m_autoClose;
    std::unique_ptr<DeviceModeControls> m_deviceModes;
    std::unique_ptr<ModeFileManager> m_files[2];
};

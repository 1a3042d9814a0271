#pragma once
// What the bulk transfer, the write queue and the mode commands need from the
// link session: the shared session values, the handshake flags, sending on the
// active link, the state changes and the link label.  LinkSession implements
// it; unit tests use a recorder.

#include "link/LinkEvent.h"
#include "link/LinkTypes.h"

#include <QByteArray>
#include <QString>

// Session values shared by the parts of the link session (GUI thread only).
struct SessionValues {
    LinkType linkType = LinkType::UsbHid;
    // Online and idle: edits are transmitted only while this is true.
    bool SessionReady = false;
    // Set while the view is refreshed: edits are stored, never sent.
    bool SendSuppressed = false;
    // Attempts made on the current link during the search.
    int SearchAttempts = 0;
    // List index of the serial port tried last (-1: the last attempt had no
    // port).  Starts at 0 and is kept between searches.
    int LastPortIndex = 0;
    // 0 when a search starts, 1 after the first going-online, 2 once the
    // first-connection checks have run.
    int FirstConnectRefresh = 0;
};

class LinkControl {
public:
    virtual ~LinkControl() = default;

    virtual SessionValues& values() = 0;
    virtual LinkFlags& flags() = 0;

    // One packet on the active link (SendPacktData / SendData hand over).
    virtual void sendPacket(const QByteArray& packet) = 0;
    // Every state change of the link goes through here, by name.
    virtual void DisCheckWindow(LinkEvent event) = 0;
    // The main window's link label: Chinese and English text.
    virtual void LinkLabelWindow(const QString& uCStr, const QString& uEnStr) = 0;

    // Timers the parts switch off themselves.
    virtual void stopHoldTimer() = 0;
    virtual void stopTransferTimer() = 0;
    // One transfer tick's status dialog update: the link label's text, the
    // given progress, dialog visible.
    virtual void showTransferStatus(int progressPercent) = 0;
    // Session values changed outside a tick (a mode command went out).
    virtual void notifyStateChanged() {}
};

// The search for the box, disconnecting and closing, and the reactions to
// the USB HID discovery.
//
// One probe per Timer1 second: USB HID twice (when a device is held), then
// each serial port of the list once, then TCP for three seconds; the box's
// DeviceAck to any probe starts the full read at the next tick.

#include "link/LinkSession.h"

#include "common/BilingualTexts.h"

#include "link/Packet.h"
#include "link/SessionUi.h"
#include "link/Transport.h"

namespace {
const QString kUsbLabel = QStringLiteral("  USB");
const QString kNetworkLabel = QStringLiteral("Network");
} // namespace

void LinkSession::LinkBtnClick(LinkButton sender)
{
    if (sender == LinkButton::Link)
        startSearch();
    else
        disconnectLink();
    updatePhase();
}

void LinkSession::startSearch()
{
    if (m_ui)
        m_ui->hideCommandEntry();

    m_flags.DeviceAnswered = false;
    m_values.SearchAttempts = 0;
    m_values.FirstConnectRefresh = 0;
    m_values.SendSuppressed = false;
    emit searchStarting();  // the serial assembler back to Hunt

    if (hidPresent()) {
        m_values.linkType = LinkType::UsbHid;
    } else if (m_serialSelected < 0) {
        m_values.linkType = LinkType::Tcp;
    } else {
        setSerialSelection(m_values.SearchAttempts);
        m_values.linkType = LinkType::Serial;
    }

    m_timer1.start();
    setButton(LinkButton::Link);
    m_timer2.stop();
    m_holdTimer.stop();
    m_transfer.stop();
    m_writer.stopWaiting();
    m_writer.clearQueue();

    LinkLabelWindow(Texts::LinkSearching.chinese(), Texts::LinkSearching.english());
    setPicture(false);
    setLabelColor(kLinkColorSilver);

    m_transfer.StepPos = 0;
    m_transfer.StepEnd = kFullReadEnd;
    copyStatus(true);
}

void LinkSession::Timer1Timer()
{
    m_status.visible = true;
    emit statusChanged();

    if (m_flags.DeviceAnswered) {
        DisCheckWindow(4);
        m_timer2.setInterval(m_timing.transferMsFor(m_values.linkType == LinkType::Tcp));
        updatePhase();
        return;
    }

    SessionValues& v = m_values;
    switch (v.linkType) {
    case LinkType::UsbHid:
        ++v.SearchAttempts;
        if (hidPresent() && v.SearchAttempts <= kHidProbes) {
            sendAckSign(Packet::LinkProbe);
            m_status.linkTypeLabel = kUsbLabel;
            emit statusChanged();
        } else {
            v.linkType = LinkType::Serial;
            v.SearchAttempts = 0;
        }
        break;

    case LinkType::Serial:
        if (v.SearchAttempts > v.LastPortIndex + 1 || m_serialSelected < 0) {
            v.SearchAttempts = 0;
            v.linkType = LinkType::Tcp;
            m_status.linkTypeLabel = kNetworkLabel;
            emit statusChanged();
            TcpBtnClick();
            sendAckSign(Packet::LinkProbe);
        } else {
            // Errors on the way are ignored: the search goes on with the next port.
            Transport* serial = transport(LinkType::Serial);
            if (serial && serial->isOpen())
                serial->close();
            setSerialSelection(v.SearchAttempts);  // past the end: nothing selected
            const QString name = m_serialSelected >= 0 ? m_serialPorts[m_serialSelected] : QString();
            m_status.linkTypeLabel = name;
            emit statusChanged();
            v.LastPortIndex = m_serialSelected;
            if (serial && !name.isEmpty())
                serial->open(name);
            sendAckSign(Packet::LinkProbe);
            ++v.SearchAttempts;
        }
        break;

    case LinkType::Tcp:
        if (v.SearchAttempts == 0) {
            m_status.linkTypeLabel = kNetworkLabel;
            emit statusChanged();
            TcpBtnClick();
        }
        ++v.SearchAttempts;
        if (v.SearchAttempts <= kTcpProbes) {
            sendAckSign(Packet::LinkProbe);
        } else {
            v.SearchAttempts = 0;
            DisCheckWindow(9);
            if (Transport* tcp = transport(LinkType::Tcp))
                tcp->close();
        }
        break;
    }
    updatePhase();
}

void LinkSession::TcpBtnClick()
{
    Transport* tcp = transport(LinkType::Tcp);
    if (!tcp)
        return;
    tcp->close();
    tcp->open(tcpTarget());
}

void LinkSession::disconnectLink()
{
    if (m_ui)
        m_ui->hideCommandEntry();
    m_values.SessionReady = false;
    setButton(LinkButton::UnLink);
    stopLinkTimers();
    sendAckSign(Packet::LinkDisconnect);
    LinkLabelWindow(Texts::LinkOffline.chinese(), Texts::LinkOffline.english());
    setPicture(false);
    setLabelColor(kLinkColorSilver);
    m_transfer.StepEnd = kFullWriteEnd;
    copyStatus(false);
    // The serial port and the TCP client stay as they are.
}

void LinkSession::closeProgram()
{
    if (m_values.SessionReady) {
        m_values.SessionReady = false;
        sendAckSign(Packet::LinkDisconnect);
    }
    stopLinkTimers();
    updatePhase();
}

void LinkSession::onHidDeviceChosen()
{
    m_values.linkType = LinkType::UsbHid;
    LinkBtnClick(LinkButton::Link);
}

void LinkSession::onHidDeviceNotFound()
{
    if (m_values.linkType != LinkType::UsbHid)
        return;
    if (m_values.SessionReady) {
        DisCheckWindow(7);
    } else {
        m_values.linkType = LinkType::Serial;
        LinkBtnClick(LinkButton::Link);
    }
}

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
#include "link/TcpTransport.h"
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
    m_tried = {};
    m_searchTried.clear();
    m_lostChinese.clear();
    m_lostEnglish.clear();
    emit searchStarting();  // the serial assembler back to Hunt

    const bool preferTcp = m_preferred == LinkType::Tcp && transport(LinkType::Tcp);
    const bool preferSerial = m_preferred == LinkType::Serial && !m_serialPorts.isEmpty();
    m_preferredRound = preferTcp || preferSerial;
    if (preferTcp) {
        m_values.linkType = LinkType::Tcp;
    } else if (preferSerial) {
        setSerialSelection(0);  // the named port heads the list
        m_values.linkType = LinkType::Serial;
    } else if (hidPresent()) {
        m_values.linkType = LinkType::UsbHid;
    } else if (m_serialSelected < 0) {
        m_values.linkType = LinkType::Tcp;
    } else {
        setSerialSelection(m_values.SearchAttempts);
        m_values.linkType = LinkType::Serial;
    }

    m_timer1.start();
    m_timer2.stop();
    m_holdTimer.stop();
    m_transfer.stop();
    m_writer.stopWaiting();
    m_writer.clearQueue();

    setReason(QString(), QString());
    LinkLabelWindow(Texts::LinkSearching.chinese(), Texts::LinkSearching.english());
    setEstablished(false);

    m_transfer.StepPos = 0;
    m_transfer.StepEnd = kFullReadEnd;
    copyStatus(true);

    // The endpoint the user named is probed at once: its answer starts the
    // read at the first tick, a second from now.
    if (m_preferredRound)
        searchStep();
}

void LinkSession::Timer1Timer()
{
    m_status.visible = true;
    emit statusChanged();

    if (m_flags.DeviceAnswered) {
        DisCheckWindow(LinkEvent::ReadAll);
        m_timer2.setInterval(m_timing.transferMsFor(m_values.linkType == LinkType::Tcp));
        updatePhase();
        return;
    }
    searchStep();
    updatePhase();
}

void LinkSession::noteProbe(const QString& endpoint)
{
    m_tried[size_t(m_values.linkType)] = true;
    if (!endpoint.isEmpty() && !m_searchTried.contains(endpoint))
        m_searchTried << endpoint;
}

bool LinkSession::searchGoesOnAfter(LinkType done)
{
    m_tried[size_t(done)] = true;
    if (!m_preferredRound)
        return false;
    SessionValues& v = m_values;
    v.SearchAttempts = 0;
    // The order after the preferred link: USB HID, the serial ports, TCP.
    if (!m_tried[size_t(LinkType::UsbHid)] && hidPresent()) {
        v.linkType = LinkType::UsbHid;
        return true;
    }
    if (!m_tried[size_t(LinkType::Serial)] && !m_serialPorts.isEmpty()) {
        setSerialSelection(0);
        v.linkType = LinkType::Serial;
        return true;
    }
    if (!m_tried[size_t(LinkType::Tcp)] && transport(LinkType::Tcp)) {
        v.linkType = LinkType::Tcp;
        return true;
    }
    return false;
}

void LinkSession::endSearch()
{
    m_values.SearchAttempts = 0;
    DisCheckWindow(LinkEvent::SearchFailed);
    if (Transport* tcp = transport(LinkType::Tcp))
        tcp->close();
}

void LinkSession::searchStep()
{
    SessionValues& v = m_values;
    switch (v.linkType) {
    case LinkType::UsbHid:
        ++v.SearchAttempts;
        if (hidPresent() && v.SearchAttempts <= kHidProbes) {
            noteProbe(QStringLiteral("USB"));
            sendAckSign(Packet::LinkProbe);
            m_status.linkTypeLabel = kUsbLabel;
            emit statusChanged();
        } else if (m_preferredRound) {
            if (!searchGoesOnAfter(LinkType::UsbHid))
                endSearch();
        } else {
            v.linkType = LinkType::Serial;
            v.SearchAttempts = 0;
        }
        break;

    case LinkType::Serial:
        if (v.SearchAttempts > v.LastPortIndex + 1 || m_serialSelected < 0) {
            if (m_preferredRound) {
                // The next link starts at the next tick; TCP probes at once
                // as it does after the serial ports.
                if (!searchGoesOnAfter(LinkType::Serial)) {
                    endSearch();
                    break;
                }
                if (v.linkType != LinkType::Tcp)
                    break;
            }
            v.SearchAttempts = 0;
            v.linkType = LinkType::Tcp;
            m_status.linkTypeLabel = kNetworkLabel;
            emit statusChanged();
            TcpBtnClick();
            noteProbe(QStringLiteral("TCP ") + tcpTarget());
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
            noteProbe(name);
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
            noteProbe(QStringLiteral("TCP ") + tcpTarget());
            sendAckSign(Packet::LinkProbe);
        } else if (m_preferredRound && searchGoesOnAfter(LinkType::Tcp)) {
            if (Transport* tcp = transport(LinkType::Tcp))
                tcp->close();
        } else {
            endSearch();
        }
        break;
    }
}

bool LinkSession::tcpTargetValid() const
{
    return TcpTransport::parseTarget(tcpTarget()).has_value();
}

void LinkSession::TcpBtnClick()
{
    Transport* tcp = transport(LinkType::Tcp);
    if (!tcp)
        return;
    tcp->close();
    // An address that cannot be used is not tried (and the search's reason
    // names it).
    if (!tcpTargetValid()) {
        emit historyLine(QStringLiteral("TCP: \"%1\" is not a host and port (the port must be a whole "
                                        "number from 1 to 65535)")
                             .arg(tcpTarget()));
        return;
    }
    tcp->open(tcpTarget());
}

void LinkSession::disconnectLink()
{
    if (m_ui)
        m_ui->hideCommandEntry();
    m_values.SessionReady = false;
    stopLinkTimers();
    setReason(QString(), QString());
    sendAckSign(Packet::LinkDisconnect);
    LinkLabelWindow(Texts::LinkOffline.chinese(), Texts::LinkOffline.english());
    setEstablished(false);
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
        m_lostChinese = Texts::LinkReasonUsbRemoved.chinese();
        m_lostEnglish = Texts::LinkReasonUsbRemoved.english();
        DisCheckWindow(LinkEvent::Offline);
    } else {
        m_values.linkType = LinkType::Serial;
        LinkBtnClick(LinkButton::Link);
    }
}

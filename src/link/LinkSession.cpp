/*
 * Runs the link session: three timers drive the search, transfer and hold ticks, one guarded
 * transport is kept per link type, and edits and passwords go through the writer. Each visible
 * change updates the indication or status values and emits a signal. updatePhase derives the phase
 * from the timers and flags, so it is called after anything that may start or stop a timer.
 */
#include "link/LinkSession.h"

#include "common/DialogService.h"
#include "link/Packet.h"
#include "link/SessionUi.h"
#include "link/Transport.h"

LinkSession::LinkSession(ParameterStore& store, ViewImage& view, ChannelSelection& selection,
                         DeviceReport& report, LinkFlags& flags, DialogService& dialogs,
                         const LinkTiming& timing, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_view(view)
    , m_selection(selection)
    , m_report(report)
    , m_flags(flags)
    , m_dialogs(dialogs)
    , m_timing(timing)
    , m_transfer(*this, store, report)
    , m_writer(*this, store, view, selection)
    , m_modes(*this, m_writer, report, dialogs)
{
    m_timer1.setInterval(m_timing.searchMs);
    // This is only the first interval: when the box answers, the search tick sets the transfer
    // interval for the active link.
    m_timer2.setInterval(m_timing.transferStartMs);
    m_holdTimer.setInterval(m_timing.holdMs);
    connect(&m_timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(&m_timer2, &QTimer::timeout, this, [this] { transferTick(); });
    connect(&m_holdTimer, &QTimer::timeout, this, [this] { holdTick(); });
}

LinkSession::~LinkSession() = default;

void LinkSession::setTransport(LinkType link, Transport* transport)
{
    QPointer<Transport>& slot = m_transports[size_t(link)];
    // Replacing a transport first drops every connection from the old one to this session, so its
    // lost or discovery signals stop arriving here.
    if (slot)
        disconnect(slot, nullptr, this, nullptr);
    slot = transport;
    if (transport)
        connect(transport, &Transport::lost, this,
                [this, link](const QString& reason) { onTransportLost(link, reason); });
    // Only the USB HID transport's discovery signals are routed here.
    if (transport && link == LinkType::UsbHid) {
        connect(transport, &Transport::deviceChosen, this, &LinkSession::onHidDeviceChosen);
        connect(transport, &Transport::deviceNotFound, this, &LinkSession::onHidDeviceNotFound);
    }
}

void LinkSession::setSerialPorts(const QStringList& names)
{
    m_serialPorts = names;
    // An empty list means no port is selected (-1).
    m_serialSelected = names.isEmpty() ? -1 : 0;
}

void LinkSession::setSerialSelection(int index)
{
    // An index past the end, such as 3 with two ports, clears the selection to -1.
    m_serialSelected = index >= 0 && index < m_serialPorts.size() ? index : -1;
}

void LinkSession::setTcpTarget(const QString& host, const QString& port)
{
    m_tcpHost = host;
    m_tcpPort = port;
}

void LinkSession::setLanguageFlag(int languageFlag)
{
    // Any value other than English falls back to Chinese.
    m_languageFlag = languageFlag == LanguageEnglish ? LanguageEnglish : LanguageChinese;
    m_modes.setLanguageFlag(m_languageFlag);
    emit indicationChanged();
}

bool LinkSession::hidPresent() const
{
    Transport* hid = transport(LinkType::UsbHid);
    return hid && hid->isOpen();
}

void LinkSession::sendPacket(const QByteArray& packet)
{
    // Empty packets are dropped before packetSent; a non-empty one is signalled even when no
    // transport is set for the active link.
    if (packet.isEmpty())
        return;
    Transport* t = transport(m_values.linkType);
    emit packetSent(packet, m_values.linkType);
    if (t)
        t->write(packet);
}

void LinkSession::sendAckSign(int numm) { sendPacket(Packet::BuildAckSignPacket(numm)); }

void LinkSession::SendDatatoMCU(int ModuleAddr, int HighLowData)
{
    m_writer.SendDatatoMCU(ModuleAddr, HighLowData);
    updatePhase();
}

void LinkSession::writeStored(int controlModule, int HighLowData)
{
    m_writer.writeStored(controlModule, HighLowData);
    updatePhase();
}

void LinkSession::SendEQDatatoMCU(int ModuleAddr, int HighLowData)
{
    m_writer.SendEQDatatoMCU(ModuleAddr, HighLowData);
    updatePhase();
}

void LinkSession::LinkLabelWindow(const QString& uCStr, const QString& uEnStr)
{
    m_indication.chinese = uCStr;
    m_indication.english = uEnStr;
    emit indicationChanged();
}

void LinkSession::setEstablished(bool on)
{
    // Repeating the same state emits nothing.
    if (m_established == on)
        return;
    m_established = on;
    emit indicationChanged();
}

void LinkSession::sendPanelPassword(const QString& text)
{
    m_report.PanelPassword = text;
    m_writer.writeText(Packet::CmdPanelPassword, text);
    updatePhase();
}

void LinkSession::sendManagerPassword(const QString& text)
{
    m_report.ManagerPassword = text;
    m_writer.writeText(Packet::CmdManagerPassword, text);
    updatePhase();
}

void LinkSession::copyStatus(bool visible)
{
    // Progress comes from the transfer here, while showTransferStatus takes it from the caller.
    m_status.linkLabel = linkLabelCaption();
    m_status.progress = m_transfer.progress();
    m_status.visible = visible;
    emit statusChanged();
}

void LinkSession::showTransferStatus(int progressPercent)
{
    m_status.linkLabel = linkLabelCaption();
    m_status.progress = progressPercent;
    m_status.visible = true;
    emit statusChanged();
}

void LinkSession::updatePhase()
{
    LinkPhase p = LinkPhase::Offline;
    // The checks run in order of precedence: an active search hides a transfer, a transfer hides
    // the online state, and Confirming applies only when the session is not ready and the hold
    // timer waits on a pending confirmation.
    if (m_timer1.isActive())
        p = LinkPhase::Searching;
    else if (m_timer2.isActive())
        p = m_transfer.direction == TransferDirection::Read ? LinkPhase::Reading : LinkPhase::Writing;
    else if (m_values.SessionReady)
        p = LinkPhase::Online;
    else if (m_holdTimer.isActive() && m_writer.PendingConfirm)
        p = LinkPhase::Confirming;
    // phaseChanged is emitted only when the derived phase differs from the last one.
    if (p != m_phase) {
        m_phase = p;
        emit phaseChanged(p);
    }
}

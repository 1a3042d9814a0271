/*
 * Connects the PC's Transport interface to an EmulatedBox in the same process. write() records
 * each packet and passes it to the box only while connectedToBox() holds. Every answer goes
 * through queueAnswer() into a pending queue, cut into chunks on stream links. deliver() empties
 * that queue through received(), either when a test calls it or from one call posted to the event
 * loop under automatic delivery.
 */
#include "device/InProcessTransport.h"

#include "link/Packet.h"

#include <QMetaObject>

InProcessTransport::InProcessTransport(LinkType link, EmulatedBox& box, QObject* parent)
    : Transport(parent), m_link(link), m_box(box)
{
    // A USB HID transport starts attached; open() and close() leave that state alone, and only
    // setAttached() or dropFromBox() change it.
    if (link == LinkType::UsbHid)
        m_open = true;  // attached
}

bool InProcessTransport::open(const QString& target)
{
    switch (m_link) {
    case LinkType::UsbHid:
        return m_open;
    case LinkType::Serial:
        // Reopening ends the previous connection first, so its pending answers are discarded and
        // closed() comes before opened().
        close();
        if (!m_ports.contains(target)) {
            emit historyLine(QStringLiteral("Cannot open ") + target);
            return false;
        }
        break;
    case LinkType::Tcp:
        close();
        // TCP open always succeeds; m_reachable only decides, in connectedToBox(), whether writes
        // reach the box.
        break;
    }
    m_target = target;
    m_open = true;
    ++m_openCount;
    emit opened();
    return true;
}

void InProcessTransport::close()
{
    if (m_link == LinkType::UsbHid)
        return;  // the device stays held; setAttached(false) releases it
    if (!m_open)
        return;
    m_open = false;
    m_pending.clear();  // answers in flight are lost with the connection
    emit closed();
}

bool InProcessTransport::connectedToBox() const
{
    if (!m_open)
        return false;
    switch (m_link) {
    case LinkType::UsbHid: return true;
    case LinkType::Serial: return m_target == m_boxPort;
    case LinkType::Tcp: return m_reachable;
    }
    return false;
}

void InProcessTransport::write(const QByteArray& packet)
{
    if (!m_open)
        return;
    // allWritten keeps packets no box heard; written keeps only those the box received.
    m_allWritten.append(packet);
    if (!connectedToBox())
        return;
    m_written.append(packet);
    const QByteArray bytes = m_link == LinkType::UsbHid ? Packet::WrapHidReport(packet) : packet;
    for (const QByteArray& answer : m_box.receive(bytes))
        queueAnswer(answer);
}

void InProcessTransport::injectFromBox(const QByteArray& frame)
{
    if (m_link == LinkType::UsbHid) {
        QByteArray report = frame.left(64);
        // A short frame is padded to a 64-byte report and a longer one cut to 64.
        report.append(QByteArray(64 - report.size(), '\0'));
        queueAnswer(report);
    } else {
        queueAnswer(frame);
    }
}

void InProcessTransport::dropFromBox(const QString& reason)
{
    if (!m_open)
        return;
    if (m_link == LinkType::UsbHid) {
        m_open = false;
        m_pending.clear();
    } else {
        close();
    }
    emit lost(reason);
}

void InProcessTransport::queueAnswer(const QByteArray& frame)
{
    // Example: a chunk size of 4 and a 10-byte frame queue pieces of 4, 4 and 2 bytes.
    if (m_link != LinkType::UsbHid && m_chunkSize > 0) {
        for (int i = 0; i < frame.size(); i += m_chunkSize)
            m_pending.push_back(frame.mid(i, m_chunkSize));
    } else {
        m_pending.push_back(frame);
    }
    // The flag lets many answers share one posted call, and it is cleared before deliver() so
    // answers queued during it post a fresh call.
    if (m_autoDeliver && !m_deliveryPosted) {
        m_deliveryPosted = true;
        QMetaObject::invokeMethod(this, [this] {
            m_deliveryPosted = false;
            deliver();
        }, Qt::QueuedConnection);
    }
}

int InProcessTransport::deliver()
{
    int n = 0;
    while (!m_pending.empty()) {
        // The frame is copied and popped before emitting, so answers a receiver queues from
        // received() are handed over by this same loop.
        const QByteArray frame = m_pending.front();
        m_pending.pop_front();
        emit received(frame);
        ++n;
    }
    return n;
}

void InProcessTransport::setPorts(const QStringList& ports, const QString& boxPort)
{
    m_ports = ports;
    m_boxPort = boxPort;
}

void InProcessTransport::setAttached(bool on)
{
    if (m_link != LinkType::UsbHid)
        return;
    m_open = on;
    if (!on)
        m_pending.clear();
}

void InProcessTransport::announce()
{
    if (m_link != LinkType::UsbHid)
        return;
    if (m_open)
        emit deviceChosen();
    else
        emit deviceNotFound();
}

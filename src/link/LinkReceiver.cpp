#include "link/LinkReceiver.h"

#include "link/IncomingHandler.h"
#include "link/Packet.h"
#include "link/Transport.h"

LinkReceiver::LinkReceiver(Transport& transport, IncomingHandler& handler, LinkFlags& flags,
                           QObject* parent)
    : LinkReceiver(transport.linkType(), handler, flags, parent)
{
    connect(&transport, &Transport::received, this,
            [this](const QByteArray& bytes) { feed(bytes); });
    // Bytes of a link that has closed (lost, or closed by the session while
    // its last chunk was being taken) are not the box's answer to anything.
    connect(&transport, &Transport::closed, this, [this] { m_assembler.discard(); });
}

LinkReceiver::LinkReceiver(LinkType link, IncomingHandler& handler, LinkFlags& flags,
                           QObject* parent)
    : QObject(parent), m_link(link), m_handler(handler), m_flags(flags)
{
    m_assembler.setSink({
        [this](const QByteArray& packet) {
            m_handler.HandleIncoming(m_link, packet);
            // The serial receiver marks every complete packet as a frame
            // after handling it.  TCP packets are only cut by the same
            // assembler; the handler alone decides their state, so a
            // heartbeat reply leaves Acked as on the other packet links.
            if (m_link == LinkType::Serial)
                m_flags.transferState = TransferState::FrameIn;
        },
        [this](uint8_t) { m_flags.raiseDeviceAck(); },
    });
}

void LinkReceiver::reset()
{
    m_assembler.reset();
}

void LinkReceiver::feed(QByteArrayView bytes)
{
    if (m_accept && !m_accept())
        return;
    m_fedSinceCheck = true;
    if (m_link == LinkType::UsbHid)
        m_handler.HandleIncoming(m_link, bytes);
    else
        m_assembler.feed(bytes);
}

bool LinkReceiver::checkStalled()
{
    const bool quiet = !m_fedSinceCheck;
    m_fedSinceCheck = false;
    if (m_link == LinkType::UsbHid || !quiet || m_assembler.state() == StreamAssembler::RxState::Hunt)
        return false;
    const QByteArray partial = m_assembler.takePartial();
    if (partial.isEmpty() || uint8_t(partial[0]) != Packet::kStartByte)
        return false;  // half an acknowledgement: dropped
    m_handler.HandleIncoming(m_link, partial);
    if (m_link == LinkType::Serial)
        m_flags.transferState = TransferState::FrameIn;
    return true;
}

#pragma once
// LinkReceiver: the receive path of one transport.
//
//   serial, TCP:  received chunks -> StreamAssembler -> ack:    flags.raiseDeviceAck()
//                                                     -> packet: HandleIncoming,
//                                                                then TransferState = FrameIn
//   USB HID:      each input report -> HandleIncoming (one packet or ack per report)
//
// TCP goes through the assembler too: a socket is a byte stream, so a packet
// split over two reads or two packets in one read come out whole and
// separate.  When the transport closes (lost, or closed by the session), the
// stream ends: a partial packet and the rest of the chunk in hand are dropped.
//
// A packet cut short by the box (its length byte promises bytes that never
// come) would otherwise wait for the next answer and spoil it too.  The
// session calls checkStalled() at every transfer tick: a packet begun
// before the previous check that got no byte since is handed to the
// incoming handler as it is, which finds it short (FrameError, the notice),
// and the transfer repeats the step at once.

#include "link/LinkTypes.h"
#include "link/StreamAssembler.h"

#include <QByteArray>
#include <QObject>
#include <functional>

class IncomingHandler;
class Transport;

class LinkReceiver : public QObject {
    Q_OBJECT
public:
    LinkReceiver(Transport& transport, IncomingHandler& handler, LinkFlags& flags,
                 QObject* parent = nullptr);
    // The same path with no transport behind it; bytes come through feed()
    // (tests, the fuzz target).
    LinkReceiver(LinkType link, IncomingHandler& handler, LinkFlags& flags,
                 QObject* parent = nullptr);

    // Back to Hunt, dropping a partial packet (a new search starts).
    void reset();

    // Bytes are handled only while this returns true (default: always).  The
    // session uses it for TCP, whose bytes count only while TCP is the
    // active link; serial and USB HID bytes are handled whatever the link.
    void setAcceptWhen(std::function<bool()> accept) { m_accept = std::move(accept); }

    // Takes bytes as the transport's received() signal delivers them.
    void feed(QByteArrayView bytes);
    // Stream links: hands on a packet that stopped arriving (see above).
    // Returns true when one was handed on.
    bool checkStalled();

    LinkType linkType() const { return m_link; }
    const StreamAssembler& assembler() const { return m_assembler; }

private:
    LinkType m_link;
    IncomingHandler& m_handler;
    LinkFlags& m_flags;
    StreamAssembler m_assembler;
    std::function<bool()> m_accept;
    bool m_fedSinceCheck = false;
};

#include "link/StreamAssembler.h"

#include "link/Packet.h"

#include <utility>

// Byte-at-a-time form of the serial receive assembler.  Feeding a stream in
// any split gives the same packets as feeding it whole: the assembler only
// ever waits for bytes, it never decides on a chunk boundary.
//
// Header rules: after F5 the next three bytes must be C0, a length byte of at
// least 4 (a packet has at least its two address bytes and checksum after
// the mode byte) and a mode byte B7 or B0.  A header failing any of these is
// dropped as a whole and hunting goes on with the byte after it.  After EE
// the next byte must be BB, AA or CC; any other byte is dropped with the EE.

void StreamAssembler::feed(QByteArrayView chunk)
{
    if (m_feeding) {
        const qsizetype room = kMaxHeldBytes - m_held.size();
        const qsizetype kept = qMin(room, chunk.size());
        m_held.append(chunk.first(kept));
        m_dropped += uint64_t(chunk.size() - kept);
        return;
    }
    m_feeding = true;
    take(chunk);
    while (!m_held.isEmpty() && !m_discardRest) {
        const QByteArray next = std::exchange(m_held, {});
        take(next);
    }
    m_held.clear();
    m_discardRest = false;
    m_feeding = false;
}

void StreamAssembler::take(QByteArrayView chunk)
{
    for (char ch : chunk) {
        if (m_discardRest) {
            m_dropped += 1;
            continue;
        }
        const uint8_t b = uint8_t(ch);
        switch (m_state) {
        case RxState::Hunt:
            if (b == Packet::kStartByte) {
                m_buffer.clear();
                m_buffer.append(ch);
                m_state = RxState::Header;
                m_expected = 3;
            } else if (b == Packet::kAckByte) {
                m_buffer.clear();
                m_buffer.append(ch);
                m_state = RxState::Header;
                m_expected = 1;
            } else {
                ++m_dropped;
            }
            break;

        case RxState::Header:
            m_buffer.append(ch);
            if (--m_expected > 0)
                break;
            if (uint8_t(m_buffer[0]) == Packet::kAckByte) {
                m_state = RxState::Hunt;
                m_buffer.clear();
                if (Packet::IsAckSecondByte(b)) {
                    if (m_sink.ack)
                        m_sink.ack(b);
                } else {
                    m_dropped += 2;
                }
                break;
            }
            {
                const uint8_t len = uint8_t(m_buffer[2]);
                const uint8_t mode = uint8_t(m_buffer[3]);
                const bool ok = uint8_t(m_buffer[1]) == Packet::kSecondByte && len >= 4
                    && (mode == Packet::WRModeWrite || mode == Packet::WRModeRead);
                if (!ok) {
                    m_dropped += uint64_t(m_buffer.size());
                    m_buffer.clear();
                    m_state = RxState::Hunt;
                    break;
                }
                m_state = RxState::Body;
                m_expected = len - 1;  // address (2), payload, checksum
            }
            break;

        case RxState::Body:
            m_buffer.append(ch);
            if (--m_expected > 0)
                break;
            {
                const QByteArray packet = m_buffer;
                m_buffer.clear();
                m_state = RxState::Hunt;
                if (m_sink.packet)
                    m_sink.packet(packet);
            }
            break;
        }
    }
}

void StreamAssembler::discard()
{
    reset();
    m_dropped += uint64_t(m_held.size());
    m_held.clear();
    if (m_feeding)
        m_discardRest = true;
}

QByteArray StreamAssembler::takePartial()
{
    QByteArray partial = m_state == RxState::Hunt ? QByteArray() : m_buffer;
    reset();
    return partial;
}

void StreamAssembler::reset()
{
    m_buffer.clear();
    m_state = RxState::Hunt;
    m_expected = 0;
}

#pragma once
// Cuts a byte stream (serial port, TCP socket, or the PC->box direction in
// the emulated box) into DevicePackets and DeviceAcks.
//
//   Hunt   --F5-->  Header(expect 3: C0, len, WRMode)  --ok-->  Body(len-1 bytes)  --> packet
//   Hunt   --EE-->  Header(expect 1: BB/AA/CC)          --> ack
// Anything unexpected drops back to Hunt and the search for a start byte
// goes on with the following bytes.  A length byte below 4 cannot start a
// packet and is rejected at once.  The assembler never holds more than one
// packet (at most 258 bytes).

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <functional>

class StreamAssembler {
public:
    enum class RxState { Hunt, Header, Body };

    struct Sink {
        std::function<void(const QByteArray& packet)> packet;
        std::function<void(uint8_t secondByte)> ack;
    };

    explicit StreamAssembler(Sink sink = {}) : m_sink(std::move(sink)) {}
    void setSink(Sink sink) { m_sink = std::move(sink); }

    // Takes the next chunk of the stream; calls the sink for every packet or
    // acknowledgement completed by it, in order.  A chunk fed while a sink
    // call is still running (a sink that shows a modal notice lets the event
    // loop deliver more bytes) is kept and taken after the current chunk, so
    // the stream keeps its order; at most kMaxHeldBytes wait that way, the
    // rest is dropped.
    void feed(QByteArrayView chunk);
    static constexpr int kMaxHeldBytes = 64 * 1024;
    // Back to Hunt, dropping any partial packet (a new search starts).
    void reset();
    // The stream has ended (its link closed): back to Hunt, and the rest of
    // the chunk being taken, and anything held, is dropped unread.  Called
    // from a sink, it stops the current feed() after that sink returns.
    void discard();

    // The bytes of a packet begun and not yet complete (empty while
    // hunting), and back to Hunt.  The stream went quiet in the middle of a
    // packet: what came of it is handed on as it is.
    QByteArray takePartial();

    RxState state() const { return m_state; }
    // Bytes dropped while hunting or on rejected headers (for diagnostics).
    uint64_t droppedBytes() const { return m_dropped; }

private:
    void take(QByteArrayView chunk);

    Sink m_sink;
    bool m_feeding = false;
    bool m_discardRest = false;
    QByteArray m_held;  // chunks that came in during a sink call
    RxState m_state = RxState::Hunt;
    QByteArray m_buffer;  // ReceiveBuffer of the packet being assembled
    int m_expected = 0;
    uint64_t m_dropped = 0;
};

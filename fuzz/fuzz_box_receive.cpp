// Feeds arbitrary bytes to the emulated box's receive side, as the PC (or
// anything else on the other end of a link) would send them:
//
//   - over a stream, in chunks of varying size, straight into the box's own
//     assembler (EmulatedBox::receive, the in-process links);
//   - over a stream cut by a StreamAssembler of the caller and handed over
//     packet by packet (EmulatedBox::receivePacket, as the TCP server and the
//     pseudo-terminal do, one assembler per connection);
//   - over USB HID, one 65-byte output report (report ID + 64 bytes) per call.
//
// The first input byte picks the box's faults; the rest is the byte stream.
// Checked here besides the sanitizers: at most one answer per packet
// received; every stream answer is an acknowledgement EE BB or a packet whose
// length byte matches its size (and whose checksum holds unless the corrupt
// fault is on); every USB HID answer is one 64-byte report holding one; the
// names and passwords the box keeps stay within their sizes.

#include "device/EmulatedBox.h"
#include "link/Packet.h"
#include "link/StreamAssembler.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void require(bool ok)
{
    if (!ok)
        std::abort();
}

struct Faults {
    bool corrupt = false;
    bool cutShort = false;
};

void configure(EmulatedBox& box, uint8_t bits, Faults* f)
{
    EmulatedBox::Faults& faults = box.faults();
    faults.dropAckEvery = (bits & 0x03) == 0x03 ? 2 + (bits >> 6) : 0;
    faults.corruptEvery = (bits & 0x04) ? 1 + (bits >> 6) : 0;
    faults.shortAnswers = (bits & 0x08) != 0;
    faults.silent = (bits & 0x30) == 0x30;
    faults.ignoreHeartbeats = (bits & 0x10) != 0;
    f->corrupt = faults.corruptEvery > 0;
    f->cutShort = faults.shortAnswers;
}

// One answer packet (without HID padding): well-formed unless a fault spoils it.
void checkPacket(QByteArrayView p, const Faults& f)
{
    if (p.size() == 2) {
        require(uint8_t(p[0]) == Packet::kAckByte && uint8_t(p[1]) == 0xBB);
        return;
    }
    require(p.size() >= 3);
    require(uint8_t(p[0]) == Packet::kStartByte && uint8_t(p[1]) == Packet::kSecondByte);
    if (f.cutShort)
        return;
    require(p.size() == Packet::PacketLengthFromLengthByte(uint8_t(p[2])));
    if (!f.corrupt)
        require(Packet::IsValidPacket(p));
}

void checkStreamAnswers(const std::vector<QByteArray>& answers, const Faults& f)
{
    for (const QByteArray& a : answers)
        checkPacket(a, f);
}

void checkHidAnswers(const std::vector<QByteArray>& answers, const Faults& f)
{
    require(answers.size() <= 1);
    for (const QByteArray& a : answers) {
        require(a.size() == Packet::kHidReportLength - 1);
        if (uint8_t(a[0]) == Packet::kAckByte) {
            checkPacket(a.first(2), f);
            continue;
        }
        const int length = Packet::PacketLengthFromLengthByte(uint8_t(a[2]));
        require(length <= a.size());
        if (!f.cutShort)
            checkPacket(a.first(length), f);
    }
}

void checkState(const EmulatedBox& box)
{
    for (int i = 0; i < EmulatedBox::kModeSlots; ++i) {
        require(box.modeName(i).size() <= EmulatedBox::kNameMaxLength);
        require(box.hintModeName(i).size() <= EmulatedBox::kNameMaxLength);
    }
    require(box.panelPassword().size() <= 4);
    require(box.managerPassword().size() <= 6);
}

// Chunk sizes from a small generator seeded by the input, so that every
// split of the stream gets tried across inputs.
struct Chunker {
    QByteArrayView data;
    qsizetype pos = 0;
    uint32_t state;
    explicit Chunker(QByteArrayView d) : data(d), state(uint32_t(d.size()) * 2654435761u + 7) {}
    bool done() const { return pos >= data.size(); }
    QByteArrayView next()
    {
        state = state * 1103515245u + 12345u;
        const qsizetype n = qMin<qsizetype>(1 + (state >> 16) % 80, data.size() - pos);
        const QByteArrayView chunk = data.sliced(pos, n);
        pos += n;
        return chunk;
    }
};

// One box per framing for the whole run, back to the factory state for every
// input (a box is large; making three per input would dominate the run).
EmulatedBox& freshBox(EmulatedBox::Framing framing)
{
    static EmulatedBox stream(EmulatedBox::Framing::Stream);
    static EmulatedBox hid(EmulatedBox::Framing::HidReports);
    EmulatedBox& box = framing == EmulatedBox::Framing::Stream ? stream : hid;
    box.factoryReset();
    box.faults() = {};
    return box;
}

void feedOwnAssembler(uint8_t bits, QByteArrayView data)
{
    EmulatedBox& box = freshBox(EmulatedBox::Framing::Stream);
    Faults f;
    configure(box, bits, &f);
    Chunker chunks(data);
    while (!chunks.done()) {
        const int before = box.packetsReceived();
        const std::vector<QByteArray> answers = box.receive(chunks.next());
        require(int(answers.size()) <= box.packetsReceived() - before);
        checkStreamAnswers(answers, f);
        if ((chunks.state >> 8) % 61 == 0)
            box.restartStream();
    }
    checkState(box);
}

void feedServerAssembler(uint8_t bits, QByteArrayView data)
{
    EmulatedBox& box = freshBox(EmulatedBox::Framing::Stream);
    Faults f;
    configure(box, bits, &f);
    StreamAssembler assembler({[&](const QByteArray& packet) {
                                   const std::vector<QByteArray> answers = box.receivePacket(packet);
                                   require(answers.size() <= 1);
                                   checkStreamAnswers(answers, f);
                               },
                               {}});
    Chunker chunks(data);
    while (!chunks.done())
        assembler.feed(chunks.next());
    checkState(box);
}

void feedReports(uint8_t bits, QByteArrayView data)
{
    EmulatedBox& box = freshBox(EmulatedBox::Framing::HidReports);
    Faults f;
    configure(box, bits, &f);
    constexpr qsizetype kReport = Packet::kHidReportLength;
    for (qsizetype pos = 0; pos < data.size(); pos += kReport)
        checkHidAnswers(box.receive(data.sliced(pos, qMin(kReport, data.size() - pos))), f);
    checkState(box);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t bits = bytes[0];
    const QByteArrayView data(reinterpret_cast<const char*>(bytes + 1), qsizetype(size - 1));
    feedOwnAssembler(bits, data);
    feedServerAssembler(bits, data);
    feedReports(bits, data);
    return 0;
}

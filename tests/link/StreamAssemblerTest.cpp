// Stream assembler: cutting a byte stream into packets and acknowledgements.

#include "link/Packet.h"
#include "link/StreamAssembler.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text)); }

// Records what the assembler hands on: packets as hex, acks as "ack:xx".
struct Recorder {
    QList<QByteArray> events;
    StreamAssembler assembler;

    Recorder()
    {
        assembler.setSink({[this](const QByteArray& p) { events.append(p.toHex()); },
                           [this](uint8_t b) { events.append("ack:" + QByteArray::number(b, 16)); }});
    }
    QList<QByteArray> feedWhole(const QByteArray& bytes)
    {
        assembler.feed(bytes);
        return events;
    }
};

struct StreamCase {
    const char* name;
    const char* input;
    QList<QByteArray> expected;
    uint64_t dropped;
};

const QByteArray kWrite = "f5c006b70300780027";
const QByteArray kProbe = "f5c006b01e160000d9";

class AssemblerCases : public ::testing::TestWithParam<StreamCase> {};

TEST_P(AssemblerCases, WholeAndInEverySplit)
{
    const StreamCase& c = GetParam();
    const QByteArray input = hex(c.input);
    {
        Recorder r;
        EXPECT_EQ(r.feedWhole(input), c.expected) << c.name;
        EXPECT_EQ(r.assembler.droppedBytes(), c.dropped) << c.name;
    }
    // One split point anywhere gives the same result.
    for (int cut = 0; cut <= input.size(); ++cut) {
        Recorder r;
        r.assembler.feed(QByteArrayView(input).first(cut));
        r.assembler.feed(QByteArrayView(input).sliced(cut));
        EXPECT_EQ(r.events, c.expected) << c.name << " split at " << cut;
    }
    // And one byte at a time.
    Recorder r;
    for (char b : input)
        r.assembler.feed(QByteArrayView(&b, 1));
    EXPECT_EQ(r.events, c.expected) << c.name << " byte by byte";
}

INSTANTIATE_TEST_SUITE_P(
    Streams, AssemblerCases,
    ::testing::Values(
        StreamCase {"leading noise dropped", "0012" "F5C006B70300780027", {kWrite}, 2},
        StreamCase {"two packets back to back", "F5C006B70300780027" "F5C006B01E160000D9", {kWrite, kProbe}, 0},
        StreamCase {"ack BB", "EEBB", {"ack:bb"}, 0},
        StreamCase {"ack AA and CC", "EEAA" "EECC", {"ack:aa", "ack:cc"}, 0},
        StreamCase {"EE 12 dropped", "EE12", {}, 2},
        StreamCase {"EE 12 then a packet", "EE12" "F5C006B70300780027", {kWrite}, 2},
        // Bad second header byte: the four header bytes go, hunting goes on after them.
        StreamCase {"F5 C1 rejected, next packet found", "F5C106B7" "F5C006B70300780027", {kWrite}, 4},
        StreamCase {"F5 C1 rejected, noise re-hunted", "F5C106B7" "0300780027" "EEBB", {"ack:bb"}, 9},
        StreamCase {"bad mode byte rejected", "F5C006B1" "EEBB" "F5C006B01E160000D9", {"ack:bb", kProbe}, 4},
        // Length bytes that cannot frame a packet are refused at the header.
        StreamCase {"length 0 rejected", "F5C000B7" "F5C006B70300780027", {kWrite}, 4},
        StreamCase {"length 1 rejected", "F5C001B7" "F5C006B70300780027", {kWrite}, 4},
        StreamCase {"length 2 rejected", "F5C002B0" "F5C006B70300780027", {kWrite}, 4},
        StreamCase {"length 3 rejected", "F5C003B0" "EEBB", {"ack:bb"}, 4},
        // The assembler frames; checking the sum is the receiver's business.
        StreamCase {"bad checksum still framed", "F5C006B70300780028", {"f5c006b70300780028"}, 0},
        StreamCase {"DataSize 0 packet", "F5C004B01E01C4", {"f5c004b01e01c4"}, 0},
        // Start bytes inside a body are data, not a new start.
        StreamCase {"F5 and EE in the payload", "F5C006B70300F5EE0F" "EEBB", {"f5c006b70300f5ee0f", "ack:bb"}, 0},
        StreamCase {"ack then packet then ack", "EEBB" "F5C006B70300780027" "EEAA", {"ack:bb", kWrite, "ack:aa"}, 0}));

TEST(StreamAssembler, LongestPacketAndState)
{
    const QByteArray big = Packet::BuildPacket(0xB7, 0x0300, QByteArray(251, char(0x5A)));
    ASSERT_EQ(big.size(), 258);
    Recorder r;
    r.assembler.feed(QByteArrayView(big).first(3));
    EXPECT_EQ(r.assembler.state(), StreamAssembler::RxState::Header);
    r.assembler.feed(QByteArrayView(big).sliced(3, 100));
    EXPECT_EQ(r.assembler.state(), StreamAssembler::RxState::Body);
    EXPECT_TRUE(r.events.isEmpty());
    r.assembler.feed(QByteArrayView(big).sliced(103));
    ASSERT_EQ(r.events.size(), 1);
    EXPECT_EQ(r.events[0], big.toHex());
    EXPECT_EQ(r.assembler.state(), StreamAssembler::RxState::Hunt);
}

TEST(StreamAssembler, ResetDropsThePartialPacket)
{
    Recorder r;
    r.assembler.feed(hex("F5C006B70300"));
    EXPECT_EQ(r.assembler.state(), StreamAssembler::RxState::Body);
    r.assembler.reset();
    EXPECT_EQ(r.assembler.state(), StreamAssembler::RxState::Hunt);
    r.assembler.feed(hex("780027" "F5C006B01E160000D9"));
    EXPECT_EQ(r.events, QList<QByteArray> {kProbe});
}

TEST(StreamAssembler, NoSinkIsHarmless)
{
    StreamAssembler a;
    a.feed(hex("EEBB" "F5C006B70300780027"));
    EXPECT_EQ(a.state(), StreamAssembler::RxState::Hunt);
}

TEST(StreamAssembler, SinkMayResetWhileCalled)
{
    StreamAssembler a;
    int packets = 0;
    a.setSink({[&](const QByteArray&) {
                   ++packets;
                   a.reset();
               },
               {}});
    a.feed(hex("F5C006B70300780027" "F5C006B01E160000D9"));
    EXPECT_EQ(packets, 2);
}

} // namespace

namespace {

// Chunks fed while a sink call runs wait for the chunk in hand, up to a cap.
TEST(StreamAssembler, ChunksFedFromASinkWaitTheirTurn)
{
    const QByteArray write = hex("F5C006B70300780027");
    const QByteArray probe = hex("F5C006B01E160000D9");
    const QByteArray noise(StreamAssembler::kMaxHeldBytes, char(0x11));
    StreamAssembler a;
    QList<QByteArray> events;
    bool fedInside = false;
    a.setSink({[&](const QByteArray& p) {
                   events.append(p.toHex());
                   if (!std::exchange(fedInside, true)) {
                       a.feed(probe);
                       a.feed(noise);  // only kMaxHeldBytes - 9 of it is held
                   }
               },
               [&](uint8_t b) { events.append("ack:" + QByteArray::number(b, 16)); }});
    a.feed(write + hex("EEBB"));
    EXPECT_EQ(events, (QList<QByteArray> {kWrite, "ack:bb", kProbe}));
    EXPECT_EQ(a.state(), StreamAssembler::RxState::Hunt);
    // The 9 bytes over the cap, plus the held noise hunted through.
    EXPECT_EQ(a.droppedBytes(), uint64_t(noise.size()));
}

} // namespace

namespace {

// A sink that ends the stream (its link closed) stops the chunk in hand:
// nothing after it, held or not, reaches the sink; the next feed starts
// afresh.  Outside a sink call, discard() is a reset.
TEST(StreamAssembler, DiscardFromASinkDropsTheRestOfTheStream)
{
    const QByteArray write = hex("F5C006B70300780027");
    const QByteArray probe = hex("F5C006B01E160000D9");
    StreamAssembler a;
    QList<QByteArray> events;
    a.setSink({[&](const QByteArray& p) {
                   events.append(p.toHex());
                   if (events.size() == 1) {
                       a.feed(probe);  // held, then dropped
                       a.discard();
                   }
               },
               [&](uint8_t) { events.append("ack"); }});
    a.feed(write + hex("EEBB") + probe.left(4));
    EXPECT_EQ(events, QList<QByteArray> {write.toHex()});
    EXPECT_EQ(a.state(), StreamAssembler::RxState::Hunt);
    a.feed(probe);
    EXPECT_EQ(events, (QList<QByteArray> {write.toHex(), probe.toHex()}));
    a.feed(probe.left(5));
    a.discard();
    a.feed(hex("EEBB"));
    EXPECT_EQ(events.last(), "ack");
}

} // namespace

// LinkReceiver: what a transport's received chunks do to the flags and the
// store, per link type (stream links reassembled, USB HID per report).

#include "common/DialogService.h"
#include "link/IncomingHandler.h"
#include "link/LinkReceiver.h"
#include "link/Packet.h"
#include "link/Transport.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

// A transport the test feeds directly.
class FakeTransport : public Transport {
public:
    explicit FakeTransport(LinkType link) : m_link(link) {}
    LinkType linkType() const override { return m_link; }
    bool open(const QString&) override { return true; }
    bool isOpen() const override { return true; }
    void close() override { emit closed(); }
    void write(const QByteArray& packet) override
    {
        written.push_back(packet);
        if (closeOnWrite)
            close();
    }
    bool closeOnWrite = false;
    void feed(const QByteArray& bytes) { emit received(bytes); }

    std::vector<QByteArray> written;

private:
    LinkType m_link;
};

struct PcSide {
    explicit PcSide(LinkType link)
        : transport(link),
          handler(store, flags, report, dialogs, [this](const QByteArray& p) { transport.write(p); }),
          receiver(transport, handler, flags)
    {
    }
    void feedPieces(const std::vector<QByteArray>& pieces)
    {
        for (const auto& p : pieces)
            transport.feed(p);
    }

    FakeTransport transport;
    ParameterStore store;
    LinkFlags flags;
    DeviceReport report;
    ScriptedDialogs dialogs;
    IncomingHandler handler;
    LinkReceiver receiver;
};

const QByteArray kWrite120 = hex("F5C006B7 0300 7800 27");  // module 3 slot 0 = 120

TEST(ReceivePathTest, StreamChunksOnSerialAndTcp)
{
    struct Case {
        const char* name;
        std::vector<QByteArray> pieces;
        bool stored;     // module 3 slot 0 became 120
        bool acked;
        TransferState state;
    } const cases[] = {
        {"noise before a packet in one event", {hex("0012") + kWrite120}, true, false, TransferState::FrameIn},
        {"packet in two events", {kWrite120.left(5), kWrite120.mid(5)}, true, false, TransferState::FrameIn},
        {"packet byte by byte", [] {
             std::vector<QByteArray> v;
             for (char c : kWrite120) v.push_back(QByteArray(1, c));
             return v;
         }(), true, false, TransferState::FrameIn},
        {"header F5 C1 rejected, hunting goes on", {hex("F5C106B7") + kWrite120}, true, false, TransferState::FrameIn},
        {"length byte below 4 rejected at once", {hex("F5C002B7") + kWrite120}, true, false, TransferState::FrameIn},
        {"acknowledgement", {hex("EEBB")}, false, true, TransferState::Acked},
        {"acknowledgement split", {hex("EE"), hex("CC")}, false, true, TransferState::Acked},
        {"EE 12 dropped", {hex("EE12")}, false, false, TransferState::Idle},
        {"ack then packet in one event", {hex("EEAA") + kWrite120}, true, true, TransferState::FrameIn},
        {"incomplete packet waits", {kWrite120.left(8)}, false, false, TransferState::Idle},
    };
    for (LinkType link : {LinkType::Serial, LinkType::Tcp}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(link == LinkType::Serial ? "serial: " : "tcp: ") + c.name);
            PcSide pc(link);
            pc.feedPieces(c.pieces);
            EXPECT_EQ(pc.store.get(3, 0), c.stored ? 120 : 0);
            EXPECT_EQ(pc.flags.DeviceAnswered, c.acked);
            EXPECT_EQ(pc.flags.AckReceived, c.acked);
            EXPECT_EQ(pc.flags.transferState, c.state);
            EXPECT_FALSE(pc.flags.FrameError);
            EXPECT_TRUE(pc.dialogs.shown().empty());
        }
    }
}

// A byte stream may carry several packets per read or cut them anywhere:
// each comes out whole, none is reported corrupt.
TEST(ReceivePathTest, TcpReadsHoldingSeveralPacketsOrTails)
{
    PcSide pc(LinkType::Tcp);
    const QByteArray a = Packet::BuildShortPacket(Packet::WRModeWrite, 3 * 256 + 1, 11);
    const QByteArray b = Packet::BuildShortPacket(Packet::WRModeWrite, 3 * 256 + 2, 22);
    const QByteArray c = Packet::BuildShortPacket(Packet::WRModeWrite, 3 * 256 + 3, 33);
    const QByteArray all = a + b + c;
    pc.feedPieces({all.left(4), all.mid(4, 12), all.mid(16)});
    EXPECT_EQ(pc.store.get(3, 1), 11);
    EXPECT_EQ(pc.store.get(3, 2), 22);
    EXPECT_EQ(pc.store.get(3, 3), 33);
    EXPECT_FALSE(pc.flags.FrameError);
}

TEST(ReceivePathTest, CorruptStreamPacketIsAFrameErrorAndStillFrameIn)
{
    PcSide pc(LinkType::Serial);
    QByteArray bad = kWrite120;
    bad[8] = char(0x28);
    pc.transport.feed(bad);
    EXPECT_TRUE(pc.flags.FrameError);
    EXPECT_EQ(pc.flags.transferState, TransferState::FrameIn);
    EXPECT_EQ(pc.store.get(3, 0), 0);
    EXPECT_TRUE(pc.dialogs.shown().empty());  // silent on the stream links
}

TEST(ReceivePathTest, ResetDropsAPartialPacket)
{
    PcSide pc(LinkType::Serial);
    pc.transport.feed(kWrite120.left(6));
    pc.receiver.reset();
    pc.transport.feed(kWrite120.mid(6));  // the tail alone is noise
    EXPECT_EQ(pc.store.get(3, 0), 0);
    pc.transport.feed(kWrite120);
    EXPECT_EQ(pc.store.get(3, 0), 120);
}

TEST(ReceivePathTest, UsbHidReportsGoStraightToTheHandler)
{
    PcSide pc(LinkType::UsbHid);
    QByteArray report = kWrite120 + QByteArray(55, '\0');
    pc.transport.feed(report);
    EXPECT_EQ(pc.store.get(3, 0), 120);
    EXPECT_EQ(pc.flags.transferState, TransferState::FrameIn);
    // Nothing is carried over between reports: half a packet is short.
    pc.transport.feed(kWrite120.left(5));
    EXPECT_TRUE(pc.flags.FrameError);
    pc.transport.feed(hex("EEBB") + QByteArray(62, '\0'));
    EXPECT_TRUE(pc.flags.AckReceived);
}

TEST(ReceivePathTest, BytesCountOnlyWhileAccepted)
{
    PcSide pc(LinkType::Tcp);
    bool tcpActive = false;
    pc.receiver.setAcceptWhen([&] { return tcpActive; });
    pc.transport.feed(kWrite120);
    pc.transport.feed(hex("EEBB"));
    EXPECT_EQ(pc.store.get(3, 0), 0);
    EXPECT_FALSE(pc.flags.AckReceived);
    tcpActive = true;
    pc.transport.feed(kWrite120);
    EXPECT_EQ(pc.store.get(3, 0), 120);
}

// The link closes while a chunk is being taken (here: the echo answer is one
// write too many for the transport): what follows in that chunk came over a
// link that is gone and raises nothing.
TEST(ReceivePathTest, BytesAfterTheLinkClosedInTheSameChunkAreDropped)
{
    for (LinkType link : {LinkType::Serial, LinkType::Tcp}) {
        PcSide pc(link);
        pc.transport.closeOnWrite = true;
        pc.transport.feed(Packet::BuildPacket(Packet::WRModeWrite, Packet::CmdProbe, hex("01")) + hex("EEBB")
                          + kWrite120);
        EXPECT_EQ(pc.transport.written.size(), 1u);
        EXPECT_FALSE(pc.flags.DeviceAnswered);
        EXPECT_EQ(pc.store.get(3, 0), 0);
        // A new stream on the reopened link is taken as usual.
        pc.transport.closeOnWrite = false;
        pc.transport.feed(hex("EEBB"));
        EXPECT_TRUE(pc.flags.DeviceAnswered);
    }
}

TEST(ReceivePathTest, EchoRequestIsAnsweredOnTheSameTransport)
{
    PcSide pc(LinkType::Serial);
    pc.transport.feed(Packet::BuildPacket(Packet::WRModeWrite, Packet::CmdProbe, hex("010203")));
    ASSERT_EQ(pc.transport.written.size(), 1u);
    EXPECT_EQ(pc.transport.written.front(), hex("F5C007B71E17010203E7"));
}

} // namespace

// A heartbeat reply counts as an answer like an acknowledgement.  The serial
// receiver marks every complete packet as a frame afterwards; on TCP the
// handler's Acked stands, as it does on USB HID.
TEST(ReceivePathTest, HeartbeatReplyStateByLink)
{
    const QByteArray reply = Packet::BuildPacket(Packet::WRModeWrite, 0x3000, QByteArray(12, '\0'));
    struct Case { LinkType link; TransferState expected; };
    for (const Case& c : {Case{LinkType::Serial, TransferState::FrameIn},
                          Case{LinkType::Tcp, TransferState::Acked}}) {
        PcSide pc(c.link);
        pc.transport.feed(reply);
        EXPECT_TRUE(pc.flags.DeviceAnswered);
        EXPECT_TRUE(pc.flags.AckReceived);
        EXPECT_EQ(pc.flags.transferState, c.expected) << int(c.link);
    }
}

// A modal notice runs the event loop, so more bytes may come in while the
// handler is still busy with a packet.  They are taken after the rest of the
// chunk in hand: the stream keeps its order and no packet is torn.
TEST(ReceivePathTest, BytesArrivingDuringANoticeKeepTheirOrder)
{
    struct NoticeDialogs : ScriptedDialogs {
        std::function<void()> whileShown;
        void inform(const QString& text, const QString& caption, DialogIcon icon) override
        {
            ScriptedDialogs::inform(text, caption, icon);
            if (auto f = std::exchange(whileShown, {}))
                f();
        }
    };
    for (LinkType link : {LinkType::Serial, LinkType::Tcp}) {
        SCOPED_TRACE(int(link));
        ParameterStore store;
        LinkFlags flags;
        DeviceReport report;
        NoticeDialogs dialogs;
        IncomingHandler handler(store, flags, report, dialogs, {});
        LinkReceiver receiver(link, handler, flags);

        // A heartbeat reply without its byte 16 is short: the notice shows.
        const QByteArray shortReply = Packet::BuildPacket(Packet::WRModeWrite, 0x3000, hex("0000"));
        const QByteArray a = Packet::BuildPacket(Packet::WRModeWrite, 0x0300, hex("0100 0B00"));
        const QByteArray b = Packet::BuildShortPacket(Packet::WRModeWrite, 0x0300, 2);
        dialogs.whileShown = [&] { receiver.feed(b.left(4)); };
        receiver.feed(shortReply + a);
        receiver.feed(b.mid(4));

        EXPECT_EQ(dialogs.texts(), QStringList {IncomingHandler::shortPacketText()});
        EXPECT_EQ(store.get(3, 1), 11);  // a was applied
        EXPECT_EQ(store.get(3, 0), 2);   // and b after it
        EXPECT_EQ(receiver.assembler().state(), StreamAssembler::RxState::Hunt);
    }
}

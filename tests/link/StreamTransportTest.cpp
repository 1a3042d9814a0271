// The serial and TCP transports against the emulated box over real platform
// pieces: a pseudo-terminal and a loopback socket.  The box's answers reach
// the PC in arbitrary small pieces (each piece is waited for before the next
// is written), so packets and acknowledgements are cut across reads.

#include "LinkPeers.h"
#include "LinkTestSupport.h"
#include "common/DialogService.h"
#include "device/EmulatedBox.h"
#include "link/IncomingHandler.h"
#include "link/LinkHistory.h"
#include "link/LinkReceiver.h"
#include "link/Packet.h"
#include "link/SerialTransport.h"
#include "link/TcpTransport.h"
#include "model/ModuleLayout.h"

#include <QTcpSocket>
#include <gtest/gtest.h>
#include <memory>
#include <random>


namespace {

using linktest::Peer;
using linktest::PtyPeer;
using linktest::TcpPeer;
using linktest::waitUntil;

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

// One PC side (store, flags, handler, receive path) talking to one box.
class Conversation {
public:
    Conversation(Transport& t, Peer& peer, unsigned seed)
        : m_transport(t), m_peer(peer), m_rng(seed),
          m_handler(store, flags, report, dialogs, [&t](const QByteArray& p) { t.write(p); }),
          m_receiver(t, m_handler, flags)
    {
        QObject::connect(&t, &Transport::received, &m_receiver,
                         [this](const QByteArray& b) { m_arrived += b.size(); });
        for (int m = 0; m < kModuleCount; ++m)
            for (int s = 0; s < kSlotsPerModule; ++s)
                box.image().set(m, s, (m * 7 + s * 3 + 1) % 200);
    }

    // The PC writes; the box gets all of it and its answers come back in
    // pieces of one to seven bytes.
    void exchange(const QByteArray& pcBytes)
    {
        m_transport.write(pcBytes);
        QByteArray atBox;
        ASSERT_TRUE(waitUntil([&] {
            atBox += m_peer.take();
            return atBox.size() >= pcBytes.size();
        })) << "the box got " << atBox.size() << " of " << pcBytes.size() << " bytes";
        ASSERT_EQ(atBox, pcBytes);
        QByteArray answer;
        for (const QByteArray& a : box.receive(atBox))
            answer += a;
        deliverInPieces(answer);
    }

    void deliverInPieces(const QByteArray& bytes)
    {
        std::uniform_int_distribution<int> size(1, 7);
        qsizetype pos = 0;
        while (pos < bytes.size()) {
            const int k = size(m_rng);
            m_peer.put(bytes.mid(pos, k));
            pos = qMin(pos + k, bytes.size());
            const qint64 target = m_delivered + pos;
            ASSERT_TRUE(waitUntil([&] { return m_arrived >= target; }));
        }
        m_delivered += bytes.size();
    }

    // What the PC sent on its own (the echo answer); handed to the box.
    QByteArray collectAtBox(qsizetype expected)
    {
        QByteArray atBox;
        waitUntil([&] {
            atBox += m_peer.take();
            return atBox.size() >= expected;
        });
        return atBox;
    }

    ParameterStore store;
    LinkFlags flags;
    DeviceReport report;
    ScriptedDialogs dialogs;
    EmulatedBox box;

private:
    Transport& m_transport;
    Peer& m_peer;
    std::mt19937 m_rng;
    IncomingHandler m_handler;
    LinkReceiver m_receiver;
    qint64 m_arrived = 0;
    qint64 m_delivered = 0;
};

// The same conversation over any stream link.
void runConversation(Transport& t, Peer& peer, unsigned seed)
{
    Conversation c(t, peer, seed);

    // Search probe: the acknowledgement arrives cut in two.
    c.exchange(Packet::BuildAckSignPacket(Packet::LinkProbe));
    EXPECT_TRUE(c.flags.DeviceAnswered);
    EXPECT_TRUE(c.flags.AckReceived);
    EXPECT_EQ(c.flags.transferState, TransferState::Acked);

    // Two bulk reads in one write: two module packets come back in pieces.
    c.flags = LinkFlags {};
    c.exchange(Packet::BuildBulkReadRequest(3, 0) + Packet::BuildBulkReadRequest(21, 0));
    EXPECT_FALSE(c.flags.FrameError);
    EXPECT_EQ(c.flags.transferState, TransferState::FrameIn);
    for (int m : {3, 21}) {
        // The box answers a whole module, as many slots as one packet holds.
        const int answered = qMin(SlotCountOf(m), Packet::kMaxDataSize / 2);
        ASSERT_GT(answered, 0);
        for (int s = 0; s < kSlotsPerModule; ++s)
            ASSERT_EQ(c.store.get(m, s), s < answered ? c.box.image().get(m, s) : 0)
                << "module " << m << " slot " << s;
    }

    // A parameter write is acknowledged and lands in the box.
    c.flags = LinkFlags {};
    c.exchange(Packet::BuildShortPacket(Packet::WRModeWrite, 3 * 256 + 0, 120));
    EXPECT_TRUE(c.flags.AckReceived);
    EXPECT_EQ(c.box.image().get(3, 0), 120);

    // Noise before a packet is skipped; the packet still counts.
    c.deliverInPieces(hex("0012 EE12") + Packet::BuildShortPacket(Packet::WRModeWrite, 4 * 256 + 2, 77));
    EXPECT_EQ(c.store.get(4, 2), 77);

    // An echo request from the box is answered at once with 0x1E17.
    c.deliverInPieces(c.box.echoRequestPacket(hex("010203")));
    const QByteArray echo = c.collectAtBox(10);
    EXPECT_EQ(echo, hex("F5C007B71E17010203E7"));
    c.box.receive(echo);
    EXPECT_EQ(c.box.lastEcho(), hex("010203"));

    EXPECT_TRUE(c.dialogs.shown().empty());
}

TEST(TcpTransportTest, ConversationWithTheEmulatedBoxOverLoopback)
{
    linktest::app();
    TcpPeer peer;
    TcpTransport tcp;
    LinkHistory history;
    history.attach(tcp);
    bool opened = false;
    QObject::connect(&tcp, &Transport::opened, [&] { opened = true; });
    ASSERT_TRUE(tcp.open(QStringLiteral("127.0.0.1:%1").arg(peer.port())));
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(waitUntil([&] { return tcp.isOpen(); }));
    EXPECT_TRUE(opened);
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        runConversation(tcp, peer, seed);
    }
}

TEST(TcpTransportTest, TargetsThatCannotBeUsed)
{
    linktest::app();
    const char* bad[] = {"127.0.0.1:abc", "127.0.0.1:", "127.0.0.1:0", "127.0.0.1:70000",
                         "127.0.0.1:88.5", "127.0.0.1:-1", "127.0.0.1", ":8899", ""};
    TcpTransport tcp;
    LinkHistory history;
    history.attach(tcp);
    for (const char* target : bad) {
        SCOPED_TRACE(target);
        const int before = history.size();
        EXPECT_FALSE(tcp.open(QString::fromLatin1(target)));
        EXPECT_EQ(history.size(), before + 1);
        EXPECT_TRUE(history.lastLine().contains("whole number"));
    }
    const auto e = TcpTransport::parseTarget("[::1]:8899");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->host, "::1");
    EXPECT_EQ(e->port, 8899);
    EXPECT_EQ(TcpTransport::parseTarget(" 127.0.0.1 : 1 ")->port, 1);
}

TEST(TcpTransportTest, RefusedConnectIsOnlyAHistoryLine)
{
    linktest::app();
    quint16 port;
    {
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
        port = s.serverPort();
    }
    TcpTransport tcp;
    LinkHistory history;
    history.attach(tcp);
    ASSERT_TRUE(tcp.open(QStringLiteral("127.0.0.1:%1").arg(port)));
    tcp.write(Packet::BuildAckSignPacket(Packet::LinkProbe));  // held while connecting
    EXPECT_EQ(tcp.pendingPackets(), 1);
    ASSERT_TRUE(waitUntil([&] { return history.size() > 0; }));
    EXPECT_TRUE(history.lastLine().startsWith("TCP: "));
    EXPECT_FALSE(tcp.isOpen());
    EXPECT_EQ(tcp.pendingPackets(), 0);  // the failed connect drops them
    tcp.write(Packet::BuildAckSignPacket(Packet::LinkProbe));  // not connecting: dropped
    EXPECT_EQ(tcp.pendingPackets(), 0);
}

// The search writes its probe right after starting the connect: the probe
// waits for the connection and is the first thing the box gets, so the box
// answers the first probe.  Only a bounded number of packets wait.
TEST(TcpTransportTest, PacketsWrittenWhileConnectingGoOutOnConnect)
{
    linktest::app();
    TcpPeer peer;
    TcpTransport tcp;
    ASSERT_TRUE(tcp.open(QStringLiteral("127.0.0.1:%1").arg(peer.port())));
    ASSERT_FALSE(tcp.isOpen());  // the connect completes in the event loop
    QByteArray expected;
    for (int i = 0; i < TcpTransport::kMaxPendingPackets + 4; ++i) {
        const QByteArray p = Packet::BuildShortPacket(Packet::WRModeWrite, 3 * 256 + 0, uint16_t(i));
        tcp.write(p);
        if (i < TcpTransport::kMaxPendingPackets)
            expected += p;
    }
    EXPECT_EQ(tcp.pendingPackets(), TcpTransport::kMaxPendingPackets);
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(waitUntil([&] { return tcp.isOpen(); }));
    const QByteArray after = Packet::BuildAckSignPacket(Packet::LinkHeartbeat);
    tcp.write(after);
    expected += after;
    QByteArray atBox;
    ASSERT_TRUE(waitUntil([&] {
        atBox += peer.take();
        return atBox.size() >= expected.size();
    }));
    EXPECT_EQ(atBox.toHex(), expected.toHex());
    EXPECT_EQ(tcp.pendingPackets(), 0);
}

TEST(TcpTransportTest, CloseAndReopenDropWhatWaitsForTheConnect)
{
    linktest::app();
    TcpPeer peer;
    TcpTransport tcp;
    const QString target = QStringLiteral("127.0.0.1:%1").arg(peer.port());
    const QByteArray stale = Packet::BuildShortPacket(Packet::WRModeWrite, 3 * 256 + 0, 1);
    ASSERT_TRUE(tcp.open(target));
    tcp.write(stale);
    tcp.close();
    EXPECT_EQ(tcp.pendingPackets(), 0);
    ASSERT_TRUE(tcp.open(target));
    tcp.write(stale);
    ASSERT_TRUE(tcp.open(target));  // a new attempt starts clean
    EXPECT_EQ(tcp.pendingPackets(), 0);
    const QByteArray probe = Packet::BuildAckSignPacket(Packet::LinkProbe);
    tcp.write(probe);
    ASSERT_TRUE(waitUntil([&] { return tcp.isOpen(); }));
    // The server may have queued the aborted attempts first; the live one
    // is the last to be accepted.
    QByteArray atBox;
    ASSERT_TRUE(waitUntil([&] {
        while (peer.accept(0)) {
        }
        atBox = peer.take();
        return !atBox.isEmpty();
    }));
    EXPECT_EQ(atBox.toHex(), probe.toHex());
}

#ifdef QD5_HAVE_SERIALPORT
TEST(SerialTransportTest, ConversationWithTheEmulatedBoxOnAPseudoTerminal)
{
    linktest::app();
    PtyPeer peer;
    ASSERT_FALSE(peer.slavePath().isEmpty());
    SerialTransport serial;
    LinkHistory history;
    history.attach(serial);
    ASSERT_TRUE(serial.open(peer.slavePath())) << history.lastLine().toStdString();
    EXPECT_TRUE(serial.isOpen());
    for (unsigned seed : {4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        runConversation(serial, peer, seed);
    }
    serial.close();
    EXPECT_FALSE(serial.isOpen());
    serial.write(hex("F5C006B01E160000D9"));  // closed: skipped
    EXPECT_TRUE(peer.take().isEmpty());
}

TEST(SerialTransportTest, APortThatCannotBeOpenedIsFalseAndAHistoryLine)
{
    linktest::app();
    SerialTransport serial;
    LinkHistory history;
    history.attach(serial);
    EXPECT_FALSE(serial.open(QStringLiteral("/nonexistent/ttyQD5")));
    EXPECT_FALSE(serial.isOpen());
    ASSERT_GT(history.size(), 0);
    EXPECT_TRUE(history.lastLine().contains("/nonexistent/ttyQD5"));
}
#endif

TEST(SerialTransportTest, ExtraPathsJoinThePortList)
{
    linktest::app();
    const QStringList plain = SerialTransport::availablePorts();
    const QStringList withExtra = SerialTransport::availablePorts({"/tmp/qd5-box", "/tmp/qd5-box"});
    EXPECT_EQ(withExtra.mid(0, plain.size()), plain);
    EXPECT_EQ(withExtra.count("/tmp/qd5-box"), 1);
}

} // namespace

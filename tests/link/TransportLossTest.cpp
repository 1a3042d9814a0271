// The stream transports when the other side misbehaves: the box closes the
// connection, the box stops taking what is sent, a port still holds bytes
// from before it was opened.

#include "LinkPeers.h"
#include "LinkTestSupport.h"
#include "link/LinkHistory.h"
#include "link/Packet.h"
#include "link/SerialTransport.h"
#include "link/TcpTransport.h"

#include <gtest/gtest.h>

namespace {

using linktest::PtyPeer;
using linktest::TcpPeer;
using linktest::waitUntil;

// What a transport reported.
struct LossWatch {
    QStringList lost;
    int closed = 0;
    explicit LossWatch(Transport& t)
    {
        QObject::connect(&t, &Transport::lost, &t, [this](const QString& r) { lost << r; });
        QObject::connect(&t, &Transport::closed, &t, [this] { ++closed; });
    }
};

// Writes echo answers (as the PC does for a box flooding echo requests)
// with the event loop running between bursts, until the transport drops the
// link or far more than any buffer could hold has been written.
qint64 floodUntilLost(Transport& t, LossWatch& watch, const std::function<qint64()>& waiting)
{
    const QByteArray echo = Packet::BuildPacket(Packet::WRModeWrite, Packet::CmdEcho, QByteArray(200, 'e'));
    qint64 peak = 0;
    for (qint64 written = 0; written < 256LL * 1024 * 1024 && watch.lost.isEmpty();) {
        for (int i = 0; i < 64 && watch.lost.isEmpty(); ++i, written += echo.size()) {
            t.write(echo);
            peak = std::max(peak, waiting());
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return peak;
}

TEST(TransportLoss, BoxClosingTheTcpConnectionIsALossClosingItHereIsNot)
{
    linktest::app();
    TcpPeer peer;
    TcpTransport tcp;
    LinkHistory history;
    history.attach(tcp);
    LossWatch watch(tcp);
    const QString target = QStringLiteral("127.0.0.1:%1").arg(peer.port());

    ASSERT_TRUE(tcp.open(target));
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(waitUntil([&] { return tcp.isOpen(); }));
    tcp.close();
    EXPECT_TRUE(watch.lost.isEmpty());

    ASSERT_TRUE(tcp.open(target));
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(waitUntil([&] { return tcp.isOpen(); }));
    peer.hangUp();
    ASSERT_TRUE(waitUntil([&] { return !watch.lost.isEmpty(); }));
    EXPECT_EQ(watch.lost, QStringList {"TCP: the box closed the connection"});
    EXPECT_FALSE(tcp.isOpen());
    // Written after the loss: dropped, nothing more reported.
    tcp.write(Packet::BuildAckSignPacket(Packet::LinkHeartbeat));
    linktest::drainEvents();
    EXPECT_EQ(watch.lost.size(), 1);
    for (const QString& line : history.lines())
        EXPECT_FALSE(line.contains("remote host closed", Qt::CaseInsensitive)) << line.toStdString();
}

TEST(TransportLoss, TcpBoxThatDoesNotReadIsDroppedAtTheOutputBound)
{
    linktest::app();
    TcpPeer peer;
    peer.stopReading();
    TcpTransport tcp;
    LossWatch watch(tcp);
    ASSERT_TRUE(tcp.open(QStringLiteral("127.0.0.1:%1").arg(peer.port())));
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(waitUntil([&] { return tcp.isOpen(); }));
    const qint64 peak = floodUntilLost(tcp, watch, [&] { return tcp.bytesWaiting(); });
    ASSERT_EQ(watch.lost.size(), 1);
    EXPECT_TRUE(watch.lost[0].contains("wait to be sent")) << watch.lost[0].toStdString();
    EXPECT_LE(peak, Transport::kMaxPendingOutput);
    EXPECT_FALSE(tcp.isOpen());
}

#ifdef QD5_HAVE_SERIALPORT
TEST(TransportLoss, SerialBoxThatDoesNotReadIsDroppedAtTheOutputBound)
{
    linktest::app();
    PtyPeer peer;  // never read
    SerialTransport serial;
    LossWatch watch(serial);
    ASSERT_TRUE(serial.open(peer.slavePath()));
    const qint64 peak = floodUntilLost(serial, watch, [&] { return serial.bytesWaiting(); });
    ASSERT_EQ(watch.lost.size(), 1);
    EXPECT_TRUE(watch.lost[0].contains("wait to be sent")) << watch.lost[0].toStdString();
    EXPECT_LE(peak, Transport::kMaxPendingOutput);
    EXPECT_FALSE(serial.isOpen());
}

// A pseudo-terminal keeps what was written to it while no program read it;
// the next program to open the port must not take that for the box's answer.
TEST(TransportLoss, OpeningASerialPortDiscardsWhatItHeldBefore)
{
    linktest::app();
    PtyPeer peer;
    // Half a packet and an acknowledgement, left from an earlier run.
    peer.put(QByteArray::fromHex("F5C00DB70300EEBB"));
    SerialTransport serial;
    QByteArray got;
    QObject::connect(&serial, &Transport::received, &serial, [&](const QByteArray& b) { got += b; });
    ASSERT_TRUE(serial.open(peer.slavePath()));
    linktest::drainEvents();
    const QByteArray ack = QByteArray::fromHex("EEBB");
    peer.put(ack);
    ASSERT_TRUE(waitUntil([&] { return got.size() >= ack.size(); }));
    linktest::drainEvents();
    EXPECT_EQ(got.toHex(), ack.toHex());
}
#endif

} // namespace

// The box served over a real TCP loopback socket and a real pseudo-terminal:
// a whole full read through each, bytes sent in arbitrary pieces.

#include "FullRead.h"

#include "device/EmulatedBox.h"
#include "device/SimPty.h"
#include "device/SimTcpServer.h"
#include "link/Packet.h"
#include "link/StreamAssembler.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "qd5-tests-device";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)instance;
    return *QCoreApplication::instance();
}

// Spins the event loop until pred() holds or 5 s pass.
template <typename Pred>
bool waitFor(Pred pred, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Collects whole frames (packets and acks) from the box's byte stream.
struct FrameCollector {
    std::vector<QByteArray> frames;
    StreamAssembler assembler {{[this](const QByteArray& p) { frames.push_back(p); },
                                [this](uint8_t b) { frames.push_back(QByteArray("\xEE", 1) + char(b)); }}};
};

// Splits bytes into pieces of 1, 2, 3, ... bytes (cycling), so that packets
// arrive cut at every kind of boundary.
std::vector<QByteArray> pieces(const QByteArray& bytes, int& phase)
{
    std::vector<QByteArray> out;
    for (qsizetype i = 0; i < bytes.size();) {
        const int n = 1 + (phase++ % 4);
        out.push_back(bytes.mid(i, n));
        i += n;
    }
    return out;
}

TEST(SimTcpServer, FullReadOverLoopback)
{
    app();
    EmulatedBox box;
    box.setModeName(7, QStringLiteral("Over TCP"));
    SimTcpServer server(box);
    ASSERT_TRUE(server.listen(QHostAddress(QHostAddress::LocalHost), 0)) << server.errorString().toStdString();
    ASSERT_NE(server.port(), 0);
    EXPECT_TRUE(server.address().isLoopback());

    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), server.port());
    ASSERT_TRUE(waitFor([&] { return socket.state() == QAbstractSocket::ConnectedState && server.hasClient(); }));
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);

    FrameCollector in;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { in.assembler.feed(socket.readAll()); });
    int phase = 0;
    auto exchange = [&](const QByteArray& request) {
        in.frames.clear();
        for (const QByteArray& piece : pieces(request, phase)) {
            socket.write(piece);
            socket.flush();
            QCoreApplication::processEvents();
        }
        waitFor([&] { return !in.frames.empty(); });
        return in.frames;
    };
    const fullread::PcImage pc = fullread::Run(exchange, false);
    ASSERT_FALSE(::testing::Test::HasFailure());
    fullread::ExpectMatches(pc, box);
    EXPECT_EQ(pc.modeNames[7], QStringLiteral("Over TCP"));

    // A write changes the box, and the box answers the next client too.
    EXPECT_EQ(exchange(Packet::BuildShortPacket(0xB7, 0x0300, 120)).front(), QByteArray::fromHex("EEBB"));
    EXPECT_EQ(box.image().get(3, 0), 120);
    socket.disconnectFromHost();
    ASSERT_TRUE(waitFor([&] { return !server.hasClient(); }));

    QTcpSocket again;
    FrameCollector in2;
    QObject::connect(&again, &QTcpSocket::readyRead, [&] { in2.assembler.feed(again.readAll()); });
    again.connectToHost(QHostAddress(QHostAddress::LocalHost), server.port());
    ASSERT_TRUE(waitFor([&] { return again.state() == QAbstractSocket::ConnectedState && server.hasClient(); }));
    // Half a packet, then the rest: the new connection starts with a clean assembler.
    again.write(Packet::BuildBulkReadRequest(3, 0));
    ASSERT_TRUE(waitFor([&] { return !in2.frames.empty(); }));
    EXPECT_EQ(uint8_t(Packet::PayloadOf(in2.frames[0])[0]), 120);
}

TEST(SimTcpServer, NewClientReplacesTheOldAndDelayIsApplied)
{
    app();
    EmulatedBox box;
    box.faults().delayMs = 30;
    SimTcpServer server(box);
    ASSERT_TRUE(server.listen(QHostAddress(QHostAddress::LocalHost), 0));
    QTcpSocket first, second;
    first.connectToHost(QHostAddress(QHostAddress::LocalHost), server.port());
    ASSERT_TRUE(waitFor([&] { return server.hasClient(); }));
    first.write(Packet::BuildAckSignPacket(Packet::LinkProbe).left(4));  // half a packet
    second.connectToHost(QHostAddress(QHostAddress::LocalHost), server.port());
    ASSERT_TRUE(waitFor([&] { return first.state() == QAbstractSocket::UnconnectedState; }));
    ASSERT_TRUE(waitFor([&] { return second.state() == QAbstractSocket::ConnectedState; }));
    QByteArray got;
    QObject::connect(&second, &QTcpSocket::readyRead, [&] { got += second.readAll(); });
    second.write(Packet::BuildAckSignPacket(Packet::LinkProbe));
    // No answer at once (delay), then the ack; the half packet of the old
    // client did not spoil the new stream.
    QCoreApplication::processEvents();
    EXPECT_TRUE(got.isEmpty());
    ASSERT_TRUE(waitFor([&] { return got.size() >= 2; }));
    EXPECT_EQ(got, QByteArray::fromHex("EEBB"));
}

// A client that keeps asking for whole modules and never reads the
// answers: the server drops it once 64 KiB wait for it, instead of growing.
// A client that reads is served as before.
TEST(SimTcpServer, ClientThatDoesNotReadIsDisconnected)
{
    app();
    EmulatedBox box;
    SimTcpServer server(box);
    QStringList lines;
    server.log = [&](const QString& l) { lines << l; };
    int dropped = 0;
    QObject::connect(&server, &SimTcpServer::clientDropped, [&] { ++dropped; });
    ASSERT_TRUE(server.listen(QHostAddress(QHostAddress::LocalHost), 0));

    QTcpSocket greedy;
    greedy.setReadBufferSize(1);  // takes nothing from the connection
    greedy.connectToHost(QHostAddress(QHostAddress::LocalHost), server.port());
    ASSERT_TRUE(waitFor([&] { return greedy.state() == QAbstractSocket::ConnectedState && server.hasClient(); }));
    QByteArray burst;
    for (int i = 0; i < 100; ++i)
        burst += Packet::BuildShortPacket(Packet::WRModeRead, Packet::CmdBulkRead, uint16_t(3));
    qint64 sent = 0;
    const qint64 cap = 64LL * 1024 * 1024;  // far beyond what the socket buffers hold
    while (dropped == 0 && greedy.state() == QAbstractSocket::ConnectedState && sent < cap) {
        greedy.write(burst);
        sent += burst.size();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    ASSERT_EQ(dropped, 1) << sent << " bytes of requests sent";
    EXPECT_FALSE(server.hasClient());
    EXPECT_EQ(lines.filter("takes none of the").size(), 1);
    greedy.abort();

    QTcpSocket reader;
    reader.connectToHost(QHostAddress(QHostAddress::LocalHost), server.port());
    ASSERT_TRUE(waitFor([&] { return reader.state() == QAbstractSocket::ConnectedState && server.hasClient(); }));
    QByteArray got;
    QObject::connect(&reader, &QTcpSocket::readyRead, [&] { got += reader.readAll(); });
    reader.write(Packet::BuildAckSignPacket(Packet::LinkProbe));
    ASSERT_TRUE(waitFor([&] { return got.size() >= 2; }));
    EXPECT_EQ(got, QByteArray::fromHex("EEBB"));
}

TEST(SimTcpServer, AnnounceSendsTheBoxsOwnPackets)
{
    app();
    EmulatedBox box;
    SimTcpServer server(box);
    server.setAnnounceOnConnect(true);
    ASSERT_TRUE(server.listen(QHostAddress(QHostAddress::LocalHost), 0));
    QTcpSocket socket;
    FrameCollector in;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { in.assembler.feed(socket.readAll()); });
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), server.port());
    ASSERT_TRUE(waitFor([&] { return in.frames.size() >= 3; }));
    EXPECT_EQ(in.frames[0], box.identityPacket());
    EXPECT_EQ(in.frames[1], box.managerPasswordPacket());
    ASSERT_EQ(Packet::AddressOf(in.frames[2]), Packet::CmdProbe);  // echo request
    // The PC returns the payload unchanged under 0x1E17; the box keeps it.
    const QByteArray payload = Packet::PayloadOf(in.frames[2]).toByteArray();
    EXPECT_FALSE(payload.isEmpty());
    socket.write(Packet::BuildPacket(Packet::WRModeWrite, Packet::CmdEcho, payload));
    ASSERT_TRUE(waitFor([&] { return !box.lastEcho().isEmpty(); }));
    EXPECT_EQ(box.lastEcho(), payload);
}

// Opens the slave side of the pty the way a serial port is opened.
int openSlave(const QString& path)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        termios tio {};
        tcgetattr(fd, &tio);
        cfmakeraw(&tio);
        tcsetattr(fd, TCSANOW, &tio);
    }
    return fd;
}

void readAvailable(int fd, FrameCollector& in)
{
    char buf[512];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            return;
        in.assembler.feed(QByteArrayView(buf, n));
    }
}

TEST(SimPty, FullReadOverAPseudoTerminal)
{
    app();
    EmulatedBox box;
    box.setHintModeName(4, QStringLiteral("Over pty"));
    SimPty pty(box);
    ASSERT_TRUE(pty.open()) << pty.errorString().toStdString();
    ASSERT_TRUE(pty.slavePath().startsWith(QStringLiteral("/dev/")));

    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("qd5-tty"));
    ASSERT_TRUE(pty.createLink(link)) << pty.errorString().toStdString();
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), pty.slavePath());

    // Open through the link, as a user would with --link.
    const int fd = openSlave(link);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    FrameCollector in;
    int phase = 0;
    auto exchange = [&](const QByteArray& request) {
        in.frames.clear();
        for (const QByteArray& piece : pieces(request, phase)) {
            EXPECT_EQ(::write(fd, piece.constData(), size_t(piece.size())), piece.size());
            QCoreApplication::processEvents();
        }
        waitFor([&] {
            readAvailable(fd, in);
            return !in.frames.empty();
        });
        return in.frames;
    };
    const fullread::PcImage pc = fullread::Run(exchange, false);
    ASSERT_FALSE(::testing::Test::HasFailure());
    fullread::ExpectMatches(pc, box);
    EXPECT_EQ(pc.hintNames[4], QStringLiteral("Over pty"));

    // Close and reopen: the box is still there, with a clean assembler.
    EXPECT_TRUE(pty.hasPeer());
    EXPECT_EQ(::write(fd, "\xF5\xC0", 2), 2);
    ::close(fd);
    ASSERT_TRUE(waitFor([&] { return !pty.hasPeer(); }));
    const int fd2 = openSlave(pty.slavePath());
    ASSERT_GE(fd2, 0);
    FrameCollector in2;
    const QByteArray probe = Packet::BuildAckSignPacket(Packet::LinkProbe);
    ASSERT_EQ(::write(fd2, probe.constData(), size_t(probe.size())), probe.size());
    ASSERT_TRUE(waitFor([&] {
        readAvailable(fd2, in2);
        return !in2.frames.empty();
    }));
    EXPECT_EQ(in2.frames[0], QByteArray::fromHex("EEBB"));
    ::close(fd2);

    pty.close();
    EXPECT_FALSE(QFileInfo(link).isSymLink());  // the link goes with the pty
}

TEST(SimPty, LinkNeverReplacesARegularFile)
{
    app();
    EmulatedBox box;
    SimPty pty(box);
    ASSERT_TRUE(pty.open());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("precious"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    EXPECT_FALSE(pty.createLink(path));
    EXPECT_FALSE(pty.errorString().isEmpty());
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    // An old symlink is replaced.
    const QString old = dir.filePath(QStringLiteral("old"));
    ASSERT_TRUE(QFile::link(path, old));
    EXPECT_TRUE(pty.createLink(old));
    EXPECT_EQ(QFileInfo(old).symLinkTarget(), pty.slavePath());
}

} // namespace

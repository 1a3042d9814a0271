/*
 * Serves one emulated box to one TCP client at a time. Incoming bytes pass through a
 * per-connection assembler whose sink hands each packet to the box, and the box's answers go back
 * through DeliverAnswers and then writeFrames. Every change of client (new, gone, dropped, closed)
 * bumps m_generation, and the new current generation is what deliver passes along with each batch
 * of answers. writeFrames disconnects a client whose unsent output would pass
 * kMaxClientPendingBytes.
 */
#include "device/SimTcpServer.h"

#include "device/AnswerDelivery.h"
#include "link/PacketLog.h"

#include <QTimer>

namespace {
// Payload of the echo request sent on connect; the client returns it under
// 0x1E17 (see EmulatedBox::lastEcho()).
const QByteArray kAnnounceEcho = QByteArray::fromHex("5A01");
} // namespace

SimTcpServer::SimTcpServer(EmulatedBox& box, QObject* parent)
    : QObject(parent)
    , m_box(box)
{
    // Each complete packet is logged, handed to the box, and the box's answers are sent back at
    // once or after its delay fault.
    m_assembler.setSink({[this](const QByteArray& packet) {
                             if (log)
                                 log(QStringLiteral("tcp <- ") + PacketLog::Describe(packet));
                             deliver(m_box.receivePacket(packet));
                         },
                         {}});
    connect(&m_server, &QTcpServer::newConnection, this, &SimTcpServer::onNewConnection);
}

SimTcpServer::~SimTcpServer() { close(); }

bool SimTcpServer::listen(const QHostAddress& address, quint16 port)
{
    return m_server.listen(address, port);
}

void SimTcpServer::close()
{
    // m_client is cleared and its signals cut before abort(), so the disconnected signal that
    // abort() may raise never reaches onClientGone; deleteLater defers deletion to the event loop.
    m_server.close();
    if (m_client) {
        QTcpSocket* c = m_client;
        m_client = nullptr;
        ++m_generation;
        c->disconnect(this);
        c->abort();
        c->deleteLater();
    }
}

void SimTcpServer::onNewConnection()
{
    // All pending connections are drained; each one replaces the previous, so only the last stays
    // connected.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        if (m_client) {
            if (log)
                log(QStringLiteral("tcp: a new client replaces the connected one"));
            QTcpSocket* old = m_client;
            old->disconnect(this);
            old->abort();
            old->deleteLater();
        }
        m_client = socket;
        // Disables Nagle's algorithm so small answer frames leave without waiting to be combined.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        ++m_generation;
        // Bytes left over from the previous client must not be prefixed to the new client's first
        // packet.
        m_assembler.reset();
        connect(socket, &QTcpSocket::readyRead, this, &SimTcpServer::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &SimTcpServer::onClientGone);
        if (log)
            log(QStringLiteral("tcp: client %1:%2 connected").arg(socket->peerAddress().toString()).arg(socket->peerPort()));
        emit clientConnected();
        // Sent in this order: identity, manager password, then the echo request whose payload the
        // client returns.
        if (m_announce)
            writeFrames({m_box.identityPacket(), m_box.managerPasswordPacket(), m_box.echoRequestPacket(kAnnounceEcho)});
    }
}

void SimTcpServer::onReadyRead()
{
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    // Signals from a socket that was already replaced or dropped are ignored.
    if (!socket || socket != m_client)
        return;
    m_assembler.feed(socket->readAll());
}

void SimTcpServer::onClientGone()
{
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    if (!socket || socket != m_client)
        return;
    m_client = nullptr;
    ++m_generation;
    m_assembler.reset();
    socket->deleteLater();
    if (log)
        log(QStringLiteral("tcp: client disconnected"));
    emit clientDisconnected();
}

void SimTcpServer::deliver(std::vector<QByteArray> answers)
{
    DeliverAnswers(this, m_box.faults().delayMs, m_generation, std::move(answers),
                   [this](const std::vector<QByteArray>& frames) { writeFrames(frames); });
}

void SimTcpServer::dropClient()
{
    QTcpSocket* c = m_client;
    if (!c)
        return;
    if (log)
        log(QStringLiteral("tcp: the client takes none of the %1 bytes waiting for it: disconnected")
                .arg(c->bytesToWrite()));
    m_client = nullptr;
    // Emits clientDropped before clientDisconnected, so listeners of both see the drop first.
    ++m_generation;  // the assembler is reset when the next client comes
    c->disconnect(this);
    c->abort();
    c->deleteLater();
    emit clientDropped();
    emit clientDisconnected();
}

void SimTcpServer::writeFrames(const std::vector<QByteArray>& frames)
{
    for (const QByteArray& f : frames) {
        if (!m_client)
            return;
        // Example: 60000 bytes still unsent plus a 6000-byte frame is 66000, above 65536, so the
        // client is dropped and the rest of the frames are discarded.
        if (m_client->bytesToWrite() + f.size() > kMaxClientPendingBytes) {
            dropClient();
            return;
        }
        if (log)
            log(QStringLiteral("tcp -> ") + PacketLog::Describe(f));
        m_client->write(f);
    }
}

// Goes through the same pending-bytes check as answers, so it can also drop the client.
void SimTcpServer::sendUnsolicited(const QByteArray& frame) { writeFrames({frame}); }

/*
 * Implements the TCP link by wiring QTcpSocket signals to the Transport signals in the
 * constructor. Bytes read from the socket go out as received(). A completed connect first writes
 * the packets held while connecting, then raises opened(). open() parses the target, closes any
 * earlier connection and starts an asynchronous connect. write() sends while connected, holds
 * packets while connecting, and drops the link once unsent socket bytes would pass
 * kMaxPendingOutput. close() sets m_closing around abort(), so the disconnect it causes raises
 * closed() but not lost().
 */
#include "link/TcpTransport.h"

#include <QElapsedTimer>

#include <utility>

// Splits at the last colon so an IPv6 host keeps its inner colons: "[::1]:8899" gives host "::1"
// and port 8899. A colon at index 0 (no host) or no colon at all fails.
std::optional<TcpTransport::Endpoint> TcpTransport::parseTarget(const QString& target)
{
    const QString t = target.trimmed();
    const qsizetype colon = t.lastIndexOf(u':');
    if (colon <= 0)
        return std::nullopt;
    QString host = t.left(colon).trimmed();
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    const uint port = t.mid(colon + 1).trimmed().toUInt(&ok, 10);
    // The range check runs on the unsigned value before the cast to quint16, so 70000 is rejected
    // rather than wrapped.
    if (host.isEmpty() || !ok || port < 1 || port > 65535)
        return std::nullopt;
    return Endpoint {host, quint16(port)};
}

TcpTransport::TcpTransport(QObject* parent) : Transport(parent)
{
    connect(&m_socket, &QTcpSocket::readyRead, this, [this] {
        const QByteArray bytes = m_socket.readAll();
        if (!bytes.isEmpty())
            emit received(bytes);
    });
    connect(&m_socket, &QTcpSocket::connected, this, [this] {
        // What was written while connecting goes first, in order.
        const QList<QByteArray> pending = std::exchange(m_pending, {});
        // std::exchange has already emptied m_pending, so the held packets are written exactly
        // once.
        for (const QByteArray& packet : pending)
            m_socket.write(packet);
        emit historyLine(QStringLiteral("TCP: connected to %1:%2")
                             .arg(m_socket.peerName())
                             .arg(m_socket.peerPort()));
        emit opened();
    });
    connect(&m_socket, &QTcpSocket::disconnected, this, [this] {
        // closed() comes first. m_closing is true only inside close(), so a disconnect started by
        // the other side also raises lost().
        emit closed();
        if (!m_closing)
            emit lost(QStringLiteral("TCP: the box closed the connection"));
    });
    // Every socket error ends here and goes no further than the history (a
    // closed connection is reported as lost() instead).
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (e != QAbstractSocket::RemoteHostClosedError)
            emit historyLine(QStringLiteral("TCP: ") + m_socket.errorString());
    });
    connect(&m_socket, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState s) {
        // After close() this finds the list already empty; after a failed lookup or connect it
        // drops packets no connection will carry.
        if (s == QAbstractSocket::UnconnectedState)
            m_pending.clear();  // the connect failed: nothing will carry them
    });
}

TcpTransport::~TcpTransport()
{
    // Signals are blocked before abort() so that tearing down the socket raises no closed() or
    // lost() from a half-destroyed transport.
    m_socket.blockSignals(true);
    m_socket.abort();
}

bool TcpTransport::open(const QString& target)
{
    const auto endpoint = parseTarget(target);
    if (!endpoint) {
        emit historyLine(QStringLiteral("TCP: \"%1\" is not a host and port (the port must be a "
                                        "whole number from 1 to 65535)")
                             .arg(target));
        return false;
    }
    // Closing first ends any old connection without lost() and drops packets held for it.
    close();
    m_socket.connectToHost(endpoint->host, endpoint->port);
    return true;
}

bool TcpTransport::connecting() const
{
    const auto s = m_socket.state();
    return s == QAbstractSocket::HostLookupState || s == QAbstractSocket::ConnectingState;
}

bool TcpTransport::isOpen() const
{
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

void TcpTransport::close()
{
    m_pending.clear();
    // m_closing brackets abort() because the disconnected handler runs inside it.
    m_closing = true;
    m_socket.abort();
    m_closing = false;
}

void TcpTransport::drop(const QString& reason)
{
    close();
    emit lost(reason);
}

void TcpTransport::write(const QByteArray& packet)
{
    if (isOpen()) {
        // For example, 60000 bytes waiting plus a 6000-byte packet exceeds 65536: the connection
        // is dropped and this packet is not written.
        if (m_socket.bytesToWrite() + packet.size() > kMaxPendingOutput) {
            drop(QStringLiteral("TCP: %1 bytes wait to be sent and the box takes none: "
                                "connection dropped")
                     .arg(m_socket.bytesToWrite()));
            return;
        }
        m_socket.write(packet);
    } else if (connecting() && m_pending.size() < kMaxPendingPackets) {
        m_pending.append(packet);
    }
}

void TcpTransport::flush(int msecs)
{
    QElapsedTimer clock;
    clock.start();
    // Each wait gets only the time still left. The loop stops when nothing waits, the time is
    // spent, or waitForBytesWritten fails.
    while (m_socket.bytesToWrite() > 0 && clock.elapsed() < msecs
           && m_socket.waitForBytesWritten(int(msecs - clock.elapsed()))) {
    }
}

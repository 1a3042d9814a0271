#pragma once
// TcpTransport: the link to a network bridge in front of the box.
//
// open("host:port") drops any connection and starts an asynchronous connect;
// a connect that fails simply yields no answer (the search moves on).
// Socket errors are never raised: each becomes one history line.  Received
// bytes are passed on as they arrive; the receive path reassembles them.
//
// Packets written while the connect is still under way are held (at most
// kMaxPendingPackets of them) and sent, in order, the moment the socket
// connects, so the search probe written right after open() reaches the box.
// They are dropped when the transport is closed or reopened, or when the
// connect fails.
//
// The box closing the connection raises lost(); so does a box that stops
// reading: once kMaxPendingOutput bytes wait in the socket, the connection is
// dropped.

#include "link/Transport.h"

#include <QList>
#include <QTcpSocket>
#include <optional>

constexpr const char* kDefaultTcpHost = "127.0.0.1";
constexpr quint16 kDefaultTcpPort = 8899;

class TcpTransport : public Transport {
    Q_OBJECT
public:
    struct Endpoint {
        QString host;
        quint16 port = 0;
    };
    // "host:port", "[v6-host]:port"; the port must be a whole number in
    // 1..65535 and the host non-empty.
    static std::optional<Endpoint> parseTarget(const QString& target);
    static QString formatTarget(const QString& host, const QString& port) { return host + u':' + port; }

    explicit TcpTransport(QObject* parent = nullptr);
    ~TcpTransport() override;

    LinkType linkType() const override { return LinkType::Tcp; }
    bool open(const QString& target) override;
    // Connected (a connect in progress is not yet open).
    bool isOpen() const override;
    void close() override;
    static constexpr int kMaxPendingPackets = 16;

    // Sends while connected; holds the packet while a connect is under way
    // (beyond kMaxPendingPackets it is dropped); drops it otherwise.
    void write(const QByteArray& packet) override;
    void flush(int msecs) override;

    // Packets held for the connect under way.
    int pendingPackets() const { return int(m_pending.size()); }

    QTcpSocket& socket() { return m_socket; }

    // Bytes written and not yet taken by the operating system.
    qint64 bytesWaiting() const { return m_socket.bytesToWrite(); }

private:
    bool connecting() const;
    // Closes the connection from this side and raises lost(reason).
    void drop(const QString& reason);

    QTcpSocket m_socket;
    QList<QByteArray> m_pending;
    bool m_closing = false;  // this side is closing: the disconnect is no loss
};

#pragma once
// The box's end of a real link for transport tests: a loopback TCP server
// and the master side of a pseudo-terminal.

#include "LinkTestSupport.h"

#include <QByteArray>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace linktest {

// The box's end of a link.
class Peer {
public:
    virtual ~Peer() = default;
    // Whatever the PC has sent since the last call.
    virtual QByteArray take() = 0;
    virtual void put(const QByteArray& bytes) = 0;
};

class TcpPeer : public Peer {
public:
    TcpPeer() { m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }
    bool accept(int capMs = 5000)
    {
        if (!linktest::waitUntil([&] { return m_server.hasPendingConnections(); }, capMs))
            return false;
        m_socket.reset(m_server.nextPendingConnection());
        m_socket->setParent(nullptr);
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (m_stopReading)
            m_socket->setReadBufferSize(1);
        return true;
    }
    // A box that takes (almost) nothing from the connection: set before accept().
    void stopReading() { m_stopReading = true; }
    // The box closes the connection.
    void hangUp()
    {
        if (m_socket)
            m_socket->disconnectFromHost();
    }
    QByteArray take() override { return m_socket ? m_socket->readAll() : QByteArray(); }
    void put(const QByteArray& bytes) override
    {
        m_socket->write(bytes);
        m_socket->flush();
    }

private:
    QTcpServer m_server;
    std::unique_ptr<QTcpSocket> m_socket;
    bool m_stopReading = false;
};

class PtyPeer : public Peer {
public:
    PtyPeer()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        termios t {};
        ::tcgetattr(m_master, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(m_master, TCSANOW, &t);
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_slave = QString::fromLocal8Bit(::ptsname(m_master));
    }
    ~PtyPeer() override
    {
        if (m_master >= 0)
            ::close(m_master);
    }
    QString slavePath() const { return m_slave; }
    QByteArray take() override
    {
        QByteArray out;
        char buf[512];
        for (;;) {
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0)
                break;
            out.append(buf, n);
        }
        return out;
    }
    void put(const QByteArray& bytes) override
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0)
                done += n;
            else if (errno != EAGAIN && errno != EINTR)
                return;
        }
    }

private:
    int m_master = -1;
    QString m_slave;
};

} // namespace linktest

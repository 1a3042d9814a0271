#pragma once
// Serves an EmulatedBox over TCP: one client at a time (a new connection
// replaces the old one), the byte stream cut into packets per connection,
// answers written back at once or after the box's delay fault.
//
// A client that sends requests and does not read its answers would make the
// answers pile up in the server; once kMaxClientPendingBytes wait to be sent
// to it, the client is disconnected (clientDropped()).

#include "device/EmulatedBox.h"
#include "link/StreamAssembler.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

class SimTcpServer : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 kDefaultPort = 8899;
    static constexpr qint64 kMaxClientPendingBytes = 64 * 1024;

    explicit SimTcpServer(EmulatedBox& box, QObject* parent = nullptr);
    ~SimTcpServer() override;

    // Port 0 picks a free port (see port()).
    bool listen(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost), quint16 port = kDefaultPort);
    void close();
    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    QHostAddress address() const { return m_server.serverAddress(); }
    QString errorString() const { return m_server.errorString(); }
    bool hasClient() const { return !m_client.isNull(); }

    // Writes a frame the box sends on its own (echo request, manager
    // password, identity) to the connected client, if any.
    void sendUnsolicited(const QByteArray& frame);
    // Send the identity, manager password and echo request packets (the
    // packets a box sends on its own) to every new client.
    void setAnnounceOnConnect(bool on) { m_announce = on; }

    // One line per packet in either direction, when set.
    std::function<void(const QString&)> log;

signals:
    void clientConnected();
    void clientDisconnected();
    // The client did not take its answers and was disconnected.
    void clientDropped();

private:
    void onNewConnection();
    void onReadyRead();
    void onClientGone();
    // Disconnects the current client from this side.
    void dropClient();
    void deliver(std::vector<QByteArray> answers);
    void writeFrames(const std::vector<QByteArray>& frames);

    EmulatedBox& m_box;
    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    StreamAssembler m_assembler;
    quint64 m_generation = 0;  // bumped per client, so late answers never reach a newer one
    bool m_announce = false;
};

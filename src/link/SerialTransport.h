#pragma once
// SerialTransport: a COM port at 115200 baud, 8 data bits, no parity, one
// stop bit, no flow control, DTR and RTS on.  Received bytes are passed on
// in whatever pieces the port delivers them; the receive path cuts them
// into packets.  Failures never reach the caller as exceptions: opening
// reports false, and every port error becomes a history line.
//
// Opening a port discards whatever input it still holds (bytes a previous
// program left unread would otherwise be taken for the box's answer).  A
// port that goes away raises lost(); so does a box that stops taking bytes:
// once kMaxPendingOutput bytes wait to be sent, the port is closed.

#include "link/Transport.h"

#include <QStringList>
#include <memory>

class QSerialPort;

class SerialTransport : public Transport {
    Q_OBJECT
public:
    static constexpr int kBaudRate = 115200;

    explicit SerialTransport(QObject* parent = nullptr);
    ~SerialTransport() override;

    // The PC's serial ports by name, then each of `extraPaths` not already
    // listed (pseudo-terminals and other paths the platform does not list).
    static QStringList availablePorts(const QStringList& extraPaths = {});

    LinkType linkType() const override { return LinkType::Serial; }
    // Closes a port already open, then opens `portName` (a name such as
    // "COM3" / "ttyUSB0" or a device path).  False on failure.
    bool open(const QString& portName) override;
    bool isOpen() const override;
    void close() override;
    // Written only while the port is open; write errors go to the history.
    void write(const QByteArray& packet) override;
    void flush(int msecs) override;

    QString portName() const { return m_portName; }
    // Bytes written and not yet taken by the port.
    qint64 bytesWaiting() const;

private:
    void drop(const QString& reason);

#ifdef QD5_HAVE_SERIALPORT
    std::unique_ptr<QSerialPort> m_port;
#endif
    QString m_portName;
};

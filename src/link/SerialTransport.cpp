/*
 * Wraps a QSerialPort as a Transport. open() sets the fixed line settings, discards stale input,
 * and emits opened() only on success. readyRead chunks leave as received() in whatever sizes the
 * port gives. Port errors become history lines, except a vanished open port, which drop() closes
 * before emitting lost(). write() closes the port the same way instead of letting the output
 * backlog pass kMaxPendingOutput. Without QD5_HAVE_SERIALPORT the same interface is made of stubs
 * that never open.
 */
#include "link/SerialTransport.h"

#ifdef QD5_HAVE_SERIALPORT
#include <QElapsedTimer>
#include <QSerialPort>
#include <QSerialPortInfo>
#endif

#ifdef QD5_HAVE_SERIALPORT

SerialTransport::SerialTransport(QObject* parent)
    : Transport(parent), m_port(std::make_unique<QSerialPort>())
{
    connect(m_port.get(), &QSerialPort::readyRead, this, [this] {
        const QByteArray bytes = m_port->readAll();
        // A chunk may hold part of a packet or several packets, so empty reads alone are filtered
        // here.
        if (!bytes.isEmpty())
            emit received(bytes);
    });
    connect(m_port.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::NoError)
            return;
        const QString line = QStringLiteral("COM %1: %2").arg(m_portName, m_port->errorString());
        // Clearing lets the next errorString describe only the next error.
        m_port->clearError();
        // The port went away (unplugged adapter): stop using it.
        if (e == QSerialPort::ResourceError && m_port->isOpen())
            drop(line);
        else
            emit historyLine(line);
    });
}

SerialTransport::~SerialTransport()
{
    // With port signals blocked, the handlers above cannot run during teardown. Closing the port
    // directly, not through close(), emits no closed().
    m_port->blockSignals(true);
    if (m_port->isOpen())
        m_port->close();
}

QStringList SerialTransport::availablePorts(const QStringList& extraPaths)
{
    QStringList names;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : ports)
        names << info.portName();
    // Platform names come first. Extra paths follow only if non-empty and not already listed, so
    // "COM3" given twice appears once.
    for (const QString& p : extraPaths) {
        if (!p.isEmpty() && !names.contains(p))
            names << p;
    }
    return names;
}

bool SerialTransport::open(const QString& portName)
{
    // Closing first emits closed() if another port was open.
    close();
    m_portName = portName;
    m_port->setPortName(portName);
    m_port->setBaudRate(kBaudRate);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    // Blocking signals keeps a failed open from reaching the error handler, so the failure yields
    // the single history line below. The error text is read before clearError() empties it.
    m_port->blockSignals(true);
    const bool ok = m_port->open(QIODevice::ReadWrite);
    const QString why = m_port->errorString();
    m_port->clearError();
    m_port->blockSignals(false);
    if (!ok) {
        emit historyLine(QStringLiteral("COM %1: cannot open the port: %2").arg(portName, why));
        return false;
    }
    // Input left in the port from before (a previous program's unread
    // answers) is not the box's answer to anything we send.
    m_port->clear(QSerialPort::Input);
    // Pseudo-terminals and some adapters have no modem lines; the port is
    // usable all the same, so a refusal here is not a failure.
    m_port->blockSignals(true);
    // These calls run with signals blocked, and clearError() discards any refusal, so a port
    // without modem lines still counts as opened.
    m_port->setDataTerminalReady(true);
    m_port->setRequestToSend(true);
    m_port->clearError();
    m_port->blockSignals(false);
    emit opened();
    return true;
}

bool SerialTransport::isOpen() const
{
    return m_port->isOpen();
}

void SerialTransport::close()
{
    // closed() is emitted only when a port was really open, so repeated close() calls are silent.
    if (!m_port->isOpen())
        return;
    m_port->close();
    emit closed();
}

void SerialTransport::drop(const QString& reason)
{
    // Listeners see closed() before lost().
    close();
    emit lost(reason);
}

qint64 SerialTransport::bytesWaiting() const
{
    return m_port->isOpen() ? m_port->bytesToWrite() : 0;
}

void SerialTransport::write(const QByteArray& packet)
{
    if (!m_port->isOpen())
        return;
    // The packet that would push the backlog past the limit is never written: the port is closed
    // instead, and lost() carries the byte count.
    if (m_port->bytesToWrite() + packet.size() > kMaxPendingOutput) {
        drop(QStringLiteral("COM %1: %2 bytes wait to be sent and the box takes none: port closed")
                 .arg(m_portName)
                 .arg(m_port->bytesToWrite()));
        return;
    }
    m_port->write(packet);
}

#else // no Qt SerialPort: the link exists but never opens

SerialTransport::SerialTransport(QObject* parent) : Transport(parent) {}
SerialTransport::~SerialTransport() = default;
// The stub returns the extra paths as given, without filtering empties or duplicates.
QStringList SerialTransport::availablePorts(const QStringList& extraPaths) { return extraPaths; }
bool SerialTransport::open(const QString& portName)
{
    // The name is kept so portName() still reports what was asked for.
    m_portName = portName;
    emit historyLine(QStringLiteral("COM %1: serial ports are not available in this build").arg(portName));
    return false;
}
bool SerialTransport::isOpen() const { return false; }
void SerialTransport::close() {}
void SerialTransport::write(const QByteArray&) {}
qint64 SerialTransport::bytesWaiting() const { return 0; }
void SerialTransport::drop(const QString&) {}

#endif

void SerialTransport::flush(int msecs)
{
    QElapsedTimer clock;
    clock.start();
    // The loop body is empty: each wait gets only the time left, so with msecs 100 and 40 already
    // spent the next wait is 60. It stops once all bytes are taken, the time is used up, the port
    // closes or a wait fails.
    while (m_port && m_port->isOpen() && m_port->bytesToWrite() > 0 && clock.elapsed() < msecs
           && m_port->waitForBytesWritten(int(msecs - clock.elapsed()))) {
    }
}

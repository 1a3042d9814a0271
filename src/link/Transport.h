#pragma once
// A transport only moves bytes between the PC and the box.  The protocol
// (stream assembly, incoming handling, the session) subscribes to it.
//
// Serial and TCP deliver arbitrary chunks of the byte stream; USB HID
// delivers the data bytes of one input report per `received` signal.
//
// A link that ends without being closed from this side (the box closed the
// connection, the port went away, or the box stopped taking what is sent)
// raises lost(reason) once, after the transport has closed itself.  Bytes
// waiting to be sent are bounded by kMaxPendingOutput per transport: a box
// that does not read cannot make the program grow; past the bound the link
// is dropped as lost.  (USB HID writes each report at once and keeps none.)

#include "link/LinkTypes.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class Transport : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxPendingOutput = 64 * 1024;

    using QObject::QObject;
    ~Transport() override = default;

    virtual LinkType linkType() const = 0;
    // Serial: target is the port name or path; opening is synchronous and
    // returns false on failure (with a history line).  TCP: target is
    // "host:port"; starts an asynchronous connect and returns false only
    // when the target cannot be used (a port that is not a whole number in
    // 1..65535), with a history line.  USB HID: the device is chosen by
    // discovery; open() returns whether a device is held.
    virtual bool open(const QString& target) = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    // Writes one packet as built by the packet codec.  The USB HID
    // transport wraps it into an output report; the others send it as is.
    // Writing while closed does nothing.
    virtual void write(const QByteArray& packet) = 0;
    // Waits at most msecs for what was written to leave (the program is
    // about to end and with it the event loop that sends it).  Nothing to do
    // for links that write at once.
    virtual void flush(int msecs) { (void)msecs; }

signals:
    void received(const QByteArray& bytes);
    // A line for the link history ("WRITE ERROR: ...", "Removal of ...").
    void historyLine(const QString& line);
    void opened();
    void closed();
    // The link ended from the other side or was dropped (see above); the
    // transport is closed by now.  `reason` is one line for the history.
    void lost(const QString& reason);
    // Raised by the USB HID transport only: discovery chose a matching device
    // (the session switches to USB HID and connects), or the first scan
    // without one happened (raised once per program run).
    void deviceChosen();
    void deviceNotFound();
};

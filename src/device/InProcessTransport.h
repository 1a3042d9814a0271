#pragma once
// A Transport of a chosen link type wired to an EmulatedBox in the same
// process.  write() hands the packet to the box (over USB HID wrapped into an
// output report); the box's answers wait until deliver() hands them to the
// receive path, so a test decides exactly when the box "answers" - between
// two ticks, as a real box would.  With automatic delivery the answers are
// posted to the event loop instead (programs and demos).
//
// Serial: open(name) succeeds for every name in ports(); the box hangs on
// boxPort() only, so probes on the other ports go unanswered.
// TCP: open() starts a "connection" that is there at once when reachable.
// USB HID: held while attached (setAttached); discovery signals are raised
// by announce().

#include "device/EmulatedBox.h"
#include "link/Transport.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <deque>

class InProcessTransport : public Transport {
    Q_OBJECT
public:
    InProcessTransport(LinkType link, EmulatedBox& box, QObject* parent = nullptr);

    LinkType linkType() const override { return m_link; }
    bool open(const QString& target) override;
    bool isOpen() const override { return m_open; }
    void close() override;
    void write(const QByteArray& packet) override;

    // Hands every waiting answer to the receive path; returns how many.
    int deliver();
    int pendingAnswers() const { return int(m_pending.size()); }
    // Post answers to the event loop instead of waiting for deliver().
    void setAutoDeliver(bool on) { m_autoDeliver = on; }
    // Split every stream answer into pieces of this many bytes (0: whole).
    void setChunkSize(int bytes) { m_chunkSize = bytes; }
    // A frame the box sends on its own (echo request, identity).
    void injectFromBox(const QByteArray& frame);
    // The box ends the link from its side (closes the connection): the
    // transport closes and raises lost(reason).
    void dropFromBox(const QString& reason);

    // Serial: the ports that can be opened and the one the box hangs on.
    void setPorts(const QStringList& ports, const QString& boxPort);
    QStringList ports() const { return m_ports; }
    QString boxPort() const { return m_boxPort; }
    QString openedTarget() const { return m_target; }
    int openCount() const { return m_openCount; }
    // TCP: whether a connection reaches the box.
    void setReachable(bool on) { m_reachable = on; }
    // USB HID: a device is held (open) while attached.
    void setAttached(bool on);
    // USB HID discovery outcome: deviceChosen() when attached, else deviceNotFound().
    void announce();

    // Packets written while the box was reachable, as the PC built them.
    const QList<QByteArray>& written() const { return m_written; }
    // Every packet written, reachable or not.
    const QList<QByteArray>& allWritten() const { return m_allWritten; }
    void clearWritten() { m_written.clear(); m_allWritten.clear(); }

    EmulatedBox& box() { return m_box; }

private:
    bool connectedToBox() const;
    void queueAnswer(const QByteArray& frame);

    LinkType m_link;
    EmulatedBox& m_box;
    bool m_open = false;
    bool m_autoDeliver = false;
    bool m_deliveryPosted = false;
    bool m_reachable = true;
    int m_chunkSize = 0;
    int m_openCount = 0;
    QString m_target;
    QStringList m_ports;
    QString m_boxPort;
    std::deque<QByteArray> m_pending;
    QList<QByteArray> m_written;
    QList<QByteArray> m_allWritten;
};

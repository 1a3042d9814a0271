#pragma once
// Serves an EmulatedBox on a pseudo-terminal, as if the box hung on a serial
// port: the PC opens the slave side (its path is slavePath(), or a symlink
// made by createLink()) and talks to it like to any serial port.
//
// The master side is in raw mode, so no byte is echoed or translated.  While
// no program holds the slave open, reads on the master fail; the pty then
// stops listening and checks every 100 ms whether a program has opened the
// slave again, which keeps the event loop from spinning.

#include "device/EmulatedBox.h"
#include "link/StreamAssembler.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QSocketNotifier;

class SimPty : public QObject {
    Q_OBJECT
public:
    static constexpr int kPeerCheckMs = 100;

    explicit SimPty(EmulatedBox& box, QObject* parent = nullptr);
    ~SimPty() override;

    // How often a pty without a peer looks for one (kPeerCheckMs unless
    // set).  A link run faster than the box's pace wants it as much faster.
    void setPeerCheckInterval(int ms) { m_peerCheck.setInterval(ms > 0 ? ms : kPeerCheckMs); }

    // Creates the pseudo-terminal; false with errorString() on failure.
    bool open();
    // Closes it and removes the symlink made by createLink().
    void close();
    bool isOpen() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }
    QString errorString() const { return m_error; }
    // True while a program holds the slave open (as far as the pty has
    // noticed: opening and closing are seen within about 100 ms).
    bool hasPeer() const;

    // Makes linkPath a symlink to the slave.  An existing symlink there is
    // replaced; any other existing file is left alone and reported.
    bool createLink(const QString& linkPath);
    QString linkPath() const { return m_linkPath; }

    void sendUnsolicited(const QByteArray& frame);

    std::function<void(const QString&)> log;

private:
    void onReadable();
    void checkPeer();
    void deliver(std::vector<QByteArray> answers);
    void writeFrames(const std::vector<QByteArray>& frames);

    EmulatedBox& m_box;
    int m_master = -1;
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_peerCheck;
    QString m_slavePath;
    QString m_linkPath;
    QString m_error;
    StreamAssembler m_assembler;
    quint64 m_generation = 0;
};

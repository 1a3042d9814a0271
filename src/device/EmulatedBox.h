#pragma once
// The emulated box: a pure core that takes the bytes the PC sends and
// returns the bytes the box answers.  It keeps its own parameter image and
// 16 + 16 named mode slots, and can misbehave on purpose for tests.
//
// Over serial and TCP the input is a byte stream, cut into packets with the
// same StreamAssembler the PC uses; each answer is one frame.  Over USB HID
// every call carries one output report (report ID 0 + 64 bytes) and every
// answer is the 64 data bytes of one input report.

#include "link/StreamAssembler.h"
#include "model/ParameterStore.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class EmulatedBox {
public:
    enum class Framing { Stream, HidReports };

    struct Faults {
        bool silent = false;            // answer nothing at all
        int dropAckEvery = 0;           // drop every Nth DeviceAck (0: never)
        int corruptEvery = 0;           // corrupt the checksum of every Nth answer packet
        bool shortAnswers = false;      // cut answer packets short
        int delayMs = 0;                // the serving wrapper delays answers (the core ignores it)
        bool ignoreHeartbeats = false;  // stop answering heartbeats
        bool ignoreWrites = false;      // acknowledge parameter writes without storing them
        // The Nth answer to a bulk read (0x1E10, counting from 1; 0: none)
        // goes out with its payload cut off: header and checksum only, the
        // length byte still promising the values.
        int shortAnswerAt = 0;
        // Every answer to a read carries an empty payload (a well-formed
        // packet whose length byte says so).
        bool emptyPayload = false;
    };

    explicit EmulatedBox(Framing framing = Framing::Stream);
    EmulatedBox(const EmulatedBox&) = delete;
    EmulatedBox& operator=(const EmulatedBox&) = delete;

    // Bytes from the PC; returns the answers in the order the box sends them.
    std::vector<QByteArray> receive(QByteArrayView bytes);
    // One complete packet, already cut from a stream by a caller that keeps
    // its own StreamAssembler (one per connection, so that several links can
    // share the box's state).  Answers are framed as for receive().
    std::vector<QByteArray> receivePacket(QByteArrayView packet);
    // Drops any partial packet held by receive()'s assembler (a new client).
    void restartStream() { m_assembler.reset(); }

    // A packet in the box's framing: as it is over a stream, padded to the
    // 64 data bytes of an input report over USB HID.
    QByteArray frame(QByteArrayView packet) const;

    // Packets the box sends on its own.
    QByteArray echoRequestPacket(QByteArrayView payload) const;
    QByteArray managerPasswordPacket() const;
    QByteArray identityPacket() const;

    // Back to factory values, mode slots and names included; the counters
    // start again from 0.  The faults stay as they are set.
    void factoryReset();

    Faults& faults() { return m_faults; }
    ParameterImage& image() { return m_image; }
    const ParameterImage& image() const { return m_image; }
    Framing framing() const { return m_framing; }

    QString modeName(int slot) const;
    QString hintModeName(int slot) const;
    void setModeName(int slot, const QString& name);
    void setHintModeName(int slot, const QString& name);
    QString panelPassword() const { return m_panelPassword; }
    void setPanelPassword(const QString& p) { m_panelPassword = p; }
    QString managerPassword() const { return m_managerPassword; }
    QByteArray identity() const { return m_identity; }
    // The echo payload last returned by the PC under 0x1E17.
    QByteArray lastEcho() const { return m_lastEcho; }

    // Counters for tests and the log.
    int packetsReceived() const { return m_packetsReceived; }
    int heartbeatsReceived() const { return m_heartbeats; }
    bool disconnectReceived() const { return m_disconnected; }
    // Packets dropped because of a bad header, length or checksum.
    int badPacketsReceived() const { return m_badPackets; }
    int acksSent() const { return m_acksSent; }
    // Answers sent to bulk reads of a module (heartbeats not counted).
    int bulkAnswersSent() const { return m_bulkAnswers; }

    // The image a full mode slot holds (hint slots: modules 22..24 count).
    const ParameterImage& modeImage(int slot) const;
    const ParameterImage& hintModeImage(int slot) const;

    static constexpr int kModeSlots = 16;
    static constexpr int kNameMaxLength = 20;

    // Called for every packet received (for a one-line log).
    std::function<void(const QByteArray& packet)> onPacket;

private:
    void handlePacket(QByteArrayView packet, std::vector<QByteArray>& out);
    void handleRead(int address, QByteArrayView payload, std::vector<QByteArray>& out);
    void handleWrite(int address, QByteArrayView payload, std::vector<QByteArray>& out);
    void answerBulkRead(int module, int firstSlot, std::vector<QByteArray>& out);
    void sendAck(std::vector<QByteArray>& out);
    void sendPacket(QByteArray packet, std::vector<QByteArray>& out);

    Framing m_framing;
    Faults m_faults;
    ParameterImage m_image;
    StreamAssembler m_assembler;
    QString m_panelPassword;
    QString m_managerPassword;
    QByteArray m_identity;
    QByteArray m_lastEcho;
    int m_packetsReceived = 0;
    int m_heartbeats = 0;
    bool m_disconnected = false;
    int m_badPackets = 0;
    int m_acksSent = 0;
    int m_ackCount = 0;     // acks due, dropped ones included (for dropAckEvery)
    int m_answerCount = 0;  // answer packets due (for corruptEvery)
    int m_bulkAnswers = 0;  // bulk-read answers due (for shortAnswerAt)
    bool m_answeringRead = false;  // handleRead() is running (for emptyPayload)
    std::array<QString, 16> m_modeNames;
    std::array<QString, 16> m_hintModeNames;
    std::vector<ParameterImage> m_modeImages;      // 16 full modes
    std::vector<ParameterImage> m_hintModeImages;  // 16 hint modes
    std::vector<QByteArray>* m_pending = nullptr;  // answers of the receive() in progress
};

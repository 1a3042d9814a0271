#pragma once
// Values shared by the receive path, the incoming handler and the link
// session: which link is active, the handshake flags the box's answers raise,
// and what the box has reported about itself.

#include <QString>
#include <array>
#include <cstdint>

// The active transport.  The program starts with USB HID.
enum class LinkType : uint8_t { UsbHid = 0, Serial = 1, Tcp = 2 };

// Bulk-transfer handshake: a step is sent (Waiting), the box answers with an
// acknowledgement or heartbeat reply (Acked) or a packet (FrameIn); silence
// moves through Retry1 and Retry2 to giving up.
enum class TransferState : uint8_t { Idle, Acked, FrameIn, Waiting, Retry1, Retry2 };

// Flags raised by whatever the box sends; the session reads and clears them.
struct LinkFlags {
    bool DeviceAnswered = false;  // the box acknowledged: ends a search
    bool AckReceived = false;     // lets the next queued write go out
    bool FrameError = false;      // the last packet was short or corrupt
    TransferState transferState = TransferState::Idle;

    // A heartbeat reply.
    void raiseAck()
    {
        DeviceAnswered = true;
        AckReceived = true;
        transferState = TransferState::Acked;
    }
    // A DeviceAck.  A packet that came before it since the last transfer
    // tick still counts (FrameIn stays): an acknowledgement behind an
    // answer must not hide the answer from a read.
    void raiseDeviceAck()
    {
        DeviceAnswered = true;
        AckReceived = true;
        if (transferState != TransferState::FrameIn)
            transferState = TransferState::Acked;
    }
};

constexpr int kModeSlotCount = 16;
constexpr int kModeNameMaxLength = 20;

// What the box has told us about itself; empty strings until it reports.
struct DeviceReport {
    std::array<QString, kModeSlotCount> ModeNames;      // full modes, entry n = box slot n
    std::array<QString, kModeSlotCount> HintModeNames;  // hint-EQ modes
    QString PanelPassword;    // up to 4 characters
    QString ManagerPassword;  // up to 6 characters
    QString DeviceId;         // eight upper-case hex digits, the "设备管理码"
    // 1-based index of the name entry the next name packet fills (0: none);
    // the bulk transfer sets it before each name request.
    int NameIndex = 0;
};

#pragma once
// HandleIncoming: everything the box sends ends here, one packet or one
// acknowledgement per call.  It checks length and checksum, applies
// parameter values to the ParameterStore, names and passwords to the
// DeviceReport, answers an echo request at once, and raises the LinkFlags
// the session waits on.  It keeps no state of its own between calls.
//
// What counts as a packet (b[i] = byte i, L = bytes received, n = b[2]):
//   - the packet is n + 3 bytes long; on USB HID the rest of the report is
//     padding, on serial and TCP the stream assembler has cut it exactly;
//   - fewer bytes than that, a length byte below 4, or a payload too short
//     for a field the packet's kind needs (the heartbeat's byte 16, the four
//     identity bytes, a status value) make it short: FrameError and the
//     notice "数据包丢失数据"; nothing is read past the bytes received;
//   - a wrong checksum sets FrameError; the notice "数据包丢失数据 校验字不正确！"
//     is shown on USB HID only.
// A notice is never shown from inside the handler: it is handed to the
// notice poster (the link stack queues it on the event loop), so the
// receive path returns first and the link goes on behind the modal notice,
// taking in the answers to the transfer's retries.  Without a poster the
// notice is shown at once.  At most one notice is waiting or open at a time:
// a loss meanwhile becomes a line in the link history (onHistoryLine)
// instead of a second notice.

#include "link/LinkTypes.h"
#include "model/ParameterStore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

class DialogService;

class IncomingHandler {
public:
    using SendFunction = std::function<void(const QByteArray& packet)>;

    static constexpr int kIdentityLow = 64;  // 0x1E40 and its kin
    static constexpr int kHeartbeatPitchOffset = 16;

    static const QString& shortPacketText();     // "数据包丢失数据"
    static const QString& badChecksumText();     // "数据包丢失数据 校验字不正确！"
    static const QString& noticeCaption();       // "提示"

    IncomingHandler(ParameterStore& store, LinkFlags& flags, DeviceReport& report,
                    DialogService& dialogs, SendFunction sendPacket);

    // `bytes`: on serial, one packet cut by the stream assembler; on TCP, one
    // packet cut by the stream assembler too (a byte stream is reassembled
    // the same way); on USB HID, the data bytes of one input report.
    void HandleIncoming(LinkType link, QByteArrayView bytes);

    // Called when the identity text changes (the "设备管理码" pane).
    std::function<void(const QString&)> onDeviceId;
    // A line for the link history.
    std::function<void(const QString&)> onHistoryLine;
    // Runs a notice later, after the receive handler has returned.
    using NoticePoster = std::function<void(std::function<void()> show)>;
    void setNoticePoster(NoticePoster poster) { m_postNotice = std::move(poster); }
    // A loss notice is waiting to be shown or is open.
    bool noticePending() const { return m_noticeOpen; }

    // Builds a mode name from a name payload: at most the first 20 bytes when
    // the payload holds 22 or more, else all of it; bytes below 30 or above
    // 127 become "?".  Returns a null string when the result is too long to
    // be a name (a payload of 21 bytes).
    static QString nameFromPayload(QByteArrayView payload);

private:
    void reportShort(LinkType link);
    // One packet-loss notice, or a history line while one is open.
    void noticeLoss(LinkType link, const QString& text);
    void applyCommand(int hi, int lo, QByteArrayView payload);

    ParameterStore& m_store;
    LinkFlags& m_flags;
    DeviceReport& m_report;
    DialogService& m_dialogs;
    SendFunction m_send;
    NoticePoster m_postNotice;
    bool m_noticeOpen = false;
};

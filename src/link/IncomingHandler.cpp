/*
 * Checks one packet from any link and applies it. HandleIncoming sorts out acknowledgements and
 * stray bytes, checks the length byte, the payload an address needs and the checksum, then stores
 * parameter modules, handles heartbeats itself and passes other addresses to applyCommand, which
 * fills the DeviceReport or sends an echo. On the way it sets the LinkFlags a transfer reads:
 * FrameIn once a start byte is seen, FrameError for short or corrupt packets, and the
 * acknowledgement flags. Loss notices show one dialog at a time; losses arriving while it is open
 * go to the history.
 */
#include "link/IncomingHandler.h"

#include "common/DialogService.h"
#include "link/Packet.h"

namespace {

constexpr int kHeaderBytes = 6;      // F5 C0 len WRMode hi lo
// WRMode, hi, lo and the checksum: the length byte n counts bytes 3 to the end, so a packet is n +
// 3 bytes with n - 4 payload bytes; n = 8 gives 11 bytes, payload 6..9, checksum at 10.
constexpr int kMinLengthByte = 4;    // no payload
constexpr int kHeartbeatHigh = 48;
constexpr int kStatusHigh = 30;      // module 30 holds the status values
constexpr int kNameMaxChars = kModeNameMaxLength;

// Low bytes of the command addresses the box sends (high byte 30 and up).
enum Low : int {
    LowModeName = 0,
    LowPanelPassword = 5,
    LowManagerPassword = 7,
    LowDigits1 = 11,
    LowDigits2 = 12,
    LowIgnored15 = 15,
    LowIgnored16 = 16,
    LowEchoRequest = 22,
    LowHintName = 32,
    LowIgnored48 = 48,
    LowIdentity = IncomingHandler::kIdentityLow,
};

// Payload bytes a packet of this address must carry for the handler to read
// the fields it applies.
int payloadNeeded(int hi, int lo)
{
    if (hi == kHeartbeatHigh)
        return lo == 0 ? IncomingHandler::kHeartbeatPitchOffset - kHeaderBytes + 1 : 0;
    if (hi < kStatusHigh)
        return 0;
    if (lo == LowIdentity)
        return 4;
    const bool statusValue = lo < LowIgnored48 && lo != LowModeName && lo != LowPanelPassword
        && lo != LowManagerPassword && lo != LowDigits1 && lo != LowDigits2 && lo != LowIgnored15
        && lo != LowIgnored16 && lo != LowEchoRequest && lo != LowHintName;
    // Only module 30 status slots need two bytes; other command addresses need none.
    return statusValue && hi == kStatusHigh ? 2 : 0;
}

QString latin1Chars(QByteArrayView bytes)
{
    QString s;
    s.reserve(bytes.size());
    for (char c : bytes)
        s.append(QChar(uchar(c)));
    return s;
}

} // namespace

const QString& IncomingHandler::shortPacketText()
{
    static const QString s = QStringLiteral("数据包丢失数据");
    return s;
}

const QString& IncomingHandler::badChecksumText()
{
    static const QString s = QStringLiteral("数据包丢失数据 校验字不正确！");
    return s;
}

const QString& IncomingHandler::noticeCaption()
{
    static const QString s = QStringLiteral("提示");
    return s;
}

IncomingHandler::IncomingHandler(ParameterStore& store, LinkFlags& flags, DeviceReport& report,
                                 DialogService& dialogs, SendFunction sendPacket)
    : m_store(store), m_flags(flags), m_report(report), m_dialogs(dialogs),
      m_send(std::move(sendPacket))
{
}

QString IncomingHandler::nameFromPayload(QByteArrayView payload)
{
    // Payloads of kNameMaxChars + 2 bytes or more are cut to kNameMaxChars; one of exactly
    // kNameMaxChars + 1 bytes leaves take above the limit and returns a null string, which
    // applyCommand drops.
    const qsizetype take = payload.size() >= kNameMaxChars + 2 ? kNameMaxChars : payload.size();
    if (take > kNameMaxChars)
        return QString();
    QString name;
    name.reserve(take);
    for (qsizetype i = 0; i < take; ++i) {
        const uint8_t b = uint8_t(payload[i]);
        name.append(b < 30 || b > 127 ? QChar('?') : QChar(b));
    }
    // An empty payload leaves a null string; making it empty but non-null lets applyCommand store
    // it.
    if (name.isNull())
        name = QLatin1String("");  // an empty name is still a name
    return name;
}

void IncomingHandler::reportShort(LinkType link)
{
    m_flags.FrameError = true;
    noticeLoss(link, shortPacketText());
}

void IncomingHandler::noticeLoss(LinkType link, const QString& text)
{
    // While a notice is up, further losses only reach the history, prefixed by the name the
    // LinkType value indexes.
    if (m_noticeOpen) {
        static const char* const names[] = {"USB HID", "COM", "TCP"};
        if (onHistoryLine)
            onHistoryLine(QStringLiteral("%1: %2").arg(QLatin1String(names[int(link)]), text));
        return;
    }
    // Set before posting, so losses arriving before the dialog appears are kept out of it too.
    m_noticeOpen = true;
    auto show = [this, text] {
        struct Open {
            bool& flag;
            ~Open() { flag = false; }
        } open {m_noticeOpen};
        m_dialogs.inform(text, noticeCaption(), DialogIcon::Information);
    };
    if (m_postNotice)
        m_postNotice(std::move(show));
    else
        show();
}

void IncomingHandler::HandleIncoming(LinkType link, QByteArrayView bytes)
{
    const qsizetype received = bytes.size();
    if (received == 0)
        return;
    auto b = [&](qsizetype i) { return uint8_t(bytes[i]); };

    // Acknowledgements and stray bytes.  The serial assembler has already
    // sorted acknowledgements out and checked the header.
    if (link != LinkType::Serial) {
        if (b(0) == Packet::kAckByte) {
            // A lone ack byte or a wrong second byte is ignored.
            if (received >= 2 && Packet::IsAckSecondByte(b(1)))
                m_flags.raiseDeviceAck();
            return;
        }
        if (b(0) != Packet::kStartByte)
            return;
        // Set before any check, so a short or corrupt packet leaves FrameIn followed by
        // FrameError; on serial it is not set here.
        m_flags.transferState = TransferState::FrameIn;
    }

    if (received < 3) {
        reportShort(link);
        return;
    }
    const int n = b(2);
    // The packet is n + 3 bytes.  On USB HID the report is padded, so the
    // length byte tells where it ends; on the stream links the packet is
    // what was handed over.
    const qsizetype length = link == LinkType::UsbHid ? qsizetype(n) + 3 : received;
    // A length byte below 4 can't cover WRMode, hi, lo and the checksum; this bound also keeps the
    // payload slice inside the bytes.
    if (received < qsizetype(n) + 3 || n < kMinLengthByte) {
        reportShort(link);
        return;
    }
    const int hi = b(4);
    const int lo = b(5);
    const QByteArrayView payload = bytes.sliced(kHeaderBytes, n - kMinLengthByte);
    if (payload.size() < payloadNeeded(hi, lo)) {
        reportShort(link);
        return;
    }

    // Byte 0 plus bytes 3 to length - 2, low 8 bits, must equal the last byte; for F5 C0 04 01 02
    // 03 the sum is 0xF5 + 6 = 0xFB.
    unsigned sum = b(0);
    for (qsizetype i = 3; i <= length - 2; ++i)
        sum += b(i);
    if (uint8_t(sum) != b(length - 1)) {
        m_flags.FrameError = true;
        // Only USB HID shows a notice for a bad checksum; the stream links just set FrameError.
        if (link == LinkType::UsbHid)
            noticeLoss(link, badChecksumText());
        return;
    }

    if (hi < kStatusHigh) {
        // Parameter packet: values for consecutive slots, low byte first; an
        // odd last byte is ignored, slots past the module's end dropped.
        const int count = int(payload.size() / 2);
        for (int k = 0; k < count && lo + k < kSlotsPerModule; ++k) {
            // Payload bytes 0x34 0x12 store 0x1234 (4660) in slot lo + k.
            const int v = uint8_t(payload[2 * k]) + 256 * uint8_t(payload[2 * k + 1]);
            m_store.set(hi, lo + k, v);
        }
        return;
    }
    if (hi == kHeartbeatHigh) {
        // Every heartbeat raises the acknowledgement; only lo 0 carries the pitch, written only
        // when it differs.
        m_flags.raiseAck();
        if (lo == 0) {
            const int pitch = b(kHeartbeatPitchOffset);
            if (m_store.get(0, 3) != pitch)
                m_store.set(0, 3, pitch);
        }
        return;
    }
    applyCommand(hi, lo, payload);
}

void IncomingHandler::applyCommand(int hi, int lo, QByteArrayView payload)
{
    // The case is chosen by lo alone; hi matters only in the default case.
    switch (lo) {
    case LowModeName:
    case LowHintName: {
        const QString name = nameFromPayload(payload);
        // NameIndex counts from 1 and is set by the sender of the name request; entry index - 1 is
        // written.
        const int index = m_report.NameIndex;
        // Only the 16 entries exist; an index past them is dropped.
        if (name.isNull() || index < 1 || index > kModeSlotCount)
            return;
        auto& list = lo == LowModeName ? m_report.ModeNames : m_report.HintModeNames;
        list[size_t(index - 1)] = name;
        return;
    }
    case LowPanelPassword:
        m_report.PanelPassword = latin1Chars(payload);
        return;
    case LowManagerPassword:
        m_report.ManagerPassword = latin1Chars(payload);
        return;
    case LowDigits1:
    case LowDigits2:
    case LowIgnored15:
    case LowIgnored16:
    case LowIgnored48:
        return;
    case LowEchoRequest:
        if (m_send)
            m_send(Packet::BuildPacket(Packet::WRModeWrite, Packet::CmdEcho, payload));
        return;
    case LowIdentity: {
        // Four bytes as eight upper-case hex digits: 01 AB 00 FF gives "01AB00FF".
        const QString id = QString::fromLatin1(payload.first(4).toByteArray().toHex().toUpper());
        m_report.DeviceId = id;
        if (onDeviceId)
            onDeviceId(id);
        return;
    }
    default:
        // Module 30 status value, low byte first; lo values above 48 and other modules are
        // dropped.
        if (lo < LowIgnored48 && hi == kStatusHigh)
            m_store.set(kStatusHigh, lo, uint8_t(payload[0]) + 256 * uint8_t(payload[1]));
        return;
    }
}

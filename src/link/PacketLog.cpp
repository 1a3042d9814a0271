/*
 * Turns one frame into one readable log line. Describe first recognises a two-byte
 * acknowledgement. Otherwise it trims HID zero padding to the length the packet claims, and
 * rejects anything IsValidPacket refuses as "bad" with its hex. For a valid packet, meaning()
 * chooses wording from the write or read mode, the address's high byte and the command address,
 * with hexOf and value16 formatting bytes. The functions keep no state.
 */
#include "link/PacketLog.h"

#include "link/Packet.h"

namespace PacketLog {

namespace {

QString hexOf(QByteArrayView bytes, int limit = 24)
{
    // At most `limit` bytes are shown, spaced and upper-case, followed by the total. A 30-byte
    // frame shows 24 bytes and " ... (30 bytes)".
    QString s = QString::fromLatin1(bytes.first(std::min<qsizetype>(bytes.size(), limit)).toByteArray().toHex(' ').toUpper());
    if (bytes.size() > limit)
        s += QStringLiteral(" ... (%1 bytes)").arg(bytes.size());
    return s;
}

// Each byte becomes the character with the same code, so any byte value is printable.
QString text(QByteArrayView payload) { return QString::fromLatin1(payload.data(), payload.size()); }

// Read low byte first: 03 01 is 259. A single byte is taken alone, and an empty payload gives 0.
int value16(QByteArrayView p) { return p.size() >= 2 ? uint8_t(p[0]) | (uint8_t(p[1]) << 8) : (p.size() == 1 ? uint8_t(p[0]) : 0); }

QString meaning(bool write, int address, QByteArrayView payload)
{
    const int hi = address >> 8, lo = address & 0xFF;
    // Replies from the heartbeat module are named before anything else. Without this test, their
    // high byte of 48 would fall to the status wording at the end.
    if (hi == Packet::kHeartbeatModule)
        return QStringLiteral("heartbeat reply");
    // Below high byte 30 the address is module and slot: 0x0305 is module 3, slot 5.
    if (hi < 30) {
        // A single value is a parameter write; a longer run is the box's
        // answer to a bulk read.
        if (write && payload.size() == 2)
            return QStringLiteral("write module %1 slot %2 = %3").arg(hi).arg(lo).arg(value16(payload));
        // The count is payload bytes over two, so an odd trailing byte is not counted.
        return QStringLiteral("module %1 from slot %2, %3 values").arg(hi).arg(lo).arg(payload.size() / 2);
    }
    switch (address) {
    case Packet::CmdProbe:
        // The same address is an echo request when written and a search probe when read.
        return write ? QStringLiteral("echo request") : QStringLiteral("search probe");
    case Packet::CmdBulkRead: {
        const int v = value16(payload);
        // A heartbeat is a bulk read whose module byte is 48, the same request BuildAckSignPacket
        // builds.
        if ((v & 0xFF) == Packet::kHeartbeatModule)
            return QStringLiteral("heartbeat");
        return QStringLiteral("bulk read module %1 from slot %2").arg(v & 0xFF).arg(v >> 8);
    }
    case Packet::CmdBulkWrite:
        return payload.size() >= 2
            ? QStringLiteral("bulk write module %1 from slot %2, %3 values").arg(uint8_t(payload[0])).arg(uint8_t(payload[1])).arg((payload.size() - 2) / 2)
            : QStringLiteral("bulk write (empty)");
    case Packet::CmdModeName:
    case Packet::CmdHintName: {
        const QString kind = address == Packet::CmdModeName ? QStringLiteral("mode") : QStringLiteral("hint mode");
        if (write)
            return QStringLiteral("%1 name \"%2\"").arg(kind, text(payload));
        // A name read carries the slot in its first byte, and an empty payload shows slot 0.
        return QStringLiteral("%1 name request, slot %2").arg(kind).arg(payload.isEmpty() ? 0 : uint8_t(payload[0]));
    }
    case Packet::CmdModeSave:
    case Packet::CmdHintSave:
        if (write && payload.size() >= 2)
            return QStringLiteral("%1 save slot %2 \"%3\"")
                .arg(address == Packet::CmdModeSave ? QStringLiteral("mode") : QStringLiteral("hint mode"))
                .arg(uint8_t(payload[0]))
                .arg(text(payload.sliced(2)).trimmed());
        // Reads and short payloads of these commands leave the switch and get the generic wording
        // below.
        break;
    case Packet::CmdModeRecall:
    case Packet::CmdHintRecall:
        if (write)
            return QStringLiteral("%1 recall slot %2").arg(address == Packet::CmdModeRecall ? QStringLiteral("mode") : QStringLiteral("hint mode")).arg(value16(payload));
        break;
    case Packet::CmdPanelPassword:
    case Packet::CmdManagerPassword:
        if (write || !payload.isEmpty())
            return QStringLiteral("%1 password \"%2\"").arg(address == Packet::CmdPanelPassword ? QStringLiteral("panel") : QStringLiteral("manager"), text(payload));
        break;
    case Packet::CmdEcho:
        return QStringLiteral("echo");
    case Packet::CmdDisconnect:
        return QStringLiteral("disconnect");
    case Packet::CmdIdentity:
        return QStringLiteral("identity %1").arg(QString::fromLatin1(payload.toByteArray().toHex().toUpper()));
    default:
        break;
    }
    // The remaining high-byte-30 addresses read as status slots: a two-byte write, a returned
    // value, or an empty read request.
    if (write && payload.size() == 2)
        return QStringLiteral("write module 30 slot %1 = %2").arg(lo).arg(value16(payload));
    if (!payload.isEmpty())
        return QStringLiteral("status slot %1 = %2").arg(lo).arg(value16(payload));
    return QStringLiteral("status read slot %1").arg(lo);
}

} // namespace

QString Describe(QByteArrayView frame)
{
    // Only the two acknowledgement bytes are shown, even if the frame carries more.
    if (frame.size() >= 2 && uint8_t(frame[0]) == Packet::kAckByte && Packet::IsAckSecondByte(uint8_t(frame[1])))
        return QStringLiteral("ack  %1").arg(hexOf(frame.first(2)));
    QByteArrayView packet = frame;
    // A zero-padded HID frame: cut to the length the packet claims.
    if (frame.size() >= 3 && uint8_t(frame[0]) == Packet::kStartByte) {
        const int length = Packet::PacketLengthFromLengthByte(uint8_t(frame[2]));
        // A 64-byte HID frame whose length byte is 06 is cut to its 9-byte packet. A frame shorter
        // than claimed is left whole and fails validation.
        if (length < frame.size())
            packet = frame.first(length);
    }
    if (!Packet::IsValidPacket(packet))
        return QStringLiteral("bad  %1").arg(hexOf(frame));
    const bool write = uint8_t(packet[3]) == Packet::WRModeWrite;
    const int address = Packet::AddressOf(packet);
    return QStringLiteral("%1 %2 %3  [%4]")
        .arg(write ? QStringLiteral("write") : QStringLiteral("read "))
        .arg(QString::number(address, 16).rightJustified(4, QLatin1Char('0')).toUpper())
        .arg(meaning(write, address, Packet::PayloadOf(packet)), hexOf(packet));
}

} // namespace PacketLog

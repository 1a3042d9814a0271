/*
 * Builds the byte arrays of the packets the PC sends and checks received ones. BuildPacket is the
 * one framer: the short, string, acknowledgement-sign and bulk builders only shape a payload and
 * pass it on. Checksum is shared by BuildPacket and IsValidPacket, so both sides sum the same
 * bytes. WrapHidReport puts a finished packet into a HID report, and nothing here keeps state.
 */
#include "link/Packet.h"

#include <algorithm>

namespace Packet {

namespace {

// Only the low 8 bits of the code survive: U+0141 goes out as 0x41.
uint8_t lowByteOf(QChar c) { return uint8_t(c.unicode() & 0xFF); }

} // namespace

uint8_t Checksum(uint8_t wrMode, int controlModule, QByteArrayView payload)
{
    // Worked example: write mode B7, address 0x1E02, payload 03 00 sums F5+B7+1E+02+03+00 = 463,
    // and 463 mod 256 = 0xCF.
    unsigned sum = kStartByte + wrMode + ((controlModule >> 8) & 0xFF) + (controlModule & 0xFF);
    for (char c : payload)
        sum += uint8_t(c);
    return uint8_t(sum & 0xFF);
}

QByteArray BuildPacket(uint8_t wrMode, int controlModule, QByteArrayView payload)
{
    // A longer payload is cut rather than refused, because the length byte could not count more.
    if (payload.size() > kMaxDataSize)
        payload = payload.first(kMaxDataSize);
    const int dataSize = int(payload.size());
    QByteArray out;
    out.reserve(dataSize + 7);
    out.append(char(kStartByte));
    out.append(char(kSecondByte));
    // The length byte counts the mode byte, the two address bytes, the payload and the checksum.
    // The whole packet is three bytes longer than the length byte says.
    out.append(char(dataSize + 4));
    out.append(char(wrMode));
    out.append(char((controlModule >> 8) & 0xFF));
    out.append(char(controlModule & 0xFF));
    out.append(payload.data(), dataSize);
    out.append(char(Checksum(wrMode, controlModule, payload)));
    return out;
}

QByteArray BuildShortPacket(uint8_t wrMode, int controlModule, uint16_t value)
{
    // Low byte first: 0x1234 goes out as 34 12, giving a nine-byte packet.
    const char payload[2] = {char(value & 0xFF), char(value >> 8)};
    return BuildPacket(wrMode, controlModule, QByteArrayView(payload, 2));
}

QByteArray BuildStrPayload(int controlModule, const QString& iStr)
{
    QByteArray out;
    if (controlModule == CmdModeSave) {
        // Slot index, 0, then 20 name bytes padded with spaces.  The first
        // two bytes are taken as they are (0 when the string is shorter).
        out.fill(char(0x20), 22);
        out[0] = iStr.size() > 0 ? char(lowByteOf(iStr[0])) : char(0);
        out[1] = iStr.size() > 1 ? char(lowByteOf(iStr[1])) : char(0);
        // Bytes 2..21 take the name, and anything beyond is dropped. Slot 3 named "Pop" gives 03
        // 00 'P' 'o' 'p' followed by 17 spaces.
        for (int k = 2; k < 22 && k < iStr.size(); ++k)
            out[k] = char(lowByteOf(iStr[k]));
        return out;
    }
    // Every other address, CmdHintSave included, takes one byte per character with no padding, cut
    // to kMaxDataSize.
    const int n = std::min<int>(int(iStr.size()), kMaxDataSize);
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.append(char(lowByteOf(iStr[i])));
    return out;
}

QByteArray BuildStrPacket(int controlModule, const QString& iStr)
{
    return BuildPacket(WRModeWrite, controlModule, BuildStrPayload(controlModule, iStr));
}

QString ModeSaveString(int slotIndex, const QString& name)
{
    // A box slot holds at most 20 characters; longer names are cut here so
    // the unpadded hint-mode payload never carries more than the box keeps.
    QString s;
    // The slot index travels as a character code, so only its low byte reaches the payload.
    s.append(QChar(char16_t(slotIndex & 0xFF)));
    s.append(QChar(char16_t(0)));
    s.append(name.left(20));
    return s;
}

QByteArray BuildAckSignPacket(int numm)
{
    switch (numm) {
    case LinkProbe:
        return BuildShortPacket(WRModeRead, CmdProbe, 0);
    case LinkHeartbeat:
        return BuildShortPacket(WRModeRead, CmdBulkRead, kHeartbeatModule);
    case LinkDisconnect:
        return BuildShortPacket(WRModeWrite, CmdDisconnect, 0x00AA);
    default:
        return {};
    }
}

QByteArray BuildBulkReadRequest(int module, int firstSlot)
{
    // The module goes in the low byte and the slot in the high byte, so module 3 from slot 10
    // gives 0x0A03, sent as payload 03 0A.
    return BuildShortPacket(WRModeRead, CmdBulkRead, uint16_t((module & 0xFF) | ((firstSlot & 0xFF) << 8)));
}

QByteArray BuildBulkWrite(int module, int firstSlot, const int32_t* values, int count)
{
    // (251 - 2) / 2 = 124 values fit after the module and slot bytes.
    constexpr int kMaxValues = (kMaxDataSize - 2) / 2;
    if (!values || count < 0)
        count = 0;
    count = std::min(count, kMaxValues);
    QByteArray payload;
    payload.reserve(2 + 2 * count);
    payload.append(char(module & 0xFF));
    payload.append(char(firstSlot & 0xFF));
    for (int i = 0; i < count; ++i) {
        // Only the low 16 bits are sent: 70000 (0x11170) goes out as 70 11, and -1 as FF FF.
        const uint32_t v = uint32_t(values[i]);
        payload.append(char(v & 0xFF));
        payload.append(char((v >> 8) & 0xFF));
    }
    return BuildPacket(WRModeWrite, CmdBulkWrite, payload);
}

QByteArray WrapHidReport(QByteArrayView packet, int reportLength)
{
    if (reportLength < 1)
        return {};
    QByteArray report(reportLength, char(0));
    // Byte 0 stays zero as the report ID. The packet follows it, and the rest of the report stays
    // zero.
    const int n = std::min<int>(int(packet.size()), reportLength - 1);
    std::copy_n(packet.data(), n, report.data() + 1);
    return report;
}

bool IsValidPacket(QByteArrayView bytes)
{
    // Seven bytes is the smallest packet: header, mode, address and checksum with an empty
    // payload.
    if (bytes.size() < 7)
        return false;
    const uint8_t len = uint8_t(bytes[2]);
    const uint8_t mode = uint8_t(bytes[3]);
    if (uint8_t(bytes[0]) != kStartByte || uint8_t(bytes[1]) != kSecondByte || len < 4)
        return false;
    // The size must match the length byte exactly, so a zero-padded HID frame fails unless it is
    // cut to the claimed length first.
    if (bytes.size() != PacketLengthFromLengthByte(len))
        return false;
    if (mode != WRModeWrite && mode != WRModeRead)
        return false;
    // The checksum is recomputed over mode, address and payload and compared with the last byte.
    return Checksum(mode, AddressOf(bytes), PayloadOf(bytes)) == uint8_t(bytes[bytes.size() - 1]);
}

} // namespace Packet

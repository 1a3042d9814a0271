#pragma once
// The wire format shared by the PC and the box: building every packet the
// PC sends, the checksum, USB HID report wrapping and the command catalogue.
// Pure functions over byte arrays; sending is the link's business.
//
// DevicePacket: F5 C0 len WRMode addrHi addrLo payload... checksum
//   len = payload size + 4; checksum = (F5 + WRMode + addrHi + addrLo +
//   payload bytes) mod 256 (C0 and len are not summed).
// DeviceAck: EE followed by BB, AA or CC (box to PC only).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace Packet {

constexpr uint8_t kStartByte = 0xF5;
constexpr uint8_t kSecondByte = 0xC0;
constexpr uint8_t kAckByte = 0xEE;
constexpr uint8_t WRModeWrite = 0xB7;
constexpr uint8_t WRModeRead = 0xB0;
constexpr int kMaxDataSize = 251;     // length byte limit
constexpr int kMaxHidDataSize = 57;   // one 64-byte report
constexpr int kHidReportLength = 65;  // report ID + 64 data bytes

inline bool IsAckSecondByte(uint8_t b) { return b == 0xBB || b == 0xAA || b == 0xCC; }

// Command addresses (high byte 30).
enum Command : int {
    CmdModeName = 0x1E00,
    CmdModeSave = 0x1E01,
    CmdModeRecall = 0x1E02,
    CmdStatus3 = 0x1E03,
    CmdStatus4 = 0x1E04,
    CmdPanelPassword = 0x1E05,
    CmdManagerPassword = 0x1E07,
    CmdDigits1 = 0x1E0B,
    CmdDigits2 = 0x1E0C,
    CmdBulkWrite = 0x1E0F,
    CmdBulkRead = 0x1E10,
    CmdStatus20 = 0x1E14,
    CmdStatus21 = 0x1E15,
    CmdProbe = 0x1E16,
    CmdEcho = 0x1E17,
    CmdHintName = 0x1E20,
    CmdHintSave = 0x1E21,
    CmdHintRecall = 0x1E22,
    CmdDisconnect = 0x1E30,
    CmdIdentity = 0x1E40,
};
constexpr int kHeartbeatModule = 48;

// PCtoMCUAckSign codes.
enum AckSign : int { LinkProbe = 17, LinkHeartbeat = 102, LinkDisconnect = 170 };

uint8_t Checksum(uint8_t wrMode, int controlModule, QByteArrayView payload);

// SendPacktData: a packet carrying `payload` (at most kMaxDataSize bytes;
// a longer payload is cut to that size).
QByteArray BuildPacket(uint8_t wrMode, int controlModule, QByteArrayView payload);

// SendData: the nine-byte short packet with a 16-bit value, low byte first.
QByteArray BuildShortPacket(uint8_t wrMode, int controlModule, uint16_t value);

// SendStrData's payload: for 0x1E01 the fixed 22-byte layout (bytes 0, 1 the
// first two characters, then the rest of the string padded with 0x20 to 20
// bytes); for every other address one byte per character.  Characters go out
// as the low byte of their code.
QByteArray BuildStrPayload(int controlModule, const QString& iStr);
QByteArray BuildStrPacket(int controlModule, const QString& iStr);

// The iStr the mode commands pass: slot index, character 0, then the name.
QString ModeSaveString(int slotIndex, const QString& name);

// PCtoMCUAckSign(numm): probe (17), heartbeat (102), disconnect (170).
// Any other code gives an empty array.
QByteArray BuildAckSignPacket(int numm);

// Bulk transfer packets.
QByteArray BuildBulkReadRequest(int module, int firstSlot);
// values are stored 32-bit; each goes out as its low 16 bits.
QByteArray BuildBulkWrite(int module, int firstSlot, const int32_t* values, int count);

// USB HID output report: report ID 0, the packet, zero fill to reportLength.
// A packet longer than reportLength - 1 is cut (callers never build one).
QByteArray WrapHidReport(QByteArrayView packet, int reportLength = kHidReportLength);

// Whole packet length from the length byte: L + 3.
constexpr int PacketLengthFromLengthByte(uint8_t lengthByte) { return lengthByte + 3; }

// True when `bytes` is one complete, well-formed DevicePacket with a
// correct checksum.
bool IsValidPacket(QByteArrayView bytes);

// Fields of a received packet (no validation beyond what the accessors need).
inline int AddressOf(QByteArrayView p) { return p.size() >= 6 ? (uint8_t(p[4]) << 8) | uint8_t(p[5]) : -1; }
inline QByteArrayView PayloadOf(QByteArrayView p) { return p.size() >= 7 ? p.sliced(6, p.size() - 7) : QByteArrayView(); }

} // namespace Packet

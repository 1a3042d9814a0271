// Packet codec: every packet layout the PC sends, pinned to literal bytes.

#include "link/Packet.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <vector>

namespace {

// fromHex skips the spaces used to group the expected bytes.
QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text)); }

struct HexCase {
    const char* name;
    QByteArray built;
    const char* expected;
};

class PacketHexExamples : public ::testing::TestWithParam<HexCase> {};

TEST_P(PacketHexExamples, BuildsExactBytes)
{
    const HexCase& c = GetParam();
    // Both sides go through toHex(' '), so a failure prints byte-by-byte hex that is easy to
    // compare.
    EXPECT_EQ(c.built.toHex(' '), hex(c.expected).toHex(' ')) << c.name;
    EXPECT_TRUE(Packet::IsValidPacket(c.built)) << c.name;
}

QByteArray clubSave()
{
    // Full slot 4 with "Club": slot as 0400, the name, then spaces up to 20 name bytes, 22 payload
    // bytes in all, hence length byte 0x1A = 22 + 4.
    return Packet::BuildStrPacket(Packet::CmdModeSave, Packet::ModeSaveString(4, QStringLiteral("Club")));
}

// Each expected checksum is the low byte of the start byte plus bytes 3 onwards, e.g. probe: F5 +
// B0 + 1E + 16 + 00 + 00 = 0x1D9, giving D9. The name generator uses the case index, because gtest
// parameter names allow only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Examples, PacketHexExamples,
    ::testing::Values(
        HexCase {"probe", Packet::BuildAckSignPacket(Packet::LinkProbe), "F5C006B01E160000D9"},
        HexCase {"heartbeat", Packet::BuildAckSignPacket(Packet::LinkHeartbeat), "F5C006B01E10300003"},
        HexCase {"disconnect", Packet::BuildAckSignPacket(Packet::LinkDisconnect), "F5C006B71E30AA00A4"},
        HexCase {"probe as short packet", Packet::BuildShortPacket(0xB0, 0x1E16, 0), "F5C006B01E160000D9"},
        HexCase {"write 120 to module 3 slot 0", Packet::BuildShortPacket(0xB7, 0x0300, 120), "F5C006B703007800" "27"},
        HexCase {"recall full mode 0", Packet::BuildShortPacket(0xB7, Packet::CmdModeRecall, 0), "F5C006B71E020000CC"},
        HexCase {"heartbeat as bulk read of module 48", Packet::BuildBulkReadRequest(48, 0), "F5C006B01E10300003"},
        HexCase {"save Club into full slot 4", clubSave(),
                 "F5C01AB71E0104" "00436C7562" "20202020202020202020202020202020" "55"},
        HexCase {"save A into hint slot 0",
                 Packet::BuildStrPacket(Packet::CmdHintSave, Packet::ModeSaveString(0, QStringLiteral("A"))),
                 "F5C007B71E210000412C"},
        HexCase {"echo answer", Packet::BuildPacket(0xB7, Packet::CmdEcho, hex("010203")), "F5C007B71E17010203E7"},
        HexCase {"status read, DataSize 0", Packet::BuildPacket(0xB0, Packet::CmdModeSave, {}), "F5C004B01E01C4"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Packet, DataSizeZeroIsSevenBytes)
{
    // With no payload, a packet is 7 bytes with length byte 4, and the checksum is start + mode +
    // both address bytes, e.g. B7 at 0x1E05: F5 + B7 + 1E + 05 = 0x1CF, giving CF.
    for (int mode : {0xB0, 0xB7}) {
        for (int address : {0x0000, 0x0312, 0x1E05, 0xFFFF}) {
            const QByteArray p = Packet::BuildPacket(uint8_t(mode), address, {});
            ASSERT_EQ(p.size(), 7);
            EXPECT_EQ(uint8_t(p[2]), 4);
            EXPECT_EQ(uint8_t(p[6]), uint8_t((0xF5 + mode + (address >> 8) + (address & 0xFF)) & 0xFF));
        }
    }
}

struct ModeSaveCase {
    int address;
    int slot;
    QString name;
    const char* payload;
};

class ModeSavePayloads : public ::testing::TestWithParam<ModeSaveCase> {};

TEST_P(ModeSavePayloads, Layout)
{
    const ModeSaveCase& c = GetParam();
    // The payload built alone must equal the payload found inside the built packet, and string
    // packets always go out in write mode.
    const QByteArray payload = Packet::BuildStrPayload(c.address, Packet::ModeSaveString(c.slot, c.name));
    EXPECT_EQ(payload.toHex(' '), hex(c.payload).toHex(' '));
    const QByteArray packet = Packet::BuildStrPacket(c.address, Packet::ModeSaveString(c.slot, c.name));
    EXPECT_EQ(Packet::PayloadOf(packet).toByteArray(), payload);
    EXPECT_EQ(uint8_t(packet[3]), Packet::WRModeWrite);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ModeSavePayloads,
    ::testing::Values(
        // Full mode: always 22 bytes, spaces after the name.
        ModeSaveCase {0x1E01, 3, QStringLiteral("AB"), "03004142" "202020202020202020202020202020202020"},
        ModeSaveCase {0x1E01, 3, QString(), "0300" "2020202020202020202020202020202020202020"},
        ModeSaveCase {0x1E01, 15, QStringLiteral("ABCDEFGHIJKLMNOPQRST"), "0F00" "4142434445464748494A4B4C4D4E4F5051525354"},
        // Longer than a box slot holds: cut to 20 characters.
        ModeSaveCase {0x1E01, 1, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"), "0100" "4142434445464748494A4B4C4D4E4F5051525354"},
        // Hint mode: no padding.
        ModeSaveCase {0x1E21, 3, QStringLiteral("AB"), "03004142"},
        ModeSaveCase {0x1E21, 7, QString(), "0700"},
        ModeSaveCase {0x1E21, 2, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUV"), "0200" "4142434445464748494A4B4C4D4E4F5051525354"}));

TEST(Packet, CharactersAboveFFGoOutAsTheirLowByte)
{
    // U+4E2D (中) -> 0x2D, U+0141 (Ł) -> 0x41, U+00E9 (é) -> 0xE9.
    const QString s = QString::fromUtf8("\xE4\xB8\xAD\xC5\x81\xC3\xA9");
    // Each character sends only the low byte of its code: 0x4E2D gives 2D, 0x0141 gives 41, 0xE9
    // gives E9.
    EXPECT_EQ(Packet::BuildStrPayload(Packet::CmdPanelPassword, s).toHex(), QByteArray("2d41e9"));
    const QByteArray full = Packet::BuildStrPayload(Packet::CmdModeSave, Packet::ModeSaveString(0, s));
    ASSERT_EQ(full.size(), 22);
    EXPECT_EQ(full.mid(0, 5).toHex(), QByteArray("00002d41e9"));
    EXPECT_EQ(uint8_t(full[5]), 0x20);
}

TEST(Packet, PasswordPayloadIsOneBytePerCharacter)
{
    const QByteArray p = Packet::BuildStrPacket(Packet::CmdManagerPassword, QStringLiteral("123456"));
    // Six password characters plus 4 give length byte 0x0A; the checksum is taken from
    // Packet::Checksum, not hard-coded.
    EXPECT_EQ(p.toHex(' '), hex("F5C00AB71E07313233343536").append(char(Packet::Checksum(0xB7, 0x1E07, "123456"))).toHex(' '));
}

TEST(Packet, ChecksumIgnoresSecondHeaderByteAndLength)
{
    QByteArray a = Packet::BuildShortPacket(0xB7, 0x0300, 120);
    QByteArray b = a;
    // Bytes 1 and 2 are changed to show they take no part in the sum.
    b[1] = char(0x00);
    b[2] = char(0x55);
    // The checksum covers byte 0 and bytes 3 onwards only.
    unsigned sumA = uint8_t(a[0]), sumB = uint8_t(b[0]);
    for (int i = 3; i < a.size() - 1; ++i) {
        sumA += uint8_t(a[i]);
        sumB += uint8_t(b[i]);
    }
    EXPECT_EQ(sumA & 0xFF, sumB & 0xFF);
    EXPECT_EQ(uint8_t(a.back()), uint8_t(sumA & 0xFF));
    EXPECT_EQ(Packet::Checksum(0xB7, 0x0300, hex("7800")), 0x27);
}

TEST(Packet, LongPayloadIsCutToTheLengthByteLimit)
{
    const QByteArray big(300, 'x');
    // 300 payload bytes are cut to kMaxDataSize, so the length byte kMaxDataSize + 4 reads 255 and
    // the packet is kMaxDataSize + 7 bytes.
    const QByteArray p = Packet::BuildPacket(0xB7, 0x1E05, big);
    EXPECT_EQ(p.size(), Packet::kMaxDataSize + 7);
    EXPECT_EQ(uint8_t(p[2]), 255);
    EXPECT_TRUE(Packet::IsValidPacket(p));
}

TEST(Packet, UnknownAckSignCodeBuildsNothing)
{
    // Codes outside the known link signs yield an empty array rather than a packet.
    for (int code : {0, 16, 18, 101, 103, 169, 171, 255})
        EXPECT_TRUE(Packet::BuildAckSignPacket(code).isEmpty()) << code;
}

TEST(Packet, BulkWriteCarriesModuleFirstSlotAndValuesLowByteFirst)
{
    // Module 22 = 0x16 and first slot 25 = 0x19 lead the payload; 360 = 0x0168 goes out as 68 01.
    const int32_t values[] = {120, 360, 0, 65535, 70000};
    const QByteArray p = Packet::BuildBulkWrite(22, 25, values, 5);
    EXPECT_EQ(Packet::AddressOf(p), Packet::CmdBulkWrite);
    EXPECT_EQ(uint8_t(p[3]), Packet::WRModeWrite);
    // 70000 = 0x11170: only its low 16 bits go out.
    EXPECT_EQ(Packet::PayloadOf(p).toByteArray().toHex(' '), hex("1619" "7800" "6801" "0000" "FFFF" "7011").toHex(' '));
    EXPECT_TRUE(Packet::IsValidPacket(p));

    // Serial and TCP send a whole module in one packet: 115 values fit.
    std::vector<int32_t> many(200, 1);
    // 2 header bytes plus 115 × 2 value bytes give 232.
    EXPECT_EQ(Packet::PayloadOf(Packet::BuildBulkWrite(3, 0, many.data(), 115)).size(), 232);
    // Never more than the length byte allows.
    EXPECT_LE(Packet::BuildBulkWrite(3, 0, many.data(), 200).size(), Packet::kMaxDataSize + 7);
    // A null value pointer adds no values: only the module and first-slot bytes remain.
    EXPECT_EQ(Packet::PayloadOf(Packet::BuildBulkWrite(3, 0, nullptr, 5)).size(), 2);
}

TEST(Packet, BulkReadRequestValue)
{
    struct Case {
        int module, first;
        const char* bytes;
    };
    // The expected strings hold only the first 8 bytes: module at byte 6, first slot at byte 7,
    // e.g. module 3 slot 75 gives 03 4B.
    for (const Case& c : {Case {0, 0, "F5C006B01E10000003"}, Case {3, 75, "F5C006B01E10034B"}, Case {25, 0, "F5C006B01E10190000"}}) {
        const QByteArray p = Packet::BuildBulkReadRequest(c.module, c.first);
        EXPECT_EQ(p.left(8).toHex(), hex(c.bytes).left(8).toHex());
        EXPECT_EQ(uint8_t(p[6]), c.module);
        EXPECT_EQ(uint8_t(p[7]), c.first);
        EXPECT_TRUE(Packet::IsValidPacket(p));
    }
}

TEST(Packet, HidWrappingIsReportIdPacketAndZeroFill)
{
    const QByteArray packet = Packet::BuildAckSignPacket(Packet::LinkProbe);
    const QByteArray report = Packet::WrapHidReport(packet);
    // 65 bytes: report ID 0, then a 64-byte data part.
    ASSERT_EQ(report.size(), 65);
    EXPECT_EQ(uint8_t(report[0]), 0x00);
    EXPECT_EQ(report.mid(1, packet.size()), packet);
    EXPECT_EQ(report.mid(1 + packet.size()), QByteArray(65 - 1 - packet.size(), '\0'));

    // A packet of the largest HID size fills the report exactly.
    const QByteArray largest = Packet::BuildPacket(0xB7, 0x1E0F, QByteArray(Packet::kMaxHidDataSize, 'a'));
    // 57 payload bytes plus 7 make 64, the whole data part of a 65-byte report.
    ASSERT_EQ(largest.size(), 64);
    EXPECT_EQ(Packet::WrapHidReport(largest).mid(1), largest);
    // Another report length, as the device capabilities give it.
    EXPECT_EQ(Packet::WrapHidReport(packet, 33).size(), 33);
    // Too short a report length cuts the packet: length 5 leaves the report ID and the first 4
    // packet bytes.
    EXPECT_EQ(Packet::WrapHidReport(packet, 5).mid(1), packet.left(4));
}

TEST(Packet, ValidityChecks)
{
    const QByteArray good = hex("F5C006B703007800" "27");
    EXPECT_TRUE(Packet::IsValidPacket(good));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Returns the good packet with one byte replaced, so each case breaks exactly one field.
    auto with = [&](int i, int v) {
        QByteArray b = good;
        b[i] = char(v);
        return b;
    };
    for (const Case& c : {Case {"bad checksum", with(8, 0x28)}, Case {"bad start", with(0, 0xF4)},
                          Case {"bad second byte", with(1, 0xC1)}, Case {"bad mode", with(3, 0xB1)},
                          Case {"length too big", with(2, 0x07)}, Case {"length below 4", with(2, 0x03)},
                          Case {"truncated", good.left(8)}, Case {"empty", QByteArray()}})
        EXPECT_FALSE(Packet::IsValidPacket(c.bytes)) << c.name;
    EXPECT_EQ(Packet::AddressOf(good), 0x0300);
    EXPECT_EQ(Packet::PayloadOf(good).toByteArray(), hex("7800"));
    // Two bytes cannot hold an address, so -1 is returned.
    EXPECT_EQ(Packet::AddressOf(hex("F5C0")), -1);
    // A packet is its length byte plus 3: start byte, second byte and the length byte itself.
    EXPECT_EQ(Packet::PacketLengthFromLengthByte(6), 9);
}

} // namespace

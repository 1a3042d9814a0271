// The emulated box core: what it answers to each packet, what writes change,
// the faults, and a whole full read over a stream and over HID reports.

#include "FullRead.h"

#include "device/EmulatedBox.h"
#include "link/PacketLog.h"
#include "link/Packet.h"
#include "model/ModuleLayout.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// Parses a hex string into bytes for hand-written expected packets.
QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text)); }

const QByteArray kAck = hex("EEBB");

// Expects exactly one answer and returns it, or returns an empty array when there is none, so the
// caller's comparison fails without indexing an empty vector.
QByteArray single(const std::vector<QByteArray>& answers)
{
    EXPECT_EQ(answers.size(), 1u);
    return answers.empty() ? QByteArray() : answers.front();
}

// The first argument is ignored; builds a read packet for the address with an empty payload.
QByteArray read(uint8_t dummy, int address)
{
    (void)dummy;
    return Packet::BuildPacket(Packet::WRModeRead, address, {});
}

TEST(EmulatedBox, FactoryImageIsSensible)
{
    EmulatedBox box;
    const ParameterImage& img = box.image();
    EXPECT_EQ(img.get(0, 7), 360);   // music low-pass open
    EXPECT_EQ(img.get(30, 20), 3);
    EXPECT_EQ(img.get(30, 21), 1);
    for (int m : {0, 3, 8, 22}) {
        // Band 0 of each module checked has type 1, gain 120 and Q 16, and band 1 has a higher
        // frequency than band 0.
        EXPECT_EQ(img.get(m, EqSlotOf(m, 0, EqFieldType)), 1) << m;
        EXPECT_EQ(img.get(m, EqSlotOf(m, 0, EqFieldGain)), 120) << m;
        EXPECT_EQ(img.get(m, EqSlotOf(m, 0, EqFieldQ)), 16) << m;
        EXPECT_GT(img.get(m, EqSlotOf(m, 1, EqFieldFreq)), img.get(m, EqSlotOf(m, 0, EqFieldFreq))) << m;
    }
    // The levels are only checked to be nonzero, not checked against a value.
    EXPECT_GT(img.get(5, 0), 0);      // echo level
    EXPECT_GT(img.get(8, 11), 0);     // output level
    EXPECT_GT(img.get(25, 1), 0);     // music volume
    // The panel password has a fixed factory value, the manager password has six characters, and
    // the identity has size 4.
    EXPECT_EQ(box.panelPassword(), QStringLiteral("1234"));
    EXPECT_EQ(box.managerPassword().size(), 6);
    EXPECT_EQ(box.identity().size(), 4);
    EXPECT_FALSE(box.modeName(0).isEmpty());
    EXPECT_FALSE(box.hintModeName(0).isEmpty());
}

struct ReadCase {
    const char* name;
    QByteArray request;
    QByteArray answer;  // expected answer packet
};

// Parameterised over the ReadCase table instantiated below.
class BoxReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(BoxReads, AnswersOnePacket)
{
    const ReadCase& c = GetParam();
    EmulatedBox box;
    // Module 30 slots are answered as status reads at 0x1E00 plus the slot number, so slot 1 =
    // 0x0102 comes back as payload 02 01, low byte first, and slot 34 = 11 comes back as 0B 00.
    box.image().set(0, 3, 9);          // pitch for the heartbeat
    box.image().set(30, 1, 0x0102);
    box.image().set(30, 2, 5);
    box.image().set(30, 3, 1);
    box.image().set(30, 4, 1);
    box.image().set(30, 33, 7);
    box.image().set(30, 34, 11);
    box.setModeName(2, QStringLiteral("Club"));
    box.setHintModeName(15, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    // This value fills the first two payload bytes of the module 25 bulk read answer.
    box.image().set(25, 0, 0x1234);
    // Each request must draw exactly one packet that is byte for byte the table's answer and
    // passes the packet check.
    const QByteArray answer = single(box.receive(c.request));
    EXPECT_EQ(answer.toHex(' '), c.answer.toHex(' ')) << c.name;
    EXPECT_TRUE(Packet::IsValidPacket(answer)) << c.name;
}

QByteArray nameReq(int address, int index)
{
    // The payload of a name read is the index as one byte followed by a zero byte.
    const char p[2] = {char(index), 0};
    return Packet::BuildPacket(Packet::WRModeRead, address, QByteArrayView(p, 2));
}

// Builds an expected answer packet at the address with the hex payload and the 0xB7 command byte.
QByteArray pkt(int address, const char* payloadHex) { return Packet::BuildPacket(0xB7, address, hex(payloadHex)); }

// The hand-built hex packets are the answers with no payload: an unnamed slot, an index of 40, and
// a bulk read of an empty module each answer with an empty payload.
INSTANTIATE_TEST_SUITE_P(
    Table, BoxReads,
    ::testing::Values(
        // Heartbeat: high byte 48, payload byte 10 (packet byte 16) = pitch.
        ReadCase {"heartbeat", Packet::BuildAckSignPacket(Packet::LinkHeartbeat), pkt(0x3000, "00000000000000000000" "0900")},
        ReadCase {"status 0x1E01", read(0, 0x1E01), pkt(0x1E01, "0201")},
        ReadCase {"status 0x1E02", read(0, 0x1E02), pkt(0x1E02, "0500")},
        ReadCase {"status 0x1E03", read(0, 0x1E03), pkt(0x1E03, "0100")},
        ReadCase {"status 0x1E04", read(0, 0x1E04), pkt(0x1E04, "0100")},
        ReadCase {"status 0x1E14", read(0, 0x1E14), pkt(0x1E14, "0300")},
        ReadCase {"status 0x1E15", read(0, 0x1E15), pkt(0x1E15, "0100")},
        ReadCase {"status 0x1E21", read(0, 0x1E21), pkt(0x1E21, "0700")},
        ReadCase {"status 0x1E22", read(0, 0x1E22), pkt(0x1E22, "0B00")},
        ReadCase {"panel password", read(0, 0x1E05), hex("F59EB6FAFAD2BBE90925F8")},
        ReadCase {"mode name", nameReq(0x1E00, 2), pkt(0x1E00, "436C7562")},
        ReadCase {"hint name of 20 characters", nameReq(0x1E20, 15), pkt(0x1E20, "4142434445464748494A4B4C4D4E4F5051525354")},
        ReadCase {"unnamed slot: empty name", nameReq(0x1E00, 12), hex("F5C004B71E00CA")},
        ReadCase {"slot out of range: empty name", nameReq(0x1E20, 40), hex("F5C004B71E20EA")},
        ReadCase {"bulk read module 25", Packet::BuildBulkReadRequest(25, 0),
                  pkt(0x1900, "3412" "2800" "2800" "5000" "5000" "5000" "2800" "2800" "2800" "0100" "0000")},
        ReadCase {"bulk read of an empty module", Packet::BuildBulkReadRequest(27, 0), hex("F5C004B71B00C7")},
        ReadCase {"identity", read(0, 0x1E40), pkt(0x1E40, "51D50724")}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so every other character of
        // the case name becomes an underscore; "status 0x1E01" becomes "status_0x1E01".
        std::string n;
        for (char c : std::string(info.param.name))
            n += std::isalnum(uint8_t(c)) ? c : '_';
        return n;
    });

TEST(EmulatedBox, ProbeAndEveryWriteGetOneAck)
{
    EmulatedBox box;
    const int32_t run[] = {1, 2, 3};
    const std::vector<QByteArray> writes = {
        Packet::BuildAckSignPacket(Packet::LinkProbe),
        Packet::BuildShortPacket(0xB7, 0x0300, 120),
        Packet::BuildShortPacket(0xB7, 0x1E04, 1),
        Packet::BuildBulkWrite(22, 0, run, 3),
        Packet::BuildStrPacket(0x1E01, Packet::ModeSaveString(4, QStringLiteral("Club"))),
        Packet::BuildStrPacket(0x1E21, Packet::ModeSaveString(0, QStringLiteral("A"))),
        Packet::BuildShortPacket(0xB7, 0x1E02, 4),
        Packet::BuildShortPacket(0xB7, 0x1E22, 0),
        Packet::BuildStrPacket(0x1E05, QStringLiteral("4321")),
        Packet::BuildStrPacket(0x1E07, QStringLiteral("654321")),
    };
    // The probe and every kind of write must each draw one bare ack, and acksSent must then equal
    // the number of packets sent.
    for (const QByteArray& w : writes) {
        const auto answers = box.receive(w);
        ASSERT_EQ(answers.size(), 1u) << PacketLog::Describe(w).toStdString();
        EXPECT_EQ(answers[0], kAck) << PacketLog::Describe(w).toStdString();
    }
    EXPECT_EQ(box.acksSent(), int(writes.size()));
    // The string writes to 0x1E05 and 0x1E07 replaced the panel and manager passwords.
    EXPECT_EQ(box.panelPassword(), QStringLiteral("4321"));
    EXPECT_EQ(box.managerPassword(), QStringLiteral("654321"));
}

TEST(EmulatedBox, EchoAndDisconnectAreNotAcknowledged)
{
    EmulatedBox box;
    // A packet at 0x1E17 is taken as an echo: its payload is kept, and nothing is sent back.
    EXPECT_TRUE(box.receive(hex("F5C007B71E17010203E7")).empty());
    EXPECT_EQ(box.lastEcho(), hex("010203"));
    EXPECT_FALSE(box.disconnectReceived());
    // A disconnect also gets no answer, but it sets the flag checked next.
    EXPECT_TRUE(box.receive(Packet::BuildAckSignPacket(Packet::LinkDisconnect)).empty());
    EXPECT_TRUE(box.disconnectReceived());
}

TEST(EmulatedBox, BadChecksumAndUnknownReadsGetNoAnswer)
{
    EmulatedBox box;
    // This is the valid write from WritesChangeTheImage with its last byte changed, so the packet
    // fails its check: nothing is stored, and the bad-packet counter counts it.
    EXPECT_TRUE(box.receive(hex("F5C006B70300780028")).empty());
    EXPECT_NE(box.image().get(3, 0), 120);
    EXPECT_EQ(box.badPacketsReceived(), 1);
    // A read of an address the box has no answer for and a bulk read of module 40 both go
    // unanswered.
    EXPECT_TRUE(box.receive(read(0, 0x1E33)).empty());
    EXPECT_TRUE(box.receive(Packet::BuildBulkReadRequest(40, 0)).empty());
    // All three packets count as received, including the bad one.
    EXPECT_EQ(box.packetsReceived(), 3);
}

TEST(EmulatedBox, WritesChangeTheImage)
{
    EmulatedBox box;
    // Address 0x0300 is module 3 slot 0 (module times 256 plus slot), and the value is 0x78, which
    // is 120.
    box.receive(hex("F5C006B70300780027"));
    EXPECT_EQ(box.image().get(3, 0), 120);
    box.receive(Packet::BuildShortPacket(0xB7, 0x1E04, 1));  // module 30 slot 4: panel lock
    EXPECT_EQ(box.image().get(30, 4), 1);
    // Out of the image: acknowledged, nothing stored.
    EXPECT_EQ(single(box.receive(Packet::BuildShortPacket(0xB7, 0x03C8, 5))), kAck);

    const int32_t run[] = {11, 22, 33, 65535};
    // Four values go into module 22 from slot 24; 65535 checks that the full 16-bit range
    // survives.
    box.receive(Packet::BuildBulkWrite(22, 24, run, 4));
    EXPECT_EQ(box.image().get(22, 24), 11);
    EXPECT_EQ(box.image().get(22, 27), 65535);
    // A run past slot 164 stores what fits and nothing beyond.
    const ParameterImage before = [&] {
        ParameterImage copy;
        for (int m = 0; m < kModuleCount; ++m)
            for (int s = 0; s < kSlotsPerModule; ++s)
                copy.set(m, s, box.image().get(m, s));
        return copy;
    }();
    // The run starts at slot 163, so 11 and 22 land in slots 163 and 164, and 33 and 65535 must
    // not spill into module 24 slots 0 and 1.
    box.receive(Packet::BuildBulkWrite(23, 163, run, 4));
    EXPECT_EQ(box.image().get(23, 163), 11);
    EXPECT_EQ(box.image().get(23, 164), 22);
    EXPECT_EQ(box.image().get(24, 0), before.get(24, 0));
    EXPECT_EQ(box.image().get(24, 1), before.get(24, 1));
}

TEST(EmulatedBox, ModeSaveAndRecall)
{
    EmulatedBox box;
    box.receive(Packet::BuildShortPacket(0xB7, 0x0300, 77));
    // Saving mode slot 4 copies the current image, which includes the 77 just written, under the
    // name Club.
    box.receive(Packet::BuildStrPacket(0x1E01, Packet::ModeSaveString(4, QStringLiteral("Club"))));
    EXPECT_EQ(box.modeName(4), QStringLiteral("Club"));
    EXPECT_EQ(box.modeImage(4).get(3, 0), 77);

    // Change the settings, recall: slot 4's copy is current again.
    box.receive(Packet::BuildShortPacket(0xB7, 0x0300, 5));
    // Writing 4 to status 0x1E02 recalls mode slot 4 and also records 4 in module 30 slot 2.
    box.receive(Packet::BuildShortPacket(0xB7, 0x1E02, 4));
    EXPECT_EQ(box.image().get(3, 0), 77);
    EXPECT_EQ(box.image().get(30, 2), 4);
    // An empty name saves as empty.
    box.receive(Packet::BuildStrPacket(0x1E01, Packet::ModeSaveString(5, QString())));
    EXPECT_EQ(box.modeName(5), QString());

    // Hint modes: name unpadded, recall changes modules 22..24 only.
    const int gainSlot = EqSlotOf(22, 0, EqFieldGain);
    // The address is module 22 times 256 plus the gain slot of band 0.
    box.receive(Packet::BuildShortPacket(0xB7, 22 * 256 + gainSlot, 150));
    box.receive(Packet::BuildStrPacket(0x1E21, Packet::ModeSaveString(3, QStringLiteral("Vocal"))));
    EXPECT_EQ(box.hintModeName(3), QStringLiteral("Vocal"));
    box.receive(Packet::BuildShortPacket(0xB7, 22 * 256 + gainSlot, 100));
    box.receive(Packet::BuildShortPacket(0xB7, 0x0300, 6));
    // Writing 3 to 0x1E22 recalls hint mode 3: the saved gain 150 comes back, module 3 keeps 6,
    // and module 30 slot 34 records 3.
    box.receive(Packet::BuildShortPacket(0xB7, 0x1E22, 3));
    EXPECT_EQ(box.image().get(22, gainSlot), 150);
    EXPECT_EQ(box.image().get(3, 0), 6);  // outside the hint modules: unchanged
    EXPECT_EQ(box.image().get(30, 34), 3);

    // Factory slots differ, so a recall is visible; slots out of range change nothing.
    box.receive(Packet::BuildShortPacket(0xB7, 0x1E02, 1));
    EXPECT_EQ(box.image().get(30, 2), 1);
    // After recalling factory slot 1, module 25 slot 1 equals that slot's stored copy.
    EXPECT_EQ(box.image().get(25, 1), box.modeImage(1).get(25, 1));
    // Mode 16 is past the range: it is still acknowledged, and module 30 slot 2 keeps 1.
    EXPECT_EQ(single(box.receive(Packet::BuildShortPacket(0xB7, 0x1E02, 16))), kAck);
    EXPECT_EQ(box.image().get(30, 2), 1);
}

TEST(EmulatedBox, NamesAreCutTo20Characters)
{
    EmulatedBox box;
    // Raw name save to 0x1E21: index 2 and a zero byte, then 25 letters, of which the first 20 are
    // kept.
    box.receive(Packet::BuildPacket(0xB7, 0x1E21, QByteArray("\x02\x00", 2) + QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXY")));
    EXPECT_EQ(box.hintModeName(2), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    // setModeName cuts names too, so both the packet path and the direct setter keep 20
    // characters.
    box.setModeName(1, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    EXPECT_EQ(box.modeName(1).size(), 20);
}

TEST(EmulatedBox, OwnPackets)
{
    EmulatedBox box;
    // The box's own packets use the same command byte and framing as its answers.
    EXPECT_EQ(box.echoRequestPacket(hex("010203")), pkt(0x1E16, "010203"));
    EXPECT_EQ(box.managerPasswordPacket(), pkt(0x1E07, "383838383838"));
    EXPECT_EQ(box.identityPacket(), pkt(0x1E40, "51D50724"));
    // With HID framing, even this short packet is padded to a full 64-byte report.
    EmulatedBox hidBox(EmulatedBox::Framing::HidReports);
    EXPECT_EQ(hidBox.identityPacket().size(), 64);
}

TEST(EmulatedBox, StreamInputInAnyPieces)
{
    EmulatedBox box;
    // Leading bytes and a stray fragment sit around the three real packets; the box must still
    // answer the probe, the bulk read and the write, each once and in that order.
    const QByteArray stream = hex("0012") + Packet::BuildAckSignPacket(Packet::LinkProbe) + hex("F5C106B7")
        + Packet::BuildBulkReadRequest(25, 0) + Packet::BuildShortPacket(0xB7, 0x0300, 120);
    std::vector<QByteArray> all;
    // Each byte is fed as a separate receive call, and every answer is collected.
    for (char b : stream)
        for (QByteArray& a : box.receive(QByteArrayView(&b, 1)))
            all.push_back(a);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], kAck);
    // The second answer is the module 25 bulk read, whose address is 25 times 256.
    EXPECT_EQ(Packet::AddressOf(all[1]), 0x1900);
    EXPECT_EQ(all[2], kAck);
}

TEST(EmulatedBox, HidReportsWithAndWithoutReportId)
{
    EmulatedBox box(EmulatedBox::Framing::HidReports);
    const QByteArray probe = Packet::BuildAckSignPacket(Packet::LinkProbe);
    // The same report is sent once whole and once with its first byte, the report id, removed, and
    // both must be accepted.
    for (const QByteArray& report : {Packet::WrapHidReport(probe), Packet::WrapHidReport(probe).mid(1)}) {
        const QByteArray answer = single(box.receive(report));
        ASSERT_EQ(answer.size(), 64);
        EXPECT_EQ(answer.left(2), kAck);
        // The answer is the two ack bytes followed by zero padding up to 64.
        EXPECT_EQ(answer.mid(2), QByteArray(62, '\0'));
    }
    // Bulk read of a 25-slot chunk from slot 75 of module 0: slots 75..94.
    const QByteArray chunk = fullread::Unpad(single(box.receive(Packet::WrapHidReport(Packet::BuildBulkReadRequest(0, 75)))));
    EXPECT_EQ(Packet::AddressOf(chunk), 75);
    EXPECT_EQ(Packet::PayloadOf(chunk).size(), 40);
    // A report whose length byte runs past its end, or garbage: no answer.
    QByteArray bad = Packet::WrapHidReport(probe);
    // With the report id in front, the packet's length byte is at index 3; 0x60 claims more bytes
    // than the report holds.
    bad[3] = char(0x60);
    EXPECT_TRUE(box.receive(bad).empty());
    // A report of 65 zero bytes carries no packet to answer.
    EXPECT_TRUE(box.receive(QByteArray(65, '\0')).empty());
}

// Faults --------------------------------------------------------------------

TEST(EmulatedBoxFaults, Silent)
{
    EmulatedBox box;
    // A silent box answers nothing, but both packets still count as received.
    box.faults().silent = true;
    EXPECT_TRUE(box.receive(Packet::BuildAckSignPacket(Packet::LinkProbe)).empty());
    EXPECT_TRUE(box.receive(Packet::BuildBulkReadRequest(0, 0)).empty());
    EXPECT_EQ(box.packetsReceived(), 2);
}

TEST(EmulatedBoxFaults, DropEveryNthAck)
{
    EmulatedBox box;
    // With dropAckEvery 3, the 3rd and 6th acks of the seven writes are withheld.
    box.faults().dropAckEvery = 3;
    std::vector<size_t> sizes;
    for (int i = 0; i < 7; ++i)
        sizes.push_back(box.receive(Packet::BuildShortPacket(0xB7, 0x0300, i)).size());
    EXPECT_EQ(sizes, (std::vector<size_t> {1, 1, 0, 1, 1, 0, 1}));
    EXPECT_EQ(box.image().get(3, 0), 6);  // dropped acks still store
}

TEST(EmulatedBoxFaults, CorruptEveryNthAnswer)
{
    EmulatedBox box;
    // corruptEvery 2 spoils the 2nd and 4th bulk read answers, which then fail the packet check.
    box.faults().corruptEvery = 2;
    std::vector<bool> valid;
    for (int i = 0; i < 4; ++i)
        valid.push_back(Packet::IsValidPacket(single(box.receive(Packet::BuildBulkReadRequest(25, 0)))));
    EXPECT_EQ(valid, (std::vector<bool> {true, false, true, false}));
    EXPECT_EQ(single(box.receive(Packet::BuildAckSignPacket(Packet::LinkProbe))), kAck);  // acks untouched
}

TEST(EmulatedBoxFaults, ShortAnswers)
{
    EmulatedBox box;
    box.faults().shortAnswers = true;
    const QByteArray a = single(box.receive(read(0, 0x1E02)));
    // a[2] is the length byte the answer announces.
    EXPECT_LT(a.size(), uint8_t(a[2]));  // fewer bytes than the length byte
    EmulatedBox hidBox(EmulatedBox::Framing::HidReports);
    hidBox.faults().shortAnswers = true;
    // Over HID the report still fills 64 bytes, but the packet cut from it fails the packet check.
    const QByteArray h = single(hidBox.receive(Packet::WrapHidReport(read(0, 0x1E02))));
    EXPECT_EQ(h.size(), 64);
    EXPECT_FALSE(Packet::IsValidPacket(fullread::Unpad(h)));
}

TEST(EmulatedBoxFaults, IgnoreHeartbeats)
{
    EmulatedBox box;
    // Heartbeats are counted but not answered, while a probe still gets its ack.
    box.faults().ignoreHeartbeats = true;
    EXPECT_TRUE(box.receive(Packet::BuildAckSignPacket(Packet::LinkHeartbeat)).empty());
    EXPECT_EQ(box.heartbeatsReceived(), 1);
    EXPECT_EQ(box.receive(Packet::BuildAckSignPacket(Packet::LinkProbe)).size(), 1u);
}

TEST(EmulatedBoxFaults, IgnoreWritesAcknowledgesWithoutStoring)
{
    EmulatedBox box;
    box.faults().ignoreWrites = true;
    const int before = box.image().get(3, 17);
    // Writes the current value plus one to module 3 slot 17; the write is acked, but the slot
    // keeps its old value.
    const auto answers = box.receive(Packet::BuildShortPacket(Packet::WRModeWrite, AddressOf(3, 17), uint16_t(before + 1)));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], QByteArray::fromHex("EEBB"));
    EXPECT_EQ(box.image().get(3, 17), before);
}

// A whole full read ----------------------------------------------------------

TEST(EmulatedBoxFullRead, OverAStream)
{
    EmulatedBox box;
    // A named slot shows that names survive the round trip.
    box.setModeName(9, QStringLiteral("Late night"));
    int requests = 0;
    // Runs the PC's full read plan against the plain-stream box one request at a time, and stores
    // the plan's length in requests.
    const fullread::PcImage pc = fullread::Run([&](const QByteArray& r) { return box.receive(r); }, false, &requests);
    // A fatal assertion inside Run or Apply stops the test here, so a partial image is not
    // compared.
    ASSERT_FALSE(::testing::Test::HasFailure());
    // The 68 steps are 26 module reads, 16 mode names, 4 status reads, the password, 0x1E15, 17
    // hint names and 3 closing status reads.
    EXPECT_EQ(requests, 69);  // probe + 68 steps
    // Compares modules 0..25 up to their slot counts, eight status slots, all 16 mode and hint
    // names, and the panel password.
    fullread::ExpectMatches(pc, box);
    EXPECT_EQ(pc.modeNames[9], QStringLiteral("Late night"));
}

TEST(EmulatedBoxFullRead, OverHidReports)
{
    EmulatedBox box(EmulatedBox::Framing::HidReports);
    // A distinct value in every slot of module 3 would expose a chunk stored at the wrong offset.
    for (int s = 0; s < SlotCountOf(3); ++s)
        box.image().set(3, s, 1000 + s);  // every chunk distinct
    int requests = 0;
    const fullread::PcImage pc = fullread::Run(
        [&](const QByteArray& r) { return box.receive(Packet::WrapHidReport(r)); }, true, &requests);
    ASSERT_FALSE(::testing::Test::HasFailure());
    // 4 chunks for module 0, 5 for modules 3 and 4, 3 for modules 8..19, ...
    int chunks = 0;
    for (int m = 0; m <= 25; ++m)
        chunks += SlotCountOf(m) > 0 ? (SlotCountOf(m) - 1) / 25 + 1 : 1;
    // The 42 are the requests that are not module reads: 16 mode names, 6 status and password
    // reads, 17 hint names and 3 closing status reads.
    EXPECT_EQ(requests, 1 + chunks + 42);
    fullread::ExpectMatches(pc, box);
}

TEST(PacketLog, DescribesFrames)
{
    // Describe labels acks, probes and heartbeats, and a write shows as its module, slot and
    // value.
    EXPECT_TRUE(PacketLog::Describe(kAck).startsWith(QStringLiteral("ack")));
    EXPECT_TRUE(PacketLog::Describe(Packet::BuildAckSignPacket(Packet::LinkProbe)).contains(QStringLiteral("search probe")));
    EXPECT_TRUE(PacketLog::Describe(Packet::BuildAckSignPacket(Packet::LinkHeartbeat)).contains(QStringLiteral("heartbeat")));
    EXPECT_TRUE(PacketLog::Describe(hex("F5C006B70300780027")).contains(QStringLiteral("module 3 slot 0 = 120")));
    EmulatedBox box;
    const QByteArray module25 = single(box.receive(Packet::BuildBulkReadRequest(25, 0)));
    // The module 25 answer holds 11 values, the 11 pairs of the bulk read table case.
    EXPECT_TRUE(PacketLog::Describe(module25).contains(QStringLiteral("module 25 from slot 0, 11 values")))
        << PacketLog::Describe(module25).toStdString();
    // A packet that fails its check and empty input are both described as bad.
    EXPECT_TRUE(PacketLog::Describe(hex("F5C006B70300780028")).startsWith(QStringLiteral("bad")));
    EXPECT_TRUE(PacketLog::Describe(QByteArray()).startsWith(QStringLiteral("bad")));
}

} // namespace

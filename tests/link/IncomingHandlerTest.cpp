// HandleIncoming: what each kind of packet from the box does, on each link.

#include "common/DialogService.h"
#include "link/IncomingHandler.h"
#include "link/Packet.h"

#include <gtest/gtest.h>

namespace {

// fromHex skips characters that are not hex digits, so the literals below can be spaced into
// header, address, payload and checksum groups.
QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

// The data bytes of one input report: the packet, zero padding to 64.
QByteArray hidReport(QByteArray packet)
{
    // qMax keeps a packet of 64 bytes or more unchanged instead of asking for a negative fill;
    // only shorter packets are padded with zeros up to 64.
    packet.append(QByteArray(qMax(0, 64 - int(packet.size())), '\0'));
    return packet;
}

// The address is hi * 256 + lo, so (3, 0) gives 0x0300, module 3 slot 0, and (30, 22) gives
// 0x1E16; the mode defaults to a write packet.
QByteArray boxPacket(int hi, int lo, const QByteArray& payload, uint8_t wrMode = Packet::WRModeWrite)
{
    return Packet::BuildPacket(wrMode, hi * 256 + lo, payload);
}

const char* linkName(LinkType l)
{
    switch (l) {
    case LinkType::UsbHid: return "hid";
    case LinkType::Serial: return "serial";
    case LinkType::Tcp: return "tcp";
    }
    // Reached only for a value outside the three enumerators.
    return "?";
}

class IncomingHandlerTest : public ::testing::Test {
protected:
    ParameterStore store;
    LinkFlags flags;
    DeviceReport report;
    ScriptedDialogs dialogs;
    std::vector<QByteArray> sent;
    // The handler's send callback only records each reply in `sent`, so tests can check what would
    // go back to the box.
    IncomingHandler handler {store, flags, report, dialogs,
                             [this](const QByteArray& p) { sent.push_back(p); }};

    // The bytes as the link hands them over: a padded report on USB HID.
    void deliver(LinkType link, const QByteArray& packet)
    {
        // Padding is added only on USB HID, where the handler gets a whole 64-byte input report;
        // serial and TCP get the packet bytes exactly.
        handler.HandleIncoming(link, link == LinkType::UsbHid ? hidReport(packet) : packet);
    }
    // Each test loops over many cases on one fixture, so every case starts from an empty store,
    // default flags and report, no notices and no replies.
    void resetState()
    {
        store.clear();
        flags = LinkFlags {};
        report = DeviceReport {};
        dialogs.clear();
        sent.clear();
    }
};

constexpr LinkType kAllLinks[] = {LinkType::UsbHid, LinkType::Serial, LinkType::Tcp};

TEST_F(IncomingHandlerTest, ParameterWriteLandsInStoreOnEveryLink)
{
    for (LinkType link : kAllLinks) {
        SCOPED_TRACE(linkName(link));
        resetState();
        // Address 0x0300 is module 3 slot 0, and the value 7800 is read low byte first as 0x0078 =
        // 120; the checksum 0x27 is (F5 + B7 + 03 + 00 + 78 + 00) & 0xFF = 0x227 & 0xFF.
        deliver(link, hex("F5C006B7 0300 7800 27"));
        EXPECT_EQ(store.get(3, 0), 120);
        EXPECT_FALSE(flags.FrameError);
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_TRUE(sent.empty());
        // On serial the assembler's sink marks FrameIn after the handler.
        EXPECT_EQ(flags.transferState,
                  link == LinkType::Serial ? TransferState::Idle : TransferState::FrameIn);
    }
}

TEST_F(IncomingHandlerTest, BadChecksumIsAFrameErrorAndOnlyUsbHidSaysSo)
{
    for (LinkType link : kAllLinks) {
        SCOPED_TRACE(linkName(link));
        resetState();
        // The same packet with checksum 0x28 instead of 0x27 must be rejected, leaving slot 0 at
        // 0.
        deliver(link, hex("F5C006B7 0300 7800 28"));
        EXPECT_EQ(store.get(3, 0), 0);
        EXPECT_TRUE(flags.FrameError);
        // Every link sets FrameError, but only the USB HID path raises a notice, with the checksum
        // text under the prompt caption.
        if (link == LinkType::UsbHid) {
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_EQ(dialogs.lastText(), QStringLiteral("数据包丢失数据 校验字不正确！"));
            EXPECT_EQ(dialogs.shown().front().caption, QStringLiteral("提示"));
        } else {
            EXPECT_TRUE(dialogs.shown().empty());
        }
    }
}

TEST_F(IncomingHandlerTest, AcknowledgementsAndStrayBytesOnReportAndSocketLinks)
{
    struct Case {
        const char* bytes;
        bool ack;
    } const cases[] = {
        {"EEBB", true}, {"EEAA", true}, {"EECC", true},
        {"EE12", false}, {"EE", false}, {"12F5C006", false}, {"00", false},
    };
    // Serial is left out: its bytes go through the frame assembler, not straight to this check.
    for (LinkType link : {LinkType::UsbHid, LinkType::Tcp}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(linkName(link)) + " " + c.bytes);
            resetState();
            deliver(link, hex(c.bytes));
            EXPECT_EQ(flags.DeviceAnswered, c.ack);
            EXPECT_EQ(flags.AckReceived, c.ack);
            EXPECT_EQ(flags.transferState, c.ack ? TransferState::Acked : TransferState::Idle);
            EXPECT_FALSE(flags.FrameError);
            EXPECT_TRUE(dialogs.shown().empty());
        }
    }
}

TEST_F(IncomingHandlerTest, ParameterPayloadShapes)
{
    struct Case {
        const char* name;
        QByteArray packet;
        std::vector<std::pair<int, int>> expected;  // (slot, value) in module 3, others stay 9
    } const cases[] = {
        {"no payload", boxPacket(3, 0, {}), {}},
        {"odd payload: last byte ignored", boxPacket(3, 0, hex("780055")), {{0, 120}}},
        {"three values", boxPacket(3, 10, hex("0100 3412 FFFF")), {{10, 1}, {11, 0x1234}, {12, 65535}}},
        {"run past slot 164 is cut", boxPacket(3, 163, hex("0700 0800 0900")), {{163, 7}, {164, 8}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetState();
        // Every slot starts at 9, so any write outside the expected (slot, value) pairs shows up
        // as a changed 9 when all modules are scanned.
        store.fill(9);
        deliver(LinkType::Tcp, c.packet);
        EXPECT_FALSE(flags.FrameError);
        EXPECT_EQ(flags.transferState, TransferState::FrameIn);
        for (int m = 0; m < kModuleCount; ++m)
            for (int s = 0; s < kSlotsPerModule; ++s) {
                int want = 9;
                for (auto [slot, v] : c.expected)
                    if (m == 3 && s == slot)
                        want = v;
                ASSERT_EQ(store.get(m, s), want) << "module " << m << " slot " << s;
            }
        // Values running past slot 164 are cut before they reach the store, so the store counts no
        // refused writes.
        EXPECT_EQ(store.droppedWrites(), 0u);
    }
}

TEST_F(IncomingHandlerTest, ModeNames)
{
    // 25 bytes, more than the 20 a name keeps, so truncation can be seen.
    const QByteArray letters25 = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    struct Case {
        const char* name;
        int lo;
        QByteArray payload;
        int nameIndex;
        QString expected;  // null: nothing stored
    } const cases[] = {
        {"25 letters keep the first 20", 0, letters25, 2, "ABCDEFGHIJKLMNOPQRST"},
        {"22 bytes keep the first 20", 0, letters25.left(22), 2, "ABCDEFGHIJKLMNOPQRST"},
        {"21 bytes are not a name", 0, letters25.left(21), 2, QString()},
        {"20 bytes", 0, letters25.left(20), 2, "ABCDEFGHIJKLMNOPQRST"},
        {"control and high bytes become ?", 0, hex("41 09 42 1D 1E 7F 80 FF"),
         2, QStringLiteral("A?B?\x1E\x7F??")},
        {"empty name", 0, {}, 2, QStringLiteral("")},
        {"no name index", 0, "AB", 0, QString()},
        {"index past the 16 entries", 0, "AB", 17, QString()},
        {"hint mode name", 32, "Hint 1", 16, "Hint 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetState();
        // Both tables start as "old", so the test can tell the single entry written from the other
        // entries and from the other table.
        report.ModeNames.fill("old");
        report.HintModeNames.fill("old");
        report.NameIndex = c.nameIndex;
        deliver(LinkType::UsbHid, boxPacket(30, c.lo, c.payload));
        EXPECT_FALSE(flags.FrameError);
        auto& target = c.lo == 0 ? report.ModeNames : report.HintModeNames;
        auto& other = c.lo == 0 ? report.HintModeNames : report.ModeNames;
        for (int i = 0; i < kModeSlotCount; ++i) {
            // A null expected string means nothing is stored, so every entry must still read
            // "old".
            const bool filled = !c.expected.isNull() && i == c.nameIndex - 1;
            EXPECT_EQ(target[size_t(i)], filled ? c.expected : QStringLiteral("old")) << "entry " << i;
            EXPECT_EQ(other[size_t(i)], QStringLiteral("old"));
        }
    }
}

TEST_F(IncomingHandlerTest, PasswordsReplaceTheReportedOnes)
{
    report.PanelPassword = "0000";
    // Address 30*256+5 carries the panel password, and 30*256+7, here sent as a read packet, the
    // manager password; the second must not touch the first.
    deliver(LinkType::Serial, boxPacket(30, 5, "1234"));
    EXPECT_EQ(report.PanelPassword, "1234");
    deliver(LinkType::Serial, boxPacket(30, 7, "654321", Packet::WRModeRead));
    EXPECT_EQ(report.ManagerPassword, "654321");
    EXPECT_EQ(report.PanelPassword, "1234");
}

TEST_F(IncomingHandlerTest, HeartbeatReplyRaisesTheAckAndCarriesThePitch)
{
    QByteArray payload(11, '\0');
    // Six header bytes (F5, C0, length, mode, hi, lo) come before the payload, so payload index 10
    // is packet byte 16, which the handler puts into module 0 slot 3.
    payload[10] = 7;  // packet byte 16
    store.set(0, 3, 5);
    // Address 48*256+0 is the heartbeat reply: it sets DeviceAnswered, AckReceived and the Acked
    // state as well as the pitch, and sends nothing back.
    deliver(LinkType::UsbHid, boxPacket(48, 0, payload));
    EXPECT_EQ(store.get(0, 3), 7);
    EXPECT_TRUE(flags.DeviceAnswered);
    EXPECT_TRUE(flags.AckReceived);
    EXPECT_EQ(flags.transferState, TransferState::Acked);
    EXPECT_TRUE(sent.empty());

    // Low byte other than 0: only the flags.
    resetState();
    store.set(0, 3, 5);
    deliver(LinkType::Tcp, boxPacket(48, 1, hex("0000")));
    EXPECT_EQ(store.get(0, 3), 5);
    EXPECT_TRUE(flags.DeviceAnswered);
    EXPECT_FALSE(flags.FrameError);
}

TEST_F(IncomingHandlerTest, EchoRequestIsAnsweredAtOnce)
{
    for (LinkType link : kAllLinks) {
        SCOPED_TRACE(linkName(link));
        resetState();
        // The request is a read at 0x1E16 with payload 010203; the expected reply is a write to
        // 0x1E17 with the same payload and checksum (F5 + B7 + 1E + 17 + 01 + 02 + 03) & 0xFF =
        // 0xE7.
        deliver(link, boxPacket(30, 22, hex("010203"), Packet::WRModeRead));
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent.front(), hex("F5C007B7 1E17 010203 E7"));
    }
}

TEST_F(IncomingHandlerTest, DeviceIdentityBecomesEightHexDigits)
{
    QString shown;
    // onDeviceId receives the same text that is stored in report.DeviceId.
    handler.onDeviceId = [&](const QString& id) { shown = id; };
    // Four payload bytes become eight upper-case hex digits in payload order, e.g. 12 AB 00 FF
    // gives "12AB00FF".
    deliver(LinkType::UsbHid, boxPacket(30, 64, hex("12AB00FF")));
    EXPECT_EQ(report.DeviceId, "12AB00FF");
    EXPECT_EQ(shown, "12AB00FF");
}

TEST_F(IncomingHandlerTest, StatusValuesAndIgnoredCommands)
{
    struct Case {
        int hi, lo;
        int storedSlot;  // module 30 slot that changes, -1 none
    } const cases[] = {
        {30, 1, 1}, {30, 2, 2}, {30, 20, 20}, {30, 33, 33}, {30, 47, 47},
        {31, 2, -1},                                   // status values only from high byte 30
        {30, 11, -1}, {30, 12, -1},                    // digit strings: consumed
        {30, 15, -1}, {30, 16, -1}, {30, 48, -1},      // ignored
        {30, 49, -1}, {30, 200, -1}, {255, 2, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hi " << c.hi << " lo " << c.lo);
        resetState();
        // Payload 0501 is read low byte first as 0x0105 = 261; only the listed lo values under
        // high byte 30 store it, in module 30 at the slot equal to lo.
        deliver(LinkType::Tcp, boxPacket(c.hi, c.lo, hex("0501")));
        EXPECT_FALSE(flags.FrameError);
        EXPECT_TRUE(sent.empty());
        for (int s = 0; s < kSlotsPerModule; ++s)
            ASSERT_EQ(store.get(30, s), s == c.storedSlot ? 261 : 0) << "slot " << s;
    }
}

// Packets too short for what the handler reads are short, never read past
// their end: FrameError, "数据包丢失数据", nothing applied.
TEST_F(IncomingHandlerTest, ShortPackets)
{
    // A 57-byte payload gives length byte 61 and a 64-byte packet; raising the length byte to 0x40
    // claims 64 + 3 = 67 bytes.
    QByteArray longLength = boxPacket(3, 0, QByteArray(57, '\1'));
    longLength[2] = char(0x40);  // 67 bytes claimed, the report holds 64
    struct Case {
        const char* name;
        LinkType link;
        QByteArray bytes;  // as handed over (no padding added)
    } const cases[] = {
        {"start byte only", LinkType::Tcp, hex("F5")},
        {"header cut", LinkType::Tcp, hex("F5C006B703")},
        {"fewer bytes than the length byte", LinkType::Serial, hex("F5C006B7030078")},
        {"length byte 0", LinkType::Serial, hex("F5C000B70300AF")},
        {"length byte 3", LinkType::UsbHid, hidReport(hex("F5C003B70300AF"))},
        {"report shorter than its packet", LinkType::UsbHid, hex("F5C006B7030078")},
        {"length runs past the report", LinkType::UsbHid, longLength.left(64)},
        {"heartbeat without byte 16", LinkType::UsbHid, hidReport(boxPacket(48, 0, hex("0000")))},
        {"identity with two bytes", LinkType::Tcp, boxPacket(30, 64, hex("12AB"))},
        {"status value with one byte", LinkType::Tcp, boxPacket(30, 2, hex("05"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetState();
        handler.HandleIncoming(c.link, c.bytes);
        EXPECT_TRUE(flags.FrameError);
        EXPECT_FALSE(flags.DeviceAnswered);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("数据包丢失数据"));
        EXPECT_EQ(dialogs.shown().front().caption, QStringLiteral("提示"));
        // Besides the notice, nothing is applied: no identity, and modules 0, 3 and 30 stay all
        // zero.
        EXPECT_TRUE(report.DeviceId.isEmpty());
        for (int s = 0; s < kSlotsPerModule; ++s)
            ASSERT_EQ(store.get(3, s) + store.get(30, s) + store.get(0, s), 0);
    }
}

TEST_F(IncomingHandlerTest, ReportPaddingAfterThePacketIsIgnored)
{
    // The packet's own length byte bounds what is read, so byte 20, past its 9 bytes, is ignored.
    QByteArray r = hidReport(hex("F5C006B7 0300 7800 27"));
    r[20] = char(0x5A);  // junk in the padding
    handler.HandleIncoming(LinkType::UsbHid, r);
    EXPECT_EQ(store.get(3, 0), 120);
    EXPECT_FALSE(flags.FrameError);
}

} // namespace

namespace {

// A modal notice lets the event loop run: more reports arrive while it is
// up.  `whileShown` plays them in.
class ReentrantDialogs : public DialogService {
public:
    // inform runs whileShown while it is still open, imitating a modal notice whose event loop
    // delivers more reports; depth counts notices open at once and maxDepth records the deepest
    // nesting.
    void inform(const QString& text, const QString&, DialogIcon) override
    {
        shown << text;
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        if (whileShown)
            whileShown();
        --depth;
    }
    DialogButton ask(const QString&, const QString&, DialogButtons, DialogIcon) override
    {
        // Always No, so any question asked here is declined.
        return DialogButton::No;
    }
    QStringList shown;
    int depth = 0;
    int maxDepth = 0;
    std::function<void()> whileShown;
};

TEST(IncomingHandlerNotices, AtMostOneLossNoticeIsOpenFurtherLossesGoToTheHistory)
{
    const QByteArray good = Packet::BuildPacket(Packet::WRModeWrite, 3 * 256, QByteArray::fromHex("7800"));
    QByteArray badSum = good;
    // Flipping the lowest bit of the checksum byte breaks only the checksum; the first 5 bytes cut
    // the packet short.
    badSum.back() = char(uint8_t(badSum.back()) ^ 1);
    const QByteArray cutShort = good.left(5);
    // Pads a packet to a 64-byte report the way the HID link hands it over.
    auto report = [](QByteArray p) {
        p.append(QByteArray(64 - p.size(), '\0'));
        return p;
    };
    struct Case {
        const char* name;
        QByteArray first, whileOpen;
        QString firstText, historyText;
    };
    const Case cases[] = {
        {"checksum, then checksum", report(badSum), report(badSum), IncomingHandler::badChecksumText(),
         "USB HID: " + IncomingHandler::badChecksumText()},
        {"short, then checksum", cutShort, report(badSum), IncomingHandler::shortPacketText(),
         "USB HID: " + IncomingHandler::badChecksumText()},
        {"checksum, then short", report(badSum), cutShort, IncomingHandler::badChecksumText(),
         "USB HID: " + IncomingHandler::shortPacketText()},
    };
    for (const Case& c : cases) {
        ParameterStore store;
        LinkFlags flags;
        DeviceReport deviceReport;
        ReentrantDialogs dialogs;
        // No send callback: none of these packets asks for a reply.
        IncomingHandler handler {store, flags, deviceReport, dialogs, {}};
        QStringList history;
        handler.onHistoryLine = [&](const QString& l) { history << l; };
        int inFlight = 3;
        // inFlight-- reaches -1 after three losses, so later notices, such as the one after the
        // first closes, play nothing in.
        dialogs.whileShown = [&] {
            while (inFlight-- > 0)
                handler.HandleIncoming(LinkType::UsbHid, c.whileOpen);
        };
        handler.HandleIncoming(LinkType::UsbHid, c.first);
        EXPECT_EQ(dialogs.shown, QStringList {c.firstText}) << c.name;
        // maxDepth 1 shows that no second notice opened inside the first; the three losses during
        // it go to the history only, each prefixed "USB HID: ".
        EXPECT_EQ(dialogs.maxDepth, 1) << c.name;
        EXPECT_EQ(history, QStringList(3, c.historyText)) << c.name;
        EXPECT_TRUE(flags.FrameError) << c.name;
        // Once it is closed, the next loss is shown again.
        handler.HandleIncoming(LinkType::UsbHid, c.whileOpen);
        EXPECT_EQ(dialogs.shown.size(), 2) << c.name;
        // A good packet in between is applied as usual.
        handler.HandleIncoming(LinkType::UsbHid, report(good));
        EXPECT_EQ(store.get(3, 0), 120) << c.name;
    }
}

} // namespace

/*
 * Drives a LinkSession through a SessionHarness on a simulated clock, checking the whole link
 * lifecycle: the search over HID, serial ports and TCP, the full read that brings a box online,
 * heartbeats and loss of link, edits, downloads, disconnects and HID arrival or removal. SentLog
 * listens to packetSent and stamps each packet with the harness's simulated time, so a test can
 * check both what went out and when. storeMatchesBox compares the session's parameter store with
 * an emulated box's image after a transfer.
 */
#include "SessionHarness.h"

#include "link/Packet.h"
#include "model/ModuleLayout.h"

namespace {

// Fixed packets compared byte for byte with what the session sends; kProbe is the packet each
// search tick sends, which probes() picks out.
const QByteArray kProbe = QByteArray::fromHex("F5C006B01E160000D9");
const QByteArray kHeartbeat = QByteArray::fromHex("F5C006B01E10300003");
const QByteArray kDisconnect = QByteArray::fromHex("F5C006B71E30AA00A4");

// One sent packet, with the simulated time and the link it went out on.
struct Sent {
    qint64 at;
    LinkType link;
    QByteArray packet;
};

struct SentLog {
    std::vector<Sent> all;
    // The connection uses the session as its context, so it is dropped when the session is
    // destroyed; the lambda reads h.now, so each entry carries the harness clock at the moment of
    // sending.
    SentLog(SessionHarness& h)
    {
        QObject::connect(&h.s, &LinkSession::packetSent, &h.s,
                         [this, &h](const QByteArray& p, LinkType l) { all.push_back({h.now, l, p}); });
    }
    // Returns time and link of every probe in send order, so a test can compare the whole search
    // schedule against a list.
    std::vector<std::pair<qint64, LinkType>> probes() const
    {
        std::vector<std::pair<qint64, LinkType>> out;
        for (const Sent& s : all)
            if (s.packet == kProbe)
                out.push_back({s.at, s.link});
        return out;
    }
    // Counts exact byte matches only, so a packet differing in any byte is not counted.
    int count(const QByteArray& p) const
    {
        return int(std::count_if(all.begin(), all.end(), [&](const Sent& s) { return s.packet == p; }));
    }
};

// Checks modules firstModule to lastModule inclusive, slot by slot, and stops at the first
// difference; a range with firstModule above lastModule returns true.
bool storeMatchesBox(const ParameterStore& store, const ParameterImage& box, int firstModule, int lastModule)
{
    for (int m = firstModule; m <= lastModule; ++m)
        for (int s = 0; s < SlotCountOf(m); ++s)
            if (store.get(m, s) != box.get(m, s))
                return false;
    return true;
}

// Worked schedule at 1000 ms per tick: HID probes at 1000 and 2000, no probe at 3000, serial
// probes at 4000, 5000 and 6000, TCP probes at 7000 to 9000, and offline at 10000.
TEST(LinkSearch, HidThenSerialPortsThenTcpThenOffline)
{
    SessionHarness h(true, {"ttyA", "ttyB"}, "", false);
    // The HID box stays silent so every HID probe goes unanswered and the search moves on.
    h.hidBox.faults().silent = true;
    SentLog log(h);
    // The click sets the search state at once, before the first tick fires.
    h.s.LinkBtnClick(LinkButton::Link);
    EXPECT_EQ(h.s.status().linkLabel, QStringLiteral("设备搜索..."));
    EXPECT_EQ(h.s.status().progress, 0);
    EXPECT_TRUE(h.s.status().visible);
    EXPECT_EQ(h.s.linkType(), LinkType::UsbHid);
    EXPECT_EQ(h.s.phase(), LinkPhase::Searching);

    // runUntil returns the simulated milliseconds that passed until the phase was reached.
    const qint64 took = h.runUntil(LinkPhase::Offline);
    EXPECT_EQ(took, 10000);
    const std::vector<std::pair<qint64, LinkType>> expected {
        {1000, LinkType::UsbHid}, {2000, LinkType::UsbHid},
        {4000, LinkType::Serial}, {5000, LinkType::Serial}, {6000, LinkType::Serial},
        {7000, LinkType::Tcp}, {8000, LinkType::Tcp}, {9000, LinkType::Tcp}};
    EXPECT_EQ(log.probes(), expected);
    // Ports tried in list order; the probe past the end of the list goes nowhere.
    EXPECT_EQ(h.serial->allWritten().size(), 2);
    EXPECT_EQ(h.s.LastPortIndex(), -1);
    EXPECT_EQ(h.s.linkLabelCaption(), QStringLiteral("设备未连接"));
    EXPECT_FALSE(h.s.established());
    EXPECT_FALSE(h.s.status().visible);
    // Nothing is left running after the search fails, and at no point did two timers run together.
    EXPECT_EQ(h.activeTimers(), 0);
    EXPECT_LE(h.maxTimersSeen, 1);
    EXPECT_FALSE(h.tcp->isOpen());
}

TEST(LinkSearch, NoHidNoSerialGoesStraightToTcp)
{
    // With no HID device and no serial ports the first link tried is TCP: two probes, then offline
    // at 3000 ms.
    SessionHarness h(false, {}, "", false);
    SentLog log(h);
    h.s.LinkBtnClick(LinkButton::Link);
    EXPECT_EQ(h.s.linkType(), LinkType::Tcp);
    EXPECT_EQ(h.runUntil(LinkPhase::Offline), 3000);
    EXPECT_EQ(log.probes().size(), 2u);
    EXPECT_EQ(h.s.linkLabelCaption(), QStringLiteral("设备未连接"));
    // The type label still names the last link tried.
    EXPECT_EQ(h.s.status().linkTypeLabel, QStringLiteral("Network"));
}

TEST(LinkSearch, AnswerOnSecondSerialPortStartsTheFullReadAt50ms)
{
    // ttyA is probed at 1000 ms and ttyB answers at 2000 ms; the read only starts on the tick at
    // 3000 ms.
    SessionHarness h(false, {"ttyA", "ttyB", "ttyC"}, "ttyB", false);
    SentLog log(h);
    h.s.LinkBtnClick(LinkButton::Link);
    h.runFor(2000);
    EXPECT_EQ(h.s.status().linkTypeLabel, QStringLiteral("ttyB"));
    EXPECT_TRUE(h.stack.flags().DeviceAnswered);
    EXPECT_EQ(h.s.phase(), LinkPhase::Searching);
    h.runFor(1000);  // the next tick starts the read
    EXPECT_EQ(h.s.phase(), LinkPhase::Reading);
    // Serial runs the read at 50 ms ticks, against 160 ms over TCP.
    EXPECT_EQ(h.s.transferInterval(), 50);
    EXPECT_EQ(h.s.linkLabelCaption(), QStringLiteral("连接中..."));

    EXPECT_GT(h.runUntil(LinkPhase::Online), 0);
    // 68 requests after the probe that found the box.
    EXPECT_EQ(h.serial->written().size(), 1 + 68);
    EXPECT_TRUE(storeMatchesBox(h.store, h.streamBox.image(), 0, 25));
    // Mode names, hint mode names and the panel password are read along with the parameters.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(h.stack.report().ModeNames[i], h.streamBox.modeName(i));
        EXPECT_EQ(h.stack.report().HintModeNames[i], h.streamBox.hintModeName(i));
    }
    EXPECT_EQ(h.stack.report().PanelPassword, h.streamBox.panelPassword());
    EXPECT_EQ(h.s.linkLabelCaption(), QStringLiteral("设备已连接"));
    EXPECT_TRUE(h.s.established());
    EXPECT_FALSE(h.s.status().visible);
    EXPECT_TRUE(h.s.SessionReady());
    // Once online, the hold timer is the only timer running.
    EXPECT_TRUE(h.s.holdTimerActive());
    EXPECT_EQ(h.activeTimers(), 1);
    EXPECT_LE(h.maxTimersSeen, 1);
    EXPECT_EQ(h.s.FirstConnectRefresh(), 2);
    // The UI is told to do these steps in exactly this order.
    EXPECT_EQ(h.ui.calls, (QStringList {"hideCommandEntry", "refreshAll", "selectPanelAgain",
                                        "showMainWindow", "checkLockScreen"}));
}

// Over HID the read goes module by module in chunks, so the count depends on SubStepLimit instead
// of the fixed 68 requests of a stream link.
TEST(LinkSearch, FullReadOverHidRequestsChunks)
{
    SessionHarness h(true, {}, "", false);
    EXPECT_GT(h.connect(), 0);
    int chunks = 0;
    for (int p = 0; p <= 25; ++p)
        chunks += SubStepLimit[p] + 1;
    // The probe, the doubled first chunk, the chunks, names and status reads.
    EXPECT_EQ(h.hid->written().size(), 1 + 1 + chunks + 16 + 6 + 17 + 3);
    EXPECT_TRUE(storeMatchesBox(h.store, h.hidBox.image(), 0, 25));
    EXPECT_EQ(h.s.transferInterval(), 50);
}

TEST(LinkSearch, TcpLinkUses160msTicks)
{
    SessionHarness h(false, {}, "", true);
    // The target must be set before connecting; openedTarget shows it joined as host:port.
    h.s.setTcpTarget("127.0.0.1", "18899");
    EXPECT_GT(h.connect(), 0);
    EXPECT_EQ(h.tcp->openedTarget(), QStringLiteral("127.0.0.1:18899"));
    EXPECT_EQ(h.s.transferInterval(), 160);
    EXPECT_TRUE(storeMatchesBox(h.store, h.streamBox.image(), 0, 25));
}

// With English chosen the caption is translated while the hint keeps the Chinese text.
TEST(LinkSearch, EnglishLabelKeepsChineseInItsHint)
{
    SessionHarness h(false, {}, "", true);
    h.s.setLanguageFlag(LanguageEnglish);
    EXPECT_GT(h.connect(), 0);
    EXPECT_EQ(h.s.linkLabelCaption(), QStringLiteral("Online"));
    EXPECT_EQ(h.s.linkLabelHint(), QStringLiteral("设备已连接"));
}

// Ten simulated seconds online give ten heartbeats, one per second.
TEST(LinkOnline, HeartbeatOncePerSecondAndOfflineFiveSecondsAfterSilence)
{
    SessionHarness h(false, {}, "", true);
    ASSERT_GT(h.connect(), 0);
    SentLog log(h);
    h.runFor(10000);
    EXPECT_EQ(log.count(kHeartbeat), 10);
    EXPECT_EQ(h.s.phase(), LinkPhase::Online);

    h.streamBox.faults().ignoreHeartbeats = true;
    const qint64 start = h.now;
    const qint64 took = h.runUntil(LinkPhase::Offline, 20000);
    // The next heartbeat goes unanswered at most one second from now; five
    // seconds later the link is lost.
    EXPECT_GT(took, 5000);
    EXPECT_LE(took, 6000);
    (void)start;
    EXPECT_EQ(h.s.linkLabelCaption(), QStringLiteral("设备未连接"));
    // Going offline stops the hold timer as well.
    EXPECT_FALSE(h.s.holdTimerActive());
    EXPECT_FALSE(h.s.established());
}

// Ten edits to one address within 100 ms produce only two packets, and the box still ends with the
// last value, 110.
TEST(LinkOnline, EditsAreSentAndMergedOverTheLink)
{
    SessionHarness h(false, {}, "", true);
    ASSERT_GT(h.connect(), 0);
    h.tcp->clearWritten();
    for (int v = 1; v <= 10; ++v)
        h.s.SendDatatoMCU(AddressOf(3, 17), 100 + v);
    h.runFor(100);
    ASSERT_EQ(h.tcp->written().size(), 2);
    EXPECT_EQ(h.streamBox.image().get(3, 17), 110);
}

// Unlinking sends kDisconnect and nothing else, stops every timer and keeps the serial port open.
TEST(LinkOnline, DisconnectSendsExactlyOnePacketAndLeavesThePortOpen)
{
    SessionHarness h(false, {"ttyA"}, "ttyA", false);
    ASSERT_GT(h.connect(), 0);
    h.serial->clearWritten();
    h.s.LinkBtnClick(LinkButton::UnLink);
    EXPECT_EQ(h.serial->allWritten(), QList<QByteArray> {kDisconnect});
    EXPECT_TRUE(h.serial->isOpen());
    EXPECT_EQ(h.activeTimers(), 0);
    EXPECT_FALSE(h.s.SessionReady());
    EXPECT_EQ(h.s.linkLabelCaption(), QStringLiteral("设备未连接"));
    EXPECT_TRUE(h.streamBox.disconnectReceived());
    // Edits are only stored now.
    h.s.SendDatatoMCU(AddressOf(0, 5), 3);
    h.runFor(2000);
    EXPECT_EQ(h.serial->allWritten().size(), 1);
    EXPECT_EQ(h.store.get(0, 5), 3);
}

// closeProgram sends kDisconnect only when a link was established; offline it writes nothing.
TEST(LinkOnline, ClosingSendsTheDisconnectOnlyWhenOnline)
{
    SessionHarness offline(false, {"ttyA"}, "ttyA", false);
    offline.s.closeProgram();
    EXPECT_TRUE(offline.serial->allWritten().isEmpty());

    SessionHarness online(false, {"ttyA"}, "ttyA", false);
    ASSERT_GT(online.connect(), 0);
    online.serial->clearWritten();
    online.s.closeProgram();
    EXPECT_EQ(online.serial->allWritten(), QList<QByteArray> {kDisconnect});
}

// Downloads while offline change neither phase nor timers and send nothing.
TEST(LinkTransfers, DownloadsAreIgnoredWhileNotOnline)
{
    SessionHarness h(false, {}, "", true);
    for (LinkEvent download : {LinkEvent::DownloadAll, LinkEvent::DownloadHint}) {
        h.s.DisCheckWindow(download);
        EXPECT_EQ(h.s.phase(), LinkPhase::Offline);
        EXPECT_EQ(h.activeTimers(), 0);
    }
    // Numbers that name no state change do nothing either.
    for (int mode : {0, 10, 21, 24, 100}) {
        h.s.DisCheckWindow(mode);
        EXPECT_EQ(h.s.phase(), LinkPhase::Offline);
    }
    EXPECT_TRUE(h.tcp->allWritten().isEmpty());
}

TEST(LinkTransfers, FullAndHintDownloadsReachTheBox)
{
    // The full download covers modules 0 to 25, the hint download only modules 22 to 24.
    struct Case { LinkEvent download; int first; int last; };
    for (Case c : {Case {LinkEvent::DownloadAll, 0, 25}, Case {LinkEvent::DownloadHint, 22, 24}}) {
        SessionHarness h(false, {}, "", true);
        ASSERT_GT(h.connect(), 0);
        for (int m = c.first; m <= c.last; ++m)
            for (int s = 0; s < SlotCountOf(m); ++s)
                h.store.set(m, s, (m + s) % 50);
        h.s.DisCheckWindow(c.download);
        EXPECT_EQ(h.s.phase(), LinkPhase::Writing);
        EXPECT_EQ(h.s.linkLabelCaption(), QStringLiteral("下载数据..."));
        EXPECT_GT(h.runUntil(LinkPhase::Online), 0);
        EXPECT_TRUE(storeMatchesBox(h.store, h.streamBox.image(), c.first, c.last)) << LinkEventName(c.download);
        // A finished download leaves the progress at 100.
        EXPECT_EQ(h.s.status().progress, 100);
    }
}

TEST(LinkTransfers, UnansweredFirstStepAfterTheSearchIsRepeated)
{
    // The box answers the probe and then goes quiet: the full read's first
    // step is waited for and sent again every 11 ticks, and the session
    // stays on "连接中..." instead of hanging without a retry.
    SessionHarness h(false, {"ttyA"}, "ttyA", false);
    h.s.LinkBtnClick(LinkButton::Link);
    h.runFor(1000);
    ASSERT_TRUE(h.stack.flags().DeviceAnswered);
    h.streamBox.faults().silent = true;
    h.serial->clearWritten();
    h.runFor(1000);  // the search tick starts the read
    ASSERT_EQ(h.s.phase(), LinkPhase::Reading);
    ASSERT_EQ(h.serial->written().size(), 1);
    // 3 × 11 × 50 ms = 1650 ms is three retry periods, so three repeats of the identical first
    // request follow the one already sent.
    h.runFor(3 * 11 * 50);
    EXPECT_EQ(h.serial->written().size(), 1 + 3);
    for (const QByteArray& p : h.serial->written())
        EXPECT_EQ(p, h.serial->written().front());
    EXPECT_EQ(h.s.phase(), LinkPhase::Reading);
    EXPECT_EQ(h.s.linkLabelCaption(), QStringLiteral("连接中..."));
}

TEST(LinkTransfers, SilentBoxDuringTheReadEndsOffline)
{
    SessionHarness h(false, {}, "", true);
    h.s.LinkBtnClick(LinkButton::Link);
    h.runFor(2000);
    ASSERT_EQ(h.s.phase(), LinkPhase::Reading);
    // The read runs five 160 ms ticks before the box goes silent.
    h.runFor(160 * 5);
    h.streamBox.faults().silent = true;
    const qint64 took = h.runUntil(LinkPhase::Offline, 60000);
    // 11 + 21 + 100 ticks of 160 ms.
    EXPECT_NEAR(took, 132 * 160, 2 * 160);
    EXPECT_EQ(h.s.linkLabelCaption(), QStringLiteral("设备未连接"));
    EXPECT_FALSE(h.tcp->isOpen());
}

TEST(LinkTransfers, CorruptAnswersRepeatStepsAndStillReadEverything)
{
    // Each pass runs the same check over serial and over HID; the first harness argument picks
    // HID.
    for (LinkType link : {LinkType::Serial, LinkType::UsbHid}) {
        SessionHarness h(link == LinkType::UsbHid, {"ttyA"}, "ttyA", false);
        // Both boxes corrupt every seventh answer so either link meets corrupt replies during the
        // read.
        h.streamBox.faults().corruptEvery = 7;
        h.hidBox.faults().corruptEvery = 7;
        EXPECT_GT(h.connect(), 0);
        const EmulatedBox& box = link == LinkType::UsbHid ? h.hidBox : h.streamBox;
        EXPECT_TRUE(storeMatchesBox(h.store, box.image(), 0, 25));
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(h.stack.report().ModeNames[i], box.modeName(i)) << i;
            EXPECT_EQ(h.stack.report().HintModeNames[i], box.hintModeName(i)) << i;
        }
    }
}

// The removal notice alone takes the session offline, without waiting for a tick.
TEST(LinkHid, RemovalWhileOnlineOverHidGoesOffline)
{
    SessionHarness h(true, {}, "", false);
    ASSERT_GT(h.connect(), 0);
    h.hid->setAttached(false);
    h.hid->announce();
    EXPECT_EQ(h.s.phase(), LinkPhase::Offline);
    EXPECT_EQ(h.s.linkLabelCaption(), QStringLiteral("设备未连接"));
}

// The arrival notice starts a search over HID even though a serial port is listed.
TEST(LinkHid, ArrivalStartsASearchOverHid)
{
    SessionHarness h(true, {"ttyA"}, "", false);
    h.hid->announce();
    EXPECT_EQ(h.s.phase(), LinkPhase::Searching);
    EXPECT_EQ(h.s.linkType(), LinkType::UsbHid);
    EXPECT_GT(h.runUntil(LinkPhase::Online), 0);
}

// The same notice with no HID device attached starts the search on serial instead.
TEST(LinkHid, NoDeviceAtStartSearchesSerialAndTcp)
{
    SessionHarness h(false, {"ttyA"}, "ttyA", false);
    h.hid->announce();
    EXPECT_EQ(h.s.phase(), LinkPhase::Searching);
    EXPECT_EQ(h.s.linkType(), LinkType::Serial);
    EXPECT_GT(h.runUntil(LinkPhase::Online), 0);
}

// The password notice closes itself after 2000 ms through the UI.
TEST(LinkStatus, PasswordChangedNoticeClosesItself)
{
    SessionHarness h(false, {}, "", false);
    h.s.DisCheckWindow(LinkEvent::PasswordChanged);
    EXPECT_EQ(h.ui.calls, QStringList {"autoClose 2000"});
    EXPECT_EQ(h.dialogs.lastText(), QStringLiteral("密码修改成功!"));
    EXPECT_EQ(h.dialogs.shown().back().caption, QStringLiteral("提示"));
}

} // namespace

// Losing the link: a connection the box closes, and the one exit action
// every way off line shares (no link timer keeps running afterwards).

#include "SessionHarness.h"

#include "link/Packet.h"

namespace {

struct EventLog {
    std::vector<LinkEvent> events;
    explicit EventLog(LinkSession& s)
    {
        QObject::connect(&s, &LinkSession::linkEvent, &s, [this](LinkEvent e) { events.push_back(e); });
    }
    int last() const { return events.empty() ? 0 : int(events.back()); }
};

bool historyHas(SessionHarness& h, const QString& text)
{
    for (const QString& line : h.stack.history().lines())
        if (line.contains(text))
            return true;
    return false;
}

void expectNothingRunning(SessionHarness& h, const char* name)
{
    EXPECT_EQ(h.activeTimers(), 0) << name;
    EXPECT_FALSE(h.s.transfer().running()) << name;
    EXPECT_FALSE(h.s.writer().PendingConfirm.has_value()) << name;
    // Nothing ticks any more: nothing is sent.
    const qsizetype sent = h.tcp->allWritten().size() + h.hid->allWritten().size();
    h.runFor(10000);
    EXPECT_EQ(h.tcp->allWritten().size() + h.hid->allWritten().size(), sent) << name;
}

const QString kClosed = QStringLiteral("TCP: the box closed the connection");

TEST(LinkLoss, ClosedConnectionEndsTransferAndOnlineLinkAtOnce)
{
    struct Case {
        const char* name;
        std::function<void(SessionHarness&)> reach;
        int event;
        const char* historyTail;
    };
    const Case cases[] = {
        {"during the full read",
         [](SessionHarness& h) {
             h.s.LinkBtnClick(LinkButton::Link);
             ASSERT_GE(h.runUntil(LinkPhase::Reading, 5000), 0);
             h.runFor(500);
         },
         9, ": transfer ended, off line"},
        {"online", [](SessionHarness& h) { ASSERT_GT(h.connect(), 0); }, 7, ": off line"},
        {"waiting for a save's confirmation",
         [](SessionHarness& h) {
             ASSERT_GT(h.connect(), 0);
             h.streamBox.faults().silent = true;
             ASSERT_TRUE(h.s.modes().save(ModeFamily::Full, 3, "Lost"));
             ASSERT_EQ(h.s.phase(), LinkPhase::Confirming);
         },
         7, ": off line"},
        {"during a download",
         [](SessionHarness& h) {
             ASSERT_GT(h.connect(), 0);
             h.s.DisCheckWindow(LinkEvent::DownloadAll);
             h.runFor(500);
             ASSERT_EQ(h.s.phase(), LinkPhase::Writing);
         },
         9, ": transfer ended, off line"},
    };
    for (const Case& c : cases) {
        SessionHarness h(false, {}, "", true);
        EventLog log(h.s);
        c.reach(h);
        h.tcp->dropFromBox(kClosed);
        // Off line at once, not after a time-out.
        EXPECT_EQ(h.s.phase(), LinkPhase::Offline) << c.name;
        EXPECT_EQ(log.last(), c.event) << c.name;
        EXPECT_EQ(h.s.linkLabelCaption(), QStringLiteral("设备未连接")) << c.name;
        EXPECT_TRUE(historyHas(h, kClosed + QString::fromUtf8(c.historyTail))) << c.name;
        expectNothingRunning(h, c.name);
    }
}

// The box answered the probe and closed the connection before the next
// search tick: the answer came over a link that is gone and does not count.
TEST(LinkLoss, ClosedConnectionDuringTheSearchOnlyCostsThatProbe)
{
    SessionHarness h(false, {}, "", true);
    h.s.LinkBtnClick(LinkButton::Link);
    h.runFor(1000);  // connected, first probe sent and answered
    ASSERT_TRUE(h.tcp->isOpen());
    ASSERT_TRUE(h.stack.flags().DeviceAnswered);
    h.tcp->dropFromBox(kClosed);
    EXPECT_FALSE(h.stack.flags().DeviceAnswered);
    EXPECT_EQ(h.s.phase(), LinkPhase::Searching);
    EXPECT_TRUE(historyHas(h, kClosed + " (no answer to this probe)"));
    // The search ends as it would have: three seconds of TCP.
    EXPECT_EQ(h.runUntil(LinkPhase::Offline, 10000), 2000);
}

// Every way off line: nothing keeps ticking, no confirmation is awaited.
TEST(LinkLoss, EveryWayOffLineStopsEveryLinkTimer)
{
    struct Case {
        const char* name;
        bool overHid;
        std::function<void(SessionHarness&)> leave;
    };
    const Case cases[] = {
        {"heartbeat silence", false,
         [](SessionHarness& h) {
             h.streamBox.faults().ignoreHeartbeats = true;
             ASSERT_GT(h.runUntil(LinkPhase::Offline, 20000), 0);
         }},
        {"USB HID removal", true,
         [](SessionHarness& h) {
             h.hid->setAttached(false);
             h.hid->announce();
         }},
        {"user disconnect", false, [](SessionHarness& h) { h.s.LinkBtnClick(LinkButton::UnLink); }},
        {"program closed", false, [](SessionHarness& h) { h.s.closeProgram(); }},
        {"closed connection", false, [](SessionHarness& h) { h.tcp->dropFromBox(kClosed); }},
        {"read retries exhausted", false,
         [](SessionHarness& h) {
             h.s.DisCheckWindow(LinkEvent::ReloadAll);
             h.streamBox.faults().silent = true;
             ASSERT_GT(h.runUntil(LinkPhase::Offline, 60000), 0);
         }},
    };
    for (const Case& c : cases) {
        SessionHarness h(c.overHid, {}, "", !c.overHid);
        ASSERT_GT(h.connect(), 0) << c.name;
        c.leave(h);
        EXPECT_EQ(h.s.phase(), LinkPhase::Offline) << c.name;
        expectNothingRunning(h, c.name);
    }
    // A search that finds nothing.
    SessionHarness h(false, {}, "", false);
    h.s.LinkBtnClick(LinkButton::Link);
    ASSERT_GT(h.runUntil(LinkPhase::Offline, 10000), 0);
    expectNothingRunning(h, "search without an answer");
}

// Removing the USB HID box while a save waits for its confirmation is no
// way off line: the session looks for the box on the other links.  The
// search forgets the confirmation, so a box found later is not told "saved".
TEST(LinkLoss, SearchStartedWhileASaveWaitsForgetsTheConfirmation)
{
    SessionHarness h(true, {}, "", true);
    ASSERT_GT(h.connect(), 0);
    h.hidBox.faults().silent = true;
    ASSERT_TRUE(h.s.modes().save(ModeFamily::Full, 1, "x"));
    h.runFor(1000);
    h.hid->setAttached(false);
    h.hid->announce();
    EXPECT_EQ(h.s.phase(), LinkPhase::Searching);
    EXPECT_FALSE(h.s.writer().PendingConfirm.has_value());
    ASSERT_GT(h.runUntil(LinkPhase::Online, 20000), 0);  // found on TCP
    h.runFor(2000);
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_EQ(h.s.phase(), LinkPhase::Online);
}

} // namespace

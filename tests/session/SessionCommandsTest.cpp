// What the session offers the windows beyond the edit path: the password
// commands (through the write queue), the notices it raises from its ticks
// (on the event loop, never inside the tick) and the facts the windows
// derive their looks from (phase, established).

#include "SessionHarness.h"

#include "link/Packet.h"

namespace {

// Starts with only TCP reachable and connects, then clears the written packets, the UI calls and
// the dialogs, so each test sees only what its own steps cause.
struct OnlineHarness : SessionHarness {
    OnlineHarness() : SessionHarness(false, {}, "", true)
    {
        // connect returns the simulated milliseconds it took to reach Online, or -1 if it did not
        // get there within its limit.
        EXPECT_GT(connect(), 0);
        tcp->clearWritten();
        ui.calls.clear();
        dialogs.clear();
    }
};

TEST(SessionCommands, PasswordsGoThroughTheQueueAfterTheWriteBefore)
{
    // send is a pointer to the session's password command, address is the command the expected
    // packet is built for, and kept names the DeviceReport field the text must land in, so one
    // loop body covers both commands.
    struct Case {
        const char* name;
        void (LinkSession::*send)(const QString&);
        int address;
        QString DeviceReport::*kept;
        QString text;
    };
    for (const Case& c : {Case {"panel lock", &LinkSession::sendPanelPassword, Packet::CmdPanelPassword,
                                &DeviceReport::PanelPassword, QStringLiteral("1259")},
                          Case {"system", &LinkSession::sendManagerPassword, Packet::CmdManagerPassword,
                                &DeviceReport::ManagerPassword, QStringLiteral("654321")}}) {
        OnlineHarness h;
        // The expected packet comes from the same builder, so the wire check is byte for byte.
        const QByteArray password = Packet::BuildStrPacket(c.address, c.text);
        // A write on its way: the password waits for the box's answer to it.
        h.s.SendDatatoMCU(0x0103, 7);
        (h.s.*c.send)(c.text);
        // The report takes the password at once, even while its packet waits behind the write.
        EXPECT_EQ(h.stack.report().*c.kept, c.text) << c.name;
        ASSERT_EQ(h.tcp->written().size(), 1) << c.name;
        EXPECT_EQ(h.s.writer().queue().waiting(), 1) << c.name;
        // One hold interval plus a millisecond makes sure a hold tick runs. By then the box has
        // answered the write, because runFor delivers every millisecond, so that tick sends the
        // queued password as the second packet.
        h.runFor(h.s.timing().holdMs + 1);
        ASSERT_EQ(h.tcp->written().size(), 2) << c.name;
        EXPECT_EQ(h.tcp->written()[1], password) << c.name;
        EXPECT_TRUE(h.s.writer().queue().isEmpty()) << c.name;

        // Idle: at once.
        h.runFor(100);
        // After 100 idle milliseconds nothing is outstanding, so the command skips the queue and
        // is the only packet written.
        h.tcp->clearWritten();
        (h.s.*c.send)(c.text);
        EXPECT_EQ(h.tcp->written(), QList<QByteArray> {password}) << c.name;
    }
}

// No Link click is made, so the session never leaves Offline. The passwords still reach the
// report, but nothing is written to TCP and nothing is queued for later.
TEST(SessionCommands, PasswordsAreKeptButNotSentOffLine)
{
    SessionHarness h(false, {}, "", true);
    h.s.sendPanelPassword(QStringLiteral("4321"));
    h.s.sendManagerPassword(QStringLiteral("111222"));
    EXPECT_EQ(h.stack.report().PanelPassword, QStringLiteral("4321"));
    EXPECT_EQ(h.stack.report().ManagerPassword, QStringLiteral("111222"));
    EXPECT_TRUE(h.tcp->allWritten().isEmpty());
    EXPECT_TRUE(h.s.writer().queue().isEmpty());
}

TEST(SessionNotices, SaveConfirmationsComeUpOnTheEventLoopAfterTheTick)
{
    struct Case { const char* name; ModeFamily family; const char* rebuilt; };
    for (const Case& c : {Case {"full", ModeFamily::Full, "rebuildModeLists"},
                          Case {"hint", ModeFamily::Hint, "rebuildHintLists"}}) {
        OnlineHarness h;
        // With pumpEvents set, queued events run at the start of each simulated millisecond,
        // before inLinkCall is raised for deliveries and ticks.
        h.pumpEvents = true;
        int shownInsideLink = 0;
        // onInform counts notices that come up while a delivery or tick is running; the test needs
        // that count to stay zero.
        h.dialogs.onInform = [&](const QString&) { shownInsideLink += h.inLinkCall ? 1 : 0; };
        ASSERT_TRUE(h.s.modes().save(c.family, 2, QStringLiteral("Club")));
        ASSERT_GT(h.runUntil(LinkPhase::Online, 1000), 0) << c.name;
        // The rebuild matching the family is called inside the tick: Full maps to rebuildModeLists
        // and Hint to rebuildHintLists, as RecordingUi names them.
        EXPECT_EQ(h.ui.calls, QStringList {c.rebuilt}) << c.name;
        // The tick that took the confirmation has returned; the notice has not
        // come up inside it.
        EXPECT_TRUE(h.dialogs.shown().empty()) << c.name;
        // The next millisecond's processEvents call shows the notice that was posted.
        h.runFor(2);
        ASSERT_EQ(h.dialogs.shown().size(), 1u) << c.name;
        EXPECT_EQ(h.dialogs.lastText(), QStringLiteral("保存成功!")) << c.name;
        EXPECT_EQ(shownInsideLink, 0) << c.name;
    }
}

// The notice is raised from the packetSent handler, which runs inside the hold tick that sends the
// heartbeat. The timed close must be armed only when the notice actually shows, so ui.calls stays
// empty during the tick.
TEST(SessionNotices, PasswordNoticeFromATickArmsItsTimedCloseWhenItComesUp)
{
    OnlineHarness h;
    h.pumpEvents = true;
    int shownInsideLink = 0;
    h.dialogs.onInform = [&](const QString&) { shownInsideLink += h.inLinkCall ? 1 : 0; };
    // Raised from within a hold tick: by the heartbeat that tick sends.
    bool raised = false;
    const QByteArray heartbeat = Packet::BuildAckSignPacket(Packet::LinkHeartbeat);
    QObject::connect(&h.s, &LinkSession::packetSent, &h.s, [&](const QByteArray& packet, LinkType) {
        // raised limits the test to the first heartbeat, so later heartbeats within the 1100 ms
        // cannot raise a second notice.
        if (!raised && packet == heartbeat) {
            raised = true;
            h.s.DisCheckWindow(LinkEvent::PasswordChanged);
            // Not yet: the tick is still running.
            EXPECT_TRUE(h.dialogs.shown().empty());
            EXPECT_TRUE(h.ui.calls.isEmpty());
        }
    });
    h.runFor(1100);  // the next heartbeat goes out from a hold tick
    ASSERT_TRUE(raised);
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_EQ(h.dialogs.lastText(), QStringLiteral("密码修改成功!"));
    EXPECT_EQ(h.ui.calls, QStringList {"autoClose 2000"});
    EXPECT_EQ(shownInsideLink, 0);
}

// Steps run in order on one harness, and each one is checked right after its act. established
// stays true through recall, reload and download, but turns false on a new search and on
// disconnect, whatever timers are running.
TEST(SessionLooks, EstablishedFollowsTheBoxImageNotTheTimers)
{
    SessionHarness h(false, {}, "", true);
    struct Step { const char* name; std::function<void()> act; LinkPhase phase; bool established; };
    const std::vector<Step> steps {
        {"start", [] {}, LinkPhase::Offline, false},
        {"search", [&] { h.s.LinkBtnClick(LinkButton::Link); }, LinkPhase::Searching, false},
        {"first read", [&] { h.runUntil(LinkPhase::Reading, 5000); }, LinkPhase::Reading, false},
        {"online", [&] { h.runUntil(LinkPhase::Online); }, LinkPhase::Online, true},
        {"recall waiting", [&] { h.s.modes().recall(ModeFamily::Full, 1); }, LinkPhase::Confirming, true},
        {"reload", [&] { h.runUntil(LinkPhase::Reading, 1000); }, LinkPhase::Reading, true},
        {"online again", [&] { h.runUntil(LinkPhase::Online); }, LinkPhase::Online, true},
        {"download", [&] { h.s.DisCheckWindow(LinkEvent::DownloadHint); }, LinkPhase::Writing, true},
        {"downloaded", [&] { h.runUntil(LinkPhase::Online); }, LinkPhase::Online, true},
        {"new search", [&] { h.s.LinkBtnClick(LinkButton::Link); }, LinkPhase::Searching, false},
        {"online once more", [&] { h.runUntil(LinkPhase::Online); }, LinkPhase::Online, true},
        {"disconnect", [&] { h.s.LinkBtnClick(LinkButton::UnLink); }, LinkPhase::Offline, false},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(h.s.phase(), step.phase) << step.name;
        EXPECT_EQ(h.s.established(), step.established) << step.name;
    }
}

} // namespace

// The link under broken answers and what it tells the user: a loss notice
// that does not stop the read, a box whose every answer is broken, the
// endpoint named by the user searched first, and why the link is off line.

#include "SessionHarness.h"

#include "link/IncomingHandler.h"
#include "link/Packet.h"
#include "model/ModuleLayout.h"

namespace {

bool moduleMatches(const ParameterStore& store, const ParameterImage& box, int module)
{
    for (int s = 0; s < SlotCountOf(module); ++s)
        if (store.get(module, s) != box.get(module, s))
            return false;
    return true;
}

// One answer in the middle of the read comes without its payload.  The
// notice is shown from the event loop, after the receive path returned; while
// it is open the link goes on, takes in the answers to the retries and ends
// the read online with every module.
TEST(LinkNotices, AShortAnswerDuringTheReadIsNoticedAndTheReadGoesOnBehindTheNotice)
{
    struct Case {
        const char* name;
        LinkType link;
    } const cases[] = {{"tcp", LinkType::Tcp}, {"serial", LinkType::Serial}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool serial = c.link == LinkType::Serial;
        SessionHarness h(false, serial ? QStringList {"ttyA"} : QStringList {}, "ttyA", !serial);
        h.pumpEvents = true;
        h.streamBox.faults().shortAnswerAt = 5;  // module 4
        int shownInsideLink = 0;
        int stepsWhileOpen = 0;
        h.dialogs.onInform = [&](const QString&) {
            if (h.inLinkCall)
                ++shownInsideLink;
            // The user reads the notice for three seconds; the link runs on.
            const int before = h.s.transfer().stepsSent();
            h.runFor(3000);
            stepsWhileOpen = h.s.transfer().stepsSent() - before;
        };
        const qint64 took = h.connect(60000);
        EXPECT_GT(took, 0);
        EXPECT_EQ(h.s.phase(), LinkPhase::Online);
        ASSERT_EQ(h.dialogs.texts(), QStringList {IncomingHandler::shortPacketText()});
        EXPECT_EQ(h.dialogs.shown().front().caption, QStringLiteral("提示"));
        EXPECT_EQ(shownInsideLink, 0);
        EXPECT_GT(stepsWhileOpen, 10);
        for (int m = 0; m <= 25; ++m)
            EXPECT_TRUE(moduleMatches(h.store, h.streamBox.image(), m)) << "module " << m;
        EXPECT_FALSE(h.stack.handler().noticePending());
    }
}

// The cut answer is repeated at once: the read takes a tick or two longer,
// not the retry scheme's seconds.
TEST(LinkNotices, AShortAnswerCostsOnlyARepeatedStep)
{
    SessionHarness plain(false, {}, "", true);
    const qint64 plainTook = plain.connect();
    SessionHarness cut(false, {}, "", true);
    cut.pumpEvents = true;
    cut.streamBox.faults().shortAnswerAt = 10;
    const qint64 cutTook = cut.connect();
    EXPECT_GT(plainTook, 0);
    EXPECT_GT(cutTook, plainTook);
    EXPECT_LE(cutTook - plainTook, 3 * 160);
    EXPECT_EQ(cut.dialogs.texts(), QStringList {IncomingHandler::shortPacketText()});
}

// A box that answers every read with an empty payload never gets the read
// anywhere: the status reads are short each time.  The transfer gives up by
// itself after the silence limit, as for a silent box, and says why.
TEST(LinkBrokenAnswers, EveryAnswerEmptyEndsOfflineOnItsOwn)
{
    SessionHarness h(false, {}, "", true);
    h.pumpEvents = true;
    h.streamBox.faults().emptyPayload = true;
    h.s.LinkBtnClick(LinkButton::Link);
    ASSERT_EQ(h.runUntil(LinkPhase::Reading, 5000), 2000);
    const qint64 took = h.runUntil(LinkPhase::Offline, 120000);
    ASSERT_GT(took, 0);
    // The modules and names go by (42 steps), then 132 ticks of broken answers.
    EXPECT_NEAR(took, (42 + BulkTransfer::kSilenceLimit) * 160, 3 * 160);
    EXPECT_TRUE(h.s.transfer().gaveUpOnBrokenAnswers());
    EXPECT_TRUE(h.s.lastLinkReason(LanguageEnglish).contains(QStringLiteral("broken")))
        << h.s.lastLinkReason(LanguageEnglish).toStdString();
    // One notice; the losses behind it went to the history.
    EXPECT_GE(h.dialogs.texts().size(), 1);
}

// Broken answers now and then do not end the read: only a run of them does.
TEST(LinkBrokenAnswers, GoodAnswersInBetweenKeepTheReadGoing)
{
    SessionHarness h(false, {}, "", true);
    h.pumpEvents = true;
    h.streamBox.faults().corruptEvery = 3;
    EXPECT_GT(h.connect(), 0);
    EXPECT_EQ(h.s.phase(), LinkPhase::Online);
    EXPECT_TRUE(h.s.lastLinkReason().isEmpty());
}

// With an endpoint named on the command line the search probes it at once
// and the read starts at the first tick; the other links come after it.
TEST(LinkPreferred, TheNamedEndpointIsProbedFirst)
{
    const QStringList ports {"ttyA", "ttyB", "ttyC"};
    SessionHarness plain(false, ports, "", true);
    const qint64 plainTook = plain.connect();

    SessionHarness named(false, ports, "", true);
    named.s.setPreferredLink(LinkType::Tcp);
    named.s.LinkBtnClick(LinkButton::Link);
    ASSERT_FALSE(named.tcp->allWritten().isEmpty());  // probed before any tick
    EXPECT_EQ(named.tcp->allWritten().front(), Packet::BuildAckSignPacket(Packet::LinkProbe));
    EXPECT_TRUE(named.serial->allWritten().isEmpty());
    EXPECT_EQ(named.runUntil(LinkPhase::Reading), 1000);
    const qint64 namedTook = 1000 + named.runUntil(LinkPhase::Online);
    EXPECT_TRUE(named.serial->allWritten().isEmpty());
    // Three ports and the TCP connect second fewer.
    EXPECT_EQ(plainTook - namedTook, 5000);
}

TEST(LinkPreferred, AnUnansweredNamedEndpointLeavesTheOthersTheirTurn)
{
    struct Case {
        const char* name;
        LinkType preferred;
        bool tcpReachable;
        QString boxPort;
        LinkType found;  // kTcp/kSerial; or none: offline
        bool online;
    } const cases[] = {
        {"tcp named, box on a serial port", LinkType::Tcp, false, "ttyB", LinkType::Serial, true},
        {"serial named, box on tcp", LinkType::Serial, true, "", LinkType::Tcp, true},
        {"tcp named, no box anywhere", LinkType::Tcp, false, "", LinkType::Tcp, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionHarness h(false, {"ttyA", "ttyB"}, c.boxPort, c.tcpReachable);
        h.s.setPreferredLink(c.preferred);
        h.s.LinkBtnClick(LinkButton::Link);
        h.runFor(60000, [&] { return h.s.phase() == LinkPhase::Online || h.s.phase() == LinkPhase::Offline; });
        EXPECT_EQ(h.s.phase() == LinkPhase::Online, c.online);
        if (c.online)
            EXPECT_EQ(h.s.linkType(), c.found);
        // Each endpoint once: the search ends, it does not go round again.
        QStringList tried = h.s.searchTried();
        EXPECT_EQ(QStringList(tried).removeDuplicates(), 0);
        if (!c.online) {
            EXPECT_EQ(tried, (QStringList {"TCP 127.0.0.1:8899", "ttyA", "ttyB"}));
            EXPECT_EQ(h.tcp->allWritten().count(Packet::BuildAckSignPacket(Packet::LinkProbe)), 2);
        }
    }
}

// Why the link is off line, in both languages.
TEST(LinkReasons, TheUserIsToldWhy)
{
    struct Case {
        const char* name;
        QString port;
        bool tcpReachable;
        std::function<void(SessionHarness&)> breakIt;  // after going online, or null
        bool silentDuringRead;
        QString english;  // a part of the reason
        QString chinese;
    } const cases[] = {
        {"nothing answers", "8899", false, nullptr, false, "No box found: nothing answered on TCP 127.0.0.1:8899",
         "没有找到设备"},
        {"port abc", "abc", true, nullptr, false, "The network address 127.0.0.1:abc is not valid", "网络地址"},
        {"port 99999", "99999", true, nullptr, false, "127.0.0.1:99999 is not valid", "无效"},
        {"silent during the read", "8899", true, nullptr, true, "stopped answering during the transfer", "传输"},
        {"silent online", "8899", true, [](SessionHarness& h) { h.streamBox.faults().silent = true; }, false,
         "The box stopped answering (no reply for 5 s)", "设备停止回答"},
        {"box closes the connection", "8899", true,
         [](SessionHarness& h) { h.tcp->dropFromBox(QStringLiteral("TCP: the box closed the connection")); },
         false, "The connection ended: TCP: the box closed the connection", "连接中断"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionHarness h(false, {}, "", c.tcpReachable);
        int reasonSignals = 0;
        QObject::connect(&h.s, &LinkSession::linkReasonChanged, &h.s, [&] { ++reasonSignals; });
        h.s.setTcpTarget(QStringLiteral("127.0.0.1"), c.port);
        h.s.LinkBtnClick(LinkButton::Link);
        if (c.silentDuringRead) {
            ASSERT_GT(h.runUntil(LinkPhase::Reading, 5000), 0);
            h.runFor(160 * 5);
            h.streamBox.faults().silent = true;
        } else if (c.breakIt) {
            ASSERT_GT(h.runUntil(LinkPhase::Online), 0);
            EXPECT_TRUE(h.s.lastLinkReason().isEmpty());
            c.breakIt(h);
        }
        ASSERT_GT(h.runUntil(LinkPhase::Offline, 120000), -1);
        EXPECT_TRUE(h.s.lastLinkReason(LanguageEnglish).contains(c.english))
            << h.s.lastLinkReason(LanguageEnglish).toStdString();
        EXPECT_TRUE(h.s.lastLinkReason(LanguageChinese).contains(c.chinese))
            << h.s.lastLinkReason(LanguageChinese).toStdString();
        EXPECT_EQ(h.s.lastLinkReason(), h.s.lastLinkReason(LanguageChinese));
        EXPECT_GE(reasonSignals, 1);
        // A new search clears it; the user's own disconnect leaves none.
        h.s.LinkBtnClick(LinkButton::Link);
        EXPECT_TRUE(h.s.lastLinkReason().isEmpty());
        h.s.LinkBtnClick(LinkButton::UnLink);
        EXPECT_TRUE(h.s.lastLinkReason().isEmpty());
    }
}

} // namespace

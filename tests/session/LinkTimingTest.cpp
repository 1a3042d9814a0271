// The link's pace as one value: faster() keeps the ratios of the intervals
// and never asks a timer for less than a millisecond, and since everything
// the session counts is in ticks, a link run at another pace says exactly
// the same to the box, each packet at the same tick, only sooner.

#include "SessionHarness.h"

#include "link/LinkTiming.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(LinkTiming, FasterDividesEveryIntervalAndStopsAtOneMillisecond)
{
    struct Case {
        int factor;
        LinkTiming expected;
    };
    const Case cases[] = {
        {1, {1000, 100, 50, 160, 20}},
        {0, {1000, 100, 50, 160, 20}},  // no factor: the box's pace
        {10, {100, 10, 5, 16, 2}},
        {20, {50, 5, 2, 8, 1}},
        {1000, {1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        const LinkTiming t = LinkTiming {}.faster(c.factor);
        EXPECT_EQ(t.searchMs, c.expected.searchMs) << c.factor;
        EXPECT_EQ(t.transferStartMs, c.expected.transferStartMs) << c.factor;
        EXPECT_EQ(t.transferMs, c.expected.transferMs) << c.factor;
        EXPECT_EQ(t.transferTcpMs, c.expected.transferTcpMs) << c.factor;
        EXPECT_EQ(t.holdMs, c.expected.holdMs) << c.factor;
    }
}

struct Conversation {
    std::vector<std::pair<qint64, QByteArray>> sent;  // simulated ms, packet
    qint64 online = -1;
    qint64 offline = -1;
};

// Search, full read, a few edits, then a box that stops answering
// heartbeats, over TCP or serial, at the given pace.
Conversation Converse(bool tcp, const LinkTiming& pace)
{
    SessionHarness h(false, tcp ? QStringList {} : QStringList {"ttyA"}, "ttyA", tcp, pace);
    Conversation r;
    QObject::connect(&h.s, &LinkSession::packetSent, &h.s,
                     [&](const QByteArray& p, LinkType) { r.sent.push_back({h.now, p}); });
    r.online = h.connect();
    for (int v = 1; v <= 5; ++v)
        h.s.SendDatatoMCU(AddressOf(3, 17), 100 + v);
    h.runFor(pace.searchMs * 3);
    h.streamBox.faults().ignoreHeartbeats = true;
    r.offline = h.runUntil(LinkPhase::Offline, 60000);
    return r;
}

// The simulated clock hands a timer over in whole milliseconds, which costs
// a millisecond at either pace; so "the same time" is within one hold tick
// of the box's pace.
bool SameTime(qint64 slow, qint64 fast) { return std::abs(slow - fast * 10) < LinkTiming {}.holdMs; }

TEST(LinkTiming, TenTimesThePaceIsTheSameConversationInATenthOfTheTime)
{
    for (bool tcp : {true, false}) {
        const char* link = tcp ? "tcp" : "serial";
        const Conversation slow = Converse(tcp, LinkTiming {});
        const Conversation fast = Converse(tcp, LinkTiming {}.faster(10));
        ASSERT_GT(slow.online, 0) << link;
        ASSERT_GT(slow.offline, 0) << link;
        EXPECT_TRUE(SameTime(slow.online, fast.online)) << link << ' ' << slow.online << ' ' << fast.online;
        EXPECT_TRUE(SameTime(slow.offline, fast.offline)) << link << ' ' << slow.offline << ' ' << fast.offline;
        ASSERT_EQ(fast.sent.size(), slow.sent.size()) << link;
        int moved = 0;
        for (size_t i = 0; i < slow.sent.size(); ++i) {
            EXPECT_EQ(fast.sent[i].second, slow.sent[i].second) << link << ' ' << i;
            moved += !SameTime(slow.sent[i].first, fast.sent[i].first);
        }
        EXPECT_EQ(moved, 0) << link;
    }
}

} // namespace

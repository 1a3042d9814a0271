#include "RecordingControl.h"

#include "link/Packet.h"
#include "link/WriteQueue.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }
QByteArray writePacket(int address, int value)
{
    return Packet::BuildShortPacket(Packet::WRModeWrite, address, uint16_t(value));
}
const QByteArray kHeartbeat = QByteArray::fromHex("F5C006B01E10300003");

struct WriterFixture : ::testing::Test {
    RecordingControl control;
    ParameterStore store;
    ViewImage view;
    ChannelSelection selection;
    ParameterWriter writer {control, store, view, selection};

    void goOnline()
    {
        control.m_values.SessionReady = true;
        control.m_flags.AckReceived = true;
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            writer.HoldTimerTimer();
    }
};

TEST(WriteQueueRing, MergesOnlyIntoTheNewestEntry)
{
    WriteQueue q;
    q.enqueue(0x0300, 1);
    q.enqueue(0x0300, 2);  // merged
    q.enqueue(0x0301, 3);
    q.enqueue(0x0300, 4);  // not merged: newest is 0x0301
    q.enqueue(0x0300, 5);  // merged into the entry just added
    EXPECT_EQ(q.waiting(), 3);
    WriteEntry e;
    std::vector<std::pair<int, int>> got;
    while (q.dequeue(&e))
        got.push_back({e.controlModule, e.value});
    EXPECT_EQ(got, (std::vector<std::pair<int, int>> {{0x0300, 2}, {0x0301, 3}, {0x0300, 5}}));
}

TEST(WriteQueueRing, FullRingOverwritesTheNewestAndKeepsOrder)
{
    WriteQueue q;
    for (int i = 0; i < 499; ++i)
        q.enqueue(i, i);
    EXPECT_EQ(q.waiting(), 499);
    q.enqueue(1000, 7);  // full: replaces the newest (498)
    EXPECT_EQ(q.waiting(), 499);
    WriteEntry e;
    int n = 0;
    while (q.dequeue(&e)) {
        if (n < 498)
            EXPECT_EQ(e.controlModule, n);
        else
            EXPECT_EQ(e.controlModule, 1000);
        ++n;
    }
    EXPECT_EQ(n, 499);
    // The ring wraps around its end.
    q.enqueue(1, 1);
    q.enqueue(2, 2);
    EXPECT_EQ(q.waiting(), 2);
}

TEST_F(WriterFixture, TenMovesOfOneSliderGiveTwoWrites)
{
    goOnline();
    for (int v = 1; v <= 10; ++v)
        writer.SendDatatoMCU(0x0300, 100 + v);
    ASSERT_EQ(control.sent.size(), 1);
    EXPECT_EQ(control.sent[0], writePacket(0x0300, 101));
    EXPECT_EQ(writer.queue().waiting(), 1);
    ticks(3);  // no acknowledgement yet: nothing more
    EXPECT_EQ(control.sent.size(), 1);
    control.m_flags.raiseAck();
    ticks(1);
    ASSERT_EQ(control.sent.size(), 2);
    EXPECT_EQ(control.sent[1], writePacket(0x0300, 110));
    EXPECT_FALSE(control.m_flags.AckReceived);
    EXPECT_EQ(store.get(3, 0), 110);
    EXPECT_EQ(view.get(3, 0), 110);
}

TEST_F(WriterFixture, AlternatingSlidersAreSentInOrder)
{
    goOnline();
    writer.SendDatatoMCU(0x0300, 1);  // goes at once
    writer.SendDatatoMCU(0x0301, 2);
    writer.SendDatatoMCU(0x0302, 3);
    writer.SendDatatoMCU(0x0301, 4);
    writer.SendDatatoMCU(0x0302, 5);
    EXPECT_EQ(writer.queue().waiting(), 4);
    for (int i = 0; i < 4; ++i) {
        control.m_flags.raiseAck();
        ticks(1);
    }
    const QList<QByteArray> expected {writePacket(0x0300, 1), writePacket(0x0301, 2),
                                      writePacket(0x0302, 3), writePacket(0x0301, 4),
                                      writePacket(0x0302, 5)};
    EXPECT_EQ(control.sent, expected);
}

TEST_F(WriterFixture, EditsWhileSuppressedOrNotReadyAreOnlyStored)
{
    struct Case { bool ready; bool suppressed; };
    for (Case c : {Case {true, true}, Case {false, false}, Case {false, true}}) {
        control.sent.clear();
        control.m_values.SessionReady = c.ready;
        control.m_values.SendSuppressed = c.suppressed;
        control.m_flags.AckReceived = true;
        writer.SendDatatoMCU(0x0005, 42);
        EXPECT_EQ(store.get(0, 5), 42);
        EXPECT_EQ(view.get(0, 5), 42);
        EXPECT_TRUE(control.sent.isEmpty());
        EXPECT_TRUE(writer.queue().isEmpty());
        store.set(0, 5, 0);
        view.set(0, 5, 0);
    }
}

TEST_F(WriterFixture, WritesGoToTheActiveChannelAndViewToTheTemplate)
{
    goOnline();
    selection.ActiveMicModule = 4;
    writer.SendDatatoMCU(AddressOf(3, 20), 77);
    EXPECT_EQ(view.get(3, 20), 77);
    EXPECT_EQ(store.get(4, 20), 77);
    EXPECT_EQ(store.get(3, 20), 0);
    ASSERT_EQ(control.sent.size(), 1);
    EXPECT_EQ(control.sent[0], writePacket(AddressOf(4, 20), 77));
}

TEST_F(WriterFixture, WritePacketBytes)
{
    goOnline();
    writer.SendDatatoMCU(0x0300, 120);
    ASSERT_EQ(control.sent.size(), 1);
    EXPECT_EQ(control.sent[0], hex("F5C006B703007800" "27"));
}

TEST_F(WriterFixture, AnsweredHeartbeatOncePerSecond)
{
    goOnline();
    int heartbeats = 0;
    for (int t = 1; t <= 50 * 10; ++t) {
        writer.HoldTimerTimer();
        if (!control.sent.isEmpty()) {
            EXPECT_EQ(control.sent.last(), kHeartbeat);
            EXPECT_EQ(t % 50, 0) << "heartbeat at tick " << t;
            ++heartbeats;
            control.sent.clear();
            control.m_flags.raiseAck();  // the box's heartbeat reply
        }
    }
    EXPECT_EQ(heartbeats, 10);
    EXPECT_TRUE(control.modes.empty());
}

TEST_F(WriterFixture, SilentBoxGoesOfflineFiveSecondsAfterTheFirstUnansweredHeartbeat)
{
    goOnline();
    std::vector<int> heartbeatTicks;
    int offlineTick = 0;
    for (int t = 1; t <= 400 && offlineTick == 0; ++t) {
        writer.HoldTimerTimer();
        if (!control.sent.isEmpty()) {
            heartbeatTicks.push_back(t);
            control.sent.clear();
        }
        if (!control.modes.empty())
            offlineTick = t;
    }
    // First heartbeat, then repeated at missed beats 2 and 4.
    EXPECT_EQ(heartbeatTicks, (std::vector<int> {50, 150, 250}));
    EXPECT_EQ(offlineTick, 50 + 250);
    EXPECT_EQ(control.modes, std::vector<int> {7});
    EXPECT_EQ(control.holdStops, 1);
}

TEST_F(WriterFixture, UnacknowledgedWritesEndTheLinkFiveSecondsAfterTheLastEdit)
{
    goOnline();
    writer.SendDatatoMCU(0x0300, 1);
    writer.SendDatatoMCU(0x0301, 2);  // waits for an acknowledgement that never comes
    int offlineTick = 0;
    for (int t = 1; t <= 600 && offlineTick == 0; ++t) {
        writer.HoldTimerTimer();
        if (!control.modes.empty())
            offlineTick = t;
    }
    EXPECT_EQ(offlineTick, 250);
    EXPECT_EQ(control.sent.size(), 1);  // no heartbeat while writes wait
}

TEST_F(WriterFixture, ImmediateRecallWaitsForConfirmationThenReloads)
{
    goOnline();
    writer.SendDatatoMCU(Packet::CmdModeRecall, 0);
    ASSERT_EQ(control.sent.size(), 1);
    EXPECT_EQ(control.sent[0], hex("F5C006B71E020000CC"));
    EXPECT_EQ(writer.PendingConfirm, 2);
    EXPECT_FALSE(control.m_values.SessionReady);
    EXPECT_EQ(control.labels, QStringList {QStringLiteral("加载中...|Loading...")});
    EXPECT_EQ(store.get(30, 2), 0);
    ticks(100);
    EXPECT_TRUE(control.modes.empty());
    control.m_flags.raiseAck();
    ticks(1);
    EXPECT_EQ(control.modes, std::vector<int> {2});
    EXPECT_EQ(writer.PendingConfirm, 0);
    EXPECT_TRUE(control.m_flags.AckReceived);
}

TEST_F(WriterFixture, HintRecallStoresTheModeNumber)
{
    goOnline();
    writer.SendDatatoMCU(Packet::CmdHintRecall, 5);
    EXPECT_EQ(store.get(30, 34), 5);
    EXPECT_EQ(writer.PendingConfirm, 22);
    control.m_flags.raiseAck();
    ticks(1);
    EXPECT_EQ(control.modes, std::vector<int> {22});
}

TEST_F(WriterFixture, QueuedRecallStillGetsConfirmationAndReload)
{
    goOnline();
    writer.SendDatatoMCU(0x0300, 9);                 // outstanding
    writer.SendDatatoMCU(Packet::CmdModeRecall, 3);  // has to wait
    EXPECT_EQ(writer.PendingConfirm, 0);
    EXPECT_TRUE(control.m_values.SessionReady);
    writer.SendDatatoMCU(0x0301, 4);  // queued behind the recall
    control.m_flags.raiseAck();
    ticks(1);
    ASSERT_EQ(control.sent.size(), 2);
    EXPECT_EQ(control.sent[1], writePacket(Packet::CmdModeRecall, 3));
    EXPECT_EQ(writer.PendingConfirm, 2);
    EXPECT_FALSE(control.m_values.SessionReady);
    EXPECT_TRUE(writer.queue().isEmpty());
    control.m_flags.raiseAck();
    ticks(1);
    EXPECT_EQ(control.modes, std::vector<int> {2});
    EXPECT_EQ(control.sent.size(), 2);
}

TEST_F(WriterFixture, ModeCommandWaitsFiftyOneSecondsForItsConfirmation)
{
    goOnline();
    writer.SendDatatoMCU(Packet::CmdModeRecall, 1);
    const int limit = 51 * 50;
    ticks(limit - 1);
    EXPECT_TRUE(control.modes.empty());
    EXPECT_TRUE(control.sent.size() == 1);  // no heartbeat while waiting
    ticks(1);
    EXPECT_EQ(control.modes, std::vector<int> {7});
    EXPECT_EQ(control.holdStops, 1);
}

TEST_F(WriterFixture, EqResetClearsTheAcknowledgement)
{
    goOnline();
    control.m_values.SessionReady = false;  // stored only; flag still cleared
    writer.SendEQDatatoMCU(AddressOf(26, 3), 1);
    EXPECT_FALSE(control.m_flags.AckReceived);
    EXPECT_EQ(store.get(26, 3), 1);
}

} // namespace

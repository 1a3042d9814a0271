/*
 * Tests the parameter write path without a real box. WriteQueue keeps one entry per address, in
 * the order each address first arrived, and holds the newest value for it. ParameterWriter stores
 * each edit in the store and the view, sends one write at once when the link is ready, and keeps
 * later writes in the queue until the acknowledgement flag is raised and a hold tick runs.
 * RecordingControl records sent packets, events, labels and hold-timer stops, and carries the
 * session values and flags the tests set. The tests count 50 hold ticks as one second when they
 * check heartbeats, offline timeouts and recall confirmations.
 */
#include "RecordingControl.h"

#include "link/Packet.h"
#include "link/WriteQueue.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Hex test vectors are compared as whole byte arrays; they are not built up field by field.
QByteArray hex(const char* h) { return QByteArray::fromHex(h); }
// Expected write packets use the same builder and WRModeWrite command as the writer, with the
// value cut to 16 bits.
QByteArray writePacket(int address, int value)
{
    return Packet::BuildShortPacket(Packet::WRModeWrite, address, uint16_t(value));
}
const QByteArray kHeartbeat = QByteArray::fromHex("F5C006B01E10300003");

// The writer holds references to the fixture's control, store, view and selection, so the tests
// set flags and read results straight from them.
struct WriterFixture : ::testing::Test {
    RecordingControl control;
    ParameterStore store;
    ViewImage view;
    ChannelSelection selection;
    ParameterWriter writer {control, store, view, selection};

    // SessionReady lets writes be sent, and AckReceived set to true means nothing is outstanding,
    // so the first write goes out at once.
    void goOnline()
    {
        control.m_values.SessionReady = true;
        control.m_flags.AckReceived = true;
    }
    // Each call is one hold tick; nothing else in the fixture advances time.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            writer.HoldTimerTimer();
    }
};

using Entries = std::vector<std::pair<int, int>>;

// Dequeues until the queue reports empty and returns the (address, value) pairs in dequeue order,
// leaving the queue empty.
Entries drain(WriteQueue& q)
{
    Entries got;
    WriteEntry e;
    while (q.dequeue(&e))
        got.push_back({e.controlModule, e.value});
    return got;
}

// A repeated address keeps its first position and takes the newest value. For example, in the
// alternating case 0x0300 stays first with 5 and 0x0301 stays second with 4.
TEST(WriteQueueOrder, OneEntryPerAddressInFirstInOrder)
{
    struct Case {
        const char* name;
        Entries writes;
        Entries waiting;
    };
    const Case cases[] = {
        {"repeat of the newest", {{0x0300, 1}, {0x0300, 2}}, {{0x0300, 2}}},
        {"repeat of the oldest", {{0x0300, 1}, {0x0301, 2}, {0x0300, 3}}, {{0x0300, 3}, {0x0301, 2}}},
        {"repeat in the middle",
         {{0x0300, 1}, {0x0301, 2}, {0x0302, 3}, {0x0301, 9}},
         {{0x0300, 1}, {0x0301, 9}, {0x0302, 3}}},
        {"alternating two addresses",
         {{0x0300, 1}, {0x0301, 2}, {0x0300, 3}, {0x0301, 4}, {0x0300, 5}},
         {{0x0300, 5}, {0x0301, 4}}},
    };
    for (const Case& c : cases) {
        WriteQueue q;
        for (auto [address, value] : c.writes)
            q.enqueue(address, value);
        EXPECT_EQ(q.waiting(), int(c.waiting.size())) << c.name;
        EXPECT_EQ(drain(q), c.waiting) << c.name;
        EXPECT_TRUE(q.isEmpty()) << c.name;
    }
}

// Replacing the value of slot 2 leaves it third of five. Once drained, valueFor reports the
// address as absent, and a null out pointer is accepted.
TEST(WriteQueueOrder, ValueForAWaitingAddressReplacesItInPlace)
{
    WriteQueue q;
    for (int slot = 0; slot < 5; ++slot)
        q.enqueue(AddressOf(3, slot), slot);
    q.enqueue(AddressOf(3, 2), 77);
    int value = 0;
    ASSERT_TRUE(q.valueFor(AddressOf(3, 2), &value));
    EXPECT_EQ(value, 77);
    EXPECT_EQ(drain(q), (Entries {{AddressOf(3, 0), 0}, {AddressOf(3, 1), 1}, {AddressOf(3, 2), 77},
                                  {AddressOf(3, 3), 3}, {AddressOf(3, 4), 4}}));
    EXPECT_FALSE(q.valueFor(AddressOf(3, 2), nullptr));
}

// i / 165 and i % 165 spread 2000 distinct addresses over modules 0 to 12; i = 1999 gives module
// 12, slot 19.
TEST(WriteQueueOrder, TwoThousandDistinctAddressesAreAllKeptInOrder)
{
    WriteQueue q;
    Entries expected;
    for (int i = 0; i < 2000; ++i) {
        const int address = AddressOf(i / 165, i % 165);
        q.enqueue(address, i);
        expected.push_back({address, i});
    }
    EXPECT_EQ(q.waiting(), 2000);
    EXPECT_EQ(drain(q), expected);
}

TEST(WriteQueueOrder, EveryStoreAndCommandAddressFits)
{
    WriteQueue q;
    int n = 0;
    for (int module = 0; module < 31; ++module)
        for (int slot = 0; slot < 165; ++slot, ++n)
            q.enqueue(AddressOf(module, slot), n);
    // One address beyond the 31 × 165 store slots, giving 5116 entries, all within kCapacity.
    q.enqueue(48 * 256, 0x30);
    EXPECT_EQ(q.waiting(), 31 * 165 + 1);
    EXPECT_LE(q.waiting(), WriteQueue::kCapacity);
    // A second pass over the whole store only refreshes values.
    for (int module = 0; module < 31; ++module)
        for (int slot = 0; slot < 165; ++slot)
            q.enqueue(AddressOf(module, slot), -1);
    EXPECT_EQ(q.waiting(), 31 * 165 + 1);
    q.clear();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_FALSE(q.valueFor(0, nullptr));
}

// The first move goes out with 101. Moves 2 to 10 collapse into the single waiting entry, which
// ends at 110. Ticks without an acknowledgement send nothing. Once acknowledged, one tick sends
// 110 and clears AckReceived again, because that write is now outstanding. The store and the view
// already hold 110.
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

// 0x0300 goes out at once. 0x0301 and 0x0302 are each queued once and then updated to 4 and 5. Two
// acknowledgement-and-tick rounds send them in the order they first arrived.
TEST_F(WriterFixture, AlternatingSlidersTravelAsOneWriteEachWithTheLatestValue)
{
    goOnline();
    writer.SendDatatoMCU(0x0300, 1);  // goes at once
    writer.SendDatatoMCU(0x0301, 2);
    writer.SendDatatoMCU(0x0302, 3);
    writer.SendDatatoMCU(0x0301, 4);
    writer.SendDatatoMCU(0x0302, 5);
    EXPECT_EQ(writer.queue().waiting(), 2);
    for (int i = 0; i < 2; ++i) {
        control.m_flags.raiseAck();
        ticks(1);
    }
    const QList<QByteArray> expected {writePacket(0x0300, 1), writePacket(0x0301, 4),
                                      writePacket(0x0302, 5)};
    EXPECT_EQ(control.sent, expected);
}

// A box that stands in for the real one: applies every write it receives
// once acknowledged, and acknowledges only when told.
struct WriteRecordingBox {
    // Last value applied per address; a later write to the same address overwrites it.
    std::map<int, int> applied;
    // Applies only packets from index from onward, so each write counts once. It takes 9-byte
    // packets whose byte 3 is WRModeWrite, reads the address from bytes 4 and 5 with the high byte
    // first, and reads the value from bytes 6 and 7 with the low byte first.
    void apply(const QList<QByteArray>& sent, qsizetype from)
    {
        for (qsizetype i = from; i < sent.size(); ++i) {
            const QByteArray& p = sent[i];
            if (p.size() == 9 && uint8_t(p[3]) == Packet::WRModeWrite)
                applied[(uint8_t(p[4]) << 8) | uint8_t(p[5])] = uint8_t(p[6]) | (uint8_t(p[7]) << 8);
        }
    }
};

// Only the first frequency write, with value 0, goes out. Every later edit collapses into two
// entries. The final values are 1499 % 361 = 55 and 1499 % 181 = 51, and two rounds are enough to
// drain the queue, well within the five allowed.
TEST_F(WriterFixture, BoxEndsWithTheLastValueOfEveryAddressAfterASlowStretch)
{
    goOnline();
    const int frequency = AddressOf(3, 31);
    const int gain = AddressOf(3, 32);
    // Frequency and gain of one band dragged together while the box does not
    // acknowledge: far more edits than the old ring had room for.
    for (int v = 0; v < 1500; ++v) {
        writer.SendDatatoMCU(frequency, v % 361);
        writer.SendDatatoMCU(gain, v % 181);
    }
    EXPECT_EQ(writer.queue().waiting(), 2);
    WriteRecordingBox box;
    box.apply(control.sent, 0);
    for (int i = 0; i < 5 && !writer.queue().isEmpty(); ++i) {
        const qsizetype before = control.sent.size();
        control.m_flags.raiseAck();
        ticks(1);
        box.apply(control.sent, before);
    }
    EXPECT_TRUE(writer.queue().isEmpty());
    EXPECT_EQ(box.applied[frequency], 1499 % 361);
    EXPECT_EQ(box.applied[gain], 1499 % 181);
    EXPECT_EQ(box.applied[frequency], store.get(3, 31));
    EXPECT_EQ(box.applied[gain], store.get(3, 32));
}

TEST_F(WriterFixture, EditsOfEverySlotWhileTheBoxIsBusyAllArrive)
{
    goOnline();
    // While this write is outstanding, every one of the 26 × 165 = 4290 edits that follow has to
    // queue. That includes another edit to this same address.
    writer.SendDatatoMCU(AddressOf(0, 0), 1);  // outstanding
    for (int module = 0; module < 26; ++module)
        for (int slot = 0; slot < 165; ++slot)
            writer.SendDatatoMCU(AddressOf(module, slot), module + slot);
    WriteRecordingBox box;
    box.apply(control.sent, 0);
    // One write leaves per acknowledgement and tick, so the loop runs once per queued address.
    while (!writer.queue().isEmpty()) {
        const qsizetype before = control.sent.size();
        control.m_flags.raiseAck();
        ticks(1);
        box.apply(control.sent, before);
    }
    // Every address the edits reached in the store holds on the box what the
    // PC holds.
    size_t reached = 0;
    for (int module = 0; module < 26; ++module)
        for (int slot = 0; slot < 165; ++slot) {
            // Writes go to the active channel's address, so the box is checked there rather than
            // at the template address.
            const int address = MapToActiveChannel(selection, AddressOf(module, slot));
            ASSERT_TRUE(box.applied.count(address)) << module << ":" << slot;
            ASSERT_EQ(box.applied[address], store.at(address)) << module << ":" << slot;
            ++reached;
        }
    EXPECT_EQ(reached, 26u * 165u);
}

// Each case is either not ready or suppressed. The edit still reaches the store and the view, but
// it is neither sent nor queued. The slot is reset to 0 so the next case starts from the same
// state.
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
    // With module 4 active, a module 3 edit is stored and sent under module 4, while the view
    // keeps module 3.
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

// Over 500 ticks a heartbeat may appear only when t is a multiple of 50. Raising the
// acknowledgement after each one stands in for the box's reply, so no event is raised and exactly
// 10 heartbeats go out.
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
    EXPECT_TRUE(control.events.empty());
}

// With no reply, heartbeats go out at ticks 50, 150 and 250. Offline follows at tick 300, which is
// 250 ticks (five seconds) after the first unanswered heartbeat, and the hold timer is stopped
// once.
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
        if (!control.events.empty())
            offlineTick = t;
    }
    // First heartbeat, then repeated at missed beats 2 and 4.
    EXPECT_EQ(heartbeatTicks, (std::vector<int> {50, 150, 250}));
    EXPECT_EQ(offlineTick, 50 + 250);
    EXPECT_EQ(control.events, std::vector<LinkEvent> {LinkEvent::Offline});
    EXPECT_EQ(control.holdStops, 1);
}

// The first write goes out and the second waits. Offline comes at tick 250, five seconds at 50
// ticks per second, and only the first packet was ever sent.
TEST_F(WriterFixture, UnacknowledgedWritesEndTheLinkFiveSecondsAfterTheLastEdit)
{
    goOnline();
    writer.SendDatatoMCU(0x0300, 1);
    writer.SendDatatoMCU(0x0301, 2);  // waits for an acknowledgement that never comes
    int offlineTick = 0;
    for (int t = 1; t <= 600 && offlineTick == 0; ++t) {
        writer.HoldTimerTimer();
        if (!control.events.empty())
            offlineTick = t;
    }
    EXPECT_EQ(offlineTick, 250);
    EXPECT_EQ(control.sent.size(), 1);  // no heartbeat while writes wait
}

// A recall sent at once sets PendingConfirm to ReloadAll and clears SessionReady, so later edits
// are not sent; it also shows the loading label and leaves store slot (30, 2) at 0. 100 ticks
// without an acknowledgement raise nothing. After the acknowledgement, one tick raises ReloadAll,
// clears PendingConfirm and leaves AckReceived set, unlike an ordinary write.
TEST_F(WriterFixture, ImmediateRecallWaitsForConfirmationThenReloads)
{
    goOnline();
    writer.SendDatatoMCU(Packet::CmdModeRecall, 0);
    ASSERT_EQ(control.sent.size(), 1);
    EXPECT_EQ(control.sent[0], hex("F5C006B71E020000CC"));
    EXPECT_EQ(writer.PendingConfirm, LinkEvent::ReloadAll);
    EXPECT_FALSE(control.m_values.SessionReady);
    EXPECT_EQ(control.labels, QStringList {QStringLiteral("加载中...|Loading...")});
    EXPECT_EQ(store.get(30, 2), 0);
    ticks(100);
    EXPECT_TRUE(control.events.empty());
    control.m_flags.raiseAck();
    ticks(1);
    EXPECT_EQ(control.events, std::vector<LinkEvent> {LinkEvent::ReloadAll});
    EXPECT_FALSE(writer.PendingConfirm.has_value());
    EXPECT_TRUE(control.m_flags.AckReceived);
}

TEST_F(WriterFixture, HintRecallStoresTheModeNumber)
{
    goOnline();
    // The hint mode number goes into store slot (30, 34) at once, and the writer waits for
    // ReloadHint confirmation.
    writer.SendDatatoMCU(Packet::CmdHintRecall, 5);
    EXPECT_EQ(store.get(30, 34), 5);
    EXPECT_EQ(writer.PendingConfirm, LinkEvent::ReloadHint);
    control.m_flags.raiseAck();
    ticks(1);
    EXPECT_EQ(control.events, std::vector<LinkEvent> {LinkEvent::ReloadHint});
}

TEST_F(WriterFixture, QueuedRecallStillGetsConfirmationAndReload)
{
    goOnline();
    writer.SendDatatoMCU(0x0300, 9);                 // outstanding
    // Queued behind the outstanding write, the recall sets neither PendingConfirm nor clears
    // SessionReady until it is actually sent.
    writer.SendDatatoMCU(Packet::CmdModeRecall, 3);  // has to wait
    EXPECT_FALSE(writer.PendingConfirm.has_value());
    EXPECT_TRUE(control.m_values.SessionReady);
    writer.SendDatatoMCU(0x0301, 4);  // queued behind the recall
    control.m_flags.raiseAck();
    ticks(1);
    ASSERT_EQ(control.sent.size(), 2);
    EXPECT_EQ(control.sent[1], writePacket(Packet::CmdModeRecall, 3));
    EXPECT_EQ(writer.PendingConfirm, LinkEvent::ReloadAll);
    EXPECT_FALSE(control.m_values.SessionReady);
    // After the recall goes out, nothing is left waiting, and no further packet follows the
    // reload.
    EXPECT_TRUE(writer.queue().isEmpty());
    control.m_flags.raiseAck();
    ticks(1);
    EXPECT_EQ(control.events, std::vector<LinkEvent> {LinkEvent::ReloadAll});
    EXPECT_EQ(control.sent.size(), 2);
}

TEST_F(WriterFixture, ModeCommandWaitsFiftyOneSecondsForItsConfirmation)
{
    goOnline();
    writer.SendDatatoMCU(Packet::CmdModeRecall, 1);
    // The limit is 51 × 50 = 2550 ticks. Tick 2549 still raises nothing, and tick 2550 raises
    // Offline.
    const int limit = 51 * 50;
    ticks(limit - 1);
    EXPECT_TRUE(control.events.empty());
    EXPECT_TRUE(control.sent.size() == 1);  // no heartbeat while waiting
    ticks(1);
    EXPECT_EQ(control.events, std::vector<LinkEvent> {LinkEvent::Offline});
    EXPECT_EQ(control.holdStops, 1);
}

TEST_F(WriterFixture, EqResetClearsTheAcknowledgement)
{
    goOnline();
    control.m_values.SessionReady = false;  // stored only; flag still cleared
    // The EQ path clears AckReceived and stores the value even while SessionReady is false.
    writer.SendEQDatatoMCU(AddressOf(26, 3), 1);
    EXPECT_FALSE(control.m_flags.AckReceived);
    EXPECT_EQ(store.get(26, 3), 1);
}

} // namespace

// Unsent writes are the outstanding one plus those waiting. Each acknowledgement followed by a
// tick retires one write and sends the next: 0x0011 goes out at the first tick, 0x0012 at the
// second, and the third acknowledgement leaves nothing.
TEST_F(WriterFixture, UnsentWritesAreTheOneOnItsWayAndThoseWaitingUntilTheBoxAcknowledges)
{
    goOnline();
    writer.SendDatatoMCU(0x0010, 5);   // goes out at once
    writer.SendDatatoMCU(0x0011, 6);   // waits
    writer.SendDatatoMCU(0x0012, 7);   // waits
    auto unsent = [this] {
        Entries got;
        for (const WriteEntry& e : writer.unsentWrites())
            got.push_back({e.controlModule, e.value});
        return got;
    };
    EXPECT_EQ(unsent(), (Entries {{0x0010, 5}, {0x0011, 6}, {0x0012, 7}}));
    control.m_flags.AckReceived = true;  // the first is acknowledged
    ticks(1);                            // the second goes
    EXPECT_EQ(unsent(), (Entries {{0x0011, 6}, {0x0012, 7}}));
    control.m_flags.AckReceived = true;
    ticks(1);
    control.m_flags.AckReceived = true;
    ticks(1);
    EXPECT_TRUE(unsent().empty());
}

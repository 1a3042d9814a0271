/*
 * Tests BulkTransfer, the stepped read or write of all modules and names, by letting
 * TransferHarness play the box. A test calls start(), then run() ticks Timer2Timer and after each
 * tick answers every request added to control.sent since the last pass. The run ends when the
 * transfer records a link event. The tests then compare the sent packets, events, progress and
 * name landings with the sequence each link type should produce. Other tests check what a silent,
 * late, damaged or stray answer does to the steps and their timing.
 */
#include "RecordingControl.h"

#include "link/BulkTransfer.h"
#include "link/Packet.h"
#include "model/ModuleLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

// A box that answers every step at once: packets for reads, an
// acknowledgement for writes.  `corruptAnswer` picks answers that arrive
// damaged (FrameError).  Name answers are recorded with the entry they land
// in (NameIndex - 1 when the answer arrives, as the incoming handler does).
struct TransferHarness {
    RecordingControl control;
    ParameterStore store;
    DeviceReport report;
    // Members are initialised in declaration order, so control, store and report must stay
    // declared above transfer, which is built from them.
    BulkTransfer transfer {control, store, report};
    // The number passed is the running count in answers and includes writes. It is 1-based and
    // counts this answer, so on a serial full read answer 26 is module 25's read.
    std::function<bool(int answerNumber, const QByteArray& request)> corruptAnswer;
    std::vector<std::pair<int, int>> nameLandings;  // (requested index, entry filled)
    // Index into control.sent of the first request not yet processed by answerNew. Moving it
    // forward skips requests without answering them.
    int handled = 0;
    int answers = 0;
    // While silent, requests are still marked handled but get neither an answer nor a stray
    // acknowledgement.
    bool silent = false;
    std::set<int> unanswered;     // request numbers (1-based) the box leaves unanswered
    std::set<int> strayAckAfter;  // request numbers followed by an acknowledgement that answers nothing

    explicit TransferHarness(LinkType link) { control.m_values.linkType = link; }

    void answerNew()
    {
        // Only packets added since the last call are visited. This lets answerNew run after
        // start() and after every tick without answering any request twice.
        for (; handled < control.sent.size(); ++handled) {
            const int number = handled + 1;
            if (silent)
                continue;
            if (unanswered.count(number) == 0)
                answer(control.sent[handled]);
            // The stray acknowledgement comes after the answer, or alone if the request was
            // unanswered, and before the next tick.
            if (strayAckAfter.count(number))
                control.m_flags.raiseDeviceAck();
        }
    }

    void answer(const QByteArray& p)
    {
        // Byte 3 is compared with the write mode. A write is answered by an acknowledgement alone.
        const bool write = uint8_t(p[3]) == Packet::WRModeWrite;
        ++answers;
        if (write) {
            control.m_flags.raiseDeviceAck();
            return;
        }
        // A read answer is only FrameIn in the flags; no payload is delivered. The next tick takes
        // the state.
        control.m_flags.transferState = TransferState::FrameIn;
        // A damaged answer still sets FrameIn and then FrameError, so the transfer must repeat the
        // same step.
        if (corruptAnswer && corruptAnswer(answers, p)) {
            control.m_flags.FrameError = true;
            return;
        }
        // For name reads, byte 6 is the requested index and is paired with NameIndex - 1 at answer
        // time. For example, index 3 with NameIndex 4 gives (3, 3). A NameIndex of 0 records
        // nothing.
        const int address = Packet::AddressOf(p);
        if (address == Packet::CmdModeName || address == Packet::CmdHintName) {
            const int requested = uint8_t(p[6]);
            if (report.NameIndex >= 1)
                nameLandings.push_back({requested, report.NameIndex - 1});
        }
    }

    // Ticks until the transfer ends (DisCheckWindow 1 or 9); returns the ticks.
    int run(int maxTicks = 10000)
    {
        // Answers the request that start() sent before any tick.
        answerNew();
        // Returns the tick on which the first event appeared, GoOnline or SearchFailed, or -1 if
        // maxTicks pass without one.
        for (int t = 1; t <= maxTicks; ++t) {
            transfer.Timer2Timer();
            answerNew();
            if (!control.events.empty())
                return t;
        }
        return -1;
    }

    // Decoded requests: (address, value or first payload byte).
    std::vector<std::pair<int, int>> requests() const
    {
        std::vector<std::pair<int, int>> out;
        for (const QByteArray& p : control.sent) {
            const QByteArrayView payload = Packet::PayloadOf(p);
            // Payloads shorter than two bytes, such as the status reads, show as -1.
            int v = -1;
            if (payload.size() >= 2)
                v = uint8_t(payload[0]) | (uint8_t(payload[1]) << 8);
            out.push_back({Packet::AddressOf(p), v});
        }
        return out;
    }
};

// The full read on a stream link is 26 module reads, 16 mode names, six status addresses, an extra
// hint name 0, hint names 0 to 15 and three status addresses: 26 + 16 + 6 + 1 + 16 + 3 = 68.
std::vector<std::pair<int, int>> expectedFullReadOverStream()
{
    std::vector<std::pair<int, int>> r;
    for (int m = 0; m <= 25; ++m)
        r.push_back({Packet::CmdBulkRead, m});
    for (int i = 0; i < 16; ++i)
        r.push_back({Packet::CmdModeName, i});
    for (int a : {0x1E01, 0x1E02, 0x1E03, 0x1E04, 0x1E05, 0x1E15})
        r.push_back({a, -1});
    // This request's answer adds no landing. The serial test expects 32 landings from 33 name
    // requests.
    r.push_back({Packet::CmdHintName, 0});
    for (int i = 0; i < 16; ++i)
        r.push_back({Packet::CmdHintName, i});
    for (int a : {0x1E21, 0x1E22, 0x1E14})
        r.push_back({a, -1});
    return r;
}

// Each entry is the number of 25-slot chunks minus one. For example, 95 slots need ceil(95/25) = 4
// chunks, giving 3.
TEST(BulkTransferTables, SubStepLimitFollowsTheSlotCounts)
{
    EXPECT_EQ(SubStepLimit[0], 3);   // 95 slots: 4 chunks
    EXPECT_EQ(SubStepLimit[1], 2);   // 75 slots: 3 chunks
    EXPECT_EQ(SubStepLimit[3], 4);   // 115 slots: 5 chunks
    EXPECT_EQ(SubStepLimit[8], 2);
    EXPECT_EQ(SubStepLimit[25], 0);
    EXPECT_EQ(SubStepLimit[27], 0);  // no slots
    EXPECT_EQ(SubStepLimit[30], 1);
    EXPECT_EQ(SubStepLimit[40], 0);
}

// The percentage is pos * 100 / end, rounded half to even and capped at 100. So 1/40 = 2.5 gives
// 2, 3/40 = 7.5 gives 8, 1/29 = 3.45 gives 3, and 30/29 gives 100.
TEST(BulkTransferTables, ProgressRoundsHalvesToEvenAndStopsAt100)
{
    struct Case { int pos, end, percent; };
    for (Case c : {Case {20, 40, 50}, Case {1, 40, 2}, Case {3, 40, 8}, Case {0, 40, 0},
                   Case {1, 29, 3}, Case {30, 29, 100}, Case {23, 25, 92}, Case {40, 40, 100}})
        EXPECT_EQ(BulkTransfer::ProgressPercent(c.pos, c.end), c.percent) << c.pos << "/" << c.end;
}

TEST(BulkTransferSequence, FullReadOverSerialIs68Requests)
{
    TransferHarness h(LinkType::Serial);
    h.transfer.start(0, kFullReadEnd, TransferDirection::Read);
    EXPECT_GT(h.run(), 0);
    EXPECT_EQ(h.control.events, std::vector<LinkEvent> {LinkEvent::GoOnline});
    EXPECT_EQ(h.control.sent.size(), 68);
    EXPECT_EQ(h.requests(), expectedFullReadOverStream());
    EXPECT_EQ(h.control.sent[0], QByteArray::fromHex("F5C006B01E100000D3"));
    EXPECT_EQ(h.control.transferStops, 1);
    EXPECT_EQ(h.control.m_flags.transferState, TransferState::Idle);
    // Every name landed in its own entry; the first hint request is lost by design.
    std::vector<std::pair<int, int>> expected;
    for (int i = 0; i < 16; ++i)
        expected.push_back({i, i});
    for (int i = 0; i < 16; ++i)
        expected.push_back({i, i});
    EXPECT_EQ(h.nameLandings, expected);
    for (int p : h.control.progressShown)
        EXPECT_LE(p, 100);
}

// Over USB HID each module is read in 25-slot chunks, while status and name requests stay as on a
// stream link. Module 0's first chunk goes twice, once from start() and once from the first tick.
TEST(BulkTransferSequence, FullReadOverHidReadsChunksAndDoublesTheFirst)
{
    TransferHarness h(LinkType::UsbHid);
    h.transfer.start(0, kFullReadEnd, TransferDirection::Read);
    EXPECT_GT(h.run(), 0);
    EXPECT_EQ(h.control.events, std::vector<LinkEvent> {LinkEvent::GoOnline});

    std::map<int, std::vector<int>> chunks;  // module -> first slots requested
    int statusAndNames = 0;
    for (auto [address, value] : h.requests()) {
        if (address == Packet::CmdBulkRead)
            chunks[value & 0xFF].push_back(value >> 8);
        else
            ++statusAndNames;
    }
    EXPECT_EQ(chunks[0], (std::vector<int> {0, 0, 25, 50, 75}));
    EXPECT_EQ(chunks[1], (std::vector<int> {0, 25, 50}));
    EXPECT_EQ(chunks[3].size(), 5u);
    EXPECT_EQ(chunks[4].size(), 5u);
    for (int m = 8; m <= 19; ++m)
        EXPECT_EQ(chunks[m].size(), 3u) << m;
    EXPECT_EQ(chunks[25], std::vector<int> {0});
    EXPECT_EQ(chunks.size(), 26u);
    // The counts are 16 mode names, six status reads, 17 hint names and three status reads, the
    // same as in expectedFullReadOverStream.
    EXPECT_EQ(statusAndNames, 16 + 6 + 17 + 3);
}

// Each module goes in one write whose payload is the module, a zero byte, then two bytes per slot.
// After the 26 writes a single read of module 25 follows, making 27 packets.
TEST(BulkTransferSequence, FullWriteOverSerialEndsWithAReadOfModule25)
{
    TransferHarness h(LinkType::Serial);
    for (int m = 0; m < 26; ++m)
        for (int s = 0; s < SlotCountOf(m); ++s)
            h.store.set(m, s, (m * 7 + s) % 200);
    h.transfer.start(0, kFullWriteEnd, TransferDirection::Write);
    EXPECT_GT(h.run(), 0);
    EXPECT_EQ(h.control.events, std::vector<LinkEvent> {LinkEvent::GoOnline});
    ASSERT_EQ(h.control.sent.size(), 27);
    for (int m = 0; m <= 25; ++m) {
        const QByteArray& p = h.control.sent[m];
        EXPECT_EQ(Packet::AddressOf(p), Packet::CmdBulkWrite);
        const QByteArrayView payload = Packet::PayloadOf(p);
        ASSERT_EQ(payload.size(), 2 + 2 * SlotCountOf(m)) << m;
        EXPECT_EQ(uint8_t(payload[0]), m);
        EXPECT_EQ(uint8_t(payload[1]), 0);
        const int last = SlotCountOf(m) - 1;
        EXPECT_EQ(uint8_t(payload[2 + 2 * last]), (m * 7 + last) % 200);
    }
    EXPECT_EQ(h.control.sent[26], Packet::BuildShortPacket(Packet::WRModeRead, Packet::CmdBulkRead, 25));
    EXPECT_EQ(h.control.progressShown.back(), 100);
}

// Module 0's 95 slots go as 25, 25, 25 and 21. The last chunk starts at 75 and covers slots up to
// 95, one past the last slot. Every packet is also checked to stay within 64 bytes.
TEST(BulkTransferSequence, HidWriteChunksRunOneSlotPastTheCount)
{
    TransferHarness h(LinkType::UsbHid);
    h.transfer.start(0, kFullWriteEnd, TransferDirection::Write);
    EXPECT_GT(h.run(), 0);
    std::vector<std::pair<int, int>> module0;  // (first slot, count)
    for (const QByteArray& p : h.control.sent) {
        const QByteArrayView payload = Packet::PayloadOf(p);
        if (Packet::AddressOf(p) == Packet::CmdBulkWrite && uint8_t(payload[0]) == 0)
            module0.push_back({uint8_t(payload[1]), int(payload.size() - 2) / 2});
    }
    // The first chunk goes twice: from the start and from the first tick.
    EXPECT_EQ(module0, (std::vector<std::pair<int, int>> {{0, 25}, {0, 25}, {25, 25}, {50, 25}, {75, 21}}));
    for (const QByteArray& p : h.control.sent)
        EXPECT_LE(p.size(), 64);
}

// Positions kHintFirstPosition to kHintEnd are modules 22 to 24, one packet each in either
// direction. GoOnline comes on tick 4, the tick after the third step was answered.
TEST(BulkTransferSequence, HintModulesReadThenOnlineOneTickLater)
{
    for (auto dir : {TransferDirection::Read, TransferDirection::Write}) {
        TransferHarness h(LinkType::Tcp);
        h.transfer.start(kHintFirstPosition, kHintEnd, dir);
        const int ticks = h.run();
        EXPECT_EQ(ticks, 4);
        EXPECT_EQ(h.control.events, std::vector<LinkEvent> {LinkEvent::GoOnline});
        ASSERT_EQ(h.control.sent.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QByteArrayView payload = Packet::PayloadOf(h.control.sent[i]);
            EXPECT_EQ(uint8_t(payload[0]), 22 + i);
        }
    }
}

// A box that stays silent: every transfer ends off line 132 ticks after the
// last answer, whatever its position and whatever TransferState it started
// from.  Positions 0 and 1 keep repeating their step every 11 ticks on the
// stream links until then.
TEST(BulkTransferRetry, SilentBoxEndsEveryTransferAfterTheSameTime)
{
    constexpr int kLimit = BulkTransfer::kSilenceLimit;
    // The limit is 132 ticks, the same sum that LaterPositionsGiveUpAfterRetry1AndRetry2 expects.
    static_assert(kLimit == 11 + 21 + 100);
    struct Case {
        const char* name;
        LinkType link;
        int position, end;
        TransferDirection direction;
        TransferState leftOver;  // what the state held when the transfer started
        int ticks;               // until DisCheckWindow(9)
        int sends;
    };
    const auto R = TransferDirection::Read;
    const auto W = TransferDirection::Write;
    // Position 0 on a stream link repeats every 11 ticks, so 132 ticks give 132 / 11 = 12 sends,
    // written 1 + 11. USB HID sends only once.
    const Case cases[] = {
        {"full read over serial", LinkType::Serial, 0, kFullReadEnd, R, TransferState::Waiting, kLimit, 1 + 11},
        {"full read over TCP", LinkType::Tcp, 0, kFullReadEnd, R, TransferState::Waiting, kLimit, 1 + 11},
        {"full read over USB HID", LinkType::UsbHid, 0, kFullReadEnd, R, TransferState::Waiting, kLimit, 1},
        {"reload after a recall", LinkType::Tcp, 0, kFullReadEnd, R, TransferState::Acked, kLimit, 1 + 11},
        {"hint reload after a recall", LinkType::Serial, kHintFirstPosition, kHintEnd, R, TransferState::Acked, kLimit, 2},
        {"download behind an unanswered edit", LinkType::Serial, 0, kFullWriteEnd, W, TransferState::Idle, kLimit, 1 + 11},
        {"download over USB HID", LinkType::UsbHid, 0, kFullWriteEnd, W, TransferState::Idle, kLimit, 1},
        // The heartbeat's answer moves a download on at once (one step
        // more), then the second step waits like the first.
        {"download after an answered heartbeat", LinkType::Tcp, 0, kFullWriteEnd, W, TransferState::Acked, 1 + kLimit, 2 + 11},
    };
    for (const Case& c : cases) {
        TransferHarness h(c.link);
        h.silent = true;
        // The state left over from earlier link activity is planted before start(), to check that
        // start() copes with it.
        h.control.m_flags.transferState = c.leftOver;
        h.transfer.start(c.position, c.end, c.direction);
        EXPECT_EQ(h.run(1000), c.ticks) << c.name;
        EXPECT_EQ(h.control.events, std::vector<LinkEvent> {LinkEvent::SearchFailed}) << c.name;
        EXPECT_EQ(h.control.sent.size(), c.sends) << c.name;
        EXPECT_FALSE(h.transfer.running()) << c.name;
        // Repeats are the same step.
        for (qsizetype i = c.sends > 1 && c.leftOver == TransferState::Acked && c.direction == W ? 1 : 0;
             i < h.control.sent.size(); ++i)
            EXPECT_EQ(h.control.sent[i], h.control.sent.back()) << c.name;
        // Nothing more once it has ended.
        const qsizetype sent = h.control.sent.size();
        // Three hundred more ticks after the end must neither send a packet nor add an event.
        for (int t = 0; t < 300; ++t)
            h.transfer.Timer2Timer();
        EXPECT_EQ(h.control.sent.size(), sent) << c.name;
        EXPECT_EQ(h.control.events.size(), 1u) << c.name;
    }
}

TEST(BulkTransferRetry, FirstPositionsRepeatEvery11TicksWhileTheBoxIsSilent)
{
    TransferHarness h(LinkType::Serial);
    h.silent = true;
    h.transfer.start(0, kFullReadEnd, TransferDirection::Read);
    // Fifty-five ticks are five repeats at 11 ticks each. No event yet means the silence limit was
    // not reached.
    EXPECT_EQ(h.run(11 * 5), -1);
    EXPECT_EQ(h.control.sent.size(), 1 + 5);
    // An answer restarts the count: the box that answers late is not cut off.
    h.silent = false;
    // Only the newest repeat is answered. The earlier copies stay unanswered, as they would from a
    // box that answers late.
    h.handled = int(h.control.sent.size()) - 1;
    EXPECT_GT(h.run(), 0);
    EXPECT_EQ(h.control.events, std::vector<LinkEvent> {LinkEvent::GoOnline});
}

// An acknowledgement that answers no read step: right behind an answer
// (before the tick that takes the answer), or in place of an answer that
// never comes.  Neither stalls the read.
TEST(BulkTransferRetry, StrayAcknowledgementDoesNotStallARead)
{
    struct Case {
        const char* name;
        LinkType link;
        std::set<int> unanswered;
        int requests;
    };
    // With the sixth request answered the read still takes 68 requests. Left unanswered, the sixth
    // step goes out once more, giving 69.
    const Case cases[] = {
        {"behind the sixth answer, serial", LinkType::Serial, {}, 68},
        {"behind the sixth answer, TCP", LinkType::Tcp, {}, 68},
        {"in place of the sixth answer, serial", LinkType::Serial, {6}, 69},
        {"in place of the sixth answer, TCP", LinkType::Tcp, {6}, 69},
    };
    for (const Case& c : cases) {
        TransferHarness h(c.link);
        h.unanswered = c.unanswered;
        h.strayAckAfter = {6};
        h.transfer.start(0, kFullReadEnd, TransferDirection::Read);
        const int ticks = h.run();
        EXPECT_GT(ticks, 0) << c.name;
        EXPECT_EQ(h.control.events, std::vector<LinkEvent> {LinkEvent::GoOnline}) << c.name;
        EXPECT_EQ(h.control.sent.size(), c.requests) << c.name;
        if (!c.unanswered.empty()) {
            // The unanswered step went out again after Waiting and Retry1.
            EXPECT_EQ(h.control.sent[5], h.control.sent[6]) << c.name;
            // The run needs at least 68 answered steps plus the 11 and 21 ticks spent waiting
            // before the repeat.
            EXPECT_GE(ticks, 68 + 11 + 21) << c.name;
        }
    }
}

TEST(BulkTransferRetry, LaterPositionsGiveUpAfterRetry1AndRetry2)
{
    struct Case { LinkType link; int expectedSends; };
    for (Case c : {Case {LinkType::Serial, 2}, Case {LinkType::Tcp, 2}, Case {LinkType::UsbHid, 1}}) {
        TransferHarness h(c.link);
        h.transfer.start(5, kFullReadEnd, TransferDirection::Read);
        // silent is set after start() but before run(), so even the request start() sent stays
        // unanswered.
        h.silent = true;
        const int ticks = h.run();
        EXPECT_EQ(ticks, 11 + 21 + 100);
        EXPECT_EQ(h.control.events, std::vector<LinkEvent> {LinkEvent::SearchFailed});
        EXPECT_EQ(h.control.sent.size(), c.expectedSends);
        EXPECT_EQ(h.control.m_flags.transferState, TransferState::Idle);
    }
}

TEST(BulkTransferRetry, CorruptHidAnswerRepeatsTheSameChunk)
{
    TransferHarness h(LinkType::UsbHid);
    // Damage the answer to module 0's chunk at slot 50.
    h.corruptAnswer = [](int, const QByteArray& req) {
        // The static flag damages only the first answer to module 0's chunk at slot 50; the repeat
        // is answered normally.
        static bool done = false;
        if (!done && Packet::AddressOf(req) == Packet::CmdBulkRead
            && Packet::PayloadOf(req) == QByteArray::fromHex("0032")) {
            done = true;
            return true;
        }
        return false;
    };
    h.transfer.start(0, kFullReadEnd, TransferDirection::Read);
    EXPECT_GT(h.run(), 0);
    std::vector<int> module0;
    for (auto [address, value] : h.requests())
        if (address == Packet::CmdBulkRead && (value & 0xFF) == 0)
            module0.push_back(value >> 8);
    EXPECT_EQ(module0, (std::vector<int> {0, 0, 25, 50, 50, 75}));
}

TEST(BulkTransferRetry, CorruptAnswerToModule25RepeatsModule25)
{
    TransferHarness h(LinkType::Serial);
    // Answers 1 to 26 are the reads of modules 0 to 25, so module 25's read is repeated before the
    // first mode name.
    h.corruptAnswer = [](int n, const QByteArray&) { return n == 26; };
    h.transfer.start(0, kFullReadEnd, TransferDirection::Read);
    EXPECT_GT(h.run(), 0);
    const auto r = h.requests();
    EXPECT_EQ(r[25], (std::pair<int, int> {Packet::CmdBulkRead, 25}));
    EXPECT_EQ(r[26], (std::pair<int, int> {Packet::CmdBulkRead, 25}));
    EXPECT_EQ(r[27], (std::pair<int, int> {Packet::CmdModeName, 0}));
}

TEST(BulkTransferRetry, CorruptNameAnswerRepeatsTheFailedIndex)
{
    TransferHarness h(LinkType::Serial);
    // Damage the answers to the first requests of full-mode name 5 and hint-mode name 9.
    h.corruptAnswer = [](int, const QByteArray& req) {
        static int seen5 = 0, seen9 = 0;
        const int a = Packet::AddressOf(req);
        const int idx = uint8_t(Packet::PayloadOf(req).isEmpty() ? 0 : Packet::PayloadOf(req)[0]);
        if (a == Packet::CmdModeName && idx == 5)
            return seen5++ == 0;
        if (a == Packet::CmdHintName && idx == 9)
            return seen9++ == 0;
        return false;
    };
    h.transfer.start(0, kFullReadEnd, TransferDirection::Read);
    EXPECT_GT(h.run(), 0);
    EXPECT_EQ(h.control.events, std::vector<LinkEvent> {LinkEvent::GoOnline});
    // Two damaged names make 68 + 2 = 70 requests. A damaged answer returns before its landing is
    // recorded, so there are still 32 landings, each index in its own entry.
    EXPECT_EQ(h.control.sent.size(), 70);
    for (auto [req, entry] : h.nameLandings)
        EXPECT_EQ(req, entry);
    EXPECT_EQ(h.nameLandings.size(), 32u);
}

} // namespace

// The pending list: changes made while the box was away are kept, counted,
// offered after the next read and reach the box only with the user's word.

#include "EditorHarness.h"

#include "editor/EditHistory.h"
#include "editor/PendingEdits.h"

#include <QSignalSpy>

namespace {

// The offered-rows test expects kFreq1 in the first row, and kFreq1 is both the first address
// edited and the lowest of the three, so either order puts it first.
constexpr int kFreq1 = AddressOf(0, 11);  // music EQ1 frequency
constexpr int kGain1 = AddressOf(0, 12);  // music EQ1 gain
constexpr int kGain2 = AddressOf(0, 17);  // music EQ2 gain

// Each test gets a fresh harness. The list and the history are looked up from h's context, so they
// must stay declared after h, which is built first.
struct Pending {
    EditorHarness h;
    PendingEdits& pending = PendingEdits::of(h.ctx);
    EditHistory& history = EditHistory::of(h.ctx);
};

}  // namespace

// Only User and Undo edits are kept; Box and Refresh edits come from the box and add nothing. Two
// User edits to kFreq1 leave one entry holding f + 20. That makes the count 2 (kFreq1, kGain1),
// and countChanged fires twice, once per new address rather than once per edit.
TEST(PendingEdits, ChangesMadeOfflineAreKeptOneValuePerAddress)
{
    Pending p;
    QSignalSpy counted(&p.pending, &PendingEdits::countChanged);
    const int f = p.h.ctx.store().at(kFreq1);
    p.h.ctx.applyEdit(kFreq1, f + 10, EditOrigin::User);
    p.h.ctx.applyEdit(kFreq1, f + 20, EditOrigin::User);  // newest wins
    p.h.ctx.applyEdit(kGain1, 100, EditOrigin::Undo);
    p.h.ctx.applyEdit(kGain2, 100, EditOrigin::Box);      // not for the box
    p.h.ctx.applyEdit(kGain2, 101, EditOrigin::Refresh);
    EXPECT_EQ(p.pending.count(), 2);
    EXPECT_EQ(p.pending.value(kFreq1), f + 20);
    EXPECT_EQ(p.pending.countText(LanguageChinese), QStringLiteral("2 个修改未发送"));
    EXPECT_EQ(p.pending.countText(LanguageEnglish), QStringLiteral("2 unsent changes"));
    // A zero count gives an empty text, so no count is shown.
    EXPECT_EQ(PendingEdits::CountText(0, LanguageEnglish), QString());
    EXPECT_EQ(counted.size(), 2);
}

// Each case edits two addresses offline, then goes online. The read raises exactly one offer, and
// nothing is written until sendChosen. The second argument lists every offered address, so
// unticked rows are dropped too and the count ends at 0 in every case.
TEST(PendingEdits, AnEditMadeWithTheBoxAwayIsOfferedAndSentOnlyWhenTicked)
{
    struct Case {
        const char* what;
        bool tickFirst;
        bool tickSecond;
    };
    const Case cases[] = {{"both ticked", true, true}, {"one ticked", true, false}, {"none ticked", false, false}};
    for (const Case& c : cases) {
        Pending p;
        const int f = p.h.box.image().at(kFreq1);
        const int g = p.h.box.image().at(kGain1);
        p.h.ctx.applyEdit(kFreq1, f + 8, EditOrigin::User);
        p.h.ctx.applyEdit(kGain1, g + 4, EditOrigin::User);
        QSignalSpy offered(&p.pending, &PendingEdits::reviewWanted);
        ASSERT_TRUE(p.h.goOnline());
        ASSERT_EQ(offered.size(), 1) << c.what;
        // The read put the box's values into the store; the list kept the PC's.
        const QList<PendingEdits::Row> rows = p.pending.differing();
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].address, kFreq1);
        EXPECT_EQ(rows[0].box, f);
        EXPECT_EQ(rows[0].pc, f + 8);
        // The store now holds the box's f, while the row still carries the PC's f + 8.
        EXPECT_EQ(p.h.ctx.store().at(kFreq1), f);
        p.h.settle();
        // Letting queued work run and seeing no write proves the offer alone sends nothing.
        EXPECT_TRUE(p.h.writes().empty()) << c.what;

        QList<int> chosen;
        if (c.tickFirst)
            chosen << kFreq1;
        if (c.tickSecond)
            chosen << kGain1;
        // A send adds one undo step however many rows are ticked, and none when nothing is ticked.
        const int steps = p.history.undoCount();
        p.pending.sendChosen(chosen, {kFreq1, kGain1});
        p.h.settle();
        std::vector<Write> expected;
        if (c.tickFirst)
            expected.push_back({kFreq1, f + 8});
        if (c.tickSecond)
            expected.push_back({kGain1, g + 4});
        EXPECT_EQ(p.h.writes(), expected) << c.what;
        // kGain1 reaches the box only when its row is ticked; with one ticked it stays at g.
        EXPECT_EQ(p.h.box.image().at(kGain1), c.tickSecond ? g + 4 : g) << c.what;
        EXPECT_EQ(p.pending.count(), 0) << c.what;
        EXPECT_EQ(p.history.undoCount(), steps + (chosen.isEmpty() ? 0 : 1)) << c.what;
        if (!chosen.isEmpty()) {
            EXPECT_EQ(p.history.undoName(LanguageEnglish), QStringLiteral("Send unsent changes"));
        }
    }
}

// When the read finds the box already holding the pending value, the entry is dropped without an
// offer, leaving the count at 0.
TEST(PendingEdits, WhatTheBoxAlreadyHoldsIsNotOffered)
{
    Pending p;
    const int g = p.h.box.image().at(kGain1);
    p.h.ctx.applyEdit(kGain1, g + 4, EditOrigin::User);
    p.h.box.image().setAt(kGain1, g + 4);  // someone set the same on the box
    QSignalSpy offered(&p.pending, &PendingEdits::reviewWanted);
    ASSERT_TRUE(p.h.goOnline());
    EXPECT_EQ(offered.size(), 0);
    EXPECT_EQ(p.pending.count(), 0);
}

// An offer left unanswered keeps its entry across an unlink and a second read. Discard then drops
// it without any write, so the box keeps g.
TEST(PendingEdits, DiscardSendsNothingAndNothingIsDroppedUnasked)
{
    Pending p;
    const int g = p.h.box.image().at(kGain1);
    p.h.ctx.applyEdit(kGain1, g + 4, EditOrigin::User);
    ASSERT_TRUE(p.h.goOnline());
    // Not answered: it stays through another reconnect.
    p.h.session().LinkBtnClick(LinkButton::UnLink);
    ASSERT_TRUE(p.h.goOnline());
    ASSERT_EQ(p.pending.count(), 1);
    p.pending.discard({kGain1});
    p.h.settle();
    EXPECT_TRUE(p.h.writes().empty());
    EXPECT_EQ(p.pending.count(), 0);
    EXPECT_EQ(p.h.box.image().at(kGain1), g);
}

// Edits made online are not pending while their writes are outstanding, so the count is 0. Once
// the silent box makes the link leave Online, both the unanswered write and the one queued behind
// it become pending with their edited values.
TEST(PendingEdits, WritesTheBoxNeverAcknowledgedAreKeptWhenTheLinkDrops)
{
    Pending p;
    ASSERT_TRUE(p.h.goOnline());
    const int g = p.h.box.image().at(kGain1);
    const int f = p.h.box.image().at(kFreq1);
    p.h.box.faults().silent = true;
    p.h.ctx.applyEdit(kGain1, g + 2, EditOrigin::User);  // on its way, never answered
    p.h.ctx.applyEdit(kFreq1, f + 2, EditOrigin::User);  // waiting behind it
    EXPECT_EQ(p.pending.count(), 0);
    // Runs up to 10000 ms of harness time, stopping early once the phase leaves Online; the next
    // line checks it really left.
    p.h.runFor(10000, [&] { return p.h.session().phase() != LinkPhase::Online; });
    ASSERT_NE(p.h.session().phase(), LinkPhase::Online);
    EXPECT_EQ(p.pending.count(), 2);
    EXPECT_EQ(p.pending.value(kGain1), g + 2);
    EXPECT_EQ(p.pending.value(kFreq1), f + 2);

    // With the box answering again, both entries are offered, and sending both lands g + 2 and f +
    // 2 on the box.
    p.h.box.faults().silent = false;
    ASSERT_TRUE(p.h.goOnline());
    ASSERT_EQ(p.pending.differing().size(), 2);
    p.pending.sendChosen({kGain1, kFreq1}, {kGain1, kFreq1});
    p.h.settle();
    EXPECT_EQ(p.h.box.image().at(kGain1), g + 2);
    EXPECT_EQ(p.h.box.image().at(kFreq1), f + 2);
}

// An edit made online after the offer goes to the box and clears that address's pending entry, so
// the count drops from 1 to 0.
TEST(PendingEdits, AValueSentOnlineReplacesThePendingOne)
{
    Pending p;
    const int g = p.h.box.image().at(kGain1);
    p.h.ctx.applyEdit(kGain1, g + 4, EditOrigin::User);
    ASSERT_TRUE(p.h.goOnline());
    ASSERT_EQ(p.pending.count(), 1);
    p.h.ctx.applyEdit(kGain1, g + 6, EditOrigin::User);
    EXPECT_EQ(p.pending.count(), 0);
}

// The edit history: what becomes a step, what undo and redo send, its size
// and its life across a reconnect.

#include "EditorHarness.h"

#include "editor/EditHistory.h"
#include "link/LinkTiming.h"
#include "model/ParameterNames.h"

namespace {

// Addresses on module 0: slot 12, slot 17 and slot 11.
constexpr int kGain1 = AddressOf(0, 12);  // music EQ1 gain
constexpr int kGain2 = AddressOf(0, 17);  // music EQ2 gain
constexpr int kFreq1 = AddressOf(0, 11);  // music EQ1 frequency

// Each Clocked owns its harness and a history whose clock reads ms. Assigning ms before an edit
// sets the time the history sees.
struct Clocked {
    EditorHarness h;
    EditHistory& history = EditHistory::of(h.ctx);
    qint64 ms = 0;
    Clocked() { history.setClock([this] { return ms; }); }
    // Returns the current stored value plus by, so edits are relative. With by = 0 the same value
    // is applied again.
    int bump(int address, int by = 1) { return h.ctx.store().at(address) + by; }
};

// One action of a scenario: an edit at a time, or a gesture bracket.
struct Act {
    // By default an act is a user edit at time 0 that adds 1 to kGain1.
    enum Kind { Edit, Begin, End } kind = Edit;
    qint64 at = 0;
    int address = kGain1;
    int by = 1;
    EditOrigin origin = EditOrigin::User;
};

}  // namespace

// Steps merge as follows. A gesture is one step. User edits of one parameter join when 0.4 s
// apart, and wheel steps every 0.3 s chain ten into one; a 2 s gap splits them. Another parameter
// splits too. An edit back to the start, or a repeat of the same value, leaves no step. Box,
// Refresh and Undo origins make none, while File and Import make one each.
TEST(History, GesturesAndRepeatedStepsBecomeSteps)
{
    std::vector<Act> drag {{Act::Begin, 0}};
    for (int i = 0; i < 50; ++i)
        drag.push_back({Act::Edit, 10 + i * 16, i % 2 ? kFreq1 : kGain1, 1});
    drag.push_back({Act::End, 900});

    struct Case {
        const char* what;
        std::vector<Act> acts;
        int steps;
    };
    const std::vector<Case> cases = {
        {"a drag of 50 moves", drag, 1},
        {"two arrow presses 2 s apart", {{Act::Edit, 0}, {Act::Edit, 2000}}, 2},
        {"two arrow presses 0.4 s apart", {{Act::Edit, 0}, {Act::Edit, 400}}, 1},
        {"ten wheel steps 0.3 s apart", [] {
             std::vector<Act> v;
             for (int i = 0; i < 10; ++i)
                 v.push_back({Act::Edit, i * 300});
             return v;
         }(), 1},
        {"steps on two parameters", {{Act::Edit, 0, kGain1}, {Act::Edit, 100, kGain2}}, 2},
        {"a typed value after a drag", {{Act::Begin, 0}, {Act::Edit, 10}, {Act::End, 20}, {Act::Edit, 30}}, 2},
        {"two drags", {{Act::Begin, 0}, {Act::Edit, 10}, {Act::End, 20}, {Act::Begin, 30}, {Act::Edit, 40}, {Act::End, 50}}, 2},
        {"up and down again", {{Act::Edit, 0, kGain1, 1}, {Act::Edit, 200, kGain1, -1}}, 0},
        {"the same value again", {{Act::Edit, 0, kGain1, 0}}, 0},
        {"values the box reports", {{Act::Edit, 0, kGain1, 1, EditOrigin::Box}, {Act::Edit, 10, kGain2, 3, EditOrigin::Box}}, 0},
        {"values shown again", {{Act::Edit, 0, kGain1, 1, EditOrigin::Refresh}}, 0},
        {"a file and an import", {{Act::Edit, 0, kGain1, 1, EditOrigin::File}, {Act::Edit, 10, kGain1, 1, EditOrigin::Import}}, 2},
        {"undo's own writes", {{Act::Edit, 0, kGain1, 1, EditOrigin::Undo}}, 0},
    };
    for (const Case& c : cases) {
        // A fresh harness and history per case keep the counts from carrying over.
        Clocked t;
        for (const Act& a : c.acts) {
            t.ms = a.at;
            if (a.kind == Act::Begin)
                t.h.ctx.beginGesture();
            else if (a.kind == Act::End)
                t.h.ctx.endGesture();
            else
                t.h.ctx.applyEdit(a.address, t.bump(a.address, a.by), a.origin);
        }
        EXPECT_EQ(t.history.undoCount(), c.steps) << c.what;
    }
}

TEST(History, ADragIsOneStepFromItsStartToItsEnd)
{
    Clocked t;
    const int start = t.h.ctx.store().at(kGain1);
    t.h.ctx.beginGesture();
    for (int i = 1; i <= 50; ++i)
        t.h.ctx.applyEdit(kGain1, start - i, EditOrigin::User);
    t.h.ctx.endGesture();
    ASSERT_EQ(t.history.undoCount(), 1);
    // The step keeps only the start and the final value (start - 50). It is named after its
    // parameter in either language.
    EXPECT_EQ(t.history.undoStep()->changes, (QList<ParameterChange> {{kGain1, start, start - 50}}));
    EXPECT_EQ(t.history.undoName(LanguageEnglish), ParameterName(kGain1, LanguageEnglish));
    EXPECT_EQ(t.history.undoName(LanguageChinese), ParameterName(kGain1, LanguageChinese));
}

TEST(History, UndoAndRedoSendExactlyThePreviousValues)
{
    struct Case {
        const char* what;
        bool online;
    };
    for (const Case& c : {Case {"online", true}, Case {"offline", false}}) {
        Clocked t;
        if (c.online) {
            ASSERT_TRUE(t.h.goOnline());
        }
        const int g1 = t.h.ctx.store().at(kGain1);
        const int g2 = t.h.ctx.store().at(kGain2);
        const int f1 = t.h.ctx.store().at(kFreq1);
        // The Import of two gains is one step. The user frequency edit at 5000 ms is a second
        // step.
        t.h.ctx.applyEdit({{kGain1, g1 + 5}, {kGain2, g2 + 7}}, EditOrigin::Import);
        t.ms = 5000;
        t.h.ctx.applyEdit(kFreq1, f1 + 9, EditOrigin::User);
        t.h.settle();
        t.h.tcp->clearWritten();

        // Undo reverts the newest step first, and it writes only when online; offline, only the
        // store changes.
        ASSERT_TRUE(t.history.undo());  // the frequency
        t.h.settle();
        const std::vector<Write> none;
        EXPECT_EQ(t.h.writes(), c.online ? std::vector<Write>({{kFreq1, f1}}) : none) << c.what;
        EXPECT_EQ(t.h.ctx.store().at(kFreq1), f1);

        // The box changed one of the pair back itself: only the other is sent.
        t.h.ctx.applyEdit(kGain2, g2, EditOrigin::Box);
        t.h.tcp->clearWritten();
        ASSERT_TRUE(t.history.undo());
        t.h.settle();
        EXPECT_EQ(t.h.writes(), c.online ? std::vector<Write>({{kGain1, g1}}) : none) << c.what;
        EXPECT_FALSE(t.history.canUndo());

        t.h.tcp->clearWritten();
        ASSERT_TRUE(t.history.redo());
        ASSERT_TRUE(t.history.redo());
        t.h.settle();
        // Redo replays the steps oldest first: the import pair, then the frequency.
        const std::vector<Write> redone = {{kGain1, g1 + 5}, {kGain2, g2 + 7}, {kFreq1, f1 + 9}};
        EXPECT_EQ(t.h.writes(), c.online ? redone : none) << c.what;
        EXPECT_EQ(t.h.ctx.store().at(kGain2), g2 + 7);
        EXPECT_FALSE(t.history.canRedo());
        EXPECT_EQ(t.history.undoCount(), 2);
    }
}

TEST(History, ANewStepEndsTheRedoList)
{
    Clocked t;
    t.h.ctx.applyEdit(kGain1, t.bump(kGain1), EditOrigin::User);
    t.history.undo();
    ASSERT_TRUE(t.history.canRedo());
    t.ms = 3000;
    // A new step on another parameter at 3000 ms clears the redo list.
    t.h.ctx.applyEdit(kGain2, t.bump(kGain2), EditOrigin::User);
    EXPECT_FALSE(t.history.canRedo());
}

TEST(History, HoldsAThousandStepsAndDropsTheOldest)
{
    Clocked t;
    const int first = t.h.ctx.store().at(kGain1);
    for (int i = 1; i <= EditHistory::kMaxSteps + 5; ++i) {
        t.ms = i * 2000;
        // Edits 2 s apart alternate +1 and +2, so each one is a new step with a real change: i = 1
        // sets first + 1, i = 2 sets first + 2.
        t.h.ctx.applyEdit(kGain1, first + (i % 2 ? 1 : 2), EditOrigin::User);
    }
    EXPECT_EQ(t.history.undoCount(), EditHistory::kMaxSteps);
    int undone = 0;
    while (t.history.undo())
        ++undone;
    EXPECT_EQ(undone, EditHistory::kMaxSteps);
    // The five oldest went: the store is back where step 6 began.
    EXPECT_EQ(t.h.ctx.store().at(kGain1), first + 1);
    // The printed figure is informational; nothing is asserted about it.
    std::cout << "[ figure ] " << EditHistory::kMaxSteps << " one-parameter steps hold about "
              << t.history.approximateBytes() << " bytes" << std::endl;
}

TEST(History, SurvivesAReconnect)
{
    Clocked t;
    ASSERT_TRUE(t.h.goOnline());
    const int g1 = t.h.ctx.store().at(kGain1);
    t.h.ctx.applyEdit(kGain1, g1 + 3, EditOrigin::User);
    t.h.settle();
    // Unlinking leaves the Online phase. After relinking, the old step is still there and its undo
    // still reaches the box.
    t.h.session().LinkBtnClick(LinkButton::UnLink);
    ASSERT_NE(t.h.session().phase(), LinkPhase::Online);
    ASSERT_TRUE(t.h.goOnline());
    ASSERT_EQ(t.history.undoCount(), 1);
    ASSERT_TRUE(t.history.undo());
    t.h.settle();
    EXPECT_EQ(t.h.writes(), (std::vector<Write> {{kGain1, g1}}));
    EXPECT_EQ(t.h.box.image().at(kGain1), g1);
}

TEST(History, TheFastestWayToTheBox)
{
    // CostOfSending decides whether single writes or a full upload is faster for a link. TCP
    // switches between 100 and 300 writes, serial by 100, and USB HID between 100 and 400.
    const LinkTiming pace;
    struct Case {
        int writes;
        LinkType link;
        bool upload;
    };
    const Case cases[] = {
        {1, LinkType::Tcp, false},     {10, LinkType::Tcp, false},    {100, LinkType::Tcp, false},
        {300, LinkType::Tcp, true},    {1, LinkType::Serial, false},  {10, LinkType::Serial, false},
        {100, LinkType::Serial, true}, {100, LinkType::UsbHid, false}, {400, LinkType::UsbHid, true},
    };
    for (const Case& c : cases) {
        const SendCost cost = CostOfSending(c.writes, c.link, pace);
        EXPECT_EQ(cost.uploadIsFaster(), c.upload) << c.writes << " over " << int(c.link);
    }
    // A full upload is 27 packets on both TCP and serial.
    EXPECT_EQ(FullUploadPackets(LinkType::Tcp), 27);
    EXPECT_EQ(FullUploadPackets(LinkType::Serial), 27);
}

TEST(History, UndoOfAWholeModuleGoesAsTheModuleUpload)
{
    Clocked t;
    ASSERT_TRUE(t.h.goOnline());
    // Every slot of the microphone modules and the outputs, once more (a
    // mode file's worth of change).
    QList<ParameterEdit> edits;
    QList<ParameterEdit> back;
    // Six modules times 60 slots gives 360 changes. Each value drops by one, or becomes 1 when it
    // was 0.
    for (int m : {3, 4, 8, 9, 10, 11})
        for (int s = 0; s < 60; ++s) {
            const int a = AddressOf(m, s);
            const int v = t.h.ctx.store().at(a);
            edits.append({a, v == 0 ? 1 : v - 1});
            back.append({a, v});
        }
    t.h.ctx.applyEdit(edits, EditOrigin::File);
    // runFor waits up to 20000 ms for the write queue to empty, so the file's writes are out
    // before clearing.
    t.h.runFor(20000, [&] { return t.h.session().writer().queue().isEmpty(); });
    t.h.settle();
    t.h.tcp->clearWritten();
    ASSERT_TRUE(t.history.undo());
    // The undo of so many changes goes as bulk packets. No single writes appear, and 26 packets
    // carry the bulk-write command.
    t.h.runFor(30000, [&] { return t.h.session().phase() == LinkPhase::Online && !t.h.session().transferTimerActive(); });
    EXPECT_TRUE(t.h.writes().empty());
    int bulk = 0;
    for (const QByteArray& p : t.h.tcp->written())
        bulk += Packet::AddressOf(p) == Packet::CmdBulkWrite;
    EXPECT_EQ(bulk, 26);
    // Every slot of the six modules is back in the box.
    for (const ParameterEdit& e : back)
        ASSERT_EQ(t.h.box.image().at(e.address), e.value) << e.address;
}

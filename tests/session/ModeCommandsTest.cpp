/*
 * Checks ModeCommands' saving and recalling of modes over an online TCP session. Entry texts pair
 * a number one above the index with a name; a confirmed save sends one packet, enters Confirming
 * and returns to Online when the box answers, rebuilding lists and showing its notice only after
 * the event loop runs. A recall sends its packet, then reloads through Reading: all modules for a
 * full recall, modules 22 to 24 for a hint recall. Further cases cover a silent box, a recall
 * queued behind an outstanding edit, and the offline session, which only stores.
 */
#include "SessionHarness.h"

#include "link/Packet.h"
#include "model/ModuleLayout.h"

namespace {

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

// Connects over TCP, then clears written packets, UI calls and dialogs so each test sees only its
// own traffic.
struct OnlineHarness : SessionHarness {
    OnlineHarness() : SessionHarness(false, {}, "", true)
    {
        EXPECT_GT(connect(), 0);
        tcp->clearWritten();
        ui.calls.clear();
        dialogs.clear();
    }
    ModeCommands& modes() { return s.modes(); }
};

TEST(ModeEntries, NamePartDropsTheNumberPrefix)
{
    struct Case { int index; const char* entry; const char* name; };
    // Each entry loses its number and dash; "17-" leaves an empty name.
    for (Case c : {Case {11, "12-Party", "Party"}, Case {0, "1-A", "A"}, Case {8, "9-Nine", "Nine"},
                   Case {9, "10-Ten", "Ten"}, Case {16, "17-", ""}, Case {21, "22-", ""}})
        EXPECT_EQ(ModeCommands::NameFromEntry(c.index, QString::fromUtf8(c.entry)), QString::fromUtf8(c.name));
    // EntryText numbers from one, so index 4 gives "5-Club".
    EXPECT_EQ(ModeCommands::EntryText(4, "Club"), QStringLiteral("5-Club"));
}

TEST(ModeSave, FullModeSaveIsConfirmedByTheBox)
{
    OnlineHarness h;
    // The queued Yes answers the confirmation dialog that askSave shows.
    h.dialogs.queueAnswer(DialogButton::Yes);
    EXPECT_TRUE(h.modes().askSave(ModeFamily::Full, 4, "Club"));
    EXPECT_EQ(h.dialogs.shown().front().text, QStringLiteral("保存当前模式为 5-Club?"));
    EXPECT_EQ(h.dialogs.shown().front().caption, QStringLiteral("Confirm"));
    ASSERT_EQ(h.tcp->written().size(), 1);
    // The name is padded with 16 bytes of 0x20 before the last byte of the packet.
    EXPECT_EQ(h.tcp->written()[0],
              hex("F5C01AB71E010400436C7562") + QByteArray(16, char(0x20)) + hex("55"));
    // The report takes the new name at once, before the box confirms.
    EXPECT_EQ(h.stack.report().ModeNames[4], QStringLiteral("Club"));
    EXPECT_EQ(h.s.linkLabelCaption(), QStringLiteral("保存中..."));
    EXPECT_EQ(h.s.phase(), LinkPhase::Confirming);
    EXPECT_EQ(h.s.writer().PendingConfirm, LinkEvent::ModeSaved);

    // The box's answer ends Confirming; only the list rebuild happens inside that tick.
    h.runUntil(LinkPhase::Online, 1000);
    EXPECT_EQ(h.s.phase(), LinkPhase::Online);
    EXPECT_EQ(h.ui.calls, QStringList {"rebuildModeLists"});
    // The notice waits for the event loop: the confirming tick has returned.
    EXPECT_EQ(h.dialogs.shown().size(), 1u);
    QCoreApplication::processEvents();
    EXPECT_EQ(h.dialogs.lastText(), QStringLiteral("保存成功!"));
    EXPECT_EQ(h.dialogs.shown().back().caption, QStringLiteral("提示"));
    EXPECT_EQ(h.s.linkLabelCaption(), QStringLiteral("设备已连接"));
    EXPECT_TRUE(h.s.established());
    EXPECT_EQ(h.streamBox.modeName(4), QStringLiteral("Club"));
    EXPECT_EQ(h.modes().entries(ModeFamily::Full)[4], QStringLiteral("5-Club"));
}

// The hint save sends a shorter packet than the full save, and English texts and captions are
// used.
TEST(ModeSave, HintModeSaveSendsOnlyTheNameBytes)
{
    OnlineHarness h;
    h.s.setLanguageFlag(LanguageEnglish);
    h.dialogs.queueAnswer(DialogButton::Yes);
    EXPECT_TRUE(h.modes().askSave(ModeFamily::Hint, 0, "A"));
    EXPECT_EQ(h.dialogs.shown().front().text, QStringLiteral("Save Mode to 1-A?"));
    ASSERT_EQ(h.tcp->written().size(), 1);
    EXPECT_EQ(h.tcp->written()[0], hex("F5C007B71E210000412C"));
    EXPECT_EQ(h.s.linkLabelCaption(), QStringLiteral("Saving..."));
    h.runUntil(LinkPhase::Online, 1000);
    EXPECT_EQ(h.ui.calls, QStringList {"rebuildHintLists"});
    QCoreApplication::processEvents();  // the notice comes up after the tick
    EXPECT_EQ(h.dialogs.lastText(), QStringLiteral("Save Success!"));
    EXPECT_EQ(h.dialogs.shown().back().caption, QStringLiteral("Confirm"));
    EXPECT_EQ(h.streamBox.hintModeName(0), QStringLiteral("A"));
}

// With no answer queued the dialogs are not confirmed, so both calls return false and nothing goes
// out.
TEST(ModeSave, NoAnswerMeansNothingIsSent)
{
    OnlineHarness h;
    EXPECT_FALSE(h.modes().askSave(ModeFamily::Full, 1, "X"));
    EXPECT_FALSE(h.modes().askRecall(ModeFamily::Full, 1));
    EXPECT_TRUE(h.tcp->written().isEmpty());
    EXPECT_EQ(h.s.phase(), LinkPhase::Online);
    EXPECT_NE(h.stack.report().ModeNames[1], QStringLiteral("X"));
}

// save skips the dialog; the silent box never confirms, so no success notice appears and the link
// drops after 51000 ms, give or take 40.
TEST(ModeSave, UnansweredSaveIsNotReportedAsSavedAndEndsOfflineAfter51Seconds)
{
    OnlineHarness h;
    h.runFor(1010);  // a heartbeat answered: AckReceived is up
    ASSERT_TRUE(h.stack.flags().AckReceived);
    h.streamBox.faults().silent = true;
    EXPECT_TRUE(h.modes().save(ModeFamily::Full, 2, "Lost"));
    const qint64 took = h.runUntil(LinkPhase::Offline, 60000);
    EXPECT_NEAR(took, 51000, 40);
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_EQ(h.s.linkLabelCaption(), QStringLiteral("设备未连接"));
}

// The emulated box's image is changed, so only a reload from the box can bring the store back to
// the box's value.
TEST(ModeRecall, FullRecallReloadsEverythingUnderLoading)
{
    OnlineHarness h;
    // The box's slot 0 holds settings that differ from the current ones.
    h.streamBox.image().set(3, 17, 61);
    h.dialogs.queueAnswer(DialogButton::Yes);
    h.s.setLanguageFlag(LanguageChinese);
    EXPECT_TRUE(h.modes().askRecall(ModeFamily::Full, 0));
    EXPECT_EQ(h.dialogs.shown().front().text,
              QStringLiteral("模式切换为1-") + h.stack.report().ModeNames[0] + u'?');
    ASSERT_GE(h.tcp->written().size(), 1);
    EXPECT_EQ(h.tcp->written()[0], hex("F5C006B71E020000CC"));
    EXPECT_EQ(h.s.linkLabelCaption(), QStringLiteral("加载中..."));
    // Module 30 slot 2 holds the recalled mode number, here 0.
    EXPECT_EQ(h.store.get(30, 2), 0);

    // 20 ms is one hold tick, the tick at which the acknowledgement is seen.
    h.runFor(20);  // the acknowledgement is seen at the next hold tick
    EXPECT_EQ(h.s.phase(), LinkPhase::Reading);
    EXPECT_EQ(h.s.linkLabelCaption(), QStringLiteral("加载中..."));
    EXPECT_GT(h.runUntil(LinkPhase::Online), 0);
    // One recall packet plus the same 68 read requests as a first connect.
    EXPECT_EQ(h.tcp->written().size(), 1 + 68);
    EXPECT_EQ(h.store.get(3, 17), h.streamBox.image().get(3, 17));
    EXPECT_NE(h.store.get(3, 17), 61);  // the recalled mode replaced the edit
    EXPECT_TRUE(h.ui.calls.contains("refreshAll"));
}

// A hint recall reloads with one bulk read each for modules 22, 23 and 24, so four packets in all.
TEST(ModeRecall, HintRecallReloadsTheThreeHintModules)
{
    OnlineHarness h;
    EXPECT_TRUE(h.modes().recall(ModeFamily::Hint, 3));
    EXPECT_EQ(h.tcp->written()[0], Packet::BuildShortPacket(Packet::WRModeWrite, Packet::CmdHintRecall, 3));
    EXPECT_GT(h.runUntil(LinkPhase::Online), 0);
    ASSERT_EQ(h.tcp->written().size(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(h.tcp->written()[1 + i], Packet::BuildShortPacket(Packet::WRModeRead, Packet::CmdBulkRead, 22 + i));
    for (int m = 22; m <= 24; ++m)
        for (int s = 0; s < SlotCountOf(m); ++s)
            ASSERT_EQ(h.store.get(m, s), h.streamBox.image().get(m, s));
    // The box records the recalled hint mode, 3, in module 30 slot 34.
    EXPECT_EQ(h.streamBox.image().get(30, 34), 3);
}

// The edit's packet is outstanding, so the recall waits and goes out second, once the write is
// done.
TEST(ModeRecall, RecallQueuedBehindAWriteStillReloads)
{
    OnlineHarness h;
    h.s.SendDatatoMCU(AddressOf(0, 5), 9);     // outstanding
    EXPECT_TRUE(h.modes().recall(ModeFamily::Full, 1));  // has to wait
    EXPECT_EQ(h.tcp->written().size(), 1);
    EXPECT_EQ(h.s.phase(), LinkPhase::Online);
    EXPECT_GT(h.runUntil(LinkPhase::Reading, 1000), 0);
    EXPECT_EQ(h.tcp->written()[1], Packet::BuildShortPacket(Packet::WRModeWrite, Packet::CmdModeRecall, 1));
    EXPECT_GT(h.runUntil(LinkPhase::Online), 0);
    EXPECT_EQ(h.store.get(30, 2), 1);
}

// Offline, the recall only stores mode 6 in module 30 slot 2; index 16 and index -1 are out of
// range and return false.
TEST(ModeRecall, RecallWhileOfflineIsOnlyStored)
{
    SessionHarness h(false, {}, "", true);
    EXPECT_TRUE(h.s.modes().recall(ModeFamily::Full, 6));
    EXPECT_EQ(h.store.get(30, 2), 6);
    EXPECT_TRUE(h.tcp->allWritten().isEmpty());
    EXPECT_FALSE(h.s.modes().recall(ModeFamily::Full, 16));
    EXPECT_FALSE(h.s.modes().save(ModeFamily::Hint, -1, "x"));
}

} // namespace

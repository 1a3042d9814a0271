// The compare window: a mode file (or a snapshot) against the box, exactly
// the parameters that differ, only the ticked ones sent, as one undo step.

#include "EditorHarness.h"

#include "editor/EditHistory.h"
#include "editor/PendingEdits.h"
#include "ui/link/ModeFileManager.h"
#include "model/ModuleLayout.h"
#include "storage/ModeFile.h"
#include "storage/ModeLibrary.h"
#include "ui/history/CompareWindow.h"
#include "ui/history/HistoryUi.h"
#include "ui/shell/TitleStrip.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Writes a whole-device file holding the store with some values changed.
void WriteModeFile(EditorHarness& h, const QString& name, const QList<ParameterEdit>& changed)
{
    // Starts from the store's values, which mirror the box once online, so the written file
    // differs from the device only at the addresses listed in `changed`.
    ParameterImage image = h.ctx.store();
    for (const ParameterEdit& e : changed)
        image.setAt(e.address, e.value);
    // The file is named after `name` plus ".Nddt" in the whole-device folder; the tests then pass
    // the bare name, without the extension, to compareWithFile.
    QFile f(h.ctx.modeLibrary().folder(ModeFileKind::WholeDevice) + u'/' + name + QStringLiteral(".Nddt"));
    // An ASSERT inside a void helper returns only from this helper, so a failed open skips the
    // write but lets the calling test go on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(EncodeModeFile(ModeFileKind::WholeDevice, image));
}

// The addresses come back sorted ascending, so the expectations do not depend on the order of the
// edits: the window's lists must also come in ascending address order.
QList<int> Addresses(const QList<ParameterEdit>& edits)
{
    QList<int> out;
    for (const ParameterEdit& e : edits)
        out.append(e.address);
    std::sort(out.begin(), out.end());
    return out;
}

// The edit raises the value now in the store by `by`; for example, a stored 10 with `by` 3 gives
// {address, 13}. The value is read when the case table is built, before any file is written.
ParameterEdit Bumped(EditorHarness& h, int address, int by)
{
    return {address, h.ctx.store().at(address) + by};
}

}  // namespace

TEST(Compare, ListsExactlyTheParametersThatDiffer)
{
    EditorHarness h;
    ASSERT_TRUE(h.goOnline());
    ReadLanguageAndFolders(h.ctx.modeLibrary().modeDirectory());
    struct Case {
        const char* name;
        QList<ParameterEdit> changed;
    };
    // "equal" writes an unchanged file and must list nothing; the last case bumps the highest slot
    // of module 21 to check the end of a module's range.
    const std::vector<Case> cases = {
        {"equal", {}},
        {"one", {Bumped(h, AddressOf(0, 12), 3)}},
        {"three", {Bumped(h, AddressOf(0, 12), 3), Bumped(h, AddressOf(3, 20), 1), Bumped(h, AddressOf(8, 11), 2)}},
        {"last slot of a module", {Bumped(h, AddressOf(21, SlotCountOf(21) - 1), 1)}},
    };
    // The window exists before the files are written, so the refreshSources call below is what
    // lets it see them.
    CompareWindow w(h.ctx);
    for (const Case& c : cases)
        WriteModeFile(h, QString::fromLatin1(c.name), c.changed);
    w.refreshSources();
    for (const Case& c : cases) {
        // For each file the differing, shown and ticked lists must all be the same set, so every
        // difference starts out ticked and no filter is on.
        ASSERT_TRUE(w.compareWithFile(QString::fromLatin1(c.name))) << c.name;
        EXPECT_EQ(w.differing(), Addresses(c.changed)) << c.name;
        EXPECT_EQ(w.shown(), Addresses(c.changed)) << c.name;
        EXPECT_EQ(w.ticked(), Addresses(c.changed)) << c.name;
        // The language is still Chinese here, and with nothing to send the send button must be
        // disabled.
        if (c.changed.isEmpty()) {
            EXPECT_EQ(w.statusText(), QStringLiteral("与设备没有差异")) << c.name;
            EXPECT_FALSE(w.sendButton()->isEnabled());
        }
    }
    // The channel filter shows one channel's rows.
    ASSERT_TRUE(w.compareWithFile(QStringLiteral("three")));
    // Filter 3 keeps only the row whose address lies in module 3; -1 turns the filter off and
    // brings back all three rows.
    w.setChannelFilter(3);
    EXPECT_EQ(w.shown(), (QList<int> {AddressOf(3, 20)}));
    w.setChannelFilter(-1);
    EXPECT_EQ(w.shown().size(), 3);
}

TEST(Compare, ADamagedFileIsSaidAndListsNothing)
{
    EditorHarness h;
    ReadLanguageAndFolders(h.ctx.modeLibrary().modeDirectory());
    QFile f(h.ctx.modeLibrary().folder(ModeFileKind::WholeDevice) + QStringLiteral("/bad.Nddt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a mode file\r\n");
    f.close();
    CompareWindow w(h.ctx);
    // The language changes after the window is built, yet the status must come out in English, so
    // the text is made at compare time.
    h.ctx.setLanguageFlag(LanguageEnglish);
    // An unreadable file makes compareWithFile return false, clears the rows and names the file in
    // the status text.
    EXPECT_FALSE(w.compareWithFile(QStringLiteral("bad")));
    EXPECT_TRUE(w.shown().isEmpty());
    EXPECT_EQ(w.statusText(), QStringLiteral("Cannot read the mode file bad"));
}

TEST(Compare, SendsOnlyTheTickedValuesAsOneStep)
{
    EditorHarness h;
    ASSERT_TRUE(h.goOnline());
    ReadLanguageAndFolders(h.ctx.modeLibrary().modeDirectory());
    const ParameterEdit a = Bumped(h, AddressOf(0, 12), 3);
    const ParameterEdit b = Bumped(h, AddressOf(3, 20), 1);
    const ParameterEdit c = Bumped(h, AddressOf(8, 11), 2);
    // The old values are kept to check that undo writes them back.
    const int oldA = h.ctx.store().at(a.address);
    const int oldC = h.ctx.store().at(c.address);
    WriteModeFile(h, QStringLiteral("studio"), {a, b, c});
    h.ctx.setLanguageFlag(LanguageEnglish);
    CompareWindow w(h.ctx);
    ASSERT_TRUE(w.compareWithFile(QStringLiteral("studio")));
    // Unticking b leaves it out of the send, so only a and c go to the box.
    w.setTicked(b.address, false);
    EditHistory& history = EditHistory::of(h.ctx);
    // The count is taken before the send to prove that the send adds exactly one step.
    const int steps = history.undoCount();
    EXPECT_EQ(w.sendChosen(), 2);
    h.settle();
    // The writes go in ascending address order, a before c, and b is absent.
    EXPECT_EQ(h.writes(), (std::vector<Write> {{a.address, a.value}, {c.address, c.value}}));
    EXPECT_EQ(h.box.image().at(a.address), a.value);
    EXPECT_NE(h.box.image().at(b.address), b.value);
    // The status compares the 2 short packets used against the 27 packets a full upload takes.
    EXPECT_EQ(w.statusText(), QStringLiteral("Sent 2 parameters in 2 packets; the full upload takes 27 packets"));
    // After the send only the unticked b still differs from the box.
    EXPECT_EQ(w.differing(), (QList<int> {b.address}));
    ASSERT_EQ(history.undoCount(), steps + 1);
    EXPECT_EQ(history.undoName(LanguageEnglish), QStringLiteral("Send differences from studio"));

    // Clearing the capture leaves only the writes caused by undo.
    h.tcp->clearWritten();
    ASSERT_TRUE(history.undo());
    h.settle();
    // The one undo step restores both values, each as a write to the box.
    EXPECT_EQ(h.writes(), (std::vector<Write> {{a.address, oldA}, {c.address, oldC}}));
}

TEST(Compare, ASnapshotOfTheBoxComparesLikeAFile)
{
    EditorHarness h;
    ASSERT_TRUE(h.goOnline());
    CompareWindow w(h.ctx);
    // The snapshot is the box's current state, so comparing straight away finds nothing.
    w.takeSnapshot();
    EXPECT_TRUE(w.differing().isEmpty());
    const int g = h.ctx.store().at(AddressOf(0, 12));
    // A user edit of +5 moves the box away from the snapshot; sending the chosen rows then writes
    // the snapshot's value g back.
    h.ctx.applyEdit(AddressOf(0, 12), g + 5, EditOrigin::User);
    ASSERT_TRUE(w.compareWithSnapshot());
    EXPECT_EQ(w.differing(), (QList<int> {AddressOf(0, 12)}));
    // Settling sends the user's edit first, so the capture, once cleared, holds only the send.
    h.settle();
    h.tcp->clearWritten();
    w.sendChosen();
    h.settle();
    EXPECT_EQ(h.writes(), (std::vector<Write> {{AddressOf(0, 12), g}}));
}

TEST(Compare, TheWindowsReachHistoryThroughMenusAndKeys)
{
    EditorHarness h;
    ASSERT_TRUE(h.goOnline());
    TitleStrip* title = h.window.titleStrip();
    ASSERT_NE(title->undo, nullptr);
    EXPECT_FALSE(title->undo->isEnabled());
    // Before any edit the undo action is disabled and shows only the bare Chinese label.
    EXPECT_EQ(title->undo->text(), QStringLiteral("撤销"));
    const int g = h.ctx.store().at(AddressOf(0, 12));
    h.ctx.applyEdit(AddressOf(0, 12), g + 4, EditOrigin::User);
    EXPECT_TRUE(title->undo->isEnabled());
    // The label names the step as channel · band · field and follows a language change at once.
    EXPECT_EQ(title->undo->text(), QStringLiteral("撤销 音乐 · EQ1 · 增益"));
    h.ctx.setLanguageFlag(LanguageEnglish);
    EXPECT_EQ(title->undo->text(), QStringLiteral("Undo Music · EQ1 · Gain"));

    // Ctrl+Z while an EQ edit has the focus undoes the step; Ctrl+Shift+Z redoes it.
    h.window.show();
    h.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.window));
    auto* edit = h.w<QLineEdit>("MusFreEdit1");
    edit->setFocus();
    h.settle();
    h.tcp->clearWritten();
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    h.settle();
    EXPECT_EQ(h.writes(), (std::vector<Write> {{AddressOf(0, 12), g}}));
    EXPECT_EQ(title->redo->text(), QStringLiteral("Redo Music · EQ1 · Gain"));
    h.tcp->clearWritten();
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    h.settle();
    EXPECT_EQ(h.writes(), (std::vector<Write> {{AddressOf(0, 12), g + 4}}));
    h.tcp->clearWritten();
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Y redoes just as Ctrl+Shift+Z does, so the undo and redo writes arrive in that order.
    QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
    h.settle();
    EXPECT_EQ(h.writes(), (std::vector<Write> {{AddressOf(0, 12), g}, {AddressOf(0, 12), g + 4}}));

    // The device menu's compare item opens the compare window.
    ASSERT_NE(title->compare, nullptr);
    // Triggering the menu item creates the compare window through the history UI and shows it.
    title->compare->trigger();
    ASSERT_NE(title->history().compare(), nullptr);
    EXPECT_TRUE(title->history().compare()->isVisible());
}

TEST(Compare, LoadingAModeFileOffLineIsOneStepAndWaitsForTheBox)
{
    EditorHarness h;
    ReadLanguageAndFolders(h.ctx.modeLibrary().modeDirectory());
    const ParameterEdit a = Bumped(h, AddressOf(0, 12), 3);
    const ParameterEdit b = Bumped(h, AddressOf(3, 20), 1);
    const int oldA = h.ctx.store().at(a.address);
    WriteModeFile(h, QStringLiteral("club"), {a, b});
    QLineEdit name;
    name.setText(QStringLiteral("club"));
    ModeFileManager files(h.ctx, ModeFileKind::WholeDevice, nullptr, &name, nullptr);
    // Queues a Yes for the next question asked through the scripted dialogs, which the load waits
    // on.
    h.dialogs.queueAnswer(DialogButton::Yes);
    files.loadClicked();
    EditHistory& history = EditHistory::of(h.ctx);
    // There is no link here, yet loading still makes one undo step holding both changes.
    ASSERT_EQ(history.undoCount(), 1);
    EXPECT_EQ(history.undoName(LanguageChinese), QStringLiteral("载入模式文件 club"));
    EXPECT_EQ(history.undoStep()->changes.size(), 2);
    // Both changes wait as pending edits until the box is connected.
    EXPECT_EQ(PendingEdits::of(h.ctx).count(), 2);
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(h.ctx.store().at(a.address), oldA);
}

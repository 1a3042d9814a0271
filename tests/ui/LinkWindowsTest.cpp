// The link in the windows through real widgets: the link box and the status
// dialog through a search and a full read, the box's mode lists (save and
// recall of full and hint modes with their packets and confirmations), and
// what happens when the box is not online or never confirms.

#include "EditorHarness.h"

#include "ui/link/AutoCloseMessage.h"
#include "ui/edit/DeviceModeControls.h"
#include "ui/link/LinkWindows.h"
#include "ui/widgets/PaintedPicture.h"
#include "ui/panels/SavePanel.h"
#include "ui/panels/StatusDialog.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/TypeBox.h"

#include <QLabel>
#include <QProgressBar>

namespace {

// These are the exact bytes the recall of the first full mode is expected to write.
const QByteArray kRecallFirst = QByteArray::fromHex("F5C006B71E020000CC");
// These are the exact bytes the English hint save to entry "1-A" is expected to write.
const QByteArray kHintSaveA = QByteArray::fromHex("F5C007B71E21000041" "2C");

QByteArray FullSaveClubInFive()
{
    // The expected packet for the full save of "5-Club" is built from a fixed prefix, followed by
    // sixteen spaces and one final byte.
    QByteArray p = QByteArray::fromHex("F5C01AB71E010400436C7562");
    p += QByteArray(16, ' ');
    p += char(0x55);
    return p;
}

class LinkWindowsTest : public ::testing::Test {
protected:
    EditorHarness h;
    // Members are built in declaration order, so the harness exists before the save panel and the
    // status dialog. Both of those are parented to the harness window and then handed to
    // LinkWindows together with the manual clock.
    SavePanel save {h.panels, &h.window};
    StatusDialog status {&h.window};
    ManualMessageClock clock;
    LinkWindows windows {h.panels, &save, &status, &clock};

    QLabel* linkLabel() { return h.w<QLabel>("LinkLabel"); }
    QColor labelColor() { return linkLabel()->palette().color(QPalette::WindowText); }
    // The packet may appear anywhere in everything written so far. A test that needs to see only
    // later packets must call clearWritten first.
    bool sent(const QByteArray& packet) { return h.tcp->written().contains(packet); }

    // Chooses list entry `index` as the user does.
    void choose(const char* list, int index)
    {
        auto* box = h.w<TypeBox>(list);
        // setCurrentIndex alone does not emit activated, which Qt emits only for user choices. The
        // signal is emitted by hand so that the handlers for a user's choice run.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    void click(const char* name) { QTest::mouseClick(h.w(name), Qt::LeftButton); }
    // Online, and the notices the link raised inside its ticks (they come
    // up from the event loop) shown.
    void runUntilOnline()
    {
        // The harness is run for up to 120000 ms or until the session is Online. processEvents
        // then delivers any notices that were queued during those ticks.
        h.runFor(120000, [this] { return h.session().phase() == LinkPhase::Online; });
        QCoreApplication::processEvents();
    }
};

TEST_F(LinkWindowsTest, SearchShowsItsTextsInBothLanguagesAndTheDialogFollows)
{
    h.session().LinkBtnClick(LinkButton::Link);
    // The Chinese caption is the label text and its English form is kept as the hint. The label
    // stays grey while searching.
    EXPECT_EQ(linkLabel()->text(), QStringLiteral("设备搜索..."));
    EXPECT_EQ(Props::Hint(linkLabel()), QStringLiteral("Search..."));
    EXPECT_EQ(labelColor(), QColor(192, 192, 192));
    EXPECT_TRUE(status.isVisible());
    EXPECT_EQ(status.linkLabel()->text(), QStringLiteral("设备搜索..."));
    EXPECT_EQ(status.progress()->value(), 0);
    EXPECT_TRUE(h.w("Image_PCLink")->isHidden());

    h.runFor(1000);
    // The link type appears in the dialog after 1000 ms.
    EXPECT_EQ(status.linkTypeLabel()->text(), QStringLiteral("Network"));
    h.runFor(1500, [this] { return linkLabel()->text() == QStringLiteral("连接中..."); });
    EXPECT_EQ(linkLabel()->text(), QStringLiteral("连接中..."));
    EXPECT_EQ(Props::Hint(linkLabel()), QStringLiteral("Linking..."));

    runUntilOnline();
    // Once online, the caption turns green, the connected picture shows and the status dialog
    // hides. The dialog keeps the same caption.
    EXPECT_EQ(linkLabel()->text(), QStringLiteral("设备已连接"));
    EXPECT_EQ(labelColor(), QColor(0, 255, 0));
    EXPECT_FALSE(h.w("Image_PCLink")->isHidden());
    EXPECT_FALSE(status.isVisible());
    EXPECT_EQ(status.linkLabel()->text(), QStringLiteral("设备已连接"));

    // English: the caption and its hint change places.
    h.ctx.setLanguageFlag(LanguageEnglish);
    EXPECT_EQ(linkLabel()->text(), QStringLiteral("Online"));
    EXPECT_EQ(Props::Hint(linkLabel()), QStringLiteral("设备已连接"));
    EXPECT_EQ(status.warnLabel()->text(), QStringLiteral("Please Wait for a moment!"));
    // Clicking Link while online starts a new search, now captioned in English.
    h.session().LinkBtnClick(LinkButton::Link);
    EXPECT_EQ(linkLabel()->text(), QStringLiteral("Search..."));
    EXPECT_EQ(Props::Hint(linkLabel()), QStringLiteral("设备搜索..."));

    // Disconnect: off line, the picture and the dialog gone.
    runUntilOnline();
    h.session().LinkBtnClick(LinkButton::UnLink);
    EXPECT_EQ(linkLabel()->text(), QStringLiteral("Off Line"));
    EXPECT_EQ(labelColor(), QColor(192, 192, 192));
    EXPECT_TRUE(h.w("Image_PCLink")->isHidden());
    EXPECT_FALSE(status.isVisible());
}

TEST_F(LinkWindowsTest, NothingAnswersTheSearchEndsOffLine)
{
    // With a silent box, the search ends after 5000 ms with the not-connected caption, and the
    // dialog is hidden.
    h.box.faults().silent = true;
    h.session().LinkBtnClick(LinkButton::Link);
    h.runFor(5000);
    EXPECT_EQ(linkLabel()->text(), QStringLiteral("设备未连接"));
    EXPECT_FALSE(status.isVisible());
    EXPECT_EQ(status.linkLabel()->text(), QStringLiteral("设备未连接"));
}

TEST_F(LinkWindowsTest, StatusDialogShowsTheReadsProgressAndItsCloseOnlyHides)
{
    h.session().LinkBtnClick(LinkButton::Link);
    std::vector<int> seen;
    bool hiddenOnce = false;
    bool shownAgain = false;
    h.runFor(120000, [&] {
        // Each distinct progress value seen during Reading is recorded. The dialog is closed once
        // at 50 %, and the test watches whether the read shows it again.
        if (h.session().phase() == LinkPhase::Reading) {
            const int p = status.progress()->value();
            if (seen.empty() || seen.back() != p)
                seen.push_back(p);
            if (!hiddenOnce && p >= 50) {
                hiddenOnce = true;
                status.close();  // the user's close button
                EXPECT_FALSE(status.isVisible());
            } else if (hiddenOnce && status.isVisible()) {
                shownAgain = true;
            }
        }
        return h.session().phase() == LinkPhase::Online;
    });
    ASSERT_EQ(h.session().phase(), LinkPhase::Online);
    // Closing must only hide the dialog, because the read brings it back. There must be at least
    // ten recorded values, in non-decreasing order, ending at 100.
    EXPECT_TRUE(shownAgain);
    ASSERT_GE(seen.size(), 10u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(status.progress()->value(), 100);
    EXPECT_FALSE(status.isVisible());
    EXPECT_EQ(status.findChild<QLabel*>(QStringLiteral("WarnLabel"))->text(),
              QStringLiteral("请稍等,可能需要几秒钟才能完成操作！"));
}

TEST_F(LinkWindowsTest, ChoosingAnEntryFillsTheNameAndEnablesSave)
{
    ASSERT_TRUE(h.goOnline());
    h.box.setModeName(11, QStringLiteral("Party"));
    h.ctx.report().ModeNames[11] = QStringLiteral("Party");
    // The lists are rebuilt from the report's names. The save button is disabled first, so the
    // choice itself must enable it.
    windows.deviceModes().rebuildLists(false);
    h.w("SysSaveModeBtn")->setEnabled(false);
    choose("SysModeBox", 11);
    EXPECT_EQ(h.w<QLineEdit>("PresetModeEdit")->text(), QStringLiteral("Party"));
    EXPECT_TRUE(h.w("SysSaveModeBtn")->isEnabled());
}

TEST_F(LinkWindowsTest, FullModeSaveSendsItsPacketAndTheListFollowsTheConfirmation)
{
    ASSERT_TRUE(h.goOnline());
    choose("SysModeBox", 4);
    h.w<QLineEdit>("PresetModeEdit")->setText(QStringLiteral("Club"));
    h.dialogs.queueAnswer(DialogButton::Yes);
    click("SysSaveModeBtn");
    ASSERT_FALSE(h.dialogs.shown().empty());
    // Entries are numbered from 1, so index 4 is asked about as "5-Club". The packet is already
    // written when the answered question returns.
    EXPECT_EQ(h.dialogs.shown().front().text, QStringLiteral("保存当前模式为 5-Club?"));
    EXPECT_EQ(h.dialogs.shown().front().caption, QStringLiteral("Confirm"));
    EXPECT_TRUE(sent(FullSaveClubInFive()));
    EXPECT_EQ(linkLabel()->text(), QStringLiteral("保存中..."));

    runUntilOnline();
    auto* box = h.w<TypeBox>("SysModeBox");
    // After the confirmation, the list keeps 16 entries, stays on index 4 and shows the new name.
    // The emulated box stores it too.
    EXPECT_EQ(box->count(), 16);
    EXPECT_EQ(box->currentIndex(), 4);
    EXPECT_EQ(box->itemText(4), QStringLiteral("5-Club"));
    EXPECT_EQ(h.dialogs.lastText(), QStringLiteral("保存成功!"));
    EXPECT_EQ(h.box.modeName(4), QStringLiteral("Club"));
    EXPECT_EQ(linkLabel()->text(), QStringLiteral("设备已连接"));
    EXPECT_FALSE(h.w("Image_PCLink")->isHidden());
}

TEST_F(LinkWindowsTest, AnsweringNoChangesNothing)
{
    ASSERT_TRUE(h.goOnline());
    choose("SysModeBox", 2);
    h.w<QLineEdit>("PresetModeEdit")->setText(QStringLiteral("X"));
    h.dialogs.queueAnswer(DialogButton::No);
    click("SysSaveModeBtn");
    h.dialogs.queueAnswer(DialogButton::No);
    click("SysLoadModeBtn");
    // Both questions are asked. Answering No writes no packet and leaves the report's name as it
    // was.
    EXPECT_EQ(h.dialogs.shown().size(), 2u);
    EXPECT_TRUE(h.tcp->written().isEmpty());
    EXPECT_NE(h.ctx.report().ModeNames[2], QStringLiteral("X"));
}

TEST_F(LinkWindowsTest, HintModeSaveFillsBothHintLists)
{
    ASSERT_TRUE(h.goOnline());
    h.ctx.setLanguageFlag(LanguageEnglish);
    choose("SysMode2Box", 0);
    h.w<QLineEdit>("PresetMode2Edit")->setText(QStringLiteral("A"));
    h.dialogs.queueAnswer(DialogButton::Yes);
    click("SysSave2ModeBtn");
    EXPECT_EQ(h.dialogs.shown().front().text, QStringLiteral("Save Mode to 1-A?"));
    EXPECT_TRUE(sent(kHintSaveA));
    EXPECT_EQ(linkLabel()->text(), QStringLiteral("Saving..."));
    runUntilOnline();
    // A hint save renames entry 0 in both hint lists and selects it in each.
    for (const char* list : {"SysMode2Box", "SysMode3Box"}) {
        auto* box = h.w<TypeBox>(list);
        EXPECT_EQ(box->itemText(0), QStringLiteral("1-A")) << list;
        EXPECT_EQ(box->currentIndex(), 0) << list;
    }
    EXPECT_EQ(h.dialogs.shown().back().text, QStringLiteral("Save Success!"));
    EXPECT_EQ(h.dialogs.shown().back().caption, QStringLiteral("Confirm"));
}

TEST_F(LinkWindowsTest, FullRecallReadsTheBoxAgainAndThePanelsShowTheMode)
{
    ASSERT_TRUE(h.goOnline());
    // Slot 0 keeps a gain of -2 dB; then the gain is changed.
    h.typeInto("MusGainEdit1", QStringLiteral("-2"));
    h.settle();
    // The stored value and the edit text are kept to compare after the recall. That value is
    // module 0, index 12 after typing -2.
    const int kept = h.ctx.store().get(0, 12);
    const QString keptText = h.w<QLineEdit>("MusGainEdit1")->text();
    choose("SysModeBox", 0);
    h.dialogs.queueAnswer(DialogButton::Yes);
    click("SysSaveModeBtn");
    runUntilOnline();
    h.typeInto("MusGainEdit1", QStringLiteral("12"));
    h.settle();
    ASSERT_NE(h.box.image().get(0, 12), kept);
    // The box must now hold a value different from the one kept. Written data is cleared so that
    // sent() below sees only the recall.
    h.tcp->clearWritten();

    h.dialogs.queueAnswer(DialogButton::Yes);
    click("SysLoadModeBtn");
    EXPECT_EQ(h.dialogs.lastText(),
              QStringLiteral("模式切换为") + h.w<TypeBox>("SysModeBox")->itemText(0) + QStringLiteral("?"));
    EXPECT_TRUE(sent(kRecallFirst));
    EXPECT_EQ(linkLabel()->text(), QStringLiteral("加载中..."));
    h.runFor(200);
    // 200 ms into the recall, the status dialog is showing the read. Once online, both the store
    // and the edit are back to the values saved in slot 0.
    EXPECT_TRUE(status.isVisible());
    runUntilOnline();
    EXPECT_EQ(h.ctx.store().get(0, 12), kept);
    EXPECT_EQ(h.w<QLineEdit>("MusGainEdit1")->text(), keptText);
    EXPECT_FALSE(status.isVisible());
}

TEST_F(LinkWindowsTest, HintRecallFromTheAuxListReadsTheHintModules)
{
    ASSERT_TRUE(h.goOnline());
    choose("SysMode3Box", 2);
    h.dialogs.queueAnswer(DialogButton::Yes);
    click("SysLoad3ModeBtn");
    // Choosing entry 2 of the auxiliary list sends a short hint recall packet for 2. After the
    // read, the view's value at 30,34 is 2 and the other hint list follows to index 2.
    EXPECT_TRUE(sent(Packet::BuildShortPacket(Packet::WRModeWrite, Packet::CmdHintRecall, 2)));
    runUntilOnline();
    EXPECT_EQ(h.ctx.view().get(30, 34), 2);
    EXPECT_EQ(h.w<TypeBox>("SysMode2Box")->currentIndex(), 2);
}

TEST_F(LinkWindowsTest, OffLineSaveAndRecallChangeNothingAndSaySo)
{
    const QString before = h.ctx.report().ModeNames[3];
    choose("SysModeBox", 3);
    h.w<QLineEdit>("PresetModeEdit")->setText(QStringLiteral("Ghost"));
    h.dialogs.queueAnswer(DialogButton::Yes);
    click("SysSaveModeBtn");
    h.dialogs.queueAnswer(DialogButton::Yes);
    click("SysLoadModeBtn");
    // Offline, each click shows only the not-connected notice. No question is asked, nothing is
    // written, and entry 3 keeps its empty name as "4-".
    EXPECT_EQ(h.dialogs.texts(), QStringList({QStringLiteral("设备未连接"), QStringLiteral("设备未连接")}));
    EXPECT_EQ(h.ctx.report().ModeNames[3], before);
    EXPECT_TRUE(h.tcp->written().isEmpty());
    EXPECT_EQ(linkLabel()->text(), QStringLiteral("设备未连接"));
    EXPECT_EQ(h.w<TypeBox>("SysModeBox")->itemText(3), QStringLiteral("4-"));
}

TEST_F(LinkWindowsTest, SaveThatIsNeverConfirmedEndsOffLineAfter51Seconds)
{
    ASSERT_TRUE(h.goOnline());
    h.box.faults().silent = true;
    choose("SysModeBox", 1);
    h.w<QLineEdit>("PresetModeEdit")->setText(QStringLiteral("Lost"));
    h.dialogs.queueAnswer(DialogButton::Yes);
    click("SysSaveModeBtn");
    EXPECT_EQ(linkLabel()->text(), QStringLiteral("保存中..."));
    // The save is still pending at 50000 ms but has ended offline by 52500 ms. At that point the
    // picture is hidden and the session is Offline.
    h.runFor(50000);
    EXPECT_EQ(linkLabel()->text(), QStringLiteral("保存中..."));
    h.runFor(2500);
    EXPECT_EQ(linkLabel()->text(), QStringLiteral("设备未连接"));
    EXPECT_EQ(status.linkLabel()->text(), QStringLiteral("设备未连接"));
    EXPECT_TRUE(h.w("Image_PCLink")->isHidden());
    EXPECT_EQ(h.session().phase(), LinkPhase::Offline);
}

TEST_F(LinkWindowsTest, PasswordNoticeArmsTheTimedMessage)
{
    h.session().DisCheckWindow(LinkEvent::PasswordChanged);
    EXPECT_EQ(h.dialogs.lastText(), QStringLiteral("密码修改成功!"));
    // The scripted notice never showed a window: the first tick finds no
    // target and disarms.
    EXPECT_TRUE(windows.autoClose().armed());
    clock.step();
    EXPECT_FALSE(windows.autoClose().armed());
}

TEST_F(LinkWindowsTest, CommandEntryTogglesOnTheConnectedPicture)
{
    ASSERT_TRUE(h.goOnline());
    h.window.show();
    auto* picture = h.w<PaintedPicture>("Image_PCLink");
    QWidget* label = h.w("SysLogoLabel");
    auto* edit = h.w<QLineEdit>("SysLogoEdit");
    edit->setText(QStringLiteral("old"));
    // Each double-click toggles the command label and edit. Opening the edit clears it. A third
    // double-click reopens them, and unlinking hides the label again.
    QTest::mouseDClick(picture, Qt::LeftButton);
    EXPECT_FALSE(label->isHidden());
    EXPECT_FALSE(edit->isHidden());
    EXPECT_TRUE(edit->text().isEmpty());
    QTest::mouseDClick(picture, Qt::LeftButton);
    EXPECT_TRUE(label->isHidden());
    EXPECT_TRUE(edit->isHidden());
    QTest::mouseDClick(picture, Qt::LeftButton);
    h.session().LinkBtnClick(LinkButton::UnLink);
    EXPECT_TRUE(label->isHidden());
}

// The look of the two windows during a read and once on line; with
// QD5_SCREENSHOT_DIR set their pictures are saved there.
TEST_F(LinkWindowsTest, StatusDialogAndSavePanelLook)
{
    const QString dir = qEnvironmentVariable("QD5_SCREENSHOT_DIR");
    // The dialog's background colour, title and stay-on-top flag are checked before any link
    // starts.
    EXPECT_EQ(status.palette().color(QPalette::Window), QColor(0x32, 0x3A, 0x47));
    EXPECT_EQ(status.windowTitle(), QStringLiteral("设备状态"));
    EXPECT_TRUE(status.windowFlags() & Qt::WindowStaysOnTopHint);
    h.session().LinkBtnClick(LinkButton::Link);
    h.runFor(120000, [this] { return status.progress()->value() >= 40; });
    EXPECT_TRUE(status.isVisible());
    if (!dir.isEmpty())
        status.grab().save(dir + QStringLiteral("/status-dialog.png"));
    runUntilOnline();
    h.ctx.report().ModeNames[0] = QStringLiteral("Party");
    h.ctx.report().ModeNames[1] = QStringLiteral("Club");
    windows.deviceModes().rebuildLists(false);
    choose("SysModeBox", 1);
    // Three file names are saved through the save panel. Afterwards the mode name edit must still
    // show "Club", taken from entry 1.
    for (const char* name : {"Club", "Party", "Studio"}) {
        save.fileName()->setText(QString::fromLatin1(name));
        QTest::mouseClick(save.saveFileButton(), Qt::LeftButton);
    }
    save.show();
    if (!dir.isEmpty())
        save.grab().save(dir + QStringLiteral("/save-panel.png"));
    EXPECT_EQ(h.w<QLineEdit>("PresetModeEdit")->text(), QStringLiteral("Club"));
}

TEST_F(LinkWindowsTest, ConnectionClosedByTheBoxShowsOffLineDuringAReadAndOnLine)
{
    h.session().LinkBtnClick(LinkButton::Link);
    // The box closes the connection at 30 % into the read. That ends offline with the dialog
    // hidden.
    h.runFor(120000, [this] { return status.progress()->value() >= 30; });
    ASSERT_TRUE(status.isVisible());
    h.tcp->dropFromBox(QStringLiteral("closed by the box"));
    h.runFor(200);
    EXPECT_EQ(linkLabel()->text(), QStringLiteral("设备未连接"));
    EXPECT_FALSE(status.isVisible());
    EXPECT_EQ(status.linkLabel()->text(), QStringLiteral("设备未连接"));

    ASSERT_TRUE(h.goOnline());
    EXPECT_FALSE(h.w("Image_PCLink")->isHidden());
    // A second close, this time while online, hides the picture and leaves the session Offline.
    h.tcp->dropFromBox(QStringLiteral("closed by the box"));
    h.runFor(200);
    EXPECT_EQ(linkLabel()->text(), QStringLiteral("设备未连接"));
    EXPECT_TRUE(h.w("Image_PCLink")->isHidden());
    EXPECT_EQ(h.session().phase(), LinkPhase::Offline);
}

} // namespace

TEST_F(LinkWindowsTest, AModeSavedWithAnEmptyNameIsRecalledAfterItsQuestion)
{
    ASSERT_TRUE(h.goOnline());
    choose("SysModeBox", 6);
    h.w<QLineEdit>("PresetModeEdit")->clear();
    h.dialogs.queueAnswer(DialogButton::Yes);
    click("SysSaveModeBtn");
    // An empty name is asked about as "7-" with nothing after the number. The save still succeeds
    // and the list stays on index 6.
    EXPECT_EQ(h.dialogs.shown().front().text, QStringLiteral("保存当前模式为 7-?"));
    runUntilOnline();
    EXPECT_EQ(h.dialogs.lastText(), QStringLiteral("保存成功!"));
    auto* box = h.w<TypeBox>("SysModeBox");
    EXPECT_EQ(box->currentIndex(), 6);

    const size_t asked = h.dialogs.shown().size();
    h.dialogs.queueAnswer(DialogButton::Yes);
    click("SysLoadModeBtn");
    // The recall asks exactly one question, built from the text of entry 6. The box has stored the
    // name as empty.
    ASSERT_EQ(h.dialogs.shown().size(), asked + 1);
    EXPECT_EQ(h.dialogs.shown().back().text, QStringLiteral("模式切换为") + box->itemText(6) + u'?');
    EXPECT_EQ(h.box.modeName(6), QString());
}

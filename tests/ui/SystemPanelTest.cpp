// The system panel, the master volumes, the input panel and the system
// controls of the main window, driven through their widgets over the
// emulated box.

#include "WindowsHarness.h"

#include "ui/widgets/FlatButton.h"
#include "ui/widgets/ParamBar.h"
#include "ui/widgets/ValuePane.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace {

// Addresses are the module times 256 plus the slot; kMusicNormal is the value read back below with
// store().get(25, 1).
constexpr int kMusicMax = 25 * 256 + 4;
constexpr int kMusicStart = 25 * 256 + 7;
constexpr int kMusicNormal = 25 * 256 + 1;

// keyClicks sends each character as its own key event, so validators and per-key checks run as
// they do for typing, unlike setText.
void Type(QLineEdit* e, const QString& text)
{
    QTest::keyClicks(e, text);
}

TEST(SystemPanel, MaximumPullsStartAndNormalVolumeDownAndSendsAllThree)
{
    WindowsHarness h;
    ASSERT_TRUE(h.goOnline());
    auto* max = h.w<ParamBar>("SysMusMaxVolBar");
    auto* start = h.w<ParamBar>("SysMusStartVolBar");
    auto* normal = h.w<ParamBar>("SysMusNormalVolBar");
    max->setValue(80);
    start->setValue(50);
    normal->setValue(60);
    h.settle();
    // From here, only writes made by the next change are counted.
    h.tcp->clearWritten();

    // Lowering the maximum from 80 to 40 pulls the start volume (50) and the normal volume (60)
    // down with it, and each of the three addresses gets exactly one write of 40.
    max->setValue(40);
    h.settle();
    EXPECT_EQ(start->value(), 40);
    EXPECT_EQ(normal->value(), 40);
    EXPECT_EQ(h.writesTo(kMusicMax), std::vector<int>({40}));
    EXPECT_EQ(h.writesTo(kMusicStart), std::vector<int>({40}));
    EXPECT_EQ(h.writesTo(kMusicNormal), std::vector<int>({40}));
    EXPECT_EQ(h.w<QLabel>("SysMusStartVolPane")->text(), QStringLiteral("40"));
    EXPECT_EQ(h.w<QLabel>("SysMusMaxVolPane")->text(), QStringLiteral("40"));
}

TEST(SystemPanel, NormalVolumeAboveTheMaximumGoesBackAndOnlyTheMaximumIsSent)
{
    WindowsHarness h;
    ASSERT_TRUE(h.goOnline());
    h.w<ParamBar>("SysMusMaxVolBar")->setValue(50);
    auto* normal = h.w<ParamBar>("SysMusNormalVolBar");
    normal->setValue(10);
    h.settle();
    h.tcp->clearWritten();

    // 70 is above the maximum of 50, so the bar returns to 50; the single write, the store and the
    // pane all carry 50, never 70.
    normal->setValue(70);
    h.settle();
    EXPECT_EQ(normal->value(), 50);
    EXPECT_EQ(h.writesTo(kMusicNormal), std::vector<int>({50}));
    EXPECT_EQ(h.ctx.store().get(25, 1), 50);
    EXPECT_EQ(h.w<QLabel>("SysMusNormalVolPane")->text(), QStringLiteral("50"));
}

TEST(SystemPanel, StartVolumeAboveTheMaximumGoesBack)
{
    WindowsHarness h;
    ASSERT_TRUE(h.goOnline());
    h.w<ParamBar>("SysMicMaxVolBar")->setValue(30);
    h.settle();
    h.tcp->clearWritten();
    auto* start = h.w<ParamBar>("SysMicStartVolBar");
    start->setValue(45);
    h.settle();
    EXPECT_EQ(start->value(), 30);
    // The microphone start volume's address, slot 6 of module 25, gets the clamped 30 once.
    EXPECT_EQ(h.writesTo(25 * 256 + 6), std::vector<int>({30}));
}

TEST(SystemPanel, QAtEightyLeavesTheMusicVolumeAndSendsNothing)
{
    WindowsHarness h;
    ASSERT_TRUE(h.goOnline());
    auto* music = h.w<ParamBar>("SysMusNormalVolBar");
    music->setValue(80);
    h.settle();
    h.tcp->clearWritten();
    h.window.activateWindow();
    QApplication::setActiveWindow(&h.window);
    h.panels.table().widget("Examplexx")->setFocus();
    // The key goes to whichever widget holds focus, or to the window when none does, so it takes
    // the same path as a real key press.
    auto key = [&h](Qt::Key k) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &h.window;
        QTest::keyClick(target, k);
    };
    // At 80 the up key changes nothing and sends nothing; the down key then sends one write of 79,
    // which shows the keys are live.
    key(Qt::Key_Q);
    h.settle();
    EXPECT_EQ(music->value(), 80);
    EXPECT_TRUE(h.writesTo(kMusicNormal).empty());
    key(Qt::Key_A);
    h.settle();
    EXPECT_EQ(h.writesTo(kMusicNormal), std::vector<int>({79}));
}

TEST(SystemPanel, SingWhileAutomaticSwitchesToManualAndRefreshesThePanelOnScreen)
{
    WindowsHarness h;
    ASSERT_TRUE(h.goOnline());
    // Dance on the box; the main output shows module 9.
    h.ctx.store().set(0, 86, 1);
    h.ctx.store().set(8, 11, 33);
    h.ctx.store().set(9, 11, 44);
    // Refreshing all modules makes the controls show the values just put in the store; with
    // channel 5 selected, the main level bar shows module 9's 44.
    h.panels.refresh().RefreshControls(kAllModules);
    h.selectChannel(5);
    ASSERT_EQ(h.w<ParamBar>("MainLevelBar")->value(), 44);
    // Switching to automatic writes 0 to address 85 and leaves neither scene button marked.
    h.w<FlatButton>("AutoModeBtn")->click();
    h.settle();
    EXPECT_EQ(h.writesTo(85), std::vector<int>({0}));
    EXPECT_EQ(h.ctx.viewState().manualOperation, 0);
    EXPECT_FALSE(h.w<FlatButton>("SingModeBtn")->isMarked());
    EXPECT_FALSE(h.w<FlatButton>("DiscoModeBtn")->isMarked());
    EXPECT_EQ(h.ctx.viewState().curveColor, 0xACACACu);  // the output panel in automatic mode
    h.tcp->clearWritten();

    h.w<FlatButton>("SingModeBtn")->click();
    h.settle();
    // The whole sequence is compared, so manual (85 = 1) must be written before the scene (86 =
    // 0).
    const std::vector<Write> expected = {{85, 1}, {86, 0}};
    EXPECT_EQ(h.writes(), expected);
    EXPECT_EQ(h.ctx.viewState().manualOperation, 1);
    EXPECT_EQ(h.ctx.selection().OutputScene, SceneSing);
    EXPECT_EQ(h.ctx.selection().ActiveOutputModule, 8);
    // The output module moves from 9 to 8, so the bar now shows 33, which shows the panel on
    // screen was refreshed.
    EXPECT_EQ(h.w<ParamBar>("MainLevelBar")->value(), 33);
    EXPECT_TRUE(h.w<FlatButton>("ManulModeBtn")->isMarked());
    EXPECT_FALSE(h.w<FlatButton>("AutoModeBtn")->isMarked());
    EXPECT_TRUE(h.w<FlatButton>("SingModeBtn")->isMarked());
    EXPECT_FALSE(h.w<FlatButton>("DiscoModeBtn")->isMarked());
    EXPECT_EQ(h.ctx.viewState().curveColor, 0xFA6614u);
}

TEST(SystemPanel, LockPasswordWrongThenRightThenChanged)
{
    WindowsHarness h;
    ASSERT_TRUE(h.goOnline());
    const QString password = h.ctx.report().PanelPassword;
    ASSERT_EQ(password.size(), 4);
    h.system->show();
    QLineEdit* old = h.system->oldPassword();
    QLineEdit* fresh = h.system->newPassword();
    FlatButton* ok = h.system->confirmButton();

    // This four-digit guess is always wrong: it is 1111 when the password happens to be 0000. The
    // fourth digit alone triggers the comparison, with no Enter.
    Type(old, QStringLiteral("0000") == password ? QStringLiteral("1111") : QStringLiteral("0000"));
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_EQ(h.dialogs.shown().back().text, QStringLiteral("密码错误!"));
    EXPECT_EQ(h.dialogs.shown().back().caption, QStringLiteral("Confirm"));
    EXPECT_TRUE(old->text().isEmpty());
    EXPECT_FALSE(fresh->isEnabled());

    Type(old, password);
    EXPECT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_TRUE(old->text().isEmpty());
    EXPECT_TRUE(fresh->isEnabled());
    // The confirm button stays off until the new password has four digits.
    EXPECT_FALSE(ok->isEnabled());

    Type(fresh, QStringLiteral("12"));
    EXPECT_FALSE(ok->isEnabled());
    // The two digits already typed plus 5 and 9 make four, which enables the button.
    Type(fresh, QStringLiteral("x59"));  // the letter is dropped
    EXPECT_EQ(fresh->text(), QStringLiteral("1259"));
    EXPECT_TRUE(ok->isEnabled());
    h.tcp->clearWritten();
    ok->click();
    // The expected packet is the one BuildStrPacket makes from the lock command and the four
    // digits.
    EXPECT_TRUE(h.sent(Packet::BuildStrPacket(Packet::CmdPanelPassword, QStringLiteral("1259"))));
    EXPECT_EQ(h.ctx.report().PanelPassword, QStringLiteral("1259"));
    EXPECT_FALSE(fresh->isEnabled());
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(fresh->text().isEmpty());
    EXPECT_EQ(h.dialogs.lastText(), QStringLiteral("密码修改成功!"));
}

TEST(SystemPanel, LockPasswordIsNotComparedOffLine)
{
    WindowsHarness h;
    h.ctx.report().PanelPassword = QStringLiteral("1234");
    // Although the report holds 1234, off line the digits 9999 are not checked: no dialog is
    // shown, the text stays and the new box stays disabled.
    Type(h.system->oldPassword(), QStringLiteral("9999"));
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_EQ(h.system->oldPassword()->text(), QStringLiteral("9999"));
    EXPECT_FALSE(h.system->newPassword()->isEnabled());
}

TEST(SystemPanel, PasswordBoxesTakeDigitsOnlyAlsoWhenPasted)
{
    WindowsHarness h;
    // Each of the three boxes drops letters, spaces and signs, both from typed keys and from
    // inserted text.
    for (const char* name : {"SysPassEdit", "SysPanelLabel1", "PassPanelLabel1"}) {
        auto* e = h.w<QLineEdit>(name);
        // Each box is enabled first so the typed keys reach it.
        e->setEnabled(true);
        Type(e, QStringLiteral("1a 2-"));
        EXPECT_EQ(e->text(), QStringLiteral("12")) << name;
        e->clear();
        e->insert(QStringLiteral("9x8y7"));  // the path of a paste
        EXPECT_EQ(e->text(), QStringLiteral("987")) << name;
        e->clear();
    }
    auto* lock = h.w<QLineEdit>("PassPanelLabel1");
    // The lock password box keeps only the first four of six inserted digits.
    lock->insert(QStringLiteral("123456"));
    EXPECT_EQ(lock->text(), QStringLiteral("1234"));
}

TEST(SystemControls, ManagerModeNeedsTheSixDigitPassword)
{
    WindowsHarness h;
    auto* entry = h.w<QLineEdit>("SysPassEdit");
    QWidget* group = h.w("SysUserMangerGrop");
    h.ctx.report().ManagerPassword = QStringLiteral("888888");

    // A wrong six-digit password shows a dialog whose caption differs from the lock password's,
    // and it clears the entry.
    Type(entry, QStringLiteral("123456"));
    h.w<FlatButton>("RzBmpButton118")->click();
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_EQ(h.dialogs.shown().back().text, QStringLiteral("密码错误!"));
    EXPECT_EQ(h.dialogs.shown().back().caption, QStringLiteral("提示"));
    EXPECT_TRUE(entry->text().isEmpty());

    // Right but off line: nothing.
    Type(entry, QStringLiteral("888888"));
    QTest::keyClick(entry, Qt::Key_Return);  // Enter does not press the button
    EXPECT_EQ(entry->text(), QStringLiteral("888888"));
    h.w<FlatButton>("RzBmpButton118")->click();
    EXPECT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_FALSE(group->isEnabled());

    ASSERT_TRUE(h.goOnline());
    // The password is set again after going online, so the comparison uses this value whatever the
    // connection put in the report.
    h.ctx.report().ManagerPassword = QStringLiteral("888888");
    Type(entry, QStringLiteral("888888"));
    h.w<FlatButton>("RzBmpButton118")->click();
    EXPECT_TRUE(group->isEnabled());
    EXPECT_TRUE(entry->text().isEmpty());

    // Choosing manager mode writes 1 to slot 8 of module 30, locks the group again and marks only
    // the manager button.
    h.w<FlatButton>("SysManagerBtn")->click();
    h.settle();
    EXPECT_EQ(h.writesTo(30 * 256 + 8), std::vector<int>({1}));
    EXPECT_FALSE(group->isEnabled());
    EXPECT_TRUE(h.w<FlatButton>("SysManagerBtn")->isMarked());
    EXPECT_FALSE(h.w<FlatButton>("SysUserBtn")->isMarked());
}

// Members are initialised in declaration order, so h must stay first: the three box pointers are
// looked up through it.
struct SystemPassword {
    WindowsHarness h;
    QLineEdit* old = h.w<QLineEdit>("SysPanelLabel1");
    QLineEdit* new1 = h.w<QLineEdit>("NewSysPassLabel1");
    QLineEdit* new2 = h.w<QLineEdit>("NewSysPassLabel2");

    SystemPassword()
    {
        EXPECT_TRUE(h.goOnline());
        h.ctx.report().ManagerPassword = QStringLiteral("888888");
    }

    // Each entry is confirmed with Enter (the check sees the texts before
    // the key pressed is added).
    void enter(QLineEdit* e, const QString& text)
    {
        Type(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }
};

TEST(SystemControls, SystemPasswordChangeWritesTheNewPassword)
{
    SystemPassword s;
    EXPECT_FALSE(s.new1->isEnabled());
    // Each step enables only the next box: the old password opens new1, new1 opens new2, and a
    // matching new2 sends.
    s.enter(s.old, QStringLiteral("888888"));
    EXPECT_TRUE(s.new1->isEnabled());
    EXPECT_FALSE(s.new2->isEnabled());
    s.enter(s.new1, QStringLiteral("123456"));
    EXPECT_TRUE(s.new2->isEnabled());
    s.h.tcp->clearWritten();
    s.enter(s.new2, QStringLiteral("123456"));
    EXPECT_TRUE(s.h.sent(Packet::BuildStrPacket(Packet::CmdManagerPassword, QStringLiteral("123456"))));
    EXPECT_EQ(s.h.ctx.report().ManagerPassword, QStringLiteral("123456"));
    EXPECT_TRUE(s.old->text().isEmpty() && s.new1->text().isEmpty() && s.new2->text().isEmpty());
    EXPECT_FALSE(s.new1->isEnabled());
    EXPECT_FALSE(s.new2->isEnabled());
    EXPECT_TRUE(s.h.dialogs.shown().empty());
}

TEST(SystemControls, NewSystemPasswordEqualToTheOldOneIsDiscardedSilently)
{
    SystemPassword s;
    s.enter(s.old, QStringLiteral("888888"));
    s.enter(s.new1, QStringLiteral("888888"));
    s.h.tcp->clearWritten();
    s.enter(s.new2, QStringLiteral("888888"));
    // This passes when nothing was written at all, or when no manager password packet is among the
    // writes.
    EXPECT_TRUE(s.h.tcp->allWritten().isEmpty() || !s.h.sent(Packet::BuildStrPacket(Packet::CmdManagerPassword,
                                                                                       QStringLiteral("888888"))));
    EXPECT_TRUE(s.h.dialogs.shown().empty());
    // Even the silent discard clears all three boxes and closes the chain.
    EXPECT_TRUE(s.old->text().isEmpty() && s.new1->text().isEmpty() && s.new2->text().isEmpty());
    EXPECT_FALSE(s.new1->isEnabled());
}

TEST(SystemControls, DifferentNewSystemPasswordsAreRefused)
{
    SystemPassword s;
    s.enter(s.old, QStringLiteral("888888"));
    s.enter(s.new1, QStringLiteral("123456"));
    // A mismatch shows one dialog, keeps the old manager password and restarts the chain from the
    // old box.
    s.enter(s.new2, QStringLiteral("654321"));
    ASSERT_EQ(s.h.dialogs.shown().size(), 1u);
    EXPECT_EQ(s.h.dialogs.shown().back().text, QStringLiteral("密码不一致!"));
    EXPECT_EQ(s.h.ctx.report().ManagerPassword, QStringLiteral("888888"));
    EXPECT_FALSE(s.new1->isEnabled());
    EXPECT_TRUE(s.old->text().isEmpty());
}

TEST(SystemControls, CommandLineCodesAreExactAndCaseSensitive)
{
    WindowsHarness h;
    h.window.show();
    auto* command = h.w<QLineEdit>("SysLogoEdit");
    auto run = [&](const QString& text) {
        // The entry toggles each time; a second toggle when it ends up hidden makes sure each code
        // is typed into a shown box, whatever the previous code left.
        h.window.toggleCommandEntry();
        if (command->isHidden())
            h.window.toggleCommandEntry();
        command->setText(text);
        QTest::keyClick(command, Qt::Key_Return);
    };
    auto visible = [&](const char* name) { return !h.w(name)->isHidden(); };

    // This code shows the hint tab and its label, hides the command entry itself and selects tab
    // 9.
    run(QStringLiteral("OPERATE5372"));
    EXPECT_TRUE(visible("FormHintTabBtn"));
    EXPECT_TRUE(visible("FormHintTabLabel"));
    EXPECT_FALSE(visible("SysLogoEdit"));
    EXPECT_FALSE(visible("HintMicABtn"));
    EXPECT_FALSE(visible("HintSysBtn"));
    EXPECT_FALSE(visible("HintModePage"));
    EXPECT_EQ(h.ctx.selection().PanelTab, 9);

    // A lowercase code is accepted when it is written that way, so case sensitivity means an exact
    // match, not uppercase.
    run(QStringLiteral("operate8261"));
    for (const char* name : {"FormHintTabBtn", "HintMusBtn", "HintMicABtn", "HintMicBBtn", "HintSysBtn"})
        EXPECT_TRUE(visible(name)) << name;

    // The numeric code selects tab 12, shows the aux hint and brings the command entry back.
    run(QStringLiteral("517293"));
    EXPECT_EQ(h.ctx.selection().PanelTab, 12);
    EXPECT_TRUE(visible("HintAuxBtn"));
    EXPECT_TRUE(visible("HintAuxLabel"));
    EXPECT_TRUE(visible("SysLogoEdit"));

    // A code that matches nothing hides the hint tab and label that earlier codes showed, and
    // leaves the entry visible.
    run(QStringLiteral("operate5372"));  // wrong case
    EXPECT_FALSE(visible("FormHintTabBtn"));
    EXPECT_FALSE(visible("FormHintTabLabel"));
    EXPECT_TRUE(visible("SysLogoEdit"));
}

TEST(InputPanel, BgmInThePanelSendsOnceAndMarksBothViews)
{
    WindowsHarness h;
    ASSERT_TRUE(h.goOnline());
    // Clicking input 2 on the input panel sends 2 to address 88 once and marks button 2, and only
    // button 2, on both the panel and the main window's row.
    h.input->inputButton(2)->click();
    h.settle();
    EXPECT_EQ(h.writesTo(88), std::vector<int>({2}));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(h.input->inputButton(i)->isMarked(), i == 2) << i;
        EXPECT_EQ(h.panels.table().inputButtons[size_t(i)]->isMarked(), i == 2) << i;
    }
}

TEST(InputPanel, GainIsMirroredBothWays)
{
    WindowsHarness h;
    ASSERT_TRUE(h.goOnline());
    auto* mainBar = h.w<ParamBar>("MusGain1Bar");
    auto* mainPane = h.w<QLabel>("MusGain1Edit");
    // A change on either bar writes to address 0 and copies the value and the pane text to the
    // other view.
    h.input->gainBar()->setValue(20);
    h.settle();
    EXPECT_EQ(h.writesTo(0), std::vector<int>({20}));
    EXPECT_EQ(mainBar->value(), 20);
    EXPECT_EQ(mainPane->text(), h.input->gainPane()->text());
    EXPECT_TRUE(mainPane->text().startsWith(QStringLiteral("0.0"))) << mainPane->text().toStdString();

    h.tcp->clearWritten();
    mainBar->setValue(30);
    h.settle();
    EXPECT_EQ(h.writesTo(0), std::vector<int>({30}));
    EXPECT_EQ(h.input->gainBar()->value(), 30);
    EXPECT_EQ(h.input->gainPane()->text(), mainPane->text());
}

TEST(SystemPage, InfraredRemoteButtonsAreDisabledAndSendNothing)
{
    WindowsHarness h;
    ASSERT_TRUE(h.goOnline());
    for (const char* name : {"SysRemoteBtn1", "SysRemoteBtn2"}) {
        auto* b = h.w<FlatButton>(name);
        EXPECT_FALSE(b->isEnabled()) << name;
        // Both a mouse click and click() are tried; neither may write anything or move the store
        // away from the view at module 9, slot 17.
        QTest::mouseClick(b, Qt::LeftButton);
        b->click();
    }
    h.settle();
    EXPECT_TRUE(h.writes().empty());
    EXPECT_EQ(h.ctx.store().get(9, 17), h.ctx.view().get(9, 17));
}

} // namespace

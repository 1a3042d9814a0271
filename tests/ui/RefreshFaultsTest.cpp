// What the windows show after the view follows the box, through the real
// windows over the in-process emulated box: the mode name fields after
// going online, a channel switch, a recall and an upload (and that a save
// keeps the box's own name), the dynamic EQ trigger buttons, the EQ reset
// button after unlocking, the linked main outputs, the curve colour and the
// master volume panes after a new read, and the system password boxes
// after a wrong entry.

#include "WindowsHarness.h"

#include "ui/link/AutoCloseMessage.h"
#include "ui/language/LanguageSwitch.h"
#include "ui/link/LinkWindows.h"
#include "ui/shell/Navigation.h"
#include "ui/edit/MusicMode.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/ParamBar.h"
#include "ui/widgets/TypeBox.h"
#include "ui/widgets/ValuePane.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStackedWidget>

namespace {

// Name index i holds "Full" or "Hint" plus i + 1. So slot 3 shows "Full4" and slot 5 shows
// "Hint6", as the first refresh test expects.
constexpr int kFullSlot = 3;  // module 30 slot 2 in the box
constexpr int kHintSlot = 5;  // module 30 slot 34 in the box

// The constructor fills all 16 full-mode and hint-mode names on the emulated box before any test
// goes online. It also points module 30 slots 2 and 34 at kFullSlot and kHintSlot.
class RefreshFaults : public ::testing::Test {
protected:
    RefreshFaults()
    {
        for (int i = 0; i < 16; ++i) {
            h.box.setModeName(i, QStringLiteral("Full%1").arg(i + 1));
            h.box.setHintModeName(i, QStringLiteral("Hint%1").arg(i + 1));
        }
        h.box.image().set(30, 2, kFullSlot);
        h.box.image().set(30, 34, kHintSlot);
    }

    QLineEdit* field(const char* name) { return h.w<QLineEdit>(name); }
    // Writes "stale" into the three name fields, so a later check proves the refresh rewrote them
    // rather than leaving earlier text.
    void spoilNames()
    {
        for (const char* name : {"PresetModeEdit", "PresetMode2Edit", "PresetMode3Edit"})
            field(name)->setText(QStringLiteral("stale"));
    }
    // The fields show the names the box holds for the slots the lists show.
    void expectBoxNames(const char* after)
    {
        // The slots are read from the view, not taken from kFullSlot and kHintSlot, so the check
        // still holds after a recall or upload changes the selected slot. Both hint fields must
        // show the same hint name.
        const int full = h.ctx.view().get(30, 2);
        const int hint = h.ctx.view().get(30, 34);
        EXPECT_EQ(field("PresetModeEdit")->text(), h.box.modeName(full)) << after;
        EXPECT_EQ(field("PresetMode2Edit")->text(), h.box.hintModeName(hint)) << after;
        EXPECT_EQ(field("PresetMode3Edit")->text(), h.box.hintModeName(hint)) << after;
        // Guards against both sides being empty, which would pass the equalities with no name
        // shown at all.
        EXPECT_FALSE(h.box.modeName(full).isEmpty()) << after;
    }
    void click(const char* name) { QTest::mouseClick(h.w(name), Qt::LeftButton); }
    // Runs up to 120000 ms of harness time and stops early once Online. Callers assert the phase
    // afterwards because the run may end on the time limit instead.
    void runUntilOnline() { h.runFor(120000, [this] { return h.session().phase() == LinkPhase::Online; }); }
    // Unlinks, lets 100 ms pass so the drop takes effect, then goes online again, which reads
    // every value from the box afresh.
    bool reconnect()
    {
        h.session().LinkBtnClick(LinkButton::UnLink);
        h.runFor(100);
        return h.goOnline();
    }

    WindowsHarness h;
    ManualMessageClock clock;
    // windows is built from h's panels, save and status and from clock, so it must stay declared
    // after both.
    LinkWindows windows {h.panels, h.save, h.status, &clock};
};

TEST_F(RefreshFaults, ModeNameFieldsShowTheBoxsNamesAfterEveryRefresh)
{
    ASSERT_TRUE(h.goOnline());
    // Both follow from the fixture: slot 3 gives "Full4" and slot 5 gives "Hint6".
    EXPECT_EQ(field("PresetModeEdit")->text(), QStringLiteral("Full4"));
    EXPECT_EQ(field("PresetMode2Edit")->text(), QStringLiteral("Hint6"));
    expectBoxNames("going online");

    spoilNames();
    h.selectChannel(5);
    expectBoxNames("a channel switch");

    // A recall of slot 8 reads the box again.
    auto* list = h.w<TypeBox>("SysModeBox");
    // Index 7 is slot 8. The signal is emitted explicitly so the list reacts as it does to a
    // user's choice.
    list->setCurrentIndex(7);
    emit list->activated(7);
    spoilNames();
    // The recall asks for confirmation first; the queued Yes answers that dialog.
    h.dialogs.queueAnswer(DialogButton::Yes);
    click("SysLoadModeBtn");
    runUntilOnline();
    ASSERT_EQ(h.session().phase(), LinkPhase::Online);
    expectBoxNames("a recall");

    // A mode file loaded on line is written to the box, then shown.
    h.save->fileName()->setText(QStringLiteral("Kept"));
    QTest::mouseClick(h.save->saveFileButton(), Qt::LeftButton);
    spoilNames();
    h.dialogs.queueAnswer(DialogButton::Yes);
    QTest::mouseClick(h.save->loadFileButton(), Qt::LeftButton);
    runUntilOnline();
    ASSERT_EQ(h.session().phase(), LinkPhase::Online);
    expectBoxNames("an upload");
}

// A save made right after going online must write back the name the box already holds. The
// confirmation names slot 4 as "4-Full4", slot 3 still holds "Full4" afterwards, and the hint save
// likewise keeps "Hint6".
TEST_F(RefreshFaults, ASaveRightAfterGoingOnlineKeepsTheBoxsName)
{
    ASSERT_TRUE(h.goOnline());
    h.dialogs.queueAnswer(DialogButton::Yes);
    click("SysSaveModeBtn");
    ASSERT_FALSE(h.dialogs.shown().empty());
    EXPECT_EQ(h.dialogs.shown().front().text, QStringLiteral("保存当前模式为 4-Full4?"));
    runUntilOnline();
    EXPECT_EQ(h.box.modeName(kFullSlot), QStringLiteral("Full4"));

    h.dialogs.queueAnswer(DialogButton::Yes);
    click("SysSave2ModeBtn");
    runUntilOnline();
    EXPECT_EQ(h.box.hintModeName(kHintSlot), QStringLiteral("Hint6"));
}

TEST_F(RefreshFaults, TriggerButtonsAreMarkedOnClickAndOnRefresh)
{
    ASSERT_TRUE(h.goOnline());
    click("MusicTFuntionBtn2");
    const char* kNames[3] = {"DEQTYpeOffBtn", "DEQTYpeBelowBtn", "DEQTYpeAboveBtn"};
    // Returns the index of a section's single marked button, or -1 - count otherwise. None marked
    // gives -1 and two marked give -3, neither of which equals any button index.
    auto marked = [this, &kNames](int section) {
        int chosen = -1, count = 0;
        for (int i = 0; i < 3; ++i) {
            const QByteArray name = QByteArray(kNames[i]) + QByteArray::number(section);
            if (h.w<FlatButton>(name.constData())->isMarked()) {
                chosen = i;
                ++count;
            }
        }
        return count == 1 ? chosen : -1 - count;
    };
    struct Case {
        int section;
        int button;
    };
    // Section 2 is clicked twice and ends on Off. So after settling, the box holds 1 at module 2
    // slot 1 (section 1) and 0 at slot 11 (section 2); sections sit ten slots apart.
    for (const Case c : {Case {1, 1}, Case {2, 2}, Case {3, 0}, Case {2, 0}}) {
        const QByteArray name = QByteArray(kNames[c.button]) + QByteArray::number(c.section);
        click(name.constData());
        EXPECT_EQ(marked(c.section), c.button) << name.constData();
    }
    h.settle();
    EXPECT_EQ(h.box.image().get(2, 1), 1);
    EXPECT_EQ(h.box.image().get(2, 11), 0);

    // From the images: each section marks its stored trigger.
    h.ctx.store().set(2, 1, 2);
    h.ctx.store().set(2, 11, 1);
    h.ctx.store().set(2, 21, 0);
    h.panels.refresh().RefreshControls(kAllModules);
    EXPECT_EQ(marked(1), 2);
    EXPECT_EQ(marked(2), 1);
    EXPECT_EQ(marked(3), 0);
}

// The box gets a panel password and 30:4 set to 1, and going online must show the lock, either as
// the lock screen or as the visible FirstCheckGrop. The correct code followed by Return must hide
// the group and leave EQ reset enabled.
TEST_F(RefreshFaults, EqResetIsUsableAfterACorrectUnlock)
{
    h.box.image().set(30, 4, 1);
    h.box.setPanelPassword(QStringLiteral("1234"));
    ASSERT_TRUE(h.goOnline());
    ASSERT_TRUE(h.panels.refresh().lockScreenVisible() || !h.w("FirstCheckGrop")->isHidden());
    auto* entry = h.w<QLineEdit>("PanelPassWordEdit");
    QTest::keyClicks(entry, QStringLiteral("1234"));
    QTest::keyClick(entry, Qt::Key_Return);
    ASSERT_TRUE(h.w("FirstCheckGrop")->isHidden());
    EXPECT_TRUE(h.w("EQResetBtn")->isEnabled());
}

// With the main outputs linked, choosing a side only moves the mark and keeps MainLink at
// LinkBoth. The right level group is visible only while the right side is chosen.
TEST_F(RefreshFaults, LinkedMainOutputsKeepTheChosenSide)
{
    h.box.image().set(0, 89, 1);  // main outputs linked
    ASSERT_TRUE(h.goOnline());
    h.selectChannel(5);
    ASSERT_EQ(h.ctx.edit().MainLink, LinkBoth);
    auto* left = h.w<FlatButton>("MainTFuntionBtn1");
    auto* right = h.w<FlatButton>("MainTFuntionBtn2");
    QWidget* rightLevel = h.w("OutRLevelGroupBox");

    QTest::mouseClick(right, Qt::LeftButton);
    EXPECT_TRUE(right->isMarked());
    EXPECT_FALSE(left->isMarked());
    EXPECT_TRUE(rightLevel->isVisibleTo(&h.window));
    EXPECT_EQ(h.ctx.edit().MainLink, LinkBoth);

    QTest::mouseClick(left, Qt::LeftButton);
    EXPECT_TRUE(left->isMarked());
    EXPECT_FALSE(right->isMarked());
    EXPECT_FALSE(rightLevel->isVisibleTo(&h.window));
}

// The second read finds 0:85 changed on the box. The curve colour and the Auto button must follow
// that read without any edit made in the editor.
TEST_F(RefreshFaults, CurveColourFollowsTheOperationModeAfterARead)
{
    h.box.image().set(0, 85, 1);  // manual
    h.selectChannel(5);
    ASSERT_TRUE(h.goOnline());
    EXPECT_EQ(h.ctx.viewState().curveColor, kCurveColorModeChange);

    h.box.image().set(0, 85, 0);  // automatic, behind the editor's back
    ASSERT_TRUE(reconnect());
    EXPECT_EQ(h.ctx.viewState().curveColor, kCurveColorAuto);
    EXPECT_TRUE(h.w<FlatButton>("AutoModeBtn")->isMarked());
}

// After the user moves the bars, the box gets 20 + slot in module 25. Once a reconnect reads it,
// every bar and its pane must show the box's value, e.g. the mic bar 20 and the effect bar 22.
TEST_F(RefreshFaults, MasterVolumePanesShowTheBarsAfterARead)
{
    ASSERT_TRUE(h.goOnline());
    struct Volume {
        const char* bar;
        const char* pane;
        int slot;
    };
    const Volume volumes[3] = {{"SysMusNormalVolBar", "SysMusNormalVolPane", 1},
                               {"SysMicNormalVolBar", "SysMicNormalVolPane", 0},
                               {"SysEffNormalVolBar", "SysEffNormalVolPane", 2}};
    for (const Volume& v : volumes) {
        auto* bar = h.w<ParamBar>(v.bar);
        // Moves each bar down by 5, or to 10 when it is at 10 or below, so the value the reconnect
        // must replace is not the box's.
        bar->setValue(bar->value() > 10 ? bar->value() - 5 : 10);  // moved by the user
    }
    // Lets the moved values reach the box before the test overwrites them there.
    h.settle();
    for (const Volume& v : volumes)
        h.box.image().set(25, v.slot, 20 + v.slot);
    ASSERT_TRUE(reconnect());
    for (const Volume& v : volumes) {
        EXPECT_EQ(h.w<ParamBar>(v.bar)->value(), 20 + v.slot) << v.bar;
        EXPECT_EQ(h.w<ValuePane>(v.pane)->text(), QString::number(20 + v.slot)) << v.pane;
    }
}

// ---- pages show what is chosen ---------------------------------------------------

TEST_F(RefreshFaults, HintAndConnectionPagesKeepNothingOfThePreviousChannel)
{
    // Channel 5 shows page 2 and channel 9 the no-function page. Opening the system page shows the
    // no-function page, clears every tab mark and hides EQPassGrop until channel 0 brings back
    // page 0.
    auto* top = h.w<QStackedWidget>("TopPageControl");
    h.selectChannel(5);
    ASSERT_EQ(top->currentIndex(), 2);
    h.selectChannel(9);
    EXPECT_EQ(top->currentIndex(), kNoFunctionPage);

    h.selectChannel(5);
    h.window.navigation().showSystemPage();
    EXPECT_EQ(top->currentIndex(), kNoFunctionPage);
    for (FlatButton* b : h.panels.table().tabButtons)
        if (b)
            EXPECT_FALSE(b->isMarked()) << b->objectName().toStdString();
    EXPECT_FALSE(h.w("EQPassGrop")->isVisibleTo(&h.window));

    // Choosing a channel brings its controls back.
    h.selectChannel(0);
    EXPECT_EQ(top->currentIndex(), 0);
    EXPECT_TRUE(h.panels.table().tabButtons[0]->isMarked());
    EXPECT_TRUE(h.w("EQPassGrop")->isVisibleTo(&h.window));
}

// Each case writes the link to the store, the view and the edit state alike, so the refresh and
// the click see one value. Linked with right chosen gives two rows labelled by side; otherwise one
// "输出音量" row shows and the right row is hidden.
TEST_F(RefreshFaults, OutputLevelRowsSayTheirSide)
{
    struct Case {
        int link;         // stored main link (slot 89)
        bool pressRight;  // "右声道输出" pressed
        const char* first;
        bool secondShown;
    };
    const Case cases[] = {
        {1, true, "左声道音量", true},    // linked, right chosen: both sides
        {1, false, "输出音量", false},    // linked, left chosen: one row
        {0, true, "输出音量", false},     // the right channel on screen alone
    };
    for (const Case& c : cases) {
        h.ctx.store().set(0, 89, c.link);
        h.ctx.view().set(0, 89, c.link);
        h.ctx.edit().MainLink = c.link == 1 ? LinkBoth : LinkLeft;
        h.selectChannel(5);
        // Refreshes module 8 only, unlike the full kAllModules refresh elsewhere.
        h.panels.refresh().RefreshControls(8);
        QTest::mouseClick(h.w(c.pressRight ? "MainTFuntionBtn2" : "MainTFuntionBtn1"), Qt::LeftButton);
        EXPECT_EQ(h.w<QLabel>("MainVolLabel")->text(), QString::fromUtf8(c.first)) << c.link << c.pressRight;
        EXPECT_EQ(h.w("OutRLevelGroupBox")->isVisibleTo(&h.window), c.secondShown) << c.link << c.pressRight;
        if (c.secondShown)
            EXPECT_EQ(h.w<QLabel>("MainRVolLabel")->text(), QStringLiteral("右声道音量"));
    }
}

// For each language, the panel's layout and then every child layout are activated, so geometry is
// computed without waiting for the event loop. All six bars must then share the first bar's x and
// width.
TEST_F(RefreshFaults, SystemPanelBarsLineUpInBothLanguages)
{
    h.system->show();
    const char* bars[6] = {"SysMusMaxVolBar", "SysMicMaxVolBar", "SysEffMaxVolBar",
                           "SysMusStartVolBar", "SysMicStartVolBar", "SysEffStartVolBar"};
    for (int language : {LanguageChinese, LanguageEnglish}) {
        TranslateInterface(h.panels, language);
        h.system->layout()->activate();
        for (QWidget* w : h.system->findChildren<QWidget*>())
            if (w->layout())
                w->layout()->activate();
        const int x = h.w(bars[0])->mapTo(h.system, QPoint()).x();
        const int width = h.w(bars[0])->width();
        for (const char* bar : bars) {
            EXPECT_EQ(h.w(bar)->mapTo(h.system, QPoint()).x(), x) << bar << " language " << language;
            EXPECT_EQ(h.w(bar)->width(), width) << bar << " language " << language;
        }
    }
}

// ---- system password boxes ----------------------------------------------------------

struct PasswordBoxes : ::testing::Test {
    WindowsHarness h;
    // These lookups run in member order after h is built, so they must stay below it.
    QLineEdit* old = h.w<QLineEdit>("SysPanelLabel1");
    QLineEdit* new1 = h.w<QLineEdit>("NewSysPassLabel1");
    QLineEdit* new2 = h.w<QLineEdit>("NewSysPassLabel2");

    PasswordBoxes()
    {
        EXPECT_TRUE(h.goOnline());
        // The manager password is set after going online, and the checks below compare typed
        // entries against it.
        h.ctx.report().ManagerPassword = QStringLiteral("888888");
    }
};

// A wrong six-digit entry shows one message, empties the box and keeps new1 disabled. Seven
// further digits raise a second message and leave the box empty again.
TEST_F(PasswordBoxes, AWrongOldPasswordIsSaidAndClearsTheBox)
{
    QTest::keyClicks(old, QStringLiteral("123456"));
    QTest::keyClick(old, Qt::Key_Return);
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_EQ(h.dialogs.shown().back().text, QStringLiteral("密码错误!"));
    EXPECT_TRUE(old->text().isEmpty());
    EXPECT_FALSE(new1->isEnabled());

    // A digit after the whole wrong entry starts nothing in the box.
    QTest::keyClicks(old, QStringLiteral("1234567"));
    EXPECT_EQ(h.dialogs.shown().size(), 2u);
    EXPECT_TRUE(old->text().isEmpty());
}

// The correct old password unlocks new1, and a new1 entry unlocks new2. A mismatching second entry
// shows the mismatch message and clears all three boxes, so the change starts over from the old
// password.
TEST_F(PasswordBoxes, TwoDifferentNewPasswordsLeaveEveryBoxEmpty)
{
    for (auto [box, text] : {std::pair {old, "888888"}, std::pair {new1, "123456"}}) {
        QTest::keyClicks(box, QString::fromLatin1(text));
        QTest::keyClick(box, Qt::Key_Return);
    }
    ASSERT_TRUE(new2->isEnabled());
    QTest::keyClicks(new2, QStringLiteral("6543217"));  // the seventh key runs the check
    EXPECT_EQ(h.dialogs.lastText(), QStringLiteral("密码不一致!"));
    EXPECT_TRUE(old->text().isEmpty());
    EXPECT_TRUE(new1->text().isEmpty());
    EXPECT_TRUE(new2->text().isEmpty());
}

} // namespace

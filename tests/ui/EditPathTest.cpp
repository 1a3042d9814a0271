// The edit path through real widgets: typed text, arrows, spin buttons,
// bars, band types, links and mutes end as values in both images and as the
// box's received writes.

#include "EditorHarness.h"

#include "ui/widgets/ChoiceLabel.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/ParamBar.h"
#include "ui/widgets/TypeBox.h"

#include <QApplication>
#include <QLabel>
#include <QWheelEvent>

namespace {

// Each test starts online, and goOnline has already cleared the capture, so writes() sees only the
// test's own actions.
class EditPathTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.goOnline()); }
    EditorHarness h;
};

TEST_F(EditPathTest, TypedFrequencyIsStoredShownAndSentOnce)
{
    // A typed 5000 is stored as the index 288, which displays as 5040Hz, so the edit shows the
    // stored value rather than the typed text, and the box gets one write to module 0 slot 21.
    h.typeInto("MusFreEdit3", QStringLiteral("5000"));
    h.settle();
    EXPECT_EQ(h.w<QLineEdit>("MusFreEdit3")->text(), QStringLiteral("5040Hz"));
    EXPECT_EQ(h.ctx.store().get(0, 21), 288);
    EXPECT_EQ(h.box.image().get(0, 21), 288);
    EXPECT_EQ(h.writes(), (std::vector<Write> {{21, 288}}));
}

TEST_F(EditPathTest, ArrowUpAtTheTopSendsTheTopAgain)
{
    // 12 dB is the top of the gain range, stored as 180.
    h.typeInto("MusGainEdit1", QStringLiteral("12"));
    h.settle();
    h.tcp->clearWritten();
    auto* gain = h.w<QLineEdit>("MusGainEdit1");
    // Up at the top changes nothing in the value but still sends 180 to address 12 again.
    QTest::keyClick(gain, Qt::Key_Up);
    h.settle();
    EXPECT_EQ(gain->text(), QStringLiteral("12.0dB"));
    EXPECT_EQ(h.writes(), (std::vector<Write> {{12, 180}}));
}

TEST_F(EditPathTest, LeftInAGainEditStepsTheFrequencyDown)
{
    const int before = h.ctx.store().get(0, 11);
    QTest::mouseClick(h.w<QLineEdit>("MusGainEdit1"), Qt::LeftButton);
    // Left in a gain edit lowers band 1's frequency (slot 11) by one index and moves the current
    // edit to that band's frequency edit.
    QTest::keyClick(h.w<QLineEdit>("MusGainEdit1"), Qt::Key_Left);
    h.settle();
    EXPECT_EQ(h.ctx.store().get(0, 11), before - 1);
    EXPECT_EQ(h.panels.edit().currentEdit(), h.w<QLineEdit>("MusFreEdit1"));
    EXPECT_EQ(h.box.image().get(0, 11), before - 1);
}

TEST_F(EditPathTest, UnusableTextIsRestoredAndNothingIsSent)
{
    struct Case {
        const char* typed;
    };
    // The four inputs are empty, letters, two points and a lone minus. The capture is never
    // cleared, so no case may send anything, and each must get its old text back.
    for (const Case& c : {Case {""}, Case {"xyz"}, Case {"1.2.3"}, Case {"-"}}) {
        auto* e = h.w<QLineEdit>("MusFreEdit2");
        const QString before = e->text();
        h.typeInto("MusFreEdit2", QString::fromLatin1(c.typed));
        h.settle();
        EXPECT_EQ(e->text(), before) << c.typed;
        EXPECT_TRUE(h.writes().empty()) << c.typed << " " << ::testing::PrintToString(h.writes());
    }
}

TEST_F(EditPathTest, LeavingAClickedEditSendsNothing)
{
    // Clicking an edit and leaving it without typing must not commit its value.
    QTest::mouseClick(h.w<QLineEdit>("MusFreEdit4"), Qt::LeftButton);
    QTest::mouseClick(h.w<QLineEdit>("MusQEdit4"), Qt::LeftButton);
    h.w<QLineEdit>("Examplexx")->setFocus();
    h.settle();
    EXPECT_TRUE(h.writes().empty());
}

TEST_F(EditPathTest, ShelfTypeShowsTheShelfQAndLimitsIt)
{
    auto* ls = h.w<ChoiceLabel>("MusLSQBtn1");
    // Choosing the low-shelf type sends only the type slot 10 with value 2; the Q edit then shows
    // the shelf Q from slot 14, as ResolveQSlot maps slot 13 to 14.
    QTest::mouseClick(ls, Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.writes(), (std::vector<Write> {{10, 2}}));  // the type only
    auto* q = h.w<QLineEdit>("MusQEdit1");
    EXPECT_EQ(q->text(), QStringLiteral("1.00"));
    EXPECT_EQ(h.panels.edit().ResolveQSlot(13), 14);
    // 50 is over the shelf Q's limit and is stored as 24, shown as 1.60; Up at that limit leaves
    // it at 24.
    h.typeInto("MusQEdit1", QStringLiteral("50"));
    h.settle();
    EXPECT_EQ(h.ctx.store().get(0, 14), 24);
    EXPECT_EQ(q->text(), QStringLiteral("1.60"));
    QTest::keyClick(q, Qt::Key_Up);
    h.settle();
    EXPECT_EQ(h.ctx.store().get(0, 14), 24);
    EXPECT_EQ(h.ctx.store().get(0, 13), 16);  // the peaking Q is untouched
}

TEST_F(EditPathTest, GainBarAndSpinButtonsGoThroughTheEdit)
{
    auto* bar = h.w<ParamBar>("MusEQGainBar2");
    // Moving the bar to 150 updates the gain edit to 6.0dB, and the spin button's up slot raises
    // frequency slot 16 to 26; both go out as writes in that order.
    bar->setValue(150);
    h.settle();
    EXPECT_EQ(h.w<QLineEdit>("MusGainEdit2")->text(), QStringLiteral("6.0dB"));
    auto* spin = h.w<QWidget>("MusFreUpDownBtn2");
    QMetaObject::invokeMethod(spin, "up");
    h.settle();
    EXPECT_EQ(h.writes(), (std::vector<Write> {{17, 150}, {16, 26}}));
}

TEST_F(EditPathTest, AuxGainStepsByTheGainStepWithinItsLimits)
{
    h.selectChannel(12);
    // Module 21's slots 31 and 32 act as the upper and lower gain limits, 130 and 110, as the
    // clamps below show; step index 2 sets the step size.
    h.ctx.view().set(21, 31, 130);
    h.ctx.view().set(21, 32, 110);
    auto* step = h.w<TypeBox>("AUXGainBox");
    step->setCurrentIndex(2);
    auto* gain = h.w<QLineEdit>("AUXMUSGainEdit1");
    QTest::mouseClick(gain, Qt::LeftButton);
    // No settle is needed: the store changes as each key is handled. Five more Ups stop at 130 and
    // twenty Downs stop at 110.
    QTest::keyClick(gain, Qt::Key_Up);
    EXPECT_EQ(h.ctx.store().get(21, 3), 123);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(gain, Qt::Key_Up);
    EXPECT_EQ(h.ctx.store().get(21, 3), 130);
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(gain, Qt::Key_Down);
    EXPECT_EQ(h.ctx.store().get(21, 3), 110);
}

TEST_F(EditPathTest, MicLinkOnSendsOneValueAndCopiesMicAOntoMicB)
{
    h.selectChannel(2);
    h.ctx.store().set(3, 30, 77);
    auto* link = h.w<TypeBox>("MicLinkBox");
    link->setCurrentIndex(1);
    // The signal is emitted by hand because setCurrentIndex alone does not raise activated.
    emit link->activated(1);
    h.settle();
    // The only short write is 3*256+13 = 781 with value 1, while mic B's slot 30 takes mic A's 77
    // in the store.
    EXPECT_EQ(h.writes(), (std::vector<Write> {{3 * 256 + 13, 1}}));
    EXPECT_EQ(h.ctx.store().get(4, 30), 77);
}

TEST_F(EditPathTest, UnlinkingTheMainOutputsCopiesLeftOntoRightButDelayAndLevel)
{
    h.selectChannel(5);
    // With both outputs linked, clicking Left unlinks them, copying slot 30 from module 8 to 10
    // and slot 31 from 9 to 11, while module 10's slot 10 keeps its own 9; the box gets only
    // address 89 = 0.
    h.ctx.edit().MainLink = LinkBoth;
    h.ctx.store().set(8, 30, 55);
    h.ctx.store().set(9, 31, 66);
    h.ctx.store().set(8, 10, 5);
    h.ctx.store().set(10, 10, 9);
    QTest::mouseClick(h.w<FlatButton>("LeftBtn"), Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.ctx.store().get(10, 30), 55);
    EXPECT_EQ(h.ctx.store().get(11, 31), 66);
    EXPECT_EQ(h.ctx.store().get(10, 10), 9);
    EXPECT_EQ(h.writes(), (std::vector<Write> {{89, 0}}));
}

TEST_F(EditPathTest, MuteRemembersTheLevel)
{
    h.selectChannel(5);
    auto* level = h.w<ParamBar>("MainLevelBar");
    // Setting 59 first when the level is already 60 makes sure the later setValue(60) is a real
    // change.
    level->setValue(level->value() == 60 ? 59 : 60);
    level->setValue(60);
    h.settle();
    h.tcp->clearWritten();
    auto* mute = h.w<FlatButton>("OutMuteBtn");
    // Muting drops the bar to 0 and unmuting restores 60, which goes out as two writes to the
    // mapped level address.
    QTest::mouseClick(mute, Qt::LeftButton);
    EXPECT_EQ(level->value(), 0);
    QTest::mouseClick(mute, Qt::LeftButton);
    EXPECT_EQ(level->value(), 60);
    h.settle();
    const int address = MapToActiveChannel(h.ctx.selection(), 8 * 256 + 11);
    EXPECT_EQ(h.writes(), (std::vector<Write> {{address, 0}, {address, 60}}));
}

TEST_F(EditPathTest, ARefreshWithLevelZeroMakesTheMuteRememberZero)
{
    h.selectChannel(5);
    auto* level = h.w<ParamBar>("MainLevelBar");
    level->setValue(60);
    h.settle();
    // The store is set to 0 behind the widgets, and the refresh shows it.
    h.ctx.store().setAt(MapToActiveChannel(h.ctx.selection(), 8 * 256 + 11), 0);
    h.panels.refresh().RefreshControls(8);
    EXPECT_EQ(level->value(), 0);
    h.tcp->clearWritten();
    // The mute now remembers 0, so the click leaves the level at 0 and sends nothing.
    QTest::mouseClick(h.w<FlatButton>("OutMuteBtn"), Qt::LeftButton);
    EXPECT_EQ(level->value(), 0);
    h.settle();
    EXPECT_TRUE(h.writes().empty());
}

TEST_F(EditPathTest, LettersDoNotReachAnEqEdit)
{
    auto* e = h.w<QLineEdit>("MusFreEdit5");
    QTest::mouseClick(e, Qt::LeftButton);
    const QString before = e->text();
    // Letters typed into a clicked EQ edit leave its text as it was.
    QTest::keyClicks(e, QStringLiteral("xyz"));
    EXPECT_EQ(e->text(), before);
}

} // namespace

namespace {

void Wheel(QWidget* target, int delta)
{
    // The event lands at the widget's centre with a purely vertical angle delta; 120 is one wheel
    // notch in Qt's units.
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

TEST_F(EditPathTest, WheelStepsTheClickedEditUntilTheNextChannelChange)
{
    auto* freq = h.w<QLineEdit>("MusFreEdit6");
    const int before = h.ctx.store().get(0, 36);
    Wheel(freq, 120);
    // The wheel does nothing until the edit has been clicked.
    EXPECT_EQ(h.ctx.store().get(0, 36), before);  // not armed before a click
    QTest::mouseClick(freq, Qt::LeftButton);
    Wheel(freq, 120);
    Wheel(freq, 120);
    Wheel(freq, -120);
    // Two notches up and one down leave the value one index higher.
    EXPECT_EQ(h.ctx.store().get(0, 36), before + 1);
    h.selectChannel(2);
    h.selectChannel(0);
    // Switching to another channel and back disarms the wheel, so this notch changes nothing.
    Wheel(freq, 120);
    EXPECT_EQ(h.ctx.store().get(0, 36), before + 1);
}

} // namespace

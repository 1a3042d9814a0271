// The view follows the images: start-up defaults, channel selection,
// scenes, sub limits, stored values outside a control's range, EQ resets,
// the box's own pitch changes and the first-connection lock screen.

#include "EditorHarness.h"

#include "ui/widgets/ChoiceLabel.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/ParamBar.h"
#include "ui/widgets/Palette.h"
#include "ui/widgets/TypeBox.h"
#include "ui/widgets/ValuePane.h"

#include <QLabel>
#include <QStackedWidget>

namespace {

// Scans the four choice cells of the address and returns the index of the cell painted in the
// chosen-type colour, or -1 when none is; a later match overwrites an earlier one, and a cell that
// is missing or not a ChoiceLabel never matches, so an absent table entry also reads as -1.
int ChosenTypeLabel(EditorHarness& h, int address)
{
    int chosen = -1;
    for (int i = 0; i < 4; ++i)
        if (auto* l = qobject_cast<ChoiceLabel*>(h.panels.table().choice(address, i)))
            if (l->face() == UiColors::TypeChosen)
                chosen = i;
    return chosen;
}

// Before any connection each band shows its start values: gain 0.0dB, Q 1.00, type cell 1 and a
// frequency of its own; after going online a full refresh must write nothing, because the view
// already matches the store.
TEST(ViewRefresh, StartUpShowsEveryBandAtItsDefaultsAndSendsNothing)
{
    EditorHarness h;
    struct Case {
        const char* freq;
        const char* gain;
        const char* q;
        int typeAddress;
        const char* freqText;
    };
    // The cases take the first and last bands of several pages and one middle band; in them the
    // frequency text has one decimal below a thousand hertz (20.5Hz, 236.0Hz) and none above
    // (3700Hz, 12000Hz).
    const Case cases[] = {
        {"MusFreEdit1", "MusGainEdit1", "MusQEdit1", 10, "20.5Hz"},
        {"MusFreEdit15", "MusGainEdit15", "MusQEdit15", 80, "12000Hz"},
        {"MicFreEdit20", "MicGainEdit20", "MicQEdit20", 3 * 256 + 110, "20200Hz"},
        {"MainFreEdit10", "MainGainEdit10", "MainQEdit10", 8 * 256 + 66, "3700Hz"},
        {"RECFreEdit2", "RECGainEdit2", "RECQEdit2", 20 * 256 + 22, "236.0Hz"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(h.w<QLineEdit>(c.freq)->text(), QString::fromLatin1(c.freqText)) << c.freq;
        EXPECT_EQ(h.w<QLineEdit>(c.gain)->text(), QStringLiteral("0.0dB")) << c.gain;
        EXPECT_EQ(h.w<QLineEdit>(c.q)->text(), QStringLiteral("1.00")) << c.q;
        EXPECT_EQ(ChosenTypeLabel(h, c.typeAddress), 1) << c.freq;
    }
    ASSERT_TRUE(h.goOnline());
    h.panels.refresh().RefreshControls(kAllModules);
    h.settle();
    EXPECT_TRUE(h.writes().empty());
}

TEST(ViewRefresh, MicBPanelShowsModuleFour)
{
    EditorHarness h;
    // Different values in the two mic modules let the test tell which one the bar is filled from.
    h.ctx.store().set(4, 0, 33);
    h.ctx.store().set(3, 0, 11);
    h.ctx.edit().MicLink = LinkRight;
    h.panels.refresh().SelectPanel(2);
    EXPECT_EQ(h.ctx.selection().ActiveMicModule, 4);
    // The refresh names module 3, yet the bar shows module 4's 33: with LinkRight and panel 2 the
    // mic controls follow the active mic module.
    h.panels.refresh().RefreshControls(3);
    EXPECT_EQ(h.w<ParamBar>("MicInputGainBar")->value(), 33);
    // The bar value 33 is shown as 6.5dB in the pane.
    EXPECT_EQ(h.w<QLabel>("MicInputGainPane")->text(), QStringLiteral("6.5dB"));
}

TEST(ViewRefresh, DiscoSceneLoadsTheDiscoModules)
{
    EditorHarness h;
    // With this scene value in the store, the full refresh below makes channel 5 take output
    // module 9 and the delay bar take module 11's value.
    h.ctx.store().set(0, 86, 1);
    h.ctx.store().set(9, 11, 44);
    h.ctx.store().set(11, 10, 123);
    h.panels.refresh().RefreshControls(kAllModules);  // takes the scene from the store
    h.selectChannel(5);
    EXPECT_EQ(h.ctx.selection().ActiveOutputModule, 9);
    EXPECT_EQ(h.w<ParamBar>("MainLevelBar")->value(), 44);
    EXPECT_EQ(h.w<ParamBar>("MainRdelayBar")->value(), 123);
    // The bar is filled from module 11 but keeps the tag 10*256+10.
    EXPECT_EQ(Props::Tag(h.w<ParamBar>("MainRdelayBar")), 10 * 256 + 10);
}

TEST(ViewRefresh, SubOutputLimitsTheCrossoversTo303Hz)
{
    EditorHarness h;
    // Both modules hold 360 at index 19, above the sub limit, so the clamp is seen on channel 8
    // whichever of them it reads.
    h.ctx.store().set(18, 19, 360);
    h.ctx.store().set(19, 19, 360);
    h.selectChannel(8);
    auto* lp = h.w<ParamBar>("MainMusLPFreBar");
    // On channel 8 the bar's maximum drops to 142, the stored 360 is shown clamped to 142, and the
    // pane reads 303.0Hz; channel 5 gets the full range of 360 back.
    EXPECT_EQ(lp->maximum(), 142);
    EXPECT_EQ(lp->value(), 142);
    EXPECT_EQ(h.w<QLabel>("MainMusLPFrePane")->text(), QStringLiteral("303.0Hz"));
    h.selectChannel(5);
    EXPECT_EQ(lp->maximum(), 360);
}

TEST(ViewRefresh, ValuesOutsideTheItemsShowNothingAndSendNothing)
{
    EditorHarness h;
    ASSERT_TRUE(h.goOnline());
    h.ctx.store().set(0, 10, 7);    // band type above 3
    h.ctx.store().set(0, 4, 20);    // crossover type above 12
    h.ctx.store().set(0, 2, 5);     // pitch switch above 1
    h.ctx.store().set(0, 88, 9);    // input source above 5
    h.ctx.store().set(30, 20, 9);   // more sources than exist
    h.ctx.store().set(0, 0, 500);   // input gain above its bar
    // No out-of-range value is clamped into a choice: the boxes end with no current item (-1) and
    // no type cell is marked.
    h.panels.refresh().RefreshControls(kAllModules);
    h.settle();
    EXPECT_EQ(h.w<TypeBox>("MusModeBox1")->currentIndex(), -1);
    EXPECT_EQ(ChosenTypeLabel(h, 10), -1);
    EXPECT_EQ(h.w<TypeBox>("MusHPTypeBox")->currentIndex(), -1);
    EXPECT_EQ(h.w<TypeBox>("MusPitchSW")->currentIndex(), -1);
    // The input box keeps its six items although module 30 claims nine sources.
    EXPECT_EQ(h.w<TypeBox>("SysInputBox")->count(), 6);
    // Every input button stays visible and unmarked, since the source value 9 matches none of
    // them.
    for (FlatButton* b : h.panels.table().inputButtons) {
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->isHidden());
        EXPECT_FALSE(b->isMarked());
    }
    // The bar ends at 40 while the store still holds 500, and no write goes back to the box.
    EXPECT_EQ(h.w<ParamBar>("MusGain1Bar")->value(), 40);
    EXPECT_EQ(h.ctx.store().get(0, 0), 500);  // the box's value is kept as it came
    EXPECT_EQ(h.ctx.store().get(0, 10), 7);
    EXPECT_TRUE(h.writes().empty());
}

TEST(ViewRefresh, DynamicEqPanelNeverShowsTheBypassLabel)
{
    EditorHarness h;
    h.ctx.store().set(2, 1, 1);
    h.ctx.viewState().musicPage = 1;
    // On music page 1 the label stays hidden although module 2 parameter 1 is set.
    h.selectChannel(1);
    EXPECT_TRUE(h.w<QWidget>("EQPassLabel")->isHidden());
    // Channel 0 is selected before the page goes back to 0, then again after the store changes, so
    // the label is redrawn from the new value.
    h.selectChannel(0);
    h.ctx.viewState().musicPage = 0;
    h.ctx.store().set(0, 9, 1);
    h.selectChannel(0);
    EXPECT_FALSE(h.w<QWidget>("EQPassLabel")->isHidden());
}

TEST(ViewRefresh, ResetOfTheMicPanelResetsTheSelectedMicAndTellsTheBox)
{
    EditorHarness h;
    ASSERT_TRUE(h.goOnline());
    h.ctx.selection().OutputScene = SceneSing;
    h.ctx.edit().MicLink = LinkRight;
    // In the sing scene with LinkRight, channel 2 shows mic module 4, so the reset acts on module
    // 4 and not module 3.
    h.selectChannel(2);
    h.ctx.store().set(4, 17, 99);
    QTest::mouseClick(h.w<FlatButton>("EQResetBtn"), Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.ctx.store().get(4, 17), 120);
    // The box gets one write, the reset command at 26*256+4 with value 1, not the reset band
    // values.
    EXPECT_EQ(h.writes(), (std::vector<Write> {{26 * 256 + 4, 1}}));
    EXPECT_EQ(h.w<QLineEdit>("MicGainEdit1")->text(), QStringLiteral("0.0dB"));
}

TEST(ViewRefresh, TheBoxsPitchIsShownAtOnceAndNotSentBack)
{
    EditorHarness h;
    ASSERT_TRUE(h.goOnline());
    // The change is made in the box's own image, so it reaches the editor only through what the
    // box reports while running.
    h.box.image().set(0, 3, 10);
    h.runFor(2500);  // heartbeats carry the box's pitch
    EXPECT_EQ(h.w<ParamBar>("MusPitchBar")->value(), 10);
    // The bar value 10 is shown as 3 in the pane.
    EXPECT_EQ(h.w<QLabel>("MusPitchPane")->text(), QStringLiteral("3"));
    EXPECT_TRUE(h.writes().empty());
}

TEST(ViewRefresh, PanelLockBringsTheLockScreenOnceAndTheRightCodeOpensIt)
{
    EditorHarness h;
    // This value in the box image makes the first connection bring up the lock screen.
    h.box.image().set(30, 4, 1);
    ASSERT_TRUE(h.goOnline());
    h.runFor(3000);  // the box reports its panel password
    ASSERT_TRUE(h.panels.refresh().lockScreenVisible());
    auto* edit = h.w<QLineEdit>("PanelPassWordEdit");
    QTest::keyClicks(edit, QStringLiteral("999"));
    QTest::keyClick(edit, Qt::Key_Return);
    // A wrong code keeps the lock screen up and empties the edit for the next try.
    EXPECT_TRUE(h.panels.refresh().lockScreenVisible());
    EXPECT_TRUE(edit->text().isEmpty());
    // The right code is the panel password the box reported into the context.
    QTest::keyClicks(edit, h.ctx.report().PanelPassword);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(h.panels.refresh().lockScreenVisible());
    // A later channel change does not bring the lock screen back.
    h.selectChannel(2);
    EXPECT_FALSE(h.panels.refresh().lockScreenVisible());
}

} // namespace

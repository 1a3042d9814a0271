// The EQ graph from the keyboard in the real window over the emulated box:
// Ctrl+G gives the graph the focus, Tab and the digits choose a point,
// arrows and +/- step it through the one edit entry.  Keys go to the focus
// widget of the window, as Qt delivers them; the history, the context and
// the box's writes are the proof.

#include "EditorHarness.h"

#include "editor/EditHistory.h"
#include "model/ModuleLayout.h"
#include "model/ValueScales.h"
#include "ui/binding/BoundControl.h"
#include "ui/access/AccessibleWidgets.h"
#include "ui/graph/GraphArea.h"
#include "ui/graph/GraphImage.h"
#include "ui/graph/GraphMarker.h"
#include "ui/widgets/EqEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QLayout>

namespace {

// Fixture: an online harness whose graph area "AdvPanel1" is started, shown and laid out, with
// channel 0 selected and the window active. Each parametersEdited emission is recorded by its
// origin, so a test can count the user edits it caused.
class GraphKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Going online first is what lets edits reach the emulated box, so later tests can check
        // its writes and its image. If the connection fails, SetUp stops here.
        ASSERT_TRUE(h.goOnline());
        area = h.panels.table().get<GraphArea>("AdvPanel1");
        ASSERT_NE(area, nullptr);
        area->startUp(false, false);
        h.window.show();
        // A fixed geometry followed by an explicit layout activation gives the graph and its
        // markers a real size before any test aims a click at a marker's centre.
        area->graphPanel()->setGeometry(48, 35, 938, 287);
        area->graphPanel()->layout()->activate();
        graph = area->graph();
        h.selectChannel(0);
        // QApplication::focusWidget() only reports focus in an active window. Without the
        // activation and the wait, key() would fall back to the window and Ctrl+G could not move
        // focus into the graph.
        QApplication::setActiveWindow(&h.window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&h.window));
        // settle lets the start-up traffic finish, and clearWritten then drops it, so writesTo
        // only sees writes the test itself causes.
        h.settle();
        h.tcp->clearWritten();
        // The connection is made last, so edits made during set-up are never counted and each test
        // starts with origins empty.
        QObject::connect(&h.ctx, &EditorContext::parametersEdited, &h.ctx,
                         [this](const QList<ParameterChange>&, EditOrigin o) { origins.push_back(o); });
    }

    // A key where Qt sends it: to the window's focus widget.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // When no widget has focus, the key goes to the window itself, so the very first Ctrl+G
        // still reaches the window's shortcut.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &h.window;
        QTest::keyClick(target, Qt::Key(k), mods);
    }
    void focusGraph()
    {
        // An ASSERT inside a void helper only returns from the helper. The failure is reported,
        // but the calling test carries on after it.
        key(Qt::Key_G, Qt::ControlModifier);
        ASSERT_EQ(QApplication::focusWidget(), graph);
    }
    // Collects the values written to one address, in order, so a test can demand exactly one write
    // with the expected value, e.g. {before + 1}.
    std::vector<int> writesTo(int address) const
    {
        std::vector<int> out;
        for (const Write& w : h.writes())
            if (w.address == address)
                out.push_back(w.value);
        return out;
    }
    // Only User origins count; edits of any other origin are ignored here.
    int userEdits() const { return int(std::count(origins.begin(), origins.end(), EditOrigin::User)); }
    // The device address a control of the graph stands for on the channel shown.
    int deviceOf(const QWidget* control) { return MapToActiveChannel(h.ctx.selection(), Props::Tag(control)); }
    // The Q address is not taken from a graph control. It is built from band's Q slot on module 0,
    // resolved through the edit panel, then mapped onto the selected channel like the other
    // addresses.
    int qAddressOf(int band)
    {
        const int tag = AddressOf(0, EqSlotOf(0, band, EqFieldQ));
        return MapToActiveChannel(h.ctx.selection(), h.panels.edit().ResolveQSlot(tag));
    }

    EditorHarness h;
    // Declared after h, so by C++ member order it is initialised after the harness and belongs to
    // this harness's context.
    EditHistory& history = EditHistory::of(h.ctx);
    GraphArea* area = nullptr;
    GraphImage* graph = nullptr;
    std::vector<EditOrigin> origins;
};

// Escape and Ctrl+Tab both hand focus back to the page control that had it before Ctrl+G.
TEST_F(GraphKeysTest, CtrlGFocusesTheGraphFromAPageControlAndEscGoesBack)
{
    auto* edit = h.w<QLineEdit>("MusGainEdit3");
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    focusGraph();
    // Taking focus with Ctrl+G already chooses a point, so an arrow pressed next has a target.
    EXPECT_GE(graph->chosenSlot(), 0);
    EXPECT_TRUE(graph->toolTip().contains(QStringLiteral("Ctrl+G")));
    key(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    focusGraph();
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // Moving focus and choosing points raise no parametersEdited of any origin.
    EXPECT_TRUE(origins.empty());  // choosing and leaving edit nothing
}

// One row of the parametrised step test: the key and modifiers sent, the field of band 1 it must
// move, and by how many stored units.
struct StepCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    int field;  // EqFieldFreq, EqFieldGain or EqFieldQ
    // Raw units of the stored value: Shift+Right adds 10 to the frequency value and Shift+Down
    // takes 10 from the gain.
    int delta;
};

class GraphKeySteps : public GraphKeysTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(GraphKeySteps, OneKeyIsOneUserEditOneHistoryStepAndOneWrite)
{
    const StepCase c = GetParam();
    focusGraph();
    // Digit 1 chooses band 1, which is slot 0.
    key(Qt::Key_1);
    ASSERT_EQ(graph->chosenSlot(), 0);
    // Band 1 away from its limits.
    h.typeInto("MusFreEdit1", QStringLiteral("1000"));
    h.typeInto("MusGainEdit1", QStringLiteral("0"));
    h.settle();
    focusGraph();
    key(Qt::Key_1);
    // Dropping the writes and origins caused by the typed values leaves only the one key's effects
    // to check.
    h.tcp->clearWritten();
    origins.clear();
    const int address = c.field == EqFieldFreq   ? deviceOf(graph->frequencyControl(0))
                        : c.field == EqFieldGain ? deviceOf(graph->gainControl(0))
                                                 : qAddressOf(0);
    const int before = h.ctx.store().at(address);
    const int steps = history.undoCount();

    // A single key must give exactly one User edit, one new undo step, a store change of delta
    // and, after settling, one write. For example, a Q value of v with Plus must give writesTo ==
    // {v + 1}, and the box must hold v + 1.
    key(c.key, c.mods);
    EXPECT_EQ(QApplication::focusWidget(), graph);
    EXPECT_EQ(userEdits(), 1);
    EXPECT_EQ(history.undoCount(), steps + 1);
    EXPECT_EQ(h.ctx.store().at(address), before + c.delta);
    h.settle();
    EXPECT_EQ(writesTo(address), (std::vector<int> {before + c.delta}));
    EXPECT_EQ(h.box.image().at(address), before + c.delta);
}

// Each instance is named by its name field. Shift+Plus and a plain Equal both step Q up by one,
// and keypad Minus steps it down.
INSTANTIATE_TEST_SUITE_P(Keys, GraphKeySteps,
                         ::testing::Values(StepCase {"Right", Qt::Key_Right, Qt::NoModifier, EqFieldFreq, 1},
                                           StepCase {"Left", Qt::Key_Left, Qt::NoModifier, EqFieldFreq, -1},
                                           StepCase {"ShiftRight", Qt::Key_Right, Qt::ShiftModifier, EqFieldFreq, 10},
                                           StepCase {"Up", Qt::Key_Up, Qt::NoModifier, EqFieldGain, 1},
                                           StepCase {"ShiftDown", Qt::Key_Down, Qt::ShiftModifier, EqFieldGain, -10},
                                           StepCase {"Plus", Qt::Key_Plus, Qt::ShiftModifier, EqFieldQ, 1},
                                           StepCase {"Equal", Qt::Key_Equal, Qt::NoModifier, EqFieldQ, 1},
                                           StepCase {"KeypadMinus", Qt::Key_Minus, Qt::KeypadModifier, EqFieldQ, -1}),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// Tab moves forward and Shift+Tab moves back, passing the crossover markers between band 1 and the
// last band. Digits 1 to 9 choose bands 1 to 9 and 0 chooses band 10. Alt+digit adds ten: Alt+2 is
// band 12, slot 11.
TEST_F(GraphKeysTest, TabAndDigitsChooseThePointsOfThePageWrapping)
{
    focusGraph();
    key(Qt::Key_1);
    EXPECT_EQ(graph->chosenSlot(), 0);
    key(Qt::Key_Tab);
    EXPECT_EQ(graph->chosenSlot(), 1);
    // The graph keeps the focus after Tab.
    EXPECT_EQ(QApplication::focusWidget(), graph);  // the band's edit does not keep it
    // The band's frequency edit is the current edit, as after a press on the point.
    EXPECT_EQ(h.panels.edit().currentEdit(), h.w<QLineEdit>("MusFreEdit2"));
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(graph->chosenSlot(), 0);
    // Before band 1: the crossovers, LPF last.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(graph->chosenSlot(), kLowPassMarkerSlot);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(graph->chosenSlot(), kHighPassMarkerSlot);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(graph->chosenSlot(), 14);  // the music page's last band
    // From slot 14, three Tabs pass the HPF and the LPF markers and land on slot 0.
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_EQ(graph->chosenSlot(), 0);  // wrapped
    key(Qt::Key_0);
    EXPECT_EQ(graph->chosenSlot(), 9);
    // Keypad 3 is band 3, slot 2: the keypad modifier does not change the digit's meaning.
    key(Qt::Key_3, Qt::KeypadModifier);
    EXPECT_EQ(graph->chosenSlot(), 2);
    key(Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(graph->chosenSlot(), 11);
    key(Qt::Key_9, Qt::AltModifier);  // band 19: not on this page
    EXPECT_EQ(graph->chosenSlot(), 11);
    EXPECT_EQ(QApplication::focusWidget(), graph);
    // Choosing points may raise edits of other origins, but none of them may be a User edit.
    EXPECT_TRUE(origins.empty() || userEdits() == 0);
}

TEST_F(GraphKeysTest, TheCrossoverPointMovesItsFrequencyOnlyAndAtTheLimitNothingIsSent)
{
    focusGraph();
    key(Qt::Key_1);
    // Two steps back from band 1: the LPF marker comes first, then the HPF marker.
    key(Qt::Key_Tab, Qt::ShiftModifier);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(graph->chosenSlot(), kHighPassMarkerSlot);
    h.tcp->clearWritten();
    const int steps = history.undoCount();
    // The crossover point has no gain or Q to move. Up, Down, Plus and Minus give no edit, no undo
    // step and no write.
    for (int k : {int(Qt::Key_Up), int(Qt::Key_Down), int(Qt::Key_Plus), int(Qt::Key_Minus)})
        key(k);
    EXPECT_EQ(userEdits(), 0);
    EXPECT_EQ(history.undoCount(), steps);
    h.settle();
    EXPECT_TRUE(h.writes().empty());

    QWidget* pane = graph->frequencyControl(kHighPassMarkerSlot);
    ASSERT_NE(pane, nullptr);
    const int address = deviceOf(pane);
    const int before = h.ctx.store().at(address);
    // Left is used unless the value is already 0, so the step never meets the bottom of the range.
    // If before = 0, the test sends Right and expects 1; if before = 7, it sends Left and expects
    // 6.
    key(before > 0 ? Qt::Key_Left : Qt::Key_Right);
    const int after = before > 0 ? before - 1 : 1;
    EXPECT_EQ(h.ctx.store().at(address), after);
    EXPECT_EQ(history.undoCount(), steps + 1);
    h.settle();
    EXPECT_EQ(writesTo(address), (std::vector<int> {after}));
}

TEST_F(GraphKeysTest, ABandStopsAtTheEndsOfItsRangesAndSendsNothingPastThem)
{
    focusGraph();
    key(Qt::Key_1);
    const int slot = graph->chosenSlot();
    QWidget* freq = graph->frequencyControl(slot);
    QWidget* gain = graph->gainControl(slot);
    ASSERT_NE(freq, nullptr);
    ASSERT_NE(gain, nullptr);
    const int fa = deviceOf(freq);
    const int ga = deviceOf(gain);
    // The control's kind decides the clamping range checked below.
    const int freqKind = BoundControl::of(freq).kind;
    const int gainKind = BoundControl::of(gain).kind;
    // Far past the top frequency and the highest gain, then once more.
    for (int i = 0; i < 60; ++i) {
        // Each round moves both fields up by a Shift step of 10.
        key(Qt::Key_Right, Qt::ShiftModifier);
        key(Qt::Key_Up, Qt::ShiftModifier);
    }
    const int topFreq = h.ctx.store().at(fa);
    const int topGain = h.ctx.store().at(ga);
    // ClampToKind checks the limit without naming it: the stored top is in range, and one unit
    // more clamps back to it.
    EXPECT_EQ(ClampToKind(freqKind, topFreq), topFreq);
    EXPECT_EQ(ClampToKind(freqKind, topFreq + 1), topFreq) << "the frequency stops at its kind's top";
    EXPECT_EQ(ClampToKind(gainKind, topGain + 1), topGain) << "the gain stops at its kind's top";
    h.settle();
    h.tcp->clearWritten();
    const int steps = history.undoCount();
    // At the top, single steps change nothing: the store stays the same, there is no new undo step
    // and nothing is written.
    key(Qt::Key_Right);
    key(Qt::Key_Up);
    EXPECT_EQ(h.ctx.store().at(fa), topFreq);
    EXPECT_EQ(h.ctx.store().at(ga), topGain);
    EXPECT_EQ(history.undoCount(), steps);
    h.settle();
    EXPECT_TRUE(h.writes().empty());
}

TEST_F(GraphKeysTest, AKeyHeldDownIsOneGestureAndOneHistoryStep)
{
    focusGraph();
    key(Qt::Key_1);
    const int address = deviceOf(graph->frequencyControl(0));
    const int before = h.ctx.store().at(address);
    const int steps = history.undoCount();
    int started = 0;
    QObject::connect(&h.ctx, &EditorContext::gestureStarted, &h.ctx, [&] { ++started; });
    // A held key: one press, repeats as press and release pairs, one release.
    const int direction = before < 300 ? 1 : -1;
    const Qt::Key k = direction > 0 ? Qt::Key_Right : Qt::Key_Left;
    // One real press, four auto-repeat release/press pairs (the last argument true marks the
    // repeats) and one real release. Each press steps once, so 1 + 4 presses give five steps.
    QTest::sendKeyEvent(QTest::Press, graph, k, QString(), Qt::NoModifier);
    for (int i = 0; i < 4; ++i) {
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(graph, &release);
        // An auto-repeat release must not end the gesture.
        EXPECT_TRUE(h.ctx.inGesture());
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(graph, &press);
    }
    QTest::sendKeyEvent(QTest::Release, graph, k, QString(), Qt::NoModifier);
    // Only the final, non-repeat release closes the gesture. So gestureStarted fired once, and the
    // whole hold is one undo step.
    EXPECT_FALSE(h.ctx.inGesture());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(h.ctx.store().at(address), before + 5 * direction);
    EXPECT_EQ(history.undoCount(), steps + 1);
    h.settle();
    // The queue keeps one write per address: the box ends at the last value.
    EXPECT_EQ(h.box.image().at(address), before + 5 * direction);
}

TEST_F(GraphKeysTest, AClickOnAPointFocusesTheGraphAndChoosesIt)
{
    // marker(3) is slot 3, band 4, so band 4's frequency edit becomes current.
    GraphMarker* m = graph->marker(3);
    const QPoint c(m->width() / 2, m->height() / 2);
    QTest::mousePress(m, Qt::LeftButton, Qt::NoModifier, c);
    QTest::mouseRelease(m, Qt::LeftButton, Qt::NoModifier, c);
    EXPECT_EQ(QApplication::focusWidget(), graph);
    EXPECT_EQ(graph->chosenSlot(), 3);
    // The wheel still steps the band's frequency edit.
    EXPECT_EQ(h.panels.edit().currentEdit(), h.w<QLineEdit>("MusFreEdit4"));
    // A click on an EQ edit of the page makes its band the chosen point.
    QTest::mouseClick(h.w<QLineEdit>("MusGainEdit6"), Qt::LeftButton);
    // MusGainEdit6 belongs to band 6, slot 5: choosing in the page's edits moves the graph's
    // choice too.
    EXPECT_EQ(graph->chosenSlot(), 5);
}

TEST_F(GraphKeysTest, AssistiveTechnologyHearsTheChosenPointAndItsValueChanges)
{
    std::vector<std::pair<QObject*, QAccessible::Event>> events;
    // The probe records the object and type of every accessible event raised while the test runs.
    SetAccessibleEventProbe([&events](QAccessibleEvent* e) { events.push_back({e->object(), e->type()}); });
    focusGraph();
    key(Qt::Key_1);
    events.clear();
    key(Qt::Key_Tab);
    GraphMarker* second = graph->marker(1);
    // Tabbing to slot 1 raises a Focus event for that marker's object.
    EXPECT_NE(std::find(events.begin(), events.end(), std::make_pair(static_cast<QObject*>(second), QAccessible::Focus)),
              events.end());
    QAccessibleInterface* g = QAccessible::queryAccessibleInterface(graph);
    ASSERT_NE(g, nullptr);
    // The graph reports itself as a Chart whose focus child is the chosen marker. The previously
    // chosen marker is no longer focused.
    EXPECT_EQ(g->role(), QAccessible::Chart);
    ASSERT_NE(g->focusChild(), nullptr);
    EXPECT_EQ(g->focusChild()->object(), second);
    EXPECT_TRUE(g->focusChild()->state().focused);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(graph->marker(0))->state().focused);
    events.clear();
    // Right moves band 2's frequency, which raises ValueChanged on its marker. The marker's value
    // interface then reports the entry's frequency within 0.5.
    key(Qt::Key_Right);
    EXPECT_NE(std::find(events.begin(), events.end(),
                        std::make_pair(static_cast<QObject*>(second), QAccessible::ValueChanged)),
              events.end());
    QAccessibleValueInterface* value = g->focusChild()->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_NEAR(value->currentValue().toDouble(), graph->entries()[1].frequency, 0.5);
    // Resetting the probe stops it from calling a lambda that holds a reference to events, a local
    // that dies at the end of the test.
    SetAccessibleEventProbe({});
}

TEST_F(GraphKeysTest, TheGraphTooltipFollowsTheLanguage)
{
    // The tooltip and the accessible name are read again after each language flag change; the
    // graph is not rebuilt between them.
    h.ctx.setLanguageFlag(LanguageEnglish);
    EXPECT_TRUE(graph->toolTip().contains(QStringLiteral("Tab / Shift+Tab: next / previous point")));
    EXPECT_EQ(graph->accessibleName(), QStringLiteral("EQ graph"));
    h.ctx.setLanguageFlag(LanguageChinese);
    EXPECT_TRUE(graph->toolTip().contains(QStringLiteral("下一个")));
    EXPECT_EQ(graph->accessibleName(), QStringLiteral("均衡曲线"));
}

} // namespace

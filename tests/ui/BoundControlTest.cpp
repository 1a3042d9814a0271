// The binding every bound control carries (address, value kind, role and
// choice index), read from the windows built as the program builds them;
// the Hint of a control holds a caption, never a number.

#include "WindowsHarness.h"

#include "ui/binding/BoundControl.h"
#include "ui/binding/Props.h"
#include "ui/widgets/FlatButton.h"

#include <QRegularExpression>

namespace {

// Packs module and slot into one address: A(8, 10) is 8 * 256 + 10 = 2058.
constexpr int A(int module, int slot) { return module * 256 + slot; }

struct BindingCase {
    const char* name;
    int address;
    ValueKind kind;
    ControlRole role;
    int index;
};

// The two band type cells share the address A(0, 10) and differ only by index (1 and 3); the
// trigger button and the trigger box share A(2, 1) and differ in role and kind.
TEST(BoundControl, RepresentativeControlsCarryTheirBinding)
{
    WindowsHarness h;
    const BindingCase cases[] = {
        {"MainMusLevelBar", A(8, 0), ValueKind(8), ControlRole::Value, 0},
        {"MainLdelayPane", A(8, 10), ValueKind(18), ControlRole::ValuePane, 0},
        {"MusPEQBtn1", A(0, 10), KindNone, ControlRole::BandTypeCell, 1},
        {"MusHSQBtn1", A(0, 10), KindNone, ControlRole::BandTypeCell, 3},
        {"DEQTYpeBelowBtn1", A(2, 1), KindNone, ControlRole::TriggerButton, 1},
        {"DEQTypeBox1", A(2, 1), KindItem, ControlRole::TriggerBox, 0},
        {"MainHPTypeBox", A(8, 16), KindNone, ControlRole::HighPassType, 0},
        {"MicLPTypeBox", A(3, 11), KindNone, ControlRole::LowPassType, 0},
        {"SysMusNormalVolBar", A(25, 1), KindNone, ControlRole::VolumeNormal, 0},
        {"SysMusStartVolBar", A(25, 7), KindNone, ControlRole::VolumeStart, 0},
        {"SysMicMaxVolBar", A(25, 3), KindNone, ControlRole::VolumeMax, 0},
        {"MusGainEdit3", A(0, 22), KindEqGain, ControlRole::Value, 0},
        {"MicQEdit1", A(3, 19), KindEqQ, ControlRole::Value, 0},
        {"AUXMUSBassMaxAddEdit", A(21, 31), KindAuxHighestGain, ControlRole::Value, 0},
        {"MainMusPhaseBtn", A(8, 1), KindNone, ControlRole::PhaseButton, 0},
        {"SysLRBtn2", A(30, 3), KindNone, ControlRole::ChoiceButton, 1},
    };
    for (const BindingCase& c : cases) {
        // Names the case in every failure inside this loop iteration.
        SCOPED_TRACE(c.name);
        QWidget* control = h.panels.table().widget(QString::fromLatin1(c.name));
        ASSERT_NE(control, nullptr);
        const BoundControl b = BoundControl::of(control);
        EXPECT_EQ(b.address, c.address);
        EXPECT_EQ(b.kind, c.kind);
        EXPECT_EQ(b.role, c.role);
        EXPECT_EQ(b.index, c.index);
    }
}

TEST(BoundControl, EveryBoundAddressIsTheTag)
{
    WindowsHarness h;
    int bound = 0;
    for (QWidget* w : h.window.findChildren<QWidget*>()) {
        const BoundControl b = BoundControl::of(w);
        // Trigger buttons and bindings with a negative address are skipped; every other bound
        // widget must carry its address as its Tag, and more than 500 must be found.
        if (!b.isBound() || b.role == ControlRole::TriggerButton || b.address < 0)
            continue;  // a trigger button's Tag is its item
        ++bound;
        EXPECT_EQ(b.address, Props::Tag(w)) << w->objectName().toStdString();
    }
    EXPECT_GT(bound, 500);
}

TEST(BoundControl, AnUnboundControlHasNoBinding)
{
    QWidget plain;
    EXPECT_FALSE(BoundControl::of(&plain).isBound());
    EXPECT_FALSE(BoundControl::of(nullptr).isBound());
    // setKind on a widget with no binding does not bind it; after attach, setKind replaces only
    // the kind and keeps the address.
    BoundControl::setKind(&plain, KindEqGain);
    EXPECT_FALSE(BoundControl::of(&plain).isBound());
    BoundControl::attach(&plain, {A(8, 0), ValueKind(8), ControlRole::ValuePane, 0});
    BoundControl::setKind(&plain, ValueKind(29));
    EXPECT_EQ(BoundControl::of(&plain).kind, ValueKind(29));
    EXPECT_EQ(BoundControl::of(&plain).address, A(8, 0));
}

TEST(BoundControl, NoHintHoldsABareNumber)
{
    WindowsHarness h;
    // Matches a bare integer with optional spaces and sign: " -12 " matches, while "12 dB" or a
    // caption does not.
    const QRegularExpression number(QStringLiteral("^\\s*-?\\d+\\s*$"));
    QList<QWidget*> all {&h.window};
    all += h.window.findChildren<QWidget*>();
    // The main window itself, its children, and the system, save, input and status windows with
    // all their children are checked.
    for (QWidget* top : {static_cast<QWidget*>(h.system), static_cast<QWidget*>(h.save),
                         static_cast<QWidget*>(h.input), static_cast<QWidget*>(h.status)}) {
        all += top;
        all += top->findChildren<QWidget*>();
    }
    for (QWidget* w : all) {
        const QString hint = Props::Hint(w);
        EXPECT_FALSE(number.match(hint).hasMatch()) << w->objectName().toStdString() << " Hint " << hint.toStdString();
    }
}

TEST(BoundControl, StateButtonsKeepTheirOwnState)
{
    // A default StateButton starts at state 0 and is off; toggle returns the new state, 1, and the
    // button is then on.
    StateButton phase;
    EXPECT_EQ(phase.state(), 0);
    EXPECT_FALSE(phase.isOn());
    EXPECT_EQ(phase.toggle(), 1);
    EXPECT_TRUE(phase.isOn());
    // A button built with ("静音", nullptr, 0) reads on at state 0 and off at state 1, and it has no
    // Hint.
    StateButton indicator(QStringLiteral("静音"), nullptr, 0);
    indicator.setState(1);
    EXPECT_FALSE(indicator.isOn());
    indicator.setState(0);
    EXPECT_TRUE(indicator.isOn());
    EXPECT_TRUE(Props::Hint(&indicator).isEmpty());
}

} // namespace

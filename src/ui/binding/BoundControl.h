#pragma once
// The binding of one control: the parameter it stands for (address), how
// its value is limited and shown (kind) and what the control does with it
// (role, and for a member of a choice its index).  The page builder attaches
// it once to every control it binds; a handler that serves many controls
// finds its parameter through the sender's binding.
//
// The binding lives on the control itself, as a dynamic property holding
// this value type, rather than in a side table of ControlBindingTable: it is
// then born and dies with the widget (no stale pointer can outlive a closed
// panel), controls outside the table (the input panel's gain pane, the
// master volume bars) carry one too, and reading it needs nothing but the
// control.  Tag stays the given name of the address; the builder sets both.
//
// The kind of a few panes and bars changes with the output on screen (a sub
// output narrows the crossovers), and so does the address of the right
// channel controls: setKind and setAddress rewrite them in place.

#include "model/ValueScales.h"

#include <QMetaType>

class QObject;

enum class ControlRole : unsigned char {
    None,             // not bound
    Value,            // edits its parameter: a value bar, an EQ edit, a combo box
    ValuePane,        // shows its parameter's value as text
    BandGainBar,      // the vertical bar that mirrors an EQ gain edit
    BandTypeBox,      // the hidden combo box of a band's type (its cells choose)
    BandTypeCell,     // one of a band's four type labels: item `index`
    TriggerBox,       // the hidden combo box of a dynamic EQ trigger
    TriggerButton,    // one of a dynamic EQ trigger's three buttons: item `index`
    StepButtons,      // spin buttons that step their parameter up and down
    HighPassType,     // the filter type box of a high-pass crossover
    LowPassType,      // the filter type box of a low-pass crossover
    LinkBox,          // an "ON"/"OFF" link box
    ChoiceButton,     // one of a two-button choice: value `index`
    PhaseButton,      // a phase state button: on when the stored value is not 0
    StateIndicator,   // an indicator state button: on when the stored value is 0
    VolumeNormal,     // a master volume bar
    VolumeStart,      // a start-up volume bar
    VolumeMax,        // a maximum volume bar (limits the other two)
};

struct BoundControl {
    int address = -1;           // template address (module * 256 + slot); -1: none
    ValueKind kind = KindNone;  // how the value is limited and shown
    ControlRole role = ControlRole::None;
    int index = 0;              // the member of a choice (cells, buttons)

    bool isBound() const { return role != ControlRole::None; }
    bool operator==(const BoundControl&) const = default;

    // The binding of `o` (an unbound one for null or an unbound control).
    static BoundControl of(const QObject* o);
    // Attaches (or replaces) the binding of `o`.
    static void attach(QObject* o, const BoundControl& binding);
    // Changes the kind of a bound control; an unbound control stays unbound.
    static void setKind(QObject* o, ValueKind kind);
    // Moves a bound control to another address (with its Tag: the right
    // channel controls follow the output pair on screen).
    static void setAddress(QObject* o, int address);
};

Q_DECLARE_METATYPE(BoundControl)

/*
 * Gives Qt's accessibility layer an interface for each painted control: the factory matches the
 * object against the custom widget classes and wraps it in a QAccessibleWidget subclass that
 * reports role, name, value, state and actions from the widget's own getters. The interfaces keep
 * no state of their own and read the widget through widget() on every query, so a new caption,
 * choice or value shows at the next query. The factory is registered once through a function-local
 * static. ReportAccessibleEvent shows each event to an optional probe before handing it to Qt.
 */
#include "ui/access/AccessibleWidgets.h"

#include "ui/graph/GraphImage.h"
#include "ui/graph/GraphMarker.h"
#include "ui/binding/Props.h"
#include "ui/widgets/ChoiceLabel.h"
#include "ui/widgets/FlatButton.h"
#include "ui/widgets/ParamBar.h"
#include "ui/widgets/TypeBox.h"
#include "ui/widgets/ValuePane.h"

#include <QAccessibleValueInterface>
#include <QAbstractItemView>
#include <QAccessibleWidget>

namespace {

// The accessible name the control was given, else its caption.
QString NameOr(const QWidget* w, const QString& caption)
{
    const QString name = w->accessibleName();
    // An empty accessible name, as before any name is set, falls back on the caption, so the
    // control reads its text until it is named.
    return name.isEmpty() ? caption : name;
}

// The Value text is the bar's own formatted value text, while the value interface below exposes
// the raw integer, the range and the step.
class AccessibleBar : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleBar(ParamBar* bar) : QAccessibleWidget(bar, QAccessible::Slider) {}

    ParamBar* bar() const { return static_cast<ParamBar*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return bar()->valueText();
        return QAccessibleWidget::text(t);
    }

    // QAccessibleWidget only answers for its own interface types, so without this override a
    // reader would not find the value interface this class derives from.
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QVariant currentValue() const override { return bar()->value(); }
    // A reader setting the value moves the bar as the user would.
    void setCurrentValue(const QVariant& value) override { bar()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return bar()->singleStep(); }
};

// Both Value and Name can come from the pane's text, so an unnamed pane reads its value as its
// name.
class AccessiblePane : public QAccessibleWidget {
public:
    explicit AccessiblePane(ValuePane* pane) : QAccessibleWidget(pane, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        auto* pane = static_cast<ValuePane*>(widget());
        if (t == QAccessible::Value)
            return pane->text();
        if (t == QAccessible::Name)
            return NameOr(pane, pane->text());
        return QAccessibleWidget::text(t);
    }
};

class AccessibleButton : public QAccessibleWidget {
public:
    // The role is chosen once, when the interface is made: a drop-down button when Props::Pair
    // reports a pair for this button, a push button otherwise.
    explicit AccessibleButton(FlatButton* button)
        : QAccessibleWidget(button, Props::Pair(button) ? QAccessible::ButtonDropDown : QAccessible::Button)
    {
    }

    FlatButton* button() const { return static_cast<FlatButton*>(widget()); }
    // State buttons and marked buttons (the chosen member of a group) read
    // as toggle buttons.
    bool toggles() const { return qobject_cast<StateButton*>(button()) || button()->isMarked(); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return NameOr(button(), button()->text());
        return QAccessibleWidget::text(t);
    }

    // Pressed follows isDown on every query; checkable and checked are set only for toggling
    // buttons, and hasPopup only for paired ones.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->isDown();
        if (toggles()) {
            s.checkable = true;
            s.checked = button()->isOn();
        }
        if (Props::Pair(button()))
            s.hasPopup = true;
        return s;
    }

    // Press is offered only while the button is enabled, and it is listed before the base actions.
    QStringList actionNames() const override
    {
        QStringList names;
        if (button()->isEnabled())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        // The enabled check is repeated because a reader can ask for an action by name without
        // asking for the list first.
        if (action == pressAction() && button()->isEnabled())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }
};

// The role is passed to the constructor and also overridden in role(), so a label that becomes a
// choice, or stops being one, reports the right role at the next query.
class AccessibleChoice : public QAccessibleWidget {
public:
    explicit AccessibleChoice(ChoiceLabel* label)
        : QAccessibleWidget(label, label->isChoice() ? QAccessible::RadioButton : QAccessible::StaticText)
    {
    }

    ChoiceLabel* label() const { return static_cast<ChoiceLabel*>(widget()); }

    QAccessible::Role role() const override
    {
        return label()->isChoice() ? QAccessible::RadioButton : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return NameOr(label(), label()->text());
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (label()->isChoice()) {
            s.checkable = true;
            s.checked = label()->isChosen();
        }
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (label()->isChoice() && label()->isEnabled())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        // Emitting clicked runs the same slots as a click on the label, with no mouse event.
        if (action == pressAction() && label()->isChoice() && label()->isEnabled())
            emit label()->clicked();
        else
            QAccessibleWidget::doAction(action);
    }
};

// A point of the EQ graph: a slider whose value is the point's frequency
// in hertz (read only; its text names frequency, gain and Q).  While the
// graph has the keyboard focus the chosen point is the focused one.
class AccessibleMarker : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleMarker(GraphMarker* marker) : QAccessibleWidget(marker, QAccessible::Slider) {}

    GraphMarker* marker() const { return static_cast<GraphMarker*>(widget()); }
    // This is null when the marker's parent is not a GraphImage; every caller checks for that.
    GraphImage* graph() const { return qobject_cast<GraphImage*>(marker()->parentWidget()); }
    const GraphEntry* entry() const
    {
        const GraphImage* g = graph();
        // A slot with no entry gives -1 here, so entry() is null and currentValue reads 0.0.
        const int e = g ? g->entryOfSlot(marker()->slot()) : -1;
        return e >= 0 ? &g->entries()[size_t(e)] : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return marker()->valueText();
        if (t == QAccessible::Name)
            return NameOr(marker(), MarkerName(marker()->slot()));
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const GraphImage* g = graph();
        // Focused is set only for the chosen point, and only while the graph holds the keyboard
        // focus; focusable follows the graph's focus policy, not the marker's.
        const bool chosen = g && g->chosenSlot() == marker()->slot();
        s.focusable = g && g->focusPolicy() != Qt::NoFocus;
        s.focused = chosen && g->hasFocus();
        s.selectable = true;
        s.selected = chosen;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QVariant currentValue() const override
    {
        const GraphEntry* e = entry();
        return e ? QVariant(e->frequency) : QVariant(0.0);
    }
    void setCurrentValue(const QVariant&) override {}  // moved by the keys or the mouse only
    // The range is fixed at 20 to 20000 hertz with a zero step, whatever the entry holds.
    QVariant maximumValue() const override { return 20000.0; }
    QVariant minimumValue() const override { return 20.0; }
    QVariant minimumStepSize() const override { return 0.0; }
};

// The graph image: a chart whose focused child, while it has the keyboard
// focus, is the chosen point.  Its description lists the keys.
class AccessibleGraph : public QAccessibleWidget {
public:
    explicit AccessibleGraph(GraphImage* graph) : QAccessibleWidget(graph, QAccessible::Chart) {}

    GraphImage* graph() const { return static_cast<GraphImage*>(widget()); }

    // When the graph has the focus and a point is chosen, that point's interface is the focused
    // child; with no chosen point (-1) or no focus, the base answer stands.
    QAccessibleInterface* focusChild() const override
    {
        const int slot = graph()->chosenSlot();
        if (graph()->hasFocus() && slot >= 0)
            return QAccessible::queryAccessibleInterface(graph()->marker(slot));
        return QAccessibleWidget::focusChild();
    }
};

// A combo box named by its parameter: the standard one on this platform
// reads the chosen item as the name.  The list is its one child.
class AccessibleTypeBox : public QAccessibleWidget {
public:
    explicit AccessibleTypeBox(TypeBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    TypeBox* box() const { return static_cast<TypeBox*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->currentText();
        if (t == QAccessible::Name)
            return NameOr(box(), box()->currentText());
        return QAccessibleWidget::text(t);
    }

    // childCount, child and indexOfChild must agree: there is one child at index 0, and only while
    // the box has a view.
    int childCount() const override { return box()->view() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && box()->view() ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && box()->view() && child->object() == box()->view() ? 0 : -1;
    }

    // Expanded follows whether the list view is visible right now.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.hasPopup = true;
        s.expandable = true;
        s.expanded = box()->view() && box()->view()->isVisible();
        return s;
    }

    QStringList actionNames() const override
    {
        // Show menu and press both open the list.
        return QStringList {showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }
};

} // namespace

// A null object or a non-widget gets null, and so does any class not tested here, which leaves Qt
// to choose its default interface. The first cast that matches wins.
QAccessibleInterface* AccessibleWidgetFactory(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (auto* bar = qobject_cast<ParamBar*>(object))
        return new AccessibleBar(bar);
    if (auto* pane = qobject_cast<ValuePane*>(object))
        return new AccessiblePane(pane);
    if (auto* button = qobject_cast<FlatButton*>(object))
        return new AccessibleButton(button);
    if (auto* label = qobject_cast<ChoiceLabel*>(object))
        return new AccessibleChoice(label);
    if (auto* marker = qobject_cast<GraphMarker*>(object))
        return new AccessibleMarker(marker);
    if (auto* graph = qobject_cast<GraphImage*>(object))
        return new AccessibleGraph(graph);
    if (auto* box = qobject_cast<TypeBox*>(object))
        return new AccessibleTypeBox(box);
    return nullptr;
}

void InstallAccessibleWidgets()
{
    // A function-local static is initialised only once, even with concurrent callers, so every
    // control can call this and the factory is installed a single time.
    static const bool installed = [] {
        QAccessible::installFactory(&AccessibleWidgetFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

namespace {
// The probe lives in a function-local static, so it exists before its first use; an empty function
// means no probe.
AccessibleEventProbe& Probe()
{
    static AccessibleEventProbe probe;
    return probe;
}
} // namespace

void ShowAccessibleEventToProbe(QAccessibleEvent* event)
{
    // An empty std::function tests false, so no call is made while no probe is set.
    if (Probe())
        Probe()(event);
}

void ReportAccessibleEvent(QAccessibleEvent* event)
{
    // The probe sees the event before Qt does, including events Qt drops because no assistive
    // technology is listening.
    ShowAccessibleEventToProbe(event);
    QAccessible::updateAccessibility(event);
}

void SetAccessibleEventProbe(AccessibleEventProbe probe)
{
    // Passing an empty function removes the probe.
    Probe() = std::move(probe);
}

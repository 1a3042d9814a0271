/*
 * Filters application-wide key and wheel events for one main window. A key press is handled once,
 * at its first delivery, and only when no Ctrl, Alt or Meta is held. handleKey then turns it into
 * a volume step or a spectrum pause, but only while the focused widget lets letters through, and
 * the key is never consumed. A wheel turn is taken over only while the view state's WheelStepArmed
 * flag is set; it steps the current edit and swallows the event. Both paths ignore objects outside
 * the window given at construction.
 */
#include "ui/shell/KeyShortcuts.h"

#include "editor/EditorContext.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/edit/EditPath.h"
#include "ui/graph/GraphImage.h"
#include "ui/widgets/EqEdit.h"
#include "ui/widgets/ParamBar.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWheelEvent>

namespace {

// The sources of the system volume bars (ControlBindingTable::volumes).
constexpr int kMusicVolume = 0;
constexpr int kMicVolume = 1;
constexpr int kEffectVolume = 2;

} // namespace

KeyShortcuts::KeyShortcuts(ChannelPanels& panels, QWidget* window, QObject* parent)
    : QObject(parent), m_panels(panels), m_window(window)
{
}

// A null focus allows letters. Of the line edits, only the two hidden holders named here allow
// them. An editable combo box, a spin box or a text editor blocks them, and any other widget
// allows them.
bool KeyShortcuts::LettersAllowedWith(const QWidget* focus)
{
    if (!focus)
        return true;
    if (qobject_cast<const EqEdit*>(focus))
        return true;
    if (auto* edit = qobject_cast<const QLineEdit*>(focus)) {
        // The hidden focus holders take no text of their own.
        const QString name = edit->objectName();
        return name == QLatin1String("Examplexx") || name == QLatin1String("Example");
    }
    if (auto* box = qobject_cast<const QComboBox*>(focus))
        return !box->isEditable();
    return !qobject_cast<const QAbstractSpinBox*>(focus) && !qobject_cast<const QTextEdit*>(focus)
           && !qobject_cast<const QPlainTextEdit*>(focus);
}

bool KeyShortcuts::inWindow(QObject* o) const
{
    auto* w = qobject_cast<QWidget*>(o);
    // False once the window is gone, because the QPointer is then null. Also false for a widget
    // whose top-level window is a different one.
    return w && m_window && w->window() == m_window;
}

void KeyShortcuts::stepBar(int source, int delta)
{
    // A source with no bar bound is skipped.
    if (ParamBar* bar = m_panels.table().volumes[size_t(source)].normal)
        bar->setValue(bar->value() + delta);  // clamped to the bar's range
}

bool KeyShortcuts::handleKey(int key)
{
    switch (key) {
    case Qt::Key_Q: stepBar(kMusicVolume, 1); return true;
    case Qt::Key_A: stepBar(kMusicVolume, -1); return true;
    case Qt::Key_W: stepBar(kMicVolume, 1); return true;
    case Qt::Key_S: stepBar(kMicVolume, -1); return true;
    case Qt::Key_E: stepBar(kEffectVolume, 1); return true;
    case Qt::Key_D: stepBar(kEffectVolume, -1); return true;
    case Qt::Key_P:
        if (m_graph)
            m_graph->toggleSpectrumPaused();
        return true;
    default: return false;
    }
}

bool KeyShortcuts::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (!inWindow(watched))
            break;
        // A key travels up the parents when a widget ignores it; act on its
        // first delivery only.
        QWidget* focus = QApplication::focusWidget();
        // With a focus widget, only the delivery to that widget counts; with none, only the
        // delivery to the window itself. Either way each press runs handleKey once.
        if (focus ? watched != focus : watched != m_window)
            break;
        auto* key = static_cast<QKeyEvent*>(event);
        // Shift is not checked, so both letter cases reach handleKey.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            break;
        if (LettersAllowedWith(focus))
            handleKey(key->key());
        break;  // the focused widget still sees the key
    }
    case QEvent::Wheel: {
        if (!inWindow(watched) || !m_panels.context().viewState().WheelStepArmed)
            break;
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta > 0)
            m_panels.edit().CommitEditText(kStepUp);
        else if (delta < 0)
            m_panels.edit().CommitEditText(kStepDown);
        // The event is consumed even when the vertical delta is zero, e.g. a purely horizontal
        // turn, which steps nothing.
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

/*
 * Decides, for each left press inside a borderless window, whether the press belongs to a control
 * or starts a move or a resize, and carries out the move or resize. WindowFrame works as an event
 * filter that may watch the window and its children, and presses from other windows are ignored.
 * press() classifies the press using ControlUnder and HitTestFrame. Mouse moves then either drive
 * moveByHand while a hand-run mode is active or update the resize cursor, and a release ends the
 * mode. The mode, the press point, the start geometry and the edges are the state kept between
 * these events.
 */
#include "ui/shell/WindowFrame.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

namespace {

// Signals that make a label or a picture a control once someone listens.
constexpr const char* kGestureSignals[] = {"clicked", "doubleClicked", "pressed", "released", "activated"};

// QObject::isSignalConnected is protected; a pointer to it taken through a
// derived class may be called on any object.
struct SignalProbe : QObject {
    // Returns whether at least one receiver is connected to signal m of o.
    static bool connected(const QObject* o, const QMetaMethod& m)
    {
        constexpr auto probe = &SignalProbe::isSignalConnected;
        return (o->*probe)(m);
    }
};

// methodCount includes inherited methods, so signals declared by base classes count too. Matching
// is by name only, so any overload of a listed signal qualifies.
bool ListensToGestures(const QWidget* w)
{
    const QMetaObject* mo = w->metaObject();
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() != QMetaMethod::Signal)
            continue;
        for (const char* name : kGestureSignals)
            if (m.name() == name && SignalProbe::connected(w, m))
                return true;
    }
    return false;
}

} // namespace

// A focus policy with ClickFocus set also covers StrongFocus and WheelFocus, since both include
// that bit. Only then are the widget's signals scanned.
bool IsPressControl(const QWidget* w)
{
    if (!w)
        return false;
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSlider*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTabBar*>(w))
        return true;
    if (w->focusPolicy() & Qt::ClickFocus)
        return true;
    return ListensToGestures(w);
}

// Walks from the deepest child under the point up to, but not including, the window. The first
// enabled control wins. A disabled control is passed over so an enabled ancestor may still claim
// the press. A spot with no child yields null.
QWidget* ControlUnder(QWidget* window, QPoint local)
{
    if (!window)
        return nullptr;
    for (QWidget* w = window->childAt(local); w && w != window; w = w->parentWidget())
        if (w->isEnabled() && IsPressControl(w))
            return w;
    return nullptr;
}

WindowFrame::WindowFrame(QWidget* window, std::function<bool()> maximised, QObject* parent)
    : QObject(parent), m_window(window), m_maximised(std::move(maximised))
{
    // Mouse tracking makes the window receive moves with no button held, which updateCursor needs.
    if (m_window)
        m_window->setMouseTracking(true);
}

bool WindowFrame::press(QObject* watched, QMouseEvent* e)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!m_window || !w || w->window() != m_window || e->button() != Qt::LeftButton)
        return false;
    // The press is mapped from global coordinates because watched may be a child with its own
    // local frame.
    const QPoint local = m_window->mapFromGlobal(e->globalPosition().toPoint());
    // A press on a control is that control's, even one that lets the press
    // through to the window (a label that reacts to clicks, a picture that
    // takes double clicks): neither a move nor a resize may take it.
    if (ControlUnder(m_window, local))
        return false;
    const FrameHit hit = HitTestFrame(m_window->size(), local, m_maximised && m_maximised());
    QWindow* handle = m_window->windowHandle();
    if (hit != FrameHit::Caption) {
        m_edges = EdgesOf(hit);
        // startSystemResize returns false when the platform cannot do it. Only then is the start
        // state recorded for moveByHand. The press is consumed either way.
        if (!(handle && handle->startSystemResize(m_edges))) {
            m_mode = Mode::Resize;
            m_pressGlobal = e->globalPosition().toPoint();
            m_startGeometry = m_window->geometry();
        }
        return true;
    }
    // Caption: only a spot no child took, that is the press reached the window.
    if (watched != m_window)
        return false;
    // While maximised, a caption press is swallowed without moving the window.
    if (m_maximised && m_maximised())
        return true;
    if (!(handle && handle->startSystemMove())) {
        m_mode = Mode::Move;
        m_pressGlobal = e->globalPosition().toPoint();
        m_startGeometry = m_window->geometry();
    }
    return true;
}

void WindowFrame::moveByHand(QPoint global)
{
    // The offset is always measured from the original press and applied to the start geometry, so
    // rounding does not build up over many moves.
    const QPoint d = global - m_pressGlobal;
    if (m_mode == Mode::Move) {
        m_window->move(m_startGeometry.topLeft() + d);
        return;
    }
    QRect g = m_startGeometry;
    const QSize min = m_window->minimumSize();
    // Each dragged edge is clamped to keep the minimum size. Example: start left 100, right 899,
    // minimum width 600. The left edge can go no further than 899 − 600 + 1 = 300, so a drag of
    // +250 stops at 300 and leaves the width at 600.
    if (m_edges & Qt::LeftEdge)
        g.setLeft(std::min(g.left() + d.x(), g.right() - min.width() + 1));
    if (m_edges & Qt::RightEdge)
        g.setRight(std::max(g.right() + d.x(), g.left() + min.width() - 1));
    if (m_edges & Qt::TopEdge)
        g.setTop(std::min(g.top() + d.y(), g.bottom() - min.height() + 1));
    if (m_edges & Qt::BottomEdge)
        g.setBottom(std::max(g.bottom() + d.y(), g.top() + min.height() - 1));
    m_window->setGeometry(g);
}

void WindowFrame::updateCursor(FrameHit hit)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (hit) {
    case FrameHit::BottomRight: shape = Qt::SizeFDiagCursor; break;
    case FrameHit::BottomLeft: shape = Qt::SizeBDiagCursor; break;
    case FrameHit::Top:
    case FrameHit::Bottom: shape = Qt::SizeVerCursor; break;
    case FrameHit::Left:
    case FrameHit::Right: shape = Qt::SizeHorCursor; break;
    case FrameHit::Caption: break;
    }
    // unsetCursor is called only after this object set a cursor, not on every move over the
    // caption.
    if (shape == Qt::ArrowCursor) {
        if (m_cursorSet) {
            m_window->unsetCursor();
            m_cursorSet = false;
        }
    } else {
        m_window->setCursor(shape);
        m_cursorSet = true;
    }
}

bool WindowFrame::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (press(watched, static_cast<QMouseEvent*>(event)))
            return true;
        break;
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // While a hand-run move or resize is active, every move is consumed, whichever object it
        // came from.
        if (m_mode != Mode::None && m_window) {
            moveByHand(e->globalPosition().toPoint());
            return true;
        }
        // The cursor follows the frame only for moves on the window itself with no button held.
        if (watched == m_window && e->buttons() == Qt::NoButton)
            updateCursor(HitTestFrame(m_window->size(), e->position().toPoint(), m_maximised && m_maximised()));
        break;
    }
    case QEvent::MouseButtonRelease:
        // When the window system ran the move, the mode stayed None and the release passes on
        // unchanged.
        if (m_mode != Mode::None) {
            m_mode = Mode::None;
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

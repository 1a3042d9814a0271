/*
 * Drives the EQ graph from the keyboard. A window-wide Ctrl+G shortcut and an event filter on the
 * graph image turn keys into choosing a point, stepping its values or leaving the graph. Choosing
 * goes through GraphPointEditing::choosePoint and stepping through stepPoint, so keys follow the
 * same rules and commit as the mouse. The first, non-repeat press of a step key opens one editor
 * gesture. The matching key release, a focus loss, leave or destruction closes it. The
 * focusChanged watcher and the reason stored by the filter's FocusIn case together decide where
 * Esc returns and when a screen reader is told of the focus.
 */
#include "ui/graph/GraphKeyboard.h"

#include "common/BilingualTexts.h"
#include "editor/EditorContext.h"
#include "model/ModuleLayout.h"
#include "ui/access/AccessibleWidgets.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/graph/GraphImage.h"
#include "ui/graph/GraphMarker.h"
#include "ui/graph/GraphPointEditing.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QShortcut>

namespace {

constexpr int kLargeStep = 10;  // Shift with an arrow

// The band a digit key stands for (1..20), or 0.
int BandOfDigit(const QKeyEvent* key)
{
    const int k = key->key();
    if (k < Qt::Key_0 || k > Qt::Key_9)
        return 0;
    // Key_0 counts as 10, so the top row reads 1..9 then 0, and Alt adds 10: Alt+3 gives 13 and
    // Alt+0 gives 20. Any other key gives 0, which callers read as no band.
    const int n = k == Qt::Key_0 ? 10 : k - Qt::Key_0;
    return key->modifiers() & Qt::AltModifier ? n + 10 : n;
}

} // namespace

GraphKeyboard::GraphKeyboard(ChannelPanels& panels, GraphImage& image, GraphPointEditing& editing, QObject* parent)
    : QObject(parent), m_panels(panels), m_image(image), m_editing(editing)
{
    InstallAccessibleWidgets();
    m_shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), &image);
    m_shortcut->setObjectName(QStringLiteral("GraphFocusShortcut"));
    // WindowShortcut lets Ctrl+G fire from any widget of the image's window, not only while the
    // image has the focus.
    m_shortcut->setContext(Qt::WindowShortcut);
    connect(m_shortcut, &QShortcut::activated, this, &GraphKeyboard::focusGraph);
    // The filter sees the image's shortcut-override, key and focus events before the image does.
    image.installEventFilter(this);
    // A new chosen point is announced as the focused child only while the graph has the focus.
    connect(&image, &GraphImage::chosenChanged, this, [this] {
        if (m_image.hasFocus())
            reportFocus();
    });
    // Where the focus came from: Esc goes back there.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Only a move into the image from another widget of the same window is recorded. A
        // focus-in for OtherFocusReason is the pass back from a band's edit made by choose;
        // recording it would make Esc return to that edit.
        if (now != &m_image || !old || old == &m_image || old->window() != m_image.window()
            || m_focusInReason == Qt::OtherFocusReason)
            return;
        m_returnTo = old;
    });
    connect(&panels.context(), &EditorContext::languageChanged, this, &GraphKeyboard::translate);
    translate();
}

// Closing an open hold here keeps beginGesture and endGesture paired if this object is destroyed
// while a key is held.
GraphKeyboard::~GraphKeyboard() { closeHold(); }

void GraphKeyboard::translate()
{
    const int lang = m_panels.context().languageFlag();
    m_image.setToolTip(KeyTexts::GraphKeys.pick(lang));
    m_image.setAccessibleName(KeyTexts::Graph.pick(lang));
    m_image.setAccessibleDescription(KeyTexts::GraphKeys.pick(lang));
}

QList<int> GraphKeyboard::points() const
{
    QList<int> out;
    // Slots 0..21 are the 20 bands and then HPF and LPF, so the list's order is the Tab order.
    // Hidden markers are skipped.
    for (int slot = 0; slot < 22; ++slot) {
        const GraphMarker* m = m_image.marker(slot);
        if (m && !m->isHidden())
            out << slot;
    }
    return out;
}

void GraphKeyboard::focusGraph()
{
    if (!m_image.isVisible() || !m_image.isEnabled())
        return;
    // ShortcutFocusReason is not OtherFocusReason, so the previous widget becomes the Esc target
    // and the FocusIn case announces the focus.
    m_image.setFocus(Qt::ShortcutFocusReason);
    if (m_image.chosenSlot() >= 0)
        return;
    // The band the page highlighted last, else the first point.
    const int kind = PanelKindOf(m_panels.context().selection().PanelModule);
    // SelectedBand is read only for kinds 0..8; any other kind falls back to slot 0. The band is
    // taken only if its marker is visible.
    const int band = kind >= 0 && kind < 9 ? m_panels.context().viewState().SelectedBand[size_t(kind)] : 0;
    const QList<int> all = points();
    if (all.contains(band))
        choose(band);
    else if (!all.isEmpty())
        choose(all.first());
}

void GraphKeyboard::choose(int slot)
{
    // The band's edit takes the focus as a click on it would; the keys stay
    // with the graph.
    const bool had = m_image.hasFocus();
    m_editing.choosePoint(slot);
    // choosePoint may move the focus to a band edit through its click handler. Taking it back with
    // OtherFocusReason keeps the keys with the graph, leaves the Esc target unchanged and makes no
    // FocusIn report.
    if (had && !m_image.hasFocus())
        m_image.setFocus(Qt::OtherFocusReason);
}

void GraphKeyboard::chooseNext(int direction)
{
    const QList<int> all = points();
    if (all.isEmpty())
        return;
    const int at = all.indexOf(m_image.chosenSlot());
    int next = 0;
    // A chosen slot that is not in the list starts at the first point going forward or at the last
    // going back.
    if (at < 0)
        next = direction > 0 ? 0 : int(all.size()) - 1;
    else
        next = (at + direction + int(all.size())) % int(all.size());
    choose(all[next]);
}

void GraphKeyboard::openHold(int key)
{
    // A second key pressed during a hold opens no gesture of its own; only the first key's release
    // closes the hold.
    if (m_heldKey != 0)
        return;
    m_heldKey = key;
    m_panels.context().beginGesture();
}

void GraphKeyboard::closeHold()
{
    if (m_heldKey == 0)
        return;
    m_heldKey = 0;
    m_panels.context().endGesture();
}

void GraphKeyboard::step(int frequencySteps, int gainSteps, int qSteps, const QKeyEvent* key)
{
    // With nothing chosen, the first arrow press both chooses the first point and steps it.
    if (m_image.chosenSlot() < 0)
        chooseNext(1);
    const int slot = m_image.chosenSlot();
    if (slot < 0)
        return;
    // Auto-repeats fall inside the gesture the first press opened, so a whole hold is one history
    // step.
    if (!key->isAutoRepeat())
        openHold(key->key());
    // Nothing is announced when stepPoint refuses, for example when the value is already at its
    // limit.
    if (!m_editing.stepPoint(slot, frequencySteps, gainSteps, qSteps))
        return;
    if (GraphMarker* marker = m_image.marker(slot)) {
        QAccessibleValueChangeEvent changed(marker, marker->valueText());
        ReportAccessibleEvent(&changed);
    }
}

void GraphKeyboard::leave()
{
    closeHold();
    QWidget* back = m_returnTo;
    // The QPointer becomes null once the old widget is destroyed. The widget must also still be
    // shown, enabled, focusable and in the same window.
    if (back && back->isVisible() && back->isEnabled() && back->window() == m_image.window()
        && back->focusPolicy() != Qt::NoFocus) {
        back->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Nothing to go back to: the next control of the window.
    QWidget* next = m_image.nextInFocusChain();
    // The walk skips the image's own children (the markers) and stops after one full circle back
    // to the image.
    while (next && next != &m_image) {
        if (next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)
            && next->window() == m_image.window() && next->parentWidget() != &m_image) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
        next = next->nextInFocusChain();
    }
}

bool GraphKeyboard::isGraphKey(const QKeyEvent* key) const
{
    // Stripping Shift and the keypad flag lets Shift+arrows, Shift+Tab, a '+' typed with Shift and
    // the keypad keys all match. Any other modifier, such as Ctrl on an arrow, leaves the key to
    // the rest of the window.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return mods == Qt::NoModifier || mods == Qt::ControlModifier;
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return mods == Qt::NoModifier;
    default:
        return BandOfDigit(key) > 0 && (mods == Qt::NoModifier || mods == Qt::AltModifier);
    }
}

bool GraphKeyboard::handleKey(QKeyEvent* key)
{
    if (!isGraphKey(key))
        return false;
    const bool control = key->modifiers() & Qt::ControlModifier;
    // Shift multiplies only the frequency and gain steps; Q always moves by one.
    const int n = key->modifiers() & Qt::ShiftModifier ? kLargeStep : 1;
    switch (key->key()) {
    case Qt::Key_Escape: leave(); return true;
    case Qt::Key_Tab:
        if (control)
            leave();
        else
            chooseNext(key->modifiers() & Qt::ShiftModifier ? -1 : 1);
        return true;
    case Qt::Key_Backtab:
        if (control)
            leave();
        else
            chooseNext(-1);
        return true;
    case Qt::Key_Left: step(-n, 0, 0, key); return true;
    case Qt::Key_Right: step(n, 0, 0, key); return true;
    case Qt::Key_Up: step(0, n, 0, key); return true;
    case Qt::Key_Down: step(0, -n, 0, key); return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal: step(0, 0, 1, key); return true;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: step(0, 0, -1, key); return true;
    default: {
        // A digit for a band the page lacks is still consumed, doing nothing. Alt+0 gives slot 19.
        const int slot = BandOfDigit(key) - 1;
        if (points().contains(slot) && slot < 20)
            choose(slot);
        return true;
    }
    }
}

void GraphKeyboard::reportFocus()
{
    const int slot = m_image.chosenSlot();
    // With a point chosen, its marker is the focused object; otherwise it is the image itself.
    QObject* target = slot >= 0 ? static_cast<QObject*>(m_image.marker(slot)) : &m_image;
    QAccessibleEvent focus(target, QAccessible::Focus);
    ReportAccessibleEvent(&focus);
}

bool GraphKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_image)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The graph's keys are the graph's while it has the focus.
        auto* key = static_cast<QKeyEvent*>(event);
        if (isGraphKey(key)) {
            // Accepting the override makes Qt deliver the key to the image as a KeyPress instead
            // of firing a window shortcut, such as a digit key of the EQ edits.
            key->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress:
        if (handleKey(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only the real release of the key that opened the hold ends it; auto-repeat releases
        // arrive between repeats.
        if (!key->isAutoRepeat() && key->key() == m_heldKey)
            closeHold();
        break;
    }
    case QEvent::FocusIn:
        m_focusInReason = static_cast<QFocusEvent*>(event)->reason();
        // The pass back from a band's edit stays silent; every other way in is announced.
        if (m_focusInReason != Qt::OtherFocusReason)
            reportFocus();
        break;
    case QEvent::FocusOut:
        closeHold();  // a key held down ends its step where the focus leaves
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

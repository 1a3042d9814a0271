/*
 * Paints the flat skinned button and its two-state variant. FlatButton keeps a marked flag, an
 * inactive flag and an optional caption colour, and repaints when they change. paintEvent asks the
 * virtual lookOn for the on look, and StateButton answers it by comparing its own state with its
 * on state. Both report an accessible checked change only when that on look flips.
 */
#include "ui/widgets/FlatButton.h"

#include "ui/access/AccessibleWidgets.h"
#include "ui/widgets/FocusMark.h"
#include "ui/widgets/Palette.h"

#include <QAccessible>
#include <QPainter>

namespace {

// Tells assistive technology that the on look of a button changed.
void ReportChecked(QWidget* w)
{
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(w, changed);
    ReportAccessibleEvent(&event);
}

} // namespace

FlatButton::FlatButton(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
    InstallAccessibleWidgets();
    setText(caption);
    // Plain buttons take no keyboard focus; the StateButton constructor turns Tab focus back on.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void FlatButton::setMarked(bool on)
{
    // Setting the same value does nothing: no repaint and no accessible event.
    if (m_marked != on) {
        m_marked = on;
        update();
        ReportChecked(this);
    }
}

void FlatButton::setInactive(bool on)
{
    if (m_inactive != on) {
        m_inactive = on;
        update();
    }
}

void FlatButton::setCaptionColor(const QColor& c)
{
    m_captionColor = c;
    update();
}

void FlatButton::resetCaptionColor()
{
    // An invalid colour makes paintEvent fall back to the accent colour when on, or the text
    // colour otherwise.
    m_captionColor = QColor();
    update();
}

QSize FlatButton::sizeHint() const
{
    const QFontMetrics fm(font());
    // The caption width plus 14 px of padding, at least 24 by 20; a caption 30 px wide gives a
    // width of 44.
    return QSize(qMax(24, fm.horizontalAdvance(text()) + 14), qMax(20, fm.height() + 6));
}

void FlatButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = lookOn();
    QColor face = on ? UiColors::ButtonMarked : UiColors::ButtonFace;
    // A pressed button darkens its face; hovering lightens it, but only while the button is
    // enabled.
    if (isDown())
        face = face.darker(130);
    else if (underMouse() && isEnabled())
        face = face.lighter(115);
    // The half-pixel inset puts the 1 px antialiased border on pixel centres, fully inside the
    // widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(on ? UiColors::Accent : QColor(90, 92, 100));
    p.setBrush(face);
    p.drawRoundedRect(r, 3, 3);
    // Caption colour priority: a set colour, else the accent when on, else the text colour. The
    // inactive look overrides all of them, and a disabled button darkens whichever colour results.
    QColor text = m_captionColor.isValid() ? m_captionColor : (on ? UiColors::Accent : UiColors::Text);
    if (m_inactive)
        text = UiColors::TextInactive;
    if (!isEnabled())
        text = text.darker(160);
    p.setPen(text);
    p.drawText(rect(), Qt::AlignCenter, this->text());
    PaintFocusMark(p, this);
}

StateButton::StateButton(const QString& caption, QWidget* parent, int onState)
    : FlatButton(caption, parent), m_onState(onState)
{
    setFocusPolicy(Qt::TabFocus);
}

void StateButton::setState(int state)
{
    const bool wasOn = lookOn();
    // Any value other than 1 is stored as 0, so setState(2) leaves the button in state 0.
    m_state = state == 1 ? 1 : 0;
    update();
    // With onState 0 the on look belongs to state 0, so the event follows the look, not the raw
    // state.
    if (wasOn != lookOn())
        ReportChecked(this);
}

int StateButton::toggle()
{
    setState(m_state == 1 ? 0 : 1);
    return m_state;
}

bool StateButton::lookOn() const { return m_state == m_onState; }

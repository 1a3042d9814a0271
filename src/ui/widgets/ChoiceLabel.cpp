/*
 * Draws a clickable label whose background colour marks it as chosen or not. setFace stores that
 * colour in the palette and reports a checked-state change to assistive technology only when the
 * chosen look flips. A left press emits clicked, and for a label marked as a choice so does a
 * plain Space. Painting adds the focus mark on top.
 */
#include "ui/widgets/ChoiceLabel.h"

#include "ui/access/AccessibleWidgets.h"
#include "ui/widgets/FocusMark.h"
#include "ui/widgets/Palette.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ChoiceLabel::ChoiceLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    InstallAccessibleWidgets();
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    // The default m_face is an invalid colour, which does not count as chosen, so this first
    // setFace reports no change.
    setFace(UiColors::TypeOther);
}

bool ChoiceLabel::isChosen() const
{
    // Only these two faces count as chosen. Any other colour, including the invalid default, reads
    // as unchosen.
    return m_face == UiColors::TypeChosen || m_face == UiColors::PointHighlight;
}

void ChoiceLabel::setFace(const QColor& background)
{
    const bool wasChosen = isChosen();
    m_face = background;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, UiColors::Text);
    setPalette(pal);
    // Only a flip is reported: TypeOther to TypeChosen reports one, while TypeChosen to
    // PointHighlight, both chosen faces, reports nothing.
    if (wasChosen != isChosen()) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        ReportAccessibleEvent(&event);
    }
}

void ChoiceLabel::setChoice(bool on)
{
    m_choice = on;
    // Only choice labels take Tab focus, so only they can receive the Space key that keyPressEvent
    // turns into a click.
    setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
}

void ChoiceLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(event);
}

void ChoiceLabel::keyPressEvent(QKeyEvent* event)
{
    // Space picks a focused choice, as a click does.
    if (m_choice && event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        emit clicked();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ChoiceLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    QPainter p(this);
    // The focus mark is drawn after the label's own painting, so it lies over both the background
    // and the text.
    PaintFocusMark(p, this);
}

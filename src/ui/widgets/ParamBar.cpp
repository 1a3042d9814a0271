/*
 * Draws the track bar by hand and gives assistive technology the text its position stands for. The
 * constructor sets the range, gives single and page steps of one so each key press moves one
 * position, and lets only Tab give it the focus. valueText asks the optional formatter and falls
 * back to the bare number. sliderChange passes each value change on to the probe before the base
 * class handles it. paintEvent draws a groove, a fill up to the handle centre, the handle, and
 * then the focus mark.
 */
#include "ui/widgets/ParamBar.h"

#include "ui/access/AccessibleWidgets.h"
#include "ui/widgets/FocusMark.h"
#include "ui/widgets/Palette.h"

#include <QAccessible>
#include <QPainter>

ParamBar::ParamBar(Qt::Orientation orientation, int min, int max, QWidget* parent)
    : QSlider(orientation, parent)
{
    InstallAccessibleWidgets();
    setRange(min, max);
    setPageStep(1);
    setSingleStep(1);
    setFocusPolicy(Qt::TabFocus);
}

QSize ParamBar::sizeHint() const
{
    return orientation() == Qt::Horizontal ? QSize(120, 16) : QSize(16, 90);
}

QString ParamBar::valueText() const
{
    // An empty result from the formatter counts as no text, so the position number is read out
    // instead.
    if (m_valueText) {
        const QString text = m_valueText(value());
        if (!text.isEmpty())
            return text;
    }
    return QString::number(value());
}

void ParamBar::sliderChange(SliderChange change)
{
    // QAbstractSlider has sent the value-change event to assistive
    // technology already; the probe sees it here.
    if (change == SliderValueChange) {
        QAccessibleValueChangeEvent event(this, value());
        ShowAccessibleEventToProbe(&event);
    }
    QSlider::sliderChange(change);
}

void ParamBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool horizontal = orientation() == Qt::Horizontal;
    const int span = maximum() - minimum();
    // This is the fraction of the range covered, and it is 0 when max equals min so there is no
    // division by zero; a range of 0..10 at value 4 gives 0.4.
    const double frac = span > 0 ? double(value() - minimum()) / span : 0.0;
    const double handle = 8;
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QColor fill = isEnabled() ? UiColors::Accent : UiColors::TextInactive;
    const QColor knob = isEnabled() ? UiColors::Text : UiColors::TextInactive;
    if (horizontal) {
        // The handle is 8 wide, so its left edge travels the width minus 8; on a 118-wide inner
        // rect at 0.4 it sits 44 from the left edge.
        const double len = r.width() - handle;
        const double x = r.left() + frac * len;
        const QRectF groove(r.left(), r.center().y() - 2, r.width(), 4);
        p.fillRect(groove, UiColors::Field);
        p.fillRect(QRectF(groove.left(), groove.top(), x - groove.left() + handle / 2, 4), fill);
        p.fillRect(QRectF(x, r.top() + 2, handle, r.height() - 4), knob);
    } else {
        const double len = r.height() - handle;
        // Vertical bars grow upward: frac 0 puts the handle at the bottom, and frac 1 puts it at
        // the top of the inner rect.
        const double y = r.bottom() - handle - frac * len;
        const QRectF groove(r.center().x() - 2, r.top(), 4, r.height());
        p.fillRect(groove, UiColors::Field);
        p.fillRect(QRectF(groove.left(), y + handle / 2, 4, r.bottom() - y - handle / 2), fill);
        p.fillRect(QRectF(r.left() + 2, y, r.width() - 4, handle), knob);
    }
    PaintFocusMark(p, this);
}

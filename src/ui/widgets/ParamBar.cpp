#include "ui/widgets/ParamBar.h"

#include "ui/widgets/Palette.h"

#include <QPainter>
#include <QStyleOptionSlider>

ParamBar::ParamBar(Qt::Orientation orientation, int min, int max, QWidget* parent)
    : QSlider(orientation, parent)
{
    setRange(min, max);
    setPageStep(1);
    setSingleStep(1);
    setFocusPolicy(Qt::NoFocus);
}

QSize ParamBar::sizeHint() const
{
    return orientation() == Qt::Horizontal ? QSize(120, 16) : QSize(16, 90);
}

void ParamBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool horizontal = orientation() == Qt::Horizontal;
    const int span = maximum() - minimum();
    const double frac = span > 0 ? double(value() - minimum()) / span : 0.0;
    const int handle = 8;
    const QRect r = rect().adjusted(1, 1, -1, -1);
    const QColor fill = isEnabled() ? UiColors::Accent : UiColors::TextInactive;
    if (horizontal) {
        const int len = r.width() - handle;
        const int x = r.left() + int(frac * len + 0.5);
        const QRect groove(r.left(), r.center().y() - 2, r.width(), 4);
        p.fillRect(groove, UiColors::Field);
        p.fillRect(QRect(groove.left(), groove.top(), x - groove.left() + handle / 2, 4), fill);
        p.fillRect(QRect(x, r.top() + 2, handle, r.height() - 4), isEnabled() ? UiColors::Text : UiColors::TextInactive);
    } else {
        const int len = r.height() - handle;
        const int y = r.bottom() - handle - int(frac * len + 0.5) + 1;
        const QRect groove(r.center().x() - 2, r.top(), 4, r.height());
        p.fillRect(groove, UiColors::Field);
        p.fillRect(QRect(groove.left(), y + handle / 2, 4, r.bottom() - y - handle / 2 + 1), fill);
        p.fillRect(QRect(r.left() + 2, y, r.width() - 4, handle), isEnabled() ? UiColors::Text : UiColors::TextInactive);
    }
}

/*
 * Paints the main window's pictures in code, chosen by the Kind given at construction: a badge
 * logo, a stylised box front and a linked or unlinked cable picture. paintEvent dispatches on
 * m_kind. Each painter scales its shapes from the widget rectangle, so they follow any size. Left
 * double clicks are reported through doubleClicked.
 */
#include "ui/PaintedPicture.h"

#include "ui/widgets/Palette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

PaintedPicture::PaintedPicture(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    // Logo and band pictures pass mouse events to whatever lies under them. Only the link pictures
    // take clicks, and so only they take double clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents, kind == Kind::Logo || kind == Kind::Band);
}

void PaintedPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    switch (m_kind) {
    case Kind::Logo: paintLogo(p); break;
    case Kind::Band: paintBand(p); break;
    case Kind::Unlinked: paintLink(p, false); break;
    case Kind::Linked: paintLink(p, true); break;
    }
}

void PaintedPicture::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    // The event still goes to QWidget after the signal, so its default handling is kept.
    QWidget::mouseDoubleClickEvent(event);
}

void PaintedPicture::paintLogo(QPainter& p)
{
    // A rounded badge with "QD5" and three level strokes.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(Qt::NoPen);
    p.setBrush(UiColors::Accent);
    p.drawRoundedRect(r, 5, 5);
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(int(r.height() * 0.62));
    p.setFont(f);
    p.setPen(QColor(32, 33, 36));
    // The text fills the left 62% of the badge, and the strokes start at 70%.
    const QRectF textRect(r.left() + 6, r.top(), r.width() * 0.62, r.height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("QD5"));
    const double x0 = r.left() + r.width() * 0.70;
    const double w = r.width() * 0.06;
    const double levels[3] = {0.45, 0.75, 0.58};
    for (int i = 0; i < 3; ++i) {
        const double h = r.height() * 0.7 * levels[i];
        // Each stroke is 6% of the width wide and starts 1.6 stroke widths after the previous one.
        // At an inner width of 100 the strokes start 70, 79.6 and 89.2 pixels in.
        p.fillRect(QRectF(x0 + i * w * 1.6, r.bottom() - 4 - h, w, h), QColor(32, 33, 36));
    }
}

void PaintedPicture::paintBand(QPainter& p)
{
    // A stylised box front: a dark panel with a row of knobs and a level meter.
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    p.setPen(QPen(QColor(90, 92, 100), 1));
    p.setBrush(QColor(36, 38, 42));
    p.drawRoundedRect(r, 6, 6);
    // The knob diameter is the smaller of a fifth of the width and a third of the height, so three
    // knobs centred at 22%, 50% and 78% fit in either shape.
    const double knob = std::min(r.width() / 5.0, r.height() / 3.0);
    for (int i = 0; i < 3; ++i) {
        const QPointF c(r.left() + r.width() * (0.22 + 0.28 * i), r.top() + r.height() * 0.36);
        p.setBrush(QColor(64, 66, 74));
        p.setPen(QPen(UiColors::Accent, 1.5));
        p.drawEllipse(c, knob / 2, knob / 2);
        p.drawLine(c, c + QPointF(0, -knob / 2));
    }
    const double meterTop = r.top() + r.height() * 0.7;
    for (int i = 0; i < 12; ++i) {
        // There are twelve segments: 0 to 7 are green, 8 and 9 yellow, and 10 and 11 red.
        const QColor c = i < 8 ? QColor(0, 200, 90) : (i < 10 ? QColor(240, 200, 0) : QColor(230, 60, 40));
        p.fillRect(QRectF(r.left() + 10 + i * (r.width() - 20) / 12.0, meterTop, (r.width() - 20) / 12.0 - 2, 8), c);
    }
    p.setPen(UiColors::TextDim);
    p.drawText(r.adjusted(0, 0, 0, -6), Qt::AlignBottom | Qt::AlignHCenter, QStringLiteral("QD5"));
}

void PaintedPicture::paintLink(QPainter& p, bool linked)
{
    // A PC and a box joined by a cable: broken while not connected.
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    const QColor line = linked ? QColor(0, 220, 0) : QColor(150, 150, 150);
    p.setPen(QPen(line, 2));
    p.setBrush(Qt::NoBrush);
    const double h = r.height();
    const QRectF pc(r.left(), r.top() + h * 0.2, r.width() * 0.3, h * 0.45);
    const QRectF box(r.right() - r.width() * 0.3, r.top() + h * 0.35, r.width() * 0.3, h * 0.3);
    p.drawRect(pc);
    p.drawLine(QPointF(pc.center().x(), pc.bottom()), QPointF(pc.center().x(), pc.bottom() + h * 0.12));
    p.drawRect(box);
    const double y = box.center().y();
    if (linked) {
        p.drawLine(QPointF(pc.right(), y), QPointF(box.left(), y));
    } else {
        // When unlinked, the cable stops 5 pixels either side of its midpoint and a red cross
        // fills the gap.
        const double mid = (pc.right() + box.left()) / 2;
        p.drawLine(QPointF(pc.right(), y), QPointF(mid - 5, y));
        p.drawLine(QPointF(mid + 5, y), QPointF(box.left(), y));
        p.setPen(QPen(QColor(220, 60, 50), 2));
        p.drawLine(QPointF(mid - 3, y - 4), QPointF(mid + 3, y + 4));
        p.drawLine(QPointF(mid - 3, y + 4), QPointF(mid + 3, y - 4));
    }
}

/*
 * Draws vector pictures with QPainter instead of images. A PaintedPicture's Kind is fixed at
 * construction and makes paintEvent pick one of four pictures: a logo badge, a stylised box front,
 * or a PC-to-box cable drawn joined or broken. PaintGlyph is a free function that draws small
 * icons on a 12-unit grid inside any rectangle it is given.
 */
#include "ui/widgets/PaintedPicture.h"

#include "ui/widgets/Palette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

PaintedPicture::PaintedPicture(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    // Logo and Band pictures pass mouse events to the widget beneath, so only the two link
    // pictures can ever emit doubleClicked.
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
    // Only a left double-click emits, but the base handler runs for every button.
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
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
    // The font is 62% of the badge height; a 40 px widget gives a 38 px badge after the 1 px
    // inset, and so a 23 px font.
    f.setPixelSize(int(r.height() * 0.62));
    p.setFont(f);
    p.setPen(QColor(32, 33, 36));
    const QRectF textRect(r.left() + 6, r.top(), r.width() * 0.62, r.height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("QD5"));
    // The text keeps to the left 62% of the width, and the strokes start at 70%, so the two do not
    // overlap.
    const double x0 = r.left() + r.width() * 0.70;
    const double w = r.width() * 0.06;
    const double levels[3] = {0.45, 0.75, 0.58};
    for (int i = 0; i < 3; ++i) {
        // With a 38 px badge the strokes are about 12, 20 and 15 px tall, each ending 4 px above
        // the badge's bottom.
        const double h = r.height() * 0.7 * levels[i];
        // A step of 1.6 widths leaves a gap of 0.6 widths between strokes.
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
    // Each knob's diameter is the smaller of a fifth of the width and a third of the height, so
    // the knobs fit either shape; a 100 by 60 panel gives min(20, 20) = 20.
    const double knob = std::min(r.width() / 5.0, r.height() / 3.0);
    for (int i = 0; i < 3; ++i) {
        // The knob centres sit at 22%, 50% and 78% across and 36% down.
        const QPointF c(r.left() + r.width() * (0.22 + 0.28 * i), r.top() + r.height() * 0.36);
        p.setBrush(QColor(64, 66, 74));
        p.setPen(QPen(UiColors::Accent, 1.5));
        p.drawEllipse(c, knob / 2, knob / 2);
        // A pointer runs from each knob's centre straight up to its rim.
        p.drawLine(c, c + QPointF(0, -knob / 2));
    }
    const double meterTop = r.top() + r.height() * 0.7;
    for (int i = 0; i < 12; ++i) {
        // Segments 0 to 7 are green, 8 and 9 yellow, and 10 and 11 red.
        const QColor c = i < 8 ? QColor(0, 200, 90) : (i < 10 ? QColor(240, 200, 0) : QColor(230, 60, 40));
        // The meter spans the width minus 10 px at each side, split into twelve slots; a 140 px
        // panel gives 10 px slots, each holding an 8 px segment, in a row 8 px tall.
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
    // A short stand, 12% of the height, hangs under the PC's middle.
    p.drawLine(QPointF(pc.center().x(), pc.bottom()), QPointF(pc.center().x(), pc.bottom() + h * 0.12));
    p.drawRect(box);
    // The cable runs at the box's mid-height, half of r, which also lies within the PC's span of
    // 20% to 65% down.
    const double y = box.center().y();
    if (linked) {
        p.drawLine(QPointF(pc.right(), y), QPointF(box.left(), y));
    } else {
        // The broken cable leaves a 10 px gap at the midpoint, and a red cross 6 by 8 px is drawn
        // in it.
        const double mid = (pc.right() + box.left()) / 2;
        p.drawLine(QPointF(pc.right(), y), QPointF(mid - 5, y));
        p.drawLine(QPointF(mid + 5, y), QPointF(box.left(), y));
        p.setPen(QPen(QColor(220, 60, 50), 2));
        p.drawLine(QPointF(mid - 3, y - 4), QPointF(mid + 3, y + 4));
        p.drawLine(QPointF(mid - 3, y + 4), QPointF(mid + 3, y - 4));
    }
}

void PaintGlyph(QPainter& p, const QRectF& box, Glyph glyph, const QColor& color)
{
    // Square drawing area in the middle of `box`, lines an eleventh of it.
    const double side = std::min(box.width(), box.height());
    // Glyphs are drawn on a square centred in the box, so they keep their shape; a 30 by 20 box
    // gives a 20 px square, 5 px in from the left.
    const QRectF r(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    // One unit is a twelfth of the side, so coordinates 0 to 12 span the square and at(6, 6) is
    // its centre.
    const double u = side / 12.0;
    auto at = [&](double x, double y) { return QPointF(r.left() + x * u, r.top() + y * u); };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Lines use round caps and joins and are at least 1 px wide; a 22 px side gives 2 px lines.
    p.setPen(QPen(color, std::max(1.0, side / 11.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Music: {  // a quaver
        p.setBrush(color);
        p.drawEllipse(QRectF(at(2, 8), at(6, 11)));
        p.drawLine(at(6, 9.5), at(6, 1.5));
        p.drawLine(at(6, 1.5), at(10, 3.5));
        break;
    }
    case Glyph::DynamicEq: {  // a curve with a moving peak
        QPainterPath path(at(1, 8));
        path.cubicTo(at(4, 8), at(5, 2), at(6, 2));
        path.cubicTo(at(7, 2), at(8, 8), at(11, 8));
        p.drawPath(path);
        // A vertical stroke drops from under the peak to the bottom.
        p.drawLine(at(6, 5), at(6, 11));
        break;
    }
    case Glyph::Mic: {
        p.drawRoundedRect(QRectF(at(4, 1), at(8, 7.5)), 2 * u, 2 * u);
        QPainterPath cup(at(2.5, 5.5));
        cup.cubicTo(at(2.5, 10), at(9.5, 10), at(9.5, 5.5));
        p.drawPath(cup);
        p.drawLine(at(6, 9), at(6, 11));
        p.drawLine(at(4, 11), at(8, 11));
        break;
    }
    case Glyph::Effect:  // echoes: arcs growing fainter
        for (int i = 0; i < 3; ++i) {
            const double d = 2.0 + 3.0 * i;
            // Qt angles are given in sixteenths of a degree, so each arc covers -50 to +50 degrees
            // on the right of its ellipse. With d = 2, 5 and 8 the ellipses are 1.5d wide and 2d
            // tall; the first is 3 by 4 units.
            p.drawArc(QRectF(at(1 - d / 2 + 1, 6 - d), at(1 + d + 1, 6 + d)), -50 * 16, 100 * 16);
        }
        break;
    case Glyph::Speaker:
    case Glyph::Sub: {
        QPainterPath cone(at(1.5, 4.5));
        cone.lineTo(at(4, 4.5));
        cone.lineTo(at(7, 1.5));
        cone.lineTo(at(7, 10.5));
        cone.lineTo(at(4, 7.5));
        cone.lineTo(at(1.5, 7.5));
        cone.closeSubpath();
        p.drawPath(cone);
        // Speaker adds a ±60 degree sound arc, while Sub instead fills a dot in front of the cone.
        if (glyph == Glyph::Speaker) {
            p.drawArc(QRectF(at(6, 3.5), at(10, 8.5)), -60 * 16, 120 * 16);
        } else {
            p.setBrush(color);
            p.drawEllipse(QRectF(at(8.5, 4.5), at(11, 7.5)));
        }
        break;
    }
    case Glyph::Hint: {  // a bell
        QPainterPath bell(at(2, 9));
        bell.lineTo(at(3.5, 7.5));
        bell.lineTo(at(3.5, 5));
        bell.cubicTo(at(3.5, 1.5), at(8.5, 1.5), at(8.5, 5));
        bell.lineTo(at(8.5, 7.5));
        bell.lineTo(at(10, 9));
        bell.closeSubpath();
        p.drawPath(bell);
        p.drawLine(at(5, 10.5), at(7, 10.5));
        break;
    }
    case Glyph::Rec:
        p.drawEllipse(QRectF(at(1.5, 1.5), at(10.5, 10.5)));
        p.setBrush(color);
        p.drawEllipse(QRectF(at(4, 4), at(8, 8)));
        break;
    case Glyph::Aux:  // three sliders
        for (int i = 0; i < 3; ++i) {
            const double x = 2.5 + 3.5 * i;
            p.drawLine(at(x, 1.5), at(x, 10.5));
            // The slider knobs sit at heights 7.5, 3.5 and 5.5 for the left, middle and right
            // sliders.
            const double y = i == 1 ? 3.5 : (i == 0 ? 7.5 : 5.5);
            p.drawLine(at(x - 1.3, y), at(x + 1.3, y));
        }
        break;
    case Glyph::System: {  // a cog
        p.drawEllipse(QRectF(at(3, 3), at(9, 9)));
        for (int i = 0; i < 8; ++i) {
            const double a = i * 3.14159265358979 / 4.0;
            // Eight teeth, one every 45 degrees, each running from radius 3 (the hub's rim) to
            // radius 5 around the centre.
            p.drawLine(at(6 + 3 * std::cos(a), 6 + 3 * std::sin(a)), at(6 + 5 * std::cos(a), 6 + 5 * std::sin(a)));
        }
        break;
    }
    case Glyph::Save:  // a disk
        p.drawRoundedRect(QRectF(at(1.5, 1.5), at(10.5, 10.5)), u, u);
        p.drawRect(QRectF(at(3.5, 1.5), at(8.5, 4.5)));
        p.drawRect(QRectF(at(3.5, 7), at(8.5, 10.5)));
        break;
    case Glyph::Input:  // an arrow into a box
        p.drawLine(at(1, 6), at(7, 6));
        p.drawLine(at(4.5, 3.5), at(7, 6));
        p.drawLine(at(4.5, 8.5), at(7, 6));
        p.drawPolyline(QPolygonF({at(5, 1.5), at(10.5, 1.5), at(10.5, 10.5), at(5, 10.5)}));
        break;
    }
    // This restores the caller's pen, brush and render hints, all of which the glyph code changed
    // after save.
    p.restore();
}

/*
 * Draws a dashed one-pixel frame inside a focused widget, restoring the painter's settings
 * afterwards.
 */
#include "ui/widgets/FocusMark.h"

#include "ui/widgets/Palette.h"

#include <QPainter>
#include <QWidget>

void PaintFocusMark(QPainter& painter, const QWidget* widget)
{
    if (!widget || !widget->hasFocus())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(UiColors::Text);
    pen.setWidthF(1.0);
    pen.setStyle(Qt::DashLine);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The uneven insets place a cosmetic pen on the widget's outermost pixel rows and columns.
    painter.drawRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -1.5, -1.5));
    painter.restore();
}

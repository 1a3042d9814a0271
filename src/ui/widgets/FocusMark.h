#pragma once
// The plain focus mark of the painted controls: a dashed frame just inside
// the control, in the text colour, drawn while the control has the
// keyboard focus.

class QPainter;
class QWidget;

void PaintFocusMark(QPainter& painter, const QWidget* widget);

#include "ui/widgets/ChoiceLabel.h"

#include "ui/widgets/Palette.h"

#include <QMouseEvent>

ChoiceLabel::ChoiceLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    setFace(UiColors::TypeOther);
}

void ChoiceLabel::setFace(const QColor& background)
{
    m_face = background;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, UiColors::Text);
    setPalette(pal);
}

void ChoiceLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(event);
}

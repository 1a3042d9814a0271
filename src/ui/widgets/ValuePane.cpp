#include "ui/widgets/ValuePane.h"

#include "ui/widgets/Palette.h"

ValuePane::ValuePane(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, UiColors::Field);
    pal.setColor(QPalette::WindowText, UiColors::Text);
    setPalette(pal);
    setMinimumWidth(56);
}

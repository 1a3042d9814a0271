/*
 * Shows its value text centred on a filled dark background that is at least 56 wide.
 */
#include "ui/widgets/ValuePane.h"

#include "ui/access/AccessibleWidgets.h"
#include "ui/widgets/Palette.h"

#include <QAccessible>

ValuePane::ValuePane(QWidget* parent) : QLabel(parent)
{
    InstallAccessibleWidgets();
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, UiColors::Field);
    pal.setColor(QPalette::WindowText, UiColors::Text);
    setPalette(pal);
    setMinimumWidth(56);
}

void ValuePane::setText(const QString& text)
{
    // An unchanged text returns early, so repeated calls report no duplicate value-change event.
    if (text == QLabel::text())
        return;
    QLabel::setText(text);
    QAccessibleValueChangeEvent event(this, text);
    ReportAccessibleEvent(&event);
}

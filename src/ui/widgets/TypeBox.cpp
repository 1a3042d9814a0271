/*
 * Sets up the combo box with no focus and dark field colours for both the button and the list, and
 * caps the width hint at 140.
 */
#include "ui/widgets/TypeBox.h"

#include "ui/access/AccessibleWidgets.h"
#include "ui/widgets/Palette.h"

TypeBox::TypeBox(QWidget* parent) : QComboBox(parent)
{
    InstallAccessibleWidgets();
    setFocusPolicy(Qt::NoFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Button, UiColors::Field);
    pal.setColor(QPalette::ButtonText, UiColors::Text);
    pal.setColor(QPalette::Base, UiColors::Field);
    pal.setColor(QPalette::Text, UiColors::Text);
    setPalette(pal);
}

void TypeBox::setItemOrNone(int index)
{
    // Any index outside 0..count-1, including -1, becomes -1, which clears the selection.
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

QSize TypeBox::sizeHint() const
{
    QSize s = QComboBox::sizeHint();
    return QSize(qMin(s.width(), 140), s.height());
}

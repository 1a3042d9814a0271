/*
 * Builds two auto-repeating arrow buttons, down first and up second, and forwards their clicks as
 * the down and up signals, so holding a button keeps stepping.
 */
#include "ui/widgets/SpinButtons.h"

#include "ui/widgets/FlatButton.h"

#include <QBoxLayout>

SpinButtons::SpinButtons(Qt::Orientation orientation, QWidget* parent) : QWidget(parent)
{
    const bool horizontal = orientation == Qt::Horizontal;
    m_down = new FlatButton(horizontal ? QStringLiteral("◀") : QStringLiteral("▼"), this);
    m_up = new FlatButton(horizontal ? QStringLiteral("▶") : QStringLiteral("▲"), this);
    m_up->setAutoRepeat(true);
    m_down->setAutoRepeat(true);
    // BottomToTop puts the first-added down button below the up button in the vertical pair; in
    // the horizontal pair, down is on the left.
    auto* layout = new QBoxLayout(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::BottomToTop, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_down);
    layout->addWidget(m_up);
    for (FlatButton* b : {m_up, m_down})
        b->setFixedSize(horizontal ? QSize(14, 14) : QSize(18, 10));
    connect(m_up, &FlatButton::clicked, this, &SpinButtons::up);
    connect(m_down, &FlatButton::clicked, this, &SpinButtons::down);
}

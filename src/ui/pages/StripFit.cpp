/*
 * Keeps a band strip's scroll box as wide as the group allows. On each resize of the group it
 * compares the group's inner width with the strip's width. When the strip fits, the box is sized
 * to the whole strip, scrolled home and both scroll buttons are hidden. Otherwise the box narrows
 * to `narrowWidth` and the buttons show again.
 */
#include "ui/pages/StripFit.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLayout>
#include <QScrollBar>
#include <QWidget>

StripFit::StripFit(QWidget* group, QAbstractScrollArea* box, QWidget* strip, int narrowWidth, QWidget* leftButton,
                   QWidget* rightButton)
    : QObject(group), m_group(group), m_box(box), m_strip(strip), m_narrowWidth(narrowWidth), m_left(leftButton),
      m_right(rightButton)
{
    // The group is this object's parent, so the filter is deleted with the group.
    if (m_group)
        m_group->installEventFilter(this);
    // The first fit uses whatever size the group has at construction.
    fit();
}

void StripFit::fit()
{
    // The QPointer members turn null once their widget is destroyed, so a late resize does
    // nothing.
    if (!m_group || !m_box || !m_strip)
        return;
    const QMargins margins = m_group->layout() ? m_group->layout()->contentsMargins() : QMargins();
    // Example: a contents width of 700 with 8+8 margins leaves 684. A strip 930 wide then does not
    // fit, and the box gets min(narrowWidth, 684).
    const int room = m_group->contentsRect().width() - margins.left() - margins.right();
    const int full = m_strip->width();
    const bool whole = room >= full;
    // The max(0, room) keeps the width from going negative when the group is narrower than its
    // margins.
    m_box->setFixedWidth(whole ? full : std::min(m_narrowWidth, std::max(0, room)));
    if (whole)
        m_box->horizontalScrollBar()->setValue(0);
    for (QWidget* button : {m_left.data(), m_right.data()})
        if (button)
            button->setVisible(!whole);
    m_whole = whole;
}

bool StripFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_group && event->type() == QEvent::Resize)
        fit();
    // Returning false lets the group still handle its own resize.
    return false;
}

/*
 * Implements a graph point marker: a fixed-size widget that paints its slot's picture and a focus
 * mark. It forwards mouse press, move and release as signals carrying itself and its local
 * position. After a press or release it gives the keyboard focus to its parent graph, if the
 * parent accepts click focus and is enabled.
 */
#include "ui/graph/GraphMarker.h"

#include "graph/MarkerPicture.h"
#include "ui/binding/Props.h"
#include "ui/access/AccessibleWidgets.h"
#include "ui/widgets/FocusMark.h"

#include <QMouseEvent>
#include <QPainter>

QString MarkerName(int slot)
{
    if (slot == 20)
        return QStringLiteral("HPF");
    if (slot == 21)
        return QStringLiteral("LPF");
    // Slot 0 is EP1 and slot 19 is EP20.
    return QStringLiteral("EP%1").arg(slot + 1);
}

GraphMarker::GraphMarker(int slot, QWidget* parent) : QWidget(parent), m_slot(slot), m_picture(MarkerPicture(slot))
{
    InstallAccessibleWidgets();
    setObjectName(MarkerName(slot));
    Props::SetTag(this, slot);
    setFixedSize(MarkerSize(slot), MarkerSize(slot));
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(false);
}

void GraphMarker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
    PaintFocusMark(p, this);
}

void GraphMarker::mousePressEvent(QMouseEvent* event)
{
    emit pressed(this, event->button(), event->position().toPoint());
    // The signal goes first, so the point editing's handling, which can pass the focus to a band's
    // edit, runs before the graph takes the focus back.
    focusGraph();
}

void GraphMarker::focusGraph()
{
    // A press on a point gives the graph the keyboard (the band's edit took
    // it on the way, as the current edit of the wheel).
    QWidget* graph = parentWidget();
    if (graph && (graph->focusPolicy() & Qt::ClickFocus) && graph->isEnabled())
        graph->setFocus(Qt::MouseFocusReason);
}

void GraphMarker::mouseMoveEvent(QMouseEvent* event)
{
    emit moved(this, event->buttons(), event->position().toPoint());
}

void GraphMarker::mouseReleaseEvent(QMouseEvent* event)
{
    emit released(this, event->button(), event->position().toPoint());
    focusGraph();
}

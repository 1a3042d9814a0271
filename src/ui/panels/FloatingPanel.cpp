/*
 * Builds the shared frame of the floating panels. The constructor fixes the client size, the
 * window flags, the bilingual title and the dark palette. ApplyWindowColors sets the palette and
 * also serves windows made elsewhere. The first show fits the panel to its screen, moving its
 * contents into a scroll area if it is too big, then centres it on its owner window and clamps it
 * onto the screen. Closing only hides the panel and emits closedByUser().
 */
#include "ui/panels/FloatingPanel.h"

#include "ui/binding/Props.h"
#include "ui/widgets/Palette.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

FloatingPanel::FloatingPanel(const QString& objectName, const QString& zh, const QString& en, QSize client,
                             QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(objectName);
    setWindowTitle(zh);
    Props::SetHint(this, en);
    setProperty("bilingual", true);
    // The client size is fixed here. Only fitIntoScreen shrinks it later, when the screen is too
    // small.
    setFixedSize(client);
    ApplyWindowColors(this, UiColors::Window);
}

void FloatingPanel::ApplyWindowColors(QWidget* w, const QColor& background)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, UiColors::Text);
    p.setColor(QPalette::Text, UiColors::Text);
    p.setColor(QPalette::Base, UiColors::Field);
    p.setColor(QPalette::AlternateBase, UiColors::Panel);
    p.setColor(QPalette::Button, UiColors::ButtonFace);
    p.setColor(QPalette::ButtonText, UiColors::Text);
    p.setColor(QPalette::Highlight, UiColors::Accent);
    p.setColor(QPalette::Disabled, QPalette::WindowText, UiColors::TextInactive);
    p.setColor(QPalette::Disabled, QPalette::Text, UiColors::TextInactive);
    w->setPalette(p);
    // Without auto-fill, the Window colour set above would not be painted behind the children.
    w->setAutoFillBackground(true);
}

void FloatingPanel::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the widget alive, and hide() stands in for the close. The signal is
    // emitted after the panel is hidden.
    event->ignore();
    hide();
    emit closedByUser();
}

void FloatingPanel::fitIntoScreen()
{
    QScreen* s = screen();
    // m_scrolling makes the wrapping run at most once. Later shows return here before anything is
    // moved again.
    if (m_scrolling || !s)
        return;
    // Room for the window manager's title bar.
    const QSize room = s->availableGeometry().size() - QSize(0, 32);
    const QSize client = size();
    // Example: an available height of 728 leaves a room of 696. A 456x430 panel fits and stays as
    // it is.
    if (client.width() <= room.width() && client.height() <= room.height())
        return;
    // Taller or wider than the screen (a small screen at a large scale): the
    // contents scroll inside a panel that fits.
    m_scrolling = true;
    auto* inner = new QWidget;
    ApplyWindowColors(inner, palette().color(QPalette::Window));
    if (QLayout* l = layout())
        inner->setLayout(l);  // takes the layout and the widgets it manages
    // Children the layout does not manage keep their position and visibility. setParent hides a
    // widget, so its shown state is saved and restored. Child windows are left where they are.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->isWindow())
            continue;
        const QPoint at = w->pos();
        const bool shown = !w->isHidden();
        w->setParent(inner);
        w->move(at);
        w->setVisible(shown);
    }
    // inner keeps the full client size, so the scroll area has that much to scroll over.
    inner->setFixedSize(client);
    auto* area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(inner);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
    // Example: a client of 456x430 in a room of 1366x400 gives a 456x400 panel that scrolls
    // vertically.
    setFixedSize(std::min(client.width(), room.width()), std::min(client.height(), room.height()));
}

void FloatingPanel::showEvent(QShowEvent* event)
{
    fitIntoScreen();
    // The placement happens on the first show only. Later shows keep wherever the user moved the
    // panel.
    if (!m_placed) {
        m_placed = true;
        QRect around;
        if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
            around = owner->frameGeometry();
        else if (QScreen* s = screen())
            around = s->availableGeometry();
        // The panel is centred on the owner's frame, or on the screen if there is no owner. If
        // neither gives a valid rectangle, it keeps its current position.
        QPoint at = around.isValid() ? around.center() - QPoint(width() / 2, height() / 2) : pos();
        // Kept on the screen: its title bar at least stays within reach when
        // the panel is taller than the screen (a small screen at scale 2).
        if (QScreen* s = screen()) {
            const QRect a = s->availableGeometry();
            // Example: a screen 0..1365 wide and a panel 456 wide allow x from 0 to 910. The
            // std::max keeps the upper bound at or above the lower one when the panel is wider
            // than the screen, since std::clamp needs lo <= hi.
            at.setX(std::clamp(at.x(), a.left(), std::max(a.left(), a.right() + 1 - width())));
            at.setY(std::clamp(at.y(), a.top(), std::max(a.top(), a.bottom() + 1 - height())));
        }
        move(at);
    }
    // The base showEvent runs after the placement, so the panel first appears in its final spot.
    QWidget::showEvent(event);
}

QLabel* FloatingPanel::caption(QWidget* parent, const QString& name, const QString& zh, const QString& en)
{
    auto* l = new QLabel(zh, parent);
    Props::SetHint(l, en);
    l->setProperty("bilingual", true);
    // An empty name leaves the label's object name unset.
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

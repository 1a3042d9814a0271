#include "ui/panels/FloatingPanel.h"

#include "ui/Props.h"
#include "ui/widgets/Palette.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPalette>
#include <QScreen>

FloatingPanel::FloatingPanel(const QString& objectName, const QString& zh, const QString& en, QSize client,
                             QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(objectName);
    setWindowTitle(zh);
    Props::SetHint(this, en);
    setProperty("bilingual", true);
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
    w->setAutoFillBackground(true);
}

void FloatingPanel::closeEvent(QCloseEvent* event)
{
    event->ignore();
    hide();
    emit closedByUser();
}

void FloatingPanel::showEvent(QShowEvent* event)
{
    if (!m_placed) {
        m_placed = true;
        QRect around;
        if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
            around = owner->frameGeometry();
        else if (QScreen* s = screen())
            around = s->availableGeometry();
        if (around.isValid())
            move(around.center() - QPoint(width() / 2, height() / 2));
    }
    QWidget::showEvent(event);
}

QLabel* FloatingPanel::caption(QWidget* parent, const QString& name, const QString& zh, const QString& en)
{
    auto* l = new QLabel(zh, parent);
    Props::SetHint(l, en);
    l->setProperty("bilingual", true);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

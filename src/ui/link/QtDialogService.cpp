/*
 * Qt implementation of the dialog service. An application-wide event filter remembers the last
 * window, other than a message box, that got a mouse press or a key press. ownerWindow picks that
 * window, or falls back to the active window and then to the first shown top-level window. inform
 * and ask build a StyledBox owned by that window and pass it to run. run makes the box
 * application-modal and on top, widens it to fit its title and executes it, with m_current
 * pointing to it only while it runs.
 */
#include "ui/link/QtDialogService.h"

#include "ui/widgets/Palette.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

namespace {

// The window a widget belongs to; a popup menu stands for the window it
// popped up from.
QWidget* ActingWindow(QWidget* w)
{
    // The depth cap of 8 ends a chain of popups that are parented to popups. Hitting the cap, or a
    // popup with no parent widget, gives null.
    for (int depth = 0; w && depth < 8; ++depth) {
        QWidget* top = w->window();
        if (top->windowType() != Qt::Popup)
            return top;
        w = top->parentWidget();
    }
    return nullptr;
}

bool Usable(const QWidget* w)
{
    // Message boxes are excluded so that a box never becomes the owner of the next box.
    return w && w->isVisible() && !w->isMinimized() && !qobject_cast<const QMessageBox*>(w);
}

// Room for the window manager's buttons and icon beside the title.
constexpr int kTitleDecoration = 160;

// The picture of a box's kind, painted in our colours at the screen's pixel
// ratio: a round badge with "i", "!", "?" or a cross.
QPixmap BadgeFor(DialogIcon icon, qreal dpr)
{
    // For None the pixmap is null, and StyledBox then sets no icon at all.
    if (icon == DialogIcon::None)
        return QPixmap();
    const int side = 40;
    // The badge is 40 logical pixels square. At dpr 2 that is 80×80 device pixels, still drawn in
    // 40×40 coordinates.
    QPixmap pm(QSize(side, side) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QColor c = UiColors::Accent;
    QString mark = QStringLiteral("i");
    // Warning keeps the accent colour. Information, like any other kind not listed, gets
    // PointNormal with "i".
    switch (icon) {
    case DialogIcon::Warning: mark = QStringLiteral("!"); break;
    case DialogIcon::Error: c = QColor(220, 64, 52); mark = QStringLiteral("\u00d7"); break;
    case DialogIcon::Question: c = UiColors::PointNormal; mark = QStringLiteral("?"); break;
    default: c = UiColors::PointNormal; break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The circle is inset by 2 px on every side of the 40 px square.
    p.drawEllipse(QRectF(2, 2, side - 4, side - 4));
    QFont f = QApplication::font();
    f.setPixelSize(24);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(30, 30, 34));
    p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, mark);
    return pm;
}

// The notices and questions in the windows' colours (palette and painting,
// no style sheet): a dark panel with an accent line along its top.
class StyledBox : public QMessageBox {
public:
    StyledBox(DialogIcon icon, const QString& caption, const QString& text, StandardButtons buttons, QWidget* owner)
        : QMessageBox(QMessageBox::NoIcon, caption, text, buttons, owner)
    {
        setObjectName(QStringLiteral("MessageBox"));
        QPalette pal = palette();
        pal.setColor(QPalette::Window, UiColors::Panel);
        pal.setColor(QPalette::WindowText, UiColors::Text);
        pal.setColor(QPalette::Text, UiColors::Text);
        pal.setColor(QPalette::Base, UiColors::Field);
        pal.setColor(QPalette::Button, UiColors::ButtonFace);
        pal.setColor(QPalette::ButtonText, UiColors::Text);
        pal.setColor(QPalette::Highlight, UiColors::Accent);
        pal.setColor(QPalette::Light, UiColors::ButtonFace.lighter(140));
        pal.setColor(QPalette::Mid, UiColors::ButtonFace.darker(120));
        pal.setColor(QPalette::Dark, UiColors::ButtonFace.darker(160));
        setPalette(pal);
        setAutoFillBackground(true);
        // Without an owner the application's pixel ratio is used.
        const qreal dpr = owner ? owner->devicePixelRatioF() : qApp->devicePixelRatio();
        const QPixmap badge = BadgeFor(icon, dpr);
        if (!badge.isNull())
            setIconPixmap(badge);
        m_kind = icon;
    }

    DialogIcon kind() const { return m_kind; }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // The base class paints first, so the 3 px accent strip lies on top of it.
        QMessageBox::paintEvent(e);
        QPainter p(this);
        p.fillRect(QRectF(0, 0, width(), 3), UiColors::Accent);
    }

private:
    DialogIcon m_kind = DialogIcon::None;
};

} // namespace

QtDialogService::QtDialogService()
{
    // A service created without an application installs no filter; ownerWindow then relies on its
    // fallbacks.
    if (qApp)
        qApp->installEventFilter(this);
}

QtDialogService::~QtDialogService()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool QtDialogService::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    // isWidgetType is checked before the static_cast below.
    if ((t == QEvent::MouseButtonPress || t == QEvent::KeyPress) && watched->isWidgetType()) {
        QWidget* top = ActingWindow(static_cast<QWidget*>(watched));
        // Presses inside a box are not recorded, so answering one leaves the window behind it as
        // the owner.
        if (top && !qobject_cast<QMessageBox*>(top))
            m_actedIn = top;
    }
    return QObject::eventFilter(watched, event);
}

QWidget* QtDialogService::ownerWindow() const
{
    // m_actedIn is a QPointer, so a destroyed window reads as null and fails Usable.
    if (Usable(m_actedIn))
        return m_actedIn;
    if (QWidget* active = ActingWindow(QApplication::activeWindow()); Usable(active))
        return active;
    // The first window in Qt's top-level order that is shown, is not a popup and has no parent.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (Usable(w) && w->windowType() != Qt::Popup && !w->parentWidget())
            return w;
    return nullptr;
}

QString QtDialogService::ShownTitle(const QString& caption)
{
    // Qt appends the application's display name to every window title.
    const QString app = QGuiApplication::applicationDisplayName();
    if (app.isEmpty() || caption.contains(app))
        return caption;
    // With the display name "Editor", "Save" becomes "Save — Editor" and an empty caption becomes
    // "Editor".
    return caption.isEmpty() ? app : caption + QStringLiteral(" \u2014 ") + app;
}

int QtDialogService::WidthForTitle(const QWidget* box, const QString& caption)
{
    QFont f = box ? box->font() : QApplication::font();
    f.setBold(true);  // window managers draw titles bold
    // A title 300 px wide gives 300 + 160 = 460.
    const int wanted = QFontMetrics(f).horizontalAdvance(ShownTitle(caption)) + kTitleDecoration;
    const QScreen* s = box && box->screen() ? box->screen() : QGuiApplication::primaryScreen();
    // The width is capped at the screen's available width minus 20, so 1260 on a 1280 px screen.
    // With no screen it is not capped.
    return s ? std::min(wanted, s->availableGeometry().width() - 20) : wanted;
}

int QtDialogService::run(QMessageBox& box)
{
    // Above its owner whatever that owner's stacking: a stay-on-top panel
    // would otherwise hide a box owned by it or by the main window.
    // (The modality first: QMessageBox sets its flags anew with it.)
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // A zero-height spacer across every column, in a new last row, sets the box's minimum width. A
    // layout that is not a grid gets none.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(WidthForTitle(&box, box.windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // The previous box is kept so a nested box hands m_current back to the outer one when it
    // closes.
    QPointer<QMessageBox> previous = m_current;
    m_current = &box;
    box.show();
    box.raise();
    box.activateWindow();
    const int result = box.exec();
    m_current = previous;
    return result;
}

void QtDialogService::inform(const QString& text, const QString& caption, DialogIcon icon)
{
    StyledBox box(icon, caption, text, QMessageBox::Ok, ownerWindow());
    run(box);
}

DialogButton QtDialogService::ask(const QString& text, const QString& caption, DialogButtons buttons,
                                  DialogIcon icon)
{
    // Ok is kept only as the initial value; each listed choice sets its own set.
    QMessageBox::StandardButtons set = QMessageBox::Ok;
    switch (buttons) {
    case DialogButtons::Ok: set = QMessageBox::Ok; break;
    case DialogButtons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
    case DialogButtons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
    }
    StyledBox box(icon, caption, text, set, ownerWindow());
    // Every result other than Ok, Yes and No is reported as Cancel.
    switch (run(box)) {
    case QMessageBox::Ok: return DialogButton::Ok;
    case QMessageBox::Yes: return DialogButton::Yes;
    case QMessageBox::No: return DialogButton::No;
    default: return DialogButton::Cancel;
    }
}

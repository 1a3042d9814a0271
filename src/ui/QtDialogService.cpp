/*
 * Shows notices and questions as application-modal message boxes that stay on top of their owner.
 * An application-wide event filter remembers the window where the user last pressed a mouse button
 * or key, and ownerWindow prefers that window as the parent. run widens each box so its title fits
 * and keeps it in m_current during exec. It returns the button code, which ask maps back to a
 * DialogButton.
 */
#include "ui/QtDialogService.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

namespace {

QMessageBox::Icon IconOf(DialogIcon icon)
{
    switch (icon) {
    case DialogIcon::None: return QMessageBox::NoIcon;
    case DialogIcon::Information: return QMessageBox::Information;
    case DialogIcon::Warning: return QMessageBox::Warning;
    case DialogIcon::Error: return QMessageBox::Critical;
    case DialogIcon::Question: return QMessageBox::Question;
    }
    // This line is reached only for a value outside the enum, and it shows no icon.
    return QMessageBox::NoIcon;
}

// The window a widget belongs to; a popup menu stands for the window it
// popped up from.
QWidget* ActingWindow(QWidget* w)
{
    // The loop follows at most eight popups up their parent chain; a null widget or a ninth popup
    // gives null.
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
    // Message boxes are excluded, so a box is never made the owner of another box.
    return w && w->isVisible() && !w->isMinimized() && !qobject_cast<const QMessageBox*>(w);
}

// Room for the window manager's buttons and icon beside the title.
constexpr int kTitleDecoration = 160;

} // namespace

QtDialogService::QtDialogService()
{
    // Without a QApplication no filter is installed, and the destructor checks the same way.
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
    if ((t == QEvent::MouseButtonPress || t == QEvent::KeyPress) && watched->isWidgetType()) {
        QWidget* top = ActingWindow(static_cast<QWidget*>(watched));
        if (top && !qobject_cast<QMessageBox*>(top))
            m_actedIn = top;
    }
    // This returns the base result, false, so every event still reaches its target.
    return QObject::eventFilter(watched, event);
}

QWidget* QtDialogService::ownerWindow() const
{
    // The window last acted in wins. Next comes the active window, then the first visible
    // top-level that has no parent and is not a popup. A null result leaves the box without a
    // parent.
    if (Usable(m_actedIn))
        return m_actedIn;
    if (QWidget* active = ActingWindow(QApplication::activeWindow()); Usable(active))
        return active;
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
    // A caption "Save" with the display name "App" becomes "Save — App", and an empty caption
    // becomes just the name.
    return caption.isEmpty() ? app : caption + QStringLiteral(" \u2014 ") + app;
}

int QtDialogService::WidthForTitle(const QWidget* box, const QString& caption)
{
    QFont f = box ? box->font() : QApplication::font();
    f.setBold(true);  // window managers draw titles bold
    // The width is the bold title plus 160 pixels of decoration, capped at the screen's available
    // width less 20.
    const int wanted = QFontMetrics(f).horizontalAdvance(ShownTitle(caption)) + kTitleDecoration;
    const QScreen* s = box && box->screen() ? box->screen() : QGuiApplication::primaryScreen();
    return s ? std::min(wanted, s->availableGeometry().width() - 20) : wanted;
}

int QtDialogService::run(QMessageBox& box)
{
    // Above its owner whatever that owner's stacking: a stay-on-top panel
    // would otherwise hide a box owned by it or by the main window.
    // (The modality first: QMessageBox sets its flags anew with it.)
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // A spacer spanning a new bottom row sets the box's minimum width to that title width.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(WidthForTitle(&box, box.windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // Saving and restoring the previous box keeps m_current right when boxes nest.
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
    QMessageBox box(IconOf(icon), caption, text, QMessageBox::Ok, ownerWindow());
    run(box);
}

DialogButton QtDialogService::ask(const QString& text, const QString& caption, DialogButtons buttons,
                                  DialogIcon icon)
{
    QMessageBox::StandardButtons set = QMessageBox::Ok;
    switch (buttons) {
    case DialogButtons::Ok: set = QMessageBox::Ok; break;
    case DialogButtons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
    case DialogButtons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
    }
    QMessageBox box(IconOf(icon), caption, text, set, ownerWindow());
    switch (run(box)) {
    case QMessageBox::Ok: return DialogButton::Ok;
    case QMessageBox::Yes: return DialogButton::Yes;
    case QMessageBox::No: return DialogButton::No;
    // Any other code reads as Cancel.
    default: return DialogButton::Cancel;
    }
}

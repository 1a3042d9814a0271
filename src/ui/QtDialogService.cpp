#include "ui/QtDialogService.h"

#include <QApplication>
#include <QMessageBox>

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
    return QMessageBox::NoIcon;
}

} // namespace

void QtDialogService::inform(const QString& text, const QString& caption, DialogIcon icon)
{
    QMessageBox box(IconOf(icon), caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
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
    QMessageBox box(IconOf(icon), caption, text, set, QApplication::activeWindow());
    switch (box.exec()) {
    case QMessageBox::Ok: return DialogButton::Ok;
    case QMessageBox::Yes: return DialogButton::Yes;
    case QMessageBox::No: return DialogButton::No;
    default: return DialogButton::Cancel;
    }
}

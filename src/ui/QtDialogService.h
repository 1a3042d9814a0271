#pragma once
// The window program's dialog service: every notice and question is a
// modal QMessageBox over the active window, with the caption given.

#include "common/DialogService.h"

class QtDialogService : public DialogService {
public:
    void inform(const QString& text, const QString& caption, DialogIcon icon = DialogIcon::Information) override;
    DialogButton ask(const QString& text, const QString& caption, DialogButtons buttons = DialogButtons::YesNo,
                     DialogIcon icon = DialogIcon::Question) override;
};

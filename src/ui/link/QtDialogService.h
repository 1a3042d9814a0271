#pragma once
// The window program's dialog service: every notice and question is a modal
// box of ours (a QMessageBox in the windows' colours with a painted badge
// of its kind) with the caption given, owned by the window the user last
// acted in (a press or a key in it), centred over that window and kept above
// it even when that window stays on top (the floating panels do): a notice
// can never open hidden under the panel that caused it.  The box is wide
// enough for its whole title as the window manager shows it (the caption
// and the application's name).

#include "common/DialogService.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <QMessageBox>

class QtDialogService : public QObject, public DialogService {
    Q_OBJECT
public:
    QtDialogService();
    ~QtDialogService() override;

    void inform(const QString& text, const QString& caption, DialogIcon icon = DialogIcon::Information) override;
    DialogButton ask(const QString& text, const QString& caption, DialogButtons buttons = DialogButtons::YesNo,
                     DialogIcon icon = DialogIcon::Question) override;

    // The window a box is given to: the window last acted in while it is
    // still shown, else the active window, else the first shown top-level
    // window; popup menus count as the window they pop up from.
    QWidget* ownerWindow() const;
    // The title the window manager shows for a window captioned `caption`.
    static QString ShownTitle(const QString& caption);
    // The width a box needs to show that title whole.
    static int WidthForTitle(const QWidget* box, const QString& caption);

    // The box being shown (for tests), null when none.
    QMessageBox* currentBox() const { return m_current; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int run(QMessageBox& box);

    QPointer<QWidget> m_actedIn;
    QPointer<QMessageBox> m_current;
};

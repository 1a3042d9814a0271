#pragma once
// The status dialog TForm2 ("设备状态"): floats above the main window while
// the box is searched for and while a bulk transfer runs, showing the link
// label's text, the link being tried, the transfer progress and why the link
// went off line the last time (a line under the bar, hidden while there is
// no reason).  It has no logic of its own: the owner passes the session's
// StatusDialogValues to showValues() and the reason to setReason(); the
// close button only hides it.

#include "link/LinkIndication.h"

#include <QDialog>

class QLabel;
class QProgressBar;

class StatusDialog : public QDialog {
    Q_OBJECT
public:
    explicit StatusDialog(QWidget* parent = nullptr);

    // Copies the values in; visible brings the dialog up, otherwise it hides.
    void showValues(const StatusDialogValues& values);
    // The fixed advice in the language given (1 Chinese, 0 English).
    void setLanguage(int languageFlag);
    // Why the link went off line the last time (empty: the line hides).
    void setReason(const QString& reason);

    QLabel* linkLabel() const { return m_link; }          // LinkLabel
    QLabel* linkTypeLabel() const { return m_linkType; }  // ComLabel
    QProgressBar* progress() const { return m_progress; } // RzProgressStatus1
    QLabel* warnLabel() const { return m_warn; }          // WarnLabel
    QLabel* reasonLabel() const { return m_reason; }      // ReasonLabel

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_link = nullptr;
    QLabel* m_linkType = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_warn = nullptr;
    QLabel* m_reason = nullptr;
    bool m_placed = false;
};

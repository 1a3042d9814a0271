#pragma once
// The common frame of the three floating panels (system, save, input): a
// tool window that stays above the main window, has a fixed client size and
// the dark window colours, is centred on its parent the first time it is
// shown, and is never destroyed by closing: the close button only hides it
// and reports closedByUser() so the owner can give its pane button the
// normal image back.
//
// The caption is bilingual like every other caption: the Chinese title is
// the window title and the English one is kept in the Hint.

#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;

class FloatingPanel : public QWidget {
    Q_OBJECT
public:
    FloatingPanel(const QString& objectName, const QString& zh, const QString& en, QSize client,
                  QWidget* parent = nullptr);

    // The dark colours of the windows, for top-level windows that do not
    // inherit them from the main window.
    static void ApplyWindowColors(QWidget* w, const QColor& background);

signals:
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // A caption label with the given object name; floating panels do not put
    // their labels and frames into the binding table's name registry (the
    // original names repeat across windows: "Label1", "SingleDiscoGrop").
    QLabel* caption(QWidget* parent, const QString& name, const QString& zh, const QString& en);

private:
    // A panel larger than its screen gets its contents in a scroll area.
    void fitIntoScreen();

    bool m_placed = false;
    bool m_scrolling = false;
};

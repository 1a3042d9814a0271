#pragma once
// The windows' side of the edit history and the pending list: the Edit
// menu's undo and redo items with their keys (Ctrl+Z; Ctrl+Y and
// Ctrl+Shift+Z), the review of unsent changes shown when the pending list
// asks for it, the compare window, and the progress of a long send.  Texts
// follow the language.

#include <QObject>
#include <QPointer>

class CompareWindow;
class EditHistory;
class EditorContext;
class PendingEdits;
class QAction;
class QProgressDialog;
class QTimer;
class QWidget;
class ReviewWindow;

class HistoryUi : public QObject {
    Q_OBJECT
public:
    // `window`: the widget the key shortcuts live on and the windows' parent.
    HistoryUi(EditorContext& context, QWidget* window);

    EditHistory& history() { return m_history; }
    PendingEdits& pending() { return m_pending; }
    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }

    ReviewWindow* review();
    CompareWindow* compare();
    // Opens the compare window, on a listed mode file when one is named.
    void openCompare(const QString& fileName = {});
    void showReview();

    void translate(int languageFlag);

private:
    void updateActions();
    void showProgress(int writes, int estimatedMs);

    EditorContext& m_context;
    EditHistory& m_history;
    PendingEdits& m_pending;
    QWidget* m_window;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QPointer<ReviewWindow> m_review;
    QPointer<CompareWindow> m_compare;
    QPointer<QProgressDialog> m_progress;
    QTimer* m_progressTimer = nullptr;
    int m_progressTotal = 0;
};

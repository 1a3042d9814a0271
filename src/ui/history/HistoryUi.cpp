/*
 * Gives the main window undo and redo actions for the edit history, and opens the review, compare
 * and progress windows that the history and the pending list ask for. The actions' enabled state
 * and texts are refreshed from the history whenever it changes or the language does. The review
 * and compare windows are made on first use and held through QPointer, so one that has been
 * destroyed is made again on the next request. A long send shows a progress dialog that a 100 ms
 * timer updates from the write queue until the queue empties or the session is no longer ready.
 */
#include "ui/history/HistoryUi.h"

#include "editor/EditHistory.h"
#include "editor/EditorContext.h"
#include "editor/PendingEdits.h"
#include "ui/history/CompareWindow.h"
#include "ui/history/ReviewWindow.h"

#include <QAction>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

HistoryUi::HistoryUi(EditorContext& context, QWidget* window)
    : QObject(window),
      m_context(context),
      m_history(EditHistory::of(context)),
      m_pending(PendingEdits::of(context)),
      m_window(window)
{
    m_undo = new QAction(window);
    m_undo->setObjectName(QStringLiteral("UndoItem"));
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_undo->setShortcutContext(Qt::WindowShortcut);
    m_redo = new QAction(window);
    m_redo->setObjectName(QStringLiteral("RedoItem"));
    m_redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    m_redo->setShortcutContext(Qt::WindowShortcut);
    // On the window itself, so the keys work while the menu is closed.
    window->addAction(m_undo);
    window->addAction(m_redo);
    connect(m_undo, &QAction::triggered, this, [this] { m_history.undo(); });
    connect(m_redo, &QAction::triggered, this, [this] { m_history.redo(); });
    connect(&m_history, &EditHistory::changed, this, &HistoryUi::updateActions);
    connect(&m_history, &EditHistory::longSendStarted, this, &HistoryUi::showProgress);
    connect(&m_history, &EditHistory::compareRequested, this, [this](const QString& name) { openCompare(name); });
    connect(&m_pending, &PendingEdits::reviewWanted, this, &HistoryUi::showReview);
    connect(&context, &EditorContext::languageChanged, this, &HistoryUi::translate);
    translate(context.languageFlag());
}

// The flag is not needed: updateActions reads the language from the context itself.
void HistoryUi::translate(int) { updateActions(); }

void HistoryUi::updateActions()
{
    const int lang = m_context.languageFlag();
    using namespace HistoryTexts;
    m_undo->setEnabled(m_history.canUndo());
    // Each item names the step it would undo or redo; with nothing to undo it is disabled and
    // shows the empty text instead.
    m_undo->setText(m_history.canUndo() ? UndoItem.pick(lang).arg(m_history.undoName(lang)) : UndoNothing.pick(lang));
    m_redo->setEnabled(m_history.canRedo());
    m_redo->setText(m_history.canRedo() ? RedoItem.pick(lang).arg(m_history.redoName(lang)) : RedoNothing.pick(lang));
}

ReviewWindow* HistoryUi::review()
{
    // m_review turns null when the window is destroyed, so it is built again here.
    if (!m_review)
        m_review = new ReviewWindow(m_context, m_window);
    return m_review;
}

CompareWindow* HistoryUi::compare()
{
    if (!m_compare)
        m_compare = new CompareWindow(m_context, m_window);
    return m_compare;
}

void HistoryUi::showReview()
{
    ReviewWindow* w = review();
    w->refill();
    // When no pending change differs from the box, the window stays hidden.
    if (w->listed().isEmpty())
        return;
    w->show();
    w->raise();
}

void HistoryUi::openCompare(const QString& fileName)
{
    CompareWindow* w = compare();
    // The file is chosen in the source box before it is compared; with no name the current choice
    // and comparison stay as they were.
    w->refreshSources(fileName);
    if (!fileName.isEmpty())
        w->compareWithFile(fileName);
    w->show();
    w->raise();
}

void HistoryUi::showProgress(int writes, int estimatedMs)
{
    // The write queue drains one write per acknowledgement; shown while
    // more than a second of it is left.
    if (!m_progress) {
        m_progress = new QProgressDialog(m_window);
        m_progress->setObjectName(QStringLiteral("HistoryProgress"));
        m_progress->setCancelButton(nullptr);
        m_progress->setMinimumDuration(1000);
    }
    // The timer is made once and reused by later sends.
    if (!m_progressTimer) {
        m_progressTimer = new QTimer(this);
        m_progressTimer->setInterval(100);
        connect(m_progressTimer, &QTimer::timeout, this, [this] {
            const int left = m_context.session().writer().queue().waiting();
            if (!m_progress)
                return;
            // Progress is the writes done so far: with 50 writes and 20 still waiting it shows 30.
            m_progress->setValue(qMax(0, m_progressTotal - left));
            // Stops when the queue is empty or the session is no longer ready; reset hides the
            // dialog.
            if (left == 0 || !m_context.SessionReady()) {
                m_progressTimer->stop();
                m_progress->reset();
            }
        });
    }
    Q_UNUSED(estimatedMs);
    // Each call starts a new count from 0, even while an earlier send is still shown.
    m_progressTotal = writes;
    m_progress->setLabelText(HistoryTexts::ManyParameters.pick(m_context.languageFlag()).arg(writes));
    m_progress->setRange(0, writes);
    m_progress->setValue(0);
    m_progressTimer->start();
}

#pragma once
// The edit history: undo and redo of what the user changed.
//
// It listens to the context's parametersEdited and keeps a step for every
// change of origin User, File or Import (what the user did, a file or a
// review the user sent, an import or copy), with the value before and after
// for each address.  What the box reports (Box), what is shown again
// (Refresh) and undo and redo themselves (Undo) are never steps.
//
// One step per continuous gesture:
//   - everything between gestureStarted and gestureFinished (a graph or bar
//     drag from press to release) is one step;
//   - user changes of the very same addresses less than kMergeMs apart (an
//     arrow, wheel or volume key held or pressed again) add to the step
//     before them.  The clock is injected (setClock); tests drive it.
// A step that ends where it began (dragged away and back) is dropped.
//
// Changes that do not come through applyEdit (a mode file written into the
// store) are recorded as one step with recordStep() from a snapshot taken
// before and the store after.  A device-mode recall is one step too: the
// store is kept when its re-read starts (ReloadAll, ReloadHint) and compared
// when the link is online again.
//
// Undo and redo put back the values before (after) of their step, through
// applyEdit(..., EditOrigin::Undo), and only the addresses whose value in
// the store differs from them.  They go the fastest way the link has
// (applyFastest): single writes, paced by the write queue's
// acknowledgements, or the module upload (the full download of the link,
// DisCheckWindow(6)) when that takes less time.  Off line the values are
// only stored (the pending list keeps them for the box).  The history holds
// kMaxSteps steps, the oldest goes first; it is not touched by the link
// going off and on line.

#include "common/BilingualTexts.h"
#include "editor/ParameterEdit.h"
#include "link/LinkEvent.h"
#include "link/LinkTypes.h"

#include <QList>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

class EditorContext;
class ParameterImage;

struct LinkTiming;

// Time a set of changes takes to reach the box one way or the other, in
// milliseconds of the link's pace.
struct SendCost {
    int writes = 0;          // single write packets
    int writeMs = 0;         // at one write per HoldTimer tick
    int uploadPackets = 0;   // packets of the full module upload
    int uploadMs = 0;        // at one step per transfer tick
    bool uploadIsFaster() const { return uploadPackets > 0 && uploadMs < writeMs; }
};
// The packets of the full module upload over a link (modules 0..25, then the
// closing read).
int FullUploadPackets(LinkType link);
SendCost CostOfSending(int writes, LinkType link, const LinkTiming& timing);

class EditHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxSteps = 1000;
    static constexpr qint64 kMergeMs = 1000;
    using Clock = std::function<qint64()>;  // milliseconds, monotonic

    struct Step {
        QList<ParameterChange> changes;  // ascending by first appearance
        QString chinese;                 // the name shown in the Edit menu
        QString english;
        qint64 lastAt = 0;               // time of its last change
        bool open = false;               // may still take the next change
        bool gesture = false;            // made inside a gesture
    };

    explicit EditHistory(EditorContext& context, QObject* parent = nullptr);
    ~EditHistory() override;

    // The history of a context: the one created for it (a child of the
    // context), made on first use.
    static EditHistory& of(EditorContext& context);

    void setClock(Clock clock) { m_clock = std::move(clock); }

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    int undoCount() const { return int(m_undo.size()); }
    int redoCount() const { return int(m_redo.size()); }
    const Step* undoStep() const { return m_undo.empty() ? nullptr : &m_undo.back(); }
    const Step* redoStep() const { return m_redo.empty() ? nullptr : &m_redo.back(); }
    // The name of the next undo / redo step in a language (empty: none).
    QString undoName(int languageFlag) const;
    QString redoName(int languageFlag) const;

    bool undo();
    bool redo();
    void clear();
    // Gives the newest step its own name (a review or compare that was sent).
    void nameLastStep(const QString& chinese, const QString& english);

    // One step for a change that did not come through applyEdit: the
    // addresses that differ between `before` and the store now.  An empty
    // name is made from the addresses.
    void recordStep(const ParameterImage& before, const QString& chinese = {}, const QString& english = {});
    void recordChanges(const QList<ParameterChange>& changes, const QString& chinese = {},
                       const QString& english = {});

    // Applies the edits with their origin the fastest way the link has (see
    // above).  Returns the cost it chose by.
    SendCost applyFastest(const QList<ParameterEdit>& edits, EditOrigin origin);
    // The same for a change the user sent (origin File), recorded as one step
    // with the name given.
    SendCost applyAsStep(const QList<ParameterEdit>& edits, const QString& chinese, const QString& english);

    // Rough bytes held by the steps (for the figures).
    qint64 approximateBytes() const;

    // The name of a change: the parameter's name for one address, "N 个参数"
    // / "N parameters" for more.
    static QString NameOf(const QList<ParameterChange>& changes, int languageFlag);

    // A window asks for the compare window on a mode file (by its listed
    // name; empty: the window's own choice).
    void requestCompare(const QString& fileName) { emit compareRequested(fileName); }

signals:
    void compareRequested(const QString& fileName);
    // The undo or redo stack changed (names, counts).
    void changed();
    // Single writes that will take longer than a second went to the queue.
    void longSendStarted(int writes, int estimatedMs);

private:
    void onEdited(const QList<ParameterChange>& changes, EditOrigin origin);
    void onGestureStarted();
    void onGestureFinished();
    void closeTop();
    void push(Step step);
    void apply(const Step& step, bool before);
    void onLinkEvent(LinkEvent event);

    EditorContext& m_context;
    std::deque<Step> m_undo;
    std::deque<Step> m_redo;
    Clock m_clock;
    bool m_inGesture = false;
    // The store before a device-mode recall's re-read.
    std::unique_ptr<ParameterImage> m_beforeRecall;
};

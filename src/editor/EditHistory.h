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

// The texts of the history, the pending list and the compare and review
// windows, (Chinese, English).
namespace HistoryTexts {
inline constexpr BilingualText ManyParameters {"%1 个参数", "%1 parameters"};
inline constexpr BilingualText EditMenu {"编辑", "Edit"};
inline constexpr BilingualText UndoItem {"撤销 %1", "Undo %1"};
inline constexpr BilingualText UndoNothing {"撤销", "Undo"};
inline constexpr BilingualText RedoItem {"重做 %1", "Redo %1"};
inline constexpr BilingualText RedoNothing {"重做", "Redo"};
inline constexpr BilingualText PendingCount {"%1 个修改未发送", "%1 unsent changes"};
inline constexpr BilingualText PendingOne {"1 个修改未发送", "1 unsent change"};
inline constexpr BilingualText ReviewTitle {"未发送的修改", "Unsent changes"};
inline constexpr BilingualText ReviewIntro {"以下修改是在设备未联机时做的，设备中的值与电脑中的不同：",
                                            "These changes were made while the box was not online; the box holds other values:"};
inline constexpr BilingualText ReviewSend {"发送所选", "Send chosen"};
inline constexpr BilingualText ReviewDiscard {"放弃", "Discard"};
inline constexpr BilingualText ColumnParameter {"参数", "Parameter"};
inline constexpr BilingualText ColumnBox {"设备中的值", "Value in the box"};
inline constexpr BilingualText ColumnPc {"电脑中的值", "Value in the PC"};
inline constexpr BilingualText ColumnFile {"文件中的值", "Value in the file"};
inline constexpr BilingualText CompareWithBox {"与设备比较…", "Compare with box…"};
inline constexpr BilingualText Compare {"比较", "Compare"};
inline constexpr BilingualText CompareTitle {"与设备比较：%1", "Compare with box: %1"};
inline constexpr BilingualText CompareSource {"比较对象", "Compare with"};
inline constexpr BilingualText CompareChannel {"通道", "Channel"};
inline constexpr BilingualText CompareAllChannels {"全部通道", "All channels"};
inline constexpr BilingualText CompareSnapshot {"设备快照 %1", "Box snapshot %1"};
inline constexpr BilingualText CompareTakeSnapshot {"保存设备快照", "Take box snapshot"};
inline constexpr BilingualText CompareSend {"发送所选到设备", "Send chosen to box"};
inline constexpr BilingualText CompareCount {"%1 个参数不同", "%1 parameters differ"};
inline constexpr BilingualText CompareNone {"与设备没有差异", "No difference from the box"};
inline constexpr BilingualText CompareSent {"已发送 %1 个参数，用了 %2 个数据包；整体上传需要 %3 个数据包",
                                            "Sent %1 parameters in %2 packets; the full upload takes %3 packets"};
inline constexpr BilingualText CompareKept {"设备未联机：所选的 %1 个值已保存，联机后提供发送",
                                            "The box is not online: the %1 chosen values are kept and offered after connecting"};
inline constexpr BilingualText CompareUnreadable {"无法读取模式文件 %1", "Cannot read the mode file %1"};
inline constexpr BilingualText CompareNoFile {"没有选择模式文件", "No mode file chosen"};
inline constexpr BilingualText StepModeFile {"载入模式文件 %1", "Load mode file %1"};
inline constexpr BilingualText StepRecall {"调用设备模式", "Device mode recall"};
inline constexpr BilingualText StepReview {"发送未发送的修改", "Send unsent changes"};
inline constexpr BilingualText StepCompare {"发送与 %1 的差异", "Send differences from %1"};
} // namespace HistoryTexts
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

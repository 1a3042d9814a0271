/*
 * Keeps the undo and redo stacks of parameter changes and picks how edits reach the box. onEdited
 * turns each parametersEdited of origin User, File or Import into a step or merges it into the
 * open top step, using the gesture flag driven by gestureStarted and gestureFinished and the
 * injected clock. Undo and redo replay a step's before or after values through applyFastest with
 * origin Undo, which onEdited ignores, so replaying never records. applyFastest compares the write
 * cost with the module-upload cost from CostOfSending and either queues single writes or stores
 * the values and starts the full download.
 */
#include "editor/EditHistory.h"

#include "common/BilingualTexts.h"
#include "common/Language.h"
#include "editor/EditorContext.h"
#include "link/BulkTransfer.h"
#include "link/LinkTiming.h"
#include "model/ModuleLayout.h"
#include "model/ParameterDiff.h"
#include "model/ParameterNames.h"

#include <QElapsedTimer>

#include <algorithm>
#include <memory>

// Modules without slots cost nothing. On USB HID a module is split into chunks of kChunkSlots,
// rounded up: 100 slots with chunks of 30 give (99 / 30) + 1 = 4 packets; other links send one
// packet per module.
int FullUploadPackets(LinkType link)
{
    int packets = 0;
    for (int m = 0; m <= BulkTransfer::kLastModulePosition; ++m) {
        const int n = SlotCountOf(m);
        if (n <= 0)
            continue;
        packets += link == LinkType::UsbHid ? (n - 1) / BulkTransfer::kChunkSlots + 1 : 1;
    }
    return packets + 1;  // the closing read of module 25
}

SendCost CostOfSending(int writes, LinkType link, const LinkTiming& timing)
{
    SendCost c;
    c.writes = writes;
    c.writeMs = writes * timing.holdMs;
    c.uploadPackets = FullUploadPackets(link);
    // The upload cost does not depend on the number of writes; only the write cost grows with it.
    c.uploadMs = c.uploadPackets * timing.transferMsFor(link == LinkType::Tcp);
    return c;
}

namespace {

// Order is ignored: same size and every address of b found in a.
bool SameAddresses(const QList<ParameterChange>& a, const QList<ParameterChange>& b)
{
    if (a.size() != b.size())
        return false;
    for (const ParameterChange& c : b)
        if (std::none_of(a.begin(), a.end(), [&c](const ParameterChange& x) { return x.address == c.address; }))
            return false;
    return true;
}

// Drops entries whose value did not change, such as an edit that sets the value already stored.
QList<ParameterChange> RealChanges(const QList<ParameterChange>& changes)
{
    QList<ParameterChange> out;
    for (const ParameterChange& c : changes)
        if (c.before != c.after)
            out.append(c);
    return out;
}

}  // namespace

EditHistory::EditHistory(EditorContext& context, QObject* parent) : QObject(parent), m_context(context)
{
    // The timer is shared so the std::function stays copyable; the default clock counts
    // milliseconds since construction.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    m_clock = [timer] { return timer->elapsed(); };
    connect(&context, &EditorContext::parametersEdited, this, &EditHistory::onEdited);
    connect(&context, &EditorContext::gestureStarted, this, &EditHistory::onGestureStarted);
    connect(&context, &EditorContext::gestureFinished, this, &EditHistory::onGestureFinished);
    connect(&context, &EditorContext::linkStateChanged, this, &EditHistory::onLinkEvent);
    // A history created in the middle of a gesture starts in it.
    m_inGesture = context.inGesture();
}

EditHistory::~EditHistory() = default;

void EditHistory::onLinkEvent(LinkEvent event)
{
    switch (event) {
    case LinkEvent::ReloadAll:
    case LinkEvent::ReloadHint:
        // A later reload replaces the snapshot, so the recall step runs from the last re-read's
        // start.
        m_beforeRecall = std::make_unique<ParameterImage>(m_context.store());
        break;
    case LinkEvent::GoOnline:
        if (m_beforeRecall) {
            // Moved out first, so a second GoOnline without a new reload records nothing.
            const std::unique_ptr<ParameterImage> before = std::move(m_beforeRecall);
            recordStep(*before, HistoryTexts::StepRecall.chinese(), HistoryTexts::StepRecall.english());
        }
        break;
    case LinkEvent::Offline:
    case LinkEvent::SearchFailed:
        m_beforeRecall.reset();
        break;
    default:
        break;
    }
}

EditHistory& EditHistory::of(EditorContext& context)
{
    // Only a direct child is looked up; the one created here is parented to the context, which
    // owns and deletes it.
    if (auto* h = context.findChild<EditHistory*>(QString(), Qt::FindDirectChildrenOnly))
        return *h;
    return *new EditHistory(context, &context);
}

QString EditHistory::NameOf(const QList<ParameterChange>& changes, int languageFlag)
{
    if (changes.size() == 1) {
        const int a = changes.front().address;
        const QString name = ParameterName(a, languageFlag);
        // Without a known name the address is shown as module:slot, for example "3:13".
        return name.isEmpty() ? QStringLiteral("%1:%2").arg(ModuleOfAddress(a)).arg(SlotOfAddress(a)) : name;
    }
    return HistoryTexts::ManyParameters.pick(languageFlag).arg(changes.size());
}

QString EditHistory::undoName(int languageFlag) const
{
    if (m_undo.empty())
        return {};
    const Step& s = m_undo.back();
    return languageFlag == LanguageEnglish ? s.english : s.chinese;
}

QString EditHistory::redoName(int languageFlag) const
{
    if (m_redo.empty())
        return {};
    const Step& s = m_redo.back();
    return languageFlag == LanguageEnglish ? s.english : s.chinese;
}

void EditHistory::closeTop()
{
    if (!m_undo.empty())
        m_undo.back().open = false;
}

void EditHistory::push(Step step)
{
    if (step.chinese.isEmpty())
        step.chinese = NameOf(step.changes, LanguageChinese);
    if (step.english.isEmpty())
        step.english = NameOf(step.changes, LanguageEnglish);
    // The previous top is closed so later changes never merge into a step older than the new one.
    closeTop();
    m_undo.push_back(std::move(step));
    // At kMaxSteps the oldest step goes: the 1001st push drops the first.
    while (int(m_undo.size()) > kMaxSteps)
        m_undo.pop_front();
    m_redo.clear();
}

void EditHistory::onEdited(const QList<ParameterChange>& changes, EditOrigin origin)
{
    // Box, Refresh and Undo origins never make steps.
    if (origin != EditOrigin::User && origin != EditOrigin::File && origin != EditOrigin::Import)
        return;
    const QList<ParameterChange> real = RealChanges(changes);
    if (real.isEmpty())
        return;
    const qint64 now = m_clock();

    if (origin == EditOrigin::User && !m_undo.empty() && m_undo.back().open) {
        Step& top = m_undo.back();
        // Inside a gesture any move merges into a gesture step. Outside, the same addresses must
        // come within kMergeMs of the last change: key presses at 0, 800 and 1900 ms merge the
        // second into the first, but the third comes 1100 ms after the second and starts a new
        // step.
        const bool merge = m_inGesture ? top.gesture
                                       : (!top.gesture && now - top.lastAt < kMergeMs && SameAddresses(top.changes, real));
        if (merge) {
            for (const ParameterChange& c : real) {
                auto it = std::find_if(top.changes.begin(), top.changes.end(),
                                       [&c](const ParameterChange& x) { return x.address == c.address; });
                // Merging keeps each address's first before value and takes the newest after
                // value.
                if (it == top.changes.end())
                    top.changes.append(c);
                else
                    it->after = c.after;
            }
            // lastAt moves with each merge, so a key held down keeps extending one step.
            top.lastAt = now;
            top.changes = RealChanges(top.changes);
            if (top.changes.isEmpty()) {
                // Back where it began: no step.  A gesture goes on with a new
                // one at its next move.
                m_undo.pop_back();
            } else {
                top.chinese = NameOf(top.changes, LanguageChinese);
                top.english = NameOf(top.changes, LanguageEnglish);
            }
            m_redo.clear();
            emit changed();
            return;
        }
    }

    Step step;
    step.changes = real;
    step.lastAt = now;
    // File and Import steps are closed at once, so the next user edit starts its own step.
    step.open = origin == EditOrigin::User;
    step.gesture = origin == EditOrigin::User && m_inGesture;
    push(std::move(step));
    emit changed();
}

void EditHistory::onGestureStarted()
{
    // Closing the top keeps the gesture from merging into the step made just before it.
    closeTop();
    m_inGesture = true;
}

void EditHistory::onGestureFinished()
{
    m_inGesture = false;
    // Only a gesture step is closed; a key-press step on top stays open.
    if (!m_undo.empty() && m_undo.back().gesture)
        m_undo.back().open = false;
}

void EditHistory::recordStep(const ParameterImage& before, const QString& chinese, const QString& english)
{
    QList<ParameterChange> changes;
    const ParameterStore& now = m_context.store();
    // Only the addresses ParameterDiff reports are compared; each keeps its snapshot value as
    // before and the store's as after.
    for (int a : ParameterDiff(before, now))
        changes.append({a, before.at(a), now.at(a)});
    recordChanges(changes, chinese, english);
}

void EditHistory::recordChanges(const QList<ParameterChange>& changes, const QString& chinese,
                                const QString& english)
{
    const QList<ParameterChange> real = RealChanges(changes);
    if (real.isEmpty())
        return;
    Step step;
    step.changes = real;
    step.chinese = chinese;
    step.english = english;
    step.lastAt = m_clock();
    push(std::move(step));
    emit changed();
}

SendCost EditHistory::applyFastest(const QList<ParameterEdit>& edits, EditOrigin origin)
{
    LinkSession& s = m_context.session();
    // Only the modules the upload moves can go that way.
    QList<ParameterEdit> uploadable, single;
    // Modules past kLastModulePosition are not moved by the upload and always go as single writes.
    for (const ParameterEdit& e : edits)
        (ModuleOfAddress(e.address) <= BulkTransfer::kLastModulePosition ? uploadable : single).append(e);
    const SendCost cost = CostOfSending(int(edits.size()), s.linkType(), s.timing());
    // The decision uses only the uploadable edits' write cost, while the returned cost covers
    // every edit. With no edits writeMs is 0, the upload is never faster, and the empty applyEdit
    // emits nothing.
    if (!m_context.SessionReady() || !SendsToBox(origin) || !CostOfSending(int(uploadable.size()), s.linkType(), s.timing()).uploadIsFaster()) {
        m_context.applyEdit(edits, origin);
        // longSendStarted is emitted only for queued single writes that are estimated to take over
        // a second.
        if (m_context.SessionReady() && cost.writeMs > 1000)
            emit longSendStarted(cost.writes, cost.writeMs);
        return cost;
    }
    // Single writes first: they wait in the queue through the upload.
    if (!single.isEmpty())
        m_context.applyEdit(single, origin);
    // Stored and shown with their origin, not written one by one: the
    // upload below takes them.
    m_context.applyEdit({}, origin, uploadable);
    // The full download starts after the single writes were queued, and it carries the values
    // stored through boxFollows.
    s.DisCheckWindow(LinkEvent::DownloadAll);
    return cost;
}

SendCost EditHistory::applyAsStep(const QList<ParameterEdit>& edits, const QString& chinese, const QString& english)
{
    const Step* before = undoStep();
    const int count = undoCount();
    const SendCost cost = applyFastest(edits, EditOrigin::File);
    // A File edit with real changes makes a new step; an unchanged top pointer and count mean
    // nothing was recorded, so no step is renamed.
    if (undoStep() != before || undoCount() != count)
        nameLastStep(chinese, english);
    return cost;
}

void EditHistory::apply(const Step& step, bool before)
{
    QList<ParameterEdit> edits;
    const ParameterStore& store = m_context.store();
    for (const ParameterChange& c : step.changes) {
        const int v = before ? c.before : c.after;
        // Addresses already holding the target value are skipped, so nothing is sent for them.
        if (store.at(c.address) != v)
            edits.append({c.address, v});
    }
    if (!edits.isEmpty())
        applyFastest(edits, EditOrigin::Undo);
}

bool EditHistory::undo()
{
    if (m_undo.empty())
        return false;
    Step s = std::move(m_undo.back());
    m_undo.pop_back();
    // Closed so a user edit after redo cannot merge into the replayed step.
    s.open = false;
    apply(s, true);
    m_redo.push_back(std::move(s));
    emit changed();
    return true;
}

bool EditHistory::redo()
{
    if (m_redo.empty())
        return false;
    Step s = std::move(m_redo.back());
    m_redo.pop_back();
    apply(s, false);
    // Bypasses push, so the remaining redo steps are kept.
    m_undo.push_back(std::move(s));
    emit changed();
    return true;
}

void EditHistory::nameLastStep(const QString& chinese, const QString& english)
{
    if (m_undo.empty())
        return;
    m_undo.back().chinese = chinese;
    m_undo.back().english = english;
    // A renamed step is closed, so later user edits do not merge into it and change its name.
    m_undo.back().open = false;
    emit changed();
}

void EditHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    emit changed();
}

qint64 EditHistory::approximateBytes() const
{
    qint64 bytes = 0;
    // Capacities rather than sizes are counted, so reserved but unused space is included.
    for (const auto* stack : {&m_undo, &m_redo})
        for (const Step& s : *stack)
            bytes += qint64(sizeof(Step)) + s.changes.capacity() * qint64(sizeof(ParameterChange))
                     + (s.chinese.capacity() + s.english.capacity()) * qint64(sizeof(QChar)) + 3 * 16;
    return bytes;
}
